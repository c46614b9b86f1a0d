// The user guide: the README's Markdown made into one HTML page, the stretches for developers
// left out, and the places the program finds it in.

#include "guide/UserGuide.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace user_guide;

namespace {

QString ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The page's body, from after its title to its end.
QString Body(const QString& html)
{
    const qsizetype start = html.indexOf(QStringLiteral("</h1>\n"));
    const qsizetype end = html.indexOf(QStringLiteral("</body>"));
    return start < 0 || end < 0 ? QString() : html.mid(start + 6, end - start - 6);
}

bool WriteFile(const QString& path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write("<html></html>") > 0;
}

// The guide made from the Markdown, read as a user reads it: entities undone, and tags taken
// away, each for a blank so that a table's cells stay words apart.
QString GuideText(const QString& markdown)
{
    QString text = MakeUserGuideHtml(markdown);
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The names by which a text can point into the project's tree: every file or folder name with a
// dot in it ("MainFrame.cpp", "plim-mime.xml", ".clang-format"), and every path of two names or
// more that leads to a file or folder of the tree, taken from any folder down ("src/res/toolbars",
// "res/toolbars", "toolbars/128.png", ".ci/run"). A folder's name alone is no such name: "samples",
// "bench", "main" or "views" are words of the guide as well. The classes that the sources define
// are named in the code only.
struct SProjectNames
{
    QSet<QString> Names;
    QSet<QString> Paths;
    QSet<QString> Classes;
};

// The classes and structures that a source file defines (not those it only declares), by names
// that no sentence has: a prefix letter before a capitalised word ("CWave", "SPagePlace",
// "IWaveApp") or two capitalised words run together ("CommandHistory"). A single word such as
// "Questionnaire" could be the guide's own.
void AddClassNames(const QString& path, SProjectNames& project)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    static const QRegularExpression definition(
        QStringLiteral(R"(\b(?:class|struct)\s+([A-Z]\w*)\s*(?:final\s*)?[:{])"));
    static const QRegularExpression codeName(
        QStringLiteral(R"(^(?:[CSIE][A-Z][a-z]|[A-Z]\w*[a-z]\w*[A-Z]))"));
    const QString text = QString::fromUtf8(file.readAll());
    for (const QRegularExpressionMatch& match : definition.globalMatch(text))
        if (codeName.match(match.captured(1)).hasMatch())
            project.Classes.insert(match.captured(1));
}

// Adds the names of the entries under the folder, whose path from the project's root is given.
// The repository's own data and what the build and the editors' tools leave in the tree (a build
// folder, known by its CMakeCache.txt, and the .cache folder) are no part of the project.
void AddProjectNames(const QString& folder, const QStringList& path, SProjectNames& project)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const bool folderEntry = entry.isDir() && !entry.isSymLink();
        if (name == QLatin1String(".git") ||
            (folderEntry &&
             (name == QLatin1String(".cache") ||
              QFileInfo::exists(entry.filePath() + QStringLiteral("/CMakeCache.txt")))))
            continue;
        const QStringList entryPath = path + QStringList{name};
        if (name.contains(QLatin1Char('.')))
            project.Names.insert(name);
        if (!folderEntry &&
            (name.endsWith(QLatin1String(".h")) || name.endsWith(QLatin1String(".cpp"))))
            AddClassNames(entry.filePath(), project);
        // The paths that end with this entry; those that end above it came with its folders.
        for (qsizetype first = 0; first + 1 < entryPath.size(); ++first)
            project.Paths.insert(entryPath.mid(first).join(QLatin1Char('/')));
        if (folderEntry)
            AddProjectNames(entry.filePath(), entryPath, project);
    }
}

SProjectNames ProjectNames(const QString& root)
{
    SProjectNames project;
    AddProjectNames(root, QStringList(), project);
    return project;
}

// Names of the tree that the guide may use all the same, since the user meets them outside the
// sources. A path that leads to one of them is still the sources' ("samples/wave1.zoz").
bool IsUserName(const QString& name)
{
    static const QSet<QString> names = {
        // Written by the program into the user's folders: the settings file, the response caption
        // libraries and a campaign's own difference options.
        QStringLiteral("Plim.conf"),
        QStringLiteral("CaptionsLibrary.xml"),
        QStringLiteral("PlimLocalOptions.xml"),
        // The user's source in the guide's example of a batch run; the samples' first wave
        // happens to bear the same name.
        QStringLiteral("wave1.zoz"),
    };
    return names.contains(name);
}

