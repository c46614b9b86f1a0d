/*
 * Ranks source entries for one campaign text by their index scores and lets the caller take the
 * first entry its own check accepts. That entry is removed from the index, so later texts cannot
 * pair with it. m_hits is the buffer that Find fills on each call.
 */
#include "reconcile/RankedScan.h"

#include <algorithm>

CRankedScan::CRankedScan(const QStringList& sourceTexts, const CTextScanIndex::SSettings& settings,
                         double threshold)
    : m_index(sourceTexts, settings), m_threshold(threshold)
{
}

std::vector<int> CRankedScan::Rank(const QString& text, const CTextScanIndex::SQueryGrams* grams)
{
    // Grams passed in, for example from a shared cache, spare the index making them again from the
    // text.
    if (grams)
        m_index.Find(text, *grams, m_threshold, m_hits);
    else
        m_index.Find(text, m_threshold, m_hits);
    std::vector<CTextScanIndex::SHit> passing;
    for (const CTextScanIndex::SHit& hit : m_hits)
        if (hit.Score > m_threshold)
            passing.push_back(hit);
    // Key: score descending, then entry descending.
    std::sort(passing.begin(), passing.end(),
              [](const CTextScanIndex::SHit& a, const CTextScanIndex::SHit& b) {
                  // Example: hits (entry 3, 0.8), (5, 0.9) and (7, 0.8) rank as 5, 7, 3.
                  return a.Score != b.Score ? a.Score > b.Score : a.Entry > b.Entry;
              });
    std::vector<int> entries;
    entries.reserve(passing.size());
    for (const CTextScanIndex::SHit& hit : passing)
        entries.push_back(hit.Entry);
    return entries;
}

int CRankedScan::TakeFirst(const QString& text, const std::function<bool(int entry)>& accepts,
                           const CTextScanIndex::SQueryGrams* grams)
{
    for (const int entry : Rank(text, grams)) {
        if (accepts(entry)) {
            // After removal, later calls to Rank no longer return this entry. Returning -1 leaves
            // the index unchanged.
            m_index.Remove(entry);
            return entry;
        }
    }
    return -1;
}
