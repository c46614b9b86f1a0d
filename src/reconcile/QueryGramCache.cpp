/*
 * Keeps the grams made for each item and method, so a later scan of an unchanged text reuses them.
 * Get finds or adds an entry through a per-method id index. It remakes the entry's grams in
 * scratch vectors when the text, case or trim setting differs. Keep copies them into blocks that
 * are never moved, so returned pointers stay valid.
 */
#include "reconcile/QueryGramCache.h"

#include <algorithm>

namespace {

// Grams kept in blocks of this many (512 KiB), a longer text in a block of its own.
constexpr size_t kBlockGrams = size_t(1) << 16;

} // namespace

CQueryGramCache::SQueryGrams CQueryGramCache::Get(int itemId, int method, const QString& text,
                                                  const CTextScanIndex::SSettings& settings)
{
    const bool upperCase = settings.UpperCase != 0;
    const bool trim = settings.Trim != 0;
    // Methods index a vector directly, so it grows to reach the method's slot.
    if (m_byMethod.size() <= size_t(method))
        m_byMethod.resize(size_t(method) + 1);
    pelko_wave::CIdIndex& byId = m_byMethod[size_t(method)];
    // A negative position means the item has no entry yet for this method.
    int position = byId.value(itemId);
    if (position < 0) {
        position = int(m_entries.size());
        m_entries.emplace_back();
        byId.insert(itemId, position);
    }
    SEntry& entry = m_entries[size_t(position)];
    if (!entry.Made || entry.UpperCase != upperCase || entry.Trim != trim || entry.Text != text) {
        m_made.clear();
        entry.Total = CTextScanIndex::AppendGrams(text, settings, m_made, m_keys);
        entry.Grams = Keep(m_made);
        entry.Count = int(m_made.size());
        entry.Made = true;
        entry.Text = text;
        entry.UpperCase = upperCase;
        entry.Trim = trim;
    }
    return {entry.Grams, entry.Grams + entry.Count, entry.Total};
}

const CTextScanIndex::SGramCount*
CQueryGramCache::Keep(const std::vector<CTextScanIndex::SGramCount>& grams)
{
    if (grams.empty())
        return nullptr;
    // A list that does not fit the current block's rest gets a new block of at least kBlockGrams;
    // the old block's rest goes unused.
    if (grams.size() > m_blockSize - m_blockUsed) {
        m_blockSize = std::max(kBlockGrams, grams.size());
        m_blocks.emplace_back(new CTextScanIndex::SGramCount[m_blockSize]);
        m_blockUsed = 0;
    }
    CTextScanIndex::SGramCount* kept = m_blocks.back().get() + m_blockUsed;
    std::copy(grams.begin(), grams.end(), kept);
    m_blockUsed += grams.size();
    return kept;
}
