// Dimensions metadata documents: definitions in design order, loops, grids and blocks as parents,
// codes from the names and the category map, labels by language and context.

#include "questionnaire/Questionnaire.h"
#include "questionnaire/StableCode.h"

#include <QMap>
#include <QSet>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace qnr;

namespace {

const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/xsl" href="mdd.xslt"?>
<xml><mdm:metadata mdm_createversion="7.0" data_version="9"
     xmlns:mdm="http://www.spss.com/mr/dm/metadatamodel/Arc 3/2000-02-04">
 <datasources default="x"><connection name="x" dblocation="s.ddf"/></datasources>
 <categorymap><categoryid name="yes" value="1"/><categoryid name="No" value="2"/>
  <categoryid name="dk" value="99"/><categoryid name="brand_a" value="11"/></categorymap>
 <languages base="FR-FR"><language name="EN-GB" id="0809"/><language name="FR-FR" id="040C"/>
  <language name="XX-ZZ" id="zz"/></languages>
 <definition>
  <variable id="v1" name="Aware" type="3" max="1" maxtype="3">
   <labels context="LABEL">
    <text context="QUESTION" xml:lang="en-GB">Have you heard of it?</text>
    <text context="ANALYSIS" xml:lang="en-GB">Aware</text>
    <text context="QUESTION" xml:lang="fr-FR"><![CDATA[En avez-vous <b>entendu</b> parler ?]]></text>
    <text context="ANALYSIS" xml:lang="fr-FR"></text>
    <versions><text context="QUESTION" xml:lang="en-GB">Old wording</text></versions>
   </labels>
   <labels context="INSTRUCTION"><text context="QUESTION" xml:lang="en-GB">Read out</text></labels>
   <helperfields><variable id="h1" name="Other" type="2"/></helperfields>
   <categories>
    <category id="c1" name="Yes" factor-value="5"><labels context="LABEL">
     <text context="QUESTION" xml:lang="en-GB">Yes</text></labels></category>
    <category id="c2" name="no" fixed="-1"><labels context="LABEL">
     <text context="ANALYSIS" xml:lang="en-GB">No</text>
     <text context="QUESTION" xml:lang="en-GB">No, never</text></labels></category>
    <category id="c3" name="maybe"/>
    <category id="c4" name="dk" missing="dontknow" exclusive="-1"/>
   </categories>
  </variable>
  <variable id="v2" name="Brands" type="3" max="2" maxtype="3">
   <categories ref="shared"/>
  </variable>
  <categories id="shared" name="brandlist">
   <category id="b1" name="brand_a" other-local="-1"/><category id="b2" name="brand_b"/>
  </categories>
  <variable id="v3" name="Spend" type="6" min="0.00" max="99.50"/>
  <variable id="v4" name="Rating" type="1" min="1" max="10"/>
  <variable id="v5" name="When" type="5"/>
  <variable id="v6" name="Note" type="2"/>
  <variable id="v7" name="Intro" type="0"/>
  <variable id="v8" name="Flag" type="7"/>
  <variable id="v9" name="Unused" type="2"/>
  <variable id="ref1" name="Aware" ref="v1"/>
 </definition>
 <design><fields name="@fields">
  <variable id="d7" name="Intro" ref="v7"/>
  <class id="blk" name="Block1"><labels context="LABEL">
    <text context="QUESTION" xml:lang="en-GB">First block</text></labels>
   <fields name="@fields">
    <variable id="d1" name="Aware" ref="v1"/>
    <loop id="lp" name="BrandLoop">
     <labels context="LABEL"><text context="QUESTION" xml:lang="en-GB">Each brand</text></labels>
     <categories><category id="i1" name="brand_a"/><category id="i2" name="brand_c"/></categories>
     <class name="@class"><fields name="@fields">
      <variable id="d4" name="Rating" ref="v4"/>
      <grid id="gr" name="Grid"><class name="@class"><fields name="@fields">
       <variable id="d8" name="Flag" ref="v8"/></fields></class></grid>
     </fields></class>
    </loop>
   </fields>
  </class>
  <variable id="d2" name="Brands" ref="v2"/>
  <variable id="d3" name="Spend" ref="v3"/>
  <variable id="d5" name="When" ref="v5"/>
  <variable id="d6" name="Note" ref="v6"/>
  <variable id="dx" name="Missing" ref="nothing"/>
 </fields></design>
</mdm:metadata></xml>)";

// A question goes by its full name: the names of the blocks and loops above it and its own.
struct SExpected
{
    const char* fullName;
    int element;
    int type;
    int indent;
    const char* parent;
};

} // namespace

