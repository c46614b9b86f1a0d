#include "CommandTestSupport.h"
#include "EngineFixtures.h"

#include "commands/UnreconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "model/Campaign.h"
#include "model/QuestionKinds.h"
#include "model/RecordMakers.h"

using namespace pelko_wave;
using namespace engine_test;
using command_test::KeepsItsReferences;
using command_test::QuestionOrdersText;

namespace {

class UnreconcileCommandsTest : public CCommandTest
{
protected:
    // Wave 1 holds volume 1; waves 2 and 3 hold volumes 2 and 3, both inheriting from volume 1.
    // Question 10 (with response 100) and chapter 12 first appeared in volume 1 and are matched
    // only there, open-ended; question 11 first appeared in volume 1 too, and volume 3 has its
    // own matching of it.
    void BuildTree()
    {
        CWave* w1 = AddWave(Campaign(), 1);
        CWave* w2 = AddWave(Campaign(), 2);
        CWave* w3 = AddWave(Campaign(), 3);
        v1 = AddVolume(Campaign(), *w1, 1, {1}, {1});
        v2 = AddVolume(Campaign(), *w2, 2, {1}, {1}, 1);
        v3 = AddVolume(Campaign(), *w3, 3, {1}, {1}, 1);
        CQuestion* q10 =
            AddQuestion(Campaign(), 10, QStringLiteral("Q10"), QStringLiteral("Ten"), 1);
        AddResponse(Campaign(), *q10, 100, QStringLiteral("Yes"));
        AddQuestion(Campaign(), 11, QStringLiteral("Q11"), QStringLiteral("Eleven"), 1);
        AddQuestion(Campaign(), 12, QStringLiteral("CHAPTER"), QStringLiteral("Chapter"), 1, 0, 0);
        MatchQuestion(*v1, 10, 5);
        MatchResponse(*v1, 10, 100, 1);
        MatchQuestion(*v1, 11, 6);
        MatchQuestion(*v1, 12, 7);
        MatchQuestion(*v3, 11, 8);
        for (CVolume* volume : {v1, v2, v3})
            volume->SetStatus(VOLUME_RECONCILED);
    }
    std::unique_ptr<CCmdUnreconcileVolume> Unreconcile(int volumeId, bool keepChapters = false)
    {
        return std::make_unique<CCmdUnreconcileVolume>(&Campaign(), volumeId, keepChapters);
    }

    CVolume* v1 = nullptr;
    CVolume* v2 = nullptr;
    CVolume* v3 = nullptr;
};

TEST_F(UnreconcileCommandsTest, EveryChildThatInheritsAMatchingKeepsItsOwnCopy)
{
    BuildTree();
    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(1), 3));
    EXPECT_EQ(v1->GetQuestionMatchingCount(), 0);
    EXPECT_EQ(v1->GetModalityMatchingCount(), 0);
    EXPECT_EQ(v1->GetStatus(), VOLUME_UNRECONCILED);
    for (CVolume* child : {v2, v3}) {
        SCOPED_TRACE(child->GetVolumeId());
        const CQuestionMatching* copy = child->FindQuestionMatching(10);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetStartVolumeId(), child->GetVolumeId());
        EXPECT_EQ(copy->GetEndVolumeId(), OPEN_END_ID);
        EXPECT_EQ(copy->GetSourceId(), QStringLiteral("5"));
        EXPECT_TRUE(child->FindModalityMatching(100));
    }
    // Volume 3 has its own matching of question 11: only volume 2 takes a copy of volume 1's.
    ASSERT_TRUE(v2->FindQuestionMatching(11));
    ASSERT_TRUE(v3->FindQuestionMatching(11));
    EXPECT_EQ(v2->FindQuestionMatching(11)->GetSourceId(), QStringLiteral("6"));
    EXPECT_EQ(v3->FindQuestionMatching(11)->GetSourceId(), QStringLiteral("8"));
    // Matched in later volumes, the questions and the response stay, first appearing in
    // volume 2.
    ASSERT_TRUE(Campaign().GetQuestionById(10));
    ASSERT_TRUE(Campaign().GetQuestionById(11));
    ASSERT_TRUE(Campaign().GetModalityById(100));
    EXPECT_EQ(Campaign().GetQuestionById(10)->GetAppearanceVolumeId(), 2);
    EXPECT_EQ(Campaign().GetModalityById(100)->GetAppearanceVolumeId(), 2);
    EXPECT_EQ(Campaign().GetQuestionById(11)->GetAppearanceVolumeId(), 2);

    ASSERT_TRUE(m_history.Undo());
    EXPECT_FALSE(v2->FindQuestionMatching(10));
    EXPECT_FALSE(v3->FindModalityMatching(100));
    ASSERT_TRUE(Campaign().GetQuestionById(10));
    EXPECT_EQ(Campaign().GetQuestionById(10)->GetAppearanceVolumeId(), 1);
}

