/*
 * Tests how the reconciliation page writes the rows of its question and response grids, and how
 * its row planner, entry-code text, enabling tests, lookups and collectors answer. The fixture
 * builds one wave with one volume and one campaign question whose two responses are matched to a
 * source question's two responses, then loads the wave, so each test starts with the question grid
 * filled and the first question's responses in the response grid. Some tests read the grids'
 * cells; others ask a fresh planner for a row the grids do not show, such as one with nothing on
 * either side. Tests that add source questions load the wave again before reading the grids.
 */
#include "ReconPageTestSupport.h"

#include "grid/DrawTextFormat.h"
#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "views/ReconColours.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconEntryCodes.h"
#include "views/recon/ReconRowPlan.h"

using namespace pelko_wave;
using namespace recon_test;
using Page = CRightReconciliationPage;

// The rows of the page's fill and of its plan.
// Wave 1 with volume 1 "Online"; the page shows it. Question 10 Q1 "Brand" with the responses
// 101 "Alpha" (entry code "a") and 102 "Beta", matched to source question 5 Q1S "Brand seen"
// with the responses 1 "Alpha" ("a") and 2 "Bêta" (no entry code).
class RowWritersTest : public CReconPageTest
{
protected:
    RowWritersTest()
    {
        wave = view_test::AddWave(Campaign(), 1, QStringLiteral("Spring"));
        volume =
            view_test::AddVolume(Campaign(), *wave, 1, QStringLiteral("Online"), VOLUME_RECONCILED);
        // The campaign question gets id 10, which MatchQuestion below pairs with the source
        // question's code 5 in volume 1.
        question = AddQuestion(Campaign(), 10, 1, QStringLiteral("Q1"), QStringLiteral("Brand"), 1);
        alpha =
            AddResponse(Campaign(), *question, 101, QStringLiteral("Alpha"), QStringLiteral("a"));
        beta = AddResponse(Campaign(), *question, 102, QStringLiteral("Beta"));
        source = AddSourceQuestion(*volume, 5, QStringLiteral("Q1S"), QStringLiteral("Brand seen"));
        sourceAlpha = AddSourceResponse(*source, 1, QStringLiteral("Alpha"), QStringLiteral("a"));
        sourceBeta = AddSourceResponse(*source, 2, QStringLiteral("Bêta"));
        MatchQuestion(*volume, 10, 5);
        // Response matches pair campaign responses with source codes: 101 with 1 and 102 with 2,
        // so each response row shows one pair.
        MatchResponse(*volume, *question, 101, 1);
        MatchResponse(*volume, *question, 102, 2);
        // Loaded last, so the page's first fill sees every item and match made above.
        EXPECT_TRUE(page.LoadWave(1));
    }

    // Both helpers read the first data row, kFirst, the row below the two heading rows that the
    // headings test reads as rows 0 and 1.
    const CGridCellBase& QCell(int col) const
    {
        return *page.GetQuestionGrid()->GetCell(kFirst, col);
    }
    const CGridCellBase& RCell(int col) const
    {
        return *page.GetResponseGrid()->GetCell(kFirst, col);
    }
    // A plan of the page's wave, as its fill makes it.
    recon_plan::CReconRowPlanner Planner()
    {
        // A planner reads the app's settings when it is made, so a test that changes the language
        // settings calls Planner() again to see the change.
        return recon_plan::CReconRowPlanner(Campaign(), *wave, app.GetViewSettings(),
                                            app.GetLanguageSettings(), nullptr);
    }

    CWave* wave = nullptr;
    CVolume* volume = nullptr;
    CQuestion* question = nullptr;
    CModality* alpha = nullptr;
    CModality* beta = nullptr;
    qnr::CQuestion* source = nullptr;
    qnr::CModalite* sourceAlpha = nullptr;
    qnr::CModalite* sourceBeta = nullptr;
};

