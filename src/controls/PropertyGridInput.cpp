// The property grid's mouse and keyboard input and its editors: focusing rows, collapsing
// sections, resizing the name column, scrolling, opening the editor of the focused item and
// storing what comes back.
#include "controls/ControlDialogs.h"
#include "controls/DynDialogEx.h"
#include "controls/PropertyGrid.h"
#include "controls/PropertyGridCombo.h"
#include "controls/PropertyGridDirectoryPicker.h"
#include "controls/PropertyGridInPlaceEdit.h"
#include "controls/PropertyGridMonthCalCtrl.h"
#include "controls/PropertyGridValueText.h"
#include "controls/WindowStyles.h"
#include "grid/TitleTip.h"
#include "menus/ContextMenuKey.h"
#include "menus/PopupPlacement.h"
#include "platform/WindowServices.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <optional>

namespace {
CPoint PointOf(const QMouseEvent* event)
{
    return CPoint(event->position().toPoint());
}
} // namespace

void CPropertyGrid::TakeFocus()
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

// The press is handled in a fixed order: the tip goes, the grid takes the keyboard, any open
// editor closes, and then the first of these that the point hits wins: the focused row's button, a
// custom item that takes the mouse, the gutter, a section title, an item row. Only the left button
// is handled here; other buttons go to the base class.
void CPropertyGrid::mousePressEvent(QMouseEvent* event)
{
    HideTitleTip();
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Taking the focus ends an open in-place edit, which stores its value first.
    TakeFocus();
    CloseEditor();
    const CPoint point = PointOf(event);
    // A click on a value that was released elsewhere is over: this press starts afresh.
    m_valueClicked = false;

    // The button only looks pushed on the press; the editor opens on the release, and only when
    // the release is still over the button (see mouseReleaseEvent).
    if (m_rcButton.PtInRect(point)) {
        m_buttonPushed = m_buttonDepressed = true;
        viewport()->update();
        return;
    }
    // A custom item with no editor of its own may claim the mouse: when its OnLButtonDown returns
    // true, later moves and the release go to it until the button comes up.
    if (CItem* focused = FocusedItem();
        focused && focused->m_type == IT_CUSTOM && focused->GetEditMode() == EDIT_NONE &&
        focused->m_pCustom && focused->m_pCustom->OnLButtonDown(focused->m_rcValue, point)) {
        m_customCapture = true;
        viewport()->update();
        return;
    }
    // A press within 2 pixels of either side of the gutter starts a drag; with the gutter at 120,
    // x from 118 to 122 qualifies.
    if (std::abs(point.x - m_gutter) < 3) {
        m_resizing = true;
        m_dragPoint = point;
        viewport()->setCursor(Qt::SizeHorCursor);
        viewport()->update();
        return;
    }

    // From here on the press always focuses again: a press that lands on no row leaves nothing
    // focused and no button.
    m_focusedSection = NO_SECTION;
    m_focusedItem = NO_ITEM;
    m_rcButton.SetRectEmpty();
    // Title rows exist only in categorized mode, so the other modes skip straight to the items.
    if (m_displayMode == DM_CATEGORIZED) {
        for (CSection& section : m_sections) {
            if (section.m_rcSign.PtInRect(point)) {
                section.m_collapsed = !section.m_collapsed;
                m_focusedSection = section.m_hSection;
                // RecalcLayout and not just Arrange, because collapsing or expanding changes the
                // content height and with it the scroll range.
                RecalcLayout();
                return;
            }
            if (section.m_rcTitle.PtInRect(point)) {
                m_focusedSection = section.m_hSection;
                Arrange();
                return;
            }
        }
    }
    // Items of collapsed sections are hidden only in categorized mode; the flat modes show and
    // hit-test every item.
    for (CSection& section : m_sections) {
        if (section.m_collapsed && m_displayMode == DM_CATEGORIZED)
            continue;
        for (CItem& item : section.m_items) {
            if (!item.m_rcName.PtInRect(point) && !item.m_rcValue.PtInRect(point))
                continue;
            // A disabled item that may not take the focus lets the press fall through to later
            // items, and usually ends with nothing focused.
            if (!item.m_editable && !m_focusDisabled)
                continue;
            m_focusedItem = item.m_hItem;
            // Only an enabled value opens its editor on the click.
            const int editMode = item.GetEditMode();
            // Only recorded here; mouseReleaseEvent opens the editor when the release is again
            // over the focused item's value, so a drag off the value cancels it.
            if (item.m_rcValue.PtInRect(point))
                m_valueClicked =
                    item.m_editable && (editMode == EDIT_INPLACE || editMode == EDIT_DROPDOWN);
            Arrange();
            return;
        }
    }
    Arrange();
}

