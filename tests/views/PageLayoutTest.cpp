#include "ReconPageTestSupport.h"

#include "controls/SplitterBar.h"
#include "grid/TitleTip.h"
#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconColumnLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace pelko_wave;
using namespace recon_columns;
using namespace recon_test;
using Page = CRightReconciliationPage;

TEST(ReconColumnLayout, TheQuestionColumnsShareTheWidthByTheTextMode)
{
    struct Case
    {
        int width, margin, mode;
        QuestionWidths widths;
    };
    // m = 16 + 2 * margin; A = W - 4m - 80; s = A * 15 / 100 / 2; t = A * 55 / 100 / 2;
    // l = A * 30 / 100, and the last column takes what rounding left over.
    const Case cases[] = {
        {1000, 3, 0, {80, 22, 22, 62, 228, 0, 0, 22, 22, 62, 228, 0, 0, 252}},
        {1000, 3, 1, {80, 22, 22, 62, 0, 228, 0, 22, 22, 62, 0, 228, 0, 252}},
        {1000, 3, 2, {80, 22, 22, 62, 0, 0, 228, 22, 22, 62, 0, 0, 228, 252}},
        {600, 0, 0, {80, 16, 16, 34, 125, 0, 0, 16, 16, 34, 125, 0, 0, 138}},
    };
    for (const Case& c : cases) {
        QuestionWidths widths{};
        ASSERT_TRUE(QuestionColumnWidths(c.width, c.margin, c.mode, widths));
        EXPECT_EQ(widths, c.widths) << c.width << " " << c.mode;
        int sum = 0;
        for (int w : widths)
            sum += w;
        EXPECT_EQ(sum, c.width);
    }
    // No room: the widths stay as they were.
    QuestionWidths kept{};
    kept.fill(7);
    for (int width : {150, 100, 0, -5})
        EXPECT_FALSE(QuestionColumnWidths(width, 0, 0, kept)) << width;
    EXPECT_EQ(kept[0], 7);
}

TEST(ReconColumnLayout, TheResponseColumnsLineUpUnderTheQuestionColumns)
{
    const QuestionWidths q = {80, 22, 22, 62, 228, 0, 0, 22, 22, 62, 228, 0, 0, 252};
    EXPECT_EQ(ResponseColumnWidths(q, 1),
              (ResponseWidths{80, 22, 0, 84, 228, 22, 0, 84, 228, 252}));
    EXPECT_EQ(ResponseColumnWidths(q, 0),
              (ResponseWidths{80, 22, 84, 0, 228, 22, 84, 0, 228, 252}));
}

TEST(ReconColumnLayout, AResponseCodeOrVolumeWiderThanItsPlaceTakesItFromItsSidesCaption)
{
    const QuestionWidths q = {80, 22, 22, 62, 228, 0, 0, 22, 22, 62, 228, 0, 0, 252};
    SResponseNeeds needs;
    needs.Least[RColCaption] = needs.Least[RColSourceCaption] = 100;
    needs.Whole[RColEntryCode] = 150;
    needs.Whole[RColSourceEntryCode] = 400;
    needs.Whole[RColVolume] = 300;
    needs.Whole[RColCode] = 500;
    needs.Whole[RColSourceCode] = 40;
    // Entry codes: the campaign ones take 66 of the caption's 228; the source ones would take
    // 316, but the caption keeps its heading's 100, and the volume finds nothing left to take.
    EXPECT_EQ(ResponseColumnWidths(q, 1, needs),
              (ResponseWidths{80, 22, 0, 150, 162, 22, 0, 212, 100, 252}));
    // Codes: the campaign ones take the 128 the caption can give; the source ones, narrower
    // than their place, take nothing, and the volume its 48.
    EXPECT_EQ(ResponseColumnWidths(q, 0, needs),
              (ResponseWidths{80, 22, 212, 0, 100, 22, 84, 0, 180, 300}));
}

TEST(ReconColumnLayout, TheColumnTablesKeepEachSideUnderItself)
{
    const auto sideWidth = [](const auto& widths, EGrid grid, ESide side) {
        int sum = 0;
        for (int col = 0; col < ColumnCount(grid); ++col)
            if (IsSideColumn(grid, col, side))
                sum += widths[size_t(col)];
        return sum;
    };
    for (const SResponseColumn& column : ResponseColumns())
        for (int under = column.UnderFirst; under <= column.UnderLast; ++under)
            EXPECT_TRUE(IsSideColumn(EGrid::Questions, under, column.Side)) << under;
    // Codes and a volume that need more than their shares, text headings that need more than
    // what is left, and response codes that need more than the columns above them.
    SColumnNeeds needs;
    needs.Whole[QColCode] = needs.Whole[QColSourceCode] = 90;
    needs.Whole[QColVolume] = 300;
    for (int col : {QColShortcut, QColShortCaption, QColLongCaption, QColSourceShortcut,
                    QColSourceShortCaption, QColSourceLongCaption})
        needs.Least[size_t(col)] = 260;
    SResponseNeeds responseNeeds;
    for (int col : {RColCode, RColEntryCode, RColSourceCode, RColSourceEntryCode})
        responseNeeds.Whole[size_t(col)] = 150;
    responseNeeds.Least[RColCaption] = responseNeeds.Least[RColSourceCaption] = 100;
    for (int mode = 0; mode < 3; ++mode) {
        QuestionWidths question{};
        ASSERT_TRUE(QuestionColumnWidths(1000, 3, mode, question, needs));
        for (const ESide side : {ESide::None, ESide::Campaign, ESide::Source}) {
            // One text column a side, whatever the mode.
            int shownTexts = 0;
            for (int col = 0; col < kQuestionColumns; ++col)
                if (IsSideColumn(EGrid::Questions, col, side) &&
                    QuestionColumns()[size_t(col)].Width == EWidth::Text && question[size_t(col)])
                    ++shownTexts;
            EXPECT_EQ(shownTexts, side == ESide::None ? 0 : 1) << mode;
            for (int codes = 0; codes < 2; ++codes)
                for (const SResponseNeeds& each : {SResponseNeeds{}, responseNeeds})
                    EXPECT_EQ(sideWidth(ResponseColumnWidths(question, codes, each),
                                        EGrid::Responses, side),
                              sideWidth(question, EGrid::Questions, side))
                        << mode << " " << codes;
        }
    }
}

// The page of a wave of one volume and 3 questions, 1000 x 600.
class PageLayoutTest : public CReconPageTest
{
protected:
    PageLayoutTest()
    {
        CWave* wave = view_test::AddWave(Campaign(), 1, QStringLiteral("Spring"));
        CVolume* volume =
            view_test::AddVolume(Campaign(), *wave, 1, QStringLiteral("Online"), VOLUME_RECONCILED);
        for (int i = 0; i < 3; ++i) {
            AddQuestion(Campaign(), 10 + i, i + 1, QStringLiteral("Q%1").arg(i),
                        QStringLiteral("Question %1").arg(i), 1, 5);
            AddSourceQuestion(*volume, i + 1, QStringLiteral("Q%1").arg(i),
                              QStringLiteral("Question %1").arg(i), 5);
            MatchQuestion(*volume, 10 + i, i + 1);
        }
        EXPECT_TRUE(page.LoadWave(1));
    }

