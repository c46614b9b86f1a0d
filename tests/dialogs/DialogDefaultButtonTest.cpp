// The default button of the program's dialogs: the push button that has the keyboard is the one
// that looks as if Enter pressed it, and the one Enter presses; while the keyboard is in a field,
// the dialog's own default is.

#include "dialogs/CaptionLibraryDlg.h"
#include "dialogs/CheckForDuplicatesDlg.h"
#include "dialogs/DBConnectionDlg.h"
#include "dialogs/FindQuestionDlg.h"
#include "dialogs/FixAllDlg.h"
#include "dialogs/LanguageDlg.h"
#include "dialogs/MatchingMethodDlg.h"
#include "dialogs/NewVolumeSheet.h"
#include "dialogs/NewWaveDlg.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/ReReconciliationOptionsDlg.h"
#include "dialogs/ReportDlg.h"
#include "dialogs/ShellDialogs.h"
#include "dialogs/ValidateCampaignDlg.h"

#include "app/WaveApp.h"
#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "storage/DBAccess.h"
#include "support/ScriptedWindowServices.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::string Name(const QPushButton* button)
{
    return button ? button->text().toStdString() : std::string("none");
}

// The dialog's push buttons that the keyboard can reach now.
QList<QPushButton*> ReachableButtons(const QDialog& dialog)
{
    QList<QPushButton*> reachable;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
            reachable << button;
    return reachable;
}

// Gives each button the keyboard in turn: each is then the one default button of the dialog.
// Returns the texts of the buttons that took the keyboard, joined by commas.
std::string ExpectEachButtonIsTheDefaultWhileItHasTheKeyboard(QDialog& dialog)
{
    const QList<QPushButton*> all = dialog.findChildren<QPushButton*>();
    QStringList reached;
    for (QPushButton* focused : ReachableButtons(dialog)) {
        SCOPED_TRACE(Name(focused) + " has the keyboard");
        focused->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != focused) {
            ADD_FAILURE() << "the button does not take the keyboard";
            continue;
        }
        reached << focused->text();
        for (const QPushButton* button : all)
            EXPECT_EQ(button->isDefault(), button == focused) << Name(button);
    }
    return reached.join(u", ").toStdString();
}

// The keyboard in the first field of the dialog (a widget that takes it and is no push button):
// the default is the dialog's own, the button of the text.
void ExpectTheDialogsDefaultInAField(QDialog& dialog, const QString& text)
{
    QWidget* field = nullptr;
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (!qobject_cast<QPushButton*>(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
            field = widget;
            break;
        }
    ASSERT_NE(field, nullptr) << "no field takes the keyboard";
    field->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field) << field->metaObject()->className();
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        EXPECT_EQ(button->isDefault(), button->text() == text) << Name(button);
}

void ShowActive(QDialog& dialog)
{
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

class DialogDefaultButtonTest : public ::testing::Test
{
protected:
    DialogDefaultButtonTest()
    {
        app.CreateCampaignObjects(nullptr, nullptr);
        pelko_wave::CCampaign& campaign = *app.GetCampaign();
        campaign.AddLanguage(
            pelko_wave::MakeLanguage(2057, 1, QStringLiteral("English"), QStringLiteral("ENG")));
        campaign.AddLanguage(
            pelko_wave::MakeLanguage(1036, 0, QStringLiteral("French"), QStringLiteral("FRA")));
        campaign.SetDefaultLanguageId(2057);
        campaign.SetCurrentLanguageId(2057);
    }

    CScriptedWindowServices windows;
    CWaveApp app;
};

} // namespace

