#include "ViewTestSupport.h"

#include "app/OptionsProfile.h"
#include "commands/ChangeNotifier.h"
#include "controls/SplitterBar.h"
#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "views/BottomView.h"
#include "views/LeftView.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconciliationPage.h"
#include "views/recon/RightReconciliationPage.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

#include <set>

using namespace pelko_wave;
using namespace view_test;

namespace {

// A reconciliation page that records what the host asks of it.
class CFakeReconPage : public IReconciliationPage
{
public:
    QWidget* GetWindow() override { return Window.get(); }
    int GetCurrentQuestionId() const override { return 17; }
    int GetFocusedModalityId() const override { return 170; }
    void SelectQuestion(int questionId) override
    {
        Calls << QStringLiteral("select %1").arg(questionId);
    }
    int GetQuestionGridHeight() const override { return 123; }
    void SetQuestionGridHeight(int height) override { GridHeight = height; }
    void OnCommand(unsigned id) override { Calls << QStringLiteral("command %1").arg(id); }
    void OnUpdateCommand(CCmdUI& ui) override { ui.Enable(ui.m_nID == 32799); }
    void SetCommandStateListener(std::function<void()> listener) override
    {
        Listener = std::move(listener);
    }

    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    QStringList Calls;
    int GridHeight = 0;
    std::function<void()> Listener;
};

void ClearLayoutSection()
{
    OpenUserProfile()->remove(QStringLiteral("Layout"));
}

} // namespace

class RightViewTest : public CViewTest
{
protected:
    RightViewTest() { ClearLayoutSection(); }

    bool Enabled(unsigned id)
    {
        actions.Update(id);
        return actions.Action(id)->isEnabled();
    }

    CCommandActions actions;
    CShownItems shown;
    CRightView view{shown, &actions};
};

TEST_F(RightViewTest, LayoutKeysDefaultToMinusOneAndSavedSizesComeBack)
{
    CLeftView left{shown};
    CBottomView bottom{shown};
    int width = 0;
    int height = 0;
    for (CViewLayout* pane : std::initializer_list<CViewLayout*>{&left, &view, &bottom}) {
        width = height = 0;
        pane->ReadLayout(width, height);
        EXPECT_EQ(width, -1);
        EXPECT_EQ(height, -1);
    }

    left.resize(210, 480);
    view.resize(600, 300);
    bottom.resize(600, 180);
    auto page = std::make_unique<CFakeReconPage>();
    CFakeReconPage& recon = *page;
    view.SetReconciliationPage(std::move(page));
    // The frame saves left, right and bottom before its window goes.
    left.SaveLayout(left.size());
    view.SaveLayout(view.size());
    bottom.SaveLayout(bottom.size());

    left.ReadLayout(width, height);
    EXPECT_EQ(width, 210);
    EXPECT_EQ(height, 480);
    view.ReadLayout(width, height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 300);
    bottom.ReadLayout(width, height);
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 180);

    // Applying hands the stored question-grid height to the reconciliation page.
    view.ApplyLayout();
    EXPECT_EQ(recon.GridHeight, 123);
    EXPECT_EQ(view.GetShownPage(), CRightView::PageQuestionTree);
}

TEST_F(RightViewTest, ApplyingWithoutAStoredGridHeightHandsMinusOne)
{
    auto page = std::make_unique<CFakeReconPage>();
    CFakeReconPage& recon = *page;
    view.SetReconciliationPage(std::move(page));
    view.ApplyLayout();
    EXPECT_EQ(recon.GridHeight, -1);
}

namespace {

// A host with a reconciliation page, showing it, as a start makes them: shown at the size, then
// the stored layout applied.
struct SHostWithPage
{
    SHostWithPage(CShownItems& shown, QSize size) : host(shown)
    {
        auto owned = std::make_unique<CRightReconciliationPage>(shown);
        page = owned.get();
        host.SetReconciliationPage(std::move(owned));
        host.ShowPage(CRightView::PageReconciliation);
        host.resize(size);
        host.show();
        host.ApplyLayout();
        QApplication::processEvents();
    }
    void Resize(QSize size)
    {
        host.resize(size);
        QApplication::processEvents();
    }

