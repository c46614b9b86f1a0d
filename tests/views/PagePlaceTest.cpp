// The user's place on the reconciliation page through a step that fills the page's wave again
// (a change of the campaign's languages, a batch of fixes shown anew, other view options): the
// question row selected stays selected, in the column it was in, the response focused stays
// focused, neither grid scrolls and the keyboard stays where it was; a step that names a question
// selects that one instead.

#include "QuestionPageTestSupport.h"
#include "ResponsePageTestSupport.h"
#include "ViewTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "model/Campaign.h"
#include "model/Wave.h"
#include "platform/ViewState.h"
#include "res/CommandIds.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/RightReconciliationPage.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace pelko_wave;
using Page = CRightReconciliationPage;

namespace {

// Where the user is: what the selected question row shows, its column and place on the
// screen, the response focused and its place, the widget that has the keyboard.
struct SPlace
{
    QString Row;
    int Column = -1;
    int RowTop = -1;
    long Response = -1;
    int ResponseColumn = -1;
    int ResponseTop = -1;
    QWidget* Keyboard = nullptr;

    bool operator==(const SPlace&) const = default;
};

std::string Text(const SPlace& place)
{
    return QStringLiteral(
               "row %1 in column %2 at %3, response %4 in column %5 at %6, keyboard in %7")
        .arg(place.Row)
        .arg(place.Column)
        .arg(place.RowTop)
        .arg(place.Response)
        .arg(place.ResponseColumn)
        .arg(place.ResponseTop)
        .arg(place.Keyboard ? place.Keyboard->objectName() : QStringLiteral("nothing"))
        .toStdString();
}

void PrintTo(const SPlace& place, std::ostream* out)
{
    *out << Text(place);
}

// Where the user is on the page.
SPlace PlaceOn(const Page& page)
{
    const auto top = [](const CWaveGridCtrl& grid, int row) {
        CRect rect;
        return grid.GetCellRect(row, grid.GetFocusCell().col, rect) ? rect.top : -1;
    };
    const CWaveGridCtrl& questions = *page.GetQuestionGrid();
    const CWaveGridCtrl& responses = *page.GetResponseGrid();
    const CCellID focus = questions.GetFocusCell();
    SPlace place;
    if (focus.row >= questions.GetFixedRowCount() && questions.IsCellSelected(focus)) {
        place.Row = questions.GetCellText(focus.row, Page::QColShortcut) + u'/' +
                    questions.GetCellText(focus.row, Page::QColVolume);
        place.Column = focus.col;
        place.RowTop = top(questions, focus.row);
    }
    place.Response = page.GetFocusedModalityId();
    if (const CCellID cell = responses.GetFocusCell();
        cell.row >= responses.GetFixedRowCount() && responses.IsCellSelected(cell)) {
        place.ResponseColumn = cell.col;
        place.ResponseTop = top(responses, cell.row);
    } else {
        place.Response = -1;
    }
    place.Keyboard = QApplication::focusWidget();
    return place;
}

class PagePlaceTest : public CSampleCampaignViewTest
{
protected:
    PagePlaceTest()
    {
        // Low enough that the rows of wave 2 scroll.
        page.resize(1000, 420);
        page.show();
    }

