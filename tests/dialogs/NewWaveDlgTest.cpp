#include "dialogs/NewWaveDlg.h"
#include "dialogs/CampaignViewDialogs.h"
#include "dialogs/DialogControls.h"
#include "grid/DateTyping.h"

#include "support/ScriptedWindowServices.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QDateEdit& Picker(const CNewWaveDlg& dialog, int id)
{
    auto* picker = FindControl<QDateEdit>(dialog, id);
    EXPECT_NE(picker, nullptr) << id;
    return *picker;
}

QLineEdit& Name(const CNewWaveDlg& dialog)
{
    return *FindControl<QLineEdit>(dialog, CNewWaveDlg::IDC_NAME);
}

QPushButton& Ok(const CNewWaveDlg& dialog)
{
    return *FindControl<QPushButton>(dialog, CNewWaveDlg::IDC_OK);
}

const QDate kStart(2025, 9, 1);
const QDate kMidPoint(2025, 9, 15);
const QDate kEnd(2025, 10, 1);

// Proposes a wave of those dates and shows the dialog, active, as the program does.
void Propose(CNewWaveDlg& dialog, QDate start, QDate midPoint, QDate end)
{
    dialog.SetStartDate(QDateTime(start, QTime(0, 0)));
    dialog.SetEndDate(QDateTime(end, QTime(0, 0)));
    dialog.SetMidPointDate(QDateTime(midPoint, QTime(0, 0)));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Types a whole date into the picker reached by Tab, then leaves it by Tab.
void TypeDate(QDateEdit& picker, const char* keys)
{
    picker.setFocus(Qt::TabFocusReason);
    picker.selectAll();
    QTest::keyClicks(&picker, QString::fromLatin1(keys));
    QTest::keyClick(&picker, Qt::Key_Tab);
}

} // namespace

