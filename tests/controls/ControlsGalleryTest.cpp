/*
 * Takes pictures of the property grid, its editors, the multi controls and the option sheet, and
 * checks pixels and geometry in those pictures against the system colours. Each test builds its
 * widgets, shows them active and grabs the window. A pop-up editor's picture is taken separately
 * and painted onto the owner's picture by WithPopup at its screen offset. SGalleryGrid gives the
 * grid tests a 460 by 400 owner filled with the demo items, and its Focus and PressButton click
 * the viewport on a row's name and on the focused row's button, so a row must be focused before
 * PressButton. Dialogs opened by a button run through a scripted handler, which grabs each one and
 * returns the code the modal call gets.
 */
#include "ControlsTestSupport.h"
#include "demo/DemoContent.h"

#include "controls/MultiCtrl.h"
#include "controls/PropPageFrame.h"
#include "controls/PropertyGrid.h"
#include "controls/PropertyGridCombo.h"
#include "controls/PropertyGridInPlaceEdit.h"
#include "controls/PropertyGridMonthCalCtrl.h"
#include "controls/TreePropSheet.h"
#include "controls/WindowStyles.h"
#include "grid/SysColors.h"
#include "menus/KeyboardSelection.h"
#include "widgets/Screenshots.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The name passed to every save of a picture in this file.
const QString Gallery = QStringLiteral("gallery");

// The window with a pop-up drawn where it stands on the screen.
QImage WithPopup(QWidget& window, QWidget& popup)
{
    const QImage base = shots::Grab(window);
    const QImage over = popup.grab().toImage();
    // The pop-up's offset from the window's top-left, taken through screen coordinates so it holds
    // whatever the pop-up's parent is.
    const QPoint at = popup.mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0));
    // The canvas grows to hold the pop-up wherever it reaches past the window's picture, and the
    // uncovered part stays dark grey; e.g. a 460x400 window with a 200x150 list at (40, 300) gives
    // a 460x450 canvas.
    QImage canvas(std::max(base.width(), at.x() + over.width()),
                  std::max(base.height(), at.y() + over.height()), QImage::Format_RGB32);
    canvas.fill(Qt::darkGray);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, base);
    painter.drawImage(at, over);
    return canvas;
}

struct SGalleryGrid
{
    // The grid fills the whole owner, items keeps the handles of the demo items, and
    // SetBoldModified makes changed values bold; ShowActive comes last, so clicks and pictures
    // meet a shown, active window.
    SGalleryGrid()
    {
        owner.resize(460, 400);
        grid = new CPropertyGrid(&owner);
        grid->setGeometry(0, 0, 460, 400);
        grid->SetBoldModified(true);
        items = FillDemoGrid(*grid, methods);
        ShowActive(owner);
    }
    // Clicks 40 pixels in and 3 below the top of the item's name rectangle, sent to the viewport,
    // so the click lands inside the row wherever the display mode has put it.
    void Focus(HITEM item)
    {
        const CRect name = grid->FindItem(item)->m_rcName;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(40, name.top + 3));
    }
    // Clicks 4 pixels inside the top-right corner of the button rectangle; this means something
    // only after Focus, since the button follows the focused row, as the display-mode test checks.
    void PressButton()
    {
        const CRect button = grid->GetButtonRect();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(button.right - 4, button.top + 4));
    }
    QWidget owner;
    CPropertyGrid* grid = nullptr;
    CDemoMethodsItem methods;
    SDemoItems items;
};

} // namespace

