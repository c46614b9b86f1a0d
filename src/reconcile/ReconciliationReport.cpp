#include "reconcile/ReconciliationReport.h"

#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/ValueTexts.h"
#include "platform/FormatString.h"
#include "platform/MappedMemory.h"
#include "platform/WaveCmdLineInfo.h"
#include "platform/WindowServices.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace pelko_wave {

namespace {

constexpr int OPEN_QUESTION = 4;
constexpr int NUMERIC_QUESTION = 5;

// A report of more than a few lines moves to a block of its own of LARGE_REPORT_ROOM characters
// (64 MiB, its header aside: only the pages written are ever taken), backed by huge pages where
// the system has them, whose pages are mapped a stretch at a time ahead of its lines, in one call
// each. Left to grow as any string does, a report of tens of megabytes would be copied at each
// growth, and the heap, unless an earlier report of that size left its pages behind (the program
// usually runs one reconciliation at a time, far apart), takes each new small page at its first
// write: under virtualisation that fault costs far more than the write itself. A report that
// outgrows even its block moves on to one twice as large, made the same way before the report is
// copied into it: grown in place, the allocator may copy it into pages that fault one by one.
constexpr qsizetype LARGE_REPORT_ROOM = (qsizetype(64) << 20) / qsizetype(sizeof(QChar)) - 64;
// The room a report keeps for its next line.
constexpr qsizetype LINE_ROOM = 4096;
// Past this size (1 MiB) a report moves to a block of its own.
constexpr qsizetype LARGE_REPORT = (qsizetype(1) << 20) / qsizetype(sizeof(QChar)) - LINE_ROOM;
// The stretch of characters mapped at a time, when a line starts at most STRETCH_LEAD characters
// before it (lines longer than that are few, and the pages of a stretch they skip just fault).
constexpr qsizetype MAPPED_STRETCH = qsizetype(1) << 19;
constexpr qsizetype STRETCH_LEAD = 256;

void MapReportChars(QString& report, qsizetype from, qsizetype to)
{
    to = std::min(to, report.capacity());
    if (to > from)
        MapWritablePages(report.data() + from, size_t(to - from) * sizeof(QChar));
}

// Moves the report into a new block of `room` characters, asked to be backed by huge pages and
// mapped up to `mappedTo` first, so that neither the copy nor the next lines fault.
void MoveReportToBlock(QString& report, qsizetype room, qsizetype mappedTo)
{
    QString block;
    block.reserve(room);
    AdviseHugePages(block.data(), size_t(block.capacity()) * sizeof(QChar));
    MapReportChars(block, 0, mappedTo);
    block.append(report.constData(), report.size());
    report.swap(block);
}

// Makes room for the next line of a report that may need a large block.
void MakeLargeReportRoom(QString& report)
{
    const qsizetype size = report.size();
    const qsizetype next = (size / MAPPED_STRETCH + 1) * MAPPED_STRETCH;
    if (report.capacity() - size < LINE_ROOM)
        MoveReportToBlock(report, std::max(LARGE_REPORT_ROOM, 2 * report.capacity()),
                          next + MAPPED_STRETCH);
    else if (report.capacity() >= LARGE_REPORT_ROOM && next - size <= STRETCH_LEAD)
        MapReportChars(report, next, next + MAPPED_STRETCH);
}

// The first lines shared by both report heads.
QString ReportHeadStart()
{
    return QStringLiteral("<html>\n<head>\n<title></title>\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=UTF-8\"/>\n<style type=\"text/css\">\n");
}

QString ReportHeadEnd()
{
    return QStringLiteral("</style>\n</head>\n<body>\n");
}

void AppendStyleRule(QString& head, const QString& rule)
{
    head += u'\t';
    head += rule;
    head += u'\n';
}

// A wave or campaign name used inside a file name: path separators would name another folder.
QString FileNamePart(QString text)
{
    text.replace(u'/', u'_');
    text.replace(u'\\', u'_');
    return text;
}

} // namespace