TEST(DimensionsReader, DesignGivesOrderStructureAndCodes)
{
    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(kDocument, DataBaseDimensions, 1033))
        << qPrintable(questionnaire.GetLastError());
    const SExpected expected[] = {
        {"Intro", ElementQuestion, QuestionInfo, 1, nullptr},
        {"Block1", ElementChapter, QuestionNone, 1, nullptr},
        {"Block1.Aware", ElementQuestion, QuestionClosed, 2, "Block1"},
        {"Block1.BrandLoop", ElementLoop, LoopCategorical, 2, "Block1"},
        {"Block1.BrandLoop.Rating", ElementQuestion, QuestionNumeric, 3, "Block1.BrandLoop"},
        {"Block1.BrandLoop.Grid", ElementLoop, LoopGrid, 3, "Block1.BrandLoop"},
        {"Block1.BrandLoop.Grid.Flag", ElementQuestion, QuestionLogical, 4,
         "Block1.BrandLoop.Grid"},
        {"Brands", ElementQuestion, QuestionClosed, 1, nullptr},
        {"Spend", ElementQuestion, QuestionNumeric, 1, nullptr},
        {"When", ElementQuestion, QuestionDate, 1, nullptr},
        {"Note", ElementQuestion, QuestionOpen, 1, nullptr},
    };
    ASSERT_EQ(questionnaire.GetNbreQuestion(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
        const CQuestion& question = *questionnaire.GetQuestion(i);
        const SExpected& e = expected[i];
        SCOPED_TRACE(e.fullName);
        EXPECT_EQ(question.GetShortcut(), QLatin1String(e.fullName));
        EXPECT_EQ(question.GetCodeQuestion(), StableCodeFromText(QLatin1String(e.fullName)));
        EXPECT_EQ(question.GetTypeElement(), e.element);
        EXPECT_EQ(question.GetTypeQuestion(), e.type);
        EXPECT_EQ(question.GetIndent(), e.indent);
        const CQuestion* parent = questionnaire.GetQuestion(questionnaire.GetParentQuestion(i));
        EXPECT_EQ(parent ? parent->GetShortcut() : QString(), QLatin1String(e.parent));
    }
    // Numeric bounds and decimals; dates.
    const CQuestion& spend = *questionnaire.GetQuestion(8);
    EXPECT_EQ(spend.GetBorneMax(), 99.5);
    EXPECT_EQ(spend.GetNbreDecimal(), 2);
    EXPECT_EQ(questionnaire.GetQuestion(4)->GetBorneMin(), 1);
    EXPECT_EQ(questionnaire.GetQuestion(9)->GetDateType(), DateDayTime);
}

// Loops, grids and blocks repeat the names of the questions they hold: two loops, a grid in one
// of them, a grid and a block each hold a "_scale", and the top level and the block a "Q1". Each
// question goes by its full name, and keeps the code taken from it.
TEST(DimensionsReader, QuestionsOfLoopsGridsAndBlocksGoByTheirFullNames)
{
    const QByteArray document = R"(<xml><mdm:metadata data_version="9"
     xmlns:mdm="http://www.spss.com/mr/dm/metadatamodel/Arc 3/2000-02-04">
 <definition>
  <variable id="q" name="Q1" type="2"/>
  <variable id="s" name="_scale" type="3" max="1"><categories>
   <category id="c1" name="_1"/><category id="c2" name="_2"/></categories></variable>
 </definition>
 <design><fields name="@fields">
  <variable id="d1" name="Q1" ref="q"/>
  <class id="b" name="Block"><fields name="@fields">
   <variable id="d2" name="Q1" ref="q"/>
   <variable id="d3" name="_scale" ref="s"/>
  </fields></class>
  <loop id="l1" name="S35AD"><categories><category id="i1" name="a"/></categories>
   <class name="@class"><fields name="@fields"><variable id="d4" name="_scale" ref="s"/>
   </fields></class></loop>
  <loop id="l2" name="S115"><categories><category id="i2" name="b"/></categories>
   <class name="@class"><fields name="@fields">
    <variable id="d5" name="_scale" ref="s"/>
    <grid id="g1" name="Inner"><class name="@class"><fields name="@fields">
     <variable id="d6" name="_scale" ref="s"/></fields></class></grid>
   </fields></class></loop>
  <grid id="g2" name="G20"><categories><category id="i3" name="c"/></categories>
   <class name="@class"><fields name="@fields"><variable id="d7" name="_scale" ref="s"/>
   </fields></class></grid>
 </fields></design>
</mdm:metadata></xml>)";
    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions, 2057))
        << qPrintable(questionnaire.GetLastError());
    const struct
    {
        const char* shortcut;
        const char* parent;
    } expected[] = {
        {"Q1", nullptr},        {"Block", nullptr},
        {"Block.Q1", "Block"},  {"Block._scale", "Block"},
        {"S35AD", nullptr},     {"S35AD._scale", "S35AD"},
        {"S115", nullptr},      {"S115._scale", "S115"},
        {"S115.Inner", "S115"}, {"S115.Inner._scale", "S115.Inner"},
        {"G20", nullptr},       {"G20._scale", "G20"},
    };
    ASSERT_EQ(questionnaire.GetNbreQuestion(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
        const CQuestion& question = *questionnaire.GetQuestion(i);
        SCOPED_TRACE(expected[i].shortcut);
        EXPECT_EQ(question.GetShortcut(), QLatin1String(expected[i].shortcut));
        EXPECT_EQ(question.GetCodeQuestion(),
                  StableCodeFromText(QLatin1String(expected[i].shortcut)));
        const CQuestion* parent = questionnaire.GetQuestion(questionnaire.GetParentQuestion(i));
        EXPECT_EQ(parent ? parent->GetShortcut() : QString(), QLatin1String(expected[i].parent));
    }
}