    SPlace Place() const { return PlaceOn(page); }
    // A step that fills the whole wave again, with its name.
    struct SStep
    {
        const char* Name;
        std::function<void()> Run;
    };
    std::vector<SStep> Steps()
    {
        CChangeNotifier* notifier = app.GetChangeNotifier();
        const auto step = [notifier](auto change) {
            return [notifier, change] {
                CHistoryStep step;
                change(step);
                notifier->AnnounceStep(step);
            };
        };
        // The page as a step issued on it records it: its wave, and the question shown.
        const auto shownView = [this] {
            CViewState view;
            view.Page = CViewState::PageReconciliation;
            view.WaveId = int(page.GetWaveId());
            view.QuestionId = page.GetCurrentQuestionId();
            return view;
        };
        return {
            {"a step that changed everything (the campaign's current language)",
             step([](CHistoryStep& s) { s.Scope.Everything = true; })},
            {"a batch of steps shown anew (the fixes of Update all campaign questions)",
             step([](CHistoryStep& s) { s.Scope.ShowAnew = true; })},
            {"a step of every wave's matchings",
             step([](CHistoryStep& s) { s.Scope.AllWaves = true; })},
            {"other view options",
             [notifier] { notifier->AnnounceOptionsChanged({.Wave = true}); }},
            {"the Undo of a batch issued on the question shown", step([shownView](CHistoryStep& s) {
                 s.Scope.ShowAnew = true;
                 s.View = shownView();
             })},
            {"a step of every wave that names the question shown",
             step([shownView](CHistoryStep& s) {
                 s.Scope.AllWaves = true;
                 s.Focus.QuestionId = shownView().QuestionId;
             })},
        };
    }
    // Shows wave 2's page with a row that has responses selected, far enough down that the
    // grid scrolls to show it, in the column; its third response focused in the column. The
    // question row, or -1 when none has responses.
    int ShowPlace(int column, int responseColumn)
    {
        // As the campaign tree shows it: the wave chosen, then its page.
        shown.Choose(CShownItems::Wave, Campaign().GetWave(1)->GetWaveId());
        shown.ShowReconciliation(Campaign().GetWave(1)->GetWaveId());
        CWaveGridCtrl& questions = *page.GetQuestionGrid();
        CWaveGridCtrl& responses = *page.GetResponseGrid();
        int row = -1;
        for (int r = questions.GetRowCount() - 1; r >= questions.GetFixedRowCount() && row < 0;
             --r) {
            page.SelectQuestionRow(r, column);
            if (responses.GetRowCount() >= responses.GetFixedRowCount() + 3)
                row = r;
        }
        if (row < 0)
            return -1;
        page.SelectQuestionRow(row, column);
        page.SelectResponseRow(responses.GetFixedRowCount() + 2, responseColumn);
        return row;
    }

    CShownItems shown;
    Page page{shown};
};

} // namespace

TEST_F(PagePlaceTest, AStepThatFillsTheWaveAgainKeepsTheUsersPlace)
{
    ASSERT_TRUE(built);
    ASSERT_GE(Campaign().GetWaveCount(), 2);
    CChangeNotifier& notifier = *app.GetChangeNotifier();
    // The question row in the source caption's column or in the state column, the response in
    // a caption's column of either side or in the state column (where the keyboard that comes by
    // F6 lands).
    const std::pair<int, int> columns[] = {{Page::QColSourceShortcut, Page::RColCaption},
                                           {Page::QColState, Page::RColSourceCaption},
                                           {Page::QColShortcut, Page::RColState}};
    for (const auto& [column, responseColumn] : columns) {
        for (const bool inResponses : {false, true}) {
            for (const SStep& test : Steps()) {
                SCOPED_TRACE(test.Name);
                SCOPED_TRACE(inResponses ? "keyboard in the responses"
                                         : "keyboard in the questions");
                SCOPED_TRACE(testing::Message() << "columns " << column << ", " << responseColumn);
                const int row = ShowPlace(column, responseColumn);
                CWaveGridCtrl& questions = *page.GetQuestionGrid();
                CWaveGridCtrl& responses = *page.GetResponseGrid();
                ASSERT_GE(row, questions.GetFixedRowCount() + 20) << "no row far enough down";
                ASSERT_GT(questions.GetScrollPos32(SB_VERT), 0);
                (inResponses ? static_cast<QWidget&>(responses) : questions).setFocus();
                QApplication::processEvents();
                const SPlace before = Place();
                ASSERT_FALSE(before.Row.isEmpty());
                ASSERT_EQ(before.Column, column);
                ASSERT_GT(before.Response, 0);
                ASSERT_EQ(before.ResponseColumn, responseColumn);
                ASSERT_TRUE(before.Keyboard == &questions || before.Keyboard == &responses);

                test.Run();
                QApplication::processEvents();
                const SPlace after = Place();
                EXPECT_EQ(after, before);
            }
        }
    }

    // A step that names a question selects it instead.
    const int first = page.GetQuestionRows().GetId(page.GetQuestionGrid()->GetFixedRowCount());
    ASSERT_GT(first, 0);
    CHistoryStep named;
    named.Scope.Everything = true;
    named.Focus.QuestionId = first;
    notifier.AnnounceStep(named);
    EXPECT_EQ(page.GetCurrentQuestionId(), first);
}

