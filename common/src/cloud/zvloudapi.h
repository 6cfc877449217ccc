#pragma once

#include "cloud/zvcloudrequest.h"
#include "cloud/zvloudaccount.h"
#include "cloud/zvloudauth.h"
#include "cloud/zvloudproject.h"
#include "cloud/zvtokenstore.h"

#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

#include <atomic>
#include <utility>

class ZvProject;
using ZvProjectSPtr = QSharedPointer<ZvProject>;

// The cloud's REST client for accounts, limits, the profile and projects. Its own reply
// handler runs before any caller's, so callers see the refreshed records. Every request it returns
// ends with done(result), also one refused before it is sent (no client, an id unfit for an
// address); only the preview download says by a null one that it starts none.
class ZvloudApi : public QObject
{
    Q_OBJECT
public:
    ZvloudApi();

    ZvCloudRequestSPtr addProject(ZvloudAccountSPtr account, ZvProjectSPtr project, const QString &folder);
    ZvCloudRequestSPtr getProject(ZvProjectSPtr project);
    ZvCloudRequestSPtr updateProject(ZvProjectSPtr project);
    ZvCloudRequestSPtr updateStatsProject(const QString &id);
    ZvCloudRequestSPtr updateStatsProject(ZvProjectSPtr project);
    ZvCloudRequestSPtr invalidateProject(ZvProjectSPtr project);
    ZvCloudRequestSPtr deleteProject(const QString &id);
    ZvCloudRequestSPtr deleteProject(ZvProjectSPtr project);
    ZvCloudRequestSPtr getFileInfo(const QString &projectId, const QStringList &files);
    // Streams the file as the body of one POST to the project's upload path. The digest (lower-case
    // hex SHA-256 of the file) goes in "X-Content-SHA256"; when empty it is computed on a worker.
    ZvCloudRequestSPtr uploadFile(const QString &localFile, const QString &remotePath, ZvProjectSPtr project,
                                  const QString &sha256 = QString());
    ZvCloudRequestSPtr updateAccountLimit(ZvloudAccountSPtr account);
    ZvCloudRequestSPtr updateSubscriptions(ZvloudAccountSPtr account);
    ZvCloudRequestSPtr testConnection();
    ZvCloudRequestSPtr updateProfileInformation();
    void logout();
    ZvCloudRequestSPtr generatePatch(const QImage &image, const QImage &mask, const QJsonObject &options);
    // Null when no download starts (one runs or failed already, the project or client is gone): a
    // view asks again on every repaint, and a failure each time would repaint again.
    ZvCloudRequestSPtr getPhotoThumbnail(const QString &projectId);
    QJsonObject getProjectData(ZvProjectSPtr project) const;

    ZvloudAccountSPtr findAccount(const QString &id) const;
    void setCurrentAccount(ZvloudAccountSPtr account);

    // Name and label of the current account, kept for the preview server's threads.
    std::pair<QString, QString> currentAccountNames() const;
    // Signed out: accounts, projects and the current and default account go, with their signals.
    void clearSession();

    // An id that may stand as one path segment: letters, digits, "-", "_" and ".", not "."
    // or "..", not empty. Anything else sends nothing.
    static bool isSafeId(const QString &id);
    // The remote path with each segment percent-encoded, or empty when it is absolute, holds an
    // empty, "." or ".." segment or a backslash.
    static QString encodeRemotePath(const QString &remotePath);
    static QString sha256File(const QString &path, const std::atomic<bool> *cancel = nullptr);
    static constexpr int DefaultUploadTimeoutMs = 60000;
    static void setUploadTimeoutForTesting(int ms);
    // Preview images larger than this are not read.
    static constexpr qint64 MaxPreviewBytes = 8 * 1024 * 1024;
    // A generated patch comes back as a picture inside JSON.
    static constexpr qint64 MaxPatchAnswerBytes = 64 * 1024 * 1024;

    QString username;
    ZvloudAccountSPtr defaultAccount;
    ZvloudAccountSPtr currentAccount;
    QJsonObject config;
    QMap<QString, ZvloudProjectSPtr> projects;
    QList<ZvloudAccountSPtr> accounts;

signals:
    void projectsUpdated();
    void accountsUpdated();
    void accountLimitUpdated(ZvloudAccountSPtr account);
    void currentAccountChanged(ZvloudAccountSPtr account);
    void updateSub();
    // The logout's clean-up has ended.
    void loggedOut();

public slots:
    ZvCloudRequestSPtr requestProjectList();
    ZvCloudRequestSPtr requestAccountList();
    void slotUpdateSub();

private:
    static QString segment(const QString &id);
    ZvCloudRequestSPtr send(const char *method, const QString &path, const QByteArray &body = QByteArray());
    void keepCurrentAccountNames();
    // The login client's session now, and whether an answer sent in `session` still belongs.
    static quint64 session();
    static bool isCurrent(quint64 session);

    mutable QMutex m_namesMutex;
    std::pair<QString, QString> m_currentNames;
};

using ZvloudApiSPtr = QSharedPointer<ZvloudApi>;

// The one login client and REST client of the run; null until the cloud is first used.
extern QSharedPointer<ZvloudAuth> zvloudAuth;
extern QSharedPointer<ZvloudApi> zvapi;
// Where the refresh tokens are kept; the logout empties it.
extern QPointer<ZvTokenStore> zvloudTokenStore;
