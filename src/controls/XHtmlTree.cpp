/*
 * Extends CTreeCtrl with a record per item, kept in m_records and keyed by the item, holding
 * check, enabled, separator, font style, colours and tooltip. With smart check boxes each record
 * also counts its descendants, separators and checked descendants, and UpdateAncestors pushes
 * every insert, delete or check up the parent chain. DrawItem takes colours from the record and
 * draws a check box from a 16-entry image table built with the style. The mouse and key handlers
 * skip disabled items, toggle a check only on a press and release over the same box, and open
 * label editing after a delay when the current item is clicked again. While m_deleting is set,
 * Record answers null.
 */
#include "controls/XHtmlTree.h"

#include "grid/GdiPaint.h"
#include "grid/SysColors.h"
#include "menus/KeyboardSelection.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QToolTip>

#include <atomic>

namespace {

// How many SLiveCounter objects are alive at once, read by LiveCount.
std::atomic<int> g_liveRecords{0};

// Milliseconds between a click on the current item and the check that opens its label editor.
constexpr int kEditDelay = 100;
// Tooltips are cut to this many characters.
constexpr int kToolTipLength = 78;

// Letters and underscore count as word characters for whole-word search; digits and punctuation
// end a word.
bool IsWordCharacter(QChar c)
{
    return c.isLetter() || c == u'_';
}

} // namespace

XHTMLTREEDATA::SLiveCounter::SLiveCounter()
{
    ++g_liveRecords;
}

// Copies count as well, so each copy's destructor has an increment to undo.
XHTMLTREEDATA::SLiveCounter::SLiveCounter(const SLiveCounter&)
{
    ++g_liveRecords;
}

XHTMLTREEDATA::SLiveCounter::~SLiveCounter()
{
    --g_liveRecords;
}

int XHTMLTREEDATA::LiveCount()
{
    return g_liveRecords.load();
}

// Gives the index into the state image table: 0 for separators, 1 unchecked, 2 checked, 3 partly
// checked, plus 4 when disabled and 8 when hot. In smart mode a parent's state comes from its
// counts; for example, 4 descendants, 1 of them a separator and 3 checked, gives 2, and 1 checked
// gives 3. Disabled, that 3 becomes 7.
int XHtmlTreeStateImage(const XHTMLTREEDATA& data, bool smartCheckBoxes, bool hot)
{
    if (data.bSeparator)
        return 0;
    int image = data.bChecked ? 2 : 1;
    if (smartCheckBoxes && data.nChildren > 0) {
        if (data.nCheckedChildren == 0)
            image = 1;
        else if (data.nCheckedChildren == data.nChildren - data.nSeparators)
            image = 2;
        else
            image = 3;
    }
    if (!data.bEnabled)
        image += 4;
    if (hot)
        image += 8;
    return image;
}

CXHtmlTree::CXHtmlTree(QWidget* parent) : CTreeCtrl(parent)
{
    // Mouse tracking lets mouseMoveEvent follow the hot check box without a button held.
    setMouseTracking(true);
    ReadColours();
    Initialize(false, true);
}

CXHtmlTree::~CXHtmlTree()
{
    // With the flag raised, Record answers null while clear() removes the items, so nothing
    // reached during the clear reads records that are going away.
    m_deleting = true;
    clear();
    m_records.clear();
}

// Drops every item and record and resets all options and tracked items. The image table exists
// only when check boxes are on.
void CXHtmlTree::Initialize(bool checkBoxes, bool toolTips)
{
    m_deleting = true;
    clear();
    m_records.clear();
    m_deleting = false;
    m_checkBoxes = checkBoxes;
    m_toolTips = toolTips;
    m_smartCheckBoxes = false;
    m_selectOnCheck = true;
    m_textPadding = 0;
    m_hotItem = m_lastSelected = m_editPending = m_checkPressed = nullptr;
    ReadColours();
    m_stateImages.clear();
    if (m_checkBoxes)
        BuildStateImages();
}

XHTMLTREEDATA* CXHtmlTree::Record(HTREEITEM item) const
{
    // Items inserted without a record, such as those made through the base class, also give null.
    if (m_deleting || !item)
        return nullptr;
    const auto found = m_records.find(item);
    return found == m_records.end() ? nullptr : found->second.get();
}

XHTMLTREEDATA* CXHtmlTree::GetItemDataStruct(HTREEITEM item) const
{
    return Record(item);
}

