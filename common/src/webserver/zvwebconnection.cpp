#include "webserver/zvwebconnection.h"

#include "text/zvtexttools.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvhttpserverhandler.h"
#include "webserver/zvhttpvalidators.h"
#include "webserver/zvinflateindex.h"
#include "webserver/zvwebcientthread.h"
#include "webserver/zvwebpages.h"
#include "webserver/zvwebserverlog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <quazip.h>
#include <quazipfile.h>
#include <unzip.h>

#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int StallTimeout = 30000;       // ms without any progress while sending
constexpr int LingerTimeout = 2000;       // ms to read what a refused client still sends
constexpr qint64 ChunkSize = 256 * 1024;  // bytes read from a file or member at a time
constexpr qint64 SmallFile = 64 * 1024;   // leaves in one write with its head
constexpr qint64 MaxPending = 512 * 1024; // bytes queued in a TLS socket before waiting
constexpr qint64 SendFileChunk = 4 * 1024 * 1024;

// Splits "/prefix[~tag]/rest" into its prefix (the tag dropped) and the rest; false for a path with
// no prefix folder (a top-level name).
bool splitServedPath(const QString &path, QString *prefix, QString *rest)
{
    const int second = path.indexOf(QLatin1Char('/'), 1);
    if (!path.startsWith(QLatin1Char('/')) || second < 0)
        return false;
    *prefix = path.mid(1, second - 1);
    const int tilde = prefix->indexOf(QLatin1Char('~'));
    if (tilde >= 0)
        prefix->truncate(tilde);
    *rest = path.mid(second + 1);
    return true;
}
constexpr qint64 MaxCompressedSource = 8 * 1024 * 1024; // larger text is streamed as it is

const char htmlType[] = "text/html; charset=\"utf-8\"";

QByteArray html(const QString &text) { return encodeHtmlEntities(text).toUtf8(); }

bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

QHostAddress addressOf(const sockaddr_storage &storage)
{
    return QHostAddress(reinterpret_cast<const sockaddr *>(&storage));
}

quint16 portOf(const sockaddr_storage &storage)
{
    if (storage.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in *>(&storage)->sin_port);
    if (storage.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 *>(&storage)->sin6_port);
    return 0;
}

// What a request handler writes to: a socket in the connected state whose bytes the connection
// sends afterwards, so a handler never blocks the thread on a slow reader.
class ZvHandlerSocket : public QTcpSocket
{
public:
    ZvHandlerSocket(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local, quint16 localPort)
    {
        setPeerAddress(peer);
        setPeerPort(peerPort);
        setLocalAddress(local);
        setLocalPort(localPort);
        setSocketState(QAbstractSocket::ConnectedState);
        QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    ~ZvHandlerSocket() override
    {
        setSocketState(QAbstractSocket::UnconnectedState);
        QIODevice::close();
    }

    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return 0; }
    qint64 writeData(const char *data, qint64 size) override
    {
        written.append(data, size);
        return size;
    }
};

// Served folders, opened once per thread. The entry is checked against the path when it has
// not been for a short while, and whenever a name below it cannot be opened: a folder removed
// and made again is opened anew at once, one renamed away and replaced within that while.
constexpr qint64 FolderCheckInterval = 100; // ms

struct FolderHandle
{
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 checked = 0; // ms on the thread's clock
};

class FolderHandles
{
public:
    FolderHandles() { m_clock.start(); }
    ~FolderHandles()
    {
        for (const FolderHandle &handle : std::as_const(m_handles))
            ::close(handle.fd);
    }

    // force: check against the path now.
    int open(const QString &folder, bool force)
    {
        const qint64 now = m_clock.elapsed();
        auto it = m_handles.find(folder);
        if (!force && it != m_handles.end() && now - it->checked < FolderCheckInterval)
            return it->fd;
        const QByteArray name = QFile::encodeName(folder);
        struct stat current;
        if (::stat(name.constData(), &current) != 0 || !S_ISDIR(current.st_mode))
            return -1;
        if (it != m_handles.end()) {
            if (it->device == current.st_dev && it->inode == current.st_ino) {
                it->checked = now;
                return it->fd;
            }
            ::close(it->fd);
            m_handles.erase(it);
        }
        const int fd = ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat opened;
        if (::fstat(fd, &opened) != 0) {
            ::close(fd);
            return -1;
        }
        if (m_handles.size() > 64) { // folders of a long session: start again
            for (const FolderHandle &handle : std::as_const(m_handles))
                ::close(handle.fd);
            m_handles.clear();
        }
        m_handles.insert(folder, FolderHandle{ fd, opened.st_dev, opened.st_ino, now });
        return fd;
    }

private:
    QHash<QString, FolderHandle> m_handles;
    QElapsedTimer m_clock;
};

thread_local FolderHandles folderHandles;

enum class OpenResult { Opened, Outside, Missing };

// Opens relative (clean, without "..") below folder, following symbolic links only while they
// stay below it: the kernel resolves the name, so a link changed on disk cannot lead out.
OpenResult openBelow(const QString &folder, const QString &relative, int *fd)
{
    *fd = -1;
    const QByteArray name = QFile::encodeName(relative.isEmpty() ? QStringLiteral(".") : relative);
    int base = folderHandles.open(folder, false);
    if (base >= 0) {
        open_how how{};
        how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        long result = ::syscall(SYS_openat2, base, name.constData(), &how, sizeof how);
        if (result < 0 && (errno == ENOENT || errno == ENOTDIR)) {
            // Perhaps the folder was made anew: what it holds now decides.
            base = folderHandles.open(folder, true);
            result = base >= 0 ? ::syscall(SYS_openat2, base, name.constData(), &how, sizeof how) : -1;
            if (base < 0)
                errno = ENOENT;
        }
        if (result >= 0) {
            *fd = int(result);
            return OpenResult::Opened;
        }
        if (errno != EXDEV && errno != ENOSYS && errno != EPERM && errno != ELOOP)
            return OpenResult::Missing;
    }
    // No such call here, or a link that the kernel will not follow beneath (an absolute link
    // back into the folder): the canonical paths decide, as they did before.
    const QString canonicalBase = QFileInfo(folder).canonicalFilePath();
    const QString path = folder + QLatin1Char('/') + relative;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonicalBase.isEmpty())
        return OpenResult::Missing;
    if (canonical.isEmpty())
        return OpenResult::Missing;
    if (!isInside(canonical, canonicalBase))
        return OpenResult::Outside;
    *fd = ::open(QFile::encodeName(canonical).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    return *fd >= 0 ? OpenResult::Opened : OpenResult::Missing;
}

