// The window services of the window program: message boxes, file filters, progress and report
// windows, the wait cursor, and the panes' snapshot.

#include "FakeDesktopOpener.h"
#include "ShellWindowTestSupport.h"

#include "dialogs/ProgressDlg.h"
#include "dialogs/ReportDlg.h"
#include "platform/ViewState.h"
#include "shell/WidgetWindowServices.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace shell_window_test;

namespace {

// Answers the next message box by clicking its button of the given text (none: closes it with
// Escape), and notes what the box showed.
struct SAnswer
{
    // The text of the button to click, compared with '&' removed; an empty or unmatched text
    // rejects the box instead, and the other fields are filled in from the box that was met.
    QString Button;
    QString Text;
    QStringList Buttons;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString DefaultButton;
};

// The zero-delay timer fires only once an event loop runs, which is inside the modal box's own
// loop, so this must be called before the call that shows the box, and the answer must outlive
// that call because the lambda holds it by reference.
void AnswerNextBox(SAnswer& answer)
{
    QTimer::singleShot(0, [&answer] {
        // When no modal message box is active as the timer fires, nothing is recorded and Text
        // stays empty; the folder test relies on this when the desktop opens the folder.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.Text = box->text();
        answer.Icon = box->icon();
        answer.DefaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            // Mnemonic markers are stripped, so a button labelled "&Yes" is noted and matched as
            // "Yes".
            answer.Buttons << button->text().remove(QLatin1Char('&'));
            if (button->text().remove(QLatin1Char('&')) == answer.Button)
                chosen = button;
        }
        // A rejected box leaves the answer to the services: in the cases below an OK box then
        // returns IDOK and a Yes/No/Cancel box returns IDCANCEL.
        if (chosen)
            chosen->click();
        else
            box->reject();
    });
}

} // namespace

TEST(WidgetWindowServices, MessageBoxesByType)
{
    // Type holds the MB_ flags passed in, Click the button to press (empty rejects the box),
    // Buttons and Icon what the box must show, and Expected the ID the call must return.
    struct SCase
    {
        unsigned Type;
        const char* Click;
        QStringList Buttons;
        QMessageBox::Icon Icon;
        int Expected;
    };
    const SCase cases[] = {
        {MB_OK | MB_ICONWARNING, "OK", {"OK"}, QMessageBox::Warning, IDOK},
        {MB_OK | MB_ICONINFORMATION, "", {"OK"}, QMessageBox::Information, IDOK},
        {MB_OKCANCEL | MB_ICONERROR, "Cancel", {"OK", "Cancel"}, QMessageBox::Critical, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, "No", {"Yes", "No"}, QMessageBox::Question, IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION,
         "Yes",
         {"Yes", "No", "Cancel"},
         QMessageBox::Question,
         IDYES},
        {MB_YESNOCANCEL | MB_ICONQUESTION,
         "",
         {"Yes", "No", "Cancel"},
         QMessageBox::Question,
         IDCANCEL},
    };
    CWidgetWindowServices services;
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Type);
        SAnswer answer;
        answer.Button = QString::fromLatin1(test.Click);
        AnswerNextBox(answer);
        // The markup and the newline make any rich-text rendering of the message visible in the
        // comparison below.
        const QString text = QStringLiteral("Keep <b>existing</b> counts?\nSecond line");
        EXPECT_EQ(services.MessageBox(text, test.Type), test.Expected);
        EXPECT_EQ(answer.Text, text) << "shown as plain text";
        EXPECT_EQ(answer.Buttons.size(), test.Buttons.size());
        for (const QString& button : test.Buttons)
            EXPECT_TRUE(answer.Buttons.contains(button)) << qPrintable(button);
        EXPECT_EQ(answer.Icon, test.Icon);
        // The first listed button must be the default, for example Yes for Yes/No/Cancel and OK
        // for OK/Cancel.
        EXPECT_EQ(answer.DefaultButton.remove(QLatin1Char('&')), test.Buttons.first());
    }
}

// Filters are description and pattern pairs split by '|': a description already in parentheses is
// kept, "*.*" becomes "*", and a ';' pattern list is joined with spaces and appended in
// parentheses, as in "Sources (*.zoz *.sss)".
TEST(WidgetWindowServices, FileFiltersOfTheStringTable)
{
    EXPECT_EQ(
        NameFiltersFromFilter(QStringLiteral("Plim Files (*.duv)|*.duv|All Files (*.*)|*.*||")),
        (QStringList{"Plim Files (*.duv)", "All Files (*)"}));
    EXPECT_EQ(NameFiltersFromFilter(QStringLiteral("Sources|*.zoz;*.sss|")),
              (QStringList{"Sources (*.zoz *.sss)"}));
    EXPECT_TRUE(NameFiltersFromFilter(QString()).isEmpty());
}

