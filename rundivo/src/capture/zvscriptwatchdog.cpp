#include "capture/zvscriptwatchdog.h"

#include "capture/zvscriptdesktop.h"
#include "system/zvsystemtools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJSEngine>
#include <QTimer>

#include <chrono>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

namespace {
const int heartbeatMs = 100;
const int tickMs = 20;
// Shorter stretches keep the application responsive, however often they come.
const int countedStretchMs = 40;

QEvent::Type passEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
} // namespace

ZvScriptWatchdog *ZvScriptWatchdog::instance()
{
    static ZvScriptWatchdog *watchdog = [] {
        auto *created = new ZvScriptWatchdog;
        // Stops the thread before the application's statics go.
        QObject::connect(qApp, &QObject::destroyed, [created] { delete created; });
        return created;
    }();
    return watchdog;
}

ZvScriptWatchdog::ZvScriptWatchdog()
{
    // Made on the GUI thread, whose time the watchdog's thread reads.
    m_guiSchedStat = QStringLiteral("/proc/self/task/%1/schedstat").arg(gettid());
    m_hasGuiClock = pthread_getcpuclockid(pthread_self(), &m_guiClock) == 0;
    if (!QFile::exists(m_guiSchedStat))
        m_guiSchedStat.clear();
    m_lastBeat = now();
    m_heartbeat = new QTimer(this);
    m_heartbeat->setInterval(heartbeatMs);
    connect(m_heartbeat, &QTimer::timeout, this, &ZvScriptWatchdog::heartbeat);
    m_heartbeat->start();
    qApp->installEventFilter(this);
    // zv-thread: It must notice a GUI thread that stopped beating, whatever the pool is doing.
    m_thread = std::thread([this] { run(); });
}

ZvScriptWatchdog::~ZvScriptWatchdog()
{
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
}

qint64 ZvScriptWatchdog::now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 ZvScriptWatchdog::guiBusyUs() const
{
    // Running and waiting for a processor both keep the thread from its events; on a busy
    // machine the processor time alone would be a fraction of it.
    if (!m_guiSchedStat.isEmpty()) {
        QFile stat(m_guiSchedStat);
        if (stat.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = stat.readAll().split(' ');
            if (fields.size() > 1)
                return (fields.at(0).toLongLong() + fields.at(1).toLongLong()) / 1000;
        }
    }
    timespec spent;
    // Without the thread's clock every moment counts, as if the thread were always busy.
    if (!m_hasGuiClock || clock_gettime(m_guiClock, &spent) != 0)
        return now() * 1000;
    return qint64(spent.tv_sec) * 1000000 + spent.tv_nsec / 1000;
}

qint64 ZvScriptWatchdog::residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // Resident less shared: the libraries and fonts a view loads are files, not the script's.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 3)
        return 0;
    return qMax<qint64>(0, fields.at(1).toLongLong() - fields.at(2).toLongLong()) * sysconf(_SC_PAGESIZE);
}

ZvScriptWatchdog::Watched *ZvScriptWatchdog::find(QJSEngine *engine)
{
    for (Watched &watched : m_watched) {
        if (watched.engine == engine)
            return &watched;
    }
    return nullptr;
}

const ZvScriptWatchdog::Watched *ZvScriptWatchdog::find(QJSEngine *engine) const
{
    return const_cast<ZvScriptWatchdog *>(this)->find(engine);
}

void ZvScriptWatchdog::watch(QJSEngine *engine)
{
    const qint64 bytes = residentBytes();
    QMutexLocker lock(&m_mutex);
    if (!find(engine)) {
        m_watched.append(Watched(engine));
        m_watched.last().loadedBytes = bytes;
    }
    if (m_quitting)
        engine->setInterrupted(true);
}

void ZvScriptWatchdog::unwatch(QJSEngine *engine)
{
    QMutexLocker lock(&m_mutex);
    m_watched.removeIf([engine](const Watched &watched) { return watched.engine == engine; });
}

void ZvScriptWatchdog::enter(QJSEngine *engine)
{
    const qint64 heap = zvScriptHeapBytes(engine);
    const qint64 t = now();
    QMutexLocker lock(&m_mutex);
    Watched *watched = find(engine);
    if (!watched) {
        m_watched.append(Watched(engine));
        watched = &m_watched.last();
    }
    if (watched->depth == 0) {
        watched->heapBytes = heap;
        ++watched->heapCheck;
        watched->called = true;
        // Calls of one pass are one stretch; time between them that is not the script's is not.
        if (watched->leftInPass != m_passes)
            watched->heldInPass = 0;
        watched->callStart = t - watched->heldInPass;
    }
    ++watched->depth;
}

