#include "menus/KeyboardSelection.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <memory>

bool HasKeyboardIn(const QWidget& widget)
{
    // The parent chain crosses into the widget's own pop-ups (a drop-down list, a calendar).
    for (const QWidget* walk = QApplication::focusWidget(); walk; walk = walk->parentWidget())
        if (walk == &widget)
            return true;
    return false;
}

void SetInactiveSelectionColours(QPalette& palette)
{
    // The face a step darker than the buttons', which stands out from the white of a list, and
    // the list's own text on it.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Midlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::Text));
}

SSelectionColours SelectionColours(const QWidget& widget)
{
    QPalette palette = widget.palette();
    if (HasKeyboardIn(widget))
        return {palette.color(QPalette::Active, QPalette::Highlight),
                palette.color(QPalette::Active, QPalette::HighlightedText)};
    SetInactiveSelectionColours(palette);
    return {palette.color(QPalette::Inactive, QPalette::Highlight),
            palette.color(QPalette::Inactive, QPalette::HighlightedText)};
}

void ShowInactiveSelection(QWidget& view)
{
    QPalette palette = view.palette();
    SetInactiveSelectionColours(palette);
    view.setPalette(palette);
}

void UpdateWhenKeyboardComesOrGoes(QWidget& widget, QWidget& painted)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    // The connection goes with `painted`, which is `widget` or lies in it.
    auto inside = std::make_shared<bool>(HasKeyboardIn(widget));
    QObject::connect(application, &QApplication::focusChanged, &painted,
                     [&widget, &painted, inside] {
                         const bool now = HasKeyboardIn(widget);
                         if (now == *inside)
                             return;
                         *inside = now;
                         painted.update();
                     });
}
