/*
 * Helpers for property grid tests that measure which rows and texts the grid shows without
 * clipping, and that drive the grid as a user would. ItemsShownWhole scrolls through a section and
 * reads each item's value rectangle after every scroll. The two ShownWhole checks compare a text's
 * fractional width in the grid's normal font with the room a cell leaves it. DragGutter sends a
 * press, eight moves and a release to the viewport.
 */
#include "support/views/PropertyRows.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace {
constexpr int kNameIndent = 18;
constexpr int kValueIndent = 4;

// Fractional widths are compared, so a text a fraction of a pixel too wide does not fit, while an
// exact fit does: with left 18 and right 99 there is room for 81, so 81.0 fits and 81.3 does not.
bool Fits(const QFont& font, const QString& text, int left, int right)
{
    return QFontMetricsF(font).horizontalAdvance(text) <= right - left;
}
} // namespace

std::set<HITEM> ItemsShownWhole(CPropertyGrid& grid, HSECTION section)
{
    std::set<HITEM> shown;
    // An unknown section gives an empty set, and the scroll bar is not moved.
    const CPropertyGrid::CSection* rows = grid.FindSection(section);
    if (!rows)
        return shown;
    QScrollBar* bar = grid.verticalScrollBar();
    const int step = grid.GetLineHeight();
    // The loop runs one step past the maximum because setValue clamps the value. With maximum 50
    // and step 20, the positions are 0, 20, 40 and 60, and 60 lands on 50, so the last rows are
    // measured too. Items seen at several positions count once in the set.
    for (int position = 0; position <= bar->maximum() + step - 1; position += step) {
        bar->setValue(position);
        for (const CPropertyGrid::CItem& item : rows->m_items) {
            const CRect& value = item.m_rcValue;
            // An item with an empty value rectangle is skipped.
            if (!value.IsRectEmpty() && value.top >= 0 && value.bottom <= grid.viewport()->height())
                shown.insert(item.m_hItem);
        }
    }
    return shown;
}

bool NameShownWhole(const CPropertyGrid& grid, const CPropertyGrid::CItem& item)
{
    const CRect& cell = item.m_rcName;
    // The room ends one pixel before the cell's right edge.
    return Fits(grid.GetNormalFont(), item.m_name, cell.left + kNameIndent, cell.right - 1);
}

bool ValueShownWhole(const CPropertyGrid& grid, const CPropertyGrid::CItem& item,
                     const QString& text)
{
    const CRect& cell = item.m_rcValue;
    // An empty value cell never counts as shown.
    return !cell.IsRectEmpty() &&
           Fits(grid.GetNormalFont(), text, cell.left + kValueIndent, cell.right);
}

void DragGutter(CPropertyGrid& grid, int x)
{
    QWidget* view = grid.viewport();
    // With a line height of 20, the press lands at y 30 on the gutter line.
    const QPoint start(grid.GetGutterWidth(), grid.GetLineHeight() * 3 / 2);
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Integer steps go an eighth of the way each time, truncated. From x 100 to 180 the moves
        // are 110, 120 and on to 180, so the last move lands exactly on x.
        const QPointF at(start.x() + (x - start.x()) * i / steps, start.y());
        // The left button is listed as held while the event's own button is none, so the view sees
        // a drag. sendEvent delivers it at once.
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, start.y()));
}

QString LongDate(QDate date)
{
    const QLocale locale;
    // The day is padded to two digits, so the fifth becomes "05".
    return QStringLiteral("%1, %2 %3 %4")
        .arg(locale.dayName(date.dayOfWeek()))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(locale.monthName(date.month()))
        .arg(date.year());
}