TEST(WidgetWindowServices, AFolderTheDesktopCannotOpenIsNamedInAWarning)
{
    const QString folder = QStringLiteral("/data/campaigns/wave 3");
    // Fresh services per case; the injected opener records each URL and reports success or failure
    // as the case says.
    for (const bool desktopOpens : {true, false}) {
        SCOPED_TRACE(desktopOpens);
        CWidgetWindowServices services;
        QList<QUrl> asked;
        services.SetUrlOpener([&](const QUrl& url) {
            asked << url;
            return desktopOpens;
        });
        SAnswer answer;
        answer.Button = QStringLiteral("OK");
        AnswerNextBox(answer);
        services.OpenFolder(folder);
        // The answer's timer runs whether a box came or not.
        QCoreApplication::processEvents();

        // The folder reaches the opener exactly once, as a local-file URL with its space kept.
        EXPECT_EQ(asked, QList<QUrl>{QUrl::fromLocalFile(folder)});
        if (desktopOpens) {
            EXPECT_TRUE(answer.Text.isEmpty()) << qPrintable(answer.Text);
        } else {
            EXPECT_EQ(answer.Text,
                      "The folder '/data/campaigns/wave 3' could not be opened in the file "
                      "manager.");
            EXPECT_EQ(answer.Icon, QMessageBox::Warning);
            EXPECT_EQ(answer.Buttons, QStringList{"OK"});
        }
    }
}

TEST(WidgetWindowServices, AFolderTheDesktopsOpenerFailsOnIsNamedInAWarning)
{
    // The services' own opener: "xdg-open" from the search path, here one that notes what it is
    // given and exits with the status the case says.
    const QString folder = QStringLiteral("/data/campaigns/wave 3");
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        const CFakeDesktopOpener opener(fails ? QStringLiteral("exit 1")
                                              : QStringLiteral("exit 0"));
        CWidgetWindowServices services;
        // The box is answered once it shows: events run while the opener is waited for.
        QString shown;
        // A repeating timer rather than a single shot, because the box appears only after the
        // opener process ends; clicking its first button closes it.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->buttons().constFirst()->click();
            }
        });
        answer.start();
        services.OpenFolder(folder);
        answer.stop();

        EXPECT_EQ(opener.Arguments(), QStringList{folder});
        EXPECT_EQ(shown, fails ? QStringLiteral("The folder '/data/campaigns/wave 3' could not be "
                                                "opened in the file manager.")
                               : QString());
    }
}

TEST(WidgetWindowServices, ProgressWindowGoesWithItsObject)
{
    CWidgetWindowServices services;
    // The range is 10000, so positions run 0 to 9999: 500 plus 250 reads back 750, and
    // SetPosToLast lands on 9999.
    std::unique_ptr<IProgressWindow> progress =
        services.CreateProgressDlg(QStringLiteral("Packaging campaign..."),
                                   QStringLiteral("Creating package location.."), 10000);
    // The guarded pointer turns null when the dialog is deleted, which is what the final check
    // reads.
    QPointer<CProgressDlg> dialog;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<CProgressDlg*>(widget); found && found->isVisible())
            dialog = found;
    }
    ASSERT_TRUE(dialog);
    progress->SetPos(500);
    progress->OffsetPos(250);
    EXPECT_EQ(progress->GetPos(), 750);
    progress->SetPosToLast();
    EXPECT_EQ(dialog->GetPos(), 9999);
    progress->SetMessageText(QStringLiteral("Saving campaign.."));
    EXPECT_EQ(dialog->GetMessageText(), QStringLiteral("Saving campaign.."));
    // Resetting the interface object leads to the dialog's deletion; flushing deferred deletions
    // here lets that happen without an event loop.
    progress.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST(WidgetWindowServices, ReportsOpenInWindowsOfTheirOwn)
{
    CWidgetWindowServices services;
    // Two reports with different titles and kinds both stay visible, so each opens its own window
    // rather than replacing the other.
    services.ShowReport(QStringLiteral("Source File Problems"), 3, QStringLiteral("<p>one</p>"));
    services.ShowReport(QStringLiteral("Reconciliation Report"), 2, QStringLiteral("<p>two</p>"));
    QList<CReportDlg*> reports;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* report = qobject_cast<CReportDlg*>(widget); report && report->isVisible())
            reports << report;
    }
    ASSERT_EQ(reports.size(), 2);
    for (CReportDlg* report : reports)
        report->close();
    // Closing and flushing deferred deletions keeps these windows out of later tests' top-level
    // widget scans.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WidgetWindowServices, WaitCursorNests)
{
    CWidgetWindowServices services;
    // Begin and End keep a count: the wait cursor stays until the count returns to zero, and an
    // End at zero is ignored.
    services.BeginWaitCursor();
    services.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    services.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    services.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    services.EndWaitCursor(); // one too many changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A worker thread's steps leave the cursor and the event loop to the interface thread.
    std::thread worker([&services] {
        services.BeginWaitCursor();
        services.PumpMessages();
    });
    worker.join();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    services.BeginWaitCursor();
    services.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WidgetWindowServices, SnapshotsGoThroughThePanes)
{
    CWidgetWindowServices services;
    // With no panes the snapshot is a default view state, not null, since it is dereferenced.
    EXPECT_EQ(*services.CaptureViewState(), CViewState{}) << "no panes: none";
    CScriptedPanes panes;
    // The panes come from a function called when a snapshot is taken, so the values set after this
    // line are the ones captured.
    services.SetPanes([&panes] { return &panes; });
    panes.SelectedWave = 2;
    panes.Page = IShellPanes::PageReconciliation;
    panes.ReconciliationWave = 2;
    panes.Question = 12;
    const std::unique_ptr<CViewState> state = services.CaptureViewState();
    EXPECT_EQ(state->WaveId, 2);
    EXPECT_EQ(state->Page, CViewState::PageReconciliation);
    EXPECT_EQ(state->QuestionId, 12);
}

