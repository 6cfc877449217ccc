/*
 * Brings up the application object: it sets the identity, theme, language and shortcuts, then
 * checks the image cache and copies the bundled skins, components, templates and scripts out of
 * the Qt resources. The constructor runs these steps in a fixed order, because the settings used
 * later are found through the names set first. The batch flag decides whether a cache problem is
 * printed or shown in a dialog. The remaining methods answer questions about version, update feed
 * and windows.
 */
#include "rundivoapplication.h"

#include "objectshortcuts.h"

#include "app/core/zvbuildinfo.h"
#include "app/core/zvcopydirectory.h"
#include "app/gui/zvdisablewheeloncontrols.h"
#include "skin/skin.h"
#include "export/templates/htmltemplate.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"
#include "zvturntablecontrol.h"

#include "widgets/zvmodalseam.h"

#include <QDebug>
#include <QMessageBox>
#include <QSettings>

#include <cstdio>

RundivoApplication *app = nullptr;

namespace {

const char *const productName = "Rundivo";
const char *const productVersion = "4.0beta";

} // namespace

QString getAppNameVersion()
{
    return QStringLiteral("%1 %2").arg(QLatin1String(productName), QLatin1String(productVersion));
}

RundivoApplication::RundivoApplication(int &argc, char **argv, bool batch)
    : ZvApplication(argc, argv)
    , m_batch(batch)
{
    // A QSettings object made without arguments, as in installSkinsTemplates(), takes its location
    // from these names, so they must be set before any settings are read.
    setOrganizationName(QStringLiteral("ZevrinSoftware"));
    setOrganizationDomain(QStringLiteral(ZV_ORGANIZATION_DOMAIN));
    setApplicationName(QLatin1String(productName));
    setApplicationVersion(QLatin1String(productVersion));

    setupTheme();
    setupLanguage();
    // A filter on the application object sees the events of all objects in the main thread, so one
    // instance serves every window.
    installEventFilter(new ZvDisableWheelOnControls(this));
    setupShortcuts();

    testImageCache();
    installSkinsTemplates();
}

RundivoApplication::~RundivoApplication() = default;

void RundivoApplication::testImageCache()
{
    ZvTiledImage::cleanTempFiles();
    // A missing manager counts as a failure too; the message then carries an empty file name.
    if (tiledImageManager && tiledImageManager->testTempFile())
        return;
    const QString name = tiledImageManager ? tiledImageManager->swapFileName() : QString();
    const QString text = tr("The image cache file '%1' cannot be created!\nPlease select a different directory for "
                            "the image cache in the settings!")
                             .arg(name);
    // A batch run may have nobody to close a dialog, so the text goes to stderr and the log.
    // Either way the start continues.
    if (m_batch) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        qCritical().noquote() << text;
        return;
    }
    QMessageBox box(QMessageBox::Critical, tr("Image Cache"), text, QMessageBox::Ok);
    ZvModalSeam::exec(&box);
}

QWidget *RundivoApplication::mainAppWindow()
{
    return mainWindow.data();
}

// Later checks override earlier ones: stable, then beta, then alpha. Without a token the alpha
// setting changes nothing, and the result stays, for example, /appcast/rundivo/4/beta.
QString RundivoApplication::getAppcastUrl()
{
    QString url = QStringLiteral("/appcast/rundivo/%1/stable").arg(4);
    if (checkForBetaVersions())
        url = QStringLiteral("/appcast/rundivo/%1/beta").arg(4);
    // The pre-release feed needs its access token, a build setting that is empty by default.
    const QString token = QStringLiteral(ZV_PRERELEASE_FEED_TOKEN);
    if (checkForAlphaVersions() && !token.isEmpty())
        url = QStringLiteral("/appcast/rundivo/alpha_") + token;
    return url;
}

QString RundivoApplication::zvCommitString()
{
    return zvBuildCommitId();
}

QString RundivoApplication::zvBuildRevision()
{
    return zvBuildRevisionNumber();
}

void RundivoApplication::removeWindow(QObject *window)
{
    if (windowList.removeOne(window))
        qDebug() << "window removed";
}

void RundivoApplication::clearMainWindow()
{
    mainWindow = nullptr;
    qDebug() << "mainWindow cleared";
}

void RundivoApplication::setupShortcuts()
{
    // A filled list means the shortcuts are registered already, so a repeated call only reloads
    // the stored keys.
    if (!shortcuts.shortcutList.isEmpty()) {
        shortcuts.updateShortcutsFromRegistry();
        return;
    }
    // Read before registering: registration looks every id up in the stored keys.
    shortcuts.readShortcutsFromRegistry();
    registerShortcuts(&shortcuts);
}

void RundivoApplication::installSkinsTemplates()
{
    QSettings settings;
    const QString build = zvBuildRevision();
    // True after a change of build; it makes the copies below run even where files exist.
    const bool forced = settings.value(QStringLiteral("install/version"), QString()).toString() != build;

    probeCopyDirectory(QDir(QStringLiteral(":/resources/skins")), Skin::defaultSkinDirectory(false), forced);

    QDir components = Skin::defaultSkinComponentsDirectory();
    const QString builtIn = QStringLiteral("Built-in_%1").arg(QStringLiteral("Rundivo4"));
    components.mkpath(builtIn);
    // cd() moves the directory object itself into the subfolder. If that fails, only the
    // components are skipped.
    if (components.cd(builtIn)) {
        // Only subfolders count, so loose files alone do not hold back the copy.
        const bool holdsFolders = !components.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
        if (forced || !holdsFolders)
            copyDirectory(QDir(QStringLiteral(":/resources/skincomponents")), components);
    }

    probeCopyDirectory(QDir(QStringLiteral(":/resources/Rundivo/HtmlTemplates")), HtmlTemplate::defaultDirectory(QString()),
                       forced);
    probeCopyDirectory(QDir(QStringLiteral(":/resources/turntables")), ZvTurntableControl::defaultScriptDirectory(), forced);
    probeCopyDirectory(QDir(QStringLiteral(":/resources/3rdparty")), HtmlTemplate::defaultDirectory(QStringLiteral("3rdparty")),
                       forced);

    // Stored last, so a start that breaks off during copying is forced again next time.
    if (forced)
        settings.setValue(QStringLiteral("install/version"), build);
}
