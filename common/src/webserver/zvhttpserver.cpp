#include "webserver/zvhttpserver.h"

#include "system/zvtsan.h"
#include "weblibs/zvweblibs.h"
#include "webserver/zvinflateindex.h"
#include "webserver/zvwebcientthread.h"

#include <QThread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

namespace {

constexpr int MaxThreads = 8;

// Unused allowance never grows beyond this: after a pause the limit still holds for the next response.
constexpr qint64 MaxOutputCreditMs = 100;

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

ZvHttpServer::ZvHttpServer(QObject *parent)
    : QTcpServer(parent)
{
    m_clock.start();
    zvWebLibsInitResources(); // "/qrcode.min.js" serves one of them
    // A browser opens many connections at once, and every request takes one: a short backlog
    // would drop handshakes and leave clients waiting for retransmissions.
    setListenBacklogSize(ListenBacklog);
    loadCertificate();
}

ZvHttpServer::~ZvHttpServer()
{
    close();
    // Each thread closes its connections as its loop ends.
    qDeleteAll(m_threads);
    m_threads.clear();
}

void ZvHttpServer::loadCertificate()
{
    // The user's own pair; nothing ships with the application.
    QString folder = QStringLiteral(":/resources/sslserver/");
    const QString local = QStandardPaths::locate(QStandardPaths::AppDataLocation, QStringLiteral("sslserver"),
                                                 QStandardPaths::LocateDirectory);
    if (!local.isEmpty())
        folder = local + QLatin1Char('/');
    const QByteArray certificate = readWhole(folder + QStringLiteral("cert.pem"));
    if (!certificate.isEmpty())
        m_certificate = QSslCertificate(certificate, QSsl::Pem);
    const QByteArray key = readWhole(folder + QStringLiteral("key.pem"));
    if (!key.isEmpty())
        m_key = QSslKey(key, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
}

namespace {

// Marks a section under a lock for the sanitizer, which cannot see QReadWriteLock's own
// ordering; declared after the locker, so it ends before the unlock.
struct TsanSection
{
    explicit TsanSection(void *sync)
        : sync(sync)
    {
        zvTsanAcquire(sync);
    }
    ~TsanSection() { zvTsanRelease(sync); }
    void *sync;
};

} // namespace

void ZvHttpServer::addHandler(ZvHttpServerHandler *handler)
{
    QWriteLocker lock(&m_tableLock);
    m_tablesGeneration.ref();
    TsanSection section(&m_handlers);
    // A restart carries the handlers over; one registered again must not answer twice.
    if (!m_handlers.contains(handler))
        m_handlers.append(handler);
}

void ZvHttpServer::removeHandler(ZvHttpServerHandler *handler)
{
    {
        QWriteLocker lock(&m_tableLock);
        TsanSection section(&m_handlers);
        m_tablesGeneration.ref();
        m_handlers.removeAll(handler);
    }
    // Once no connection thread is inside a handler any more, the caller may delete it.
    QWriteLocker calls(&m_handlerCallLock);
    TsanSection section(&m_handlerCallLock);
}

QList<ZvHttpServerHandler *> ZvHttpServer::handlers() const
{
    QReadLocker lock(&m_tableLock);
    TsanSection section(const_cast<QList<ZvHttpServerHandler *> *>(&m_handlers));
    return m_handlers;
}

bool ZvHttpServer::offerToHandlers(const std::function<bool(ZvHttpServerHandler *)> &offer) const
{
    QReadLocker calls(&m_handlerCallLock);
    TsanSection section(&m_handlerCallLock);
    const QList<ZvHttpServerHandler *> list = handlers();
    for (ZvHttpServerHandler *handler : list)
        if (offer(handler))
            return true;
    return false;
}

void ZvHttpServer::setPrefix(const QString &prefix, const QString &path)
{
    QWriteLocker lock(&m_tableLock);
    m_tablesGeneration.ref();
    m_prefixes.insert(prefix, path);
}

void ZvHttpServer::setPackage(const QString &prefix, const QString &path)
{
    QWriteLocker lock(&m_tableLock);
    m_tablesGeneration.ref();
    m_prefixes.insert(prefix, path);
    m_packages.insert(prefix, path);
}

void ZvHttpServer::setLiveReload(const QString &prefix, bool on)
{
    QWriteLocker lock(&m_tableLock);
    m_tablesGeneration.ref();
    if (on)
        m_liveReload.insert(prefix);
    else
        m_liveReload.remove(prefix);
}

bool ZvHttpServer::liveReload(const QString &prefix) const
{
    QReadLocker lock(&m_tableLock);
    return m_liveReload.contains(prefix);
}

void ZvHttpServer::refreshTables(Tables *copy, int *generation) const
{
    if (*generation == m_tablesGeneration.loadAcquire())
        return;
    QReadLocker lock(&m_tableLock);
    TsanSection section(const_cast<QList<ZvHttpServerHandler *> *>(&m_handlers));
    copy->prefixes = m_prefixes;
    copy->packages = m_packages;
    copy->liveReload = m_liveReload;
    copy->hasHandlers = !m_handlers.isEmpty();
    *generation = m_tablesGeneration.loadRelaxed();
}

QMap<QString, QString> ZvHttpServer::prefixes() const
{
    QReadLocker lock(&m_tableLock);
    return m_prefixes;
}

QMap<QString, QString> ZvHttpServer::packages() const
{
    QReadLocker lock(&m_tableLock);
    return m_packages;
}

ZvHttpServer::FileType ZvHttpServer::typeFor(const QMimeType &type, bool decided)
{
    FileType out;
    out.mimeName = type.name().toUtf8();
    out.contentType =
        type.inherits(QStringLiteral("text/html")) ? QByteArray("text/html; charset=\"utf-8\"") : out.mimeName;
    out.decided = decided;
    out.media = out.mimeName.startsWith("image") || out.mimeName.startsWith("video");
    out.json = out.mimeName == "application/json";
    return out;
}

ZvHttpServer::FileType ZvHttpServer::fileType(const QString &name)
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const int dot = name.indexOf(QLatin1Char('.'), slash + 2);
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    // Each serving thread keeps what it has learnt, so that the threads do not meet on the lock
    // for every request. The types are the system's, the same for every server.
    thread_local QHash<QString, FileType> learnt;
    if (!suffix.isEmpty()) {
        const auto known = learnt.constFind(suffix);
        if (known != learnt.constEnd())
            return known.value();
    }
    // The database is asked under one lock: its lookups are not made for many threads at once.
    QMutexLocker lock(&m_mimeLock);
    if (!suffix.isEmpty()) {
        const auto known = m_typeBySuffix.constFind(suffix);
        if (known != m_typeBySuffix.constEnd()) {
            if (learnt.size() < 256)
                learnt.insert(suffix, known.value());
            return known.value();
        }
    }
    const QList<QMimeType> byName = m_mimeDatabase.mimeTypesForFileName(name.mid(slash + 1));
    const bool decided = byName.size() == 1 && !suffix.isEmpty();
    FileType type = typeFor(
        byName.isEmpty() ? m_mimeDatabase.mimeTypeForName(QStringLiteral("application/octet-stream")) : byName.first(),
        decided);
    // Remembered also when no pattern matches (the content decides then), not when several do.
    if (!suffix.isEmpty() && byName.size() <= 1)
        m_typeBySuffix.insert(suffix, type);
    return type;
}

ZvHttpServer::FileType ZvHttpServer::fileType(const QString &name, const QByteArray &firstBytes)
{
    const FileType byName = fileType(name);
    if (byName.decided)
        return byName;
    QMutexLocker lock(&m_mimeLock);
    const QString fileName = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    return typeFor(m_mimeDatabase.mimeTypeForFileNameAndData(fileName, firstBytes), false);
}

quint64 ZvHttpServer::requestOutputSize(quint64 wanted)
{
    const qint64 limit = speedLimit();
    QMutexLocker lock(&m_outputLock);
    const qint64 now = m_clock.elapsed();
    const qint64 elapsed = m_lastOutput < 0 ? 0 : qMin(now - m_lastOutput, MaxOutputCreditMs);
    if (limit <= 0) {
        m_lastOutput = now;
        return wanted;
    }
    if (elapsed <= 0) {
        m_lastOutput = now;
        return 0;
    }
    const quint64 allowance = quint64(elapsed) * quint64(limit); // kB/s is bytes per ms
    if (allowance < wanted) {
        m_lastOutput = now;
        return allowance;
    }
    // Only the time the granted bytes take is used up; the rest stays available.
    m_lastOutput = now - elapsed + qint64(wanted / quint64(limit));
    return wanted;
}

int ZvHttpServer::latency() { return 30 + int(QRandomGenerator::global()->bounded(31)); }

std::shared_ptr<ZvInflateIndex> ZvHttpServer::inflateIndex(const QByteArray &key,
                                                           const std::function<std::shared_ptr<ZvInflateIndex>()> &make)
{
    constexpr int Kept = 8;
    QMutexLocker lock(&m_inflateLock);
    std::shared_ptr<ZvInflateIndex> index = m_inflateIndexes.value(key);
    if (index) {
        m_inflateOrder.removeOne(key);
    } else {
        index = make();
        m_inflateIndexes.insert(key, index);
        while (m_inflateOrder.size() >= Kept)
            m_inflateIndexes.remove(m_inflateOrder.takeFirst());
    }
    m_inflateOrder.append(key);
    return index;
}

void ZvHttpServer::setOwnPorts(int httpPort, int httpsPort)
{
    m_httpPort.storeRelaxed(httpPort);
    m_httpsPort.storeRelaxed(httpsPort);
}

bool ZvHttpServer::isLoopbackName(const QString &host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("::1") || host == QLatin1String("[::1]");
}

bool ZvHttpServer::isOwnAddress(const QString &host) const
{
    if (localOnly())
        return false;
    QString text = host;
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
        text = text.mid(1, text.size() - 2);
    const QHostAddress address(text);
    if (address.isNull())
        return false; // a name: only the loopback ones are ours
    QMutexLocker lock(&m_addressLock);
    // Interfaces come and go (a new network): an unknown address looks again, at most every few seconds.
    if (!m_ownAddressesAge.isValid() || (!m_ownAddresses.contains(address) && m_ownAddressesAge.hasExpired(3000))) {
        m_ownAddresses = QNetworkInterface::allAddresses();
        m_ownAddressesAge.start();
    }
    return m_ownAddresses.contains(address);
}

bool ZvHttpServer::isOwnOrigin(const QByteArray &origin) const
{
    if (origin.isEmpty())
        return false;
    const QUrl url(QString::fromLatin1(origin), QUrl::StrictMode);
    if (!url.isValid() || !url.path().isEmpty() || url.hasQuery() || !url.userInfo().isEmpty())
        return false;
    int port = 0;
    if (url.scheme() == QLatin1String("http"))
        port = m_httpPort.loadRelaxed();
    else if (url.scheme() == QLatin1String("https"))
        port = m_httpsPort.loadRelaxed();
    if (port <= 0 || url.port(url.scheme() == QLatin1String("http") ? 80 : 443) != port)
        return false;
    return isLoopbackName(url.host()) || isOwnAddress(url.host());
}

bool ZvHttpServer::isOwnHost(const QByteArray &host) const
{
    // host [":" port], the host an IPv6 address in brackets or a name or IPv4 address.
    QByteArray name = host;
    int port = useSsl() ? 443 : 80;
    const int close = host.lastIndexOf(']');
    const int colon = host.lastIndexOf(':');
    if (colon > close) {
        bool ok = false;
        const QByteArray digits = host.mid(colon + 1);
        port = digits.toInt(&ok);
        if (!ok || digits.isEmpty() || digits.at(0) < '0' || digits.at(0) > '9')
            return false;
        name = host.left(colon);
    }
    if (name.isEmpty() || port != m_listenPort.loadRelaxed())
        return false;
    if (name.startsWith('[') != name.endsWith(']') || (name.contains(':') && !name.startsWith('[')))
        return false;
    // The loopback names, which nearly every request carries, without a copy as text.
    if (name.compare("localhost", Qt::CaseInsensitive) == 0 || name == "127.0.0.1" || name == "[::1]")
        return true;
    const QString text = QString::fromLatin1(name);
    return isLoopbackName(text) || isOwnAddress(text);
}

void ZvHttpServer::retire()
{
    close();
    m_retired.storeRelaxed(1);
    if (m_active.loadAcquire() == 0)
        deleteLater();
}

void ZvHttpServer::incomingConnection(qintptr descriptor)
{
    m_listenPort.storeRelaxed(serverPort());
    // Origins default to the port this server listens on.
    if (useSsl() ? m_httpsPort.loadRelaxed() == 0 : m_httpPort.loadRelaxed() == 0)
        (useSsl() ? m_httpsPort : m_httpPort).storeRelaxed(serverPort());
    if (m_threads.isEmpty()) {
        m_threadCount = qBound(1, QThread::idealThreadCount(), MaxThreads);
        for (int i = 0; i < m_threadCount; ++i)
            // zv-thread: Each runs the event loop of the sockets it adopts for as long as the server lives.
            m_threads << new ZvWebCientThread(this, i);
    }
    m_active.ref();
    m_threads.at(m_nextThread)->adopt(descriptor);
    m_nextThread = (m_nextThread + 1) % m_threads.size();
    if (m_active.loadAcquire() >= maxConnections() && m_paused.testAndSetOrdered(0, 1)) {
        pauseAccepting();
        // A connection that ended meanwhile did not see the pause.
        if (m_active.loadAcquire() < maxConnections())
            connectionsChanged();
    }
}

void ZvHttpServer::connectionEnded()
{
    const bool last = !m_active.deref();
    // Only a paused or retired server needs to hear of it, on its own thread.
    if (m_paused.loadAcquire() || (last && m_retired.loadAcquire()))
        zvTsanQueuedCall(this, [this] { connectionsChanged(); });
}

void ZvHttpServer::connectionsChanged()
{
    if (m_active.loadAcquire() < maxConnections() && m_paused.testAndSetOrdered(1, 0))
        resumeAccepting();
    if (m_retired.loadAcquire() && m_active.loadAcquire() == 0)
        deleteLater();
}
