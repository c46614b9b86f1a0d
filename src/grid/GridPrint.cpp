/*
 * Prints a grid page by page through a QPainter, either to a list of images or to a PDF file.
 * OnBeginPrinting measures the printer font, maps the paper onto a logical page in grid pixels,
 * and counts the pages. A page is a band of rows, times the parts across the columns when printing
 * at screen scale. OnPrint lays out one page: header, fixed columns, headings, body cells, white
 * below the last row, then footer, each placed by moving the window origin. It hands the page's
 * first row and column to the Print helpers through m_nCurrPrintRow and m_nCurrPrintCol.
 * RunPrintJob calls begin, each page, then end, in that order.
 */
#include "grid/GridPrint.h"

#include "grid/DrawTextFormat.h"
#include "grid/GdiPaint.h"
#include "grid/GridCtrl.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>
#include <ctime>

namespace {
// a * b / c rounded to the nearest integer (halves away from zero); 0 for c = 0.
int MulDiv(int a, int b, int c)
{
    // A zero divisor, such as a paper of zero width, gives 0 instead of dividing by zero.
    if (c == 0)
        return 0;
    // Example: MulDiv(1000, 1100, 850) is 1294.1, which rounds to 1294.
    return int(std::lround(double(a) * double(b) / double(c)));
}

// The logical window of the printer page: the page in grid pixels, with its origin.
void SetWindowOrigin(QPainter& dc, int x, int y, CSize logicalPage)
{
    // The window spans one whole logical page, so the viewport set in OnPrint scales it onto the
    // paper; a negative origin shifts logical 0 right or down.
    dc.setWindow(x, y, logicalPage.cx, logicalPage.cy);
}

// The date and time in the C library's "%c" form of the user's locale.
QString LocaleDateTime(const QDateTime& when)
{
    const std::time_t seconds = std::time_t(when.toSecsSinceEpoch());
    std::tm local{};
    // localtime_r converts to the local time zone and writes into a caller-owned struct.
    localtime_r(&seconds, &local);
    char buffer[128];
    // strftime returns 0 when the text does not fit in 128 bytes, which gives an empty string;
    // PrintFooter then leaves out the right-hand text.
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%c", &local);
    return QString::fromLocal8Bit(buffer, qsizetype(length));
}

// Each band text sits on one line, centred vertically in its rectangle, and '&' is drawn as
// itself.
constexpr unsigned BandFormat = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;

// The header and the footer: the printer font in bold, in black.
void SetBandFont(QPainter& dc, const QFont& printerFont)
{
    QFont bold = printerFont;
    bold.setWeight(QFont::Bold);
    dc.setFont(bold);
    dc.setPen(Qt::black);
}
} // namespace

void CGridCtrl::SetPrintMarginInfo(int nHeaderHeight, int nFooterHeight, int nLeftMargin,
                                   int nRightMargin, int nTopMargin, int nBottomMargin, int nGap)
{
    // A negative value leaves that setting unchanged, so a caller can pass -1 for any margin it
    // does not want to change.
    const auto keep = [](int& member, int value) {
        if (value >= 0)
            member = value;
    };
    keep(m_nHeaderHeight, nHeaderHeight);
    keep(m_nFooterHeight, nFooterHeight);
    keep(m_nLeftMargin, nLeftMargin);
    keep(m_nRightMargin, nRightMargin);
    keep(m_nTopMargin, nTopMargin);
    keep(m_nBottomMargin, nBottomMargin);
    keep(m_nGap, nGap);
}

