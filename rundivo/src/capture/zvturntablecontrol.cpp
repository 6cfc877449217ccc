#include "capture/zvturntablecontrol.h"
#include "system/zvgeneralsettings.h"

#include "system/zvsystemtools.h"

QDir ZvTurntableControl::defaultScriptDirectory()
{
    const QString path = zvGeneralSetting(QStringLiteral("turntable/dir")).toString();
    if (!path.isEmpty())
        return QDir(path);
    return getAppDataSubDirectory(QStringLiteral("ZevrinSoftware/Rundivo4/Turntables"));
}
