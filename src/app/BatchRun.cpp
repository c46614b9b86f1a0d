// The windowless batch run: adds one wave of the command line's sources to a campaign file,
// reconciles it, saves the campaign and writes the reconciliation report, telling the outcome
// in lines on standard output.

#include "app/WaveApp.h"

#include "app/CampaignFileNames.h"
#include "app/EngineSettings.h"
#include "commands/ReconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/QuestionnaireLoading.h"
#include "model/ValueTexts.h"
#include "platform/FormatString.h"
#include "platform/StdStreams.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/SourceType.h"
#include "reconcile/ReconciliationReport.h"
#include "reconcile/SourceComparison.h"
#include "reconcile/WaveReconciliation.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "storage/DBAccess.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace pelko_wave;

namespace {

// Link mode 1: the volumes' interviews are not linked; 2: through the LINKQ question.
constexpr int kLinkByOrder = 1;
constexpr int kLinkByQuestion = 2;

QString Text(unsigned id, std::initializer_list<QVariant> args = {})
{
    return FormatString(LoadString(id), args);
}

// The source's question whose shortcut is the link question (case ignored); null when none.
const qnr::CQuestion* FindQuestionByShortcut(const qnr::CQuestionnaire& questionnaire,
                                             const QString& shortcut)
{
    for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
        const qnr::CQuestion* question = questionnaire.GetQuestion(i);
        if (question->GetShortcut().compare(shortcut, Qt::CaseInsensitive) == 0)
            return question;
    }
    return nullptr;
}

// Takes away the campaign file that the run created when the run ends without saving the
// campaign into it: a run that stops, is refused or only reports leaves no empty campaign file
// behind (which would also move the next run's default file name on).
class CCreatedCampaignFile
{
public:
    explicit CCreatedCampaignFile(CWaveApp& app) : m_app(app) {}
    ~CCreatedCampaignFile()
    {
        if (m_path.isEmpty() || m_kept)
            return;
        if (CDBAccess* storage = m_app.GetDBAccess())
            storage->Close();
        QFile::remove(m_path);
    }
    CCreatedCampaignFile(const CCreatedCampaignFile&) = delete;
    CCreatedCampaignFile& operator=(const CCreatedCampaignFile&) = delete;

    // The path names no file yet: the run is about to make it.
    void Take(const QString& path) { m_path = path; }
    void Keep() { m_kept = true; }

private:
    CWaveApp& m_app;
    QString m_path;
    bool m_kept = false;
};

// The nearest path above the given one that is there, when it is no folder (a file, a pipe) and
// so nothing can be made under it; empty when the nearest one there is a folder.
QString FileAbove(const QString& path)
{
    QString above = QFileInfo(path).absolutePath();
    for (;;) {
        const QFileInfo info(above);
        if (info.exists())
            return info.isDir() ? QString() : above;
        const QString next = info.absolutePath();
        if (next == above)
            return QString();
        above = next;
    }
}

} // namespace