    QRect Geometry(QWidget* widget) const { return widget->geometry(); }
    // The height a grid of the page needs for its two heading rows and three whole rows of the
    // question grid's rows' height above a horizontal scroll bar, inside its frame.
    int ThreeRowsHigh(const CWaveGridCtrl& grid) const
    {
        const int row = page.GetQuestionGrid()->GetRowHeight(kFirst);
        return grid.GetFixedRowsHeight() + 3 * row +
               grid.horizontalScrollBar()->sizeHint().height() + 2 * grid.frameWidth();
    }
    // Drags the splitter by the offset with the mouse, as the user does.
    void DragSplitter(int by) { view_test::DragSplitter(page, by); }
    void Resize(int width, int height)
    {
        page.resize(width, height);
        QApplication::processEvents();
    }
    std::vector<int> Widths(const CGridCtrl& grid) const
    {
        std::vector<int> widths;
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            widths.push_back(grid.GetColumnWidth(col));
        return widths;
    }
};

TEST_F(PageLayoutTest, TheLayoutPlacesTheBarsBesideTheGridsAndTheSplitterBetween)
{
    const int bar = SplitterBarThickness();
    const int least = ThreeRowsHigh(*page.GetQuestionGrid());
    ASSERT_EQ(ThreeRowsHigh(*page.GetResponseGrid()), least);
    struct Case
    {
        int asked, split;
    };
    // -1: two thirds of the page. A height the page has no room for beside the response grid's
    // headings and three rows, or one below the question grid's own, as near as they leave it.
    const Case cases[] = {{-1, 400}, {250, 250}, {600, 600 - bar - least}, {0, least}};
    for (const Case& c : cases) {
        page.Layout().ApplyLayout(c.asked);
        EXPECT_EQ(Geometry(page.GetQuestionBar()), QRect(0, 0, 20, c.split)) << c.asked;
        EXPECT_EQ(Geometry(page.GetQuestionGrid()), QRect(21, 0, 979, c.split));
        EXPECT_EQ(Geometry(page.GetResponseGrid()),
                  QRect(21, c.split + bar, 979, 600 - c.split - bar));
        EXPECT_EQ(Geometry(page.GetResponseBar()),
                  QRect(0, c.split + bar, 20, 600 - c.split - bar));
        EXPECT_EQ(Geometry(page.GetSplitter()), QRect(0, c.split, 1000, bar));
        // The height asked for is the user's, kept where the page shows the default split.
        EXPECT_EQ(page.GetQuestionGridHeight(), c.asked);
        EXPECT_EQ(page.GetQuestionBar()->GetTopMargin(),
                  page.GetQuestionGrid()->GetFixedRowsHeight());
    }
}

// The question grid keeps the height the user chose at every height of the page that has the
// room for it beside the response grid's headings and three rows; a lower page squeezes it only as
// far as the response grid needs, and one too low for both grids' rows shares its height evenly.
TEST_F(PageLayoutTest, ResizingKeepsTheQuestionGridsHeightAsFarAsThePageHasTheRoom)
{
    const int bar = SplitterBarThickness();
    const int least = ThreeRowsHigh(*page.GetQuestionGrid());
    page.Layout().ApplyLayout(300);
    struct Case
    {
        int height, questions; // -1: the page too low, shared evenly
    };
    // Down to almost nothing, as a window shrunk to its caption, and back.
    const Case cases[] = {{700, 300},
                          {650, 300},
                          {400, 400 - bar - least},
                          {2 * least + bar, least},
                          {120, -1},
                          {30, -1},
                          {5, -1},
                          {bar, -1},
                          {600, 300}};
    for (const Case& c : cases) {
        Resize(1000, c.height);
        const int grids = c.height - bar;
        const int questions = page.GetQuestionGrid()->height();
        const int responses = page.GetResponseGrid()->height();
        EXPECT_EQ(questions + responses, grids) << c.height;
        if (c.questions == -1) {
            EXPECT_LE(std::abs(questions - responses), 1) << c.height;
        } else {
            EXPECT_EQ(questions, c.questions) << c.height;
        }
        EXPECT_EQ(page.GetQuestionGridHeight(), 300);
    }

    // The split the user drags to is the one kept from then on.
    DragSplitter(-100);
    ASSERT_EQ(page.GetQuestionGrid()->height(), 200);
    Resize(1000, 100);
    Resize(1000, 600);
    EXPECT_EQ(page.GetQuestionGrid()->height(), 200);
    EXPECT_EQ(page.GetResponseGrid()->height(), 600 - 200 - bar);
    // A height below the headings and three rows, as a run that let the splitter go lower may
    // have stored, shows them; it stays the height asked for.
    const int headings = page.GetQuestionGrid()->GetFixedRowsHeight();
    page.Layout().ApplyLayout(headings);
    EXPECT_EQ(page.GetQuestionGrid()->height(), least);
    Resize(1000, 900);
    Resize(1000, 600);
    EXPECT_EQ(page.GetQuestionGrid()->height(), least);
    EXPECT_EQ(page.GetResponseGrid()->height(), 600 - least - bar);
    EXPECT_EQ(page.GetQuestionGridHeight(), headings);
    // Wider: the grids follow the right edge and the text columns take the new width.
    CWaveGridCtrl& grid = *page.GetQuestionGrid();
    const std::vector<int> narrower = Widths(grid);
    page.resize(1200, 600);
    QApplication::processEvents();
    EXPECT_EQ(grid.width(), 1179);
    const std::vector<int> wider = Widths(grid);
    // The code and volume columns keep the width their texts need (the volume also takes what
    // the split of the text columns leaves).
    EXPECT_EQ(wider[Page::QColCode], narrower[Page::QColCode]);
    EXPECT_EQ(wider[Page::QColSourceCode], narrower[Page::QColSourceCode]);
    EXPECT_NEAR(wider[Page::QColVolume], narrower[Page::QColVolume], 1);
    EXPECT_EQ(wider[Page::QColShortcut], wider[Page::QColSourceShortcut]);
    EXPECT_NEAR(wider[Page::QColShortcut], narrower[Page::QColShortcut] + 100, 1);
    int sum = 0;
    for (int w : wider)
        sum += w;
    EXPECT_EQ(sum, grid.viewport()->width());
    EXPECT_EQ(Widths(*page.GetResponseGrid())[Page::RColCaption], wider[Page::QColShortcut]);

    // Too narrow for the columns: they keep their widths.
    page.resize(150, 600);
    QApplication::processEvents();
    EXPECT_EQ(Widths(grid), wider);
}

