// Handing addresses to the desktop: the opener's exit status says whether the desktop took it.

#include "FakeDesktopOpener.h"

#include "shell/DesktopOpener.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace shell_window_test;

TEST(DesktopOpener, TheOpenersExitStatusSaysWhetherTheDesktopTookTheAddress)
{
    const struct
    {
        const char* Then; // what the opener does after noting its arguments
        bool Taken;
    } cases[] = {
        {"exit 0", true},
        // No program for the address, a file that is not there, a desktop that refused.
        {"exit 1", false},
        {"exit 3", false},
        {"exit 4", false},
        // An opener that dies of a signal.
        {"kill -KILL $$", false},
    };
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/data/campaigns/wave 3"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Then);
        const CFakeDesktopOpener opener(QString::fromLatin1(c.Then));
        EXPECT_EQ(OpenWithDesktop(folder), c.Taken);
        // A local file goes by its path.
        EXPECT_EQ(opener.Arguments(), QStringList{"/data/campaigns/wave 3"});
    }

    // A web address goes as it is.
    const CFakeDesktopOpener opener;
    EXPECT_TRUE(OpenWithDesktop(QUrl(QStringLiteral("https://example.org/plim?a=1&b=2"))));
    EXPECT_EQ(opener.Arguments(), QStringList{"https://example.org/plim?a=1&b=2"});
}

TEST(DesktopOpener, AnOpenerStillRunningAfterTheWaitHasHandedTheAddressOver)
{
    // It keeps the program it started in the foreground: the wait ends, the opener goes on.
    const CFakeDesktopOpener opener(QStringLiteral("sleep 1"));
    EXPECT_TRUE(OpenWithDesktop(QUrl::fromLocalFile(QStringLiteral("/data/guide.html")), 50));
    // On a busy machine the wait can end before the opener has even noted its argument.
    ASSERT_TRUE(QTest::qWaitFor([&opener] { return !opener.Arguments().isEmpty(); }, 5000));
    EXPECT_EQ(opener.Arguments(), QStringList{"/data/guide.html"});
}

TEST(DesktopOpener, AnOpenerThatFailsAfterTheWaitIsToldOfThen)
{
    // A browser that gives up on a busy machine once the program has stopped waiting for it.
    const struct
    {
        const char* Then;
        bool Failed;
    } cases[] = {
        {"exit 4", true},
        {"kill -KILL $$", true},
        {"exit 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Then);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // The opener leaves a mark just before it ends.
        const QString mark = folder.filePath(QStringLiteral("ending"));
        const CFakeDesktopOpener opener(
            QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done\ntouch '%2'\n%3")
                .arg(folder.filePath(QStringLiteral("go")), mark, QString::fromLatin1(c.Then)));
        bool failed = false;
        EXPECT_TRUE(OpenWithDesktop(QUrl::fromLocalFile(QStringLiteral("/data/guide.html")), 50,
                                    nullptr, [&failed] { failed = true; }));
        EXPECT_FALSE(failed);
        // Let the opener go on only now that the wait is over.
        QFile go(folder.filePath(QStringLiteral("go")));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
        go.close();
        if (c.Failed) {
            EXPECT_TRUE(QTest::qWaitFor([&failed] { return failed; }, 10000));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&mark] { return QFile::exists(mark); }, 10000));
            // Time for its end to be heard.
            QTest::qWait(300);
            EXPECT_FALSE(failed);
        }
    }
}

TEST(DesktopOpener, AFailureAfterTheWaitIsNotToldOnceItsContextHasGone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString go = folder.filePath(QStringLiteral("go"));
    const QString mark = folder.filePath(QStringLiteral("ending"));
    const CFakeDesktopOpener opener(
        QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done\ntouch '%2'\nexit 4")
            .arg(go, mark));
    bool failed = false;
    {
        QObject context;
        EXPECT_TRUE(OpenWithDesktop(QUrl::fromLocalFile(QStringLiteral("/data/guide.html")), 50,
                                    &context, [&failed] { failed = true; }));
    }
    QFile file(go);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QTest::qWaitFor([&mark] { return QFile::exists(mark); }, 10000));
    QTest::qWait(300);
    EXPECT_FALSE(failed);
}
