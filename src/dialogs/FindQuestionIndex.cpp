/*
 * Holds texts with values and finds those matching a typed beginning, ignoring case. Add only
 * appends; the first query after it sorts lazily, building two orders: m_entries by raw text,
 * whose indexes are the positions handed out, and m_byFolded, a permutation of those positions
 * ordered by case-folded text, with m_folded holding the folded texts in step. Find and FindBest
 * binary-search m_folded and map hits back through m_byFolded, so positions from before an Add no
 * longer hold once a new query sorts again.
 */
#include "dialogs/FindQuestionIndex.h"

#include <algorithm>
#include <numeric>

void CFindQuestionIndex::Add(const QString& text, int value)
{
    m_entries.push_back({text, value});
    // The next query sorts again, which renumbers positions.
    m_sorted = false;
}

void CFindQuestionIndex::Clear()
{
    m_entries.clear();
    m_byFolded.clear();
    m_folded.clear();
    // An empty index is already in order.
    m_sorted = true;
}

const CFindQuestionIndex::SEntry& CFindQuestionIndex::GetEntry(int position) const
{
    // Positions refer to the sorted order, so the index is sorted before it is read.
    Sort();
    return m_entries[size_t(position)];
}

void CFindQuestionIndex::Sort() const
{
    if (m_sorted)
        return;
    // A stable sort keeps the entries of one text in the order they came.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const SEntry& a, const SEntry& b) { return a.Text < b.Text; });
    std::vector<QString> folded;
    folded.reserve(m_entries.size());
    for (const SEntry& entry : m_entries)
        folded.push_back(entry.Text.toCaseFolded());
    m_byFolded.resize(m_entries.size());
    std::iota(m_byFolded.begin(), m_byFolded.end(), 0);
    // Not stable, so ties keep no order; FirstEqual and FindBest take the smallest position among
    // equal folded texts instead.
    std::sort(m_byFolded.begin(), m_byFolded.end(),
              [&folded](int a, int b) { return folded[size_t(a)] < folded[size_t(b)]; });
    m_folded.clear();
    m_folded.reserve(m_entries.size());
    for (const int position : m_byFolded)
        m_folded.push_back(std::move(folded[size_t(position)]));
    m_sorted = true;
}

void CFindQuestionIndex::AddEqual(const QString& folded, std::vector<int>& positions) const
{
    const auto [first, last] = std::equal_range(m_folded.begin(), m_folded.end(), folded);
    for (auto it = first; it != last; ++it)
        positions.push_back(m_byFolded[size_t(it - m_folded.begin())]);
}

std::vector<int> CFindQuestionIndex::Find(const QString& text) const
{
    Sort();
    std::vector<int> positions;
    const QString folded = text.toCaseFolded();
    // An empty text lists every position, 0 to n-1.
    if (folded.isEmpty()) {
        positions.resize(m_entries.size());
        std::iota(positions.begin(), positions.end(), 0);
        return positions;
    }
    // The entries that begin with the text: one range of the folded order.
    for (auto it = std::lower_bound(m_folded.begin(), m_folded.end(), folded);
         it != m_folded.end() && it->startsWith(folded); ++it)
        positions.push_back(m_byFolded[size_t(it - m_folded.begin())]);
    // The entries that are a shorter beginning of the text, the empty one included.
    for (qsizetype length = 0; length < folded.size(); ++length)
        AddEqual(folded.left(length), positions);
    // Neither loop yields positions in text order, so they are sorted. No position appears twice:
    // with text "ab", the range gives "ab" and "abc", and the loop below gives "" and "a", which
    // are too short to begin with "ab".
    std::sort(positions.begin(), positions.end());
    return positions;
}

int CFindQuestionIndex::FirstEqual(const QString& folded) const
{
    const auto [first, last] = std::equal_range(m_folded.begin(), m_folded.end(), folded);
    int position = -1;
    for (auto it = first; it != last; ++it) {
        const int each = m_byFolded[size_t(it - m_folded.begin())];
        if (position < 0 || each < position)
            position = each;
    }
    return position;
}

CFindQuestionIndex::SBest CFindQuestionIndex::FindBest(const QString& text) const
{
    Sort();
    const QString folded = text.toCaseFolded();
    // Returns position -1 with distance 0.
    if (folded.isEmpty())
        return {};
    // The entries that begin with the text, those equal to it first in the folded order.
    int same = -1;
    int equal = -1;
    int beginning = -1;
    for (auto it = std::lower_bound(m_folded.begin(), m_folded.end(), folded);
         it != m_folded.end() && it->startsWith(folded); ++it) {
        const int position = m_byFolded[size_t(it - m_folded.begin())];
        if (*it == folded) {
            // Among entries equal ignoring case, one that matches exactly as typed wins: with
            // "Age" and "age", the text "age" picks "age".
            if (m_entries[size_t(position)].Text == text && (same < 0 || position < same))
                same = position;
            if (equal < 0 || position < equal)
                equal = position;
        }
        if (beginning < 0 || position < beginning)
            beginning = position;
    }
    if (same >= 0)
        return {same, 0};
    if (equal >= 0)
        return {equal, 0};
    if (beginning >= 0)
        return {beginning, 1};
    // The longest shorter beginning of the text that is an entry.
    for (qsizetype length = folded.size() - 1; length > 0; --length) {
        const int position = FirstEqual(folded.left(length));
        if (position >= 0)
            return {position, 1 + int(folded.size() - length)};
    }
    return {};
}
