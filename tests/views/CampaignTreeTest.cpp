#include "ViewTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "grid/TitleTip.h"
#include "menus/CommandActions.h"
#include "menus/NewMenu.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "views/BottomView.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"
#include "views/ShownItems.h"
#include "widgets/Pointer.h"
#include "widgets/Screenshots.h"
#include "widgets/TestScope.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>

#include <functional>
#include <optional>

using namespace pelko_wave;
using namespace view_test;

// The campaign of these tests: wave 1 "Spring" fully reconciled (volumes 1 and 2), wave 2
// "Autumn" with one reconciled and one unreconciled volume (3, 4), wave 3 without a volume.
class CampaignTreeTest : public CViewTest
{
protected:
    CampaignTreeTest()
    {
        Campaign().SetName(QStringLiteral("Brand tracker"));
        CWave* spring = AddWave(Campaign(), 1, QStringLiteral("Spring"));
        AddVolume(Campaign(), *spring, 1, QStringLiteral("Online"), VOLUME_RECONCILED);
        AddVolume(Campaign(), *spring, 2, QStringLiteral("Phone"), VOLUME_RECONCILED, 1);
        CWave* autumn = AddWave(Campaign(), 2, QStringLiteral("Autumn"));
        AddVolume(Campaign(), *autumn, 3, QStringLiteral("Online"), VOLUME_RECONCILED);
        AddVolume(Campaign(), *autumn, 4, QString(), VOLUME_UNRECONCILED, 3);
        AddWave(Campaign(), 3, QStringLiteral("Winter"));

        left.resize(240, 300);
        view_test::AnnounceCampaignReplaced();
    }

    QModelIndex Item(int kind, int id) const { return left.GetModel()->FindItem(kind, id); }
    QString Text(int kind, int id) const { return Item(kind, id).data().toString(); }

    CShownItems shown;
    CRightView right{shown};
    CBottomView bottom{shown};
    CLeftView left{shown};
};

