#pragma once

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QMetaMethod>
#include <QMimeDatabase>
#include <QMimeType>
#include <QMutex>
#include <QReadWriteLock>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <memory>

class ZvHttpServerHandler;
class ZvInflateIndex;
class ZvWebCientThread;

// Listener of the local preview server. Accepted connections go, in turn, to a few serving
// threads (one per core, at most eight), each an event loop over many connections. Holds what
// its connections share: the request handlers, the prefix and package tables, the HTTPS pair,
// the speed limit's clock and the bounds on connections. Connection threads read the tables
// as snapshots taken under a lock.
class ZvHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr int DefaultMaxConnections = 2048;
    static constexpr int DefaultMaxIdlePerClient = 512;
    static constexpr int DefaultHeadTimeout = 30000;     // ms for a whole request head (and body)
    static constexpr int DefaultProgressTimeout = 5000;  // ms in which a head must advance
    static constexpr int DefaultKeepAliveTimeout = 3000; // ms a kept connection waits for its next request
    static constexpr int DefaultMaxRequestsPerConnection = 1000;
    static constexpr int ListenBacklog = 1024;

    explicit ZvHttpServer(QObject *parent = nullptr);
    // Closes running connections and ends the serving threads.
    ~ZvHttpServer() override;

    // Request handlers, asked in the order added; not owned.
    void addHandler(ZvHttpServerHandler *handler);
    // Takes a handler out before its owner deletes it.
    void removeHandler(ZvHttpServerHandler *handler);
    QList<ZvHttpServerHandler *> handlers() const;
    // Offers a request to each handler in list order until one takes it (offer returns true).
    // removeHandler waits for offers in progress, so a removed handler may be deleted at once.
    bool offerToHandlers(const std::function<bool(ZvHttpServerHandler *)> &offer) const;

    // URL prefix -> absolute folder, package file or ":/doc"; a package is in both tables.
    void setPrefix(const QString &prefix, const QString &path);
    void setPackage(const QString &prefix, const QString &path);
    QMap<QString, QString> prefixes() const;
    QMap<QString, QString> packages() const;
    // Pages of a prefix with live reload on load the live-reload script; others are sent as stored.
    void setLiveReload(const QString &prefix, bool on);
    bool liveReload(const QString &prefix) const;

    // What a serving thread reads for every request, copied only when something changed: the
    // threads do not meet on the tables' lock.
    struct Tables
    {
        QMap<QString, QString> prefixes;
        QMap<QString, QString> packages;
        QSet<QString> liveReload;
        bool hasHandlers = false;
    };
    void refreshTables(Tables *copy, int *generation) const;

    // How a file is sent: its type from its name (the name that is opened), and from its first
    // bytes only where no name pattern decides. Names are looked up once per suffix, since the
    // database's glob matching is costly on every request.
    struct FileType
    {
        QByteArray mimeName;
        QByteArray contentType; // HTML with its charset
        bool decided = true;    // false: the name alone did not decide
        bool media = false;     // images and videos
        bool json = false;
        // Images, videos and the JSON of image folders may be kept by the browser for a while.
        bool cacheableFor(const QString &rest) const
        {
            return media || (json && rest.contains(QLatin1String("images")));
        }
    };
    FileType fileType(const QString &name);
    FileType fileType(const QString &name, const QByteArray &firstBytes);

    const QSslCertificate &certificate() const { return m_certificate; }
    const QSslKey &key() const { return m_key; }

    // Bytes a connection may send now under the speed limit (shared by all connections).
    quint64 requestOutputSize(quint64 wanted);
    // Pause before a throttled response: 30 to 60 ms.
    static int latency();
    // The random-access index of a deflated package member, kept for the next ranges of it; `key`
    // names the package, its version and the member. The few most recent are kept.
    std::shared_ptr<ZvInflateIndex> inflateIndex(const QByteArray &key,
                                                 const std::function<std::shared_ptr<ZvInflateIndex>()> &make);
    // Makes every gzip compression fail, as it does when memory runs out.
    static void failCompressionForTesting(bool fail);

    // Port of the WebSocket side channel, put into served pages.
    int wsPort() const { return m_wsPort.loadRelaxed(); }
    void setWsPort(int port) { m_wsPort.storeRelaxed(port); }
    // Index pages carry the QR code of their address when the server is reachable from the network.
    bool localOnly() const { return m_localOnly.loadRelaxed() != 0; }
    void setLocalOnly(bool localOnly) { m_localOnly.storeRelaxed(localOnly ? 1 : 0); }

    // This server's own web origins: localhost, 127.0.0.1 and [::1] (and, when not local only,
    // the machine's addresses) with the HTTP or HTTPS port. Only they may read across origins.
    void setOwnPorts(int httpPort, int httpsPort);
    bool isOwnOrigin(const QByteArray &origin) const;
    // A Host line that names this server: localhost, 127.0.0.1 or [::1] (and, when not local
    // only, the machine's addresses) with the port it listens on. Any other name reached us
    // through someone else's DNS (rebinding) and is refused.
    bool isOwnHost(const QByteArray &host) const;

    // Bounds. Above maxConnections running connections the server stops accepting (the rest wait
    // in the backlog). Connections still waiting for their head are idle: beyond three quarters
    // of maxConnections, or beyond maxIdlePerClient from one address, the oldest ones that have
    // been idle for a second are closed. Each serving thread holds its share of these bounds.
    void setMaxConnections(int count) { m_maxConnections.storeRelaxed(qMax(1, count)); }
    int maxConnections() const { return m_maxConnections.loadRelaxed(); }
    void setMaxIdlePerClient(int count) { m_maxIdlePerClient.storeRelaxed(qMax(1, count)); }
    int maxIdlePerClient() const { return m_maxIdlePerClient.loadRelaxed(); }
    int activeConnections() const { return m_active.loadAcquire(); }
    // The whole head (and a form body) must arrive within headTimeout, and each part of it within
    // progressTimeout of the last: a client that stops sending is closed soon.
    int headTimeout() const { return m_headTimeout.loadRelaxed(); }
    void setHeadTimeout(int ms) { m_headTimeout.storeRelaxed(ms); }
    int progressTimeout() const { return m_progressTimeout.loadRelaxed(); }
    void setProgressTimeout(int ms) { m_progressTimeout.storeRelaxed(ms); }
    // A connection kept open after an answer is closed when no request begins within
    // keepAliveTimeout, and after maxRequestsPerConnection answers.
    int keepAliveTimeout() const { return m_keepAliveTimeout.loadRelaxed(); }
    void setKeepAliveTimeout(int ms) { m_keepAliveTimeout.storeRelaxed(ms); }
    int maxRequestsPerConnection() const { return m_maxRequests.loadRelaxed(); }
    void setMaxRequestsPerConnection(int count) { m_maxRequests.storeRelaxed(qMax(1, count)); }
    int threadCount() const { return m_threadCount; }

    // Stops listening and deletes the server once its last connection has ended.
    void retire();
    bool isRetired() const { return m_retired.loadRelaxed() != 0; }

    // For the serving threads.
    bool isLogging() const { return isSignalConnected(QMetaMethod::fromSignal(&ZvHttpServer::logMsg)); }
    void connectionEnded();

