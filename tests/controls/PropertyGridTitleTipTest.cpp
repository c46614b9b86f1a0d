#include "ControlsTestSupport.h"

#include "controls/CustomItem.h"
#include "controls/PropertyGrid.h"
#include "grid/TitleTip.h"
#include "widgets/Pointer.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A custom value that draws its text after the grid's margin, as the program's custom items do.
struct STextItem : ICustomItem
{
    explicit STextItem(QString text) : Text(std::move(text)) {}
    int GetEditMode() override { return CPropertyGrid::EDIT_NONE; }
    void DrawItem(QPainter& painter, const CRect& rect, bool) override
    {
        painter.drawText(QRect(rect.left + CPropertyGrid::GetTextMargin(), rect.top,
                               rect.Width() - CPropertyGrid::GetTextMargin(), rect.Height()),
                         Qt::AlignLeft | Qt::AlignVCenter, Text);
    }
    QString GetTipText() override { return Text; }
    QString Text;
};

const QString kLongName = QStringLiteral("A name much too long for the name column of the grid");
const QString kLongText =
    QStringLiteral("A description of the wave that runs far past the right end of the grid's row");
const QString kLongPath = QStringLiteral(
    "/home/researcher/studies/brand tracker/2024/autumn/sources/online panel wave two.zoz");

// A grid 500 pixels wide (the gutter at 250) at the top of an active window, with cut and whole
// names and values of each kind of text; the window's last 40 pixels lie below the grid.
struct STipGrid
{
    explicit STipGrid(int height = 300)
        : longCustom(kLongText), shortCustom(QStringLiteral("Shortcut"))
    {
        owner.resize(500, height + 40);
        grid = new CPropertyGrid(&owner);
        grid->setGeometry(0, 0, 500, height);
        ShowActive(owner);
        grid->setFocus();
        section = grid->AddSection(QStringLiteral("Properties"));
        shortName = grid->AddStringItem(section, QStringLiteral("Name"), QStringLiteral("Spring"));
        longName = grid->AddStringItem(section, kLongName, QStringLiteral("Yes"));
        longText = grid->AddStringItem(section, QStringLiteral("Description"), kLongText);
        path = grid->AddFileItem(section, QStringLiteral("Question source file"), kLongPath);
        customCut = grid->AddCustomItem(section, QStringLiteral("Languages"), &longCustom);
        customWhole = grid->AddCustomItem(section, QStringLiteral("Methods"), &shortCustom);
        // The mouse starts away from the grid, its buttons up, wherever an earlier test left it.
        pointer::LetGoOfTheButtons(owner, QPoint(300, owner.height() - 10));
        LeaveGrid();
    }
    ~STipGrid()
    {
        grid->ResetContents();
        QCursor::setPos(cursorBefore);
    }

