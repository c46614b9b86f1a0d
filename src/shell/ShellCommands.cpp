// The application's and the document's commands, each registered in one statement with its
// words, places, handler and update, and the other handlers the window program adds.

#include "shell/ShellApp.h"

#include "app/WaveApp.h"
#include "commands/MetaCmd.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCommands.h"
#include "commands/ReconcileCommands.h"
#include "dialogs/DialogCommands.h"
#include "guide/UserGuide.h"
#include "menus/CommandRegistry.h"
#include "model/Campaign.h"
#include "model/ExternalPrograms.h"
#include "model/Language.h"
#include "platform/FormatString.h"
#include "platform/ViewState.h"
#include "platform/WindowServices.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "shell/AboutDlg.h"
#include "shell/MainFrame.h"
#include "views/IssueCommand.h"
#include "views/ViewCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>

namespace {

const QString kTutorialFolder = QStringLiteral("Pelko/PelkoPlim/Tutorial");

// Every modal dialog of the program runs in the application's modal state.
class CModalState
{
public:
    // The constructor enters the application's modal state and the destructor leaves it, so the
    // state ends on every way out of the enclosing scope, early returns included. Copying is
    // deleted so that one object ends exactly one modal state.
    explicit CModalState(CWaveApp& app) : m_app(app) { m_app.BeginModalState(); }
    ~CModalState() { m_app.EndModalState(); }
    CModalState(const CModalState&) = delete;
    CModalState& operator=(const CModalState&) = delete;

private:
    // Held by reference, so the application must outlive every CModalState made from it.
    CWaveApp& m_app;
};

// Property indexes of the commands that change a language and the campaign.
constexpr int kLanguageIsDefault = 0;
constexpr int kCampaignDefaultLanguage = 0;
constexpr int kCampaignCurrentLanguage = 1;

// The language the status bar names: the campaign's current language, or its default one
// while it has no current language yet, by the name the campaign gives it (which a language the
// system does not know has alone); the system's name of an id the campaign has no language for.
QString LanguagePaneText(const pelko_wave::CCampaign& campaign)
{
    // A current id of zero means the campaign has no current language yet. For example, with
    // current id 0 and default id 7, id 7 is the one named.
    const int id = campaign.GetCurrentLanguageId() != 0 ? campaign.GetCurrentLanguageId()
                                                        : campaign.GetDefaultLanguageId();
    // FindLanguage gives null when the campaign has no language with this id; only then is the
    // system's name of the id used.
    if (const pelko_wave::CLanguage* language = campaign.FindLanguage(id))
        return language->GetLanguageName();
    return pelko_wave::GetLanguageNameOfId(id);
}

} // namespace

// Hands the registry the shell's, the views' and the dialogs' registration functions, the shell's
// own being CShellApp::RegisterCommands below.
void RegisterProgramCommands()
{
    CCommandRegistry& registry = CCommandRegistry::Instance();
    registry.RegisterOnce(&CShellApp::RegisterCommands);
    registry.RegisterOnce(&RegisterViewCommands);
    registry.RegisterOnce(&RegisterDialogCommands);
}

