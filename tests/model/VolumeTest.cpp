/*
 * Tests CVolume against the full campaign fixture, in which volume 2 descends from 1, volume 3
 * from 2, and 4 is a separate root. Question and response matchings carry start and end volume ids
 * that bound where they hold, with OPEN_END_ID leaving the end open. Inherited lookups and
 * collectors walk from a volume up its ancestry and take the nearest volume's matching. Ending
 * matchings rewrites end ids and reports old and new values, removals keep id lookups right, and
 * damaged trees never make a walk loop.
 */
#include "ModelFixtures.h"

#include "questionnaire/Questionnaire.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace model_test;

namespace {

class VolumeTree : public ::testing::Test
{
protected:
    // Each test gets a fresh campaign. The four volume pointers are owned by it and stay valid
    // only while it lives and the volume is not removed.
    void SetUp() override
    {
        campaign = MakeFullCampaign();
        v1 = campaign->FindVolume(1);
        v2 = campaign->FindVolume(2);
        v3 = campaign->FindVolume(3);
        v4 = campaign->FindVolume(4);
    }

    std::unique_ptr<CCampaign> campaign;
    CVolume* v1 = nullptr;
    CVolume* v2 = nullptr;
    CVolume* v3 = nullptr;
    CVolume* v4 = nullptr;
};

} // namespace

TEST_F(VolumeTree, MatchingValidityOverARangeOfVolumes)
{
    struct Case
    {
        int start;
        int end;
        int volume;
        bool valid;
    };
    // A range holds from start through end inclusive, and an open end also reaches volume 4, which
    // the closed range 1..3 does not. A reversed range or a start that names no volume holds
    // nowhere.
    const Case cases[] = {
        {2, 2, 1, false},
        {2, 2, 2, true},
        {2, 2, 3, false}, // start = end: that volume only
        {2, OPEN_END_ID, 1, false},
        {2, OPEN_END_ID, 2, true},
        {2, OPEN_END_ID, 4, true},
        {1, 3, 3, true},
        {1, 3, 4, false},
        {3, 1, 2, false},
        {77, OPEN_END_ID, 2, false}, // a start that names no volume
    };
    for (const Case& c : cases) {
        CQuestionMatching matching;
        matching.SetStartVolumeId(c.start);
        matching.SetEndVolumeId(c.end);
        CModalityMatching response;
        response.SetStartVolumeId(c.start);
        response.SetEndVolumeId(c.end);
        // Question and response matchings are judged by the same rule, so both checks share one
        // expected value.
        EXPECT_EQ(CVolume::IsQuestionMatchingValidFor(*campaign, matching, c.volume), c.valid)
            << c.start << ".." << c.end << " at " << c.volume;
        EXPECT_EQ(CVolume::IsModalityMatchingValidFor(*campaign, response, c.volume), c.valid);
    }
}

