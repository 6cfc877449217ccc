/*
 * Runs an HTTP server, an optional TLS one and a WebSocket side channel, all rebuilt by
 * restartWebserver() from QSettings. Folders and packages are published under short prefixes
 * computed from their paths, and a prefix also names the pages to notify: a page connects, sends a
 * "register" message with its folder, and wsSendAction() then finds it through m_clientFolders.
 * Replaced HTTP servers are kept in m_retired until they are gone. setBasePath() and addPackage()
 * need an existing m_http, so restartWebserver() has to run before them.
 */
#include "webserver/zvwebserver.h"

#include "system/zvsystemtools.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvhttpserverhandler.h"
#include "webserver/zvwebserverlog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSettings>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

namespace {

// The IPv4 wildcard. ip() and statusText() compare the listening address with this text to learn
// whether they must look up the machine's real addresses instead.
const char anyAddress[] = "0.0.0.0";

QList<QHostAddress> networkAddresses()
{
    QList<QHostAddress> out;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::LocalHost))
            out << address;
    }
    return out;
}

} // namespace

// Without start there is no server yet: port() is 0 and setBasePath() returns an empty string.
// With it, the signals of the first start are emitted before the caller can connect to them.
ZvWebServer::ZvWebServer(QObject *parent, bool start)
    : QObject(parent)
{
    if (start)
        restartWebserver();
}

ZvWebServer::~ZvWebServer()
{
    // The sockets are detached first, while the containers that wsSocketDisconnected() would
    // change still exist.
    dropWebSocketClients();
    // Servers wait for their running connections when deleted.
    delete m_http;
    delete m_https;
    // Retired servers have no parent, so QObject would not delete them. For one that is already
    // gone the QPointer holds null, and deleting null does nothing.
    for (const QPointer<ZvHttpServer> &server : std::as_const(m_retired))
        delete server.data();
}

int ZvWebServer::port() const { return m_http ? m_http->serverPort() : 0; }

int ZvWebServer::sslPort() const { return m_https ? m_https->serverPort() : 0; }

int ZvWebServer::wsPort() const { return m_webSocketServer ? m_webSocketServer->serverPort() : 0; }

QString ZvWebServer::localUrl(const QString &path) const
{
    // The server listens on IPv4 loopback; "localhost" may resolve to ::1 first.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

// Gives one address to show: the one listened on if it is specific, otherwise the first network
// address, and loopback if there is none.
QString ZvWebServer::ip() const
{
    if (m_http && m_http->serverAddress().toString() != QLatin1String(anyAddress))
        return m_http->serverAddress().toString();
    const QList<QHostAddress> addresses = networkAddresses();
    return addresses.isEmpty() ? QStringLiteral("127.0.0.1") : addresses.first().toString();
}

// One line per reachable host, and a second for TLS if that server exists. The text is empty
// without a server, and also when the wildcard is used on a machine without network addresses.
QString ZvWebServer::statusText() const
{
    if (!m_http)
        return QString();
    QStringList hosts;
    if (m_http->serverAddress().toString() != QLatin1String(anyAddress)) {
        hosts << m_http->serverAddress().toString();
    } else {
        for (const QHostAddress &address : networkAddresses())
            hosts << address.toString();
    }
    QString text;
    for (const QString &host : hosts) {
        text += tr("Address: <a href=\"http://%1:%2/\">http://%1:%2/</a><br>\n").arg(host).arg(port());
        if (m_https)
            text += tr("Address (ssl): <a href=\"https://%1:%2/\">https://%1:%2/</a><br>\n").arg(host).arg(sslPort());
    }
    return text;
}

// The same path gives the same prefix, so links survive a restart. The 16 digest bytes become 22
// URL-safe characters, of which the first 8 are kept, that is 48 bits.
QString ZvWebServer::createPrefix(const QString &path)
{
    QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5)
                            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(digest.left(8));
}

QString ZvWebServer::setBasePath(const QString &path)
{
    if (QDir::isRelativePath(path) || !m_http)
        return QString();
    // The canonical path resolves links and "..", so different spellings of one folder share a
    // prefix. It is empty for a path that does not exist; nothing is then registered.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QMap<QString, QString> prefixes = m_http->prefixes();
    // A reverse lookup from path to prefix: a folder that is already published keeps its prefix
    // and is not announced again.
    QString prefix = prefixes.key(canonical);
    if (prefix.isEmpty() && !canonical.isEmpty()) {
        prefix = createPrefix(canonical);
        m_http->setPrefix(prefix, canonical);
        if (m_https)
            m_https->setPrefix(prefix, canonical);
        emit logMsg(QStringLiteral("New base path: ") + canonical + QStringLiteral(" -> ") + prefix);
    }
    // The pages of an output reload through the side channel when it is there.
    if (!prefix.isEmpty()) {
        for (ZvHttpServer *server : { m_http, m_https }) {
            if (server)
                server->setLiveReload(prefix, wsPort() > 0);
        }
    }
    emit statusChanged();
    return prefix;
}

