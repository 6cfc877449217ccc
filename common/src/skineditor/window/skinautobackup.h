#pragma once

#include <QDateTime>
#include <QDir>
#include <QFileInfoList>
#include <QFuture>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

class Skin;
class ZvProject;

// The skin editor's backups. A copy of the skin is taken on the GUI thread and written on a
// worker through a temporary file that is renamed when complete; only then are the oldest
// backups pruned and the window's recovery record moved to the new file. A failed write
// deletes nothing and keeps the record on the last good backup.
class SkinAutoBackup : public QObject
{
    Q_OBJECT
public:
    explicit SkinAutoBackup(QObject *parent = nullptr);
    // Waits for a running write.
    ~SkinAutoBackup() override;

    // The clock of the backup names; tests set one.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();

    // "skin-yyyy-MM-dd(hh-mm-ss).zvsk", with "_n" before the suffix from the second one of a second.
    static QString backupName(const QDateTime &time, int n = 1);
    static bool isBackupName(const QString &name);
    // A free name for a backup taken at time in folder.
    static QString freeBackupPath(const QDir &folder, const QDateTime &time);
    // The regular files of the backup pattern, newest first; no folders, no links.
    static QFileInfoList backups(const QDir &folder);
    // Deletes the oldest backups until count are left, never keep. The number deleted.
    static int prune(const QDir &folder, int count, const QString &keep);
    // Deletes the temporary files that writes killed half-way left behind.
    static int removePartials(const QDir &folder);
    // The folder and count from the general settings (count at least 1).
    static QString backupFolder();
    static int backupCount();

    // Starts one backup of skin (editor file name fileName); false when one is still running.
    bool start(Skin *skin, const QString &fileName);
    bool isRunning() const { return m_running; }
    // Blocks until a running write has ended and been handled.
    void wait();

    QString lastGood; // the last backup written completely
    // The window's recovery record: "skineditor/recovery/<key>/" with file, backup, time, pid.
    QString recordKey;
    void removeRecord();

signals:
    void finished(bool written, QString path);

private:
    void handleFinished();

    QFuture<int> m_job;
    bool m_running = false;
    quint64 m_serial = 0;
    QSharedPointer<Skin> m_copy;
    QString m_path;
    QString m_fileName;
    int m_result = -1;
};

// A record of a window whose process is gone, offered at start-up.
struct SkinRecoveryRecord
{
    QString key;
    QString fileName; // the skin file the window edited, empty for an untitled skin
    QString backup;
    QDateTime time;
    qint64 pid = 0;
};

namespace SkinRecovery {
// Records left by processes that are gone, whose backup lies in the backup folder and loads.
// Partial backup files are removed on the way; records that cannot be offered are forgotten.
QList<SkinRecoveryRecord> pendingRecords();
void forget(const QString &key);
} // namespace SkinRecovery