void CXHtmlTree::ReadColours()
{
    const QPalette& colours = palette();
    // The sentinel USE_TREE_COLOUR in an owner colour means the palette's colour is used instead.
    m_background = m_ownerBackground != XHTMLTREEDATA::USE_TREE_COLOUR
                       ? m_ownerBackground
                       : GetSysColor(COLOR_WINDOW, colours);
    m_text = m_ownerText != XHTMLTREEDATA::USE_TREE_COLOUR ? m_ownerText
                                                           : GetSysColor(COLOR_WINDOWTEXT, colours);
    m_disabledText = GetSysColor(COLOR_GRAYTEXT, colours);
    m_selectionBackground = GetSysColor(COLOR_HIGHLIGHT, colours);
    m_selectionText = GetSysColor(COLOR_HIGHLIGHTTEXT, colours);
    m_separator = GetSysColor(COLOR_GRAYTEXT, colours);
}

void CXHtmlTree::SetBkColor(COLORREF colour)
{
    // Passing USE_TREE_COLOUR returns the tree to the palette's background.
    m_ownerBackground = colour;
    ReadColours();
    viewport()->update();
}

void CXHtmlTree::SetTextColor(COLORREF colour)
{
    m_ownerText = colour;
    ReadColours();
    viewport()->update();
}

void CXHtmlTree::changeEvent(QEvent* event)
{
    CTreeCtrl::changeEvent(event);
    // The state images are filled with the background and drawn by the style, so a palette change
    // has to rebuild them.
    if (event->type() == QEvent::PaletteChange) {
        ReadColours();
        if (m_checkBoxes)
            BuildStateImages();
    }
}

