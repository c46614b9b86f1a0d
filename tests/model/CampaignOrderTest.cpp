#include "FakeWaveApp.h"
#include "ModelFixtures.h"

#include "model/ModelHelpers.h"
#include "questionnaire/Questionnaire.h"

#include <QThread>
#include <gtest/gtest.h>
#include <random>

using namespace pelko_wave;
using namespace model_test;

namespace {

// Up to 61 questions of random nesting, with damaged indents (0, negative, jumps) and, when
// asked, a last question that repeats the first one's id.
void AddRandomQuestions(CCampaign& campaign, std::mt19937& random, bool duplicateId)
{
    const int count = 2 + int(random() % 60);
    for (int i = 0; i < count; ++i) {
        const int indent = int(random() % 7) - 1;
        const int element = int(random() % 3);
        const int id = (duplicateId && i == count - 1) ? 2 : i + 2;
        campaign.InsertQuestion(MakeQuestion(id, i, QStringLiteral("Q%1").arg(i), indent, element));
    }
}

} // namespace

TEST(CampaignOrder, FreeFunctionsFollowTheCampaign)
{
    auto campaign = MakeFullCampaign();
    EXPECT_TRUE(IsVolumeBefore(campaign.get(), 2, 3));
    EXPECT_FALSE(IsVolumeBefore(campaign.get(), 3, 3));
    EXPECT_FALSE(IsVolumeBefore(nullptr, 2, 3));
    EXPECT_TRUE(IsWaveBefore(campaign.get(), 1, 2));
    EXPECT_FALSE(IsWaveBefore(nullptr, 1, 2));

    EXPECT_FALSE(WaveHasVolume(nullptr, 1, 1)); // no campaign
    EXPECT_TRUE(WaveHasVolume(campaign.get(), 1, 2));
    EXPECT_FALSE(WaveHasVolume(campaign.get(), 1, 3));
    EXPECT_FALSE(WaveHasVolume(campaign.get(), 9, 1));
}

TEST(CampaignOrder, MatchedInAnotherVolume)
{
    auto campaign = MakeFullCampaign();
    int start = 0;
    // Question 11: volume 1 holds a matching, volume 4 too. From volume 1 on, volume 1 itself
    // is skipped: wave 1 has no other, wave 2's volume 4 has.
    EXPECT_TRUE(FindQuestionMatchedInOtherVolume(*campaign, 11, 1, start));
    EXPECT_EQ(start, 4);
    // Question 12 from volume 2: volume 1 (same wave, earlier) holds one.
    EXPECT_TRUE(FindQuestionMatchedInOtherVolume(*campaign, 12, 2, start));
    EXPECT_EQ(start, 1);
    // From wave 2 on, nobody else holds question 12.
    EXPECT_FALSE(FindQuestionMatchedInOtherVolume(*campaign, 12, 4, start));
    EXPECT_EQ(start, -1);
    EXPECT_FALSE(FindQuestionMatchedInOtherVolume(*campaign, 11, 77, start));

    // Responses: only later waves count.
    EXPECT_FALSE(FindModalityMatchedInOtherVolume(*campaign, 100, 2, start));
    AddModalityMatching(*campaign->FindVolume(3), 100, 11, QStringLiteral("5"), 3, OPEN_END_ID);
    EXPECT_TRUE(FindModalityMatchedInOtherVolume(*campaign, 100, 2, start));
    EXPECT_EQ(start, 3);
    EXPECT_FALSE(FindModalityMatchedInOtherVolume(*campaign, 100, 3, start));
}

TEST(CampaignOrder, WhyTwoResponsesCannotBeMerged)
{
    struct SCase
    {
        int VolumeId; // -1: no volume
        int A, B;
        unsigned Problems;
        const char* Why;
        // A response whose matching in the volume is removed before the check; -1 for none.
        int Unmatched = -1;
    };
    // 102 and 103 are both matched in volume 2, neither in volume 4; 100 and 101 take part in a
    // merging; 999 names no response.
    const SCase cases[] = {
        {2, 102, 103, MergeBothMatched, "both matched in the volume"},
        {2, 102, 103, 0, "one matched in the volume", 103},
        {4, 102, 103, 0, "neither matched in the volume"},
        {-1, 102, 103, 0, "no volume"},
        {-1, 100, 102, MergeAlreadyMerged, "a master or a child"},
        {-1, 102, 101, MergeAlreadyMerged, "the other one"},
        {-1, 102, 999, MergeMissing, "no such response"},
        {2, 999, 101, MergeMissing | MergeAlreadyMerged, "each its own"},
        {2, 103, 102, MergeBothMatched, "either order"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Why);
        auto campaign = MakeFullCampaign();
        CVolume* volume = test.VolumeId < 0 ? nullptr : campaign->FindVolume(test.VolumeId);
        ASSERT_EQ(volume == nullptr, test.VolumeId < 0);
        if (test.Unmatched >= 0)
            volume->RemoveModalityMatching(test.Unmatched);
        EXPECT_EQ(MergeModalitiesProblems(*campaign, volume, test.A, test.B), test.Problems);
        EXPECT_EQ(CanMergeModalities(*campaign, volume, test.A, test.B), test.Problems == 0);
    }
}