// Developer matter found in a text, and where.
struct SFinding
{
    QString What;
    qsizetype At = 0;
};

// The names and paths of the project's tree that the text holds. A name is a run of letters,
// digits, "_", "-", "." and "/", split at its slashes; the full stops after a name end the
// sentence.
std::vector<SFinding> FindProjectNames(const QString& text, const SProjectNames& project)
{
    std::vector<SFinding> found;
    static const QRegularExpression word(QStringLiteral(R"([\w.\-/]+)"));
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        QStringList parts = match.captured().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (QString& part : parts) {
            while (part.endsWith(QLatin1Char('.')))
                part.chop(1);
        }
        for (qsizetype first = 0; first < parts.size(); ++first) {
            const QString& name = parts[first];
            if (name.contains(QLatin1Char('.')) && project.Names.contains(name) &&
                !IsUserName(name))
                found.push_back({name, match.capturedStart()});
            for (qsizetype last = first + 1; last < parts.size(); ++last) {
                const QString path = parts.mid(first, last - first + 1).join(QLatin1Char('/'));
                if (project.Paths.contains(path))
                    found.push_back({path, match.capturedStart()});
            }
        }
    }
    return found;
}

// What in the text speaks to developers: the names of the project's tree and of its classes, the
// folders, files and commands of the sources and of the build wherever they are (a source file the
// tree does not hold yet, a build folder), and the words by which the code, not the user, knows
// its parts.
std::vector<SFinding> FindDeveloperMatter(const QString& text, const SProjectNames& project)
{
    std::vector<SFinding> found = FindProjectNames(text, project);
    static const QRegularExpression capitalised(QStringLiteral(R"(\b[A-Z]\w+)"));
    for (const QRegularExpressionMatch& match : capitalised.globalMatch(text))
        if (project.Classes.contains(match.captured()))
            found.push_back({match.captured(), match.capturedStart()});
    static const char* const developerMatter[] = {
        // Folders of the sources and of the build.
        R"(\b(src|tests|scripts|bench|build|cmake)/)",
        // Source, script and build files.
        R"(\b[\w.-]+\.(cpp|h|hpp|py|sh|cmake|def)\b)",
        R"(\bCMakeLists\b)",
        // Build and test commands.
        R"(\b(ctest|cmake|ninja|gtest|apt-get)\b)",
        R"(--gtest_)",
        // How the code is built rather than what the user sees: its threads, caches, frame,
        // records, ids and drawing modes.
        R"((?i)\b(worker|interface|main) threads?\b)",
        R"((?i)\bmain frame\b)",
        R"((?i)\bdifference cache\b)",
        R"((?i)\bdraw(ing)? modes?\b)",
        R"((?i)\b(group|command) ids?\b)",
        R"((?i)\bplace ?holders?\b)",
        R"((?i)\b(change|callback) records?\b)",
        R"((?i)\bmessage maps?\b)",
    };
    for (const char* pattern : developerMatter) {
        const QRegularExpression matter(QString::fromUtf8(pattern));
        if (!matter.isValid())
            found.push_back(
                {QStringLiteral("the invalid pattern ") + QString::fromUtf8(pattern), 0});
        for (const QRegularExpressionMatch& match : matter.globalMatch(text))
            found.push_back({match.captured(), match.capturedStart()});
    }
    return found;
}

// The set in order, as a test's message shows it.
std::set<std::string> Sorted(const QSet<QString>& names)
{
    std::set<std::string> sorted;
    for (const QString& name : names)
        sorted.insert(name.toStdString());
    return sorted;
}

QStringList Whats(const std::vector<SFinding>& found)
{
    QStringList whats;
    for (const SFinding& finding : found)
        whats << finding.What;
    return whats;
}

} // namespace