// Types worth compressing: text, scripts, styles, configurations, SVG.
bool compressible(const QByteArray &mimeName)
{
    return mimeName.startsWith("text/") || mimeName.contains("javascript") || mimeName.contains("json") ||
           mimeName.contains("xml");
}

std::atomic<bool> compressionFails{ false };

// A whole gzip member (RFC 1952) of data; empty when compression failed.
QByteArray gzipped(const QByteArray &data)
{
    z_stream z{};
    if (compressionFails.load(std::memory_order_relaxed) ||
        deflateInit2(&z, 6, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out(int(deflateBound(&z, uLong(data.size())) + 32), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.truncate(result == Z_STREAM_END ? int(z.total_out) : 0);
    deflateEnd(&z);
    return out;
}

// The opening of an entity tag for a file (without its closing quote, so that what the server
// adds to the file can be named): it changes with every write (nanoseconds) and with a file
// replaced under the same name (inode).
QByteArray tagOf(const struct stat &status)
{
    return '"' + QByteArray::number(quint64(status.st_ino), 16) + '-' +
           QByteArray::number(qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, 16) + '-' +
           QByteArray::number(qint64(status.st_size), 16);
}

// The tag and date of the file this thread answered last, for a run of requests for one file
// (every reload revalidates the same ones): both follow from its status alone.
struct FileValidators
{
    ino_t inode = 0;
    timespec modified{};
    off_t size = -1;
    QByteArray tag;
    QByteArray date;
};

const FileValidators &validatorsOf(const struct stat &status)
{
    thread_local FileValidators last;
    if (last.size != status.st_size || last.inode != status.st_ino || last.modified.tv_sec != status.st_mtim.tv_sec ||
        last.modified.tv_nsec != status.st_mtim.tv_nsec) {
        last.inode = status.st_ino;
        last.modified = status.st_mtim;
        last.size = status.st_size;
        last.tag = tagOf(status);
        last.date = ZvHttpValidators::httpDate(status.st_mtim.tv_sec);
    }
    return last;
}

QByteArray readStart(int fd, qint64 size)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    const ssize_t count = size > 0 ? ::pread(fd, bytes.data(), size_t(size), 0) : 0;
    bytes.truncate(int(qMax<ssize_t>(0, count)));
    return bytes;
}

} // namespace

void ZvHttpServer::failCompressionForTesting(bool fail) { compressionFails.store(fail, std::memory_order_relaxed); }

ZvWebConnection::ZvWebConnection(ZvWebLoop *loop, int descriptor, bool tls)
    : m_loop(loop)
    , m_server(loop->server())
    , m_fd(descriptor)
    , m_phase(tls ? Handshake : Head)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &length) == 0) {
        m_peer = addressOf(peer);
        m_peerPort = portOf(peer);
    }
}

ZvWebConnection::~ZvWebConnection()
{
    if (m_phase != Done)
        abort();
}

void ZvWebConnection::start()
{
    const qint64 now = m_loop->now();
    m_progressDeadline = now + m_server->progressTimeout();
    m_headDeadline = now + m_server->headTimeout();
    if (m_phase != Handshake) {
        watchFor(true, false);
        return;
    }
    auto *ssl = new QSslSocket(this);
    // Reads stop here until the connection takes the bytes: a flood cannot grow the buffer.
    ssl->setReadBufferSize(64 * 1024);
    ssl->setLocalCertificate(m_server->certificate());
    ssl->setPrivateKey(m_server->key());
    ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
    ssl->ignoreSslErrors({ QSslError(QSslError::SelfSignedCertificate, m_server->certificate()) });
    connect(ssl, &QSslSocket::sslErrors, this, [](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            qCDebug(zvWebServerLog) << "SSL error:" << error.errorString();
    });
    if (!ssl->setSocketDescriptor(m_fd)) {
        delete ssl;
        abort();
        return;
    }
    m_fd = -1; // the socket owns it now
    m_ssl = ssl;
    connect(ssl, &QSslSocket::encrypted, this, [this]() {
        if (m_phase == Handshake)
            m_phase = Head;
        m_progressDeadline = m_loop->now() + m_server->progressTimeout();
        readable(); // a request that came with the handshake
    });
    connect(ssl, &QSslSocket::readyRead, this, &ZvWebConnection::readable);
    connect(ssl, &QSslSocket::bytesWritten, this, &ZvWebConnection::writable);
    connect(ssl, &QSslSocket::disconnected, this, [this]() {
        if (m_phase != Done)
            abort();
    });
    ssl->startServerEncryption();
}