TEST_F(RowWritersTest, TheHeadingsNameBothSidesOfEachGrid)
{
    // Row 0 carries the side titles in columns 1 and 7; row 1 carries the column names.
    EXPECT_EQ(QRow(0, {1, 7}), QStringLiteral("Campaign Questions|Source Questions"));
    EXPECT_EQ(QRow(1, {3, 4, 5, 6, 9, 10, 11, 12, 13}),
              QStringLiteral("Code|Shortcut|Short Caption|Long Caption|Code|Shortcut|"
                             "Short Caption|Long Caption|Volume"));
    EXPECT_EQ(RRow(0, {1, 5}), QStringLiteral("Campaign Responses|Source Responses"));
    EXPECT_EQ(RRow(1, {2, 3, 4, 6, 7, 8, 9}),
              QStringLiteral("Code|Entry Code|Short Caption|Code|Entry Code|Short Caption|Volume"));
    const CWaveGridCtrl& grid = *page.GetQuestionGrid();
    EXPECT_TRUE(grid.GetCell(0, 1)->IsMerged());
    // The campaign title spans columns 1 through 6 of row 0; column 0's heading spans rows 0 and
    // 1.
    EXPECT_EQ(grid.GetCell(0, 1)->GetMergeRange(), CCellIDRange(0, 1, 0, 6));
    EXPECT_EQ(grid.GetCell(0, 0)->GetMergeRange(), CCellIDRange(0, 0, 1, 0));
    EXPECT_EQ(*grid.GetCell(0, 1)->GetFont(), page.GetHeadingFont());
    EXPECT_TRUE(grid.GetCellFormat(1, 4) & DT_CENTER);
    // The row numbers start at 1, in the heading font.
    EXPECT_EQ(QText(kFirst, 0), QStringLiteral("1"));
    // Row numbers count from 1 at kFirst, so kFirst + 1 shows "2".
    EXPECT_EQ(RText(kFirst + 1, 0), QStringLiteral("2"));
    EXPECT_EQ(*grid.GetCell(kFirst, 0)->GetFont(), page.GetHeadingFont());
}

TEST_F(RowWritersTest, EachSideShowsItsItemOrNotMatched)
{
    EXPECT_EQ(QRow(kFirst, {3, 4, 5, 6}), QStringLiteral("10|Q1|Brand|Brand (long)"));
    EXPECT_EQ(QRow(kFirst, {9, 10, 11, 12, 13}),
              QStringLiteral("5|Q1S|Brand seen|Brand seen (long)|Online"));
    EXPECT_EQ(QCell(2).GetImage(), Page::ImageFirstKind + 2);

    // The captions differ: the row is a difference row, bold on yellow, images included.
    EXPECT_EQ(QCell(7).GetBackColour(), recon_colours::Yellow);
    EXPECT_EQ(QCell(4).GetFont()->lfWeight, FW_BOLD);

    // A row with nothing on either side: "Not matched" in every text column, the image of a
    // missing item and the kind "none" in the image columns, the campaign side red.
    recon_plan::CReconRowPlanner planner = Planner();
    // The key holds campaign id 0, no source key and -1 in its third field, so neither side has an
    // item.
    const recon_plan::SPlannedRow empty =
        planner.PlanQuestionRow({0, recon_plan::kNoSourceKey, -1}, false);
    for (int col : {3, 4, 5, 6, 9, 10, 11, 12, 13})
        EXPECT_EQ(empty.Texts[size_t(col)], QStringLiteral("Not matched")) << col;
    EXPECT_EQ(empty.Images[1], Page::ImageMissing);
    // Both kind-image columns, 2 on the campaign side and 8 on the source side, get the same
    // "none" kind image.
    EXPECT_EQ(empty.Images[2], Page::ImageFirstKind + 22);
    EXPECT_EQ(empty.Images[8], Page::ImageFirstKind + 22);
    EXPECT_TRUE(empty.Texts[1].isEmpty());
    EXPECT_EQ(empty.Look.CampaignText, recon_colours::Red);
    EXPECT_EQ(empty.Look.State, Page::RowUnmatched);
}

