/*
 * Builds one labelled input control from Qt child widgets and rebuilds them whenever its type,
 * styles or flags change. SetType, SetCtrlStyle and SetLabel all lead to RebuildChild.
 * RebuildChild decides which child slots are wanted, reuses or recreates each one through
 * EnsureChild and MakeChild, then restores the saved text, limit, layout and tool tip. Each child
 * is tagged with its slot number and filtered by this control. User actions and focus changes
 * reach the owner as Command(id, code) through Forward. The value moves through SetText and
 * GetText; for check boxes and date pickers these map between text and widget state.
 */
#include "controls/MultiCtrl.h"

#include "controls/BrowseEdit.h"
#include "controls/DialogUnits.h"
#include "controls/HistoryCombo.h"
#include "controls/WindowStyles.h"
#include "grid/DateTyping.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The children's window styles before the caller's added and removed styles.
constexpr unsigned BaseStyles[CMultiCtrl::ID_COUNT] = {
    0,
    0x50020100, // label: WS_CHILD, WS_VISIBLE, WS_GROUP, SS_NOTIFY
    0x50010000, // static button
    0x50000180, // static text: SS_NOPREFIX, SS_NOTIFY
    0x50010080, // edit: ES_AUTOHSCROLL, WS_TABSTOP
    0x50A10043, // drop list: CBS_DROPDOWNLIST, CBS_AUTOHSCROLL, WS_VSCROLL, WS_BORDER
    0x50010003, // check box: BS_AUTOCHECKBOX
    0x50810020, // date-time picker: DTS_RIGHTALIGN, WS_BORDER
    0x50810014, // spin: UDS_ALIGNRIGHT, UDS_AUTOBUDDY, WS_BORDER
    0x50010000, // rich edit
};
constexpr unsigned ComboStyle = 0x50A10042; // CBS_DROPDOWN
constexpr unsigned BrowseButtonStyle = 0x50010000;

// The dialog units of every multi control, measured once by the first one initialised.
SDialogUnits g_units;
// Set by the first Initialize; every later control reuses these units even if its own font
// differs.
bool g_unitsMeasured = false;

// The earliest date a picker can show stands for "no date".
const QDateTime NoDate(QDate(1752, 9, 14), QTime(0, 0));

// Strips mnemonic marks: "&&" becomes "&", "&x" becomes "x", and a trailing lone "&" is dropped,
// so "Save && E&xit&" gives "Save & Exit".
QString WithoutAmpersands(QString text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skipping to the next character keeps it whether or not it is another ampersand.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        result += text[i];
    }
    return result;
}

// A check box whose clicks go unchecked, checked, indeterminate (for three-state boxes).
class CMultiCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    // A tristate box cycles Unchecked, Checked, PartiallyChecked and back to Unchecked. A
    // two-state box only toggles, but a partial state set in code still leads to Unchecked on the
    // next click.
    void nextCheckState() override
    {
        switch (checkState()) {
        case Qt::Unchecked:
            setCheckState(Qt::Checked);
            break;
        case Qt::Checked:
            setCheckState(isTristate() ? Qt::PartiallyChecked : Qt::Unchecked);
            break;
        default:
            setCheckState(Qt::Unchecked);
            break;
        }
    }
};

// Two arrow buttons that step the whole number of their buddy edit (0..100) and report it.
class CSpinButton : public QWidget
{
public:
    // The step callback receives +1 from the up button or -1 from the down button.
    CSpinButton(QWidget* parent, std::function<void(int)> step) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const int delta : {1, -1}) {
            auto* button = new QToolButton(this);
            button->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
            button->setAutoRepeat(true);
            // The buttons never take focus, so the buddy edit keeps focus and its selection while
            // the arrows are pressed or held.
            button->setFocusPolicy(Qt::NoFocus);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            connect(button, &QToolButton::clicked, this, [step, delta] { step(delta); });
            layout->addWidget(button);
        }
    }
};

} // namespace

CMultiCtrl::CMultiCtrl(QWidget* parent) : QWidget(parent) {}

// Slot 0 is never used, so only slots 1 and up can hold a child.
CMultiCtrl::~CMultiCtrl()
{
    for (int id = 1; id < ID_COUNT; ++id)
        DestroyChild(id);
}

// Unlike Create, this leaves the parent, geometry and id unchanged, so Command reports whatever id
// the control already has.
void CMultiCtrl::SubclassPlaceholder(const QString& caption)
{
    m_label = caption;
    Initialize();
}