void ZvWebConnection::readable()
{
    if (m_phase == Done)
        return;
    if (m_ssl) {
        if (m_phase == Sending || m_phase == Handshake)
            return; // the socket keeps it; a request is read only once
        // readyRead comes once per arrival: take all that is buffered.
        while ((m_phase == Head || m_phase == Body) && m_ssl->bytesAvailable() > 0) {
            const QByteArray data = m_ssl->read(64 * 1024);
            if (data.isEmpty())
                break;
            received(data.constData(), data.size());
        }
        return;
    }
    if (m_phase == Sending) {
        abort(); // only a hang-up or an error is watched for while sending
        return;
    }
    char buffer[16384];
    while (m_phase == Head || m_phase == Body || m_phase == Linger) {
        const ssize_t count = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (count > 0) {
            if (m_phase != Linger)
                received(buffer, count);
            else if (m_loop->now() >= m_stallDeadline)
                finish();
            if (size_t(count) < sizeof buffer)
                return;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        abort(); // the client went away, or an error
        return;
    }
}

void ZvWebConnection::writable()
{
    if (m_phase == Sending && !m_waiting)
        pump();
}

void ZvWebConnection::received(const char *data, qint64 size)
{
    const qint64 now = m_loop->now();
    m_progressDeadline = now + m_server->progressTimeout();
    if (m_awaitingRequest) {
        // The next request on a kept connection has begun: its head has the usual time.
        m_awaitingRequest = false;
        m_headDeadline = now + m_server->headTimeout();
    }
    if (m_phase == Body) {
        m_in.append(data, int(qMin<qint64>(size, m_request.contentLength() - m_in.size())));
        if (m_in.size() >= m_request.contentLength())
            dispatch();
        return;
    }
    m_in.append(data, int(size));
    process();
}

void ZvWebConnection::process()
{
    // Answers that finish at once come back here, not deeper: requests sent ahead are taken in turn.
    if (m_processing)
        return;
    m_processing = true;
    while (m_phase == Head && !m_in.isEmpty()) {
        int position = 0;
        // Line ends left after the previous request are no request of their own.
        if (m_requests > 0 && !m_request.hasStarted()) {
            while (position < m_in.size() &&
                   (m_in.at(position) == '\n' ||
                    (m_in.at(position) == '\r' && position + 1 < m_in.size() && m_in.at(position + 1) == '\n')))
                position += m_in.at(position) == '\n' ? 1 : 2;
        }
        while (m_request.state() == ZvHttpRequest::Reading) {
            const int end = m_in.indexOf('\n', position);
            if (end < 0)
                break;
            // One buffer for every line: no allocation per line unless the request keeps it.
            m_line.resize(end + 1 - position);
            memcpy(m_line.data(), m_in.constData() + position, size_t(m_line.size()));
            m_request.addLine(m_line);
            position = end + 1;
        }
        m_in.remove(0, position);
        // A line that never ends is judged by what has come of it.
        if (m_request.state() == ZvHttpRequest::Reading && m_in.size() > ZvHttpRequest::MaxLineLength)
            m_request.addLine(m_in);
        if (m_request.state() == ZvHttpRequest::Rejected && m_request.status() == 405)
            refuseMethod();
        else if (m_request.state() == ZvHttpRequest::Rejected)
            sendStatus(m_request.status());
        else if (m_request.state() == ZvHttpRequest::Complete)
            headComplete();
        else
            break;
    }
    // Only line ends came after an answer: still waiting, and no longer than the first wait.
    if (m_phase == Head && m_requests > 0 && !m_request.hasStarted() && m_in.isEmpty()) {
        m_awaitingRequest = true;
        m_progressDeadline = m_idleDeadline;
        m_headDeadline = m_idleDeadline;
    }
    m_processing = false;
}

bool ZvWebConnection::hostAccepted()
{
    if (!m_request.hasHost() || m_request.hostRepeated()) {
        sendStatus(400);
        return false;
    }
    if (!m_server->isOwnHost(m_request.host())) {
        // Another site's name pointed at this machine (DNS rebinding): nothing is read or run for it.
        log(QStringLiteral(" - refused host ") + QString::fromLatin1(m_request.host().left(256)));
        sendStatus(421);
        return false;
    }
    return true;
}

// What a target allows: a served file or folder is only read; any other path may be a handler's,
// and handlers take posts too.
QByteArray ZvWebConnection::allowedMethods(const QString &path) const
{
    return namesServedFile(path) ? QByteArrayLiteral("GET, HEAD") : QByteArrayLiteral("GET, HEAD, POST");
}

void ZvWebConnection::refuseMethod()
{
    // The Allow line tells whether a file is there: not for a host this server does not serve.
    if (!hostAccepted())
        return;
    log(QStringLiteral(" - ") + QString::fromLatin1(m_request.method()) + QLatin1Char(' ') + m_request.path() +
        QStringLiteral(" not allowed"));
    sendStatus(405, "Allow: " + allowedMethods(m_request.path()) + "\r\n");
}

void ZvWebConnection::headComplete()
{
    if (!hostAccepted())
        return;
    if (m_request.isPost()) {
        m_phase = Body;
        if (m_in.size() > m_request.contentLength())
            m_in.truncate(int(m_request.contentLength()));
        if (m_in.size() < m_request.contentLength())
            return;
    }
    dispatch();
}

void ZvWebConnection::dispatch()
{
    m_loop->setIdle(this, false);
    m_origin = m_request.origin();
    ++m_requests;
    // A form goes to a handler, which closes; a replaced server lets its connections go.
    m_keepAlive = !m_request.isPost() && m_request.wantsKeepAlive() &&
                  m_requests < m_server->maxRequestsPerConnection() && !m_server->isRetired();
    if (m_request.isPost()) {
        qCDebug(zvWebServerLog) << m_request.method() << m_request.path() << m_request.contentLength();
        m_body = m_in;
        m_in.clear();
        handlePost();
        return;
    }
    // A path that a handler takes may carry a one-time token (the cloud's hand-over): not logged.
    if (offerToHandlers()) {
        qCDebug(zvWebServerLog) << m_request.method() << "answered by a handler";
        return;
    }
    qCDebug(zvWebServerLog) << m_request.method() << m_request.path() << m_request.contentLength();
    sendFile(m_request.path(), m_request.isGet(), m_request.range());
}

bool ZvWebConnection::offerToHandlers()
{
    if (!m_loop->tables().hasHandlers)
        return false;
    // Made once for the connection: every request is offered to the handlers first.
    if (!m_handlerSocket) {
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (m_fd >= 0)
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&local), &length);
        m_handlerSocket =
            std::make_unique<ZvHandlerSocket>(m_peer, m_peerPort, m_ssl ? m_ssl->localAddress() : addressOf(local),
                                              m_ssl ? m_ssl->localPort() : portOf(local));
    }
    ZvHandlerSocket &socket = static_cast<ZvHandlerSocket &>(*m_handlerSocket);
    socket.written.clear();
    const bool post = m_request.isPost();
    const QMap<QString, QString> values = post ? ZvHttpRequest::parseForm(m_body) : m_request.query();
    const bool taken = m_server->offerToHandlers([&](ZvHttpServerHandler *handler) {
        return post ? handler->handlePost(&socket, m_request.path(), values)
                    : handler->handleGet(&socket, m_request.path(), values);
    });
    if (taken) {
        m_keepAlive = false;              // a handler's answer ends with the connection
        sendBuffer(socket.written, true); // no speed limit applies to handlers
    }
    return taken;
}

