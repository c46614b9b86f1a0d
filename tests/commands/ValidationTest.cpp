/*
 * Checks the campaign validation that turns a source comparison into corrections. A fixture copies
 * the sample sources into a temporary folder, builds and reconciles the study's three waves, and
 * lets each test edit those copies and the campaign to create differences. Then the comparison
 * runs, and the validation worker runs on its own thread while this thread handles events. The
 * tests check that the differences are corrected in one undoable step, that saving and reloading
 * and undo and redo give matching dumps, and that commands run on the campaign's thread. Smaller
 * tests use a thread-noting application to cover entries that name nothing, new languages and the
 * issue count.
 */
#include "CommandTestSupport.h"
#include "EngineFixtures.h"
#include "SampleStudyRuns.h"

#include "app/WaveApp.h"
#include "commands/CampaignValidation.h"
#include "commands/CommandHistory.h"
#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "reconcile/SourceComparison.h"
#include "storage/DBAccess.h"
#include "support/ScriptedWindowServices.h"
#include "support/TestWaveApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace pelko_wave;
using namespace command_test;
using namespace sample_study;

namespace {

// Runs the validation worker on a thread of its own while this thread, which owns the
// application, waits for it in 30 ms steps handling its events, as the validation dialog does.
bool RunWorker(CValidationThreadParams& params)
{
    // Atomic because the worker writes it while this thread polls it; result can stay plain
    // because it is read only after join.
    std::atomic<bool> finished{false};
    unsigned result = 0;
    std::thread worker([&] {
        result = ValidationThreadProc(&params);
        finished = true;
    });
    // Handling events here lets work the worker hands to this thread run; the second test shows
    // the command runs on this thread, not on the worker.
    while (!finished) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    worker.join();
    // Success needs both the worker's return value of 1 and the Result flag it sets in params.
    return result == 1 && params.Result;
}

// The sample study copied into a folder of its own and reconciled: wave 1 from wave1.zoz, wave 2
// from wave2.zoz, wave 3 from wave3.zoz and wave3.mdd, each inheriting from the volume before.
class SampleValidation : public ::testing::Test
{
protected:
    // The order matters: the copies must exist before any wave is reconciled, and the waves are
    // added in order because each volume names the one before it as parent.
    SampleValidation()
    {
        // Only files whose names start with "wave" are copied, each into the temporary folder
        // under the same name.
        for (const QString& file :
             QDir(QStringLiteral(PLIM_SOURCE_DIR "/samples")).entryList({"wave*"}, QDir::Files))
            QFile::copy(QStringLiteral(PLIM_SOURCE_DIR "/samples/") + file, Copy(file));
        app.CreateCampaignObjects(nullptr, nullptr);
        // Parent -1 makes wave 1's volume a root; volume ids follow on, so wave 3's two volumes
        // get ids 3 and 4, and the mdd volume's parent is the zoz volume of its own wave.
        AddWave(1, 1, {Volume("wave1.zoz", SOURCE_ZOZ, -1)});
        AddWave(2, 2, {Volume("wave2.zoz", SOURCE_ZOZ, 1)});
        AddWave(3, 3,
                {Volume("wave3.zoz", SOURCE_ZOZ, 2), Volume("wave3.mdd", SOURCE_DIMENSIONS, 3)});
    }
    static SSampleVolume Volume(const char* file, int type, int parent)
    {
        SSampleVolume setup;
        setup.File = QString::fromLatin1(file);
        setup.SourceType = type;
        setup.ParentId = parent;
        return setup;
    }
    QString Copy(const QString& file) const { return folder.filePath(file); }
    CCampaign& Campaign() { return *app.GetCampaign(); }
    void AddWave(int waveId, int firstVolumeId, const QList<SSampleVolume>& volumes)
    {
        // Volumes take consecutive ids from firstVolumeId. Pointing each SourceString at the copy
        // makes reconciling and later comparisons read the editable copy, not the file under the
        // source tree.
        AddSampleWave(Campaign(), waveId, firstVolumeId, volumes);
        for (int i = 0; i < volumes.size(); ++i)
            Campaign().FindVolume(firstVolumeId + i)->GetMetaData().SourceString =
                Copy(volumes[i].File);
        // An ASSERT in a void helper leaves only the helper, but the failure still marks the test.
        ASSERT_TRUE(ReconcileSampleWave(waveId, true).Result);
    }
    // Replaces what the pattern finds in the copy of the file (it must find something).
    void Edit(const QString& file, const QString& pattern, const QString& with = QString())
    {
        // The whole file is read, changed in memory and written back over itself, so the pattern
        // sees the file as one string.
        QFile copy(Copy(file));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(copy.readAll());
        copy.close();
        const QString before = text;
        // DotMatchesEverything lets a lazy .*? run across lines, so one pattern can take out a
        // whole multi-line element; an empty replacement deletes the match.
        text.replace(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption),
                     with);
        // Guards against a pattern that silently matched nothing and so left the source unchanged.
        ASSERT_NE(text, before) << pattern.toStdString();
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(text.toUtf8());
    }
    // The comparison reads every volume's source again, as opening the campaign does.
    SSourceComparisonLists Compare()
    {
        SSourceComparisonLists lists;
        CompareSourcesParallel(nullptr, Campaign(), lists);
        return lists;
    }

