#include "ControlsTestSupport.h"

#include "controls/DialogUnits.h"
#include "controls/PropertyGrid.h"
#include "controls/PropertyGridCombo.h"
#include "controls/PropertyGridInPlaceEdit.h"
#include "grid/SysColors.h"
#include "menus/KeyboardSelection.h"
#include "widgets/PaintCounter.h"
#include "widgets/Screenshots.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A grid filling a 500 x 300 owner window, with a spy on its change messages.
struct SGrid
{
    explicit SGrid(int height = 300)
    {
        owner.resize(500, height);
        grid = new CPropertyGrid(&owner);
        grid->setGeometry(0, 0, 500, height);
        spy = std::make_unique<QSignalSpy>(grid, &CPropertyGrid::PropertyItemChanged);
        ShowActive(owner);
    }
    int lh() const { return grid->GetLineHeight(); }
    // The centre of an item's name or value.
    QPoint NameOf(HITEM item) const
    {
        const CRect r = grid->FindItem(item)->m_rcName;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    QPoint ValueOf(HITEM item) const
    {
        const CRect r = grid->FindItem(item)->m_rcValue;
        return QPoint(r.left + 20, (r.top + r.bottom) / 2);
    }
    void Click(QPoint at) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at); }
    void DoubleClick(QPoint at)
    {
        // Down, up, double click, up: the pattern of a real double click.
        Click(at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }
    void Key(Qt::Key key, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(grid, &press);
    }
    QWidget owner;
    CPropertyGrid* grid = nullptr;
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace

TEST(PropertyGrid, AddingItemsAndReadingValues)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION first = g.AddSection(QStringLiteral("First"));
    const HSECTION second = g.AddSection(QStringLiteral("Second"));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);
    // A section inserted before the first one; an unknown "before" appends.
    const HSECTION top = g.AddSection(QStringLiteral("Top"), false, first);
    g.AddSection(QStringLiteral("Last"), false, 77);
    EXPECT_EQ(g.FindSection(top)->m_title, QStringLiteral("Top"));

    const HITEM name = g.AddStringItem(first, QStringLiteral("Name"), QStringLiteral("Brand"));
    EXPECT_EQ(g.AddStringItem(first, QStringLiteral("Name"), QStringLiteral("again")),
              CPropertyGrid::NO_ITEM);
    EXPECT_NE(g.AddStringItem(second, QStringLiteral("Name"), QStringLiteral("other")),
              CPropertyGrid::NO_ITEM);
    EXPECT_EQ(g.AddStringItem(99, QStringLiteral("Lost"), QString()), CPropertyGrid::NO_ITEM);
    // A value of the wrong kind, or a custom item without its object, is refused.
    EXPECT_EQ(
        g.AddItem(first, CPropertyGrid::IT_INTEGER, QStringLiteral("Count"), QStringLiteral("7")),
        CPropertyGrid::NO_ITEM);
    EXPECT_EQ(g.AddCustomItem(first, QStringLiteral("Custom"), nullptr), CPropertyGrid::NO_ITEM);

    QString text;
    EXPECT_TRUE(g.GetStringValue(name, text));
    EXPECT_EQ(text, QStringLiteral("Brand"));
    int number = 0;
    EXPECT_FALSE(g.GetIntegerValue(name, number));

    // A combo whose index names no option shows its text value and has no string value.
    const HITEM combo = g.AddComboItem(first, QStringLiteral("Kind"),
                                       {QStringLiteral("Open"), QStringLiteral("Closed")}, 5);
    EXPECT_FALSE(g.GetStringValue(combo, text));
    EXPECT_TRUE(g.GetIntegerValue(combo, number));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(g.GetValueText(*g.FindItem(combo)), QString());

    // An undefined integer shows the undefined text and has no value.
    const HITEM undefined =
        g.AddIntegerItem(first, QStringLiteral("Questions"), 3, QString(), true, true);
    EXPECT_FALSE(g.GetIntegerValue(undefined, number));
    EXPECT_EQ(g.GetValueText(*g.FindItem(undefined)), QString());
    g.SetUndefinedString(QStringLiteral("(Not set)"));
    EXPECT_EQ(g.GetValueText(*g.FindItem(undefined)), QStringLiteral("(Not set)"));

    // Date ranges only for date items; a null bound is none.
    const QDateTime day(QDate(2006, 5, 1), QTime(0, 0));
    const HITEM date =
        g.AddDateItem(first, QStringLiteral("Start"), day, QStringLiteral("%d.%m.%Y"));
    const QDateTime low(QDate(2006, 1, 1), QTime(0, 0));
    EXPECT_TRUE(g.SetDateRange(date, &low, nullptr));
    QDateTime minimum, maximum;
    EXPECT_TRUE(g.GetDateRange(date, minimum, maximum));
    EXPECT_EQ(minimum, low);
    EXPECT_FALSE(maximum.isValid());
    EXPECT_FALSE(g.SetDateRange(name, &low, &low));
    QDateTime read;
    EXPECT_TRUE(g.GetDateTimeValue(date, read));
    EXPECT_EQ(read, day);
    EXPECT_EQ(g.GetValueText(*g.FindItem(date)), QStringLiteral("01.05.2006"));
}

