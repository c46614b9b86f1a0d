/*
 * Builds a Qt dialog at run time from a list of controls described Win32-style: a class name or
 * code, style bits, and a rectangle in dialog units. AddDlgControl and AddSubclassedDlgControl
 * only record items through AddItem, which stacks rows with m_nextY and grows m_dialogRect.
 * CreateControls, run once from DoModal, adds the OK and Cancel buttons, turns units into pixels
 * with the dialog font, makes each widget and widens the date pickers. It then copies the bound
 * variables into the widgets. accept copies them back out, so the variables change only when the
 * dialog is confirmed.
 */
#include "controls/DynDialogEx.h"

#include "controls/BrowseEdit.h"
#include "controls/ControlDialogs.h"
#include "controls/DialogUnits.h"
#include "controls/WindowStyles.h"
#include "grid/DateTyping.h"
#include "menus/KeyboardSelection.h"
#include "platform/WindowServices.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Indexed by code minus FirstCode, so the order has to follow the DYN_ codes from DYN_BUTTON
// through DYN_COMBOBOXEX.
constexpr const char16_t* ClassNames[] = {
    u"BUTTON",
    u"EDIT",
    u"STATIC",
    u"LISTBOX",
    u"SCROLLBAR",
    u"COMBOBOX",
    u"msctls_updown32",
    u"msctls_progress32",
    u"msctls_trackbar32",
    u"msctls_hotkey32",
    u"SysListView32",
    u"SysTreeView32",
    u"SysTabControl32",
    u"SysAnimate32",
    u"RICHEDIT",
    u"SysDateTimePick32",
    u"SysMonthCal32",
    u"SysIPAddress32",
    u"ComboBoxEx32",
};
// Codes outside FirstCode..LastCode have no class name and make no widget.
constexpr unsigned short FirstCode = CDynDialogEx::DYN_BUTTON;
constexpr unsigned short LastCode = CDynDialogEx::DYN_COMBOBOXEX;

// Automatic control ids, shared by every dynamic dialog of the program.
int g_nextAutomaticId = 1024;

// The scroll bar style that makes it vertical.
constexpr unsigned SBS_VERT = 0x1;

// Every bit of BS_AUTORADIOBUTTON must be set; other bits may be set as well.
bool IsAutoRadio(const QString& className, unsigned style)
{
    return className == u"BUTTON" && (style & BS_AUTORADIOBUTTON) == BS_AUTORADIOBUTTON;
}

// A button whose two low style bits are both set, and which is not an auto radio, exchanges its
// check state as a BST_ value.
bool IsCheckExchange(const QString& className, unsigned style)
{
    return className == u"BUTTON" && !IsAutoRadio(className, style) && (style & 3) == 3;
}

} // namespace