void ZvScriptWatchdog::leave(QJSEngine *engine)
{
    bool left = false;
    {
        QMutexLocker lock(&m_mutex);
        if (Watched *watched = find(engine)) {
            watched->depth = qMax(0, watched->depth - 1);
            left = watched->depth == 0;
            if (left) {
                watched->heldInPass = now() - watched->callStart;
                watched->leftInPass = m_passes;
            }
        }
    }
    if (left)
        postPass();
    // What a call kept counts before the next call, however short each call is.
    if (left)
        checkMemory(engine);
    release();
}

QString ZvScriptWatchdog::memoryReason() const
{
    return QStringLiteral("it used more than %1 MiB of memory").arg(m_memoryLimit >> 20);
}

void ZvScriptWatchdog::checkMemory(QJSEngine *engine, qint64 resident)
{
    if (fired(engine))
        return; // a stopped script runs no more
    qint64 loaded = -1;
    {
        QMutexLocker lock(&m_mutex);
        const Watched *watched = find(engine);
        if (!watched)
            return;
        // An engine that never ran a call holds no script: the process's growth is not its own.
        if (watched->called)
            loaded = watched->loadedBytes; // -1 for an engine met only in a call
    }
    if (loaded >= 0 && resident < 0)
        resident = residentBytes();
    qint64 heap = zvScriptHeapBytes(engine);
    // What lives outside the engine's heap (typed arrays' storage, a view's objects) shows only
    // in the process's growth since the script came.
    const auto held = [&] { return qMax(heap, loaded >= 0 ? resident - loaded : 0); };
    // Garbage counts only until it is collected.
    if (held() >= m_memoryLimit) {
        heap = zvScriptHeapBytes(engine, true);
        if (loaded >= 0) {
            malloc_trim(0);
            resident = residentBytes();
        }
    }
    QMutexLocker lock(&m_mutex);
    Watched *watched = find(engine);
    if (!watched)
        return;
    watched->heapBytes = heap;
    ++watched->heapCheck;
    if (held() >= m_memoryLimit && watched->reason.isEmpty())
        fire(*watched, memoryReason(), true);
}

void ZvScriptWatchdog::heartbeat()
{
    // Timers fire in a batch: this one may sit between two script calls of a pass.
    postPass();
    // Memory that script code keeps between its calls, views' code too.
    QList<QJSEngine *> engines;
    {
        QMutexLocker lock(&m_mutex);
        for (const Watched &watched : qAsConst(m_watched))
            engines << watched.engine;
    }
    const qint64 resident = engines.isEmpty() ? 0 : residentBytes();
    for (QJSEngine *engine : qAsConst(engines))
        checkMemory(engine, resident);
    release();
}

void ZvScriptWatchdog::postPass()
{
    if (m_passPosted)
        return;
    m_passPosted = true;
    QCoreApplication::postEvent(this, new QEvent(passEvent()));
}

void ZvScriptWatchdog::customEvent(QEvent *event)
{
    if (event->type() != passEvent())
        return;
    m_passPosted = false;
    beat();
}

bool ZvScriptWatchdog::active(QJSEngine *engine) const
{
    QMutexLocker lock(&m_mutex);
    const Watched *watched = find(engine);
    return watched && watched->depth > 0;
}

bool ZvScriptWatchdog::fired(QJSEngine *engine) const
{
    QMutexLocker lock(&m_mutex);
    const Watched *watched = find(engine);
    return watched && !watched->reason.isEmpty();
}

bool ZvScriptWatchdog::eventFilter(QObject *watched, QEvent *event)
{
    // Script code still on the stack would keep the event loops from ending.
    if (event->type() == QEvent::Quit && watched == qApp && !m_quitting)
        interruptAll();
    return false;
}

void ZvScriptWatchdog::interruptAll()
{
    m_quitting = true;
    QMutexLocker lock(&m_mutex);
    for (Watched &w : m_watched)
        w.engine->setInterrupted(true);
}

void ZvScriptWatchdog::beat()
{
    const qint64 t = now();
    m_lastBeat = t;
    {
        QMutexLocker lock(&m_mutex);
        ++m_passes;
        // Events passed inside a call: its stretch starts again.
        for (Watched &watched : m_watched) {
            if (watched.depth > 0) {
                watched.callStart = t;
                watched.heldInPass = 0;
            }
        }
    }
    release();
}

qint64 ZvScriptWatchdog::stretchStart(const Watched &watched) const
{
    // Code it did not enter through a call (a view's, a deferred job, an engine's own set-up)
    // counts from the last pass, but not from before the watchdog first saw it run: the GUI
    // thread may have done other work in that pass, and that time is not the script's.
    return watched.depth > 0 ? watched.callStart : qMax(m_lastBeat.load(), watched.since);
}

