/*
 * Tests the date-typing layer that CDateTyping::Install and CCalendarTyping::Install attach to Qt
 * date, date-and-time and time edits and to a calendar, sending real key presses with QTest to
 * widgets that are shown. ReadTypedDateTime and FullYearFormat are called directly. The other
 * tests type keys, press Enter, Tab or Escape, or move the focus, and then read the value, the
 * text, the count of change signals, IsMarkedUnreadable and the tool tip. SShownEdit and
 * SFieldAndLine build the fields: each installs the typing, then shows the widget, activates its
 * window and processes events before any key is sent.
 */
#include "grid/DateTyping.h"

#include "widgets/Screenshots.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Where the keys start: the whole text selected, one part selected (as Tab and the arrows leave
// it), or the cursor in a part with nothing selected (as a click leaves it).
constexpr int kAll = -1;
// Both markers are negative, so they cannot collide with the QDateTimeEdit::Section flags that
// StartAt otherwise casts straight through.
constexpr int kCursorInYear = -2;

// Owns its edit through a unique_ptr, so the edit is destroyed when the struct leaves scope; the
// last test relies on this to destroy an edit in the middle of typing.
struct SShownEdit
{
    explicit SShownEdit(std::unique_ptr<QDateTimeEdit> made) : edit(std::move(made))
    {
        // Typing is installed before the edit is shown and focused, so it is already in place when
        // the first key arrives.
        CDateTyping::Install(edit.get());
        edit->resize(220, edit->sizeHint().height());
        edit->show();
        edit->activateWindow();
        // Lets the show and the activation take effect before setFocus, so the focus lands in an
        // active window and QTest key clicks reach the edit.
        QApplication::processEvents();
        edit->setFocus(Qt::OtherFocusReason);
    }
    // QAbstractSpinBox keeps its line edit as a child widget; the pointer is dereferenced
    // unchecked, so this relies on that child being there.
    QLineEdit& Line() const { return *edit->findChild<QLineEdit*>(); }
    // Places the selection or cursor that the typed keys will start from, using kAll,
    // kCursorInYear or a QDateTimeEdit::Section value.
    void StartAt(int section) const
    {
        if (section == kAll) {
            edit->selectAll();
        } else if (section == kCursorInYear) {
            Line().deselect();
            // Worked example: "3 Dec 2025" has 10 characters, so the cursor goes to position 9,
            // between the 2 and the 5 of the year, with nothing selected.
            Line().setCursorPosition(int(Line().text().size()) - 1);
        } else {
            edit->setSelectedSection(QDateTimeEdit::Section(section));
        }
    }
    std::unique_ptr<QDateTimeEdit> edit;
};

