#include "ShellTestSupport.h"

#include "controls/FlatSplitterWnd.h"
#include "menus/CommandActions.h"
#include "menus/NewToolBar.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "res/CommandIds.h"
#include "shell/CampaignPanes.h"
#include "shell/MainFrame.h"
#include "shell/ShellApp.h"
#include "support/views/SampleCampaign.h"
#include "views/LeftView.h"
#include "views/ReconColours.h"
#include "views/RightView.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/RightReconciliationPage.h"
#include "widgets/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLayout>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <vector>

using namespace pelko_wave;
using Page = CRightReconciliationPage;

// The reconciliation page in the program's main window: the campaign tree's "Show
// Reconciliation" shows it for the selected wave.
class ReconciliationWindowTest : public shell_test::CShellTest
{
protected:
    ReconciliationWindowTest()
    {
        m_app.CreateCampaignObjects(nullptr, nullptr);
        m_shellApp = std::make_unique<CShellApp>(m_app, [this](CCommandActions& actions) {
            auto panes = std::make_unique<CCampaignPanes>(actions);
            m_panes = panes.get();
            return panes;
        });
    }
    ~ReconciliationWindowTest() override { m_shellApp.reset(); }

    void ShowWindow()
    {
        EXPECT_TRUE(m_shellApp->ResetViewsAfterLoad());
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

    CLeftView& Left() { return *m_panes->GetLeftView(); }
    CRightView& Right() { return *m_panes->GetRightView(); }
    Page& ReconPage() { return static_cast<Page&>(*Right().GetReconciliationPage()); }
    // The picture of the right-hand pane, and where a cell of a page grid lies in it.
    QPoint InRight(const CWaveGridCtrl& grid, int row, int col)
    {
        CRect rect;
        EXPECT_TRUE(grid.GetCellRect(row, col, rect));
        return grid.viewport()->mapTo(&Right(), rect.ToQRect().center());
    }

    CCampaignPanes* m_panes = nullptr; // owned by the frame
    std::unique_ptr<CShellApp> m_shellApp;
};

TEST_F(ReconciliationWindowTest, EachSampleWaveShowsItsGridsFromTheCampaignTree)
{
    QString error;
    // The campaign built is opened again from its file without saving it first.
    m_windows.QueueAnswers({IDNO});
    ASSERT_TRUE(
        sample_campaign::BuildSampleCampaign(m_app, Path(QStringLiteral("sample.duv")), error))
        << qPrintable(error);
    ShowWindow();
    const CCampaign& campaign = *m_app.GetCampaign();
    int differenceRows = 0;
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        const CWave& wave = *campaign.GetWave(w);
        ShowReconciliation(wave.GetWaveId());
        ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageReconciliation) << w;
        EXPECT_EQ(m_panes->GetReconciliationWaveId(), wave.GetWaveId());
        Page& page = ReconPage();
        ASSERT_TRUE(page.isVisible());
        EXPECT_EQ(page.GetWaveId(), wave.GetWaveId());
        const CWaveGridCtrl& grid = *page.GetQuestionGrid();
        ASSERT_GT(grid.GetRowCount(), Page::kFixedRows + 10) << w;
        EXPECT_EQ(grid.GetCellText(0, Page::QColState), QStringLiteral("Campaign Questions"));
        EXPECT_EQ(grid.GetCellText(0, Page::QColSourceState), QStringLiteral("Source Questions"));
        EXPECT_EQ(grid.GetCellText(1, Page::QColVolume), QStringLiteral("Volume"));
        // The fill selected the first row: its question is the current one, its responses
        // are listed.
        EXPECT_EQ(m_panes->GetCurrentQuestionId(), page.GetCurrentQuestionId());
        EXPECT_NE(page.GetCurrentQuestionId(), -1);