    CRightView host;
    CRightReconciliationPage* page = nullptr;
};

} // namespace

// The host stores the question grid's height the user chose, not the one a window made as small
// as it goes squeezed the grid to, nor one a drag there that moved nothing left it at: the next
// start shows the user's split.
TEST_F(RightViewTest, TheStoredQuestionGridHeightIsTheOneTheUserChose)
{
    struct Case
    {
        const char* how;
        int stored, dragged, saved;
    };
    // None chosen, one stored by an earlier run, and the splitter dragged from the default split.
    const Case cases[] = {{"none", -1, 0, -1}, {"stored", 300, 0, 300}, {"dragged", -1, -150, 250}};
    const QSize roomy(900, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ClearLayoutSection();
        if (c.stored != -1)
            view_layout::WriteValue(QStringLiteral("QuestionsGridHeight"), c.stored);
        int questions = 0;
        {
            SHostWithPage run(shown, roomy);
            CRightReconciliationPage& page = *run.page;
            if (c.dragged)
                DragSplitter(page, c.dragged);
            questions = page.GetQuestionGrid()->height();
            ASSERT_EQ(questions, c.saved == -1 ? 600 * 2 / 3 : c.saved);

            // As small as it goes: the grid keeps three rows, and the splitter has nowhere to go.
            run.Resize(run.host.minimumSizeHint());
            const int squeezed = page.GetQuestionGrid()->height();
            ASSERT_LT(squeezed, questions);
            for (const int by : {100, -100, 0}) {
                DragSplitter(page, by);
                ASSERT_EQ(page.GetQuestionGrid()->height(), squeezed) << by;
            }
            run.host.SaveLayout(run.host.size());
            EXPECT_EQ(view_layout::ReadValue(QStringLiteral("QuestionsGridHeight")), c.saved);
            // As large as before: the user's height again, stored as it was.
            run.Resize(roomy);
            EXPECT_EQ(page.GetQuestionGrid()->height(), questions);
            run.Resize(run.host.minimumSizeHint());
            run.host.SaveLayout(run.host.size());
            EXPECT_EQ(view_layout::ReadValue(QStringLiteral("QuestionsGridHeight")), c.saved);
        }
        // The next start, as large as before, shows the user's split.
        SHostWithPage next(shown, roomy);
        EXPECT_EQ(next.page->GetQuestionGrid()->height(), questions);
    }
}

// The question grid keeps the height the user chose when its page is shown again after the host
// took other sizes behind another page: the window made as small as it goes and grown again, the
// campaign's questions shown, the property pane's bar dragged up (the host lower, though with the
// room for that height and the response grid's rows), and the wave's page shown again.
TEST_F(RightViewTest, TheQuestionGridKeepsItsHeightWhenThePageIsShownAgain)
{
    const QSize roomy(1200, 809);
    SHostWithPage run(shown, roomy);
    CRightReconciliationPage& page = *run.page;
    DragSplitter(page, 405 - page.GetQuestionGrid()->height());
    ASSERT_EQ(page.GetQuestionGrid()->height(), 405);
    run.Resize(run.host.minimumSizeHint());
    run.Resize(roomy);
    ASSERT_EQ(page.GetQuestionGrid()->height(), 405);

    run.host.ShowPage(CRightView::PageQuestionTree);
    QApplication::processEvents();
    run.Resize(QSize(1200, 598));
    run.host.ShowPage(CRightView::PageReconciliation);
    QApplication::processEvents();
    EXPECT_EQ(page.GetQuestionGrid()->height(), 405);
    EXPECT_EQ(page.GetResponseGrid()->height(), 598 - 405 - SplitterBarThickness());
    EXPECT_EQ(page.GetQuestionGridHeight(), 405);
}

