/*
 * Tests the multi-select tree: clicks with each button and modifier, Shift ranges and keys, the
 * rubber band, drag start, collapsing, forgetting a deleted anchor and the painted highlight.
 * CRecorder owns the tree. It receives owner notifications through OnNotify, whose return value
 * can refuse a change, and the reports signalled through Notified, and it merges both into one
 * Stream of codes and item texts in arrival order. STree builds five top-level items A to E, then
 * P with children P1 and P2, expands P, shows the tree and puts the caret on A. The tests compare
 * streams, the selected names in tree order and the caret.
 */
#include "controls/MultiTree.h"

#include "support/QStringPrinter.h"
#include "widgets/Screenshots.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One entry of the report stream: the code and the item it names (the new item, else the old).
struct SEntry
{
    // The notification code, as TVN_ and NM_ values.
    int Code;
    // The text of the named item, or "-" when the report names none.
    QString Item;
    // Defaulted equality lets EXPECT_EQ compare whole streams.
    bool operator==(const SEntry&) const = default;
};

// Printed by gtest when two streams differ.
std::ostream& operator<<(std::ostream& out, const SEntry& entry)
{
    return out << entry.Code << ":" << entry.Item.toStdString();
}

// The owner of the tree: answers TVN_SELCHANGING and records it with the signalled reports.
class CRecorder final : public INotifyOwner
{
public:
    // Both paths, the owner callback and the Notified signal, append to the same Stream, so the
    // order of the two kinds is kept.
    explicit CRecorder(CMultiTree& tree) : m_tree(tree)
    {
        tree.SetOwner(this);
        QObject::connect(&tree, &CTreeCtrl::Notified,
                         [this](const NMTREEVIEW& report) { Record(report); });
    }
    // Returns Refuse: 0 lets the change go ahead, and a nonzero value makes the tree refuse it, as
    // the refusal test shows.
    LRESULT OnNotify(NMHDR& header) override
    {
        Record(static_cast<NMTREEVIEW&>(header));
        return Refuse;
    }
    void Record(const NMTREEVIEW& report)
    {
        // The new item is preferred, then the old one; a report naming neither, such as a click on
        // empty space, is recorded as "-".
        HTREEITEM item = report.itemNew.hItem ? report.itemNew.hItem : report.itemOld.hItem;
        Stream.push_back({report.code, item ? m_tree.GetItemText(item) : QStringLiteral("-")});
    }
    // Set by a test to turn every selection change down.
    LRESULT Refuse = 0;
    std::vector<SEntry> Stream;

private:
    CMultiTree& m_tree;
};

struct STree
{
    // The caret is put on A only after showing and processing events; the click cases start from A
    // selected.
    STree()
    {
        tree.resize(260, 220);
        for (const char* name : {"A", "B", "C", "D", "E"})
            items.push_back(tree.InsertItem(QString::fromLatin1(name)));
        parent = tree.InsertItem(QStringLiteral("P"));
        child = tree.InsertItem(QStringLiteral("P1"), parent);
        tree.InsertItem(QStringLiteral("P2"), parent);
        tree.Expand(parent, TVE_EXPAND);
        tree.show();
        QApplication::processEvents();
        tree.FocusItem(items[0]);
    }
    // The centre of the item's text rectangle, in viewport coordinates, for mouse events on the
    // viewport.
    QPoint At(HTREEITEM item) { return tree.ItemLayout(item).Text.center(); }
    QStringList Selected()
    {
        // GetSelectedList gives items in tree order, not click order: Ctrl-clicking D and then B
        // reads back A, B, D.
        QList<HTREEITEM> list;
        tree.GetSelectedList(list);
        QStringList names;
        for (HTREEITEM item : list)
            names << tree.GetItemText(item);
        return names;
    }

    CMultiTree tree;
    std::vector<HTREEITEM> items;
    HTREEITEM parent = nullptr;
    HTREEITEM child = nullptr;
};

// int copies of the codes, used in the brace-initialised expected streams.
constexpr int SELCHANGING = TVN_SELCHANGING;
constexpr int SELCHANGED = TVN_SELCHANGED;

} // namespace