// Qt's model tester follows the campaign tree's model through fills and refills, as the tree
// view does, and reports every broken rule of the item-model protocol as a warning.
TEST_F(CampaignTreeTest, TheModelKeepsTheItemModelRules)
{
    static QStringList problems;
    problems.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type != QtDebugMsg && QByteArray(context.category).startsWith("qt.modeltest"))
                problems << message;
        });
    {
        QAbstractItemModelTester tester(left.GetModel(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        left.show();
        left.GetTree()->expandAll();
        // A new wave with a volume, a refill, a wave taken away, an empty campaign.
        CWave* summer = AddWave(Campaign(), 4, QStringLiteral("Summer"));
        AddVolume(Campaign(), *summer, 5, QStringLiteral("Online"), VOLUME_UNRECONCILED);
        left.RefreshTree();
        EXPECT_EQ(left.GetModel()->GetRecordCount(), 1 + 4 + 5);
        Campaign().RemoveWave(Campaign().GetWave(0)->GetWaveId());
        left.RefreshTree();
        left.GetTree()->expandAll();
        left.SelectVolumeItem(5, 0);
        while (Campaign().GetWaveCount() > 0)
            Campaign().RemoveWave(Campaign().GetWave(0)->GetWaveId());
        view_test::AnnounceCampaignReplaced();
        EXPECT_EQ(left.GetModel()->GetRecordCount(), 1);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
}

TEST_F(CampaignTreeTest, ShowsTheCampaignWithItsWavesAndVolumesInOrder)
{
    CCampaignTreeModel& model = *left.GetModel();
    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(root.data().toString(), QStringLiteral("Brand tracker"));
    EXPECT_TRUE(left.GetTree()->isExpanded(root));
    ASSERT_EQ(model.rowCount(root), 3);
    EXPECT_EQ(model.index(0, 0, root).data().toString(), QStringLiteral("Spring"));
    EXPECT_EQ(model.index(2, 0, root).data().toString(), QStringLiteral("Winter"));
    const QModelIndex autumn = model.index(1, 0, root);
    ASSERT_EQ(model.rowCount(autumn), 2);
    EXPECT_EQ(model.index(0, 0, autumn).data().toString(), QStringLiteral("Online"));
    // An empty name shows as not set.
    EXPECT_EQ(model.index(1, 0, autumn).data().toString(), QStringLiteral("(Not set)"));
    EXPECT_EQ(model.rowCount(model.index(2, 0, root)), 0);
    // Each kind has its own image.
    EXPECT_FALSE(root.data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_NE(root.data(Qt::DecorationRole).value<QPixmap>().toImage(),
              Item(TREE_KIND_VOLUME, 1).data(Qt::DecorationRole).value<QPixmap>().toImage());
}

TEST_F(CampaignTreeTest, AnEmptyCampaignShowsOnlyItsItemExpanded)
{
    app.CreateCampaignObjects(nullptr, nullptr);
    view_test::AnnounceCampaignReplaced();
    CCampaignTreeModel& model = *left.GetModel();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("(Not set)"));
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_TRUE(left.GetTree()->isExpanded(model.index(0, 0)));
}

TEST_F(CampaignTreeTest, WaveColourFollowsItsVolumesStatus)
{
    auto colour = [&](int waveId) {
        const QVariant brush = Item(TREE_KIND_WAVE, waveId).data(Qt::ForegroundRole);
        return brush.isValid() ? brush.value<QBrush>().color() : QColor();
    };
    const QColor orange(255, 142, 22);
    EXPECT_EQ(colour(1), QColor(Qt::black));
    EXPECT_EQ(colour(2), orange); // one volume unreconciled
    EXPECT_EQ(colour(3), orange); // no volume
    Campaign().FindVolume(4)->SetStatus(VOLUME_INCOMPLETE);
    EXPECT_EQ(colour(2), orange);
    Campaign().FindVolume(4)->SetStatus(VOLUME_RECONCILED);
    EXPECT_EQ(colour(2), QColor(Qt::black));
    EXPECT_EQ(Item(TREE_KIND_CAMPAIGN, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::black));
    EXPECT_EQ(Item(TREE_KIND_VOLUME, 4).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::black));

    // A wave the campaign no longer knows: not set, in the tree's own colour.
    std::unique_ptr<CWave> removed = Campaign().RemoveWave(3);
    EXPECT_EQ(Text(TREE_KIND_WAVE, 3), QStringLiteral("(Not set)"));
    EXPECT_FALSE(Item(TREE_KIND_WAVE, 3).data(Qt::ForegroundRole).isValid());
}

TEST_F(CampaignTreeTest, AnUnfinishedWaveIsDrawnInOrange)
{
    left.show();
    const QImage image = shots::GrabAndSave(left, QStringLiteral("test-artefacts/views"),
                                            QStringLiteral("campaign-tree-colours"));
    QTreeView& tree = *left.GetTree();
    auto hasTextOf = [&](const QModelIndex& index, const QColor& colour) {
        const QRect rect = tree.visualRect(index).translated(tree.viewport()->pos());
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left() + 18; x <= rect.right(); ++x)
                if (shots::ColourNear(shots::PixelAt(image, x, y), colour, 30))
                    return true;
        return false;
    };
    const QColor orange(255, 142, 22);
    EXPECT_TRUE(hasTextOf(Item(TREE_KIND_WAVE, 2), orange));
    EXPECT_FALSE(hasTextOf(Item(TREE_KIND_WAVE, 1), orange));
    EXPECT_TRUE(hasTextOf(Item(TREE_KIND_WAVE, 1), Qt::black));
}

TEST_F(CampaignTreeTest, SelectionDrivesTheOtherPanes)
{
    left.SelectWaveItem(2, 0);
    EXPECT_EQ(left.GetSelectedWaveId(), 2);
    EXPECT_EQ(left.GetSelectedVolumeId(), -1);
    EXPECT_EQ(right.GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(right.GetWaveId(), 2);
    EXPECT_EQ(right.GetTreePage()->GetMode(), CRightTreePage::ModeWave);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownWave);

    left.SelectVolumeItem(4, 0);
    EXPECT_EQ(left.GetSelectedWaveId(), 2);
    EXPECT_EQ(left.GetSelectedVolumeId(), 4);
    EXPECT_EQ(right.GetVolumeId(), 4);
    EXPECT_EQ(right.GetTreePage()->GetMode(), CRightTreePage::ModeVolume);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownVolume);

    left.SelectCampaign(0);
    EXPECT_EQ(left.GetSelectedWaveId(), -1);
    EXPECT_EQ(left.GetSelectedVolumeId(), -1);
    EXPECT_EQ(right.GetTreePage()->GetMode(), CRightTreePage::ModeCampaign);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownCampaign);
}

TEST_F(CampaignTreeTest, ModeOneSelectsSilently)
{
    left.SelectWaveItem(1, 1);
    EXPECT_EQ(left.GetSelectedWaveId(), 1);
    EXPECT_EQ(right.GetWaveId(), -1);
    EXPECT_EQ(right.GetTreePage()->GetMode(), CRightTreePage::ModeCampaign);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownCampaign);

    left.SelectVolumeItem(2, 1);
    EXPECT_EQ(left.GetSelectedVolumeId(), 2);
    EXPECT_EQ(right.GetVolumeId(), -1);
    // The mode is back to 0 afterwards: a click makes the panes follow again.
    left.GetTree()->setCurrentIndex(Item(TREE_KIND_VOLUME, 3));
    EXPECT_EQ(right.GetVolumeId(), 3);
}

