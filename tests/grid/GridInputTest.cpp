/*
 * Drives a shown CGridCtrl through mouse, keyboard, wheel and scroll-bar input, and checks its
 * focus cell, selection, scroll position and the ordered notifications its owner records. Each
 * test builds a fresh SShownGrid of a given number of rows and columns with one fixed row and one
 * fixed column. It then acts through the Click, Key and Centre helpers or through Qt test events
 * sent to the viewport. Finally it compares owner.Reports, a list of code, row and column triples,
 * against an exact sequence, usually after clearing it so that only the step under test is
 * compared. Table-driven tests rebuild the grid for every case, so no focus, selection or scroll
 * state carries from one case to the next.
 */
#include "GridTestSupport.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

namespace {
using R = CRecordingOwner::SReport;
} // namespace

// A plain click yields a selection-changing report, then two selection-changed reports, then the
// click report, all naming the clicked cell. The whole sequence is compared, so any reordering
// fails.
TEST(GridInputTest, ClickSelectsTheCellAndReportsInOrder)
{
    SShownGrid shown(10, 5, 1, 1);
    shown.Click(2, 3);
    EXPECT_EQ(shown.owner.Reports, (std::vector<R>{{GVN_SELCHANGING, 2, 3},
                                                   {GVN_SELCHANGED, 2, 3},
                                                   {GVN_SELCHANGED, 2, 3},
                                                   {NM_CLICK, 2, 3}}));
    EXPECT_EQ(shown.grid.GetFocusCell(), CCellID(2, 3));
    EXPECT_TRUE(shown.grid.IsCellSelected(2, 3));
    EXPECT_EQ(shown.grid.GetSelectedCount(), 1);
}

// In cell mode Shift+click does not extend from the earlier click: only (4, 3) ends up selected.
// In list mode the same clicks select whole rows 2 to 4 over the non-fixed columns 1 to 4, which
// is 3 × 4 = 12 cells.
TEST(GridInputTest, ShiftClickInCellModeSelectsOnlyTheCellAndInRowModeTheRows)
{
    SShownGrid shown(10, 5, 1, 1);
    shown.Click(2, 2);
    // Drops the first click's reports so that only the Shift+click sequence is compared.
    shown.owner.Reports.clear();
    shown.Click(4, 3, Qt::ShiftModifier);
    EXPECT_EQ(shown.owner.Codes(),
              (std::vector<int>{GVN_SELCHANGING, GVN_SELCHANGED, GVN_SELCHANGED, NM_CLICK}));
    EXPECT_EQ(shown.grid.GetSelectedCount(), 1);
    EXPECT_TRUE(shown.grid.IsCellSelected(4, 3));

    SShownGrid list(10, 5, 1, 1);
    list.grid.SetListMode(true);
    list.Click(2, 2);
    list.Click(4, 3, Qt::ShiftModifier);
    EXPECT_EQ(list.grid.GetSelectedRange(), CCellIDRange(2, 1, 4, 4));
    EXPECT_EQ(list.grid.GetSelectedCount(), 12);
}

// Ctrl+click on a cell inside the selected 3 × 3 block sends no selection-changing report, only
// one selection-changed report and the click. It removes just that cell, so (3, 3) stays selected
// while the focus moves to (2, 2).
TEST(GridInputTest, CtrlClickOnASelectedCellDeselectsItAndMovesTheFocus)
{
    SShownGrid shown(10, 5, 1, 1);
    shown.grid.SetSelectedRange(1, 1, 3, 3);
    shown.grid.SetFocusCell(1, 1);
    shown.owner.Reports.clear();
    shown.Click(2, 2, Qt::ControlModifier);
    EXPECT_EQ(shown.owner.Reports, (std::vector<R>{{GVN_SELCHANGED, 2, 2}, {NM_CLICK, 2, 2}}));
    EXPECT_FALSE(shown.grid.IsCellSelected(2, 2));
    EXPECT_TRUE(shown.grid.IsCellSelected(3, 3));
    EXPECT_EQ(shown.grid.GetFocusCell(), CCellID(2, 2));
}

