// The keyboard between the main window's panes: F6 and Shift+F6 go round the panes, Ctrl+Tab and
// Ctrl+Shift+Tab take it out of a grid, which keeps Tab for moving between its cells, and out of
// the property pane; the trees it comes to show their current items; and it is never lost, after
// New and Open nor when the widget that has it goes away.

#include "ShellTestSupport.h"
#include "ShellWindowTestSupport.h"

#include "commands/PropertyCommands.h"
#include "controls/FlatSplitterWnd.h"
#include "controls/PropertyGrid.h"
#include "menus/CommandActions.h"
#include "menus/KeyboardSelection.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "shell/CampaignPanes.h"
#include "shell/MainFrame.h"
#include "shell/ShellApp.h"
#include "shell/ViewStates.h"
#include "support/views/GridDrag.h"
#include "support/views/SampleCampaign.h"
#include "views/BottomView.h"
#include "views/LeftView.h"
#include "views/QuestionTreeCtrl.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/RightReconciliationPage.h"
#include "widgets/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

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

    QTreeView& Tree() { return *m_panes->GetLeftView()->GetTree(); }
    CQuestionTreeCtrl& QuestionTree() { return *m_panes->GetRightView()->GetTreePage()->GetTree(); }
    // The keyboard in the reconciliation page's question grid, on a row of its own.
    void KeyboardInTheQuestionGrid()
    {
        ShowReconciliation();
        ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageReconciliation);
        EXPECT_EQ(Walk(ReconPage().GetQuestionGrid(), {{Qt::Key_Down, Qt::NoModifier, "Down"}}),
                  QStringList({QStringLiteral("question grid")}));
    }
    // Runs the change while another window has the keyboard, as a step run under a dialog does,
    // and activates the main window again after.
    void WhileAnotherWindowHasTheKeyboard(const std::function<void()>& change)
    {
        {
            QWidget other;
            auto* field = new QLineEdit(&other);
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            ASSERT_EQ(QApplication::focusWidget(), field);
            change();
        }
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    // Down in the question grid, from its first row, until the response grid shows what is asked.
    void DownToAQuestionWhoseResponses(const std::function<bool(const CWaveGridCtrl&)>& shown)
    {
        CWaveGridCtrl& questions = *ReconPage().GetQuestionGrid();
        const CWaveGridCtrl& responses = *ReconPage().GetResponseGrid();
        questions.setFocus(Qt::OtherFocusReason);
        for (int row = questions.GetFixedRowCount();
             row < questions.GetRowCount() && !shown(responses); ++row)
            Press({Qt::Key_Down, Qt::NoModifier, "Down"});
        ASSERT_TRUE(shown(responses));
    }
    // Down in the question grid, from its first row, to a question that has responses.
    void DownToAQuestionWithResponses()
    {
        DownToAQuestionWhoseResponses(
            [](const CWaveGridCtrl& grid) { return grid.GetRowCount() > grid.GetFixedRowCount(); });
    }
    // Opens the menu bar's menu by Alt and its letter where the keyboard is, then presses the
    // keys in it, in turn; the window takes the keyboard back from the closed menu (the headless
    // platform leaves the menu active).
    void MenuKeys(Qt::Key menuLetter, std::initializer_list<Qt::Key> items)
    {
        QTest::keyClick(QApplication::focusWidget(), menuLetter, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_TRUE(qobject_cast<QMenu*>(menu));
        for (const Qt::Key item : items)
            QTest::keyClick(menu, item);
        QApplication::processEvents();
        QApplication::setActiveWindow(&Frame());
    }
    void MenuKeys(Qt::Key menuLetter, Qt::Key item) { MenuKeys(menuLetter, {item}); }
    // Whether a key press or a context-menu event opens a menu; the menu is closed unchosen and
    // the window takes the keyboard back.
    bool OpensAMenu(const std::function<void()>& ask)
    {
        bool opened = false;
        QTimer::singleShot(0, &Frame(), [&opened] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                opened = true;
                menu->close();
            }
        });
        ask();
        QApplication::processEvents();
        QApplication::setActiveWindow(&Frame());
        return opened;
    }
    // The campaign tree has the keyboard with its current item selected, and the keys act there
    // at once: Shift+F10 and the menu key open the item's menu, Down goes to the next item, and
    // F6 on to the page on the right.
    void ExpectTheTreeActsAtOnce(const char* page)
    {
        QTreeView& tree = Tree();
        ASSERT_EQ(NameOf(QApplication::focusWidget()), QStringLiteral("campaign tree"));
        const QModelIndex current = tree.currentIndex();
        ASSERT_TRUE(current.isValid());
        EXPECT_TRUE(tree.selectionModel()->isSelected(current));
        EXPECT_TRUE(OpensAMenu([&tree] { QTest::keyClick(&tree, Qt::Key_F10, Qt::ShiftModifier); }))
            << "Shift+F10";
        EXPECT_TRUE(OpensAMenu([&tree] {
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(&tree, &key);
        })) << "the menu key";
        ASSERT_EQ(QApplication::focusWidget(), &tree);
        // Down to the next item, where there is one (an empty campaign's tree has only the
        // campaign).
        const QModelIndex below = tree.indexBelow(current);
        EXPECT_EQ(Press({Qt::Key_Down, Qt::NoModifier, "Down"}), QStringLiteral("campaign tree"));
        EXPECT_EQ(tree.currentIndex(), below.isValid() ? below : current);
        EXPECT_TRUE(tree.selectionModel()->isSelected(tree.currentIndex()));
        EXPECT_EQ(Press(kF6), QLatin1String(page));
    }

    // Whether the property pane's row of the slot is painted in the highlight where its name's
    // room begins.
    bool PropertyRowHighlighted(int slot)
    {
        const CPropertyGrid& grid = *m_panes->GetBottomView()->GetGrid();
        const CPropertyGrid::CItem* row =
            grid.FindItem(m_panes->GetBottomView()->GetSlotItem(slot));
        if (!row)
            return false;
        const QImage image = grid.viewport()->grab().toImage();
        return shots::ColourNear(shots::PixelAt(image, 15, row->m_rcName.top + 2),
                                 grid.palette().color(QPalette::Active, QPalette::Highlight));
    }

    CCampaignPanes* m_panes = nullptr; // owned by the frame
    std::unique_ptr<CShellApp> m_shellApp;
};

} // namespace

