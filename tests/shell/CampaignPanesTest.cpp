#include "ShellTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "commands/CommandHistory.h"
#include "controls/AutoRepeatButton.h"
#include "controls/FlatSplitterWnd.h"
#include "grid/TitleTip.h"
#include "menus/CommandActions.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "shell/CampaignPanes.h"
#include "shell/MainFrame.h"
#include "shell/ShellApp.h"
#include "shell/ViewStates.h"
#include "support/views/PropertyRows.h"
#include "views/BottomView.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/QuestionTreeCtrl.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"
#include "widgets/Pointer.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QLocale>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

using namespace pelko_wave;

// The main window on the campaign views: the tree, the right-hand host and the property pane
// stand in the frame's splitters and answer the frame through the pane interface.
class CampaignPanesTest : public shell_test::CShellTest
{
protected:
    CampaignPanesTest()
    {
        m_shellApp = std::make_unique<CShellApp>(m_app, [this](CCommandActions& actions) {
            auto panes = std::make_unique<CCampaignPanes>(actions);
            m_panes = panes.get();
            return panes;
        });
        OpenCampaignAt(Path(QStringLiteral("study.duv")));
        EXPECT_TRUE(m_shellApp->ResetViewsAfterLoad());
    }
    ~CampaignPanesTest() override { m_shellApp.reset(); }

    CCampaign& Campaign() { return *m_app.GetCampaign(); }
    CLeftView& Left() { return *m_panes->GetLeftView(); }
    // The main window shown, then made 1600 x 1000: shown first, it starts within its screen.
    CMainFrame& ShowWide()
    {
        CMainFrame& frame = *m_shellApp->GetMainFrame();
        m_shellApp->ShowMainFrame();
        QApplication::processEvents();
        frame.resize(1600, 1000);
        QApplication::processEvents();
        return frame;
    }

    CCampaignPanes* m_panes = nullptr; // owned by the frame
    std::unique_ptr<CShellApp> m_shellApp;
};

TEST_F(CampaignPanesTest, TheViewsStandInTheMainWindowAndFollowTheTree)
{
    for (IShellPanes::EPane pane :
         {IShellPanes::LeftPane, IShellPanes::RightPane, IShellPanes::BottomPane})
        EXPECT_TRUE(m_shellApp->GetMainFrame()->isAncestorOf(m_panes->GetPaneWidget(pane)));
    // After the load: the campaign with its two waves, its questions on the right.
    EXPECT_EQ(Left().GetModel()->GetRecordCount(), 1 + 2 + 4);
    EXPECT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    EXPECT_EQ(m_panes->GetBottomValue(), CBottomView::ShownCampaign);
    EXPECT_EQ(m_panes->GetSelectedWaveId(), -1);

    const int wave = Campaign().GetWave(1)->GetWaveId();
    const int volume = Campaign().GetWave(1)->GetVolume(1)->GetVolumeId();
    m_panes->SelectVolume(volume);
    EXPECT_EQ(m_panes->GetSelectedVolumeId(), volume);
    EXPECT_EQ(m_panes->GetSelectedWaveId(), wave);
    EXPECT_EQ(m_panes->GetRightView()->GetTreePage()->GetMode(), CRightTreePage::ModeVolume);
    EXPECT_EQ(m_panes->GetBottomValue(), CBottomView::ShownVolume);

    // The snapshot of the panes records the selection, and a step that carries it (an Undo or
    // Redo) brings it back.
    const std::unique_ptr<CViewState> state = CaptureViewState(m_panes);
    EXPECT_EQ(state->WaveId, wave);
    EXPECT_EQ(state->VolumeId, volume);
    EXPECT_EQ(state->Page, CViewState::PageQuestionTree);
    EXPECT_EQ(state->BottomValue, CBottomView::ShownVolume);
    m_panes->SelectCampaign();
    EXPECT_EQ(m_panes->GetRightView()->GetTreePage()->GetMode(), CRightTreePage::ModeCampaign);
    CHistoryStep undone;
    undone.Phase = EStepPhase::Undone;
    undone.View = *state;
    m_app.GetChangeNotifier()->AnnounceStep(undone);
    EXPECT_EQ(m_panes->GetSelectedVolumeId(), volume);
    EXPECT_EQ(m_panes->GetRightView()->GetTreePage()->GetMode(), CRightTreePage::ModeVolume);

    // The reconciliation page is there; while it is not shown its queries answer none.
    EXPECT_TRUE(m_panes->IsReconciliationPageWindow());
    EXPECT_EQ(m_panes->GetReconciliationWaveId(), -1);
    EXPECT_EQ(m_panes->GetCurrentQuestionId(), -1);
}

