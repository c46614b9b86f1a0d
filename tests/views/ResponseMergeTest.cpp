/*
 * Tests of response merges and difference choices on the reconciliation page. Each test focuses or
 * drags grid cells and picks a command. Message boxes are answered from windows and the scripted
 * dialogs from dialogs. The test then checks the undo history's steps, the rows shown and the
 * model dump. Every case compares a Dump taken before the command with the one after Undo through
 * SameDump, so each command must be fully reversible. A CManualClock with clock.Advance and a
 * direct page.OnFadeTimer call drives the row highlights to their end colours without real
 * waiting.
 */
#include "RefusalTexts.h"
#include "ResponsePageTestSupport.h"

#include "commands/MetaCommands.h"
#include "model/Campaign.h"
#include "model/Matchings.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "reconcile/DiffsCache.h"
#include "res/CommandIds.h"
#include "support/SameDump.h"
#include "support/views/ManualClock.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/ReconColours.h"

using namespace pelko_wave;
using namespace recon_test;
using Page = CRightReconciliationPage;

// Response differences and merges on the reconciliation page: the response differences dialog's
// changes and new response, merging by the merge pick mode, and removing a duplicate by a drag.
class ResponseMergeTest : public CResponsePageTest
{
protected:
    // Starts the merge pick mode on the row and clicks the target row.
    void MergeByPick(const CCellID& merged, const CCellID& master)
    {
        Focus(merged);
        page.OnCommand(ID_RESPONSE_MERGE);
        // An ASSERT inside a void helper ends only the helper on failure, so the calling test goes
        // on; the callers check IsMergePickOn again themselves.
        ASSERT_TRUE(recon_test::IsMergePickOn(page));
        Click(master);
    }
    // The grid pointer is dereferenced unchecked, so the cell passed must exist in the response
    // grid.
    const CGridCellBase& Cell(const CCellID& cell)
    {
        return *Responses().GetCell(cell.row, cell.col);
    }
    // Asks the campaign for childId's merge master as seen from the Online volume; the merge test
    // uses it to check that the merged response points at its target.
    int MergeMaster(int childId)
    {
        return Campaign().GetMergeMaster(childId, online->GetVolumeId());
    }

    // Records each dialog request and returns queued results, so tests can script the differences
    // dialog and check the caption library request.
    CScriptedViewDialogs dialogs;
};

TEST_F(ResponseMergeTest, TheMergeModeEndsWithoutAMergeOnItsOwnRowOrAnotherQuestion)
{
    // The click lands on the entry code column of West's own row, which ends the mode with no
    // prompt and no step.
    MergeByPick(CampaignCell("West", "-"), CCellID(ResponseRow("West", "-"), Page::RColEntryCode));
    EXPECT_FALSE(recon_test::IsMergePickOn(page));
    EXPECT_EQ(recon_test::GetMergePickCell(page), CCellID());
    EXPECT_TRUE(windows.Prompts.isEmpty());
    EXPECT_EQ(History().GetUndoCount(), 0);
    // A click where the response cannot go (no campaign response) ends it too, saying why.
    MergeByPick(CampaignCell("West", "-"), CampaignCell("-", "East"));
    EXPECT_FALSE(recon_test::IsMergePickOn(page));
    // The refusal text is the merge heading followed by the no-response reason, the same reason
    // text the rematch pick uses under its own heading.
    EXPECT_EQ(windows.Prompts, QStringList(refusal_texts::kMergeHead + refusal_texts::kNoResponse));
    EXPECT_EQ(History().GetUndoCount(), 0);

    // Another question's responses end the mode: its row named a response of REGION.
    Focus(CampaignCell("West", "-"));
    page.OnCommand(ID_RESPONSE_MERGE);
    ASSERT_TRUE(recon_test::IsMergePickOn(page));
    // Selecting a row of BRAND switches the shown question, which cancels the pick and clears its
    // cell.
    SelectRow(Row("BRAND", "BRAND"));
    EXPECT_FALSE(recon_test::IsMergePickOn(page));
    EXPECT_EQ(recon_test::GetMergePickCell(page), CCellID());
}

