/*
 * Turns Windows language ids and names into display names and abbreviations by asking the
 * questionnaire library's language table, and builds a language record from an id with both texts
 * read once when it is made.
 */
#include "model/Language.h"

#include "questionnaire/LanguageTable.h"

namespace pelko_wave {

QString GetLanguageNameOfId(int languageId)
{
    return qnr::GetLanguageName(languageId);
}

QString GetLanguageAbbreviationOfId(int languageId)
{
    return qnr::GetLanguageAbbreviation(languageId);
}

QString GetLanguageAbbreviationOfName(const QString& name)
{
    return qnr::GetLanguageAbbreviationOfName(name);
}

CLanguage::CLanguage(int languageId)
    : m_languageId(languageId)
    , m_languageName(GetLanguageNameOfId(languageId))
    , m_languageAbbreviation(GetLanguageAbbreviationOfId(languageId))
{
}

} // namespace pelko_wave