// A height the window forces on the page is not the user's: the question grid's height the host
// stores stays the one the user chose, and the grids have their heights back once the page has
// its size back, the default split's too where it would leave a grid below its three rows. A split
// dragged at the small size is the user's own.
TEST_F(PageLayoutTest, AShrunkPageKeepsTheHeightTheUserChoseToStoreAndGiveBack)
{
    const auto drag = [this](int by) {
        CSplitterBar& splitter = *page.GetSplitter();
        const QPoint start = splitter.rect().center();
        QTest::mousePress(&splitter, Qt::LeftButton, {}, start);
        QTest::mouseMove(&splitter, start + QPoint(0, by));
        QTest::mouseRelease(&splitter, Qt::LeftButton, {}, start + QPoint(0, by));
    };
    const int least = page.minimumSizeHint().height();
    struct Case
    {
        const char* how;
        int height, applied, dragged, chosen;
    };
    // The default split (none chosen), also on a page so low that two thirds of it would leave
    // the response grid below its floor, a stored height applied, and a split dragged after it.
    const Case cases[] = {{"default", 600, -1, 0, -1},
                          {"default on a low page", least + 40, -1, 0, -1},
                          {"applied", 600, 300, 0, 300},
                          {"dragged", 600, -1, -150, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        page.resize(1000, c.height);
        QApplication::processEvents();
        page.Layout().ApplyLayout(c.applied);
        if (c.dragged)
            drag(c.dragged);
        ASSERT_EQ(page.GetQuestionGridHeight(), c.chosen);
        const int questions = page.GetQuestionGrid()->height();
        const int responses = page.GetResponseGrid()->height();
        // As small as the window goes, and smaller still, as a window shrunk to its caption.
        for (int height : {least, least / 2, c.height}) {
            page.resize(1000, height);
            QApplication::processEvents();
            EXPECT_EQ(page.GetQuestionGridHeight(), c.chosen) << height;
        }
        EXPECT_EQ(page.GetQuestionGrid()->height(), questions);
        EXPECT_EQ(page.GetResponseGrid()->height(), responses);
    }
    // At the least size the splitter has nowhere to go: a drag leaves the user's choice as it
    // was. A little above it, a drag up moves it, and where it went is the user's choice.
    page.resize(1000, least);
    QApplication::processEvents();
    const int squeezed = page.GetQuestionGrid()->height();
    for (const int by : {10, -10}) {
        drag(by);
        EXPECT_EQ(page.GetQuestionGrid()->height(), squeezed) << by;
        EXPECT_EQ(page.GetQuestionGridHeight(), 250) << by;
    }
    page.resize(1000, least + 30);
    QApplication::processEvents();
    const int above = page.GetQuestionGrid()->height();
    drag(-10);
    EXPECT_EQ(page.GetQuestionGrid()->height(), above - 10);
    EXPECT_EQ(page.GetQuestionGridHeight(), above - 10);
}

TEST_F(PageLayoutTest, AfterAStepTheColumnsFitTheRowsAsAFillFitsThem)
{
    // The widths of both grids of a page filled anew at the page's size.
    const auto fresh = [this] {
        CShownItems filledShown;
        CRightReconciliationPage filled(filledShown);
        filled.resize(page.size());
        filled.show();
        EXPECT_TRUE(filled.LoadWave(1));
        return std::pair(Widths(*filled.GetQuestionGrid()), Widths(*filled.GetResponseGrid()));
    };
    const auto shown = [this] {
        return std::pair(Widths(*page.GetQuestionGrid()), Widths(*page.GetResponseGrid()));
    };
    const auto before = shown();
    EXPECT_EQ(before, fresh());

    // Breaking Q0's matching puts "Not matched" in both code columns: they take its width once
    // the step is done, as a fill gives it them.
    page.SelectQuestionRow(kFirst, Page::QColShortcut);
    page.OnCommand(ID_QUESTION_BREAK_MATCHING);
    ASSERT_EQ(app.GetCommandHistory().GetUndoCount(), 1);
    QApplication::processEvents();
    EXPECT_GT(shown().first[Page::QColCode], before.first[Page::QColCode]);
    EXPECT_GT(shown().first[Page::QColSourceCode], before.first[Page::QColSourceCode]);
    EXPECT_EQ(shown(), fresh());
    // The Undo takes the rows, and the widths, back.
    ASSERT_TRUE(app.Undo());
    QApplication::processEvents();
    EXPECT_EQ(shown(), before);
}

TEST_F(PageLayoutTest, TheViewCommandsShowOneTextColumnOrTheOtherCodesAndKeepTheChoice)
{
    const CWaveGridCtrl& questions = *page.GetQuestionGrid();
    const CWaveGridCtrl& responses = *page.GetResponseGrid();
    const int text = questions.GetColumnWidth(Page::QColShortcut);
    ASSERT_GT(text, 0);
    struct Case
    {
        unsigned command;
        int shown;
    };
    const Case cases[] = {{ID_QUESTION_VIEW_LONG_CAPTIONS, Page::QColLongCaption},
                          {ID_QUESTION_VIEW_SHORT_CAPTIONS, Page::QColShortCaption},
                          {ID_QUESTION_VIEW_SHORTCUTS, Page::QColShortcut}};
    for (const Case& c : cases) {
        page.OnCommand(c.command);
        EXPECT_EQ(app.GetViewSettings().GetQuestionGridViewText(), c.shown - Page::QColShortcut);
        for (int col = Page::QColShortcut; col <= Page::QColLongCaption; ++col) {
            EXPECT_EQ(questions.GetColumnWidth(col), col == c.shown ? text : 0) << col;
            EXPECT_EQ(questions.GetColumnWidth(col + 6), col == c.shown ? text : 0) << col;
        }
    }

    page.OnCommand(ID_RESPONSE_VIEW_CODES);
    EXPECT_EQ(app.GetViewSettings().GetViewEntryCodes(), 0);
    EXPECT_GT(responses.GetColumnWidth(Page::RColCode), 0);
    EXPECT_EQ(responses.GetColumnWidth(Page::RColEntryCode), 0);
    EXPECT_EQ(responses.GetColumnWidth(Page::RColSourceEntryCode), 0);
    page.OnCommand(ID_RESPONSE_VIEW_ENTRY_CODES);
    EXPECT_EQ(app.GetViewSettings().GetViewEntryCodes(), 1);
    EXPECT_EQ(responses.GetColumnWidth(Page::RColCode), 0);
    EXPECT_GT(responses.GetColumnWidth(Page::RColSourceEntryCode), 0);
}

TEST_F(PageLayoutTest, TheBandsEndWhereTheRowsEndOrFillTheBar)
{
    page.Layout().ApplyLayout(400);
    const CWaveGridCtrl& grid = *page.GetQuestionGrid();
    const int fixed = grid.GetFixedRowsHeight();
    const int body = grid.GetBodyRowsHeight();
    ASSERT_EQ(body, 3 * grid.GetRowHeight(Page::kFixedRows));
    // Three rows do not fill the grid: the band area ends at the last row.
    EXPECT_EQ(CPageLayout::GetOverviewBandHeight(grid), body + 2);
    EXPECT_EQ(page.GetQuestionBar()->GetBarHeight(), body + 2);
    EXPECT_NEAR(page.GetQuestionBar()->BandAreaRect().bottom(), fixed + body, 2);
    // Rows that fill it, on a page too low for both grids' rows (as on a small screen): the
    // grid's height below the headings.
    Resize(1000, ThreeRowsHigh(grid) + 10);
    ASSERT_LT(grid.viewport()->height() - fixed, body);
    EXPECT_EQ(CPageLayout::GetOverviewBandHeight(grid), grid.viewport()->height() - fixed + 4);
    EXPECT_EQ(page.GetQuestionBar()->GetBarHeight(), grid.viewport()->height() - fixed + 4);
}

TEST_F(PageLayoutTest, MovingTheSplitterResizesTheBands)
{
    // The question grid as low as it goes.
    page.Layout().ApplyLayout(0);
    const int least = page.GetQuestionGrid()->height();
    DragSplitter(200);
    EXPECT_EQ(page.GetQuestionGrid()->height(), least + 200);
    EXPECT_EQ(page.GetQuestionBar()->GetBarHeight(),
              CPageLayout::GetOverviewBandHeight(*page.GetQuestionGrid()));
    EXPECT_EQ(page.GetQuestionBar()->height(), page.GetQuestionGrid()->height());
}

// The page of a wave of one volume and 30 matched questions of five matched responses each, 1000 x
// 600: more rows than either grid shows. The first question's responses show below.
class PageSplitTest : public PageLayoutTest
{
protected:
    PageSplitTest()
    {
        CVolume& volume = *Campaign().FindVolume(1);
        for (int i = 0; i < 30; ++i) {
            const int id = 100 + i;
            CQuestion* question = AddQuestion(Campaign(), id, 10 + i, QStringLiteral("S%1").arg(i),
                                              QStringLiteral("Scale %1").arg(i), 1);
            qnr::CQuestion* source = AddSourceQuestion(volume, id, QStringLiteral("S%1").arg(i),
                                                       QStringLiteral("Scale %1").arg(i));
            MatchQuestion(volume, id, id);
            for (int r = 1; r <= 5; ++r) {
                AddResponse(Campaign(), *question, id * 10 + r, QStringLiteral("Point %1").arg(r));
                AddSourceResponse(*source, r, QStringLiteral("Point %1").arg(r));
                MatchResponse(volume, *question, id * 10 + r, r);
            }
        }
        EXPECT_TRUE(page.LoadWave(1));
        page.SelectCampaignQuestion(100);
        EXPECT_EQ(page.GetCurrentQuestionId(), 100);
        EXPECT_EQ(RDataRows(), 5);
    }

    // The data rows of the grid that show whole, by their rectangles against the grid's
    // viewport.
    static int WholeRows(const CWaveGridCtrl& grid)
    {
        const int bottom = grid.viewport()->height();
        int whole = 0;
        for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
            CRect rect;
            if (grid.IsCellVisible(row, 1) && grid.GetCellRect(row, 1, rect) &&
                rect.top >= grid.GetFixedRowsHeight() && rect.bottom <= bottom)
                ++whole;
        }
        return whole;
    }
    // The page's least height.
    int LeastHeight() const { return page.minimumSizeHint().height(); }
};

