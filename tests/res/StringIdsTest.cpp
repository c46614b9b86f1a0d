/*
 * Checks that the numbers the compiled text ids carry agree with the declarations in the texts
 * file, which is read here as plain text with a regular expression. A few known names must carry
 * the same number as the header gives them. Every declared id must be unique and must be found in
 * the string table. No other source or test file may give an IDS_ name a number. IsInStringTable's
 * binary search depends on the table's sort order, which StringTableTest checks.
 */
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <map>

namespace {

// The source root comes from the PLIM_SOURCE_DIR macro set at build time; every path below is this
// root, a '/', then a relative path.
const QString kSourceDir = QStringLiteral(PLIM_SOURCE_DIR);
const QString kTextsFile = QStringLiteral("src/res/Strings.def");

// The names and numbers the texts file gives, read from its text.
std::map<QString, unsigned> ReadStringIds()
{
    std::map<QString, unsigned> ids;
    QFile file(kSourceDir + u'/' + kTextsFile);
    // A file that cannot be opened gives an empty map; the size check in the first test then
    // fails, not this function.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ids;
    // Only lines of exactly the form TEXT(IDS_X, 5, u"Hi") match, giving {"IDS_X", 5}; a line
    // spaced or wrapped otherwise is skipped without notice.
    const QRegularExpression declaration(
        QStringLiteral("^TEXT\\((IDS_[A-Z0-9_]+), ([0-9]+), u\".*\"\\)$"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QRegularExpressionMatch match = declaration.match(in.readLine());
        // emplace keeps the first number for a repeated name and drops later ones.
        if (match.hasMatch())
            ids.emplace(match.captured(1), match.captured(2).toUInt());
    }
    return ids;
}

bool IsInStringTable(unsigned id)
{
    const auto table = GetStringTable();
    // lower_bound gives the first entry whose Id is not below id; this holds only if the table is
    // sorted by rising Id.
    const auto it =
        std::lower_bound(table.begin(), table.end(), id,
                         [](const SStringEntry& e, unsigned key) { return e.Id < key; });
    // Reaching the end, or landing on a larger Id, both mean the id is absent.
    return it != table.end() && it->Id == id;
}

TEST(StringIds, TheTextsFileIsReadAsCompiled)
{
    const auto ids = ReadStringIds();
    // Asserting first stops the test before at(), which throws for a missing name.
    ASSERT_GT(ids.size(), 300u);
    EXPECT_EQ(ids.at(QStringLiteral("IDS_READY")), IDS_READY);
    EXPECT_EQ(ids.at(QStringLiteral("IDS_NEW_LIBRARY_TIP")), IDS_NEW_LIBRARY_TIP);
    EXPECT_EQ(ids.at(QStringLiteral("IDS_SHORTCUT")), IDS_SHORTCUT);
}

TEST(StringIds, EveryIdHasOneNameAndATextInTheTable)
{
    QSet<unsigned> seen;
    for (const auto& [name, id] : ReadStringIds()) {
        EXPECT_TRUE(IsInStringTable(id)) << qPrintable(name) << " = " << id;
        // The map runs in name order, so a clash is reported against the alphabetically later
        // name.
        EXPECT_FALSE(seen.contains(id)) << qPrintable(name) << " names id " << id << " again";
        seen.insert(id);
    }
}

TEST(StringIds, NoSourceFileDeclaresATextIdOutsideTheTextsFile)
{
    // A text id given a number anywhere but in the texts file: a constant, an enumerator or a
    // macro.
    const QRegularExpression declaration(
        QStringLiteral("\\bIDS_[A-Z0-9_]+\\s*[={]\\s*[0-9]|#\\s*define\\s+IDS_[A-Z0-9_]+\\s"));
    // The pattern catches forms such as "IDS_FOO = 12", "IDS_FOO{12}" and "#define IDS_FOO "; a
    // use such as LoadString(IDS_FOO) has no = or { before a digit and passes.
    const QStringList patterns{QStringLiteral("*.h"), QStringLiteral("*.hpp"),
                               QStringLiteral("*.cpp"), QStringLiteral("*.cc"),
                               QStringLiteral("*.def")};
    int scanned = 0;
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("tests")}) {
        QDirIterator it(kSourceDir + u'/' + folder, patterns, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Dropping the root and its slash gives a path comparable with kTextsFile, e.g.
            // "src/res/Strings.def".
            const QString relative = path.mid(kSourceDir.size() + 1);
            if (relative == kTextsFile)
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
            ++scanned;
            QTextStream in(&file);
            for (int line = 1; !in.atEnd(); ++line) {
                const QString text = in.readLine();
                EXPECT_FALSE(declaration.match(text).hasMatch())
                    << qPrintable(relative) << ':' << line << ": " << qPrintable(text.trimmed());
            }
        }
    }
    // A wrong root would find no files and pass silently; requiring more than 100 scanned files
    // rules that out.
    EXPECT_GT(scanned, 100);
}

} // namespace
