/*
 * Builds waves of sample volumes into a campaign, reconciles them through the application's
 * campaign, and turns each run into texts a test can compare. AddSampleWave must come before
 * ReconcileSampleWave for the same wave, since the reconciliation reads the volumes and their
 * source paths from the campaign. SummariseVolume reads two things: the run's report, cut down to
 * one volume's section by its header line, and the question and response indexes the run left in
 * the campaign. MatchesGolden masks the lines that change between runs and then either compares
 * the report line by line with a file or, when PLIM_UPDATE_GOLDENS is set, rewrites that file.
 */
#include "SampleStudyRuns.h"

#include "EngineFixtures.h"

#include "app/EngineSettings.h"
#include "app/WaveApp.h"
#include "model/Campaign.h"
#include "model/CaptionLibrary.h"
#include "model/OptionRecords.h"
#include "platform/AppServices.h"
#include "reconcile/WaveReconciliation.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

using namespace pelko_wave;

namespace sample_study {

namespace {

// Resolves a bare file name against the samples folder, whose path is fixed when the test is
// compiled, through the PLIM_SOURCE_DIR string literal.
QString SamplePath(const QString& file)
{
    return QDir(QStringLiteral(PLIM_SOURCE_DIR "/samples")).filePath(file);
}

// The report lines of one volume: from its header to the next volume's.
QStringList VolumeSection(const QString& report, const QString& volumeName)
{
    const QStringList lines = engine_test::ReportLines(report);
    QStringList section;
    bool inside = false;
    for (const QString& line : lines) {
        // Each header, for a reconciled or a skipped volume, closes the section before it and
        // decides whether the following lines are kept. Lines before the first header are never
        // kept.
        const bool header =
            line.startsWith(QStringLiteral("indent0 fontBold color0|Reconciling")) ||
            line.startsWith(QStringLiteral("indent0 fontBold color0|Skipping"));
        if (header)
            inside = line.endsWith(QStringLiteral("\"%1\"").arg(volumeName));
        else if (inside)
            section.append(line);
    }
    return section;
}

// Per method name, the matchings made, from the lines of the question ("question") or the
// response ("response") sections, in the order the methods first appear.
QString MethodCounts(const QStringList& section, const QString& kind)
{
    // The optional "(s):" accepts lines that name one method or several. The whole method text is
    // captured as one name, so a list of methods counts as a single entry.
    static const QRegularExpression attempt(QStringLiteral(
        "\\|Attempting to match (\\w+)s using matching method(?:\\(s\\):)? (.*)\\.\\.\\.$"));
    static const QRegularExpression made(
        QStringLiteral("\\|(\\d+) new (\\w+) matchings? (?:were|was) made using th"));
    QStringList order;
    QMap<QString, int> counts;
    QString method;
    for (const QString& line : section) {
        const QRegularExpressionMatch a = attempt.match(line);
        if (a.hasMatch()) {
            // An attempt line for the other kind clears the current method, so the made-lines that
            // follow it are not credited to this kind's previous method.
            method = a.captured(1) == kind ? a.captured(2) : QString();
            if (!method.isEmpty() && !order.contains(method))
                order.append(method);
            continue;
        }
        const QRegularExpressionMatch m = made.match(line);
        // A made-line seen before any attempt of this kind is dropped. A method attempted twice
        // adds to the same count.
        if (m.hasMatch() && !method.isEmpty() && m.captured(2) == kind)
            counts[method] += m.captured(1).toInt();
    }
    QStringList parts;
    for (const QString& name : order)
        parts.append(QStringLiteral("%1 %2").arg(name).arg(counts.value(name)));
    return parts.join(QStringLiteral(", "));
}

QString JoinSet(const std::set<QString>& codes)
{
    // A std::set of QString orders codes as text, so "10" would come before "9". Sorting by toInt
    // restores number order: {"10", "2", "9"} becomes "2 9 10". A code that is not a number reads
    // as 0 and sorts first.
    QStringList list(codes.begin(), codes.end());
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return list.join(u' ');
}

} // namespace

QList<quint32> DefaultQuestionMethods()
{
    return {1, 2, 3};
}

QList<quint32> DefaultResponseMethods()
{
    return {2, 1};
}

void AddSampleWave(CCampaign& campaign, int waveId, int firstVolumeId,
                   const QList<SSampleVolume>& volumes)
{
    CWave* wave = engine_test::AddWave(campaign, waveId);
    // Ids are consecutive from firstVolumeId in list order. A later entry's ParentId can therefore
    // name an earlier entry of the same call or any volume already in the campaign.
    int volumeId = firstVolumeId;
    for (const SSampleVolume& setup : volumes) {
        auto volume = std::make_unique<CVolume>();
        volume->SetVolumeId(volumeId);
        volume->SetName(QStringLiteral("V%1").arg(volumeId));
        volume->SetWaveId(waveId);
        // A root volume stores its own id as the one it inherits from, not -1.
        volume->SetInheritsFromVolumeId(setup.ParentId < 0 ? volumeId : setup.ParentId);
        volume->SetSourceType(setup.SourceType);
        volume->SetQuestionMatchingMethods(setup.QuestionMethods);
        volume->SetResponseMatchingMethods(setup.ResponseMethods);
        volume->SetIsMatchingStrict(setup.Strict ? 1 : 0);
        volume->SetCaseSensitiveMatching(setup.CaseSensitive ? 1 : 0);
        volume->SetMatchUsingAncestorValues(setup.ParentValues ? 1 : 0);
        CSourcePath source;
        source.SourceFilePathFormat = PATH_ABSOLUTE;
        source.SourceString = SamplePath(setup.File);
        volume->SetMetaData(source);
        // The pointer is taken before ownership moves to the wave, so the parent link below can
        // still reach the volume.
        CVolume* raw = volume.get();
        wave->AddVolume(std::move(volume));
        if (setup.ParentId >= 0) {
            // FindVolume's result is used without a check, so the parent must already be in the
            // campaign. The link is made both ways: child to parent and parent to child.
            CVolume* parent = campaign.FindVolume(setup.ParentId);
            raw->SetParent(parent);
            parent->AddChildVolume(raw);
        }
        ++volumeId;
    }
}

void AddIncomeCaptionLibrary(CWaveApp& app)
{
    auto* group = new CResponseCaptionGroup(QStringLiteral("Under 20,000"));
    for (const char* text : {"Under 20,000", "Under 30,000"})
        group->AddCaption(std::make_unique<CResponseCaption>(QString::fromUtf8(text), group));
    // The first caption, "Under 20,000", becomes the group's base label.
    group->SetBaseLabelId(group->GetCaptionAt(0)->GetGuid());
    auto* library = new CResponseLibrary(QStringLiteral("Incomes"));
    library->AddGroup(group);
    app.GetCaptionGroupsToEdit().append(group);
    app.GetCaptionLibrariesToEdit().append(library);
}

SRun ReconcileSampleWave(int waveId, bool interactive, bool useCaptionLibraries)
{
    SRun run;
    // Uses the application's matching settings and command-line switches. The report text and the
    // per-volume results are written straight into the run.
    run.Result = ReconcileWave(*GetWaveApp()->GetCampaign(), waveId, run.Results, run.Report,
                               {.UseCaptionLibraries = useCaptionLibraries,
                                .Matching = GetMatchingSettings(GetWaveApp()),
                                .Interactive = interactive,
                                .Switches = &GetWaveApp()->GetCmdLineInfo()});
    // Read after the reconciliation returns, so the languages are those the run left current, not
    // those in force before it.
    run.Languages =
        QStringLiteral("%1/%2").arg(GetCurrentLanguageId()).arg(GetCurrentQuestionnaireLanguage());
    return run;
}

QString SummariseVolume(const SRun& run, int volumeId)
{
    const CCampaign& campaign = *GetWaveApp()->GetCampaign();
    const CVolume& volume = *campaign.FindVolume(volumeId);
    const QStringList section = VolumeSection(run.Report, volume.GetName());
    QStringList lines;
    lines << QStringLiteral("languages: %1").arg(run.Languages);
    lines << QStringLiteral("questions: %1").arg(MethodCounts(section, QStringLiteral("question")));
    lines << QStringLiteral("responses: %1").arg(MethodCounts(section, QStringLiteral("response")));

    QStringList broken;
    // A set is added only when it is not empty, so "broken:" stays blank when nothing broke.
    if (!volume.GetQuestionIndex().BrokenInherited.empty())
        broken << JoinSet(volume.GetQuestionIndex().BrokenInherited);
    std::set<int> matched;
    // Response breaks are checked only for questions this volume matches. Ids with no campaign
    // question are skipped.
    volume.CollectMatchedQuestionIds(volumeId, matched);
    for (const int id : matched) {
        const CQuestion* question = campaign.GetQuestionById(id);
        if (question && !question->GetResponseIndex().BrokenInherited.empty())
            broken << QStringLiteral("%1: %2").arg(
                question->GetShortcut(), JoinSet(question->GetResponseIndex().BrokenInherited));
    }
    lines << QStringLiteral("broken: %1").arg(broken.join(QStringLiteral("; ")));

    QStringList unmatched;
    // GetQuestionById is used without a check here, so every unmatched id must name a campaign
    // question. Each one prints as, for example, "Q5(13)".
    for (const int id : volume.GetQuestionIndex().UnmatchedQuestions)
        unmatched
            << QStringLiteral("%1(%2)").arg(campaign.GetQuestionById(id)->GetShortcut()).arg(id);
    lines << QStringLiteral("unmatched: %1").arg(unmatched.join(u' '));

    const auto found = run.Results.find(volumeId);
    QStringList newQuestions;
    QStringList newResponses;
    // When the volume has no entry in the results, both "new" lines stay empty.
    if (found != run.Results.end()) {
        const SReconcileResults& results = *found->second;
        std::set<int> createdIds;
        for (const CQuestion* question : results.CreatedQuestions) {
            createdIds.insert(question->GetQuestionId());
            newQuestions << QStringLiteral("%1 id %2 order %3")
                                .arg(question->GetShortcut())
                                .arg(question->GetQuestionId())
                                .arg(question->GetOrder());
        }
        for (const CModality* response : results.CreatedModalities) {
            // Responses of questions created in the same run are left out, because the new
            // question's line already covers them. Only responses added to existing questions are
            // listed.
            if (createdIds.count(response->GetQuestionId()))
                continue;
            const CQuestion* question = campaign.GetQuestionById(response->GetQuestionId());
            // The caption is read in the campaign's default language, whatever language is
            // current.
            newResponses << QStringLiteral("%1 \"%2\" id %3 order %4")
                                .arg(question->GetShortcut(),
                                     response->GetShortCaption(campaign.GetDefaultLanguageId()))
                                .arg(response->GetModalityId())
                                .arg(response->GetModalityOrder());
        }
    }
    lines << QStringLiteral("new questions: %1").arg(newQuestions.join(QStringLiteral(", ")));
    lines << QStringLiteral("new responses: %1").arg(newResponses.join(QStringLiteral(", ")));
    return lines.join(u'\n');
}

QString MaskReport(const QString& report)
{
    QString masked = report;
    // Each pattern needs a newline first, so only lines after the report's first can be masked.
    // The captured prefix is kept and the rest of the line replaced: "Command line: prog -x"
    // becomes "Command line: <command line>".
    static const QRegularExpression runDate(QStringLiteral("(\nReconciliation run )[^\n]*"));
    static const QRegularExpression commandLine(QStringLiteral("(\nCommand line: )[^\n]*"));
    masked.replace(runDate, QStringLiteral("\\1<date>"));
    masked.replace(commandLine, QStringLiteral("\\1<command line>"));
    return masked;
}

::testing::AssertionResult MatchesGolden(const QString& report, const QString& goldenName)
{
    const QString path = QDir(QStringLiteral(PLIM_TEST_DATA_DIR)).filePath(goldenName);
    const QByteArray actual = MaskReport(report).toUtf8();
    // In update mode the masked report is written and the check succeeds without comparing. A run
    // with the variable set therefore passes every golden check it writes.
    if (qEnvironmentVariableIsSet("PLIM_UPDATE_GOLDENS")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(actual) != actual.size())
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no golden file " << path.toStdString();
    const QList<QByteArray> expected = file.readAll().split('\n');
    const QList<QByteArray> lines = actual.split('\n');
    for (qsizetype i = 0; i < std::max(expected.size(), lines.size()); ++i) {
        const QByteArray a = lines.value(i);
        const QByteArray e = expected.value(i);
        if (a != e)
            return ::testing::AssertionFailure()
                   << goldenName.toStdString() << " line " << i + 1
                   << ":\n  actual:   " << a.toStdString() << "\n  expected: " << e.toStdString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace sample_study