// A right click on the fixed cell (3, 0) is reported at the fixed cell itself, but the focus moves
// to (3, 1), the first non-fixed column of that row.
TEST(GridInputTest, RightClickOnAFixedCellFocusesTheFirstCellOfItsRow)
{
    SShownGrid shown(10, 5, 1, 1);
    QTest::mouseClick(shown.grid.viewport(), Qt::RightButton, {}, shown.Centre(3, 0));
    EXPECT_EQ(shown.owner.Reports, (std::vector<R>{{NM_RCLICK, 3, 0}}));
    EXPECT_EQ(shown.grid.GetFocusCell(), CCellID(3, 1));

    shown.owner.Reports.clear();
    // The expectations treat this point as holding no cell, so the report carries -1, -1; the
    // command test below uses the same point.
    QTest::mouseClick(shown.grid.viewport(), Qt::RightButton, {}, QPoint(380, 280));
    EXPECT_EQ(shown.owner.Reports, (std::vector<R>{{NM_RCLICK, -1, -1}}));
}

TEST(GridInputTest, DoubleClickReportsAfterTheClick)
{
    SShownGrid shown(10, 5, 1, 1);
    // Made non-editable so that the second press on the focus cell cannot ask for an edit, which a
    // click on the focus cell's text does in the later test.
    shown.grid.SetEditable(false);
    QWidget* viewport = shown.grid.viewport();
    const QPoint point = shown.Centre(2, 2);
    // What a double click delivers: press, release, double click, release.
    QTest::mousePress(viewport, Qt::LeftButton, {}, point);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
    // The double-click event is built by hand and sent directly, so that the exact press, release,
    // double click, release sequence reaches the viewport. The double-click report falls between
    // the first click's four reports and the final release's selection-changed and click reports.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, point, viewport->mapToGlobal(point),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dbl);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
    EXPECT_EQ(shown.owner.Reports, (std::vector<R>{{GVN_SELCHANGING, 2, 2},
                                                   {GVN_SELCHANGED, 2, 2},
                                                   {GVN_SELCHANGED, 2, 2},
                                                   {NM_CLICK, 2, 2},
                                                   {NM_DBLCLK, 2, 2},
                                                   {GVN_SELCHANGED, 2, 2},
                                                   {NM_CLICK, 2, 2}}));
}

// Ctrl+A reports selection-changing at the focus (2, 2) and selection-changed at the last cell (5,
// 3), then again at the focus. It selects the 5 × 3 non-fixed cells of the 6 × 4 grid.
TEST(GridInputTest, SelectAllReportsChangingAndChangedTwice)
{
    SShownGrid shown(6, 4, 1, 1);
    shown.Click(2, 2);
    shown.owner.Reports.clear();
    shown.Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(
        shown.owner.Reports,
        (std::vector<R>{{GVN_SELCHANGING, 2, 2}, {GVN_SELCHANGED, 5, 3}, {GVN_SELCHANGED, 2, 2}}));
    EXPECT_EQ(shown.grid.GetSelectedCount(), 5 * 3);
}

// The fixed corner selects every non-fixed cell. The heading of column 2 selects rows 1 to 5 of
// that column, and the row number of row 3 selects columns 1 to 3 of that row.
TEST(GridInputTest, ClickingTheFixedCornerSelectsAllAndAHeadingItsColumn)
{
    SShownGrid shown(6, 4, 1, 1);
    shown.Click(0, 0);
    EXPECT_EQ(shown.grid.GetSelectedCount(), 5 * 3);
    shown.Click(0, 2);
    EXPECT_EQ(shown.grid.GetSelectedRange(), CCellIDRange(1, 2, 5, 2));
    shown.Click(3, 0);
    EXPECT_EQ(shown.grid.GetSelectedRange(), CCellIDRange(3, 1, 3, 3));
}

// Clearing sends only a selection-changed report, with -1, -1 because no cell is left selected.
TEST(GridInputTest, ClearingTheSelectionReportsNoCell)
{
    SShownGrid shown(6, 4, 1, 1);
    shown.grid.SetSelectedRange(1, 1, 2, 2);
    shown.owner.Reports.clear();
    shown.grid.ClearSelection();
    EXPECT_EQ(shown.owner.Reports, (std::vector<R>{{GVN_SELCHANGED, -1, -1}}));
    EXPECT_EQ(shown.grid.GetSelectedCount(), 0);
}