void CGridCtrl::OnBeginPrinting(QPainter* dc, CPrintInfo* info)
{
    // Without a device there is no paper size to map onto, so nothing is set up, including the
    // page count.
    if (!dc || !info || !dc->device())
        return;
    const QPaintDevice& paper = *dc->device();
    dc->save();

    // A 10-unit Arial (or the system's sans-serif face), measured on the printer.
    m_PrinterFont = QFont(QStringLiteral("Arial"));
    m_PrinterFont.setStyleHint(QFont::SansSerif);
    m_PrinterFont.setPixelSize(10);
    m_PrinterFont.setWeight(QFont::Normal);
    dc->setFont(m_PrinterFont);
    const QFontMetrics metrics = dc->fontMetrics();
    const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
    // The character width is the average advance of the 52 letters; margins, gaps, header and
    // footer are all measured in these character units.
    m_CharSize = CSize(metrics.horizontalAdvance(alphabet.left(52)) / 52, metrics.height());
    const int marginWidth = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;

    m_PaperSize = CSize(paper.width(), paper.height());
    if (m_bWysiwygPrinting) {
        // At screen scale: the paper's inches in screen pixels, three quarters of them.
        m_LogicalPageSize.cx = logicalDpiX() * m_PaperSize.cx / paper.logicalDpiX() * 3 / 4;
        m_LogicalPageSize.cy = logicalDpiY() * m_PaperSize.cy / paper.logicalDpiY() * 3 / 4;
    } else {
        // Otherwise the whole grid width plus the margins fills the paper's width, and the height
        // follows the paper's aspect ratio.
        m_LogicalPageSize.cx = GetVirtualWidth() + marginWidth;
        m_LogicalPageSize.cy = MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, m_PaperSize.cx);
    }

    // The rows' share of a page is what is left after the fixed rows, header, footer and the two
    // gaps.
    m_nPageHeight = m_LogicalPageSize.cy - GetFixedRowsHeight() -
                    (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.cy;
    m_nNumPages = 1;
    int total = 0;
    // A row that overflows the page starts the next page and counts toward it. Example: with a
    // page height of 100, rows of 40, 40, 40 give 40 and 80, then 120 > 100, so there are 2 pages.
    // OnPrint repeats this same walk to find each band's first row.
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        total += GetRowHeight(row);
        if (total > m_nPageHeight) {
            ++m_nNumPages;
            total = GetRowHeight(row);
        }
    }

    m_nPageWidth = m_LogicalPageSize.cx - GetFixedColumnsWidth() - marginWidth;
    m_nPageMultiplier = 1;
    if (m_bWysiwygPrinting) {
        total = 0;
        for (int col = m_nFixedCols; col < m_nCols; ++col) {
            total += GetColumnWidth(col);
            if (total > m_nPageWidth) {
                ++m_nPageMultiplier;
                total = GetColumnWidth(col);
            }
        }
        // Pages run across first: each band of rows is printed as m_nPageMultiplier parts, left to
        // right.
        m_nNumPages *= m_nPageMultiplier;
    }

    info->SetMaxPage(unsigned(m_nNumPages));
    info->m_nCurPage = 1;
    dc->restore();
}

