#pragma once

#include <QColor>

class QPalette;
class QWidget;

// Only one place looks like it has the keyboard: a list, tree or grid draws its selection in the
// selection colours while the keyboard is in it, and in the inactive ones while it is not (the
// keyboard elsewhere in the window, or the window not the active one): a pale tint of the
// selection colour behind the ordinary text, which still shows what is selected.

// Whether the keyboard is in the widget: the focus widget of the active window is the widget or
// lies in it, as an in-place editor or a drop-down list that the widget opened does.
bool HasKeyboardIn(const QWidget& widget);

// The colours of a selection in the widget, by whether the keyboard is in it.
struct SSelectionColours
{
    QColor Back;
    QColor Text;
};
SSelectionColours SelectionColours(const QWidget& widget);
// The colours of a selection without the keyboard, from the palette's active colours.
SSelectionColours InactiveSelectionColours(const QPalette& palette);

// Gives the palette's Inactive group the colours of a selection without the keyboard, which the
// item views draw while they do not have the focus.
void SetInactiveSelectionColours(QPalette& palette);

// Makes the item view draw its selection without the keyboard in those colours (its palette's
// Inactive group).
void ShowInactiveSelection(QWidget& view);

// Gives both the palette's Active and Inactive groups the colours of a selection without the
// keyboard: for a read-only text that the keyboard never goes to, whose selection the mouse made
// (to copy it) and which a text field draws in its Active colours while its window is active.
void SetSelectionColoursWithoutKeyboard(QPalette& palette);

// Repaints `painted` (the widget, or the viewport it draws in) whenever the keyboard comes into
// the widget or leaves it, also by way of a widget inside it: for a widget that draws its
// selection itself in a viewport that its own focus changes do not repaint.
void UpdateWhenKeyboardComesOrGoes(QWidget& widget, QWidget& painted);