// Each branch matches the state the last press left: custom capture, pushed button, gutter drag,
// or plain hovering when none of those applies.
void CPropertyGrid::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint point = PointOf(event);
    if (m_customCapture) {
        if (CItem* focused = FocusedItem(); focused && focused->m_pCustom)
            focused->m_pCustom->OnMouseMove(focused->m_rcValue, point);
        viewport()->update();
    } else if (m_buttonPushed) {
        // The button shows pushed only while the pointer is over it; releasing elsewhere then
        // opens nothing.
        m_buttonDepressed = m_rcButton.PtInRect(point);
        viewport()->update();
    } else if (m_resizing) {
        // The gutter follows the movement since the last move. It is held between a fifth and four
        // fifths of the width (100 to 400 at a width of 500), and then WithinLeastColumns has the
        // last word. The new place is stored as the share the gutter keeps on later resizes.
        const int width = ClientWidth();
        m_gutter += point.x - m_dragPoint.x;
        m_gutter = std::max(m_gutter, width / 5);
        m_gutter = std::min(m_gutter, width * 4 / 5);
        m_gutter = WithinLeastColumns(m_gutter);
        KeepGutterShare();
        m_dragPoint = point;
        Arrange();
    } else if (!m_editor) {
        const bool overGutter = std::abs(point.x - m_gutter) < 3;
        viewport()->setCursor(overGutter ? Qt::SizeHorCursor : Qt::ArrowCursor);
        // No tip hides the gutter from the user about to drag it.
        if (overGutter)
            HideTitleTip();
        else
            TrackTitleTip(point);
    }
}

// The tip first gets the move itself, so it can hide once the point leaves what it was showing.
// Then the item under the point, if any, decides what it shows. Titles never get a tip.
void CPropertyGrid::TrackTitleTip(CPoint point)
{
    if (m_titleTip)
        m_titleTip->OnMouseMove(point);
    for (const CSection& section : m_sections) {
        for (const CItem& item : section.m_items) {
            // Only the rows drawn have a value rectangle.
            if (item.m_rcValue.IsRectEmpty())
                continue;
            const bool onName = item.m_rcName.PtInRect(point);
            if (!onName && !item.m_rcValue.PtInRect(point))
                continue;
            const STextRoom room = onName ? NameRoom(item) : ValueRoom(item);
            // Nothing to show for this cell: return without touching the tip again, leaving it as
            // OnMouseMove left it.
            if (room.Whole.isEmpty())
                return;
            // The tip is made on first use, as a child of the viewport, and is reused after that.
            if (!m_titleTip)
                m_titleTip = new CTitleTip(viewport());
            // Show gets the cell's name or value rectangle along with the text rectangle, so the
            // tip knows the area it belongs to.
            m_titleTip->Show(room.Rect, room.Whole, onName ? item.m_rcName : item.m_rcValue,
                             room.Font);
            return;
        }
    }
}

void CPropertyGrid::HideTitleTip()
{
    if (m_titleTip)
        m_titleTip->Hide();
}

// The release completes whatever the press started. Each state flag is cleared before any callback
// or editor runs, so a callback or modal dialog that feeds events back into the grid finds no
// stale state.
void CPropertyGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const CPoint point = PointOf(event);
    if (m_customCapture) {
        m_customCapture = false;
        viewport()->update();
        if (CItem* focused = FocusedItem(); focused && focused->m_pCustom)
            focused->m_pCustom->OnLButtonUp(focused->m_rcValue, point);
    } else if (m_buttonPushed || m_valueClicked) {
        m_buttonPushed = m_buttonDepressed = false;
        viewport()->update();
        const CItem* focused = FocusedItem();
        const bool valueClicked = m_valueClicked;
        m_valueClicked = false;
        // OpenEditor may run a modal dialog, which is why the flags above are already reset by
        // this point.
        if (m_rcButton.PtInRect(point) ||
            (valueClicked && focused && focused->m_rcValue.PtInRect(point)))
            OpenEditor();
    } else if (m_resizing) {
        // Ending a gutter drag puts back the arrow cursor; the gutter has already been placed by
        // the last move.
        m_resizing = false;
        viewport()->setCursor(Qt::ArrowCursor);
    }
}

