#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "menus/NewMenu.h"
#include "menus/NewMenuHook.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/ProgramMenus.h"
#include "support/QStringPrinter.h"

namespace {
// The items of a pop-up as "id text" lines, "-" for a separator, "[..]" around a greyed one.
QStringList Items(const CNewMenu& menu)
{
    QStringList lines;
    for (QAction* action : menu.GetMenu()->actions()) {
        if (action->isSeparator()) {
            lines << QStringLiteral("-");
            continue;
        }
        QString line =
            QStringLiteral("%1 %2").arg(CCommandActions::CommandId(action)).arg(action->text());
        if (!action->isEnabled())
            line = u'[' + line + u']';
        lines << line;
    }
    return lines;
}

// The items of the pop-up of the menu resource as data/ProgramMenus.txt holds them, in the form
// of Items, with the commands given greyed and those given left out.
QStringList Golden(unsigned menuId, int popup, const std::set<unsigned>& greyed = {},
                   const std::set<unsigned>& removed = {})
{
    QStringList lines;
    for (const program_menus::SItem& item : program_menus::PopupItems(menuId, popup)) {
        if (item.IsSeparator()) {
            lines << QStringLiteral("-");
            continue;
        }
        if (removed.count(item.Id))
            continue;
        QString line = QStringLiteral("%1 %2").arg(item.Id).arg(item.Text);
        if (item.Greyed || greyed.count(item.Id))
            line = u'[' + line + u']';
        lines << line;
    }
    return lines;
}
} // namespace

TEST(ContextMenu, CampaignTreeMenuHasOnePopupPerRecordKind)
{
    // The campaign's, the wave's and the volume's.
    const int popups = int(program_menus::Menu(IDR_CAMPAIGN_TREE_MENU).size());
    ASSERT_EQ(popups, 3);
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CAMPAIGN_TREE_MENU));
    ASSERT_EQ(menu.GetMenuItemCount(), popups);
    for (int popup = 0; popup < popups; ++popup)
        EXPECT_EQ(Items(*menu.GetSubMenuAt(popup)), Golden(IDR_CAMPAIGN_TREE_MENU, popup)) << popup;
    EXPECT_EQ(menu.GetSubMenuAt(popups), nullptr);
    EXPECT_EQ(menu.GetSubMenuAt(-1), nullptr);
    EXPECT_EQ(menu.GetSubMenuAt(0)->GetParentMenu(), &menu);
}

TEST(ContextMenu, GreysTheAskedItemsAndRemovesACommandTwoLevelsDown)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CAMPAIGN_TREE_MENU));
    CNewMenu* wave = menu.GetSubMenuAt(1);
    EXPECT_TRUE(wave->EnableMenuItem(ID_WAVE_RECONCILE, false));
    EXPECT_TRUE(wave->EnableMenuItem(ID_WAVE_SHOW_SUMMARY, false));
    EXPECT_FALSE(wave->EnableMenuItem(ID_VOLUME_REMOVE, false)) << "not in the wave pop-up";
    EXPECT_EQ(Items(*wave),
              Golden(IDR_CAMPAIGN_TREE_MENU, 1, {ID_WAVE_RECONCILE, ID_WAVE_SHOW_SUMMARY}));

    // From the root: the command sits in a pop-up, found depth-first.
    EXPECT_TRUE(menu.RemoveMenuItem(ID_VOLUME_UNRECONCILE));
    EXPECT_EQ(Items(*menu.GetSubMenuAt(2)),
              Golden(IDR_CAMPAIGN_TREE_MENU, 2, {}, {ID_VOLUME_UNRECONCILE}));
    EXPECT_FALSE(menu.RemoveMenuItem(ID_VOLUME_UNRECONCILE)) << "already gone";
    // 32788 is in two pop-ups: the first found goes, the other stays.
    EXPECT_TRUE(menu.RemoveMenuItem(ID_WAVE_ADD));
    EXPECT_EQ(menu.GetSubMenuAt(0)->FindCommand(ID_WAVE_ADD), nullptr);
    EXPECT_NE(menu.GetSubMenuAt(1)->FindCommand(ID_WAVE_ADD), nullptr);
    // Greying by command reaches every item of it, in every pop-up.
    CNewMenu again;
    again.LoadMenu(IDR_CAMPAIGN_TREE_MENU);
    EXPECT_TRUE(again.EnableMenuItem(ID_WAVE_ADD, false));
    EXPECT_FALSE(again.GetSubMenuAt(0)->FindCommand(ID_WAVE_ADD)->isEnabled());
    EXPECT_FALSE(again.GetSubMenuAt(1)->FindCommand(ID_WAVE_ADD)->isEnabled());
}

