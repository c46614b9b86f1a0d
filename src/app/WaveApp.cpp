/*
 * Starts and ends the one application object and gives some of its campaign state. The constructor
 * installs the object as the application the core sees and routes the history's step announcements
 * to AnnounceStep. InitInstance loads the version and the options and parses the command line. It
 * then runs either the batch run, under console window services, or the window program. A guard
 * makes every return from it wait the start-up pause while windows keep painting. ExitInstance
 * writes the local options before the campaign objects go, because destroying them empties the
 * campaign path those options are written beside.
 */
#include "app/WaveApp.h"

#include "model/Campaign.h"
#include "platform/ConsoleWindowServices.h"
#include "platform/StdStreams.h"
#include "platform/ViewState.h"
#include "platform/WindowServices.h"
#include "reconcile/DiffsOptions.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "storage/DBAccess.h"

#include <QFileInfo>
#include <QtGlobal>

#include <thread>

namespace {

// The longest single sleep of the pause, so pending messages are dispatched at least this often.
constexpr std::chrono::milliseconds kPumpStep{20};

// Waits the start-up pause when start-up returns, whichever way it does. Windows shown
// meanwhile go on painting: the pending messages other than input are dispatched while it waits.
class CStartupPause
{
public:
    explicit CStartupPause(std::chrono::milliseconds pause) : m_pause(pause) {}
    ~CStartupPause()
    {
        const auto end = std::chrono::steady_clock::now() + m_pause;
        for (auto now = std::chrono::steady_clock::now(); now < end;
             now = std::chrono::steady_clock::now()) {
            GetWindowServices().PumpMessages();
            // Sleeps the smaller of the time left and the step, so the pause does not overrun:
            // with 8 ms left it sleeps 8 ms, not 20.
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(end - now, kPumpStep));
        }
    }
    CStartupPause(const CStartupPause&) = delete;
    CStartupPause& operator=(const CStartupPause&) = delete;

private:
    std::chrono::milliseconds m_pause;
};

} // namespace

CWaveApp::CWaveApp()
{
    // Read here already, so that an application object that never runs the start-up (a test's)
    // knows its version and language too.
    m_versionInfo.Load();
    m_history.SetAnnouncer([this](const CHistoryStep& step) { AnnounceStep(step); });
    SetWaveApp(this);
}

CWaveApp::~CWaveApp()
{
    DestroyCampaignObjects();
    // Uninstalls only while this object is still the installed one, so another object's
    // installation is not undone.
    if (GetWaveApp() == this)
        SetWaveApp(nullptr);
    // Runs before m_consoleServices frees the console services, and only if they are still the
    // ones installed.
    if (m_consoleServices && &GetWindowServices() == m_consoleServices.get())
        SetWindowServices(nullptr);
}

bool CWaveApp::InitInstance(const QStringList& arguments)
{
    // Declared first so its destructor runs on every return below, the failure returns included.
    const CStartupPause pause(m_startupPause);

    m_versionInfo.Load();
    LoadOptions();
    // The recent-file list is loaded here once it exists.

    const bool parsed = m_cmdLineInfo.ParseCommandLine(arguments);
    // After the parse, since IsBatchRun reads the parsed command line, and before the error line
    // below is written.
    AttachStdioToConsole(IsBatchRun());
    if (!parsed) {
        WriteStdErrLine(QStringLiteral("plim: ") + m_cmdLineInfo.GetErrorText());
        // Exit code 2 is the batch run's command-line refusal.
        m_exitCode = 2;
        return false;
    }

    if (IsBatchRun()) {
        m_consoleServices = std::make_unique<CConsoleWindowServices>();
        SetWindowServices(m_consoleServices.get());
        return RunCommandLine();
    }

    if (!m_windowProgram) {
        WriteStdErrLine(QStringLiteral("plim: ") + LoadString(IDS_WINDOW_PROGRAM_MISSING));
        m_exitCode = 1;
        return false;
    }
    const bool started = m_windowProgram(*this);
    m_exitCode = started ? 0 : 1;
    return started;
}

int CWaveApp::ExitInstance()
{
    SaveLocalOptionsIfUsed();
    DestroyCampaignObjects();
    SaveOptionsAtExit();
    return m_exitCode;
}

void CWaveApp::SetCampaignPath(const QString& path)
{
    m_campaignPath = path;
    m_campaignDataFolder.clear();
}

QString CWaveApp::GetCampaignName() const
{
    // completeBaseName drops only the last extension, so "a.b.duv" gives "a.b"; the result is cut
    // to 260 characters.
    return QFileInfo(m_campaignPath).completeBaseName().left(260);
}

CCampaignDiffsCache* CWaveApp::GetDiffsCache() const
{
    // The lock covers only the read of the pointer, not the use of the cache through it.
    const std::lock_guard<std::mutex> lock(m_diffsCacheLock);
    return m_pDiffsCache.get();
}

bool CWaveApp::IsQuestionDiffKindHidden(int kind) const
{
    return IsHiddenQuestionDiffKind(kind);
}

bool CWaveApp::IsModalityDiffKindHidden(int kind) const
{
    return IsHiddenModalityDiffKind(kind);
}

bool CWaveApp::IsQuestionDiffKindHiddenInDialog(int kind) const
{
    return IsDialogHiddenQuestionDiffKind(kind);
}

bool CWaveApp::IsModalityDiffKindHiddenInDialog(int kind) const
{
    return IsDialogHiddenModalityDiffKind(kind);
}

const QList<pelko_wave::CResponseCaptionGroup*>& CWaveApp::GetCaptionGroups() const
{
    // Empty until the caption-library file is read.
    return m_captionGroups;
}

const QList<pelko_wave::CResponseLibrary*>& CWaveApp::GetCaptionLibraries() const
{
    // Empty until the caption-library file is read.
    return m_captionLibraries;
}

void CWaveApp::AddPendingQuestionSourceCopy(int volumeId)
{
    m_pendingQuestionCopies.insert(volumeId);
}

void CWaveApp::AddPendingInterviewSourceCopy(int volumeId)
{
    m_pendingInterviewCopies.insert(volumeId);
}
