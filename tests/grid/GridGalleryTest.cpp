/*
 * Builds the gallery screenshots of the grid and checks each picture for the feature it should
 * show. Each test fills a CGridCtrl, shows it with Show, brings about a state (an open editor, a
 * title tip, a sorted column, the extra cell kinds with their pop-ups, a printed page), grabs the
 * image and saves it under kGallery. It then probes pixels at cell positions: cell rectangles are
 * in viewport coordinates and are mapped into the grid widget's space, which is the space of the
 * grabbed image. Pop-ups are separate windows that a grab of the grid leaves out, so Composite
 * lays them over the picture at their screen positions.
 */
#include "GridTestSupport.h"

#include "grid/DrawTextFormat.h"
#include "grid/GridCellCheck.h"
#include "grid/GridCellCombo.h"
#include "grid/GridCellDateTime.h"
#include "grid/GridCellNumeric.h"
#include "grid/GridPrint.h"
#include "grid/GridURLCell.h"
#include "grid/SysColors.h"
#include "grid/TitleTip.h"
#include "widgets/Screenshots.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// The widget as shown, with the pop-up windows given laid over it where they stand on the
// screen.
QImage Composite(QWidget& base, std::initializer_list<QWidget*> windows)
{
    // The area starts as the base's size in logical pixels, so the device pixel ratio is divided
    // out. Each visible window then widens it by its rectangle relative to the base's screen
    // origin; null or hidden windows are skipped.
    QImage image = shots::Grab(base);
    const QPoint origin = base.mapToGlobal(QPoint(0, 0));
    QRect area(QPoint(0, 0), image.size() / image.devicePixelRatio());
    for (QWidget* window : windows)
        if (window && window->isVisible())
            area |= QRect(window->mapToGlobal(QPoint(0, 0)) - origin, window->size());
    // The canvas is filled grey so any part covered by neither the base nor a window stays visible
    // as background.
    QImage canvas(area.size(), QImage::Format_RGB32);
    canvas.fill(QColor(236, 236, 236));
    QPainter painter(&canvas);
    // Drawing at -area.topLeft() shifts everything when a pop-up lies above or left of the base,
    // where its coordinates would be negative.
    painter.drawImage(-area.topLeft(), image);
    for (QWidget* window : windows)
        if (window && window->isVisible())
            painter.drawImage(window->mapToGlobal(QPoint(0, 0)) - origin - area.topLeft(),
                              window->grab().toImage());
    return canvas;
}

