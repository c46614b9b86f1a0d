/*
 * Implements a flat, single-selection list of rows and columns on top of a tree widget whose
 * top-level items are CItem rows. The public setters wrap their changes in m_quiet, and a CItem
 * remembers each cell's last known check state. That lets OnItemChanged report through
 * CheckboxClicked only a check the user changed. The delegate paints a lone check box in the
 * middle of a centred column, takes clicks at that same spot, and passes a finished label edit to
 * the owner through EndLabelEdit. The mouse handlers run a row drag: a press records the row, a
 * move past the start distance begins the drag and tracks the drop row, and the release emits
 * RowDropped.
 */
#include "controls/XListCtrl.h"

#include "menus/KeyboardSelection.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

// A row: its caller's value, which of its cells take their text from the owner, and the check
// states last known, by which a change the user made is told from one made through the calls.
class CXListCtrl::CItem : public QTreeWidgetItem
{
public:
    // Every row starts enabled, selectable, checkable and editable; editing still opens only
    // through EditLabel, since the list has no edit triggers.
    CItem()
    {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                 Qt::ItemIsEditable);
    }

    QVariant data(int column, int role) const override
    {
        // A callback cell stores no text; its shown text is asked of the owner on each request,
        // with the row's current index and its Data, so a moved row passes its new index. A row
        // not in a list, or a list with no callback set, shows an empty text.
        if (role == Qt::DisplayRole && IsCallback(column)) {
            const auto* list = static_cast<const CXListCtrl*>(treeWidget());
            if (!list || !list->m_textCallback)
                return QString();
            return list->m_textCallback(list->indexOfTopLevelItem(const_cast<CItem*>(this)), column,
                                        Data);
        }
        return QTreeWidgetItem::data(column, role);
    }

    bool IsCallback(int column) const
    {
        // A column never marked, or one past the vector's end, is not a callback cell.
        return column >= 0 && size_t(column) < Callbacks.size() && Callbacks[size_t(column)];
    }
    void SetCallback(int column, bool callback)
    {
        // Grows with false for columns never set: SetCallback(3, true) on an empty vector leaves
        // it as [false, false, false, true].
        if (size_t(column) >= Callbacks.size())
            Callbacks.resize(size_t(column) + 1, false);
        Callbacks[size_t(column)] = callback;
    }
    int KnownCheck(int column) const
    {
        // A column never recorded reads -1, the same as "no check box", so a text change in such a
        // cell matches it and is ignored.
        return size_t(column) < KnownChecks.size() ? KnownChecks[size_t(column)] : -1;
    }
    void SetKnownCheck(int column, int check)
    {
        if (size_t(column) >= KnownChecks.size())
            KnownChecks.resize(size_t(column) + 1, -1);
        KnownChecks[size_t(column)] = check;
    }

    // The caller's value for the row, 0 until SetItemData sets it.
    quintptr Data = 0;
    std::vector<bool> Callbacks;
    std::vector<int> KnownChecks;
};

// Draws the cells; hands the text of a finished label edit to the owner instead of writing it
// into the row.
class CXListCtrl::CLabelDelegate : public QStyledItemDelegate
{
public:
    explicit CLabelDelegate(CXListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    // Rows a little taller than their text, so that check boxes and grid lines do not touch.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 4);
    }

    // Nothing is written to the model; the row keeps its old text and only a line-edit editor
    // emits EndLabelEdit.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            Q_EMIT m_list->EndLabelEdit(index.row(), edit->text());
    }

    // A check box alone in a centred column sits in the middle of its cell: the cell's
    // background is drawn across the whole cell, the box and its clicks in the middle.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (!IsCentredCheck(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The check indicator is removed from the background pass, so the box is drawn only once,
        // by the narrowed paint below.
        background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
        QStyledItemDelegate::paint(painter, CentredCheck(option), index);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Clicks and keys are tested against the same narrowed rectangle that paint draws the box
        // in, so the clickable spot is the visible one.
        return QStyledItemDelegate::editorEvent(
            event, model, IsCentredCheck(index) ? CentredCheck(option) : option, index);
    }

