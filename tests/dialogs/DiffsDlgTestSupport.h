#pragma once

// What the tests of the two difference dialogs share: an application with a campaign in English
// (default) and French, and the moves a user makes in a difference dialog.

#include "app/WaveApp.h"
#include "controls/HistoryCombo.h"
#include "controls/MultiCtrl.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DiffsDlg.h"
#include "menus/KeyboardSelection.h"
#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "storage/DBAccess.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedWindowServices.h"
#include "views/WaveGridCtrl.h"
#include "widgets/Screenshots.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diffs_test {

inline constexpr int kEnglish = 2057;
inline constexpr int kFrench = 1036;
// A language of the sources that the campaign does not have.
inline constexpr int kGerman = 1031;

// A caption difference in the language.
inline CDiffInfoPtr Caption(int languageId)
{
    return std::make_shared<CCaptionDiffInfo>(languageId);
}

// The grid row of the difference at the position of the list.
inline int RowOf(int position)
{
    return position + 1;
}

// The position in the list of the difference of the kind (and language, for captions).
inline int PositionOf(const CDiffList& differences, int kind, int languageId = -1)
{
    int position = 0;
    for (const auto& [listed, info] : differences) {
        const auto* caption = dynamic_cast<const CCaptionDiffInfo*>(info.get());
        if (listed == kind && (caption ? caption->GetLanguageId() : -1) == languageId)
            return position;
        ++position;
    }
    return -1;
}

// Clicks the row's first cell, as a user selects a difference.
inline void ClickRow(CDiffsDlg& dialog, int row)
{
    CWaveGridCtrl& grid = *dialog.GetGrid();
    grid.EnsureVisible(row, 0);
    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(row, 0, rect)) << "row " << row;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.CenterPoint().ToQPoint());
}

// Whether each column of the grid leaves its texts, heading included, the room to be drawn whole:
// the room the cell's drawing leaves inside its frame and margins, against the advance of the
// text in the dialog's font (bold for the heading).
inline void ExpectColumnsFitTheirTexts(const CDiffsDlg& dialog)
{
    CWaveGridCtrl& grid = *dialog.GetGrid();
    QFont bold = dialog.font();
    bold.setBold(true);
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        const QFontMetrics metrics(row == 0 ? bold : dialog.font());
        grid.EnsureVisible(row, 0);
        for (int col = 0; col < grid.GetColumnCount(); ++col) {
            const QString text = grid.GetCellText(row, col);
            CGridCellBase* cell = grid.GetCell(row, col);
            CRect rect;
            ASSERT_TRUE(cell && grid.GetCellRect(row, col, rect)) << "row " << row;
            cell->InsetForText(row, col, rect);
            cell->GetTextRect(rect);
            EXPECT_GE(rect.Width(), metrics.horizontalAdvance(text))
                << "row " << row << " column " << col << ": " << text.toStdString();
        }
    }
}

// Replaces the text of the editor's edit by typing (an empty text: by deleting it).
inline void TypeInEditor(CDiffsDlg& dialog, const QString& text)
{
    QWidget* child = dialog.GetEditor()->GetChildAt();
    if (auto* edit = qobject_cast<QLineEdit*>(child)) {
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(child)) {
        lines->selectAll();
        if (text.isEmpty())
            QTest::keyClick(lines, Qt::Key_Delete);
        QTest::keyClicks(lines, text);
    } else {
        ADD_FAILURE() << "the editor has no edit";
    }
}

// Chooses the drop list's item of the text with the keyboard, as a user does.
inline void ChooseInEditor(CDiffsDlg& dialog, const QString& text)
{
    CHistoryCombo* list = dialog.GetEditor()->GetComboBox();
    ASSERT_NE(list, nullptr);
    const int wanted = list->findText(text);
    ASSERT_GE(wanted, 0) << text.toStdString();
    while (list->currentIndex() < wanted)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > wanted)
        QTest::keyClick(list, Qt::Key_Up);
}