// The splitter stops where the other grid keeps its headings and three whole rows, at every size
// and whether or not a horizontal scroll bar shows below the rows; at the least size it has
// nowhere to go. A drag that moves it chooses the split; one that moves nothing (a click on the
// bar, a drag the limits kept where it was) leaves the user's choice as it was.
TEST_F(PageSplitTest, TheSplitterStopsWhereTheOtherGridKeepsThreeWholeRows)
{
    struct Case
    {
        const char* name;
        int width, height, by; // height 0: the page's least height
        bool moves;
    };
    const Case cases[] = {
        {"at the least size, down", 1000, 0, 300, false},
        {"at the least size, up", 1000, 0, -300, false},
        {"at the least size, a click", 1000, 0, 0, false},
        {"at 600, down as far as it goes", 1000, 600, 600, true},
        {"at 600, up as far as it goes", 1000, 600, -600, true},
        {"at 600, a little", 1000, 600, 17, true},
        {"too narrow for the columns, at the least height, down", 150, 0, 300, false},
        {"too narrow for the columns, at 600, down", 150, 600, 600, true},
        {"too narrow for the columns, at 600, up", 150, 600, -600, true},
    };
    const int bar = SplitterBarThickness();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resize(1000, 600);
        page.Layout().ApplyLayout(300);
        const int height = c.height ? c.height : LeastHeight();
        Resize(c.width, height);
        const int before = page.GetQuestionGrid()->height();
        DragSplitter(c.by);
        const int questions = page.GetQuestionGrid()->height();
        const int responses = page.GetResponseGrid()->height();
        EXPECT_EQ(questions + bar + responses, height);
        EXPECT_GE(WholeRows(*page.GetQuestionGrid()), 3);
        EXPECT_GE(WholeRows(*page.GetResponseGrid()), 3);
        if (c.width < 1000) {
            EXPECT_TRUE(page.GetResponseGrid()->horizontalScrollBar()->isVisible());
        }
        if (!c.moves) {
            EXPECT_EQ(questions, before);
            EXPECT_EQ(page.GetQuestionGridHeight(), 300);
        } else {
            EXPECT_EQ(page.GetQuestionGridHeight(), questions);
            if (c.by >= height) {
                EXPECT_EQ(responses, ThreeRowsHigh(*page.GetResponseGrid()));
            } else if (c.by <= -height) {
                EXPECT_EQ(questions, ThreeRowsHigh(*page.GetQuestionGrid()));
            } else {
                EXPECT_EQ(questions, before + c.by);
            }
        }
        // The page grown again shows the split the user chose.
        Resize(1000, 600);
        EXPECT_EQ(page.GetQuestionGrid()->height(), c.moves ? questions : 300);
    }
}

// Whatever height the user chose or a profile holds, each grid shows its headings and three whole
// rows at every size the window lets the page have, a horizontal scroll bar below them or not.
TEST_F(PageSplitTest, EachGridShowsThreeWholeRowsAtEverySizeTheWindowGives)
{
    for (const int chosen : {-1, 0, 40, 300, 560, 5000}) {
        for (const int width : {1000, 150}) {
            for (const int extra : {0, 7, 100, 358}) {
                SCOPED_TRACE(testing::Message() << "chosen " << chosen << ", " << width << " x "
                                                << LeastHeight() << " + " << extra);
                page.Layout().ApplyLayout(chosen);
                Resize(width, LeastHeight() + extra);
                EXPECT_GE(WholeRows(*page.GetQuestionGrid()), 3);
                EXPECT_GE(WholeRows(*page.GetResponseGrid()), 3);
            }
        }
    }
}

