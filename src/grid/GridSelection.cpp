/*
 * Implements selection, focus, the title tip, mouse handling and keyboard handling for the grid
 * widget. Qt's mouse and key overrides pass events on to OnLButtonDown, OnMouseMove, OnLButtonUp,
 * OnKeyDown and OnChar. These drive a state machine kept in m_MouseMode: selecting cells, rows,
 * columns or all, preparing an edit or a drag, hovering over a divider, and sizing. Selected cells
 * are recorded in m_SelectedCells and, outside virtual mode, in each cell's GVIS_SELECTED bit, and
 * SetSelectedRange changes both together. m_SelectionStartCell anchors row and column extension,
 * and m_idCurrentCell is the focus cell. The parent is told about a selection change with
 * GVN_SELCHANGING before it and GVN_SELCHANGED after it.
 */
#include "grid/GridCtrl.h"

#include "grid/InPlaceEditor.h"
#include "grid/TitleTip.h"
#include "menus/ContextMenuKey.h"
#include "platform/WindowServices.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <optional>

// ---- selection and focus --------------------------------------------------------------------

void CGridCtrl::ResetSelectedRange()
{
    // All -1 bounds are left untouched by the clamping in SetSelectedRange, so only its deselect
    // pass over the current selection has an effect.
    SetSelectedRange(-1, -1, -1, -1, false, true);
}

void CGridCtrl::ClearSelection()
{
    ResetSelectedRange();
    // Clearing also drops the focus, so no cell stays marked GVIS_FOCUSED.
    SetFocusCell(-1, -1);
}

void CGridCtrl::SetSelectedRange(const CCellIDRange& range, bool bForceRepaint, bool bSelectCells)
{
    SetSelectedRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol(),
                     bForceRepaint, bSelectCells);
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol,
                                 bool bForceRepaint, bool bSelectCells)
{
    // With selection disabled, nothing changes at all, including deselection of cells selected
    // earlier.
    if (!m_bEnableSelection)
        return;
    // The visible range, taken when a cell is to be redrawn.
    std::optional<CCellIDRange> visibleRange;
    // The visible range is fetched lazily, at most once per call, and only when some cell actually
    // needs a redraw decision.
    const auto isVisible = [&](int row, int col) {
        if (!visibleRange)
            visibleRange = GetVisibleNonFixedCellRange();
        return visibleRange->InRange(row, col);
    };

    // Indices inside the fixed rows or columns are moved to the first non-fixed one, while
    // negative values pass through; for example, with one fixed row, nMinRow 0 becomes 1.
    if (nMinRow >= 0 && nMinRow < m_nFixedRows)
        nMinRow = m_nFixedRows;
    if (nMaxRow >= 0 && nMaxRow < m_nFixedRows)
        nMaxRow = m_nFixedRows;
    if (nMinCol >= 0 && nMinCol < m_nFixedCols)
        nMinCol = m_nFixedCols;
    if (nMaxCol >= 0 && nMaxCol < m_nFixedCols)
        nMaxCol = m_nFixedCols;
    const CCellIDRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);

    // With bSelectCells true the new range replaces the whole selection; with false the range is
    // only removed, and cells outside it stay selected.
    if (bSelectCells) {
        // Every selected cell is deselected; those leaving the selection are redrawn.
        const CSelectedCells selected = m_SelectedCells.TakeAll();
        selected.ForEach([&](int row, int col) {
            if (CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col))
                cell->SetState(cell->GetState() & ~GVIS_SELECTED);
            // Cells that fall inside the new range are not redrawn here, because the range pass
            // below selects them again and redraws them.
            if (!range.InRange(row, col) && isVisible(row, col))
                RedrawCell(row, col);
        });
        // This notification goes out after the old selection is cleared but before the new range
        // is applied.
        NotifyParent(nMaxRow, nMaxCol, GVN_SELCHANGED);
    }

    if (IsValid(range)) {
        for (int row = nMinRow; row <= nMaxRow; ++row) {
            for (int col = nMinCol; col <= nMaxCol; ++col) {
                // The cell's bit (outside virtual mode) and the selected-cell set change
                // together.
                CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(row, col);
                // A cell object's own bit is trusted when one exists; in virtual mode, or when
                // there is no object, the set decides.
                const bool selected =
                    cell ? cell->IsSelected() : m_SelectedCells.Contains(row, col);
                // Cells already in the wanted state are skipped, so they cause neither a set
                // change nor a redraw.
                if (selected == bSelectCells)
                    continue;
                if (cell) {
                    const unsigned state = cell->GetState();
                    cell->SetState(bSelectCells ? state | GVIS_SELECTED : state & ~GVIS_SELECTED);
                }
                if (bSelectCells)
                    m_SelectedCells.Insert(row, col);
                else
                    m_SelectedCells.Erase(row, col);
                // Fixed cells are always redrawn; other cells are redrawn only if they lie in the
                // visible non-fixed range.
                if (IsCellFixed(row, col) || isVisible(row, col))
                    RedrawCell(row, col);
            }
        }
    }
}

CCellIDRange CGridCtrl::GetSelectedRange() const
{
    // An empty selection comes back inverted, with min above max; for example, a 10×5 grid gives
    // (10,5,-1,-1).
    if (m_SelectedCells.Empty())
        return CCellIDRange(m_nRows, m_nCols, -1, -1);
    return m_SelectedCells.Bounds();
}

