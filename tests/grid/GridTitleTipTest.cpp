#include "GridTestSupport.h"

#include "grid/TitleTip.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
// A grid whose cell (2, 2) holds a text far wider than its column and (3, 2) a short one.
struct STipGrid : SShownGrid
{
    STipGrid() : SShownGrid(10, 5, 1, 1)
    {
        grid.SetCellText(2, 2, QStringLiteral("A caption much wider than the column"));
        grid.SetCellText(3, 2, QStringLiteral("Yes"));
        grid.SetFocusCell(5, 1);
        // The mouse starts away from the cells, wherever an earlier test left it.
        MoveTo(QPoint(395, 295));
    }
    CTitleTip* Tip() const { return grid.viewport()->findChild<CTitleTip*>(); }
    bool TipShown() const { return Tip() && Tip()->isVisible(); }
    void MoveTo(QPoint point) { QTest::mouseMove(grid.viewport(), point); }
};
} // namespace

TEST(GridTitleTipTest, ShowsOnlyForTextThatIsCutOffAndGoesWhenTheMouseLeaves)
{
    STipGrid shown;
    shown.MoveTo(shown.Centre(3, 2));
    EXPECT_FALSE(shown.TipShown());

    shown.MoveTo(shown.Centre(2, 2));
    ASSERT_TRUE(shown.TipShown());
    CTitleTip* tip = shown.Tip();
    EXPECT_EQ(tip->GetTitle(), QStringLiteral(" A caption much wider than the column "));
    // Laid over the cell, from its left edge, and wider than it.
    CRect cell;
    shown.grid.GetCellRect(2, 2, cell);
    const QPoint cellTopLeft = shown.grid.viewport()->mapToGlobal(QPoint(cell.left, cell.top));
    EXPECT_EQ(tip->geometry().topLeft(), cellTopLeft);
    EXPECT_GT(tip->width(), cell.Width());
    EXPECT_EQ(tip->height(), cell.Height());

    // Moving inside the cell keeps it; leaving the cell hides it.
    shown.MoveTo(shown.Centre(2, 2) + QPoint(5, 2));
    EXPECT_TRUE(shown.TipShown());
    shown.MoveTo(shown.Centre(3, 2));
    EXPECT_FALSE(shown.TipShown());

    // Disabled title tips show nothing.
    shown.grid.EnableTitleTips(false);
    shown.MoveTo(shown.Centre(2, 2));
    EXPECT_FALSE(shown.TipShown());
}

TEST(GridTitleTipTest, ATipAtTheScreensRightEdgeMovesLeftToShowWhole)
{
    STipGrid shown;
    // The grid's window stands so that the cut cell ends at the screen's right edge.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    CRect cell;
    shown.grid.GetCellRect(2, 2, cell);
    shown.grid.move(area.left(), area.top() + 40);
    QApplication::processEvents();
    const int cellRight = shown.grid.viewport()->mapToGlobal(QPoint(cell.right, 0)).x();
    shown.grid.move(shown.grid.pos() + QPoint(area.right() + 1 - cellRight, 0));
    QApplication::processEvents();
    shown.MoveTo(shown.Centre(2, 2));
    ASSERT_TRUE(shown.TipShown());
    const QRect tip = shown.Tip()->geometry();
    EXPECT_TRUE(area.contains(tip)) << tip.x() << " " << tip.width();
    EXPECT_EQ(tip.right(), area.right());
    EXPECT_EQ(tip.top(), shown.grid.viewport()->mapToGlobal(QPoint(0, cell.top)).y());
}

