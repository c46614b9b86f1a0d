// The reconciliation page's selection: selecting and restoring rows, the overview bars' clicks,
// the navigation between difference rows, and the edit commands of the grids.

#include "views/recon/RightReconciliationPage.h"

#include "res/CommandIds.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

using namespace recon_columns;

namespace {

// Selects the cell as the one selected cell of the grid, with the focus on it, in view.
void SelectRow(CWaveGridCtrl& grid, int row, int col)
{
    // The steps run in order: the grid takes the focus, the focus cell moves with notification,
    // the range makes this the only selected cell, and the grid scrolls to it.
    grid.setFocus(Qt::OtherFocusReason);
    grid.SetFocusCellNotify(row, col);
    grid.SetSelectedRange(row, col, row, col, true, true);
    grid.EnsureVisible(row, col);
}

bool RestoreCell(CWaveGridCtrl& grid, const CCellID& cell)
{
    // A cell that is invalid or lies past the grid's current columns or rows is refused, for
    // example one saved before the grid lost rows. The false result lets the caller handle that
    // case.
    if (!cell.IsValid() || cell.col >= grid.GetColumnCount() || cell.row >= grid.GetRowCount())
        return false;
    grid.SelectCell(cell.row, cell.col, false, true);
    grid.SetFocusCellNotify(cell.row, cell.col);
    return true;
}

bool HasFocusCell(const CWaveGridCtrl& grid)
{
    const CCellID focus = grid.GetFocusCell();
    // A row or column of -1 means the grid has no focus cell.
    return focus.row != -1 && focus.col != -1;
}

} // namespace

void CRightReconciliationPage::SelectQuestionRow(int row, int col)
{
    // The col argument is a column of the table. ShownColumn maps it to the grid column where it
    // is shown.
    SelectRow(*m_gridQuestions, row, CPageLayout::ShownColumn(EGrid::Questions, col));
}

void CRightReconciliationPage::SelectResponseRow(int row, int col)
{
    SelectRow(*m_gridResponses, row, CPageLayout::ShownColumn(EGrid::Responses, col));
}

bool CRightReconciliationPage::RestoreResponseCell(const CCellID& cell)
{
    // Only the column is mapped; the row is used as it is.
    return RestoreCell(*m_gridResponses,
                       CCellID(cell.row, CPageLayout::ShownColumn(EGrid::Responses, cell.col)));
}

void CRightReconciliationPage::SelectCampaignQuestion(int questionId)
{
    const int row = m_questionRows.GetFirstRow(questionId);
    // A question with no row (kNoRow) leaves the selection unchanged.
    if (row != kNoRow)
        SelectQuestionRow(row, QColShortcut);
}

long CRightReconciliationPage::GetFocusedResponseId() const
{
    const long id = m_responseRows.GetId(m_gridResponses->GetFocusCell().row);
    // Ids of zero or below come back as -1.
    return id > 0 ? id : -1;
}

bool CRightReconciliationPage::HasQuestionFocusCell() const
{
    return HasFocusCell(*m_gridQuestions);
}

bool CRightReconciliationPage::HasResponseFocusCell() const
{
    return HasFocusCell(*m_gridResponses);
}

void CRightReconciliationPage::OnResponseSelChanged(int row)
{
    // The bar marks the row selected, also when it is the current row already.
    const int fixed = m_gridResponses->GetFixedRowCount();
    // The bar counts from the first data row. With 2 fixed rows, grid row 5 is marker 3. Heading
    // rows and rows past the end set no marker.
    if (row >= fixed && row < m_gridResponses->GetRowCount())
        m_overviewResponses->EnsureMarkerOnRow(unsigned(row - fixed));
    if (row == m_responseRows.GetCurrentRow())
        return;
    m_responseRows.SetCurrentRow(row);
}

void CRightReconciliationPage::OnOverviewClick(const CReconRows& rows, int index, int codeColumn)
{
    if (index < 0)
        return;
    CWaveGridCtrl& grid = rows.GetGrid();
    // This is the inverse of OnResponseSelChanged's mapping: with 2 fixed rows, index 3 becomes
    // grid row 5.
    const int row = grid.GetFixedRowCount() + index;
    const CCellID focus = grid.GetFocusCell();
    if (row == focus.row)
        return;
    // The grid is identified by comparing the rows object's address with m_questionRows.
    const EGrid which = &rows == &m_questionRows ? EGrid::Questions : EGrid::Responses;
    // The focused column is kept when there is one; otherwise codeColumn is used.
    SelectRow(grid, row, CPageLayout::ShownColumn(which, focus.col >= 0 ? focus.col : codeColumn));
    grid.setFocus(Qt::OtherFocusReason);
}

// Navigation between difference rows ----------------------------------------------------------

int CRightReconciliationPage::FindFirstDifferenceRow() const
{
    // The search starts from the last heading row, so the first data row is the first one tested.
    return FindNextDifferenceRow(m_gridQuestions->GetFixedRowCount() - 1);
}

int CRightReconciliationPage::FindLastDifferenceRow() const
{
    // The search starts from one past the end, so the last row is tested.
    return FindPrevDifferenceRow(m_gridQuestions->GetRowCount());
}

int CRightReconciliationPage::FindNextDifferenceRow(int row) const
{
    // The start is clamped so heading rows are never tested. The result is -1 when no later row
    // differs.
    for (int next = std::max(row + 1, m_gridQuestions->GetFixedRowCount());
         next < m_gridQuestions->GetRowCount(); ++next)
        if (m_items.RowHasDifferences(next))
            return next;
    return -1;
}

int CRightReconciliationPage::FindPrevDifferenceRow(int row) const
{
    // Clamping lets a start past the end begin at the last row. Heading rows are never reached.
    for (int previous = std::min(row, m_gridQuestions->GetRowCount()) - 1;
         previous >= m_gridQuestions->GetFixedRowCount(); --previous)
        if (m_items.RowHasDifferences(previous))
            return previous;
    return -1;
}

void CRightReconciliationPage::GoToDifference(unsigned id)
{
    // With no focus cell the row is -1. Next then starts at the first data row, while Previous
    // computes -2 and finds nothing.
    const int focus = m_gridQuestions->GetFocusCell().row;
    int row = -1;
    switch (id) {
    case ID_FIRST_DIFFERENCE:
        row = FindFirstDifferenceRow();
        break;
    case ID_LAST_DIFFERENCE:
        row = FindLastDifferenceRow();
        break;
    case ID_NEXT_DIFFERENCE:
        row = FindNextDifferenceRow(focus);
        break;
    case ID_PREVIOUS_DIFFERENCE:
        row = FindPrevDifferenceRow(focus);
        break;
    default:
        break;
    }
    // When no difference row is found, the selection is left as it is.
    if (row >= 0)
        SelectQuestionRow(row, QColShortcut);
}

// Edit commands -------------------------------------------------------------------------------

bool CRightReconciliationPage::IsMenuWidget(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

CWaveGridCtrl* CRightReconciliationPage::FocusedGrid() const
{
    // While a menu bar or menu is open it holds the focus, so the widget that had the keyboard
    // before the menus stands in for it.
    QWidget* focus = QApplication::focusWidget();
    if (IsMenuWidget(focus))
        focus = m_keyboardBeforeMenus;
    // The grid counts as focused when either the grid itself or its viewport has the focus.
    for (CWaveGridCtrl* grid : {m_gridQuestions, m_gridResponses})
        if (focus && (focus == grid || focus == grid->viewport()))
            return grid;
    return nullptr;
}
