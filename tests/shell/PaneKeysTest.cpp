// The keyboard between the main window's panes: F6 and Shift+F6 go round the panes, Ctrl+Tab and
// Ctrl+Shift+Tab take it out of a grid, which keeps Tab for moving between its cells.

#include "ShellTestSupport.h"

#include "controls/FlatSplitterWnd.h"
#include "controls/PropertyGrid.h"
#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "shell/CampaignPanes.h"
#include "shell/MainFrame.h"
#include "shell/ShellApp.h"
#include "support/views/GridDrag.h"
#include "support/views/SampleCampaign.h"
#include "views/BottomView.h"
#include "views/LeftView.h"
#include "views/QuestionTreeCtrl.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/RightReconciliationPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

using namespace pelko_wave;

namespace {

struct SKey
{
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Name;
};

const SKey kF6{Qt::Key_F6, Qt::NoModifier, "F6"};
const SKey kShiftF6{Qt::Key_F6, Qt::ShiftModifier, "Shift+F6"};
const SKey kTab{Qt::Key_Tab, Qt::NoModifier, "Tab"};
const SKey kShiftTab{Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"};
const SKey kCtrlTab{Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"};
// Ctrl+Shift+Tab as the X server gives it, and as some keyboards do.
const SKey kCtrlShiftTab{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
                         "Ctrl+Shift+Tab"};
const SKey kCtrlShiftTabAsTab{Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier,
                              "Ctrl+Shift+Tab (Tab)"};

// The sample campaign built, saved and opened, in the main window shown and active.
class PaneKeys : public shell_test::CShellTest
{
protected:
    PaneKeys()
    {
        m_app.CreateCampaignObjects(nullptr, nullptr);
        m_shellApp = std::make_unique<CShellApp>(m_app, [this](CCommandActions& actions) {
            auto panes = std::make_unique<CCampaignPanes>(actions);
            m_panes = panes.get();
            return panes;
        });
        QString error;
        // The campaign built is opened again from its file without saving it first.
        m_windows.QueueAnswers({IDNO});
        EXPECT_TRUE(
            sample_campaign::BuildSampleCampaign(m_app, Path(QStringLiteral("sample.duv")), error))
            << qPrintable(error);
        EXPECT_TRUE(m_shellApp->ResetViewsAfterLoad());
        CMainFrame& frame = Frame();
        frame.resize(1280, 860);
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    ~PaneKeys() override { m_shellApp.reset(); }

    CMainFrame& Frame() { return *m_shellApp->GetMainFrame(); }
    QWidget* CampaignTree() { return m_panes->GetLeftView()->GetTree(); }
    QWidget* PropertyGrid() { return m_panes->GetBottomView()->GetGrid(); }
    CRightReconciliationPage& ReconPage()
    {
        return static_cast<CRightReconciliationPage&>(
            *m_panes->GetRightView()->GetReconciliationPage());
    }
    // Wave 2's reconciliation page, shown from the campaign tree's menu.
    void ShowReconciliation()
    {
        CLeftView& left = *m_panes->GetLeftView();
        left.SelectWaveItem(m_app.GetCampaign()->GetWave(1)->GetWaveId(), 0);
        Q_EMIT left.ContextCommand(ID_WAVE_SHOW_RECONCILIATION);
        QApplication::processEvents();
    }
    // Presses the key where the keyboard is; the name of the widget that has it then.
    QString Press(const SKey& key)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return QStringLiteral("(none before %1)").arg(QLatin1String(key.Name));
        QTest::keyClick(focus, key.Key, key.Modifiers);
        return NameOf(QApplication::focusWidget());
    }
    // The widget's name in the test's words.
    QString NameOf(const QWidget* widget)
    {
        if (!widget)
            return QStringLiteral("(none)");
        if (widget == CampaignTree())
            return QStringLiteral("campaign tree");
        if (widget == m_panes->GetRightView()->GetTreePage()->GetTree())
            return QStringLiteral("question tree");
        if (widget == ReconPage().GetQuestionGrid())
            return QStringLiteral("question grid");
        if (widget == ReconPage().GetResponseGrid())
            return QStringLiteral("response grid");
        if (widget == PropertyGrid())
            return QStringLiteral("property grid");
        return QLatin1String(widget->metaObject()->className()) + u' ' + widget->objectName();
    }
    // Gives the keyboard to the widget, then presses each key in turn: where the keyboard went.
    QStringList Walk(QWidget* from, std::initializer_list<SKey> keys)
    {
        from->setFocus(Qt::OtherFocusReason);
        QStringList went;
        for (const SKey& key : keys)
            went << Press(key);
        return went;
    }

    CCampaignPanes* m_panes = nullptr; // owned by the frame
    std::unique_ptr<CShellApp> m_shellApp;
};

} // namespace

// On the reconciliation page F6 goes from the campaign tree to the question grid, the response
// grid, the property pane and round to the tree again, and Shift+F6 the other way round, from
// every pane.
TEST_F(PaneKeys, F6AndShiftF6GoRoundTheTreeTheTwoGridsAndThePropertyPane)
{
    ShowReconciliation();
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageReconciliation);
    const QStringList round = {QStringLiteral("question grid"), QStringLiteral("response grid"),
                               QStringLiteral("property grid"), QStringLiteral("campaign tree")};
    EXPECT_EQ(Walk(CampaignTree(), {kF6, kF6, kF6, kF6}), round);
    const QStringList back = {QStringLiteral("property grid"), QStringLiteral("response grid"),
                              QStringLiteral("question grid"), QStringLiteral("campaign tree")};
    EXPECT_EQ(Walk(CampaignTree(), {kShiftF6, kShiftF6, kShiftF6, kShiftF6}), back);
    // From the property pane and from the response grid, both ways.
    EXPECT_EQ(Walk(PropertyGrid(), {kF6, kShiftF6, kShiftF6}),
              QStringList({QStringLiteral("campaign tree"), QStringLiteral("property grid"),
                           QStringLiteral("response grid")}));
    EXPECT_EQ(Walk(ReconPage().GetResponseGrid(), {kF6, kShiftF6, kShiftF6}),
              QStringList({QStringLiteral("property grid"), QStringLiteral("response grid"),
                           QStringLiteral("question grid")}));
}

// With the question tree page shown F6 goes round the campaign tree, the question tree and the
// property pane, also from a property's editor; a property pane hidden by its button is left out
// of the round.
TEST_F(PaneKeys, F6GoesRoundTheShownPageAndLeavesOutAHiddenPropertyPane)
{
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    EXPECT_EQ(Walk(CampaignTree(), {kF6, kF6, kF6, kShiftF6, kShiftF6}),
              QStringList({QStringLiteral("question tree"), QStringLiteral("property grid"),
                           QStringLiteral("campaign tree"), QStringLiteral("property grid"),
                           QStringLiteral("question tree")}));
    // From the editor of a property, which stands in the property pane, F6 goes on to the tree.
    CPropertyGrid& properties = *m_panes->GetBottomView()->GetGrid();
    const CPropertyGrid::CItem* name =
        properties.FindItem(m_panes->GetBottomView()->GetSlotItem(CBottomView::CampaignName));
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(properties.viewport(), Qt::LeftButton, {},
                      QPoint(name->m_rcName.left + 10, name->m_rcName.top + 3));
    const CRect button = properties.GetButtonRect();
    QTest::mouseClick(properties.viewport(), Qt::LeftButton, {},
                      QPoint(button.right - 3, button.top + 3));
    ASSERT_NE(properties.GetEditor(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), properties.GetEditor());
    EXPECT_EQ(Press(kF6), QStringLiteral("campaign tree"));

    CFlatSplitterWnd& inner = *Frame().GetInnerSplitter();
    inner.ToggleLastRow();
    QApplication::processEvents();
    ASSERT_TRUE(inner.IsLastRowHidden());
    EXPECT_EQ(Walk(CampaignTree(), {kF6, kF6, kShiftF6, kShiftF6}),
              QStringList({QStringLiteral("question tree"), QStringLiteral("campaign tree"),
                           QStringLiteral("question tree"), QStringLiteral("campaign tree")}));
    inner.ToggleLastRow();
}

// Tab in a grid of the page moves to the next cell and keeps the keyboard in the grid; Ctrl+Tab
// and Ctrl+Shift+Tab take it out, to the next and the previous widget of the window's focus
// order, which goes from the campaign tree to the question grid, the response grid and the
// property pane, and passes over a property pane that is hidden.
TEST_F(PaneKeys, CtrlTabTakesTheKeyboardOutOfAGridWhereTabMovesACell)
{
    ShowReconciliation();
    CWaveGridCtrl& questions = *ReconPage().GetQuestionGrid();
    questions.setFocus(Qt::OtherFocusReason);
    const CCellID cell = questions.GetFocusCell();
    ASSERT_TRUE(questions.IsValid(cell));
    EXPECT_EQ(Press(kTab), QStringLiteral("question grid"));
    EXPECT_EQ(questions.GetFocusCell().row, cell.row);
    EXPECT_GT(questions.GetFocusCell().col, cell.col);
    EXPECT_EQ(Press(kShiftTab), QStringLiteral("question grid"));
    EXPECT_EQ(questions.GetFocusCell(), cell);

    EXPECT_EQ(Walk(&questions, {kCtrlTab, kCtrlTab}),
              QStringList({QStringLiteral("response grid"), QStringLiteral("property grid")}));
    EXPECT_EQ(questions.GetFocusCell(), cell);
    for (const SKey& back : {kCtrlShiftTab, kCtrlShiftTabAsTab}) {
        SCOPED_TRACE(back.Name);
        EXPECT_EQ(Walk(ReconPage().GetResponseGrid(), {back, back}),
                  QStringList({QStringLiteral("question grid"), QStringLiteral("campaign tree")}));
    }
    EXPECT_EQ(questions.GetFocusCell(), cell);
    // The tree and the property pane, which leave Tab to the window, go on with it.
    EXPECT_EQ(Walk(CampaignTree(), {kTab}), QStringList({QStringLiteral("question grid")}));
    EXPECT_EQ(Walk(PropertyGrid(), {kTab, kShiftTab, kShiftTab}),
              QStringList({QStringLiteral("campaign tree"), QStringLiteral("property grid"),
                           QStringLiteral("response grid")}));

    // A property pane hidden by its button is passed over: its splitter moves it out of sight.
    CFlatSplitterWnd& inner = *Frame().GetInnerSplitter();
    inner.ToggleLastRow();
    QApplication::processEvents();
    ASSERT_TRUE(inner.IsLastRowHidden());
    EXPECT_EQ(Walk(ReconPage().GetResponseGrid(), {kCtrlTab, kShiftTab, kCtrlShiftTab}),
              QStringList({QStringLiteral("campaign tree"), QStringLiteral("response grid"),
                           QStringLiteral("question grid")}));
    inner.ToggleLastRow();
}

// The keyboard that comes to the response grid by F6 or Ctrl+Tab, which shows the responses of
// the selected question without a row of its own, comes to its first row in view, in its first
// column of text, as if selected there, and Down goes on to the next: the first row, or the row
// at the top of a grid scrolled down.
TEST_F(PaneKeys, TheKeyboardThatComesToTheResponsesComesToTheirFirstRow)
{
    ShowReconciliation();
    CRightReconciliationPage& page = ReconPage();
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    CWaveGridCtrl& responses = *page.GetResponseGrid();
    const int first = responses.GetFixedRowCount();
    // Down in the question grid to a question of more responses than the grid shows at once.
    questions.setFocus(Qt::OtherFocusReason);
    for (int row = questions.GetFixedRowCount();
         row < questions.GetRowCount() &&
         responses.GetVisibleNonFixedCellRange().GetMaxRow() >= responses.GetRowCount() - 1;
         ++row)
        Press({Qt::Key_Down, Qt::NoModifier, "Down"});
    ASSERT_LT(responses.GetVisibleNonFixedCellRange().GetMaxRow(), responses.GetRowCount() - 1);
    const int question = page.GetCurrentQuestionId();

    for (const auto& [key, scrolled] : {std::pair(kF6, false), std::pair(kCtrlTab, false),
                                        std::pair(kF6, true), std::pair(kCtrlTab, true)}) {
        SCOPED_TRACE(std::string(key.Name) + (scrolled ? ", scrolled" : ""));
        questions.setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(responses.IsValid(responses.GetFocusCell()));
        EXPECT_EQ(page.GetFocusedModalityId(), -1);
        if (scrolled)
            responses.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const int top = responses.GetTopLeftNonFixedCell(true).row;
        ASSERT_EQ(top > first, scrolled);
        EXPECT_EQ(Press(key), QStringLiteral("response grid"));
        EXPECT_EQ(responses.GetFocusCell().row, top);
        EXPECT_TRUE(responses.IsCellSelected(top, responses.GetFocusCell().col));
        EXPECT_EQ(responses.GetSelectedCount(), 1);
        // In the first column that shows text, not on a state picture.
        EXPECT_FALSE(responses.GetCellText(top, responses.GetFocusCell().col).isEmpty());
        for (int col = responses.GetFixedColumnCount(); col < responses.GetFocusCell().col; ++col)
            EXPECT_TRUE(responses.GetColumnWidth(col) == 0 ||
                        responses.GetCellText(top, col).isEmpty())
                << col;
        EXPECT_EQ(page.GetFocusedModalityId(), int(page.GetResponseRows().GetId(top)));
        Press({Qt::Key_Down, Qt::NoModifier, "Down"});
        EXPECT_EQ(responses.GetFocusCell().row, top + 1);
        EXPECT_EQ(page.GetFocusedModalityId(), int(page.GetResponseRows().GetId(top + 1)));
        // The question stays; a grid that had a focus cell keeps it when the keyboard comes back.
        EXPECT_EQ(page.GetCurrentQuestionId(), question);
        EXPECT_EQ(Walk(&questions, {kF6}), QStringList({QStringLiteral("response grid")}));
        EXPECT_EQ(responses.GetFocusCell().row, top + 1);
        // Up and Down again in the question grid: its responses listed anew, none focused.
        EXPECT_EQ(Walk(&questions, {{Qt::Key_Up, Qt::NoModifier, "Up"},
                                    {Qt::Key_Down, Qt::NoModifier, "Down"}}),
                  QStringList({QStringLiteral("question grid"), QStringLiteral("question grid")}));
        ASSERT_EQ(page.GetCurrentQuestionId(), question);
    }
}

// The response grid that the keyboard comes to by a click, without a focus cell, selects what
// the click selects and nothing more: below the rows nothing, on a row that row alone.
TEST_F(PaneKeys, AClickGivesTheResponsesTheKeyboardWithWhatItSelectsAlone)
{
    ShowReconciliation();
    CRightReconciliationPage& page = ReconPage();
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    CWaveGridCtrl& responses = *page.GetResponseGrid();
    const int first = responses.GetFixedRowCount();
    // Down in the question grid to a question of three responses or more, all in view.
    questions.setFocus(Qt::OtherFocusReason);
    for (int row = questions.GetFixedRowCount();
         row < questions.GetRowCount() && responses.GetRowCount() < first + 3; ++row)
        Press({Qt::Key_Down, Qt::NoModifier, "Down"});
    ASSERT_GE(responses.GetRowCount(), first + 3);
    const int last = responses.GetRowCount() - 1;
    ASSERT_EQ(responses.GetVisibleNonFixedCellRange().GetMaxRow(), last);
    const int col = responses.GetTopLeftNonFixedCell(true).col;
    CRect lastCell;
    ASSERT_TRUE(responses.GetCellRect(last, col, lastCell));
    ASSERT_LT(lastCell.bottom + 10, responses.viewport()->height());

    const struct
    {
        const char* Name;
        QPoint Point;
        int Row; // the row selected, -1 for none
    } clicks[] = {
        {"below the rows", QPoint(lastCell.CenterPoint().x, lastCell.bottom + 10), -1},
        {"on the third row", CellCentre(responses, first + 2, col).ToQPoint(), first + 2},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.Name);
        questions.setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(responses.IsValid(responses.GetFocusCell()));
        QTest::mouseClick(responses.viewport(), Qt::LeftButton, {}, click.Point);
        ASSERT_EQ(QApplication::focusWidget(), &responses);
        EXPECT_EQ(responses.GetSelectedCount(), click.Row < 0 ? 0 : 1);
        if (click.Row >= 0) {
            EXPECT_TRUE(responses.IsCellSelected(click.Row, col));
        }
        EXPECT_EQ(page.GetFocusedModalityId(),
                  click.Row < 0 ? -1 : int(page.GetResponseRows().GetId(click.Row)));
        // Up and Down again in the question grid: its responses listed anew, none focused.
        Walk(&questions,
             {{Qt::Key_Up, Qt::NoModifier, "Up"}, {Qt::Key_Down, Qt::NoModifier, "Down"}});
    }
}

