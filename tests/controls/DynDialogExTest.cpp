/*
 * Tests CDynDialogEx, which builds a dialog from controls added by class name or class code. The
 * tests cover the class table in both directions, how automatic placement grows the dialog
 * rectangle, how bound variables are written back, which push button is the default, and what
 * happens to a class with no widget. DoModal runs through CScriptedControlDialogs, whose OnModal
 * handler gets the shown dialog, acts on controls found by id through GetDlgItem, and returns the
 * result DoModal gives back. Here 1 is both the OK button's id and its result, and 2 is Cancel's.
 */
#include "ControlsTestSupport.h"

#include "controls/DialogUnits.h"
#include "controls/DynDialogEx.h"
#include "controls/WindowStyles.h"
#include "support/ScriptedWindowServices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

// Codes 128 to 146 have names; 127 and 147, just outside that range, give an empty name.
TEST(DynDialogEx, ClassNamesAndCodes)
{
    EXPECT_EQ(CDynDialogEx::ClassNameOfCode(128), QStringLiteral("BUTTON"));
    EXPECT_EQ(CDynDialogEx::ClassNameOfCode(143), QStringLiteral("SysDateTimePick32"));
    EXPECT_EQ(CDynDialogEx::ClassNameOfCode(146), QStringLiteral("ComboBoxEx32"));
    EXPECT_TRUE(CDynDialogEx::ClassNameOfCode(127).isEmpty());
    EXPECT_TRUE(CDynDialogEx::ClassNameOfCode(147).isEmpty());
    // The first table name the class name starts with, case-sensitively.
    EXPECT_EQ(CDynDialogEx::ClassCodeOfName(QStringLiteral("EDIT")), 129);
    EXPECT_EQ(CDynDialogEx::ClassCodeOfName(QStringLiteral("COMBOBOX")), 133);
    EXPECT_EQ(CDynDialogEx::ClassCodeOfName(QStringLiteral("COMBOBOXEX")), 133);
    EXPECT_EQ(CDynDialogEx::ClassCodeOfName(QStringLiteral("edit")), 0);
    EXPECT_EQ(CDynDialogEx::ClassCodeOfName(QStringLiteral("Shell.Explorer.2")), 0);
}

TEST(DynDialogEx, ControlsStackAndTheDialogGrowsAroundThem)
{
    // Two controls with no rectangle are placed automatically, one below the other.
    CDynDialogEx dialog;
    const int first =
        dialog.AddDlgControl(QStringLiteral("STATIC"), QStringLiteral("a"), WS_VISIBLE, 0);
    const int second =
        dialog.AddDlgControl(CDynDialogEx::DYN_STATIC, QStringLiteral("b"), WS_VISIBLE, 0);
    // Automatic ids count up by one from 1024, across the whole program.
    EXPECT_GE(first, 1024);
    EXPECT_EQ(second, first + 1);
    // (10, 10, 270, 22) and (10, 22, 120, 34): 12 units apart, the dialog 5 beyond both.
    EXPECT_EQ(dialog.GetDialogRect(), CRect(0, 0, 275, 39));
    const CRect far(150, 100, 200, 120);
    // A control given an explicit rectangle reaching 200 by 120 leaves the right at 275 and moves
    // the bottom to 120 + 5 = 125.
    dialog.AddDlgControl(QStringLiteral("EDIT"), QString(), WS_VISIBLE, 0, &far, {}, 77);
    EXPECT_EQ(dialog.GetDialogRect(), CRect(0, 0, 275, 125));

    // A fresh dialog with only that control gives 200 + 5 by 120 + 5, which shows that the
    // automatic rows are what set the 275 above.
    CDynDialogEx sized;
    sized.AddDlgControl(QStringLiteral("EDIT"), QString(), WS_VISIBLE, 0, &far, {}, 5);
    EXPECT_EQ(sized.GetDialogRect().Size(), CSize(205, 125));
}

TEST(DynDialogEx, EditVariableChangesOnOkOnly)
{
    CScriptedControlDialogs dialogs;
    // Runs once with OK and once with Cancel; the bound QString changes only in the OK run.
    for (const bool ok : {true, false}) {
        QString name = QStringLiteral("before");
        CDynDialogEx dialog;
        dialog.SetWindowTitle(QStringLiteral("Name"));
        const CRect place(7, 7, 150, 20);
        // &name binds the edit: the edit opens with its text, and the text is written back to it
        // on OK.
        const int id = dialog.AddDlgControl(QStringLiteral("EDIT"), QString(),
                                            WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, &place, &name);
        dialogs.OnModal = [&](QDialog& shown) {
            auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
            EXPECT_EQ(edit->text(), QStringLiteral("before"));
            edit->setText(QStringLiteral("after"));
            // The automatic buttons: OK and Cancel below the controls.
            auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(ok ? 1 : 2));
            EXPECT_EQ(button->text(), ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
            button->click();
            // button->click() has set the dialog's result, which is returned for DoModal to
            // report.
            return shown.result();
        };
        EXPECT_EQ(dialog.DoModal(), ok ? 1 : 2);
        EXPECT_EQ(name, ok ? QStringLiteral("after") : QStringLiteral("before"));
        // Placed by dialog units of its font.
        const SDialogUnits units = SDialogUnits::FromFont(dialog.DialogFont());
        EXPECT_EQ(dialog.GetDlgItem(id)->geometry(),
                  QRect(units.ToPixelsX(7), units.ToPixelsY(7),
                        units.ToPixelsX(150) - units.ToPixelsX(7),
                        units.ToPixelsY(20) - units.ToPixelsY(7)));
    }
}

