/*
 * Tests the report window that ShowReportDlg opens and the save path of CReportDlg. They cover its
 * placement over a main window, its layout when resized, scrolling from the keyboard, closing with
 * Escape or the Close button, and UTF-8 saving. Every test first creates scripted window services:
 * Choices supplies the file chooser's answer, ChooserCalls logs each chooser call, and Prompts and
 * PromptTypes record message boxes. Shown report windows delete themselves when closed, so the
 * tests hold them in QPointer and send deferred deletes explicitly to see them go. The last test
 * subclasses the services so the main window is reactivated after each chooser and message box.
 */
#include "dialogs/ReportDlg.h"

#include "controls/SimpleBrowser.h"
#include "support/ScriptedWindowServices.h"
#include "widgets/Screenshots.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// The volume name and path have accented letters, a dash and a Greek letter, so both display and
// saving must carry them through UTF-8, as the meta tag declares.
const QString kReport = QStringLiteral(
    "<html><head><meta charset=\"UTF-8\"></head><body>"
    "<h2>Source File Problems</h2><p>The source of the volume \"Été 2024 – Ω\" is missing:</p>"
    "<p>/data/été/wave1.zoz</p></body></html>");

// Gives an empty array when the file cannot be opened, so a missing file compares as empty instead
// of stopping the test.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window services with the window system's part in a save: the file chooser and the message
// box are windows of the main window, which is made active when they close.
class CChoosersOfTheMainWindow final : public CScriptedWindowServices
{
public:
    // Only a reference is kept, so the main window must outlive this object; in the test that uses
    // it, the main window is declared first.
    explicit CChoosersOfTheMainWindow(QWidget& main) : m_main(main) {}

    // The scripted answer is taken first, and then activation moves to the main window, so the
    // report window has to win activation back by itself.
    QString ChooseFileToSave(const QString& initialPath, const QString& filter,
                             const QString& defaultExtension) override
    {
        const QString path =
            CScriptedWindowServices::ChooseFileToSave(initialPath, filter, defaultExtension);
        ActivateMain();
        return path;
    }
    // Message boxes hand activation back to the main window in the same way; in the failed-save
    // case this happens after the chooser has already done so.
    int MessageBox(const QString& text, unsigned type) override
    {
        const int answer = CScriptedWindowServices::MessageBox(text, type);
        ActivateMain();
        return answer;
    }

private:
    // Waits with qWaitFor's default timeout; EXPECT records a failure but lets the test go on.
    void ActivateMain()
    {
        m_main.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &m_main; }));
    }

    QWidget& m_main;
};

} // namespace

// A report shown over a main window is visible and not modal, keeps its title, kind and HTML, and
// is centred on the main window's frame.
TEST(ReportDlg, ShowsItsReportCentredOnTheMainWindow)
{
    CScriptedWindowServices windows;
    QMainWindow main;
    main.setGeometry(50, 40, 1200, 800);
    main.show();
    QPointer<CReportDlg> dialog =
        ShowReportDlg(QStringLiteral("Source File Problems"), 3, kReport, &main);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Source File Problems"));
    EXPECT_EQ(dialog->GetReportKind(), 3);
    EXPECT_EQ(dialog->GetReportHtml(), kReport);
    EXPECT_TRUE(dialog->GetBrowser()->GetBrowserWindow()->toPlainText().contains(
        QStringLiteral("Été 2024 – Ω")));
    // The one-pixel tolerance allows for rounding when an odd frame size is halved.
    EXPECT_NEAR(dialog->frameGeometry().center().x(), main.frameGeometry().center().x(), 1);
    EXPECT_NEAR(dialog->frameGeometry().center().y(), main.frameGeometry().center().y(), 1);
    // Grabs the dialog as an image and also saves it under the given folder and name; the ink
    // checks below read this image.
    const QImage image =
        shots::GrabAndSave(*dialog, QStringLiteral("shots"), QStringLiteral("dialogs-report"));
    // The report's text shows in the browser, the buttons below it.
    const QWidget* browser = dialog->GetBrowser()->GetBrowserWindow();
    // The browser's area, inset by 4 pixels to leave out its frame, must have more than 100 pixels
    // counted by InkCount, showing that text was drawn.
    EXPECT_GT(
        shots::InkCount(image, QRect(browser->mapTo(dialog.data(), QPoint(0, 0)), browser->size())
                                   .adjusted(4, 4, -4, -4)),
        100);
    // Each button must lie wholly inside the image and at or below the browser. Its inside, inset
    // by 3 pixels, must hold more than 5 inked pixels.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const QRect place(button->mapTo(dialog.data(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(image.rect().contains(place));
        // Mapping (0, height) gives the row just below the browser, so "greater than that row
        // minus one" lets a button touch the browser but not overlap it.
        EXPECT_GT(place.top(), browser->mapTo(dialog.data(), QPoint(0, browser->height())).y() - 1);
        EXPECT_GT(shots::InkCount(image, place.adjusted(3, 3, -3, -3)), 5) << "a readable label";
    }

    // Escape closes the window, which deletes itself.
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    // Closing posts a deferred delete, and no event loop runs here to deliver it, so it is sent by
    // hand; only then does the QPointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// Two dialogs without a parent are resized independently. The gaps from each dialog's edges to its
