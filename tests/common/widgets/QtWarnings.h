#pragma once

#include <QString>

// Qt's warnings in the window test programs. Qt warns of a widget used against its rules (an
// editor closed that the view no longer holds, a painter begun on a device that cannot be
// painted) and goes on: the main of these programs makes each warning, critical or fatal message
// of Qt fail the test it came in, or the program when no test runs, after the handler that was
// in place before (which prints it).
void InstallQtWarningCheck();
// Whether a warning came while no test ran: the program fails at its end.
bool QtWarnedOutsideTests();

// A test that makes Qt warn on purpose says so. While it lives, the warnings of Qt that hold its
// text fail no test; at its end it fails the test unless one of them came.
class CExpectQtWarning
{
public:
    explicit CExpectQtWarning(QString text);
    ~CExpectQtWarning();
    CExpectQtWarning(const CExpectQtWarning&) = delete;
    CExpectQtWarning& operator=(const CExpectQtWarning&) = delete;

    // The warnings that came with the text so far.
    int Count() const;

    // Whether an expectation alive takes the message (and counts it).
    static bool Takes(const QString& message);

private:
    QString m_text;
    int m_count = 0;
};
