// The languages dialog: the rows and their states, the two buttons, the context menu, and the
// positions the callers read after OK.

#include "dialogs/LanguageDlg.h"

#include "menus/NewMenu.h"
#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "res/CommandIds.h"
#include "support/ProgramMenus.h"
#include "support/QStringPrinter.h"
#include "widgets/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace pelko_wave;

namespace {

struct SLanguage
{
    int Id;
    bool IsDefault;
    const char* Name;
    const char* Abbreviation;
};

// A campaign with the languages in order, showing its captions in the current one.
std::unique_ptr<CCampaign> MakeCampaign(std::initializer_list<SLanguage> languages, int current)
{
    auto campaign = std::make_unique<CCampaign>();
    for (const SLanguage& language : languages) {
        campaign->AddLanguage(MakeLanguage(language.Id, language.IsDefault ? 1 : 0,
                                           QString::fromUtf8(language.Name),
                                           QString::fromLatin1(language.Abbreviation)));
        if (language.IsDefault)
            campaign->SetDefaultLanguageId(language.Id);
    }
    campaign->SetCurrentLanguageId(current);
    return campaign;
}

// English (default), French (current), German.
std::unique_ptr<CCampaign> ThreeLanguages()
{
    return MakeCampaign({{2057, true, "English (United Kingdom)", "ENG"},
                         {1036, false, "French (France)", "FRA"},
                         {1031, false, "German (Germany)", "DEU"}},
                        1036);
}

QStringList Column(const CLanguageDlg& dialog, int column)
{
    QStringList texts;
    QTreeWidget& list = *dialog.GetList();
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(column);
    return texts;
}

void SelectRow(CLanguageDlg& dialog, int row)
{
    QTreeWidget& list = *dialog.GetList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.topLevelItem(row)).center());
}

} // namespace

TEST(LanguageDlg, StateTexts)
{
    struct SCase
    {
        bool IsDefault;
        bool IsCurrent;
        const char* Text;
    };
    const SCase cases[] = {
        {false, false, ""},
        {true, false, "Default"},
        {false, true, "Current"},
        {true, true, "Default, current"},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CLanguageDlg::StateText(test.IsDefault, test.IsCurrent),
                  QString::fromLatin1(test.Text));
}

TEST(LanguageDlg, OpensOnTheCampaignsLanguagesWithTheCurrentOneSelected)
{
    // The dialog gets the campaign by reference, and the checks below read its rows and positions
    // right after show(), before any user action.
    const auto campaign = ThreeLanguages();
    CLanguageDlg dialog(*campaign);
    dialog.show();
    QTreeWidget& list = *dialog.GetList();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Languages"));
    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("Language"));
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("Abbr."));
    EXPECT_EQ(list.headerItem()->text(2), QStringLiteral("State"));
    EXPECT_EQ(Column(dialog, 0),
              (QStringList{"English (United Kingdom)", "French (France)", "German (Germany)"}));
    EXPECT_EQ(Column(dialog, 1), (QStringList{"ENG", "FRA", "DEU"}));
    EXPECT_EQ(Column(dialog, 2), (QStringList{"Default", "Current", ""}));
    // The positions are row indices, not language ids: English in row 0 is the default and French
    // in row 1 the current one.
    EXPECT_EQ(dialog.GetDefaultLanguage(), 0);
    EXPECT_EQ(dialog.GetCurrentLanguage(), 1);
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().first(), list.topLevelItem(1));
    EXPECT_EQ(list.currentItem(), list.topLevelItem(1));
    // Both buttons wait for the user's choice of a row.
    EXPECT_FALSE(dialog.GetSetDefaultButton()->isEnabled());
    EXPECT_FALSE(dialog.GetSetCurrentButton()->isEnabled());
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());

    // The language takes half the width, the abbreviation a third of the rest, the state the
    // remainder.
    const int width = list.contentsRect().width() - 1;
    EXPECT_EQ(list.columnWidth(0), width / 2);
    EXPECT_EQ(list.columnWidth(1), (width - width / 2) / 3);
    EXPECT_GE(list.columnWidth(2), width - width / 2 - (width - width / 2) / 3 - 1);

    // The default language's image carries the gold star, the others' not; each is the blue
    // bubble.
    const QImage image =
        shots::GrabAndSave(dialog, QStringLiteral("shots"), QStringLiteral("dialogs-languages"));
    // Scans the first 12 pixels of the row, 6 below the icon's top, for a bluish pixel (blue above
    // 150, red below 120) and reads the colour at the offset from that column; if no such pixel is
    // found it returns an invalid QColor, which isGold rejects.
    const auto imageAt = [&](int row, QPoint offset) {
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        const QPoint origin = list.viewport()->mapTo(&dialog, rect.topLeft());
        // Takes the icon as 16 pixels high and centred vertically in the row.
        const int iconTop = origin.y() + (rect.height() - 16) / 2;
        // The icon starts after the item's left margin; find the bubble's first blue column.
        for (int x = origin.x(); x < origin.x() + 12; ++x) {
            const QColor colour = shots::PixelAt(image, x, iconTop + 6);
            if (colour.blue() > 150 && colour.red() < 120)
                return shots::PixelAt(image, x + offset.x(), iconTop + offset.y());
        }
        return QColor();
    };
    const auto isGold = [](QColor colour) {
        return colour.isValid() && colour.red() > 200 && colour.green() > 150 &&
               colour.blue() < 100;
    };
    // On failure the colour's name is streamed out, so the message shows what was actually drawn
    // at that point.
    EXPECT_TRUE(isGold(imageAt(0, {11, 12}))) << qPrintable(imageAt(0, {11, 12}).name());
    EXPECT_FALSE(isGold(imageAt(1, {11, 12}))) << qPrintable(imageAt(1, {11, 12}).name());
    EXPECT_FALSE(isGold(imageAt(2, {11, 12})));
    // Texts fit their columns: the longest name is not cut.
    const QFontMetrics metrics(list.font());
    // The name's text width plus 16 for the icon and 8 for margins must stay below column 0's
    // width, otherwise the name would be elided.
    EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("English (United Kingdom)")) + 16 + 8,
              list.columnWidth(0));
}

