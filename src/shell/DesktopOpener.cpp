#include "shell/DesktopOpener.h"

#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// The busy cursor for the moment the opener is waited for.
class CBusyCursor
{
public:
    CBusyCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~CBusyCursor()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    CBusyCursor(const CBusyCursor&) = delete;
    CBusyCursor& operator=(const CBusyCursor&) = delete;

private:
    bool m_shown;
};

} // namespace

bool OpenWithDesktop(const QUrl& url, int waitMs, const QObject* context,
                     std::function<void()> failedLater)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);

    // Not owned by anything that could end it: an opener still running when the wait ends goes
    // on (ending the program does not kill it), and its object goes once it has finished.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());

    const CBusyCursor busy;
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    process->start();
    if (process->state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (process->state() != QProcess::NotRunning) {
        // Kept in a list of the openers still running, which drops it when it finishes. The
        // list outlives the program's end, as the openers do.
        static auto* running = new std::vector<QProcess*>;
        running->push_back(process);
        QObject::connect(process, &QProcess::finished, process, [process] {
            running->erase(std::find(running->begin(), running->end(), process));
            process->deleteLater();
        });
        if (failedLater)
            QObject::connect(process, &QProcess::finished, context ? context : process,
                             [failedLater = std::move(failedLater)](
                                 int exitCode, QProcess::ExitStatus exitStatus) {
                                 if (exitStatus != QProcess::NormalExit || exitCode != 0)
                                     failedLater();
                             });
        return true;
    }
    const bool taken = process->error() == QProcess::UnknownError &&
                       process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return taken;
}
