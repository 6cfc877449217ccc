#include "webserver/zvwebcientthread.h"

#include "text/zvtexttools.h"
#include "webserver/zvhttprequest.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvhttpserverhandler.h"
#include "webserver/zvwebpages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>

#include <memory>

namespace {

constexpr int WaitSlice = 250;                 // ms; interruption is noticed this often
constexpr int StallTimeout = 30000;            // ms without any progress while sending
constexpr qint64 ChunkSize = 256 * 1024;       // bytes read from disk at a time
constexpr qint64 MaxPending = 512 * 1024;      // bytes queued in the socket before waiting

const char htmlType[] = "text/html; charset=\"utf-8\"";

QByteArray html(const QString& text)
{
    return encodeHtmlEntities(text).toUtf8();
}

// Images, videos and the JSON of image folders may be kept by the browser for a while.
bool isCacheable(const QMimeType& type, const QString& rest)
{
    const QString name = type.name();
    return name.startsWith(QLatin1String("image")) || name.startsWith(QLatin1String("video"))
        || (name == QLatin1String("application/json") && rest.contains(QLatin1String("images")));
}

bool isInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

ZvWebCientThread::ZvWebCientThread(ZvHttpServer* server, qintptr descriptor)
    : m_server(server)
    , m_descriptor(descriptor)
{
}

void ZvWebCientThread::run()
{
    if (!openSocket())
        return;
    const QDeadlineTimer deadline(m_server->headTimeout());
    ZvHttpRequest request;
    QByteArray body;
    bool complete = readHead(request, deadline);
    if (complete && request.isPost())
        complete = readBody(request.contentLength(), &body, deadline);
    if (complete && (!request.hasHost() || request.hostRepeated())) {
        sendStatus(400, "Bad Request");
        complete = false;
    } else if (complete && !m_server->isOwnHost(request.host())) {
        // Another site's name pointed at this machine (DNS rebinding): nothing is read or run for it.
        log(QStringLiteral(" - refused host ") + QString::fromLatin1(request.host().left(256)));
        sendStatus(421, "Misdirected Request");
        complete = false;
    }
    if (complete) {
        m_origin = request.origin();
        qCDebug(zvWebServerLog) << request.method() << request.path() << request.contentLength();
        if (request.isPost()) {
            handlePost(request, body);
        } else {
            bool taken = false;
            const QMap<QString, QString> query = request.query();
            for (ZvHttpServerHandler* handler : m_server->handlers()) {
                if (handler->handleGet(m_socket, request.path(), query)) {
                    taken = true;
                    break;
                }
            }
            if (!taken)
                sendFile(request.path(), request.isGet(), request.range());
        }
    }
    closeSocket();
}

bool ZvWebCientThread::openSocket()
{
    if (m_server->useSsl()) {
        auto* ssl = new QSslSocket;
        ssl->setLocalCertificate(m_server->certificate());
        ssl->setPrivateKey(m_server->key());
        ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->ignoreSslErrors({QSslError(QSslError::SelfSignedCertificate, m_server->certificate())});
        connect(ssl, &QSslSocket::sslErrors, ssl, [](const QList<QSslError>& errors) {
            for (const QSslError& error : errors)
                qCDebug(zvWebServerLog) << "SSL error:" << error.errorString();
        }, Qt::DirectConnection);
        if (!ssl->setSocketDescriptor(m_descriptor)) {
            delete ssl;
            return false;
        }
        m_socket = ssl;
        ssl->startServerEncryption();
        const QDeadlineTimer handshake(30000);
        while (!ssl->isEncrypted() && ssl->state() == QAbstractSocket::ConnectedState && !handshake.hasExpired()
               && !isInterruptionRequested())
            ssl->waitForEncrypted(WaitSlice);
        if (!ssl->isEncrypted())
            qCDebug(zvWebServerLog) << "SSL handshake failed:" << ssl->errorString() << ssl->sslHandshakeErrors();
    } else {
        auto* socket = new QTcpSocket;
        if (!socket->setSocketDescriptor(m_descriptor)) {
            delete socket;
            return false;
        }
        m_socket = socket;
    }
    m_peer = m_socket->peerAddress().toString();
    return true;
}

bool ZvWebCientThread::waitForData(const QDeadlineTimer& deadline)
{
    while (!isInterruptionRequested()) {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return false;
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            return false;
        if (m_socket->waitForReadyRead(remaining < 0 ? WaitSlice : int(qMin<qint64>(remaining, WaitSlice))))
            return true;
    }
    return false;
}

bool ZvWebCientThread::readHead(ZvHttpRequest& request, const QDeadlineTimer& deadline)
{
    while (request.state() == ZvHttpRequest::Reading) {
        while (m_socket->canReadLine() && request.state() == ZvHttpRequest::Reading)
            request.addLine(m_socket->readLine(ZvHttpRequest::MaxLineLength + 2));
        if (request.state() != ZvHttpRequest::Reading)
            break;
        if (m_socket->bytesAvailable() > ZvHttpRequest::MaxLineLength)
            return false; // a line that never ends
        if (!waitForData(deadline))
            return false;
    }
    return request.state() == ZvHttpRequest::Complete;
}

bool ZvWebCientThread::readBody(qint64 length, QByteArray* body, const QDeadlineTimer& deadline)
{
    while (body->size() < length) {
        body->append(m_socket->read(length - body->size()));
        if (body->size() < length && !waitForData(deadline)) {
            body->append(m_socket->read(length - body->size()));
            return body->size() == length;
        }
    }
    return true;
}

void ZvWebCientThread::closeSocket()
{
    if (!m_socket)
        return;
    drain(0);
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(WaitSlice * 4);
    m_socket->close();
    delete m_socket;
}

void ZvWebCientThread::log(const QString& text)
{
    emit m_server->logMsg(m_peer + text);
}

void ZvWebCientThread::handlePost(const ZvHttpRequest& request, const QByteArray& body)
{
    const QMap<QString, QString> fields = ZvHttpRequest::parseForm(body);
    for (ZvHttpServerHandler* handler : m_server->handlers()) {
        if (handler->handlePost(m_socket, request.path(), fields))
            return;
    }
    log(QStringLiteral(" - POST ") + request.path() + QStringLiteral(" not found"));
    // Plain text: the path cannot become markup here.
    sendBuffer("HTTP/1.0 404 Not Found\r\nConnection: close\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n\r\n"
               "File not found: " + request.path().toUtf8() + "\n", true);
}

QByteArray ZvWebCientThread::defaultHttpHeader(bool cacheable) const
{
    QByteArray head = "Server: Zevrin Software - local test server\r\n";
    if (cacheable)
        head += "Cache-Control: max-age=120, must-revalidate\r\n";
    else
        head += "Cache-Control: no-cache, must-revalidate\r\nExpires: Fri, 01 Jan 2010 00:00:00 GMT\r\n";
    // Other web sites open in the browser must not read what this server publishes.
    if (m_server->isOwnOrigin(m_origin))
        head += "Access-Control-Allow-Origin: " + m_origin + "\r\n";
    head += "Vary: Origin\r\n";
    head += "Accept-Ranges: bytes\r\nConnection: close\r\n";
    return head;
}

bool ZvWebCientThread::contentHeader(QByteArray* head, const QByteArray& contentType, bool cacheable,
                                     qint64 length, const ZvHttpRange& range, qint64* start, qint64* end)
{
    const ZvHttpRange::Status status = range.resolve(length, start, end);
    if (status == ZvHttpRange::Unsatisfiable) {
        sendBuffer("HTTP/1.1 416 Range Not Satisfiable\r\n" + defaultHttpHeader(false) + "Content-Range: bytes */"
                       + QByteArray::number(length) + "\r\nContent-Length: 0\r\n\r\n",
                   true);
        return false;
    }
    *head = status == ZvHttpRange::Partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 Ok\r\n";
    *head += defaultHttpHeader(cacheable);
    *head += "Content-Type: " + contentType + "\r\n";
    if (status == ZvHttpRange::Partial)
        *head += "Content-Range: bytes " + QByteArray::number(*start) + '-' + QByteArray::number(*end) + '/'
            + QByteArray::number(length) + "\r\n";
    *head += "Content-Length: " + QByteArray::number(qMax<qint64>(0, *end - *start + 1)) + "\r\n\r\n";
    return true;
}

void ZvWebCientThread::sendFile(const QString& path, bool isGet, const ZvHttpRange& range)
{
    const int second = path.indexOf(QLatin1Char('/'), 1);
    if (!path.startsWith(QLatin1Char('/')) || second < 0) {
        sendTopLevel(path, isGet);
        return;
    }
    QString prefix = path.mid(1, second - 1);
    const int tilde = prefix.indexOf(QLatin1Char('~'));
    if (tilde >= 0)
        prefix.truncate(tilde);
    const QString rest = path.mid(second + 1);
    const QString package = m_server->packages().value(prefix);
    if (!package.isEmpty())
        sendPackageMember(path, prefix, package, rest, isGet, range);
    else
        sendFolderFile(path, prefix, rest, isGet, range);
}

void ZvWebCientThread::sendTopLevel(const QString& path, bool isGet)
{
    QString embedded;
    if (path == QLatin1String("/favicon.ico"))
        embedded = QStringLiteral(":/resources/favicon.ico");
    else if (path == QLatin1String("/qrcode.min.js"))
        embedded = QStringLiteral(":/resources/3rdparty/qrcode/qrcode.min.js");
    if (!embedded.isEmpty()) {
        QFile file(embedded);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(embedded, content);
            QByteArray response = "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) + "Content-Type: "
                + type.name().toUtf8() + "\r\nContent-Length: " + QByteArray::number(content.size()) + "\r\n\r\n";
            if (isGet)
                response += content;
            sendBuffer(response, false);
            return;
        }
        // A script address must not answer with a page.
        if (path == QLatin1String("/qrcode.min.js")) {
            sendNotFound(path.mid(1));
            return;
        }
    }
    QByteArray response = "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) + "Content-Type: " + htmlType + "\r\n\r\n";
    if (isGet)
        response += ZvWebPages::createIndexPage(QString(), QString(), m_server->prefixes(), !m_server->localOnly());
    sendBuffer(response, false);
}