QString ZvWebServer::addPackage(const QString &path)
{
    // Everything after the last dot, compared with regard to case: "/a/b.zvpkg" gives "zvpkg",
    // while "/a/b.ZIP" is refused. Without a dot, lastIndexOf() returns -1 and this is the whole
    // path, hence the separate test for a dot.
    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
    if (path.isEmpty() || QDir::isRelativePath(path) || !m_http || !path.contains(QLatin1Char('.')) ||
        (suffix != QLatin1String("zvpkg") && suffix != QLatin1String("zip")))
        return QString();
    QString prefix = m_http->prefixes().key(path);
    if (!prefix.isEmpty()) {
        emit logMsg(QStringLiteral("Updated package path: ") + path + QStringLiteral(" -> ") + prefix);
    } else {
        prefix = createPrefix(path);
        emit logMsg(QStringLiteral("New package path: ") + path + QStringLiteral(" -> ") + prefix);
    }
    // Called for a known path as well, so the server is told again about a package that has been
    // replaced on disk.
    m_http->setPackage(prefix, path);
    emit statusChanged();
    return prefix;
}

int ZvWebServer::addUrls(const QList<QUrl> &urls)
{
    // mid() copes with shorter lists, so this only caps the number handled in one go.
    const QList<QUrl> taken = urls.mid(0, MaxDroppedUrls);
    for (const QUrl &url : taken) {
        // A file other than a "zvpkg" publishes the folder it lies in: "/a/page.html" leads to
        // setBasePath("/a"). A "zip" is treated that way here too, although addPackage() itself
        // would accept it.
        const QFileInfo info(resolveMacFileUrl(url).toLocalFile());
        if (info.suffix() == QLatin1String("zvpkg"))
            addPackage(info.absoluteFilePath());
        else if (info.isDir())
            setBasePath(info.absoluteFilePath());
        else
            setBasePath(info.absolutePath());
    }
    // Counts the URLs looked at, including those for which no prefix was made.
    return int(taken.size());
}

void ZvWebServer::retireServers()
{
    for (ZvHttpServer *server : { m_http, m_https }) {
        if (!server)
            continue;
        // A replaced server lives on, unowned, until its last connection has ended.
        server->setParent(nullptr);
        m_retired << server;
        server->retire();
    }
    m_http = nullptr;
    m_https = nullptr;
    // The list holds QPointers, which turn null when their server is deleted; this clears out the
    // entries left from earlier restarts.
    m_retired.removeAll(nullptr);
}

// Tries the wanted port and, if that fails, lets the system choose a free one by asking for port
// 0. serverError is emitted for the first failure even when the second attempt succeeds.
bool ZvWebServer::listenWithFallback(ZvHttpServer *server, const QString &address, int port, bool ssl)
{
    if (server->listen(QHostAddress(address), quint16(port))) {
        emit logMsg((ssl ? QStringLiteral("Ssl Listening on %1 port %2") : QStringLiteral("Listening on %1 port %2"))
                        .arg(address)
                        .arg(server->serverPort()));
        return true;
    }
    // Read before the next listen(), which may replace the error text.
    const QString error = server->errorString();
    emit logMsg((ssl ? QStringLiteral("Ssl Error: %1") : QStringLiteral("Error: %1")).arg(error));
    emit serverError(error);
    if (server->listen(QHostAddress(address), 0)) {
        emit logMsg(QStringLiteral("Listening on %1 auto-port %2").arg(address).arg(server->serverPort()));
        return true;
    }
    emit logMsg(QStringLiteral("Error: %1").arg(server->errorString()));
    return false;
}

