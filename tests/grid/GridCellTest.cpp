/*
 * Tests CGridCtrl cells: how their attributes fall back to the default cell of their kind, what
 * CGridDefaultCell stores and derives from its font, copying, text extents, and drawing through
 * CGridCellBase::Draw into a QImage. The drawing tests compare pixels with exact Sys(...) colours
 * and with InactiveSelectionColours. The keyboard tests put the grid in a window beside a
 * QLineEdit, so the focus can move between the two and the drawing changes with it.
 */
#include "GridTestSupport.h"

#include "grid/DrawTextFormat.h"
#include "grid/SysColors.h"
#include "menus/KeyboardSelection.h"
#include "widgets/PaintCounter.h"
#include "widgets/Screenshots.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Draws the grid's cell into a picture of the given size, filled first with the fill colour.
QImage DrawCell(CGridCtrl& grid, int row, int col, QSize size, QColor fill = Qt::green,
                bool erase = false)
{
    // The image is filled before drawing, so any pixel that Draw leaves untouched still shows the
    // fill colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    QPainter painter(&image);
    // Two pixels smaller than the image; for 80x24 this gives CRect(0, 0, 78, 22), which leaves a
    // band of fill that shows whether Draw paints past the rectangle.
    CRect rect(0, 0, size.width() - 2, size.height() - 2);
    // Checked inside the helper, so a failed Draw fails the test while the image is still
    // returned.
    EXPECT_TRUE(grid.GetCell(row, col)->Draw(&painter, row, col, rect, erase));
    return image;
}

// Counts exact matches only (tolerance 0); QRect's right() and bottom() are inclusive, so every
// pixel of the area is visited.
int CountColour(const QImage& image, QColor colour, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shots::ColourNear(image.pixelColor(x, y), colour, 0))
                ++count;
    return count;
}
} // namespace

TEST(GridCellTest, AttributesFallBackToTheDefaultCellOfTheCellsKind)
{
    CGridCtrl grid(3, 3, 1, 1);
    CGridCellBase* cell = grid.GetCell(1, 1);
    // Set explicitly, a format of 0 is kept rather than falling back to the default cell's value.
    EXPECT_EQ(cell->GetFormat(), 0x8824u);
    cell->SetFormat(0);
    EXPECT_EQ(cell->GetFormat(), 0u);
    EXPECT_EQ(cell->GetMargin(), grid.GetDefaultCell(false, false)->GetMargin());
    EXPECT_TRUE(cell->IsDefaultFont());
    EXPECT_EQ(cell->GetFont(), grid.GetDefaultCell(false, false)->GetFont());
    EXPECT_EQ(cell->GetTextColour(), CLR_DEFAULT); // colours fall back only when drawn

    // Each kind reads its own default cell (new cells copy its format when made).
    grid.GetDefaultCell(true, false)->SetMargin(7);
    EXPECT_EQ(grid.GetCell(0, 1)->GetMargin(), 7u);
    EXPECT_NE(grid.GetCell(1, 1)->GetMargin(), 7u);
    EXPECT_EQ(grid.GetCell(0, 0)->GetDefaultCell(), grid.GetDefaultCell(true, true));
    EXPECT_EQ(grid.GetCell(1, 0)->GetDefaultCell(), grid.GetDefaultCell(false, true));

    // A cell without a grid has no defaults.
    CGridCell loose;
    EXPECT_EQ(loose.GetFormat(), 0u);
    EXPECT_EQ(loose.GetMargin(), 0u);
    EXPECT_EQ(loose.GetFont(), nullptr);
}