TEST_F(VolumeTree, InheritedLookupsWalkUpToTheRoot)
{
    // Volume 3 has no matching of its own: 11 comes from its grandparent, 12 from its parent.
    EXPECT_EQ(v3->FindQuestionMatchingInherited(11, 3)->GetSourceId(), QStringLiteral("11"));
    EXPECT_EQ(v3->FindQuestionMatchingInherited(12, 3)->GetSourceId(), QStringLiteral("22"));
    // Volume 1's matching of 12 ends at 1 and is valid there only.
    EXPECT_EQ(v1->FindQuestionMatchingInherited(12, 1)->GetSourceId(), QStringLiteral("12"));
    // Volume 1's matching of 12 ends at 1, so at volume 2 it no longer holds, and volume 1 has no
    // parent to try instead.
    EXPECT_EQ(v1->FindQuestionMatchingInherited(12, 2), nullptr);
    // A root without a matching of its own looks no further.
    EXPECT_EQ(v4->FindQuestionMatchingInherited(12, 4), nullptr);
    // Response 103 comes from the parent, volume 2, and response 100 from volume 1, two levels up.
    EXPECT_EQ(v3->FindModalityMatchingInherited(103, 3)->GetModalitySourceId(),
              QStringLiteral("2"));
    EXPECT_EQ(v3->FindModalityMatchingInherited(100, 3)->GetVolumeId(), 1);
    EXPECT_EQ(v4->FindModalityMatchingInherited(100, 4), nullptr);

    QString source;
    // The source id is filled from the nearest matching; when that id is in the excluded set the
    // call fails and clears source.
    EXPECT_TRUE(v3->GetQuestionSourceId(3, 12, source));
    EXPECT_EQ(source, QStringLiteral("22"));
    const std::set<QString> excluded{QStringLiteral("22")};
    EXPECT_FALSE(v3->GetQuestionSourceId(3, 12, source, &excluded));
    EXPECT_TRUE(source.isEmpty());

    int questionId = 0;
    // With true the search reaches the grandparent's matching; with false it fails for volume 3,
    // which has none of its own, and sets questionId to -1.
    EXPECT_TRUE(v3->FindQuestionIdBySource(3, QStringLiteral("11"), questionId, true));
    EXPECT_EQ(questionId, 11);
    EXPECT_FALSE(v3->FindQuestionIdBySource(3, QStringLiteral("11"), questionId, false));
    EXPECT_EQ(questionId, -1);
    // Source ids match exactly: a trailing space finds nothing.
    EXPECT_FALSE(v2->FindQuestionIdBySource(2, QStringLiteral("22 "), questionId, true));
}

TEST_F(VolumeTree, CollectingWalksTakeTheNearestVolume)
{
    // Volume 3 gets its own response 100 under question 11, with source "9" and valid from 3 on,
    // so it is nearer than volume 1's response 100.
    AddModalityMatching(*v3, 100, 11, QStringLiteral("9"), 3, OPEN_END_ID);

    QMap<int, QString> sources;
    // Sources are keyed by question id, and the nearest volume wins: question 12 gives the
    // parent's "22", not volume 1's "12".
    v3->CollectQuestionSources(3, sources);
    EXPECT_EQ(sources,
              (QMap<int, QString>{{11, QStringLiteral("11")}, {12, QStringLiteral("22")}}));

    QMap<QString, int> codes;
    v3->CollectMatchedSourceCodes(3, codes);
    EXPECT_EQ(codes, (QMap<QString, int>{{QStringLiteral("11"), 11}, {QStringLiteral("22"), 12}}));

    std::set<int> ids;
    v2->CollectMatchedQuestionIds(2, ids);
    EXPECT_EQ(ids, (std::set<int>{11, 12}));

    QMap<int, QString> responseSources;
    // True adds inherited responses (101 from an ancestor); false keeps only volume 3's own 100.
    v3->CollectModalitySourceIds(3, 11, responseSources, true);
    EXPECT_EQ(responseSources,
              (QMap<int, QString>{{100, QStringLiteral("9")}, {101, QStringLiteral("2")}}));
    responseSources.clear();
    v3->CollectModalitySourceIds(3, 11, responseSources, false);
    EXPECT_EQ(responseSources, (QMap<int, QString>{{100, QStringLiteral("9")}}));

    QMap<QString, int> bySource;
    // Volume 3 has no responses of 12 itself, so with true the parent's two are mapped from source
    // id to response id.
    v3->GetModalityIdsBySource(3, 12, bySource, true);
    EXPECT_EQ(bySource,
              (QMap<QString, int>{{QStringLiteral("1"), 102}, {QStringLiteral("2"), 103}}));

    QList<CQuestionMatching*> questionMatchings;
    v3->CollectValidQuestionMatchings(3, questionMatchings);
    EXPECT_EQ(questionMatchings.size(), 2);
    QList<CModalityMatching*> responseMatchings;
    v3->CollectValidModalityMatchings(3, responseMatchings);
    // 100 twice (its own and the grandparent's), 101, 102, 103 and the reserved response.
    EXPECT_EQ(responseMatchings.size(), 6);
    responseMatchings.clear();
    // Volume 3 holds no responses of question 12 itself; only with true do the parent's two come
    // in.
    v3->CollectModalityMatchingsOfQuestion(3, 12, responseMatchings, false);
    EXPECT_TRUE(responseMatchings.isEmpty());
    v3->CollectModalityMatchingsOfQuestion(3, 12, responseMatchings, true);
    EXPECT_EQ(responseMatchings.size(), 2);
}