QString GetReconciliationReportHead()
{
    QString head = ReportHeadStart();
    AppendStyleRule(head, QStringLiteral("p.font {margin-top: 2; font-family: tahoma; "
                                         "font-size: 12}"));
    AppendStyleRule(head, QStringLiteral("p.fontBold {margin-top: 2; font-family: tahoma; "
                                         "font-size: 12; font-weight: bold}"));
    for (int n = 0; n <= 4; ++n)
        AppendStyleRule(head, QStringLiteral("p.indent%1 {margin-top: 2; margin-left: %1em; "
                                             "font-family: tahoma; font-size: 12}")
                                  .arg(n));
    AppendStyleRule(head,
                    QStringLiteral("p.color0 {color: blue; background-color: rgb(220,220,220)}"));
    AppendStyleRule(head,
                    QStringLiteral("p.color1 {color: black; background-color: rgb(240,240,240)}"));
    AppendStyleRule(head,
                    QStringLiteral("p.color2 {color: black; background-color: rgb(250,250,250)}"));
    AppendStyleRule(head,
                    QStringLiteral("p.color3 {color: black; background-color: rgb(230,230,230)}"));
    AppendStyleRule(
        head, QStringLiteral("p.color_red_lgrey {color: red; background-color: rgb(220,220,220)}"));
    AppendStyleRule(
        head, QStringLiteral("p.color_red_grey {color: red; background-color: rgb(240,240,240)}"));
    AppendStyleRule(
        head, QStringLiteral("p.color_red_dgrey {color: red; background-color: rgb(250,250,250)}"));
    head += ReportHeadEnd();
    return head;
}

QString GetListReportHead(bool withRed)
{
    QString head = ReportHeadStart();
    AppendStyleRule(head,
                    QStringLiteral("p.font {margin-top: 2; font-family: tahoma; font-size: 12}"));
    for (int n = 1; n <= 3; ++n)
        AppendStyleRule(head,
                        QStringLiteral("p.indent%1 {margin-top: 2; margin-left: %1em}").arg(n));
    AppendStyleRule(head, QStringLiteral("p.color0 {color: blue}"));
    AppendStyleRule(head, QStringLiteral("p.color1 {color: black}"));
    if (withRed)
        AppendStyleRule(head, QStringLiteral("p.color2 {color: red}"));
    AppendStyleRule(head, QStringLiteral("p.bgcolor0 {background-color: rgb(220,220,220)}"));
    AppendStyleRule(head, QStringLiteral("p.bgcolor1 {background-color: rgb(240,240,240)}"));
    AppendStyleRule(head, QStringLiteral("p.bgcolor2 {background-color: rgb(250,250,250)}"));
    AppendStyleRule(head, QStringLiteral("p.bgcolor3 {background-color: rgb(255,255,255)}"));
    head += ReportHeadEnd();
    return head;
}

QString GetReportFooter()
{
    return QStringLiteral("</body>\n</html>\n");
}

QString MakeReportLine(const char* classes, const QString& text)
{
    QString line;
    AppendReportLine(line, classes, text);
    return line;
}

void AppendReportLineStart(QString& report, const char* classes)
{
    if (report.size() >= LARGE_REPORT)
        MakeLargeReportRoom(report);
    // Written in one piece: the classes are a short ASCII text.
    static constexpr char16_t open[] = u"<p class = \"";
    static constexpr char16_t close[] = u"\"/>\n";
    char16_t line[128];
    const size_t openLength = std::size(open) - 1;
    const size_t closeLength = std::size(close) - 1;
    const size_t classesLength = std::strlen(classes);
    if (openLength + classesLength + closeLength > std::size(line)) {
        report += QLatin1String("<p class = \"");
        report += QLatin1String(classes);
        report += QLatin1String("\"/>\n");
        return;
    }
    char16_t* end = std::copy(open, open + openLength, line);
    for (size_t i = 0; i < classesLength; ++i)
        *end++ = char16_t(uchar(classes[i]));
    end = std::copy(close, close + closeLength, end);
    report.append(reinterpret_cast<const QChar*>(line), end - line);
}

namespace {

// The HTML entity that stands for the character in an escaped text, as
// QString::toHtmlEscaped() writes them; null for a character written as it is.
constexpr const char* HtmlEntityOf(char16_t c)
{
    switch (c) {
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'&':
        return "&amp;";
    case u'"':
        return "&quot;";
    default:
        return nullptr;
    }
}

// The characters that the character's entity adds to the one it stands for (0 without one).
constexpr qsizetype EntityExtra(char16_t c)
{
    const char* const entity = HtmlEntityOf(c);
    return entity ? qsizetype(std::char_traits<char>::length(entity)) - 1 : 0;
}

// Whether the characters EscapedLength counts are exactly those with an entity.
constexpr bool EntitiesAreTheCountedOnes()
{
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const char16_t u = char16_t(c);
        const bool counted = u == u'<' || u == u'>' || u == u'&' || u == u'"';
        if (counted != (HtmlEntityOf(u) != nullptr))
            return false;
    }
    return true;
}
static_assert(EntitiesAreTheCountedOnes(), "EscapedLength counts every character escaped");

// The length of the text once HTML-escaped. Most texts hold no character to escape: the sum
// has no branch, so that the compiler can add many characters at a time.
qsizetype EscapedLength(const QString& text)
{
    constexpr qsizetype lt = EntityExtra(u'<');
    constexpr qsizetype gt = EntityExtra(u'>');
    constexpr qsizetype amp = EntityExtra(u'&');
    constexpr qsizetype quot = EntityExtra(u'"');
    qsizetype extra = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        extra += (u == u'<' ? lt : 0) + (u == u'>' ? gt : 0) + (u == u'&' ? amp : 0) +
                 (u == u'"' ? quot : 0);
    }
    return text.size() + extra;
}