// A child not reconciled yet takes no copy: its own reconciliation makes its matchings, and a
// copy would stand beside them.
TEST_F(UnreconcileCommandsTest, AChildNotReconciledYetTakesNoCopy)
{
    BuildTree();
    v3->SetStatus(VOLUME_UNRECONCILED);
    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(1)));
    EXPECT_TRUE(v2->FindQuestionMatching(10));
    EXPECT_FALSE(v3->FindQuestionMatching(10));
    EXPECT_FALSE(v3->FindModalityMatching(100));
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
}

TEST_F(UnreconcileCommandsTest, ItemsMatchedNowhereElseGoUnlessTheyAreChaptersToBeKept)
{
    BuildTree();
    v2->RemoveChildVolume(2);
    v1->RemoveChildVolume(2);
    v1->RemoveChildVolume(3);
    v2->SetParent(nullptr);
    v2->SetInheritsFromVolumeId(2);
    v3->SetParent(nullptr);
    v3->SetInheritsFromVolumeId(3);
    for (const bool keepChapters : {false, true}) {
        SCOPED_TRACE(keepChapters);
        ASSERT_TRUE(Execute(Unreconcile(1, keepChapters)));
        EXPECT_FALSE(Campaign().ContainsQuestion(10));
        EXPECT_FALSE(Campaign().ContainsModality(100));
        EXPECT_EQ(Campaign().ContainsQuestion(12), keepChapters);
        // Question 11 stays: volume 3 matches it.
        ASSERT_TRUE(Campaign().GetQuestionById(11));
        EXPECT_EQ(Campaign().GetQuestionById(11)->GetAppearanceVolumeId(), 3);
        // The orders close up.
        EXPECT_EQ(Campaign().GetQuestionById(11)->GetOrder(), 0);
        ASSERT_TRUE(m_history.Undo());
    }
}

// An inherited matching stops before the volume; volume 3 of a later wave inherited it too, not
// through volume 2, and keeps it as its own copy: unreconciling wave 2 leaves wave 3 as it was.
TEST_F(UnreconcileCommandsTest, AnInheritedMatchingStopsBeforeTheVolumeAndLaterVolumesKeepIt)
{
    BuildTree();
    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(2)));
    ASSERT_TRUE(v1->FindQuestionMatching(10));
    ASSERT_TRUE(v1->FindModalityMatching(100));
    EXPECT_EQ(v1->FindQuestionMatching(10)->GetEndVolumeId(), 1);
    EXPECT_EQ(v1->FindModalityMatching(100)->GetEndVolumeId(), 1);
    EXPECT_FALSE(v2->FindQuestionMatchingInherited(10, 2));
    EXPECT_FALSE(v2->FindModalityMatchingInherited(100, 2));
    EXPECT_EQ(command_test::MatchingsText(Campaign()),
              QStringLiteral("Q10@1=5[1..1] Q10@3=5[3..*] Q11@1=6[1..1] Q11@3=8[3..*] "
                             "Q12@1=7[1..1] Q12@3=7[3..*] R100@1=1[1..1] R100@3=1[3..*]"));
    EXPECT_TRUE(Campaign().ContainsQuestion(10));
}

