#pragma once

#include "model/IndexedArrays.h"
#include "platform/Prefetch.h"

#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <vector>

// The captions of a question or a response: at most one record per language, in order of
// addition, found by language. The list owns its records. An item has a caption for each of
// the campaign's few languages at most, so the languages are kept beside the records and
// searched in turn: no index to build per item, and a search touches one small array, held
// inside the list for the usual few languages (no block of its own to allocate and reach). The
// pointer to the first record is held inside the list too: most items have only that one.

namespace pelko_wave {

template <typename Caption> class CCaptionList
{
public:
    CCaptionList() = default;
    // A deep copy of every record.
    CCaptionList(const CCaptionList& other) : m_languageIds(other.m_languageIds)
    {
        m_captions.reserve(other.m_captions.size());
        for (const auto& caption : other.m_captions)
            m_captions.push_back(std::make_unique<Caption>(*caption));
    }
    CCaptionList& operator=(const CCaptionList&) = delete;

    int GetCount() const { return int(m_captions.size()); }
    Caption* Get(int i) const { return m_captions[qsizetype(i)].get(); }
    // The language of the record at the position, read without reaching the record.
    int GetLanguageId(int i) const { return m_languageIds[qsizetype(i)]; }

    // Adds the record and returns its position; -1 when the language already has one (the given
    // record is then deleted).
    int Add(std::unique_ptr<Caption> caption)
    {
        if (!caption)
            return -1;
        const int languageId = caption->GetLanguageId();
        if (PositionOf(languageId) >= 0)
            return -1;
        m_languageIds.push_back(languageId);
        m_captions.push_back(std::move(caption));
        return int(m_captions.size()) - 1;
    }

    Caption* Find(int languageId) const
    {
        const int position = PositionOf(languageId);
        return position < 0 ? nullptr : m_captions[position].get();
    }

    // Takes the record of the language out and hands it to the caller; null when none.
    std::unique_ptr<Caption> Remove(int languageId)
    {
        const int position = PositionOf(languageId);
        if (position < 0)
            return nullptr;
        m_languageIds.erase(m_languageIds.begin() + position);
        std::unique_ptr<Caption> caption = std::move(m_captions[position]);
        m_captions.erase(m_captions.begin() + position);
        return caption;
    }

    // Gives the record of one language the other language, in its place; false (nothing
    // changed) when there is none or the other language has a record already.
    bool ChangeLanguage(int fromLanguageId, int toLanguageId)
    {
        const int position = PositionOf(fromLanguageId);
        if (position < 0 || PositionOf(toLanguageId) >= 0)
            return false;
        m_captions[position]->SetLanguageId(toLanguageId);
        m_languageIds[position] = toLanguageId;
        return true;
    }

    // Starts reading the list's own fields, which Find reads first (see PrefetchForRead).
    void Prefetch() const
    {
        PrefetchForRead(&m_captions);
        PrefetchForRead(&m_languageIds);
    }
    // Starts reading the record of the language, which Find returns; the list's own fields are
    // read now.
    void PrefetchRecord(int languageId) const
    {
        const int position = PositionOf(languageId);
        if (position >= 0)
            PrefetchForRead(m_captions[position].get());
    }

private:
    int PositionOf(int languageId) const
    {
        const auto it = std::find(m_languageIds.begin(), m_languageIds.end(), languageId);
        return it == m_languageIds.end() ? -1 : int(it - m_languageIds.begin());
    }

    QVarLengthArray<std::unique_ptr<Caption>, 1> m_captions;
    QVarLengthArray<int, 4> m_languageIds; // the language of each record, in the same order
};

} // namespace pelko_wave