    // The temporary folder, and every copy in it, is removed when the fixture is destroyed.
    QTemporaryDir folder;
    CScriptedWindowServices windows;
    CWaveApp app;
};

TEST_F(SampleValidation, TheCorrectionMakesTheCampaignCompareCleanAndOneUndoTakesItBack)
{
    // The sources: German added to wave 1; Q6 (id 14) gone from wave 2; Q2's Roast House
    // (response 50) gone from wave 3.
    Edit("wave1.zoz", QStringLiteral("(?<=<language id=\"1036\"/>)"),
         QStringLiteral("<language id=\"1031\"/>"));
    // The lazy .*? stops at the first closing tag, so only this one question block and its line
    // end are cut.
    Edit("wave2.zoz", QStringLiteral("    <question code=\"21\".*?</question>\n"));
    Edit("wave3.zoz",
         QStringLiteral("      <response code=\"6\" entry=\"roast_house\">.*?</response>\n"));
    // The campaign: Q5 (id 13) deleted in wave 2; D2's first band (the first response of
    // question 22) deleted in wave 1; D3 (id 23) and its responses gone altogether.
    Campaign().GetQuestionById(13)->SetIsDeleted(1);
    Campaign().GetQuestionById(13)->SetDeletionWaveId(2);
    CModality* band = Campaign().GetQuestionById(22)->GetModality(0);
    band->SetIsDeleted(1);
    band->SetDeletionWaveId(1);
    CQuestion* d3 = Campaign().GetQuestionById(23);
    // The responses are taken out of the campaign before their question. Holding the returned
    // objects keeps them alive until the test ends.
    const auto d3Responses = Campaign().RemoveModalities(
        QList<CModality*>(d3->GetModalities().begin(), d3->GetModalities().end()));
    const std::unique_ptr<CQuestion> d3Removed = Campaign().RemoveQuestion(23);
    // And D2's last band gone from the campaign, its question staying.
    CQuestion* d2 = Campaign().GetQuestionById(22);
    // The id is read before removal, because it is needed both to drop the band from its question
    // and from the campaign, and later to check the comparison.
    const int lastBand = d2->GetModality(d2->GetModalityCount() - 1)->GetModalityId();
    d2->RemoveModality(lastBand);
    const std::unique_ptr<CModality> bandRemoved = Campaign().RemoveModality(lastBand);

    // As a campaign read from its file shows it.
    Campaign().SetCurrentLanguageId(Campaign().GetDefaultLanguageId());

    SSourceComparisonLists lists = Compare();
    // Each kind of edit should land in its own list: removals in the campaign as missing, removals
    // in the sources as invalid matches, deletions as deleted matches, and the added language as
    // new.
    EXPECT_EQ(lists.MissingQuestions.count(23), 1u);
    EXPECT_EQ(lists.MissingModalities.count({22, lastBand}), 1u);
    EXPECT_EQ(lists.InvalidQuestionMatches.count(14), 1u);
    EXPECT_EQ(lists.InvalidModalityMatches.count({8, 50}), 1u);
    // GE is used because these lists can hold more than one entry for the same key.
    EXPECT_GE(lists.DeletedQuestionMatches.count(13), 2u);
    EXPECT_GE(lists.DeletedModalityMatches.count({22, band->GetModalityId()}), 1u);
    ASSERT_EQ(lists.NewLanguages.size(), 1u);
    EXPECT_EQ(lists.NewLanguages.begin()->second.LanguageId, 1031);
    EXPECT_TRUE(lists.MissingSourceFiles.empty());

    // Taken before validation so that undo can be checked against it.
    const QString before = Dump(Campaign());
    CValidationThreadParams params;
    params.Campaign = &Campaign();
    params.App = &app;
    params.Lists = &lists;
    // Counted before running because the run consumes the match lists.
    const int issues = GetValidationIssueCount(params);
    ASSERT_TRUE(RunWorker(params));
    EXPECT_EQ(params.DoneCount, issues);
    // The invalid and deleted matches are consumed.
    EXPECT_TRUE(lists.InvalidQuestionMatches.empty() && lists.InvalidModalityMatches.empty() &&
                lists.DeletedQuestionMatches.empty() && lists.DeletedModalityMatches.empty());
    // The whole correction, however many issues it fixes, is one undo step.
    ASSERT_EQ(app.GetCommandHistory().GetUndoCount(), 1);
    EXPECT_EQ(app.GetCommandHistory().GetUndoStepName(), "validated campaign");

    EXPECT_TRUE(Compare().IsEmpty());
    const CLanguage* german = Campaign().FindLanguage(1031);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->IsDefault(), 0);
    // The added language does not become the default; the campaign keeps the language it had.
    EXPECT_EQ(Campaign().GetDefaultLanguageId(), 2057);
    const QString after = Dump(Campaign());
    QString error;
    EXPECT_TRUE(
        SameDump(SaveAndReload(Campaign(), folder.filePath("validated.duv"), &error), after))
        << error.toStdString();
    // An empty string from the file check means it found nothing to report in the saved file.
    EXPECT_EQ(CheckCampaignFile(folder.filePath("validated.duv")), "");

    // Undo must restore the uncorrected campaign both in memory and after a save and reload; redo
    // then brings back the corrected state, which again compares clean.
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(Campaign()), before));
    EXPECT_TRUE(SameDump(SaveAndReload(Campaign(), folder.filePath("undone.duv"), &error), before))
        << error.toStdString();
    ASSERT_TRUE(app.Redo());
    EXPECT_TRUE(SameDump(Dump(Campaign()), after));
    EXPECT_TRUE(Compare().IsEmpty());
}