TEST(ContextMenu, RemovingAPopupByPositionTakesItsLevelAlong)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CAMPAIGN_TREE_MENU));
    QPointer<QMenu> wave = menu.GetSubMenuAt(1)->GetMenu();
    EXPECT_TRUE(menu.RemoveMenuItem(1, MF_BYPOSITION));
    EXPECT_TRUE(wave.isNull());
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_EQ(Items(*menu.GetSubMenuAt(1)), Golden(IDR_CAMPAIGN_TREE_MENU, 2)) << "the volume's";
    EXPECT_FALSE(menu.RemoveMenuItem(5, MF_BYPOSITION));
    // A separator by position.
    CNewMenu* first = menu.GetSubMenuAt(0);
    const int before = first->GetMenuItemCount();
    EXPECT_TRUE(first->RemoveMenuItem(0, MF_BYPOSITION));
    EXPECT_EQ(first->GetMenuItemCount(), before - 1);
}

TEST(ContextMenu, ReconciliationPageAndLanguageMenus)
{
    // The question grid's and the response grid's data and heading pop-ups, the languages'.
    for (const unsigned menuId :
         {IDR_QUESTION_GRID_MENU, IDR_RESPONSE_GRID_MENU, IDR_LANGUAGE_MENU}) {
        const int popups = int(program_menus::Menu(menuId).size());
        ASSERT_GT(popups, 0) << menuId;
        CNewMenu menu;
        ASSERT_TRUE(menu.LoadMenu(menuId)) << menuId;
        ASSERT_EQ(menu.GetMenuItemCount(), popups) << menuId;
        for (int popup = 0; popup < popups; ++popup) {
            ASSERT_NE(menu.GetSubMenuAt(popup), nullptr) << menuId;
            EXPECT_EQ(Items(*menu.GetSubMenuAt(popup)), Golden(menuId, popup))
                << menuId << "/" << popup;
        }
    }
}

TEST(ContextMenu, UnknownMenuGivesNoMenuAndTheHelperReturnsFalse)
{
    CNewMenu menu;
    EXPECT_FALSE(menu.LoadMenu(999));
    EXPECT_FALSE(menu.IsLoaded());
    EXPECT_EQ(menu.GetMenu(), nullptr);
    EXPECT_EQ(menu.GetMenuItemCount(), 0);
    EXPECT_FALSE(menu.RemoveMenuItem(ID_WAVE_ADD));
    bool prepared = false;
    EXPECT_FALSE(ShowContextMenu(999, 0, [&](CNewMenu&) { prepared = true; }, {}));
    EXPECT_FALSE(
        ShowContextMenu(IDR_CAMPAIGN_TREE_MENU, 3, [&](CNewMenu&) { prepared = true; }, {}));
    EXPECT_FALSE(prepared);
}

TEST(ContextMenu, TheHelperRunsThePopupAtThePointAndHandsOverTheChosenCommand)
{
    CNewMenu::SetDrawMode(9);
    const std::vector<unsigned> volume = program_menus::PopupCommands(IDR_CAMPAIGN_TREE_MENU, 2);
    ASSERT_GE(volume.size(), 2u);
    unsigned chosen = 0;
    QPoint shownAt;
    // Once the pop-up shows: down twice skips the greyed first item, Return chooses.
    QTimer::singleShot(50, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        shownAt = popup->pos();
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    // The volume's pop-up, prepared: its first item greyed, all others but the last taken away.
    const bool shown = ShowContextMenu(
        IDR_CAMPAIGN_TREE_MENU, 2,
        [&volume](CNewMenu& popup) {
            popup.EnableMenuItem(volume.front(), false);
            for (std::size_t i = 1; i + 1 < volume.size(); ++i)
                popup.RemoveMenuItem(volume[i]);
        },
        [&](unsigned id) { chosen = id; }, QPoint(120, 80));
    EXPECT_TRUE(shown);
    EXPECT_EQ(chosen, volume.back());
    EXPECT_NEAR(shownAt.x(), 120, 2);
    EXPECT_NEAR(shownAt.y(), 80, 2);
}

TEST(ContextMenu, MainMenuSharesTheCommandActions)
{
    CCommandActions actions;
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME, &actions));
    QStringList titles;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        titles << menu.GetSubMenuAt(i)->GetMenu()->title();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "&Tools", "&Help"}));
    for (unsigned id : {ID_REAPPLY_MATCHES, ID_VALIDATE_MATCHES, ID_CHECK_DUPLICATES})
        EXPECT_EQ(menu.GetSubMenuAt(1)->FindCommand(id), actions.Action(id)) << id;
    EXPECT_EQ(menu.FindCommand(ID_FILE_NEW), actions.Action(ID_FILE_NEW));
    EXPECT_EQ(menu.FindCommand(ID_FILE_NEW)->text(), QStringLiteral("&New\tCtrl+N"));
    EXPECT_FALSE(menu.FindCommand(ID_FILE_MRU_FILE1)->isEnabled()) << "a greyed placeholder";

    // Opening a pop-up updates its commands.
    bool asked = false;
    actions.AddHandler(
        ID_LANGUAGES, CCommandActions::Application, nullptr, [] {},
        [&asked](CCmdUI& ui) {
            asked = true;
            ui.Enable(true);
        });
    QMenu* tools = menu.GetSubMenuAt(3)->GetMenu();
    QMetaObject::invokeMethod(tools, "aboutToShow");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(actions.Action(ID_LANGUAGES)->isEnabled());

    // Freeing the menu leaves the shared actions alone.
    menu.DestroyMenu();
    EXPECT_NE(actions.FindAction(ID_FILE_NEW), nullptr);
}

