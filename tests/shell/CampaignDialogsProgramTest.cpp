// The campaign dialogs in the window program as main starts it: the Tools menu's commands that
// open them, and the validation dialog on the road of opening a campaign.

#include "ShellWindowTestSupport.h"

#include "MenuTestSupport.h"
#include "app/WaveApp.h"

#include "dialogs/CaptionLibraryDlg.h"
#include "dialogs/CheckForDuplicatesDlg.h"
#include "dialogs/DialogControls.h"
#include "dialogs/EnvironmentGenOptionsPage.h"
#include "dialogs/LanguageDlg.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/ValidateCampaignDlg.h"
#include "model/Campaign.h"
#include "model/CaptionLibrary.h"
#include "model/ReferenceData.h"
#include "model/Volume.h"
#include "questionnaire/Questionnaire.h"
#include "res/CommandIds.h"
#include "shell/CampaignPanes.h"
#include "shell/MainFrame.h"
#include "shell/ShellApp.h"
#include "shell/WindowProgram.h"
#include "views/BottomView.h"
#include "views/LanguagesItem.h"
#include "views/ViewDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture that starts the window program the way main does: InitInstance calls back into
// m_program, so the shell and its actions exist only after InitInstance has run, and each test
// ends the program before ExitInstance.
class CampaignDialogsProgram : public shell_test::CShellTest
{
protected:
    CampaignDialogsProgram()
    {
        // A startup pause of zero keeps InitInstance from waiting before it shows the window.
        m_app.SetStartupPause(std::chrono::milliseconds(0));
        // The application calls this during InitInstance. m_program is a member, so it outlives
        // the call and stays running until End.
        m_app.SetWindowProgram([this](CWaveApp& app) { return m_program.Start(app); });
    }
    // End runs here as well as near the end of each test, so a test stopped by a failed ASSERT
    // still has its program ended.
    ~CampaignDialogsProgram() override { m_program.End(); }

    // Asks the shell to update its commands before returning the action, so isEnabled and text
    // reflect the campaign's state at this point. The result can be null for an id without an
    // action, which is why the tests assert on it first.
    QAction* Updated(unsigned id)
    {
        CShellApp& shell = *m_program.GetShell();
        shell.UpdateCommands();
        return shell.GetActions().Action(id);
    }

    CWindowProgram m_program;
};

} // namespace

