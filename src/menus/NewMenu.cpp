/*
 * Wraps a QMenu built from a menu resource as a tree of CNewMenu levels, each owning its QMenu and
 * the CNewMenu of every pop-up beneath it. Build walks the resource items once: separators,
 * pop-ups built recursively, and command items whose QActions either come from a shared
 * CCommandActions or are made per menu with id, accelerator text and prompt from the registry.
 * Position lookups map a pop-up action back to its level through m_subMenus, and the find, enable
 * and remove methods recurse through that tree. Toolbar images are attached by command id, and the
 * menu is shown on a menu bar or as a modal pop-up.
 */
#include "menus/NewMenu.h"

#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "menus/MenuColors.h"
#include "menus/MenuIcons.h"
#include "menus/MenuText.h"
#include "menus/MenuTheme.h"
#include "menus/NewMenuHook.h"
#include "menus/NewMenuStyle.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

using namespace menus;

CNewMenu::CNewMenu() = default;

CNewMenu::~CNewMenu()
{
    DestroyMenu();
}

void CNewMenu::DestroyMenu()
{
    // Pop-ups first (their QMenus' actions sit in this level's QMenu), last first.
    while (!m_subMenus.empty())
        m_subMenus.pop_back();
    // Resetting deletes the QMenu and, by Qt's parent ownership, the actions Build created with it
    // as parent.
    m_menu.reset();
}

bool CNewMenu::LoadMenu(unsigned menuId, CCommandActions* actions)
{
    // Any earlier tree is dropped first, so a failed load leaves the menu unloaded (IsLoaded
    // false) rather than keeping the old one.
    DestroyMenu();
    const SMenuResource* resource = FindMenuResource(menuId);
    if (!resource)
        return false;
    Build(resource->Items, actions);
    return true;
}

void CNewMenu::Build(std::span<const SMenuItem> items, CCommandActions* actions)
{
    m_menu = std::make_unique<QMenu>();
    m_bSharedActions = actions != nullptr;
    for (const SMenuItem& item : items) {
        if (item.IsSeparator()) {
            m_menu->addSeparator();
        } else if (item.IsPopup()) {
            auto sub = std::make_unique<CNewMenu>();
            sub->m_pParent = this;
            sub->Build(item.Items, actions);
            // The title is set only after Build, since Build is what creates the sub-level's
            // QMenu.
            sub->m_menu->setTitle(QString::fromUtf16(item.Text));
            // addMenu puts the pop-up item into this level, while the QMenu itself stays owned by
            // the sub-level's unique_ptr.
            m_menu->addMenu(sub->m_menu.get());
            m_subMenus.push_back(std::move(sub));
        } else {
            const QString label = QString::fromUtf16(item.Text);
            QAction* action;
            if (actions) {
                action = actions->Action(item.Id);
                // The shared action gets its text from its own shortcuts; one action placed in
                // several menus carries the label of whichever menu set it last.
                action->setText(TextWithAccelerator(label, action->shortcuts()));
            } else {
                action = new QAction(m_menu.get());
                // The id stored on the action is what GetMenuItemID and TrackPopupMenu read back.
                CCommandActions::SetCommandId(action, item.Id);
                action->setText(TextWithAccelerator(label, DefaultAccelerators(item.Id)));
                action->setStatusTip(LoadPromptText(item.Id));
            }
            // The flag only disables; it never enables, so a shared action disabled elsewhere
            // stays disabled.
            if (item.Flags & MIF_GRAYED)
                action->setEnabled(false);
            m_menu->addAction(action);
        }
    }
    if (actions) {
        // The commands of a pop-up are brought up to date each time it opens.
        QMenu* menu = m_menu.get();
        // The connection has actions as its context, so Qt drops it when that object is destroyed.
        // Actions whose id reads as 0 are skipped.
        QObject::connect(menu, &QMenu::aboutToShow, actions, [menu, actions] {
            for (QAction* action : menu->actions()) {
                if (const unsigned id = CCommandActions::CommandId(action))
                    actions->Update(id);
            }
        });
    }
}

