#include "ShellWindowTestSupport.h"

#include "app/OptionsProfile.h"
#include "commands/ChangeNotifier.h"
#include "dialogs/ReportDlg.h"
#include "res/CommandIds.h"
#include "shell/MainFrame.h"

#include "controls/FlatSplitterWnd.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QSplitter>
#include <QTest>

namespace shell_window_test {

CScriptedPanes::CScriptedPanes()
{
    // Each widget starts without a parent; the destructor deletes only those no window has
    // adopted.
    for (QPointer<QWidget>& widget : m_widgets)
        widget = new QWidget;
    if (IWaveApp* app = GetWaveApp(); app && app->GetChangeNotifier()) {
        // The left pane's widget is the connection context, so these handlers go away with it;
        // nothing is connected when there is no application or notifier.
        QObject::connect(app->GetChangeNotifier(), &CChangeNotifier::CampaignReplaced,
                         m_widgets[LeftPane], [this] { Calls << QStringLiteral("reset"); });
        QObject::connect(app->GetChangeNotifier(), &CChangeNotifier::StepRun, m_widgets[LeftPane],
                         [this] { Calls << QStringLiteral("step"); });
        // Other options: what the reconciliation page does about them.
        QObject::connect(app->GetChangeNotifier(), &CChangeNotifier::OptionsChanged,
                         m_widgets[LeftPane], [this](const COptionsChange& change) {
                             if (change.Columns)
                                 Calls << QStringLiteral("refresh question grid");
                             // Wave wins over Responses, so a change with both records only
                             // "reload"; Columns is checked on its own, so Columns plus Wave
                             // records "refresh question grid" then "reload".
                             if (change.Wave)
                                 Calls << QStringLiteral("reload");
                             else if (change.Responses)
                                 Calls << QStringLiteral("refill grids");
                         });
    }
}

CScriptedPanes::~CScriptedPanes()
{
    for (const QPointer<QWidget>& widget : m_widgets) {
        // A parented widget belongs to its parent, and the QPointer is null once the widget is
        // gone, so neither case is deleted here.
        if (widget && !widget->parent())
            delete widget.data();
    }
}

void CScriptedPanes::ReadLayout(EPane pane, int& width, int& height) const
{
    width = StoredWidth[pane];
    height = StoredHeight[pane];
}

void CScriptedPanes::SelectWave(int waveId)
{
    Calls << QStringLiteral("select wave %1").arg(waveId);
    SelectedWave = waveId;
    // Choosing a wave drops the volume: SelectVolume(7) then SelectWave(3) leaves
    // GetSelectedVolumeId at -1.
    SelectedVolume = -1;
}

void CScriptedPanes::SelectVolume(int volumeId)
{
    Calls << QStringLiteral("select volume %1").arg(volumeId);
    SelectedVolume = volumeId;
}

void CScriptedPanes::SelectCampaign()
{
    Calls << QStringLiteral("select campaign");
    SelectedWave = -1;
    SelectedVolume = -1;
}

void CScriptedPanes::ShowReconciliation(int waveId)
{
    Calls << QStringLiteral("show reconciliation %1").arg(waveId);
    Page = PageReconciliation;
    ReconciliationWave = waveId;
}

void CScriptedPanes::SelectReconQuestion(int questionId)
{
    Calls << QStringLiteral("select question %1").arg(questionId);
    Question = questionId;
}

bool CScriptedDialogs::RunOptionsSheet(QWidget*, SOptionsSheetRecords& records)
{
    Runs << QStringLiteral("options");
    // With no IsModal callback set, the run is recorded as not modal.
    RanModal.push_back(IsModal && IsModal());
    if (EditOptions)
        EditOptions(records);
    return !Cancel;
}

int CScriptedDialogs::RunLanguagesDialog(QWidget*, int& defaultIndex, int& currentIndex)
{
    Runs << QStringLiteral("languages");
    RanModal.push_back(IsModal && IsModal());
    defaultIndex = DefaultLanguageIndex;
    currentIndex = CurrentLanguageIndex;
    // Both indices are written even when the dialog answers cancel.
    return Cancel ? IDCANCEL : IDOK;
}

void CScriptedDialogs::RunCommandDialog(unsigned commandId, QWidget*)
{
    switch (commandId) {
    case ID_CAPTION_LIBRARIES:
        Runs << QStringLiteral("caption libraries");
        break;
    case ID_CHECK_DUPLICATES:
        Runs << QStringLiteral("duplicates");
        break;
    default:
        Runs << QStringLiteral("dialog %1").arg(commandId);
        break;
    }
    RanModal.push_back(IsModal && IsModal());
}

void CScriptedDialogs::RunValidationDialog(QWidget*, const SSourceComparisonLists& lists,
                                           const QString& report)
{
    Runs << QStringLiteral("validation");
    RanModal.push_back(IsModal && IsModal());
    ValidationLists = lists;
    ValidationReport = report;
    if (WhileValidating)
        WhileValidating();
}

void ClearProfile()
{
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    profile->clear();
    profile->sync();
}

CReportDlg* ShownReportWindow()
{
    CReportDlg* report = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Later matches overwrite earlier ones, so the last visible report in topLevelWidgets
        // order is returned.
        if (auto* shown = qobject_cast<CReportDlg*>(widget); shown && shown->isVisible())
            report = shown;
    }
    return report;
}

CShellWindowTest::CShellWindowTest()
{
    ClearProfile();
    auto dialogs = std::make_unique<CScriptedDialogs>();
    m_dialogs = dialogs.get();
    // The callback reads m_app at each dialog run, so it reports the modal state at that time.
    m_dialogs->IsModal = [this] { return m_app.IsModalState(); };
    m_shellApp = std::make_unique<CShellApp>(
        m_app,
        [this](CCommandActions&) {
            auto panes = std::make_unique<CScriptedPanes>();
            m_panes = panes.get();
            return panes;
        },
        std::move(dialogs));
}

CShellWindowTest::~CShellWindowTest()
{
    // The shell goes first, while the base fixture's application object it was built on, and that
    // IsModal reads, still exists.
    m_shellApp.reset();
}

QAction* CShellWindowTest::Updated(unsigned id)
{
    // Updating first makes the text and enabled state reflect the current history.
    m_shellApp->GetActions().Update(id);
    return m_shellApp->GetActions().Action(id);
}

QString CShellWindowTest::Title() const
{
    return m_shellApp->GetMainFrame()->windowTitle();
}

bool CShellWindowTest::ExecuteTestCommand(const QString& name)
{
    std::unique_ptr<CCmdVirtual> command = std::make_unique<CTestCmd>(m_journal, name);
    const bool done = m_app.ExecuteCommand(command, nullptr, m_app.CaptureViewState(), true);
    // Refreshes the actions so menu texts follow the new step at once.
    m_shellApp->UpdateCommands();
    return done;
}

void DragSplitterBar(QSplitter& splitter, QPoint by)
{
    QSplitterHandle& bar = *splitter.handle(1);
    // On a vertical splitter the press lands a quarter across the bar rather than at its center,
    // keeping it off the property pane's button.
    const QPoint start = splitter.orientation() == Qt::Vertical
                             ? QPoint(bar.width() / 4, bar.height() / 2)
                             : bar.rect().center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, start);
    QTest::mouseMove(&bar, start + by);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, start + by);
}

void ClickPropertyPaneButton(QSplitter& splitter)
{
    auto& bar = *static_cast<CFlatSplitterHandle*>(splitter.handle(1));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.GetButtonRect().center());
    // Lets the hide or show that the click triggers take effect before the test checks.
    QApplication::processEvents();
}

} // namespace shell_window_test