void CXHtmlTree::BuildStateImages()
{
    // Index: 1 unchecked, 2 checked, 3 partly; +4 disabled; +8 hot; 0, 4, 8, 12 blank.
    m_stateImages.clear();
    for (int index = 0; index < 16; ++index) {
        // Each image is filled with the background first, so the blank entries 0, 4, 8 and 12
        // blend into the row.
        QImage image(kStateImageSize, kStateImageSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(ColorRefToQColor(m_background));
        // The low two bits choose blank, unchecked, checked or partly checked; bits 4 and 8 choose
        // disabled and hot.
        const int kind = index & 3;
        if (kind != 0) {
            QPainter painter(&image);
            QStyleOptionButton option;
            option.initFrom(this);
            // A one-pixel margin on every side.
            option.rect = QRect(1, 1, kStateImageSize - 2, kStateImageSize - 2);
            option.state = QStyle::State_None;
            if (!(index & 4))
                option.state |= QStyle::State_Enabled;
            if (index & 8)
                option.state |= QStyle::State_MouseOver;
            option.state |= kind == 1   ? QStyle::State_Off
                            : kind == 2 ? QStyle::State_On
                                        : QStyle::State_NoChange;
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
        }
        m_stateImages.append(image);
    }
}

int CXHtmlTree::GetStateImage(HTREEITEM item) const
{
    const XHTMLTREEDATA* record = Record(item);
    return record ? XHtmlTreeStateImage(*record, m_smartCheckBoxes, item == m_hotItem) : 0;
}

HTREEITEM CXHtmlTree::InsertItem(const QString& text, int image, int selectedImage,
                                 HTREEITEM parent, HTREEITEM insertAfter)
{
    // m_images is refreshed on each paint; without an image list, new items take kNoImage.
    if (!m_images)
        image = selectedImage = kNoImage;
    return InsertWithRecord(text, image, selectedImage, parent, insertAfter, false);
}

HTREEITEM CXHtmlTree::InsertSeparator(HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertWithRecord(QString(), kNoImage, kNoImage, parent, insertAfter, true);
}

HTREEITEM CXHtmlTree::InsertSubtree(HTREEITEM subtree, HTREEITEM parent, HTREEITEM insertAfter)
{
    // Only a detached root item is accepted, meaning one in no tree and with no parent; anything
    // else gives null.
    if (!subtree || subtree->treeWidget() || subtree->parent())
        return nullptr;
    // Records are made before placing the item. The subtree's full item count goes up as new
    // descendants, with none checked; for example, a root with two children adds 3 to each
    // ancestor.
    const int items = AddSubtreeRecords(subtree);
    PlaceItem(subtree, parent, insertAfter);
    if (m_smartCheckBoxes)
        UpdateAncestors(subtree, items, 0, 0);
    return subtree;
}

// Gives every item of the subtree a fresh, unchecked record, children first, and returns the
// number of items including this one. A record the item already had is replaced.
int CXHtmlTree::AddSubtreeRecords(HTREEITEM item)
{
    auto record = std::make_unique<XHTMLTREEDATA>();
    record->hTreeCtrl = this;
    if (!m_images)
        SetItemImage(item, kNoImage, kNoImage);
    int below = 0;
    for (int i = 0; i < item->childCount(); ++i)
        below += AddSubtreeRecords(item->child(i));
    if (m_smartCheckBoxes)
        record->nChildren = below;
    m_records[item] = std::move(record);
    return below + 1;
}

HTREEITEM CXHtmlTree::InsertWithRecord(const QString& text, int image, int selectedImage,
                                       HTREEITEM parent, HTREEITEM insertAfter, bool separator)
{
    // The record is built first and thrown away if the base insert fails.
    auto record = std::make_unique<XHTMLTREEDATA>();
    record->hTreeCtrl = this;
    record->bSeparator = separator;
    HTREEITEM item = CTreeCtrl::InsertItem(text, image, selectedImage, parent, insertAfter);
    if (!item)
        return nullptr;
    m_records[item] = std::move(record);
    // A new item counts as one unchecked descendant of each ancestor, and also as one separator if
    // it is one.
    if (m_smartCheckBoxes)
        UpdateAncestors(item, 1, 0, separator ? 1 : 0);
    return item;
}

// Walks up from the parent, adjusting each ancestor's counts and clamping them at zero. An
// ancestor whose check flips adds that flip to the change carried further up. For example, P has
// two leaves, one checked, and G counts P and both leaves. Checking the second leaf carries 1, P
// reaches 2 of 2 and becomes checked, so 2 is carried, and G reaches 3 of 3.
void CXHtmlTree::UpdateAncestors(HTREEITEM item, int descendants, int checkedChange, int separators)
{
    int carried = checkedChange;
    for (HTREEITEM ancestor = item->parent(); ancestor; ancestor = ancestor->parent()) {
        XHTMLTREEDATA* record = Record(ancestor);
        // An ancestor without a record is skipped, but the walk continues above it.
        if (!record)
            continue;
        record->nChildren = std::max(0, record->nChildren + descendants);
        record->nSeparators = std::max(0, record->nSeparators + separators);
        record->nCheckedChildren = std::max(0, record->nCheckedChildren + carried);
        const int counted = record->nChildren - record->nSeparators;
        // An item left without descendants that can be checked keeps its own check.
        if (counted > 0) {
            const bool checked = record->nCheckedChildren == counted;
            if (checked != record->bChecked)
                carried += checked ? 1 : -1;
            record->bChecked = checked;
        }
    }
    viewport()->update();
}

void CXHtmlTree::SetCheck(HTREEITEM item, bool checked)
{
    XHTMLTREEDATA* record = Record(item);
    // Ignored when check boxes are off, and for items with no record, disabled items and
    // separators.
    if (!m_checkBoxes || !record || !record->bEnabled || record->bSeparator)
        return;
    const bool changed = record->bChecked != checked;
    record->bChecked = checked;
    if (m_smartCheckBoxes && changed) {
        // When checking, the carried change covers the item and its unchecked descendants; when
        // unchecking, the item and its checked descendants. For example, 3 children with 1 checked
        // carries +3 on check, while 2 children both checked carries -3 on uncheck.
        const int carried = checked ? record->nChildren - record->nCheckedChildren + 1
                                    : -(record->nCheckedChildren + 1);
        // The whole subtree takes the check, item included.
        HTREEITEM end = GetNextSiblingItem(item);
        for (HTREEITEM walk = item->parent(); !end && walk; walk = walk->parent())
            end = GetNextSiblingItem(walk);
        for (HTREEITEM walk = item; walk && walk != end; walk = GetNextTreeItem(walk)) {
            XHTMLTREEDATA* below = Record(walk);
            // Disabled items and separators keep their own state, but the walk still goes on into
            // their children.
            if (!below || !below->bEnabled || below->bSeparator)
                continue;
            below->bChecked = checked;
            below->nCheckedChildren = checked ? below->nChildren - below->nSeparators : 0;
        }
        UpdateAncestors(item, 0, carried, 0);
    }
    viewport()->update();
    // Emitted on every call that passes the first check, even when the check did not change.
    Q_EMIT CheckboxClicked(item, checked ? 1 : 0);
}

bool CXHtmlTree::GetCheck(HTREEITEM item) const
{
    const XHTMLTREEDATA* record = Record(item);
    return record && record->bChecked;
}

bool CXHtmlTree::EnableItem(HTREEITEM item, bool enabled)
{
    XHTMLTREEDATA* record = Record(item);
    if (!record)
        return false;
    record->bEnabled = enabled;
    viewport()->update();
    return true;
}

bool CXHtmlTree::IsEnabled(HTREEITEM item) const
{
    const XHTMLTREEDATA* record = Record(item);
    return record && record->bEnabled;
}

bool CXHtmlTree::IsSeparator(HTREEITEM item) const
{
    const XHTMLTREEDATA* record = Record(item);
    return record && record->bSeparator;
}

void CXHtmlTree::DeleteRecords(HTREEITEM item)
{
    // Deepest first, each keeping the counts of its ancestors.
    for (int i = item->childCount() - 1; i >= 0; --i)
        DeleteRecords(item->child(i));
    // Each removal reports one descendant fewer to the ancestors, and one checked or one separator
    // fewer where that applies, while the parent links still exist.
    if (XHTMLTREEDATA* record = Record(item)) {
        UpdateAncestors(item, -1, record->bChecked ? -1 : 0, record->bSeparator ? -1 : 0);
        m_records.erase(item);
    }
    // Each tracked item that is this one is cleared, so none is left pointing at a deleted item.
    for (HTREEITEM* pointer : {&m_hotItem, &m_lastSelected, &m_editPending, &m_checkPressed})
        if (*pointer == item)
            *pointer = nullptr;
}

bool CXHtmlTree::DeleteItem(HTREEITEM item)
{
    if (!item)
        return false;
    // Records go first, while the item and its ancestors still exist to be counted.
    DeleteRecords(item);
    return CTreeCtrl::DeleteItem(item);
}

bool CXHtmlTree::DeleteAllItems()
{
    // Everything is collapsed first, as CollapseAll reports it; only the top items are closed in
    // the view, since the items below them go with them.
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextTreeItem(walk)) {
        XHTMLTREEDATA* record = Record(walk);
        if (record && record->bEnabled && record->bExpanded && ItemHasChildren(walk)) {
            record->bExpanded = false;
            Q_EMIT ItemExpanded(walk, false);
        }
    }
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setExpanded(false);
    // The root is selected before the clear, so the selection reports run while the items still
    // exist.
    if (HTREEITEM root = GetRootItem())
        SelectItem(root);
    horizontalScrollBar()->setValue(0);
    // Record answers null during the clear, and afterwards every tracked item is reset.
    m_deleting = true;
    clear();
    m_records.clear();
    m_deleting = false;
    m_hotItem = m_lastSelected = m_editPending = m_checkPressed = nullptr;
    return true;
}

