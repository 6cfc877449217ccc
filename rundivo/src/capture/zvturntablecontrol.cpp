#include "zvturntablecontrol.h"
#include "system/zvgeneralsettings.h"

#include "system/zvsystemtools.h"


QDir ZvTurntableControl::defaultScriptDirectory()
{
    const QString path = zvGeneralSetting(QStringLiteral("turntable/dir")).toString();
    if (!path.isEmpty())
        return QDir(path);
    QDir dir = getAppDataDirectory();
    const QString sub = QStringLiteral("ZevrinSoftware/Rundivo4/Turntables");
    dir.mkpath(sub);
    dir.cd(sub);
    return dir;
}