// Every push button of the dialogs is the default while it has the keyboard; the keyboard in a
// field gives the default back to the dialog's own default button (Cancel in the matching-method
// dialog, Close in the validation dialog without issues). The buttons tried are those the user
// may press when the dialog opens.
TEST_F(DialogDefaultButtonTest, TheButtonWithTheKeyboardIsTheDefaultInEveryDialog)
{
    const GUID groupId{};
    struct SCase
    {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Make;
        // The buttons that take the keyboard when the dialog opens, in the order made.
        const char* Buttons;
        // The text of the dialog's own default button.
        const char* Default;
    };
    const SCase cases[] = {
        {"new wave", [] { return std::make_unique<CNewWaveDlg>(); }, "Cancel", "OK"},
        {"re-reconciliation", [] { return std::make_unique<CReReconciliationOptionsDlg>(); },
         "OK, Cancel", "OK"},
        {"database", [] { return std::make_unique<CDBConnectionDlg>(); }, "&Test..., Cancel", "OK"},
        {"find question", [] { return std::make_unique<CFindQuestionDlg>(); }, "Cancel", "&Go To"},
        {"matching methods", [] { return std::make_unique<CMatchingMethodDlg>(); }, "OK, Cancel",
         "Cancel"},
        {"report", [] { return std::make_unique<CReportDlg>(); }, "&Save..., Close", "Close"},
        {"validation",
         [] {
             auto dialog = std::make_unique<CValidateCampaignDlg>();
             dialog->SetIssueLists({});
             return dialog;
         },
         "&Save..., Close", "Close"},
        {"duplicates", [] { return std::make_unique<CCheckForDuplicatesDlg>(); }, "Close", "Close"},
        {"caption libraries", [] { return std::make_unique<CCaptionLibraryDlg>(); },
         "+, +, &Import..., &Export..., Apply, Cancel", "Apply"},
        {"update", [&groupId] { return std::make_unique<CFixAllDlg>(groupId); }, "&Save..., Close",
         "&Update"},
        {"languages", [this] { return std::make_unique<CLanguageDlg>(*app.GetCampaign()); },
         "Set as &Default, Set as &Current, OK, Cancel", "OK"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QDialog> dialog = c.Make();
        ASSERT_NO_FATAL_FAILURE(ShowActive(*dialog));
        if (auto* duplicates = qobject_cast<CCheckForDuplicatesDlg*>(dialog.get())) {
            // The search runs under a progress window of its own first.
            ASSERT_TRUE(QTest::qWaitFor([duplicates] { return !duplicates->IsSearching(); }));
            ASSERT_NO_FATAL_FAILURE(ShowActive(*dialog));
        }
        if (auto* languages = qobject_cast<CLanguageDlg*>(dialog.get())) {
            // French, neither default nor current: both its buttons may be pressed.
            QTreeWidget& list = *languages->GetList();
            ASSERT_EQ(list.topLevelItemCount(), 2);
            list.setFocus(Qt::TabFocusReason);
            list.setCurrentItem(list.topLevelItem(1));
        }
        EXPECT_EQ(ExpectEachButtonIsTheDefaultWhileItHasTheKeyboard(*dialog), c.Buttons);
        ExpectTheDialogsDefaultInAField(*dialog, QString::fromUtf8(c.Default));
        dialog->hide();
    }
}

// The pages of the options and of the new-volume wizard: their buttons (Browse..., Export...) are
// the default while they have the keyboard, as the sheet's own buttons are.
TEST_F(DialogDefaultButtonTest, TheButtonWithTheKeyboardIsTheDefaultOnEveryPage)
{
    SOptionsSheetRecords records;
    SEnvironmentPageActions actions;
    actions.ClearRecentFiles = [] {};
    actions.ExportOptions = [](const QString&) { return true; };
    COptionsSheet sheet(records, actions);
    sheet.Create();
    ASSERT_NO_FATAL_FAILURE(ShowActive(sheet));
    std::string reached;
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        SCOPED_TRACE(testing::Message() << "options page " << page);
        ASSERT_TRUE(sheet.SetActivePage(page));
        QApplication::processEvents();
        reached += (page ? " | " : "") + ExpectEachButtonIsTheDefaultWhileItHasTheKeyboard(sheet);
    }
    EXPECT_EQ(reached, "OK, Cancel, &Browse..., &Export... | OK, Cancel | OK, Cancel, &Browse..., "
                       "B&rowse... | OK, Cancel | OK, Cancel | OK, Cancel");
    sheet.hide();

    CNewVolumeSheet wizard;
    ASSERT_NO_FATAL_FAILURE(ShowActive(wizard));
    SCOPED_TRACE("the new-volume wizard's first page");
    EXPECT_EQ(ExpectEachButtonIsTheDefaultWhileItHasTheKeyboard(wizard), "Brows&e..., Cancel");
}
