// The language table: tags of the formats to Windows language ids, names and abbreviations.

#include "questionnaire/LanguageTable.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/SourceLanguages.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

using namespace qnr;

TEST(LanguageTable, TagsGiveWindowsLanguageIds)
{
    struct SCase
    {
        const char* tag;
        int id;
    };
    const SCase cases[] = {
        {"en-US", 1033}, {"EN-GB", 2057},   {"en_gb", 2057},   {"en", 1033},   {"fr", 1036},
        {"fr-CA", 3084}, {"fr-SN", 1036},   {"de-CH", 2055},   {"es", 3082},   {"es-ES", 3082},
        {"pt", 1046},    {"zh-Hans", 2052}, {"zh-Hant", 1028}, {"no", 1044},   {"nb-NO", 1044},
        {"ENU", 1033},   {"ENG", 2057},     {"FRA", 1036},     {" it ", 1040}, {"xx", 0},
        {"", 0},         {"e", 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(LanguageIdFromTag(QLatin1String(c.tag)), c.id) << c.tag;
}

TEST(LanguageTable, IdsGiveNamesAndAbbreviations)
{
    EXPECT_EQ(GetLanguageName(1033), "English (United States)");
    EXPECT_EQ(GetLanguageAbbreviation(1036), "FRA");
    EXPECT_EQ(GetLanguageTag(3084), "fr-CA");
    const CLanguage french(1036);
    EXPECT_EQ(french.GetId(), 1036);
    EXPECT_EQ(french.GetName(), "French (France)");
    EXPECT_EQ(french.GetAbbreviation(), "FRA");
    // An id the table does not know has empty texts.
    const CLanguage unknown(0x7777);
    EXPECT_TRUE(unknown.GetName().isEmpty());
    EXPECT_TRUE(unknown.GetAbbreviation().isEmpty());
}

TEST(LanguageTable, EveryEntryIsFoundBackByItsTag)
{
    // Each id of the table maps back from its own tag and has a three-letter abbreviation.
    for (int id = 1; id < 0x5000; ++id) {
        const SLanguageInfo* info = FindLanguageInfo(id);
        if (!info)
            continue;
        EXPECT_EQ(LanguageIdFromTag(QLatin1String(info->tag)), id) << info->tag;
        EXPECT_EQ(QString::fromLatin1(info->abbreviation).size(), 3) << info->tag;
    }
}

// How a source's language tag becomes a language of the questionnaire: its id (the one the
// source gives, when the table does not know the language), its name and abbreviation. The
// seven first are languages of a real 22-language study that the table does not know, given
// with their Windows ids as Dimensions gives them.
TEST(LanguageTable, EveryTagGivesALanguageWithItsName)
{
    struct SCase
    {
        const char* tag;
        int declaredId; // 0: none given
        int id;         // 0: a custom id
        const char* name;
        const char* abbreviation;
    };
    const SCase cases[] = {
        {"XH", 0x0434, 0x0434, "Xhosa (South Africa)", "XHO"},
        {"ZU", 0x0435, 0x0435, "Zulu (South Africa)", "ZUL"},
        {"OR", 0x0448, 0x0448, "Odia (India)", "ORI"},
        {"KN-IN", 0x044B, 0x044B, "Kannada (India)", "KAN"},
        {"ML", 0x044C, 0x044C, "Malayalam (India)", "MAL"},
        {"AS", 0x044D, 0x044D, "Assamese (India)", "ASM"},
        {"MR-IN", 0x044E, 0x044E, "Marathi (India)", "MAR"},
        // Languages the table knows keep its ids, names and abbreviations.
        {"EN-GB", 0x0809, 2057, "English (United Kingdom)", "ENG"},
        {"zh-CN", 0x1000, 2052, "Chinese (Simplified, PRC)", "CHS"},
        {"fr", 0, 1036, "French (France)", "FRA"},
        {"en_gb", 0, 2057, "English (United Kingdom)", "ENG"},
        {"sr-Latn", 0, 2074, "Serbian (Latin, Serbia)", "SRL"},
        // Tags alone: a bare language tag is the language where it is mainly spoken; the script
        // a tag names is shown; a territory the locale data lacks stays as written.
        {"xh", 0, 0, "Xhosa (South Africa)", "XHO"},
        {"kn_IN", 0, 0, "Kannada (India)", "KAN"},
        {"pa-Arab-PK", 0, 0, "Punjabi (Arabic, Pakistan)", "PAN"},
        {"zu-XY", 0, 0, "Zulu (XY)", "ZUL"},
        {"eo", 0, 0, "Esperanto", "EPO"},
        // A tag the locale data does not know either is named by itself.
        {"qaa", 0, 0, "qaa", "QAA"},
        // A tag written as a language's English name takes that language's code.
        {"German", 0, 0, "German", "DEU"},
        {" x-klingon ", 0, 0, "x-klingon", "XKL"},
        {"XX-ZZ", 0x1000, 0x1000, "XX-ZZ", "XXZ"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // The result stands whatever languages the source gave before it.
        for (const bool afterOthers : {false, true}) {
            CQuestionnaire questionnaire;
            CSourceLanguages languages(questionnaire);
            if (afterOthers) {
                languages.Declare(QStringLiteral("fr-FR"), 0x040C);
                languages.Declare(QStringLiteral("qab"));
            }
            const int id = languages.Declare(QLatin1String(c.tag), c.declaredId);
            if (c.id != 0)
                EXPECT_EQ(id, c.id);
            else
                EXPECT_GE(id, 0x2000); // the custom ids
            const int index = questionnaire.FindLanguageIndex(id);
            ASSERT_GE(index, 0);
            const CLanguage& language = *questionnaire.GetLanguage(index);
            EXPECT_EQ(language.GetName(), QLatin1String(c.name));
            EXPECT_EQ(language.GetAbbreviation(), QLatin1String(c.abbreviation));
            // Its texts are found by the tag as the source writes it in its texts.
            EXPECT_EQ(languages.IdOf(QString::fromLatin1(c.tag).trimmed().toLower()), id);
        }
    }
}

// A campaign file keeps a language's name and not its abbreviation: the abbreviation that goes
// with a name is the one the language had beside it when a source named it.
TEST(LanguageTable, ANameGivesBackTheAbbreviationItsTagGave)
{
    struct SCase
    {
        const char* name;
        const char* abbreviation;
    };
    const SCase cases[] = {
        {"Xhosa (South Africa)", "XHO"},
        {"Zulu (South Africa)", "ZUL"},
        {"Odia (India)", "ORI"},
        {"Kannada (India)", "KAN"},
        {"Malayalam (India)", "MAL"},
        {"Assamese (India)", "ASM"},
        {"Marathi (India)", "MAR"},
        {"Serbian (Latin, Montenegro)", "SRP"},
        {" Esperanto ", "EPO"},
        {"Zulu (XY)", "ZUL"},
        {"German", "DEU"},
        // Other names stand as tags did.
        {"fr", "FRA"},
        {"x-klingon", "XKL"},
        {"XX-ZZ", "XXZ"},
        {"My own language", "MYO"},
        {"Nowhere (India)", "NOW"},
        {"", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(GetLanguageAbbreviationOfName(QString::fromUtf8(c.name)),
                  QLatin1String(c.abbreviation))
            << c.name;

    // Every language of the locale data, by its code, with a territory, and by its English
    // name, and tags of every other kind.
    QStringList tags = {"xh-ZA", "zu-ZA",      "kn-IN",    "or-IN",     "ml-IN", "as-IN",
                        "mr-IN", "sr-Latn-ME", "pa-Arab",  "zu-XY",     "qaa",   " x-klingon ",
                        "XX-ZZ", "Xhosa (x)",  "German-x", "Klingon",   "tlh",   "(",
                        " (",    "a (b)",      "1000",     "Xhosa (()", ")"};
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = static_cast<QLocale::Language>(l);
        const QString code = QLocale::languageToCode(language);
        tags << code << code + QStringLiteral("-IN") << QLocale::languageToString(language);
    }
    for (const QString& tag : std::as_const(tags)) {
        const SLanguageNames names = GetLanguageNamesOfTag(tag);
        EXPECT_EQ(GetLanguageAbbreviationOfName(names.name), names.abbreviation)
            << qPrintable(tag) << " named " << qPrintable(names.name);
    }
}
