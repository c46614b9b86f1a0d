// A seeded random drive of the main window on the sample campaign: clicks on the campaign tree
// and on the rows of the reconciliation page, the commands of their context menus, drags in and
// between the page's grids, the page's commands, Undo and Redo, Find Question, other waves shown,
// waves and volumes removed, the campaign opened again or a new one, with every message box and
// dialog answered at random. After every step each pane must show what a fresh fill of the
// campaign shows: the campaign tree, the question tree and both grids of the reconciliation page
// (every cell's text, image, colours and font, and the overview bars' states, row by row in the
// fill's order but where a step moved a row on purpose), the mark of a removal or a merge exactly
// on the rows whose items the drive's own steps left removed or merged, and the property pane
// shows the item the campaign tree selects. The same seed
// gives the same drive; a failure names the seed and the last steps.

#include "ShellTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/FormatString.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "shell/CampaignPanes.h"
#include "shell/MainFrame.h"
#include "shell/ShellApp.h"
#include "shell/ViewStates.h"
#include "support/views/ManualClock.h"
#include "support/views/PageShots.h"
#include "support/views/SampleCampaign.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/BottomView.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/QuestionTreeCtrl.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"
#include "views/ShownItems.h"
#include "views/ViewDialogs.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/RightReconciliationPage.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

using namespace pelko_wave;
using page_shots::EMark;
using Page = CRightReconciliationPage;

namespace {

// A number drawn evenly from 0 to count - 1.
int Draw(std::mt19937& random, int count)
{
    return count <= 1 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(random);
}

// Runs `pick` on the pop-up menu that `open` brings up, inside the menu's own loop; nothing
// when no menu comes up.
void InNextMenu(const std::function<void()>& open, const std::function<void(QMenu&)>& pick)
{
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&pick] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            pick(*menu);
    });
    timer.start(0);
    open();
}

// Chooses the command by the keyboard in the pop-up menu that `open` brings up when the menu
// has it enabled, else closes the menu; whether it was chosen.
bool ChooseInNextMenu(const std::function<void()>& open, unsigned command)
{
    bool chosen = false;
    InNextMenu(open, [&](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (CCommandActions::CommandId(action) == command && action->isEnabled()) {
                chosen = true;
                menu.setActiveAction(action);
                QTest::keyClick(&menu, Qt::Key_Return);
                return;
            }
        menu.close();
    });
    return chosen;
}

// The window services of the drive: the panes' snapshots taken and restored through the real
// panes, and each message box answered with one of its buttons drawn at random while the drive
// runs (as scripted otherwise, and while the checks fill their own panes).
class CDriveWindowServices final : public CScriptedWindowServices
{
public:
    explicit CDriveWindowServices(std::mt19937& random) : m_random(random) {}

    int MessageBox(const QString& text, unsigned type) override
    {
        if (!Drawing)
            return CScriptedWindowServices::MessageBox(text, type);
        Prompts << text;
        PromptTypes.push_back(type);
        switch (type & 0xF) {
        case MB_OKCANCEL:
            return Draw(m_random, 2) ? IDCANCEL : IDOK;
        case MB_YESNOCANCEL: {
            const int answers[] = {IDYES, IDNO, IDCANCEL};
            return answers[Draw(m_random, 3)];
        }
        case MB_YESNO:
            return Draw(m_random, 2) ? IDNO : IDYES;
        default:
            return IDOK;
        }
    }
    std::unique_ptr<CViewState> CaptureViewState() override
    {
        return ::CaptureViewState(Panes ? Panes() : nullptr);
    }

    std::function<IShellPanes*()> Panes;
    bool Drawing = false;

private:
    std::mt19937& m_random;
};

// The views' dialogs answered at random: OK or Cancel, with outputs drawn from what each dialog
// was handed. The new-volume wizard and the database connection are always cancelled (they would
// need sources of their own).
class CDriveViewDialogs final : public IViewDialogs
{
public:
    explicit CDriveViewDialogs(std::mt19937& random)
        : m_random(random), m_previous(GetViewDialogs())
    {
        SetViewDialogs(this);
    }
    ~CDriveViewDialogs() override
    {
        if (GetViewDialogs() == this)
            SetViewDialogs(m_previous);
    }

    int RunNewWaveDlg(QWidget*, SNewWaveDlgValues& values) override
    {
        if (Cancelled())
            return IDCANCEL;
        values.Name = QStringLiteral("Wave %1").arg(++m_waves);
        return IDOK;
    }
    int RunReReconciliationOptionsDlg(QWidget*, SReReconciliationOptions& options) override
    {
        if (Cancelled())
            return IDCANCEL;
        options.ApplyCaptionLibrary = false;
        options.KeepChapters = Draw(m_random, 2) == 1;
        return IDOK;
    }
    int RunCaptionLibraryDlg(QWidget*, const SCaptionLibraryDlgRequest&) override
    {
        return Cancelled() ? IDCANCEL : IDOK;
    }
    int RunFixAllDlg(QWidget*, SFixAllDlgData&) override { return Cancelled() ? IDCANCEL : IDOK; }
    int RunFindQuestionDlg(QWidget*, const SFindQuestionRequest& request,
                           SFindQuestionChoice& choice) override
    {
        const int count = int(request.CampaignQuestionIds.size() + request.SourceQuestions.size());
        if (count == 0 || Cancelled())
            return IDCANCEL;
        const int pick = Draw(m_random, count);
        choice = {};
        if (pick < int(request.CampaignQuestionIds.size())) {
            choice.CampaignQuestionChosen = true;
            choice.CampaignQuestionId = *std::next(request.CampaignQuestionIds.begin(), pick);
        } else {
            const SFindQuestionSource& source =
                request.SourceQuestions[size_t(pick) - request.CampaignQuestionIds.size()];
            choice.SourceId = source.SourceId;
            choice.VolumeId = source.VolumeId;
        }
        return IDOK;
    }
    int RunQuestionDiffsDlg(QWidget*, const SQuestionDiffsDlgRequest& request,
                            CDiffsDlgResults& results) override
    {
        return AnswerDifferences(request.Differences, results);
    }
    int RunModalityDiffsDlg(QWidget*, const SModalityDiffsDlgRequest& request,
                            CDiffsDlgResults& results) override
    {
        return AnswerDifferences(request.Differences, results);
    }

private:
    bool Cancelled() { return Draw(m_random, 3) == 0; }
    // Cancel, a new item, or OK / Update All with some captions given new texts.
    int AnswerDifferences(const CDiffList& differences, CDiffsDlgResults& results)
    {
        const int roll = Draw(m_random, 4);
        if (roll == 0)
            return IDCANCEL;
        if (roll == 1)
            return ID_DIFFS_NEW_ITEM;
        results.clear();
        for (const auto& [kind, info] : differences) {
            if (GetDiffLanguageId(info) != -1 && Draw(m_random, 2))
                results.push_back(QStringLiteral("Edited %1").arg(++m_edits));
            else
                results.push_back(std::nullopt);
        }
        return roll == 2 ? int(IDOK) : int(ID_DIFFS_UPDATE_ALL);
    }

    std::mt19937& m_random;
    IViewDialogs* m_previous;
    int m_waves = 0;
    int m_edits = 0;
};

// Where a question-grid row stands: its campaign question, its source question and the volume.
QString QuestionRowKey(Page& page, int row)
{
    const CQuestion* question = page.Items().GetCampaignQuestionAtRow(row);
    const qnr::CQuestion* source = page.Items().GetSourceQuestionAtRow(row);
    return QStringLiteral("%1/%2/%3")
        .arg(question ? question->GetQuestionId() : -1)
        .arg(source ? source->GetCodeQuestion() : -1)
        .arg(source ? page.GetQuestionRows().GetVolumeId(row) : -1);
}

// The items of the campaign tree model, depth first: kind, id, text, colour and image.
QStringList ModelLook(const QAbstractItemModel& model, const QModelIndex& parent = {},
                      int depth = 0)
{
    QStringList items;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QImage image = index.data(Qt::DecorationRole).value<QPixmap>().toImage();
        items << QStringLiteral("%1%2 [%3] image %4 %5")
                     .arg(QString(depth * 2, u' '))
                     .arg(index.data(Qt::DisplayRole).toString())
                     .arg(index.data(Qt::ForegroundRole).value<QBrush>().color().name())
                     .arg(
                         QString::number(qHashBits(image.constBits(), size_t(image.sizeInBytes()))))
                     .arg(index.data(Qt::FontRole).value<QFont>().bold() ? QStringLiteral("bold")
                                                                         : QString());
        items << ModelLook(model, index, depth + 1);
    }
    return items;
}

// The items of a question tree, depth first: question id, text, image, colour and font.
QStringList TreeLook(const CQuestionTreeCtrl& tree)
{
    QStringList items;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextTreeItem(item)) {
        items << QStringLiteral("%1%2 %3 i%4 %5 %6")
                     .arg(QString(CQuestionTreeCtrl::GetDepth(item) * 2, u' '))
                     .arg(qint64(tree.GetItemData(item)))
                     .arg(tree.GetItemText(item))
                     .arg(tree.GetItemImage(item))
                     .arg(item->foreground(0).color().name())
                     .arg(item->font(0).bold() ? QStringLiteral("bold") : QString());
    }
    return items;
}

