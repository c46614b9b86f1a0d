#include "views/CampaignTreeView.h"

#include "grid/TitleTip.h"
#include "menus/ContextMenuKey.h"
#include "menus/KeyboardSelection.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <optional>

// The tree's delegate, which also tells how it lays an item out.
class CTextRoomDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Completes the view's option with what the delegate draws of the item: its text, icon
    // and font.
    void CompleteOption(QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        initStyleOption(&option, index);
    }
};

CCampaignTreeView::CCampaignTreeView(QWidget* parent)
    : QTreeView(parent), m_delegate(new CTextRoomDelegate(this))
{
    setItemDelegate(m_delegate);
    viewport()->setMouseTracking(true);
    ShowInactiveSelection(*this);
}

void CCampaignTreeView::doItemsLayout()
{
    // The rows were filled again, expanded or collapsed: another text may lie under the tip.
    HideTitleTip();
    QTreeView::doItemsLayout();
}

void CCampaignTreeView::SelectCurrentItem()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection || !model())
        return;
    QModelIndex current = currentIndex();
    if (!current.isValid())
        current = model()->index(0, 0);
    if (!current.isValid())
        return;
    if (!selection->isSelected(current))
        selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    // Also an item selected already: the rows may have been scrolled away from it.
    scrollTo(current);
}

void CCampaignTreeView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    if (CameByKeyOrProgram(*event))
        SelectCurrentItem();
}

QStyleOptionViewItem CCampaignTreeView::ItemOption(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    m_delegate->CompleteOption(option, index);
    return option;
}

QRect CCampaignTreeView::TextRoom(const QStyleOptionViewItem& option) const
{
    // The style draws the text inside a margin on each side of its text rectangle.
    const QStyle* style = this->style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return text.adjusted(margin, 0, -margin, 0);
}

void CCampaignTreeView::TrackTitleTip(const QPoint& point)
{
    if (m_titleTip)
        m_titleTip->OnMouseMove(CPoint(point));
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return;
    const QStyleOptionViewItem option = ItemOption(index);
    if (!option.rect.contains(point))
        return;
    if (!m_titleTip)
        m_titleTip = new CTitleTip(viewport());
    m_titleTip->Show(CRect(TextRoom(option)), option.text, CRect(option.rect), option.font);
}

void CCampaignTreeView::HideTitleTip()
{
    if (m_titleTip)
        m_titleTip->Hide();
}

bool CCampaignTreeView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // A window system may tell that the pointer left for the tip shown under it: the tip
        // stays while the pointer is over its item.
        if (!(m_titleTip && m_titleTip->IsPointerOverHoverRect()))
            HideTitleTip();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        HideTitleTip();
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

void CCampaignTreeView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton)
        TrackTitleTip(event->position().toPoint());
    else
        HideTitleTip();
}

void CCampaignTreeView::keyPressEvent(QKeyEvent* event)
{
    HideTitleTip();
    if (const std::optional<bool> next = LeaveControlDirection(*event)) {
        QAbstractScrollArea::focusNextPrevChild(*next);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CCampaignTreeView::scrollContentsBy(int dx, int dy)
{
    HideTitleTip();
    QTreeView::scrollContentsBy(dx, dy);
}