// Replaces all servers with new ones built from the current settings. The handlers are carried
// over here, but the prefixes are not. The order matters: close and retire the old ones, listen,
// then pass on the port numbers, which are known only after listening.
void ZvWebServer::restartWebserver()
{
    QList<ZvHttpServerHandler *> handlers;
    if (m_http) {
        m_http->close();
        emit logMsg(QStringLiteral("Restarting Server"));
        // Has to be fetched before retireServers(), which sets m_http to null.
        handlers = m_http->handlers();
    }
    if (m_https) {
        m_https->close();
        emit logMsg(QStringLiteral("Restarting Ssl Server"));
    }
    retireServers();
    if (m_webSocketServer) {
        m_webSocketServer->close();
        // Sockets handed out by QWebSocketServer are its children and are deleted with it, so
        // m_clients must be emptied first or it would keep dangling pointers.
        dropWebSocketClients();
        delete m_webSocketServer;
        m_webSocketServer = nullptr;
    }

    // With nothing stored, the server listens on loopback only, on a port the system picks, and
    // without TLS.
    const QSettings settings;
    m_speedLimit = settings.value(QStringLiteral("webserver/speedlimit"), 0).toInt();
    const bool localOnly = settings.value(QStringLiteral("webserver/localonly"), true).toBool();
    const QString address = QLatin1String(localOnly ? "127.0.0.1" : anyAddress);

    m_http = new ZvHttpServer(this);
    for (ZvHttpServerHandler *handler : std::as_const(handlers))
        m_http->addHandler(handler);
    if (settings.value(QStringLiteral("webserver/enablessl"), false).toBool()) {
        m_https = new ZvHttpServer(this);
        m_https->setUseSsl(true);
    }

    listenWithFallback(m_http, address, settings.value(QStringLiteral("webserver/port"), 0).toInt(), false);
    connect(m_http, &ZvHttpServer::logMsg, this, &ZvWebServer::logMsg);
    if (m_https) {
        listenWithFallback(m_https, address, settings.value(QStringLiteral("webserver/portssl"), 0).toInt(), true);
        connect(m_https, &ZvHttpServer::logMsg, this, &ZvWebServer::logMsg);
    }
    for (ZvHttpServer *server : { m_http, m_https }) {
        if (!server)
            continue;
        server->setSpeedLimit(m_speedLimit);
        server->setLocalOnly(localOnly);
        // A configured port may be 0 or may have been replaced by the fallback, so the real
        // numbers are passed on, and only after both servers have tried to listen.
        server->setOwnPorts(port(), sslPort());
    }
    emit statusChanged();

    // The documentation compiled in as a resource gets a fixed, readable prefix instead of a
    // computed one, and only if the program contains it.
    if (QFileInfo(QStringLiteral(":/doc")).isDir())
        m_http->setPrefix(QStringLiteral("doc"), QStringLiteral(":/doc"));

    m_webSocketServer =
        new QWebSocketServer(QStringLiteral("Zevrin Preview Server"), QWebSocketServer::NonSecureMode, this);
    // Only pages of this server may join the side channel; other sites open in the browser may not.
    connect(
        m_webSocketServer, &QWebSocketServer::originAuthenticationRequired, this,
        [this](QWebSocketCorsAuthenticator *authenticator) {
            // Qt reads the answer from the authenticator as soon as the signal returns, so the
            // slot has to run synchronously; a queued connection would answer too late.
            authenticator->setAllowed(m_http->isOwnOrigin(authenticator->origin().toLatin1()));
        },
        Qt::DirectConnection);
    m_webSocketServer->setHandshakeTimeout(std::chrono::milliseconds(WebSocketHandshakeTimeout));
    // If this fails the object remains, but wsPort() is 0, and setBasePath() then leaves live
    // reload off.
    if (m_webSocketServer->listen(QHostAddress(address),
                                  quint16(settings.value(QStringLiteral("webserver/wsport"), 0).toInt()))) {
        qCDebug(zvWebServerLog) << "WebSocket listening on port" << m_webSocketServer->serverPort();
        connect(m_webSocketServer, &QWebSocketServer::newConnection, this, &ZvWebServer::wsNewConnection);
        connect(m_webSocketServer, &QWebSocketServer::closed, this, &ZvWebServer::wsClosed);
    }
    for (ZvHttpServer *server : { m_http, m_https }) {
        if (server)
            server->setWsPort(wsPort());
    }
    // Whoever kept the previous pointer must switch to this one, because the old server is retired
    // and will be deleted.
    emit httpServerChanged(m_http);
}

void ZvWebServer::changeSpeedLimit(int kiloBytesPerSecond)
{
    // Takes effect without a restart, and is stored as well because restartWebserver() reads the
    // limit anew from the settings.
    m_speedLimit = kiloBytesPerSecond;
    QSettings().setValue(QStringLiteral("webserver/speedlimit"), kiloBytesPerSecond);
    if (m_http)
        m_http->setSpeedLimit(kiloBytesPerSecond);
}

