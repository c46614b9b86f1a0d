// Dimensions documents whose questions and loops take their categories from shared lists:
// references followed at their place, lists in lists, inline sublists, cycles and missing lists
// told as warnings, and hostile shapes read in full or refused with a reason.

#include "TestPaths.h"

#include "questionnaire/Questionnaire.h"
#include "questionnaire/StableCode.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qnr;

namespace {

const CQuestion* FindByShortcut(const CQuestionnaire& questionnaire, const char* shortcut)
{
    for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
        if (questionnaire.GetQuestion(i)->GetShortcut() == QLatin1String(shortcut))
            return questionnaire.GetQuestion(i);
    }
    return nullptr;
}

QStringList EntryCodes(const CQuestion& question)
{
    QStringList codes;
    for (int r = 0; r < question.GetNbreModalite(); ++r)
        codes << question.GetModalite(r)->GetEntryCode();
    return codes;
}

// A document of variables (with their own <categories> content, in the design's order) and
// shared lists under <definition>.
QByteArray Document(const QByteArray& variables, const QByteArray& lists)
{
    return "<xml><mdm:metadata xmlns:mdm='urn:x'><definition>" + variables + lists +
           "</definition></mdm:metadata></xml>";
}

// The code of a category that the category map lacks: the one its name gives.
int Named(const char* name)
{
    return StableCodeFromText(QLatin1String(name));
}

QByteArray Reference(const QByteArray& id)
{
    return "<categories name='L" + id + "' categoriesref='" + id + "'/>";
}

class SharedListsDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(questionnaire.Read(qnrtest::DataDir() + QStringLiteral("/shared-lists.mdd"), {},
                                       DataBaseDimensions, 2057))
            << qPrintable(questionnaire.GetLastError());
    }
    const CQuestion& Question(const char* shortcut)
    {
        const CQuestion* question = FindByShortcut(questionnaire, shortcut);
        EXPECT_NE(question, nullptr) << shortcut;
        static const CQuestion none;
        return question ? *question : none;
    }

    CQuestionnaire questionnaire;
};

} // namespace

