/*
 * Tests the multi control, which takes over a dialog placeholder and hosts a single child of a
 * chosen type: an edit, a static, a drop list, a check box, a date-time picker or a browse edit,
 * with an optional label in front. SMulti builds that setup with host ID 1133 and shows the
 * dialog. Each test changes the type or style and checks how the text converts for that child and
 * survives rebuilds. It also checks how enabling and hiding change the focus policy and the
 * children, and that child events come back through the Command signal under the host's own ID.
 * The last test uses a main window to check the tool tip limit and the status bar prompt.
 */
#include "ControlsTestSupport.h"

#include "controls/BrowseEdit.h"
#include "controls/HistoryCombo.h"
#include "controls/MultiCtrl.h"
#include "controls/WindowStyles.h"
#include "grid/DateTyping.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// A dialog's placeholder taken over by a multi control.
struct SMulti
{
    // The default caption carries a & mnemonic, so the label tests can see it kept or dropped.
    explicit SMulti(const QString& caption = QStringLiteral("&Name"))
    {
        dialog.resize(400, 100);
        multi = new CMultiCtrl(&dialog);
        multi->setGeometry(10, 10, 300, 24);
        // The ID that every Command signal in these tests is expected to carry.
        multi->SetDlgCtrlID(1133);
        // Turns the placeholder into a labelled control from the caption; the tests expect an edit
        // when no type has been set.
        multi->SubclassPlaceholder(caption);
        ShowActive(dialog);
    }
    // GetChild gives null when there is no label, and qobject_cast passes that null on.
    QLabel* Label() const { return qobject_cast<QLabel*>(multi->GetChild(CMultiCtrl::ID_LABEL)); }
    QWidget dialog;
    CMultiCtrl* multi = nullptr;
};
} // namespace

TEST(MultiCtrl, PlaceholderBecomesALabelledEdit)
{
    SMulti s;
    EXPECT_EQ(s.multi->GetType(), CMultiCtrl::MCT_EDIT);
    ASSERT_NE(s.Label(), nullptr);
    // A colon is added to the caption, and the label's buddy lets the & mnemonic move focus to the
    // edit.
    EXPECT_EQ(s.Label()->text(), QStringLiteral("&Name:"));
    EXPECT_EQ(s.Label()->buddy(), s.multi->GetChildAt()); // Alt+N reaches the edit
    EXPECT_EQ(s.multi->GetWindowText(), QStringLiteral("&Name"));
    EXPECT_GT(s.multi->GetChildAt()->x(), 0);
    s.multi->SetType(CMultiCtrl::MCT_STATIC);
    // A static child takes no focus, so the & is dropped from both the label and the window text,
    // and the host leaves the tab order.
    EXPECT_EQ(s.Label()->text(), QStringLiteral("Name:"));
    EXPECT_EQ(s.multi->GetWindowText(), QStringLiteral("Name"));
    EXPECT_FALSE(s.multi->focusPolicy() & Qt::TabFocus);

    // An empty caption sets MCS_NOLABEL and lets the child start at the host's left edge.
    SMulti bare{QString()};
    EXPECT_TRUE(bare.multi->GetCtrlStyle() & CMultiCtrl::MCS_NOLABEL);
    EXPECT_EQ(bare.multi->GetChildAt()->x(), 0);
}

TEST(MultiCtrl, RebuildsKeepTheText)
{
    SMulti s;
    // The second argument adds edit styles and the third removes them; ES_NUMBER admits digits
    // only.
    s.multi->SetType(CMultiCtrl::MCT_EDIT, ES_NUMBER, 0);
    auto* numeric = qobject_cast<QLineEdit*>(s.multi->GetChildAt());
    ASSERT_NE(numeric, nullptr);
    QTest::keyClicks(numeric, QStringLiteral("12ab3"));
    EXPECT_EQ(s.multi->GetText(), QStringLiteral("123")); // digits only
    // Removing ES_NUMBER rebuilds the child, and the text typed so far is carried over.
    s.multi->SetType(CMultiCtrl::MCT_EDIT, 0, 0);
    EXPECT_EQ(s.multi->GetText(), QStringLiteral("123"));
    // A multi-line edit fills the whole height.
    s.multi->SetType(CMultiCtrl::MCT_EDIT, ES_MULTILINE | ES_WANTRETURN, 0);
    auto* lines = qobject_cast<QPlainTextEdit*>(s.multi->GetChildAt());
    ASSERT_NE(lines, nullptr);
    // The multi-line child is as tall as the host, not one line high.
    EXPECT_EQ(lines->height(), s.multi->height());
    EXPECT_EQ(s.multi->GetText(), QStringLiteral("123"));
    // The removed styles take a bit out of the child's style: no read-only edit any more.
    s.multi->SetCtrlStyle(s.multi->GetCtrlStyle() | CMultiCtrl::MCS_READONLY);
    lines = qobject_cast<QPlainTextEdit*>(s.multi->GetChildAt());
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->isReadOnly());
    // Without the multi-line styles the child is a QLineEdit again, and removing ES_READONLY
    // leaves it editable in spite of MCS_READONLY.
    s.multi->SetType(CMultiCtrl::MCT_EDIT, 0, ES_READONLY);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(s.multi->GetChildAt())->isReadOnly());
    EXPECT_EQ(s.multi->GetText(), QStringLiteral("123"));
}

