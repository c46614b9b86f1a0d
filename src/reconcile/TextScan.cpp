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
    // Among a few texts the same text is found by comparing the texts, no gram counted. It
    // pairs with the first source entry that has it whatever the entries before it score: the
    // campaign entry leaves the scan, so their proposals would never be taken. The scan of
    // every pair stays as it is, the measure the index is held to.
    if (pairAtOnce && m_index.IsFewTexts() && m_index.GetSettings().Mode == TextScanMode::Indexed) {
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

int CTextScan::FindSameText(const QString& text, const SourceFilter& filter) const
{
    // Two texts empty once trimmed score the both-empty result, not 1.0: no same text pairs.
    const bool trim = m_index.GetSettings().Trim != 0;
    if ((trim ? QStringView(text).trimmed() : QStringView(text)).isEmpty())
        return -1;
    for (int entry = 0; entry < m_index.GetEntryCount(); ++entry) {
        if (IsSourceLeft(entry) && IsSameText(text, entry) && (!filter || filter(entry)))
            return entry;
    }
    return -1;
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
