#include "grid/DateTyping.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QValidator>

#include <algorithm>

namespace {

// A part of a date-time format: a run of one format letter (or an AM/PM marker), or the
// separator text between them.
struct SFormatPart
{
    QString Code; // empty for a separator
    QString Literal;
};

std::vector<SFormatPart> SplitFormat(const QString& format)
{
    std::vector<SFormatPart> parts;
    QString literal;
    const auto endLiteral = [&parts, &literal] {
        if (!literal.isEmpty())
            parts.push_back({QString(), literal});
        literal.clear();
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // Quoted text; two quotes stand for one.
            qsizetype j = i + 1;
            if (j < format.size() && format[j] == u'\'') {
                literal += u'\'';
                i = j + 1;
                continue;
            }
            for (; j < format.size(); ++j) {
                if (format[j] == u'\'') {
                    if (j + 1 < format.size() && format[j + 1] == u'\'') {
                        literal += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                literal += format[j];
            }
            i = j + 1;
            continue;
        }
        if (c == u'A' || c == u'a') {
            endLiteral();
            const bool pair =
                i + 1 < format.size() && (format[i + 1] == u'P' || format[i + 1] == u'p');
            parts.push_back({format.mid(i, pair ? 2 : 1), QString()});
            i += pair ? 2 : 1;
            continue;
        }
        if (QStringView(u"dMyhHmszt").contains(c)) {
            endLiteral();
            qsizetype j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            parts.push_back({format.mid(i, j - i), QString()});
            i = j;
            continue;
        }
        literal += c;
        ++i;
    }
    endLiteral();
    return parts;
}

QString JoinFormat(const std::vector<SFormatPart>& parts)
{
    QString format;
    for (const SFormatPart& part : parts) {
        if (part.Code.isEmpty())
            format += u'\'' + QString(part.Literal).replace(u'\'', QStringLiteral("''")) + u'\'';
        else
            format += part.Code;
    }
    return format;
}

bool IsWeekday(const QString& code)
{
    return code == QLatin1StringView("ddd") || code == QLatin1StringView("dddd");
}

bool IsDatePart(const QString& code)
{
    return !code.isEmpty() && QStringView(u"dMy").contains(code[0]);
}

bool IsTimePart(const QString& code)
{
    return !code.isEmpty() && QStringView(u"hHmszaA").contains(code[0]);
}

// The parts without the weekdays for which skip holds, each with the separator after it (and the
// one before it when it comes last).
template <class Part, class Skip>
std::vector<Part> WithoutWeekdays(const std::vector<Part>& parts, Skip skip)
{
    std::vector<Part> kept;
    bool dropNextSeparator = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (part.Code.isEmpty()) {
            if (!dropNextSeparator)
                kept.push_back(part);
            dropNextSeparator = false;
            continue;
        }
        if (IsWeekday(part.Code) && skip(part)) {
            const bool last =
                i + 1 == parts.size() || (i + 2 == parts.size() && parts[i + 1].Code.isEmpty());
            if (last && !kept.empty() && kept.back().Code.isEmpty())
                kept.pop_back();
            dropNextSeparator = true;
            continue;
        }
        dropNextSeparator = false;
        kept.push_back(part);
    }
    return kept;
}

// True for a key that types characters (Shift allowed, no Ctrl, Alt or Meta).
bool IsCharacterKey(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

// A key that edits or moves in a line edit's text; starts says whether it starts typing.
bool IsLineEditKey(const QKeyEvent& key, bool& starts)
{
    starts = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete ||
             key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut);
    if (starts)
        return true;
    // With Ctrl the arrows move between parts, or end a grid's edit.
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return !(key.modifiers() & Qt::ControlModifier);
    default:
        break;
    }
    for (const QKeySequence::StandardKey edit :
         {QKeySequence::Copy, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}) {
        if (key.matches(edit))
            return true;
    }
    return false;
}

// Tab or Shift+Tab, as a window moves the keyboard on with them (neither Ctrl nor Alt held).
bool IsTabKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Left or Right alone.
bool IsPartKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) &&
           !(key.modifiers() & ~Qt::KeypadModifier);
}