TEST(MultiCtrl, DropListHistory)
{
    SMulti s;
    // An edit keeps no history: -1, and the text stays empty.
    EXPECT_EQ(s.multi->AddHistoryString(QStringLiteral("x")), -1);
    EXPECT_EQ(s.multi->GetText(), QString());
    s.multi->SetType(CMultiCtrl::MCT_DROPLIST);
    // Each string goes in at index 0 and becomes current, so "True" ends up first and shown.
    EXPECT_EQ(s.multi->AddHistoryString(QStringLiteral("False")), 0);
    EXPECT_EQ(s.multi->AddHistoryString(QStringLiteral("True")), 0);
    EXPECT_EQ(s.multi->GetComboBox()->itemText(0), QStringLiteral("True"));
    EXPECT_EQ(s.multi->GetText(), QStringLiteral("True"));
    // SetText matches a list entry case-insensitively and reads back in the entry's own spelling.
    s.multi->SetText(QStringLiteral("false"));
    EXPECT_EQ(s.multi->GetText(), QStringLiteral("False"));
    // Text matching no entry leaves the combo box with no current item.
    s.multi->SetText(QStringLiteral("Maybe"));
    EXPECT_EQ(s.multi->GetComboBox()->currentIndex(), -1);
    QSignalSpy commands(s.multi, &CMultiCtrl::Command);
    // setCurrentIndex does not emit activated, so the test emits it as a user's pick would; the
    // host passes it on as CBN_SELCHANGE.
    s.multi->GetComboBox()->setCurrentIndex(1);
    Q_EMIT s.multi->GetComboBox()->activated(1);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 1133);
    EXPECT_EQ(commands.at(0).at(1).toInt(), CBN_SELCHANGE);
}

TEST(MultiCtrl, CheckBoxTexts)
{
    SMulti s;
    s.multi->SetType(CMultiCtrl::MCT_CHECKBOX);
    // A check box shows the caption itself, so no separate label is made.
    auto* box = qobject_cast<QCheckBox*>(s.multi->GetChild(CMultiCtrl::ID_BUTTON));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(s.multi->GetChild(CMultiCtrl::ID_LABEL), nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("&Name"));
    struct SCase
    {
        const char* Text;
        Qt::CheckState State;
        const char* ReadBack;
    };
    // Only "1" and "-1" set a state; any other text, "TRUE" included, unchecks the box and reads
    // back empty. The order matters: the last "1" checks the box coming from the indeterminate
    // state.
    const SCase cases[] = {
        {"1", Qt::Checked, "1"},     {"", Qt::Unchecked, ""},
        {"TRUE", Qt::Unchecked, ""}, {"-1", Qt::PartiallyChecked, "-1"},
        {"1", Qt::Checked, "1"},
    };
    for (const SCase& c : cases) {
        s.multi->SetText(QString::fromLatin1(c.Text));
        EXPECT_EQ(box->checkState(), c.State) << c.Text;
        EXPECT_EQ(s.multi->GetText(), QString::fromLatin1(c.ReadBack)) << c.Text;
    }
    // "-1" made the box three-state; a user's clicks never come back to indeterminate.
    EXPECT_TRUE(box->isTristate());
    s.multi->SetText(QStringLiteral("-1"));
    QSignalSpy commands(s.multi, &CMultiCtrl::Command);
    // From indeterminate, clicks alternate unchecked and checked, and each click is reported as
    // BN_CLICKED.
    for (const Qt::CheckState expected : {Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Checked}) {
        box->click();
        EXPECT_EQ(box->checkState(), expected);
    }
    EXPECT_EQ(commands.count(), 4);
    EXPECT_EQ(commands.at(0).at(1).toInt(), BN_CLICKED);
}