TEST(PropertyGrid, ValueTextByType)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("Values"));
    LOGFONT font;
    font.lfFaceName = QStringLiteral("Tahoma");
    font.lfHeight = -MulDiv(9, g.logicalDpiY(), 72);
    struct SCase
    {
        int Type;
        CPropertyGrid::Value Value;
        QString Option;
        QString Expected;
    };
    const SCase cases[] = {
        {CPropertyGrid::IT_STRING, QStringLiteral("plain"), {}, QStringLiteral("plain")},
        {CPropertyGrid::IT_TEXT,
         QStringLiteral("line one\r\nline two"),
         {},
         QStringLiteral("line one\u00B6line two")},
        {CPropertyGrid::IT_INTEGER, 42, QStringLiteral("%04d"), QStringLiteral("0042")},
        {CPropertyGrid::IT_INTEGER, 42, QStringLiteral("%s"), QStringLiteral("42")},
        {CPropertyGrid::IT_DOUBLE, 0.3, QStringLiteral("%.1f%%"), QStringLiteral("0.3%")},
        {CPropertyGrid::IT_DOUBLE, 1e6, {}, QStringLiteral("1e+06")},
        {CPropertyGrid::IT_BOOLEAN, true, {}, QStringLiteral("True")},
        {CPropertyGrid::IT_BOOLEAN, false, {}, QStringLiteral("False")},
        {CPropertyGrid::IT_COLOR, RGB(255, 0, 10), {}, QStringLiteral("255; 0; 10")},
        {CPropertyGrid::IT_FONT, font, {}, QStringLiteral("Tahoma; 9pt")},
    };
    int n = 0;
    for (const SCase& c : cases) {
        const HITEM item = g.AddItem(section, c.Type, QStringLiteral("Item %1").arg(n++), c.Value);
        ASSERT_NE(item, CPropertyGrid::NO_ITEM);
        if (!c.Option.isNull())
            const_cast<CPropertyGrid::CItem*>(g.FindItem(item))->m_options = {c.Option};
        EXPECT_EQ(g.GetValueText(*g.FindItem(item)), c.Expected) << n;
    }
    // A long path shows with "..." in its middle, its file name whole.
    const QString path =
        QStringLiteral("/home/researcher/studies/brand tracking 2006/wave 3/questionnaire.zoz");
    const HITEM file = g.AddFileItem(section, QStringLiteral("Source"), path);
    const QString shown = g.GetValueText(*g.FindItem(file));
    EXPECT_TRUE(shown.contains(QStringLiteral("...")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/questionnaire.zoz")));
    EXPECT_LT(shown.size(), path.size());
}

TEST(PropertyGrid, HandlesCountFromZeroAgainOnlyAfterResetContents)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("S"));
    g.AddStringItem(section, QStringLiteral("A"), QString());
    const HITEM b = g.AddStringItem(section, QStringLiteral("B"), QString());
    g.ResetSelection();
    // The items still there keep their handles; a new one gets a fresh handle.
    const HITEM c = g.AddStringItem(section, QStringLiteral("C"), QString());
    EXPECT_NE(c, b);
    EXPECT_EQ(g.FindItem(c)->m_name, QStringLiteral("C"));
    EXPECT_EQ(g.FindItem(b)->m_name, QStringLiteral("B"));
    g.ResetContents();
    EXPECT_EQ(g.AddSection(QStringLiteral("New")), 0u);
    EXPECT_EQ(g.AddStringItem(0, QStringLiteral("A"), QString()), 0u);
}

TEST(PropertyGrid, ScrollBarComesWhenTheRowsFillTheWindow)
{
    for (const int extra : {1, 0}) {
        SGrid s(100);
        CPropertyGrid& g = *s.grid;
        const HSECTION section = g.AddSection(QStringLiteral("S"));
        for (int i = 0; i < 4; ++i)
            g.AddStringItem(section, QStringLiteral("Item %1").arg(i), QString());
        const int content = g.GetContentHeight();
        EXPECT_EQ(content, 5 * s.lh());
        g.resize(500, content + extra);
        QApplication::processEvents();
        EXPECT_EQ(g.verticalScrollBar()->isVisible(), extra == 0) << extra;
    }
    // Collapsed sections count only their titles; the other modes count every item.
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION a = g.AddSection(QStringLiteral("A"), true);
    g.AddStringItem(a, QStringLiteral("x"), QString());
    g.AddStringItem(a, QStringLiteral("y"), QString());
    EXPECT_EQ(g.GetContentHeight(), s.lh());
    g.SetDisplayMode(CPropertyGrid::DM_NOSORT);
    EXPECT_EQ(g.GetContentHeight(), 2 * s.lh());
}

TEST(PropertyGrid, GutterDragStopsAtAFifthFromEitherSide)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    EXPECT_EQ(g.GetGutterWidth(), 250);
    QWidget* view = g.viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(251, 50));
    QTest::mouseMove(view, QPoint(5, 50));
    QMouseEvent far(QEvent::MouseMove, QPointF(5, 50), QPointF(5, 50), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(view, &far);
    EXPECT_EQ(g.GetGutterWidth(), 100);
    QMouseEvent right(QEvent::MouseMove, QPointF(495, 50), QPointF(495, 50), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &right);
    EXPECT_EQ(g.GetGutterWidth(), 400);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(495, 50));
}

// The gutter keeps its share of the width as the grid resizes: the half it takes at the first
// size, or the share the user dragged it to. Every row keeps its value column and draws its
// value, however narrow the grid becomes, and the width the grid had gives the gutter back.
TEST(PropertyGrid, TheGutterKeepsItsShareOfTheWidth)
{
    struct SCase
    {
        int DragTo; // on the 500-pixel grid; -1: not dragged
        int Width;
        int Gutter;
    };
    for (const SCase c : {SCase{-1, 300, 150}, SCase{-1, 1000, 500}, SCase{100, 250, 50},
                          SCase{400, 1000, 800}, SCase{400, 200, 160}}) {
        SCOPED_TRACE(testing::Message() << "dragged to " << c.DragTo << ", width " << c.Width);
        SGrid s;
        CPropertyGrid& g = *s.grid;
        const HSECTION section = g.AddSection(QStringLiteral("S"));
        for (int i = 0; i < 3; ++i)
            g.AddStringItem(section, QStringLiteral("Item %1").arg(i), QStringLiteral("WWWW"));
        QWidget* view = g.viewport();
        if (c.DragTo >= 0) {
            QTest::mousePress(view, Qt::LeftButton, {}, QPoint(250, 5));
            QMouseEvent drag(QEvent::MouseMove, QPointF(c.DragTo, 5), QPointF(c.DragTo, 5),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &drag);
            QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(c.DragTo, 5));
            ASSERT_EQ(g.GetGutterWidth(), c.DragTo);
        }
        g.resize(c.Width, 300);
        QApplication::processEvents();
        EXPECT_EQ(g.GetGutterWidth(), c.Gutter);
        const QImage image = shots::Grab(*view);
        const int lh = s.lh();
        for (const CPropertyGrid::CItem& item : g.FindSection(section)->m_items) {
            SCOPED_TRACE(item.m_name.toStdString());
            EXPECT_EQ(item.m_rcValue.left, c.Gutter);
            EXPECT_EQ(item.m_rcValue.right, view->width());
            // The value's text is drawn just past the gutter.
            const QRect text(c.Gutter + 4, item.m_rcValue.top + 2, lh, lh - 4);
            EXPECT_GT(shots::InkCount(image, text), 0);
        }
        g.resize(500, 300);
        QApplication::processEvents();
        EXPECT_EQ(g.GetGutterWidth(), c.DragTo >= 0 ? c.DragTo : 250);
    }
}

