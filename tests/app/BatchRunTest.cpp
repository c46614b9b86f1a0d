// The batch run inside the test process, where a storage double can fail the steps that a real
// file hardly ever fails: the lines printed, the exit code and what stays on disk.

#include "ShellTestSupport.h"

#include "commands/CommandHistory.h"
#include "commands/MetaCmd.h"
#include "commands/ReconcileCommands.h"
#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/ReconciliationReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

using namespace pelko_wave;
using namespace shell_test;

namespace {

class BatchRunInProcess : public CShellTest
{
protected:
    BatchRunInProcess()
    {
        m_app.SetShellWindow(nullptr);
        m_app.SetBatchOutput([this](const QString& line) { m_lines << line; });
    }

    bool Run(const QStringList& arguments)
    {
        m_app.GetCmdLineInfo() = CWaveCmdLineInfo();
        EXPECT_TRUE(m_app.GetCmdLineInfo().ParseCommandLine(arguments));
        return m_app.RunCommandLine();
    }

    // Copies the waves' sources from the folder of the test data and runs each as a new wave of
    // the target campaign, new items and unmatched ones allowed, with the further switches given;
    // each run must save the campaign.
    void RunWaves(const char* folder, const QStringList& waves, const QString& target,
                  const QStringList& switches = {})
    {
        const QString data = QStringLiteral(PLIM_TEST_DATA_DIR "/") + QLatin1String(folder) + u'/';
        for (const QString& wave : waves)
            ASSERT_TRUE(QFile::copy(data + wave, Path(wave))) << qPrintable(wave);
        for (const QString& wave : waves) {
            m_lines.clear();
            ASSERT_TRUE(Run(QStringList{QStringLiteral("-source:") + Path(wave),
                                        QStringLiteral("-target:") + target,
                                        QStringLiteral("-A:QR"), QStringLiteral("-I:QR"),
                                        QStringLiteral("-output:") + Path("r.html")} +
                            switches))
                << qPrintable(wave);
            ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
        }
    }

    QStringList m_lines;
};

// The last line of a run whose campaign was not saved, sending the user to the report written.
QString ReportWrittenLine(const QString& report)
{
    return QStringLiteral("What the reconciliation found is in its report, written to '%1'.")
        .arg(report);
}

// A save that fails is said to have failed, and the last line names the report, written all the
// same, by its whole path: wherever it went (the output given, one given from the working folder,
// or beside the campaign).
TEST_F(BatchRunInProcess, AFailedSaveSaysSoAndLeavesTheFileAsItWas)
{
    const QString target = Path("coffee.duv");
    WriteCampaignFile(*MakeCampaign(), target);
    const QByteArray before = FileBytes(target);
    const QString source = CopySample(QStringLiteral("wave2.zoz"));
    ASSERT_TRUE(QDir().mkpath(Path("reports")));
    FailStorageAt(QStringLiteral("Save"));
    const QString saveFailed = QStringLiteral("PelkoPlim was unable to save the campaign due to "
                                              "a database error. The database error message "
                                              "returned was: \n\nError Save failed");
    struct SCase
    {
        const char* Name;
        QStringList Output;
        QString Report; // empty: the one new report beside the campaign
    };
    const SCase cases[] = {
        {"an output", {QStringLiteral("-output:") + Path("r.html")}, Path("r.html")},
        {"an output from the working folder",
         {QStringLiteral("-output:reports/r.html")},
         Path("reports/r.html")},
        {"no output", {}, QString()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_lines.clear();
        const QStringList reportsBefore = QDir(m_folder.path()).entryList({"*.html"});
        {
            const CWorkingFolder working(m_folder.path());
            EXPECT_FALSE(Run(QStringList{QStringLiteral("-source:") + source,
                                         QStringLiteral("-target:") + target,
                                         QStringLiteral("-A:QR"), QStringLiteral("-I:QR")} +
                             c.Output));
        }
        EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_FAILED);
        QString path = c.Report;
        if (path.isEmpty()) {
            QStringList reports = QDir(m_folder.path()).entryList({"*.html"});
            for (const QString& name : reportsBefore)
                reports.removeOne(name);
            ASSERT_EQ(reports.size(), 1) << qPrintable(reports.join(' '));
            path = Path(reports[0]);
        }
        EXPECT_EQ(m_lines, (QStringList{saveFailed, ReportWrittenLine(path)}));
        m_app.DestroyCampaignObjects();
        EXPECT_EQ(FileBytes(target), before);
        // The report of the reconciliation is written all the same, after the save, and says at
        // its head, before the command-line line, that nothing of it was saved and why.
        const QString report = QString::fromUtf8(FileBytes(path));
        const QString failure = MakeReportLine(ReportClass::Failure, saveFailed.toHtmlEscaped());
        const qsizetype failureAt = report.indexOf(failure);
        EXPECT_GE(failureAt, 0) << qPrintable(report);
        EXPECT_LT(failureAt, report.indexOf(QStringLiteral("Command line: ")));
        EXPECT_EQ(report.count(failure), 1);
        // Nothing of the wave was kept: the report says what the run would have made.
        EXPECT_TRUE(report.contains(QStringLiteral("Would have created wave \"")));
        EXPECT_TRUE(report.contains(
            QStringLiteral("None of it was kept: the campaign file was left as it was.")));
        EXPECT_FALSE(report.contains(QStringLiteral("Created wave")));
    }
}

// A campaign file in a folder that takes no new file is said to be in one, as the window's save
// says it: whether the run was to update it or make it, the folder is left as it was. The report
// of an update is written elsewhere all the same, saying at its head that nothing was saved.
TEST_F(BatchRunInProcess, ACampaignInAFolderThatCannotBeWrittenIsSaidToBeThere)
{
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString existing = Path("locked/coffee.duv");
    WriteCampaignFile(*MakeCampaign(), existing);
    const QByteArray before = FileBytes(existing);
    const QString source = CopySample(QStringLiteral("wave2.zoz"));
    // A folder that anyone may write, for the report.
    ASSERT_TRUE(QDir().mkpath(Path("reports")));
    ASSERT_TRUE(QFile::setPermissions(Path("reports"), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::WriteOther | QFile::ExeOther));
    const QString line = QStringLiteral("The campaign could not be saved in the folder '%1', which "
                                        "cannot be written. Nothing in it was changed.")
                             .arg(folder);
    struct SCase
    {
        const char* Name;
        QString Target;
        QString Report; // empty: none is written
    };
    const SCase cases[] = {
        {"an existing campaign", existing, Path("reports/update.html")},
        {"a new campaign", Path("locked/new.duv"), QString()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_lines.clear();
        {
            const CUnwritableFolder locked(folder);
            if (!locked.Unwritable())
                GTEST_SKIP() << "no way to make a folder that refuses new files here";
            EXPECT_FALSE(
                Run({QStringLiteral("-source:") + source, QStringLiteral("-target:") + c.Target,
                     QStringLiteral("-A:QR"), QStringLiteral("-I:QR"),
                     QStringLiteral("-output:") + Path("reports/update.html")}));
            m_app.DestroyCampaignObjects();
        }
        EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_FAILED);
        QStringList lines{line};
        if (!c.Report.isEmpty())
            lines << ReportWrittenLine(c.Report);
        EXPECT_EQ(m_lines, lines);
        EXPECT_EQ(FileBytes(existing), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"coffee.duv"});
        if (c.Report.isEmpty()) {
            EXPECT_TRUE(QDir(Path("reports")).isEmpty());
            continue;
        }
        const QString report = QString::fromUtf8(FileBytes(c.Report));
        EXPECT_TRUE(report.contains(MakeReportLine(ReportClass::Failure, line)))
            << qPrintable(report.left(2000));
        QFile::remove(c.Report);
    }
}