bool CXHtmlTree::SetItemText(HTREEITEM item, const QString& text)
{
    // Separators keep empty text.
    if (IsSeparator(item))
        return false;
    return CTreeCtrl::SetItemText(item, text);
}

bool CXHtmlTree::SelectItem(HTREEITEM item)
{
    if (item == currentItem())
        return true;
    const XHTMLTREEDATA* record = Record(item);
    // A disabled item or one without a record leaves the selection where it is, yet the call still
    // reports success.
    if (!record || !record->bEnabled)
        return true; // the selection stays where it is
    // m_lastSelected is set first, so that OnCaretChanged, if the base's selection reaches it,
    // sees the item as already reported and does not report it again. The report's old item is the
    // caret before the move.
    m_lastSelected = item;
    Q_EMIT SelChanged(item);
    EmitReport(Report(TVN_SELCHANGED, currentItem(), item));
    return CTreeCtrl::SelectItem(item);
}

bool CXHtmlTree::OnCaretChanging(HTREEITEM oldCaret, HTREEITEM newCaret)
{
    const XHTMLTREEDATA* record = Record(newCaret);
    // Refuses to move the caret onto a disabled item.
    if (record && !record->bEnabled)
        return false;
    return CTreeCtrl::OnCaretChanging(oldCaret, newCaret);
}

void CXHtmlTree::OnCaretChanged(HTREEITEM oldCaret, HTREEITEM newCaret)
{
    SelectNativeCaret(oldCaret, newCaret);
    const XHTMLTREEDATA* record = Record(newCaret);
    // If the caret still lands on a disabled item, it is moved back without a report and the
    // native selection is restored.
    if (record && !record->bEnabled) {
        MoveCaretSilently(oldCaret);
        SelectNativeCaret(newCaret, oldCaret);
        return;
    }
    if (newCaret == m_lastSelected)
        return;
    m_lastSelected = newCaret;
    Q_EMIT SelChanged(newCaret);
    NMTREEVIEW report = Report(TVN_SELCHANGED, oldCaret, newCaret);
    report.action = CaretAction();
    EmitReport(report);
}