TEST_F(CampaignTreeTest, ReselectingTheSelectedVolumeRefreshesThePanes)
{
    left.SelectVolumeItem(3, 1);
    ASSERT_EQ(left.GetSelectedVolumeId(), 3);
    bottom.ShowCampaignProperties();
    left.SelectVolumeItem(3, 0);
    EXPECT_EQ(right.GetVolumeId(), 3);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownVolume);

    // A volume the campaign does not hold selects nothing.
    left.SelectVolumeItem(99, 0);
    EXPECT_EQ(left.GetSelectedVolumeId(), 3);
}

// A step of the history shows where it leaves the user: an Undo or Redo of a command issued with
// a snapshot of the panes brings them back to it (the tree selects the campaign, the wave or the
// volume, the panes following it; a snapshot of the reconciliation page shows that page of its
// wave), then the tree selects, and the right-hand view shows, what the step's focus names.
TEST_F(CampaignTreeTest, AStepBringsThePanesBackToItsSnapshotThenShowsItsFocus)
{
    using SItem = CChangeFocus::SItem;
    const auto page = [](CChangeFocus::EPage shown, int waveId) {
        return CChangeFocus::PageOf(shown, waveId);
    };
    struct SCase
    {
        const char* Name;
        std::optional<CViewState> View;
        CChangeFocus Focus;
        // The tree's selection: the selected wave and volume; the page shown and its item: the
        // reconciliation's wave, or the question tree's wave or volume (-1: the campaign).
        int WaveId;
        int VolumeId;
        int Page;
        int PageItemId;
    };
    const SCase cases[] = {
        {"the campaign root alone", CViewState{CViewState::PageReconciliation, 0, 17, -1, -1, -1},
         CChangeFocus::Stays(), -1, -1, CShownItems::PageQuestionTree, -1},
        {"a wave on the question tree", CViewState{CViewState::PageQuestionTree, 0, -1, -1, 2, -1},
         CChangeFocus::Stays(), 2, -1, CShownItems::PageQuestionTree, 2},
        {"a volume", CViewState{CViewState::PageNone, 0, -1, -1, 2, 4}, CChangeFocus::Stays(), 2, 4,
         CShownItems::PageQuestionTree, 4},
        {"the reconciliation page of a wave",
         CViewState{CViewState::PageReconciliation, 0, 17, 5, 2, -1}, CChangeFocus::Stays(), 2, -1,
         CShownItems::PageReconciliation, 2},
        {"the reconciliation page with a volume selected",
         CViewState{CViewState::PageReconciliation, 0, -1, 5, 2, 4}, CChangeFocus::Stays(), 2, 4,
         CShownItems::PageReconciliation, 2},
        {"the snapshot, then the volume the step names",
         CViewState{CViewState::PageQuestionTree, 0, -1, -1, 1, -1},
         CChangeFocus::TreeItem(SItem::Volume, 3), 2, 3, CShownItems::PageQuestionTree, 3},
        {"no snapshot: the campaign the step names", std::nullopt,
         CChangeFocus::TreeItem(SItem::Campaign), -1, -1, CShownItems::PageQuestionTree, -1},
        {"no snapshot: the reconciliation the step names, the selection kept", std::nullopt,
         page(CChangeFocus::EPage::Reconciliation, 1), 3, -1, CShownItems::PageReconciliation, 1},
        {"no snapshot: the questions of the wave the step names", std::nullopt,
         page(CChangeFocus::EPage::Questions, 2), 3, -1, CShownItems::PageQuestionTree, 2},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // The user is on wave 3, nothing of the snapshot shown.
        left.SelectCampaign(0);
        left.SelectWaveItem(3, 0);
        ASSERT_EQ(shown.GetPage(), CShownItems::PageQuestionTree);
        CHistoryStep step;
        step.Phase = EStepPhase::Undone;
        step.View = test.View;
        step.Focus = test.Focus;
        app.GetChangeNotifier()->AnnounceStep(step);
        EXPECT_EQ(left.GetSelectedWaveId(), test.WaveId);
        EXPECT_EQ(left.GetSelectedVolumeId(), test.VolumeId);
        EXPECT_EQ(shown.GetPage(), test.Page);
        if (test.Page == CShownItems::PageReconciliation)
            EXPECT_EQ(shown.GetReconciliationWaveId(), test.PageItemId);
        else
            EXPECT_EQ(shown.GetQuestionsItem().Id, test.PageItemId);
    }
}