// The dialogs that fill the wave again (Options, Languages, Update all campaign questions) hold
// the keyboard while the page fills: once they close, the keyboard is back in the grid that held
// it, and the arrow keys move that grid alone.
TEST_F(PagePlaceTest, TheKeyboardGoesBackToTheGridThatHeldItOnceTheDialogOfTheStepCloses)
{
    ASSERT_TRUE(built);
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return page.isActiveWindow(); }));
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    CWaveGridCtrl& responses = *page.GetResponseGrid();
    for (const bool inResponses : {true, false}) {
        for (const SStep& test : Steps()) {
            SCOPED_TRACE(test.Name);
            SCOPED_TRACE(inResponses ? "keyboard in the responses" : "keyboard in the questions");
            const int row = ShowPlace(Page::QColShortcut, Page::RColCaption);
            ASSERT_GE(row, questions.GetFixedRowCount() + 1);
            CWaveGridCtrl& grid = inResponses ? responses : questions;
            grid.setFocus();
            QApplication::processEvents();
            const SPlace before = Place();
            ASSERT_EQ(before.Keyboard, &grid);
            {
                QDialog dialog(&page);
                QLineEdit field(&dialog);
                field.setFocus();
                dialog.setModal(true);
                dialog.show();
                // The dialog has the keyboard while the step runs.
                ASSERT_TRUE(QTest::qWaitFor([&field] { return field.hasFocus(); }));
                test.Run();
                dialog.accept();
            }
            // The window manager gives the window back its activation.
            page.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([this] { return page.isActiveWindow(); }));
            EXPECT_EQ(Place(), before);

            const int responseRow = responses.GetFocusCell().row;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            EXPECT_EQ(questions.GetFocusCell().row, inResponses ? row : row - 1);
            if (inResponses) {
                EXPECT_EQ(responses.GetFocusCell().row, responseRow - 1);
            }
        }
    }
}

namespace {

// The page of QuestionPageTestSupport.h, whose rows a step changes.
class PagePlaceRowsTest : public CQuestionPageTest
{
protected:
    // The selected question row as "campaign shortcut/source shortcut" and the focus cell's
    // column; empty when no row is selected.
    std::pair<QString, int> Selected() const
    {
        const CWaveGridCtrl& grid = *page.GetQuestionGrid();
        const CCellID focus = grid.GetFocusCell();
        if (focus.row < kFirst || focus.row >= grid.GetRowCount() || !grid.IsCellSelected(focus))
            return {};
        return {QRow(focus.row, {Page::QColShortcut, Page::QColSourceShortcut})
                    .replace(QStringLiteral("Not matched"), QStringLiteral("-"))
                    .replace(u'|', u'/'),
                focus.col};
    }
};

} // namespace