bool CXHtmlTree::Expand(HTREEITEM item, unsigned code)
{
    XHTMLTREEDATA* record = Record(item);
    if (record && record->bEnabled && ItemHasChildren(item)) {
        const bool before = record->bExpanded;
        // The low two bits of code choose collapse, expand or toggle; any other value leaves the
        // flag as it was.
        switch (code & 0x3) {
        case TVE_COLLAPSE:
            record->bExpanded = false;
            break;
        case TVE_EXPAND:
            record->bExpanded = true;
            break;
        case TVE_TOGGLE:
            record->bExpanded = !record->bExpanded;
            break;
        default:
            break;
        }
        // Once an item has been expanded, bHasBeenExpanded stays set.
        if (record->bExpanded)
            record->bHasBeenExpanded = true;
        if (record->bExpanded != before)
            Q_EMIT ItemExpanded(item, record->bExpanded);
        // The tree follows the record's flag (a toggle could otherwise disagree with it).
        return CTreeCtrl::Expand(item, record->bExpanded ? TVE_EXPAND : TVE_COLLAPSE);
    }
    // For items without a record, disabled items or items without children, the code goes to the
    // base unchanged.
    return CTreeCtrl::Expand(item, code);
}

void CXHtmlTree::ExpandAll()
{
    // Painting is off for the whole pass and turned back on at the end.
    setUpdatesEnabled(false);
    HTREEITEM previous = currentItem();
    // The items below are opened before the item above them, so that each item's rows come into
    // the view once, with their parent.
    for (HTREEITEM walk = GetLastTreeItem(); walk; walk = GetPrevTreeItem(walk))
        if (ItemHasChildren(walk))
            Expand(walk, TVE_EXPAND);
    // Reselects the item that was current, or the root if none was. The view then scrolls to the
    // top and left, and then to that item.
    SelectItem(previous ? previous : GetRootItem());
    scrollToTop();
    horizontalScrollBar()->setValue(0);
    if (currentItem())
        scrollToItem(currentItem());
    setUpdatesEnabled(true);
}

void CXHtmlTree::CollapseAll()
{
    // Each item is collapsed before the items below it: with its parent closed, an item closes
    // without the view moving rows, so a large tree closes in one pass.
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextTreeItem(walk))
        if (ItemHasChildren(walk))
            Expand(walk, TVE_COLLAPSE);
    // The root becomes the selection after collapsing, and the view scrolls back to the left.
    if (HTREEITEM root = GetRootItem())
        SelectItem(root);
    horizontalScrollBar()->setValue(0);
}

QFont CXHtmlTree::ItemFont(HTREEITEM item) const
{
    // Starts from the widget's font; items without a record keep it unchanged.
    QFont itemFont = font();
    if (const XHTMLTREEDATA* record = Record(item)) {
        itemFont.setWeight(record->bBold ? QFont::Bold : QFont::Normal);
        itemFont.setItalic(record->bItalic);
        itemFont.setUnderline(record->bUnderline);
        itemFont.setStrikeOut(record->bStrikeOut);
    }
    return itemFont;
}

void CXHtmlTree::paintEvent(QPaintEvent* event)
{
    // Items inserted without an image list show none.
    m_images = !GetImageList().isEmpty();
    CTreeCtrl::paintEvent(event);
}

