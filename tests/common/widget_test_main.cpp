#include "widgets/QtWarnings.h"
#include "widgets/TestScope.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Where the mouse rests between tests: outside every window, so that no test starts with the
// mouse over a window where the last test left it.
const QPoint kMouseAtRest(-100, -100);

// Gives the next test the application as the first test found it, whatever the last one left:
// no menu open, no timer or connection of the test's scope, no mouse button held (a press left
// unreleased makes every later move of the mouse a drag, and no widget sees it come over), the
// mouse at rest, no event or deletion pending, no setting in the profile.
class CCleanSlate final : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (int guard = 0; guard < 10 && QApplication::activePopupWidget(); ++guard)
            QApplication::activePopupWidget()->close();
        EndTestScope();
        if (QTestPrivate::qtestMouseButtons != Qt::NoButton) {
            QWidget sink;
            for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (QTestPrivate::qtestMouseButtons & button)
                    QTest::mouseRelease(&sink, button);
        }
        QCursor::setPos(kMouseAtRest);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QSettings settings;
        settings.clear();
        settings.sync();
    }
};

} // namespace

// Test programs of the window libraries run inside a QApplication on the offscreen platform,
// with one fixed font so that sizes taken from font metrics are the same on every machine,
// and with temporary profile, data and runtime folders. Each test starts from the same
// application (CCleanSlate), so that the tests pass in any order. A warning of Qt fails the test
// it came in, or the program (QtWarnings.h).
int main(int argc, char* argv[])
{
    InstallQtWarningCheck();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir userFolders;
    const QString config = userFolders.filePath(QStringLiteral("config"));
    const QString data = userFolders.filePath(QStringLiteral("data"));
    QDir().mkpath(config);
    QDir().mkpath(data);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    // The temporary folder is the user's own (mode 0700), as Qt wants a runtime folder to be.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(userFolders.path()));

    int result = 0;
    {
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Pelko"));
        QCoreApplication::setApplicationName(QStringLiteral("Plim"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);

        QFont font(QStringLiteral("DejaVu Sans"), 9);
        QApplication::setFont(font);
        QCursor::setPos(kMouseAtRest);

        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new CCleanSlate);
        result = RUN_ALL_TESTS();
    }
    if (QtWarnedOutsideTests()) {
        std::fputs("Qt warned while no test ran (the message is above)\n", stderr);
        return EXIT_FAILURE;
    }
    return result;
}
