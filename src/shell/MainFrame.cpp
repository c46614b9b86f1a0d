#include "shell/MainFrame.h"

#include "app/OptionsProfile.h"
#include "controls/FlatSplitterWnd.h"
#include "menus/ColorRef.h"
#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "menus/NewMenu.h"
#include "menus/NewToolBar.h"
#include "res/CommandIds.h"
#include "res/MenuTables.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>

namespace {

const QString kPlacementKey = QStringLiteral("Layout/WindowPlacement");
const QString kStateKey = QStringLiteral("Layout/MainFrameState");
const QString kPropertyPaneHiddenKey = QStringLiteral("Layout/PropertyPaneHidden");

// Whether the window shows some of the widget: a pane that a splitter shut is moved out of sight,
// not hidden.
bool IsInSight(const QWidget& widget)
{
    if (!widget.isVisible())
        return false;
    // The widget's rectangle, cut by each of its parents' in turn.
    QRect shown = widget.rect();
    for (const QWidget* child = &widget; !shown.isEmpty() && !child->isWindow();
         child = child->parentWidget())
        shown = shown.translated(child->pos()).intersected(child->parentWidget()->rect());
    return !shown.isEmpty();
}

// Whether the window shows the widget and lets it take the keyboard by Tab (a widget that hands
// the keyboard to another one, its focus proxy, does not take it itself).
bool TakesKeyboard(const QWidget& widget)
{
    return widget.isEnabled() && !widget.focusProxy() &&
           (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && IsInSight(widget);
}

// The show commands kept as "MainFrameState".
enum : int
{
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3
};

} // namespace

CMainFrame::CMainFrame(CCommandActions& actions, std::unique_ptr<IShellPanes> panes,
                       QWidget* parent)
    : CNewFrameWnd(parent), m_panes(std::move(panes))
{
    setObjectName(QStringLiteral("MainFrame"));
    LoadFrameMenu(IDR_MAINFRAME, actions);

    // Three toolbars in one row at the top.
    const unsigned bars[3] = {IDR_MAINFRAME, IDR_RECONCILIATION_BAR, IDR_OPTIONS_BAR};
    for (int i = 0; i < 3; ++i) {
        m_toolBars[i] = new CNewToolBar(this);
        m_toolBars[i]->setObjectName(QStringLiteral("ToolBar%1").arg(bars[i]));
        m_toolBars[i]->LoadToolBarResource(bars[i], actions);
        addToolBar(Qt::TopToolBarArea, m_toolBars[i]);
    }
    GetMenu().LoadToolBar(IDR_MAINFRAME, MainMenuIconCommands(), menus::RGB(192, 192, 192));

    // The message pane, then the language pane, whose text the update pass of its command sets.
    m_messagePane = new QLabel(LoadString(IDS_READY));
    m_messagePane->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_messagePane, 1);
    QAction* language = actions.Action(ID_INDICATOR_LANGUAGE);
    m_languagePane = new QLabel(language->text());
    m_languagePane->setObjectName(QStringLiteral("LanguagePane"));
    m_languagePane->setTextFormat(Qt::PlainText);
    m_languagePane->setAlignment(Qt::AlignCenter);
    m_languagePane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_languagePane->setMinimumWidth(m_languagePane->fontMetrics().horizontalAdvance(
                                        QStringLiteral("English (United Kingdom)")) +
                                    8);
    statusBar()->addPermanentWidget(m_languagePane);
    connect(language, &QAction::changed, m_languagePane,
            [this, language] { m_languagePane->setText(language->text()); });
    m_lockKeyTimer.setInterval(200);
    connect(&m_lockKeyTimer, &QTimer::timeout, this, &CMainFrame::UpdateLockKeyPanes);
    SetLockKeyReader(PlatformLockKeyReader());