// A step that takes the selected row away leaves the selection on the row that takes its place,
// or on the last row when it was the last; a source question that a step matches stays selected
// on the row where it now shows. The column stays.
TEST_F(PagePlaceRowsTest, AStepThatMovesTheSelectedRowKeepsTheSelectionWhereTheRowWas)
{
    CChangeNotifier& notifier = *app.GetChangeNotifier();
    const auto step = [&notifier](bool allWaves) {
        CHistoryStep step;
        (allWaves ? step.Scope.AllWaves : step.Scope.Everything) = true;
        notifier.AnnounceStep(step);
    };
    CQuestion& spare = *Campaign().GetQuestionById(13);
    const int deletion = spare.GetDeletionWaveId();
    const CViewSettings view = app.GetViewSettings();
    struct SCase
    {
        const char* Name;
        QString Campaign, Source;
        // Changes the campaign or the options and announces it; puts them back.
        std::function<void()> Change, Restore;
        QString Selected;
    };
    const SCase cases[] = {
        {"the question removed in the wave before", "SPARE", "-",
         [&] {
             spare.SetDeletionWaveId(1);
             step(false);
         },
         [&] { spare.SetDeletionWaveId(deletion); }, "FRESH/FRESH"},
        {"the last row's kind no longer shown", "-", "NEWQ",
         [&] {
             CViewSettings hidden = view;
             hidden.SetShowUnmatchedSourceQuestions(false);
             app.SetViewSettings(hidden);
             notifier.AnnounceOptionsChanged({.Wave = true});
         },
         [&] { app.SetViewSettings(view); }, "INLOOP/INLOOP"},
        {"the source question matched by a step of every wave", "-", "NEWQ",
         [&] {
             recon_test::MatchQuestion(*phone, 16, 9);
             step(true);
         },
         [&] { phone->RemoveQuestionMatching(16); }, "NUM/NEWQ"},
    };
    const QStringList rows = Rows();
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        ASSERT_EQ(Rows(), rows);
        const int row = Row(test.Campaign, test.Source);
        ASSERT_GE(row, kFirst);
        page.SelectQuestionRow(row, Page::QColSourceCode);
        ASSERT_EQ(Selected(),
                  std::pair(test.Campaign + u'/' + test.Source, int(Page::QColSourceCode)));
        test.Change();
        ASSERT_NE(Rows(), rows);
        EXPECT_EQ(Selected(), std::pair(test.Selected, int(Page::QColSourceCode)));
        test.Restore();
        Load();
    }
}

// A step that names the question the page shows in another volume selects that volume's row.
TEST_F(PagePlaceRowsTest, AStepThatNamesTheQuestionShownInAnotherVolumeSelectsThatRow)
{
    page.SelectQuestionRow(Row("AGE", "AGE"), Page::QColSourceCode);
    ASSERT_EQ(page.GetQuestionRows().GetVolumeId(page.GetQuestionRows().GetCurrentRow()),
              online->GetVolumeId());
    for (const CVolume* volume : {phone, online}) {
        SCOPED_TRACE(volume->GetName().toStdString());
        CHistoryStep step;
        step.Scope.Questions = {10};
        step.Focus.QuestionId = 10;
        step.Focus.VolumeId = volume->GetVolumeId();
        app.GetChangeNotifier()->AnnounceStep(step);
        const int row = page.GetQuestionRows().GetCurrentRow();
        EXPECT_EQ(Selected(), std::pair(QStringLiteral("AGE/AGE"), int(Page::QColSourceCode)));
        EXPECT_EQ(page.GetQuestionRows().GetVolumeId(row), volume->GetVolumeId());
    }
}

namespace {

// The page of ResponsePageTestSupport.h (REGION's responses shown, Online) beside a field that
// stands for another pane of the window, such as the property pane.
class PageStepPlaceTest : public CResponsePageTest
{
protected:
    PageStepPlaceTest()
    {
        otherPane.setObjectName(QStringLiteral("other pane"));
        page.GetQuestionGrid()->setObjectName(QStringLiteral("question grid"));
        page.GetResponseGrid()->setObjectName(QStringLiteral("response grid"));
        otherPane.setGeometry(0, 0, 40, 20);
        otherPane.show();
        page.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return page.isActiveWindow(); }));
    }

    // Where the user is, the row by its campaign question, but for where the rows stand on the
    // screen.
    SPlace Place() const
    {
        SPlace place = PlaceOn(page);
        place.Row = place.Row.section(u'/', 0, 0);
        place.RowTop = place.ResponseTop = -1;
        return place;
    }
    // The keyboard into the widget, the response of the caption focused in the column.
    void Focus(const QString& response, int column, QWidget& keyboard)
    {
        const int row = ResponseRow(response, response);
        page.SelectResponseRow(row >= kFirst ? row : ResponseRow(response, "-"), column);
        keyboard.setFocus();
        QApplication::processEvents();
    }

    CScriptedViewDialogs dialogs;
    QLineEdit otherPane{&page};
};

} // namespace

