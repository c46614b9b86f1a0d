/*
 * Lays out, paints and scrolls the grid inside a Qt scroll area. Scroll positions count pixels of
 * the non-fixed part past the fixed rows and columns. From them the top-left non-fixed cell is
 * found and cached, and cell origins, the visible range and painting all build on that cell.
 * Scroll bar ranges are recomputed lazily: ResetScrollBars marks them pending and posts one queued
 * update, and readers of geometry or positions flush the pending update first. Line, page and
 * wheel scrolling step by whole row or column sizes, and EnsureVisible combines those steps to
 * bring a cell into view.
 */
#include "grid/GridCtrl.h"

#include "grid/GdiPaint.h"
#include "grid/SysColors.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

// ---- geometry of the scrolled grid ----------------------------------------------------------

CRect CGridCtrl::GetClientRect() const
{
    // Pending bar settings are applied first, because showing or hiding a bar changes the viewport
    // size returned here.
    FlushScrollBars();
    return CRect(viewport()->rect());
}

int CGridCtrl::ScrollBarExtent() const
{
    // The thickness of a scroll bar in the current style; ApplyScrollBars adds it back to or takes
    // it from the viewport size.
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int CGridCtrl::GetScrollPos32(int nBar, bool bGetTrackPos) const
{
    FlushScrollBars();
    const QScrollBar* bar = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    if (!bar)
        return 0;
    // With bGetTrackPos the slider position is returned, which can run ahead of the value while
    // the thumb is dragged.
    return bGetTrackPos ? bar->sliderPosition() : bar->value();
}

bool CGridCtrl::SetScrollPos32(int nBar, int nPos, bool bRedraw)
{
    FlushScrollBars();
    // The cached top-left cell depends on the scroll position, so it is dropped before the
    // position moves.
    ForgetTopLeft();
    QScrollBar* bar = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    if (!bar)
        return false;
    bar->setValue(nPos);
    return true;
}

namespace {
// The first index of the non-fixed part whose span starts at or after the scroll position.
int TopLeftIndex(const CGridAxis& axis, int fixed, int position)
{
    // A position of 0 is measured from the end of the fixed part. With a fixed row 20 high and
    // rows 30 high, row 1 starts at 20, row 2 at 50 and row 3 at 80; position 45 gives target 65,
    // so the top-left row is 3.
    const int count = axis.GetCount();
    if (fixed >= count)
        return fixed;
    return axis.FirstAtOrAfter(axis.Offset(fixed) + position, fixed, count - 1);
}
} // namespace

CCellID CGridCtrl::GetTopLeftNonFixedCell(bool bForceRecalculation) const
{
    // A row of -1 marks the cache as stale; the method is const, so the cached cell is a mutable
    // member filled in here on demand.
    if (m_idTopLeftCell.row == -1 || bForceRecalculation) {
        m_idTopLeftCell.col = TopLeftIndex(m_arColWidths, m_nFixedCols, GetScrollPos32(SB_HORZ));
        m_idTopLeftCell.row = TopLeftIndex(m_arRowHeights, m_nFixedRows, GetScrollPos32(SB_VERT));
    }
    return m_idTopLeftCell;
}

namespace {
// The last index shown from the first one on, and where the shown part ends, for an area that
// starts at start and ends at end (client pixels).
std::pair<int, int> LastVisible(const CGridAxis& axis, int first, int start, int end)
{
    const int count = axis.GetCount();
    // Nothing is shown past the fixed part: the last index is one before the first and the shown
    // part ends where the area starts.
    if (first >= count)
        return {count - 1, start};
    // Offsets are 64-bit so that sums over many large rows or columns do not overflow before they
    // are compared.
    const long long base = axis.Offset(first);
    const long long target = base + (end - start);
    // The content ends before the area does, so the shown part stops at the content's own end,
    // short of the client edge.
    if (axis.Offset(count) < target)
        return {count - 1, int(start + axis.Offset(count) - base)};
    // The first index whose end reaches the target.
    const int last = axis.FirstAtOrAfter(target, first + 1, count) - 1;
    // The last index can be partly cut off by the edge, so the shown part ends exactly at the
    // area's end.
    return {last, end};
}
} // namespace

CCellIDRange CGridCtrl::GetVisibleNonFixedCellRange(CRect* pRect, bool bForceRecalculation) const
{
    const CRect client = GetClientRect();
    // The fixed rows and columns come first, so the non-fixed area starts at their total height
    // and width and ends at the client's bottom and right.
    const CCellID topLeft = GetTopLeftNonFixedCell(bForceRecalculation);
    const auto [maxRow, bottom] =
        LastVisible(m_arRowHeights, topLeft.row, GetFixedRowsHeight(), client.bottom);
    const auto [maxCol, right] =
        LastVisible(m_arColWidths, topLeft.col, GetFixedColumnsWidth(), client.right);
    // The rectangle runs from the client origin to where the content ends, covering the fixed
    // parts as well as the visible non-fixed cells.
    if (pRect)
        *pRect = CRect(0, 0, right, bottom);
    return CCellIDRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

bool CGridCtrl::GetCellOrigin(int nRow, int nCol, CPoint& point) const
{
    if (!IsValid(nRow, nCol))
        return false;
    const CCellID topLeft = GetTopLeftNonFixedCell();
    // Fixed columns never scroll, so they sit at their plain offset; others move left by the
    // offset of the top-left column. With fixed width 40, column 5 at offset 300 and top-left
    // column 3 at offset 200, x is 40 + 300 - 200 = 140.
    if (nCol < m_nFixedCols)
        point.x = int(m_arColWidths.Offset(nCol));
    else
        point.x = int(GetFixedColumnsWidth() + m_arColWidths.Offset(nCol) -
                      m_arColWidths.Offset(std::min(topLeft.col, m_nCols)));
    if (nRow < m_nFixedRows)
        point.y = int(m_arRowHeights.Offset(nRow));
    else
        point.y = int(GetFixedRowsHeight() + m_arRowHeights.Offset(nRow) -
                      m_arRowHeights.Offset(std::min(topLeft.row, m_nRows)));
    return true;
}

bool CGridCtrl::GetCellRangeRect(const CCellIDRange& range, CRect& rect) const
{
    CPoint minOrigin, maxOrigin;
    // Both corner cells must be valid; the range's maximum corner gives the far edges.
    if (!GetCellOrigin(range.GetMinRow(), range.GetMinCol(), minOrigin) ||
        !GetCellOrigin(range.GetMaxRow(), range.GetMaxCol(), maxOrigin))
        return false;
    // The right and bottom edges are inclusive: the last pixel of the maximum cell, one less than
    // its origin plus its size.
    rect = CRect(minOrigin.x, minOrigin.y, maxOrigin.x + GetColumnWidth(range.GetMaxCol()) - 1,
                 maxOrigin.y + GetRowHeight(range.GetMaxRow()) - 1);
    return true;
}

bool CGridCtrl::IsCellVisible(int nRow, int nCol) const
{
    if (!IsValid(nRow, nCol))
        return false;
    const CCellID topLeft = GetTopLeftNonFixedCell();
    // Non-fixed cells scrolled out before the top-left cell are hidden; fixed cells are never
    // hidden by scrolling.
    if ((nCol >= m_nFixedCols && nCol < topLeft.col) ||
        (nRow >= m_nFixedRows && nRow < topLeft.row))
        return false;
    CPoint origin;
    GetCellOrigin(nRow, nCol, origin);
    const CRect client = GetClientRect();
    // Only the near edges are tested, so a cell cut off by the right or bottom edge still counts
    // as visible.
    return origin.x < client.right && origin.y < client.bottom;
}

// ---- painting -------------------------------------------------------------------------------

void CGridCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    DrawGrid(painter, CRect(event->rect()));
    // The tracker band is drawn after the grid so that it inverts the freshly painted cells.
    if (m_bTracking)
        DrawTracker(painter);
}

void CGridCtrl::DrawTracker(QPainter& painter)
{
    painter.save();
    // XOR with white inverts every pixel under the band, so the band stays visible on any cell
    // colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(m_TrackBand.ToQRect(), Qt::white);
    painter.restore();
}

void CGridCtrl::EraseBkgnd(QPainter& painter, const CRect& clipBox)
{
    const CRect& box = clipBox;
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int fixedWidth = GetFixedColumnsWidth();
    const int fixedHeight = GetFixedRowsHeight();
    const COLORREF cornerBack = m_cellFixedRowColDef.GetBackColour();
    const COLORREF fixedRowBack = m_cellFixedRowDef.GetBackColour();
    const COLORREF fixedColBack = m_cellFixedColDef.GetBackColour();
    const COLORREF normalBack = m_cellDefault.GetBackColour();

    // The corner where the fixed rows and columns meet.
    if (box.left < fixedWidth && box.top < fixedHeight)
        FillRect(painter, CRect(box.left, box.top, fixedWidth, fixedHeight), cornerBack);
    // The strip of fixed columns, down to where the non-fixed content ends.
    if (box.left < fixedWidth && box.top < visible.bottom)
        FillRect(painter, CRect(box.left, fixedHeight, fixedWidth, visible.bottom), fixedColBack);
    // The strip of fixed rows, across to where the non-fixed content ends.
    if (box.top < fixedHeight && box.right > fixedWidth && box.left < visible.right)
        FillRect(painter, CRect(fixedWidth - 1, box.top, visible.right, fixedHeight), fixedRowBack);
    CRect overlap;
    // The visible non-fixed cells, kept clear of the fixed parts by the max with the fixed width
    // and height.
    if (overlap.IntersectRect(visible, box))
        FillRect(painter,
                 CRect(std::max(overlap.left, fixedWidth), std::max(overlap.top, fixedHeight),
                       overlap.right, overlap.bottom),
                 normalBack);
    // Any space right of or below the content gets the grid's own background colour instead of a
    // cell colour.
    if (visible.right < box.right)
        FillRect(painter, CRect(visible.right, box.top, box.right, box.bottom), m_crGridBkColour);
    if (visible.bottom < box.bottom && box.left < visible.right)
        FillRect(painter, CRect(box.left, visible.bottom, visible.right, box.bottom),
                 m_crGridBkColour);
}

void CGridCtrl::DrawCellAt(QPainter& painter, CGridCellBase* cell, int row, int col, CRect rect,
                           bool reduce)
{
    if (!cell)
        return;
    CRect area;
    // A merged cell draws its whole merge range, which can reach beyond the single rectangle
    // passed in.
    if (cell->IsMerged()) {
        if (!GetCellRangeRect(cell->GetMergeRange(), area))
            return;
        if (reduce)
            area.DeflateRect(0, 0, 1, 1);
        cell->SetCoords(row, col);
        cell->Draw(&painter, row, col, area, true);
        return;
    }
    // A hidden cell covered by a merge redraws the cell that owns the merge, so the merged area is
    // painted whenever any covered cell meets the clip box.
    if (!cell->IsShow() && cell->IsMergeWithOthers()) {
        const CCellID owner = cell->GetMergeCellID();
        CGridCellBase* covering = GetCell(owner.row, owner.col);
        if (!covering || !GetCellRangeRect(covering->GetMergeRange(), area))
            return;
        if (reduce)
            area.DeflateRect(0, 0, 1, 1);
        covering->SetCoords(owner.row, owner.col);
        covering->Draw(&painter, owner.row, owner.col, area, true);
        return;
    }
    cell->SetCoords(row, col);
    cell->Draw(&painter, row, col, rect, false);
}

void CGridCtrl::DrawGrid(QPainter& painter, const CRect& clipBox)
{
    // Drawing may be switched off, and an empty clip box has nothing to paint.
    if (!m_bAllowDraw || clipBox.IsRectEmpty())
        return;
    EraseBkgnd(painter, clipBox);

    const int fixedHeight = GetFixedRowsHeight();
    const int fixedWidth = GetFixedColumnsWidth();
    const CCellID topLeft = GetTopLeftNonFixedCell();
    CRect visible;
    const CCellIDRange range = GetVisibleNonFixedCellRange(&visible);
    // In virtual mode the range about to be drawn is announced first, and an empty range is sent
    // after drawing to end the hint.
    if (m_bVirtualMode)
        SendCacheHint(range);

    // Grid lines of the non-fixed area.
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
        int x = fixedWidth;
        for (int col = topLeft.col; col <= range.GetMaxCol(); ++col) {
            const int width = GetColumnWidth(col);
            // Zero-sized columns and rows are hidden and get no line.
            if (width <= 0)
                continue;
            x += width;
            // Each line lies on the last pixel column of its cell, the one the reduced cell
            // rectangles leave free.
            DrawLine(painter, {x - 1, fixedHeight}, {x - 1, visible.bottom}, m_crGridLineColour);
        }
    }
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
        int y = fixedHeight;
        for (int row = topLeft.row; row <= range.GetMaxRow(); ++row) {
            const int height = GetRowHeight(row);
            if (height <= 0)
                continue;
            y += height;
            DrawLine(painter, {fixedWidth, y - 1}, {visible.right, y - 1}, m_crGridLineColour);
        }
    }

    // Walks rows [firstRow, lastRow] from top and columns [firstCol, lastCol] from left,
    // drawing each cell that meets the clip box (or every cell without clip tests).
    auto drawCells = [&](int firstRow, int lastRow, int top0, int firstCol, int lastCol, int left0,
                         bool clipTests, bool reduce) {
        int top = top0;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int height = GetRowHeight(row);
            if (height <= 0)
                continue;
            const int rowTop = top;
            top += height;
            if (clipTests && rowTop >= clipBox.bottom)
                break;
            if (clipTests && rowTop + height - 1 < clipBox.top)
                continue;
            int left = left0;
            for (int col = firstCol; col <= lastCol; ++col) {
                const int width = GetColumnWidth(col);
                if (width <= 0)
                    continue;
                const int colLeft = left;
                left += width;
                if (clipTests && colLeft >= clipBox.right)
                    break;
                if (clipTests && colLeft + width - 1 < clipBox.left)
                    continue;
                CRect rect(colLeft, rowTop, colLeft + width - 1, rowTop + height - 1);
                if (reduce)
                    rect.DeflateRect(0, 0, 1, 1);
                DrawCellAt(painter, GetCell(row, col), row, col, rect, reduce);
            }
        }
    };
    // Each section is clipped to its own area, as frozen sections are: a merged area that
    // starts scrolled out of view is drawn from its top-left cell's origin, and would otherwise
    // paint over the headings or the fixed columns.
    const int farRight = std::max(clipBox.right, visible.right) + 1;
    const int farBottom = std::max(clipBox.bottom, visible.bottom) + 1;
    auto drawSection = [&](const CRect& area, auto&& draw) {
        painter.save();
        // The paint event may already clip the painter; the section is then intersected with that
        // clip rather than replacing it.
        painter.setClipRect(area.ToQRect(),
                            painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        draw();
        painter.restore();
    };
    // The scrolled cells come first so that the fixed sections drawn next cover anything that
    // spills out of them. Only this section reduces rectangles for grid lines.
    drawSection(CRect(fixedWidth, fixedHeight, farRight, farBottom), [&] {
        drawCells(topLeft.row, range.GetMaxRow(), fixedHeight, topLeft.col, range.GetMaxCol(),
                  fixedWidth, true, true);
    });
    // The fixed columns scroll only vertically, so they take the visible row range from the left
    // edge.
    drawSection(CRect(0, fixedHeight, fixedWidth, farBottom), [&] {
        drawCells(topLeft.row, range.GetMaxRow(), fixedHeight, 0, m_nFixedCols - 1, 0, true, false);
    });
    // The fixed rows scroll only horizontally, so they take the visible column range from the top
    // edge.
    drawSection(CRect(fixedWidth, 0, farRight, fixedHeight), [&] {
        drawCells(0, m_nFixedRows - 1, 0, topLeft.col, range.GetMaxCol(), fixedWidth, true, false);
    });
    // The corner cells never scroll and are drawn last, over everything else, with no clip tests.
    drawCells(0, m_nFixedRows - 1, 0, 0, m_nFixedCols - 1, 0, false, false);

    if (m_bVirtualMode)
        SendCacheHint(CCellIDRange());
}