inline QStringList ListItems(const CDiffsDlg& dialog)
{
    QStringList items;
    if (CHistoryCombo* list = dialog.GetEditor()->GetComboBox())
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
    return items;
}

// Whether the editor takes input: an edit not read-only, or a list enabled.
inline bool EditorTakesInput(const CDiffsDlg& dialog)
{
    QWidget* child = dialog.GetEditor()->GetActiveChild();
    if (!child || !child->isEnabled())
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(child))
        return !edit->isReadOnly();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(child))
        return !lines->isReadOnly();
    return true;
}

// Makes the dialog, shown, the active window, as a user meets it.
inline void Activate(CDiffsDlg& dialog)
{
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// The keyboard starts where typing goes: in the first difference's value when `inValue`, else in
// the list of differences. Only the place that has it shows its selection in the highlight: the
// list's first row is tinted while the keyboard is in the value. Typing in the value replaces it,
// all of it chosen, and marks the row changed.
inline void ExpectTheKeyboardStartsWhereTypingGoes(CDiffsDlg& dialog, bool inValue)
{
    ASSERT_NO_FATAL_FAILURE(Activate(dialog));
    CWaveGridCtrl& grid = *dialog.GetGrid();
    QWidget* value = dialog.GetEditor()->GetChildAt();
    ASSERT_TRUE(value || !inValue);
    EXPECT_EQ(QApplication::focusWidget(), inValue ? value : &grid);

    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(1, 1, rect));
    const QImage image = grid.viewport()->grab().toImage();
    const QColor shown = shots::PixelAt(image, rect.right - 3, rect.top + 3);
    const QColor expected = inValue ? InactiveSelectionColours(grid.palette()).Back
                                    : grid.palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_TRUE(shots::ColourNear(shown, expected, 7))
        << qPrintable(shown.name()) << " for " << qPrintable(expected.name());
    // Nor does the row's focus cell keep the frame that marks the keyboard: its top edge is the
    // tint of the row while the keyboard is in the value, the frame in the selection's text
    // colour while it is in the list.
    CRect focusRect;
    ASSERT_TRUE(grid.GetCellRect(1, 0, focusRect));
    const QColor edge = shots::PixelAt(image, focusRect.right - 3, focusRect.top);
    const QColor frame = inValue
                             ? InactiveSelectionColours(grid.palette()).Back
                             : grid.palette().color(QPalette::Active, QPalette::HighlightedText);
    EXPECT_TRUE(shots::ColourNear(edge, frame, 8))
        << qPrintable(edge.name()) << " for " << qPrintable(frame.name());
    if (!inValue)
        return;
    QTest::keyClicks(value, QStringLiteral("typed"));
    EXPECT_EQ(dialog.GetEditor()->GetText(), QStringLiteral("typed"));
    EXPECT_EQ(grid.GetCellText(1, 1), "Changed");
}

// Presses Tab where the keyboard is, or Shift+Tab; in the list, which keeps Tab for its cells,
// with Ctrl.
inline void PressTab(const CDiffsDlg& dialog, bool forward)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const Qt::KeyboardModifiers control =
        focus == dialog.GetGrid() ? Qt::ControlModifier : Qt::NoModifier;
    QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? control : control | Qt::ShiftModifier);
}

// With the row clicked, Tab and Shift+Tab go round the list, the value (an edit or a drop list;
// only when `valueTakesIt`) and the buttons, never to the read-only details and source value, where
// typed keys would vanish unseen; nor does a click give those the keyboard.
inline void ExpectTheKeyboardNeverGoesToAReadOnlyText(CDiffsDlg& dialog, int row, bool valueTakesIt)
{
    CWaveGridCtrl& grid = *dialog.GetGrid();
    QWidget* const readOnly[] = {dialog.GetDetails(), dialog.GetSource()};
    ClickRow(dialog, row);
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    QWidget* value = dialog.GetEditor()->GetActiveChild();
    bool valueReached = false;
    for (const bool forward : {true, false}) {
        grid.setFocus(Qt::OtherFocusReason);
        for (int press = 0; press < 10; ++press) {
            PressTab(dialog, forward);
            QWidget* focus = QApplication::focusWidget();
            for (QWidget* text : readOnly)
                EXPECT_NE(focus, text) << "after " << press + 1 << " presses";
            valueReached = valueReached || focus == value;
        }
    }
    EXPECT_EQ(valueReached, valueTakesIt);
    for (QWidget* text : readOnly) {
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(10, 5));
        EXPECT_NE(QApplication::focusWidget(), text);
    }
}