// Fixes the display format, so every expected text in the cases is written in the form "d MMM
// yyyy".
std::unique_ptr<QDateTimeEdit> DateEdit(QDate value)
{
    auto edit = std::make_unique<QDateEdit>(value);
    edit->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// A window of a date field between two bounds, with a line below it that Tab goes to.
struct SFieldAndLine
{
    // The window is declared before edit and other, so it is constructed first; their initializers
    // pass &window as the parent, and the window then owns both and deletes them. The line is
    // created second, which puts it next in the tab chain, and it is moved down 40 pixels so it
    // does not overlap the edit.
    SFieldAndLine(QDate value, QDate first, QDate last)
        : edit(new QDateEdit(value, &window)), other(new QLineEdit(&window))
    {
        edit->setDisplayFormat(QStringLiteral("d MMM yyyy"));
        edit->setDateRange(first, last);
        other->move(0, 40);
        CDateTyping::Install(edit);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    QWidget window;
    QDateEdit* edit;
    QLineEdit* other;
};
} // namespace

// ReadTypedDateTime reads a text in the given format under the C locale into the date and time
// out-parameters. The cases show its tolerances: surrounding spaces, any case, a full month name
// for MMM, "05" for d and "5" for dd. They also show what it refuses: a doubled space, a two-digit
// year, a fifth year digit, a missing year, a weekday that does not match the date, and an hour of
// 24.
TEST(DateTypingTest, ATextReadsOnlyInTheFormTheFieldShows)
{
    struct SCase
    {
        const char* Text;
        const char* Format;
        QDate Date;
        QTime Time;
    };
    // An invalid date marks the parts a case expects nothing from; when both parts are invalid,
    // the text is expected to be refused.
    const QDate none;
    const SCase cases[] = {
        {"26 Oct 2021", "d MMM yyyy", QDate(2021, 10, 26), {}},
        {" 26 oct 2021 ", "d MMM yyyy", QDate(2021, 10, 26), {}},
        {"26 October 2021", "d MMM yyyy", QDate(2021, 10, 26), {}},
        {"05 Oct 2021", "d MMM yyyy", QDate(2021, 10, 5), {}},
        {"5 October 2021", "dd MMMM yyyy", QDate(2021, 10, 5), {}},
        {"2021-10-5", "yyyy-MM-dd", QDate(2021, 10, 5), {}},
        {"31 Feb 2021", "d MMM yyyy", none, {}},
        {"29 Feb 2021", "d MMM yyyy", none, {}},
        {"29 Feb 2024", "d MMM yyyy", QDate(2024, 2, 29), {}},
        {"26 Okt 2021", "d MMM yyyy", none, {}},
        {"26/10/2021", "d MMM yyyy", none, {}},
        {"26  Oct 2021", "d MMM yyyy", none, {}},
        {"26 Oct 21", "d MMM yyyy", none, {}},
        {"26 Oct 20211", "d MMM yyyy", none, {}},
        {"26 Oct", "d MMM yyyy", none, {}},
        {"", "d MMM yyyy", none, {}},
        {"Tuesday, 26 October 2021", "dddd, d MMMM yyyy", QDate(2021, 10, 26), {}},
        {"Monday, 26 October 2021", "dddd, d MMMM yyyy", none, {}},
        {"26 Oct 2021 14:30:05", "d MMM yyyy HH:mm:ss", QDate(2021, 10, 26), QTime(14, 30, 5)},
        {"26 Oct 2021 24:30:05", "d MMM yyyy HH:mm:ss", none, {}},
        {"9:05:00", "HH:mm:ss", none, QTime(9, 5)},
        {"9:75:00", "HH:mm:ss", none, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " as " + c.Format);
        QDate date;
        QTime time;
        const bool read = ReadTypedDateTime(
            QString::fromLatin1(c.Text), QString::fromLatin1(c.Format), QLocale::c(), date, time);
        // A time-only format yields a valid time and an invalid date, which still counts as read;
        // a date-only format works the other way round.
        EXPECT_EQ(read, c.Date.isValid() || c.Time.isValid());
        if (read) {
            EXPECT_EQ(date, c.Date);
            EXPECT_EQ(time, c.Time);
        }
    }
    // FullYearFormat widens a two-letter year to four letters and leaves a four-letter year as it
    // is.
    EXPECT_EQ(FullYearFormat(QStringLiteral("M/d/yy")), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(FullYearFormat(QStringLiteral("d MMM yyyy")), QStringLiteral("d MMM yyyy"));
}

// Keys typed into a date, a date-and-time and a time edit, from each place they may start at, then
// Enter: the date typed is the date taken, and a text that cannot be taken stays, marked, with
// the date as it was.
TEST(DateTypingTest, TheDateTypedIsTheDateTaken)
{
    // The enumerators index kinds[] below, so their order has to match that array.
    enum EKind
    {
        Date,
        DateAndTime,
        Time
    };
    struct SCase
    {
        EKind Kind;
        int Start;
        const char* Keys;
        QDateTime Taken; // invalid: refused
        const char* Shown;
    };
    const QDateTime refused;
    // Every edit starts at 9:15 on 3 Dec 2025, so the date and time a case does not type are
    // expected to stay at these values, as on() builds them.
    const QDate december(2025, 12, 3);
    const QTime quarterPastNine(9, 15);
    const auto on = [](int year, int month, int day) {
        return QDateTime(QDate(year, month, day), QTime(9, 15));
    };
    // Typing over one section replaces only what is typed. For example, "5" from the day section
    // gives 5 Dec 2025, and "26 Oct" keeps the year 2025. A refused text stays shown exactly as
    // typed, such as "3 Okt 2025" or "3 Dec 20211".
    const SCase cases[] = {
        {Date, kAll, "26 Oct 2021", on(2021, 10, 26), "26 Oct 2021"},
        {Date, QDateTimeEdit::DaySection, "26 Oct 2021", on(2021, 10, 26), "26 Oct 2021"},
        {Date, QDateTimeEdit::MonthSection, "26 Oct 2021", on(2021, 10, 26), "26 Oct 2021"},
        {Date, QDateTimeEdit::YearSection, "26 Oct 2021", on(2021, 10, 26), "26 Oct 2021"},
        {Date, kCursorInYear, "26 Oct 2021", on(2021, 10, 26), "26 Oct 2021"},
        {Date, QDateTimeEdit::DaySection, "26 Oct", on(2025, 10, 26), "26 Oct 2025"},
        {Date, QDateTimeEdit::DaySection, "5", on(2025, 12, 5), "5 Dec 2025"},
        {Date, QDateTimeEdit::DaySection, "05", on(2025, 12, 5), "5 Dec 2025"},
        {Date, QDateTimeEdit::MonthSection, "Oct", on(2025, 10, 3), "3 Oct 2025"},
        {Date, QDateTimeEdit::MonthSection, "october", on(2025, 10, 3), "3 Oct 2025"},
        {Date, QDateTimeEdit::YearSection, "2021", on(2021, 12, 3), "3 Dec 2021"},
        {Date, QDateTimeEdit::DaySection, "31 Feb", refused, "31 Feb 2025"},
        {Date, QDateTimeEdit::MonthSection, "Okt", refused, "3 Okt 2025"},
        {Date, kAll, "26/10/2021", refused, "26/10/2021"},
        {Date, kAll, "26 Oct 21", refused, "26 Oct 21"},
        {Date, kAll, "31 Feb 2021", refused, "31 Feb 2021"},
        {Date, QDateTimeEdit::YearSection, "20211", refused, "3 Dec 20211"},
        {DateAndTime, kAll, "26 Oct 2021 14:30:05",
         QDateTime(QDate(2021, 10, 26), QTime(14, 30, 5)), "26 Oct 2021 14:30:05"},
        {DateAndTime, QDateTimeEdit::HourSection, "14:30", QDateTime(december, QTime(14, 30)),
         "3 Dec 2025 14:30:00"},
        {DateAndTime, QDateTimeEdit::DaySection, "26 Oct 2021 25", refused, "26 Oct 2021 25:15:00"},
        {Time, QDateTimeEdit::HourSection, "14:30:05", QDateTime(december, QTime(14, 30, 5)),
         "14:30:05"},
        {Time, QDateTimeEdit::MinuteSection, "75", refused, "09:75:00"},
    };
    // Indexed by EKind, for the trace message only.
    const char* kinds[] = {"date", "date and time", "time"};
    for (const SCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2: %3")
                         .arg(QLatin1StringView(kinds[c.Kind]))
                         .arg(c.Start)
                         .arg(QLatin1StringView(c.Keys))
                         .toStdString());
        std::unique_ptr<QDateTimeEdit> made;
        if (c.Kind == Date) {
            // A February date shows what a day the month lacks does.
            const bool february = QByteArray(c.Keys).startsWith("31 Feb");
            // The other date cases all start on 3 Dec 2025.
            made = DateEdit(february ? QDate(2025, 2, 3) : december);
        } else if (c.Kind == DateAndTime) {
            made = std::make_unique<QDateTimeEdit>(QDateTime(december, quarterPastNine));
            made->setDisplayFormat(QStringLiteral("d MMM yyyy HH:mm:ss"));
        } else {
            made = std::make_unique<QTimeEdit>(quarterPastNine);
            made->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        }
        // Set for every kind, so date-only edits also hold 9:15 and their dateTime() can be
        // compared with on(...).
        made->setTime(quarterPastNine);
        SShownEdit shown(std::move(made));
        QDateTimeEdit& edit = *shown.edit;
        // Read after setup and before any key, so a refused case can check that the value did not
        // move at all.
        const QDateTime before = edit.dateTime();
        QSignalSpy changes(&edit, &QDateTimeEdit::dateTimeChanged);
        shown.StartAt(c.Start);
        QTest::keyClicks(&edit, QString::fromLatin1(c.Keys));
        // Nothing is taken while the keys come.
        EXPECT_EQ(changes.count(), 0);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.Shown));
        if (c.Taken.isValid()) {
            // For time cases the December date only keeps Taken valid; only the time part is
            // compared.
            if (c.Kind == Time)
                EXPECT_EQ(edit.time(), c.Taken.time());
            else
                EXPECT_EQ(edit.dateTime(), c.Taken);
            // (Enter itself reports the value once more.)
            EXPECT_GE(changes.count(), 1);
            EXPECT_FALSE(IsMarkedUnreadable(&edit));
        } else {
            // A refusal leaves the value as it was, emits nothing, keeps the mark, and
            // FinishDateTyping reports false while the unreadable text is still there.
            EXPECT_EQ(edit.dateTime(), before);
            EXPECT_EQ(changes.count(), 0);
            EXPECT_TRUE(IsMarkedUnreadable(&edit));
            EXPECT_FALSE(FinishDateTyping(&edit));
        }
    }
}