TEST_F(CampaignDialogsProgram, LanguagesOpensTheLanguagesDialogAndAppliesItsChoice)
{
    const QString file = Path(QStringLiteral("wave1.duv"));
    WriteReconciledCampaign(file, SampleCode());
    ASSERT_TRUE(m_app.InitInstance({file}));
    ASSERT_EQ(m_app.GetCampaign()->GetCurrentLanguageId(), 2057);
    QAction* languages = Updated(ID_LANGUAGES);
    ASSERT_NE(languages, nullptr);
    EXPECT_TRUE(languages->isEnabled());

    QStringList rows;
    bool modal = false;
    // The handler runs while the dialog is up, inside trigger(). Everything it records is
    // therefore read only after trigger returns.
    CWhenShown<CLanguageDlg> chooseFrench([&](CLanguageDlg& dialog) {
        modal = m_app.IsModalState();
        QTreeWidget& list = *dialog.GetList();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            rows << list.topLevelItem(i)->text(0) + QStringLiteral(": ") +
                        list.topLevelItem(i)->text(2);
        // Row 1 is the second language. Set Current marks it, and OK applies it, so the current id
        // moves from 2057 to 1036 as one undoable change.
        list.setCurrentItem(list.topLevelItem(1));
        QTest::mouseClick(dialog.GetSetCurrentButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.GetOkButton(), Qt::LeftButton);
    });
    languages->trigger();
    EXPECT_TRUE(chooseFrench.Shown);
    EXPECT_TRUE(modal);
    EXPECT_EQ(rows,
              (QStringList{"English (United Kingdom): Default, current", "French (France): "}));
    EXPECT_EQ(m_app.GetCampaign()->GetCurrentLanguageId(), 1036);
    EXPECT_TRUE(m_app.IsModified());
    EXPECT_TRUE(Updated(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(m_app.IsModalState());
    m_program.End();
    EXPECT_EQ(m_app.ExitInstance(), 0);
}

// Languages a source named from the locale data, the system knowing no names of their ids, in a
// campaign saved and opened again: the Languages dialog lists each by its name and abbreviation,
// the status bar names the current one and the property pane names them all.
TEST_F(CampaignDialogsProgram, LanguagesTheSystemCannotNameKeepTheirNamesOnceOpened)
{
    // Languages given by locale names in mixed case and ids in hex, and one with no id at all, so
    // their shown names must come from the locale data.
    const QByteArray document = R"(<xml><mdm:metadata xmlns:mdm="urn:x">
 <languages base="xh-ZA"><language name="xh-ZA" id="0434"/><language name="ZU" id="1000"/>
  <language name="KN-IN" id="044B"/><language name="x-klingon"/></languages>
 <definition><variable id="a" name="A" type="2"/></definition></mdm:metadata></xml>)";
    qnr::CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(document, qnr::DataBaseDimensions, 2057))
        << qPrintable(questionnaire.GetLastError());
    auto campaign = MakeCampaign();
    // The source's languages are added after the campaign's own two, which is why English and
    // French come first in the dialog.
    AddQuestionnaireLanguages(*campaign, questionnaire);
    // Xhosa the default language, so that the campaign opens with it current.
    campaign->FindLanguage(2057)->SetIsDefault(0);
    campaign->FindLanguage(0x0434)->SetIsDefault(1);
    campaign->SetDefaultLanguageId(0x0434);
    campaign->SetCurrentLanguageId(0x0434);
    const QString file = Path(QStringLiteral("wave1.duv"));
    // Saved and opened through InitInstance, so every name checked below comes from the reopened
    // file.
    WriteCampaignFile(*campaign, file);
    ASSERT_TRUE(m_app.InitInstance({file}));
    ASSERT_EQ(m_app.GetCampaign()->GetCurrentLanguageId(), 0x0434);

    EXPECT_EQ(Updated(ID_INDICATOR_LANGUAGE)->text(), QStringLiteral("Xhosa (South Africa)"));
    EXPECT_EQ(m_program.GetShell()->GetMainFrame()->GetLanguagePane()->text(),
              QStringLiteral("Xhosa (South Africa)"));

    // GetPanes returns the generic pane interface. The cast reaches the campaign panes that the
    // window program builds, and a null result stops the test.
    auto* panes = dynamic_cast<CCampaignPanes*>(m_program.GetShell()->GetPanes());
    ASSERT_NE(panes, nullptr);
    CBottomView& properties = *panes->GetBottomView();
    const CPropertyGrid::CItem* item =
        properties.GetGrid()->FindItem(properties.GetSlotItem(CBottomView::CampaignLanguage));
    ASSERT_NE(item, nullptr);
    // The campaign-language row draws through a custom item, and its text is what the pane shows.
    const auto* languagesItem = dynamic_cast<const CLanguagesItem*>(item->m_pCustom);
    ASSERT_NE(languagesItem, nullptr);
    // The pane puts the default and current language first with its tags; the dialog below keeps
    // the campaign's order, with Xhosa third.
    EXPECT_EQ(languagesItem->GetLanguagesText(),
              QStringLiteral("Xhosa (South Africa) [default, current]; English (United Kingdom); "
                             "French (France); Zulu (South Africa); Kannada (India); x-klingon"));

    QStringList rows;
    CWhenShown<CLanguageDlg> look([&](CLanguageDlg& dialog) {
        const QTreeWidget& list = *dialog.GetList();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const QTreeWidgetItem& row = *list.topLevelItem(i);
            // Name, abbreviation and status columns are joined so that one comparison covers the
            // whole row.
            rows << QStringList{row.text(0), row.text(1), row.text(2)}.join(QStringLiteral(" | "));
        }
        // Rejected, so the dialog leaves the campaign unchanged.
        dialog.reject();
    });
    Updated(ID_LANGUAGES)->trigger();
    EXPECT_TRUE(look.Shown);
    EXPECT_EQ(rows, (QStringList{
                        "English (United Kingdom) | ENG | ",
                        "French (France) | FRA | ",
                        "Xhosa (South Africa) | XHO | Default, current",
                        "Zulu (South Africa) | ZUL | ",
                        "Kannada (India) | KAN | ",
                        "x-klingon | XKL | ",
                    }));
    m_program.End();
    EXPECT_EQ(m_app.ExitInstance(), 0);
}