        const QImage image = shots::GrabAndSave(Right(), QStringLiteral("test-artefacts/shell"),
                                                QStringLiteral("reconciliation-wave%1").arg(w + 1));
        const QPoint heading = InRight(grid, 1, Page::QColCode);
        EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, heading.x() + 20, heading.y()),
                                      ReconQColor(recon_colours::HeadingBack)));
        const int row = page.FindFirstDifferenceRow();
        if (row < 0)
            continue;
        ++differenceRows;
        page.GetQuestionGrid()->EnsureVisible(row, Page::QColCode);
        const QImage scrolled = shots::Grab(Right());
        const QPoint volume = InRight(grid, row, Page::QColVolume);
        EXPECT_TRUE(shots::ColourNear(shots::PixelAt(scrolled, volume.x() + 30, volume.y()),
                                      ReconQColor(recon_colours::Yellow)))
            << w;
        EXPECT_EQ(grid.GetCell(row, Page::QColShortcut)->GetFont()->lfWeight, FW_BOLD);
    }
    // Waves 2 and 3 change questions of the earlier waves.
    EXPECT_GE(differenceRows, 2);
}

TEST_F(ReconciliationWindowTest, AWaveOfTwoThousandQuestionsScrollsToItsEndAndBack)
{
    CCampaign& campaign = *m_app.GetCampaign();
    auto wave = std::make_unique<CWave>();
    wave->SetWaveId(1);
    wave->SetWaveOrder(1);
    wave->SetName(QStringLiteral("Big"));
    CWave* big = wave.get();
    campaign.InsertWave(std::move(wave));
    auto volume = std::make_unique<CVolume>();
    volume->SetVolumeId(1);
    volume->SetWaveId(1);
    volume->SetName(QStringLiteral("Online"));
    volume->SetInheritsFromVolumeId(1);
    volume->SetStatus(VOLUME_RECONCILED);
    CVolume* online = volume.get();
    big->AddVolume(std::move(volume));
    qnr::CQuestionnaire& questionnaire = online->GetQuestionnaire();
    constexpr int kQuestions = 2000;
    for (int i = 1; i <= kQuestions; ++i) {
        auto question = std::make_unique<CQuestion>();
        question->SetQuestionId(i + 1);
        question->SetOrder(i);
        question->SetIndent(1);
        question->SetElementType(1);
        question->SetQuestionType(5);
        question->SetShortcut(QStringLiteral("Q%1").arg(i));
        question->SetAppearanceVolumeId(1);
        question->SetDeletionWaveId(NO_WAVE_ID);
        campaign.InsertQuestion(std::move(question));
        auto source = std::make_unique<qnr::CQuestion>();
        source->SetCodeQuestion(i);
        source->SetShortcut(QStringLiteral("Q%1").arg(i));
        source->SetTypeElement(1);
        source->SetTypeQuestion(5);
        source->SetIndent(1);
        questionnaire.AddQuestion(std::move(source));
        online->AddQuestionMatching(MakeQuestionMatching(i + 1, QString::number(i), *online));
    }
    questionnaire.PreparerSaisie();
    ShowWindow();
    ShowReconciliation(1);

    Page& page = ReconPage();
    CWaveGridCtrl& grid = *page.GetQuestionGrid();
    ASSERT_EQ(grid.GetRowCount(), Page::kFixedRows + kQuestions);
    const int last = grid.GetRowCount() - 1;
    EXPECT_EQ(page.GetQuestionBar()->GetItemCount(), kQuestions);
    EXPECT_TRUE(grid.IsCellVisible(Page::kFixedRows, Page::QColCode));
    EXPECT_FALSE(grid.IsCellVisible(last, Page::QColCode));

    // The page keeps the keys in its question grid.
    EXPECT_EQ(page.focusProxy(), &grid);
    QTest::keyClick(grid.viewport(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetFocusCell().row, last);
    EXPECT_TRUE(grid.IsCellVisible(last, Page::QColCode));
    EXPECT_FALSE(grid.IsCellVisible(Page::kFixedRows, Page::QColCode));
    EXPECT_EQ(page.GetCurrentQuestionId(), kQuestions + 1);
    EXPECT_EQ(grid.GetCellText(last, Page::QColNumber), QString::number(kQuestions));
    // The overview bar's marker followed to the bottom.
    const COverviewBar& bar = *page.GetQuestionBar();
    EXPECT_GT(bar.GetMarkerY(), bar.BandAreaRect().bottom() - 3);

    QTest::keyClick(grid.viewport(), Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetFocusCell().row, Page::kFixedRows);
    EXPECT_TRUE(grid.IsCellVisible(Page::kFixedRows, Page::QColCode));
    EXPECT_EQ(page.GetCurrentQuestionId(), 2);
    EXPECT_LT(bar.GetMarkerY(), bar.BandAreaRect().top() + 3);
}

// The sample campaign built, saved and opened, in the window at its size.
class ReconciliationStateTest : public ReconciliationWindowTest
{
protected:
    ReconciliationStateTest()
    {
        QString error;
        // The campaign built is opened again from its file without saving it first.
        m_windows.QueueAnswers({IDNO});
        EXPECT_TRUE(
            sample_campaign::BuildSampleCampaign(m_app, Path(QStringLiteral("sample.duv")), error))
            << qPrintable(error);
        ShowWindow();
    }

    bool Enabled(unsigned id) { return Actions().Action(id)->isEnabled(); }
    CCommandActions& Actions() { return m_shellApp->GetActions(); }
    // The commands that act on the reconciliation page's rows.
    static std::vector<unsigned> PageCommands()
    {
        std::vector<unsigned> ids;
        for (unsigned id : CRightView::HandledCommands())
            if (id != ID_FIND_OPEN_NUMERIC)
                ids.push_back(id);
        return ids;
    }
    void Click(CWaveGridCtrl& grid, int row, int col)
    {
        grid.EnsureVisible(row, col);
        CRect rect;
        ASSERT_TRUE(grid.GetCellRect(row, col, rect));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.ToQRect().center());
    }
};

