// The reconciliation page's commands, each registered in one statement: those of the main menu
// and the toolbars, which the right-hand host hands to the page while it is the page shown, and
// those of the grids' context menus, which the page runs itself and greys cell by cell
// (ReconPageMenus.cpp).

#include "views/recon/RightReconciliationPage.h"

#include "menus/CommandRegistry.h"
#include "model/OptionRecords.h"
#include "reconcile/DiffsCache.h"
#include "res/CommandIds.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconEdits.h"
#include "views/recon/ReconLayout.h"
#include "views/recon/ReconPageItems.h"

using Page = CRightReconciliationPage;

// Each command is one chain on registry.Add<Page>(id): Text, Prompt and Tip for its labels, one In
// call per place it appears with a number for that place, optional Keys and MenuImage, Runs for
// what it does on the page, and optionally EnabledIf. Lambdas that take a const Page only reach
// Edits() or Items(), while those that change the grids' view settings take the page mutably.
void CRightReconciliationPage::RegisterCommands(CCommandRegistry& registry)
{
    using enum EPlace;

    // Edit ----------------------------------------------------------------------------------

    // Copy and Select All act on the grid that has the keyboard focus.
    registry.Add<Page>(ID_EDIT_COPY)
        .Text(u"&Copy")
        .Prompt(u"Copy the selection to the clipboard")
        .Tip(u"Copy")
        .In(EditClipboard, 20)
        .In(MainBarClipboard, 20)
        .Keys(QKeySequence::Copy)
        .MenuImage(4)
        .Runs([](Page& page) {
            // No grid may have the focus, and then Copy does nothing rather than acting on a grid
            // the user did not choose.
            if (CWaveGridCtrl* grid = page.FocusedGrid())
                grid->OnEditCommand(ID_EDIT_COPY);
        })
        .EnabledIf([](const Page& page) {
            // Copy is greyed unless the focused grid has at least one selected cell, so an empty
            // selection never reaches OnEditCommand.
            const CWaveGridCtrl* grid = page.FocusedGrid();
            return grid && grid->GetSelectedCount() > 0;
        });
    // Select All needs only a focused grid: unlike Copy it stays enabled on a grid with nothing
    // selected.
    registry.Add<Page>(ID_EDIT_SELECT_ALL)
        .Text(u"Select All")
        .Prompt(u"Select everything")
        .Tip(u"Select All")
        .In(EditClipboard, 40)
        .Runs([](Page& page) {
            // The same null check as Copy, because Runs can be reached while no grid has the
            // focus.
            if (CWaveGridCtrl* grid = page.FocusedGrid())
                grid->OnEditCommand(ID_EDIT_SELECT_ALL);
        })
        .EnabledIf([](const Page& page) { return page.FocusedGrid() != nullptr; });
    // Find Question has no EnabledIf and runs the page's FindQuestion member directly instead of
    // going through a lambda.
    registry.Add<Page>(ID_FIND_QUESTION)
        .Text(u"&Find Question")
        .Prompt(u"Find a campaign or source question")
        .Tip(u"Find question")
        .In(EditFind, 10)
        .In(ReconciliationBarFind, 10)
        .Runs(&Page::FindQuestion);
    // "Re-apply Matches" keeps nothing to re-apply: it only refills the responses.
    registry.Add<Page>(ID_REAPPLY_MATCHES)
        .Text(u"Re-apply Matches")
        .Prompt(u"Apply the remembered matches again")
        .Tip(u"Re-apply Matches")
        .In(EditMatches, 10)
        .Runs(&Page::RefreshResponses)
        .EnabledIf([](const Page&) { return false; });
    // Validate Matches has no EnabledIf and hands the work to Edits().
    registry.Add<Page>(ID_VALIDATE_MATCHES)
        .Text(u"Validate Matches")
        .Prompt(u"Check the matches of this wave")
        .Tip(u"Validate Matches")
        .In(EditMatches, 20)
        .Runs([](const Page& page) { page.Edits().ValidateMatches(); });

    // View ----------------------------------------------------------------------------------

    // Moving through the differences: from the question grid's focus cell.
    const auto difference = [&registry](unsigned id) {
        // The helper returns the builder, so each caller chains its own labels and places onto it.
        // Runs and EnabledIf capture id by value, so one pair of lambdas serves all four
        // difference commands; registry is captured by reference and is used only while
        // RegisterCommands runs.
        return registry.Add<Page>(id)
            .Runs([id](Page& page) { page.GoToDifference(id); })
            .EnabledIf([id](const Page& page) {
                // Without a focus cell in the question grid there is no row to search from, so all
                // four commands are greyed.
                if (!page.HasQuestionFocusCell())
                    return false;
                // Every search starts from the focus cell's row. For example, with the focus on
                // row 5, Next is enabled only if FindNextDifferenceRow(5) returns a row of 0 or
                // more.
                const int focus = page.m_gridQuestions->GetFocusCell().row;
                switch (id) {
                // A negative result from the Find functions means no row was found, which greys
                // the command.
                case ID_NEXT_DIFFERENCE:
                    return page.FindNextDifferenceRow(focus) >= 0;
                case ID_PREVIOUS_DIFFERENCE:
                    return page.FindPrevDifferenceRow(focus) >= 0;
                // First and Last both fall to this case and are enabled while
                // FindFirstDifferenceRow finds any row, whatever the focus row is.
                default:
                    return page.FindFirstDifferenceRow() >= 0;
                }
            });
    };
    // The four commands take the View menu numbers 10 to 40 in the order Next, Previous, First,
    // Last. On the differences bar Last takes 10, Next 20, Previous 30 and First 40.
    difference(ID_NEXT_DIFFERENCE)
        .Text(u"Next difference")
        .Prompt(u"Go to the next difference")
        .Tip(u"Next difference")
        .In(ViewDifferences, 10)
        .In(ReconciliationBarDifferences, 20);
    difference(ID_PREVIOUS_DIFFERENCE)
        .Text(u"Previous difference")
        .Prompt(u"Go to the previous difference")
        .Tip(u"Previous difference")
        .In(ViewDifferences, 20)
        .In(ReconciliationBarDifferences, 30);
    difference(ID_FIRST_DIFFERENCE)
        .Text(u"First difference")
        .Prompt(u"Go to the first difference")
        .Tip(u"First difference")
        .In(ViewDifferences, 30)
        .In(ReconciliationBarDifferences, 40);
    // Last uses the default case of the shared EnabledIf, the same test as First.
    difference(ID_LAST_DIFFERENCE)
        .Text(u"Last difference")
        .Prompt(u"Go to the last difference")
        .Tip(u"Last difference")
        .In(ViewDifferences, 40)
        .In(ReconciliationBarDifferences, 10);
    // Up and Down call the same lookup, with true for up and false for down. Each is enabled only
    // while FindResponseMove returns a value for its direction.
    registry.Add<Page>(ID_RESPONSE_MOVE_UP)
        .Text(u"Move the response up")
        .Prompt(u"Move the selected campaign response up")
        .Tip(u"Move the response up")
        .In(ViewResponses, 10)
        .In(ReconciliationBarResponses, 20)
        .Runs([](const Page& page) { page.Edits().MoveResponse(true); })
        .EnabledIf(
            [](const Page& page) { return page.Edits().FindResponseMove(true).has_value(); });
    // The numbers are swapped between places: Down is 20 in the View menu but 10 on the responses
    // bar, and Up the reverse.
    registry.Add<Page>(ID_RESPONSE_MOVE_DOWN)
        .Text(u"Move the response down")
        .Prompt(u"Move the selected campaign response down")
        .Tip(u"Move the response down")
        .In(ViewResponses, 20)
        .In(ReconciliationBarResponses, 10)
        .Runs([](const Page& page) { page.Edits().MoveResponse(false); })
        .EnabledIf(
            [](const Page& page) { return page.Edits().FindResponseMove(false).has_value(); });

    // Tools ---------------------------------------------------------------------------------

    registry.Add<Page>(ID_APPLY_CAPTION_LIBRARIES)
        .Text(u"Apply Caption Libraries...")
        .Prompt(u"Apply the caption libraries to the responses of this wave")
        .Tip(u"Apply Caption Libraries")
        .In(ToolsCampaign, 30)
        .Runs([](const Page& page) { page.Edits().ApplyCaptionLibraries(); });
    // "Update all campaign questions" has work while the wave has question differences.
    registry.Add<Page>(ID_UPDATE_ALL_QUESTIONS)
        .Text(u"Update all campaign questions...")
        .Prompt(u"Bring all campaign questions up to date with their sources")
        .Tip(u"Update all campaign questions")
        .In(ToolsCampaign, 40)
        .In(ReconciliationBarUpdate, 10)
        .Runs([](const Page& page) { page.Edits().UpdateAllQuestions(); })
        .EnabledIf([](const Page& page) {
            // Items() may have no diffs entry for the wave, and then the command is greyed without
            // reading any differences.
            const CWaveDiffsEntry* entry = page.Items().GetDiffsEntry();
            // The command is enabled only while the entry holds at least one question difference.
            // With zero entries there is nothing to update.
            return entry && entry->GetQuestionDiffs().Size() > 0;
        });

    // The question grid's context menu --------------------------------------------------------

    registry.Add<Page>(ID_QUESTION_VIEW_DIFFERENCES)
        .Text(u"View Question Differences...")
        .Prompt(u"Show the differences between the source question and its campaign question")
        .Tip(u"View Question Differences")
        .In(QuestionDifferences, 10)
        .Runs([](const Page& page) { page.Edits().ViewQuestionDifferences(); });
    // Breaking a matching and re-matching share the QuestionMatching place at 10 and 20. Removal
    // and re-ordering go under QuestionEditing.
    registry.Add<Page>(ID_QUESTION_BREAK_MATCHING)
        .Text(u"Break This Matching")
        .Prompt(u"Break the matching of this question")
        .Tip(u"Break This Matching")
        .In(QuestionMatching, 10)
        .Runs([](const Page& page) { page.Edits().BreakQuestionMatching(); });
    // StartQuestionPick begins a question pick at the question grid's focus cell, and
    // BeginInteraction first cancels any drag or pick already under way.
    registry.Add<Page>(ID_QUESTION_REMATCH)
        .Text(u"Re-match Source Question...")
        .Prompt(u"Match the source question with another campaign question")
        .Tip(u"Re-match Source Question")
        .In(QuestionMatching, 20)
        .Runs(&Page::StartQuestionPick);
    registry.Add<Page>(ID_QUESTION_CREATE)
        .Text(u"Create New Campaign Question")
        .Prompt(u"Make a new campaign question from the source question")
        .Tip(u"Create New Campaign Question")
        .In(QuestionEditing, 10)
        .Runs([](const Page& page) { page.Edits().CreateCampaignQuestion(); });
    registry.Add<Page>(ID_QUESTION_REMOVE)
        .Text(u"Remove Campaign Question")
        .Prompt(u"Remove the campaign question")
        .Tip(u"Remove Campaign Question")
        .In(QuestionEditing, 20)
        .Runs([](const Page& page) {
            // The question removed is the one Items() holds as current, which is set when the
            // question grid's current row fills the responses.
            page.Edits().RemoveCampaignQuestion(page.Items().GetCurrentQuestion(), true);
        });
    registry.Add<Page>(ID_QUESTION_REORDER_RESPONSES)
        .Text(u"Re-order Campaign Responses")
        .Prompt(u"Put the campaign responses in the order of the source responses")
        .Tip(u"Re-order Campaign Responses")
        .In(QuestionEditing, 30)
        .Runs([](const Page& page) { page.Edits().ReorderCampaignResponses(); });
    // The question texts the grid shows.
    registry.Add<Page>(ID_QUESTION_VIEW_SHORTCUTS)
        .Text(u"View shortcuts")
        .Prompt(u"Show the shortcuts")
        .Tip(u"View shortcuts")
        .In(QuestionHeading, 10)
        .Runs([](Page& page) {
            // The three view commands each pass one CViewSettings value to the layout, which sets
            // which question texts the grid shows. They need a mutable page because they change
            // the layout.
            page.Layout().SetQuestionGridViewText(CViewSettings::ViewShortcuts);
        });
    registry.Add<Page>(ID_QUESTION_VIEW_SHORT_CAPTIONS)
        .Text(u"View short captions")
        .Prompt(u"Show the short captions")
        .Tip(u"View short captions")
        .In(QuestionHeading, 20)
        .Runs([](Page& page) {
            page.Layout().SetQuestionGridViewText(CViewSettings::ViewShortCaptions);
        });
    registry.Add<Page>(ID_QUESTION_VIEW_LONG_CAPTIONS)
        .Text(u"View long captions")
        .Prompt(u"Show the long captions")
        .Tip(u"View long captions")
        .In(QuestionHeading, 30)
        .Runs([](Page& page) {
            page.Layout().SetQuestionGridViewText(CViewSettings::ViewLongCaptions);
        });

    // The response grid's context menu --------------------------------------------------------

    registry.Add<Page>(ID_RESPONSE_VIEW_DIFFERENCES)
        .Text(u"View Response Differences...")
        .Prompt(u"Show the differences between the source response and its campaign response")
        .Tip(u"View Response Differences")
        .In(ResponseDifferences, 10)
        .Runs([](const Page& page) { page.Edits().ViewResponseDifferences(); });
    // The response grid's menu has the same Break and Re-match pair as the question grid, but it
    // acts through the response-side Edits() calls.
    registry.Add<Page>(ID_RESPONSE_BREAK_MATCHING)
        .Text(u"Break This Matching")
        .Prompt(u"Break the matching of this response")
        .Tip(u"Break This Matching")
        .In(ResponseMatching, 10)
        .Runs([](const Page& page) { page.Edits().BreakResponseMatching(); });
    // StartResponsePick starts at the response grid's focus cell, and starting it cancels any
    // interaction under way on either grid.
    registry.Add<Page>(ID_RESPONSE_REMATCH)
        .Text(u"Re-match Source Response...")
        .Prompt(u"Match the source response with another campaign response")
        .Tip(u"Re-match Source Response")
        .In(ResponseMatching, 20)
        .Runs(&Page::StartResponsePick);
    // Create New Campaign Response is listed under ResponseMatching at 30, not under
    // ResponseEditing with Remove and Merge.
    registry.Add<Page>(ID_RESPONSE_CREATE)
        .Text(u"Create New Campaign Response")
        .Prompt(u"Make a new campaign response from the source response")
        .Tip(u"Create New Campaign Response")
        .In(ResponseMatching, 30)
        .Runs([](const Page& page) { page.Edits().CreateCampaignResponse(); });
    registry.Add<Page>(ID_RESPONSE_REMOVE)
        .Text(u"Remove Campaign Response")
        .Prompt(u"Remove the campaign response")
        .Tip(u"Remove Campaign Response")
        .In(ResponseEditing, 10)
        .Runs([](const Page& page) {
            // It removes the campaign response that Items() reports as focused, not whatever the
            // response grid has selected.
            page.Edits().RemoveCampaignResponse(page.Items().GetFocusedCampaignResponse());
        });
    // StartMergePick begins a merge pick at the response grid's focus cell. Like the other picks,
    // it replaces any interaction already running.
    registry.Add<Page>(ID_RESPONSE_MERGE)
        .Text(u"Merge Campaign Response...")
        .Prompt(u"Merge the campaign response into another campaign response")
        .Tip(u"Merge Campaign Response")
        .In(ResponseEditing, 20)
        .Runs(&Page::StartMergePick);
    // The response codes the grid shows.
    registry.Add<Page>(ID_RESPONSE_VIEW_CODES)
        .Text(u"View Response Codes")
        .Prompt(u"Show the response codes")
        .Tip(u"View Response Codes")
        .In(ResponseHeading, 10)
        .Runs([](Page& page) { page.Layout().SetViewEntryCodes(0); });
    // Response codes pass 0 and entry codes pass 1 to the same SetViewEntryCodes call.
    registry.Add<Page>(ID_RESPONSE_VIEW_ENTRY_CODES)
        .Text(u"View Entry Codes")
        .Prompt(u"Show the entry codes")
        .Tip(u"View Entry Codes")
        .In(ResponseHeading, 20)
        .Runs([](Page& page) { page.Layout().SetViewEntryCodes(1); });
}