TEST(GridInputTest, KeysMoveOverZeroSizeRowsAndColumns)
{
    struct Case
    {
        const char* Name;
        CCellID Start;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        CCellID Expected;
    };
    // Rows 3 and 4 and column 2 are hidden; row 0 and column 0 are fixed.
    const Case cases[] = {
        {"down over hidden rows", {2, 1}, Qt::Key_Down, {}, {5, 1}},
        {"up over hidden rows", {5, 1}, Qt::Key_Up, {}, {2, 1}},
        {"up stops at the fixed rows", {1, 1}, Qt::Key_Up, {}, {1, 1}},
        {"down at the last row", {7, 1}, Qt::Key_Down, {}, {7, 1}},
        {"right over a hidden column", {1, 1}, Qt::Key_Right, {}, {1, 3}},
        {"left over a hidden column", {1, 3}, Qt::Key_Left, {}, {1, 1}},
        {"left stops at the fixed columns", {1, 1}, Qt::Key_Left, {}, {1, 1}},
        {"tab changes line", {2, 4}, Qt::Key_Tab, {}, {5, 1}},
        {"shift-tab changes line", {5, 1}, Qt::Key_Backtab, Qt::ShiftModifier, {2, 4}},
        {"home", {5, 4}, Qt::Key_Home, {}, {5, 1}},
        {"ctrl-home", {5, 4}, Qt::Key_Home, Qt::ControlModifier, {1, 1}},
        {"end", {5, 1}, Qt::Key_End, {}, {5, 4}},
        {"ctrl-end", {1, 1}, Qt::Key_End, Qt::ControlModifier, {7, 4}},
    };
    // The 8 × 5 grid has rows 0 to 7 and columns 0 to 4. For example, Tab from (2, 4) in the last
    // column wraps to the next line and skips the zero-height rows 3 and 4, reaching (5, 1).
    // Ctrl+End reaches (7, 4).
    for (const Case& c : cases) {
        SShownGrid shown(8, 5, 1, 1);
        shown.grid.SetRowHeight(3, 0);
        shown.grid.SetRowHeight(4, 0);
        shown.grid.SetColumnWidth(2, 0);
        shown.grid.SetFocusCell(c.Start);
        shown.Key(c.Key, c.Modifiers);
        EXPECT_EQ(shown.grid.GetFocusCell(), c.Expected) << c.Name;
    }
}

// In a 4 × 3 grid, (3, 2) is the last cell; Tab there does not wrap and the focus does not move.
TEST(GridInputTest, TabOnTheLastCellIsLeftToTheWindowAndTheFocusStays)
{
    SShownGrid shown(4, 3, 1, 1);
    shown.grid.SetFocusCell(3, 2);
    shown.Key(Qt::Key_Tab);
    EXPECT_EQ(shown.grid.GetFocusCell(), CCellID(3, 2));
}

// A plain arrow key selects only the cell it reaches and deselects the one it left. The reports
// match a click on the new cell, minus the click report.
TEST(GridInputTest, KeyMovesSelectTheCellReached)
{
    SShownGrid shown(8, 5, 1, 1);
    shown.Click(2, 2);
    shown.owner.Reports.clear();
    shown.Key(Qt::Key_Down);
    EXPECT_EQ(
        shown.owner.Reports,
        (std::vector<R>{{GVN_SELCHANGING, 3, 2}, {GVN_SELCHANGED, 3, 2}, {GVN_SELCHANGED, 3, 2}}));
    EXPECT_TRUE(shown.grid.IsCellSelected(3, 2));
    EXPECT_FALSE(shown.grid.IsCellSelected(2, 2));
    // Shift keeps the start cell; in list mode the rows between are selected.
    shown.grid.SetListMode(true);
    // Clicking (2, 2) sets the start cell. Each Shift+Down then extends the row range, so two
    // presses cover rows 2 to 4 over columns 1 to 4.
    shown.grid.SetFocusCell(2, 2);
    shown.Click(2, 2);
    shown.Key(Qt::Key_Down, Qt::ShiftModifier);
    shown.Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(shown.grid.GetSelectedRange(), CCellIDRange(2, 1, 4, 4));
}

