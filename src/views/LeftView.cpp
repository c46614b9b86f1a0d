/*
 * Keeps a tree model of the campaign in sync with the shown items in both directions. A selection
 * the user makes reaches the shown items through OnSelectionChanged. A change of the shown items
 * moves the tree while m_following is set, so that move is not echoed back. History steps either
 * rebuild the tree, keeping the expanded waves and optionally the selection, or only repaint it.
 * The select mode, set for one call by a scope guard, decides whether a new selection makes the
 * panes follow (Choose) or only records the tree item. Context menus load the pop-up for the
 * item's kind, grey its commands by the volumes' statuses, and emit the chosen command as
 * ContextCommand.
 */
#include "views/LeftView.h"

#include "commands/ChangeNotifier.h"
#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "menus/ContextMenuKey.h"
#include "menus/NewMenu.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "platform/WindowServices.h"
#include "res/CommandIds.h"
#include "views/CampaignTreeModel.h"
#include "views/CampaignTreeView.h"
#include "views/ShownItems.h"
#include "views/ViewCommands.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include <set>

using namespace pelko_wave;

namespace {

// Null when no application is installed or it holds no campaign.
const pelko_wave::CCampaign* AppCampaign()
{
    const IWaveApp* app = GetWaveApp();
    return app ? app->GetCampaign() : nullptr;
}

// Keeps the selection mode for the lifetime of the guard.
class CSelectModeScope
{
public:
    // The tree's currentChanged reaches OnSelectionChanged while Select runs, so the mode is read
    // while the guard is alive. Restoring the previous value lets a nested guard, such as
    // RefreshTree's inside a select call, hand back its caller's mode.
    CSelectModeScope(int& mode, int value) : m_mode(mode), m_previous(mode) { m_mode = value; }
    ~CSelectModeScope() { m_mode = m_previous; }
    CSelectModeScope(const CSelectModeScope&) = delete;
    CSelectModeScope& operator=(const CSelectModeScope&) = delete;

private:
    int& m_mode;
    int m_previous;
};

// Marks the tree as following the shown items for the lifetime of the guard.
class CFollowScope
{
public:
    // Restores the previous flag rather than clearing it, so RefreshTree called from
    // ResetAfterLoad under an outer guard keeps following.
    explicit CFollowScope(bool& following) : m_following(following), m_previous(following)
    {
        m_following = true;
    }
    ~CFollowScope() { m_following = m_previous; }
    CFollowScope(const CFollowScope&) = delete;
    CFollowScope& operator=(const CFollowScope&) = delete;

private:
    bool& m_following;
    bool m_previous;
};

} // namespace

