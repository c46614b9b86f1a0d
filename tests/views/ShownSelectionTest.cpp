#include "ResponsePageTestSupport.h"

#include "model/OptionRecords.h"
#include "platform/WindowServices.h"
#include "res/CommandIds.h"
#include "support/ScriptedWindowServices.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/recon/OverviewBar.h"

#include <functional>

using namespace pelko_wave;
using namespace recon_test;
using Page = CRightReconciliationPage;

// Every road by which the page selects a row selects it in a column the grid shows, whichever
// text the question grid shows and whichever codes the response grid shows: a cell selected in
// a column of no width is a selection nobody sees.
class ShownSelectionTest : public CResponsePageTest
{
protected:
    // The grid's view modes, chosen as the View menu does.
    void ShowQuestionText(int mode)
    {
        static const unsigned ids[] = {ID_QUESTION_VIEW_SHORTCUTS, ID_QUESTION_VIEW_SHORT_CAPTIONS,
                                       ID_QUESTION_VIEW_LONG_CAPTIONS};
        page.OnCommand(ids[mode]);
    }
    void ShowResponseCodes(int mode)
    {
        page.OnCommand(mode == 0 ? ID_RESPONSE_VIEW_CODES : ID_RESPONSE_VIEW_ENTRY_CODES);
    }
    // The row the grid selected, when it shows its selected cell: the focus cell in a column of
    // some width, selected; -1 otherwise.
    static int ShownSelectedRow(const CWaveGridCtrl& grid)
    {
        const CCellID focus = grid.GetFocusCell();
        if (!focus.IsValid() || grid.GetColumnWidth(focus.col) <= 0 || !grid.IsCellSelected(focus))
            return -1;
        return focus.row;
    }
    void OverviewClick(int barId, int index)
    {
        NMOVERVIEWCLICK click;
        click.idFrom = barId;
        click.code = NM_CLICK;
        click.iRow = index;
        page.OnNotify(click);
    }

    CScriptedViewDialogs dialogs;
};

namespace {

// The window program's view states as far as the page goes: a step records the page's wave and
// current question, which its Undo and Redo carry for the page to select again.
class CPageViewStates final : public CScriptedWindowServices
{
public:
    CPageViewStates(Page& page, CScriptedWindowServices& previous)
        : m_page(page), m_previous(previous)
    {
    }
    ~CPageViewStates() override { SetWindowServices(&m_previous); }
    CPageViewStates(const CPageViewStates&) = delete;
    CPageViewStates& operator=(const CPageViewStates&) = delete;

    std::unique_ptr<CViewState> CaptureViewState() override
    {
        auto state = std::make_unique<CViewState>();
        state->Page = CViewState::PageReconciliation;
        state->WaveId = int(m_page.GetWaveId());
        state->QuestionId = int(m_page.GetCurrentQuestionId());
        return state;
    }

private:
    Page& m_page;
    CScriptedWindowServices& m_previous;
};

} // namespace

TEST_F(ShownSelectionTest, EveryRoadSelectsTheQuestionRowInAColumnShown)
{
    struct SCase
    {
        const char* Name;
        // Selects a row as the road does; the row it must select.
        std::function<int()> Select;
    };
    const SCase cases[] = {
        {"Find Question on a campaign question",
         [this] {
             dialogs.QueueResults({IDOK});
             dialogs.FindQuestionAnswer = {true, 12, {}, -1};
             page.OnCommand(ID_FIND_QUESTION);
             return Row("BRAND", "BRAND");
         }},
        {"Find Question on a source question",
         [this] {
             dialogs.QueueResults({IDOK});
             dialogs.FindQuestionAnswer = {false, -1, QStringLiteral("4"), online->GetVolumeId()};
             page.OnCommand(ID_FIND_QUESTION);
             return Row("-", "EXTRA");
         }},
        // The road of a view state restored before an Undo or a Redo.
        {"a campaign question selected by its id",
         [this] {
             page.SelectQuestion(16);
             return Row("NUM", "-");
         }},
        {"the first difference",
         [this] {
             page.OnCommand(ID_FIRST_DIFFERENCE);
             return Row("BRAND", "BRAND");
         }},
        {"a click on the overview bar",
         [this] {
             page.GetQuestionGrid()->SetFocusCell(-1, -1);
             OverviewClick(Page::kQuestionBarId, Row("SPARE", "-") - kFirst);
             return Row("SPARE", "-");
         }},
        {"a command's Undo",
         [this] {
             SelectRow(Row("BRAND", "BRAND"), Page::QColCode);
             page.OnCommand(ID_QUESTION_BREAK_MATCHING);
             EXPECT_TRUE(app.Undo());
             return Row("BRAND", "BRAND");
         }},
        // The row selected on its text, the command run, another text chosen, then the Undo,
        // which first selects the step's question again, as the window program does. Last: it
        // leaves the next text mode shown.
        {"a command's Undo in another text mode",
         [this] {
             CPageViewStates states(page, windows);
             SelectRow(Row("BRAND", "BRAND"), Page::QColShortcut);
             page.OnCommand(ID_QUESTION_BREAK_MATCHING);
             ShowQuestionText((app.GetViewSettings().GetQuestionGridViewText() + 1) % 3);
             const size_t restored = views.Restored.size();
             EXPECT_TRUE(app.Undo());
             EXPECT_EQ(views.Restored.size(), restored + 1);
             return Row("BRAND", "BRAND");
         }},
    };
    for (const int mode : {CViewSettings::ViewShortcuts, CViewSettings::ViewShortCaptions,
                           CViewSettings::ViewLongCaptions}) {
        ShowQuestionText(mode);
        for (const SCase& test : cases) {
            SCOPED_TRACE(testing::Message() << test.Name << " in text mode " << mode);
            SelectRow(Row("AGE", "AGE"), Page::QColCode);
            const int row = test.Select();
            ASSERT_GE(row, kFirst);
            EXPECT_EQ(ShownSelectedRow(*page.GetQuestionGrid()), row);
        }
    }
}

