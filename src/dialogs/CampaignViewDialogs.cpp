/*
 * Runs the campaign view's modal dialogs as thin adapters. Each one fills a dialog from a request
 * or value struct, executes it, and copies the user's choices back only when the dialog ends with
 * its accepting code. Otherwise it returns IDCANCEL and leaves the outputs alone. Every dialog is
 * owned by the top-level window of the given widget, or by the main window when none is given. The
 * two difference dialogs share RunDiffsDialog, so both map their exit codes the same way.
 */
#include "dialogs/CampaignViewDialogs.h"

#include "dialogs/CaptionLibraryDlg.h"
#include "dialogs/DBConnectionDlg.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/FindQuestionDlg.h"
#include "dialogs/FixAllDlg.h"
#include "dialogs/LanguageDlg.h"
#include "dialogs/MatchingMethodDlg.h"
#include "dialogs/ModalityDiffsDlg.h"
#include "dialogs/NewVolumeSheet.h"
#include "dialogs/NewWaveDlg.h"
#include "dialogs/QuestionDiffsDlg.h"
#include "dialogs/ReReconciliationOptionsDlg.h"
#include "platform/AppServices.h"
#include "platform/WindowServices.h"

namespace {

// Owns the dialog by parent's top-level window rather than by parent itself; a null parent falls
// back to FindMainWindow.
QWidget* Owner(QWidget* parent)
{
    if (parent)
        return parent->window();
    return FindMainWindow();
}

// Runs a difference dialog and reads its choices back after OK and Update All.
int RunDiffsDialog(CDiffsDlg& dialog, CDiffsDlgResults& results)
{
    const int result = dialog.exec();
    // Only three codes are kept. OK and Update All fill results and return their code, and New
    // Item returns its code with results untouched. Every other code, such as closing the window,
    // becomes IDCANCEL. For example, Update All returns ID_DIFFS_UPDATE_ALL with results filled.
    switch (result) {
    case IDOK:
    case ID_DIFFS_UPDATE_ALL:
        dialog.GetResults(results);
        return result;
    case ID_DIFFS_NEW_ITEM:
        return result;
    default:
        return IDCANCEL;
    }
}

} // namespace

int CCampaignViewDialogs::RunNewWaveDlg(QWidget* parent, SNewWaveDlgValues& values)
{
    CNewWaveDlg dialog(Owner(parent));
    // Only the three dates are preset; on OK all five fields are overwritten, including name and
    // description.
    dialog.SetStartDate(values.Start);
    dialog.SetEndDate(values.End);
    dialog.SetMidPointDate(values.MidPoint);
    if (dialog.exec() != IDOK)
        return IDCANCEL;
    values.Name = dialog.GetName();
    values.Description = dialog.GetDescription();
    values.Start = dialog.GetStartDate();
    values.MidPoint = dialog.GetMidPointDate();
    values.End = dialog.GetEndDate();
    return IDOK;
}

int CCampaignViewDialogs::RunNewVolumeWizard(QWidget* parent, const SNewVolumeWizardInput& input,
                                             SNewVolumeWizardResult& result)
{
    CNewVolumeSheet sheet(Owner(parent));
    sheet.SetInput(input);
    // Only the finish code counts; any other way out of the wizard returns IDCANCEL with result
    // untouched.
    if (sheet.exec() != ID_WIZFINISH)
        return IDCANCEL;
    sheet.GetResult(result);
    return ID_WIZFINISH;
}

int CCampaignViewDialogs::RunDBConnectionDlg(QWidget* parent, SDBConnection& connection)
{
    CDBConnectionDlg dialog(Owner(parent));
    // An empty string means no earlier connection, so the dialog starts blank and the survey id is
    // not passed in.
    if (!connection.ConnectionString.isEmpty())
        dialog.SetConnection(connection.ConnectionString, connection.SurveyId);
    if (dialog.exec() != IDOK)
        return IDCANCEL;
    connection.ConnectionString = dialog.GetConnectionString();
    connection.SurveyId = dialog.GetSurveyId();
    return IDOK;
}

int CCampaignViewDialogs::RunReReconciliationOptionsDlg(QWidget* parent,
                                                        SReReconciliationOptions& options)
{
    CReReconciliationOptionsDlg dialog(Owner(parent));
    // The incoming options are not shown in the dialog; they are only written, and only on OK.
    if (dialog.exec() != IDOK)
        return IDCANCEL;
    options.ApplyCaptionLibrary = dialog.GetApplyCaptionLibrary();
    options.KeepChapters = dialog.GetKeepChapters();
    return IDOK;
}