// The tree, the right-hand view and the property pane share one record of what is shown:
// whoever writes it, every pane shows what it says, and none keeps a copy of its own.
TEST_F(CampaignTreeTest, ThePanesShowWhatTheSharedRecordHolds)
{
    CShownItems& shown = *left.GetShownItems();
    ASSERT_EQ(right.GetShownItems(), &shown);
    ASSERT_EQ(bottom.GetShownItems(), &shown);

    // The tree's choice goes to both panes.
    left.SelectVolumeItem(3, 0);
    EXPECT_EQ(right.GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(right.GetTreePage()->GetMode(), CRightTreePage::ModeVolume);
    EXPECT_EQ(bottom.GetShownVolumeId(), 3);

    // A request made through the record itself shows as one made through a pane.
    shown.ShowReconciliation(2);
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
    EXPECT_EQ(right.GetWaveId(), 2);
    // The property pane keeps the item of its own.
    EXPECT_EQ(bottom.GetShownVolumeId(), 3);
    // The wave's questions on the right leave the volume's properties below.
    right.ShowWaveQuestions(1);
    EXPECT_EQ(right.GetTreePage()->GetMode(), CRightTreePage::ModeWave);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownVolume);
    // The last volume handed to the question tree stays known after a wave's.
    EXPECT_EQ(right.GetVolumeId(), 3);
    // The pane's own request leaves the question tree alone.
    bottom.ShowWaveProperties(2);
    EXPECT_EQ(bottom.GetShownWaveId(), 2);
    EXPECT_EQ(shown.GetQuestionsItem().Kind, CShownItems::Wave);
    EXPECT_EQ(shown.GetQuestionsItem().Id, 1);

    // A wave without an id shows the question tree page and changes nothing else.
    shown.ShowReconciliation(2);
    shown.Choose(CShownItems::Wave, 0);
    EXPECT_EQ(right.GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(shown.GetQuestionsItem().Id, 1);
    EXPECT_EQ(bottom.GetShownWaveId(), 2);

    // New and Open: the campaign in both panes, no wave or volume.
    view_test::AnnounceCampaignReplaced();
    EXPECT_EQ(right.GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(right.GetTreePage()->GetMode(), CRightTreePage::ModeCampaign);
    EXPECT_EQ(right.GetWaveId(), -1);
    EXPECT_EQ(right.GetVolumeId(), -1);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownCampaign);
}

TEST_F(CampaignTreeTest, RefillKeepsExpandedWavesAndDropsTheSelection)
{
    QTreeView& tree = *left.GetTree();
    tree.expand(Item(TREE_KIND_WAVE, 1));
    tree.expand(Item(TREE_KIND_WAVE, 2));
    tree.collapse(Item(TREE_KIND_WAVE, 2));
    left.SelectWaveItem(1, 0);
    view_test::AddWave(Campaign(), 4, QStringLiteral("Next year"));
    left.RefreshTree();
    EXPECT_TRUE(tree.isExpanded(Item(TREE_KIND_WAVE, 1)));
    EXPECT_FALSE(tree.isExpanded(Item(TREE_KIND_WAVE, 2)));
    EXPECT_EQ(Text(TREE_KIND_WAVE, 4), QStringLiteral("Next year"));
    EXPECT_EQ(left.GetSelectedWaveId(), -1);
}

TEST_F(CampaignTreeTest, ACampaignOpenedShowsItsTreeAsAtTheStart)
{
    QTreeView& tree = *left.GetTree();
    tree.expand(Item(TREE_KIND_WAVE, 1));
    left.SelectWaveItem(1, 0);
    // Open or New: the campaign replaced, its waves may carry the same ids.
    left.ResetAfterLoad();
    EXPECT_TRUE(tree.isExpanded(tree.model()->index(0, 0)));
    EXPECT_FALSE(tree.isExpanded(Item(TREE_KIND_WAVE, 1)));
    EXPECT_EQ(left.GetSelectedWaveId(), -1);
}

TEST_F(CampaignTreeTest, RefillKeepsAWaveExpandedThatIsScrolledOutOfSight)
{
    for (int w = 10; w < 40; ++w)
        view_test::AddWave(Campaign(), w, QStringLiteral("Wave %1").arg(w));
    left.RefreshTree();
    left.show();
    QTreeView& tree = *left.GetTree();
    tree.expand(Item(TREE_KIND_WAVE, 1));
    tree.scrollToBottom();
    ASSERT_FALSE(tree.viewport()->rect().intersects(tree.visualRect(Item(TREE_KIND_WAVE, 1))));
    left.RefreshTree();
    EXPECT_TRUE(tree.isExpanded(Item(TREE_KIND_WAVE, 1)));
}

// Which commands of the context menu are greyed, for every item kind and state.
TEST_F(CampaignTreeTest, ContextMenuGreying)
{
    CWave* fresh = view_test::AddWave(Campaign(), 5, QStringLiteral("Fresh"));
    AddVolume(Campaign(), *fresh, 5, QStringLiteral("New"), VOLUME_UNRECONCILED);
    CWave* started = view_test::AddWave(Campaign(), 6, QStringLiteral("Started"));
    AddVolume(Campaign(), *started, 6, QStringLiteral("Done"), VOLUME_RECONCILED);
    AddVolume(Campaign(), *started, 7, QStringLiteral("Half"), VOLUME_INCOMPLETE);

    struct SCase
    {
        int Kind;
        int Id;
        unsigned Command;
        bool Greyed;
    };
    const QString path = QStringLiteral("/studies/brand.duv");
    const SCase cases[] = {
        // Campaign: some volume is not reconciled (wave 2, 5, 6).
        {TREE_KIND_CAMPAIGN, 0, ID_WAVE_ADD, true},
        {TREE_KIND_CAMPAIGN, 0, ID_CAMPAIGN_OPEN_FOLDER, false},
        {TREE_KIND_CAMPAIGN, 0, ID_CAMPAIGN_MAXIMISE_RESPONSE_COUNT, true},
        // Wave 1: all reconciled.
        {TREE_KIND_WAVE, 1, ID_VOLUME_ADD, false},
        {TREE_KIND_WAVE, 1, ID_WAVE_ADD, false},
        {TREE_KIND_WAVE, 1, ID_WAVE_APPLY_QUESTION_ORDER, false},
        {TREE_KIND_WAVE, 1, ID_WAVE_RECONCILE, true},
        {TREE_KIND_WAVE, 1, ID_WAVE_SHOW_RECONCILIATION, false},
        {TREE_KIND_WAVE, 1, ID_WAVE_SHOW_SUMMARY, false},
        {TREE_KIND_WAVE, 1, ID_WAVE_REDO_RECONCILIATION, false},
        {TREE_KIND_WAVE, 1, ID_WAVE_RECONCILE_UNMATCHED, false},
        {TREE_KIND_WAVE, 1, ID_WAVE_REMOVE, false},
        // Wave 2: one reconciled, one unreconciled.
        {TREE_KIND_WAVE, 2, ID_WAVE_APPLY_QUESTION_ORDER, true},
        {TREE_KIND_WAVE, 2, ID_WAVE_RECONCILE, false},
        {TREE_KIND_WAVE, 2, ID_WAVE_SHOW_RECONCILIATION, true},
        {TREE_KIND_WAVE, 2, ID_WAVE_SHOW_SUMMARY, true},
        {TREE_KIND_WAVE, 2, ID_WAVE_REDO_RECONCILIATION, false},
        {TREE_KIND_WAVE, 2, ID_WAVE_RECONCILE_UNMATCHED, true},
        // Wave 3: no volume.
        {TREE_KIND_WAVE, 3, ID_VOLUME_ADD, false},
        {TREE_KIND_WAVE, 3, ID_WAVE_APPLY_QUESTION_ORDER, true},
        {TREE_KIND_WAVE, 3, ID_WAVE_RECONCILE, true},
        {TREE_KIND_WAVE, 3, ID_WAVE_SHOW_RECONCILIATION, true},
        {TREE_KIND_WAVE, 3, ID_WAVE_SHOW_SUMMARY, true},
        {TREE_KIND_WAVE, 3, ID_WAVE_REDO_RECONCILIATION, true},
        // Nothing to match in a wave without volumes.
        {TREE_KIND_WAVE, 3, ID_WAVE_RECONCILE_UNMATCHED, true},
        {TREE_KIND_WAVE, 3, ID_WAVE_REMOVE, false},
        // Wave 5: only unreconciled volumes: nothing started.
        {TREE_KIND_WAVE, 5, ID_WAVE_RECONCILE, false},
        {TREE_KIND_WAVE, 5, ID_WAVE_REDO_RECONCILIATION, true},
        // Wave 6: reconciled and incomplete, none unreconciled.
        {TREE_KIND_WAVE, 6, ID_WAVE_APPLY_QUESTION_ORDER, true},
        {TREE_KIND_WAVE, 6, ID_WAVE_RECONCILE, true},
        {TREE_KIND_WAVE, 6, ID_WAVE_SHOW_RECONCILIATION, false},
        {TREE_KIND_WAVE, 6, ID_WAVE_REDO_RECONCILIATION, false},
        {TREE_KIND_WAVE, 6, ID_WAVE_RECONCILE_UNMATCHED, true},
        // Volumes: only the last of its wave can go; only a reconciled one is unreconciled.
        {TREE_KIND_VOLUME, 1, ID_VOLUME_OPEN_IN_QUILL, false},
        {TREE_KIND_VOLUME, 1, ID_VOLUME_REMOVE, true},
        {TREE_KIND_VOLUME, 2, ID_VOLUME_REMOVE, false},
        {TREE_KIND_VOLUME, 1, ID_VOLUME_UNRECONCILE, false},
        {TREE_KIND_VOLUME, 4, ID_VOLUME_UNRECONCILE, true},
        {TREE_KIND_VOLUME, 7, ID_VOLUME_UNRECONCILE, true},
        {TREE_KIND_VOLUME, 7, ID_VOLUME_REMOVE, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsCampaignTreeCommandGreyed(Campaign(), path, c.Kind, c.Id, c.Command), c.Greyed)
            << "kind " << c.Kind << ", id " << c.Id << ", command " << c.Command;

    // A campaign never saved has no folder to open; one all reconciled may grow.
    EXPECT_TRUE(IsCampaignTreeCommandGreyed(Campaign(), QString(), TREE_KIND_CAMPAIGN, 0,
                                            ID_CAMPAIGN_OPEN_FOLDER));
    for (int v : {4, 5, 7})
        Campaign().FindVolume(v)->SetStatus(VOLUME_RECONCILED);
    EXPECT_FALSE(IsCampaignTreeCommandGreyed(Campaign(), path, TREE_KIND_CAMPAIGN, 0, ID_WAVE_ADD));
}

TEST_F(CampaignTreeTest, ContextMenuHoldsThePopupOfTheItemsKindGreyedByItsState)
{
    CNewMenu menu;
    CNewMenu* popup = left.LoadContextMenu(menu, Item(TREE_KIND_WAVE, 2));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->FindCommand(ID_WAVE_RECONCILE), nullptr);
    EXPECT_TRUE(popup->FindCommand(ID_WAVE_RECONCILE)->isEnabled());
    EXPECT_FALSE(popup->FindCommand(ID_WAVE_SHOW_RECONCILIATION)->isEnabled());
    EXPECT_EQ(popup->FindCommand(ID_VOLUME_REMOVE), nullptr);

    CNewMenu volumeMenu;
    popup = left.LoadContextMenu(volumeMenu, Item(TREE_KIND_VOLUME, 1));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->FindCommand(ID_VOLUME_REMOVE)->isEnabled());
    EXPECT_TRUE(popup->FindCommand(ID_VOLUME_UNRECONCILE)->isEnabled());

    CNewMenu none;
    EXPECT_EQ(left.LoadContextMenu(none, QModelIndex()), nullptr);
}

