/*
 * GoogleTest cases that drive the property grid's editors with simulated mouse and key events: the
 * in-place line edit, the drop-down list, the calendar popup, the dialog editors (file, folder,
 * colour, font, multi-line text, date and time) and custom items. SEditors builds a shown grid
 * with one section and a spy on PropertyItemChanged, and its Open focuses an item and then clicks
 * its button. Most tests read the stored value back through the grid's getters and compare the
 * spy's count to tell whether a change was reported. The pixel helpers measure screenshots of the
 * calendar (darkest pixel, redness, horizontal ink runs, contrast) to check how each kind of day
 * is drawn.
 */
#include "ControlsTestSupport.h"

#include "controls/CustomItem.h"
#include "controls/DynDialogEx.h"
#include "controls/PropertyGrid.h"
#include "controls/PropertyGridCombo.h"
#include "controls/PropertyGridInPlaceEdit.h"
#include "controls/PropertyGridMonthCalCtrl.h"
#include "grid/DateTyping.h"
#include "widgets/Screenshots.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture shared by most tests: a 500 by 300 owner whose whole area is the grid, one section to
// add items to, and a spy that counts every change the grid reports.
struct SEditors
{
    SEditors()
    {
        owner.resize(500, 300);
        grid = new CPropertyGrid(&owner);
        grid->setGeometry(0, 0, 500, 300);
        section = grid->AddSection(QStringLiteral("Editors"));
        // The spy is made once the grid exists; tests compare its count before and after an edit,
        // so each reported change, even one that keeps the value, adds one.
        spy = std::make_unique<QSignalSpy>(grid, &CPropertyGrid::PropertyItemChanged);
        ShowActive(owner);
    }
    // Focuses the item and presses its button (or clicks its value).
    void Open(HITEM item)
    {
        // m_rcName is the item's row in viewport coordinates; a click 30 pixels in and 3 below the
        // row's top lands inside that row and focuses the item.
        const CRect name = grid->FindItem(item)->m_rcName;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(30, name.top + 3));
        // The button rectangle is read only after the first click, once the item has the focus;
        // the second click lands 3 pixels inside its top-right corner.
        const CRect button = grid->GetButtonRect();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(button.right - 3, button.top + 3));
    }
    // Members are destroyed in reverse order, so the spy goes first and then the owner, which as
    // the grid's parent also deletes the grid.
    QWidget owner;
    // Owned by the owner widget through its parent; a test may delete it early, which also removes
    // it from the owner.
    CPropertyGrid* grid = nullptr;
    HSECTION section = 0;
    std::unique_ptr<QSignalSpy> spy;
};

// A custom item that records what the grid asks of it.
struct SCustom : ICustomItem
{
    // Returned by GetEditMode; modal by default, switched to EDIT_INPLACE to get the grid's line
    // edit instead.
    int Mode = CPropertyGrid::EDIT_MODAL;
    // What OnEdit answers: true leads the grid to report a change, false leaves the spy's count as
    // it was.
    bool EditAnswer = true;
    // Counts the calls to OnEdit, one for each button press on the item.
    int Edits = 0;
    // Each text the grid hands to OnItemEdited, in order.
    QStringList Edited;
    int GetEditMode() override { return Mode; }
    void DrawItem(QPainter&, const CRect&, bool) override {}
    bool OnEdit() override
    {
        ++Edits;
        return EditAnswer;
    }
    // The grid's line edit opens with this text for an in-place custom item.
    QString GetEditText() override { return QStringLiteral("from item"); }
    bool OnItemEdited(const QString& text) override
    {
        Edited << text;
        return true;
    }
};

// The cell of the calendar's days that shows the day number, in the calendar's coordinates (the
// number's first cell, reading row by row, or the one after that one for a second occurrence:
// a day of the month after the one shown); an empty rectangle when there is none.
QRect DayCell(const QCalendarWidget& calendar, int day, int occurrence = 0)
{
    // The days are the calendar's QTableView child; with none found the result is an empty
    // rectangle.
    const auto* days = calendar.findChild<QTableView*>();
    if (!days)
        return {};
    const QAbstractItemModel& model = *days->model();
    // Cells are scanned row by row, left to right, comparing each cell's shown text with the day's
    // number.
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            // The post-decrement runs only on a matching cell, thanks to the short-circuit: with
            // occurrence 1, the first match compares 1 and leaves 0, the second compares 0 and is
            // returned, e.g. 1 Jan after 1 Dec.
            if (index.data(Qt::DisplayRole).toString() == QString::number(day) && occurrence-- == 0)
                return days->visualRect(index).translated(
                    days->viewport()->mapTo(&calendar, QPoint(0, 0)));
        }
    }
    return {};
}

// The contrast ratio of two colours, as the web's accessibility guidelines measure it: 1 for
// the same colour, 21 for black on white.
double Contrast(const QColor& one, const QColor& other)
{
    // Relative luminance: each sRGB channel in 0..1 is made linear, then weighted 0.2126, 0.7152
    // and 0.0722 for red, green and blue.
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            // Below 0.04045 the channel is scaled linearly; above it the power curve applies.
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    // Adding 0.05 to both sides keeps black finite: black gives 0.05 and white 1.05, so the ratio
    // is 1.05 / 0.05 = 21.
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    // Dividing the larger by the smaller makes the result at least 1 and independent of the order
    // of the two colours.
    return std::max(a, b) / std::min(a, b);
}