// On the reconciliation page, with a question of responses selected, F6 goes from the campaign
// tree to the question grid, the response grid, the property pane and round to the tree again,
// and Shift+F6 the other way round, from every pane.
TEST_F(PaneKeys, F6AndShiftF6GoRoundTheTreeTheTwoGridsAndThePropertyPane)
{
    ShowReconciliation();
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageReconciliation);
    DownToAQuestionWithResponses();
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
// order, which goes from the campaign tree to the question grid, the response grid (of the
// responses of the question selected) and the property pane, and passes over a property pane that
// is hidden. They take it out of the property pane too.
TEST_F(PaneKeys, CtrlTabTakesTheKeyboardOutOfAGridWhereTabMovesACell)
{
    ShowReconciliation();
    CWaveGridCtrl& questions = *ReconPage().GetQuestionGrid();
    DownToAQuestionWithResponses();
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
    // The property pane lets Ctrl+Tab and Ctrl+Shift+Tab take the keyboard out as a grid does.
    for (const SKey& back : {kCtrlShiftTab, kCtrlShiftTabAsTab}) {
        SCOPED_TRACE(back.Name);
        EXPECT_EQ(Walk(PropertyGrid(), {kCtrlTab, kShiftTab, back}),
                  QStringList({QStringLiteral("campaign tree"), QStringLiteral("property grid"),
                               QStringLiteral("response grid")}));
    }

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
    DownToAQuestionWhoseResponses([](const CWaveGridCtrl& grid) {
        return grid.GetVisibleNonFixedCellRange().GetMaxRow() < grid.GetRowCount() - 1;
    });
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
    DownToAQuestionWhoseResponses(
        [first](const CWaveGridCtrl& grid) { return grid.GetRowCount() >= first + 3; });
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

// With the keyboard in a grid of the reconciliation page, New and Open by every road show the
// campaign now open with the keyboard in the campaign tree and the campaign selected, as at the
// start: the arrows, the menu keys and F6 act at once. So too with the keyboard in the tree on
// another item.
TEST_F(PaneKeys, NewAndOpenGiveTheKeyboardToTheCampaignTreeWithTheCampaignSelected)
{
    const QString file = m_app.GetCampaignFilePath();
    struct SRoad
    {
        const char* Name;
        bool Opens; // else New
        bool FromTree;
        std::function<void()> Take;
    };
    const auto ctrl = [](Qt::Key key) {
        return [key] { QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier); };
    };
    const SRoad roads[] = {
        {"Ctrl+N", false, false, ctrl(Qt::Key_N)},
        {"Alt+F, N", false, false, [this] { MenuKeys(Qt::Key_F, Qt::Key_N); }},
        {"Alt+F, 1", true, false, [this] { MenuKeys(Qt::Key_F, Qt::Key_1); }},
        {"Ctrl+O", true, false, ctrl(Qt::Key_O)},
        {"Alt+F, O", true, false, [this] { MenuKeys(Qt::Key_F, Qt::Key_O); }},
        {"Ctrl+N in the tree", false, true, ctrl(Qt::Key_N)},
        {"Alt+F, 1 in the tree", true, true, [this] { MenuKeys(Qt::Key_F, Qt::Key_1); }},
    };
    for (const SRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        // The sample again, when the road before left an empty campaign.
        if (m_app.GetCampaign()->GetWaveCount() == 0) {
            ASSERT_TRUE(m_app.OpenDocumentFile(file));
        }
        KeyboardInTheQuestionGrid();
        if (road.FromTree)
            Walk(CampaignTree(), {});
        ASSERT_NE(Tree().currentIndex(), Tree().model()->index(0, 0));
        // The Open dialog's choice.
        m_windows.Choices = {file};
        road.Take();
        QApplication::processEvents();
        ASSERT_EQ(m_app.GetCampaignFilePath(), road.Opens ? file : QString());
        EXPECT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
        EXPECT_EQ(Tree().currentIndex(), Tree().model()->index(0, 0));
        ExpectTheTreeActsAtOnce("question tree");
    }
}

// The program started with a campaign file, or with an empty campaign, shows it with the
// keyboard in the campaign tree and the campaign selected.
TEST_F(PaneKeys, TheWindowStartsWithTheKeyboardInTheCampaignTreeAndTheCampaignSelected)
{
    const QString file = m_app.GetCampaignFilePath();
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "a file given" : "none given");
        m_shellApp.reset();
        m_shellApp = std::make_unique<CShellApp>(m_app, [this](CCommandActions& actions) {
            auto panes = std::make_unique<CCampaignPanes>(actions);
            m_panes = panes.get();
            return panes;
        });
        ASSERT_TRUE(m_shellApp->ProcessShellCommand(opens, file));
        m_shellApp->ShowMainFrame();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        QApplication::processEvents();
        ASSERT_EQ(m_app.GetCampaign()->GetWaveCount() > 0, opens);
        EXPECT_EQ(Tree().currentIndex(), Tree().model()->index(0, 0));
        ExpectTheTreeActsAtOnce("question tree");
    }
}