TEST_F(SharedListsDocument, ReferencesGiveTheListsCategoriesAtTheirPlace)
{
    struct SCase
    {
        const char* shortcut;
        QStringList entryCodes;
        std::vector<int> codes;
    };
    const SCase cases[] = {
        // The shared list, then the question's own "None of these".
        {"Aware", {"brand_a", "brand_b", "brand_c", "none"}, {11, 12, 13, 98}},
        // Own categories before and after it; those the category map lacks take the codes of
        // their names.
        {"Asked",
         {"first", "brand_a", "brand_b", "brand_c", "last"},
         {Named("first"), 11, 12, 13, Named("last")}},
        // A list that refers to another list.
        {"Region", {"north_east", "north_west", "south"}, {1, 2, 3}},
        // An inline sublist among the question's own categories.
        {"Drinks",
         {"water", "tea", "coffee", "juice"},
         {Named("water"), Named("tea"), Named("coffee"), Named("juice")}},
        // A loop over a shared list.
        {"BrandLoop", {"brand_a", "brand_b", "brand_c"}, {11, 12, 13}},
        // Cycles: each list is taken in once.
        {"Cycle", {"from_a", "from_b"}, {Named("from_a"), Named("from_b")}},
        {"Self", {"self"}, {Named("self")}},
        // A list the document lacks: what the question has besides it.
        {"Lost", {"kept"}, {Named("kept")}},
        {"AlsoLost", {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.shortcut);
        const CQuestion& question = Question(c.shortcut);
        EXPECT_EQ(EntryCodes(question), c.entryCodes);
        EXPECT_EQ(question.DonnerCodeModalites(), c.codes);
    }
    // Captions and flags come with the shared categories.
    const CQuestion& aware = Question("Aware");
    ASSERT_EQ(aware.GetNbreModalite(), 4);
    EXPECT_EQ(aware.GetModalite(1)->GetShortCaption(), "Brand B");
    EXPECT_TRUE(aware.GetModalite(3)->IsExclusive());
    EXPECT_TRUE(aware.EstMultiple());
    EXPECT_EQ(aware.GetNbMaxReponse(), 4);
}

TEST_F(SharedListsDocument, LoopsOverASharedListIterateOverIt)
{
    const CQuestion& loop = Question("BrandLoop");
    EXPECT_EQ(loop.GetTypeElement(), ElementLoop);
    EXPECT_EQ(loop.GetTypeQuestion(), LoopCategorical);
    EXPECT_EQ(loop.GetShortCaption(), "For each brand");
    const int index =
        questionnaire.FindQuestionIndex(Question("BrandLoop.Rating").GetCodeQuestion());
    EXPECT_EQ(questionnaire.GetQuestion(questionnaire.GetParentQuestion(index)), &loop);
}

TEST_F(SharedListsDocument, TheDesignsTypesAreNoQuestions)
{
    EXPECT_EQ(questionnaire.GetNbreQuestion(), 10);
    EXPECT_EQ(FindByShortcut(questionnaire, "_LST_BRANDS"), nullptr);
    EXPECT_EQ(FindByShortcut(questionnaire, "_LST_REGIONS"), nullptr);
}

TEST_F(SharedListsDocument, CyclesAndMissingListsAreToldOnceEach)
{
    const QStringList warnings = questionnaire.GetWarnings();
    ASSERT_EQ(warnings.size(), 3) << qPrintable(warnings.join(u'\n'));
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("\"_LST_A\""))) << qPrintable(warnings[0]);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("cycle"))) << qPrintable(warnings[0]);
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("\"_LST_SELF\""))) << qPrintable(warnings[1]);
    // The missing list by its name, with the question that uses it first and the file.
    EXPECT_TRUE(warnings[2].contains(QStringLiteral("\"_LST_GONE\""))) << qPrintable(warnings[2]);
    EXPECT_TRUE(warnings[2].contains(QStringLiteral("\"Lost\""))) << qPrintable(warnings[2]);
    EXPECT_TRUE(warnings[2].contains(QStringLiteral("shared-lists.mdd")))
        << qPrintable(warnings[2]);

    // A copy keeps them; reading again, and a failed read, start afresh.
    const CQuestionnaire copy(questionnaire);
    EXPECT_EQ(copy.GetWarnings(), warnings);
    ASSERT_TRUE(questionnaire.ReadBuffer(Document("<variable id='a' name='A' type='2'/>", ""),
                                         DataBaseDimensions));
    EXPECT_TRUE(questionnaire.GetWarnings().isEmpty());
    CQuestionnaire failed(copy);
    EXPECT_FALSE(failed.ReadBuffer("<xml/>", DataBaseDimensions));
    EXPECT_TRUE(failed.GetWarnings().isEmpty());
}

// A list that an older document names with ref, and one defined after the variable using it.
TEST(DimensionsSharedLists, RefNamesAListToo)
{
    const QByteArray document =
        Document("<variable id='a' name='A' type='3' max='1'><categories ref='s'/></variable>"
                 "<variable id='b' name='B' type='3' max='1'><categories>"
                 "<categories name='own'><category id='o' name='own_first'/></categories>" +
                     Reference("s") + "</categories></variable>",
                 "<categories id='s' name='shared'><category id='x' name='x'/><category id='y' "
                 "name='y'/></categories>");
    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(document, DataBaseDimensions))
        << qPrintable(questionnaire.GetLastError());
    ASSERT_EQ(questionnaire.GetNbreQuestion(), 2);
    EXPECT_EQ(EntryCodes(*questionnaire.GetQuestion(0)), (QStringList{"x", "y"}));
    EXPECT_EQ(EntryCodes(*questionnaire.GetQuestion(1)), (QStringList{"own_first", "x", "y"}));
    EXPECT_TRUE(questionnaire.GetWarnings().isEmpty());
}