// A campaign file that cannot be written, in a folder that can, is said to be one, as its folder
// would be: the file stays as it was, and the report, written all the same, says at its head, as
// text, why nothing was saved, whatever its path holds. A run that only reports needs no save.
TEST_F(BatchRunInProcess, ACampaignFileThatCannotBeWrittenIsSaidToBeOne)
{
    const QString folder = Path("R&D <2>");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/coffee.duv");
    WriteCampaignFile(*MakeCampaign(), file);
    const QByteArray before = FileBytes(file);
    const QString source = CopySample(QStringLiteral("wave2.zoz"));
    const QString line = QStringLiteral("The campaign could not be saved in the file '%1', which "
                                        "cannot be written. Nothing in it was changed.")
                             .arg(file);
    const QString report = folder + QStringLiteral("/report.html");
    struct SCase
    {
        const char* Name;
        QStringList Extra;
        CWaveApp::EBatchExitCode ExitCode;
        QStringList Lines;
    };
    const SCase cases[] = {
        {"an update", {}, CWaveApp::BATCH_FAILED, {line, ReportWrittenLine(report)}},
        {"a report only",
         {QStringLiteral("-R")},
         CWaveApp::BATCH_DONE,
         {QStringLiteral("The new wave was added successfully but the DUV was not updated. Check "
                         "the report for details.")}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_lines.clear();
        {
            const CUnwritableFiles locked({file});
            if (!locked.Unwritable())
                GTEST_SKIP() << "no way to make a file that refuses to be written here";
            EXPECT_EQ(
                Run(QStringList{QStringLiteral("-source:") + source,
                                QStringLiteral("-target:") + file, QStringLiteral("-A:QR"),
                                QStringLiteral("-I:QR"), QStringLiteral("-output:") + report} +
                    c.Extra),
                c.ExitCode == CWaveApp::BATCH_DONE);
            m_app.DestroyCampaignObjects();
        }
        EXPECT_EQ(m_app.GetExitCode(), c.ExitCode);
        EXPECT_EQ(m_lines, c.Lines);
        EXPECT_EQ(FileBytes(file), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                         QDir::Name),
                  (QStringList{"coffee.duv", "report.html"}));
        const QString text = QString::fromUtf8(FileBytes(report));
        EXPECT_TRUE(text.startsWith(QStringLiteral("<html"))) << qPrintable(text.left(200));
        if (c.ExitCode == CWaveApp::BATCH_FAILED) {
            EXPECT_TRUE(text.contains(MakeReportLine(ReportClass::Failure, line.toHtmlEscaped())))
                << qPrintable(text.left(2000));
            EXPECT_FALSE(text.contains(line)) << qPrintable(text.left(2000));
        }
        QFile::remove(report);
    }
}

// A source's own fault is named first, as the new-volume wizard names it: here the campaign
// would be made beside the source, in a folder that takes no new file, and the run says what is
// wrong with the source rather than with the folder.
TEST_F(BatchRunInProcess, ASourceIsNamedByItsOwnFaultAsTheWizardNamesIt)
{
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/questionnaires")));
    const QString pipe = folder + QStringLiteral("/pipe.zoz");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    const QString secret = CopySample(QStringLiteral("wave1.zoz"), QStringLiteral("locked/s.zoz"));
    const QString missing = folder + QStringLiteral("/missing.zoz");
    const QString questionnaires = folder + QStringLiteral("/questionnaires");
    const auto notOpened = [](const QString& source, const char* reason) {
        return QStringList{QStringLiteral("Unable to open the source file at '%1'").arg(source),
                           QString::fromUtf8(reason)};
    };
    struct SCase
    {
        QString Source;
        QStringList Lines;
    };
    const SCase cases[] = {
        {missing,
         {QStringLiteral("The source file '%1' specified in the command line could not be found.")
              .arg(missing)}},
        {questionnaires,
         {QStringLiteral("The source '%1' specified in the command line is a folder: name a file "
                         "in it.")
              .arg(questionnaires)}},
        {pipe, notOpened(pipe, "This is not an ordinary file (a device or a pipe): choose a "
                               "questionnaire file.")},
        {secret, notOpened(secret, "The file cannot be read: you have no permission to read it.")},
    };
    COrdinaryUserScope user;
    user.OpenFoldersAbove(folder);
    user.SetPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                    QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    user.SetPermissions(secret, QFile::WriteOwner);
    user.BecomeOrdinaryUser();
    if (QTemporaryFile probe(folder + QStringLiteral("/XXXXXX")); probe.open())
        GTEST_SKIP() << "no way to make a folder that refuses new files here";
    if (QFile file(secret); file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no way to make a file that cannot be read here";
    for (const SCase& c : cases) {
        SCOPED_TRACE(qPrintable(c.Source));
        m_lines.clear();
        EXPECT_FALSE(Run({QStringLiteral("-source:") + c.Source, QStringLiteral("-A:QR")}));
        EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_FAILED);
        EXPECT_EQ(m_lines, c.Lines);
        m_app.DestroyCampaignObjects();
    }
}

