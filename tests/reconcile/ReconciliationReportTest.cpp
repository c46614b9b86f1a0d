/*
 * Tests the reconciliation report: its HTML head and footer, how lines are classed and their
 * arguments escaped, that a line written straight into the report matches the general formatting,
 * and that a very large report keeps every line. It also checks where the report file goes, beside
 * the campaign or at the output switch's path, that text files are written whole as UTF-8, and how
 * numeric campaign questions pair with new open ones of the same shortcut. The fixtures give each
 * test a fresh temporary folder or a two-wave campaign. Scripted window services catch whatever
 * messages or reports the code shows.
 */
#include "EngineFixtures.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedWindowServices.h"
#include "support/TestWaveApp.h"

#include "app/EngineSettings.h"
#include "platform/FormatString.h"
#include "reconcile/ReconciliationReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

using namespace pelko_wave;
using namespace engine_test;

namespace {

// An unreadable or missing file gives an empty array, so the comparison fails instead of the test
// stopping.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing creates the file empty, which is enough to make its name count as taken; a
// failed ASSERT here returns only from this helper.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ReconciliationReportTest, HeadDeclaresUtf8AndEveryClassOfTheLines)
{
    const QString head = GetReconciliationReportHead();
    // Only the head's opening through the first style rule, one middle rule and its ending are
    // pinned, so the other rules may be reordered without failing this test.
    EXPECT_TRUE(
        head.startsWith("<html>\n<head>\n<title></title>\n<meta http-equiv=\"Content-Type\" "
                        "content=\"text/html; charset=UTF-8\"/>\n<style type=\"text/css\">\n"
                        "\tp.font {margin-top: 2; font-family: tahoma; font-size: 12}\n"));
    EXPECT_TRUE(head.contains("\tp.indent3 {margin-top: 2; margin-left: 3em; font-family: tahoma; "
                              "font-size: 12}\n"));
    EXPECT_TRUE(
        head.contains("\tp.color_red_lgrey {color: red; background-color: rgb(220,220,220)}\n"));
    EXPECT_TRUE(head.endsWith("</style>\n</head>\n<body>\n"));
    EXPECT_EQ(GetReportFooter(), "</body>\n</html>\n");
}

TEST(ReconciliationReportTest, LinesAreSelfClosingParagraphsWithEscapedArguments)
{
    QString report;
    // The "<b>" caption and the quoted, ampersanded one come back as entities, while the integer
    // IDs and the "12" text pass through unchanged.
    AppendReportLine(report, ReportClass::Line3,
                     FormatReportText(63268, QStringLiteral("<b>"), 7, QStringLiteral("a & \"b\""),
                                      QStringLiteral("12")));
    EXPECT_EQ(report, "<p class = \"indent3 font color1\"/>\nCampaign response \"&lt;b&gt;\" (ID "
                      "7) has been matched to source response \"a &amp; &quot;b&quot;\" (ID 12)\n");
    // Scores are written in the C locale whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::French));
    EXPECT_TRUE(
        FormatReportText(63250, QString(), 1, QString(), QString(), 0.5).endsWith("(0.500000)"));
    // Resets the default locale so later tests in the same process do not format in French.
    QLocale::setDefault(QLocale::c());
}

// Lines whose formats hold only plain conversions are written straight into the report; every
// such line must read as the general formatting writes it, and any other format must fall back
// to it, the report untouched by the attempt.
TEST(ReconciliationReportTest, ALineWrittenStraightReadsAsTheGeneralFormattingWritesIt)
{
    const QString tags = QStringLiteral("<b> & \"q\" caf\u00e9");
    const QString empty;
    // The reference path: line start, then AppendFormatted, then the newline. The "before" prefix
    // makes both paths prove they append rather than replace.
    const auto general = [](const char* classes, const QString& format,
                            std::initializer_list<QVariant> args) {
        QString line = QStringLiteral("before\n");
        AppendReportLineStart(line, classes);
        AppendFormatted(line, format, args);
        line += u'\n';
        return line;
    };
    // Returns the general result first and the straight-written one second, for one text and one
    // integer argument.
    const auto both = [&](const QString& format, const QString& a, int b) {
        QString written = QStringLiteral("before\n");
        AppendReportText(written, ReportClass::Line2, format, a, b);
        return std::make_pair(general(ReportClass::Line2, format, {ReportArg(a), ReportArg(b)}),
                              written);
    };
    // Besides plain formats, these cover a format with no conversion, a lone "%" at the end, a
    // width, "%c", a text given where "%d" asks for a number, and one argument too few or too
    // many, all of which must fall back.
    const QString formats[] = {
        QStringLiteral("Question \"%s\" has %d responses"),
        QStringLiteral("%i%% of %S"),
        QStringLiteral("%s"),
        QStringLiteral("no conversion at all"),
        QStringLiteral("trailing %"),
        QStringLiteral("%d is a text here: %d"),
        QStringLiteral("%5d wide"),
        QStringLiteral("%s and %d and %s: one argument short"),
        QStringLiteral("%s only, a number left over"),
        QStringLiteral("%c"),
        // Characters one of whose bytes is that of "%", before what would be a conversion.
        QStringLiteral("\u0125s and %s"),
        QStringLiteral("\u2500s and %s"),
    };
    // Both int extremes are included: the most negative value has no positive counterpart in int,
    // so any straight integer writing must still match the general formatting.
    const int numbers[] = {0, 7, -42, 2147483647, -2147483647 - 1};
    for (const QString& format : formats) {
        for (const QString* a : {&tags, &empty}) {
            for (const int b : numbers) {
                SCOPED_TRACE(format.toStdString() + " / " + a->toStdString() + " / " +
                             std::to_string(b));
                const auto [expected, written] = both(format, *a, b);
                EXPECT_EQ(written, expected);
            }
        }
    }
    // Two texts of one length, one to escape and one not, in either order: each is written as
    // it escapes.
    const QString word = QStringLiteral("plain");
    const QString marks = QStringLiteral("<a&\">");
    const QString twoTexts = QStringLiteral("%s (%d) then %s");
    for (const auto& [first, second] : {std::pair{&marks, &word}, std::pair{&word, &marks}}) {
        QString written = QStringLiteral("before\n");
        // Three arguments go through another overload than the two-argument one in both, so
        // escaping is checked when the texts sit at different places in the format.
        AppendReportText(written, ReportClass::Line2, twoTexts, *first, 3, *second);
        EXPECT_EQ(written, general(ReportClass::Line2, twoTexts,
                                   {ReportArg(*first), ReportArg(3), ReportArg(*second)}));
    }
}

// A wave's report runs to tens of millions of characters: once large it moves to a block of its
// own, mapped ahead of its lines, and on to a block twice as large when it outgrows that. Every
// line stays as written, in order, across each step.
TEST(ReconciliationReportTest, ALargeReportKeepsEveryLineAsItGrows)
{
    QString report = GetReconciliationReportHead();
    QString expected = report;
    const QString caption = QStringLiteral("caf\u00e9 & tea");
    // Grows the report past 34 << 20 = 35,651,584 characters, far enough to cross into a block of
    // its own and at least once into a larger one.
    for (int n = 0; report.size() < (qsizetype(34) << 20); ++n) {
        if (n % 2 == 0) {
            // The second ID is n % 97, for example 45 for n = 142, and the empty source caption is
            // written as "".
            AppendReportText(report, ReportClass::Line2, 63268, caption, n, QString(), n % 97);
            expected += QStringLiteral("<p class = \"indent2 font color1\"/>\n"
                                       "Campaign response \"caf\u00e9 &amp; tea\" (ID %1) has "
                                       "been matched to source response \"\" (ID %2)\n")
                            .arg(n)
                            .arg(n % 97);
        } else {
            // Lengths run from 0 to 299 and the letter cycles through a to z, so some lines are
            // empty.
            const QString text = QString(n % 300, QChar(u'a' + n % 26));
            AppendReportLine(report, ReportClass::Line1Alt, text);
            expected += QStringLiteral("<p class = \"indent1 font color2\"/>\n") + text + u'\n';
        }
        // Checked after every line so a failure names the first n at which text was lost or
        // doubled.
        ASSERT_EQ(report.size(), expected.size()) << n;
    }
    report += GetReportFooter();
    expected += GetReportFooter();
    // Compared with == rather than EXPECT_EQ so a failure does not print tens of millions of
    // characters.
    EXPECT_TRUE(report == expected);
}

class ReportPathTest : public ::testing::Test
{
protected:
    // Each test gets its own folder, removed with the fixture, and the campaign is placed in it so
    // report paths land there.
    ReportPathTest() { app.CampaignPath = folder.filePath("Study.duv"); }