// Whenever the widget that has the keyboard goes away (its page replaced or deleted, its wave
// removed, it or its pane hidden, its pane folded away), the keyboard goes to the campaign tree
// with its current item selected, or, with the tree folded away, to the first pane the window
// shows; never to nothing, nor to a widget the window does not show. A menu that took the keyboard
// gives it back where it was.
TEST_F(PaneKeys, TheKeyboardWhoseWidgetGoesAwayGoesToTheCampaignTree)
{
    CFlatSplitterWnd& outer = *Frame().GetOuterSplitter();
    CFlatSplitterWnd& inner = *Frame().GetInnerSplitter();
    const auto drag = &shell_window_test::DragSplitterBar;
    const auto clickPropertyPaneButton = [&inner] {
        shell_window_test::ClickPropertyPaneButton(inner);
    };
    const int treeWidth = outer.sizes().at(0);
    struct SCase
    {
        const char* Name;
        std::function<void()> Give; // gives the keyboard to a widget
        std::function<void()> Go;   // takes that widget away
        const char* To;
        std::function<void()> Back; // shows what went again
    };
    const SCase cases[] = {
        {"the reconciliation page replaced by the question tree",
         [this] { KeyboardInTheQuestionGrid(); },
         [this] { m_panes->GetRightView()->ShowCampaignQuestions(); },
         "campaign tree",
         {}},
        {"the reconciliation page deleted for another one",
         [this] { KeyboardInTheQuestionGrid(); },
         [this] {
             CRightView& right = *m_panes->GetRightView();
             right.SetReconciliationPage(
                 std::make_unique<CRightReconciliationPage>(*right.GetShownItems()));
         },
         "campaign tree",
         {}},
        // As when a step run under a dialog takes the tree's item and the page away.
        {"the page replaced while another window has the keyboard",
         [this] { KeyboardInTheQuestionGrid(); },
         [this] {
             WhileAnotherWindowHasTheKeyboard([this] {
                 Tree().selectionModel()->clearCurrentIndex();
                 m_panes->GetRightView()->ShowCampaignQuestions();
             });
         },
         "campaign tree",
         {}},
        {"the pane on the right hidden", [this] { KeyboardInTheQuestionGrid(); },
         [this] { m_panes->GetRightView()->hide(); }, "campaign tree",
         [this] { m_panes->GetRightView()->show(); }},
        // The grid, which keeps Tab for its cells, does not hand the keyboard on when hidden.
        {"the question grid hidden", [this] { KeyboardInTheQuestionGrid(); },
         [this] { ReconPage().GetQuestionGrid()->hide(); }, "campaign tree",
         [this] { ReconPage().GetQuestionGrid()->show(); }},
        {"the property pane hidden by its button", [this] { Walk(PropertyGrid(), {}); },
         clickPropertyPaneButton, "campaign tree", clickPropertyPaneButton},
        {"the campaign tree folded away by its bar",
         [this] {
             ShowReconciliation();
             Walk(CampaignTree(), {});
         },
         [&] { drag(outer, QPoint(-treeWidth - 50, 0)); }, "question grid",
         [&] { drag(outer, QPoint(treeWidth, 0)); }},
        {"a menu opened in the grid and closed",
         [this] { KeyboardInTheQuestionGrid(); },
         [this] {
             EXPECT_TRUE(OpensAMenu([] {
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
             }));
         },
         "question grid",
         {}},
        // Last: two waves go from the campaign.
        {"the wave of the reconciliation page removed",
         [this] {
             ShowReconciliation();
             Walk(ReconPage().GetResponseGrid(), {});
         },
         [this] { Q_EMIT m_panes->GetLeftView()->ContextCommand(ID_WAVE_REMOVE); },
         "campaign tree",
         {}},
        // As when the window of the question whether to remove it is still the active one.
        {"the wave removed while another window has the keyboard",
         [this] { KeyboardInTheQuestionGrid(); },
         [this] {
             WhileAnotherWindowHasTheKeyboard(
                 [this] { Q_EMIT m_panes->GetLeftView()->ContextCommand(ID_WAVE_REMOVE); });
         },
         "campaign tree",
         {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Give();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        c.Go();
        QApplication::processEvents();
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->isVisible());
        EXPECT_EQ(NameOf(focus), QLatin1String(c.To));
        if (focus == CampaignTree()) {
            ASSERT_TRUE(Tree().currentIndex().isValid());
            EXPECT_TRUE(Tree().selectionModel()->isSelected(Tree().currentIndex()));
        }
        if (c.Back)
            c.Back();
    }
    EXPECT_EQ(m_app.GetCampaign()->GetWaveCount(), 1);
    // The wave gone was the tree's item: the campaign is the current one.
    EXPECT_EQ(Tree().currentIndex(), Tree().model()->index(0, 0));
}

// The question tree that the keyboard comes to by F6, Shift+F6 or Tab shows where the keys act:
// with nothing selected, its caret (its first item when it has none) selected; with a selection
// and no caret, the first selected item as the caret. Down goes on from there at once.
TEST_F(PaneKeys, TheQuestionTreeReachedByTheKeyboardShowsItsCurrentItem)
{
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    CQuestionTreeCtrl& tree = QuestionTree();
    HTREEITEM first = tree.GetRootItem();
    ASSERT_NE(first, nullptr);
    HTREEITEM second = tree.GetNextVisibleItem(first);
    ASSERT_NE(second, nullptr);
    HTREEITEM third = tree.GetNextVisibleItem(second);
    ASSERT_NE(third, nullptr);
    struct SCase
    {
        const char* Name;
        QWidget* From;
        SKey Key;
        HTREEITEM Caret;    // before, silently
        HTREEITEM Selected; // before, besides nothing
        HTREEITEM Shown;    // the caret, selected, after
    };
    const SCase cases[] = {
        {"F6, the caret not selected", CampaignTree(), kF6, second, nullptr, second},
        {"Tab, no caret", CampaignTree(), kTab, nullptr, nullptr, first},
        {"Shift+F6, a selection and no caret", PropertyGrid(), kShiftF6, nullptr, third, third},
        {"F6, the caret selected", CampaignTree(), kF6, second, second, second},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.From->setFocus(Qt::OtherFocusReason);
        tree.SelectAll(false);
        tree.SetCaretSilently(c.Caret);
        if (c.Selected)
            tree.SetNativeState(c.Selected, TVIS_SELECTED, TVIS_SELECTED);
        ASSERT_EQ(Press(c.Key), QStringLiteral("question tree"));
        EXPECT_EQ(tree.GetSelectedItem(), c.Shown);
        EXPECT_EQ(tree.GetSelectedCount(), 1);
        EXPECT_TRUE(tree.GetItemState(c.Shown, TVIS_SELECTED));
        EXPECT_EQ(Press({Qt::Key_Down, Qt::NoModifier, "Down"}), QStringLiteral("question tree"));
        EXPECT_EQ(tree.GetSelectedItem(), tree.GetNextVisibleItem(c.Shown));
        EXPECT_TRUE(tree.GetItemState(tree.GetSelectedItem(), TVIS_SELECTED));
    }
}

// The campaign tree that the keyboard comes to by F6 or Tab selects its current item, the campaign
// when none is current, which the panes follow.
TEST_F(PaneKeys, TheCampaignTreeReachedByTheKeyboardSelectsItsCurrentItem)
{
    QTreeView& tree = Tree();
    const QModelIndex campaign = tree.model()->index(0, 0);
    const QModelIndex wave = tree.model()->index(1, 0, campaign);
    ASSERT_TRUE(wave.isValid());
    for (const SKey& key : {kF6, kTab}) {
        SCOPED_TRACE(key.Name);
        // No item current: the campaign, which the property pane then shows.
        Walk(PropertyGrid(), {});
        tree.selectionModel()->clearCurrentIndex();
        tree.selectionModel()->clearSelection();
        m_panes->GetBottomView()->ShowWaveProperties(2);
        ASSERT_NE(m_panes->GetBottomValue(), CBottomView::ShownCampaign);
        EXPECT_EQ(Press(key), QStringLiteral("campaign tree"));
        EXPECT_EQ(tree.currentIndex(), campaign);
        EXPECT_TRUE(tree.selectionModel()->isSelected(campaign));
        EXPECT_EQ(m_panes->GetBottomValue(), CBottomView::ShownCampaign);
        // A wave current but not selected: that wave.
        Walk(PropertyGrid(), {});
        tree.selectionModel()->setCurrentIndex(wave, QItemSelectionModel::ClearAndSelect);
        tree.selectionModel()->clearSelection();
        EXPECT_EQ(Press(key), QStringLiteral("campaign tree"));
        EXPECT_EQ(tree.currentIndex(), wave);
        EXPECT_TRUE(tree.selectionModel()->isSelected(wave));
        EXPECT_EQ(Press({Qt::Key_Down, Qt::NoModifier, "Down"}), QStringLiteral("campaign tree"));
        EXPECT_EQ(tree.currentIndex(), tree.indexBelow(wave));
    }
}

// The question tree that the keyboard comes to, by F6 or from the program, brings its current
// item into view, also when the item was selected already and only the rows had been scrolled
// away from it.
TEST_F(PaneKeys, TheQuestionTreeReachedByTheKeyboardBringsItsCurrentItemIntoView)
{
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    CQuestionTreeCtrl& tree = QuestionTree();
    // A tree that scrolls: every item shown, and the property pane takes the room of the rows
    // but a few.
    CFlatSplitterWnd& inner = *Frame().GetInnerSplitter();
    const QList<int> sizes = inner.sizes();
    const int rows = tree.GetItemRect(tree.GetRootItem(), false).height() * 4;
    inner.setSizes({rows + 40, sizes.at(0) + sizes.at(1) - rows - 40});
    QApplication::processEvents();
    for (HTREEITEM walk = tree.GetRootItem(); walk; walk = tree.GetNextVisibleItem(walk))
        if (tree.ItemHasChildren(walk))
            tree.Expand(walk, TVE_EXPAND);
    QApplication::processEvents();
    QScrollBar& scroll = *tree.verticalScrollBar();
    ASSERT_GT(scroll.maximum(), 0);
    HTREEITEM first = tree.GetRootItem();
    HTREEITEM last = first;
    for (HTREEITEM next = first; next; next = tree.GetNextVisibleItem(next))
        last = next;
    const auto inView = [&tree](HTREEITEM item) {
        return tree.viewport()->rect().contains(tree.GetItemRect(item, false));
    };
    struct SCase
    {
        const char* Name;
        HTREEITEM Caret;
        bool Selected; // the caret selected before
        int ScrollTo;  // the scroll bar's value before
        std::function<void()> Give;
    };
    const auto f6 = [this] { Walk(CampaignTree(), {kF6}); };
    const auto program = [this] { QuestionTree().setFocus(Qt::OtherFocusReason); };
    const SCase cases[] = {
        {"F6, the first item selected, the rows at the end", first, true, scroll.maximum(), f6},
        {"F6, the last item not selected, the rows at the top", last, false, 0, f6},
        {"the program, the last item selected, the rows at the top", last, true, 0, program},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Walk(CampaignTree(), {});
        tree.SelectAll(false);
        tree.SetCaretSilently(c.Caret);
        if (c.Selected)
            tree.SetNativeState(c.Caret, TVIS_SELECTED, TVIS_SELECTED);
        scroll.setValue(c.ScrollTo);
        ASSERT_FALSE(inView(c.Caret));
        c.Give();
        ASSERT_EQ(NameOf(QApplication::focusWidget()), QStringLiteral("question tree"));
        EXPECT_EQ(tree.GetSelectedItem(), c.Caret);
        EXPECT_TRUE(tree.GetItemState(c.Caret, TVIS_SELECTED));
        EXPECT_TRUE(inView(c.Caret));
    }
    inner.setSizes(sizes);
}

// Ctrl+Tab and Ctrl+Shift+Tab take the keyboard out of the campaign tree and the question tree to
// the next and the previous pane, as out of a grid and the property pane, and leave the trees'
// items as they were.
TEST_F(PaneKeys, CtrlTabTakesTheKeyboardOutOfTheTrees)
{
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    QTreeView& campaignTree = Tree();
    CQuestionTreeCtrl& questionTree = QuestionTree();
    Walk(CampaignTree(), {});
    Walk(&questionTree, {});
    const QModelIndex campaignItem = campaignTree.currentIndex();
    HTREEITEM questionItem = questionTree.GetSelectedItem();
    ASSERT_TRUE(campaignItem.isValid());
    ASSERT_NE(questionItem, nullptr);
    EXPECT_EQ(Walk(CampaignTree(), {kCtrlTab, kCtrlTab, kCtrlTab}),
              QStringList({QStringLiteral("question tree"), QStringLiteral("property grid"),
                           QStringLiteral("campaign tree")}));
    for (const SKey& back : {kCtrlShiftTab, kCtrlShiftTabAsTab}) {
        SCOPED_TRACE(back.Name);
        EXPECT_EQ(Walk(&questionTree, {back, back}),
                  QStringList({QStringLiteral("campaign tree"), QStringLiteral("property grid")}));
    }
    EXPECT_EQ(campaignTree.currentIndex(), campaignItem);
    EXPECT_EQ(questionTree.GetSelectedItem(), questionItem);
    EXPECT_EQ(questionTree.GetSelectedCount(), 1);

    // On the reconciliation page, from the campaign tree to the question grid.
    ShowReconciliation();
    EXPECT_EQ(Walk(CampaignTree(), {kCtrlTab}), QStringList({QStringLiteral("question grid")}));
}

// A tree that the program gives the keyboard shows its current item selected: the question tree
// that takes it when the campaign tree, which had it, is folded away, and either tree given it
// by a call. A tree that the keyboard comes back to with the window, after a menu closed, or by a
// click on its empty part, selects nothing of its own, not even for a moment.
TEST_F(PaneKeys, ATreeShowsItsCurrentItemWhenTheProgramGivesItTheKeyboardNotWhenItComesBack)
{
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    QTreeView& campaignTree = Tree();
    CQuestionTreeCtrl& questionTree = QuestionTree();
    // The campaign current, which the question tree shows whenever the campaign tree selects
    // it; the question tree's second item current.
    const QModelIndex campaign = campaignTree.model()->index(0, 0);
    ASSERT_TRUE(campaign.isValid());
    const auto second = [&questionTree] {
        return questionTree.GetNextVisibleItem(questionTree.GetRootItem());
    };
    ASSERT_NE(second(), nullptr);
    // Each tree with its current item not selected.
    const auto unselect = [&] {
        questionTree.SelectAll(false);
        questionTree.SetCaretSilently(second());
        campaignTree.selectionModel()->setCurrentIndex(campaign, QItemSelectionModel::NoUpdate);
        campaignTree.selectionModel()->clearSelection();
    };
    const auto questionSelected = [&] { return questionTree.GetSelectedCount() > 0; };
    const auto campaignSelected = [&] {
        return campaignTree.selectionModel()->isSelected(campaignTree.currentIndex());
    };

    // The campaign tree, which has the keyboard, folded away by its bar: the question tree takes
    // the keyboard with its caret selected.
    CFlatSplitterWnd& outer = *Frame().GetOuterSplitter();
    const int treeWidth = outer.sizes().at(0);
    Walk(CampaignTree(), {});
    unselect();
    shell_window_test::DragSplitterBar(outer, QPoint(-treeWidth - 50, 0));
    QApplication::processEvents();
    EXPECT_EQ(NameOf(QApplication::focusWidget()), QStringLiteral("question tree"));
    EXPECT_EQ(questionTree.GetSelectedItem(), second());
    EXPECT_TRUE(questionTree.GetItemState(second(), TVIS_SELECTED));
    shell_window_test::DragSplitterBar(outer, QPoint(treeWidth, 0));
    QApplication::processEvents();
    ASSERT_GT(outer.sizes().at(0), 0);

    struct STree
    {
        const char* Name;
        QAbstractItemView* View;
        std::function<bool()> Selected;
    };
    const STree trees[] = {{"campaign tree", &campaignTree, campaignSelected},
                           {"question tree", &questionTree, questionSelected}};
    // The selection changes either tree reports: none may come and go unseen on the way back.
    int changes = 0;
    QObject watch;
    QObject::connect(campaignTree.selectionModel(), &QItemSelectionModel::selectionChanged, &watch,
                     [&changes] { ++changes; });
    QObject::connect(
        &questionTree, &CTreeCtrl::Notified, &watch,
        [&changes](const NMTREEVIEW& report) { changes += report.code == TVN_SELCHANGED; });
    for (const STree& tree : trees) {
        SCOPED_TRACE(tree.Name);
        // Given the keyboard by a call.
        Walk(PropertyGrid(), {});
        unselect();
        tree.View->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(tree.Selected());

        // A click below the items.
        Walk(PropertyGrid(), {});
        unselect();
        QWidget* viewport = tree.View->viewport();
        changes = 0;
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          QPoint(viewport->width() / 2, viewport->height() - 5));
        ASSERT_EQ(NameOf(QApplication::focusWidget()), QLatin1String(tree.Name));
        EXPECT_FALSE(tree.Selected()) << "a click on empty space";
        EXPECT_EQ(changes, 0) << "a click on empty space";

        // The window active again.
        unselect();
        changes = 0;
        WhileAnotherWindowHasTheKeyboard([] {});
        ASSERT_EQ(NameOf(QApplication::focusWidget()), QLatin1String(tree.Name));
        EXPECT_FALSE(tree.Selected()) << "the window coming back";
        EXPECT_EQ(changes, 0) << "the window coming back";

        // A menu opened and closed.
        unselect();
        changes = 0;
        {
            QMenu menu;
            menu.addAction(QStringLiteral("Nothing"));
            menu.popup(tree.View->mapToGlobal(QPoint(10, 10)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
            ASSERT_EQ(QApplication::activePopupWidget(), &menu);
            menu.close();
        }
        QApplication::processEvents();
        ASSERT_EQ(NameOf(QApplication::focusWidget()), QLatin1String(tree.Name));
        EXPECT_FALSE(tree.Selected()) << "a menu closing";
        EXPECT_EQ(changes, 0) << "a menu closing";
    }
}

// The property pane showing another object (another item clicked in the campaign tree, New,
// Open) shows none of its rows selected, wherever the user was in it before.
TEST_F(PaneKeys, ThePropertyPaneShowingAnotherObjectHasNoRowSelected)
{
    const QString file = m_app.GetCampaignFilePath();
    CBottomView& pane = *m_panes->GetBottomView();
    CPropertyGrid& grid = *pane.GetGrid();
    QTreeView& tree = Tree();
    const QModelIndex campaign = tree.model()->index(0, 0);
    const QModelIndex wave = tree.model()->index(0, 0, campaign);
    const QModelIndex otherWave = tree.model()->index(1, 0, campaign);
    ASSERT_TRUE(otherWave.isValid());
    // Clicks the tree's item.
    const auto click = [&tree](const QModelIndex& index) {
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
    };
    // Clicks the row of the slot's property in the pane.
    const auto clickRow = [&](int slot) {
        const CPropertyGrid::CItem* item = grid.FindItem(pane.GetSlotItem(slot));
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          QPoint(item->m_rcName.left + 20, item->m_rcName.top + 3));
        ASSERT_EQ(grid.GetFocusedItem(), item->m_hItem);
    };
    struct SRoad
    {
        const char* Name;
        std::function<void()> Before; // the pane's object, a row of which the user clicks
        int Slot;
        std::function<void()> Show; // shows another object
    };
    const auto ctrl = [](Qt::Key key) {
        return [key] { QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier); };
    };
    const SRoad roads[] = {
        {"a wave's mid-point, then the other wave clicked", [&] { click(wave); },
         CBottomView::WaveMidpoint, [&] { click(otherWave); }},
        {"a wave's mid-point, then the campaign clicked", [&] { click(wave); },
         CBottomView::WaveMidpoint, [&] { click(campaign); }},
        {"the first wave date, then a wave clicked", [&] { click(campaign); },
         CBottomView::CampaignFirstDate, [&] { click(otherWave); }},
        {"a wave's end date, then Open", [&] { click(wave); }, CBottomView::WaveEnd,
         [&] {
             m_windows.Choices = {file};
             ctrl(Qt::Key_O)();
         }},
        {"the first wave date, then New", [&] { click(campaign); }, CBottomView::CampaignFirstDate,
         ctrl(Qt::Key_N)},
    };
    for (const SRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        if (m_app.GetCampaign()->GetWaveCount() == 0) {
            ASSERT_TRUE(m_app.OpenDocumentFile(file));
            QApplication::processEvents();
        }
        road.Before();
        clickRow(road.Slot);
        road.Show();
        QApplication::processEvents();
        EXPECT_EQ(grid.GetFocusedItem(), CPropertyGrid::NO_ITEM);
        EXPECT_EQ(grid.GetFocusedSection(), CPropertyGrid::NO_SECTION);
        // No row of the grid drawn in the focus colours, active or not.
        const QImage image = grid.viewport()->grab().toImage();
        const QColor base = grid.palette().color(QPalette::Base);
        const int bottom = std::min(grid.GetContentHeight(), grid.viewport()->height());
        ASSERT_GT(bottom, 2 * grid.GetLineHeight());
        for (int y = grid.GetLineHeight(); y < bottom; y += grid.GetLineHeight())
            EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 16, y + 2), base)) << y;
    }
}