// Keys on which a field takes what was typed before they do what they do.
bool IsFinishingKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
        return true;
    default:
        return false;
    }
}

// Gives the keyboard to the next widget of the window's tab chain after the field (or before
// it), as Tab would from a field without parts.
void FocusNextInChain(QWidget* field, bool forward)
{
    QWidget* window = field->window();
    QWidget* next = field;
    for (;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (!next || next == field)
            return;
        if (!field->isAncestorOf(next) && next->window() == window && !next->focusProxy() &&
            (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(window))
            break;
    }
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

const char* const kMarkProperty = "unreadableDate";
const char* const kPaletteProperty = "paletteBeforeUnreadable";
const char* const kToolTipProperty = "toolTipBeforeUnreadable";

QString Tr(const char* text)
{
    return QCoreApplication::translate("DateTyping", text);
}

// Why a text typed cannot be taken, in the field's mark: it does not read as a date (a time)
// like the example, in the form the field shows.
QString UnreadableText(bool date, const QString& example)
{
    return (date ? Tr("Cannot be read as a date in the form %1")
                 : Tr("Cannot be read as a time in the form %1"))
        .arg(example);
}

// A date (a time) outside the field's bounds: the text named for the bound, when it has one,
// else the general one.
QString OutOfBoundsText(bool before, bool date, const QString& named, const QString& bound)
{
    if (!named.isEmpty())
        return QString(named).arg(bound);
    if (date)
        return (before ? Tr("Before the first date allowed, %1")
                       : Tr("After the last date allowed, %1"))
            .arg(bound);
    return (before ? Tr("Before the first time allowed, %1")
                   : Tr("After the last time allowed, %1"))
        .arg(bound);
}

// The range of a date-time edit that was given no bounds.
const QDate kEditMinimumDate(1752, 9, 14);
const QDate kEditMaximumDate(9999, 12, 31);

// The margin around a calendar's typing line.
constexpr int kLineMargin = 4;

} // namespace

QString FullYearFormat(QString format)
{
    if (!format.contains(QLatin1StringView("yyyy")))
        format.replace(QLatin1StringView("yy"), QLatin1StringView("yyyy"));
    return format;
}

bool ReadTypedDateTime(const QString& text, const QString& format, const QLocale& locale,
                       QDate& date, QTime& time)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return false;
    std::vector<SFormatPart> parts = SplitFormat(format);
    bool hasDate = false;
    bool hasTime = false;
    bool hasMonthName = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        QString& code = parts[i].Code;
        hasDate = hasDate || IsDatePart(code);
        hasTime = hasTime || IsTimePart(code);
        hasMonthName =
            hasMonthName || code == QLatin1StringView("MMM") || code == QLatin1StringView("MMMM");
        // A number reads with or without its leading zero where a separator ends it.
        const bool separated = i + 1 == parts.size() || parts[i + 1].Code.isEmpty();
        if (separated && code.size() == 2 && QStringView(u"dMhHms").contains(code[0]))
            code.truncate(1);
    }
    if (!hasDate && !hasTime)
        return false;
    for (int otherLength = 0; otherLength < (hasMonthName ? 2 : 1); ++otherLength) {
        if (otherLength) {
            for (SFormatPart& part : parts) {
                if (part.Code == QLatin1StringView("MMM"))
                    part.Code = QStringLiteral("MMMM");
                else if (part.Code == QLatin1StringView("MMMM"))
                    part.Code = QStringLiteral("MMM");
            }
        }
        const QString form = JoinFormat(parts);
        if (hasDate && hasTime) {
            const QDateTime value = locale.toDateTime(typed, form);
            if (value.isValid()) {
                date = value.date();
                time = value.time();
                return true;
            }
        } else if (hasDate) {
            const QDate value = locale.toDate(typed, form);
            if (value.isValid()) {
                date = value;
                return true;
            }
        } else {
            const QTime value = locale.toTime(typed, form);
            if (value.isValid()) {
                time = value;
                return true;
            }
        }
    }
    return false;
}

