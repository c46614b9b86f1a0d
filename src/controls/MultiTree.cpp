/*
 * Turns the single-caret tree into a multi-selection tree. Each item's selection is kept in its
 * native TVIS_SELECTED bit, and the tree's current item acts as a caret that moves apart from that
 * selection. Mouse presses, releases and moves, the arrow keys and the band timer all end in
 * SetItemState. For the TVIS_SELECTED bit, SetItemState asks the owner through Notify and then
 * emits TVN_SELCHANGED, so each change is reported item by item. The handlers share three pieces
 * of state: m_anchor starts Shift ranges, m_press holds a press on an item until it becomes a
 * click or a drag, and m_band carries the rectangle from StartBand through MoveBand to EndBand.
 */
#include "controls/MultiTree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>

CMultiTree::CMultiTree(QWidget* parent) : CTreeCtrl(parent)
{
    // The band is a child of the viewport, so the geometry MoveBand gives it is in viewport
    // coordinates.
    m_rubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
    m_rubberBand->hide();
    // When the first end of the ranges leaves the tree, alone or with its parent, the next
    // range starts at the caret.
    m_anchorWatches[0] = connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
                                 [this](const QModelIndex& parent, int first, int last) {
                                     // The walk climbs from the anchor to the root and compares
                                     // each level's parent index and row with the removed span.
                                     // Example: rows 2 to 4 of a parent go, and the anchor's
                                     // grandparent is row 3 of that parent, so the anchor is
                                     // cleared.
                                     for (HTREEITEM walk = m_anchor; walk; walk = walk->parent()) {
                                         const QModelIndex index = indexFromItem(walk);
                                         if (index.parent() == parent && index.row() >= first &&
                                             index.row() <= last) {
                                             m_anchor = nullptr;
                                             break;
                                         }
                                     }
                                 });
    // The two connections are kept so the destructor can cut exactly these handlers and no others.
    m_anchorWatches[1] = connect(model(), &QAbstractItemModel::modelAboutToBeReset, this,
                                 [this] { m_anchor = nullptr; });
}

CMultiTree::~CMultiTree()
{
    // The tree widget deletes its model after this part of the object is gone, and the model
    // announces a reset on its way out: the handlers above must not hear it.
    for (const QMetaObject::Connection& watch : m_anchorWatches)
        disconnect(watch);
}

unsigned CMultiTree::GetItemState(HTREEITEM item, unsigned mask) const
{
    // The native focus bit is masked out and replaced by a comparison with currentItem, so only
    // the caret reports TVIS_FOCUSED and a null item never does.
    unsigned state = GetNativeState(item, mask & ~TVIS_FOCUSED);
    if ((mask & TVIS_FOCUSED) && item && item == currentItem())
        state |= TVIS_FOCUSED;
    return state;
}

// setCurrentItem may leave the current item where it was, so success is read back rather than
// assumed.
bool CMultiTree::MoveCaret(HTREEITEM item)
{
    setCurrentItem(item);
    return currentItem() == item;
}