// For each mode it sets the mode, focuses a different item, saves a picture, and checks the focus
// highlight, the place of the button and whether the top row is shaded.
TEST(ControlsGallery, PropertyGridInEachDisplayMode)
{
    SGalleryGrid s;
    // Expected colours come from the system colour table, so the checks follow whatever
    // GetSysColor returns rather than fixed values.
    const QColor focus = ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT));
    const QColor shade = ColorRefToQColor(GetSysColor(COLOR_3DFACE));
    const std::pair<int, QString> modes[] = {
        {CPropertyGrid::DM_CATEGORIZED, QStringLiteral("property-grid-categorized")},
        {CPropertyGrid::DM_ALPHABETICAL, QStringLiteral("property-grid-alphabetical")},
        {CPropertyGrid::DM_NOSORT, QStringLiteral("property-grid-nosort")},
    };
    // One focused item per mode, matched by index to modes; the loop bound of 3 must match both
    // arrays.
    const HITEM focused[] = {s.items.Source, s.items.Kind, s.items.Name};
    for (int i = 0; i < 3; ++i) {
        s.grid->SetDisplayMode(modes[i].first);
        s.Focus(focused[i]);
        const QImage image = shots::GrabAndSave(s.owner, Gallery, modes[i].second);
        const CRect name = s.grid->FindItem(focused[i])->m_rcName;
        // The pixel 20 in and 2 below the row's top lies in the name column, which carries the
        // focus highlight.
        EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, 20, name.top + 2), focus)) << i;
        // The button sits at the right end of the focused row (the whole value for in-place).
        const CRect button = s.grid->GetButtonRect();
        EXPECT_EQ(button.top, name.top);
        EXPECT_EQ(button.right, s.grid->viewport()->width());
        // Titles are shaded only where they are shown.
        const QColor topRow = shots::PixelAt(image, 300, 2);
        EXPECT_EQ(shots::ColourNear(topRow, shade), modes[i].first == CPropertyGrid::DM_CATEGORIZED)
            << i;
    }
    // Shown after an edit: the changed value bold, and an empty grid with its message.
    s.grid->SetDisplayMode(CPropertyGrid::DM_CATEGORIZED);
    // ResetContents empties the grid, so the empty message is all that gets drawn.
    s.grid->ResetContents();
    s.grid->SetEmptyMessage(
        QStringLiteral("Choose a wave or a volume in the campaign tree to see its properties."));
    const QImage empty =
        shots::GrabAndSave(s.owner, Gallery, QStringLiteral("property-grid-empty"));
    // The message, centred near the top, and nothing else.
    QRect ink;
    // The union of every dark pixel (lightness under 128) is the bounding box of the message; this
    // relies on nothing else in the empty grid being drawn that dark.
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            if (shots::PixelAt(empty, x, y).lightness() < 128)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.bottom(), 60);
    // Ink taller than one line of the grid's font shows the long message wrapped to at least two
    // lines.
    EXPECT_GT(ink.height(), QFontMetrics(s.grid->font()).height()) << "the message wraps";
    // The left and right margins of the ink must be within 8 pixels of each other; e.g. ink from x
    // 100 to 359 in a 460-wide picture gives margins of 100 and 100.
    EXPECT_NEAR(ink.left(), empty.width() - 1 - ink.right(), 8) << "centred";
}

