#include "CommandTestSupport.h"
#include "EngineFixtures.h"

#include "commands/MetaCmd.h"
#include "commands/QuestionCommands.h"
#include "model/Campaign.h"
#include "model/QuestionKinds.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "res/StringIds.h"
#include "support/TestWaveApp.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace command_test;
using engine_test::kLanguage;

namespace {

// Two volumes (1 and 2, waves 1 and 2); questions A, B, C (ids 2 to 4) at orders 0, 5, 7 (a
// gap that Undo must give back); B has responses 100 to 102 at orders 1, 2, 3.
class QuestionCommands : public ::testing::Test
{
protected:
    QuestionCommands()
    {
        CCampaign& c = Campaign();
        volume1 = engine_test::AddVolume(c, *engine_test::AddWave(c, 1), 1, {1}, {2});
        volume2 = engine_test::AddVolume(c, *engine_test::AddWave(c, 2), 2, {1}, {2}, 1);
        for (const auto& [id, shortcut] : {std::pair{2, "A"}, {3, "B"}, {4, "C"}})
            engine_test::AddQuestion(c, id, QString::fromLatin1(shortcut),
                                     QString::fromLatin1(shortcut), 1);
        c.GetQuestionById(3)->SetOrder(5);
        c.GetQuestionById(4)->SetOrder(7);
        c.SetMaxQuestionOrder(7);
        b = c.GetQuestionById(3);
        engine_test::AddResponses(c, *b, 100, {"Yes", "No", "Maybe"});
        for (int i = 0; i < 3; ++i)
            b->GetModality(i)->SetModalityOrder(i + 1);
        source = engine_test::AddSourceQuestion(*volume2, 9, QStringLiteral("D"),
                                                QStringLiteral("Dessert"));
        source->SetCaptions(1036, QStringLiteral("Dessert ?"), QStringLiteral("Dessert"));
    }

    CCampaign& Campaign() { return *app.Campaign; }

    QString Questions() const { return QuestionOrdersText(*app.Campaign); }
    QString Responses() const { return ResponseOrdersText(*b, kLanguage); }

    CTestWaveApp app;
    CVolume* volume1 = nullptr;
    CVolume* volume2 = nullptr;
    CQuestion* b = nullptr;
    qnr::CQuestion* source = nullptr;
};

TEST_F(QuestionCommands, ANewQuestionGoesWhereAskedAndUndoGivesEveryOrderBack)
{
    struct SCase
    {
        int Order;
        QString After;
    };
    // At -1 after the last question; at 5 before B, which moves up with C.
    for (const SCase& c : {SCase{-1, "A0 B5 C7 D8"}, SCase{5, "A0 D5 B6 C8"}}) {
        SCOPED_TRACE(c.Order);
        CCmdNewQuestion command(&Campaign(), volume2, source, c.Order);
        EXPECT_EQ(command.GetName(), "create new question");
        SStepRecords records;
        ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, &records, true));
        EXPECT_EQ(Questions(), c.After);
        CQuestion* made = command.GetQuestion();
        EXPECT_EQ(dynamic_cast<const CCallBackInfoNewQuestion&>(*records.AfterRedo).Question, made);
        EXPECT_EQ(made->GetAppearanceVolumeId(), 2);
        EXPECT_EQ(made->GetLongCaption(1036), "Dessert ?");
        std::unique_ptr<CCallBackInfo> record;
        ASSERT_TRUE(command.Undo(record));
        EXPECT_EQ(Questions(), "A0 B5 C7");
    }
}