// When focus tracking is on, the fixed header cells in the focus cell's column and row are
// redrawn, but only for the axis along which the focus actually moved relative to the other cell.
void CGridCtrl::RedrawFixedOfFocus(const CCellID& focus, const CCellID& other)
{
    if (!m_bTrackFocusCell)
        return;
    if (focus.col != other.col)
        for (int row = 0; row < m_nFixedRows; ++row)
            RedrawCell(row, focus.col);
    if (focus.row != other.row)
        for (int col = 0; col < m_nFixedCols; ++col)
            RedrawCell(focus.row, col);
}

CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
    // The equality test runs before clamping, so a fixed cell that would clamp onto the current
    // focus still goes through the full state change.
    if (cell == m_idCurrentCell)
        return m_idCurrentCell;
    const CCellID previous = m_idCurrentCell;
    if (cell.row != -1 && cell.row < m_nFixedRows)
        cell.row = m_nFixedRows;
    if (cell.col != -1 && cell.col < m_nFixedCols)
        cell.col = m_nFixedCols;
    m_idCurrentCell = cell;

    // The old focus cell loses GVIS_FOCUSED and is repainted, together with any headers whose row
    // or column the focus left.
    if (IsValid(previous)) {
        SetCellState(previous.row, previous.col,
                     GetCellState(previous.row, previous.col) & ~GVIS_FOCUSED);
        RedrawCell(previous.row, previous.col);
        RedrawFixedOfFocus(previous, m_idCurrentCell);
    }
    if (IsValid(m_idCurrentCell)) {
        SetCellState(m_idCurrentCell.row, m_idCurrentCell.col,
                     GetCellState(m_idCurrentCell.row, m_idCurrentCell.col) | GVIS_FOCUSED);
        RedrawCell(m_idCurrentCell.row, m_idCurrentCell.col);
        RedrawFixedOfFocus(m_idCurrentCell, previous);
    }
    // The previous focus cell is returned unclamped, exactly as it was stored.
    return previous;
}

void CGridCtrl::SelectAllCells()
{
    if (!m_bEnableSelection)
        return;
    // Covers every non-fixed cell, from the first non-fixed row and column to the last.
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, false, true);
}

void CGridCtrl::SelectColumnsTo(CCellID currentCell, bool bForceRedraw, bool bSelectCells)
{
    // Presses on fixed columns or on invalid cells leave the selection unchanged.
    if (!m_bEnableSelection || currentCell.col < m_nFixedCols || !IsValid(currentCell))
        return;
    // In single-column mode only the current column is selected. Otherwise whole columns from the
    // anchor to the current one are selected; for example, anchor column 2 and current column 5
    // give columns 2 to 5 over all non-fixed rows.
    if (m_bSingleColSelection)
        SetSelectedRange(m_nFixedRows, currentCell.col, m_nRows - 1, currentCell.col, bForceRedraw,
                         bSelectCells);
    else
        SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, currentCell.col),
                         m_nRows - 1, std::max(m_SelectionStartCell.col, currentCell.col),
                         bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectRowsTo(CCellID currentCell, bool bForceRedraw, bool bSelectCells)
{
    if (!m_bEnableSelection || currentCell.row < m_nFixedRows || !IsValid(currentCell))
        return;
    // Same as SelectColumnsTo, with rows instead of columns: from the anchor row to the current
    // row, across all non-fixed columns.
    if (GetSingleRowSelection())
        SetSelectedRange(currentCell.row, m_nFixedCols, currentCell.row, m_nCols - 1, bForceRedraw,
                         bSelectCells);
    else
        SetSelectedRange(std::min(m_SelectionStartCell.row, currentCell.row), m_nFixedCols,
                         std::max(m_SelectionStartCell.row, currentCell.row), m_nCols - 1,
                         bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectCellsTo(CCellID currentCell, bool bForceRedraw, bool bSelectCells)
{
    if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.row < m_nFixedRows ||
        currentCell.col < m_nFixedCols)
        return;
    // The cell mode affects only the single cell given; the anchor does not span a rectangle here.
    SetSelectedRange(currentCell.row, currentCell.col, currentCell.row, currentCell.col,
                     bForceRedraw, bSelectCells);
}

void CGridCtrl::ExtendSelection(CCellID currentCell)
{
    if (!m_bEnableSelection)
        return;
    // Modes other than the four selection modes leave the selection as it is.
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
        SelectAllCells();
        break;
    case MOUSE_SELECT_COL:
        SelectColumnsTo(currentCell, false);
        break;
    case MOUSE_SELECT_ROW:
        SelectRowsTo(currentCell, false);
        break;
    case MOUSE_SELECT_CELLS:
        SelectCellsTo(currentCell, false);
        break;
    default:
        break;
    }
}

void CGridCtrl::OnClickFixedColumn(const CCellID& cell)
{
    if (!IsValid(cell) || !m_bFixedColumnSelection)
        return;
    // A press on the corner, where a fixed row meets a fixed column, selects all cells; otherwise
    // the press selects the row header's row.
    m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    ExtendSelection(cell);
}

void CGridCtrl::OnClickFixedRow(const CCellID& cell)
{
    if (!IsValid(cell))
        return;
    // Sorting happens before any selection, and m_bFixedRowSelection then decides separately
    // whether the column is also selected.
    if (m_bSortOnClick) {
        const CWaitCursor wait;
        // The sorted column again turns the order round; another column starts ascending.
        SortByColumn(cell.col, cell.col == m_nSortColumn ? !m_bAscending : true, 0);
        Refresh();
    }
    if (m_bFixedRowSelection) {
        m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        ExtendSelection(cell);
    }
}

