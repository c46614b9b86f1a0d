/*
 * Adapts a QTreeWidget to a handle-based tree API in which each item carries a text, two image
 * indexes, a caller's value and state bits, all kept in column 0 under custom roles. Painting and
 * sizing go through the item delegate, which asks the tree for each item's layout (LayoutInCell)
 * and lets DrawItem paint it. Every caret move passes through the replacing selection model:
 * AskCaretChange can refuse it via OnCaretChanging, and an accepted move reaches OnCaretChanged,
 * which sets TVIS_SELECTED and emits Notified. Label edits travel from the delegate's setModelData
 * to CommitLabel and then to OnEndLabelEdit once closeEditor has let go of the editor. Mouse and
 * key handlers set m_caretAction around the base handlers, and m_silent suppresses both asking and
 * reporting.
 */
#include "controls/TreeCtrl.h"

#include "menus/KeyboardSelection.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include <utility>

namespace {

// Per-item values sit under roles past Qt::UserRole so they never collide with the display text in
// column 0.
enum : int
{
    RoleData = Qt::UserRole,
    RoleImage = Qt::UserRole + 1,
    RoleSelectedImage = Qt::UserRole + 2,
    RoleState = Qt::UserRole + 3,
};

// Width of the image slot; it also sets the minimum row height (16 + 2 = 18).
constexpr int kImageSize = 16;
// Added on each side of the text, so widths grow by 2 * 2 = 4 pixels.
constexpr int kTextPadding = 2;

} // namespace

// Paints every item through its tree and edits labels without writing them back: the tree hands
// the text to its owner, which sets the text it accepts.
class CTreeItemDelegate final : public QStyledItemDelegate
{
public:
    // Parented to the tree, so the tree deletes it.
    explicit CTreeItemDelegate(CTreeCtrl* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        HTREEITEM item = m_tree->itemFromIndex(index);
        // An index with no item paints nothing.
        if (!item)
            return;
        // DrawItem changes the painter's font and pen; save/restore keeps them from reaching the
        // next cell.
        painter->save();
        m_tree->DrawItem(*painter, item, m_tree->LayoutInCell(item, option.rect));
        painter->restore();
    }

    // Width is check-box width, plus 16 when there is an image list, plus the text's advance, plus
    // 4. For example, no check box, images and a 40-pixel text give 0 + 16 + 40 + 4 = 60. The
    // height is always RowHeight, which is what makes uniform row heights hold.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        HTREEITEM item = m_tree->itemFromIndex(index);
        if (!item)
            return {};
        const QFontMetrics metrics(m_tree->ItemFont(item));
        return {m_tree->StateImageWidth() + (m_tree->GetImageList().isEmpty() ? 0 : kImageSize) +
                    metrics.horizontalAdvance(item->text(0)) + 2 * kTextPadding,
                m_tree->RowHeight()};
    }

    // A framed line edit; the option and index play no part.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(true);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The edit starts with the item's current text.
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
    }

    // The model is ignored: the text is not written back, only stored through CommitLabel until
    // closeEditor hands it on.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        m_tree->CommitLabel(editor, index, static_cast<QLineEdit*>(editor)->text());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        // Over the item's text, grown by a pixel and reaching to the viewport's right edge.
        HTREEITEM item = m_tree->itemFromIndex(index);
        const CTreeCtrl::SItemLayout layout = m_tree->LayoutInCell(item, option.rect);
        QRect area = layout.Text.adjusted(-1, -1, 1, 1);
        // Clamped at 0 so a scrolled or deep item's editor does not start left of the viewport.
        area.setLeft(std::max(area.left(), 0));
        // The right edge is fixed near the viewport's edge regardless of the text's width, which
        // leaves room to type.
        area.setRight(m_tree->viewport()->width() - 2);
        editor->setGeometry(area);
    }

private:
    CTreeCtrl* m_tree;
};

