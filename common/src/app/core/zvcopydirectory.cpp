/*
 * Brings a target folder up to date with a source tree. copyDirectory walks the tree through
 * copyInto, which asks needsCopy about each file and lists the paths that replaceFile really
 * wrote. That list decides what is synced at the end, either here or by the caller who passed it
 * in. probeCopyDirectory only adds a check in front that leaves a filled target alone.
 */
#include "app/core/zvcopydirectory.h"

#include "app/core/zvappcorelog.h"
#include "app/core/zvbuildinfo.h"
#include "system/zvcheckedfile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

bool needsCopy(const QFileInfo &source, const QFileInfo &target)
{
    if (!target.exists())
        return true;
    const QDateTime sourceTime =
        source.absoluteFilePath().startsWith(QLatin1String(":/")) ? zvCompileDateTime() : source.lastModified();
    if (target.lastModified() < sourceTime)
        return true;
    // Reached when the target is at least as new as the source. A copy edited locally is therefore
    // still overwritten if the edit changed its length, while one of equal size stays until the
    // source is newer.
    return target.size() != source.size();
}

// Copies go to the disk unsynced: a fresh settings folder takes some 700 files, and one sync of
// the file system after the last makes them all durable at once instead of one flush each.
bool replaceFile(const QString &source, const QString &target)
{
    if (const ZvResult<> copied = ZvCheckedFile::copyFile(source, target, ZvCheckedFile::Unsynced); !copied) {
        qCDebug(zvAppCoreLog) << "Copy failed:" << copied.error();
        return false;
    }
    // As a plain copy has them: the built-in resources come read-only.
    QFile::setPermissions(target, QFile::permissions(source));
    return true;
}

// Handles one folder and calls itself for subfolders. written must not be null here; copyDirectory
// supplies a list of its own when the caller gives none.
void copyInto(const QDir &source, const QDir &target, QStringList *written)
{
    // mkdir makes a single level, so the parent of the topmost target must exist already. Deeper
    // levels are made on the way down, before their contents.
    if (!target.exists())
        QDir().mkdir(target.absolutePath());

    const QFileInfoList entries =
        source.entryInfoList({ QStringLiteral("*") }, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // canonicalPath() resolves links but is empty for a folder that does not exist, hence the
    // fallback to the absolute path.
    const QString sourceRoot = source.canonicalPath().isEmpty() ? source.absolutePath() : source.canonicalPath();
    const QString targetRoot = target.absolutePath();
    for (const QFileInfo &entry : entries) {
        const QString targetPath = targetRoot + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            copyInto(QDir(sourceRoot + QLatin1Char('/') + entry.fileName()), QDir(targetPath), written);
            continue;
        }
        const QFileInfo targetInfo(targetPath);
        qCDebug(zvAppCoreLog) << "Copy" << entry.absoluteFilePath() << "to" << targetPath;
        qCDebug(zvAppCoreLog) << "Times" << entry.lastModified() << targetInfo.lastModified() << "sizes" << entry.size()
                              << targetInfo.size();
        // The order matters: a path enters the list only after its copy succeeded, so a failed
        // file is not handed on for syncing.
        if (needsCopy(entry, targetInfo) && replaceFile(entry.absoluteFilePath(), targetPath))
            written->append(targetPath);
    }

    // Left behind by interrupted copies of earlier versions.
    const QDir cleaned(targetRoot);
    for (const QString &name :
         cleaned.entryList({ QStringLiteral("qt_temp.*") }, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(cleaned.absoluteFilePath(name));
}

} // namespace

void copyDirectory(const QDir &source, const QDir &target, QStringList *written)
{
    if (written) {
        copyInto(source, target, written);
        return;
    }
    QStringList copies;
    copyInto(source, target, &copies);
    // Nothing was written, so an up-to-date folder costs no sync.
    if (copies.isEmpty())
        return;
    if (const ZvResult<> synced = ZvCheckedFile::syncFolders(copies); !synced)
        qCDebug(zvAppCoreLog) << "Sync failed:" << synced.error();
}

void probeCopyDirectory(const QDir &source, const QDir &target, bool force, QStringList *written)
{
    if (!force && target.exists() && !target.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot).isEmpty())
        return;
    copyDirectory(source, target, written);
}