// Each command is built by chained calls on what Add returns. In gives a place and an order within
// it, and the steps of 10 leave room between items. Runs gives the handler, and EnabledIf or
// Updates gives its state. Add without a type registers a command with no handler.
void CShellApp::RegisterCommands(CCommandRegistry& registry)
{
    using enum EPlace;
    // Shared by the commands that need an open campaign.
    const auto hasCampaign = [](const CShellApp& shell) {
        return shell.m_app.GetCampaign() != nullptr;
    };
    // Builds an enable test for one dialog kind, capturing the kind by value so each returned test
    // keeps its own.
    const auto dialogThere = [](IShellDialogs::EDialog dialog) {
        return [dialog](const CShellApp& shell) { return shell.m_dialogs->HasDialog(dialog); };
    };

    // File ----------------------------------------------------------------------------------

    registry.Add<CShellApp>(ID_FILE_NEW)
        .Text(u"&New")
        .Prompt(u"Create a new campaign")
        .Tip(u"New")
        .In(FileCampaignFile, 10)
        .In(MainBarFile, 10)
        .Keys(QKeySequence::New)
        .MenuImage(0)
        .Runs([](CShellApp& shell) { shell.m_app.OnFileNew(); });
    // Open has no enable test, so it runs with or without a campaign.
    registry.Add<CShellApp>(ID_FILE_OPEN)
        .Text(u"&Open...")
        .Prompt(u"Open a campaign file")
        .Tip(u"Open")
        .In(FileCampaignFile, 20)
        .In(MainBarFile, 20)
        .Keys(QKeySequence::Open)
        .MenuImage(1)
        .Runs([](CShellApp& shell) { shell.m_app.OnFileOpen(); });
    // The document's Save saves whether or not the campaign is modified.
    registry.Add<CShellApp>(ID_FILE_SAVE)
        .Text(u"&Save")
        .Prompt(u"Save the campaign")
        .Tip(u"Save")
        .In(FileCampaignFile, 30)
        .In(MainBarFile, 30)
        .Keys(QKeySequence::Save)
        .MenuImage(2)
        .Level(CCommandActions::Document)
        .Runs([](CShellApp& shell) { shell.m_app.SaveCampaign(); })
        .EnabledIf(hasCampaign);
    registry.Add<CShellApp>(ID_FILE_SAVE_AS)
        .Text(u"Save &As...")
        .Prompt(u"Save the campaign under a new name")
        .Tip(u"Save As")
        .In(FileCampaignFile, 40)
        .Level(CCommandActions::Document)
        .Runs([](CShellApp& shell) {
            // Filled by SaveCampaignAs when it fails.
            QString error;
            // A failure that leaves the error text empty shows no message.
            if (!shell.m_app.SaveCampaignAs(error) && !error.isEmpty())
                GetWindowServices().MessageBox(error, MB_OK | MB_ICONWARNING);
        })
        .EnabledIf(hasCampaign);
    // Greyed while no campaign is open, as are Save, Save As and Maximise Response Counts.
    registry.Add<CShellApp>(ID_PACKAGE_CAMPAIGN)
        .Text(u"Package Campaign...")
        .Prompt(u"Copy the campaign and its source files into one folder")
        .Tip(u"Package Campaign")
        .In(FileCampaign, 10)
        .Runs([](CShellApp& shell) { shell.m_app.PackageCampaign(); })
        .EnabledIf(hasCampaign);
    // Runs the member function MaximiseResponseCounts, which asks first how to treat counts that
    // are already higher.
    registry.Add<CShellApp>(ID_MAXIMISE_RESPONSE_COUNTS)
        .Text(u"Maximise Response Counts")
        .Prompt(u"Raise the response count of every campaign question to the largest of its "
                u"sources")
        .Tip(u"Maximise Response Counts")
        .In(FileCampaign, 20)
        .Runs(&CShellApp::MaximiseResponseCounts)
        .EnabledIf(hasCampaign);
    // The recent files: the first command's item stands for the list in the menu until the
    // list shows there.
    for (int i = 0; i < CRecentFileListEx::kMaxSize; ++i) {
        // For i from 0 to kMaxSize - 1 the ids run from ID_FILE_MRU_FILE1 upwards. Each lambda
        // captures i by value, so each handler opens and tests its own slot of the list.
        auto recentFile = registry.Add<CShellApp>(ID_FILE_MRU_FILE1 + unsigned(i))
                              .Runs([i](CShellApp& shell) { shell.OpenRecentFile(i); })
                              .Updates([i](CShellApp& shell, CCmdUI& ui) {
                                  // The first item's update shows the list in the menu, as the menu
                                  // opens.
                                  if (i == 0)
                                      shell.RebuildRecentFileMenu();
                                  // A slot with no file name is disabled.
                                  ui.Enable(!shell.m_recentFiles->GetItem(i).isEmpty());
                              });
        // Only the first command gets text and a place; the others reach the menu only through the
        // rebuilt list.
        if (i == 0)
            recentFile.Text(u"Recent File").In(FileRecent, 10).Greyed();
    }
    // Closing the main frame is the program's way out; Exit itself asks nothing.
    registry.Add<CShellApp>(ID_APP_EXIT)
        .Text(u"E&xit")
        .Prompt(u"Quit the program, asking to save changes")
        .Tip(u"Exit")
        .In(FileExit, 10)
        .Runs([](CShellApp& shell) { shell.m_frame->close(); });

    // Edit ----------------------------------------------------------------------------------

    // Nothing is undone or redone while a modal window is up, whether or not it runs in the
    // application's modal state.
    registry.Add<CShellApp>(ID_EDIT_UNDO)
        .Text(u"&Undo")
        .Prompt(u"Undo the last change")
        .Tip(u"Undo")
        .In(EditHistory, 10)
        .In(MainBarHistory, 10)
        .Keys(QKeySequence(Qt::CTRL | Qt::Key_Z))
        .MenuImage(6)
        .Runs([](CShellApp& shell) {
            // The test is repeated in the handler, so the command does nothing under a modal
            // window even when it is reached while shown as enabled.
            if (!QApplication::activeModalWidget())
                shell.m_app.OnEditUndo();
        })
        .Updates([](CShellApp& shell, CCmdUI& ui) {
            // The menu text comes from the application and may name the change to be undone.
            ui.SetText(shell.m_app.GetUndoMenuText());
            ui.Enable(shell.m_app.IsUndoEnabled() && !QApplication::activeModalWidget());
        });
    registry.Add<CShellApp>(ID_EDIT_REDO)
        .Text(u"&Redo")
        .Prompt(u"Redo the change undone last")
        .Tip(u"Redo")
        .In(EditHistory, 20)
        .In(MainBarHistory, 20)
        .Keys(QKeySequence(Qt::CTRL | Qt::Key_Y))
        .MenuImage(7)
        .Runs([](CShellApp& shell) {
            // Same guard as Undo.
            if (!QApplication::activeModalWidget())
                shell.m_app.OnEditRedo();
        })
        .Updates([](CShellApp& shell, CCmdUI& ui) {
            ui.SetText(shell.m_app.GetRedoMenuText());
            ui.Enable(shell.m_app.IsRedoEnabled() && !QApplication::activeModalWidget());
        });
    // Cut and Paste stand in the menu and the toolbar, greyed: nothing of the program takes
    // them. Copy and Select All are the reconciliation page's.
    registry.Add(ID_EDIT_CUT)
        .Text(u"Cu&t")
        .Prompt(u"Cut the selection to the clipboard")
        .Tip(u"Cut")
        .In(EditClipboard, 10)
        .In(MainBarClipboard, 10)
        .Keys(QKeySequence::Cut)
        .MenuImage(3);
    // Like Cut, Paste has no handler; the registry's plain Add gives it text, places, keys and an
    // image only.
    registry.Add(ID_EDIT_PASTE)
        .Text(u"&Paste")
        .Prompt(u"Paste the clipboard")
        .Tip(u"Paste")
        .In(EditClipboard, 30)
        .In(MainBarClipboard, 30)
        .Keys(QKeySequence::Paste)
        .MenuImage(5);

    // Tools ---------------------------------------------------------------------------------

    registry.Add<CShellApp>(ID_LANGUAGES)
        .Text(u"&Languages...")
        .Prompt(u"Choose the default language and the current language of the campaign")
        .Tip(u"Languages")
        .In(ToolsCampaign, 10)
        .Keys(QKeySequence(Qt::CTRL | Qt::Key_L))
        .MenuImage(9)
        .Runs(&CShellApp::OnLanguages)
        .EnabledIf([](const CShellApp& shell) {
            // Both tests match the early return of OnLanguages, so the item is never enabled when
            // the handler would do nothing.
            return shell.m_app.GetCampaign() &&
                   shell.m_dialogs->HasDialog(IShellDialogs::LanguagesDialog);
        });
    // The global and local items show opposite radio states of the same flag, so exactly one of
    // them is checked.
    registry.Add<CShellApp>(ID_USE_GLOBAL_OPTIONS)
        .Text(u"Use global options")
        .Prompt(u"Compare questions with the global difference options")
        .Tip(u"Use global options")
        .In(ToolsOptionSets, 10)
        .In(OptionsBar, 10)
        .Runs(&CShellApp::UseGlobalOptions)
        .Updates(
            [](CShellApp& shell, CCmdUI& ui) { ui.SetRadio(shell.m_app.AreGlobalOptionsInUse()); });
    registry.Add<CShellApp>(ID_USE_LOCAL_OPTIONS)
        .Text(u"Use local options")
        .Prompt(u"Compare questions with the difference options of this campaign")
        .Tip(u"Use local options")
        .In(ToolsOptionSets, 20)
        .In(OptionsBar, 20)
        .Runs(&CShellApp::UseLocalOptions)
        .Updates([](CShellApp& shell, CCmdUI& ui) {
            // Checked whenever global options are not in use.
            ui.SetRadio(!shell.m_app.AreGlobalOptionsInUse());
            // Enabled only once local options are loaded, while its radio check still follows the
            // global flag.
            ui.Enable(shell.m_app.AreLocalOptionsLoaded());
        });
    // A user-defined application shows its title once it has one, and runs once it has a path
    // as well.
    const auto userApplication = [](int which) {
        // A which of 1 picks the first application; any other value picks the second.
        return [which](CShellApp& shell, CCmdUI& ui) {
            const CUserDefinedApp& apps = shell.m_app.GetUserDefinedApps();
            const QString& title =
                which == 1 ? apps.GetUserDefinedApp1Title() : apps.GetUserDefinedApp2Title();
            const QString& path =
                which == 1 ? apps.GetUserDefinedApp1Path() : apps.GetUserDefinedApp2Path();
            // With an empty title the registered text, such as "Application1", stays.
            if (!title.isEmpty())
                ui.SetText(title);
            // A title alone shows the name but leaves the item greyed until a path is set too.
            ui.Enable(!title.isEmpty() && !path.isEmpty());
        };
    };
    // Runs StartUserApplication with which set to 1, and its update is built by
    // userApplication(1).
    registry.Add<CShellApp>(ID_APPLICATION1)
        .Text(u"Application1")
        .Prompt(u"Start the first user-defined application")
        .Tip(u"Application1")
        .In(ToolsApplications, 10)
        .Runs([](CShellApp& shell) { shell.StartUserApplication(1); })
        .Updates(userApplication(1));
    // Same as the first application, with which set to 2.
    registry.Add<CShellApp>(ID_APPLICATION2)
        .Text(u"Application2")
        .Prompt(u"Start the second user-defined application")
        .Tip(u"Application2")
        .In(ToolsApplications, 20)
        .Runs([](CShellApp& shell) { shell.StartUserApplication(2); })
        .Updates(userApplication(2));
    // Greyed while the dialog factory has no options sheet, matching the early return of
    // OnOptions.
    registry.Add<CShellApp>(ID_OPTIONS)
        .Text(u"Options...")
        .Prompt(u"Change the options of the program")
        .Tip(u"Options")
        .In(ToolsOptions, 10)
        .Runs(&CShellApp::OnOptions)
        .EnabledIf(dialogThere(IShellDialogs::OptionsSheet));

    // Help ----------------------------------------------------------------------------------

    // The program's own guide stands for both the documentation and the wiki.
    registry.Add<CShellApp>(ID_HELP_TOPICS)
        .Text(u"Help Topics")
        .Prompt(u"Open the documentation")
        .Tip(u"Help Topics")
        .In(HelpGuide, 10)
        .Runs(&CShellApp::OpenUserGuide);
    // Has no enable test; a missing folder is reported by OpenTutorialFolder.
    registry.Add<CShellApp>(ID_OPEN_TUTORIAL_FOLDER)
        .Text(u"Open Tutorial Folder")
        .Prompt(u"Open the folder of the tutorial files")
        .Tip(u"Open Tutorial Folder")
        .In(HelpGuide, 20)
        .Runs(&CShellApp::OpenTutorialFolder);
    // Runs the same handler as Help Topics.
    registry.Add<CShellApp>(ID_WIKI)
        .Text(u"Plim Wiki")
        .Prompt(u"Open the Plim wiki")
        .Tip(u"Plim Wiki")
        .In(HelpGuide, 30)
        .Runs(&CShellApp::OpenUserGuide);
    // The box runs in the modal state and may ask for the guide afterwards.
    registry.Add<CShellApp>(ID_APP_ABOUT)
        .Text(u"&About Plim...")
        .Prompt(u"Show the version of the program and its links")
        .Tip(u"About")
        .In(HelpAbout, 10)
        .MenuImage(8)
        .Runs(&CShellApp::ShowAboutBox);

    // The status bar's language pane: the campaign's current language.
    registry.Add<CShellApp>(ID_INDICATOR_LANGUAGE)
        .Tip(u"Lang")
        .Updates([](CShellApp& shell, CCmdUI& ui) {
            // The pane is always enabled. Without a campaign its text is left as it was.
            ui.Enable(true);
            if (const pelko_wave::CCampaign* campaign = shell.m_app.GetCampaign())
                ui.SetText(LanguagePaneText(*campaign));
        });
}