TEST(DimensionsReader, CategoriesBecomeResponses)
{
    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(kDocument, DataBaseDimensions, 1033));
    const CQuestion& aware = *questionnaire.GetQuestion(2);
    // The category map's values, case ignored; "maybe" is missing from it: the code of its name.
    EXPECT_EQ(aware.DonnerCodeModalites(),
              (std::vector<int>{1, 2, StableCodeFromText(QStringLiteral("maybe")), 99}));
    EXPECT_EQ(aware.GetModalite(0)->GetEntryCode(), "Yes");
    EXPECT_EQ(aware.GetModalite(0)->GetValue(), 5);
    EXPECT_EQ(aware.GetModalite(1)->GetRotationBehaviour(), RotationFixed);
    EXPECT_TRUE(aware.GetModalite(3)->IsExclusive());
    EXPECT_TRUE(aware.EstNonReponse());
    EXPECT_TRUE(aware.EstEchelle());
    EXPECT_FALSE(aware.EstMultiple());
    EXPECT_EQ(aware.GetNbMaxReponse(), 1);
    // Short caption from ANALYSIS, else QUESTION.
    EXPECT_EQ(aware.GetModalite(1)->GetLocalisedShortCaption(2057), "No");
    EXPECT_EQ(aware.GetModalite(0)->GetLocalisedShortCaption(2057), "Yes");

    const CQuestion& brands = *questionnaire.GetQuestion(7);
    const int brandB = StableCodeFromText(QStringLiteral("brand_b"));
    EXPECT_EQ(brands.DonnerCodeModalites(), (std::vector<int>{11, brandB}));
    EXPECT_TRUE(brands.EstMultiple());
    EXPECT_TRUE(brands.EstSemiOuverte());
    EXPECT_EQ(brands.GetNbMaxReponse(), 2);

    const CQuestion& loop = *questionnaire.GetQuestion(3);
    EXPECT_EQ(loop.DonnerCodeModalites(),
              (std::vector<int>{11, StableCodeFromText(QStringLiteral("brand_c"))}));
    EXPECT_EQ(loop.GetShortCaption(), "Each brand");
}

TEST(DimensionsReader, LabelsByLanguageAndContext)
{
    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(kDocument, DataBaseDimensions, 2057));
    ASSERT_EQ(questionnaire.GetLanguageCount(), 3);
    EXPECT_EQ(questionnaire.GetLanguage(0)->GetId(), 2057);
    EXPECT_EQ(questionnaire.GetLanguage(1)->GetId(), 1036);
    EXPECT_EQ(questionnaire.GetLanguage(2)->GetName(), "XX-ZZ");
    EXPECT_EQ(questionnaire.GetDefaultLanguageId(), 1036);
    const CQuestion& aware = *questionnaire.GetQuestion(2);
    EXPECT_EQ(aware.GetShortCaption(), "Aware"); // display language: English, asked for
    EXPECT_EQ(aware.GetLocalisedLongCaption(2057), "Have you heard of it?");
    // An empty ANALYSIS text counts as missing; the markup of a CDATA text is dropped.
    EXPECT_EQ(aware.GetLocalisedShortCaption(1036), "En avez-vous entendu parler ?");
    std::vector<int> ids;
    QStringList longs, shorts;
    aware.GetAllLocalisedTexts(ids, longs, shorts);
    EXPECT_EQ(ids, (std::vector<int>{2057, 1036}));
    EXPECT_FALSE(longs.contains("Old wording"));
    EXPECT_FALSE(longs.contains("Read out"));
}

