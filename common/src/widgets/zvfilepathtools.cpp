/*
 * Converts paths between their stored relative form and full paths, runs the choosers and judges
 * drags for the path editors. On the way to a dialog a value passes resolve, startFolder and
 * existingStart; the choice comes back through relativeToBase for a file or chosenFolder for a
 * folder. A cancelled chooser returns an empty result, which callers have to test before storing
 * it. The functions share no state, so base folder, filter and flags are handed in with the calls
 * that need them.
 */
#include "widgets/zvfilepathtools.h"

#include "commonwidgets/zvfiledialogoptions.h"
#include "commonwidgets/zvmodalseam.h"
#include "system/zvsystemtools.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "widgets/zvdialogtools.h"

ZvFilePathOptions::~ZvFilePathOptions()
{
    if (browseButton && browseButton != m_ownBrowseButton && !browseButton->parent())
        delete browseButton;
    // A placed button has a parent, which deletes it, so the parent test keeps it from being
    // deleted here as well.
    if (m_ownBrowseButton && !m_ownBrowseButton->parent())
        delete m_ownBrowseButton.data();
}

namespace ZvFilePath {

// With base "/data/project", "/data/project/a.xml" becomes "a.xml" and "/data/b.xml" becomes
// "../b.xml". "/b.xml" would need "../../b.xml" and is therefore returned unchanged.
QString relativeToBase(const QString &path, const QString &base, bool absolutePaths, bool folderDot)
{
    const QDir dir(base);
    QString candidate = absolutePaths ? dir.absoluteFilePath(path) : dir.relativeFilePath(path);
    // Without the dot, a folder that comes out empty would read as no value at all.
    if (candidate.isEmpty() && folderDot)
        candidate = QStringLiteral(".");
    // Tested for absolutePaths too: without a usable base the path is returned as given, even if
    // it is relative.
    if (base.isEmpty() || base.startsWith(QLatin1Char(':')) || dir.isRelative() ||
        candidate.startsWith(QLatin1String("../..")))
        return path;
    return candidate;
}

// Absolute and empty values pass through, as does any value when base is empty. Base "/data" and
// "../b.xml" give "/data/../b.xml", with the dots left in. A web address counts as relative here,
// so callers test for "://" first.
QString resolve(const QString &value, const QString &base)
{
    QString resolved = QDir::fromNativeSeparators(value);
    if (!resolved.isEmpty() && QDir::isRelativePath(resolved) && !base.isEmpty())
        resolved = base + (base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + resolved;
    return resolved;
}

QString startFolder(const QString &start)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (start.isEmpty())
        return documents;
    // A value resolved against a proper base is absolute by now; a relative one remains when the
    // base was empty or relative itself.
    if (QDir::isRelativePath(start))
        return QDir::cleanPath(QDir(documents).filePath(start));
    return start;
}

QString existingStart(const QString &start, bool keepFileName)
{
    if (start.isEmpty() || start.startsWith(QLatin1Char(':')))
        return start;
    const QFileInfo info(start);
    // When saving, the file need not exist yet; keeping start lets the dialog offer its name.
    if (info.exists() || (keepFileName && info.absoluteDir().exists()))
        return start;
    QDir folder = info.absoluteDir();
    // Climbs one folder at a time. If just "/data" exists, "/data/gone/sub/a.xml" goes from
    // "/data/gone/sub" over "/data/gone" to "/data". The root test ends the loop, as the root has
    // no folder above it.
    while (!folder.exists() && !folder.isRoot())
        folder.setPath(QFileInfo(folder.absolutePath()).absolutePath());
    // Even the root can be missing, as with a drive that is no longer there; the home folder is
    // used then.
    return folder.exists() ? folder.absolutePath() : QDir::homePath();
}

QString chosenFolder(const QString &folder, const QString &base, bool absolutePaths)
{
    // A file name inside the folder makes the folder equal to base come out as ".".
    const QString dummy = QStringLiteral("%1dummy.xml")
                              .arg(folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")));
    // With base "/data", folder "/data/maps" gives "maps/dummy.xml" and so "maps", while "/data"
    // itself gives "dummy.xml" and so ".".
    const QFileInfo info(relativeToBase(dummy, base, absolutePaths));
    return absolutePaths ? info.absolutePath() : info.path();
}

QString chooseFolder(QWidget *parent, const QString &caption, const QString &start)
{
    QFileDialog dialog(parent, caption, existingStart(start, false));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly);
    // constFirst needs a non-empty list, hence the second test.
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString chooseFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                   bool openExisting)
{
    // A save dialog may keep a name that does not exist yet, an open dialog may not, so the flag
    // is inverted.
    QFileDialog dialog(parent, caption, existingStart(start, !openExisting), filter);
    dialog.setOptions(zvFileDialogOptions());
    if (openExisting) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QStringList chooseFiles(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
{
    QFileDialog dialog(parent, caption, existingStart(start, false), filter);
    dialog.setOptions(zvFileDialogOptions());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

QStringList filterPatterns(const QString &filter)
{
    QStringList patterns;
    if (filter.isEmpty())
        return patterns;
    for (const QString &part : filter.split(QStringLiteral(";;"), Qt::KeepEmptyParts))
        patterns += zv_clean_filter_list(part);
    // Filter entries often share a pattern: "A (*.a);;B (*.a *.b)" leaves "*.a" and "*.b".
    patterns.removeDuplicates();
    return patterns;
}

// Further URLs are ignored. Null data or an empty list gives an invalid URL, which callers test
// with isValid.
QUrl firstUrl(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return QUrl();
    return resolveMacFileUrl(mime->urls().constFirst());
}

// An empty filter yields no patterns, so such a drag is refused.
void acceptMatchingDrag(QDragEnterEvent *event, const QString &filter)
{
    const QUrl url = firstUrl(event->mimeData());
    if (!url.isValid())
        return;
    // A web URL has no local path, so its name is empty and passes just for a pattern like "*".
    const QString name = QFileInfo(url.toLocalFile()).fileName();
    for (const QString &pattern : filterPatterns(filter)) {
        // The pattern has to cover the whole name, in any case: "*.jpg" accepts "PHOTO.JPG".
        if (QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive).match(name).hasMatch()) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            return;
        }
    }
    event->ignore();
}

QUrl acceptDrop(QDropEvent *event)
{
    const QUrl url = firstUrl(event->mimeData());
    if (url.isValid()) {
        // Forces a copy, so that the source does not treat the drop as a move and remove its file.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    return url;
}

QString openInFinderText() { return QCoreApplication::translate("System", "Open in Finder"); }

namespace {

// Opens the address if its scheme is in the list and otherwise does nothing, without telling the
// caller. An address with no scheme matches no entry either.
void openWithSchemes(const QString &address, std::initializer_list<QLatin1String> schemes)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    for (const QLatin1String &allowed : schemes) {
        if (scheme == allowed) {
            QDesktopServices::openUrl(url);
            return;
        }
    }
}

} // namespace

void openWebAddress(const QString &address)
{
    openWithSchemes(address, { QLatin1String("http"), QLatin1String("https") });
}

void openDesktopLink(const QString &link)
{
    openWithSchemes(link, { QLatin1String("http"), QLatin1String("https"), QLatin1String("mailto") });
}

} // namespace ZvFilePath
