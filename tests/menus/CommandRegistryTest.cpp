// The command registry: the program's menus and toolbars as its registrations build them, one
// registration per command, and how a registration places, names, runs and enables a command.

#include "menus/CommandRegistry.h"
#include "menus/CommandActions.h"
#include "menus/MenuText.h"
#include "menus/NewMenu.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "support/ProgramMenus.h"
#include "support/QStringPrinter.h"

namespace {

// The built menus, toolbars and menu images, then the words and keys of every command they show,
// in the form of data/ProgramMenus.txt.
QStringList Dump(const CCommandRegistry& registry)
{
    QStringList lines;
    // Every id a menu item or a toolbar button shows; being a std::set, the commands section lists
    // them in ascending order, each only once.
    std::set<unsigned> shown;
    for (const SMenuResource& menu : registry.GetMenuResources()) {
        lines << QStringLiteral("menu %1").arg(menu.Id);
        for (const SMenuItem& popup : menu.Items) {
            lines << QStringLiteral("  popup %1").arg(QString::fromUtf16(popup.Text));
            for (const SMenuItem& item : popup.Items) {
                // A separator is written as "-" and has no command to list.
                if (item.IsSeparator()) {
                    lines << QStringLiteral("    -");
                    continue;
                }
                shown.insert(item.Id);
                // Each item is written as its id and menu text, with " (greyed)" added when the
                // item carries MIF_GRAYED.
                lines << QStringLiteral("    %1 %2%3")
                             .arg(item.Id)
                             .arg(QString::fromUtf16(item.Text))
                             .arg(item.Flags & MIF_GRAYED ? QStringLiteral(" (greyed)")
                                                          : QString());
            }
        }
    }
    for (const SToolBarResource& bar : registry.GetToolBarResources()) {
        lines << QStringLiteral("toolbar %1 %2x%3")
                     .arg(bar.Id)
                     .arg(bar.ButtonWidth)
                     .arg(bar.ButtonHeight);
        for (unsigned id : bar.Buttons) {
            // A toolbar button id of 0 is a separator.
            lines << (id == 0 ? QStringLiteral("  -") : QStringLiteral("  %1").arg(id));
            if (id != 0)
                shown.insert(id);
        }
    }
    lines << QStringLiteral("menu images");
    // Each menu image is listed by its index with the command it belongs to.
    const std::span<const unsigned> images = registry.MainMenuIconCommands();
    for (std::size_t i = 0; i < images.size(); ++i)
        lines << QStringLiteral("  %1 %2").arg(i).arg(images[i]);
    // The language indicator is listed with the commands as well, so its words are in the dump.
    shown.insert(ID_INDICATOR_LANGUAGE);
    lines << QStringLiteral("commands");
    for (unsigned id : shown) {
        const QString words = LoadString(id);
        QString line = QStringLiteral("  %1").arg(id);
        // The string table keeps the prompt and the tip on separate lines; each line break becomes
        // " | ", so "Do the first thing\nFirst" is written as "Do the first thing | First".
        line += words.isEmpty() ? QStringLiteral(" (no words)")
                                : QStringLiteral(" | ") + QString(words).replace(u'\n', " | ");
        // The command's default keys as text, for example "Ctrl+Z" for ID_EDIT_UNDO; the part is
        // left out when a command has none.
        const QString keys = menus::AcceleratorText(menus::DefaultAccelerators(id));
        if (!keys.isEmpty())
            line += QStringLiteral(" | keys ") + keys;
        lines << line;
    }
    return lines;
}

// Test commands, with ids no command of the program has.
constexpr unsigned kFirst = 41001;
constexpr unsigned kSecond = 41002;
constexpr unsigned kThird = 41003;
constexpr unsigned kFourth = 41004;

// An object that runs test commands.
class CTestOwner : public QObject
{
public:
    // The names of the commands run on this object, in the order they ran.
    QStringList Runs;
    // Read by the EnabledIf test of the first test command.
    bool Enabled = true;
};

// The items of the pop-up of the menu resource as "id text" lines, "-" for a separator.
QStringList Items(const CCommandRegistry& registry, unsigned menuId, int popup)
{
    QStringList lines;
    const SMenuResource* menu = registry.FindMenuResource(menuId);
    // A missing menu or a pop-up index past the last gives an empty list.
    if (!menu || popup >= int(menu->Items.size()))
        return lines;
    for (const SMenuItem& item : menu->Items[std::size_t(popup)].Items)
        lines << (item.IsSeparator()
                      ? QStringLiteral("-")
                      : QStringLiteral("%1 %2").arg(item.Id).arg(QString::fromUtf16(item.Text)));
    return lines;
}

} // namespace

