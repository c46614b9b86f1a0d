#include "EngineFixtures.h"
#include "PerfectScoreCases.h"
#include "support/QStringPrinter.h"
#include "support/TestWaveApp.h"

#include "app/EngineSettings.h"
#include "model/OptionRecords.h"
#include "reconcile/ReconcileResults.h"
#include "reconcile/ReconcileRun.h"
#include "reconcile/ResponseMatching.h"

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace engine_test;

namespace {

// Campaign question 10 appeared in volume 1 of wave 1; its source question 100 in volume 2 of
// wave 2 (a root) is matched to it.
class ResponseMatchingTest : public ::testing::Test
{
protected:
    ResponseMatchingTest()
    {
        first = AddVolume(campaign, *AddWave(campaign, 1), 1, {1}, {1});
        volume = AddVolume(campaign, *AddWave(campaign, 2), 2, {1}, {1});
        question = AddQuestion(campaign, 10, "Q1", "Brand", 1);
        source = AddSourceQuestion(*volume, 100, "Q1", "Brand");
        SetCurrentLanguageId(kLanguage);
        SetCurrentQuestionnaireLanguage(kLanguage);
    }

    QStringList Match(const QList<quint32>& methods, bool strict)
    {
        volume->SetResponseMatchingMethods(methods);
        volume->SetIsMatchingStrict(strict ? 1 : 0);
        report.clear();
        MatchQuestionResponses(report, *volume, *question, *source, 2,
                               {.ReportFlag = true, .Matching = GetMatchingSettings(&app)});
        return NewResponsePairs(*question);
    }

    // A library "Answers" with one group: the base caption Yes and the caption Oui.
    void AddYesOuiLibrary()
    {
        auto* group = new CResponseCaptionGroup(QStringLiteral("Yes"));
        for (const char* text : {"Yes", "Oui"})
            group->AddCaption(std::make_unique<CResponseCaption>(QString::fromUtf8(text), group));
        group->SetBaseLabelId(group->GetCaptionAt(0)->GetGuid());
        auto* library = new CResponseLibrary(QStringLiteral("Answers"));
        library->AddGroup(group);
        app.Groups.append(group);
        app.Libraries.append(library);
    }

