#pragma once

#include <QString>
#include <QtGlobal>

class QSettings;

// Tells whether the run that wrote a record still lives. A process id alone names whatever runs
// under it now: after a reboot, or in a long session, most likely another program. Records keep
// the boot and the process's start time beside the id.
namespace ZvProcessRun {

// This boot's id; empty where the system has none.
QString bootId();
// When the process started, in clock ticks after the boot; 0 when it cannot be read.
qint64 startTicks(qint64 pid);
// The record's run lives: the process exists and, where the record has them, the boot and the
// start time agree (an empty boot or a start of 0 or less is not compared).
bool alive(qint64 pid, const QString &boot, qint64 start);

// The stamp of this run in a settings record: "pid", "boot" and "start" under group.
void writeStamp(QSettings &settings, const QString &group);
// The run whose stamp the record under group holds still lives. Records of older versions that
// wrote the start time as "started" are read too.
bool stampAlive(const QSettings &settings, const QString &group);

} // namespace ZvProcessRun