void ZvWebCientThread::sendFolderFile(const QString& path, const QString& prefix, const QString& rest, bool isGet,
                                      const ZvHttpRange& range)
{
    const QString base = m_server->prefixes().value(prefix);
    const bool documentation = base == QLatin1String(":/doc");
    if (base.isEmpty()) {
        log(QStringLiteral(" - GET ") + rest + QStringLiteral(" not found"));
        sendRefusal(prefix, !prefix.isEmpty(), false);
        return;
    }
    QString filePath = QDir::cleanPath(QDir(base).absoluteFilePath(rest));
    // Contained by the cleaned path and, on disk, by the canonical one: no ".." and no
    // symbolic link leads out of the served folder.
    bool inside = isInside(filePath, base);
    if (inside && !base.startsWith(QLatin1Char(':'))) {
        const QString canonicalBase = QFileInfo(base).canonicalFilePath();
        const QString canonical = QFileInfo(filePath).canonicalFilePath();
        inside = !canonicalBase.isEmpty() && (canonical.isEmpty() || isInside(canonical, canonicalBase));
    }
    if (!inside) {
        log(QStringLiteral(" - GET ") + rest + QStringLiteral(" not found"));
        sendRefusal(prefix, false, documentation);
        return;
    }
    QFileInfo info(filePath);
    if (documentation && info.isDir()) {
        if (!path.endsWith(QLatin1Char('/'))) {
            redirect(path + QLatin1Char('/'));
            return;
        }
        const QString index = filePath + QStringLiteral("/index.html");
        if (QFileInfo::exists(index)) {
            filePath = index;
            info = QFileInfo(filePath);
        }
    }
    if (info.isDir()) {
        QByteArray response = "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) + "Content-Type: " + htmlType + "\r\n\r\n";
        if (isGet)
            response += ZvWebPages::createIndexPage(path, filePath, m_server->prefixes(), !m_server->localOnly());
        sendBuffer(response, documentation);
        return;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral(" - GET ") + path + QStringLiteral(" not found"));
        sendNotFound(rest);
        return;
    }
    const QMimeType type = m_server->mimeTypeForFile(filePath);
    const bool cacheable = isCacheable(type, rest);
    const QByteArray contentType = type.inherits(QStringLiteral("text/html")) ? QByteArray(htmlType)
                                                                               : type.name().toUtf8();
    log(QStringLiteral(" - GET ") + path + QStringLiteral(" --> ") + filePath);
    QByteArray head;
    qint64 start = 0;
    qint64 end = 0;
    if (filePath.endsWith(QLatin1String(".html"))) {
        // The page gets the live-reload script; a range of the original bytes would not fit it.
        const QByteArray content = ZvWebPages::injectWebSocketCode(prefix, &file, m_server->wsPort());
        if (contentHeader(&head, contentType, cacheable, content.size(), ZvHttpRange(), &start, &end))
            sendBuffer(isGet ? head + content : head, false);
        return;
    }
    if (!contentHeader(&head, contentType, cacheable, file.size(), range, &start, &end))
        return;
    if (!isGet || (start > 0 && !file.seek(start))) {
        sendBuffer(head, false);
        return;
    }
    sendStream(head, &file, end - start + 1, false);
}