TEST(QuestionKinds, KindsByElementAndQuestionType)
{
    struct Case
    {
        int element;
        int type;
        bool multiple;
        bool scale;
        int kind;
    };
    const Case cases[] = {
        {0, 5, false, false, 0},  {1, 1, true, true, 13},   {1, 1, false, true, 6},
        {1, 1, false, false, 2},  {1, 3, false, false, 4},  {1, 4, false, false, 17},
        {1, 5, false, false, 15}, {1, 6, false, false, 6},  {1, 7, false, false, 6},
        {1, 2, false, false, 0},  {1, 9, false, false, 0},  {2, 2, false, false, 11},
        {2, 3, false, false, 19}, {2, 4, false, false, 12}, {2, 1, false, false, 10},
        {2, 0, false, false, 10}, {3, 1, false, false, 0},
    };
    for (const Case& c : cases) {
        CQuestion question;
        question.SetElementType(c.element);
        question.SetQuestionType(c.type);
        question.SetIsMultiple(c.multiple);
        question.SetIsScale(c.scale);
        EXPECT_EQ(GetQuestionKind(question), c.kind) << c.element << "/" << c.type;
        qnr::CQuestion source;
        source.SetTypeElement(c.element);
        source.SetTypeQuestion(c.type);
        source.SetMultiple(c.multiple);
        source.SetEchelle(c.scale);
        EXPECT_EQ(GetSourceQuestionKind(source), c.kind);
    }
    EXPECT_EQ(GetQuestionKindOrNone(nullptr), 22);

    CQuestion loop;
    loop.SetElementType(2);
    EXPECT_TRUE(IsQuestionWithResponses(loop));
    CQuestion open;
    open.SetElementType(1);
    open.SetQuestionType(4);
    EXPECT_FALSE(IsQuestionWithResponses(open));
}

TEST(QuestionKinds, LoopMasksOfAllQuestionsInOnePassEqualEachAlone)
{
    // Random nesting, damaged indents (0, negative, jumps) and a duplicate id: the one-pass
    // masks must equal the masks asked question by question.
    CCampaign duplicate;
    duplicate.InsertQuestion(MakeQuestion(2, 0, QStringLiteral("L"), 1, 2));
    duplicate.InsertQuestion(MakeQuestion(2, 1, QStringLiteral("Q"), 2));
    EXPECT_EQ(GetQuestionLoopMasks(duplicate), (std::vector<uint32_t>{1u, 0u}));

    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        CCampaign campaign;
        AddRandomQuestions(campaign, random, round % 4 == 0);
        const std::vector<uint32_t> masks = GetQuestionLoopMasks(campaign);
        ASSERT_EQ(int(masks.size()), campaign.GetQuestionCount());
        for (int p = 0; p < campaign.GetQuestionCount(); ++p)
            EXPECT_EQ(masks[size_t(p)], GetQuestionLoopMask(campaign, *campaign.GetQuestion(p)))
                << "round " << round << " position " << p;
    }
}

TEST(QuestionKinds, EnclosingLoopsOfAllQuestionsInOnePassEqualTheWalkUpThroughTheParents)
{
    // Random nesting, damaged indents (0, negative, jumps) and a duplicate id: the loop that most
    // nearly encloses each question, found in one pass, is the first loop the walk up through
    // the parents meets, the question itself left out; as for the masks, a question at indent 1
    // or less has no parent.
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        CCampaign campaign;
        AddRandomQuestions(campaign, random, round % 4 == 0);
        const std::vector<int> loops = GetEnclosingLoopPositions(campaign);
        ASSERT_EQ(int(loops.size()), campaign.GetQuestionCount());
        for (int p = 0; p < campaign.GetQuestionCount(); ++p) {
            int walked = -1;
            for (const CQuestion* child = campaign.GetQuestion(p);
                 walked < 0 && child->GetIndent() > 1;) {
                const CQuestion* parent = campaign.GetParentQuestion(child);
                if (!parent || parent == child)
                    break;
                if (parent->GetElementType() == 2)
                    walked = campaign.GetQuestionIndexById(parent->GetQuestionId());
                child = parent;
            }
            EXPECT_EQ(loops[size_t(p)], walked) << "round " << round << " position " << p;
        }
    }
}

