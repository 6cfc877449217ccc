#include "system/zvprocessrun.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <signal.h>

namespace ZvProcessRun {

QString bootId()
{
    static const QString id = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
    }();
    return id;
}

qint64 startTicks(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = file.readAll();
    // The name in field 2 may hold spaces and brackets: the fields after it follow the last ')'.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    bool ok = false;
    const qint64 ticks = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : 0;
    return ok ? ticks : 0;
}

bool alive(qint64 pid, const QString &boot, qint64 start)
{
    if (pid <= 0)
        return false;
    if (!boot.isEmpty() && boot != bootId())
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    return start <= 0 || startTicks(pid) == start;
}

} // namespace ZvProcessRun