    QString InFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    CTestWaveApp app;
};

TEST_F(ReportPathTest, BesideTheCampaignWithTheFirstFreeNumber)
{
    // With no report yet the number starts at 1; once Study_W2_1.html exists the next call takes
    // 2.
    EXPECT_EQ(GetReconciliationReportPath("W2", GetReportPathSettings(app)),
              InFolder("Study_W2_1.html"));
    Touch(InFolder("Study_W2_1.html"));
    EXPECT_EQ(GetReconciliationReportPath("W2", GetReportPathSettings(app)),
              InFolder("Study_W2_2.html"));
    // The campaign's own name comes first; separators cannot lead into another folder.
    app.Campaign->SetName("Coffee");
    // The "/" in the wave name becomes "_", giving Coffee_W_3_1.html in the same folder.
    EXPECT_EQ(GetReconciliationReportPath("W/3", GetReportPathSettings(app)),
              InFolder("Coffee_W_3_1.html"));
}

TEST_F(ReportPathTest, TheOutputSwitchNamesTheFile)
{
    QDir(folder.path()).mkdir("out");
    Touch(InFolder("notes.txt"));
    const struct
    {
        QString Output;
        QString Expected;
        QString Missing; // the folder said to be missing
    } cases[] = {
        {"report.html", InFolder("report.html"), ""},         // no folder: beside the campaign
        {InFolder("out/r.html"), InFolder("out/r.html"), ""}, // an existing folder
        // No such folder, or a file in its place: not given.
        {InFolder("none/r.html"), InFolder("Study_W2_1.html"), InFolder("none")},
        {"none/r.html", InFolder("Study_W2_1.html"), "none"},
        {InFolder("notes.txt/r.html"), InFolder("Study_W2_1.html"), InFolder("notes.txt")},
    };
    for (const auto& c : cases) {
        // Reset for each case so a previous "-output" switch cannot leak into the next case.
        app.CmdLineInfo = CWaveCmdLineInfo();
        ASSERT_TRUE(app.CmdLineInfo.ParseCommandLine({"-source:x.zoz", "-output:" + c.Output}));
        EXPECT_EQ(GetReconciliationReportPath("W2", GetReportPathSettings(app)), c.Expected)
            << c.Output.toStdString();
        QString missing = QStringLiteral("not set");
        // The sentinel shows that the missing folder is reported only when the given folder does
        // not exist or is a file; otherwise the out-parameter is left alone.
        GetReconciliationReportPath("W2", GetReportPathSettings(app), &missing);
        EXPECT_EQ(missing, c.Missing.isEmpty() ? QStringLiteral("not set") : c.Missing)
            << c.Output.toStdString();
    }
}

TEST_F(ReportPathTest, TheFileIsWrittenWholeAsUtf8)
{
    CScriptedWindowServices windows;
    // Holds a Latin accent, CJK characters and a character outside the Basic Multilingual Plane,
    // which takes a surrogate pair in QString and four bytes in UTF-8.
    const QString text = QStringLiteral("<p>Caf\u00e9 \u4e2d\u6587 \U0001F600</p>\n");
    const QString path = InFolder("r.html");
    // The longer text written first shows that the second write truncates the file rather than
    // overwriting only its start.
    ASSERT_TRUE(WriteTextFile("old and longer content that must go away", path));
    ASSERT_TRUE(WriteTextFile(text, path));
    EXPECT_EQ(ReadFile(path), text.toUtf8());
    QString reason;
    EXPECT_FALSE(WriteTextFile(text, InFolder("missing/r.html"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    // The caller tells the user.
    EXPECT_TRUE(windows.Prompts.isEmpty());
}

class OpenNumericPairsTest : public ::testing::Test
{
protected:
    // Wave 1 gets a volume and wave 2 gets the volume under test; wave and volume are left
    // pointing at wave 2, which Find searches.
    OpenNumericPairsTest()
    {
        AddVolume(campaign, *AddWave(campaign, 1), 1, {1}, {1});
        wave = AddWave(campaign, 2);
        volume = AddVolume(campaign, *wave, 2, {1}, {1});
    }

    QList<SOpenNumericPair> Find()
    {
        QList<SOpenNumericPair> pairs;
        FindOpenNumericEquivalents(campaign, *wave, pairs);
        return pairs;
    }

    CTestWaveApp app;
    CCampaign& campaign = *app.Campaign;
    CWave* wave = nullptr;
    CVolume* volume = nullptr;
};

TEST_F(OpenNumericPairsTest, AnUnmatchedNumericQuestionPairsWithANewOpenOneOfTheSameShortcut)
{
    // The last argument follows the inline notes, 5 numeric and 4 open. Age and AGE differ only in
    // case yet pair, while Income has no open question of its shortcut and Other no numeric one.
    CQuestion* age = AddQuestion(campaign, 10, "Age", "", 1, /*numeric*/ 5);
    CQuestion* newAge = AddQuestion(campaign, 20, "AGE", "", 2, /*open*/ 4);
    AddQuestion(campaign, 11, "Income", "", 1, 5);
    AddQuestion(campaign, 21, "Other", "", 2, 4);
    QList<SOpenNumericPair> pairs = Find();
    ASSERT_EQ(pairs.size(), 1);
    EXPECT_EQ(pairs[0].Numeric, age);
    EXPECT_EQ(pairs[0].Open, newAge);
    EXPECT_EQ(pairs[0].Volume, volume);
    EXPECT_EQ(ReportLines(BuildOpenNumericPairsReport(pairs)),
              (QStringList{"font color0 bgcolor0|There is 1 open source question that should "
                           "possibly be converted to a numeric question and then rematched to the "
                           "corresponding numeric campaign question.",
                           "font indent1 color1 bgcolor1|Numeric campaign question 'Age' with ID "
                           "'10'",
                           "font indent1 color1 bgcolor1|Open campaign question 'AGE' with ID "
                           "'20', new in volume 'V2'"}));

    // A matched or deleted numeric question is no pair.
    MatchQuestion(*volume, 10, 5);
    EXPECT_TRUE(Find().isEmpty());
    // The matching is removed first so the deleted question is tested on its own, unmatched.
    volume->RemoveQuestionMatching(10);
    age->SetDeletionWaveId(2);
    EXPECT_TRUE(Find().isEmpty());
}

TEST_F(OpenNumericPairsTest, TwoPairsUseThePluralTextAndAlternateTheirBackground)
{
    AddQuestion(campaign, 10, "Age", "", 1, 5);
    AddQuestion(campaign, 11, "Size", "", 1, 5);
    AddQuestion(campaign, 20, "Age", "", 2, 4);
    AddQuestion(campaign, 21, "Size", "", 2, 4);
    // Five lines: the heading, then two per pair.
    const QString html = BuildOpenNumericPairsReport(Find());
    const QStringList lines = ReportLines(html);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("font color0 bgcolor0|There are 2 open source questions"));
    // The second pair's lines take bgcolor2 where the first pair's took bgcolor1.
    EXPECT_TRUE(
        lines[3].startsWith("font indent1 color1 bgcolor2|Numeric campaign question 'Size'"));
    EXPECT_TRUE(html.contains("\tp.bgcolor3 {background-color: rgb(255,255,255)}\n"));
    EXPECT_TRUE(html.endsWith("</body>\n</html>\n"));

    // Made before the Show calls so both reports are caught, in the order shown.
    CScriptedWindowServices windows;
    ShowOpenNumericPairsReport(campaign, *wave, Find());
    ShowReconciliationReport(*wave, QStringLiteral("report"));
    ASSERT_EQ(windows.Reports.size(), 2u);
    EXPECT_EQ(windows.Reports[0].Title, "Open Numeric Question Pairs");
    EXPECT_EQ(windows.Reports[0].Kind, REPORT_OPEN_NUMERIC);
    EXPECT_EQ(windows.Reports[1].Title, "Reconciliation Report for Wave \"W2\"");
    EXPECT_EQ(windows.Reports[1].Kind, REPORT_RECONCILIATION);
}

} // namespace
