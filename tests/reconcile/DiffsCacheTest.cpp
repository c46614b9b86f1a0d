/*
 * Tests the per-wave cache of differences between campaign items and their matched sources, and
 * the filler that computes it. CCampaignDiffsCache hands out one CWaveDiffsEntry per wave id; an
 * entry is made only on request and starts wholly invalid. Invalidating a question or a wave marks
 * that wave's entry and the entries of waves later in wave order. FillWaveDifferences recomputes
 * only what is marked invalid: it stores question kinds under a (question id, volume id) key and
 * response kinds under the response id. DropStale turns a step's change scope into these
 * invalidations and, when the scope allows removals, drops the rows of items that left the
 * campaign.
 */
#include "EngineFixtures.h"
#include "support/DiffsTestWaveApp.h"

#include "DiffListKinds.h"
#include "model/Campaign.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/WaveDiffsFill.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace engine_test;

namespace {

// Wave 1 with volume 1, wave 2 with volumes 2 and 3, all roots. Question Q1 (id 2, responses 1
// and 2) and Q2 (id 3), matched in every volume to sources that agree with them.
class DiffsCache : public ::testing::Test
{
protected:
    DiffsCache()
    {
        CCampaign& campaign = *app.Campaign;
        auto language = std::make_unique<CLanguage>(kLanguage);
        language->SetIsDefault(1);
        campaign.AddLanguage(std::move(language));
        AddVolume(campaign, *AddWave(campaign, 1), 1, {}, {});
        CWave& second = *AddWave(campaign, 2);
        AddVolume(campaign, second, 2, {}, {});
        AddVolume(campaign, second, 3, {}, {});
        CQuestion& q1 = *AddQuestion(campaign, 2, "Q1", "Brands", 1);
        q1.SetLongCaption(kLanguage, QStringLiteral("Brands"));
        AddResponses(campaign, q1, 1, {"A", "B"});
        AddQuestion(campaign, 3, "Q2", "Visits", 1, 5)
            ->SetLongCaption(kLanguage, QStringLiteral("Visits"));
        for (int volumeId = 1; volumeId <= 3; ++volumeId) {
            CVolume& volume = *campaign.FindVolume(volumeId);
            volume.SetStatus(VOLUME_RECONCILED);
            qnr::CQuestion* brands = AddSourceQuestion(volume, 10, "Q1", "Brands");
            // The source responses are kept by (volume id, code) for SourceResponse, so tests can
            // change them after the setup.
            m_sourceResponses[{volumeId, 1}] = AddSourceResponse(*brands, 1, QStringLiteral("A"));
            m_sourceResponses[{volumeId, 2}] = AddSourceResponse(*brands, 2, QStringLiteral("B"));
            AddSourceQuestion(volume, 11, "Q2", "Visits", 5);
            MatchQuestion(volume, 2, 10);
            MatchResponse(volume, 2, 1, 1);
            MatchResponse(volume, 2, 2, 2);
            MatchQuestion(volume, 3, 11);
        }
    }
    CCampaign& Campaign() { return *app.Campaign; }
    qnr::CQuestion& Source(int volumeId, int code)
    {
        // Source codes start at 10, so code - 10 is the question's position in the volume's
        // questionnaire: code 10 gives 0 and code 11 gives 1.
        return *Campaign().FindVolume(volumeId)->GetQuestionnaire().GetQuestion(code - 10);
    }
    qnr::CModalite& SourceResponse(int volumeId, int code)
    {
        return *m_sourceResponses.at({volumeId, code});
    }
    // Copies the cached kinds for one question in one volume into a fresh list.
    std::vector<int> QuestionKinds(const CWaveDiffsEntry& entry, int questionId, int volumeId)
    {
        CDiffList diffs;
        GetCachedQuestionDifferenceKinds(entry.GetQuestionDiffs(), questionId, volumeId, diffs);
        return Kinds(diffs);
    }
    std::vector<int> ModalityKinds(const CWaveDiffsEntry& entry, int modalityId)
    {
        CDiffList diffs;
        GetCachedModalityDifferenceKinds(entry.GetModalityDiffs(), modalityId, diffs);
        return Kinds(diffs);
    }

    CDiffsTestWaveApp app;
    // Declared after app, so the campaign exists when the cache is built from it.
    CCampaignDiffsCache cache{app.Campaign};

private:
    std::map<std::pair<int, int>, qnr::CModalite*> m_sourceResponses;
};

} // namespace

