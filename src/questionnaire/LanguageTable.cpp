/*
 * Maps Windows language ids, language tags, English names and three-letter abbreviations to one
 * another through a fixed table, and names languages outside it from Qt's locale data. Ids resolve
 * by a linear scan. Tags go through a cascade of exact tag, alias, abbreviation and primary subtag
 * matches, and the last of these relies on the table listing each language's main country first. A
 * tag the table lacks gets a name built from QLocale's language, script and territory, and an
 * abbreviation from its ISO 639 codes; GetLanguageAbbreviationOfName reads such a name back
 * through the same steps. The only state is a name map built on first use.
 */
#include "questionnaire/LanguageTable.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <iterator>

namespace qnr {

namespace {

// For each language, its main country comes first: a bare primary tag takes that entry.
const SLanguageInfo kLanguages[] = {
    {1033, "en-US", "English (United States)", "ENU"},
    {2057, "en-GB", "English (United Kingdom)", "ENG"},
    {3081, "en-AU", "English (Australia)", "ENA"},
    {4105, "en-CA", "English (Canada)", "ENC"},
    {5129, "en-NZ", "English (New Zealand)", "ENZ"},
    {6153, "en-IE", "English (Ireland)", "ENI"},
    {7177, "en-ZA", "English (South Africa)", "ENS"},
    {16393, "en-IN", "English (India)", "ENN"},
    {1036, "fr-FR", "French (France)", "FRA"},
    {2060, "fr-BE", "French (Belgium)", "FRB"},
    {3084, "fr-CA", "French (Canada)", "FRC"},
    {4108, "fr-CH", "French (Switzerland)", "FRS"},
    {5132, "fr-LU", "French (Luxembourg)", "FRL"},
    {1031, "de-DE", "German (Germany)", "DEU"},
    {2055, "de-CH", "German (Switzerland)", "DES"},
    {3079, "de-AT", "German (Austria)", "DEA"},
    {4103, "de-LU", "German (Luxembourg)", "DEL"},
    {3082, "es-ES", "Spanish (Spain)", "ESN"},
    {1034, "es-ES_tradnl", "Spanish (Spain, Traditional Sort)", "ESP"},
    {2058, "es-MX", "Spanish (Mexico)", "ESM"},
    {11274, "es-AR", "Spanish (Argentina)", "ESS"},
    {9226, "es-CO", "Spanish (Colombia)", "ESO"},
    {13322, "es-CL", "Spanish (Chile)", "ESL"},
    {10250, "es-PE", "Spanish (Peru)", "ESR"},
    {1040, "it-IT", "Italian (Italy)", "ITA"},
    {2064, "it-CH", "Italian (Switzerland)", "ITS"},
    {1043, "nl-NL", "Dutch (Netherlands)", "NLD"},
    {2067, "nl-BE", "Dutch (Belgium)", "NLB"},
    {1046, "pt-BR", "Portuguese (Brazil)", "PTB"},
    {2070, "pt-PT", "Portuguese (Portugal)", "PTG"},
    {1053, "sv-SE", "Swedish (Sweden)", "SVE"},
    {2077, "sv-FI", "Swedish (Finland)", "SVF"},
    {1030, "da-DK", "Danish (Denmark)", "DAN"},
    {1044, "nb-NO", "Norwegian, Bokmal (Norway)", "NOR"},
    {2068, "nn-NO", "Norwegian, Nynorsk (Norway)", "NON"},
    {1035, "fi-FI", "Finnish (Finland)", "FIN"},
    {1039, "is-IS", "Icelandic (Iceland)", "ISL"},
    {1045, "pl-PL", "Polish (Poland)", "PLK"},
    {1029, "cs-CZ", "Czech (Czech Republic)", "CSY"},
    {1051, "sk-SK", "Slovak (Slovakia)", "SKY"},
    {1038, "hu-HU", "Hungarian (Hungary)", "HUN"},
    {1048, "ro-RO", "Romanian (Romania)", "ROM"},
    {1026, "bg-BG", "Bulgarian (Bulgaria)", "BGR"},
    {1050, "hr-HR", "Croatian (Croatia)", "HRV"},
    {1060, "sl-SI", "Slovenian (Slovenia)", "SLV"},
    {2074, "sr-Latn-CS", "Serbian (Latin, Serbia)", "SRL"},
    {3098, "sr-Cyrl-CS", "Serbian (Cyrillic, Serbia)", "SRB"},
    {1071, "mk-MK", "Macedonian (North Macedonia)", "MKI"},
    {1052, "sq-AL", "Albanian (Albania)", "SQI"},
    {1032, "el-GR", "Greek (Greece)", "ELL"},
    {1055, "tr-TR", "Turkish (Turkey)", "TRK"},
    {1049, "ru-RU", "Russian (Russia)", "RUS"},
    {1058, "uk-UA", "Ukrainian (Ukraine)", "UKR"},
    {1059, "be-BY", "Belarusian (Belarus)", "BEL"},
    {1061, "et-EE", "Estonian (Estonia)", "ETI"},
    {1062, "lv-LV", "Latvian (Latvia)", "LVI"},
    {1063, "lt-LT", "Lithuanian (Lithuania)", "LTH"},
    {1079, "ka-GE", "Georgian (Georgia)", "KAT"},
    {1067, "hy-AM", "Armenian (Armenia)", "HYE"},
    {1087, "kk-KZ", "Kazakh (Kazakhstan)", "KKZ"},
    {1027, "ca-ES", "Catalan (Catalan)", "CAT"},
    {1069, "eu-ES", "Basque (Basque)", "EUQ"},
    {1110, "gl-ES", "Galician (Galician)", "GLC"},
    {1106, "cy-GB", "Welsh (United Kingdom)", "CYM"},
    {1025, "ar-SA", "Arabic (Saudi Arabia)", "ARA"},
    {3073, "ar-EG", "Arabic (Egypt)", "ARE"},
    {14337, "ar-AE", "Arabic (U.A.E.)", "ARU"},
    {6145, "ar-MA", "Arabic (Morocco)", "ARM"},
    {1037, "he-IL", "Hebrew (Israel)", "HEB"},
    {1065, "fa-IR", "Persian (Iran)", "FAR"},
    {1056, "ur-PK", "Urdu (Pakistan)", "URD"},
    {1081, "hi-IN", "Hindi (India)", "HIN"},
    {1093, "bn-IN", "Bengali (India)", "BNG"},
    {1095, "gu-IN", "Gujarati (India)", "GUJ"},
    {1097, "ta-IN", "Tamil (India)", "TAM"},
    {1098, "te-IN", "Telugu (India)", "TEL"},
    {1054, "th-TH", "Thai (Thailand)", "THA"},
    {1066, "vi-VN", "Vietnamese (Vietnam)", "VIT"},
    {1057, "id-ID", "Indonesian (Indonesia)", "IND"},
    {1086, "ms-MY", "Malay (Malaysia)", "MSL"},
    {1124, "fil-PH", "Filipino (Philippines)", "FPO"},
    {1041, "ja-JP", "Japanese (Japan)", "JPN"},
    {1042, "ko-KR", "Korean (Korea)", "KOR"},
    {2052, "zh-CN", "Chinese (Simplified, PRC)", "CHS"},
    {1028, "zh-TW", "Chinese (Traditional, Taiwan)", "CHT"},
    {3076, "zh-HK", "Chinese (Traditional, Hong Kong S.A.R.)", "ZHH"},
    {4100, "zh-SG", "Chinese (Simplified, Singapore)", "ZHI"},
    {1089, "sw-KE", "Kiswahili (Kenya)", "SWK"},
    {1078, "af-ZA", "Afrikaans (South Africa)", "AFK"},
};

// Tags that name a language by another subtag than the table's.
struct SAlias
{
    // Lower case with hyphens, as NormalisedTag writes tags, since it is compared to one
    // unchanged.
    const char* tag;
    int id;
};
// Each id is one that kLanguages holds; LanguageIdFromTag matches a whole tag here, then its
// primary subtag, so "sr-Latn-ME" reaches 2074 through "sr".
const SAlias kAliases[] = {
    {"no", 1044},         {"no-no", 1044},      {"zh-hans", 2052}, {"zh-hant", 1028},
    {"zh-hans-cn", 2052}, {"zh-hant-tw", 1028}, {"sr", 2074},      {"sr-latn", 2074},
    {"sr-cyrl", 3098},    {"sr-rs", 2074},      {"iw", 1037},      {"in", 1057},
    {"tl", 1124},         {"tl-ph", 1124},
};

// Trims, lowercases and turns '_' into '-': "en_GB " and "EN-gb" both give "en-gb". The table's
// own tags pass through it too, so "es-ES_tradnl" compares as "es-es-tradnl".
QString NormalisedTag(const QString& tag)
{
    QString text = tag.trimmed().toLower();
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    return text;
}

// Text before the first '-', or all of it when there is none: "zh-hans-sg" gives "zh".
QString PrimarySubtag(const QString& tag)
{
    return tag.section(QLatin1Char('-'), 0, 0);
}

// The abbreviation of a language of the locale data: its three-letter ISO 639 code in capitals.
QString AbbreviationOfLanguage(QLocale::Language language)
{
    // ISO 639-2/T first, then ISO 639-3, then Qt's default code, as not every language has each
    // kind; Xhosa gives "xho", returned as "XHO".
    QString code = QLocale::languageToCode(language, QLocale::ISO639Part2T);
    if (code.isEmpty())
        code = QLocale::languageToCode(language, QLocale::ISO639Part3);
    if (code.isEmpty())
        code = QLocale::languageToCode(language);
    return code.toUpper();
}

// The language of the locale data whose English name is the text ("Xhosa"); AnyLanguage when
// none is. The names are looked up in a map made once.
QLocale::Language LanguageOfEnglishName(const QString& name)
{
    // A function-local static, so it is built once, on the first call, with thread-safe
    // initialisation; should two languages share a name, the later insert replaces the earlier.
    // Lookups are exact and case-sensitive: "xhosa" finds nothing.
    static const QHash<QString, QLocale::Language> byName = [] {
        QHash<QString, QLocale::Language> names;
        for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
            const auto language = static_cast<QLocale::Language>(l);
            names.insert(QLocale::languageToString(language), language);
        }
        return names;
    }();
    return byName.value(name, QLocale::AnyLanguage);
}

// The language of the locale data that a text names in English, alone ("Xhosa") or followed by
// details in brackets ("Xhosa (South Africa)"); AnyLanguage when it names none.
QLocale::Language LanguageNamed(const QString& text)
{
    // A hit on the whole text, or a miss on text not ending in ')', settles it. Otherwise the part
    // before the first " (" is looked up, "Xhosa (South Africa)" giving "Xhosa", without checking
    // what the brackets hold.
    if (const QLocale::Language language = LanguageOfEnglishName(text);
        language != QLocale::AnyLanguage || !text.endsWith(QLatin1Char(')')))
        return language;
    const qsizetype bracket = text.indexOf(QStringLiteral(" ("));
    return bracket > 0 ? LanguageOfEnglishName(text.left(bracket)) : QLocale::AnyLanguage;
}

} // namespace

