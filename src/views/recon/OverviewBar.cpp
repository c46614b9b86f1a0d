/*
 * Keeps one state per grid row and paints the states as coloured bands inside a framed band area,
 * between a header frame and a footer frame. Every change to the states, the top margin or the bar
 * height goes through StatesChanged, which only marks the bands stale and asks for a repaint.
 * GetBands rebuilds the bands lazily when they are next needed or when the area's height has
 * changed, and then puts the marker back on its row. A left click in the band area sets the marker
 * and reports the row to the owner; a click elsewhere clears the marker.
 */
#include "views/recon/OverviewBar.h"

#include "grid/GdiPaint.h"
#include "grid/GridNotify.h"
#include "views/ReconColours.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

COverviewBar::COverviewBar(QWidget* parent) : QWidget(parent)
{
    // The paint event fills the whole bar with the window colour first, so Qt does not need to
    // erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

COLORREF COverviewBar::StateColour(int state)
{
    switch (state) {
    case 0:
    case 3:
        return recon_colours::White;
    case 1:
        return recon_colours::Yellow;
    case 2:
        return recon_colours::Red;
    default:
        return CLR_DEFAULT;
    }
}

void COverviewBar::StatesChanged()
{
    m_bandsValid = false;
    update();
}

int COverviewBar::AddItem(int state)
{
    m_states.push_back(state);
    StatesChanged();
    return int(m_states.size()) - 1;
}

void COverviewBar::InsertItem(unsigned index, int state)
{
    if (index >= m_states.size())
        return;
    m_states.insert(m_states.begin() + index, state);
    // The marked row moves down together with the inserted rows; a marker row of -1 stays -1.
    if (m_nMarkerRow >= int(index))
        ++m_nMarkerRow;
    StatesChanged();
}

void COverviewBar::DeleteItem(unsigned index)
{
    if (index >= m_states.size())
        return;
    m_states.erase(m_states.begin() + index);
    if (m_nMarkerRow == int(index))
        m_nMarkerRow = -1;
    else if (m_nMarkerRow > int(index))
        --m_nMarkerRow;
    StatesChanged();
}

void COverviewBar::SetItemState(unsigned index, int state)
{
    // An unchanged state returns early, so no repaint and no band rebuild follow.
    if (index >= m_states.size() || m_states[index] == state)
        return;
    m_states[index] = state;
    StatesChanged();
}

void COverviewBar::SwapItems(int a, int b)
{
    const int count = GetItemCount();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return;
    std::swap(m_states[size_t(a)], m_states[size_t(b)]);
    StatesChanged();
}

void COverviewBar::DeleteAllItems()
{
    m_states.clear();
    m_nMarkerY = -1;
    m_nMarkerRow = -1;
    StatesChanged();
}

void COverviewBar::SetTopMargin(int margin)
{
    if (margin == m_nTopMargin)
        return;
    m_nTopMargin = margin;
    StatesChanged();
}

void COverviewBar::SetBarHeight(int height)
{
    if (height == m_nBarHeight)
        return;
    m_nBarHeight = height;
    StatesChanged();
}

// Rectangles -----------------------------------------------------------------------------------
// Edges as the frames are drawn: left and top inside, right and bottom outside (a frame whose
// bottom is not below its top has no height and is not drawn).

QRect COverviewBar::HeaderRect() const
{
    return QRect(QPoint(0, 0), QPoint(width() - 1, std::min(height(), m_nTopMargin) - 1));
}

QRect COverviewBar::BandFrameRect() const
{
    if (height() < m_nBarHeight || m_nBarHeight == 0)
        return {};
    // The frame starts one pixel above the margin, so its top line lies on the header's bottom
    // line: with a margin of 20 and a bar height of 100, the frame covers rows 19 to 117.
    const int top = m_nTopMargin - 1;
    const int bottom = std::min(height(), top + m_nBarHeight - 1);
    if (bottom <= top)
        return {};
    return QRect(QPoint(0, top), QPoint(width() - 1, bottom - 1));
}

QRect COverviewBar::FooterRect() const
{
    if (height() < m_nTopMargin + m_nBarHeight)
        return {};
    // With the same numbers, the footer starts at row 117, on the frame's last line.
    const int top = m_nTopMargin + m_nBarHeight - 3;
    if (height() <= top)
        return {};
    return QRect(QPoint(0, top), QPoint(width() - 1, height() - 1));
}

QRect COverviewBar::BandAreaRect() const
{
    const QRect frame = BandFrameRect();
    if (frame.isEmpty())
        return {};
    // The frame's one-pixel line is left out, so in the example the bands get rows 20 to 116,
    // which is 97 pixels.
    const QRect area = frame.adjusted(1, 1, -1, -1);
    return area.isEmpty() ? QRect() : area;
}

const std::vector<SOverviewBand>& COverviewBar::GetBands() const
{
    const int areaHeight = BandAreaRect().height();
    // A resize changes the area's height without going through StatesChanged, so the height is
    // compared as well.
    if (!m_bandsValid || areaHeight != m_bandsHeight) {
        m_bands = ComputeOverviewBands(m_states, std::max(0, areaHeight));
        m_bandsHeight = areaHeight;
        m_bandsValid = true;
        // Rows came or went, or the area changed: the marker goes with its row.
        PlaceMarker();
    }
    return m_bands;
}

int COverviewBar::RowAtPoint(const QPoint& point) const
{
    const QRect area = BandAreaRect();
    if (m_states.empty() || area.isEmpty())
        return -1;
    return OverviewRowAt(GetBands(), point.y() - area.top());
}

void COverviewBar::PlaceMarker() const
{
    const QRect area = BandAreaRect();
    double top = 0;
    double bottom = 0;
    // This reads m_bands directly, so every caller runs GetBands first.
    if (m_nMarkerRow < 0 || area.isEmpty() || !OverviewRowSpan(m_bands, m_nMarkerRow, top, bottom))
        return;
    top += area.top();
    bottom += area.top();
    // A marker already inside its row's span keeps its y, for example the y of the click;
    // otherwise it moves to the middle of the span, so a span from 40.5 to 41.0 gives 41.
    if (m_nMarkerY < top || m_nMarkerY >= bottom)
        m_nMarkerY = int(std::lround((top + bottom) / 2));
}

void COverviewBar::EnsureMarkerOnRow(unsigned index)
{
    if (index >= m_states.size())
        return;
    m_nMarkerRow = int(index);
    // GetBands places the marker itself only when it rebuilds the bands; the explicit call covers
    // bands that were already current.
    GetBands();
    PlaceMarker();
    update();
}

int COverviewBar::GetMarkerY() const
{
    // Refreshing the bands first lets a pending row change or resize move the marker before its y
    // is read.
    GetBands();
    return m_nMarkerY;
}

// Painting and clicks --------------------------------------------------------------------------

void COverviewBar::paintEvent(QPaintEvent*)
{
    if (!m_bThemeRead) {
        m_bThemeRead = true;
        m_crBorder = ReadEditBorderColour(this);
    }

    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QColor border = ReconQColor(m_crBorder);
    for (const QRect& frame : {HeaderRect(), BandFrameRect(), FooterRect()}) {
        if (frame.height() <= 0 || frame.width() <= 0)
            continue;
        painter.fillRect(frame, Qt::white);
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }

    const QRect area = BandAreaRect();
    if (area.isEmpty())
        return;
    painter.save();
    // The clip keeps the bands and the marker triangle, which starts at x 0, off the frame line.
    painter.setClipRect(area);
    if (!m_states.empty()) {
        for (const SOverviewBand& band : GetBands()) {
            const QColor colour = ReconQColor(StateColour(band.State));
            if (colour.isValid() && band.Height > 0)
                painter.fillRect(area.left(), area.top() + band.Top, area.width(), band.Height,
                                 colour);
        }
    }
    if (const int y = GetMarkerY(); y != -1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygon({QPoint(0, y - 5), QPoint(0, y + 5), QPoint(10, y)}));
    }
    painter.restore();
}

void COverviewBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        if (BandAreaRect().contains(point)) {
            m_nMarkerRow = RowAtPoint(point);
            // The marker takes the click's own y rather than the middle of the row, and
            // PlaceMarker leaves it there while it stays inside the row's span.
            m_nMarkerY = point.y();
            NMOVERVIEWCLICK report;
            report.hwndFrom = this;
            report.idFrom = std::uintptr_t(m_nCtrlID);
            report.code = NM_CLICK;
            report.iRow = m_nMarkerRow;
            SendNotify(m_pOwner, report);
        } else {
            // A click outside the bands removes the marker and sends no report.
            m_nMarkerY = -1;
            m_nMarkerRow = -1;
        }
        update();
    }
    QWidget::mouseReleaseEvent(event);
}
