/*
 * Implements a question's shortcut hash, its copy, its captions and its ordered list of response
 * pointers, which it does not own. SetShortcut recomputes the folded hash with every new text.
 * InsertModality shifts the orders of later responses, while AppendModalityInOrder and the sorting
 * methods keep orders as they are. m_maxModalityOrder only grows, through the insert and append
 * paths. Caption setters go through FindOrCreateCaption, so a missing language gets a caption
 * record first.
 */
#include "model/Question.h"

#include "model/Modality.h"

#include <algorithm>

namespace pelko_wave {

// Mixes in each UTF-16 unit by xor, then multiplies, wrapping modulo 2^64. Only A–Z is folded, so
// "Ab" and "aB" hash alike while non-ASCII letters differing in case do not; plainAscii tells
// callers when the hash alone can stand for a case-insensitive match.
quint64 AsciiFoldedHash(const QString& text, bool& plainAscii)
{
    quint64 hash = kAsciiFoldedHashOfEmpty;
    char16_t seen = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // The OR of all units is below 0x80 only if every unit is, and an empty text leaves it 0,
        // so it counts as plain ASCII.
        seen |= unit;
        hash = (hash ^ (unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit)) *
               1099511628211ULL;
    }
    plainAscii = seen < 0x80;
    return hash;
}

void CQuestion::SetShortcut(const QString& shortcut)
{
    m_shortcut = shortcut;
    // Recomputed on every set so the hash and flag never lag the text; writing m_shortcut any
    // other way would leave them stale.
    m_shortcutFoldedHash = AsciiFoldedHash(m_shortcut, m_shortcutPlainAscii);
}

// m_maxModalityOrder is copied although the responses are not, so the copy starts with an empty
// response list but the source's highest order.
CQuestion::CQuestion(const CQuestion& other)
    : m_questionId(other.m_questionId)
    , m_order(other.m_order)
    , m_indent(other.m_indent)
    , m_elementType(other.m_elementType)
    , m_questionType(other.m_questionType)
    , m_deletionWaveId(other.m_deletionWaveId)
    , m_appearanceVolumeId(other.m_appearanceVolumeId)
    , m_isDeleted(other.m_isDeleted)
    , m_captions(other.m_captions)
    , m_shortcut(other.m_shortcut)
    , m_shortcutFoldedHash(other.m_shortcutFoldedHash)
    , m_shortcutPlainAscii(other.m_shortcutPlainAscii)
    , m_isDontKnow(other.m_isDontKnow)
    , m_isSemiOpen(other.m_isSemiOpen)
    , m_isScale(other.m_isScale)
    , m_isMultiple(other.m_isMultiple)
    , m_isRanked(other.m_isRanked)
    , m_maxResponseCount(other.m_maxResponseCount)
    , m_decimals(other.m_decimals)
    , m_minValue(other.m_minValue)
    , m_maxValue(other.m_maxValue)
    , m_isLevelLink(other.m_isLevelLink)
    , m_linkQuestionId(other.m_linkQuestionId)
    , m_isProbabilityQuestion(other.m_isProbabilityQuestion)
    , m_dateType(other.m_dateType)
    , m_questionClassId(other.m_questionClassId)
    , m_isDevelopLevels(other.m_isDevelopLevels)
    , m_versions(other.m_versions)
    , m_userData(other.m_userData)
    , m_maxModalityOrder(other.m_maxModalityOrder)
    , m_responseIndex(other.m_responseIndex)
{
}

CQuestion::~CQuestion() = default;

CModality* CQuestion::GetModalityAt(int i) const
{
    return i >= 0 && i < GetModalityCount() ? m_modalities[size_t(i)] : nullptr;
}

int CQuestion::FindModalityIndex(const CModality* modality) const
{
    if (!modality)
        return -1;
    // Compares ids, not pointers, so a copied response matches the original's position.
    for (size_t i = 0; i < m_modalities.size(); ++i) {
        if (m_modalities[i]->GetModalityId() == modality->GetModalityId())
            return int(i);
    }
    return -1;
}

int CQuestion::InsertModality(CModality* modality)
{
    // Example: orders [0,1,3], inserting order 1: the first order >= 1 is at position 1, so 1 and
    // 3 become 2 and 4, giving [0,1,2,4], returning 1, and the maximum becomes 4.
    const int order = modality->GetModalityOrder();
    m_maxModalityOrder = std::max(m_maxModalityOrder, order);
    const auto at = std::find_if(m_modalities.begin(), m_modalities.end(),
                                 [order](const CModality* m) { return m->GetModalityOrder() >= order; });
    if (at == m_modalities.end()) {
        m_modalities.push_back(modality);
        return int(m_modalities.size()) - 1;
    }
    // The later responses are bumped before the new one goes in, so its own order is left as
    // given.
    for (auto it = at; it != m_modalities.end(); ++it)
        (*it)->SetModalityOrder((*it)->GetModalityOrder() + 1);
    // Taken before insert, which invalidates the iterator.
    const int position = int(at - m_modalities.begin());
    m_modalities.insert(at, modality);
    // The responses moved up may now pass the running maximum: keep it the real one, so that
    // a response made with the next order comes last.
    m_maxModalityOrder = std::max(m_maxModalityOrder, m_modalities.back()->GetModalityOrder());
    return position;
}