// Always returns true. An empty window name means the control starts with no label.
bool CMultiCtrl::Create(const QString& windowName, const QRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    setGeometry(rect);
    m_id = id;
    m_label = windowName;
    if (windowName.isEmpty())
        m_flags |= MCS_NOLABEL;
    Initialize();
    show();
    return true;
}

// Copies the parent's font before the units are measured, so the first control measures in its
// parent's font.
void CMultiCtrl::Initialize()
{
    if (parentWidget())
        SetFont(parentWidget()->font());
    if (!g_unitsMeasured) {
        g_units = SDialogUnits::FromFont(font());
        g_unitsMeasured = true;
    }
    if (m_label.isEmpty())
        m_flags |= MCS_NOLABEL;
    // Builds the children as a plain edit. SetType returns without doing anything if the type and
    // styles are already those values.
    SetType(MCT_EDIT, 0, 0);
}

void CMultiCtrl::SetFont(const QFont& font)
{
    setFont(font);
    for (int id = 1; id < ID_COUNT; ++id) {
        if (m_children[id] && id != ID_SPIN)
            m_children[id]->setFont(font);
    }
}

// Changing only the added or removed styles also triggers a full rebuild, because ChildStyle folds
// them into each child's style.
void CMultiCtrl::SetType(unsigned type, unsigned addedStyles, unsigned removedStyles)
{
    if (type == m_type && addedStyles == m_added && removedStyles == m_removed)
        return;
    m_type = type;
    m_added = addedStyles;
    m_removed = removedStyles;
    // Refreshes the label text with its ampersands stripped before the rebuild. The label flag is
    // still clear, so SetLabel does not rebuild here as well.
    if (m_type == MCT_STATIC && !(m_flags & MCS_NOLABEL))
        SetLabel(m_label);
    RebuildChild();
    update();
}

void CMultiCtrl::SetCtrlStyle(unsigned flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    RebuildChild();
}

// A null text hides the label, while an empty but non-null text shows an empty label and clears
// the no-label flag. The label gets a trailing ':', the static button '...', and a check box shows
// the text as is.
void CMultiCtrl::SetLabel(const QString& text)
{
    if (text.isNull()) {
        m_flags |= MCS_NOLABEL;
        // Only the layout is redone. The label child stays and RecalcLayout hides it.
        RecalcLayout();
        return;
    }
    m_label = text;
    const QString shown = m_type == MCT_STATIC ? WithoutAmpersands(text) : text;
    if (m_type == MCT_CHECKBOX && m_children[ID_BUTTON] && !m_checkBoxIsBrowse)
        static_cast<QCheckBox*>(m_children[ID_BUTTON])->setText(shown);
    else if (m_children[ID_LABEL])
        static_cast<QLabel*>(m_children[ID_LABEL])->setText(shown + u':');
    else if (m_children[ID_STATICBTN])
        static_cast<QPushButton*>(m_children[ID_STATICBTN])->setText(shown + QStringLiteral("..."));
    // The label child only exists after a rebuild, so turning the label on from hidden needs one.
    if (m_flags & MCS_NOLABEL) {
        m_flags &= ~MCS_NOLABEL;
        RebuildChild();
    }
}

// The label and static button ignore the caller's added and removed styles, and a browse button
// always gets its fixed style.
unsigned CMultiCtrl::ChildStyle(int id) const
{
    if (id == ID_LABEL || id == ID_STATICBTN)
        return BaseStyles[id];
    if (id == ID_BUTTON && m_type != MCT_CHECKBOX)
        return BrowseButtonStyle;
    unsigned base = BaseStyles[id];
    if (id == ID_COMBO && m_type == MCT_COMBO)
        base = ComboStyle;
    if ((id == ID_EDIT || id == ID_RICHEDIT) && (m_flags & MCS_READONLY))
        base |= ES_READONLY;
    // Removed styles are taken off before added ones go on, so a bit in both sets ends up on.
    unsigned style = (base & ~m_removed) | m_added;
    // Applied after the added styles, so the no-sort flag wins even if the caller added CBS_SORT.
    if (id == ID_COMBO && (m_flags & MCS_NOSORT))
        style &= ~CBS_SORT;
    return style;
}