TEST_F(DiffsCache, EntriesAreMadeOnlyWhenAskedFor)
{
    // Asking twice without create must still leave no entry.
    EXPECT_EQ(cache.GetWaveEntry(1, false), nullptr);
    EXPECT_EQ(cache.GetWaveEntry(1, false), nullptr);
    CWaveDiffsEntry* entry = cache.GetWaveEntry(1, true);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsWholeWaveInvalid());
    EXPECT_EQ(cache.GetWaveEntry(1, false), entry);

    // The entry is put in a non-initial state: valid as a whole, with one question invalid and one
    // response row, so the reset can be seen to undo each.
    entry->SetWholeWaveInvalid(false);
    entry->InvalidateQuestion(4);
    entry->GetModalityDiffs().Insert(1, 9, nullptr);
    // ResetWaveEntry returns the same entry object, now back to its initial state.
    EXPECT_EQ(cache.ResetWaveEntry(1), entry);
    EXPECT_TRUE(entry->IsWholeWaveInvalid());
    EXPECT_FALSE(entry->IsQuestionInvalid(4));
    EXPECT_EQ(entry->GetModalityDiffs().Size(), 0);
}

TEST_F(DiffsCache, InvalidationReachesTheWaveAndTheLaterOnes)
{
    CWaveDiffsEntry* first = cache.GetWaveEntry(1, true);
    CWaveDiffsEntry* second = cache.GetWaveEntry(2, true);
    // Gives the pair (stale in wave 1, stale in wave 2) for a question id.
    const auto stale = [&](int questionId) {
        return std::make_pair(bool(first->IsQuestionInvalid(questionId)),
                              bool(second->IsQuestionInvalid(questionId)));
    };
    // Invalidating in wave 2 leaves the earlier wave 1 valid. Invalidating in wave 1 reaches both,
    // and so does wave id 0, which the fixture never adds.
    cache.InvalidateQuestion(2, 7);
    EXPECT_EQ(stale(7), std::make_pair(false, true));
    cache.InvalidateQuestion(1, 8);
    EXPECT_EQ(stale(8), std::make_pair(true, true));
    cache.InvalidateQuestion(0, 9);
    EXPECT_EQ(stale(9), std::make_pair(true, true));
    // Validating a question in one entry leaves the other entry's mark in place.
    first->ValidateQuestion(9);
    EXPECT_EQ(stale(9), std::make_pair(false, true));

    // The wave order decides, not the ids.
    Campaign().FindWave(1)->SetWaveOrder(5);
    cache.InvalidateQuestion(2, 10);
    EXPECT_EQ(stale(10), std::make_pair(true, true));
    Campaign().FindWave(1)->SetWaveOrder(1);

    first->SetWholeWaveInvalid(false);
    second->SetWholeWaveInvalid(false);
    // A whole-wave invalidation of wave 2 leaves the earlier wave 1 untouched.
    cache.InvalidateWave(2);
    EXPECT_FALSE(first->IsWholeWaveInvalid());
    EXPECT_TRUE(second->IsWholeWaveInvalid());
    second->SetWholeWaveInvalid(false);
    // A wave the campaign does not have reaches every entry.
    cache.InvalidateWave(77);
    EXPECT_TRUE(first->IsWholeWaveInvalid());
    EXPECT_TRUE(second->IsWholeWaveInvalid());
}

TEST_F(DiffsCache, StoreOperations)
{
    CRowMultimap questions;
    CRowMultimapStr responses;
    CQuestion& q1 = *Campaign().GetQuestionById(2);
    // Only volume 2's source shortcut changes, so the comparison for volume 3 finds nothing and
    // stores nothing.
    Source(2, 10).SetShortcut(QStringLiteral("Q1new"));
    EXPECT_TRUE(
        CacheQuestionDifferences(app.DifferenceSettings(), q1, Source(2, 10), 2, questions));
    EXPECT_FALSE(
        CacheQuestionDifferences(app.DifferenceSettings(), q1, Source(3, 10), 3, questions));
    // Two identical kind-26 rows are added by hand under question 2, volume 2.
    questions.Insert({2, 2}, 26, nullptr);
    questions.Insert({2, 2}, 26, nullptr);

    CDiffList diffs;
    // The result is 3, the number of rows under the key: kind 2 plus both 26s.
    EXPECT_EQ(GetCachedQuestionDifferenceKinds(questions, 2, 2, diffs), 3);
    // Of the two "Responses" entries the list gets one.
    EXPECT_EQ(Kinds(diffs), (std::vector<int>{2, 26}));
    // A second call on the same list gives {2, 2, 26}: kind 2 is added again, while the 26 already
    // present is not.
    EXPECT_EQ(GetCachedQuestionDifferenceKinds(questions, 2, 2, diffs), 3);
    EXPECT_EQ(Kinds(diffs), (std::vector<int>{2, 2, 26}));
    // Volume 3 has no rows, so the count is 0.
    EXPECT_EQ(GetCachedQuestionDifferenceKinds(questions, 2, 3, diffs), 0);

    app.ModalityDiffs.SetEnabled(8, true);
    // A copy of the source response is changed, so the volumes' own sources stay as they were.
    qnr::CModalite source = *Source(2, 10).GetModalite(0);
    source.SetUserData(QStringLiteral("changed"));
    EXPECT_TRUE(CacheModalityDifferences(app.DifferenceSettings(), *Campaign().GetModalityById(1),
                                         source, responses));
    diffs.clear();
    EXPECT_EQ(GetCachedModalityDifferenceKinds(responses, 1, diffs), 1);
    EXPECT_EQ(Kinds(diffs), (std::vector<int>{8}));
}