// A list of sources that cannot be read is named by its whole path and its fault, in the
// new-volume wizard's words for a source, before anything is said of the target: here one the
// user may not read, alone, after a list that can be read, and beside a folder named like a list.
TEST_F(BatchRunInProcess, AListFileThatCannotBeReadIsNamedWithWhy)
{
    const QString secret = CopySample(QStringLiteral("wave1.zoz"), QStringLiteral("secret.txt"));
    const QString readable = Path("readable.txt");
    {
        QFile list(readable);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        ASSERT_GT(list.write(CopySample(QStringLiteral("wave1.zoz")).toUtf8() + '\n'), 0);
    }
    ASSERT_TRUE(QDir().mkpath(Path("folder.txt")));
    // A file is no folder for the campaign: that fault of the target is not the one told.
    ASSERT_TRUE(QFile::copy(readable, Path("notes.duv")));
    const QStringList noPermission = {
        QStringLiteral("The list file '%1' could not be read.").arg(secret),
        QStringLiteral("The file cannot be read: you have no permission to read it.")};
    struct SCase
    {
        const char* Name;
        QStringList Sources;
        QStringList Lines;
    };
    const SCase cases[] = {
        {"alone", {secret}, noPermission},
        {"after a list that can be read", {readable, secret}, noPermission},
        {"beside a folder",
         {Path("folder.txt"), secret},
         QStringList{
             QStringLiteral("The list file '%1' could not be read.").arg(Path("folder.txt")),
             QStringLiteral("This is a folder: choose a file in it.")} +
             noPermission},
    };
    {
        COrdinaryUserScope user;
        user.OpenFoldersAbove(secret);
        user.SetPermissions(secret, QFile::WriteOwner);
        user.BecomeOrdinaryUser();
        if (QFile file(secret); file.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "no way to make a file that cannot be read here";
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.Name);
            m_lines.clear();
            QStringList arguments{QStringLiteral("-A:QR"),
                                  QStringLiteral("-target:") + Path("notes.duv/new.duv")};
            for (const QString& source : c.Sources)
                arguments << QStringLiteral("-source:") + source;
            EXPECT_FALSE(Run(arguments));
            EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_FAILED);
            EXPECT_EQ(m_lines, c.Lines);
            m_app.DestroyCampaignObjects();
        }
    }
    // Nothing was made: no campaign, no report.
    EXPECT_EQ(QDir(m_folder.path()).entryList({"*.duv", "*.html"}), QStringList{"notes.duv"});
}

// The campaign file as the program writes it, noting whether the report was there at the save.
class CReportWatchingStorage : public CDBAccessDAO
{
public:
    CReportWatchingStorage(QString report, QStringList& seen)
        : m_report(std::move(report)), m_seen(seen)
    {
    }
    bool Save(const CCampaign& campaign) override
    {
        m_seen << (QFileInfo::exists(m_report) ? QStringLiteral("report there")
                                               : QStringLiteral("no report yet"));
        return CDBAccessDAO::Save(campaign);
    }

private:
    QString m_report;
    QStringList& m_seen;
};

TEST_F(BatchRunInProcess, TheReportIsWrittenAfterTheSave)
{
    const QString report = Path("r.html");
    QStringList seen;
    m_app.SetStorageFactory([&] { return std::make_unique<CReportWatchingStorage>(report, seen); });
    const QString source = CopySample(QStringLiteral("wave1.zoz"));
    EXPECT_TRUE(Run({QStringLiteral("-source:") + source, QStringLiteral("-A:QR"),
                     QStringLiteral("-output:") + report}));
    EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
    EXPECT_EQ(seen, QStringList{"no report yet"});
    EXPECT_TRUE(QFileInfo::exists(report));
}

// A campaign file that cannot be made, or saved once made, stops the run; a run that reconciled
// the wave before its save failed names the report it wrote.
TEST_F(BatchRunInProcess, ACampaignFileThatCannotBeMadeStopsTheRun)
{
    const QString source = CopySample(QStringLiteral("wave1.zoz"));
    const QString report = Path("r.html");
    struct SCase
    {
        const char* Step;
        QStringList After; // the lines after the one of the failure
    };
    const SCase cases[] = {
        {"CreateDatabase", {}},
        {"Save", {ReportWrittenLine(report)}},
    };
    for (const SCase& c : cases) {
        const char* step = c.Step;
        FailStorageAt(QLatin1String(step));
        m_lines.clear();
        EXPECT_FALSE(Run({QStringLiteral("-source:") + source, QStringLiteral("-A:QR"),
                          QStringLiteral("-output:") + report}))
            << step;
        EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_FAILED) << step;
        ASSERT_EQ(m_lines.size(), 1 + c.After.size()) << step;
        EXPECT_TRUE(m_lines[0].endsWith(QStringLiteral("\n\nError %1 failed").arg(step)))
            << qPrintable(m_lines[0]);
        EXPECT_EQ(m_lines.mid(1), c.After) << step;
        EXPECT_EQ(QFileInfo::exists(report), !c.After.isEmpty()) << step;
        // The empty campaign file made for the run does not stay.
        EXPECT_FALSE(QFileInfo::exists(Path("wave1.duv"))) << step;
        m_app.DestroyCampaignObjects();
    }
}

// A tracker whose second wave adds a brand to the shared list that a question and a loop take
// their categories from: the new brand is a new response of both, in the report and in the
// campaign; the shop list that a new question of the wave refers to and the document lacks is
// told in the report.
TEST_F(BatchRunInProcess, ABrandAddedToASharedListIsANewResponseInTheReport)
{
    const QString data = QStringLiteral(PLIM_TEST_DATA_DIR "/shared-list-tracker/");
    for (const char* wave : {"wave1.mdd", "wave2.mdd"})
        ASSERT_TRUE(QFile::copy(data + QLatin1String(wave), Path(QLatin1String(wave))));
    const QString target = Path("tracker.duv");
    ASSERT_TRUE(
        Run({QStringLiteral("-source:") + Path("wave1.mdd"), QStringLiteral("-target:") + target,
             QStringLiteral("-A:QR"), QStringLiteral("-output:") + Path("r1.html")}));
    ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
    const QString first = QString::fromUtf8(FileBytes(Path("r1.html")));
    EXPECT_FALSE(first.contains(QStringLiteral("Warning:"))) << qPrintable(first);

    m_lines.clear();
    ASSERT_TRUE(
        Run({QStringLiteral("-source:") + Path("wave2.mdd"), QStringLiteral("-target:") + target,
             QStringLiteral("-A:QR"), QStringLiteral("-output:") + Path("r2.html")}));
    ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
    const QString report = QString::fromUtf8(FileBytes(Path("r2.html")));
    EXPECT_EQ(report.count(QStringLiteral("Source response \"Brand D\" (ID 4)")), 2)
        << qPrintable(report);
    const QStringList warnings = report.split(u'\n')
                                     .filter(QStringLiteral("Warning: "))
                                     .filter(QStringLiteral("_LST_SHOPS"));
    ASSERT_EQ(warnings.size(), 1) << qPrintable(report);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("wave2.mdd"))) << qPrintable(warnings[0]);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("&quot;Shops&quot;")))
        << qPrintable(warnings[0]);

    const CCampaign& campaign = *m_app.GetCampaign();
    for (const char* shortcut : {"Aware", "BrandLoop"}) {
        const CQuestion* question = campaign.FindQuestionByShortcut(QLatin1String(shortcut));
        ASSERT_NE(question, nullptr) << shortcut;
        QStringList captions;
        for (const CModality* response : question->GetModalities())
            captions << response->GetShortCaption(campaign.GetDefaultLanguageId());
        EXPECT_TRUE(captions.contains(QStringLiteral("Brand D"))) << shortcut;
        EXPECT_EQ(captions.size(), QLatin1String(shortcut) == QLatin1String("Aware") ? 5 : 4);
    }
}