    // A point of the grid below its rows.
    QPoint Below() const { return QPoint(300, grid->height() - 10); }
    // The pointer onto the window below the grid (where the screen's pointer is put too, away
    // from the tips' cells).
    void LeaveGrid()
    {
        const QPoint below(300, owner.height() - 10);
        QCursor::setPos(owner.mapToGlobal(below));
        pointer::HoverOver(owner, below);
    }
    QPoint NameOf(HITEM item) const
    {
        const CRect r = grid->FindItem(item)->m_rcName;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    QPoint ValueOf(HITEM item) const
    {
        const CRect r = grid->FindItem(item)->m_rcValue;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    CTitleTip* Tip() const { return grid->viewport()->findChild<CTitleTip*>(); }
    bool TipShown() const { return Tip() && Tip()->isVisible(); }
    void MoveTo(QPoint point) { pointer::HoverOver(*grid->viewport(), point); }

    const QPoint cursorBefore = QCursor::pos();
    QWidget owner;
    CPropertyGrid* grid = nullptr;
    STextItem longCustom;
    STextItem shortCustom;
    HSECTION section = 0;
    HITEM shortName = CPropertyGrid::NO_ITEM;
    HITEM longName = CPropertyGrid::NO_ITEM;
    HITEM longText = CPropertyGrid::NO_ITEM;
    HITEM path = CPropertyGrid::NO_ITEM;
    HITEM customCut = CPropertyGrid::NO_ITEM;
    HITEM customWhole = CPropertyGrid::NO_ITEM;
};

} // namespace

// The mouse resting on a name or a value drawn cut shows the whole of it in a tip laid over the
// cell, its text in the grid's font; a text drawn whole shows none. A path is drawn shortened to
// fit, and its tip holds the whole path.
TEST(PropertyGridTitleTip, ACutNameOrValueShowsWholeInATip)
{
    struct SCase
    {
        const char* What;
        std::function<QPoint(const STipGrid&)> Where;
        QString Tip; // empty: none
    };
    const SCase cases[] = {
        {"a whole name", [](const STipGrid& s) { return s.NameOf(s.shortName); }, {}},
        {"a cut name", [](const STipGrid& s) { return s.NameOf(s.longName); }, kLongName},
        {"a whole value", [](const STipGrid& s) { return s.ValueOf(s.shortName); }, {}},
        {"a cut value", [](const STipGrid& s) { return s.ValueOf(s.longText); }, kLongText},
        {"a shortened path", [](const STipGrid& s) { return s.ValueOf(s.path); }, kLongPath},
        {"a cut custom value", [](const STipGrid& s) { return s.ValueOf(s.customCut); }, kLongText},
        {"a whole custom value", [](const STipGrid& s) { return s.ValueOf(s.customWhole); }, {}},
        {"below the rows", [](const STipGrid& s) { return s.Below(); }, {}},
    };
    STipGrid s;
    const QFontMetricsF metrics(s.grid->GetNormalFont());
    // The grid's own ruler is not asked: the cut texts are wider than their whole cells.
    ASSERT_GT(metrics.horizontalAdvance(kLongName), s.grid->GetGutterWidth());
    ASSERT_GT(metrics.horizontalAdvance(kLongText), 500 - s.grid->GetGutterWidth());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        s.MoveTo(s.Below());
        ASSERT_FALSE(s.TipShown());
        const QPoint at = c.Where(s);
        s.MoveTo(at);
        if (c.Tip.isEmpty()) {
            EXPECT_FALSE(s.TipShown());
            continue;
        }
        ASSERT_TRUE(s.TipShown());
        CTitleTip& tip = *s.Tip();
        EXPECT_EQ(tip.GetTitle(), QLatin1Char(' ') + c.Tip + QLatin1Char(' '));
        // Over the row, from the cell's left, and wide enough for the whole text.
        const QPoint rowLeft = s.grid->viewport()->mapToGlobal(QPoint(0, at.y()));
        EXPECT_LE(tip.geometry().top(), rowLeft.y());
        EXPECT_GE(tip.geometry().bottom(), rowLeft.y());
        EXPECT_GE(tip.width(), metrics.horizontalAdvance(c.Tip));
        // Moving inside the cell keeps it.
        s.MoveTo(at + QPoint(3, 1));
        EXPECT_TRUE(s.TipShown());
    }
}