// The longest run, along a row of the area, of pixels darker than the background by a clear
// step: a line drawn across the area is as long as it, a digit's stroke is short.
int LongestInkRun(const QImage& image, const QRect& area, const QColor& background)
{
    int longest = 0;
    // Runs are counted per row and start again at zero on each row, so only horizontal strokes add
    // up.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = shots::PixelAt(image, x, y);
            // Ink means a valid pixel at least 13 lightness steps below the background; any other
            // pixel, invalid ones included, breaks the run. A line across a 20 pixel wide cell
            // gives 20.
            run = pixel.isValid() && pixel.lightness() < background.lightness() - 12 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The darkest pixel of the area.
QColor Darkest(const QImage& image, const QRect& area)
{
    // Starts from white, so an area with no valid pixel, or none darker than white, yields white.
    QColor darkest(255, 255, 255);
    // Compared by lightness only; of equally dark pixels the first met, column by column, is kept.
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (const QColor pixel = shots::PixelAt(image, x, y);
                pixel.isValid() && pixel.lightness() < darkest.lightness())
                darkest = pixel;
    return darkest;
}

// How far the reddest pixel of the area has its red above its green.
int MostRed(const QImage& image, const QRect& area)
{
    // Starts at zero, so grey or blue areas, whose red is not above their green, give 0.
    int most = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (const QColor pixel = shots::PixelAt(image, x, y); pixel.isValid())
                most = std::max(most, pixel.red() - pixel.green());
    return most;
}

} // namespace

TEST(PropertyGridInPlaceEdit, EscapeReportsTheStartTextAndCtrlArrowsEndTheEdit)
{
    SEditors s;
    const HITEM item =
        s.grid->AddStringItem(s.section, QStringLiteral("Name"), QStringLiteral("Brand"));
    s.Open(item);
    auto* edit = qobject_cast<CPropertyGridInPlaceEdit*>(s.grid->GetEditor());
    ASSERT_NE(edit, nullptr);
    // The edit opens with the caret after the five letters of "Brand" and nothing selected, so
    // typing appends.
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_FALSE(edit->hasSelectedText());
    QTest::keyClicks(edit, QStringLiteral(" new"));
    // Escape drops the typed text: the value stays "Brand", yet one change is reported.
    QTest::keyClick(edit, Qt::Key_Escape);
    QString value;
    EXPECT_TRUE(s.grid->GetStringValue(item, value));
    EXPECT_EQ(value, QStringLiteral("Brand"));
    EXPECT_EQ(s.spy->count(), 1);

    // Down alone moves the caret; Ctrl+Down ends the edit with the text.
    s.Open(item);
    edit = qobject_cast<CPropertyGridInPlaceEdit*>(s.grid->GetEditor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Home);
    // Plain Down is not an end key: the same editor is still open afterwards.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(s.grid->GetEditor(), edit);
    // Typed at the caret, which Home put at the start, so the text becomes "The Brand".
    QTest::keyClicks(edit, QStringLiteral("The "));
    QTest::keyClick(edit, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(s.grid->GetStringValue(item, value));
    EXPECT_EQ(value, QStringLiteral("The Brand"));
    // Two reports so far: one for Escape, one for Ctrl+Down.
    EXPECT_EQ(s.spy->count(), 2);

    // A click elsewhere in the grid ends the edit with its text too.
    s.Open(item);
    edit = qobject_cast<CPropertyGridInPlaceEdit*>(s.grid->GetEditor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("!"));
    // A point 5 pixels from the viewport's top, away from the edited row's button.
    QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_TRUE(s.grid->GetStringValue(item, value));
    EXPECT_EQ(value, QStringLiteral("The Brand!"));
    EXPECT_EQ(s.grid->GetEditor(), nullptr);
}

TEST(PropertyGridInPlaceEdit, AnEditOpenWhenTheContentsGoReportsToNoOne)
{
    SEditors s;
    const HITEM item =
        s.grid->AddStringItem(s.section, QStringLiteral("Name"), QStringLiteral("Brand"));
    s.Open(item);
    auto* edit = qobject_cast<CPropertyGridInPlaceEdit*>(s.grid->GetEditor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    // The owner refills the grid while the edit is open: the new item of the same handle
    // keeps its own value.
    s.grid->ResetContents();
    const HSECTION again = s.grid->AddSection(QStringLiteral("Again"));
    const HITEM fresh =
        s.grid->AddStringItem(again, QStringLiteral("Other"), QStringLiteral("kept"));
    EXPECT_EQ(fresh, item);
    // Lets any queued end of the edit run before the value and the count are read.
    QApplication::processEvents();
    QString value;
    EXPECT_TRUE(s.grid->GetStringValue(fresh, value));
    EXPECT_EQ(value, QStringLiteral("kept"));
    // The edit neither overwrote "kept" nor reported a change.
    EXPECT_EQ(s.spy->count(), 0);

    // Nor does one open while the grid is destroyed.
    s.Open(fresh);
    ASSERT_NE(s.grid->GetEditor(), nullptr);
    QTest::keyClicks(s.grid->GetEditor(), QStringLiteral("x"));
    // Deleting the grid with typed text in its open editor; the spy outlives it and must stay at
    // zero.
    delete s.grid;
    EXPECT_EQ(s.spy->count(), 0);
}

TEST(PropertyGridCombo, ArrowsStopAtTheEndsAndEscapeReportsNothing)
{
    QWidget owner;
    owner.resize(200, 200);
    ShowActive(owner);
    // A list on its own, outside any grid, with a spy on ListDone, which carries the chosen index.
    CPropertyGridCombo list(&owner);
    QSignalSpy done(&list, &CPropertyGridCombo::ListDone);
    // The rectangle is 140 wide and 100 high; the list keeps the width but, once shown, is three
    // rows plus 2 pixels high.
    list.Create(CRect(10, 10, 150, 110));
    for (const char* line : {"one", "two", "three"})
        list.AddString(QString::fromLatin1(line));
    // No line selected; Up from there goes to the first line rather than staying unset.
    list.SetCurSel(-1);
    list.Show();
    EXPECT_EQ(list.height(), 3 * list.RowHeight() + 2);
    EXPECT_EQ(list.width(), 140);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.GetCurSel(), 0);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&list, Qt::Key_Right);
    EXPECT_EQ(list.GetCurSel(), 2);
    QTest::keyClick(&list, Qt::Key_Return);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toInt(), 2);
    // A click picks the line under it; a click below the last line picks the last.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(20, list.RowHeight() + 3));
    EXPECT_EQ(done.at(1).at(0).toInt(), 1);
    // Pressed on the first row and released 500 pixels down, the list reports index 0, the pressed
    // row.
    QTest::mousePress(&list, Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseRelease(&list, Qt::LeftButton, {}, QPoint(20, 500));
    EXPECT_EQ(done.at(2).at(0).toInt(), 0);
    // Escape hides the list and adds no ListDone, so the count stays at the three choices.
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(done.count(), 3);
}