TEST(DateTypingTest, ATextRefusedStaysForCorrectionUntilEscapePutsTheDateBack)
{
    // The range allows only dates in 2025, so "26 Oct 2030" reads as a date but falls outside the
    // bounds.
    SFieldAndLine shown(QDate(2025, 2, 3), QDate(2025, 1, 1), QDate(2025, 12, 31));
    QDateEdit* const edit = shown.edit;
    QLineEdit* const other = shown.other;
    edit->setFocus(Qt::TabFocusReason);
    QSignalSpy changes(edit, &QDateEdit::dateChanged);

    // A date outside the field's range is refused as an unreadable one is.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("26 Oct 2030"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(IsMarkedUnreadable(edit));
    EXPECT_EQ(edit->date(), QDate(2025, 2, 3));

    // Tab leaves the field, and coming back finds the text and its mark as they were.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("26 Oct 2030"));
    EXPECT_TRUE(IsMarkedUnreadable(edit));
    EXPECT_EQ(edit->date(), QDate(2025, 2, 3));
    QTest::keyClick(other, Qt::Key_Backtab);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("26 Oct 2030"));
    // Coming back with Backtab selects the whole refused text, ready to be typed over.
    EXPECT_EQ(edit->findChild<QLineEdit*>()->selectedText(), edit->text());

    // Corrected by erasing and typing, the mark goes as soon as the text reads.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(IsMarkedUnreadable(edit));
    // "26 Oct 2025" reads and is in range, so the mark clears, but no change signal comes until
    // the date is taken.
    QTest::keyClicks(edit, QStringLiteral("25"));
    EXPECT_FALSE(IsMarkedUnreadable(edit));
    EXPECT_EQ(changes.count(), 0);
    // Up first takes the typed date, giving one signal, and then steps the value, giving a second;
    // the test checks only the month and the year.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->date().month(), 10);
    EXPECT_EQ(edit->date().year(), 2025);
    EXPECT_EQ(changes.count(), 2) << "taken, then stepped";

    // Escape gives up what was typed.
    edit->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(edit, QStringLiteral("Okt"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(IsMarkedUnreadable(edit));
    // This is the date taken by Up, which the refused "Okt" text never replaced.
    const QDate kept = edit->date();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(IsMarkedUnreadable(edit));
    EXPECT_EQ(edit->date(), kept);
    // Escape rewrites the text from the kept date in the field's own format, using the C locale.
    EXPECT_EQ(edit->text(), QLocale::c().toString(kept, QStringLiteral("d MMM yyyy")));

    // A text that reads is taken when the field is left.
    edit->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(edit, QStringLiteral("7"));
    // Moving the focus away with a mouse reason takes a readable text without any Enter.
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(edit->date().day(), 7);
    EXPECT_FALSE(IsMarkedUnreadable(edit));
}

TEST(DateTypingTest, AMarkedFieldShowsDarkRedOnLightRed)
{
    QDateEdit edit(QDate(2025, 2, 3));
    edit.setDisplayFormat(QStringLiteral("d MMM yyyy"));
    CDateTyping::Install(&edit);
    edit.resize(200, edit.sizeHint().height());
    edit.show();
    edit.setFocus();
    QApplication::processEvents();
    const QColor plainBase = edit.palette().color(QPalette::Base);
    // Typing "31" over the day of 3 Feb 2025 gives "31 Feb 2025", a day that February lacks.
    edit.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&edit, QStringLiteral("31"));
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_TRUE(IsMarkedUnreadable(&edit));
    // Without the keyboard the field keeps the text and the mark, and draws no cursor.
    edit.clearFocus();
    ASSERT_EQ(edit.text(), QStringLiteral("31 Feb 2025"));
    ASSERT_TRUE(IsMarkedUnreadable(&edit));
    // Removes the selection highlight, so the grabbed pixels show the mark's own colours.
    edit.findChild<QLineEdit*>()->deselect();
    const QImage marked =
        shots::GrabAndSave(edit, QStringLiteral("gallery"), QStringLiteral("date-edit-unreadable"));
    const QLineEdit& line = *edit.findChild<QLineEdit*>();
    const QRect text = line.geometry();
    // The x where the text ends, in the edit's coordinates, plus 4 pixels of slack; the background
    // is sampled 10 pixels past it.
    const int textEnd = text.left() + line.fontMetrics().horizontalAdvance(line.text()) + 4;
    // Behind the text, and past it.
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(marked, textEnd + 10, text.center().y()),
                                  QColor(255, 218, 218)));
    // The text itself in dark red: its darkest pixel is far redder than it is green.
    QColor darkest(255, 255, 255);
    // Searches the text's area for its darkest pixel, which should lie on a glyph stroke rather
    // than on the background.
    for (int x = text.left(); x < textEnd; ++x) {
        for (int y = text.top(); y <= text.bottom(); ++y) {
            const QColor pixel = shots::PixelAt(marked, x, y);
            if (pixel.lightness() < darkest.lightness())
                darkest = pixel;
        }
    }
    EXPECT_GT(darkest.red() - darkest.green(), 90) << darkest.name().toStdString();

    // Escape gives the field its own colours back.
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_FALSE(IsMarkedUnreadable(&edit));
    EXPECT_EQ(edit.palette().color(QPalette::Base), plainBase);
    // WA_SetPalette being false shows that the mark's palette was removed rather than replaced by
    // a copy of the plain one.
    EXPECT_FALSE(edit.testAttribute(Qt::WA_SetPalette));
}

