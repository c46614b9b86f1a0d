/*
 * Tests how matchings inherited from a parent volume are checked, broken, kept and applied. The
 * fixture builds a parent volume in wave 1 and a volume in wave 2 that inherits from it. Inherited
 * adds a campaign question matched only in the parent. MatchQuestions runs the question pass with
 * reporting on and keeps only report lines about inheritance. The tests cover each reason a
 * matching breaks (missing source code, low n-gram score, type or loop differences), the
 * alternating line classes in the report, response-level checks including placeholder captions,
 * and how ApplyInheritedMatchings ends broken matchings or throws CReconcileStop on the command
 * line.
 */
#include "EngineFixtures.h"
#include "support/QStringPrinter.h"
#include "support/TestWaveApp.h"

#include "app/EngineSettings.h"
#include "model/OptionRecords.h"
#include "reconcile/InheritedMatchingChecks.h"
#include "reconcile/QuestionMatching.h"
#include "reconcile/ReconcileResults.h"
#include "reconcile/ReconcileRun.h"
#include "reconcile/ResponseMatching.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace engine_test;

namespace {

// Volume 1 of wave 1 holds the matchings; volume 2 of wave 2 inherits from it.
class InheritedMatchingChecksTest : public ::testing::Test
{
protected:
    // The trailing 1 on the second volume ties it to volume 1 as its parent. Both the campaign and
    // the questionnaire language are set to kLanguage, so captions on both sides are read in the
    // same language.
    InheritedMatchingChecksTest()
    {
        parent = AddVolume(campaign, *AddWave(campaign, 1), 1, {1}, {2});
        volume = AddVolume(campaign, *AddWave(campaign, 2), 2, {1}, {2}, 1);
        SetCurrentLanguageId(kLanguage);
        SetCurrentQuestionnaireLanguage(kLanguage);
    }

    // A campaign question matched in the parent to the source code.
    CQuestion* Inherited(int id, const QString& shortcut, int code, int type = 1)
    {
        // The shortcut also serves as the caption. The matching is recorded only in the parent, so
        // the volume reaches it only through inheritance.
        CQuestion* question = AddQuestion(campaign, id, shortcut, shortcut, 1, type);
        MatchQuestion(*parent, id, code);
        return question;
    }

    // The question lines of the check in the report.
    QStringList MatchQuestions()
    {
        // The report is cleared so the returned lines come from this pass only. The
        // case-insensitive filter keeps the header, the broken-match lines and the summary line.
        report.clear();
        MatchVolumeQuestions(report, *volume, 2, campaign,
                             {.ReportFlag = true, .Matching = GetMatchingSettings(&app)});
        return ReportLines(report).filter(QStringLiteral("inherit"), Qt::CaseInsensitive);
    }

