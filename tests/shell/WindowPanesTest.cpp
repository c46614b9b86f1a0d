// The main window's panes as the user sees them through the steps of the history: the campaign
// tree and the property pane name the same item after every step, and an Undo that brings an
// item back selects it.

#include "ShellWindowTestSupport.h"

#include "model/Campaign.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "shell/CampaignPanes.h"
#include "shell/MainFrame.h"
#include "shell/ViewStates.h"
#include "support/views/GridDrag.h"
#include "support/views/SampleCampaign.h"
#include "views/BottomView.h"
#include "views/LeftView.h"
#include "views/RightView.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconInteractionEdits.h"
#include "views/recon/RightReconciliationPage.h"

#include <QApplication>

using namespace pelko_wave;
using namespace shell_window_test;
using Page = CRightReconciliationPage;

namespace {

// The scripted window services that take their snapshots from the panes, as the window
// program's do.
class CWatchedServices final : public CScriptedWindowServices
{
public:
    std::unique_ptr<CViewState> CaptureViewState() override { return ::CaptureViewState(Panes); }

    const IShellPanes* Panes = nullptr;
};

class WindowPanes : public shell_test::CShellTest
{
protected:
    WindowPanes()
    {
        ClearProfile();
        auto dialogs = std::make_unique<CScriptedDialogs>();
        m_dialogs = dialogs.get();
        m_app.CreateCampaignObjects(nullptr, nullptr);
        m_shellApp = std::make_unique<CShellApp>(
            m_app,
            [this](CCommandActions& actions) {
                auto panes = std::make_unique<CCampaignPanes>(actions);
                m_panes = panes.get();
                return panes;
            },
            std::move(dialogs));
        m_services.Panes = m_panes;
    }
    ~WindowPanes() override { m_shellApp.reset(); }

    // The sample campaign built, opened again from its file, in the window shown.
    void BuildSample(const QString& file)
    {
        QString error;
        // The campaign built is opened again from its file without saving it first.
        m_services.QueueAnswers({IDNO});
        ASSERT_TRUE(sample_campaign::BuildSampleCampaign(m_app, Path(file), error))
            << qPrintable(error);
        CMainFrame& frame = *m_shellApp->GetMainFrame();
        frame.resize(1280, 860);
        frame.show();
        QApplication::processEvents();
    }
    // Selects the wave in the tree and chooses "Show Reconciliation" in its menu.
    void ShowReconciliation(int waveId)
    {
        Left().SelectWaveItem(waveId, 0);
        Q_EMIT Left().ContextCommand(ID_WAVE_SHOW_RECONCILIATION);
        QApplication::processEvents();
    }
    void Run(unsigned id)
    {
        m_shellApp->GetActions().Execute(id);
        QApplication::processEvents();
    }

    CLeftView& Left() { return *m_panes->GetLeftView(); }
    CRightView& Right() { return *m_panes->GetRightView(); }
    CBottomView& Bottom() { return *m_panes->GetBottomView(); }
    Page& ReconPage() { return static_cast<Page&>(*Right().GetReconciliationPage()); }
    CCampaign& Campaign() { return *m_app.GetCampaign(); }
    int WaveId(int index) { return Campaign().GetWave(index)->GetWaveId(); }

    // Whether the property pane names the item the campaign tree selects (the campaign when it
    // selects none).
    ::testing::AssertionResult TreeAndPropertiesAgree()
    {
        const int wave = Left().GetSelectedWaveId();
        const int volume = Left().GetSelectedVolumeId();
        const int kind = volume != -1 ? CBottomView::ShownVolume
                         : wave != -1 ? CBottomView::ShownWave
                                      : CBottomView::ShownCampaign;
        const int id = volume != -1 ? volume : wave;
        const int shownKind = Bottom().GetShownKind();
        const int shownId = shownKind == CBottomView::ShownVolume ? Bottom().GetShownVolumeId()
                            : shownKind == CBottomView::ShownWave ? Bottom().GetShownWaveId()
                                                                  : -1;
        if (shownKind == kind && shownId == id)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the tree selects item " << kind << " " << id << ", the property pane shows "
               << shownKind << " " << shownId;
    }

    CWatchedServices m_services;
    CScriptedDialogs* m_dialogs = nullptr; // owned by the shell
    CCampaignPanes* m_panes = nullptr;     // owned by the frame
    std::unique_ptr<CShellApp> m_shellApp;
};

} // namespace

