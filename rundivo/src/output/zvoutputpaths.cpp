#include "output/zvoutputpaths.h"

#include <QDir>
#include <QFileInfo>

#include "app/core/zvproject.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvconfigobjectoutputplayer.h"

namespace ZvOutputPaths {

QString configurationFile(const ZvProject &project, const RdvConfigObjectOutputItem &item)
{
    return project.expandFilename(item.filename(), true);
}

QString folder(const ZvProject &project, const RdvConfigObjectOutputItem &item)
{
    return QFileInfo(configurationFile(project, item)).absolutePath();
}

bool writesPage(const RdvConfigObjectOutputItem &item) { return !item.html || item.html->enabled(); }

QString pageFile(const ZvProject &project, const RdvConfigObjectOutputItem &item)
{
    return project.expandFilename(item.html ? item.html->filename() : QStringLiteral("output/index.html"), true);
}

QString mainFile(const ZvProject &project, const RdvConfigObjectOutputItem &item)
{
    return writesPage(item) ? pageFile(project, item) : configurationFile(project, item);
}

namespace {

QString against(const QString &folder, const QString &name)
{
    return QDir::isAbsolutePath(name) ? QDir::cleanPath(name) : QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

} // namespace

QString Resolved::inFolder(const QString &name) const { return against(folder, name); }

QString Resolved::inPageFolder(const QString &name) const { return against(pageFolder, name); }

Resolved resolve(const ZvProject &project, const RdvConfigObjectOutputItem &item)
{
    Resolved paths;
    paths.configuration = configurationFile(project, item);
    paths.folder = QFileInfo(paths.configuration).absolutePath();
    paths.writesPage = writesPage(item);
    paths.page = pageFile(project, item);
    paths.pageFolder = QFileInfo(paths.page).absolutePath();
    paths.scripts = paths.writesPage ? paths.pageFolder : paths.folder;
    paths.mainFile = paths.writesPage ? paths.page : paths.configuration;
    if (const auto *player = qobject_cast<const RdvConfigObjectOutputPlayer *>(&item)) {
        paths.views = QDir::fromNativeSeparators(project.expandVariables(player->imagePath()));
        paths.viewsFolder = paths.inFolder(paths.views);
    }
    return paths;
}

QString expandFolder(const ZvProject &project, const QString &typed)
{
    return project.expandFilename(QString(typed).replace(QLatin1Char('\\'), QLatin1Char('/')), true);
}

QString comparable(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isInsideOrEqual(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    if (path == folder)
        return true;
    const QString withSlash = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(withSlash);
}

} // namespace ZvOutputPaths