void ZvScriptWatchdog::release()
{
    if (!m_pending)
        return;
    struct Stopped
    {
        QJSEngine *engine;
        QString reason;
        bool unload;
    };
    QList<Stopped> stopped;
    {
        QMutexLocker lock(&m_mutex);
        bool left = false;
        for (Watched &watched : m_watched) {
            if (watched.reason.isEmpty() || watched.reason.startsWith(QLatin1Char('\n')))
                continue;
            // The engine stays interrupted: what the stopped script scheduled fails at once.
            if (watched.depth > 0 || zvScriptRunning(watched.engine)) {
                left = true;
                continue;
            }
            stopped.append({ watched.engine, watched.reason, watched.unload });
            watched.reason.prepend(QLatin1Char('\n')); // reported
        }
        m_pending = left;
    }
    for (const Stopped &s : stopped)
        emit this->stopped(s.engine, s.reason, s.unload);
}

int ZvScriptWatchdog::remaining() const
{
    const qint64 t = now();
    qint64 left = m_limit;
    QMutexLocker lock(&m_mutex);
    for (const Watched &watched : m_watched) {
        if (watched.depth > 0 || zvScriptRunning(watched.engine)) {
            if (!watched.reason.isEmpty())
                return 0;
            left = qMin(left, m_limit - (t - stretchStart(watched)));
        }
    }
    return int(qMax<qint64>(0, left));
}

void ZvScriptWatchdog::sleep(int ms) { zvSleep(qMin(ms, remaining())); }

void ZvScriptWatchdog::fire(Watched &watched, const QString &reason, bool unload)
{
    watched.reason = reason;
    watched.unload = unload;
    watched.engine->setInterrupted(true);
    m_pending = true;
}

void ZvScriptWatchdog::run()
{
    qint64 lastTick = now();
    qint64 lastBusy = guiBusyUs();
    while (!m_quit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(tickMs));
        const qint64 t = now();
        const qint64 tick = t - lastTick;
        lastTick = t;
        const qint64 busy = guiBusyUs();
        const qint64 tickBusy = qMax<qint64>(0, busy - lastBusy) / 1000;
        lastBusy = busy;
        QMutexLocker lock(&m_mutex);
        const int limit = m_limit;
        const qint64 window = 3 * qint64(limit);
        // A stretch that waits holds the thread as well, without its processor: past the grace,
        // its time counts. Waits of the built-in scripts pass events every few hundred ms.
        const qint64 grace = qMin(500, limit / 4);
        qint64 bytes = -1;
        for (Watched &watched : m_watched) {
            // Read without the GUI thread's help: the frame pointer is a snapshot, and an engine
            // counts as running only while it stays running from tick to tick.
            const bool running = watched.depth > 0 || zvScriptRunning(watched.engine);
            if (!running) {
                watched.since = -1;
                continue;
            }
            if (bytes < 0)
                bytes = residentBytes();
            if (watched.since < 0)
                watched.since = t;
            const qint64 stretch = t - stretchStart(watched);
            // The process grows on from the heap's last check: the growth since is the script's.
            if (watched.baseCheck != watched.heapCheck) {
                watched.baseCheck = watched.heapCheck;
                watched.baseBytes = bytes;
            }
            // Each tick counts with its own length: on a busy machine the ticks come late. What
            // the thread did before the stretch began is not the script's: only the part of the
            // tick inside the stretch counts, or a late tick gave a stretch shorter than the limit
            // a held time past it.
            const qint64 inStretch = qMin(tick, stretch);
            const qint64 spent = stretch >= countedStretchMs ? qMin(tickBusy, inStretch) : 0;
            const qint64 waited = stretch > grace ? qMin(inStretch, stretch - grace) : 0;
            const qint64 counted = qMax(spent, waited);
            if (counted > 0)
                watched.held.append({ t, counted });
            while (!watched.held.isEmpty() && watched.held.first().first <= t - window)
                watched.held.removeFirst();
            if (!watched.reason.isEmpty())
                continue;
            qint64 held = 0;
            for (const QPair<qint64, qint64> &h : qAsConst(watched.held))
                held += h.second;
            if (stretch >= limit)
                fire(watched, QStringLiteral("it held the application for more than %1 s").arg(limit / 1000.0));
            else if (held >= limit)
                fire(watched, QStringLiteral("it held the application for more than %1 s within %2 s")
                                  .arg(limit / 1000.0)
                                  .arg(window / 1000.0));
            else if (t - watched.since >= m_waitLimit)
                fire(watched, QStringLiteral("it ran for more than %1 s without returning").arg(m_waitLimit / 1000.0));
            else if (watched.heapBytes + qMax<qint64>(0, bytes - watched.baseBytes) >= m_memoryLimit ||
                     (watched.called && watched.loadedBytes >= 0 && bytes - watched.loadedBytes >= m_memoryLimit))
                fire(watched, memoryReason(), true);
        }
    }
}