void CGridCtrl::Refresh()
{
    // Repaints go through the viewport; nothing is queued while drawing is switched off.
    if (m_bAllowDraw)
        viewport()->update();
}

void CGridCtrl::InvalidateClient(const CRect& rect)
{
    if (m_bAllowDraw)
        viewport()->update(rect.ToQRect());
}

bool CGridCtrl::InvalidateCellRect(int row, int col)
{
    // Only a cell that currently shows can need repainting; the others return false without
    // queuing anything.
    if (!m_bAllowDraw || !IsValid(row, col) || !IsCellVisible(row, col))
        return false;
    CRect rect;
    if (!GetCellRect(row, col, rect))
        return false;
    // The area is grown by one pixel on the right and bottom, so the pixels along those edges are
    // repainted too.
    rect.InflateRect(0, 0, 1, 1);
    InvalidateClient(rect);
    return true;
}

bool CGridCtrl::RedrawCell(int nRow, int nCol, QPainter*)
{
    // Painting happens in the paint pass: drawing a cell at once asks for its rectangle to be
    // painted again.
    return InvalidateCellRect(nRow, nCol);
}

bool CGridCtrl::RedrawRow(int row)
{
    // The call comes before the && so every cell is asked to repaint even after one fails; the
    // result is true only if all succeeded.
    bool allDrawn = true;
    for (int col = 0; col < m_nCols; ++col)
        allDrawn = RedrawCell(row, col) && allDrawn;
    return allDrawn;
}

