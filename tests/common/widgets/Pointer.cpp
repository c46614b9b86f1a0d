/*
 * Sends mouse moves and releases to the widget's top-level QWindow rather than to the widget,
 * after mapping the widget's point into that window's coordinates.
 */
#include "widgets/Pointer.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pointer {
namespace {
QPoint InWindow(QWidget& widget, QPoint point)
{
    return widget.mapTo(widget.window(), point);
}
} // namespace

void LetGoOfTheButtons(QWidget& widget, QPoint point)
{
    QWindow* window = widget.window()->windowHandle();
    // Each of the three buttons is released, whether or not it is held.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseRelease(window, button, {}, InWindow(widget, point));
}

void HoverOver(QWidget& widget, QPoint point)
{
    QTest::mouseMove(widget.window()->windowHandle(), InWindow(widget, point));
}
} // namespace pointer