    // The campaign tree beside a column of the right-hand host over the property pane. The
    // tree and the property pane keep their sizes when the window's size changes.
    m_outer = new CFlatSplitterWnd(Qt::Horizontal, this);
    m_outer->setObjectName(QStringLiteral("OuterSplitter"));
    m_inner = new CFlatSplitterWnd(Qt::Vertical, m_outer);
    m_inner->setObjectName(QStringLiteral("InnerSplitter"));
    m_outer->addWidget(m_panes->GetPaneWidget(IShellPanes::LeftPane));
    m_outer->addWidget(m_inner);
    m_inner->addWidget(m_panes->GetPaneWidget(IShellPanes::RightPane));
    m_inner->addWidget(m_panes->GetPaneWidget(IShellPanes::BottomPane));
    // Where the user drags a bar is the size chosen for the campaign tree or the property pane
    // (the sizes a small window forces on them are not, nor a drag that moved no bar); a drag
    // that folds the tree away or shuts the property pane keeps the size chosen before it.
    connect(m_outer, &CFlatSplitterWnd::BarDragged, this, [this] {
        const int width = m_outer->sizes().at(0);
        m_leftFolded = width == 0;
        if (width > 0)
            m_leftWidth = width;
    });
    connect(m_inner, &CFlatSplitterWnd::BarDragged, this, [this] {
        const int height = m_inner->sizes().at(1);
        m_bottomHidden = height == 0;
        if (height > 0)
            m_bottomHeight = height;
    });
    connect(m_inner, &CFlatSplitterWnd::LastRowToggled, this, &CMainFrame::PropertyPaneToggled);
    // Each pane keeps the least size it needs to stay usable, and the window cannot be made
    // smaller than the panes together need. The tree may still be folded away by dragging its
    // bar, and the property pane by its button; the right-hand host stays.
    m_outer->setCollapsible(1, false);
    m_inner->setCollapsible(0, false);
    m_outer->setStretchFactor(0, 0);
    m_outer->setStretchFactor(1, 1);
    m_inner->setStretchFactor(0, 1);
    m_inner->setStretchFactor(1, 0);
    setCentralWidget(m_outer);
    // The window's least size is the panes' within the screen (UpdateLeastSize), which the
    // layout does not bound.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    // The keys a desktop program on Linux moves the keyboard between its panes with. They act
    // before the widget that has the keyboard sees them, so that a grid, which keeps Tab for its
    // cells, lets the keyboard go too.
    for (const auto& [key, next] : {std::pair(QKeySequence(Qt::Key_F6), true),
                                    std::pair(QKeySequence(Qt::SHIFT | Qt::Key_F6), false)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, next = next] { MoveToPane(next); });
    }

    // The keyboard is never lost: see CheckKeyboard. A bar that folds a pane away or hides the
    // property pane may take the widget that has it out of sight.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    for (CFlatSplitterWnd* splitter : {m_outer, m_inner}) {
        connect(splitter, &QSplitter::splitterMoved, this, &CMainFrame::QueueKeyboardCheck);
        connect(splitter, &CFlatSplitterWnd::BarDragged, this, &CMainFrame::QueueKeyboardCheck);
    }
    connect(m_inner, &CFlatSplitterWnd::LastRowToggled, this, &CMainFrame::QueueKeyboardCheck);
}

CMainFrame::~CMainFrame()
{
    // The panes deleted with the window let the keyboard go: nothing is to be checked then.
    disconnect(m_focusWatch);
}

void CMainFrame::SetLockKeyReader(LockKeyReader reader)
{
    m_lockKeyReader = std::move(reader);
    if (!m_lockKeyReader) {
        m_lockKeyTimer.stop();
        for (QLabel*& pane : m_lockKeyPanes) {
            delete pane;
            pane = nullptr;
        }
        return;
    }
    if (!m_lockKeyPanes[0]) {
        const unsigned ids[3] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        const char* names[3] = {"CapsLockPane", "NumLockPane", "ScrollLockPane"};
        for (int i = 0; i < 3; ++i) {
            auto* pane = new QLabel;
            pane->setObjectName(QString::fromLatin1(names[i]));
            pane->setProperty("onText", LoadString(ids[i]));
            pane->setTextFormat(Qt::PlainText);
            pane->setAlignment(Qt::AlignCenter);
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(LoadString(ids[i])) + 8);
            statusBar()->addPermanentWidget(pane);
            m_lockKeyPanes[i] = pane;
        }
    }
    UpdateLockKeyPanes();
    m_lockKeyTimer.start();
}

