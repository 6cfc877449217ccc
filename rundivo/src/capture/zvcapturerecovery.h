#pragma once

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>

class ZvObjectImage;
class ZvObjectProject;
class ZvObjectProjectEditing;

// The pictures a capture run stored, kept in a store as each one is stored
// ("capture/recovery/<pid>-<n>": project file, process with its boot and start time, time,
// cells; synced with its folder), so that a crash of the application or a power cut before the
// project is saved loses none of them: the next open of that project (or the next start, for an
// untitled one) offers them back. A normal end of the program forgets
// the records it wrote; pictures on the disk are never removed.
// The store is a file of its own beside the settings: a worker syncs it for each picture, and a
// settings file being synced holds every reader of it, the GUI thread's included, until the
// disk is done.
namespace ZvCaptureRecovery {

// Where the records are kept (INI format).
QString storeFile();

struct Cell
{
    int column = 0;
    int row = 0;
    int state = 0;
    QString file; // absolute
};

struct Record
{
    QString key;
    QString projectFile; // empty: an untitled project
    QDateTime time;
    QList<Cell> cells;
};

// What the record of the project's run says of a picture stored for the grid image. Made on the
// GUI thread.
struct Entry
{
    QString key;
    QString projectFile; // absolute; empty: an untitled project
    Cell cell;
    QString store; // storeFile(), read on the GUI thread
};
Entry entry(const ZvObjectProject &project, const QSharedPointer<ZvObjectImage> &image, const QString &file);
// Writes the entry to the store at once, which syncs it: on any thread, one entry of a record
// at a time.
void write(const Entry &entry);
// Records of runs that are gone (no process of that id, boot and start time), for that project
// file (empty: untitled projects), with only the cells whose picture is on the disk and not
// already where the project names it; records with nothing left are forgotten here.
QList<Record> pending(const ZvObjectProject &project, const QString &projectFile);
// Puts the record's pictures into the project's grid, one undo step each; how many.
int restore(const Record &record, ZvObjectProject &project, ZvObjectProjectEditing &editing);
void forget(const QString &key);
// This program's own records (its normal end).
void forgetOwn();

} // namespace ZvCaptureRecovery