// Only the place that has the keyboard shows its selection in the selection colours: the campaign
// tree's item, the question tree's item, the property pane's row and the reconciliation page's
// grid rows show theirs in the inactive colours while the keyboard is elsewhere.
TEST_F(PaneKeys, OnlyThePlaceThatHasTheKeyboardShowsItsSelectionActive)
{
    QTreeView& campaignTree = Tree();
    CQuestionTreeCtrl& questionTree = QuestionTree();
    CPropertyGrid& grid = *m_panes->GetBottomView()->GetGrid();
    // A current item in each.
    Walk(CampaignTree(), {});
    Walk(&questionTree, {{Qt::Key_Down, Qt::NoModifier, "Down"}});
    // The property pane's first row, where the keyboard comes to it.
    Walk(PropertyGrid(), {});
    ASSERT_TRUE(campaignTree.selectionModel()->isSelected(campaignTree.currentIndex()));
    ASSERT_EQ(questionTree.GetSelectedCount(), 1);
    const CPropertyGrid::CItem* row = grid.FindItem(grid.GetFocusedItem());
    ASSERT_NE(row, nullptr);

    // Where each shows its selection, in its viewport.
    struct SPlace
    {
        const char* Name;
        QWidget* Widget;
        std::function<QPoint()> Point;
    };
    const SPlace places[] = {
        {"campaign tree", &campaignTree,
         [&] {
             const QRect item = campaignTree.visualRect(campaignTree.currentIndex());
             return QPoint(item.right() - 3, item.center().y());
         }},
        {"question tree", &questionTree,
         [&] {
             const QRect text = questionTree.GetItemRect(questionTree.GetSelectedItem(), true);
             return QPoint(text.right() - 2, text.top() + 2);
         }},
        {"property grid", &grid, [&] { return QPoint(15, row->m_rcName.top + 2); }},
    };
    const QColor active = Frame().palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = InactiveSelectionColours(Frame().palette()).Back;
    for (const SPlace& keyboard : places) {
        SCOPED_TRACE(keyboard.Name);
        keyboard.Widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(NameOf(QApplication::focusWidget()), QLatin1String(keyboard.Name));
        for (const SPlace& place : places) {
            auto* area = static_cast<QAbstractScrollArea*>(place.Widget);
            const QImage image = area->viewport()->grab().toImage();
            const QColor shown = shots::PixelAt(image, place.Point().x(), place.Point().y());
            EXPECT_TRUE(shots::ColourNear(shown, &place == &keyboard ? active : inactive))
                << place.Name << " shows " << qPrintable(shown.name());
        }
    }

    // The question grid's selected row while the keyboard is in it and while it is in the
    // response grid.
    ShowReconciliation();
    CWaveGridCtrl& questions = *ReconPage().GetQuestionGrid();
    DownToAQuestionWithResponses();
    const CCellID cell = questions.GetFocusCell();
    ASSERT_TRUE(questions.IsValid(cell));
    ASSERT_TRUE(questions.IsCellSelected(cell.row, cell.col));
    CRect rect;
    ASSERT_TRUE(questions.GetCellRect(cell.row, cell.col, rect));
    for (const bool inGrid : {true, false}) {
        SCOPED_TRACE(inGrid ? "the keyboard in the question grid" : "in the response grid");
        (inGrid ? static_cast<QWidget*>(&questions) : ReconPage().GetResponseGrid())
            ->setFocus(Qt::OtherFocusReason);
        const QImage image = questions.viewport()->grab().toImage();
        EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, rect.right - 3, rect.top + 3),
                                      inGrid ? active : inactive));
    }
}

