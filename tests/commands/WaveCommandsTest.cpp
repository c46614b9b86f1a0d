/*
 * Tests the commands that insert and remove campaign waves, running each through the fixture's
 * history and then checking the campaign. The fixture's helpers build waves with chosen ids and
 * orders, make insert commands and read the wave ids in campaign order. The tests check those ids,
 * the callback records the commands send, the volumes' parent links and matchings, and the
 * deletion marks of questions and responses. Most tests then undo, and some redo, to see the
 * campaign come back as it was, comparing Dump texts where the whole state matters.
 */
#include "CommandTestSupport.h"
#include "EngineFixtures.h"

#include "commands/UnreconcileCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"

using namespace pelko_wave;
using namespace engine_test;

namespace {

class WaveCommandsTest : public CCommandTest
{
protected:
    // A wave with the id and order given (orders may leave gaps).
    CWave* AddWaveAt(int waveId, int order)
    {
        auto wave = std::make_unique<CWave>();
        wave->SetWaveId(waveId);
        wave->SetWaveOrder(order);
        wave->SetName(QStringLiteral("W%1").arg(waveId));
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards and
        // the campaign owns the wave from then on.
        CWave* raw = wave.get();
        Campaign().InsertWave(std::move(wave));
        return raw;
    }
    std::unique_ptr<CCmdNewWave> NewWave(int position)
    {
        // The position is a wave order: the new wave goes before the wave holding that order, and
        // -1 or an order past every wave appends, as the tests below check.
        return std::make_unique<CCmdNewWave>(&Campaign(), position, QStringLiteral("New"),
                                             QStringLiteral("Inserted"), QDateTime(), QDateTime(),
                                             QDateTime());
    }
    // The wave ids in campaign order.
    std::vector<int> WaveIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < Campaign().GetWaveCount(); ++i)
            ids.push_back(Campaign().GetWave(i)->GetWaveId());
        return ids;
    }
};

TEST_F(WaveCommandsTest, ANewWaveWithoutPositionComesAfterTheLastWithTheNextId)
{
    AddWaveAt(3, 1);
    AddWaveAt(7, 4);
    auto command = NewWave(-1);
    // The raw pointer is kept before the command moves into the history, which then owns it, so
    // its new id and name can still be read after it ran.
    CCmdNewWave* raw = command.get();
    const std::unique_ptr<CCallBackInfo> received = ExecuteForRecord(std::move(command));
    ASSERT_TRUE(received);
    // The new id is one above the highest id, so waves 3 and 7 give 8, and its order is one above
    // the last order, 4 + 1 = 5.
    EXPECT_EQ(raw->GetNewWaveId(), 8);
    EXPECT_EQ(WaveIds(), (std::vector<int>{3, 7, 8}));
    EXPECT_EQ(Campaign().FindWave(8)->GetWaveOrder(), 5);
    const auto* record = dynamic_cast<CCallBackInfoNewWave*>(received.get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Wave, Campaign().FindWave(8));
    EXPECT_EQ(record->InsertedBefore, nullptr);
    // The command reports the name "new wave" rather than either text handed to its constructor.
    EXPECT_EQ(raw->GetName(), QStringLiteral("new wave"));
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(WaveIds(), (std::vector<int>{3, 7}));
    // The id is free again: the campaign is as it was.
    EXPECT_EQ(Campaign().GetMaxWaveId(), 7);
}

// Orders leave gaps once a wave was removed: the position is a wave order, not an index.
TEST_F(WaveCommandsTest, InsertingTakesTheWaveAtThatOrder)
{
    AddWaveAt(1, 1);
    CWave* second = AddWaveAt(2, 3);
    AddWaveAt(3, 4);
    // Position 3 is the order of wave 2, at index 1: the new wave takes id 4 (highest 3 + 1) and
    // goes before wave 2, giving ids 1, 4, 2, 3.
    const std::unique_ptr<CCallBackInfo> received = ExecuteForRecord(NewWave(3));
    ASSERT_TRUE(received);
    EXPECT_EQ(WaveIds(), (std::vector<int>{1, 4, 2, 3}));
    const auto* record = dynamic_cast<CCallBackInfoNewWave*>(received.get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->InsertedBefore, second);
    EXPECT_TRUE(Campaign().IsWaveBefore(4, 2));
    EXPECT_TRUE(Campaign().IsWaveBefore(1, 4));
}

