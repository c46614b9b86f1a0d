/*
 * Tests the comparison that lists the differences between a campaign question or response and its
 * source questionnaire item. Each test builds an SQuestionPair or SModalityPair whose two sides
 * agree, changes one side, and checks the kinds and caption languages in the returned CDiffList.
 * The Differences fixture owns the app whose question, response and language options the
 * comparisons read, so a test switches kinds on or off through app before calling Differences().
 * Question kinds are reported with default options, while response kinds are reported only once
 * switched on.
 */
#include "support/DiffsTestWaveApp.h"
#include "support/QStringPrinter.h"

#include "DiffListKinds.h"
#include "model/Campaign.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/Differences.h"
#include "support/LanguageIds.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pelko_wave;

namespace {

// The language of each entry ("-" for an entry without caption detail).
std::vector<int> Languages(const CDiffList& diffs)
{
    std::vector<int> languages;
    for (const auto& [kind, detail] : diffs) {
        // A detail that is not a caption difference, including a null detail, gives -1, so the
        // list keeps one value per entry and lines up with Kinds.
        const auto* caption = dynamic_cast<const CCaptionDiffInfo*>(detail.get());
        languages.push_back(caption ? caption->GetLanguageId() : -1);
    }
    return languages;
}

// A campaign question and its source question that agree on every property, captions in English
// and French.
struct SQuestionPair
{
    CQuestion Question;
    qnr::CQuestion Source;

    SQuestionPair()
    {
        Question.SetShortcut(QStringLiteral("Q1"));
        Question.SetIndent(2);
        Question.SetElementType(1);
        Question.SetQuestionType(1);
        Question.SetMaxResponseCount(3);
        Question.SetDecimals(1);
        Question.SetMinValue(1.5);
        Question.SetMaxValue(100);
        Question.SetLinkQuestionId(7);
        Question.SetDateType(0);
        Question.SetUserData(QStringLiteral("extra"));
        Question.SetQuestionClassId(2);
        // Versions are "1;" here and {1} on the source, and the class is 2 here and 0 on the
        // source. The pair still has no differences, because the kind table shows that neither
        // kind is ever reported.
        Question.SetVersions(QStringLiteral("1;"));
        Question.SetShortCaption(kEnglishUk, QStringLiteral("Visits"));
        Question.SetLongCaption(kEnglishUk, QStringLiteral("How often do you visit?"));
        Question.SetShortCaption(kFrench, QStringLiteral("Visites"));
        Question.SetLongCaption(kFrench, QStringLiteral("Combien de fois ?"));

        Source.SetShortcut(QStringLiteral("Q1"));
        Source.SetIndent(2);
        Source.SetTypeElement(1);
        Source.SetTypeQuestion(1);
        Source.SetNbMaxReponse(3);
        Source.SetNbreDecimal(1);
        // SetBornes sets the minimum and the maximum together, so a case that changes one bound
        // passes the other one unchanged (1.5, 99 only lowers the maximum).
        Source.SetBornes(1.5, 100);
        Source.SetCodeQuestionSource(12);
        Source.SetUserData(QStringLiteral("extra"));
        Source.SetQuestionClass(0);
        Source.SetVersions({1});
        // SetCaptions takes the long caption first and the short one second, the reverse of the
        // campaign setters' order of use above.
        Source.SetCaptions(kEnglishUk, QStringLiteral("How often do you visit?"),
                           QStringLiteral("Visits"));
        Source.SetCaptions(kFrench, QStringLiteral("Combien de fois ?"), QStringLiteral("Visites"));
    }
    CDiffList Differences()
    {
        CDiffList diffs{{99, nullptr}}; // emptied first
        const bool differ =
            GetQuestionDifferences(InstalledDifferenceSettings(), Question, Source, diffs);
        // The return value must agree with the list: it is true exactly when at least one entry
        // was left in it.
        EXPECT_EQ(differ, !diffs.empty());
        return diffs;
    }
};

// A campaign response and its source response that agree on every compared property, with captions
// in English and French. The versions are again spelled "1;" against {1}.
struct SModalityPair
{
    CModality Modality;
    qnr::CModalite Source;