// Worked values with 3 lines a notch and 120 per notch. A delta of -240 is two notches down: 6
// rows of 20 pixels, so 120. A delta of 60 is one and a half lines and moves up 20, from 200 to
// 180. A delta of 39 is under one line and does not move. A negative line count means page steps,
// and half a notch does not move at all.
TEST(GridInputTest, WheelTurnsNotchesIntoLineOrPageSteps)
{
    struct Case
    {
        int LinesPerNotch;
        int Start;
        int Delta;
        int Expected;
    };
    // Rows of 20 pixels; a page is the client height below the fixed row.
    const Case cases[] = {
        {3, 0, -240, 6 * 20}, {3, 200, 60, 180}, {3, 200, 39, 200}, {3, 0, 120, 0},
        {1, 0, -120, 20},     {-1, 0, 60, 0},    {-1, 0, -120, -1}, {-1, 400, 120, -2},
    };
    for (const Case& c : cases) {
        SShownGrid shown(100, 3, 1, 1);
        // A page is the client height less the 20-pixel fixed row; it depends on the window, so it
        // is computed here and not written into the table.
        const int page = shown.grid.GetClientRect().Height() - 20;
        shown.grid.SetMouseScrollLines(c.LinesPerNotch);
        shown.grid.SetScrollPos32(SB_VERT, c.Start);
        shown.grid.OnMouseWheel(c.Delta);
        // Expected values -1 and -2 mark one page down from 0 and one page up from 400, resolved
        // from the page just computed.
        int expected = c.Expected;
        if (expected == -1)
            expected = page;
        else if (expected == -2)
            expected = 400 - page;
        EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), expected)
            << c.LinesPerNotch << " " << c.Delta;
    }
}

TEST(GridInputTest, LineStepsSkipHiddenRowsAndStopAtTheEnds)
{
    SShownGrid shown(50, 3, 1, 1);
    // Row 1 is hidden and row 2 is 35 pixels high, so the first line step must pass over row 1 and
    // move by row 2's height.
    shown.grid.SetRowHeight(1, 0);
    shown.grid.SetRowHeight(2, 35);
    shown.grid.ResetScrollBars();
    // A line step up at position 0 stays at 0, and a line step down at the bottom stays at the
    // bottom.
    shown.grid.OnVScroll(SB_LINEUP);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), 0);
    shown.grid.OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), 35); // past the hidden row, by row 2
    EXPECT_EQ(shown.grid.GetTopLeftNonFixedCell().row, 3);
    shown.grid.OnVScroll(SB_LINEUP);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), 0);
    shown.grid.OnVScroll(SB_BOTTOM);
    const int bottom = shown.grid.GetScrollPos32(SB_VERT);
    EXPECT_EQ(bottom, shown.grid.verticalScrollBar()->maximum());
    shown.grid.OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), bottom);
}