bool CWaveApp::RunCommandLine()
{
    QString errorText;
    if (!m_cmdLineInfo.Validate(errorText)) {
        // Told as a refused command line is told.
        WriteStdErrLine(QStringLiteral("plim: ") + errorText);
        m_exitCode = BATCH_COMMAND_LINE_REFUSED;
        return false;
    }
    if (m_cmdLineInfo.GetHelp()) {
        // The text ends with its own empty lines.
        WriteStdOutText(CWaveCmdLineInfo::GetUsageText());
        m_exitCode = BATCH_DONE;
        return false;
    }
    m_exitCode = BATCH_FAILED;
    m_batchWaveId = -1;
    m_batchReport.clear();
    m_batchReportWritten = false;
    m_batchReportFailed = false;
    m_batchReportPath.clear();
    m_batchKeptNothing = false;

    const QString target = m_cmdLineInfo.GetTarget();
    // Named after the first source as given, before list files are expanded.
    const QString targetPath =
        target.isEmpty() ? UniqueCampaignFileName(WholePath(m_cmdLineInfo.GetSources()[0]))
                         : WholePath(target);
    // Asked of the path the run goes on with, not of the words given: "x.duv/" or
    // "nowhere/../x.duv" is the file x.duv that is there, to be opened, never made anew over it.
    m_newCampaign = !QFileInfo::exists(targetPath);
    const QStringList givenSources = m_cmdLineInfo.GetSources();
    const bool listsRead = m_cmdLineInfo.ReadListFile();
    // The report never takes the place of the campaign, a source or a list of sources.
    if (const QString output = m_cmdLineInfo.GetOutput(); !output.isEmpty()) {
        for (const QString& path :
             QStringList{targetPath} + givenSources + m_cmdLineInfo.GetSources()) {
            if (IsSameFile(output, path)) {
                WriteStdErrLine(QStringLiteral("plim: ") +
                                Text(IDS_REPORT_OVERWRITES, {WholePath(output), WholePath(path)}));
                m_exitCode = BATCH_COMMAND_LINE_REFUSED;
                return false;
            }
        }
    }
    if (!listsRead) {
        // Each list file that could not be read is named whole, and why, in the new-volume
        // wizard's words for a source.
        for (const QString& list : m_cmdLineInfo.GetUnreadableListFiles()) {
            const QString path = WholePath(list);
            PrintBatchLine(Text(IDS_CMDLINE_LIST_FILE_UNREADABLE, {path}));
            if (const QString problem = SourcePathProblem(path); !problem.isEmpty())
                PrintBatchLine(problem);
        }
        return false;
    }

    // A source's own fault comes before anything about the target: a source that is not there or
    // is a folder is said to be so on one line, and one that is no ordinary file or cannot be read
    // is named as the new-volume wizard names it.
    QStringList sources;
    for (const QString& source : m_cmdLineInfo.GetSources())
        sources.append(WholePath(source));
    if (sources.isEmpty()) {
        PrintBatchLine(LoadString(IDS_NO_SOURCES));
        return false;
    }
    for (const QString& source : std::as_const(sources)) {
        const QString problem = SourcePathProblem(source);
        if (problem.isEmpty())
            continue;
        if (!QFileInfo::exists(source)) {
            PrintBatchLine(Text(IDS_SOURCE_NOT_FOUND, {source}));
        } else if (QFileInfo(source).isDir()) {
            PrintBatchLine(Text(IDS_SOURCE_IS_FOLDER, {source}));
        } else {
            PrintBatchLine(Text(IDS_SOURCE_NOT_OPENED, {GetSourceKindName(-1), source}));
            PrintBatchLine(problem);
        }
        return false;
    }

    // A target that is a folder, or a new one in a folder that is not there or under a file, is
    // said to be so before anything is read or made.
    if (QFileInfo(targetPath).isDir()) {
        PrintBatchLine(Text(IDS_TARGET_IS_FOLDER, {targetPath}));
        return false;
    }
    if (const QString folder = QFileInfo(targetPath).absolutePath();
        m_newCampaign && !QFileInfo(folder).isDir()) {
        if (const QString file = FileAbove(targetPath); !file.isEmpty())
            PrintBatchLine(Text(IDS_TARGET_UNDER_FILE, {targetPath, file}));
        else
            PrintBatchLine(Text(IDS_TARGET_FOLDER_MISSING, {folder}));
        return false;
    }

    CCreatedCampaignFile createdFile(*this);
    if (m_newCampaign) {
        // A folder that cannot be written is said to be one before the file is tried, as the
        // window's save says it.
        if (const QString folder = UnwritableFolderOf(targetPath); !folder.isEmpty()) {
            PrintBatchLine(Text(IDS_BATCH_FOLDER_NOT_WRITABLE, {folder}));
            return false;
        }
        DestroyCampaignObjects();
        CreateCampaignObjects(nullptr, nullptr);
        AddProgramLanguage();
        m_pDBAccess->SetFilePath(targetPath);
        createdFile.Take(targetPath);
        if (!m_pDBAccess->CreateDatabase()) {
            PrintBatchLine(Text(IDS_SAVE_DATABASE_ERROR, {m_pDBAccess->GetErrorText()}));
            return false;
        }
        SetCampaignPath(targetPath);
    } else if (!OpenCampaignHeadless(targetPath, errorText)) {
        PrintBatchLine(Text(IDS_TARGET_UNREADABLE, {errorText}));
        return false;
    }

    if (!AddBatchWave(sources) || !AddBatchVolumes(sources))
        return false;

    if (!ReconcileBatchWave()) {
        // Taken back whole: nothing of the reconciliation stays, nothing is saved; the report
        // says why, and that what it tells of was not kept.
        m_batchKeptNothing = true;
        WriteBatchReport();
        PrintBatchLine(LoadString(m_batchReportWritten ? IDS_RECONCILIATION_ERRORS
                                                       : IDS_RECONCILIATION_ERRORS_UNREPORTED));
        m_exitCode = m_batchReportFailed ? BATCH_FAILED : BATCH_RECONCILIATION_REFUSED;
        return true;
    }

    // The report is written once the campaign is saved, so that a report can never be in the
    // way of the campaign, and a run whose save fails still leaves its report.
    if (m_cmdLineInfo.GetReportOnly()) {
        m_batchKeptNothing = true;
        WriteBatchReport();
        PrintBatchLine(
            LoadString(m_batchReportWritten ? IDS_REPORT_ONLY : IDS_REPORT_ONLY_UNREPORTED));
    } else {
        // A folder or a file that cannot be written is said to be one, and the file is not
        // touched.
        const QString file = m_pDBAccess->GetFilePath();
        QString saveError;
        if (const QString folder = UnwritableFolderOf(file); !folder.isEmpty())
            saveError = Text(IDS_BATCH_FOLDER_NOT_WRITABLE, {folder});
        else if (IsUnwritableFile(file))
            saveError = Text(IDS_BATCH_FILE_NOT_WRITABLE, {file});
        else if (!m_pDBAccess->Save(*m_pCampaign))
            saveError = Text(IDS_SAVE_DATABASE_ERROR, {m_pDBAccess->GetErrorText()});
        if (!saveError.isEmpty()) {
            // The report still tells what the reconciliation found, and at its head that none of
            // it was saved.
            m_batchKeptNothing = true;
            WriteBatchReport(saveError);
            PrintBatchLine(saveError);
            // The last line sends the user to the report, where what was found is not lost.
            if (m_batchReportWritten)
                PrintBatchLine(Text(IDS_UNSAVED_REPORT_WRITTEN, {m_batchReportPath}));
            return false;
        }
        createdFile.Keep();
        MarkSaved();
        WriteBatchReport();
        // The line sends the user to the report only when there is one to read.
        if (m_newCampaign)
            PrintBatchLine(
                Text(m_batchReportWritten ? IDS_TARGET_CREATED : IDS_TARGET_CREATED_UNREPORTED,
                     {m_campaignPath}));
        else
            PrintBatchLine(LoadString(m_batchReportWritten ? IDS_TARGET_UPDATED
                                                           : IDS_TARGET_UPDATED_UNREPORTED));
    }
    m_exitCode = m_batchReportFailed ? BATCH_FAILED : BATCH_DONE;
    return true;
}