    SModalityPair()
    {
        Modality.SetValue(3);
        Modality.SetEntryCode(QStringLiteral("a"));
        Modality.SetRotationBehaviour(1);
        Modality.SetUserData(QStringLiteral("x"));
        Modality.SetVersions(QStringLiteral("1;"));
        Modality.SetShortCaption(kEnglishUk, QStringLiteral("Yes"));
        Modality.SetShortCaption(kFrench, QStringLiteral("Oui"));
        Source.SetValue(3);
        Source.SetEntryCode(QStringLiteral("a"));
        Source.SetRotationBehaviour(1);
        Source.SetUserData(QStringLiteral("x"));
        Source.SetVersions({1});
        Source.SetShortCaption(kEnglishUk, QStringLiteral("Yes"));
        Source.SetShortCaption(kFrench, QStringLiteral("Oui"));
    }
    CDiffList Differences()
    {
        CDiffList diffs{{99, nullptr}};
        const bool differ =
            GetModalityDifferences(InstalledDifferenceSettings(), Modality, Source, diffs);
        EXPECT_EQ(differ, !diffs.empty());
        return diffs;
    }
};

class Differences : public ::testing::Test
{
protected:
    // English (UK) is made the campaign's default language, which the default-language-only
    // caption check relies on.
    Differences() { app.Campaign->SetDefaultLanguageId(kEnglishUk); }
    CDiffsTestWaveApp app;
};

using CQuestionChange = std::function<void(CQuestion&, qnr::CQuestion&)>;

// One row of the question kind table: the kind that is switched in the options, the change made to
// a fresh pair, and the single kind expected back.
struct SQuestionKindCase
{
    int Kind;
    CQuestionChange Change;
    // The kind reported; -1 when the change is never reported.
    int Reported;
};

// One change per question property; hidden kinds and the link question are never compared.
const std::vector<SQuestionKindCase>& QuestionKindCases()
{
    // Built once and shared by two tests. Each Change alters whichever side has the setter for
    // that property. A case's Kind is also the option the per-kind test switches off.
    static const std::vector<SQuestionKindCase> cases = {
        {0, [](CQuestion& q, qnr::CQuestion&) { q.SetIsDeleted(1); }, -1},
        {1, [](CQuestion& q, qnr::CQuestion&) { q.SetOrder(40); }, -1},
        {2, [](CQuestion& q, qnr::CQuestion&) { q.SetShortcut(QStringLiteral("Q1b")); }, 2},
        {3, [](CQuestion& q, qnr::CQuestion&) { q.SetIndent(3); }, 3},
        {4, [](CQuestion&, qnr::CQuestion& s) { s.SetTypeElement(2); }, 4},
        {5, [](CQuestion&, qnr::CQuestion& s) { s.SetTypeQuestion(5); }, 5},
        {6, [](CQuestion&, qnr::CQuestion& s) { s.SetNonReponse(true); }, 6},
        {7, [](CQuestion& q, qnr::CQuestion&) { q.SetIsSemiOpen(1); }, 7},
        {8, [](CQuestion&, qnr::CQuestion& s) { s.SetEchelle(true); }, 8},
        {9, [](CQuestion& q, qnr::CQuestion&) { q.SetIsMultiple(1); }, 9},
        {10, [](CQuestion&, qnr::CQuestion& s) { s.SetClasse(true); }, 10},
        {11, [](CQuestion& q, qnr::CQuestion&) { q.SetMaxResponseCount(4); }, 11},
        {12, [](CQuestion&, qnr::CQuestion& s) { s.SetNbreDecimal(2); }, 12},
        {13, [](CQuestion& q, qnr::CQuestion&) { q.SetMinValue(2.5); }, 13},
        {14, [](CQuestion&, qnr::CQuestion& s) { s.SetBornes(1.5, 99); }, 14},
        {15, [](CQuestion&, qnr::CQuestion& s) { s.SetLevelLink(true); }, 15},
        {16, [](CQuestion& q, qnr::CQuestion&) { q.SetLinkQuestionId(8); }, -1},
        {17, [](CQuestion& q, qnr::CQuestion&) { q.SetIsProbabilityQuestion(1); }, 17},
        {18, [](CQuestion&, qnr::CQuestion& s) { s.SetDateType(3); }, 18},
        {19, [](CQuestion& q, qnr::CQuestion&) { q.SetQuestionClassId(5); }, -1},
        {20, [](CQuestion&, qnr::CQuestion& s) { s.SetVersions({2}); }, -1},
        {21, [](CQuestion& q, qnr::CQuestion&) { q.SetUserData(QStringLiteral("other")); }, 21},
        {22, [](CQuestion&, qnr::CQuestion& s) { s.SetDevelopperNiveau(true); }, 22},
        {23,
         [](CQuestion& q, qnr::CQuestion&) { q.SetShortCaption(kEnglishUk, QStringLiteral("V")); },
         23},
        {24,
         [](CQuestion&, qnr::CQuestion& s) {
             // Only the French long caption changes and the short one stays "Visites". This is
             // reported as 24, while the short-caption change above is 23.
             s.SetCaptions(kFrench, QStringLiteral("Quand ?"), QStringLiteral("Visites"));
         },
         24},
    };
    return cases;
}

} // namespace