TEST(QuestionKinds, LoopAncestry)
{
    // Campaign: chapter, loop L (indent 2) holding Q (indent 3); R outside (indent 2).
    CCampaign campaign;
    campaign.InsertQuestion(MakeQuestion(2, 0, QStringLiteral("CH"), 1, 0));
    campaign.InsertQuestion(MakeQuestion(3, 1, QStringLiteral("L"), 2, 2));
    campaign.InsertQuestion(MakeQuestion(4, 2, QStringLiteral("Q"), 3));
    campaign.InsertQuestion(MakeQuestion(5, 3, QStringLiteral("R"), 2));
    EXPECT_EQ(GetQuestionLoopMask(campaign, *campaign.GetQuestionById(4)), 2u);
    EXPECT_EQ(GetQuestionLoopMask(campaign, *campaign.GetQuestionById(3)), 2u);
    EXPECT_EQ(GetQuestionLoopMask(campaign, *campaign.GetQuestionById(5)), 0u);

    // Source: a loop at indent 1 holding a question, and a question outside.
    qnr::CQuestionnaire questionnaire;
    const auto add = [&questionnaire](int code, int indent, int element) {
        auto question = std::make_unique<qnr::CQuestion>();
        question->SetCodeQuestion(code);
        question->SetIndent(indent);
        question->SetTypeElement(element);
        return questionnaire.AddQuestion(std::move(question));
    };
    add(1, 1, 2);
    add(2, 2, 1);
    add(3, 1, 1);
    questionnaire.PreparerSaisie();
    const qnr::CQuestion& inLoop = *questionnaire.FindQuestionById(2);
    const qnr::CQuestion& outside = *questionnaire.FindQuestionById(3);
    EXPECT_EQ(GetSourceLoopMask(inLoop), 1u);
    EXPECT_EQ(GetSourceLoopMask(outside), 0u);
    EXPECT_EQ(GetSourceLoopMask(qnr::CQuestion()), 0u); // no questionnaire

    // Inside some loop on both sides, even different ones: the same ancestry.
    EXPECT_TRUE(HasSameLoopAncestry(campaign, *campaign.GetQuestionById(4), inLoop));
    EXPECT_FALSE(HasSameLoopAncestry(campaign, *campaign.GetQuestionById(4), outside));
    EXPECT_TRUE(HasSameLoopAncestry(campaign, *campaign.GetQuestionById(5), outside));
    EXPECT_EQ(ReduceLoopMask(0), 0u);
    EXPECT_EQ(ReduceLoopMask(0x80000000u), 1u);
    EXPECT_EQ(ReduceLoopMask(6), 1u);
}

TEST(QuestionKinds, LoopAncestryOfADeeplyNestedDamagedFileOnASmallStack)
{
    // Each question one indent below the one before it, under a loop at the top.
    constexpr int kDepth = 10000;
    CCampaign campaign;
    qnr::CQuestionnaire questionnaire;
    for (int i = 0; i < kDepth; ++i) {
        campaign.InsertQuestion(
            MakeQuestion(i + 2, i, QStringLiteral("Q%1").arg(i), i + 1, i == 0 ? 2 : 1));
        auto source = std::make_unique<qnr::CQuestion>();
        source->SetCodeQuestion(i + 1);
        source->SetIndent(i + 1);
        source->SetTypeElement(i == 0 ? 2 : 1);
        questionnaire.AddQuestion(std::move(source));
    }
    const CQuestion& deepest = *campaign.GetQuestionById(kDepth + 1);
    const qnr::CQuestion& deepestSource = *questionnaire.FindQuestionById(kDepth);
    uint32_t campaignMask = 0;
    uint32_t sourceMask = 0;
    // A walk that took a stack frame per level would overflow this stack.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        campaignMask = GetQuestionLoopMask(campaign, deepest);
        sourceMask = GetSourceLoopMask(deepestSource);
    }));
    thread->setStackSize(128 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait());
    EXPECT_EQ(campaignMask, 1u);
    EXPECT_EQ(sourceMask, 1u);
}