void CGridCtrl::OnPrint(QPainter* dc, CPrintInfo* info)
{
    if (!dc || !info)
        return;
    dc->save();
    dc->setFont(m_PrinterFont);
    // The page in grid pixels over the paper's pixels; the window origin moves the drawing.
    dc->setViewport(0, 0, m_PaperSize.cx, m_PaperSize.cy);
    // Logical x 0 falls one left margin in from the paper's edge.
    int originX = -m_nLeftMargin * m_CharSize.cx;
    int originY = 0;
    SetWindowOrigin(*dc, originX, originY, m_LogicalPageSize);

    const int marginWidth = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
    info->m_rectDraw =
        CRect(0, 0, m_LogicalPageSize.cx - marginWidth, m_nHeaderHeight * m_CharSize.cy);
    PrintHeader(dc, info);
    const int fixedHeight = GetFixedRowsHeight();
    const int fixedWidth = GetFixedColumnsWidth();
    // Logical y 0 moves below the header, the gap and the fixed rows, where the body's first row
    // starts.
    originY -= (m_nHeaderHeight + m_nGap) * m_CharSize.cy + fixedHeight;
    SetWindowOrigin(*dc, originX, originY, m_LogicalPageSize);

    // The page's band of rows (1-based) and its part across the band (0-based).
    const int page = int(info->m_nCurPage);
    // Example with 3 parts: page 4 gives band 1 + 1 = 2 and part 0; page 3 gives band 1 and part
    // 2.
    const int band = page / m_nPageMultiplier + (page % m_nPageMultiplier ? 1 : 0);
    const int part = (page % m_nPageMultiplier ? page % m_nPageMultiplier : m_nPageMultiplier) - 1;

    m_nCurrPrintRow = m_nFixedRows;
    int total = 0;
    // The loop stops on the row that overflowed the previous band, without stepping past it, so
    // that row begins this band.
    for (int count = 1; count < band && m_nCurrPrintRow < m_nRows;) {
        total += GetRowHeight(m_nCurrPrintRow);
        if (total > m_nPageHeight) {
            if (++count == band)
                break;
            total = GetRowHeight(m_nCurrPrintRow);
        }
        ++m_nCurrPrintRow;
    }
    m_nCurrPrintCol = m_nFixedCols;
    // Each part begins at the column that overflowed the part before it.
    for (int i = 0; i < part; ++i) {
        total = 0;
        for (int col = m_nCurrPrintCol; col < m_nCols; ++col) {
            total += GetColumnWidth(col);
            if (total > m_nPageWidth) {
                m_nCurrPrintCol = col;
                break;
            }
        }
    }

    PrintRowButtons(dc, info);

    // The headings over the page's columns, with the fixed corner.
    info->m_rectDraw.bottom = fixedHeight;
    originY += fixedHeight;
    SetWindowOrigin(*dc, originX, originY, m_LogicalPageSize);
    // For the heading row the width is widened by the fixed columns, since that row also holds
    // them.
    m_nPageWidth += fixedWidth;
    if (part == 0) {
        // On the first part, starting at column 0 skips the separate fixed-column span, so one run
        // covers the fixed columns and then the others.
        m_nCurrPrintCol = 0;
        PrintColumnHeadings(dc, info);
        m_nCurrPrintCol = m_nFixedCols;
    } else {
        PrintColumnHeadings(dc, info);
    }
    m_nPageWidth -= fixedWidth;
    // Logical x 0 moves to the right of the fixed columns for the body cells.
    originX -= fixedWidth;
    originY -= fixedHeight;
    SetWindowOrigin(*dc, originX, originY, m_LogicalPageSize);

    // A page with no body rows left ends here, without white fill or footer.
    if (m_nCurrPrintRow >= m_nRows) {
        dc->restore();
        return;
    }

    // Where the white below the last row starts.
    int blankFrom = -1;
    // This is the same walk as the cell loop below, giving the y of the last fitting row's bottom
    // edge.
    for (int row = m_nCurrPrintRow; row < m_nRows; ++row) {
        const int top = blankFrom + 1;
        const int bottom = top + GetRowHeight(row) - 1;
        if (bottom > m_nPageHeight) {
            blankFrom = top;
            break;
        }
        blankFrom = bottom;
    }

    CRect rect;
    rect.bottom = -1;
    for (; m_nCurrPrintRow < m_nRows; ++m_nCurrPrintRow) {
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(m_nCurrPrintRow) - 1;
        if (rect.bottom > m_nPageHeight)
            break;
        rect.right = -1;
        for (int col = m_nCurrPrintCol; col < m_nCols; ++col) {
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            if (rect.right > m_nPageWidth)
                break;
            PrintCellAt(dc, m_nCurrPrintRow, col, rect);
        }
    }

    // Whitens everything right of the fixed columns below the last row, such as a merged area that
    // reaches past it.
    FillRect(*dc, CRect(0, blankFrom + 1, m_LogicalPageSize.cx, m_LogicalPageSize.cy), 0xFFFFFF);

    info->m_rectDraw.bottom = m_nFooterHeight * m_CharSize.cy;
    // Logical y 0 moves to the page's height minus the footer band, so the footer sits at the
    // bottom of the paper.
    SetWindowOrigin(*dc, -m_nLeftMargin * m_CharSize.cx,
                    m_nFooterHeight * m_CharSize.cy - m_LogicalPageSize.cy, m_LogicalPageSize);
    PrintFooter(dc, info);
    dc->restore();
}

void CGridCtrl::OnEndPrinting(QPainter*, CPrintInfo*)
{
    m_PrinterFont = QFont();
}