// The parent supplies the font when none is set and the frame the dialog is centred on.
CDynDialogEx::CDynDialogEx(QWidget* parent) : QDialog(parent), m_parent(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CDynDialogEx::~CDynDialogEx() = default;

void CDynDialogEx::SetWindowTitle(const QString& caption)
{
    setWindowTitle(caption);
}

void CDynDialogEx::SetFont(const QFont& font)
{
    m_font = font;
    m_hasFont = true;
}

void CDynDialogEx::SetSystemButtonTexts(const QString& okText, const QString& cancelText)
{
    m_okText = okText;
    m_cancelText = cancelText;
}

// An explicit SetFont wins, then the parent's font, then the application font.
QFont CDynDialogEx::DialogFont() const
{
    if (m_hasFont)
        return m_font;
    if (m_parent)
        return m_parent->font();
    return QApplication::font();
}

// Out of range gives an empty name, which the code overload of AddDlgControl turns into code 0.
QString CDynDialogEx::ClassNameOfCode(unsigned short code)
{
    if (code < FirstCode || code > LastCode)
        return {};
    return QString::fromUtf16(ClassNames[code - FirstCode]);
}

// A prefix match, so a name that merely starts with a known class name takes that class's code;
// the first match in table order wins. No match gives 0, and CreateWidget makes no widget for it.
unsigned short CDynDialogEx::ClassCodeOfName(const QString& className)
{
    for (unsigned short code = FirstCode; code <= LastCode; ++code) {
        if (className.startsWith(QString::fromUtf16(ClassNames[code - FirstCode])))
            return code;
    }
    return 0;
}

int CDynDialogEx::AddDlgControl(const QString& className, const QString& caption, unsigned style,
                                unsigned exStyle, const CRect* rect, Data data, int id)
{
    // With no rectangle, the control takes the next row at x 10, 12 units high, spanning to x 270
    // (x 120 in the code overload).
    const CRect place = rect ? *rect : CRect(10, m_nextY, 270, m_nextY + 12);
    return AddItem(className, ClassCodeOfName(className), caption, style, exStyle, place, data, id);
}

int CDynDialogEx::AddDlgControl(unsigned short classCode, const QString& caption, unsigned style,
                                unsigned exStyle, const CRect* rect, Data data, int id)
{
    const CRect place = rect ? *rect : CRect(10, m_nextY, 120, m_nextY + 12);
    const QString className = ClassNameOfCode(classCode);
    return AddItem(className, className.isEmpty() ? 0 : classCode, caption, style, exStyle, place,
                   data, id);
}

int CDynDialogEx::AddSubclassedDlgControl(const QString& className, const QString& caption,
                                          unsigned style, unsigned exStyle, const CRect* rect,
                                          int id)
{
    const CRect place = rect ? *rect : CRect(10, m_nextY, 270, m_nextY + 12);
    return AddItem(className, ClassCodeOfName(className), caption, style, exStyle, place, {}, id);
}

int CDynDialogEx::AddItem(const QString& className, unsigned short classCode,
                          const QString& caption, unsigned style, unsigned exStyle,
                          const CRect& rect, Data data, int id)
{
    // The row advances even when the caller gave its own rectangle.
    m_nextY += 12;
    // The dialog grows to hold the control, with a margin of 5 units right and below.
    m_dialogRect.left = std::min(m_dialogRect.left, rect.left);
    m_dialogRect.top = std::min(m_dialogRect.top, rect.top);
    // The margin is added only when the edge passes the current one; a control ending at 270 makes
    // the right edge 275, and a later one ending at 272 leaves it at 275.
    if (rect.right > m_dialogRect.right)
        m_dialogRect.right = rect.right + 5;
    if (rect.bottom > m_dialogRect.bottom)
        m_dialogRect.bottom = rect.bottom + 5;

    SItem item;
    item.ClassName = className;
    item.ClassCode = classCode;
    // Id 0 takes the next automatic id from the counter shared by all dynamic dialogs.
    item.Id = id != 0 ? id : g_nextAutomaticId++;
    item.Style = style;
    item.ExStyle = exStyle;
    item.Rect = rect;
    item.Caption = caption;
    item.Value = data;
    m_items.push_back(std::move(item));
    return m_items.back().Id;
}

// Chooses a Qt widget from the class code and style bits, then applies the common styles. Returns
// null for a code it has no widget for.
QWidget* CDynDialogEx::CreateWidget(SItem& item)
{
    const unsigned style = item.Style;
    QWidget* widget = nullptr;
    switch (item.ClassCode) {
    case DYN_BUTTON: {
        const unsigned kind = style & BS_TYPEMASK;
        if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
            kind == BS_AUTO3STATE) {
            auto* box = new QCheckBox(item.Caption, this);
            box->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
            widget = box;
        } else if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
            widget = new QRadioButton(item.Caption, this);
        } else if (kind == BS_GROUPBOX) {
            widget = new QGroupBox(item.Caption, this);
        } else {
            auto* button = new QPushButton(item.Caption, this);
            // A push button is the default when styled BS_DEFPUSHBUTTON or when its id is IDOK.
            button->setDefault(kind == BS_DEFPUSHBUTTON || item.Id == IDOK);
            const int id = item.Id;
            // IDOK and IDCANCEL close the dialog through accept and reject; any other id is
            // reported as a Command with BN_CLICKED.
            connect(button, &QPushButton::clicked, this, [this, id] {
                if (id == IDOK)
                    accept();
                else if (id == IDCANCEL)
                    reject();
                else
                    Q_EMIT Command(id, BN_CLICKED);
            });
            widget = button;
        }
        break;
    }
    case DYN_EDIT:
        if (style & ES_MULTILINE) {
            auto* edit = new QPlainTextEdit(item.Caption, this);
            edit->setReadOnly(style & ES_READONLY);
            // Horizontal scrolling styles turn off line wrap.
            if (style & (WS_HSCROLL | ES_AUTOHSCROLL))
                edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            // Tab moves the focus on instead of typing a tab into the text.
            edit->setTabChangesFocus(true);
            widget = edit;
        } else {
            auto* edit = new QLineEdit(item.Caption, this);
            ApplyEditStyle(*edit, style);
            widget = edit;
        }
        break;
    case DYN_STATIC:
        widget = new QLabel(item.Caption, this);
        break;
    case DYN_LISTBOX:
        widget = new QListWidget(this);
        ShowInactiveSelection(*widget);
        break;
    case DYN_SCROLLBAR:
        widget = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, this);
        break;
    case DYN_COMBOBOX:
    case DYN_COMBOBOXEX: {
        auto* combo = new QComboBox(this);
        // Editable unless the two low style bits equal CBS_DROPDOWNLIST.
        combo->setEditable((style & 3) != CBS_DROPDOWNLIST);
        widget = combo;
        break;
    }
    case DYN_UPDOWN:
        widget = new QSpinBox(this);
        break;
    case DYN_PROGRESS:
        widget = new QProgressBar(this);
        break;
    case DYN_TRACKBAR:
        widget = new QSlider(Qt::Horizontal, this);
        break;
    case DYN_HOTKEY:
        widget = new QKeySequenceEdit(this);
        break;
    case DYN_LISTVIEW:
    case DYN_TREEVIEW:
        widget = new QTreeWidget(this);
        ShowInactiveSelection(*widget);
        break;
    case DYN_TABCONTROL:
        widget = new QTabBar(this);
        break;
    case DYN_RICHEDIT:
        widget = new QTextEdit(this);
        break;
    case DYN_DATETIMEPICKER:
        // A time editor only when every bit of DTS_TIMEFORMAT is set; otherwise a date editor with
        // a calendar popup.
        if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) {
            auto* time = new QTimeEdit(this);
            CDateTyping::Install(time);
            widget = time;
        } else {
            auto* date = new QDateEdit(this);
            date->setCalendarPopup(true);
            CDateTyping::Install(date);
            widget = date;
        }
        break;
    case DYN_MONTHCALENDAR: {
        auto* calendar = new QCalendarWidget(this);
        CCalendarTyping::Install(calendar, QString());
        widget = calendar;
        break;
    }
    case DYN_IPADDRESS: {
        auto* edit = new QLineEdit(this);
        // Four groups of three digits, with blanks shown as underscores.
        edit->setInputMask(QStringLiteral("000.000.000.000;_"));
        widget = edit;
        break;
    }
    default: // no widget for the class (an animation, a control known by name only)
        return nullptr;
    }
    widget->setFont(DialogFont());
    widget->setEnabled(!(style & WS_DISABLED));
    widget->setVisible(style & WS_VISIBLE);
    // A widget without WS_TABSTOP still takes the focus by click, but Tab skips it; widgets that
    // never take focus are left as they are.
    if (!(style & WS_TABSTOP) && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy(Qt::ClickFocus);
    // Carries the control id on the widget.
    widget->setProperty("dlgCtrlId", item.Id);
    return widget;
}

