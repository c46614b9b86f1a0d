/*
 * Classifies Qt key and focus events: a Shift+F10 press, the direction of Ctrl+Tab, and whether
 * focus arrived by keyboard or by the program.
 */
#include "menus/ContextMenuKey.h"

#include <QFocusEvent>
#include <QKeyEvent>

bool IsContextMenuKey(const QKeyEvent& event)
{
    // The keypad flag is masked off, so only Shift may be held; Ctrl+Shift+F10 does not match.
    return event.type() == QEvent::KeyPress && event.key() == Qt::Key_F10 &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

std::optional<bool> LeaveControlDirection(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl must be down and Alt up; Shift is weighed only below.
    if (event.type() != QEvent::KeyPress ||
        (event.key() != Qt::Key_Tab && event.key() != Qt::Key_Backtab) ||
        (modifiers & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier)
        return std::nullopt;
    return event.key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
}

bool CameByKeyOrProgram(const QFocusEvent& event)
{
    switch (event.reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}