// Tools > Languages with wave 2's page shown and wave 2 selected, then Undo, Redo and Undo: the
// property pane stays on the tree's wave, and the page on that wave.
TEST_F(WindowPanes, TheLanguagesUndoneAndRedoneKeepTheTreeAndThePropertiesOnOneItem)
{
    BuildSample(QStringLiteral("sample.duv"));
    ASSERT_FALSE(HasFatalFailure());
    const CCampaign& campaign = Campaign();
    ASSERT_GE(campaign.GetLanguageCount(), 2);
    const int summer = WaveId(1);
    ShowReconciliation(summer);
    ASSERT_EQ(Right().GetShownPage(), CRightView::PageReconciliation);
    ASSERT_TRUE(TreeAndPropertiesAgree());

    // Another language than the current one set as current, the default kept.
    for (int i = 0; i < campaign.GetLanguageCount(); ++i) {
        if (campaign.GetLanguage(i)->IsDefault())
            m_dialogs->DefaultLanguageIndex = i;
        if (campaign.GetLanguage(i)->GetLanguageId() != campaign.GetCurrentLanguageId())
            m_dialogs->CurrentLanguageIndex = i;
    }
    const int steps = m_app.GetCommandHistory().GetUndoCount();
    Run(ID_LANGUAGES);
    ASSERT_EQ(m_app.GetCommandHistory().GetUndoCount(), steps + 1);

    for (const unsigned id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_UNDO}) {
        SCOPED_TRACE(id == ID_EDIT_UNDO ? "undo" : "redo");
        Run(id);
        EXPECT_EQ(Left().GetSelectedWaveId(), summer);
        EXPECT_TRUE(TreeAndPropertiesAgree());
        EXPECT_EQ(Right().GetShownPage(), CRightView::PageReconciliation);
        EXPECT_EQ(ReconPage().GetWaveId(), summer);
    }
}

// A source question dragged from the row of a question that first appeared in the wave onto
// another question's row, and the question left unmatched removed as offered: undoing the
// removal selects the question it brings back, not the one the source question went to.
TEST_F(WindowPanes, UndoingTheRemovalOfTheQuestionARematchLeftSelectsItAgain)
{
    BuildSample(QStringLiteral("sample.duv"));
    ASSERT_FALSE(HasFatalFailure());
    const CWave& autumn = *Campaign().GetWave(2);
    ASSERT_EQ(autumn.GetVolumeCount(), 1);
    const int volumeId = autumn.GetVolume(0)->GetVolumeId();
    ShowReconciliation(autumn.GetWaveId());
    Page& page = ReconPage();
    CWaveGridCtrl& grid = *page.GetQuestionGrid();
    const CPageItems& items = page.Items();

    // The row of a question that first appeared in the wave's volume, and a row of another
    // matched question that can take its source question.
    CCellID from, to;
    for (int a = grid.GetFixedRowCount(); a < grid.GetRowCount() && from.row < 0; ++a) {
        const CQuestion* made = items.GetCampaignQuestionAtRow(a);
        if (!made || made->GetAppearanceVolumeId() != volumeId || !items.GetSourceQuestionAtRow(a))
            continue;
        for (int b = grid.GetFixedRowCount(); b < grid.GetRowCount(); ++b) {
            const CQuestion* other = items.GetCampaignQuestionAtRow(b);
            const CCellID source(a, Page::QColSourceShortcut);
            const CCellID target(b, Page::QColShortcut);
            if (other && other != made && items.GetSourceQuestionAtRow(b) &&
                recon_edits::CanRematchQuestion(items, source, target)) {
                from = source;
                to = target;
                break;
            }
        }
    }
    ASSERT_GE(from.row, 0) << "no question of the wave's own to match elsewhere";
    CQuestion* left = items.GetCampaignQuestionAtRow(from.row);
    const int leftId = left->GetQuestionId();
    const int targetId = items.GetCampaignQuestionAtRow(to.row)->GetQuestionId();

    // Yes to the re-match, Yes to the removal of the question it leaves.
    m_services.Prompts.clear();
    m_services.QueueAnswers({IDYES, IDYES});
    DragCellByEvents(grid, from, to);
    QApplication::processEvents();
    ASSERT_EQ(m_services.Prompts.size(), 2) << qPrintable(m_services.Prompts.join(u'\n'));
    ASSERT_TRUE(left->IsDeleted());
    ASSERT_EQ(page.GetCurrentQuestionId(), targetId);

    Run(ID_EDIT_UNDO);
    ASSERT_FALSE(left->IsDeleted());
    EXPECT_EQ(page.GetCurrentQuestionId(), leftId);
    const CCellID focus = grid.GetFocusCell();
    ASSERT_GE(focus.row, grid.GetFixedRowCount());
    EXPECT_EQ(items.GetCampaignQuestionAtRow(focus.row), left);
    EXPECT_TRUE(grid.IsCellSelected(focus));
    EXPECT_TRUE(TreeAndPropertiesAgree());
}
