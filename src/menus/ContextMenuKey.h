#pragma once

#include <optional>

class QFocusEvent;
class QKeyEvent;

// Shift+F10: the keyboard's second way, beside the Menu key, to ask for the context menu of the
// focused item. The window system turns the Menu key into a context-menu event by itself; this
// key reaches the widget as a plain key press, and widgets with context menus take it here.
bool IsContextMenuKey(const QKeyEvent& event);

// Ctrl+Tab and Ctrl+Shift+Tab: the keys that take the keyboard out of a control that keeps Tab
// for itself (a grid's cells) or that leaves no key to the window (the property grid, the
// trees), to the next or the previous control. True for the next, false for the previous; none for
// another key. Ctrl+Shift+Tab comes as Backtab from the X server, as Tab with Shift from some
// keyboards.
std::optional<bool> LeaveControlDirection(const QKeyEvent& event);

// Whether the keyboard came to a control by a key or by the program (Tab, Shift+Tab, a shortcut
// such as F6, a call that gives it the keyboard), not by a click, the window's activation or a
// menu closing: a tree that the keyboard comes to so shows where it is.
bool CameByKeyOrProgram(const QFocusEvent& event);
