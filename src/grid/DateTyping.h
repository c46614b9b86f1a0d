#pragma once

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTime>

#include <vector>

class QCalendarWidget;
class QDateTime;
class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QValidator;
class QWidget;

// How the program's date fields take a date typed at the keyboard. The keys are not put into the
// field's parts one by one: the text is edited as it is typed and read whole, in the form the
// field shows, when the typing is finished (Enter, Tab, leaving the field, the dialog's OK). A
// text that reads gives exactly that date; one that does not (a day the month lacks, a month
// name the field does not know, a date outside the field's range) is refused: the date stays as
// it was, and the field keeps the text, marked, for correction.

// The date-time format with a two-digit year written in full, so that the year read back is the
// one shown.
QString FullYearFormat(QString format);

// Reads the text in the form of the date-time format (Qt's format letters): each part as the
// format writes it, also a number without the leading zero the format writes (or with one it
// does not) where a separator follows, and a month name also in its other length; the format's
// separators as they stand; blanks around the whole ignored. The date parts give the date, the
// time parts the time (a format without either leaves it alone). False for anything else.
bool ReadTypedDateTime(const QString& text, const QString& format, const QLocale& locale,
                       QDate& date, QTime& time);

// Marks a field whose text cannot be taken (dark red on light red), its tool tip saying why, or
// takes the mark away (the field's own tool tip back). A field marked again takes the new why.
void MarkUnreadable(QWidget* field, bool unreadable, const QString& why = QString());
bool IsMarkedUnreadable(const QWidget* field);

// Takes what is being typed into a date field that types this way (a date-time edit or a
// calendar): true when nothing is being typed or the text was taken; false, with the field
// marked, when the text cannot be taken.
bool FinishDateTyping(QWidget* field);

// Checks again the text refused in a date-time edit that types this way, after its bounds
// changed: a date that now lies inside them is taken (the mark taken away); otherwise the mark
// says why it is still refused.
void RecheckDateTyping(QWidget* field);

// The width a date-time edit needs to show every date of its form whole (every month name and
// weekday), with its button and a little room: a field's width that does not follow its value.
int WidestDateWidth(const QDateTimeEdit& edit);

// A date being typed into a line edit that showed a value in a format. Typed over the whole text,
// the keys are the text. Otherwise they fill the part of the date they come to, replacing what it
// held: the part under the cursor, or the part selected. A separator of the format moves on to
// the next part; a separator typed in the last part means that a whole date is being typed, and
// the keys typed so far become the text. Any other editing (erasing, the cursor keys, the mouse,
// pasting) edits the text as it stands.
class CTypedDate
{
public:
    void Begin(QLineEdit& line, const QString& format, const QLocale& locale,
               const QDateTime& shown);
    void Type(QLineEdit& line, QChar character);
    void EditFreely();
    // Reads the text; a weekday that was shown but not typed follows the date read. A whole date
    // typed over one of its parts (every key a character) is read from the keys alone.
    bool Read(const QLineEdit& line, QDate& date, QTime& time) const;

private:
    struct SPart
    {
        QString Code; // empty for a separator
        QString Text;
        bool Typed = false;
    };
    size_t NextPart(size_t part) const;
    void Show(QLineEdit& line) const;

    QString m_format;
    QLocale m_locale;
    std::vector<SPart> m_parts;
    size_t m_current = 0;
    bool m_currentTyped = false;
    // The rest of a separator being typed, taken without a change.
    QString m_separatorLeft;
    // Every character typed, while nothing else edited the text.
    QString m_keys;
    bool m_keysOnly = true;
    bool m_free = false;
};

// The typing of a date, time or date-and-time edit. The edit's own handling of the other keys
// (stepping with the arrows, the calendar pop-up) stays; its calendar pop-up takes no typing of
// its own.
class CDateTyping : public QObject
{
    Q_OBJECT

public:
    // Where the field stands. In a dialog, Tab and Shift+Tab go to the next or the previous
    // control, as from any other field (a text that cannot be taken stays, marked), and Left and
    // Right select the previous or the next part of the date. In an editor that Tab closes, the
    // editor's own Tab stays, but not while the text typed cannot be taken: the keyboard stays
    // in the field then.
    enum ETab
    {
        TAB_LEAVES,
        TAB_STAYS
    };
    static CDateTyping* Install(QDateTimeEdit* edit, ETab tab = TAB_LEAVES);
    static CDateTyping* Of(const QWidget* field);

    bool IsTyping() const { return m_typing; }
    // See FinishDateTyping.
    bool Finish();
    // See RecheckDateTyping.
    void Recheck();

