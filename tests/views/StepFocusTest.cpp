// A step of the history shows in the panes as one: the campaign tree and the property pane name
// the same item after it (unless the step is the property pane's own, which shows its item
// again), and the right-hand view shows the page of the step's snapshot with the snapshot's
// question selected, whatever the order in which the panes were made and so heard of the step.

#include "ViewTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "views/BottomView.h"
#include "views/LeftView.h"
#include "views/RightView.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/RightReconciliationPage.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

using namespace pelko_wave;
using Page = CRightReconciliationPage;

namespace {

// The three panes on one record of what is shown, made in the order given: 0 the campaign
// tree, 1 the right-hand view with its reconciliation page, 2 the property pane.
struct SPanes
{
    explicit SPanes(const std::array<int, 3>& order)
    {
        for (const int pane : order) {
            switch (pane) {
            case 0:
                Left = std::make_unique<CLeftView>(Shown);
                Left->resize(240, 400);
                Left->show();
                break;
            case 1:
                Right = std::make_unique<CRightView>(Shown);
                Right->SetReconciliationPage(std::make_unique<Page>(Shown));
                Right->resize(1100, 700);
                Right->show();
                break;
            default:
                Bottom = std::make_unique<CBottomView>(Shown);
                Bottom->resize(440, 330);
                Bottom->show();
                break;
            }
        }
        view_test::AnnounceCampaignReplaced();
        Left->GetTree()->expandAll();
    }

    Page& ReconPage() const { return static_cast<Page&>(*Right->GetReconciliationPage()); }

    CShownItems Shown;
    std::unique_ptr<CLeftView> Left;
    std::unique_ptr<CRightView> Right;
    std::unique_ptr<CBottomView> Bottom;
};

QString OrderName(const std::array<int, 3>& order)
{
    static const char* const names[] = {"tree", "right-hand view", "property pane"};
    QStringList parts;
    for (const int pane : order)
        parts << QLatin1String(names[pane]);
    return parts.join(QStringLiteral(", "));
}

class StepFocusTest : public CSampleCampaignViewTest
{
protected:
    int WaveId(int index) { return Campaign().GetWave(index)->GetWaveId(); }
};

} // namespace