// A study whose loops, grid and block repeat the names of the questions they hold, and a
// selection of its questions reconciled onto it by the batch run's own methods (the campaign's
// questions that the selection lacks let go): every question of the selection, the block's "Q1"
// and the "_scale" of a loop and of a grid included, pairs with the question of the whole study
// that it is, and each of its responses with that question's own.
TEST_F(BatchRunInProcess, QuestionsOfLoopsPairWithTheirOwnThroughTheirFullNames)
{
    const QString data = QStringLiteral(PLIM_TEST_DATA_DIR "/loop-study/");
    for (const char* file : {"study.mdd", "selection.mdd"})
        ASSERT_TRUE(QFile::copy(data + QLatin1String(file), Path(QLatin1String(file))));
    const QString target = Path("study.duv");
    for (const char* file : {"study.mdd", "selection.mdd"}) {
        m_lines.clear();
        ASSERT_TRUE(Run({QStringLiteral("-source:") + Path(QLatin1String(file)),
                         QStringLiteral("-target:") + target, QStringLiteral("-A:QR"),
                         QStringLiteral("-I:QR"),
                         QStringLiteral("-output:") + Path(QStringLiteral("report.html"))}))
            << file;
        ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
    }

    const CCampaign& campaign = *m_app.GetCampaign();
    ASSERT_EQ(campaign.GetWaveCount(), 2);
    ASSERT_EQ(campaign.GetWave(0)->GetVolumeCount(), 1);
    ASSERT_EQ(campaign.GetWave(1)->GetVolumeCount(), 1);
    const CVolume& whole = *campaign.GetWave(0)->GetVolume(0);
    const CVolume& selection = *campaign.GetWave(1)->GetVolume(0);
    // The campaign questions and responses of the whole study by their source codes: a question
    // keeps its code from one document to the other.
    QMap<QString, int> questionOfCode;
    for (int i = 0; i < whole.GetQuestionMatchingCount(); ++i) {
        const CQuestionMatching& m = *whole.GetQuestionMatching(i);
        questionOfCode.insert(m.GetSourceId(), m.GetQuestionId());
    }
    QMap<QPair<int, QString>, int> responseOfCode;
    for (int i = 0; i < whole.GetModalityMatchingCount(); ++i) {
        const CModalityMatching& m = *whole.GetModalityMatching(i);
        responseOfCode.insert({m.GetQuestionId(), m.GetModalitySourceId()}, m.GetModalityId());
    }
    // No question of the selection is new; the reserved question that holds the waves is left
    // out of the pairs, its response of the second wave is the only new one.
    EXPECT_EQ(campaign.GetQuestionCount(), questionOfCode.size());
    EXPECT_EQ(campaign.GetModalityCount(), responseOfCode.size() + 1);

    QStringList paired;
    for (int i = 0; i < selection.GetQuestionMatchingCount(); ++i) {
        const CQuestionMatching& m = *selection.GetQuestionMatching(i);
        const CQuestion* question = campaign.GetQuestionById(m.GetQuestionId());
        ASSERT_NE(question, nullptr);
        if (campaign.IsReservedQuestion(question))
            continue;
        EXPECT_EQ(m.GetQuestionId(), questionOfCode.value(m.GetSourceId(), -1))
            << qPrintable(question->GetShortcut());
        paired << question->GetShortcut();
    }
    paired.sort();
    EXPECT_EQ(paired, (QStringList{"Block", "Block.Q1", "G20", "G20._scale", "Gender", "S115",
                                   "S115._scale"}));
    int responses = 0;
    for (int i = 0; i < selection.GetModalityMatchingCount(); ++i) {
        const CModalityMatching& m = *selection.GetModalityMatching(i);
        const CQuestion* question = campaign.GetQuestionById(m.GetQuestionId());
        const CModality* response = campaign.GetModalityById(m.GetModalityId());
        ASSERT_NE(question, nullptr);
        ASSERT_NE(response, nullptr);
        if (campaign.IsReservedQuestion(question))
            continue;
        EXPECT_EQ(m.GetModalityId(),
                  responseOfCode.value({m.GetQuestionId(), m.GetModalitySourceId()}, -1))
            << qPrintable(question->GetShortcut()) << ": "
            << qPrintable(response->GetShortCaption(campaign.GetDefaultLanguageId()));
        ++responses;
    }
    // The iterations of S115 and G20 (2 each), the block's Q1 (2), S115's scale (5), G20's (3)
    // and Gender (2).
    EXPECT_EQ(responses, 16);
}

