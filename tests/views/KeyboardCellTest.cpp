// The grid of the reconciliation page that has the keyboard always has a current cell to go on
// from: after every step, its Undo and its Redo, whatever rows the step took away or filled anew,
// and after a click that follows Edit > Select All. The arrows move from that cell, Ctrl+C copies
// it and Shift+F10 opens its row's menu.

#include "ResponsePageTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "commands/PropertyCommands.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace pelko_wave;
using Page = CRightReconciliationPage;

namespace {

class KeyboardCellTest : public CResponsePageTest
{
protected:
    KeyboardCellTest()
    {
        page.GetQuestionGrid()->setObjectName(QStringLiteral("question grid"));
        page.GetResponseGrid()->setObjectName(QStringLiteral("response grid"));
        page.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return page.isActiveWindow(); }));
    }

    // The page's grid that has the keyboard; null when neither has it.
    CWaveGridCtrl* KeyboardGrid() const
    {
        QWidget* keyboard = QApplication::focusWidget();
        for (CWaveGridCtrl* grid : {page.GetQuestionGrid(), page.GetResponseGrid()})
            if (keyboard == grid || keyboard == grid->viewport())
                return grid;
        return nullptr;
    }

    // What keeps the keyboard's grid from going on: empty when the grid has a current cell (a
    // focus cell in its rows, shown and selected) that Ctrl+C copies and the arrows move from.
    QString KeyboardCellFault()
    {
        CWaveGridCtrl* grid = KeyboardGrid();
        if (!grid)
            return QStringLiteral("the keyboard is in %1")
                .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                 : QStringLiteral("nothing"));
        const QString name = grid->objectName();
        const CCellID focus = grid->GetFocusCell();
        if (focus.row < kFirst || focus.row >= grid->GetRowCount() ||
            focus.col < grid->GetFixedColumnCount() || focus.col >= grid->GetColumnCount() ||
            grid->GetColumnWidth(focus.col) <= 0)
            return QStringLiteral("the %1 has no current cell (%2, %3)")
                .arg(name)
                .arg(focus.row)
                .arg(focus.col);
        if (!grid->IsCellSelected(focus))
            return QStringLiteral("the %1's current cell (%2, %3) is not selected")
                .arg(name)
                .arg(focus.row)
                .arg(focus.col);
        QApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        if (QApplication::clipboard()->text().trimmed() !=
            grid->GetCellText(focus.row, focus.col).trimmed())
            return QStringLiteral("Ctrl+C in the %1 copies \"%2\", not \"%3\"")
                .arg(name, QApplication::clipboard()->text(),
                     grid->GetCellText(focus.row, focus.col));
        // Away from the cell and back by the arrows: up and down the responses, across a question
        // row (a question row left would show other responses).
        const bool across = grid == page.GetQuestionGrid();
        const int along = across ? focus.col : focus.row;
        const int last = across ? grid->GetColumnCount() - 1 : grid->GetRowCount() - 1;
        const bool forward = along < last;
        if (!forward && along == (across ? grid->GetFixedColumnCount() : kFirst))
            return {};
        const Qt::Key ahead = across ? (forward ? Qt::Key_Right : Qt::Key_Left)
                                     : (forward ? Qt::Key_Down : Qt::Key_Up);
        const Qt::Key back = across ? (forward ? Qt::Key_Left : Qt::Key_Right)
                                    : (forward ? Qt::Key_Up : Qt::Key_Down);
        QTest::keyClick(grid, ahead);
        const CCellID moved = grid->GetFocusCell();
        QTest::keyClick(grid, back);
        if (moved == focus ||
            moved.row != focus.row + (across    ? 0
                                      : forward ? 1
                                                : -1) ||
            grid->GetFocusCell() != focus)
            return QStringLiteral("the arrows in the %1 go from (%2, %3) to (%4, %5) and back to "
                                  "(%6, %7)")
                .arg(name)
                .arg(focus.row)
                .arg(focus.col)
                .arg(moved.row)
                .arg(moved.col)
                .arg(grid->GetFocusCell().row)
                .arg(grid->GetFocusCell().col);
        return {};
    }

    // A later step on another question: a note given to BRAND in the property pane.
    void NoteBrand()
    {
        CValue note;
        note.SetText(QStringLiteral("Checked"));
        std::unique_ptr<CCmdVirtual> change = std::make_unique<CCmdChangeQuestion>(
            &Campaign(), Campaign().GetQuestionById(12), QUESTION_PROP_USER_DATA, note);
        ASSERT_TRUE(app.ExecuteCommand(change, nullptr, nullptr, true));
    }
};

} // namespace

