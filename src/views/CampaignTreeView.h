#pragma once

#include <QPointer>
#include <QTreeView>

class CTitleTip;
class CTextRoomDelegate;

// The campaign tree's view: one column of items, each drawn cut where the pane is too narrow for
// it and then shown whole in a title tip laid over it while the mouse rests on it, as the grids
// show their cells. The tip goes when the mouse leaves the item, a button or key is pressed, the
// rows scroll or change, or the tree, a widget it lies in or its window moves, resizes or hides.
// The keyboard that comes to it by a key or from the program finds its current item selected.
class CCampaignTreeView final : public QTreeView
{
    Q_OBJECT

public:
    explicit CCampaignTreeView(QWidget* parent = nullptr);

    void doItemsLayout() override;
    // Selects the current item; with none, the first item (the campaign) becomes the current one,
    // selected, and scrolled into view. The selection model tells of the change as it tells of a
    // click.
    void SelectCurrentItem();

protected:
    // The keyboard that comes by Tab, F6 or the program (not by a click, nor with the window
    // or after a menu) selects the current item, so that the arrows and the menu key act at once.
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab take the keyboard to the next or the previous control, as
    // they do out of a grid and out of the property pane.
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // How the item is drawn, in its cell (viewport coordinates).
    QStyleOptionViewItem ItemOption(const QModelIndex& index) const;
    // The room the item's text is drawn in: a wider text is cut there.
    QRect TextRoom(const QStyleOptionViewItem& option) const;
    void TrackTitleTip(const QPoint& point);
    void HideTitleTip();

    CTextRoomDelegate* m_delegate = nullptr;
    // Made at the first cut item the mouse rests on; a child of the viewport.
    QPointer<CTitleTip> m_titleTip;
};