// ---- scroll model ---------------------------------------------------------------------------

void CGridCtrl::ResetScrollBars()
{
    // Bar ranges change with the rows and columns, so the cached top-left cell is stale from here
    // on.
    ForgetTopLeft();
    if (!m_bAllowDraw)
        return;
    // The bars are set when they are next read, or once the events are processed: a loop
    // of row insertions sets them once.
    m_bScrollBarsPending = true;
    // Only one queued update is posted at a time; further calls before it runs just leave the
    // pending flag set.
    if (!m_bScrollBarsPosted) {
        m_bScrollBarsPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The posted flag is cleared before flushing so a reset made later can post again.
                m_bScrollBarsPosted = false;
                FlushScrollBars();
            },
            Qt::QueuedConnection);
    }
}

void CGridCtrl::FlushScrollBars() const
{
    // The const readers need current bars, so the pending settings are applied through a
    // const_cast.
    if (m_bScrollBarsPending)
        const_cast<CGridCtrl*>(this)->ApplyScrollBars();
}

void CGridCtrl::ApplyScrollBars()
{
    // The flag is cleared first, so a call back into a reader during the update does not apply the
    // settings again.
    m_bScrollBarsPending = false;
    ForgetTopLeft();
    if (!m_bAllowDraw)
        return;
    CRect rect(viewport()->rect());
    if (rect.IsRectEmpty())
        return;
    const int extent = ScrollBarExtent();
    // The rectangle is widened to what it would be without the vertical bar when that bar shows,
    // is always on or the bar state flag tested here is set. The horizontal bar's height is added
    // back only when it is always on.
    if (verticalScrollBar()->isVisible() || (m_nBarState & 0x2) ||
        verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        rect.right += extent;
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        rect.bottom += extent;

    const int fixedWidth = GetFixedColumnsWidth();
    const int fixedHeight = GetFixedRowsHeight();
    // No room is left beside the fixed parts: both bars are emptied and disabled.
    if (rect.right - fixedWidth <= 0 || rect.bottom - fixedHeight <= 0) {
        verticalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setEnabled(false);
        horizontalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setEnabled(false);
        return;
    }
    const int virtualWidth = GetVirtualWidth() - fixedWidth;
    const int virtualHeight = GetVirtualHeight() - fixedHeight;
    // Room for the vertical bar is always reserved. With a widened width of 500, fixed width 40
    // and extent 16, the visible width is 444; content 560 wide then needs a horizontal bar with
    // range 0 to 116 and page 444.
    const int visibleWidth = rect.right - fixedWidth - extent;
    const bool horizontal = visibleWidth < virtualWidth;
    // The height gives room to the horizontal bar only when that bar is needed.
    const int visibleHeight = rect.bottom - fixedHeight - (horizontal ? extent : 0);

    // These maxima limit line and page scrolling; they differ from the bar maxima, which stop when
    // the last page fills the view.
    m_nVScrollMax = virtualHeight - 1;
    m_nHScrollMax = horizontal ? virtualWidth - 1 : 0;
    EnableScrollBars(SB_VERT, true);
    EnableScrollBars(SB_HORZ, horizontal);

    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(0, horizontal ? std::max(0, virtualWidth - visibleWidth) : 0);
    hbar->setPageStep(std::max(1, visibleWidth));
    hbar->setEnabled(horizontal);
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(0, std::max(0, virtualHeight - visibleHeight));
    vbar->setPageStep(std::max(1, visibleHeight));
    vbar->setEnabled(virtualHeight > visibleHeight);
    // Setting the ranges can clamp the bar values, so the top-left cell is dropped again.
    ForgetTopLeft();
}

void CGridCtrl::scrollContentsBy(int, int)
{
    // The deltas are ignored: the whole viewport is repainted from the new positions instead of
    // shifting pixels, as the fixed rows and columns must stay put.
    ForgetTopLeft();
    HideTitleTip();
    Refresh();
}

int CGridCtrl::ScrollTarget(int nBar, int nSBCode) const
{
    FlushScrollBars();
    const bool vertical = nBar == SB_VERT;
    const CGridAxis& axis = vertical ? m_arRowHeights : m_arColWidths;
    const int fixed = vertical ? m_nFixedRows : m_nFixedCols;
    const int count = vertical ? m_nRows : m_nCols;
    const int maximum = vertical ? m_nVScrollMax : m_nHScrollMax;
    const CCellID topLeft = GetTopLeftNonFixedCell();
    const int first = vertical ? topLeft.row : topLeft.col;
    const CRect client = GetClientRect();
    // A page is the non-fixed height or width of the client area.
    const int page =
        vertical ? client.Height() - GetFixedRowsHeight() : client.Width() - GetFixedColumnsWidth();
    const int position = GetScrollPos32(nBar);

    switch (nSBCode) {
    case SB_LINEUP:
        // Stepping up moves back by the size of the nearest non-zero row or column before the
        // top-left one. With rows 30 high and position 60, the target is 30.
        if (position > 0 && first > fixed) {
            int index = first - 1;
            while (index > fixed && axis.GetSize(index) == 0)
                --index;
            return std::max(0, position - axis.GetSize(index));
        }
        return position;
    case SB_LINEDOWN:
        // Stepping down moves forward by the size of the top-left row or column, skipping
        // zero-sized ones, so the next one becomes the top-left.
        if (position < maximum && first < count) {
            int index = first;
            while (index < count - 1 && axis.GetSize(index) == 0)
                ++index;
            return position + axis.GetSize(index);
        }
        return position;
    case SB_PAGEUP:
        return position > 0 ? std::max(0, position - page) : position;
    case SB_PAGEDOWN:
        return position < maximum ? std::min(maximum, position + page) : position;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // For the thumb the target is where the slider has been dragged, not a computed step.
        return GetScrollPos32(nBar, true);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        // The bottom is the line-step maximum, not the bar's range maximum.
        return position < maximum ? maximum : position;
    default:
        return position;
    }
}

void CGridCtrl::OnScroll(int nBar, int nSBCode)
{
    StopEditing();
    HideTitleTip();
    const int position = GetScrollPos32(nBar);
    const int target = ScrollTarget(nBar, nSBCode);
    // Thumb codes always apply the position so that the value catches up with a dragged slider
    // even when the two seem equal.
    if (target != position || nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK)
        SetScrollPos32(nBar, target);
}

void CGridCtrl::OnVScroll(int nSBCode)
{
    OnScroll(SB_VERT, nSBCode);
}

void CGridCtrl::OnHScroll(int nSBCode)
{
    OnScroll(SB_HORZ, nSBCode);
}

void CGridCtrl::OnScrollBarAction(int nBar, int action)
{
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    default:
        // Thumb moves are left to the bar itself, so dragging and its value changes need no help
        // here.
        return; // the thumb: Qt's own tracking is the thumb position
    }
    StopEditing();
    HideTitleTip();
    QScrollBar* bar = nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
    // The slider position set here replaces the bar's own single or page step with the grid's row-
    // or column-sized step.
    bar->setSliderPosition(ScrollTarget(nBar, code));
}