TEST_F(WaveCommandsTest, InsertingAtAnOrderBeyondEveryWaveAppends)
{
    AddWaveAt(1, 1);
    AddWaveAt(2, 2);
    // Order 9 is past the last order 2, so the new wave, id 3, goes at the end.
    EXPECT_TRUE(ExecuteAndCycle(NewWave(9)));
    EXPECT_EQ(WaveIds(), (std::vector<int>{1, 2, 3}));
}

TEST_F(WaveCommandsTest, InsertingBeforeInheritingVolumesMakesThemRootsWithTheirOwnCopies)
{
    CWave* first = AddWaveAt(1, 1);
    CWave* second = AddWaveAt(2, 2);
    // Volume 1 of the first wave matches question 10 from source 5, question 11 from source 6 and
    // response 100 of question 11.
    CVolume* parent = AddVolume(Campaign(), *first, 1, {1}, {1});
    AddQuestion(Campaign(), 10, QStringLiteral("Q1"), QStringLiteral("One"), 1);
    CQuestion* q11 = AddQuestion(Campaign(), 11, QStringLiteral("Q2"), QStringLiteral("Two"), 1);
    AddResponse(Campaign(), *q11, 100, QStringLiteral("Yes"));
    MatchQuestion(*parent, 10, 5);
    MatchQuestion(*parent, 11, 6);
    MatchResponse(*parent, 11, 100, 1);
    // Two volumes of the second wave inherit from the first; the second has a matching of its
    // own for question 11.
    CVolume* a = AddVolume(Campaign(), *second, 2, {1}, {1}, 1);
    CVolume* b = AddVolume(Campaign(), *second, 3, {1}, {1}, 1);
    MatchQuestion(*b, 11, 9);
    // All three count as reconciled, which is what makes the inheriting volumes take copies of the
    // parent's matchings below.
    for (CVolume* volume : {parent, a, b})
        volume->SetStatus(VOLUME_RECONCILED);

    // The new wave, id 3, goes before wave 2 and so between the parent's wave and its children's.
    EXPECT_TRUE(ExecuteAndCycle(NewWave(2), 3));
    EXPECT_EQ(WaveIds(), (std::vector<int>{1, 3, 2}));
    for (CVolume* volume : {a, b}) {
        SCOPED_TRACE(volume->GetVolumeId());
        EXPECT_TRUE(volume->IsRoot());
        EXPECT_EQ(volume->GetParent(), nullptr);
        const CQuestionMatching* copy = volume->FindQuestionMatching(10);
        ASSERT_TRUE(copy);
        // Each copy starts at the volume that now holds it, stays open-ended and keeps the
        // parent's source id 5.
        EXPECT_EQ(copy->GetStartVolumeId(), volume->GetVolumeId());
        EXPECT_EQ(copy->GetEndVolumeId(), OPEN_END_ID);
        EXPECT_EQ(copy->GetSourceId(), QStringLiteral("5"));
        EXPECT_TRUE(volume->FindModalityMatching(100));
    }
    // Its own matching of question 11 stands; the inherited one is not copied beside it.
    EXPECT_EQ(b->FindQuestionMatching(11)->GetSourceId(), QStringLiteral("9"));
    EXPECT_EQ(b->GetQuestionMatchingCount(), 2);
    EXPECT_EQ(parent->GetChildVolumeCount(), 0);
    // The parent's matchings now end at its own volume id 1 instead of staying open.
    EXPECT_EQ(parent->FindQuestionMatching(10)->GetEndVolumeId(), 1);
    EXPECT_EQ(parent->FindModalityMatching(100)->GetEndVolumeId(), 1);

    // Undo puts both volumes back under the parent in their old order, reopens its matching and
    // drops the copies.
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(a->GetParent(), parent);
    EXPECT_EQ(parent->GetChildVolumeAt(0), a);
    EXPECT_EQ(parent->GetChildVolumeAt(1), b);
    EXPECT_EQ(parent->FindQuestionMatching(10)->GetEndVolumeId(), OPEN_END_ID);
    EXPECT_FALSE(a->FindQuestionMatching(10));
}

