#pragma once

// The names the kernel shows for this process's threads. A name holds at most 15 bytes: Qt
// names a QThread after its object name (or class), other threads keep the name of the thread
// that started them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

inline QList<QByteArray> processThreadNames()
{
    QList<QByteArray> names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(thread + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << comm.readAll().trimmed();
    }
    return names;
}

inline QByteArray mainThreadName()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

// Threads whose name is the given one, cut as the kernel cuts it.
inline int threadsNamed(const QByteArray &name) { return int(processThreadNames().count(name.left(15))); }
