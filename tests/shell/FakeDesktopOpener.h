#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace shell_window_test {

// A fake "xdg-open", first on the search path while the object lives: it notes its arguments,
// one a line, and then runs the given shell lines (by default it exits with status 0).
class CFakeDesktopOpener
{
public:
    explicit CFakeDesktopOpener(const QString& then = QStringLiteral("exit 0"))
        : m_oldPath(qgetenv("PATH"))
    {
        EXPECT_TRUE(m_folder.isValid());
        QFile script(m_folder.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n%2\n")
                         .arg(RecordPath(), then)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_oldPath);
    }
    ~CFakeDesktopOpener() { qputenv("PATH", m_oldPath); }
    CFakeDesktopOpener(const CFakeDesktopOpener&) = delete;
    CFakeDesktopOpener& operator=(const CFakeDesktopOpener&) = delete;

    // Every argument the opener was given, over all its runs.
    QStringList Arguments() const
    {
        QFile record(RecordPath());
        if (!record.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString RecordPath() const { return m_folder.filePath(QStringLiteral("arguments.txt")); }

    QTemporaryDir m_folder;
    QByteArray m_oldPath;
};

} // namespace shell_window_test