TEST(GridCellTest, DefaultCellsAreReadOnlyInStateOnlyAndKeepNoData)
{
    CGridDefaultCell cell;
    // Both setters are ignored: the state reads GVIS_READONLY and the data 0, and read-only shows
    // only in the state bits, since IsReadOnly answers false.
    cell.SetState(GVIS_SELECTED);
    cell.SetData(9);
    EXPECT_EQ(cell.GetState(), unsigned(GVIS_READONLY));
    EXPECT_FALSE(cell.IsReadOnly());
    EXPECT_EQ(cell.GetData(), 0);
    // The font sizes the margin and the default size.
    const QFontMetrics metrics(cell.GetFontObject());
    EXPECT_EQ(int(cell.GetMargin()), metrics.horizontalAdvance(QLatin1Char(' ')));
    EXPECT_EQ(cell.GetHeight(), metrics.height() * 3 / 2);
    EXPECT_EQ(cell.GetWidth(), metrics.horizontalAdvance(QStringLiteral(" XXXXXXXXXXXX ")));
    cell.SetFont(nullptr); // nothing for no font
    EXPECT_NE(cell.GetFont(), nullptr);
}

TEST(GridCellTest, AssignmentCopiesEveryAttribute)
{
    CGridCtrl grid(3, 3, 1, 1);
    CGridCellBase* from = grid.GetCell(1, 1);
    from->SetText(QStringLiteral("t"));
    from->SetBackColour(RGB(1, 2, 3));
    LOGFONT font;
    font.lfWeight = FW_BOLD;
    from->SetFont(&font);
    from->SetMergeRange(1, 1, 2, 2);
    CGridCell to;
    to = *from;
    EXPECT_EQ(to.GetText(), QStringLiteral("t"));
    EXPECT_EQ(to.GetBackColour(), RGB(1, 2, 3));
    ASSERT_FALSE(to.IsDefaultFont());
    EXPECT_EQ(to.GetFont()->lfWeight, FW_BOLD);
    EXPECT_EQ(to.GetMergeRange(), CCellIDRange(1, 1, 2, 2));
    EXPECT_EQ(to.GetGrid(), &grid);
}

TEST(GridCellTest, TextExtentOfWrappedAndVerticalText)
{
    CGridCtrl grid(3, 3, 1, 1);
    CGridCellBase* cell = grid.GetCell(1, 1);
    const int margin = int(cell->GetMargin());
    const QFontMetrics metrics(cell->GetFontObject());

    // Plain text gets four margins across and two down.
    const CSize plain = cell->GetTextExtent(QStringLiteral("Hello"));
    EXPECT_EQ(plain.cx, metrics.horizontalAdvance(QStringLiteral("Hello")) + 4 * margin);
    EXPECT_EQ(plain.cy, metrics.height() + 2 * margin);

    // Word-wrapped lines: as wide as the widest line plus 1, before the margins.
    cell->SetFormat(DT_WORDBREAK);
    const CSize wrapped = cell->GetTextExtent(QStringLiteral("ab\ncdefgh\nij"));
    EXPECT_EQ(wrapped.cx, metrics.horizontalAdvance(QStringLiteral("cdefgh")) + 1 + 4 * margin);
    EXPECT_GE(wrapped.cy, 3 * metrics.height() + 2 * margin);

    // Vertical text swaps width and height.
    cell->SetFormat(0x8824);
    LOGFONT font = *cell->GetFont();
    // lfEscapement is in tenths of a degree, so 900 turns the text 90 degrees.
    font.lfEscapement = 900;
    cell->SetFont(&font);
    const QFontMetrics ownMetrics(cell->GetFontObject());
    const CSize vertical = cell->GetTextExtent(QStringLiteral("Hello"));
    // Turned text: the width is one line height plus two margins, and the height is the text's
    // advance plus eight margins.
    EXPECT_EQ(vertical.cx, ownMetrics.height() + 2 * margin);
    EXPECT_EQ(vertical.cy, ownMetrics.horizontalAdvance(QStringLiteral("Hello")) + 8 * margin);

    // No text: the default cell's size.
    EXPECT_EQ(cell->GetTextExtent(QString()),
              CSize(grid.GetDefaultCell(false, false)->GetWidth(),
                    grid.GetDefaultCell(false, false)->GetHeight()));
}