    CTestWaveApp app;
    // This reference is bound from app.Campaign, so app must stay declared above it to be
    // constructed first.
    CCampaign& campaign = *app.Campaign;
    CVolume* parent = nullptr;
    CVolume* volume = nullptr;
    QString report;
};

TEST_F(InheritedMatchingChecksTest, AMissingSourceCodeBreaksTheMatchingAndFreesTheQuestion)
{
    Inherited(10, "AGE", 100);
    // The volume's source has code 200, not the inherited 100.
    AddSourceQuestion(*volume, 200, "AGE", "");
    EXPECT_EQ(MatchQuestions(),
              (QStringList{
                  "indent0 color0|Checking inherited question matchings (1) for validity in this "
                  "volume",
                  "indent1 font color1|Broken inherited match for campaign question \"AGE\" (ID "
                  "10) to source question with code 100 because there is no source question in "
                  "the volume with that source code",
                  "indent1 font color2|0 of 1 inherited matchings are still valid in this volume",
              }));
    // BrokenInherited is keyed by the source code of the broken matching, not by the campaign
    // question id.
    EXPECT_EQ(volume->GetQuestionIndex().BrokenInherited, std::set<QString>{"100"});
    // The freed question is then paired by the scan with source 200, which has the same shortcut.
    EXPECT_EQ(NewQuestionPairs(*volume), QStringList{"10>200"});
}

TEST_F(InheritedMatchingChecksTest, WithParentValuesAFreedQuestionIsMatchedByItsParentSourceText)
{
    // The campaign's own shortcut drifted; the parent's source question has the one the volume's
    // source has, under another code, so the inherited matching breaks and the scan decides.
    Inherited(10, "OLD", 100);
    AddSourceQuestion(*parent, 100, "AGE", "");
    AddSourceQuestion(*volume, 200, "AGE", "");
    // Without parent values, "OLD" is compared with "AGE" and no pair is made. With them, the
    // parent's source text "AGE" matches source 200.
    for (const bool parentValues : {false, true}) {
        volume->SetMatchUsingAncestorValues(parentValues ? 1 : 0);
        MatchQuestions();
        EXPECT_EQ(NewQuestionPairs(*volume), parentValues ? QStringList{"10>200"} : QStringList{})
            << parentValues;
    }
}

TEST_F(InheritedMatchingChecksTest, TheReservedQuestionIsNeverCheckedNorBroken)
{
    // The reserved question and its matching in the parent are created first. The header below
    // still counts one matching, so the reserved one is not included.
    ASSERT_NE(campaign.CreateReservedQuestion(1, "Analysis", kLanguage), nullptr);
    ASSERT_NE(campaign.CreateReservedQuestionMatching(parent), nullptr);
    Inherited(10, "AGE", 100);
    AddSourceQuestion(*volume, 100, "AGE", "");
    EXPECT_EQ(MatchQuestions().first(),
              "indent0 color0|Checking inherited question matchings (1) for validity in this "
              "volume");
    EXPECT_TRUE(volume->GetQuestionIndex().BrokenInherited.empty());
}

TEST_F(InheritedMatchingChecksTest, KeptMatchingsTakeTheirItemsOutOfTheCandidates)
{
    Inherited(10, "AGE", 100);
    AddSourceQuestion(*volume, 100, "AGE", "");
    // With nothing broken the summary uses the singular "is" and colour class 1.
    EXPECT_EQ(MatchQuestions().last(),
              "indent1 font color1|1 of 1 inherited matchings is still valid in this volume");
    // The kept pair removes both the question and its source from every candidate list, so no new
    // matching is proposed.
    EXPECT_TRUE(volume->GetQuestionIndex().NewMatchings.isEmpty());
    EXPECT_TRUE(volume->GetQuestionIndex().UnmatchedQuestions.isEmpty());
    EXPECT_TRUE(volume->GetQuestionIndex().UnmatchedSources.isEmpty());
}

TEST_F(InheritedMatchingChecksTest, ADriftedShortcutBreaksOnlyWithTheNGramAnalysis)
{
    Inherited(10, "Q1a", 100);
    AddSourceQuestion(*volume, 100, "Q1b", "");
    // #Q, Q1, 1A against #Q, Q1, 1B: 2 * 2 / 6.
    EXPECT_EQ(MatchQuestions().value(1),
              "indent1 font color1|Broken inherited match for campaign question \"Q1a\" (ID 10) "
              "to source question \"Q1b\" with code 100 because the ngram value for the question "
              "shortcuts was too low (0.666667)");

    // With n-gram analysis off, the drifted shortcut no longer breaks the matching.
    app.NGramSettings.SetEnableNGramAnalysis(0);
    MatchQuestions();
    EXPECT_TRUE(volume->GetQuestionIndex().BrokenInherited.empty());
}

TEST_F(InheritedMatchingChecksTest, TypesAndLoopsBreakEvenWithoutTheNGramAnalysis)
{
    app.NGramSettings.SetEnableNGramAnalysis(0);
    // Question 10 is open (type 4) but its source is closed (type 1), so the types differ.
    Inherited(10, "OPEN", 100, /*open*/ 4);
    Inherited(11, "LOOP", 101);
    Inherited(12, "INNER", 102)->SetIndent(1);
    campaign.GetQuestionById(11)->SetElementType(2);
    // Indent 2 puts question 12 under loop question 11. Its source, with last argument 1, sits
    // outside the loop.
    campaign.GetQuestionById(12)->SetIndent(2); // inside loop 11
    AddSourceQuestion(*volume, 100, "OPEN", "", /*closed*/ 1);
    AddSourceQuestion(*volume, 101, "LOOP", "", 1, 2);
    AddSourceQuestion(*volume, 102, "INNER", "", 1, 1, 1); // not in the loop any more
    const QStringList lines = MatchQuestions();
    // The four lines are the header, the two broken matchings and the summary. Loop question 11
    // stays matched because its types agree.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].contains("(ID 10) to source question \"OPEN\" with code 100 because the "
                                  "questions are of different question or element types"));
    EXPECT_TRUE(lines[2].contains("(ID 12) to source question \"INNER\" with code 102 because the "
                                  "loop ancestry of the questions is different"));
    EXPECT_EQ(volume->GetQuestionIndex().BrokenInherited, (std::set<QString>{"100", "102"}));
}