// An application that runs commands through a history of its own and notes the thread each ran
// on.
class CThreadNotingApp : public CTestWaveApp
{
public:
    // The view state and the last flag are ignored; each call records the calling thread before
    // the command goes through this object's own history.
    bool ExecuteCommand(std::unique_ptr<CCmdVirtual>& command, const QObject* issuer,
                        std::unique_ptr<CViewState>, bool) override
    {
        Threads.push_back(std::this_thread::get_id());
        return History.Execute(command, issuer);
    }
    CommandHistory History;
    std::vector<std::thread::id> Threads;
};

TEST(Validation, TheCorrectionRunsOnTheThreadThatOwnsTheCampaign)
{
    CThreadNotingApp app;
    CCampaign& c = *app.Campaign;
    // The volume matches question 10 to 5, and both lists name that same matching in volume 1, so
    // two issues lead to one command.
    CVolume* volume = engine_test::AddVolume(c, *engine_test::AddWave(c, 1), 1, {1}, {2});
    engine_test::AddQuestion(c, 10, QStringLiteral("Q1"), QStringLiteral("Brand"), 1);
    engine_test::MatchQuestion(*volume, 10, 5);
    SSourceComparisonLists lists;
    lists.InvalidQuestionMatches.emplace(10, 1);
    lists.DeletedQuestionMatches.emplace(10, 1);

    CValidationThreadParams params;
    params.Campaign = &c;
    params.App = &app;
    params.Lists = &lists;
    EXPECT_EQ(GetValidationIssueCount(params), 2);
    ASSERT_TRUE(RunWorker(params));
    ASSERT_EQ(app.Threads.size(), 1u);
    // The one command ran on the test thread, even though the validation was started on the
    // worker.
    EXPECT_EQ(app.Threads[0], std::this_thread::get_id());
    // Both entries name one matching: one break.
    EXPECT_EQ(volume->GetQuestionMatchingCount(), 0);
    EXPECT_EQ(params.DoneCount, 2);
}

