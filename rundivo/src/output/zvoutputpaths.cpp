/*
 * Turns the names stored in an output item into the paths the output writes to, and gives paths a
 * form in which they can be compared. resolve() gathers one item's paths, using the same
 * single-path functions that can be called on their own. The comparing half asks the disk as it is
 * at the call: nameKey() climbs to the nearest existing folder and lets foldsCase() decide whether
 * case counts there, and fileKey() falls back on it for a file that does not exist.
 */
#include "output/zvoutputpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>

#include "app/core/zvproject.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvconfigobjectoutputplayer.h"
#include "system/zvwriteguard.h"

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
    // An absolute name ignores the folder, and a relative one may climb out of it: ../js against
    // /out/web becomes /out/js.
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
    // Other kinds of item leave views and viewsFolder empty. inFolder() reads paths.folder, so
    // this has to come after the folder is set.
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

QString hotspotMedium(const ZvProject &project, const QString &name)
{
    const QString path = project.expandFilename(name, false);
    return QDir::isRelativePath(path) ? project.getAbsoluteFilename(path, true) : path;
}

QString comparable(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist; such a path keeps its links
    // unresolved.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

namespace {

// Works character by character, so Ab1 becomes aB1. A name without cased letters comes back
// unchanged, which the callers take as telling nothing.
QString swappedCase(const QString &name)
{
    QString swapped = name;
    for (QChar &c : swapped)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return swapped;
}

std::function<bool(const QString &)> &opensSeam()
{
    static std::function<bool(const QString &)> opens;
    return opens;
}

// Whether the name leads to an entry; a link counts as itself.
bool opens(const QString &path)
{
    if (opensSeam())
        return opensSeam()(path);
    // exists() follows a link and is false when its target is gone, hence the second test.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// The first entry of the listing whose other spelling tells: true when it opens, false when the
// listing holds both; no answer when no entry has letters.
std::optional<bool> otherSpellingOpens(const QDir &dir, const QStringList &names)
{
    const QSet<QString> listed(names.cbegin(), names.cend());
    for (const QString &name : names) {
        const QString other = swappedCase(name);
        if (other == name)
            continue;
        // Two entries that differ only in case can stand side by side only where case counts, so
        // the file system need not be asked.
        if (listed.contains(other))
            return false;
        return opens(dir.filePath(other));
    }
    return std::nullopt;
}

} // namespace

void setOpensForTesting(std::function<bool(const QString &)> opens) { opensSeam() = std::move(opens); }

bool foldsCase(const QString &folder)
{
    // An entry of the folder tells; without one, its own name in its parent, on the same volume.
    const QDir dir(folder);
    if (const std::optional<bool> told = otherSpellingOpens(
            dir, dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)))
        return *told;
    const QFileInfo info(folder);
    const QString parent = info.absolutePath();
    // The root has no name to respell, so without a telling entry it counts as case sensitive.
    if (info.fileName().isEmpty() || parent == folder)
        return false;
    const QString other = swappedCase(info.fileName());
    // The name of a mount point is kept by the parent's volume, so it would tell about that volume
    // and not about the folder's own.
    if (other == info.fileName() || ZvFileIdentity::of(parent).device != ZvFileIdentity::of(folder).device)
        return false;
    const QDir up(parent);
    // A sibling that really has the other spelling would open on a case-sensitive volume too, so
    // the listing has to be without it.
    return !up.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).contains(other) &&
           opens(up.filePath(other));
}

QString nameKey(const QString &path, QHash<QString, bool> *folds)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString existing = clean;
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
    const QFileInfo info(existing);
    const QString folder = info.isDir() ? existing : info.absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // With only /out existing, /out/New/a.js gives the folder /out, and /New/a.js is added to its
    // canonical path. An existing file starts from its parent folder, so a link in the file's own
    // name is not followed here.
    const QString key = (canonical.isEmpty() ? folder : canonical) + clean.mid(folder.size());
    bool folded = false;
    if (!folds) {
        folded = foldsCase(folder);
    } else if (const auto known = folds->constFind(folder); known != folds->constEnd()) {
        folded = known.value();
    } else {
        folded = foldsCase(folder);
        folds->insert(folder, folded);
    }
    return folded ? key.toCaseFolded() : key;
}

QString fileKey(const QString &path)
{
    if (const ZvFileIdentity identity = ZvFileIdentity::of(path); identity.exists)
        return QStringLiteral("%1:%2").arg(identity.device).arg(identity.inode);
    return nameKey(path);
}

bool isInsideOrEqual(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    if (path == folder)
        return true;
    // The slash keeps /out2 from counting as inside /out; the root already ends with one.
    const QString withSlash = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(withSlash);
}

} // namespace ZvOutputPaths