// Opens each kind of editor in turn through Focus and PressButton, gets it back with GetEditor and
// a qobject_cast to the class expected for that item, takes a picture and ends it with Escape
// before the next row is focused.
TEST(ControlsGallery, PropertyGridEditorsOpen)
{
    SGalleryGrid s;
    // The in-place edit over the value column.
    s.Focus(s.items.Name);
    s.PressButton();
    // A null pointer means the press opened no editor or one of another class; ASSERT stops the
    // test before the pointer is used.
    auto* edit = qobject_cast<CPropertyGridInPlaceEdit*>(s.grid->GetEditor());
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Spring 2006, revised"));
    QImage image = shots::GrabAndSave(s.owner, Gallery, QStringLiteral("editor-inplace"));
    // The pixel 2 inside the edit's right edge, at its middle height, must be the window colour:
    // the edit covers the end of the value column with its own background.
    EXPECT_TRUE(shots::ColourNear(
        shots::PixelAt(image, edit->geometry().right() - 2, edit->geometry().center().y()),
        ColorRefToQColor(GetSysColor(COLOR_WINDOW))));
    QTest::keyClick(edit, Qt::Key_Escape);

    // The list of a combo item, below its row.
    s.Focus(s.items.Kind);
    s.PressButton();
    auto* list = qobject_cast<CPropertyGridCombo*>(s.grid->GetEditor());
    ASSERT_NE(list, nullptr);
    // The list is drawn onto the owner's picture at its screen offset, because it sits below the
    // row and may reach past the owner.
    image = WithPopup(s.owner, *list);
    shots::Save(image, Gallery, QStringLiteral("editor-list"));
    const QPoint listAt = list->mapToGlobal(QPoint(0, 0)) - s.owner.mapToGlobal(QPoint(0, 0));
    // The middle of the list's first row (1 pixel of border, then half a row height down) must be
    // highlighted.
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, listAt.x() + list->width() / 2,
                                                 listAt.y() + 1 + list->RowHeight() / 2),
                                  ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT))));
    QTest::keyClick(list, Qt::Key_Escape);

    // Where a pop-up editor stands in the picture of the owner.
    auto placeOf = [&s](const QWidget& popup) {
        return QRect(popup.mapToGlobal(QPoint(0, 0)) - s.owner.mapToGlobal(QPoint(0, 0)),
                     popup.size());
    };
    const QColor highlight = ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT));
    const QColor window = ColorRefToQColor(GetSysColor(COLOR_WINDOW));

    // The bool list and the calendar of a date item, each right under its row.
    s.Focus(s.items.Reconciled);
    s.PressButton();
    auto* bools = qobject_cast<CPropertyGridCombo*>(s.grid->GetEditor());
    ASSERT_NE(bools, nullptr);
    image = WithPopup(s.owner, *bools);
    shots::Save(image, Gallery, QStringLiteral("editor-bool"));
    const CRect reconciled = s.grid->FindItem(s.items.Reconciled)->m_rcName;
    QRect at = placeOf(*bools);
    // The list's top must be within 2 pixels of the row's bottom edge, with both mapped to the
    // owner's coordinates.
    EXPECT_NEAR(at.top(), s.grid->viewport()->mapTo(&s.owner, QPoint(0, reconciled.bottom)).y(), 2);
    // Two rows: "True", the value, highlighted; "False" plain.
    EXPECT_TRUE(shots::ColourNear(
        shots::PixelAt(image, at.right() - 4, at.top() + 1 + bools->RowHeight() / 2), highlight));
    EXPECT_TRUE(shots::ColourNear(
        shots::PixelAt(image, at.right() - 4, at.top() + 1 + bools->RowHeight() * 3 / 2), window));
    QTest::keyClick(bools, Qt::Key_Escape);
    s.Focus(s.items.Start);
    s.PressButton();
    auto* calendar = qobject_cast<CPropertyGridMonthCalCtrl*>(s.grid->GetEditor());
    ASSERT_NE(calendar, nullptr);
    image = WithPopup(s.owner, *calendar);
    shots::Save(image, Gallery, QStringLiteral("editor-calendar"));
    at = placeOf(*calendar);
    // WithPopup grows the canvas to fit the pop-up, so the calendar's bottom must lie inside the
    // image.
    EXPECT_LE(at.bottom(), image.height() - 1) << "the calendar is whole in the picture";
    // The chosen day is highlighted: a patch of the highlight colour inside the calendar.
    int highlighted = 0;
    // Scans everything below the calendar's top quarter and counts pixels within 24 of the
    // highlight colour; more than 100 of them means a filled cell rather than a stray line.
    for (int y = at.top() + at.height() / 4; y <= at.bottom(); ++y)
        for (int x = at.left(); x <= at.right(); ++x)
            highlighted += shots::ColourNear(shots::PixelAt(image, x, y), highlight, 24);
    EXPECT_GT(highlighted, 100);
    QTest::keyClick(calendar, Qt::Key_Escape);

    // The multi-line and date-and-time dialogs.
    CScriptedControlDialogs dialogs;
    QString shot;
    QStringList shown;
    // Runs in place of each modal loop. It saves the dialog under the current shot name, collects
    // the values the dialog opened with, counts the push buttons whose whole rectangle lies in the
    // picture, and returns 2 as the dialog's result.
    dialogs.OnModal = [&shot, &shown](QDialog& dialog) {
        const QImage picture = shots::GrabAndSave(dialog, Gallery, shot);
        // Each dialog opens on the item's value, with its OK and Cancel buttons in view.
        if (const auto* lines = dialog.findChild<QPlainTextEdit*>())
            shown << lines->toPlainText();
        if (const auto* date = dialog.findChild<QDateEdit*>())
            shown << date->date().toString(Qt::ISODate);
        if (const auto* time = dialog.findChild<QTimeEdit*>())
            shown << time->time().toString(Qt::ISODate);
        int buttons = 0;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            const QRect place(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            // contains adds 1 for each button that lies wholly inside, since a bool converts to 0
            // or 1.
            buttons += picture.rect().contains(place);
        }
        EXPECT_EQ(buttons, 2) << qPrintable(shot);
        return 2;
    };
    // The handler reads shot when the dialog opens, so the name must be set before the press that
    // opens that dialog.
    shot = QStringLiteral("editor-text-dialog");
    s.Focus(s.items.Description);
    s.PressButton();
    shot = QStringLiteral("editor-datetime-dialog");
    s.Focus(s.items.Saved);
    s.PressButton();
    // Calls counts the modal dialogs the handler ran, one for each PressButton here.
    EXPECT_EQ(dialogs.Calls, 2);
    // The text comes first, then the date and the time from the single date-and-time dialog, in
    // the order the handler appends them.
    EXPECT_EQ(shown, (QStringList{"Third wave of the brand tracking\nFieldwork by telephone",
                                  "2006-04-02", "16:45:00"}));
}