TEST_F(CampaignDialogsProgram, TheToolsMenusDialogCommandsAreEnabledAndOpenTheirDialogs)
{
    const QString file = Path(QStringLiteral("wave1.duv"));
    WriteReconciledCampaign(file, SampleCode());
    ASSERT_TRUE(m_app.InitInstance({file}));
    CShellApp& shell = *m_program.GetShell();
    CMainFrame& frame = *shell.GetMainFrame();
    ASSERT_GE(shell.GetRecentFileList().GetCount(), 1);

    // The four commands stand in the Tools menu, enabled when it opens.
    QMenu* tools = menutest::OpenBarMenu(frame, QStringLiteral("&Tools"));
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->isVisible());
    for (const unsigned id :
         {ID_OPTIONS, ID_LANGUAGES, ID_CAPTION_LIBRARIES, ID_CHECK_DUPLICATES}) {
        QAction* action = shell.GetActions().Action(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(tools->actions().contains(action)) << id;
        EXPECT_TRUE(action->isEnabled()) << id;
    }
    // Hidden so that the open menu does not stay up while the dialogs open.
    tools->hide();

    // Options: the general page's edits and Clear List reach the program.
    bool modal = false;
    CWhenShown<COptionsSheet> options([&](COptionsSheet& sheet) {
        modal = m_app.IsModalState();
        CEnvironmentGenOptionsPage& general = *sheet.GetGeneralPage();
        auto* recent =
            FindControl<QLineEdit>(general, CEnvironmentGenOptionsPage::IDC_RECENT_FILES);
        // Selecting all before typing makes "6" replace the recent-files size rather than add to
        // it.
        recent->selectAll();
        QTest::keyClicks(recent, QStringLiteral("6"));
        QTest::mouseClick(
            FindControl<QPushButton>(general, CEnvironmentGenOptionsPage::IDC_CLEAR_LIST),
            Qt::LeftButton);
        // Both edits reach the program only on OK. The list's size becomes 6 while its count drops
        // to 0 after the clear.
        QTest::mouseClick(sheet.GetButtons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    Updated(ID_OPTIONS)->trigger();
    EXPECT_TRUE(options.Shown);
    EXPECT_TRUE(modal);
    EXPECT_EQ(m_app.GetEnvironmentSettings().GetMRUSize(), 6);
    EXPECT_EQ(shell.GetRecentFileList().GetSize(), 6);
    EXPECT_EQ(shell.GetRecentFileList().GetCount(), 0);

    // Check for Duplicates: Close once the search has ended (the dialog refuses it before).
    modal = false;
    bool closeEnabled = false;
    // The second lambda is the condition for running the first. The handler waits until the search
    // has ended, because the dialog refuses Close while searching.
    CWhenShown<CCheckForDuplicatesDlg> duplicates(
        [&](CCheckForDuplicatesDlg& dialog) {
            modal = m_app.IsModalState();
            closeEnabled = dialog.GetCloseButton()->isEnabled();
            QTest::mouseClick(dialog.GetCloseButton(), Qt::LeftButton);
        },
        [](const CCheckForDuplicatesDlg& dialog) { return !dialog.IsSearching(); });
    Updated(ID_CHECK_DUPLICATES)->trigger();
    EXPECT_TRUE(duplicates.Shown);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(closeEnabled);

    // Languages and Caption Libraries, cancelled.
    CWhenShown<CLanguageDlg> languages([](CLanguageDlg& dialog) { dialog.reject(); });
    Updated(ID_LANGUAGES)->trigger();
    EXPECT_TRUE(languages.Shown);
    CWhenShown<CCaptionLibraryDlg> libraries([](CCaptionLibraryDlg& dialog) { dialog.reject(); });
    Updated(ID_CAPTION_LIBRARIES)->trigger();
    EXPECT_TRUE(libraries.Shown);
    // Cancelled dialogs leave neither a modal state nor a modification behind.
    EXPECT_FALSE(m_app.IsModalState());
    EXPECT_FALSE(m_app.IsModified());
    m_program.End();
    EXPECT_EQ(m_app.ExitInstance(), 0);
}

TEST_F(CampaignDialogsProgram, CaptionLibrariesOpensTheLibrariesToEditAndViewsHaveTheirDialogs)
{
    // Started with no file, so no campaign is open. Caption Libraries is still enabled, since the
    // libraries belong to the application.
    ASSERT_TRUE(m_app.InitInstance({}));
    // The views open the campaign tree's dialogs through the program's own.
    EXPECT_NE(GetViewDialogs(), nullptr);
    QAction* libraries = Updated(ID_CAPTION_LIBRARIES);
    ASSERT_NE(libraries, nullptr);
    EXPECT_TRUE(libraries->isEnabled());

    QString okText;
    bool modal = false;
    CWhenShown<CCaptionLibraryDlg> addLibrary([&](CCaptionLibraryDlg& dialog) {
        modal = m_app.IsModalState();
        // The OK button's text is read before the new library is added.
        okText = FindControl<QPushButton>(dialog, CCaptionLibraryDlg::IDC_OK)->text();
        // Adds a library under a placeholder name. The events are processed so the dialog takes in
        // the addition before OK is clicked.
        dialog.OnNewLibrary();
        QApplication::processEvents();
        QTest::mouseClick(FindControl<QPushButton>(dialog, CCaptionLibraryDlg::IDC_OK),
                          Qt::LeftButton);
    });
    libraries->trigger();
    ASSERT_TRUE(addLibrary.Shown);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(m_app.IsModalState());
    EXPECT_EQ(okText, QStringLiteral("OK"));
    // OK keeps the added library in the application's list, under the placeholder name.
    ASSERT_EQ(m_app.GetCaptionLibraries().size(), 1);
    EXPECT_EQ(m_app.GetCaptionLibraries()[0]->GetName(), QStringLiteral("(library name)"));
    m_program.End();
    EXPECT_EQ(GetViewDialogs(), nullptr);
    EXPECT_EQ(m_app.ExitInstance(), 0);
}

TEST_F(CampaignDialogsProgram, ACampaignWithMatchingProblemsOpensIntoTheValidationDialog)
{
    const QString file = Path(QStringLiteral("wave1.duv"));
    // Question 11 is matched to a source question that volume 1's source does not have.
    WriteReconciledCampaign(file, QStringLiteral("987654"));
    // Starts true, so the EXPECT_FALSE below passes only if the handler actually read a disabled
    // Close button.
    bool closeFirst = true;
    bool closeAfter = false;
    QString report;
    // Set up before InitInstance, because the dialog opens during it, on the way to opening the
    // campaign.
    CWhenShown<CValidateCampaignDlg> validate([&](CValidateCampaignDlg& dialog) {
        // With no final pause, the Validate click returns as soon as validation ends.
        dialog.SetFinalPause(std::chrono::milliseconds(0));
        closeFirst = dialog.GetCloseButton()->isEnabled();
        // Validation runs within this click. Close is disabled before it and enabled once it is
        // done.
        QTest::mouseClick(dialog.GetValidateButton(), Qt::LeftButton);
        closeAfter = dialog.GetCloseButton()->isEnabled();
        report = dialog.GetHtml();
        QTest::mouseClick(dialog.GetCloseButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(m_app.InitInstance({file}));
    ASSERT_TRUE(validate.Shown);
    EXPECT_FALSE(closeFirst);
    EXPECT_TRUE(closeAfter);
    EXPECT_TRUE(report.contains(QStringLiteral("The campaign is now valid"))) << qPrintable(report);
    // The report is read from the dialog itself, and no separate report window is left shown.
    EXPECT_EQ(shell_window_test::ShownReportWindow(), nullptr);

    // The correction is one undoable step, and the campaign shows modified.
    const pelko_wave::CVolume& volume = *m_app.GetCampaign()->FindVolume(1);
    // The bad match on question 11 is gone from volume 1 after validation.
    EXPECT_EQ(volume.FindQuestionMatchingInherited(11, 1), nullptr);
    EXPECT_TRUE(m_app.IsModified());
    CMainFrame& frame = *m_program.GetShell()->GetMainFrame();
    EXPECT_TRUE(frame.isVisible());
    // The " *" after the file name marks the unsaved correction.
    EXPECT_TRUE(frame.windowTitle().startsWith(QStringLiteral("wave1.duv *")))
        << qPrintable(frame.windowTitle());
    QAction* undo = Updated(ID_EDIT_UNDO);
    EXPECT_TRUE(undo->isEnabled());
    // The undo text names the validation, showing the correction went in as a single step.
    EXPECT_TRUE(undo->text().contains(QStringLiteral("validated campaign")))
        << qPrintable(undo->text());
    m_program.End();
    EXPECT_EQ(m_app.ExitInstance(), 0);
}