TEST_F(DiffsCache, FillerComputesStaleQuestionsOnly)
{
    app.ModalityDiffs.SetEnabled(8, true);
    // Volume 2 gets a changed shortcut, and volume 3 gets changed user data on response 2 plus a
    // third source response "C". Both volumes belong to wave 2.
    Source(2, 10).SetShortcut(QStringLiteral("Brand"));
    SourceResponse(3, 2).SetUserData(QStringLiteral("u"));
    AddSourceResponse(Source(3, 10), 3, QStringLiteral("C"));

    CWaveDiffsEntry* entry = FillWaveDifferences(cache, Campaign(), 2, app.DifferenceSettings());
    ASSERT_EQ(entry, cache.GetWaveEntry(2, false));
    EXPECT_FALSE(entry->IsWholeWaveInvalid());
    // The shortcut change gives kind 2 for question 2 in volume 2.
    EXPECT_EQ(QuestionKinds(*entry, 2, 2), (std::vector<int>{2}));
    // Stored after the question's own kinds: "Responses", then "Response count".
    EXPECT_EQ(QuestionKinds(*entry, 2, 3), (std::vector<int>{25, 26}));
    // Reading by index gives 26 first and 25 second, while the kind list above comes out
    // ascending.
    EXPECT_EQ(entry->GetQuestionDiffs().GetNthRow({2, 3}, 0), 26);
    EXPECT_EQ(entry->GetQuestionDiffs().GetNthRow({2, 3}, 1), 25);
    // Response 2 differs only in volume 3, so there is one kind-8 entry, and response 1 has none.
    EXPECT_EQ(ModalityKinds(*entry, 2), (std::vector<int>{8}));
    EXPECT_EQ(ModalityKinds(*entry, 1), std::vector<int>{});
    // Question 3 is unchanged in volume 2, so it has no rows.
    EXPECT_EQ(QuestionKinds(*entry, 3, 2), std::vector<int>{});
    // Only the wave asked for is filled.
    EXPECT_EQ(cache.GetWaveEntry(1, false), nullptr);

    // The response count is compared only while it is enabled.
    app.QuestionDiffs.SetEnabled(25, false);
    cache.InvalidateQuestion(2, 2);
    FillWaveDifferences(cache, Campaign(), 2, app.DifferenceSettings());
    EXPECT_EQ(QuestionKinds(*entry, 2, 3), (std::vector<int>{26}));
    EXPECT_FALSE(entry->IsQuestionInvalid(2));

    // A change that nobody reports stays unseen; once the question is invalidated, it is
    // recomputed, and the other questions are used as they stand.
    Source(2, 10).SetShortcut(QStringLiteral("Q1"));
    Source(2, 11).SetShortcut(QStringLiteral("Visits"));
    FillWaveDifferences(cache, Campaign(), 2, app.DifferenceSettings());
    EXPECT_EQ(QuestionKinds(*entry, 2, 2), (std::vector<int>{2}));
    // Invalidating in wave 1 reaches wave 2, so question 2 is recomputed and now has no kinds.
    // Question 3 keeps its old empty result until the whole wave is invalidated.
    cache.InvalidateQuestion(1, 2);
    FillWaveDifferences(cache, Campaign(), 2, app.DifferenceSettings());
    EXPECT_EQ(QuestionKinds(*entry, 2, 2), std::vector<int>{});
    EXPECT_EQ(QuestionKinds(*entry, 3, 2), std::vector<int>{});
    cache.InvalidateWave(2);
    FillWaveDifferences(cache, Campaign(), 2, app.DifferenceSettings());
    EXPECT_EQ(QuestionKinds(*entry, 3, 2), (std::vector<int>{2}));
}

