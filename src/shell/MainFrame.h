#pragma once

#include "menus/NewFrameWnd.h"
#include "res/MenuTables.h"
#include "shell/LockKeys.h"
#include "shell/ShellPanes.h"

#include <QMargins>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class CCommandActions;
class CFlatSplitterWnd;
class CNewToolBar;
class QLabel;

// The main window: the main menu, three toolbars side by side in one row (the main one, the
// reconciliation page's and the options one), a status bar with the message pane, the language
// pane and, where the platform tells their state, the lock-key panes, and two flat splitters
// holding the three panes: the campaign tree on the left, the right-hand host above the
// property pane on the right. A change of the window's size goes to the right-hand host; the
// campaign tree and the property pane keep the sizes the user chose, squeezed only while the
// window is too small for them. F6 and Shift+F6 move the keyboard from pane to pane, and the
// keyboard is never lost: when the widget that has it goes away, the campaign tree takes it.
class CMainFrame : public CNewFrameWnd
{
    Q_OBJECT

public:
    // The property pane's height at the first start.
    static constexpr int kBottomPaneHeight = 240;

    // Builds the menu, toolbars, status bar and splitters with the panes (the frame owns them).
    CMainFrame(CCommandActions& actions, std::unique_ptr<IShellPanes> panes,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    IShellPanes& GetPanes() const { return *m_panes; }
    CFlatSplitterWnd* GetOuterSplitter() const { return m_outer; }
    CFlatSplitterWnd* GetInnerSplitter() const { return m_inner; }
    CNewToolBar* GetToolBar(int index) const { return m_toolBars[index]; }
    QLabel* GetMessagePane() const { return m_messagePane; }
    QLabel* GetLanguagePane() const { return m_languagePane; }

    // The caps-lock, num-lock and scroll-lock panes after the language pane: "CAP", "NUM" and
    // "SCRL" while the key is on, blank while off. They are there only with a reader (the
    // platform's, from the start); an empty reader takes them away.
    enum ELockKey : int
    {
        CapsLockPane = 0,
        NumLockPane = 1,
        ScrollLockPane = 2
    };
    void SetLockKeyReader(LockKeyReader reader);
    // Reads the lock keys into their panes (done every fifth of a second while there is a
    // reader).
    void UpdateLockKeyPanes();
    // A lock-key pane; null when there are none.
    QLabel* GetLockKeyPane(ELockKey key) const { return m_lockKeyPanes[key]; }

    // Asked on every close request; a false answer keeps the window open.
    void SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }

    // Puts the window, still hidden, where the last run left it ("Layout"/"WindowPlacement";
    // a minimised one shows normal), so that the dialogs of the start centre on it; a placement
    // that cannot be used is ignored. A window larger than the available area of its screen, or
    // partly off it, is fitted into that area, its frame included once the window manager has
    // framed it.
    void RestorePlacement();
    // Shows the window the first time, then sets the panes' sizes: those they stored, or (at the
    // first start, or after a minimised placement) a campaign tree of a fifth of the width and a
    // property pane of kBottomPaneHeight; then each pane applies its own layout. These are the
    // sizes chosen until the user drags a splitter; every size the window takes gives the
    // chosen ones back as far as it has the room (the window manager's maximising after the
    // window is shown among them, and a window grown again after it was made small), and a
    // property pane hidden by its button, or shut or folded away by its bar, stays so. A property
    // pane hidden when the last run ended ("Layout"/"PropertyPaneHidden") starts hidden.
    void ShowFirstTime();
    // Writes the window's placement, whether the property pane is hidden, and has each pane store
    // its size (profile section "Layout"); done when the window closes. Each pane stores the size
    // it has at the chosen split: a pane that the window squeezed, hid or folded away stores the
    // size the user chose for it.
    void SaveLayout();

    // The document's title in the window's caption.
    void SetDocumentTitle(const QString& title);