TEST_F(CampaignTreeTest, RightClickSelectsTheItemAndRunsTheChosenCommand)
{
    left.show();
    QTreeView& tree = *left.GetTree();
    tree.expand(Item(TREE_KIND_WAVE, 2));
    QSignalSpy chosen(&left, &CLeftView::ContextCommand);
    const QPoint point = tree.visualRect(Item(TREE_KIND_VOLUME, 3)).center();
    CloseNextMenu(ID_VOLUME_UNRECONCILE);
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, tree.viewport()->mapToGlobal(point));
    QApplication::sendEvent(tree.viewport(), &click);
    EXPECT_EQ(left.GetSelectedVolumeId(), 3);
    EXPECT_EQ(right.GetVolumeId(), 3);
    EXPECT_EQ(left.GetContextItem(), Item(TREE_KIND_VOLUME, 3));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toUInt(), ID_VOLUME_UNRECONCILE);

    // Empty space: no menu, nothing changes.
    const QPoint empty(10, tree.viewport()->height() - 2);
    ASSERT_FALSE(tree.indexAt(empty).isValid());
    QContextMenuEvent miss(QContextMenuEvent::Mouse, empty, tree.viewport()->mapToGlobal(empty));
    QApplication::sendEvent(tree.viewport(), &miss);
    EXPECT_EQ(left.GetSelectedVolumeId(), 3);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(left.GetContextItem().isValid());
}