TEST(GridCellTest, ACellWithItsOwnBackgroundIsAlwaysErased)
{
    CGridCtrl grid(3, 3, 1, 1);
    // Drawn with erase false and no colour of its own, the green fill shows through.
    const QImage untouched = DrawCell(grid, 1, 1, {80, 24});
    EXPECT_TRUE(shots::ColourNear(untouched.pixelColor(3, 3), Qt::green, 0));
    // A back colour of its own makes Draw fill the cell even though erase is false.
    grid.SetCellBackColour(1, 1, RGB(255, 0, 0));
    const QImage erased = DrawCell(grid, 1, 1, {80, 24});
    EXPECT_TRUE(shots::ColourNear(erased.pixelColor(3, 3), Qt::red, 0));
    // The fill covers the rectangle grown by one pixel to the right and bottom.
    EXPECT_TRUE(shots::ColourNear(erased.pixelColor(78, 22), Qt::red, 0));
    EXPECT_TRUE(shots::ColourNear(erased.pixelColor(79, 23), Qt::green, 0));
}

TEST(GridCellTest, AFocusedSelectedCellIsHighlightedAndFramed)
{
    CGridCtrl grid(3, 3, 1, 1);
    grid.show();
    grid.activateWindow();
    // Waits for the window to become active, so setFocus really gives the grid the keyboard and
    // the drawing sees it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    grid.SetCellState(1, 1, GVIS_FOCUSED | GVIS_SELECTED);
    const QImage framed = DrawCell(grid, 1, 1, {80, 24});
    // The left edge at (0,10) carries the frame, while (3,3), just inside it, carries the
    // selection fill.
    EXPECT_TRUE(shots::ColourNear(framed.pixelColor(0, 10), Sys(COLOR_HIGHLIGHTTEXT), 0));
    EXPECT_TRUE(shots::ColourNear(framed.pixelColor(3, 3), Sys(COLOR_HIGHLIGHT), 0));
    grid.SetFrameFocusCell(false);
    const QImage plain = DrawCell(grid, 1, 1, {80, 24});
    // Without the frame, the edge pixel shows the selection fill instead.
    EXPECT_TRUE(shots::ColourNear(plain.pixelColor(0, 10), Sys(COLOR_HIGHLIGHT), 0));
}

// A grid without the keyboard draws its selection in the inactive colours, a pale tint behind the
// ordinary text, so that it does not look as if it had the keyboard; with the keyboard, in the
// selection colours.
TEST(GridCellTest, ASelectionWithoutTheKeyboardIsDrawnInTheInactiveColours)
{
    QWidget window;
    auto* elsewhere = new QLineEdit(&window);
    auto* grid = new CGridCtrl(3, 3, 1, 1, &window);
    grid->setGeometry(0, 30, 300, 100);
    grid->SetCellText(1, 1, QStringLiteral("MMMM"));
    grid->SetCellText(1, 2, QStringLiteral("MMMM"));
    grid->SetCellState(1, 1, GVIS_FOCUSED | GVIS_SELECTED);
    grid->SetCellState(1, 2, GVIS_SELECTED);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The background the grid is expected to draw when it does not have the keyboard.
    const QColor face = InactiveSelectionColours(grid->palette()).Back;
    const QColor text = grid->palette().color(QPalette::Active, QPalette::Text);
    for (const bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "the keyboard in the grid" : "the keyboard in another widget");
        (keyboard ? static_cast<QWidget*>(grid) : elsewhere)->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget() == grid, keyboard);
        for (const int col : {1, 2}) {
            SCOPED_TRACE(col == 1 ? "the focus cell" : "another cell");
            const QImage image = DrawCell(*grid, 1, col, {80, 24});
            // (70,3) lies right of and above the "MMMM" text, so it samples the background only.
            EXPECT_TRUE(shots::ColourNear(image.pixelColor(70, 3),
                                          keyboard ? Sys(COLOR_HIGHLIGHT) : face, 0));
            // The letters' strokes in the text colour.
            int strokes = 0;
            // Counts pixels near the text colour, with tolerance 40 for antialiasing, inside the
            // area where the letters are drawn.
            for (int y = 4; y < 20; ++y)
                for (int x = 4; x < 60; ++x)
                    strokes += shots::ColourNear(image.pixelColor(x, y),
                                                 keyboard ? Sys(COLOR_HIGHLIGHTTEXT) : text, 40);
            EXPECT_GT(strokes, 10);
        }
    }
}

