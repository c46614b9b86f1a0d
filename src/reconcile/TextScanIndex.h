#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

// An index of the grams (of two characters) of the source texts of one text scan, so that a
// scan looks only at the texts that can score above its threshold instead of scoring every
// pair. Only exact bounds rule a text out: two texts of gram counts a and b cannot score above
// 2 * min(a, b) / (a + b); a text that must share s grams with a query of a grams shares at
// least one of any a - s + 1 of the query's grams (the index looks at the rarest). Near the top
// of the scale a passing text differs from the query by only a few grams, fewer than d say: the
// grams are then split into d parts or more (by a hash of the gram), and every part but d at
// most holds exactly the same grams in both texts, so the index looks up only the texts that
// agree with the query on enough whole parts, however common the query's grams are. The texts
// left are scored as CNGram scores them (same counts, same division), so a scan through the
// index finds exactly what the full pairwise scan finds.
//
// Entries are numbered from 0 in the order of the texts given, which is the scan order. The
// index keeps scratch space for its queries: one thread uses it at a time.
// How a scan finds the texts that pass: through the gram index, or by scoring every pair with
// its own CNGram (what the index must always agree with: tests and benchmarks compare the two).
enum class TextScanMode
{
    Indexed,
    AllPairs
};

class CTextScanIndex
{
public:
    // The CNGram settings of the scan (the gram length is 2), and how it looks for hits.
    struct SSettings
    {
        int UpperCase = 1;
        int Trim = 1;
        int BothEmptyResult = 0;
        TextScanMode Mode = TextScanMode::Indexed;
    };

    struct SHit
    {
        int Entry = 0;
        double Score = 0.0;
    };

    // A gram of a text and how many times the text holds it.
    struct SGramCount
    {
        uint32_t Gram = 0;
        int Count = 0;
    };
    // The grams of a query text, sorted, and their number with repeats: what Find compares.
    struct SQueryGrams
    {
        const SGramCount* Begin = nullptr;
        const SGramCount* End = nullptr;
        int Total = 0;
    };

    // The grams of the text as texts are compared under the settings, sorted, appended after
    // those already in grams (keys is scratch space); returns their number with repeats.
    static int AppendGrams(const QString& text, const SSettings& settings,
                           std::vector<SGramCount>& grams, std::vector<uint32_t>& keys);

    CTextScanIndex(const QStringList& texts, const SSettings& settings);

    int GetEntryCount() const { return int(m_texts.size()); }
    // Whether the texts are a few, which a query scores one by one rather than looking them
    // up.
    bool IsFewTexts() const { return GetEntryCount() < kMinEntriesForIndex; }
    const QString& GetText(int entry) const { return m_texts[entry]; }
    // The entry's number of grams with repeats (CountNGramKeys of its text): two texts of
    // different totals are not the same text.
    int GetEntryTotal(int entry) const
    {
        MakeEntryTotals();
        return m_totals[size_t(entry)];
    }
    const SSettings& GetSettings() const { return m_settings; }

    // Takes the entry out of the scan: no later query returns it.
    void Remove(int entry);
    bool IsRemoved(int entry) const { return m_removed[size_t(entry)] != 0; }

    // Every entry still in the scan whose score against the text is greater than the threshold,
    // or exactly 1.0 whatever the threshold, in entry order, each with its score as CNGram
    // (first text: the query) gives it. The hits are replaced.
    void Find(const QString& text, double threshold, std::vector<SHit>& hits) const;
    // The same with the text's grams made already under the index's settings (by AppendGrams,
    // kept for later scans of the same text).
    void Find(const QString& text, const SQueryGrams& query, double threshold,
              std::vector<SHit>& hits) const;

private:
    // A few texts are all scored: neither totals, grams nor parts would repay looking them up
    // (nor the windows of totals worked out for them).
    static constexpr int kMinEntriesForIndex = 32;

    struct SPosting
    {
        int Total = 0;
        int Entry = 0;
        int Count = 0;
    };

    // For a query of some total, the totals that can pass, ascending, each with the fewest grams
    // a passing text of that total shares; and the most grams by which a passing text may
    // differ from the query.
    struct SWindow
    {
        std::vector<std::pair<int, int>> Needs;
        int MostDifferent = 0;

        // The fewest grams a passing text of the total shares; -1 when no text of that total
        // passes.
        int NeededFor(int total) const
        {
            const auto need =
                std::lower_bound(Needs.begin(), Needs.end(), total,
                                 [](const std::pair<int, int>& n, int t) { return n.first < t; });
            return need != Needs.end() && need->first == total ? need->second : -1;
        }
    };