void CWaveApp::WriteBatchReport(const QString& failure)
{
    if (m_batchReportWritten || m_batchReport.isEmpty() || !m_pCampaign)
        return;
    if (const CWave* wave = m_pCampaign->FindWave(m_batchWaveId))
        WriteReconciliationReport(*wave, m_batchReport, failure);
}

bool CWaveApp::AddBatchWave(const QStringList& sources)
{
    const QDateTime now = QDateTime::currentDateTime();
    auto command = std::make_unique<CCmdNewWave>(
        m_pCampaign.get(), -1, QStringLiteral("New Wave"),
        Text(IDS_BATCH_WAVE_DESCRIPTION, {JoinSourceList(sources)}), now, now, now);
    // The history owns the command once it is done; the run reads the new wave's id from it.
    const CCmdNewWave* newWave = command.get();
    if (!ExecuteBatchCommand(std::move(command), LoadString(IDS_WAVE_NOT_ADDED)))
        return false;
    m_batchWaveId = newWave->GetNewWaveId();
    CWave* wave = m_pCampaign->FindWave(m_batchWaveId);
    if (!wave) {
        PrintBatchLine(LoadString(IDS_WAVE_NOT_ADDED));
        return false;
    }
    wave->SetName(Text(IDS_BATCH_WAVE_NAME, {m_batchWaveId}));
    return true;
}