// The pixels of the image near the colour.
inline int CountNear(const QImage& image, const QColor& colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += shots::ColourNear(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

// Double-clicks the first word of a read-only text, as a user chooses it to copy it; whether a
// text is chosen then.
inline bool ChooseFirstWord(QWidget& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(&text)) {
        QTest::mouseDClick(line, Qt::LeftButton, {}, QPoint(6, line->height() / 2));
        return line->hasSelectedText();
    }
    if (auto* lines = qobject_cast<QPlainTextEdit*>(&text)) {
        lines->moveCursor(QTextCursor::Start);
        const QPoint at = lines->cursorRect().center() + QPoint(3, 0);
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, at);
        return lines->textCursor().hasSelection();
    }
    return false;
}

// The read-only texts never have the keyboard (the details, the source value, and the value of the
// row, which cannot be changed here): a text chosen in one by the mouse shows in the pale tint of a
// selection without the keyboard, never in the highlight of the list's row, which has it, so that
// only one place looks as if it had the keyboard.
// The picture of the dialog with the texts chosen is saved under the name, for a reviewer.
inline void ExpectReadOnlyTextsShowTheirChoiceWithoutTheKeyboard(CDiffsDlg& dialog, int row,
                                                                 const QString& picture)
{
    ASSERT_NO_FATAL_FAILURE(Activate(dialog));
    ASSERT_NO_FATAL_FAILURE(ClickRow(dialog, row));
    ASSERT_FALSE(EditorTakesInput(dialog));
    CWaveGridCtrl& grid = *dialog.GetGrid();
    const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor tint = InactiveSelectionColours(grid.palette()).Back;
    ASSERT_FALSE(shots::ColourNear(highlight, tint, 24));
    struct SText
    {
        const char* Name;
        QWidget* Widget;
    };
    const SText texts[] = {{"the details", dialog.GetDetails()},
                           {"the source value", dialog.GetSource()},
                           {"the value", dialog.GetEditor()->GetActiveChild()}};
    for (const SText& text : texts) {
        SCOPED_TRACE(text.Name);
        ASSERT_NE(text.Widget, nullptr);
        const bool empty = text.Widget == dialog.GetSource() ? dialog.GetSource()->text().isEmpty()
                           : text.Widget == dialog.GetDetails()
                               ? dialog.GetDetails()->toPlainText().isEmpty()
                               : dialog.GetEditor()->GetText().isEmpty();
        if (empty)
            continue;
        ASSERT_TRUE(ChooseFirstWord(*text.Widget));
        EXPECT_EQ(QApplication::focusWidget(), &grid);
        const QImage image = shots::Grab(*text.Widget);
        EXPECT_EQ(CountNear(image, highlight, 12), 0);
        EXPECT_GT(CountNear(image, tint, 6), 20);
    }
    // The list's row, which has the keyboard, shows it, the only place in the highlight.
    CRect rect;
    ASSERT_TRUE(grid.GetCellRect(row, 1, rect));
    const QImage image = shots::GrabAndSave(dialog, QStringLiteral("shots"), picture);
    const QPoint origin = grid.viewport()->mapTo(&dialog, QPoint(0, 0));
    EXPECT_TRUE(shots::ColourNear(
        shots::PixelAt(image, origin.x() + rect.right - 3, origin.y() + rect.top + 3), highlight,
        7));
    for (const SText& text : texts) {
        const QRect area(text.Widget->mapTo(&dialog, QPoint(0, 0)), text.Widget->size());
        EXPECT_EQ(CountNear(image.copy(area), highlight, 12), 0) << text.Name;
    }
}

