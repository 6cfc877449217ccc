#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QPushButton;
class QUrl;
class QWidget;

// The settings both file path editors take; the owner writes them after construction.
struct ZvFilePathOptions
{
    QString baseFolder; // relative paths are resolved against it and chosen ones made relative to it
    QString dialogCaption;
    QString filter;                      // "Name (*.a *.b);;...": the chooser's filter and the accepted drops
    QPushButton *browseButton = nullptr; // "Open...", placed by the owner or replaced by one of its own
    bool folderMode = false;             // the value is a folder
    bool openExisting = true;            // file mode: an existing file to open; false: a name to save
    bool absolutePaths = false;          // chosen paths are stored absolute

    // A button the owner never placed goes with its editor, the editor's own one also when the
    // owner put another in its place.
    ~ZvFilePathOptions();

protected:
    // The button the editor made; browseButton starts as this one.
    QPointer<QPushButton> m_ownBrowseButton;
};

// The rules both file path editors share.
namespace ZvFilePath {

// A chosen path, relative to base when it lies in base's parent folder (or absolute when
// absolutePaths); unchanged when base is empty, a resource path or relative.
QString relativeToBase(const QString &path, const QString &base, bool absolutePaths, bool folderDot = false);
// A stored value completed against base (not cleaned).
QString resolve(const QString &value, const QString &base);
// Where a chooser opens: empty means the documents folder, relative is taken from there.
QString startFolder(const QString &start);
// Where a file dialog opens for start: start itself when it exists, else (with keepFileName)
// start when its folder exists, else the nearest folder above it that exists. A dialog given a
// folder that does not exist would offer its name as the name to choose.
QString existingStart(const QString &start, bool keepFileName);
// The folder a folder chooser returned, as stored (relative to base unless absolutePaths).
QString chosenFolder(const QString &folder, const QString &base, bool absolutePaths);

// Runs a folder chooser; empty on cancel.
QString chooseFolder(QWidget *parent, const QString &caption, const QString &start);
// Runs an open or save chooser with the application's file-dialog options; empty on cancel.
QString chooseFile(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                   bool openExisting);
// Runs an open chooser for several existing files, with the application's file-dialog options;
// the chosen paths, none on cancel.
QStringList chooseFiles(QWidget *parent, const QString &caption, const QString &start, const QString &filter);

// The wildcard patterns of a whole filter ("A (*.a);;B (*.b)").
QStringList filterPatterns(const QString &filter);
// The first dragged URL, resolved; invalid when there is none.
QUrl firstUrl(const QMimeData *mime);
// Accepts the drag when the first file's name matches one of the filter's patterns.
void acceptMatchingDrag(QDragEnterEvent *event, const QString &filter);
// Takes a drop as a copy; the first URL, or an invalid one (drop refused) when there is none.
QUrl acceptDrop(QDropEvent *event);

// The reveal entry of the context menus.
QString openInFinderText();
// Hands the desktop a web address; other schemes are ignored.
void openWebAddress(const QString &address);
// Hands the desktop a link of a label: web and mail addresses only, other schemes are ignored.
void openDesktopLink(const QString &link);

} // namespace ZvFilePath
