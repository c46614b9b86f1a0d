/*
 * Holds property pages in a dialog and shows them either as tabs or, in tree mode, as a tree of
 * captions beside a frame whose stacked widget shows the chosen page. Pages added before the
 * dialog is built are only stored. EnsureCreated runs on the first show or from DoModal, builds
 * the widgets once, and from then on SetTreeViewMode refuses changes. Each caption is split on
 * "::" into tree levels; a page's node stores its index under PageRole, and grouping nodes store
 * -1. Before leaving a page, the sheet calls that page's OnKillActive, and m_inSelChange keeps the
 * tree's currentItemChanged handler from reacting to selections the sheet makes itself.
 */
#include "controls/TreePropSheet.h"

#include "controls/ControlDialogs.h"
#include "controls/PropPageFrame.h"
#include "grid/LogFont.h"
#include "menus/KeyboardSelection.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace TreePropSheet {

namespace {
// The item data role that holds a node's page index; nodes made only to group others hold -1,
// which PageIndexOf and the range checks treat as no page.
constexpr int PageRole = Qt::UserRole;

// The height of a tab of the desktop's tab bars: the caption bar takes it.
int TabHeight()
{
    // A throwaway bar with one empty tab is measured, so the height follows the current style and
    // font rather than a fixed number.
    QTabBar bar;
    bar.addTab(QString());
    return bar.tabRect(0).height();
}

// The rows of the page tree, with some air between them.
class CPageTreeRows final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Six pixels are added to the style's own row height; for example, a 20-pixel row becomes
        // 26.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 6);
    }
};
} // namespace

CPropertyPage::CPropertyPage(const QString& caption, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(caption);
}

CTreePropSheet::CTreePropSheet(const QString& title, QWidget* parent, int selectPage)
    : QDialog(parent), m_selectPage(selectPage)
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CTreePropSheet::~CTreePropSheet()
{
    // The frame object comes from CreatePageFrameObject and stays null unless tree mode was built,
    // in which case the delete does nothing.
    delete m_frame;
}

CPropertyPage* CTreePropSheet::GetPage(int index) const
{
    // Any index out of range, including the -1 used for no active page, gives null, and callers
    // use that as their validity test.
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

// The second argument is ignored. The sheet becomes the page's parent, and the page stays hidden
// until a tab or ShowPage shows it.
void CTreePropSheet::AddPage(CPropertyPage* page, int)
{
    if (!page)
        return;
    m_pages.push_back(page);
    page->setParent(this);
    page->hide();
    if (!m_created)
        return;
    if (m_tabs) {
        m_tabs->addTab(page, page->GetCaption());
        return;
    }
    m_stack->addWidget(page);
    // Rebuilding clears the tree and with it the current item, so the active page's node is
    // selected again afterwards.
    RebuildPageTree();
    SelectTreeItemForPage(m_active);
}

void CTreePropSheet::RemovePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return;
    m_pages.erase(m_pages.begin() + index);
    // Later indices shift down by one; for example, with page 3 active, removing page 1 makes it
    // page 2. Removing the active page leaves none active.
    if (m_active == index)
        m_active = -1;
    else if (m_active > index)
        --m_active;
    delete page;
    if (m_created && !m_tabs) {
        RebuildPageTree();
        SelectTreeItemForPage(m_active);
        UpdatePageCaption();
    }
}

// Only allowed before the widgets exist. The caption and image flags are taken only when tree mode
// is turned on; otherwise their earlier values stay.
bool CTreePropSheet::SetTreeViewMode(bool treeMode, bool pageCaption, bool treeImages)
{
    if (m_created)
        return false;
    m_treeMode = treeMode;
    if (treeMode) {
        m_showPageCaption = pageCaption;
        m_treeImages = treeImages;
    }
    return true;
}

// The format is used for the frame's message whenever the current tree node has no page showing,
// and it is applied at once if the tree is already built.
void CTreePropSheet::SetEmptyPageText(const QString& format)
{
    m_emptyPageText = format;
    if (m_created && !m_tabs)
        UpdatePageCaption();
}