void CGridCtrl::OnMouseWheel(int zDelta)
{
    // The cast keeps only the low 16 bits, with their sign. One notch is 120 units, and a positive
    // delta scrolls up.
    const int delta = static_cast<short>(zDelta);
    // A rows-per-notch value of -1 means a page per notch. A delta of 240 then gives two page-ups,
    // while 60 gives no notch and no scroll.
    if (m_nRowsPerWheelNotch == -1) {
        const int notches = delta / 120;
        for (int i = 0; i < std::abs(notches); ++i)
            OnVScroll(notches > 0 ? SB_PAGEUP : SB_PAGEDOWN);
    } else {
        // Otherwise each notch scrolls that many lines: a delta of 240 with 3 rows per notch gives
        // 6 line-ups.
        const int lines = delta * m_nRowsPerWheelNotch / 120;
        for (int i = 0; i < std::abs(lines); ++i)
            OnVScroll(lines > 0 ? SB_LINEUP : SB_LINEDOWN);
    }
}

void CGridCtrl::wheelEvent(QWheelEvent* event)
{
    // Only the vertical angle is used; horizontal wheel movement does not scroll.
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

namespace {
// The scroll position after a number of line steps forward or back along an axis, each step
// as the line-step handler takes it. From a position at the start of a row or column the steps
// pass one non-zero size each, so the position is found from the running sums at once; from
// any other position the steps are taken one by one.
struct SLineSteps
{
    const CGridAxis& axis;
    int fixed;
    int maximum;    // the highest position the handler steps from
    int barMaximum; // the highest position the bar takes

    int TopLeft(int position) const { return TopLeftIndex(axis, fixed, position); }
    // Aligned means the top-left row or column starts exactly at the scroll position, so the
    // remaining steps can be summed at once.
    bool Aligned(int position) const
    {
        const int first = TopLeft(position);
        return first < axis.GetCount() && axis.Span(fixed, first) == position;
    }

    // One line step down, as the SB_LINEDOWN case computes it but clamped to the bar's range; at
    // the step limit or past the end the position stays.
    int StepDown(int position) const
    {
        const int count = axis.GetCount();
        int first = TopLeft(position);
        if (position >= maximum || first >= count)
            return position;
        while (first < count - 1 && axis.GetSize(first) == 0)
            ++first;
        return std::clamp(position + axis.GetSize(first), 0, barMaximum);
    }
    // One line step up, as the SB_LINEUP case computes it, clamped to the bar's range.
    int StepUp(int position) const
    {
        int first = TopLeft(position);
        if (position <= 0 || first <= fixed)
            return position;
        int index = first - 1;
        while (index > fixed && axis.GetSize(index) == 0)
            --index;
        return std::clamp(position - axis.GetSize(index), 0, barMaximum);
    }

    int Down(int position, int steps) const
    {
        // Steps from a position inside a row or column are taken singly until the position is
        // aligned; a step that does not move ends the walk.
        while (steps > 0 && !Aligned(position)) {
            const int next = StepDown(position);
            if (next == position)
                return position;
            position = next;
            --steps;
        }
        if (steps <= 0 || position >= maximum)
            return position;
        // From an aligned position the index reached after the remaining non-zero steps gives the
        // new position directly; a negative index means the steps run past the end, so the bar's
        // maximum is used.
        const int index = axis.NthNonZero(TopLeft(position), steps);
        const long long target = index < 0 ? (long long)barMaximum : axis.Span(fixed, index);
        return int(std::min<long long>(target, barMaximum));
    }
    int Up(int position, int steps) const
    {
        while (steps > 0 && !Aligned(position)) {
            const int next = StepUp(position);
            if (next == position)
                return position;
            position = next;
            --steps;
        }
        if (steps <= 0 || position <= 0)
            return position;
        // The rank counts the non-zero sizes between the fixed part and the top-left index, the
        // steps that lead back to position 0.
        const int rank = axis.NonZeroBefore(TopLeft(position)) - axis.NonZeroBefore(fixed);
        // Stepping back as far as the rank or further reaches the top.
        if (rank - steps <= 0)
            return 0;
        const int index = axis.NthNonZero(fixed, rank - steps);
        return std::clamp(int(axis.Span(fixed, index)), 0, barMaximum);
    }
};
} // namespace

void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    if (!m_bAllowDraw || !IsValid(nRow, nCol))
        return;
    FlushScrollBars();
    const CCellIDRange range = GetVisibleNonFixedCellRange();
    // Counts come from the prefix counts of non-zero sizes, with both bounds clamped into the
    // axis. Column 10 beyond a visible maximum of 7, with columns 8 to 10 all shown, gives 3
    // steps.
    const auto countNonZero = [](const CGridAxis& axis, int from, int to) {
        // Non-zero sizes in [from, to).
        from = std::clamp(from, 0, axis.GetCount());
        to = std::clamp(to, 0, axis.GetCount());
        return to > from ? axis.NonZeroBefore(to) - axis.NonZeroBefore(from) : 0;
    };
    // The helpers take the line-step limits from ApplyScrollBars and the current bar maxima, so
    // the bars must be flushed before this point.
    const SLineSteps columns{m_arColWidths, m_nFixedCols, m_nHScrollMax,
                             horizontalScrollBar()->maximum()};
    const SLineSteps rows{m_arRowHeights, m_nFixedRows, m_nVScrollMax,
                          verticalScrollBar()->maximum()};
    StopEditing();
    HideTitleTip();

    // Line steps over the non-zero columns and rows between the visible range and the cell.
    int hpos = GetScrollPos32(SB_HORZ);
    // Each axis moves only when the cell lies outside the visible range on that axis; a cell
    // already in range keeps its position.
    if (nCol > range.GetMaxCol())
        hpos = columns.Down(hpos, countNonZero(m_arColWidths, range.GetMaxCol() + 1, nCol + 1));
    else if (nCol < range.GetMinCol())
        hpos = columns.Up(hpos, countNonZero(m_arColWidths, nCol, range.GetMinCol()));
    if (hpos != GetScrollPos32(SB_HORZ))
        SetScrollPos32(SB_HORZ, hpos);
    int vpos = GetScrollPos32(SB_VERT);
    if (nRow > range.GetMaxRow())
        vpos = rows.Down(vpos, countNonZero(m_arRowHeights, range.GetMaxRow() + 1, nRow + 1));
    else if (nRow < range.GetMinRow())
        vpos = rows.Up(vpos, countNonZero(m_arRowHeights, nRow, range.GetMinRow()));
    if (vpos != GetScrollPos32(SB_VERT))
        SetScrollPos32(SB_VERT, vpos);

    // Then one line at a time while the cell still reaches past the right or bottom edge.
    const CRect client = GetClientRect();
    CRect rect;
    if (!GetCellRect(nRow, nCol, rect))
        return;
    // The loop stops when the cell's left edge reaches the fixed columns, so a cell wider than the
    // area keeps its left side in view, and also when a step no longer moves.
    while (rect.right > client.right && rect.left > GetFixedColumnsWidth()) {
        const int before = GetScrollPos32(SB_HORZ);
        OnHScroll(SB_LINERIGHT);
        if (GetScrollPos32(SB_HORZ) == before || !GetCellRect(nRow, nCol, rect))
            break;
    }
    if (!GetCellRect(nRow, nCol, rect))
        return;
    // The same rule holds downward: a cell taller than the area stops once its top reaches the
    // fixed rows.
    while (rect.bottom > client.bottom && rect.top > GetFixedRowsHeight()) {
        const int before = GetScrollPos32(SB_VERT);
        OnVScroll(SB_LINEDOWN);
        if (GetScrollPos32(SB_VERT) == before || !GetCellRect(nRow, nCol, rect))
            break;
    }
}

