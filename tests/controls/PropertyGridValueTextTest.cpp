/*
 * Checks the text helpers the property grid uses to show and read values. Number formats in printf
 * style are expected to be used only when they hold one conversion that suits the value's kind;
 * any other format falls back to the plain default text. Numbers are read only when the whole text
 * is a number in range. Date codes in strftime style are written with the user's locale names, a
 * date format maps to the form a date is typed in, and line breaks, colors, font sizes and
 * shortened paths are written as fixed texts. Each case compares one call's result with an
 * expected text.
 */
#include "controls/PropertyGridValueText.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

// A refused format is expected to give the default text, "42" for the integer and "42.5" for the
// real, the same as an empty format.
TEST(PropertyGridValueText, NumberFormatsAreCheckedBeforeUse)
{
    struct SCase
    {
        const char* Format;
        bool Real;
        const char* Expected; // what 42 (or 42.5) is written as
    };
    const SCase cases[] = {
        {"%d", false, "42"},
        {"%05d", false, "00042"},
        {"%x items", false, "2a items"},
        {"100%% of %d", false, "100% of 42"},
        {"%ld", false, "42"},
        {"", false, "42"},
        {"%s", false, "42"},        // a text conversion for a number: the default
        {"%d and %d", false, "42"}, // two conversions
        {"%999999d", false, "42"},  // a width printf would choke on
        {"%n", false, "42"},        // writes memory in printf: never passed on
        {"no conversion", false, "42"},
        {"%.2f", true, "42.50"},
        {"%g", true, "42.5"},
        {"%8.3e", true, "4.250e+01"},
        {"%d", true, "42.5"}, // an integer conversion for a real
        {"%.999f", true, "42.5"},
    };
    for (const SCase& c : cases) {
        // Real cases format 42.5 and integer cases 42; each format is read as Latin-1 so the table
        // can hold plain char strings.
        const QString text = c.Real ? FormatDoubleValue(42.5, QString::fromLatin1(c.Format))
                                    : FormatIntegerValue(42, QString::fromLatin1(c.Format));
        EXPECT_EQ(text.toStdString(), c.Expected) << c.Format;
    }
}

TEST(PropertyGridValueText, OnlyWholeNumbersInRangeAreRead)
{
    struct SCase
    {
        const char* Text;
        bool Ok;
        int Value;
    };
    // The value starts at 5 before each read, so a refused text must leave it untouched. Spaces
    // around the number and a plus sign are accepted, but a thousands separator, a decimal point
    // or trailing letters are not. 2147483647 is the largest int and is read; one more overflows
    // and is refused.
    const SCase integers[] = {
        {"12", true, 12},         {" -7 ", true, -7},
        {"+3", true, 3},          {"abc", false, 5},
        {"12x", false, 5},        {"", false, 5},
        {"1,000", false, 5},      {"2147483647", true, 2147483647},
        {"2147483648", false, 5}, {"1.5", false, 5},
    };
    for (const SCase& c : integers) {
        int value = 5;
        EXPECT_EQ(ParseIntegerText(QString::fromLatin1(c.Text), value), c.Ok) << c.Text;
        EXPECT_EQ(value, c.Value) << c.Text;
    }
    double real = 1.5;
    EXPECT_TRUE(ParseDoubleText(QStringLiteral("2.25"), real));
    EXPECT_EQ(real, 2.25);
    EXPECT_TRUE(ParseDoubleText(QStringLiteral("1e+06"), real)); // as "%g" shows a million
    EXPECT_EQ(real, 1e6);
    // Each refused text must leave the real at 1.5: a comma decimal, trailing letters, nan, inf,
    // an exponent past the double range, and the empty text.
    for (const char* bad : {"2,5", "12x", "nan", "inf", "1e999", ""}) {
        real = 1.5;
        EXPECT_FALSE(ParseDoubleText(QString::fromLatin1(bad), real)) << bad;
        EXPECT_EQ(real, 1.5) << bad;
    }
}

