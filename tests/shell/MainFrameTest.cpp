// The main frame: its bars in a row, its status bar, the panes' first layout, how a change of
// the window's height is shared out, and the placement and sizes kept from one run to the next.

#include "ShellWindowTestSupport.h"

#include "MenuTestSupport.h"
#include "app/OptionsProfile.h"
#include "controls/FlatSplitterWnd.h"
#include "menus/NewMenu.h"
#include "menus/NewToolBar.h"
#include "res/CommandIds.h"
#include "shell/MainFrame.h"
#include "widgets/Screenshots.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTest>

#include <functional>

using namespace shell_test;
using namespace shell_window_test;

namespace {

// The window program on the placeholder panes, which keep their sizes in the profile.
class MainFrame : public CShellTest
{
protected:
    MainFrame() { ClearProfile(); }

    // Starts the window program; the step runs before the window is first shown.
    std::unique_ptr<CShellApp> StartShell(const std::function<void(CShellApp&)>& beforeShow = {})
    {
        auto shell = std::make_unique<CShellApp>(m_app);
        shell->ProcessShellCommand(false, QString());
        if (beforeShow)
            beforeShow(*shell);
        shell->ShowMainFrame();
        QApplication::processEvents();
        return shell;
    }

    static int Top(CMainFrame& frame) { return frame.GetInnerSplitter()->sizes().at(0); }
    static int Bottom(CMainFrame& frame) { return frame.GetInnerSplitter()->sizes().at(1); }
    static int Left(CMainFrame& frame) { return frame.GetOuterSplitter()->sizes().at(0); }

    static void DragBar(QSplitter& splitter, QPoint by) { DragSplitterBar(splitter, by); }
    // Clicks the property pane's button, which hides the pane or shows it again.
    static void ClickPropertyPaneButton(CMainFrame& frame)
    {
        shell_window_test::ClickPropertyPaneButton(*frame.GetInnerSplitter());
    }
    // Makes the window as small as it goes, or gives it the size.
    static void Resize(CMainFrame& frame, QSize size = QSize(100, 100))
    {
        frame.resize(size);
        QApplication::processEvents();
    }
    // Gives the placeholder panes least sizes like those of the campaign views, so that a window
    // as small as it goes holds each bar where it is.
    static void GivePanesLeastSizes(CMainFrame& frame)
    {
        frame.GetPanes().GetPaneWidget(IShellPanes::LeftPane)->setMinimumWidth(150);
        frame.GetPanes().GetPaneWidget(IShellPanes::RightPane)->setMinimumSize(500, 200);
        frame.GetPanes().GetPaneWidget(IShellPanes::BottomPane)->setMinimumHeight(90);
        // The least sizes reach the window through a layout request of each splitter.
        for (int level = 0; level < 3; ++level)
            QApplication::processEvents();
    }
    static bool PropertyPaneHiddenStored()
    {
        return OpenUserProfile()->value(QStringLiteral("Layout/PropertyPaneHidden")).toBool();
    }
};

} // namespace

TEST_F(MainFrame, FirstStartGivesTheTreeAFifthAndThePropertiesTheirHeight)
{
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    EXPECT_NEAR(Left(frame), frame.GetOuterSplitter()->width() / 5, 1);
    EXPECT_EQ(Bottom(frame), CMainFrame::kBottomPaneHeight);
    EXPECT_GT(Top(frame), 0);

    // The three toolbars stand side by side in one row, main, reconciliation, options.
    const QRect bars[3] = {frame.GetToolBar(0)->geometry(), frame.GetToolBar(1)->geometry(),
                           frame.GetToolBar(2)->geometry()};
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(bars[i].top(), bars[0].top());
        EXPECT_GT(bars[i].left(), bars[i - 1].right());
    }
    EXPECT_EQ(frame.GetToolBar(0)->actions().first(), shell->GetActions().Action(ID_FILE_NEW));
    EXPECT_EQ(frame.GetToolBar(2)->actions().first(),
              shell->GetActions().Action(ID_USE_GLOBAL_OPTIONS));

    // The status bar: the message pane and the language pane; no lock-key panes, since the
    // offscreen platform does not tell the keys' state.
    EXPECT_EQ(frame.GetMessagePane()->text(), QStringLiteral("Ready"));
    EXPECT_EQ(frame.GetLanguagePane()->text(), QStringLiteral("English (United States)"));
    EXPECT_EQ(frame.statusBar()->findChildren<QLabel*>().size(), 2);
    EXPECT_EQ(frame.GetLockKeyPane(CMainFrame::CapsLockPane), nullptr);
    EXPECT_GT(frame.GetLanguagePane()->geometry().left(), frame.width() / 2);
}