TEST(MultiTree, ClicksByButtonAndModifierGiveTheirReportStream)
{
    struct SCase
    {
        const char* Name;
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Modifiers;
        int Target;
        std::vector<SEntry> Stream;
        QStringList Selected;
        const char* Caret;
    };
    // A plain click reports A's deselection, C's selection, a second pair for C as the caret, then
    // NM_CLICK. Ctrl keeps A selected. Shift from the caret A selects B, C and D, each with its
    // own pair. A right click moves the selection unless the item is already selected, and Ctrl
    // with a right click changes no selection.
    const SCase cases[] = {
        {"plain click",
         Qt::LeftButton,
         {},
         2,
         {{SELCHANGING, "A"},
          {SELCHANGED, "A"},
          {SELCHANGING, "C"},
          {SELCHANGED, "C"},
          {SELCHANGING, "C"},
          {SELCHANGED, "C"},
          {NM_CLICK, "C"}},
         {"C"},
         "C"},
        {"ctrl click",
         Qt::LeftButton,
         Qt::ControlModifier,
         2,
         {{SELCHANGING, "C"},
          {SELCHANGED, "C"},
          {SELCHANGING, "C"},
          {SELCHANGED, "C"},
          {NM_CLICK, "C"}},
         {"A", "C"},
         "C"},
        {"shift click",
         Qt::LeftButton,
         Qt::ShiftModifier,
         3,
         {{SELCHANGING, "B"},
          {SELCHANGED, "B"},
          {SELCHANGING, "C"},
          {SELCHANGED, "C"},
          {SELCHANGING, "D"},
          {SELCHANGED, "D"},
          {SELCHANGING, "D"},
          {SELCHANGED, "D"},
          {NM_CLICK, "D"}},
         {"A", "B", "C", "D"},
         "D"},
        {"right click",
         Qt::RightButton,
         {},
         1,
         {{SELCHANGING, "A"},
          {SELCHANGED, "A"},
          {SELCHANGING, "B"},
          {SELCHANGED, "B"},
          {NM_RCLICK, "B"}},
         {"B"},
         "B"},
        {"right click on the selection", Qt::RightButton, {}, 0, {{NM_RCLICK, "A"}}, {"A"}, "A"},
        {"ctrl right click sets the anchor only",
         Qt::RightButton,
         Qt::ControlModifier,
         4,
         {{NM_RCLICK, "E"}},
         {"A"},
         "A"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        STree s;
        CRecorder recorder(s.tree);
        QTest::mouseClick(s.tree.viewport(), test.Button, test.Modifiers,
                          s.At(s.items[test.Target]));
        std::vector<SEntry> expected;
        for (const SEntry& entry : test.Stream)
            expected.push_back(entry);
        EXPECT_EQ(recorder.Stream, expected);
        EXPECT_EQ(s.Selected(), test.Selected);
        // The caret is the item GetSelectedItem gives back.
        EXPECT_EQ(s.tree.GetItemText(s.tree.GetSelectedItem()), QString::fromLatin1(test.Caret));
    }
}

TEST(MultiTree, CtrlClicksSelectSeveralAndTheOwnerCanRefuse)
{
    STree s;
    CRecorder recorder(s.tree);
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ControlModifier, s.At(s.items[3]));
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ControlModifier, s.At(s.items[1]));
    // A stays selected from the start, and the two Ctrl clicks add D and B.
    EXPECT_EQ(s.tree.GetSelectedCount(), 3);
    EXPECT_EQ(s.Selected(), QStringList({"A", "B", "D"}));
    EXPECT_EQ(s.tree.GetFirstSelectedItem(), s.items[0]);
    EXPECT_EQ(s.tree.GetNextSelectedItem(s.items[0]), s.items[1]);
    EXPECT_EQ(s.tree.GetLastSelectedItem(), s.items[3]);
    // Only the last item clicked, B, is both focused and selected; D keeps TVIS_SELECTED without
    // the focus.
    EXPECT_EQ(s.tree.GetItemState(s.items[1], TVIS_FOCUSED | TVIS_SELECTED),
              TVIS_FOCUSED | TVIS_SELECTED);
    EXPECT_EQ(s.tree.GetItemState(s.items[3], TVIS_FOCUSED | TVIS_SELECTED), TVIS_SELECTED);

    // A click on an item already selected edits it, with Ctrl too; the selection stays.
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ControlModifier, s.At(s.items[3]));
    EXPECT_TRUE(s.tree.IsEditingLabel());
    EXPECT_EQ(s.Selected(), QStringList({"A", "B", "D"}));
    // The editor is closed before clearing D's selection through the TVIS_SELECTED mask with a
    // state of 0.
    s.tree.closePersistentEditor(s.items[3]);
    s.tree.SetItemState(s.items[3], 0, TVIS_SELECTED);
    EXPECT_EQ(s.Selected(), QStringList({"A", "B"}));

    // The owner refuses every change: a ctrl-clicked item stays unselected.
    recorder.Refuse = 1;
    recorder.Stream.clear();
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ControlModifier, s.At(s.items[4]));
    EXPECT_EQ(s.Selected(), QStringList({"A", "B"}));
    ASSERT_FALSE(recorder.Stream.empty());
    // The first report is the SELCHANGING for E that the owner turned down.
    EXPECT_EQ(recorder.Stream[0], (SEntry{SELCHANGING, "E"}));
}