// A grid of products with a heading row and a row number column, 24-pixel rows.
void FillProducts(CGridCtrl& grid)
{
    // Data row r of the grid takes rows[r - 1]; the visits column is right-aligned.
    const char* rows[][3] = {
        {"Bean There", "Coffee shop", "12"},
        {"Cuppa Corner", "Tea room", "7"},
        {"Daily Grind", "Coffee shop, roastery", "31"},
        {"Espresso Yourself", "Kiosk", "3"},
        {"Brew Haven", "Coffee shop", "18"},
        {"Steep & Sip", "Tea room", "9"},
    };
    grid.SetRowCount(7);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetCellText(0, 1, QStringLiteral("Brand"));
    grid.SetCellText(0, 2, QStringLiteral("Kind of outlet"));
    grid.SetCellText(0, 3, QStringLiteral("Visits"));
    for (int row = 1; row < 7; ++row) {
        grid.SetCellText(row, 0, QString::number(row));
        for (int col = 1; col < 4; ++col)
            grid.SetCellText(row, col, QString::fromUtf8(rows[row - 1][col - 1]));
        grid.SetCellFormat(row, 3, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        grid.SetRowHeight(row, 24);
    }
    grid.SetRowHeight(0, 24);
    grid.SetColumnWidth(0, 36);
    grid.SetColumnWidth(1, 130);
    grid.SetColumnWidth(2, 120);
    grid.SetColumnWidth(3, 70);
    // Clears the modified flag after the SetCellText calls.
    grid.SetModified(false);
}

// The column's texts of the rows below the heading, top to bottom.
QStringList ColumnTexts(const CGridCtrl& grid, int col)
{
    QStringList texts;
    // Starts below the fixed rows, so the heading is never included.
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
        texts << grid.GetCellText(row, col);
    return texts;
}

// Orders two cells by the numbers they show.
int CompareNumbers(const CGridCellBase* cell1, const CGridCellBase* cell2, std::intptr_t)
{
    const double first = cell1->GetText().toDouble();
    const double second = cell2->GetText().toDouble();
    return first < second ? -1 : first > second ? 1 : 0;
}

// Whether the heading of the column shows the sort triangle: its shadow outline near the
// heading's right end.
bool ShowsSortTriangle(CGridCtrl& grid, const QImage& image, int col)
{
    CRect heading;
    grid.GetCellRect(0, col, heading);
    const QColor shadow = ColorRefToQColor(GetSysColor(COLOR_3DSHADOW));
    // Scans the last 30 pixels of the heading, 2 pixels in from top and bottom. Any pixel within 4
    // of the 3D shadow colour counts as the triangle.
    for (int x = heading.right - 30; x < heading.right; ++x)
        for (int y = heading.top + 2; y < heading.bottom - 2; ++y) {
            // The heading rectangle is in viewport coordinates, but the image is of the whole grid
            // widget.
            const QPoint at = grid.viewport()->mapTo(&grid, QPoint(x, y));
            if (shots::ColourNear(shots::PixelAt(image, at.x(), at.y()), shadow, 4))
                return true;
        }
    return false;
}

// Shows the grid at the given size, 420x220 by default.
void Show(CGridCtrl& grid, QSize size = {420, 220})
{
    grid.resize(size);
    grid.show();
    grid.activateWindow();
    // Lets showing and activation finish before focus is set and any grab is taken.
    QApplication::processEvents();
    grid.setFocus();
}
} // namespace