TEST(DimensionsReader, ItemsAlsoReadInTheBaseLanguageWhateverTheDisplayLanguage)
{
    // Vietnamese is the base language; the document holds English texts too, and one category
    // has an English text only.
    const QByteArray document = R"(<xml><mdm:metadata data_version="9"
     xmlns:mdm="http://www.spss.com/mr/dm/metadatamodel/Arc 3/2000-02-04">
 <languages base="VI-VN"><language name="VI-VN" id="042A"/><language name="EN-US" id="0409"/>
 </languages>
 <definition>
  <variable id="v1" name="Region" type="3" max="1">
   <labels context="LABEL">
    <text context="QUESTION" xml:lang="vi-VN">Bạn sống ở miền nào?</text>
    <text context="ANALYSIS" xml:lang="vi-VN">MIỀN</text>
    <text context="QUESTION" xml:lang="en-US">Which region do you live in?</text>
    <text context="ANALYSIS" xml:lang="en-US">Region</text>
   </labels>
   <categories>
    <category id="c1" name="north"><labels context="LABEL">
     <text context="QUESTION" xml:lang="vi-VN">Miền Bắc</text>
     <text context="QUESTION" xml:lang="en-US">North</text></labels></category>
    <category id="c2" name="dk"><labels context="LABEL">
     <text context="QUESTION" xml:lang="en-US">Don't know</text></labels></category>
   </categories>
  </variable>
 </definition>
</mdm:metadata></xml>)";
    struct SCase
    {
        int ReadIn;
        const char* Short; // the display language's texts
        const char* North;
    };
    const SCase cases[] = {
        {0x0409, "Region", "North"}, // the program's language, which the document holds
        {0x042A, "MIỀN", "Miền Bắc"},
        {0x040C, "MIỀN", "Miền Bắc"}, // a language it lacks: the base language is shown
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.ReadIn);
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions, c.ReadIn));
        ASSERT_EQ(questionnaire.GetDefaultLanguageId(), 0x042A);
        const CQuestion& region = *questionnaire.GetQuestion(0);
        EXPECT_EQ(region.GetShortCaption(), QString::fromUtf8(c.Short));
        EXPECT_EQ(region.GetDefaultShortCaption(), QStringLiteral("MIỀN"));
        EXPECT_EQ(region.GetDefaultLongCaption(), QStringLiteral("Bạn sống ở miền nào?"));
        ASSERT_EQ(region.GetNbreModalite(), 2);
        EXPECT_EQ(region.GetModalite(0)->GetShortCaption(), QString::fromUtf8(c.North));
        EXPECT_EQ(region.GetModalite(0)->GetDefaultShortCaption(), QStringLiteral("Miền Bắc"));
        // No text in the base language: the one it has.
        EXPECT_EQ(region.GetModalite(1)->GetDefaultShortCaption(), QStringLiteral("Don't know"));

        // Copies read the same, and so does a copy of the whole questionnaire.
        const CQuestion copy(region);
        EXPECT_EQ(copy.GetDefaultShortCaption(), QStringLiteral("MIỀN"));
        EXPECT_EQ(copy.DonnerModalites().front()->GetDefaultShortCaption(),
                  QStringLiteral("Miền Bắc"));
        const CQuestionnaire copied(questionnaire);
        EXPECT_EQ(copied.GetQuestion(0)->GetModalite(0)->GetDefaultShortCaption(),
                  QStringLiteral("Miền Bắc"));
    }
}

TEST(DimensionsReader, WithoutDesignTheDefinitionsComeInOrder)
{
    const QByteArray document =
        "<mdm:metadata xmlns:mdm='urn:x'><definition>"
        "<variable id='a' name='First' type='2'/><variable id='b' name='Second' type='1'/>"
        "</definition></mdm:metadata>";
    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions, 1036))
        << qPrintable(questionnaire.GetLastError());
    ASSERT_EQ(questionnaire.GetNbreQuestion(), 2);
    EXPECT_EQ(questionnaire.GetQuestion(1)->GetShortcut(), "Second");
    // No language named: the program's.
    EXPECT_EQ(questionnaire.GetDefaultLanguageId(), 1036);
}

// Items whose codes clash take the next codes that no item of their list has, as they always did;
// the category map's values are given first.
TEST(DimensionsReader, ClashingCodesTakeTheNextFreeOnes)
{
    const int code = StableCodeFromText(QStringLiteral("Q"));
    const QByteArray document =
        "<xml><mdm:metadata xmlns:mdm='urn:x'><definition>"
        "<variable id='a' name='A' type='3' max='1'><categories><category id='c1' name='Same'/>"
        "<category id='c2' name='SAME'/><category id='c3' name='other'/>"
        "<category id='c4' name='same'/></categories></variable></definition>"
        "<design><fields><variable id='d1' name='Q' ref='a'/><variable id='d2' name='q' ref='a'/>"
        "<variable id='d3' name='Q' ref='a'/></fields></design><categorymap>"
        "<categoryid name='same' value='2'/></categorymap></mdm:metadata></xml>";
    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions))
        << qPrintable(questionnaire.GetLastError());
    ASSERT_EQ(questionnaire.GetNbreQuestion(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(questionnaire.GetQuestion(i)->GetCodeQuestion(), code + i);
        // "other" is not in the map: the code of its name, given after the map's values.
        EXPECT_EQ(questionnaire.GetQuestion(i)->DonnerCodeModalites(),
                  (std::vector<int>{2, 3, StableCodeFromText(QStringLiteral("other")), 4}));
    }
}