void ZvWebServer::wsNewConnection()
{
    while (QWebSocket *socket = m_webSocketServer->nextPendingConnection()) {
        if (m_clients.size() >= MaxWebSocketClients) {
            // A socket over the limit is refused before any signal is connected or the lists are
            // touched, so its end needs no cleanup in wsSocketDisconnected().
            socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("too many pages"));
            socket->deleteLater();
            continue;
        }
        socket->setMaxAllowedIncomingFrameSize(MaxWebSocketMessage);
        socket->setMaxAllowedIncomingMessageSize(MaxWebSocketMessage);
        connect(socket, &QWebSocket::textMessageReceived, this, &ZvWebServer::wsProcessTextMessage);
        connect(socket, &QWebSocket::binaryMessageReceived, this, &ZvWebServer::wsProcessBinaryMessage);
        connect(socket, &QWebSocket::disconnected, this, &ZvWebServer::wsSocketDisconnected);
        // From here on the socket counts towards the limit, but it gets no messages until it
        // registers a folder.
        m_clients << socket;
    }
}

void ZvWebServer::wsProcessTextMessage(const QString &message)
{
    qCDebug(zvWebServerLog) << "Message received:" << message;
    // sender() identifies the page, so this slot works only when called through the signal; a
    // direct call finds no socket and returns.
    auto *socket = qobject_cast<QWebSocket *>(sender());
    if (!socket || !m_clients.contains(socket))
        return;
    const QJsonDocument json = QJsonDocument::fromJson(message.toUtf8());
    if (!json.isObject())
        return;
    const QJsonObject object = json.object();
    // For example {"action":"register","folder":"abc"} subscribes the page to prefix "abc".
    // Registering again replaces the folder, so a socket follows one prefix at a time. Invalid
    // JSON and other actions are ignored.
    if (object.value(QStringLiteral("action")).toString() == QLatin1String("register"))
        m_clientFolders.insert(socket, object.value(QStringLiteral("folder")).toString());
}

void ZvWebServer::wsProcessBinaryMessage(const QByteArray &message)
{
    // Logged only: the channel carries JSON text, and echoing would let pages bounce data through us.
    qCDebug(zvWebServerLog) << "Binary Message received:" << message.size() << "bytes";
}

void ZvWebServer::wsSocketDisconnected()
{
    auto *socket = qobject_cast<QWebSocket *>(sender());
    qCDebug(zvWebServerLog) << "socketDisconnected:" << socket;
    if (!socket)
        return;
    m_clients.removeAll(socket);
    m_clientFolders.remove(socket);
    // Deleted later and not here, because the socket is still emitting the signal that led to this
    // slot.
    socket->deleteLater();
}

void ZvWebServer::wsClosed() { qCDebug(zvWebServerLog) << "WS closed"; }

void ZvWebServer::dropWebSocketClients()
{
    for (QWebSocket *socket : std::as_const(m_clients)) {
        // abort() can emit disconnected at once. Were the slot still connected, it would remove
        // the socket from m_clients while this loop runs over it.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_clients.clear();
    m_clientFolders.clear();
}

// Returns how many registered sockets the message was handed to, which does not mean that the
// pages have received it. 0 means that no page has registered this prefix.
int ZvWebServer::wsSendJsonMessage(const QString &prefix, const QJsonDocument &json)
{
    const QString text = QString::fromUtf8(json.toJson(QJsonDocument::Compact));
    int count = 0;
    for (auto it = m_clientFolders.constBegin(); it != m_clientFolders.constEnd(); ++it) {
        if (it.value() == prefix) {
            it.key()->sendTextMessage(text);
            ++count;
        }
    }
    return count;
}

// Only pages that have sent their "register" message count; one that is merely connected does not.
bool ZvWebServer::wsIsPrefixOpen(const QString &prefix) const
{
    for (const QString &folder : m_clientFolders) {
        if (folder == prefix)
            return true;
    }
    return false;
}

int ZvWebServer::wsSendAction(const QString &prefix, const QString &action, const QString &url)
{
    QJsonObject object;
    object.insert(QStringLiteral("prefix"), prefix);
    object.insert(QStringLiteral("action"), action);
    // The key is left out for an empty url, so a page can tell "no address" by its absence.
    if (!url.isEmpty())
        object.insert(QStringLiteral("url"), url);
    return wsSendJsonMessage(prefix, QJsonDocument(object));
}