::testing::AssertionResult SameList(const char* what, const QStringList& shown,
                                    const QStringList& fresh)
{
    if (shown == fresh)
        return ::testing::AssertionSuccess();
    qsizetype i = 0;
    while (i < shown.size() && i < fresh.size() && shown[i] == fresh[i])
        ++i;
    return ::testing::AssertionFailure()
           << what << " differs at item " << i << ": shown '"
           << shown.value(i, QStringLiteral("(none)")).toStdString() << "', a fill '"
           << fresh.value(i, QStringLiteral("(none)")).toStdString() << "' (" << shown.size()
           << " items shown, " << fresh.size() << " in a fill)";
}

class RandomDrive : public shell_test::CShellTest
{
protected:
    RandomDrive() : m_driveWindows(m_random), m_dialogs(m_random)
    {
        m_app.CreateCampaignObjects(nullptr, nullptr);
        m_shellApp = std::make_unique<CShellApp>(m_app, [this](CCommandActions& actions) {
            auto panes = std::make_unique<CCampaignPanes>(actions);
            m_panes = panes.get();
            return panes;
        });
        m_driveWindows.Panes = [this]() -> IShellPanes* { return m_panes; };
        CChangeNotifier* notifier = m_app.GetChangeNotifier();
        QObject::connect(notifier, &CChangeNotifier::StepRun, &m_watch,
                         [this](const CHistoryStep& step) { HeardStep(step); });
        // The operation's steps are all heard: what they and the fills among them leave marked.
        QObject::connect(notifier, &CChangeNotifier::HistoryChanged, &m_watch,
                         [this] { TakeInHeardSteps(); });
        QObject::connect(notifier, &CChangeNotifier::CampaignReplaced, &m_watch, [this] {
            m_removals = TakeRemovals();
            m_heardSteps.clear();
            m_heardFill = true;
        });
        QObject::connect(notifier, &CChangeNotifier::OptionsChanged, &m_watch,
                         [this](const COptionsChange& change) {
                             m_heardFill = m_heardFill || change.Wave;
                             m_heardResponsesFill = m_heardResponsesFill || change.Responses;
                         });
        // The modal windows that come up outside the scripted services are closed and counted.
        m_watch.setInterval(20);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_strayWindows << modal->metaObject()->className();
                modal->close();
            }
        });
    }
    ~RandomDrive() override
    {
        m_watch.stop();
        m_shellApp.reset();
    }

    // Builds the sample campaign once into the folder; each seed starts from a copy of it.
    void BuildSample()
    {
        QString error;
        m_driveWindows.QueueAnswers({IDNO});
        ASSERT_TRUE(
            sample_campaign::BuildSampleCampaign(m_app, Path(QStringLiteral("sample.duv")), error))
            << qPrintable(error);
        QFile::remove(Path(QStringLiteral("pristine.duv")));
        ASSERT_TRUE(
            QFile::copy(Path(QStringLiteral("sample.duv")), Path(QStringLiteral("pristine.duv"))));
        CMainFrame& frame = *m_shellApp->GetMainFrame();
        // The reconciliation page is filled whenever it is handed a wave, and cleared with the
        // campaign: no row keeps a mark.
        QObject::connect(Left().GetShownItems(), &CShownItems::Changed, &m_watch,
                         [this](CShownItems::EChange change) {
                             if (change == CShownItems::EChange::Reconciliation ||
                                 change == CShownItems::EChange::Forgotten)
                                 m_heardFill = true;
                         });
        ASSERT_TRUE(m_shellApp->ResetViewsAfterLoad());
        frame.resize(1280, 860);
        frame.show();
        QApplication::processEvents();
    }

    // Opens a fresh copy of the sample, whatever the campaign open.
    void OpenSample()
    {
        m_driveWindows.Drawing = false;
        const QString file = Path(QStringLiteral("drive.duv"));
        // What the last drive changed is dropped unasked.
        m_app.SetModifiedFlag(false, true);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("pristine.duv")), file));
        ASSERT_TRUE(m_app.OpenDocumentFile(file));
        QApplication::processEvents();
    }

    CLeftView& Left() { return *m_panes->GetLeftView(); }
    CRightView& Right() { return *m_panes->GetRightView(); }
    Page& ReconPage() { return static_cast<Page&>(*Right().GetReconciliationPage()); }
    CCommandActions& Actions() { return m_shellApp->GetActions(); }
    CCampaign* Campaign() { return m_app.GetCampaign(); }

    // Runs the steps drawn from the seed, checking the panes after each.
    void Run(unsigned seed, int steps)
    {
        m_random.seed(seed);
        m_pickRandom.seed(seed ^ 0x5eedu);
        m_log.clear();
        m_strayWindows.clear();
        OpenSample();
        if (HasFatalFailure())
            return;
        m_watch.start();
        for (int step = 0; step < steps; ++step) {
            TakeInHeardSteps();
            m_driveStep = step;
            m_questionRowLeft = false;
            m_rowToSelect.reset();
            m_driveWindows.Drawing = true;
            const QString what = Step();
            m_driveWindows.Drawing = false;
            m_log.push_back(QStringLiteral("%1: %2").arg(step).arg(what));
            if (m_log.size() > 25)
                m_log.pop_front();
            const ::testing::AssertionResult shown = PanesShowAFreshFill();
            if (!shown || !m_strayWindows.isEmpty()) {
                QStringList log(m_log.begin(), m_log.end());
                ADD_FAILURE() << "seed " << seed << ", step " << step << ": "
                              << (shown ? "stray windows " + m_strayWindows.join(u',').toStdString()
                                        : shown.message())
                              << "\nlast steps:\n  "
                              << log.join(QStringLiteral("\n  ")).toStdString();
                if (!qEnvironmentVariableIsSet("PLIM_RANDOM_DRIVE_GO_ON"))
                    break;
                // Looking for more: the panes filled again, and on.
                m_strayWindows.clear();
                Left().RefreshTree();
                if (PageShown())
                    ReconPage().ReloadWave();
            }
        }
        m_watch.stop();
    }

    // One step drawn at random; what it did.
    QString Step()
    {
        struct SKind
        {
            int Weight;
            std::function<QString()> Run;
        };
        const SKind kinds[] = {
            {6, [this] { return ClickTreeItem(); }},
            {6, [this] { return ShowAnotherWave(); }},
            {3, [this] { return TreeMenuCommand(); }},
            {12, [this] { return ClickGridRow(true); }},
            {12, [this] { return ClickGridRow(false); }},
            {10, [this] { return GridMenuCommand(Draw(m_random, 2) == 0); }},
            {10, [this] { return DragInPage(); }},
            {6, [this] { return PageCommand(); }},
            {8, [this] { return Undo(); }},
            {5, [this] { return Act(ID_EDIT_REDO, "Redo"); }},
            {3, [this] { return Act(ID_FIND_QUESTION, "Find Question"); }},
            {2, [this] { return Escape(); }},
            {1, [this] { return RemoveVolumeOrWave(); }},
            {1, [this] { return OpenOrNew(); }},
            // Last, so that a drive without merges draws as it always did.
            {m_mergeWeight, [this] { return MergeResponses(); }},
        };
        std::vector<int> weights;
        for (const SKind& kind : kinds)
            weights.push_back(kind.Weight);
        const size_t drawn =
            std::discrete_distribution<size_t>(weights.begin(), weights.end())(m_random);
        const QString what = kinds[drawn].Run();
        QApplication::processEvents();
        return what;
    }

    // The campaign tree's items: (kind, id).
    std::vector<std::pair<int, int>> TreeItems()
    {
        std::vector<std::pair<int, int>> items;
        const CCampaignTreeModel& model = *Left().GetModel();
        for (int record = 0; record < model.GetRecordCount(); ++record) {
            const CTreeItemRecord* item = model.GetRecord(model.IndexOfRecord(record));
            if (item)
                items.emplace_back(item->kind, item->id);
        }
        return items;
    }

    QString ClickTreeItem()
    {
        const auto items = TreeItems();
        if (items.empty())
            return QStringLiteral("no tree item to click");
        const auto [kind, id] = items[size_t(Draw(m_random, int(items.size())))];
        QTreeView& tree = *Left().GetTree();
        const QModelIndex index = Left().GetModel()->FindItem(kind, id);
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
        return QStringLiteral("click tree item %1 %2").arg(kind).arg(id);
    }

    // Opens the item's context menu and chooses the command when the menu has it enabled.
    bool ChooseInTreeMenu(int kind, int id, unsigned command)
    {
        QTreeView& tree = *Left().GetTree();
        const QModelIndex index = Left().GetModel()->FindItem(kind, id);
        if (!index.isValid())
            return false;
        tree.scrollTo(index);
        const QPoint point = tree.visualRect(index).center();
        return ChooseInNextMenu(
            [&] {
                QContextMenuEvent click(QContextMenuEvent::Mouse, point,
                                        tree.viewport()->mapToGlobal(point));
                QApplication::sendEvent(tree.viewport(), &click);
            },
            command);
    }

    QString ShowAnotherWave()
    {
        if (!Campaign() || Campaign()->GetWaveCount() == 0)
            return QStringLiteral("no wave to show");
        const int waveId =
            Campaign()->GetWave(Draw(m_random, Campaign()->GetWaveCount()))->GetWaveId();
        const bool shown = ChooseInTreeMenu(TREE_KIND_WAVE, waveId, ID_WAVE_SHOW_RECONCILIATION);
        return QStringLiteral("show reconciliation of wave %1%2")
            .arg(waveId)
            .arg(shown ? QString() : QStringLiteral(" (greyed)"));
    }

    QString TreeMenuCommand()
    {
        const auto items = TreeItems();
        if (items.empty())
            return QStringLiteral("no tree item for a menu");
        const auto [kind, id] = items[size_t(Draw(m_random, int(items.size())))];
        // The commands that reach outside the program, or need sources the drive has not, are
        // left out.
        static const unsigned commands[] = {ID_WAVE_ADD,
                                            ID_WAVE_REMOVE,
                                            ID_VOLUME_REMOVE,
                                            ID_VOLUME_UNRECONCILE,
                                            ID_WAVE_RECONCILE,
                                            ID_WAVE_RECONCILE_UNMATCHED,
                                            ID_WAVE_REDO_RECONCILIATION,
                                            ID_WAVE_APPLY_QUESTION_ORDER,
                                            ID_WAVE_SHOW_RECONCILIATION,
                                            ID_WAVE_SHOW_SUMMARY,
                                            ID_VOLUME_ADD,
                                            ID_CAMPAIGN_MAXIMISE_RESPONSE_COUNT};
        const unsigned command = commands[Draw(m_random, int(std::size(commands)))];
        const bool chosen = ChooseInTreeMenu(kind, id, command);
        return QStringLiteral("tree menu of %1 %2: command %3%4")
            .arg(kind)
            .arg(id)
            .arg(command)
            .arg(chosen ? QString() : QStringLiteral(" (greyed or absent)"));
    }

    QString RemoveVolumeOrWave()
    {
        const auto items = TreeItems();
        std::vector<std::pair<int, int>> removable;
        for (const auto& item : items)
            if (item.first != TREE_KIND_CAMPAIGN)
                removable.push_back(item);
        if (removable.empty())
            return QStringLiteral("nothing to remove");
        const auto [kind, id] = removable[size_t(Draw(m_random, int(removable.size())))];
        const unsigned command = kind == TREE_KIND_WAVE ? ID_WAVE_REMOVE : ID_VOLUME_REMOVE;
        const bool chosen = ChooseInTreeMenu(kind, id, command);
        return QStringLiteral("remove %1 %2%3")
            .arg(kind == TREE_KIND_WAVE ? QStringLiteral("wave") : QStringLiteral("volume"))
            .arg(id)
            .arg(chosen ? QString() : QStringLiteral(" (greyed)"));
    }

    QString OpenOrNew()
    {
        if (Draw(m_random, 3) == 0) {
            Actions().Execute(ID_FILE_NEW);
            return QStringLiteral("New");
        }
        const QString file = Path(QStringLiteral("drive.duv"));
        m_driveWindows.Choices = {file};
        Actions().Execute(ID_FILE_OPEN);
        m_driveWindows.Choices.clear();
        return QStringLiteral("Open the drive's campaign file");
    }

    // A cell of the grid drawn at random: a data row, now and then a heading.
    CCellID RandomCell(const CWaveGridCtrl& grid, bool headings)
    {
        const int fixed = grid.GetFixedRowCount();
        const int rows = grid.GetRowCount();
        const int cols = grid.GetColumnCount();
        if (cols <= 1)
            return CCellID(-1, -1);
        const bool heading = headings && Draw(m_random, 10) == 0;
        if (!heading && rows <= fixed)
            return CCellID(-1, -1);
        const int row = heading ? Draw(m_random, fixed) : fixed + Draw(m_random, rows - fixed);
        return CCellID(row, 1 + Draw(m_random, cols - 1));
    }

    // A question row whose question has a row in another volume above it, drawn from the picks'
    // generator; -1 when none.
    int LaterVolumeRow()
    {
        Page& page = ReconPage();
        std::map<int, int> firstVolume;
        std::vector<int> rows;
        for (int row = page.GetQuestionGrid()->GetFixedRowCount();
             row < page.GetQuestionGrid()->GetRowCount(); ++row) {
            const CQuestion* question = page.Items().GetCampaignQuestionAtRow(row);
            if (!question || !page.Items().GetSourceQuestionAtRow(row))
                continue;
            const int volumeId = page.GetQuestionRows().GetVolumeId(row);
            const auto [it, first] = firstVolume.emplace(question->GetQuestionId(), volumeId);
            if (!first && it->second != volumeId)
                rows.push_back(row);
        }
        return rows.empty() ? -1 : rows[size_t(Draw(m_pickRandom, int(rows.size())))];
    }

    QPoint CellPoint(CWaveGridCtrl& grid, const CCellID& cell)
    {
        grid.EnsureVisible(cell.row, cell.col);
        CRect rect;
        grid.GetCellRect(cell.row, cell.col, rect);
        return rect.ToQRect().center();
    }

    bool PageShown() { return Right().GetShownPage() == CRightView::PageReconciliation; }

    QString ClickGridRow(bool questions)
    {
        if (!PageShown())
            return ShowAnotherWave();
        CWaveGridCtrl& grid =
            questions ? *ReconPage().GetQuestionGrid() : *ReconPage().GetResponseGrid();
        const CCellID cell = RandomCell(grid, false);
        if (cell.row < 0)
            return QStringLiteral("no row to click");
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellPoint(grid, cell));
        return QStringLiteral("click %1 grid %2,%3")
            .arg(questions ? QStringLiteral("question") : QStringLiteral("response"))
            .arg(cell.row)
            .arg(cell.col);
    }

    QString GridMenuCommand(bool questions)
    {
        if (!PageShown())
            return ShowAnotherWave();
        CWaveGridCtrl& grid =
            questions ? *ReconPage().GetQuestionGrid() : *ReconPage().GetResponseGrid();
        CCellID cell = RandomCell(grid, true);
        if (cell.row < 0)
            return QStringLiteral("no row for a menu");
        // Now and then the row of a question in a volume after the first that shows it, drawn
        // from a generator of its own so that the drive's other draws stay as they were: what
        // the row's commands do, undone, is to find that row again, not the question's first.
        if (questions && Draw(m_pickRandom, 3) == 0)
            if (const int row = LaterVolumeRow(); row >= 0)
                cell = CCellID(row, std::max(cell.col, 1));
        QString chosen = QStringLiteral("no menu");
        unsigned command = 0;
        const QPoint point = CellPoint(grid, cell);
        const QString rowKey = questions ? QuestionRowKey(ReconPage(), cell.row) : QString();
        const CommandHistory& history = m_app.GetCommandHistory();
        const int undoable = history.GetUndoCount();
        // A right click on another question row selects it, its responses filled anew, even
        // where the step ends back on the row it started on.
        const int focusRow = ReconPage().GetQuestionGrid()->GetFocusCell().row;
        InNextMenu(
            [&] {
                QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, point);
                if (ReconPage().GetQuestionGrid()->GetFocusCell().row != focusRow)
                    m_questionRowLeft = true;
            },
            [&](QMenu& menu) {
                std::vector<QAction*> enabled;
                for (QAction* action : menu.actions())
                    if (!action->isSeparator() && action->isEnabled() && !action->menu())
                        enabled.push_back(action);
                if (enabled.empty() || Draw(m_random, 8) == 0) {
                    chosen = QStringLiteral("closed");
                    menu.close();
                    return;
                }
                QAction* action = enabled[size_t(Draw(m_random, int(enabled.size())))];
                command = CCommandActions::CommandId(action);
                chosen = QString::number(command);
                menu.setActiveAction(action);
                QTest::keyClick(&menu, Qt::Key_Return);
            });
        // A question removed from its row: its Undo is to show it on that row again.
        if (command == ID_QUESTION_REMOVE && history.GetUndoCount() > undoable)
            m_removedFrom = {rowKey, history.GetUndoTopSerial(), int(ReconPage().GetWaveId())};
        // A command that starts a pick is mostly followed by the click that ends it, as the user
        // goes on: a re-match or a merge made, or refused where the row cannot take it.
        const bool pick = command == ID_QUESTION_REMATCH || command == ID_RESPONSE_REMATCH ||
                          command == ID_RESPONSE_MERGE;
        // Drawn from a generator of their own, so that the drive's other draws stay as they were.
        if (pick && Draw(m_pickRandom, 4) != 0) {
            QApplication::processEvents();
            std::swap(m_random, m_pickRandom);
            const CCellID target = RandomCell(grid, false);
            std::swap(m_random, m_pickRandom);
            if (target.row >= 0) {
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellPoint(grid, target));
                chosen += QStringLiteral(", then a click at %1,%2").arg(target.row).arg(target.col);
            }
        }
        return QStringLiteral("%1 grid menu at %2,%3: %4")
            .arg(questions ? QStringLiteral("question") : QStringLiteral("response"))
            .arg(cell.row)
            .arg(cell.col)
            .arg(chosen);
    }

    // "Merge Campaign Response..." from the context menu of a response row and the click on
    // another row that ends its pick (most picks are of a campaign response, some are refused).
    QString MergeResponses()
    {
        if (!PageShown())
            return ShowAnotherWave();
        CWaveGridCtrl& grid = *ReconPage().GetResponseGrid();
        const CCellID cell = RandomCell(grid, false);
        const CCellID target = RandomCell(grid, false);
        if (cell.row < 0 || target.row < 0)
            return QStringLiteral("no response rows to merge");
        const QPoint point = CellPoint(grid, CCellID(cell.row, Page::RColCaption));
        if (!ChooseInNextMenu(
                [&] { QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, point); },
                ID_RESPONSE_MERGE))
            return QStringLiteral("merge of response row %1 greyed").arg(cell.row);
        QApplication::processEvents();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          CellPoint(grid, CCellID(target.row, Page::RColCaption)));
        return QStringLiteral("merge response row %1 into row %2").arg(cell.row).arg(target.row);
    }

    // A drag from a cell of one grid to a cell of the same grid or, now and then, the other.
    QString DragInPage()
    {
        if (!PageShown())
            return ShowAnotherWave();
        const bool fromQuestions = Draw(m_random, 2) == 0;
        const bool across = Draw(m_random, 8) == 0;
        const bool toQuestions = across ? !fromQuestions : fromQuestions;
        CWaveGridCtrl& from =
            fromQuestions ? *ReconPage().GetQuestionGrid() : *ReconPage().GetResponseGrid();
        CWaveGridCtrl& to =
            toQuestions ? *ReconPage().GetQuestionGrid() : *ReconPage().GetResponseGrid();
        const CCellID start = RandomCell(from, false);
        const CCellID target = RandomCell(to, false);
        if (start.row < 0 || target.row < 0)
            return QStringLiteral("no rows to drag between");
        from.SetFocusCell(start.row, start.col);
        from.SetSelectedRange(start.row, start.col, start.row, start.col);
        from.StartDrag();
        QMimeData data;
        data.setData(from.GetDragFormat(), QByteArray(1, '\0'));
        const QPoint point = CellPoint(to, target);
        const bool taken =
            to.OnDragOver(&data, {}, CPoint(point.x(), point.y())) != DROPEFFECT_NONE;
        // The window system drops only where the target took the drag; elsewhere the drag
        // leaves.
        if (taken)
            to.OnDrop(&data, DROPEFFECT_MOVE, CPoint(point.x(), point.y()));
        else
            to.OnDragLeave();
        return QStringLiteral("drag %1 %2,%3 to %4 %5,%6%7")
            .arg(fromQuestions ? QStringLiteral("question") : QStringLiteral("response"))
            .arg(start.row)
            .arg(start.col)
            .arg(toQuestions ? QStringLiteral("question") : QStringLiteral("response"))
            .arg(target.row)
            .arg(target.col)
            .arg(taken ? QString() : QStringLiteral(" (refused)"));
    }

    // One of the commands the right-hand host forwards to the page (difference arrows, moving
    // responses, the view modes, Validate Matches, Update...), when enabled.
    QString PageCommand()
    {
        // The commands the host handles (CRightView::HandledCommands), in the order the drive
        // draws from.
        // clang-format off
        static constexpr unsigned kHandled[] = {
            ID_EDIT_COPY, ID_EDIT_SELECT_ALL, ID_NEXT_DIFFERENCE, ID_PREVIOUS_DIFFERENCE,
            ID_LAST_DIFFERENCE, ID_FIRST_DIFFERENCE, ID_RESPONSE_MOVE_DOWN, ID_RESPONSE_MOVE_UP,
            ID_UPDATE_ALL_QUESTIONS, ID_REAPPLY_MATCHES, ID_FIND_QUESTION, ID_VALIDATE_MATCHES,
            ID_APPLY_CAPTION_LIBRARIES, ID_FIND_OPEN_NUMERIC};
        // clang-format on
        const unsigned id = kHandled[Draw(m_random, int(std::size(kHandled)))];
        if (id == ID_FIND_OPEN_NUMERIC)
            return QStringLiteral("no report window");
        return Act(id, "page command");
    }

    QString Act(unsigned id, const char* name)
    {
        m_shellApp->UpdateCommands();
        QAction* action = Actions().Action(id);
        const bool enabled = action && action->isEnabled();
        if (enabled)
            Actions().Execute(id);
        return QStringLiteral("%1 %2%3")
            .arg(QLatin1String(name))
            .arg(id)
            .arg(enabled ? QString() : QStringLiteral(" (disabled)"));
    }

    // Undo from the Edit menu; the Undo of a question removed from its row is to show the
    // question on that row again.
    QString Undo()
    {
        const CommandHistory& history = m_app.GetCommandHistory();
        const bool removal = m_removedFrom && history.CanUndo() &&
                             history.GetUndoTopSerial() == m_removedFrom->Serial;
        const int undoable = history.GetUndoCount();
        const QString what = Act(ID_EDIT_UNDO, "Undo");
        if (removal && history.GetUndoCount() < undoable)
            m_rowToSelect = m_removedFrom;
        return what;
    }

    QString Escape()
    {
        if (!PageShown())
            return QStringLiteral("no page for Esc");
        CWaveGridCtrl& grid =
            Draw(m_random, 2) ? *ReconPage().GetQuestionGrid() : *ReconPage().GetResponseGrid();
        QTest::keyClick(grid.viewport(), Qt::Key_Escape);
        return QStringLiteral("Esc");
    }

    // Whether every pane shows what a fresh fill of the campaign shows.
    ::testing::AssertionResult PanesShowAFreshFill()
    {
        if (m_app.IsModalState())
            return ::testing::AssertionFailure() << "the application stayed in its modal state";
        // The fades end where they were going.
        m_clock.Advance(kHighlightDuration + 1000);
        if (Right().GetReconciliationPage())
            ReconPage().OnFadeTimer();

        CCampaignTreeModel freshModel;
        freshModel.Rebuild(Campaign());
        if (auto same =
                SameList("the campaign tree", ModelLook(*Left().GetModel()), ModelLook(freshModel));
            !same)
            return same;
        // The property pane names the item the tree selects (the campaign when it selects none).
        const int treeWave = Left().GetSelectedWaveId();
        const int treeVolume = Left().GetSelectedVolumeId();
        const CBottomView& bottom = *m_panes->GetBottomView();
        const int kind = treeVolume != -1 ? CBottomView::ShownVolume
                         : treeWave != -1 ? CBottomView::ShownWave
                                          : CBottomView::ShownCampaign;
        if (bottom.GetShownKind() != kind ||
            (kind == CBottomView::ShownWave && bottom.GetShownWaveId() != treeWave) ||
            (kind == CBottomView::ShownVolume && bottom.GetShownVolumeId() != treeVolume))
            return ::testing::AssertionFailure()
                   << "the tree selects wave " << treeWave << ", volume " << treeVolume
                   << "; the property pane shows item " << bottom.GetShownKind() << " of wave "
                   << bottom.GetShownWaveId() << ", volume " << bottom.GetShownVolumeId();

        if (Right().GetShownPage() == CRightView::PageQuestionTree) {
            CRightTreePage& shown = *Right().GetTreePage();
            CShownItems freshShown;
            CRightTreePage fresh(freshShown);
            switch (shown.GetMode()) {
            case CRightTreePage::ModeWave:
                fresh.ShowWave(Right().GetWaveId());
                break;
            case CRightTreePage::ModeVolume:
                fresh.ShowVolume(Right().GetVolumeId());
                break;
            default:
                fresh.ShowCampaign();
                break;
            }
            if (auto same = SameList("the question tree", TreeLook(*shown.GetTree()),
                                     TreeLook(*fresh.GetTree()));
                !same)
                return same;
        }

        TakeInHeardSteps();
        if (Right().GetShownPage() == CRightView::PageReconciliation)
            return PageShowsAFreshFill();
        // The page is filled when it is shown again.
        m_questionMarks.clear();
        m_responseMarks.clear();
        m_shownRow.clear();
        return ::testing::AssertionSuccess();
    }

    // The page's grids against those of a new page filled for its wave, cell by cell, as the
    // page's own fill-equals-update test compares them: the rows paired by their items, every
    // campaign item's row that no step since the page last stood in a fill's order touched in the
    // fill's order, and a row that a step removed or merged showing the whole mark of the edit
    // where the drive's own record of the steps expects it, and no other row any mark.
    ::testing::AssertionResult PageShowsAFreshFill()
    {
        using namespace page_shots;
        constexpr unsigned kMarks = KeptQuestionRow | BrokenSourceImage | RemovedQuestionGrey |
                                    RemovedResponseGrey | MergedResponseGrey;
        Page& shown = ReconPage();
        CShownItems freshShown;
        Page fresh(freshShown);
        const int prompts = int(m_driveWindows.Prompts.size());
        fresh.LoadWave(shown.GetWaveId());
        // What the fill told the user is not part of the drive.
        while (m_driveWindows.Prompts.size() > prompts) {
            m_driveWindows.Prompts.removeLast();
            m_driveWindows.PromptTypes.pop_back();
        }
        const SGridShot questions = ShootQuestions(shown);
        const SGridShot freshQuestions = ShootQuestions(fresh);
        QStringList lines = Differences(questions, freshQuestions, kMarks, &m_movedQuestions);
        lines << MarkDifferences(questions, m_questionMarks);
        // The responses of the row the page has selected.
        const CCellID focus = shown.GetQuestionGrid()->GetFocusCell();
        const int fixed = shown.GetQuestionGrid()->GetFixedRowCount();
        // Another row selected than after the last step: its responses were filled anew, after
        // the steps before this one and maybe after this one's.
        const QString selected = focus.row >= fixed && focus.row < int(questions.Cells.size())
                                     ? Identity(questions, focus.row)
                                     : QString();
        if (selected != m_shownRow || m_questionRowLeft) {
            for (auto it = m_responseMarks.begin(); it != m_responseMarks.end();) {
                it->second.Sure = false;
                it = it->second.Step < m_driveStep ? m_responseMarks.erase(it) : std::next(it);
            }
        }
        m_shownRow = selected;
        bool compareResponses = true;
        if (focus.row >= fixed && focus.row < shown.GetQuestionGrid()->GetRowCount()) {
            const QString key = QuestionRowKey(shown, focus.row);
            int row = -1;
            for (int r = fixed; r < fresh.GetQuestionGrid()->GetRowCount() && row < 0; ++r)
                if (QuestionRowKey(fresh, r) == key)
                    row = r;
            if (row >= 0) {
                fresh.SelectQuestionRow(row, focus.col >= 1 ? focus.col : int(Page::QColShortcut));
                if (shown.GetCurrentQuestionId() != fresh.GetCurrentQuestionId())
                    lines << QStringLiteral("current question %1 where a fill has %2")
                                 .arg(shown.GetCurrentQuestionId())
                                 .arg(fresh.GetCurrentQuestionId());
            } else if (KeptRow(questions, focus.row, kMarks)) {
                // A row the page keeps on purpose: no fill shows its responses.
                compareResponses = false;
            } else {
                lines << QStringLiteral("the selected row %1 has no row in a fill").arg(key);
            }
        } else {
            fresh.FillResponses(-1, -1);
        }
        if (m_rowToSelect && m_rowToSelect->WaveId == shown.GetWaveId()) {
            const QString selectedKey =
                focus.row >= fixed && focus.row < shown.GetQuestionGrid()->GetRowCount()
                    ? QuestionRowKey(shown, focus.row)
                    : QStringLiteral("none");
            if (selectedKey != m_rowToSelect->Key)
                lines << QStringLiteral("the Undo of a question removed from row %1 selects row %2")
                             .arg(m_rowToSelect->Key, selectedKey);
        }
        m_rowToSelect.reset();
        const SGridShot responses = ShootResponses(shown);
        const SGridShot freshResponses = ShootResponses(fresh);
        if (compareResponses) {
            lines << Differences(responses, freshResponses, kMarks, &m_movedResponses);
            lines << MarkDifferences(responses, m_responseMarks);
        }
        if (!lines.isEmpty())
            return ::testing::AssertionFailure()
                   << lines.join(QStringLiteral("\n  ")).toStdString();
        // Rows in a fill's order again: from here on only the steps to come may move them.
        const std::set<int> none;
        if (Differences(questions, freshQuestions, kMarks, &none).isEmpty())
            m_movedQuestions.clear();
        if (!compareResponses || Differences(responses, freshResponses, kMarks, &none).isEmpty())
            m_movedResponses.clear();
        return ::testing::AssertionSuccess();
    }

    // The campaign questions and responses that the last step touched: the page may have put
    // their rows elsewhere than a fill does, and every later step puts them where a fill does.
    // What the step removed or merged is read from the campaign, before and after it.
    void HeardStep(const CHistoryStep& step)
    {
        m_movedQuestions = step.Scope.Questions;
        m_movedResponses = step.Scope.Responses;
        SRemovals before = std::move(m_removals);
        m_removals = TakeRemovals();
        m_heardSteps.push_back(MarksOf(step, before, m_removals));
    }

    // What the campaign holds of removals and merges: each question's and response's removal
    // (the flag and the wave it was removed as of) and each response's mergings into another
    // (volume and master).
    struct SRemovals
    {
        std::map<int, std::pair<int, int>> Questions;
        std::map<int, std::pair<int, int>> Responses;
        std::map<int, std::set<std::pair<int, int>>> Merges;
    };
    SRemovals TakeRemovals()
    {
        SRemovals removals;
        const CCampaign* campaign = Campaign();
        if (!campaign)
            return removals;
        for (int i = 0; i < campaign->GetQuestionCount(); ++i) {
            const CQuestion& question = *campaign->GetQuestion(i);
            removals.Questions[question.GetQuestionId()] = {question.IsDeleted(),
                                                            question.GetDeletionWaveId()};
        }
        for (int i = 0; i < campaign->GetModalityCount(); ++i) {
            const CModality& response = *campaign->GetModality(i);
            removals.Responses[response.GetModalityId()] = {response.IsDeleted(),
                                                            response.GetDeletionWaveId()};
        }
        for (int i = 0; i < campaign->GetModalityMergingCount(); ++i) {
            const CModalityMerging& merging = *campaign->GetModalityMerging(i);
            removals.Merges[merging.GetChildModalityId()].emplace(merging.GetMergeVolumeId(),
                                                                  merging.GetMasterModalityId());
        }
        return removals;
    }

    // What a step leaves for the reconciliation page's rows to show: whether it showed the
    // whole wave anew, and the mark each question and response it removed, put back, merged or
    // unmerged is left with in the page's wave.
    struct SStepMarks
    {
        bool WholeWave = false;
        std::map<int, EMark> Questions;
        // Response -> its mark and its question.
        std::map<int, std::pair<EMark, int>> Responses;
        // The step selects a question's row anew, and so fills its responses again.
        bool SelectsQuestion = false;
    };
    SStepMarks MarksOf(const CHistoryStep& step, const SRemovals& before, const SRemovals& after)
    {
        SStepMarks marks;
        const CCampaign* campaign = Campaign();
        const CWave* wave =
            campaign ? campaign->FindWave(Left().GetShownItems()->GetReconciliationWaveId())
                     : nullptr;
        if (!campaign || !wave || FillsTheWave(step.Scope, *campaign, *wave)) {
            marks.WholeWave = true;
            return marks;
        }
        marks.SelectsQuestion = step.Focus.QuestionId >= 0;
        const auto removedInWave = [&](int deletionWaveId) {
            return deletionWaveId == wave->GetWaveId() ||
                   campaign->IsWaveBefore(deletionWaveId, wave->GetWaveId());
        };
        for (const auto& [id, removal] : after.Questions) {
            const auto was = before.Questions.find(id);
            if (was != before.Questions.end() && was->second != removal &&
                removedInWave(removal.second))
                marks.Questions[id] = EMark::RemovedQuestion;
        }
        const auto merges = [](const SRemovals& removals, int id) {
            const auto found = removals.Merges.find(id);
            return found == removals.Merges.end() ? std::set<std::pair<int, int>>() : found->second;
        };
        for (const auto& [id, removal] : after.Responses) {
            const auto was = before.Responses.find(id);
            if (was == before.Responses.end())
                continue;
            const std::set<std::pair<int, int>> merged = merges(after, id);
            const std::set<std::pair<int, int>> mergedBefore = merges(before, id);
            if (was->second == removal && merged == mergedBefore)
                continue;
            if (step.Phase == EStepPhase::Done && merged.size() > mergedBefore.size())
                ++m_merges;
            const bool mergedInWave = std::any_of(merged.begin(), merged.end(), [&](auto& m) {
                return wave->FindVolume(m.first) != nullptr;
            });
            const EMark mark = mergedInWave                    ? EMark::MergedResponse
                               : removedInWave(removal.second) ? EMark::RemovedResponse
                                                               : EMark::None;
            if (mark != EMark::None)
                marks.Responses[id] = {mark, campaign->GetModalityById(id)->GetQuestionId()};
        }
        return marks;
    }

    // Whether the page shows the step by filling its wave anew, as it does for a step that may
    // have changed any of its rows: one that changed everything, every wave's matchings, the
    // order or a batch of steps, the matchings of the wave or of one before it (which its volumes
    // may inherit) or of a wave gone, or a volume of the wave.
    static bool FillsTheWave(const CChangeScope& scope, const CCampaign& campaign,
                             const CWave& wave)
    {
        if (scope.Everything || scope.AllWaves || scope.Order || scope.ShowAnew)
            return true;
        for (const int waveId : scope.MatchedWaves)
            if (!campaign.FindWave(waveId) || !campaign.IsWaveBefore(wave.GetWaveId(), waveId))
                return true;
        for (int v = 0; v < wave.GetVolumeCount(); ++v)
            if (scope.Volumes.contains(wave.GetVolume(v)->GetVolumeId()))
                return true;
        return false;
    }

    // The marks the rows show, by the steps heard and the fills among them in the order they
    // came; a step heard with a fill, whose rows may have been written before or after it, may
    // have left its marks or not.
    void TakeInHeardSteps()
    {
        const bool filled = m_heardFill;
        const bool responsesFilled = filled || m_heardResponsesFill;
        if (filled)
            m_questionMarks.clear();
        if (responsesFilled)
            m_responseMarks.clear();
        for (const SStepMarks& step : m_heardSteps) {
            if (step.WholeWave) {
                m_questionMarks.clear();
                m_responseMarks.clear();
                continue;
            }
            // The marks of a step last until the next one, which writes their rows as a fill
            // does.
            m_questionMarks.clear();
            m_responseMarks.clear();
            for (const auto& [id, mark] : step.Questions)
                m_questionMarks[id] = {mark, !filled, m_driveStep, id};
            for (const auto& [id, mark] : step.Responses)
                m_responseMarks[id] = {mark.first, !responsesFilled, m_driveStep, mark.second};
            if (step.SelectsQuestion)
                for (auto& [id, expected] : m_responseMarks)
                    expected.Sure = false;
        }
        m_heardSteps.clear();
        m_heardFill = false;
        m_heardResponsesFill = false;
    }

    // The mark the rows of a campaign question or response show, as the steps left it: surely,
    // or maybe where the drive cannot tell whether its rows were filled again since; the drive
    // step that left it, and the item's question.
    struct SExpectedMark
    {
        EMark Mark = EMark::None;
        bool Sure = true;
        int Step = 0;
        int QuestionId = -1;
    };

    // Each row that shows a mark the steps did not leave on its item, or lacks one they left.
    QStringList MarkDifferences(const page_shots::SGridShot& shot,
                                const std::map<int, SExpectedMark>& expected)
    {
        QStringList lines;
        for (int row = shot.FixedRows; row < int(shot.Cells.size()); ++row) {
            bool number = false;
            const int id =
                shot.Cells[size_t(row)][size_t(shot.IdentityColumns.front())].Text.toInt(&number);
            const auto found = number ? expected.find(id) : expected.end();
            const EMark shown = page_shots::ShownMark(shot, row);
            const EMark left = found == expected.end() ? EMark::None : found->second.Mark;
            if (shown == left) {
                if (shown != EMark::None)
                    ++m_marksSeen[shown];
                continue;
            }
            if (shown == EMark::None && !found->second.Sure)
                continue;
            lines << QStringLiteral("%1 row %2 (%3) shows %4 where the steps leave %5")
                         .arg(shot.Name)
                         .arg(row)
                         .arg(page_shots::Identity(shot, row), page_shots::MarkName(shown),
                              page_shots::MarkName(left));
        }
        return lines;
    }

    // Declared first: the drive's generator, which the services below use.
    std::mt19937 m_random;
    // The clicks that end the picks the drive starts.
    std::mt19937 m_pickRandom;
    CManualClock m_clock;
    CDriveWindowServices m_driveWindows;
    CDriveViewDialogs m_dialogs;
    CCampaignPanes* m_panes = nullptr; // owned by the frame
    std::unique_ptr<CShellApp> m_shellApp;
    QTimer m_watch;
    QStringList m_strayWindows;
    std::deque<QString> m_log;
    std::set<int> m_movedQuestions;
    std::set<int> m_movedResponses;
    std::map<int, SExpectedMark> m_questionMarks;
    std::map<int, SExpectedMark> m_responseMarks;
    // The campaign's removals and merges after the last step heard, the steps heard since the
    // drive last took them in, and whether the page was filled (both grids or the responses)
    // meanwhile.
    SRemovals m_removals;
    std::vector<SStepMarks> m_heardSteps;
    bool m_heardFill = false;
    bool m_heardResponsesFill = false;
    // The drive step under way, and the items of the question row selected after the last one.
    int m_driveStep = 0;
    QString m_shownRow;
    // Whether the step selected another question row than the one it started on on its way.
    bool m_questionRowLeft = false;
    // The merges the steps made, and the marks the rows showed where the steps left them.
    int m_merges = 0;
    std::map<EMark, int> m_marksSeen;
    // How often the drive merges responses, beside its other steps (0: never).
    int m_mergeWeight = 0;
    // The row (QuestionRowKey) a question was last removed from by the drive, the step's serial
    // and the wave; the same once that step is undone, until the page is checked.
    struct SRemovedFrom
    {
        QString Key;
        uint64_t Serial = 0;
        int WaveId = -1;
    };
    std::optional<SRemovedFrom> m_removedFrom;
    std::optional<SRemovedFrom> m_rowToSelect;
};

} // namespace

