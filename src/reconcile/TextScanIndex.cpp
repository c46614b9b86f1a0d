#include "reconcile/TextScanIndex.h"

#include "reconcile/NGram.h"

#include <algorithm>
#include <climits>

namespace {

// In more than a few texts, the parts are looked up up to 2^kMaxPartLevel of them; beyond, the
// rarest grams find the candidates.
constexpr int kMaxPartLevel = 4;

quint64 Mix(quint64 value)
{
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    value ^= value >> 31;
    return value;
}

// The part of 2^level parts that a gram belongs to: the top bits of a multiplicative hash of the
// gram, which spread grams evenly over the parts for one multiplication. Any fixed assignment
// keeps the look-up exact; an even one keeps it fast.
int PartOf(uint32_t gram, int level)
{
    const quint64 hashed = quint64(gram) * 0x9e3779b97f4a7c15ULL;
    return int((hashed >> (64 - kMaxPartLevel)) >> (kMaxPartLevel - level));
}

// One step of a part's signature over its next gram: a bijection of the signature for each gram,
// cheap enough for every gram of every text. The gram sits in the low bits, which the
// multiplication carries into all the higher ones; the rotation brings the high bits back down
// for the steps after. The finished signature is mixed once (Mix) so that its low bits, which
// choose its group, depend on all of it.
quint64 SignStep(quint64 signature, uint32_t gram, int count)
{
    const quint64 mixed =
        (signature ^ (quint64(gram) | (quint64(uint32_t(count)) << 32))) * 0xd6e8feb86659fd93ULL;
    return (mixed << 29) | (mixed >> 35);
}

} // namespace

CTextScanIndex::CTextScanIndex(const QStringList& texts, const SSettings& settings)
    : m_settings(settings), m_texts(texts)
{
    m_removed.resize(size_t(texts.size()), 0);
}

void CTextScanIndex::MakeEntryTotals() const
{
    if (m_entryTotalsMade)
        return;
    m_entryTotalsMade = true;
    m_totals.reserve(size_t(GetEntryCount()));
    for (int entry = 0; entry < GetEntryCount(); ++entry) {
        const int total = CountNGramKeys(m_texts[entry], m_settings.Trim != 0);
        m_totals.push_back(total);
        if (total == 0)
            m_emptyEntries.push_back(entry);
    }
}

void CTextScanIndex::MakeEntryGrams() const
{
    if (m_entryGramsMade)
        return;
    m_entryGramsMade = true;
    MakeEntryTotals();
    const int count = GetEntryCount();
    m_entryGramStart.reserve(size_t(count) + 1);
    qsizetype units = 0;
    for (const QString& text : m_texts)
        units += text.size();
    // A text has at most as many distinct grams as units.
    m_entryGrams.reserve(size_t(units));

    for (int entry = 0; entry < count; ++entry) {
        m_entryGramStart.push_back(int(m_entryGrams.size()));
        AppendGrams(m_texts[entry], m_settings, m_entryGrams, m_queryKeys);
    }
    m_entryGramStart.push_back(int(m_entryGrams.size()));

    // A few texts are scored one by one: the look-up structures serve larger scans only.
    if (IsFewTexts())
        return;
    m_marked.resize(size_t(count), 0);
    m_distinctTotals = m_totals;
    std::sort(m_distinctTotals.begin(), m_distinctTotals.end());
    m_distinctTotals.erase(std::unique(m_distinctTotals.begin(), m_distinctTotals.end()),
                           m_distinctTotals.end());
}