bool IsCampaignTreeCommandGreyed(const CCampaign& campaign, const QString& campaignPath, int kind,
                                 int id, unsigned command)
{
    switch (kind) {
    case TREE_KIND_CAMPAIGN: {
        // The loops stop at the first volume that is not reconciled. A campaign without volumes
        // counts as all reconciled, so Add Wave stays enabled for it.
        bool allReconciled = true;
        for (int w = 0; allReconciled && w < campaign.GetWaveCount(); ++w) {
            const CWave* wave = campaign.GetWave(w);
            for (int v = 0; allReconciled && v < wave->GetVolumeCount(); ++v)
                allReconciled = wave->GetVolume(v)->GetStatus() == VOLUME_RECONCILED;
        }
        switch (command) {
        case ID_WAVE_ADD:
        case ID_CAMPAIGN_MAXIMISE_RESPONSE_COUNT:
            return !allReconciled;
        case ID_CAMPAIGN_OPEN_FOLDER:
            return campaignPath.isEmpty();
        default:
            return false;
        }
    }
    case TREE_KIND_WAVE: {
        // A missing wave gives a count of 0, which greys every listed wave command. Example: one
        // reconciled volume, one unreconciled and one of another status give Reconcile and Redo
        // enabled, and Show, Summary, Apply and Unmatched greyed.
        const CWave* wave = campaign.FindWave(id);
        const int count = wave ? wave->GetVolumeCount() : 0;
        bool anyUnreconciled = false; // some volume has status 0
        bool anyStarted = false;      // some volume has another status
        bool allReconciled = true;    // every volume has status 2
        for (int v = 0; v < count; ++v) {
            const int status = wave->GetVolume(v)->GetStatus();
            anyUnreconciled = anyUnreconciled || status == VOLUME_UNRECONCILED;
            anyStarted = anyStarted || status != VOLUME_UNRECONCILED;
            allReconciled = allReconciled && status == VOLUME_RECONCILED;
        }
        switch (command) {
        case ID_WAVE_APPLY_QUESTION_ORDER:
            return count == 0 || !allReconciled;
        case ID_WAVE_RECONCILE:
            return !anyUnreconciled;
        case ID_WAVE_SHOW_RECONCILIATION:
        case ID_WAVE_SHOW_SUMMARY:
            return anyUnreconciled || count == 0;
        case ID_WAVE_REDO_RECONCILIATION:
            return !anyStarted;
        case ID_WAVE_RECONCILE_UNMATCHED:
            // A wave without volumes has nothing to match.
            return count == 0 || !allReconciled;
        default:
            return false;
        }
    }
    case TREE_KIND_VOLUME: {
        const CVolume* volume = campaign.FindVolume(id);
        switch (command) {
        case ID_VOLUME_REMOVE: {
            // Only the last volume of its wave can be removed: with volumes A, B, C only C is
            // enabled. A null wave gives a count of 0, and the short-circuit then keeps GetVolume
            // from being reached.
            const CWave* wave = campaign.FindWaveByVolume(id);
            const int count = wave ? wave->GetVolumeCount() : 0;
            return !volume || count == 0 || wave->GetVolume(count - 1) != volume;
        }
        case ID_VOLUME_UNRECONCILE:
            // Enabled only for a volume whose status is reconciled.
            return !volume || volume->GetStatus() != VOLUME_RECONCILED;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

CLeftView::CLeftView(CShownItems& shown, CCommandActions* actions, QWidget* parent)
    : QWidget(parent), m_actions(actions), m_shown(&shown)
{
    setObjectName(QStringLiteral("LeftView"));
    m_pItems = new CCampaignTreeModel(this);
    m_tree = new CCampaignTreeView(this);
    m_tree->setObjectName(QStringLiteral("CampaignTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setModel(m_pItems);
    // Both the viewport and the tree are filtered, because key presses reach the tree itself and
    // context-menu requests may arrive at either.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    // Fires for programmatic moves too, such as Select and RefreshTree; OnSelectionChanged's
    // guards decide whether the shown items hear of them.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                OnSelectionChanged(current);
                // The tree's commands act on the selected item.
                if (m_actions)
                    m_actions->RequestUpdate();
            });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    // The least size that keeps the tree usable: a name of some twenty characters beside its
    // branches and icon, and a handful of items.
    const QFontMetrics metrics(m_tree->font());
    // Example: an average character width of 7 and a line height of 16 give a least size of 168 by
    // 128. The tree's own minimum is zeroed so that the pane's minimum alone bounds the layout.
    setMinimumSize(metrics.averageCharWidth() * 24, metrics.height() * 8);
    m_tree->setMinimumSize(0, 0);
    // The registry runs RegisterViewCommands once, however many left views are built.
    CCommandRegistry::Instance().RegisterOnce(&RegisterViewCommands);
    if (actions)
        AttachCommands(*actions, *this, CCommandActions::View);
    connect(&shown, &CShownItems::StepRun, this, &CLeftView::OnStepRun);
    connect(&shown, &CShownItems::Changed, this, &CLeftView::OnShownChanged);
}

CLeftView::~CLeftView()
{
    // m_actions is a QPointer, so it is null here when the actions went first, and nothing is
    // removed.
    if (m_actions)
        m_actions->RemoveHandlers(this);
}

void CLeftView::SaveLayout(const QSize& size)
{
    // Both sizes are stored under the pane name "LeftView".
    view_layout::SavePaneSize(QStringLiteral("LeftView"), size);
}

void CLeftView::ReadLayout(int& width, int& height)
{
    view_layout::ReadPaneSize(QStringLiteral("LeftView"), width, height);
}

// Queries -------------------------------------------------------------------------------------

int CLeftView::GetSelectedVolumeId() const
{
    const CTreeItemRecord* record = m_pItems->GetRecord(m_tree->currentIndex());
    // -1 also for the campaign, a wave or no current item.
    return record && record->kind == TREE_KIND_VOLUME ? record->id : -1;
}

int CLeftView::GetSelectedWaveId() const
{
    const CTreeItemRecord* record = m_pItems->GetRecord(m_tree->currentIndex());
    if (!record)
        return -1;
    if (record->kind == TREE_KIND_WAVE)
        return record->id;
    if (record->kind == TREE_KIND_VOLUME) {
        // A volume record's parent is the position of its wave's record, turned back into an index
        // to read the wave's id.
        const CTreeItemRecord* wave = m_pItems->GetRecord(m_pItems->IndexOfRecord(record->parent));
        return wave ? wave->id : -1;
    }
    return -1;
}

// Selection -----------------------------------------------------------------------------------

void CLeftView::Select(const QModelIndex& index)
{
    // The selection model emits currentChanged only when the index differs; then
    // OnSelectionChanged runs under whatever select mode the caller set.
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_tree->scrollTo(index);
}

void CLeftView::SelectWaveItem(int waveId, int mode)
{
    // A wave the tree does not hold leaves the selection as it was.
    CSelectModeScope scope(m_nSelectMode, mode);
    const QModelIndex index = m_pItems->FindItem(TREE_KIND_WAVE, waveId);
    if (index.isValid())
        Select(index);
}

void CLeftView::SelectVolumeItem(int volumeId, int mode)
{
    CSelectModeScope scope(m_nSelectMode, mode);
    const CCampaign* campaign = AppCampaign();
    // A volume the campaign no longer places in a wave is not selected, even when the tree still
    // has an item for it.
    if (!campaign || !campaign->FindWaveByVolume(volumeId))
        return;
    const QModelIndex index = m_pItems->FindItem(TREE_KIND_VOLUME, volumeId);
    if (!index.isValid())
        return;
    // Re-selecting the current item emits no currentChanged, so the handler is called directly to
    // refresh the panes.
    if (index == m_tree->currentIndex())
        OnSelectionChanged(index);
    else
        Select(index);
}

void CLeftView::SelectCampaign(int mode)
{
    CSelectModeScope scope(m_nSelectMode, mode);
    // The campaign's item is always the root at row 0, column 0.
    const QModelIndex root = m_pItems->index(0, 0);
    if (root.isValid())
        Select(root);
}

void CLeftView::OnSelectionChanged(const QModelIndex& current)
{
    // The tree moving to what the shown items hold tells them nothing new.
    if (m_following || !m_shown)
        return;
    const CTreeItemRecord* record = m_pItems->GetRecord(current);
    std::optional<CShownItems::SItem> item;
    // The record kind is cast straight to the shown items' kind, so the two numberings must agree.
    // Any other kind gives no item.
    if (record && record->kind >= TREE_KIND_CAMPAIGN && record->kind <= TREE_KIND_VOLUME)
        item = CShownItems::SItem{CShownItems::EKind(record->kind), record->id};
    // No item, or a nonzero mode, only records the tree item. With mode 0 a click on wave 7
    // becomes Choose(Wave, 7).
    if (m_nSelectMode != 0 || !item)
        m_shown->SelectInTree(item);
    else
        m_shown->Choose(item->Kind, item->Id);
}

void CLeftView::OnShownChanged(CShownItems::EChange change)
{
    if (!m_shown)
        return;
    // Held for the whole handler, including ResetAfterLoad's rebuild, so no selection made here is
    // reported back to the shown items.
    const CFollowScope following(m_following);
    if (change == CShownItems::EChange::Forgotten) {
        ResetAfterLoad();
        return;
    }
    // Other kinds of change leave the tree as it is.
    if (change != CShownItems::EChange::Chosen && change != CShownItems::EChange::Tree)
        return;
    const std::optional<CShownItems::SItem>& item = m_shown->GetTreeItem();
    QModelIndex index;
    // The campaign maps to the root whatever its id.
    if (item && item->Kind == CShownItems::Campaign)
        index = m_pItems->index(0, 0);
    else if (item)
        index = m_pItems->FindItem(item->Kind, item->Id);
    // A tree item that is missing or not found clears the current item, so the tree does not show
    // a stale selection.
    if (!index.isValid())
        m_tree->selectionModel()->clearCurrentIndex();
    else if (index != m_tree->currentIndex())
        Select(index);
}

// Refreshes -----------------------------------------------------------------------------------

void CLeftView::OnStepRun(const CHistoryStep& step)
{
    // Waves and volumes come and go with a step that changes a wave's matchings as a whole; the
    // names and the reconciled colours change with their properties. What the step selects is
    // the shown items' to say.
    const CChangeScope& scope = step.Scope;
    // Everything or a change of matchings rebuilds the tree, keeping the selection. Property
    // changes only repaint it. Any other step leaves it alone.
    if (scope.Everything || !scope.MatchedWaves.empty())
        RefreshTree(true);
    else if (scope.Campaign || !scope.Waves.empty() || !scope.Volumes.empty())
        RedrawTree();
}

void CLeftView::RefreshTree(bool keepSelection)
{
    // Drawing is held back through the collapse, rebuild and re-expansion, and released before the
    // final repaint.
    m_tree->setUpdatesEnabled(false);
    const CTreeItemRecord* selected =
        keepSelection ? m_pItems->GetRecord(m_tree->currentIndex()) : nullptr;
    // Kept as a kind and an id, not as the record or index, so the item can be found again in the
    // rebuilt model.
    const int selectedKind = selected ? selected->kind : -1;
    const int selectedId = selected ? selected->id : -1;
    // Every wave that was expanded stays so, also one scrolled out of the window.
    std::set<int> expandedWaves;
    for (int r = 0; r < m_pItems->GetRecordCount(); ++r) {
        const QModelIndex index = m_pItems->IndexOfRecord(r);
        const CTreeItemRecord* record = m_pItems->GetRecord(index);
        if (record->kind == TREE_KIND_WAVE && m_tree->isExpanded(index))
            expandedWaves.insert(record->id);
    }
    m_pItems->Rebuild(AppCampaign());
    for (int r = 0; r < m_pItems->GetRecordCount(); ++r) {
        const QModelIndex index = m_pItems->IndexOfRecord(r);
        const CTreeItemRecord* record = m_pItems->GetRecord(index);
        if (record->kind == TREE_KIND_WAVE && expandedWaves.contains(record->id))
            m_tree->expand(index);
    }
    // The campaign's root is always expanded, whatever it was before.
    m_tree->expand(m_pItems->index(0, 0));
    if (selectedKind >= 0) {
        const QModelIndex again = m_pItems->FindItem(selectedKind, selectedId);
        if (again.isValid()) {
            // Mode 1 restores the selection silently: the shown items only record the tree item,
            // and the panes are not told to change.
            CSelectModeScope scope(m_nSelectMode, 1);
            m_tree->selectionModel()->setCurrentIndex(again, QItemSelectionModel::ClearAndSelect);
        }
    }
    // A selection that went goes from the shown items too (the rebuild drops it silently).
    if (!m_tree->currentIndex().isValid() && !m_following && m_shown && m_shown->GetTreeItem())
        m_shown->SelectInTree(std::nullopt);
    m_tree->setUpdatesEnabled(true);
    RedrawTree();
}

void CLeftView::RedrawTree()
{
    m_tree->viewport()->update();
}

void CLeftView::ResetAfterLoad()
{
    // Shows a wait cursor for the whole reset.
    CWaitCursor wait;
    // Nothing of the campaign that went is selected or expanded in the one that came: its tree
    // shows as at the start.
    m_tree->selectionModel()->clearCurrentIndex();
    m_tree->collapseAll();
    RefreshTree();
}

void CLeftView::TakeKeyboard()
{
    // The cast holds because the constructor creates a CCampaignTreeView. With no current item the
    // campaign is selected, and under mode 0 the panes follow it.
    static_cast<CCampaignTreeView*>(m_tree)->SelectCurrentItem();
    m_tree->setFocus(Qt::OtherFocusReason);
}

// Context menu --------------------------------------------------------------------------------

CNewMenu* CLeftView::LoadContextMenu(CNewMenu& menu, const QModelIndex& item) const
{
    const CTreeItemRecord* record = m_pItems->GetRecord(item);
    const CCampaign* campaign = AppCampaign();
    // Null when there is no record or campaign, or when the menu fails to load.
    if (!record || !campaign || !menu.LoadMenu(IDR_CAMPAIGN_TREE_MENU))
        return nullptr;
    // The pop-ups are laid out by item kind: 0 for the campaign, 1 for a wave and 2 for a volume.
    CNewMenu* popup = menu.GetSubMenuAt(record->kind);
    if (!popup)
        return nullptr;
    const IWaveApp* app = GetWaveApp();
    const QString path = app ? app->GetCampaignFilePath() : QString();
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const unsigned command = popup->GetMenuItemID(i);
        // Entries with id 0 are skipped; each other command is greyed by the campaign's state for
        // this item.
        if (command != 0 &&
            IsCampaignTreeCommandGreyed(*campaign, path, record->kind, record->id, command))
            popup->EnableMenuItem(command, false);
    }
    return popup;
}

QModelIndex CLeftView::GetContextItem() const
{
    return m_hContextItem;
}

void CLeftView::ShowContextMenu(const QPoint& viewportPoint, const QPoint& globalPoint)
{
    // Stored even when invalid, so GetContextItem reports that the request hit no item. A
    // persistent index follows the row if the model moves it.
    m_hContextItem = m_tree->indexAt(viewportPoint);
    if (!m_hContextItem.isValid())
        return;
    CNewMenu menu;
    CNewMenu* popup = LoadContextMenu(menu, m_hContextItem);
    if (!popup)
        return;
    // A zero result emits nothing.
    if (const unsigned command = popup->TrackPopupMenu(globalPoint))
        Q_EMIT ContextCommand(command);
}

bool CLeftView::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects pass through unchanged.
    if (watched != m_tree->viewport() && watched != m_tree)
        return QWidget::eventFilter(watched, event);
    // Shift+F10 asks for the menu as the Menu key does.
    if (event->type() == QEvent::KeyPress && IsContextMenuKey(*static_cast<QKeyEvent*>(event))) {
        ShowKeyboardContextMenu();
        // Consumed, so the tree's own key handling does not see the key.
        return true;
    }
    if (event->type() != QEvent::ContextMenu)
        return QWidget::eventFilter(watched, event);
    auto* request = static_cast<QContextMenuEvent*>(event);
    // A mouse request names its position; any other reason opens the selected item's menu.
    if (request->reason() == QContextMenuEvent::Mouse) {
        const QPoint point = m_tree->viewport()->mapFromGlobal(request->globalPos());
        // The item under the click becomes the selection first, so the panes follow it.
        const QModelIndex hit = m_tree->indexAt(point);
        if (hit.isValid() && hit != m_tree->currentIndex())
            Select(hit);
        ShowContextMenu(point, request->globalPos());
    } else {
        ShowKeyboardContextMenu();
    }
    // Every context-menu request is consumed here, so the tree's own handling never runs.
    return true;
}

void CLeftView::ShowKeyboardContextMenu()
{
    // The selected item, wherever the mouse is; the menu opens at it.
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid()) {
        // With no current item, the context item is reset and no menu opens.
        m_hContextItem = QModelIndex();
        return;
    }
    // Scrolled into view first, so the item's rectangle, and the menu opened at its centre, lie on
    // screen.
    m_tree->scrollTo(current);
    const QPoint point = m_tree->visualRect(current).center();
    ShowContextMenu(point, m_tree->viewport()->mapToGlobal(point));
}