TEST(PropertyGridValueText, DatesTextsAndPaths)
{
    const QDateTime value(QDate(2006, 3, 4), QTime(14, 5, 9));
    EXPECT_EQ(FormatDateValue(value, QStringLiteral("%d/%m/%Y"), false),
              QStringLiteral("04/03/2006"));
    // Day and month names are the user's.
    const QLocale user;
    // "%#d" drops the day's leading zero, "%y" gives two digits of the year, and "%p" gives PM for
    // hour 14.
    EXPECT_EQ(FormatDateValue(value, QStringLiteral("%#d %B %y, %H:%M:%S %p"), false),
              QStringLiteral("4 %1 06, 14:05:09 PM").arg(user.monthName(3)));
    // "%j" is the day of the year padded to three digits, and "%%" is a literal percent sign.
    EXPECT_EQ(FormatDateValue(value, QStringLiteral("%a %j%%"), false),
              user.dayName(6, QLocale::ShortFormat) + QStringLiteral(" 063%"));
    EXPECT_EQ(FormatDateValue(value, QStringLiteral("%A %b"), false),
              user.dayName(6) + QLatin1Char(' ') + user.monthName(3, QLocale::ShortFormat));
    // Unknown codes give the locale's date.
    const QString shortDate = QLocale().toString(value.date(), QLocale::ShortFormat);
    EXPECT_EQ(FormatDateValue(value, QStringLiteral("%Q"), false), shortDate);
    EXPECT_EQ(FormatDateValue(value, QStringLiteral("%"), false), shortDate);
    // An empty format with the last argument true gives the locale's short date and time, not only
    // the date.
    EXPECT_EQ(FormatDateValue(value, QString(), true),
              QLocale().toString(value, QLocale::ShortFormat));
    // An invalid date and time gives empty text, whatever the format.
    EXPECT_TRUE(FormatDateValue(QDateTime(), QStringLiteral("%Y"), false).isEmpty());
    EXPECT_FALSE(IsValidDateFormat(QStringLiteral("%s")));
    EXPECT_TRUE(IsValidDateFormat(QStringLiteral("week %w")));

    // The form a date is typed in: the day, month and year, with the text between them.
    QString typedShortDate = QLocale().dateFormat(QLocale::ShortFormat);
    if (!typedShortDate.contains(QStringLiteral("yyyy")))
        typedShortDate.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // Text between the fields is quoted in Qt's format syntax, and time codes after the date are
    // dropped. A format that lacks the day, month or year, or that holds an unknown code, expects
    // the fallback.
    const char* const typedForms[][2] = {
        {"%A, %d %B %Y", "dd' 'MMMM' 'yyyy"},
        {"%d/%m/%Y", "dd'/'MM'/'yyyy"},
        {"%#d %b %y, %H:%M", "d' 'MMM' 'yyyy"},
        {"%Y-%m-%d (%a)", "yyyy'-'MM'-'dd"},
        {"%d 'de' %B", nullptr},
        {"%A %j", nullptr},
        {"%Q", nullptr},
        {"", nullptr},
    };
    for (const auto& form : typedForms) {
        EXPECT_EQ(TypedDateFormat(QString::fromLatin1(form[0])),
                  form[1] ? QString::fromLatin1(form[1]) : typedShortDate)
            << form[0];
    }

    // A CR LF pair becomes a single pilcrow, while a lone LF or CR each becomes one.
    EXPECT_EQ(OneLineText(QStringLiteral("one\r\ntwo")), QStringLiteral("one\u00B6two"));
    EXPECT_EQ(OneLineText(QStringLiteral("a\nb\rc")), QStringLiteral("a\u00B6b\u00B6c"));
    // The low byte is written first: 0x0A00FF gives red 255, green 0 and blue 10.
    EXPECT_EQ(ColorValueText(0x0A00FF), QStringLiteral("255; 0; 10"));
    // A negative pixel height at 96 DPI is turned into points: 11 * 72 / 96 = 8.25 gives 8pt, and
    // 16 * 72 / 96 gives 12pt.
    EXPECT_EQ(FontValueText(QStringLiteral("Tahoma"), -11, 96), QStringLiteral("Tahoma; 8pt"));
    EXPECT_EQ(FontValueText(QStringLiteral("Arial"), -16, 96), QStringLiteral("Arial; 12pt"));

    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString path =
        QStringLiteral("/home/researcher/studies/brand tracking 2006/wave 3/questionnaire.zoz");
    EXPECT_EQ(CompactPath(path, metrics, 2000), path);
    // At 200 pixels the path keeps its head and file name, with "..." standing for the folders
    // between them.
    const QString compact = CompactPath(path, metrics, 200);
    EXPECT_LE(metrics.horizontalAdvance(compact), 200);
    EXPECT_TRUE(compact.startsWith(QStringLiteral("/home/"))) << compact.toStdString();
    EXPECT_TRUE(compact.endsWith(QStringLiteral(".../questionnaire.zoz"))) << compact.toStdString();
    // Too narrow even for the name: the name itself is elided.
    const QString tiny = CompactPath(path, metrics, 40);
    EXPECT_LE(metrics.horizontalAdvance(tiny), 40);
}