TEST(Validation, AnEntryNamingNothingEndsTheRunWithNothingExecuted)
{
    CThreadNotingApp app;
    CCampaign& c = *app.Campaign;
    engine_test::AddVolume(c, *engine_test::AddWave(c, 1), 1, {1}, {2});
    engine_test::AddQuestion(c, 10, QStringLiteral("Q1"), QStringLiteral("Brand"), 1);
    // Question 10 in volume 1 has no matching, question 99 does not exist, and volume 42 does not
    // exist; the trace prints 1001, 9901 and 1042 to tell the cases apart.
    for (const auto& [question, volume] : {std::pair{10, 1}, {99, 1}, {10, 42}}) {
        SCOPED_TRACE(question * 100 + volume);
        SSourceComparisonLists lists;
        lists.InvalidQuestionMatches.emplace(question, volume);
        std::atomic<int> done{0};
        // Called directly on this thread rather than through RunWorker. Threads stays empty in all
        // three cases, so the run stops before any command is executed.
        EXPECT_FALSE(ValidateCampaign(app, done, c, lists));
        EXPECT_TRUE(app.Threads.empty());
    }

    // Empty lists give an empty composite, which is executed all the same.
    SSourceComparisonLists empty;
    std::atomic<int> done{0};
    EXPECT_TRUE(ValidateCampaign(app, done, c, empty));
    // Threads is still empty after the loop, so this one entry comes from the empty run.
    EXPECT_EQ(app.Threads.size(), 1u);
    EXPECT_EQ(done, 0);
}

TEST(Validation, NewLanguagesAloneGiveOneAddLanguageEach)
{
    CThreadNotingApp app;
    CCampaign& c = *app.Campaign;
    // English is set up as the default so the test can check that adding languages leaves it the
    // default.
    c.AddLanguage(MakeLanguage(2057, 1, QStringLiteral("English"), QStringLiteral("ENG")));
    c.SetDefaultLanguageId(2057);
    SSourceComparisonLists lists;
    lists.NewLanguages.emplace(1031, SNewLanguage{1031, 0, "DEU", "German (Germany)"});
    lists.NewLanguages.emplace(1040, SNewLanguage{1040, 0, "ITA", "Italian (Italy)"});
    CValidationThreadParams params;
    params.Campaign = &c;
    params.App = &app;
    params.Lists = &lists;
    // With no other entries, each new language counts as one issue.
    EXPECT_EQ(GetValidationIssueCount(params), 2);
    const QString before = Dump(c);
    ASSERT_TRUE(RunWorker(params));
    EXPECT_EQ(params.DoneCount, 2);
    ASSERT_EQ(c.GetLanguageCount(), 3);
    EXPECT_EQ(c.FindLanguage(1040)->GetLanguageName(), "Italian (Italy)");
    EXPECT_EQ(c.FindLanguage(1031)->GetLanguageAbbreviation(), "DEU");
    EXPECT_EQ(c.GetDefaultLanguageId(), 2057);
    // A single undo of the history removes both languages, so they were added in one step.
    ASSERT_TRUE(app.History.Undo());
    EXPECT_TRUE(SameDump(Dump(c), before));
}

TEST(Validation, TheIssueCountSumsTheSevenListsEntries)
{
    SSourceComparisonLists lists;
    lists.MissingQuestions = {{1, ""}};
    lists.MissingModalities = {{{1, 1}, ""}, {{1, 2}, ""}};
    for (int i = 0; i < 3; ++i)
        lists.InvalidQuestionMatches.emplace(1, i);
    for (int i = 0; i < 4; ++i)
        lists.InvalidModalityMatches.emplace(CModalityKey{1, 1}, i);
    for (int i = 0; i < 5; ++i)
        lists.NewLanguages.emplace(1000 + i, SNewLanguage());
    for (int i = 0; i < 6; ++i)
        lists.DeletedQuestionMatches.emplace(2, i);
    for (int i = 0; i < 7; ++i)
        lists.DeletedModalityMatches.emplace(CModalityKey{2, 2}, i);
    // Neither missing files nor loop problems are corrected.
    lists.MissingSourceFiles = {{1, 0}};
    lists.LoopHierarchyMatches.emplace(3, 1);
    CValidationThreadParams params;
    params.Lists = &lists;
    // 1 + 2 + 3 + 4 + 5 + 6 + 7 = 28; the file and loop entries add nothing. Only Lists is set, so
    // counting needs neither campaign nor application.
    EXPECT_EQ(GetValidationIssueCount(params), 28);
}

} // namespace
