#include "webserver/zvwebcientthread.h"

#include "system/zvtsan.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvwebconnection.h"
#include "webserver/zvwebdispatcher.h"

#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int SweepInterval = 100; // ms between looks at the connections' deadlines
constexpr int MinIdleAge = 1000;   // ms an idle connection is left alone before it may make room

// This thread's share of a bound shared by all threads, at least one.
int share(int bound, int threads, int index) { return qMax(1, bound / threads + (index < bound % threads ? 1 : 0)); }

} // namespace

ZvWebLoop::ZvWebLoop(ZvHttpServer *server, int index, ZvWebDispatcher *dispatcher)
    : m_server(server)
    , m_index(index)
    , m_dispatcher(dispatcher)
    , m_epoll(dispatcher->epollDescriptor())
{
    m_clock.start();
    dispatcher->setSink([this](const epoll_event *events, int count) { dispatch(events, count); });
}

ZvWebLoop::~ZvWebLoop()
{
    const QSet<ZvWebConnection *> connections = m_connections;
    for (ZvWebConnection *connection : connections)
        connection->abort();
    reap();
    {
        QMutexLocker lock(&m_postLock);
        for (int descriptor : std::as_const(m_posted)) {
            ::close(descriptor);
            m_server->connectionEnded();
        }
        m_posted.clear();
    }
    m_dispatcher->setSink(nullptr);
}

const ZvHttpServer::Tables &ZvWebLoop::tables()
{
    m_server->refreshTables(&m_tables, &m_tablesGeneration);
    return m_tables;
}

void ZvWebLoop::post(qintptr descriptor)
{
    bool wake = false;
    {
        QMutexLocker lock(&m_postLock);
        wake = m_posted.isEmpty();
        m_posted << int(descriptor);
    }
    // One wake-up takes all that came meanwhile.
    if (wake)
        zvTsanQueuedCall(this, [this] { takePosted(); });
}

void ZvWebLoop::takePosted()
{
    QList<int> posted;
    {
        QMutexLocker lock(&m_postLock);
        posted.swap(m_posted);
    }
    if (!m_sweep) {
        m_sweep = new QTimer(this);
        m_sweep->setInterval(SweepInterval);
        connect(m_sweep, &QTimer::timeout, this, &ZvWebLoop::sweep);
    }
    m_dispatching = true;
    for (int descriptor : std::as_const(posted))
        adopt(descriptor);
    m_dispatching = false;
    reap();
}

void ZvWebLoop::adopt(int descriptor)
{
    const bool tls = m_server->useSsl();
    if (m_epoll < 0 || (!tls && ::fcntl(descriptor, F_SETFL, O_NONBLOCK) != 0)) {
        ::close(descriptor);
        m_server->connectionEnded();
        return;
    }
    // A kept connection must not hold an answer's last segment back until the client
    // acknowledges the one before (which it delays): every answer leaves whole at once.
    const int on = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto *connection = new ZvWebConnection(this, descriptor, tls);
    enforceIdleBounds(connection);
    m_connections.insert(connection);
    setIdle(connection, true);
    if (!m_sweep->isActive())
        m_sweep->start();
    connection->start();
    // Most clients send their request with the connection: read it now rather than after a
    // round through the loop.
    if (!tls)
        connection->readable();
}

void ZvWebLoop::enforceIdleBounds(const ZvWebConnection *arriving)
{
    // Connections that have not sent a whole head for a while make room: a slow or silent client
    // cannot take every place. One that has just arrived has had no time to send anything yet.
    const int threads = m_server->threadCount();
    const int perClient = share(m_server->maxIdlePerClient(), threads, m_index);
    const int total = share(m_server->maxConnections() * 3 / 4, threads, m_index);
    const qint64 old = now() - MinIdleAge;
    const int extra = arriving ? 1 : 0;
    while (m_idleFirst && m_idleFirst->idleSince <= old && m_idleCount + extra > total)
        m_idleFirst->abort();
    for (ZvWebConnection *connection = m_idleFirst; connection && connection->idleSince <= old;) {
        ZvWebConnection *next = connection->idleNext;
        const int more = arriving && arriving->peer() == connection->peer() ? 1 : 0;
        if (m_idleByPeer.value(connection->peer()) + more > perClient)
            connection->abort();
        connection = next;
    }
}