TEST_F(MainFrame, LockKeyPanesFollowTheKeysWhereTheirStateIsKnown)
{
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    std::optional<SLockKeys> keys = SLockKeys{true, false, true};
    frame.SetLockKeyReader([&keys] { return keys; });
    QApplication::processEvents();
    QLabel* panes[3] = {frame.GetLockKeyPane(CMainFrame::CapsLockPane),
                        frame.GetLockKeyPane(CMainFrame::NumLockPane),
                        frame.GetLockKeyPane(CMainFrame::ScrollLockPane)};
    ASSERT_TRUE(panes[0] && panes[1] && panes[2]);
    auto texts = [&panes] {
        return QStringList{panes[0]->text(), panes[1]->text(), panes[2]->text()};
    };
    EXPECT_EQ(texts(), (QStringList{"CAP", "", "SCRL"}));
    // In order after the language pane, each wide enough for its text.
    EXPECT_GT(panes[0]->geometry().left(), frame.GetLanguagePane()->geometry().right());
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            EXPECT_GT(panes[i]->geometry().left(), panes[i - 1]->geometry().right());
        }
        EXPECT_GE(panes[i]->width(),
                  panes[i]->fontMetrics().horizontalAdvance(QStringList{"CAP", "NUM", "SCRL"}[i]));
    }
    // The picture: text in the panes of the keys that are on, none in the others.
    const QImage bar =
        shots::GrabAndSave(*frame.statusBar(), QStringLiteral("shots"), "shell-status-bar");
    auto darkPixels = [&bar](const QLabel* pane) {
        return shots::InkCount(bar, pane->geometry().adjusted(3, 3, -3, -3), 100);
    };
    EXPECT_GT(darkPixels(panes[0]), 10);
    EXPECT_EQ(darkPixels(panes[1]), 0);
    EXPECT_GT(darkPixels(panes[2]), 10);

    // A key pressed shows within a fifth of a second.
    keys = SLockKeys{false, true, false};
    QTest::qWait(300);
    EXPECT_EQ(texts(), (QStringList{"", "NUM", ""}));
    // A moment the state cannot be read shows every key off.
    keys.reset();
    frame.UpdateLockKeyPanes();
    EXPECT_EQ(texts(), (QStringList{"", "", ""}));
    // Without a reader the panes go.
    frame.SetLockKeyReader({});
    EXPECT_EQ(frame.GetLockKeyPane(CMainFrame::NumLockPane), nullptr);
    EXPECT_EQ(frame.statusBar()->findChildren<QLabel*>().size(), 2);
}

TEST_F(MainFrame, HeightChangesGoToTheRightHandPane)
{
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    const int top = Top(frame);
    const int bottom = Bottom(frame);
    const int left = Left(frame);
    frame.resize(frame.width(), frame.height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(Top(frame), top + 100);
    EXPECT_EQ(Bottom(frame), bottom);
    EXPECT_EQ(Left(frame), left);

    frame.resize(frame.width() + 80, frame.height() - 150);
    QApplication::processEvents();
    EXPECT_EQ(Top(frame), top - 50);
    EXPECT_EQ(Bottom(frame), bottom);
    EXPECT_EQ(Left(frame), left) << "the campaign tree keeps its width";
}

TEST_F(MainFrame, PlacementAndPaneSizesComeBackNextStart)
{
    QRect geometry;
    QList<int> outer;
    QList<int> inner;
    {
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        frame.setGeometry(30, 40, 700, 500);
        QApplication::processEvents();
        // The user drags the campaign tree 310 wide and the property pane 150 high.
        DragBar(*frame.GetOuterSplitter(), QPoint(310 - Left(frame), 0));
        DragBar(*frame.GetInnerSplitter(), QPoint(0, Bottom(frame) - 150));
        QApplication::processEvents();
        ASSERT_EQ(Left(frame), 310);
        ASSERT_EQ(Bottom(frame), 150);
        geometry = frame.geometry();
        outer = frame.GetOuterSplitter()->sizes();
        inner = frame.GetInnerSplitter()->sizes();
        ASSERT_TRUE(frame.close());
    }
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    EXPECT_FALSE(profile->value(QStringLiteral("Layout/WindowPlacement")).toByteArray().isEmpty());
    EXPECT_EQ(profile->value(QStringLiteral("Layout/MainFrameState")).toInt(), 1);
    EXPECT_EQ(profile->value(QStringLiteral("Layout/LeftViewWidth")).toInt(), outer[0]);
    EXPECT_EQ(profile->value(QStringLiteral("Layout/RightViewHeight")).toInt(), inner[0]);

    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    EXPECT_EQ(frame.geometry(), geometry);
    EXPECT_EQ(frame.GetOuterSplitter()->sizes(), outer);
    EXPECT_EQ(frame.GetInnerSplitter()->sizes(), inner);
}

// A maximised window is shown at its normal size and takes its final one when the window manager
// maximises it, later. The campaign tree and the property pane have their stored sizes then.
TEST_F(MainFrame, AMaximisedRestartKeepsThePaneSizesOnceTheWindowHasItsFinalSize)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Normal sizes that hold both panes' sizes, and one so small that it squeezes both on the
    // way to the maximised size.
    for (const QSize size : {QSize(560, 380), QSize(200, 200)}) {
        SCOPED_TRACE(size.width());
        ClearProfile();
        QByteArray normal;
        {
            const std::unique_ptr<CShellApp> shell = StartShell();
            shell->GetMainFrame()->setGeometry(area.left() + 20, area.top() + 30, size.width(),
                                               size.height());
            normal = shell->GetMainFrame()->saveGeometry();
        }
        ClearProfile();
        {
            // What the last run left: maximised, the property pane 252 high under a right-hand
            // pane that had the whole maximised height.
            const std::unique_ptr<QSettings> profile = OpenUserProfile();
            profile->setValue(QStringLiteral("Layout/WindowPlacement"), normal);
            profile->setValue(QStringLiteral("Layout/MainFrameState"), 3);
            profile->setValue(QStringLiteral("Layout/LeftViewWidth"), 180);
            profile->setValue(QStringLiteral("Layout/RightViewHeight"), area.height() - 400);
            profile->setValue(QStringLiteral("Layout/BottomViewHeight"), 252);
        }
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        ASSERT_EQ(frame.size(), size) << "shown at its normal size first";
        EXPECT_EQ(Bottom(frame) < 252 && Left(frame) < 180, size.height() < 300)
            << "squeezed at the normal size";
        // The window manager maximises it.
        frame.setGeometry(area);
        QApplication::processEvents();
        EXPECT_EQ(Bottom(frame), 252);
        EXPECT_EQ(Left(frame), 180);
        EXPECT_GT(Top(frame), 252);

        // A size the user gives the window later keeps the two panes as they are.
        frame.resize(frame.width() - 100, frame.height() - 100);
        QApplication::processEvents();
        EXPECT_EQ(Bottom(frame), 252);
        EXPECT_EQ(Left(frame), 180);
    }
}