// One study exported as Triple-S (answers coded 1, 2, 3 ...) and as a Dimensions document (the
// same answers as the categories _1, _2, _3 ..., their captions differing by their punctuation),
// reconciled as two waves by the batch run's own methods, in both orders: every question of the
// second wave pairs with its own, every answer with its own by its entry code, nothing is new,
// the entry codes stay as each source wrote them, and the campaign agrees with its sources.
TEST_F(BatchRunInProcess, AnswersCodedInTwoFormatsPairByTheirEntryCodesInEitherOrder)
{
    const QString data = QStringLiteral(PLIM_TEST_DATA_DIR "/codes-study/");
    for (const char* file : {"study.sss", "study.mdd"})
        ASSERT_TRUE(QFile::copy(data + QLatin1String(file), Path(QLatin1String(file))));
    for (const bool tripleSFirst : {true, false}) {
        SCOPED_TRACE(tripleSFirst ? "Triple-S first" : "Dimensions first");
        const QString first = Path(tripleSFirst ? "study.sss" : "study.mdd");
        const QString second = Path(tripleSFirst ? "study.mdd" : "study.sss");
        const QString target = Path(tripleSFirst ? "a.duv" : "b.duv");
        for (const QString& source : {first, second}) {
            m_lines.clear();
            ASSERT_TRUE(
                Run({QStringLiteral("-source:") + source, QStringLiteral("-target:") + target,
                     QStringLiteral("-A:QR"), QStringLiteral("-I:QR"),
                     QStringLiteral("-output:") + Path("r.html")}));
            ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
        }

        CCampaign& campaign = *m_app.GetCampaign();
        ASSERT_EQ(campaign.GetWaveCount(), 2);
        const CVolume& firstVolume = *campaign.GetWave(0)->GetVolume(0);
        const CVolume& secondVolume = *campaign.GetWave(1)->GetVolume(0);
        // Satisfaction 5, Brands 3, Gender 2, and the reserved question's response of each wave.
        EXPECT_EQ(campaign.GetModalityCount(), 10 + 2);
        QMap<QPair<int, QString>, int> responseOfCode;
        for (int i = 0; i < firstVolume.GetModalityMatchingCount(); ++i) {
            const CModalityMatching& m = *firstVolume.GetModalityMatching(i);
            responseOfCode.insert({m.GetQuestionId(), m.GetModalitySourceId()}, m.GetModalityId());
        }
        int paired = 0;
        for (int i = 0; i < secondVolume.GetModalityMatchingCount(); ++i) {
            const CModalityMatching& m = *secondVolume.GetModalityMatching(i);
            const CQuestion* question = campaign.GetQuestionById(m.GetQuestionId());
            ASSERT_NE(question, nullptr);
            if (campaign.IsReservedQuestion(question))
                continue;
            EXPECT_EQ(m.GetModalityId(),
                      responseOfCode.value({m.GetQuestionId(), m.GetModalitySourceId()}, -1))
                << qPrintable(question->GetShortcut()) << " "
                << qPrintable(m.GetModalitySourceId());
            ++paired;
        }
        EXPECT_EQ(paired, 10);
        const CQuestion* satisfaction =
            campaign.FindQuestionByShortcut(QStringLiteral("Satisfaction"));
        ASSERT_NE(satisfaction, nullptr);
        QStringList entryCodes;
        for (const CModality* response : satisfaction->GetModalities())
            entryCodes << response->GetEntryCode();
        const QStringList asRead = tripleSFirst ? QStringList{"1", "2", "3", "4", "9"}
                                                : QStringList{"_1", "_2", "_3", "_4", "dk"};
        EXPECT_EQ(entryCodes, asRead);
        SSourceComparisonLists lists;
        EXPECT_TRUE(CompareSourcesParallel(nullptr, campaign, lists, 1));
        m_app.DestroyCampaignObjects();
    }
}

// A tracker whose category map lists only the system categories, reconciled by the internal code
// method: the second wave inserts a brand in the middle of the shared list of brands. Every
// brand after it keeps its code, so each answer of the second wave pairs with its own (by the
// name it is entered under), never with its neighbour, and only the inserted brand is new.
TEST_F(BatchRunInProcess, AnInsertedBrandMovesNoOtherAnswerByInternalCode)
{
    const QString target = Path("beer.duv");
    ASSERT_NO_FATAL_FAILURE(RunWaves("brand-tracker", {"wave1.mdd", "wave2.mdd"}, target,
                                     {QStringLiteral("-M:S"), QStringLiteral("-N:I")}));

    CCampaign& campaign = *m_app.GetCampaign();
    ASSERT_EQ(campaign.GetWaveCount(), 2);
    const CVolume& second = *campaign.GetWave(1)->GetVolume(0);
    const qnr::CQuestionnaire& source = second.GetQuestionnaire();
    QStringList pairs;
    for (int i = 0; i < second.GetModalityMatchingCount(); ++i) {
        const CModalityMatching& m = *second.GetModalityMatching(i);
        const CQuestion* question = campaign.GetQuestionById(m.GetQuestionId());
        const CModality* response = campaign.GetModalityById(m.GetModalityId());
        ASSERT_NE(question, nullptr);
        ASSERT_NE(response, nullptr);
        if (campaign.IsReservedQuestion(question))
            continue;
        const qnr::CQuestion* sourceQuestion = nullptr;
        for (int q = 0; q < source.GetNbreQuestion(); ++q) {
            if (source.GetQuestion(q)->GetShortcut() == question->GetShortcut())
                sourceQuestion = source.GetQuestion(q);
        }
        ASSERT_NE(sourceQuestion, nullptr) << qPrintable(question->GetShortcut());
        const qnr::CModalite* answer =
            sourceQuestion->FindModaliteById(m.GetModalitySourceId().toInt());
        ASSERT_NE(answer, nullptr) << qPrintable(m.GetModalitySourceId());
        pairs << QStringLiteral("%1: %2 > %3")
                     .arg(question->GetShortcut(), response->GetEntryCode(),
                          answer->GetEntryCode());
    }
    pairs.sort();
    EXPECT_EQ(pairs, (QStringList{
                         "Aware: amstel > amstel",
                         "Aware: becks > becks",
                         "Aware: bia_giua > bia_giua",
                         "Aware: heineken > heineken",
                         "Aware: none > none",
                         "Aware: tiger > tiger",
                         "Preferred: amstel > amstel",
                         "Preferred: becks > becks",
                         "Preferred: bia_giua > bia_giua",
                         "Preferred: dk > dk",
                         "Preferred: heineken > heineken",
                         "Preferred: tiger > tiger",
                     }));
    // The inserted brand, in each question, is the only new response of the second wave (beside
    // the reserved question's response of each wave).
    EXPECT_EQ(campaign.GetModalityCount(), 10 + 2 + 2);
    const CQuestion* aware = campaign.FindQuestionByShortcut(QStringLiteral("Aware"));
    ASSERT_NE(aware, nullptr);
    const CModality* inserted = nullptr;
    for (const CModality* response : aware->GetModalities()) {
        if (response->GetEntryCode() == QLatin1String("bia_giua"))
            inserted = response;
    }
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(campaign.FindVolume(inserted->GetAppearanceVolumeId()), &second);
    SSourceComparisonLists lists;
    EXPECT_TRUE(CompareSourcesParallel(nullptr, campaign, lists, 1));
}