QString CTreePropSheet::FormatEmptyPageMessage(const QString& format, const QString& caption)
{
    // The caption of the current node is the only argument handed to FormatString.
    return FormatString(format, {caption});
}

QTreeWidget* CTreePropSheet::CreatePageTreeControl()
{
    // Made without a parent; EnsureCreated reparents it to the sheet.
    auto* tree = new QTreeWidget();
    ShowInactiveSelection(*tree);
    return tree;
}

CPropPageFrame* CTreePropSheet::CreatePageFrameObject()
{
    return new CPropPageFrameDefault();
}

void CTreePropSheet::showEvent(QShowEvent* event)
{
    // Built before the base handles the show, so the widgets exist before the first paint.
    EnsureCreated();
    QDialog::showEvent(event);
}

void CTreePropSheet::EnsureCreated()
{
    if (m_created)
        return;
    // Set first so a second call returns at once; from here AddPage, RemovePage and SetActivePage
    // work on the built widgets.
    m_created = true;
    auto* layout = new QVBoxLayout(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CTreePropSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CTreePropSheet::reject);

    if (!m_treeMode) {
        m_tabs = new QTabWidget(this);
        for (CPropertyPage* page : m_pages)
            m_tabs->addTab(page, page->GetCaption());
        // In tab mode m_active simply follows the tab index, and switching tabs does not consult
        // OnKillActive.
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { m_active = index; });
        layout->addWidget(m_tabs, 1);
        layout->addWidget(m_buttons);
        // An invalid m_selectPage leaves the tab widget's own current index, which is -1 when
        // there are no pages.
        if (GetPage(m_selectPage))
            m_tabs->setCurrentIndex(m_selectPage);
        m_active = m_tabs->currentIndex();
        return;
    }

    auto* body = new QHBoxLayout();
    body->setSpacing(5);
    m_pageTree = CreatePageTreeControl();
    m_pageTree->setParent(this);
    m_pageTree->setObjectName(QStringLiteral("PageTree"));
    m_pageTree->setHeaderHidden(true);
    m_pageTree->setRootIsDecorated(true);
    // Five pixels less than m_treeWidth, matching the row's spacing of 5, so the tree and the gap
    // together take m_treeWidth.
    m_pageTree->setFixedWidth(m_treeWidth - 5);
    m_pageTree->setFont(NamedFont(QStringLiteral("MS Shell Dlg 2"), 16));
    m_pageTree->setItemDelegate(new CPageTreeRows(m_pageTree));
    body->addWidget(m_pageTree);

    m_frame = CreatePageFrameObject();
    m_frame->Create(QRect(), this, 0xFFFF);
    m_frame->SetCaptionVisible(m_showPageCaption);
    m_frame->SetCaptionHeight(TabHeight());
    // The stack lives inside the frame's window and stays hidden until ShowPage; its visibility is
    // what DeactivateCurrentPage, SetActivePage and UpdatePageCaption read as "a page is showing".
    m_stack = new QStackedWidget(m_frame->GetWindow());
    for (CPropertyPage* page : m_pages)
        m_stack->addWidget(page);
    m_stack->hide();
    body->addWidget(m_frame->GetWindow(), 1);
    layout->addLayout(body, 1);
    layout->addWidget(m_buttons);

    connect(m_pageTree, &QTreeWidget::currentItemChanged, this,
            &CTreePropSheet::OnTreeCurrentChanged);
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(next, &QShortcut::activated, this, &CTreePropSheet::SelectNextTreePage);
    // Both key forms are bound, since Ctrl+Shift+Tab can arrive as either Tab or Backtab with
    // Shift.
    for (const QKeyCombination keys :
         {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab}) {
        auto* previous = new QShortcut(QKeySequence(keys), this);
        connect(previous, &QShortcut::activated, this, &CTreePropSheet::SelectPreviousTreePage);
    }

    // The order matters: the tree must exist before a page's node can be selected, and with no
    // valid m_selectPage, m_active stays -1 so no node is selected and the caption step does
    // nothing.
    RebuildPageTree();
    if (GetPage(m_selectPage))
        SetActivePage(m_selectPage);
    SelectTreeItemForPage(m_active);
    UpdatePageCaption();
    // At least m_treeWidth + 420 by 360 pixels, larger if the layout asks for more.
    resize(sizeHint().expandedTo(QSize(m_treeWidth + 420, 360)));
}