// The Edit menu opened by the keyboard while a grid of the page has it offers the grid's Copy and
// Select All, as the menu opened by the mouse does: the menu bar holds the keyboard only while
// its menu is open, and Copy then copies the grid's selection and gives the keyboard back.
TEST_F(PaneKeys, TheEditMenuOpenedByTheKeyboardActsOnTheGridThatHasIt)
{
    ShowReconciliation();
    CWaveGridCtrl& questions = *ReconPage().GetQuestionGrid();
    CCommandActions& actions = m_shellApp->GetActions();
    QAction* copy = actions.Action(ID_EDIT_COPY);
    QAction* selectAll = actions.Action(ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(copy && selectAll);

    // Alt, then the menu's letter; Alt with the letter; and Alt, then the letter, on a desktop
    // that gives the keyboard to the menu before the menu bar takes it (as X11 does once a menu
    // has been open): the menu bar takes it from the menu then, not from the grid.
    for (const int way : {0, 1, 2}) {
        SCOPED_TRACE(way == 0 ? "Alt, then E" : way == 1 ? "Alt+E" : "Alt, the menu, then E");
        questions.setFocus(Qt::OtherFocusReason);
        Press({Qt::Key_Down, Qt::NoModifier, "Down"});
        ASSERT_EQ(QApplication::focusWidget(), &questions);
        ASSERT_GT(questions.GetSelectedCount(), 0);
        if (way == 1) {
            QTest::keyClick(&questions, Qt::Key_E, Qt::AltModifier);
        } else {
            QTest::keyClick(&questions, Qt::Key_Alt);
            QWidget* bar = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QMenuBar*>(bar));
            if (way == 2) {
                QMenu menu;
                Q_EMIT qApp->focusChanged(bar, &menu);
                Q_EMIT qApp->focusChanged(&menu, bar);
            }
            QTest::keyClick(bar, Qt::Key_E);
        }
        QMenu* edit = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(copy->isEnabled());
        EXPECT_TRUE(selectAll->isEnabled());
        QApplication::clipboard()->clear();
        // Down to Copy, then Enter.
        for (int guard = 0; guard < 10 && edit->activeAction() != copy; ++guard)
            QTest::keyClick(edit, Qt::Key_Down);
        ASSERT_EQ(edit->activeAction(), copy);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
        // The window takes the keyboard back from the closed menu (the headless platform leaves
        // the menu active), and the keyboard is in the grid again.
        QApplication::setActiveWindow(&Frame());
        EXPECT_EQ(QApplication::focusWidget(), &questions);
    }
}