bool CMultiTree::SetItemState(HTREEITEM item, unsigned state, unsigned mask)
{
    if (!item)
        return false;
    // In single mode the focus bit is only a caret move, and the other bits go to the native state
    // without reports. A failed move leaves every bit untouched.
    if (!m_multi) {
        if ((mask & TVIS_FOCUSED) && (state & TVIS_FOCUSED) && !MoveCaret(item))
            return false;
        SetNativeState(item, state, mask & ~TVIS_FOCUSED);
        return true;
    }
    // These four values are read before any move, because MoveCaret changes them and the branches
    // below need them as they were.
    HTREEITEM caret = currentItem();
    const bool isCaret = item == caret;
    const bool caretSelected = caret && IsSelected(caret);
    const bool itemSelected = IsSelected(item);

    if ((mask & TVIS_FOCUSED) && (state & TVIS_FOCUSED)) {
        // Example: caret B is selected, and C is asked for TVIS_SELECTED and TVIS_FOCUSED. The
        // caret moves to C and B is reselected natively. Because C was not the caret, the
        // selection bit is dropped below, so no TVN_SELCHANGING or TVN_SELCHANGED is sent.
        if (!isCaret && caretSelected) {
            // The caret moves; every other selection stays, the old caret's too.
            if (!MoveCaret(item))
                return false;
            SetNativeState(caret, TVIS_SELECTED, TVIS_SELECTED);
        } else if (!MoveCaret(item)) {
            return false;
        }
        // The native move has selected the item.
        if (mask & TVIS_SELECTED) {
            // A requested selection is already in place unless the item was an unselected caret,
            // which the move did not select. A requested deselection keeps its bit so that it is
            // reported.
            if ((state & TVIS_SELECTED) && !(isCaret && !caretSelected))
                mask &= ~TVIS_SELECTED;
        } else if (!itemSelected) {
            mask |= TVIS_SELECTED;
            state &= ~TVIS_SELECTED;
        }
    } else if ((mask & TVIS_FOCUSED) && isCaret) {
        // The caret gives up the focus: every selection goes, without reports.
        for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk))
            SetNativeState(walk, 0, TVIS_SELECTED);
        MoveCaretSilently(nullptr);
        // Unless a deselection is also asked, the item keeps the selection it had, restored
        // natively, and needs no report. A requested deselection stays in the mask and is reported
        // below.
        if (!(mask & TVIS_SELECTED) || (state & TVIS_SELECTED)) {
            if (itemSelected)
                SetNativeState(item, TVIS_SELECTED, TVIS_SELECTED);
            mask &= ~TVIS_SELECTED;
        }
    }

    // The owner sees TVN_SELCHANGING with the item as the new item when selecting and as the old
    // item when deselecting. A non-zero answer leaves the native bit as it was and returns false.
    // m_notifying is true only while the owner is asked or told, and IsNotifying exposes it.
    if (mask & TVIS_SELECTED) {
        const bool select = (state & TVIS_SELECTED) != 0;
        NMTREEVIEW report =
            Report(TVN_SELCHANGING, select ? nullptr : item, select ? item : nullptr);
        m_notifying = true;
        const LRESULT answer = Notify(report);
        m_notifying = false;
        if (answer != 0)
            return false;
        SetNativeState(item, select ? unsigned(TVIS_SELECTED) : 0u, TVIS_SELECTED);
        // The question's report is reused, so TVN_SELCHANGED carries the same old and new items.
        report.code = TVN_SELCHANGED;
        m_notifying = true;
        EmitReport(report);
        m_notifying = false;
        mask &= ~TVIS_SELECTED;
    }
    // Other state bits go straight to the native state once the selection has been handled.
    const unsigned rest = mask & ~(TVIS_FOCUSED | TVIS_SELECTED);
    if (rest)
        SetNativeState(item, state, rest);
    return true;
}

// The queries below walk only visible items in display order, so items under a collapsed parent
// are never seen by them.
HTREEITEM CMultiTree::GetFirstSelectedItem() const
{
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk))
        if (IsSelected(walk))
            return walk;
    return nullptr;
}

HTREEITEM CMultiTree::GetNextSelectedItem(HTREEITEM item) const
{
    // The walk starts after item itself, so passing the last selected item returns null.
    for (HTREEITEM walk = GetNextVisibleItem(item); walk; walk = GetNextVisibleItem(walk))
        if (IsSelected(walk))
            return walk;
    return nullptr;
}

HTREEITEM CMultiTree::GetLastSelectedItem() const
{
    HTREEITEM last = nullptr;
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk))
        if (IsSelected(walk))
            last = walk;
    return last;
}

int CMultiTree::GetSelectedCount() const
{
    int count = 0;
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk))
        count += IsSelected(walk);
    return count;
}

void CMultiTree::GetSelectedList(QList<HTREEITEM>& list) const
{
    // The list is emptied first, so it comes back empty when nothing visible is selected.
    list.clear();
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk))
        if (IsSelected(walk))
            list.append(walk);
}

void CMultiTree::SelectAll(bool select)
{
    SelectAllExcept(select, nullptr);
}