// A source question inside a loop gives a campaign question inside a loop: it goes after the
// campaign question of the nearest preceding source question that has one (here the loop L,
// which volume 2 matches), at the indent the source's indents give, whatever order was asked.
// Anywhere else it would sit outside every loop, where the comparison with the sources lists its
// matching as one across loop levels. When no preceding source question has a campaign question
// (the loop M of volume 1 has none), the order asked for stands.
TEST_F(QuestionCommands, ANewQuestionOfASourceQuestionInALoopGoesAmongTheLoopsQuestions)
{
    CCampaign& c = Campaign();
    // A campaign loop L between A and B.
    engine_test::AddQuestion(c, 5, QStringLiteral("L"), QStringLiteral("Loop"), 1, 1, 2);
    ASSERT_EQ(Questions(), "A0 L3 B6 C8");
    engine_test::AddSourceQuestion(*volume2, 20, QStringLiteral("L"), QStringLiteral("Loop"), 1, 2);
    qnr::CQuestion* inL = engine_test::AddSourceQuestion(*volume2, 21, QStringLiteral("X"),
                                                         QStringLiteral("In L"), 5, 1, 2);
    engine_test::MatchQuestion(*volume2, 5, 20);
    engine_test::AddSourceQuestion(*volume1, 30, QStringLiteral("M"), QStringLiteral("Loop"), 1, 2);
    qnr::CQuestion* inM = engine_test::AddSourceQuestion(*volume1, 31, QStringLiteral("Y"),
                                                         QStringLiteral("In M"), 5, 1, 2);

    struct SCase
    {
        CVolume* Volume;
        qnr::CQuestion* Source;
        int Order;
        QString After;
    };
    for (const SCase& each :
         {SCase{volume2, inL, -1, "A0 L3 X4 B7 C9"}, SCase{volume2, inL, 0, "A0 L3 X4 B7 C9"}}) {
        SCOPED_TRACE(each.After.toStdString());
        CCmdNewQuestion command(&c, each.Volume, each.Source, each.Order);
        // Undo gives back every order, Redo the new ones.
        ASSERT_TRUE(RunSteps(command, c, nullptr, nullptr, true));
        EXPECT_EQ(Questions(), each.After);
        const CQuestion* made = command.GetQuestion();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetIndent(), 2);
        EXPECT_TRUE(HasSameLoopAncestry(c, *made, *each.Source));
        std::unique_ptr<CCallBackInfo> record;
        ASSERT_TRUE(command.Undo(record));
        EXPECT_EQ(Questions(), "A0 L3 B6 C8");
    }
    // Volume 1's loop M has no campaign question: a question of Y would lie outside every loop,
    // a matching nothing corrects. None is made, and the text says why.
    for (const int order : {-1, 1}) {
        CCmdNewQuestion command(&c, volume1, inM, order);
        EXPECT_TRUE(FailsWithoutChange(command, c));
        EXPECT_TRUE(command.GetErrorText().contains(QStringLiteral("'Y'")))
            << command.GetErrorText().toStdString();
        EXPECT_EQ(Questions(), "A0 L3 B6 C8");
    }
}

// A new question made to follow a campaign question (the one its source question left) goes
// right after that one and its own sub-questions, at its indent, whatever order was asked: put
// between a loop and its questions, it would take them out of the loop. Where it would lie there
// inside a loop and its source inside none (the question followed matched across loop levels),
// it goes where it would without one to follow.
TEST_F(QuestionCommands, ANewQuestionThatFollowsAnotherGoesPastThatOnesSubQuestions)
{
    CCampaign& c = Campaign();
    // A campaign loop L between A and B, holding X.
    engine_test::AddQuestion(c, 5, QStringLiteral("L"), QStringLiteral("Loop"), 1, 1, 2);
    engine_test::AddQuestion(c, 6, QStringLiteral("X"), QStringLiteral("In L"), 1, 1, 1, 2);
    ASSERT_EQ(Questions(), "A0 L3 X4 B7 C9");
    qnr::CQuestion* loop = engine_test::AddSourceQuestion(*volume2, 20, QStringLiteral("LL"),
                                                          QStringLiteral("Loop"), 1, 2);
    qnr::CQuestion* inLoop = engine_test::AddSourceQuestion(*volume2, 21, QStringLiteral("Y"),
                                                            QStringLiteral("In LL"), 5, 1, 2);
    // Volume 2 matches L to LL, the loop Y lies inside.
    engine_test::MatchQuestion(*volume2, 5, 20);

    struct SCase
    {
        int Followed;
        qnr::CQuestion* Source;
        int Order;
        QString After;
        int Indent;
    };
    for (const SCase& each : {
             SCase{5, loop, 4, "A0 L3 X4 LL5 B8 C10", 1},
             SCase{6, inLoop, 5, "A0 L3 X4 Y5 B8 C10", 2},
             SCase{3, source, -1, "A0 L3 X4 B7 D8 C10", 1},
             // X lies inside the loop, D outside every loop: D goes where it was asked, last
             // (past the highest order, which the earlier cases moved on for good).
             SCase{6, source, -1, "A0 L3 X4 B7 C9 D11", 1},
         }) {
        SCOPED_TRACE(each.After.toStdString());
        CCmdNewQuestion command(&c, volume2, each.Source, each.Order, each.Followed);
        // Undo gives back every order, Redo the new ones.
        ASSERT_TRUE(RunSteps(command, c, nullptr, nullptr, true));
        EXPECT_EQ(Questions(), each.After);
        const CQuestion* made = command.GetQuestion();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetIndent(), each.Indent);
        EXPECT_TRUE(HasSameLoopAncestry(c, *made, *each.Source));
        // The question followed keeps its sub-question.
        EXPECT_EQ(c.GetParentQuestion(c.GetQuestionById(6)), c.GetQuestionById(5));
        std::unique_ptr<CCallBackInfo> record;
        ASSERT_TRUE(command.Undo(record));
        EXPECT_EQ(Questions(), "A0 L3 X4 B7 C9");
    }
}