TEST_F(RowWritersTest, ResponseRowsShowEntryCodesAndCaptions)
{
    // Beta has no entry code: its place among the two responses; the source's Bêta its place
    // among the source responses in brackets.
    EXPECT_EQ(RRow(kFirst, {2, 3, 4, 6, 7, 8, 9}), QStringLiteral("101|a|Alpha|1|a|Alpha|Online"));
    // Beta has no entry code, so its place among the question's two responses is shown; with two
    // responses one digit is enough: "[2]".
    EXPECT_EQ(RRow(kFirst + 1, {2, 3, 4, 6, 7, 8}), QStringLiteral("102|[2]|Beta|2|[2]|Bêta"));

    // A row with nothing on either side.
    recon_plan::CReconRowPlanner planner = Planner();
    const recon_plan::SPlannedRow empty =
        planner.PlanResponseRow({0, recon_plan::kNoSourceKey, -1}, question, source);
    QStringList texts;
    for (int col : {2, 3, 4, 6, 7, 8, 9})
        texts << empty.Texts[size_t(col)];
    // On the empty row the source entry-code column shows "(none)" where every other text column
    // shows "Not matched".
    EXPECT_EQ(texts.join(u'|'), QStringLiteral("Not matched|Not matched|Not matched|Not matched|"
                                               "(none)|Not matched|Not matched"));
    EXPECT_EQ(empty.Images[5], Page::ImageMatched);

    // A merged response: its master's caption and the grey of merged rows.
    auto merging = std::make_unique<CModalityMerging>();
    merging->SetMasterModalityId(101);
    merging->SetChildModalityId(102);
    merging->SetMergeVolumeId(1);
    Campaign().AddModalityMerging(std::move(merging));
    const recon_plan::SPlannedRow merged =
        Planner().PlanResponseRow({102, recon_plan::kNoSourceKey, -1}, question, source);
    EXPECT_EQ(merged.Texts[4], QStringLiteral("Beta (merged to \"Alpha\")"));
    EXPECT_EQ(merged.Look.CampaignText, recon_colours::Grey);
    EXPECT_EQ(merged.Images[1], Page::ImageMerged);
}

TEST_F(RowWritersTest, TheSourceCaptionFollowsTheLanguageOption)
{
    // The French caption is given only to Bêta, so Alpha has none in language 1036.
    sourceBeta->SetShortCaption(1036, QStringLiteral("Bêta FR"));
    CLanguageSettings language = app.GetLanguageSettings();
    language.SetSourceItems(1);
    app.SetLanguageSettings(language);
    const auto caption = [&](const CModality* response, const qnr::CModalite* shown) {
        return Planner()
            .PlanResponseRow({response->GetModalityId(), QString::number(shown->GetCode()), 1},
                             question, source)
            .Texts[Page::RColSourceCaption];
    };
    // Mode 1: the source's own caption, in its questionnaire's default language.
    EXPECT_EQ(caption(beta, sourceBeta), QStringLiteral("Bêta"));
    // Mode 0: the caption in the campaign's current language; none there gives an empty cell.
    language.SetSourceItems(0);
    app.SetLanguageSettings(language);
    Campaign().SetCurrentLanguageId(1036);
    EXPECT_EQ(caption(beta, sourceBeta), QStringLiteral("Bêta FR"));
    // Alpha has no caption in the campaign's current language, so mode 0 gives an empty cell
    // instead of another language's caption.
    EXPECT_EQ(caption(alpha, sourceAlpha), QString());
}