TEST_F(RandomDrive, AFixedSeedKeepsEveryPaneAsAFreshFillShowsIt)
{
    BuildSample();
    ASSERT_FALSE(HasFatalFailure());
    Run(20261211, 300);
}

// The drive with merges of responses besides: each merged row shows the one mark of the merge,
// or what a fill shows once a later step wrote it again.
TEST_F(RandomDrive, MergesKeepEveryPaneAsAFreshFillShowsIt)
{
    BuildSample();
    ASSERT_FALSE(HasFatalFailure());
    m_mergeWeight = 8;
    Run(20261214, 300);
    // The run merges, and rows showed the mark of a merge where the drive expected it.
    EXPECT_GT(m_merges, 0);
    EXPECT_GT(m_marksSeen[EMark::MergedResponse], 0);
}

// Seed 9 takes back the removal of a response without a source side at step 112: its row must
// lose the removed mark on that side.
TEST_F(RandomDrive, SeedNineUndoesAResponseRemoval)
{
    BuildSample();
    ASSERT_FALSE(HasFatalFailure());
    Run(9, 113);
}

// The long run: PLIM_RANDOM_DRIVE_STEPS=<steps> drives that many steps for each seed of
// PLIM_RANDOM_DRIVE_SEEDS: "N" for the seeds 1 to N, "FIRST-LAST" for a range; 1 to 10 when not
// set. It merges responses besides.
TEST_F(RandomDrive, LongRunsBehindAnEnvironmentVariable)
{
    const int steps = qEnvironmentVariableIntValue("PLIM_RANDOM_DRIVE_STEPS");
    if (steps <= 0)
        GTEST_SKIP() << "set PLIM_RANDOM_DRIVE_STEPS to the number of steps per seed";
    const QStringList range = qEnvironmentVariable("PLIM_RANDOM_DRIVE_SEEDS", QStringLiteral("10"))
                                  .split(u'-', Qt::SkipEmptyParts);
    const unsigned first = range.size() == 2 ? range[0].toUInt() : 1;
    const unsigned last = range.isEmpty() ? 0 : range.back().toUInt();
    ASSERT_TRUE(range.size() <= 2 && first >= 1 && first <= last)
        << "PLIM_RANDOM_DRIVE_SEEDS: a count, or FIRST-LAST";
    BuildSample();
    ASSERT_FALSE(HasFatalFailure());
    m_mergeWeight = 4;
    for (unsigned seed = first; seed <= last; ++seed)
        Run(seed, steps);
}