// ---- timer, resize, colours -----------------------------------------------------------------

void CGridCtrl::StartAutoScroll()
{
    // Any running timer is stopped first so that only one is ever active.
    StopAutoScroll();
    m_nTimerID = startTimer(m_nTimerInterval);
}

void CGridCtrl::StopAutoScroll()
{
    if (m_nTimerID)
        killTimer(m_nTimerID);
    m_nTimerID = 0;
}

void CGridCtrl::timerEvent(QTimerEvent* event)
{
    // Zero means no timer is running, so a stray id of 0 never runs the auto-scroll step.
    if (event->timerId() == m_nTimerID && m_nTimerID != 0)
        OnAutoScrollTimer();
    else
        QAbstractScrollArea::timerEvent(event);
}

void CGridCtrl::OnAutoScrollTimer()
{
    const CPoint cursor = m_LastMousePoint;
    const CRect client = GetClientRect();
    const int fixedWidth = GetFixedColumnsWidth();
    const int fixedHeight = GetFixedRowsHeight();
    const auto extendTo = [this](CPoint point) {
        const CCellID cell = GetCellFromPoint(point);
        if (IsValid(cell))
            ExtendSelection(cell);
    };
    // Dragged below the client area: the focus moves down a row and the selection extends to the
    // cell at the bottom edge under the cursor's clamped x.
    if (cursor.y > client.bottom) {
        OnKeyDown(Qt::Key_Down, Qt::NoModifier);
        extendTo({std::clamp(cursor.x, client.left, client.right), client.bottom});
    } else if (cursor.y < fixedHeight) {
        OnKeyDown(Qt::Key_Up, Qt::NoModifier);
        extendTo({std::clamp(cursor.x, client.left, client.right), fixedHeight + 1});
    }
    // Columns are checked apart from rows, so a drag past a corner scrolls both ways in one tick.
    if (cursor.x > client.right) {
        OnKeyDown(Qt::Key_Right, Qt::NoModifier);
        extendTo({client.right, std::clamp(cursor.y, client.top, client.bottom)});
    } else if (cursor.x < fixedWidth) {
        OnKeyDown(Qt::Key_Left, Qt::NoModifier);
        extendTo({fixedWidth + 1, std::clamp(cursor.y, client.top, client.bottom)});
    }
}