TEST(DateTypingTest, ACalendarTakesADateTypedInItsLine)
{
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2025, 12, 3));
    calendar.setDateRange(QDate(2000, 1, 1), QDate(2025, 12, 31));
    // The format given here is "dd MMMM yyyy", yet the cases also take short month names,
    // single-digit days and lowercase text.
    CCalendarTyping* typing = CCalendarTyping::Install(&calendar, QStringLiteral("dd MMMM yyyy"));
    ASSERT_NE(typing, nullptr);
    QSignalSpy typed(typing, &CCalendarTyping::DateTyped);
    calendar.show();
    calendar.activateWindow();
    QApplication::processEvents();
    // The calendar's day grid is its QTableView child; keys sent to it open the typing line.
    auto* days = calendar.findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QLineEdit* line = typing->GetLine();
    // Recorded so each case can check that closing the line brings the calendar back to this
    // geometry and leaves the days at this size.
    const QRect shown = calendar.geometry();
    const QSize daysSize = days->size();

    struct SCase
    {
        const char* Keys;
        QDate Taken; // invalid: refused
        const char* Shown;
    };
    // The range ends on 31 Dec 2025, so "26 Oct 2030" reads as a date but is refused for its
    // bound.
    const SCase cases[] = {
        {"26 Oct 2021", QDate(2021, 10, 26), "26 Oct 2021"},
        {"5 October 2021", QDate(2021, 10, 5), "5 October 2021"},
        {"7 march 2021", QDate(2021, 3, 7), "7 march 2021"},
        {"7 March", {}, "7 March"},
        {"31 February 2021", {}, "31 February 2021"},
        {"26 Okt 2021", {}, "26 Okt 2021"},
        {"26 Oct 2030", {}, "26 Oct 2030"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        const QDate before = calendar.selectedDate();
        // The count before this case; each taken date has to add exactly one report.
        const int reports = int(typed.count());
        days->setFocus();
        // The first key opens the line, which has the keyboard from then on.
        const QString keys = QString::fromLatin1(c.Keys);
        // Only the first character goes to the day grid; the rest are sent to the line, which has
        // the focus by then.
        QTest::keyClicks(days, keys.left(1));
        ASSERT_TRUE(line->isVisible());
        EXPECT_TRUE(line->hasFocus());
        // Under the days, which keep their size: the calendar grew by the line.
        EXPECT_GE(line->mapTo(&calendar, QPoint(0, 0)).y(),
                  days->mapTo(&calendar, QPoint(0, days->height())).y());
        EXPECT_EQ(days->size(), daysSize);
        QTest::keyClicks(line, keys.mid(1));
        EXPECT_EQ(line->text(), QString::fromLatin1(c.Shown));
        QTest::keyClick(line, Qt::Key_Return);
        if (c.Taken.isValid()) {
            EXPECT_FALSE(line->isVisible());
            EXPECT_EQ(calendar.geometry(), shown);
            EXPECT_EQ(calendar.selectedDate(), c.Taken);
            // ASSERT rather than EXPECT, so that typed.last() is not read when no report arrived.
            ASSERT_EQ(typed.count(), reports + 1);
            EXPECT_EQ(typed.last().at(0).toDate(), c.Taken);
        } else {
            EXPECT_TRUE(line->isVisible());
            EXPECT_TRUE(IsMarkedUnreadable(line));
            EXPECT_EQ(calendar.selectedDate(), before);
            EXPECT_EQ(typed.count(), reports);
            EXPECT_FALSE(FinishDateTyping(&calendar));
            // Escape closes the line and leaves the calendar as it was.
            QTest::keyClick(line, Qt::Key_Escape);
            EXPECT_FALSE(line->isVisible());
            EXPECT_EQ(calendar.geometry(), shown);
            EXPECT_FALSE(IsMarkedUnreadable(line));
            EXPECT_TRUE(days->hasFocus());
            EXPECT_EQ(calendar.selectedDate(), before);
        }
    }
    // The last case's Escape closed the line, and with nothing pending FinishDateTyping now
    // succeeds.
    EXPECT_TRUE(FinishDateTyping(&calendar));
}