namespace {
// The first text whose width in the font has a fraction below a half: rounded to whole pixels,
// its width falls short of what it needs.
QString TextRoundedDown(const QFont& font, const QStringList& candidates)
{
    for (const QString& text : candidates) {
        const qreal width = QFontMetricsF(font).horizontalAdvance(text);
        const qreal fraction = width - std::floor(width);
        if (fraction > 0.05 && fraction < 0.5)
            return text;
    }
    return {};
}

// The test's own ruler: the text's width with its fractions against the room the row draws it
// in, the name from 18 pixels into its cell to the pixel before the gutter, the value from 4
// pixels into its cell to the cell's end.
bool NameWhole(const CPropertyGrid& g, const CPropertyGrid::CItem& item)
{
    return QFontMetricsF(g.GetNormalFont()).horizontalAdvance(item.m_name) <=
           item.m_rcName.right - 1 - (item.m_rcName.left + 18);
}
bool ValueWhole(const CPropertyGrid& g, const CPropertyGrid::CItem& item)
{
    return QFontMetricsF(g.GetNormalFont()).horizontalAdvance(item.m_values.Text) <=
           item.m_rcValue.right - (item.m_rcValue.left + 4);
}

// The gutter dragged with the mouse: pressed on it, moved to x and released there.
void DragGutterTo(CPropertyGrid& g, int x)
{
    QWidget* view = g.viewport();
    const QPoint start(g.GetGutterWidth(), 5);
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    for (const int at : {(start.x() + x) / 2, x}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at, 5), view->mapToGlobal(QPointF(at, 5)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, 5));
}
} // namespace

// With least columns set for a name and a value, the gutter leaves both whole wherever it was
// dragged, as far as the width holds them side by side (it cannot be dragged past them either),
// and the width it was dragged at gives it back its place. Too narrow for both, each column takes
// its part of the width in proportion to its least. A grid made lower than its rows shows its
// scroll bar, which narrows the value column: the gutter moves left for it.
TEST(PropertyGrid, TheGutterLeavesTheLeastColumnsWhole)
{
    struct SCase
    {
        const char* What;
        int DragTo; // on the 500-pixel grid; -1: not dragged
        int Width;
        bool Lower = false; // made three lines high, below its five rows: the scroll bar shows
    };
    const SCase cases[] = {
        {"not dragged, narrowed", -1, 420},
        {"dragged far left", 0, 500},
        {"dragged far left, narrowed", 0, 420},
        {"dragged far right", 499, 500},
        {"dragged far right, narrowed", 499, 420},
        {"dragged to 22 percent, narrowed", 110, 420},
        {"too narrow for both", 499, 300},
        {"dragged far right, made lower than its rows", 499, 500, true},
        {"dragged far right, narrowed and made lower than its rows", 499, 420, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        SGrid s;
        CPropertyGrid& g = *s.grid;
        const QString name =
            TextRoundedDown(g.GetNormalFont(), {QStringLiteral("Response matching methods"),
                                                QStringLiteral("Question matching methods"),
                                                QStringLiteral("Match using parent values"),
                                                QStringLiteral("Interview source file")});
        const QString value =
            TextRoundedDown(g.GetNormalFont(), {QStringLiteral("Wednesday, 25 September 2024"),
                                                QStringLiteral("Tuesday, 15 December 2026"),
                                                QStringLiteral("Saturday, 30 November 2024"),
                                                QStringLiteral("Monday, 14 December 2026")});
        ASSERT_FALSE(name.isEmpty());
        ASSERT_FALSE(value.isEmpty());
        const HSECTION section = g.AddSection(QStringLiteral("S"));
        const HITEM item = g.AddStringItem(section, name, value);
        for (const QString& more : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            g.AddStringItem(section, more, more);
        const int leastName = g.GetNameColumnWidth(name);
        const int leastValue = g.GetValueColumnWidth(value);
        g.SetLeastColumnWidths(leastName, leastValue);
        ASSERT_LE(leastName + leastValue, 420) << "the narrowed grid holds both";
        // The row focused: its value ends at the row's button.
        s.Click(s.NameOf(item));
        ASSERT_EQ(g.GetFocusedItem(), item);
        if (c.DragTo >= 0)
            DragGutterTo(g, c.DragTo);
        const int dragged = g.GetGutterWidth();
        // The drag itself stops short of cutting either text.
        EXPECT_TRUE(NameWhole(g, *g.FindItem(item)));
        EXPECT_TRUE(ValueWhole(g, *g.FindItem(item)));

        g.resize(c.Width, c.Lower ? 3 * g.GetLineHeight() : 300);
        QApplication::processEvents();
        ASSERT_EQ(g.verticalScrollBar()->isVisible(), c.Lower);
        if (c.Width >= leastName + leastValue) {
            EXPECT_TRUE(NameWhole(g, *g.FindItem(item)));
            EXPECT_TRUE(ValueWhole(g, *g.FindItem(item)));
        } else {
            EXPECT_EQ(g.GetGutterWidth(), c.Width * leastName / (leastName + leastValue));
        }
        g.resize(500, 300);
        QApplication::processEvents();
        EXPECT_EQ(g.GetGutterWidth(), dragged);
    }
}

TEST(PropertyGrid, AValueClickReleasedElsewhereLeavesTheNextGutterDragAlone)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("S"));
    const HITEM item = g.AddStringItem(section, QStringLiteral("Name"), QString());
    QWidget* view = g.viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, s.ValueOf(item));    // focuses it, value clicked
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(100, 250)); // off the value
    EXPECT_EQ(g.GetEditor(), nullptr);
    // A drag of the gutter then ends with its release.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(g.GetGutterWidth(), 250));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(g.GetGutterWidth(), 250));
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 250), QPointF(150, 250), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(g.GetGutterWidth(), 250);
}