// The slot and its stored style are cleared first, so nothing looks up the old widget after this
// call.
void CMultiCtrl::DestroyChild(int id)
{
    QWidget* child = m_children[id];
    if (!child)
        return;
    m_children[id] = nullptr;
    m_childStyles[id] = 0;
    if (id == ID_EDIT)
        m_browseEdit = nullptr;
    // Dropping the focus proxy first keeps this control from forwarding focus to a widget that is
    // about to be deleted.
    if (focusProxy() == child)
        setFocusProxy(nullptr);
    child->hide();
    child->deleteLater();
    child->setParent(nullptr);
}

// Returns null only for an id it does not know. The id is stored as the "dlgCtrlId" property,
// which eventFilter reads to decide the notification codes.
QWidget* CMultiCtrl::MakeChild(int id, unsigned style)
{
    QWidget* child = nullptr;
    switch (id) {
    case ID_LABEL:
        child = new QLabel(m_label + u':', this);
        break;
    case ID_STATICBTN:
        child = new QPushButton(m_label + QStringLiteral("..."), this);
        break;
    case ID_STATIC: {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        child = label;
        break;
    }
    case ID_EDIT:
        // A browse edit is only made for the edit type. Other types get a separate browse button
        // in the button slot.
        if (m_type == MCT_EDIT && (m_flags & MCS_BROWSE)) {
            m_browseEdit = new CBrowseEdit(style, this);
            child = m_browseEdit;
        } else if (style & ES_MULTILINE) {
            auto* edit = new QPlainTextEdit(this);
            edit->setReadOnly(style & ES_READONLY);
            edit->setTabChangesFocus(!(style & ES_WANTRETURN));
            child = edit;
        } else {
            auto* edit = new QLineEdit(this);
            ApplyEditStyle(*edit, style);
            child = edit;
        }
        break;
    case ID_COMBO: {
        auto* combo = new CHistoryCombo(false, this);
        // The combo is editable unless the low two style bits equal CBS_DROPDOWNLIST.
        combo->setEditable((style & 3) != CBS_DROPDOWNLIST);
        child = combo;
        break;
    }
    case ID_BUTTON:
        if (m_type == MCT_CHECKBOX) {
            auto* box = new CMultiCheckBox(m_label, this);
            const unsigned kind = style & BS_TYPEMASK;
            // Only the BS_3STATE and BS_AUTO3STATE kinds allow the indeterminate state from
            // clicks.
            box->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
            // A new box lets clicks reach the indeterminate state again, even if SetText had
            // turned that off on an earlier box.
            m_clickIndeterminate = true;
            m_checkBoxIsBrowse = false;
            child = box;
        } else {
            child = new QPushButton(QStringLiteral("..."), this);
            m_checkBoxIsBrowse = true;
        }
        break;
    case ID_DATETIME: {
        auto* picker = new QDateTimeEdit(this);
        picker->setCalendarPopup(true);
        // The picker cannot go below NoDate, and at that minimum it shows the blank special text,
        // so "no date" shows as empty.
        picker->setMinimumDateTime(NoDate);
        picker->setSpecialValueText(QStringLiteral(" "));
        picker->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
        CDateTyping::Install(picker);
        child = picker;
        break;
    }
    case ID_SPIN:
        // The spin steps only a single-line edit, so a browse edit, a multi-line edit or a
        // read-only edit ignores the arrows.
        child = new CSpinButton(this, [this](int delta) {
            auto* edit = qobject_cast<QLineEdit*>(m_children[ID_EDIT]);
            if (!edit || edit->isReadOnly())
                return;
            // Non-numeric text counts as 0. "99" stepped up gives "100", "100" stepped up stays
            // "100", and "abc" stepped down gives "0". Because setText does not emit textEdited,
            // only UDN_DELTAPOS is reported, not EN_CHANGE.
            edit->setText(QString::number(std::clamp(edit->text().toInt() + delta, 0, 100)));
            Forward(UDN_DELTAPOS);
        });
        break;
    case ID_RICHEDIT: {
        auto* edit = new QTextEdit(this);
        edit->setAcceptRichText(false);
        edit->setReadOnly(style & ES_READONLY);
        edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
        child = edit;
        break;
    }
    default:
        return nullptr;
    }
    child->setFont(font());
    child->setProperty("dlgCtrlId", id);
    ConnectChild(child);
    child->show();
    return child;
}