void CMainFrame::UpdateLockKeyPanes()
{
    if (!m_lockKeyReader || !m_lockKeyPanes[0])
        return;
    const std::optional<SLockKeys> keys = m_lockKeyReader();
    const bool on[3] = {keys && keys->Caps, keys && keys->Num, keys && keys->Scroll};
    for (int i = 0; i < 3; ++i) {
        QLabel* pane = m_lockKeyPanes[i];
        const QString text = on[i] ? pane->property("onText").toString() : QString();
        if (pane->text() != text)
            pane->setText(text);
    }
}

void CMainFrame::SetDocumentTitle(const QString& title)
{
    setWindowTitle(title + QStringLiteral(" - ") + QApplication::applicationName());
}

void CMainFrame::RestorePlacement()
{
    m_placementRestored = true;
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    const QByteArray placement = profile->value(kPlacementKey).toByteArray();
    if (!placement.isEmpty() && restoreGeometry(placement)) {
        m_wasMinimised = profile->value(kStateKey).toInt() == SW_SHOWMINIMIZED;
    } else {
        // No placement, or one this program cannot take: four fifths of the screen, centred.
        m_wasMinimised = false;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            const QSize size = available.size() * 4 / 5;
            setGeometry(
                QRect(available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                                   (available.height() - size.height()) / 2),
                      size));
        }
    }
    TakeLeastSize();
    // A placement left on a larger screen than this one, or a least size that grew the window
    // past the screen's edge, is fitted into the screen's available area; and again once the
    // window manager's frame around the window is known.
    FitToScreen();
    m_fitWhenFramed = true;
}

void CMainFrame::TakeLeastSize()
{
    // The window takes the least size of its panes before it is first shown, so that what is
    // centred on the window centres on where it appears.
    if (layout())
        layout()->activate();
    UpdateLeastSize();
    resize(size().expandedTo(minimumSize()));
}

QMargins CMainFrame::FrameMargins() const
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void CMainFrame::FitToScreen()
{
    if (isMaximized() || isFullScreen() || isMinimized())
        return;
    const QScreen* where = QGuiApplication::screenAt(frameGeometry().center());
    if (!where)
        where = screen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    const QMargins frame = FrameMargins();
    const QSize fitted = size().boundedTo(area.size().shrunkBy(frame)).expandedTo(minimumSize());
    // The frame is moved onto the area: its right and bottom edges first, so that a window as
    // large as the area ends at its top left.
    QRect outer(frameGeometry().topLeft(), fitted.grownBy(frame));
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    // The window's own rectangle, not its frame's place, is set: before the window manager has
    // framed the window, a place given for the frame would put the window below it, lower by the
    // frame's top at every start.
    const QRect inner = outer.marginsRemoved(frame);
    if (inner != geometry())
        setGeometry(inner);
}

void CMainFrame::FitWhenNormal()
{
    if (!m_fitWhenNormal || isMaximized() || isFullScreen() || isMinimized())
        return;
    m_fitWhenNormal = false;
    // A window manager may send the new size and the new place one after the other: the fit is
    // queued after the first of them, so that it meets the place that comes with it.
    QMetaObject::invokeMethod(this, &CMainFrame::FitToScreen, Qt::QueuedConnection);
}

void CMainFrame::UpdateLeastSize()
{
    if (!layout())
        return;
    // What the bars and the panes need, but never more than the available area of the screen
    // the window is on, its frame included: where the panes cannot fit, the page scrolls or
    // cuts its texts (whole in their tips) rather than the window growing past the screen.
    QSize least = layout()->totalMinimumSize();
    const QScreen* where = screen();
    if (where)
        least = least.boundedTo(where->availableGeometry().size().shrunkBy(FrameMargins()));
    const QRect before = frameGeometry();
    setMinimumSize(least.expandedTo(QSize(0, 0)));
    // A window that its least size made larger is moved back by what it grew past the screen's
    // edges.
    if (!where || !isVisible() || frameGeometry() == before)
        return;
    const QRect area = where->availableGeometry();
    const QRect grown = frameGeometry();
    const int right = std::max(before.right(), area.right());
    const int bottom = std::max(before.bottom(), area.bottom());
    move(grown.topLeft() -
         QPoint(std::max(0, grown.right() - right), std::max(0, grown.bottom() - bottom)));
}