void MarkUnreadable(QWidget* field, bool unreadable, const QString& why)
{
    if (!field)
        return;
    if (unreadable) {
        // The field's own tool tip comes back with the mark's end.
        if (!IsMarkedUnreadable(field))
            field->setProperty(kToolTipProperty, field->toolTip());
        field->setToolTip(why.isEmpty() ? field->property(kToolTipProperty).toString() : why);
    }
    if (IsMarkedUnreadable(field) == unreadable)
        return;
    if (unreadable) {
        // The field's own palette, when it has one, comes back with the mark's end.
        field->setProperty(kPaletteProperty, field->testAttribute(Qt::WA_SetPalette)
                                                 ? QVariant::fromValue(field->palette())
                                                 : QVariant());
        QPalette palette = field->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Base, QColor(255, 218, 218));
            palette.setColor(group, QPalette::Text, QColor(150, 0, 0));
        }
        field->setPalette(palette);
    } else {
        const QVariant before = field->property(kPaletteProperty);
        field->setPalette(before.isValid() ? before.value<QPalette>() : QPalette());
        field->setProperty(kPaletteProperty, QVariant());
        field->setToolTip(field->property(kToolTipProperty).toString());
        field->setProperty(kToolTipProperty, QVariant());
    }
    field->setProperty(kMarkProperty, unreadable);
}

bool IsMarkedUnreadable(const QWidget* field)
{
    return field && field->property(kMarkProperty).toBool();
}

bool FinishDateTyping(QWidget* field)
{
    if (CDateTyping* typing = CDateTyping::Of(field))
        return typing->Finish();
    if (CCalendarTyping* typing = CCalendarTyping::Of(field))
        return typing->Finish();
    return true;
}

void RecheckDateTyping(QWidget* field)
{
    if (CDateTyping* typing = CDateTyping::Of(field))
        typing->Recheck();
}

int WidestDateWidth(const QDateTimeEdit& edit)
{
    // Every day of a leap year shows every month name and weekday of the form.
    const QFontMetrics metrics = edit.fontMetrics();
    const QString format = edit.displayFormat();
    const QLocale locale = edit.locale();
    const QTime time = edit.time();
    int widest = 0;
    for (QDate day(2000, 1, 1); day.year() == 2000; day = day.addDays(1))
        widest = std::max(widest,
                          metrics.horizontalAdvance(locale.toString(QDateTime(day, time), format)));
    // Room for the cursor after the text, and two characters more.
    const QSize text(widest + 2 + 2 * metrics.averageCharWidth(), edit.sizeHint().height());
    QStyleOptionComboBox option;
    option.initFrom(&edit);
    return edit.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &edit).width();
}

// CTypedDate

void CTypedDate::Begin(QLineEdit& line, const QString& format, const QLocale& locale,
                       const QDateTime& shown)
{
    m_format = format;
    m_locale = locale;
    m_parts.clear();
    m_current = 0;
    m_currentTyped = false;
    m_separatorLeft.clear();
    m_keys.clear();
    m_keysOnly = true;
    m_free = false;

    QString shownText;
    bool first = true;
    for (const SFormatPart& part : SplitFormat(format)) {
        SPart typed{part.Code,
                    part.Code.isEmpty() ? part.Literal : locale.toString(shown, part.Code)};
        if (first && !part.Code.isEmpty()) {
            m_current = m_parts.size();
            first = false;
        }
        shownText += typed.Text;
        m_parts.push_back(typed);
    }
    const QString text = line.text();
    // A text that is not the value in the format (a special text, say) is edited as it stands.
    if (first || text != shownText) {
        m_free = true;
        return;
    }
    const qsizetype selected = line.selectedText().size();
    // Typed over the whole text, the keys are the text.
    if (selected == text.size() && selected > 0) {
        m_free = true;
        return;
    }
    const qsizetype from = selected > 0 ? line.selectionStart() : line.cursorPosition();
    // The first part that ends at or after the cursor.
    qsizetype start = 0;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const qsizetype end = start + m_parts[i].Text.size();
        if (!m_parts[i].Code.isEmpty()) {
            m_current = i;
            if (end >= from) {
                // A selection that reaches into other parts is replaced as text.
                if (selected > 0 && (from < start || from + selected > end))
                    m_free = true;
                return;
            }
        }
        start = end;
    }
    if (selected > 0)
        m_free = true;
}