TEST(ContextMenu, EveryCommandOfTheTablesHasItsPromptAndTip)
{
    std::function<void(std::span<const SMenuItem>)> check = [&](std::span<const SMenuItem> items) {
        for (const SMenuItem& item : items) {
            if (item.IsPopup()) {
                check(item.Items);
            } else if (!item.IsSeparator()) {
                EXPECT_FALSE(QString::fromUtf16(item.Text).isEmpty()) << item.Id;
                if (item.Id != ID_FILE_MRU_FILE1) {
                    EXPECT_TRUE(LoadString(item.Id).contains(u'\n')) << item.Id;
                }
            }
        }
    };
    for (const SMenuResource& menu : GetMenuResources())
        check(menu.Items);
    for (const SToolBarResource& bar : GetToolBarResources()) {
        for (unsigned id : bar.Buttons) {
            if (id != 0) {
                EXPECT_TRUE(LoadString(id).contains(u'\n')) << id;
            }
        }
    }
}

TEST(ContextMenu, ToolsItemsThatOpenADialogEndInDotsAndTheWordsAgree)
{
    const SMenuResource* main = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(main, nullptr);
    const SMenuItem& tools = main->Items[3];
    ASSERT_EQ(QString::fromUtf16(tools.Text), QStringLiteral("&Tools"));
    QStringList texts, golden;
    for (const SMenuItem& item : tools.Items)
        texts << (item.IsSeparator() ? QStringLiteral("-") : QString::fromUtf16(item.Text));
    // As data/ProgramMenus.txt has them, read there item by item: Languages, the caption library
    // dialog (to edit, and to choose what to apply), the Update dialog, the duplicates dialog and
    // the options sheet end in dots; the open numeric search shows its report at once, the two
    // option sets and the user's programs ask nothing.
    for (const program_menus::SItem& item : program_menus::PopupItems(IDR_MAINFRAME, 3))
        golden << (item.IsSeparator() ? QStringLiteral("-") : item.Text);
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(texts, golden);

    // One form of a name wherever it shows: the menus and the short names of the string table.
    QStringList names;
    std::function<void(std::span<const SMenuItem>)> collect =
        [&](std::span<const SMenuItem> items) {
            for (const SMenuItem& item : items) {
                if (item.IsPopup())
                    collect(item.Items);
                else if (!item.IsSeparator())
                    names << QString::fromUtf16(item.Text) << LoadString(item.Id).section(u'\n', 1);
            }
        };
    for (const SMenuResource& menu : GetMenuResources())
        collect(menu.Items);
    for (const QString& name : names) {
        EXPECT_FALSE(name.contains(QStringLiteral("long-captions"))) << qPrintable(name);
        if (name.startsWith(QStringLiteral("Maximise Response Count"))) {
            EXPECT_EQ(name, QStringLiteral("Maximise Response Counts"));
        }
    }
    EXPECT_TRUE(names.contains(QStringLiteral("View long captions")));
    EXPECT_EQ(names.count(QStringLiteral("Maximise Response Counts")), 4);
}