TEST_F(InheritedMatchingChecksTest, BrokenLinesAlternateTheirBackground)
{
    // None of the three codes 100 to 102 exists in the volume, so all three matchings break.
    for (int i = 0; i < 3; ++i)
        Inherited(10 + i, QStringLiteral("Q%1").arg(i), 100 + i);
    AddSourceQuestion(*volume, 999, "OTHER", "");
    QStringList classes;
    for (const QString& line : MatchQuestions())
        classes << line.section(u'|', 0, 0);
    // The header uses colour 0. The broken lines and the summary alternate colours 1 and 2.
    EXPECT_EQ(classes, (QStringList{"indent0 color0", "indent1 font color1", "indent1 font color2",
                                    "indent1 font color1", "indent1 font color2"}));
}

TEST_F(InheritedMatchingChecksTest, ResponsesBreakOnMissingCodesAndDriftedCaptions)
{
    CQuestion* question = Inherited(10, "Q1", 100);
    AddResponses(campaign, *question, 1, {"Yes", "No", "Maybe"});
    // Responses 1 to 3 are matched in the parent to source codes 11, 12 and 13. The volume's
    // source has 11 and a drifted 12, but no 13.
    MatchResponse(*parent, 10, 1, 11);
    MatchResponse(*parent, 10, 2, 12);
    MatchResponse(*parent, 10, 3, 13);
    qnr::CQuestion* source = AddSourceQuestion(*volume, 100, "Q1", "");
    AddSourceResponse(*source, 11, "Yes");
    AddSourceResponse(*source, 12, "Nope"); // drifted
    report.clear();
    MatchQuestionResponses(report, *volume, *question, *source, 2,
                           {.ReportFlag = true, .Matching = GetMatchingSettings(&app)});
    const QStringList lines = ReportLines(report);
    EXPECT_EQ(lines.value(1), "indent1 color0|Checking inherited response matchings (3) of "
                              "question \"Q1\" for validity in this volume");
    EXPECT_EQ(lines.value(2),
              "indent2 font color1|Broken inherited match for campaign response \"No\" (ID 2) to "
              "source response \"Nope\" with code 12 because the ngram value for the response "
              "short captions was too low (0.666667).");
    EXPECT_EQ(lines.value(3), "indent2 font color2|Broken inherited match for campaign response "
                              "\"Maybe\" (ID 3) to source response with code 13 because there is "
                              "no source response in the volume with that source code");
    EXPECT_EQ(lines.value(4),
              "indent2 font color1|1 of 3 inherited matchings is still valid in this volume");
    // "Nope" scores too low for the caption scan as well: it is a new response.
    EXPECT_EQ(question->GetResponseIndex().UnmatchedSources, QList<QString>{"12"});

    // With n-gram analysis off, only the missing code 13 breaks. The drift of 12 is not checked.
    app.NGramSettings.SetEnableNGramAnalysis(0);
    MatchQuestionResponses(report, *volume, *question, *source, 2,
                           {.Matching = GetMatchingSettings(&app)});
    EXPECT_EQ(question->GetResponseIndex().BrokenInherited, std::set<QString>{"13"});
}

