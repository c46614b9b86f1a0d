#pragma once

#include "ShellTestSupport.h"

#include "dialogs/ShellDialogs.h"
#include "shell/ShellApp.h"
#include "shell/ShellPanes.h"

#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class CReportDlg;
class QAction;
class QSplitter;

namespace shell_window_test {

// The three panes as a script: each answers what the test sets and records what it is asked to
// do ("select campaign", "select wave 3", "select volume 7", "show reconciliation 3", "select
// question 17", "reload", "refill grids", "refresh question grid", "refill panes", "save layout
// 0", "apply layout 2"), "reset" when the application's notifier announces another campaign and
// "step" when it announces a step of the history.
class CScriptedPanes final : public IShellPanes
{
public:
    CScriptedPanes();
    // Deletes the pane widgets that no window took.
    ~CScriptedPanes() override;

    QWidget* GetPaneWidget(EPane pane) const override { return m_widgets[pane]; }
    void ReadLayout(EPane pane, int& width, int& height) const override;
    void SaveLayout(EPane pane, const QSize&) override
    {
        Calls << QStringLiteral("save layout %1").arg(pane);
    }
    void ApplyLayout(EPane pane) override { Calls << QStringLiteral("apply layout %1").arg(pane); }

    int GetSelectedWaveId() const override { return SelectedWave; }
    int GetSelectedVolumeId() const override { return SelectedVolume; }
    void SelectWave(int waveId) override;
    void SelectVolume(int volumeId) override;
    void SelectCampaign() override;
    // The left pane's widget takes the keyboard; nothing is recorded.
    void FocusCampaignTree() override
    {
        if (m_widgets[LeftPane])
            m_widgets[LeftPane]->setFocus(Qt::OtherFocusReason);
    }
    int GetShownPage() const override { return Page; }
    int GetReconciliationWaveId() const override { return ReconciliationWave; }
    int GetCurrentQuestionId() const override { return Page == PageReconciliation ? Question : -1; }
    int GetFocusedModalityId() const override { return Page == PageReconciliation ? Response : -1; }
    void ShowReconciliation(int waveId) override;
    void SelectReconQuestion(int questionId) override;
    bool IsReconciliationPageWindow() const override { return ReconciliationWindow; }
    int GetBottomValue() const override { return BottomValue; }

    int SelectedWave = -1;
    int SelectedVolume = -1;
    int Page = PageNone;
    int ReconciliationWave = -1;
    int Question = -1;
    int Response = -1;
    int BottomValue = 0;
    bool ReconciliationWindow = false;
    // The stored sizes ReadLayout gives, per pane (-1: none).
    int StoredWidth[3] = {-1, -1, -1};
    int StoredHeight[3] = {-1, -1, -1};
    mutable QStringList Calls;

private:
    QPointer<QWidget> m_widgets[3];
};

// The dialogs as a script: the test says which are there and what the options sheet does to
// the records; each run is recorded ("options", "languages", "caption libraries",
// "duplicates", "validation", "dialog <id>" for another command's dialog).
class CScriptedDialogs final : public IShellDialogs
{
public:
    bool HasDialog(EDialog dialog) const override { return Available; }
    bool HasCommandDialog(unsigned commandId) const override { return Available; }
    bool RunOptionsSheet(QWidget* parent, SOptionsSheetRecords& records) override;
    int RunLanguagesDialog(QWidget* parent, int& defaultIndex, int& currentIndex) override;
    void RunCommandDialog(unsigned commandId, QWidget* parent) override;
    void RunValidationDialog(QWidget* parent, const SSourceComparisonLists& lists,
                             const QString& report) override;

    bool Available = true;
    // The lists and the report the validation dialog was given.
    SSourceComparisonLists ValidationLists;
    QString ValidationReport;
    // What the test looks at while the validation dialog shows.
    std::function<void()> WhileValidating;
    // What the user does in the options sheet; the sheet answers OK unless Cancel is set.
    std::function<void(SOptionsSheetRecords&)> EditOptions;
    bool Cancel = false;
    int DefaultLanguageIndex = 0;
    int CurrentLanguageIndex = 0;
    // Whether the application was in its modal state during each run.
    std::vector<bool> RanModal;
    QStringList Runs;
    std::function<bool()> IsModal;
};

// A test of the window program: the roads' fixture (temporary folder, scripted window
// services, application object) with the window program around it, on scripted panes and
// dialogs. The profile starts empty.
class CShellWindowTest : public shell_test::CShellTest
{
protected:
    CShellWindowTest();
    ~CShellWindowTest() override;

    // The shared action of a command, brought up to date.
    QAction* Updated(unsigned id);
    // The main window's caption.
    QString Title() const;
    // Runs a test command through the application (marks the campaign modified).
    bool ExecuteTestCommand(const QString& name);

    CScriptedPanes* m_panes = nullptr;     // owned by the frame
    CScriptedDialogs* m_dialogs = nullptr; // owned by the shell
    std::unique_ptr<CShellApp> m_shellApp;
};

// Empties the profile of the test program.
void ClearProfile();

// Drags the splitter's bar by the offset, as the user does, beside the property pane's button
// that the bar of the panes on the right also holds.
void DragSplitterBar(QSplitter& splitter, QPoint by);
// Clicks the property pane's button on the bar of the splitter, which hides the pane or shows it
// again.
void ClickPropertyPaneButton(QSplitter& splitter);

// The report window on screen (the last one when there are several); null when none.
CReportDlg* ShownReportWindow();

// Runs `act` once on the first modal dialog of the type that comes up, as soon as `ready` holds
// for it, while the test goes on. The dialog is looked for, and `ready` asked, on each turn of a
// polling timer: the act waits for the dialog's own state, never for time to pass, and never
// inside the turn of the event loop that found the dialog not ready (which may be a nested one of
// the dialog's own work).
template <class Dialog> class CWhenShown
{
public:
    explicit CWhenShown(
        std::function<void(Dialog&)> act,
        std::function<bool(const Dialog&)> ready = [](const Dialog&) { return true; })
        : m_act(std::move(act)), m_ready(std::move(ready))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog && m_ready(*dialog)) {
                m_poll.stop();
                Shown = true;
                m_act(*dialog);
            }
        });
        m_poll.start();
    }

    bool Shown = false;

private:
    std::function<void(Dialog&)> m_act;
    std::function<bool(const Dialog&)> m_ready;
    QTimer m_poll;
};

} // namespace shell_window_test