TEST(UserGuideTest, TheReadmesBlocksBecomeHtml)
{
    struct Case
    {
        const char* What;
        const char* Markdown;
        const char* Html;
    };
    const Case cases[] = {
        {"paragraph", "One line\nand the next.\n\nAnother.",
         "<p>One line and the next.</p>\n<p>Another.</p>\n"},
        {"escaped", "a < b & \"c\"", "<p>a &lt; b &amp; &quot;c&quot;</p>\n"},
        {"code span", "Run `plim -?` or `a<b>`; a lone ` stays.",
         "<p>Run <code>plim -?</code> or <code>a&lt;b&gt;</code>; a lone ` stays.</p>\n"},
        {"heading", "### Batch run",
         "<h3><a id=\"batch-run\" name=\"batch-run\"></a>Batch run</h3>\n"},
        {"list", "- first\n  goes on\n- second",
         "<ul>\n<li>first goes on</li>\n<li>second</li>\n</ul>\n"},
        {"table", "| switch | meaning |\n|---|---|\n| `-A:QR` | allow `a|b` |",
         "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<tr><th>switch</th>"
         "<th>meaning</th></tr>\n<tr><td><code>-A:QR</code></td><td>allow <code>a|b</code>"
         "</td></tr>\n</table>\n"},
        {"fenced code", "```sh\nx < y && z\n```",
         "<pre><code>x &lt; y &amp;&amp; z</code></pre>\n"},
        {"indented code", "Use:\n\n    plim [campaign.duv]\n      -?\n\nDone.",
         "<p>Use:</p>\n<pre><code>plim [campaign.duv]\n  -?</code></pre>\n<p>Done.</p>\n"},
    };
    for (const Case& c : cases) {
        const QString html = MakeUserGuideHtml(QString::fromUtf8(c.Markdown));
        EXPECT_EQ(Body(html), QString::fromUtf8(c.Html)) << c.What;
    }
}

TEST(UserGuideTest, ThePageIsTitledByTheFirstHeadingAndListsItsSections)
{
    const QString html = MakeUserGuideHtml(QStringLiteral(
        "# Plim\r\n\r\nKeeps a study.\r\n\r\n## Command line\r\n\r\nText.\r\n\r\n### Batch run\r\n"
        "\r\nMore.\r\n\r\n## What Plim does not do (yet)\r\n\r\n- Print.\r\n"));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Plim User Guide</title>")));
    // The opening paragraph, then the sections' list, then the sections.
    EXPECT_EQ(
        Body(html),
        QStringLiteral(
            "<p>Keeps a study.</p>\n<h2>Contents</h2>\n<ul>\n"
            "<li><a href=\"#command-line\">Command line</a></li>\n"
            "<li><a href=\"#what-plim-does-not-do-yet\">What Plim does not do (yet)</a></li>\n"
            "</ul>\n"
            "<h2><a id=\"command-line\" name=\"command-line\"></a>Command line</h2>\n"
            "<p>Text.</p>\n"
            "<h3><a id=\"batch-run\" name=\"batch-run\"></a>Batch run</h3>\n<p>More.</p>\n"
            "<h2><a id=\"what-plim-does-not-do-yet\" name=\"what-plim-does-not-do-yet\"></a>"
            "What Plim does not do (yet)</h2>\n<ul>\n<li>Print.</li>\n</ul>\n"));
}

TEST(UserGuideTest, TheStretchesForDevelopersAreLeftOut)
{
    const QString html = MakeUserGuideHtml(QStringLiteral(
        "# Plim\n\nFor users.\n\n<!-- not in the user guide -->\n## Build and run\n\n"
        "```sh\n./plim.sh\n```\n<!-- in the user guide -->\n\n## Command line\n\nText with "
        "`<!-- not in the user guide -->` in it.\n  <!-- not in the user guide -->  \n"
        "Benchmarks.\n<!-- in the user guide -->\n\nThe end.\n"));
    EXPECT_EQ(
        Body(html),
        QStringLiteral("<p>For users.</p>\n<h2>Contents</h2>\n<ul>\n"
                       "<li><a href=\"#command-line\">Command line</a></li>\n</ul>\n"
                       "<h2><a id=\"command-line\" name=\"command-line\"></a>Command line</h2>\n"
                       "<p>Text with <code>&lt;!-- not in the user guide --&gt;</code> in it.</p>\n"
                       "<p>The end.</p>\n"));
}