TEST(GridInputTest, EnsureVisibleReachesWhereTheLineStepsWould)
{
    // The fixed seed makes every run draw the same grids. Each round uses 40 to 239 rows, about a
    // quarter of them zero high and the rest 5 to 44 pixels.
    std::mt19937 random(17);
    for (int round = 0; round < 30; ++round) {
        const int rows = 40 + int(random() % 200);
        std::vector<int> heights(rows);
        for (int& height : heights)
            height = random() % 4 == 0 ? 0 : 5 + int(random() % 40);
        // Two identical grids: one reaches the target through EnsureVisible, the other by
        // replaying line steps, and their positions must agree.
        SShownGrid fast(rows, 3, 1, 1);
        SShownGrid reference(rows, 3, 1, 1);
        for (int row = 0; row < rows; ++row) {
            fast.grid.SetRowHeight(row, heights[row]);
            reference.grid.SetRowHeight(row, heights[row]);
        }
        // Some rounds start from a position inside a row.
        const int start = round % 3 == 0 ? int(random() % 300) : 0;
        fast.grid.SetScrollPos32(SB_VERT, start);
        reference.grid.SetScrollPos32(SB_VERT, start);
        const int target = int(random() % rows);

        fast.grid.EnsureVisible(target, 1);

        // The reference: one line step per non-zero row between the visible range and the
        // target, then line steps while the row reaches past the bottom.
        CGridCtrl& ref = reference.grid;
        const CCellIDRange range = ref.GetVisibleNonFixedCellRange();
        // Takes one line step for each non-zero row between the edge of the visible range and the
        // target. Zero-height rows are skipped because a line step passes over them.
        if (target > range.GetMaxRow()) {
            for (int row = range.GetMaxRow() + 1; row <= target; ++row)
                if (heights[row] > 0)
                    ref.OnVScroll(SB_LINEDOWN);
        } else if (target < range.GetMinRow()) {
            for (int row = range.GetMinRow() - 1; row >= target; --row)
                if (heights[row] > 0)
                    ref.OnVScroll(SB_LINEUP);
        }
        CRect rect;
        const CRect client = ref.GetClientRect();
        // Steps down while the target's bottom lies below the client area and its top is still
        // below the fixed rows. The break stops the loop at the end of the range, where a step no
        // longer moves.
        while (ref.GetCellRect(target, 1, rect) && rect.bottom > client.bottom &&
               rect.top > ref.GetFixedRowsHeight()) {
            const int before = ref.GetScrollPos32(SB_VERT);
            ref.OnVScroll(SB_LINEDOWN);
            if (ref.GetScrollPos32(SB_VERT) == before)
                break;
        }
        EXPECT_EQ(fast.grid.GetScrollPos32(SB_VERT), ref.GetScrollPos32(SB_VERT))
            << "round " << round << " target " << target << " start " << start;
    }
}

TEST(GridInputTest, EnsureVisibleOfAShownCellDoesNotScroll)
{
    SShownGrid shown(100, 3, 1, 1);
    shown.grid.SetScrollPos32(SB_VERT, 200);
    const CCellIDRange range = shown.grid.GetVisibleNonFixedCellRange();
    // A row already fully in view does not scroll. The last row scrolls to the bar's maximum, and
    // a row above the view becomes the top non-fixed row.
    shown.grid.EnsureVisible(range.GetMinRow() + 1, 1);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), 200);
    shown.grid.EnsureVisible(99, 1);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), shown.grid.verticalScrollBar()->maximum());
    shown.grid.EnsureVisible(3, 1);
    EXPECT_EQ(shown.grid.GetTopLeftNonFixedCell().row, 3);
}

// A grid whose height changes keeps its focus row in view when it showed before: a row near the
// bottom of a grid made lower is scrolled up into view, whole. A focus row the user had scrolled
// out of view stays out, and a grid made higher, or only wider, does not scroll.
TEST(GridInputTest, AGridWhoseHeightChangesKeepsItsFocusRowInView)
{
    struct SCase
    {
        const char* Name;
        int FocusRow, ScrollTo;
        QSize NewSize;
        bool Scrolls; // false: the scroll position stays
    };
    // 400 x 300: a heading row and about 14 rows of 20 pixels show.
    const SCase cases[] = {
        {"near the bottom, made lower", 12, 0, {400, 150}, true},
        {"the last row partly shown, made lower", 14, 0, {400, 200}, true},
        {"near the bottom of a scrolled grid, made much lower", 30, 400, {400, 60}, true},
        {"at the top, made lower", 2, 0, {400, 150}, false},
        {"scrolled out above, made lower", 2, 400, {400, 150}, false},
        {"below the rows shown, made lower", 60, 0, {400, 150}, false},
        {"near the bottom, made higher", 12, 0, {400, 400}, false},
        {"near the bottom, made narrower only", 12, 0, {200, 300}, false},
    };
    // Each case scrolls first and sets the focus second; the assert checks that setting the focus
    // did not move the position, so any change afterwards comes from the resize.
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        SShownGrid shown(100, 3, 1, 1);
        CGridCtrl& grid = shown.grid;
        grid.SetScrollPos32(SB_VERT, test.ScrollTo);
        grid.SetFocusCell(test.FocusRow, 1);
        ASSERT_EQ(grid.GetScrollPos32(SB_VERT), test.ScrollTo);
        grid.resize(test.NewSize);
        // Lets the grid handle the resize before its position and the focus row's rectangle are
        // read.
        QApplication::processEvents();
        CRect rect;
        ASSERT_TRUE(grid.GetCellRect(test.FocusRow, 1, rect));
        // A scrolled grid must show the whole focus row between the bottom of the fixed rows and
        // the bottom of the viewport.
        if (test.Scrolls) {
            EXPECT_NE(grid.GetScrollPos32(SB_VERT), test.ScrollTo);
            EXPECT_TRUE(grid.IsCellVisible(test.FocusRow, 1));
            EXPECT_GE(rect.top, grid.GetFixedRowsHeight());
            EXPECT_LE(rect.bottom, grid.viewport()->height());
        } else {
            EXPECT_EQ(grid.GetScrollPos32(SB_VERT), test.ScrollTo);
        }
    }
}