void CGridCtrl::PrintCellAt(QPainter* dc, int row, int col, const CRect& rect)
{
    CGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return;
    if (cell->IsMerged()) {
        // The merged area as on the screen, moved to the cell's place on the page.
        CRect area;
        if (!GetCellRangeRect(cell->GetMergeRange(), area))
            return;
        // Only the area's top-left moves to the cell's place on the page; its size stays as on the
        // screen.
        area.OffsetRect(rect.left - area.left, rect.top - area.top);
        cell->PrintCell(dc, row, col, area);
    } else if (cell->IsShow() || !cell->IsMergeWithOthers()) {
        cell->PrintCell(dc, row, col, rect);
    }
}

void CGridCtrl::PrintColumnHeadings(QPainter* dc, CPrintInfo*)
{
    dc->save();
    dc->setFont(m_PrinterFont);
    CRect rect;
    rect.bottom = -1;
    for (int row = 0; row < m_nFixedRows; ++row) {
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        bool first = true;
        // A later part repeats the fixed columns at the left before its own columns.
        if (m_nCurrPrintCol >= m_nFixedCols)
            PrintFixedRowCells(0, m_nFixedCols, row, rect, dc, first);
        PrintFixedRowCells(m_nCurrPrintCol, m_nCols, row, rect, dc, first);
    }
    dc->restore();
}

void CGridCtrl::PrintFixedRowCells(int nStartColumn, int nStopColumn, int row, CRect& rect,
                                   QPainter* dc, bool& bFirst)
{
    // The first span of a row starts at x 0; a later one goes on where the previous ended.
    if (bFirst) {
        // bFirst is shared by both calls for one row, so the second span continues after the
        // first.
        rect.right = -1;
        bFirst = false;
    }
    for (int col = nStartColumn; col < nStopColumn; ++col) {
        rect.left = rect.right + 1;
        rect.right = rect.left + GetColumnWidth(col) - 1;
        if (rect.right > m_nPageWidth)
            break;
        PrintCellAt(dc, row, col, rect);
    }
}

void CGridCtrl::PrintRowButtons(QPainter* dc, CPrintInfo*)
{
    dc->save();
    dc->setFont(m_PrinterFont);
    // The grid-line setting picks which lines to draw around each fixed-column cell.
    const bool horizontal = m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ;
    const bool vertical = m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT;
    constexpr COLORREF Pen = 0x000000;
    bool firstCell = true;
    CRect rect;
    rect.right = -1;
    for (int col = 0; col < m_nFixedCols; ++col) {
        rect.left = rect.right + 1;
        rect.right = rect.left + GetColumnWidth(col) - 1;
        rect.bottom = -1;
        for (int row = m_nCurrPrintRow; row < m_nRows; ++row) {
            rect.top = rect.bottom + 1;
            rect.bottom = rect.top + GetRowHeight(row) - 1;
            if (rect.bottom > m_nPageHeight)
                break;
            PrintCellAt(dc, row, col, rect);
            // Lines after column 0 or row 0 start one pixel earlier so they join their neighbours'
            // lines.
            const int left = col == 0 ? rect.left : rect.left - 1;
            const int top = row == 0 ? rect.top : rect.top - 1;
            if (horizontal) {
                DrawLine(*dc, {left, rect.bottom}, {rect.right, rect.bottom}, Pen);
                // Only the page's first cell gets a line above it; every other cell's top is the
                // bottom line of the cell above.
                if (firstCell)
                    DrawLine(*dc, {left, rect.top - 1}, {rect.right, rect.top - 1}, Pen);
            }
            if (vertical) {
                DrawLine(*dc, {rect.right, top}, {rect.right, rect.bottom}, Pen);
                if (col == 0)
                    DrawLine(*dc, {rect.left, top}, {rect.left, rect.bottom}, Pen);
            }
            firstCell = false;
        }
    }
    dc->restore();
}

void CGridCtrl::PrintHeader(QPainter* dc, CPrintInfo* info)
{
    const QString title = QGuiApplication::applicationDisplayName();
    // The nearest window above the grid that has a title names the print-out.
    QString caption;
    // The search walks up the parent chain until it finds a non-empty title or reaches the top.
    for (const QWidget* ancestor = parentWidget(); ancestor && caption.isEmpty();
         ancestor = ancestor->parentWidget())
        caption = ancestor->windowTitle();

    dc->save();
    SetBandFont(*dc, m_PrinterFont);
    CRect rect = info->m_rectDraw;
    if (!caption.isEmpty())
        DrawText(*dc, caption, rect, DT_CENTER | BandFormat);
    if (!title.isEmpty())
        DrawText(*dc, title, rect, DT_RIGHT | BandFormat);
    dc->restore();
    // After restore, the rule under the header band is drawn with the painter's saved state.
    DrawLine(*dc, {rect.left, rect.bottom}, {rect.right, rect.bottom}, 0x000000);
}

