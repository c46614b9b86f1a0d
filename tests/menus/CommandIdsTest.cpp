// The command ids: declared in res/CommandIds.h or, for a command added later, beside its
// registration in the file that registers it. Wherever they are and whatever type they are
// written with, no two commands take one number, and none but the recent files a number of the
// recent files: the declarations read from the sources say which names take which numbers, and
// the registry says at run time which numbers the program's commands take.

#include "res/CommandIds.h"
#include "menus/CommandRegistry.h"
#include "shell/ShellApp.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <vector>

namespace {

const QString kSourceDir = QStringLiteral(PLIM_SOURCE_DIR);

// A command id as a source declares it.
struct SDeclaration
{
    QString Name;
    unsigned Value = 0;
    QString Where; // "file:line"
    // The value is not a number the test can read (an expression, another name).
    bool Unreadable = false;
};

struct SDeclarations
{
    std::vector<SDeclaration> Ids;
    int Scanned = 0;
};

// The text without its comments, each comment's line breaks kept so that the lines count as
// before.
QString WithoutComments(const QString& text)
{
    static const QRegularExpression comment(QStringLiteral("//[^\\n]*|/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString plain;
    qsizetype from = 0;
    for (auto it = comment.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        plain += text.mid(from, match.capturedStart() - from);
        plain += QString(match.captured().count(u'\n'), u'\n');
        from = match.capturedEnd();
    }
    return plain + text.mid(from);
}

// Every command id the text declares, as a constant of any integer type ("constexpr unsigned",
// "constexpr unsigned int", "static const std::uint32_t"...; "= number", "{number}" or
// "(number)") or as a macro ("#define ID_NAME number"), the number decimal or hexadecimal. The
// enumerators named ID_ of the dialogs and controls are results and child ids, not commands.
std::vector<SDeclaration> ReadIds(const QString& text, const QString& where)
{
    // A constant's type, up to its first declarator that names an id; each declarator, the
    // next one after a comma; a macro.
    static const QRegularExpression constant(
        QStringLiteral("\\b(?:constexpr|const)\\b[^;=(){}]*?\\b(?=ID_[A-Z0-9_]+\\s*[={(])"));
    static const QRegularExpression declarator(
        QStringLiteral("\\s*(ID_[A-Z0-9_]+)\\s*[={(]\\s*([^;,{}()]*?)\\s*[})]?\\s*([;,])"));
    static const QRegularExpression macro(
        QStringLiteral("^[ \\t]*#[ \\t]*define[ \\t]+(ID_[A-Z0-9_]+)[ \\t]+([^\\n]*?)[ \\t]*$"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression number(QStringLiteral("^(0[xX][0-9a-fA-F]+|[0-9]+)[uUlL]*$"));
    const QString plain = WithoutComments(text);
    std::vector<SDeclaration> ids;
    const auto add = [&](const QRegularExpressionMatch& match) {
        SDeclaration id;
        id.Name = match.captured(1);
        id.Where = QStringLiteral("%1:%2").arg(where).arg(
            plain.left(match.capturedStart(1)).count(u'\n') + 1);
        const QRegularExpressionMatch value = number.match(match.captured(2));
        bool read = false;
        if (value.hasMatch())
            id.Value = value.captured(1).toUInt(&read, 0);
        id.Unreadable = !read;
        ids.push_back(id);
    };
    for (auto it = constant.globalMatch(plain); it.hasNext();) {
        qsizetype from = it.next().capturedEnd();
        for (;;) {
            const QRegularExpressionMatch match =
                declarator.match(plain, from, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
            if (!match.hasMatch())
                break;
            add(match);
            from = match.capturedEnd();
            if (match.captured(3) != u",")
                break;
        }
    }
    for (auto it = macro.globalMatch(plain); it.hasNext();)
        add(it.next());
    return ids;
}

// Every command id the program's sources declare.
SDeclarations ReadDeclarations()
{
    SDeclarations found;
    QDirIterator it(kSourceDir + QStringLiteral("/src"),
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.def")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        ++found.Scanned;
        for (const SDeclaration& id :
             ReadIds(QString::fromUtf8(file.readAll()), path.mid(kSourceDir.size() + 1)))
            found.Ids.push_back(id);
    }
    return found;
}

QString Describe(const SDeclaration& id)
{
    return QStringLiteral("%1 = %2 (%3)").arg(id.Name).arg(id.Value).arg(id.Where);
}

bool IsRecentFile(unsigned id)
{
    return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST;
}

// The program's registrations, as the window program makes them.
const std::deque<SCommandRegistration>& ProgramRegistrations()
{
    RegisterProgramCommands();
    return CCommandRegistry::Instance().GetRegistrations();
}

} // namespace

// The reader sees an id whatever type, initialiser or number form declares it, and no other
// name: a declaration it missed could take a number that another command has.
TEST(CommandIds, EveryFormOfDeclarationIsRead)
{
    const struct
    {
        const char* Text;
        const char* Read; // "NAME=value" each, space-separated; "NAME=?" for an unreadable value
    } cases[] = {
        {"constexpr unsigned ID_A = 32808;", "ID_A=32808"},
        {"constexpr unsigned int ID_A = 32808;", "ID_A=32808"},
        {"static inline constexpr std::uint32_t ID_A{32808u};", "ID_A=32808"},
        {"const unsigned long ID_A(0x8028);", "ID_A=32808"},
        {"constexpr unsigned\n    ID_A =\n    32808;", "ID_A=32808"},
        {"#define ID_A 32808", "ID_A=32808"},
        {"constexpr unsigned ID_A = 1, ID_B = 2;", "ID_A=1 ID_B=2"},
        {"constexpr unsigned ID_B = ID_A + 1;", "ID_B=?"},
        // Not a declaration of a command id.
        {"// constexpr unsigned ID_A = 32808;", ""},
        {"/* constexpr unsigned\n ID_A = 32808; */", ""},
        {"enum { ID_LABEL = 1, ID_EDIT = 2 };", ""},
        {"if (id == ID_A) return ID_B;", ""},
        {"constexpr unsigned IDR_MENU = 128;", ""},
    };
    for (const auto& test : cases) {
        QStringList read;
        for (const SDeclaration& id : ReadIds(QString::fromUtf8(test.Text), QStringLiteral("t")))
            read << QStringLiteral("%1=%2").arg(id.Name, id.Unreadable ? QStringLiteral("?")
                                                                       : QString::number(id.Value));
        EXPECT_EQ(read.join(u' ').toStdString(), test.Read) << test.Text;
    }
}

TEST(CommandIds, TheDeclarationsAreReadAsCompiled)
{
    const SDeclarations found = ReadDeclarations();
    ASSERT_GT(found.Scanned, 100);
    ASSERT_GT(found.Ids.size(), 70u);
    std::map<QString, unsigned> byName;
    for (const SDeclaration& id : found.Ids) {
        EXPECT_FALSE(id.Unreadable) << qPrintable(id.Name) << " (" << qPrintable(id.Where)
                                    << ") is not declared with a number";
        byName.emplace(id.Name, id.Value);
    }
    EXPECT_EQ(byName.at(QStringLiteral("ID_FILE_NEW")), ID_FILE_NEW);
    EXPECT_EQ(byName.at(QStringLiteral("ID_WAVE_ADD")), ID_WAVE_ADD);
    EXPECT_EQ(byName.at(QStringLiteral("ID_APPLICATION2")), ID_APPLICATION2);
}

TEST(CommandIds, NoTwoCommandsTakeOneNumber)
{
    const SDeclarations found = ReadDeclarations();
    ASSERT_FALSE(found.Ids.empty());
    // A name stands for one number, declared once.
    std::map<QString, const SDeclaration*> byName;
    for (const SDeclaration& id : found.Ids) {
        const auto [it, first] = byName.emplace(id.Name, &id);
        EXPECT_TRUE(first) << qPrintable(Describe(id))
                           << " is declared again: " << qPrintable(Describe(*it->second));
    }
    // A number stands for one name. The recent files take the numbers from the first file's to
    // the last's, each its own command.
    std::map<unsigned, const SDeclaration*> byValue;
    for (const SDeclaration& id : found.Ids) {
        if (id.Unreadable)
            continue;
        if (id.Name != QStringLiteral("ID_FILE_MRU_FILE1") &&
            id.Name != QStringLiteral("ID_FILE_MRU_LAST")) {
            EXPECT_FALSE(IsRecentFile(id.Value))
                << qPrintable(Describe(id)) << " takes the number of a recent file";
        }
        const auto [it, first] = byValue.emplace(id.Value, &id);
        if (!first && it->second->Name != id.Name) {
            ADD_FAILURE() << qPrintable(Describe(*it->second)) << " and "
                          << qPrintable(Describe(id)) << " take one number";
        }
    }
}

// The recent files' numbers are the recent files' own, at run time: every command registered
// under one of them is one the shell registers to open a recent file, whatever its id was
// declared with. (That no number is registered twice, which two commands on one number would
// be, is the registry test's check of every registration.)
TEST(CommandIds, OnlyTheRecentFilesAreRegisteredUnderTheirNumbers)
{
    const auto& registrations = ProgramRegistrations();
    ASSERT_GT(registrations.size(), 60u);
    int recentFiles = 0;
    for (const SCommandRegistration& command : registrations) {
        if (!IsRecentFile(command.Id))
            continue;
        ++recentFiles;
        EXPECT_EQ(command.Owner, CommandOwnerKey<CShellApp>())
            << command.Id << " takes the number of a recent file";
    }
    EXPECT_GT(recentFiles, 1) << "the recent files are commands of their own";
}

// The numbers res/CommandIds.h declares are the program's commands at run time, each registered
// once, so that a command declared elsewhere, in whatever form, under one of them is a second
// registration; the status-bar lock-key panes, which are no commands, are registered by none.
TEST(CommandIds, TheHeadersNumbersAreEachOneRegisteredCommand)
{
    QFile header(kSourceDir + QStringLiteral("/src/res/CommandIds.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
    const std::vector<SDeclaration> declared =
        ReadIds(QString::fromUtf8(header.readAll()), QStringLiteral("src/res/CommandIds.h"));
    ASSERT_GT(declared.size(), 70u);
    std::map<unsigned, int> registered;
    for (const SCommandRegistration& command : ProgramRegistrations())
        ++registered[command.Id];
    const std::set<unsigned> panes{ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    for (const SDeclaration& id : declared)
        EXPECT_EQ(registered[id.Value], panes.contains(id.Value) ? 0 : 1)
            << qPrintable(Describe(id)) << ": the registrations of its number";
}

TEST(CommandIds, EveryRegisteredCommandHasADeclaredId)
{
    // The check above sees a command's number only through its declaration, so a command
    // registered under a number given some other way (a literal, an enumerator) would escape
    // it. The recent files between the first and the last have their numbers by the range.
    std::set<unsigned> declared;
    for (const SDeclaration& id : ReadDeclarations().Ids)
        declared.insert(id.Value);
    for (unsigned id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        declared.insert(id);
    const auto& registrations = ProgramRegistrations();
    ASSERT_GT(registrations.size(), 60u);
    for (const SCommandRegistration& command : registrations)
        EXPECT_TRUE(declared.count(command.Id)) << command.Id;
}