TEST(NewWaveDlgTest, OkAndEnterWaitForAName)
{
    CNewWaveDlg dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(Ok(dialog).isEnabled());

    QTest::keyClick(&Name(dialog), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    // The description alone is not enough.
    FindControl<QPlainTextEdit>(dialog, CNewWaveDlg::IDC_DESCRIPTION)
        ->setPlainText(QStringLiteral("Autumn fieldwork\nsecond line"));
    EXPECT_FALSE(Ok(dialog).isEnabled());

    QTest::keyClick(&Name(dialog), Qt::Key_W);
    EXPECT_TRUE(Ok(dialog).isEnabled());
    QTest::keyClick(&Name(dialog), Qt::Key_Backspace);
    EXPECT_FALSE(Ok(dialog).isEnabled());
    QTest::keyClicks(&Name(dialog), QStringLiteral("Winter"));
    QTest::keyClick(&Name(dialog), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Winter"));
    EXPECT_EQ(dialog.GetDescription(), QStringLiteral("Autumn fieldwork\nsecond line"));
    // Without proposed dates the pickers showed today; the dates come back at midnight.
    for (const QDateTime& date :
         {dialog.GetStartDate(), dialog.GetMidPointDate(), dialog.GetEndDate()})
        EXPECT_EQ(date, QDateTime(QDate::currentDate(), QTime(0, 0)));
}

TEST(NewWaveDlgTest, ProposedDatesBoundTheOtherPickers)
{
    struct SCase
    {
        bool Start, End, MidPoint;
    };
    // Dates around today, so that the pickers left on today stay inside the proposed bounds.
    const QDate today = QDate::currentDate();
    const QDate start0 = today.addDays(-10);
    const QDate mid0 = today.addDays(2);
    const QDate end0 = today.addDays(20);
    const QDate noMinimum = QDateEdit().minimumDate();
    const QDate noMaximum = QDateEdit().maximumDate();
    for (const SCase& c :
         {SCase{true, true, true}, SCase{true, false, false}, SCase{false, true, false},
          SCase{false, false, true}, SCase{false, false, false}}) {
        SCOPED_TRACE(QStringLiteral("start %1 end %2 mid %3")
                         .arg(c.Start)
                         .arg(c.End)
                         .arg(c.MidPoint)
                         .toStdString());
        CNewWaveDlg dialog;
        if (c.Start)
            dialog.SetStartDate(QDateTime(start0, QTime(9, 30)));
        if (c.End)
            dialog.SetEndDate(QDateTime(end0, QTime(0, 0)));
        if (c.MidPoint)
            dialog.SetMidPointDate(QDateTime(mid0, QTime(0, 0)));
        dialog.show();
        QApplication::processEvents();
        const QDateEdit& start = Picker(dialog, CNewWaveDlg::IDC_START);
        const QDateEdit& end = Picker(dialog, CNewWaveDlg::IDC_END);
        const QDateEdit& mid = Picker(dialog, CNewWaveDlg::IDC_MID_POINT);
        EXPECT_EQ(start.date(), c.Start ? start0 : today);
        EXPECT_EQ(end.date(), c.End ? end0 : today);
        if (c.MidPoint) {
            EXPECT_EQ(mid.date(), mid0);
        }
        EXPECT_EQ(mid.minimumDate(), c.Start ? start0 : noMinimum);
        EXPECT_EQ(mid.maximumDate(), c.End ? end0 : noMaximum);
        EXPECT_EQ(end.minimumDate(), c.Start ? start0 : noMinimum);
        EXPECT_EQ(end.maximumDate(), noMaximum);
        EXPECT_EQ(start.minimumDate(), noMinimum);
        EXPECT_EQ(start.maximumDate(), c.End ? end0 : noMaximum);
    }
}

TEST(NewWaveDlgTest, MovingTheStartOrTheEndKeepsTheDatesInOrder)
{
    CNewWaveDlg dialog;
    dialog.SetStartDate(QDateTime(kStart, QTime(0, 0)));
    dialog.SetEndDate(QDateTime(kEnd, QTime(0, 0)));
    dialog.SetMidPointDate(QDateTime(kMidPoint, QTime(0, 0)));
    dialog.show();
    QApplication::processEvents();
    QDateEdit& start = Picker(dialog, CNewWaveDlg::IDC_START);
    QDateEdit& end = Picker(dialog, CNewWaveDlg::IDC_END);
    QDateEdit& mid = Picker(dialog, CNewWaveDlg::IDC_MID_POINT);

    // A start after the proposed mid-point: the mid-point cannot go below it any more.
    const QDate laterStart(2025, 9, 20);
    start.setDate(laterStart);
    EXPECT_EQ(mid.minimumDate(), laterStart);
    EXPECT_EQ(mid.maximumDate(), kEnd);
    EXPECT_EQ(mid.date(), laterStart);
    EXPECT_EQ(end.minimumDate(), laterStart);
    mid.setDate(QDate(2025, 9, 2));
    EXPECT_EQ(mid.date(), laterStart);

    // An earlier end pulls the mid-point's upper bound and the start's with it.
    const QDate earlierEnd(2025, 9, 25);
    end.setDate(earlierEnd);
    EXPECT_EQ(mid.maximumDate(), earlierEnd);
    EXPECT_EQ(mid.minimumDate(), laterStart);
    EXPECT_EQ(start.maximumDate(), earlierEnd);
    start.setDate(QDate(2025, 12, 1));
    EXPECT_EQ(start.date(), earlierEnd);

    QTest::keyClicks(&Name(dialog), QStringLiteral("Autumn"));
    QTest::mouseClick(&Ok(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.GetStartDate(), QDateTime(earlierEnd, QTime(0, 0)));
    EXPECT_EQ(dialog.GetMidPointDate(), QDateTime(earlierEnd, QTime(0, 0)));
    EXPECT_EQ(dialog.GetEndDate(), QDateTime(earlierEnd, QTime(0, 0)));
}

TEST(NewWaveDlgTest, ADateTypedInIsCheckedWhenItsEditIsFinishedNotAtEachKey)
{
    const QDate start(2025, 10, 1);
    const QDate mid(2025, 10, 15);
    CNewWaveDlg dialog;
    dialog.SetStartDate(QDateTime(start, QTime(0, 0)));
    dialog.SetEndDate(QDateTime(QDate(2025, 10, 20), QTime(0, 0)));
    dialog.SetMidPointDate(QDateTime(mid, QTime(0, 0)));
    dialog.show();
    QApplication::processEvents();
    QDateEdit& end = Picker(dialog, CNewWaveDlg::IDC_END);
    QDateEdit& midPoint = Picker(dialog, CNewWaveDlg::IDC_MID_POINT);
    end.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    const auto typeDay = [&end](const QString& day) {
        end.setFocus();
        end.setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(&end, day);
    };

    // The user types "31" in the end's day: the "3" alone moves nothing.
    typeDay(QStringLiteral("3"));
    EXPECT_EQ(midPoint.date(), mid) << "clamped at the first key";
    QTest::keyClicks(&end, QStringLiteral("1"));
    QTest::keyClick(&end, Qt::Key_Return);
    EXPECT_EQ(end.date(), QDate(2025, 10, 31));
    EXPECT_EQ(midPoint.date(), mid);
    EXPECT_EQ(midPoint.maximumDate(), QDate(2025, 10, 31));

    // An end before the mid-point, once typed in whole, pulls it along.
    typeDay(QStringLiteral("10"));
    EXPECT_EQ(midPoint.date(), mid);
    QTest::keyClick(&end, Qt::Key_Tab);
    EXPECT_EQ(end.date(), QDate(2025, 10, 10));
    EXPECT_EQ(midPoint.date(), QDate(2025, 10, 10));

    // OK takes a date still being typed, kept in order with the others.
    typeDay(QStringLiteral("5"));
    QTest::keyClicks(&Name(dialog), QStringLiteral("Autumn"));
    Ok(dialog).click();
    EXPECT_EQ(dialog.GetEndDate(), QDateTime(QDate(2025, 10, 5), QTime(0, 0)));
    EXPECT_EQ(dialog.GetMidPointDate(), QDateTime(QDate(2025, 10, 5), QTime(0, 0)));
    EXPECT_EQ(dialog.GetStartDate(), QDateTime(start, QTime(0, 0)));
}

TEST(NewWaveDlgTest, TheDatesTypedAreTheWaveDates)
{
    CNewWaveDlg dialog;
    ASSERT_NO_FATAL_FAILURE(
        Propose(dialog, QDate(2021, 9, 1), QDate(2021, 11, 15), QDate(2021, 12, 31)));
    QTest::keyClicks(&Name(dialog), QStringLiteral("Autumn"));

    // The start clicked at the end of its year, as a user clicks into a field to type in it;
    // the others reached by Tab, which selects their day.
    QDateEdit& start = Picker(dialog, CNewWaveDlg::IDC_START);
    start.setFocus(Qt::MouseFocusReason);
    QLineEdit* line = start.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setCursorPosition(int(line->text().size()) - 1);
    QTest::keyClicks(&start, QStringLiteral("26 Oct 2021"));
    EXPECT_EQ(start.text(), QStringLiteral("26 Oct 2021"));
    struct SCase
    {
        int Id;
        const char* Keys;
    };
    for (const SCase& c : {SCase{CNewWaveDlg::IDC_END, "30 Nov 2021"},
                           SCase{CNewWaveDlg::IDC_MID_POINT, "9 Nov 2021"}}) {
        QDateEdit& picker = Picker(dialog, c.Id);
        picker.setFocus(Qt::TabFocusReason);
        QTest::keyClicks(&picker, QString::fromLatin1(c.Keys));
        EXPECT_EQ(picker.text(), QString::fromLatin1(c.Keys));
    }
    // OK takes the dates still being typed.
    Ok(dialog).click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetStartDate(), QDateTime(QDate(2021, 10, 26), QTime(0, 0)));
    EXPECT_EQ(dialog.GetEndDate(), QDateTime(QDate(2021, 11, 30), QTime(0, 0)));
    EXPECT_EQ(dialog.GetMidPointDate(), QDateTime(QDate(2021, 11, 9), QTime(0, 0)));
}

TEST(NewWaveDlgTest, ADateThatCannotBeTakenKeepsTheDialogOpen)
{
    struct SCase
    {
        const char* Keys;
        const char* Why;
    };
    // Between a start on 1 Oct 2021 and an end on 31 Dec 2021.
    const SCase cases[] = {
        {"31 Nov 2021", "a day November lacks"},
        {"9 Okt 2021", "a month name the picker does not show"},
        {"9 10 2021", "a month as a number where the picker shows a name"},
        {"30 Sep 2021", "before the start"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Why);
        CNewWaveDlg dialog;
        const QDate mid(2021, 11, 15);
        ASSERT_NO_FATAL_FAILURE(Propose(dialog, QDate(2021, 10, 1), mid, QDate(2021, 12, 31)));
        QTest::keyClicks(&Name(dialog), QStringLiteral("Autumn"));
        QDateEdit& midPoint = Picker(dialog, CNewWaveDlg::IDC_MID_POINT);
        midPoint.setFocus(Qt::TabFocusReason);
        QTest::keyClicks(&midPoint, QString::fromLatin1(c.Keys));

        // Neither Enter nor OK takes it: the text stays, marked, in the picker that has the
        // keyboard.
        QTest::keyClick(&midPoint, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        Name(dialog).setFocus();
        Ok(dialog).click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(midPoint.hasFocus());
        EXPECT_TRUE(IsMarkedUnreadable(&midPoint));
        EXPECT_EQ(midPoint.text(), QString::fromLatin1(c.Keys));
        EXPECT_EQ(midPoint.date(), mid);

        // An end taken before the mid-point's date pulls that date along, and leaves the text
        // typed there as it is: Enter in the end (OK) still finds the mid-point refused.
        QDateEdit& end = Picker(dialog, CNewWaveDlg::IDC_END);
        end.setFocus(Qt::TabFocusReason);
        QTest::keyClicks(&end, QStringLiteral("10 Nov 2021"));
        QTest::keyClick(&end, Qt::Key_Return);
        EXPECT_EQ(end.date(), QDate(2021, 11, 10));
        EXPECT_EQ(midPoint.date(), QDate(2021, 11, 10));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(midPoint.hasFocus());
        EXPECT_EQ(midPoint.text(), QString::fromLatin1(c.Keys));
        EXPECT_TRUE(IsMarkedUnreadable(&midPoint));

        // Corrected, it is taken.
        midPoint.selectAll();
        QTest::keyClicks(&midPoint, QStringLiteral("9 Nov 2021"));
        EXPECT_FALSE(IsMarkedUnreadable(&midPoint));
        QTest::keyClick(&midPoint, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.GetMidPointDate(), QDateTime(QDate(2021, 11, 9), QTime(0, 0)));
    }
}

// Escape in a date being typed gives the field its date back and leaves the dialog open with
// what was typed elsewhere; the next Escape closes it.
TEST(NewWaveDlgTest, EscapeInADateBeingTypedGivesUpTheTypingAloneThenClosesTheDialog)
{
    for (const char* keys : {"31 Nov 2021", "9 Nov"}) {
        SCOPED_TRACE(keys);
        CNewWaveDlg dialog;
        ASSERT_NO_FATAL_FAILURE(Propose(dialog, kStart, kMidPoint, kEnd));
        QTest::keyClicks(&Name(dialog), QStringLiteral("Autumn"));
        QDateEdit& midPoint = Picker(dialog, CNewWaveDlg::IDC_MID_POINT);
        midPoint.setFocus(Qt::TabFocusReason);
        const QString shown = midPoint.text();
        QTest::keyClicks(&midPoint, QString::fromLatin1(keys));
        ASSERT_NE(midPoint.text(), shown);

        QTest::keyClick(&midPoint, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(midPoint.text(), shown);
        EXPECT_EQ(midPoint.date(), kMidPoint);
        EXPECT_FALSE(IsMarkedUnreadable(&midPoint));
        EXPECT_EQ(Name(dialog).text(), QStringLiteral("Autumn"));

        QTest::keyClick(&midPoint, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    }
}

TEST(NewWaveDlgTest, ADateRefusedForAnotherDateIsTakenOnceThatDateIsCorrected)
{
    // Proposed: a wave from 16 Dec 2026 to 20 Dec 2026; the user types an earlier wave.
    const QDate proposedStart(2026, 12, 16);
    CNewWaveDlg dialog;
    ASSERT_NO_FATAL_FAILURE(
        Propose(dialog, proposedStart, QDate(2026, 12, 18), QDate(2026, 12, 20)));
    QTest::keyClicks(&Name(dialog), QStringLiteral("Wave 2"));
    QDateEdit& start = Picker(dialog, CNewWaveDlg::IDC_START);
    QDateEdit& end = Picker(dialog, CNewWaveDlg::IDC_END);
    QDateEdit& midPoint = Picker(dialog, CNewWaveDlg::IDC_MID_POINT);
    // A start that cannot be read leaves the end's lower bound where it was, so that a good end
    // is refused too: each says why, the end naming the start it cannot see.
    TypeDate(start, "26 Okt 2021");
    TypeDate(end, "30 Nov 2021");
    TypeDate(midPoint, "9 Nov 2021");
    for (QDateEdit* picker : {&start, &end, &midPoint})
        EXPECT_TRUE(IsMarkedUnreadable(picker)) << picker->objectName().toStdString();
    EXPECT_EQ(start.toolTip(), QStringLiteral("Cannot be read as a date in the form 16 Dec 2026"));
    const QString beforeStartTaken = QStringLiteral(
        "Before the start date as last taken, 16 Dec 2026; the start date typed cannot be read");
    EXPECT_EQ(end.toolTip(), beforeStartTaken);
    EXPECT_EQ(midPoint.toolTip(), beforeStartTaken);

    // The start corrected, the end and the mid-point fit: they are taken, unmarked, and bound
    // the others as a date picked would.
    TypeDate(start, "26 Oct 2021");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(start.date(), QDate(2021, 10, 26));
    for (QDateEdit* picker : {&start, &end, &midPoint}) {
        EXPECT_FALSE(IsMarkedUnreadable(picker)) << picker->objectName().toStdString();
        EXPECT_TRUE(picker->toolTip().isEmpty());
    }
    EXPECT_EQ(end.date(), QDate(2021, 11, 30));
    EXPECT_EQ(midPoint.date(), QDate(2021, 11, 9));
    EXPECT_EQ(midPoint.minimumDate(), QDate(2021, 10, 26));
    EXPECT_EQ(midPoint.maximumDate(), QDate(2021, 11, 30));
    EXPECT_EQ(start.maximumDate(), QDate(2021, 11, 30));
    EXPECT_EQ(end.text(), QStringLiteral("30 Nov 2021"));

    // A start refused for coming after the end is taken when the end moves past it.
    TypeDate(start, "1 Dec 2021");
    ASSERT_TRUE(IsMarkedUnreadable(&start));
    EXPECT_EQ(start.toolTip(), QStringLiteral("After the end date, 30 Nov 2021"));
    TypeDate(end, "31 Dec 2021");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(IsMarkedUnreadable(&start));
    EXPECT_EQ(start.date(), QDate(2021, 12, 1));
    EXPECT_EQ(midPoint.date(), QDate(2021, 12, 1)) << "kept after the start";

    Ok(dialog).click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetStartDate(), QDateTime(QDate(2021, 12, 1), QTime(0, 0)));
    EXPECT_EQ(dialog.GetEndDate(), QDateTime(QDate(2021, 12, 31), QTime(0, 0)));
}

TEST(NewWaveDlgTest, TheDatesLineUpWithTheNameAndHoldTheirWidestDate)
{
    CNewWaveDlg dialog;
    dialog.show();
    QApplication::processEvents();
    const QLineEdit& name = Name(dialog);
    const int fieldsLeft = name.mapTo(&dialog, QPoint(0, 0)).x();
    const auto* description = FindControl<QPlainTextEdit>(dialog, CNewWaveDlg::IDC_DESCRIPTION);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->mapTo(&dialog, QPoint(0, 0)).x(), fieldsLeft);
    for (const int id :
         {CNewWaveDlg::IDC_START, CNewWaveDlg::IDC_END, CNewWaveDlg::IDC_MID_POINT}) {
        SCOPED_TRACE(id);
        QDateEdit& picker = Picker(dialog, id);
        EXPECT_EQ(picker.mapTo(&dialog, QPoint(0, 0)).x(), fieldsLeft);
        // The widest date of the picker's form, with room to spare after it in its text box
        // (inside the box's own margins).
        const QFontMetrics metrics = picker.fontMetrics();
        QString widest;
        for (QDate day(2000, 1, 1); day.year() == 2000; day = day.addDays(1)) {
            const QString text = picker.locale().toString(day, picker.displayFormat());
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
        }
        const QLineEdit* line = picker.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        const int room = line->contentsRect().width() - 2 * 2 - metrics.horizontalAdvance(widest);
        EXPECT_GE(room, 2 * metrics.averageCharWidth()) << widest.toStdString();
        // Not much more than that: the box is not stretched with the dialog.
        EXPECT_LE(room, 4 * metrics.averageCharWidth()) << widest.toStdString();
        // The bounds of a picker do not change its width.
        const int width = picker.width();
        picker.setDateRange(QDate(2021, 5, 1), QDate(2021, 5, 31));
        QApplication::processEvents();
        EXPECT_EQ(picker.width(), width);
    }
}

TEST(NewWaveDlgTest, TheDialogsCallHandsTheValuesBack)
{
    CScriptedWindowServices windows;
    CCampaignViewDialogs dialogs;
    SNewWaveDlgValues values;
    values.Start = QDateTime(kStart, QTime(0, 0));
    values.End = QDateTime(kEnd, QTime(0, 0));
    values.MidPoint = QDateTime(kMidPoint, QTime(0, 0));
    bool shot = false;
    QTimer::singleShot(0, [&shot] {
        auto* dialog = qobject_cast<CNewWaveDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add a New Wave to the Campaign..."));
        QTest::keyClicks(&Name(*dialog), QStringLiteral("Autumn"));
        FindControl<QPlainTextEdit>(*dialog, CNewWaveDlg::IDC_DESCRIPTION)
            ->setPlainText(QStringLiteral("Third wave"));
        // Nothing is cut: every control lies inside the dialog.
        for (QWidget* control : dialog->findChildren<QWidget*>())
            if (control->isVisible() && control->parentWidget() == dialog) {
                EXPECT_TRUE(dialog->rect().contains(control->geometry()))
                    << control->objectName().toStdString();
            }
        shot = true;
        QTest::mouseClick(&Ok(*dialog), Qt::LeftButton);
    });
    ASSERT_EQ(dialogs.RunNewWaveDlg(nullptr, values), IDOK);
    EXPECT_TRUE(shot);
    EXPECT_EQ(values.Name, QStringLiteral("Autumn"));
    EXPECT_EQ(values.Description, QStringLiteral("Third wave"));
    EXPECT_EQ(values.Start, QDateTime(kStart, QTime(0, 0)));
    EXPECT_EQ(values.MidPoint, QDateTime(kMidPoint, QTime(0, 0)));
    EXPECT_EQ(values.End, QDateTime(kEnd, QTime(0, 0)));

    // Cancel leaves the values alone.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    values.Name = QStringLiteral("kept");
    EXPECT_EQ(dialogs.RunNewWaveDlg(nullptr, values), IDCANCEL);
    EXPECT_EQ(values.Name, QStringLiteral("kept"));
}

TEST(NewWaveDlgTest, ADateRefusedForAnotherDateNamesItAsLastTakenWhileThatOneIsRefused)
{
    // Proposed: a wave from 10 Dec 2026 to 20 Dec 2026, mid-point 15 Dec.
    CNewWaveDlg dialog;
    ASSERT_NO_FATAL_FAILURE(
        Propose(dialog, QDate(2026, 12, 10), QDate(2026, 12, 15), QDate(2026, 12, 20)));
    QDateEdit& start = Picker(dialog, CNewWaveDlg::IDC_START);
    QDateEdit& end = Picker(dialog, CNewWaveDlg::IDC_END);
    QDateEdit& midPoint = Picker(dialog, CNewWaveDlg::IDC_MID_POINT);
    // The end refused first names the start as it stands; refused afterwards, the start makes
    // the end's tool tip name the start as last taken, and say why the start typed is not.
    TypeDate(end, "5 Dec 2026");
    ASSERT_TRUE(IsMarkedUnreadable(&end));
    EXPECT_EQ(end.toolTip(), QStringLiteral("Before the start date, 10 Dec 2026"));
    TypeDate(start, "26 Okt 2021");
    ASSERT_TRUE(IsMarkedUnreadable(&start));
    EXPECT_EQ(end.toolTip(),
              QStringLiteral("Before the start date as last taken, 10 Dec 2026; the start date "
                             "typed cannot be read"));
    // A start refused for its bound is not one that cannot be read. Its bound is the end as
    // last taken, the end typed being refused too.
    TypeDate(start, "25 Dec 2026");
    ASSERT_TRUE(IsMarkedUnreadable(&start));
    EXPECT_EQ(start.toolTip(), QStringLiteral("After the end date as last taken, 20 Dec 2026; "
                                              "the end date typed is refused"));
    EXPECT_EQ(end.toolTip(), QStringLiteral("Before the start date as last taken, 10 Dec 2026; "
                                            "the start date typed is refused"));
    // The end refused, a mid-point after it names the end as last taken.
    TypeDate(midPoint, "30 Dec 2026");
    EXPECT_EQ(midPoint.toolTip(), QStringLiteral("After the end date as last taken, 20 Dec 2026; "
                                                 "the end date typed is refused"));

    // The start typed as it stood: the end names the start as it stands again.
    TypeDate(start, "10 Dec 2026");
    EXPECT_FALSE(IsMarkedUnreadable(&start));
    EXPECT_EQ(start.date(), QDate(2026, 12, 10));
    EXPECT_TRUE(IsMarkedUnreadable(&end));
    EXPECT_EQ(end.toolTip(), QStringLiteral("Before the start date, 10 Dec 2026"));

    // The start corrected to a date before the end typed: the end is taken, and with it the
    // mid-point's bound; the mid-point, still after it, names the end as it stands.
    TypeDate(start, "1 Dec 2026");
    EXPECT_FALSE(IsMarkedUnreadable(&start));
    EXPECT_FALSE(IsMarkedUnreadable(&end));
    EXPECT_EQ(end.date(), QDate(2026, 12, 5));
    ASSERT_TRUE(IsMarkedUnreadable(&midPoint));
    EXPECT_EQ(midPoint.toolTip(), QStringLiteral("After the end date, 5 Dec 2026"));
}

TEST(NewWaveDlgTest, TabGoesFromFieldToFieldAndLeftAndRightFromPartToPart)
{
    CNewWaveDlg dialog;
    ASSERT_NO_FATAL_FAILURE(
        Propose(dialog, QDate(2026, 12, 10), QDate(2026, 12, 15), QDate(2026, 12, 20)));
    QTest::keyClicks(&Name(dialog), QStringLiteral("Winter"));
    QDateEdit& start = Picker(dialog, CNewWaveDlg::IDC_START);
    QDateEdit& end = Picker(dialog, CNewWaveDlg::IDC_END);
    QDateEdit& midPoint = Picker(dialog, CNewWaveDlg::IDC_MID_POINT);
    const auto selected = [](const QDateEdit& picker) {
        return picker.findChild<QLineEdit*>()->selectedText();
    };

    // From the name, through the description, into the start: its day selected.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(start.hasFocus());
    EXPECT_EQ(selected(start), QStringLiteral("10"));
    // Right and Left go from part to part, and stop at the ends; Up steps the part selected.
    struct SStep
    {
        Qt::Key Key;
        const char* Selected;
    };
    for (const SStep& step : {SStep{Qt::Key_Right, "Dec"}, SStep{Qt::Key_Right, "2026"},
                              SStep{Qt::Key_Right, "2026"}, SStep{Qt::Key_Left, "Dec"}}) {
        QTest::keyClick(&start, step.Key);
        EXPECT_TRUE(start.hasFocus());
        EXPECT_EQ(selected(start), QString::fromLatin1(step.Selected));
    }
    QTest::keyClick(&start, Qt::Key_Down);
    EXPECT_EQ(start.date(), QDate(2026, 11, 10));

    // Tab from any part goes to the next field, Shift+Tab to the one before.
    QTest::keyClick(&start, Qt::Key_Tab);
    ASSERT_TRUE(end.hasFocus());
    QTest::keyClick(&end, Qt::Key_Tab);
    ASSERT_TRUE(midPoint.hasFocus());
    QTest::keyClick(&midPoint, Qt::Key_Backtab);
    ASSERT_TRUE(end.hasFocus());
    QTest::keyClick(&end, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(start.hasFocus());
    QTest::keyClick(&start, Qt::Key_Tab);
    ASSERT_TRUE(end.hasFocus());

    // A part typed is taken on Tab, which goes on to the next field all the same; so is a text
    // refused, which stays marked.
    EXPECT_EQ(selected(end), QStringLiteral("20"));
    QTest::keyClicks(&end, QStringLiteral("28"));
    QTest::keyClick(&end, Qt::Key_Tab);
    EXPECT_TRUE(midPoint.hasFocus());
    EXPECT_EQ(end.date(), QDate(2026, 12, 28));
    EXPECT_EQ(midPoint.maximumDate(), QDate(2026, 12, 28));
    midPoint.selectAll();
    QTest::keyClicks(&midPoint, QStringLiteral("31 Nov 2026"));
    QTest::keyClick(&midPoint, Qt::Key_Tab);
    EXPECT_FALSE(midPoint.hasFocus());
    EXPECT_TRUE(Ok(dialog).hasFocus());
    EXPECT_TRUE(IsMarkedUnreadable(&midPoint));
    EXPECT_EQ(midPoint.text(), QStringLiteral("31 Nov 2026"));
}