TEST_F(StepFocusTest, EveryOrderOfThePanesShowsAStepAlike)
{
    ASSERT_TRUE(built);
    ASSERT_EQ(Campaign().GetWaveCount(), 3);
    const int spring = WaveId(0);
    const int summer = WaveId(1);
    const int autumn = WaveId(2);
    const int phone = Campaign().GetWave(1)->GetVolume(1)->GetVolumeId();

    // What the panes show: the tree's selection, the property pane's item, the page and its
    // wave or the question tree's item, and the reconciliation page's current question.
    struct SShown
    {
        int TreeWave = -1;
        int TreeVolume = -1;
        int PropertiesKind = CBottomView::ShownNothing;
        int PropertiesId = -1;
        int Page = CRightView::PageNone;
        int PageItem = -1;
        // The reconciliation page's current question; -1 while the page is not shown.
        int Question = -1;

        bool operator==(const SShown&) const = default;
    };
    const auto shownBy = [](const SPanes& panes) {
        SShown shown;
        shown.TreeWave = panes.Left->GetSelectedWaveId();
        shown.TreeVolume = panes.Left->GetSelectedVolumeId();
        shown.PropertiesKind = panes.Bottom->GetShownKind();
        shown.PropertiesId = shown.PropertiesKind == CBottomView::ShownWave
                                 ? panes.Bottom->GetShownWaveId()
                                 : panes.Bottom->GetShownVolumeId();
        shown.Page = panes.Right->GetShownPage();
        if (shown.Page == CRightView::PageReconciliation) {
            shown.PageItem = int(panes.ReconPage().GetWaveId());
            shown.Question = panes.ReconPage().GetCurrentQuestionId();
        } else {
            shown.PageItem = panes.Shown.GetQuestionsItem().Id;
        }
        return shown;
    };
    const auto text = [](const SShown& shown) {
        return QStringLiteral("tree %1/%2, properties %3 %4, page %5 of %6, question %7")
            .arg(shown.TreeWave)
            .arg(shown.TreeVolume)
            .arg(shown.PropertiesKind)
            .arg(shown.PropertiesId)
            .arg(shown.Page)
            .arg(shown.PageItem)
            .arg(shown.Question)
            .toStdString();
    };

    using SItem = CChangeFocus::SItem;
    struct SCase
    {
        const char* Name;
        // Where the user is before the step: the wave selected and the wave whose
        // reconciliation page is shown, its tenth row selected.
        int SelectedWave;
        int PageWave;
        // The step: its snapshot (with the question selected when the page's), focus and
        // whether the property pane issued it.
        std::optional<CViewState> View;
        CChangeFocus Focus;
        bool FromPropertyPane;
        SShown Expected;
    };
    const CViewState onSummerPage{CViewState::PageReconciliation, 0, -1, -1, summer, -1};
    const SCase cases[] = {
        // Tools > Languages with wave 2's page shown and wave 2 selected, undone or redone: the
        // campaign's languages changed, and the property pane stays on the tree's wave.
        {"a change of the campaign's languages issued outside the property pane", summer, summer,
         onSummerPage, CChangeFocus::PropertiesOf(SItem::Campaign), false,
         SShown{summer, -1, CBottomView::ShownWave, summer, CRightView::PageReconciliation, summer,
                -1}},
        // The snapshot of wave 2's page while the user is on wave 3's: the tree selects wave 2,
        // the property pane follows it, and the page shows wave 2 with the snapshot's question.
        {"the snapshot of another wave's page", autumn, autumn, onSummerPage, CChangeFocus::Stays(),
         false,
         SShown{summer, -1, CBottomView::ShownWave, summer, CRightView::PageReconciliation, summer,
                -1}},
        // The volume the step names: both panes follow the tree to it.
        {"a volume the step names", spring, summer, std::nullopt,
         CChangeFocus::TreeItem(SItem::Volume, phone), false,
         SShown{summer, phone, CBottomView::ShownVolume, phone, CRightView::PageQuestionTree, phone,
                -1}},
        // A change of a wave's property made in the property pane, undone: the pane shows the
        // wave again, where the user changed it, as the tree does.
        {"the property pane's own step", spring, summer,
         CViewState{CViewState::PageQuestionTree, 0, -1, -1, spring, -1},
         CChangeFocus::PropertiesOf(SItem::Wave, spring), true,
         SShown{spring, -1, CBottomView::ShownWave, spring, CRightView::PageReconciliation, summer,
                -1}},
    };

    std::array<int, 3> order = {0, 1, 2};
    do {
        SCOPED_TRACE(OrderName(order).toStdString());
        SPanes panes(order);
        Page& page = panes.ReconPage();
        CWaveGridCtrl& grid = *page.GetQuestionGrid();
        for (const SCase& test : cases) {
            SCOPED_TRACE(test.Name);
            // The question on the tenth row of wave 2's page, which its fill does not select.
            panes.Shown.ShowReconciliation(summer);
            const int row = grid.GetFixedRowCount() + 9;
            ASSERT_GT(grid.GetRowCount(), row);
            page.SelectQuestionRow(row, Page::QColShortcut);
            const int question = page.GetCurrentQuestionId();
            ASSERT_GT(question, 0);
            // Where the user is.
            panes.Left->SelectCampaign(0);
            panes.Left->SelectWaveItem(test.SelectedWave, 0);
            panes.Shown.ShowReconciliation(test.PageWave);
            ASSERT_GT(grid.GetRowCount(), row);
            page.SelectQuestionRow(row, Page::QColShortcut);

            CHistoryStep step;
            step.Phase = EStepPhase::Undone;
            step.Issuer = test.FromPropertyPane ? panes.Bottom.get() : nullptr;
            step.Scope.Campaign = true;
            step.View = test.View;
            if (step.View && step.View->Page == CViewState::PageReconciliation)
                step.View->QuestionId = question;
            step.Focus = test.Focus;
            // The page selects the snapshot's question, on wave 2's page.
            SShown expected = test.Expected;
            expected.Question = expected.Page == CRightView::PageReconciliation ? question : -1;
            app.GetChangeNotifier()->AnnounceStep(step);
            QApplication::processEvents();
            SShown shown = shownBy(panes);
            if (shown.Page != CRightView::PageReconciliation)
                shown.Question = -1;
            EXPECT_EQ(shown, expected) << text(shown) << "\nwhere it should be\n" << text(expected);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// Wave 2 selected in the tree, then another campaign opened whose waves have the same ids: the
// panes show the new campaign with nothing selected, and a step that names its wave 2 (as the
// validation of the campaign does while it opens, before the window takes its events again)
// selects it there, the property pane following, though it has the ids of the item the tree
// selected in the campaign that went.
TEST_F(StepFocusTest, AStepOfANewCampaignSelectsTheItemWithTheIdsSelectedInTheOldOne)
{
    ASSERT_TRUE(built);
    const int summer = WaveId(1);
    SPanes panes({0, 1, 2});
    panes.Left->SelectWaveItem(summer, 0);
    QApplication::processEvents();
    ASSERT_EQ(panes.Left->GetSelectedWaveId(), summer);
    ASSERT_EQ(panes.Bottom->GetShownKind(), CBottomView::ShownWave);

    const QString other = folder.filePath("other.duv");
    ASSERT_TRUE(QFile::copy(folder.filePath("sample.duv"), other));
    ASSERT_TRUE(app.OpenDocumentFile(other));
    // As the window program does once a campaign is read.
    view_test::AnnounceCampaignReplaced();
    ASSERT_EQ(app.GetCampaignPath(), other);
    ASSERT_EQ(WaveId(1), summer);
    EXPECT_EQ(panes.Left->GetSelectedWaveId(), -1);
    EXPECT_EQ(panes.Bottom->GetShownKind(), CBottomView::ShownCampaign);

    CHistoryStep step;
    step.Scope.Campaign = true;
    step.Focus = CChangeFocus::TreeItem(CChangeFocus::SItem::Wave, summer);
    app.GetChangeNotifier()->AnnounceStep(step);
    EXPECT_EQ(panes.Left->GetSelectedWaveId(), summer);
    EXPECT_EQ(panes.Bottom->GetShownKind(), CBottomView::ShownWave);
    EXPECT_EQ(panes.Bottom->GetShownWaveId(), summer);
    EXPECT_EQ(panes.Right->GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(panes.Shown.GetQuestionsItem(), (CShownItems::SItem{CShownItems::Wave, summer}));
    QApplication::processEvents();
    EXPECT_EQ(panes.Left->GetSelectedWaveId(), summer);
}