// Focused cases the drive found, on the sample as the drive starts it.
class RandomDriveCase : public RandomDrive
{
protected:
    RandomDriveCase()
    {
        BuildSample();
        OpenSample();
    }
    // Shows the wave's page and selects the row of the campaign question (by shortcut) matched
    // in the volume, or without a source with volume -1; the row, or -1.
    int ShowRow(int waveId, const QString& shortcut, int volumeId)
    {
        EXPECT_TRUE(ChooseInTreeMenu(TREE_KIND_WAVE, waveId, ID_WAVE_SHOW_RECONCILIATION));
        Page& page = ReconPage();
        for (int row = Page::kFixedRows; row < page.GetQuestionGrid()->GetRowCount(); ++row) {
            const CQuestion* question = page.Items().GetCampaignQuestionAtRow(row);
            const bool sourced = page.Items().GetSourceQuestionAtRow(row) != nullptr;
            if (question && question->GetShortcut() == shortcut &&
                (sourced ? page.GetQuestionRows().GetVolumeId(row) : -1) == volumeId) {
                page.SelectQuestionRow(row, Page::QColShortcut);
                return row;
            }
        }
        return -1;
    }
    void Command(unsigned id)
    {
        ReconPage().OnCommand(id);
        QApplication::processEvents();
    }
    void Undo()
    {
        ASSERT_TRUE(Actions().Execute(ID_EDIT_UNDO));
        QApplication::processEvents();
    }
    void Redo()
    {
        ASSERT_TRUE(Actions().Execute(ID_EDIT_REDO));
        QApplication::processEvents();
    }
};