// Volume 1 of wave 1 passes its matchings to volume 2 of wave 2, which passes them to volume 3,
// later in wave 2, and to volume 4 of wave 3. Unreconciling volume 4 stops them at volume 3, the
// latest volume before it that they reach: wave 2 keeps every matching it had.
TEST_F(UnreconcileCommandsTest, AnInheritedMatchingStillReachesEveryEarlierVolume)
{
    CWave* w1 = AddWave(Campaign(), 1);
    CWave* w2 = AddWave(Campaign(), 2);
    CWave* w3 = AddWave(Campaign(), 3);
    v1 = AddVolume(Campaign(), *w1, 1, {1}, {1});
    v2 = AddVolume(Campaign(), *w2, 2, {1}, {1}, 1);
    v3 = AddVolume(Campaign(), *w2, 3, {1}, {1}, 2);
    CVolume* v4 = AddVolume(Campaign(), *w3, 4, {1}, {1}, 2);
    CQuestion* q10 = AddQuestion(Campaign(), 10, QStringLiteral("Q10"), QStringLiteral("Ten"), 1);
    AddResponse(Campaign(), *q10, 100, QStringLiteral("Yes"));
    AddQuestion(Campaign(), 11, QStringLiteral("Q11"), QStringLiteral("Eleven"), 2);
    MatchQuestion(*v1, 10, 5);
    MatchResponse(*v1, 10, 100, 1);
    MatchQuestion(*v2, 11, 6);
    for (CVolume* volume : {v1, v2, v3, v4})
        volume->SetStatus(VOLUME_RECONCILED);
    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(4)));
    EXPECT_EQ(command_test::MatchingsText(Campaign()),
              QStringLiteral("Q10@1=5[1..3] Q11@2=6[2..3] R100@1=1[1..3]"));
    for (const int item : {10, 11})
        EXPECT_TRUE(v3->FindQuestionMatchingInherited(item, 3)) << item;
    EXPECT_TRUE(v3->FindModalityMatchingInherited(100, 3));
}

// Loop 20 first appeared in volume 1 and only volume 1 matches it; question 21 inside it is
// matched by volume 2 of wave 2 too. Taking the loop out would leave question 21 outside every
// loop while its sources lie inside one: the loop stays, first appearing where question 21 does
// once volume 1 goes, and where it did while volume 1 is only unreconciled.
TEST_F(UnreconcileCommandsTest, ALoopStaysWhileAQuestionInsideItStays)
{
    CWave* w1 = AddWave(Campaign(), 1);
    CWave* w2 = AddWave(Campaign(), 2);
    v1 = AddVolume(Campaign(), *w1, 1, {1}, {1});
    v2 = AddVolume(Campaign(), *w2, 2, {1}, {1});
    AddQuestion(Campaign(), 20, QStringLiteral("L"), QStringLiteral("Loop"), 1, 1, 2, 1);
    AddQuestion(Campaign(), 21, QStringLiteral("Q"), QStringLiteral("In the loop"), 1, 1, 1, 2);
    AddQuestion(Campaign(), 22, QStringLiteral("M"), QStringLiteral("Another loop"), 1, 1, 2, 1);
    AddQuestion(Campaign(), 23, QStringLiteral("R"), QStringLiteral("In M"), 1, 1, 1, 2);
    for (const int id : {20, 21, 22, 23})
        MatchQuestion(*v1, id, id);
    MatchQuestion(*v2, 21, 121);
    for (CVolume* volume : {v1, v2})
        volume->SetStatus(VOLUME_RECONCILED);

    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(1)));
    EXPECT_EQ(QuestionOrdersText(Campaign()), QStringLiteral("L0 Q1"));
    ASSERT_TRUE(Campaign().GetQuestionById(20));
    ASSERT_TRUE(Campaign().GetQuestionById(21));
    EXPECT_EQ(Campaign().GetQuestionById(20)->GetAppearanceVolumeId(), 1);
    EXPECT_EQ(Campaign().GetQuestionById(21)->GetAppearanceVolumeId(), 2);
    ASSERT_TRUE(m_history.Undo());

    ASSERT_TRUE(ExecuteAndCycle(std::make_unique<CCmdRemoveVolume>(&Campaign(), 1)));
    EXPECT_EQ(QuestionOrdersText(Campaign()), QStringLiteral("L0 Q1"));
    ASSERT_TRUE(Campaign().GetQuestionById(20));
    ASSERT_TRUE(Campaign().GetQuestionById(21));
    EXPECT_EQ(Campaign().GetQuestionById(20)->GetAppearanceVolumeId(), 2);
    EXPECT_NE(ReduceLoopMask(GetQuestionLoopMask(Campaign(), *Campaign().GetQuestionById(21))), 0u);
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
}