TEST_F(CampaignTreeTest, ShiftF10OpensTheMenuOfTheSelectedItemAsTheMenuKeyDoes)
{
    left.show();
    QTreeView& tree = *left.GetTree();
    left.SelectWaveItem(1, 0);
    QCursor::setPos(
        tree.viewport()->mapToGlobal(tree.visualRect(Item(TREE_KIND_WAVE, 3)).center()));
    QSignalSpy chosen(&left, &CLeftView::ContextCommand);
    QPoint menuAt;
    QTimer::singleShot(0, &TestScope(), [&menuAt] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menuAt = menu->pos();
    });
    CloseNextMenu(ID_VOLUME_ADD);
    QTest::keyClick(&tree, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(left.GetContextItem(), Item(TREE_KIND_WAVE, 1));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toUInt(), ID_VOLUME_ADD);
    EXPECT_EQ(menuAt,
              tree.viewport()->mapToGlobal(tree.visualRect(Item(TREE_KIND_WAVE, 1)).center()));
    EXPECT_EQ(left.GetSelectedWaveId(), 1);

    // F10 alone, or with Ctrl as well, is no menu key.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(),
          Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)}) {
        CloseNextMenu();
        QTest::keyClick(&tree, Qt::Key_F10, modifiers);
        QApplication::processEvents();
        EXPECT_EQ(chosen.count(), 1);
    }
}