TEST(GridGallery, EditorTitleTipAndSortedColumn)
{
    {
        CGridCtrl grid;
        FillProducts(grid);
        Show(grid);
        // Focus and selection on (3, 2), "Coffee shop, roastery"; the keys typed after F2 go to
        // the editor, which then has focus.
        grid.SetFocusCell(3, 2);
        grid.SetSelectedRange(3, 2, 3, 2);
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" and bakery"));
        const QImage image = shots::Grab(grid);
        shots::Save(image, kGallery, QStringLiteral("grid-editor-open"));
        // The editor lies over the cell and, widened, over the next one: its base colour there.
        auto* editor = qobject_cast<QWidget*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        CRect next;
        // The editor is widened past its cell. Twenty pixels into the next cell it must cover the
        // grid and show its own Base colour.
        grid.GetCellRect(3, 3, next);
        const QPoint inside = grid.viewport()->mapTo(&grid, QPoint(next.left + 20, next.top + 3));
        EXPECT_GT(editor->geometry().right(), next.left + 20);
        EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, inside.x(), inside.y()),
                                      editor->palette().color(QPalette::Base)));
    }
    {
        CGridCtrl grid;
        FillProducts(grid);
        Show(grid);
        // Moving from near the corner onto cell (3, 2) makes the grid show a title tip there. The
        // test requires it to be visible.
        QTest::mouseMove(grid.viewport(), QPoint(5, 5));
        CRect rect;
        grid.GetCellRect(3, 2, rect);
        QTest::mouseMove(grid.viewport(), QPoint(rect.left + 20, rect.top + 10));
        auto* tip = grid.viewport()->findChild<CTitleTip*>();
        ASSERT_TRUE(tip && tip->isVisible());
        const QImage image = Composite(grid, {tip});
        shots::Save(image, kGallery, QStringLiteral("grid-title-tip"));
        // The tip's tool-tip colour inside, past the cell's right edge.
        const QPoint past = tip->mapToGlobal(QPoint(tip->width() - 3, tip->height() / 2)) -
                            grid.mapToGlobal(QPoint(0, 0));
        // past is a point 3 pixels inside the tip's right edge, in grid coordinates. It must lie
        // beyond the cell's right edge and show COLOR_INFOBK.
        EXPECT_GT(past.x(), grid.viewport()->mapTo(&grid, QPoint(rect.right, 0)).x());
        EXPECT_TRUE(
            shots::ColourNear(image.pixelColor(past), ColorRefToQColor(GetSysColor(COLOR_INFOBK))));
    }
    {
        CGridCtrl grid;
        FillProducts(grid);
        Show(grid);
        // With header sort on, column 1 sorts ascending as text, which is alphabetical for the
        // brands.
        grid.SetHeaderSort(true);
        grid.SortByColumn(1, true);
        QImage image = shots::Grab(grid);
        shots::Save(image, kGallery, QStringLiteral("grid-sorted-ascending"));
        EXPECT_EQ(ColumnTexts(grid, 1),
                  (QStringList{"Bean There", "Brew Haven", "Cuppa Corner", "Daily Grind",
                               "Espresso Yourself", "Steep & Sip"}));
        // The triangle at the right of the sorted heading only.
        EXPECT_TRUE(ShowsSortTriangle(grid, image, 1));
        EXPECT_FALSE(ShowsSortTriangle(grid, image, 3));
        // The visits are numbers: their column sorts by value, not by text.
        grid.SetCompareFunction(CompareNumbers);
        // With the numeric compare function, column 3 sorts descending by value. The brands follow
        // their rows, showing that whole rows move.
        grid.SortByColumn(3, false);
        image = shots::Grab(grid);
        shots::Save(image, kGallery, QStringLiteral("grid-sorted-descending"));
        EXPECT_EQ(ColumnTexts(grid, 3), (QStringList{"31", "18", "12", "9", "7", "3"}));
        EXPECT_EQ(ColumnTexts(grid, 1),
                  (QStringList{"Daily Grind", "Brew Haven", "Bean There", "Steep & Sip",
                               "Cuppa Corner", "Espresso Yourself"}));
        // The triangle moves to the newly sorted heading and leaves column 1.
        EXPECT_TRUE(ShowsSortTriangle(grid, image, 3));
        EXPECT_FALSE(ShowsSortTriangle(grid, image, 1));
    }
}