// A new question of a source question inside a loop goes only inside the campaign loop that the
// volume matches to that source loop: placed inside a campaign loop that the volume matches to
// another source loop, or to none (the placement takes the first campaign loop of the source
// loop's shortcut when the volume matches none), it would be matched inside a loop its volume
// does not match there, which nothing corrects. None is made, and the text says why.
TEST_F(QuestionCommands, ANewQuestionGoesOnlyInsideTheLoopTheVolumeMatchesToItsSourceLoop)
{
    CCampaign& c = Campaign();
    engine_test::AddQuestion(c, 5, QStringLiteral("LL"), QStringLiteral("Loop"), 1, 1, 2);
    engine_test::AddQuestion(c, 6, QStringLiteral("X"), QStringLiteral("In LL"), 1, 1, 1, 2);
    ASSERT_EQ(Questions(), "A0 LL3 X4 B7 C9");
    engine_test::AddSourceQuestion(*volume2, 20, QStringLiteral("LL"), QStringLiteral("Loop"), 1,
                                   2);
    const qnr::CQuestion* y = engine_test::AddSourceQuestion(*volume2, 21, QStringLiteral("Y"),
                                                             QStringLiteral("In LL"), 1, 1, 2);
    engine_test::AddSourceQuestion(*volume2, 30, QStringLiteral("MM"), QStringLiteral("Other"), 1,
                                   2);

    struct SCase
    {
        const char* Name;
        int LoopSource; // the source code the volume matches the campaign loop to; -1: none
        int Followed;
        bool Made;
    };
    for (const SCase& each : {
             SCase{"the loop matched to the source loop", 20, -1, true},
             SCase{"the loop matched nowhere", -1, -1, false},
             SCase{"the loop matched to another source loop", 30, -1, false},
             SCase{"following X, the loop matched to the source loop", 20, 6, true},
             SCase{"following X, the loop matched nowhere", -1, 6, false},
         }) {
        SCOPED_TRACE(each.Name);
        volume2->RemoveQuestionMatching(5);
        if (each.LoopSource >= 0)
            engine_test::MatchQuestion(*volume2, 5, each.LoopSource);
        CCmdNewQuestion command(&c, volume2, y, -1, each.Followed);
        if (!each.Made) {
            EXPECT_TRUE(FailsWithoutChange(command, c));
            EXPECT_TRUE(command.GetErrorText().contains(QStringLiteral("'Y'")) &&
                        command.GetErrorText().contains(QStringLiteral("not matched")))
                << command.GetErrorText().toStdString();
            continue;
        }
        ASSERT_TRUE(RunSteps(command, c, nullptr, nullptr, true));
        EXPECT_EQ(c.GetParentQuestion(command.GetQuestion()), c.GetQuestionById(5));
        std::unique_ptr<CCallBackInfo> record;
        ASSERT_TRUE(command.Undo(record));
        EXPECT_EQ(Questions(), "A0 LL3 X4 B7 C9");
    }
}

