#include "dialogs/DialogMnemonicKeys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

bool CDialogMnemonicKeys::eventFilter(QObject* watched, QEvent* event)
{
    // A mnemonic that an enabled, shown control holds is taken as a shortcut before any key press
    // is sent: the press that comes here with Alt is one that no control took.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) != Qt::AltModifier ||
        key->text().isEmpty() || !key->text().at(0).isPrint())
        return QObject::eventFilter(watched, event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !qobject_cast<const QDialog*>(widget->window()))
        return QObject::eventFilter(watched, event);
    event->accept();
    return true;
}