TEST_F(ResponseMergeTest, AMergeGreysTheMergedRowAndOneUndoTakesItBack)
{
    // Created before the merge, so that the fade started by the merge is taken to its end by
    // clock.Advance and OnFadeTimer below.
    CManualClock clock;
    struct SCase
    {
        QString Campaign, Source, Master, MasterSource;
        QString Confirmation;
        QStringList Steps;
        QStringList Rows;
    };
    // Appended after the bullet list in every confirmation this page shows.
    const QString close = QStringLiteral("\nAre you sure you want to continue?");
    // South is matched in Online, so its merge first deep-breaks the matching; that gives its
    // source response a row of its own, "-/South", right below.
    const SCase cases[] = {
        {"West",
         "-",
         "North",
         "North",
         QStringLiteral("• Merge campaign response \"West\" (entry code w) into campaign "
                        "response \"North\" (entry code n)\n") +
             close,
         {"Change West True", "Change West 2", "Merge West into North"},
         {"North/North", "South/South", "West (merged to \"North\")/-", "Central/-", "-/East",
          "-/Middle"}},
        // A response matched in the volume gives up its source response first.
        {"South",
         "South",
         "Central",
         "-",
         QStringLiteral("• Break response matching between campaign response \"South\" and "
                        "source response \"South\"\n• Merge campaign response \"South\" "
                        "(entry code s) into campaign response \"Central\" (entry code c)\n") +
             close,
         {"DeepBreak South/South", "Change South True", "Change South 2",
          "Merge South into Central"},
         {"North/North", "South (merged to \"Central\")/-", "-/South", "West/-", "Central/-",
          "-/East", "-/Middle"}},
    };
    const QString before = Dump();
    for (const SCase& test : cases) {
        windows.Prompts.clear();
        // A single IDYES answers the confirmation; no second prompt follows a merge.
        windows.QueueAnswers({IDYES});
        MergeByPick(CampaignCell(test.Campaign, test.Source),
                    CampaignCell(test.Master, test.MasterSource));
        EXPECT_FALSE(recon_test::IsMergePickOn(page));
        ASSERT_EQ(windows.Prompts.size(), 1) << qPrintable(test.Campaign);
        EXPECT_EQ(windows.Prompts[0], test.Confirmation);
        EXPECT_EQ(TopSteps(), test.Steps);
        // All the listed steps sit in one undo entry, which is why a single Undo further down
        // restores the dump.
        EXPECT_EQ(History().GetUndoStepName(), QStringLiteral("merge responses"));
        EXPECT_EQ(ResponseRows(), test.Rows);

        // The merged row: image 5, its caption in the default colour, fading to light grey;
        // the master's row is the selected one.
        const int row = ResponseRow(
            QStringLiteral("%1 (merged to \"%2\")").arg(test.Campaign, test.Master), "-");
        ASSERT_GE(row, kFirst);
        EXPECT_EQ(Cell(CCellID(row, Page::RColState)).GetImage(), Page::ImageMerged);
        EXPECT_EQ(Cell(CCellID(row, Page::RColCaption)).GetTextColour(), recon_colours::Default);
        EXPECT_GT(page.GetFadeCount(), 0);
        // After 3000 on the manual clock and one timer tick, the fade has reached its end look:
        // default text on light grey.
        clock.Advance(3000);
        page.OnFadeTimer();
        const auto markOf = [this](int at) {
            const CGridCellBase& cell = Cell(CCellID(at, Page::RColCaption));
            return std::pair(cell.GetTextColour(), cell.GetBackColour());
        };
        const auto mark = std::pair(recon_colours::Default, recon_colours::LightGrey);
        EXPECT_EQ(markOf(row), mark);
        EXPECT_EQ(Responses().GetFocusCell().row, ResponseRow(test.Master, test.MasterSource));
        const CModality* merged =
            Campaign().GetModalityById(int(page.GetResponseRows().GetId(row)));
        ASSERT_TRUE(merged);
        EXPECT_EQ(Caption(Campaign().GetModalityById(MergeMaster(merged->GetModalityId()))),
                  test.Master);
        EXPECT_EQ(merged->GetDeletionWaveId(), 2);
        // The merged response keeps no matching in Online, neither its own nor inherited.
        EXPECT_FALSE(
            online->FindModalityMatchingInherited(merged->GetModalityId(), online->GetVolumeId()));

        // Redo shows it merged again, without a fade, in the same look.
        ASSERT_TRUE(app.Undo());
        // Redo rebuilds the rows without starting a fade, yet markOf must equal the faded end
        // look.
        ASSERT_TRUE(app.Redo());
        EXPECT_EQ(ResponseRows(), test.Rows);
        EXPECT_EQ(markOf(row), mark);
        ASSERT_TRUE(app.Undo());
        EXPECT_TRUE(SameDump(Dump(), before)) << qPrintable(test.Campaign);
        EXPECT_EQ(ResponseRows(), RegionRows());
        EXPECT_EQ(
            Cell(CCellID(ResponseRow(test.Campaign, test.Source), Page::RColState)).GetImage(),
            Page::ImageMatched);
        // After the last Undo the history is empty again, so the next case starts from the same
        // state.
        EXPECT_FALSE(History().CanUndo());
    }
}