// Qt sends press and release before the double click, so the first click has already focused the
// row and may have opened a drop-down. CloseEditor drops that before the value changes. A double
// click on a title toggles its section.
void CPropertyGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    HideTitleTip();
    if (event->button() != Qt::LeftButton)
        return;
    if (CItem* item = FocusedItem()) {
        const HITEM handle = item->m_hItem;
        // Undefined booleans and combos are not cycled; they keep their undefined text until an
        // editor sets a value.
        if (item->m_type == IT_BOOLEAN && item->m_editable && !item->m_values.Undefined) {
            CloseEditor();
            item->m_values.Bool = !item->m_values.Bool;
            NotifyChanged(handle);
        } else if (item->m_type == IT_COMBO && item->m_editable && !item->m_values.Undefined &&
                   !item->m_options.isEmpty()) {
            CloseEditor();
            // The index may lie outside the options (shown as its text); the next one is in.
            const int count = int(item->m_options.size());
            // The combo moves to the next option, wrapping around, and the double modulo also
            // handles negative indexes. With 3 options: 2 goes to 0, 7 goes to 2, and -5 goes to
            // 2.
            item->m_values.Integer = ((item->m_values.Integer + 1) % count + count) % count;
            NotifyChanged(handle);
        } else if (item->GetEditMode() == EDIT_MODAL) {
            // RunDialogEditor itself refuses items that are not editable.
            RunDialogEditor(*item);
        }
    } else if (CSection* section = FindSectionPtr(m_focusedSection)) {
        section->m_collapsed = !section->m_collapsed;
        RecalcLayout();
    }
}

// Rows in keyboard order. In categorized mode each section gives its title and then, unless
// collapsed, its items; the other modes give every item in section order, the alphabetical mode
// included. The pointers point into m_sections and hold only until the contents change.
std::vector<CPropertyGrid::SRow> CPropertyGrid::NavigationRows()
{
    std::vector<SRow> rows;
    for (CSection& section : m_sections) {
        if (m_displayMode == DM_CATEGORIZED) {
            rows.push_back({&section, nullptr});
            if (section.m_collapsed)
                continue;
        }
        for (CItem& item : section.m_items)
            rows.push_back({&section, &item});
    }
    return rows;
}

// Title rows can always take the focus; disabled items only when m_focusDisabled is set.
bool CPropertyGrid::CanFocus(const SRow& row) const
{
    return !row.Item || row.Item->m_editable || m_focusDisabled;
}

bool CPropertyGrid::IsFocused(const SRow& row) const
{
    return row.Item ? row.Item->m_hItem == m_focusedItem
                    : row.Section->m_hSection == m_focusedSection;
}

// Exactly one of the two handles is set, so a title and an item are never focused together.
void CPropertyGrid::FocusRow(const SRow& row)
{
    m_focusedSection = row.Item ? NO_SECTION : row.Section->m_hSection;
    m_focusedItem = row.Item ? row.Item->m_hItem : NO_ITEM;
}

// Moves to the next or previous focusable row, wrapping at both ends, then brings it into view.
// Down with nothing focused starts from -1 and so lands on the first focusable row. Up with
// nothing focused does nothing.
void CPropertyGrid::MoveFocus(bool next)
{
    const std::vector<SRow> rows = NavigationRows();
    const auto isFocused = [this](const SRow& row) { return IsFocused(row); };
    const int count = int(rows.size());
    const auto current = std::find_if(rows.begin(), rows.end(), isFocused);
    const int at = current == rows.end() ? -1 : int(current - rows.begin());
    // The next row that can take the focus after a position, wrapping; -1 for none.
    const auto nextFrom = [&](int from) {
        for (int step = 1; step <= count; ++step) {
            // The double modulo wraps the index; with 4 rows, from 3 step 1 gives 0.
            const int i = ((from + step) % count + count) % count;
            if (CanFocus(rows[i]))
                return i;
        }
        return -1;
    };
    if (count == 0)
        return;
    if (next) {
        const int target = nextFrom(at < 0 ? -1 : at);
        // No row can take the focus at all: focus none.
        if (target < 0) {
            m_focusedSection = NO_SECTION;
            m_focusedItem = NO_ITEM;
        } else {
            FocusRow(rows[target]);
        }
    } else {
        if (at < 0)
            return;
        // The row whose next row is the focused one.
        for (int i = 0; i < count; ++i) {
            // The previous row is the focusable row whose next focusable row is the current one.
            // With rows title, disabled item, item and the last one focused, nextFrom(0) is 2, so
            // the title is chosen. The i != at test stops a lone focusable row from choosing
            // itself.
            if (CanFocus(rows[i]) && nextFrom(i) == at && i != at) {
                FocusRow(rows[i]);
                break;
            }
        }
    }
    Arrange();
    ScrollFocusedRowIntoView();
}