// A text wider than the whole screen (a long description, a list of paths) shows on several
// lines of the screen's width, inside the screen, tall enough for every line it needs by the
// test's own count; a short one keeps its single line.
TEST(GridTitleTipTest, ATextWiderThanTheScreenShowsWholeOnSeveralLines)
{
    STipGrid shown;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QString text;
    const QFontMetricsF metrics(shown.grid.font());
    for (int word = 0; metrics.horizontalAdvance(text) < 2.5 * area.width(); ++word)
        text += QStringLiteral("/panel/wave%1/source.sss; ").arg(word);
    // And a path with no blank in it, longer than a line, at the end.
    text += QString(200, QLatin1Char('x'));
    shown.grid.SetCellText(2, 2, text);
    shown.MoveTo(shown.Centre(2, 2));
    ASSERT_TRUE(shown.TipShown());
    const QRect tip = shown.Tip()->geometry();
    EXPECT_TRUE(area.contains(tip))
        << tip.x() << "," << tip.y() << " " << tip.width() << "x" << tip.height();
    // The lines inside the border hold the whole text: it cannot take fewer lines than its
    // width over theirs.
    const double lines = std::ceil(metrics.horizontalAdvance(text) / (tip.width() - 2));
    ASSERT_GE(lines, 3);
    EXPECT_GE(tip.height() - 2, lines * metrics.lineSpacing() - 1);
    // Painted, the tip's last line has ink: the text reaches it.
    const QImage image = shown.Tip()->grab().toImage();
    const int lastLine = tip.height() - 1 - int(metrics.lineSpacing());
    bool ink = false;
    for (int y = std::max(1, lastLine); y < tip.height() - 1 && !ink; ++y)
        for (int x = 2; x < tip.width() - 2 && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(ink) << "no text on the tip's last line";
    shown.MoveTo(shown.Centre(3, 2));
    ASSERT_FALSE(shown.TipShown());

    shown.grid.SetCellText(2, 2, QStringLiteral("A caption much wider than the column"));
    shown.MoveTo(shown.Centre(2, 2));
    ASSERT_TRUE(shown.TipShown());
    CRect cell;
    shown.grid.GetCellRect(2, 2, cell);
    EXPECT_EQ(shown.Tip()->height(), cell.Height());
}

// A tip wrapped over several lines keeps a blank from its border on either side of every line, as
// the single line does. A word as wide as the screen less its two blanks fits on one line of the
// screen's width only without them: with them it takes two lines, and the tip is tall enough for
// both. No line of it, nor of a text of many words, has ink within a blank of the tip's sides.
TEST(GridTitleTipTest, AWrappedTipKeepsABlankFromItsBorderOnEitherSide)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QFont font;
    {
        STipGrid probe;
        font = LogFontToQFont(*probe.grid.GetCell(2, 2)->GetFont());
    }
    const QFontMetricsF metrics(font);
    const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
    ASSERT_GE(blank, 2);
    // A line's room inside the border with the blanks, and without them.
    const qreal withBlanks = area.width() - 2 - 2 * blank;
    const qreal withoutBlanks = area.width() - 2;
    QString word;
    while (metrics.horizontalAdvance(word) <= withBlanks + 1)
        word += QLatin1Char('l');
    ASSERT_LT(metrics.horizontalAdvance(word), withoutBlanks - 1);
    QString words;
    for (int i = 0; metrics.horizontalAdvance(words) < 2.5 * area.width(); ++i)
        words += QStringLiteral("Panel%1/Wave/Source.sss; ").arg(i);

    struct SCase
    {
        const char* What;
        QString Text;
        int Lines; // the lines it takes with the blanks; 0: as many as its words need
    };
    const SCase cases[] = {
        {"a word of the screen's width less its blanks", word, 2},
        {"many words", words, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        STipGrid shown;
        shown.grid.SetCellText(2, 2, c.Text);
        shown.MoveTo(shown.Centre(2, 2));
        ASSERT_TRUE(shown.TipShown());
        const QRect tip = shown.Tip()->geometry();
        ASSERT_EQ(tip.width(), area.width());
        const QImage image = shown.Tip()->grab().toImage();
        // The first dark pixel, inside the border, between the columns; none: -1.
        const auto inkBetween = [&](int from, int to) {
            for (int x = from; x <= to; ++x)
                for (int y = 1; y < tip.height() - 1; ++y)
                    if (qGray(image.pixel(x, y)) < 128)
                        return x;
            return -1;
        };
        // The text starts a blank inside the border and ends a blank before it (a pixel given to
        // where the font puts its glyphs).
        const int leftBlankEnd = int(std::floor(1 + blank)) - 1;
        const int rightBlankStart = int(std::ceil(tip.width() - 1 - blank)) + 1;
        EXPECT_EQ(inkBetween(1, leftBlankEnd), -1) << "on the left blank, 1 to " << leftBlankEnd;
        EXPECT_EQ(inkBetween(rightBlankStart, tip.width() - 2), -1)
            << "on the right blank, " << rightBlankStart << " to " << tip.width() - 2;
        EXPECT_NE(inkBetween(leftBlankEnd + 1, rightBlankStart - 1), -1) << "no text";
        if (c.Lines > 0) {
            CRect cell;
            shown.grid.GetCellRect(2, 2, cell);
            ASSERT_LT(cell.Height(), c.Lines * metrics.lineSpacing());
            EXPECT_GE(tip.height() - 2, c.Lines * metrics.lineSpacing() - 1);
            // The last line has ink: the end of the word went onto it.
            bool ink = false;
            const int lastLine = tip.height() - 1 - int(metrics.lineSpacing());
            for (int y = std::max(1, lastLine); y < tip.height() - 1 && !ink; ++y)
                for (int x = 1; x < tip.width() - 1 && !ink; ++x)
                    ink = qGray(image.pixel(x, y)) < 128;
            EXPECT_TRUE(ink) << "no text on the tip's last line";
        }
    }
}

TEST(GridTitleTipTest, AKeyHidesTheTipAndReachesTheGrid)
{
    STipGrid shown;
    shown.MoveTo(shown.Centre(2, 2));
    ASSERT_TRUE(shown.TipShown());
    shown.Key(Qt::Key_Down);
    EXPECT_FALSE(shown.TipShown());
    EXPECT_EQ(shown.grid.GetFocusCell(), CCellID(6, 1));
}

TEST(GridTitleTipTest, TheMousePassesThroughTheTipToTheGrid)
{
    STipGrid shown;
    shown.MoveTo(shown.Centre(2, 2));
    ASSERT_TRUE(shown.TipShown());
    CTitleTip* tip = shown.Tip();
    EXPECT_TRUE(tip->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(tip->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(tip->isActiveWindow());

    // A double click on the cell under the tip is the grid's double click: the tip goes and the
    // cell is edited.
    shown.Click(2, 2);
    shown.owner.Reports.clear();
    QTest::mouseDClick(shown.grid.viewport(), Qt::LeftButton, {}, shown.Centre(2, 2));
    EXPECT_FALSE(shown.TipShown());
    EXPECT_EQ(shown.owner.Codes(), (std::vector<int>{GVN_BEGINLABELEDIT, NM_DBLCLK}));
    EXPECT_NE(shown.OpenEditor(), nullptr);
}

TEST(GridTitleTipTest, NoTipOverTheCellBeingEdited)
{
    STipGrid shown;
    shown.grid.SetFocusCell(2, 2);
    shown.Key(Qt::Key_F2);
    ASSERT_NE(shown.OpenEditor(), nullptr);
    shown.MoveTo(shown.Centre(2, 2));
    EXPECT_FALSE(shown.TipShown());
}

TEST(GridTitleTipTest, ScrollingHidesTheTip)
{
    STipGrid shown;
    shown.MoveTo(shown.Centre(2, 2));
    ASSERT_TRUE(shown.TipShown());
    shown.grid.OnVScroll(SB_LINEDOWN);
    EXPECT_FALSE(shown.TipShown());
}

// The tip goes when the cell moves from under it, as when the pointer leaves the cell: the grid
// resized or moved in its window, or the window moved or resized (a pane beside the grid taking
// the change), though the pointer did not move.
TEST(GridTitleTipTest, TheTipGoesWhenTheGridsGeometryChangesUnderIt)
{
    struct SCase
    {
        const char* What;
        std::function<void(QWidget& window, CGridCtrl& grid)> Change;
    };
    const SCase cases[] = {
        {"the grid resized",
         [](QWidget&, CGridCtrl& grid) { grid.resize(grid.size() + QSize(40, -30)); }},
        {"the grid moved in its window",
         [](QWidget&, CGridCtrl& grid) { grid.move(grid.pos() + QPoint(0, 25)); }},
        {"the window moved",
         [](QWidget& window, CGridCtrl&) { window.move(window.pos() + QPoint(30, 20)); }},
        {"the window resized",
         [](QWidget& window, CGridCtrl&) { window.resize(window.size() + QSize(60, 40)); }},
        {"the grid scrolled", [](QWidget&, CGridCtrl& grid) { grid.OnVScroll(SB_LINEDOWN); }},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.What);
        // The grid in a window of its own, below where a pane of that window could be.
        QWidget window;
        STipGrid shown;
        shown.grid.setParent(&window);
        shown.grid.move(10, 40);
        window.resize(500, 400);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        shown.grid.setFocus();
        shown.MoveTo(shown.Centre(2, 2));
        ASSERT_TRUE(shown.TipShown());
        test.Change(window, shown.grid);
        QApplication::processEvents();
        EXPECT_FALSE(shown.TipShown());
        // Shown again where the pointer rests on the cell, and kept while nothing moves.
        shown.MoveTo(shown.Centre(2, 2) + QPoint(1, 0));
        QApplication::processEvents();
        EXPECT_TRUE(shown.TipShown());
    }
}

TEST(GridTitleTipTest, ATextCutByAFewPixelsGetsItsTipAndAWholeOneNone)
{
    // The grid draws a text inside the cell's grid line and margins, and inside the frame of a
    // heading cell or of the focus cell: the text is cut as soon as it is wider than what they
    // leave, even by a pixel.
    struct SCase
    {
        const char* What;
        int Row;
        int Col;
        int Frame; // the pixels the frame or the grid line takes from the width
    };
    const SCase cases[] = {
        {"heading", 0, 2, 2},
        {"plain", 2, 2, 1},
        {"focus", 3, 2, 2},
    };
    for (const SCase& test : cases) {
        for (const bool cut : {false, true}) {
            STipGrid shown;
            const QString text = QStringLiteral("Entry Code");
            shown.grid.SetCellText(test.Row, test.Col, text);
            // The focus stays at (5, 1) but in the focus case: no heading of column 2 is sunk.
            if (test.Row == 3)
                shown.grid.SetFocusCell(test.Row, test.Col);
            const CGridCellBase* cell = shown.grid.GetCell(test.Row, test.Col);
            const int textWidth =
                int(std::ceil(QFontMetricsF(cell->GetFontObject()).horizontalAdvance(text)));
            // The cell rectangle's right edge is its last pixel column.
            const int whole = textWidth + 2 * int(cell->GetMargin()) + test.Frame + 1;
            shown.grid.SetColumnWidth(test.Col, cut ? whole - 1 : whole);
            shown.grid.viewport()->repaint();
            shown.MoveTo(shown.Centre(test.Row, test.Col));
            EXPECT_EQ(shown.TipShown(), cut) << test.What << (cut ? " cut" : " whole");
            if (cut && shown.TipShown()) {
                EXPECT_EQ(shown.Tip()->GetTitle(), QStringLiteral(" Entry Code ")) << test.What;
            }
        }
    }
}

TEST(GridTitleTipTest, ALeaveWhileThePointerStaysOnTheCellKeepsTheTip)
{
    // A window system may say that the pointer left the grid for the tip just shown under it.
    STipGrid shown;
    shown.MoveTo(shown.Centre(2, 2));
    ASSERT_TRUE(shown.TipShown());
    QWidget* viewport = shown.grid.viewport();
    QCursor::setPos(viewport->mapToGlobal(shown.Centre(2, 2)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_TRUE(shown.TipShown());

    // The pointer gone from the cell: the leave takes the tip away.
    QCursor::setPos(viewport->mapToGlobal(shown.Centre(5, 3)));
    QApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(shown.TipShown());
}