void CGridCtrl::OnEditSelectAll()
{
    // The select-all is bracketed by the same pair of notifications that a mouse selection sends.
    NotifyParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
    SelectAllCells();
    NotifyParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}

// ---- title tip ------------------------------------------------------------------------------

void CGridCtrl::ShowTitleTip(const CCellID& cell, const CRect& textRect, const QString& text)
{
    const CGridCellBase* object = GetCell(cell.row, cell.col);
    CRect cellRect;
    // A tip needs both a cell object and an on-screen rectangle for it; without either, nothing is
    // shown.
    if (!object || !GetCellRect(cell.row, cell.col, cellRect))
        return;
    // The tip widget is created on first use as a child of the viewport and is then reused for
    // every later tip.
    if (!m_pTitleTip)
        m_pTitleTip = new CTitleTip(viewport());
    m_pTitleTip->Show(textRect, text, 0, &cellRect, object->GetFont(), m_crTTipTextClr,
                      m_crTTipBackClr);
}

void CGridCtrl::HideTitleTip()
{
    if (m_pTitleTip)
        m_pTitleTip->Hide();
}

// ---- mouse ----------------------------------------------------------------------------------

bool CGridCtrl::MouseOverColumnResizeArea(CPoint point) const
{
    // Only the fixed-row band at the top can start a column resize.
    if (point.y >= GetFixedRowsHeight() || point.y < 0)
        return false;
    const CCellID cell = GetCellFromPoint(point);
    CPoint start;
    if (!GetCellOrigin(cell.row, cell.col, start))
        return false;
    const int endX = start.x + GetMergedWidth(cell.row, cell.col);
    // The resize area is the capture range on either edge of the cell under the pointer; the left
    // edge of column 0 does not count. For example, with range 3, origin 100 and width 50, x
    // values 100–102 and 148–149 hit.
    return (point.x - start.x < m_nResizeCaptureRange && cell.col != 0) ||
           endX - point.x < m_nResizeCaptureRange;
}

bool CGridCtrl::MouseOverRowResizeArea(CPoint point) const
{
    // Same as MouseOverColumnResizeArea along the other axis: only the fixed-column band can start
    // a row resize, and row 0's top edge does not count.
    if (point.x >= GetFixedColumnsWidth() || point.x < 0)
        return false;
    const CCellID cell = GetCellFromPoint(point);
    CPoint start;
    if (!GetCellOrigin(cell.row, cell.col, start))
        return false;
    const int endY = start.y + GetMergedHeight(cell.row, cell.col);
    return (point.y - start.y < m_nResizeCaptureRange && cell.row != 0) ||
           endY - point.y < m_nResizeCaptureRange;
}

bool CGridCtrl::viewportEvent(QEvent* event)
{
    // A window system may tell that the pointer left for the tip shown under it: the tip stays
    // while the pointer is over its cell.
    const bool leftForTip =
        event->type() == QEvent::Leave && m_pTitleTip && m_pTitleTip->IsPointerOverHoverRect();
    // Presses, double-clicks and real leave events close the tip, so it never stays over a cell
    // being clicked.
    if ((event->type() == QEvent::Leave && !leftForTip) ||
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        HideTitleTip();
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A right press is consumed here and only sets the flag, so mousePressEvent never sees it;
        // the release reaches OnRButtonUp through mouseReleaseEvent.
        if (mouse->button() == Qt::RightButton) {
            m_bRMouseButtonDown = true;
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CGridCtrl::mousePressEvent(QMouseEvent* event)
{
    // Only left presses act on the grid, but every press is accepted so it does not go on to the
    // parent.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(CPoint(event->position().toPoint()), event->modifiers());
    event->accept();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(CPoint(event->position().toPoint()), event->buttons());
    event->accept();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(CPoint(event->position().toPoint()));
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(CPoint(event->position().toPoint()));
    event->accept();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(CPoint(event->position().toPoint()));
    event->accept();
}

void CGridCtrl::OnLButtonDown(CPoint point, Qt::KeyboardModifiers modifiers)
{
    // Taking focus on a press makes the following keys reach keyPressEvent.
    setFocus(Qt::MouseFocusReason);
    m_bLMouseButtonDown = true;
    m_LeftClickDownPoint = point;
    m_LeftClickDownCell = GetCellFromPoint(point);
    // A press outside any cell still marks the button as down, so that moves and the release see
    // it, but it does nothing else.
    if (!IsValid(m_LeftClickDownCell))
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Without Shift, the pressed cell becomes the anchor. With Shift, the old anchor is kept, and
    // when there is none the focus cell takes its place.
    if (!shift)
        m_SelectionStartCell = m_LeftClickDownCell;
    else if (!IsValid(m_SelectionStartCell))
        m_SelectionStartCell = m_idCurrentCell;

    // Any open editor is closed before the press acts on the grid.
    StopEditing();

    bool inTextArea = false;
    if (CGridCellBase* cell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) {
        cell->OnClickDown(GetPointInCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col, point));
        CRect rect;
        if (GetCellRect(m_LeftClickDownCell.row, m_LeftClickDownCell.col, rect)) {
            CRect textRect = rect;
            cell->GetTextRect(textRect);
            // The text area: the text rectangle within the cell, right and bottom included.
            textRect.InflateRect(0, 0, 1, 1);
            inTextArea = textRect.PtInRect(point);
        }
    }

    // A plain click on the text of the focus cell only arms an edit; the edit starts on release,
    // unless a move turns the press into a drag first.
    if (m_LeftClickDownCell == m_idCurrentCell && !ctrl && inTextArea &&
        IsCellEditable(m_LeftClickDownCell)) {
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    // A cell of the selection that cannot be dragged is clicked as any other: the focus goes
    // with the selection the click makes, which holds that cell alone.
    if (!IsCellSelected(m_LeftClickDownCell) || (!ctrl && !m_bAllowDragAndDrop)) {
        // While the pointer is over a divider the press starts sizing, so the focus is not moved.
        if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
            if (IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col))
                SetFocusCell(-1, -1);
            else
                SetFocusCell(m_LeftClickDownCell);
        }
    } else if (ctrl) {
        // Ctrl on an already selected cell removes that cell, or its row in list mode, from the
        // selection and keeps the focus there; it returns without the selection notifications.
        SetFocusCell(m_LeftClickDownCell);
        if (m_bListMode)
            SelectRowsTo(m_LeftClickDownCell, true, false);
        else
            SelectCellsTo(m_LeftClickDownCell, true, false);
        return;
    } else if (m_bAllowDragAndDrop) {
        // Whether this becomes a drag or a click is decided by the next move or by the release.
        m_MouseMode = MOUSE_PREPARE_DRAG;
    }

    // Qt keeps the mouse with the viewport while the button is down.

    if (m_MouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            viewport()->setCursor(Qt::SizeHorCursor);
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            viewport()->setCursor(Qt::SizeVerCursor);
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }

    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        StartSizing(point, m_MouseMode == MOUSE_OVER_COL_DIVIDE);
    } else if (m_MouseMode != MOUSE_PREPARE_DRAG) {
        // The matching GVN_SELCHANGED is sent from the final branch of OnLButtonUp when the button
        // is released.
        NotifyParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
        if (m_LeftClickDownCell.row < m_nFixedRows) {
            OnClickFixedRow(m_LeftClickDownCell);
        } else if (m_LeftClickDownCell.col < m_nFixedCols) {
            OnClickFixedColumn(m_LeftClickDownCell);
        } else {
            // List mode selects whole rows; otherwise single cells are selected.
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            ExtendSelection(m_LeftClickDownCell);
            // Auto-scroll follows m_LastMousePoint, which OnMouseMove keeps updated even when the
            // pointer is outside the client area.
            StartAutoScroll();
        }
    }
    m_LastMousePoint = point;
}