// Attaches the registered handlers at the application level, then adds handlers for dialog
// commands and for three commands of the reconciliation page.
void CShellApp::AttachCommands()
{
    ::AttachCommands(m_actions, *this, CCommandActions::Application);
    // A command that opens a dialog runs it in the application's modal state, through the
    // dialog factory, and is greyed while the factory has none.
    for (const SCommandRegistration& command : CCommandRegistry::Instance().GetRegistrations()) {
        // Only registrations that name a dialog get a handler here.
        if (!command.OpenDialog)
            continue;
        // Copied so the lambdas capture the id by value and not the registration.
        const unsigned id = command.Id;
        m_actions.AddHandler(
            id, CCommandActions::Application, this,
            [this, id] {
                // The modal state lasts exactly as long as the dialog runs.
                const CModalState modal(m_app);
                m_dialogs->RunCommandDialog(id, m_frame.get());
            },
            [this, id](CCmdUI& ui) { ui.Enable(m_dialogs->HasCommandDialog(id)); });
    }
    // Three commands of the reconciliation page are enabled while its window exists, when no
    // handler of the page answers them; the page's own handlers, at the view level, come first
    // once they are there.
    for (unsigned id : {ID_FIND_QUESTION, ID_APPLY_CAPTION_LIBRARIES, ID_FIND_OPEN_NUMERIC}) {
        // The empty handler adds only an update, so these ids are enabled here but run nothing at
        // this level.
        m_actions.AddHandler(id, CCommandActions::Application, this, {}, [this](CCmdUI& ui) {
            const IShellPanes* panes = GetPanes();
            // Greyed when there are no panes, and also when the panes exist but the reconciliation
            // page window does not.
            ui.Enable(panes && panes->IsReconciliationPageWindow());
        });
    }
}

