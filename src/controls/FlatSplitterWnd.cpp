/*
 * Draws and drives a flat splitter. The splitter builds one CFlatSplitterHandle per bar through
 * createHandle. Each handle paints its bar from the splitter's cached line colour, and in a
 * vertical splitter it also paints a centred button whose arrow shows whether the last row is
 * collapsed. A press and release on that button calls the splitter's ToggleLastRow, which keeps
 * the saved row height. Any other left drag records the pane sizes at press and compares them at
 * release to decide whether to emit BarDragged. The hot look comes from mouse moves plus a polling
 * timer, because the cursor can leave without a move event reaching the bar.
 */
#include "controls/FlatSplitterWnd.h"

#include "grid/SysColors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

CFlatSplitterHandle::CFlatSplitterHandle(Qt::Orientation orientation, CFlatSplitterWnd* splitter)
    : QSplitterHandle(orientation, splitter)
{
    // Mouse tracking makes moves arrive with no button held, so hovering alone can turn the button
    // hot.
    setMouseTracking(true);
}

CFlatSplitterWnd* CFlatSplitterHandle::Splitter() const
{
    // The cast holds because the only constructor takes a CFlatSplitterWnd as the splitter.
    return static_cast<CFlatSplitterWnd*>(splitter());
}

QRect CFlatSplitterHandle::GetButtonRect() const
{
    if (!Splitter()->HasButton())
        return {};
    // The button is centred across the bar and spans its full thickness. For example, a bar 400
    // wide gives a button from x 170 to 230.
    const int middle = width() / 2;
    return QRect(middle - CFlatSplitterWnd::kButtonWidth / 2, 0, CFlatSplitterWnd::kButtonWidth,
                 height());
}

bool CFlatSplitterHandle::OnButton(const QPoint& point) const
{
    return GetButtonRect().contains(point);
}

void CFlatSplitterHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor line = Splitter()->GetLineColour();
    painter.fillRect(rect(), ColorRefToQColor(GetSysColor(COLOR_BTNFACE, palette())));
    // The lines on both sides close the frames of the panes beside the bar.
    painter.setPen(line);
    if (orientation() == Qt::Vertical) {
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    } else {
        painter.drawLine(0, 0, 0, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }

    const QRect button = GetButtonRect();
    if (button.isEmpty())
        return;
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    // The outline is shrunk by one pixel so its right and bottom edges stay inside the button.
    painter.drawRect(button.adjusted(0, 0, -1, -1));

    // A triangle 10 pixels wide: pointing down while the last row shows, up while it is hidden.
    const int middle = button.center().x();
    const int top = button.top();
    // This is the last pixel row of the button. In a 7-pixel bar, top is 0 and bottom is 6, so the
    // arrow spans the whole bar.
    const int bottom = button.top() + button.height() - 1;
    QPolygon arrow;
    if (Splitter()->IsLastRowHidden())
        arrow << QPoint(middle, top) << QPoint(middle - 5, bottom) << QPoint(middle + 5, bottom);
    else
        arrow << QPoint(middle, bottom) << QPoint(middle - 5, top) << QPoint(middle + 5, top);
    const QColor fill = GetArrowColour();
    painter.setPen(fill);
    painter.setBrush(fill);
    painter.drawPolygon(arrow);
}

QColor CFlatSplitterHandle::GetArrowColour() const
{
    const QColor face = ColorRefToQColor(GetSysColor(COLOR_BTNFACE, palette()));
    const QColor text = ColorRefToQColor(GetSysColor(COLOR_BTNTEXT, palette()));
    // Each channel moves share quarters from the face colour to the text colour. With a face of
    // 240 and text of 0, an idle arrow gets 120, a hot one 60 and a pressed one 0.
    const int share = !m_hot ? 2 : m_pressed ? 4 : 3; // quarters of the way to the text colour
    auto channel = [share](int from, int to) { return from + (to - from) * share / 4; };
    return QColor(channel(face.red(), text.red()), channel(face.green(), text.green()),
                  channel(face.blue(), text.blue()));
}

void CFlatSplitterHandle::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A press on the button starts no drag, because the base class never sees it.
    if (event->button() == Qt::LeftButton && OnButton(point)) {
        m_pressed = true;
        update();
        return;
    }
    // Sizes are recorded only for left-button drags, so a later release can tell whether anything
    // moved.
    m_tracking = event->button() == Qt::LeftButton;
    if (m_tracking)
        m_sizesAtPress = Splitter()->sizes();
    QSplitterHandle::mousePressEvent(event);
}