// A loop taking the questions inside it along: each new question made inside the question of
// another new-question command goes last among that one's sub-questions, one indent deeper. Made
// inside the new loop, or inside a new inner loop, the new questions nest as their sources do,
// past the old loop and its questions, which keep their places. One composite makes them all;
// its Undo gives every order back.
TEST_F(QuestionCommands, QuestionsMadeInsideANewLoopNestAsTheirSources)
{
    CCampaign& c = Campaign();
    engine_test::AddQuestion(c, 5, QStringLiteral("L"), QStringLiteral("Loop"), 1, 1, 2);
    // The old loop holds a question of Y's shortcut, as the old loop of a loop that takes its
    // questions along does.
    engine_test::AddQuestion(c, 6, QStringLiteral("Y"), QStringLiteral("In L"), 1, 1, 1, 2);
    ASSERT_EQ(Questions(), "A0 L3 Y4 B7 C9");
    // The source loop LL holding Y, the loop M (holding Z) and W.
    const auto add = [&](int code, const char* shortcut, int element, int indent) {
        return engine_test::AddSourceQuestion(*volume2, code, QString::fromLatin1(shortcut),
                                              QString::fromLatin1(shortcut), 1, element, indent);
    };
    const qnr::CQuestion* ll = add(20, "LL", 2, 1);
    const qnr::CQuestion* y = add(21, "Y", 1, 2);
    const qnr::CQuestion* m = add(22, "M", 2, 2);
    const qnr::CQuestion* z = add(23, "Z", 1, 3);
    const qnr::CQuestion* w = add(24, "W", 1, 2);

    CMetaCmd composite(IDS_CREATE_NEW_QUESTION);
    auto loop = std::make_unique<CCmdNewQuestion>(&c, volume2, ll, 4, 5);
    const CCmdNewQuestion& newLoop = *loop;
    composite.AddCmd(std::move(loop));
    composite.AddCmd(std::make_unique<CCmdNewQuestion>(&c, volume2, y, newLoop));
    auto inner = std::make_unique<CCmdNewQuestion>(&c, volume2, m, newLoop);
    const CCmdNewQuestion& newInner = *inner;
    composite.AddCmd(std::move(inner));
    composite.AddCmd(std::make_unique<CCmdNewQuestion>(&c, volume2, z, newInner));
    composite.AddCmd(std::make_unique<CCmdNewQuestion>(&c, volume2, w, newLoop));
    ASSERT_TRUE(RunSteps(composite, c, nullptr, nullptr, true));

    EXPECT_EQ(Questions(), "A0 L3 Y4 LL5 Y6 M7 Z8 W9 B12 C14");
    QStringList nesting;
    for (int i = 0; i < c.GetQuestionCount(); ++i) {
        const CQuestion* question = c.GetQuestion(i);
        const CQuestion* parent = c.GetParentQuestion(question);
        nesting << QStringLiteral("%1%2<%3")
                       .arg(question->GetShortcut())
                       .arg(question->GetIndent())
                       .arg(parent && parent != question ? parent->GetShortcut() : QString());
    }
    EXPECT_EQ(nesting.join(u' '), "A1< L1< Y2<L LL1< Y2<LL M2<LL Z3<M W2<LL B1< C1<");
    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(composite.Undo(record));
    EXPECT_EQ(Questions(), "A0 L3 Y4 B7 C9");
}

