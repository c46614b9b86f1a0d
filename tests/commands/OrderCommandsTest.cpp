/*
 * Tests the commands that reorder questions and responses: swapping two response orders,
 * renumbering one question's responses, renumbering all questions and responses to follow a wave's
 * presentation order, and failures that must leave every order untouched. Each test builds
 * commands on the fixture's campaign and either drives them through Do, Undo and Redo with
 * RunSteps or calls Do and Undo directly. It then reads the orders back as text such as "A1 B5
 * C10", where each item is listed by ascending order as its shortcut followed by its order. The
 * gaps between the fixture's orders let a test tell a renumbering apart from a plain restore.
 */
#include "CommandTestSupport.h"
#include "EngineFixtures.h"

#include "commands/CommandHistory.h"
#include "commands/MetaCommands.h"
#include "commands/OrderCommands.h"
#include "model/Campaign.h"
#include "questionnaire/Question.h"
#include "support/ScriptedWindowServices.h"
#include "support/TestWaveApp.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace command_test;
using engine_test::kLanguage;

namespace {

// Wave 2's volume 2 presents questions Z, Y, X and Y's responses C, A; questions X, Y, Z (ids 2 to
// 4) at orders 0, 4, 9; Y's responses A, B, C at orders 1, 5, 10.
class OrderCommands : public ::testing::Test
{
protected:
    OrderCommands()
    {
        CCampaign& c = Campaign();
        // Wave 1 with volume 1 exists only so that wave 2 and its volume 2 have a wave before
        // them.
        engine_test::AddVolume(c, *engine_test::AddWave(c, 1), 1, {1}, {2});
        wave2 = engine_test::AddWave(c, 2);
        CVolume* volume2 = engine_test::AddVolume(c, *wave2, 2, {1}, {2});
        const int orders[] = {0, 4, 9};
        // Questions get ids 2, 3, 4 and shortcuts X, Y, Z; the next loop sets orders by index, so
        // X gets 0, Y 4 and Z 9.
        for (int i = 0; i < 3; ++i) {
            const QString shortcut(QChar(u'X' + i));
            engine_test::AddQuestion(c, 2 + i, shortcut, shortcut, 1);
        }
        for (int i = 0; i < 3; ++i)
            c.GetQuestion(i)->SetOrder(orders[i]);
        y = c.GetQuestionById(3);
        // Y's responses A, B, C take ids 100, 101, 102, and each gets the question order at the
        // same index plus one: 1, 5 and 10.
        engine_test::AddResponses(c, *y, 100, {"A", "B", "C"});
        for (int i = 0; i < 3; ++i)
            y->GetModality(i)->SetModalityOrder(orders[i] + 1);
        // Source questions go in as volume 2 presents them, Z, Y, X, with source ids 40, 30, 20.
        engine_test::AddSourceQuestion(*volume2, 40, QStringLiteral("Z"), QStringLiteral("Z"));
        qnr::CQuestion* sourceY =
            engine_test::AddSourceQuestion(*volume2, 30, QStringLiteral("Y"), QStringLiteral("Y"));
        // Y's source lists C before A and has nothing for B.
        engine_test::AddSourceResponses(*sourceY, 1, {"C", "A"});
        engine_test::AddSourceQuestion(*volume2, 20, QStringLiteral("X"), QStringLiteral("X"));
        engine_test::MatchQuestion(*volume2, 4, 40);
        engine_test::MatchQuestion(*volume2, 3, 30);
        engine_test::MatchQuestion(*volume2, 2, 20);
        // C (102) is matched to source response 1 and A (100) to 2, so the wave presents C before
        // A, while B stays unmatched.
        engine_test::MatchResponse(*volume2, 3, 102, 1);
        engine_test::MatchResponse(*volume2, 3, 100, 2);
    }

    CCampaign& Campaign() { return *app.Campaign; }

    QString Questions() const { return QuestionOrdersText(*app.Campaign); }
    QString Responses() const { return ResponseOrdersText(*y, kLanguage); }

    CScriptedWindowServices windows;
    CTestWaveApp app;
    CWave* wave2 = nullptr;
    CQuestion* y = nullptr;
};

TEST_F(OrderCommands, SwappingExchangesTwoOrdersAndKeepsTheResponsesSorted)
{
    // A is at order 1 and C at order 10.
    CModality* a = Campaign().GetModalityById(100);
    CModality* c = Campaign().GetModalityById(102);
    CCmdSwapResponseOrder command(&Campaign(), a, c);
    EXPECT_EQ(command.GetName(), "swap response order");
    SStepRecords records;
    ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, &records, true));
    // Orders 1 and 10 trade places, so C now lists first, and B keeps 5.
    EXPECT_EQ(Responses(), "C1 B5 A10");
    // The record keeps the ids in the order the constructor got them.
    const auto& info = dynamic_cast<const CCallBackInfoSwapResponseOrder&>(*records.AfterDo);
    EXPECT_EQ(info.FirstModalityId, 100);
    EXPECT_EQ(info.SecondModalityId, 102);

    // Swapping the two again gives the orders from before back.
    CCmdSwapResponseOrder again(&Campaign(), c, a);
    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(again.Do(record));
    EXPECT_EQ(Responses(), "A1 B5 C10");
}