// The selected question row stays in view when the page is made lower, and its responses show
// below it.
TEST_F(PageSplitTest, TheSelectedRowStaysInViewWhenThePageShrinks)
{
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    page.Layout().ApplyLayout(-1);
    // The last row that shows whole at 600.
    const int row = questions.GetFixedRowCount() + WholeRows(questions) - 1;
    page.SelectQuestionRow(row, Page::QColShortcut);
    ASSERT_EQ(questions.GetTopLeftNonFixedCell().row, questions.GetFixedRowCount());
    const int shown = page.GetCurrentQuestionId();
    ASSERT_NE(shown, 100);
    for (const int height : {LeastHeight(), LeastHeight() + 30, 600}) {
        SCOPED_TRACE(height);
        Resize(1000, height);
        CRect rect;
        ASSERT_TRUE(questions.GetCellRect(row, Page::QColShortcut, rect));
        EXPECT_TRUE(questions.IsCellVisible(row, Page::QColShortcut));
        EXPECT_GE(rect.top, questions.GetFixedRowsHeight());
        EXPECT_LE(rect.bottom, questions.viewport()->height());
        EXPECT_EQ(page.GetCurrentQuestionId(), shown);
        EXPECT_EQ(RText(kFirst, Page::RColCaption), QStringLiteral("Point 1"));
    }
}

TEST(ReconPageLayout, APageNotYetShownKeepsTheHeightItWasAskedFor)
{
    CScriptedWindowServices windows;
    CWaveApp app;
    app.CreateCampaignObjects(nullptr, nullptr);
    CShownItems shown;
    CRightReconciliationPage page(shown);
    page.resize(800, 500);
    EXPECT_EQ(page.GetQuestionGridHeight(), -1);
    page.SetQuestionGridHeight(220);
    EXPECT_EQ(page.GetQuestionGridHeight(), 220);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.size(), QSize(800, 500));
    EXPECT_EQ(page.GetQuestionGrid()->height(), 220);
    EXPECT_EQ(page.GetQuestionGridHeight(), 220);
}

