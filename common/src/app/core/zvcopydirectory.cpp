#include "app/core/zvcopydirectory.h"

#include "app/core/zvappcorelog.h"
#include "app/core/zvbuildinfo.h"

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
    return target.size() != source.size();
}

void replaceFile(const QString &source, const QString &target)
{
    if (QFile::exists(target)) {
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        QFile::remove(target);
    }
    QFile::copy(source, target);
}

} // namespace

void copyDirectory(const QDir &source, const QDir &target)
{
    if (!target.exists())
        QDir().mkdir(target.absolutePath());

    const QFileInfoList entries =
        source.entryInfoList({ QStringLiteral("*") }, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    const QString sourceRoot = source.canonicalPath().isEmpty() ? source.absolutePath() : source.canonicalPath();
    const QString targetRoot = target.absolutePath();
    for (const QFileInfo &entry : entries) {
        const QString targetPath = targetRoot + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            copyDirectory(QDir(sourceRoot + QLatin1Char('/') + entry.fileName()), QDir(targetPath));
            continue;
        }
        const QFileInfo targetInfo(targetPath);
        qCDebug(zvAppCoreLog) << "Copy" << entry.absoluteFilePath() << "to" << targetPath;
        qCDebug(zvAppCoreLog) << "Times" << entry.lastModified() << targetInfo.lastModified() << "sizes" << entry.size()
                              << targetInfo.size();
        if (needsCopy(entry, targetInfo))
            replaceFile(entry.absoluteFilePath(), targetPath);
    }

    // Left behind by interrupted copies.
    const QDir cleaned(targetRoot);
    for (const QString &name :
         cleaned.entryList({ QStringLiteral("qt_temp.*") }, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(cleaned.absoluteFilePath(name));
}

void probeCopyDirectory(const QDir &source, const QDir &target, bool force)
{
    if (!force && target.exists() && !target.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot).isEmpty())
        return;
    copyDirectory(source, target);
}
