/*
 * Implements a draggable bar that separates two groups of sibling panes inside one parent.
 * SetPanes or UpdatePosition places the bar after the first group, fits the panes against it and
 * works out the drag limits from the least pane sizes. A left-button press records the pointer and
 * the bar's rectangle. Each move shows a halftone band at the clamped position, and the release
 * moves the bar there, lays out the panes again and emits SplitterMoved. All positions go through
 * Along, Start and End, so one code path serves both horizontal and vertical bars.
 */
#include "controls/SplitterBar.h"

#include "grid/GdiPaint.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The band shown on the parent while the bar is dragged: a halftone over what lies beneath.
class CDragBand final : public QWidget
{
public:
    explicit CDragBand(QWidget* parent) : QWidget(parent)
    {
        // Mouse events pass through the band to the widgets beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The dense pattern draws every other pixel in black, so what lies underneath stays
        // visible.
        painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

} // namespace

int SplitterBarThickness()
{
    return 4;
}

CSplitterBar::CSplitterBar() = default;

bool CSplitterBar::Create(QWidget* parent, const QRect& rect, int id, bool horizontal)
{
    if (!parent)
        return false;
    setParent(parent);
    m_id = id;
    m_horizontal = horizontal;
    setGeometry(rect);
    setCursor(horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    raise();
    const QRect client = parent->rect();
    // Until UpdatePosition runs, a drag may cover the whole client area of the parent.
    m_upperLimit = Start(client);
    m_lowerLimit = End(client);
    show();
    return true;
}

void CSplitterBar::SetPanes(const QList<QWidget*>& upper, const QList<QWidget*>& lower)
{
    m_upper.clear();
    m_lower.clear();
    for (QWidget* pane : upper)
        m_upper.append(pane);
    for (QWidget* pane : lower)
        m_lower.append(pane);
    // Repositioning at once keeps the bar and the panes in step with the new groups.
    UpdatePosition();
}

void CSplitterBar::UpdatePosition()
{
    if (m_upper.isEmpty() || m_lower.isEmpty() || !m_upper.first() || !m_upper.last() ||
        !m_lower.first())
        return;
    const QRect first = m_upper.first()->geometry();
    const QRect last = m_upper.last()->geometry();
    const int thickness = SplitterBarThickness();
    if (m_horizontal) {
        const int top = std::max(End(first), End(last));
        // The bar starts below the lower edge of whichever of the first and last upper panes
        // reaches further down, and it spans from the first pane's left edge to the last pane's
        // right edge.
        setGeometry(first.left(), top, last.left() + last.width() - first.left(), thickness);
    } else {
        const int left = std::max(End(first), End(last));
        setGeometry(left, first.top(), thickness, last.top() + last.height() - first.top());
    }
    update();
    LayoutPanes();
    const QRect bar = geometry();
    // For example, a first upper pane at 0 with a least size of 50 and the bar at 30 gives a limit
    // of 30, so a pane that is already too small cannot shrink further but is not forced to grow.
    m_upperLimit = std::min(Start(bar), Start(m_upper.first()->geometry()) + m_upperLeast);
    m_lowerLimit = std::max(End(bar), End(m_lower.first()->geometry()) - m_lowerLeast);
    if (parentWidget())
        parentWidget()->update();
}

void CSplitterBar::SetLeastPaneSizes(int upper, int lower)
{
    m_upperLeast = std::max(0, upper);
    m_lowerLeast = std::max(0, lower);
}

void CSplitterBar::LayoutPanes()
{
    const QRect bar = geometry();
    for (const QPointer<QWidget>& pane : m_upper) {
        if (!pane)
            continue;
        QRect rect = pane->geometry();
        if (m_horizontal)
            rect.setBottom(bar.top() - 1);
        else
            rect.setRight(bar.left() - 1);
        pane->setGeometry(rect);
    }
    for (const QPointer<QWidget>& pane : m_lower) {
        if (!pane)
            continue;
        QRect rect = pane->geometry();
        if (m_horizontal)
            rect.setTop(End(bar));
        else
            rect.setLeft(End(bar));
        pane->setGeometry(rect);
    }
    if (parentWidget())
        parentWidget()->update();
}

QRect CSplitterBar::Shifted(const QRect& rect, int offset) const
{
    return m_horizontal ? rect.translated(0, offset) : rect.translated(offset, 0);
}

int CSplitterBar::DraggedStart(const QPoint& global) const
{
    // The bar keeps its start at or after the upper limit and its end at or before the lower.
    const int size = m_horizontal ? m_startRect.height() : m_startRect.width();
    // For example, a bar at 100 that is 4 thick, pressed at global y 200 and now at 180, gives a
    // candidate of 80; with an upper limit of 90 the result is 90, and with a lower limit of 300
    // an end past 300 is pulled back to a start of 296.
    const int candidate = Start(m_startRect) + Along(global) - Along(m_dragStart);
    if (candidate < m_upperLimit)
        return m_upperLimit;
    if (candidate + size > m_lowerLimit)
        return m_lowerLimit - size;
    return candidate;
}

void CSplitterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FillRect(painter, CRect(rect()), m_background);
}

void CSplitterBar::ShowFeedback(const QRect& rect)
{
    if (!parentWidget())
        return;
    // The band is created on first use; the QPointer becomes null if the parent deletes it, and a
    // new band is then made.
    if (!m_feedback)
        m_feedback = new CDragBand(parentWidget());
    m_feedback->setGeometry(rect);
    m_feedback->raise();
    m_feedback->show();
}

void CSplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // Global coordinates are used, so the offset does not depend on the bar's own position.
    m_dragStart = event->globalPosition().toPoint();
    m_startRect = geometry();
    ShowFeedback(m_startRect);
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    // A move after the button was released outside the bar does not continue the drag.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The band stops where the bar would stop.
    ShowFeedback(
        Shifted(m_startRect, DraggedStart(event->globalPosition().toPoint()) - Start(m_startRect)));
}

void CSplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    if (m_feedback)
        m_feedback->hide();

    // The release uses the same clamping as the band, so the bar ends where the band was last
    // shown.
    const int start = DraggedStart(event->globalPosition().toPoint());
    setGeometry(Shifted(m_startRect, start - Start(m_startRect)));
    update();
    LayoutPanes();
    // Emitted only after the panes have been laid out, so a handler sees their final geometry.
    Q_EMIT SplitterMoved();
}