void CMultiTree::SelectAllExcept(bool select, HTREEITEM except)
{
    // Each change goes through SetItemState one item at a time, so the owner is asked per item and
    // may refuse some while the rest change. except is skipped whatever its state.
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk))
        if (walk != except && IsSelected(walk) != select)
            SetItemState(walk, select ? unsigned(TVIS_SELECTED) : 0u, TVIS_SELECTED);
}

void CMultiTree::SelectRange(HTREEITEM first, HTREEITEM last, bool deselectOutside)
{
    // The range runs from whichever end comes first in display order to the other end, so the
    // order of first and last does not matter. Example: with visible A, B, C, D, first D and last
    // B, the walk enters at B and selects B, C and D. If only one end is visible, the range runs
    // to the last visible item; if neither is, nothing is selected.
    bool inside = false;
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk)) {
        const bool end = walk == first || walk == last;
        const bool entering = end && !inside;
        if (entering)
            inside = true;
        if (inside) {
            // Items that are already selected get no report.
            if (!IsSelected(walk))
                SetItemState(walk, TVIS_SELECTED, TVIS_SELECTED);
            // The range ends at the other end, or at once when both ends are the same item.
            if (end && (!entering || first == last))
                inside = false;
        } else if (deselectOutside && IsSelected(walk)) {
            SetItemState(walk, 0, TVIS_SELECTED);
        }
    }
}

// Only direct children are walked, through sibling links. Recursion enters only expanded children,
// so descendants of a collapsed child keep their state. A caret anywhere in the visited subtree
// makes the result true.
bool CMultiTree::SelectChildren(HTREEITEM item, bool select, bool recurse)
{
    bool caretSeen = false;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
        if (IsSelected(child) != select)
            SetItemState(child, select ? unsigned(TVIS_SELECTED) : 0u, TVIS_SELECTED);
        caretSeen = caretSeen || child == currentItem();
        if (recurse && IsExpanded(child))
            caretSeen = SelectChildren(child, select, true) || caretSeen;
    }
    return caretSeen;
}

void CMultiTree::FocusItem(HTREEITEM item)
{
    // With an item, the caret moves and every selection is kept. With null, the caret loses focus:
    // in multi mode the other visible selections are cleared natively and only the caret's own
    // selection stays. With no caret, nothing happens.
    if (item)
        SetItemState(item, TVIS_FOCUSED, TVIS_FOCUSED);
    else if (HTREEITEM caret = currentItem())
        SetItemState(caret, 0, TVIS_FOCUSED);
}

void CMultiTree::OnItemExpanding(HTREEITEM item, unsigned code)
{
    // Cleared first, so Expand never acts on an item left over from an earlier collapse.
    m_collapsingCaret = nullptr;
    if (!m_multi || code != TVE_COLLAPSE)
        return;
    // The items that the collapse hides give up their selection.
    HTREEITEM caret = currentItem();
    bool caretHidden = false;
    // The hidden items are the descendants of item that follow it in display order, and the walk
    // stops at the first item outside the branch. It runs only while item still shows as expanded,
    // before the collapse has taken effect.
    for (HTREEITEM walk = GetNextVisibleItem(item); walk && item->isExpanded();
         walk = GetNextVisibleItem(walk)) {
        bool below = false;
        for (HTREEITEM parent = walk->parent(); parent && !below; parent = parent->parent())
            below = parent == item;
        if (!below)
            break;
        // Each hidden selection is dropped through SetItemState, so each is reported and the owner
        // may refuse it.
        if (IsSelected(walk))
            SetItemState(walk, 0, TVIS_SELECTED);
        caretHidden = caretHidden || walk == caret;
    }
    if (caretHidden) {
        // Expand reads this after the base collapse to put the caret on the collapsed item. When
        // that item is unselected, every visible selection is also cleared natively, without
        // reports.
        m_collapsingCaret = item;
        if (!IsSelected(item))
            for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk))
                SetNativeState(walk, 0, TVIS_SELECTED);
    }
}

bool CMultiTree::Expand(HTREEITEM item, unsigned code)
{
    const bool result = CTreeCtrl::Expand(item, code);
    if (m_collapsingCaret) {
        // The caret went out of sight: it moves to the collapsed item, selecting nothing.
        MoveCaretSilently(m_collapsingCaret);
        m_collapsingCaret = nullptr;
    }
    return result;
}