TEST_F(ShownSelectionTest, EveryRoadSelectsTheResponseRowInAColumnShown)
{
    struct SCase
    {
        const char* Name;
        std::function<int()> Select;
    };
    const SCase cases[] = {
        {"a click on the overview bar",
         [this] {
             page.GetResponseGrid()->SetFocusCell(-1, -1);
             OverviewClick(Page::kResponseBarId, ResponseRow("West", "-") - kFirst);
             return ResponseRow("West", "-");
         }},
        // The response's row after a step, on the code the focus had.
        {"a command's Undo",
         [this] {
             Focus(CCellID(ResponseRow("North", "North"), Page::RColCode));
             page.OnCommand(ID_RESPONSE_BREAK_MATCHING);
             EXPECT_TRUE(app.Undo());
             return ResponseRow("North", "North");
         }},
    };
    for (const int mode : {0, 1}) {
        ShowResponseCodes(mode);
        for (const SCase& test : cases) {
            SCOPED_TRACE(testing::Message() << test.Name << " in codes mode " << mode);
            SelectRegion();
            const int row = test.Select();
            ASSERT_GE(row, kFirst);
            EXPECT_EQ(ShownSelectedRow(*page.GetResponseGrid()), row);
        }
    }
}

// A view mode that hides the column of the selected cell moves the selection to the column shown
// in its place, on the same row, the responses shown staying as they are.
TEST_F(ShownSelectionTest, AViewModeKeepsTheSelectedCellShown)
{
    const int region = Row("REGION", "REGION");
    SelectRow(region, Page::QColShortcut);
    Focus(CCellID(ResponseRow("South", "South"), Page::RColCode));
    const int south = ResponseRow("South", "South");
    ShowQuestionText(CViewSettings::ViewLongCaptions);
    EXPECT_EQ(page.GetQuestionGrid()->GetFocusCell(), CCellID(region, Page::QColLongCaption));
    EXPECT_EQ(ShownSelectedRow(*page.GetQuestionGrid()), region);
    ShowQuestionText(CViewSettings::ViewShortcuts);
    EXPECT_EQ(page.GetQuestionGrid()->GetFocusCell(), CCellID(region, Page::QColShortcut));

    ShowResponseCodes(1);
    EXPECT_EQ(page.GetResponseGrid()->GetFocusCell(), CCellID(south, Page::RColEntryCode));
    EXPECT_EQ(ShownSelectedRow(*page.GetResponseGrid()), south);
    EXPECT_EQ(page.GetCurrentQuestionId(), 11);
    EXPECT_EQ(ResponseRows(), RegionRows());
}

