/*
 * Fills a QToolBar from a toolbar resource with the shared command actions, taking the button size
 * and missing icons from the resource's bitmap. It also hosts extra widgets that are visible only
 * while the bar lies horizontal. Such controls are marked by a dynamic property, so the
 * orientation handler can find them among the bar's actions.
 */
#include "menus/NewToolBar.h"

#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "menus/MenuIcons.h"

#include <QAction>
#include <QWidgetAction>

using namespace menus;

namespace {
constexpr const char* kControlProperty = "plimToolBarControl";
}

CNewToolBar::CNewToolBar(QWidget* parent) : QToolBar(parent)
{
    setIconSize(QSize(16, 15));
    setMovable(true);
    connect(this, &QToolBar::orientationChanged, this, &CNewToolBar::OnOrientationChanged);
}

bool CNewToolBar::LoadToolBarResource(unsigned id, CCommandActions& actions, COLORREF transparent)
{
    const SToolBarResource* resource = FindToolBarResource(id);
    if (!resource)
        return false;
    setIconSize(QSize(resource->ButtonWidth, resource->ButtonHeight));
    const CNewMenuIcons* icons = CNewMenuIcons::FindOrLoad(id, transparent);
    for (unsigned command : resource->Buttons) {
        // A 0 in the button list stands for a separator.
        if (command == 0) {
            addSeparator();
            continue;
        }
        QAction* action = actions.Action(command);
        // An icon the action already has is kept. A bitmap icon is hidden in menus, so the same
        // action in a menu shows no toolbar image unless that is set elsewhere.
        if (icons && action->icon().isNull()) {
            action->setIcon(QIcon(icons->Image(command)));
            action->setIconVisibleInMenu(false);
        }
        addAction(action);
    }
    return true;
}

QAction* CNewToolBar::AddControl(QWidget* control)
{
    QAction* action = addWidget(control);
    action->setProperty(kControlProperty, true);
    // Visibility starts from the current orientation, since the handler runs only when it changes.
    action->setVisible(orientation() == Qt::Horizontal);
    return action;
}

void CNewToolBar::OnOrientationChanged(Qt::Orientation orientation)
{
    for (QAction* action : actions()) {
        if (action->property(kControlProperty).toBool())
            action->setVisible(orientation == Qt::Horizontal);
    }
}