// The questions inside a source loop that the volume matches, each with the campaign questions
// whose matchings there name it: own or inherited, the nearest matching of a campaign question
// the one that counts; the whole subtree, inner loops' questions too, in the questionnaire's
// order; a source question matched to nothing, and those after the loop, left out.
TEST_F(QuestionCommands, TheMatchedQuestionsInsideASourceLoop)
{
    CCampaign& c = Campaign();
    engine_test::AddQuestion(c, 6, QStringLiteral("X"), QStringLiteral("X"), 1);
    const auto add = [&](int code, const char* shortcut, int element, int indent) {
        return engine_test::AddSourceQuestion(*volume2, code, QString::fromLatin1(shortcut),
                                              QString::fromLatin1(shortcut), 1, element, indent);
    };
    const qnr::CQuestion* ll = add(20, "LL", 2, 1);
    add(21, "Y", 1, 2);
    add(22, "M", 2, 2);
    add(23, "Z", 1, 3);
    add(24, "W", 1, 2);
    add(25, "V", 1, 1);
    // Y: X and C; Z: A, from volume 1; M: B, but only up to volume 1; V (after the loop): B.
    engine_test::MatchQuestion(*volume2, 6, 21);
    engine_test::MatchQuestion(*volume2, 4, 21);
    engine_test::MatchQuestion(*volume1, 2, 23);
    engine_test::MatchQuestion(*volume1, 3, 22);
    volume1->FindQuestionMatching(3)->SetEndVolumeId(1);
    engine_test::MatchQuestion(*volume2, 3, 25);

    const auto collected = [&](const CVolume& volume, const qnr::CQuestion& loop) {
        QStringList items;
        for (const SMatchedInnerQuestion& each : CollectMatchedInnerQuestions(c, volume, loop)) {
            QStringList questions;
            for (const CQuestion* question : each.Questions)
                questions << question->GetShortcut();
            items << each.Source->GetShortcut() + u':' + questions.join(u',');
        }
        return items.join(u' ');
    };
    EXPECT_EQ(collected(*volume2, *ll), "Y:C,X Z:A");
    // A loop of another questionnaire than the volume's: none.
    EXPECT_EQ(collected(*volume1, *ll), "");
}

TEST_F(QuestionCommands, ANewChapterAppearsInTheGivenVolumeOrInTheFirstOne)
{
    CCmdCreateChapter command(&Campaign(), nullptr, QStringLiteral("PROFILE"), 0);
    EXPECT_EQ(command.GetName(), "new chapter");
    SStepRecords records;
    ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, &records, true));
    EXPECT_EQ(Questions(), "PROFILE0 A1 B6 C8");
    CQuestion* chapter = command.GetChapter();
    EXPECT_EQ(dynamic_cast<const CCallBackInfoCreateChapter&>(*records.AfterDo).Chapter, chapter);
    EXPECT_EQ(chapter->GetElementType(), 0);
    EXPECT_EQ(chapter->GetAppearanceVolumeId(), 1);

    CCmdCreateChapter inVolume(&Campaign(), volume2, QStringLiteral("END"), -1);
    ASSERT_TRUE(RunSteps(inVolume, Campaign(), nullptr, nullptr, true));
    EXPECT_EQ(inVolume.GetChapter()->GetAppearanceVolumeId(), 2);
    EXPECT_EQ(Campaign().GetQuestion(Campaign().GetQuestionCount() - 1), inVolume.GetChapter());
}

TEST_F(QuestionCommands, UndoFailsWhenTheQuestionIsNoLongerTheCampaigns)
{
    CCmdNewQuestion command(&Campaign(), volume2, source, -1);
    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(command.Do(record));
    // Someone took the question out behind the command's back; Undo must not take another.
    std::unique_ptr<CQuestion> taken =
        Campaign().RemoveQuestion(command.GetQuestion()->GetQuestionId());
    const QString before = Dump(Campaign());
    EXPECT_FALSE(command.Undo(record));
    EXPECT_TRUE(SameDump(Dump(Campaign()), before));
    Campaign().InsertQuestion(std::move(taken));
}

TEST_F(QuestionCommands, ANewResponseBetweenTwoMovesTheLaterOnesUp)
{
    qnr::CModalite* often = engine_test::AddSourceResponse(*source, 4, QStringLiteral("Often"));
    CCmdNewModality command(&Campaign(), volume2, b, often, 2);
    EXPECT_EQ(command.GetName(), "create new response");
    SStepRecords records;
    ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, &records, true));
    EXPECT_EQ(Responses(), "Yes1 Often2 No3 Maybe4");
    CModality* made = command.GetModality();
    EXPECT_EQ(dynamic_cast<const CCallBackInfoNewModality&>(*records.AfterDo).Modality, made);
    EXPECT_EQ(made->GetQuestionId(), 3);
    EXPECT_EQ(made->GetAppearanceVolumeId(), 2);
    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(command.Undo(record));
    EXPECT_EQ(Responses(), "Yes1 No2 Maybe3");
}

