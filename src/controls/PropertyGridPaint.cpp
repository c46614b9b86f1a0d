// The property grid's layout and painting: the scroll range, the rectangles of every row (set
// synchronously after each change) and the drawing of title and item rows.
#include "controls/FrameControls.h"
#include "controls/PropertyGrid.h"
#include "grid/DrawTextFormat.h"
#include "grid/GdiPaint.h"
#include "grid/TitleTip.h"
#include "menus/KeyboardSelection.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
constexpr unsigned RowTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
constexpr int RowLeft = 2 + 8; // x of the rows plus their indent
} // namespace

int CPropertyGrid::GetContentHeight() const
{
    int total = 0;
    for (const CSection& section : m_sections) {
        if (m_displayMode == DM_CATEGORIZED)
            total += m_lineHeight;
        if (!section.m_collapsed || m_displayMode != DM_CATEGORIZED)
            total += int(section.m_items.size()) * m_lineHeight;
    }
    return total;
}

int CPropertyGrid::GetScrollPos() const
{
    return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? verticalScrollBar()->value() : 0;
}

namespace {
// The whole pixels a text takes: it is cut where its width with the fractions does not fit.
int WholeTextWidth(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}
} // namespace

int CPropertyGrid::GetNameColumnWidth(const QString& name) const
{
    // The name is drawn from the indent to the pixel before the gutter.
    return RowLeft + 8 + WholeTextWidth(m_normalFont, name) + 1;
}

int CPropertyGrid::GetValueColumnWidth(const QString& text) const
{
    return GetTextMargin() + WholeTextWidth(m_normalFont, text) + m_lineHeight;
}

void CPropertyGrid::RecalcLayout()
{
    const int total = GetContentHeight();
    const int client = ClientHeight();
    QScrollBar* bar = verticalScrollBar();
    if (total >= client) {
        bar->setRange(0, total - client);
        bar->setPageStep(std::max(1, client));
        bar->setSingleStep(std::max(1, m_lineHeight));
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        bar->setRange(0, 0);
    }
    Arrange();
}

void CPropertyGrid::ArrangeItem(CItem& item, int y, int width)
{
    item.m_rcValue.SetRectEmpty();
    item.m_rcName.SetRect(0, y, width, y + m_lineHeight);
    if (y + m_lineHeight <= 0 || y >= viewport()->height())
        return;
    int valueRight = width;
    const int editMode = item.GetEditMode();
    if (item.m_hItem == m_focusedItem && item.m_editable && editMode != EDIT_NONE) {
        valueRight = width - m_lineHeight;
        m_rcButton.SetRect(width - m_lineHeight, y, width, y + m_lineHeight);
        if (editMode == EDIT_INPLACE)
            m_rcButton.left = m_gutter;
    }
    item.m_rcName.SetRect(0, y, m_gutter, y + m_lineHeight);
    item.m_rcValue.SetRect(m_gutter, y, valueRight, y + m_lineHeight);
}

void CPropertyGrid::Arrange()
{
    // The rows are laid out anew: a tip may no longer lie over what it shows.
    HideTitleTip();
    const int width = viewport()->width();
    int y = -GetScrollPos();
    // Only the focused row of an enabled item sets a button; any other focus has none.
    m_rcButton.SetRectEmpty();
    for (CSection& section : m_sections) {
        section.m_rcSign.SetRectEmpty();
        section.m_rcTitle.SetRectEmpty();
        for (CItem& item : section.m_items) {
            item.m_rcName.SetRectEmpty();
            item.m_rcValue.SetRectEmpty();
        }
    }
    if (m_displayMode == DM_ALPHABETICAL) {
        std::vector<CItem*> items;
        for (CSection& section : m_sections) {
            for (CItem& item : section.m_items)
                items.push_back(&item);
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const CItem* a, const CItem* b) { return a->m_name < b->m_name; });
        for (CItem* item : items) {
            ArrangeItem(*item, y, width);
            y += m_lineHeight;
        }
    } else {
        for (CSection& section : m_sections) {
            if (m_displayMode == DM_CATEGORIZED) {
                section.m_rcSign.SetRect(2, y + 4, 2 + 9, y + 4 + 9);
                section.m_rcTitle.SetRect(14, y, width, y + m_lineHeight);
                y += m_lineHeight;
            }
            if (section.m_collapsed && m_displayMode == DM_CATEGORIZED)
                continue;
            for (CItem& item : section.m_items) {
                ArrangeItem(item, y, width);
                y += m_lineHeight;
            }
        }
    }
    viewport()->update();
}

void CPropertyGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Half the width at the first size; then the gutter keeps its share of the width, so that
    // both columns narrow together and the values keep their room in a narrower grid.
    PlaceGutter();
    RecalcLayout();
}

void CPropertyGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    RecalcLayout();
}

bool CPropertyGrid::viewportEvent(QEvent* event)
{
    // A window system may tell that the pointer left for the tip shown under it: the tip stays
    // while the pointer is over its name or value.
    if (event->type() == QEvent::Leave && !(m_titleTip && m_titleTip->IsPointerOverHoverRect()))
        HideTitleTip();
    // The viewport narrows when the scroll bar comes and widens when it goes, and the value
    // column with it.
    if (event->type() == QEvent::Resize) {
        PlaceGutter();
        Arrange();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CPropertyGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int width = viewport()->width();
    const CRect client(0, 0, width, viewport()->height());
    FillRect(painter, client, m_colours[COLOUR_BACK]);
    if (m_sections.empty()) {
        CRect message(width / 4, 10, width - width / 4, client.bottom);
        painter.setFont(m_normalFont);
        painter.setPen(ColorRefToQColor(m_colours[COLOUR_TEXT]));
        DrawText(painter, m_emptyMessage, message, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        return;
    }
    for (const CSection& section : m_sections) {
        if (m_displayMode == DM_CATEGORIZED) {
            CRect overlap;
            const CRect row(0, section.m_rcTitle.top, width, section.m_rcTitle.bottom);
            if (overlap.IntersectRect(row, client))
                DrawTitle(painter, section);
        }
        for (const CItem& item : section.m_items) {
            if (!item.m_rcValue.IsRectEmpty())
                DrawItem(painter, item);
        }
    }
}

CPropertyGrid::SFocusColours CPropertyGrid::FocusColours() const
{
    // In the focus colours while the keyboard is in the grid, else in the inactive ones, so that
    // the focused row does not look as if the keyboard were here.
    if (HasKeyboardIn(*this))
        return {m_colours[COLOUR_FOCUS], m_colours[COLOUR_HILITE_TEXT]};
    const SSelectionColours inactive = SelectionColours(*this);
    return {QColorToColorRef(inactive.Back), QColorToColorRef(inactive.Text)};
}

void CPropertyGrid::DrawTitle(QPainter& painter, const CSection& section)
{
    const int width = viewport()->width();
    const int y = section.m_rcTitle.top;
    const COLORREF shade = m_colours[COLOUR_SHADE];
    const COLORREF title = m_colours[COLOUR_TITLE];
    if (m_shadeTitles)
        FillRect(painter, CRect(0, y, width, y + m_lineHeight), shade);
    if (m_drawLines) {
        DrawLine(painter, CPoint(0, y), CPoint(width + 1, y), shade);
        DrawLine(painter, CPoint(0, y + m_lineHeight), CPoint(width + 1, y + m_lineHeight), shade);
    }
    if (m_drawGutter)
        DrawLine(painter, CPoint(m_gutter, y), CPoint(m_gutter, y + m_lineHeight + 1), shade);

    // The expand glyph: a square with a minus, a plus while collapsed.
    FrameRect(painter, section.m_rcSign, title);
    DrawLine(painter, CPoint(4, y + 8), CPoint(9, y + 8), title);
    if (section.m_collapsed)
        DrawLine(painter, CPoint(6, y + 6), CPoint(6, y + 11), title);

    painter.setFont(m_boldFont);
    const QFontMetrics metrics(m_boldFont);
    COLORREF titleColour = title;
    if (section.m_hSection == m_focusedSection) {
        // The focused title shows on the focus colours while the keyboard is in the grid, as a
        // focused item row does, so that the keyboard's place is as plain on a title; in the
        // inactive ones while the keyboard is elsewhere.
        const int textHeight = metrics.height();
        const int top = y + (m_lineHeight - textHeight) / 2;
        const int textWidth = metrics.horizontalAdvance(section.m_title);
        const CRect frame(14, top, 14 + textWidth + 6, top + textHeight);
        const SFocusColours colours = FocusColours();
        titleColour = colours.Text;
        FillRect(painter, frame, colours.Back);
        if (HasKeyboardIn(*this)) {
            painter.setPen(ColorRefToQColor(titleColour));
            DrawFocusRect(painter, frame);
        }
    }
    painter.setPen(ColorRefToQColor(titleColour));
    CRect text(14 + 4, y, width, y + m_lineHeight);
    DrawText(painter, section.m_title, text, RowTextFormat);
}

void CPropertyGrid::DrawButton(QPainter& painter, int editMode)
{
    if (editMode == EDIT_DROPDOWN)
        DrawDropDownButtonFrame(painter, *this, m_rcButton, m_buttonDepressed);
    else if (editMode == EDIT_MODAL)
        DrawPushButtonFrame(painter, *this, m_rcButton, QStringLiteral("..."), m_boldFont,
                            m_buttonDepressed);
}

void CPropertyGrid::DrawItem(QPainter& painter, const CItem& item)
{
    const int width = viewport()->width();
    const int y = item.m_rcName.top;
    const int left = RowLeft;
    const COLORREF shade = m_colours[COLOUR_SHADE];
    if (m_shadeTitles)
        FillRect(painter, CRect(0, y, left + 4, y + m_lineHeight), shade);
    if (m_drawLines)
        DrawLine(painter, CPoint(0, y + m_lineHeight - 1), CPoint(width + 1, y + m_lineHeight - 1),
                 shade);
    if (m_drawGutter)
        DrawLine(painter, CPoint(m_gutter, y), CPoint(m_gutter, y + m_lineHeight + 1), shade);

    const bool focused = item.m_hItem == m_focusedItem;
    const int editMode = item.GetEditMode();
    if (focused && item.m_editable && editMode != EDIT_NONE && !m_rcButton.IsRectEmpty())
        DrawButton(painter, editMode);

    // The name.
    COLORREF nameColour = m_colours[COLOUR_TEXT];
    if (focused) {
        const SFocusColours colours = FocusColours();
        nameColour = colours.Text;
        FillRect(painter, CRect(left + 4, y, m_gutter, y + m_lineHeight), colours.Back);
    }
    const STextRoom name = NameRoom(item);
    painter.setFont(name.Font);
    painter.setPen(ColorRefToQColor(nameColour));
    CRect nameRect = name.Rect;
    DrawText(painter, name.Drawn, nameRect, RowTextFormat);

    // The value.
    const COLORREF valueColour =
        item.m_editable ? m_colours[COLOUR_EDITABLE] : m_colours[COLOUR_DISABLED];
    if (item.m_type == IT_CUSTOM) {
        if (item.m_pCustom) {
            painter.save();
            painter.setPen(ColorRefToQColor(valueColour));
            item.m_pCustom->DrawItem(painter, item.m_rcValue, focused);
            painter.restore();
        }
        return;
    }
    const STextRoom value = ValueRoom(item);
    painter.setFont(value.Font);
    if (item.m_type == IT_COLOR && !item.m_values.Undefined) {
        const int swatchLeft = item.m_rcValue.left + GetTextMargin();
        const CRect swatch(swatchLeft, y + 3, swatchLeft + m_lineHeight, y + m_lineHeight - 2);
        FrameRect(painter, swatch, m_colours[COLOUR_TEXT]);
        CRect inside = swatch;
        inside.DeflateRect(1);
        FillRect(painter, inside, item.m_values.Colour);
    }
    painter.setPen(ColorRefToQColor(valueColour));
    CRect valueRect = value.Rect;
    DrawText(painter, value.Drawn, valueRect, RowTextFormat);
}

CPropertyGrid::STextRoom CPropertyGrid::NameRoom(const CItem& item) const
{
    const int y = item.m_rcName.top;
    return {CRect(RowLeft + 8, y, m_gutter - 1, y + m_lineHeight), m_normalFont, item.m_name,
            item.m_name};
}

CPropertyGrid::STextRoom CPropertyGrid::ValueRoom(const CItem& item) const
{
    STextRoom room{item.m_rcValue, m_normalFont, {}, {}};
    room.Rect.left += GetTextMargin();
    if (item.m_type == IT_CUSTOM) {
        room.Whole = item.m_pCustom ? item.m_pCustom->GetTipText() : QString();
        room.Drawn = room.Whole;
        return room;
    }
    const bool bold = (item.IsChanged() && m_boldModified) || (item.m_editable && m_boldEditables);
    if (bold)
        room.Font = m_boldFont;
    // A colour's text stands right of its swatch.
    if (item.m_type == IT_COLOR && !item.m_values.Undefined)
        room.Rect.left += m_lineHeight + 6;
    room.Drawn = GetValueText(item);
    const bool path = item.m_type == IT_FILE || item.m_type == IT_FOLDER;
    room.Whole = path && !item.m_values.Undefined ? item.m_values.Text : room.Drawn;
    return room;
}