bool CGridCtrl::IsSelectionOnly(const CCellID& cell) const
{
    if (!IsValid(cell))
        return false;
    // The single-selection shape is the whole non-fixed row in list mode and the cell alone
    // otherwise.
    const CCellIDRange only = m_bListMode
                                  ? CCellIDRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1)
                                  : CCellIDRange(cell.row, cell.col, cell.row, cell.col);
    // The count check stops a sparse selection whose bounds happen to match from counting; for
    // example, list-mode row 4 with one fixed column and six columns must hold exactly 5 cells.
    return GetSelectedRange() == only &&
           GetSelectedCount() == (only.GetMaxCol() - only.GetMinCol() + 1);
}

void CGridCtrl::SelectClickedCell(const CCellID& cell)
{
    NotifyParent(cell.row, cell.col, GVN_SELCHANGING);
    SetFocusCell(cell);
    // The mouse mode is switched for a moment so that ExtendSelection handles the cell as a press
    // would, and is then restored for the caller.
    const int mode = m_MouseMode;
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    ExtendSelection(cell);
    m_MouseMode = mode;
    NotifyParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}

void CGridCtrl::StartSizing(CPoint point, bool columns)
{
    // Sizing mode is entered first, so that the early return for a hidden column or row can reset
    // it back to MOUSE_NOTHING.
    m_MouseMode = columns ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
    const CGridAxis& axis = columns ? m_arColWidths : m_arRowHeights;
    const int along = columns ? point.x : point.y;
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int last = axis.GetCount() - 1;
    // The divider at the left or top edge of the clicked cell sizes the one before it.
    int sized = columns ? m_LeftClickDownCell.col : m_LeftClickDownCell.row;
    CPoint start;
    if (GetCellOrigin(m_LeftClickDownCell.row, m_LeftClickDownCell.col, start) &&
        along - (columns ? start.x : start.y) < m_nResizeCaptureRange)
        sized = std::max(0, sized - 1);
    const int visibleEnd = columns ? visible.right : visible.bottom;
    // A last column or row narrower than the capture range is picked when the press lies near the
    // end of the visible area, so that one collapsed to almost nothing can be grabbed again.
    const bool lastBorder = axis.GetSize(last) < m_nResizeCaptureRange &&
                            std::abs(along - visibleEnd) < m_nResizeCaptureRange;
    if (lastBorder) {
        sized = last;
    } else if (!(columns ? m_bHiddenColUnhide : m_bHiddenRowUnhide)) {
        // A hidden column or row is not widened again: size the visible one before it.
        while (sized > 0 && axis.GetSize(sized) == 0)
            --sized;
        // When every earlier column or row down to index 0 is hidden, sizing is abandoned.
        if (axis.GetSize(sized) == 0) {
            m_MouseMode = MOUSE_NOTHING;
            return;
        }
    }
    m_nSizingIndex = sized;
    m_bTracking = true;
    const CRect client = GetClientRect();
    // m_TrackBand is a 2-pixel strip across the client area at the press point; OnMouseMove moves
    // it and OnLButtonUp repaints it away.
    m_TrackBand = columns ? CRect(point.x, client.top, point.x + 2, client.bottom)
                          : CRect(client.left, point.y, client.right, point.y + 2);
    viewport()->update();
}

