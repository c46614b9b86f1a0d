/*
 * Keeps the computed differences per wave, together with their stale marks, and discards what a
 * change makes stale. Invalidating a wave reaches that wave's entry and the entries of the waves
 * the campaign orders after it. Wave 0, a missing campaign or an unknown wave reaches every entry.
 * Each invalidation path also forgets the differences of items the campaign no longer holds, so an
 * id handed out again never inherits old differences. The free functions fill a store from a
 * comparer and read the entries of a key back into a list.
 */
#include "reconcile/DiffsCache.h"

#include "model/Campaign.h"
#include "reconcile/Differences.h"
#include "reconcile/PropertyCaptions.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace pelko_wave;

namespace {

// Erases every key of the store for which the test says so.
template <typename Store, typename Test> void EraseKeysWhere(Store& store, const Test& isGone)
{
    // Keys are collected during the walk and erased only after it, so the walk never runs over a
    // store being changed.
    std::vector<typename Store::CKey> gone;
    typename Store::CKey key{};
    int value = 0;
    // A key's entries come one after another: each key is tested once.
    std::optional<typename Store::CKey> tested;
    for (bool more = store.GetFirst(key, value); more; more = store.GetNext(key, value)) {
        // Only the previous key is remembered, which relies on a key's entries being adjacent in
        // the walk. Example: keys A, A, B are tested as A, then B.
        if (tested && *tested == key)
            continue;
        tested = key;
        if (isGone(key))
            gone.push_back(key);
    }
    for (const auto& each : gone)
        store.EraseKey(each);
}

// Appends the store's entries under the key to the list.
template <typename Store>
int AppendStored(const Store& store, const typename Store::CKey& key, CDiffList& diffs,
                 bool oneResponsesEntry)
{
    const int count = store.Count(key);
    for (int n = 0; n < count; ++n) {
        const int kind = store.GetNthRow(key, n);
        // When the list already holds a Responses entry, the stored one is skipped. The returned
        // count still includes it: with 3 stored entries, one of them Responses, 2 are appended
        // and 3 is returned.
        if (oneResponsesEntry && kind == kQuestionResponsesId && diffs.count(kQuestionResponsesId))
            continue;
        diffs.emplace(kind, store.GetNthPayload(key, n));
    }
    return count;
}

} // namespace

void CWaveDiffsEntry::Reset()
{
    m_questionDiffs.Clear();
    m_modalityDiffs.Clear();
    m_invalidQuestions.clear();
    // Marking the whole wave stale makes the filler recompute every question of it, not only those
    // in the stale set.
    m_wholeWaveInvalid = true;
}

void CWaveDiffsEntry::DropRemovedItems(const CCampaign& campaign)
{
    EraseKeysWhere(m_questionDiffs, [&](const CRowMultimap::CKey& key) {
        // A question's entries go when either the question or the volume of its key is gone.
        return !campaign.ContainsQuestion(int(key.first)) || !campaign.FindVolume(int(key.second));
    });
    EraseKeysWhere(m_modalityDiffs,
                   [&](long modalityId) { return !campaign.ContainsModality(int(modalityId)); });
}

CCampaignDiffsCache::CCampaignDiffsCache(const CCampaign* campaign) : m_campaign(campaign) {}

CCampaignDiffsCache::~CCampaignDiffsCache() = default;

CWaveDiffsEntry* CCampaignDiffsCache::GetWaveEntry(int waveId, bool create)
{
    const auto it = m_entries.find(waveId);
    if (it != m_entries.end())
        return it->second.get();
    return create ? ResetWaveEntry(waveId) : nullptr;
}

CWaveDiffsEntry* CCampaignDiffsCache::ResetWaveEntry(int waveId)
{
    // operator[] inserts an empty pointer for a new wave. An existing entry keeps its object and
    // is only reset.
    std::unique_ptr<CWaveDiffsEntry>& entry = m_entries[waveId];
    if (!entry)
        entry = std::make_unique<CWaveDiffsEntry>();
    entry->Reset();
    return entry.get();
}

bool CCampaignDiffsCache::Reaches(int waveId, int entryWaveId) const
{
    // Wave 0 stands for every wave, and a wave always reaches its own entry.
    if (waveId == 0 || waveId == entryWaveId)
        return true;
    // When the order cannot place a wave, the entry is reached, so an invalidation resets too much
    // rather than too little.
    if (!m_campaign || !m_campaign->FindWave(waveId) || !m_campaign->FindWave(entryWaveId))
        return true;
    // Only entries of waves after waveId are reached, so earlier waves keep their differences.
    return m_campaign->IsWaveBefore(waveId, entryWaveId);
}

void CCampaignDiffsCache::InvalidateQuestion(int waveId, int questionId)
{
    // Removed items are forgotten before the question is marked, so entries of waves that no
    // longer exist are erased rather than marked.
    DropRemovedItems();
    for (auto& [entryWaveId, entry] : m_entries) {
        if (Reaches(waveId, entryWaveId))
            entry->InvalidateQuestion(questionId);
    }
}