bool CNewMenu::IsLoaded() const
{
    return m_menu != nullptr;
}

QMenu* CNewMenu::GetMenu() const
{
    return m_menu.get();
}

int CNewMenu::GetMenuItemCount() const
{
    return m_menu ? int(m_menu->actions().size()) : 0;
}

unsigned CNewMenu::GetMenuItemID(int position) const
{
    // Out-of-range positions give 0, the same result as an item without a command id.
    if (!m_menu || position < 0 || position >= GetMenuItemCount())
        return 0;
    return CCommandActions::CommandId(m_menu->actions().at(position));
}

CNewMenu* CNewMenu::GetSubMenuAt(int position) const
{
    if (!m_menu || position < 0 || position >= GetMenuItemCount())
        return nullptr;
    // The pop-up is matched by its QMenu pointer; a command item has no menu and matches no level,
    // giving nullptr.
    const QMenu* popup = m_menu->actions().at(position)->menu();
    for (const auto& sub : m_subMenus) {
        if (sub->m_menu.get() == popup)
            return sub.get();
    }
    return nullptr;
}

QAction* CNewMenu::FindCommand(unsigned id) const
{
    if (!m_menu)
        return nullptr;
    // Depth-first in item order: the first match wins, so an id found in an earlier pop-up hides
    // later items with the same id.
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        if (const CNewMenu* sub = GetSubMenuAt(i)) {
            if (QAction* found = sub->FindCommand(id))
                return found;
        } else if (GetMenuItemID(i) == id) {
            return m_menu->actions().at(i);
        }
    }
    return nullptr;
}

bool CNewMenu::EnableMenuItem(unsigned id, bool enable)
{
    bool found = false;
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        if (CNewMenu* sub = GetSubMenuAt(i)) {
            // Unlike FindCommand this goes on after a match, so every item with the id changes.
            // The recursive call stands first so that the || never skips it.
            found = sub->EnableMenuItem(id, enable) || found;
        } else if (id != 0 && GetMenuItemID(i) == id) {
            m_menu->actions().at(i)->setEnabled(enable);
            found = true;
        }
    }
    return found;
}

bool CNewMenu::RemoveMenuItem(unsigned idOrPosition, unsigned flags)
{
    if (!m_menu)
        return false;
    if (flags & MF_BYPOSITION) {
        const int position = int(idOrPosition);
        if (position < 0 || position >= GetMenuItemCount())
            return false;
        QAction* action = m_menu->actions().at(position);
        if (CNewMenu* sub = GetSubMenuAt(position)) {
            const auto it = std::find_if(m_subMenus.begin(), m_subMenus.end(),
                                         [sub](const auto& p) { return p.get() == sub; });
            m_subMenus.erase(it); // its QMenu, and with it the pop-up item, go
            return true;
        }
        m_menu->removeAction(action);
        // Only actions this QMenu created are deleted; shared actions are just taken out of the
        // menu.
        if (action->parent() == m_menu.get())
            delete action;
        return true;
    }
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        if (CNewMenu* sub = GetSubMenuAt(i)) {
            // By id, the first matching item in depth-first order is removed, and the search stops
            // there.
            if (sub->RemoveMenuItem(idOrPosition, flags))
                return true;
        } else if (idOrPosition != 0 && GetMenuItemID(i) == idOrPosition) {
            // The id is turned into its position and removed through the by-position branch.
            return RemoveMenuItem(unsigned(i), MF_BYPOSITION);
        }
    }
    return false;
}

void CNewMenu::GrowIconSize(QSize size)
{
    if (!m_menu)
        return;
    const QVariant current = m_menu->property(CNewMenuStyle::kIconSizeProperty);
    // Without the property the size starts at 16x15; expandedTo takes the larger width and height,
    // so 16x15 grown by 20x12 gives 20x15.
    const QSize now = current.isValid() ? current.toSize() : QSize(16, 15);
    m_menu->setProperty(CNewMenuStyle::kIconSizeProperty, now.expandedTo(size));
    for (const auto& sub : m_subMenus)
        sub->GrowIconSize(size);
}