TEST_F(ReconciliationStateTest, NewAndOpenLeaveThePageEmptyAndEveryPageCommandDisabled)
{
    const QString other = Path(QStringLiteral("other.duv"));
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("sample.duv")), other));
    const auto road = [&](const char* name, const std::function<void()>& run) {
        SCOPED_TRACE(name);
        // Wave 2 shown, a question with responses selected and a response that can move up
        // focused.
        ShowReconciliation(m_app.GetCampaign()->GetWave(1)->GetWaveId());
        Page& page = ReconPage();
        CWaveGridCtrl& grid = *page.GetQuestionGrid();
        bool found = false;
        for (int row = Page::kFixedRows; row < grid.GetRowCount() && !found; ++row) {
            Click(grid, row, Page::QColShortcut);
            if (page.GetResponseGrid()->GetRowCount() > Page::kFixedRows + 1) {
                Click(*page.GetResponseGrid(), Page::kFixedRows + 1, Page::RColCaption);
                found = page.Edits().FindResponseMove(true).has_value();
            }
        }
        ASSERT_TRUE(found);
        m_shellApp->UpdateCommands();
        ASSERT_TRUE(Enabled(ID_RESPONSE_MOVE_UP));
        ASSERT_TRUE(Enabled(ID_FIND_QUESTION));
        ASSERT_TRUE(Enabled(ID_FIND_OPEN_NUMERIC));

        run();
        QApplication::processEvents();
        // As a menu opening would see them.
        m_shellApp->UpdateCommands();
        for (unsigned id : PageCommands())
            EXPECT_FALSE(Enabled(id)) << id;
        // No wave is loaded: the report on one has nothing to act on.
        EXPECT_FALSE(Enabled(ID_FIND_OPEN_NUMERIC));
        EXPECT_EQ(Right().GetShownPage(), CRightView::PageQuestionTree);
        EXPECT_EQ(page.GetWaveId(), -1);
        EXPECT_EQ(grid.GetRowCount(), Page::kFixedRows);
        EXPECT_EQ(page.GetResponseGrid()->GetRowCount(), Page::kFixedRows);
        EXPECT_EQ(page.GetCurrentQuestionId(), -1);
        EXPECT_EQ(page.GetFocusedModalityId(), -1);
        const QString before = QString::number(m_app.GetCommandHistory().GetUndoCount());
        for (unsigned id : PageCommands())
            EXPECT_FALSE(Actions().Execute(id)) << id;
        EXPECT_EQ(QString::number(m_app.GetCommandHistory().GetUndoCount()), before);
    };
    road("Open", [&] { ASSERT_TRUE(m_app.OpenDocumentFile(other)); });
    road("New", [&] { ASSERT_TRUE(Actions().Execute(ID_FILE_NEW)); });
    EXPECT_EQ(m_app.GetCampaign()->GetWaveCount(), 0);
}