// Wave 2's Phone volume inherits its matchings from the Online volume: breaking a matching in
// Online breaks it in Phone too, and both rows show it, back and forth.
TEST_F(RandomDriveCase, ABreakInAVolumeThatAnotherInheritsFromShowsInBoth)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("SCREENING"), 2), 0);
    ASSERT_GE(ShowRow(2, QStringLiteral("SCREENING"), 3), 0) << "Phone matches it too";
    ASSERT_GE(ShowRow(2, QStringLiteral("SCREENING"), 2), 0);
    Command(ID_QUESTION_BREAK_MATCHING);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the break";
    EXPECT_EQ(ShowRow(2, QStringLiteral("SCREENING"), 3), -1);
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo";
    Redo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Redo";
}

// Breaking the matching in the inheriting volume alone leaves the question matched in the
// other: no row of the question without a source.
TEST_F(RandomDriveCase, ABreakInOneVolumeOfTwoLeavesTheQuestionNoUnmatchedRow)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("SCREENING"), 3), 0);
    Command(ID_QUESTION_BREAK_MATCHING);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the break";
    EXPECT_EQ(ShowRow(2, QStringLiteral("SCREENING"), -1), -1);
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo";
}

// A response removed from a question that both volumes of wave 2 match: the question's row in
// each volume takes the colours of its differences.
TEST_F(RandomDriveCase, ARemovedResponseRecoloursTheQuestionsRowInEveryVolume)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("Q3"), 3), 0);
    Page& page = ReconPage();
    int row = -1;
    for (int r = Page::kFixedRows; r < page.GetResponseGrid()->GetRowCount() && row < 0; ++r)
        if (page.Items().GetCampaignResponseAtRow(r) && page.Items().GetSourceResponseAtRow(r))
            row = r;
    ASSERT_GE(row, 0);
    page.SelectResponseRow(row, Page::RColCaption);
    m_driveWindows.QueueAnswers({IDYES, IDYES});
    const int steps = m_app.GetCommandHistory().GetUndoCount();
    Command(ID_RESPONSE_REMOVE);
    ASSERT_EQ(m_app.GetCommandHistory().GetUndoCount(), steps + 1);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the removal";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo";
}