TEST(LanguageDlg, OneLanguageIsTheDefaultAndTheCurrentOne)
{
    // A single language is both the default and the current one, so once it is selected neither
    // button has anything to change.
    const auto campaign = MakeCampaign({{2057, true, "English (United Kingdom)", "ENG"}}, 2057);
    CLanguageDlg dialog(*campaign);
    dialog.show();
    EXPECT_EQ(Column(dialog, 2), QStringList{"Default, current"});
    SelectRow(dialog, 0);
    EXPECT_FALSE(dialog.GetSetDefaultButton()->isEnabled());
    EXPECT_FALSE(dialog.GetSetCurrentButton()->isEnabled());
    EXPECT_EQ(dialog.GetDefaultLanguage(), 0);
    EXPECT_EQ(dialog.GetCurrentLanguage(), 0);
}

TEST(LanguageDlg, SetAsCurrentMovesTheStateAtOnceAndCancelLeavesTheCampaign)
{
    const auto campaign = ThreeLanguages();
    CLanguageDlg dialog(*campaign);
    dialog.show();
    // Row 2 is German, which is neither the default nor the current language, so both commands
    // apply to it until Set as Current is clicked.
    SelectRow(dialog, 2);
    QTest::mouseClick(dialog.GetSetCurrentButton(), Qt::LeftButton);
    // The state column is refreshed at once: "Current" leaves row 1 for row 2, and the Set as
    // Current button greys because the selected row is now the current one.
    EXPECT_EQ(Column(dialog, 2), (QStringList{"Default", "", "Current"}));
    EXPECT_EQ(dialog.GetCurrentLanguage(), 2);
    EXPECT_FALSE(dialog.GetSetCurrentButton()->isEnabled());
    EXPECT_TRUE(dialog.GetSetDefaultButton()->isEnabled());

    QTest::mouseClick(dialog.GetSetDefaultButton(), Qt::LeftButton);
    // Making the selected row the default as well joins both states in row 2 and clears row 0.
    EXPECT_EQ(Column(dialog, 2), (QStringList{"", "", "Default, current"}));
    EXPECT_EQ(dialog.GetDefaultLanguage(), 2);
    EXPECT_FALSE(dialog.GetSetDefaultButton()->isEnabled());

    // The asserts below check that the campaign still has its opening ids and default flags, so
    // the clicks did not write through to it before OK.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(campaign->GetCurrentLanguageId(), 1036);
    EXPECT_EQ(campaign->GetDefaultLanguageId(), 2057);
    EXPECT_TRUE(campaign->GetLanguage(0)->IsDefault());
    EXPECT_FALSE(campaign->GetLanguage(2)->IsDefault());
}