TEST_F(DiffsCache, RemovedItemsLeaveNoEntriesBehind)
{
    app.ModalityDiffs.SetEnabled(8, true);
    // Every volume gets a changed Q2 shortcut and changed user data on response 1, so both waves
    // hold rows for question 3 and response 1.
    for (int volumeId = 1; volumeId <= 3; ++volumeId) {
        Source(volumeId, 11).SetShortcut(QStringLiteral("Q2new"));
        SourceResponse(volumeId, 1).SetUserData(QStringLiteral("u"));
    }
    CWaveDiffsEntry* first = FillWaveDifferences(cache, Campaign(), 1, app.DifferenceSettings());
    CWaveDiffsEntry* second = FillWaveDifferences(cache, Campaign(), 2, app.DifferenceSettings());
    ASSERT_EQ(QuestionKinds(*first, 3, 1), (std::vector<int>{2}));
    // Wave 2 has two volumes, hence two kind-8 entries for response 1.
    ASSERT_EQ(ModalityKinds(*second, 1), (std::vector<int>{8, 8}));

    // A question taken out of the campaign (its view invalidates it in its wave only): no entry
    // of any wave names it any more.
    std::unique_ptr<CQuestion> removed = Campaign().RemoveQuestion(3);
    // The invalidation names wave 2 only, yet wave 1's rows for question 3 go too, because the
    // campaign no longer has that question.
    cache.InvalidateQuestion(2, 3);
    EXPECT_EQ(QuestionKinds(*first, 3, 1), std::vector<int>{});
    EXPECT_EQ(QuestionKinds(*second, 3, 2), std::vector<int>{});
    EXPECT_EQ(QuestionKinds(*second, 3, 3), std::vector<int>{});
    // Question 2 keeps its own kind-26 row in volume 2, which comes from its changed response.
    EXPECT_EQ(QuestionKinds(*second, 2, 2), (std::vector<int>{26}));

    // A response taken out of the campaign.
    std::unique_ptr<CModality> response = Campaign().RemoveModality(1);
    Campaign().GetQuestionById(2)->RemoveModality(1);
    cache.InvalidateQuestion(2, 2);
    EXPECT_EQ(ModalityKinds(*first, 1), std::vector<int>{});
    EXPECT_EQ(ModalityKinds(*second, 1), std::vector<int>{});

    // A wave taken out: its entry goes with it.
    std::unique_ptr<CWave> wave = Campaign().RemoveWave(1);
    // Once the wave is removed, invalidating it drops its entry, while wave 2's entry stays the
    // same object.
    cache.InvalidateWave(1);
    EXPECT_EQ(cache.GetWaveEntry(1, false), nullptr);
    EXPECT_EQ(cache.GetWaveEntry(2, false), second);
}

TEST_F(DiffsCache, AStepsScopeDropsWhatItMadeStale)
{
    CWaveDiffsEntry* first = cache.GetWaveEntry(1, true);
    CWaveDiffsEntry* second = cache.GetWaveEntry(2, true);
    // Marks both entries wholly valid and questions 2 and 3 valid, so each scope below starts from
    // the same all-valid state.
    const auto settle = [&] {
        for (CWaveDiffsEntry* entry : {first, second}) {
            entry->SetWholeWaveInvalid(false);
            for (int questionId : {2, 3})
                entry->ValidateQuestion(questionId);
        }
    };
    const auto wholeWaves = [&] {
        return std::make_pair(first->IsWholeWaveInvalid(), second->IsWholeWaveInvalid());
    };

    // Questions: stale in every wave.
    settle();
    // A scope of questions marks each named question in every entry and leaves the whole-wave
    // flags alone.
    CChangeScope questions;
    questions.Questions = {3};
    cache.DropStale(questions);
    EXPECT_TRUE(first->IsQuestionInvalid(3) && second->IsQuestionInvalid(3));
    EXPECT_FALSE(first->IsQuestionInvalid(2) || second->IsQuestionInvalid(2));
    EXPECT_EQ(wholeWaves(), std::make_pair(false, false));

    // A wave's matchings: that wave and the later ones.
    settle();
    CChangeScope wave;
    wave.MatchedWaves = {2};
    cache.DropStale(wave);
    EXPECT_EQ(wholeWaves(), std::make_pair(false, true));

    // Every wave, and anything at all.
    for (const bool everything : {false, true}) {
        settle();
        CChangeScope all;
        (everything ? all.Everything : all.AllWaves) = true;
        cache.DropStale(all);
        EXPECT_EQ(wholeWaves(), std::make_pair(true, true)) << everything;
    }

    // A scope of other things (a wave's name, a volume's methods) leaves the differences.
    settle();
    CChangeScope names;
    names.Waves = {1};
    names.Volumes = {2};
    names.Campaign = true;
    cache.DropStale(names);
    EXPECT_EQ(wholeWaves(), std::make_pair(false, false));
    EXPECT_FALSE(first->IsQuestionInvalid(2) || second->IsQuestionInvalid(3));
}