bool CWaveApp::AddBatchVolumes(const QStringList& sources)
{
    CWave* wave = m_pCampaign->FindWave(m_batchWaveId);
    const QString linkQuestion = m_cmdLineInfo.GetLinkQuestion();
    const int linkMode = linkQuestion.isEmpty() ? kLinkByOrder : kLinkByQuestion;
    int mainLinkValue = 0;
    for (int i = 0; i < sources.size(); ++i) {
        const QString& source = sources[i];
        // Each source is read as the format its content shows, whatever its name, before its
        // volume is made: a source that cannot be read, or holds no question, stops the run.
        const int sourceType = qnr::DetectSourceType(source);
        const QString kind = GetSourceKindName(sourceType);
        if (sourceType < 0) {
            PrintBatchLine(Text(IDS_SOURCE_NOT_OPENED, {kind, source}));
            PrintBatchLine(LoadString(IDS_NOT_A_QUESTIONNAIRE));
            return false;
        }
        auto questionnaire = std::make_unique<qnr::CQuestionnaire>();
        QString readError;
        if (!LoadQuestionnaireFromSource(*questionnaire, source, sourceType,
                                         GetQuestionnaireLanguages(m_pCampaign.get()), 0,
                                         &readError)) {
            PrintBatchLine(Text(IDS_SOURCE_NOT_OPENED, {kind, source}));
            PrintBatchLine(readError);
            return false;
        }
        if (questionnaire->GetNbreQuestion() == 0) {
            PrintBatchLine(Text(IDS_SOURCE_WITHOUT_QUESTIONS, {kind, source}));
            return false;
        }
        QString linkText;
        if (linkMode == kLinkByQuestion) {
            const qnr::CQuestion* link = FindQuestionByShortcut(*questionnaire, linkQuestion);
            if (!link) {
                PrintBatchLine(Text(IDS_LINK_QUESTION_NOT_FOUND, {linkQuestion, kind, source}));
                return false;
            }
            if (i == 0)
                mainLinkValue = -link->GetCodeQuestion();
            else
                linkText = QString::number(link->GetCodeQuestion());
        }

        SNewVolumeProperties properties;
        properties.ParentVolumeId = -1;
        properties.SourceType = sourceType;
        properties.IsMatchingStrict = false;
        for (const int method : m_cmdLineInfo.GetQuestionMatchingMethods())
            properties.QuestionMatchingMethods.append(quint32(method));
        for (const int method : m_cmdLineInfo.GetResponseMatchingMethods())
            properties.ResponseMatchingMethods.append(quint32(method));
        properties.MetaData.SourceStorageType = 0;
        properties.MetaData.SourceFilePathFormat = PATH_ABSOLUTE;
        properties.MetaData.SourceString = source;
        properties.CaseData = properties.MetaData;
        properties.InterviewMergeMethod = i == 0 || linkMode == kLinkByOrder ? 1 : 2;
        properties.MainVolumeLinkQuestionId = i == 0 ? 0 : mainLinkValue;
        properties.ThisVolumeLinkQuestionId = linkText;
        properties.CaseSensitiveMatching = true;
        properties.MatchUsingAncestorValues = false;
        const QString name = Text(IDS_BATCH_VOLUME_NAME, {i + 1});
        const int volumesBefore = wave->GetVolumeCount();
        const QString notAdded = Text(IDS_VOLUME_NOT_ADDED, {name});
        if (!ExecuteBatchCommand(
                std::make_unique<CCmdNewVolume>(m_pCampaign.get(), wave, name, properties),
                notAdded))
            return false;
        CVolume* volume = wave->GetVolumeCount() > volumesBefore
                              ? wave->GetVolume(wave->GetVolumeCount() - 1)
                              : nullptr;
        if (!volume) {
            PrintBatchLine(notAdded);
            return false;
        }
        // The questionnaire read above serves the reconciliation.
        volume->ReplaceQuestionnaire(std::move(questionnaire));
        if (!ExecuteBatchCommand(
                std::make_unique<CCmdAddVolAnalyseMatching>(m_pCampaign.get(), volume), notAdded))
            return false;
    }
    return true;
}

bool CWaveApp::ReconcileBatchWave()
{
    CWave* wave = m_pCampaign->FindWave(m_batchWaveId);
    SReconcileWaveOptions options;
    options.Interactive = false;
    options.Switches = &m_cmdLineInfo;
    options.KeepSourceCodes = m_cmdLineInfo.GetKeepSourceCodes();
    options.Matching = GetMatchingSettings(this);
    auto composite = MakeReconcileWaveCmd(m_pCampaign.get(), wave, options);
    const CCmdReconcileWave* reconcile = composite ? FindReconcileStep(*composite) : nullptr;
    std::unique_ptr<CCmdVirtual> command = std::move(composite);
    const bool done = ExecuteCommand(command, nullptr, nullptr, true);
    // The report is kept for the end of the run, which writes it: the whole report once the
    // reconciliation ran (its command is the history's when the step is done, still ours when a
    // later part of it failed), or what it wrote before it stopped.
    if (reconcile)
        m_batchReport = reconcile->GetReport();
    return done;
}

bool CWaveApp::ExecuteBatchCommand(std::unique_ptr<CCmdVirtual> command, const QString& failureLine)
{
    if (ExecuteCommand(command, nullptr, nullptr, true))
        return true;
    PrintBatchLine(failureLine);
    if (!command->GetErrorText().isEmpty())
        PrintBatchLine(command->GetErrorText());
    return false;
}