// Asks the tree before its caret moves, whatever moves it.
class CTreeSelectionModel final : public QItemSelectionModel
{
public:
    // Parented to the tree, which owns it after the constructor swaps it in.
    CTreeSelectionModel(QAbstractItemModel* model, CTreeCtrl* tree)
        : QItemSelectionModel(model, tree), m_tree(tree)
    {
    }
    void setCurrentIndex(const QModelIndex& index,
                         QItemSelectionModel::SelectionFlags command) override
    {
        // A refused move leaves the current index unchanged, so currentChanged is not emitted.
        // This holds for mouse, keyboard and setCurrentItem alike.
        if (m_tree->AskCaretChange(index))
            QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    CTreeCtrl* m_tree;
};

CTreeCtrl::CTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Qt's own selection stays unused; "selected" is the TVIS_SELECTED state bit that DrawItem
    // reads.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Safe because sizeHint always returns RowHeight as the height.
    setUniformRowHeights(true);
    // Double clicks are handled in mouseDoubleClickEvent through Expand, so OnItemExpanding is
    // called.
    setExpandsOnDoubleClick(false);
    // Editing starts only through EditLabel, which asks OnBeginLabelEdit first.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CTreeItemDelegate(this));
    header()->setStretchLastSection(true);
    // setSelectionModel does not delete the model it replaces; the old one is deleted only after
    // the view no longer refers to it.
    QItemSelectionModel* native = selectionModel();
    setSelectionModel(new CTreeSelectionModel(model(), this));
    delete native;
    // Connected to the new model; while m_silent is non-zero, caret moves are not reported.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (!m_silent)
                    OnCaretChanged(itemFromIndex(previous), itemFromIndex(current));
            });
}

CTreeCtrl::~CTreeCtrl() = default;

int CTreeCtrl::RowHeight() const
{
    // Font height plus 4, but never below 18: a 13-pixel font gives max(17, 18) = 18.
    return std::max(QFontMetrics(font()).height() + 4, kImageSize + 2);
}

HTREEITEM CTreeCtrl::InsertItem(const QString& text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM insertAfter)
{
    HTREEITEM item = CreateItem(text, image, selectedImage);
    PlaceItem(item, parent, insertAfter);
    return item;
}

// Position defaults to the end. TVI_FIRST gives 0; another insert-after item gives its index + 1
// among the parent's children. An insert-after item that is null, TVI_LAST or not found appends.
// Example: children A, B, C after B gives position 2.
void CTreeCtrl::PlaceItem(HTREEITEM item, HTREEITEM parent, HTREEITEM insertAfter)
{
    const int count = parent ? parent->childCount() : topLevelItemCount();
    int position = count;
    if (insertAfter == TVI_FIRST) {
        position = 0;
    } else if (insertAfter != TVI_LAST && insertAfter) {
        const int after =
            parent ? parent->indexOfChild(insertAfter) : indexOfTopLevelItem(insertAfter);
        if (after >= 0)
            position = after + 1;
    }
    if (parent)
        parent->insertChild(position, item);
    else
        insertTopLevelItem(position, item);
}

// The item is editable (editItem needs it) but not selectable, and starts with no state bits. It
// belongs to no tree until placed.
HTREEITEM CTreeCtrl::CreateItem(const QString& text, int image, int selectedImage) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
    item->setData(0, RoleImage, image);
    item->setData(0, RoleSelectedImage, selectedImage);
    item->setData(0, RoleState, 0u);
    return item;
}

bool CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (!item)
        return false;
    // Deleting a QTreeWidgetItem takes it and its children out of the tree.
    delete item;
    return true;
}

bool CTreeCtrl::DeleteAllItems()
{
    clear();
    return true;
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const QString& text)
{
    if (!item)
        return false;
    item->setText(0, text);
    return true;
}

QString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    return item ? item->text(0) : QString();
}

void CTreeCtrl::SetItemData(HTREEITEM item, quintptr data)
{
    // Stored as qulonglong so the QVariant holds a full pointer-sized value; an unset value reads
    // back as 0.
    if (item)
        item->setData(0, RoleData, QVariant::fromValue(qulonglong(data)));
}

quintptr CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return item ? quintptr(item->data(0, RoleData).toULongLong()) : 0;
}

void CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    if (!item)
        return;
    item->setData(0, RoleImage, image);
    item->setData(0, RoleSelectedImage, selectedImage);
}

int CTreeCtrl::GetItemImage(HTREEITEM item, bool selected) const
{
    return item ? item->data(0, selected ? RoleSelectedImage : RoleImage).toInt() : -1;
}

// The expanded bit is read live from the item, never from the stored bits, and the focus bit is
// always cleared. Stored 0x2 on an expanded item gives 0x22 before masking.
unsigned CTreeCtrl::GetNativeState(HTREEITEM item, unsigned mask) const
{
    if (!item)
        return 0;
    unsigned state = item->data(0, RoleState).toUInt() & ~TVIS_EXPANDED;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    return state & mask & ~TVIS_FOCUSED;
}

