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