size_t CTypedDate::NextPart(size_t part) const
{
    for (size_t i = part + 1; i < m_parts.size(); ++i) {
        if (!m_parts[i].Code.isEmpty())
            return i;
    }
    return m_parts.size();
}

void CTypedDate::Type(QLineEdit& line, QChar character)
{
    m_keys += character;
    if (m_free) {
        line.insert(QString(character));
        return;
    }
    if (!m_separatorLeft.isEmpty() && character == m_separatorLeft.front()) {
        m_separatorLeft.remove(0, 1);
        return;
    }
    m_separatorLeft.clear();
    const size_t next = NextPart(m_current);
    if (next < m_parts.size()) {
        QString separator;
        for (size_t i = m_current + 1; i < next; ++i)
            separator += m_parts[i].Text;
        if (!separator.isEmpty() && character == separator.front()) {
            m_current = next;
            m_currentTyped = false;
            m_separatorLeft = separator.mid(1);
            Show(line);
            return;
        }
    } else {
        // A separator in the last part: the keys are a whole date.
        for (const SPart& part : m_parts) {
            if (part.Code.isEmpty() && part.Text.contains(character) && &part != &m_parts.back()) {
                m_free = true;
                line.setText(m_keys);
                line.setCursorPosition(int(m_keys.size()));
                return;
            }
        }
    }
    SPart& part = m_parts[m_current];
    if (!m_currentTyped)
        part.Text.clear();
    m_currentTyped = true;
    part.Text += character;
    part.Typed = true;
    Show(line);
}

void CTypedDate::EditFreely()
{
    m_free = true;
    m_keysOnly = false;
}

void CTypedDate::Show(QLineEdit& line) const
{
    QString text;
    qsizetype start = 0;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        if (i == m_current)
            start = text.size();
        text += m_parts[i].Text;
    }
    line.setText(text);
    const int length = int(m_parts[m_current].Text.size());
    // A part moved to is selected, as it will be replaced; a part typed into shows the cursor
    // at its end.
    if (m_currentTyped)
        line.setCursorPosition(int(start) + length);
    else
        line.setSelection(int(start), length);
}

bool CTypedDate::Read(const QLineEdit& line, QDate& date, QTime& time) const
{
    if (!m_free) {
        QString text;
        std::vector<SFormatPart> format;
        for (const SPart& part :
             WithoutWeekdays(m_parts, [](const SPart& weekday) { return !weekday.Typed; })) {
            text += part.Text;
            format.push_back({part.Code, part.Text});
        }
        if (ReadTypedDateTime(text, JoinFormat(format), m_locale, date, time))
            return true;
    }
    if (ReadTypedDateTime(line.text(), m_format, m_locale, date, time))
        return true;
    if (!m_keysOnly || m_keys.isEmpty())
        return false;
    if (ReadTypedDateTime(m_keys, m_format, m_locale, date, time))
        return true;
    const std::vector<SFormatPart> withoutWeekdays =
        WithoutWeekdays(SplitFormat(m_format), [](const SFormatPart&) { return true; });
    return ReadTypedDateTime(m_keys, JoinFormat(withoutWeekdays), m_locale, date, time);
}

// CDateTyping

CDateTyping* CDateTyping::Install(QDateTimeEdit* edit, ETab tab)
{
    if (!edit)
        return nullptr;
    if (CDateTyping* typing = Of(edit))
        return typing;
    const QString format = edit->displayFormat();
    const QString fullYear = FullYearFormat(format);
    if (fullYear != format)
        edit->setDisplayFormat(fullYear);
    // The pop-up's arrows and clicks pick a day; typing goes into the field.
    if (edit->calendarPopup() && (edit->displayedSections() & QDateTimeEdit::DateSections_Mask)) {
        if (QCalendarWidget* calendar = edit->calendarWidget())
            calendar->setDateEditEnabled(false);
    }
    return new CDateTyping(edit, tab);
}

CDateTyping* CDateTyping::Of(const QWidget* field)
{
    return field ? field->findChild<CDateTyping*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CDateTyping::CDateTyping(QDateTimeEdit* edit, ETab tab)
    : QObject(edit), m_edit(edit), m_tab(tab),
      m_line(edit->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)),
      m_lineObject(m_line.data())
{
    edit->installEventFilter(this);
    if (m_line)
        m_line->installEventFilter(this);
}