TEST(PropertyGridEditors, ComboListAndCalendarStoreTheChoice)
{
    SEditors s;
    const HITEM combo = s.grid->AddComboItem(
        s.section, QStringLiteral("Method"),
        {QStringLiteral("Code"), QStringLiteral("Caption"), QStringLiteral("Order")}, 0);
    // The stored value has a time of 9:30, which picking a date must keep.
    const QDateTime start(QDate(2006, 5, 10), QTime(9, 30));
    const HITEM date = s.grid->AddDateItem(s.section, QStringLiteral("Start"), start);
    const QDateTime low(QDate(2006, 5, 5), QTime(0, 0));
    // Only the lower end is passed; nullptr leaves the upper end out.
    s.grid->SetDateRange(date, &low, nullptr);

    s.Open(combo);
    auto* list = qobject_cast<CPropertyGridCombo*>(s.grid->GetEditor());
    ASSERT_NE(list, nullptr);
    // The list opens with the item's current choice, index 0, selected.
    EXPECT_EQ(list->GetCurSel(), 0);
    // Below the row, from the gutter to the right edge.
    const CRect row = s.grid->FindItem(combo)->m_rcName;
    // Compared in global coordinates: the list's corner sits at the gutter's right and the row's
    // bottom.
    EXPECT_EQ(list->geometry().topLeft(),
              s.grid->viewport()->mapToGlobal(QPoint(s.grid->GetGutterWidth(), row.bottom)));
    // Two Downs from "Code" reach "Order", index 2, which Return then stores.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QString text;
    EXPECT_TRUE(s.grid->GetStringValue(combo, text));
    EXPECT_EQ(text, QStringLiteral("Order"));
    EXPECT_EQ(s.spy->count(), 1);

    s.Open(date);
    auto* calendar = qobject_cast<CPropertyGridMonthCalCtrl*>(s.grid->GetEditor());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), start.date());
    // The range set on the item reaches the calendar as its minimum date.
    EXPECT_EQ(calendar->minimumDate(), low.date());
    // Its right edge meets the grid's.
    EXPECT_EQ(calendar->geometry().right() + 1,
              s.grid->viewport()->mapToGlobal(QPoint(s.grid->viewport()->width(), 0)).x());
    calendar->setSelectedDate(QDate(2006, 5, 20));
    // The calendar's clicked signal is emitted with the new date, taking the path a click on a day
    // takes.
    Q_EMIT calendar->clicked(QDate(2006, 5, 20));
    QDateTime value;
    EXPECT_TRUE(s.grid->GetDateTimeValue(date, value));
    // Only the date is replaced; the time part, 9:30, stays.
    EXPECT_EQ(value, QDateTime(QDate(2006, 5, 20), QTime(9, 30)));
    EXPECT_EQ(s.spy->count(), 2);
    EXPECT_EQ(s.grid->GetEditor(), nullptr);

    // Escape closes the calendar without a change.
    s.Open(date);
    calendar = qobject_cast<CPropertyGridMonthCalCtrl*>(s.grid->GetEditor());
    ASSERT_NE(calendar, nullptr);
    // Escape hides the calendar and the count stays at 2: nothing stored.
    QTest::keyClick(calendar, Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(s.spy->count(), 2);
}