void CTextScanIndex::MakePostings() const
{
    if (m_postingsMade)
        return;
    m_postingsMade = true;
    std::vector<std::pair<uint32_t, SPosting>> all;
    all.reserve(m_entryGrams.size());
    for (int entry = 0; entry < GetEntryCount(); ++entry) {
        for (int g = m_entryGramStart[size_t(entry)]; g < m_entryGramStart[size_t(entry) + 1]; ++g)
            all.push_back({m_entryGrams[size_t(g)].Gram, SPosting{m_totals[size_t(entry)], entry,
                                                                  m_entryGrams[size_t(g)].Count}});
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second.Total != b.second.Total)
            return a.second.Total < b.second.Total;
        return a.second.Entry < b.second.Entry;
    });
    m_postings.reserve(all.size());
    for (size_t i = 0; i < all.size();) {
        size_t end = i;
        while (end < all.size() && all[end].first == all[i].first)
            m_postings.push_back(all[end++].second);
        m_gramRanges.insert(all[i].first, {int(i), int(end)});
        i = end;
    }
}

void CTextScanIndex::Remove(int entry)
{
    if (entry >= 0 && entry < GetEntryCount())
        m_removed[size_t(entry)] = 1;
}

int CTextScanIndex::AppendGrams(const QString& text, const SSettings& settings,
                                std::vector<SGramCount>& grams, std::vector<uint32_t>& keys)
{
    const int taken = CollectNGramKeys(text, settings.UpperCase != 0, settings.Trim != 0, keys);
    const size_t first = grams.size();
    for (const uint32_t key : keys) {
        if (grams.size() == first || grams.back().Gram != key)
            grams.push_back({key, 0});
        ++grams.back().Count;
    }
    return taken;
}

bool CTextScanIndex::Passes(int shared, int queryTotal, int total, double threshold) const
{
    const double score = NGramDiceScore(shared, queryTotal, total, m_settings.BothEmptyResult);
    return score > threshold || score == 1.0;
}

