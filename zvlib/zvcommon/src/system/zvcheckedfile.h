#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "system/zvresult.h"

// The one way files are written: through a temporary in the target's folder (an unnamed one
// where the file system allows, so a crash leaves nothing behind) that takes the target's name
// only once every write has gone through, its size is what was written and, unless the caller
// syncs many files at once, its bytes are on the disk. Anything else leaves the old file as it
// was and answers why in the user's words ("The disk is full: could not write /a/b.js").
// An existing file keeps its permissions; a symbolic link keeps linking and its target is
// replaced. A write guard over the thread (ZvWriteGuard) may refuse the file before anything
// is written; the copy's source is named to it as read.
class ZvCheckedFile : public QFile
{
public:
    enum Durability {
        // The bytes and the name are on the disk before commit() answers.
        Synced,
        // For many small files: the caller makes them durable with syncFolders() before
        // anything that claims them is written.
        Unsynced,
    };

    explicit ZvCheckedFile(const QString &path, Durability durability = Synced);
    ~ZvCheckedFile() override; // an uncommitted temporary goes
    ZvCheckedFile(const ZvCheckedFile &) = delete;
    ZvCheckedFile &operator=(const ZvCheckedFile &) = delete;

    // Write only (Truncate and Text are accepted and change nothing).
    bool open(OpenMode mode) override;
    // Puts the written bytes in place of the file; on any failure or a cancel the old file stays.
    ZvResult<> commit();
    void cancelWriting();
    // The first failure of open() or of a write, in the user's words; empty while all went well.
    QString failure() const { return m_failure; }
    QString target() const { return m_target; }

    // Whether this thread's write guard (see ZvWriteGuard) lets a file be put under path by
    // other means (a rename); its refusal when not. open() asks it for every file.
    static ZvResult<> mayWrite(const QString &path);
    // The whole file in one go.
    static ZvResult<> writeFile(const QString &path, const QByteArray &bytes, Durability durability = Synced);
    // A copy of source under target.
    static ZvResult<> copyFile(const QString &source, const QString &target, Durability durability = Synced);
    // Makes files written Unsynced durable, with their names: one sync per file system holding
    // their folders, however many files there are.
    static ZvResult<> syncFolders(const QStringList &paths);
    // Durability of a file written by someone else (a downloaded picture, a moved file): its
    // bytes and its name.
    static ZvResult<> syncFile(const QString &path);

    // "The disk is full: could not write <path>" and the like for an errno value.
    static QString describe(int error, const QString &path);

    // Tests: writes to files whose name ends with suffix fail with error once that many bytes
    // of the file are written (error 0 ends it). Process-wide.
    static void failWritesForTesting(int error, const QString &suffix = QString(), qint64 after = 0);

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    void fail(int error);
    void discard();

    QString m_target;
    QByteArray m_named; // the temporary's name when it has one
    Durability m_durability;
    qint64 m_end = 0; // the end of what was written
    QString m_failure;
    bool m_canceled = false;
};
