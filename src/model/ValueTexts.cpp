/*
 * Compares doubles and int flags, and turns numbers, flags, GUIDs and id lists into text. Integers
 * are written digit by digit into a fixed buffer. BoolToText and TextToBool both use the string
 * table's true text, so a flag written by one reads back through the other.
 */
#include "model/ValueTexts.h"

#include "model/Guid.h"
#include "platform/FormatString.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <cmath>

namespace pelko_wave {

bool DoublesEqual(double a, double b)
{
    if (a == 0.0 && b == 0.0)
        return true;
    if (a - b == 0.0)
        return true;
    // The gap is measured against |a| plus half the gap: a = 1.0 and b = 1.00005 give d = 0.00005,
    // m = 1.000025 and 1 - 1/1.000025 ≈ 0.000025, so they count as equal. With a = 0 and b ≠ 0 the
    // ratio is 0, so they differ.
    const double d = std::fabs(a - b);
    const double m = std::fabs(a) + d / 2.0;
    return 1.0 - std::fabs(a) / std::fabs(m) < 0.0001;
}

bool BoolsEqual(int a, int b)
{
    return (a != 0) == (b != 0);
}

QString DoubleToText(double value)
{
    return FormatString(QStringLiteral("%e"), {value});
}

qsizetype DecimalLength(int value)
{
    qsizetype length = value < 0 ? 2 : 1;
    // Negating in unsigned arithmetic keeps INT_MIN in range: -2147483648 gives 2147483648, which
    // is ten digits plus the sign, 11 in all, the size of IntToText's buffer.
    for (unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value); magnitude >= 10;
         magnitude /= 10)
        ++length;
    return length;
}

char16_t* WriteDecimal(char16_t* out, int value)
{
    char16_t* end = out + DecimalLength(value);
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    char16_t* digit = end;
    // Digits go in from the end backwards; the do-while still writes one "0" for zero.
    do {
        *--digit = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *out = u'-';
    return end;
}

QString IntToText(int value)
{
    // Written here rather than by QString::number, which goes through the locale's number
    // formatting: the engine writes a source code as text for every matching it makes.
    char16_t digits[11];
    return QString(reinterpret_cast<const QChar*>(digits), WriteDecimal(digits, value) - digits);
}

QString FormatIntText(int value)
{
    return QString::number(value);
}

QString BoolToText(int flag)
{
    // Any non-zero flag counts as true.
    return LoadString(flag ? IDS_TRUE : IDS_FALSE);
}

bool TextToBool(const QString& text)
{
    // Any other text, the empty one included, reads as false.
    return text.compare(LoadString(IDS_TRUE), Qt::CaseInsensitive) == 0;
}

QString CreateGuidString()
{
    GUID guid;
    CreateGuid(guid);
    // Only the GUID's 32-bit Data1 is used, padded with zeros to eight digits.
    return QStringLiteral("%1").arg(guid.Data1, 8, 16, QLatin1Char('0')).toUpper();
}

QString JoinIds(const QList<quint32>& ids)
{
    QStringList texts;
    for (const quint32 id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(';'));
}

QString JoinSourceList(const QStringList& sources)
{
    return sources.join(QLatin1Char(';'));
}

} // namespace pelko_wave