// A caption made only of insertion markers tells nothing of a drift, on either side and as the
// parent's source value: the inherited response matchings stand on their codes.
TEST_F(InheritedMatchingChecksTest, APlaceholderCaptionBreaksNoInheritedResponseMatching)
{
    CQuestion* question = Inherited(10, "Q1", 100);
    AddResponses(campaign, *question, 1, {"{@}", "Yes", "Maybe"});
    for (int r = 1; r <= 3; ++r)
        MatchResponse(*parent, 10, r, 10 + r);
    qnr::CQuestion* parentSource = AddSourceQuestion(*parent, 100, "Q1", "");
    AddSourceResponses(*parentSource, 11, {"{@}", "Yes", "{@}"});
    qnr::CQuestion* source = AddSourceQuestion(*volume, 100, "Q1", "");
    // Pairs by code: "{@}" with "Brand A" and "Yes" with " {#Brand} " each have a placeholder on
    // one side, so neither breaks. "Maybe" with "Perhaps" breaks unless the parent's value, "{@}",
    // is used in its place.
    AddSourceResponses(*source, 11, {"Brand A", " {#Brand} ", "Perhaps"});
    for (const bool parentValues : {false, true}) {
        volume->SetMatchUsingAncestorValues(parentValues ? 1 : 0);
        MatchQuestionResponses(report, *volume, *question, *source, 2,
                               {.Matching = GetMatchingSettings(&app)});
        // Without the parent's values "Maybe" drifted to "Perhaps".
        EXPECT_EQ(question->GetResponseIndex().BrokenInherited,
                  parentValues ? std::set<QString>{} : std::set<QString>{"13"})
            << parentValues;
    }
}

TEST_F(InheritedMatchingChecksTest, ARematchOfAnInheritedPairKeepsTheInheritedMatching)
{
    CQuestion* question = Inherited(10, "Q1", 100);
    AddResponse(campaign, *question, 1, "Yes", "1");
    MatchResponse(*parent, 10, 1, 11);
    qnr::CQuestion* source = AddSourceQuestion(*volume, 100, "Q1", "");
    // The captions differ but both entry codes are "1".
    AddSourceResponse(*source, 11, "Yes, definitely", "1");
    volume->SetResponseMatchingMethods({1}); // entry codes find the same pair again
    MatchQuestionResponses(report, *volume, *question, *source, 2,
                           {.Matching = GetMatchingSettings(&app)});
    // The pair found again by entry code stays the inherited matching. It is not added as new and
    // not marked broken.
    EXPECT_TRUE(question->GetResponseIndex().NewMatchings.isEmpty());
    EXPECT_TRUE(question->GetResponseIndex().BrokenInherited.empty());
}