TEST_F(CampaignPanesTest, PaneSizesGoToTheLayoutKeys)
{
    int width = 0, height = 0;
    m_panes->ReadLayout(IShellPanes::LeftPane, width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    // The size the frame hands is stored, not the one a small window squeezed the pane to.
    m_panes->GetPaneWidget(IShellPanes::BottomPane)->resize(510, 90);
    m_panes->SaveLayout(IShellPanes::BottomPane, QSize(510, 240));
    m_panes->ReadLayout(IShellPanes::BottomPane, width, height);
    EXPECT_EQ(width, 510);
    EXPECT_EQ(height, 240);
}

TEST_F(CampaignPanesTest, AContextMenuCommandRunsAsTheSameCommandOfTheMenuBar)
{
    m_panes->SelectCampaign();
    Q_EMIT Left().ContextCommand(ID_CAMPAIGN_OPEN_FOLDER);
    EXPECT_EQ(m_windows.OpenedFolders.size(), 1);
    // A command that the selected item's menu does not offer does nothing.
    Q_EMIT Left().ContextCommand(ID_WAVE_RECONCILE);
    EXPECT_TRUE(m_windows.Prompts.isEmpty());
    EXPECT_EQ(m_app.GetCommandHistory().GetUndoCount(), 0);
}

TEST_F(CampaignPanesTest, TheTreesOwnCommandsRunFromItsContextMenuAndUndoThroughTheEditMenu)
{
    CCommandActions& actions = m_shellApp->GetActions();
    const int wave = Campaign().GetWave(0)->GetWaveId();
    m_panes->SelectWave(wave);
    m_windows.QueueAnswers({IDYES});
    Q_EMIT Left().ContextCommand(ID_WAVE_REMOVE);
    EXPECT_EQ(Campaign().FindWave(wave), nullptr);
    EXPECT_EQ(m_panes->GetBottomValue(), CBottomView::ShownCampaign);
    EXPECT_EQ(Left().GetModel()->GetRecordCount(), 1 + 1 + 2);

    EXPECT_TRUE(actions.Execute(ID_EDIT_UNDO));
    ASSERT_NE(Campaign().FindWave(wave), nullptr);
    EXPECT_EQ(m_panes->GetSelectedWaveId(), wave);
    EXPECT_EQ(m_panes->GetBottomValue(), CBottomView::ShownWave);
    EXPECT_EQ(m_panes->GetBottomView()->GetShownWaveId(), wave);
}

TEST_F(CampaignPanesTest, AStepOfTheQuestionTreeUndoesAndRedoesAfterThePanesWent)
{
    const int questions = Campaign().GetQuestionCount();
    CRightTreePage* page = m_panes->GetRightView()->GetTreePage();
    ASSERT_EQ(page->GetMode(), CRightTreePage::ModeCampaign);
    page->AddChapter();
    ASSERT_EQ(Campaign().GetQuestionCount(), questions + 1);
    ASSERT_TRUE(m_app.GetCommandHistory().CanUndo());

    // The window program, its panes with it, goes before the application and its history;
    // the page's callbacks then find no page.
    m_panes = nullptr;
    m_shellApp.reset();
    EXPECT_TRUE(m_app.Undo());
    EXPECT_EQ(Campaign().GetQuestionCount(), questions);
    EXPECT_TRUE(m_app.Redo());
    EXPECT_EQ(Campaign().GetQuestionCount(), questions + 1);
    EXPECT_TRUE(m_app.Undo());
    EXPECT_EQ(Campaign().GetQuestionCount(), questions);
}

// The window first shown wide, a wave's properties in the pane, then narrowed to 1,000 and 900
// pixels and to the least size the window allows: the pane keeps the least size it needs, its
// columns share its width half and half, and every row stays shown, those below the pane's
// height through its scroll bar.
TEST_F(CampaignPanesTest, ThePropertyPaneKeepsEveryRowAsTheWindowNarrows)
{
    CMainFrame& frame = ShowWide();
    ASSERT_EQ(frame.width(), 1600);
    m_panes->SelectWave(Campaign().GetWave(0)->GetWaveId());
    CBottomView& pane = *m_panes->GetBottomView();
    ASSERT_EQ(pane.GetShownKind(), CBottomView::ShownWave);
    CPropertyGrid& grid = *pane.GetGrid();
    const CPropertyGrid::CSection* section = grid.FindSection(0);
    ASSERT_NE(section, nullptr);
    for (const QSize size : {QSize(1000, 1000), QSize(900, 1000), QSize(1, 1)}) {
        SCOPED_TRACE(size.width());
        frame.resize(size);
        QApplication::processEvents();
        EXPECT_GE(pane.width(), pane.minimumWidth());
        EXPECT_GE(pane.height(), pane.minimumHeight());
        EXPECT_NEAR(grid.GetGutterWidth(), grid.width() / 2, 1);
        EXPECT_EQ(ItemsShownWhole(grid, 0).size(), section->m_items.size());
    }
    EXPECT_LT(frame.width(), 900) << "the least size is narrower than the last width tried";
}

// The line between the property pane's names and values dragged by the user to near the left or
// the right of a wide window: as the window narrows to 1280 x 800 and to its least size, every
// name and every date of a wave's properties stays whole, by the test's own ruler, and the window
// grown again gives the line back its place.
TEST_F(CampaignPanesTest, TheLineTheUserDraggedKeepsNamesAndDatesWholeAsTheWindowNarrows)
{
    CMainFrame& frame = ShowWide();
    ASSERT_EQ(frame.width(), 1600);
    // The longest day and month names in English.
    CWave& wave = *Campaign().GetWave(0);
    const QDateTime longest(QDate(2024, 9, 25), QTime());
    wave.SetWaveStart(longest);
    wave.SetWaveMidpoint(longest);
    wave.SetWaveEnd(longest);
    m_panes->SelectWave(wave.GetWaveId());
    CBottomView& pane = *m_panes->GetBottomView();
    ASSERT_EQ(pane.GetShownKind(), CBottomView::ShownWave);
    CPropertyGrid& grid = *pane.GetGrid();
    for (const double share : {0.22, 0.8}) {
        SCOPED_TRACE(testing::Message() << "line dragged to " << share);
        frame.resize(1600, 1000);
        QApplication::processEvents();
        DragGutter(grid, int(share * grid.width()));
        const int dragged = grid.GetGutterWidth();
        ASSERT_NEAR(dragged, share * grid.width(), 2);
        for (const QSize size : {QSize(1280, 800), QSize(1, 1)}) {
            SCOPED_TRACE(size.width());
            frame.resize(size);
            QApplication::processEvents();
            const CPropertyGrid::CSection* section = grid.FindSection(0);
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(ItemsShownWhole(grid, 0).size(), section->m_items.size());
            grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
            for (const CPropertyGrid::CItem& item : section->m_items) {
                SCOPED_TRACE(item.m_name.toStdString());
                EXPECT_TRUE(NameShownWhole(grid, item));
                if (item.m_type == CPropertyGrid::IT_DATE) {
                    // The dates are the last rows, shown with the scroll bar at its end.
                    EXPECT_TRUE(ValueShownWhole(grid, item, LongDate(longest.date())));
                }
            }
        }
        frame.resize(1600, 1000);
        QApplication::processEvents();
        EXPECT_EQ(grid.GetGutterWidth(), dragged);
    }
}

// The tips of the campaign tree and of the property pane show the whole of an item or a value
// drawn cut, and go when the window is resized (the item no longer where it was) or the pointer
// leaves for another pane, though nothing else moved.
TEST_F(CampaignPanesTest, TheTipsOfTheTreeAndThePaneGoWhenTheWindowIsResized)
{
    const QString waveName =
        QStringLiteral("Spring wave of the coffee brand tracker, fielded online and by phone in "
                       "March, April and May of the year 2024");
    const QString description =
        QStringLiteral("The spring wave asks every panel member about the coffee shops of the "
                       "town, the brands they know and the visits of the last month, with the "
                       "new questions on the app");
    CWave& wave = *Campaign().GetWave(0);
    wave.SetName(waveName);
    wave.SetDescription(description);
    CMainFrame& frame = *m_shellApp->GetMainFrame();
    m_shellApp->ShowMainFrame();
    frame.resize(1600, 1000);
    frame.activateWindow();
    (void)QTest::qWaitForWindowActive(&frame);
    Left().RefreshTree();
    m_panes->SelectWave(wave.GetWaveId());
    CBottomView& pane = *m_panes->GetBottomView();
    ASSERT_EQ(pane.GetShownKind(), CBottomView::ShownWave);
    QTreeView& tree = *Left().GetTree();
    tree.setFocus();
    QApplication::processEvents();
    // The screen's pointer rests on the status bar, away from the tips' items: the window
    // system then tells each pane that the pointer left it for another.
    const QPoint cursorBefore = QCursor::pos();
    QStatusBar& bar = *frame.statusBar();
    QCursor::setPos(bar.mapToGlobal(bar.rect().center()));
    pointer::LetGoOfTheButtons(bar, bar.rect().center());
    const auto moveTo = [](QWidget* over, QPoint point) { pointer::HoverOver(*over, point); };
    const auto tipOf = [](QWidget* client) {
        const CTitleTip* tip = client->findChild<CTitleTip*>();
        return tip && tip->isVisible() ? tip->GetTitle().trimmed() : QString();
    };

    // The wave's item, cut in the tree: its tip goes when the window is resized and when the
    // pointer leaves the tree for the page beside it.
    const QModelIndex item = Left().GetModel()->FindItem(TREE_KIND_WAVE, wave.GetWaveId());
    const QRect cell = tree.visualRect(item);
    ASSERT_GT(QFontMetricsF(tree.font()).horizontalAdvance(waveName), cell.width());
    moveTo(tree.viewport(), cell.center());
    ASSERT_EQ(tipOf(tree.viewport()), waveName);
    frame.resize(1280, 800);
    QApplication::processEvents();
    EXPECT_EQ(tipOf(tree.viewport()), QString());
    moveTo(tree.viewport(), tree.visualRect(item).center() + QPoint(1, 0));
    ASSERT_EQ(tipOf(tree.viewport()), waveName);
    QWidget* page = m_panes->GetPaneWidget(IShellPanes::RightPane);
    moveTo(page, page->rect().center());
    EXPECT_EQ(tipOf(tree.viewport()), QString());

    // The wave's description, cut in the pane at the window's least size: its tip goes when the
    // window grows.
    frame.resize(1, 1);
    QApplication::processEvents();
    CPropertyGrid& grid = *pane.GetGrid();
    grid.verticalScrollBar()->setValue(0);
    const CPropertyGrid::CItem* value =
        grid.FindItem(pane.GetSlotItem(CBottomView::WaveDescription));
    ASSERT_NE(value, nullptr);
    ASSERT_GT(QFontMetricsF(grid.GetNormalFont()).horizontalAdvance(description),
              value->m_rcValue.Width());
    const CRect& rect = value->m_rcValue;
    moveTo(grid.viewport(), QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    ASSERT_EQ(tipOf(grid.viewport()), description);
    frame.resize(1280, 800);
    QApplication::processEvents();
    EXPECT_EQ(tipOf(grid.viewport()), QString());
    QCursor::setPos(cursorBefore);
}

// A page that needs more room than the others (the reconciliation page of a wave whose volume has
// a long name) widens the window's least size only while it is shown: the questions shown instead
// give the least width back, and the campaign tree squeezed for the page's room gets its width
// back, in a window not resized since.
TEST_F(CampaignPanesTest, TheLeastSizeIsWhatTheShownPageNeedsAndOnlyWhileItShows)
{
    CMainFrame& frame = *m_shellApp->GetMainFrame();
    frame.resize(1280, 800);
    m_shellApp->ShowMainFrame();
    QApplication::processEvents();
    const auto left = [&frame] { return frame.GetOuterSplitter()->sizes().at(0); };
    // The layouts pass a change of a pane's least size up to the window a level a round.
    const auto settle = [] {
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
    };
    settle();
    const int leastWidth = frame.minimumWidth();
    const int chosenLeft = left();
    CWave& wave = *Campaign().GetWave(0);
    wave.GetVolume(0)->SetName(
        QStringLiteral("Coffee shop brand tracker spring 2024 online panel wave 01 UK"));
    m_panes->GetRightView()->ShowReconciliation(wave.GetWaveId());
    settle();
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageReconciliation);
    ASSERT_GT(frame.minimumWidth(), leastWidth);
    // As narrow as the page lets the window be: the tree is squeezed.
    frame.resize(frame.minimumWidth(), 800);
    settle();
    ASSERT_LT(left(), chosenLeft);
    const QSize size = frame.size();

    // The volume's questions, then the campaign's, as the tree was.
    m_panes->SelectVolume(wave.GetVolume(0)->GetVolumeId());
    QApplication::processEvents();
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    m_panes->SelectCampaign();
    settle();
    EXPECT_EQ(frame.size(), size);
    EXPECT_EQ(frame.minimumWidth(), leastWidth);
    EXPECT_EQ(left(), chosenLeft);
}

// The window made as small as it allows, with the property pane at its default height and at a
// height chosen taller than the window then has room for: the question tree page stays in view
// with its five buttons whole, and the tree beside them shows rows, by the test's own ruler (each
// button's rectangle and the tree's rows against the page's rectangle in the window).
TEST_F(CampaignPanesTest, TheQuestionTreePageKeepsItsButtonsWholeAtTheLeastSize)
{
    CMainFrame& frame = *m_shellApp->GetMainFrame();
    frame.resize(1280, 800);
    m_shellApp->ShowMainFrame();
    QApplication::processEvents();
    CRightTreePage& page = *m_panes->GetRightView()->GetTreePage();
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    CFlatSplitterWnd& inner = *frame.GetInnerSplitter();
    for (const int chosen : {-1, 380}) {
        SCOPED_TRACE(chosen);
        frame.resize(1280, 800);
        QApplication::processEvents();
        if (chosen > 0) {
            // Chosen by dragging the bar, beside the pane's button on it.
            QSplitterHandle& bar = *inner.handle(1);
            const QPoint start(bar.width() / 4, bar.height() / 2);
            const QPoint end = start - QPoint(0, chosen - inner.sizes().at(1));
            QTest::mousePress(&bar, Qt::LeftButton, {}, start);
            QTest::mouseMove(&bar, end);
            QTest::mouseRelease(&bar, Qt::LeftButton, {}, end);
            ASSERT_EQ(inner.sizes().at(1), chosen);
        }
        frame.resize(1, 1);
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
        ASSERT_TRUE(page.isVisible());
        // The page's rectangle as the window shows it: within the window's own.
        const QRect shown =
            QRect(page.mapTo(&frame, QPoint(0, 0)), page.size()).intersected(frame.rect());
        for (int b = 0; b < CRightTreePage::ButtonCount; ++b) {
            SCOPED_TRACE(b);
            const QWidget& button = *page.GetButton(CRightTreePage::EButton(b));
            const QRect where(button.mapTo(&frame, QPoint(0, 0)), button.size());
            EXPECT_TRUE(shown.contains(where)) << "button at " << where.y() << ".."
                                               << where.bottom() << ", page shows "
                                               << shown.y() << ".." << shown.bottom();
        }
        // Room for three lines of questions at least beside the buttons, in the tree's font.
        const CQuestionTreeCtrl& tree = *page.GetTree();
        EXPECT_GE(tree.viewport()->height(), 3 * QFontMetrics(tree.font()).height());
    }
}
