#pragma once

#include "cloud/zvcloudreply.h"
#include "cloud/zvcloudrequest.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

class QNetworkAccessManager;
class ZvHttpServer;
class ZvloudAuthServerHandler;

// The one OAuth2 client of the maker's site and the cloud API: holds both token pairs, runs
// the token flows (authorization code with PKCE, password, refresh, revocation, the cloud
// token exchange) and sends every cloud request with the cloud access token.
// Lives on the GUI thread; the redirect handler reaches the guarded fields from the preview
// server's connection threads, so every read and write of them takes tokenMutex.
class ZvloudAuth : public QObject
{
    Q_OBJECT
public:
    explicit ZvloudAuth(ZvHttpServer *server, QObject *parent = nullptr);
    ~ZvloudAuth() override;

    // The preview server was made anew: the redirect handler moves to it.
    void setServer(ZvHttpServer *server);
    ZvHttpServer *server() const;

    QString refreshToken(bool zvloud) const;
    // A token unfit for a header (see ZvCloudReply::isSafeToken) is refused: the token held
    // stays and false comes back. An empty token clears.
    bool setRefreshToken(const QString &token, bool zvloud);
    QString refreshTokenSecured(bool zvloud) const;
    void setRefreshTokenSecured(const QString &stored, bool zvloud);
    static QByteArray mergePad(const QByteArray &bytes);
    QString accessToken(bool zvloud) const;
    bool setAccessToken(const QString &token, bool zvloud);
    bool isConnected(bool zvloud) const;
    QString userAgent() const;
    bool requestPhotosRunning() const { return false; }

    QNetworkRequest createRequest(const QUrl &url, bool zvloud) const;
    // Answers longer than `limit` bytes fail (see ZvCloudReply).
    QNetworkReply *get(const QUrl &url, bool zvloud, qint64 limit = ZvCloudReply::JsonAnswerBytes);
    QNetworkReply *post(const QUrl &url, const QByteArray &body, bool zvloud,
                        qint64 limit = ZvCloudReply::JsonAnswerBytes);
    QNetworkReply *put(const QUrl &url, const QByteArray &body, bool zvloud,
                       qint64 limit = ZvCloudReply::JsonAnswerBytes);
    QNetworkReply *deleteResource(const QUrl &url, bool zvloud, qint64 limit = ZvCloudReply::JsonAnswerBytes);

    // outlivesSession: the request is not cancelled by a sign-out (the sign-out's own).
    ZvCloudRequestSPtr getZvloud(const QString &path, bool outlivesSession = false);
    ZvCloudRequestSPtr postZvloud(const QString &path, const QByteArray &body,
                                  qint64 limit = ZvCloudReply::JsonAnswerBytes);
    ZvCloudRequestSPtr putZvloud(const QString &path, const QByteArray &body);
    ZvCloudRequestSPtr deleteZvloud(const QString &path);
    void handleReply(QNetworkReply *reply, ZvCloudRequestSPtr progress);

    QString redirectUri() const;
    void grant();
    bool parserTokens(const QByteArray &reply);
    ZvCloudRequestSPtr getTokenWithUsername(const QString &user, const QString &password);
    ZvCloudRequestSPtr requestApiToken();
    ZvCloudRequestSPtr refreshAccessToken(bool silent);
    ZvCloudRequestSPtr checkRefreshAccessToken(int seconds, bool silent);
    ZvCloudRequestSPtr refreshAccessZvloudToken();
    QDateTime expiresIn() const;
    void revoke();
    void zvloudRevoke();
    // Forgets every token, the code, the pending logins and the dashboard token at once, and
    // cancels every request in flight but the sign-out's own.
    void forgetAll();
    // The reply is aborted when the session ends, `before` first (watched replies all are).
    void endsWithSession(QNetworkReply *reply, std::function<void()> before = {});
    // Counts the sign-outs (forgetAll), so that an answer can tell it belongs to an ended session.
    quint64 session() const;

    void openCloudDashboard();

    // Used by the redirect handler on a connection thread. A pending state with a code is
    // accepted once: every pending state goes, the code exchange is posted to our thread.
    bool acceptRedirect(const QString &state, const QString &code);
    // The one-time dashboard token: checked and cleared under one lock. On success the
    // cloud access token (possibly empty) is given back.
    bool takeDashboardToken(const QString &token, QString *cloudAccessToken);
    int pendingLoginCount() const;

    QString siteUrl() const { return m_siteUrl; }
    QString apiUrl() const { return m_apiUrl; }
    QString dashboardUrl() const { return m_dashboardUrl; }
    QNetworkAccessManager *networkManager() const { return m_networkManager; }

    // Unanswered browser logins lapse after this time.
    static constexpr qint64 PendingLoginLifetimeMs = 10 * 60 * 1000;
    static constexpr int DefaultTransferTimeoutMs = 30000;

    // Seams for tests: the clock that expiry rules read, and the transfer timeout.
    static void setClockForTesting(std::function<QDateTime()> clock);
    static QDateTime now();
    static void setTransferTimeoutForTesting(int ms);
    static int transferTimeout();
    // Called when the login page must be raised and when the dashboard needs the preview
    // server running; the application sets them.
    static void setBringToFront(std::function<void()> hook);
    static void setOpenWebServer(std::function<void()> hook);
    static void bringToFront();

signals:
    void zevrinAuthenticated();
    void zvloudAuthenticated();
    void refreshed();
    void zvloudRefreshed();
    void revoked();
    void zvloudRevoked();
    void requestError(QNetworkReply::NetworkError code, QString message, QString details = QString());
    // Signed out: every request still in flight is being cancelled.
    void sessionEnded();

public slots:
    void getTokens();

private:
    struct PendingLogin
    {
        QString verifier;
        QDateTime issued;
    };
    using FormItems = QList<std::pair<QString, QString>>;

    QNetworkReply *watched(QNetworkReply *reply, qint64 limit);
    void keepPastSignOut(QNetworkReply *reply);
    QNetworkReply *sendForm(const QUrl &url, const FormItems &items, const QByteArray &authorization = {});
    static QString formDetails(const QByteArray &body, const FormItems &items);
    static void logFailedReply(QNetworkReply *reply, const QByteArray &body, const char *prefix);
    static QByteArray readAll(QNetworkReply *reply);
    void clearZevrinTokens();
    void expirePendingLogins();

    QString zevrinRefreshToken;
    QString zvloudRefreshToken;
    QString zevrinAccessToken;
    QString zvloudAccessToken;
    QString authorizationCode;
    QString codeVerifier;
    QHash<QString, PendingLogin> pendingStates;
    QDateTime expiry;
    mutable QMutex tokenMutex;
    QString clientSecret;
    QString clientId;
    QUrl authorizeUrl;
    QUrl tokenUrl;
    QUrl revokeUrl;
    QString m_siteUrl;
    QString m_apiUrl;
    QString m_dashboardUrl;
    QPointer<ZvHttpServer> m_server;
    QNetworkAccessManager *m_networkManager = nullptr;
    QString dashboardToken;
    quint64 m_session = 0;
    ZvloudAuthServerHandler *m_handler = nullptr;
};

using ZvloudAuthSPtr = QSharedPointer<ZvloudAuth>;
