/*
 * Identifies one run of a process by pid, boot id and start ticks, because a pid alone can be
 * reused. writeStamp() stores the three under a settings group; stampAlive() reads them back and
 * lets alive() compare them with the running system.
 */
#include "system/zvprocessrun.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSettings>

#include <cerrno>
#include <signal.h>

namespace ZvProcessRun {

QString bootId()
{
    // Read once, since the boot id cannot change while this process runs.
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
    // The list starts at field 3, so index 19 is field 22, the start time.
    const qint64 ticks = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : 0;
    return ok ? ticks : 0;
}

bool alive(qint64 pid, const QString &boot, qint64 start)
{
    if (pid <= 0)
        return false;
    // An empty boot id skips this comparison.
    if (!boot.isEmpty() && boot != bootId())
        return false;
    // Signal 0 only tests for existence; EPERM means the process exists but belongs to someone
    // else.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // Without a recorded start time, the checks above decide alone.
    return start <= 0 || startTicks(pid) == start;
}

void writeStamp(QSettings &settings, const QString &group)
{
    const qint64 pid = QCoreApplication::applicationPid();
    static const qint64 started = startTicks(pid);
    settings.setValue(group + QStringLiteral("/pid"), pid);
    settings.setValue(group + QStringLiteral("/boot"), bootId());
    settings.setValue(group + QStringLiteral("/start"), started);
}

bool stampAlive(const QSettings &settings, const QString &group)
{
    const QString start = group + QStringLiteral("/start");
    const QVariant ticks =
        settings.contains(start) ? settings.value(start) : settings.value(group + QStringLiteral("/started"));
    return alive(settings.value(group + QStringLiteral("/pid")).toLongLong(),
                 settings.value(group + QStringLiteral("/boot")).toString(), ticks.toLongLong());
}

} // namespace ZvProcessRun