// The push button that has the keyboard is the dialog's default while it has it, as OK is while the
// keyboard is in a field: the button that shows the keyboard is the one Enter presses, and no
// other looks as if it were.
TEST(DynDialogEx, TheButtonWithTheKeyboardIsTheOneEnterPresses)
{
    CScriptedControlDialogs dialogs;
    QString name = QStringLiteral("before");
    CDynDialogEx dialog;
    const CRect place(7, 7, 150, 20);
    const int id = dialog.AddDlgControl(QStringLiteral("EDIT"), QString(),
                                        WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, &place, &name);
    // The handler returns 0 early if any control is missing, so the later calls never go through a
    // null pointer.
    dialogs.OnModal = [&](QDialog& shown) {
        // ShowActive comes first, because keyboard focus takes effect only on a shown, active
        // window.
        ShowActive(shown);
        auto* ok = qobject_cast<QPushButton*>(dialog.GetDlgItem(1));
        auto* cancel = qobject_cast<QPushButton*>(dialog.GetDlgItem(2));
        QWidget* edit = dialog.GetDlgItem(id);
        EXPECT_TRUE(ok && cancel && edit);
        if (!ok || !cancel || !edit)
            return 0;
        edit->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->isDefault());
        cancel->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(cancel->isDefault());
        EXPECT_FALSE(ok->isDefault());
        edit->setFocus(Qt::BacktabFocusReason);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->isDefault());
        cancel->setFocus(Qt::TabFocusReason);
        // Return on Cancel while Cancel has the keyboard must end the dialog as Cancel, so DoModal
        // gives 2 and name keeps its value.
        QTest::keyClick(cancel, Qt::Key_Return);
        return shown.result();
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(name, QStringLiteral("before"));
}

TEST(DynDialogEx, ChecksRadiosAndEscape)
{
    CScriptedControlDialogs dialogs;
    int check = BST_CHECKED;
    int radio = 1;
    CDynDialogEx dialog;
    dialog.SetUseSystemButtons(false);
    const int box = dialog.AddDlgControl(QStringLiteral("BUTTON"), QStringLiteral("Check"),
                                         WS_VISIBLE | BS_AUTOCHECKBOX, 0, nullptr, &check);
    // WS_GROUP on A starts the radio group, and &radio binds it to an index: 1 at the start leaves
    // A unchecked, and checking C writes back 2, so the index counts from 0 over A, B and C.
    const int r0 =
        dialog.AddDlgControl(QStringLiteral("BUTTON"), QStringLiteral("A"),
                             WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 0, nullptr, &radio);
    dialog.AddDlgControl(QStringLiteral("BUTTON"), QStringLiteral("B"),
                         WS_VISIBLE | BS_AUTORADIOBUTTON, 0);
    const int r2 = dialog.AddDlgControl(QStringLiteral("BUTTON"), QStringLiteral("C"),
                                        WS_VISIBLE | BS_AUTORADIOBUTTON, 0);
    dialogs.OnModal = [&](QDialog& shown) {
        EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(box))->isChecked());
        EXPECT_FALSE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(r0))->isChecked());
        qobject_cast<QCheckBox*>(dialog.GetDlgItem(box))->setChecked(false);
        qobject_cast<QRadioButton*>(dialog.GetDlgItem(r2))->setChecked(true);
        // accept ends this dialog with result 1, with no button involved.
        shown.accept();
        return shown.result();
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    // BST_CHECKED going in made the box checked, and unchecking it writes BST_UNCHECKED back.
    EXPECT_EQ(check, BST_UNCHECKED);
    EXPECT_EQ(radio, 2);

    // No controls and no buttons: a caption only, ended by Escape with Cancel.
    CDynDialogEx empty;
    empty.SetUseSystemButtons(false);
    dialogs.OnModal = [](QDialog& shown) {
        // Escape sent to the dialog itself rejects it, giving 2 even though there is no Cancel
        // button.
        QTest::keyClick(&shown, Qt::Key_Escape);
        return shown.result();
    };
    EXPECT_EQ(empty.DoModal(), 2);
}

TEST(DynDialogEx, ClassWithoutAWidgetIsReportedAndLeftOut)
{
    // Collects in Prompts the messages the dialog shows through it.
    CScriptedWindowServices services;
    CScriptedControlDialogs dialogs;
    CDynDialogEx dialog;
    // An unknown class name and the animate code each fail to make a widget; each gives one
    // prompt, and its id maps to no item.
    const int id =
        dialog.AddDlgControl(QStringLiteral("Shell.Explorer.2"), QString(), WS_VISIBLE, 0);
    const int animation = dialog.AddDlgControl(CDynDialogEx::DYN_ANIMATE, QString(), WS_VISIBLE, 0);
    dialogs.OnModal = [](QDialog& shown) {
        shown.reject();
        return shown.result();
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.GetDlgItem(id), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(animation), nullptr);
    EXPECT_EQ(services.Prompts, QStringList({QStringLiteral("Failed to create DlgItem."),
                                             QStringLiteral("Failed to create DlgItem.")}));
    EXPECT_NE(dialog.GetDlgItem(1), nullptr); // the OK button is there all the same
}