    CTestWaveApp app;
    CCampaign& campaign = *app.Campaign;
    CVolume* first = nullptr;
    CVolume* volume = nullptr;
    CQuestion* question = nullptr;
    qnr::CQuestion* source = nullptr;
    QString report;
};

TEST_F(ResponseMatchingTest, StrictOrderIsTheKeyAndOnlyLaterMethodsCheck)
{
    AddResponse(campaign, *question, 1, "A", "1");
    AddResponse(campaign, *question, 2, "B", "2");
    AddResponse(campaign, *question, 3, "C", "3");
    AddSourceResponse(*source, 11, "a", "1");
    AddSourceResponse(*source, 12, "b", "9");
    AddSourceResponse(*source, 13, "c", "3");
    // [3, 1]: order proposes, entry codes must agree.
    EXPECT_EQ(Match({3, 1}, true), (QStringList{"1>11", "3>13"}));
    // [1, 3]: order is still the key; the entry code in the first position is not checked.
    EXPECT_EQ(Match({1, 3}, true), (QStringList{"1>11", "2>12", "3>13"}));
}

TEST_F(ResponseMatchingTest, StrictOrderWithInternalCodeChecksTheMatchingWhereTheQuestionAppeared)
{
    AddResponses(campaign, *question, 1, {"A", "B", "C"});
    MatchResponse(*first, 10, 1, 11);
    MatchResponse(*first, 10, 2, 12);
    MatchResponse(*first, 10, 3, 13);
    AddSourceResponse(*source, 11, "x");
    AddSourceResponse(*source, 15, "y");
    AddSourceResponse(*source, 13, "z");
    EXPECT_EQ(Match({3, 0}, true), (QStringList{"1>11", "3>13"}));
    // Internal code alone finds the codes wherever they stand.
    EXPECT_EQ(Match({0}, false), (QStringList{"1>11", "3>13"}));
}

// A response matching the volume holds already (a copy given by a step on a volume above it)
// stands: neither its response nor its source is matched again.
TEST_F(ResponseMatchingTest, AMatchingTheVolumeHoldsAlreadyStands)
{
    AddResponse(campaign, *question, 1, "A", "1");
    AddResponse(campaign, *question, 2, "B", "2");
    AddSourceResponse(*source, 11, "a", "1");
    AddSourceResponse(*source, 12, "b", "2");
    MatchResponse(*volume, 10, 1, 11);
    EXPECT_EQ(Match({1}, false), QStringList{"2>12"});
}

TEST_F(ResponseMatchingTest, EntryCodesCompareAsWholeNumbersElseAsTextsIgnoringCase)
{
    const struct
    {
        const char* A;
        const char* B;
        bool Equal;
    } cases[] = {
        {"01", "1", true},
        {"1", "1", true},
        {"007", "7", true},
        {"+1", "1", true},
        {"-0", "0", true},
        {"-1", "1", false},
        {"A", "B", false},
        {"a", "A", true},
        {"1.0", "1", false},
        {"1a", "1", false},
        {"", "", true},
        {"", "0", false},
        {"99999999999999999999", "099999999999999999999", true},
        // A Dimensions category name for a code: an underscore and the code's digits.
        {"_1", "1", true},
        {"1", "_1", true},
        {"_01", "1", true},
        {"_12", "012", true},
        {"_1", "_01", true},
        {"_1", "-1", false},
        {"_1", "2", false},
        {"_-1", "-1", false},
        {"_+1", "1", false},
        {"__1", "1", false},
        {"_1a", "1", false},
        {"_", "", false},
        {"_", "_", true},
        {"_A", "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryCodesEqual(c.A, c.B), c.Equal) << c.A << " / " << c.B;
}

TEST_F(ResponseMatchingTest, EmptyEntryCodesArePositionsPaddedToTheResponseCount)
{
    QStringList captions;
    for (int i = 0; i < 12; ++i)
        captions << QStringLiteral("R%1").arg(i);
    AddResponses(campaign, *question, 1, captions);
    EXPECT_EQ(GetModalityEntryCodeText(*question, 4), "05");

    CQuestion* nine = AddQuestion(campaign, 11, "Q2", "", 1);
    AddResponses(campaign, *nine, 20, captions.mid(0, 9));
    EXPECT_EQ(GetModalityEntryCodeText(*nine, 4), "5");
    nine->SetIsDontKnow(1); // ten answers with "don't know"
    EXPECT_EQ(GetModalityEntryCodeText(*nine, 4), "05");

    // "05" matches a source entry code "5" and a source without entry code at position 4.
    AddSourceResponses(*source, 1, captions.mid(0, 4));
    AddSourceResponse(*source, 5, "other", "5");
    EXPECT_EQ(Match({1}, false), (QStringList{"1>1", "2>2", "3>3", "4>4", "5>5"}));
}

TEST_F(ResponseMatchingTest, OrderComparesPositionsWhateverTheStoredOrders)
{
    AddResponses(campaign, *question, 1, {"A", "B", "C"});
    for (int i = 0; i < 3; ++i)
        question->GetModality(i)->SetModalityOrder(i + 5);
    AddSourceResponses(*source, 21, {"x", "y", "z"});
    EXPECT_EQ(Match({3}, false), (QStringList{"1>21", "2>22", "3>23"}));
}

TEST_F(ResponseMatchingTest, NonStrictCaptionScanOnlySeesWhatEntryCodesLeft)
{
    AddResponse(campaign, *question, 1, "Yes", "1");
    AddResponse(campaign, *question, 2, "Maybe", "7");
    AddSourceResponse(*source, 11, "Maybe", "1");
    AddSourceResponse(*source, 12, "Maybe", "8");
    // Response 1 takes 11 by entry code; "Maybe" would score 1.0 with 11 but finds it gone.
    EXPECT_EQ(Match({1, 2}, false), (QStringList{"1>11", "2>12"}));
}

TEST_F(ResponseMatchingTest, CaptionScanPairsPerfectScoresAtOnceThenTheBestProposals)
{
    app.NGramSettings.SetNGramThreshold(50);
    AddResponse(campaign, *question, 1, "AB");
    AddResponse(campaign, *question, 2, "AB");
    AddResponse(campaign, *question, 3, "Same");
    AddSourceResponse(*source, 11, "ABC"); // 0.8 for both 1 and 2: the later proposal wins
    AddSourceResponse(*source, 12, "Same");
    EXPECT_EQ(Match({2}, false), (QStringList{"2>11", "3>12"}));
    EXPECT_EQ(question->GetResponseIndex().UnmatchedModalities, QList<int>{1});
}

// Response captions that score 1.0 without being the same text: only the same text pairs at
// once.
class ResponsePerfectScoreTest : public ResponseMatchingTest,
                                 public ::testing::WithParamInterface<perfect_score::SCase>
{
};

TEST_P(ResponsePerfectScoreTest, OnlyTheSameCaptionPairsAtOnce)
{
    const perfect_score::SCase& c = GetParam();
    volume->SetCaseSensitiveMatching(c.CaseSensitive ? 1 : 0);
    AddResponses(campaign, *question, 1, c.Campaign);
    AddSourceResponses(*source, 11, c.Sources);
    EXPECT_EQ(Match({2}, false), perfect_score::PairTexts(c, 1, 11));

    // The caption libraries' scan starts with the same plain scan (a library that knows none of
    // these captions adds nothing).
    AddYesOuiLibrary();
    MatchQuestionResponses(report, *volume, *question, *source, 2,
                           {.UseCaptionLibraries = true, .Matching = GetMatchingSettings(&app)});
    EXPECT_EQ(NewResponsePairs(*question), perfect_score::PairTexts(c, 1, 11));
}

INSTANTIATE_TEST_SUITE_P(Captions, ResponsePerfectScoreTest,
                         ::testing::ValuesIn(perfect_score::Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ResponseMatchingTest, ManualIsDroppedFromTheListAndStrictSingleMethodActsAlone)
{
    AddResponses(campaign, *question, 1, {"Yes", "No"});
    AddSourceResponses(*source, 11, {"No", "Yes"});
    EXPECT_EQ(Match({4, 2, 4}, true), (QStringList{"1>12", "2>11"}));
    EXPECT_EQ(ReportLines(report).mid(3, 2),
              (QStringList{"indent0 color0|Matching responses strictly (matches will be checked "
                           "against all matching methods)",
                           "indent1 font color0|Attempting to match responses using matching "
                           "method(s): short caption..."}));
}

TEST_F(ResponseMatchingTest, StrictCaptionAndUserDataRankByCaptionAndCheckUserData)
{
    app.NGramSettings.SetNGramThreshold(50);
    CModality* only = AddResponse(campaign, *question, 1, "AB");
    only->SetUserData("keep");
    AddSourceResponse(*source, 11, "ABC")->SetUserData("keep");
    AddSourceResponse(*source, 12, "ABD")->SetUserData("other");
    // Both score 0.8; the later one is tried first but its user data differs.
    EXPECT_EQ(Match({2, 5}, true), QStringList{"1>11"});
}

TEST_F(ResponseMatchingTest, CaptionLibrariesHelpTheCaptionMethodOnlyWhenChosenAndDefined)
{
    AddResponses(campaign, *question, 1, {"Yes", "No"});
    AddSourceResponses(*source, 11, {"Oui", "No"});
    volume->SetResponseMatchingMethods({2});
    const auto match = [&](bool useLibraries) {
        MatchQuestionResponses(
            report, *volume, *question, *source, 2,
            {.UseCaptionLibraries = useLibraries, .Matching = GetMatchingSettings(&app)});
        return NewResponsePairs(*question);
    };
    // Chosen but none defined: the plain scan still runs.
    EXPECT_EQ(match(true), QStringList{"2>12"});

    AddYesOuiLibrary();
    EXPECT_EQ(match(false), QStringList{"2>12"});
    EXPECT_EQ(match(true), (QStringList{"1>11", "2>12"}));
}

// The same answers coded 1, 2, 3 by one format and named _1, _2, _3 by the other, with captions
// that differ by their punctuation: the entry code pairs each with its own, whichever side has
// which, and the entry codes stay as they were.
TEST_F(ResponseMatchingTest, EntryCodesOfDimensionsCategoryNamesPairWithTheirNumbers)
{
    volume->SetResponseMatchingMethods({2, 1});
    for (const bool campaignNamed : {false, true}) {
        const auto code = [](bool named, int n) {
            return (named ? QStringLiteral("_%1") : QStringLiteral("%1")).arg(n);
        };
        const int id = campaignNamed ? 20 : 30;
        CQuestion& scale = *AddQuestion(campaign, id, "Scale", "Agreement", 1);
        AddResponse(campaign, scale, id + 1, "Agree", code(campaignNamed, 1));
        AddResponse(campaign, scale, id + 2, "Neither", code(campaignNamed, 2));
        AddResponse(campaign, scale, id + 3, "Disagree", code(campaignNamed, 3));
        qnr::CQuestion& sourceScale = *AddSourceQuestion(*volume, id * 10, "Scale", "Agreement");
        AddSourceResponse(sourceScale, 3, "Disagree!", code(!campaignNamed, 3));
        AddSourceResponse(sourceScale, 1, "Agree!", code(!campaignNamed, 1));
        AddSourceResponse(sourceScale, 2, "Neither!", code(!campaignNamed, 2));
        MatchQuestionResponses(report, *volume, scale, sourceScale, 2,
                               {.Matching = GetMatchingSettings(&app)});
        EXPECT_EQ(NewResponsePairs(scale), (QStringList{QStringLiteral("%1>1").arg(id + 1),
                                                        QStringLiteral("%1>2").arg(id + 2),
                                                        QStringLiteral("%1>3").arg(id + 3)}))
            << campaignNamed;
        EXPECT_EQ(scale.GetModality(0)->GetEntryCode(), code(campaignNamed, 1));
        EXPECT_EQ(sourceScale.GetModalite(1)->GetEntryCode(), code(!campaignNamed, 1));
    }
}

// Responses labelled only by insertion markers pair by their entry codes, never by captions:
// neither by the scan, the strict ranking, nor through a caption library whose group's base
// caption is the marker or is empty (what the scan reads a placeholder as); and a strict check
// by captions lets an entry-code pair stand.
TEST_F(ResponseMatchingTest, PlaceholderCaptionsPairNothingByCaption)
{
    AddResponse(campaign, *question, 1, "{@}", "1");
    AddResponse(campaign, *question, 2, "{#Brand}", "2");
    AddSourceResponse(*source, 12, "{@}", "9");
    AddSourceResponse(*source, 11, "{#Brand}", "1");
    AddSourceResponse(*source, 13, "Brand A", "8");
    EXPECT_EQ(Match({2}, false), QStringList{});
    EXPECT_EQ(Match({2, 5}, true), QStringList{});
    EXPECT_EQ(Match({2, 1}, false), QStringList{"1>11"});
    EXPECT_EQ(Match({1, 2}, true), QStringList{"1>11"});

    // Each library's group: the base caption, and "Brand A", the caption of source response 13.
    volume->SetResponseMatchingMethods({2});
    for (const char* base : {"{@}", ""}) {
        FreeCaptionLibraries(app.Groups, app.Libraries);
        auto* group = new CResponseCaptionGroup(QStringLiteral("Markers"));
        for (const char* text : {base, "Brand A"})
            group->AddCaption(std::make_unique<CResponseCaption>(QString::fromUtf8(text), group));
        group->SetBaseLabelId(group->GetCaptionAt(0)->GetGuid());
        auto* library = new CResponseLibrary(QStringLiteral("Markers"));
        library->AddGroup(group);
        app.Groups.append(group);
        app.Libraries.append(library);
        MatchQuestionResponses(
            report, *volume, *question, *source, 2,
            {.UseCaptionLibraries = true, .Matching = GetMatchingSettings(&app)});
        EXPECT_EQ(NewResponsePairs(*question), QStringList{}) << base;
    }
}

// Responses captioned by signs alone (".", "-", "…", "?"), which sources give to answers that have
// nothing to do with each other, are no evidence either: they pair by their entry codes or their
// order, never by captions, and a strict check by captions lets such a pair stand.
TEST_F(ResponseMatchingTest, CaptionsWithoutALetterOrDigitPairNothingByCaption)
{
    AddResponse(campaign, *question, 1, ".", "_98");
    AddResponse(campaign, *question, 2, "\u2026", "_97");
    AddResponse(campaign, *question, 3, "?", "_95");
    AddSourceResponse(*source, 11, ".", "_96");
    AddSourceResponse(*source, 12, "\u2026", "_94");
    AddSourceResponse(*source, 13, "-", "_95");
    EXPECT_EQ(Match({2}, false), QStringList{});
    EXPECT_EQ(Match({2}, true), QStringList{});
    EXPECT_EQ(Match({2, 5}, true), QStringList{});
    EXPECT_EQ(Match({2, 1}, false), QStringList{"3>13"});
    // Order proposes, the captions cannot refuse: "?" and "-" say nothing against their pair.
    EXPECT_EQ(Match({2, 3}, true), (QStringList{"1>11", "2>12", "3>13"}));
    EXPECT_EQ(Match({1, 2}, true), QStringList{"3>13"});
}

TEST_F(ResponseMatchingTest, ReportNamesThePairsAndWhatIsLeftEscaped)
{
    AddResponse(campaign, *question, 1, "Yes & no");
    AddResponse(campaign, *question, 2, "<script>");
    AddSourceResponse(*source, 11, "Yes & no");
    AddSourceResponse(*source, 12, "Other");
    Match({2}, false);
    EXPECT_EQ(ReportLines(report),
              (QStringList{
                  "indent0 font color0|Matching responses of question \"Q1\" (ID 10)",
                  // The volume is a root: its inherited check finds nothing, and says so.
                  "indent1 color0|Checking inherited response matchings (0) of question \"Q1\" "
                  "for validity in this volume",
                  "indent2 font color1|0 of 0 inherited matchings are still valid in this volume",
                  "indent0 color0|Matching responses non-strictly (matches will be made with the "
                  "first successful matching method)",
                  "indent1 font color0|Attempting to match responses using matching method short "
                  "caption...",
                  "indent2 font color1|1 new response matching was made using this matching "
                  "method",
                  "indent3 font color1|Campaign response \"Yes &amp; no\" (ID 1) has been matched "
                  "to source response \"Yes &amp; no\" (ID 11)",
                  "indent1 font color0|The following campaign responses could not be matched in "
                  "this question:",
                  "indent2 font color1|Campaign response \"&lt;script&gt;\" (ID 2)",
                  "indent1 font color0|The following source responses in this question could not "
                  "be matched and were added as new campaign responses:",
                  "indent2 font color1|Source response \"Other\" (ID 12)",
              }));
}

// The driver's step that makes the volume's question and response matchings.
class ApplyQuestionMatchingsTest : public ResponseMatchingTest
{
protected:
    ApplyQuestionMatchingsTest()
    {
        run = MakeRun(campaign, 2, results, runReport);
        run.ReportFlag = true;
        volume->GetQuestionIndex().CodeMap.Insert(100, 0);
        volume->GetQuestionIndex().NewMatchings.insert(10, "100");
    }

    SReconcileResults results;
    SReconcileRun run;
    QString runReport;
};

TEST_F(ApplyQuestionMatchingsTest, MakesMatchingsAddsCaptionsAndCreatesNewResponses)
{
    question->SetAppearanceVolumeId(NO_VOLUME_ID); // as if it first appeared later
    CModality* yes = AddResponse(campaign, *question, 1, "Yes");
    AddSourceResponse(*source, 11, "Yes")->SetShortCaption(1036, "Oui");
    AddSourceResponse(*source, 12, "No", "2");
    source->SetCaptions(1036, "Marque", "Marque");
    volume->SetResponseMatchingMethods({2});

    ApplyQuestionMatchings(run, *volume);

    EXPECT_EQ(question->GetAppearanceVolumeId(), 2);
    EXPECT_EQ(results.QuestionAppearanceBefore.value(question), NO_VOLUME_ID);
    ASSERT_NE(volume->FindQuestionMatching(10), nullptr);
    EXPECT_EQ(volume->FindQuestionMatching(10)->GetSourceId(), "100");
    // The French captions were missing: added to the question and to the matched response.
    EXPECT_EQ(question->GetShortCaption(1036), "Marque");
    EXPECT_EQ(yes->GetShortCaption(1036), "Oui");
    EXPECT_EQ(results.AddedQuestionCaptions.size(), 1);
    EXPECT_EQ(results.AddedModalityCaptions.size(), 1);
    // "No" became a new response of the question, matched to its source.
    ASSERT_EQ(results.CreatedModalities.size(), 1);
    const CModality* no = results.CreatedModalities.first();
    EXPECT_EQ(no->GetQuestionId(), 10);
    EXPECT_EQ(question->GetModalityCount(), 2);
    EXPECT_EQ(volume->FindModalityMatching(no->GetModalityId())->GetModalitySourceId(), "12");
    EXPECT_EQ(results.ModalityMatchingsMade.size(), 2);
    EXPECT_TRUE(runReport.contains("Matching responses of question"));
}

TEST_F(ApplyQuestionMatchingsTest, SourceResponsesOfAQuestionWithoutResponsesBecomeNewResponses)
{
    AddSourceResponses(*source, 11, {"Yes", "No"});
    ApplyQuestionMatchings(run, *volume);
    EXPECT_EQ(question->GetModalityCount(), 2);
}

TEST_F(ApplyQuestionMatchingsTest, CommandLineStopsOnUnmatchedOrNewResponsesUnlessAllowed)
{
    AddResponse(campaign, *question, 1, "Yes");
    AddSourceResponse(*source, 12, "No");
    volume->SetResponseMatchingMethods({2});
    run.CommandLine = true;
    run.Switches = &app.CmdLineInfo;

    const struct
    {
        QStringList Switches;
        const char* Stop; // start of the red paragraph, or null when the run goes on
    } cases[] = {
        {{}, "Due to unmatched campaign responses"},
        {{"-I:R"}, "Due to a number of new responses"},
        {{"-I:R", "-A:R"}, nullptr},
    };
    for (const auto& c : cases) {
        app.CmdLineInfo = CWaveCmdLineInfo();
        ASSERT_TRUE(app.CmdLineInfo.ParseCommandLine(QStringList{"-source:x.zoz"} + c.Switches));
        runReport.clear();
        if (c.Stop) {
            EXPECT_THROW(ApplyQuestionMatchings(run, *volume), CReconcileStop);
            EXPECT_TRUE(runReport.startsWith("<p class = \"indent0 fontBold color_red_lgrey\"/>\n" +
                                             QString(c.Stop)))
                << runReport.left(200).toStdString();
        } else {
            ApplyQuestionMatchings(run, *volume);
            EXPECT_EQ(question->GetModalityCount(), 2);
        }
        // Take back what a run made so that the next case starts alike.
        for (CModalityMatching* made : std::as_const(results.ModalityMatchingsMade))
            volume->RemoveModalityMatching(made);
        volume->RemoveQuestionMatching(10);
        results = SReconcileResults();
    }
}

} // namespace
