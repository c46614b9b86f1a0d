/*
 * Reads source ids as integer codes and keeps the code-to-position maps that matching searches.
 * ReadCodeAsWritten accepts only the exact form an int prints in. CSourceCodeMap keeps its entries
 * in a vector searched in turn and, once it holds more than sixteen codes, also a hash from code
 * to entry that every later insert keeps up to date.
 */
#include "model/MatchIndexes.h"

#include <limits>

namespace pelko_wave {

bool ReadCodeAsWritten(const QString& sourceId, int& code)
{
    const qsizetype size = sourceId.size();
    const bool negative = size > 0 && sourceId[0] == u'-';
    qsizetype i = negative ? 1 : 0;
    // Rejects an empty id, a lone minus, a leading zero such as "07", and "-0", none of which is
    // how an int prints.
    if (i >= size || (sourceId[i] == u'0' && (size - i > 1 || negative)))
        return false;
    qint64 value = 0;
    for (; i < size; ++i) {
        const char16_t digit = sourceId[i].unicode();
        if (digit < u'0' || digit > u'9')
            return false;
        value = value * 10 + (digit - u'0');
        // Stopping past INT_MAX + 1 keeps the value from overflowing and still lets "-2147483648"
        // through; "2147483648" passes here and fails below.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return false;
    code = int(value);
    return true;
}

namespace {

// Up to this many codes a map is searched in turn; beyond, its codes are hashed.
constexpr size_t kCodesSearchedInTurn = 16;

} // namespace

int CSourceCodeMap::SlotOf(int code) const
{
    if (!m_slots.isEmpty())
        return m_slots.value(code, -1);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == code)
            return int(i);
    return -1;
}

void CSourceCodeMap::Insert(int code, int position)
{
    const int slot = SlotOf(code);
    if (slot >= 0) {
        // A code already present keeps its entry and takes the new position, so the item added
        // last wins.
        m_entries[size_t(slot)].second = position;
        return;
    }
    m_entries.push_back({code, position});
    // Once hashed, a map stays hashed; the seventeenth code hashes all entries at once.
    if (!m_slots.isEmpty()) {
        m_slots.insert(code, int(m_entries.size()) - 1);
    } else if (m_entries.size() > kCodesSearchedInTurn) {
        m_slots.reserve(qsizetype(m_entries.size()) * 2);
        for (size_t i = 0; i < m_entries.size(); ++i)
            m_slots.insert(m_entries[i].first, int(i));
    }
}

bool CSourceCodeMap::operator==(const CSourceCodeMap& other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    // Equal sizes and each code found at the same position suffice, since Insert keeps one entry
    // per code.
    for (const auto& [code, position] : m_entries)
        if (other.FindCode(code) != position)
            return false;
    return true;
}

} // namespace pelko_wave
