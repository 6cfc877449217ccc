/*
 * Finds the user's folders for skins, components and controller scripts. Each public function
 * names a settings key and a list of folder names; the shared helper returns the folder from the
 * settings or walks down the list from the application data folder, creating levels on the way.
 * Calling these functions can therefore change the disk.
 */
#include "skin/folders/skinfolders.h"

#include "system/zvgeneralsettings.h"

#include "system/zvsystemtools.h"

#include <QStringList>

namespace {

QDir settingOrAppDataFolder(const QString &key, const QStringList &subFolders)
{
    const QString path = zvGeneralSetting(key, QString()).toString();
    // The folder from the settings is neither checked nor created.
    if (!path.isEmpty())
        return QDir(path);
    QDir dir = getAppDataDirectory();
    // A fresh account may not have the data folder yet.
    dir.mkpath(QStringLiteral("."));
    for (const QString &name : subFolders) {
        // A level that can be neither entered nor created is skipped; the next one is tried from here.
        if (!dir.cd(name)) {
            // mkdir does not move dir, so a second cd has to follow.
            dir.mkdir(name);
            dir.cd(name);
        }
    }
    return dir;
}

} // namespace

QDir SkinFolders::defaultSkinDirectory(bool vr)
{
    if (vr)
        return settingOrAppDataFolder(
            QStringLiteral("skin/vrdir"),
            { QStringLiteral("ZevrinSoftware"), QStringLiteral("Rundivo4"), QStringLiteral("VrSkins") });
    return settingOrAppDataFolder(QStringLiteral("skin/dir"), { QStringLiteral("ZevrinSoftware"),
                                                                QStringLiteral("Rundivo4"), QStringLiteral("Skins") });
}

QDir SkinFolders::defaultSkinComponentsDirectory()
{
    return settingOrAppDataFolder(
        QStringLiteral("skin/componentsdir"),
        { QStringLiteral("ZevrinSoftware"), QStringLiteral("Rundivo4"), QStringLiteral("SkinComponents") });
}

QDir SkinFolders::defaultControllerDirectory()
{
    return settingOrAppDataFolder(QStringLiteral("controller/dir"),
                                  { QStringLiteral("ZevrinSoftware"), QStringLiteral("Dazoz8Orevudadez") });
}