// A campaign question made anew from the Online volume's source question is matched again in
// the Phone volume that inherits from Online: its Phone row joins it as well, back and forth.
TEST_F(RandomDriveCase, ANewQuestionMatchedAgainInTheVolumeBelowShowsInItsRow)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("D3"), 2), 0);
    Command(ID_QUESTION_BREAK_MATCHING);
    ASSERT_TRUE(PanesShowAFreshFill()) << "after the break";
    Page& page = ReconPage();
    int row = -1;
    for (int r = Page::kFixedRows; r < page.GetQuestionGrid()->GetRowCount() && row < 0; ++r) {
        const qnr::CQuestion* source = page.Items().GetSourceQuestionAtRow(r);
        if (!page.Items().GetCampaignQuestionAtRow(r) && source && source->GetShortcut() == u"D3" &&
            page.GetQuestionRows().GetVolumeId(r) == 2)
            row = r;
    }
    ASSERT_GE(row, 0) << "the Online source question has a row of its own";
    page.SelectQuestionRow(row, Page::QColSourceShortcut);
    const int steps = m_app.GetCommandHistory().GetUndoCount();
    Command(ID_QUESTION_CREATE);
    ASSERT_GT(m_app.GetCommandHistory().GetUndoCount(), steps);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the new question";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo";
    Redo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Redo";
    // Made again after an Undo.
    Undo();
    row = -1;
    for (int r = Page::kFixedRows; r < page.GetQuestionGrid()->GetRowCount() && row < 0; ++r) {
        const qnr::CQuestion* source = page.Items().GetSourceQuestionAtRow(r);
        if (!page.Items().GetCampaignQuestionAtRow(r) && source && source->GetShortcut() == u"D3" &&
            page.GetQuestionRows().GetVolumeId(r) == 2)
            row = r;
    }
    ASSERT_GE(row, 0);
    page.SelectQuestionRow(row, Page::QColSourceShortcut);
    Command(ID_QUESTION_CREATE);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the question made again";
}