TEST(PropertyGrid, KeyboardWalksTheRowsAndWraps)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION one = g.AddSection(QStringLiteral("One"));
    const HITEM a = g.AddStringItem(one, QStringLiteral("A"), QString());
    const HITEM off = g.AddStringItem(one, QStringLiteral("Off"), QString(), false);
    const HSECTION two = g.AddSection(QStringLiteral("Two"));
    const HITEM b = g.AddStringItem(two, QStringLiteral("B"), QString());
    g.SetFocusDisabled(false);

    s.Key(Qt::Key_Down);
    EXPECT_EQ(g.GetFocusedSection(), one);
    s.Key(Qt::Key_Down);
    EXPECT_EQ(g.GetFocusedItem(), a);
    s.Key(Qt::Key_Down); // the disabled item is passed over
    EXPECT_EQ(g.GetFocusedSection(), two);
    s.Key(Qt::Key_Down);
    EXPECT_EQ(g.GetFocusedItem(), b);
    s.Key(Qt::Key_Down); // wraps to the first row
    EXPECT_EQ(g.GetFocusedSection(), one);
    s.Key(Qt::Key_Up); // and back
    EXPECT_EQ(g.GetFocusedItem(), b);

    // Left collapses a focused expanded section, Right expands it again.
    s.Key(Qt::Key_Up);
    EXPECT_EQ(g.GetFocusedSection(), two);
    s.Key(Qt::Key_Left);
    EXPECT_TRUE(g.FindSection(two)->m_collapsed);
    s.Key(Qt::Key_Right);
    EXPECT_FALSE(g.FindSection(two)->m_collapsed);
    s.Key(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_TRUE(g.FindSection(two)->m_collapsed);
    s.Key(Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_FALSE(g.FindSection(two)->m_collapsed);
    s.Key(Qt::Key_Slash, QStringLiteral("/"));
    EXPECT_TRUE(g.FindSection(one)->m_collapsed && g.FindSection(two)->m_collapsed);
    s.Key(Qt::Key_Asterisk, QStringLiteral("*"));
    EXPECT_TRUE(!g.FindSection(one)->m_collapsed && !g.FindSection(two)->m_collapsed);

    // In the other modes only items are rows; with focus disabled items on, they count too.
    g.SetDisplayMode(CPropertyGrid::DM_ALPHABETICAL);
    g.SetFocusDisabled(true);
    g.ResetSelection();
    s.Key(Qt::Key_Down);
    EXPECT_EQ(g.GetFocusedItem(), a);
    s.Key(Qt::Key_Down);
    EXPECT_EQ(g.GetFocusedItem(), off);
}

// Ctrl+Tab and Ctrl+Shift+Tab take the keyboard out of the grid to the next and the previous
// control, as Tab and Shift+Tab do, and leave the focused row where it was.
TEST(PropertyGrid, CtrlTabAndCtrlShiftTabLeaveTheGrid)
{
    QWidget owner;
    auto* before = new QLineEdit(&owner);
    before->setObjectName(QStringLiteral("before"));
    auto* grid = new CPropertyGrid(&owner);
    auto* after = new QLineEdit(&owner);
    after->setObjectName(QStringLiteral("after"));
    before->setGeometry(0, 0, 300, 20);
    grid->setGeometry(0, 20, 300, 200);
    after->setGeometry(0, 220, 300, 20);
    const HSECTION section = grid->AddSection(QStringLiteral("Section"));
    const HITEM item = grid->AddStringItem(section, QStringLiteral("Name"), QStringLiteral("x"));
    ShowActive(owner);
    // The keyboard comes to the item, the first item row in view.
    grid->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(grid->GetFocusedItem(), item);

    struct SCase
    {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QWidget* To;
    };
    const SCase cases[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, after},
        // As the X server gives Ctrl+Shift+Tab, and as some keyboards do.
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, before},
        {"Ctrl+Shift+Tab (Tab)", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, before},
        // Tab and Shift+Tab, which the window moves by, go the same ways.
        {"Tab", Qt::Key_Tab, Qt::NoModifier, after},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, before},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, c.Key, c.Modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.To);
        EXPECT_EQ(grid->GetFocusedItem(), item);
    }
    // Ctrl+Alt+Tab is not one of them: the keyboard stays in the grid.
    grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST(PropertyGrid, KeyboardFocusScrollsTheRowIntoView)
{
    SGrid s(100);
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("S"));
    HITEM last = 0;
    for (int i = 0; i < 20; ++i)
        last = g.AddStringItem(section, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')),
                               QString());
    s.Key(Qt::Key_Up); // nothing focused: stays
    s.Key(Qt::Key_Down);
    for (int i = 0; i < 20; ++i)
        s.Key(Qt::Key_Down);
    EXPECT_EQ(g.GetFocusedItem(), last);
    EXPECT_EQ(g.GetScrollPos(), g.verticalScrollBar()->maximum());
    const CRect row = g.FindItem(last)->m_rcName;
    EXPECT_GE(row.top, 0);
    EXPECT_LE(row.bottom, g.viewport()->height());
}

TEST(PropertyGrid, ClicksFocusRowsAndToggleSections)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION closed = g.AddSection(QStringLiteral("Closed"), true);
    g.AddStringItem(closed, QStringLiteral("Inside"), QString());
    const HSECTION open = g.AddSection(QStringLiteral("Open"));
    const HITEM off = g.AddStringItem(open, QStringLiteral("Off"), QString(), false);
    g.SetFocusDisabled(false);

    const CRect glyph = g.FindSection(closed)->m_rcSign;
    s.Click(QPoint(glyph.left + 4, glyph.top + 4));
    EXPECT_FALSE(g.FindSection(closed)->m_collapsed);
    EXPECT_EQ(g.GetFocusedSection(), closed);

    s.Click(s.NameOf(off));
    EXPECT_EQ(g.GetFocusedItem(), CPropertyGrid::NO_ITEM);
    EXPECT_EQ(g.GetFocusedSection(), CPropertyGrid::NO_SECTION);
    const CRect title = g.FindSection(open)->m_rcTitle;
    s.Click(QPoint(title.left + 30, title.top + 3));
    EXPECT_EQ(g.GetFocusedSection(), open);

    // With focus disabled items on, a click focuses the item but opens no editor on it.
    g.SetFocusDisabled(true);
    s.Click(s.ValueOf(off));
    EXPECT_EQ(g.GetFocusedItem(), off);
    EXPECT_EQ(g.GetEditor(), nullptr);
    EXPECT_TRUE(g.GetButtonRect().IsRectEmpty());
}

TEST(PropertyGrid, DoubleClicksOnBoolsAndCombos)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("S"));
    const HITEM on = g.AddBoolItem(section, QStringLiteral("Enabled"), false);
    const HITEM off = g.AddBoolItem(section, QStringLiteral("Disabled"), false, false);
    const HITEM unknown = g.AddBoolItem(section, QStringLiteral("Unknown"), false, true, true);
    const HITEM combo =
        g.AddComboItem(section, QStringLiteral("Kind"),
                       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0);
    bool value = false;
    s.DoubleClick(s.NameOf(on));
    EXPECT_TRUE(g.GetBoolValue(on, value) && value);
    EXPECT_EQ(s.spy->count(), 1);
    EXPECT_EQ(s.spy->at(0).at(0).toUInt(), on);

    s.DoubleClick(s.NameOf(off));
    s.DoubleClick(s.NameOf(unknown));
    EXPECT_TRUE(g.GetBoolValue(off, value) && !value);
    EXPECT_FALSE(g.GetBoolValue(unknown, value));
    EXPECT_EQ(s.spy->count(), 1);

    int index = -1;
    for (const int expected : {1, 2, 0}) {
        s.DoubleClick(s.NameOf(combo));
        EXPECT_TRUE(g.GetIntegerValue(combo, index));
        EXPECT_EQ(index, expected);
    }
    EXPECT_EQ(s.spy->count(), 4);
}