// The overview bar beside each grid marks the row the grid selects, whatever moved the rows or
// the bar's bands: a step, its Undo and Redo, a click on the grid, a change of the page's height.
TEST_F(ShownSelectionTest, EachOverviewMarkerStaysOnTheSelectedRow)
{
    // The row of the bar's marker; -1 for none.
    const auto marked = [](const COverviewBar& bar, const CWaveGridCtrl& grid) {
        const int y = bar.GetMarkerY();
        return y < 0 ? -1 : grid.GetFixedRowCount() + bar.RowAtPoint(QPoint(1, y));
    };
    const auto click = [](CWaveGridCtrl& grid, int row, int col) {
        ASSERT_GE(row, kFirst);
        const CPoint point = Centre(grid, row, col);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(point.x, point.y));
    };
    struct SAction
    {
        const char* Name;
        std::function<void()> Run;
    };
    struct SRoad
    {
        const char* Name;
        std::vector<SAction> Actions;
    };
    const SRoad roads[] = {
        {"a question matching broken, then a row below it clicked",
         {{"REGION clicked",
           [&] { click(*page.GetQuestionGrid(), Row("REGION", "REGION"), Page::QColShortcut); }},
          {"its matching broken", [&] { page.OnCommand(ID_QUESTION_BREAK_MATCHING); }},
          {"BRAND clicked",
           [&] { click(*page.GetQuestionGrid(), Row("BRAND", "BRAND"), Page::QColShortcut); }},
          {"the break undone", [&] { ASSERT_TRUE(app.Undo()); }},
          {"the break redone", [&] { ASSERT_TRUE(app.Redo()); }},
          {"BRAND clicked again",
           [&] { click(*page.GetQuestionGrid(), Row("BRAND", "BRAND"), Page::QColShortcut); }}}},
        {"a source question rematched to a campaign question below",
         {{"AGE's source in Online rematched to NUM",
           [&] {
               page.SelectQuestionRow(Row("AGE", "AGE"), Page::QColSourceShortcut);
               ASSERT_EQ(page.Items().GetCurrentVolume(), online);
               page.OnCommand(ID_QUESTION_REMATCH);
               windows.QueueAnswers({IDYES});
               click(*page.GetQuestionGrid(), Row("NUM", "-"), Page::QColShortcut);
               ASSERT_GE(Row("NUM", "AGE"), kFirst);
           }},
          {"the rematch undone", [&] { ASSERT_TRUE(app.Undo()); }},
          {"the rematch redone", [&] { ASSERT_TRUE(app.Redo()); }}}},
        // On a low page the bar presses the rows into the grid's height: a row more or less
        // anywhere moves every row's place in the bar.
        {"a question matching broken on a low page, its row staying selected",
         {{"LOOP clicked on a low page",
           [&] {
               page.resize(1000, 320);
               QApplication::processEvents();
               ASSERT_GT(page.GetQuestionGrid()->GetBodyRowsHeight(),
                         page.GetQuestionBar()->GetBarHeight());
               page.GetQuestionGrid()->EnsureVisible(Row("LOOP", "LOOP"), Page::QColShortcut);
               click(*page.GetQuestionGrid(), Row("LOOP", "LOOP"), Page::QColShortcut);
           }},
          {"its matching broken", [&] { page.OnCommand(ID_QUESTION_BREAK_MATCHING); }},
          {"the break undone", [&] { ASSERT_TRUE(app.Undo()); }},
          {"the break redone", [&] { ASSERT_TRUE(app.Redo()); }},
          {"the page made high again",
           [&] {
               page.resize(1000, 600);
               QApplication::processEvents();
           }}}},
        {"a campaign question removed, then a row below it clicked",
         {{"AGE clicked",
           [&] { click(*page.GetQuestionGrid(), Row("AGE", "AGE"), Page::QColShortcut); }},
          {"AGE removed",
           [&] {
               windows.QueueAnswers({IDYES});
               page.OnCommand(ID_QUESTION_REMOVE);
               ASSERT_TRUE(History().CanUndo());
           }},
          {"NUM clicked",
           [&] { click(*page.GetQuestionGrid(), Row("NUM", "-"), Page::QColShortcut); }},
          {"the removal undone", [&] { ASSERT_TRUE(app.Undo()); }},
          {"NUM clicked again",
           [&] { click(*page.GetQuestionGrid(), Row("NUM", "-"), Page::QColShortcut); }},
          {"the removal redone", [&] { ASSERT_TRUE(app.Redo()); }}}},
        {"a response merged into one below it, a row coming in above that one",
         {{"South clicked",
           [&] {
               click(*page.GetResponseGrid(), ResponseRow("South", "South"), Page::RColCaption);
           }},
          {"South merged into Central",
           [&] {
               windows.QueueAnswers({IDYES});
               page.OnCommand(ID_RESPONSE_MERGE);
               click(*page.GetResponseGrid(), ResponseRow("Central", "-"), Page::RColCaption);
               ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("merge responses"));
           }},
          {"Central clicked again",
           [&] { click(*page.GetResponseGrid(), ResponseRow("Central", "-"), Page::RColCaption); }},
          {"the merge undone", [&] { ASSERT_TRUE(app.Undo()); }},
          {"the merge redone", [&] { ASSERT_TRUE(app.Redo()); }},
          {"Central clicked again after the redo",
           [&] {
               click(*page.GetResponseGrid(), ResponseRow("Central", "-"), Page::RColCaption);
           }}}},
    };
    for (const SRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        SelectRegion();
        for (const SAction& action : road.Actions) {
            SCOPED_TRACE(action.Name);
            action.Run();
            if (HasFatalFailure())
                return;
            // The question grid always has its selected row; the response grid none after a
            // question row is chosen.
            const int question = page.GetQuestionGrid()->GetFocusCell().row;
            ASSERT_GE(question, kFirst);
            EXPECT_EQ(marked(*page.GetQuestionBar(), *page.GetQuestionGrid()), question);
            if (const int response = page.GetResponseGrid()->GetFocusCell().row;
                response >= kFirst) {
                EXPECT_EQ(marked(*page.GetResponseBar(), *page.GetResponseGrid()), response);
            }
        }
        while (app.Undo()) {
        }
    }
}