bool CGridCtrl::IsFocusRowShown(int clientBottom) const
{
    const CCellID focus = m_idCurrentCell;
    // Fixed, hidden and invalid focus rows count as not shown.
    if (!IsValid(focus) || focus.row < m_nFixedRows || GetRowHeight(focus.row) <= 0)
        return false;
    const CCellID topLeft = GetTopLeftNonFixedCell();
    CPoint origin;
    // The top-left column is used for the origin so only the row decides; the bottom is passed in
    // so the caller can test against an earlier viewport height.
    return focus.row >= topLeft.row && GetCellOrigin(focus.row, topLeft.col, origin) &&
           origin.y < clientBottom;
}

void CGridCtrl::KeepFocusRowInView()
{
    FlushScrollBars();
    // Scrolled down only: the column of the top left cell is in view whatever the focus column.
    const int row = m_idCurrentCell.row;
    const int col = GetTopLeftNonFixedCell().col;
    CRect rect;
    // Nothing happens unless the focus row now reaches past the bottom of the client area.
    if (!GetCellRect(row, col, rect) || rect.bottom <= GetClientRect().bottom)
        return;
    EnsureVisible(row, col);
}

void CGridCtrl::resizeEvent(QResizeEvent* event)
{
    // Handling the resize can cause a nested one; the nested call only gets the base handling.
    if (m_bInResize) {
        QAbstractScrollArea::resizeEvent(event);
        return;
    }
    m_bInResize = true;
    StopEditing();
    // The viewport has its new height already: the focus row that showed at the old one stays in
    // view at the new one, so that the row whose details the user reads is not scrolled away by a
    // window or a pane made smaller.
    const int grown = event->size().height() - event->oldSize().height();
    // An invalid old size means the first show, with no earlier view to keep. Shrinking by 100
    // with a new viewport height of 280 tests the row against the old bottom, 380.
    const bool keepFocusRow =
        event->oldSize().isValid() && grown != 0 && IsFocusRowShown(viewport()->height() - grown);
    QAbstractScrollArea::resizeEvent(event);
    m_DropTarget.Register(this);
    // The new size changes the bar ranges; KeepFocusRowInView flushes them before it measures the
    // row.
    ResetScrollBars();
    if (keepFocusRow)
        KeepFocusRowInView();
    m_bInResize = false;
}