TEST(PropertyGrid, UndefinedIntegerEditedTo12NotifiesOnce)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("S"));
    const HITEM item = g.AddIntegerItem(section, QStringLiteral("Count"), 7, QString(), true, true);
    s.Click(s.NameOf(item));
    s.Click(s.ValueOf(item));
    auto* edit = qobject_cast<CPropertyGridInPlaceEdit*>(g.GetEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->text().isEmpty());
    // It lies over the value column, one pixel in and two down.
    EXPECT_EQ(edit->geometry().left(), g.GetGutterWidth() + 1);
    EXPECT_EQ(edit->geometry().top(), g.FindItem(item)->m_rcValue.top + 2);
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Return);
    int value = 0;
    EXPECT_TRUE(g.GetIntegerValue(item, value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(g.FindItem(item)->m_values.Undefined);
    EXPECT_EQ(s.spy->count(), 1);
    EXPECT_EQ(g.GetEditor(), nullptr);
}

TEST(PropertyGrid, AnUndefinedTextOpensEmptyAndStaysUndefinedWhenNothingIsEntered)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    g.SetUndefinedString(QStringLiteral("(Not set)"));
    const HSECTION section = g.AddSection(QStringLiteral("S"));
    // Whatever text an undefined item holds, its editor opens without it.
    const HITEM item = g.AddItem(section, CPropertyGrid::IT_STRING, QStringLiteral("Name"),
                                 QStringLiteral("held"), true, true);
    EXPECT_EQ(g.GetValueText(*g.FindItem(item)), QStringLiteral("(Not set)"));
    const auto open = [&] {
        s.Click(s.NameOf(item));
        s.Click(s.ValueOf(item));
        return qobject_cast<CPropertyGridInPlaceEdit*>(g.GetEditor());
    };

    // Left with Enter or with Escape, nothing typed: still undefined, and no change told.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        CPropertyGridInPlaceEdit* edit = open();
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->text().isEmpty()) << key;
        QTest::keyClick(edit, key);
        EXPECT_EQ(g.GetEditor(), nullptr);
        EXPECT_TRUE(g.FindItem(item)->m_values.Undefined);
        EXPECT_EQ(g.GetValueText(*g.FindItem(item)), QStringLiteral("(Not set)"));
        EXPECT_EQ(s.spy->count(), 0);
    }

    // A text typed is the value.
    CPropertyGridInPlaceEdit* edit = open();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("Spring"));
    QTest::keyClick(edit, Qt::Key_Return);
    QString value;
    EXPECT_TRUE(g.GetStringValue(item, value));
    EXPECT_EQ(value, QStringLiteral("Spring"));
    EXPECT_EQ(s.spy->count(), 1);
}

TEST(PropertyGrid, TextsThatAreNotWholeNumbersKeepTheValue)
{
    for (const char* typed : {"abc", "12x", "", "99999999999"}) {
        SGrid s;
        CPropertyGrid& g = *s.grid;
        const HSECTION section = g.AddSection(QStringLiteral("S"));
        const HITEM item = g.AddIntegerItem(section, QStringLiteral("Count"), 7);
        const HITEM real =
            g.AddItem(section, CPropertyGrid::IT_DOUBLE, QStringLiteral("Real"), 1.5);
        // Out of range only for the integer.
        const bool bigNumber = QByteArray(typed) == "99999999999";
        for (const HITEM target : {item, real}) {
            if (bigNumber && target == real)
                continue;
            s.Click(s.NameOf(target));
            s.Click(s.ValueOf(target));
            auto* edit = qobject_cast<CPropertyGridInPlaceEdit*>(g.GetEditor());
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(typed));
            if (*typed == 0)
                QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        int value = 0;
        EXPECT_TRUE(g.GetIntegerValue(item, value));
        EXPECT_EQ(value, 7) << typed;
        EXPECT_EQ(g.FindItem(real)->m_values.Double, 1.5) << typed;
        EXPECT_EQ(s.spy->count(), 0) << typed;
    }
}

TEST(PropertyGrid, OwnerMayRefillTheGridInItsHandler)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("Wave"));
    const HITEM name = g.AddStringItem(section, QStringLiteral("Name"), QStringLiteral("old"));
    QString seen;
    QObject::connect(&g, &CPropertyGrid::PropertyItemChanged, &g, [&](HITEM item) {
        g.GetStringValue(item, seen);
        g.ResetContents();
        const HSECTION again = g.AddSection(QStringLiteral("Wave"));
        g.AddStringItem(again, QStringLiteral("Name"), seen);
        g.AddStringItem(again, QStringLiteral("Description"), QString());
    });
    s.Click(s.NameOf(name));
    s.Click(s.ValueOf(name));
    auto* edit = qobject_cast<CPropertyGridInPlaceEdit*>(g.GetEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("new"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringLiteral("new"));
    EXPECT_EQ(g.GetEditor(), nullptr);
    ASSERT_NE(g.FindItem(1), nullptr);
    EXPECT_EQ(g.FindItem(1)->m_name, QStringLiteral("Description"));
    shots::Grab(s.owner); // paints the new contents without trouble
}

TEST(PropertyGrid, MouseWheelScrollsThreeLinesANotch)
{
    SGrid s(100);
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("S"));
    for (int i = 0; i < 30; ++i)
        g.AddStringItem(section, QStringLiteral("Item %1").arg(i), QString());
    QWheelEvent wheel(QPointF(50, 50), g.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.viewport(), &wheel);
    EXPECT_EQ(g.GetScrollPos(), 6 * s.lh());
    QWheelEvent back(QPointF(50, 50), g.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 600),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.viewport(), &back);
    EXPECT_EQ(g.GetScrollPos(), 0);
}

TEST(PropertyGrid, RestoreItemValuePutsBackTheAddedValue)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    g.SetBoldModified(true);
    const HSECTION section = g.AddSection(QStringLiteral("S"));
    const HITEM flag = g.AddBoolItem(section, QStringLiteral("Flag"), false, true, true);
    s.DoubleClick(s.NameOf(flag)); // undefined: nothing
    EXPECT_FALSE(g.FindItem(flag)->IsChanged());
    // The list sets it (and clears undefined), which counts as a change.
    s.Click(s.ValueOf(flag));
    auto* list = qobject_cast<CPropertyGridCombo*>(g.GetEditor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetLines(), QStringList({QStringLiteral("True"), QStringLiteral("False")}));
    QTest::keyClick(list, Qt::Key_Return);
    bool value = false;
    EXPECT_TRUE(g.GetBoolValue(flag, value) && value);
    EXPECT_TRUE(g.FindItem(flag)->IsChanged());
    EXPECT_EQ(g.RestoreItemValue(flag)->m_hItem, flag);
    EXPECT_FALSE(g.GetBoolValue(flag, value));
    EXPECT_FALSE(g.FindItem(flag)->IsChanged());
    EXPECT_EQ(g.RestoreItemValue(99), nullptr);
}