int CCampaignViewDialogs::RunCaptionLibraryDlg(QWidget* parent,
                                               const SCaptionLibraryDlgRequest& request)
{
    CCaptionLibraryDlg dialog(Owner(parent));
    dialog.SetMode(request.Mode);
    // The two captions are passed only when ProposeCaptions is set. Nothing is read back, because
    // the dialog stores its libraries itself on accept.
    if (request.ProposeCaptions)
        dialog.SetNewCaption(request.FirstCaption, request.SecondCaption);
    return dialog.exec() == IDOK ? IDOK : IDCANCEL;
}

int CCampaignViewDialogs::RunLanguagesDialog(QWidget* parent, int& defaultPosition,
                                             int& currentPosition)
{
    const IWaveApp* app = GetWaveApp();
    // The application may be absent; either it or the campaign missing gives IDCANCEL with both
    // positions untouched.
    const pelko_wave::CCampaign* campaign = app ? app->GetCampaign() : nullptr;
    if (!campaign)
        return IDCANCEL;
    CLanguageDlg dialog(*campaign, Owner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    defaultPosition = dialog.GetDefaultLanguage();
    currentPosition = dialog.GetCurrentLanguage();
    return IDOK;
}

int CCampaignViewDialogs::RunMatchingMethodDialog(QWidget* parent, int kind,
                                                  QList<quint32>& methods)
{
    CMatchingMethodDlg dialog(Owner(parent));
    // methods is both input and output: it seeds the dialog for kind and is replaced by the
    // dialog's list only on acceptance.
    dialog.SetMethods(kind, methods);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    methods = dialog.GetMethods();
    return IDOK;
}

// ---- The difference dialogs ----

int CCampaignViewDialogs::RunQuestionDiffsDlg(QWidget* parent,
                                              const SQuestionDiffsDlgRequest& request,
                                              CDiffsDlgResults& results)
{
    // Both questions must be present, or nothing is shown.
    if (!request.CampaignQuestion || !request.SourceQuestion)
        return IDCANCEL;
    CQuestionDiffsDlg dialog(Owner(parent));
    dialog.SetDifferences(request.Differences);
    dialog.SetWaveId(request.WaveId);
    dialog.SetVolumeId(request.VolumeId);
    dialog.SetQuestions(request.CampaignQuestion, request.SourceQuestion);
    return RunDiffsDialog(dialog, results);
}

int CCampaignViewDialogs::RunModalityDiffsDlg(QWidget* parent,
                                              const SModalityDiffsDlgRequest& request,
                                              CDiffsDlgResults& results)
{
    // Both modalities must be present, or nothing is shown.
    if (!request.CampaignModality || !request.SourceModality)
        return IDCANCEL;
    CModalityDiffsDlg dialog(Owner(parent));
    dialog.SetDifferences(request.Differences);
    dialog.SetModalities(request.CampaignModality, request.SourceModality);
    return RunDiffsDialog(dialog, results);
}

// ---- The reconciliation page's update and find dialogs ----

int CCampaignViewDialogs::RunFixAllDlg(QWidget* parent, SFixAllDlgData& data)
{
    // The group id goes to the constructor; the wave and differences are set afterwards.
    CFixAllDlg dialog(data.GroupId, Owner(parent));
    dialog.SetWaveId(data.WaveId);
    dialog.SetQuestionDifferences(data.QuestionDifferences);
    dialog.SetModalityDifferences(data.ModalityDifferences);
    // The exit code is ignored. The differences and commands run are always read back and IDOK is
    // always returned, so whatever the dialog applied is kept however it closes.
    dialog.exec();
    data.QuestionDifferences = dialog.GetQuestionDifferences();
    data.ModalityDifferences = dialog.GetModalityDifferences();
    data.CommandsRun = dialog.GetCommandsRun();
    return IDOK;
}

int CCampaignViewDialogs::RunFindQuestionDlg(QWidget* parent, const SFindQuestionRequest& request,
                                             SFindQuestionChoice& choice)
{
    CFindQuestionDlg dialog(Owner(parent));
    dialog.SetWaveId(request.WaveId);
    dialog.SetCampaignQuestionIds(request.CampaignQuestionIds);
    for (const SFindQuestionSource& source : request.SourceQuestions) {
        // Entries without a question are skipped, so only sources that carry one are listed.
        if (source.Question)
            dialog.AddSourceQuestion(source.VolumeId, source.SourceId, *source.Question);
    }
    if (dialog.exec() != IDOK)
        return IDCANCEL;
    // All four fields are copied whatever CampaignQuestionChosen holds.
    choice.CampaignQuestionChosen = dialog.IsCampaignQuestionChosen();
    choice.CampaignQuestionId = dialog.GetCampaignQuestionId();
    choice.SourceId = dialog.GetSourceId();
    choice.VolumeId = dialog.GetVolumeId();
    return IDOK;
}