// The property pane that the keyboard comes to with no row focused (as after it showed another
// object) by F6, Shift+F6, Ctrl+Tab, Ctrl+Shift+Tab, Tab or Shift+Tab, or from the program, comes
// to its first row in view, which it shows in the highlight; a click comes to the row it falls
// on, and the window coming back or a menu closing focuses no row.
TEST_F(PaneKeys, ThePropertyPaneReachedByTheKeyboardComesToItsFirstRowInView)
{
    ASSERT_EQ(m_panes->GetShownPage(), IShellPanes::PageQuestionTree);
    CBottomView& pane = *m_panes->GetBottomView();
    CPropertyGrid& grid = *pane.GetGrid();
    ASSERT_EQ(pane.GetShownKind(), CBottomView::ShownCampaign);
    const auto slotRow = [&](int slot) { return grid.FindItem(pane.GetSlotItem(slot)); };
    const auto key = [this](QWidget* from, const SKey& key) {
        return [this, from, key] { Walk(from, {key}); };
    };
    QWidget* questionTree = &QuestionTree();
    const auto inPane = [&] {
        Walk(PropertyGrid(), {});
        grid.ResetSelection();
    };
    const auto nothing = [] {};
    struct SRoad
    {
        const char* Name;
        std::function<void()> Before;
        std::function<void()> Go;
        int Slot; // the row focused after; -1 for none
    };
    const SRoad roads[] = {
        {"F6", nothing, key(questionTree, kF6), CBottomView::CampaignName},
        {"Shift+F6", nothing, key(CampaignTree(), kShiftF6), CBottomView::CampaignName},
        {"Ctrl+Tab", nothing, key(questionTree, kCtrlTab), CBottomView::CampaignName},
        {"Ctrl+Shift+Tab", nothing, key(CampaignTree(), kCtrlShiftTab), CBottomView::CampaignName},
        {"Tab", nothing, key(questionTree, kTab), CBottomView::CampaignName},
        {"Shift+Tab", nothing, key(CampaignTree(), kShiftTab), CBottomView::CampaignName},
        {"the program", nothing, [this] { PropertyGrid()->setFocus(Qt::OtherFocusReason); },
         CBottomView::CampaignName},
        {"a click on a row", nothing,
         [&] {
             const CRect row = slotRow(CBottomView::CampaignWaveCount)->m_rcName;
             QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                               QPoint(row.left + 30, row.top + 3));
         },
         CBottomView::CampaignWaveCount},
        {"the window coming back", inPane, [this] { WhileAnotherWindowHasTheKeyboard([] {}); }, -1},
        {"a menu closing", inPane,
         [&] {
             QMenu menu;
             menu.addAction(QStringLiteral("Nothing"));
             menu.popup(grid.mapToGlobal(QPoint(10, 10)));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
             ASSERT_EQ(QApplication::activePopupWidget(), &menu);
             menu.close();
         },
         -1},
    };
    for (const SRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        Walk(CampaignTree(), {});
        grid.ResetSelection();
        road.Before();
        road.Go();
        QApplication::processEvents();
        ASSERT_EQ(NameOf(QApplication::focusWidget()), QStringLiteral("property grid"));
        EXPECT_EQ(grid.GetFocusedSection(), CPropertyGrid::NO_SECTION);
        if (road.Slot < 0) {
            EXPECT_EQ(grid.GetFocusedItem(), CPropertyGrid::NO_ITEM);
            EXPECT_FALSE(PropertyRowHighlighted(CBottomView::CampaignName));
            continue;
        }
        EXPECT_EQ(grid.GetFocusedItem(), pane.GetSlotItem(road.Slot));
        EXPECT_TRUE(PropertyRowHighlighted(road.Slot));
    }
}