int CTreePropSheet::PageIndexOf(const QTreeWidgetItem* node)
{
    // A null node counts as no page.
    return node ? node->data(0, PageRole).toInt() : -1;
}

// Cuts the first level off path and returns it, leaving the rest in path. A "::" preceded by an
// odd number of backslashes is escaped; for example, "A\::B::C" returns "A::B" and leaves "C".
// With no real separator, the whole string is returned and path becomes empty.
QString CTreePropSheet::SplitCaptionPath(QString& path)
{
    const QString separator = QStringLiteral("::");
    qsizetype at = path.indexOf(separator);
    // A separator at position 0 cannot be escaped, so the loop only runs for at > 0; such a path
    // yields an empty first level.
    while (at > 0) {
        qsizetype backslashes = 0;
        while (at - backslashes > 0 && path[at - backslashes - 1] == u'\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            break;
        at = path.indexOf(separator, at + 1);
    }
    if (at < 0) {
        const QString last = path;
        path.clear();
        return last;
    }
    QString level = path.left(at);
    path = path.mid(at + separator.size());
    level.replace(QStringLiteral("\\::"), separator);
    level.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return level;
}

// Walks or builds one level per call, matching children by their text. New nodes start with no
// page. "General::Fonts" gives a top-level "General" with a child "Fonts". An empty caption gives
// a node with empty text. Two pages with the same caption share one node.
QTreeWidgetItem* CTreePropSheet::FindOrInsertTreeItem(QString path, QTreeWidgetItem* parent)
{
    QString level = SplitCaptionPath(path);
    // A path starting with the separator has an empty first level: it names no node.
    while (level.isEmpty() && !path.isEmpty())
        level = SplitCaptionPath(path);
    QTreeWidgetItem* node = nullptr;
    // A null parent means the top level of the tree.
    const int count = parent ? parent->childCount() : m_pageTree->topLevelItemCount();
    for (int i = 0; i < count && !node; ++i) {
        QTreeWidgetItem* child = parent ? parent->child(i) : m_pageTree->topLevelItem(i);
        if (child->text(0) == level)
            node = child;
    }
    if (!node) {
        node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pageTree);
        node->setText(0, level);
        node->setData(0, PageRole, -1);
    }
    if (path.isEmpty())
        return node;
    return FindOrInsertTreeItem(path, node);
}

void CTreePropSheet::RebuildPageTree()
{
    if (!m_pageTree)
        return;
    const bool wasInChange = m_inSelChange;
    // Clearing and inserting items would fire currentItemChanged; with the flag raised,
    // OnTreeCurrentChanged ignores them. The old value is restored so that a caller already inside
    // a change keeps its guard.
    m_inSelChange = true;
    m_pageTree->clear();
    for (int i = 0; i < GetPageCount(); ++i) {
        // When captions repeat, the later page's index overwrites the earlier one on the shared
        // node.
        if (QTreeWidgetItem* node = FindOrInsertTreeItem(m_pages[size_t(i)]->GetCaption(), nullptr))
            node->setData(0, PageRole, i);
    }
    m_pageTree->expandAll();
    m_inSelChange = wasInChange;
    // The tree is at least as wide as the sheet gives it, and wider where a caption would not
    // fit: a font of this desktop may be wider than the one the width was chosen for.
    const int needed = static_cast<const QAbstractItemView*>(m_pageTree)->sizeHintForColumn(0) +
                       2 * m_pageTree->frameWidth() + 8;
    m_pageTree->setFixedWidth(std::max(m_treeWidth - 5, needed));
}

