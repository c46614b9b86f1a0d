// The main window's panes as the user sees them through the steps of the history and the
// opening of a campaign: the campaign tree and the property pane name the same item after every
// step, an Undo that brings an item back selects it, and from the moment a campaign is read
// every pane shows it, never the one that went.

#include "ShellWindowTestSupport.h"

#include "commands/CampaignValidation.h"
#include "commands/MetaCommands.h"
#include "commands/UnreconcileCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/SourcePath.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "shell/CampaignPanes.h"
#include "shell/MainFrame.h"
#include "shell/ViewStates.h"
#include "storage/DBAccessDAO.h"
#include "support/views/GridDrag.h"
#include "support/views/SampleCampaign.h"
#include "views/BottomView.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/QuestionTreeCtrl.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconInteractionEdits.h"
#include "views/recon/RightReconciliationPage.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <functional>

using namespace pelko_wave;
using namespace shell_window_test;
using Page = CRightReconciliationPage;

namespace {

// The scripted window services that take their snapshots from the panes, as the window
// program's do, with a look at the window while a progress dialog runs.
class CWatchedServices final : public CScriptedWindowServices
{
public:
    std::unique_ptr<CViewState> CaptureViewState() override { return ::CaptureViewState(Panes); }
    int RunProgressDialog(const QString& caption, bool allowCancel, int upperBound,
                          CUPDialogUserProcData& data) override
    {
        if (WhileProgress)
            WhileProgress();
        return CScriptedWindowServices::RunProgressDialog(caption, allowCancel, upperBound, data);
    }

    const IShellPanes* Panes = nullptr;
    std::function<void()> WhileProgress;
};

// The campaign tree's items, depth first, as they read.
QStringList TreeItems(const QAbstractItemModel& model, const QModelIndex& parent = {},
                      int depth = 0)
{
    QStringList items;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        items << QString(depth * 2, u' ') + index.data().toString();
        items << TreeItems(model, index, depth + 1);
    }
    return items;
}