TEST_F(RowWritersTest, SourceResponsesWithoutEntryCodesAreNumberedInTheirOrder)
{
    // Twelve source responses without entry codes, added after the load and matched to no campaign
    // question.
    qnr::CQuestion* twelve =
        AddSourceQuestion(*volume, 6, QStringLiteral("Q2S"), QStringLiteral("Twelve"));
    for (int code = 1; code <= 12; ++code)
        AddSourceResponse(*twelve, 100 + code, QStringLiteral("R%1").arg(code));
    ASSERT_TRUE(page.LoadWave(1));
    // The source question without a campaign question: the last row.
    page.SelectQuestionRow(page.GetQuestionGrid()->GetRowCount() - 1, Page::QColSourceShortcut);
    ASSERT_EQ(RDataRows(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(RText(kFirst + i, Page::RColSourceEntryCode),
                  QStringLiteral("[%1]").arg(i + 1, 2, 10, QLatin1Char('0')));
    // No campaign response is matched, so the campaign entry code reads "Not matched".
    EXPECT_EQ(RText(kFirst, Page::RColEntryCode), QStringLiteral("Not matched"));
}

TEST_F(RowWritersTest, TwoSourceQuestionsSharingResponseCodesKeepTheirOwnNumbers)
{
    // Both without entry codes; the first has 2 responses (codes 1, 2), the second 12 (1 to 12).
    qnr::CQuestion* small =
        AddSourceQuestion(*volume, 6, QStringLiteral("SMALL"), QStringLiteral("S"));
    qnr::CQuestion* large =
        AddSourceQuestion(*volume, 7, QStringLiteral("LARGE"), QStringLiteral("L"));
    for (int code = 1; code <= 2; ++code)
        AddSourceResponse(*small, code, QStringLiteral("S%1").arg(code));
    for (int code = 1; code <= 12; ++code)
        AddSourceResponse(*large, code, QStringLiteral("L%1").arg(code));
    ASSERT_TRUE(page.LoadWave(1));
    const int last = page.GetQuestionGrid()->GetRowCount() - 1;
    // The row before last is SMALL: two responses, so its second reads "[2]".
    page.SelectQuestionRow(last - 1, Page::QColSourceShortcut);
    EXPECT_EQ(RText(kFirst + 1, Page::RColSourceEntryCode), QStringLiteral("[2]"));
    // LARGE has twelve responses, so the same place reads "[02]"; going back to SMALL gives "[2]"
    // again, showing the width is worked out per question, not kept from the last one shown.
    page.SelectQuestionRow(last, Page::QColSourceShortcut);
    EXPECT_EQ(RText(kFirst + 1, Page::RColSourceEntryCode), QStringLiteral("[02]"));
    page.SelectQuestionRow(last - 1, Page::QColSourceShortcut);
    EXPECT_EQ(RText(kFirst + 1, Page::RColSourceEntryCode), QStringLiteral("[2]"));
}

TEST_F(RowWritersTest, EntryCodeTextCountsTheResponsesAliveInTheWave)
{
    CWave* second = view_test::AddWave(Campaign(), 2, QStringLiteral("Summer"));
    view_test::AddVolume(Campaign(), *second, 2, QStringLiteral("Phone"), VOLUME_RECONCILED);
    CQuestion* dozen = AddQuestion(Campaign(), 20, 2, QStringLiteral("D"), QStringLiteral("D"), 1);
    std::vector<CModality*> responses;
    for (int i = 0; i < 12; ++i)
        responses.push_back(AddResponse(Campaign(), *dozen, 200 + i, QStringLiteral("R")));
    struct Case
    {
        int waveId;
        int response;
        QString text;
    };
    // Removed in wave 2: counted in wave 1, not from wave 2 on.
    responses[0]->SetDeletionWaveId(2);
    // Wave 1: index 4 is the fifth of twelve, "[05]"; wave 2: index 0 is gone, so index 4 is the
    // fourth, "[04]", still two digits since eleven are alive; index 11 is "[11]" in wave 2 and
    // "[12]" in wave 1.
    const Case cases[] = {{1, 4, "[05]"}, {2, 4, "[04]"}, {2, 11, "[11]"}, {1, 11, "[12]"}};
    for (const Case& c : cases)
        EXPECT_EQ(EntryCodeText(Campaign(), c.waveId, dozen, responses[size_t(c.response)]), c.text)
            << c.waveId << " " << c.response;
    // Nine left and the question's don't-know and semi-open answers: two digits.
    for (int i = 1; i <= 2; ++i)
        responses[size_t(i)]->SetDeletionWaveId(1);
    // Responses 0, 1 and 2 are gone in wave 2, so index 3 is the first of nine: one digit, "[1]".
    EXPECT_EQ(EntryCodeText(Campaign(), 2, dozen, responses[3]), QStringLiteral("[1]"));
    dozen->SetIsDontKnow(1);
    dozen->SetIsSemiOpen(1);
    // The don't-know and semi-open answers raise the count to eleven, so the same response takes
    // two digits: "[01]".
    EXPECT_EQ(EntryCodeText(Campaign(), 2, dozen, responses[3]), QStringLiteral("[01]"));
    responses[3]->SetEntryCode(QStringLiteral("own"));
    // A response's own entry code is shown as it is, with no brackets; a null response gives "Not
    // matched".
    EXPECT_EQ(EntryCodeText(Campaign(), 2, dozen, responses[3]), QStringLiteral("own"));
    EXPECT_EQ(EntryCodeText(Campaign(), 2, dozen, nullptr), QStringLiteral("Not matched"));
}

TEST_F(RowWritersTest, TheEnablingTestsLookAtTheRowAndTheColumn)
{
    // The tests take a cell, so both the row's item and the column decide: the shortcut column
    // allows removal and reordering, the source shortcut column no removal, the state column no
    // reordering.
    const CCellID shortcut(kFirst, Page::QColShortcut);
    EXPECT_TRUE(page.Items().CanRemoveCampaignQuestion(shortcut));
    EXPECT_TRUE(page.Items().CanReorderResponses(shortcut));
    EXPECT_FALSE(page.Items().CanRemoveCampaignQuestion({kFirst, Page::QColSourceShortcut}));
    EXPECT_FALSE(page.Items().CanReorderResponses({kFirst, Page::QColState}));
    EXPECT_TRUE(page.Items().CanRemoveCampaignResponse({kFirst, Page::RColCaption}));
    EXPECT_FALSE(page.Items().CanRemoveCampaignResponse({kFirst, Page::RColSourceCaption}));

    // Removed in this wave: neither question nor response can be removed again.
    question->SetDeletionWaveId(1);
    alpha->SetDeletionWaveId(1);
    // Once the question is removed in the shown wave it cannot be removed again, but its responses
    // can still be reordered.
    EXPECT_FALSE(page.Items().CanRemoveCampaignQuestion(shortcut));
    EXPECT_TRUE(page.Items().CanReorderResponses(shortcut));
    EXPECT_FALSE(page.Items().CanRemoveCampaignResponse({kFirst, Page::RColCaption}));
    // A question without responses has none to reorder.
    question->SetQuestionType(5);
    EXPECT_FALSE(page.Items().CanReorderResponses(shortcut));
}

TEST_F(RowWritersTest, LookupsFindRowsVolumesAndItems)
{
    EXPECT_EQ(page.Items().GetCampaignQuestionAtRow(kFirst), question);
    EXPECT_EQ(page.Items().GetSourceQuestionAtRow(kFirst), source);
    EXPECT_EQ(page.Items().GetCampaignResponseAtRow(kFirst + 1), beta);
    EXPECT_EQ(page.Items().GetSourceResponseAtRow(kFirst + 1), sourceBeta);
    EXPECT_EQ(page.Items().GetQuestionRowVolume(kFirst), volume);
    const QString key = QString::number(source->GetCodeQuestion());
    // Source rows are found by source key and volume: the key is in volume 1, so volume 2 finds no
    // row.
    EXPECT_EQ(page.GetQuestionRows().FindSourceRow(key, 1), kFirst);
    EXPECT_EQ(page.GetQuestionRows().FindSourceRow(key, 2), Page::kNoRow);
    EXPECT_EQ(page.GetQuestionRows().FindRow(question->GetQuestionId(), 1), kFirst);
    // Focusing the second response row makes Beta the focused campaign response.
    page.SelectResponseRow(kFirst + 1, Page::RColCaption);
    EXPECT_EQ(page.Items().GetFocusedCampaignResponse(), beta);
    EXPECT_TRUE(WaveHasVolume(page.Items().Campaign(), int(page.GetWaveId()), 1));
    EXPECT_FALSE(WaveHasVolume(page.Items().Campaign(), int(page.GetWaveId()), 2));
}

TEST_F(RowWritersTest, TheCollectorsOrderByOrderThenId)
{
    CQuestion* b = AddQuestion(Campaign(), 31, 2, QStringLiteral("B"), QStringLiteral("B"), 1);
    CQuestion* a = AddQuestion(Campaign(), 30, 3, QStringLiteral("A"), QStringLiteral("A"), 1);
    // The reserved question is never shown.
    AddQuestion(Campaign(), RESERVED_QUESTION_ID, 4, QStringLiteral("R"), QStringLiteral("R"), 1);
    // Equal orders (the campaign's insertion would have moved them apart).
    a->SetOrder(5);
    b->SetOrder(5);
    // The collectors fill sets of (order, id) pairs, so items with equal orders come out by id.
    std::set<std::pair<int, int>> questions;
    // Three questions: 10 and the two new ones; the reserved question is left out.
    EXPECT_EQ(page.Items().CollectWaveQuestions(Campaign(), 1, questions), 3);
    EXPECT_EQ(questions, (std::set<std::pair<int, int>>{{1, 10}, {5, 30}, {5, 31}}));

    std::set<std::pair<int, int>> responses;
    // With equal orders the tie falls to the id, so Alpha (101) comes first.
    beta->SetModalityOrder(alpha->GetModalityOrder());
    EXPECT_EQ(page.Items().CollectWaveResponses(Campaign(), *question, 1, responses), 2);
    EXPECT_EQ(responses.begin()->second, 101);
}