// Every child gets this control as an event filter so focus changes can be reported. Each widget
// kind then has its own signal mapped to a notification code.
void CMultiCtrl::ConnectChild(QWidget* child)
{
    child->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(child)) {
        // textEdited fires only on user edits, so a single-line edit reports EN_CHANGE only for
        // typing. The multi-line and rich edits below use textChanged, which also fires when
        // SetText fills them.
        connect(edit, &QLineEdit::textEdited, this, [this] { Forward(EN_CHANGE); });
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(child)) {
        connect(lines, &QPlainTextEdit::textChanged, this, [this] { Forward(EN_CHANGE); });
    } else if (auto* rich = qobject_cast<QTextEdit*>(child)) {
        connect(rich, &QTextEdit::textChanged, this, [this] { Forward(EN_CHANGE); });
    } else if (auto* browse = qobject_cast<CBrowseEdit*>(child)) {
        // The browse edit sends its own codes. Its focus codes also drive the status-bar prompt
        // here, because eventFilter does not forward focus while a browse edit exists.
        connect(browse, &CBrowseEdit::Command, this, [this](int, int code) {
            if (code == EN_SETFOCUS || code == EN_KILLFOCUS)
                ShowPrompt(code == EN_SETFOCUS);
            Forward(code);
        });
    } else if (auto* combo = qobject_cast<CHistoryCombo*>(child)) {
        // activated fires only when the user picks an item. setCurrentIndex in SetText does not
        // report a selection change.
        connect(combo, &QComboBox::activated, this, [this] { Forward(CBN_SELCHANGE); });
        connect(combo, &QComboBox::editTextChanged, this, [this] { Forward(CBN_EDITCHANGE); });
    } else if (auto* box = qobject_cast<QCheckBox*>(child)) {
        connect(box, &QCheckBox::clicked, this, [this, box] {
            // While click-indeterminate is off, a click never leaves the box indeterminate.
            if (!m_clickIndeterminate && box->checkState() == Qt::PartiallyChecked)
                box->setCheckState(Qt::Unchecked);
            Forward(BN_CLICKED);
        });
    } else if (auto* button = qobject_cast<QPushButton*>(child)) {
        // A browse button or static button reports BN_CLICKED. The owner tells them apart by the
        // control's type.
        connect(button, &QPushButton::clicked, this, [this] { Forward(BN_CLICKED); });
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(child)) {
        connect(picker, &QDateTimeEdit::dateTimeChanged, this,
                [this] { Forward(DTN_DATETIMECHANGE); });
    }
}

// Every notification carries this control's id, not the child's slot number.
void CMultiCtrl::Forward(int code)
{
    Q_EMIT Command(m_id, code);
}

// Only the label, the static button, the edit and the button can ever be reused. Any other child
// that already exists is destroyed and made again. The edit and button are reused only if their
// kind (browse edit or not, check box or browse button) still matches the type and flags, and only
// if their style is unchanged.
bool CMultiCtrl::EnsureChild(int id)
{
    const unsigned style = ChildStyle(id);
    QWidget* existing = m_children[id];
    if (existing) {
        const bool keptKind = id == ID_LABEL || id == ID_STATICBTN ||
                              (id == ID_EDIT && bool(m_browseEdit) == (m_type == MCT_EDIT &&
                                                                       (m_flags & MCS_BROWSE))) ||
                              (id == ID_BUTTON && m_checkBoxIsBrowse == (m_type != MCT_CHECKBOX));
        const bool sameStyle = m_childStyles[id] == style;
        if (keptKind && (sameStyle || id == ID_LABEL || id == ID_STATICBTN)) {
            // A reused check box takes the current label, because it shows the label itself.
            if (id == ID_BUTTON && !m_checkBoxIsBrowse)
                static_cast<QCheckBox*>(existing)->setText(m_label);
            m_childStyles[id] = style;
            ApplyEnabled(id);
            return true;
        }
        DestroyChild(id);
    }
    QWidget* child = MakeChild(id, style);
    if (!child)
        return false;
    m_children[id] = child;
    m_childStyles[id] = style;
    ApplyEnabled(id);
    return true;
}

// When the control is read-only, the text children stay enabled and rely on their read-only style
// instead. Combos, buttons, pickers and the spin are disabled outright.
void CMultiCtrl::ApplyEnabled(int id)
{
    QWidget* child = m_children[id];
    if (!child)
        return;
    const bool disabled = m_flags & MCS_DISABLED;
    const bool readOnly = m_flags & MCS_READONLY;
    switch (id) {
    case ID_LABEL:
    case ID_STATICBTN:
    case ID_STATIC:
    case ID_EDIT:
    case ID_RICHEDIT:
        child->setEnabled(!disabled);
        break;
    default:
        child->setEnabled(!disabled && !readOnly);
        break;
    }
    // A WS_DISABLED bit in the child's own style disables it regardless of the control's flags.
    if (m_childStyles[id] & WS_DISABLED)
        child->setEnabled(false);
}