TEST(PropertyGridEditors, ADateItemTakesTheDateTypedInItsCalendar)
{
    SEditors s;
    // A wave's date: the weekday, day, month name and year; no later than the mid-point.
    const HITEM date = s.grid->AddDateItem(s.section, QStringLiteral("Start date"),
                                           QDateTime(QDate(2021, 3, 1), QTime(9, 30)),
                                           QStringLiteral("%A, %d %B %Y"));
    // The upper end of the range: 31 Dec 2025, so the last case, a day in 2026, falls outside it.
    const QDateTime midPoint(QDate(2025, 12, 31), QTime(0, 0));
    s.grid->SetDateRange(date, nullptr, &midPoint);
    struct SCase
    {
        const char* Keys;
        QDate Taken; // invalid: refused
    };
    // Short and full English month names are read; 31 February is no date, "Okt" is read as no
    // month, and 26 October 2026 is after the upper end.
    const SCase cases[] = {
        {"26 Oct 2021", QDate(2021, 10, 26)},
        {"5 October 2021", QDate(2021, 10, 5)},
        {"31 February 2021", {}},
        {"26 Okt 2021", {}},
        {"26 October 2026", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        QDateTime before;
        ASSERT_TRUE(s.grid->GetDateTimeValue(date, before));
        // The count before this case, since each taken date adds one and each refusal none.
        const int reports = int(s.spy->count());
        s.Open(date);
        auto* calendar = qobject_cast<CPropertyGridMonthCalCtrl*>(s.grid->GetEditor());
        ASSERT_NE(calendar, nullptr);
        auto* days = calendar->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        // The days have the keyboard; the first key opens the line, which has it then.
        ASSERT_TRUE(days->hasFocus());
        const QString keys = QString::fromLatin1(c.Keys);
        // Only the first character goes to the days; the rest is typed into the line it opened.
        QTest::keyClicks(days, keys.left(1));
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The focused widget must be a line edit inside the calendar, not some other field.
        ASSERT_TRUE(line && calendar->isAncestorOf(line));
        QTest::keyClicks(line, keys.mid(1));
        // The first key reached the line as well, so the line holds the whole text.
        EXPECT_EQ(line->text(), keys);
        QTest::keyClick(line, Qt::Key_Return);
        QDateTime value;
        ASSERT_TRUE(s.grid->GetDateTimeValue(date, value));
        if (c.Taken.isValid()) {
            EXPECT_EQ(value, QDateTime(c.Taken, QTime(9, 30)));
            EXPECT_EQ(s.spy->count(), reports + 1);
            EXPECT_EQ(s.grid->GetEditor(), nullptr);
            // Deletes the closed editors now, so the next Open finds only the new calendar and its
            // own children.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        // Refused: the calendar stays open with the text marked; Escape closes the line, and
        // then the calendar, with nothing taken.
        EXPECT_EQ(s.grid->GetEditor(), calendar);
        EXPECT_TRUE(IsMarkedUnreadable(line));
        EXPECT_EQ(value, before);
        EXPECT_EQ(s.spy->count(), reports);
        // The first Escape, in the line, closes only the line; the second, in the days, closes the
        // calendar.
        QTest::keyClick(line, Qt::Key_Escape);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_FALSE(line->isVisible());
        QTest::keyClick(days, Qt::Key_Escape);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(s.spy->count(), reports);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(PropertyGridEditors, TheCalendarDrawsTheDaysItCannotPickDisabled)
{
    SEditors s;
    // A wave's start, no later than its mid-point on Tuesday 15 Dec 2026.
    const QDateTime midPoint(QDate(2026, 12, 15), QTime(0, 0));
    const HITEM date = s.grid->AddDateItem(s.section, QStringLiteral("Start date"), midPoint);
    s.grid->SetDateRange(date, nullptr, &midPoint);
    s.Open(date);
    auto* calendar = qobject_cast<CPropertyGridMonthCalCtrl*>(s.grid->GetEditor());
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(calendar->selectedDate(), midPoint.date());
    const QImage shot = shots::GrabAndSave(*calendar, QStringLiteral("gallery"),
                                           QStringLiteral("property-calendar-bounded"));
    const QPalette palette = calendar->palette();
    // Reference lightnesses from the palette: the disabled text colour and the window shade.
    const int disabledLightness = palette.color(QPalette::Disabled, QPalette::Text).lightness();
    const int shadeLightness = palette.color(QPalette::Window).lightness();

    struct SCase
    {
        int Day;
        bool Picked; // can be picked
        const char* What;
    };
    // 13 and 14 are before the end of the range; 16, 19 and 31 are after it, weekday and weekend
    // days alike.
    const SCase cases[] = {
        {14, true, "Monday 14th"},    {13, true, "Sunday 13th"},    {16, false, "Wednesday 16th"},
        {19, false, "Saturday 19th"}, {31, false, "Thursday 31st"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The first cell showing the number; with the default week start that is taken as the
        // December day.
        const QRect cell = DayCell(*calendar, c.Day);
        ASSERT_FALSE(cell.isEmpty());
        const QColor darkest = Darkest(shot, cell);
        if (c.Picked) {
            // The number in the text colour (a weekend's in red).
            EXPECT_LT(darkest.lightness(), disabledLightness - 40) << darkest.name().toStdString();
            continue;
        }
        // Drawn, in the disabled text colour: nothing darker, nothing red.
        EXPECT_LT(darkest.lightness(), shadeLightness - 20) << darkest.name().toStdString();
        EXPECT_GE(darkest.lightness(), disabledLightness - 12) << darkest.name().toStdString();
        EXPECT_LT(MostRed(shot, cell), 30);
    }
    QTest::keyClick(calendar, Qt::Key_Escape);
}

TEST(PropertyGridEditors, TheCalendarTellsTheDaysOfOtherMonthsFromTheDaysItCannotPick)
{
    SEditors s;
    // A wave's start, no later than its mid-point on Tuesday 15 Dec 2026: the calendar shows
    // December from Monday 30 Nov (which can be picked) to Sunday 10 Jan (which cannot).
    const QDateTime midPoint(QDate(2026, 12, 15), QTime(0, 0));
    const HITEM date = s.grid->AddDateItem(s.section, QStringLiteral("Start date"), midPoint);
    s.grid->SetDateRange(date, nullptr, &midPoint);
    s.Open(date);
    auto* calendar = qobject_cast<CPropertyGridMonthCalCtrl*>(s.grid->GetEditor());
    ASSERT_NE(calendar, nullptr);
    // With Monday first, the first row starts at 30 Nov and the last ends at 10 Jan.
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setSelectedDate(QDate(2026, 12, 14));
    const QImage shot = shots::GrabAndSave(*calendar, QStringLiteral("gallery"),
                                           QStringLiteral("property-calendar-other-months"));
    // The days' own background, against which other cells' backgrounds are compared.
    const QColor base = calendar->palette().color(QPalette::Base);
    // The calendar's font, to measure how wide each day's number is drawn.
    const QFontMetrics metrics(calendar->font());

    struct SDay
    {
        int Day;
        int Occurrence;
        bool Pickable;
        bool OtherMonth;
        const char* What;
    };
    // 1 and 6 Jan take occurrence 1, since 1 and 6 Dec come first in the scan.
    const SDay days[] = {
        {30, 0, true, true, "Monday 30 Nov"},     {16, 0, false, false, "Wednesday 16 Dec"},
        {31, 0, false, false, "Thursday 31 Dec"}, {1, 1, false, true, "Friday 1 Jan"},
        {6, 1, false, true, "Wednesday 6 Jan"},
    };
    // Ink of 30 Nov, a pickable day of another month, to compare unpickable numbers with.
    const QColor otherMonthInk = Darkest(shot, DayCell(*calendar, 30));
    for (const SDay& d : days) {
        SCOPED_TRACE(d.What);
        const QRect cell = DayCell(*calendar, d.Day, d.Occurrence);
        ASSERT_FALSE(cell.isEmpty());
        // The background is sampled 2 pixels inside the cell's top-left corner, away from the
        // number.
        const QColor background = shots::PixelAt(shot, cell.left() + 2, cell.top() + 2);
        const QColor ink = Darkest(shot, cell);
        const int strike = LongestInkRun(shot, cell, background);
        // The number's width in pixels; a strike through it runs about as long.
        const int number = metrics.horizontalAdvance(QString::number(d.Day));
        if (d.Pickable) {
            // Another month's day that can be picked: on the days' own background, its number
            // secondary but readable (at least 3:1), not struck through.
            EXPECT_TRUE(shots::ColourNear(background, base)) << background.name().toStdString();
            // Readable but secondary: contrast with its background between 3 and 10.
            EXPECT_GE(Contrast(ink, background), 3.0) << ink.name().toStdString();
            EXPECT_LT(Contrast(ink, background), 10.0) << ink.name().toStdString();
            // Under three quarters of the number's width, e.g. under 10 pixels for a 14 pixel
            // number, so no line runs through it.
            EXPECT_LT(strike, number * 3 / 4);
            continue;
        }
        // A day that cannot be picked, in this month or another: a shade told from the days'
        // background at a glance, its number lighter than another month's, struck through.
        EXPECT_GE(Contrast(background, base), 1.25) << background.name().toStdString();
        // Its number is more than 40 steps lighter than the ink of 30 Nov.
        EXPECT_GT(ink.lightness(), otherMonthInk.lightness() + 40)
            << ink.name().toStdString() << " " << otherMonthInk.name().toStdString();
        // A horizontal ink run at least as long as the number's width less one, i.e. a line across
        // the digits.
        EXPECT_GE(strike, number - 1) << strike << " of " << number;
        EXPECT_LT(MostRed(shot, cell), 30);
    }
    QTest::keyClick(calendar, Qt::Key_Escape);
}

TEST(PropertyGridEditors, TheCalendarPopupHasABorderAndItsTypingLineAMargin)
{
    SEditors s;
    const QDateTime value(QDate(2026, 12, 15), QTime(0, 0));
    const HITEM date = s.grid->AddDateItem(s.section, QStringLiteral("Start date"), value);
    s.Open(date);
    auto* calendar = qobject_cast<CPropertyGridMonthCalCtrl*>(s.grid->GetEditor());
    ASSERT_NE(calendar, nullptr);
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    // The first key typed opens the line under the days.
    QTest::keyClicks(days, QStringLiteral("1"));
    // The typing helper attached to this calendar, which owns the line.
    CCalendarTyping* typing = CCalendarTyping::Of(calendar);
    ASSERT_NE(typing, nullptr);
    QLineEdit* line = typing->GetLine();
    ASSERT_TRUE(line->isVisible());
    const QImage shot = shots::GrabAndSave(*calendar, QStringLiteral("gallery"),
                                           QStringLiteral("property-calendar-typing"));
    const QPalette palette = calendar->palette();
    const int width = calendar->width();
    const int height = calendar->height();
    const QRect dayCell = DayCell(*calendar, 14);
    ASSERT_FALSE(dayCell.isEmpty());
    // The line's rectangle in calendar coordinates, like the grab.
    const QRect lineRect(line->mapTo(calendar, QPoint(0, 0)), line->size());
    // The edge is the border all round: beside the days (white inside), beside and under the
    // line.
    struct SPoint
    {
        int X, Y;
        const char* Where;
    };
    // The outermost pixels on each side, at the height of a day and of the line, must all be in
    // the Shadow colour.
    for (const SPoint& p : {SPoint{0, dayCell.center().y(), "left of the days"},
                            SPoint{width - 1, dayCell.center().y(), "right of the days"},
                            SPoint{width / 2, 0, "top"}, SPoint{width / 2, height - 1, "bottom"},
                            SPoint{0, lineRect.center().y(), "left of the line"}}) {
        SCOPED_TRACE(p.Where);
        const QColor pixel = shots::PixelAt(shot, p.X, p.Y);
        EXPECT_TRUE(shots::ColourNear(pixel, palette.color(QPalette::Shadow)))
            << pixel.name().toStdString();
    }
    // One pixel in from the left, beside the days, is already the Base colour: the border there is
    // one pixel wide.
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(shot, 1, dayCell.center().y()),
                                  palette.color(QPalette::Base)));
    // A margin of a few pixels inside the border, on the line's sides and under it.
    EXPECT_GE(lineRect.left(), 3);
    EXPECT_LE(lineRect.right(), width - 4);
    EXPECT_LE(lineRect.bottom(), height - 4);
    QTest::keyClick(line, Qt::Key_Escape);
    QTest::keyClick(days, Qt::Key_Escape);
}

TEST(PropertyGridEditors, DropDownsAtTheScreensCornerStayOnTheScreen)
{
    // The grid's window reaches past the right and the bottom of the screen, as a property
    // pane at the foot of a window at the screen's right edge does.
    SEditors s;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The 500 by 300 owner is placed 300 pixels from the available area's right and 120 from its
    // bottom, so it reaches past both.
    s.owner.move(area.right() - 300, area.bottom() - 120);
    // Lets the move take effect before the popups work out where to open.
    QApplication::processEvents();
    const HITEM date = s.grid->AddDateItem(s.section, QStringLiteral("Start"),
                                           QDateTime(QDate(2006, 5, 10), QTime(9, 30)));
    const HITEM combo = s.grid->AddComboItem(s.section, QStringLiteral("Method"),
                                             {QStringLiteral("Code"), QStringLiteral("Caption"),
                                              QStringLiteral("Order"), QStringLiteral("Shortcut"),
                                              QStringLiteral("Entry code")},
                                             0);

    for (const HITEM item : {date, combo}) {
        SCOPED_TRACE(item == date ? "calendar" : "list");
        s.Open(item);
        QWidget* popup = s.grid->GetEditor();
        ASSERT_NE(popup, nullptr);
        const QRect place = popup->geometry();
        // The whole popup lies inside the screen's available area.
        EXPECT_TRUE(area.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        // No room under the row: the popup opens above it, whole.
        const int rowTop =
            s.grid->viewport()->mapToGlobal(QPoint(0, s.grid->FindItem(item)->m_rcName.top)).y();
        // In global coordinates, the popup's bottom is at or above its row's top.
        EXPECT_LE(place.bottom(), rowTop);
        QTest::keyClick(popup, Qt::Key_Escape);
    }
}

TEST(PropertyGridEditors, DialogEditorsStoreOnOkOnly)
{
    SEditors s;
    // Scripted dialogs: Answer decides OK or Cancel, the answers hold the choices, and Calls,
    // LastTitle and LastFilter record what was asked.
    CScriptedControlDialogs dialogs;
    const HITEM file =
        s.grid->AddFileItem(s.section, QStringLiteral("Source"), QStringLiteral("/old.zoz"),
                            QStringLiteral("ZOZ (*.zoz)|*.zoz||"));
    const HITEM folder = s.grid->AddItem(s.section, CPropertyGrid::IT_FOLDER,
                                         QStringLiteral("Folder"), QStringLiteral("/data"));
    // FindItem hands out a const item; the folder item's first option is the dialog title, as
    // LastTitle shows below.
    const_cast<CPropertyGrid::CItem*>(s.grid->FindItem(folder))->m_options = {
        QStringLiteral("Choose the data folder")};
    const HITEM colour =
        s.grid->AddItem(s.section, CPropertyGrid::IT_COLOR, QStringLiteral("Colour"), RGB(1, 2, 3));
    const HITEM font =
        s.grid->AddItem(s.section, CPropertyGrid::IT_FONT, QStringLiteral("Font"), LOGFONT());

    // All four dialogs declined: each is asked once, nothing is reported and the folder keeps
    // "/data".
    dialogs.Answer = false;
    for (const HITEM item : {file, folder, colour, font})
        s.Open(item);
    EXPECT_EQ(dialogs.Calls, 4);
    EXPECT_EQ(s.spy->count(), 0);
    EXPECT_EQ(dialogs.LastTitle, QStringLiteral("Choose the data folder"));
    QString path;
    EXPECT_TRUE(s.grid->GetStringValue(folder, path));
    EXPECT_EQ(path, QStringLiteral("/data"));

    dialogs.Answer = true;
    dialogs.FileAnswer = QStringLiteral("/new.zoz");
    dialogs.FolderAnswer = QStringLiteral("/other");
    dialogs.ColourAnswer = RGB(9, 8, 7);
    dialogs.FontAnswer.lfFaceName = QStringLiteral("Serif");
    for (const HITEM item : {file, folder, colour, font})
        s.Open(item);
    // The filter reaches the file dialog as given to AddFileItem.
    EXPECT_EQ(dialogs.LastFilter, QStringLiteral("ZOZ (*.zoz)|*.zoz||"));
    // Four accepted dialogs, four reported changes.
    EXPECT_EQ(s.spy->count(), 4);
    EXPECT_TRUE(s.grid->GetStringValue(file, path));
    EXPECT_EQ(path, QStringLiteral("/new.zoz"));
    EXPECT_EQ(s.grid->FindItem(colour)->m_values.Colour, RGB(9, 8, 7));
    EXPECT_EQ(s.grid->FindItem(font)->m_values.Font.lfFaceName, QStringLiteral("Serif"));

    // A disabled item opens no dialog, even on a double click.
    const HITEM locked =
        s.grid->AddFileItem(s.section, QStringLiteral("Locked"), QString(), QString(), false);
    const CRect row = s.grid->FindItem(locked)->m_rcName;
    QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, QPoint(30, row.top + 3));
    QTest::mouseDClick(s.grid->viewport(), Qt::LeftButton, {}, QPoint(30, row.top + 3));
    // The clicks still move the focus to the locked item, but Calls stays at 8, the 4 declined and
    // 4 accepted above.
    EXPECT_EQ(s.grid->GetFocusedItem(), locked);
    EXPECT_EQ(dialogs.Calls, 8);
    // The button that made the double click comes up again.
    QTest::mouseRelease(s.grid->viewport(), Qt::LeftButton, {}, QPoint(30, row.top + 3));
}

TEST(PropertyGridEditors, MultiLineAndDateTimeDialogs)
{
    SEditors s;
    CScriptedControlDialogs dialogs;
    // Captions for the dialogs' two buttons, OK first, as the checks on their order show.
    s.grid->SetOkCancelStrings(QStringLiteral("Fine"), QStringLiteral("Stop"));
    const HITEM text = s.grid->AddMultilineTextItem(s.section, QStringLiteral("Description"),
                                                    QStringLiteral("first\r\nsecond"));
    dialogs.OnModal = [](QDialog& dialog) {
        auto* edit = dialog.findChild<QPlainTextEdit*>();
        // The stored "\r\n" appears in the edit as a plain "\n".
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("first\nsecond"));
        QStringList captions;
        for (auto* button : dialog.findChildren<QPushButton*>())
            captions << button->text();
        EXPECT_EQ(captions, QStringList({QStringLiteral("Fine"), QStringLiteral("Stop")}));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Description"));
        edit->setPlainText(QStringLiteral("one\ntwo\nthree"));
        // The first button is the OK button, "Fine".
        dialog.findChildren<QPushButton*>().at(0)->click();
        return dialog.result();
    };
    s.Open(text);
    QString value;
    EXPECT_TRUE(s.grid->GetStringValue(text, value));
    // Line breaks are stored back as "\r\n".
    EXPECT_EQ(value, QStringLiteral("one\r\ntwo\r\nthree"));
    // The grid's one-line display shows each break as a pilcrow, U+00B6.
    EXPECT_EQ(s.grid->GetValueText(*s.grid->FindItem(text)),
              QStringLiteral("one\u00B6two\u00B6three"));
    EXPECT_EQ(s.spy->count(), 1);

    const HITEM when =
        s.grid->AddItem(s.section, CPropertyGrid::IT_DATETIME, QStringLiteral("When"),
                        QDateTime(QDate(2006, 1, 2), QTime(3, 4, 5)), true, true);
    dialogs.OnModal = [](QDialog& dialog) {
        QStringList labels;
        for (auto* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        EXPECT_EQ(labels, QStringList({QStringLiteral("Date"), QStringLiteral("Time")}));
        // The date picker holds its widest date, years in full, and the time picker stands
        // beside it, inside the dialog.
        auto* day = dialog.findChild<QDateEdit*>();
        auto* time = dialog.findChild<QTimeEdit*>();
        EXPECT_NE(day, nullptr);
        EXPECT_NE(time, nullptr);
        if (!day || !time)
            return 0;
        EXPECT_TRUE(day->displayFormat().contains(QStringLiteral("yyyy")));
        // WidestDateWidth comes from the test support; the date field must be at least that wide.
        EXPECT_GE(day->width(), WidestDateWidth(*day));
        // The time field starts to the right of the date field and ends within the dialog.
        EXPECT_GT(time->x(), day->geometry().right());
        EXPECT_LE(time->geometry().right(), dialog.width());
        day->setDate(QDate(2007, 8, 9));
        dialog.findChild<QTimeEdit*>()->setTime(QTime(10, 11, 12));
        dialog.findChildren<QPushButton*>().at(0)->click();
        return dialog.result();
    };
    s.Open(when);
    QDateTime stored;
    EXPECT_TRUE(s.grid->GetDateTimeValue(when, stored)); // no longer undefined
    EXPECT_EQ(stored, QDateTime(QDate(2007, 8, 9), QTime(10, 11, 12)));

    // A date and a time typed in are taken as typed; OK with a date that cannot be read keeps
    // the dialog open, with the keyboard in the date.
    dialogs.OnModal = [](QDialog& dialog) {
        // The dialog must be the active window for the typed keys to reach its fields; if it never
        // becomes active the checks below are skipped.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* day = dialog.findChild<QDateEdit*>();
        auto* time = dialog.findChild<QTimeEdit*>();
        EXPECT_NE(day, nullptr);
        EXPECT_NE(time, nullptr);
        if (!day || !time || !dialog.isActiveWindow())
            return dialog.result();
        day->setFocus();
        day->selectAll();
        // 31 February 2021 is no date; the time is typed from its hour section.
        QTest::keyClicks(day, QStringLiteral("31 Feb 2021"));
        time->setFocus();
        time->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(time, QStringLiteral("14:30:05"));
        dialog.findChildren<QPushButton*>().at(0)->click();
        // OK with that date leaves the dialog open, unaccepted, with the keyboard back in the date
        // field and the field marked.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(day->hasFocus());
        EXPECT_TRUE(IsMarkedUnreadable(day));
        EXPECT_EQ(time->time(), QTime(14, 30, 5));
        day->selectAll();
        // A readable date, and OK now closes the dialog with both typed values.
        QTest::keyClicks(day, QStringLiteral("26 Oct 2021"));
        dialog.findChildren<QPushButton*>().at(0)->click();
        return dialog.result();
    };
    s.Open(when);
    EXPECT_TRUE(s.grid->GetDateTimeValue(when, stored));
    EXPECT_EQ(stored, QDateTime(QDate(2021, 10, 26), QTime(14, 30, 5)));

    // Cancel keeps the value.
    dialogs.OnModal = [](QDialog& dialog) {
        dialog.findChild<QDateEdit*>()->setDate(QDate(2010, 1, 1));
        // The second button is Cancel, so the date set just before is dropped.
        dialog.findChildren<QPushButton*>().at(1)->click();
        return dialog.result();
    };
    s.Open(when);
    EXPECT_TRUE(s.grid->GetDateTimeValue(when, stored));
    EXPECT_EQ(stored.date(), QDate(2021, 10, 26));
    // Three reports: the text, and the two accepted date-time dialogs; Cancel adds none.
    EXPECT_EQ(s.spy->count(), 3);
}

TEST(PropertyGridEditors, TabGoesFromTheDateToTheTimeAndLeftAndRightFromPartToPart)
{
    SEditors s;
    CScriptedControlDialogs dialogs;
    const HITEM when =
        s.grid->AddItem(s.section, CPropertyGrid::IT_DATETIME, QStringLiteral("When"),
                        QDateTime(QDate(2006, 1, 2), QTime(3, 4, 5)), true, true);
    // Set only at the end of the dialog's script, so a script that returns early fails the test.
    bool ran = false;
    dialogs.OnModal = [&ran](QDialog& dialog) {
        dialog.activateWindow();
        QApplication::processEvents();
        auto* day = dialog.findChild<QDateEdit*>();
        auto* time = dialog.findChild<QTimeEdit*>();
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        EXPECT_NE(day, nullptr);
        EXPECT_NE(time, nullptr);
        EXPECT_EQ(buttons.size(), 2);
        if (!day || !time || buttons.size() != 2)
            return dialog.result();
        // The selected text of the line inside a date or time field, i.e. the part currently
        // chosen.
        const auto selected = [](const QDateTimeEdit* edit) {
            return edit->findChild<QLineEdit*>()->selectedText();
        };
        // Focused as if reached by Tab, so the field starts with a section selected.
        day->setFocus(Qt::TabFocusReason);
        // Tab and Shift+Tab go from field to field, whatever part is selected.
        QTest::keyClick(day, Qt::Key_Tab);
        EXPECT_TRUE(time->hasFocus());
        // Right moves from the hour to the minute, which shows "04" selected.
        QTest::keyClick(time, Qt::Key_Right);
        EXPECT_TRUE(time->hasFocus());
        EXPECT_EQ(time->currentSection(), QDateTimeEdit::MinuteSection);
        EXPECT_EQ(selected(time), QStringLiteral("04"));
        // Up steps the minute: 3:04:05 becomes 3:05:05.
        QTest::keyClick(time, Qt::Key_Up);
        EXPECT_EQ(time->time(), QTime(3, 5, 5));
        // Tab leaves the time for the first button, OK; Backtab comes back.
        QTest::keyClick(time, Qt::Key_Tab);
        EXPECT_TRUE(buttons.at(0)->hasFocus());
        QTest::keyClick(buttons.at(0), Qt::Key_Backtab);
        EXPECT_TRUE(time->hasFocus());
        QTest::keyClick(time, Qt::Key_Backtab);
        EXPECT_TRUE(day->hasFocus());
        // Come in from after it, the date has its last part selected, and Left goes back to the
        // part before; a part typed is taken on Tab.
        EXPECT_EQ(day->currentSectionIndex(), day->sectionCount() - 1);
        QTest::keyClick(day, Qt::Key_Left);
        EXPECT_EQ(day->currentSectionIndex(), day->sectionCount() - 2);
        EXPECT_EQ(selected(day), day->sectionText(day->currentSection()));
        day->setSelectedSection(QDateTimeEdit::YearSection);
        // The year typed over its section is taken when Tab leaves: 2 Jan 2006 becomes 2 Jan 2021.
        QTest::keyClicks(day, QStringLiteral("2021"));
        QTest::keyClick(day, Qt::Key_Tab);
        EXPECT_TRUE(time->hasFocus());
        EXPECT_EQ(day->date(), QDate(2021, 1, 2));
        ran = true;
        buttons.at(0)->click();
        return dialog.result();
    };
    s.Open(when);
    EXPECT_TRUE(ran);
    QDateTime stored;
    EXPECT_TRUE(s.grid->GetDateTimeValue(when, stored));
    // The stored value joins the date field's 2 Jan 2021 with the time field's 3:05:05.
    EXPECT_EQ(stored, QDateTime(QDate(2021, 1, 2), QTime(3, 5, 5)));
}

TEST(PropertyGridEditors, CustomItemsEditThemselves)
{
    SEditors s;
    SCustom modal;
    const HITEM item = s.grid->AddCustomItem(s.section, QStringLiteral("Languages"), &modal);
    // Adding the item gives it the grid in m_pGrid.
    EXPECT_EQ(modal.m_pGrid, s.grid);
    s.Open(item);
    // A modal custom item's button calls OnEdit once; its true answer is reported as a change.
    EXPECT_EQ(modal.Edits, 1);
    EXPECT_EQ(s.spy->count(), 1);
    modal.EditAnswer = false;
    // With OnEdit answering false, the call is still made but nothing is reported.
    s.Open(item);
    EXPECT_EQ(modal.Edits, 2);
    EXPECT_EQ(s.spy->count(), 1);

    SCustom inPlace;
    inPlace.Mode = CPropertyGrid::EDIT_INPLACE;
    const HITEM text = s.grid->AddCustomItem(s.section, QStringLiteral("Methods"), &inPlace);
    s.Open(text);
    auto* edit = qobject_cast<CPropertyGridInPlaceEdit*>(s.grid->GetEditor());
    ASSERT_NE(edit, nullptr);
    // The in-place edit opens with the text from the item's GetEditText.
    EXPECT_EQ(edit->text(), QStringLiteral("from item"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return hands the edit's text to OnItemEdited once, and that change is reported.
    EXPECT_EQ(inPlace.Edited, QStringList({QStringLiteral("from item")}));
    EXPECT_EQ(s.spy->count(), 2);
}