void ZvWebConnection::handlePost()
{
    if (offerToHandlers())
        return;
    if (namesServedFile(m_request.path())) {
        // A file is read, never posted to: the answer a method the server does not allow gets.
        log(QStringLiteral(" - POST ") + m_request.path() + QStringLiteral(" not allowed"));
        sendStatus(405, "Allow: " + allowedMethods(m_request.path()) + "\r\n");
        return;
    }
    log(QStringLiteral(" - POST ") + m_request.path() + QStringLiteral(" not found"));
    m_keepAlive = false;
    // Plain text: the path cannot become markup here.
    sendBuffer("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
               "X-Content-Type-Options: nosniff\r\n\r\nFile not found: " +
                   m_request.path().toUtf8() + "\n",
               true);
}

bool ZvWebConnection::namesServedFile(const QString &path) const
{
    QString prefix;
    QString rest;
    if (!splitServedPath(path, &prefix, &rest))
        return false;
    const QString package = m_loop->tables().packages.value(prefix);
    if (!package.isEmpty()) {
        QuaZip zip(package);
        return rest.isEmpty() || (zip.open(QuaZip::mdUnzip) && zip.setCurrentFile(rest, QuaZip::csSensitive));
    }
    const QString base = m_loop->tables().prefixes.value(prefix);
    if (base.isEmpty() || rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char(':')))
        return false;
    const QString filePath = QDir::cleanPath(base + QLatin1Char('/') + rest);
    return isInside(filePath, base) && QFileInfo::exists(filePath);
}

QByteArray ZvWebConnection::defaultHttpHeader(bool cacheable) const
{
    QByteArray head;
    appendDefaultHeader(&head, cacheable);
    return head;
}

void ZvWebConnection::appendDefaultHeader(QByteArray *head, bool cacheable) const
{
    // The fixed lines are made once: every answer carries them.
    static const QByteArray caching[] = {
        "Server: Zevrin Software - local test server\r\n"
        "Cache-Control: no-cache, must-revalidate\r\nExpires: Fri, 01 Jan 2010 00:00:00 GMT\r\n",
        "Server: Zevrin Software - local test server\r\nCache-Control: max-age=120, must-revalidate\r\n",
    };
    // The browser takes the type as sent: a text file is never run as a page or a script.
    static const QByteArray closing[] = {
        "Vary: Origin\r\nX-Content-Type-Options: nosniff\r\nAccept-Ranges: bytes\r\nConnection: close\r\n",
        "Vary: Origin\r\nX-Content-Type-Options: nosniff\r\nAccept-Ranges: bytes\r\nConnection: keep-alive\r\n",
    };
    head->append(caching[cacheable ? 1 : 0]);
    // Other web sites open in the browser must not read what this server publishes.
    if (!m_origin.isEmpty() && m_server->isOwnOrigin(m_origin))
        head->append("Access-Control-Allow-Origin: ").append(m_origin).append("\r\n");
    head->append(closing[m_keepAlive ? 1 : 0]);
}