// A caption value keeps the text chosen in it when the keyboard leaves it: chosen whole as the
// keyboard comes in, it shows in the highlight while the keyboard is there, and in the pale tint
// once the keyboard is back in the list.
inline void ExpectACaptionValueLeftShowsItsChoiceWithoutTheKeyboard(CDiffsDlg& dialog, int row)
{
    ASSERT_NO_FATAL_FAILURE(Activate(dialog));
    ASSERT_NO_FATAL_FAILURE(ClickRow(dialog, row));
    CWaveGridCtrl& grid = *dialog.GetGrid();
    auto* value = qobject_cast<QPlainTextEdit*>(dialog.GetEditor()->GetActiveChild());
    ASSERT_NE(value, nullptr);
    ASSERT_FALSE(value->toPlainText().isEmpty());
    const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor tint = InactiveSelectionColours(grid.palette()).Back;
    PressTab(dialog, true);
    ASSERT_EQ(QApplication::focusWidget(), value);
    ASSERT_TRUE(value->textCursor().hasSelection());
    EXPECT_GT(CountNear(shots::Grab(*value), highlight, 12), 20);
    PressTab(dialog, false);
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    ASSERT_TRUE(value->textCursor().hasSelection());
    const QImage left = shots::Grab(*value);
    EXPECT_EQ(CountNear(left, highlight, 12), 0);
    EXPECT_GT(CountNear(left, tint, 6), 20);
}

// Where six presses of Tab, then six of Shift+Tab, take the keyboard from the clicked row of the
// list: "list", "value" or a button's text, joined by commas.
struct STabRound
{
    std::string Forward;
    std::string Back;
};
inline STabRound TabRound(CDiffsDlg& dialog, int row)
{
    const auto name = [&dialog](QWidget* widget) -> QString {
        if (widget == dialog.GetGrid())
            return QStringLiteral("list");
        if (widget && widget == dialog.GetEditor()->GetActiveChild())
            return QStringLiteral("value");
        if (auto* button = qobject_cast<QPushButton*>(widget))
            return button->text();
        return widget ? QLatin1String(widget->metaObject()->className()) : QStringLiteral("none");
    };
    ClickRow(dialog, row);
    QStringList forward;
    QStringList back;
    for (int press = 0; press < 6; ++press) {
        PressTab(dialog, true);
        forward << name(QApplication::focusWidget());
    }
    for (int press = 0; press < 6; ++press) {
        PressTab(dialog, false);
        back << name(QApplication::focusWidget());
    }
    return {forward.join(u", ").toStdString(), back.join(u", ").toStdString()};
}

// Tab in the list walks its cells, row by row, and from the last cell goes on to the next control:
// the value when the last row's value takes input (`lastValueTakesIt`), else Update All; Shift+Tab
// from there comes back to the last cell, walks the cells back and from the first cell goes back
// to Cancel. Each row walked through is the one shown.
inline void ExpectTabWalksTheCellsAndGoesOnAtTheEnds(CDiffsDlg& dialog, bool lastValueTakesIt)
{
    ASSERT_NO_FATAL_FAILURE(Activate(dialog));
    CWaveGridCtrl& grid = *dialog.GetGrid();
    const int last = grid.GetRowCount() - 1;
    ASSERT_GE(last, 2);
    std::vector<CCellID> cells;
    for (int row = 1; row <= last; ++row)
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            cells.emplace_back(row, col);
    const auto press = [](bool forward) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
    };
    ClickRow(dialog, 1);
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    ASSERT_EQ(grid.GetFocusCell(), cells.front());
    for (size_t i = 1; i < cells.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(press(true));
        ASSERT_EQ(QApplication::focusWidget(), &grid) << "after " << i << " presses of Tab";
        EXPECT_EQ(grid.GetFocusCell(), cells[i]) << "after " << i << " presses of Tab";
        EXPECT_TRUE(grid.IsCellSelected(cells[i].row, 0)) << "row " << cells[i].row;
    }
    ASSERT_NO_FATAL_FAILURE(press(true));
    QWidget* next = lastValueTakesIt ? dialog.GetEditor()->GetActiveChild()
                                     : FindControl<QPushButton>(dialog, CDiffsDlg::IDC_UPDATE_ALL);
    ASSERT_NE(next, nullptr);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, next) << "Tab on the last cell leaves the keyboard in "
                           << (focus ? focus->metaObject()->className() : "nothing");
    EXPECT_EQ(grid.GetFocusCell(), cells.back());

    ASSERT_NO_FATAL_FAILURE(press(false));
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.GetFocusCell(), cells.back());
    for (size_t i = cells.size() - 1; i-- > 0;) {
        ASSERT_NO_FATAL_FAILURE(press(false));
        ASSERT_EQ(QApplication::focusWidget(), &grid);
        EXPECT_EQ(grid.GetFocusCell(), cells[i]);
    }
    ASSERT_NO_FATAL_FAILURE(press(false));
    EXPECT_EQ(QApplication::focusWidget(), FindControl<QPushButton>(dialog, CDiffsDlg::IDC_CANCEL));
}