TEST(UserGuideTest, TheReadmesGuideHoldsTheSectionsForUsersOnly)
{
    const QString html = MakeUserGuideHtml(ReadFile(QStringLiteral(PLIM_SOURCE_DIR "/README.md")));
    for (const char* section :
         {"Command line", "Where Plim keeps its settings", "Building a study in the window",
          "The reconciliation page", "What Plim does not do (yet)"})
        EXPECT_TRUE(html.contains(QStringLiteral("<li><a href=\"#")) &&
                    html.contains(QStringLiteral("</a>%1</h2>").arg(QString::fromUtf8(section))))
            << section;
    for (const char* developers : {"Build and run", "For developers", "<h2><a id=\"layout\"",
                                   "bench_", "plim_xml_fuzz", "PLIM_TSAN", "qnrdump"})
        EXPECT_FALSE(html.contains(QString::fromUtf8(developers))) << developers;
}

// The project's names are found by walking its tree, which leaves out what is not the project's.
TEST(UserGuideTest, TheProjectsNamesAreTheFilesAndFoldersOfItsTree)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char* file : {"src/shell/MainFrame.cpp", "src/res/toolbars/128.png", ".ci/run",
                             "README", ".git/HEAD", "build/CMakeCache.txt",
                             "build/src/moc_MainFrame.cpp", "out/CMakeCache.txt", ".cache/x.idx"})
        ASSERT_TRUE(WriteFile(root.filePath(QString::fromUtf8(file)))) << file;

    const SProjectNames project = ProjectNames(root.path());
    EXPECT_EQ(Sorted(project.Names), (std::set<std::string>{".ci", "128.png", "MainFrame.cpp"}));
    EXPECT_EQ(Sorted(project.Paths),
              (std::set<std::string>{".ci/run", "res/toolbars", "res/toolbars/128.png",
                                     "shell/MainFrame.cpp", "src/res", "src/res/toolbars",
                                     "src/res/toolbars/128.png", "src/shell",
                                     "src/shell/MainFrame.cpp", "toolbars/128.png"}));

    // The classes defined, not those only declared, and not those named by a plain word.
    QFile header(root.filePath(QStringLiteral("src/shell/MainFrame.h")));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write("class QAction;\nclass CMainFrame final : public QMainWindow\n{\n"
                 "    struct SPlace\n    {\n    };\n    struct Case {};\n};\n"
                 "class CommandHistory;\nclass MenuTipManager : public QObject {};\n");
    header.close();
    EXPECT_EQ(Sorted(ProjectNames(root.path()).Classes),
              (std::set<std::string>{"CMainFrame", "MenuTipManager", "SPlace"}));
}