// Returns 0 if a wanted child could not be made. The children are then left partly rebuilt and the
// text is not restored.
int CMultiCtrl::RebuildChild()
{
    // Saves the current value before children are destroyed, so SetText can put it into the new
    // ones.
    m_text = GetText();
    bool wanted[ID_COUNT] = {};
    if (!(m_flags & MCS_HIDDEN)) {
        const bool label = !(m_flags & MCS_NOLABEL);
        switch (m_type) {
        case MCT_STATIC:
            wanted[ID_LABEL] = label;
            wanted[ID_STATIC] = true;
            break;
        case MCT_STATICBTN:
            wanted[ID_STATICBTN] = true;
            wanted[ID_STATIC] = label;
            break;
        case MCT_EDIT:
            wanted[ID_LABEL] = label;
            wanted[ID_EDIT] = true;
            break;
        case MCT_UPDOWNEDIT:
            wanted[ID_LABEL] = label;
            wanted[ID_EDIT] = true;
            wanted[ID_SPIN] = true;
            break;
        case MCT_DROPLIST:
        case MCT_COMBO:
            wanted[ID_LABEL] = label;
            wanted[ID_COMBO] = true;
            break;
        case MCT_CHECKBOX:
            wanted[ID_BUTTON] = true;
            break;
        case MCT_DATETIME:
            wanted[ID_LABEL] = label;
            wanted[ID_DATETIME] = true;
            break;
        case MCT_RICHEDIT:
            wanted[ID_LABEL] = label;
            wanted[ID_RICHEDIT] = true;
            break;
        default:
            break;
        }
        // These types get a separate browse button when MCS_BROWSE is set. The edit type uses a
        // browse edit instead, and a check box already uses the button slot.
        const bool browseButtonType = m_type == MCT_STATIC || m_type == MCT_STATICBTN ||
                                      m_type == MCT_DROPLIST || m_type == MCT_COMBO ||
                                      m_type == MCT_DATETIME || m_type == MCT_RICHEDIT;
        if (browseButtonType && (m_flags & MCS_BROWSE))
            wanted[ID_BUTTON] = true;
    }
    // The rich edit starts afresh at every rebuild.
    DestroyChild(ID_RICHEDIT);
    // A hidden control wants no slots, so every child is destroyed, but the saved text survives in
    // m_text.
    for (int id = 1; id < ID_COUNT; ++id) {
        if (!wanted[id]) {
            DestroyChild(id);
            continue;
        }
        if (!EnsureChild(id))
            return 0;
    }
    // A label without its mnemonic's target is only a text.
    if (auto* label = qobject_cast<QLabel*>(m_children[ID_LABEL])) {
        label->setText((m_type == MCT_STATIC ? WithoutAmpersands(m_label) : m_label) + u':');
        label->setBuddy(GetActiveChild());
    }
    // A static control never takes focus, whatever its flags.
    const bool tabStop = m_type != MCT_STATIC && !(m_flags & (MCS_HIDDEN | MCS_DISABLED));
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
    // Decided after the rebuild because the proxy must point at a child that exists now.
    UpdateFocusProxy();
    // Puts the saved value back into whichever child now holds it; a null value leaves the new
    // children as made.
    SetText(m_text);
    SetLimitText(m_limit);
    RecalcLayout();
    SetToolTipText(m_prompt);
    return 1;
}

// Focus goes to the first existing value child in the order edit, rich edit, combo, picker.
// Otherwise it goes to the check box, otherwise to the static button. A separate browse button
// never becomes the proxy.
void CMultiCtrl::UpdateFocusProxy()
{
    QWidget* target = nullptr;
    for (const int id : {ID_EDIT, ID_RICHEDIT, ID_COMBO, ID_DATETIME}) {
        if (m_children[id]) {
            target = m_children[id];
            break;
        }
    }
    if (!target && m_type == MCT_CHECKBOX)
        target = m_children[ID_BUTTON];
    if (!target)
        target = m_children[ID_STATICBTN];
    setFocusProxy(target);
}