TEST_F(OrderCommands, TwoResponsesOfDifferentQuestionsAreNotSwapped)
{
    CQuestion* x = Campaign().GetQuestionById(2);
    engine_test::AddResponses(Campaign(), *x, 200, {"P"});
    CModality* p = Campaign().GetModalityById(200);
    // P gets order 1, the same as A, but it belongs to X, not to Y.
    p->SetModalityOrder(1);
    CModality* b = Campaign().GetModalityById(101);
    CCmdSwapResponseOrder command(&Campaign(), b, p);
    std::unique_ptr<CCallBackInfo> record;
    // A refusal shows as a false Do with no callback record, and no order moves.
    EXPECT_FALSE(command.Do(record));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(Responses(), "A1 B5 C10");
    EXPECT_EQ(p->GetModalityOrder(), 1);
    EXPECT_EQ(b->GetModalityOrder(), 5);
    // Through the history nothing is recorded.
    CommandHistory history;
    std::unique_ptr<CCmdVirtual> issued =
        std::make_unique<CCmdSwapResponseOrder>(&Campaign(), p, b);
    // A refused command leaves nothing on the undo stack.
    EXPECT_FALSE(history.Execute(issued, {}));
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(Responses(), "A1 B5 C10");
    EXPECT_EQ(p->GetModalityOrder(), 1);
}

TEST_F(OrderCommands, ReorderingResponsesAndUndoGivesTheOrdersWithTheirGapsBack)
{
    CCmdReorderQuesModalities command(&Campaign(), wave2, y);
    EXPECT_EQ(command.GetName(), "reorder responses");
    SStepRecords records;
    ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, &records, true));
    // Matched responses follow the source order, C then A, and unmatched B goes after them;
    // numbering restarts at 1 and drops the old gaps.
    EXPECT_EQ(Responses(), "C1 A2 B3");
    EXPECT_EQ(dynamic_cast<const CCallBackInfoReorderQuesModalities&>(*records.AfterDo).Question,
              y);
    std::unique_ptr<CCallBackInfo> record;
    // Undo restores 1, 5, 10 exactly rather than renumbering.
    ASSERT_TRUE(command.Undo(record));
    EXPECT_EQ(Responses(), "A1 B5 C10");
}

TEST_F(OrderCommands, ApplyingTheWavesOrderAsOneComposite)
{
    CMetaOrderCampaignCmd composite(63346, wave2->GetWaveId());
    composite.AddCmd(std::make_unique<CCmdOrderCampaignQuestions>(&Campaign(), wave2));
    composite.AddCmd(std::make_unique<CCmdOrderCampaignModalities>(&Campaign(), wave2));
    ASSERT_TRUE(RunSteps(composite, Campaign(), nullptr, nullptr, true));
    // Questions are renumbered from 1 in the order volume 2 presents them.
    EXPECT_EQ(Questions(), "Z1 Y2 X3");
    EXPECT_EQ(Responses(), "C1 A2 B3");
    EXPECT_EQ(composite.GetCmd(0)->GetName(), "reorder questions");
    EXPECT_EQ(composite.GetCmd(1)->GetName(), "reorder responses");
}

TEST_F(OrderCommands, AFailedWaveOrderingLeavesEveryOrderAsItWas)
{
    // Y's matched source question is gone from volume 2.
    wave2->GetVolume(0)->FindQuestionMatching(3)->SetSourceId(QStringLiteral("77"));
    CCmdOrderCampaignQuestions questions(&Campaign(), wave2);
    // Each of the three commands needs Y's source question, so each must fail and leave the
    // campaign as it was.
    EXPECT_TRUE(FailsWithoutChange(questions, Campaign()));
    CCmdOrderCampaignModalities responses(&Campaign(), wave2);
    EXPECT_TRUE(FailsWithoutChange(responses, Campaign()));
    CCmdReorderQuesModalities one(&Campaign(), wave2, y);
    EXPECT_TRUE(FailsWithoutChange(one, Campaign()));
    // The scripted window services must have recorded three prompts across the three failures.
    EXPECT_EQ(windows.Prompts.size(), 3);
}

} // namespace