TEST_F(PageLayoutTest, CopyAndSelectAllActOnTheGridWithTheFocus)
{
    CCmdUI copy(ID_EDIT_COPY);
    CCmdUI selectAll(ID_EDIT_SELECT_ALL);
    page.GetQuestionGrid()->clearFocus();
    page.setFocus();
    page.OnUpdateCommand(copy);
    page.OnUpdateCommand(selectAll);
    EXPECT_EQ(copy.m_enable, false);
    EXPECT_EQ(selectAll.m_enable, false);

    QApplication::setActiveWindow(&page);
    page.SelectQuestionRow(kFirst + 1, Page::QColShortcut);
    ASSERT_TRUE(page.GetQuestionGrid()->hasFocus());
    page.OnUpdateCommand(copy);
    EXPECT_EQ(copy.m_enable, true);
    page.OnCommand(ID_EDIT_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Q1"));
    page.OnCommand(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(page.GetQuestionGrid()->GetSelectedCount(), 3 * 13);
}

TEST(ReconColumnLayout, CodeAndVolumeColumnsTakeWhatTheirTextsNeedAndTheTextColumnsTheRest)
{
    struct Case
    {
        // The least widths of the code, text and volume columns, what the campaign code, the
        // source code and the volume columns' texts need.
        int leastCode, leastText, leastVolume, code, sourceCode, volume;
        QuestionWidths widths;
        const char* why;
    };
    // 1000 wide, margin 3: A = 832, shares 62 a code column, 228 a text column, 249 + 3 the
    // volume. What the codes and the volume leave of their shares goes to the text columns, and
    // what they need beyond them comes from the text columns, down to their headings.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, {80, 22, 22, 62, 228, 0, 0, 22, 22, 62, 228, 0, 0, 252}, "unmeasured"},
        {40, 100, 60, 45, 88, 90, {80, 22, 22, 45, 303, 0, 0, 22, 22, 88, 303, 0, 0, 93}, "fitted"},
        {40,
         100,
         60,
         500,
         45,
         90,
         {80, 22, 22, 496, 100, 0, 0, 22, 22, 45, 100, 0, 0, 91},
         "a code beyond a quarter of A, the text columns at their headings"},
        {40,
         100,
         60,
         45,
         88,
         400,
         {80, 22, 22, 45, 148, 0, 0, 22, 22, 88, 148, 0, 0, 403},
         "a volume beyond its share"},
        {40,
         100,
         60,
         0,
         0,
         0,
         {80, 22, 22, 62, 228, 0, 0, 22, 22, 62, 228, 0, 0, 252},
         "headings alone"},
        // The text columns, given 190 and the 3 the rounding leaves, take back what they lack
        // from the codes and the volume, in proportion to what each has above its least width
        // (60, 60 and 189).
        {40,
         400,
         60,
         100,
         100,
         249,
         {80, 22, 22, 40, 346, 0, 0, 22, 22, 40, 346, 0, 0, 60},
         "long text headings, all taken back"},
        {40,
         300,
         60,
         100,
         100,
         249,
         {80, 22, 22, 57, 300, 0, 0, 22, 22, 58, 300, 0, 0, 117},
         "long text headings, some taken back"},
    };
    for (const Case& c : cases) {
        SColumnNeeds needs;
        for (const SQuestionColumn& column : QuestionColumns()) {
            const size_t col = size_t(&column - QuestionColumns().data());
            if (column.Width == EWidth::Code)
                needs.Least[col] = c.leastCode;
            else if (column.Width == EWidth::Text)
                needs.Least[col] = c.leastText;
            else if (column.Width == EWidth::Rest)
                needs.Least[col] = c.leastVolume;
        }
        needs.Whole[QColCode] = c.code;
        needs.Whole[QColSourceCode] = c.sourceCode;
        needs.Whole[QColVolume] = c.volume;
        QuestionWidths widths{};
        ASSERT_TRUE(QuestionColumnWidths(1000, 3, 0, widths, needs)) << c.why;
        EXPECT_EQ(widths, c.widths) << c.why;
        int sum = 0;
        for (int w : widths)
            sum += w;
        EXPECT_EQ(sum, 1000) << c.why;
    }
}

namespace {

// The question grid's needs: each column's headings, and the entries of its code columns and
// its volume.
SColumnNeeds QuestionNeeds(const QuestionWidths& least, int code, int sourceCode, int volume)
{
    SColumnNeeds needs;
    needs.Least = least;
    needs.Whole[QColCode] = code;
    needs.Whole[QColSourceCode] = sourceCode;
    needs.Whole[QColVolume] = volume;
    return needs;
}

} // namespace

TEST(ReconColumnLayout, AtTheLeastWidthEveryColumnHasItsLeastWidthInEveryMode)
{
    // Heading needs of the sizes the page's fonts give, entries wider than them.
    SColumnNeeds needs =
        QuestionNeeds({0, 16, 16, 62, 70, 105, 100, 16, 16, 62, 70, 105, 100, 62}, 70, 89, 91);
    const int width = LeastQuestionClientWidth(4, needs.Least);
    EXPECT_EQ(width, 80 + 4 * 24 + 3 * 62 + 2 * 105);
    for (int mode = 0; mode < 3; ++mode) {
        QuestionWidths widths{};
        ASSERT_TRUE(QuestionColumnWidths(width, 4, mode, widths, needs)) << mode;
        int sum = 0;
        for (int col = 0; col < kQuestionColumns; ++col) {
            sum += widths[size_t(col)];
            if (widths[size_t(col)] > 0) {
                EXPECT_GE(widths[size_t(col)], needs.Least[size_t(col)]) << mode << " " << col;
            }
        }
        EXPECT_EQ(sum, width) << mode;
    }
}

// The least width with the entries whole: every mode fits at it, with each code and volume column
// of both grids as wide as its entries, and a pixel narrower exactly the modes whose needs set it
// do not. Each case makes another mode the one that sets the width: a text mode by the headings
// of its text columns, a codes mode by the entries of its code columns, so that a width found for
// some modes only is too narrow for another.
TEST(ReconColumnLayout, TheLeastWidthWithEntriesWholeFitsEveryModeAndNoLess)
{
    struct SCase
    {
        const char* Name;
        // The text mode, or the codes mode, whose needs are the largest (-1: neither).
        int TextMode = -1;
        int EntryCodes = -1;
    };
    const SCase cases[] = {
        {"the shortcuts' headings", 0, -1},
        {"the short captions' headings", 1, -1},
        {"the long captions' headings", 2, -1},
        {"the response codes", -1, 0},
        {"the entry codes", -1, 1},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        SColumnNeeds questions =
            QuestionNeeds({0, 16, 16, 62, 70, 70, 70, 16, 16, 62, 70, 70, 70, 62}, 70, 95, 230);
        SResponseNeeds responses;
        responses.Least[RColCaption] = responses.Least[RColSourceCaption] = 100;
        responses.Whole[RColCode] = responses.Whole[RColEntryCode] = 80;
        responses.Whole[RColSourceCode] = responses.Whole[RColSourceEntryCode] = 110;
        responses.Whole[RColVolume] = 230;
        if (test.TextMode >= 0)
            for (const int col : {QColShortcut, QColSourceShortcut})
                questions.Least[size_t(col + test.TextMode)] = 330;
        if (test.EntryCodes >= 0)
            responses.Whole[test.EntryCodes ? RColSourceEntryCode : RColSourceCode] = 420;

        const int width = LeastWholeClientWidth(4, questions, responses);
        EXPECT_GT(width, LeastQuestionClientWidth(4, questions.Least));
        for (int mode = 0; mode < 3; ++mode) {
            for (int entryCodes = 0; entryCodes < 2; ++entryCodes) {
                SCOPED_TRACE(testing::Message() << "text mode " << mode << ", codes mode "
                                                << entryCodes << ", width " << width);
                EXPECT_TRUE(FitsWhole(width, 4, mode, entryCodes, questions, responses));
                const bool sets = mode == test.TextMode || entryCodes == test.EntryCodes;
                EXPECT_EQ(FitsWhole(width - 1, 4, mode, entryCodes, questions, responses), !sets);
                QuestionWidths q{};
                ASSERT_TRUE(QuestionColumnWidths(width, 4, mode, q, questions));
                EXPECT_GE(q[QColCode], 70);
                EXPECT_GE(q[QColSourceCode], 95);
                EXPECT_GE(q[QColVolume], 230);
                EXPECT_GE(q[size_t(QColShortcut + mode)],
                          questions.Least[size_t(QColShortcut + mode)]);
                const ResponseWidths r = ResponseColumnWidths(q, entryCodes, responses);
                const int code = entryCodes ? RColSourceEntryCode : RColSourceCode;
                EXPECT_GE(r[size_t(code)], responses.Whole[size_t(code)]);
                EXPECT_GE(r[RColSourceCaption], 100);
                EXPECT_GE(r[RColVolume], 230);
            }
        }
    }
}

namespace {

// The application font scaled for the test's lifetime.
class CScaledAppFont
{
public:
    explicit CScaledAppFont(double scale) : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setPointSizeF(m_saved.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    ~CScaledAppFont() { QApplication::setFont(m_saved); }
    CScaledAppFont(const CScaledAppFont&) = delete;
    CScaledAppFont& operator=(const CScaledAppFont&) = delete;

private:
    QFont m_saved;
};

// The cells of the grid that show the text (in a column that is shown): how many there are,
// and which of them draw it cut, as "row,col".
struct SShownText
{
    int Cells = 0;
    QStringList Cut;
};
SShownText ShownText(CWaveGridCtrl& grid, const QString& text)
{
    SShownText shown;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        for (int col = 0; col < grid.GetColumnCount(); ++col) {
            const CGridCellBase* cell = grid.GetCell(row, col);
            if (!cell || grid.GetColumnWidth(col) == 0 || cell->GetText() != text)
                continue;
            ++shown.Cells;
            CRect room;
            if (!grid.GetCellTextRoom(row, col, room) ||
                QFontMetricsF(cell->GetFontObject()).horizontalAdvance(text) > room.Width())
                shown.Cut << QStringLiteral("%1,%2").arg(row).arg(col);
        }
    }
    return shown;
}

} // namespace

// The page of a wave of one volume where every side of a row can be missing: Q0 matched, with
// its response "Yes" matched, "No" a campaign response alone and "Maybe" a source response
// alone; Q1 a campaign question alone and Q2 a source question alone.
class PageTextsTest : public CReconPageTest
{
protected:
    PageTextsTest()
    {
        CWave* wave = view_test::AddWave(Campaign(), 1, QStringLiteral("Spring"));
        CVolume* volume =
            view_test::AddVolume(Campaign(), *wave, 1, QStringLiteral("Online"), VOLUME_RECONCILED);
        CQuestion* q0 =
            AddQuestion(Campaign(), 10, 1, QStringLiteral("Q0"), QStringLiteral("Question 0"), 1);
        AddResponse(Campaign(), *q0, 101, QStringLiteral("Yes"), QStringLiteral("1"));
        AddResponse(Campaign(), *q0, 102, QStringLiteral("No"), QStringLiteral("2"));
        qnr::CQuestion* source =
            AddSourceQuestion(*volume, 1, QStringLiteral("Q0"), QStringLiteral("Question 0"));
        AddSourceResponse(*source, 1, QStringLiteral("Yes"));
        AddSourceResponse(*source, 3, QStringLiteral("Maybe"));
        MatchQuestion(*volume, 10, 1);
        MatchResponse(*volume, *q0, 101, 1);
        AddQuestion(Campaign(), 11, 2, QStringLiteral("Q1"), QStringLiteral("Question 1"), 1);
        AddSourceQuestion(*volume, 2, QStringLiteral("Q2"), QStringLiteral("Question 2"));
    }

    // A page made at the application font of the moment, shown at the width, on Q0's responses;
    // the fixture's own page is hidden meanwhile.
    std::unique_ptr<CRightReconciliationPage> ShowPage(int width)
    {
        page.hide();
        auto shown = std::make_unique<CRightReconciliationPage>(otherShown);
        shown->resize(width, 600);
        shown->show();
        EXPECT_TRUE(shown->LoadWave(1));
        shown->SelectCampaignQuestion(10);
        return shown;
    }

    // What the pages ShowPage makes show.
    CShownItems otherShown;
};

TEST_F(PageTextsTest, HeadingsAndNotMatchedShowWholeAtTheUsersFontSize)
{
    struct Case
    {
        double scale;
        int width;
    };
    // Typical page widths of a window on a 1280 and a 1600 pixels wide screen.
    const Case cases[] = {{1.0, 800}, {1.0, 1000}, {1.5, 1000}, {1.5, 1200}};
    for (const Case& c : cases) {
        const CScaledAppFont font(c.scale);
        std::unique_ptr<CRightReconciliationPage> shown = ShowPage(c.width);
        CWaveGridCtrl& questions = *shown->GetQuestionGrid();
        CWaveGridCtrl& responses = *shown->GetResponseGrid();
        const QString at = QStringLiteral("%1 x %2").arg(c.scale).arg(c.width);
        struct Text
        {
            CWaveGridCtrl* grid;
            int entryCodes;
            const char* text;
            int cells; // at least
        };
        const Text texts[] = {
            {&questions, 1, "Code", 2},       {&questions, 1, "Not matched", 4},
            {&responses, 1, "Entry Code", 2}, {&responses, 1, "Not matched", 2},
            {&responses, 0, "Code", 2},       {&responses, 0, "Not matched", 2},
            {&questions, 1, "Shortcut", 2},   {&responses, 1, "Short Caption", 2},
            {&questions, 1, "Volume", 1},
        };
        for (const Text& t : texts) {
            shown->Layout().SetViewEntryCodes(t.entryCodes);
            const SShownText shownText = ShownText(*t.grid, QString::fromUtf8(t.text));
            EXPECT_GE(shownText.Cells, t.cells) << qPrintable(at) << " " << t.text;
            EXPECT_TRUE(shownText.Cut.isEmpty()) << qPrintable(at) << " " << t.text << " cut in "
                                                 << qPrintable(shownText.Cut.join(u' '));
        }

        // The other columns share what the codes leave: the text columns alike and wider than
        // the codes, the volume wider still, and together the whole width.
        const auto width = [&questions](int col) { return questions.GetColumnWidth(col); };
        EXPECT_EQ(width(Page::QColShortcut), width(Page::QColSourceShortcut)) << qPrintable(at);
        EXPECT_GT(width(Page::QColShortcut), width(Page::QColCode)) << qPrintable(at);
        EXPECT_GT(width(Page::QColVolume), width(Page::QColCode)) << qPrintable(at);
        int sum = 0;
        for (int col = 0; col < questions.GetColumnCount(); ++col)
            sum += width(col);
        EXPECT_EQ(sum, questions.viewport()->width()) << qPrintable(at);
    }
}

TEST_F(PageTextsTest, ATextCutByAPixelShowsItsTitleTipWithTheWholeText)
{
    ASSERT_TRUE(page.LoadWave(1));
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    const int row = kFirst + 1; // Q1's row, which the focus is not on
    const QString text = questions.GetCellText(row, Page::QColShortcut);
    ASSERT_EQ(text, QStringLiteral("Q1"));
    // Narrowed until its text is cut by one pixel: "Q" and a part of "1" show.
    const CGridCellBase* cell = questions.GetCell(row, Page::QColShortcut);
    const int whole =
        CGridCtrl::ColumnWidthForText(cell->GetFontObject(), text, int(cell->GetMargin()));
    questions.SetColumnWidth(Page::QColShortcut, whole - 2);
    CRect rect;
    ASSERT_TRUE(questions.GetCellRect(row, Page::QColShortcut, rect));
    QTest::mouseMove(questions.viewport(), QPoint(rect.left + 3, (rect.top + rect.bottom) / 2));
    QTest::qWait(50);
    auto* tip = questions.viewport()->findChild<CTitleTip*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->GetTitle(), QStringLiteral(" Q1 "));
    // Leaving the cell for the row's number takes it away.
    QTest::mouseMove(questions.viewport(), QPoint(10, (rect.top + rect.bottom) / 2));
    EXPECT_FALSE(tip->isVisible());
}