const SLanguageInfo* FindLanguageInfo(int languageId)
{
    // First entry with the id; the pointer is into the static table and stays valid for the
    // program's life.
    for (const SLanguageInfo& info : kLanguages) {
        if (info.id == languageId)
            return &info;
    }
    return nullptr;
}

int LanguageIdFromTag(const QString& tag)
{
    const QString wanted = NormalisedTag(tag);
    if (wanted.isEmpty())
        return 0;
    // Steps run from most to least exact, each returning its first hit: the whole tag against the
    // table ("en_GB" gives 2057), then against the aliases ("zh-Hant" gives 1028).
    for (const SLanguageInfo& info : kLanguages) {
        if (NormalisedTag(QLatin1String(info.tag)) == wanted)
            return info.id;
    }
    for (const SAlias& alias : kAliases) {
        if (wanted == QLatin1String(alias.tag))
            return alias.id;
    }
    // Three letters may be a table abbreviation ("ENU" gives 1033). This step comes before the
    // primary-subtag steps, so a three-letter code that equals an abbreviation takes that entry.
    if (wanted.size() == 3) {
        for (const SLanguageInfo& info : kLanguages) {
            if (wanted.compare(QLatin1String(info.abbreviation), Qt::CaseInsensitive) == 0)
                return info.id;
        }
    }
    // A region or script the table lacks: the language's main country.
    const QString primary = PrimarySubtag(wanted);
    for (const SAlias& alias : kAliases) {
        if (primary == QLatin1String(alias.tag))
            return alias.id;
    }
    // The first entry with that primary subtag wins, hence the table's order: "fr" and "fr-MC"
    // both give 1036, and "zh-Hans-SG" gives 2052.
    for (const SLanguageInfo& info : kLanguages) {
        if (PrimarySubtag(NormalisedTag(QLatin1String(info.tag))) == primary)
            return info.id;
    }
    return 0;
}

