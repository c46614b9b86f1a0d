// One study exported as Dimensions and as Triple-S, with its captions marked up, escaped and
// wrapped differently in each: both readers give the same plain captions.

#include "TestPaths.h"

#include "questionnaire/Questionnaire.h"

#include <gtest/gtest.h>

using namespace qnr;

namespace {

struct SExpectedQuestion
{
    const char* shortcut;
    const char* shortCaption;
    const char* longCaption;
    QStringList responses;
};

const SExpectedQuestion kStudy[] = {
    {"Q1",
     "Shops & cafés visited",
     "Which of these shops have you visited?",
     {"Bean There", "Daily Grind", "Cup of Joy"}},
    {"Q2",
     "Anything else you would like to tell us?",
     "Anything else you would like to tell us?",
     {}},
    {"Q3", "First part. Second part.", "First part. Second part.", {"Yes, always", "No – never"}},
};

} // namespace

TEST(PlainCaptions, OneStudyInBothFormatsGivesTheSameCaptions)
{
    const struct
    {
        const char* file;
        int type;
    } formats[] = {{"captions-study.mdd", DataBaseDimensions},
                   {"captions-study.sss", DataBaseTripleS}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.file);
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.Read(qnrtest::DataDir() + u'/' + QLatin1String(format.file), {},
                                       format.type, 2057))
            << qPrintable(questionnaire.GetLastError());
        ASSERT_EQ(questionnaire.GetNbreQuestion(), static_cast<int>(std::size(kStudy)));
        EXPECT_EQ(questionnaire.GetDefaultLanguageId(), 2057);
        for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
            const CQuestion& question = *questionnaire.GetQuestion(i);
            const SExpectedQuestion& expected = kStudy[i];
            SCOPED_TRACE(expected.shortcut);
            EXPECT_EQ(question.GetShortcut(), QLatin1String(expected.shortcut));
            EXPECT_EQ(question.GetLocalisedShortCaption(2057),
                      QString::fromUtf8(expected.shortCaption));
            EXPECT_EQ(question.GetLocalisedLongCaption(2057),
                      QString::fromUtf8(expected.longCaption));
            QStringList responses;
            for (int r = 0; r < question.GetNbreModalite(); ++r)
                responses << question.GetModalite(r)->GetLocalisedShortCaption(2057);
            EXPECT_EQ(responses, expected.responses);
        }
    }
}

// Beside an external DTD (never fetched) a document may use entities it does not declare; the
// stream hands them over without their text. A caption decodes the HTML entities among them and
// keeps any other as written, never dropping it, so that two words joined by "&nbsp;" stay two.
// Without a DTD such an entity is an error of the document, refused with its place.
TEST(PlainCaptions, EntitiesUsedBesideAnExternalDtdAreDecoded)
{
    const QByteArray label = "Fish&nbsp;and&eacute; chips &copy;&unknown;";
    const QString plain = QStringLiteral("Fish and\u00e9 chips \u00a9&unknown;");
    const struct
    {
        const char* name;
        int type;
        QByteArray dtd;
        QByteArray body;
    } formats[] = {
        {"Dimensions", DataBaseDimensions, "<!DOCTYPE xml SYSTEM 'http://example.org/mdd.dtd'>",
         "<xml><mdm:metadata xmlns:mdm='urn:x'><definition><variable id='a' name='A' type='3' "
         "max='1'><labels context='LABEL'><text context='QUESTION' xml:lang='en-GB'>" +
             label +
             "</text></labels><categories><category id='c' name='c'><labels context='LABEL'>"
             "<text context='QUESTION' xml:lang='en-GB'><b>" +
             label +
             "</b></text></labels></category></categories></variable></definition>"
             "</mdm:metadata></xml>"},
        {"Triple-S", DataBaseTripleS,
         "<!DOCTYPE sss SYSTEM 'http://www.triple-s.org/dtd/sss_v20.dtd'>",
         "<sss version='2.0' languages='en-GB'><survey><record ident='A'><variable ident='1' "
         "type='single'><name>A</name><label>" +
             label + "</label><values><value code='1'><text xml:lang='en-GB'>" + label +
             "</text></value></values></variable></record></survey></sss>"},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.ReadBuffer(
            "<?xml version='1.0'?>\n" + format.dtd + "\n" + format.body, format.type, 2057))
            << qPrintable(questionnaire.GetLastError());
        const CQuestion& question = *questionnaire.GetQuestion(0);
        EXPECT_EQ(question.GetLocalisedShortCaption(2057), plain);
        EXPECT_EQ(question.GetLocalisedLongCaption(2057), plain);
        ASSERT_EQ(question.GetNbreModalite(), 1);
        EXPECT_EQ(question.GetModalite(0)->GetLocalisedShortCaption(2057), plain);

        CQuestionnaire refused;
        EXPECT_FALSE(refused.ReadBuffer("<?xml version='1.0'?>\n" + format.body, format.type, 2057,
                                        QStringLiteral("s")));
        EXPECT_TRUE(refused.GetLastError().startsWith(QStringLiteral("\"s\", line 2, column ")))
            << qPrintable(refused.GetLastError());
        EXPECT_TRUE(refused.GetLastError().contains(QStringLiteral("nbsp")))
            << qPrintable(refused.GetLastError());
    }
}

// Some exporters escape a character reference twice ("n&amp;#8217;ont"), which the XML parser
// leaves as "n&#8217;ont": both readers read such a reference left in a text as its character,
// decimal or hexadecimal, in a question's label and a response's alike, as escaped markup reads as
// markup. A reference that names no character (0, a surrogate, beyond U+10FFFF) stays as written.
TEST(PlainCaptions, ACharacterReferenceEscapedTwiceReadsAsItsCharacter)
{
    const QByteArray label = "Ils n&amp;#8217;ont pas l&amp;#x2019;&amp;#xE9;t&amp;#233; "
                             "&amp;#0; &amp;#xD800; &amp;#x110000;";
    const QString plain =
        QStringLiteral("Ils n\u2019ont pas l\u2019\u00e9t\u00e9 &#0; &#xD800; &#x110000;");
    const struct
    {
        const char* name;
        int type;
        QByteArray document;
    } formats[] = {
        {"Dimensions", DataBaseDimensions,
         "<xml><mdm:metadata xmlns:mdm='urn:x'><definition><variable id='a' name='A' type='3' "
         "max='1'><labels context='LABEL'><text context='QUESTION' xml:lang='en-GB'>" +
             label +
             "</text></labels><categories><category id='c' name='c'><labels context='LABEL'>"
             "<text context='QUESTION' xml:lang='en-GB'>" +
             label +
             "</text></labels></category></categories></variable></definition>"
             "</mdm:metadata></xml>"},
        {"Triple-S", DataBaseTripleS,
         "<sss version='2.0' languages='en-GB'><survey><record ident='A'><variable ident='1' "
         "type='single'><name>A</name><label>" +
             label + "</label><values><value code='1'>" + label +
             "</value></values></variable></record></survey></sss>"},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.ReadBuffer(format.document, format.type, 2057))
            << qPrintable(questionnaire.GetLastError());
        const CQuestion& question = *questionnaire.GetQuestion(0);
        EXPECT_EQ(question.GetLocalisedShortCaption(2057), plain);
        EXPECT_EQ(question.GetLocalisedLongCaption(2057), plain);
        ASSERT_EQ(question.GetNbreModalite(), 1);
        EXPECT_EQ(question.GetModalite(0)->GetLocalisedShortCaption(2057), plain);
    }
}
