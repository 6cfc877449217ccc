#pragma once

#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QWebSocket;
class QWebSocketServer;
class ZvHttpServer;

// What the web server window runs, without the window: the HTTP, HTTPS and WebSocket
// listeners, the registered folders and packages under their URL prefixes, and the
// WebSocket side channel through which preview pages register and can be told to reload
// or navigate. The window shows logMsg lines, statusText() and serverError() boxes.
class ZvWebServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxDroppedUrls = 32;
    // The side channel carries short JSON texts from the preview pages of this machine.
    static constexpr int MaxWebSocketClients = 64;
    static constexpr int MaxWebSocketMessage = 64 * 1024;
    static constexpr int WebSocketHandshakeTimeout = 5000; // ms

    // Starts the listeners from the "webserver/" settings, unless the owner first connects
    // to the signals and then calls restartWebserver itself.
    explicit ZvWebServer(QObject *parent = nullptr, bool start = true);
    ~ZvWebServer() override;

    ZvHttpServer *httpServer() const { return m_http; }
    ZvHttpServer *httpsServer() const { return m_https; }
    QWebSocketServer *webSocketServer() const { return m_webSocketServer; }
    int port() const;
    int sslPort() const;
    QString localUrl(const QString &path) const;
    QString ip() const;
    // The address lines of the window's status label (rich text).
    QString statusText() const;

    // The first 8 characters of the URL-safe Base64 of the path's MD5: stable across runs.
    static QString createPrefix(const QString &path);
    // Registers an existing absolute folder (made canonical); "" for a relative or missing path.
    QString setBasePath(const QString &path);
    // Registers a ".zvpkg" or ".zip" package by its absolute path; "" otherwise.
    QString addPackage(const QString &path);
    // What a drop onto the window registers: at most the first 32 items; packages, folders,
    // and for any other file its folder. Returns the number of items taken.
    int addUrls(const QList<QUrl> &urls);

    int speedLimit() const { return m_speedLimit; }

public slots:
    void restartWebserver();
    void changeSpeedLimit(int kiloBytesPerSecond);
    int wsSendJsonMessage(const QString &prefix, const QJsonDocument &json);
    bool wsIsPrefixOpen(const QString &prefix) const;
    int wsSendAction(const QString &prefix, const QString &action, const QString &url = QString());
    int wsPort() const;

signals:
    void logMsg(const QString &line);
    void statusChanged();
    // A listener could not take its port ("Web Server Error: %1" for the user); a free port follows.
    void serverError(const QString &text);
    // After every restart: holders of the HTTP server must use this one from now on.
    void httpServerChanged(ZvHttpServer *server);

private slots:
    void wsNewConnection();
    void wsProcessTextMessage(const QString &message);
    void wsProcessBinaryMessage(const QByteArray &message);
    void wsSocketDisconnected();
    void wsClosed();

private:
    void retireServers();
    bool listenWithFallback(ZvHttpServer *server, const QString &address, int port, bool ssl);
    void dropWebSocketClients();

    ZvHttpServer *m_http = nullptr;
    ZvHttpServer *m_https = nullptr;
    QWebSocketServer *m_webSocketServer = nullptr;
    QList<QPointer<ZvHttpServer>> m_retired; // replaced servers still finishing their connections
    QList<QWebSocket *> m_clients;
    QMap<QWebSocket *, QString> m_clientFolders;
    int m_speedLimit = 0;
};