bool CMainFrame::event(QEvent* event)
{
    // The window comes back to the widget that had the keyboard; one that went meanwhile (a step
    // run under a dialog replaced its page) leaves the keyboard to the campaign tree.
    if (event->type() == QEvent::WindowActivate && m_hadKeyboardWidget &&
        (!m_keyboardWidget || !m_keyboardWidget->isVisible())) {
        m_keyboardLost = true;
        QueueKeyboardCheck();
    }
    const bool handled = CNewFrameWnd::event(event);
    // The panes' least sizes changed (a page's columns measured anew, a bar shown).
    if (event->type() == QEvent::LayoutRequest)
        UpdateLeastSize();
    return handled;
}

void CMainFrame::ShowFirstTime()
{
    if (!m_placementRestored)
        RestorePlacement();
    const bool wasMinimised = m_wasMinimised;
    show();
    // The bars take their final sizes before the panes are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (layout())
        layout()->activate();

    // The sizes the campaign tree and the property pane are to have. They keep them whatever
    // the window's size, so they hold while the window still takes its final size (a window
    // manager maximises it only after it is shown). A stored size of 0 (or less) counts as none:
    // a pane of no size would leave the user nothing to find it by.
    int width = -1;
    int height = -1;
    m_panes->ReadLayout(IShellPanes::LeftPane, width, height);
    m_leftWidth = width <= 0 || wasMinimised ? std::max(m_outer->width() / 5, 1) : width;

    int bottomWidth = -1;
    int bottomHeight = -1;
    m_panes->ReadLayout(IShellPanes::RightPane, width, height);
    m_panes->ReadLayout(IShellPanes::BottomPane, bottomWidth, bottomHeight);
    const int innerHeight = m_inner->contentsRect().height() - m_inner->handleWidth();
    m_bottomHeight = kBottomPaneHeight;
    if (!wasMinimised && height != -1) {
        if (bottomHeight > 0)
            m_bottomHeight = bottomHeight;
        else if (innerHeight - height > 0)
            m_bottomHeight = innerHeight - height;
    }
    // A property pane hidden when the last run ended starts hidden; its button shows it at the
    // height stored.
    m_bottomHidden = !wasMinimised && OpenUserProfile()->value(kPropertyPaneHiddenKey).toBool();

    m_paneSizesSet = true;
    ApplyPaneSizes();
    for (IShellPanes::EPane pane :
         {IShellPanes::LeftPane, IShellPanes::RightPane, IShellPanes::BottomPane})
        m_panes->ApplyLayout(pane);
}

QList<int> CMainFrame::OuterSplit() const
{
    if (!m_paneSizesSet)
        return m_outer->sizes();
    const int width = m_outer->contentsRect().width() - m_outer->handleWidth();
    const int left = m_leftFolded ? 0 : m_leftWidth;
    return {left, std::max(width - left, 0)};
}

QList<int> CMainFrame::InnerSplit() const
{
    if (!m_paneSizesSet)
        return m_inner->sizes();
    const int bottom = m_bottomHidden ? 0 : m_bottomHeight;
    const int height = m_inner->contentsRect().height() - m_inner->handleWidth();
    return {std::max(height - bottom, 0), bottom};
}

void CMainFrame::ApplyPaneSizes()
{
    m_outer->setSizes(OuterSplit());
    m_inner->setSizes(InnerSplit());
}

void CMainFrame::PropertyPaneToggled()
{
    m_bottomHidden = m_inner->IsLastRowHidden();
    // Shown again, the pane takes its chosen height, not the one the splitter kept for it (which
    // a small window may have squeezed, or which the pane never had when the bar shut it).
    if (m_paneSizesSet && !m_bottomHidden)
        ApplyPaneSizes();
}

QList<QWidget*> CMainFrame::KeyboardPanes() const
{
    QList<QWidget*> stops;
    for (IShellPanes::EPane pane :
         {IShellPanes::LeftPane, IShellPanes::RightPane, IShellPanes::BottomPane}) {
        const QWidget* paneWidget = m_panes->GetPaneWidget(pane);
        if (!paneWidget || !IsInSight(*paneWidget))
            continue;
        const qsizetype first = stops.size();
        for (QWidget* widget = nextInFocusChain(); widget != this;
             widget = widget->nextInFocusChain()) {
            if (!paneWidget->isAncestorOf(widget) || !TakesKeyboard(*widget))
                continue;
            const auto holds = [widget](const QWidget* stop) { return stop->isAncestorOf(widget); };
            if (std::none_of(stops.cbegin() + first, stops.cend(), holds))
                stops << widget;
        }
    }
    return stops;
}