void CPropertyGrid::FocusRowInView()
{
    std::vector<SRow> rows = NavigationRows();
    // Only a focused row that shows keeps the keyboard: one in a collapsed section, or gone with
    // the contents, counts as none.
    if (std::none_of(rows.begin(), rows.end(),
                     [this](const SRow& row) { return IsFocused(row); })) {
        // The rows as they stand on the screen, from the top; the alphabetical mode shows its
        // items in another order than it walks them.
        const auto rowRect = [](const SRow& row) {
            return row.Item ? row.Item->m_rcName : row.Section->m_rcTitle;
        };
        // Sorting by top gives screen order; stable_sort keeps rows with equal tops, such as
        // unplaced rows, in keyboard order.
        std::stable_sort(rows.begin(), rows.end(), [&](const SRow& a, const SRow& b) {
            return rowRect(a).top < rowRect(b).top;
        });
        const CRect client(0, 0, viewport()->width(), viewport()->height());
        const auto wholly = [&](const SRow& row) {
            const CRect rect = rowRect(row);
            // Wholly in view means top and bottom inside the viewport. In a viewport 200 high, a
            // row from -5 to 15 is only partly in view.
            return !rect.IsRectEmpty() && rect.top >= 0 && rect.bottom <= client.bottom;
        };
        const auto partly = [&](const SRow& row) {
            CRect inside;
            return inside.IntersectRect(rowRect(row), client);
        };
        // An item's name shows the keyboard in the highlight, a title only in a dotted frame:
        // an item wholly in view first, then any row wholly in view, then a row cut by an edge,
        // which is then brought into view.
        const std::function<bool(const SRow&)> choices[] = {
            [&](const SRow& row) { return row.Item && wholly(row); }, wholly, partly};
        // The first kind of row that has a focusable candidate wins, and within it the topmost
        // row. When none matches, nothing is focused.
        for (const auto& choice : choices) {
            const auto found = std::find_if(rows.begin(), rows.end(), [&](const SRow& row) {
                return CanFocus(row) && choice(row);
            });
            if (found != rows.end()) {
                FocusRow(*found);
                break;
            }
        }
    }
    Arrange();
    ScrollFocusedRowIntoView();
}

// Outside categorized mode titles never show, so a focused section handle is ignored there; items
// of collapsed sections do not show and give no names.
std::optional<CPropertyGrid::SRowNames> CPropertyGrid::GetFocusedRowNames() const
{
    const bool titles = m_displayMode == DM_CATEGORIZED;
    for (const CSection& section : m_sections) {
        if (titles && section.m_hSection == m_focusedSection)
            return SRowNames{section.m_title, QString(), true};
        if (titles && section.m_collapsed)
            continue;
        for (const CItem& item : section.m_items)
            if (item.m_hItem == m_focusedItem)
                return SRowNames{section.m_title, item.m_name, false};
    }
    return std::nullopt;
}

bool CPropertyGrid::FocusRowNamed(const SRowNames& names)
{
    for (const SRow& row : NavigationRows()) {
        // The first row in keyboard order whose section title, title-or-item kind and item name
        // all match is used, so duplicate names resolve to the earliest row. Outside categorized
        // mode no title row exists to match.
        if (row.Section->m_title != names.Section || !row.Item != names.Title ||
            (row.Item && row.Item->m_name != names.Item) || !CanFocus(row))
            continue;
        FocusRow(row);
        Arrange();
        ScrollFocusedRowIntoView();
        return true;
    }
    return false;
}

void CPropertyGrid::focusInEvent(QFocusEvent* event)
{
    // The base handler runs first; whether a row is chosen depends on how the keyboard arrived.
    QAbstractScrollArea::focusInEvent(event);
    if (CameByKeyOrProgram(*event))
        FocusRowInView();
}