TEST(CommandRegistry, TheProgramsMenusAndToolbarsAreTheGoldenOnes)
{
    const QStringList golden = program_menus::Lines();
    ASSERT_FALSE(golden.isEmpty());
    const QStringList built = Dump(CCommandRegistry::Instance());
    EXPECT_EQ(built, golden);
    // The whole-list comparison is hard to read, so this names the first line that differs; it
    // stops at the shorter list, so lists that differ only in length get no extra failure here.
    for (qsizetype i = 0; i < std::min(built.size(), golden.size()); ++i) {
        if (built[i] != golden[i]) {
            ADD_FAILURE() << "first difference at line " << i << ": " << qPrintable(built[i])
                          << " instead of " << qPrintable(golden[i]);
            break;
        }
    }
}

TEST(CommandRegistry, EveryCommandAMenuOrToolbarShowsHasExactlyOneRegistration)
{
    const CCommandRegistry& registry = CCommandRegistry::Instance();
    std::set<unsigned> shown;
    for (const SMenuResource& menu : registry.GetMenuResources())
        for (const SMenuItem& popup : menu.Items)
            for (const SMenuItem& item : popup.Items)
                if (!item.IsSeparator())
                    shown.insert(item.Id);
    for (const SToolBarResource& bar : registry.GetToolBarResources())
        for (unsigned id : bar.Buttons)
            if (id != 0)
                shown.insert(id);
    ASSERT_GT(shown.size(), 60u);
    for (unsigned id : shown) {
        // FindAll returns every registration of the id, so a second registration made elsewhere
        // shows up as a size of two.
        const std::vector<const SCommandRegistration*> all = registry.FindAll(id);
        ASSERT_EQ(all.size(), 1u) << id;
        const SCommandRegistration& command = *all.front();
        EXPECT_NE(command.Text, nullptr) << id;
        // The first recent file is the one shown command that need not have a prompt or a tip.
        if (id != ID_FILE_MRU_FILE1) {
            EXPECT_NE(command.Prompt, nullptr) << id;
            EXPECT_NE(command.Tip, nullptr) << id;
        }
    }
    // No two registrations of one command anywhere, shown or not.
    std::set<unsigned> seen;
    // Reaches the registrations that no menu or toolbar shows.
    for (const SCommandRegistration& command : registry.GetRegistrations())
        EXPECT_TRUE(seen.insert(command.Id).second) << command.Id;
}

TEST(CommandRegistry, GroupsArePartedBySeparatorsAndItemsStandInTheirOrder)
{
    CCommandRegistry registry;
    // Registered out of order, in two groups of the question grid's data pop-up; its first
    // group stays empty.
    registry.Add(kFirst).Text(u"First").In(EPlace::QuestionEditing, 20);
    registry.Add(kSecond).Text(u"Second").In(EPlace::QuestionMatching, 10);
    registry.Add(kThird).Text(u"Third").In(EPlace::QuestionEditing, 10);
    // Equal orders keep the order of registration; a place may name the item its own way.
    registry.Add(kFourth).Text(u"Fourth").In(EPlace::QuestionEditing, 20, u"Fourth, here");
    // The matching group comes before the editing group and a separator parts them. Within the
    // editing group, Third (order 10) comes before First (20), and Fourth (also 20) follows First
    // because it was registered later. The empty first group adds no separator.
    EXPECT_EQ(
        Items(registry, IDR_QUESTION_GRID_MENU, 0),
        QStringList({"41002 Second", "-", "41003 Third", "41001 First", "41004 Fourth, here"}));
    // The heading pop-up has no command: the menu is its data pop-up alone.
    ASSERT_NE(registry.FindMenuResource(IDR_QUESTION_GRID_MENU), nullptr);
    // No command is registered in the heading pop-up, so the menu has its data pop-up only.
    EXPECT_EQ(registry.FindMenuResource(IDR_QUESTION_GRID_MENU)->Items.size(), 1u);
    // A menu with no registered command is not built at all.
    EXPECT_EQ(registry.FindMenuResource(IDR_LANGUAGE_MENU), nullptr) << "no command in it";

    // Toolbars the same way, a 0 for each separator.
    registry.Add(kFirst + 10).In(EPlace::ReconciliationBarResponses, 10);
    registry.Add(kFirst + 11).In(EPlace::ReconciliationBarFind, 10);
    const SToolBarResource* bar = registry.FindToolBarResource(IDR_RECONCILIATION_BAR);
    ASSERT_NE(bar, nullptr);
    // The find group comes before the responses group, with a 0 between them for the separator.
    EXPECT_EQ(std::vector<unsigned>(bar->Buttons.begin(), bar->Buttons.end()),
              (std::vector<unsigned>{kFirst + 11, 0, kFirst + 10}));
    EXPECT_EQ(registry.FindToolBarResource(IDR_CAMPAIGN_TREE_MENU), nullptr) << "no toolbar";
}