// The text colour is chosen in this order: the tree colour, then the record's own colour, then the
// selection colour for a highlighted enabled item, then the disabled colour for a disabled item.
// bDrawnHighlighted is true only when one of the last two was used.
void CXHtmlTree::DrawItem(QPainter& painter, HTREEITEM item, const SItemLayout& layout)
{
    XHTMLTREEDATA* record = Record(item);
    if (!record) {
        CTreeCtrl::DrawItem(painter, item, layout);
        return;
    }
    COLORREF text = m_text;
    COLORREF background = m_background;
    COLORREF textBackground = m_background;
    if (record->crText != XHTMLTREEDATA::USE_TREE_COLOUR)
        text = record->crText;
    if (record->crBackground != XHTMLTREEDATA::USE_TREE_COLOUR)
        background = record->crBackground;
    if (record->crTextBackground != XHTMLTREEDATA::USE_TREE_COLOUR)
        textBackground = record->crTextBackground;
    const bool highlighted = IsDrawnSelected(item);
    record->bDrawnHighlighted = false;
    // The selection in the inactive colours while the keyboard is elsewhere.
    COLORREF selectionBackground = m_selectionBackground;
    COLORREF selectionText = m_selectionText;
    if (highlighted && !HasKeyboardIn(*this)) {
        const SSelectionColours inactive = SelectionColours(*this);
        selectionBackground = QColorToColorRef(inactive.Back);
        selectionText = QColorToColorRef(inactive.Text);
    }
    if (highlighted)
        textBackground = selectionBackground;
    if (record->bEnabled && highlighted) {
        text = selectionText;
        record->bDrawnHighlighted = true;
    } else if (!record->bEnabled) {
        text = m_disabledText;
        record->bDrawnHighlighted = true;
    }

    // The row is filled from the cell's left edge to the row's right end, so the indentation to
    // the left is left to the base.
    const QRect rowRight(layout.Cell.left(), layout.Row.top(),
                         layout.Row.right() - layout.Cell.left() + 1, layout.Row.height());
    FillRect(painter, CRect(rowRight), background);

    if (!layout.State.isEmpty() && !record->bSeparator) {
        const int index = XHtmlTreeStateImage(*record, m_smartCheckBoxes, item == m_hotItem);
        // The bounds check covers the empty table when check boxes are off.
        if (index >= 0 && index < m_stateImages.size())
            painter.drawImage(layout.State.left(),
                              layout.State.top() + (layout.State.height() - kStateImageSize) / 2,
                              m_stateImages[index]);
    }
    if (!layout.Image.isEmpty()) {
        const int index = GetItemImage(item);
        if (index >= 0 && index < GetImageList().size()) {
            const QImage& image = GetImageList()[index];
            painter.drawImage(layout.Image.left(),
                              layout.Image.top() + (layout.Image.height() - image.height()) / 2,
                              image);
        }
    }

    // A separator is a horizontal line across the middle of its text area to the row's end, drawn
    // in the separator colour unless the record sets its own text colour.
    if (record->bSeparator) {
        if (record->crText == XHTMLTREEDATA::USE_TREE_COLOUR)
            text = m_separator;
        const CRect area(layout.Text.left(), layout.Text.top(), layout.Row.right() + 1,
                         layout.Text.bottom() + 1);
        FillRect(painter, area, highlighted ? selectionBackground : background);
        const int middle = area.top + area.Height() / 2;
        DrawLine(painter, CPoint(area.left - 2, middle), CPoint(area.right - 1, middle), text);
        record->nRightEdge = area.right;
        return;
    }
    // m_textPadding widens the text background on both sides, and the text itself starts 2 pixels
    // in.
    QRect textRect = layout.Text.adjusted(-m_textPadding, 0, m_textPadding, 0);
    FillRect(painter, CRect(textRect), textBackground);
    painter.setFont(ItemFont(item));
    painter.setPen(ColorRefToQColor(text));
    painter.drawText(textRect.adjusted(2, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GetItemText(item));
    // nRightEdge is one pixel past the text area, and OnToolTipText compares it with the viewport
    // width.
    record->nRightEdge = textRect.left() + textRect.width();
}

bool CXHtmlTree::OnBeginLabelEdit(HTREEITEM item)
{
    // Label editing is refused in read-only mode and for separators.
    return !m_readOnly && !IsSeparator(item);
}

bool CXHtmlTree::IsCheckBoxAt(const QPoint& point, HTREEITEM* item) const
{
    unsigned flags = 0;
    *item = HitTest(point, &flags);
    return *item && m_checkBoxes && flags == TVHT_ONITEMSTATEICON && !IsSeparator(*item);
}

void CXHtmlTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CTreeCtrl::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    unsigned flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    // Cleared on every left press, so a press elsewhere cannot complete a later release.
    m_checkPressed = nullptr;
    if (!item) {
        CTreeCtrl::mousePressEvent(event);
        return;
    }
    XHTMLTREEDATA* record = Record(item);
    // A press on the expand button closes any open label editor and toggles only enabled parents;
    // the press never reaches the base.
    if (flags == TVHT_ONITEMBUTTON) {
        if (IsEditingLabel())
            closePersistentEditor(currentItem());
        if (record && record->bEnabled && ItemHasChildren(item))
            Expand(item, TVE_TOGGLE);
        return;
    }
    if (record && !record->bEnabled)
        return; // a disabled item swallows every click
    if (flags == TVHT_ONITEMSTATEICON && m_checkBoxes) {
        // The check changes when the button comes up on the same box.
        if (!m_readOnly && record && !record->bSeparator)
            m_checkPressed = item;
        return;
    }
    // A separator is selected directly, bypassing the base's press handling.
    if (record && record->bSeparator) {
        SelectItem(item);
        return;
    }
    // A press on the item that is already current does not go to the base; instead it arms the
    // edit timer.
    if (item == currentItem() && (flags & TVHT_ONITEM)) {
        m_editPending = item;
        m_editTimer.start(kEditDelay, this);
        return;
    }
    CTreeCtrl::mousePressEvent(event);
}