namespace {

// A brand tracker's wave whose category map lists only the system categories, as some real
// documents do: its brands, from a shared list, and its own answers are all outside the map.
QByteArray BrandWave(const QByteArray& brands)
{
    return "<xml><mdm:metadata xmlns:mdm='urn:x'><definition>"
           "<categories id='L1' name='_LST_BRANDS'>" +
           brands +
           "</categories>"
           "<variable id='a' name='Bought' type='3' max='9'><categories>"
           "<categories name='L' categoriesref='L1'/>"
           "<category id='o' name='other'/><category id='n' name='none' exclusive='-1'/>"
           "<category id='d' name='dk'/></categories></variable></definition>"
           "<categorymap><categoryid name='dk' value='99'/><categoryid name='na' value='98'/>"
           "</categorymap></mdm:metadata></xml>";
}

QByteArray Brand(const char* name)
{
    return QByteArray("<category id='") + name + "' name='" + name + "'/>";
}

// Entry code -> response code of the first question.
QMap<QString, int> CodesByName(const QByteArray& document)
{
    CQuestionnaire questionnaire;
    QMap<QString, int> codes;
    EXPECT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions))
        << qPrintable(questionnaire.GetLastError());
    if (questionnaire.GetNbreQuestion() == 0)
        return codes;
    const CQuestion& question = *questionnaire.GetQuestion(0);
    for (int r = 0; r < question.GetNbreModalite(); ++r)
        codes.insert(question.GetModalite(r)->GetEntryCode(), question.GetModalite(r)->GetCode());
    EXPECT_EQ(codes.size(), question.GetNbreModalite());
    return codes;
}

} // namespace

// A category that the category map lacks keeps its code from one wave's document to the next: a
// code made from its name, not its place, so that a brand inserted in the middle of the shared
// list moves none of the brands after it (nor the question's own answers after the list), and
// the internal code method pairs every answer with its own.
TEST(DimensionsReader, ACategoryTheMapLacksKeepsItsCodeWhereverItStands)
{
    const QMap<QString, int> first =
        CodesByName(BrandWave(Brand("becks") + Brand("amstel") + Brand("heineken")));
    const QMap<QString, int> second = CodesByName(
        BrandWave(Brand("becks") + Brand("bia_giua") + Brand("amstel") + Brand("heineken")));
    ASSERT_EQ(first.size(), 6);
    ASSERT_EQ(second.size(), 7);
    for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        EXPECT_EQ(second.value(it.key()), it.value());
        if (it.key() != QLatin1String("dk")) {
            EXPECT_EQ(it.value(), StableCodeFromText(it.key()));
        }
    }
    EXPECT_EQ(first.value("dk"), 99);
    // Every code of the question is its own.
    const QList<int> codes = second.values();
    EXPECT_EQ(QSet<int>(codes.begin(), codes.end()).size(), codes.size());
}

// A category named "_N", as Dimensions writes the answer that a Triple-S file codes N, takes N:
// a code made from its name that agrees with the other format. The map's values come first, even
// before such a code earlier in the list, and a clash takes the next free code.
TEST(DimensionsReader, ACategoryNamedWithANumberTakesThatNumber)
{
    const struct
    {
        const char* name;
        bool numbered;
    } names[] = {{"_1", true},   {"_08", true},  {"_0", true},           {"_2147483647", true},
                 {"_", false},   {"_1a", false}, {"_2147483648", false}, {"_-1", false},
                 {"_+1", false}, {"__1", false}, {"x_1", false},         {"_ 1", false}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const QMap<QString, int> codes = CodesByName(
            BrandWave(Brand("becks")).replace("name='becks'", QByteArray("name='") + n.name + "'"));
        ASSERT_TRUE(codes.contains(QString::fromLatin1(n.name)));
        const QString digits = QString::fromLatin1(n.name + 1);
        EXPECT_EQ(codes.value(QString::fromLatin1(n.name)),
                  n.numbered ? digits.toInt() : StableCodeFromText(QString::fromLatin1(n.name)));
    }

    // "_5" asks for 5, which the map gives "later"; "_6" then asks for the 6 that "_5" took, and
    // "_06" for it too.
    const QByteArray document =
        "<xml><mdm:metadata xmlns:mdm='urn:x'><definition>"
        "<variable id='a' name='A' type='3' max='1'><categories>"
        "<category id='c1' name='_5'/><category id='c2' name='_6'/><category id='c3' name='later'/>"
        "<category id='c4' name='_06'/><category id='c5' name='_7'/></categories></variable>"
        "</definition><categorymap><categoryid name='later' value='5'/></categorymap>"
        "</mdm:metadata></xml>";
    const QMap<QString, int> codes = CodesByName(document);
    EXPECT_EQ(codes,
              (QMap<QString, int>{{"later", 5}, {"_5", 6}, {"_6", 7}, {"_06", 8}, {"_7", 9}}));
}