// The callers read both positions after OK: OK waits until each names a language.
TEST(LanguageDlg, OkOnlyWithADefaultAndACurrentLanguage)
{
    {
        // With an empty campaign there are no rows, and OK is already disabled before the dialog
        // is shown.
        const auto campaign = MakeCampaign({}, 0);
        CLanguageDlg dialog(*campaign);
        EXPECT_EQ(dialog.GetList()->topLevelItemCount(), 0);
        EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    }
    // No language carries the default mark, and the current language is none of them.
    const auto campaign = MakeCampaign(
        {{2057, false, "English (United Kingdom)", "ENG"}, {1036, false, "French (France)", "FRA"}},
        1033);
    CLanguageDlg dialog(*campaign);
    dialog.show();
    // Neither language is flagged as default and the current id 1033 matches no language, so both
    // positions are -1.
    EXPECT_EQ(dialog.GetDefaultLanguage(), -1);
    EXPECT_EQ(dialog.GetCurrentLanguage(), -1);
    EXPECT_EQ(Column(dialog, 2), (QStringList{"", ""}));
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    // Setting only the default leaves OK disabled; it becomes enabled only once the current
    // language is set too.
    SelectRow(dialog, 1);
    QTest::mouseClick(dialog.GetSetDefaultButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    SelectRow(dialog, 0);
    QTest::mouseClick(dialog.GetSetCurrentButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
    EXPECT_EQ(Column(dialog, 2), (QStringList{"Current", "Default"}));
}

// With a selected row, the buttons and the context menu's items that would change nothing are
// greyed; without one, both buttons are, the commands do nothing and there is no menu.
TEST(LanguageDlg, TheButtonsAndTheMenuFollowTheSelectedRow)
{
    const auto campaign = ThreeLanguages();
    CLanguageDlg dialog(*campaign);
    dialog.show();
    struct SCase
    {
        int Row;
        bool SetDefault;
        bool SetCurrent;
    };
    // Row 0 is the default, so Set as Default is off there; row 1 is current, so Set as Current is
    // off; row 2 is neither, so both are on.
    const SCase cases[] = {{0, false, true}, {1, true, false}, {2, true, true}};
    // The expected menu is popup 0 of IDR_LANGUAGE_MENU; each item's id is compared, and texts are
    // compared for every item except separators.
    const std::vector<program_menus::SItem> items = program_menus::PopupItems(IDR_LANGUAGE_MENU, 0);
    ASSERT_FALSE(items.empty());
    for (const SCase& test : cases) {
        SelectRow(dialog, test.Row);
        EXPECT_EQ(dialog.GetSetDefaultButton()->isEnabled(), test.SetDefault) << test.Row;
        EXPECT_EQ(dialog.GetSetCurrentButton()->isEnabled(), test.SetCurrent) << test.Row;
        CNewMenu menu;
        // LoadContextMenu fills the given menu and returns its popup, whose enabled items must
        // match the buttons for the same row.
        CNewMenu* popup = dialog.LoadContextMenu(menu);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->GetMenuItemCount(), int(items.size()));
        for (int i = 0; i < int(items.size()); ++i) {
            EXPECT_EQ(popup->GetMenuItemID(i), items[std::size_t(i)].Id) << i;
            if (!items[std::size_t(i)].IsSeparator()) {
                EXPECT_EQ(popup->GetMenu()->actions().at(i)->text(), items[std::size_t(i)].Text);
            }
        }
        ASSERT_NE(popup->FindCommand(ID_LANGUAGE_SET_DEFAULT), nullptr);
        ASSERT_NE(popup->FindCommand(ID_LANGUAGE_SET_CURRENT), nullptr);
        EXPECT_EQ(popup->FindCommand(ID_LANGUAGE_SET_DEFAULT)->isEnabled(), test.SetDefault)
            << test.Row;
        EXPECT_EQ(popup->FindCommand(ID_LANGUAGE_SET_CURRENT)->isEnabled(), test.SetCurrent)
            << test.Row;
    }

    // Without a selection, LoadContextMenu gives nullptr, and the two handlers called directly
    // leave both positions at their opening rows 0 and 1.
    dialog.GetList()->clearSelection();
    EXPECT_FALSE(dialog.GetSetDefaultButton()->isEnabled());
    EXPECT_FALSE(dialog.GetSetCurrentButton()->isEnabled());
    CNewMenu menu;
    EXPECT_EQ(dialog.LoadContextMenu(menu), nullptr);
    dialog.OnSetDefault();
    dialog.OnSetCurrent();
    EXPECT_EQ(dialog.GetDefaultLanguage(), 0);
    EXPECT_EQ(dialog.GetCurrentLanguage(), 1);
}

// A right click on a row opens the menu there; its item acts as the button does.
TEST(LanguageDlg, ARightClickOpensTheMenuOfTheRow)
{
    const auto campaign = ThreeLanguages();
    CLanguageDlg dialog(*campaign);
    dialog.show();
    // Waits until the window is exposed so that the rows' rectangles, the right click and the
    // popup's geometry are real.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The menu's items as data/ProgramMenus.txt has them, Set as Default greyed on the default
    // language's row.
    QStringList expected;
    // Builds the expected texts, marking Set as Default " (off)" because row 0, the one
    // right-clicked, is the default language.
    for (const program_menus::SItem& item : program_menus::PopupItems(IDR_LANGUAGE_MENU, 0)) {
        expected << item.Text +
                        (item.Id == ID_LANGUAGE_SET_DEFAULT ? QStringLiteral(" (off)") : QString());
    }
    ASSERT_TRUE(expected.contains(QStringLiteral("Set as Current")));
    QStringList shown;
    // The zero-delay timer fires once the popup's event loop is running. It records each action
    // with its enabled state and then clicks Set as Current. If no popup is active, shown stays
    // empty and the comparison below fails.
    QTimer::singleShot(0, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Set as Current"))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    QTreeWidget& list = *dialog.GetList();
    const QPoint at = list.visualItemRect(list.topLevelItem(0)).center();
    // The press selects the row; the window system then asks for the context menu.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    // The checks after this call rely on the menu having opened, acted and closed within it.
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_EQ(shown, expected);
    // Set as Current on row 0 makes English both the default and the current language, and clears
    // French's state.
    EXPECT_EQ(dialog.GetCurrentLanguage(), 0);
    EXPECT_EQ(Column(dialog, 2), (QStringList{"Default, current", "", ""}));
}
