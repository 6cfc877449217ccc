#pragma once

#include "capture/zvturntablecontrol.h"
#include "system/zvgeneralsettings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// A turntable script folder of its own for the test, with inline ".qs" fixtures written into it.
class ScriptFolder
{
public:
    ScriptFolder() { zvSetGeneralSetting(QStringLiteral("turntable/dir"), dir.path()); }
    ~ScriptFolder() { zvSetGeneralSetting(QStringLiteral("turntable/dir"), QString()); }

    QString write(const QString &name, const QByteArray &text) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return path;
    }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// The texts of the error lines a host wrote so far.
inline QStringList errorLines(const QSignalSpy &spy)
{
    QStringList lines;
    for (const QList<QVariant> &arguments : spy)
        lines << arguments.value(0).toString();
    return lines;
}