TEST_F(VolumeTree, SubtreeAndLatestVolumeBefore)
{
    AddModalityMatching(*v3, 100, 11, QStringLiteral("9"), 3, OPEN_END_ID);
    QList<CModalityMatching*> matchings;
    // With true, volume 3's added matching joins volume 1's two and is listed last.
    v1->CollectModalityMatchingsInSubtree(1, 11, matchings, false);
    EXPECT_EQ(matchings.size(), 2);
    matchings.clear();
    v1->CollectModalityMatchingsInSubtree(1, 11, matchings, true);
    ASSERT_EQ(matchings.size(), 3);
    EXPECT_EQ(matchings.last()->GetVolumeId(), 3);

    // From volume 1, the latest volume before 3 along the chain is 2, and before 2 it is 1.
    // Nothing comes before 1 or the separate root 4, which gives -1.
    EXPECT_EQ(v1->FindLatestVolumeBefore(3), 2);
    EXPECT_EQ(v1->FindLatestVolumeBefore(2), 1);
    EXPECT_EQ(v1->FindLatestVolumeBefore(1), -1);
    EXPECT_EQ(v4->FindLatestVolumeBefore(4), -1);
    CVolume loose;
    loose.SetVolumeId(42);
    // A volume outside any campaign answers with its own id.
    EXPECT_EQ(loose.FindLatestVolumeBefore(3), 42);
}

TEST_F(VolumeTree, EndingMatchingsNotesBeforeAndAfter)
{
    QMap<CQuestionMatching*, int> questionBefore, questionAfter;
    QMap<CModalityMatching*, int> responseBefore, responseAfter;
    // Ending question 11 at volume 3 moves volume 1's matching from an open end to 3. The maps
    // record the old and new end ids, and its two responses are ended as well.
    v3->EndQuestionMatchingsAt(3, {11}, questionBefore, questionAfter, responseBefore,
                               responseAfter);
    CQuestionMatching* q11 = v1->FindQuestionMatching(11);
    EXPECT_EQ(q11->GetEndVolumeId(), 3);
    EXPECT_EQ(questionBefore, (QMap<CQuestionMatching*, int>{{q11, OPEN_END_ID}}));
    EXPECT_EQ(questionAfter, (QMap<CQuestionMatching*, int>{{q11, 3}}));
    EXPECT_EQ(responseBefore.size(), 2);
    EXPECT_EQ(v1->FindModalityMatching(100)->GetEndVolumeId(), 3);
    // The root volume 4 is not below volume 1: its matching of 11 is untouched.
    EXPECT_EQ(v4->FindQuestionMatching(11)->GetEndVolumeId(), OPEN_END_ID);

    QMap<CModalityMatching*, int> before, after;
    // Only the listed response 102 is ended; 103 keeps its open end, so the before map holds one
    // entry.
    v3->EndModalityMatchingsAt(3, 12, {102}, before, after);
    EXPECT_EQ(v2->FindModalityMatching(102)->GetEndVolumeId(), 3);
    EXPECT_EQ(v2->FindModalityMatching(103)->GetEndVolumeId(), OPEN_END_ID);
    EXPECT_EQ(before.size(), 1);
}