TEST_F(DiffsCache, OnlyAStepThatMayRemoveItemsSweepsForThem)
{
    app.ModalityDiffs.SetEnabled(8, true);
    for (int volumeId = 1; volumeId <= 3; ++volumeId)
        SourceResponse(volumeId, 1).SetUserData(QStringLiteral("u"));
    CWaveDiffsEntry* second = FillWaveDifferences(cache, Campaign(), 2, app.DifferenceSettings());
    ASSERT_EQ(ModalityKinds(*second, 1), (std::vector<int>{8, 8}));
    // Response 1 is removed from the campaign, while its two kind-8 rows stay in wave 2's entry.
    std::unique_ptr<CModality> response = Campaign().RemoveModality(1);
    Campaign().GetQuestionById(2)->RemoveModality(1);

    // A step that takes nothing out of the campaign (a swap of two responses) pays for no sweep.
    CChangeScope swap;
    swap.Questions = {3};
    swap.Responses = {4, 5};
    // Without Removals the scope only invalidates, so the removed response's rows remain.
    cache.DropStale(swap);
    EXPECT_EQ(ModalityKinds(*second, 1), (std::vector<int>{8, 8}));

    // One that may have (a new response taken back) leaves nothing of the removed items.
    CChangeScope takenBack;
    takenBack.Questions = {2};
    // With Removals set, the rows of response 1, which no longer exists, are dropped.
    takenBack.Removals = true;
    cache.DropStale(takenBack);
    EXPECT_EQ(ModalityKinds(*second, 1), std::vector<int>{});
}

TEST_F(DiffsCache, AStepThatNamesTheResponsesItRemovedDropsThemInEveryEntry)
{
    app.ModalityDiffs.SetEnabled(8, true);
    for (int volumeId = 1; volumeId <= 3; ++volumeId) {
        SourceResponse(volumeId, 1).SetUserData(QStringLiteral("u"));
        SourceResponse(volumeId, 2).SetUserData(QStringLiteral("v"));
    }
    CWaveDiffsEntry* first = FillWaveDifferences(cache, Campaign(), 1, app.DifferenceSettings());
    CWaveDiffsEntry* second = FillWaveDifferences(cache, Campaign(), 2, app.DifferenceSettings());
    ASSERT_EQ(ModalityKinds(*first, 1), (std::vector<int>{8}));
    ASSERT_EQ(ModalityKinds(*second, 2), (std::vector<int>{8, 8}));

    // A duplicate response removed: response 1 goes, named with the response kept and their
    // question.
    std::unique_ptr<CModality> duplicate = Campaign().RemoveModality(1);
    Campaign().GetQuestionById(2)->RemoveModality(1);
    CChangeScope removal;
    removal.Questions = {2};
    removal.Responses = {1, 2};
    removal.Removals = true;
    // Both waves lose response 1's rows and mark question 2 stale, while response 2, which is
    // kept, is named but not removed.
    cache.DropStale(removal);
    EXPECT_EQ(ModalityKinds(*first, 1), std::vector<int>{});
    EXPECT_EQ(ModalityKinds(*second, 1), std::vector<int>{});
    EXPECT_TRUE(first->IsQuestionInvalid(2) && second->IsQuestionInvalid(2));

    // A step that took a named question out (its responses with it, unnamed) sweeps every entry.
    std::unique_ptr<CQuestion> removed = Campaign().RemoveQuestion(2);
    std::unique_ptr<CModality> other = Campaign().RemoveModality(2);
    CChangeScope questionTakenBack;
    questionTakenBack.Questions = {2};
    questionTakenBack.Responses = {7};
    questionTakenBack.Removals = true;
    cache.DropStale(questionTakenBack);
    EXPECT_EQ(ModalityKinds(*first, 2), std::vector<int>{});
    EXPECT_EQ(ModalityKinds(*second, 2), std::vector<int>{});
    EXPECT_EQ(QuestionKinds(*second, 2, 2), std::vector<int>{});
}