// Gives the child that the label's mnemonic moves to. The search order here differs from
// UpdateFocusProxy: the combo comes first and the static text counts.
QWidget* CMultiCtrl::GetActiveChild() const
{
    for (const int id : {ID_COMBO, ID_EDIT, ID_RICHEDIT, ID_BUTTON, ID_STATIC, ID_DATETIME}) {
        if (m_children[id])
            return m_children[id];
    }
    return nullptr;
}

// Returns null when the edit slot holds a browse edit, so callers only get a plain edit from here.
QWidget* CMultiCtrl::GetChildAt() const
{
    return m_browseEdit ? nullptr : m_children[ID_EDIT];
}

CHistoryCombo* CMultiCtrl::GetComboBox() const
{
    return static_cast<CHistoryCombo*>(m_children[ID_COMBO]);
}

// A null text is stored but leaves every child unchanged. Only the first matching child, in the
// order below, receives the text.
void CMultiCtrl::SetText(const QString& text)
{
    m_text = text;
    if (text.isNull())
        return;
    if (auto* combo = GetComboBox()) {
        // findText with MatchFixedString ignores case, so "apple" selects "Apple". An empty text
        // clears the selection.
        const int found = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchFixedString);
        combo->setCurrentIndex(found);
        // For an editable combo, text that is not in the list still becomes the edit text. A drop
        // list is simply left with no selection.
        if (found < 0 && m_type == MCT_COMBO)
            combo->setEditText(text);
    } else if (auto* label = qobject_cast<QLabel*>(m_children[ID_STATIC])) {
        label->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_children[ID_EDIT])) {
        edit->setText(text);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(m_children[ID_EDIT])) {
        lines->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(m_children[ID_RICHEDIT])) {
        rich->setPlainText(text);
    } else if (m_browseEdit) {
        m_browseEdit->SetWindowText(text);
    } else if (auto* box = qobject_cast<QCheckBox*>(m_children[ID_BUTTON]);
               box && m_type == MCT_CHECKBOX) {
        const auto in = [&text](const QStringList& list) {
            return std::any_of(list.begin(), list.end(), [&text](const QString& entry) {
                return entry.compare(text, Qt::CaseInsensitive) == 0;
            });
        };
        // A text matching none of the lists leaves the box unchecked. A text in several lists
        // takes the first of unchecked, checked, indeterminate.
        Qt::CheckState state = Qt::Unchecked;
        if (in(m_unchecked))
            state = Qt::Unchecked;
        else if (in(m_checked))
            state = Qt::Checked;
        else if (in(m_indeterminate))
            state = Qt::PartiallyChecked;
        // An indeterminate value on a two-state box turns tristate on so it can be shown, but
        // stops clicks from reaching that state again (see ConnectChild).
        if (state == Qt::PartiallyChecked && !box->isTristate()) {
            box->setTristate(true);
            m_clickIndeterminate = false;
        }
        box->setCheckState(state);
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(m_children[ID_DATETIME])) {
        const QLocale locale;
        // Tries the locale's short date-time, then its long date-time, then a bare short date at
        // midnight.
        QDateTime value = locale.toDateTime(text, QLocale::ShortFormat);
        if (!value.isValid())
            value = locale.toDateTime(text, QLocale::LongFormat);
        if (!value.isValid())
            value = QDateTime(locale.toDate(text, QLocale::ShortFormat), QTime(0, 0));
        // Unreadable text, and any date not after NoDate, becomes NoDate, which the picker shows
        // as blank.
        picker->setDateTime(value.isValid() && value > NoDate ? value : NoDate);
    }
}

// Reads the value from the first existing child, in the same order as SetText. With no child, it
// returns the value saved last.
QString CMultiCtrl::GetText() const
{
    // The selected item's text wins; the edit text is used only when nothing is selected.
    if (auto* combo = GetComboBox())
        return combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex())
                                          : combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(m_children[ID_STATIC]))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(m_children[ID_EDIT]))
        return edit->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(m_children[ID_EDIT]))
        return lines->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(m_children[ID_RICHEDIT]))
        return rich->toPlainText();
    if (m_browseEdit)
        return m_browseEdit->GetWindowText();
    if (auto* box = qobject_cast<QCheckBox*>(m_children[ID_BUTTON]);
        box && m_type == MCT_CHECKBOX) {
        const QStringList& list = box->checkState() == Qt::PartiallyChecked ? m_indeterminate
                                  : box->checkState() == Qt::Checked        ? m_checked
                                                                            : m_unchecked;
        // The first entry of the list that matches the box's state is the value. An empty list
        // gives a null string.
        return list.isEmpty() ? QString() : list.constFirst();
    }
    if (auto* picker = qobject_cast<QDateTimeEdit*>(m_children[ID_DATETIME])) {
        // A date being typed is taken first; one that cannot be read leaves the date as it was.
        FinishDateTyping(picker);
        // NoDate reads back as an empty string, matching the blank the picker shows.
        if (picker->dateTime() <= NoDate)
            return QStringLiteral("");
        return QLocale().toString(picker->dateTime(), QLocale::ShortFormat);
    }
    return m_text;
}

