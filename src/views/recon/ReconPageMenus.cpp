// The reconciliation page's context menus: a right click in a grid offers, over a data cell, the
// matching and editing commands of that row, each greyed where it does not apply, and over a
// heading cell the grid's display choices.

#include "views/recon/RightReconciliationPage.h"

#include "menus/NewMenu.h"
#include "model/Modality.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "platform/AppServices.h"
#include "reconcile/DiffsCache.h"
#include "res/CommandIds.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconColumns.h"

using namespace pelko_wave;
using namespace recon_columns;

namespace {

// Disables every listed command outright, whatever state the loaded menu gave it.
void Grey(CNewMenu& popup, std::initializer_list<unsigned> ids)
{
    for (unsigned id : ids)
        popup.EnableMenuItem(id, false);
}

// Only ever disables: when the command applies, the item keeps the state it had when the menu was
// loaded.
void GreyUnless(CNewMenu& popup, unsigned id, bool applies)
{
    if (!applies)
        popup.EnableMenuItem(id, false);
}

// A cell counts as a heading when it lies in a fixed row or a fixed column, so a right click on a
// fixed column of a body row also gets the heading menu.
bool IsHeadingCell(const CGridCtrl& grid, const CCellID& cell)
{
    return cell.row < grid.GetFixedRowCount() || cell.col < grid.GetFixedColumnCount();
}

} // namespace

// Runs last on each popup, so it can disable items the checks before it left enabled: any item
// with a non-zero id the page has no handler for. Items whose id is 0 are skipped.
void CRightReconciliationPage::GreyUnhandledItems(CNewMenu& popup) const
{
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        const unsigned id = popup.GetMenuItemID(i);
        if (id != 0 && !HasCommand(id))
            popup.EnableMenuItem(id, false);
    }
}

// Returns null when there is no application, the cell is invalid, the menu fails to load or the
// submenu is missing. Submenu 1 is the heading menu and submenu 0 the data-cell menu.
CNewMenu* CRightReconciliationPage::LoadQuestionMenu(CNewMenu& menu, const CCellID& cell)
{
    const IWaveApp* app = GetWaveApp();
    if (!app || !m_gridQuestions->IsValid(cell) || !menu.LoadMenu(IDR_QUESTION_GRID_MENU))
        return nullptr;
    const bool heading = IsHeadingCell(*m_gridQuestions, cell);
    CNewMenu* popup = menu.GetSubMenuAt(heading ? 1 : 0);
    if (!popup)
        return nullptr;
    if (heading) {
        // The array is indexed by the view-text mode, so the order of its ids must match the mode
        // values 0, 1 and 2.
        const unsigned shown[] = {ID_QUESTION_VIEW_SHORTCUTS, ID_QUESTION_VIEW_SHORT_CAPTIONS,
                                  ID_QUESTION_VIEW_LONG_CAPTIONS};
        const int mode = app->GetViewSettings().GetQuestionGridViewText();
        // The mode now in force is greyed because choosing it again would change nothing; a mode
        // outside 0 to 2 greys none.
        if (mode >= 0 && mode < 3)
            popup->EnableMenuItem(shown[mode], false);
    } else {
        const long key = m_questionRows.GetId(cell.row);
        const bool sourceCell = m_questionRows.HasSource(cell.row) &&
                                IsItemColumn(EGrid::Questions, cell.col, ESide::Source);
        // A negative key other than kNoId marks a row holding a source question only; a kNoId row
        // takes the campaign branch.
        if (key < 0 && key != kNoId) {
            // A source question no campaign question holds.
            Grey(*popup, {ID_QUESTION_VIEW_DIFFERENCES, ID_QUESTION_BREAK_MATCHING,
                          ID_QUESTION_REMOVE, ID_QUESTION_REORDER_RESPONSES});
            // In both branches re-match needs a source question on the row and a click on a
            // source-side item column.
            GreyUnless(*popup, ID_QUESTION_REMATCH, sourceCell);
        } else {
            const CQuestion* question = m_items.GetCampaignQuestionAtRow(cell.row);
            const bool deleted = question && m_items.IsDeletedInWave(question->GetDeletionWaveId());
            // Create is always greyed on a row that holds a campaign question; differences also
            // need that question not deleted in the wave.
            popup->EnableMenuItem(ID_QUESTION_CREATE, false);
            GreyUnless(*popup, ID_QUESTION_VIEW_DIFFERENCES,
                       question && !deleted && m_items.RowHasDifferences(cell.row));
            GreyUnless(*popup, ID_QUESTION_BREAK_MATCHING,
                       question && m_items.GetSourceQuestionAtRow(cell.row));
            GreyUnless(*popup, ID_QUESTION_REORDER_RESPONSES, m_items.CanReorderResponses(cell));
            GreyUnless(*popup, ID_QUESTION_REMATCH, sourceCell);
            GreyUnless(*popup, ID_QUESTION_REMOVE, m_items.CanRemoveCampaignQuestion(cell));
        }
    }
    GreyUnhandledItems(*popup);
    return popup;
}