bool CWaveApp::WriteReconciliationReport(const CWave& wave, const QString& report,
                                         const QString& failure)
{
    // A run that keeps nothing (refused, report only, or its save failed) made the wave (and the
    // campaign) only for as long as it ran: the report says what it would have made, and that
    // nothing of it stays.
    QString insertion;
    if (m_newCampaign)
        insertion +=
            MakeReportLine(ReportClass::Title,
                           FormatReportText(m_batchKeptNothing ? IDS_WOULD_HAVE_CREATED_CAMPAIGN
                                                               : IDS_CREATED_CAMPAIGN,
                                            QFileInfo(m_campaignPath).fileName()));
    insertion += MakeReportLine(
        ReportClass::Title,
        FormatReportText(m_batchKeptNothing ? IDS_WOULD_HAVE_CREATED_WAVE : IDS_CREATED_WAVE,
                         wave.GetName()));
    if (m_batchKeptNothing)
        insertion += MakeReportLine(ReportClass::Title,
                                    LoadString(m_newCampaign ? IDS_NOTHING_KEPT_FILE_REMOVED
                                                             : IDS_NOTHING_KEPT_FILE_UNCHANGED));

    // Before the first paragraph after the command-line line; at the head without that line. The
    // failure goes before the command-line paragraph, where the reconciliation's own failures
    // go.
    QString text = report;
    if (m_batchKeptNothing)
        ReportAdditionsNotKept(text);
    const QString commandLine = LoadString(IDS_COMMAND_LINE).section(QStringLiteral("%s"), 0, 0);
    qsizetype at = 0;
    qsizetype failureAt = 0;
    if (const qsizetype line = text.indexOf(commandLine); line >= 0) {
        at = text.indexOf(QStringLiteral("<p"), line, Qt::CaseInsensitive);
        if (at < 0)
            at = text.size();
        failureAt = text.lastIndexOf(QStringLiteral("<p"), line, Qt::CaseInsensitive);
        if (failureAt < 0)
            failureAt = line;
    }
    text.insert(at, insertion);
    if (!failure.isEmpty())
        text.insert(failureAt, MakeReportLine(ReportClass::Failure, failure.toHtmlEscaped()));

    QString missingFolder;
    const QString path =
        GetReconciliationReportPath(wave.GetName(), GetReportPathSettings(*this), &missingFolder);
    // The command line's output folder is not there: the report goes beside the campaign, and
    // the run says where.
    if (!missingFolder.isEmpty())
        PrintBatchLine(Text(IDS_REPORT_FOLDER_MISSING, {WholePath(missingFolder), path}));
    if (QString reason; !WriteTextFile(text, path, &reason)) {
        PrintBatchLine(Text(IDS_REPORT_NOT_WRITTEN, {path, reason}));
        m_batchReportFailed = true;
        return false;
    }
    m_batchReportWritten = true;
    m_batchReportPath = WholePath(path);
    return true;
}

bool CWaveApp::OpenCampaignHeadless(const QString& path, QString& errorText)
{
    errorText.clear();
    std::unique_ptr<CDBAccess> storage = MakeStorage();
    auto campaign = std::make_unique<CCampaign>();
    SLoadCampaignRecord record;
    record.Campaign = campaign.get();
    record.DBAccess = storage.get();
    record.Path = path;
    record.ShowMessages = false;
    if (!LoadCampaign(record)) {
        errorText = record.ErrorText;
        return false;
    }
    // What the reads put right in the file is told, as the window's open shows it.
    for (const QString& warning : storage->GetWarnings())
        PrintBatchLine(warning);

    DestroyCampaignObjects();
    CreateCampaignObjects(std::move(storage), std::move(campaign));
    SetCampaignPath(path);
    m_highestVolumeIdAtLoad = m_pCampaign->GetMaxVolumeId();
    MarkSaved();

    // A file of an older program is brought up to date in memory; its file follows in the
    // save's own transaction, so that a run that ends without saving leaves it as it is. A
    // newer file is left as it is.
    if (!IsCampaignVersionCurrent()) {
        const QString fileVersion = m_pCampaign->GetVersionNumber();
        m_pCampaign->MoveToMostRecentVersion();
        m_pDBAccess->UpgradeWithNextSave(fileVersion);
    }

    SSourceComparisonLists lists;
    if (!CompareSourcesParallel(nullptr, *m_pCampaign, lists, m_sourceCheckThreads)) {
        errorText = LoadString(lists.MissingSourceFiles.empty() ? IDS_CAMPAIGN_NOT_VALID
                                                                : IDS_SOURCE_FILES_MISSING);
        return false;
    }
    return true;
}

void CWaveApp::PrintBatchLine(const QString& line) const
{
    if (m_batchOutput)
        m_batchOutput(line);
    else
        WriteStdOutLine(line);
}