// Shapes of a hostile document: lists chained thousands deep, a list used by thousands of
// questions, cycles through many lists. Each is read in full, without recursion on the list
// chain; a document whose lists multiply beyond the reader's budget is refused with a reason.
TEST(DimensionsSharedLists, HostileListsAreReadOrRefusedWithAReason)
{
    constexpr int kDeep = 5000;
    QByteArray chain;
    for (int i = 0; i < kDeep; ++i)
        chain += "<categories id='" + QByteArray::number(i) + "' name='L" + QByteArray::number(i) +
                 "'><category id='c" + QByteArray::number(i) + "' name='c" + QByteArray::number(i) +
                 "'/>" + (i + 1 < kDeep ? Reference(QByteArray::number(i + 1)) : QByteArray()) +
                 "</categories>";
    // Lists that only stand for the next one, ending in an empty list, then one category.
    QByteArray aliases;
    for (int i = 0; i < kDeep; ++i)
        aliases += "<categories id='e" + QByteArray::number(i) + "' name='E'>" +
                   (i + 1 < kDeep ? Reference("e" + QByteArray::number(i + 1)) : QByteArray()) +
                   "</categories>";
    QByteArray users;
    for (int i = 0; i < 3000; ++i)
        users += "<variable id='v" + QByteArray::number(i) + "' name='V" + QByteArray::number(i) +
                 "' type='3' max='1'><categories>" + Reference("e0") +
                 "<category id='k' name='k'/></categories></variable>";
    // Every list of a ring of 1000 takes in the next; the last takes in the first.
    QByteArray ring;
    for (int i = 0; i < 1000; ++i)
        ring += "<categories id='r" + QByteArray::number(i) +
                "' name='R'><category id='q' "
                "name='q'/>" +
                Reference("r" + QByteArray::number((i + 1) % 1000)) + "</categories>";

    CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(
        Document("<variable id='d' name='Deep' type='3'><categories>" + Reference("0") +
                     "</categories></variable><variable id='r' name='Ring' type='3'>"
                     "<categories>" +
                     Reference("r500") + "</categories></variable>" + users,
                 chain + aliases + ring),
        DataBaseDimensions))
        << qPrintable(questionnaire.GetLastError());
    ASSERT_EQ(questionnaire.GetNbreQuestion(), 2 + 3000);
    const CQuestion& deep = *questionnaire.GetQuestion(0);
    ASSERT_EQ(deep.GetNbreModalite(), kDeep);
    EXPECT_EQ(deep.GetModalite(kDeep - 1)->GetEntryCode(), "c4999");
    EXPECT_EQ(questionnaire.GetQuestion(1)->GetNbreModalite(), 1000);
    EXPECT_EQ(EntryCodes(*questionnaire.GetQuestion(3001)), QStringList{"k"});
    EXPECT_EQ(questionnaire.GetWarnings().size(), 1)
        << qPrintable(questionnaire.GetWarnings().join(u'\n'));

    // Each list taken in twice by the one above it: 2^40 categories.
    QByteArray doubling;
    for (int i = 0; i < 40; ++i) {
        const QByteArray next = QByteArray::number(i + 1);
        doubling += "<categories id='" + QByteArray::number(i) + "'>" + Reference(next) +
                    Reference(next) + "</categories>";
    }
    doubling += "<categories id='40'><category id='x' name='x'/></categories>";
    CQuestionnaire refused;
    EXPECT_FALSE(refused.ReadBuffer(Document("<variable id='a' name='A' type='3'><categories>" +
                                                 Reference("0") + "</categories></variable>",
                                             doubling),
                                    DataBaseDimensions));
    EXPECT_TRUE(refused.GetLastError().contains(QStringLiteral("more than 500000 categories")))
        << qPrintable(refused.GetLastError());
    EXPECT_EQ(refused.GetNbreQuestion(), 0);
}

// A document cut anywhere, within a shared list or a reference to one, is refused with a reason
// that names it, and leaves nothing read.
TEST(DimensionsSharedLists, ACutDocumentIsRefusedWithItsName)
{
    QFile file(qnrtest::DataDir() + QStringLiteral("/shared-lists.mdd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    for (const char* marker : {"<categories id=\"305\"", "categoriesref=\"306\"",
                               "<category id=\"g2\"", "</definition>"}) {
        const qsizetype cut = document.indexOf(marker) + 12;
        ASSERT_GT(cut, 12) << marker;
        CQuestionnaire questionnaire;
        EXPECT_FALSE(questionnaire.ReadBuffer(document.left(cut), DataBaseDimensions, 2057,
                                              QStringLiteral("shared-lists.mdd")))
            << marker;
        EXPECT_TRUE(
            questionnaire.GetLastError().startsWith(QStringLiteral("\"shared-lists.mdd\", line ")))
            << qPrintable(questionnaire.GetLastError());
        EXPECT_EQ(questionnaire.GetNbreQuestion(), 0);
        EXPECT_TRUE(questionnaire.GetWarnings().isEmpty());
    }
}
