/*
 * Turns grid property values into display text and reads typed text back. Number formats are
 * checked to hold exactly one printf conversion of the right kind before they are handed to
 * FormatString, falling back to "%d" or "%g". Date formats are interpreted here code by code: the
 * same walk through the codes writes dates, decides whether a format is valid and, in
 * TypedDateFormat, becomes the Qt pattern in which a date is typed. Numbers are parsed in a C
 * locale without group separators, so the text read back does not depend on the user's locale.
 */
#include "controls/PropertyGridValueText.h"

#include "controls/DialogUnits.h"
#include "grid/ColorRef.h"
#include "grid/DateTyping.h"
#include "platform/FormatString.h"

#include <QFontMetrics>
#include <QLocale>
#include <cmath>

namespace {

// Reads up to two digits; false when a third follows.
bool SkipSmallNumber(const QString& format, qsizetype& i)
{
    // On a third digit, i has already moved past it; callers stop at the false and never use that
    // i.
    int digits = 0;
    while (i < format.size() && format[i].isDigit()) {
        ++i;
        if (++digits > 2)
            return false;
    }
    return true;
}

bool IsOneConversion(const QString& format, bool real)
{
    // For example, "%5.2f" with real set passes flags, width 5, ".", precision 2 and "f", giving
    // one conversion; "%123d" fails at its third digit.
    int conversions = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        // A "%%" pair is a literal percent sign and is not counted.
        ++i;
        if (i < format.size() && format[i] == u'%')
            continue;
        while (i < format.size() && QStringView(u"-+ #0").contains(format[i]))
            ++i;
        if (!SkipSmallNumber(format, i))
            return false;
        if (i < format.size() && format[i] == u'.') {
            ++i;
            if (!SkipSmallNumber(format, i))
                return false;
        }
        if (!real) {
            // At most two length letters, so "%lld" and "%hhd" pass while "%llld" stops at its
            // third "l", which is not a conversion letter.
            int lengths = 0;
            while (i < format.size() && (format[i] == u'l' || format[i] == u'h') && lengths++ < 2)
                ++i;
        }
        // A "%" that ends the format, or whose width or precision runs to the end, has no
        // conversion letter.
        if (i >= format.size())
            return false;
        const QStringView kinds = real ? QStringView(u"eEfgG") : QStringView(u"diuxXo");
        if (!kinds.contains(format[i]))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// RejectGroupSeparator makes "1,000" fail to parse instead of reading as 1000.
QLocale NumberLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return locale;
}

QString TwoDigits(int value, bool noLeadingZero)
{
    // For example 7 gives "07", or "7" when noLeadingZero is set.
    return noLeadingZero ? QString::number(value)
                         : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Writes one date code; false for a code the grid does not know.
bool AppendDateCode(QString& out, QChar code, bool alternate, const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // Day and month names in the user's language.
    const QLocale names;
    switch (code.unicode()) {
    case u'a':
        out += names.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        return true;
    case u'A':
        out += names.dayName(date.dayOfWeek(), QLocale::LongFormat);
        return true;
    case u'b':
        out += names.monthName(date.month(), QLocale::ShortFormat);
        return true;
    case u'B':
        out += names.monthName(date.month(), QLocale::LongFormat);
        return true;
    case u'c':
        out += QLocale().toString(value, alternate ? QLocale::LongFormat : QLocale::ShortFormat);
        return true;
    case u'd':
        out += TwoDigits(date.day(), alternate);
        return true;
    case u'H':
        out += TwoDigits(time.hour(), alternate);
        return true;
    case u'I':
        // Hour 0 becomes 12 and 13 becomes 1.
        out += TwoDigits(time.hour() % 12 == 0 ? 12 : time.hour() % 12, alternate);
        return true;
    case u'j': {
        const int day = date.dayOfYear();
        out += alternate ? QString::number(day)
                         : QStringLiteral("%1").arg(day, 3, 10, QLatin1Char('0'));
        return true;
    }
    case u'm':
        out += TwoDigits(date.month(), alternate);
        return true;
    case u'M':
        out += TwoDigits(time.minute(), alternate);
        return true;
    case u'p':
        // These two markers are fixed and do not follow the locale.
        out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        return true;
    case u'S':
        out += TwoDigits(time.second(), alternate);
        return true;
    case u'w':
        // dayOfWeek counts Monday as 1 through Sunday as 7, so the modulo gives Sunday 0 and
        // Monday 1.
        out += QString::number(date.dayOfWeek() % 7);
        return true;
    case u'x':
        out += QLocale().toString(date, alternate ? QLocale::LongFormat : QLocale::ShortFormat);
        return true;
    case u'X':
        // The "#" flag changes nothing for this code.
        out += QLocale().toString(time, QLocale::ShortFormat);
        return true;
    case u'y':
        out += TwoDigits(date.year() % 100, alternate);
        return true;
    case u'Y':
        out += QString::number(date.year());
        return true;
    default:
        return false;
    }
}

// The date written with the format, or a null text when the format holds an unknown code.
QString ApplyDateFormat(const QString& format, const QDateTime& value)
{
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        // A "%" at the very end, or "%#" with no code after it, makes the whole format invalid.
        if (++i >= format.size())
            return {};
        if (format[i] == u'%') {
            out += u'%';
            continue;
        }
        bool alternate = false;
        if (format[i] == u'#') {
            alternate = true;
            if (++i >= format.size())
                return {};
        }
        if (!AppendDateCode(out, format[i], alternate, value))
            return {};
    }
    // An empty format, or one that appends nothing, leaves out as a null string; it becomes a
    // non-null empty text so that callers can tell it apart from the null result that means an
    // unknown code.
    return out.isNull() ? QStringLiteral("") : out;
}

} // namespace

