/*
 * Tests for the wave reconciliation commands. Each test builds a campaign through the fixture
 * helpers and runs a reconcile or default-language command through the command history. It then
 * checks the campaign, the callback record and that Undo and Redo give back the dumped campaign
 * text. CFailingReconcileWave makes RunEngine fail only after the base run has changed the
 * campaign, so rollback on failure can be checked both alone and inside a CMetaReconcileWaveCmd
 * composite. BuildFirstWave fills the fixture's v1, which later assertions read after the command
 * has run.
 */
#include "CommandTestSupport.h"
#include "EngineFixtures.h"

#include "commands/MetaCommands.h"
#include "commands/ReconcileCommands.h"
#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "res/StringIds.h"

#include <stdexcept>

using namespace pelko_wave;
using namespace engine_test;

namespace {

// A reconciliation whose last step fails after the engine's run: the run's changes are all in
// the campaign when the failure comes.
class CFailingReconcileWave : public CCmdReconcileWave
{
public:
    // Chooses how the override fails after a successful base run: Result returns false with a
    // report, Exception throws.
    enum class EFailure
    {
        Result,
        Exception
    };
    // The braced empty options are passed to the base, so only the failure mode differs from a
    // plain reconcile.
    CFailingReconcileWave(CCampaign* campaign, CWave* wave, EFailure failure)
        : CCmdReconcileWave(campaign, wave, {}), m_failure(failure)
    {
    }

protected:
    // The base run goes first so the campaign is already changed when the failure comes. If the
    // base itself fails, its false is passed on and no late failure is made.
    bool RunEngine(ReconcileResultsMap& results, QString& report) override
    {
        if (!CCmdReconcileWave::RunEngine(results, report))
            return false;
        if (m_failure == EFailure::Exception)
            throw std::runtime_error("the last step broke down");
        // This report text is what the test expects back as the command's error text.
        report = QStringLiteral("the last step failed");
        return false;
    }

private:
    EFailure m_failure;
};

class ReconcileCommandsTest : public CCommandTest
{
protected:
    // Wave 1 with an unreconciled root volume whose source has questions A (code 5, two
    // responses) and B (code 6), against a campaign that has question 10 "A" already.
    CWave* BuildFirstWave()
    {
        // v1 is kept in the fixture so tests can read its status and matchings after the command
        // has run.
        CWave* wave = AddWave(Campaign(), 1);
        v1 = AddVolume(Campaign(), *wave, 1, {1}, {2});
        qnr::CQuestion* a = AddSourceQuestion(*v1, 5, QStringLiteral("A"), QStringLiteral("Age"));
        AddSourceResponses(*a, 1, {QStringLiteral("Young"), QStringLiteral("Old")});
        AddSourceQuestion(*v1, 6, QStringLiteral("B"), QStringLiteral("Brand"));
        // The campaign question has the same shortcut "A" as source question 5, which is why the
        // run matches it to 10 while B becomes new.
        CQuestion* q10 = AddQuestion(Campaign(), 10, QStringLiteral("A"), QStringLiteral("Age"), 1);
        AddResponse(Campaign(), *q10, 100, QStringLiteral("Young"));
        return wave;
    }
    // With interactive false the run is a command-line run, which the stopped-run test relies on
    // to fail rather than ask.
    std::unique_ptr<CCmdReconcileWave> Reconcile(CWave* wave, bool interactive = true)
    {
        SReconcileWaveOptions options;
        options.Interactive = interactive;
        return std::make_unique<CCmdReconcileWave>(&Campaign(), wave, options);
    }