CNewMenu* CRightReconciliationPage::LoadResponseMenu(CNewMenu& menu, const CCellID& cell)
{
    const IWaveApp* app = GetWaveApp();
    if (!app || !m_gridResponses->IsValid(cell))
        return nullptr;
    const bool heading = IsHeadingCell(*m_gridResponses, cell);
    if (!menu.LoadMenu(IDR_RESPONSE_GRID_MENU))
        return nullptr;
    CNewMenu* popup = menu.GetSubMenuAt(heading ? 1 : 0);
    if (!popup)
        return nullptr;
    // Read before the branches; with no current question every data-cell command is greyed below.
    const CQuestion* current = m_items.GetCurrentQuestion();
    // The merge pick under way greys the re-match and the merge.
    const bool mergePick = m_interaction && m_interaction->GetKind() == EInteraction::MergePick;
    if (heading) {
        // Entry-code mode 0 greys "view codes" and any other value greys "view entry codes".
        popup->EnableMenuItem(app->GetViewSettings().GetViewEntryCodes() == 0
                                  ? ID_RESPONSE_VIEW_CODES
                                  : ID_RESPONSE_VIEW_ENTRY_CODES,
                              false);
    } else if (!current) {
        Grey(*popup, {ID_RESPONSE_VIEW_DIFFERENCES, ID_RESPONSE_BREAK_MATCHING, ID_RESPONSE_REMATCH,
                      ID_RESPONSE_CREATE, ID_RESPONSE_REMOVE, ID_RESPONSE_MERGE});
    } else {
        const long key = m_responseRows.GetId(cell.row);
        const bool sourceCell = m_responseRows.HasSource(cell.row) &&
                                IsItemColumn(EGrid::Responses, cell.col, ESide::Source);
        if (key < 0 && key != kNoId) {
            // A source response no campaign response holds.
            Grey(*popup, {ID_RESPONSE_REMOVE, ID_RESPONSE_BREAK_MATCHING,
                          ID_RESPONSE_VIEW_DIFFERENCES, ID_RESPONSE_MERGE});
            GreyUnless(*popup, ID_RESPONSE_REMATCH, sourceCell);
        } else {
            const CModality* response = m_items.GetCampaignResponseAtRow(cell.row);
            const bool deleted = response && m_items.IsResponseRemovedInWave(*response);
            const CWaveDiffsEntry* entry = m_items.GetDiffsEntry();
            const bool differs =
                response && entry && entry->GetModalityDiffs().Count(response->GetModalityId()) > 0;
            popup->EnableMenuItem(ID_RESPONSE_CREATE, false);
            GreyUnless(*popup, ID_RESPONSE_VIEW_DIFFERENCES, differs && !deleted);
            GreyUnless(*popup, ID_RESPONSE_BREAK_MATCHING,
                       m_items.GetSourceResponseAtRow(cell.row));
            GreyUnless(*popup, ID_RESPONSE_REMATCH, sourceCell && !mergePick);
            // Merge needs a positive campaign id, a click on a campaign-side column, no merge pick
            // under way and a response not removed in the wave.
            GreyUnless(*popup, ID_RESPONSE_MERGE,
                       key >= 1 && IsItemColumn(EGrid::Responses, cell.col, ESide::Campaign) &&
                           !mergePick && !deleted);
            GreyUnless(*popup, ID_RESPONSE_REMOVE, m_items.CanRemoveCampaignResponse(cell));
        }
    }
    GreyUnhandledItems(*popup);
    return popup;
}

void CRightReconciliationPage::ShowQuestionMenu(const CCellID& cell)
{
    CWaveGridCtrl& grid = *m_gridQuestions;
    if (!grid.IsValid(cell))
        return;
    // The menu acts on the clicked row: it becomes the current one first.
    if (!IsHeadingCell(grid, cell) && cell.row != m_questionRows.GetCurrentRow())
        OnQuestionSelChanged(cell.row, cell.col);
    // Runs before the menu is loaded, so the greying reads the interaction state as the right
    // click left it.
    RouteToInteraction(EGridReport::RightClick, EGrid::Questions, cell);
    CNewMenu menu;
    TrackMenu(grid, LoadQuestionMenu(menu, cell));
}

void CRightReconciliationPage::ShowResponseMenu(const CCellID& cell)
{
    CWaveGridCtrl& grid = *m_gridResponses;
    if (!grid.IsValid(cell))
        return;
    // Unlike the question grid, this grid reselects even when the clicked row is already current.
    if (!IsHeadingCell(grid, cell))
        OnResponseSelChanged(cell.row);
    RouteToInteraction(EGridReport::RightClick, EGrid::Responses, cell);
    CNewMenu menu;
    TrackMenu(grid, LoadResponseMenu(menu, cell));
}

void CRightReconciliationPage::TrackMenu(const CWaveGridCtrl& grid, CNewMenu* popup)
{
    if (!popup)
        return;
    // A dismissed menu returns 0 and sends no command.
    if (const unsigned command = popup->TrackPopupMenu(grid.GetContextMenuPos()))
        OnCommand(command);
}

void CRightReconciliationPage::RegisterMenuHandlers()
{
    // The notify header is read as a GRIDNOTIFY to get the clicked row and column; the handler
    // always returns 0.
    AddNotifyHandler(kQuestionGridId, NM_RCLICK, [this](NMHDR& header) -> LRESULT {
        const auto& report = static_cast<const GRIDNOTIFY&>(header);
        ShowQuestionMenu(CCellID(report.iRow, report.iColumn));
        return 0;
    });
    AddNotifyHandler(kResponseGridId, NM_RCLICK, [this](NMHDR& header) -> LRESULT {
        const auto& report = static_cast<const GRIDNOTIFY&>(header);
        ShowResponseMenu(CCellID(report.iRow, report.iColumn));
        return 0;
    });
}
