#pragma once

#include <QString>

namespace qnr {

// The one table of languages the program knows: Windows language id, language tag, English
// name and three-letter abbreviation. It maps the formats' language tags to Windows language
// ids and gives `CLanguage` its name and abbreviation. Read-only, safe from any thread.
struct SLanguageInfo
{
    int id;                   // Windows language id, e.g. 1033
    const char* tag;          // language tag, e.g. "en-US"
    const char* name;         // e.g. "English (United States)"
    const char* abbreviation; // e.g. "ENU"
};

// The entry of a Windows language id; null when the table does not know it.
const SLanguageInfo* FindLanguageInfo(int languageId);

// The Windows language id of a language tag ("en-GB", "EN-GB", "en_GB", "fr", "ENU"): case is
// ignored; a bare primary tag ("fr") gives that language's main country; a tag whose region the
// table lacks gives its primary language's main country. 0 when the language is unknown.
int LanguageIdFromTag(const QString& tag);

// Name and abbreviation of a language id; empty texts when the table does not know it.
QString GetLanguageName(int languageId);
QString GetLanguageAbbreviation(int languageId);
// The language tag of a language id ("en-US"); empty when unknown.
QString GetLanguageTag(int languageId);

// Name and abbreviation of a language that the table does not know, by its tag.
struct SLanguageNames
{
    QString name;
    QString abbreviation;
};
// From the platform's locale data, when it knows the tag's language: the English name of the
// language, then in brackets the script the tag names and its territory ("kn-IN": "Kannada
// (India)", "sr-Latn-ME": "Serbian (Latin, Montenegro)"), a tag without a territory taking the
// one where the language is mainly spoken ("xh": "Xhosa (South Africa)"); the abbreviation is
// the language's three-letter ISO 639 code in capitals ("XHO"). Otherwise the tag as written
// ("x-klingon") and its first three letters or digits in capitals ("XKL"), or the code of the
// language whose English name the tag is ("German": "DEU"). Empty texts for an empty tag.
SLanguageNames GetLanguageNamesOfTag(const QString& tag);

// The abbreviation that goes with a language's name where nothing else keeps it (a campaign file
// keeps names alone): the one `GetLanguageNamesOfTag` gives beside that name. A language of the
// locale data named in English, alone or with its details in brackets ("Xhosa (South Africa)"),
// gives its three-letter ISO 639 code ("XHO"); any other name is taken as a tag ("fr": "FRA";
// "x-klingon": "XKL"). Empty for an empty name.
QString GetLanguageAbbreviationOfName(const QString& name);

} // namespace qnr