int CQuestion::AppendModalityInOrder(CModality* modality)
{
    // Nothing checks the order here; appending a lower order leaves the list unsorted until
    // SortModalities or RenumberModalities.
    m_maxModalityOrder = std::max(m_maxModalityOrder, modality->GetModalityOrder());
    m_modalities.push_back(modality);
    return int(m_modalities.size()) - 1;
}

CModality* CQuestion::RemoveModality(int modalityId)
{
    const auto it = std::find_if(m_modalities.begin(), m_modalities.end(),
                                 [modalityId](const CModality* m) { return m->GetModalityId() == modalityId; });
    if (it == m_modalities.end())
        return nullptr;
    // m_maxModalityOrder is not lowered when a response leaves.
    CModality* modality = *it;
    m_modalities.erase(it);
    return modality;
}

void CQuestion::SortModalities()
{
    std::stable_sort(m_modalities.begin(), m_modalities.end(),
                     [](const CModality* a, const CModality* b) {
                         return a->GetModalityOrder() < b->GetModalityOrder();
                     });
}

bool CQuestion::SetModalitySequence(const std::vector<CModality*>& sequence)
{
    // The size test must come first: this is_permutation form reads as many elements from
    // m_modalities as sequence holds. Pointers are compared with their counts, so a repeated
    // pointer fails.
    if (sequence.size() != m_modalities.size() ||
        !std::is_permutation(sequence.begin(), sequence.end(), m_modalities.begin()))
        return false;
    m_modalities = sequence;
    return true;
}

void CQuestion::RenumberModalities()
{
    // Sorting first makes the new numbers follow the current order: orders [5,2,2] become 0, 1, 2
    // with the two 2s kept in sequence. m_maxModalityOrder is left unchanged.
    SortModalities();
    for (size_t i = 0; i < m_modalities.size(); ++i)
        m_modalities[i]->SetModalityOrder(int(i));
}

CModality* CQuestion::FindModalityByCaption(const QString& text, int languageId) const
{
    for (CModality* modality : m_modalities) {
        // A response with no caption in the language compares as empty text, so an empty text
        // finds the first such response.
        if (modality->GetShortCaption(languageId).compare(text, Qt::CaseInsensitive) == 0)
            return modality;
    }
    return nullptr;
}

CModality* CQuestion::GetModalityByOrder(int order) const
{
    for (CModality* modality : m_modalities) {
        if (modality->GetModalityOrder() == order)
            return modality;
    }
    return nullptr;
}

int CQuestion::AddCaption(std::unique_ptr<CQuestionCaption> caption)
{
    return m_captions.Add(std::move(caption));
}

CQuestionCaption* CQuestion::FindCaption(int languageId) const
{
    return m_captions.Find(languageId);
}

QString CQuestion::GetLongCaption(int languageId) const
{
    const CQuestionCaption* caption = FindCaption(languageId);
    return caption ? caption->GetLongCaption() : QString();
}

QString CQuestion::GetShortCaption(int languageId) const
{
    const CQuestionCaption* caption = FindCaption(languageId);
    return caption ? caption->GetShortCaption() : QString();
}

CQuestionCaption* CQuestion::FindOrCreateCaption(int languageId)
{
    if (CQuestionCaption* caption = FindCaption(languageId))
        return caption;
    auto caption = std::make_unique<CQuestionCaption>();
    caption->SetQuestionId(m_questionId);
    caption->SetLanguageId(languageId);
    // The pointer is taken before the move empties the unique_ptr; AddCaption keeps it, since
    // FindCaption found none in this language.
    CQuestionCaption* added = caption.get();
    AddCaption(std::move(caption));
    return added;
}

void CQuestion::SetLongCaption(int languageId, const QString& text)
{
    FindOrCreateCaption(languageId)->SetLongCaption(text);
}

void CQuestion::SetShortCaption(int languageId, const QString& text)
{
    FindOrCreateCaption(languageId)->SetShortCaption(text);
}

std::unique_ptr<CQuestionCaption> CQuestion::RemoveCaption(int languageId)
{
    return m_captions.Remove(languageId);
}

} // namespace pelko_wave