void CXHtmlTree::mouseReleaseEvent(QMouseEvent* event)
{
    HTREEITEM pressed = m_checkPressed;
    m_checkPressed = nullptr;
    HTREEITEM item = nullptr;
    // A toggle needs a left release over the same item's box that was pressed. That item is then
    // selected if m_selectOnCheck is set, made hot, and reported as NM_CLICK.
    if (event->button() == Qt::LeftButton && pressed &&
        IsCheckBoxAt(event->position().toPoint(), &item) && item == pressed) {
        SetCheck(item, !GetCheck(item));
        if (m_selectOnCheck)
            SelectItem(item);
        SetHot(item);
        EmitReport(Report(NM_CLICK, nullptr, item));
        return;
    }
    CTreeCtrl::mouseReleaseEvent(event);
}

void CXHtmlTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click cancels any label edit armed by the first click.
    m_editTimer.stop();
    m_editPending = nullptr;
    unsigned flags = 0;
    HTREEITEM item = HitTest(event->position().toPoint(), &flags);
    if (!item || !(flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON)))
        return;
    const XHTMLTREEDATA* record = Record(item);
    if (record && !record->bEnabled)
        return;
    // Only enabled items with children toggle, and only when hit on the item or its button.
    if (ItemHasChildren(item))
        Expand(item, TVE_TOGGLE);
}

void CXHtmlTree::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_editTimer.timerId()) {
        CTreeCtrl::timerEvent(event);
        return;
    }
    // While any button is held the timer keeps running, so the check repeats every kEditDelay
    // milliseconds until release.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    m_editTimer.stop();
    HTREEITEM pending = m_editPending;
    m_editPending = nullptr;
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    HTREEITEM item = itemAt(point);
    // The editor opens only if the cursor is still inside GetItemRect(item, true) of the pending
    // item, which must still be current and not a separator.
    if (pending && item == pending && item == currentItem() && !IsSeparator(item) &&
        GetItemRect(item, true).contains(point))
        EditLabel(item);
}

void CXHtmlTree::SetHot(HTREEITEM item)
{
    // Repaints only when the hot item actually changes.
    if (item == m_hotItem)
        return;
    m_hotItem = item;
    viewport()->update();
}

void CXHtmlTree::mouseMoveEvent(QMouseEvent* event)
{
    HTREEITEM item = nullptr;
    // An item is hot only while the pointer is over the check box of an enabled item.
    if (IsCheckBoxAt(event->position().toPoint(), &item) && IsEnabled(item))
        SetHot(item);
    else
        SetHot(nullptr);
    CTreeCtrl::mouseMoveEvent(event);
}

void CXHtmlTree::leaveEvent(QEvent* event)
{
    SetHot(nullptr);
    CTreeCtrl::leaveEvent(event);
}