TEST(PropertyGrid, PaintsTitlesFocusAndButtonsWhereTheRowsAre)
{
    SGrid s;
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("General"));
    g.AddStringItem(section, QStringLiteral("Name"), QStringLiteral("Brand"));
    const HITEM file =
        g.AddFileItem(section, QStringLiteral("Source"), QStringLiteral("/tmp/a.zoz"));
    const HITEM colour =
        g.AddItem(section, CPropertyGrid::IT_COLOR, QStringLiteral("Colour"), RGB(255, 0, 10));
    s.Click(s.NameOf(file));
    const QImage image = shots::Grab(*g.viewport());
    shots::Save(image, QStringLiteral("test-artefacts/controls"),
                QStringLiteral("property-grid-rows"));
    const int lh = s.lh();
    const QColor shade = ColorRefToQColor(GetSysColor(COLOR_3DFACE));
    const QColor focus = ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT));
    const QColor back = ColorRefToQColor(GetSysColor(COLOR_WINDOW));
    // The title row is shaded across; an item row's left margin too, its value area not.
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 300, lh / 2), shade));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 5, lh + lh / 2), shade));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 300, lh + 3), back));
    // The focused item's name is highlighted from x 14 up to the gutter.
    const int y = g.FindItem(file)->m_rcName.top;
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 15, y + 2), focus));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, g.GetGutterWidth() - 2, y + 2), focus));
    // Its "..." button stands at the right end, a line height wide.
    const CRect button = g.GetButtonRect();
    EXPECT_EQ(button.right, g.viewport()->width());
    EXPECT_EQ(button.Width(), lh);
    // The colour swatch: framed in the text colour, filled with the value.
    const CRect value = g.FindItem(colour)->m_rcValue;
    const int swatchLeft = value.left + 4;
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, swatchLeft + lh / 2, value.top + lh / 2),
                                  QColor(255, 0, 10)));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, swatchLeft, value.top + lh / 2),
                                  ColorRefToQColor(GetSysColor(COLOR_WINDOWTEXT))));
}

TEST(PropertyGrid, EmptyGridShowsOnlyItsMessage)
{
    SGrid s;
    s.grid->SetEmptyMessage(QStringLiteral("Select a wave to see its properties."));
    const QImage image = shots::Grab(*s.grid->viewport());
    const QColor back = ColorRefToQColor(GetSysColor(COLOR_WINDOW));
    // Nothing but background outside the centred message.
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 5, 5), back));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 250, 250), back));
    int dark = 0;
    for (int x = 125; x < 375; ++x) {
        for (int y = 10; y < 30; ++y)
            dark += shots::PixelAt(image, x, y).lightness() < 128;
    }
    EXPECT_GT(dark, 20);
}

namespace {
// A grid below a line that can take the keyboard from it, and the colours of a focused row with
// the keyboard in the grid (focus) and elsewhere (inactive).
struct SGridBelowALine : SGrid
{
    SGridBelowALine()
    {
        grid->setGeometry(0, 30, 500, 270);
        elsewhere = new QLineEdit(&owner);
        elsewhere->setGeometry(0, 0, 200, 24);
        elsewhere->show();
    }
    // Whether the grid shows the row's background at x in the colour, and letters in the other
    // colour where a name or a title begins.
    bool Shows(const CRect& row, int x, const QColor& back, const QColor& letters) const
    {
        const QImage image = shots::Grab(*grid->viewport());
        if (!shots::ColourNear(shots::PixelAt(image, x, (row.top + row.bottom) / 2), back))
            return false;
        int strokes = 0;
        for (int y = row.top; y < row.bottom; ++y)
            for (int letter = 18; letter < 60; ++letter)
                strokes += shots::ColourNear(shots::PixelAt(image, letter, y), letters, 40);
        return strokes > 5;
    }
    QLineEdit* elsewhere = nullptr;
    const QColor focus = ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT));
    const QColor focusText = ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    const QColor face = InactiveSelectionColours(grid->palette()).Back;
    const QColor text = grid->palette().color(QPalette::Active, QPalette::Text);
};
} // namespace

// The focused row shows in the focus colours while the keyboard is in the grid, also in the
// value's editor, and in the inactive ones, a pale tint behind the ordinary text, while it is
// elsewhere; the grid shows the change as soon as the keyboard comes or goes.
TEST(PropertyGrid, TheFocusedRowShowsWhetherTheKeyboardIsInTheGrid)
{
    SGridBelowALine s;
    CPropertyGrid& g = *s.grid;
    const HSECTION section = g.AddSection(QStringLiteral("General"));
    const HITEM name = g.AddStringItem(section, QStringLiteral("Name"), QStringLiteral("Brand"));
    s.Click(s.NameOf(name));
    ASSERT_EQ(g.GetFocusedItem(), name);
    const CRect row = g.FindItem(name)->m_rcName;
    // Whether the grid painted itself again, unasked, and shows the name in the colours.
    int paints = 0;
    CPaintCounter counter(paints);
    g.viewport()->installEventFilter(&counter);
    const auto shows = [&](const QColor& back, const QColor& letters) {
        QApplication::processEvents();
        if (paints == 0)
            return false;
        paints = 0;
        return s.Shows(row, 15, back, letters);
    };
    EXPECT_TRUE(shows(s.focus, s.focusText)) << "the keyboard in the grid";
    s.elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(shows(s.face, s.text)) << "the keyboard elsewhere";
    // The keyboard in the value's in-place editor is in the grid.
    s.Click(s.ValueOf(name));
    ASSERT_NE(g.GetEditor(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), g.GetEditor());
    EXPECT_TRUE(shows(s.focus, s.focusText)) << "the keyboard in the editor";
    s.elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(shows(s.face, s.text)) << "the keyboard gone from the editor";
    // Another window takes the keyboard from the grid.
    g.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(shows(s.focus, s.focusText)) << "the keyboard back in the grid";
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(shows(s.face, s.text)) << "the keyboard in another window";
}

// A focused section title shows where the keyboard is as a focused item row does: its title on
// the focus colours while the keyboard is in the grid, on the inactive tint while it is elsewhere,
// and the other titles on their own shade.
TEST(PropertyGrid, TheFocusedTitleShowsWhetherTheKeyboardIsInTheGrid)
{
    SGridBelowALine s;
    CPropertyGrid& g = *s.grid;
    const HSECTION general = g.AddSection(QStringLiteral("General"));
    g.AddStringItem(general, QStringLiteral("Name"), QStringLiteral("Brand"));
    const HSECTION dates = g.AddSection(QStringLiteral("Dates"));
    g.AddStringItem(dates, QStringLiteral("Start"), QStringLiteral("1 Oct 2021"));
    g.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(g.FocusRowNamed({QStringLiteral("General"), QString(), true}));
    ASSERT_EQ(g.GetFocusedSection(), general);
    // The title's background just right of its frame's left edge, and its letters.
    const auto shows = [&](HSECTION section, const QColor& back, const QColor& letters) {
        QApplication::processEvents();
        return s.Shows(g.FindSection(section)->m_rcTitle, 16, back, letters);
    };
    EXPECT_TRUE(shows(general, s.focus, s.focusText)) << "the keyboard in the grid";
    EXPECT_FALSE(shows(dates, s.focus, s.focusText)) << "a title without the focus";
    s.elsewhere->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(shows(general, s.face, s.text)) << "the keyboard elsewhere";
    g.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(shows(general, s.focus, s.focusText)) << "the keyboard back in the grid";
}