bool CDateTyping::Finish()
{
    return !m_typing || TakeOrMark();
}

void CDateTyping::Recheck()
{
    // A text being typed and not yet refused waits for its typing to be finished.
    if (m_typing && IsMarkedUnreadable(m_edit))
        TakeOrMark();
}

void CDateTyping::SetBoundTexts(const SBoundText& beforeMinimum, const SBoundText& afterMaximum)
{
    SetBound(m_beforeMinimum, beforeMinimum);
    SetBound(m_afterMaximum, afterMaximum);
}

void CDateTyping::SetBoundTexts(const QString& beforeMinimum, const QString& afterMaximum)
{
    SBoundText before;
    before.Text = beforeMinimum;
    SBoundText after;
    after.Text = afterMaximum;
    SetBoundTexts(before, after);
}

void CDateTyping::SetBound(SBound& bound, const SBoundText& text)
{
    if (CDateTyping* from = Of(bound.From))
        disconnect(from, &CDateTyping::RefusalChanged, this, &CDateTyping::RenameBound);
    bound = SBound{text.Text, text.From, text.FromUnreadable, text.FromRefused};
    // The mark names the other field's date anew as the text typed there is refused or not.
    if (CDateTyping* from = Of(bound.From))
        connect(from, &CDateTyping::RefusalChanged, this, &CDateTyping::RenameBound,
                Qt::UniqueConnection);
}

QString CDateTyping::BoundText(const SBound& bound)
{
    if (const CDateTyping* from = Of(bound.From); from && from->m_refusal != TAKEN) {
        const QString& text =
            from->m_refusal == UNREADABLE ? bound.FromUnreadable : bound.FromRefused;
        if (!text.isEmpty())
            return text;
    }
    return bound.Text;
}

bool CDateTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_lineObject || (watched != m_lineObject && watched != m_edit))
        return false;
    // An edit being destroyed, its date-time part already gone (its focus leaves it as its
    // widget part goes), takes nothing more.
    if (!qobject_cast<QDateTimeEdit*>(static_cast<QObject*>(m_edit)))
        return false;
    // The edit writes its value's text again when its range changes, say: the text typed is
    // shown and read all the same.
    Keep();
    if (watched == m_lineObject) {
        // A click or a drag in the text: from here on the text is edited as it stands.
        if (m_typing && (event->type() == QEvent::MouseButtonPress ||
                         event->type() == QEvent::MouseButtonDblClick))
            m_text.EditFreely();
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return OnKeyPress(*static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut:
        if (!m_typing || TakeOrMark())
            return false;
        PassKeepingText(event);
        return true;
    case QEvent::FocusIn:
        if (!m_typing)
            return false;
        PassKeepingText(event);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The arrows or the calendar button: what was typed is taken, or given up for them.
        if (m_typing && !Take())
            Cancel();
        return false;
    case QEvent::Wheel:
        return m_typing && !TakeOrMark();
    default:
        return false;
    }
}

