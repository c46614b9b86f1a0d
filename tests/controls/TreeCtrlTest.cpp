#include "controls/TreeCtrl.h"

#include "support/QStringPrinter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// A label edit reaches the owner once the view has closed the editor: an owner may fill the tree
// anew then (as the question tree does after a rename) without Qt warning of an editor it no
// longer holds, which fails the test. The edit started on Beta, "Bravo" typed; what follows the
// edit (Tab: edit the next item) holds in the tree the edit was made in. The owner hears of an
// edit once, also when the keyboard leaves the editor before the view commits its Enter: the
// editor is then committed and closed twice.
TEST(TreeCtrl, TheOwnerHearsOfALabelEditOnceTheEditorIsClosed)
{
    struct SCase
    {
        const char* Name;
        Qt::Key Key;
        bool FillAnew; // the owner fills the tree anew, else sets the item's text
        QStringList Edits;
        QString Editing; // the item edited after the key, if any
        // The keyboard goes back to the tree at once after the key, before the view commits it
        // (a key and a click that come together).
        bool ThenLeave = false;
    };
    const SCase cases[] = {
        {"Enter, the tree filled anew", Qt::Key_Return, true, {"Beta=Bravo"}, {}},
        {"Enter, the text set", Qt::Key_Return, false, {"Beta=Bravo"}, {}},
        {"Tab, the tree filled anew", Qt::Key_Tab, true, {"Beta=Bravo"}, {}},
        {"Tab, the text set", Qt::Key_Tab, false, {"Beta=Bravo"}, "Gamma"},
        {"Esc", Qt::Key_Escape, true, {}, {}},
        {"Enter and leaving, the tree filled anew", Qt::Key_Return, true, {"Beta=Bravo"}, {}, true},
        {"Enter and leaving, the text set", Qt::Key_Return, false, {"Beta=Bravo"}, {}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CTreeCtrl tree;
        auto fill = [&] {
            tree.DeleteAllItems();
            for (const char* name : {"Alpha", "Beta", "Gamma"})
                tree.InsertItem(QString::fromLatin1(name));
        };
        fill();
        tree.resize(200, 150);
        tree.show();
        QApplication::setActiveWindow(&tree);
        QStringList edits;
        QObject::connect(&tree, &CTreeCtrl::EndLabelEdit, [&](HTREEITEM item, const QString& text) {
            ASSERT_FALSE(tree.IsEditingLabel());
            edits << tree.GetItemText(item) + QLatin1Char('=') + text;
            if (c.FillAnew)
                fill();
            else
                tree.SetItemText(item, text);
        });
        HTREEITEM beta = tree.GetNextSiblingItem(tree.GetRootItem());
        tree.SelectItem(beta);
        ASSERT_TRUE(tree.EditLabel(beta));
        auto* editor = tree.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Bravo"));
        QTest::keyClick(editor, c.Key);
        if (c.ThenLeave)
            tree.setFocus();
        QApplication::processEvents(); // the view commits Enter from its event loop
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(edits, c.Edits);
        EXPECT_EQ(tree.IsEditingLabel(), !c.Editing.isEmpty());
        if (!c.Editing.isEmpty()) {
            EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), c.Editing);
        }
    }
}