    // What the mark of a date refused for a bound the field was given says.
    struct SBoundText
    {
        // "%1" standing for the bound: "Before the start date, %1", say. Empty: the general text.
        QString Text;
        // The field whose date, as it was last taken, is the bound. While the text typed in it is
        // refused, the mark says so: FromUnreadable when that text cannot be read, FromRefused
        // when it lies outside that field's own bounds ("%1" the bound in both). Empty: Text.
        QDateTimeEdit* From = nullptr;
        QString FromUnreadable;
        QString FromRefused;
    };
    void SetBoundTexts(const SBoundText& beforeMinimum, const SBoundText& afterMaximum);
    void SetBoundTexts(const QString& beforeMinimum, const QString& afterMaximum);

Q_SIGNALS:
    // The text typed is refused now, no longer, or for the other kind of reason (it cannot be
    // read, or it lies outside the bounds).
    void RefusalChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum ERefusal
    {
        TAKEN,
        UNREADABLE,
        OUT_OF_BOUNDS
    };
    struct SBound
    {
        QString Text;
        QPointer<QDateTimeEdit> From;
        QString FromUnreadable;
        QString FromRefused;
    };

    CDateTyping(QDateTimeEdit* edit, ETab tab);
    bool OnKeyPress(QKeyEvent& key);
    // Selects the next part of the date (or the previous one); false when the field has none.
    bool SelectNextPart(bool forward);
    void Begin();
    void End();
    // Shows the text typed again where the edit wrote another one.
    void Keep();
    // Reads the text typed; why it cannot be taken, or an empty text. The kind of refusal goes
    // to refusal, when given.
    QString Read(QDate& date, QTime& time, ERefusal* refusal = nullptr);
    // The text of a date refused for the bound.
    static QString BoundText(const SBound& bound);
    void SetBound(SBound& bound, const SBoundText& text);
    // Takes the text typed; otherwise leaves why it cannot in why, when given.
    bool Take(QString* why = nullptr, ERefusal* refusal = nullptr);
    // Takes the text typed, or marks the field with why it cannot.
    bool TakeOrMark();
    // Marks the field with why its text is refused, or takes the mark away (TAKEN).
    void Mark(ERefusal refusal, const QString& why = QString());
    void Cancel();
    void Remark();
    // Says again which date bounds a date refused for its bounds, after the text typed in the
    // field it comes from was refused, or no longer.
    void RenameBound();
    // Lets the edit handle a focus change, then puts the text being typed back.
    void PassKeepingText(QEvent* event);

    QDateTimeEdit* m_edit;
    ETab m_tab;
    QPointer<QLineEdit> m_line;
    // The same line as an object: compared with what the filter watches, also while the line
    // is being destroyed and no longer a line edit.
    QPointer<QObject> m_lineObject;
    QPointer<QValidator> m_validator;
    bool m_signalsWereBlocked = false;
    bool m_typing = false;
    CTypedDate m_text;
    // The text as the typing left it.
    QString m_typed;
    ERefusal m_refusal = TAKEN;
    SBound m_beforeMinimum;
    SBound m_afterMaximum;
};

// The typing of a month calendar: a character typed in its days opens a line under them (a pop-up
// calendar grows by it), with a small margin around it, that holds the selected day in the format,
// and types the character there. Enter in the line selects the day typed and reports it
// (DateTyped); Escape, or a click back in the days, closes the line. A text that cannot be read,
// or a day outside the calendar's range, is refused, the line marked.
class CCalendarTyping : public QObject
{
    Q_OBJECT

public:
    // An empty format is the locale's short date.
    static CCalendarTyping* Install(QCalendarWidget* calendar, const QString& format);
    static CCalendarTyping* Of(const QWidget* field);

    QLineEdit* GetLine() const { return m_line; }
    // See FinishDateTyping.
    bool Finish();

Q_SIGNALS:
    void DateTyped(QDate date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CCalendarTyping(QCalendarWidget* calendar, const QString& format);
    bool IsOpen() const;
    void Open();
    void Close();
    // Reads the text typed; why it cannot be taken, or an empty text.
    QString Read(QDate& date) const;
    bool Take();
    void Remark();

    QCalendarWidget* m_calendar;
    QString m_format;
    // The line, in the box that gives it its margin.
    QWidget* m_lineBox;
    QLineEdit* m_line;
    QPointer<QWidget> m_days;
    // A pop-up calendar's place before the line opened.
    QRect m_shownGeometry;
    CTypedDate m_text;
};
