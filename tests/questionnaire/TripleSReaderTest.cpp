// Triple-S metadata: the standard's own examples, and what real files do that the standard
// does not allow.

#include "TestPaths.h"

#include "questionnaire/Questionnaire.h"
#include "questionnaire/StableCode.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qnr;

namespace {

// One expected variable: its ident, name, question type, label, and its value list as (code, text)
// pairs in file order. The value list is empty for a variable without values.
struct SVariable
{
    int ident;
    const char* name;
    int type;
    const char* label;
    std::vector<std::pair<int, const char*>> values;
};

// Every variable, value and label text of the standard's example 1 (example 2 holds the same
// survey in CSV form).
const std::vector<std::pair<int, const char*>> kAttractions = {
    {1, "Sherwood Forest"},      {2, "Nottingham Castle"}, {3, "\"Friar Tuck\" Restaurant"},
    {4, "\"Maid Marion\" Cafe"}, {5, "Mining museum"},     {9, "Other"}};

// Built once, on the first call, as a function-local static, so all three example files are
// checked against the same table. Q8's codes are listed as 0; the test compares only Q8's texts.
const std::vector<SVariable>& ExampleVariables()
{
    static const std::vector<SVariable> variables = {
        {1, "RESPONDENT_ID", QuestionNumeric, "Respondent ID", {}},
        {2, "Q1.a", QuestionDate, "Date of visit", {}},
        {3, "Q1.b", QuestionDate, "Time of visit", {}},
        {4,
         "Q2",
         QuestionClosed,
         "Visited before",
         {{0, "No, this is the first visit"},
          {1, "I have visited before within the year"},
          {2, "I visited before that"}}},
        {5, "Q3", QuestionClosed, "Attractions visited", kAttractions},
        {6, "Q3.a", QuestionOpen, "Other attractions visited", {}},
        {7,
         "Q4",
         QuestionClosed,
         "Overall impression",
         {{1, "Very Good"}, {2, "Good"}, {3, "OK"}, {4, "Poor"}, {5, "Very poor"}, {9, "DK/NS"}}},
        {8, "Q5", QuestionClosed, "Two favourite attractions visited", kAttractions},
        {9, "Q6", QuestionNumeric, "Miles travelled", {{500, "500 or more"}, {999, "Not stated"}}},
        {10, "Q7", QuestionLogical, "Would come again", {}},
        {11,
         "Q8",
         QuestionClosed,
         "When is that most likely to be",
         {{0, "Within 3 months"},
          {0, "Between 3 months and 1 year"},
          {0, "More than 1 years time"}}},
        {999999, "WT", QuestionNumeric, "Case weight", {}},
    };
    return variables;
}

// Reads Triple-S metadata from memory rather than from a file. 1033 is the display language, which
// is the language a file that names none falls back to when the read is given no other.
bool ReadTripleS(CQuestionnaire& questionnaire, const QByteArray& document)
{
    return questionnaire.ReadBuffer(document, DataBaseTripleS, 1033);
}

} // namespace

