/*
 * Tests a bar that splits a page between two groups of panes, either above and below it or left
 * and right of it. Once SetPanes is called, the bar is expected to sit just past the end of the
 * first group, with the second group starting right after it. A left-button drag moves the bar
 * within the page and the groups' least sizes, resizes both groups to border it, and emits
 * SplitterMoved once. UpdatePosition places the bar again after the panes are moved by hand. SPage
 * builds the four-pane page, and Drag presses, moves and releases the mouse in the bar's own
 * coordinates.
 */
#include "controls/SplitterBar.h"

#include "widgets/Screenshots.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A page with two panes above a bar and two below, like the reconciliation page.
struct SPage
{
    explicit SPage(bool horizontal)
    {
        page.resize(300, 300);
        for (QWidget** pane : {&upperBand, &upperGrid, &lowerBand, &lowerGrid}) {
            *pane = new QWidget(&page);
            (*pane)->setAutoFillBackground(true);
        }
        // The narrow bands are 20 wide and the grids start at 21. The groups leave a gap from 150
        // to 153, either across the page or along it, where the bar goes.
        if (horizontal) {
            upperBand->setGeometry(0, 0, 20, 150);
            upperGrid->setGeometry(21, 0, 279, 150);
            lowerBand->setGeometry(0, 154, 20, 146);
            lowerGrid->setGeometry(21, 154, 279, 146);
        } else {
            upperBand->setGeometry(0, 0, 150, 20);
            upperGrid->setGeometry(0, 21, 150, 279);
            lowerBand->setGeometry(154, 0, 146, 20);
            lowerGrid->setGeometry(154, 21, 146, 279);
        }
        // The bar gets an empty rectangle and id 999; its place is expected to come from the panes
        // given next.
        bar.Create(&page, {}, 999, horizontal);
        bar.SetPanes({upperBand, upperGrid}, {lowerBand, lowerGrid});
        page.show();
    }

    QWidget page;
    QWidget* upperBand = nullptr;
    QWidget* upperGrid = nullptr;
    QWidget* lowerBand = nullptr;
    QWidget* lowerGrid = nullptr;
    CSplitterBar bar;
};

void Drag(QWidget& bar, QPoint from, QPoint to)
{
    QTest::mousePress(&bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(&bar, to);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
}

} // namespace

TEST(SplitterBar, PlacedUnderTheUpperPanesWithTheLimitsOfTheFirstPanes)
{
    SPage page(true);
    // The upper grid ends at row 149, so the bar starts at 150 across the full 300 width. The
    // lower panes move up to start just below it, and the limits are the page's top and bottom.
    const int t = SplitterBarThickness();
    EXPECT_EQ(page.bar.geometry(), QRect(0, 150, 300, t));
    EXPECT_EQ(page.upperGrid->geometry().bottom(), 149);
    EXPECT_EQ(page.lowerGrid->geometry().top(), 150 + t);
    EXPECT_EQ(page.bar.GetUpperLimit(), 0);
    EXPECT_EQ(page.bar.GetLowerLimit(), 300);
    EXPECT_EQ(page.bar.GetDlgCtrlID(), 999);
}

TEST(SplitterBar, DragsAreClampedToTheLimits)
{
    struct SCase
    {
        bool Horizontal;
        int Offset;
        int ExpectedStart;
    };
    const int t = SplitterBarThickness();
    // The bar starts at 150, so +40 gives 190 and -100 gives 50. -150 lands exactly on 0, while
    // -400 is held at 0. +400 is held at 300 - t so the bar stays on the page, and 146 - t reaches
    // 296 - t, the last place that fits.
    const SCase cases[] = {
        {true, 40, 190},  {true, -100, 50},     {true, -400, 0},
        {true, -150, 0},  {true, 400, 300 - t}, {true, 146 - t, 296 - t},
        {false, 40, 190}, {false, -400, 0},     {false, 400, 300 - t},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Horizontal << " " << test.Offset);
        SPage page(test.Horizontal);
        QSignalSpy moved(&page.bar, &CSplitterBar::SplitterMoved);
        // The grab point is one pixel into the bar's thickness and 100 along its length, so the
        // offset is how far the bar should move.
        const QPoint grab = test.Horizontal ? QPoint(100, 1) : QPoint(1, 100);
        const QPoint to =
            test.Horizontal ? grab + QPoint(0, test.Offset) : grab + QPoint(test.Offset, 0);
        Drag(page.bar, grab, to);
        const QRect bar = page.bar.geometry();
        if (test.Horizontal) {
            EXPECT_EQ(bar.top(), test.ExpectedStart);
            EXPECT_EQ(page.upperGrid->geometry().bottom(), bar.top() - 1);
            EXPECT_EQ(page.upperBand->geometry().bottom(), bar.top() - 1);
            EXPECT_EQ(page.lowerGrid->geometry().top(), bar.bottom() + 1);
            EXPECT_EQ(page.lowerGrid->geometry().bottom(), 299);
        } else {
            EXPECT_EQ(bar.left(), test.ExpectedStart);
            EXPECT_EQ(page.upperGrid->geometry().right(), bar.left() - 1);
            EXPECT_EQ(page.lowerGrid->geometry().left(), bar.right() + 1);
        }
        EXPECT_EQ(moved.count(), 1);
    }
}