// browser and buttons stay fixed, so the browser takes up all growth, Save stays at the bottom
// left and Close at the bottom right.
TEST(ReportDlg, BrowserFollowsTheSizeAndButtonsStayInTheirCorners)
{
    CScriptedWindowServices windows;
    QPointer<CReportDlg> first = ShowReportDlg(QStringLiteral("One"), 2, kReport, nullptr);
    QPointer<CReportDlg> second = ShowReportDlg(QStringLiteral("Two"), 4, kReport, nullptr);
    // The second dialog is later shrunk to 640 by 320, which is still above this minimum, so its
    // layout is not clamped.
    EXPECT_EQ(first->minimumSize(), QSize(600, 300));

    first->resize(800, 500);
    second->resize(700, 450);
    // Lets the resize events reach the layouts before any geometry is read.
    QApplication::processEvents();
    // The six numbers are the width and height the browser lacks of the dialog, Save's left edge,
    // the distance from Save's top to the bottom, and the distances from Close's left edge to the
    // right and from its top to the bottom.
    const auto corners = [](CReportDlg& dialog) {
        const QRect browser = dialog.GetBrowser()->geometry();
        const QRect save = dialog.GetSaveButton()->geometry();
        const QRect close = dialog.GetCloseButton()->geometry();
        return std::array<int, 6>{dialog.width() - browser.width(),
                                  dialog.height() - browser.height(),
                                  save.left(),
                                  dialog.height() - save.top(),
                                  dialog.width() - close.left(),
                                  dialog.height() - close.top()};
    };
    const std::array<int, 6> firstGaps = corners(*first);
    const std::array<int, 6> secondGaps = corners(*second);
    // Enlarging one window by (120, 90) grows its browser by as much and moves its buttons
    // with the corners; the other window, resized meanwhile, keeps its own layout.
    first->resize(920, 590);
    // This dialog shrinks by (60, 130) while the first one grows, so each window's layout has to
    // follow its own size.
    second->resize(640, 320);
    QApplication::processEvents();
    EXPECT_EQ(corners(*first), firstGaps);
    EXPECT_EQ(corners(*second), secondGaps);
    // With 920 as the new width and, for example, a gap of 20, the browser is 900 wide.
    EXPECT_EQ(first->GetBrowser()->width(), 920 - firstGaps[0]);

    // The close button ends the window.
    QTest::mouseClick(second->GetCloseButton(), Qt::LeftButton);
    // The click's close posts a deferred delete, which is sent here because no event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    first->close();
}

// Two hundred paragraphs make the browser scroll. Ctrl+End and Ctrl+Home must reach the last and
// first line both when the Close button has focus and when the browser has it.
TEST(ReportDlg, CtrlEndAndCtrlHomeGoToTheEndAndTheStartOfTheReport)
{
    CScriptedWindowServices windows;
    QString html = QStringLiteral("<html><body>");
    for (int i = 1; i <= 200; ++i)
        html += QStringLiteral("<p>Line %1</p>").arg(i);
    html += QStringLiteral("</body></html>");
    QPointer<CReportDlg> dialog = ShowReportDlg(QStringLiteral("Long"), 2, html, nullptr);
    ASSERT_TRUE(dialog);
    // The key clicks below need a window that has keyboard focus, so the test waits until the
    // window system reports the dialog as active.
    QApplication::setActiveWindow(dialog.data());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.data()));
    QTextBrowser& browser = *dialog->GetBrowser()->GetBrowserWindow();
    QScrollBar& bar = *browser.verticalScrollBar();
    // Without a scroll range, the checks at value 0 and at the maximum would both hold even if no
    // scrolling happened.
    ASSERT_GT(bar.maximum(), 0);
    // The line at the top and at the bottom of what the browser shows.
    const auto shownLines = [&browser] {
        const QRect view = browser.viewport()->rect();
        return std::pair{browser.cursorForPosition(QPoint(10, 5)).block().text(),
                         browser.cursorForPosition(QPoint(10, view.height() - 5)).block().text()};
    };
    EXPECT_EQ(shownLines().first, QStringLiteral("Line 1"));

    // From the Close button, which has the focus first, and from the browser itself.
    for (QWidget* focus :
         {static_cast<QWidget*>(dialog->GetCloseButton()), static_cast<QWidget*>(&browser)}) {
        SCOPED_TRACE(focus->metaObject()->className());
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End scrolls to the maximum, so the last line ends up at the bottom of the view.
        EXPECT_EQ(bar.value(), bar.maximum());
        EXPECT_EQ(shownLines().second, QStringLiteral("Line 200"));
        QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(bar.value(), 0);
        EXPECT_EQ(shownLines().first, QStringLiteral("Line 1"));
    }
    dialog->close();
}