TEST_F(ReconciliationStateTest, AClickOnADifferenceRowEnablesTheDifferenceArrowsAtOnce)
{
    const CCampaign& campaign = *m_app.GetCampaign();
    int tested = 0;
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        ShowReconciliation(campaign.GetWave(w)->GetWaveId());
        QApplication::processEvents();
        Page& page = ReconPage();
        CWaveGridCtrl& grid = *page.GetQuestionGrid();
        // The fill selected the first row: nothing goes before it.
        ASSERT_EQ(grid.GetFocusCell().row, Page::kFixedRows);
        EXPECT_FALSE(Enabled(ID_PREVIOUS_DIFFERENCE));
        const int last = page.FindLastDifferenceRow();
        const int row = last > Page::kFixedRows ? last : grid.GetRowCount() - 1;
        if (page.FindPrevDifferenceRow(row) < 0)
            continue;
        ++tested;
        Click(grid, row, Page::QColShortcut);
        ASSERT_EQ(grid.GetFocusCell().row, row);
        QApplication::processEvents();
        EXPECT_TRUE(Enabled(ID_PREVIOUS_DIFFERENCE)) << w;
        EXPECT_EQ(Enabled(ID_NEXT_DIFFERENCE), page.FindNextDifferenceRow(row) >= 0) << w;
        EXPECT_TRUE(Enabled(ID_FIRST_DIFFERENCE));
        // The toolbar's button follows its action.
        QAction* previous = Actions().Action(ID_PREVIOUS_DIFFERENCE);
        bool onToolBar = false;
        for (int bar = 0; bar < 3; ++bar)
            if (QWidget* button =
                    m_shellApp->GetMainFrame()->GetToolBar(bar)->widgetForAction(previous)) {
                onToolBar = true;
                EXPECT_TRUE(button->isEnabled());
            }
        EXPECT_TRUE(onToolBar);

        // Many selection changes in one turn of the event loop give one pass.
        QApplication::processEvents();
        const quint64 passes = Actions().GetUpdatePassCount();
        for (int other = Page::kFixedRows; other < grid.GetRowCount(); ++other)
            page.SelectQuestionRow(other, Page::QColShortcut);
        Click(grid, Page::kFixedRows, Page::QColShortcut);
        EXPECT_EQ(Actions().GetUpdatePassCount(), passes) << "queued, not run at once";
        QApplication::processEvents();
        EXPECT_EQ(Actions().GetUpdatePassCount(), passes + 1);
        EXPECT_FALSE(Enabled(ID_PREVIOUS_DIFFERENCE));

        // On the question tree page the arrows are off.
        Left().SelectCampaign(0);
        QApplication::processEvents();
        EXPECT_FALSE(Enabled(ID_NEXT_DIFFERENCE));
        EXPECT_FALSE(Enabled(ID_FIRST_DIFFERENCE));
    }
    EXPECT_GE(tested, 1);
}

namespace {

// The width the cell's text needs to be drawn whole.
int TextNeed(const CGridCellBase& cell)
{
    return CGridCtrl::ColumnWidthForText(cell.GetFontObject(), cell.GetText(),
                                         int(cell.GetMargin()));
}

// Whether the cell draws its text whole.
bool Whole(CWaveGridCtrl& grid, int row, int col)
{
    CRect room;
    const CGridCellBase* cell = grid.GetCell(row, col);
    return cell && grid.GetCellTextRoom(row, col, room) &&
           QFontMetricsF(cell->GetFontObject()).horizontalAdvance(cell->GetText()) <= room.Width();
}

// The rows of the column of the grid that show the text.
std::vector<int> RowsShowing(const CWaveGridCtrl& grid, int col, const QString& text)
{
    std::vector<int> rows;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        if (grid.GetCellText(row, col) == text)
            rows.push_back(row);
    return rows;
}

} // namespace