TEST_F(Differences, EqualItemsHaveNone)
{
    SQuestionPair questions;
    EXPECT_TRUE(questions.Differences().empty());
    SModalityPair responses;
    // Response kinds 0 to 11 are all switched on first, so an empty list shows that the agreeing
    // pair has no difference under any option, not just that nothing was looked for.
    for (int kind = 0; kind < 12; ++kind)
        app.ModalityDiffs.SetEnabled(kind, true);
    EXPECT_TRUE(responses.Differences().empty());
}

TEST_F(Differences, EachQuestionKindIsReportedAloneAndCanBeSwitchedOff)
{
    for (const SQuestionKindCase& c : QuestionKindCases()) {
        SCOPED_TRACE(c.Kind);
        // The options are reset to their defaults for each case, because the previous case left
        // one kind switched off.
        app.QuestionDiffs = CQuestionDiffsOptions();
        SQuestionPair pair;
        c.Change(pair.Question, pair.Source);
        const std::vector<int> expected =
            c.Reported < 0 ? std::vector<int>{} : std::vector<int>{c.Reported};
        EXPECT_EQ(Kinds(pair.Differences()), expected);

        // The same change with the kind switched off in the options is not looked for; every
        // other kind still is.
        app.QuestionDiffs.SetEnabled(c.Kind, false);
        EXPECT_TRUE(pair.Differences().empty());
        app.QuestionDiffs.SetEnabled(c.Kind, true);
        // Switching off an unrelated kind must not change the result. That kind is 2, or 3 when
        // the case itself is kind 2.
        app.QuestionDiffs.SetEnabled(c.Kind == 2 ? 3 : 2, false);
        EXPECT_EQ(Kinds(pair.Differences()), expected);
    }
}

TEST_F(Differences, QuestionKindsComeInAscendingOrder)
{
    SQuestionPair pair;
    // All changes are applied to one pair. Each reported kind then appears once in ascending
    // order, and 0, 1, 16, 19 and 20 are absent, as in the table.
    for (const SQuestionKindCase& c : QuestionKindCases())
        c.Change(pair.Question, pair.Source);
    EXPECT_EQ(
        Kinds(pair.Differences()),
        (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 21, 22, 23, 24}));
}

TEST_F(Differences, ComparisonRules)
{
    struct SCase
    {
        const char* Name;
        CQuestionChange Change;
        bool Differ;
    };
    const SCase cases[] = {
        {"shortcut in other letter case",
         [](CQuestion& q, qnr::CQuestion&) { q.SetShortcut(QStringLiteral("q1")); }, false},
        {"user data in other letter case",
         [](CQuestion& q, qnr::CQuestion&) { q.SetUserData(QStringLiteral("EXTRA")); }, false},
        {"flags 1 and 2 are both set",
         [](CQuestion& q, qnr::CQuestion& s) {
             // A scale value of 2 against the source's true gives no difference, so 2 counts as
             // set just as 1 does.
             q.SetIsScale(2);
             s.SetEchelle(true);
         },
         false},
        {"minimum 100 and 100.005",
         [](CQuestion& q, qnr::CQuestion& s) {
             // Minimum bounds: 100 against 100.005 is equal, but 100.05 differs, and at zero even
             // 0.00001 differs. The tolerance is therefore not a fixed absolute amount.
             q.SetMinValue(100);
             s.SetBornes(100.005, 100);
         },
         false},
        {"minimum 100 and 100.05",
         [](CQuestion& q, qnr::CQuestion& s) {
             q.SetMinValue(100);
             s.SetBornes(100.05, 100);
         },
         true},
        {"minimum 0 and 0.00001",
         [](CQuestion& q, qnr::CQuestion& s) {
             q.SetMinValue(0);
             s.SetBornes(0.00001, 100);
         },
         true},
        {"date types 1 and 3 are integers, not flags",
         [](CQuestion& q, qnr::CQuestion& s) {
             // Date types are compared as whole values, so 1 and 3 differ.
             q.SetDateType(1);
             s.SetDateType(3);
         },
         true},
        {"develop levels 2 against the source's 1",
         [](CQuestion& q, qnr::CQuestion& s) {
             // Develop levels of 2 against the source's true do differ, unlike the scale case, so
             // this property is not treated as a plain set/unset flag.
             q.SetIsDevelopLevels(2);
             s.SetDevelopperNiveau(true);
         },
         true},
        {"caption in other letter case",
         [](CQuestion& q, qnr::CQuestion&) {
             // Captions compare without regard to letter case, so "VISITES" matches the source's
             // "Visites".
             q.SetShortCaption(kFrench, QStringLiteral("VISITES"));
         },
         false},
    };
    for (const SCase& c : cases) {
        SQuestionPair pair;
        c.Change(pair.Question, pair.Source);
        EXPECT_EQ(!pair.Differences().empty(), c.Differ) << c.Name;
    }
}