// One French study exported as Triple-S in the style of several exporters (a value's plain text a
// name made from the interview text beside it: "_1_15_ans" beside "1 - 15 ans", one escaping an
// apostrophe twice) and as a Dimensions document, reconciled as two waves in both orders with the
// new-volume wizard's default methods (questions by shortcut, responses by short caption alone):
// every answer pairs with the one whose label reads the same, nothing is new, and the campaign
// shows the interview texts as the captions. By the internal code method the answers pair too:
// the categories that the document's map lacks, "_87", "_08" ..., take the numbers that the
// Triple-S file codes them by.
TEST_F(BatchRunInProcess, AStudyInTwoFormatsPairsEveryAnswerWhoseLabelsReadTheSame)
{
    const QString data = QStringLiteral(PLIM_TEST_DATA_DIR "/exporter-study/");
    for (const char* file : {"study.sss", "study.mdd"})
        ASSERT_TRUE(QFile::copy(data + QLatin1String(file), Path(QLatin1String(file))));
    const QStringList shownCaptions = {"Exclusivement à l'hôpital/clinique",
                                       "Surtout en ville",
                                       "Je n\u2019ai pas de préférence",
                                       "1 - 15 ans",
                                       "16 - 24 ans",
                                       "25 ans et plus",
                                       "87 - La Redoute",
                                       "08",
                                       "\"fixe\"",
                                       "Autre magasin",
                                       "Aucun"};
    int run = 0;
    for (const char* responseMethod : {"-N:C", "-N:I"}) {
        for (const bool tripleSFirst : {true, false}) {
            SCOPED_TRACE(responseMethod);
            SCOPED_TRACE(tripleSFirst ? "Triple-S first" : "Dimensions first");
            const QString first = Path(tripleSFirst ? "study.sss" : "study.mdd");
            const QString second = Path(tripleSFirst ? "study.mdd" : "study.sss");
            const QString target = Path(QStringLiteral("s%1.duv").arg(run++));
            for (const QString& source : {first, second}) {
                m_lines.clear();
                ASSERT_TRUE(
                    Run({QStringLiteral("-source:") + source, QStringLiteral("-target:") + target,
                         QStringLiteral("-A:QR"), QStringLiteral("-I:QR"), QStringLiteral("-M:S"),
                         QString::fromLatin1(responseMethod),
                         QStringLiteral("-output:") + Path("r.html")}));
                ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE)
                    << qPrintable(m_lines.join('\n'));
            }

            CCampaign& campaign = *m_app.GetCampaign();
            ASSERT_EQ(campaign.GetWaveCount(), 2);
            const int language = campaign.GetDefaultLanguageId();
            const CVolume& firstVolume = *campaign.GetWave(0)->GetVolume(0);
            const CVolume& secondVolume = *campaign.GetWave(1)->GetVolume(0);
            const qnr::CQuestionnaire& secondSource = secondVolume.GetQuestionnaire();
            // Lieu 3, Age 3, Magasins 5, and the reserved question's response of each wave:
            // nothing new in the second wave.
            EXPECT_EQ(campaign.GetModalityCount(), 11 + 2);
            QStringList captions;
            for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
                const CQuestion& question = *campaign.GetQuestion(i);
                if (campaign.IsReservedQuestion(&question))
                    continue;
                for (const CModality* response : question.GetModalities())
                    captions << response->GetShortCaption(language);
            }
            EXPECT_EQ(captions, shownCaptions);
            // Each answer of the second wave pairs with the campaign response whose caption reads
            // as its own.
            int paired = 0;
            for (int i = 0; i < secondVolume.GetModalityMatchingCount(); ++i) {
                const CModalityMatching& m = *secondVolume.GetModalityMatching(i);
                const CQuestion* question = campaign.GetQuestionById(m.GetQuestionId());
                const CModality* response = campaign.GetModalityById(m.GetModalityId());
                ASSERT_NE(question, nullptr);
                ASSERT_NE(response, nullptr);
                if (campaign.IsReservedQuestion(question))
                    continue;
                const CQuestionMatching* questionMatching =
                    secondVolume.FindQuestionMatchingInherited(question->GetQuestionId(),
                                                               secondVolume.GetVolumeId());
                ASSERT_NE(questionMatching, nullptr);
                const qnr::CQuestion* sourceQuestion =
                    secondSource.FindQuestionById(questionMatching->GetSourceId().toInt());
                ASSERT_NE(sourceQuestion, nullptr);
                const qnr::CModalite* source =
                    sourceQuestion->FindModaliteById(m.GetModalitySourceId().toInt());
                ASSERT_NE(source, nullptr) << qPrintable(m.GetModalitySourceId());
                EXPECT_EQ(source->GetLocalisedShortCaption(language),
                          response->GetShortCaption(language));
                ++paired;
            }
            EXPECT_EQ(paired, 11);
            EXPECT_EQ(firstVolume.GetModalityMatchingCount(),
                      secondVolume.GetModalityMatchingCount());
            SSourceComparisonLists lists;
            EXPECT_TRUE(CompareSourcesParallel(nullptr, campaign, lists, 1));
            m_app.DestroyCampaignObjects();
        }
    }
}

// Two unrelated answers captioned "." alone, "_98" in the first wave and "_96" in the second, do
// not pair by short caption: a caption with no letter or digit says nothing of its answer. The
// second wave's is a new response; the answers captioned by words pair as before.
TEST_F(BatchRunInProcess, AnswersCaptionedByASignAloneDoNotPairByCaption)
{
    const QString target = Path("signs.duv");
    ASSERT_NO_FATAL_FAILURE(RunWaves("sign-captions", {"wave1.mdd", "wave2.mdd"}, target,
                                     {QStringLiteral("-M:S"), QStringLiteral("-N:C")}));

    CCampaign& campaign = *m_app.GetCampaign();
    ASSERT_EQ(campaign.GetWaveCount(), 2);
    const CQuestion* reason = campaign.FindQuestionByShortcut(QStringLiteral("Reason"));
    ASSERT_NE(reason, nullptr);
    QStringList entryCodes;
    for (const CModality* response : reason->GetModalities())
        entryCodes << response->GetEntryCode();
    EXPECT_EQ(entryCodes, (QStringList{"_1", "_2", "_98", "_96"}));
    const CVolume& second = *campaign.GetWave(1)->GetVolume(0);
    QMap<QString, QString> matchedTo; // the campaign response's entry code -> the source code
    for (int i = 0; i < second.GetModalityMatchingCount(); ++i) {
        const CModalityMatching& m = *second.GetModalityMatching(i);
        if (m.GetQuestionId() == reason->GetQuestionId())
            matchedTo.insert(campaign.GetModalityById(m.GetModalityId())->GetEntryCode(),
                             m.GetModalitySourceId());
    }
    EXPECT_EQ(matchedTo, (QMap<QString, QString>{{"_1", "1"}, {"_2", "2"}, {"_96", "96"}}));
}