// The page's panes are 150 (above) and 146 (below) high. A drag stops where the first pane of the
// other group keeps its least size, and the band shown during the drag stops there too; a pane
// already below its least size is never made smaller still.
TEST(SplitterBar, ADragStopsWhereEachFirstPaneKeepsItsLeastSize)
{
    struct SCase
    {
        const char* Name;
        int UpperLeast, LowerLeast, Offset, ExpectedTop;
    };
    const int t = SplitterBarThickness();
    // With least sizes of 100, the top can go no lower than 300 - 100 - t and no higher than 100.
    // An upper pane of 150 is already under a least size of 200, so the bar cannot go up, but +30
    // down to 180 is still allowed.
    const SCase cases[] = {
        {"down to the lower pane's least size", 100, 100, 120, 300 - 100 - t},
        {"up to the upper pane's least size", 100, 100, -120, 100},
        {"within both", 100, 100, 20, 170},
        {"the upper pane already smaller: not up", 200, 100, -30, 150},
        {"the upper pane already smaller: down", 200, 100, 30, 180},
        {"the lower pane already smaller: not down", 100, 200, 30, 150},
        {"both already smaller: nowhere, up", 200, 200, -30, 150},
        {"both already smaller: nowhere, down", 200, 200, 30, 150},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        SPage page(true);
        page.bar.SetLeastPaneSizes(test.UpperLeast, test.LowerLeast);
        page.bar.UpdatePosition();
        const QPoint grab(100, 1);
        const QPoint to = grab + QPoint(0, test.Offset);
        QTest::mousePress(&page.bar, Qt::LeftButton, {}, grab);
        QTest::mouseMove(&page.bar, to);
        // The band the drag shows over the page, where the bar will go.
        QWidget* band = nullptr;
        // The band is the visible child of the page, other than the bar, that has the bar's
        // thickness and width.
        for (QWidget* child : page.page.findChildren<QWidget*>())
            if (child->isVisible() && child != &page.bar && child->height() == t &&
                child->width() == page.bar.width())
                band = child;
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->geometry().top(), test.ExpectedTop);
        QTest::mouseRelease(&page.bar, Qt::LeftButton, {}, to);
        EXPECT_EQ(page.bar.geometry().top(), test.ExpectedTop);
        EXPECT_EQ(page.upperGrid->geometry().bottom(), test.ExpectedTop - 1);
        EXPECT_EQ(page.lowerGrid->geometry().top(), test.ExpectedTop + t);
        EXPECT_EQ(page.lowerGrid->geometry().bottom(), 299);
    }
}

TEST(SplitterBar, ReleaseWithoutPressChangesNothing)
{
    SPage page(true);
    QSignalSpy moved(&page.bar, &CSplitterBar::SplitterMoved);
    const QRect before = page.bar.geometry();
    // Neither a release without a press nor a right-button click may move the bar or emit the
    // signal.
    QTest::mouseRelease(&page.bar, Qt::LeftButton, {}, QPoint(10, 2));
    QTest::mousePress(&page.bar, Qt::RightButton, {}, QPoint(10, 2));
    QTest::mouseRelease(&page.bar, Qt::RightButton, {}, QPoint(10, 2));
    EXPECT_EQ(page.bar.geometry(), before);
    EXPECT_EQ(moved.count(), 0);
}

TEST(SplitterBar, UpdatePositionFollowsTheParentsLayoutAndEmptyGroupsDoNothing)
{
    SPage page(true);
    // The tallest upper pane now ends at 119, so the bar goes to 120 and the shorter band is
    // stretched to end at 119 as well.
    page.upperBand->setGeometry(0, 0, 20, 100);
    page.upperGrid->setGeometry(21, 0, 279, 120);
    page.bar.UpdatePosition();
    EXPECT_EQ(page.bar.geometry().top(), 120);
    EXPECT_EQ(page.upperBand->geometry().bottom(), 119);

    CSplitterBar lone;
    lone.Create(&page.page, QRect(0, 10, 300, 4), 1, true);
    // With no upper panes, the bar is expected to keep the rectangle given to Create.
    lone.SetPanes({}, {page.lowerGrid});
    EXPECT_EQ(lone.geometry(), QRect(0, 10, 300, 4));
}