// Loop L holds Q21 and Q22; all three first appeared in wave 1's only volume, the only one that
// matches L. Wave 2 matches Q22, wave 3 Q21. Once wave 1's volume is removed, L first appears in
// wave 2, where the earliest of its staying questions does, not where its first question does.
TEST_F(UnreconcileCommandsTest, ARemovedVolumesLoopFirstAppearsWithItsEarliestStayingQuestion)
{
    v1 = AddVolume(Campaign(), *AddWave(Campaign(), 1), 1, {1}, {1});
    v2 = AddVolume(Campaign(), *AddWave(Campaign(), 2), 2, {1}, {1});
    v3 = AddVolume(Campaign(), *AddWave(Campaign(), 3), 3, {1}, {1});
    AddQuestion(Campaign(), 20, QStringLiteral("L"), QStringLiteral("Loop"), 1, 1, 2, 1);
    AddQuestion(Campaign(), 21, QStringLiteral("Q21"), QStringLiteral("First inside"), 1, 1, 1, 2);
    AddQuestion(Campaign(), 22, QStringLiteral("Q22"), QStringLiteral("Second inside"), 1, 1, 1, 2);
    for (const int id : {20, 21, 22})
        MatchQuestion(*v1, id, id);
    MatchQuestion(*v2, 22, 122);
    MatchQuestion(*v3, 21, 121);
    for (CVolume* volume : {v1, v2, v3})
        volume->SetStatus(VOLUME_RECONCILED);

    ASSERT_TRUE(ExecuteAndCycle(std::make_unique<CCmdRemoveVolume>(&Campaign(), 1)));
    EXPECT_EQ(QuestionOrdersText(Campaign()), QStringLiteral("L0 Q211 Q222"));
    for (const auto& [id, appearance] : {std::pair{20, 2}, {21, 3}, {22, 2}}) {
        const CQuestion* question = Campaign().GetQuestionById(id);
        ASSERT_TRUE(question) << id;
        EXPECT_EQ(question->GetAppearanceVolumeId(), appearance) << id;
    }
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
    ASSERT_TRUE(m_history.Undo());
    ASSERT_TRUE(Campaign().GetQuestionById(20));
    EXPECT_EQ(Campaign().GetQuestionById(20)->GetAppearanceVolumeId(), 1);
}

// Wave 1's volume matches Q10 on; wave 2's volume, under it, is reconciled; a volume of wave 3,
// under wave 1's volume too, is not reconciled yet. Unreconciling wave 2's volume ends the
// matching at wave 1's volume; the volume not reconciled yet takes no copy of it, which its own
// reconciliation would find beside the matchings it makes.
TEST_F(UnreconcileCommandsTest, AVolumeNotReconciledYetTakesNoCopyOfAnEndedInheritedMatching)
{
    BuildTree();
    v3->SetStatus(VOLUME_UNRECONCILED);
    ASSERT_TRUE(v3->RemoveQuestionMatching(11));
    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(2), 3));
    EXPECT_EQ(v3->GetQuestionMatchingCount(), 0);
    EXPECT_EQ(v3->GetModalityMatchingCount(), 0);
    EXPECT_EQ(command_test::MatchingsText(Campaign()),
              QStringLiteral("Q10@1=5[1..1] Q11@1=6[1..1] Q12@1=7[1..1] R100@1=1[1..1]"));
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
}