// Returns how far the rightmost widget edge moved, in pixels, which CreateControls adds to the
// dialog width. A picker 80 pixels wide whose widest date needs 100 grows by 20, and each widget
// starting right of it moves 20 to the right. Later pickers are measured after earlier ones moved
// them.
int CDynDialogEx::WidenDatePickers()
{
    // A date picker shows its years in full, which a width given for two-digit years may not
    // hold: it grows to its widest date, and the controls to its right move over by as much.
    const auto rightmost = [this] {
        int right = 0;
        for (const SItem& item : m_items)
            if (item.Widget)
                right = std::max(right, item.Widget->geometry().right());
        return right;
    };
    const int before = rightmost();
    for (SItem& item : m_items) {
        auto* picker = qobject_cast<QDateTimeEdit*>(item.Widget);
        // Pickers showing only time sections keep their width.
        if (!picker || !(picker->displayedSections() & QDateTimeEdit::DateSections_Mask))
            continue;
        const QRect place = picker->geometry();
        const int more = WidestDateWidth(*picker) - place.width();
        if (more <= 0)
            continue;
        for (SItem& other : m_items)
            if (other.Widget && other.Widget != picker && other.Widget->x() > place.right())
                other.Widget->move(other.Widget->x() + more, other.Widget->y());
        picker->resize(place.width() + more, place.height());
    }
    return rightmost() - before;
}