void CGridCtrl::OnMouseMove(CPoint point, Qt::MouseButtons buttons)
{
    // The tip hears about every move, including moves outside the client area.
    if (m_pTitleTip)
        m_pTitleTip->OnMouseMove(point);
    const CRect client = GetClientRect();
    if (m_MouseMode != MOUSE_DRAGGING && !client.PtInRect(point)) {
        // Outside the client area only the last point is kept, for the auto-scroll tick.
        if (m_bLMouseButtonDown)
            m_LastMousePoint = point;
        return;
    }
    const bool leftDown = buttons & Qt::LeftButton;
    // Without the left button held, or with no active mode, the move only updates the divider
    // cursor, the hover notifications and the tip.
    if (!leftDown || m_MouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
                viewport()->setCursor(Qt::SizeHorCursor);
                m_MouseMode = MOUSE_OVER_COL_DIVIDE;
            }
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
                viewport()->setCursor(Qt::SizeVerCursor);
                m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
            }
        } else if (m_MouseMode != MOUSE_NOTHING) {
            viewport()->setCursor(Qt::ArrowCursor);
            m_MouseMode = MOUSE_NOTHING;
        }
        if (m_MouseMode == MOUSE_NOTHING) {
            // In virtual mode the hover and cursor work is skipped unless title tips are enabled.
            if (!m_bVirtualMode || m_bTitleTips) {
                const CCellID id = GetCellFromPoint(point);
                CGridCellBase* cell = IsValid(id) ? GetCell(id.row, id.col) : nullptr;
                if (!cell) {
                    // Moving over no cell is reported as hovering over (-1,-1).
                    NotifyParent(-1, -1, GVN_HOVER);
                } else {
                    cell->OnMouseOver();
                    NotifyParent(id.row, id.col, GVN_HOVER);
                    if (!m_bVirtualMode)
                        cell->OnSetCursor(viewport());
                }
                // The tip is told the room the text is drawn in, so that every text drawn cut
                // gets one, and no text drawn whole.
                CRect textRect;
                if (m_bTitleTips && cell && !m_bRMouseButtonDown && !cell->IsEditing() &&
                    !cell->GetTipText().isEmpty() &&
                    GetCellTextRoom(id.row, id.col, textRect, true))
                    ShowTitleTip(id, textRect, cell->GetTipText());
            }
        }
        m_LastMousePoint = point;
        return;
    }

    // A drag that began outside any cell does nothing but track the pointer.
    if (!IsValid(m_LeftClickDownCell)) {
        m_LastMousePoint = point;
        return;
    }
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
        break;
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
        const CCellID id = GetCellFromPoint(point);
        if (!IsValid(id))
            return;
        // The selection is extended only when the pointer enters a cell other than the focus cell.
        // In cell mode a fixed cell is not given the focus, and SelectCellsTo ignores it anyway.
        if (id != m_idCurrentCell) {
            ExtendSelection(id);
            if (!IsCellFixed(id.row, id.col) || m_MouseMode == MOUSE_SELECT_COL ||
                m_MouseMode == MOUSE_SELECT_ROW)
                SetFocusCell(id);
        }
        break;
    }
    case MOUSE_SIZING_ROW:
        // The strip's old area is repainted to erase it, and then its new area is repainted to
        // show it.
        viewport()->update(m_TrackBand.ToQRect());
        m_TrackBand = CRect(client.left, point.y, client.right, point.y + 2);
        viewport()->update(m_TrackBand.ToQRect());
        break;
    case MOUSE_SIZING_COL:
        viewport()->update(m_TrackBand.ToQRect());
        m_TrackBand = CRect(point.x, client.top, point.x + 2, client.bottom);
        viewport()->update(m_TrackBand.ToQRect());
        break;
    case MOUSE_PREPARE_EDIT:
    case MOUSE_PREPARE_DRAG:
        // Any move with the button down after such a press starts a drag, even a move within the
        // focus cell, which cancels the armed edit.
        m_MouseMode = MOUSE_PREPARE_DRAG;
        StartDrag();
        break;
    default:
        break;
    }
    m_LastMousePoint = point;
}

