#pragma once

#include "platform/FormatString.h"
#include "res/StringTable.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <initializer_list>
#include <type_traits>

// The HTML report of a wave reconciliation: its frame, its paragraph classes and lines, the
// window that shows it, the file a command-line run writes it to, and the smaller report of
// open and numeric question pairs shown after a reconciliation. Every text taken from the
// campaign or a source (captions, names, shortcuts, paths) is HTML-escaped before it goes into
// a report, so it shows as typed.

namespace pelko_wave {

class CCampaign;
class CQuestion;
class CVolume;
class CWave;

// The class lists of the report's paragraphs.
namespace ReportClass {
inline constexpr char Title[] = "indent0 fontBold color0";
inline constexpr char Failure[] = "indent0 fontBold color_red_lgrey";
inline constexpr char Section[] = "indent0 color0";
inline constexpr char SectionFont[] = "indent0 font color0";
inline constexpr char Heading1[] = "indent1 font color0";
inline constexpr char Line1[] = "indent1 font color1";
inline constexpr char Line1Alt[] = "indent1 font color2";
inline constexpr char Section1[] = "indent1 color0";
inline constexpr char Line2[] = "indent2 font color1";
inline constexpr char Line2Alt[] = "indent2 font color2";
inline constexpr char Line3[] = "indent3 font color1";
inline constexpr char Warning[] = "indent1 font color_red_grey";
} // namespace ReportClass

// The document head of a reconciliation report, up to and including "<body>".
QString GetReconciliationReportHead();
// The document head of the smaller reports (open and numeric pairs, source files, validation),
// up to and including "<body>": the paragraph classes font, indent1 to indent3, color0 (blue),
// color1 (black), with the flag color2 (red), and bgcolor0 to bgcolor3 (greys to white).
QString GetListReportHead(bool withRed);
// "</body>\n</html>\n".
QString GetReportFooter();
// One paragraph: the self-closing paragraph tag with its classes, then the text and a line end.
QString MakeReportLine(const char* classes, const QString& text);
void AppendReportLine(QString& report, const char* classes, const QString& text);
// A text argument of a report line, HTML-escaped; numbers pass unchanged.
inline QVariant ReportArg(const QString& text)
{
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'<' || c == u'>' || c == u'&' || c == u'"';
    });
    return plain ? text : text.toHtmlEscaped();
}
inline QVariant ReportArg(int value)
{
    return value;
}
inline QVariant ReportArg(double value)
{
    return value;
}
// The string-table text of the id formatted with the arguments; text arguments are
// HTML-escaped, numbers are written in the C locale.
template <typename... Args> QString FormatReportText(unsigned stringId, const Args&... args)
{
    return FormatString(LoadString(stringId), {ReportArg(args)...});
}
// AppendReportLine with that text, formatted straight into the report.
void AppendReportLineStart(QString& report, const char* classes);
// An argument of a report line that is a text (borrowed, HTML-escaped as it is written) or a
// whole number, for the lines whose formats hold only plain conversions.
struct SPlainReportArg
{
    const QString* Text = nullptr;
    int Number = 0;
};
inline SPlainReportArg PlainReportArg(const QString& text)
{
    return {&text, 0};
}
inline SPlainReportArg PlainReportArg(int value)
{
    return {nullptr, value};
}
template <typename T>
inline constexpr bool IsPlainReportArg = std::is_same_v<T, QString> || std::is_same_v<T, int>;
// Appends the whole paragraph in one piece when the format's conversions are all plain ("%s",
// "%d", "%i", "%%"), each with its argument, texts taken by "%s" and numbers by any of them;
// returns false, the report unchanged, for any other format.
bool AppendPlainReportText(QString& report, const char* classes, const QString& format,
                           std::initializer_list<SPlainReportArg> args);
// The same from a format loaded once for many lines.
template <typename... Args>
void AppendReportText(QString& report, const char* classes, const QString& format,
                      const Args&... args)
{
    if constexpr ((IsPlainReportArg<Args> && ...)) {
        if (AppendPlainReportText(report, classes, format, {PlainReportArg(args)...}))
            return;
    }
    AppendReportLineStart(report, classes);
    AppendFormatted(report, format, {ReportArg(args)...});
    report += u'\n';
}
template <typename... Args>
void AppendReportText(QString& report, const char* classes, unsigned stringId, const Args&... args)
{
    AppendReportText(report, classes, LoadString(stringId), args...);
}

// Shows the report in a modeless report window titled after the wave.
void ShowReconciliationReport(const CWave& wave, const QString& report);

// What names the file of a command-line run's report.
struct SReportPathSettings
{
    // The campaign's name; the campaign file's base name stands for it when empty.
    QString CampaignName;
    // The campaign's file (its storage path, else the path it was opened from); may be empty.
    QString CampaignFile;
    // The output path given on the command line; may be empty.
    QString Output;
};

// Where a command-line run writes the report of the wave: the output path given on the command
// line, or beside the campaign file as "<campaign>_<wave>_<n>.html" with the first n whose file
// does not exist yet. An output path whose folder is no folder counts as not given: the folder
// as given is then put in missingFolder, when given.
QString GetReconciliationReportPath(const QString& waveName, const SReportPathSettings& settings,
                                    QString* missingFolder = nullptr);

// Writes the text to the file as UTF-8, whole, replacing the file only once the new text is
// written in full. A file that cannot be written is left as it was; returns whether the file was
// written, and else why not in reason when given.
bool WriteTextFile(const QString& text, const QString& path, QString* reason = nullptr);

// A numeric campaign question that a volume did not match, beside an open campaign question
// with the same shortcut that appeared new in that volume: the open question is possibly the
// numeric one read as text.
struct SOpenNumericPair
{
    CQuestion* Numeric = nullptr;
    CQuestion* Open = nullptr;
    CVolume* Volume = nullptr;
};

// Fills the pairs of every volume of the wave (the list is emptied first).
void FindOpenNumericEquivalents(const CCampaign& campaign, const CWave& wave,
                                QList<SOpenNumericPair>& pairs);
// The HTML document listing the pairs.
QString BuildOpenNumericPairsReport(const QList<SOpenNumericPair>& pairs);
// Shows that document in a modeless report window.
void ShowOpenNumericPairsReport(const CCampaign& campaign, const CWave& wave,
                                const QList<SOpenNumericPair>& pairs);

} // namespace pelko_wave