bool CDateTyping::OnKeyPress(QKeyEvent& key)
{
    if (m_tab == TAB_LEAVES && IsTabKey(key)) {
        // In a dialog the keyboard moves on to the next control (the parts of the date are
        // reached with Left and Right); what was typed is taken, or stays marked.
        if (m_typing)
            TakeOrMark();
        FocusNextInChain(m_edit,
                         key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
        key.accept();
        return true;
    }
    if (m_tab == TAB_LEAVES && !m_typing && IsPartKey(key) &&
        SelectNextPart(key.key() == Qt::Key_Right)) {
        key.accept();
        return true;
    }
    if (m_edit->isReadOnly())
        return false;
    if (IsCharacterKey(key)) {
        if (!m_typing)
            Begin();
        for (const QChar character : key.text())
            m_text.Type(*m_line, character);
        m_typed = m_line->text();
        Remark();
        key.accept();
        return true;
    }
    bool starts = false;
    if (IsLineEditKey(key, starts)) {
        if (!m_typing && !starts)
            return false;
        if (!m_typing)
            Begin();
        m_text.EditFreely();
        QCoreApplication::sendEvent(m_line, &key);
        m_typed = m_line->text();
        Remark();
        key.accept();
        return true;
    }
    if (!m_typing)
        return false;
    if (key.key() == Qt::Key_Escape) {
        Cancel();
        // In a dialog the first Escape only gives up what was typed, so that the name and the
        // other fields typed there are not lost with it; the next one closes the dialog. An
        // editor that Tab would close ends on it as well.
        if (m_tab != TAB_LEAVES)
            return false;
        key.accept();
        return true;
    }
    if (!IsFinishingKey(key.key()) || TakeOrMark())
        return false;
    // The text stays for correction, and the keyboard with it.
    key.accept();
    return true;
}

bool CDateTyping::SelectNextPart(bool forward)
{
    const int count = m_edit->sectionCount();
    // A special text ("no date") has no parts to move between.
    const QString special = m_edit->specialValueText();
    if (count == 0 || (!special.isEmpty() && m_line->text() == special))
        return false;
    const int index = std::clamp(m_edit->currentSectionIndex() + (forward ? 1 : -1), 0, count - 1);
    m_edit->setCurrentSectionIndex(index);
    m_edit->setSelectedSection(m_edit->sectionAt(index));
    return true;
}

void CDateTyping::Begin()
{
    m_typing = true;
    // While a date is typed the edit does not read the text at each change: the line edits it
    // as plain text, and the typing reads it when it is finished.
    m_validator = const_cast<QValidator*>(m_line->validator());
    m_line->setValidator(nullptr);
    m_signalsWereBlocked = m_line->blockSignals(true);
    const QString special = m_edit->specialValueText();
    if (!special.isEmpty() && m_line->text() == special)
        m_line->selectAll();
    m_text.Begin(*m_line, m_edit->displayFormat(), m_edit->locale(), m_edit->dateTime());
    m_typed = m_line->text();
}

void CDateTyping::Keep()
{
    if (m_typing && m_line->text() != m_typed) {
        m_line->setText(m_typed);
        m_line->setCursorPosition(int(m_typed.size()));
    }
}

void CDateTyping::End()
{
    m_typing = false;
    m_line->setValidator(m_validator);
    m_line->blockSignals(m_signalsWereBlocked);
    Mark(TAKEN);
}

void CDateTyping::Mark(ERefusal refusal, const QString& why)
{
    MarkUnreadable(m_edit, refusal != TAKEN, why);
    if (refusal == m_refusal)
        return;
    m_refusal = refusal;
    Q_EMIT RefusalChanged();
}

QString CDateTyping::Read(QDate& date, QTime& time, ERefusal* refusal)
{
    Keep();
    date = m_edit->date();
    time = m_edit->time();
    const QString format = m_edit->displayFormat();
    const QLocale locale = m_edit->locale();
    const QDateTimeEdit::Sections sections = m_edit->displayedSections();
    const bool hasDate = sections & QDateTimeEdit::DateSections_Mask;
    const bool hasTime = sections & QDateTimeEdit::TimeSections_Mask;
    const QString unreadable = UnreadableText(hasDate, locale.toString(m_edit->dateTime(), format));
    if (refusal)
        *refusal = UNREADABLE;
    if (!m_text.Read(*m_line, date, time))
        return unreadable;
    bool before = false;
    bool after = false;
    if (!hasTime) {
        before = date < m_edit->minimumDate();
        after = date > m_edit->maximumDate();
    } else if (!hasDate) {
        before = time < m_edit->minimumTime();
        after = time > m_edit->maximumTime();
    } else {
        const QDateTime value(date, time);
        if (!value.isValid())
            return unreadable;
        before = value < m_edit->minimumDateTime();
        after = value > m_edit->maximumDateTime();
    }
    if (refusal)
        *refusal = before || after ? OUT_OF_BOUNDS : TAKEN;
    if (!before && !after)
        return QString();
    // The text named for a bound only when the field was given that bound.
    const bool given = before ? m_edit->minimumDate() != kEditMinimumDate
                              : m_edit->maximumDate() != kEditMaximumDate;
    const QString named = !given ? QString() : BoundText(before ? m_beforeMinimum : m_afterMaximum);
    return OutOfBoundsText(
        before, hasDate, named,
        locale.toString(before ? m_edit->minimumDateTime() : m_edit->maximumDateTime(), format));
}

bool CDateTyping::TakeOrMark()
{
    QString why;
    ERefusal refusal = TAKEN;
    if (Take(&why, &refusal))
        return true;
    Mark(refusal, why);
    return false;
}

bool CDateTyping::Take(QString* why, ERefusal* refusal)
{
    QDate date;
    QTime time;
    const QString refused = Read(date, time, refusal);
    if (!refused.isEmpty()) {
        if (why)
            *why = refused;
        return false;
    }
    End();
    // Setting the value writes the text again in the edit's form, even when the value is the same.
    const QDateTimeEdit::Sections sections = m_edit->displayedSections();
    if (!(sections & QDateTimeEdit::TimeSections_Mask))
        m_edit->setDate(date);
    else if (!(sections & QDateTimeEdit::DateSections_Mask))
        m_edit->setTime(time);
    else
        m_edit->setDateTime(QDateTime(date, time));
    return true;
}

void CDateTyping::Cancel()
{
    End();
    m_edit->setDateTime(m_edit->dateTime());
}

void CDateTyping::Remark()
{
    if (!m_typing || !IsMarkedUnreadable(m_edit))
        return;
    QDate date;
    QTime time;
    ERefusal refusal = TAKEN;
    const QString why = Read(date, time, &refusal);
    Mark(refusal, why);
}

void CDateTyping::RenameBound()
{
    // Only the words of the mark change: whether the date fits its bounds is checked again when
    // they change (Recheck).
    if (!m_typing || m_refusal != OUT_OF_BOUNDS)
        return;
    QDate date;
    QTime time;
    ERefusal refusal = TAKEN;
    const QString why = Read(date, time, &refusal);
    if (refusal == OUT_OF_BOUNDS)
        MarkUnreadable(m_edit, true, why);
}

void CDateTyping::PassKeepingText(QEvent* event)
{
    const int cursor = m_line->cursorPosition();
    const QPointer<CDateTyping> self(this);
    // QObject::event is public: the edit's own handler runs (it writes its value's text back).
    static_cast<QObject*>(m_edit)->event(event);
    if (!self || !m_line || !m_typing)
        return;
    m_line->setText(m_typed);
    m_line->setCursorPosition(cursor);
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            m_line->selectAll();
        // Coming back, the text is corrected as it stands.
        m_text.EditFreely();
    }
}

