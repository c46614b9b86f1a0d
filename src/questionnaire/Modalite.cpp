/*
 * Reads and writes a response's short captions through its CLocalisedTexts, choosing among
 * languages by the display and default language ids its questionnaire sets.
 */
#include "questionnaire/Modalite.h"

namespace qnr {

QString CModalite::GetShortCaption() const
{
    const CLocalisedTexts::SEntry* entry = m_captions.FindPreferred(m_displayLanguageId);
    return entry ? entry->shortCaption : QString();
}

QString CModalite::GetDefaultShortCaption() const
{
    const CLocalisedTexts::SEntry* entry = m_captions.Find(m_defaultLanguageId);
    // A default-language entry with an empty short caption counts as missing, falling back to the
    // display caption.
    return entry && !entry->shortCaption.isEmpty() ? entry->shortCaption : GetShortCaption();
}

QString CModalite::GetLocalisedShortCaption(int languageId) const
{
    if (languageId == 0)
        return GetShortCaption();
    const CLocalisedTexts::SEntry* entry = m_captions.Find(languageId);
    return entry ? entry->shortCaption : QString();
}

void CModalite::GetAllLocalisedTexts(std::vector<int>& languageIds, QStringList& texts) const
{
    languageIds.clear();
    texts.clear();
    for (const CLocalisedTexts::SEntry& entry : m_captions.GetEntries()) {
        languageIds.push_back(entry.languageId);
        texts.append(entry.shortCaption);
    }
}

void CModalite::SetShortCaption(int languageId, const QString& text)
{
    // Responses keep only the short caption, so the long one is stored empty.
    m_captions.Set(languageId, QString(), text);
}

} // namespace qnr