// Every size the window takes gives the campaign tree and the property pane their chosen sizes
// again (those stored, or where the user last dragged a bar), whatever sizes the splitters were
// left with on the window's way to it: a splitter that does not remember the sizes a smaller
// window squeezed (as some platforms' do not) is stood for by sizes set on it directly, which
// neither the user nor the splitter chose.
TEST_F(MainFrame, EveryResizeGivesThePanesTheirChosenSizesBack)
{
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    const int left = Left(frame);
    const int bottom = Bottom(frame);
    const int width = frame.GetOuterSplitter()->width();
    const int height = frame.GetInnerSplitter()->height();
    for (const QSize by : {QSize(60, 40), QSize(-30, -20)}) {
        SCOPED_TRACE(by.width());
        frame.GetOuterSplitter()->setSizes({left / 2, width - left / 2});
        frame.GetInnerSplitter()->setSizes({height - bottom / 2, bottom / 2});
        ASSERT_NE(Left(frame), left);
        ASSERT_NE(Bottom(frame), bottom);
        frame.resize(frame.size() + by);
        QApplication::processEvents();
        EXPECT_EQ(Left(frame), left);
        EXPECT_EQ(Bottom(frame), bottom);
    }
}

// A pane the user sized keeps that size through every size the window takes: a bar dragged makes
// its size the chosen one, which each resize gives back, and a property pane hidden by its button
// stays hidden.
TEST_F(MainFrame, APaneTheUserSizedKeepsItsSizeWhenTheWindowIsResized)
{
    struct SCase
    {
        const char* Name;
        std::function<void(CMainFrame&)> Size;
    };
    const SCase cases[] = {
        {"the tree's bar dragged",
         [](CMainFrame& frame) { DragBar(*frame.GetOuterSplitter(), QPoint(60, 0)); }},
        {"the property pane's bar dragged",
         [](CMainFrame& frame) { DragBar(*frame.GetInnerSplitter(), QPoint(0, -60)); }},
        {"the property pane hidden", [](CMainFrame& frame) { ClickPropertyPaneButton(frame); }},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        ClearProfile();
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        const int left = Left(frame);
        const int bottom = Bottom(frame);
        test.Size(frame);
        QApplication::processEvents();
        const int sizedLeft = Left(frame);
        const int sizedBottom = Bottom(frame);
        ASSERT_TRUE(sizedLeft != left || sizedBottom != bottom);
        for (const QSize by : {QSize(80, 60), QSize(-120, -90)}) {
            frame.resize(frame.size() + by);
            QApplication::processEvents();
            EXPECT_EQ(Left(frame), sizedLeft) << by.width();
            EXPECT_EQ(Bottom(frame), sizedBottom) << by.height();
        }
    }
}