TEST_F(Differences, CaptionsDifferPerLanguage)
{
    // Two languages that differ: two entries of one kind, in the source's language order.
    SQuestionPair pair;
    pair.Question.SetShortCaption(kFrench, QStringLiteral("Autre"));
    pair.Question.SetShortCaption(kEnglishUk, QStringLiteral("Other"));
    CDiffList diffs = pair.Differences();
    EXPECT_EQ(Kinds(diffs), (std::vector<int>{23, 23}));
    EXPECT_EQ(Languages(diffs), (std::vector<int>{kEnglishUk, kFrench}));

    // Only the default language is compared when the language options say so.
    app.LanguageSettings.SetCompareCaptionsInDefaultLangOnly(1);
    // This relies on the fixture making English the default. The French difference is then
    // dropped, and once English agrees nothing is left.
    EXPECT_EQ(Languages(pair.Differences()), (std::vector<int>{kEnglishUk}));
    pair.Question.SetShortCaption(kEnglishUk, QStringLiteral("Visits"));
    EXPECT_TRUE(pair.Differences().empty());
    app.LanguageSettings.SetCompareCaptionsInDefaultLangOnly(0);

    // A language the campaign question has no caption in differs unless the source's text is
    // empty.
    SQuestionPair german;
    // Only the long caption of language 1031 has text, so one kind-24 entry results for that
    // language. The empty short caption adds none.
    german.Source.SetCaptions(1031, QStringLiteral("Wie oft?"), QString());
    diffs = german.Differences();
    EXPECT_EQ(Kinds(diffs), (std::vector<int>{24}));
    EXPECT_EQ(Languages(diffs), (std::vector<int>{1031}));
}

TEST_F(Differences, ResponseKindsAreLookedForOnlyWhenSwitchedOn)
{
    SModalityPair pair;
    pair.Modality.SetValue(4);
    pair.Modality.SetIsExclusive(1);
    pair.Modality.SetRotationBehaviour(2);
    pair.Modality.SetUserData(QStringLiteral("y"));
    pair.Modality.SetShortCaption(kFrench, QStringLiteral("Si"));
    // Hidden kinds: never compared, even switched on.
    pair.Modality.SetEntryCode(QStringLiteral("b"));
    pair.Modality.SetVersions(QStringLiteral("2;"));
    pair.Modality.SetIsDeleted(1);
    pair.Modality.SetModalityOrder(8);
    pair.Modality.SetQuestionId(77);

    // With no response kind switched on, the many changes above produce no entry.
    EXPECT_TRUE(pair.Differences().empty());
    for (int kind = 0; kind < 12; ++kind)
        app.ModalityDiffs.SetEnabled(kind, true);
    CDiffList diffs = pair.Differences();
    // Five entries come back for the five compared changes, and only the caption entry, kind 9,
    // carries a language.
    EXPECT_EQ(Kinds(diffs), (std::vector<int>{3, 5, 6, 8, 9}));
    EXPECT_EQ(Languages(diffs), (std::vector<int>{-1, -1, -1, -1, kFrench}));

    // Switching off 5 and 9 removes exactly those entries and leaves the others in the same order.
    app.ModalityDiffs.SetEnabled(5, false);
    app.ModalityDiffs.SetEnabled(9, false);
    EXPECT_EQ(Kinds(pair.Differences()), (std::vector<int>{3, 6, 8}));
}

TEST_F(Differences, ResponseRules)
{
    app.ModalityDiffs.SetEnabled(3, true);
    app.ModalityDiffs.SetEnabled(9, true);
    SModalityPair pair;
    // Values compare as reals with the model's tolerance.
    pair.Modality.SetValue(1000);
    pair.Source.SetValue(1000.1);
    EXPECT_TRUE(pair.Differences().empty());
    pair.Source.SetValue(1001);
    EXPECT_EQ(Kinds(pair.Differences()), (std::vector<int>{3}));
    // The value is restored so that the caption check below reports only kind 9.
    pair.Source.SetValue(1000);

    // An empty source caption in a language the campaign response lacks still differs.
    pair.Source.SetShortCaption(1031, QString());
    // Unlike question captions, a source response caption with empty text still yields an entry
    // for language 1031.
    const CDiffList diffs = pair.Differences();
    EXPECT_EQ(Kinds(diffs), (std::vector<int>{9}));
    EXPECT_EQ(Languages(diffs), (std::vector<int>{1031}));
}