// The focus cell's frame says where the keyboard is: a grid without the keyboard draws none, so
// that its current cell does not look as if it had the keyboard beside the widget that has it. A
// drop target keeps its frame, which says where a drag would drop.
TEST(GridCellTest, TheFocusCellIsFramedOnlyWhileTheGridHasTheKeyboard)
{
    QWidget window;
    auto* elsewhere = new QLineEdit(&window);
    auto* grid = new CGridCtrl(3, 3, 1, 1, &window);
    grid->setGeometry(0, 30, 300, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QColor face = InactiveSelectionColours(grid->palette()).Back;
    struct SCase
    {
        const char* Name;
        unsigned State;
        bool Keyboard;
        QColor Edge; // at the cell's left and top edges
    };
    const SCase cases[] = {
        {"focused and selected, with the keyboard", GVIS_FOCUSED | GVIS_SELECTED, true,
         Sys(COLOR_HIGHLIGHTTEXT)},
        {"focused and selected, without", GVIS_FOCUSED | GVIS_SELECTED, false, face},
        {"focused, with the keyboard", GVIS_FOCUSED, true, Sys(COLOR_WINDOWTEXT)},
        {"focused, without", GVIS_FOCUSED, false, Qt::green},
        {"a drop target, without the keyboard", GVIS_DROPHILITED, false, Sys(COLOR_WINDOWTEXT)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        (c.Keyboard ? static_cast<QWidget*>(grid) : elsewhere)->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget() == grid, c.Keyboard);
        grid->SetCellState(1, 1, c.State);
        // The edge is sampled at the left (0,10) and at the top (40,0).
        const QImage image = DrawCell(*grid, 1, 1, {80, 24});
        EXPECT_TRUE(shots::ColourNear(image.pixelColor(0, 10), c.Edge, 0))
            << qPrintable(image.pixelColor(0, 10).name());
        EXPECT_TRUE(shots::ColourNear(image.pixelColor(40, 0), c.Edge, 0))
            << qPrintable(image.pixelColor(40, 0).name());
    }
}

TEST(GridCellTest, FixedCellsAreRaisedOnlyWithGridLines)
{
    CGridCtrl grid(3, 3, 1, 1);
    // Drawn with erase true: the raised look has a light left edge and a dark right edge at x 78,
    // the rectangle's last column.
    const QImage raised = DrawCell(grid, 0, 1, {80, 24}, Qt::green, true);
    EXPECT_TRUE(shots::ColourNear(raised.pixelColor(0, 10), Sys(COLOR_3DHIGHLIGHT), 0));
    EXPECT_TRUE(shots::ColourNear(raised.pixelColor(78, 10), Sys(COLOR_3DDKSHADOW), 0));
    grid.SetGridLines(GVL_NONE);
    // Without grid lines, both edges are the plain face colour.
    const QImage flat = DrawCell(grid, 0, 1, {80, 24}, Qt::green, true);
    EXPECT_TRUE(shots::ColourNear(flat.pixelColor(0, 10), Sys(COLOR_3DFACE), 0));
    EXPECT_TRUE(shots::ColourNear(flat.pixelColor(78, 10), Sys(COLOR_3DFACE), 0));
}

TEST(GridCellTest, SortMarkOnlyInRowZeroOfTheSortColumn)
{
    CGridCtrl grid(3, 3, 1, 1);
    // Adding GVIS_FIXED makes cell (1,1) draw like a heading, so the only difference from cell
    // (0,1) is its row.
    grid.SetCellState(1, 1, grid.GetCellState(1, 1) | GVIS_FIXED); // drawn like a heading
    grid.SetSortColumn(1);
    // The right end of the cell, where the sort mark is expected.
    const QRect markArea(50, 2, 28, 20);
    const QImage heading = DrawCell(grid, 0, 1, {80, 24}, Qt::green, true);
    EXPECT_GT(CountColour(heading, Sys(COLOR_3DSHADOW), markArea), 5);
    const QImage other = DrawCell(grid, 1, 1, {80, 24}, Qt::green, true);
    EXPECT_EQ(CountColour(other, Sys(COLOR_3DSHADOW), markArea), 0);

    // In a rectangle lower than the text, the mark is the rectangle's height less 4.
    const QImage low = DrawCell(grid, 0, 1, {80, 10}, Qt::green, true);
    // An 80x10 image gives an 8-pixel-high rectangle, so the mark still draws within it.
    EXPECT_GT(CountColour(low, Sys(COLOR_3DSHADOW), QRect(60, 0, 20, 10)), 0);
}

TEST(GridCellTest, AnImageWiderThanTheCellIsNotDrawnButMovesTheText)
{
    CGridCtrl grid(3, 3, 1, 1);
    // The grid is given a pointer to this vector, so the vector has to outlive every Draw below.
    std::vector<QImage> images;
    QImage wide(200, 10, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::blue);
    images.push_back(wide);
    images.push_back(small);
    grid.SetImageList(&images);
    CGridCellBase* cell = grid.GetCell(1, 1);
    cell->SetText(QStringLiteral("Text"));

    cell->SetImage(0);
    CRect rect(0, 0, 78, 22);
    // GetTextRect narrows rect in place; the text starts after the whole image width plus one
    // margin, even though that image is not drawn.
    cell->GetTextRect(rect);
    EXPECT_EQ(rect.left, 200 + int(cell->GetMargin()));
    const QImage notDrawn = DrawCell(grid, 1, 1, {80, 24}, Qt::white, true);
    EXPECT_EQ(CountColour(notDrawn, Qt::blue, QRect(0, 0, 80, 24)), 0);

    cell->SetImage(1);
    const QImage drawn = DrawCell(grid, 1, 1, {80, 24}, Qt::white, true);
    // The small image is drawn whole: 8 by 8 gives exactly 64 blue pixels.
    EXPECT_EQ(CountColour(drawn, Qt::blue, QRect(0, 0, 80, 24)), 64);
}

TEST(GridCellTest, VerticalTextIsDrawnAlongTheHeight)
{
    CGridCtrl grid(3, 3, 1, 1);
    CGridCellBase* cell = grid.GetCell(1, 1);
    cell->SetText(QStringLiteral("Vertical"));
    cell->SetFormat(DT_SINGLELINE | DT_VCENTER);
    LOGFONT font = *cell->GetFont();
    font.lfEscapement = 900;
    cell->SetFont(&font);
    const QImage image = DrawCell(grid, 1, 1, {24, 90}, Qt::white, true);
    // Saved so the drawn result can be looked at.
    shots::Save(image, QStringLiteral("test-artefacts/grid"), QStringLiteral("cell-vertical"));
    // Ink runs down the cell (the text's length) but stays within a line's height across.
    int inkRows = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 24; ++x)
            if (image.pixelColor(x, y).lightness() < 100) {
                ++inkRows;
                break;
            }
    // More than 25 of the 90 rows hold ink, so the text runs down the cell.
    EXPECT_GT(inkRows, 25);
}