// The property pane that has the keyboard keeps a row for it whenever it fills itself again: after
// an edit that changes nothing, and after Undo and Redo pressed there, chosen from the Edit menu by
// the keyboard or run while another window has the keyboard, the keyboard is on the row it was on
// (not the row edited), shown in the highlight; on the first row in view when the step shows
// another object, whose rows are others. A step taken with the keyboard elsewhere leaves the pane
// no row.
TEST_F(PaneKeys, TheKeyboardInThePropertyPaneKeepsARowWhenThePaneFillsAgain)
{
    CBottomView& pane = *m_panes->GetBottomView();
    CPropertyGrid& grid = *pane.GetGrid();
    QTreeView& tree = Tree();
    const QModelIndex campaign = tree.model()->index(0, 0);
    const QModelIndex wave = tree.model()->index(0, 0, campaign);
    ASSERT_TRUE(wave.isValid());
    const auto click = [&tree](const QModelIndex& index) {
        tree.scrollTo(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
    };
    // Types the text into the focused row's in-place editor and presses Enter.
    const auto type = [&grid](const QString& text) {
        const CRect button = grid.GetButtonRect();
        ASSERT_FALSE(button.IsRectEmpty());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          QPoint(button.right - 3, button.top + 3));
        auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    };
    const auto ctrl = [](Qt::Key key) {
        return [key] { QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier); };
    };
    // Where the keyboard is and the row the pane focuses, by its slot (-1 for none).
    const auto expectRow = [&](const char* where, int slot) {
        EXPECT_EQ(NameOf(QApplication::focusWidget()), QLatin1String(where));
        EXPECT_EQ(grid.GetFocusedSection(), CPropertyGrid::NO_SECTION);
        EXPECT_EQ(grid.GetFocusedItem(),
                  slot < 0 ? CPropertyGrid::NO_ITEM : pane.GetSlotItem(slot));
        if (slot >= 0) {
            EXPECT_TRUE(PropertyRowHighlighted(slot));
        }
    };
    CommandHistory& history = m_app.GetCommandHistory();

    // The wave's name typed in the pane, the keyboard brought there by Shift+F6 from the tree.
    click(wave);
    ASSERT_EQ(pane.GetShownKind(), CBottomView::ShownWave);
    const QString name = m_app.GetCampaign()->GetWave(0)->GetName();
    ASSERT_EQ(Press(kShiftF6), QStringLiteral("property grid"));
    ASSERT_EQ(grid.GetFocusedItem(), pane.GetSlotItem(CBottomView::WaveName));
    {
        SCOPED_TRACE("an edit that changes nothing");
        type(QStringLiteral("(Not set)"));
        EXPECT_EQ(history.GetUndoCount(), 0);
        expectRow("property grid", CBottomView::WaveName);
    }
    {
        SCOPED_TRACE("an edit");
        type(QStringLiteral("Early"));
        ASSERT_EQ(history.GetUndoCount(), 1);
        EXPECT_EQ(m_app.GetCampaign()->GetWave(0)->GetName(), QStringLiteral("Early"));
        expectRow("property grid", CBottomView::WaveName);
    }
    // Down to the description, where Undo and Redo leave it.
    const CWave& first = *m_app.GetCampaign()->GetWave(0);
    ASSERT_EQ(Press({Qt::Key_Down, Qt::NoModifier, "Down"}), QStringLiteral("property grid"));
    ASSERT_EQ(grid.GetFocusedItem(), pane.GetSlotItem(CBottomView::WaveDescription));
    const struct
    {
        const char* Name;
        std::function<void()> Step;
        bool Edited; // the name typed is the wave's after the step
    } steps[] = {
        {"Ctrl+Z", ctrl(Qt::Key_Z), false},
        {"Ctrl+Y", ctrl(Qt::Key_Y), true},
        {"Alt+E, Enter on Undo", [this] { MenuKeys(Qt::Key_E, Qt::Key_Return); }, false},
        {"Alt+E, Down, Enter on Redo",
         [this] {
             MenuKeys(Qt::Key_E, {Qt::Key_Down, Qt::Key_Return});
         },
         true},
        {"Ctrl+Z again", ctrl(Qt::Key_Z), false},
        {"Ctrl+Y again", ctrl(Qt::Key_Y), true},
        {"Undo under another window",
         [this] { WhileAnotherWindowHasTheKeyboard([this] { m_app.OnEditUndo(); }); }, false},
        {"Redo under another window",
         [this] { WhileAnotherWindowHasTheKeyboard([this] { m_app.OnEditRedo(); }); }, true},
        {"Ctrl+Z once more", ctrl(Qt::Key_Z), false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        ASSERT_NO_FATAL_FAILURE(step.Step());
        QApplication::processEvents();
        EXPECT_EQ(first.GetName(), step.Edited ? QStringLiteral("Early") : name);
        expectRow("property grid", CBottomView::WaveDescription);
    }

    // The campaign shown, the keyboard on its wave count: Redo shows the wave again, whose rows
    // have other names, and the keyboard comes to its first row in view.
    click(tree.model()->index(0, 0, tree.model()->index(0, 0)));
    click(tree.model()->index(0, 0));
    ASSERT_EQ(pane.GetShownKind(), CBottomView::ShownCampaign);
    ASSERT_EQ(Walk(PropertyGrid(), {{Qt::Key_Down, Qt::NoModifier, "Down"},
                                    {Qt::Key_Down, Qt::NoModifier, "Down"}}),
              QStringList({QStringLiteral("property grid"), QStringLiteral("property grid")}));
    ASSERT_EQ(grid.GetFocusedItem(), pane.GetSlotItem(CBottomView::CampaignWaveCount));
    ctrl(Qt::Key_Y)();
    QApplication::processEvents();
    ASSERT_EQ(pane.GetShownKind(), CBottomView::ShownWave);
    expectRow("property grid", CBottomView::WaveName);

    // Undo pressed in the campaign tree: the pane fills again with no row.
    Walk(CampaignTree(), {});
    ctrl(Qt::Key_Z)();
    QApplication::processEvents();
    EXPECT_EQ(first.GetName(), name);
    expectRow("campaign tree", -1);
    EXPECT_FALSE(PropertyRowHighlighted(CBottomView::WaveName));
}