// A Dimensions tracker whose grids label their inner questions only by the iteration's text
// ({@}): the second wave drops one grid and adds another. The new grid's "_scale" is a new
// campaign question rather than the dropped grid's, which is left unmatched in the wave; the
// grid both waves hold pairs with its own by its name.
TEST_F(BatchRunInProcess, AGridLabelledOnlyByItsIterationsTextPairsByItsNameOrNotAtAll)
{
    const QString target = Path("tracker.duv");
    ASSERT_NO_FATAL_FAILURE(RunWaves("grid-tracker", {"wave1.mdd", "wave2.mdd"}, target));

    CCampaign& campaign = *m_app.GetCampaign();
    ASSERT_EQ(campaign.GetWaveCount(), 2);
    const CVolume& second = *campaign.GetWave(1)->GetVolume(0);
    const int wave2 = campaign.GetWave(1)->GetWaveId();
    const qnr::CQuestionnaire& questionnaire = second.GetQuestionnaire();
    // Each campaign question matched in the second wave, by the shortcut of its source question.
    QMap<QString, QString> matchedTo;
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        const CQuestion& question = *campaign.GetQuestion(i);
        if (campaign.IsReservedQuestion(&question))
            continue;
        const CQuestionMatching* m =
            second.FindQuestionMatchingInherited(question.GetQuestionId(), second.GetVolumeId());
        const qnr::CQuestion* source =
            m ? questionnaire.FindQuestionById(m->GetSourceId().toInt()) : nullptr;
        matchedTo.insert(question.GetShortcut(), source ? source->GetShortcut() : QString());
    }
    EXPECT_EQ(matchedTo, (QMap<QString, QString>{{"Visits", "Visits"},
                                                 {"Places", ""},
                                                 {"Places._scale", ""},
                                                 {"Service", "Service"},
                                                 {"Service._scale", "Service._scale"},
                                                 {"Contact", "Contact"},
                                                 {"Contact._scale", "Contact._scale"}}));
    const CQuestion* contact = campaign.FindQuestionByShortcut(QStringLiteral("Contact._scale"));
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(campaign.FindVolume(contact->GetAppearanceVolumeId())->GetWaveId(), wave2);
    SSourceComparisonLists lists;
    EXPECT_TRUE(CompareSourcesParallel(nullptr, campaign, lists, 1));
}

// The link question is named as the source names it: a question of a block by its full name.
TEST_F(BatchRunInProcess, ALinkQuestionInABlockIsNamedByItsFullName)
{
    const QString source = Path("selection.mdd");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(PLIM_TEST_DATA_DIR "/loop-study/selection.mdd"), source));
    EXPECT_TRUE(Run({QStringLiteral("-source:") + source, QStringLiteral("-linkq:block.q1"),
                     QStringLiteral("-target:") + Path("a.duv"), QStringLiteral("-A:QR"),
                     QStringLiteral("-output:") + Path("a.html")}));
    EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
    m_app.DestroyCampaignObjects();

    m_lines.clear();
    EXPECT_FALSE(Run({QStringLiteral("-source:") + source, QStringLiteral("-linkq:Q1"),
                      QStringLiteral("-target:") + Path("b.duv"), QStringLiteral("-A:QR"),
                      QStringLiteral("-output:") + Path("b.html")}));
    EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_FAILED);
    EXPECT_TRUE(m_lines.contains(
        QStringLiteral("Unable to find the link question 'Q1' in the Dimensions document '%1'")
            .arg(source)))
        << qPrintable(m_lines.join('\n'));
}

TEST_F(BatchRunInProcess, TheReconciliationIsGivenTheMatchingOptionsHeld)
{
    const QString data = QStringLiteral(PLIM_TEST_DATA_DIR "/shared-list-tracker/");
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("wave1.mdd"), Path("wave1.mdd")));
    CNGramSettings nGram;
    nGram.SetNGramThreshold(70);
    m_app.SetNGramSettings(nGram);
    ASSERT_TRUE(Run({QStringLiteral("-source:") + Path("wave1.mdd"),
                     QStringLiteral("-target:") + Path("tracker.duv"), QStringLiteral("-A:QR"),
                     QStringLiteral("-output:") + Path("r1.html")}));
    ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));

    const auto* composite =
        dynamic_cast<const CMetaCmd*>(m_app.GetCommandHistory().GetUndoTopCommand());
    ASSERT_NE(composite, nullptr);
    const auto* reconcile = dynamic_cast<const CCmdReconcileWave*>(composite->GetCmd(0));
    ASSERT_NE(reconcile, nullptr);
    EXPECT_EQ(reconcile->GetOptions().Matching.GetMatchingThreshold(), double(0.7f));
}

