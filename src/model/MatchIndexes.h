#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <set>
#include <utility>
#include <vector>

// Look-up records that the reconciliation engine fills while it matches one volume: the
// volume's record of its source questions, and each campaign question's record of its
// responses. They are empty outside a matching run and carry no campaign data of their own.

namespace pelko_wave {

// Whether the source id is a code written as source codes are ("%d": an optional minus, then
// digits without a leading zero, "0" alone aside), and that code.
bool ReadCodeAsWritten(const QString& sourceId, int& code);

// Source codes -> the position of the source item (in its questionnaire, or its question) of
// that code, the item added last winning. A source id names an item when it is the item's code
// as written; kept by code, a look-up formats no text. Every matched campaign question keeps
// one for its responses: the few codes of a question are kept in one small array, searched in
// turn, and only a map of many codes (a questionnaire's) is hashed besides.
class CSourceCodeMap
{
public:
    void Insert(int code, int position);
    // The position of the item named by the source id; -1 when none.
    int Find(const QString& sourceId) const
    {
        int code = 0;
        return ReadCodeAsWritten(sourceId, code) ? FindCode(code) : -1;
    }
    // The position of the item of the code; -1 when none.
    int FindCode(int code) const
    {
        const int slot = SlotOf(code);
        return slot < 0 ? -1 : m_entries[size_t(slot)].second;
    }
    bool IsEmpty() const { return m_entries.empty(); }
    void Clear()
    {
        m_entries.clear();
        m_slots.clear();
    }
    // Every (code, position) entry, one per code, in the order the codes came.
    const std::vector<std::pair<int, int>>& GetEntries() const { return m_entries; }
    // The same codes with the same positions, in whatever order they came.
    bool operator==(const CSourceCodeMap& other) const;

private:
    // The entry of the code; -1 when none.
    int SlotOf(int code) const;

    std::vector<std::pair<int, int>> m_entries;
    // Code -> entry, once the entries are too many to search in turn.
    QHash<int, int> m_slots;
};

// A volume's source questions as the question matching sees them.
class CQuestionIndex
{
public:
    // Source question code -> position in the volume's questionnaire.
    CSourceCodeMap CodeMap;
    // The new matchings of the run: campaign question id -> source code (in id order).
    QMap<int, QString> NewMatchings;
    // The same pairs the other way: source code -> campaign question id.
    QMap<QString, int> SourceToQuestion;
    // Source codes of the inherited matchings broken in this volume.
    std::set<QString> BrokenInherited;
    // Campaign question ids left unmatched, in candidate order.
    QList<int> UnmatchedQuestions;
    // Source codes ("%d") left unmatched, in questionnaire order.
    QList<QString> UnmatchedSources;

    void Clear()
    {
        CodeMap.Clear();
        NewMatchings.clear();
        SourceToQuestion.clear();
        BrokenInherited.clear();
        UnmatchedQuestions.clear();
        UnmatchedSources.clear();
    }
    bool IsEmpty() const
    {
        return CodeMap.IsEmpty() && NewMatchings.isEmpty() && SourceToQuestion.isEmpty() &&
               BrokenInherited.empty() && UnmatchedQuestions.isEmpty() &&
               UnmatchedSources.isEmpty();
    }
    bool operator==(const CQuestionIndex&) const = default;
};

// The responses of one campaign question as the response matching sees them.
class CResponseIndex
{
public:
    // Source response code -> position of the source response in its question.
    CSourceCodeMap CodeMap;
    // The new matchings of the run: campaign response id -> source response code.
    QMap<int, QString> NewMatchings;
    // Source codes of the inherited response matchings broken in this volume.
    std::set<QString> BrokenInherited;
    // Campaign response ids left unmatched, in candidate order.
    QList<int> UnmatchedModalities;
    // Source response codes left unmatched (new responses), in source order.
    QList<QString> UnmatchedSources;

    void Clear()
    {
        CodeMap.Clear();
        NewMatchings.clear();
        BrokenInherited.clear();
        UnmatchedModalities.clear();
        UnmatchedSources.clear();
    }
    bool IsEmpty() const
    {
        return CodeMap.IsEmpty() && NewMatchings.isEmpty() && BrokenInherited.empty() &&
               UnmatchedModalities.isEmpty() && UnmatchedSources.isEmpty();
    }
    bool operator==(const CResponseIndex&) const = default;
};

} // namespace pelko_wave