// A step that concerns only the question the page shows (a matching of its own broken, the fixes
// of the Update dialog, a response's matching broken), done, undone and redone with the keyboard
// anywhere, leaves the user where they were: the row, its column, the response and its column,
// and the keyboard.
TEST_F(PageStepPlaceTest, UndoAndRedoOfAStepOnTheQuestionShownKeepTheUsersPlace)
{
    struct SCase
    {
        const char* Name;
        // The step done; the user's place is taken after it.
        std::function<void()> Do;
        // The response focused after the step (by its campaign caption), its column, and the
        // widget with the keyboard.
        const char* Response;
        int Column;
        std::function<QWidget&()> Keyboard;
    };
    const auto responses = [this]() -> QWidget& { return Responses(); };
    const auto other = [this]() -> QWidget& { return otherPane; };
    const auto breakRegion = [this] { page.OnCommand(ID_QUESTION_BREAK_MATCHING); };
    // Fixes of three questions, REGION between BRAND and AGE, whose shortcuts change: the Undo
    // and the Redo of such a fix alone select its question.
    const auto update = [this] {
        dialogs.QueueResults({IDOK});
        dialogs.FixAllEdit = [this](SFixAllDlgData& data) {
            for (const int questionId : {12, 11, 10}) {
                CQuestion* question = Campaign().GetQuestionById(questionId);
                const int property =
                    questionId == 11 ? QUESTION_PROP_USER_DATA : QUESTION_PROP_SHORTCUT;
                CValue value;
                value.SetText(question->GetShortcut() + QStringLiteral("_FIXED"));
                std::unique_ptr<CCmdVirtual> fix =
                    std::make_unique<CCmdChangeQuestion>(&Campaign(), question, property, value);
                fix->SetGroupId(data.GroupId);
                ASSERT_TRUE(app.ExecuteCommand(fix, nullptr, nullptr, true));
                ++data.CommandsRun;
            }
        };
        page.OnCommand(ID_UPDATE_ALL_QUESTIONS);
    };
    const auto breakSouth = [this] {
        CResponsePageTest::Focus(CampaignCell("South", "South"));
        page.OnCommand(ID_RESPONSE_BREAK_MATCHING);
    };
    const SCase cases[] = {
        {"the question's matching broken, a response chosen after", breakRegion, "South",
         Page::RColCaption, responses},
        {"the Update dialog's fixes", update, "South", Page::RColSourceCaption, responses},
        {"the Update dialog's fixes, the keyboard in another pane", update, "South",
         Page::RColCaption, other},
        {"a response's matching broken, the keyboard in another pane", breakSouth, "South",
         Page::RColCaption, other},
        // The keyboard that comes to the response grid by F6 lands in the state column.
        {"a response's matching broken, the response in the state column", breakSouth, "South",
         Page::RColState, responses},
    };
    const QStringList rows = Rows();
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        ASSERT_EQ(Rows(), rows);
        SelectRegion();
        test.Do();
        ASSERT_EQ(History().GetUndoCount() > 0, true) << windows.Prompts.join(u'\n').toStdString();
        Focus(QString::fromLatin1(test.Response), test.Column, test.Keyboard());
        const SPlace before = Place();
        ASSERT_EQ(before.Row, QStringLiteral("REGION"));
        ASSERT_GT(before.Response, 0);
        ASSERT_EQ(before.ResponseColumn, test.Column);
        ASSERT_EQ(before.Keyboard, &test.Keyboard());
        for (const bool undo : {true, false, true}) {
            SCOPED_TRACE(undo ? "Undo" : "Redo");
            ASSERT_TRUE(undo ? app.Undo() : app.Redo());
            QApplication::processEvents();
            EXPECT_EQ(Place(), before);
        }
        // The arrow keys move the grid that has the keyboard.
        if (before.Keyboard == &Responses()) {
            const int row = Responses().GetFocusCell().row;
            const int questionRow = page.GetQuestionGrid()->GetFocusCell().row;
            QTest::keyClick(&Responses(), Qt::Key_Down);
            EXPECT_EQ(Responses().GetFocusCell().row, row + 1);
            EXPECT_EQ(page.GetQuestionGrid()->GetFocusCell().row, questionRow);
        }
        while (History().CanUndo())
            ASSERT_TRUE(app.Undo());
        Load();
    }
}

