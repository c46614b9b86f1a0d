#pragma once

#include <QPoint>

class QWidget;

// The mouse pointer moved as the window system moves it, for tests of what shows under it: a
// widget the pointer leaves hears that it left, as it does of a user's move.
namespace pointer {
// Lets go of every mouse button an earlier test may have left held, over the point of the
// widget's window, so that the moves that follow are hovers.
void LetGoOfTheButtons(QWidget& widget, QPoint point);

// Moves the pointer over the point of the widget.
void HoverOver(QWidget& widget, QPoint point);
} // namespace pointer