// A campaign response made anew from the Online volume's source response is matched again in
// the Phone volume: the question's Phone row takes the colours of its differences again.
TEST_F(RandomDriveCase, ANewResponseMatchedAgainInTheVolumeBelowRecoloursItsQuestionsRow)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("BRANDLOOP"), 2), 0);
    Page& page = ReconPage();
    page.SelectResponseRow(Page::kFixedRows + 2, Page::RColCaption);
    Command(ID_RESPONSE_BREAK_MATCHING);
    ASSERT_TRUE(PanesShowAFreshFill()) << "after the break";
    int row = -1;
    for (int r = Page::kFixedRows; r < page.GetResponseGrid()->GetRowCount() && row < 0; ++r)
        if (!page.Items().GetCampaignResponseAtRow(r) && page.Items().GetSourceResponseAtRow(r))
            row = r;
    ASSERT_GE(row, 0) << "the source response has a row of its own";
    page.SelectResponseRow(row, Page::RColSourceCaption);
    const int steps = m_app.GetCommandHistory().GetUndoCount();
    Command(ID_RESPONSE_CREATE);
    ASSERT_GT(m_app.GetCommandHistory().GetUndoCount(), steps);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the new response";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo";
    Redo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Redo";
}

// S3 broken in Online (and so in Phone), matched again by hand in Phone, then made anew from
// Online's source question: the new question inherits Phone's source question too, which S3
// still holds. Breaking S3 there leaves the source question with the new question: no row of
// its own.
TEST_F(RandomDriveCase, ABreakWhereAnotherQuestionHoldsTheSourceGivesTheSourceNoRow)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("S3"), 2), 0);
    Command(ID_QUESTION_BREAK_MATCHING);
    Page& page = ReconPage();
    CWaveGridCtrl& grid = *page.GetQuestionGrid();
    const auto sourceRow = [&](int volumeId) {
        for (int r = Page::kFixedRows; r < grid.GetRowCount(); ++r) {
            const qnr::CQuestion* source = page.Items().GetSourceQuestionAtRow(r);
            if (!page.Items().GetCampaignQuestionAtRow(r) && source &&
                source->GetShortcut() == u"S3" && page.GetQuestionRows().GetVolumeId(r) == volumeId)
                return r;
        }
        return -1;
    };
    const int phone = sourceRow(3);
    ASSERT_GE(phone, 0);
    page.SelectQuestionRow(phone, Page::QColSourceShortcut);
    Command(ID_QUESTION_REMATCH);
    int unsourced = -1;
    for (int r = Page::kFixedRows; r < grid.GetRowCount() && unsourced < 0; ++r)
        if (page.Items().GetCampaignQuestionAtRow(r) &&
            page.Items().GetCampaignQuestionAtRow(r)->GetShortcut() == u"S3" &&
            !page.Items().GetSourceQuestionAtRow(r))
            unsourced = r;
    ASSERT_GE(unsourced, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      CellPoint(grid, CCellID(unsourced, Page::QColShortcut)));
    QApplication::processEvents();
    ASSERT_TRUE(PanesShowAFreshFill()) << "after the match in Phone";
    ASSERT_EQ(sourceRow(3), -1);
    const int online = sourceRow(2);
    ASSERT_GE(online, 0);
    page.SelectQuestionRow(online, Page::QColSourceShortcut);
    Command(ID_QUESTION_CREATE);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the new question";
    ASSERT_GE(ShowRow(2, QStringLiteral("S3"), 3), 0);
    Command(ID_QUESTION_BREAK_MATCHING);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the break in Phone";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo";
    Redo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Redo";
}

// A campaign response made from a source response of the Phone volume, taken back, and made
// again by Redo while the page shows the question's Online row: the new response has a row
// there without a source side, as a fill shows it.
TEST_F(RandomDriveCase, ANewResponseRedoneWhileAnotherVolumeIsShownGetsARowThere)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("S3"), 3), 0);
    Page& page = ReconPage();
    const auto freeSourceRow = [&] {
        for (int r = Page::kFixedRows; r < page.GetResponseGrid()->GetRowCount(); ++r)
            if (!page.Items().GetCampaignResponseAtRow(r) && page.Items().GetSourceResponseAtRow(r))
                return r;
        return -1;
    };
    if (freeSourceRow() < 0) {
        page.SelectResponseRow(Page::kFixedRows, Page::RColCaption);
        Command(ID_RESPONSE_BREAK_MATCHING);
        ASSERT_TRUE(PanesShowAFreshFill()) << "after the break";
    }
    const int row = freeSourceRow();
    ASSERT_GE(row, 0) << "a source response that no campaign response holds";
    page.SelectResponseRow(row, Page::RColSourceCaption);
    const int steps = m_app.GetCommandHistory().GetUndoCount();
    Command(ID_RESPONSE_CREATE);
    ASSERT_GT(m_app.GetCommandHistory().GetUndoCount(), steps);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the new response";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo";
    ASSERT_GE(ShowRow(2, QStringLiteral("S3"), 2), 0);
    Redo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Redo";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo again";
}

// Q3's Online source question picked for a new matching and given with a click to Q2's Phone
// row: Q2 takes it in both volumes (Phone inherits from Online), and the source question Q2
// leaves shows unmatched only where a fill shows it.
TEST_F(RandomDriveCase, ASourceQuestionGivenToAnotherRowOfAnotherVolumeShowsAsAFillDoes)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("Q3"), 2), 0);
    Command(ID_QUESTION_REMATCH);
    Page& page = ReconPage();
    CWaveGridCtrl& grid = *page.GetQuestionGrid();
    const int target = [&] {
        for (int r = Page::kFixedRows; r < grid.GetRowCount(); ++r)
            if (page.Items().GetCampaignQuestionAtRow(r) &&
                page.Items().GetCampaignQuestionAtRow(r)->GetShortcut() == u"Q2" &&
                page.GetQuestionRows().GetVolumeId(r) == 3)
                return r;
        return -1;
    }();
    ASSERT_GE(target, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      CellPoint(grid, CCellID(target, Page::QColShortcut)));
    QApplication::processEvents();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the click";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Undo";
    Redo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after Redo";
}

// A response merged in the window and a later step of its question: the merged row shows the
// mark of the merge while the merge is the last step that wrote it, and what a fill shows once
// a step that merged nothing wrote it again; the drive's checks say so, both ways.
TEST_F(RandomDriveCase, AMergedRowShowsItsMarkUntilALaterStepOfItsQuestion)
{
    ASSERT_GE(ShowRow(2, QStringLiteral("BRANDLOOP"), 2), 0);
    ASSERT_TRUE(PanesShowAFreshFill()) << "as shown";
    Page& page = ReconPage();
    CWaveGridCtrl& grid = *page.GetResponseGrid();
    // The first row of a campaign response with a source response, but the one skipped.
    const auto matchedRow = [&](int skip) {
        for (int r = Page::kFixedRows; r < grid.GetRowCount(); ++r)
            if (const CModality* response = page.Items().GetCampaignResponseAtRow(r);
                response && response->GetModalityId() != skip &&
                page.Items().GetSourceResponseAtRow(r))
                return r;
        return -1;
    };
    // A matched response made free of its source response, then merged into another.
    int row = matchedRow(-1);
    ASSERT_GE(row, 0);
    const int mergedId = page.Items().GetCampaignResponseAtRow(row)->GetModalityId();
    page.SelectResponseRow(row, Page::RColCaption);
    Command(ID_RESPONSE_BREAK_MATCHING);
    ASSERT_TRUE(PanesShowAFreshFill()) << "after the break";
    row = -1;
    for (int r = Page::kFixedRows; r < grid.GetRowCount() && row < 0; ++r)
        if (const CModality* response = page.Items().GetCampaignResponseAtRow(r);
            response && response->GetModalityId() == mergedId)
            row = r;
    ASSERT_GE(row, 0);
    const int master = matchedRow(mergedId);
    ASSERT_GE(master, 0);
    const int steps = m_app.GetCommandHistory().GetUndoCount();
    m_driveWindows.QueueAnswers({IDYES, IDYES});
    page.SelectResponseRow(row, Page::RColCaption);
    Command(ID_RESPONSE_MERGE);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      CellPoint(grid, CCellID(master, Page::RColCaption)));
    QApplication::processEvents();
    ASSERT_EQ(m_app.GetCommandHistory().GetUndoCount(), steps + 1) << "the merge is made";
    ASSERT_EQ(m_merges, 1);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the merge";
    EXPECT_EQ(m_marksSeen[EMark::MergedResponse], 1) << "the merged row shows its mark";
    // Another response's matching broken: a step of the question that merges nothing.
    const int other = matchedRow(mergedId);
    ASSERT_GE(other, 0);
    page.SelectResponseRow(other, Page::RColCaption);
    Command(ID_RESPONSE_BREAK_MATCHING);
    ASSERT_EQ(m_app.GetCommandHistory().GetUndoCount(), steps + 2);
    EXPECT_TRUE(PanesShowAFreshFill()) << "after a later step of the question";
    EXPECT_EQ(m_marksSeen[EMark::MergedResponse], 1) << "the merged row shows a fill's look";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the later step's Undo";
    Undo();
    EXPECT_TRUE(PanesShowAFreshFill()) << "after the merge's Undo";
}