void CGridCtrl::OnLButtonUp(CPoint point)
{
    // The button flag is cleared and auto-scroll is stopped first, whatever mode the release ends.
    m_bLMouseButtonDown = false;
    StopAutoScroll();

    if (m_MouseMode == MOUSE_PREPARE_EDIT) {
        // The click on the focus cell selects it, when the selection was more (after Select All)
        // or less (rows inserted or deleted since cleared it), before it edits it: an edit the
        // owner refuses leaves the cell clicked selected all the same.
        if (!IsSelectionOnly(m_idCurrentCell))
            SelectClickedCell(m_idCurrentCell);
        const CPoint relative = GetPointInCell(m_idCurrentCell.row, m_idCurrentCell.col, point);
        StartCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, relative, 1 /* VK_LBUTTON */);
    } else if (m_MouseMode == MOUSE_PREPARE_DRAG) {
        // A press on a selected cell that did not become a drag is a click on that cell: it is
        // selected alone, as a click on a cell outside the selection is, so that a click after
        // Select All leaves a current cell to go on from.
        SelectClickedCell(m_LeftClickDownCell);
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            cell->OnClick(GetPointInCell(m_idCurrentCell.row, m_idCurrentCell.col, point));
        // NM_CLICK reports the pressed cell, while OnClick goes to the cell that has the focus
        // after the reselection.
        NotifyParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
    } else if (m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW) {
        const bool columns = m_MouseMode == MOUSE_SIZING_COL;
        m_bTracking = false;
        viewport()->update(m_TrackBand.ToQRect());
        // A release at the press point or at (0,0) leaves every size unchanged.
        if (point != m_LeftClickDownPoint && point != CPoint(0, 0)) {
            const CCellID owner = columns ? CCellID(m_LeftClickDownCell.row, m_nSizingIndex)
                                          : CCellID(m_nSizingIndex, m_LeftClickDownCell.col);
            // When the sized cell is merged, the part of the span beyond its own column is
            // subtracted. For example, cols 3–4 at 40+30 px, start 100 and release at 190 give
            // width 90, minus 30, so column 3 becomes 60.
            const CCellID sized = GetMergedOwner(owner.row, owner.col);
            CRect start;
            if (GetCellRect(sized.row, sized.col, start)) {
                if (columns) {
                    int width = point.x - start.left;
                    // The width may reach 0, hiding the column, only when hiding columns is
                    // allowed; otherwise it is at least 1.
                    width = std::max(width, m_bAllowColHide ? 0 : 1);
                    const int extra =
                        GetMergedWidth(sized.row, sized.col) - GetColumnWidth(sized.col);
                    SetColumnWidth(sized.col, std::max(0, width - extra));
                } else {
                    int height = point.y - start.top;
                    height = std::max(height, m_bAllowRowHide ? 0 : 1);
                    const int extra =
                        GetMergedHeight(sized.row, sized.col) - GetRowHeight(sized.row);
                    SetRowHeight(sized.row, std::max(0, height - extra));
                }
                ResetScrollBars();
                Refresh();
            }
        }
    } else {
        // This completes the GVN_SELCHANGING sent at press time in OnLButtonDown.
        NotifyParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
        if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
            cell->OnClick(GetPointInCell(m_idCurrentCell.row, m_idCurrentCell.col, point));
        NotifyParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
    }

    // Every release returns the control to MOUSE_NOTHING with the arrow cursor, whichever branch
    // ran.
    m_MouseMode = MOUSE_NOTHING;
    viewport()->setCursor(Qt::ArrowCursor);
    // GridCommand is emitted only for presses that landed on a cell.
    if (IsValid(m_LeftClickDownCell))
        Q_EMIT GridCommand(m_nCtrlID);
}

void CGridCtrl::OnLButtonDblClk(CPoint point)
{
    const CCellID cell = GetCellFromPoint(point);
    if (!IsValid(cell))
        return;
    // A double-click on a divider auto-fits the column or row before it, or the one under the
    // pointer when the click is away from the leading edge, skipping hidden ones.
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        const bool columns = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
        CPoint start;
        GetCellOrigin(cell.row, cell.col, start);
        int index = columns ? cell.col : cell.row;
        const int offset = columns ? point.x - start.x : point.y - start.y;
        // For example, with range 3, a double-click 1 px inside column 5 fits column 4, or the
        // first earlier column that is not hidden.
        if (offset < m_nResizeCaptureRange)
            --index;
        const CGridAxis& axis = columns ? m_arColWidths : m_arRowHeights;
        while (index >= 0 && axis.GetSize(index) == 0)
            --index;
        // When no visible column or row precedes the divider, nothing is fitted.
        if (index < 0)
            return;
        if (columns)
            FitColumnWidth(index, m_nAutoSizeColumnStyle, true);
        else
            FitRowHeight(index, true);
        Refresh();
        return;
    }
    // Double-clicks during any other mouse action are ignored.
    if (m_MouseMode != MOUSE_NOTHING)
        return;
    const CPoint relative = GetPointInCell(cell.row, cell.col, point);
    bool inText = false;
    if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
        CRect rect;
        if (GetCellRect(cell.row, cell.col, rect)) {
            object->GetTextRect(rect);
            rect.InflateRect(0, 0, 1, 1);
            inText = rect.PtInRect(point);
        }
    }
    // Only the text area of a non-fixed cell starts an edit, and the edit starts before the cell's
    // own OnDblClick runs.
    if (!IsCellFixed(cell.row, cell.col) && inText && (IsValid(m_LeftClickDownCell) || m_bListMode))
        StartCellEdit(cell.row, cell.col, relative, 1 /* VK_LBUTTON */);
    if (CGridCellBase* object = GetCell(cell.row, cell.col))
        object->OnDblClick(relative);
    NotifyParent(cell.row, cell.col, NM_DBLCLK);
}

void CGridCtrl::OnRButtonUp(CPoint point)
{
    // Clearing the flag lets title tips show again, and any open editor is closed before the click
    // acts.
    m_bRMouseButtonDown = false;
    StopEditing();
    const CCellID cell = GetCellFromPoint(point);
    // Right-clicks outside every cell are still reported, as (-1,-1).
    if (!IsValid(cell)) {
        NotifyParent(-1, -1, NM_RCLICK);
        return;
    }
    if (RightClickMovesFocus(cell)) {
        // Clearing the focus first makes the second call do its full state change and redraw even
        // when the target is already the focus; fixed cells map to the first non-fixed row or
        // column.
        SetFocusCell(-1, -1);
        SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
    }
    if (CGridCellBase* object = GetCell(cell.row, cell.col))
        object->OnRClick(GetPointInCell(cell.row, cell.col, point));
    NotifyParent(cell.row, cell.col, NM_RCLICK);
}

bool CGridCtrl::RightClickMovesFocus(const CCellID&) const
{
    // Always true here, so every right-click on a cell moves the focus.
    return true;
}

void CGridCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // Mouse-triggered menu events are ignored, because right-clicks are reported through
    // OnRButtonUp with NM_RCLICK.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    event->accept();
    OnContextMenuKey();
}

void CGridCtrl::OnContextMenuKey()
{
    StopEditing();
    const CCellID cell = m_idCurrentCell;
    if (!IsValid(cell))
        return;
    // The focus cell is scrolled into view first, so that its rectangle can anchor the menu.
    EnsureVisible(cell.row, cell.col);
    CRect rect;
    QPoint at = viewport()->rect().center();
    if (GetCellRect(cell.row, cell.col, rect))
        at = viewport()->rect().intersected(rect.ToQRect()).center();
    // The position is stored only while NM_RCLICK is handled, so a menu opened by that handler
    // finds it through GetContextMenuPos.
    m_keyboardMenuPos = viewport()->mapToGlobal(at);
    NotifyParent(cell.row, cell.col, NM_RCLICK);
    // Clearing the position afterwards makes menus opened later by the mouse use the cursor
    // position again.
    m_keyboardMenuPos.reset();
}

QPoint CGridCtrl::GetContextMenuPos() const
{
    // With no keyboard position stored, the menu goes to the current cursor position.
    return m_keyboardMenuPos.value_or(QCursor::pos());
}

// ---- keyboard -------------------------------------------------------------------------------