void CMultiTree::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    // Single mode and other buttons keep the base behaviour entirely.
    if (!m_multi || (button != Qt::LeftButton && button != Qt::RightButton)) {
        CTreeCtrl::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    unsigned flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    // A press on the expand button goes to the base class so it expands or collapses the item, and
    // no press is tracked.
    if (item && flags == TVHT_ONITEMBUTTON) {
        CTreeCtrl::mousePressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Empty space, or any part of a row outside TVHT_ONITEM, starts a selection rectangle instead.
    if (!item || !(flags & TVHT_ONITEM)) {
        StartBand(point, button, modifiers);
        return;
    }
    // Recorded before any change, so the release can tell a press on an already selected item from
    // one that selected it.
    const bool wasSelected = IsSelected(item);
    if (button == Qt::RightButton) {
        // A plain right press on a selected item keeps the whole selection and moves only the
        // caret. On an unselected item, the selection becomes that item alone.
        if (!shift && !ctrl) {
            if (!IsSelected(item))
                SelectAllExcept(false, item);
            SetItemState(item, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
        } else if (ctrl && !shift) {
            // Ctrl with the right button only sets the anchor for a later Shift range. Shift with
            // the right button changes nothing here.
            m_anchor = item;
        }
    } else if (shift) {
        // Without an anchor, the range starts at the caret; with no caret either, it is the
        // clicked item alone. With Ctrl, the range is added to the selection instead of replacing
        // it.
        if (!m_anchor)
            m_anchor = currentItem();
        SelectRange(m_anchor ? m_anchor : item, item, !ctrl);
        SetItemState(item, TVIS_FOCUSED, TVIS_FOCUSED);
    } else {
        // Only a plain press on an unselected item changes the selection now. A Ctrl press, or a
        // press on a selected item, leaves the selection to the release or to a drag.
        if (!ctrl && !IsSelected(item)) {
            SelectAllExcept(false, item);
            SetItemState(item, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
        }
        // Any left press without Shift ends the current range, so the next Shift press anchors at
        // the caret.
        m_anchor = nullptr;
    }
    // Every press on an item is tracked, right presses included, until mouseMoveEvent turns it
    // into a drag or mouseReleaseEvent into a click.
    m_press.Active = true;
    m_press.Item = item;
    m_press.Button = button;
    m_press.Modifiers = modifiers;
    m_press.Point = point;
    m_press.WasSelected = wasSelected;
}

void CMultiTree::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_band.Active) {
        MoveBand(point);
        return;
    }
    if (!m_press.Active) {
        CTreeCtrl::mouseMoveEvent(event);
        return;
    }
    // Movement within the platform's drag distance, measured as Manhattan length, still counts as
    // a click.
    if ((point - m_press.Point).manhattanLength() <= QApplication::startDragDistance())
        return;
    // A drag.
    const SPress press = m_press;
    // The press is cleared first, so the release after a drag finds no press and goes to the base
    // class.
    m_press = SPress();
    // The dragged item becomes selected and becomes the caret, other selections kept, before the
    // owner hears of the drag.
    SetItemState(press.Item, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
    if (!m_noDrag) {
        NMTREEVIEW report = Report(press.Button == Qt::LeftButton ? TVN_BEGINDRAG : TVN_BEGINRDRAG,
                                   nullptr, press.Item);
        // ptDrag is the press point in viewport coordinates, not the point where the threshold was
        // crossed.
        report.ptDrag = press.Point;
        EmitReport(report);
    }
}

void CMultiTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_band.Active) {
        // Any left or right release ends the band, not only a release of the button that started
        // it.
        if (event->button() == m_band.Button || event->button() == Qt::LeftButton ||
            event->button() == Qt::RightButton)
            EndBand(false);
        return;
    }
    // A release of a button other than the pressed one leaves the press tracked.
    if (!m_press.Active || event->button() != m_press.Button) {
        CTreeCtrl::mouseReleaseEvent(event);
        return;
    }
    const SPress press = m_press;
    m_press = SPress();
    HTREEITEM item = press.Item;
    const bool shift = press.Modifiers & Qt::ShiftModifier;
    const bool ctrl = press.Modifiers & Qt::ControlModifier;
    if (press.Button == Qt::LeftButton && !shift) {
        // A left release without Shift on an item that was selected before the press opens its
        // label editor and sends no click report.
        if (press.WasSelected) {
            EditLabel(item);
            return;
        }
        // Ctrl toggles the item. A plain release makes the item the only selected one; this
        // repeats without reports when the press already did it.
        if (ctrl) {
            SetItemState(item, IsSelected(item) ? 0u : unsigned(TVIS_SELECTED), TVIS_SELECTED);
        } else {
            SelectAllExcept(false, item);
            SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        }
        SetItemState(item, TVIS_FOCUSED, TVIS_FOCUSED);
    }
    // Right releases and Shift releases change no selection here, because the press already did
    // their work.
    Click(item, press.Button);
}

void CMultiTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // In multi mode the base class never sees a double click, so any double-click handling of its
    // own does not run.
    if (!m_multi) {
        CTreeCtrl::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double click is a press.
    mousePressEvent(event);
}

void CMultiTree::Click(HTREEITEM item, Qt::MouseButton button)
{
    // The widget takes keyboard focus before the owner hears of the click, and the clicked item is
    // the report's new item.
    setFocus(Qt::MouseFocusReason);
    EmitReport(Report(button == Qt::LeftButton ? NM_CLICK : NM_RCLICK, nullptr, item));
}

QPoint CMultiTree::ContentOffset() const
{
    // Adding these scroll offsets turns a viewport point into a content point. Example: a press at
    // y 50 with vertical offset 100 stores 150, and after a scroll to offset 120 the start is
    // drawn at y 30.
    return {horizontalOffset(), verticalOffset()};
}

void CMultiTree::StartBand(const QPoint& point, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers)
{
    setFocus(Qt::MouseFocusReason);
    m_band = SBand();
    m_band.Active = true;
    m_band.Button = button;
    m_band.Modifiers = modifiers;
    m_band.Start = point + ContentOffset();
    m_band.Last = point;
    // With Shift or Ctrl the current selection is remembered, so the band adds to it or toggles
    // it. Without a modifier, Remembered stays empty and the band replaces the selection.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk))
            if (IsSelected(walk))
                m_band.Remembered.insert(walk);
    // The timer keeps the band moving and the tree scrolling while the cursor is outside the
    // viewport and not moving.
    m_bandTimer.start(kBandScrollInterval, this);
}