// The grid paints its cells again, unasked, whenever the keyboard comes into it or leaves it, so
// that its selection's colours always tell where the keyboard is.
TEST(GridCellTest, TheKeyboardComingOrGoingRepaintsTheCells)
{
    QWidget window;
    auto* elsewhere = new QLineEdit(&window);
    auto* grid = new CGridCtrl(3, 3, 1, 1, &window);
    grid->setGeometry(0, 30, 300, 100);
    grid->SetCellState(1, 1, GVIS_FOCUSED | GVIS_SELECTED);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus is moved away and pending events are processed before counting, so paints left
    // over from showing the window are not counted.
    elsewhere->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    int paints = 0;
    CPaintCounter counter(paints);
    // The cells are painted on the viewport, so the paint counter watches the viewport and not the
    // grid widget.
    grid->viewport()->installEventFilter(&counter);
    // Each reason both brings the keyboard to the grid and takes it away again; the count is reset
    // before each step.
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason}) {
        paints = 0;
        grid->setFocus(reason);
        QApplication::processEvents();
        EXPECT_GT(paints, 0) << "the keyboard come";
        paints = 0;
        elsewhere->setFocus(reason);
        QApplication::processEvents();
        EXPECT_GT(paints, 0) << "the keyboard gone";
    }
}