    // An entry's signature of one part of its grams (the part's number mixed in).
    struct SPartSignature
    {
        quint64 Key = 0;
        int Entry = 0;
        bool operator<(const SPartSignature& other) const
        {
            return Key != other.Key ? Key < other.Key : Entry < other.Entry;
        }
    };

    // The candidates of a query (unmarked, not removed, of a total in [low, high]): those found
    // through the query's rarest grams, or through the parts of its grams split in 2^level.
    void CollectByRareGrams(const SWindow& window, int queryTotal, int low) const;
    // The totals of every entry, made on first use.
    void MakeEntryTotals() const;
    // The grams of every entry, made on first use: a scan whose texts all find their same text
    // never scores a pair.
    void MakeEntryGrams() const;
    // A few texts, each scored that can pass at all against the query by the totals; the query's
    // grams are made (or taken from grams) only once one can.
    void FindAmongFew(const QString& text, const SQueryGrams* grams, double threshold,
                      std::vector<SHit>& hits) const;
    // The postings, made on first use.
    void MakePostings() const;
    // The window of a query total at the threshold, kept for the next query of that total.
    const SWindow& WindowOf(int queryTotal, double threshold) const;
    void CollectByParts(const SWindow& window, int queryTotal, int level, int low, int high) const;
    // The signatures of the 2^level parts of the grams.
    static void SignParts(const SGramCount* grams, const SGramCount* end, int level,
                          std::vector<quint64>& signatures);
    // Every entry's part signatures for 2^level parts, in groups by the low bits of their keys
    // (the signatures of group g are [Starts[g], Starts[g + 1])), sorted within each group:
    // made on first use.
    struct SPartTable
    {
        std::vector<SPartSignature> Signatures;
        std::vector<int> Starts;
        quint64 Mask = 0;
    };
    const SPartTable& PartTable(int level) const;
    void FindByFullScan(const QString& text, double threshold, std::vector<SHit>& hits) const;
    // Whether a score passes: above the threshold, or exactly 1.0.
    bool Passes(int shared, int queryTotal, int total, double threshold) const;
    // The fewest shared grams with which a text of `total` grams passes against the query;
    // min(queryTotal, total) + 1 when it cannot pass.
    int MinSharedToPass(int queryTotal, int total, double threshold) const;
    // The shared gram count of the query's grams and the entry's; or, once the grams left on
    // either side could no longer bring it to `needed`, the count so far, below `needed`.
    int CountShared(const SQueryGrams& query, int entry, int needed) const;
    // Adds the entry when it passes; it cannot with fewer than `needed` shared grams (0 when
    // not known).
    void AddIfPassing(int entry, int queryTotal, int needed, double threshold,
                      std::vector<SHit>& hits) const;

    SSettings m_settings;
    QStringList m_texts;
    std::vector<char> m_removed;
    mutable bool m_entryTotalsMade = false;
    mutable bool m_entryGramsMade = false;
    mutable std::vector<int> m_totals;
    // The grams of every entry, sorted: entry e's are [m_entryGramStart[e], [e + 1]).
    mutable std::vector<SGramCount> m_entryGrams;
    mutable std::vector<int> m_entryGramStart;
    // Postings of all grams, grouped by gram, each group sorted by (total, entry).
    mutable bool m_postingsMade = false;
    mutable std::vector<SPosting> m_postings;
    mutable QHash<uint32_t, std::pair<int, int>> m_gramRanges; // gram -> [begin, end)
    mutable std::vector<int> m_emptyEntries;                   // entries without a gram
    mutable std::vector<int> m_distinctTotals;                 // ascending

    // Entries' part signatures by level (2^level parts), each made on first use.
    mutable std::vector<SPartTable> m_partTables;

    // Query scratch space.
    mutable std::vector<uint32_t> m_queryKeys;
    mutable std::vector<quint64> m_queryParts;
    mutable std::vector<char> m_marked;
    mutable std::vector<int> m_candidates;
    mutable std::vector<int> m_agreeing;          // entries agreeing with the query on some part
    mutable std::vector<SGramCount> m_queryGrams; // the grams of a query made here
    mutable SQueryGrams m_query;                  // the grams of the query being answered
    mutable std::vector<std::pair<int, int>> m_gramOrder; // (posting count, query gram)
    // The windows of the query totals met so far, at the threshold of the latest query.
    mutable QHash<int, SWindow> m_windows;
    mutable double m_windowThreshold = -1.0;
};