// A volume named by 58 characters needs far more than kLeastEntryWidth. Both grids count it up to
// the same kLeastEntryWidth, at any width of the page: the caption columns keep the room, and the
// cut name shows whole in the cell's tip.
TEST_F(PageTextsTest, ALongVolumeNameTakesUpToTheSameCapInBothGridsAndShowsWholeInItsTip)
{
    const QString name =
        QStringLiteral("Coffee shop brand tracker spring 2024 online panel wave 01");
    Campaign().FindVolume(1)->SetName(name);
    for (const int width : {1000, 1600}) {
        SCOPED_TRACE(width);
        std::unique_ptr<CRightReconciliationPage> shown = ShowPage(width);
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get()));
        struct Column
        {
            CWaveGridCtrl* grid;
            int col;
        };
        const Column volumes[] = {{shown->GetQuestionGrid(), Page::QColVolume},
                                  {shown->GetResponseGrid(), Page::RColVolume}};
        for (const auto& [grid, col] : volumes) {
            const int row = Page::kFixedRows;
            ASSERT_EQ(grid->GetCellText(row, col), name);
            const CGridCellBase* cell = grid->GetCell(row, col);
            ASSERT_GT(
                CGridCtrl::ColumnWidthForText(cell->GetFontObject(), name, int(cell->GetMargin())),
                CPageLayout::kLeastEntryWidth + 50);
            // Up to the cap; the question grid's volume also takes the few pixels the rounding
            // of the columns' shares leaves.
            EXPECT_LE(grid->GetColumnWidth(col), CPageLayout::kLeastEntryWidth + 3)
                << grid->objectName().toStdString();
            CRect rect;
            ASSERT_TRUE(grid->GetCellRect(row, col, rect));
            QTest::mouseMove(grid->viewport(), QPoint(rect.left + 3, (rect.top + rect.bottom) / 2));
            QTest::qWait(50);
            auto* tip = grid->viewport()->findChild<CTitleTip*>();
            ASSERT_NE(tip, nullptr) << grid->objectName().toStdString();
            EXPECT_TRUE(tip->isVisible());
            EXPECT_EQ(tip->GetTitle(), QLatin1Char(' ') + name + QLatin1Char(' '));
        }
    }
}

