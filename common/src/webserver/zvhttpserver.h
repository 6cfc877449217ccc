#pragma once

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QLoggingCategory>
#include <QHash>
#include <QMap>
#include <QMimeDatabase>
#include <QMimeType>
#include <QMutex>
#include <QReadWriteLock>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

Q_DECLARE_LOGGING_CATEGORY(zvWebServerLog)

class ZvHttpServerHandler;
class ZvWebCientThread;

// Listener of the local preview server: every accepted connection gets its own thread,
// which serves one request and closes. Holds what all its connections share: the request
// handlers, the prefix and package tables, the HTTPS pair and the speed limit's clock.
// Connection threads read the tables as snapshots taken under a lock.
class ZvHttpServer : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr int DefaultMaxConnections = 512;
    static constexpr int DefaultHeadTimeout = 30000; // ms for a whole request head (and body)
    static constexpr int ListenBacklog = 1024;

    explicit ZvHttpServer(QObject* parent = nullptr);
    // Interrupts running connections and waits for their threads.
    ~ZvHttpServer() override;

    // Request handlers, asked in the order added; not owned.
    void addHandler(ZvHttpServerHandler* handler);
    QList<ZvHttpServerHandler*> handlers() const;

    // URL prefix -> absolute folder, package file or ":/doc"; a package is in both tables.
    void setPrefix(const QString& prefix, const QString& path);
    void setPackage(const QString& prefix, const QString& path);
    QMap<QString, QString> prefixes() const;
    QMap<QString, QString> packages() const;

    // MIME type by name, and by content where the name does not decide; names are looked up once
    // per suffix, since the database's glob matching is costly on every request.
    QMimeType mimeTypeForFile(const QString& path, bool byContentToo = true);

    const QSslCertificate& certificate() const { return m_certificate; }
    const QSslKey& key() const { return m_key; }

    // Bytes a connection may send now under the speed limit (shared by all connections).
    quint64 requestOutputSize(quint64 wanted);
    // Pause before a throttled response: 30 to 60 ms.
    static int latency();

    // Port of the WebSocket side channel, put into served pages.
    int wsPort() const { return m_wsPort.loadRelaxed(); }
    void setWsPort(int port) { m_wsPort.storeRelaxed(port); }
    // Index pages carry the QR code of their address when the server is reachable from the network.
    bool localOnly() const { return m_localOnly.loadRelaxed() != 0; }
    void setLocalOnly(bool localOnly) { m_localOnly.storeRelaxed(localOnly ? 1 : 0); }

    // This server's own web origins: localhost, 127.0.0.1 and [::1] (and, when not local only,
    // the machine's addresses) with the HTTP or HTTPS port. Only they may read across origins.
    void setOwnPorts(int httpPort, int httpsPort);
    bool isOwnOrigin(const QByteArray& origin) const;
    // A Host line that names this server: localhost, 127.0.0.1 or [::1] (and, when not local
    // only, the machine's addresses) with the port it listens on. Any other name reached us
    // through someone else's DNS (rebinding) and is refused.
    bool isOwnHost(const QByteArray& host) const;

    // Above this many running connections the server stops accepting; the rest wait in the backlog.
    void setMaxConnections(int count) { m_maxConnections = qMax(1, count); }
    int activeConnections() const { return m_threads.size(); }
    int headTimeout() const { return m_headTimeout.loadRelaxed(); }
    void setHeadTimeout(int ms) { m_headTimeout.storeRelaxed(ms); }

    // Stops listening and deletes the server once its last connection has ended.
    void retire();

public slots:
    void setUseSsl(bool useSsl) { m_useSsl.storeRelaxed(useSsl ? 1 : 0); }
    bool useSsl() const { return m_useSsl.loadRelaxed() != 0; }
    int speedLimit() const { return m_speedLimit.loadRelaxed(); }
    void setSpeedLimit(int kiloBytesPerSecond) { m_speedLimit.storeRelaxed(qMax(0, kiloBytesPerSecond)); }

signals:
    void logMsg(const QString& line);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void loadCertificate();
    static bool isLoopbackName(const QString& host);
    bool isOwnAddress(const QString& host) const;
    void connectionFinished(ZvWebCientThread* thread);

    mutable QReadWriteLock m_tableLock;
    QList<ZvHttpServerHandler*> m_handlers;
    QMap<QString, QString> m_prefixes;
    QMap<QString, QString> m_packages;

    QMimeDatabase m_mimeDatabase;
    QMutex m_mimeLock;
    QHash<QString, QString> m_mimeBySuffix; // complete suffix -> type name, when the name decides

    QMutex m_outputLock;
    QElapsedTimer m_clock;       // monotonic: no jump at midnight or on clock changes
    qint64 m_lastOutput = -1;    // ms on m_clock; -1 until the first request

    QAtomicInt m_speedLimit;
    QAtomicInt m_useSsl;
    QAtomicInt m_wsPort;
    QAtomicInt m_localOnly = 1;
    QAtomicInt m_httpPort;
    QAtomicInt m_httpsPort;
    QAtomicInt m_listenPort;
    mutable QMutex m_addressLock;
    mutable QList<QHostAddress> m_ownAddresses; // the machine's, refreshed now and then
    mutable QElapsedTimer m_ownAddressesAge;
    QAtomicInt m_headTimeout = DefaultHeadTimeout;
    QSslCertificate m_certificate;
    QSslKey m_key;

    QSet<ZvWebCientThread*> m_threads; // touched on the server's thread only
    int m_maxConnections = DefaultMaxConnections;
    bool m_paused = false;
    bool m_retired = false;
};
