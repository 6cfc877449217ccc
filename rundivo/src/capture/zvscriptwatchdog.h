#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <thread>

class QJSEngine;
class QTimer;

// Keeps device scripts from freezing the application. A heartbeat timer on the GUI thread marks
// every pass of the event loop; a thread of its own interrupts the engines of the running script
// calls once the GUI thread has passed no events for the limit. Waits that process no events ask
// how much of the stretch is left and end with it.
class ZvScriptWatchdog : public QObject
{
    Q_OBJECT
public:
    static ZvScriptWatchdog *instance();

    // A script call on this engine starts or ends (calls nest).
    void enter(QJSEngine *engine);
    void leave(QJSEngine *engine);
    // Whether a script call runs on this engine.
    bool active(QJSEngine *engine) const;
    // Whether the watchdog interrupted the running call on this engine.
    bool fired(QJSEngine *engine) const;

    // The GUI thread passed events.
    void beat();
    // Milliseconds left of the current stretch without events; the limit outside script calls.
    int remaining() const;
    // Blocks like zvSleep, but never past the end of the stretch.
    void sleep(int ms);

    int limit() const { return m_limit; }
    // Tests shorten the limit; 10 s otherwise.
    void setLimit(int ms) { m_limit = ms; }

private:
    ZvScriptWatchdog();
    ~ZvScriptWatchdog() override;
    static qint64 now();
    void watch();

    struct Active
    {
        QJSEngine *engine;
        int depth;
        bool fired;
    };
    mutable QMutex m_mutex;
    QList<Active> m_active;
    std::atomic<qint64> m_lastBeat{ 0 };
    std::atomic<int> m_limit{ 10000 };
    std::atomic<bool> m_quit{ false };
    QTimer *m_heartbeat = nullptr;
    std::thread m_thread;
};