    // Gives the keyboard to the campaign tree with its current item selected (the campaign when
    // none is current), as at the start; with the tree folded away, to the first pane the window
    // shows. Done after New and Open, and whenever the widget that had the keyboard went away.
    void GiveKeyboardToCampaignTree();

Q_SIGNALS:
    // The window was closed (its close request accepted): the program ends.
    void Closed();

protected:
    bool event(QEvent* event) override;
    // Tab and Shift+Tab, and Ctrl+Tab out of a grid, go along the window's focus order past the
    // widgets out of sight: a pane folded away or hidden by its splitter is moved out of sight,
    // not hidden, and would take the keyboard where the user cannot see it.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Takes the commands of the main menu's groups that the menu bar leaves out (the Edit menu's
    // matching checks) out of the bar's menus; done each time the window shows.
    void TrimMenuBar();
    // The menu bar's pop-up that holds the group; null when the bar has none.
    CNewMenu* FindBarPopup(EPlace group);
    // Grows a placement smaller than the panes need to the window's least size.
    void TakeLeastSize();
    // Sets the window's least size: what the bars and the panes need, within the available area
    // of the screen the window is on.
    void UpdateLeastSize();
    // The window manager's frame around the window; none until the window manager has framed it.
    QMargins FrameMargins() const;
    // Makes the window, its frame included, no larger than the available area of its screen and
    // moves it onto that area. A maximised, full-screen or minimised window is left as it is.
    void FitToScreen();
    // Fits the window to the screen once it has the geometry the window manager gives back to a
    // window made normal again.
    void FitWhenNormal();
    // The splitters' sizes at the chosen split for the window's present size: the campaign tree
    // its chosen width, the property pane its chosen height (none while hidden), the right-hand
    // column and host what is left. Before the first show, the sizes the splitters have.
    QList<int> OuterSplit() const;
    QList<int> InnerSplit() const;
    // Sets the splitters to the chosen split; a window too small for it squeezes the panes.
    void ApplyPaneSizes();
    // The property pane was hidden or shown by its button: shown again, it takes its chosen
    // height.
    void PropertyPaneToggled();
    // The widgets F6 and Shift+F6 move the keyboard between, in their cycle's order: those of
    // the campaign tree, of the right-hand host's page (the question tree, or the reconciliation
    // page's question grid then its response grid) and of the property pane that take the
    // keyboard by Tab, each pane's in the window's focus order. A widget inside another one (an
    // open in-place editor) is not one, nor one the window does not show (a hidden page, a pane
    // folded away or hidden).
    QList<QWidget*> KeyboardPanes() const;
    // Gives the keyboard to the next or the previous of those from the one that holds it,
    // wrapping; from outside them, to the first or the last.
    void MoveToPane(bool next);
    // Follows the keyboard: the widget of this window that takes it is watched until another one
    // does; the keyboard gone to nothing or to a widget out of sight is checked.
    void OnFocusChanged(QWidget* now);
    // Checks the keyboard once the events at hand are done (once however often asked).
    void QueueKeyboardCheck();
    // While the window is active and no menu or dialog has the keyboard: a keyboard that went to
    // nothing or to a widget the window does not show (hidden, deleted, its page replaced, its
    // pane folded away), or whose widget went while the window was not active, goes to the
    // campaign tree. A widget that took it since keeps it.
    void CheckKeyboard();

    std::unique_ptr<IShellPanes> m_panes;
    // The widget of this window that last had the keyboard, which it gets back when it is active
    // again; null once deleted.
    QPointer<QWidget> m_keyboardWidget;
    bool m_hadKeyboardWidget = false;
    // That widget went while the window was not active: the keyboard goes to the campaign tree.
    bool m_keyboardLost = false;
    bool m_keyboardCheckQueued = false;
    QMetaObject::Connection m_focusWatch;
    CFlatSplitterWnd* m_outer = nullptr;
    CFlatSplitterWnd* m_inner = nullptr;
    CNewToolBar* m_toolBars[3] = {};
    QLabel* m_messagePane = nullptr;
    QLabel* m_languagePane = nullptr;
    QLabel* m_lockKeyPanes[3] = {};
    LockKeyReader m_lockKeyReader;
    QTimer m_lockKeyTimer;
    std::function<bool()> m_closeQuery;
    bool m_placementRestored = false;
    // The placement was stored while minimised: the panes take their default sizes.
    bool m_wasMinimised = false;
    // The campaign tree's width and the property pane's height chosen: those the first show
    // gives them, then where the user last dragged the splitter. A size the window forces on
    // the panes does not change them, nor a drag that folded the tree away or shut the pane.
    int m_leftWidth = 0;
    int m_bottomHeight = kBottomPaneHeight;
    // The tree folded away by its bar; the property pane hidden, by its button or its bar.
    bool m_leftFolded = false;
    bool m_bottomHidden = false;
    // The placement was fitted to the screen before the window had a frame: it is fitted again
    // when the window is first exposed, framed.
    bool m_fitWhenFramed = false;
    // The window has been made normal again after it was maximised or full-screen: it is fitted
    // to the screen when the window manager gives it its normal geometry.
    bool m_fitWhenNormal = false;
    // The first show has set the panes' sizes.
    bool m_paneSizesSet = false;
};