TEST_F(VolumeTree, RemovingAMatchingKeepsTheOthersFoundById)
{
    ASSERT_EQ(v1->GetQuestionMatching(0)->GetQuestionId(), 1);
    // Removal by question id hands the matching back; the others are still found by id, and a
    // second removal of the same question gives nullptr.
    std::unique_ptr<CQuestionMatching> first = v1->RemoveQuestionMatching(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(v1->FindQuestionMatching(1), nullptr);
    EXPECT_EQ(v1->FindQuestionMatching(11)->GetSourceId(), QStringLiteral("11"));
    EXPECT_EQ(v1->FindQuestionMatching(12)->GetSourceId(), QStringLiteral("12"));
    EXPECT_EQ(v1->RemoveQuestionMatching(1), nullptr);

    // Two matchings of one question: the index finds the first; once it is taken out, the
    // other.
    CQuestionMatching* second = AddQuestionMatching(*v1, 11, QStringLiteral("other"), 1, 1);
    EXPECT_EQ(v1->FindQuestionMatching(11)->GetSourceId(), QStringLiteral("11"));
    // Removing question 11 takes the earlier matching, so the lookup passes to the later one while
    // question 12 stays found.
    std::unique_ptr<CQuestionMatching> removed = v1->RemoveQuestionMatching(11);
    EXPECT_EQ(v1->FindQuestionMatching(11), second);
    EXPECT_EQ(v1->FindQuestionMatching(12)->GetSourceId(), QStringLiteral("12"));

    std::unique_ptr<CModalityMatching> response = v1->RemoveModalityMatching(12, 100);
    EXPECT_EQ(response, nullptr); // 100 belongs to question 11
    response = v1->RemoveModalityMatching(11, 100);
    ASSERT_TRUE(response);
    EXPECT_EQ(v1->FindModalityMatching(101)->GetModalitySourceId(), QStringLiteral("2"));
    // Adding the response back makes 100 findable again with its original source.
    v1->AddModalityMatching(std::move(response));
    EXPECT_EQ(v1->FindModalityMatching(100)->GetModalitySourceId(), QStringLiteral("1"));
}

// The lookups by source id and by question go through the volume's groups of matchings: a
// removed matching is never found again, and of two matchings of one source id (or question)
// the one earlier in the volume's list comes first, also after removals and additions.
TEST_F(VolumeTree, LookupsBySourceAndByQuestionFollowRemovals)
{
    int questionId = -1;
    // The twin matches question 12 under source "11" and comes after volume 1's own matching of 11
    // in the list, so the source lookup answers 11 first.
    CQuestionMatching* twin = AddQuestionMatching(*v1, 12, QStringLiteral("11"), 1, OPEN_END_ID);
    ASSERT_TRUE(v1->FindQuestionIdBySource(1, QStringLiteral("11"), questionId, false));
    EXPECT_EQ(questionId, 11);
    std::unique_ptr<CQuestionMatching> first =
        v1->RemoveQuestionMatching(v1->FindQuestionMatching(11));
    ASSERT_TRUE(v1->FindQuestionIdBySource(1, QStringLiteral("11"), questionId, false));
    EXPECT_EQ(questionId, 12);
    // Put back, it comes after the twin.
    v1->AddQuestionMatching(std::move(first));
    ASSERT_TRUE(v1->FindQuestionIdBySource(1, QStringLiteral("11"), questionId, false));
    EXPECT_EQ(questionId, 12);
    // Both matchings come back owned, after which no matching of source "11" is left.
    const auto removed = v1->RemoveQuestionMatchings({twin, v1->FindQuestionMatching(11)});
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_FALSE(v1->FindQuestionIdBySource(1, QStringLiteral("11"), questionId, false));

    QMap<QString, int> bySource;
    v1->GetModalityIdsBySource(1, 11, bySource, false);
    EXPECT_EQ(bySource,
              (QMap<QString, int>{{QStringLiteral("1"), 100}, {QStringLiteral("2"), 101}}));
    // Response 104 shares source "1" with 100; once 100 is removed, 104 answers for "1".
    AddModalityMatching(*v1, 104, 11, QStringLiteral("1"), 1, OPEN_END_ID);
    std::unique_ptr<CModalityMatching> response = v1->RemoveModalityMatching(100);
    bySource.clear();
    v1->GetModalityIdsBySource(1, 11, bySource, false);
    EXPECT_EQ(bySource,
              (QMap<QString, int>{{QStringLiteral("1"), 104}, {QStringLiteral("2"), 101}}));
    // Re-added, 100 goes to the end of the list, which gives the order 101, 104, 100.
    v1->AddModalityMatching(std::move(response));
    QList<CModalityMatching*> ofQuestion;
    v1->CollectModalityMatchingsOfQuestion(1, 11, ofQuestion, false);
    ASSERT_EQ(ofQuestion.size(), 3);
    EXPECT_EQ(ofQuestion[0]->GetModalityId(), 101);
    EXPECT_EQ(ofQuestion[1]->GetModalityId(), 104);
    EXPECT_EQ(ofQuestion[2]->GetModalityId(), 100);
    // Taking out fewer than stay, and then more.
    v1->RemoveModalityMatchings({ofQuestion[0]});
    ofQuestion.clear();
    v1->CollectModalityMatchingsOfQuestion(1, 11, ofQuestion, false);
    ASSERT_EQ(ofQuestion.size(), 2);
    EXPECT_EQ(ofQuestion[0]->GetModalityId(), 104);
    v1->RemoveModalityMatchings({ofQuestion[1]});
    ofQuestion.clear();
    v1->CollectModalityMatchingsOfQuestion(1, 11, ofQuestion, false);
    ASSERT_EQ(ofQuestion.size(), 1);
    EXPECT_EQ(ofQuestion[0]->GetModalityId(), 104);
}

// A volume finds a question's response matchings whatever its ids: negative, huge (a file may
// hold any), or reached only once many smaller ones came after it.
TEST_F(VolumeTree, ResponseMatchingsAreFoundUnderAnyQuestionId)
{
    // The ids are added out of order, so 700 is added after the huge and negative ones.
    const int ids[] = {2000, -5, 2'000'000'000, 700, 3};
    int modalityId = 5000;
    for (const int questionId : ids)
        AddModalityMatching(*v1, modalityId++, questionId, QStringLiteral("1"), 1, OPEN_END_ID);
    // Enough groups after them, and then a larger id, that the ids up to 2,000 come within the
    // table's reach.
    for (int questionId = 100; questionId < 700; ++questionId)
        AddModalityMatching(*v1, modalityId++, questionId, QStringLiteral("1"), 1, OPEN_END_ID);
    // The larger id 2100 comes last, after the 600 groups added in the loop.
    AddModalityMatching(*v1, modalityId++, 2100, QStringLiteral("1"), 1, OPEN_END_ID);
    for (const int questionId : ids) {
        SCOPED_TRACE(questionId);
        QList<CModalityMatching*> found;
        v1->CollectModalityMatchingsOfQuestion(1, questionId, found, false);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->GetQuestionId(), questionId);
    }
    // Ids next to the added ones must find nothing, so a lookup that lands on the wrong group
    // would show.
    for (const int questionId : {1999, 2001, 701, 4, 1'999'999'999}) {
        QList<CModalityMatching*> found;
        v1->CollectModalityMatchingsOfQuestion(1, questionId, found, false);
        EXPECT_TRUE(found.isEmpty()) << questionId;
    }
}

// Ids spread so that each lies at the edge of the reach the groups before it justify (some
// within the table's bits, some beyond): each question still finds its own matching, and the ids
// between them find none.
TEST_F(VolumeTree, ResponseMatchingsAreFoundUnderSpreadQuestionIds)
{
    // The ids step by 128 from 960: g = 0 gives 64 × 15 = 960, g = 1 gives 1088. Each id plus one
    // must find nothing.
    const auto idOf = [](int g) { return 64 * (2 * g + 15); };
    int modalityId = 5000;
    for (int g = 0; g < 300; ++g)
        AddModalityMatching(*v1, modalityId++, idOf(g), QStringLiteral("1"), 1, OPEN_END_ID);
    for (int g = 0; g < 300; ++g) {
        SCOPED_TRACE(g);
        QList<CModalityMatching*> found;
        v1->CollectModalityMatchingsOfQuestion(1, idOf(g), found, false);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->GetQuestionId(), idOf(g));
        found.clear();
        v1->CollectModalityMatchingsOfQuestion(1, idOf(g) + 1, found, false);
        EXPECT_TRUE(found.isEmpty());
    }
}

TEST_F(VolumeTree, WalksNeverFollowAMissingParentOrALoop)
{
    // A volume whose parent names no volume: the walk stays with it.
    auto orphan = MakeVolume(9, 2, 77);
    CVolume* added = orphan.get();
    campaign->GetWave(1)->AddVolume(std::move(orphan));
    EXPECT_EQ(added->GetParent(), nullptr);
    EXPECT_EQ(added->FindQuestionMatchingInherited(11, 9), nullptr);
    EXPECT_EQ(added->GetAncestry().size(), 1u);

    // A damaged tree: 1 -> 2 -> 3 -> 1.
    v1->SetInheritsFromVolumeId(3);
    v1->SetParent(v3);
    v3->AddChildVolume(v1);
    EXPECT_EQ(v3->GetAncestry().size(), 3u);
    EXPECT_EQ(v3->FindQuestionMatchingInherited(99, 3), nullptr);
    QList<CModalityMatching*> matchings;
    v1->CollectModalityMatchingsInSubtree(1, 11, matchings, true);
    EXPECT_EQ(matchings.size(), 2);
    EXPECT_EQ(v2->FindLatestVolumeBefore(3), 2);
}

TEST_F(VolumeTree, ChildVolumes)
{
    // Out-of-range child positions give nullptr, and removing a volume that is not a child gives
    // nullptr; removing child 3 returns it and leaves none.
    EXPECT_EQ(v2->GetChildVolumeCount(), 1);
    EXPECT_EQ(v2->GetChildVolumeAt(0), v3);
    EXPECT_EQ(v2->GetChildVolumeAt(1), nullptr);
    EXPECT_EQ(v2->RemoveChildVolume(4), nullptr);
    EXPECT_EQ(v2->RemoveChildVolume(3), v3);
    EXPECT_EQ(v2->GetChildVolumeCount(), 0);
    // A volume in the tree reaches the campaign; a loose volume reaches none and inherits nothing.
    EXPECT_EQ(v3->GetCampaign(), campaign.get());
    CVolume loose;
    EXPECT_EQ(loose.GetCampaign(), nullptr);
    EXPECT_EQ(loose.FindQuestionMatchingInherited(11, 1), nullptr);
}

TEST_F(VolumeTree, CopyOfAVolume)
{
    // Question 12 is added to the unmatched list first, so the equality of the question indexes
    // also covers that list.
    v2->GetQuestionIndex().UnmatchedQuestions.append(12);
    // The copy keeps id, wave, metadata and question index, but has no parent or children. Its
    // response matchings are new objects equal to the originals, and its questionnaire holds no
    // questions.
    const CVolume copy(*v2);
    EXPECT_EQ(copy.GetVolumeId(), 2);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetChildVolumeCount(), 0);
    EXPECT_EQ(copy.GetWave(), v2->GetWave());
    EXPECT_EQ(copy.GetMetaData(), v2->GetMetaData());
    EXPECT_EQ(copy.GetQuestionIndex(), v2->GetQuestionIndex());
    ASSERT_EQ(copy.GetModalityMatchingCount(), 2);
    EXPECT_NE(copy.FindModalityMatching(102), v2->FindModalityMatching(102));
    EXPECT_EQ(*copy.FindModalityMatching(102), *v2->FindModalityMatching(102));
    EXPECT_EQ(copy.GetQuestionnaire().GetNbreQuestion(), 0);
}
