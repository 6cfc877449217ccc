/*
 * Compares the major version stamped in a project file with the application's and with 4. A newer
 * file yields a warning and is still loaded; an older one has its view settings copied from the
 * HTML output to the control node, where the rest of the program finds them.
 */
#include "project/file/zvobjectprojectmigration.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"

#include <QVersionNumber>

namespace {

const char *const defaultApplicationVersion = "4.0beta";

// Text after the number is ignored, so "4.0beta" gives 4. A missing version attribute gives 0 and
// counts as older than 4.
int majorVersion(const QString &version) { return QVersionNumber::fromString(version).majorVersion(); }

} // namespace

QString ZvObjectProjectMigration::applicationVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QString::fromLatin1(defaultApplicationVersion) : version;
}

QStringList ZvObjectProjectMigration::migrate(const QDomDocument &document, RdvConfigObject &config)
{
    QStringList warnings;
    const int fileMajor = majorVersion(document.documentElement().attribute(QStringLiteral("version")));
    // Minor versions do not matter: a 5.0 file warns in a 4.0 application, a 4.9 file does not.
    if (majorVersion(applicationVersion()) < fileMajor)
        warnings << tr("This project file was created with a newer version of Rundivo.\nSome features may not work.");
    if (fileMajor < 4)
        moveViewSettingsToControl(config);
    return warnings;
}

void ZvObjectProjectMigration::moveViewSettingsToControl(RdvConfigObject &config)
{
    RdvConfigObjectOutputHtmlCss *html = nullptr;
    for (RdvConfigObjectOutputItem *item : std::as_const(config.output->items)) {
        html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(item);
        if (html)
            break;
    }
    // Without an HTML output there is nothing to move, and the control keeps its values.
    if (!html)
        return;
    RdvConfigObjectControl *control = config.control;
    // The old flags are integers; anything but 0 means on.
    control->setAllowZoom(html->readValueInteger("allowzoom", 0) != 0);
    control->setZoomDefault(html->readValueFloat("zoomdefault", 1));
    control->setZoomMax(html->readValueFloat("zoommax", 2));
    // Older files had only the factor: the unit must say so, or the factor would read as pixels.
    control->setZoomMaxUnit(ZoomMaxUnitFactor);
    control->setCenterX(html->readValueFloat("centerx", 0));
    control->setCenterY(html->readValueFloat("centery", 0));
    control->setAutoMoveMode(html->readValueInteger("automovemode", 1) != 0);
}