void CTreeCtrl::SetNativeState(HTREEITEM item, unsigned state, unsigned mask)
{
    if (!item)
        return;
    // The focus bit is never stored or changed.
    mask &= ~TVIS_FOCUSED;
    // Expansion goes straight to setExpanded, not through Expand, so OnItemExpanding is not
    // called. It is never kept in the stored bits.
    if (mask & TVIS_EXPANDED)
        item->setExpanded((state & TVIS_EXPANDED) != 0);
    const unsigned stored = item->data(0, RoleState).toUInt();
    // Example: stored 0x2, state 0, mask 0x2 gives 0, which triggers a repaint.
    const unsigned updated = (stored & ~mask) | (state & mask & ~TVIS_EXPANDED);
    if (updated != stored) {
        item->setData(0, RoleState, updated);
        // The rectangle is widened by the viewport's width on both sides, so the whole row,
        // including its indentation, is repainted.
        viewport()->update(
            visualItemRect(item).adjusted(-viewport()->width(), 0, viewport()->width(), 0));
    }
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return topLevelItemCount() ? topLevelItem(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    // No item stands for the invisible root, whose first child is the first top-level item.
    if (!item)
        return GetRootItem();
    return item->childCount() ? item->child(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    // Top-level items have no parent, so their siblings come from the top-level list.
    if (HTREEITEM parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    const int index = indexOfTopLevelItem(item);
    return index + 1 < topLevelItemCount() ? topLevelItem(index + 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    if (HTREEITEM parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        return index > 0 ? parent->child(index - 1) : nullptr;
    }
    const int index = indexOfTopLevelItem(item);
    return index > 0 ? topLevelItem(index - 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    return item ? item->parent() : nullptr;
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    return item && item->childCount() > 0;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    return GetRootItem();
}

// Takes the item as visible: it goes into the first child of an expanded item, otherwise to the
// next sibling of the item or of its nearest ancestor that has one. With A expanded over A1 and
// A2, followed by B, the item after A2 is B.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    if (item->isExpanded() && item->childCount())
        return item->child(0);
    for (HTREEITEM walk = item; walk; walk = walk->parent())
        if (HTREEITEM next = GetNextSiblingItem(walk))
            return next;
    return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    // Without a previous sibling, the parent comes before; otherwise the previous sibling's
    // deepest last child reached through expanded items does.
    HTREEITEM previous = GetPrevSiblingItem(item);
    if (!previous)
        return item->parent();
    while (previous->isExpanded() && previous->childCount())
        previous = previous->child(previous->childCount() - 1);
    return previous;
}

// Like GetNextVisibleItem, but it descends whether or not the item is expanded.
HTREEITEM CTreeCtrl::GetNextTreeItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    if (item->childCount())
        return item->child(0);
    for (HTREEITEM walk = item; walk; walk = walk->parent())
        if (HTREEITEM next = GetNextSiblingItem(walk))
            return next;
    return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevTreeItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    if (HTREEITEM previous = GetPrevSiblingItem(item))
        return GetLastTreeItem(previous);
    return item->parent();
}

HTREEITEM CTreeCtrl::GetLastTreeItem(HTREEITEM item) const
{
    // No item means the last top-level item; an empty tree gives null.
    if (!item) {
        if (!topLevelItemCount())
            return nullptr;
        item = topLevelItem(topLevelItemCount() - 1);
    }
    while (item->childCount())
        item = item->child(item->childCount() - 1);
    return item;
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    // setCurrentItem passes through CTreeSelectionModel, so the owner is asked and may keep the
    // old caret.
    setCurrentItem(item);
    return true;
}

bool CTreeCtrl::Expand(HTREEITEM item, unsigned code)
{
    if (!item)
        return false;
    bool expand = false;
    // Only the low two bits pick the action; a value of 0 returns false, and bits such as
    // TVE_COLLAPSERESET play no part.
    switch (code & 0x3) {
    case TVE_COLLAPSE:
        expand = false;
        break;
    case TVE_EXPAND:
        expand = true;
        break;
    case TVE_TOGGLE:
        expand = !item->isExpanded();
        break;
    default:
        return false;
    }
    // OnItemExpanding is called only when the state actually changes, and before it changes.
    if (expand != item->isExpanded()) {
        OnItemExpanding(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
        item->setExpanded(expand);
    }
    return true;
}

void CTreeCtrl::ExpandBranch(HTREEITEM item)
{
    if (!item)
        return;
    // The parent expands before its children, in pre-order.
    if (ItemHasChildren(item))
        Expand(item, TVE_EXPAND);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandBranch(item->child(i));
}

void CTreeCtrl::CollapseBranch(HTREEITEM item)
{
    if (!item)
        return;
    // Children collapse first, then the parent, in post-order.
    for (int i = 0; i < item->childCount(); ++i)
        CollapseBranch(item->child(i));
    if (ItemHasChildren(item))
        Expand(item, TVE_COLLAPSE);
}

bool CTreeCtrl::IsExpanded(HTREEITEM item) const
{
    return item && item->isExpanded();
}

void CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    if (!item)
        return;
    // Ancestors are expanded directly, so OnItemExpanding is not called for them.
    for (HTREEITEM parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    scrollToItem(item);
}

bool CTreeCtrl::EditLabel(HTREEITEM item)
{
    if (!item || !OnBeginLabelEdit(item))
        return false;
    editItem(item, 0);
    return true;
}

void CTreeCtrl::CommitLabel(QWidget* editor, const QModelIndex& index, const QString& text)
{
    // The persistent index follows the item through model changes, and the QPointer becomes null
    // if the editor is deleted.
    m_committedLabel = SCommittedLabel{editor, index, text};
}

void CTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The view commits the editor's text and then closes the editor (Enter, Tab, a click
    // elsewhere, the focus leaving; Esc closes it without a text). The owner hears of the text
    // only once the editor is closed: a step it takes may fill the tree anew, which takes the
    // editor away from the view before the view could close it.
    if (!editor || !m_committedLabel || m_committedLabel->Editor != editor) {
        // Enter commits and closes the editor from the event loop: the keyboard that left the
        // editor before then has already closed it, and the view no longer holds it.
        if (editor && editor == m_closedEditor)
            return;
        // No label is pending for this editor (Esc, or an editor that gave none), so the view
        // closes it as usual with the hint.
        QTreeWidget::closeEditor(editor, hint);
        m_closedEditor = editor;
        return;
    }
    // The pending label is cleared before the owner runs, so a close that comes back in during
    // OnEndLabelEdit finds nothing to deliver.
    const SCommittedLabel committed = *std::exchange(m_committedLabel, std::nullopt);
    // NoHint, so the view does not move on (Tab) before the owner has been told.
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_closedEditor = editor;
    // If the item was deleted meanwhile, the persistent index is invalid and no edit is reported.
    if (HTREEITEM item = itemFromIndex(committed.Index))
        OnEndLabelEdit(item, committed.Text);
    // What comes after the edit (Tab: edit the next item) holds in the tree the edit was made
    // in, not in one the owner filled anew.
    if (committed.Index.isValid())
        QTreeWidget::closeEditor(nullptr, hint);
}

void CTreeCtrl::commitData(QWidget* editor)
{
    // A late commit of an editor closed already (see closeEditor) has nothing to give.
    if (editor && editor == m_closedEditor)
        return;
    QTreeWidget::commitData(editor);
}

bool CTreeCtrl::OnBeginLabelEdit(HTREEITEM)
{
    // By default every edit is allowed.
    return true;
}

void CTreeCtrl::OnEndLabelEdit(HTREEITEM item, const QString& text)
{
    Q_EMIT EndLabelEdit(item, text);
}

bool CTreeCtrl::AskCaretChange(const QModelIndex& current)
{
    // Silent moves are never refused.
    if (m_silent)
        return true;
    HTREEITEM oldCaret = currentItem();
    HTREEITEM newCaret = itemFromIndex(current);
    // A "move" to the same item is allowed without asking the owner.
    return oldCaret == newCaret || OnCaretChanging(oldCaret, newCaret);
}

NMTREEVIEW CTreeCtrl::Report(int code, HTREEITEM oldItem, HTREEITEM newItem) const
{
    // Items are described only when present, with their handle and caller's value; a missing side
    // keeps an empty TVITEM.
    NMTREEVIEW report;
    report.hwndFrom = const_cast<CTreeCtrl*>(this);
    report.idFrom = std::uintptr_t(m_id);
    report.code = code;
    auto describe = [this](TVITEM& described, HTREEITEM item) {
        if (!item)
            return;
        described.mask = TVIF_HANDLE | TVIF_PARAM;
        described.hItem = item;
        described.lParam = GetItemData(item);
    };
    describe(report.itemOld, oldItem);
    describe(report.itemNew, newItem);
    return report;
}

bool CTreeCtrl::OnCaretChanging(HTREEITEM oldCaret, HTREEITEM newCaret)
{
    NMTREEVIEW report = Report(TVN_SELCHANGING, oldCaret, newCaret);
    report.action = m_caretAction;
    // Any non-zero answer from the owner refuses the move.
    return SendNotify(m_owner, report) == 0;
}

void CTreeCtrl::SelectNativeCaret(HTREEITEM oldCaret, HTREEITEM newCaret)
{
    // The native tree selects its caret and only it.
    if (oldCaret)
        SetNativeState(oldCaret, 0, TVIS_SELECTED);
    if (newCaret)
        SetNativeState(newCaret, TVIS_SELECTED, TVIS_SELECTED);
}

void CTreeCtrl::OnCaretChanged(HTREEITEM oldCaret, HTREEITEM newCaret)
{
    SelectNativeCaret(oldCaret, newCaret);
    NMTREEVIEW report = Report(TVN_SELCHANGED, oldCaret, newCaret);
    report.action = m_caretAction;
    Q_EMIT Notified(report);
}

void CTreeCtrl::MoveCaretSilently(HTREEITEM item)
{
    // A counter rather than a flag, so nested silent moves restore correctly. Because
    // OnCaretChanged does not run, the old caret keeps its TVIS_SELECTED bit.
    ++m_silent;
    setCurrentItem(item);
    --m_silent;
}

void CTreeCtrl::OnItemExpanding(HTREEITEM, unsigned) {}

void CTreeCtrl::SetImageList(const QList<QImage>& images)
{
    m_images = images;
    // Repaints so items pick up the new images; an empty list also removes the image slot from
    // every layout.
    viewport()->update();
}

QFont CTreeCtrl::ItemFont(HTREEITEM) const
{
    return font();
}

CTreeCtrl::SItemLayout CTreeCtrl::LayoutInCell(HTREEITEM item, const QRect& cell) const
{
    SItemLayout layout;
    layout.Cell = cell;
    // The row runs from x 0 to at least the viewport's width.
    layout.Row =
        QRect(0, cell.top(), std::max(viewport()->width(), cell.right() + 1), cell.height());
    // Slots are laid left to right from the cell's left edge. With the cell at 20, no check box
    // and an image list, the image takes 20 to 35 and the text starts at 36 with its width plus 4.
    int x = cell.left();
    const int stateWidth = StateImageWidth();
    if (stateWidth > 0) {
        layout.State = QRect(x, cell.top(), stateWidth, cell.height());
        x += stateWidth;
    }
    if (!m_images.isEmpty()) {
        layout.Image = QRect(x, cell.top(), kImageSize, cell.height());
        x += kImageSize;
    }
    const int textWidth = QFontMetrics(ItemFont(item)).horizontalAdvance(GetItemText(item));
    layout.Text = QRect(x, cell.top(), textWidth + 2 * kTextPadding, cell.height());
    return layout;
}

CTreeCtrl::SItemLayout CTreeCtrl::ItemLayout(HTREEITEM item) const
{
    return LayoutInCell(item, visualItemRect(item));
}

QRect CTreeCtrl::GetItemRect(HTREEITEM item, bool textOnly) const
{
    if (!item)
        return {};
    const SItemLayout layout = ItemLayout(item);
    return textOnly ? layout.Text : layout.Row;
}

int CTreeCtrl::GetVisibleCount() const
{
    // Integer division counts only whole rows: 100 / 18 gives 5.
    return viewport()->height() / RowHeight();
}

HTREEITEM CTreeCtrl::HitTest(const QPoint& point, unsigned* flags) const
{
    unsigned where = TVHT_NOWHERE;
    HTREEITEM item = itemAt(point);
    if (item) {
        const SItemLayout layout = ItemLayout(item);
        // Left of the cell, a point within one indentation step of it on an item with children is
        // the expand button; anything further left is indent.
        if (point.x() < layout.Cell.left())
            where = point.x() >= layout.Cell.left() - indentation() && ItemHasChildren(item)
                        ? TVHT_ONITEMBUTTON
                        : TVHT_ONITEMINDENT;
        else if (layout.State.contains(point))
            where = TVHT_ONITEMSTATEICON;
        else if (layout.Image.contains(point))
            where = TVHT_ONITEMICON;
        else if (layout.Text.contains(point))
            where = TVHT_ONITEMLABEL;
        else
            where = TVHT_ONITEMRIGHT;
    }
    if (flags)
        *flags = where;
    return item;
}

bool CTreeCtrl::IsDrawnSelected(HTREEITEM item) const
{
    return GetNativeState(item, TVIS_SELECTED | TVIS_DROPHILITED) != 0;
}

void CTreeCtrl::DrawItem(QPainter& painter, HTREEITEM item, const SItemLayout& layout)
{
    // The image is centred in its slot: a 12-pixel image in the 16-pixel slot is offset by 2.
    if (!layout.Image.isEmpty()) {
        const int index = GetItemImage(item, IsDrawnSelected(item));
        if (index >= 0 && index < m_images.size()) {
            const QImage& image = m_images[index];
            painter.drawImage(layout.Image.left() + (layout.Image.width() - image.width()) / 2,
                              layout.Image.top() + (layout.Image.height() - image.height()) / 2,
                              image);
        }
    }
    const bool selected = IsDrawnSelected(item);
    // The selection in the inactive colours while the keyboard is elsewhere.
    const SSelectionColours selection = SelectionColours(*this);
    // Only the text's rectangle is filled, not the whole row.
    if (selected)
        painter.fillRect(layout.Text, selection.Back);
    painter.setFont(ItemFont(item));
    painter.setPen(selected ? selection.Text : palette().color(QPalette::Text));
    painter.drawText(layout.Text.adjusted(kTextPadding, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GetItemText(item));
    // The focus frame marks the caret only while the tree has the keyboard.
    if (item == currentItem() && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = layout.Text;
        focus.backgroundColor = selected ? selection.Back : palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    unsigned flags = 0;
    HTREEITEM item = HitTest(event->position().toPoint(), &flags);
    // A left click on the button toggles through Expand, and the base handler is skipped, so the
    // caret stays where it is.
    if (item && flags == TVHT_ONITEMBUTTON && event->button() == Qt::LeftButton) {
        // Expanding and collapsing always go through Expand.
        Expand(item, TVE_TOGGLE);
        event->accept();
        return;
    }
    // Reports raised inside the base handler carry TVC_BYMOUSE; the action is reset afterwards, so
    // later moves read as unknown.
    m_caretAction = TVC_BYMOUSE;
    QTreeWidget::mousePressEvent(event);
    m_caretAction = TVC_UNKNOWN;
}

void CTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    HTREEITEM caret = currentItem();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // These keys act only on a caret with children; otherwise Left, Right and the rest fall
    // through to the base handler's navigation.
    if (caret && ItemHasChildren(caret)) {
        const bool expanded = caret->isExpanded();
        if ((event->key() == Qt::Key_Left && expanded) ||
            (event->key() == Qt::Key_Minus && keypad)) {
            Expand(caret, TVE_COLLAPSE);
            return;
        }
        if ((event->key() == Qt::Key_Right && !expanded) ||
            (event->key() == Qt::Key_Plus && keypad)) {
            Expand(caret, TVE_EXPAND);
            return;
        }
        if (event->key() == Qt::Key_Asterisk && keypad) {
            // Expands the whole branch, then scrolls the caret into view.
            ExpandBranch(caret);
            EnsureVisible(caret);
            return;
        }
    }
    // The same pattern as for the mouse: caret moves during the base handler are reported as
    // keyboard moves.
    m_caretAction = TVC_BYKEYBOARD;
    QTreeWidget::keyPressEvent(event);
    m_caretAction = TVC_UNKNOWN;
}

void CTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    unsigned flags = 0;
    HTREEITEM item = HitTest(event->position().toPoint(), &flags);
    // Only icon, label or check-box hits toggle; the base handler is never called, so Qt's own
    // double-click handling does not happen.
    if (item && (flags & TVHT_ONITEM) && ItemHasChildren(item))
        Expand(item, TVE_TOGGLE);
    event->accept();
}

LRESULT CTreeCtrl::Notify(NMHDR& header)
{
    // The header is stamped with this tree and its id before it goes to the owner.
    header.hwndFrom = this;
    header.idFrom = std::uintptr_t(m_id);
    return SendNotify(m_owner, header);
}