namespace {
// Whether the grid paints the item's name in the highlight, the colour of a row that has the
// keyboard, where the name's room begins.
bool ShowsInTheHighlight(CPropertyGrid& grid, HITEM item)
{
    const CPropertyGrid::CItem* found = grid.FindItem(item);
    if (!found)
        return false;
    const QImage image = shots::Grab(*grid.viewport());
    return shots::ColourNear(shots::PixelAt(image, 15, found->m_rcName.top + 2),
                             ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT)));
}
} // namespace

// The keyboard that comes to the grid with no row focused, by a key (Tab, Shift+Tab, Ctrl+Tab,
// Ctrl+Shift+Tab, a label's mnemonic) or from the program, comes to the first item row wholly in
// view, which it shows in the highlight, and the rows stay where they were; a click focuses the
// row it falls on, and a click on the scroll bar, the window coming back and a menu closing
// focus nothing.
TEST(PropertyGrid, TheKeyboardComingByAKeyOrTheProgramComesToTheFirstRowInView)
{
    QWidget owner;
    owner.resize(500, 360);
    auto* label = new QLabel(QStringLiteral("&Properties"), &owner);
    auto* before = new CPropertyGrid(&owner);
    auto* grid = new CPropertyGrid(&owner);
    auto* after = new CPropertyGrid(&owner);
    label->setBuddy(grid);
    label->setGeometry(0, 0, 200, 20);
    before->setGeometry(0, 20, 500, 60);
    grid->setGeometry(0, 80, 500, 200);
    after->setGeometry(0, 280, 500, 60);
    for (CPropertyGrid* neighbour : {before, after}) {
        const HSECTION other = neighbour->AddSection(QStringLiteral("Other"));
        neighbour->AddStringItem(other, QStringLiteral("Item"), QStringLiteral("x"));
    }
    const HSECTION section = grid->AddSection(QStringLiteral("General"));
    std::vector<HITEM> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(grid->AddStringItem(section, QStringLiteral("Item %1").arg(i), QString()));
    ShowActive(owner);
    // Scrolled so that the title and two items are gone and the third item is cut by the top.
    const int lh = grid->GetLineHeight();
    QScrollBar& bar = *grid->verticalScrollBar();
    const int scrolled = 3 * lh + lh / 2;
    ASSERT_GE(bar.maximum(), scrolled);
    const int firstInView = 3;
    bar.setValue(scrolled);
    ASSERT_LT(grid->FindItem(items[firstInView - 1])->m_rcName.top, 0);

    const auto key = [](QWidget* from, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [=] {
            from->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(from, key, modifiers);
        };
    };
    // The keyboard in the grid, no row focused, before the road.
    const auto inGrid = [&] {
        grid->setFocus(Qt::OtherFocusReason);
        grid->ResetSelection();
        bar.setValue(scrolled);
    };
    struct SRoad
    {
        const char* Name;
        std::function<void()> Before;
        std::function<void()> Go;
        int Focused; // the item focused after, -1 for none
        // The road moves the scroll bar itself (down); every other road leaves it where it was.
        bool Scrolls;
    };
    const auto nothing = [] {};
    const SRoad roads[] = {
        {"Tab", nothing, key(before, Qt::Key_Tab, Qt::NoModifier), firstInView, false},
        {"Shift+Tab", nothing, key(after, Qt::Key_Backtab, Qt::ShiftModifier), firstInView, false},
        {"Ctrl+Tab", nothing, key(before, Qt::Key_Tab, Qt::ControlModifier), firstInView, false},
        {"Ctrl+Shift+Tab", nothing,
         key(after, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), firstInView, false},
        {"the label's mnemonic", nothing, key(after, Qt::Key_P, Qt::AltModifier), firstInView,
         false},
        {"the program", nothing, [&] { grid->setFocus(Qt::OtherFocusReason); }, firstInView, false},
        {"a click on a row", nothing,
         [&] {
             const CRect row = grid->FindItem(items[6])->m_rcName;
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                               QPoint(row.left + 30, row.top + 3));
         },
         6, false},
        {"a click on the scroll bar", nothing,
         [&] {
             QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, bar.height() - 3));
         },
         -1, true},
        {"the window coming back", inGrid,
         [&] {
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             ASSERT_NE(QApplication::focusWidget(), grid);
             owner.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
         },
         -1, false},
        {"a menu closing", inGrid,
         [&] {
             QMenu menu;
             menu.addAction(QStringLiteral("Nothing"));
             menu.popup(grid->mapToGlobal(QPoint(10, 10)));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
             ASSERT_EQ(QApplication::activePopupWidget(), &menu);
             menu.close();
             QApplication::processEvents();
         },
         -1, false},
    };
    for (const SRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        before->setFocus(Qt::OtherFocusReason);
        grid->ResetSelection();
        bar.setValue(scrolled);
        road.Before();
        road.Go();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid);
        // The click below the slider scrolls the grid down, and the keyboard coming with it
        // moves it no further back; on every other road the grid stays where it was.
        if (road.Scrolls)
            EXPECT_GT(bar.value(), scrolled);
        else
            EXPECT_EQ(bar.value(), scrolled);
        EXPECT_EQ(grid->GetFocusedSection(), CPropertyGrid::NO_SECTION);
        if (road.Focused < 0) {
            EXPECT_EQ(grid->GetFocusedItem(), CPropertyGrid::NO_ITEM);
            EXPECT_FALSE(ShowsInTheHighlight(*grid, items[firstInView]));
            // Nor any other row, wherever the road left the rows.
            for (size_t i = 0; i < items.size(); ++i)
                EXPECT_FALSE(ShowsInTheHighlight(*grid, items[i])) << i;
            continue;
        }
        EXPECT_EQ(grid->GetFocusedItem(), items[road.Focused]);
        EXPECT_TRUE(ShowsInTheHighlight(*grid, items[road.Focused]));
        // Down goes on from there at once.
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(grid->GetFocusedItem(), items[road.Focused + 1]);
    }
}