bool CGridCtrl::focusNextPrevChild(bool next)
{
    // The grid keeps Tab for moving between cells while it handles the key.
    if (m_bHandleTabKey && IsValid(m_idCurrentCell))
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void CGridCtrl::keyPressEvent(QKeyEvent* event)
{
    // Any key press closes the title tip.
    HideTitleTip();
    if (IsContextMenuKey(*event)) {
        OnContextMenuKey();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl+Tab and Ctrl+Shift+Tab take the keyboard out of the grid, which keeps Tab for its
    // cells: to the next or the previous widget of the window's focus order.
    if (const std::optional<bool> next = LeaveControlDirection(*event)) {
        // The base class is called directly here, bypassing this class's override, so
        // m_bHandleTabKey cannot keep the focus inside the grid.
        QAbstractScrollArea::focusNextPrevChild(*next);
        event->accept();
        return;
    }
    // Navigation and clipboard keys handled by OnKeyDown go no further.
    if (OnKeyDown(event->key(), modifiers)) {
        event->accept();
        return;
    }
    // The characters that start an edit: printable ones, and Backspace, Enter and Tab (as the
    // editor's first key).
    QString text = event->text();
    // Backspace and Enter may carry no text, so they are given their control characters here so
    // that they can start an edit.
    if (text.isEmpty() && event->key() == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    else if (text.isEmpty() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        text = QStringLiteral("\r");
    // An empty text gives a null QChar, which matches none of the tests below, so the key goes to
    // the base class.
    const QChar first = text.isEmpty() ? QChar() : text.at(0);
    if (first.isPrint() || first == u'\b' || first == u'\r' || first == u'\t') {
        OnChar(text, modifiers);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CGridCtrl::inputMethodEvent(QInputMethodEvent* event)
{
    // A character composed by an input method starts an edit as a typed one does.
    if (!event->commitString().isEmpty())
        OnChar(event->commitString(), QApplication::keyboardModifiers());
    event->accept();
}

void CGridCtrl::OnChar(const QString& text, Qt::KeyboardModifiers modifiers)
{
    // Ctrl combinations, characters typed during a mouse action, and empty input never start an
    // edit.
    if (modifiers & Qt::ControlModifier || m_MouseMode != MOUSE_NOTHING || text.isEmpty())
        return;
    const char16_t ch = text.at(0).unicode();
    // Escape never starts an edit, and neither does Tab while the grid uses Tab to move between
    // cells.
    if (ch == 0x1B || (m_bHandleTabKey && ch == '\t'))
        return;
    // A character that shares its code with a navigation key is marked as typed.
    const unsigned key = IsNavigationKey(ch) ? ch | FIRSTKEY_TYPED : ch;
    // (-1,-1) tells StartCellEdit that the edit did not start from a point in the cell.
    StartCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), key);
}

bool CGridCtrl::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // With no focus cell, no key is handled here.
    if (!IsValid(m_idCurrentCell))
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    CCellID next = m_idCurrentCell;
    bool changeLine = false;

    // The clipboard shortcuts run here, and processing continues below, where those keys reach the
    // last branch and are reported as handled.
    if (ctrl) {
        switch (key) {
        case Qt::Key_A:
            OnEditSelectAll();
            break;
        case Qt::Key_X:
            OnEditCut();
            break;
        case Qt::Key_C:
        case Qt::Key_Insert:
            OnEditCopy();
            break;
        case Qt::Key_V:
            OnEditPaste();
            break;
        default:
            break;
        }
    } else if (shift && key == Qt::Key_Insert) {
        OnEditPaste();
    }

    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // Backtab is either the Backtab key itself or Shift+Tab.
    const bool backTab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift);

    if (key == Qt::Key_Delete) {
        ClearSelectedText();
    } else if (key == Qt::Key_Down) {
        const int row = m_arRowHeights.NextNonZero(next.row, m_nRows - 1);
        // A negative result, meaning there is no further visible row, leaves the focus where it
        // is.
        if (row >= 0)
            next.row = row;
    } else if (key == Qt::Key_Up) {
        const int row = m_arRowHeights.PreviousNonZero(next.row, m_nFixedRows);
        if (row >= 0)
            next.row = row;
    } else if ((key == Qt::Key_Right || tab) && !backTab) {
        // When the grid does not handle Tab, the key is left unhandled so Qt can use it.
        if (tab && !m_bHandleTabKey)
            return false;
        const int col = m_arColWidths.NextNonZero(next.col, m_nCols - 1);
        if (col >= 0) {
            next.col = col;
        } else if (tab) {
            const int row = m_arRowHeights.NextNonZero(next.row, m_nRows - 1);
            if (row < 0)
                return false;
            // The search starts just before the first non-fixed column so that this column itself
            // is a candidate; with one fixed column, for example, it starts at 0.
            const int first = m_arColWidths.NextNonZero(m_nFixedCols - 1, m_nCols - 1);
            next = CCellID(row, first >= 0 ? first : m_nFixedCols);
            changeLine = true;
        }
    } else if (key == Qt::Key_Left || backTab) {
        if (tab && !m_bHandleTabKey)
            return false;
        const int col = m_arColWidths.PreviousNonZero(next.col, m_nFixedCols);
        if (col >= 0) {
            next.col = col;
        } else if (tab) {
            // Backtab before the first column of the first non-fixed row is left unhandled.
            if (next.row <= m_nFixedRows)
                return false;
            const int row = m_arRowHeights.PreviousNonZero(next.row, m_nFixedRows);
            if (row < 0)
                return false;
            // A backward wrap lands on the last column of the previous visible row.
            next = CCellID(row, m_nCols - 1);
            changeLine = true;
        }
    } else if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
        const CCellID oldTopLeft = GetTopLeftNonFixedCell();
        OnVScroll(key == Qt::Key_PageDown ? SB_PAGEDOWN : SB_PAGEUP);
        const CCellID newTopLeft = GetTopLeftNonFixedCell();
        // The focus row moves as far as the view scrolled. For example, if the top row goes from
        // 10 to 30, focus row 15 becomes 35; if nothing scrolled, the focus jumps to the first or
        // last row.
        const int moved = newTopLeft.row - oldTopLeft.row;
        if (key == Qt::Key_PageDown)
            next.row = moved != 0 ? std::min(m_nRows - 1, next.row + moved) : m_nRows - 1;
        else
            next.row = moved != 0 ? std::max(m_nFixedRows, next.row + moved) : m_nFixedRows;
    } else if (key == Qt::Key_Home) {
        OnHScroll(SB_LEFT);
        next.col = m_nFixedCols;
        if (ctrl) {
            OnVScroll(SB_TOP);
            next.row = m_nFixedRows;
        }
        // Home moves forward past hidden columns and rows; End below moves back past them, but
        // stops one short of the first non-fixed index.
        while (next.col < m_nCols - 1 && GetColumnWidth(next.col) == 0)
            ++next.col;
        while (next.row < m_nRows - 1 && GetRowHeight(next.row) == 0)
            ++next.row;
    } else if (key == Qt::Key_End) {
        OnHScroll(SB_RIGHT);
        next.col = m_nCols - 1;
        if (ctrl) {
            OnVScroll(SB_BOTTOM);
            next.row = m_nRows - 1;
        }
        while (next.col > m_nFixedCols + 1 && GetColumnWidth(next.col) == 0)
            --next.col;
        while (next.row > m_nFixedRows + 1 && GetRowHeight(next.row) == 0)
            --next.row;
    } else if (key == Qt::Key_F2) {
        // F2 starts an edit of the focus cell with key code 1, as a mouse click does.
        StartCellEdit(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), 1);
    } else {
        // Any other key counts as handled only if it was one of the Ctrl clipboard shortcuts run
        // above.
        return ctrl && (key == Qt::Key_A || key == Qt::Key_X || key == Qt::Key_C ||
                        key == Qt::Key_V || key == Qt::Key_Insert);
    }

    if (next != m_idCurrentCell) {
        // During a mouse action the focus moves without touching the selection. Otherwise the new
        // cell, or its row in list mode, is selected, and the anchor is reset unless Shift is
        // held; Tab always resets it.
        if (m_MouseMode == MOUSE_NOTHING) {
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            if (!shift || tab)
                m_SelectionStartCell = next;
            NotifyParent(next.row, next.col, GVN_SELCHANGING);
            ExtendSelection(next);
            NotifyParent(next.row, next.col, GVN_SELCHANGED);
            m_MouseMode = MOUSE_NOTHING;
        }
        SetFocusCell(next);
        // A focus cell that is off screen is first scrolled one step in the direction of travel. A
        // line-changing Tab also moves the horizontal scroll to the start, or to the end for
        // Backtab.
        if (!IsCellVisible(next.row, next.col)) {
            if (tab && changeLine) {
                OnVScroll(backTab ? SB_LINEUP : SB_LINEDOWN);
                SetScrollPos32(SB_HORZ, backTab ? horizontalScrollBar()->maximum() : 0);
            } else if (tab) {
                OnHScroll(backTab ? SB_LINELEFT : SB_LINERIGHT);
            } else if (key == Qt::Key_Left) {
                OnHScroll(SB_LINELEFT);
            } else if (key == Qt::Key_Right) {
                OnHScroll(SB_LINERIGHT);
            } else if (key == Qt::Key_Up) {
                OnVScroll(SB_LINEUP);
            } else if (key == Qt::Key_Down) {
                OnVScroll(SB_LINEDOWN);
            }
            EnsureVisible(next.row, next.col);
            Refresh();
        }
        // The focus cell is made visible even when it already counted as visible, for example when
        // it is only partly shown.
        EnsureVisible(next.row, next.col);
    }
    return true;
}
