/*
 * Tests the extra grid cell kinds (link, numeric, date-time, combo and check-list, check box) by
 * putting one into a shown grid and driving it with real mouse and key events. SCellGrid builds
 * the grid and installs the class under test at (2, 1). Each test paints it when a click must hit
 * drawn text, clicks or types at pixel positions worked out from fonts, margins and cell
 * rectangles, and reads back cell text, values or editor state. CUrlRecorder takes over the
 * desktop URL handlers for its lifetime, so clicked links are recorded and nothing is launched.
 * When one step ends an editor, posted DeferredDelete events are flushed before the next step
 * looks up a fresh editor with findChild.
 */
#include "GridTestSupport.h"

#include "grid/CheckComboBox.h"
#include "grid/DateTyping.h"
#include "grid/GridCellCheck.h"
#include "grid/GridCellCombo.h"
#include "grid/GridCellDateTime.h"
#include "grid/GridCellNumeric.h"
#include "grid/GridURLCell.h"
#include "grid/InPlaceDateTime.h"
#include "grid/InPlaceEdit.h"
#include "grid/InPlaceList.h"
#include "support/QStringPrinter.h"
#include "widgets/Screenshots.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPainter>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// Keeps the addresses the desktop was asked to open.
class CUrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Registers this object's Open slot for each listed scheme, so QDesktopServices::openUrl calls
    // for them reach Opened and no external program is started.
    CUrlRecorder()
    {
        for (const char* scheme : {"http", "https", "ftp", "mailto", "file", "telnet"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // Unregisters the same schemes, so no handler is left pointing at a destroyed recorder; each
    // test case builds and drops its own recorder.
    ~CUrlRecorder() override
    {
        for (const char* scheme : {"http", "https", "ftp", "mailto", "file", "telnet"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Every URL received, as a full string, in the order it was opened.
    std::vector<QString> Opened;

public Q_SLOTS:
    // Must be a slot because QDesktopServices calls it by the name "Open" given in the
    // constructor.
    void Open(const QUrl& url) { Opened.push_back(url.toString()); }
};

// A shown grid whose cell (2, 1), 260 pixels wide, is of the class given.
struct SCellGrid : SShownGrid
{
    // Widens column 1 and makes row 2 26 pixels high so the cell has room for text, a drop button
    // or a check box. The focus starts on (3, 2), away from the cell, so each test decides when
    // the cell gets focus.
    explicit SCellGrid(const CRuntimeClass& kind) : SShownGrid(5, 3, 1, 1, {420, 200})
    {
        grid.SetColumnWidth(1, 260);
        grid.SetRowHeight(2, 26);
        // ReplaceCell installs a fresh object of the given runtime class, and SetGrid then ties it
        // to this grid.
        grid.ReplaceCell(2, 1, kind.CreateObject());
        grid.GetCell(2, 1)->SetGrid(&grid);
        // Every cell kind gets the same format, so results differ only by class.
        grid.GetCell(2, 1)->SetFormat(0x8824);
        grid.SetFocusCell(3, 2);
    }
    // Unchecked downcast: the caller must ask for the class passed to the constructor, or a base
    // of it.
    template <class Cell> Cell* Cell21() { return static_cast<Cell*>(grid.GetCell(2, 1)); }
    // Paints the grid (cells remember where they were drawn) and returns the picture.
    QImage Paint() { return shots::Grab(grid); }
    // The cell's rectangle in viewport coordinates, the space the mouse events below are sent in.
    CRect Rect() const
    {
        CRect rect;
        grid.GetCellRect(2, 1, rect);
        return rect;
    }
};
} // namespace

TEST(GridUrlCellTest, AClickOpensTheWordUnderItWhenItIsAWebOrMailAddress)
{
    // One case per text and clicked word. Opened is the URL expected, or nullptr when nothing may
    // open.
    struct SCase
    {
        const char* Text;
        int Word; // which blank-separated word is clicked (0-based)
        const char* Opened;
    };
    const SCase cases[] = {
        {"see www.pelko.example now", 1, "http://www.pelko.example"},
        {"see www.pelko.example now", 0, nullptr},
        {"mail mailto:panel@pelko.example", 1, "mailto:panel@pelko.example"},
        {"get ftp.pelko.example", 1, "ftp://ftp.pelko.example"},
        {"at https://pelko.example/a", 1, "https://pelko.example/a"},
        {"file:///etc/passwd", 0, nullptr},
        {"telnet:host", 0, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // A new recorder and grid for each case, so opened URLs and cell state never carry over.
        CUrlRecorder recorder;
        SCellGrid shown(CGridURLCell::classCGridURLCell);
        shown.grid.SetCellText(2, 1, QString::fromLatin1(c.Text));
        // The click is matched against where the text was last drawn, so the cell must be painted
        // first.
        shown.Paint();
        const QString text = QString::fromLatin1(c.Text);
        const QFontMetrics metrics(shown.grid.GetCell(2, 1)->GetFontObject());
        const QStringList words = text.split(QLatin1Char(' '));
        const int before = metrics.horizontalAdvance(words.mid(0, c.Word).join(QLatin1Char(' ')) +
                                                     (c.Word ? QStringLiteral(" ") : QString()));
        const int margin = int(shown.grid.GetCell(2, 1)->GetMargin());
        const CRect rect = shown.Rect();
        // Cell left + margin + before + half the word's width lands on the middle of the clicked
        // word. Ten pixels down stays inside the 26-pixel row.
        const QPoint point(rect.left + margin + before +
                               metrics.horizontalAdvance(words[c.Word]) / 2,
                           rect.top + 10);
        QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, {}, point);
        if (c.Opened)
            EXPECT_EQ(recorder.Opened, std::vector<QString>{QString::fromLatin1(c.Opened)});
        else
            EXPECT_TRUE(recorder.Opened.empty());
    }
}

TEST(GridUrlCellTest, LinksTakeTheLinkColourAndTheHandCursorAndAreNeverEdited)
{
    CUrlRecorder recorder;
    SCellGrid shown(CGridURLCell::classCGridURLCell);
    auto* cell = shown.Cell21<CGridURLCell>();
    shown.grid.SetCellText(2, 1, QStringLiteral("see www.pelko.example"));
    shown.Paint();
    // Text that holds a link is drawn in the link colour.
    EXPECT_EQ(cell->GetTextColour(), cell->GetUrlColour());
    EXPECT_FALSE(CGridURLCell::HasUrl(QStringLiteral("plain words")));

    const CRect rect = shown.Rect();
    // The first move, near the corner, puts the pointer inside the cell. At x = 100 the pointer is
    // over the link and gets the hand. At x = 8 it is over "see" and gets the arrow.
    QTest::mouseMove(shown.grid.viewport(), QPoint(rect.left + 3, rect.top + 3));
    QTest::mouseMove(shown.grid.viewport(), QPoint(rect.left + 100, rect.top + 10));
    EXPECT_EQ(shown.grid.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(shown.grid.viewport(), QPoint(rect.left + 8, rect.top + 10));
    EXPECT_EQ(shown.grid.viewport()->cursor().shape(), Qt::ArrowCursor);

    // F2 on a link cell opens no editor.
    shown.grid.SetFocusCell(2, 1);
    shown.Key(Qt::Key_F2);
    EXPECT_EQ(shown.OpenEditor(), nullptr);
    // With auto-launch turned off, a click on the link opens nothing.
    cell->SetAutoLaunchUrl(false);
    QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left + 100, rect.top + 10));
    EXPECT_TRUE(recorder.Opened.empty());
}

TEST(GridNumericCellTest, TheEditorTakesDigitsOnly)
{
    SCellGrid shown(CGridCellNumeric::classCGridCellNumeric);
    shown.grid.SetCellText(2, 1, QStringLiteral("12"));
    shown.grid.SetFocusCell(2, 1);
    // A printable key on the focused cell opens the editor. Since the end text is "34", the old
    // "12" is replaced and "x" and "a" are both refused.
    shown.Type(QStringLiteral("x"));
    auto* editor = shown.EditorOf<CInPlaceEdit>(2, 1);
    ASSERT_NE(editor, nullptr);
    shown.Type(QStringLiteral("3a4"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(shown.grid.GetCellText(2, 1), QStringLiteral("34"));
}

TEST(GridDateTimeCellTest, TheEditorStepsTheDateAndEscapePutsItBack)
{
    SCellGrid shown(CGridCellDateTime::classCGridCellDateTime);
    auto* cell = shown.Cell21<CGridCellDateTime>();
    const QDateTime start(QDate(2024, 3, 14), QTime(9, 30));
    cell->SetTime(start);
    shown.grid.SetFocusCell(2, 1);

    // Ctrl+Up ends the edit, Up alone steps the date part that has the caret.
    shown.Key(Qt::Key_F2);
    // F2 opened the editor with the cell's current value.
    auto* editor = shown.grid.viewport()->findChild<CInPlaceDateTime*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->dateTime(), start);
    // Up changes the value but keeps editing; Return then commits it and writes the editor's text
    // into the cell.
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_FALSE(editor->IsEnded());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(editor->IsEnded());
    EXPECT_NE(cell->GetTime(), start);
    EXPECT_EQ(shown.grid.GetCellText(2, 1), editor->text());
    // Runs the deferred deletion of the ended editor, so the next findChild cannot return it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Escape keeps both the value and the text.
    const QDateTime edited = cell->GetTime();
    const QString text = shown.grid.GetCellText(2, 1);
    shown.Key(Qt::Key_F2);
    editor = shown.grid.viewport()->findChild<CInPlaceDateTime*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(cell->GetTime(), edited);
    EXPECT_EQ(shown.grid.GetCellText(2, 1), text);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A rejected edit keeps the value too.
    shown.owner.Answer = [](int code) { return code == GVN_ENDLABELEDIT ? -1 : 0; };
    shown.Key(Qt::Key_F2);
    editor = shown.grid.viewport()->findChild<CInPlaceDateTime*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(editor->IsEnded());
    EXPECT_EQ(cell->GetTime(), edited);
    EXPECT_EQ(shown.grid.GetCellText(2, 1), text);
}

TEST(GridDateTimeCellTest, TheEditorTakesTheDateTypedOrStaysOpenForCorrection)
{
    SCellGrid shown(CGridCellDateTime::classCGridCellDateTime);
    auto* cell = shown.Cell21<CGridCellDateTime>();
    const QDateTime start(QDate(2024, 3, 14), QTime(9, 30));
    cell->SetTime(start);
    shown.grid.SetFocusCell(2, 1);

    // The key that opens the editor starts the date typed.
    shown.Type(QStringLiteral("26 Oct 2021"));
    // The short format reads day, abbreviated month and year; the opening key is part of the typed
    // text.
    auto* editor = shown.grid.viewport()->findChild<CInPlaceDateTime*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("26 Oct 2021"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(editor->IsEnded());
    // Only the date is replaced; 9:30 is kept from the old value.
    EXPECT_EQ(cell->GetTime(), QDateTime(QDate(2021, 10, 26), QTime(9, 30)));
    EXPECT_EQ(shown.grid.GetCellText(2, 1), QStringLiteral("26 Oct 2021"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // In the long form a day typed over the day part is taken; the weekday shown follows it.
    cell->SetStyle(DTS_LONGDATEFORMAT);
    // The style changes the editor's display; 26 October 2021 is shown with its weekday.
    shown.Key(Qt::Key_F2);
    editor = shown.grid.viewport()->findChild<CInPlaceDateTime*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Tuesday, 26 October 2021"));
    // The day selected as a double click selects it.
    editor->findChild<QLineEdit*>()->setSelection(int(editor->text().indexOf(u'2')), 2);
    ASSERT_EQ(editor->findChild<QLineEdit*>()->selectedText(), QStringLiteral("26"));
    // "27" typed over the day and then Tab commit it; the weekday in the text follows, so it now
    // reads Wednesday.
    QTest::keyClicks(editor, QStringLiteral("27"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(editor->IsEnded());
    EXPECT_EQ(cell->GetTime(), QDateTime(QDate(2021, 10, 27), QTime(9, 30)));
    EXPECT_EQ(shown.grid.GetCellText(2, 1), QStringLiteral("Wednesday, 27 October 2021"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A month that cannot be read: Enter and Tab leave the editor open, marked; leaving it ends
    // the edit with the old date.
    shown.grid.SetFocusCell(2, 1);
    // The month section is overwritten with a word the date reader does not accept.
    shown.Key(Qt::Key_F2);
    editor = shown.grid.viewport()->findChild<CInPlaceDateTime*>();
    ASSERT_NE(editor, nullptr);
    editor->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(editor, QStringLiteral("Oktober"));
    // Neither key ends the edit: the typed text stays, marked, for correction.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        QTest::keyClick(editor, key);
        EXPECT_FALSE(editor->IsEnded());
        EXPECT_TRUE(IsMarkedUnreadable(editor));
        EXPECT_EQ(editor->text(), QStringLiteral("Wednesday, 27 Oktober 2021"));
    }
    // Giving focus back to the grid ends the edit and keeps the last good date, 27 October.
    shown.grid.setFocus();
    EXPECT_TRUE(editor->IsEnded());
    EXPECT_EQ(cell->GetTime(), QDateTime(QDate(2021, 10, 27), QTime(9, 30)));
    EXPECT_EQ(shown.grid.GetCellText(2, 1), QStringLiteral("Wednesday, 27 October 2021"));
}

TEST(GridComboCellTest, TheListTogglesItemsWithoutClosingAndEndsWithTheCheckedTexts)
{
    // The same behaviour is checked for the plain combo cell and the check-list cell.
    for (const CRuntimeClass* kind :
         {&CGridCellCombo::classCGridCellCombo, &CGridCellCheckCombo::classCGridCellCheckCombo}) {
        SCOPED_TRACE(kind->m_lpszClassName);
        SCellGrid shown(*kind);
        auto* cell = shown.Cell21<CGridCellCombo>();
        cell->SetOptions(
            {QStringLiteral("Coffee shop"), QStringLiteral("Tea room"), QStringLiteral("Kiosk")});
        shown.grid.SetCellText(2, 1, QStringLiteral("Tea room"));
        shown.grid.SetFocusCell(2, 1);
        shown.Key(Qt::Key_F2);
        auto* list = shown.grid.viewport()->findChild<CInPlaceList*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(cell->GetEditWnd(), nullptr);
        QAbstractItemView* view = list->view();
        // The drop-down list is open as soon as F2 is handled.
        ASSERT_TRUE(view->window()->isVisible());
        // The cell's text starts its items checked and stays in the field.
        EXPECT_EQ(list->GetCheck(1), 1);
        // Index 1, "Tea room", started checked from the cell text; index 0 did not.
        EXPECT_EQ(list->GetCheck(0), 0);
        EXPECT_EQ(list->GetWindowText(), QStringLiteral("Tea room"));

        // A click toggles the item and the list stays open; a blank toggles the current one.
        const QRect first = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
        EXPECT_TRUE(view->window()->isVisible());
        EXPECT_EQ(list->GetCheck(0), 1);
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Space);
        EXPECT_EQ(list->GetCheck(1), 0);
        EXPECT_EQ(list->GetWindowText(), QStringLiteral("Coffee shop"));
        EXPECT_EQ(list->currentIndex(), 1);
        // Return ends the edit and writes the field's text into the cell.
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_TRUE(list->IsEnded());
        EXPECT_EQ(shown.grid.GetCellText(2, 1), QStringLiteral("Coffee shop"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Escape puts the text back, whatever was toggled.
        shown.grid.SetCellText(2, 1, QStringLiteral("Other; Kiosk"));
        // "Other" matches no option, so only "Kiosk" (index 2) starts checked. Checking item 0
        // then gives "Coffee shop; Kiosk" without "Other", yet Escape restores the whole original
        // text.
        shown.Key(Qt::Key_F2);
        list = shown.grid.viewport()->findChild<CInPlaceList*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCheck(2), 1);
        list->SetCheck(0, true);
        EXPECT_EQ(list->GetWindowText(), QStringLiteral("Coffee shop; Kiosk"));
        QTest::keyClick(list->view(), Qt::Key_Escape);
        EXPECT_EQ(shown.grid.GetCellText(2, 1), QStringLiteral("Other; Kiosk"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(GridComboCellTest, CheckComboShowsTheCheckedItemsJoinedAndRefusesOtherIndexes)
{
    // The check combo on its own, outside any grid.
    CCheckComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // With nothing checked the text is empty.
    EXPECT_EQ(combo.GetWindowText(), QString());
    // SetCheck returns the index it changed, and checked items are joined by "; " in list order.
    // Index 3 is past the end, and both it and GetCheck(-1) give -1 without touching the text.
    EXPECT_EQ(combo.SetCheck(0, true), 0);
    EXPECT_EQ(combo.SetCheck(2, true), 2);
    EXPECT_EQ(combo.GetWindowText(), QStringLiteral("a; c"));
    EXPECT_EQ(combo.SetCheck(3, true), -1);
    EXPECT_EQ(combo.GetCheck(-1), -1);
    EXPECT_EQ(combo.GetWindowText(), QStringLiteral("a; c"));
}

TEST(GridComboCellTest, TheDropButtonShowsOnlyOnACellLargeEnoughThatCanBeEdited)
{
    // The button is drawn in the button colour at the cell's right edge, the text stops before
    // it.
    const auto rightEdge = [](CGridCtrl& grid, int width, int height) {
        grid.SetColumnWidth(1, width);
        grid.SetRowHeight(2, height);
        // Draws only the cell, at the given size, into a white 300x100 image. It then samples 4
        // pixels in from the right edge at mid-height, where the button would be.
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        grid.GetCell(2, 1)->Draw(&painter, 2, 1, CRect(0, 0, width - 1, height - 1), true);
        painter.end();
        return image.pixelColor(width - 4, height / 2);
    };
    SCellGrid shown(CGridCellCombo::classCGridCellCombo);
    // The button's size follows the scroll bar extent. A width or height 2 pixels below it leaves
    // no room, so the sample stays white.
    const int extent = shown.grid.ScrollBarExtent();
    EXPECT_NE(rightEdge(shown.grid, 120, 26), QColor(Qt::white));
    EXPECT_EQ(rightEdge(shown.grid, extent - 2, 26), QColor(Qt::white));
    EXPECT_EQ(rightEdge(shown.grid, 120, extent - 2), QColor(Qt::white));
    // In a grid that cannot be edited, no button is drawn even at full size.
    shown.grid.SetEditable(false);
    EXPECT_EQ(rightEdge(shown.grid, 120, 26), QColor(Qt::white));
}

TEST(GridCheckCellTest, TheTextStartsAfterTheBoxAndOnlyAClickOnTheBoxToggles)
{
    SCellGrid shown(CGridCellCheck::classCGridCellCheck);
    auto* cell = shown.Cell21<CGridCellCheck>();
    shown.grid.SetCellText(2, 1, QStringLiteral("Visited"));
    shown.Paint();
    // The box placement is relative to the cell: the clicks below add it to the cell's left and
    // top.
    const CRect box = cell->GetCheckPlacement();
    const int margin = int(cell->GetMargin());
    EXPECT_EQ(box.Width(), shown.grid.ScrollBarExtent());
    CRect text(0, 0, 200, 20);
    cell->GetTextRect(text);
    // The text starts after the box and one margin on each side of it.
    EXPECT_EQ(text.left, box.Width() + 2 * margin);

    const CRect rect = shown.Rect();
    // A click 30 pixels right of the box, on the text, leaves the check off; a click 3 pixels
    // inside the box turns it on.
    QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left + box.right + 30, rect.top + box.top + 3));
    EXPECT_FALSE(cell->GetCheck());
    QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, {},
                      QPoint(rect.left + box.left + 3, rect.top + box.top + 3));
    EXPECT_TRUE(cell->GetCheck());
    // Fitting makes room for the box and its margins both ways.
    shown.grid.SetCellText(2, 2, QStringLiteral("Visited"));
    // (2, 2) keeps the default cell kind, so the difference in extents is the box with its two
    // margins, added to both width and height.
    const CSize plain = shown.grid.GetCell(2, 2)->GetCellExtent(nullptr);
    const CSize checked = cell->GetCellExtent(nullptr);
    EXPECT_EQ(checked.cx, plain.cx + box.Width() + 2 * margin);
    EXPECT_EQ(checked.cy, plain.cy + box.Width() + 2 * margin);
}

#include "GridExtraCellsTest.moc"