// Returns -1 for a null text, for a type other than drop list or combo, or when no combo exists.
int CMultiCtrl::AddHistoryString(const QString& text)
{
    if (text.isNull() || (m_type != MCT_DROPLIST && m_type != MCT_COMBO) || !GetComboBox())
        return -1;
    return GetComboBox()->AddString(text);
}

void CMultiCtrl::SetToolTipText(const QString& text)
{
    m_prompt = text;
    const bool show = !text.isEmpty() && m_type != MCT_NONE && !(m_flags & MCS_HIDDEN);
    // The tip is cut to 79 characters and cleared while the control has no type or is hidden. The
    // full prompt is kept for the status bar.
    setToolTip(show ? text.left(79) : QString());
}

// The limit reaches only the first of: a single-line edit, the browse edit's inner edit, or an
// editable combo's line edit. Multi-line and rich edits get no limit.
void CMultiCtrl::SetLimitText(int limit)
{
    m_limit = limit;
    // Zero or a negative limit means the widest limit used here, 32767.
    const int max = limit <= 0 ? 32767 : limit;
    if (auto* edit = qobject_cast<QLineEdit*>(m_children[ID_EDIT]))
        edit->setMaxLength(max);
    else if (m_browseEdit)
        m_browseEdit->GetEdit()->setMaxLength(max);
    else if (auto* combo = GetComboBox(); combo && m_type == MCT_COMBO && combo->lineEdit())
        combo->lineEdit()->setMaxLength(max);
}

void CMultiCtrl::SetCheckTexts(const QStringList& checked, const QStringList& unchecked,
                               const QStringList& indeterminate)
{
    m_checked = checked;
    m_unchecked = unchecked;
    m_indeterminate = indeterminate;
}

// Static and untyped controls report the label without its ampersands, matching what they show.
QString CMultiCtrl::GetWindowText() const
{
    return m_type == MCT_NONE || m_type == MCT_STATIC ? WithoutAmpersands(m_label) : m_label;
}

void CMultiCtrl::SetSel(int start, int end)
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_children[ID_EDIT])) {
        // A negative or too-large end means the end of the text. For "hello", SetSel(1, -1)
        // selects "ello".
        if (end < 0 || end > edit->text().size())
            end = int(edit->text().size());
        edit->setSelection(start, end - start);
    } else if (auto* rich = qobject_cast<QTextEdit*>(m_children[ID_RICHEDIT])) {
        QTextCursor cursor = rich->textCursor();
        cursor.setPosition(std::max(0, start));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        rich->setTextCursor(cursor);
    }
}