// Unreconciling what was never reconciled to the end leaves it as it was on Undo.
TEST_F(UnreconcileCommandsTest, UndoGivesTheVolumeItsStatusBack)
{
    BuildTree();
    v1->SetStatus(VOLUME_INCOMPLETE);
    std::unique_ptr<CCallBackInfo> received;
    received = ExecuteForRecord(Unreconcile(1));
    ASSERT_TRUE(received);
    const auto* record = dynamic_cast<CCallBackInfoUnreconcileVolume*>(received.get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->VolumeId, 1);
    EXPECT_EQ(record->WaveId, 1);
    EXPECT_EQ(v1->GetStatus(), VOLUME_UNRECONCILED);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(v1->GetStatus(), VOLUME_INCOMPLETE);
    ASSERT_TRUE(m_history.Redo());
    EXPECT_EQ(v1->GetStatus(), VOLUME_UNRECONCILED);
}

// A response that first appeared in a wave's main volume and is matched by the wave's second
// volume stays, as a question does; otherwise the second volume's matching would name no
// response.
TEST_F(UnreconcileCommandsTest, AResponseMatchedByAnotherVolumeOfTheWaveStays)
{
    CWave* wave = AddWave(Campaign(), 1);
    CVolume* main = AddVolume(Campaign(), *wave, 1, {1}, {1});
    CVolume* other = AddVolume(Campaign(), *wave, 2, {1}, {1});
    CQuestion* question = AddQuestion(Campaign(), 10, QStringLiteral("Q"), QStringLiteral("Q"), 1);
    AddResponse(Campaign(), *question, 100, QStringLiteral("Yes"));
    MatchQuestion(*main, 10, 5);
    MatchResponse(*main, 10, 100, 1);
    MatchQuestion(*other, 10, 5);
    MatchResponse(*other, 10, 100, 1);
    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(1)));
    ASSERT_TRUE(Campaign().ContainsModality(100));
    ASSERT_TRUE(Campaign().ContainsQuestion(10));
    EXPECT_EQ(Campaign().GetModalityById(100)->GetAppearanceVolumeId(), 2);
    EXPECT_EQ(Campaign().GetQuestionById(10)->GetAppearanceVolumeId(), 2);
}

// Question 13 first appeared in volume 2, but volume 1 (an earlier wave) has matched it since,
// up to itself: unreconciling volume 2 keeps the question and its response, which now first
// appear in volume 1.
TEST_F(UnreconcileCommandsTest, AnItemThatAnEarlierVolumeMatchesStays)
{
    BuildTree();
    CQuestion* question =
        AddQuestion(Campaign(), 13, QStringLiteral("Q13"), QStringLiteral("Thirteen"), 2);
    AddResponse(Campaign(), *question, 130, QStringLiteral("Yes"))->SetAppearanceVolumeId(2);
    for (CVolume* volume : {v1, v2}) {
        MatchQuestion(*volume, 13, 9);
        MatchResponse(*volume, 13, 130, 1);
    }
    v1->FindQuestionMatching(13)->SetEndVolumeId(1);
    v1->FindModalityMatching(130)->SetEndVolumeId(1);
    ASSERT_TRUE(KeepsItsReferences(Campaign()));

    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(2)));
    ASSERT_TRUE(Campaign().ContainsQuestion(13));
    ASSERT_TRUE(Campaign().ContainsModality(130));
    EXPECT_EQ(question->GetAppearanceVolumeId(), 1);
    EXPECT_EQ(Campaign().GetModalityById(130)->GetAppearanceVolumeId(), 1);
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
}

// Question 13 first appeared in volume 2 and is matched there only; its response 131 too, while
// its response 130 was added by hand for volume 3 and merged there into 131. The question goes
// with both responses and the merging; Undo brings all of them back.
TEST_F(UnreconcileCommandsTest, AQuestionGoesWithItsResponsesAndTheirMergings)
{
    BuildTree();
    CQuestion* question =
        AddQuestion(Campaign(), 13, QStringLiteral("Q13"), QStringLiteral("Thirteen"), 2);
    CModality* byHand = AddResponse(Campaign(), *question, 130, QStringLiteral("Yes"));
    byHand->SetAppearanceVolumeId(3);
    CModality* reconciled = AddResponse(Campaign(), *question, 131, QStringLiteral("No"));
    reconciled->SetAppearanceVolumeId(2);
    MatchQuestion(*v2, 13, 9);
    MatchResponse(*v2, 13, 131, 2);
    MatchResponse(*v3, 13, 130, 1);
    Campaign().AddModalityMerging(MakeModalityMerging(*reconciled, *byHand, *v3));
    const QString before = Dump();

    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(2)));
    EXPECT_FALSE(Campaign().ContainsQuestion(13));
    EXPECT_FALSE(Campaign().ContainsModality(130));
    EXPECT_FALSE(Campaign().ContainsModality(131));
    EXPECT_FALSE(v3->FindModalityMatching(130));
    EXPECT_EQ(Campaign().GetModalityMergingCount(), 0);
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
    ASSERT_TRUE(m_history.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
}