// A size forced by a small window is not the user's choice: the campaign tree and the property
// pane are squeezed only while the window is too small for them, come back as chosen when it
// grows again, and the sizes stored when the window closes small are the chosen ones. Chosen are
// the sizes a run stored, where the user dragged a bar, and a property pane hidden by its button
// (which stays hidden, also at the next start, and keeps the height its button shows it at).
TEST_F(MainFrame, AWindowMadeAsSmallAsItGoesKeepsAndStoresTheChosenPaneSizes)
{
    struct SCase
    {
        const char* Name;
        std::function<void(CMainFrame&)> Choose;
        int Left;
        int Bottom;
        bool Hidden;
    };
    const SCase cases[] = {
        {"stored by the last run", [](CMainFrame&) {}, 230, 252, false},
        {"the bars dragged",
         [](CMainFrame& frame) {
             DragBar(*frame.GetOuterSplitter(), QPoint(260 - Left(frame), 0));
             DragBar(*frame.GetInnerSplitter(), QPoint(0, Bottom(frame) - 300));
         },
         260, 300, false},
        {"the property pane hidden", [](CMainFrame& frame) { ClickPropertyPaneButton(frame); }, 230,
         252, true},
    };
    const QSize roomy(1000, 700);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const int shown = test.Hidden ? 0 : test.Bottom;
        ClearProfile();
        {
            const std::unique_ptr<QSettings> profile = OpenUserProfile();
            profile->setValue(QStringLiteral("Layout/LeftViewWidth"), 230);
            profile->setValue(QStringLiteral("Layout/RightViewHeight"), 200);
            profile->setValue(QStringLiteral("Layout/BottomViewHeight"), 252);
        }
        {
            const std::unique_ptr<CShellApp> shell = StartShell();
            CMainFrame& frame = *shell->GetMainFrame();
            Resize(frame, roomy);
            ASSERT_EQ(Left(frame), 230);
            ASSERT_EQ(Bottom(frame), 252);
            test.Choose(frame);
            QApplication::processEvents();
            ASSERT_EQ(Left(frame), test.Left);
            ASSERT_EQ(Bottom(frame), shown);
            // As small as it goes, then as large as before, twice. A splitter that takes the
            // sizes it squeezed the panes to as its own (as some do on the way, when a pane
            // asks for a new layout) is stood for by those sizes set on it again.
            for (int round = 0; round < 2; ++round) {
                Resize(frame);
                ASSERT_LT(Left(frame), test.Left) << "squeezed";
                ASSERT_LT(Bottom(frame), std::max(shown, 1)) << "squeezed, or hidden";
                for (QSplitter* splitter : {static_cast<QSplitter*>(frame.GetOuterSplitter()),
                                            static_cast<QSplitter*>(frame.GetInnerSplitter())})
                    splitter->setSizes(splitter->sizes());
                Resize(frame, roomy);
                EXPECT_EQ(Left(frame), test.Left) << round;
                EXPECT_EQ(Bottom(frame), shown) << round;
            }
            // Closed as small as it goes.
            Resize(frame);
            ASSERT_TRUE(frame.close());
        }
        const std::unique_ptr<QSettings> profile = OpenUserProfile();
        EXPECT_EQ(profile->value(QStringLiteral("Layout/LeftViewWidth")).toInt(), test.Left);
        EXPECT_EQ(profile->value(QStringLiteral("Layout/BottomViewHeight")).toInt(), test.Bottom);
        EXPECT_EQ(PropertyPaneHiddenStored(), test.Hidden);
        EXPECT_GE(profile->value(QStringLiteral("Layout/RightViewHeight")).toInt(), 0);

        // The next start shows the small window, and the chosen sizes once it has the room.
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        EXPECT_LT(frame.width(), 300);
        Resize(frame, roomy);
        EXPECT_EQ(Left(frame), test.Left);
        EXPECT_EQ(Bottom(frame), shown);
        if (test.Hidden) {
            ClickPropertyPaneButton(frame);
            EXPECT_EQ(Bottom(frame), test.Bottom) << "shown by its button";
        }
    }
}

// The property pane shown again by its button takes the height chosen for it: the one the user
// gave it, though a small window had squeezed it when it was hidden; and where the user had
// dragged it shut, the one it had before that drag, kept through resizes.
TEST_F(MainFrame, APropertyPaneShownAgainByItsButtonTakesItsChosenHeight)
{
    const QSize roomy(1000, 700);
    {
        SCOPED_TRACE("hidden while squeezed");
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        Resize(frame, roomy);
        const int bottom = Bottom(frame);
        Resize(frame);
        ASSERT_GT(Bottom(frame), 0);
        ASSERT_LT(Bottom(frame), bottom);
        ClickPropertyPaneButton(frame);
        ASSERT_EQ(Bottom(frame), 0);
        Resize(frame, roomy);
        EXPECT_EQ(Bottom(frame), 0) << "stays hidden";
        ClickPropertyPaneButton(frame);
        EXPECT_EQ(Bottom(frame), bottom);
    }
    {
        SCOPED_TRACE("dragged shut");
        ClearProfile();
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        Resize(frame, roomy);
        // Not the height the splitter shows a row at that it did not hide itself.
        DragBar(*frame.GetInnerSplitter(), QPoint(0, Bottom(frame) - 300));
        QApplication::processEvents();
        ASSERT_EQ(Bottom(frame), 300);
        DragBar(*frame.GetInnerSplitter(), QPoint(0, Bottom(frame) + 50));
        QApplication::processEvents();
        ASSERT_EQ(Bottom(frame), 0);
        ClickPropertyPaneButton(frame);
        EXPECT_EQ(Bottom(frame), 300);
        Resize(frame, roomy + QSize(40, 30));
        EXPECT_EQ(Bottom(frame), 300);
    }
}

// As small as the window goes, the bars cannot move: a drag there that moves no bar changes none
// of the sizes the user chose, neither for the window grown again nor for the next start.
TEST_F(MainFrame, ADragThatMovesNoBarKeepsTheChosenSizes)
{
    struct SCase
    {
        const char* Name;
        bool Tree; // the tree's bar, else the property pane's
        QPoint By;
    };
    const SCase cases[] = {
        {"the tree's bar dragged right", true, QPoint(120, 0)},
        {"the property pane's bar dragged up", false, QPoint(0, -100)},
    };
    const QSize roomy(1000, 700);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        ClearProfile();
        {
            const std::unique_ptr<CShellApp> shell = StartShell();
            CMainFrame& frame = *shell->GetMainFrame();
            GivePanesLeastSizes(frame);
            Resize(frame, roomy);
            DragBar(*frame.GetOuterSplitter(), QPoint(394 - Left(frame), 0));
            DragBar(*frame.GetInnerSplitter(), QPoint(0, Bottom(frame) - 285));
            ASSERT_EQ(Left(frame), 394);
            ASSERT_EQ(Bottom(frame), 285);
            Resize(frame);
            ASSERT_LT(Left(frame), 394) << "squeezed";
            ASSERT_LT(Bottom(frame), 285) << "squeezed";
            const QList<int> outer = frame.GetOuterSplitter()->sizes();
            const QList<int> inner = frame.GetInnerSplitter()->sizes();
            DragBar(test.Tree ? *frame.GetOuterSplitter() : *frame.GetInnerSplitter(), test.By);
            QApplication::processEvents();
            ASSERT_EQ(frame.GetOuterSplitter()->sizes(), outer) << "the bar stayed";
            ASSERT_EQ(frame.GetInnerSplitter()->sizes(), inner) << "the bar stayed";
            Resize(frame, roomy);
            EXPECT_EQ(Left(frame), 394);
            EXPECT_EQ(Bottom(frame), 285);
            Resize(frame);
            ASSERT_TRUE(frame.close());
        }
        const std::unique_ptr<QSettings> profile = OpenUserProfile();
        EXPECT_EQ(profile->value(QStringLiteral("Layout/LeftViewWidth")).toInt(), 394);
        EXPECT_EQ(profile->value(QStringLiteral("Layout/BottomViewHeight")).toInt(), 285);

        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        Resize(frame, roomy);
        EXPECT_EQ(Left(frame), 394);
        EXPECT_EQ(Bottom(frame), 285);
    }
}