// The host is as small as the page it shows lets it be: the reconciliation page, which needs room
// for its columns and rows, widens its least size only while it is shown.
TEST_F(RightViewTest, TheHostsLeastSizeIsThatOfThePageItShows)
{
    SHostWithPage run(shown, QSize(1200, 800));
    const QSize pageLeast = run.page->minimumSizeHint();
    EXPECT_EQ(run.host.minimumSizeHint(), pageLeast);
    run.host.ShowPage(CRightView::PageQuestionTree);
    QApplication::processEvents();
    const QSize treeLeast = run.host.GetTreePage()->minimumSizeHint().expandedTo(QSize(0, 0));
    ASSERT_LT(treeLeast.width(), pageLeast.width());
    EXPECT_EQ(run.host.minimumSizeHint(), treeLeast);
    run.host.ShowPage(CRightView::PageNone);
    QApplication::processEvents();
    EXPECT_LT(run.host.minimumSizeHint().width(), pageLeast.width());
    run.host.ShowPage(CRightView::PageReconciliation);
    QApplication::processEvents();
    EXPECT_EQ(run.host.minimumSizeHint(), pageLeast);
}

TEST_F(RightViewTest, PagesAndTheirQueries)
{
    auto* stack = view.findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    // The host starts on the campaign's questions.
    EXPECT_EQ(view.GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(stack->currentWidget(), view.GetTreePage());

    view.ShowPage(CRightView::PageNone);
    EXPECT_EQ(stack->currentIndex(), CRightView::PageNone);
    EXPECT_EQ(view.GetCurrentQuestionId(), -1);
    EXPECT_EQ(view.GetFocusedModalityId(), -1);

    // Without the reconciliation page the page shows empty and answers nothing.
    view.ShowReconciliation(3);
    EXPECT_EQ(view.GetShownPage(), CRightView::PageReconciliation);
    EXPECT_EQ(view.GetWaveId(), 3);
    EXPECT_EQ(view.GetCurrentQuestionId(), -1);

    auto page = std::make_unique<CFakeReconPage>();
    CFakeReconPage& recon = *page;
    view.SetReconciliationPage(std::move(page));
    EXPECT_EQ(stack->currentWidget(), recon.Window.get());
    view.ShowReconciliation(4);
    EXPECT_EQ(view.GetCurrentQuestionId(), 17);
    EXPECT_EQ(view.GetFocusedModalityId(), 170);
    view.SelectReconQuestion(5);
    EXPECT_EQ(recon.Calls, QStringList({"select 5"}));

    // On another page no request reaches the page.
    recon.Calls.clear();
    view.ShowCampaignQuestions();
    EXPECT_EQ(view.GetCurrentQuestionId(), -1);
    EXPECT_EQ(view.GetFocusedModalityId(), -1);
    view.SelectReconQuestion(5);
    EXPECT_TRUE(recon.Calls.isEmpty());
}

TEST_F(RightViewTest, QuestionsOfAWaveOrVolumeNeedAnId)
{
    CWave* wave = AddWave(Campaign(), 2, QStringLiteral("Spring"));
    AddVolume(Campaign(), *wave, 5, QStringLiteral("Online"), VOLUME_RECONCILED);
    view.ShowPage(CRightView::PageNone);
    view.ShowWaveQuestions(0);
    EXPECT_EQ(view.GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(view.GetWaveId(), -1);
    EXPECT_EQ(view.GetTreePage()->GetMode(), CRightTreePage::ModeCampaign);
    view.ShowVolumeQuestions(-1);
    EXPECT_EQ(view.GetVolumeId(), -1);
    EXPECT_EQ(view.GetTreePage()->GetMode(), CRightTreePage::ModeCampaign);

    view.ShowWaveQuestions(2);
    EXPECT_EQ(view.GetWaveId(), 2);
    EXPECT_EQ(view.GetTreePage()->GetMode(), CRightTreePage::ModeWave);
    view.ShowVolumeQuestions(5);
    EXPECT_EQ(view.GetVolumeId(), 5);
    EXPECT_EQ(view.GetTreePage()->GetMode(), CRightTreePage::ModeVolume);
}

TEST_F(RightViewTest, TheViewHandlesThePagesCommandsOfTheMainMenuAndToolbarsEachOnce)
{
    // Copy, Select All, the four difference moves, the two response moves, Update all
    // campaign questions, Re-apply Matches, Find Question, Validate Matches and Apply Caption
    // Libraries, handed to the page, and Find Open Numeric Equivalents, the view's own, last.
    const std::set<unsigned> named = {57634, 57642, 32799, 32800, 32801, 32802, 32848,
                                      32850, 32824, 32853, 32805, 32872, 32882, 32884};
    const std::vector<unsigned> handled = CRightView::HandledCommands();
    const std::set<unsigned> handledOnce(handled.begin(), handled.end());
    EXPECT_EQ(handled.size(), handledOnce.size()) << "each once";
    for (unsigned id : named)
        EXPECT_TRUE(handledOnce.contains(id)) << id;
    EXPECT_EQ(handled.back(), unsigned(ID_FIND_OPEN_NUMERIC));
    // Any other is a command the page registers with an item in the main window, so that a
    // command added to the page's menus reaches it with nothing else to list.
    for (unsigned id : handled) {
        if (id == ID_FIND_OPEN_NUMERIC)
            continue;
        const std::vector<const SCommandRegistration*> registrations =
            CCommandRegistry::Instance().FindAll(id);
        EXPECT_TRUE(std::ranges::any_of(registrations, [](const SCommandRegistration* command) {
            return command->Owner == CommandOwnerKey<CRightReconciliationPage>() &&
                   command->IsInMainWindow();
        })) << id;
    }
}

TEST_F(RightViewTest, APageCommandReachesThePageByItsRegistrationAlone)
{
    // A command the page registers with an item in the main menu reaches the page from a view
    // made after it; one of the page's context menus alone stays the page's.
    constexpr unsigned kNewCommand = 40001;
    CCommandRegistry::Instance()
        .Add<CRightReconciliationPage>(kNewCommand)
        .Text(u"Swap the responses")
        .In(EPlace::ViewResponses, 30)
        .Runs([](CRightReconciliationPage&) {});
    CCommandActions ownActions;
    CShownItems ownShown;
    CRightView own(ownShown, &ownActions);
    auto page = std::make_unique<CFakeReconPage>();
    CFakeReconPage& recon = *page;
    own.SetReconciliationPage(std::move(page));
    own.ShowReconciliation(4);
    recon.Calls.clear();
    EXPECT_TRUE(ownActions.Execute(kNewCommand));
    EXPECT_FALSE(ownActions.Execute(ID_QUESTION_BREAK_MATCHING));
    EXPECT_EQ(recon.Calls, QStringList({"command 40001"}));
    const std::vector<unsigned> handled = CRightView::HandledCommands();
    EXPECT_NE(std::ranges::find(handled, kNewCommand), handled.end());
    CCommandRegistry::Instance().Remove(kNewCommand);
}

TEST_F(RightViewTest, ForwardedCommandsAreDisabledUntilThePageHasItsWindow)
{
    AddWave(Campaign(), 4, QStringLiteral("Spring"));
    for (unsigned id : CRightView::HandledCommands())
        EXPECT_FALSE(Enabled(id)) << id;

    auto page = std::make_unique<CFakeReconPage>();
    CFakeReconPage& recon = *page;
    view.SetReconciliationPage(std::move(page));
    view.ShowReconciliation(4);
    // The page-enabled commands follow the page's own update (it enables 32799 only), the
    // others are enabled while the window exists.
    for (unsigned id : CRightView::HandledCommands()) {
        const SCommandRegistration* registration =
            CCommandRegistry::Instance().FindOf(id, CommandOwnerKey<CRightReconciliationPage>());
        const bool pageEnabled = registration && registration->Update;
        EXPECT_EQ(Enabled(id), pageEnabled ? id == 32799 : true) << id;
    }

    // A page without its window disables them all again.
    recon.Window.reset();
    for (unsigned id : CRightView::HandledCommands())
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(RightViewTest, ForwardedCommandsRunThePagesHandler)
{
    auto page = std::make_unique<CFakeReconPage>();
    CFakeReconPage& recon = *page;
    view.SetReconciliationPage(std::move(page));
    view.ShowReconciliation(4);
    recon.Calls.clear();
    EXPECT_TRUE(actions.Execute(32799));
    EXPECT_TRUE(actions.Execute(32805));
    EXPECT_FALSE(actions.Execute(32800)); // disabled by the page
    EXPECT_EQ(recon.Calls, QStringList({"command 32799", "command 32805"}));
}

TEST_F(RightViewTest, ThePagesCommandsAreDisabledWhileAnotherPageIsShown)
{
    AddWave(Campaign(), 4, QStringLiteral("Spring"));
    auto page = std::make_unique<CFakeReconPage>();
    CFakeReconPage& recon = *page;
    view.SetReconciliationPage(std::move(page));
    view.ShowReconciliation(4);
    ASSERT_TRUE(Enabled(32799));
    ASSERT_TRUE(Enabled(32805));
    for (int shown : {CRightView::PageQuestionTree, CRightView::PageNone}) {
        view.ShowPage(shown);
        // Only Find Open Numeric Equivalents, the view's own, stays.
        for (unsigned id : CRightView::HandledCommands())
            EXPECT_EQ(Enabled(id), id == 32884) << shown << " " << id;
        recon.Calls.clear();
        EXPECT_FALSE(actions.Execute(32799));
        EXPECT_FALSE(actions.Execute(32805));
        EXPECT_TRUE(recon.Calls.isEmpty()) << shown;
    }
    view.ShowPage(CRightView::PageReconciliation);
    EXPECT_TRUE(Enabled(32799));
}

TEST_F(RightViewTest, NewAndOpenLeaveNoWaveAndTheCampaignsQuestions)
{
    view.SetReconciliationPage(std::make_unique<CFakeReconPage>());
    view.ShowVolumeQuestions(5);
    view.ShowReconciliation(4);
    view.ResetAfterLoad();
    EXPECT_EQ(view.GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(view.GetTreePage()->GetMode(), CRightTreePage::ModeCampaign);
    EXPECT_EQ(view.GetWaveId(), -1);
    EXPECT_EQ(view.GetVolumeId(), -1);
}

TEST_F(RightViewTest, APageShownOrThePagesNewStateQueuesOneUpdatePass)
{
    auto page = std::make_unique<CFakeReconPage>();
    CFakeReconPage& recon = *page;
    view.SetReconciliationPage(std::move(page));
    QApplication::processEvents();
    const quint64 before = actions.GetUpdatePassCount();
    view.ShowReconciliation(4);
    const quint64 shown = actions.GetUpdatePassCount();
    ASSERT_TRUE(recon.Listener);
    for (int i = 0; i < 10; ++i)
        recon.Listener();
    view.ShowPage(CRightView::PageQuestionTree);
    EXPECT_EQ(actions.GetUpdatePassCount(), shown) << "queued, not run at once";
    QApplication::processEvents();
    EXPECT_EQ(actions.GetUpdatePassCount(), shown + 1);
    EXPECT_EQ(shown, before);
    // The pass disabled the page's commands of the page no longer shown.
    EXPECT_FALSE(actions.Action(32799)->isEnabled());
}

class FindOpenNumericTest : public RightViewTest
{
protected:
    FindOpenNumericTest()
    {
        CWave* first = AddWave(Campaign(), 1, QStringLiteral("Spring"));
        first1 = AddVolume(Campaign(), *first, 1, QStringLiteral("Online"), VOLUME_RECONCILED);
        CWave* second = AddWave(Campaign(), 2, QStringLiteral("Autumn"));
        second2 = AddVolume(Campaign(), *second, 2, QStringLiteral("Online"), VOLUME_RECONCILED);
        // A numeric question of wave 1.
        CQuestion* age = AddQuestion(Campaign(), 10, 1, 1, QStringLiteral("AGE"), 1, 5);
        age->SetAppearanceVolumeId(1);
        Match(*first1, 10);
    }

    CVolume* first1 = nullptr;
    CVolume* second2 = nullptr;
};

TEST_F(FindOpenNumericTest, WithoutAWaveNothingHappens)
{
    view.OnFindOpenNumericEquivalents();
    view.ShowReconciliation(99);
    view.OnFindOpenNumericEquivalents();
    EXPECT_TRUE(windows.Prompts.isEmpty());
    EXPECT_TRUE(windows.Reports.empty());
}

TEST_F(FindOpenNumericTest, TheCommandIsGreyedWhileNoWaveIsLoaded)
{
    view.SetReconciliationPage(std::make_unique<CFakeReconPage>());
    EXPECT_FALSE(Enabled(ID_FIND_OPEN_NUMERIC)) << "no wave yet";
    EXPECT_FALSE(actions.Execute(ID_FIND_OPEN_NUMERIC));

    view.ShowReconciliation(2);
    EXPECT_TRUE(Enabled(ID_FIND_OPEN_NUMERIC));
    EXPECT_TRUE(actions.Execute(ID_FIND_OPEN_NUMERIC));
    EXPECT_EQ(windows.Prompts.size(), 1) << "wave 2 has no pairs";

    // A wave the campaign does not have, New or Open, and a wave removed from the campaign.
    view.ShowReconciliation(99);
    EXPECT_FALSE(Enabled(ID_FIND_OPEN_NUMERIC));
    view.ShowWaveQuestions(1);
    EXPECT_TRUE(Enabled(ID_FIND_OPEN_NUMERIC)) << "the question tree's wave";
    view.ResetAfterLoad();
    EXPECT_FALSE(Enabled(ID_FIND_OPEN_NUMERIC));
    view.ShowReconciliation(2);
    ASSERT_TRUE(Enabled(ID_FIND_OPEN_NUMERIC));
    const std::unique_ptr<CWave> removed = Campaign().RemoveWave(2);
    EXPECT_FALSE(Enabled(ID_FIND_OPEN_NUMERIC));
    EXPECT_EQ(windows.Prompts.size(), 1);
}

TEST_F(FindOpenNumericTest, AWaveWithoutPairsSaysSo)
{
    view.ShowReconciliation(2);
    view.OnFindOpenNumericEquivalents();
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_EQ(windows.Prompts[0],
              QStringLiteral("No open-numeric equivalents were found for this wave."));
    EXPECT_EQ(windows.PromptTypes[0] & 0xF0, unsigned(MB_ICONINFORMATION));
    EXPECT_TRUE(windows.Reports.empty());
}

TEST_F(FindOpenNumericTest, PairsGoToAReportWindow)
{
    // Wave 2 read AGE as an open question and did not match the numeric one.
    CQuestion* ageText = AddQuestion(Campaign(), 11, 2, 1, QStringLiteral("age"), 1, 4);
    ageText->SetAppearanceVolumeId(2);
    Match(*second2, 11);
    view.ShowWaveQuestions(2);
    view.OnFindOpenNumericEquivalents();
    EXPECT_TRUE(windows.Prompts.isEmpty());
    ASSERT_EQ(windows.Reports.size(), 1u);
    EXPECT_EQ(windows.Reports[0].Kind, REPORT_OPEN_NUMERIC);
    EXPECT_TRUE(windows.Reports[0].Html.contains(QStringLiteral("AGE")));
}