// Question 13 is matched in volume 1 up to itself, its response 130 on to volume 2: the question
// goes, and its response with it, without a copy for volume 2 that would name a response no
// longer there; Undo gives back exactly what was.
TEST_F(UnreconcileCommandsTest, AResponseThatGoesWithItsQuestionLeavesNoCopyBehind)
{
    BuildTree();
    CQuestion* question =
        AddQuestion(Campaign(), 13, QStringLiteral("Q13"), QStringLiteral("Thirteen"), 1);
    AddResponse(Campaign(), *question, 130, QStringLiteral("Yes"));
    MatchQuestion(*v1, 13, 9);
    MatchResponse(*v1, 13, 130, 1);
    v1->FindQuestionMatching(13)->SetEndVolumeId(1);
    v1->FindModalityMatching(130)->SetEndVolumeId(2);

    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(1), 3));
    EXPECT_FALSE(Campaign().ContainsQuestion(13));
    EXPECT_FALSE(Campaign().ContainsModality(130));
    EXPECT_FALSE(v2->FindModalityMatching(130));
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
}

TEST_F(UnreconcileCommandsTest, TheLinkQuestionGoesBackToTheMainVolumesSourceCode)
{
    CWave* wave = AddWave(Campaign(), 1);
    CVolume* main = AddVolume(Campaign(), *wave, 1, {1}, {1});
    CVolume* second = AddVolume(Campaign(), *wave, 2, {1}, {1});
    AddQuestion(Campaign(), 10, QStringLiteral("ID"), QStringLiteral("Respondent"), 1);
    MatchQuestion(*main, 10, 77);
    second->SetMainVolumeLinkQuestionId(10);
    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(2)));
    EXPECT_EQ(second->GetMainVolumeLinkQuestionId(), -77);
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(second->GetMainVolumeLinkQuestionId(), 10);
}

TEST_F(UnreconcileCommandsTest, TheVolumesMergingsGoAndComeBack)
{
    BuildTree();
    CQuestion* question = Campaign().GetQuestionById(10);
    CModality* other = AddResponse(Campaign(), *question, 101, QStringLiteral("No"));
    other->SetAppearanceVolumeId(2);
    MatchResponse(*v2, 10, 101, 2);
    Campaign().AddModalityMerging(
        MakeModalityMerging(*Campaign().GetModalityById(100), *other, *v2));
    ASSERT_TRUE(ExecuteAndCycle(Unreconcile(2)));
    EXPECT_EQ(Campaign().GetModalityMergingCount(), 0);
}

TEST_F(UnreconcileCommandsTest, AVolumeThatIsNotThereFailsAndChangesNothing)
{
    BuildTree();
    const QString before = Dump();
    std::unique_ptr<CCmdVirtual> command = Unreconcile(9);
    EXPECT_FALSE(m_history.Execute(command, {}));
    EXPECT_TRUE(SameDump(Dump(), before));
}

// ---------------------------------------------------------------------------------------------

class RemoveVolumeTest : public UnreconcileCommandsTest
{
protected:
    // The volumes given their items of the wave question, as the add-volume step does.
    void AddWaveQuestion()
    {
        for (CVolume* volume : {v1, v2, v3})
            ASSERT_TRUE(Execute(std::make_unique<CCmdAddVolAnalyseMatching>(&Campaign(), volume)));
    }
    std::unique_ptr<CCmdRemoveVolume> Remove(int volumeId)
    {
        return std::make_unique<CCmdRemoveVolume>(&Campaign(), volumeId);
    }
};