// A property pane hidden by its button or shut by its bar keeps the height chosen for it: its
// button shows it at that height. Closed hidden, the window stores that height, and the next start
// shows the pane hidden, its button showing it at that height again.
TEST_F(MainFrame, AHiddenPropertyPaneKeepsItsChosenHeightAcrossARestart)
{
    struct SCase
    {
        const char* Name;
        std::function<void(CMainFrame&)> Hide;
    };
    const SCase cases[] = {
        {"hidden by its button", [](CMainFrame& frame) { ClickPropertyPaneButton(frame); }},
        {"shut by its bar",
         [](CMainFrame& frame) {
             DragBar(*frame.GetInnerSplitter(), QPoint(0, Bottom(frame) + 50));
             QApplication::processEvents();
         }},
    };
    const QSize roomy(1000, 700);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        ClearProfile();
        {
            const std::unique_ptr<CShellApp> shell = StartShell();
            CMainFrame& frame = *shell->GetMainFrame();
            Resize(frame, roomy);
            DragBar(*frame.GetInnerSplitter(), QPoint(0, Bottom(frame) - 300));
            ASSERT_EQ(Bottom(frame), 300);
            test.Hide(frame);
            ASSERT_EQ(Bottom(frame), 0);
            ClickPropertyPaneButton(frame);
            EXPECT_EQ(Bottom(frame), 300) << "shown by its button";
            test.Hide(frame);
            ASSERT_EQ(Bottom(frame), 0);
            ASSERT_TRUE(frame.close());
        }
        EXPECT_EQ(OpenUserProfile()->value(QStringLiteral("Layout/BottomViewHeight")).toInt(), 300);
        EXPECT_TRUE(PropertyPaneHiddenStored());

        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        EXPECT_EQ(Bottom(frame), 0) << "starts hidden";
        EXPECT_TRUE(frame.GetInnerSplitter()->IsLastRowHidden());
        Resize(frame, roomy);
        EXPECT_EQ(Bottom(frame), 0) << "stays hidden";
        ClickPropertyPaneButton(frame);
        EXPECT_EQ(Bottom(frame), 300) << "shown by its button";
        ASSERT_TRUE(frame.close());
        EXPECT_FALSE(PropertyPaneHiddenStored());
    }
}

// The campaign tree folded away by its bar stays folded whatever size the window takes, and keeps
// the width chosen for it: closed folded, the window stores that width (never none), and the next
// start shows the tree at it. Dragged out again, the tree takes the width it is dragged to. A
// stored width of none gives the tree a fifth of the window, as at the first start.
TEST_F(MainFrame, ACampaignTreeFoldedByItsBarComesBackAtAChosenWidth)
{
    const QSize roomy(1000, 700);
    auto fold = [](CMainFrame& frame) {
        DragBar(*frame.GetOuterSplitter(), QPoint(-Left(frame) - 50, 0));
        QApplication::processEvents();
    };
    {
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        Resize(frame, roomy);
        DragBar(*frame.GetOuterSplitter(), QPoint(260 - Left(frame), 0));
        ASSERT_EQ(Left(frame), 260);
        fold(frame);
        ASSERT_EQ(Left(frame), 0);
        Resize(frame, roomy + QSize(60, 40));
        EXPECT_EQ(Left(frame), 0) << "stays folded";
        // Dragged out again.
        DragBar(*frame.GetOuterSplitter(), QPoint(200, 0));
        ASSERT_GT(Left(frame), 0);
        const int dragged = Left(frame);
        Resize(frame, roomy);
        EXPECT_EQ(Left(frame), dragged);
        // Folded again, and closed folded.
        fold(frame);
        ASSERT_EQ(Left(frame), 0);
        ASSERT_TRUE(frame.close());
        EXPECT_EQ(OpenUserProfile()->value(QStringLiteral("Layout/LeftViewWidth")).toInt(),
                  dragged);
        const std::unique_ptr<CShellApp> next = StartShell();
        Resize(*next->GetMainFrame(), roomy);
        EXPECT_EQ(Left(*next->GetMainFrame()), dragged);
    }
    ClearProfile();
    OpenUserProfile()->setValue(QStringLiteral("Layout/LeftViewWidth"), 0);
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    EXPECT_NEAR(Left(frame), frame.GetOuterSplitter()->width() / 5, 1);
}