TEST(MultiTree, PlainClickOnASelectedItemEditsItAndKeepsTheOthers)
{
    STree s;
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ControlModifier, s.At(s.items[2]));
    ASSERT_EQ(s.Selected(), QStringList({"A", "C"}));
    // A plain click on A, already selected, starts editing its label and leaves C selected too.
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, {}, s.At(s.items[0]));
    EXPECT_TRUE(s.tree.IsEditingLabel());
    EXPECT_EQ(s.Selected(), QStringList({"A", "C"}));
}

TEST(MultiTree, ShiftRangesAndKeys)
{
    STree s;
    // From the anchor A, a Shift click on D selects four items.
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ShiftModifier, s.At(s.items[3]));
    EXPECT_EQ(s.tree.GetSelectedCount(), 4);
    QTest::keyClick(&s.tree, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(s.Selected(), QStringList({"A", "B", "C", "D", "E"}));
    // Shift+Down reaches E; two Shift+Up shrink the range back towards the anchor A, ending at C.
    QTest::keyClick(&s.tree, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&s.tree, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(s.Selected(), QStringList({"A", "B", "C"}));

    // Ctrl moves only the caret: the selections stay, the new caret is not selected.
    QTest::keyClick(&s.tree, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(s.tree.GetSelectedItem(), s.items[3]);
    EXPECT_EQ(s.Selected(), QStringList({"A", "B", "C"}));

    // A plain key deselects every item before the caret moves.
    QTest::keyClick(&s.tree, Qt::Key_Down);
    EXPECT_EQ(s.tree.GetSelectedItem(), s.items[4]);
    EXPECT_EQ(s.Selected(), QStringList({"E"}));
}

TEST(MultiTree, ARangeAfterTheItemsAreGoneStartsAtTheCaret)
{
    // The range's first end is an item that leaves the tree: deleted alone, deleted with its
    // parent, or with every item before the tree is filled again. The tree forgets it, and the
    // next range starts at the caret.
    enum class EGone
    {
        Alone,
        WithParent,
        FilledAgain
    };
    for (const EGone gone : {EGone::Alone, EGone::WithParent, EGone::FilledAgain}) {
        SCOPED_TRACE(gone == EGone::Alone        ? "deleted"
                     : gone == EGone::WithParent ? "deleted with its parent"
                                                 : "filled again");
        STree s;
        // The range P1 to P2 is anchored at P1, so deleting P removes the anchor together with its
        // parent.
        if (gone == EGone::WithParent) {
            s.tree.FocusItem(s.child);
            QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              s.At(s.tree.GetNextSiblingItem(s.child)));
            ASSERT_EQ(s.Selected(), QStringList({"P1", "P2"}));
            ASSERT_EQ(s.tree.GetAnchor(), s.child);
        } else {
            QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              s.At(s.items[1]));
            ASSERT_EQ(s.Selected(), QStringList({"A", "B"}));
            ASSERT_EQ(s.tree.GetAnchor(), s.items[0]);
        }
        switch (gone) {
        case EGone::Alone:
            s.tree.DeleteItem(s.items[0]);
            // Erasing the first handle keeps the vector in step with the tree, so C is now at
            // index 1.
            s.items.erase(s.items.begin());
            break;
        case EGone::WithParent:
            s.tree.DeleteItem(s.parent);
            break;
        case EGone::FilledAgain:
            s.tree.DeleteAllItems();
            s.items.clear();
            for (const char* name : {"A", "B", "C", "D", "E"})
                s.items.push_back(s.tree.InsertItem(QString::fromLatin1(name)));
            break;
        }
        // An item that is gone is never read again: the range below would start at it.
        ASSERT_EQ(s.tree.GetAnchor(), nullptr);
        // The items C, D and E, wherever they now stand.
        const int c = gone == EGone::Alone ? 1 : 2;
        s.tree.SelectAll(false);
        s.tree.FocusItem(s.items[c]);
        ASSERT_EQ(s.tree.GetSelectedItem(), s.items[c]);
        QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          s.At(s.items[c + 2]));
        EXPECT_EQ(s.Selected(), QStringList({"C", "D", "E"}));
        // Shift+Up shrinks the range from E to D, which shows the new range is anchored at C.
        QTest::keyClick(&s.tree, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(s.Selected(), QStringList({"C", "D"}));
    }
}

