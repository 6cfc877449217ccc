#pragma once

// The names the kernel shows for this process's threads. A name holds at most 15 bytes: Qt
// names a QThread after its object name (or class), other threads keep the name of the thread
// that started them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// Thread id -> name.
inline QList<QPair<QString, QByteArray>> processThreads()
{
    QList<QPair<QString, QByteArray>> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(thread + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            threads << qMakePair(thread, comm.readAll().trimmed());
    }
    return threads;
}

inline QByteArray mainThreadName()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// The ids of the threads whose name is the given one, cut as the kernel cuts it.
inline QSet<QString> threadIdsNamed(const QByteArray &name)
{
    QSet<QString> ids;
    for (const auto &thread : processThreads())
        if (thread.second == name.left(15))
            ids.insert(thread.first);
    return ids;
}

inline int threadsNamed(const QByteArray &name) { return int(threadIdsNamed(name).size()); }
