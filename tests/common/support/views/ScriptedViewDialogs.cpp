/*
 * A scripted double of the view dialogs. The constructor keeps the dialogs that were installed and
 * installs itself, and the destructor puts them back. Every Run method records what it was handed,
 * then asks Answer for the next queued code. Only on its dialog's success code does it copy the
 * test's preset answer into its output or run the test's callback.
 */
#include "support/views/ScriptedViewDialogs.h"

#include "app/WaveApp.h"
#include "platform/WindowServices.h"

// m_previous is read before SetViewDialogs replaces it, so the earlier dialogs can be restored.
CScriptedViewDialogs::CScriptedViewDialogs() : m_previous(GetViewDialogs())
{
    SetViewDialogs(this);
}

CScriptedViewDialogs::~CScriptedViewDialogs()
{
    // When other dialogs have been installed since, they are left in place.
    if (GetViewDialogs() == this)
        SetViewDialogs(m_previous);
}

void CScriptedViewDialogs::QueueResults(std::initializer_list<int> results)
{
    // Codes are appended, so queuing {IDOK} and then {IDCANCEL} answers the next two calls IDOK
    // and then IDCANCEL.
    m_results.insert(m_results.end(), results);
}

int CScriptedViewDialogs::Answer(const QString& name)
{
    Calls << name;
    // With no application, or one that is not a CWaveApp, false is recorded. CalledModal stays one
    // entry per name in Calls.
    const auto* app = dynamic_cast<const CWaveApp*>(GetWaveApp());
    CalledModal.push_back(app && app->IsModalState());
    // An empty queue answers IDCANCEL, so a dialog the test did not script is cancelled.
    if (m_results.empty())
        return IDCANCEL;
    const int result = m_results.front();
    m_results.pop_front();
    return result;
}

int CScriptedViewDialogs::RunNewWaveDlg(QWidget*, SNewWaveDlgValues& values)
{
    // The input is recorded before answering, so it is kept even when the call is cancelled.
    NewWaveInputs.push_back(values);
    const int result = Answer(QStringLiteral("NewWaveDlg"));
    if (result == IDOK)
        values = NewWaveAnswer;
    return result;
}

int CScriptedViewDialogs::RunNewVolumeWizard(QWidget*, const SNewVolumeWizardInput& input,
                                             SNewVolumeWizardResult& result)
{
    NewVolumeInputs.push_back(input);
    const int code = Answer(QStringLiteral("NewVolumeWizard"));
    // The wizard's success code is ID_WIZFINISH, not IDOK.
    if (code == ID_WIZFINISH)
        result = NewVolumeAnswer;
    return code;
}

int CScriptedViewDialogs::RunDBConnectionDlg(QWidget*, SDBConnection& connection)
{
    ConnectionInputs.push_back(connection);
    const int result = Answer(QStringLiteral("DBConnectionDlg"));
    if (result == IDOK)
        connection = ConnectionAnswer;
    return result;
}

int CScriptedViewDialogs::RunReReconciliationOptionsDlg(QWidget*, SReReconciliationOptions& options)
{
    // This call records only its name, no input.
    const int result = Answer(QStringLiteral("ReReconciliationOptionsDlg"));
    if (result == IDOK)
        options = ReReconciliationAnswer;
    return result;
}

int CScriptedViewDialogs::RunCaptionLibraryDlg(QWidget*, const SCaptionLibraryDlgRequest& request)
{
    CaptionLibraryRequests.push_back(request);
    const int result = Answer(QStringLiteral("CaptionLibraryDlg"));
    // Without a callback, an IDOK answer changes nothing.
    if (result == IDOK && CaptionLibraryEdit)
        CaptionLibraryEdit();
    return result;
}

int CScriptedViewDialogs::RunQuestionDiffsDlg(QWidget*, const SQuestionDiffsDlgRequest& request,
                                              CDiffsDlgResults& results)
{
    QuestionDiffsRequests.push_back(request);
    const int result = Answer(QStringLiteral("QuestionDiffsDlg"));
    // Both codes hand back DiffsAnswer. Any other code leaves results untouched.
    if (result == IDOK || result == ID_DIFFS_UPDATE_ALL)
        results = DiffsAnswer;
    return result;
}

int CScriptedViewDialogs::RunModalityDiffsDlg(QWidget*, const SModalityDiffsDlgRequest& request,
                                              CDiffsDlgResults& results)
{
    ModalityDiffsRequests.push_back(request);
    const int result = Answer(QStringLiteral("ModalityDiffsDlg"));
    if (result == IDOK || result == ID_DIFFS_UPDATE_ALL)
        results = DiffsAnswer;
    return result;
}

int CScriptedViewDialogs::RunFixAllDlg(QWidget*, SFixAllDlgData& data)
{
    FixAllInputs.push_back(data);
    const int result = Answer(QStringLiteral("FixAllDlg"));
    // FixAllInputs holds a copy taken before the edit, and the edit works on the caller's data.
    if (result == IDOK && FixAllEdit)
        FixAllEdit(data);
    return result;
}

int CScriptedViewDialogs::RunFindQuestionDlg(QWidget*, const SFindQuestionRequest& request,
                                             SFindQuestionChoice& choice)
{
    FindQuestionRequests.push_back(request);
    const int result = Answer(QStringLiteral("FindQuestionDlg"));
    if (result == IDOK)
        choice = FindQuestionAnswer;
    return result;
}