TEST(CommandRegistry, WhatAnEarlierBuildGaveStaysValidAfterMoreRegistrations)
{
    CCommandRegistry registry;
    registry.Add(kFirst).Text(u"First").In(EPlace::Language, 10);
    const SMenuResource* before = registry.FindMenuResource(IDR_LANGUAGE_MENU);
    ASSERT_NE(before, nullptr);
    // A view into the first build's items, kept across the next registration.
    const std::span<const SMenuItem> items = before->Items[0].Items;
    registry.Add(kSecond).Text(u"Second").In(EPlace::Language, 5);
    // Order 5 sorts before order 10 in the rebuilt pop-up.
    EXPECT_EQ(Items(registry, IDR_LANGUAGE_MENU, 0), QStringList({"41002 Second", "41001 First"}));
    // The view from before still shows its single item, so a new registration does not invalidate
    // earlier builds.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Id, kFirst);
    EXPECT_EQ(QString::fromUtf16(items[0].Text), QStringLiteral("First"));
}

TEST(CommandRegistry, TheWordsGoToTheStringTableAndTheKeysToTheMenus)
{
    CCommandRegistry registry;
    registry.Add(kFirst)
        .Text(u"&First...")
        .Prompt(u"Do the first thing")
        .Tip(u"First")
        .Keys(QKeySequence(Qt::CTRL | Qt::Key_F));
    registry.Add(kSecond).Tip(u"Second");
    // The prompt and the tip are stored as one string, joined by a line break; with only a tip,
    // the string is the tip alone.
    EXPECT_EQ(LoadString(kFirst), QStringLiteral("Do the first thing\nFirst"));
    EXPECT_EQ(LoadString(kSecond), QStringLiteral("Second"));
    EXPECT_EQ(menus::LoadPromptText(kFirst), QStringLiteral("Do the first thing"));
    // LoadMenuText gives the part after the line break, not the Text given to the registration.
    EXPECT_EQ(menus::LoadMenuText(kFirst), QStringLiteral("First"));
    // Removing a registration also removes its string, and Find no longer finds it.
    registry.Remove(kFirst);
    registry.Remove(kSecond);
    EXPECT_EQ(LoadString(kFirst), QString());
    EXPECT_EQ(registry.Find(kFirst), nullptr);
    // A command of the string table itself keeps its text.
    EXPECT_EQ(LoadString(IDS_READY), QStringLiteral("Ready"));
    // The process's registry gives the keys.
    EXPECT_EQ(menus::AcceleratorText(menus::DefaultAccelerators(ID_EDIT_UNDO)),
              QStringLiteral("Ctrl+Z"));
}

