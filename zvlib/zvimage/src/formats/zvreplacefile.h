#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Writes a file as QSaveFile does, through a temporary in its folder that takes the file's name
// only once complete (an unnamed one where the file system allows, so a crash leaves nothing
// behind), but without waiting for the disk: for many small files whose writer makes them
// durable with one syncFiles() before anything that claims them is written. An existing file
// keeps its permissions until it is replaced.
class ZvReplaceFile : public QFile
{
public:
    explicit ZvReplaceFile(const QString &path);
    ~ZvReplaceFile() override; // an uncommitted temporary goes
    ZvReplaceFile(const ZvReplaceFile &) = delete;
    ZvReplaceFile &operator=(const ZvReplaceFile &) = delete;

    // Write only.
    bool open(OpenMode mode) override;
    // Puts the written bytes in place of the file; false (and the old file left) on any
    // write error or a cancel.
    bool commit();
    void cancelWriting();

    // Waits until the files and their names in their folders are on the disk, many at once
    // (the file system then commits them together); false when one cannot be synced.
    static bool syncFiles(const QStringList &paths);

private:
    void discard();

    QString m_target;
    QByteArray m_named; // the temporary's name when it has one
    bool m_canceled = false;
};