void CXHtmlTree::keyPressEvent(QKeyEvent* event)
{
    // While a label is being edited, every key goes to the editor.
    if (IsEditingLabel()) {
        CTreeCtrl::keyPressEvent(event);
        return;
    }
    HTREEITEM caret = currentItem();
    XHTMLTREEDATA* record = Record(caret);
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Space:
        // With check boxes on and not read-only, Space is consumed even when the caret has no
        // record. SetCheck still ignores disabled items.
        if (m_checkBoxes && !m_readOnly) {
            if (record && !record->bSeparator)
                SetCheck(caret, !record->bChecked);
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const bool expand = event->key() == Qt::Key_Right;
        // Right expands and Left collapses only when that changes the state; otherwise the base
        // handles the key.
        if (record && record->bEnabled && ItemHasChildren(caret) && IsExpanded(caret) != expand) {
            Expand(caret, expand ? TVE_EXPAND : TVE_COLLAPSE);
            return;
        }
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool down = event->key() == Qt::Key_Down;
        // Skips disabled items among the visible ones. If there is no enabled item in that
        // direction, the base receives the key, and OnCaretChanging refuses any disabled target.
        for (HTREEITEM walk = down ? GetNextVisibleItem(caret) : GetPrevVisibleItem(caret); walk;
             walk = down ? GetNextVisibleItem(walk) : GetPrevVisibleItem(walk)) {
            const XHTMLTREEDATA* next = Record(walk);
            if (next && next->bEnabled) {
                SelectItem(walk);
                scrollToItem(walk);
                return;
            }
        }
        break;
    }
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // These keys act only from the keypad: * expands the whole branch and scrolls it into
        // view, while + and - expand or collapse just the caret.
        if (keypad && caret) {
            if (event->key() == Qt::Key_Asterisk) {
                ExpandBranch(caret);
                EnsureVisible(caret);
                horizontalScrollBar()->setValue(0);
            } else {
                Expand(caret, event->key() == Qt::Key_Plus ? TVE_EXPAND : TVE_COLLAPSE);
            }
            return;
        }
        break;
    default:
        break;
    }
    CTreeCtrl::keyPressEvent(event);
}

// Steps from start in the chosen direction, wrapping if allowed, and returns the first item whose
// text matches and IsFindValid accepts. start itself is never returned, and empty text returns
// null.
HTREEITEM CXHtmlTree::FindItem(const QString& text, bool matchCase, bool searchDown, bool wholeWord,
                               bool wrap, HTREEITEM start)
{
    if (text.isEmpty())
        return nullptr;
    // A case-insensitive search lowercases both the text and each item's text.
    const QString needle = matchCase ? text : text.toLower();
    if (!start)
        start = currentItem();
    // At most one pass over all items, however the start lies.
    int remaining = 0;
    // Counting every item bounds the search to one full pass.
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextTreeItem(walk))
        ++remaining;
    HTREEITEM item = start;
    while (remaining-- > 0) {
        item = searchDown ? GetNextTreeItem(item) : GetPrevTreeItem(item);
        if (!item) {
            if (!wrap)
                return nullptr;
            item = searchDown ? GetRootItem() : GetLastTreeItem();
        }
        // Reaching start again after a full wrap ends the search.
        if (!item || (item == start && start))
            return nullptr;
        const QString haystack = matchCase ? GetItemText(item) : GetItemText(item).toLower();
        // Each occurrence is tried until one stands as a whole word. For example, "cat" in "concat
        // cat" fails at 3, after 'n', and passes at 7, after a space, at the end of the text.
        for (qsizetype at = haystack.indexOf(needle); at >= 0;
             at = haystack.indexOf(needle, at + 1)) {
            const qsizetype end = at + needle.size();
            const bool before = at > 0 && IsWordCharacter(haystack[at - 1]);
            const bool after = end < haystack.size() && IsWordCharacter(haystack[end]);
            if (!wholeWord || (!before && !after)) {
                if (IsFindValid(item))
                    return item;
                // An item that IsFindValid rejects is skipped, and the search moves on to the next
                // item.
                break;
            }
        }
    }
    return nullptr;
}

QString CXHtmlTree::OnToolTipText(const QPoint& point)
{
    unsigned flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    const XHTMLTREEDATA* record = Record(item);
    // Tips appear only over an item's own area, never for separators or items without a record.
    if (!item || !record || record->bSeparator || !(flags & TVHT_ONITEM))
        return {};
    // Without its own tooltip, an item gets one only when its text, at its last paint, ran past 3
    // pixels from the viewport's right edge.
    if (record->strToolTip.isEmpty() && record->nRightEdge <= viewport()->width() - 3)
        return {};
    XHTMLTREEMSGDATA ask;
    ask.code = XHTMLTREE_DISPLAY_TOOLTIP;
    ask.hItem = item;
    // A nonzero answer to the XHTMLTREE_DISPLAY_TOOLTIP notification suppresses the tip.
    if (Notify(ask) != 0)
        return {};
    const QString tip = record->strToolTip.isEmpty() ? GetItemText(item) : record->strToolTip;
    return tip.left(kToolTipLength);
}

bool CXHtmlTree::viewportEvent(QEvent* event)
{
    // Tooltip events are fully handled here and never reach the base. An empty tip hides any tip
    // already shown.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = m_toolTips ? OnToolTipText(help->pos()) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return CTreeCtrl::viewportEvent(event);
}