TEST_F(ReconciliationStateTest, AThousandPixelWindowGivesTheCaptionsWhatTheCodesDoNotNeed)
{
    CMainFrame& frame = *m_shellApp->GetMainFrame();
    frame.resize(1000, 700);
    QApplication::processEvents();
    ShowReconciliation(m_app.GetCampaign()->GetWave(1)->GetWaveId());
    Page& page = ReconPage();
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    CWaveGridCtrl& responses = *page.GetResponseGrid();
    ASSERT_EQ(questions.GetClientSize().width(), 698);
    // "Are you...?", whose responses have entry codes wider than the question codes.
    const std::vector<int> age = RowsShowing(questions, Page::QColShortcut, QStringLiteral("S1"));
    ASSERT_FALSE(age.empty());
    page.SelectQuestionRow(age.front(), Page::QColShortcut);
    ASSERT_GT(responses.GetRowCount(), Page::kFixedRows);
    const int image = questions.GetColumnWidth(Page::QColKind);

    const std::pair<unsigned, int> modes[] = {
        {ID_QUESTION_VIEW_SHORTCUTS, Page::QColShortcut},
        {ID_QUESTION_VIEW_SHORT_CAPTIONS, Page::QColShortCaption},
        {ID_QUESTION_VIEW_LONG_CAPTIONS, Page::QColLongCaption}};
    for (const auto& [mode, text] : modes) {
        SCOPED_TRACE(text);
        page.OnCommand(mode);
        // Before, the code columns kept 98 pixels each, the volume 116 and the text columns
        // 105.
        EXPECT_GT(questions.GetColumnWidth(text), 105);
        EXPECT_EQ(questions.GetColumnWidth(text + Page::QColSourceState - Page::QColState),
                  questions.GetColumnWidth(text));
        // Each code column and the volume as wide as its widest text and heading, with the
        // heading of the response column under it; the volume also takes the pixels the split
        // of the text columns leaves.
        const struct
        {
            int Col, ResponseCol;
        } fitted[] = {{Page::QColCode, Page::RColEntryCode},
                      {Page::QColSourceCode, Page::RColSourceEntryCode},
                      {Page::QColVolume, Page::RColVolume}};
        for (const auto& [col, under] : fitted) {
            int widest =
                TextNeed(*responses.GetCell(1, under)) - (col == Page::QColVolume ? 0 : image);
            for (int row = 1; row < questions.GetRowCount(); ++row)
                widest = std::max(widest, TextNeed(*questions.GetCell(row, col)));
            EXPECT_GE(questions.GetColumnWidth(col), widest) << col;
            EXPECT_LE(questions.GetColumnWidth(col), widest + (col == Page::QColVolume ? 3 : 0))
                << col;
        }
        int sum = 0;
        for (int col = 0; col < questions.GetColumnCount(); ++col)
            sum += questions.GetColumnWidth(col);
        EXPECT_EQ(sum, questions.GetClientSize().width());
    }

    // The texts that fit show whole: the headings, "Not matched", the captions that were cut
    // at 105 pixels and the responses' entry codes, which take what they need from the
    // captions beside them.
    const struct
    {
        CWaveGridCtrl* Grid;
        int Col;
        QString Text;
    } texts[] = {
        {&questions, Page::QColLongCaption, "Long Caption"},
        {&questions, Page::QColVolume, "Volume"},
        {&questions, Page::QColSourceCode, "Not matched"},
        {&questions, Page::QColLongCaption, "How old are you?"},
        {&questions, Page::QColSourceLongCaption, "Brand awareness"},
        {&responses, Page::RColCaption, "Short Caption"},
        {&responses, Page::RColEntryCode, "Entry Code"},
    };
    for (const auto& [grid, col, text] : texts) {
        const std::vector<int> rows = RowsShowing(*grid, col, text);
        ASSERT_FALSE(rows.empty()) << text.toStdString();
        for (int row : rows)
            EXPECT_TRUE(Whole(*grid, row, col)) << text.toStdString() << " in row " << row;
    }
    for (int row = Page::kFixedRows; row < responses.GetRowCount(); ++row)
        for (int col : {Page::RColEntryCode, Page::RColSourceEntryCode})
            EXPECT_TRUE(Whole(responses, row, col))
                << responses.GetCellText(row, col).toStdString();
    // Each side of the response grid lies under the same side of the question grid.
    const auto sideEnd = [](const CWaveGridCtrl& grid, int lastCol) {
        int end = 0;
        for (int col = 0; col <= lastCol; ++col)
            end += grid.GetColumnWidth(col);
        return end;
    };
    EXPECT_EQ(sideEnd(responses, Page::RColCaption), sideEnd(questions, Page::QColLongCaption));
}