int CTextScanIndex::MinSharedToPass(int queryTotal, int total, double threshold) const
{
    // The score grows with the shared count (the division is monotonic in its numerator), so
    // the passing counts form a range up to min(queryTotal, total).
    int low = 0;
    int high = std::min(queryTotal, total) + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (middle <= std::min(queryTotal, total) && Passes(middle, queryTotal, total, threshold))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int CTextScanIndex::CountShared(const SQueryGrams& query, int entry, int needed) const
{
    int shared = 0;
    // The gram occurrences not walked yet on each side: at most the smaller can still be shared.
    int queryLeft = query.Total;
    int entryLeft = m_totals[size_t(entry)];
    const SGramCount* a = query.Begin;
    auto b = m_entryGrams.begin() + m_entryGramStart[size_t(entry)];
    const auto bEnd = m_entryGrams.begin() + m_entryGramStart[size_t(entry) + 1];
    while (a != query.End && b != bEnd && shared + std::min(queryLeft, entryLeft) >= needed) {
        if (a->Gram < b->Gram) {
            queryLeft -= a->Count;
            ++a;
        } else if (b->Gram < a->Gram) {
            entryLeft -= b->Count;
            ++b;
        } else {
            shared += std::min(a->Count, b->Count);
            queryLeft -= a->Count;
            entryLeft -= b->Count;
            ++a;
            ++b;
        }
    }
    return shared;
}

void CTextScanIndex::AddIfPassing(int entry, int queryTotal, int needed, double threshold,
                                  std::vector<SHit>& hits) const
{
    const int shared = CountShared(m_query, entry, needed);
    const double score =
        NGramDiceScore(shared, queryTotal, m_totals[size_t(entry)], m_settings.BothEmptyResult);
    if (score > threshold || score == 1.0)
        hits.push_back({entry, score});
}

void CTextScanIndex::Find(const QString& text, double threshold, std::vector<SHit>& hits) const
{
    hits.clear();
    if (m_settings.Mode == TextScanMode::AllPairs) {
        FindByFullScan(text, threshold, hits);
        return;
    }
    if (IsFewTexts()) {
        FindAmongFew(text, nullptr, threshold, hits);
        return;
    }

    m_queryGrams.clear();
    const int total = AppendGrams(text, m_settings, m_queryGrams, m_queryKeys);
    Find(text, SQueryGrams{m_queryGrams.data(), m_queryGrams.data() + m_queryGrams.size(), total},
         threshold, hits);
}

void CTextScanIndex::FindAmongFew(const QString& text, const SQueryGrams* grams, double threshold,
                                  std::vector<SHit>& hits) const
{
    MakeEntryTotals();
    const int queryTotal = grams ? grams->Total : CountNGramKeys(text, m_settings.Trim != 0);
    bool gramsMade = false;
    for (int entry = 0; entry < GetEntryCount(); ++entry) {
        if (IsRemoved(entry))
            continue;
        // A text scores at most what sharing every gram of the shorter text gives; a text of a
        // total far from the query's cannot pass (nor a text beside an empty one).
        const int total = m_totals[size_t(entry)];
        if (!Passes(std::min(queryTotal, total), queryTotal, total, threshold))
            continue;
        if (!gramsMade) {
            gramsMade = true;
            MakeEntryGrams();
            if (grams) {
                m_query = *grams;
            } else {
                m_queryGrams.clear();
                AppendGrams(text, m_settings, m_queryGrams, m_queryKeys);
                m_query = SQueryGrams{m_queryGrams.data(),
                                      m_queryGrams.data() + m_queryGrams.size(), queryTotal};
            }
        }
        AddIfPassing(entry, queryTotal, MinSharedToPass(queryTotal, total, threshold), threshold,
                     hits);
    }
}

void CTextScanIndex::Find(const QString& text, const SQueryGrams& query, double threshold,
                          std::vector<SHit>& hits) const
{
    hits.clear();
    if (m_settings.Mode == TextScanMode::AllPairs) {
        FindByFullScan(text, threshold, hits);
        return;
    }
    if (IsFewTexts()) {
        FindAmongFew(text, &query, threshold, hits);
        return;
    }

    MakeEntryGrams();
    m_query = query;
    const int queryTotal = query.Total;
    if (threshold < 0.0) {
        // Even a text sharing nothing passes: every entry is scored.
        for (int entry = 0; entry < GetEntryCount(); ++entry) {
            if (!IsRemoved(entry))
                AddIfPassing(entry, queryTotal, 0, threshold, hits);
        }
        return;
    }
    if (queryTotal == 0) {
        // Nothing can be shared: only texts without a gram can pass, by the both-empty result,
        // which is the same for all of them. When it fails, none is walked: a scan of many
        // texts without a gram (an empty caption in every question) stays linear.
        if (!Passes(0, 0, 0, threshold))
            return;
        for (const int entry : m_emptyEntries) {
            if (!IsRemoved(entry))
                AddIfPassing(entry, queryTotal, 0, threshold, hits);
        }
        return;
    }

    // From here a passing text shares at least one gram (a score of 0 never passes).
    const SWindow& window = WindowOf(queryTotal, threshold);
    if (window.Needs.empty())
        return;
    const int low = window.Needs.front().first;
    const int high = window.Needs.back().first;
    const int mostDifferent = window.MostDifferent;

    m_candidates.clear();
    int level = 0;
    while ((1 << level) <= mostDifferent)
        ++level;
    if (level <= kMaxPartLevel)
        CollectByParts(window, queryTotal, level, low, high);
    else
        CollectByRareGrams(window, queryTotal, low);

    // A candidate of a total that cannot pass is not scored; the others stop counting their
    // shared grams once they cannot pass.
    std::sort(m_candidates.begin(), m_candidates.end());
    for (const int entry : m_candidates) {
        m_marked[size_t(entry)] = 0;
        const int needed = window.NeededFor(m_totals[size_t(entry)]);
        if (needed >= 0)
            AddIfPassing(entry, queryTotal, needed, threshold, hits);
    }
}

const CTextScanIndex::SWindow& CTextScanIndex::WindowOf(int queryTotal, double threshold) const
{
    if (threshold != m_windowThreshold) {
        m_windows.clear();
        m_windowThreshold = threshold;
    }
    const auto known = m_windows.constFind(queryTotal);
    if (known != m_windows.cend())
        return *known;
    // The totals that can pass form one range around the query's own total; for each of them,
    // the fewest grams a passing text of that total shares, and so the most grams by which the
    // two texts may differ.
    SWindow window;
    for (const int total : m_distinctTotals) {
        const int needed = MinSharedToPass(queryTotal, total, threshold);
        if (needed <= std::min(queryTotal, total)) {
            window.Needs.push_back({total, needed});
            window.MostDifferent = std::max(window.MostDifferent, queryTotal + total - 2 * needed);
        }
    }
    return *m_windows.insert(queryTotal, window);
}

void CTextScanIndex::CollectByRareGrams(const SWindow& window, int queryTotal, int low) const
{
    MakePostings();
    // A text that must share `needed` grams holds one of any queryTotal - needed + 1 gram
    // occurrences of the query, or it shares fewer. So the grams are walked from the rarest
    // (a gram no text holds costs nothing): a text is a candidate when it holds a gram met
    // while fewer than queryTotal - needed + 1 occurrences were passed. As more occurrences are
    // passed only texts needing fewer shared grams stay wanted: the highest total still wanted
    // falls.
    m_gramOrder.clear();
    const int queryGramCount = int(m_query.End - m_query.Begin);
    for (int g = 0; g < queryGramCount; ++g) {
        const auto range = m_gramRanges.constFind(m_query.Begin[g].Gram);
        const int postings = range == m_gramRanges.constEnd() ? 0 : range->second - range->first;
        m_gramOrder.push_back({postings, g});
    }
    std::sort(m_gramOrder.begin(), m_gramOrder.end());
    int passed = 0;
    int highest = int(window.Needs.size()) - 1; // the highest total still wanted
    for (const auto& [postings, g] : m_gramOrder) {
        const int remaining = queryTotal - passed;
        while (highest >= 0 && window.Needs[size_t(highest)].second > remaining)
            --highest;
        if (highest < 0)
            break;
        const SGramCount& gram = m_query.Begin[g];
        passed += gram.Count;
        if (postings == 0)
            continue;
        const int high = window.Needs[size_t(highest)].first;
        const auto range = m_gramRanges.constFind(gram.Gram);
        const auto first = m_postings.begin() + range->first;
        const auto last = m_postings.begin() + range->second;
        auto posting = std::lower_bound(
            first, last, low, [](const SPosting& p, int total) { return p.Total < total; });
        for (; posting != last && posting->Total <= high; ++posting) {
            char& marked = m_marked[size_t(posting->Entry)];
            if (!marked && !m_removed[size_t(posting->Entry)]) {
                marked = 1;
                m_candidates.push_back(posting->Entry);
            }
        }
    }
}

void CTextScanIndex::SignParts(const SGramCount* grams, const SGramCount* end, int level,
                               std::vector<quint64>& signatures)
{
    Q_ASSERT(level >= 0 && level <= kMaxPartLevel);
    signatures.assign(size_t(1) << level, 0);
    for (size_t part = 0; part < signatures.size(); ++part)
        signatures[part] = part + 1;
    for (; grams != end; ++grams) {
        quint64& signature = signatures[size_t(PartOf(grams->Gram, level))];
        signature = SignStep(signature, grams->Gram, grams->Count);
    }
    for (quint64& signature : signatures)
        signature = Mix(signature);
}

const CTextScanIndex::SPartTable& CTextScanIndex::PartTable(int level) const
{
    if (m_partTables.size() <= size_t(level))
        m_partTables.resize(size_t(level) + 1);
    SPartTable& table = m_partTables[size_t(level)];
    if (!table.Starts.empty() || GetEntryCount() == 0)
        return table;
    std::vector<SPartSignature> all;
    all.reserve(size_t(GetEntryCount()) << level);
    std::vector<quint64> parts;
    for (int entry = 0; entry < GetEntryCount(); ++entry) {
        const SGramCount* grams = m_entryGrams.data() + m_entryGramStart[size_t(entry)];
        SignParts(grams, m_entryGrams.data() + m_entryGramStart[size_t(entry) + 1], level, parts);
        for (const quint64 key : parts)
            all.push_back({key, entry});
    }

    // The keys are mixed already: their low bits spread them evenly over the groups, about one
    // signature to a group. The signatures are counted into their groups, then sorted within
    // each (most groups hold one or two).
    size_t groupCount = 16;
    while (groupCount < all.size())
        groupCount *= 2;
    table.Mask = groupCount - 1;
    table.Starts.assign(groupCount + 1, 0);
    for (const SPartSignature& signature : all)
        ++table.Starts[size_t(signature.Key & table.Mask) + 1];
    for (size_t group = 0; group < groupCount; ++group)
        table.Starts[group + 1] += table.Starts[group];
    std::vector<int> next(table.Starts.begin(), table.Starts.end() - 1);
    table.Signatures.resize(all.size());
    for (const SPartSignature& signature : all)
        table.Signatures[size_t(next[size_t(signature.Key & table.Mask)]++)] = signature;
    for (size_t group = 0; group < groupCount; ++group) {
        const auto first = table.Signatures.begin() + table.Starts[group];
        const auto last = table.Signatures.begin() + table.Starts[group + 1];
        if (last - first > 1)
            std::sort(first, last);
    }
    return table;
}

void CTextScanIndex::CollectByParts(const SWindow& window, int queryTotal, int level, int low,
                                    int high) const
{
    // A text that differs from the query by d grams agrees with it on all the parts but d at
    // most: a passing text differs by fewer grams than there are parts, so it agrees on some
    // whole part, and on at least as many as the parts outnumber its differences.
    const SPartTable& table = PartTable(level);
    const std::vector<SPartSignature>& signatures = table.Signatures;
    SignParts(m_query.Begin, m_query.End, level, m_queryParts);
    m_agreeing.clear();
    const int parts = 1 << level;
    for (const quint64 key : m_queryParts) {
        const size_t group = size_t(key & table.Mask);
        const auto last = signatures.begin() + table.Starts[group + 1];
        for (auto signature =
                 std::lower_bound(signatures.begin() + table.Starts[group], last, key,
                                  [](const SPartSignature&s, quint64 k) { return s.Key < k; });
             signature != last && signature->Key == key; ++signature) {
            const int entry = signature->Entry;
            const int total = m_totals[size_t(entry)];
            if (m_removed[size_t(entry)] || total < low || total > high)
                continue;
            // Counted up to the number of parts, all that is ever asked of it.
            char& agreeing = m_marked[size_t(entry)];
            if (agreeing == 0)
                m_agreeing.push_back(entry);
            if (agreeing < parts)
                ++agreeing;
        }
    }
    for (const int entry : m_agreeing) {
        const int total = m_totals[size_t(entry)];
        const int needed = window.NeededFor(total);
        if (needed >= 0 && m_marked[size_t(entry)] >= parts - (queryTotal + total - 2 * needed)) {
            m_marked[size_t(entry)] = 1;
            m_candidates.push_back(entry);
        } else {
            m_marked[size_t(entry)] = 0;
        }
    }
}

void CTextScanIndex::FindByFullScan(const QString& text, double threshold,
                                    std::vector<SHit>& hits) const
{
    CNGram ngram;
    ngram.SetUpperCase(m_settings.UpperCase);
    ngram.SetTrim(m_settings.Trim);
    ngram.SetFirstText(text);
    for (int entry = 0; entry < GetEntryCount(); ++entry) {
        if (IsRemoved(entry))
            continue;
        ngram.SetSecondText(m_texts[entry]);
        const double score = ngram.GetSimilarity(m_settings.BothEmptyResult);
        if (score > threshold || score == 1.0)
            hits.push_back({entry, score});
    }
}