bool ZvWebConnection::contentHeader(QByteArray *head, const QByteArray &contentType, bool cacheable, qint64 length,
                                    const ZvHttpRange &range, qint64 *start, qint64 *end, const QByteArray &validators)
{
    const ZvHttpRange::Status status = range.resolve(length, start, end);
    if (status == ZvHttpRange::Unsatisfiable) {
        sendBuffer("HTTP/1.1 416 Range Not Satisfiable\r\n" + defaultHttpHeader(false) + "Content-Range: bytes */" +
                       QByteArray::number(length) + "\r\nContent-Length: 0\r\n\r\n",
                   true);
        return false;
    }
    const qint64 count = qMax<qint64>(0, *end - *start + 1);
    // Room for a small body too, which follows in the same buffer.
    head->clear();
    head->reserve(512 + validators.size() + int(count <= SmallFile ? count : 0));
    head->append(status == ZvHttpRange::Partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 Ok\r\n");
    appendDefaultHeader(head, cacheable);
    head->append("Content-Type: ").append(contentType).append("\r\n").append(validators);
    if (status == ZvHttpRange::Partial)
        head->append("Content-Range: bytes ")
            .append(QByteArray::number(*start))
            .append('-')
            .append(QByteArray::number(*end))
            .append('/')
            .append(QByteArray::number(length))
            .append("\r\n");
    head->append("Content-Length: ").append(QByteArray::number(count)).append("\r\n\r\n");
    return true;
}

void ZvWebConnection::sendFile(const QString &path, bool isGet, const ZvHttpRange &range)
{
    QString prefix;
    QString rest;
    if (!splitServedPath(path, &prefix, &rest)) {
        sendTopLevel(path, isGet);
        return;
    }
    const QString package = m_loop->tables().packages.value(prefix);
    if (!package.isEmpty())
        sendPackageMember(path, prefix, package, rest, isGet, range);
    else
        sendFolderFile(path, prefix, rest, isGet, range);
}

void ZvWebConnection::sendTopLevel(const QString &path, bool isGet)
{
    if (path == QLatin1String(ZvWebPages::LiveReloadPath)) {
        sendLiveReloadScript(isGet);
        return;
    }
    QString embedded;
    if (path == QLatin1String("/favicon.ico"))
        embedded = QStringLiteral(":/resources/favicon.ico");
    else if (path == QLatin1String("/qrcode.min.js"))
        embedded = QStringLiteral(":/resources/3rdparty/qrcode/qrcode.min.js");
    if (!embedded.isEmpty()) {
        QFile file(embedded);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            QByteArray response = "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) +
                                  "Content-Type: " + m_server->fileType(embedded, content).mimeName +
                                  "\r\nContent-Length: " + QByteArray::number(content.size()) + "\r\n\r\n";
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
    const QByteArray page =
        ZvWebPages::createIndexPage(QString(), QString(), m_loop->tables().prefixes, !m_server->localOnly());
    const QByteArray response = "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) + "Content-Type: " + htmlType +
                                "\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n\r\n";
    sendBuffer(isGet ? response + page : response, false);
}

void ZvWebConnection::sendLiveReloadScript(bool isGet)
{
    const QByteArray script = ZvWebPages::liveReloadScript();
    if (script.trimmed().isEmpty()) {
        sendNotFound(QString::fromLatin1(ZvWebPages::LiveReloadPath + 1));
        return;
    }
    const QByteArray response =
        "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) +
        "Content-Type: text/javascript; charset=utf-8\r\nContent-Length: " + QByteArray::number(script.size()) +
        "\r\n\r\n";
    sendBuffer(isGet ? response + script : response, true);
}

void ZvWebConnection::sendNotModified(bool cacheable, const QByteArray &validators)
{
    // No body and no length: a 304 never has one, so the connection stays usable.
    QByteArray head;
    head.reserve(512 + validators.size());
    head.append("HTTP/1.1 304 Not Modified\r\n");
    appendDefaultHeader(&head, cacheable);
    head.append(validators).append("\r\n");
    sendBuffer(head, true);
}

void ZvWebConnection::sendFolderFile(const QString &path, const QString &prefix, const QString &rest, bool isGet,
                                     const ZvHttpRange &requestRange)
{
    const QString base = m_loop->tables().prefixes.value(prefix);
    const bool documentation = base == QLatin1String(":/doc");
    if (base.isEmpty()) {
        log(QStringLiteral(" - GET ") + rest + QStringLiteral(" not found"));
        sendRefusal(prefix, !prefix.isEmpty(), false);
        return;
    }
    // The cleaned path is the one name that is checked, typed and opened.
    // Absolute as QDir reads it here (a root or a resource path), without its file information.
    const bool absolute = rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char(':'));
    QString filePath = QDir::cleanPath(absolute ? rest : base + QLatin1Char('/') + rest);
    if (!isInside(filePath, base)) {
        log(QStringLiteral(" - GET ") + rest + QStringLiteral(" not found"));
        sendRefusal(prefix, false, documentation);
        return;
    }
    const QString relative = filePath.mid(base.size() + (base.endsWith(QLatin1Char('/')) ? 0 : 1));
    // A listing names the folder by its place in what is served.
    const QString shown = QLatin1Char('/') + relative;
    const bool live = m_loop->tables().liveReload.contains(prefix);

    if (base.startsWith(QLatin1Char(':'))) {
        // Embedded files: no links, nothing to escape through.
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
            sendListing(path, filePath, shown, isGet, documentation);
            return;
        }
        auto file = std::make_unique<QFile>(filePath);
        if (!file->open(QIODevice::ReadOnly)) {
            log(QStringLiteral(" - GET ") + path + QStringLiteral(" not found"));
            sendNotFound(rest);
            return;
        }
        const QByteArray content = file->readAll();
        const ZvHttpServer::FileType type = m_server->fileType(filePath, content.left(16384));
        QByteArray head;
        qint64 start = 0;
        qint64 end = 0;
        const bool page = live && filePath.endsWith(QLatin1String(".html"));
        const QByteArray body = page ? ZvWebPages::injectWebSocketCode(prefix, content, m_server->wsPort()) : content;
        if (!contentHeader(&head, type.contentType, type.cacheableFor(rest), body.size(),
                           page ? ZvHttpRange() : requestRange, &start, &end))
            return;
        sendBuffer(isGet ? head + body.mid(start, end - start + 1) : head, false);
        return;
    }

    int fd = -1;
    const OpenResult opened = openBelow(base, relative, &fd);
    if (opened == OpenResult::Outside) {
        log(QStringLiteral(" - GET ") + rest + QStringLiteral(" not found"));
        sendRefusal(prefix, false, false);
        return;
    }
    struct stat status;
    if (opened == OpenResult::Missing || ::fstat(fd, &status) != 0 ||
        (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode))) {
        if (fd >= 0)
            ::close(fd);
        log(QStringLiteral(" - GET ") + path + QStringLiteral(" not found"));
        sendNotFound(rest);
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        sendListing(path, filePath, shown, isGet, false);
        return;
    }
    const qint64 size = status.st_size;
    // The first bytes decide only where the name does not.
    ZvHttpServer::FileType type = m_server->fileType(filePath);
    if (!type.decided)
        type = m_server->fileType(filePath, readStart(fd, qMin<qint64>(size, 16384)));
    const bool cacheable = type.cacheableFor(rest);
    if (m_server->isLogging())
        log(QStringLiteral(" - GET ") + path + QStringLiteral(" --> ") + filePath);
    // Only pages of a prefix with live reload get its script; a range of the original bytes
    // would not fit such a page.
    const bool page = live && filePath.endsWith(QLatin1String(".html"));
    const qint64 modified = status.st_mtim.tv_sec;
    const FileValidators &known = validatorsOf(status);
    const QByteArray date = known.date;
    QByteArray tag = known.tag;
    if (page)
        tag += "-r" + QByteArray::number(m_server->wsPort(), 16);
    ZvHttpRange range = page ? ZvHttpRange() : requestRange;
    // A range of a copy the client no longer holds would mix two versions: the whole file instead.
    if (range.isSet() && !ZvHttpValidators::rangeStillValid(m_request.ifRange(), tag + '"', modified))
        range = ZvHttpRange();
    // Text goes compressed to a browser that takes it, as web hosts send it; a range names stored
    // bytes, so it is answered from them.
    const bool gzip =
        !range.isSet() && m_request.acceptsGzip() && compressible(type.mimeName) && size <= MaxCompressedSource;
    tag += gzip ? "-gz\"" : "\"";
    QByteArray validators;
    validators.reserve(tag.size() + date.size() + 64);
    validators.append("ETag: ").append(tag).append("\r\nLast-Modified: ").append(date).append("\r\n");
    if (gzip)
        validators += "Vary: Accept-Encoding\r\n";
    if (ZvHttpValidators::notModified(m_request.ifNoneMatch(), m_request.ifModifiedSince(), tag, modified)) {
        ::close(fd);
        sendNotModified(cacheable, validators);
        return;
    }
    if (gzip) {
        QByteArray body = readStart(fd, size);
        ::close(fd);
        if (page) {
            const qsizetype first = qMin<qsizetype>(body.size(), ZvWebPages::MaxInjectionSearch);
            body = ZvWebPages::injectWebSocketCode(prefix, body.left(first), m_server->wsPort()) + body.mid(first);
        }
        const QByteArray zipped = gzipped(body);
        if (zipped.isEmpty()) {
            sendUncompressed(body, type.contentType, cacheable, tag.chopped(4) + '"', modified, isGet);
            return;
        }
        const QByteArray head =
            "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(cacheable) + "Content-Type: " + type.contentType + "\r\n" +
            validators + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(zipped.size()) + "\r\n\r\n";
        sendBuffer(isGet ? head + zipped : head, false);
        return;
    }
    // A page gets the live-reload script before its "</head>", looked for in its first part; the
    // rest is streamed after it.
    QByteArray injected;
    qint64 offset = 0;
    if (page) {
        const QByteArray first = readStart(fd, qMin<qint64>(size, ZvWebPages::MaxInjectionSearch));
        injected = ZvWebPages::injectWebSocketCode(prefix, first, m_server->wsPort());
        offset = first.size();
    }
    QByteArray head;
    qint64 start = 0;
    qint64 end = 0;
    if (!contentHeader(&head, type.contentType, cacheable, size - offset + injected.size(), range, &start, &end,
                       validators) ||
        !isGet) {
        ::close(fd);
        if (!isGet && !head.isEmpty())
            sendBuffer(head, false);
        return;
    }
    if (!injected.isEmpty())
        sendFileRange(head + injected, fd, offset, size - offset, false);
    else
        sendFileRange(std::move(head), fd, start, end - start + 1, false);
}