TEST_F(MainFrame, AMaximisedWindowComesBackMaximisedWithItsPaneSizes)
{
    QList<int> inner;
    QList<int> outer;
    {
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        frame.showMaximized();
        QApplication::processEvents();
        // The user drags the property pane 252 high and the campaign tree 230 wide.
        DragBar(*frame.GetInnerSplitter(), QPoint(0, Bottom(frame) - 252));
        DragBar(*frame.GetOuterSplitter(), QPoint(230 - Left(frame), 0));
        QApplication::processEvents();
        ASSERT_EQ(Bottom(frame), 252);
        ASSERT_EQ(Left(frame), 230);
        inner = frame.GetInnerSplitter()->sizes();
        outer = frame.GetOuterSplitter()->sizes();
        ASSERT_TRUE(frame.close());
    }
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    EXPECT_EQ(profile->value(QStringLiteral("Layout/MainFrameState")).toInt(), 3);
    EXPECT_EQ(profile->value(QStringLiteral("Layout/BottomViewHeight")).toInt(), 252);

    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    QApplication::processEvents();
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(frame.GetInnerSplitter()->sizes(), inner);
    EXPECT_EQ(frame.GetOuterSplitter()->sizes(), outer);
}

TEST_F(MainFrame, TheFirstStartTakesFourFifthsOfTheScreenCentred)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::unique_ptr<CShellApp> shell = StartShell();
    const CMainFrame& frame = *shell->GetMainFrame();
    EXPECT_EQ(frame.geometry().size(), area.size() * 4 / 5);
    EXPECT_NEAR(frame.geometry().center().x(), area.center().x(), 1);
    EXPECT_NEAR(frame.geometry().center().y(), area.center().y(), 1);
}