TEST_F(CampaignTreeTest, MenuKeyOpensTheMenuOfTheSelectedItemAtTheItem)
{
    left.show();
    QTreeView& tree = *left.GetTree();
    left.SelectWaveItem(1, 0);
    // The mouse rests over another item, where it happens to be.
    const QPoint elsewhere = tree.visualRect(Item(TREE_KIND_WAVE, 3)).center();
    QCursor::setPos(tree.viewport()->mapToGlobal(elsewhere));
    QSignalSpy chosen(&left, &CLeftView::ContextCommand);
    QPoint menuAt;
    QTimer::singleShot(0, &TestScope(), [&menuAt] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menuAt = menu->pos();
    });
    CloseNextMenu(ID_VOLUME_ADD);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(&tree, &key);
    EXPECT_EQ(left.GetContextItem(), Item(TREE_KIND_WAVE, 1));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toUInt(), ID_VOLUME_ADD);
    // The menu opened at the selected item, and the selection stayed.
    EXPECT_EQ(menuAt,
              tree.viewport()->mapToGlobal(tree.visualRect(Item(TREE_KIND_WAVE, 1)).center()));
    EXPECT_EQ(left.GetSelectedWaveId(), 1);

    // With nothing selected the key opens no menu; the closer queued in case it did runs now.
    tree.selectionModel()->clearCurrentIndex();
    CloseNextMenu();
    QApplication::sendEvent(&tree, &key);
    QApplication::processEvents();
    EXPECT_FALSE(left.GetContextItem().isValid());
    EXPECT_EQ(chosen.count(), 1);
}

namespace {
const QString kLongWaveName =
    QStringLiteral("Spring wave of the brand tracker, online and by phone, March to May 2024");
} // namespace

// The campaign tree shown active and narrow, its first wave named too long for it and a run of
// waves below, more than its height holds.
class CampaignTreeTipTest : public CampaignTreeTest
{
protected:
    CampaignTreeTipTest()
    {
        Campaign().FindWave(1)->SetName(kLongWaveName);
        for (int w = 10; w < 30; ++w)
            view_test::AddWave(Campaign(), w, QStringLiteral("Wave %1").arg(w));
        left.RefreshTree();
        left.resize(200, 200);
        left.show();
        QApplication::setActiveWindow(&left);
        left.activateWindow();
        (void)QTest::qWaitForWindowActive(&left);
        left.GetTree()->setFocus();
        QApplication::processEvents();
        pointer::LetGoOfTheButtons(left, QPoint(left.width() - 5, left.height() - 5));
    }
    ~CampaignTreeTipTest() override { QCursor::setPos(m_cursorBefore); }

    QTreeView& Tree() { return *left.GetTree(); }
    CTitleTip* Tip() { return Tree().viewport()->findChild<CTitleTip*>(); }
    bool TipShown() { return Tip() && Tip()->isVisible(); }
    QPoint On(const QModelIndex& index) { return Tree().visualRect(index).center(); }
    void MoveTo(QPoint point) { pointer::HoverOver(*Tree().viewport(), point); }

    const QPoint m_cursorBefore = QCursor::pos();
};