// A step that takes rows away above the selected one, or puts them back, and names nothing to
// select (a question above removed as of a wave before, by another pane) leaves the user on the
// row they were on, with its response and the keyboard, wherever the row now stands; the rows
// put back stand where a fill puts them.
TEST_F(PageStepPlaceTest, RowsTakenAwayOrPutBackAboveTheSelectedOneLeaveTheUserWhereTheyWere)
{
    const QStringList rows = Rows();
    SelectRegion();
    Focus(QStringLiteral("South"), Page::RColSourceCaption, Responses());
    const SPlace before = Place();
    ASSERT_EQ(before.Row, QStringLiteral("REGION"));
    ASSERT_GT(before.Response, 0);
    const int region = Row("REGION", "REGION");
    std::unique_ptr<CCmdVirtual> removal = std::make_unique<CCmdChangeQuestion>(
        &Campaign(), Campaign().GetQuestionById(10), QUESTION_PROP_DELETION_WAVE, CValue(1));
    ASSERT_TRUE(app.ExecuteCommand(removal, nullptr, nullptr, true));
    ASSERT_EQ(Row("AGE", "AGE"), -1);
    ASSERT_LT(Row("REGION", "REGION"), region);
    EXPECT_EQ(Place(), before);
    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Place(), before);
}

// The source question a break freed, left right below its campaign question until the next step,
// selected with one of its responses focused: a step on another question puts its row where a
// fill puts it, and the user goes with the row, its responses shown and the response focused
// again, the keyboard where it was.
TEST_F(PageStepPlaceTest, TheFreedSourceRowSelectedGoesWhereALaterStepSettlesIt)
{
    SelectRegion();
    page.OnCommand(ID_QUESTION_BREAK_MATCHING);
    ASSERT_EQ(History().GetUndoCount(), 1);
    const int freed = Row("-", "REGION");
    ASSERT_EQ(freed, Row("REGION", "-") + 1);
    page.SelectQuestionRow(freed, Page::QColSourceShortcut);
    const QStringList sourceResponses = {"-/North", "-/South", "-/East", "-/Middle"};
    ASSERT_EQ(ResponseRows(), sourceResponses);
    page.SelectResponseRow(ResponseRow("-", "East"), Page::RColSourceCaption);
    Responses().setFocus();
    QApplication::processEvents();
    const auto selected = [this] {
        const CCellID focus = page.GetQuestionGrid()->GetFocusCell();
        return focus.row >= kFirst && page.GetQuestionGrid()->IsCellSelected(focus)
                   ? QRow(focus.row, {Page::QColShortcut, Page::QColSourceShortcut})
                         .replace(QStringLiteral("Not matched"), QStringLiteral("-"))
                   : QString();
    };
    ASSERT_EQ(selected(), QStringLiteral("-|REGION"));

    // A note given to BRAND, a question above the freed row's place in a fill.
    CValue note;
    note.SetText(QStringLiteral("Checked"));
    std::unique_ptr<CCmdVirtual> change = std::make_unique<CCmdChangeQuestion>(
        &Campaign(), Campaign().GetQuestionById(12), QUESTION_PROP_USER_DATA, note);
    ASSERT_TRUE(app.ExecuteCommand(change, nullptr, nullptr, true));
    QApplication::processEvents();
    const int settled = Row("-", "REGION");
    ASSERT_GT(settled, freed) << "the step left the freed row where it was";
    EXPECT_EQ(page.GetQuestionRows().GetCurrentRow(), settled);
    EXPECT_EQ(selected(), QStringLiteral("-|REGION"));
    EXPECT_EQ(page.GetQuestionGrid()->GetFocusCell().col, int(Page::QColSourceShortcut));
    EXPECT_EQ(page.GetCurrentQuestionId(), -1);
    EXPECT_EQ(ResponseRows(), sourceResponses);
    EXPECT_EQ(Responses().GetFocusCell(),
              CCellID(ResponseRow("-", "East"), int(Page::RColSourceCaption)));
    EXPECT_EQ(QApplication::focusWidget(), &Responses());
}