private:
    bool IsCentredCheck(const QModelIndex& index) const
    {
        // The display text is read through CItem::data, so a callback cell with owner text is not
        // treated as a lone check box.
        return index.data(Qt::CheckStateRole).isValid() &&
               index.data(Qt::DisplayRole).toString().isEmpty() &&
               (m_list->headerItem()->textAlignment(index.column()) & Qt::AlignHCenter);
    }

    // The option narrowed to the check box and its margins, in the middle of the cell.
    static QStyleOptionViewItem CentredCheck(const QStyleOptionViewItem& option)
    {
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Example with metrics of 13 for the indicator and 1 for the focus margin: margin 2, width
        // 13 + 4 = 17; in an 80-pixel cell the left edge moves right by (80 - 17) / 2 = 31.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const int width =
            std::min(option.rect.width(),
                     style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) + 2 * margin);
        QStyleOptionViewItem centred = option;
        centred.rect.setLeft(option.rect.left() + (option.rect.width() - width) / 2);
        centred.rect.setWidth(width);
        return centred;
    }

    CXListCtrl* m_list;
};

namespace {

// The list's heading: an image alone in a centred heading sits in its middle, as the check box
// below it does (the style would put it at the left).
class CListHeader : public QHeaderView
{
public:
    explicit CListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // This is only the default; InsertColumn sets each column's own alignment.
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // Only a section with no text and a centred alignment has its image centred; all others
        // keep the style's placement.
        if (option->text.isEmpty() && (option->textAlignment & Qt::AlignHCenter))
            option->iconAlignment = Qt::AlignCenter;
    }
};

// Maps a cell's check state to -1 (no box), 0 (unchecked) or 1 (checked or partially checked).
int CheckOf(const QVariant& state)
{
    if (!state.isValid())
        return -1;
    return state.value<Qt::CheckState>() == Qt::Unchecked ? 0 : 1;
}

} // namespace

CXListCtrl::CXListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    ShowInactiveSelection(*this);
    // With no edit triggers, double clicks and keys never open an editor; EditLabel is the only
    // way in.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CLabelDelegate(this));
    setHeader(new CListHeader(this));
    // The list starts with no columns; InsertColumn adds each one.
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    // The last column fills the width until ApplyColumnPercents takes over sizing.
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, &CXListCtrl::HeaderClicked);
    connect(this, &QTreeWidget::itemChanged, this, &CXListCtrl::OnItemChanged);
}

CXListCtrl::~CXListCtrl() = default;