TEST(MultiCtrl, DateTimePickerWithoutADate)
{
    SMulti s;
    s.multi->SetType(CMultiCtrl::MCT_DATETIME);
    const QDateTime when(QDate(2006, 3, 4), QTime(5, 6));
    // Text in the locale's short format reads back unchanged; unparseable or empty text leaves the
    // picker with no date, read back as an empty string.
    s.multi->SetText(QLocale().toString(when, QLocale::ShortFormat));
    EXPECT_EQ(s.multi->GetText(), QLocale().toString(when, QLocale::ShortFormat));
    s.multi->SetText(QStringLiteral("not a date"));
    EXPECT_EQ(s.multi->GetText(), QString());
    s.multi->SetText(QString());
    EXPECT_EQ(s.multi->GetText(), QString());
}

TEST(MultiCtrl, DateTimePickerTakesTheDateTyped)
{
    SMulti s;
    s.multi->SetType(CMultiCtrl::MCT_DATETIME);
    auto* picker = qobject_cast<QDateTimeEdit*>(s.multi->GetChild(CMultiCtrl::ID_DATETIME));
    ASSERT_NE(picker, nullptr);
    const QDateTime when(QDate(2006, 3, 4), QTime(5, 6));
    s.multi->SetText(QLocale().toString(when, QLocale::ShortFormat));
    // Keys are typed in the picker's display format, while GetText answers in the locale's short
    // format.
    const QString format = picker->displayFormat();
    QSignalSpy commands(s.multi, &CMultiCtrl::Command);

    // Over the whole text, from "no date" too; the owner hears of it when it is taken.
    for (const QString& start : {s.multi->GetText(), QString()}) {
        SCOPED_TRACE(start.toStdString());
        s.multi->SetText(start);
        commands.clear();
        picker->setFocus();
        picker->selectAll();
        const QDateTime typed(QDate(2021, 10, 26), QTime(14, 30));
        QTest::keyClicks(picker, QLocale().toString(typed, format));
        // Typing alone sends the owner nothing; Return commits the date and sends at least one
        // Command.
        EXPECT_EQ(commands.count(), 0);
        QTest::keyClick(picker, Qt::Key_Return);
        EXPECT_EQ(picker->dateTime(), typed);
        EXPECT_EQ(s.multi->GetText(), QLocale().toString(typed, QLocale::ShortFormat));
        EXPECT_GE(commands.count(), 1);
    }

    // The owner reading the text takes a date still being typed.
    picker->selectAll();
    const QDateTime newYear(QDate(2020, 1, 1), QTime(0, 0));
    QTest::keyClicks(picker, QLocale().toString(newYear, format));
    EXPECT_EQ(s.multi->GetText(), QLocale().toString(newYear, QLocale::ShortFormat));

    // A day the month lacks: the text stays marked; the control's text is the date it had.
    const QString had = s.multi->GetText();
    picker->selectAll();
    // Changing the day in the typed text from 28 to 31 gives 31 February, a date that does not
    // exist.
    QTest::keyClicks(picker, QLocale()
                                 .toString(QDateTime(QDate(2021, 2, 28), QTime(9, 0)), format)
                                 .replace(QStringLiteral("28"), QStringLiteral("31")));
    EXPECT_EQ(s.multi->GetText(), had);
    EXPECT_TRUE(IsMarkedUnreadable(picker));
}

