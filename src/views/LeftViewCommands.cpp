// The commands of the campaign tree's context menu, each registered in one statement: each acts
// on the selected item, runs its changes as undoable commands and moves the selection to what
// changed after each step.

#include "views/LeftView.h"

#include "app/EngineSettings.h"
#include "app/WaveApp.h"
#include "commands/MetaCommands.h"
#include "commands/OrderCommands.h"
#include "commands/PlaceHolderCommands.h"
#include "commands/ReconcileCommands.h"
#include "commands/UnreconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "model/Campaign.h"
#include "model/ExternalPrograms.h"
#include "model/Guid.h"
#include "model/SourcePaths.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "reconcile/ReconciliationReport.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/CampaignTreeModel.h"
#include "views/IssueCommand.h"
#include "views/ShownItems.h"
#include "views/SummaryReport.h"
#include "views/ViewDialogs.h"

#include <QFileInfo>
#include <QTreeView>

#include <cerrno>

using namespace pelko_wave;

namespace {

// Null when there is no application object, so every caller tests the result before using the
// campaign.
CCampaign* AppCampaign()
{
    const IWaveApp* app = GetWaveApp();
    return app ? app->GetCampaign() : nullptr;
}

// Any answer other than Yes counts as a refusal.
bool Confirmed(unsigned questionId)
{
    return GetWindowServices().MessageBoxId(questionId, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The volume whose matching settings the new-volume wizard proposes: the wave's last volume,
// else the last volume of the nearest wave before it that has one.
const CVolume* TemplateVolume(const CCampaign& campaign, const CWave& wave)
{
    // Walks back from the last wave to find the wave's own index; if the wave is not in the
    // campaign the index ends at -1, the next loop never runs and the result is null.
    int index = campaign.GetWaveCount() - 1;
    while (index >= 0 && campaign.GetWave(index) != &wave)
        --index;
    // The search starts at the wave itself and goes towards the first wave. For example, with
    // waves 0 to 3, the selected wave at index 2 holding no volumes and wave 1 holding three, the
    // result is wave 1's volume at index 2.
    for (; index >= 0; --index) {
        const CWave* candidate = campaign.GetWave(index);
        if (candidate->GetVolumeCount() > 0)
            return candidate->GetVolume(candidate->GetVolumeCount() - 1);
    }
    return nullptr;
}

// How the window reconciles: interactively, new responses numbered by the campaign, the report
// written as the view setting says.
SReconcileWaveOptions WindowOptions(bool useCaptionLibraries, bool unmatchedOnly)
{
    SReconcileWaveOptions options;
    const IWaveApp* app = GetWaveApp();
    if (app)
        options.CreateReport = app->GetViewSettings().GetCreateReconciliationReport() != 0;
    options.Matching = GetMatchingSettings(app);
    options.UseCaptionLibraries = useCaptionLibraries;
    options.Interactive = true;
    options.KeepSourceCodes = false;
    options.ReconcileUnmatchedOnly = unmatchedOnly;
    return options;
}

} // namespace

// Both callers' cases are handled here: above=true places the new wave just before the reference,
// above=false just after it. In both cases the new wave is as long as the reference and a one-day
// gap separates them.
SNewWaveDlgValues ProposeNewWaveDates(const CWave* reference, bool above)
{
    SNewWaveDlgValues values;
    // With no reference, as when a campaign has no waves yet, the dialog opens with the default
    // values of SNewWaveDlgValues.
    if (!reference)
        return values;
    const QDateTime& start = reference->GetWaveStart();
    const QDateTime& end = reference->GetWaveEnd();
    const QDateTime& midPoint = reference->GetWaveMidpoint();
    // An invalid start or end leaves all three proposed dates at their defaults; an invalid
    // midpoint only leaves MidPoint unset.
    if (!start.isValid() || !end.isValid())
        return values;
    // The length is taken in seconds, so the proposed wave keeps the reference's exact span, times
    // of day included.
    const qint64 length = start.secsTo(end);
    // For a reference running 10 June to 20 June with midpoint 15 June, above gives End 9 June,
    // Start 30 May and MidPoint 4 June.
    if (above) {
        values.End = start.addDays(-1);
        values.Start = values.End.addSecs(-length);
        if (midPoint.isValid())
            values.MidPoint = midPoint.addSecs(-length).addDays(-1);
    } else {
        // For the same reference, below gives Start 21 June, End 1 July and MidPoint 26 June.
        values.Start = end.addDays(1);
        values.End = end.addSecs(length).addDays(1);
        if (midPoint.isValid())
            values.MidPoint = midPoint.addSecs(length).addDays(1);
    }
    return values;
}

SNewVolumeProperties MakeNewVolumeProperties(const SNewVolumeWizardResult& wizard)
{
    // Source files are kept by their absolute paths; the path format says how they are stored.
    const auto filePath = [](const QString& path) {
        // An empty path stays empty rather than being resolved against the working folder.
        return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    };
    SNewVolumeProperties properties;
    properties.ParentVolumeId = wizard.AncestorVolumeId;
    properties.SourceType = wizard.SourceType;
    properties.IsMatchingStrict = wizard.Strict;
    properties.QuestionMatchingMethods = wizard.QuestionMethods;
    properties.ResponseMatchingMethods = wizard.ResponseMethods;
    // The question source always gets storage type 0 and an absolute path, whatever the wizard
    // chose for the interviews.
    properties.MetaData.SourceStorageType = 0;
    properties.MetaData.SourceFilePathFormat = wizard.PathFormat;
    properties.MetaData.SourceString = filePath(wizard.QuestionSource);
    properties.CaseData.SourceFilePathFormat = wizard.PathFormat;
    // Interviews stored with the questions reuse the question source string. Interviews from a
    // database get storage type 1, the survey id, and their source string unchanged rather than
    // made absolute. Any other interviews come from their own file, made absolute.
    if (wizard.InterviewsWithQuestions) {
        properties.CaseData.SourceString = properties.MetaData.SourceString;
    } else if (wizard.InterviewsFromDatabase) {
        properties.CaseData.SourceStorageType = 1;
        properties.CaseData.SourceString = wizard.InterviewSource;
        properties.CaseData.SurveyID = wizard.SurveyId;
    } else {
        properties.CaseData.SourceString = filePath(wizard.InterviewSource);
    }
    // Interviews line up with the main volume's by a question both hold, or by their order.
    properties.InterviewMergeMethod = wizard.AlignmentKind == 1 ? 2 : 0;
    // Both link question ids are copied whatever the alignment kind, even when interviews are
    // aligned by order.
    properties.MainVolumeLinkQuestionId = wizard.MainVolumeQuestion;
    properties.ThisVolumeLinkQuestionId = wizard.CommonQuestionCode;
    properties.CaseSensitiveMatching = wizard.CaseSensitive;
    properties.MatchUsingAncestorValues = wizard.MatchUsingParentValues;
    return properties;
}

void CLeftView::RegisterCommands(CCommandRegistry& registry)
{
    using enum EPlace;
    // Each command is enabled for the selected item when the item's pop-up holds it and the
    // menu leaves it enabled for the item.
    const auto treeCommand = [&registry](unsigned id) {
        // The id is captured by value, so each command's check asks about that command alone; the
        // registry is captured by reference and used only during this call.
        return registry.Add<CLeftView>(id).EnabledIf(
            [id](const CLeftView& view) { return view.IsCommandEnabled(id); });
    };
    // One handler serves both places: OnAddWave reads the selected item's kind to choose between
    // appending after the last wave and inserting above the selected one.
    treeCommand(ID_WAVE_ADD)
        .Text(u"Add New Wave...")
        .Prompt(u"Add a new wave to the campaign")
        .Tip(u"Add New Wave")
        .In(TreeCampaign, 10)
        .In(TreeWaveAdd, 20, u"Add New Wave Above This...")
        .Runs(&CLeftView::OnAddWave);
    treeCommand(ID_CAMPAIGN_OPEN_FOLDER)
        .Text(u"Open Containing Folder")
        .Prompt(u"Open the folder that holds the campaign file")
        .Tip(u"Open Containing Folder")
        .In(TreeCampaign, 20)
        .Runs(&CLeftView::OnOpenFolder);
    // The application's Maximise Response Counts, offered on the campaign.
    treeCommand(ID_CAMPAIGN_MAXIMISE_RESPONSE_COUNT)
        .Text(u"Maximise Response Counts")
        .Prompt(u"Raise the response count of each campaign question to the largest of its "
                u"sources")
        .Tip(u"Maximise Response Counts")
        .In(TreeCampaign, 30)
        .Runs([](CLeftView& view) {
            // With no command actions attached to the view, the entry does nothing.
            if (view.m_actions)
                view.m_actions->Execute(ID_MAXIMISE_RESPONSE_COUNTS);
        });
    treeCommand(ID_VOLUME_ADD)
        .Text(u"Add New Volume...")
        .Prompt(u"Add a new volume to this wave")
        .Tip(u"Add New Volume")
        .In(TreeWaveAdd, 10)
        .Runs(&CLeftView::OnAddVolume);
    treeCommand(ID_WAVE_APPLY_QUESTION_ORDER)
        .Text(u"Apply Wave Question Order")
        .Prompt(u"Put the campaign questions in the order of this wave")
        .Tip(u"Apply Wave Question Order")
        .In(TreeWaveAdd, 30)
        .Runs(&CLeftView::OnOrderCampaign);
    // The wave's entries are spread over three places, TreeWaveAdd, TreeWaveReconcile and
    // TreeWaveRedo, each with its own 10, 20 and 30 entries.
    treeCommand(ID_WAVE_RECONCILE)
        .Text(u"Reconcile Questions")
        .Prompt(u"Reconcile the questions of this wave's volumes with the campaign questionnaire")
        .Tip(u"Reconcile Questions")
        .In(TreeWaveReconcile, 10)
        .Runs(&CLeftView::OnReconcileQuestions);
    treeCommand(ID_WAVE_SHOW_RECONCILIATION)
        .Text(u"Show Reconciliation")
        .Prompt(u"Show the reconciliation of this wave")
        .Tip(u"Show Reconciliation")
        .In(TreeWaveReconcile, 20)
        .Runs(&CLeftView::OnShowReconciliation);
    treeCommand(ID_WAVE_SHOW_SUMMARY)
        .Text(u"Show Reconciliation Summary")
        .Prompt(u"Show the summary of this wave's reconciliation")
        .Tip(u"Show Reconciliation Summary")
        .In(TreeWaveReconcile, 30)
        .Runs(&CLeftView::OnShowSummary);
    treeCommand(ID_WAVE_REDO_RECONCILIATION)
        .Text(u"Redo Reconciliation")
        .Prompt(u"Reconcile this wave again")
        .Tip(u"Redo Reconciliation")
        .In(TreeWaveRedo, 10)
        .Runs(&CLeftView::OnReReconcile);
    treeCommand(ID_WAVE_RECONCILE_UNMATCHED)
        .Text(u"Reconcile Unmatched Questions Only")
        .Prompt(u"Reconcile only the questions that are not matched yet")
        .Tip(u"Reconcile Unmatched Questions Only")
        .In(TreeWaveRedo, 20)
        .Runs(&CLeftView::OnReconcileUnmatched);
    treeCommand(ID_WAVE_REMOVE)
        .Text(u"Remove Wave")
        .Prompt(u"Remove this wave from the campaign")
        .Tip(u"Remove Wave")
        .In(TreeWaveRedo, 30)
        .Runs(&CLeftView::OnRemoveWave);
    treeCommand(ID_VOLUME_OPEN_IN_QUILL)
        .Text(u"Open Volume in Pelko Quill")
        .Prompt(u"Open the volume's questionnaire in PelkoQuill")
        .Tip(u"Open Volume in Pelko Quill")
        .In(TreeVolume, 10)
        .Runs(&CLeftView::OnOpenVolume);
    treeCommand(ID_VOLUME_REMOVE)
        .Text(u"Remove Volume")
        .Prompt(u"Remove this volume from its wave")
        .Tip(u"Remove Volume")
        .In(TreeVolume, 20)
        .Runs(&CLeftView::OnRemoveVolume);
    treeCommand(ID_VOLUME_UNRECONCILE)
        .Text(u"Unreconcile Volume")
        .Prompt(u"Take back the reconciliation of this volume")
        .Tip(u"Unreconcile Volume")
        .In(TreeVolume, 30)
        .Runs(&CLeftView::OnUnreconcileVolume);
}

// A command is enabled only when all of these hold: an item is selected, a campaign exists, the
// tree menu resource exists, the item's kind is a valid pop-up index, that pop-up lists the
// command, and the campaign does not grey the command out.
bool CLeftView::IsCommandEnabled(unsigned command) const
{
    const CTreeItemRecord* record = m_pItems->GetRecord(m_tree->currentIndex());
    const CCampaign* campaign = AppCampaign();
    if (!record || !campaign)
        return false;
    // The menu's pop-ups stand at the indexes of the item kinds.
    const SMenuResource* menu = FindMenuResource(IDR_CAMPAIGN_TREE_MENU);
    // For example, a selected item of kind 1 in a menu with three pop-ups looks the command up in
    // the pop-up at index 1; a negative kind, or kind 3 or above, disables every command.
    if (!menu || record->kind < 0 || record->kind >= int(menu->Items.size()) ||
        !FindMenuCommand(menu->Items[std::size_t(record->kind)].Items, command))
        return false;
    const IWaveApp* app = GetWaveApp();
    // With no application the greying check receives an empty campaign file path.
    const QString path = app ? app->GetCampaignFilePath() : QString();
    return !IsCampaignTreeCommandGreyed(*campaign, path, record->kind, record->id, command);
}

// Null when nothing is selected or the selection is of another kind, so a wave command never acts
// on a volume or on the campaign.
const CTreeItemRecord* CLeftView::SelectedRecord(int kind) const
{
    const CTreeItemRecord* record = m_pItems->GetRecord(m_tree->currentIndex());
    return record && record->kind == kind ? record : nullptr;
}

// Also null when the record's id no longer names a wave of the campaign.
CWave* CLeftView::SelectedWave() const
{
    const CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = SelectedRecord(TREE_KIND_WAVE);
    return campaign && record ? campaign->FindWave(record->id) : nullptr;
}

bool CLeftView::IssueWithRightViewFrozen(std::unique_ptr<CCmdVirtual> command, bool withSnapshot)
{
    // The window shows the panes once the step has brought them all up to date.
    QWidget* frame = window();
    frame->setUpdatesEnabled(false);
    // Updates are switched back on whatever the command's outcome, and the caller gets
    // IssueCommand's result unchanged.
    const bool done = IssueCommand(std::move(command), this, withSnapshot);
    frame->setUpdatesEnabled(true);
    frame->update();
    return done;
}

// Adding waves and volumes ----------------------------------------------------------------------

void CLeftView::OnAddWave()
{
    CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = m_pItems->GetRecord(m_tree->currentIndex());
    IViewDialogs* dialogs = GetViewDialogs();
    if (!campaign || !record || !dialogs)
        return;
    // From the campaign the wave goes after the last one; from a wave, above it.
    const CWave* reference = nullptr;
    // A position of -1 tells CCmdNewWave to append, and it also makes ProposeNewWaveDates place
    // the dates after the reference.
    int position = -1;
    if (record->kind == TREE_KIND_CAMPAIGN) {
        if (campaign->GetWaveCount() > 0)
            reference = campaign->GetWave(campaign->GetWaveCount() - 1);
    } else if (record->kind == TREE_KIND_WAVE) {
        reference = campaign->FindWave(record->id);
        if (!reference)
            return;
        position = reference->GetWaveOrder();
    } else {
        return;
    }
    // From the campaign the reference is the last wave, so the dates follow it; from a wave, they
    // precede it.
    SNewWaveDlgValues values = ProposeNewWaveDates(reference, position >= 0);
    {
        // The modal scope closes with the block, before the wait cursor appears and the command
        // runs.
        CModalDialogScope modal;
        if (dialogs->RunNewWaveDlg(this, values) != IDOK)
            return;
    }
    CWaitCursor wait;
    // The new wave is issued without a view snapshot.
    IssueCommand(std::make_unique<CCmdNewWave>(campaign, position, values.Name, values.Description,
                                               values.Start, values.MidPoint, values.End),
                 this, false);
}

void CLeftView::OnAddVolume()
{
    CCampaign* campaign = AppCampaign();
    CWave* wave = SelectedWave();
    IViewDialogs* dialogs = GetViewDialogs();
    IWaveApp* app = GetWaveApp();
    if (!campaign || !wave || !dialogs || !app)
        return;
    SNewVolumeWizardInput input;
    input.Campaign = campaign;
    input.Wave = wave;
    // The template volume's matching methods and case sensitivity preset the wizard; with no
    // template volume, the input keeps its defaults.
    if (const CVolume* model = TemplateVolume(*campaign, *wave)) {
        input.QuestionMethods = model->GetQuestionMatchingMethods();
        input.ResponseMethods = model->GetResponseMatchingMethods();
        input.CaseSensitive = model->GetCaseSensitiveMatching() != 0;
    }
    SNewVolumeWizardResult wizard;
    {
        CModalDialogScope modal;
        // Only Finish goes on; any other result of the wizard ends the command without a change.
        if (dialogs->RunNewVolumeWizard(this, input, wizard) != ID_WIZFINISH)
            return;
    }

    CWaitCursor wait;
    // Every command of the step carries the group id, so that Undo and Redo take it as one.
    GUID groupId;
    CreateGuid(groupId);
    // Runs one command of the step. A failure takes back what the step recorded so far, and
    // only that, then says why.
    const auto run = [&](std::unique_ptr<CCmdVirtual> command) {
        // The group id has to be set before execution, because TakeBackGroup finds the step's
        // recorded commands by it.
        command->SetGroupId(groupId);
        if (app->ExecuteCommand(command, this, nullptr, true))
            return true;
        TakeBackGroup(groupId);
        GetWindowServices().MessageBox(command->GetErrorText(), MB_OK | MB_ICONWARNING);
        return false;
    };
    // The step starts with a placeholder carrying volume id -1 and ends with one carrying the new
    // volume's id. Between them come the new volume and the analysis of its matching, all in one
    // group.
    if (!run(std::make_unique<CCmdNewVolumePlaceHolder>(IDS_NEW_VOLUME, groupId, -1)))
        return;
    auto command = std::make_unique<CCmdNewVolume>(campaign, wave, wizard.Name,
                                                   MakeNewVolumeProperties(wizard));
    // The raw pointer is kept before the command is moved into run, so the created volume can
    // still be read from the command afterwards.
    const CCmdNewVolume* newVolume = command.get();
    if (!run(std::move(command)))
        return;
    CVolume* volume =
        wave->GetVolumeCount() > 0 ? wave->GetVolume(wave->GetVolumeCount() - 1) : nullptr;
    // The new volume must be the wave's last one. If it is not, the whole group is taken back
    // without a message.
    if (!volume || volume != newVolume->GetNewVolume()) {
        TakeBackGroup(groupId);
        return;
    }
    if (!run(MakeAnalyseMatchingCmd(campaign, volume)))
        return;
    // The id is read only after the analysis has succeeded, since any earlier failure has already
    // returned.
    const int volumeId = volume->GetVolumeId();
    if (!run(std::make_unique<CCmdNewVolumePlaceHolder>(IDS_NEW_VOLUME, groupId, volumeId)))
        return;

    // The copies into the campaign's data folder are made at the next save.
    if (wizard.CopyQuestionSource)
        app->AddPendingQuestionSourceCopy(volumeId);
    // The interview source is queued for copying only when it is a file of its own, neither shared
    // with the questions nor read from a database.
    if (wizard.CopyInterviewSource && !wizard.InterviewsWithQuestions &&
        !wizard.InterviewsFromDatabase)
        app->AddPendingInterviewSourceCopy(volumeId);
}

std::unique_ptr<CCmdVirtual> CLeftView::MakeAnalyseMatchingCmd(CCampaign* campaign, CVolume* volume)
{
    // Builds the command that OnAddVolume runs as the third step of its group, after the volume
    // exists.
    return std::make_unique<CCmdAddVolAnalyseMatching>(campaign, volume);
}

void CLeftView::TakeBackGroup(const GUID& groupId)
{
    // Without an application nothing is taken back.
    if (IWaveApp* app = GetWaveApp())
        app->TakeBackGroup(groupId);
}

// Reconciling -------------------------------------------------------------------------------------

void CLeftView::OnReconcileQuestions()
{
    // Reconciles every question of the selected wave.
    Reconcile(false);
}

void CLeftView::OnReconcileUnmatched()
{
    // Reconciles only the wave's questions that are not yet matched.
    Reconcile(true);
}

void CLeftView::Reconcile(bool unmatchedOnly)
{
    CCampaign* campaign = AppCampaign();
    CWave* wave = SelectedWave();
    if (!campaign || !wave)
        return;
    // A caption library can only help where the campaign already has questions to match.
    bool applyLibrary = false;
    // With one question or none, nothing is asked and no library is applied. With more, Cancel
    // stops the command, No reconciles without a library, and Yes opens the library dialog.
    if (campaign->GetQuestionCount() > 1) {
        const int answer = GetWindowServices().MessageBoxId(IDS_APPLY_CAPTION_LIBRARY,
                                                            MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        applyLibrary = answer == IDYES;
    }
    if (applyLibrary) {
        IViewDialogs* dialogs = GetViewDialogs();
        SCaptionLibraryDlgRequest request;
        request.Mode = CAPTION_LIBRARY_RECONCILE;
        // The modal scope lasts to the end of the if block, covering the library dialog.
        CModalDialogScope modal;
        // A missing dialog service also stops the command, as a cancelled dialog does.
        if (!dialogs || dialogs->RunCaptionLibraryDlg(this, request) == IDCANCEL)
            return;
    }

    CWaitCursor wait;
    // A first reconciliation is issued without a view snapshot; OnReReconcile issues its run with
    // one.
    IssueReconciliation(
        MakeReconcileWaveCmd(campaign, wave, WindowOptions(applyLibrary, unmatchedOnly)), false);
}

void CLeftView::OnReReconcile()
{
    CCampaign* campaign = AppCampaign();
    CWave* wave = SelectedWave();
    IViewDialogs* dialogs = GetViewDialogs();
    if (!campaign || !wave || !dialogs)
        return;
    // With "Apply caption library" ticked the dialog has had the libraries chosen already.
    SReReconciliationOptions choice;
    {
        CModalDialogScope modal;
        if (dialogs->RunReReconciliationOptionsDlg(this, choice) != IDOK)
            return;
    }

    CWaitCursor wait;
    // The redo passes the dialog's KeepChapters choice and always reconciles all questions, never
    // only the unmatched ones.
    IssueReconciliation(MakeReReconcileWaveCmd(campaign, wave, choice.KeepChapters,
                                               WindowOptions(choice.ApplyCaptionLibrary, false)),
                        true);
}

bool CLeftView::IssueReconciliation(std::unique_ptr<CMetaCmd> composite, bool withSnapshot)
{
    IWaveApp* app = GetWaveApp();
    if (!app || !composite)
        return false;
    // The history owns the composite once it is done: the report is read from its
    // reconciliation then.
    const CCmdReconcileWave* reconcile = FindReconcileStep(*composite);
    std::unique_ptr<CCmdVirtual> command = std::move(composite);
    // A view snapshot is captured only when the caller asks for one.
    if (app->ExecuteCommand(command, this, withSnapshot ? app->CaptureViewState() : nullptr,
                            true)) {
        if (reconcile)
            ShowReconciliationReports(reconcile->GetWaveId(), reconcile->GetReport());
        return true;
    }
    // A reconciliation that stopped has said why in its own message.
    if (!reconcile || !reconcile->IsFailureShown())
        GetWindowServices().MessageBox(command->GetErrorText(), MB_OK | MB_ICONWARNING);
    return false;
}

void CLeftView::ShowReconciliationReports(int waveId, const QString& report)
{
    const CCampaign* campaign = AppCampaign();
    // The wave is looked up again by id, and nothing is shown when it no longer exists.
    const CWave* wave = campaign ? campaign->FindWave(waveId) : nullptr;
    if (!wave)
        return;
    // Without the reconciliation report option the run writes no report.
    if (!report.isEmpty())
        ShowReconciliationReport(*wave, report);
    // The open/numeric pairs report is independent of the report text: it appears whenever the
    // wave has such pairs, even when no reconciliation report was written.
    QList<SOpenNumericPair> pairs;
    FindOpenNumericEquivalents(*campaign, *wave, pairs);
    if (!pairs.isEmpty())
        ShowOpenNumericPairsReport(*campaign, *wave, pairs);
}

// Reports ---------------------------------------------------------------------------------------

void CLeftView::OnShowSummary()
{
    CWaitCursor wait;
    const CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = SelectedRecord(TREE_KIND_WAVE);
    const CWave* wave = campaign && record ? campaign->FindWave(record->id) : nullptr;
    if (!wave)
        return;
    CSummaryCounts counts;
    QString details;
    // When the summary cannot be computed, nothing is shown.
    if (!ComputeSummary(wave->GetWaveId(), counts, details))
        return;
    IWindowServices& windows = GetWindowServices();
    // The report title is the summary title string with the wave's name filled in.
    windows.ShowReport(FormatString(LoadString(IDS_SUMMARY_TITLE), {wave->GetName()}),
                       REPORT_SUMMARY, BuildSummaryHtml(counts, details));
    windows.PumpMessages();
}

void CLeftView::OnShowReconciliation()
{
    CWaitCursor wait;
    const CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = SelectedRecord(TREE_KIND_WAVE);
    // The reconciliation is shown only while the selected wave still exists in the campaign.
    if (campaign && record && campaign->FindWave(record->id))
        m_shown->ShowReconciliation(record->id);
}

// Removing and unreconciling ----------------------------------------------------------------------

void CLeftView::OnRemoveWave()
{
    CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = SelectedRecord(TREE_KIND_WAVE);
    // The confirmation comes before the wait cursor, and refusing it leaves the campaign
    // untouched.
    if (!campaign || !record || !Confirmed(IDS_CONFIRM_REMOVE_WAVE))
        return;
    CWaitCursor wait;
    const CWave* wave = campaign->FindWave(record->id);
    if (!wave)
        return;
    const int waveId = wave->GetWaveId();
    auto meta = std::make_unique<CMetaRemoveWaveCmd>(IDS_REMOVE_WAVE, waveId);
    // Removal commands are added for the volumes from the last to the first, each naming its
    // volume by id. The wave's own removal follows them, all inside one composite so that one Undo
    // restores the lot.
    for (int i = wave->GetVolumeCount() - 1; i >= 0; --i)
        meta->AddCmd(
            std::make_unique<CCmdRemoveVolume>(campaign, wave->GetVolume(i)->GetVolumeId()));
    meta->AddCmd(std::make_unique<CCmdRemoveWave>(campaign, waveId));
    // The wave's removal is issued without a view snapshot, unlike the volume commands below.
    IssueWithRightViewFrozen(std::move(meta), false);
}

void CLeftView::OnRemoveVolume()
{
    CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = SelectedRecord(TREE_KIND_VOLUME);
    if (!campaign || !record || !Confirmed(IDS_CONFIRM_REMOVE_VOLUME))
        return;
    CWaitCursor wait;
    // The volume must still belong to one of the campaign's waves; otherwise nothing is issued.
    if (!campaign->FindWaveByVolume(record->id))
        return;
    // The volume's removal is issued with a view snapshot.
    IssueWithRightViewFrozen(std::make_unique<CCmdRemoveVolume>(campaign, record->id), true);
}

void CLeftView::OnUnreconcileVolume()
{
    CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = SelectedRecord(TREE_KIND_VOLUME);
    if (!campaign || !record || !Confirmed(IDS_CONFIRM_UNRECONCILE))
        return;
    CWaitCursor wait;
    // This command is issued without first checking that the volume still exists.
    IssueWithRightViewFrozen(std::make_unique<CCmdUnreconcileVolume>(campaign, record->id, false),
                             true);
}

// Ordering --------------------------------------------------------------------------------------

void CLeftView::OnOrderCampaign()
{
    CWaitCursor wait;
    CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = SelectedRecord(TREE_KIND_WAVE);
    CWave* wave = campaign && record ? campaign->FindWave(record->id) : nullptr;
    if (!wave)
        return;
    auto meta =
        std::make_unique<CMetaOrderCampaignCmd>(IDS_REORDER_CAMPAIGN_QUESTIONS, wave->GetWaveId());
    // The questions are ordered first and their modalities second, both from the same wave, within
    // one composite issued with a view snapshot.
    meta->AddCmd(std::make_unique<CCmdOrderCampaignQuestions>(campaign, wave));
    meta->AddCmd(std::make_unique<CCmdOrderCampaignModalities>(campaign, wave));
    IssueCommand(std::move(meta), this, true);
}

// Programs beside this one ------------------------------------------------------------------------

void CLeftView::OnOpenFolder()
{
    const IWaveApp* app = GetWaveApp();
    const QString path = app ? app->GetCampaignFilePath() : QString();
    // Nothing opens when there is no application or the campaign file path is empty.
    if (!path.isEmpty())
        GetWindowServices().OpenFolder(QFileInfo(path).absolutePath());
}

void CLeftView::OnOpenVolume()
{
    const CCampaign* campaign = AppCampaign();
    const CTreeItemRecord* record = SelectedRecord(TREE_KIND_VOLUME);
    const CVolume* volume = campaign && record ? campaign->FindVolume(record->id) : nullptr;
    if (!volume)
        return;
    IWindowServices& windows = GetWindowServices();
    QString program;
    // When no command for Pelko Quill can be found, a warning is shown and nothing is launched.
    if (!GetSiblingProgramCommand(program, SIBLING_QUILL)) {
        windows.MessageBoxId(IDS_NO_QUILL, MB_OK | MB_ICONWARNING);
        return;
    }
    QString source = volume->GetMetaData().SourceString;
    // A relative source path is resolved against the campaign file's path; with no application it
    // is resolved against an empty path.
    if (volume->GetMetaData().SourceFilePathFormat == PATH_RELATIVE) {
        const IWaveApp* app = GetWaveApp();
        source = MakeAbsolutePath(app ? app->GetCampaignFilePath() : QString(), source);
    }
    // errno is cleared first, so a launch failure that sets no errno reports -1 rather than an
    // older error number.
    errno = 0;
    if (!LaunchExternalProgram(program, source))
        windows.MessageBox(FormatString(LoadString(IDS_QUILL_FAILED), {errno != 0 ? errno : -1}),
                           MB_OK | MB_ICONWARNING);
}