// At the panes' least size, with long codes and volume names, the page keeps what the user guide
// promises: three rows in each grid, the headings and the code and volume entries whole. (That is
// the window's least size where the screen holds the panes; they need more than the test screen's
// width here.)
TEST_F(ReconciliationStateTest, AtTheLeastSizeEachGridShowsThreeRowsAndItsCodesAndVolumesWhole)
{
    CWave& wave = *m_app.GetCampaign()->GetWave(0);
    CVolume& volume = *wave.GetVolume(0);
    volume.SetName(QStringLiteral("Galleon Tracker Online Panel"));
    // A source question and responses of long codes, as real exporters number them.
    auto question = std::make_unique<qnr::CQuestion>();
    question->SetCodeQuestion(405221234);
    question->SetShortcut(QStringLiteral("BRANDLIST"));
    question->SetTypeQuestion(1);
    question->SetTypeElement(0);
    const int language = volume.GetQuestionnaire().GetDefaultLanguageId();
    question->SetCaptions(language, QStringLiteral("Brands"), QStringLiteral("Brands"));
    for (int i = 0; i < 5; ++i) {
        auto response = std::make_unique<qnr::CModalite>();
        response->SetCode(40522123 + i);
        response->SetEntryCode(QStringLiteral("ENTRY%1").arg(4052212 + i));
        response->SetShortCaption(language, QStringLiteral("Brand %1").arg(i));
        question->AddModalite(std::move(response));
    }
    volume.GetQuestionnaire().AddQuestion(std::move(question));
    volume.GetQuestionnaire().PreparerSaisie();

    CMainFrame& frame = *m_shellApp->GetMainFrame();
    ShowReconciliation(wave.GetWaveId());
    Page& page = ReconPage();
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    CWaveGridCtrl& responses = *page.GetResponseGrid();
    const std::vector<int> brands = RowsShowing(questions, Page::QColSourceCode, "405221234");
    ASSERT_EQ(brands.size(), 1u);
    page.SelectQuestionRow(brands[0], Page::QColSourceShortcut);
    QApplication::processEvents();

    for (const int entryCodes : {0, 1}) {
        SCOPED_TRACE(entryCodes);
        page.Layout().SetViewEntryCodes(entryCodes);
        frame.resize(frame.layout()->totalMinimumSize());
        QApplication::processEvents();
        ASSERT_EQ(page.size(), page.minimumSizeHint());
        for (CWaveGridCtrl* grid : {&questions, &responses}) {
            const int rows = grid->GetClientSize().height() - grid->GetFixedRowsHeight();
            EXPECT_GE(rows, Page::kLeastRows * grid->GetRowHeight(Page::kFixedRows))
                << grid->objectName().toStdString();
        }
        // The codes and the volume of every row, in both grids.
        const auto whole = [](CWaveGridCtrl& grid, std::initializer_list<int> columns) {
            for (const int col : columns) {
                if (grid.GetColumnWidth(col) == 0)
                    continue;
                for (int row = 0; row < grid.GetRowCount(); ++row) {
                    if (!grid.GetCell(row, col)->IsMerged()) {
                        EXPECT_TRUE(Whole(grid, row, col))
                            << grid.GetCellText(row, col).toStdString() << " in column " << col;
                    }
                }
            }
        };
        whole(questions, {Page::QColCode, Page::QColSourceCode, Page::QColVolume});
        whole(responses, {Page::RColCode, Page::RColEntryCode, Page::RColSourceCode,
                          Page::RColSourceEntryCode, Page::RColVolume});
        ASSERT_EQ(responses.GetCellText(Page::kFixedRows, Page::RColVolume),
                  QStringLiteral("Galleon Tracker Online Panel"));
        frame.resize(1400, 900);
        QApplication::processEvents();
    }
}