// Each road's steps, run by the page's commands with the keyboard in its grids, and their Undo
// and Redo.
TEST_F(KeyboardCellTest, EveryStepUndoAndRedoLeaveTheKeyboardsGridACurrentCell)
{
    struct SAction
    {
        const char* Name;
        std::function<void()> Run;
        // A step of the history, its Undo or its Redo, after which the keyboard's grid is checked.
        bool Step = true;
        // The response row the focus is on after it, as "campaign/source" ("-" for none); none
        // when any will do.
        const char* Response = nullptr;
    };
    struct SRoad
    {
        const char* Name;
        std::vector<SAction> Actions;
    };
    const auto focus = [this](const CCellID& cell) {
        return [this, cell] {
            ASSERT_GE(cell.row, kFirst);
            Focus(cell);
        };
    };
    const auto command = [this](unsigned id) {
        return [this, id] {
            const int steps = History().GetUndoCount();
            page.OnCommand(id);
            ASSERT_GT(History().GetUndoCount(), steps) << windows.Prompts.join(u'\n').toStdString();
        };
    };
    const auto undo = [this] { ASSERT_TRUE(app.Undo()); };
    const auto redo = [this] { ASSERT_TRUE(app.Redo()); };
    const auto questions = [this] { page.GetQuestionGrid()->setFocus(); };
    const SRoad roads[] = {
        {"a response's matching broken, a campaign response made from the source response split "
         "off",
         {{"North/North focused", [&] { focus(CampaignCell("North", "North"))(); }, false},
          {"its matching broken", command(ID_RESPONSE_BREAK_MATCHING), true, "North/-"},
          {"-/North focused", [&] { focus(SourceCell("-", "North"))(); }, false},
          {"a campaign response made of it", command(ID_RESPONSE_CREATE), true, "North/North"},
          // The focus stays with the source response whose campaign response went.
          {"the new response undone", undo, true, "-/North"},
          {"the new response redone", redo, true, "North/North"},
          {"the new response undone again", undo, true, "-/North"},
          {"the break undone", undo},
          {"the break redone", redo}}},
        // The response grid keeps its focus where the keyboard is not.
        {"the same with the keyboard in the question grid",
         {{"North/North focused", [&] { focus(CampaignCell("North", "North"))(); }, false},
          {"its matching broken", command(ID_RESPONSE_BREAK_MATCHING), true, "North/-"},
          {"-/North focused", [&] { focus(SourceCell("-", "North"))(); }, false},
          {"the keyboard to the questions", questions, false},
          {"a campaign response made of it", command(ID_RESPONSE_CREATE), true, "North/North"},
          {"the new response undone", undo, true, "-/North"},
          {"the new response redone", redo, true, "North/North"}}},
        {"a campaign response made from a source response alone",
         {{"-/East focused", [&] { focus(SourceCell("-", "East"))(); }, false},
          {"a campaign response made of it", command(ID_RESPONSE_CREATE), true, "East/East"},
          {"undone", undo, true, "-/East"},
          {"redone", redo, true, "East/East"}}},
        {"a source response alone focused, its question's matching broken",
         {{"-/Middle focused", [&] { focus(SourceCell("-", "Middle"))(); }, false},
          {"REGION's matching broken", command(ID_QUESTION_BREAK_MATCHING)},
          {"undone", undo},
          {"redone", redo}}},
        {"a source response alone focused, a step on another question",
         {{"-/East focused", [&] { focus(SourceCell("-", "East"))(); }, false},
          {"BRAND noted", [&] { NoteBrand(); }, true, "-/East"},
          {"undone", undo, true, "-/East"},
          {"redone", redo, true, "-/East"}}},
        // A step that fills the wave again finds the source response again.
        {"a source response alone focused, the wave filled again",
         {{"-/East focused", [&] { focus(SourceCell("-", "East"))(); }, false},
          {"the keyboard to the questions", questions, false},
          {"a step of every wave's matchings",
           [&] {
               CHistoryStep step;
               step.Scope.AllWaves = true;
               app.GetChangeNotifier()->AnnounceStep(step);
           },
           true, "-/East"}}},
        {"a campaign response removed",
         {{"West/- focused", [&] { focus(CampaignCell("West", "-"))(); }, false},
          {"removed",
           [&] {
               windows.QueueAnswers({IDYES});
               command(ID_RESPONSE_REMOVE)();
           }},
          {"undone", undo},
          {"redone", redo}}},
        {"the keyboard in the question grid, the question's matching broken",
         {{"the keyboard to the questions", questions, false},
          {"REGION's matching broken", command(ID_QUESTION_BREAK_MATCHING)},
          {"-/REGION selected", [&] { SelectRow(Row("-", "REGION")); }, false},
          {"BRAND noted", [&] { NoteBrand(); }},
          {"undone", undo},
          {"the break undone", undo},
          {"the break redone", redo}}},
    };
    const QStringList rows = Rows();
    for (const SRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        ASSERT_EQ(Rows(), rows);
        SelectRegion();
        for (const SAction& action : road.Actions) {
            SCOPED_TRACE(action.Name);
            action.Run();
            if (HasFatalFailure())
                return;
            QApplication::processEvents();
            if (!action.Step)
                continue;
            if (action.Response) {
                EXPECT_EQ(ResponseRows().value(Responses().GetFocusCell().row - kFirst),
                          QLatin1String(action.Response));
            }
            EXPECT_EQ(KeyboardCellFault(), QString());
        }
        while (History().CanUndo())
            ASSERT_TRUE(app.Undo());
        Load();
    }
}