void ZvWebConnection::sendListing(const QString &path, const QString &folder, const QString &shown, bool isGet,
                                  bool unthrottled)
{
    const QByteArray page =
        ZvWebPages::createIndexPage(path, folder, m_loop->tables().prefixes, !m_server->localOnly(), shown);
    const QByteArray response = "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) + "Content-Type: " + htmlType +
                                "\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n\r\n";
    sendBuffer(isGet ? response + page : response, unthrottled);
}

void ZvWebConnection::sendPackageMember(const QString &path, const QString &prefix, const QString &package,
                                        const QString &rest, bool isGet, const ZvHttpRange &requestRange)
{
    if (rest.isEmpty()) {
        const QByteArray page = ZvWebPages::getPackageIndex(package);
        const QByteArray response = "HTTP/1.1 200 Ok\r\n" + defaultHttpHeader(false) + "Content-Type: " + htmlType +
                                    "\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n\r\n";
        sendBuffer(isGet ? response + page : response, false);
        return;
    }
    auto zip = std::make_unique<QuaZip>(package);
    QuaZipFileInfo64 info;
    if (!zip->open(QuaZip::mdUnzip) || !zip->setCurrentFile(rest, QuaZip::csSensitive) ||
        !zip->getCurrentFileInfo(&info)) {
        log(QStringLiteral(" - GET ") + path + QStringLiteral(" not found"));
        m_keepAlive = false;
        sendBuffer("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n"
                   "X-Content-Type-Options: nosniff\r\n\r\n<html><body><pre>File not found in package " +
                       html(QFileInfo(package).fileName()) + ": " + html(rest) +
                       "<br>\n<a href='/'>index</a></pre></body></html>\n",
                   false);
        return;
    }
    log(QStringLiteral(" - GET (zip) ") + prefix + QStringLiteral(" --> ") + rest);
    const ZvHttpServer::FileType type = m_server->fileType(rest);
    const bool cacheable = type.cacheableFor(rest);
    const qint64 length = qint64(info.uncompressedSize);
    // A member changes only with its package: the package's own tag and the member's checksum.
    ZvHttpRange range = requestRange;
    QByteArray validators;
    struct stat status;
    if (::stat(QFile::encodeName(package).constData(), &status) == 0) {
        const qint64 modified = status.st_mtim.tv_sec;
        const QByteArray tag =
            tagOf(status) + '-' + QByteArray::number(info.crc, 16) + '-' + QByteArray::number(length, 16) + '"';
        validators = "ETag: " + tag + "\r\nLast-Modified: " + ZvHttpValidators::httpDate(modified) + "\r\n";
        if (ZvHttpValidators::notModified(m_request.ifNoneMatch(), m_request.ifModifiedSince(), tag, modified)) {
            sendNotModified(cacheable, validators);
            return;
        }
        if (range.isSet() && !ZvHttpValidators::rangeStillValid(m_request.ifRange(), tag, modified))
            range = ZvHttpRange();
    }
    QByteArray head;
    qint64 start = 0;
    qint64 end = 0;
    if (!contentHeader(&head, type.mimeName, cacheable, length, range, &start, &end, validators))
        return;
    if (isGet && start > 0 && sendMemberRange(head, package, zip.get(), info, validators + rest.toUtf8(), start, end))
        return;
    auto member = std::make_unique<QuaZipFile>(zip.get());
    if (!isGet || !member->open(QIODevice::ReadOnly)) {
        if (isGet)
            m_keepAlive = false; // announced a body it cannot send: the close tells the client
        sendBuffer(head, false);
        return;
    }
    // Compressed members cannot seek: read up to the range's start.
    for (qint64 skipped = 0; skipped < start;) {
        const QByteArray part = member->read(qMin(ChunkSize, start - skipped));
        if (part.isEmpty())
            break;
        skipped += part.size();
    }
    m_zip = std::move(zip);
    sendDevice(head, member.release(), end - start + 1, false);
}

void ZvWebConnection::sendUncompressed(const QByteArray &body, const QByteArray &contentType, bool cacheable,
                                       const QByteArray &tag, qint64 modified, bool isGet)
{
    const QByteArray validators =
        "ETag: " + tag + "\r\nLast-Modified: " + ZvHttpValidators::httpDate(modified) + "\r\nVary: Accept-Encoding\r\n";
    QByteArray head;
    qint64 start = 0;
    qint64 end = 0;
    contentHeader(&head, contentType, cacheable, body.size(), ZvHttpRange(), &start, &end, validators);
    sendBuffer(isGet ? head + body : head, false);
}