char16_t* WriteAscii(char16_t* out, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        *out++ = char16_t(uchar(text[i]));
    return out;
}

// Writes the text HTML-escaped, in one copy when its escaped length shows nothing to escape.
char16_t* WriteEscaped(char16_t* out, const QString& text, qsizetype escapedLength)
{
    if (escapedLength == text.size())
        return std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), text.size(), out);
    for (const QChar c : text) {
        if (const char* entity = HtmlEntityOf(c.unicode()))
            out = WriteAscii(out, entity, std::strlen(entity));
        else
            *out++ = c.unicode();
    }
    return out;
}

// The position of the first "%" of the text at or after from; size when there is none. The
// units are searched as bytes by the C library, which reads many at a time: the formats are
// long, their conversions few. A byte of "%" that is half of another unit is passed over.
qsizetype FindPercent(const char16_t* text, qsizetype from, qsizetype size)
{
    const char* const bytes = reinterpret_cast<const char*>(text);
    const char* const end = bytes + size * qsizetype(sizeof(char16_t));
    for (const char* at = bytes + from * qsizetype(sizeof(char16_t)); at < end;) {
        const char* hit = static_cast<const char*>(std::memchr(at, '%', size_t(end - at)));
        if (!hit)
            break;
        const qsizetype unit = (hit - bytes) / qsizetype(sizeof(char16_t));
        if (text[unit] == u'%')
            return unit;
        at = hit + 1;
    }
    return size;
}

} // namespace

bool AppendPlainReportText(QString& report, const char* classes, const QString& format,
                           std::initializer_list<SPlainReportArg> args)
{
    static constexpr char open[] = "<p class = \"";
    static constexpr char close[] = "\"/>\n";
    const size_t openLength = std::size(open) - 1;
    const size_t closeLength = std::size(close) - 1;
    const size_t classesLength = std::strlen(classes);

    // Measured first: a format that is not plain leaves the report as it was. Read where it is
    // (a table text is not copied), and searched once: the place of each "%" is kept for the
    // writing, with the escaped length of each text argument.
    const char16_t* const text = reinterpret_cast<const char16_t*>(format.constData());
    const qsizetype n = format.size();
    qsizetype length = qsizetype(openLength + classesLength + closeLength) + 1 + n;
    QVarLengthArray<qsizetype, 8> percents;
    QVarLengthArray<qsizetype, 8> escaped;
    auto arg = args.begin();
    for (qsizetype percent = FindPercent(text, 0, n); percent < n;
         percent = FindPercent(text, percent + 2, n)) {
        if (percent + 1 >= n)
            return false;
        percents.append(percent);
        // The two characters of the conversion are replaced by what it writes.
        length -= 2;
        const char16_t conversion = text[percent + 1];
        if (conversion == u'%') {
            ++length;
            continue;
        }
        if (arg == args.end())
            return false;
        if (conversion == u's' || conversion == u'S') {
            if (arg->Text) {
                escaped.append(EscapedLength(*arg->Text));
                length += escaped.last();
            } else {
                length += DecimalLength(arg->Number);
            }
        } else if ((conversion == u'd' || conversion == u'i') && !arg->Text) {
            length += DecimalLength(arg->Number);
        } else {
            return false;
        }
        ++arg;
    }

    if (report.size() >= LARGE_REPORT)
        MakeLargeReportRoom(report);
    const qsizetype start = report.size();
    report.resize(start + length);
    char16_t* out = reinterpret_cast<char16_t*>(report.data()) + start;
    out = WriteAscii(out, open, openLength);
    out = WriteAscii(out, classes, classesLength);
    out = WriteAscii(out, close, closeLength);
    arg = args.begin();
    const qsizetype* escapedLength = escaped.constData();
    qsizetype from = 0;
    for (const qsizetype percent : percents) {
        out = std::copy(text + from, text + percent, out);
        if (text[percent + 1] == u'%')
            *out++ = u'%';
        else if (arg->Text)
            out = WriteEscaped(out, *(arg++)->Text, *escapedLength++);
        else
            out = WriteDecimal(out, (arg++)->Number);
        from = percent + 2;
    }
    out = std::copy(text + from, text + n, out);
    *out = u'\n';
    return true;
}

void AppendReportLine(QString& report, const char* classes, const QString& text)
{
    AppendReportLineStart(report, classes);
    report += text;
    report += u'\n';
}