void ZvWebLoop::setIdle(ZvWebConnection *connection, bool idle)
{
    if (connection->inIdleList == idle)
        return;
    connection->inIdleList = idle;
    if (idle) {
        connection->idleSince = now();
        connection->idlePrevious = m_idleLast;
        connection->idleNext = nullptr;
        (m_idleLast ? m_idleLast->idleNext : m_idleFirst) = connection;
        m_idleLast = connection;
        ++m_idleCount;
        ++m_idleByPeer[connection->peer()];
        return;
    }
    (connection->idlePrevious ? connection->idlePrevious->idleNext : m_idleFirst) = connection->idleNext;
    (connection->idleNext ? connection->idleNext->idlePrevious : m_idleLast) = connection->idlePrevious;
    connection->idlePrevious = nullptr;
    connection->idleNext = nullptr;
    --m_idleCount;
    auto count = m_idleByPeer.find(connection->peer());
    if (count != m_idleByPeer.end() && --count.value() <= 0)
        m_idleByPeer.erase(count);
}

void ZvWebLoop::watch(ZvWebConnection *connection, bool read, bool write, bool first)
{
    epoll_event event{};
    event.events = (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u);
    event.data.ptr = connection;
    ::epoll_ctl(m_epoll, first ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, connection->descriptor(), &event);
}

void ZvWebLoop::finished(ZvWebConnection *connection)
{
    setIdle(connection, false);
    m_connections.remove(connection);
    m_dead << connection;
    m_server->connectionEnded();
    // Deleted once the event that ended it is over; a loop pass collects them.
    if (!m_dispatching && m_dead.size() == 1)
        QMetaObject::invokeMethod(this, &ZvWebLoop::reap, Qt::QueuedConnection);
}

void ZvWebLoop::reap()
{
    const QList<ZvWebConnection *> dead = std::exchange(m_dead, {});
    qDeleteAll(dead);
    if (m_connections.isEmpty() && m_sweep)
        m_sweep->stop();
}

void ZvWebLoop::dispatch(const epoll_event *events, int count)
{
    // Connections ended by one event stay allocated until the batch is over: a later event of
    // the batch may still name them.
    m_dispatching = true;
    for (int i = 0; i < count; ++i) {
        auto *connection = static_cast<ZvWebConnection *>(events[i].data.ptr);
        if (events[i].events & EPOLLOUT)
            connection->writable();
        if (events[i].events & (EPOLLIN | EPOLLERR | EPOLLHUP))
            connection->readable();
    }
    m_dispatching = false;
    reap();
}

void ZvWebLoop::sweep()
{
    const qint64 time = now();
    const QSet<ZvWebConnection *> connections = m_connections;
    for (ZvWebConnection *connection : connections)
        connection->checkDeadlines(time);
    enforceIdleBounds(nullptr);
    reap();
}

ZvWebCientThread::ZvWebCientThread(ZvHttpServer *server, int index)
{
    setObjectName(QStringLiteral("ZvWebCientThread"));
    // The thread owns the dispatcher and deletes it after the loop.
    auto *dispatcher = new ZvWebDispatcher;
    setEventDispatcher(dispatcher);
    m_loop = new ZvWebLoop(server, index, dispatcher);
    m_loop->moveToThread(this);
    zvTsanRelease(this); // QThread::start's hand-over is inside Qt
    start();
}

ZvWebCientThread::~ZvWebCientThread()
{
    quit();
    wait();
    zvTsanAcquire(this); // the wait's hand-over is inside Qt
}

void ZvWebCientThread::run()
{
    // sendfile has no flag against SIGPIPE: a client that hangs up mid-file must not end the
    // process. The signal stays blocked (and pending) on this thread only; EPIPE tells us.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    zvTsanAcquire(this);
    exec();
    delete m_loop; // on this thread, where its connections live
    zvTsanRelease(this);
}