TEST(GridInputTest, DraggingADividerResizesAndHidesOnlyWhenAllowed)
{
    // Each pass gets a fresh grid; only the column-hide setting differs.
    for (const bool allowHide : {true, false}) {
        SShownGrid shown(5, 4, 1, 1);
        shown.grid.EnableColumnHide(allowHide);
        // The divider between columns 1 and 2 in the heading row, at x = 120.
        QWidget* viewport = shown.grid.viewport();
        QTest::mouseMove(viewport, QPoint(119, 10));
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(119, 10));
        // Pressing on the divider puts the grid into column-sizing mode. Releasing returns it to
        // MOUSE_NOTHING.
        EXPECT_EQ(shown.grid.GetMouseMode(), CGridCtrl::MOUSE_SIZING_COL);
        QTest::mouseMove(viewport, QPoint(40, 10));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(40, 10));
        // A drag far to the left leaves a width of 0 when hiding is allowed and 1 when it is not.
        EXPECT_EQ(shown.grid.GetColumnWidth(1), allowHide ? 0 : 1) << allowHide;
        EXPECT_EQ(shown.grid.GetMouseMode(), CGridCtrl::MOUSE_NOTHING);
    }
    SShownGrid shown(5, 4, 1, 1);
    QWidget* viewport = shown.grid.viewport();
    QTest::mouseMove(viewport, QPoint(179, 10));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(179, 10));
    QTest::mouseMove(viewport, QPoint(230, 10));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(230, 10));
    // Column 2 starts at x = 120, so dragging its right divider from 179 to 230 makes it 230 - 120
    // = 110 wide.
    EXPECT_EQ(shown.grid.GetColumnWidth(2), 230 - 120);
}

TEST(GridInputTest, DraggingBelowTheGridAutoScrollsUntilRelease)
{
    // A 150-pixel-high grid shows only a few of its 100 rows, so a drag below it has rows left to
    // scroll to.
    SShownGrid shown(100, 3, 1, 1, QSize(300, 150));
    QWidget* viewport = shown.grid.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.Centre(2, 1));
    const QPoint below(shown.Centre(2, 1).x(), viewport->height() + 20);
    // A move with no button causing it but the left button held, sent by hand to a point 20 pixels
    // below the viewport.
    QMouseEvent move(QEvent::MouseMove, below, viewport->mapToGlobal(below), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::qWait(400);
    // After 400 ms of holding, the focus has passed row 4, the grid has scrolled and at least one
    // cell is selected.
    const int row = shown.grid.GetFocusCell().row;
    EXPECT_GT(row, 4);
    EXPECT_GT(shown.grid.GetScrollPos32(SB_VERT), 0);
    EXPECT_GE(shown.grid.GetSelectedCount(), 1);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    // The row reached at release must still be the focus 100 ms later, which shows that the
    // auto-scroll stops when the button is released.
    const int stopped = shown.grid.GetFocusCell().row;
    QTest::qWait(100);
    EXPECT_EQ(shown.grid.GetFocusCell().row, stopped);
}

