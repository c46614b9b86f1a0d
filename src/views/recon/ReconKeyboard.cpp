/*
 * Keeps the keyboard on the reconciliation page's grids where it can act. After a step, the grid
 * holding the focus gets a selected row. The response grid refuses focus while it has no rows, and
 * focus that reaches it anyway goes to the question grid. It also finds a response's row by
 * campaign id or source key. Every method reads and drives the grids through the page it holds.
 */
#include "views/recon/ReconKeyboard.h"

#include "views/WaveGridCtrl.h"

#include <QEvent>

#include <algorithm>

using Page = CRightReconciliationPage;

void CPageKeyboard::GiveKeyboardGridACell(const Page::SPagePlace& stepPlace)
{
    CWaveGridCtrl* questionGrid = m_page.GetQuestionGrid();
    CWaveGridCtrl* responseGrid = m_page.GetResponseGrid();
    QWidget* keyboard = m_page.window()->focusWidget();
    // The focus widget may be the grid itself or its viewport; either counts as the grid having
    // the keyboard.
    const bool questions = keyboard == questionGrid || keyboard == questionGrid->viewport();
    const bool responses = keyboard == responseGrid || keyboard == responseGrid->viewport();
    if (!questions && !responses)
        return;
    CWaveGridCtrl& grid = questions ? *questionGrid : *responseGrid;
    const int fixed = grid.GetFixedRowCount();
    const int count = grid.GetRowCount();
    const CCellID focus = grid.GetFocusCell();
    const bool focusInRows = focus.row >= fixed && focus.row < count &&
                             focus.col >= grid.GetFixedColumnCount() &&
                             focus.col < grid.GetColumnCount();
    // Nothing to do without data rows, or when the focus already sits on a selected data cell.
    if (count <= fixed || (focusInRows && grid.IsCellSelected(focus)))
        return;
    const int placeRow = questions ? stepPlace.Row : stepPlace.ResponseRow;
    const int placeColumn = questions ? stepPlace.Column : stepPlace.ResponseColumn;
    CCellID cell = grid.GetFirstCellInView();
    // Prefer the focus cell, then the step's place clamped to the last row (place row 50 of 40
    // rows gives 39), keeping its column only when it is not a fixed one.
    if (focusInRows)
        cell = focus;
    else if (placeRow >= fixed)
        cell = CCellID(std::min(placeRow, count - 1),
                       placeColumn >= grid.GetFixedColumnCount() ? placeColumn : cell.col);
    if (cell.row < fixed)
        return;
    // A column left of the state column (QColState or RColState) selects the shortcut or code
    // column instead.
    if (questions)
        m_page.SelectQuestionRow(cell.row,
                                 cell.col >= Page::QColState ? cell.col : int(Page::QColShortcut));
    else
        m_page.SelectResponseRow(cell.row,
                                 cell.col >= Page::RColState ? cell.col : int(Page::RColCode));
}

bool CPageKeyboard::HasResponseRows() const
{
    const CWaveGridCtrl& responseGrid = *m_page.GetResponseGrid();
    return responseGrid.GetRowCount() > responseGrid.GetFixedRowCount();
}

void CPageKeyboard::FollowResponseRows()
{
    CWaveGridCtrl* responseGrid = m_page.GetResponseGrid();
    const bool rows = HasResponseRows();
    responseGrid->setFocusPolicy(rows ? Qt::StrongFocus : Qt::NoFocus);
    // The window's own keyboard: a dialog that ran a step gives it back there.
    const QWidget* keyboard = m_page.window()->focusWidget();
    // Focus inside the response grid, viewport included, is moved before the grid without rows is
    // passed over.
    if (!rows && keyboard && (keyboard == responseGrid || responseGrid->isAncestorOf(keyboard)))
        m_page.GetQuestionGrid()->setFocus(Qt::OtherFocusReason);
}

bool CPageKeyboard::PassKeyboardFromEmptyResponses(const QObject* watched, const QEvent* event)
{
    // False lets the event go on unchanged.
    if (event->type() != QEvent::FocusIn || watched != m_page.GetResponseGrid() ||
        HasResponseRows())
        return false;
    m_page.GetQuestionGrid()->setFocus(Qt::OtherFocusReason);
    return true;
}

int CPageKeyboard::FindResponseRow(long responseId, const recon_plan::SRowKey& key) const
{
    const CReconRows& rows = m_page.GetResponseRows();
    // A positive campaign response id is looked up first; otherwise, or when it has no row, the
    // source key decides.
    if (responseId > 0)
        if (const int row = rows.GetFirstRow(responseId); row != Page::kNoRow)
            return row;
    // The response grid shows the responses of one source question: a code names one row.
    return key.HasSource() ? rows.GetFirstSourceRow(key.SourceKey) : Page::kNoRow;
}