TEST_F(ResponseMergeTest, AnUndoRightAfterTheMergeLeavesNoFadeBehind)
{
    CManualClock clock;
    windows.QueueAnswers({IDYES});
    MergeByPick(CampaignCell("West", "-"), CampaignCell("North", "North"));
    // The Undo lands while the fade is only partway, after 500 of the clock.
    ASSERT_GT(page.GetFadeCount(), 0);
    clock.Advance(500);
    page.OnFadeTimer();
    ASSERT_TRUE(app.Undo());
    // The fade to the merged row's grey ends with the step taken back: the row keeps the
    // colours the Undo gave it.
    clock.Advance(3000);
    page.OnFadeTimer();
    const CCellID west = CampaignCell("West", "-");
    // Both colours are the default of an unmerged row, not the light grey the fade was heading
    // for.
    EXPECT_EQ(Cell(west).GetBackColour(), recon_colours::Default);
    EXPECT_EQ(Cell(west).GetTextColour(), recon_colours::Default);
}

TEST_F(ResponseMergeTest, ARefusedMergeChangesNothing)
{
    const QString before = Dump();
    // IDNO refuses the confirmation; the pick mode still ends.
    windows.QueueAnswers({IDNO});
    MergeByPick(CampaignCell("South", "South"), CampaignCell("North", "North"));
    EXPECT_EQ(windows.Prompts.size(), 1);
    EXPECT_FALSE(recon_test::IsMergePickOn(page));
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_TRUE(SameDump(Dump(), before));
}