TEST_F(RemoveVolumeTest, TheChildrenBecomeRootsAndComeBackUnderTheVolume)
{
    BuildTree();
    AddWaveQuestion();
    ASSERT_TRUE(ExecuteAndCycle(Remove(1), 3));
    EXPECT_FALSE(Campaign().FindVolume(1));
    EXPECT_EQ(Campaign().GetWave(0)->GetVolumeCount(), 0);
    for (CVolume* child : {v2, v3}) {
        EXPECT_TRUE(child->IsRoot());
        EXPECT_EQ(child->GetParent(), nullptr);
        EXPECT_TRUE(child->FindQuestionMatching(10));
    }
    // The wave question keeps the other waves' responses and first appears in volume 2.
    const CQuestion* reserved = Campaign().GetQuestionById(RESERVED_QUESTION_ID);
    ASSERT_TRUE(reserved);
    EXPECT_EQ(reserved->GetModalityCount(), 2);
    EXPECT_EQ(reserved->GetAppearanceVolumeId(), 2);

    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(v2->GetParent(), v1);
    EXPECT_EQ(v3->GetInheritsFromVolumeId(), 1);
    EXPECT_EQ(v1->GetChildVolumeCount(), 2);
}

TEST_F(RemoveVolumeTest, RemovingTheOnlyVolumeRemovesTheWaveQuestion)
{
    CWave* wave = AddWave(Campaign(), 1);
    v1 = AddVolume(Campaign(), *wave, 1, {1}, {1});
    ASSERT_TRUE(Execute(std::make_unique<CCmdAddVolAnalyseMatching>(&Campaign(), v1)));
    AddQuestion(Campaign(), 10, QStringLiteral("Q10"), QStringLiteral("Ten"), 1);
    MatchQuestion(*v1, 10, 5);
    std::unique_ptr<CCallBackInfo> received;
    const QString before = Dump();
    received = ExecuteForRecord(Remove(1));
    ASSERT_TRUE(received);
    const auto* record = dynamic_cast<CCallBackInfoRemoveVolume*>(received.get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->VolumeId, 1);
    EXPECT_EQ(record->WaveId, 1);
    EXPECT_EQ(Campaign().GetQuestionCount(), 0);
    EXPECT_EQ(Campaign().GetModalityCount(), 0);
    EXPECT_TRUE(CycleUndoRedo(
        m_history, [this] { return Dump(); }, before, Dump(), 2));
}

// The wave response of volume 3, merged in volume 1, with or without its matching in volume 3
// (taken out by hand), matched in volume 2 or not: it goes with the volume (its merging too)
// when no other volume matches it, and first appears in the one that does otherwise.
class WaveResponseOfARemovedVolume : public RemoveVolumeTest,
                                     public ::testing::WithParamInterface<std::tuple<bool, bool>>
{
};

TEST_P(WaveResponseOfARemovedVolume, GoesWithItUnlessAnotherVolumeMatchesIt)
{
    const auto [matchingTakenOut, matchedElsewhere] = GetParam();
    BuildTree();
    AddWaveQuestion();
    const CQuestion* reserved = Campaign().GetQuestionById(RESERVED_QUESTION_ID);
    CModality* response = nullptr;
    for (int r = 0; r < reserved->GetModalityCount(); ++r) {
        if (reserved->GetModality(r)->GetAppearanceVolumeId() == 3)
            response = reserved->GetModality(r);
    }
    ASSERT_TRUE(response);
    const int id = response->GetModalityId();
    if (matchingTakenOut) {
        ASSERT_TRUE(v3->RemoveModalityMatching(id));
    }
    if (matchedElsewhere)
        MatchResponse(*v2, RESERVED_QUESTION_ID, id, 99);
    Campaign().AddModalityMerging(MakeModalityMerging(*reserved->GetModality(0), *response, *v1));

    ASSERT_TRUE(ExecuteAndCycle(Remove(3)));
    ASSERT_EQ(Campaign().ContainsModality(id), matchedElsewhere);
    if (matchedElsewhere) {
        EXPECT_EQ(Campaign().GetModalityById(id)->GetAppearanceVolumeId(), 2);
    }
    EXPECT_EQ(Campaign().GetModalityMergingCount(), matchedElsewhere ? 1 : 0);
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
}