TEST(DateTypingTest, ARefusedFieldSaysWhyInItsToolTip)
{
    struct SCase
    {
        const char* Keys;
        bool Named;   // the field names its bounds
        // An unbounded QDateEdit keeps Qt's default minimum date of 14 Sep 1752, which the last
        // case's message names.
        bool Bounded; // the field has bounds of its own
        const char* Why;
    };
    // A field showing 15 Nov 2021, between 1 Oct 2021 and 31 Dec 2021 when bounded.
    const SCase cases[] = {
        {"31 Nov 2021", false, true, "Cannot be read as a date in the form 15 Nov 2021"},
        {"9 Okt 2021", true, true, "Cannot be read as a date in the form 15 Nov 2021"},
        {"30 Sep 2021", false, true, "Before the first date allowed, 1 Oct 2021"},
        {"1 Jan 2022", false, true, "After the last date allowed, 31 Dec 2021"},
        {"30 Sep 2021", true, true, "Before the start date, 1 Oct 2021"},
        {"1 Jan 2022", true, true, "After the end date, 31 Dec 2021"},
        // A bound the field was not given is no one's date.
        {"1 Jan 1700", true, false, "Before the first date allowed, 14 Sep 1752"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, named %2, bounded %3")
                         .arg(QLatin1StringView(c.Keys))
                         .arg(c.Named)
                         .arg(c.Bounded)
                         .toStdString());
        SShownEdit shown(DateEdit(QDate(2021, 11, 15)));
        QDateTimeEdit& edit = *shown.edit;
        // An own tool tip, set so the test can check that it comes back once the mark goes.
        edit.setToolTip(QStringLiteral("The day the wave starts"));
        if (c.Bounded)
            edit.setDateRange(QDate(2021, 10, 1), QDate(2021, 12, 31));
        if (c.Named) {
            // Of returns the CDateTyping that Install attached to this edit.
            CDateTyping::Of(&edit)->SetBoundTexts(QStringLiteral("Before the start date, %1"),
                                                  QStringLiteral("After the end date, %1"));
        }
        shown.StartAt(kAll);
        QTest::keyClicks(&edit, QString::fromLatin1(c.Keys));
        QTest::keyClick(&edit, Qt::Key_Return);
        ASSERT_TRUE(IsMarkedUnreadable(&edit));
        EXPECT_EQ(edit.toolTip(), QString::fromLatin1(c.Why));
        // Corrected, the field has its own tool tip back.
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("16 Nov 2021"));
        EXPECT_FALSE(IsMarkedUnreadable(&edit));
        EXPECT_EQ(edit.toolTip(), QStringLiteral("The day the wave starts"));
    }

    // As the text changes under the mark, so does the reason.
    SShownEdit shown(DateEdit(QDate(2021, 11, 15)));
    QDateTimeEdit& edit = *shown.edit;
    edit.setDateRange(QDate(2021, 10, 1), QDate(2021, 12, 31));
    shown.StartAt(kAll);
    QTest::keyClicks(&edit, QStringLiteral("1 Jan 2022"));
    // Leaving the field with Tab refuses the out-of-range text and marks it, just as Enter would.
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(edit.toolTip(), QStringLiteral("After the last date allowed, 31 Dec 2021"));
    edit.selectAll();
    // The refused text is replaced while it is marked; the reason follows the new text at once,
    // with no Enter or Tab.
    QTest::keyClicks(&edit, QStringLiteral("1 Jam 2021"));
    EXPECT_TRUE(IsMarkedUnreadable(&edit));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Cannot be read as a date in the form 15 Nov 2021"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    // This edit never had a tool tip of its own, so Escape leaves it empty.
    EXPECT_TRUE(edit.toolTip().isEmpty());
}