TEST(WidgetWindowServices, CallsOfAWorkerThreadRunOnTheInterfaceThread)
{
    CWidgetWindowServices services;
    CScriptedPanes panes;
    panes.SelectedWave = 3;
    // The thread running the test owns the application and is the interface thread every window
    // and panes call must use.
    QThread* const interfaceThread = QThread::currentThread();
    std::vector<QThread*> panesAskedOn;
    services.SetPanes([&] {
        panesAskedOn.push_back(QThread::currentThread());
        return &panes;
    });

    // The interface thread answers the message box with No and notes on which thread every
    // window it meets lives.
    std::vector<QThread*> windowThreads;
    // Every 5 ms the interface thread notes the thread of each visible progress, report or message
    // window and answers any box of its own with No.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (qobject_cast<CProgressDlg*>(widget) || qobject_cast<CReportDlg*>(widget) ||
                qobject_cast<QMessageBox*>(widget))
                windowThreads.push_back(widget->thread());
            if (auto* box = qobject_cast<QMessageBox*>(widget);
                box && box->thread() == interfaceThread)
                box->button(QMessageBox::No)->click();
        }
    });
    answer.start();

    struct SResults
    {
        int WaveId = 0;
        int Position = 0;
        int Answer = 0;
    } results;
    // Atomic because the worker writes it while the interface thread polls it.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        const std::unique_ptr<CViewState> state = services.CaptureViewState();
        results.WaveId = state ? state->WaveId : 0;
        std::unique_ptr<IProgressWindow> progress =
            services.CreateProgressDlg(QStringLiteral("Checking"), QStringLiteral("Wave 3"), 10);
        // 4 plus the offset of 2 is the position 6 expected below.
        progress->SetPos(4);
        progress->OffsetPos(2);
        progress->SetMessageText(QStringLiteral("Wave 4"));
        results.Position = progress->GetPos();
        progress.reset();
        services.ShowReport(QStringLiteral("Source File Problems"), REPORT_SOURCE_FILES,
                            QStringLiteral("<p>one</p>"));
        results.Answer = services.MessageBox(QStringLiteral("Go on?"), MB_YESNO);
        done = true;
    });
    // The interface thread must keep processing events, because the worker's calls are carried
    // over to it and would otherwise wait; the 20-second deadline turns a hang into a failure.
    const QDeadlineTimer deadline(20000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(done) << "the worker is stuck";
    worker.join();
    answer.stop();

    EXPECT_EQ(results.WaveId, 3);
    EXPECT_EQ(results.Position, 6);
    EXPECT_EQ(results.Answer, IDNO);
    // At least one panes call was made, and each one ran on the interface thread.
    ASSERT_GE(panesAskedOn.size(), 1u);
    for (QThread* thread : panesAskedOn)
        EXPECT_EQ(thread, interfaceThread);
    ASSERT_FALSE(windowThreads.empty());
    for (QThread* thread : windowThreads)
        EXPECT_EQ(thread, interfaceThread);
    // The report the worker asked for is still shown after the worker ends, owned by the interface
    // thread.
    CReportDlg* report = ShownReportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->thread(), interfaceThread);
    report->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