void CCampaignDiffsCache::InvalidateWave(int waveId)
{
    // The entries reset first, so that the sweep for removed items passes over them empty.
    for (auto& [entryWaveId, entry] : m_entries) {
        if (Reaches(waveId, entryWaveId))
            entry->Reset();
    }
    DropRemovedItems();
}

void CCampaignDiffsCache::DropStale(const CChangeScope& scope)
{
    // A change of everything, or of all waves, resets every entry through wave 0.
    if (scope.Everything || scope.AllWaves) {
        InvalidateWave(0);
        return;
    }
    // A scope naming no matched wave, no question and no removal leaves the cache exactly as it
    // was.
    if (scope.MatchedWaves.empty() && scope.Questions.empty() && !scope.Removals)
        return;
    for (const int waveId : scope.MatchedWaves)
        for (auto& [entryWaveId, entry] : m_entries)
            if (Reaches(waveId, entryWaveId))
                entry->Reset();
    // Only a step that may have taken items out of the campaign looks for them, after the
    // entries it made stale are emptied.
    if (scope.Removals || !scope.MatchedWaves.empty())
        DropRemovedItems(scope);
    // Touched questions are marked stale in every entry, whatever their wave, after the resets and
    // sweeps above.
    for (auto& [entryWaveId, entry] : m_entries)
        for (const int questionId : scope.Questions)
            entry->InvalidateQuestion(questionId);
}

void CCampaignDiffsCache::DropRemovedItems()
{
    if (!m_campaign)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry whose wave the campaign no longer has is erased whole, not merely emptied.
        if (!m_campaign->FindWave(it->first)) {
            it = m_entries.erase(it);
            continue;
        }
        it->second->DropRemovedItems(*m_campaign);
        ++it;
    }
}

void CCampaignDiffsCache::DropRemovedItems(const CChangeScope& scope)
{
    if (!m_campaign)
        return;
    // A step that names every response it removed and keeps its questions (a merge, a response
    // made and taken back) leaves the rest of the stores as they are: its responses are dropped
    // alone, sparing a sweep of every entry for each of the many merges of one command.
    const bool onlyResponses =
        !scope.Responses.empty() && scope.MatchedWaves.empty() && scope.Waves.empty() &&
        scope.Volumes.empty() &&
        std::all_of(scope.Questions.begin(), scope.Questions.end(),
                    [&](int id) { return m_campaign->ContainsQuestion(id); });
    if (!onlyResponses) {
        DropRemovedItems();
        return;
    }
    // Only responses the campaign no longer contains are dropped. A response that still exists
    // keeps its cached differences.
    for (const int responseId : scope.Responses)
        if (!m_campaign->ContainsModality(responseId))
            for (auto& [waveId, entry] : m_entries)
                entry->DropResponse(responseId);
}

bool CacheQuestionDifferences(const SDifferenceSettings& settings, const CQuestion& question,
                              const qnr::CQuestion& source, int volumeId, CRowMultimap& store)
{
    return CacheQuestionDifferences(CDifferenceComparer(settings), question, source, volumeId,
                                    store);
}

bool CacheModalityDifferences(const SDifferenceSettings& settings, const CModality& modality,
                              const qnr::CModalite& source, CRowMultimapStr& store)
{
    return CacheModalityDifferences(CDifferenceComparer(settings), modality, source, store);
}

bool CacheQuestionDifferences(const CDifferenceComparer& comparer, const CQuestion& question,
                              const qnr::CQuestion& source, int volumeId, CRowMultimap& store)
{
    CDiffList diffs;
    const bool differ = comparer.GetQuestionDifferences(question, source, diffs);
    // The key pairs the campaign question id with the volume id, so the same question has separate
    // entries in each volume.
    const CRowMultimap::CKey key(question.GetQuestionId(), volumeId);
    for (auto& [kind, detail] : diffs)
        store.Insert(key, kind, std::move(detail));
    return differ;
}

bool CacheModalityDifferences(const CDifferenceComparer& comparer, const CModality& modality,
                              const qnr::CModalite& source, CRowMultimapStr& store)
{
    CDiffList diffs;
    const bool differ = comparer.GetModalityDifferences(modality, source, diffs);
    for (auto& [kind, detail] : diffs)
        store.Insert(modality.GetModalityId(), kind, std::move(detail));
    return differ;
}

int GetCachedQuestionDifferenceKinds(const CRowMultimap& store, int questionId, int volumeId,
                                     CDiffList& diffs)
{
    // Questions pass true, so a Responses entry already in the list is not added twice. Responses
    // pass false below.
    return AppendStored(store, CRowMultimap::CKey(questionId, volumeId), diffs, true);
}

int GetCachedModalityDifferenceKinds(const CRowMultimapStr& store, int modalityId, CDiffList& diffs)
{
    return AppendStored(store, modalityId, diffs, false);
}
