/*
 * Shows each tree item as the campaign question whose id is stored in the item's data. Text and
 * image are looked up on demand through QuestionOf, which gives null for a negative id, an id
 * beyond int range, or when no campaign is loaded. On top of CMultiTree, focus that arrives by key
 * or program calls ShowCaret, and a key that LeaveControlDirection maps to a direction sends the
 * keyboard to the neighbouring control. The static helpers walk item pointers directly.
 * MoveSubtree takes an item out and reinserts it, reopening the descendants it found expanded.
 */
#include "views/QuestionTreeCtrl.h"

#include "menus/ContextMenuKey.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "platform/AppServices.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <optional>
#include <vector>

CQuestionTreeCtrl::CQuestionTreeCtrl(QWidget* parent) : CMultiTree(parent) {}

namespace {

// The image of an item that stands for no question.
constexpr int kNoQuestionImage = 11;
constexpr qint64 kNoQuestion = -1;

const pelko_wave::CQuestion* QuestionOf(const CQuestionTreeCtrl& tree, HTREEITEM item)
{
    // The data is read back as a signed 64-bit value so that -1 and ids beyond int range are
    // rejected before the narrowing at the lookup; for example, 3000000000 yields null instead of
    // wrapping to a negative id.
    const qint64 id = qint64(tree.GetItemData(item));
    const IWaveApp* app = GetWaveApp();
    const pelko_wave::CCampaign* campaign = app ? app->GetCampaign() : nullptr;
    if (id < 0 || id > INT_MAX || !campaign)
        return nullptr;
    return campaign->GetQuestionById(int(id));
}

} // namespace

QString CQuestionTreeCtrl::GetItemText(HTREEITEM item) const
{
    const pelko_wave::CQuestion* question = item ? QuestionOf(*this, item) : nullptr;
    return question ? question->GetShortcut() : QString();
}

int CQuestionTreeCtrl::GetItemImage(HTREEITEM item, bool) const
{
    if (!item)
        return -1;
    // The marker is tested before the lookup: QuestionOf would give null for it and so -1, yet it
    // has its own image.
    if (qint64(GetItemData(item)) == kNoQuestion)
        return kNoQuestionImage;
    const pelko_wave::CQuestion* question = QuestionOf(*this, item);
    return question ? GetQuestionKind(*question) : -1;
}

void CQuestionTreeCtrl::ShowCaret()
{
    HTREEITEM caret = GetSelectedItem();
    // With nothing selected, the caret (or the root when there is no caret) is both focused and
    // selected; with a selection but no caret, the first selected item only takes the focus.
    if (GetSelectedCount() == 0) {
        if (!caret)
            caret = GetRootItem();
        if (caret)
            SetItemState(caret, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
    } else if (!caret) {
        caret = GetFirstSelectedItem();
        FocusItem(caret);
    }
    // Also a caret that was in place: the rows may have been scrolled away from it.
    if (caret)
        EnsureVisible(caret);
}

void CQuestionTreeCtrl::focusInEvent(QFocusEvent* event)
{
    CMultiTree::focusInEvent(event);
    if (CameByKeyOrProgram(*event))
        ShowCaret();
}

void CQuestionTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // A direction of true means next and false means previous; the key is accepted and never
    // reaches CMultiTree.
    if (const std::optional<bool> next = LeaveControlDirection(*event)) {
        QAbstractScrollArea::focusNextPrevChild(*next);
        event->accept();
        return;
    }
    CMultiTree::keyPressEvent(event);
}

bool CQuestionTreeCtrl::OnBeginLabelEdit(HTREEITEM item)
{
    // The item's column-0 text is set just before the editor opens, so editing starts from the
    // current shortcut given by GetItemText.
    item->setText(0, GetItemText(item));
    return true;
}

HTREEITEM CQuestionTreeCtrl::FindItemByData(quintptr data) const
{
    // Linear depth-first scan through GetNextTreeItem; on duplicate data the earliest item in that
    // order wins.
    for (HTREEITEM walk = GetRootItem(); walk; walk = GetNextTreeItem(walk))
        if (GetItemData(walk) == data)
            return walk;
    return nullptr;
}

int CQuestionTreeCtrl::GetDepth(HTREEITEM item)
{
    int depth = 0;
    // Counts the item and each ancestor: a top-level item has no parent and gives 1, and a null
    // item gives 0.
    for (HTREEITEM walk = item; walk; walk = walk->parent())
        ++depth;
    return depth;
}

int CQuestionTreeCtrl::GetSubtreeHeight(HTREEITEM item)
{
    int height = 0;
    // An explicit stack of (item, level) pairs keeps deep trees off the call stack; a root with a
    // child that has a grandchild gives 2.
    std::vector<std::pair<HTREEITEM, int>> pending;
    if (item)
        pending.emplace_back(item, 0);
    while (!pending.empty()) {
        const auto [walk, level] = pending.back();
        pending.pop_back();
        height = std::max(height, level);
        for (int i = 0; i < walk->childCount(); ++i)
            pending.emplace_back(walk->child(i), level + 1);
    }
    return height;
}

void CQuestionTreeCtrl::MoveSubtree(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter)
{
    if (!item)
        return;
    // Expansion belongs to the view and goes with an item that leaves the tree.
    std::vector<HTREEITEM> expanded;
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty()) {
        HTREEITEM walk = pending.back();
        pending.pop_back();
        if (walk->isExpanded())
            expanded.push_back(walk);
        for (int i = 0; i < walk->childCount(); ++i)
            pending.push_back(walk->child(i));
    }

    // No caret while the item is out, so that the tree moves no selection on its own.
    SetCaretSilently(nullptr);
    // Taking the item out keeps its children attached, so the whole subtree travels with it.
    if (HTREEITEM parent = item->parent())
        parent->takeChild(parent->indexOfChild(item));
    else
        takeTopLevelItem(indexOfTopLevelItem(item));

    // Positions are computed after the removal. Example: moving the second of three top-level
    // items after the third gives count 2, with the third now at index 1, so position is 2, the
    // end.
    const int count = newParent ? newParent->childCount() : topLevelItemCount();
    int position = count;
    if (insertAfter == TVI_FIRST)
        position = 0;
    else if (insertAfter && insertAfter != TVI_LAST)
        position =
            (newParent ? newParent->indexOfChild(insertAfter) : indexOfTopLevelItem(insertAfter)) +
            1;
    if (newParent)
        newParent->insertChild(position, item);
    else
        insertTopLevelItem(position, item);
    // Expansion is reapplied only once the subtree is back in the tree.
    for (HTREEITEM walk : expanded)
        walk->setExpanded(true);
    SetCaretSilently(item);
}