TEST(CommandRegistry, AnObjectRunsAndEnablesItsClasssCommandsAtItsLevel)
{
    // The process's registry is used, so the test commands are removed at the end to leave it as
    // the other tests expect.
    CCommandRegistry& registry = CCommandRegistry::Instance();
    registry.Add<CTestOwner>(kFirst)
        .Runs([](CTestOwner& owner) { owner.Runs << QStringLiteral("first"); })
        .EnabledIf([](const CTestOwner& owner) { return owner.Enabled; });
    registry.Add<CTestOwner>(kSecond)
        .Level(CCommandActions::Application)
        .Runs([](CTestOwner& owner) { owner.Runs << QStringLiteral("second"); });
    // Another class's command is not the owner's.
    registry.Add<QObject>(kThird).Runs([](QObject&) {});

    CCommandActions actions;
    auto owner = std::make_unique<CTestOwner>();
    // Attaches each command registered for CTestOwner as a handler owned by this object, at the
    // view level unless its registration names another.
    AttachCommands(actions, *owner, CCommandActions::View);
    EXPECT_TRUE(actions.Execute(kFirst));
    owner->Enabled = false;
    EXPECT_FALSE(actions.Execute(kFirst)) << "its update disables it";
    // The view level takes the command before the registration's own, the application level.
    QObject view;
    // A handler at the view level takes kSecond before the owner's application-level one, so
    // "view" is logged instead of "second".
    actions.AddHandler(kSecond, CCommandActions::View, &view,
                       [&owner] { owner->Runs << QStringLiteral("view"); });
    EXPECT_TRUE(actions.Execute(kSecond));
    // Only the registrations made for CTestOwner are attached, so kThird, registered for QObject,
    // has no handler here.
    EXPECT_FALSE(actions.Execute(kThird)) << "no object of its class";
    EXPECT_EQ(owner->Runs, QStringList({"first", "view"}));

    // Run and Update by the owner's class only.
    owner->Enabled = true;
    CCmdUI ui(kFirst);
    EXPECT_TRUE(registry.Update(kFirst, *owner, ui));
    // Update fills the CCmdUI from the EnabledIf test and returns true when the owner's class has
    // the command.
    EXPECT_EQ(ui.m_enable, std::optional<bool>(true));
    EXPECT_TRUE(registry.Run(kSecond, *owner));
    QObject other;
    // Run returns false for an object that is not a CTestOwner, and for a command registered for
    // another class.
    EXPECT_FALSE(registry.Run(kFirst, other));
    EXPECT_FALSE(registry.Run(kThird, *owner));
    EXPECT_EQ(owner->Runs.last(), QStringLiteral("second"));

    // The commands go with the object.
    owner.reset();
    EXPECT_FALSE(actions.Execute(kFirst));
    for (unsigned id : {kFirst, kSecond, kThird})
        registry.Remove(id);
}

TEST(CommandRegistry, EachRegisteringFunctionRunsOnce)
{
    // Static, so that the lambda, which captures nothing, can still count its runs.
    static int runs = 0;
    CCommandRegistry registry;
    const auto registerCommands = [](CCommandRegistry& r) {
        ++runs;
        r.Add(kFirst).Text(u"First").In(EPlace::Language, 10);
    };
    registry.RegisterOnce(registerCommands);
    // The second call with the same function is skipped, so the command is registered only once.
    registry.RegisterOnce(registerCommands);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(registry.FindAll(kFirst).size(), 1u);
    registry.Remove(kFirst);
}

TEST(CommandRegistry, AContextMenuIsBuiltFromTheRegistrationsAndAnswersTheChosenCommand)
{
    CNewMenu menu;
    // LoadMenu builds the Qt menu from the registry's menu resource.
    ASSERT_TRUE(menu.LoadMenu(IDR_LANGUAGE_MENU));
    CNewMenu* popup = menu.GetSubMenuAt(0);
    ASSERT_NE(popup, nullptr);
    const std::vector<program_menus::SItem> golden =
        program_menus::PopupItems(IDR_LANGUAGE_MENU, 0);
    ASSERT_FALSE(golden.empty());
    ASSERT_EQ(popup->GetMenuItemCount(), int(golden.size()));
    // Each action carries its command id, text and status tip; the status tip is the command's
    // prompt.
    QAction* first = popup->GetMenu()->actions().at(0);
    EXPECT_EQ(CCommandActions::CommandId(first), golden[0].Id);
    EXPECT_EQ(first->text(), golden[0].Text);
    EXPECT_FALSE(program_menus::Prompt(golden[0].Id).isEmpty());
    EXPECT_EQ(first->statusTip(), program_menus::Prompt(golden[0].Id));
}