void ShowReconciliationReport(const CWave& wave, const QString& report)
{
    GetWindowServices().ShowReport(
        FormatString(LoadString(IDS_RECONCILIATION_REPORT_TITLE), {wave.GetName()}),
        REPORT_RECONCILIATION, report);
}

QString GetReconciliationReportPath(const QString& waveName, const SReportPathSettings& settings,
                                    QString* missingFolder)
{
    const QString& campaignFile = settings.CampaignFile;
    const QString campaignFolder =
        campaignFile.isEmpty() ? QString() : QFileInfo(campaignFile).absolutePath();

    const QString& output = settings.Output;
    if (!output.isEmpty()) {
        const QFileInfo outputInfo(output);
        QString folder = output.contains(u'/') ? outputInfo.path() : QString();
        const QString name = outputInfo.fileName();
        bool given = true;
        if (folder.isEmpty())
            folder = campaignFolder;
        else if (!QFileInfo(folder).isDir()) {
            given = false;
            if (missingFolder)
                *missingFolder = folder;
        }
        if (given && !folder.isEmpty() && !name.isEmpty())
            return QDir(folder).filePath(name);
    }

    QString base = settings.CampaignName;
    if (base.isEmpty())
        base = QFileInfo(campaignFile).completeBaseName();
    const QDir folder(campaignFolder.isEmpty() ? QStringLiteral(".") : campaignFolder);
    for (int n = 1;; ++n) {
        const QString candidate = folder.filePath(FormatString(
            QStringLiteral("%s_%s_%d.html"), {FileNamePart(base), FileNamePart(waveName), n}));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool WriteTextFile(const QString& text, const QString& path, QString* reason)
{
    // Written beside the file and put in its place whole: a file that cannot be replaced stays
    // as it was.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    file.cancelWriting();
    return false;
}

void FindOpenNumericEquivalents(const CCampaign& campaign, const CWave& wave,
                                QList<SOpenNumericPair>& pairs)
{
    pairs.clear();
    for (int v = 0; v < wave.GetVolumeCount(); ++v) {
        CVolume* volume = wave.GetVolume(v);
        const int volumeId = volume->GetVolumeId();
        // The open questions new in the volume, by shortcut ignoring case, in campaign order.
        QHash<QString, QList<CQuestion*>> openByShortcut;
        for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
            CQuestion* r = campaign.GetQuestion(i);
            if (r->GetAppearanceVolumeId() == volumeId && r->GetQuestionType() == OPEN_QUESTION)
                openByShortcut[r->GetShortcut().toCaseFolded()].append(r);
        }
        if (openByShortcut.isEmpty())
            continue;
        for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
            CQuestion* q = campaign.GetQuestion(i);
            if (campaign.IsReservedQuestion(q) || q->GetAppearanceVolumeId() == volumeId ||
                q->GetQuestionType() != NUMERIC_QUESTION)
                continue;
            const int deletion = q->GetDeletionWaveId();
            if (deletion == wave.GetWaveId() || IsWaveBefore(&campaign, deletion, wave.GetWaveId()))
                continue;
            if (volume->FindQuestionMatchingInherited(q->GetQuestionId(), volumeId))
                continue;
            const auto open = openByShortcut.constFind(q->GetShortcut().toCaseFolded());
            if (open == openByShortcut.constEnd())
                continue;
            for (CQuestion* r : *open)
                pairs.append({q, r, volume});
        }
    }
}

QString BuildOpenNumericPairsReport(const QList<SOpenNumericPair>& pairs)
{
    QString html = GetListReportHead(false);

    const unsigned countText = pairs.size() == 1 ? IDS_OPEN_NUMERIC_ONE : IDS_OPEN_NUMERIC_MANY;
    AppendReportLine(html, "font color0 bgcolor0", FormatReportText(countText, int(pairs.size())));
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const SOpenNumericPair& pair = pairs[i];
        const char* classes =
            i % 2 == 0 ? "font indent1 color1 bgcolor1" : "font indent1 color1 bgcolor2";
        AppendReportLine(html, classes,
                         FormatReportText(IDS_OPEN_NUMERIC_NUMERIC, pair.Numeric->GetShortcut(),
                                          pair.Numeric->GetQuestionId()));
        AppendReportLine(html, classes,
                         FormatReportText(IDS_OPEN_NUMERIC_OPEN, pair.Open->GetShortcut(),
                                          pair.Open->GetQuestionId(), pair.Volume->GetName()));
    }
    html += GetReportFooter();
    return html;
}

void ShowOpenNumericPairsReport(const CCampaign&, const CWave&,
                                const QList<SOpenNumericPair>& pairs)
{
    GetWindowServices().ShowReport(LoadString(IDS_OPEN_NUMERIC_TITLE), REPORT_OPEN_NUMERIC,
                                   BuildOpenNumericPairsReport(pairs));
}

} // namespace pelko_wave