TEST_F(InheritedMatchingChecksTest, ApplyingEndsBrokenMatchingsAndMatchesTheKeptQuestions)
{
    CQuestion* kept = Inherited(10, "Q1", 100);
    AddResponses(campaign, *kept, 1, {"Yes", "No"});
    MatchResponse(*parent, 10, 1, 11);
    // Source code 101 is absent from the volume, so this inherited matching breaks.
    Inherited(11, "GONE", 101);
    qnr::CQuestion* source = AddSourceQuestion(*volume, 100, "Q1", "");
    AddSourceResponses(*source, 11, {"Yes", "No"});
    MatchVolumeQuestions(report, *volume, 2, campaign, {.Matching = GetMatchingSettings(&app)});

    SReconcileResults results;
    SReconcileRun run = MakeRun(campaign, 2, results, report);
    int items = 0;
    // items counts the modality matchings made here. 7000 is stored as the run's per-item step.
    ApplyInheritedMatchings(run, *parent, *volume, items, 7000);

    // The broken matching of 11 now ends at the parent, and its end is noted.
    const CQuestionMatching* ended = parent->FindQuestionMatching(11);
    // The broken matching is closed at the parent volume, id 1.
    EXPECT_EQ(ended->GetEndVolumeId(), 1);
    EXPECT_EQ(results.QuestionEndsBefore.value(const_cast<CQuestionMatching*>(ended)), OPEN_END_ID);
    EXPECT_EQ(volume->FindQuestionMatchingInherited(11, 2), nullptr);
    // Question 10 is still inherited: "Yes" keeps its inherited matching, "No" is matched here.
    EXPECT_EQ(items, 1);
    EXPECT_EQ(run.PerItemStep, 7000);
    // Question 10 remains inherited, so the volume holds no question matching of its own for it.
    EXPECT_EQ(volume->FindQuestionMatching(10), nullptr);
    ASSERT_NE(volume->FindModalityMatching(2), nullptr);
    EXPECT_EQ(volume->FindModalityMatching(2)->GetModalitySourceId(), "12");
    EXPECT_EQ(volume->FindModalityMatching(1), nullptr);

    // On the command line, breaking needs its switch.
    MatchVolumeQuestions(report, *volume, 2, campaign, {.Matching = GetMatchingSettings(&app)});
    // Reopening the end lets the volume inherit matching 11 again, so the next pass marks it
    // broken once more.
    parent->FindQuestionMatching(11)->SetEndVolumeId(OPEN_END_ID);
    MatchVolumeQuestions(report, *volume, 2, campaign, {.Matching = GetMatchingSettings(&app)});
    run.CommandLine = true;
    run.Switches = &app.CmdLineInfo;
    EXPECT_THROW(ApplyInheritedMatchings(run, *parent, *volume, items, 7000), CReconcileStop);
}

TEST_F(InheritedMatchingChecksTest, CommandLineStopsOnUnmatchedResponsesOfAnInheritedQuestion)
{
    CQuestion* kept = Inherited(10, "Q1", 100);
    AddResponses(campaign, *kept, 1, {"Yes", "No", "Maybe"});
    qnr::CQuestion* source = AddSourceQuestion(*volume, 100, "Q1", "");
    AddSourceResponses(*source, 11, {"Yes", "No"});
    MatchVolumeQuestions(report, *volume, 2, campaign, {.Matching = GetMatchingSettings(&app)});
    SReconcileResults results;
    SReconcileRun run = MakeRun(campaign, 2, results, report);
    run.ReportFlag = true;
    run.CommandLine = true;
    run.Switches = &app.CmdLineInfo;

    // "Maybe" has no source response: without "-I:R" the run stops before anything is recorded.
    ASSERT_TRUE(app.CmdLineInfo.ParseCommandLine({"-source:x.zoz", "-A:R"}));
    report.clear();
    int items = 0;
    EXPECT_THROW(ApplyInheritedMatchings(run, *parent, *volume, items, 7000), CReconcileStop);
    EXPECT_TRUE(report.startsWith("<p class = \"indent0 fontBold color_red_lgrey\"/>\nDue to "
                                  "unmatched campaign responses"))
        << report.left(200).toStdString();
    // The stop comes before any response matching is recorded.
    EXPECT_TRUE(results.ModalityMatchingsMade.isEmpty());

    // A fresh CWaveCmdLineInfo is used so that only the newly parsed switches count.
    app.CmdLineInfo = CWaveCmdLineInfo();
    ASSERT_TRUE(app.CmdLineInfo.ParseCommandLine({"-source:x.zoz", "-A:R", "-I:R"}));
    ApplyInheritedMatchings(run, *parent, *volume, items, 7000);
    // With "-I:R" the run goes on. Response 3 is left unmatched, and "Yes" and "No" are recorded
    // as two modality matchings.
    EXPECT_EQ(kept->GetResponseIndex().UnmatchedModalities, QList<int>{3});
    EXPECT_EQ(results.ModalityMatchingsMade.size(), 2);
}

} // namespace