// A second call does nothing, so the buttons and widgets are made once.
void CDynDialogEx::CreateControls()
{
    if (m_created)
        return;
    m_created = true;
    // OK and Cancel go 6 units below the next row and are recorded like any control, so the dialog
    // grows to hold them.
    if (m_useSystemButtons) {
        m_nextY += 6;
        const CRect ok(10, m_nextY, 60, m_nextY + 14);
        const CRect cancel(65, m_nextY, 115, m_nextY + 14);
        AddDlgControl(QStringLiteral("BUTTON"), m_okText, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                      &ok, {}, IDOK);
        AddDlgControl(QStringLiteral("BUTTON"), m_cancelText, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                      &cancel, {}, IDCANCEL);
    }
    const QFont font = DialogFont();
    // The dialog font is set before measuring, because the unit-to-pixel scale comes from it.
    QDialog::setFont(font);
    const SDialogUnits units = SDialogUnits::FromFont(font);
    // Positions are taken relative to the dialog rectangle's left and top.
    const auto toPixels = [&](const CRect& r) {
        return CRect(units.ToPixelsX(r.left - m_dialogRect.left),
                     units.ToPixelsY(r.top - m_dialogRect.top),
                     units.ToPixelsX(r.right - m_dialogRect.left),
                     units.ToPixelsY(r.bottom - m_dialogRect.top));
    };
    for (SItem& item : m_items) {
        item.Widget = CreateWidget(item);
        // A control with no widget is reported and skipped; the rest of the dialog is still built.
        if (!item.Widget) {
            GetWindowServices().MessageBox(QStringLiteral("Failed to create DlgItem."),
                                           MB_OK | MB_ICONERROR);
            continue;
        }
        item.Widget->setGeometry(toPixels(item.Rect).ToQRect());
    }
    const CRect size = toPixels(m_dialogRect);
    // The date pickers are widened after every widget is placed, so the widths they add go into
    // the fixed size.
    setFixedSize(size.Width() + WidenDatePickers(), size.Height());
    // The variables go into the controls, last first.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        ExchangeIn(*it);
    // The focus goes to the first widget in item order that is visible, enabled and reachable by
    // Tab.
    for (SItem& item : m_items) {
        if (item.Widget && item.Widget->isVisible() && item.Widget->isEnabled() &&
            item.Widget->focusPolicy() & Qt::TabFocus) {
            item.Widget->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

// Builds the controls, centres the dialog on the parent's top-level window and returns the code
// passed to done.
int CDynDialogEx::DoModal()
{
    CreateControls();
    if (m_parent) {
        const QRect frame = m_parent->window()->geometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    return GetControlDialogs().RunModal(*this);
}

// Null when no item has the id or its widget was not created.
QWidget* CDynDialogEx::GetDlgItem(int id) const
{
    for (const SItem& item : m_items) {
        if (item.Id == id)
            return item.Widget;
    }
    return nullptr;
}

// The item at first always belongs to the group; it runs on over auto radios and stops at the next
// item styled WS_GROUP or the first non-radio.
std::vector<CDynDialogEx::SItem*> CDynDialogEx::RadioGroup(size_t first)
{
    std::vector<SItem*> group;
    for (size_t i = first; i < m_items.size(); ++i) {
        SItem& item = m_items[i];
        if (i > first && ((item.Style & WS_GROUP) || !IsAutoRadio(item.ClassName, item.Style)))
            break;
        group.push_back(&item);
    }
    return group;
}

// Copies the bound variable into the widget by the pointer type held in Value; a null pointer
// leaves the widget as it is.
void CDynDialogEx::ExchangeIn(SItem& item)
{
    if (!item.Widget)
        return;
    if (auto* const* text = std::get_if<QString*>(&item.Value); text && *text) {
        if (auto* edit = qobject_cast<QLineEdit*>(item.Widget))
            edit->setText(**text);
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(item.Widget))
            lines->setPlainText(
                QString(**text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        else if (auto* label = qobject_cast<QLabel*>(item.Widget))
            label->setText(**text);
    } else if (auto* const* number = std::get_if<int*>(&item.Value); number && *number) {
        if (IsAutoRadio(item.ClassName, item.Style)) {
            // The item's index in m_items, found from its address, so item must be an element of
            // m_items.
            const auto index = size_t(&item - m_items.data());
            const std::vector<SItem*> group = RadioGroup(index);
            // Only the radio whose position in the group equals the value is checked, so -1 clears
            // the whole group. Because ExchangeIn runs last first, the group's first item runs
            // last and its value decides.
            for (size_t i = 0; i < group.size(); ++i) {
                if (auto* radio = qobject_cast<QRadioButton*>(group[i]->Widget))
                    radio->setChecked(int(i) == **number);
            }
        } else if (auto* box = qobject_cast<QCheckBox*>(item.Widget);
                   box && IsCheckExchange(item.ClassName, item.Style)) {
            // BST_CHECKED and BST_INDETERMINATE map to the two marked states; any other value
            // clears the box.
            box->setCheckState(**number == BST_CHECKED         ? Qt::Checked
                               : **number == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                               : Qt::Unchecked);
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(item.Widget)) {
            slider->setValue(**number);
        }
    } else if (auto* const* date = std::get_if<QDateTime*>(&item.Value); date && *date) {
        if (auto* time = qobject_cast<QTimeEdit*>(item.Widget))
            time->setTime((*date)->time());
        else if (auto* day = qobject_cast<QDateEdit*>(item.Widget))
            day->setDate((*date)->date());
        else if (auto* calendar = qobject_cast<QCalendarWidget*>(item.Widget))
            calendar->setSelectedDate((*date)->date());
    }
}

// The reverse of ExchangeIn: reads the widget back into the bound variable by the same type rules.
void CDynDialogEx::ExchangeOut(SItem& item)
{
    if (!item.Widget)
        return;
    if (auto* const* text = std::get_if<QString*>(&item.Value); text && *text) {
        if (auto* edit = qobject_cast<QLineEdit*>(item.Widget))
            **text = edit->text();
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(item.Widget))
            **text = lines->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        else if (auto* label = qobject_cast<QLabel*>(item.Widget))
            **text = label->text();
    } else if (auto* const* number = std::get_if<int*>(&item.Value); number && *number) {
        if (IsAutoRadio(item.ClassName, item.Style)) {
            const auto index = size_t(&item - m_items.data());
            const std::vector<SItem*> group = RadioGroup(index);
            **number = -1;
            for (size_t i = 0; i < group.size(); ++i) {
                auto* radio = qobject_cast<QRadioButton*>(group[i]->Widget);
                if (radio && radio->isChecked())
                    **number = int(i);
            }
        } else if (auto* box = qobject_cast<QCheckBox*>(item.Widget);
                   box && IsCheckExchange(item.ClassName, item.Style)) {
            **number = box->checkState() == Qt::Checked            ? BST_CHECKED
                       : box->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                                   : BST_UNCHECKED;
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(item.Widget)) {
            **number = slider->value();
        }
    } else if (auto* const* date = std::get_if<QDateTime*>(&item.Value); date && *date) {
        if (auto* time = qobject_cast<QTimeEdit*>(item.Widget))
            (*date)->setTime(time->time());
        else if (auto* day = qobject_cast<QDateEdit*>(item.Widget))
            (*date)->setDate(day->date());
        else if (auto* calendar = qobject_cast<QCalendarWidget*>(item.Widget))
            (*date)->setDate(calendar->selectedDate());
    }
}

// Closes the dialog with IDOK only after each widget's typed date is taken and every variable is
// written back.
void CDynDialogEx::accept()
{
    // A date being typed is taken first; one that cannot be taken keeps the dialog open.
    for (SItem& item : m_items) {
        // FinishDateTyping is asked for every widget, and a failed one gets the focus.
        if (item.Widget && !FinishDateTyping(item.Widget)) {
            item.Widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    for (SItem& item : m_items)
        ExchangeOut(item);
    done(IDOK);
}

// Closes with IDCANCEL and leaves the variables unchanged.
void CDynDialogEx::reject()
{
    done(IDCANCEL);
}