void CFlatSplitterHandle::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // The row toggles only if the release is still over the button, so sliding off the button
    // before release cancels it.
    if (wasPressed && event->button() == Qt::LeftButton) {
        if (OnButton(event->position().toPoint()) && Splitter()->HasButton())
            Splitter()->ToggleLastRow();
        update();
        return;
    }
    QSplitterHandle::mouseReleaseEvent(event);
    // BarDragged is emitted only when the sizes differ from those at press.
    if (m_tracking && event->button() == Qt::LeftButton && Splitter()->sizes() != m_sizesAtPress)
        Q_EMIT Splitter()->BarDragged(Splitter()->indexOf(this));
    m_tracking = false;
}

void CFlatSplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // While a drag is under way, the button never turns hot.
    if (!m_tracking && OnButton(point)) {
        setCursor(Qt::ArrowCursor);
        SetHot(true);
        return;
    }
    setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    SetHot(false);
    // While the button is pressed, moves are kept from the base class so the bar does not move.
    if (!m_pressed)
        QSplitterHandle::mouseMoveEvent(event);
}

void CFlatSplitterHandle::SetHot(bool hot)
{
    // An unchanged state causes no timer restart or repaint.
    if (hot == m_hot)
        return;
    m_hot = hot;
    // The timer ends the hot look when the cursor leaves without a message reaching the bar.
    if (hot)
        m_hoverTimer.start(kHoverCheckInterval, this);
    else
        m_hoverTimer.stop();
    update(GetButtonRect());
}

void CFlatSplitterHandle::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_hoverTimer.timerId()) {
        QSplitterHandle::timerEvent(event);
        return;
    }
    // The cursor position is mapped into bar coordinates before the hit test.
    if (!OnButton(mapFromGlobal(QCursor::pos())))
        SetHot(false);
}

CFlatSplitterWnd::CFlatSplitterWnd(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setHandleWidth(kBarWidth);
    // Collapsible children let the last row reach height 0, which is what IsLastRowHidden counts
    // as hidden.
    setChildrenCollapsible(true);
    setOpaqueResize(true);
    // These one-pixel margins leave room for the outer line that paintEvent draws.
    setContentsMargins(1, 1, 1, 1);
    setFrameShape(QFrame::NoFrame);
}

QSize CFlatSplitterWnd::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSplitter::minimumSizeHint() +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSplitterHandle* CFlatSplitterWnd::createHandle()
{
    return new CFlatSplitterHandle(orientation(), this);
}

QColor CFlatSplitterWnd::GetLineColour() const
{
    // The colour is read on the first call and kept afterwards.
    if (!m_lineColour.isValid())
        m_lineColour = ColorRefToQColor(GetSysColor(COLOR_BTNSHADOW, palette()));
    return m_lineColour;
}

void CFlatSplitterWnd::paintEvent(QPaintEvent* event)
{
    QSplitter::paintEvent(event);
    // The outer line around the panes; the bars draw the lines between them.
    QPainter painter(this);
    painter.setPen(GetLineColour());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool CFlatSplitterWnd::IsLastRowHidden() const
{
    const QList<int> heights = sizes();
    // An empty splitter never counts as hidden.
    return !heights.isEmpty() && heights.last() == 0;
}

void CFlatSplitterWnd::ToggleLastRow()
{
    QList<int> heights = sizes();
    // At least two rows are needed, because the row above gives or takes the height.
    if (!HasButton() || heights.size() < 2)
        return;
    const int last = int(heights.size()) - 1;
    if (heights[last] != 0) {
        // The keyboard leaves the row that goes; where it goes is the window's to say (the row
        // above may have no widget that takes keys).
        QWidget* hidden = widget(last);
        if (QWidget* focus = QApplication::focusWidget(); hidden && hidden->isAncestorOf(focus))
            focus->clearFocus();
        // For example, heights [300, 150] become [450, 0] with 150 saved.
        m_savedRowHeight = heights[last];
        heights[last - 1] += heights[last];
        heights[last] = 0;
    } else {
        // A row never hidden by the button (or whose height is gone) comes back at the
        // initial height.
        const int wanted = m_savedRowHeight > 0 ? m_savedRowHeight : kInitialSavedHeight;
        const int height = std::min(wanted, heights[last - 1]);
        heights[last - 1] -= height;
        heights[last] = height;
        // Clearing the saved height here means the next hide saves the height the row has then.
        m_savedRowHeight = 0;
    }
    setSizes(heights);
    // Every bar is repainted because the arrow direction changed on all of them.
    for (int i = 0; i < count(); ++i)
        handle(i)->update();
    Q_EMIT LastRowToggled();
}