// Builds one CMultiCtrl per type in a column with rows 34 pixels apart, saves one picture, and
// checks the children's geometry and the ink of the static texts.
TEST(ControlsGallery, MultiControlOfEachType)
{
    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("Multi controls"));
    // Ten rows of 34 pixels plus a 10-pixel margin above and below gives a height of 360.
    dialog.resize(420, 10 * 34 + 20);
    struct SType
    {
        unsigned Type;
        const char* Label;
        const char* Text;
        // Passed as the second argument of SetType; only the up-down row sets a style here
        // (ES_NUMBER).
        unsigned Added;
    };
    const SType types[] = {
        {CMultiCtrl::MCT_NONE, "&None", "", 0},
        {CMultiCtrl::MCT_STATIC, "&Static", "A static value", 0},
        {CMultiCtrl::MCT_STATICBTN, "&Button", "Beside a button", 0},
        {CMultiCtrl::MCT_EDIT, "&Edit", "Brand awareness", 0},
        {CMultiCtrl::MCT_UPDOWNEDIT, "&Up-down", "12", ES_NUMBER},
        {CMultiCtrl::MCT_DROPLIST, "&Drop list", "True", 0},
        {CMultiCtrl::MCT_COMBO, "&Combo", "Typed text", 0},
        {CMultiCtrl::MCT_CHECKBOX, "Chec&k box", "1", 0},
        {CMultiCtrl::MCT_DATETIME, "Da&te", "", 0},
        {CMultiCtrl::MCT_RICHEDIT, "&Rich edit", "Rich edit text", 0},
    };
    std::vector<CMultiCtrl*> controls;
    int y = 10;
    for (const SType& t : types) {
        auto* multi = new CMultiCtrl(&dialog);
        multi->setGeometry(10, y, 400, 24);
        // The label, with & marking its access key, goes in through SubclassPlaceholder before the
        // type is set.
        multi->SubclassPlaceholder(QString::fromLatin1(t.Label));
        multi->SetType(t.Type, t.Added, 0);
        // The drop list gets two history strings, and its text, True, is one of them.
        if (t.Type == CMultiCtrl::MCT_DROPLIST) {
            multi->AddHistoryString(QStringLiteral("False"));
            multi->AddHistoryString(QStringLiteral("True"));
        }
        // The date row's text is formatted in the current locale's short format rather than given
        // as fixed text.
        if (t.Type == CMultiCtrl::MCT_DATETIME)
            multi->SetText(QLocale().toString(QDateTime(QDate(2006, 3, 6), QTime(9, 0)),
                                              QLocale::ShortFormat));
        else
            multi->SetText(QString::fromLatin1(t.Text));
        controls.push_back(multi);
        y += 34;
    }
    ShowActive(dialog);
    const QImage image = shots::GrabAndSave(dialog, Gallery, QStringLiteral("multi-controls"));
    // Every input stays inside its control; edits line up after the label column.
    for (CMultiCtrl* multi : controls) {
        if (QWidget* child = multi->GetActiveChild()) {
            // GetType in the failure message names the row that failed.
            EXPECT_LE(child->geometry().right(), multi->width()) << multi->GetType();
        }
    }
    // Index 3 is the edit row and 9 the rich-edit row; their edit children must start at the same
    // x, past the label column.
    EXPECT_EQ(controls[3]->GetChildAt()->x(), controls[9]->GetChild(CMultiCtrl::ID_RICHEDIT)->x());
    // The value beside the button starts where the static value does: the first column of ink
    // of each text, found in the picture.
    auto firstInk = [&image, &dialog](const CMultiCtrl* multi) {
        const QWidget* text = multi->GetChild(CMultiCtrl::ID_STATIC);
        const QRect area(text->mapTo(&dialog, QPoint(0, 0)), text->size());
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (shots::PixelAt(image, x, y).lightness() < 100)
                    return x;
        return -1;
    };
    const int staticInk = firstInk(controls[1]);
    // The ink of the static text starts to the right of the row's own left edge.
    EXPECT_GT(staticInk, controls[1]->x());
    // Within 1 pixel: the value text in the button row starts at the same column as the plain
    // static text.
    EXPECT_NEAR(firstInk(controls[2]), staticInk, 1);
    const QWidget* button = controls[2]->GetChild(CMultiCtrl::ID_STATICBTN);
    // The button ends before the static text begins, so it sits to the left of the text.
    EXPECT_LT(button->geometry().right(), controls[2]->GetChild(CMultiCtrl::ID_STATIC)->x());
    const QWidget* edit = controls[3]->GetChildAt();
    // A point 4 pixels inside the edit's right end, mapped to dialog coordinates, must show the
    // window colour of the edit's background.
    const QPoint inside = edit->mapTo(&dialog, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, inside.x(), inside.y()),
                                  ColorRefToQColor(GetSysColor(COLOR_WINDOW))));
}