bool ZvWebConnection::sendMemberRange(const QByteArray &head, const QString &package, QuaZip *zip,
                                      const QuaZipFileInfo64 &info, const QByteArray &version, qint64 start, qint64 end)
{
    // Encrypted or other methods go the slow way; stored and deflated bytes are read in place.
    if ((info.flags & 1) != 0 || (info.method != 0 && info.method != Z_DEFLATED))
        return false;
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip->getUnzFile(), &method, &level, 1) != UNZ_OK)
        return false;
    const qint64 dataOffset = qint64(unzGetCurrentFileZStreamPos64(zip->getUnzFile()));
    unzCloseCurrentFile(zip->getUnzFile());
    const qint64 compressed = qint64(info.compressedSize);
    struct stat status;
    if (::stat(QFile::encodeName(package).constData(), &status) != 0 || dataOffset <= 0 ||
        dataOffset + compressed > status.st_size)
        return false;
    if (info.method == 0) {
        if (compressed != qint64(info.uncompressedSize))
            return false;
        const int fd = ::open(QFile::encodeName(package).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        sendFileRange(head, fd, dataOffset + start, end - start + 1, false);
        return true;
    }
    const qint64 size = qint64(info.uncompressedSize);
    const std::shared_ptr<ZvInflateIndex> index = m_server->inflateIndex(package.toUtf8() + '\n' + version, [&]() {
        return std::make_shared<ZvInflateIndex>(package, dataOffset, compressed, size);
    });
    QIODevice *reader = index->openAt(start);
    if (!reader)
        return false;
    sendDevice(head, reader, end - start + 1, false);
    return true;
}

void ZvWebConnection::sendRefusal(const QString &prefix, bool unknownPrefix, bool unthrottled)
{
    m_keepAlive = false;
    QByteArray response = "HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Type: text/html; "
                          "charset=\"utf-8\"\r\nX-Content-Type-Options: nosniff\r\n\r\n<html><body><pre>\n"
                          "403 Forbidden\n";
    if (unknownPrefix)
        response += "unknown prefix '" + html(prefix) + "'\n</ br>\n";
    response += "<a href='/'>go to index</a>\n</pre></body></html>\n";
    sendBuffer(response, unthrottled);
}

void ZvWebConnection::sendNotFound(const QString &what)
{
    m_keepAlive = false;
    sendBuffer("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n"
               "X-Content-Type-Options: nosniff\r\n\r\n<html><body><pre>File not found: " +
                   html(what) + "<br>\n<a href='/'>index</a></pre></body></html>\n",
               false);
}

void ZvWebConnection::sendStatus(int status, const QByteArray &extraHeaders)
{
    // Whatever the client still sends is read and dropped before closing, so that it sees the answer.
    m_linger = true;
    m_keepAlive = false;
    m_loop->setIdle(this, false);
    const QByteArray line = QByteArray::number(status) + ' ' + ZvHttpRequest::reason(status);
    sendBuffer("HTTP/1.1 " + line +
                   "\r\nConnection: close\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n"
                   "X-Content-Type-Options: nosniff\r\n" +
                   extraHeaders + "Content-Length: " + QByteArray::number(line.size() + 1) + "\r\n\r\n" + line + "\n",
               true);
}

void ZvWebConnection::redirect(const QString &location)
{
    m_keepAlive = false;
    const QByteArray encoded = QUrl::toPercentEncoding(location, "/~!$&'()*+,;=:@");
    const QByteArray text = html(QString::fromLatin1(encoded));
    sendBuffer(
        "HTTP/1.1 301 Moved Permanently\r\nLocation: " + encoded +
            "\r\nConnection: close\r\n"
            "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n<html><body><pre>\n301 Moved Permanently\n<a href='" +
            text + "'>" + text + "</a>\n</pre></body></html>\n",
        false);
}

void ZvWebConnection::sendBuffer(const QByteArray &response, bool unthrottled)
{
    m_out = response;
    m_outPosition = 0;
    m_bodyRemaining = 0;
    beginSending(unthrottled);
}

void ZvWebConnection::sendFileRange(QByteArray head, int file, qint64 offset, qint64 count, bool unthrottled)
{
    m_out = std::move(head);
    m_outPosition = 0;
    if (count <= SmallFile) {
        // A small file leaves with its head in one write.
        const int headSize = m_out.size();
        m_out.resize(headSize + int(count));
        const ssize_t read = count > 0 ? ::pread(file, m_out.data() + headSize, size_t(count), offset) : 0;
        if (read < count) {
            m_out.truncate(headSize + int(qMax<ssize_t>(0, read)));
            m_keepAlive = false; // shorter than announced: the close tells
        }
        ::close(file);
        m_bodyRemaining = 0;
    } else {
        m_file = file;
        m_fileOffset = offset;
        m_bodyRemaining = count;
    }
    beginSending(unthrottled);
}

void ZvWebConnection::sendDevice(const QByteArray &head, QIODevice *device, qint64 count, bool unthrottled)
{
    m_out = head;
    m_outPosition = 0;
    m_device.reset(device);
    m_bodyRemaining = count;
    beginSending(unthrottled);
}

void ZvWebConnection::beginSending(bool unthrottled)
{
    m_phase = Sending;
    m_throttled = !unthrottled && m_server->speedLimit() > 0;
    m_stallDeadline = m_loop->now() + StallTimeout;
    // Most answers leave at once: the loop is told only when the connection has to wait.
    if (m_throttled) {
        watchFor(false, false);
        m_waiting = true;
        QTimer::singleShot(ZvHttpServer::latency(), this, [this]() {
            m_waiting = false;
            pump();
        });
        return;
    }
    pump();
}

bool ZvWebConnection::fillFromBody()
{
    const qint64 size = qMin(m_bodyRemaining, ChunkSize);
    m_out.resize(int(size));
    qint64 count = -1;
    if (m_file >= 0) {
        count = ::pread(m_file, m_out.data(), size_t(size), m_fileOffset);
        if (count > 0)
            m_fileOffset += count;
    } else if (m_device) {
        count = m_device->read(m_out.data(), size);
    }
    if (count <= 0) {
        m_out.clear();
        return false; // shorter than announced: the closed connection tells the client
    }
    m_out.truncate(int(count));
    m_outPosition = 0;
    m_bodyRemaining -= count;
    return true;
}

