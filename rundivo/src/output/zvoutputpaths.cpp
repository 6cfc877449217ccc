#include "output/zvoutputpaths.h"

#include <QDir>
#include <QFileInfo>

#include "app/core/zvproject.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputitem.h"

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