QString GetLanguageName(int languageId)
{
    const SLanguageInfo* info = FindLanguageInfo(languageId);
    return info ? QString::fromUtf8(info->name) : QString();
}

QString GetLanguageAbbreviation(int languageId)
{
    const SLanguageInfo* info = FindLanguageInfo(languageId);
    return info ? QString::fromLatin1(info->abbreviation) : QString();
}

QString GetLanguageTag(int languageId)
{
    const SLanguageInfo* info = FindLanguageInfo(languageId);
    return info ? QString::fromLatin1(info->tag) : QString();
}

SLanguageNames GetLanguageNamesOfTag(const QString& tag)
{
    // The trimmed tag is kept as written for the fallback name, while its normalised copy is
    // split. Split gives at least one part even for an empty text, so front() always has a code to
    // read ("Sr_Latn_ME" gives "sr").
    const QString written = tag.trimmed();
    const QStringList subtags = NormalisedTag(written).split(QLatin1Char('-'));
    const QLocale::Language language = QLocale::codeToLanguage(subtags.front());
    if (language == QLocale::AnyLanguage || language == QLocale::C) {
        // A tag written as a language's English name ("German") takes that language's code, as
        // the name would when read back without its tag.
        if (const QLocale::Language named = LanguageNamed(written); named != QLocale::AnyLanguage)
            return {written, AbbreviationOfLanguage(named)};
        // Last resort: the tag itself and up to three of its letters or digits in capitals,
        // skipping the rest: "x-klingon" gives "XKL".
        QString letters;
        for (const QChar c : written) {
            if (c.isLetterOrNumber() && letters.size() < 3)
                letters += c.toUpper();
        }
        return {written, letters};
    }
    // The subtags after the language: a script has four letters, a territory two letters or
    // three digits; variants and extensions say nothing a name shows.
    QLocale::Script script = QLocale::AnyScript;
    QLocale::Territory territory = QLocale::AnyTerritory;
    QString unknownTerritory;
    // Only the first known script and the first two- or three-character subtag count. A
    // four-character subtag that is no known script lets a later one try, and a territory code Qt
    // does not know is kept in capitals and ends the territory search.
    for (qsizetype i = 1; i < subtags.size(); ++i) {
        const QString& subtag = subtags[i];
        if (subtag.size() == 4 && script == QLocale::AnyScript) {
            script = QLocale::codeToScript(subtag);
        } else if ((subtag.size() == 2 || subtag.size() == 3) &&
                   territory == QLocale::AnyTerritory && unknownTerritory.isEmpty()) {
            territory = QLocale::codeToTerritory(subtag);
            if (territory == QLocale::AnyTerritory)
                unknownTerritory = subtag.toUpper();
        }
    }
    // No territory in the tag: QLocale's likely locale for the language and script supplies one,
    // "xh" giving South Africa.
    if (territory == QLocale::AnyTerritory && unknownTerritory.isEmpty()) {
        // A language the locale data holds no locale of gives some other language's locale.
        const QLocale likely(language, script, QLocale::AnyTerritory);
        if (likely.language() == language)
            territory = likely.territory();
    }
    // Script before territory, joined by ", ": "sr-Latn-ME" gives "Serbian (Latin, Montenegro)".
    // World is left out, so a language whose likely territory is the world keeps a bare name.
    QStringList details;
    if (script != QLocale::AnyScript)
        details << QLocale::scriptToString(script);
    if (!unknownTerritory.isEmpty())
        details << unknownTerritory;
    else if (territory != QLocale::AnyTerritory && territory != QLocale::World)
        details << QLocale::territoryToString(territory);
    QString name = QLocale::languageToString(language);
    if (!details.isEmpty())
        name += QStringLiteral(" (%1)").arg(details.join(QStringLiteral(", ")));
    // The abbreviation depends on the language alone, so "sr-Latn-ME" and "sr-Cyrl" share "SRP".
    return {name, AbbreviationOfLanguage(language)};
}

QString GetLanguageAbbreviationOfName(const QString& name)
{
    const QString written = name.trimmed();
    // Names are tried as English language names before being parsed as tags, which reads back what
    // GetLanguageNamesOfTag makes: "Xhosa (South Africa)" gives "XHO", and a fallback name such as
    // "x-klingon" is its own tag again, giving "XKL".
    if (const QLocale::Language named = LanguageNamed(written); named != QLocale::AnyLanguage)
        return AbbreviationOfLanguage(named);
    return GetLanguageNamesOfTag(written).abbreviation;
}

} // namespace qnr