// Searches depth first, in order: start, its descendants, then each following sibling with its
// descendants. For a page out of range it returns null at once, so a -1 active page never matches
// a grouping node.
QTreeWidgetItem* CTreePropSheet::FindTreeItemForPage(int page, QTreeWidgetItem* start) const
{
    if (page < 0 || page >= GetPageCount() || !start)
        return nullptr;
    for (QTreeWidgetItem* node = start; node;) {
        if (PageIndexOf(node) == page)
            return node;
        if (node->childCount() > 0) {
            if (QTreeWidgetItem* found = FindTreeItemForPage(page, node->child(0)))
                return found;
        }
        QTreeWidgetItem* parent = node->parent();
        const int index =
            parent ? parent->indexOfChild(node) : m_pageTree->indexOfTopLevelItem(node);
        const int siblings = parent ? parent->childCount() : m_pageTree->topLevelItemCount();
        node = index + 1 < siblings
                   ? (parent ? parent->child(index + 1) : m_pageTree->topLevelItem(index + 1))
                   : nullptr;
    }
    return nullptr;
}

void CTreePropSheet::SelectTreeItemForPage(int page)
{
    if (!m_pageTree)
        return;
    // Starting from the first top-level item covers the whole tree. The guard keeps the selection
    // from deactivating or showing pages.
    if (QTreeWidgetItem* node = FindTreeItemForPage(page, m_pageTree->topLevelItem(0))) {
        const bool wasInChange = m_inSelChange;
        m_inSelChange = true;
        m_pageTree->setCurrentItem(node);
        m_inSelChange = wasInChange;
    }
}

// Returns true when no page is showing. If the page's OnKillActive refuses, it returns false and
// the page stays shown and active; otherwise the stack is hidden and no page is active. Used only
// in tree mode, where m_stack exists.
bool CTreePropSheet::DeactivateCurrentPage()
{
    CPropertyPage* page = GetPage(m_active);
    if (!page || !m_stack->isVisible())
        return true;
    if (!page->OnKillActive())
        return false;
    m_stack->hide();
    m_active = -1;
    return true;
}

// The caller must pass a valid index in tree mode after creation.
void CTreePropSheet::ShowPage(int index)
{
    m_active = index;
    m_stack->setCurrentWidget(m_pages[size_t(index)]);
    m_pages[size_t(index)]->show();
    m_stack->show();
}

// Returns false for an invalid index or when the current page refuses to be left. Before creation
// the index is only remembered for EnsureCreated; in tab mode m_active follows through the
// currentChanged connection.
bool CTreePropSheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    if (m_tabs) {
        m_tabs->setCurrentIndex(index);
        return true;
    }
    if (!m_created) {
        m_selectPage = index;
        return true;
    }
    if (index == m_active && m_stack->isVisible())
        return true;
    if (!DeactivateCurrentPage())
        return false;
    ShowPage(index);
    SelectTreeItemForPage(index);
    UpdatePageCaption();
    return true;
}

// Moving to a grouping node hides the current page, and the frame then shows the empty-page
// message. If the current page refuses to be left, the previous node is selected again while the
// guard is still up, so the handler does not run a second time.
void CTreePropSheet::OnTreeCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (m_inSelChange)
        return;
    m_inSelChange = true;
    const int page = PageIndexOf(current);
    bool done = true;
    if (page >= 0 && page < GetPageCount()) {
        if (page != m_active || !m_stack->isVisible()) {
            done = DeactivateCurrentPage();
            if (done)
                ShowPage(page);
        }
    } else {
        done = DeactivateCurrentPage();
    }
    if (!done && previous)
        m_pageTree->setCurrentItem(previous); // the page keeps the focus
    // Keyboard focus goes back to the tree after any change.
    m_pageTree->setFocus(Qt::OtherFocusReason);
    m_inSelChange = false;
    // Runs after the guard is lowered, so it reads the final state.
    UpdatePageCaption();
}