// The checker of the guide's words, on small texts made into the guide as the README is: a file
// or a folder path of the project's tree is found however it is written, words and the names the
// user meets are not.
TEST(UserGuideTest, TheGuidesCheckerFindsTheProjectsFilesAndFolders)
{
    const SProjectNames project = ProjectNames(QStringLiteral(PLIM_SOURCE_DIR));
    ASSERT_TRUE(project.Names.contains(QStringLiteral("README.md")));
    ASSERT_TRUE(project.Paths.contains(QStringLiteral("res/toolbars")));

    struct Case
    {
        const char* Markdown;
        const char* Finds; // null: nothing is found
    };
    const Case cases[] = {
        // A folder path of the tree, with or without the sources' folder, in a code span or not.
        {"The images are in `res/toolbars/`.", "res/toolbars"},
        {"The images are in res/toolbars.", "res/toolbars"},
        {"See `src/res/toolbars/128.png`.", "src/res/toolbars/128.png"},
        {"The page is drawn by views/recon, its desktop entry made in main/desktop.",
         "views/recon"},
        {"The program is tested under .ci/run.", ".ci/run"},
        // A file name of the tree, without its folder.
        {"The Open button shows 283.png.", "283.png"},
        {"| file | meaning |\n|---|---|\n| plim-mime.xml | the campaign's type |", "plim-mime.xml"},
        {"The options are read as in `golden-utf16.xml`.", "golden-utf16.xml"},
        {"The window is made in MainFrame.cpp.", "MainFrame.cpp"},
        {"The window is declared in `MainFrame.h`.", "MainFrame.h"},
        {"The texts are in Strings.def.", "Strings.def"},
        {"As `.clang-format` says.", ".clang-format"},
        {"Build with CMakeLists.txt.", "CMakeLists.txt"},
        {"Start it with `plim.sh`.", "plim.sh"},
        // A name the user meets is still the sources' when written as a path of the tree.
        {"Open `samples/wave1.zoz`.", "samples/wave1.zoz"},
        // A source file the tree does not hold.
        {"The new page is in ReconSplitter.cpp.", "ReconSplitter.cpp"},
        // The code's words for its parts, and the program's classes.
        {"The correction is built on a worker thread.", "worker thread"},
        {"A command of the Main Frame that the Edit menu leaves out.", "Main Frame"},
        {"They are kept in the difference cache.", "difference cache"},
        {"The menus are drawn in one of twelve draw modes.", "draw modes"},
        {"Every change carries the caller's group id.", "group id"},
        {"The page is a `CRightReconciliationPage`.", "CRightReconciliationPage"},
        {"The window asks CWaveApp.", "CWaveApp"},
        {"The place is an SPagePlace.", "SPagePlace"},
        // Folder names that are words, and a folder's name alone in a path of the user's.
        {"The samples, the bench and the main window with its views.", nullptr},
        {"Data goes to `QSQLITE;Database=/data/survey.db` or to /home/u/study.duv.", nullptr},
        {"Allow new questions/responses; yes/no questions; a question / response pair.", nullptr},
        {"Sorted e.g. by code, i.e. as the file has them...", nullptr},
        // Words of the user's: the main window and its frame, a questionnaire, a wave drawn.
        {"The main window's frame, the Questionnaire and Campaign panes; a Wave is drawn.",
         nullptr},
        // Files the program writes in the user's folders, and the batch run's example source.
        {"Options go to `~/.config/Pelko/Plim.conf` and `$XDG_DATA_HOME/Pelko/Plim/"
         "CaptionsLibrary.xml`, a campaign's own to `PlimLocalOptions.xml`.",
         nullptr},
        {"A new campaign named after the first source, `wave1.zoz` giving `wave1.duv`.", nullptr},
    };
    for (const Case& c : cases) {
        const QStringList found =
            Whats(FindDeveloperMatter(GuideText(QString::fromUtf8(c.Markdown)), project));
        if (c.Finds)
            EXPECT_TRUE(found.contains(QString::fromUtf8(c.Finds)))
                << c.Markdown << " finds: " << found.join(QStringLiteral(", ")).toStdString();
        else
            EXPECT_TRUE(found.isEmpty())
                << c.Markdown << " finds: " << found.join(QStringLiteral(", ")).toStdString();
    }
}

// The guide speaks of what the user sees: no file or folder of the project's tree, no source
// file, no script and no build or test command.
TEST(UserGuideTest, TheReadmesGuideNamesNoSourceFileNorBuildCommand)
{
    const QString markdown = ReadFile(QStringLiteral(PLIM_SOURCE_DIR "/README.md"));
    ASSERT_FALSE(markdown.isEmpty());
    const SProjectNames project = ProjectNames(QStringLiteral(PLIM_SOURCE_DIR));
    ASSERT_TRUE(project.Names.contains(QStringLiteral("README.md")));
    ASSERT_TRUE(project.Paths.contains(QStringLiteral("src/guide")));
    const QString text = GuideText(markdown);
    for (const SFinding& finding : FindDeveloperMatter(text, project))
        ADD_FAILURE() << "The guide names \"" << finding.What.toStdString() << "\" in: "
                      << text.mid(std::max<qsizetype>(finding.At - 60, 0), 140).toStdString();
}

TEST(UserGuideTest, TheGuideIsFoundBesideTheProgramThenInItsInstall)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString beside = bin + QStringLiteral("/plim-guide.html");
    const QString installed = root.filePath(QStringLiteral("share/plim/plim-guide.html"));
    EXPECT_EQ(UserGuidePlaces(bin, QStringLiteral("share/plim")), (QStringList{beside, installed}));
    EXPECT_TRUE(FindUserGuide(bin, QStringLiteral("share/plim")).isEmpty());

    ASSERT_TRUE(WriteFile(installed));
    EXPECT_EQ(FindUserGuide(bin, QStringLiteral("share/plim")), installed);
    ASSERT_TRUE(WriteFile(beside));
    EXPECT_EQ(FindUserGuide(bin, QStringLiteral("share/plim")), beside);

    // An install folder set absolute is taken as it stands.
    const QString elsewhere = root.filePath(QStringLiteral("opt/doc"));
    EXPECT_EQ(UserGuidePlaces(bin, elsewhere).last(),
              elsewhere + QStringLiteral("/plim-guide.html"));
}
