/*
 * Decides whether an output folder may be emptied, and empties it. The check turns the shown
 * folder into the path the file system lists and refuses the root, a folder that is or contains
 * one the project reads from, and the user's own places. Folders are compared by file identity and
 * also by name, since one folder can be reached by several paths and a missing one has no
 * identity. The erasing step repeats none of these checks, so it has to be given the path that
 * target() returned.
 */
#include "output/zvoutputerase.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include "output/zvoutputpaths.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "system/zvwriteguard.h"

#include <algorithm>

namespace ZvOutputErase {

namespace {

QString trErase(const char *text) { return QCoreApplication::translate("ZvOutputErase", text); }

// Holds the replacement that tests can set. While it is empty, entries are really removed.
EntryRemover &entryRemover()
{
    static EntryRemover remover;
    return remover;
}

// Removes a file, a link (never what it points to) or a folder with its content; stops at the
// first entry that stays.
bool removeEntry(const QFileInfo &entry)
{
    // A replacement gets the entry as it is, folders included: their content is not walked here.
    if (entryRemover())
        return entryRemover()(entry);
    // The link test has to come first. isDir() follows links, so a link to a folder would
    // otherwise be entered and the files behind it removed.
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.absoluteFilePath());
    const QDir dir(entry.absoluteFilePath());
    // Hidden and system entries are listed too, because rmdir() below removes only an empty folder
    // and would fail on any left behind.
    const QFileInfoList children =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &child : children)
        if (!removeEntry(child))
            return false;
    return QDir().rmdir(entry.absoluteFilePath());
}

const QDir::Filters everyEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The path as the file system lists it: on a volume that folds case each existing part is spelled
// as its folder holds it, not as it was typed.
QString listedSpelling(const QString &path)
{
    // Expects an absolute path and rebuilds it from the root down, so each part is looked up in a
    // parent already spelled as listed. With a folder "Output" on a volume that folds case,
    // "/data/output" becomes "/data/Output".
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString spelled;
    for (const QString &part : parts) {
        const QString parent = spelled.isEmpty() ? QStringLiteral("/") : spelled;
        QString name = part;
        const QStringList listed = QDir(parent).entryList(everyEntry);
        // Only a name that opens without being listed is another spelling of an entry.
        if (!listed.contains(part) && QFileInfo::exists(QDir(parent).filePath(part))) {
            for (const QString &entry : listed) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    break;
                }
            }
        }
        spelled += QLatin1Char('/') + name;
    }
    return spelled.isEmpty() ? QStringLiteral("/") : spelled;
}

// Folders together with every folder above them, known by identity (a bind mount, a link or
// another spelling of one is the same folder) and by the name their volume compares.
class Ancestry
{
public:
    void add(const QString &folder)
    {
        // Walks up from the path as given and from the one with its links resolved, as the two can
        // have different parents. The second is empty for a missing folder, and its walk then does
        // not start.
        for (const QString &start :
             { QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), QFileInfo(folder).canonicalFilePath() }) {
            for (QString at = start; !at.isEmpty();) {
                // Every walk goes on up to the root or to a path seen before, so the folders above
                // this one are already recorded.
                if (m_walked.contains(at))
                    break;
                m_walked.insert(at);
                if (const ZvFileIdentity identity = ZvFileIdentity::of(at); identity.exists)
                    m_identities.insert(identity);
                const QString parent = QFileInfo(at).absolutePath();
                // The root is its own parent, which ends the walk.
                at = parent == at ? QString() : parent;
            }
        }
        // Kept for missing folders too, which add no identity of their own.
        m_keys << ZvOutputPaths::nameKey(folder, &m_folds);
    }
    // Whether folder is one of them or above one.
    bool holds(const QString &folder)
    {
        // Identity finds the folder under another path; the names below cover what has no
        // identity. After adding "/data/car/pics", "/data/car" is held but "/data/car/pics/raw" is
        // not.
        if (const ZvFileIdentity identity = ZvFileIdentity::of(folder);
            identity.exists && m_identities.contains(identity))
            return true;
        const QString key = ZvOutputPaths::nameKey(folder, &m_folds);
        return std::any_of(m_keys.cbegin(), m_keys.cend(),
                           [&key](const QString &held) { return ZvOutputPaths::isInsideOrEqual(held, key); });
    }

private:
    // Paths already climbed, the identities found on the way, and one name key for each added
    // folder.
    QSet<QString> m_walked;
    QSet<ZvFileIdentity> m_identities;
    QStringList m_keys;
    QHash<QString, bool> m_folds;
};