void CTreePropSheet::UpdatePageCaption()
{
    if (!m_pageTree || !m_frame)
        return;
    // The caption is the current node's own text, which is only the last level of the page's path.
    const bool realPage = GetPage(m_active) && m_stack->isVisible();
    QTreeWidgetItem* node = m_pageTree->currentItem();
    if (!node)
        return;
    const QString caption = node->text(0);
    if (!realPage)
        m_frame->SetMessageText(FormatEmptyPageMessage(m_emptyPageText, caption));
    if (m_frame->IsCaptionVisible())
        m_frame->SetCaption(caption);
}

void CTreePropSheet::SelectNode(QTreeWidgetItem* node)
{
    if (node)
        m_pageTree->setCurrentItem(node);
}

// Moves to the next node in depth-first order: the first child, or else the next sibling of the
// nearest ancestor that has one, wrapping to the first top-level item. Grouping nodes are stops
// too. Tab mode just steps the index with wrap-around.
void CTreePropSheet::SelectNextTreePage()
{
    if (!m_created)
        return;
    if (m_tabs) {
        if (m_tabs->count() > 0)
            m_tabs->setCurrentIndex((m_tabs->currentIndex() + 1) % m_tabs->count());
        return;
    }
    QTreeWidgetItem* node = m_pageTree->currentItem();
    if (!node)
        return;
    QTreeWidgetItem* next = nullptr;
    if (node->childCount() > 0) {
        next = node->child(0);
    } else {
        for (QTreeWidgetItem* at = node; at && !next; at = at->parent()) {
            QTreeWidgetItem* parent = at->parent();
            const int index =
                parent ? parent->indexOfChild(at) : m_pageTree->indexOfTopLevelItem(at);
            const int siblings = parent ? parent->childCount() : m_pageTree->topLevelItemCount();
            if (index + 1 < siblings)
                next = parent ? parent->child(index + 1) : m_pageTree->topLevelItem(index + 1);
        }
    }
    SelectNode(next ? next : m_pageTree->topLevelItem(0));
}

// The reverse of SelectNextTreePage. The deepest last descendant of the previous sibling, or the
// parent for a first child, or for the first top-level item the deepest last node of the whole
// tree. In tab mode, index 0 of 4 goes to 3.
void CTreePropSheet::SelectPreviousTreePage()
{
    if (!m_created)
        return;
    if (m_tabs) {
        const int count = m_tabs->count();
        if (count > 0)
            m_tabs->setCurrentIndex((m_tabs->currentIndex() + count - 1) % count);
        return;
    }
    QTreeWidgetItem* node = m_pageTree->currentItem();
    if (!node)
        return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent ? parent->indexOfChild(node) : m_pageTree->indexOfTopLevelItem(node);
    QTreeWidgetItem* previous = nullptr;
    if (index > 0) {
        previous = parent ? parent->child(index - 1) : m_pageTree->topLevelItem(index - 1);
    } else if (parent) {
        SelectNode(parent);
        return;
    } else {
        previous = m_pageTree->topLevelItem(m_pageTree->topLevelItemCount() - 1);
    }
    while (previous && previous->childCount() > 0)
        previous = previous->child(previous->childCount() - 1);
    SelectNode(previous);
}

int CTreePropSheet::DoModal()
{
    EnsureCreated();
    // The widgets are built first, so the modal run starts with the pages in place.
    return GetControlDialogs().RunModal(*this);
}

void CTreePropSheet::accept()
{
    // OK is refused while the active page's OnKillActive returns false; this also holds in tab
    // mode.
    if (CPropertyPage* page = GetPage(m_active); page && !page->OnKillActive())
        return;
    done(IDOK);
}

void CTreePropSheet::reject()
{
    done(IDCANCEL);
}

} // namespace TreePropSheet