TEST(DateTypingTest, ACalendarsLineSaysWhyADateIsRefused)
{
    QCalendarWidget calendar;
    calendar.setDateRange(QDate(2021, 1, 1), QDate(2026, 12, 15));
    calendar.setSelectedDate(QDate(2026, 12, 15));
    CCalendarTyping* typing = CCalendarTyping::Install(&calendar, QStringLiteral("d MMM yyyy"));
    ASSERT_NE(typing, nullptr);
    calendar.show();
    calendar.activateWindow();
    QApplication::processEvents();
    auto* days = calendar.findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QLineEdit* line = typing->GetLine();
    struct SCase
    {
        const char* Keys;
        const char* Why;
    };
    const SCase cases[] = {
        {"16 Dec 2026", "After the last date allowed, 15 Dec 2026"},
        {"31 Dec 2020", "Before the first date allowed, 1 Jan 2021"},
        {"31 Nov 2026", "Cannot be read as a date in the form 15 Dec 2026"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        days->setFocus();
        const QString keys = QString::fromLatin1(c.Keys);
        QTest::keyClicks(days, keys.left(1));
        ASSERT_TRUE(line->hasFocus());
        QTest::keyClicks(line, keys.mid(1));
        QTest::keyClick(line, Qt::Key_Return);
        ASSERT_TRUE(IsMarkedUnreadable(line));
        EXPECT_EQ(line->toolTip(), QString::fromLatin1(c.Why));
        QTest::keyClick(line, Qt::Key_Escape);
        EXPECT_FALSE(IsMarkedUnreadable(line));
        EXPECT_TRUE(line->toolTip().isEmpty());
    }
}

TEST(DateTypingTest, ADateRefusedForItsBoundsIsTakenWhenTheyMakeRoomForIt)
{
    // Bounded from 1 Nov to 31 Dec 2021, so "30 Sep 2021" is first refused for the lower bound.
    SFieldAndLine shown(QDate(2021, 11, 15), QDate(2021, 11, 1), QDate(2021, 12, 31));
    QDateEdit* const edit = shown.edit;
    QLineEdit* const other = shown.other;
    QSignalSpy changes(edit, &QDateEdit::dateChanged);
    // Focuses, selects all, types and leaves with Tab, so that leaving the field is what refuses
    // the text.
    const auto typeAndLeave = [edit, other](const QString& keys) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_TRUE(other->hasFocus());
    };

    // Refused for the lower bound; a bound that still does not let it in keeps it refused, with
    // the new bound in the mark.
    typeAndLeave(QStringLiteral("30 Sep 2021"));
    ASSERT_TRUE(IsMarkedUnreadable(edit));
    // RecheckDateTyping weighs a refused text against the bounds as they are now; 1 Oct still
    // excludes 30 Sep, and the message names the new bound.
    edit->setMinimumDate(QDate(2021, 10, 1));
    RecheckDateTyping(edit);
    EXPECT_TRUE(IsMarkedUnreadable(edit));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Before the first date allowed, 1 Oct 2021"));
    EXPECT_EQ(edit->text(), QStringLiteral("30 Sep 2021"));
    EXPECT_EQ(changes.count(), 0);
    // Room for it: taken, and the mark gone.
    edit->setMinimumDate(QDate(2021, 9, 1));
    RecheckDateTyping(edit);
    EXPECT_FALSE(IsMarkedUnreadable(edit));
    EXPECT_EQ(edit->date(), QDate(2021, 9, 30));
    EXPECT_EQ(edit->text(), QStringLiteral("30 Sep 2021"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(edit->toolTip().isEmpty());

    // A text that does not read stays refused whatever the bounds.
    typeAndLeave(QStringLiteral("31 Nov 2021"));
    ASSERT_TRUE(IsMarkedUnreadable(edit));
    // With no bounds at all, 31 Nov still does not read, so the mark stays and the date stays at
    // 30 Sep 2021.
    edit->clearMinimumDate();
    edit->clearMaximumDate();
    RecheckDateTyping(edit);
    EXPECT_TRUE(IsMarkedUnreadable(edit));
    EXPECT_EQ(edit->text(), QStringLiteral("31 Nov 2021"));
    EXPECT_EQ(edit->date(), QDate(2021, 9, 30));

    // A date still being typed, not yet refused, waits for its typing to be finished.
    QTest::keyClick(other, Qt::Key_Backtab);
    ASSERT_TRUE(edit->hasFocus());
    // Escape drops the refused text first, so the next keys start from a shown date and not from a
    // marked one.
    QTest::keyClick(edit, Qt::Key_Escape);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2 Dec 2021"));
    // The text is still being typed and has not been refused, so Recheck takes nothing; only Enter
    // does.
    RecheckDateTyping(edit);
    EXPECT_EQ(edit->date(), QDate(2021, 9, 30));
    EXPECT_EQ(edit->text(), QStringLiteral("2 Dec 2021"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->date(), QDate(2021, 12, 2));
}

TEST(DateTypingTest, AnEditDestroyedWhileADateIsTypedInItTakesNothing)
{
    // The edit has the keyboard as it goes: its focus leaves it while it is being destroyed.
    int changes = 0;
    {
        SShownEdit shown(DateEdit(QDate(2021, 11, 15)));
        // The counter lives outside the scope, so it can be read after the edit is gone.
        QObject::connect(shown.edit.get(), &QDateTimeEdit::dateChanged, [&changes] { ++changes; });
        ASSERT_TRUE(shown.edit->hasFocus());
        shown.StartAt(kAll);
        QTest::keyClicks(shown.edit.get(), QStringLiteral("16 Nov 2021"));
        // The keys are still pending when the scope closes, so the destruction happens in the
        // middle of typing.
        ASSERT_TRUE(CDateTyping::Of(shown.edit.get())->IsTyping());
    }
    EXPECT_EQ(changes, 0);
}
