#pragma once

#include "cloud/zvcloudrequest.h"
#include "cloud/zvloudapi.h"

#include <QDateTime>
#include <QDir>
#include <QFuture>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>

#include <atomic>
#include <memory>

// What the cloud reports about one stored file; an empty digest means the cloud gave none.
struct ZvFileInfo
{
    qint64 size = 0;
    QDateTime lastModified;
    QString sha256;
};

// What the last publish knew of each local file of one cloud project, so that unchanged files are
// neither read nor sent again. Written through a temporary file that is renamed.
class ZvloudPublishManifest
{
public:
    struct Entry
    {
        qint64 size = -1;
        qint64 mtimeNs = 0;
        QString digest;
        QString confirmed; // the digest the cloud last confirmed
        bool operator==(const Entry &other) const
        {
            return size == other.size && mtimeNs == other.mtimeNs && digest == other.digest &&
                   confirmed == other.confirmed;
        }
    };

    static QString pathFor(const QString &cloudProjectId);
    bool load(const QString &path);
    bool save(const QString &path) const;

    QHash<QString, Entry> entries;
    QSet<QString> confirmedSets;
    bool changed = false; // since it was loaded
};

// Brings the cloud copy of an output folder up to date: digests the files, asks the cloud what it
// holds, and uploads what differs, at most MaxInFlight at a time, each file up to three times.
class ZvloudUploadPass : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxInFlight = 8;
    static constexpr int Attempts = 3;

    // groups: group name to the absolute paths of its files, in export order.
    ZvloudUploadPass(const QDir &outputDir, const QMap<QString, QStringList> &groups, ZvProjectSPtr project);
    ~ZvloudUploadPass() override;

    static bool testFile(const QString &file, const QString &remotePath, const QMap<QString, ZvFileInfo> &remote,
                         const QString &localDigest = QString());
    // Current by size and digest, or without a digest by size and a strictly earlier time.
    static bool isCurrent(const ZvFileInfo &remote, qint64 size, qint64 mtimeNs, const QString &digest);
    static QMap<QString, ZvFileInfo> readFileInfo(const QJsonDocument &reply);
    static bool isTileGroup(const QString &group) { return group.startsWith(QLatin1String("tiles_")); }

    void setManifestPath(const QString &path) { m_manifestPath = path; }
    void start();
    void cancel();

    bool isCancelled() const { return m_cancel->load(); }
    QStringList errors() const { return m_errors; }
    QStringList uploaded() const { return m_uploaded; }
    QStringList queried() const { return m_queried; }
    int digestsRead() const { return m_digestsRead; }
    int peakInFlight() const { return m_peakInFlight; }

signals:
    void progress(int done, int total, const QString &label);
    // Success when every needed file was sent; else errors() one line each. A cancelled run
    // fails with no text: the user knows.
    void finished(const ZvResult<> &result);

private:
    struct Item
    {
        QString file;
        QString remote;
        QString group;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        QString digest;
        int attempts = 0;
    };

    // The items of a group's files that are sent or checked, in the group's order.
    QList<int> itemsOf(const QStringList &files) const;
    // The stated files: the ones the manifest does not know by size and time are digested.
    void digestFiles(QList<Item> candidates);
    void digestsDone();
    void sendFirstQuery();
    void query(const QStringList &remotes, const QStringList &onlyGroups);
    void decide(const QMap<QString, ZvFileInfo> &remote, const QStringList &onlyGroups);
    void pump();
    void startAttempt(int index);
    void attemptEnded(int index, const ZvCloudRequestSPtr &attempt, const ZvResult<> &result);
    void finish();

    QDir m_outputDir;
    QMap<QString, QStringList> m_groups;
    ZvProjectSPtr m_project;
    QString m_manifestPath;
    ZvloudPublishManifest m_manifest;
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    QList<Item> m_items;
    QList<int> m_toDigest;
    QFuture<void> m_digests;
    QHash<QString, int> m_byFile;
    QList<int> m_queue;
    int m_next = 0;
    int m_inFlight = 0;
    int m_peakInFlight = 0;
    bool m_queueDone = false;
    bool m_finished = false;
    bool m_refreshing = false;
    bool m_failed = false;
    QList<int> m_waitingForToken;
    QSet<QString> m_fastSets;
    QList<ZvCloudRequestSPtr> m_running;
    QStringList m_errors;
    QStringList m_uploaded;
    QStringList m_queried;
    QStringList m_fallbackSets;
    int m_digestsRead = 0;
    bool m_digestsDone = false;
    // The first query's answer when it came before the digests were done.
    std::shared_ptr<QMap<QString, ZvFileInfo>> m_firstReply;
};