QString CheckedNumberFormat(const QString& format, bool real)
{
    if (!format.isEmpty() && IsOneConversion(format, real))
        return format;
    return real ? QStringLiteral("%g") : QStringLiteral("%d");
}

QString FormatIntegerValue(int value, const QString& format)
{
    return FormatString(CheckedNumberFormat(format, false), {value});
}

QString FormatDoubleValue(double value, const QString& format)
{
    return FormatString(CheckedNumberFormat(format, true), {value});
}

bool IsValidDateFormat(const QString& format)
{
    // Only whether the result is null matters, so any valid date and time will do.
    return !ApplyDateFormat(format, QDateTime(QDate(2000, 1, 1), QTime(0, 0))).isNull();
}

QString FormatDateValue(const QDateTime& value, const QString& format, bool withTime)
{
    if (!value.isValid())
        return {};
    if (!format.isEmpty()) {
        // A format with an unknown code falls through to the locale's short form.
        const QString text = ApplyDateFormat(format, value);
        if (!text.isNull())
            return text;
    }
    const QLocale locale;
    return withTime ? locale.toString(value, QLocale::ShortFormat)
                    : locale.toString(value.date(), QLocale::ShortFormat);
}

QString TypedDateFormat(const QString& format)
{
    const QString shortDate = FullYearFormat(QLocale().dateFormat(QLocale::ShortFormat));
    if (format.isEmpty() || !IsValidDateFormat(format))
        return shortDate;
    // Each date code as Qt's format letters, with the text between two of them; the weekday and
    // time codes, and the text after them, stand for nothing typed.
    QString typed;
    QString text;
    bool keepText = false;
    bool day = false;
    bool month = false;
    bool year = false;
    // For example "%d.%m.%Y %H:%M" gives "dd'.'MM'.'yyyy": the dots between date codes are kept in
    // quotes, while the space, "%H", ":" and "%M" give no letters, so the text around them is
    // dropped.
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            text += format[i];
            continue;
        }
        // The IsValidDateFormat check above guarantees that a code follows every "%" and every
        // "#", so these reads stay within the format.
        if (format[++i] == u'%') {
            text += u'%';
            continue;
        }
        const bool alternate = format[i] == u'#';
        i += alternate ? 1 : 0;
        QString letters;
        switch (format[i].unicode()) {
        case u'd':
            letters = alternate ? QStringLiteral("d") : QStringLiteral("dd");
            day = true;
            break;
        case u'm':
        case u'b':
        case u'B':
            letters = format[i] == u'm'   ? (alternate ? QStringLiteral("M") : QStringLiteral("MM"))
                      : format[i] == u'b' ? QStringLiteral("MMM")
                                          : QStringLiteral("MMMM");
            month = true;
            break;
        case u'y':
        case u'Y':
            // Both year codes are typed with four digits.
            letters = QStringLiteral("yyyy");
            year = true;
            break;
        case u'x':
            letters = FullYearFormat(
                QLocale().dateFormat(alternate ? QLocale::LongFormat : QLocale::ShortFormat));
            day = month = year = true;
            break;
        default:
            break;
        }
        // Text is written only between two codes that both give letters; any quote inside it is
        // doubled, as Qt's format strings require.
        if (keepText && !letters.isEmpty() && !text.isEmpty())
            typed += u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
        text.clear();
        keepText = !letters.isEmpty();
        typed += letters;
    }
    // Without all three parts a typed date could not be read back, so the locale's short date is
    // used.
    return day && month && year ? typed : shortDate;
}

bool ParseIntegerText(const QString& text, int& value)
{
    bool ok = false;
    const int parsed = NumberLocale().toInt(text.trimmed(), &ok);
    if (ok)
        value = parsed;
    return ok;
}

bool ParseDoubleText(const QString& text, double& value)
{
    bool ok = false;
    const double parsed = NumberLocale().toDouble(text.trimmed(), &ok);
    // Text such as "inf" or "nan" may parse, but it is rejected by the finiteness check.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

QString OneLineText(const QString& text)
{
    QString result = text;
    // CR LF is replaced first so that the pair becomes one pilcrow rather than two.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\u00B6"));
    result.replace(u'\n', u'\u00B6');
    result.replace(u'\r', u'\u00B6');
    return result;
}

QString CompactPath(const QString& path, const QFontMetrics& metrics, int width)
{
    const QString text = path.left(1023);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    // The last separator of either kind, so both "/" and "\" paths work; for example
    // "C:\docs\report.txt" cuts before "\report.txt".
    const qsizetype cut = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    const QString tail = cut >= 0 ? ellipsis + text.mid(cut) : QString();
    if (cut < 0 || metrics.horizontalAdvance(tail) > width)
        return metrics.elidedText(text.mid(cut + 1), Qt::ElideRight, width);
    // The longest start of the folder that still fits before the tail.
    qsizetype keep = cut;
    // keep can fall to 0, which leaves just "..." and the separator with the name.
    while (keep > 0 && metrics.horizontalAdvance(text.left(keep) + tail) > width)
        --keep;
    return text.left(keep) + tail;
}

QString ColorValueText(unsigned colour)
{
    return QString::asprintf("%d; %d; %d", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QString FontValueText(const QString& face, int height, int dpiY)
{
    // The negated height is scaled from pixels to points; for example height -16 at 96 dpi gives
    // 16 × 72 / 96 = 12pt.
    return QStringLiteral("%1; %2pt").arg(face).arg(MulDiv(-height, 72, dpiY));
}