// A volume not reconciled yet holds no matchings of its own: it becomes a root to be reconciled
// as one, and the matchings of the volume it inherited from stay as they were.
TEST_F(WaveCommandsTest, AVolumeNotReconciledYetBecomesARootWithoutCopies)
{
    CVolume* parent = AddVolume(Campaign(), *AddWaveAt(1, 1), 1, {1}, {1});
    AddQuestion(Campaign(), 10, QStringLiteral("Q1"), QStringLiteral("One"), 1);
    MatchQuestion(*parent, 10, 5);
    parent->SetStatus(VOLUME_RECONCILED);
    CVolume* child = AddVolume(Campaign(), *AddWaveAt(2, 2), 2, {1}, {1}, 1);
    ASSERT_EQ(child->GetStatus(), VOLUME_UNRECONCILED);

    EXPECT_TRUE(ExecuteAndCycle(NewWave(2)));
    EXPECT_TRUE(child->IsRoot());
    EXPECT_EQ(child->GetQuestionMatchingCount(), 0);
    // Unlike with a reconciled child, the parent's matching is not closed.
    EXPECT_EQ(parent->FindQuestionMatching(10)->GetEndVolumeId(), OPEN_END_ID);
}

TEST_F(WaveCommandsTest, RemovingAWaveThatStillHasAVolumeFailsAndChangesNothing)
{
    CWave* wave = AddWaveAt(1, 1);
    AddVolume(Campaign(), *wave, 1, {1}, {1});
    // The dump taken before lets the test check that the failed run left the campaign unchanged.
    const QString before = Dump();
    auto command = std::make_unique<CCmdRemoveWave>(&Campaign(), 1);
    // Execute takes the pointer by reference, so the command is held as the base type; held is
    // read again after the failure for its error text.
    std::unique_ptr<CCmdVirtual> held = std::move(command);
    EXPECT_FALSE(m_history.Execute(held));
    EXPECT_EQ(held->GetErrorText(), QStringLiteral("no error information available"));
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(m_history.GetUndoCount(), 0);
}

TEST_F(WaveCommandsTest, ARemovedWaveComesBackAtItsPlace)
{
    // Orders 1, 3 and 7 leave gaps that the removal must not renumber.
    AddWaveAt(1, 1);
    AddWaveAt(2, 3);
    AddWaveAt(3, 7);
    const std::unique_ptr<CCallBackInfo> received =
        ExecuteForRecord(std::make_unique<CCmdRemoveWave>(&Campaign(), 2));
    ASSERT_TRUE(received);
    EXPECT_EQ(WaveIds(), (std::vector<int>{1, 3}));
    const auto* record = dynamic_cast<CCallBackInfoRemoveWave*>(received.get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->WaveId, 2);
    const QString after = Dump();
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(WaveIds(), (std::vector<int>{1, 2, 3}));
    // Undo gives wave 2 back its own order 3, and wave 3 keeps 7.
    EXPECT_EQ(Campaign().FindWave(2)->GetWaveOrder(), 3);
    EXPECT_EQ(Campaign().FindWave(3)->GetWaveOrder(), 7);
    ASSERT_TRUE(m_history.Redo());
    // Redo gives exactly the state right after the removal.
    EXPECT_TRUE(SameDump(Dump(), after));
}

TEST_F(WaveCommandsTest, TheRemoveWaveStepRemovesItsVolumesLastFirstThenTheWave)
{
    CWave* first = AddWaveAt(1, 1);
    CWave* second = AddWaveAt(2, 2);
    AddVolume(Campaign(), *first, 1, {1}, {1});
    AddVolume(Campaign(), *second, 2, {1}, {1}, 1);
    AddVolume(Campaign(), *second, 3, {1}, {1});
    // The composite holds one volume removal for each volume of wave 2 (volumes 2 and 3) and then
    // the wave's own removal, three steps in all.
    auto composite = MakeRemoveWaveCmd(&Campaign(), 2);
    ASSERT_TRUE(composite);
    ASSERT_EQ(composite->GetCmdCount(), 3);
    EXPECT_EQ(composite->GetName(), QStringLiteral("remove wave"));
    EXPECT_TRUE(dynamic_cast<const CCmdRemoveVolume*>(composite->GetCmd(0)));
    EXPECT_TRUE(dynamic_cast<const CCmdRemoveWave*>(composite->GetCmd(2)));
    EXPECT_TRUE(ExecuteAndCycle(std::move(composite), 3));
    EXPECT_EQ(WaveIds(), (std::vector<int>{1}));
    // Volume 2 had inherited from volume 1, so with it gone volume 1 has no child.
    EXPECT_EQ(Campaign().FindVolume(1)->GetChildVolumeCount(), 0);
    // With wave 2 gone there is nothing to build a removal for, so no command is made.
    EXPECT_FALSE(MakeRemoveWaveCmd(&Campaign(), 2));
}