// The question tree page's items, depth first: question id and text.
QStringList QuestionItems(const CQuestionTreeCtrl& tree)
{
    QStringList items;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextTreeItem(item))
        items << QStringLiteral("%1%2 %3")
                     .arg(QString(CQuestionTreeCtrl::GetDepth(item) * 2, u' '))
                     .arg(qint64(tree.GetItemData(item)))
                     .arg(tree.GetItemText(item));
    return items;
}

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
    // Campaign B, written to the file from the open campaign A: A without its third wave, named
    // anew, its second wave read from a copy of the wave's source that has lost question S2.
    // A keeps the changes (unsaved).
    void WriteCampaignThatLostAQuestion(const QString& file)
    {
        CCampaign& campaign = Campaign();
        const CWave& autumn = *campaign.GetWave(2);
        auto removal = std::make_unique<CMetaRemoveWaveCmd>(IDS_REMOVE_WAVE, autumn.GetWaveId());
        for (int v = autumn.GetVolumeCount() - 1; v >= 0; --v)
            removal->AddCmd(
                std::make_unique<CCmdRemoveVolume>(&campaign, autumn.GetVolume(v)->GetVolumeId()));
        removal->AddCmd(std::make_unique<CCmdRemoveWave>(&campaign, autumn.GetWaveId()));
        std::unique_ptr<CCmdVirtual> command = std::move(removal);
        ASSERT_TRUE(m_app.ExecuteCommand(command, nullptr, nullptr, true));
        campaign.SetName(QStringLiteral("Tea room tracker"));
        QFile original(QStringLiteral(PLIM_SOURCE_DIR "/samples/wave2.zoz"));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        QString source = QString::fromUtf8(original.readAll());
        const qsizetype length = source.size();
        source.remove(QRegularExpression(QStringLiteral("<question code=\"2\" .*?</question>\\s*"),
                                         QRegularExpression::DotMatchesEverythingOption));
        ASSERT_LT(source.size(), length);
        QFile lost(Path(QStringLiteral("wave2-lost.zoz")));
        ASSERT_TRUE(lost.open(QIODevice::WriteOnly));
        lost.write(source.toUtf8());
        lost.close();
        const CWave& summer = *campaign.GetWave(1);
        for (int v = 0; v < summer.GetVolumeCount(); ++v) {
            CVolume& volume = *summer.GetVolume(v);
            CSourcePath path = volume.GetMetaData();
            path.SourceString = lost.fileName();
            volume.SetMetaData(path);
        }
        CDBAccessDAO storage;
        storage.SetFilePath(Path(file));
        ASSERT_TRUE(storage.CreateDatabase() && storage.Save(campaign))
            << qPrintable(storage.GetErrorText());
        storage.Close();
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

    // Whether every pane shows the campaign open as a fresh fill of it does, and nothing else:
    // its tree, the question tree page of the item it holds, the campaign's properties under its
    // name, and a reconciliation page without rows when another page is shown.
    ::testing::AssertionResult PanesShowTheOpenCampaign()
    {
        const CCampaign& campaign = Campaign();
        CCampaignTreeModel fresh;
        fresh.Rebuild(&campaign);
        const QStringList tree = TreeItems(*Left().GetModel());
        if (tree != TreeItems(fresh))
            return ::testing::AssertionFailure()
                   << "the campaign tree shows " << tree.join(u'|').toStdString();
        if (Right().GetShownPage() != CRightView::PageQuestionTree)
            return ::testing::AssertionFailure()
                   << "the right-hand view shows page " << Right().GetShownPage();
        CShownItems freshShown;
        CRightTreePage freshPage(freshShown);
        const CShownItems::SItem item = Right().GetShownItems()->GetQuestionsItem();
        if (item.Kind == CShownItems::Wave)
            freshPage.ShowWave(item.Id);
        else if (item.Kind == CShownItems::Volume)
            freshPage.ShowVolume(item.Id);
        const QStringList questions = QuestionItems(*Right().GetTreePage()->GetTree());
        if (questions != QuestionItems(*freshPage.GetTree()))
            return ::testing::AssertionFailure()
                   << "the question tree shows " << questions.mid(0, 8).join(u'|').toStdString();
        const CWaveGridCtrl& grid = *ReconPage().GetQuestionGrid();
        if (grid.GetRowCount() > grid.GetFixedRowCount())
            return ::testing::AssertionFailure()
                   << "the reconciliation page behind keeps " << grid.GetRowCount() << " rows";
        QString name;
        if (Bottom().GetShownKind() != CBottomView::ShownCampaign ||
            !Bottom().GetGrid()->GetStringValue(Bottom().GetSlotItem(CBottomView::CampaignName),
                                                name) ||
            name != campaign.GetName())
            return ::testing::AssertionFailure()
                   << "the property pane shows item " << Bottom().GetShownKind() << " named "
                   << name.toStdString();
        return ::testing::AssertionSuccess();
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

// Wave 2's page of campaign A (three waves) shown, then campaign B opened (two waves, whose
// wave-2 source lost a variable since it was reconciled): while B is checked and while its
// validation dialog waits, every pane shows B (its tree, its questions, its properties) and
// nothing of A; the steps of B's validation reach panes that show B; once open, B shows as a
// fresh fill of it.
TEST_F(WindowPanes, WhileACampaignOpensThePanesShowItAndNothingOfTheOneThatWent)
{
    BuildSample(QStringLiteral("a.duv"));
    ASSERT_FALSE(HasFatalFailure());

    WriteCampaignThatLostAQuestion(QStringLiteral("b.duv"));
    ASSERT_FALSE(HasFatalFailure());
    // A again, its changes dropped.
    m_services.QueueAnswers({IDNO});
    ASSERT_TRUE(m_app.OpenDocumentFile(Path(QStringLiteral("a.duv"))));
    ASSERT_EQ(Campaign().GetWaveCount(), 3);
    const int summer = WaveId(1);
    ShowReconciliation(summer);
    ASSERT_GT(ReconPage().GetQuestionGrid()->GetRowCount(), Page::kFixedRows + 10);

    ::testing::AssertionResult checked = ::testing::AssertionFailure() << "no check ran";
    ::testing::AssertionResult validating = ::testing::AssertionFailure() << "no dialog showed";
    ::testing::AssertionResult validated = ::testing::AssertionFailure() << "no validation ran";
    m_services.WhileProgress = [&] {
        // The window as it paints while the worker checks the sources.
        m_shellApp->GetMainFrame()->grab();
        checked = PanesShowTheOpenCampaign();
    };
    m_dialogs->WhileValidating = [&] {
        m_shellApp->GetMainFrame()->grab();
        validating = PanesShowTheOpenCampaign();
        // Validate: the matchings of the question lost are ended, as one step.
        std::atomic<int> done{0};
        SSourceComparisonLists lists = m_dialogs->ValidationLists;
        const int steps = m_app.GetCommandHistory().GetUndoCount();
        if (ValidateCampaign(m_app, done, Campaign(), lists) &&
            m_app.GetCommandHistory().GetUndoCount() == steps + 1) {
            QApplication::processEvents();
            m_shellApp->GetMainFrame()->grab();
            validated = PanesShowTheOpenCampaign();
        }
    };
    m_dialogs->Runs.clear();
    ASSERT_TRUE(m_app.OpenDocumentFile(Path(QStringLiteral("b.duv"))));
    m_services.WhileProgress = {};
    m_dialogs->WhileValidating = {};
    QApplication::processEvents();
    ASSERT_EQ(Campaign().GetName(), QStringLiteral("Tea room tracker"));
    ASSERT_EQ(Campaign().GetWaveCount(), 2);
    ASSERT_EQ(m_dialogs->Runs, QStringList{QStringLiteral("validation")});
    EXPECT_TRUE(checked) << "while the campaign is checked";
    EXPECT_TRUE(validating) << "while its validation dialog waits";
    EXPECT_TRUE(validated) << "after its validation";
    EXPECT_TRUE(PanesShowTheOpenCampaign()) << "once open";
    EXPECT_TRUE(TreeAndPropertiesAgree());
}

// Campaign B opened and validated (the matchings of the question its wave-2 source lost end),
// and wave 2's page shown. Undo brings those matchings back, which the page cannot show: it says
// why and shows no rows. Redo validates again: the page shows the wave as it did, without a word,
// and so again after a second Undo and Redo.
TEST_F(WindowPanes, APageThatAnUndoLeftEmptyShowsItsWaveAgainAfterTheRedo)
{
    BuildSample(QStringLiteral("a.duv"));
    ASSERT_FALSE(HasFatalFailure());
    WriteCampaignThatLostAQuestion(QStringLiteral("b.duv"));
    ASSERT_FALSE(HasFatalFailure());
    bool validated = false;
    m_dialogs->WhileValidating = [&] {
        std::atomic<int> done{0};
        SSourceComparisonLists lists = m_dialogs->ValidationLists;
        validated = ValidateCampaign(m_app, done, Campaign(), lists);
    };
    // A's changes dropped.
    m_services.QueueAnswers({IDNO});
    ASSERT_TRUE(m_app.OpenDocumentFile(Path(QStringLiteral("b.duv"))));
    m_dialogs->WhileValidating = {};
    QApplication::processEvents();
    ASSERT_TRUE(validated);
    ASSERT_EQ(Campaign().GetName(), QStringLiteral("Tea room tracker"));

    const int summer = WaveId(1);
    ShowReconciliation(summer);
    const CWaveGridCtrl& grid = *ReconPage().GetQuestionGrid();
    const auto rows = [&grid] {
        QStringList texts;
        for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
            texts << grid.GetCellText(row, Page::QColShortcut) + u'/' +
                         grid.GetCellText(row, Page::QColSourceShortcut) + u'/' +
                         grid.GetCellText(row, Page::QColVolume);
        return texts;
    };
    const QStringList shown = rows();
    ASSERT_GT(shown.size(), 10);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        m_services.Prompts.clear();
        Run(ID_EDIT_UNDO);
        ASSERT_EQ(m_services.Prompts.size(), 1);
        EXPECT_TRUE(
            m_services.Prompts[0].contains(QStringLiteral("does \nnot contain the question")))
            << qPrintable(m_services.Prompts[0]);
        EXPECT_TRUE(rows().isEmpty());

        m_services.Prompts.clear();
        Run(ID_EDIT_REDO);
        EXPECT_TRUE(m_services.Prompts.isEmpty()) << qPrintable(m_services.Prompts.join(u'\n'));
        EXPECT_EQ(Right().GetShownPage(), CRightView::PageReconciliation);
        EXPECT_EQ(ReconPage().GetWaveId(), summer);
        EXPECT_EQ(rows(), shown);
        EXPECT_GT(ReconPage().GetCurrentQuestionId(), 0);
        EXPECT_TRUE(TreeAndPropertiesAgree());
    }
}