// Sizes are in dialog units converted through the shared g_units. The label takes the left 51
// units and the value children fill from there to the right edge.
void CMultiCtrl::RecalcLayout()
{
    const int cx = width();
    const int cy = height();
    const auto w = [](int n) { return g_units.ToPixelsX(n); };
    const auto h = [](int n) { return g_units.ToPixelsY(n); };
    const bool noLabel = m_flags & MCS_NOLABEL;
    int left = noLabel ? 0 : w(51);
    if (QWidget* label = m_children[ID_LABEL]) {
        label->setVisible(!noLabel);
        // The label is 8 units tall and centred vertically, but never taller than the control.
        label->setGeometry(0, (cy - h(8)) / 2, left, std::min(cy, h(8)));
    }
    if (QWidget* combo = m_children[ID_COMBO])
        combo->setGeometry(left, 0, cx - left, std::min(cy, combo->sizeHint().height()));
    if (QWidget* picker = m_children[ID_DATETIME])
        picker->setGeometry(left, -1, cx - left, cy + 1);
    if (QWidget* button = m_children[ID_STATICBTN]) {
        const int buttonWidth = noLabel ? cx : w(40);
        button->setGeometry(0, 0, buttonWidth, cy);
        // The value beside the button lines up with the values of the other controls, unless
        // the button reaches past their label column.
        left = std::max(left, buttonWidth + w(3));
    }
    if (QWidget* text = m_children[ID_STATIC])
        text->setGeometry(left, (cy - h(8)) / 2, cx - left, std::min(cy, h(8)));
    int editRight = cx;
    if (QWidget* spin = m_children[ID_SPIN]) {
        // The spin is at least 12 pixels wide and sits at the right edge. The edit stops where the
        // spin begins.
        const int spinWidth = std::max(12, w(9));
        const int spinHeight = std::min(cy, h(13));
        spin->setGeometry(cx - spinWidth, 0, spinWidth, spinHeight);
        editRight = cx - spinWidth;
    }
    if (QWidget* edit = m_children[ID_EDIT]) {
        const bool multiLine = qobject_cast<QPlainTextEdit*>(edit) != nullptr;
        // A single-line edit is at most 13 units tall, while a multi-line edit fills the whole
        // height.
        edit->setGeometry(left, 0, editRight - left, multiLine ? cy : std::min(cy, h(13)));
    }
    if (QWidget* rich = m_children[ID_RICHEDIT]) {
        const bool multiLine = m_childStyles[ID_RICHEDIT] & ES_MULTILINE;
        rich->setGeometry(left, 0, cx - left, multiLine ? cy : std::min(cy, h(13)));
    }
    // A check box spans the full width, 10 units tall and centred, since it carries the label text
    // itself.
    if (QWidget* button = m_children[ID_BUTTON]) {
        if (m_type == MCT_CHECKBOX)
            button->setGeometry(0, (cy - h(10)) / 2, cx, h(10));
        else
            button->setGeometry(cx, cy / 2, 0, 0);
    }
}

void CMultiCtrl::resizeEvent(QResizeEvent*)
{
    RecalcLayout();
}

// Mirrors Qt's enabled state into MCS_DISABLED, so disabling the control also rebuilds its
// children and removes it from the tab order.
void CMultiCtrl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        const unsigned flags = isEnabled() ? (m_flags & ~MCS_DISABLED) : (m_flags | MCS_DISABLED);
        SetCtrlStyle(flags);
    }
}

// Maps focus changes of a child to notification codes by its "dlgCtrlId" slot, and never consumes
// the event.
bool CMultiCtrl::eventFilter(QObject* watched, QEvent* event)
{
    const int id = watched->property("dlgCtrlId").toInt();
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that arrives by keyboard or in code selects all the text, while a mouse click
        // keeps the caret where it was clicked.
        if (in && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                edit->selectAll();
            else if (auto* rich = qobject_cast<QTextEdit*>(watched))
                rich->selectAll();
            else if (auto* lines = qobject_cast<QPlainTextEdit*>(watched))
                lines->selectAll();
        }
        // Focus moving to or from a popup, such as the combo's list or the picker's calendar,
        // changes neither the prompt nor the notifications.
        if (reason != Qt::PopupFocusReason) {
            ShowPrompt(in);
            int code = -1;
            if (id == ID_EDIT || id == ID_RICHEDIT)
                code = in ? EN_SETFOCUS : EN_KILLFOCUS;
            else if (id == ID_COMBO)
                code = in ? CBN_SETFOCUS : CBN_KILLFOCUS;
            else if (id == ID_BUTTON || id == ID_STATICBTN)
                code = in ? BN_SETFOCUS : BN_KILLFOCUS;
            // With a browse edit, focus codes arrive through its Command signal instead (see
            // ConnectChild).
            if (code >= 0 && !m_browseEdit)
                Forward(code);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shows the prompt, or "Ready" when hiding it or when there is no prompt, in the status bar of the
// main window that owns this control. Nothing happens without a main window or a status bar.
void CMultiCtrl::ShowPrompt(bool show)
{
    // The main window is the frame that owns the window holding this control.
    QWidget* window = this->window();
    // Climbs from each top-level window to the window of its parent, so a dialog parented to the
    // main window still finds it.
    while (window && !qobject_cast<QMainWindow*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    auto* frame = qobject_cast<QMainWindow*>(window);
    QStatusBar* bar = frame ? frame->findChild<QStatusBar*>() : nullptr;
    if (!bar)
        return;
    bar->showMessage(show && !m_prompt.isEmpty() ? m_prompt : QStringLiteral("Ready"));
}