TEST(GridGallery, ExtraCellTypes)
{
    CGridCtrl grid;
    grid.SetRowCount(7);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetCellText(0, 1, QStringLiteral("Cell"));
    grid.SetCellText(0, 2, QStringLiteral("Another"));
    // One row per cell kind, named in the fixed column.
    const char* kinds[] = {"Link", "Number", "Date", "List", "Check list", "Check box"};
    for (int row = 1; row < 7; ++row) {
        grid.SetCellText(row, 0, QString::fromLatin1(kinds[row - 1]));
        grid.SetRowHeight(row, 26);
    }
    grid.SetRowHeight(0, 24);
    grid.SetColumnWidth(0, 80);
    grid.SetColumnWidth(1, 200);
    grid.SetColumnWidth(2, 150);
    // Installs a new cell of the given class, ties it to the grid and gives it a single-line,
    // vertically centred format with ellipsis. Returns the base pointer for callers to downcast.
    const auto place = [&](int row, int col, const CRuntimeClass& kind) {
        grid.ReplaceCell(row, col, kind.CreateObject());
        CGridCellBase* cell = grid.GetCell(row, col);
        cell->SetGrid(&grid);
        cell->SetFormat(DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        return cell;
    };
    // Both data columns get the same kinds: a plain combo in row 4, a check-list in row 5, and a
    // check box in row 6 that is checked only in column 1.
    for (int col = 1; col < 3; ++col) {
        place(1, col, CGridURLCell::classCGridURLCell);
        place(2, col, CGridCellNumeric::classCGridCellNumeric);
        place(3, col, CGridCellDateTime::classCGridCellDateTime);
        for (int row : {4, 5}) {
            auto* combo = static_cast<CGridCellCombo*>(
                place(row, col,
                      row == 4 ? CGridCellCombo::classCGridCellCombo
                               : CGridCellCheckCombo::classCGridCellCheckCombo));
            combo->SetOptions({QStringLiteral("Coffee shop"), QStringLiteral("Tea room"),
                               QStringLiteral("Kiosk"), QStringLiteral("Roastery"),
                               QStringLiteral("Bakery")});
        }
        auto* check =
            static_cast<CGridCellCheck*>(place(6, col, CGridCellCheck::classCGridCellCheck));
        check->SetCheck(col == 1);
    }
    grid.SetCellText(1, 1, QStringLiteral("see www.pelko.example"));
    grid.SetCellText(1, 2, QStringLiteral("mailto:panel@pelko.example"));
    grid.SetCellText(2, 1, QStringLiteral("1250"));
    // The date cell gets its text here; its time value is set just before its editor opens below.
    grid.SetCellText(3, 1, QStringLiteral("03/14/2024"));
    grid.SetCellText(4, 1, QStringLiteral("Tea room"));
    grid.SetCellText(5, 1, QStringLiteral("Coffee shop; Bakery"));
    grid.SetCellText(6, 1, QStringLiteral("Visited"));
    grid.SetCellText(6, 2, QStringLiteral("Not visited"));
    Show(grid, {460, 230});
    const QImage cells = shots::Grab(grid);
    shots::Save(cells, kGallery, QStringLiteral("grid-extra-cells"));
    // The link in the link colour somewhere along its cell; a checked box is not blank.
    const auto cellHas = [&](int row, int col, const std::function<bool(QColor)>& test) {
        // Scans the cell's inside, 2 pixels in from each edge, and stops at the first pixel that
        // passes the test.
        CRect rect;
        grid.GetCellRect(row, col, rect);
        for (int y = rect.top + 2; y < rect.bottom - 1; ++y)
            for (int x = rect.left + 2; x < rect.right - 1; ++x) {
                const QPoint at = grid.viewport()->mapTo(&grid, QPoint(x, y));
                if (test(shots::PixelAt(cells, at.x(), at.y())))
                    return true;
            }
        return false;
    };
    // The link is looked for in COLOR_HIGHLIGHT, within a tolerance of 40. A checked box must have
    // a dark pixel, with lightness below 80.
    const QColor link = ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(cellHas(1, 1, [&](QColor c) { return shots::ColourNear(c, link, 40); }));
    EXPECT_TRUE(cellHas(6, 1, [](QColor c) { return c.lightness() < 80; }));

    // The check-list open over its cell.
    grid.SetFocusCell(5, 1);
    // F2 on the check-list cell opens a QComboBox in the viewport. Its list is a separate
    // top-level window, hence Composite.
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* combo = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QImage open = Composite(grid, {popup});
    shots::Save(open, kGallery, QStringLiteral("grid-check-list-open"));
    // The list lies below the field.
    EXPECT_GE(popup->mapToGlobal(QPoint(0, 0)).y(),
              combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);
    // Escape closes the list and leaves the cell text as it was.
    QTest::keyClick(combo->view(), Qt::Key_Escape);

    // The date editor open over its cell.
    grid.SetFocusCell(3, 1);
    // The time is set before F2 so the editor opens on 14 March 2024.
    static_cast<CGridCellDateTime*>(grid.GetCell(3, 1))
        ->SetTime(QDateTime(QDate(2024, 3, 14), QTime(9, 30)));
    QTest::keyClick(&grid, Qt::Key_F2);
    const QImage dateOpen = shots::Grab(grid);
    shots::Save(dateOpen, kGallery, QStringLiteral("grid-date-editor-open"));
    // The editor lies on its cell with the cell's date, in the editor's base colour.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // As a child of the viewport, the editor's geometry shares the cell rectangle's coordinates,
    // so contains() compares like with like.
    ASSERT_TRUE(grid.viewport()->isAncestorOf(editor));
    CRect dateCell;
    grid.GetCellRect(3, 1, dateCell);
    EXPECT_TRUE(editor->geometry().contains(QPoint(dateCell.left + 20, dateCell.top + 13)));
    // A point three quarters of the way across the editor must show the editor's Base colour,
    // within 8.
    const QPoint insideEditor =
        editor->mapTo(&grid, QPoint(editor->width() * 3 / 4, editor->height() / 2));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(dateOpen, insideEditor.x(), insideEditor.y()),
                                  editor->palette().color(QPalette::Base), 8));
    // The date is checked only when the focused editor is a QDateTimeEdit.
    if (auto* edit = qobject_cast<QDateTimeEdit*>(editor)) {
        EXPECT_EQ(edit->date(), QDate(2024, 3, 14));
    }
}