// The folders of what the project reads: its file, its pictures, each output's skin and assets,
// the translation catalogues and the hotspots' media. Pictures count also while they are gone.
QStringList sourceFolders(const ZvObjectProject &project)
{
    QStringList files; // those that count only where they are
    // Entries put here directly count whether they exist or not; those in files are filtered at
    // the end.
    QStringList folders{ project.basePath(true) };
    if (!project.projectFilename().isEmpty())
        folders << QFileInfo(project.projectFilename()).absolutePath();
    for (const QSharedPointer<ZvObjectImage> &image : std::as_const(project.images))
        if (image && !image->fileName.isEmpty())
            folders << QFileInfo(image->expandFilename()).absolutePath();
    if (project.config && project.config->output) {
        for (RdvConfigObjectOutputItem *item : std::as_const(project.config->output->items)) {
            const auto *html = qobject_cast<const RdvConfigObjectOutputHtmlCss *>(item);
            if (!html)
                continue;
            // A copy of the name, since completing it changes the string in place.
            if (QString skin = html->skinFile(); !skin.isEmpty()) {
                project.completeSkinFilename(skin, false);
                files << skin;
            }
            for (const QString &asset : html->assets())
                files << project.expandFilename(asset, true);
        }
    }
    files << project.expandFilename(project.outputTranslationsPath(), true);
    if (project.config && project.config->hotspots) {
        for (const RdvConfigObjectHotspotItem *hotspot : std::as_const(project.config->hotspots->items)) {
            if (!hotspot->url().isEmpty() && !hotspot->url().contains(QLatin1String("://")))
                files << ZvOutputPaths::hotspotMedium(project, hotspot->url());
            if (!hotspot->customImage().isEmpty())
                files << project.expandFilename(hotspot->customImage(), true);
        }
    }
    // Names that start with a colon are Qt resources inside the program, not files on disk. A
    // folder counts as itself, a file by the folder it lies in: "/p/assets/logo.png" adds
    // "/p/assets".
    for (const QString &file : std::as_const(files)) {
        const QFileInfo info(file);
        if (!file.isEmpty() && !file.startsWith(QLatin1Char(':')) && info.exists())
            folders << (info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    }
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders;
}

} // namespace

ZvResult<QString> target(const ZvObjectProject &project, const QString &shownFolder)
{
    // All checks below and the returned path use this one spelling, so what was checked is also
    // what gets erased.
    const QString folder = listedSpelling(ZvOutputPaths::comparable(ZvOutputPaths::expandFolder(project, shownFolder)));
    const ZvFileIdentity identity = ZvFileIdentity::of(folder);
    // The identity test also catches the root reached by another path, which the name tests would
    // miss.
    if (QDir(folder).isRoot() || folder == QLatin1String("/") ||
        (identity.exists && identity == ZvFileIdentity::of(QStringLiteral("/"))))
        return ZvError(trErase("You cannot erase the output directory, since it is the root path of your system!"));
    // A sequence project's images may lie apart from its file.
    Ancestry sources;
    // Refuses a source folder and everything above it. A folder inside the project that holds none
    // of the sources passes, as the usual output folder does.
    for (const QString &held : sourceFolders(project))
        sources.add(held);
    if (sources.holds(folder))
        return ZvError(trErase("You cannot erase the output directory, since it contains the project files!"));
    Ancestry home;
    home.add(QDir::homePath());
    // Covers the home folder and those above it, not what lies inside.
    bool own = home.holds(folder);
    // These places are refused only themselves: a "car/output" folder inside the documents folder
    // is not stopped here.
    for (QStandardPaths::StandardLocation location :
         { QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation, QStandardPaths::PicturesLocation,
           QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation, QStandardPaths::MoviesLocation }) {
        for (const QString &place : QStandardPaths::standardLocations(location)) {
            const ZvFileIdentity placed = ZvFileIdentity::of(place);
            // A place that exists is compared by identity, so a link to it is recognised; one that
            // does not exist can only be compared by its path.
            own = own || (placed.exists ? placed == identity : ZvOutputPaths::comparable(place) == folder);
        }
    }
    if (own)
        return ZvError(trErase("You cannot erase the output directory, since it holds your own files:\n%1")
                           .arg(QDir::toNativeSeparators(folder)));
    return folder;
}

// Climbs from the folder to the root looking for the project's base folder by identity. With base
// "/p/car", "/p/car/output" meets it one step up and is inside; the base folder itself counts as
// inside too.
bool outsideProject(const ZvObjectProject &project, const QString &folder)
{
    const QString base = project.basePath(true);
    // Without a base folder there is nothing to be inside of.
    if (base.isEmpty())
        return true;
    const ZvFileIdentity own = ZvFileIdentity::of(base);
    for (QString at = QDir::cleanPath(folder); own.exists;) {
        if (ZvFileIdentity::of(at) == own)
            return false;
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at)
            break;
        at = parent;
    }
    // Decides by name when the climb found no match, which includes a base folder that does not
    // exist.
    return !ZvOutputPaths::isInsideOrEqual(ZvOutputPaths::nameKey(folder), ZvOutputPaths::nameKey(base));
}

ZvResult<> eraseContent(const QString &folder)
{
    const QDir dir(folder);
    // A missing folder is already empty, so this is a success.
    if (!dir.exists())
        return {};
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        // Ends at the first entry that stays. Entries before it are gone by then, so a failure can
        // leave the folder partly emptied. The folder itself is kept in either case.
        if (!removeEntry(entry))
            return ZvError(trErase("There has been a problem erasing the output folder!"));
    }
    return {};
}

// Applies to all later removals in the process until it is set again; an empty remover brings back
// real removal.
void setEntryRemoverForTesting(EntryRemover remover) { entryRemover() = std::move(remover); }

} // namespace ZvOutputErase