// A maximum beyond the int range is held to it, never converted as it stands.
TEST(DimensionsReader, MaximaBeyondTheIntRangeAreHeldToIt)
{
    const struct
    {
        const char* max;
        bool multiple;
        int maxResponses;
    } cases[] = {
        {"1", false, 1},
        {"1e300", true, std::numeric_limits<int>::max()},
        {"3000000000", true, std::numeric_limits<int>::max()},
        {"-3000000000", true, 2}, // no positive maximum: every category
        {"-1e300", true, 2},
        {"1.9", false, 1},
    };
    for (const auto& c : cases) {
        const QByteArray max(c.max);
        const QByteArray document =
            "<xml><mdm:metadata xmlns:mdm='urn:x'><definition><variable id='a' name='A' type='3' "
            "max='" +
            max +
            "'><categories><category id='c1' name='x'/><category id='c2' name='y'/>"
            "</categories></variable><variable id='b' name='B' type='6' min='-1e300' max='" +
            max + "'/></definition></mdm:metadata></xml>";
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions)) << c.max;
        const CQuestion& closed = *questionnaire.GetQuestion(0);
        EXPECT_EQ(closed.EstMultiple(), c.multiple) << c.max;
        EXPECT_EQ(closed.GetNbMaxReponse(), c.maxResponses) << c.max;
        // Numeric bounds stay numbers.
        EXPECT_EQ(questionnaire.GetQuestion(1)->GetBorneMin(), -1e300) << c.max;
    }
}

TEST(DimensionsReader, BadDocumentsAreRefused)
{
    const char* const documents[] = {
        "<sss version='2.0'/>",
        "<xml><other/></xml>",
        "<xml/>",
        ("<xml><mdm:metadata xmlns:mdm='urn:x'><definition><variable id='a' name='A' type='x'/>"
         "</definition></mdm:metadata></xml>"),
    };
    for (const char* document : documents) {
        CQuestionnaire questionnaire;
        EXPECT_FALSE(questionnaire.ReadBuffer(document, DataBaseDimensions)) << document;
        EXPECT_FALSE(questionnaire.GetLastError().isEmpty());
        EXPECT_EQ(questionnaire.GetNbreQuestion(), 0);
    }
}

TEST(DimensionsReader, UnknownLanguageIdsTakeTheIdOfTheirTag)
{
    // Some tools write "1000" (0x1000, the custom, unspecified language) or another id the
    // table does not know beside a tag it knows: the tag decides. A known id stays as written,
    // and an unknown tag keeps the id it was given.
    struct SCase
    {
        const char* name;
        const char* id;
        int expected;
    };
    const SCase cases[] = {
        {"ZH-CN", "1000", 2052}, {"zh-cn", "1000", 2052}, {"EN-GB", "7777", 2057},
        {"FR-FR", "040C", 1036}, {"EN-GB", "0409", 1033}, {"XX-ZZ", "1000", 0x1000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray document =
            QByteArray("<xml><mdm:metadata xmlns:mdm='urn:x'><languages base='") + c.name +
            "'><language name='" + c.name + "' id='" + c.id +
            "'/></languages><definition><variable id='a' name='A' type='2'><labels "
            "context='LABEL'><text context='QUESTION' xml:lang='" +
            c.name + "'>Hello</text></labels></variable></definition></mdm:metadata></xml>";
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions, 1033))
            << qPrintable(questionnaire.GetLastError());
        ASSERT_EQ(questionnaire.GetLanguageCount(), 1);
        EXPECT_EQ(questionnaire.GetLanguage(0)->GetId(), c.expected);
        EXPECT_EQ(questionnaire.GetDefaultLanguageId(), c.expected);
        EXPECT_EQ(questionnaire.GetQuestion(0)->GetLocalisedLongCaption(c.expected), "Hello");
    }
}

// Tools that know no Windows id for a language write "1000" for it: languages that share that
// id are languages of their own all the same, each with its own texts and name.
TEST(DimensionsReader, LanguagesThatShareAnUnknownIdStayApart)
{
    const QByteArray document = R"(<xml><mdm:metadata xmlns:mdm="urn:x">
 <languages base="EN-GB"><language name="EN-GB" id="0809"/><language name="XH" id="1000"/>
  <language name="ZU" id="1000"/><language name="XH" id="1000"/></languages>
 <definition><variable id="a" name="A" type="2"><labels context="LABEL">
  <text context="QUESTION" xml:lang="en-GB">Hello</text>
  <text context="QUESTION" xml:lang="xh">Molo</text>
  <text context="QUESTION" xml:lang="zu">Sawubona</text>
 </labels></variable></definition></mdm:metadata></xml>)";
    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions, 2057))
        << qPrintable(questionnaire.GetLastError());
    ASSERT_EQ(questionnaire.GetLanguageCount(), 3);
    const CLanguage& xhosa = *questionnaire.GetLanguage(1);
    const CLanguage& zulu = *questionnaire.GetLanguage(2);
    EXPECT_EQ(xhosa.GetId(), 0x1000);
    EXPECT_EQ(xhosa.GetName(), "Xhosa (South Africa)");
    EXPECT_NE(zulu.GetId(), xhosa.GetId());
    EXPECT_NE(zulu.GetId(), 2057);
    EXPECT_EQ(zulu.GetName(), "Zulu (South Africa)");
    const CQuestion& question = *questionnaire.GetQuestion(0);
    EXPECT_EQ(question.GetLocalisedLongCaption(2057), "Hello");
    EXPECT_EQ(question.GetLocalisedLongCaption(xhosa.GetId()), "Molo");
    EXPECT_EQ(question.GetLocalisedLongCaption(zulu.GetId()), "Sawubona");
}

