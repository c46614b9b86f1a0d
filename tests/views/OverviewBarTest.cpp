#include "views/recon/OverviewBar.h"
#include "grid/GridNotify.h"
#include "views/ReconColours.h"
#include "views/recon/OverviewBands.h"
#include "widgets/Screenshots.h"

#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Records the bar's click reports.
class CClickRecorder : public INotifyOwner
{
public:
    LRESULT OnNotify(NMHDR& header) override
    {
        EXPECT_EQ(header.code, NM_CLICK);
        Rows.push_back(static_cast<NMOVERVIEWCLICK&>(header).iRow);
        return 0;
    }
    std::vector<int> Rows;
};

QColor AsQColor(COLORREF colour)
{
    return ReconQColor(colour);
}

} // namespace

// A bar 20 x 300 with a 40-pixel header and a band area from 40 to 239 (200 rows of pixels).
class OverviewBarTest : public ::testing::Test
{
protected:
    OverviewBarTest()
    {
        bar.SetOwner(&recorder);
        bar.SetDlgCtrlID(1140);
        bar.resize(20, 300);
        bar.SetTopMargin(40);
        bar.SetBarHeight(203);
        bar.show();
    }

    QImage Picture(const QString& name)
    {
        return shots::GrabAndSave(bar, "test-artefacts/views", QStringLiteral("overview-") + name);
    }
    void Click(int y) { QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, y)); }

    CClickRecorder recorder;
    COverviewBar bar;
};

TEST_F(OverviewBarTest, TheBandAreaLiesBetweenTheHeaderAndTheFooter)
{
    EXPECT_EQ(bar.HeaderRect(), QRect(0, 0, 20, 40));
    EXPECT_EQ(bar.BandFrameRect(), QRect(0, 39, 20, 202));
    EXPECT_EQ(bar.BandAreaRect(), QRect(1, 40, 18, 200));
    EXPECT_EQ(bar.FooterRect(), QRect(0, 240, 20, 60));

    // With the initial sizes there is no band area.
    COverviewBar fresh;
    fresh.resize(20, 300);
    EXPECT_TRUE(fresh.BandAreaRect().isEmpty());
    EXPECT_TRUE(fresh.BandFrameRect().isEmpty());
}

TEST_F(OverviewBarTest, OneMatchedRowIsOneWhiteBand)
{
    bar.AddItem(0);
    const QImage image = Picture(QStringLiteral("one-row"));
    for (int y : {40, 100, 200, 239})
        EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 10, y), Qt::white)) << y;
    ASSERT_EQ(bar.GetBands().size(), 1u);
    EXPECT_EQ(bar.GetBands()[0].Height, 200);
}

TEST_F(OverviewBarTest, OneRedRowAmongTenThousandStillShows)
{
    for (int i = 0; i < 10000; ++i)
        bar.AddItem(i == 6000 ? 2 : 0);
    const QImage image = Picture(QStringLiteral("one-red-in-10000"));
    int red = 0;
    for (int y = 40; y < 240; ++y)
        red +=
            shots::ColourNear(shots::PixelAt(image, 10, y), AsQColor(recon_colours::Red)) ? 1 : 0;
    EXPECT_GE(red, 1);
    // It sits where row 6000 of 10,000 lies, 60 % down the band area.
    const std::vector<SOverviewBand>& bands = bar.GetBands();
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].State, 2);
    EXPECT_NEAR(bands[1].Top, 120, 1);
}

TEST_F(OverviewBarTest, StatesTakeTheirColoursInRunsOfEqualStates)
{
    // Four rows of 50 pixels each: white, yellow, red, white (3: unmatched and removed).
    for (int state : {0, 1, 2, 3})
        bar.AddItem(state);
    const QImage image = Picture(QStringLiteral("four-states"));
    const COLORREF expected[] = {recon_colours::White, recon_colours::Yellow, recon_colours::Red,
                                 recon_colours::White};
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 15, 40 + row * 50 + 25),
                                      AsQColor(expected[row])))
            << row;
    EXPECT_EQ(COverviewBar::StateColour(7), CLR_DEFAULT);
}

TEST_F(OverviewBarTest, AClickReportsTheRowUnderItAndLeavesTheMarker)
{
    for (int i = 0; i < 4; ++i)
        bar.AddItem(0);
    Click(40 + 120);
    ASSERT_EQ(recorder.Rows, std::vector<int>({2}));
    EXPECT_EQ(bar.GetMarkerY(), 160);
    const QImage image = Picture(QStringLiteral("marker"));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 2, 160), Qt::black));

    // Outside the bands: no report, the marker goes.
    Click(10);
    EXPECT_EQ(recorder.Rows.size(), 1u);
    EXPECT_EQ(bar.GetMarkerY(), -1);

    // A bar without rows reports no row.
    bar.DeleteAllItems();
    Click(100);
    EXPECT_EQ(recorder.Rows, std::vector<int>({2, -1}));
    // Below the last band there is no row either.
    EXPECT_EQ(OverviewRowAt(ComputeOverviewBands({0, 1}, 10), 10), -1);
    EXPECT_EQ(OverviewRowAt(ComputeOverviewBands({0, 1}, 10), 9), 1);
}