// A response merged into another on wave 2's page, then the merge's volume or wave taken back or
// away from the campaign tree: the merge stays with the removal it made. Each road is taken by
// mouse or by keys, undone and redone; after each step every pane shows what a fresh fill shows,
// and the page of the wave that shows the response removed shows it merged.
struct SMergeRoad
{
    const char* Name;
    bool Keys;
    // The volume of wave 2 whose row of BRANDLOOP the merge is made on.
    int MergeVolume;
    // The campaign tree's item and its command.
    int Kind;
    int Item;
    unsigned Command;
    // Where the merging is after the road, and the wave and volume whose row of BRANDLOOP shows
    // the response merged then (0: no page to look at).
    int MergingVolume;
    int ShownWave;
    int ShownVolume;
};

void PrintTo(const SMergeRoad& road, std::ostream* out)
{
    *out << road.Name;
}

class RandomDriveMergeRoads : public RandomDriveCase,
                              public ::testing::WithParamInterface<SMergeRoad>
{
protected:
    // Sends the key to the widget that has the keyboard, as the window system does.
    void Key(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&widget, key, modifiers);
        QApplication::processEvents();
    }
    // Chooses the command in the menu that `open` brings up, by the keyboard.
    bool ChooseInMenu(const std::function<void()>& open, unsigned command)
    {
        const bool chosen = ChooseInNextMenu(open, command);
        QApplication::processEvents();
        return chosen;
    }
    // The row of the response grid that shows the campaign response; -1 when none.
    int ResponseRowOf(int responseId)
    {
        const CWaveGridCtrl& grid = *ReconPage().GetResponseGrid();
        for (int r = grid.GetFixedRowCount(); r < grid.GetRowCount(); ++r)
            if (const CModality* response = ReconPage().Items().GetCampaignResponseAtRow(r);
                response && response->GetModalityId() == responseId)
                return r;
        return -1;
    }
    // The caption the page of the wave shows for the response on the row of BRANDLOOP in the
    // volume; empty when it shows none.
    QString ShownCaption(int waveId, int volumeId, int responseId)
    {
        if (ShowRow(waveId, QStringLiteral("BRANDLOOP"), volumeId) < 0)
            return QString();
        const int row = ResponseRowOf(responseId);
        return row < 0 ? QString()
                       : ReconPage().GetResponseGrid()->GetCellText(row, Page::RColCaption);
    }
    // The merge volume of the response's merging into the master; -1 when none.
    int MergingVolume(int child, int master)
    {
        for (int i = 0; i < Campaign()->GetModalityMergingCount(); ++i) {
            const CModalityMerging& merging = *Campaign()->GetModalityMerging(i);
            if (merging.GetChildModalityId() == child && merging.GetMasterModalityId() == master)
                return merging.GetMergeVolumeId();
        }
        return -1;
    }
    void Step(unsigned id, bool keys)
    {
        if (keys) {
            Key(*Left().GetTree(), id == ID_EDIT_UNDO ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
            return;
        }
        ASSERT_TRUE(Actions().Execute(id));
        QApplication::processEvents();
    }

    CScriptedViewDialogs m_scriptedDialogs;
};

TEST_P(RandomDriveMergeRoads, TheMergeStaysWithItsRemoval)
{
    const SMergeRoad& road = GetParam();
    m_scriptedDialogs.QueueResults({IDOK});
    ASSERT_GE(ShowRow(2, QStringLiteral("BRANDLOOP"), road.MergeVolume), 0);
    Page& page = ReconPage();
    CWaveGridCtrl& grid = *page.GetResponseGrid();
    // The first two campaign responses matched in the volume: the first is merged into the
    // second.
    std::vector<int> matched;
    for (int r = Page::kFixedRows; r < grid.GetRowCount() && matched.size() < 2; ++r)
        if (page.Items().GetCampaignResponseAtRow(r) && page.Items().GetSourceResponseAtRow(r))
            matched.push_back(r);
    ASSERT_EQ(matched.size(), 2u);
    const int child = page.Items().GetCampaignResponseAtRow(matched[0])->GetModalityId();
    const int master = page.Items().GetCampaignResponseAtRow(matched[1])->GetModalityId();
    const QString merged =
        FormatString(LoadString(IDS_MERGED_TO), {grid.GetCellText(matched[0], Page::RColCaption),
                                                 grid.GetCellText(matched[1], Page::RColCaption)});
    const int steps = m_app.GetCommandHistory().GetUndoCount();
    if (road.Keys) {
        page.SelectResponseRow(matched[0], Page::RColCaption);
        grid.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(
            ChooseInMenu([&] { Key(grid, Qt::Key_F10, Qt::ShiftModifier); }, ID_RESPONSE_MERGE));
        for (int r = matched[0]; r < matched[1]; ++r)
            Key(grid, Qt::Key_Down);
        ASSERT_EQ(grid.GetFocusCell().row, matched[1]);
        Key(grid, Qt::Key_Return);
    } else {
        ASSERT_TRUE(ChooseInMenu(
            [&] {
                QTest::mouseClick(grid.viewport(), Qt::RightButton, {},
                                  CellPoint(grid, CCellID(matched[0], Page::RColCaption)));
            },
            ID_RESPONSE_MERGE));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          CellPoint(grid, CCellID(matched[1], Page::RColCaption)));
        QApplication::processEvents();
    }
    ASSERT_EQ(m_app.GetCommandHistory().GetUndoCount(), steps + 1) << "the merge is made";
    ASSERT_EQ(MergingVolume(child, master), road.MergeVolume);
    ASSERT_TRUE(PanesShowAFreshFill()) << "after the merge";
    ASSERT_EQ(grid.GetCellText(ResponseRowOf(child), Page::RColCaption), merged);

    // The road, from the campaign tree's menu of the item.
    if (road.Keys) {
        QTreeView& tree = *Left().GetTree();
        tree.setCurrentIndex(Left().GetModel()->FindItem(road.Kind, road.Item));
        tree.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(ChooseInMenu([&] { Key(tree, Qt::Key_F10, Qt::ShiftModifier); }, road.Command));
    } else {
        ASSERT_TRUE(ChooseInTreeMenu(road.Kind, road.Item, road.Command));
        QApplication::processEvents();
    }
    ASSERT_EQ(m_app.GetCommandHistory().GetUndoCount(), steps + 2) << "the road is taken";
    const auto movedShows = [&](const char* when) {
        EXPECT_TRUE(PanesShowAFreshFill()) << when;
        EXPECT_EQ(MergingVolume(child, master), road.MergingVolume) << when;
        if (road.ShownWave > 0) {
            EXPECT_EQ(ShownCaption(road.ShownWave, road.ShownVolume, child), merged) << when;
            EXPECT_TRUE(PanesShowAFreshFill()) << when << ", the page shown";
        }
    };
    movedShows("after the road");
    for (int cycle = 0; cycle < 2; ++cycle) {
        ASSERT_NO_FATAL_FAILURE(Step(ID_EDIT_UNDO, road.Keys));
        ASSERT_EQ(m_app.GetCommandHistory().GetUndoCount(), steps + 1) << "the road undone";
        EXPECT_TRUE(PanesShowAFreshFill()) << "after the Undo";
        EXPECT_EQ(MergingVolume(child, master), road.MergeVolume);
        EXPECT_EQ(ShownCaption(2, road.MergeVolume, child), merged) << "after the Undo";
        EXPECT_TRUE(PanesShowAFreshFill()) << "after the Undo, wave 2 shown";
        ASSERT_NO_FATAL_FAILURE(Step(ID_EDIT_REDO, road.Keys));
        ASSERT_EQ(m_app.GetCommandHistory().GetUndoCount(), steps + 2) << "the road redone";
        movedShows("after the Redo");
    }
}

// The sample's wave 2 holds volume 2 "Online" and volume 3 "Phone", wave 3 volume 4.
const SMergeRoad kMergeRoads[] = {
    {"RemoveWave", false, 2, TREE_KIND_WAVE, 2, ID_WAVE_REMOVE, 4, 3, 4},
    {"RemoveWaveByKeys", true, 2, TREE_KIND_WAVE, 2, ID_WAVE_REMOVE, 4, 3, 4},
    {"RemoveTheMergesVolume", false, 3, TREE_KIND_VOLUME, 3, ID_VOLUME_REMOVE, 2, 2, 2},
    {"UnreconcileTheMergesVolume", false, 3, TREE_KIND_VOLUME, 3, ID_VOLUME_UNRECONCILE, 3, 0, 0},
    {"RedoTheWavesReconciliationByKeys", true, 2, TREE_KIND_WAVE, 2, ID_WAVE_REDO_RECONCILIATION, 2,
     2, 2},
};

INSTANTIATE_TEST_SUITE_P(RandomDriveCase, RandomDriveMergeRoads, ::testing::ValuesIn(kMergeRoads),
                         [](const ::testing::TestParamInfo<SMergeRoad>& info) {
                             return std::string(info.param.Name);
                         });