// An item removed as of a wave that goes is removed as of the next wave that remains; with no
// wave after it, it belongs to every wave again. Undo gives every removal back.
TEST_F(WaveCommandsTest, RemovalsAsOfARemovedWaveMoveToTheNextWave)
{
    CWave* first = AddWaveAt(1, 1);
    AddWaveAt(2, 2);
    AddWaveAt(3, 3);
    AddVolume(Campaign(), *first, 1, {1}, {1});
    CQuestion* t = AddQuestion(Campaign(), 10, QStringLiteral("T"), QStringLiteral("Tea"), 1);
    CQuestion* u = AddQuestion(Campaign(), 11, QStringLiteral("U"), QStringLiteral("You"), 1);
    CModality* r = AddResponse(Campaign(), *u, 100, QStringLiteral("Yes"));
    CModality* kept = AddResponse(Campaign(), *u, 101, QStringLiteral("No"));
    // Question 10 is removed as of wave 2; question 11 is not removed but carries wave 3.
    for (CQuestion* question : {t, u}) {
        question->SetIsDeleted(question == t);
        question->SetDeletionWaveId(question == t ? 2 : 3);
    }
    // Response 100 is removed as of wave 2, while response 101 is left untouched.
    r->SetIsDeleted(1);
    r->SetDeletionWaveId(2);
    // Prints an item's removal as "<deleted>/<deletion wave id>", so "1/2" means removed as of
    // wave 2.
    const auto removal = [](const auto* item) {
        return QStringLiteral("%1/%2").arg(item->IsDeleted()).arg(item->GetDeletionWaveId());
    };
    // What an item that was never removed shows.
    const QString none = QStringLiteral("0/%1").arg(NO_WAVE_ID);

    const std::unique_ptr<CCallBackInfo> received =
        ExecuteForRecord(std::make_unique<CCmdRemoveWave>(&Campaign(), 2));
    ASSERT_TRUE(received);
    // Wave 2 goes, so removals as of it move to wave 3, the next wave left: 1/2 becomes 1/3, and
    // question 11 keeps 0/3.
    EXPECT_EQ(removal(t), QStringLiteral("1/3"));
    EXPECT_EQ(removal(r), QStringLiteral("1/3"));
    EXPECT_EQ(removal(u), QStringLiteral("0/3"));
    EXPECT_EQ(removal(kept), none);
    const auto* record = dynamic_cast<CCallBackInfoRemoveWave*>(received.get());
    ASSERT_TRUE(record);
    // The record names questions 10 and 11 and response 100, not the untouched response 101.
    EXPECT_EQ(record->QuestionIds, (std::set<int>{10, 11}));
    EXPECT_EQ(record->ModalityIds, (std::set<int>{100}));
    const QString afterFirst = Dump();
    ASSERT_TRUE(m_history.Undo());
    EXPECT_EQ(removal(t), QStringLiteral("1/2"));
    EXPECT_EQ(removal(r), QStringLiteral("1/2"));
    ASSERT_TRUE(m_history.Redo());
    EXPECT_TRUE(SameDump(Dump(), afterFirst));

    // Wave 3 was the last: nothing is removed as of a wave any more.
    EXPECT_TRUE(ExecuteAndCycle(MakeRemoveWaveCmd(&Campaign(), 3), 2));
    // Removing wave 3 leaves no wave after it, so every item, question 11 included, goes back to 0
    // and NO_WAVE_ID.
    for (const QString& each : {removal(t), removal(u), removal(r), removal(kept)})
        EXPECT_EQ(each, none);
    ASSERT_TRUE(m_history.Undo());
    // Undoing the second removal gives back the state after the first.
    EXPECT_TRUE(SameDump(Dump(), afterFirst));
}

} // namespace