void CMultiTree::MoveBand(const QPoint& point)
{
    m_band.Last = point;
    const QPoint start = m_band.Start - ContentOffset();
    // Nothing changes until the cursor has moved past the drag distance from the start, so a click
    // on empty space stays a click.
    if (!m_band.Moved) {
        if ((point - start).manhattanLength() <= QApplication::startDragDistance())
            return;
        m_band.Moved = true;
        // The first real move of a band without modifiers clears the selection, with each change
        // reported.
        if (!(m_band.Modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            SelectAll(false);
    }
    // Outside the window the tree scrolls a line towards the cursor.
    const QRect client = viewport()->rect();
    // One line is scrolled per call, so the scroll speed follows mouse moves and timer ticks.
    if (point.y() < client.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() > client.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (point.x() < client.left())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.x() > client.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);

    // The start is converted back to viewport coordinates after the scroll above, so the band
    // follows the content. normalized lets the cursor lie above or to the left of the start.
    const QRect band = QRect(m_band.Start - ContentOffset(), point).normalized();
    const bool ctrl = m_band.Modifiers & Qt::ControlModifier;
    const bool shift = m_band.Modifiers & Qt::ShiftModifier;
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextVisibleItem(walk)) {
        const QRect area = m_bandText ? GetItemRect(walk, true) : GetItemRect(walk, false);
        const bool remembered = m_band.Remembered.contains(walk);
        const bool selected = IsSelected(walk);
        // Outside the band, each visible item returns to its remembered state. Inside,
        // unremembered items are selected, remembered ones are deselected with Ctrl, and with
        // Shift alone they stay selected but are forgotten. After that they behave like items the
        // band selected.
        if (!area.intersects(band)) {
            if (selected && !remembered)
                SetItemState(walk, 0, TVIS_SELECTED);
            else if (remembered && !selected)
                SetItemState(walk, TVIS_SELECTED, TVIS_SELECTED);
        } else if (!remembered) {
            if (!selected)
                SetItemState(walk, TVIS_SELECTED, TVIS_SELECTED);
        } else if (ctrl) {
            if (selected)
                SetItemState(walk, 0, TVIS_SELECTED);
        } else if (shift) {
            m_band.Remembered.remove(walk);
        }
    }
    // Only the drawn rectangle is clipped to the viewport; the test above uses the unclipped band.
    m_rubberBand->setGeometry(band.intersected(client.adjusted(0, 0, 1, 1)));
    m_rubberBand->show();
}

void CMultiTree::EndBand(bool cancelled)
{
    m_bandTimer.stop();
    m_rubberBand->hide();
    // The band is copied and reset first, so its state is cleared whatever follows.
    const SBand band = m_band;
    m_band = SBand();
    // A cancelled band sends nothing; the Escape handler has already cleared the selection.
    if (cancelled)
        return;
    // A band that never passed the drag distance is a click on empty space, and without modifiers
    // it clears the selection.
    if (!band.Moved && !(band.Modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
        SelectAll(false);
    EmitReport(Report(band.Button == Qt::RightButton ? NM_RCLICK : NM_CLICK, nullptr, nullptr));
}

void CMultiTree::timerEvent(QTimerEvent* event)
{
    // Only the band timer is handled here, and a tick after the band ended stops it.
    if (event->timerId() != m_bandTimer.timerId()) {
        CTreeCtrl::timerEvent(event);
        return;
    }
    if (!m_band.Active) {
        m_bandTimer.stop();
        return;
    }
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    // Ticks move the band only while the cursor is outside the viewport, scrolling one line per 75
    // ms step. Inside the viewport, mouseMoveEvent does that work.
    if (!viewport()->rect().contains(cursor))
        MoveBand(cursor);
}

void CMultiTree::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels the band and clears the whole selection, remembered items included.
    if (m_band.Active && event->key() == Qt::Key_Escape) {
        SelectAll(false);
        EndBand(true);
        return;
    }
    const int key = event->key();
    // Only Up and Down get multi-select handling, and not while a label is being edited.
    if (!m_multi || IsEditingLabel() || (key != Qt::Key_Up && key != Qt::Key_Down)) {
        CTreeCtrl::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    HTREEITEM caret = currentItem();
    // The anchor is taken from the caret only when there is none, so a run of Shift arrows keeps
    // its first caret as the fixed end. Example: from caret B, Shift+Down selects B to C, and
    // another Shift+Down selects B to D.
    if (!m_anchor)
        m_anchor = caret;
    // A plain arrow ends the range and clears the selection before the base class moves the caret.
    if (!shift && !ctrl) {
        m_anchor = nullptr;
        SelectAll(false);
        CTreeCtrl::keyPressEvent(event);
        return;
    }
    // At the first or last visible item, the target stays at the caret.
    HTREEITEM target = key == Qt::Key_Up ? GetPrevVisibleItem(caret) : GetNextVisibleItem(caret);
    if (!target)
        target = caret;
    if (ctrl && !shift) {
        // Only the caret moves; the selections stay.
        SetItemState(target, TVIS_FOCUSED, TVIS_FOCUSED);
        scrollToItem(target);
        return;
    }
    // With Shift, the base class moves the caret first. The range from the anchor to the target
    // then replaces the selection, whether Ctrl is held or not.
    CTreeCtrl::keyPressEvent(event);
    SelectRange(m_anchor, target, true);
}

void CMultiTree::focusInEvent(QFocusEvent* event)
{
    CTreeCtrl::focusInEvent(event);
    viewport()->update();
}

void CMultiTree::focusOutEvent(QFocusEvent* event)
{
    CTreeCtrl::focusOutEvent(event);
    viewport()->update();
}