// The dialog's push buttons in the order Tab takes them: Update All, the new-item button (of the
// id), OK, Cancel.
inline std::vector<QPushButton*> TabButtons(const CDiffsDlg& dialog, int newItemId)
{
    std::vector<QPushButton*> buttons;
    for (const int id : {int(CDiffsDlg::IDC_UPDATE_ALL), newItemId, int(CDiffsDlg::IDC_OK),
                         int(CDiffsDlg::IDC_CANCEL)})
        if (auto* button = FindControl<QPushButton>(dialog, id))
            buttons.push_back(button);
    return buttons;
}

// How a push button looks, sampled in a picture of the dialog: its face between its left edge and
// its text, and its left edge, at its middle height.
struct SButtonLook
{
    QColor Face;
    QColor Edge;
};
inline SButtonLook LookOf(const QImage& image, const QPushButton& button)
{
    const QRect area = button.geometry();
    const int y = area.center().y();
    return {shots::PixelAt(image, area.left() + 4, y), shots::PixelAt(image, area.left(), y)};
}

inline bool SameLook(const SButtonLook& a, const SButtonLook& b)
{
    return shots::ColourNear(a.Face, b.Face, 2) && shots::ColourNear(a.Edge, b.Edge, 2);
}

// Only one button looks as if Enter pressed it: OK while the keyboard is in the list, and a
// button that has the keyboard while it has it (the button that shows the keyboard is the one
// Enter presses); every other button looks plain, as Update All does while the keyboard is in the
// list. Enter on Cancel then ends the dialog with IDCANCEL.
inline void ExpectTheButtonWithTheKeyboardIsTheDefault(CDiffsDlg& dialog, int newItemId)
{
    ASSERT_NO_FATAL_FAILURE(Activate(dialog));
    const std::vector<QPushButton*> buttons = TabButtons(dialog, newItemId);
    ASSERT_EQ(buttons.size(), 4u);
    QPushButton* const ok = buttons[2];
    QPushButton* const cancel = buttons[3];
    CWaveGridCtrl& grid = *dialog.GetGrid();
    grid.setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    for (QPushButton* button : buttons)
        EXPECT_EQ(button->isDefault(), button == ok) << button->text().toStdString();
    QImage image = shots::Grab(dialog);
    const SButtonLook plain = LookOf(image, *buttons[0]);
    const SButtonLook okDefault = LookOf(image, *ok);
    EXPECT_FALSE(shots::ColourNear(okDefault.Face, plain.Face, 4))
        << "the default OK's face " << qPrintable(okDefault.Face.name()) << " against the plain "
        << qPrintable(plain.Face.name());
    EXPECT_TRUE(SameLook(LookOf(image, *cancel), plain));

    // Shift+Tab from the list goes to Cancel, then to OK, the new-item button and Update All.
    for (auto at = buttons.rbegin(); at != buttons.rend(); ++at) {
        QPushButton* const focused = *at;
        SCOPED_TRACE(focused->text().toStdString() + " has the keyboard");
        PressTab(dialog, false);
        ASSERT_EQ(QApplication::focusWidget(), focused);
        image = shots::Grab(dialog);
        const SButtonLook look = LookOf(image, *focused);
        EXPECT_FALSE(shots::ColourNear(look.Face, plain.Face, 4))
            << qPrintable(look.Face.name()) << " against the plain "
            << qPrintable(plain.Face.name());
        for (QPushButton* button : buttons) {
            EXPECT_EQ(button->isDefault(), button == focused) << button->text().toStdString();
            if (button == focused)
                continue;
            const SButtonLook other = LookOf(image, *button);
            EXPECT_TRUE(SameLook(other, plain))
                << button->text().toStdString() << ": face " << qPrintable(other.Face.name())
                << ", edge " << qPrintable(other.Edge.name());
        }
    }

    // The keyboard back in the list: OK is the default again.
    grid.setFocus(Qt::MouseFocusReason);
    for (QPushButton* button : buttons)
        EXPECT_EQ(button->isDefault(), button == ok) << button->text().toStdString();

    // Enter on Cancel presses Cancel.
    PressTab(dialog, false);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

// What the dialog shows once the row of a difference is selected.
struct SRowCase
{
    int Kind;
    int Language; // of a caption difference; -1 for others
    EDiffEditor Editor;
    const char* Details;
    const char* Source;
    const char* Campaign; // as the editor shows it
    bool Editable;
};

// Clicks the row of the case's difference and checks what the dialog shows.
inline void ExpectRowShown(CDiffsDlg& dialog, const CDiffList& differences, const SRowCase& c)
{
    ClickRow(dialog, RowOf(PositionOf(differences, c.Kind, c.Language)));
    EXPECT_EQ(dialog.GetEditorKind(), c.Editor);
    EXPECT_EQ(dialog.GetDetails()->toPlainText(), QString::fromUtf8(c.Details));
    EXPECT_EQ(dialog.GetSource()->text(), QString::fromUtf8(c.Source));
    EXPECT_EQ(dialog.GetEditor()->GetText(), QString::fromUtf8(c.Campaign));
    EXPECT_EQ(EditorTakesInput(dialog), c.Editable);
}

// The result expected for the difference of a kind and language (-1 for no caption).
struct SExpectedResult
{
    int Kind;
    int Language;
    std::optional<QString> Value;
};

// One result per difference, each as expected.
inline void ExpectResults(const CDiffsDlgResults& results, const CDiffList& differences,
                          const std::vector<SExpectedResult>& expected)
{
    ASSERT_EQ(results.size(), differences.size());
    ASSERT_EQ(expected.size(), differences.size());
    for (const SExpectedResult& e : expected) {
        SCOPED_TRACE(testing::Message() << "kind " << e.Kind << " language " << e.Language);
        const int position = PositionOf(differences, e.Kind, e.Language);
        ASSERT_GE(position, 0);
        EXPECT_EQ(results[size_t(position)], e.Value);
    }
}

// The application of the program with a campaign in English (default, current) and French.
class CDiffsDlgTest : public ::testing::Test
{
protected:
    CDiffsDlgTest()
    {
        app.CreateCampaignObjects(nullptr, nullptr);
        pelko_wave::CCampaign& campaign = *app.GetCampaign();
        campaign.AddLanguage(pelko_wave::MakeLanguage(
            kEnglish, 1, QStringLiteral("English (United Kingdom)"), QStringLiteral("ENG")));
        campaign.AddLanguage(pelko_wave::MakeLanguage(kFrench, 0, QStringLiteral("French (France)"),
                                                      QStringLiteral("FRA")));
        campaign.SetDefaultLanguageId(kEnglish);
        campaign.SetCurrentLanguageId(kEnglish);
    }

    CScriptedWindowServices windows;
    CWaveApp app;
};

} // namespace diffs_test
