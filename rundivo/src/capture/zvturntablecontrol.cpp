#include "zvturntablecontrol.h"

#include "system/zvsystemtools.h"

#include <QSettings>

QDir ZvTurntableControl::defaultScriptDirectory()
{
    const QString path = QSettings().value(QStringLiteral("general/turntable/dir")).toString();
    if (!path.isEmpty())
        return QDir(path);
    QDir dir = getAppDataDirectory();
    const QString sub = QStringLiteral("ZevrinSoftware/Rundivo4/Turntables");
    dir.mkpath(sub);
    dir.cd(sub);
    return dir;
}