void CGridCtrl::PrintFooter(QPainter* dc, CPrintInfo* info)
{
    const QString left =
        QStringLiteral("Page %1 of %2").arg(info->m_nCurPage).arg(info->GetMaxPage());
    // m_PrintClock, when it is set, supplies the time instead of the current clock.
    const QString right =
        LocaleDateTime(m_PrintClock ? m_PrintClock() : QDateTime::currentDateTime());
    CRect rect = info->m_rectDraw;
    DrawLine(*dc, {rect.left, rect.top}, {rect.right, rect.top}, 0x000000);
    dc->save();
    SetBandFont(*dc, m_PrinterFont);
    if (!left.isEmpty())
        DrawText(*dc, left, rect, DT_LEFT | BandFormat);
    if (!right.isEmpty())
        DrawText(*dc, right, rect, DT_RIGHT | BandFormat);
    dc->restore();
}

// ---- print jobs -----------------------------------------------------------------------------

namespace {

// The resolution of a PDF file's pages, that of a high-resolution printer.
constexpr int kPdfDotsPerInch = 1200;

// Begin printing, the pages from the first to the last (newPage turns to the next one; false
// stops the job), end printing. Returns the pages printed.
template <class NewPage> int RunPrintJob(CGridCtrl& grid, QPainter& painter, NewPage newPage)
{
    CPrintInfo info;
    grid.OnBeginPrinting(&painter, &info);
    int printed = 0;
    for (unsigned page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
        // Every page but the first needs a new page turned; a failed turn stops the job and leaves
        // the pages already printed.
        if (page > info.GetMinPage() && !newPage())
            break;
        info.m_nCurPage = page;
        grid.OnPrint(&painter, &info);
        ++printed;
    }
    // Reached even when the job stops early.
    grid.OnEndPrinting(&painter, &info);
    return printed;
}

QImage BlankPage(QSize pixels, int dotsPerInch, QImage::Format format)
{
    QImage page(pixels, format);
    // There are 0.0254 metres in an inch; for example, 1200 dpi gives 47244 dots per metre.
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    page.fill(Qt::white);
    return page;
}
} // namespace

std::vector<QImage> PrintGridToImages(CGridCtrl& grid, QSize pixels, int dotsPerInch,
                                      QImage::Format format)
{
    std::vector<QImage> pages;
    // The first page exists before the job, so the count of images is the number of pages turned
    // plus one.
    pages.push_back(BlankPage(pixels, dotsPerInch, format));
    QPainter painter(&pages.back());
    RunPrintJob(grid, painter, [&] {
        // The painter ends before push_back, so a reallocation of the vector never moves an image
        // that is being painted.
        painter.end();
        pages.push_back(BlankPage(pixels, dotsPerInch, format));
        return painter.begin(&pages.back());
    });
    painter.end();
    return pages;
}

bool PrintGridToPdf(CGridCtrl& grid, const QString& path, const QPageLayout& layout, int* pageCount)
{
    // The pages go to a new file beside the one named, which takes its place only once every page
    // is written whole: a print that cannot begin, or fails half way (a full disk), leaves a file
    // that is there as it was. A file that cannot be made is the caller's error to tell.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(kPdfDotsPerInch);
    writer.setPageLayout(layout);
    QPainter painter;
    // On an early return the QSaveFile is not committed, so the named file is left as it was.
    if (!painter.begin(&writer))
        return false;
    const int printed = RunPrintJob(grid, painter, [&] { return writer.newPage(); });
    // The file replaces the named one only if the painter ended without error.
    const bool written = painter.end() && file.commit();
    // The page count is reported even when writing fails.
    if (pageCount)
        *pageCount = printed;
    return written;
}