TEST(GridInputTest, AClickOnTheFocusCellsTextAsksToEditOnRelease)
{
    SShownGrid shown(10, 5, 1, 1);
    shown.Click(2, 2);
    shown.owner.Reports.clear();
    QWidget* viewport = shown.grid.viewport();
    // A second press on the focus cell's text reports nothing. Only the release asks to edit, and
    // the single-cell selection is unchanged.
    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.Centre(2, 2));
    EXPECT_TRUE(shown.owner.Reports.empty());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.Centre(2, 2));
    EXPECT_EQ(shown.owner.Reports, (std::vector<R>{{GVN_BEGINLABELEDIT, 2, 2}}));
    EXPECT_EQ(shown.grid.GetSelectedCount(), 1);
    EXPECT_TRUE(shown.grid.IsCellSelected(2, 2));
}

// A click on a cell of a selection (all the cells, after Select All) selects the cell clicked
// alone (its row in list mode), with the focus, reported as any click is; Shift+F10 then opens the
// menu of that cell. With drag and drop allowed or not, on the cell that had the focus or another;
// a click on the focus cell's text that edits it selects it first.
TEST(GridInputTest, AClickAfterSelectAllSelectsTheCellClicked)
{
    struct SCase
    {
        const char* Name;
        bool Drag;
        bool List;
        bool Editable;
        CCellID Clicked;
    };
    // Each case varies drag and drop, list mode and editability, and clicks either the earlier
    // focus cell (2, 2) or another cell after Select All.
    const SCase cases[] = {
        {"drag and drop, another cell", true, false, false, {4, 3}},
        {"drag and drop, the focus cell", true, false, false, {2, 2}},
        {"drag and drop in list mode", true, true, false, {4, 3}},
        {"without drag and drop", false, false, false, {4, 3}},
        {"without drag and drop in list mode", false, true, false, {4, 3}},
        {"the focus cell's text, editable", true, false, true, {2, 2}},
        {"the focus cell's text, editable, in list mode", false, true, true, {2, 2}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        SShownGrid shown(10, 5, 1, 1);
        shown.grid.SetEditable(test.Editable);
        shown.grid.EnableDragAndDrop(test.Drag);
        shown.grid.SetListMode(test.List);
        shown.Click(2, 2);
        shown.Key(Qt::Key_A, Qt::ControlModifier);
        // Select All covers the 9 × 4 non-fixed cells of the 10 × 5 grid.
        ASSERT_EQ(shown.grid.GetSelectedCount(), 9 * 4);
        shown.owner.Reports.clear();
        const CCellID clicked = test.Clicked;
        shown.Click(clicked.row, clicked.col);
        EXPECT_EQ(shown.grid.GetFocusCell(), clicked);
        const CCellIDRange selected =
            test.List ? CCellIDRange(clicked.row, 1, clicked.row, 4)
                      : CCellIDRange(clicked.row, clicked.col, clicked.row, clicked.col);
        EXPECT_EQ(shown.grid.GetSelectedRange(), selected);
        EXPECT_EQ(shown.grid.GetSelectedCount(), test.List ? 4 : 1);
        // The second report names the last selected column: column 4 in list mode, where the whole
        // row is selected, and the clicked column otherwise.
        const int lastCol = test.List ? 4 : clicked.col;
        EXPECT_EQ(shown.owner.Reports,
                  (std::vector<R>{
                      {GVN_SELCHANGING, clicked.row, clicked.col},
                      {GVN_SELCHANGED, clicked.row, lastCol},
                      {GVN_SELCHANGED, clicked.row, clicked.col},
                      {test.Editable ? GVN_BEGINLABELEDIT : NM_CLICK, clicked.row, clicked.col}}));
        // Editable cases end once the editor exists. The others check that Shift+F10 reports a
        // right click at the clicked cell.
        if (test.Editable) {
            EXPECT_NE(shown.EditorOf(clicked.row, clicked.col), nullptr);
            continue;
        }
        shown.owner.Reports.clear();
        shown.Key(Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(shown.owner.Reports, (std::vector<R>{{NM_RCLICK, clicked.row, clicked.col}}));
    }
}

TEST(GridInputTest, HoverReportsTheCellUnderTheMouse)
{
    SShownGrid shown(10, 5, 1, 1);
    // With KeepHover set, the test expects hover reports to be kept in Reports.
    shown.owner.KeepHover = true;
    QTest::mouseMove(shown.grid.viewport(), shown.Centre(3, 2));
    QTest::mouseMove(shown.grid.viewport(), QPoint(380, 280));
    ASSERT_GE(shown.owner.Reports.size(), 2u);
    // Moving onto (3, 2) reports that cell. Moving to a point with no cell then reports -1, -1.
    EXPECT_EQ(shown.owner.Reports[shown.owner.Reports.size() - 2], (R{GVN_HOVER, 3, 2}));
    EXPECT_EQ(shown.owner.Reports.back(), (R{GVN_HOVER, -1, -1}));
}

TEST(GridInputTest, GridCommandFollowsAReleaseOnACell)
{
    SShownGrid shown(10, 5, 1, 1);
    shown.grid.SetDlgCtrlID(1234);
    std::vector<int> commands;
    // Records each id the GridCommand signal carries, which should be the one set by SetDlgCtrlID.
    QObject::connect(&shown.grid, &CGridCtrl::GridCommand, [&](int id) { commands.push_back(id); });
    shown.Click(2, 2);
    EXPECT_EQ(commands, std::vector<int>{1234});
    // A release where there is no cell adds no command.
    QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, {}, QPoint(380, 280));
    EXPECT_EQ(commands.size(), 1u);
}

TEST(GridInputTest, EndingAnEditWithTheDownKeyEditsTheCellBelow)
{
    SShownGrid shown(10, 5, 1, 1);
    shown.grid.SetFocusCell(2, 2);
    shown.owner.Reports.clear();
    GV_DISPINFO record;
    record.item.row = 2;
    record.item.col = 2;
    record.item.strText = QStringLiteral("typed");
    // The record's lParam carries the key that ended the edit. With Down, the text is stored, the
    // cell is marked modified, and the focus and a new edit move to (3, 2).
    record.item.lParam = 0x28; // Down
    shown.grid.OnEndInPlaceEdit(record);
    EXPECT_EQ(shown.grid.GetCellText(2, 2), QStringLiteral("typed"));
    EXPECT_TRUE(shown.grid.GetModified(2, 2));
    EXPECT_EQ(shown.grid.GetFocusCell(), CCellID(3, 2));
    ASSERT_FALSE(shown.owner.Reports.empty());
    // The end-of-edit report for (2, 2) comes first, and the begin-edit report for the cell below
    // comes last.
    EXPECT_EQ(shown.owner.Reports.front(), (R{GVN_ENDLABELEDIT, 2, 2}));
    EXPECT_EQ(shown.owner.Reports.back(), (R{GVN_BEGINLABELEDIT, 3, 2}));

    // An unchanged text sends no end of edit and leaves the cell unmodified.
    shown.grid.SetModified(false);
    shown.owner.Reports.clear();
    record.item.row = 3;
    // The same text the cell already holds, so nothing is reported.
    record.item.strText = shown.grid.GetCellText(3, 2);
    record.item.lParam = 0x0D; // Enter: the edit ends there
    shown.grid.OnEndInPlaceEdit(record);
    EXPECT_TRUE(shown.owner.Reports.empty());
    EXPECT_FALSE(shown.grid.GetModified(3, 2));
}

TEST(GridInputTest, ScrollBarArrowsTakeTheGridsLineSteps)
{
    SShownGrid shown(100, 3, 1, 1);
    // Row 1 is hidden and row 2 is 37 pixels high. The first arrow step moves 37, the next moves
    // by row 3's height (57 - 37 = 20 pixels here), and the up arrow goes back by that same 20.
    shown.grid.SetRowHeight(1, 0);
    shown.grid.SetRowHeight(2, 37);
    shown.grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), 37);
    shown.grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), 57);
    shown.grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), 37);
    shown.grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(shown.grid.GetScrollPos32(SB_VERT), shown.grid.verticalScrollBar()->maximum());
}
