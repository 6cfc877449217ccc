#pragma once

// What a span of wall time on the calling thread cost the code itself. On a busy machine a thread
// waits for a processor for any length of time; time bounds that guard against work on the wrong
// thread, or against work that grew, count only what the code is answerable for.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <ctime>
#include <utility>

// Processor time of the calling thread, in milliseconds.
inline qint64 threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The kernel's scheduler counters (ns) of the calling thread: time on a processor and
// time ready to run but waiting for one; and the latter summed over the other threads.
struct ThreadTimes
{
    qint64 run = 0;
    qint64 wait = 0;
    qint64 othersWait = 0;

    static ThreadTimes now()
    {
        auto read = [](const QString &path) {
            QFile stat(path);
            const QList<QByteArray> fields =
                stat.open(QIODevice::ReadOnly) ? stat.readAll().split(' ') : QList<QByteArray>();
            return fields.size() > 1 ? std::pair(fields[0].toLongLong(), fields[1].toLongLong()) : std::pair(0LL, 0LL);
        };
        ThreadTimes t;
        std::tie(t.run, t.wait) = read(QStringLiteral("/proc/thread-self/schedstat"));
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            t.othersWait += read(tasks.filePath(thread + QStringLiteral("/schedstat"))).second;
        t.othersWait -= t.wait;
        return t;
    }
};

// The part of a span of wall time on this thread that the code is answerable for. The thread
// waits for a processor, and while blocked it may wait for a worker, or for a kernel lock a
// worker holds, that itself waits for one; neither is the code's doing. Time spent running
// always counts. Without counters, the whole span.
inline qint64 answerableMs(qint64 wallMs, const ThreadTimes &from, const ThreadTimes &to)
{
    const qint64 run = (to.run - from.run) / 1000000;
    const qint64 wait = (to.wait - from.wait) / 1000000;
    const qint64 othersWait = qMax<qint64>(0, to.othersWait - from.othersWait) / 1000000;
    const qint64 blocked = qMax<qint64>(0, wallMs - run - wait);
    return run + qMax<qint64>(0, blocked - othersWait);
}