public slots:
    void setUseSsl(bool useSsl) { m_useSsl.storeRelaxed(useSsl ? 1 : 0); }
    bool useSsl() const { return m_useSsl.loadRelaxed() != 0; }
    int speedLimit() const { return m_speedLimit.loadRelaxed(); }
    void setSpeedLimit(int kiloBytesPerSecond) { m_speedLimit.storeRelaxed(qMax(0, kiloBytesPerSecond)); }

signals:
    void logMsg(const QString &line);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void loadCertificate();
    static bool isLoopbackName(const QString &host);
    bool isOwnAddress(const QString &host) const;
    FileType typeFor(const QMimeType &type, bool decided);
    void connectionsChanged();

    mutable QReadWriteLock m_tableLock;
    // Held for reading while a connection thread is inside a handler.
    mutable QReadWriteLock m_handlerCallLock;
    QList<ZvHttpServerHandler *> m_handlers;
    QMap<QString, QString> m_prefixes;
    QMap<QString, QString> m_packages;
    QSet<QString> m_liveReload;
    QAtomicInt m_tablesGeneration = 1; // changes with every write to the tables

    QMimeDatabase m_mimeDatabase;
    QMutex m_mimeLock;
    QHash<QString, FileType> m_typeBySuffix; // complete suffix -> type, when the name decides

    QMutex m_inflateLock;
    QHash<QByteArray, std::shared_ptr<ZvInflateIndex>> m_inflateIndexes;
    QList<QByteArray> m_inflateOrder; // least recently used first

    QMutex m_outputLock;
    QElapsedTimer m_clock;    // monotonic: no jump at midnight or on clock changes
    qint64 m_lastOutput = -1; // ms on m_clock; -1 until the first request

    QAtomicInt m_speedLimit;
    QAtomicInt m_useSsl;
    QAtomicInt m_wsPort;
    QAtomicInt m_localOnly = 1;
    QAtomicInt m_httpPort;
    QAtomicInt m_httpsPort;
    QAtomicInt m_listenPort;
    QAtomicInt m_headTimeout = DefaultHeadTimeout;
    QAtomicInt m_progressTimeout = DefaultProgressTimeout;
    QAtomicInt m_keepAliveTimeout = DefaultKeepAliveTimeout;
    QAtomicInt m_maxRequests = DefaultMaxRequestsPerConnection;
    QAtomicInt m_maxConnections = DefaultMaxConnections;
    QAtomicInt m_maxIdlePerClient = DefaultMaxIdlePerClient;
    mutable QMutex m_addressLock;
    mutable QList<QHostAddress> m_ownAddresses; // the machine's, refreshed now and then
    mutable QElapsedTimer m_ownAddressesAge;
    QSslCertificate m_certificate;
    QSslKey m_key;

    QList<ZvWebCientThread *> m_threads; // made with the first connection
    int m_threadCount = 1;
    int m_nextThread = 0;
    QAtomicInt m_active;
    QAtomicInt m_paused;
    QAtomicInt m_retired;
};
