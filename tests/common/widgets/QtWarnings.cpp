#include "widgets/QtWarnings.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

QtMessageHandler g_previousHandler = nullptr;
std::atomic<bool> g_warnedOutsideTests = false;

// Qt may warn from any thread: the expectations alive are guarded.
std::mutex g_expectationsMutex;
std::vector<CExpectQtWarning*> g_expectations;

// The offscreen platform has no window system: it does nothing with these requests of a window
// and says so, whichever widget asks (a menu raises itself and grabs the keyboard, a window
// passes on its size hints, a tip shapes itself by a mask). They tell of the platform, not of a
// widget's fault, and a display does what they ask.
bool IsOffscreenNotice(const QString& message)
{
    static const char* const notices[] = {
        "This plugin does not support raise()",
        "This plugin does not support propagateSizeHints()",
        "This plugin does not support grabbing the keyboard",
        "This plugin does not support setting window masks",
    };
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return false;
    return std::any_of(std::begin(notices), std::end(notices),
                       [&](const char* notice) { return message == QLatin1String(notice); });
}

const char* KindOf(QtMsgType type)
{
    switch (type) {
    case QtCriticalMsg:
        return "critical message";
    case QtFatalMsg:
        return "fatal message";
    default:
        return "warning";
    }
}

void CheckQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (IsOffscreenNotice(message) || CExpectQtWarning::Takes(message))
        return;
    // A fatal message ends the program once the handler returns: the failure is seen only in
    // the message printed above and the program's abort.
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "Qt " << KindOf(type) << ": " << message.toStdString();
    else
        g_warnedOutsideTests = true;
}

} // namespace

void InstallQtWarningCheck()
{
    g_previousHandler = qInstallMessageHandler(CheckQtMessage);
}

bool QtWarnedOutsideTests()
{
    return g_warnedOutsideTests;
}

CExpectQtWarning::CExpectQtWarning(QString text) : m_text(std::move(text))
{
    const std::lock_guard lock(g_expectationsMutex);
    g_expectations.push_back(this);
}

CExpectQtWarning::~CExpectQtWarning()
{
    int count = 0;
    {
        const std::lock_guard lock(g_expectationsMutex);
        g_expectations.erase(std::find(g_expectations.begin(), g_expectations.end(), this));
        count = m_count;
    }
    EXPECT_GT(count, 0) << "Qt did not warn of \"" << m_text.toStdString() << "\"";
}

int CExpectQtWarning::Count() const
{
    const std::lock_guard lock(g_expectationsMutex);
    return m_count;
}

bool CExpectQtWarning::Takes(const QString& message)
{
    const std::lock_guard lock(g_expectationsMutex);
    for (CExpectQtWarning* expectation : g_expectations)
        if (message.contains(expectation->m_text)) {
            ++expectation->m_count;
            return true;
        }
    return false;
}
