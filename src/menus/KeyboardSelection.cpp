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

SSelectionColours InactiveSelectionColours(const QPalette& palette)
{
    // A pale tint of the selection colour on the list's white, with the list's own text: it
    // stands out from the white and from the greys rows take of their own (the rows of removed
    // items), and is plainly not the selection that has the keyboard.
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const auto tint = [](int selection, int white) { return (3 * selection + 7 * white + 5) / 10; };
    return {QColor(tint(highlight.red(), base.red()), tint(highlight.green(), base.green()),
                   tint(highlight.blue(), base.blue())),
            palette.color(QPalette::Active, QPalette::Text)};
}

void SetInactiveSelectionColours(QPalette& palette)
{
    const SSelectionColours inactive = InactiveSelectionColours(palette);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, inactive.Back);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, inactive.Text);
}

void SetSelectionColoursWithoutKeyboard(QPalette& palette)
{
    const SSelectionColours inactive = InactiveSelectionColours(palette);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, inactive.Back);
        palette.setColor(group, QPalette::HighlightedText, inactive.Text);
    }
}

SSelectionColours SelectionColours(const QWidget& widget)
{
    const QPalette palette = widget.palette();
    if (HasKeyboardIn(widget))
        return {palette.color(QPalette::Active, QPalette::Highlight),
                palette.color(QPalette::Active, QPalette::HighlightedText)};
    return InactiveSelectionColours(palette);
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
