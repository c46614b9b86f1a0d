/*
 * Keeps one QAction per command id and, for each id, a list of handlers sorted by level and then
 * by the order they were added. Action makes a command's action on first ask, and it stays
 * disabled until an update decides. Update asks the first handler that has an update function and
 * passes the result to Apply. Execute first updates the command, then runs the first command
 * function only if the action ended up enabled. Handlers whose owner has been destroyed are erased
 * whenever Handlers reads that list.
 */
#include "menus/CommandActions.h"

#include "menus/CommandRegistry.h"
#include "menus/MenuText.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QActionGroup>

#include <algorithm>

namespace {
// A property on the action; an action without it reads back as command 0 in CommandId.
constexpr const char* kCommandIdProperty = "plimCommandId";

// The label a command shows where no handler names it: its main-menu text, else its tool tip.
QString DefaultLabel(unsigned id)
{
    if (const SMenuResource* menu = FindMenuResource(IDR_MAINFRAME)) {
        if (const SMenuItem* item = FindMenuCommand(menu->Items, id))
            return QString::fromUtf16(item->Text);
    }
    return menus::LoadMenuText(id);
}

// Turns a menu label into tool-tip text, for example "&Open..." becomes "Open".
QString PlainLabel(QString label)
{
    label.remove(u'&');
    if (label.endsWith(QStringLiteral("...")))
        label.chop(3);
    return label;
}
} // namespace

CCommandActions::CCommandActions(QObject* parent) : QObject(parent) {}

CCommandActions::~CCommandActions() = default;

unsigned CCommandActions::CommandId(const QAction* action)
{
    return action ? action->property(kCommandIdProperty).toUInt() : 0;
}

void CCommandActions::SetCommandId(QAction* action, unsigned id)
{
    action->setProperty(kCommandIdProperty, id);
}

QAction* CCommandActions::FindAction(unsigned id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CCommandActions::Action(unsigned id)
{
    if (QAction* existing = FindAction(id))
        return existing;
    auto* action = new QAction(this);
    SetCommandId(action, id);
    const QString label = DefaultLabel(id);
    const QList<QKeySequence> keys = menus::DefaultAccelerators(id);
    action->setShortcuts(keys);
    action->setText(menus::TextWithAccelerator(label, keys));
    action->setStatusTip(menus::LoadPromptText(id));
    const QString tip = menus::LoadMenuText(id);
    action->setToolTip(tip.isEmpty() ? PlainLabel(label) : tip);
    // Disabled until an update pass decides, so a command nobody handles never shows as usable.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

void CCommandActions::AddHandler(unsigned id, ELevel level, QObject* owner,
                                 CommandHandler onCommand, UpdateHandler onUpdate)
{
    Action(id); // the update pass covers every command that has a handler
    std::vector<SHandler>& list = m_handlers[id];
    // HasOwner tells a handler added without an owner apart from one whose owner went, since both
    // have a null QPointer.
    list.push_back(SHandler{level, m_nextSerial++, owner, owner != nullptr, std::move(onCommand),
                            std::move(onUpdate)});
    // Serials never repeat, so a level tie falls back to the order of adding. A Frame handler
    // added first (serial 0) and a View handler added next (serial 1) sort as View, then Frame.
    std::stable_sort(list.begin(), list.end(), [](const SHandler& a, const SHandler& b) {
        return a.Level != b.Level ? a.Level < b.Level : a.Serial < b.Serial;
    });
}

void CCommandActions::RemoveHandlers(const QObject* owner)
{
    for (auto& [id, list] : m_handlers) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [owner](const SHandler& h) {
                                      // An ownerless handler is never removed here, even when
                                      // owner is null.
                                      return h.HasOwner && h.Owner.data() == owner;
                                  }),
                   list.end());
    }
}

std::vector<CCommandActions::SHandler>* CCommandActions::Handlers(unsigned id)
{
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end())
        return nullptr;
    // Handlers whose owner is gone leave with it.
    std::vector<SHandler>& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const SHandler& h) { return h.HasOwner && h.Owner.isNull(); }),
               list.end());
    return &list;
}

void CCommandActions::Update(unsigned id)
{
    QAction* action = Action(id);
    CCmdUI ui(id);
    bool hasCommand = false;
    if (std::vector<SHandler>* list = Handlers(id)) {
        // Becomes the default enabling when no update handler sets it.
        hasCommand = std::any_of(list->begin(), list->end(),
                                 [](const SHandler& h) { return bool(h.OnCommand); });
        // Copied: an update handler may add or remove handlers.
        const std::vector<SHandler> handlers = *list;
        for (const SHandler& handler : handlers) {
            if (handler.OnUpdate) {
                handler.OnUpdate(ui);
                // Only the first update function runs; fields it leaves unset are not passed on to
                // later handlers.
                break;
            }
        }
    }
    Apply(action, ui, hasCommand);
}

void CCommandActions::Apply(QAction* action, const CCmdUI& ui, bool hasCommand)
{
    // Left unset, the command is enabled exactly when some handler can run it.
    action->setEnabled(ui.m_enable.value_or(hasCommand));
    if (ui.m_radio) {
        if (!action->actionGroup()) {
            // A group of its own makes the menus draw a radio mark; the update decides the
            // state, so nothing is exclusive.
            auto* group = new QActionGroup(action);
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            group->addAction(action);
        }
        action->setCheckable(true);
        action->setChecked(*ui.m_radio);
    }
    if (ui.m_check) {
        action->setCheckable(true);
        // A check of 2 (indeterminate) shows as checked.
        action->setChecked(*ui.m_check != 0);
    }
    if (ui.m_text)
        action->setText(menus::TextWithAccelerator(*ui.m_text, action->shortcuts()));
}

void CCommandActions::UpdateAll()
{
    ++m_updatePasses;
    std::vector<unsigned> ids;
    // The ids are gathered first, so an update handler that adds a command mid-pass does not
    // change the set being walked; the new action waits for the next pass.
    for (const auto& [id, action] : m_actions)
        ids.push_back(id);
    for (unsigned id : ids)
        Update(id);
}

void CCommandActions::RequestUpdate()
{
    if (m_updateRequested)
        return;
    m_updateRequested = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the pass, so a request made during UpdateAll queues one more pass.
            m_updateRequested = false;
            UpdateAll();
        },
        Qt::QueuedConnection);
}

bool CCommandActions::Execute(unsigned id)
{
    // Refreshes the enabled state, so a command that is stale but shown enabled cannot run.
    Update(id);
    if (!Action(id)->isEnabled())
        return false;
    std::vector<SHandler>* list = Handlers(id);
    if (!list)
        return false;
    for (const SHandler& handler : *list) {
        if (handler.OnCommand) {
            // A copy is kept because run() may remove this handler and destroy the function stored
            // in the list.
            const CommandHandler run = handler.OnCommand; // the handler may remove itself
            run();
            Q_EMIT CommandExecuted(id);
            return true;
        }
    }
    return false;
}