void ZvWebCientThread::sendPackageMember(const QString& path, const QString& prefix, const QString& package,
                                         const QString& rest, bool isGet, const ZvHttpRange& range)
{
    if (rest.isEmpty()) {
        QByteArray response = "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) + "Content-Type: " + htmlType + "\r\n\r\n";
        if (isGet)
            response += ZvWebPages::getPackageIndex(package);
        sendBuffer(response, false);
        return;
    }
    QuaZip zip(package);
    QuaZipFileInfo64 info;
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(rest, QuaZip::csSensitive) || !zip.getCurrentFileInfo(&info)) {
        log(QStringLiteral(" - GET ") + path + QStringLiteral(" not found"));
        sendBuffer("HTTP/1.0 404 Not Found\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"
                   "<html><body><pre>File not found in package " + html(QFileInfo(package).fileName()) + ": "
                       + html(rest) + "<br>\n<a href='/'>index</a></pre></body></html>\n",
                   false);
        return;
    }
    log(QStringLiteral(" - GET (zip) ") + prefix + QStringLiteral(" --> ") + rest);
    const QMimeType type = m_server->mimeTypeForFile(rest, false);
    const bool cacheable = isCacheable(type, rest);
    const qint64 length = qint64(info.uncompressedSize);
    QByteArray head;
    qint64 start = 0;
    qint64 end = 0;
    if (!contentHeader(&head, type.name().toUtf8(), cacheable, length, range, &start, &end))
        return;
    QuaZipFile member(&zip);
    if (!isGet || !member.open(QIODevice::ReadOnly)) {
        sendBuffer(head, false);
        return;
    }
    // Compressed members cannot seek: read up to the range's start.
    for (qint64 skipped = 0; skipped < start;) {
        const QByteArray part = member.read(qMin(ChunkSize, start - skipped));
        if (part.isEmpty())
            break;
        skipped += part.size();
    }
    sendStream(head, &member, end - start + 1, false);
}