// A study in languages that the system knows no names of, named from the locale data when the
// source is read: the campaign the batch run builds keeps every language's name and
// abbreviation, in the file it writes and when a later run opens that file to add a wave.
TEST_F(BatchRunInProcess, ACampaignBuiltKeepsTheNamesAndAbbreviationsOfItsLanguages)
{
    struct SLanguage
    {
        const char* tag;
        const char* id;
        const char* name;
        const char* abbreviation;
    };
    const SLanguage languages[] = {
        {"EN-GB", "0809", "English (United Kingdom)", "ENG"},
        {"xh-ZA", "0434", "Xhosa (South Africa)", "XHO"},
        {"zu-ZA", "0435", "Zulu (South Africa)", "ZUL"},
        {"or-IN", "0448", "Odia (India)", "ORI"},
        {"kn-IN", "044B", "Kannada (India)", "KAN"},
        {"ml-IN", "044C", "Malayalam (India)", "MAL"},
        {"as-IN", "044D", "Assamese (India)", "ASM"},
        {"mr-IN", "044E", "Marathi (India)", "MAR"},
    };
    QByteArray declared;
    QByteArray texts;
    for (const SLanguage& language : languages) {
        declared +=
            QByteArray("<language name=\"") + language.tag + "\" id=\"" + language.id + "\"/>";
        texts += QByteArray("<text context=\"QUESTION\" xml:lang=\"") + language.tag + "\">Age " +
                 language.tag + "</text>";
    }
    const QByteArray document =
        "<xml><mdm:metadata xmlns:mdm=\"urn:x\"><languages base=\"EN-GB\">" + declared +
        "</languages><definition><variable id=\"a\" name=\"Age\" type=\"1\">"
        "<labels context=\"LABEL\">" +
        texts + "</labels></variable></definition></mdm:metadata></xml>";
    for (const char* wave : {"wave1.mdd", "wave2.mdd"}) {
        QFile file(Path(QLatin1String(wave)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(document);
    }

    const QString target = Path("study.duv");
    const auto expectLanguages = [&](const CCampaign& campaign) {
        for (const SLanguage& expected : languages) {
            SCOPED_TRACE(expected.tag);
            const CLanguage* language =
                campaign.FindLanguage(QByteArray(expected.id).toInt(nullptr, 16));
            ASSERT_NE(language, nullptr);
            EXPECT_EQ(language->GetLanguageName(), QLatin1String(expected.name));
            EXPECT_EQ(language->GetLanguageAbbreviation(), QLatin1String(expected.abbreviation));
        }
    };
    for (const char* wave : {"wave1.mdd", "wave2.mdd"}) {
        SCOPED_TRACE(wave);
        m_lines.clear();
        ASSERT_TRUE(Run({QStringLiteral("-source:") + Path(QLatin1String(wave)),
                         QStringLiteral("-target:") + target, QStringLiteral("-A:QR")}));
        ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
        expectLanguages(*m_app.GetCampaign());
        const auto written = ReadBack(target);
        ASSERT_TRUE(written);
        expectLanguages(*written);
    }
}

// A run refused by its switches keeps nothing: its report says what the run would have made (the
// campaign, the wave, the new questions and responses), and that none of it was kept, in place of
// what a run that saves says it made.
TEST_F(BatchRunInProcess, ARefusedRunsReportSaysWhatItWouldHaveMadeAndThatNoneOfItWasKept)
{
    const QString first = CopySample(QStringLiteral("wave1.zoz"));
    const QString second = CopySample(QStringLiteral("wave2.zoz"));
    const QString campaign = Path("wave1.duv");
    const QString report = Path("r.html");
    const QString newQuestions = QStringLiteral("The following source questions in this volume "
                                                "could not be matched and would have been added "
                                                "as new campaign questions:");
    const QString newResponses = QStringLiteral("The following source responses in this question "
                                                "could not be matched and would have been added "
                                                "as new campaign responses:");
    struct SCase
    {
        const char* Name;
        QString Source;
        QStringList Switches;
        QStringList Said; // each a whole paragraph of the report
    };
    const SCase cases[] = {
        {"a new campaign, whose questions are all new",
         first,
         {},
         {QStringLiteral("Would have created campaign \"wave1.duv\""),
          QStringLiteral("Would have created wave \"Wave 1\""),
          QStringLiteral("None of it was kept: the campaign file was taken away again."),
          newQuestions}},
        {"a second wave with new questions",
         second,
         {QStringLiteral("-target:") + campaign},
         {QStringLiteral("Would have created wave \"Wave 2\""),
          QStringLiteral("None of it was kept: the campaign file was left as it was."),
          newQuestions}},
        // New questions allowed, and added for a while: the run then met new responses.
        {"a second wave with new responses",
         second,
         {QStringLiteral("-target:") + campaign, QStringLiteral("-A:Q"), QStringLiteral("-I:QR")},
         {QStringLiteral("Would have created wave \"Wave 2\""),
          QStringLiteral("None of it was kept: the campaign file was left as it was."),
          newQuestions, newResponses}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_lines.clear();
        const QByteArray before = FileBytes(campaign);
        EXPECT_TRUE(Run(QStringList{QStringLiteral("-source:") + c.Source,
                                    QStringLiteral("-output:") + report} +
                        c.Switches));
        EXPECT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_RECONCILIATION_REFUSED)
            << qPrintable(m_lines.join('\n'));
        m_app.DestroyCampaignObjects();
        EXPECT_EQ(FileBytes(campaign), before);
        const QString text = QString::fromUtf8(FileBytes(report));
        for (const QString& said : c.Said)
            EXPECT_TRUE(text.contains(QStringLiteral("\"/>\n") + said + QLatin1Char('\n')))
                << qPrintable(said) << "\n"
                << qPrintable(text);
        for (const char* unsaid : {"Created campaign", "Created wave", "and were added as new"})
            EXPECT_FALSE(text.contains(QLatin1String(unsaid))) << unsaid;
        // The first wave, saved, for the cases after it.
        if (!QFileInfo::exists(campaign)) {
            ASSERT_TRUE(Run({QStringLiteral("-source:") + first, QStringLiteral("-A:QR"),
                             QStringLiteral("-output:") + Path("first.html")}));
            ASSERT_EQ(m_app.GetExitCode(), CWaveApp::BATCH_DONE) << qPrintable(m_lines.join('\n'));
            m_app.DestroyCampaignObjects();
            // What a run that saves says it made.
            const QString saved = QString::fromUtf8(FileBytes(Path("first.html")));
            EXPECT_TRUE(saved.contains(QStringLiteral("Created campaign \"wave1.duv\"")));
            EXPECT_TRUE(saved.contains(QStringLiteral("Created wave \"Wave 1\"")));
            EXPECT_TRUE(
                saved.contains(QStringLiteral("and were added as new campaign questions:")));
            EXPECT_FALSE(saved.contains(QStringLiteral("None of it was kept")));
        }
    }
}

TEST_F(BatchRunInProcess, TheCreatedLinesGoAfterTheCommandLineLine)
{
    const QString output = Path("report.html");
    ASSERT_TRUE(m_app.GetCmdLineInfo().ParseCommandLine(
        {QStringLiteral("-source:x.zoz"), QStringLiteral("-output:") + output}));
    m_app.CreateCampaignObjects(nullptr, nullptr);
    m_app.SetCampaignPath(Path("study.duv"));
    CWave wave;
    wave.SetName(QStringLiteral("Wave <7>"));
    const QString created = QStringLiteral("<p class = \"indent0 fontBold color0\"/>\nCreated wave "
                                           "\"Wave &lt;7&gt;\"\n");
    struct SCase
    {
        QString Report;
        QString Expected;
    };
    const SCase cases[] = {
        {QStringLiteral("<html><P>Run\n<p>Command line: \"plim\"\n<p>Volume 1\n</html>"),
         QStringLiteral("<html><P>Run\n<p>Command line: \"plim\"\n") + created +
             QStringLiteral("<p>Volume 1\n</html>")},
        // A paragraph start in capitals counts too.
        {QStringLiteral("<p>Command line: \"plim\"\n<P>Volume 1"),
         QStringLiteral("<p>Command line: \"plim\"\n") + created + QStringLiteral("<P>Volume 1")},
        // No paragraph after the line: at the end.
        {QStringLiteral("<p>Command line: \"plim\"\n"),
         QStringLiteral("<p>Command line: \"plim\"\n") + created},
        // No command-line line: at the head.
        {QStringLiteral("<p>Volume 1"), created + QStringLiteral("<p>Volume 1")},
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(m_app.WriteReconciliationReport(wave, c.Report));
        EXPECT_EQ(QString::fromUtf8(FileBytes(output)), c.Expected) << qPrintable(c.Report);
    }
}

} // namespace