TEST_F(OverviewBarTest, AnIndexEqualToTheCountIsIgnored)
{
    bar.AddItem(0);
    bar.AddItem(1);
    bar.SetItemState(2, 2);
    bar.DeleteItem(2);
    bar.InsertItem(2, 2);
    bar.SwapItems(1, 2);
    ASSERT_EQ(bar.GetItemCount(), 2);
    EXPECT_EQ(bar.GetItemState(0), 0);
    EXPECT_EQ(bar.GetItemState(1), 1);

    bar.InsertItem(1, 2);
    bar.SwapItems(0, 2);
    bar.DeleteItem(1);
    EXPECT_EQ(bar.GetItemCount(), 2);
    EXPECT_EQ(bar.GetItemState(0), 1);
    EXPECT_EQ(bar.GetItemState(1), 0);
}

TEST_F(OverviewBarTest, EnsureMarkerOnRowMovesTheMarkerOnlyWhenItIsOutsideTheRow)
{
    // Ten rows of 20 pixels each.
    for (int i = 0; i < 10; ++i)
        bar.AddItem(i % 2);
    bar.EnsureMarkerOnRow(3);
    EXPECT_EQ(bar.GetMarkerY(), 40 + 70);
    // A marker already inside the row stays.
    Click(40 + 61);
    bar.EnsureMarkerOnRow(3);
    EXPECT_EQ(bar.GetMarkerY(), 40 + 61);
    // Past the rows: nothing.
    bar.EnsureMarkerOnRow(10);
    EXPECT_EQ(bar.GetMarkerY(), 40 + 61);
}

TEST_F(OverviewBarTest, TheMarkerStaysOnItsRowAsRowsComeAndGoAndTheAreaChanges)
{
    // Ten rows of 20 pixels, the marker on row 3 (or on the row clicked); then a change of the
    // rows or of the band area, and the row the marker must be on.
    struct SCase
    {
        const char* Name;
        std::function<void(COverviewBar&)> Change;
        int Row;
        int Clicked = -1;
    };
    const SCase cases[] = {
        {"a row inserted above", [](COverviewBar& b) { b.InsertItem(0, 2); }, 4},
        {"two rows inserted above",
         [](COverviewBar& b) {
             b.InsertItem(1, 2);
             b.InsertItem(0, 0);
         },
         5},
        {"a row inserted below", [](COverviewBar& b) { b.InsertItem(5, 2); }, 3},
        {"a row inserted at it", [](COverviewBar& b) { b.InsertItem(3, 2); }, 4},
        {"a row deleted above", [](COverviewBar& b) { b.DeleteItem(0); }, 2},
        {"a row deleted below", [](COverviewBar& b) { b.DeleteItem(9); }, 3},
        {"rows swapped elsewhere", [](COverviewBar& b) { b.SwapItems(0, 9); }, 3},
        {"states changed above",
         [](COverviewBar& b) {
             b.SetItemState(1, 0);
             b.SetItemState(2, 0);
         },
         3},
        {"the band area grown",
         [](COverviewBar& b) {
             b.resize(20, 500);
             b.SetBarHeight(403);
         },
         3},
        {"the band area shrunk", [](COverviewBar& b) { b.SetBarHeight(63); }, 3},
        {"a row inserted above the row clicked", [](COverviewBar& b) { b.InsertItem(2, 2); }, 8, 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        bar.DeleteAllItems();
        bar.resize(20, 300);
        bar.SetBarHeight(203);
        for (int i = 0; i < 10; ++i)
            bar.AddItem(i % 2);
        if (c.Clicked < 0)
            bar.EnsureMarkerOnRow(3);
        else
            Click(40 + 20 * c.Clicked + 2);
        c.Change(bar);
        ASSERT_NE(bar.GetMarkerY(), -1);
        EXPECT_EQ(bar.RowAtPoint(QPoint(1, bar.GetMarkerY())), c.Row);
    }
}

TEST_F(OverviewBarTest, AMarkerTakenAwayStaysAwayAsRowsAndTheAreaChange)
{
    // Ten rows of 20 pixels, the marker on row 3; then the marker is taken away with the rows or
    // by a click outside the bands, and a later change of the rows or of the band area, which
    // places a marker on its row again, shows none.
    struct SCase
    {
        const char* Name;
        std::function<void(COverviewBar&)> Change;
    };
    const SCase cases[] = {
        {"the rows deleted and made anew",
         [](COverviewBar& b) {
             b.DeleteAllItems();
             for (int i = 0; i < 10; ++i)
                 b.AddItem(i % 2);
         }},
        {"a click in the footer, then a row inserted",
         [this](COverviewBar& b) {
             Click(260);
             b.InsertItem(0, 2);
         }},
        {"a click in the footer, then the band area grown",
         [this](COverviewBar& b) {
             Click(260);
             b.resize(20, 500);
             b.SetBarHeight(403);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        bar.DeleteAllItems();
        bar.resize(20, 300);
        bar.SetBarHeight(203);
        for (int i = 0; i < 10; ++i)
            bar.AddItem(i % 2);
        bar.EnsureMarkerOnRow(3);
        ASSERT_NE(bar.GetMarkerY(), -1);
        c.Change(bar);
        EXPECT_EQ(bar.GetMarkerY(), -1);
    }
}
