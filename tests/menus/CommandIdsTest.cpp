// The command ids: declared in res/CommandIds.h or, for a command added later, beside its
// registration in the file that registers it; wherever they are, no two commands take one number.

#include "res/CommandIds.h"
#include "menus/CommandRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

const QString kSourceDir = QStringLiteral(PLIM_SOURCE_DIR);

// A command id as a source declares it.
struct SDeclaration
{
    QString Name;
    unsigned Value;
    QString Where; // "file:line"
};

struct SDeclarations
{
    std::vector<SDeclaration> Ids;
    int Scanned = 0;
};

// Every "constexpr unsigned ID_NAME = number;" of the program's sources.
SDeclarations ReadDeclarations()
{
    SDeclarations found;
    const QRegularExpression declaration(QStringLiteral(
        "^\\s*(?:static\\s+|inline\\s+)*constexpr\\s+unsigned\\s+(ID_[A-Z0-9_]+)\\s*=\\s*([0-9]+)"
        "\\s*;"));
    QDirIterator it(kSourceDir + QStringLiteral("/src"),
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.def")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        ++found.Scanned;
        const QString relative = path.mid(kSourceDir.size() + 1);
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            const QRegularExpressionMatch match = declaration.match(in.readLine());
            if (match.hasMatch())
                found.Ids.push_back({match.captured(1), match.captured(2).toUInt(),
                                     QStringLiteral("%1:%2").arg(relative).arg(line)});
        }
    }
    return found;
}

QString Describe(const SDeclaration& id)
{
    return QStringLiteral("%1 = %2 (%3)").arg(id.Name).arg(id.Value).arg(id.Where);
}

} // namespace

TEST(CommandIds, TheDeclarationsAreReadAsCompiled)
{
    const SDeclarations found = ReadDeclarations();
    ASSERT_GT(found.Scanned, 100);
    ASSERT_GT(found.Ids.size(), 70u);
    std::map<QString, unsigned> byName;
    for (const SDeclaration& id : found.Ids)
        byName.emplace(id.Name, id.Value);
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
        if (id.Name != QStringLiteral("ID_FILE_MRU_FILE1") &&
            id.Name != QStringLiteral("ID_FILE_MRU_LAST")) {
            EXPECT_FALSE(id.Value >= ID_FILE_MRU_FILE1 && id.Value <= ID_FILE_MRU_LAST)
                << qPrintable(Describe(id)) << " takes the number of a recent file";
        }
        const auto [it, first] = byValue.emplace(id.Value, &id);
        if (!first && it->second->Name != id.Name) {
            ADD_FAILURE() << qPrintable(Describe(*it->second)) << " and "
                          << qPrintable(Describe(id)) << " take one number";
        }
    }
}

TEST(CommandIds, EveryRegisteredCommandHasADeclaredId)
{
    // The check above sees a command's number only through its declaration, so a command
    // registered under a number given some other way (a literal, a macro, an enumerator) would
    // escape it. The recent files between the first and the last have their numbers by the
    // range.
    std::set<unsigned> declared;
    for (const SDeclaration& id : ReadDeclarations().Ids)
        declared.insert(id.Value);
    for (unsigned id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        declared.insert(id);
    const auto& registrations = CCommandRegistry::Instance().GetRegistrations();
    ASSERT_GT(registrations.size(), 60u);
    for (const SCommandRegistration& command : registrations)
        EXPECT_TRUE(declared.count(command.Id)) << command.Id;
}