// Builds a tree sheet of six pages under three parents and checks the colour of the first page's
// row as the keyboard moves into and out of the tree. It then chooses a parent that has no page
// and checks the empty page, the caption bar and the room the tree has.
TEST(ControlsGallery, OptionSheetWithAnEmptyParentChosen)
{
    using namespace TreePropSheet;
    CTreePropSheet sheet(QStringLiteral("Options"));
    sheet.SetTreeViewMode(true, true, false);
    // The part before :: names the parent node and the part after it the page: three parents give
    // three top-level items, and 3 + 6 = 9 nodes.
    const char* captions[] = {"Environment::General",
                              "Environment::Reconciliation",
                              "Environment::User Defined Applications",
                              "Advanced::Reconciliation Options",
                              "Differences::Question Differences",
                              "Differences::Response Differences"};
    for (const char* caption : captions) {
        auto* page = new CPropertyPage(QString::fromLatin1(caption));
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(
            new QLabel(QStringLiteral("Options of %1").arg(QString::fromLatin1(caption)), page));
        layout->addStretch();
        sheet.AddPage(page);
    }
    sheet.resize(640, 420);
    ShowActive(sheet);
    QTreeWidget* tree = sheet.GetPageTreeControl();
    EXPECT_EQ(tree->topLevelItemCount(), 3);
    QWidget* frame = sheet.GetFrame()->GetWindow();
    const QImage first = shots::GrabAndSave(sheet, Gallery, QStringLiteral("option-sheet-page"));
    // The first page is chosen: its row selected in the tree, in the highlight while the tree has
    // the keyboard and in the inactive tint while not, the page shown in the frame.
    ASSERT_EQ(sheet.GetActiveIndex(), 0);
    const QRect chosen = tree->visualItemRect(tree->currentItem())
                             .translated(tree->viewport()->mapTo(&sheet, QPoint(0, 0)));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("General"));
    // The colour expected depends on where the keyboard is once the sheet is shown, which the test
    // does not force at this point.
    const QColor selection = tree->hasFocus() ? ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT))
                                              : InactiveSelectionColours(tree->palette()).Back;
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(first, chosen.right() - 3, chosen.center().y()),
                                  selection, 24));
    // Both ways in turn: the keyboard in the tree, then on the sheet's first button.
    tree->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(tree->hasFocus());
    EXPECT_TRUE(shots::ColourNear(
        shots::PixelAt(shots::Grab(sheet), chosen.right() - 3, chosen.center().y()),
        ColorRefToQColor(GetSysColor(COLOR_HIGHLIGHT)), 24));
    ASSERT_FALSE(sheet.GetButtons()->buttons().isEmpty());
    // Any button of the sheet will do to take the keyboard out of the tree.
    QAbstractButton* elsewhere = sheet.GetButtons()->buttons().first();
    elsewhere->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(elsewhere->hasFocus());
    ASSERT_FALSE(tree->hasFocus());
    EXPECT_TRUE(shots::ColourNear(
        shots::PixelAt(shots::Grab(sheet), chosen.right() - 3, chosen.center().y()),
        InactiveSelectionColours(tree->palette()).Back, 24));
    const QWidget* page = sheet.GetPage(0);
    ASSERT_TRUE(page->isVisible());
    // The page must lie wholly inside the frame, with both rectangles mapped to sheet coordinates.
    EXPECT_TRUE(QRect(frame->mapTo(&sheet, QPoint(0, 0)), frame->size())
                    .contains(QRect(page->mapTo(&sheet, QPoint(0, 0)), page->size())));
    tree->setCurrentItem(tree->topLevelItem(2)); // "Differences": no page of its own
    sheet.SetEmptyPageText(QStringLiteral("Choose one of the pages under %s."));
    const QImage image =
        shots::GrabAndSave(sheet, Gallery, QStringLiteral("option-sheet-empty-parent"));
    // With a parent chosen, no page is active, so the index is -1.
    EXPECT_EQ(sheet.GetActiveIndex(), -1);
    // The caption bar runs from the caption colour at its left.
    const QPoint bar = frame->mapTo(&sheet, QPoint(1, 2));
    // The pixel (1, 2) of the frame, checked with a tolerance of 6.
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, bar.x(), bar.y()),
                                  ColorRefToQColor(GetSysColor(COLOR_ACTIVECAPTION)), 6));
    // The tree is as wide as the sheet gives it, or wider: every caption shows whole, on rows
    // taller than their text.
    EXPECT_GE(tree->width(), 195);
    int nodes = 0;
    // Counts every node while checking that its caption, from the row's left plus 4 pixels, fits
    // the viewport, and that its row is at least 4 pixels taller than a line of the font.
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++nodes) {
        const QRect row = tree->visualItemRect(*it);
        const QFontMetrics metrics(tree->font());
        EXPECT_LE(row.left() + metrics.horizontalAdvance((*it)->text(0)) + 4,
                  tree->viewport()->width())
            << qPrintable((*it)->text(0));
        EXPECT_GE(row.height(), metrics.height() + 4) << qPrintable((*it)->text(0));
    }
    EXPECT_EQ(nodes, 9);
}