// The row the keyboard comes to: the first item row wholly in view that can take the focus, in
// the order the rows are shown; a title row only when no item row shows; a row focused already
// stays, brought into view.
TEST(PropertyGrid, TheKeyboardComesToTheFirstItemRowThatShows)
{
    SGrid s(150);
    CPropertyGrid& g = *s.grid;
    g.setGeometry(0, 30, 500, 120);
    auto* elsewhere = new QLineEdit(&s.owner);
    elsewhere->setGeometry(0, 0, 200, 24);
    elsewhere->show();
    const HSECTION one = g.AddSection(QStringLiteral("One"));
    const HITEM off = g.AddStringItem(one, QStringLiteral("Off"), QString(), false);
    const HITEM zulu = g.AddStringItem(one, QStringLiteral("Zulu"), QString());
    const HITEM alpha = g.AddStringItem(one, QStringLiteral("Alpha"), QString());
    const HSECTION two = g.AddSection(QStringLiteral("Two"));
    std::vector<HITEM> more;
    for (int i = 0; i < 10; ++i)
        more.push_back(g.AddStringItem(two, QStringLiteral("More %1").arg(i), QString()));
    const int lh = s.lh();
    QScrollBar& bar = *g.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 8 * lh);
    struct SCase
    {
        const char* Name;
        std::function<void()> Set;
        HITEM Item;       // focused after, or none
        HSECTION Section; // focused after, or none
    };
    const SCase cases[] = {
        {"the rows at the top: the title passed over", [] {}, off, CPropertyGrid::NO_SECTION},
        {"a disabled item that may not take the focus", [&] { g.SetFocusDisabled(false); }, zulu,
         CPropertyGrid::NO_SECTION},
        {"the second section's title at the top", [&] { bar.setValue(4 * lh); }, more[0],
         CPropertyGrid::NO_SECTION},
        {"a row cut at the top", [&] { bar.setValue(5 * lh + 2); }, more[1],
         CPropertyGrid::NO_SECTION},
        {"in alphabetical order", [&] { g.SetDisplayMode(CPropertyGrid::DM_ALPHABETICAL); }, alpha,
         CPropertyGrid::NO_SECTION},
        {"every section collapsed", [&] { g.ExpandAll(false); }, CPropertyGrid::NO_ITEM, one},
        {"a row focused, the rows scrolled away from it",
         [&] {
             bar.setValue(4 * lh);
             g.setFocus(Qt::OtherFocusReason);
             ASSERT_EQ(g.GetFocusedItem(), more[0]);
             elsewhere->setFocus(Qt::OtherFocusReason);
             bar.setValue(bar.maximum());
             ASSERT_LT(g.FindItem(more[0])->m_rcName.bottom, 0);
         },
         more[0], CPropertyGrid::NO_SECTION},
        {"a row focused, its section collapsed",
         [&] {
             bar.setValue(4 * lh);
             g.setFocus(Qt::OtherFocusReason);
             ASSERT_EQ(g.GetFocusedItem(), more[0]);
             elsewhere->setFocus(Qt::OtherFocusReason);
             g.ExpandSection(two, false);
         },
         off, CPropertyGrid::NO_SECTION},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        elsewhere->setFocus(Qt::OtherFocusReason);
        g.SetDisplayMode(CPropertyGrid::DM_CATEGORIZED);
        g.SetFocusDisabled(true);
        g.ExpandAll(true);
        g.ResetSelection();
        bar.setValue(0);
        c.Set();
        g.setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), &g);
        EXPECT_EQ(g.GetFocusedItem(), c.Item);
        EXPECT_EQ(g.GetFocusedSection(), c.Section);
        const CPropertyGrid::CItem* item = g.FindItem(g.GetFocusedItem());
        const CPropertyGrid::CSection* title = g.FindSection(g.GetFocusedSection());
        ASSERT_TRUE(item || title);
        const CRect row = item ? item->m_rcName : title->m_rcTitle;
        EXPECT_GE(row.top, 0);
        EXPECT_LE(row.bottom, g.viewport()->height());
        if (item) {
            EXPECT_TRUE(ShowsInTheHighlight(g, item->m_hItem));
        }
    }
}

// The focused row is named by its section's title and its item's name, and the grid filled again
// focuses the row of those names, brought into view; an item of the same name in another section
// is another row, and a row that does not show or may not take the focus is not found.
TEST(PropertyGrid, ARowIsFoundAgainByItsNamesInTheGridFilledAgain)
{
    SGrid s(150);
    CPropertyGrid& g = *s.grid;
    g.setFocus(Qt::OtherFocusReason);
    HSECTION two = CPropertyGrid::NO_SECTION;
    const auto fill = [&] {
        g.ResetContents();
        g.ResetSelection();
        const HSECTION one = g.AddSection(QStringLiteral("One"));
        g.AddStringItem(one, QStringLiteral("Same"), QString());
        g.AddStringItem(one, QStringLiteral("Off"), QString(), false);
        two = g.AddSection(QStringLiteral("Two"));
        g.AddStringItem(two, QStringLiteral("Same"), QString());
        for (int i = 0; i < 10; ++i)
            g.AddStringItem(two, QStringLiteral("More %1").arg(i), QString());
    };
    using SRowNames = CPropertyGrid::SRowNames;
    const struct
    {
        const char* Name;
        SRowNames Names;
        std::function<void()> Before;
        bool Found;
    } cases[] = {
        {"an item of the first section", {QStringLiteral("One"), QStringLiteral("Same")}, {}, true},
        {"the item of that name in the second",
         {QStringLiteral("Two"), QStringLiteral("Same")},
         {},
         true},
        {"a title", {QStringLiteral("Two"), QString(), true}, {}, true},
        {"an item below the rows in view",
         {QStringLiteral("Two"), QStringLiteral("More 9")},
         {},
         true},
        {"a disabled item that may not take the focus",
         {QStringLiteral("One"), QStringLiteral("Off")},
         [&] { g.SetFocusDisabled(false); },
         false},
        {"an item of a collapsed section",
         {QStringLiteral("Two"), QStringLiteral("More 1")},
         [&] { g.ExpandSection(two, false); },
         false},
        {"a section the grid does not have",
         {QStringLiteral("Three"), QStringLiteral("Same")},
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        g.SetFocusDisabled(true);
        fill();
        g.verticalScrollBar()->setValue(0);
        if (c.Before)
            c.Before();
        EXPECT_EQ(g.FocusRowNamed(c.Names), c.Found);
        const std::optional<SRowNames> focused = g.GetFocusedRowNames();
        ASSERT_EQ(focused.has_value(), c.Found);
        if (!c.Found) {
            EXPECT_EQ(g.GetFocusedItem(), CPropertyGrid::NO_ITEM);
            continue;
        }
        EXPECT_EQ(focused->Section, c.Names.Section);
        EXPECT_EQ(focused->Item, c.Names.Item);
        EXPECT_EQ(focused->Title, c.Names.Title);
        const CPropertyGrid::CItem* item = g.FindItem(g.GetFocusedItem());
        const CPropertyGrid::CSection* title = g.FindSection(g.GetFocusedSection());
        ASSERT_TRUE(c.Names.Title ? title != nullptr : item != nullptr);
        const CRect row = item ? item->m_rcName : title->m_rcTitle;
        EXPECT_GE(row.top, 0);
        EXPECT_LE(row.bottom, g.viewport()->height());
    }
    // A focused item whose section is collapsed does not show: it names no row.
    fill();
    ASSERT_TRUE(g.FocusRowNamed({QStringLiteral("Two"), QStringLiteral("More 1")}));
    g.ExpandSection(two, false);
    EXPECT_FALSE(g.GetFocusedRowNames().has_value());
}