// The mouse resting on an item drawn cut shows its whole text in a tip laid over the item; an
// item drawn whole shows none. Measured by the test's own ruler: the text wider than the item's
// whole cell is cut, a text with room to spare beside the icon is whole.
TEST_F(CampaignTreeTipTest, ACutItemShowsWholeInATip)
{
    const QFontMetricsF metrics(Tree().font());
    const QModelIndex cut = Item(TREE_KIND_WAVE, 1);
    const QModelIndex whole = Item(TREE_KIND_WAVE, 2);
    ASSERT_GT(metrics.horizontalAdvance(kLongWaveName), Tree().visualRect(cut).width());
    ASSERT_LT(metrics.horizontalAdvance(Text(TREE_KIND_WAVE, 2)) + 40,
              Tree().visualRect(whole).width());

    MoveTo(On(whole));
    EXPECT_FALSE(TipShown());
    MoveTo(On(cut));
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tip()->GetTitle(), QLatin1Char(' ') + kLongWaveName + QLatin1Char(' '));
    // The pointer resting there asks for the tree's tool tip too: there is none, only the title
    // tip, which goes with its item (a tool tip would stay on the screen after it).
    QHelpEvent help(QEvent::ToolTip, On(cut), Tree().viewport()->mapToGlobal(On(cut)));
    QApplication::sendEvent(Tree().viewport(), &help);
    EXPECT_FALSE(QToolTip::isVisible());
    QToolTip::hideText();
    // Over the item's row, wider than the tree.
    const QRect row = Tree().visualRect(cut);
    EXPECT_EQ(Tip()->geometry().top(), Tree().viewport()->mapToGlobal(row.topLeft()).y());
    EXPECT_GT(Tip()->width(), Tree().viewport()->width());
    // Kept while the mouse stays on the item, gone when it moves onto another.
    MoveTo(On(cut) + QPoint(4, 1));
    EXPECT_TRUE(TipShown());
    MoveTo(On(whole));
    EXPECT_FALSE(TipShown());
}

// The tip goes with the item it belongs to: the mouse on another item, a key, a click, the wheel,
// the rows scrolled, collapsed or filled again, or the tree's pane resized, moved or hidden.
TEST_F(CampaignTreeTipTest, TheTipGoesWhenItsItemDoes)
{
    struct SCase
    {
        const char* What;
        std::function<void()> Do;
    };
    const SCase cases[] = {
        {"the mouse on a whole item", [this] { MoveTo(On(Item(TREE_KIND_WAVE, 2))); }},
        {"a key",
         [this] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
             QApplication::sendEvent(&Tree(), &press);
         }},
        {"a right click on the item",
         [this] {
             view_test::CloseNextMenu();
             QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, On(Item(TREE_KIND_WAVE, 1)));
         }},
        {"the wheel",
         [this] {
             const QPointF at = On(Item(TREE_KIND_WAVE, 1));
             QWheelEvent wheel(at, Tree().viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(Tree().viewport(), &wheel);
         }},
        {"the rows scrolled by the bar",
         [this] { Tree().verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepAdd); }},
        {"the campaign collapsed", [this] { Tree().collapse(Tree().model()->index(0, 0)); }},
        {"the tree filled again", [this] { left.RefreshTree(); }},
        {"the pane resized", [this] { left.resize(220, 180); }},
        {"the pane moved", [this] { left.move(left.pos() + QPoint(9, 9)); }},
        {"the pane hidden", [this] { left.hide(); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        left.show();
        left.resize(200, 200);
        Tree().expand(Tree().model()->index(0, 0));
        Tree().scrollToTop();
        QApplication::processEvents();
        MoveTo(On(Item(TREE_KIND_WAVE, 2)));
        MoveTo(On(Item(TREE_KIND_WAVE, 1)));
        ASSERT_TRUE(TipShown());
        c.Do();
        QApplication::processEvents();
        EXPECT_FALSE(TipShown());
    }
}

// The tree that the keyboard comes to, by a key or from the program, brings its current item
// into view, also when the item was selected already and only the rows had been scrolled away
// from it.
TEST_F(CampaignTreeTest, TheKeyboardThatComesBringsTheCurrentItemIntoView)
{
    QTreeView& tree = *left.GetTree();
    left.resize(240, 90);
    left.show();
    left.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&left));
    tree.expandAll();
    const QModelIndex campaign = tree.model()->index(0, 0);
    tree.selectionModel()->setCurrentIndex(campaign, QItemSelectionModel::ClearAndSelect);
    QScrollBar& scroll = *tree.verticalScrollBar();
    ASSERT_GT(scroll.maximum(), 0);
    const auto inView = [&tree, &campaign] {
        return tree.viewport()->rect().contains(tree.visualRect(campaign));
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Tab", [&tree] { tree.setFocus(Qt::TabFocusReason); }},
        {"the program", [this] { left.TakeKeyboard(); }},
    };
    for (const auto& [name, give] : ways) {
        SCOPED_TRACE(name);
        tree.clearFocus();
        scroll.setValue(scroll.maximum());
        ASSERT_FALSE(inView());
        give();
        ASSERT_TRUE(tree.hasFocus());
        EXPECT_EQ(tree.currentIndex(), campaign);
        EXPECT_TRUE(tree.selectionModel()->isSelected(campaign));
        EXPECT_TRUE(inView());
    }
}