// Asks whether to keep counts that are already higher, runs the change as one undoable command,
// and reports how many questions changed or why it failed.
void CShellApp::MaximiseResponseCounts()
{
    pelko_wave::CCampaign* campaign = m_app.GetCampaign();
    if (!campaign)
        return;
    IWindowServices& windows = GetWindowServices();
    // Yes passes true to the command and No passes false; Cancel leaves before anything is done.
    const int answer =
        windows.MessageBoxId(IDS_KEEP_HIGHER_COUNTS, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return;

    // Held until the function returns, over the command and the message boxes alike.
    const CWaitCursor wait;
    auto maximise = std::make_unique<CCmdMaximiseResponseCnt>(campaign, answer == IDYES);
    // The history owns the command once it is done; its Do says how many questions changed.
    const CCmdMaximiseResponseCnt* done = maximise.get();
    // ExecuteCommand takes the base command type.
    std::unique_ptr<CCmdVirtual> command = std::move(maximise);
    if (!m_app.ExecuteCommand(command, this, m_app.CaptureViewState(), true)) {
        // The error text is read from command, which the failure path expects to still hold the
        // command.
        windows.MessageBox(command->GetErrorText(), MB_OK | MB_ICONWARNING);
        return;
    }
    // CountTextId chooses between the one-question and many-question texts by count; for example,
    // a count of 3 fills the "questions updated" text with 3.
    const int count = done->GetCount();
    windows.MessageBox(
        FormatString(LoadString(CountTextId(count, IDS_QUESTION_UPDATED, IDS_QUESTIONS_UPDATED)),
                     {count}),
        MB_OK | MB_ICONINFORMATION);
}

// Copies every current setting into records, lets the sheet edit them, and applies them only when
// the sheet is accepted.
void CShellApp::OnOptions()
{
    if (!m_dialogs->HasDialog(IShellDialogs::OptionsSheet))
        return;
    SOptionsSheetRecords records;
    records.Language = m_app.GetLanguageSettings();
    records.Environment = m_app.GetEnvironmentSettings();
    // The sheet can clear the recent-file list at once through this callback, whether or not it is
    // later accepted.
    records.ClearRecentFiles = [this] { ClearRecentFileList(); };
    records.UserApps = m_app.GetUserDefinedApps();
    records.View = m_app.GetViewSettings();
    records.NGram = m_app.GetNGramSettings();
    records.Reconciliation = m_app.GetReconciliationSettings();
    records.QuestionDiffs = m_app.GetQuestionDiffsOptions();
    records.ModalityDiffs = m_app.GetModalityDiffsOptions();
    // Set inside the block so the modal state has ended before the options are applied.
    bool accepted = false;
    {
        const CModalState modal(m_app);
        accepted = m_dialogs->RunOptionsSheet(m_frame.get(), records);
    }
    if (accepted)
        ApplyOptionsSheet(records);
}

// Only pages the sheet showed are read, so the records of a page never opened cannot overwrite
// settings.
void CShellApp::ApplyOptionsSheet(const SOptionsSheetRecords& edited)
{
    // What the new options change in what is shown, announced once they are all in force.
    COptionsChange change;

    if (edited.GeneralPageShown) {
        // The old settings are copied before they are replaced so the two can be compared.
        const CLanguageSettings language = m_app.GetLanguageSettings();
        m_app.SetLanguageSettings(edited.Language);
        // Any language change reloads the wave. Only a change of the
        // compare-captions-in-default-language flag also redoes the differences.
        if (language != edited.Language) {
            if (language.GetCompareCaptionsInDefaultLangOnly() !=
                edited.Language.GetCompareCaptionsInDefaultLangOnly())
                change.Differences = true;
            change.Wave = true;
        }

        const CEnvironmentSettings environment = m_app.GetEnvironmentSettings();
        // A copy, so the library path can be put back without touching the edited records.
        CEnvironmentSettings taken = edited.Environment;
        // A caption-library file that exists gives the libraries from now on; one that cannot
        // be read is not taken (and so never overwritten at exit).
        const QString& oldLibrary = environment.GetCaptionsLibraryPath();
        const QString& newLibrary = taken.GetCaptionsLibraryPath();
        // An empty new path, or one equal to the old, is taken as it stands without loading
        // anything.
        if (!newLibrary.isEmpty() && newLibrary != oldLibrary &&
            !m_app.ChangeCaptionLibraryFile(newLibrary)) {
            GetWindowServices().MessageBox(
                FormatString(LoadString(IDS_CAPTION_LIBRARY_UNREADABLE), {newLibrary, oldLibrary}),
                MB_OK | MB_ICONWARNING);
            // The old path is kept, so the message and the settings both name the library still in
            // use.
            taken.SetCaptionsLibraryPath(oldLibrary);
        }
        m_app.SetEnvironmentSettings(taken);
        // Compared with what is actually taken, so a library path put back counts as no change.
        if (environment != taken)
            ResetRecentFileList();
    }
    if (edited.UserAppsPageShown)
        m_app.SetUserDefinedApps(edited.UserApps);

    if (edited.ViewPageShown) {
        const CViewSettings view = m_app.GetViewSettings();
        m_app.SetViewSettings(edited.View);
        // If the question group changes, the columns and the wave are redone. If only the response
        // group changes, the columns and the responses are redone. If neither changes, nothing is
        // flagged.
        const bool questionGroupChanged = !view.EqualsFirstGroup(edited.View);
        const bool responseGroupChanged = !view.EqualsSecondGroup(edited.View);
        if (questionGroupChanged || responseGroupChanged)
            change.Columns = true;
        if (questionGroupChanged)
            change.Wave = true;
        else if (responseGroupChanged)
            change.Responses = true;
    }
    // These settings are stored without flagging any change.
    if (edited.ReconciliationPageShown) {
        m_app.SetNGramSettings(edited.NGram);
        m_app.SetReconciliationSettings(edited.Reconciliation);
    }
    // Compared before they are set, so sheet options equal to the current ones flag nothing.
    if (edited.QuestionDiffsPageShown && edited.QuestionDiffs != m_app.GetQuestionDiffsOptions()) {
        m_app.SetQuestionDiffsOptions(edited.QuestionDiffs);
        change.Differences = true;
    }
    if (edited.ModalityDiffsPageShown && edited.ModalityDiffs != m_app.GetModalityDiffsOptions()) {
        m_app.SetModalityDiffsOptions(edited.ModalityDiffs);
        change.Differences = true;
    }
    // Announced even when no flag is set.
    m_app.AnnounceOptionsChanged(change);
}

// Turns the indexes chosen in the dialog into one undoable command: a change of default language,
// with the current language if it changes too, or a change of the current language alone.
void CShellApp::OnLanguages()
{
    pelko_wave::CCampaign* campaign = m_app.GetCampaign();
    if (!campaign || !m_dialogs->HasDialog(IShellDialogs::LanguagesDialog))
        return;
    // -1 stands for no choice; languageAt turns it, and any index out of range, into null.
    int defaultIndex = -1;
    int currentIndex = -1;
    {
        const CModalState modal(m_app);
        // Returning from inside the block still ends the modal state through the destructor.
        if (m_dialogs->RunLanguagesDialog(m_frame.get(), defaultIndex, currentIndex) != IDOK)
            return;
    }
    const auto languageAt = [campaign](int index) {
        return index >= 0 && index < campaign->GetLanguageCount() ? campaign->GetLanguage(index)
                                                                  : nullptr;
    };
    pelko_wave::CLanguage* chosenDefault = languageAt(defaultIndex);
    const pelko_wave::CLanguage* chosenCurrent = languageAt(currentIndex);
    // True only for a chosen language other than the campaign's current one.
    const bool currentChanges =
        chosenCurrent && chosenCurrent->GetLanguageId() != campaign->GetCurrentLanguageId();

    std::unique_ptr<CCmdVirtual> command;
    // The steps run in this order: clear the flag of the old default, flag the new one, set the
    // campaign's default id, run CCmdPrepDefLang, and then set the current language if it changes.
    if (chosenDefault && !chosenDefault->IsDefault()) {
        auto change = std::make_unique<CMetaCmd>(IDS_CHANGE_LANGUAGE);
        for (int i = 0; i < campaign->GetLanguageCount(); ++i) {
            if (campaign->GetLanguage(i)->IsDefault()) {
                change->AddCmd(std::make_unique<CCmdChangeLanguage>(
                    campaign, campaign->GetLanguage(i), kLanguageIsDefault, CValue(false)));
                // Only the first language flagged as default is cleared.
                break;
            }
        }
        change->AddCmd(std::make_unique<CCmdChangeLanguage>(campaign, chosenDefault,
                                                            kLanguageIsDefault, CValue(true)));
        change->AddCmd(std::make_unique<CCmdChangeCampaign>(
            campaign, kCampaignDefaultLanguage, CValue(chosenDefault->GetLanguageId())));
        change->AddCmd(std::make_unique<CCmdPrepDefLang>(campaign));
        if (currentChanges)
            change->AddCmd(std::make_unique<CCmdChangeCampaign>(
                campaign, kCampaignCurrentLanguage, CValue(chosenCurrent->GetLanguageId())));
        command = std::move(change);
    } else if (chosenDefault && currentChanges) {
        command = std::make_unique<CCmdChangeCampaign>(campaign, kCampaignCurrentLanguage,
                                                       CValue(chosenCurrent->GetLanguageId()));
    }
    // When nothing changes, no command is run and nothing enters the history.
    if (!command)
        return;

    // Unlike MaximiseResponseCounts, this passes no sender.
    if (!m_app.ExecuteCommand(command, nullptr, m_app.CaptureViewState(), true))
        GetWindowServices().MessageBox(command->GetErrorText(), MB_OK | MB_ICONWARNING);
}

void CShellApp::UseGlobalOptions()
{
    // When the application does not switch to global options, nothing is announced.
    if (!m_app.UseGlobalOptions())
        return;
    // The differences shown were made under the local options.
    COptionsChange change;
    change.Differences = true;
    change.Wave = true;
    m_app.AnnounceOptionsChanged(change);
}

void CShellApp::UseLocalOptions()
{
    // Mirrors UseGlobalOptions.
    if (!m_app.UseLocalOptions())
        return;
    COptionsChange change;
    change.Differences = true;
    change.Wave = true;
    m_app.AnnounceOptionsChanged(change);
}

// Starts the chosen application with the campaign file's path, and reports a system error number
// when it cannot.
void CShellApp::StartUserApplication(int which)
{
    const CUserDefinedApp& apps = m_app.GetUserDefinedApps();
    const QString title =
        which == 1 ? apps.GetUserDefinedApp1Title() : apps.GetUserDefinedApp2Title();
    const QString path = which == 1 ? apps.GetUserDefinedApp1Path() : apps.GetUserDefinedApp2Path();
    if (title.isEmpty() || path.isEmpty())
        return;
    // A bare name is looked for on the search path, as the system starts it.
    const QString program =
        path.contains(QLatin1Char('/')) ? path : QStandardPaths::findExecutable(path);
    // ENOENT means nothing was found at the path. EACCES means the path is not executable or is a
    // folder. Otherwise errno from the launch is used, or -1 when the launch set none; errno is
    // cleared just before the launch so a stale value is not reported.
    int error = 0;
    if (program.isEmpty() || !QFileInfo::exists(program))
        error = ENOENT;
    else if (!QFileInfo(program).isExecutable() || QFileInfo(program).isDir())
        error = EACCES;
    else if (errno = 0; !pelko_wave::LaunchExternalProgram(program, m_app.GetCampaignFilePath()))
        error = errno != 0 ? errno : -1;
    // The title is passed twice, filling two places of the message.
    if (error != 0)
        GetWindowServices().MessageBox(
            FormatString(LoadString(IDS_USER_APP_FAILED), {title, title, error}),
            MB_OK | MB_ICONWARNING);
}

// The first data folder that holds the tutorial wins. The first candidate is kept as a fallback,
// so the message can still name a path. For example, with folders A and B where only B has it, B
// opens; with neither, A's path is shown.
void CShellApp::OpenTutorialFolder()
{
    QString folder;
    for (const QString& data : m_systemDataFolders) {
        const QString candidate = QDir(data).filePath(kTutorialFolder);
        if (folder.isEmpty() || QFileInfo(candidate).isDir())
            folder = candidate;
        if (QFileInfo(candidate).isDir())
            break;
    }
    // No fallback is given to m_openUrl here, so a folder that does not open ends in the message.
    if (!folder.isEmpty() && QFileInfo(folder).isDir() &&
        m_openUrl(QUrl::fromLocalFile(folder), {}))
        return;
    GetWindowServices().MessageBox(LoadString(IDS_TUTORIAL_FAILED) + QStringLiteral("\n\n\"") +
                                       folder + QStringLiteral("\""),
                                   MB_OK | MB_ICONWARNING);
}

QString CShellApp::FindUserGuide() const
{
    // Looks in the program folder and in the install folder built into the program.
    return user_guide::FindUserGuide(m_programFolder, QStringLiteral(PLIM_GUIDE_INSTALL_DIR));
}

QUrl CShellApp::UserGuideUrl() const
{
    const QString guide = FindUserGuide();
    // When no guide is found, the URL names the first of the places that are searched.
    return QUrl::fromLocalFile(
        !guide.isEmpty()
            ? guide
            : user_guide::UserGuidePlaces(m_programFolder, QStringLiteral(PLIM_GUIDE_INSTALL_DIR))
                  .first());
}

void CShellApp::OpenUserGuide()
{
    const QString guide = FindUserGuide();
    QFile file(guide);
    // A guide that is found but cannot be read is treated like a missing one: the message lists
    // every place that is searched, one per line.
    if (guide.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        const QStringList places =
            user_guide::UserGuidePlaces(m_programFolder, QStringLiteral(PLIM_GUIDE_INSTALL_DIR));
        GetWindowServices().MessageBox(
            FormatString(LoadString(IDS_GUIDE_MISSING), {places.join(QLatin1Char('\n'))}),
            MB_OK | MB_ICONWARNING);
        return;
    }
    // The desktop did not take the guide (no browser, or one that failed, even once the program
    // stopped waiting for it): it shows in the program's own report window.
    const QString html = QString::fromUtf8(file.readAll());
    // Captures the html by value, so the fallback can run after this function returns.
    const auto showHere = [this, html] {
        GetWindowServices().ShowReport(LoadString(IDS_GUIDE_TITLE), REPORT_OTHER, html);
    };
    // The fallback is both handed to m_openUrl and called directly when m_openUrl reports failure
    // at once.
    if (!m_openUrl(QUrl::fromLocalFile(guide), showHere))
        showHere();
}

void CShellApp::ShowAboutBox()
{
    bool guideAsked = false;
    {
        const CModalState modal(m_app);
        // The URL is worked out before the box opens, whether or not a guide exists.
        CAboutDlg about(m_app.GetVersionInfo(), UserGuideUrl().toString(), m_frame.get());
        about.exec();
        // Read before the box is destroyed at the end of the block.
        guideAsked = about.IsGuideAsked();
    }
    // A link of the box closed it: the guide opens once the box is gone, so that a report
    // window showing it is not held behind the box.
    if (guideAsked)
        OpenUserGuide();
}