qint64 ZvWebConnection::writeOut(const char *data, qint64 size)
{
    if (m_ssl) {
        if (m_ssl->state() != QAbstractSocket::ConnectedState)
            return -1;
        if (m_ssl->bytesToWrite() > MaxPending)
            return 0; // bytesWritten calls again
        return m_ssl->write(data, qMin(size, MaxPending));
    }
    // A head that the file's bytes follow straight from the page cache waits for them, so that
    // both leave in the same segments.
    const bool more = m_file >= 0 && m_bodyRemaining > 0 && !m_throttled;
    for (;;) {
        const ssize_t count = ::send(m_fd, data, size_t(size), MSG_NOSIGNAL | (more ? MSG_MORE : 0));
        if (count >= 0)
            return count;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

void ZvWebConnection::pump()
{
    while (m_phase == Sending) {
        if (m_outPosition >= m_out.size()) {
            m_out.clear();
            m_outPosition = 0;
            if (m_bodyRemaining <= 0) {
                finish();
                return;
            }
            if (m_file >= 0 && !m_ssl && !m_throttled) {
                // Straight from the page cache to the socket.
                off_t offset = m_fileOffset;
                const ssize_t count = ::sendfile(m_fd, m_file, &offset, size_t(qMin(m_bodyRemaining, SendFileChunk)));
                if (count > 0) {
                    m_fileOffset = offset;
                    m_bodyRemaining -= count;
                    m_stallDeadline = m_loop->now() + StallTimeout;
                    continue;
                }
                if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    watchFor(false, true);
                    return;
                }
                if (count < 0 && errno == EINTR)
                    continue;
                abort(); // an error, or the file became shorter than announced
                return;
            }
            if (!fillFromBody()) {
                abort();
                return;
            }
        }
        qint64 size = m_out.size() - m_outPosition;
        if (m_throttled)
            size = qint64(m_server->requestOutputSize(quint64(size)));
        qint64 written = 0;
        if (size > 0) {
            written = writeOut(m_out.constData() + m_outPosition, size);
            if (written < 0) {
                abort();
                return;
            }
            if (written == 0 && !m_throttled) {
                watchFor(false, true);
                return;
            }
            m_outPosition += written;
            m_stallDeadline = m_loop->now() + StallTimeout;
        }
        if (m_throttled && (m_outPosition < m_out.size() || m_bodyRemaining > 0)) {
            // The limit is shared: wait a little, then ask for the next part.
            watchFor(false, false);
            m_waiting = true;
            m_stallDeadline = m_loop->now() + StallTimeout;
            QTimer::singleShot(5 + int(QRandomGenerator::global()->bounded(51)), this, [this]() {
                m_waiting = false;
                pump();
            });
            return;
        }
    }
}

bool ZvWebConnection::checkDeadlines(qint64 now)
{
    switch (m_phase) {
    case Handshake:
    case Head:
    case Body:
        // A replaced server lets its kept connections go as soon as they are idle.
        if (now < m_progressDeadline && now < m_headDeadline && !(m_awaitingRequest && m_server->isRetired()))
            return false;
        if (m_ssl && m_phase == Handshake)
            qCDebug(zvWebServerLog) << "SSL handshake not completed:" << m_ssl->errorString();
        break;
    case Sending:
        if (m_waiting || now < m_stallDeadline)
            return false;
        break;
    case Linger:
        if (now < m_stallDeadline)
            return false;
        break;
    case Done: return false;
    }
    abort();
    return true;
}

void ZvWebConnection::finish()
{
    if (m_phase == Done)
        return;
    if (m_keepAlive && m_phase == Sending && (m_ssl || m_fd >= 0)) {
        nextRequest();
        return;
    }
    if (!m_ssl && m_fd >= 0 && m_linger && m_phase == Sending) {
        // Closing on unread input would reset the connection and could take the answer with it:
        // end our side, then read what still comes for a short while.
        m_phase = Linger;
        ::shutdown(m_fd, SHUT_WR);
        m_stallDeadline = m_loop->now() + LingerTimeout;
        watchFor(true, false);
        readable();
        return;
    }
    if (m_ssl) {
        // The socket outlives the connection until its last bytes are out.
        QSslSocket *ssl = m_ssl;
        m_ssl = nullptr;
        ssl->disconnect(this);
        ssl->setParent(nullptr);
        connect(ssl, &QSslSocket::disconnected, ssl, &QObject::deleteLater);
        QTimer::singleShot(StallTimeout, ssl, [ssl]() {
            ssl->abort();
            ssl->deleteLater();
        });
        ssl->disconnectFromHost();
        if (ssl->state() == QAbstractSocket::UnconnectedState)
            ssl->deleteLater();
    }
    closeAll();
}

void ZvWebConnection::nextRequest()
{
    m_phase = Head;
    m_request = ZvHttpRequest();
    m_body.clear();
    m_origin.clear();
    m_out.clear();
    m_outPosition = 0;
    m_bodyRemaining = 0;
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
    m_device.reset();
    m_zip.reset();
    m_keepAlive = false;
    m_throttled = false;
    const qint64 now = m_loop->now();
    // Until the next request begins the connection is idle: it may make room for others, and it
    // is closed after the keep-alive timeout.
    m_idleDeadline = now + m_server->keepAliveTimeout();
    m_awaitingRequest = m_in.isEmpty();
    m_progressDeadline = m_awaitingRequest ? m_idleDeadline : now + m_server->progressTimeout();
    m_headDeadline = m_awaitingRequest ? m_idleDeadline : now + m_server->headTimeout();
    m_loop->setIdle(this, true);
    watchFor(true, false);
    if (m_processing)
        return; // the loop that answered this request goes on with what has come
    process();
    // TLS sockets keep what came meanwhile; a plain socket's loop tells of it by itself.
    if (m_ssl && m_phase == Head && m_ssl->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ZvWebConnection::readable, Qt::QueuedConnection);
}

void ZvWebConnection::abort()
{
    if (m_phase == Done)
        return;
    if (m_ssl) {
        m_ssl->disconnect(this);
        m_ssl->abort();
        m_ssl->deleteLater();
        m_ssl = nullptr;
    }
    closeAll();
}

void ZvWebConnection::watchFor(bool read, bool write)
{
    const int watch = (read ? 1 : 0) | (write ? 2 : 0);
    if (m_ssl || m_fd < 0 || watch == m_watch)
        return;
    m_loop->watch(this, read, write, m_watch < 0);
    m_watch = watch;
}

void ZvWebConnection::closeAll()
{
    m_phase = Done;
    if (m_fd >= 0) {
        ::close(m_fd); // leaves the loop's set with it

        m_fd = -1;
    }
    if (m_file >= 0) {
        ::close(m_file);
        m_file = -1;
    }
    m_device.reset();
    m_zip.reset();
    m_loop->finished(this);
}

void ZvWebConnection::log(const QString &text)
{
    if (m_server->isLogging())
        emit m_server->logMsg(m_peer.toString() + text);
}