// A value the grid draws in bold (here every editable one) is cut where its bold text does not
// fit: a text that the normal font would show whole, but the bold one cuts, shows its tip.
TEST(PropertyGridTitleTip, ABoldValueIsCutWhereItsBoldTextDoesNotFit)
{
    STipGrid s;
    CPropertyGrid& g = *s.grid;
    g.SetBoldEditables(true);
    // The room a value is drawn in, as a row that is not focused has it.
    const CRect cell = g.FindItem(s.shortName)->m_rcValue;
    const int room = cell.Width() - CPropertyGrid::GetTextMargin();
    const QFontMetricsF normal(g.GetNormalFont());
    const QFontMetricsF bold(g.GetBoldFont());
    QString text = QStringLiteral("Mmm");
    while (bold.horizontalAdvance(text) <= room + 2)
        text += QLatin1Char('m');
    ASSERT_LE(normal.horizontalAdvance(text), room - 2) << "whole in the normal font";
    const HITEM item = g.AddStringItem(s.section, QStringLiteral("Bold"), text);
    ASSERT_NE(item, CPropertyGrid::NO_ITEM);
    QApplication::processEvents();
    ASSERT_EQ(g.FindItem(item)->m_rcValue.Width(), cell.Width());
    s.MoveTo(s.ValueOf(item));
    ASSERT_TRUE(s.TipShown());
    EXPECT_EQ(s.Tip()->GetTitle(), QLatin1Char(' ') + text + QLatin1Char(' '));
    EXPECT_GE(s.Tip()->width(), bold.horizontalAdvance(text));
}

// The tip goes with what it belongs to: the mouse leaving the cell or the grid or coming onto the
// gutter, a key, a click, the rows scrolled, or the grid or its window resized, moved or hidden.
TEST(PropertyGridTitleTip, TheTipGoesWhenItsCellDoes)
{
    struct SCase
    {
        const char* What;
        std::function<void(STipGrid&)> Do;
    };
    const SCase cases[] = {
        {"the mouse on a whole value", [](STipGrid& s) { s.MoveTo(s.ValueOf(s.shortName)); }},
        {"the mouse on the gutter",
         [](STipGrid& s) {
             s.MoveTo(QPoint(s.grid->GetGutterWidth(), s.ValueOf(s.longText).y()));
         }},
        {"the mouse leaving the grid", [](STipGrid& s) { s.LeaveGrid(); }},
        {"a key",
         [](STipGrid& s) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
             QApplication::sendEvent(s.grid, &press);
         }},
        {"a left click on the cell",
         [](STipGrid& s) {
             QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, s.ValueOf(s.longText));
         }},
        {"a right click on the cell",
         [](STipGrid& s) {
             QTest::mouseClick(s.grid->viewport(), Qt::RightButton, {}, s.ValueOf(s.longText));
         }},
        {"a double click on the cell, the pointer a pixel further for its second click",
         [](STipGrid& s) {
             const QPoint at = s.NameOf(s.longName);
             QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, at);
             // The pointer rests on the cut name again: its tip is back for the second click.
             s.MoveTo(at + QPoint(1, 0));
             ASSERT_TRUE(s.TipShown());
             QTest::mouseDClick(s.grid->viewport(), Qt::LeftButton, {}, at + QPoint(1, 0));
             QTest::mouseRelease(s.grid->viewport(), Qt::LeftButton, {}, at + QPoint(1, 0));
         }},
        {"the wheel",
         [](STipGrid& s) {
             const QPointF at = s.ValueOf(s.longText);
             QWheelEvent wheel(at, s.grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(s.grid->viewport(), &wheel);
         }},
        {"the rows scrolled by the bar",
         [](STipGrid& s) {
             s.grid->verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepAdd);
         }},
        {"the grid resized", [](STipGrid& s) { s.grid->resize(460, 300); }},
        {"the window resized", [](STipGrid& s) { s.owner.resize(540, 320); }},
        {"the window moved", [](STipGrid& s) { s.owner.move(s.owner.pos() + QPoint(20, 10)); }},
        {"the grid hidden", [](STipGrid& s) { s.grid->hide(); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Fewer rows shown than the grid holds: the scroll bar is there.
        STipGrid s(100);
        ASSERT_TRUE(s.grid->verticalScrollBar()->isVisible());
        s.MoveTo(s.ValueOf(s.longText));
        ASSERT_TRUE(s.TipShown());
        c.Do(s);
        QApplication::processEvents();
        EXPECT_FALSE(s.TipShown());
    }
}