// The window's least size is what its panes need, but never more than the available area of its
// screen, its frame included: a window larger than the screen could be neither seen whole nor
// made smaller. The least size follows the panes back when they need less again.
TEST_F(MainFrame, TheLeastSizeIsWhatThePanesNeedWithinTheScreen)
{
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    const QSize area = frame.screen()->availableGeometry().size();
    QWidget& host = *frame.GetPanes().GetPaneWidget(IShellPanes::RightPane);
    struct Case
    {
        const char* what;
        QSize host;
        bool wider, taller;
    };
    const Case cases[] = {
        {"fits", QSize(300, 200), false, false},
        {"wider than the screen", QSize(area.width() + 300, 200), true, false},
        {"taller than the screen", QSize(300, area.height() + 200), false, true},
        {"both", area + QSize(300, 200), true, true},
        {"fits again", QSize(320, 220), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.setMinimumSize(c.host);
        // The pane's least size reaches the window through a layout request of each splitter.
        for (int level = 0; level < 3; ++level)
            QApplication::processEvents();
        const QSize panes = frame.layout()->totalMinimumSize();
        ASSERT_EQ(panes.width() > area.width(), c.wider);
        ASSERT_EQ(panes.height() > area.height(), c.taller);
        // As small as it goes.
        frame.resize(100, 100);
        QApplication::processEvents();
        EXPECT_EQ(frame.size(), frame.minimumSize());
        const QSize outer = frame.frameGeometry().size();
        if (c.wider)
            EXPECT_EQ(outer.width(), area.width());
        else
            EXPECT_EQ(frame.width(), panes.width());
        if (c.taller)
            EXPECT_EQ(outer.height(), area.height());
        else
            EXPECT_EQ(frame.height(), panes.height());
    }
}

// A window that its least size makes larger comes back onto the screen by what it grew past the
// screen's edge, as the reconciliation page of a long volume name widens it on opening.
TEST_F(MainFrame, AWindowItsLeastSizeGrowsPastTheScreensEdgeComesBackOnIt)
{
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    const QRect area = frame.screen()->availableGeometry();
    frame.move(area.topLeft() + QPoint(200, 100));
    frame.resize(300, 250);
    QApplication::processEvents();
    const QRect before = frame.frameGeometry();
    QWidget& host = *frame.GetPanes().GetPaneWidget(IShellPanes::RightPane);
    host.setMinimumSize(area.width() - 200, area.height() / 2);
    for (int level = 0; level < 3; ++level)
        QApplication::processEvents();
    const QRect grown = frame.frameGeometry();
    ASSERT_GT(grown.width(), area.right() - before.left());
    EXPECT_EQ(grown.right(), area.right());
    EXPECT_EQ(grown.top(), before.top());
    EXPECT_TRUE(area.contains(grown));
}

// A window starts on its screen, frame and all: a placement stored on a larger screen, or partly
// off this one, and panes that need more than the screen holds, are fitted into the available
// area, with the frame the window gets when it is shown (the window has none before). The least
// size counts that frame too.
TEST_F(MainFrame, AWindowStartsWithinTheAvailableAreaOfItsScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct SCase
    {
        const char* Name;
        QRect Stored; // empty: none
        QSize Panes;  // the least size of the right-hand pane
        bool Wider, Taller;
    };
    const SCase cases[] = {
        {"larger than the screen",
         QRect(area.topLeft() + QPoint(40, 30), area.size() + QSize(300, 200)), QSize(), true,
         true},
        {"wider than the screen", QRect(area.topLeft(), QSize(area.width() + 400, 300)), QSize(),
         true, false},
        {"partly off the screen", QRect(area.center(), area.size() / 2), QSize(), false, false},
        {"panes wider than the screen", QRect(), QSize(area.width() + 100, 100), true, false},
        {"panes wider than the screen, a placement stored", QRect(area.topLeft(), QSize(400, 300)),
         QSize(area.width() + 100, 100), true, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        ClearProfile();
        if (!test.Stored.isEmpty()) {
            QByteArray placement;
            {
                const std::unique_ptr<CShellApp> shell = StartShell();
                shell->GetMainFrame()->setGeometry(test.Stored);
                QApplication::processEvents();
                ASSERT_EQ(shell->GetMainFrame()->size(), test.Stored.size());
                placement = shell->GetMainFrame()->saveGeometry();
            }
            ClearProfile();
            OpenUserProfile()->setValue(QStringLiteral("Layout/WindowPlacement"), placement);
        }
        // Started twice: the second start finds the window where the first left it.
        QRect first;
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            const std::unique_ptr<CShellApp> shell = StartShell([&test, &area](CShellApp& app) {
                // Placed, still hidden, where the dialogs of the start centre on it: on the
                // screen already.
                const QRect placed = app.GetMainFrame()->geometry();
                EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " "
                                                   << placed.width() << "x" << placed.height();
                if (test.Panes.isValid())
                    app.GetPanes()
                        ->GetPaneWidget(IShellPanes::RightPane)
                        ->setMinimumSize(test.Panes);
            });
            CMainFrame& frame = *shell->GetMainFrame();
            const QRect outer = frame.frameGeometry();
            ASSERT_NE(outer, frame.geometry()) << "framed";
            EXPECT_TRUE(area.contains(outer))
                << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
            if (test.Wider) {
                EXPECT_EQ(outer.width(), area.width());
            }
            if (test.Taller) {
                EXPECT_EQ(outer.height(), area.height());
            }
            if (test.Panes.isValid()) {
                EXPECT_EQ(frame.minimumWidth() + outer.width() - frame.width(), area.width())
                    << "the least width counts the frame";
            }
            if (!test.Wider && !test.Taller) {
                EXPECT_EQ(frame.size(), test.Stored.size()) << "moved, not made smaller";
            }
            if (start == 0)
                first = outer;
            else
                EXPECT_EQ(outer, first);
            ASSERT_TRUE(frame.close());
        }
    }
}

// A window stored maximised on a larger screen starts maximised; made normal again, it takes its
// stored normal geometry fitted into the available area, frame and all, as a window stored normal
// does at its start.
TEST_F(MainFrame, AMaximisedWindowMadeNormalLiesWithinTheAvailableAreaOfItsScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct SCase
    {
        const char* Name;
        QRect Normal;
        bool Fits;
    };
    const SCase cases[] = {
        {"larger than the screen",
         QRect(area.topLeft() + QPoint(160, 100), area.size() + QSize(320, 200)), false},
        {"partly off the screen", QRect(area.center(), area.size() / 2), true},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        ClearProfile();
        QByteArray placement;
        {
            const std::unique_ptr<CShellApp> shell = StartShell();
            CMainFrame& frame = *shell->GetMainFrame();
            frame.setGeometry(test.Normal);
            QApplication::processEvents();
            ASSERT_EQ(frame.geometry(), test.Normal);
            frame.showMaximized();
            QApplication::processEvents();
            ASSERT_TRUE(frame.isMaximized());
            placement = frame.saveGeometry();
        }
        ClearProfile();
        {
            const std::unique_ptr<QSettings> profile = OpenUserProfile();
            profile->setValue(QStringLiteral("Layout/WindowPlacement"), placement);
            profile->setValue(QStringLiteral("Layout/MainFrameState"), 3);
        }
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        ASSERT_TRUE(frame.isMaximized());
        // Made normal: the window manager gives the window its normal geometry, then the window
        // fits it to the screen.
        frame.showNormal();
        for (int step = 0; step < 2; ++step)
            QApplication::processEvents();
        ASSERT_FALSE(frame.isMaximized());
        const QRect outer = frame.frameGeometry();
        ASSERT_NE(outer, frame.geometry()) << "framed";
        EXPECT_TRUE(area.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        if (test.Fits) {
            EXPECT_EQ(frame.size(), test.Normal.size()) << "moved, not made smaller";
        } else {
            EXPECT_EQ(outer.size(), area.size());
        }
        ASSERT_TRUE(frame.close());
    }
}

TEST_F(MainFrame, AStoredPlacementThatCannotBeUsedFallsBackToTheDefaults)
{
    struct SCase
    {
        const char* Name;
        QByteArray Placement;
        int State;
    };
    QByteArray good;
    {
        const std::unique_ptr<CShellApp> shell = StartShell();
        shell->GetMainFrame()->setGeometry(30, 40, 700, 500);
        good = shell->GetMainFrame()->saveGeometry();
    }
    const SCase cases[] = {
        {"a placement of another kind", QByteArray(44, '\x01'), 1},
        {"stored while minimised", good, 2},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        ClearProfile();
        {
            const std::unique_ptr<QSettings> profile = OpenUserProfile();
            profile->setValue(QStringLiteral("Layout/WindowPlacement"), test.Placement);
            profile->setValue(QStringLiteral("Layout/MainFrameState"), test.State);
            profile->setValue(QStringLiteral("Layout/LeftViewWidth"), 500);
            profile->setValue(QStringLiteral("Layout/RightViewHeight"), 100);
        }
        const std::unique_ptr<CShellApp> shell = StartShell();
        CMainFrame& frame = *shell->GetMainFrame();
        EXPECT_TRUE(frame.isVisible());
        EXPECT_FALSE(frame.isMinimized());
        if (test.State == 2) {
            EXPECT_EQ(frame.geometry(), QRect(30, 40, 700, 500)) << "shown normal";
            // The pane sizes fall back to the defaults.
            EXPECT_NEAR(Left(frame), frame.GetOuterSplitter()->width() / 5, 1);
            EXPECT_EQ(Bottom(frame), CMainFrame::kBottomPaneHeight);
        } else {
            EXPECT_GT(frame.width(), 200);
            EXPECT_GT(frame.height(), 200);
        }
    }
}

TEST_F(MainFrame, TheEditMenuLeavesOutThreeCommandsThatStayHandled)
{
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    frame.hide();
    frame.show();
    QMenu* edit = menutest::OpenBarMenu(frame, QStringLiteral("&Edit"));
    ASSERT_NE(edit, nullptr);
    for (const QAction* action : edit->actions()) {
        const unsigned id = CCommandActions::CommandId(action);
        EXPECT_NE(id, ID_REAPPLY_MATCHES);
        EXPECT_NE(id, ID_VALIDATE_MATCHES);
        EXPECT_NE(id, ID_CHECK_DUPLICATES);
    }
    EXPECT_NE(shell->GetActions().FindAction(ID_CHECK_DUPLICATES), nullptr);
    const QImage image = menutest::GrabWithPopups(frame);
    shots::Save(image, QStringLiteral("shots"), QStringLiteral("shell-frame-edit-menu"));
    // Every row the menu has shows its label in the picture.
    const QPoint popup = edit->geometry().topLeft() - frame.geometry().topLeft();
    for (QAction* action : edit->actions()) {
        if (action->isSeparator())
            continue;
        const QRect row = edit->actionGeometry(action).translated(popup);
        EXPECT_TRUE(image.rect().contains(row)) << action->text().toStdString();
        EXPECT_GT(shots::InkCount(image, row.adjusted(28, 2, 0, -2), 200), 10)
            << action->text().toStdString();
    }
    edit->hide();
}

TEST_F(MainFrame, GalleryOfTheFrameAndItsFileMenu)
{
    // The pictures show the program's own look.
    const int previousMode = CNewMenu::SetDrawMode(9);
    const QString file = Path("wave1.duv");
    WriteCampaignFile(*MakeCampaign(), file);
    const std::unique_ptr<CShellApp> shell = StartShell();
    CMainFrame& frame = *shell->GetMainFrame();
    frame.setGeometry(0, 0, 900, 600);
    for (int i = 12; i >= 1; --i) {
        const QString path = Path(QStringLiteral("R&D %1/s%1.duv").arg(i));
        shell->GetRecentFileList().Add(path);
    }
    ASSERT_TRUE(m_app.OpenDocumentFile(file));
    QApplication::processEvents();
    const QImage plain =
        shots::GrabAndSave(frame, QStringLiteral("shots"), QStringLiteral("shell-frame"));
    // The caption names the file.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("wave1.duv - Plim"));
    // The panes are white below the bars.
    const QWidget* left = frame.GetOuterSplitter()->widget(0);
    const QPoint inside = left->mapTo(&frame, left->rect().center() + QPoint(0, 40));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(plain, inside.x(), inside.y()), Qt::white));

    QMenu* fileMenu = menutest::OpenBarMenu(frame, QStringLiteral("&File"));
    ASSERT_NE(fileMenu, nullptr);
    QStringList items;
    for (const QAction* action : fileMenu->actions()) {
        if (CCommandActions::CommandId(action) >= ID_FILE_MRU_FILE1 &&
            CCommandActions::CommandId(action) <= ID_FILE_MRU_LAST)
            items << action->text();
    }
    ASSERT_EQ(items.size(), 10);
    EXPECT_TRUE(items[0].startsWith(QStringLiteral("&1 "))) << qPrintable(items[0]);
    EXPECT_TRUE(items[9].startsWith(QStringLiteral("1&0 "))) << qPrintable(items[9]);
    EXPECT_TRUE(items[1].contains(QStringLiteral("R&&D 1"))) << qPrintable(items[1]);
    const QImage withMenu = menutest::GrabWithPopups(frame);
    shots::Save(withMenu, QStringLiteral("shots"), QStringLiteral("shell-frame-file-menu"));
    // The ten recent files show in the picture, each row with its label.
    const QPoint popup = fileMenu->geometry().topLeft() - frame.geometry().topLeft();
    int recentRows = 0;
    for (QAction* action : fileMenu->actions()) {
        const unsigned id = CCommandActions::CommandId(action);
        if (id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_LAST)
            continue;
        const QRect row = fileMenu->actionGeometry(action).translated(popup);
        recentRows += withMenu.rect().contains(row) &&
                      shots::InkCount(withMenu, row.adjusted(28, 2, 0, -2), 200) > 10;
    }
    EXPECT_EQ(recentRows, 10);
    fileMenu->hide();
    CNewMenu::SetDrawMode(previousMode);
}
