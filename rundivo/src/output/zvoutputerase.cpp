#include "output/zvoutputerase.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include "output/zvoutputpaths.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

namespace ZvOutputErase {

namespace {

QString trErase(const char *text) { return QCoreApplication::translate("ZvOutputErase", text); }

EntryRemover &entryRemover()
{
    static EntryRemover remover;
    return remover;
}

// Removes a file, a link (never what it points to) or a folder with its content; stops at the
// first entry that stays.
bool removeEntry(const QFileInfo &entry)
{
    if (entryRemover())
        return entryRemover()(entry);
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.absoluteFilePath());
    const QDir dir(entry.absoluteFilePath());
    const QFileInfoList children =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &child : children)
        if (!removeEntry(child))
            return false;
    return QDir().rmdir(entry.absoluteFilePath());
}

} // namespace

ZvResult<QString> target(const ZvObjectProject &project, const QString &shownFolder)
{
    using ZvOutputPaths::comparable;
    using ZvOutputPaths::isInsideOrEqual;
    const QString folder = comparable(ZvOutputPaths::expandFolder(project, shownFolder));
    if (QDir(folder).isRoot() || folder == QLatin1String("/"))
        return ZvError(trErase("You cannot erase the output directory, since it is the root path of your system!"));
    // A sequence project's images may lie apart from its file.
    QSet<QString> projectFolders{ comparable(project.basePath(true)) };
    if (!project.projectFilename().isEmpty())
        projectFolders.insert(QFileInfo(project.projectFilename()).absolutePath());
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(project.images))
        if (image && !image->fileName.isEmpty())
            projectFolders.insert(QFileInfo(image->expandFilename()).absolutePath());
    for (const QString &held : std::as_const(projectFolders)) {
        if (isInsideOrEqual(comparable(held), folder))
            return ZvError(trErase("You cannot erase the output directory, since it contains the project files!"));
    }
    QStringList protectedFolders{ QDir::homePath() };
    for (QStandardPaths::StandardLocation location :
         { QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation, QStandardPaths::PicturesLocation,
           QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation, QStandardPaths::MoviesLocation })
        protectedFolders << QStandardPaths::standardLocations(location);
    for (const QString &place : std::as_const(protectedFolders)) {
        const QString canonical = comparable(place);
        if (folder == canonical || (place == QDir::homePath() && isInsideOrEqual(canonical, folder))) {
            return ZvError(trErase("You cannot erase the output directory, since it holds your own files:\n%1")
                               .arg(QDir::toNativeSeparators(folder)));
        }
    }
    return folder;
}

bool outsideProject(const ZvObjectProject &project, const QString &folder)
{
    return !ZvOutputPaths::isInsideOrEqual(folder, ZvOutputPaths::comparable(project.basePath(true)));
}

ZvResult<> eraseContent(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        if (!removeEntry(entry))
            return ZvError(trErase("There has been a problem erasing the output folder!"));
    }
    return {};
}

void setEntryRemoverForTesting(EntryRemover remover) { entryRemover() = std::move(remover); }

} // namespace ZvOutputErase