    // Stays null in tests that never call BuildFirstWave.
    CVolume* v1 = nullptr;
};

TEST_F(ReconcileCommandsTest, AReconciliationIsTakenBackAndPutBackWhole)
{
    CWave* wave = BuildFirstWave();
    std::unique_ptr<CCallBackInfo> received;
    // The dump is taken before the command exists, so it is the state Undo must restore.
    const QString before = Dump();
    auto command = Reconcile(wave);
    // The raw pointer keeps access to the command's results and report after ownership moves into
    // ExecuteForRecord.
    CCmdReconcileWave* raw = command.get();
    EXPECT_EQ(raw->GetName(), QStringLiteral("reconcile wave"));
    received = ExecuteForRecord(std::move(command));
    ASSERT_TRUE(received);
    const auto* record = dynamic_cast<CCallBackInfoReconcileWave*>(received.get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->WaveId, 1);
    // The record holds the address of the command's own results map, so this is a pointer
    // comparison, not a content comparison.
    EXPECT_EQ(record->Results, &raw->GetResults());
    EXPECT_EQ(record->Report, raw->GetReport());
    // One entry, because the wave has the single volume v1.
    ASSERT_EQ(raw->GetResults().size(), 1u);
    EXPECT_EQ(v1->GetStatus(), VOLUME_RECONCILED);
    // A matched, B new.
    EXPECT_EQ(v1->FindQuestionMatching(10)->GetSourceId(), QStringLiteral("5"));
    ASSERT_TRUE(Campaign().FindQuestionByShortcut(QStringLiteral("B")));
    // Undo and Redo are cycled against the before and after dumps; the command ends applied, which
    // is why the Undo below succeeds.
    EXPECT_TRUE(CycleUndoRedo(
        m_history, [this] { return Dump(); }, before, Dump(), 3));
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(v1->GetStatus(), VOLUME_UNRECONCILED);
    EXPECT_FALSE(Campaign().FindQuestionByShortcut(QStringLiteral("B")));
}

// A wave with no volumes still executes and cycles, with empty results and an unchanged dump.
TEST_F(ReconcileCommandsTest, AWaveWithoutVolumesChangesNothing)
{
    CWave* wave = AddWave(Campaign(), 1);
    const QString before = Dump();
    auto command = Reconcile(wave);
    CCmdReconcileWave* raw = command.get();
    EXPECT_TRUE(ExecuteAndCycle(std::move(command)));
    EXPECT_TRUE(raw->GetResults().empty());
    EXPECT_TRUE(SameDump(Dump(), before));
}

TEST_F(ReconcileCommandsTest, UndoGivesBackEachVolumesStatusAndLinkQuestion)
{
    CWave* wave = BuildFirstWave();
    CVolume* second = AddVolume(Campaign(), *wave, 2, {1}, {2});
    AddSourceQuestion(*second, 9, QStringLiteral("A"), QStringLiteral("Age"));
    // A negative link id no run would produce, so restoring it shows Undo puts back the old value.
    second->SetMainVolumeLinkQuestionId(-5);
    second->SetStatus(VOLUME_INCOMPLETE);
    second->SetStatus(VOLUME_UNRECONCILED);
    ASSERT_TRUE(Execute(Reconcile(wave)));
    // The second volume's A matches campaign question 10, which becomes its link question.
    EXPECT_EQ(second->GetMainVolumeLinkQuestionId(), 10);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(second->GetMainVolumeLinkQuestionId(), -5);
    EXPECT_EQ(second->GetStatus(), VOLUME_UNRECONCILED);
    // The question index filled by the run is emptied again by Undo.
    EXPECT_TRUE(second->GetQuestionIndex().IsEmpty());
}

// Both volumes of the wave give the campaign's version their captions: Undo takes the second's
// back before the first's.
TEST_F(ReconcileCommandsTest, TheVolumesOfAWaveAreTakenBackLastFirst)
{
    CWave* wave = BuildFirstWave();
    CVolume* second = AddVolume(Campaign(), *wave, 2, {1}, {2});
    AddSourceQuestion(*second, 5, QStringLiteral("A"), QStringLiteral("Age"));
    auto version = std::make_unique<CVersion>();
    version->SetVersionId(1);
    version->SetLongCaption(QStringLiteral("Original"));
    CVersion* campaignVersion = version.get();
    Campaign().AddVersion(std::move(version));
    v1->GetQuestionnaire().AddVersion(qnr::CVersion(1, QStringLiteral("First"), QString()));
    second->GetQuestionnaire().AddVersion(qnr::CVersion(1, QStringLiteral("Second"), QString()));
    // Both volumes carry version 1, and the later one's caption "Second" is what remains after the
    // run.
    EXPECT_TRUE(ExecuteAndCycle(Reconcile(wave), 3));
    EXPECT_EQ(campaignVersion->GetLongCaption(), QStringLiteral("Second"));
    ASSERT_TRUE(m_history.Undo());
    // Getting "Original" back rather than "First" shows both volumes' caption changes were undone,
    // the second's first.
    EXPECT_EQ(campaignVersion->GetLongCaption(), QStringLiteral("Original"));
}

// A failure in the run's last step, after the engine changed the campaign: Do takes the run back,
// the history does not keep the command, and the error text says what failed.
TEST_F(ReconcileCommandsTest, AFailureInTheLastStepLeavesTheCampaignAsItWas)
{
    // Table of the two failure modes, each with the error text it must produce.
    const struct
    {
        CFailingReconcileWave::EFailure Failure;
        const char* Error;
    } cases[] = {
        {CFailingReconcileWave::EFailure::Result, "the last step failed"},
        {CFailingReconcileWave::EFailure::Exception, "the last step broke down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error);
        // A campaign of its own for each case.
        CTestWaveApp app;
        CommandHistory history;
        CCampaign& campaign = *app.Campaign;
        CWave* wave = AddWave(campaign, 1);
        CVolume* volume = AddVolume(campaign, *wave, 1, {1}, {2});
        AddSourceQuestion(*volume, 5, QStringLiteral("A"), QStringLiteral("Age"));
        const QString before = DumpCampaign(campaign);
        std::unique_ptr<CCmdVirtual> command =
            std::make_unique<CFailingReconcileWave>(&campaign, wave, c.Failure);
        // The history does not keep a failed command, so the local pointer still owns it and its
        // error text can be read.
        EXPECT_FALSE(history.Execute(command, {}));
        EXPECT_EQ(command->GetErrorText(), QString::fromUtf8(c.Error));
        EXPECT_TRUE(SameDump(DumpCampaign(campaign), before));
        EXPECT_EQ(history.GetUndoCount(), 0);

        // Inside the reconcile step, the composite fails with it and runs nothing after it.
        auto composite = std::make_unique<CMetaReconcileWaveCmd>(IDS_RECONCILE_WAVE, 1);
        composite->AddCmd(std::make_unique<CFailingReconcileWave>(&campaign, wave, c.Failure));
        // This step may run only if the reconcile succeeds; the unchanged dump shows nothing was
        // left applied.
        composite->AddCmd(std::make_unique<CCmdPrepDefLang>(&campaign));
        std::unique_ptr<CCmdVirtual> step = std::move(composite);
        EXPECT_FALSE(history.Execute(step, {}));
        // The composite's error puts the failing step's name in single quotes and its text in
        // double quotes.
        EXPECT_EQ(step->GetErrorText(), QStringLiteral("'reconcile wave': \"%1\"").arg(c.Error));
        EXPECT_TRUE(SameDump(DumpCampaign(campaign), before));
        EXPECT_EQ(history.GetUndoCount(), 0);
    }
}

// A command-line run stopped by its switches in the second volume, after the first was matched.
TEST_F(ReconcileCommandsTest, ARunStoppedInItsLastVolumeLeavesTheCampaignAsItWas)
{
    CWave* first = AddWave(Campaign(), 1);
    CVolume* old = AddVolume(Campaign(), *first, 1, {1}, {2});
    // An earlier wave already matched source 5 to question 10, so volume a can match without new
    // questions.
    old->SetStatus(VOLUME_RECONCILED);
    AddQuestion(Campaign(), 10, QStringLiteral("A"), QStringLiteral("Age"), 1);
    MatchQuestion(*old, 10, 5);
    CWave* wave = AddWave(Campaign(), 2);
    CVolume* a = AddVolume(Campaign(), *wave, 2, {1}, {2});
    AddSourceQuestion(*a, 5, QStringLiteral("A"), QStringLiteral("Age"));
    CVolume* b = AddVolume(Campaign(), *wave, 3, {1}, {2});
    AddSourceQuestion(*b, 5, QStringLiteral("A"), QStringLiteral("Age"));
    // Only volume b brings a question with no campaign match, so the non-interactive run stops
    // there.
    AddSourceQuestion(*b, 6, QStringLiteral("NEW"), QStringLiteral("Brand new"));
    const QString before = Dump();
    std::unique_ptr<CCmdVirtual> command = Reconcile(wave, false);
    // The run fails after volume a was matched, and the unchanged dump shows a's matching was
    // taken back.
    EXPECT_FALSE(m_history.Execute(command, {}));
    EXPECT_TRUE(command->GetErrorText().contains(
        QStringLiteral("Due to a number of new questions that must be added")));
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(m_history.GetUndoCount(), 0);
}

// Reconciling a volume folds a later volume's own matching that repeats it into its own; Undo
// gives the later volume its matching back.
TEST_F(ReconcileCommandsTest, TheRechecksBelowTheVolumeAreTakenBackToo)
{
    CWave* wave = BuildFirstWave();
    CWave* later = AddWave(Campaign(), 2);
    CVolume* child = AddVolume(Campaign(), *later, 2, {1}, {2}, 1);
    AddSourceQuestion(*child, 5, QStringLiteral("A"), QStringLiteral("Age"));
    child->SetStatus(VOLUME_RECONCILED);
    MatchQuestion(*child, 10, 5);
    // Pointing the appearance at the later volume lets the test see the run move it to volume 1.
    Campaign().GetQuestionById(10)->SetAppearanceVolumeId(2);
    EXPECT_TRUE(ExecuteAndCycle(Reconcile(wave), 3));
    EXPECT_FALSE(child->FindQuestionMatching(10));
    // v1's matching takes over with an open end once the child's repeated matching is folded in.
    EXPECT_EQ(v1->FindQuestionMatching(10)->GetEndVolumeId(), OPEN_END_ID);
    EXPECT_EQ(Campaign().GetQuestionById(10)->GetAppearanceVolumeId(), 1);
    ASSERT_TRUE(m_history.Undo());
    // Undo gives the child its own matching back.
    EXPECT_TRUE(child->FindQuestionMatching(10));
}

TEST_F(ReconcileCommandsTest, TheDefaultLanguagePreparationTakesBackExactlyWhatItAdded)
{
    constexpr int kFrench = 1036;
    Campaign().AddLanguage(MakeLanguage(kLanguage, 1, QString(), QString()));
    Campaign().AddLanguage(MakeLanguage(kFrench, 0, QString(), QString()));
    CQuestion* french = AddQuestion(Campaign(), 10, QStringLiteral("Q"), QString(), 1);
    french->RemoveCaption(kLanguage);
    french->SetShortCaption(kFrench, QStringLiteral("Court"));
    french->SetLongCaption(kFrench, QStringLiteral("Long"));
    CModality* response = AddResponse(Campaign(), *french, 100, QString());
    response->RemoveCaption(kLanguage);
    response->SetShortCaption(kFrench, QStringLiteral("Oui"));
    // A caption in the default language that lacks only its long text.
    CQuestion* half = AddQuestion(Campaign(), 11, QStringLiteral("R"), QStringLiteral("Short"), 1);
    half->SetLongCaption(kFrench, QStringLiteral("Longue"));
    // The existing caption object is kept so Undo can be shown to leave that same object in place.
    const CQuestionCaption* existing = half->FindCaption(kLanguage);

    // The preparation copies the French captions into the default language wherever the default
    // lacks them.
    EXPECT_TRUE(ExecuteAndCycle(std::make_unique<CCmdPrepDefLang>(&Campaign()), 3));
    EXPECT_EQ(french->GetShortCaption(kLanguage), QStringLiteral("Court"));
    EXPECT_EQ(french->GetLongCaption(kLanguage), QStringLiteral("Long"));
    EXPECT_EQ(response->GetShortCaption(kLanguage), QStringLiteral("Oui"));
    EXPECT_EQ(half->GetLongCaption(kLanguage), QStringLiteral("Longue"));
    ASSERT_TRUE(m_history.Undo());
    // Captions the run created from nothing are removed whole on Undo.
    EXPECT_FALSE(french->FindCaption(kLanguage));
    EXPECT_FALSE(response->FindCaption(kLanguage));
    EXPECT_EQ(half->FindCaption(kLanguage), existing);
    // The caption that already existed stays, but with only the long text the run added cleared
    // again.
    EXPECT_EQ(half->GetLongCaption(kLanguage), QString());
}

TEST_F(ReconcileCommandsTest, TheReconcileStepsHoldTheirCommandsInOrder)
{
    CWave* wave = BuildFirstWave();
    AddVolume(Campaign(), *wave, 2, {1}, {2});
    SReconcileWaveOptions options;
    options.UseCaptionLibraries = true;
    const auto reconcile = MakeReconcileWaveCmd(&Campaign(), wave, options);
    // Reconcile then default-language preparation, in that order.
    ASSERT_EQ(reconcile->GetCmdCount(), 2);
    EXPECT_EQ(reconcile->GetName(), QStringLiteral("reconcile wave"));
    EXPECT_TRUE(dynamic_cast<const CCmdReconcileWave*>(reconcile->GetCmd(0)));
    EXPECT_TRUE(dynamic_cast<const CCmdPrepDefLang*>(reconcile->GetCmd(1)));
    const auto again = MakeReReconcileWaveCmd(&Campaign(), wave, true, options);
    // The re-reconcile composite holds three commands, with the reconcile last; the first two are
    // not type-checked here.
    ASSERT_EQ(again->GetCmdCount(), 3);
    EXPECT_EQ(again->GetName(), QStringLiteral("re-reconcile wave"));
    EXPECT_TRUE(dynamic_cast<const CCmdReconcileWave*>(again->GetCmd(2)));
}

} // namespace