// Each of the three example files must yield the variables of ExampleVariables in order, with
// every code and text. A missing examples folder skips the test, except under CI.
TEST(TripleSReader, StandardExamplesReadWithEveryText)
{
    const QString dir = qnrtest::TripleSExamplesDir();
    // CI always has the shared folder beside the clone: missing examples there are a fault.
    if (dir.isEmpty() && qEnvironmentVariable("CI") == QLatin1String("true"))
        FAIL() << "the Triple-S examples (shared/samples/triples) are missing under CI";
    // Outside CI, a missing folder only skips the test, so a clone without the shared folder still
    // passes.
    if (dir.isEmpty())
        GTEST_SKIP() << "the Triple-S examples (shared/samples/triples) are not here";
    // The three files hold one survey in different forms, so one table serves them all.
    // SCOPED_TRACE names the file in any failure.
    for (const char* file : {"example1.sss", "example1a.sss", "example2.sss"}) {
        SCOPED_TRACE(file);
        CQuestionnaire questionnaire;
        // The reader gets default read parts and the display language 1033. GetLastError explains
        // a refusal.
        ASSERT_TRUE(questionnaire.Read(dir + QLatin1Char('/') + QLatin1String(file), {},
                                       DataBaseTripleS, 1033))
            << qPrintable(questionnaire.GetLastError());
        const auto& expected = ExampleVariables();
        // ASSERT rather than EXPECT: the loop below indexes the table by question position, so the
        // counts must be equal before it runs.
        ASSERT_EQ(questionnaire.GetNbreQuestion(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const CQuestion& question = *questionnaire.GetQuestion(static_cast<int>(i));
            const SVariable& variable = expected[i];
            EXPECT_EQ(question.GetCodeQuestion(), variable.ident);
            EXPECT_EQ(question.GetShortcut(), QLatin1String(variable.name));
            EXPECT_EQ(question.GetTypeQuestion(), variable.type);
            EXPECT_EQ(question.GetShortCaption(), QLatin1String(variable.label));
            ASSERT_EQ(question.GetNbreModalite(), static_cast<int>(variable.values.size()));
            for (size_t r = 0; r < variable.values.size(); ++r) {
                const CModalite& response = *question.GetModalite(static_cast<int>(r));
                // The codes of ident 11 (Q8) are listed as 0 and are not compared; only their
                // texts are. Every other code is compared, including a real 0 such as Q2's first
                // value, because the condition also checks the ident.
                if (variable.values[r].first != 0 || question.GetCodeQuestion() != 11) {
                    EXPECT_EQ(response.GetCode(), variable.values[r].first);
                }
                EXPECT_EQ(response.GetShortCaption(), QLatin1String(variable.values[r].second));
            }
        }
        // Index 3 is Q2 (ident 4). Beside its short label, it carries a separate long text.
        const CQuestion& q2 = *questionnaire.GetQuestion(3);
        EXPECT_EQ(q2.GetLongCaption(), "Have you visited here before?");
        // Index 2 is Q1.b, a time of visit, which is read as a date and time.
        EXPECT_EQ(questionnaire.GetQuestion(2)->GetDateType(), DateTime);
        // Index 7 is Q5, the two favourite attractions, which allows at most two answers.
        EXPECT_EQ(questionnaire.GetQuestion(7)->GetNbMaxReponse(), 2);    // spread
        // Index 11 is WT. Its four decimals and its upper bound both come from the range it
        // declares.
        EXPECT_EQ(questionnaire.GetQuestion(11)->GetNbreDecimal(), 4);    // 99.9999
        EXPECT_EQ(questionnaire.GetQuestion(11)->GetBorneMax(), 99.9999); // range
        // Index 6 is Q4, which is read as a scale from its scores. Its fifth response, Very poor,
        // carries the score -2.
        EXPECT_TRUE(questionnaire.GetQuestion(6)->EstEchelle());          // scores
        EXPECT_EQ(questionnaire.GetQuestion(6)->GetModalite(4)->GetValue(), -2);
        // Index 10 is Q8, whose codes are literal letters. The letter stays as the entry code, and
        // B is the second one.
        EXPECT_EQ(questionnaire.GetQuestion(10)->GetModalite(1)->GetEntryCode(), "B");
    }
}

// A literal code is turned into a number from its text alone. The same letter gets the same number
// wherever it stands in the list, different letters get different numbers, and a literal made of
// digits keeps its own value.
TEST(TripleSReader, LiteralCodesAreStableNumbers)
{
    const QByteArray first = "<sss version='2.0'><survey><record ident='A'>"
                             "<variable ident='1' type='single' format='literal'><name>V</name>"
                             "<values><value code='B'>b</value><value code='A'>a</value>"
                             "<value code='12'>twelve</value></values></variable>"
                             "</record></survey></sss>";
    const QByteArray reordered = "<sss version='2.0'><survey><record ident='A'>"
                                 "<variable ident='1' type='single' format='literal'><name>V</name>"
                                 "<values><value code='A'>a</value><value code='B'>b</value>"
                                 "</values></variable></record></survey></sss>";
    CQuestionnaire a, b;
    ASSERT_TRUE(ReadTripleS(a, first));
    ASSERT_TRUE(ReadTripleS(b, reordered));
    // B is first in one document and second in the other, yet both get the same number.
    EXPECT_EQ(a.GetQuestion(0)->GetModalite(0)->GetCode(),
              b.GetQuestion(0)->GetModalite(1)->GetCode());
    EXPECT_NE(a.GetQuestion(0)->GetModalite(0)->GetCode(),
              a.GetQuestion(0)->GetModalite(1)->GetCode());
    EXPECT_EQ(a.GetQuestion(0)->GetModalite(2)->GetCode(), 12); // a numeric literal keeps it
}

// Texts that differ only by letter case have one stable code: each later one takes the next code
// that no value of the variable has, as it always did, numeric codes included.
TEST(TripleSReader, LiteralCodesOfOneCodeTakeTheNextFreeOnes)
{
    // Trace: code+1 is taken by the numeric value, which comes first, and ab gets code. AB and Ab
    // differ from ab only by case, so each takes the next code no value has: code+1 is used, so AB
    // gets code+2 and Ab gets code+3. The second ab repeats an entry code already given and adds
    // no value, which leaves four responses.
    const int code = StableCodeFromText(QStringLiteral("ab"));
    const QByteArray document = "<sss version='2.0'><survey><record ident='A'>"
                                "<variable ident='1' type='single' format='literal'><name>V</name>"
                                "<values><value code='" +
                                QByteArray::number(code + 1) +
                                "'>numeric</value><value code='ab'>1</value>"
                                "<value code='AB'>2</value><value code='Ab'>3</value>"
                                "<value code='ab'>again</value></values></variable>"
                                "</record></survey></sss>";
    CQuestionnaire questionnaire;
    ASSERT_TRUE(ReadTripleS(questionnaire, document)) << qPrintable(questionnaire.GetLastError());
    EXPECT_EQ(questionnaire.GetQuestion(0)->DonnerCodeModalites(),
              (std::vector<int>{code + 1, code, code + 2, code + 3}));
}

// A later value whose code repeats an earlier one is dropped together with its text. Here that is
// the second A, and 07, which reads as the number 7. Three responses remain, in the order first
// seen.
TEST(TripleSReader, CodeGivenTwiceKeepsItsFirstValue)
{
    const QByteArray document = "<sss version='2.0'><survey><record ident='A'>"
                                "<variable ident='1' type='single' format='literal'><name>V</name>"
                                "<values><value code='A'>first a</value><value code='B'>b</value>"
                                "<value code='A'>second a</value><value code='7'>seven</value>"
                                "<value code='07'>seven again</value></values></variable>"
                                "</record></survey></sss>";
    CQuestionnaire questionnaire;
    ASSERT_TRUE(ReadTripleS(questionnaire, document)) << qPrintable(questionnaire.GetLastError());
    const CQuestion& question = *questionnaire.GetQuestion(0);
    ASSERT_EQ(question.GetNbreModalite(), 3);
    EXPECT_EQ(question.GetModalite(0)->GetEntryCode(), "A");
    EXPECT_EQ(question.GetModalite(0)->GetShortCaption(), "first a");
    EXPECT_EQ(question.GetModalite(1)->GetEntryCode(), "B");
    EXPECT_EQ(question.GetModalite(2)->GetCode(), 7);
    EXPECT_EQ(question.GetModalite(2)->GetShortCaption(), "seven");
}

TEST(TripleSReader, LanguagesAndModes)
{
    const QByteArray document =
        "<sss version='2.0' languages='en fr de-CH'><survey><record ident='A'>"
        "<variable ident='3' type='single'><name>Q</name><label>"
        "<text xml:lang='en' mode='Analysis'>Short</text>"
        "<text xml:lang='en' mode='interview'>Long<br/>text</text>"
        "<text xml:lang='fr'>Les deux</text>"
        "<text xml:lang='es-MX' mode='analysis'>Corto</text>"
        "<text xml:lang='xx-YY'>?\?</text>"
        "</label><values><value code='1'>Yes<text xml:lang='fr'>Oui</text></value></values>"
        "</variable></record></survey></sss>";
    CQuestionnaire questionnaire;
    ASSERT_TRUE(ReadTripleS(questionnaire, document)) << qPrintable(questionnaire.GetLastError());
    std::vector<int> ids;
    // Ids are collected in the questionnaire's language order, which the next check fixes.
    for (int i = 0; i < questionnaire.GetLanguageCount(); ++i)
        ids.push_back(questionnaire.GetLanguage(i)->GetId());
    // Languages in the file's order, then those it forgot to list; an unknown tag gets a custom
    // id named after the tag.
    EXPECT_EQ(ids, (std::vector<int>{1033, 1036, 2055, 2058, 0x2000}));
    EXPECT_EQ(questionnaire.GetLanguage(4)->GetName(), "xx-YY");
    // en is the first language the file lists.
    EXPECT_EQ(questionnaire.GetDefaultLanguageId(), 1033);
    const CQuestion& question = *questionnaire.GetQuestion(0);
    EXPECT_EQ(question.GetLocalisedShortCaption(1033), "Short");
    // The <br/> inside the interview text reads as a blank.
    EXPECT_EQ(question.GetLocalisedLongCaption(1033), "Long text");
    EXPECT_EQ(question.GetLocalisedShortCaption(1036), "Les deux");
    EXPECT_EQ(question.GetLocalisedLongCaption(1036), "Les deux");
    // es-MX has only an analysis text, and that text serves as its long caption too.
    EXPECT_EQ(question.GetLocalisedLongCaption(2058), "Corto");
    // de-CH is listed but is given no text, so its caption is empty.
    EXPECT_EQ(question.GetLocalisedShortCaption(2055), "");
    EXPECT_EQ(question.GetModalite(0)->GetLocalisedShortCaption(1033), "Yes");
    // A value's bare text is in the first language, and its <text> children are in their own
    // languages.
    EXPECT_EQ(question.GetModalite(0)->GetLocalisedShortCaption(1036), "Oui");
}

// Real files break the 2.0 standard in these ways and must still be read: UTF-16 with a byte order
// mark, a DOCTYPE, version 1.2, an options attribute, a foreign namespace with its attribute and
// element, an ident with a trailing blank, markup inside a label, an empty size element, and range
// bounds padded with blanks.
TEST(TripleSReader, WhatRealFilesDoIsAccepted)
{
    const QString document = QStringLiteral(
        "<?xml version='1.0' encoding='UTF-16'?>\n"
        "<!DOCTYPE sss SYSTEM 'http://www.triple-s.org/dtd/sss_v20.dtd'>\n"
        "<sss version='1.2' options='standardnames' xmlns:x='urn:other' x:extra='1'>"
        "<survey><record ident='ABC'>"
        "<variable ident='1 ' type='character'><position start='1' finish='5'/><name>OPEN</name>"
        "<label>An <b>open</b> question</label><size/><x:note>ignored</x:note></variable>"
        "<variable ident='2' type='quantity'><name>NUM</name><label>N</label>"
        "<values><range from='0 ' to=' 10.50 '/></values></variable>"
        "</record></survey></sss>");
    // The XML declaration says UTF-16, so the bytes are encoded little-endian with a byte order
    // mark to match.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16 = encoder(document);
    CQuestionnaire questionnaire;
    ASSERT_TRUE(ReadTripleS(questionnaire, utf16)) << qPrintable(questionnaire.GetLastError());
    ASSERT_EQ(questionnaire.GetNbreQuestion(), 2);
    // The <b> markup is dropped and its text is kept.
    EXPECT_EQ(questionnaire.GetQuestion(0)->GetShortCaption(), "An open question");
    EXPECT_EQ(questionnaire.GetQuestion(1)->GetBorneMax(), 10.5);
    // The two decimals come from how 10.50 is written, although the bound equals 10.5.
    EXPECT_EQ(questionnaire.GetQuestion(1)->GetNbreDecimal(), 2);
}

// A bad variable makes the whole read fail. The error text must contain the stated reason, which
// is checked as a substring.
TEST(TripleSReader, BadVariablesAreRefused)
{
    struct SCase
    {
        const char* variable;
        const char* reason;
    };
    // The last case gives ident 1 to two variables; every other case holds a single bad variable.
    const SCase cases[] = {
        {"<variable type='single'><name>A</name></variable>", "no numeric ident"},
        {"<variable ident='x' type='single'><name>A</name></variable>", "no numeric ident"},
        {"<variable ident='1' type='colour'><name>A</name></variable>", "unknown type"},
        {"<variable ident='1' type='single'/><variable ident='1' type='logical'/>",
         "two variables have the ident 1"},
    };
    for (const SCase& c : cases) {
        const QByteArray document = QByteArray("<sss version='2.0'><survey><record ident='A'>") +
                                    c.variable + "</record></survey></sss>";
        CQuestionnaire questionnaire;
        EXPECT_FALSE(ReadTripleS(questionnaire, document)) << c.variable;
        EXPECT_TRUE(questionnaire.GetLastError().contains(QLatin1String(c.reason)))
            << qPrintable(questionnaire.GetLastError());
    }
    CQuestionnaire questionnaire;
    // A root element other than sss is refused.
    EXPECT_FALSE(ReadTripleS(questionnaire, "<zoz version='1'/>"));
    EXPECT_TRUE(questionnaire.GetLastError().contains("not Triple-S"));
}

// A file that names no language is in the language the read is given for such sources, else in
// the display language; a file that names its languages keeps them.
TEST(TripleSReader, AFileThatNamesNoLanguageIsInTheLanguageGiven)
{
    // Every case writes study.sss in the same temporary folder, truncating it, so each read sees
    // only its own document.
    QTemporaryDir dir;
    const QByteArray unnamed = "<sss version='1.2'><survey><record ident='A'><variable ident='1' "
                               "type='logical'><name>Q</name><label>Frage</label></variable>"
                               "</record></survey></sss>";
    const QByteArray named = "<sss version='2.0' languages='fr'><survey><record ident='A'>"
                             "<variable ident='1' type='logical'><name>Q</name><label>Question"
                             "</label></variable></record></survey></sss>";
    struct SCase
    {
        const QByteArray* document;
        int unnamedLanguage;
        int expected;
    };
    // There are three cases. With no language named and 1031 given, the result is 1031. With none
    // named and none given (0), it is the display language 1033. With fr named, it is 1036, and
    // the 1031 given is ignored.
    const SCase cases[] = {
        {&unnamed, 1031, 1031},
        {&unnamed, 0, 1033},
        {&named, 1031, 1036},
    };
    for (const SCase& c : cases) {
        const QString path = dir.filePath(QStringLiteral("study.sss"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(*c.document);
        file.close();
        SReadParts parts;
        // Only UnnamedLanguageId differs from the default parts.
        parts.UnnamedLanguageId = c.unnamedLanguage;
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.Read(path, parts, DataBaseTripleS, 1033))
            << qPrintable(questionnaire.GetLastError());
        // In every case exactly one language is created.
        ASSERT_EQ(questionnaire.GetLanguageCount(), 1);
        EXPECT_EQ(questionnaire.GetDefaultLanguageId(), c.expected);
        // The label text was stored under the language that was chosen.
        EXPECT_FALSE(questionnaire.GetQuestion(0)->GetLocalisedShortCaption(c.expected).isEmpty());
    }
}

// Several exporters write a value's plain text as a name made from its interview text, beside
// that text: the interview text of the same language is the caption then. A plain text with a
// blank is a caption of its own, and a name without an interview text of its language beside it
// stays the caption. A character reference escaped twice reads as its character.
TEST(TripleSReader, ANameMadeFromTheInterviewTextGivesWayToIt)
{
    // Each case holds a value's content, then the French and English short captions expected from
    // it.
    const struct
    {
        const char* value;
        const char* french;
        const char* english; // nullptr: no English caption
    } cases[] = {
        {"Exclusivement_à_l_hôpital_clinique<text xml:lang='fr' mode='interview'>Exclusivement "
         "à l'hôpital/clinique</text>",
         "Exclusivement à l'hôpital/clinique", nullptr},
        {"_1_15_ans<text xml:lang='fr' mode='interview'>1 - 15 ans</text>", "1 - 15 ans", nullptr},
        {"_87_La_Redoute<text xml:lang='FR' mode='Interview'>87 - La Redoute</text>",
         "87 - La Redoute", nullptr},
        // An interview text without a language is in the file's first language.
        {"_08<text mode='interview'>08</text>", "08", nullptr},
        {"_fixe_<text xml:lang='fr' mode='interview'>\"fixe\"</text>", "\"fixe\"", nullptr},
        // Cut short, and made from a text escaped twice.
        {"Trop_long_coup<text xml:lang='fr' mode='interview'>Trop long coupé</text>",
         "Trop long coupé", nullptr},
        {"Ils_n_amp_#8217_ont<text xml:lang='fr' mode='interview'>Ils n&amp;#8217;ont "
         "pas</text>",
         "Ils n\u2019ont pas", nullptr},
        // A plain text without a mode written as a <text> is such a name too.
        {"<text xml:lang='fr'>Texte_seul</text><text xml:lang='fr' mode='interview'>Texte "
         "seul</text>",
         "Texte seul", nullptr},
        // Markup around the name is dropped first.
        {"<b>En_gras</b><text xml:lang='fr' mode='interview'>En gras</text>", "En gras", nullptr},
        // A plain text with a blank is the short caption, as before.
        {"Oui sans_doute<text xml:lang='fr' mode='interview'>Oui, sans aucun doute</text>",
         "Oui sans_doute", nullptr},
        // No underscore: a word of its own.
        {"Oui<text xml:lang='fr' mode='interview'>Oui, tout à fait</text>", "Oui", nullptr},
        // No interview text beside it, or only in another language: the name stays.
        {"Sans_texte", "Sans_texte", nullptr},
        {"Autre_langue<text xml:lang='en' mode='interview'>Other language</text>", "Autre_langue",
         "Other language"},
        {"Nom_fr<text xml:lang='en'>Name_en</text><text xml:lang='en' "
         "mode='interview'>English name</text>",
         "Nom_fr", "English name"},
        // The analysis text is the short caption before any other.
        {"Nom_court<text xml:lang='fr' mode='analysis'>Court</text><text xml:lang='fr' "
         "mode='interview'>Long texte</text>",
         "Court", nullptr},
        // References left in a text after the XML parser, decimal and hexadecimal; those that
        // name no character stay as they are written.
        {"l&amp;#x2019;été &amp;#8364; &amp;#0; &amp;#55296; &amp;#1114112;",
         "l\u2019été \u20ac &#0; &#55296; &#1114112;", nullptr},
    };
    // Every case sits in the same variable of a file that lists fr and then en. French is
    // therefore the first language, so a bare value text and an interview text without a language
    // are French.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray document =
            QByteArray("<sss version='2.0' languages='fr en'><survey><record ident='A'>"
                       "<variable ident='1' type='single'><name>Q</name><label>Q</label>"
                       "<values><value code='1'>") +
            c.value + "</value></values></variable></record></survey></sss>";
        CQuestionnaire questionnaire;
        ASSERT_TRUE(ReadTripleS(questionnaire, document))
            << qPrintable(questionnaire.GetLastError());
        const CModalite& response = *questionnaire.GetQuestion(0)->GetModalite(0);
        EXPECT_EQ(response.GetLocalisedShortCaption(1036), QString::fromUtf8(c.french));
        // A null english means the value has no English caption, and it is compared as an empty
        // string.
        EXPECT_EQ(response.GetLocalisedShortCaption(1033),
                  c.english ? QString::fromUtf8(c.english) : QString());
    }

    // A question's label written so gives its interview text as both captions.
    const QByteArray document =
        "<sss version='2.0' languages='fr'><survey><record ident='A'>"
        "<variable ident='1' type='logical'><name>Q</name><label>Lieu_de_soins<text "
        "xml:lang='fr' mode='interview'>Où vous faites-vous soigner ?</text></label>"
        "</variable></record></survey></sss>";
    // The same rule holds for a question label: the name Lieu_de_soins gives way to the French
    // interview text, for the short caption and the long caption alike.
    CQuestionnaire questionnaire;
    ASSERT_TRUE(ReadTripleS(questionnaire, document)) << qPrintable(questionnaire.GetLastError());
    const CQuestion& question = *questionnaire.GetQuestion(0);
    EXPECT_EQ(question.GetLocalisedShortCaption(1036), "Où vous faites-vous soigner ?");
    EXPECT_EQ(question.GetLocalisedLongCaption(1036), "Où vous faites-vous soigner ?");
}