// Scrolls so the focused row stands at the top of the viewport whenever less than a whole line of
// it is visible. With a line height of 20: a row at -8 shows 12 pixels and scrolls by -8; a row at
// 190 in a 200-high view shows 10 and scrolls by 190, within the scroll range.
void CPropertyGrid::ScrollFocusedRowIntoView()
{
    CRect row;
    if (const CItem* item = FocusedItem())
        row = item->m_rcName;
    else if (const CSection* section = FindSectionPtr(m_focusedSection))
        row = section->m_rcTitle;
    if (row.IsRectEmpty())
        return;
    CRect inside;
    inside.IntersectRect(row, CRect(0, 0, viewport()->width(), viewport()->height()));
    if (inside.Height() != m_lineHeight)
        ScrollBy(row.top);
}

void CPropertyGrid::ScrollBy(int pixels)
{
    // Scrolling happens only when the vertical bar is set always on; with any other policy nothing
    // moves.
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn)
        return;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::clamp(bar->value() + pixels, bar->minimum(), bar->maximum()));
    // Rows are rearranged at once so that hit tests use the scrolled positions.
    Arrange();
}

// Leaving the control comes first, then the arrows, then typed characters; anything else goes to
// the base class. The section here is set only when a title is focused, so Left and Right on an
// item row just move the focus.
void CPropertyGrid::keyPressEvent(QKeyEvent* event)
{
    HideTitleTip();
    if (const std::optional<bool> next = LeaveControlDirection(*event)) {
        focusNextPrevChild(*next);
        event->accept();
        return;
    }
    CSection* section = FindSectionPtr(m_focusedSection);
    switch (event->key()) {
    case Qt::Key_Down:
        MoveFocus(true);
        return;
    case Qt::Key_Up:
        MoveFocus(false);
        return;
    case Qt::Key_Left:
        // Left on an expanded title collapses it; on a collapsed title, or on an item, it moves up
        // instead.
        if (section && !section->m_collapsed && m_displayMode == DM_CATEGORIZED) {
            section->m_collapsed = true;
            RecalcLayout();
        } else {
            MoveFocus(false);
        }
        return;
    case Qt::Key_Right:
        if (section && section->m_collapsed && m_displayMode == DM_CATEGORIZED) {
            section->m_collapsed = false;
            RecalcLayout();
        } else {
            MoveFocus(true);
        }
        return;
    default:
        break;
    }
    const QString text = event->text();
    // * and / expand and collapse every section; + and - act only on the focused title.
    if (text == u"*") {
        ExpandAll(true);
    } else if (text == u"/") {
        ExpandAll(false);
    } else if (text == u"+" || text == u"-") {
        if (section)
            ExpandSection(section->m_hSection, text == u"+");
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void CPropertyGrid::wheelEvent(QWheelEvent* event)
{
    // 120 is one standard wheel notch, and each notch scrolls three lines. Integer division drops
    // smaller deltas, so a 60 from a fine-grained wheel scrolls nothing. Up (+120) scrolls by -3
    // lines.
    const int notches = event->angleDelta().y() / 120;
    ScrollBy(-notches * 3 * m_lineHeight);
    // Accepted, so the wheel never scrolls a parent.
    event->accept();
}

void CPropertyGrid::OpenEditor()
{
    CItem* item = FocusedItem();
    if (!item)
        return;
    // Each edit mode opens its own kind of editor; EDIT_NONE opens nothing.
    switch (item->GetEditMode()) {
    case EDIT_DROPDOWN:
        OpenDropDown(*item);
        break;
    case EDIT_INPLACE:
        OpenInPlaceEdit(*item);
        break;
    case EDIT_MODAL:
        RunDialogEditor(*item);
        break;
    default:
        break;
    }
}

// The value column of the focused row, from the gutter to the button's right end, one line high
// and at least one pixel wide. Pop-ups use it to know which row they belong to.
QRect CPropertyGrid::RowOnScreen() const
{
    const QPoint topLeft = viewport()->mapToGlobal(QPoint(m_gutter, m_rcButton.top));
    return QRect(topLeft, QSize(std::max(1, m_rcButton.right - m_gutter), m_lineHeight));
}

void CPropertyGrid::OpenDropDown(CItem& item)
{
    // The first y under the focused row, where drop-downs start.
    const int top = m_rcButton.top + m_lineHeight;
    // A custom item gets the whole value column of the row and shows its own drop-down; the grid
    // keeps no editor for it.
    if (item.m_type == IT_CUSTOM) {
        if (item.m_pCustom)
            item.m_pCustom->ShowDropDown(
                CRect(m_gutter, m_rcButton.top, m_rcButton.right, m_rcButton.bottom));
        return;
    }
    if (item.m_type == IT_DATE) {
        auto* calendar = new CPropertyGridMonthCalCtrl(
            viewport(),
            TypedDateFormat(item.m_options.isEmpty() ? QString() : item.m_options.constFirst()));
        // A value without a date leaves the calendar on its own default selection; invalid bounds
        // leave it unbounded.
        if (item.m_values.DateTime.isValid())
            calendar->setSelectedDate(item.m_values.DateTime.date());
        if (item.m_minDate.isValid())
            calendar->setMinimumDate(item.m_minDate.date());
        if (item.m_maxDate.isValid())
            calendar->setMaximumDate(item.m_maxDate.date());
        // The larger of the two size hints, so the calendar is never shown below its minimum.
        const QSize size = calendar->minimumSizeHint().expandedTo(calendar->sizeHint());
        const QPoint rightTop = viewport()->mapToGlobal(QPoint(m_rcButton.right, top));
        // Under the row, right-aligned with it; above it, or shifted, where the screen ends.
        calendar->setGeometry(FitPopupOnScreen(
            QRect(QPoint(rightTop.x() - size.width(), rightTop.y()), size), RowOnScreen()));
        connect(calendar, &CPropertyGridMonthCalCtrl::DateDone, this, &CPropertyGrid::OnDateDone);
        m_editor = calendar;
        calendar->show();
        calendar->setFocus(Qt::PopupFocusReason);
        return;
    }
    if (item.m_type != IT_COMBO && item.m_type != IT_BOOLEAN)
        return;
    auto* list = new CPropertyGridCombo(viewport());
    // Placed under the row and 100 high to start; the anchor row lets the list place itself
    // against it.
    list->Create(CRect(m_gutter, top, m_rcButton.right, top + 100));
    list->SetAnchor(RowOnScreen());
    list->SetColors(m_colours[COLOUR_BACK], m_colours[COLOUR_TEXT], m_colours[COLOUR_FOCUS],
                    m_colours[COLOUR_HILITE_TEXT]);
    list->SetFont(m_normalFont);
    if (item.m_type == IT_BOOLEAN) {
        list->AddString(m_trueText);
        list->AddString(m_falseText);
        // True is entry 0 and False entry 1, matching OnListDone; an undefined value selects
        // nothing (-1).
        list->SetCurSel(item.m_values.Undefined ? -1 : (item.m_values.Bool ? 0 : 1));
    } else {
        for (const QString& option : item.m_options)
            list->AddString(option);
        // The combo index goes to the list as stored, even when it names no option.
        list->SetCurSel(item.m_values.Undefined ? -1 : item.m_values.Integer);
    }
    connect(list, &CPropertyGridCombo::ListDone, this, &CPropertyGrid::OnListDone);
    m_editor = list;
    list->Show();
}

// The edit starts with the value as plain text, empty when undefined. An integer shows as a plain
// decimal number rather than in the item's display format. A custom item supplies its own text.
// Other types open nothing.
void CPropertyGrid::OpenInPlaceEdit(CItem& item)
{
    QString text;
    switch (item.m_type) {
    case IT_STRING:
        if (!item.m_values.Undefined)
            text = item.m_values.Text;
        break;
    case IT_INTEGER:
        if (!item.m_values.Undefined)
            text = QString::number(item.m_values.Integer);
        break;
    case IT_DOUBLE:
        if (!item.m_values.Undefined)
            text = FormatDoubleValue(item.m_values.Double, QString());
        break;
    case IT_CUSTOM:
        if (item.m_pCustom)
            text = item.m_pCustom->GetEditText();
        break;
    default:
        return;
    }
    // Inset one pixel from the left and two from the top of the value area.
    const CRect place(m_rcButton.left + 1, m_rcButton.top + 2, m_rcButton.right, m_rcButton.bottom);
    auto* edit = new CPropertyGridInPlaceEdit(viewport(), place, text);
    edit->setFont(m_normalFont);
    edit->SetColors(m_colours[COLOUR_BACK], m_colours[COLOUR_TEXT]);
    // The edit reports its text through EditDone, which lands in OnEditDone.
    connect(edit, &CPropertyGridInPlaceEdit::EditDone, this, &CPropertyGrid::OnEditDone);
    m_editor = edit;
}

// m_editor is cleared before anything else, so any report that arrives while the editor closes
// finds no editor.
void CPropertyGrid::CloseEditor()
{
    QWidget* editor = m_editor;
    m_editor = nullptr;
    if (!editor)
        return;
    // Hiding a focused in-place edit ends it: its report finds no editor to close any more.
    editor->hide();
    // deleteLater and not delete: this runs from the editor's own signals, and the editor has to
    // outlive the call that emitted them.
    editor->deleteLater();
}

// Disconnecting first means nothing the editor reports while it closes is stored.
void CPropertyGrid::DropEditor()
{
    if (m_editor)
        m_editor->disconnect(this);
    CloseEditor();
}

// Callers have already stored the new value; the signal only reports it.
void CPropertyGrid::NotifyChanged(HITEM item)
{
    Q_EMIT PropertyItemChanged(item);
    // The owner may have refilled the grid: nothing of the item is touched from here on.
    CloseEditor();
    // Rearranges so the new value, and its bold state when modified items are bold, are drawn.
    Arrange();
}

// The list belongs to the focused row, so the focused item is the one that gets the choice. Index
// 0 means True; any other index means False.
void CPropertyGrid::OnListDone(int index)
{
    CItem* item = FocusedItem();
    if (!item || (item->m_type != IT_BOOLEAN && item->m_type != IT_COMBO))
        return;
    if (item->m_type == IT_BOOLEAN)
        item->m_values.Bool = index == 0;
    else
        item->m_values.Integer = index;
    // Any choice, even one the options do not name, makes the value defined.
    item->m_values.Undefined = false;
    NotifyChanged(item->m_hItem);
}

void CPropertyGrid::OnEditDone(const QString& text)
{
    CItem* item = FocusedItem();
    if (!item)
        return;
    // Kept because NotifyChanged must be given the handle, not the item.
    const HITEM handle = item->m_hItem;
    // A value that is accepted notifies and returns. A rejected one breaks out, and the editor
    // closes with the value unchanged and no signal. Only the four types that OpenInPlaceEdit
    // serves can send text here.
    switch (item->m_type) {
    case IT_STRING:
        // An undefined text given none stays undefined.
        if (item->m_values.Undefined && text.isEmpty())
            break;
        item->m_values.Text = text;
        item->m_values.Undefined = false;
        NotifyChanged(handle);
        return;
    case IT_INTEGER:
        // Only a whole number in range is taken; anything else keeps the value.
        if (ParseIntegerText(text, item->m_values.Integer)) {
            item->m_values.Undefined = false;
            NotifyChanged(handle);
            return;
        }
        break;
    case IT_DOUBLE:
        if (ParseDoubleText(text, item->m_values.Double)) {
            item->m_values.Undefined = false;
            NotifyChanged(handle);
            return;
        }
        break;
    case IT_CUSTOM:
        // The custom object decides whether it took the text, and keeps its own undefined state.
        if (item->m_pCustom && item->m_pCustom->OnItemEdited(text)) {
            NotifyChanged(handle);
            return;
        }
        break;
    default:
        return;
    }
    CloseEditor();
    Arrange();
}

// Only the day comes from the calendar; the time of day is kept from the old value, or set to
// midnight when there was none. An old value at 14:30 stays at 14:30 on whatever day is picked.
void CPropertyGrid::OnDateDone()
{
    CItem* item = FocusedItem();
    auto* calendar = qobject_cast<CPropertyGridMonthCalCtrl*>(m_editor.data());
    if (!item || item->m_type != IT_DATE || !calendar)
        return;
    const QDateTime old = item->m_values.DateTime;
    item->m_values.DateTime =
        QDateTime(calendar->selectedDate(), old.isValid() ? old.time() : QTime(0, 0));
    item->m_values.Undefined = false;
    NotifyChanged(item->m_hItem);
}

// Dialog editors work on a copy of the values. The item is looked up again by its handle after the
// dialog, and the result is dropped when the item is gone. A custom item runs its own OnEdit,
// which reports whether anything changed.
void CPropertyGrid::RunDialogEditor(CItem& item)
{
    if (!item.m_editable)
        return;
    const HITEM handle = item.m_hItem;
    if (item.m_type == IT_CUSTOM) {
        if (item.m_pCustom && item.m_pCustom->OnEdit())
            NotifyChanged(handle);
        return;
    }
    // The dialogs run with a copy: events during a modal run may change the grid.
    QWidget* owner = parentWidget();
    IControlDialogs& dialogs = GetControlDialogs();
    // The first option serves as the file filter for files and as the chooser title for folders.
    const QString option = item.m_options.isEmpty() ? QString() : item.m_options.constFirst();
    SValues values = item.m_values;
    const bool textual =
        item.m_type == IT_TEXT || item.m_type == IT_FILE || item.m_type == IT_FOLDER;
    // A dialog of an undefined text starts empty.
    if (textual && values.Undefined)
        values.Text.clear();
    bool changed = false;
    switch (item.m_type) {
    case IT_TEXT:
        changed = RunTextDialog(item.m_name, values.Text);
        break;
    case IT_DATETIME:
        changed = RunDateTimeDialog(item.m_name, values.DateTime);
        break;
    case IT_FILE:
        changed = dialogs.ChooseFile(owner, option, values.Text);
        break;
    case IT_FOLDER:
        // The folder chooser takes its title from a static field, so it is set right before every
        // browse.
        CPropertyGridDirectoryPicker::m_strTitle = option;
        changed = CPropertyGridDirectoryPicker::BrowseForFolder(values.Text, owner);
        break;
    case IT_COLOR:
        changed = dialogs.ChooseColor(owner, values.Colour);
        break;
    case IT_FONT:
        changed = dialogs.ChooseFont(owner, values.Font);
        break;
    default:
        return;
    }
    CItem* edited = FindItemPtr(handle);
    // An undefined text given none stays undefined.
    if (!changed || !edited || (textual && values.Undefined && values.Text.isEmpty()))
        return;
    values.Undefined = false;
    // The whole copy is written back; only the field the dialog edited differs from the values the
    // item had before.
    edited->m_values = values;
    NotifyChanged(handle);
}

// A modal dialog with one multi-line edit bound to the text, plus the OK and Cancel texts set on
// the grid. True only when it closes with OK.
bool CPropertyGrid::RunTextDialog(const QString& caption, QString& text)
{
    CDynDialogEx dialog(parentWidget());
    dialog.SetUseSystemButtons(false);
    dialog.SetWindowTitle(caption);
    dialog.SetFont(m_normalFont);
    const CRect editRect(7, 7, 200, 100);
    dialog.AddDlgControl(QStringLiteral("EDIT"), QString(),
                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP |
                             ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                         WS_EX_CLIENTEDGE, &editRect, &text);
    const CRect okRect(56, 106, 106, 120);
    const CRect cancelRect(110, 106, 160, 120);
    dialog.AddDlgControl(QStringLiteral("BUTTON"), m_okText, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                         &okRect, {}, IDOK);
    dialog.AddDlgControl(QStringLiteral("BUTTON"), m_cancelText, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                         0, &cancelRect, {}, IDCANCEL);
    return dialog.DoModal() == IDOK;
}

// Date and time are picked in two separate pickers, each bound to its own copy. The result
// combines the first copy's date with the second copy's time, and value is written only on OK.
bool CPropertyGrid::RunDateTimeDialog(const QString& caption, QDateTime& value)
{
    // A value without a date starts the pickers at today.
    QDateTime date = value.isValid() ? value : QDateTime(QDate::currentDate(), QTime(0, 0));
    // The time picker starts from the same moment as the date picker.
    QDateTime time = date;
    CDynDialogEx dialog(parentWidget());
    dialog.SetUseSystemButtons(false);
    dialog.SetWindowTitle(caption);
    dialog.SetFont(m_normalFont);
    const CRect dateLabel(7, 3, 60, 12);
    const CRect timeLabel(67, 3, 120, 12);
    const CRect datePicker(7, 13, 60, 26);
    const CRect timePicker(67, 13, 120, 26);
    const CRect okRect(7, 37, 60, 51);
    const CRect cancelRect(67, 37, 120, 51);
    dialog.AddDlgControl(QStringLiteral("STATIC"), m_dateText, WS_CHILD | WS_VISIBLE, 0,
                         &dateLabel);
    dialog.AddDlgControl(QStringLiteral("STATIC"), m_timeText, WS_CHILD | WS_VISIBLE, 0,
                         &timeLabel);
    dialog.AddDlgControl(QStringLiteral("SysDateTimePick32"), QString(),
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_RIGHTALIGN, 0, &datePicker,
                         &date);
    dialog.AddDlgControl(QStringLiteral("SysDateTimePick32"), QString(),
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_RIGHTALIGN | DTS_TIMEFORMAT, 0,
                         &timePicker, &time);
    dialog.AddDlgControl(QStringLiteral("BUTTON"), m_okText, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                         &okRect, {}, IDOK);
    dialog.AddDlgControl(QStringLiteral("BUTTON"), m_cancelText, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                         0, &cancelRect, {}, IDCANCEL);
    if (dialog.DoModal() != IDOK)
        return false;
    value = QDateTime(date.date(), time.time());
    return true;
}