TEST_F(ReconciliationStateTest, TheWindowCannotBeMadeSmallerThanItsPanesNeed)
{
    CMainFrame& frame = *m_shellApp->GetMainFrame();
    ShowReconciliation(m_app.GetCampaign()->GetWave(0)->GetWaveId());
    for (int round = 0; round < 6; ++round)
        QApplication::processEvents();
    QWidget* tree = m_panes->GetPaneWidget(IShellPanes::LeftPane);
    QWidget* host = m_panes->GetPaneWidget(IShellPanes::RightPane);
    QWidget* properties = m_panes->GetPaneWidget(IShellPanes::BottomPane);
    Page& page = ReconPage();
    // Each pane has a least size of its own; the host's is the page's.
    for (QWidget* pane : {tree, host, properties})
        EXPECT_FALSE(pane->minimumSizeHint().expandedTo(pane->minimumSize()).isEmpty())
            << pane->objectName().toStdString();
    const auto least = [](const QWidget* pane) {
        return pane->minimumSize().expandedTo(pane->minimumSizeHint());
    };
    EXPECT_EQ(least(host), page.minimumSizeHint());
    // The window's least size holds them all.
    const QSize smallest = frame.minimumSize();
    EXPECT_GE(smallest.width(),
              least(tree).width() + least(host).width() + frame.GetOuterSplitter()->handleWidth());
    EXPECT_GE(smallest.height(), least(host).height() + least(properties).height() +
                                     frame.GetInnerSplitter()->handleWidth());

    // Made as small as can be, every pane keeps its size.
    frame.resize(200, 150);
    QApplication::processEvents();
    EXPECT_EQ(frame.size(), smallest);
    for (QWidget* pane : {tree, host, properties}) {
        EXPECT_GE(pane->width(), least(pane).width()) << pane->objectName().toStdString();
        EXPECT_GE(pane->height(), least(pane).height()) << pane->objectName().toStdString();
    }
    // At the page's least size every column shows its headings whole, and each grid rows.
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    CWaveGridCtrl& responses = *page.GetResponseGrid();
    for (CWaveGridCtrl* grid : {&questions, &responses}) {
        int sum = 0;
        for (int col = 0; col < grid->GetColumnCount(); ++col) {
            sum += grid->GetColumnWidth(col);
            for (int row = 0; row < Page::kFixedRows; ++row) {
                if (grid->GetColumnWidth(col) > 0 && !grid->GetCellText(row, col).isEmpty() &&
                    !grid->GetCell(row, col)->IsMerged()) {
                    EXPECT_TRUE(Whole(*grid, row, col))
                        << grid->GetCellText(row, col).toStdString();
                }
            }
        }
        EXPECT_EQ(sum, grid->GetClientSize().width());
        EXPECT_GT(grid->GetClientSize().height(), grid->GetFixedRowsHeight());
    }
    // The property pane folds away by its button, and the host takes its room.
    frame.GetInnerSplitter()->ToggleLastRow();
    QApplication::processEvents();
    EXPECT_TRUE(frame.GetInnerSplitter()->IsLastRowHidden());
}