void CGridCtrl::OnSysColorChange()
{
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    CGridDefaultCell* cells[] = {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef,
                                 &m_cellFixedRowColDef};
    for (CGridDefaultCell* cell : cells) {
        // Only colours that still equal the system colour last seen are replaced, so colours set
        // on purpose are kept.
        if (cell->GetTextColour() == m_crWindowText)
            cell->SetTextColour(windowText);
        if (cell->GetBackColour() == m_crWindowColour)
            cell->SetBackColour(window);
        // The headings follow the face colour too, so that they do not keep the old scheme.
        else if (cell != &m_cellDefault && cell->GetBackColour() == m_cr3DFace)
            cell->SetBackColour(face);
    }
    // The grid background follows the shadow colour only while it still has the old one.
    if (m_crGridBkColour == m_crShadow)
        m_crGridBkColour = GetSysColor(COLOR_3DSHADOW);
    // The new system colours are kept for the next comparison.
    m_crWindowText = windowText;
    m_crWindowColour = window;
    m_cr3DFace = face;
    m_crShadow = GetSysColor(COLOR_3DSHADOW);
    Refresh();
}

void CGridCtrl::changeEvent(QEvent* event)
{
    // A palette change is treated as a change of system colours, and a font change becomes the
    // grid font; the base class still gets every event.
    if (event->type() == QEvent::PaletteChange)
        OnSysColorChange();
    else if (event->type() == QEvent::FontChange)
        SetGridFont(QFontToLogFont(font()));
    QAbstractScrollArea::changeEvent(event);
}