// Tags written in other case or with "_" for "-" are one language, under the id the document
// gives them, unknown, known or none, in its declarations and in its texts; other tags under one
// unknown id are languages of their own; and a bare tag declared under a known id of its language
// names that language and brings in no other of the table (no English (United States) beside
// English (United Kingdom)).
TEST(DimensionsReader, TagsOfOneLanguageUnderOneIdAreOneLanguage)
{
    struct SLanguage
    {
        int id; // 0: a custom id of the reader's own
        const char* name;
        const char* text;
    };
    struct SCase
    {
        const char* declared; // the language elements
        const char* texts;    // the question's text elements
        std::vector<SLanguage> languages;
    };
    const SCase cases[] = {
        {R"(<language name="XH_ZA" id="1000"/><language name="xh-ZA" id="1000"/>)",
         R"(<text context="QUESTION" xml:lang="xh-ZA">Molo</text>)",
         {{0x1000, "Xhosa (South Africa)", "Molo"}}},
        {R"(<language name="EN-GB" id="0809"/><language name="EN" id="0809"/>)",
         R"(<text context="QUESTION" xml:lang="en">Hello</text>)",
         {{2057, "English (United Kingdom)", "Hello"}}},
        {R"(<language name="xh-ZA" id="1000"/><language name="ZU-ZA" id="1000"/>
            <language name="xh_za" id="1000"/><language name="zu_ZA" id="1000"/>)",
         R"(<text context="QUESTION" xml:lang="XH-ZA">Molo</text>
            <text context="QUESTION" xml:lang="zu-za">Sawubona</text>)",
         {{0x1000, "Xhosa (South Africa)", "Molo"}, {0, "Zulu (South Africa)", "Sawubona"}}},
        // Without ids, and texts that write the tag otherwise than its declaration.
        {R"(<language name="XH_ZA"/><language name="xh-ZA"/>)",
         R"(<text context="QUESTION" xml:lang="xh_za">Molo</text>)",
         {{0, "Xhosa (South Africa)", "Molo"}}},
        {R"(<language name="zu-ZA" id="1000"/>)",
         R"(<text context="QUESTION" xml:lang="ZU_ZA">Sawubona</text>)",
         {{0x1000, "Zulu (South Africa)", "Sawubona"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.declared);
        const QByteArray document =
            QByteArray(R"(<xml><mdm:metadata xmlns:mdm="urn:x"><languages>)") + c.declared +
            R"(</languages><definition><variable id="a" name="A" type="2">)" +
            R"(<labels context="LABEL">)" + c.texts +
            "</labels></variable></definition></mdm:metadata></xml>";
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions, 1033))
            << qPrintable(questionnaire.GetLastError());
        ASSERT_EQ(questionnaire.GetLanguageCount(), int(c.languages.size()));
        for (int i = 0; i < questionnaire.GetLanguageCount(); ++i) {
            const CLanguage& language = *questionnaire.GetLanguage(i);
            const SLanguage& expected = c.languages[size_t(i)];
            if (expected.id != 0)
                EXPECT_EQ(language.GetId(), expected.id) << i;
            else
                EXPECT_GE(language.GetId(), 0x2000) << i;
            EXPECT_EQ(language.GetName(), QLatin1String(expected.name)) << i;
            EXPECT_EQ(questionnaire.GetQuestion(0)->GetLocalisedLongCaption(language.GetId()),
                      QLatin1String(expected.text))
                << i;
        }
    }
}

// A date holds its time of day; a double holds decimals unless its bounds say how many.
TEST(DimensionsReader, DatesKeepTheirTimeAndDoublesTheirDecimals)
{
    struct SCase
    {
        const char* attributes;
        int type;
        int dateType;
        int decimals;
    };
    const SCase cases[] = {
        {"type='5'", QuestionDate, DateDayTime, 0},
        {"type='6'", QuestionNumeric, DateNone, 15},
        {"type='6' min='0.00' max='99.5'", QuestionNumeric, DateNone, 2},
        {"type='6' min='1.250'", QuestionNumeric, DateNone, 3},
        {"type='6' min='0' max='100'", QuestionNumeric, DateNone, 0},
        {"type='1'", QuestionNumeric, DateNone, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        const QByteArray document =
            QByteArray("<xml><mdm:metadata xmlns:mdm='urn:x'><definition><variable id='a' "
                       "name='A' ") +
            c.attributes + "/></definition></mdm:metadata></xml>";
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions))
            << qPrintable(questionnaire.GetLastError());
        const CQuestion& question = *questionnaire.GetQuestion(0);
        EXPECT_EQ(question.GetTypeQuestion(), c.type);
        EXPECT_EQ(question.GetDateType(), c.dateType);
        EXPECT_EQ(question.GetNbreDecimal(), c.decimals);
    }
}

