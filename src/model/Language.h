#pragma once

#include <QString>

// A language of the campaign, identified by its Windows language id (1033, 1036, ...), which is
// kept as the number it is: it is data in campaign and questionnaire files.

namespace pelko_wave {

class CLanguage
{
public:
    CLanguage() = default;
    // A language with the system's name and three-letter abbreviation of the id; both texts are
    // empty for an id that the system does not know.
    explicit CLanguage(int languageId);

    int GetLanguageId() const { return m_languageId; }
    void SetLanguageId(int id) { m_languageId = id; }
    int IsDefault() const { return m_isDefault; }
    void SetIsDefault(int isDefault) { m_isDefault = isDefault; }
    const QString& GetLanguageName() const { return m_languageName; }
    void SetLanguageName(const QString& name) { m_languageName = name; }
    const QString& GetLanguageAbbreviation() const { return m_languageAbbreviation; }
    void SetLanguageAbbreviation(const QString& abbreviation)
    {
        m_languageAbbreviation = abbreviation;
    }

    bool operator==(const CLanguage&) const = default;

private:
    int m_languageId = 0;
    int m_isDefault = 0;
    QString m_languageName;
    QString m_languageAbbreviation;
};

// The primary language of a Windows language id (its low ten bits).
inline int PrimaryLanguageOf(int languageId)
{
    return languageId & 0x3FF;
}

// Whether two Windows language ids are variants of one language (English (United Kingdom) and
// English (United States)). Ids whose primary language is 0 (the custom ids 0x1000, 0x2000 ...
// that tools give a language Windows has no id of, Xhosa here and Zulu there) name no language
// by their bits: each is a language of its own, the same as no other id.
inline bool SharePrimaryLanguage(int a, int b)
{
    return a == b || (PrimaryLanguageOf(a) != 0 && PrimaryLanguageOf(a) == PrimaryLanguageOf(b));
}

// The system's name of a Windows language id ("French (France)"); empty when unknown.
QString GetLanguageNameOfId(int languageId);
// The three-letter abbreviated name of a Windows language id ("FRA"); empty when unknown.
QString GetLanguageAbbreviationOfId(int languageId);
// The three-letter abbreviation that goes with a language's name when the system does not know
// its id ("Xhosa (South Africa)": "XHO"), the one the language had when a source named it so.
QString GetLanguageAbbreviationOfName(const QString& name);

} // namespace pelko_wave