void CNewMenu::ApplyIcons(const CNewMenuIcons& icons)
{
    const std::vector<unsigned>& commands = icons.Commands();
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        const QPixmap image = icons.Image(*it);
        // Each command's image is searched through the whole tree with an explicit stack of
        // levels, and every item with that id gets it.
        std::vector<const CNewMenu*> levels{this};
        while (!levels.empty()) {
            const CNewMenu* level = levels.back();
            levels.pop_back();
            for (int i = 0; i < level->GetMenuItemCount(); ++i) {
                if (const CNewMenu* sub = level->GetSubMenuAt(i)) {
                    levels.push_back(sub);
                } else if (level->GetMenuItemID(i) == *it) {
                    QAction* action = level->m_menu->actions().at(i);
                    action->setIcon(QIcon(image));
                    action->setIconVisibleInMenu(true);
                }
            }
        }
    }
    // The icon size grows on every level to fit the images.
    GrowIconSize(icons.ImageSize());
}

bool CNewMenu::LoadToolBar(unsigned toolbarId, COLORREF transparent)
{
    const CNewMenuIcons* icons = CNewMenuIcons::FindOrLoad(toolbarId, transparent);
    // A failed load leaves the menu unchanged.
    if (!icons)
        return false;
    ApplyIcons(*icons);
    return true;
}

bool CNewMenu::LoadToolBar(unsigned bitmapId, std::span<const unsigned> ids, COLORREF transparent)
{
    const CNewMenuIcons* icons = CNewMenuIcons::FindOrLoad(bitmapId, ids, transparent);
    if (!icons)
        return false;
    ApplyIcons(*icons);
    return true;
}

void CNewMenu::AttachTo(QMenuBar* bar)
{
    if (!m_menu || !bar)
        return;
    // Only this level's pop-ups go onto the bar; its own command items are not added.
    for (const auto& sub : m_subMenus)
        bar->addMenu(sub->m_menu.get());
}

unsigned CNewMenu::TrackPopupMenu(QPoint globalPosition)
{
    if (!m_menu)
        return 0;
    // exec runs a modal loop until an item is chosen or the menu closes.
    return CCommandActions::CommandId(m_menu->exec(globalPosition));
}

int CNewMenu::SetDrawMode(int mode)
{
    // The style is installed before the draw mode is set.
    CNewMenuStyle::Install();
    return CNewMenuHook::Instance().SetDrawMode(mode);
}

int CNewMenu::GetDrawMode()
{
    return CurrentDrawMode();
}

QString CNewMenu::LoadMenuText(unsigned stringId)
{
    return menus::LoadMenuText(stringId);
}

std::optional<QBrush> CNewMenu::GetThemeBrush()
{
    return menus::GetThemeBrush();
}

void CNewMenu::SetMenuBackground(QMenuBar* bar)
{
    if (!bar)
        return;
    // The property tells the style to paint the bar with the theme brush, and update repaints it.
    bar->setProperty(CNewMenuStyle::kThemeBrushProperty, true);
    bar->update();
}

bool ShowContextMenu(unsigned menuId, int popup, const std::function<void(CNewMenu&)>& prepare,
                     const std::function<void(unsigned)>& onCommand, std::optional<QPoint> at)
{
    // The menu is local, so the pop-up and its actions exist only for this call.
    CNewMenu menu;
    if (!menu.LoadMenu(menuId))
        return false;
    // popup is a position on the resource's top level; a command item there or an out-of-range
    // position gives false.
    CNewMenu* sub = menu.GetSubMenuAt(popup);
    if (!sub)
        return false;
    if (prepare)
        prepare(*sub);
    // Without a point the menu opens at the cursor.
    const unsigned chosen = sub->TrackPopupMenu(at.value_or(QCursor::pos()));
    // A dismissal or an item without an id calls nothing, yet the call still returns true.
    if (chosen != 0 && onCommand)
        onCommand(chosen);
    return true;
}