bool CMainFrame::focusNextPrevChild(bool next)
{
    QWidget* from = focusWidget();
    if (!from)
        return CNewFrameWnd::focusNextPrevChild(next);
    // The widget that has the keyboard is being hidden: the keyboard goes to the campaign tree,
    // not on along the focus order.
    if (!from->isVisible()) {
        QueueKeyboardCheck();
        return true;
    }
    for (QWidget* widget = next ? from->nextInFocusChain() : from->previousInFocusChain();
         widget != from;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (TakesKeyboard(*widget)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void CMainFrame::MoveToPane(bool next)
{
    const QList<QWidget*> stops = KeyboardPanes();
    if (stops.isEmpty())
        return;
    const QWidget* focus = QApplication::focusWidget();
    const qsizetype count = stops.size();
    qsizetype at = -1;
    for (qsizetype i = 0; i < count && at < 0; ++i)
        if (stops[i] == focus || stops[i]->isAncestorOf(focus))
            at = i;
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void CMainFrame::GiveKeyboardToCampaignTree()
{
    // A window not shown yet keeps the keyboard for the tree until it shows.
    const QWidget* tree = m_panes->GetPaneWidget(IShellPanes::LeftPane);
    if (!isVisible() || (tree && IsInSight(*tree))) {
        m_panes->FocusCampaignTree();
        return;
    }
    const QList<QWidget*> stops = KeyboardPanes();
    if (!stops.isEmpty())
        stops.first()->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::OnFocusChanged(QWidget* now)
{
    if (!now) {
        QueueKeyboardCheck();
        return;
    }
    // The keyboard gone to another window (a dialog, a menu) comes back to the widget this one
    // had, which stays watched.
    if (now->window() != this)
        return;
    if (m_keyboardWidget != now) {
        if (m_keyboardWidget)
            m_keyboardWidget->removeEventFilter(this);
        m_keyboardWidget = now;
        now->installEventFilter(this);
    }
    m_hadKeyboardWidget = true;
    if (!IsInSight(*now))
        QueueKeyboardCheck();
}

void CMainFrame::QueueKeyboardCheck()
{
    if (m_keyboardCheckQueued)
        return;
    m_keyboardCheckQueued = true;
    QMetaObject::invokeMethod(this, &CMainFrame::CheckKeyboard, Qt::QueuedConnection);
}

void CMainFrame::CheckKeyboard()
{
    m_keyboardCheckQueued = false;
    // A menu or a dialog that has the keyboard has not lost it: the window gets it back after.
    if (!isActiveWindow() || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this && focus->isVisible() && !IsInSight(*focus)) {
        // A widget just shown may not have its place yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        focus = QApplication::focusWidget();
    }
    const bool lost = m_keyboardLost || !focus ||
                      (focus->window() == this && (!focus->isVisible() || !IsInSight(*focus)));
    m_keyboardLost = false;
    if (lost)
        GiveKeyboardToCampaignTree();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    CNewFrameWnd::resizeEvent(event);
    // Every size the window takes (the window manager's maximising among them) gives the panes
    // their chosen sizes again: a pane squeezed by a smaller size the window had is given back
    // its own where the window has the room.
    if (m_paneSizesSet)
        ApplyPaneSizes();
    FitWhenNormal();
}

void CMainFrame::moveEvent(QMoveEvent* event)
{
    CNewFrameWnd::moveEvent(event);
    FitWhenNormal();
}

void CMainFrame::changeEvent(QEvent* event)
{
    CNewFrameWnd::changeEvent(event);
    // A window made normal again goes back to the geometry it had before it was maximised, which
    // may be one stored on a larger screen; the window manager gives the window that geometry
    // after the window has left the maximised state, and the window is fitted to the screen then.
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen;
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if ((old & large) && !(windowState() & (large | Qt::WindowMinimized)))
            m_fitWhenNormal = true;
    }
}

void CMainFrame::SaveLayout()
{
    const std::unique_ptr<QSettings> profile = OpenUserProfile();
    profile->setValue(kPlacementKey, saveGeometry());
    int state = SW_SHOWNORMAL;
    if (isMinimized())
        state = SW_SHOWMINIMIZED;
    else if (isMaximized())
        state = SW_SHOWMAXIMIZED;
    profile->setValue(kStateKey, state);
    profile->setValue(kPropertyPaneHiddenKey, m_bottomHidden);
    profile->sync();
    // Each pane stores the size it has at the chosen split, which is its own unless the window
    // is too small for that split: it grows by what its splitters' cells grow at that split (the
    // right-hand column's width goes to both panes in it). A tree folded away and a property pane
    // hidden store the size chosen for them, which they come back at.
    const QList<int> outer = OuterSplit();
    const QList<int> inner = InnerSplit();
    const QList<int> outerNow = m_outer->sizes();
    const QList<int> innerNow = m_inner->sizes();
    const QSize growth[3] = {QSize(outer.at(0) - outerNow.at(0), 0),
                             QSize(outer.at(1) - outerNow.at(1), inner.at(0) - innerNow.at(0)),
                             QSize(outer.at(1) - outerNow.at(1), inner.at(1) - innerNow.at(1))};
    for (IShellPanes::EPane pane :
         {IShellPanes::LeftPane, IShellPanes::RightPane, IShellPanes::BottomPane}) {
        const QWidget* widget = m_panes->GetPaneWidget(pane);
        const QSize size = widget ? widget->size() : QSize(0, 0);
        QSize stored = (size + growth[pane]).expandedTo(QSize(0, 0));
        if (pane == IShellPanes::LeftPane && m_leftFolded)
            stored.setWidth(m_leftWidth);
        if (pane == IShellPanes::BottomPane && m_bottomHidden)
            stored.setHeight(m_bottomHeight);
        m_panes->SaveLayout(pane, stored);
    }
}

void CMainFrame::showEvent(QShowEvent* event)
{
    CNewFrameWnd::showEvent(event);
    TrimMenuBar();
    // The least size follows the screen the window is on, and its frame, known once shown.
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &CMainFrame::UpdateLeastSize,
                Qt::UniqueConnection);
        // A window manager frames the window on its way to the screen: the frame is known when
        // the window is first exposed.
        if (m_fitWhenFramed)
            window->installEventFilter(this);
    }
    UpdateLeastSize();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The widget that has the keyboard, or one it lies in, is hidden.
    if (event->type() == QEvent::Hide && watched == m_keyboardWidget)
        QueueKeyboardCheck();
    if (event->type() == QEvent::Expose && watched == windowHandle() && m_fitWhenFramed &&
        windowHandle()->isExposed()) {
        m_fitWhenFramed = false;
        watched->removeEventFilter(this);
        UpdateLeastSize();
        FitToScreen();
    }
    return CNewFrameWnd::eventFilter(watched, event);
}

CNewMenu* CMainFrame::FindBarPopup(EPlace group)
{
    for (const SMenuFrame& frame : GetMenuFrames()) {
        if (frame.Id != IDR_MAINFRAME)
            continue;
        for (const SPopupFrame& popup : frame.Popups) {
            if (std::ranges::find(popup.Groups, group) == popup.Groups.end())
                continue;
            const QList<QAction*> items = menuBar()->actions();
            for (int i = 0; i < int(items.size()); ++i) {
                if (items[i]->menu() && items[i]->text() == QString::fromUtf16(popup.Title))
                    return GetMenu().GetSubMenuAt(i);
            }
        }
    }
    return nullptr;
}

void CMainFrame::TrimMenuBar()
{
    // The commands stay handled.
    for (const SCommandRegistration& command : CCommandRegistry::Instance().GetRegistrations()) {
        for (const SCommandRegistration::SPlace& place : command.Places) {
            if (!IsLeftOutOfMenuBar(place.Place))
                continue;
            if (CNewMenu* popup = FindBarPopup(place.Place))
                popup->RemoveMenuItem(command.Id);
        }
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    SaveLayout();
    CNewFrameWnd::closeEvent(event);
    Q_EMIT Closed();
}