// Edit > Select All, then a click: the cell clicked is the current cell, selected alone, and
// Shift+F10 opens its row's menu; in both grids, clicked on a cell that was current or not.
TEST_F(KeyboardCellTest, AClickAfterSelectAllSelectsTheCellClicked)
{
    struct SCase
    {
        const char* Name;
        bool Responses;
        // The cell clicked: the current one, or another.
        bool Current;
    };
    const SCase cases[] = {
        {"another question row", false, false},
        {"the current question row", false, true},
        {"another response row", true, false},
        {"the current response row", true, true},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        SelectRegion();
        Focus(CampaignCell("South", "South"));
        CWaveGridCtrl& grid = test.Responses ? Responses() : *page.GetQuestionGrid();
        // The window is active again once the last case's menu closed.
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return page.isActiveWindow(); }));
        grid.setFocus();
        QApplication::processEvents();
        ASSERT_EQ(KeyboardGrid(), &grid);
        const CCellID current = grid.GetFocusCell();
        ASSERT_GE(current.row, kFirst);
        page.OnCommand(ID_EDIT_SELECT_ALL);
        ASSERT_GT(grid.GetSelectedCount(), 1);
        const int col = test.Responses ? int(Page::RColSourceCaption) : int(Page::QColShortcut);
        const int row = test.Current     ? current.row
                        : test.Responses ? ResponseRow("-", "East")
                                         : Row("BRAND", "BRAND");
        ASSERT_GE(row, kFirst);
        const CPoint point = Centre(grid, row, col);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(point.x, point.y));
        EXPECT_EQ(grid.GetFocusCell(), CCellID(row, col));
        EXPECT_TRUE(grid.IsCellSelected(row, col));
        EXPECT_EQ(grid.GetSelectedCount(), 1);
        EXPECT_EQ(KeyboardCellFault(), QString());
        // The question clicked shows its responses.
        if (!test.Responses) {
            EXPECT_EQ(page.GetCurrentQuestionId(), test.Current ? 11 : 12);
        }
        QStringList shown;
        view_test::CloseNextMenu(0, &shown);
        QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_FALSE(shown.isEmpty()) << "Shift+F10 opened no menu";
    }
}

// The keyboard in the question grid, a step takes the focused response row away and fills the
// whole wave again: the response grid, which the keyboard may come back to by F6 or a click,
// keeps a selected row to go on from, the one that took the place of the row focused (the
// nearest row left), in the column it was in.
TEST_F(KeyboardCellTest, AWholeWaveFillThatTakesTheFocusedResponseAwayKeepsItsPlace)
{
    const CCellID middle = SourceCell("-", "Middle");
    ASSERT_EQ(middle.row, kFirst + 5);
    Focus(middle);
    page.GetQuestionGrid()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(KeyboardGrid(), page.GetQuestionGrid());
    ASSERT_EQ(Responses().GetFocusCell(), middle);

    // Online's source of REGION no longer has its response 4 "Middle"; a step of every wave's
    // matchings fills the wave again.
    qnr::CQuestion* source = online->GetQuestionnaire().GetQuestion(1);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetShortcut(), QStringLiteral("REGION"));
    std::vector<std::unique_ptr<qnr::CModalite>> responses = source->DonnerModalites();
    source->RemoveAllModalites();
    for (std::unique_ptr<qnr::CModalite>& response : responses)
        if (response->GetCode() != 4)
            source->AddModalite(std::move(response));
    CHistoryStep step;
    step.Scope.AllWaves = true;
    app.GetChangeNotifier()->AnnounceStep(step);
    QApplication::processEvents();

    ASSERT_EQ(ResponseRows(),
              QStringList({"North/North", "South/South", "West/-", "Central/-", "-/East"}));
    EXPECT_EQ(KeyboardGrid(), page.GetQuestionGrid());
    const CCellID east = SourceCell("-", "East");
    EXPECT_EQ(Responses().GetFocusCell(), east);
    EXPECT_TRUE(Responses().IsCellSelected(east));
    EXPECT_EQ(Responses().GetSelectedCount(), 1);
    // The keyboard back in the response grid goes on from there.
    Responses().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(KeyboardCellFault(), QString());
}