TEST(GridGallery, PrintedPage)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brand tracking, wave 3"));
    // Parented to a titled window. One heading row plus 60 question rows; each wave cell reads
    // (row * 7 + col * 13) % 100 followed by " %", so row 1, column 2 reads "33 %".
    CGridCtrl grid(0, 0, 0, 0, &window);
    grid.SetRowCount(61);
    grid.SetColumnCount(5);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    const char* headings[] = {"", "Question", "Wave 1", "Wave 2", "Wave 3"};
    for (int col = 0; col < 5; ++col)
        grid.SetCellText(0, col, QString::fromLatin1(headings[col]));
    for (int row = 1; row < 61; ++row) {
        grid.SetCellText(row, 0, QString::number(row));
        grid.SetCellText(row, 1, QStringLiteral("Q%1 Which brand did you buy last?").arg(row));
        for (int col = 2; col < 5; ++col)
            grid.SetCellText(row, col, QStringLiteral("%1 %").arg((row * 7 + col * 13) % 100));
    }
    // The only shaded cell, which the printed page is searched for.
    grid.SetCellBackColour(4, 2, RGB(255, 236, 179));
    grid.SetColumnWidth(0, 40);
    grid.SetColumnWidth(1, 260);
    for (int col = 2; col < 5; ++col)
        grid.SetColumnWidth(col, 80);
    // A fixed clock, so the printed pages do not depend on the current time.
    grid.SetPrintClock([] { return QDateTime(QDate(2024, 3, 14), QTime(9, 30)); });

    // The test needs at least two pages of images.
    const std::vector<QImage> pages = PrintGridToImages(grid, QSize(850, 1100), 100);
    ASSERT_GE(pages.size(), 2u);
    shots::Save(pages[0], kGallery, QStringLiteral("grid-print-page-1"));
    // The shaded cell is printed in its colour.
    bool shaded = false;
    // Looks through the top 400 pixels of page one, every second pixel, for the shading colour
    // within 2.
    for (int y = 0; y < 400 && !shaded; y += 2)
        for (int x = 0; x < 850 && !shaded; x += 2)
            shaded = shots::ColourNear(pages[0].pixelColor(x, y), QColor(255, 236, 179), 2);
    EXPECT_TRUE(shaded);
    const QString pdf =
        QDir(shots::OutputFolder(kGallery)).filePath(QStringLiteral("grid-print.pdf"));
    int printed = 0;
    // Also prints to a PDF in the gallery folder: A4 portrait with 12 mm margins. The page count
    // comes back through printed.
    ASSERT_TRUE(PrintGridToPdf(grid, pdf,
                               QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter),
                               &printed));
    EXPECT_GE(printed, 2);
    EXPECT_TRUE(QFile::exists(pdf));
}