void ZvWebCientThread::sendRefusal(const QString& prefix, bool unknownPrefix, bool unthrottled)
{
    QByteArray response = "HTTP/1.0 403 Forbidden\r\nConnection: close\r\nContent-Type: text/html; "
                          "charset=\"utf-8\"\r\n\r\n<html><body><pre>\n403 Forbidden\n";
    if (unknownPrefix)
        response += "unknown prefix '" + html(prefix) + "'\n</ br>\n";
    response += "<a href='/'>go to index</a>\n</pre></body></html>\n";
    sendBuffer(response, unthrottled);
}

void ZvWebCientThread::sendStatus(int status, const char* reason)
{
    const QByteArray line = QByteArray::number(status) + ' ' + reason;
    sendBuffer("HTTP/1.1 " + line + "\r\nConnection: close\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
               "Content-Length: " + QByteArray::number(line.size() + 1) + "\r\n\r\n" + line + "\n", true);
}

void ZvWebCientThread::sendNotFound(const QString& what)
{
    sendBuffer("HTTP/1.0 404 Not Found\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"
               "<html><body><pre>File not found: " + html(what) + "<br>\n<a href='/'>index</a></pre></body></html>\n",
               false);
}

void ZvWebCientThread::redirect(const QString& location)
{
    const QByteArray encoded = QUrl::toPercentEncoding(location, "/~!$&'()*+,;=:@");
    const QByteArray text = html(QString::fromLatin1(encoded));
    sendBuffer("HTTP/1.1 301 Moved Permanently\r\nLocation: " + encoded + "\r\nConnection: close\r\n"
               "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n<html><body><pre>\n301 Moved Permanently\n<a href='"
                   + text + "'>" + text + "</a>\n</pre></body></html>\n",
               false);
}