// CCalendarTyping

CCalendarTyping* CCalendarTyping::Install(QCalendarWidget* calendar, const QString& format)
{
    if (!calendar)
        return nullptr;
    if (CCalendarTyping* typing = Of(calendar))
        return typing;
    return new CCalendarTyping(calendar, format);
}

CCalendarTyping* CCalendarTyping::Of(const QWidget* field)
{
    return field ? field->findChild<CCalendarTyping*>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

CCalendarTyping::CCalendarTyping(QCalendarWidget* calendar, const QString& format)
    : QObject(calendar), m_calendar(calendar),
      m_format(FullYearFormat(format.isEmpty() ? calendar->locale().dateFormat(QLocale::ShortFormat)
                                               : format)),
      m_lineBox(new QWidget(calendar)), m_line(new QLineEdit(m_lineBox)),
      m_days(calendar->findChild<QTableView*>())
{
    calendar->setDateEditEnabled(false);
    m_line->setObjectName(QStringLiteral("typedDate"));
    // A small margin keeps the line off the calendar's edges.
    auto* box = new QHBoxLayout(m_lineBox);
    box->setContentsMargins(kLineMargin, kLineMargin, kLineMargin, kLineMargin);
    box->addWidget(m_line);
    m_lineBox->hide();
    // Under the days, so that none of them is hidden while a date is typed.
    if (auto* rows = qobject_cast<QBoxLayout*>(calendar->layout()))
        rows->addWidget(m_lineBox);
    m_line->installEventFilter(this);
    connect(m_line, &QLineEdit::textEdited, this, &CCalendarTyping::Remark);
    if (m_days)
        m_days->installEventFilter(this);
}

bool CCalendarTyping::IsOpen() const
{
    return m_lineBox->isVisibleTo(m_calendar);
}

bool CCalendarTyping::Finish()
{
    if (!IsOpen() || Take())
        return true;
    QDate date;
    MarkUnreadable(m_line, true, Read(date));
    return false;
}

bool CCalendarTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_days && event->type() == QEvent::KeyPress) {
        auto& key = *static_cast<QKeyEvent*>(event);
        if (!IsCharacterKey(key))
            return false;
        Open();
        for (const QChar character : key.text())
            m_text.Type(*m_line, character);
        Remark();
        return true;
    }
    if (watched != m_line)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto& key = *static_cast<QKeyEvent*>(event);
        if (IsCharacterKey(key)) {
            for (const QChar character : key.text())
                m_text.Type(*m_line, character);
            Remark();
            return true;
        }
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Finish();
            return true;
        case Qt::Key_Escape:
            Close();
            return true;
        default:
            break;
        }
        bool starts = false;
        if (IsLineEditKey(key, starts))
            m_text.EditFreely();
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_text.EditFreely();
        return false;
    case QEvent::FocusOut:
        // Back in the days, the line is given up; elsewhere it waits to be finished.
        if (QWidget* focus = QApplication::focusWidget();
            focus && focus != m_line && m_calendar->isAncestorOf(focus))
            Close();
        return false;
    default:
        return false;
    }
}