// What exporters write around the same content: a byte-order mark with CRLF line ends, UTF-16 in
// either byte order, the metadata in a default namespace without the <xml> wrapper, attributes in
// any order, CDATA and entities in label texts wrapped over lines, labels in several languages
// for a shared list's categories. Every form reads alike.
TEST(DimensionsReader, WhatRealExportersWriteIsRead)
{
    const QString document = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"%1\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"mdd.xslt\"?>\n"
        "%2\n"
        " <languages base=\"DE-DE\"><language id=\"0407\" name=\"DE-DE\"/>"
        "<language name=\"EN-GB\" id=\"0809\"/></languages>\n"
        " <definition>\n"
        "  <variable type=\"3\" name=\"Brand\" id=\"v1\" max=\"1\">\n"
        "   <labels context=\"LABEL\">\n"
        "    <text xml:lang=\"de-DE\" context=\"QUESTION\">"
        "<![CDATA[Welche <b>Marke</b>?]]></text>\n"
        "    <text xml:lang=\"en-GB\" context=\"QUESTION\">Which\n"
        "      brand?</text>\n"
        "   </labels>\n"
        "   <categories id=\"_c\" global-name-space=\"-1\">\n"
        "    <categories inline=\"-1\" ref_name=\"_LST\" categoriesref=\"9\" name=\"_LST\" "
        "id=\"_r\"/>\n"
        "    <category name=\"dk\" id=\"c9\" missing=\"dontknow\" exclusive=\"-1\">"
        "<labels context=\"LABEL\"><text xml:lang=\"en-GB\" context=\"QUESTION\">Don&amp;apos;t "
        "know</text><text xml:lang=\"de-DE\" context=\"QUESTION\">Wei&#223; nicht</text>"
        "</labels></category>\n"
        "   </categories>\n"
        "  </variable>\n"
        "  <categories global-name-space=\"0\" name=\"_LST\" id=\"9\">\n"
        "   <category name=\"a\" id=\"b1\"><labels context=\"LABEL\">"
        "<text xml:lang=\"en-GB\" context=\"QUESTION\">A &amp;amp; B</text>"
        "<text xml:lang=\"de-DE\" context=\"QUESTION\">A und B</text></labels></category>\n"
        "  </categories>\n"
        " </definition>\n"
        "%3\n");
    const QString prefixed =
        QStringLiteral("<xml><mdm:metadata xmlns:mdm=\"http://www.spss.com/mr/dm/metadatamodel/Arc "
                       "3/2000-02-04\" data_version=\"9\" id=\"x\">");
    const QString prefixedEnd = QStringLiteral("</mdm:metadata></xml>");
    const QString unwrapped = QStringLiteral("<metadata id=\"x\" xmlns=\"urn:mdm\">");
    const QString unwrappedEnd = QStringLiteral("</metadata>");
    const auto encode = [](QStringEncoder::Encoding encoding, const QString& text) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(text));
    };
    QString crlf = document.arg(QStringLiteral("UTF-8"), prefixed, prefixedEnd);
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const struct
    {
        const char* name;
        QByteArray bytes;
    } forms[] = {
        {"UTF-8", document.arg(QStringLiteral("UTF-8"), prefixed, prefixedEnd).toUtf8()},
        {"UTF-8, mark, CRLF", encode(QStringEncoder::Utf8, crlf)},
        {"UTF-16LE", encode(QStringEncoder::Utf16LE,
                            document.arg(QStringLiteral("UTF-16"), prefixed, prefixedEnd))},
        {"UTF-16BE", encode(QStringEncoder::Utf16BE,
                            document.arg(QStringLiteral("UTF-16"), prefixed, prefixedEnd))},
        {"default namespace",
         document.arg(QStringLiteral("UTF-8"), unwrapped, unwrappedEnd).toUtf8()},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        CQuestionnaire questionnaire;
        ASSERT_TRUE(questionnaire.ReadBuffer(form.bytes, DataBaseDimensions, 1033))
            << qPrintable(questionnaire.GetLastError());
        EXPECT_EQ(questionnaire.GetDefaultLanguageId(), 1031);
        ASSERT_EQ(questionnaire.GetNbreQuestion(), 1);
        const CQuestion& question = *questionnaire.GetQuestion(0);
        EXPECT_EQ(question.GetLocalisedLongCaption(1031), "Welche Marke?");
        EXPECT_EQ(question.GetLocalisedLongCaption(2057), "Which brand?");
        ASSERT_EQ(question.GetNbreModalite(), 2);
        EXPECT_EQ(question.GetModalite(0)->GetEntryCode(), "a");
        EXPECT_EQ(question.GetModalite(0)->GetLocalisedShortCaption(2057), "A & B");
        EXPECT_EQ(question.GetModalite(0)->GetLocalisedShortCaption(1031), "A und B");
        EXPECT_EQ(question.GetModalite(1)->GetLocalisedShortCaption(2057), "Don't know");
        EXPECT_EQ(question.GetModalite(1)->GetLocalisedShortCaption(1031),
                  QString::fromUtf8("Weiß nicht"));
        EXPECT_TRUE(question.GetModalite(1)->IsExclusive());
        EXPECT_TRUE(question.EstNonReponse());
    }
}
