#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>

#include <functional>
#include <utility>

class QThread;
class ZvCloudSimulatorServer;

// Stands in for the maker's sign-in site, the cloud API, the dashboard and the account page on
// 127.0.0.1, on a thread of its own. State is in memory; every token and code it issues begins
// with TokenPrefix, so leak checks can look for them. Tests script failures per route.
class ZvCloudSimulator
{
public:
    static constexpr const char *TokenPrefix = "zvsim-";

    struct User
    {
        QString name;
        QString password;
        QString defaultAccount;
    };

    // A scripted answer for a route. status 0 keeps the normal answer (after delayMs).
    struct Script
    {
        int status = 0;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<std::pair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        bool stall = false;    // read the request, never answer
        int trickleMs = 0;     // the body goes out 16 bytes at a time, one piece per interval
        qint64 fillBytes = 0;  // spaces after the body, made as the client reads them
        bool noLength = false; // no Content-Length: the body ends when the connection closes
        bool chunked = false;  // sent in chunks, without a length
        int times = -1;        // how many requests it answers; -1 for ever
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QString query;
        QList<QByteArray> headerNames;
        qint64 bodyLength = 0;
    };

    ZvCloudSimulator();
    ~ZvCloudSimulator();

    bool start();
    // Closes the listener: later requests find nothing listening.
    void stop();
    QUrl url() const;
    quint16 port() const;

    // The client id and secret the site expects; an empty secret accepts none.
    void setClient(const QString &id, const QString &secret);
    void addUser(const User &user);
    void addAccount(const QJsonObject &account);
    void setAccountLimits(const QString &accountId, const QJsonObject &limits);
    void addProject(const QString &accountId, const QJsonObject &project);
    void setHostedFile(const QString &path, const QByteArray &bytes);

    // Answers of the authorize route: an error instead of a code (empty: codes again).
    void setAuthorizeError(const QString &error);
    void setAccessTokenLifetime(int seconds);
    void expireAccessTokens();
    void script(const QString &path, const Script &script);
    void clearScripts();

    // Where a project's stored files are served to anyone, as published pages are.
    QString publicUrl(const QString &projectId) const;
    // Stored uploads of a project: remote path to bytes.
    QMap<QString, QByteArray> files(const QString &projectId) const;
    void setFile(const QString &projectId, const QString &path, const QByteArray &bytes, const QDateTime &modified);
    // The file query answers without "sha256".
    void setDigestsInFileInfo(bool on);
    // The next `times` uploads are cut after `bytes` bytes of their body.
    void cutUploads(qint64 bytes, int times);
    // Uploads are read at this rate; 0 reads them as fast as they come.
    void throttleUploads(qint64 bytesPerSecond);
    // Upload bodies are digested as they arrive and dropped, so that large uploads cost the
    // simulator no memory; the cloud then lists their size and digest, and files() holds them empty.
    void discardBodies(bool on);
    bool discardsBodies() const;
    // Uploads whose headers arrived and that are not answered yet; the highest count seen.
    int uploadsInFlight() const;
    int peakUploadsInFlight() const;
    // "begin <path>" and "end <path>" of every upload, in order.
    QStringList uploadEvents() const;
    // Used by the server thread.
    bool uploadBegins(const QString &path, qint64 *cutAfter, qint64 *bytesPerSecond);
    void uploadEnds(const QString &path);

    QList<Request> requestLog() const;
    QStringList requestPaths() const;
    // Every token, code and secret it handed out.
    QStringList issuedSecrets() const;
    // The decoded query of every authorize request, in order.
    QList<QList<std::pair<QString, QString>>> authorizeRequests() const;
    // The decoded form or JSON fields of the last request to a path.
    QMap<QString, QString> lastFields(const QString &path) const;
    QList<std::pair<QByteArray, QByteArray>> lastHeaders(const QString &path) const;
    QByteArray lastBody(const QString &path) const;
    // What went against the rules of the exchange (a token in an address, a wrong verifier...).
    QStringList violations() const;
    int countOf(const QString &path) const;
    QStringList validTokens(const QString &kind) const;
    void clearLog();

    // Used by the server thread.
    struct Incoming
    {
        QByteArray method;
        QString path;
        QString query;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Set for a body that was digested on arrival and not kept.
        qint64 streamedSize = -1;
        QByteArray streamedDigest;
        QByteArray header(const QByteArray &name) const;
    };
    struct Outgoing
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<std::pair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        bool stall = false;
        int trickleMs = 0;
        qint64 fillBytes = 0;
        bool noLength = false;
        bool chunked = false;
    };
    Outgoing handle(const Incoming &request);
    // The fillBytes written to clients so far, for the tests that check a client stopped reading.
    qint64 filledBytes() const { return m_filled.load(); }
    void addFilled(qint64 bytes) { m_filled += bytes; }

private:
    struct Token
    {
        QString kind; // "sa" site access, "sr" site refresh, "ca" cloud access, "cr" cloud refresh, "code"
        QString user;
        qint64 expiresMs = 0; // 0: never
        QString challenge;    // codes: the PKCE challenge and the redirect URI
        QString redirectUri;
    };

    QString issue(const QString &kind, const QString &user, qint64 lifetimeMs = 0);
    QString userOf(const Incoming &request, const QString &kind);
    Outgoing route(const Incoming &request);
    Outgoing oauth(const Incoming &request);
    Outgoing api(const Incoming &request, const QString &user);
    Outgoing tokenReply(const QString &user);
    Outgoing fileInfo(const QString &projectId, const QJsonObject &query);
    Outgoing storeUpload(const QString &projectId, const QString &path, const Incoming &request);

    mutable QMutex m_mutex;
    std::atomic<qint64> m_filled{ 0 };
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr; // lives on m_thread
    ZvCloudSimulatorServer *m_server = nullptr;
    quint16 m_port = 0;
    QString m_clientId;
    QString m_clientSecret;
    QList<User> m_users;
    QJsonArray m_accounts;
    QHash<QString, QJsonObject> m_limits;
    QHash<QString, QJsonArray> m_projects;
    QHash<QString, QByteArray> m_hosted;
    QString m_authorizeError;
    int m_accessLifetimeS = 3600;
    QHash<QString, Token> m_tokens;
    QStringList m_issued;
    QList<std::pair<QString, Script>> m_scripts;
    QList<Request> m_log;
    QList<QList<std::pair<QString, QString>>> m_authorize;
    QHash<QString, QMap<QString, QString>> m_lastFields;
    QHash<QString, QList<std::pair<QByteArray, QByteArray>>> m_lastHeaders;
    QHash<QString, QByteArray> m_lastBody;
    QStringList m_violations;
    int m_nextId = 1;
    struct StoredFile
    {
        QByteArray bytes;
        QDateTime modified;
        QString sha256; // kept, so that a large file query hashes nothing
        qint64 size = 0;
    };
    QHash<QString, QMap<QString, StoredFile>> m_files;
    bool m_digestsInFileInfo = true;
    qint64 m_cutAfter = -1;
    int m_cutTimes = 0;
    qint64 m_uploadRate = 0;
    bool m_discardBodies = false;
    int m_inFlight = 0;
    int m_peakInFlight = 0;
    QStringList m_uploadEvents;
};