void CCalendarTyping::Open()
{
    if (IsOpen())
        return;
    const QDate day = m_calendar->selectedDate();
    m_line->setText(m_calendar->locale().toString(day, m_format));
    m_line->selectAll();
    if (m_calendar->isWindow()) {
        // A pop-up grows by the line, upwards where the screen ends below it.
        m_shownGeometry = m_calendar->geometry();
        const int spacing = m_calendar->layout() ? std::max(0, m_calendar->layout()->spacing()) : 0;
        QRect grown = m_shownGeometry.adjusted(0, 0, 0, spacing + m_lineBox->sizeHint().height());
        if (const QScreen* screen = m_calendar->screen();
            screen && grown.bottom() > screen->availableGeometry().bottom())
            grown.moveBottom(
                std::max(screen->availableGeometry().bottom(), m_shownGeometry.bottom()));
        m_calendar->setGeometry(grown);
    }
    m_lineBox->show();
    m_line->setFocus(Qt::OtherFocusReason);
    m_text.Begin(*m_line, m_format, m_calendar->locale(), QDateTime(day, QTime(0, 0)));
}

void CCalendarTyping::Close()
{
    MarkUnreadable(m_line, false);
    const bool hadFocus = m_line->hasFocus();
    m_lineBox->hide();
    if (m_calendar->isWindow() && m_shownGeometry.isValid())
        m_calendar->setGeometry(m_shownGeometry);
    m_shownGeometry = QRect();
    if (m_days && hadFocus)
        m_days->setFocus(Qt::OtherFocusReason);
}

QString CCalendarTyping::Read(QDate& date) const
{
    const QLocale locale = m_calendar->locale();
    QTime time;
    if (!m_text.Read(*m_line, date, time))
        return UnreadableText(true, locale.toString(m_calendar->selectedDate(), m_format));
    if (date < m_calendar->minimumDate())
        return OutOfBoundsText(true, true, QString(),
                               locale.toString(m_calendar->minimumDate(), m_format));
    if (date > m_calendar->maximumDate())
        return OutOfBoundsText(false, true, QString(),
                               locale.toString(m_calendar->maximumDate(), m_format));
    return QString();
}

bool CCalendarTyping::Take()
{
    QDate date;
    if (!Read(date).isEmpty())
        return false;
    Close();
    m_calendar->setSelectedDate(date);
    Q_EMIT DateTyped(date);
    return true;
}

void CCalendarTyping::Remark()
{
    if (!IsMarkedUnreadable(m_line))
        return;
    QDate date;
    const QString why = Read(date);
    MarkUnreadable(m_line, !why.isEmpty(), why);
}