// A response grid without rows, as for a chapter or a question without responses, has nothing
// for the keyboard to act on, and is passed over as a pane out of sight is: F6, Shift+F6,
// Ctrl+Tab, Ctrl+Shift+Tab, Tab and Shift+Tab go by it, and the keyboard given to it by a click or
// by the program goes on to the question grid. The keyboard in it when its rows go, as when Undo
// selects such a question again, comes to the question grid, on that question's row; also when
// the step ran while another window had the keyboard. With rows again the grid takes it again.
TEST_F(PaneKeys, AResponseGridWithoutRowsTakesNoKeyboard)
{
    ShowReconciliation();
    CRightReconciliationPage& page = ReconPage();
    CWaveGridCtrl& questions = *page.GetQuestionGrid();
    CWaveGridCtrl& responses = *page.GetResponseGrid();
    const auto names = [](std::initializer_list<const char*> list) {
        QStringList all;
        for (const char* name : list)
            all << QLatin1String(name);
        return all;
    };
    // The first question of the wave, a chapter.
    const int chapter = page.GetCurrentQuestionId();
    const int chapterRow = page.GetQuestionRows().GetCurrentRow();
    ASSERT_GE(chapter, 0);
    ASSERT_EQ(responses.GetRowCount(), responses.GetFixedRowCount());
    EXPECT_EQ(Walk(CampaignTree(), {kF6, kF6, kF6}),
              names({"question grid", "property grid", "campaign tree"}));
    EXPECT_EQ(Walk(CampaignTree(), {kShiftF6, kShiftF6, kShiftF6}),
              names({"property grid", "question grid", "campaign tree"}));
    EXPECT_EQ(Walk(CampaignTree(), {kTab, kCtrlTab, kShiftTab, kCtrlShiftTab}),
              names({"question grid", "property grid", "question grid", "campaign tree"}));
    const QPoint below(responses.viewport()->width() / 2, responses.viewport()->height() - 10);
    const struct
    {
        const char* Name;
        std::function<void()> Give;
    } gifts[] = {
        {"a click", [&] { QTest::mouseClick(responses.viewport(), Qt::LeftButton, {}, below); }},
        {"the program", [&] { responses.setFocus(Qt::OtherFocusReason); }},
    };
    for (const auto& gift : gifts) {
        SCOPED_TRACE(gift.Name);
        Walk(CampaignTree(), {});
        gift.Give();
        EXPECT_EQ(NameOf(QApplication::focusWidget()), QStringLiteral("question grid"));
        EXPECT_EQ(page.GetCurrentQuestionId(), chapter);
    }

    // A note given to the chapter while it is selected: its Undo selects it again.
    CValue note;
    note.SetText(QStringLiteral("Checked"));
    std::unique_ptr<CCmdVirtual> change = std::make_unique<CCmdChangeQuestion>(
        m_app.GetCampaign(), m_app.GetCampaign()->GetQuestionById(chapter), QUESTION_PROP_USER_DATA,
        note);
    // The panes' snapshot, as the window program takes it.
    ASSERT_TRUE(m_app.ExecuteCommand(change, nullptr, CaptureViewState(m_panes), true));
    QApplication::processEvents();
    const struct
    {
        const char* Name;
        std::function<void()> Undo;
    } undos[] = {
        {"Ctrl+Z",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); }},
        {"Undo under another window",
         [this] { WhileAnotherWindowHasTheKeyboard([this] { m_app.OnEditUndo(); }); }},
    };
    for (const auto& undo : undos) {
        SCOPED_TRACE(undo.Name);
        // The keyboard on a response of another question, which the response grid then lists.
        DownToAQuestionWithResponses();
        ASSERT_NE(page.GetCurrentQuestionId(), chapter);
        ASSERT_EQ(Press(kF6), QStringLiteral("response grid"));
        ASSERT_TRUE(responses.IsValid(responses.GetFocusCell()));
        undo.Undo();
        QApplication::processEvents();
        ASSERT_EQ(page.GetCurrentQuestionId(), chapter);
        EXPECT_EQ(responses.GetRowCount(), responses.GetFixedRowCount());
        EXPECT_EQ(NameOf(QApplication::focusWidget()), QStringLiteral("question grid"));
        EXPECT_EQ(questions.GetFocusCell().row, chapterRow);
        EXPECT_TRUE(questions.IsCellSelected(questions.GetFocusCell()));
        // F6 goes on by the response grid.
        EXPECT_EQ(Press(kF6), QStringLiteral("property grid"));
        ASSERT_TRUE(m_app.Redo());
        QApplication::processEvents();
    }
}