TEST(MultiTree, CollapsingTheCaretsParentLeavesNothingSelected)
{
    STree s;
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, {}, s.At(s.child));
    ASSERT_EQ(s.Selected(), QStringList({"P1"}));
    s.tree.Expand(s.parent, TVE_COLLAPSE);
    // Collapsing hides P1, so nothing stays selected and the caret moves to P.
    EXPECT_EQ(s.tree.GetSelectedCount(), 0);
    EXPECT_EQ(s.tree.GetSelectedItem(), s.parent);

    // A selected parent keeps its own selection; its hidden children give theirs up.
    s.tree.Expand(s.parent, TVE_EXPAND);
    s.tree.SelectAll(false);
    s.tree.SetItemState(s.parent, TVIS_SELECTED, TVIS_SELECTED);
    s.tree.SetItemState(s.child, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
    ASSERT_EQ(s.Selected(), QStringList({"P", "P1"}));
    s.tree.Expand(s.parent, TVE_COLLAPSE);
    // The collapse drops only the hidden child's selection; P keeps its own.
    EXPECT_EQ(s.Selected(), QStringList({"P"}));
}

TEST(MultiTree, RubberBandSelectsWhatItCrosses)
{
    STree s;
    CRecorder recorder(s.tree);
    // x 230 lies right of B's text, so the press starts a band instead of clicking an item.
    const QPoint right(230, s.At(s.items[1]).y());
    const QPoint further(200, s.At(s.items[3]).y());
    QTest::mousePress(s.tree.viewport(), Qt::LeftButton, {}, right);
    ASSERT_TRUE(s.tree.IsBanding());
    QTest::mouseMove(s.tree.viewport(), further);
    EXPECT_EQ(s.Selected(), QStringList({"B", "C", "D"}));
    QTest::mouseMove(s.tree.viewport(), QPoint(200, s.At(s.items[2]).y()));
    // Moving back shrinks the band, and D is deselected again.
    EXPECT_EQ(s.Selected(), QStringList({"B", "C"}));
    QTest::mouseRelease(s.tree.viewport(), Qt::LeftButton, {}, QPoint(200, s.At(s.items[2]).y()));
    EXPECT_FALSE(s.tree.IsBanding());
    // The band's end is reported as a click that names no item.
    EXPECT_EQ(recorder.Stream.back(), (SEntry{NM_CLICK, "-"}));

    // With Ctrl, remembered items the band crosses are deselected.
    QTest::mousePress(s.tree.viewport(), Qt::LeftButton, Qt::ControlModifier, right);
    QTest::mouseMove(s.tree.viewport(), further);
    EXPECT_EQ(s.Selected(), QStringList({"D"}));
    // Escape deselects everything and ends.
    QTest::keyClick(&s.tree, Qt::Key_Escape);
    EXPECT_FALSE(s.tree.IsBanding());
    EXPECT_EQ(s.tree.GetSelectedCount(), 0);
    // The release ends the press sequence the Escape left open.
    QTest::mouseRelease(s.tree.viewport(), Qt::LeftButton, {}, further);
}

TEST(MultiTree, ABandThatNeverMovesClearsTheSelectionUnlessShiftOrCtrl)
{
    STree s;
    CRecorder recorder(s.tree);
    const QPoint empty(230, s.At(s.items[1]).y());
    // A band that never moves leaves A selected when Shift is held; without Shift or Ctrl it
    // clears every selection.
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ShiftModifier, empty);
    EXPECT_EQ(s.Selected(), QStringList({"A"}));
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(s.tree.GetSelectedCount(), 0);
    ASSERT_FALSE(recorder.Stream.empty());
    EXPECT_EQ(recorder.Stream.back(), (SEntry{NM_CLICK, "-"}));
}

