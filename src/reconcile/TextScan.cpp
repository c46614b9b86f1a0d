#include "reconcile/TextScan.h"

#include "reconcile/NGram.h"

#include <algorithm>

void SortProposalsForTaking(std::vector<CTextScan::SProposal>& proposals)
{
    // Key: score descending, then position in the order remembered descending.
    std::reverse(proposals.begin(), proposals.end());
    std::stable_sort(proposals.begin(), proposals.end(),
                     [](const CTextScan::SProposal& a, const CTextScan::SProposal& b) {
                         return a.Score > b.Score;
                     });
}

CTextScan::CTextScan(const QStringList& sourceTexts, const CTextScanIndex::SSettings& settings,
                     double threshold)
    : m_index(sourceTexts, settings), m_threshold(threshold)
{
}

int CTextScan::ScanText(int campaignEntry, const QString& text, bool pairAtOnce,
                        const SourceFilter& filter, const CTextScanIndex::SQueryGrams* grams)
{
    if (!IsCampaignLeft(campaignEntry))
        return -1;
    // The same text is found first where it can be found without counting grams: among a few
    // texts by comparing the texts, and among more, once the scan has met a text of many copies,
    // by the hashes of the texts of many copies. It pairs with the first source entry that has
    // it whatever the entries before it score: the campaign entry leaves the scan, so their
    // proposals would never be taken. The scan of every pair stays as it is, the measure the
    // index is held to.
    if (pairAtOnce && m_index.GetSettings().Mode == TextScanMode::Indexed) {
        const int same = FindSameText(text, filter);
        if (same >= 0) {
            m_index.Remove(same);
            RemoveCampaign(campaignEntry);
            return same;
        }
    }
    if (grams)
        m_index.Find(text, *grams, m_threshold, m_hits);
    else
        m_index.Find(text, m_threshold, m_hits);
    // A text of many copies costs each of its copies a walk through them all: from the first
    // one met, texts of many copies are looked up by their hashes.
    if (pairAtOnce && !m_textHashesMade && !m_index.IsFewTexts() &&
        m_index.GetSettings().Mode == TextScanMode::Indexed &&
        std::count_if(m_hits.begin(), m_hits.end(), [](const CTextScanIndex::SHit& hit) {
            return hit.Score == 1.0;
        }) >= kManyCopies)
        MakeTextHashes();
    for (const CTextScanIndex::SHit& hit : m_hits) {
        if (filter && !filter(hit.Entry))
            continue;
        // A perfect score between two different texts (the same grams in another order) is
        // only a proposal: the same text further on must still find its source free.
        if (pairAtOnce && hit.Score == 1.0 && IsSameText(text, hit.Entry)) {
            m_index.Remove(hit.Entry);
            RemoveCampaign(campaignEntry);
            return hit.Entry;
        }
        if (hit.Score > m_threshold)
            m_proposals.push_back({hit.Score, campaignEntry, hit.Entry});
    }
    return -1;
}

int CTextScan::FindSameText(const QString& text, const SourceFilter& filter)
{
    const CTextScanIndex::SSettings& settings = m_index.GetSettings();
    const bool trim = settings.Trim != 0;
    // Read only where it decides: most queries of a scan of many texts meet no table of copies
    // and never read their characters here.
    const auto isEmpty = [&] { return NGramTextBody(text, trim).isEmpty(); };
    if (m_index.IsFewTexts()) {
        // Only texts of the same length as compared can be the same text: the others are not
        // compared.
        const int total = CountNGramKeys(text, trim);
        // Two texts empty once trimmed score the both-empty result: the scan scores them.
        if (total == 0)
            return -1;
        for (int entry = 0; entry < m_index.GetEntryCount(); ++entry) {
            if (IsSourceLeft(entry) && m_index.GetEntryTotal(entry) == total &&
                IsSameText(text, entry) && (!filter || filter(entry)))
                return entry;
        }
        return -1;
    }

    // A text with only a few copies among the source texts is found as a hit by the index.
    // Two texts empty once trimmed score 1.0 only by a both-empty result of 1.0.
    if (m_textHashes.empty() || (settings.BothEmptyResult == 0 && isEmpty()))
        return -1;
    const quint64 hash = HashNGramText(text, settings.UpperCase != 0, trim);
    const auto first =
        std::lower_bound(m_textHashes.begin(), m_textHashes.end(), hash,
                         [](const STextHash& entry, quint64 h) { return entry.Hash < h; });
    if (first == m_textHashes.end() || first->Hash != hash)
        return -1;
    int& left = m_hashesLeft[size_t(first - m_textHashes.begin())];
    // Entries of other texts may share the hash: the front only skips entries that left.
    bool front = true;
    for (auto candidate = first + left; candidate != m_textHashes.end() && candidate->Hash == hash;
         ++candidate) {
        const int entry = candidate->Entry;
        if (!IsSourceLeft(entry)) {
            if (front)
                ++left;
            continue;
        }
        front = false;
        if (IsSameText(text, entry) && (!filter || filter(entry)))
            return entry;
    }
    return -1;
}

void CTextScan::MakeTextHashes()
{
    if (m_textHashesMade)
        return;
    m_textHashesMade = true;
    const CTextScanIndex::SSettings& settings = m_index.GetSettings();
    m_textHashes.reserve(size_t(m_index.GetEntryCount()));
    for (int entry = 0; entry < m_index.GetEntryCount(); ++entry)
        m_textHashes.push_back(
            {HashNGramText(m_index.GetText(entry), settings.UpperCase != 0, settings.Trim != 0),
             entry});
    std::sort(m_textHashes.begin(), m_textHashes.end(), [](const STextHash& a, const STextHash& b) {
        return a.Hash != b.Hash ? a.Hash < b.Hash : a.Entry < b.Entry;
    });
    // Only the hashes of many entries are kept.
    auto kept = m_textHashes.begin();
    for (auto group = m_textHashes.begin(); group != m_textHashes.end();) {
        auto end = group;
        while (end != m_textHashes.end() && end->Hash == group->Hash)
            ++end;
        // Moved down only when something before was dropped (a range may not move onto itself).
        if (end - group >= kManyCopies)
            kept = kept == group ? end : std::move(group, end, kept);
        group = end;
    }
    m_textHashes.erase(kept, m_textHashes.end());
    m_textHashes.shrink_to_fit();
    m_hashesLeft.assign(m_textHashes.size(), 0);
}

bool CTextScan::IsSameText(const QString& text, int sourceEntry) const
{
    const CTextScanIndex::SSettings& settings = m_index.GetSettings();
    return AreSameNGramTexts(text, m_index.GetText(sourceEntry), settings.UpperCase != 0,
                             settings.Trim != 0);
}

std::vector<CTextScan::SPair> CTextScan::TakeProposals()
{
    SortProposalsForTaking(m_proposals);
    std::vector<SPair> pairs;
    for (const SProposal& proposal : m_proposals) {
        if (!IsCampaignLeft(proposal.CampaignEntry) || !IsSourceLeft(proposal.SourceEntry))
            continue;
        m_index.Remove(proposal.SourceEntry);
        RemoveCampaign(proposal.CampaignEntry);
        pairs.push_back({proposal.CampaignEntry, proposal.SourceEntry, proposal.Score});
    }
    m_proposals.clear();
    return pairs;
}
