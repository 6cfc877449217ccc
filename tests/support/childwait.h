#pragma once

// Waits on something a child process makes (a window, a title, a file, an answer) that end the
// moment the child has ended: a child that exits at once must fail the test with its status and
// message, not turn into a silent wait until the test's bound.

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QtTest>

#include <functional>

// How a child ended, with the end of its standard error (and of its output, where it has any).
inline QString childEnding(QProcess &child)
{
    QString why;
    if (child.state() != QProcess::NotRunning)
        why = QStringLiteral("the child still runs");
    else if (child.exitStatus() == QProcess::CrashExit)
        why = QStringLiteral("the child ended by a signal (%1)").arg(child.error());
    else
        why = QStringLiteral("the child ended with status %1").arg(child.exitCode());
    if (child.processChannelMode() != QProcess::MergedChannels) {
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError()).right(3000);
        if (!errors.isEmpty())
            why += QStringLiteral("; its standard error ends:\n") + errors;
    }
    return why;
}

// Polls done() until it holds, the time is up or the child is no longer running; the events of
// this process go on meanwhile. On a failure, why says which.
inline bool waitWhileChildRuns(QProcess &child, const std::function<bool()> &done, int timeoutMs, QString *why,
                               int pollMs = 100)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (child.state() == QProcess::NotRunning) {
            // What it did last may have made what was waited for.
            if (done())
                return true;
            *why = childEnding(child);
            return false;
        }
        if (deadline.hasExpired()) {
            *why = QStringLiteral("not within %1 ms, the child still running").arg(timeoutMs);
            return false;
        }
        QTest::qWait(pollMs);
    }
}

// QTRY_VERIFY_WITH_TIMEOUT that also stops, and fails with the child's ending, once it has ended.
#define ZV_TRY_VERIFY_CHILD(child, expr, timeoutMs)                                                                    \
    do {                                                                                                               \
        QString zvChildWhy_;                                                                                           \
        if (!waitWhileChildRuns((child), [&]() -> bool { return bool(expr); }, (timeoutMs), &zvChildWhy_))             \
            QFAIL(qPrintable(QStringLiteral("waiting for %1: %2").arg(QStringLiteral(#expr), zvChildWhy_)));           \
    } while (false)