TEST(MultiCtrl, TabLeavesTheDateTimePickerAndLeftAndRightGoFromPartToPart)
{
    SMulti s;
    s.multi->SetType(CMultiCtrl::MCT_DATETIME);
    auto* next = new QLineEdit(&s.dialog);
    next->setGeometry(10, 50, 300, 24);
    next->show();
    auto* picker = qobject_cast<QDateTimeEdit*>(s.multi->GetChild(CMultiCtrl::ID_DATETIME));
    ASSERT_NE(picker, nullptr);
    s.multi->SetText(
        QLocale().toString(QDateTime(QDate(2006, 3, 4), QTime(5, 6)), QLocale::ShortFormat));
    picker->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picker->hasFocus());
    // At least three sections are needed so two Right keys land on index 2.
    ASSERT_GT(picker->sectionCount(), 2);

    // Right and Left select the next and the previous part, staying in the picker.
    EXPECT_EQ(picker->currentSectionIndex(), 0);
    QTest::keyClick(picker, Qt::Key_Right);
    QTest::keyClick(picker, Qt::Key_Right);
    EXPECT_EQ(picker->currentSectionIndex(), 2);
    // The part reached is selected in the picker's line edit.
    EXPECT_EQ(picker->findChild<QLineEdit*>()->selectedText(),
              picker->sectionText(picker->sectionAt(2)));
    QTest::keyClick(picker, Qt::Key_Left);
    EXPECT_EQ(picker->currentSectionIndex(), 1);
    EXPECT_TRUE(picker->hasFocus());

    // Tab goes on to the next control; Shift+Tab comes back.
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_TRUE(picker->hasFocus());
}

TEST(MultiCtrl, DisablingMapsOntoTheFlagAndTheTabOrder)
{
    SMulti s;
    EXPECT_TRUE(s.multi->focusPolicy() & Qt::TabFocus);
    s.multi->setEnabled(false);
    // Disabling sets MCS_DISABLED, takes the host out of the tab order and disables the child;
    // enabling undoes all three.
    EXPECT_TRUE(s.multi->GetCtrlStyle() & CMultiCtrl::MCS_DISABLED);
    EXPECT_FALSE(s.multi->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(s.multi->GetChildAt()->isEnabled());
    s.multi->setEnabled(true);
    EXPECT_FALSE(s.multi->GetCtrlStyle() & CMultiCtrl::MCS_DISABLED);
    EXPECT_TRUE(s.multi->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(s.multi->GetChildAt()->isEnabled());
    // Hidden: no child at all.
    s.multi->SetCtrlStyle(s.multi->GetCtrlStyle() | CMultiCtrl::MCS_HIDDEN);
    EXPECT_EQ(s.multi->GetActiveChild(), nullptr);
    EXPECT_EQ(s.multi->GetChild(CMultiCtrl::ID_LABEL), nullptr);
}

TEST(MultiCtrl, BrowseEditAndCommandsUnderTheHostsId)
{
    SMulti s;
    QSignalSpy commands(s.multi, &CMultiCtrl::Command);
    // MCS_BROWSE is set alone, replacing the other style bits; the child becomes a browse edit,
    // and GetChildAt then gives null.
    s.multi->SetCtrlStyle(CMultiCtrl::MCS_BROWSE);
    s.multi->SetText(QStringLiteral("/data"));
    CBrowseEdit* browse = s.multi->GetBrowseEdit();
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(s.multi->GetChildAt(), nullptr);
    EXPECT_EQ(browse->GetWindowText(), QStringLiteral("/data"));
    commands.clear();
    // last() is read because other Commands may come before the button's report.
    browse->GetButton()->click();
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_EQ(commands.last().at(0).toInt(), 1133);
    EXPECT_EQ(commands.last().at(1).toInt(), BN_CLICKED);
}

TEST(MultiCtrl, PromptOnTheStatusBarAndAsToolTip)
{
    QMainWindow frame;
    // statusBar() makes the bar, which the prompt test reads.
    frame.statusBar();
    frame.resize(400, 200);
    auto* page = new QWidget(&frame);
    frame.setCentralWidget(page);
    auto* multi = new CMultiCtrl(page);
    multi->setGeometry(10, 10, 300, 24);
    multi->SubclassPlaceholder(QStringLiteral("Value"));
    auto* other = new QLineEdit(page);
    other->setGeometry(10, 50, 100, 24);
    ShowActive(frame);
    // A prompt of 100 characters: the tool tip keeps 79 of them, while the status bar shows it
    // whole.
    const QString prompt(100, u'p');
    multi->SetToolTipText(prompt);
    EXPECT_EQ(multi->toolTip().size(), 79);
    // Focus goes elsewhere first, so focusing the host is a real change of focus.
    other->setFocus();
    QApplication::processEvents();
    multi->setFocus(); // reaches the edit
    EXPECT_TRUE(multi->GetChildAt()->hasFocus());
    QApplication::processEvents();
    EXPECT_EQ(frame.statusBar()->currentMessage(), prompt);
    other->setFocus();
    QApplication::processEvents();
    // When focus leaves, the status bar goes back to "Ready".
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Ready"));
}