void ZvWebCientThread::sendBuffer(const QByteArray& response, bool unthrottled)
{
    sendStream(response, nullptr, 0, unthrottled);
}

void ZvWebCientThread::sendStream(const QByteArray& head, QIODevice* body, qint64 count, bool unthrottled)
{
    if (!m_socket)
        return;
    const bool throttled = !unthrottled && m_server->speedLimit() > 0;
    if (throttled)
        msleep(ZvHttpServer::latency());
    // A small file leaves with its head in one write.
    QByteArray data = head;
    qint64 remaining = body ? count : 0;
    while (true) {
        if (remaining > 0) {
            const QByteArray part = body->read(qMin(remaining, ChunkSize));
            if (part.isEmpty())
                remaining = 0; // shorter than announced: the closed connection tells the client
            remaining -= part.size();
            data += part;
        }
        if (!data.isEmpty() && !writeData(data, throttled))
            return;
        data.clear();
        if (remaining <= 0)
            return;
    }
}

bool ZvWebCientThread::writeData(const QByteArray& data, bool throttled)
{
    qint64 position = 0;
    while (position < data.size()) {
        if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState || isInterruptionRequested())
            return false;
        qint64 size = data.size() - position;
        if (throttled)
            size = qint64(m_server->requestOutputSize(quint64(size)));
        if (size > 0) {
            const qint64 written = m_socket->write(data.constData() + position, size);
            if (written < 0)
                return false;
            position += written;
            m_socket->flush();
            if (!drain(MaxPending))
                return false;
        }
        if (throttled && position < data.size())
            msleep(5 + QRandomGenerator::global()->bounded(51));
    }
    return true;
}

bool ZvWebCientThread::drain(qint64 pendingLimit)
{
    QDeadlineTimer stall(StallTimeout);
    while (m_socket && m_socket->bytesToWrite() > pendingLimit) {
        if (isInterruptionRequested() || m_socket->state() != QAbstractSocket::ConnectedState)
            return false;
        if (m_socket->waitForBytesWritten(WaitSlice))
            stall.setRemainingTime(StallTimeout);
        else if (stall.hasExpired())
            return false;
    }
    return true;
}