TEST(MultiTree, BandScrollsWhileTheCursorIsOutside)
{
    CMultiTree tree;
    // 40 items in a 120-pixel tree, so there is room to scroll.
    tree.resize(200, 120);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(tree.InsertItem(QStringLiteral("Question %1").arg(i)));
    tree.show();
    QApplication::processEvents();
    const int before = tree.verticalScrollBar()->value();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, QPoint(180, 10));
    QTest::mouseMove(tree.viewport(), QPoint(180, 60));
    // The cursor is moved below the viewport, and the test waits up to two seconds for the band to
    // scroll the view by itself.
    QCursor::setPos(tree.viewport()->mapToGlobal(QPoint(100, 300)));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return tree.verticalScrollBar()->value() > before + 2; }, 2000));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_GT(tree.GetSelectedCount(), 5);
}

TEST(MultiTree, DragOfAnItemReportsItsStart)
{
    STree s;
    QSignalSpy reports(&s.tree, &CTreeCtrl::Notified);
    const QPoint from = s.At(s.items[2]);
    QTest::mousePress(s.tree.viewport(), Qt::LeftButton, {}, from);
    // A 30-pixel downward move from C starts a drag instead of a band.
    QTest::mouseMove(s.tree.viewport(), from + QPoint(0, 30));
    QTest::mouseRelease(s.tree.viewport(), Qt::LeftButton, {}, from + QPoint(0, 30));
    bool dragged = false;
    for (const QList<QVariant>& report : reports) {
        const NMTREEVIEW record = report[0].value<NMTREEVIEW>();
        if (record.code == TVN_BEGINDRAG) {
            dragged = true;
            EXPECT_EQ(record.itemNew.hItem, s.items[2]);
            EXPECT_EQ(record.ptDrag, from);
        }
        // A drag must not end in a click report.
        EXPECT_NE(record.code, NM_CLICK);
    }
    EXPECT_TRUE(dragged);
    EXPECT_EQ(s.Selected(), QStringList({"C"}));
}

TEST(MultiTree, SelectChildrenAndFocus)
{
    STree s;
    // Selecting P's children returns false here; they are added and A stays selected.
    EXPECT_FALSE(s.tree.SelectChildren(s.parent, true));
    EXPECT_EQ(s.Selected(), QStringList({"A", "P1", "P2"}));
    s.tree.FocusItem(s.child);
    // With the caret on P1, deselecting P's children returns true.
    EXPECT_TRUE(s.tree.SelectChildren(s.parent, false));
    // Clearing the caret leaves no caret item, and at the end nothing is selected.
    s.tree.FocusItem(nullptr);
    EXPECT_EQ(s.tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(s.tree.GetSelectedCount(), 0);
}

TEST(MultiTree, Gallery)
{
    STree s;
    // A, C and P1 end up selected, and the tree has focus, so the active highlight is painted.
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ControlModifier, s.At(s.items[2]));
    QTest::mouseClick(s.tree.viewport(), Qt::LeftButton, Qt::ControlModifier, s.At(s.child));
    s.tree.setFocus();
    shots::GrabAndSave(s.tree, "gallery", "MultiTree");
    const QImage image = shots::Grab(*s.tree.viewport());
    const QColor highlight = s.tree.palette().color(QPalette::Active, QPalette::Highlight);
    for (HTREEITEM item : {s.items[0], s.items[2], s.child}) {
        const QRect text = s.tree.ItemLayout(item).Text;
        // A pixel just inside the right edge and 3 pixels below the top of each selected text is
        // in the highlight colour, within 4.
        EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, text.right() - 1, text.top() + 3),
                                      highlight, 4))
            << s.tree.GetItemText(item).toStdString();
    }
    // B is unselected, so the same point on B must not be in the highlight colour.
    const QRect unselected = s.tree.ItemLayout(s.items[1]).Text;
    EXPECT_FALSE(shots::ColourNear(
        shots::PixelAt(image, unselected.right() - 1, unselected.top() + 3), highlight, 4));
}
