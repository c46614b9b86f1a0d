#include "widgets/QtWarnings.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Asked by the variable, Qt warns before the first test, while no test runs.
class CWarningBeforeTheTests final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet("PLIM_TEST_WARN_BEFORE_THE_TESTS"))
            qWarning("The widget was out of order before the tests");
    }
};
::testing::Environment* const g_warningBeforeTheTests =
    ::testing::AddGlobalTestEnvironment(new CWarningBeforeTheTests);

// Qt's own warning of a painter begun on a device that cannot be painted.
void PaintOnANullPixmap()
{
    QPixmap none;
    QPainter painter(&none);
}

void WarnFromAnotherThread()
{
    std::thread([] { qWarning("The worker's widget is out of order"); }).join();
}

void ExpectOneWarningAndGetAnother()
{
    const CExpectQtWarning expected(QStringLiteral("out of order"));
    qWarning("The widget is out of order");
    qWarning("The widget is upside down");
}

void ExpectAWarningThatDoesNotCome()
{
    const CExpectQtWarning expected(QStringLiteral("out of order"));
}

} // namespace

// The programs' main fails the test a warning of Qt comes in, with Qt's words, from whichever
// thread it comes.
TEST(QtWarningCheck, AWarningOfQtFailsTheTestItCameIn)
{
    EXPECT_NONFATAL_FAILURE(qWarning("The widget is out of order"),
                            "Qt warning: The widget is out of order");
    EXPECT_NONFATAL_FAILURE(qCritical("The widget is broken"),
                            "Qt critical message: The widget is broken");
    EXPECT_NONFATAL_FAILURE(PaintOnANullPixmap(), "Qt warning: QPainter::begin");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(WarnFromAnotherThread(),
                                           "Qt warning: The worker's widget is out of order");
}

// Were any of these taken for a warning, this test would fail.
TEST(QtWarningCheck, DebugAndInfoMessagesAndTheOffscreenPlatformsNoticesFailNothing)
{
    qDebug("The widget is shown");
    qInfo("The widget is shown");
    QWidget window;
    window.show();
    window.raise(); // "This plugin does not support raise()"
}

TEST(QtWarningCheck, AnExpectedWarningFailsNothingAndAnExpectationMustBeMet)
{
    {
        const CExpectQtWarning expected(QStringLiteral("out of order"));
        qWarning("The widget is out of order");
        qWarning("The other widget is out of order");
        EXPECT_EQ(expected.Count(), 2);
    }
    // The expectation ended with its scope.
    EXPECT_NONFATAL_FAILURE(qWarning("The widget is out of order"), "out of order");
    // It takes only the warnings with its text, and fails the test when none came.
    EXPECT_NONFATAL_FAILURE(ExpectOneWarningAndGetAnother(),
                            "Qt warning: The widget is upside down");
    EXPECT_NONFATAL_FAILURE(ExpectAWarningThatDoesNotCome(), "Qt did not warn of \"out of order\"");
}

// This program again, warning before its tests: its one test passes, the program fails, and the
// warning is printed as Qt prints it.
TEST(QtWarningCheck, AWarningWhileNoTestRunsFailsTheProgram)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PLIM_TEST_WARN_BEFORE_THE_TESTS"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=QtWarningCheck.DebugAndInfo*")});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QByteArray output = program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), EXIT_FAILURE) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.constData();
    EXPECT_TRUE(output.contains("The widget was out of order before the tests\n"))
        << output.constData();
    EXPECT_TRUE(output.contains("Qt warned while no test ran")) << output.constData();
}