TEST_F(ResponseMergeTest, ADuplicateDropThenOffersTheCaptionLibrary)
{
    struct SCase
    {
        QString Dragged, DraggedSource, Target, TargetSource;
        int Answer; // to the caption library offer
        QStringList Rows;
        QString Box; // the box that asks first, which names both responses with their entry codes
    };
    const QString close = QStringLiteral("\nAre you sure you want to continue?");
    const SCase cases[] = {
        // Both unmatched: only the removal.
        {"Central",
         "-",
         "West",
         "-",
         IDYES,
         {"North/North", "South/South", "West/-", "Central/-", "-/East", "-/Middle"},
         QStringLiteral("• Remove the campaign response 'Central' (entry code c) as a duplicate "
                        "of the campaign response 'West' (entry code w).\n") +
             close},
        // The dragged response's source response passes to the target.
        {"North",
         "North",
         "West",
         "-",
         IDNO,
         {"North/-", "South/South", "West/North", "Central/-", "-/East", "-/Middle"},
         QStringLiteral("• Break response matching between campaign response \"North\" and "
                        "source response \"North\"\n"
                        "• Add response matching between campaign response \"West\" (entry code "
                        "w) and source response \"North\"\n"
                        "• Remove the campaign response 'North' (entry code n) as a duplicate of "
                        "the campaign response 'West' (entry code w).\n") +
             close},
    };
    const QString before = Dump();
    for (const SCase& test : cases) {
        windows.Prompts.clear();
        // The first answer confirms the drop; the second answers the caption library offer.
        windows.QueueAnswers({IDYES, test.Answer});
        dialogs.Calls.clear();
        dialogs.CaptionLibraryRequests.clear();
        ASSERT_TRUE(Drag(CampaignCell(test.Dragged, test.DraggedSource),
                         CampaignCell(test.Target, test.TargetSource)));
        ASSERT_EQ(windows.Prompts.size(), 2) << qPrintable(test.Dragged);
        EXPECT_EQ(windows.Prompts[0], test.Box);
        // Both prompts are yes/no question boxes.
        EXPECT_EQ(windows.PromptTypes[0], unsigned(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(windows.Prompts[1],
                  QStringLiteral("Would you like to add the response captions to the captions "
                                 "library?"));
        EXPECT_EQ(windows.PromptTypes[1], unsigned(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(ResponseRows(), test.Rows) << qPrintable(test.Dragged);
        EXPECT_FALSE(recon_test::IsMergeDragOn(page));
        EXPECT_EQ(recon_test::GetDraggedCampaignResponseCell(page), CCellID());
        // The duplicate is removed as of the wave whatever the answer.
        EXPECT_EQ(History().GetUndoCount(), 1);
        // The dragged response now has no source response, so its row reads "Dragged/-".
        const int dragged = int(page.GetResponseRows().GetId(ResponseRow(test.Dragged, "-")));
        EXPECT_EQ(Campaign().GetModalityById(dragged)->GetDeletionWaveId(), 2);
        EXPECT_EQ(Cell(CCellID(ResponseRow(test.Dragged, "-"), Page::RColState)).GetImage(),
                  Page::ImageDeleted);
        if (test.Answer == IDYES) {
            ASSERT_EQ(dialogs.CaptionLibraryRequests.size(), 1u);
            const SCaptionLibraryDlgRequest& request = dialogs.CaptionLibraryRequests[0];
            EXPECT_EQ(request.Mode, CAPTION_LIBRARY_EDIT);
            EXPECT_TRUE(request.ProposeCaptions);
            // The target's caption is proposed first and the dragged one second.
            EXPECT_EQ(request.FirstCaption, test.Target);
            EXPECT_EQ(request.SecondCaption, test.Dragged);
            EXPECT_TRUE(dialogs.CalledModal.back());
        } else {
            // With IDNO the caption library dialog is never opened.
            EXPECT_TRUE(dialogs.Calls.isEmpty());
        }
        ASSERT_TRUE(app.Undo());
        EXPECT_TRUE(SameDump(Dump(), before)) << qPrintable(test.Dragged);
        QStringList rows = ResponseRows();
        rows.sort();
        QStringList expected = RegionRows();
        expected.sort();
        EXPECT_EQ(rows, expected);
    }
}

// The bar beside the response grid marks the row a step selects, as a fresh fill of the page
// does, also when the step selects the row that was selected before it, after the user took the
// marker away by a click on the bar outside its bands.
TEST_F(ResponseMergeTest, AStepMarksTheRowItSelectsInTheBarAgain)
{
    // Renaming North to Northern gives the pair a caption difference for the differences command
    // to settle.
    Campaign().GetModalityById(111)->SetShortCaption(kLanguage, QStringLiteral("Northern"));
    Load();
    SelectRegion();
    COverviewBar& bar = *page.GetResponseBar();
    // Turns the marker's y into a grid row by adding kFirst to the bar row under it; a negative y
    // means no marker and yields -1.
    const auto marked = [&bar] {
        const int y = bar.GetMarkerY();
        return y < 0 ? -1 : kFirst + bar.RowAtPoint(QPoint(1, y));
    };
    const QRect header = bar.HeaderRect();
    ASSERT_FALSE(header.isEmpty());
    const int row = ResponseRow("Northern", "North");
    ASSERT_GE(row, kFirst);
    // Selects and marks the row first, then clicks the header centre to hide the marker; its
    // ASSERTs run inside a lambda, hence ASSERT_NO_FATAL_FAILURE at the call.
    const auto hideMarker = [&] {
        Click(CampaignCell("Northern", "North"));
        ASSERT_EQ(marked(), row);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, header.center());
        ASSERT_EQ(bar.GetMarkerY(), -1);
    };
    ASSERT_NO_FATAL_FAILURE(hideMarker());
    // The source's caption taken: the row stays where it was, selected, and marked again.
    dialogs.QueueResults({IDOK});
    // The dialog returns the source's caption "North" as the chosen value.
    dialogs.DiffsAnswer = {QStringLiteral("North")};
    page.OnCommand(ID_RESPONSE_VIEW_DIFFERENCES);
    ASSERT_EQ(History().GetUndoCount(), 1);
    // The renamed row keeps its index, so the marker has to reappear on the same row.
    ASSERT_EQ(ResponseRow("North", "North"), row);
    EXPECT_EQ(Responses().GetFocusCell().row, row);
    EXPECT_EQ(marked(), row);
    // So do its Undo and its Redo.
    for (const bool undo : {true, false}) {
        // The marker is hidden again before each Undo and Redo, so a marker afterwards can only
        // come from that step.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, header.center());
        ASSERT_EQ(bar.GetMarkerY(), -1);
        ASSERT_TRUE(undo ? app.Undo() : app.Redo());
        EXPECT_EQ(Responses().GetFocusCell().row, row) << undo;
        EXPECT_EQ(marked(), row) << undo;
    }
}

TEST_F(ResponseMergeTest, TheDifferencesDialogsChoicesBecomeOneStep)
{
    // North's campaign caption differs from its source's.
    Campaign().GetModalityById(111)->SetShortCaption(kLanguage, QStringLiteral("Northern"));
    Load();
    SelectRegion();
    const QString before = Dump();
    const CCellID north = CampaignCell("Northern", "North");
    // The yellow background marks the caption difference between the campaign and source response.
    ASSERT_EQ(Cell(north).GetBackColour(), recon_colours::Yellow);

    // Nothing chosen, or Cancel: no command.
    for (const int result : {IDOK, IDCANCEL}) {
        dialogs.QueueResults({result});
        // nullopt stands for nothing chosen; with IDOK as with IDCANCEL no command is made.
        dialogs.DiffsAnswer = {std::nullopt};
        Focus(north);
        page.OnCommand(ID_RESPONSE_VIEW_DIFFERENCES);
        EXPECT_EQ(History().GetUndoCount(), 0);
    }
    // Both dialog runs were recorded, even though neither made a step.
    ASSERT_EQ(dialogs.ModalityDiffsRequests.size(), 2u);
    const SModalityDiffsDlgRequest& request = dialogs.ModalityDiffsRequests[0];
    EXPECT_EQ(request.CampaignModality, Campaign().GetModalityById(111));
    EXPECT_EQ(request.SourceModality->GetShortCaption(), QStringLiteral("North"));
    ASSERT_EQ(request.Differences.size(), 1u);
    EXPECT_EQ(request.Differences.begin()->first, 9);

    // A chosen caption: one change, the row without its difference and highlighted after Do.
    CManualClock clock;
    dialogs.QueueResults({IDOK});
    dialogs.DiffsAnswer = {QStringLiteral("North")};
    Focus(north);
    page.OnCommand(ID_RESPONSE_VIEW_DIFFERENCES);
    ASSERT_EQ(History().GetUndoCount(), 1);
    // The choice arrives as a composite holding one command, whose callback info is that of a meta
    // modality change.
    const auto* composite = dynamic_cast<const CMetaCmd*>(History().GetUndoTopCommand());
    ASSERT_TRUE(composite);
    EXPECT_EQ(composite->GetCmdCount(), 1);
    EXPECT_TRUE(dynamic_cast<const CCallBackInfoMetaChangeModalityCmd*>(
        composite->CreateCallBackInfo().get()));
    EXPECT_EQ(History().GetUndoStepName(), QStringLiteral("change response"));
    EXPECT_EQ(Caption(Campaign().GetModalityById(111)), QStringLiteral("North"));
    const CCellID changed = CampaignCell("North", "North");
    ASSERT_GE(changed.row, kFirst);
    EXPECT_GT(page.GetFadeCount(), 0);
    clock.Advance(3000);
    page.OnFadeTimer();
    EXPECT_EQ(Cell(changed).GetBackColour(), recon_colours::Default);
    // The bar item index is the grid row minus kFirst; the row is back to the plain matched state.
    EXPECT_EQ(page.GetResponseBar()->GetItemState(unsigned(changed.row - kFirst)),
              Page::RowMatched);

    // Undo and Redo refresh the row without a highlight.
    for (const bool undo : {true, false}) {
        ASSERT_TRUE(undo ? app.Undo() : app.Redo());
        // A refresh by Undo or Redo starts no fade, unlike the first Do.
        EXPECT_EQ(page.GetFadeCount(), 0);
    }
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(Cell(north).GetBackColour(), recon_colours::Yellow);

    // An empty text is a value chosen too.
    dialogs.QueueResults({IDOK});
    // An empty QString differs from nullopt: it is a chosen value and sets an empty caption.
    dialogs.DiffsAnswer = {QString()};
    Focus(north);
    page.OnCommand(ID_RESPONSE_VIEW_DIFFERENCES);
    EXPECT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(Caption(Campaign().GetModalityById(111)), QString());
}

TEST_F(ResponseMergeTest, TheDifferencesDialogsNewResponseIsTwoStepsUndoneAsOne)
{
    Campaign().GetModalityById(111)->SetShortCaption(kLanguage, QStringLiteral("Northern"));
    Load();
    SelectRegion();
    const QString before = Dump();
    // Choosing the dialog's new item button makes a new response instead of changing a caption.
    dialogs.QueueResults({ID_DIFFS_NEW_ITEM});
    Focus(CampaignCell("Northern", "North"));
    page.OnCommand(ID_RESPONSE_VIEW_DIFFERENCES);

    // The source response leaves Northern for a new response right after it.
    EXPECT_EQ(History().GetUndoCount(), 2);
    EXPECT_EQ(ResponseRows(), QStringList({"Northern/-", "North/North", "South/South", "West/-",
                                           "Central/-", "-/East", "-/Middle"}));
    const CModality* made =
        Campaign().GetModalityById(int(recon_test::NewestResponseId(Campaign())));
    ASSERT_TRUE(made);
    // The new response is ordered right after Northern, which puts its row below Northern's.
    EXPECT_EQ(made->GetModalityOrder(), Campaign().GetModalityById(111)->GetModalityOrder() + 1);
    // The new response takes North's source response, whose source id is "1".
    EXPECT_EQ(online->FindModalityMatching(made->GetModalityId())->GetModalitySourceId(),
              QStringLiteral("1"));
    EXPECT_FALSE(online->FindModalityMatchingInherited(111, online->GetVolumeId()));
    // The new response has the source's caption: no difference is left of the pair.
    const CWaveDiffsEntry* entry = app.GetDiffsCache()->GetWaveEntry(2, false);
    ASSERT_TRUE(entry);
    // The new response copies the source's caption, so the diffs cache entry for wave 2 holds no
    // difference for either response.
    EXPECT_EQ(entry->GetModalityDiffs().Count(made->GetModalityId()), 0);
    EXPECT_EQ(entry->GetModalityDiffs().Count(111), 0);
    EXPECT_EQ(Cell(CampaignCell("North", "North")).GetBackColour(), recon_colours::Default);

    // One Undo takes back both steps, leaving the history empty.
    ASSERT_TRUE(app.Undo());
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(ResponseRows(), QStringList({"Northern/North", "South/South", "West/-", "Central/-",
                                           "-/East", "-/Middle"}));
    ASSERT_TRUE(app.Redo());
    // Redo restores both steps, so the undo count is two again.
    EXPECT_EQ(History().GetUndoCount(), 2);
    EXPECT_GE(ResponseRow("North", "North"), kFirst);
}
