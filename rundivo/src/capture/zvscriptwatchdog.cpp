#include "capture/zvscriptwatchdog.h"

#include "system/zvsystemtools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QTimer>

#include <chrono>

namespace {
const int heartbeatMs = 100;
}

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
    m_lastBeat = now();
    m_heartbeat = new QTimer(this);
    m_heartbeat->setInterval(heartbeatMs);
    connect(m_heartbeat, &QTimer::timeout, this, &ZvScriptWatchdog::beat);
    m_heartbeat->start();
    m_thread = std::thread([this] { watch(); });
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

void ZvScriptWatchdog::enter(QJSEngine *engine)
{
    QMutexLocker lock(&m_mutex);
    if (m_active.isEmpty())
        m_lastBeat = now(); // the stretch starts with the outermost call
    for (Active &active : m_active) {
        if (active.engine == engine) {
            ++active.depth;
            return;
        }
    }
    m_active.append({ engine, 1, false });
}

void ZvScriptWatchdog::leave(QJSEngine *engine)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_active.size(); ++i) {
        Active &active = m_active[i];
        if (active.engine != engine)
            continue;
        if (--active.depth > 0)
            return;
        // The interruption has done its work once the outermost call is back.
        if (active.fired)
            engine->setInterrupted(false);
        m_active.removeAt(i);
        return;
    }
}

bool ZvScriptWatchdog::active(QJSEngine *engine) const
{
    QMutexLocker lock(&m_mutex);
    for (const Active &active : m_active) {
        if (active.engine == engine)
            return true;
    }
    return false;
}

bool ZvScriptWatchdog::fired(QJSEngine *engine) const
{
    QMutexLocker lock(&m_mutex);
    for (const Active &active : m_active) {
        if (active.engine == engine)
            return active.fired;
    }
    return false;
}

void ZvScriptWatchdog::beat() { m_lastBeat = now(); }

int ZvScriptWatchdog::remaining() const
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_active.isEmpty())
            return m_limit;
    }
    return int(qMax<qint64>(0, m_limit - (now() - m_lastBeat)));
}

void ZvScriptWatchdog::sleep(int ms) { zvSleep(qMin(ms, remaining())); }

void ZvScriptWatchdog::watch()
{
    while (!m_quit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QMutexLocker lock(&m_mutex);
        if (m_active.isEmpty() || now() - m_lastBeat < m_limit)
            continue;
        for (Active &active : m_active) {
            if (!active.fired) {
                active.fired = true;
                active.engine->setInterrupted(true);
            }
        }
    }
}