// The position is clamped into 0..count, so column 7 of a 3-column list becomes 3 and is appended.
// All headings are gathered and set again, because setHeaderLabels replaces the whole list.
int CXListCtrl::InsertColumn(int column, const QString& heading, int width, Qt::Alignment alignment)
{
    const int count = columnCount();
    column = std::clamp(column, 0, count);
    QStringList headings;
    for (int c = 0; c < count; ++c)
        headings << headerItem()->text(c);
    headings.insert(column, heading);
    setColumnCount(count + 1);
    setHeaderLabels(headings);
    // Only the caller's horizontal bits are kept; headings are always centred vertically.
    headerItem()->setTextAlignment(column,
                                   (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    if (width >= 0)
        setColumnWidth(column, width);
    return column;
}

void CXListCtrl::SetColumnToolTip(int column, const QString& text)
{
    if (column >= 0 && column < columnCount())
        headerItem()->setToolTip(column, text);
}

void CXListCtrl::SetColumnWidthPercents(const QList<int>& percents)
{
    m_columnPercents = percents;
    ApplyColumnPercents();
}

// Example: a viewport 402 pixels wide gives 400; percents {50, 30} over three columns give 200 and
// 120, and the last column gets 80. If the second heading needs 150, that column is 150 and the
// last gets 50. A column with no percent given gets 0% and so only its heading's width.
void CXListCtrl::ApplyColumnPercents()
{
    if (m_columnPercents.isEmpty())
        return;
    // Stretching is turned off so the last column keeps exactly the width computed below.
    header()->setStretchLastSection(false);
    const int width = viewport()->width() - 2;
    const int last = columnCount() - 1;
    int used = 0;
    for (int c = 0; c < last; ++c) {
        // A column keeps room for its whole heading ("Enable" must not read "Enabl"); the last
        // column takes what is left.
        const int columnWidth =
            std::max(width * m_columnPercents.value(c) / 100, header()->sectionSizeHint(c));
        setColumnWidth(c, columnWidth);
        used += columnWidth;
    }
    if (last >= 0)
        setColumnWidth(last, std::max(0, width - used));
}

void CXListCtrl::SetGridLines(bool gridLines)
{
    m_gridLines = gridLines;
    // drawRow reads the flag when painting, so a repaint is enough to show or hide the lines.
    viewport()->update();
}

CXListCtrl::CItem* CXListCtrl::Row(int row) const
{
    // Every row-addressed call goes through here, so an out-of-range row makes it return false,
    // -1, 0 or an empty text.
    if (row < 0 || row >= topLevelItemCount())
        return nullptr;
    return static_cast<CItem*>(topLevelItem(row));
}

int CXListCtrl::InsertRow(int row)
{
    // Below 0 appends, and beyond the end is clamped to the end: with 5 rows, row 9 gives 5.
    const int at = row < 0 ? topLevelItemCount() : std::min(row, topLevelItemCount());
    ++m_quiet;
    insertTopLevelItem(at, new CItem);
    --m_quiet;
    return at;
}

int CXListCtrl::InsertItem(int row, const QString& text)
{
    const int at = InsertRow(row);
    SetItemText(at, 0, text);
    return at;
}

int CXListCtrl::InsertItem(int row, STextCallback)
{
    const int at = InsertRow(row);
    SetItemText(at, 0, LPSTR_TEXTCALLBACK);
    return at;
}

bool CXListCtrl::DeleteItem(int row)
{
    CItem* item = Row(row);
    if (!item)
        return false;
    ++m_quiet;
    // takeTopLevelItem only detaches the row, so it is deleted here.
    delete takeTopLevelItem(row);
    --m_quiet;
    return true;
}

bool CXListCtrl::DeleteAllItems()
{
    ++m_quiet;
    clear();
    --m_quiet;
    return true;
}

bool CXListCtrl::SetItemText(int row, int column, const QString& text)
{
    CItem* item = Row(row);
    // The max(1, …) lets column 0 be set before any column exists.
    if (!item || column < 0 || column >= std::max(1, columnCount()))
        return false;
    ++m_quiet;
    item->SetCallback(column, false);
    item->setText(column, text);
    --m_quiet;
    return true;
}

bool CXListCtrl::SetItemText(int row, int column, STextCallback)
{
    CItem* item = Row(row);
    if (!item || column < 0 || column >= std::max(1, columnCount()))
        return false;
    ++m_quiet;
    item->SetCallback(column, true);
    // The stored text is cleared; CItem::data supplies the owner's text for the shown value.
    item->setText(column, QString());
    --m_quiet;
    return true;
}

QString CXListCtrl::GetItemText(int row, int column) const
{
    const CItem* item = Row(row);
    // Reads through data so a callback cell returns the owner's text.
    return item ? item->data(column, Qt::DisplayRole).toString() : QString();
}

bool CXListCtrl::SetCheckbox(int row, int column, int check)
{
    CItem* item = Row(row);
    if (!item || column < 0 || column >= std::max(1, columnCount()))
        return false;
    ++m_quiet;
    // An empty check state removes the box from the cell.
    if (check < 0)
        item->setData(column, Qt::CheckStateRole, QVariant());
    else
        item->setCheckState(column, check ? Qt::Checked : Qt::Unchecked);
    // The known state matches what was set, so only a later, different state counts as a user
    // change.
    item->SetKnownCheck(column, check < 0 ? -1 : (check ? 1 : 0));
    --m_quiet;
    return true;
}

int CXListCtrl::GetCheckbox(int row, int column) const
{
    const CItem* item = Row(row);
    return item ? CheckOf(item->data(column, Qt::CheckStateRole)) : -1;
}

bool CXListCtrl::SetItemData(int row, quintptr data)
{
    CItem* item = Row(row);
    if (!item)
        return false;
    item->Data = data;
    return true;
}

quintptr CXListCtrl::GetItemData(int row) const
{
    const CItem* item = Row(row);
    return item ? item->Data : 0;
}

bool CXListCtrl::SetEnabled(int row, bool enabled)
{
    CItem* item = Row(row);
    if (!item)
        return false;
    ++m_quiet;
    // The row is deselected before it stops being selectable, so no selection is left on a
    // disabled row.
    if (!enabled)
        item->setSelected(false);
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsEnabled, enabled);
    flags.setFlag(Qt::ItemIsSelectable, enabled);
    item->setFlags(flags);
    --m_quiet;
    return true;
}

bool CXListCtrl::GetEnabled(int row) const
{
    const CItem* item = Row(row);
    return item && item->flags().testFlag(Qt::ItemIsEnabled);
}

bool CXListCtrl::SetItemToolTipText(int row, int column, const QString& text)
{
    CItem* item = Row(row);
    if (!item || column < 0 || column >= std::max(1, columnCount()))
        return false;
    ++m_quiet;
    item->setToolTip(column, text);
    --m_quiet;
    return true;
}

QString CXListCtrl::GetItemToolTipText(int row, int column) const
{
    const CItem* item = Row(row);
    return item ? item->toolTip(column) : QString();
}

int CXListCtrl::GetCurSel() const
{
    int first = -1;
    // Returns the lowest selected row index; in single selection mode there is normally one at
    // most.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

bool CXListCtrl::SetCurSel(int row)
{
    if (row < 0) {
        clearSelection();
        return true;
    }
    CItem* item = Row(row);
    // A disabled row cannot be made the current selection.
    if (!item || !GetEnabled(row))
        return false;
    // The row becomes current, then the selection is cleared and only this row is selected and
    // scrolled into view.
    setCurrentItem(item);
    clearSelection();
    item->setSelected(true);
    scrollToItem(item);
    return true;
}

bool CXListCtrl::MoveItem(int from, int to)
{
    // Both indexes must name existing rows, so a move cannot append past the end.
    if (!Row(from) || to < 0 || to >= topLevelItemCount())
        return false;
    if (from == to)
        return true;
    ++m_quiet;
    QTreeWidgetItem* item = takeTopLevelItem(from);
    // The row is inserted into the shortened list, so it ends at index `to`: with A B C D, moving
    // 0 to 2 gives B C A D. The item object itself moves, so its value, texts and flags travel
    // with it.
    insertTopLevelItem(to, item);
    --m_quiet;
    return true;
}

bool CXListCtrl::EditLabel(int row)
{
    CItem* item = Row(row);
    if (!item || !GetEnabled(row))
        return false;
    setCurrentItem(item);
    editItem(item, 0);
    // True only if an editor opened in column 0.
    return state() == QAbstractItemView::EditingState;
}

void CXListCtrl::OnItemChanged(QTreeWidgetItem* changed, int column)
{
    auto* item = static_cast<CItem*>(changed);
    // itemChanged fires for text and flag changes too; comparing with the known check filters
    // those out.
    const int check = CheckOf(item->data(column, Qt::CheckStateRole));
    if (check == item->KnownCheck(column))
        return;
    item->SetKnownCheck(column, check);
    // A change made while m_quiet is set, or the removal of a box, updates the known state without
    // being reported.
    if (m_quiet == 0 && check >= 0)
        Q_EMIT CheckboxClicked(indexOfTopLevelItem(item), column, check);
}

void CXListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    // The lines are drawn after the row's own contents, so cell backgrounds cannot cover them.
    QTreeWidget::drawRow(painter, option, index);
    if (!m_gridLines)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    const QRect row = option.rect;
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    for (int c = 0; c < columnCount(); ++c) {
        // Each vertical line sits on the last pixel of its column's section.
        const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
        painter->drawLine(x, row.top(), x, row.bottom());
    }
    painter->restore();
}

void CXListCtrl::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (!m_dragging || m_dropRow < 0)
        return;
    // Where the dragged row would go: a line along the top of the row under the mouse, or along
    // the bottom of the last row.
    const bool atEnd = m_dropRow >= topLevelItemCount();
    // A drop past the last row draws the line along that row's bottom edge; otherwise it is drawn
    // along the top of the target row.
    const QRect target = visualItemRect(topLevelItem(atEnd ? topLevelItemCount() - 1 : m_dropRow));
    QPainter painter(viewport());
    painter.fillRect(
        QRect(target.left(), atEnd ? target.bottom() - 1 : target.top(), viewport()->width(), 2),
        palette().color(QPalette::Highlight));
}

void CXListCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Percent widths are recomputed from the new viewport width on every resize.
    ApplyColumnPercents();
}

void CXListCtrl::mousePressEvent(QMouseEvent* event)
{
    // Any press first ends a drag left over, for instance from a release outside the widget.
    EndDrag();
    if (m_rowDragging && event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        // Only a left press on an enabled row can start a drag, and the press still reaches the
        // base class so the row is selected as usual.
        if (index.isValid() && GetEnabled(index.row())) {
            m_pressedRow = index.row();
            m_pressPoint = event->position().toPoint();
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void CXListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton)) {
        const QPoint at = event->position().toPoint();
        if (!m_dragging &&
            (at - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            viewport()->setCursor(Qt::DragMoveCursor);
        }
        if (m_dragging) {
            m_dropRow = DropRowAt(at);
            viewport()->update();
            // While dragging, the base class gets no moves, so the selection does not follow the
            // mouse.
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CXListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        const int from = m_pressedRow;
        // The drop row is taken at the release point, not from the last move.
        const int onto = DropRowAt(event->position().toPoint());
        EndDrag();
        // A release outside the rows, or on the pressed row itself, emits nothing.
        if (onto >= 0 && onto != from)
            Q_EMIT RowDropped(from, onto);
        return;
    }
    // A press that never became a drag is forgotten on release.
    m_pressedRow = -1;
    QTreeWidget::mouseReleaseEvent(event);
}

int CXListCtrl::DropRowAt(const QPoint& at) const
{
    const QModelIndex index = indexAt(at);
    if (index.isValid())
        return index.row();
    // Below the last row, inside the list.
    const int count = topLevelItemCount();
    // A point inside the viewport but below the last row drops after the end: with 4 rows this
    // returns 4.
    if (count > 0 && viewport()->rect().contains(at) &&
        at.y() > visualItemRect(topLevelItem(count - 1)).bottom())
        return count;
    return -1;
}

void CXListCtrl::EndDrag()
{
    // The cursor is reset and the view repainted only for a drag that had begun, which erases the
    // drop line.
    if (m_dragging) {
        viewport()->unsetCursor();
        viewport()->update();
    }
    m_dragging = false;
    m_pressedRow = -1;
    m_dropRow = -1;
}

int CXListCtrl::GetHeightForAllRows() const
{
    // Rows have uniform heights, so row 0's hint times the count covers them all. Example: a
    // 24-pixel header, 5 rows of 20 and a 1-pixel frame give 24 + 100 + 2 + 2 = 128.
    const int rows = GetItemCount() > 0 ? GetItemCount() * sizeHintForRow(0) : 0;
    return header()->sizeHint().height() + rows + 2 * frameWidth() + 2;
}
