#pragma once

#include <QHash>
#include <QString>

#include <functional>

class RdvConfigObjectOutputItem;
class ZvProject;

// Where an output item writes, worked out in one place for the writer, the Output dock, its
// erase and the preview. The item stores file names; they are expanded with the project's
// variables and, when relative, taken against the project folder (an unsaved project has none:
// they stay relative, so the working folder takes them).
namespace ZvOutputPaths {

// An output's paths, worked out once for one export: its steps read them from here rather
// than expanding the item's names again.
struct Resolved
{
    QString configuration; // the player configuration file
    QString folder;        // its folder
    bool writesPage = false;
    QString page;        // the page, also when it is off
    QString pageFolder;  // the page's folder
    QString scripts;     // where the player and skin scripts go: the page's folder, else folder
    QString mainFile;    // the file a viewer opens
    QString views;       // the views' name, variables expanded, as the configuration gives it
    QString viewsFolder; // the same, absolute

    // A name of the output (variables expanded) taken against its folder, or against the page's.
    QString inFolder(const QString &name) const;
    QString inPageFolder(const QString &name) const;
};
Resolved resolve(const ZvProject &project, const RdvConfigObjectOutputItem &item);

// The player configuration file.
QString configurationFile(const ZvProject &project, const RdvConfigObjectOutputItem &item);
// The output folder: the folder of the configuration file, absolute.
QString folder(const ZvProject &project, const RdvConfigObjectOutputItem &item);
// Whether the output writes its page (an item without page settings does).
bool writesPage(const RdvConfigObjectOutputItem &item);
// The page ("output/index.html" for an item without page settings).
QString pageFile(const ZvProject &project, const RdvConfigObjectOutputItem &item);
// The file a viewer opens: the page, or the configuration file when the page is off.
QString mainFile(const ZvProject &project, const RdvConfigObjectOutputItem &item);
// A folder typed for an output (either separator), expanded as the item's names are.
QString expandFolder(const ZvProject &project, const QString &typed);
// A hotspot's medium as the project or a catalogue names it: its variables are left alone, and a
// relative name is taken against the project folder, as a picture's is.
QString hotspotMedium(const ZvProject &project, const QString &name);

// The canonical path where it exists, else the cleaned absolute path: how output paths compare.
QString comparable(const QString &path);
// Whether names in an existing folder are compared without regard to case (a volume that folds
// case: FAT, exFAT, some network shares): another spelling of an entry opens while the listing
// holds no such entry. Inode numbers tell nothing here: some volumes give each spelling its own.
bool foldsCase(const QString &folder);
// Tests: whether a name opens, in place of asking the file system; an empty function ends it.
void setOpensForTesting(std::function<bool(const QString &path)> opens);
// How the file system compares the name: the canonical path of its nearest existing folder and
// the rest of the name, folded where that folder folds case. folds, when given, keeps what was
// found for each folder.
QString nameKey(const QString &path, QHash<QString, bool> *folds = nullptr);
// What tells the file apart on its file system: its device and inode where it exists, else its
// nameKey(). Two names of one file have the same.
QString fileKey(const QString &path);
// Whether path is folder or lies below it; both as comparable() gives them.
bool isInsideOrEqual(const QString &path, const QString &folder);

} // namespace ZvOutputPaths