// A volume named by 61 characters widens the page's least width by what its column gains up to
// kLeastEntryWidth, no more: at the least width every other column is as wide as with a short
// name, in both grids.
TEST_F(PageTextsTest, ALongVolumeNameWidensTheLeastWidthByWhatItsCappedColumnGains)
{
    const QString name =
        QStringLiteral("Coffee shop brand tracker spring 2024 online panel wave 01 UK");
    ASSERT_EQ(name.size(), 61);
    struct SAtLeast
    {
        int Width = 0;
        std::vector<int> Questions, Responses;
        // The width of the volume's name in the font it is drawn in.
        double Name = 0;
    };
    const auto atLeast = [this](const QString& volume) {
        Campaign().FindVolume(1)->SetName(volume);
        std::unique_ptr<CRightReconciliationPage> shown = ShowPage(1600);
        SAtLeast least;
        least.Width = shown->minimumSizeHint().width();
        shown->resize(least.Width, 600);
        QApplication::processEvents();
        for (int col = 0; col < kQuestionColumns; ++col)
            least.Questions.push_back(shown->GetQuestionGrid()->GetColumnWidth(col));
        for (int col = 0; col < kResponseColumns; ++col)
            least.Responses.push_back(shown->GetResponseGrid()->GetColumnWidth(col));
        const CGridCellBase* cell = shown->GetQuestionGrid()->GetCell(kFirst, Page::QColVolume);
        EXPECT_EQ(cell->GetText(), volume);
        least.Name = QFontMetricsF(cell->GetFontObject()).horizontalAdvance(volume);
        return least;
    };
    const SAtLeast shortName = atLeast(QStringLiteral("Online"));
    const SAtLeast longName = atLeast(name);
    ASSERT_GT(longName.Name, CPageLayout::kLeastEntryWidth + 50);
    const int gained = longName.Questions[Page::QColVolume] - shortName.Questions[Page::QColVolume];
    EXPECT_LE(longName.Questions[Page::QColVolume], CPageLayout::kLeastEntryWidth + 1);
    EXPECT_EQ(longName.Width - shortName.Width, gained);
    for (int col = 0; col < kQuestionColumns; ++col) {
        if (col != Page::QColVolume) {
            EXPECT_NEAR(longName.Questions[size_t(col)], shortName.Questions[size_t(col)], 1)
                << "question column " << col;
        }
    }
    for (int col = 0; col < kResponseColumns; ++col)
        EXPECT_NEAR(longName.Responses[size_t(col)], shortName.Responses[size_t(col)],
                    col == Page::RColVolume ? gained + 1 : 1)
            << "response column " << col;
}

// The page's least width is the least at which every text mode and codes mode shows both grids'
// headings and their code, entry-code and volume entries whole: at that width the user may switch
// between the modes and still read them all. Long codes, entry codes and a long volume name make
// the entries, not the headings, set the width.
TEST_F(PageTextsTest, AtItsLeastWidthEveryModeShowsTheCodesAndVolumesWhole)
{
    CVolume& volume = *Campaign().FindVolume(1);
    volume.SetName(QStringLiteral("Galleon Tracker Online Panel"));
    CQuestion* brands = AddQuestion(Campaign(), 405221, 4, QStringLiteral("BRANDLIST"),
                                    QStringLiteral("Brands"), 1);
    qnr::CQuestion* source =
        AddSourceQuestion(volume, 405221234, QStringLiteral("BRANDLIST"), QStringLiteral("Brands"));
    MatchQuestion(volume, 405221, 405221234);
    for (int i = 0; i < 3; ++i) {
        AddResponse(Campaign(), *brands, 4052210 + i, QStringLiteral("Brand %1").arg(i),
                    QStringLiteral("CAMPAIGNENTRY%1").arg(i));
        AddSourceResponse(*source, 40522123 + i, QStringLiteral("Brand %1").arg(i),
                          QStringLiteral("SOURCEENTRY%1").arg(4052212 + i));
        MatchResponse(volume, *brands, 4052210 + i, 40522123 + i);
    }
    page.resize(1600, 600);
    ASSERT_TRUE(page.LoadWave(1));
    page.SelectCampaignQuestion(405221);
    ASSERT_EQ(page.GetCurrentQuestionId(), 405221);
    // The response grid measures its entries in each codes mode it shows.
    for (const int entryCodes : {1, 0})
        page.Layout().SetViewEntryCodes(entryCodes);
    QApplication::processEvents();

    const QSize least = page.minimumSizeHint();
    page.resize(least.width(), 600);
    QApplication::processEvents();
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    CWaveGridCtrl& responses = *page.GetResponseGrid();
    // The cells of the columns, headings included (or the headings alone), whose texts the grid
    // shows cut.
    const auto cut = [](CWaveGridCtrl& grid, std::initializer_list<int> columns,
                        bool headingsOnly = false) {
        QStringList cells;
        const int rows = headingsOnly ? grid.GetFixedRowCount() : grid.GetRowCount();
        for (const int col : columns) {
            if (grid.GetColumnWidth(col) == 0)
                continue;
            for (int row = 0; row < rows; ++row) {
                const CGridCellBase* cell = grid.GetCell(row, col);
                if (!cell || cell->GetText().isEmpty() || cell->IsMerged())
                    continue;
                CRect room;
                if (!grid.GetCellTextRoom(row, col, room) ||
                    QFontMetricsF(cell->GetFontObject()).horizontalAdvance(cell->GetText()) >
                        room.Width())
                    cells << QStringLiteral("%1 at %2,%3").arg(cell->GetText()).arg(row).arg(col);
            }
        }
        return cells;
    };
    for (int mode = 0; mode < 3; ++mode) {
        for (const int entryCodes : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "text mode " << mode << ", codes mode " << entryCodes);
            page.Layout().SetQuestionGridViewText(mode);
            page.Layout().SetViewEntryCodes(entryCodes);
            QApplication::processEvents();
            ASSERT_EQ(page.width(), least.width());
            EXPECT_EQ(page.minimumSizeHint(), least);
            EXPECT_EQ(cut(questions, {Page::QColCode, Page::QColSourceCode, Page::QColVolume}),
                      QStringList());
            EXPECT_EQ(
                cut(questions, {Page::QColShortcut + mode, Page::QColSourceShortcut + mode}, true),
                QStringList());
            EXPECT_EQ(cut(responses, {Page::RColCode, Page::RColEntryCode, Page::RColSourceCode,
                                      Page::RColSourceEntryCode, Page::RColVolume}),
                      QStringList());
            EXPECT_EQ(cut(responses, {Page::RColCaption, Page::RColSourceCaption}, true),
                      QStringList());
        }
    }
}