TEST_F(QuestionCommands, AnUndoneNewResponseLeavesItsIdAndOrderFree)
{
    qnr::CModalite* often = engine_test::AddSourceResponse(*source, 4, QStringLiteral("Often"));
    const QString before = DumpCampaign(Campaign());
    CCmdNewModality command(&Campaign(), volume2, b, often, -1);
    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(command.Do(record));
    const QString done = DumpCampaign(Campaign());
    ASSERT_TRUE(command.Undo(record));
    EXPECT_TRUE(SameDump(DumpCampaign(Campaign()), before));
    ASSERT_TRUE(command.Redo(record));
    EXPECT_TRUE(SameDump(DumpCampaign(Campaign()), done));
}

TEST_F(QuestionCommands, AMergingIsOneRecordThatUndoTakesOut)
{
    CModality* yes = Campaign().GetModalityById(100);
    CModality* maybe = Campaign().GetModalityById(102);
    CCmdMergeModalities command(&Campaign(), volume2, yes, maybe);
    EXPECT_EQ(command.GetName(), "merge responses");
    SStepRecords records;
    ASSERT_TRUE(RunSteps(command, Campaign(), nullptr, &records, true));
    EXPECT_EQ(Campaign().GetMergeMaster(102, 2), 100);
    const auto& info = dynamic_cast<const CCallBackInfoMergeModalities&>(*records.AfterDo);
    EXPECT_EQ(info.Master, yes);
    EXPECT_EQ(info.Child, maybe);

    // Undo fails when the merging is gone; Redo fails when Undo kept none.
    Campaign().RemoveModalityMerging(2, 100, 102);
    std::unique_ptr<CCallBackInfo> record;
    EXPECT_FALSE(command.Undo(record));
    EXPECT_FALSE(command.Redo(record));
}

TEST_F(QuestionCommands, MaximisingRaisesCountsToTheLargestMatchedSourceOnly)
{
    CCampaign& c = Campaign();
    CQuestion* a = c.GetQuestionById(2);
    b->SetMaxResponseCount(2);
    a->SetMaxResponseCount(7);
    a->SetQuestionType(1);
    qnr::CQuestion* sourceB =
        engine_test::AddSourceQuestion(*volume2, 30, QStringLiteral("B"), QStringLiteral("B"));
    sourceB->SetNbMaxReponse(5);
    source->SetNbMaxReponse(5);
    engine_test::MatchQuestion(*volume2, 3, 30);
    engine_test::MatchQuestion(*volume2, 2, 9);

    // No volume reconciled: nothing to raise, and still a success.
    CCmdMaximiseResponseCnt none(&c, false);
    SStepRecords records;
    ASSERT_TRUE(RunSteps(none, c, nullptr, &records));
    EXPECT_EQ(dynamic_cast<const CCallBackInfoMaximiseResponseCnt&>(*records.AfterDo).Count, 0);

    volume2->SetStatus(VOLUME_RECONCILED);
    CCmdMaximiseResponseCnt command(&c, true);
    EXPECT_EQ(command.GetName(), "maximise response counts");
    ASSERT_TRUE(RunSteps(command, c, nullptr, &records, true));
    EXPECT_EQ(b->GetMaxResponseCount(), 5);
    EXPECT_EQ(a->GetMaxResponseCount(), 7);
    EXPECT_EQ(dynamic_cast<const CCallBackInfoMaximiseResponseCnt&>(*records.AfterDo).Count, 1);

    // A matched source question missing from the questionnaire: nothing changes.
    std::unique_ptr<CCallBackInfo> record;
    ASSERT_TRUE(command.Undo(record));
    engine_test::MatchQuestion(*volume2, 4, 99);
    CCmdMaximiseResponseCnt failing(&c, false);
    EXPECT_TRUE(FailsWithoutChange(failing, c));
}

} // namespace
