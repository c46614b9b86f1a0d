/*
 * Draws, prints and measures one grid cell for its grid, and supplies the run-time class records
 * the grid uses to make cells. A cell takes its missing colours and format from one of the grid's
 * four default cells. Which default it uses depends on whether the cell is in a fixed row, a fixed
 * column or both, and its image comes from the grid's image list by index. Draw and PrintCell
 * shrink the cell rectangle step by step (focus frame, raised or sunken edge, margin, image, sort
 * mark) and draw the text in what is left. InsetForText repeats those insets without painting, so
 * the grid can find where text goes. The extents measured here feed the grid's column and row
 * fitting.
 */
#include "grid/GridCellBase.h"

#include "grid/DrawTextFormat.h"
#include "grid/GdiPaint.h"
#include "grid/GridCtrl.h"
#include "grid/SysColors.h"
#include "menus/KeyboardSelection.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

// Walks the base-class chain starting at this record, so a class counts as derived from itself; a
// null base never matches because the loop ends on null before it compares.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* current = this; current; current = current->m_pBaseClass)
        if (current == base)
            return true;
    return false;
}

std::unique_ptr<CGridCellBase> CRuntimeClass::CreateObject() const
{
    // A record without a factory makes no object and yields null.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// The root of the cell class chain has no base and no factory, so CreateCell gets null if asked to
// build from it directly.
const CRuntimeClass CGridCellBase::classCGridCellBase = {"CGridCellBase", nullptr, nullptr};

CGridCellBase::CGridCellBase()
{
    // The qualified call runs this class's Reset; a derived Reset is not reached from a
    // constructor in any case.
    CGridCellBase::Reset();
}

// Clears the state bits and all merge data and shows the cell again; text, colours, font and
// margin are left as they are.
void CGridCellBase::Reset()
{
    m_nState = 0;
    m_MergeRange = CCellIDRange();
    m_IsMergeWithOthers = false;
    m_MergeCellID = CCellID();
    m_Hide = false;
}

CGridDefaultCell* CGridCellBase::GetDefaultCell() const
{
    const CGridCtrl* grid = GetGrid();
    if (!grid)
        return nullptr;
    // With no grid there are no defaults; Draw then returns false and CreateCell leaves the format
    // alone.
    return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

// Copies through the setters, so derived overrides of them run. A font that is the default is
// passed as null, so the copy keeps following the default instead of holding a fixed font. The
// merge owner and range are copied as plain values, and the show flag is copied last.
CGridCellBase& CGridCellBase::operator=(const CGridCellBase& other)
{
    if (this == &other)
        return *this;
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetImage(other.GetImage());
    SetData(other.GetData());
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetTextColour(other.GetTextColour());
    SetBackColour(other.GetBackColour());
    SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
    SetMargin(other.GetMargin());
    const CCellID mergeCell = other.GetMergeCellID();
    SetMergeCellID(mergeCell.row, mergeCell.col);
    const CCellIDRange range = other.GetMergeRange();
    SetMergeRange(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol());
    SetShow(other.IsShow());
    return *this;
}

void CGridCellBase::SetMergeCellID(int row, int col)
{
    m_MergeCellID = CCellID(row, col);
    // Only the row decides: any row other than -1 marks the cell as covered by another cell's
    // merge, whatever the column.
    m_IsMergeWithOthers = row != -1;
}

namespace {
// The image of the cell in the grid's list, or none.
const QImage* CellImage(const CGridCellBase& cell)
{
    const CGridCtrl* grid = cell.GetGrid();
    const std::vector<QImage>* images = grid ? grid->GetImageList() : nullptr;
    const int index = cell.GetImage();
    // A missing list or an index outside it, negative included, yields null, so callers draw no
    // image and leave no room for one.
    if (!images || index < 0 || index >= int(images->size()))
        return nullptr;
    return &(*images)[index];
}

// The raised look of a fixed cell: light edge at the top and left, dark at the right and bottom.
void DrawRaised(QPainter& painter, const CRect& rect)
{
    const COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    DrawLine(painter, {rect.right, rect.top}, {rect.left, rect.top}, light);
    DrawLine(painter, {rect.left, rect.top}, {rect.left, rect.bottom}, light);
    DrawLine(painter, {rect.right, rect.top}, {rect.right, rect.bottom}, dark);
    DrawLine(painter, {rect.right, rect.bottom}, {rect.left, rect.bottom}, dark);
}

// Draws a small etched triangle near the bottom of the cell, pointing up when ascending and down
// otherwise. For horizontal text it sits at the right; for vertical text it is centred. For
// horizontal text it also takes its width off rect.right, so the text does not run under it.
void DrawSortMark(QPainter& painter, const CGridCellBase& cell, CRect& rect, unsigned margin,
                  bool ascending)
{
    // The side is the font height less 4, or the cell height less 4 when it would not fit; e.g.
    // font height 16 in a 12-pixel cell gives 12, which is not below 12, so 8.
    int size = painter.fontMetrics().height() - 4;
    if (size >= rect.Height())
        size = rect.Height() - 4;
    if (size <= 0)
        return;
    const LOGFONT* font = cell.GetFont();
    const bool vertical = font && font->lfEscapement == 900;
    // Gives up when the mark would reach past the right edge plus twice the margin; Draw has
    // already removed the margin from both sides.
    if (size + rect.left >= rect.right + 2 * int(margin))
        return;
    // The mark's top is placed so its bottom sits 2 pixels above the cell's bottom edge.
    const int base = rect.bottom - 2 - size;
    const int left = vertical ? (rect.right + rect.left - size) / 2 : rect.right - size;
    auto outline = [&](int shift, COLORREF colour) {
        const int x = left + shift;
        const int y = base + shift;
        CPoint apex, corner1, corner2;
        if (ascending) {
            apex = {x + size / 2, y};
            corner1 = {x, y + size};
            corner2 = {x + size, y + size};
        } else {
            apex = {x + size / 2, y + size};
            corner1 = {x, y};
            corner2 = {x + size, y};
        }
        DrawLine(painter, corner2, corner1, colour);
        DrawLine(painter, corner1, apex, colour);
        DrawLine(painter, apex, corner2, colour);
    };
    // The highlight outline is drawn one pixel down and right, then the shadow outline on top of
    // it, which gives the etched look.
    outline(1, GetSysColor(COLOR_3DHIGHLIGHT));
    outline(0, GetSysColor(COLOR_3DSHADOW));
    if (!vertical)
        rect.right -= size;
}
} // namespace

// Returns false when nothing could be drawn: no grid, no painter, no default cell, or an empty
// rectangle. A hidden cell for which IsMerged does not hold counts as done and returns true.
bool CGridCellBase::Draw(QPainter* painter, int row, int col, CRect rect, bool eraseBkgnd)
{
    if (!IsShow() && !IsMerged())
        return true;
    CGridCtrl* grid = GetGrid();
    if (!grid || !painter || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    CGridDefaultCell* defaultCell = GetDefaultCell();
    if (!defaultCell)
        return false;
    // The painter state is restored at the end, so the font, pen and any rotation for vertical
    // text do not carry over to the next cell.
    painter->save();

    COLORREF textColour =
        GetTextColour() == CLR_DEFAULT ? defaultCell->GetTextColour() : GetTextColour();
    COLORREF backColour = defaultCell->GetBackColour();
    // A cell with its own background colour is always filled, even when the caller asked for no
    // erase.
    if (GetBackColour() != CLR_DEFAULT) {
        backColour = GetBackColour();
        eraseBkgnd = true;
    }

    // A selection in the grid that has the keyboard, or in the inactive colours when it has not,
    // so that it does not look as if the keyboard were here.
    COLORREF selectionBack = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF selectionText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (IsSelected() && !HasKeyboardIn(*grid)) {
        const SSelectionColours inactive = SelectionColours(*grid);
        selectionBack = QColorToColorRef(inactive.Back);
        selectionText = QColorToColorRef(inactive.Text);
    }

    const bool gridLines = grid->GetGridLines() != GVL_NONE;
    // The focus or drop cell is filled one pixel wider and taller to cover its grid lines. With
    // grid lines it is shrunk back before the frame, so the frame sits inside them. Without grid
    // lines the frame covers the extra pixel and the shrink comes after.
    if (IsFocused() || IsDropHighlighted()) {
        if (IsSelected()) {
            backColour = selectionBack;
            textColour = selectionText;
            eraseBkgnd = true;
        }
        rect.right++;
        rect.bottom++;
        if (eraseBkgnd)
            FillRect(*painter, rect, backColour);
        if (gridLines) {
            rect.right--;
            rect.bottom--;
        }
        // The focus cell's frame marks where the keyboard is, so a grid without the keyboard
        // draws none (its selection already shows in the inactive colours); the frame of a drop
        // target marks where a drag would drop, wherever the keyboard is.
        if (grid->GetFrameFocusCell() && (IsDropHighlighted() || HasKeyboardIn(*grid)))
            FrameRect(*painter, rect, textColour);
        if (!gridLines) {
            rect.right--;
            rect.bottom--;
        }
        // Leaves a pixel inside the frame at the top, right and bottom; InsetForText repeats this
        // step.
        rect.DeflateRect(0, 1, 1, 1);
    } else {
        CRect fill = rect;
        // The fill reaches one pixel past the right and bottom edges, over where the grid lines
        // lie.
        fill.InflateRect(0, 0, 1, 1);
        if (IsSelected()) {
            FillRect(*painter, fill, selectionBack);
            textColour = selectionText;
        } else if (eraseBkgnd) {
            FillRect(*painter, fill, backColour);
        }
    }

    // A fixed cell heading the focus cell's row or column gets a sunken edge when the grid tracks
    // the focus cell; other fixed cells get a raised edge. Either inset takes one pixel from every
    // side.
    if (IsFixed() && gridLines) {
        const CCellID focus = grid->GetFocusCell();
        if (grid->GetTrackFocusCell() && grid->IsValid(focus) &&
            (focus.row == row || focus.col == col)) {
            rect.right++;
            rect.bottom++;
            DrawSunkenEdge(*painter, rect);
            rect.DeflateRect(1);
        } else {
            DrawRaised(*painter, rect);
            rect.DeflateRect(1);
        }
    }

    painter->setFont(GetFontObject());
    QColor pen = ColorRefToQColor(textColour);
    // A colour that does not convert to a valid QColor falls back to black.
    painter->setPen(pen.isValid() ? pen : QColor(Qt::black));

    const int margin = int(GetMargin());
    // The margin comes off the left and right only.
    rect.DeflateRect(margin, 0);

    if (const QImage* image = CellImage(*this)) {
        const int w = image->width();
        const int h = image->height();
        // The image is drawn at the top left only when it fits, with twice the margin as slack
        // because the margin has already been removed; it is never clipped.
        if (w + rect.left <= rect.right + 2 * margin && h + rect.top <= rect.bottom + 2 * margin)
            painter->drawImage(QPoint(rect.left, rect.top), *image);
    }

    // Only row 0 carries the sort mark, however many fixed rows there are.
    if (row == 0 && col == grid->GetSortColumn())
        DrawSortMark(*painter, *this, rect, unsigned(margin), grid->GetSortAscending());

    // Moves the left edge past the image; the return value is not used.
    GetTextRect(rect);
    const LOGFONT* logFont = GetFont();
    const int escapement = logFont ? logFont->lfEscapement : 0;
    if (escapement == 900 || escapement == -900) {
        // Vertical text: laid out along the rectangle's height, reading upwards (900) or
        // downwards (-900).
        painter->translate(escapement == 900 ? rect.left : rect.right,
                           escapement == 900 ? rect.bottom : rect.top);
        painter->rotate(escapement == 900 ? -90 : 90);
        // After the rotation the text runs along the rectangle's height, so width and height trade
        // places and the origin is the translated corner.
        CRect turned(0, 0, rect.Height(), rect.Width());
        DrawText(*painter, GetText(), turned, GetFormat() | DT_NOPREFIX);
    } else {
        DrawText(*painter, GetText(), rect, GetFormat() | DT_NOPREFIX);
    }

    painter->restore();
    return true;
}

// Prints black text on white unless the grid asks for shaded print-outs. Returns false when there
// is no grid or painter, the rectangle is empty, or shading finds no default cell.
bool CGridCellBase::PrintCell(QPainter* dc, int row, int col, CRect rect)
{
    if (!IsShow() && !IsMerged())
        return true;
    CGridCtrl* grid = GetGrid();
    if (!grid || !dc || rect.IsRectEmpty())
        return false;
    dc->save();

    // The border: the rectangle grown by one, outlined in black and filled white.
    CRect border = rect;
    border.InflateRect(1);
    FillRect(*dc, border, 0xFFFFFF);
    FrameRect(*dc, border, 0x000000);

    COLORREF textColour = 0x000000;
    // In shaded mode a fixed cell is always filled, with its own colour or the default one; other
    // cells are filled only when their own colour differs from the default.
    if (grid->GetShadedPrintOut()) {
        const CGridDefaultCell* defaultCell = GetDefaultCell();
        if (!defaultCell) {
            dc->restore();
            return false;
        }
        COLORREF backColour = CLR_DEFAULT;
        if (IsFixed())
            backColour =
                GetBackColour() == CLR_DEFAULT ? defaultCell->GetBackColour() : GetBackColour();
        else if (GetBackColour() != CLR_DEFAULT && GetBackColour() != defaultCell->GetBackColour())
            backColour = GetBackColour();
        textColour =
            GetTextColour() == CLR_DEFAULT ? defaultCell->GetTextColour() : GetTextColour();
        // A two-colour printer prints a text without fill in its darkened colour.
        if (dc->device() && dc->device()->depth() == 1 && backColour == CLR_DEFAULT)
            textColour = RGB(int(GetRValue(textColour) * 0.30), int(GetGValue(textColour) * 0.59),
                             int(GetBValue(textColour) * 0.11));
        if (backColour != CLR_DEFAULT) {
            CRect fill = rect;
            fill.InflateRect(0, 0, 1, 1);
            FillRect(*dc, fill, backColour);
        }
    }
    const QColor pen = ColorRefToQColor(textColour);
    dc->setPen(pen.isValid() ? pen : QColor(Qt::black));
    dc->setFont(GetFontObject());

    // Printing always uses the raised edge; the focus cell is not marked on paper.
    if (IsFixed() && grid->GetGridLines() != GVL_NONE) {
        DrawRaised(*dc, rect);
        rect.DeflateRect(1);
    }
    const int margin = int(GetMargin());
    rect.DeflateRect(margin, 0);
    if (const QImage* image = CellImage(*this)) {
        // Unlike in Draw, the image is drawn without a fit check, and the text starts after it
        // with one pixel of overlap plus the margin.
        dc->drawImage(QPoint(rect.left, rect.top), *image);
        rect.left += image->width() - 1 + margin;
    }
    DrawText(*dc, GetText(), rect, GetFormat() | DT_NOPREFIX);
    dc->restore();
    return true;
}

// Must stay in step with the insets in Draw, because GetCellTextRoom relies on it to find where
// Draw puts the text. The image step is left to GetTextRect, and the sort mark is not repeated
// here. The focus branch's one-pixel grow and shrink cancel out, so only its final inset appears.
void CGridCellBase::InsetForText(int row, int col, CRect& rect) const
{
    // The steps of Draw, without the painting.
    const CGridCtrl* grid = GetGrid();
    const bool gridLines = grid && grid->GetGridLines() != GVL_NONE;
    if (IsFocused() || IsDropHighlighted())
        rect.DeflateRect(0, 1, 1, 1);
    if (grid && IsFixed() && gridLines) {
        const CCellID focus = grid->GetFocusCell();
        if (grid->GetTrackFocusCell() && grid->IsValid(focus) &&
            (focus.row == row || focus.col == col)) {
            // The sunken heading's rectangle is grown by one before the one-pixel inset, as Draw
            // does.
            rect.right++;
            rect.bottom++;
        }
        rect.DeflateRect(1);
    }
    rect.DeflateRect(int(GetMargin()), 0);
}

// Steps past the image and one margin; always returns true.
bool CGridCellBase::GetTextRect(CRect& rect)
{
    if (const QImage* image = CellImage(*this))
        rect.left += image->width() + int(GetMargin());
    return true;
}

CSize CGridCellBase::GetTextExtent(const QString& text, QPainter* painter)
{
    CGridDefaultCell* defaultCell = GetDefaultCell();
    // An empty text measures as the default cell's size, or zero when the cell has no grid.
    if (text.isEmpty()) {
        if (defaultCell)
            return {defaultCell->GetWidth(), defaultCell->GetHeight()};
        return {};
    }
    const QFont font = GetFontObject();
    const QFontMetrics metrics =
        painter ? QFontMetrics(font, painter->device()) : QFontMetrics(font);
    const unsigned format = GetFormat();
    CSize size;
    // For word-wrapped text, the width is the widest line between hard breaks plus one.
    // CalcTextRect then wraps to that width to find the height.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        CRect rect(0, 0, widest + 1, 0);
        CalcTextRect(metrics, text, rect, format | DT_CALCRECT);
        size = rect.Size();
    } else {
        size = {metrics.horizontalAdvance(text), metrics.height()};
    }
    const int margin = int(GetMargin());
    // Adds four margins to the width and two to the height; e.g. a margin of 3 adds 12 and 6.
    size.cx += 4 * margin;
    size.cy += 2 * margin;
    const LOGFONT* logFont = GetFont();
    // Vertical text swaps the two sizes and adds four more margins along the new height; e.g. text
    // 50 by 16 with margin 2 gives 58 by 20, then 20 by 66.
    if (logFont && (logFont->lfEscapement == 900 || logFont->lfEscapement == -900)) {
        std::swap(size.cx, size.cy);
        size.cy += 4 * margin;
    }
    return size;
}

CSize CGridCellBase::GetCellExtent(QPainter* painter)
{
    // The image sits beside the text, so the widths add and the height is the taller of the two.
    CSize size = GetTextExtent(GetText(), painter);
    if (const QImage* image = CellImage(*this)) {
        size.cx += image->width();
        size.cy = std::max(size.cy, image->height());
    }
    return size;
}

bool CGridCellBase::OnSetCursor(QWidget* widget)
{
    // Always sets an arrow cursor and reports the event as handled.
    if (widget)
        widget->setCursor(Qt::ArrowCursor);
    return true;
}