INSTANTIATE_TEST_SUITE_P(RemoveVolumeTest, WaveResponseOfARemovedVolume,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// The wave question first appears in volume 1, the only volume whose matching of it is left:
// removed with volume 1, it first appears where its first remaining wave response does.
TEST_F(RemoveVolumeTest, TheWaveQuestionFollowsItsRemainingResponses)
{
    BuildTree();
    AddWaveQuestion();
    ASSERT_TRUE(v2->RemoveQuestionMatching(RESERVED_QUESTION_ID));
    ASSERT_TRUE(v3->RemoveQuestionMatching(RESERVED_QUESTION_ID));
    ASSERT_TRUE(ExecuteAndCycle(Remove(1)));
    const CQuestion* reserved = Campaign().GetQuestionById(RESERVED_QUESTION_ID);
    ASSERT_TRUE(reserved);
    EXPECT_EQ(reserved->GetModalityCount(), 2);
    EXPECT_EQ(reserved->GetAppearanceVolumeId(), 2);
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
}

// Taken out of the middle of its wave, a volume comes back to its place in campaign order.
TEST_F(RemoveVolumeTest, AVolumeComesBackToItsPlaceInTheWave)
{
    CWave* wave = AddWave(Campaign(), 1);
    for (int id = 1; id <= 3; ++id)
        AddVolume(Campaign(), *wave, id, {1}, {1});
    ASSERT_TRUE(ExecuteAndCycle(Remove(2)));
    ASSERT_TRUE(m_history.Undo());
    ASSERT_EQ(wave->GetVolumeCount(), 3);
    EXPECT_EQ(wave->GetVolume(1)->GetVolumeId(), 2);
    EXPECT_TRUE(Campaign().IsVolumeBefore(2, 3));
}

// A matching's range runs in campaign order and may name a volume outside the tree of the volume
// that holds it: volume 4, a root of wave 1, matches question 11, removed as of wave 3, up to
// the last volume before that wave, volume 2 of another tree. Removing volume 2 narrows every
// range that names it to the volumes left: an end moves to the volume before it in campaign
// order, a start to the one after it; a range left covering no volume goes.
TEST_F(RemoveVolumeTest, RangesThatNameTheVolumeKeepTheVolumesLeftOrGo)
{
    BuildTree();
    CVolume* v4 = AddVolume(Campaign(), *Campaign().GetWave(0), 4, {1}, {1});
    v4->SetStatus(VOLUME_RECONCILED);
    Campaign().GetQuestionById(11)->SetIsDeleted(1);
    Campaign().GetQuestionById(11)->SetDeletionWaveId(3);
    MatchQuestion(*v4, 11, 9);
    ASSERT_EQ(v4->FindQuestionMatching(11)->GetEndVolumeId(), 2);
    // Ranges a file may hold: one starting at volume 2 though volume 3 holds it, one ending at
    // volume 2 before it starts, one covering volume 2 alone.
    MatchResponse(*v3, 10, 100, 4);
    v3->FindModalityMatching(100)->SetStartVolumeId(2);
    AddQuestion(Campaign(), 13, QStringLiteral("Q13"), QStringLiteral("Thirteen"), 3);
    MatchQuestion(*v3, 13, 3);
    v3->FindQuestionMatching(13)->SetEndVolumeId(2);
    AddQuestion(Campaign(), 14, QStringLiteral("Q14"), QStringLiteral("Fourteen"), 4);
    MatchQuestion(*v4, 14, 4);
    v4->FindQuestionMatching(14)->SetStartVolumeId(2);
    v4->FindQuestionMatching(14)->SetEndVolumeId(2);

    ASSERT_TRUE(ExecuteAndCycle(Remove(2), 3));
    EXPECT_TRUE(KeepsItsReferences(Campaign()));
    EXPECT_EQ(command_test::MatchingsText(Campaign()),
              QStringLiteral("Q10@1=5[1..*] Q11@1=6[1..*] Q11@3=8[3..*] Q11@4=9[4..4] "
                             "Q12@1=7[1..*] R100@1=1[1..*] R100@3=4[3..*]"));
}

} // namespace