// Cancelling leaves an existing file alone. Choosing that file replaces its whole content, a new
// file is created, and no message box is shown.
TEST(ReportDlg, SavesTheReportAsUtf8)
{
    CScriptedWindowServices windows;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.html"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These 5000 bytes are far more than the report's UTF-8 length, so any leftover bytes from an
    // untruncated write would change the size and content checked below.
    old.write(QByteArray(5000, 'x'));
    old.close();

    CReportDlg dialog;
    dialog.SetReportHtml(kReport);
    // Cancelled: nothing written.
    windows.Choices = {QString()};
    EXPECT_FALSE(dialog.SaveReport());
    EXPECT_EQ(Bytes(path).size(), 5000);

    // Over an existing file: replaced whole.
    windows.Choices = {path};
    EXPECT_TRUE(dialog.SaveReport());
    // The file holds exactly the report's UTF-8 bytes, with nothing before or after them, and
    // decoding them gives the report back.
    EXPECT_EQ(Bytes(path), kReport.toUtf8());
    EXPECT_EQ(QString::fromUtf8(Bytes(path)), kReport);
    // The logged chooser call starts with "save", so a save chooser was opened.
    EXPECT_TRUE(windows.ChooserCalls.last().startsWith(QStringLiteral("save")));

    // A new file.
    const QString fresh = folder.filePath(QStringLiteral("new.html"));
    windows.Choices = {fresh};
    EXPECT_TRUE(dialog.SaveReport());
    EXPECT_EQ(Bytes(fresh), kReport.toUtf8());
    // None of the three saves showed a message box.
    EXPECT_TRUE(windows.Prompts.isEmpty());
}

// Saving into a folder that does not exist returns false. It shows one warning with an OK button
// that names the path, and creates no file.
TEST(ReportDlg, ASaveThatFailsIsShownAndLeavesTheFile)
{
    CScriptedWindowServices windows;
    QTemporaryDir folder;
    CReportDlg dialog;
    dialog.SetReportHtml(kReport);
    // A folder that does not exist.
    const QString path = folder.filePath(QStringLiteral("missing/report.html"));
    windows.Choices = {path};
    EXPECT_FALSE(dialog.SaveReport());
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_TRUE(windows.Prompts[0].contains(path)) << qPrintable(windows.Prompts[0]);
    EXPECT_EQ(windows.PromptTypes[0], unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_FALSE(QFile::exists(path));
}

// Save from the keyboard (Alt+S, a name, Enter) leaves the report window active, however the save
// ends, so that Escape closes it next.
TEST(ReportDlg, AfterSaveTheReportWindowIsActiveAgainAndEscapeClosesIt)
{
    QMainWindow main;
    main.setGeometry(50, 40, 1000, 700);
    main.show();
    // Declared after the main window so that it is destroyed first, while its reference is still
    // valid.
    CChoosersOfTheMainWindow windows(main);
    QTemporaryDir folder;
    struct SCase
    {
        const char* What;
        QString Choice;
        bool Written;
        int Prompts;
    };
    // For each case: the chooser's answer, whether the file ends up holding the report, and how
    // many message boxes appear.
    const SCase cases[] = {
        {"saved", folder.filePath(QStringLiteral("summary.html")), true, 0},
        {"cancelled", QString(), false, 0},
        {"failed", folder.filePath(QStringLiteral("missing/summary.html")), false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Cleared each time so the count applies to one case only; Choices is set again below.
        windows.Prompts.clear();
        QPointer<CReportDlg> dialog =
            ShowReportDlg(QStringLiteral("Reconciliation Summary"), REPORT_SUMMARY, kReport, &main);
        ASSERT_TRUE(dialog);
        dialog->activateWindow();
        // Alt+S is sent only once the dialog is active, so the mnemonic is resolved inside it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
        windows.Choices = {c.Choice};
        // The button's mnemonic clicks it once the button has shown itself pressed.
        const qsizetype chosen = windows.ChooserCalls.size();
        QTest::keyClick(dialog.data(), Qt::Key_S, Qt::AltModifier);
        // The mnemonic's click comes a moment after the key, once the button has shown itself
        // pressed, so the test waits up to 2000 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return windows.ChooserCalls.size() > chosen; }, 2000));
        // For the cancelled case the empty choice stops the check before Bytes, so no file is
        // read.
        EXPECT_EQ(!c.Choice.isEmpty() && Bytes(c.Choice) == kReport.toUtf8(), c.Written);
        EXPECT_EQ(windows.Prompts.size(), c.Prompts);
        // After the services reactivated the main window, the report window must become active
        // again within 1000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, 1000));
        // Escape goes where the keyboard is: the window that is active.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Sent to the focus widget and not to the dialog, so Escape closes it only if keyboard
        // focus really is in it.
        QTest::keyClick(focus, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        // A dialog that survived is closed, so the next case starts without it.
        if (dialog)
            dialog->close();
    }
}
