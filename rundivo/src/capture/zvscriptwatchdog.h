#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <thread>
#include <time.h>

class QJSEngine;
class QTimer;

// Keeps device scripts from freezing the application, however their code comes to run: an entry
// point, a timer, a deferred call, a promise job, a handler of a signal. A thread of its own
// samples which script engines have code on the GUI thread's stack and interrupts one that
//  - holds the GUI thread for the limit without passing events,
//  - holds it for the limit within a window of three limits (a handler that runs often): in every
//    stretch of a few tens of ms or more the time the GUI thread runs or waits for a processor
//    counts, and so does the time past a short grace of a stretch that waits for its devices,
//  - keeps running, events passed or not, for the wait limit (a loop that only processes events),
//  - or holds the memory limit: its engine's heap, or what the process grew by since the script
//    was loaded (storage of typed arrays, objects its views made), checked on the GUI thread
//    between calls and on the watchdog's thread while it runs.
// A stretch is what the script holds of one pass of the event loop: calls that come one after the
// other in a pass (timers due together) add up, however short each is. A marker event posted to
// the watchdog tells that the loop came round again; a heartbeat posts one every 100 ms. The
// engine stays
// interrupted until its code has left the stack; then stopped() tells its host why, and whether
// the script must go so that its memory is freed. A quit of the application interrupts every
// engine, so that no script holds the quit up.
class ZvScriptWatchdog : public QObject
{
    Q_OBJECT
public:
    static ZvScriptWatchdog *instance();

    // The engine of a loaded script, from its creation to just before its deletion.
    void watch(QJSEngine *engine);
    void unwatch(QJSEngine *engine);

    // A guarded script call on this engine starts or ends (calls nest).
    void enter(QJSEngine *engine);
    void leave(QJSEngine *engine);
    // Whether a guarded script call runs on this engine.
    bool active(QJSEngine *engine) const;
    // Whether the watchdog interrupted this engine and the engine has not been released yet.
    bool fired(QJSEngine *engine) const;
    // Whether the application is quitting: scripts are called no more.
    bool quitting() const { return m_quitting; }
    // The application ends without a quit event (a quit signal): every engine is interrupted
    // and no script is called any more, as at a quit.
    void interruptAll();

    // The GUI thread passed events.
    void beat();
    // Milliseconds left of the current stretch without events; the limit outside script calls.
    int remaining() const;
    // Blocks like zvSleep, but never past the end of the stretch.
    void sleep(int ms);

    int limit() const { return m_limit; }
    // Tests shorten the limits; 10 s, 180 s and 1 GiB otherwise.
    void setLimit(int ms) { m_limit = ms; }
    void setWaitLimit(int ms) { m_waitLimit = ms; }
    void setMemoryLimit(qint64 bytes) { m_memoryLimit = bytes; }

signals:
    // On the GUI thread, once the interrupted code has left the stack; unload: the script holds
    // too much memory to stay loaded.
    void stopped(QJSEngine *engine, const QString &reason, bool unload);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    ZvScriptWatchdog();
    ~ZvScriptWatchdog() override;
    static qint64 now();
    // The process's anonymous resident memory: what it allocated, without mapped files.
    static qint64 residentBytes();
    // The GUI thread's time running or ready to run, in microseconds.
    qint64 guiBusyUs() const;
    void run();
    void release();
    void heartbeat();
    // A marker that arrives once the event loop came round again.
    void postPass();
    // On the GUI thread: what the engine holds against the memory limit; resident is the
    // process's size when already read.
    void checkMemory(QJSEngine *engine, qint64 resident = -1);

    struct Watched
    {
        explicit Watched(QJSEngine *e)
            : engine(e)
        {
        }
        QJSEngine *engine;
        int depth = 0;                     // guarded calls
        qint64 since = -1;                 // running since, -1 when not running
        qint64 heapBytes = 0;              // its heap when last checked
        int heapCheck = 0;                 // counts the checks
        int baseCheck = -1;                // the check that baseBytes follows
        qint64 baseBytes = 0;              // process size just after that check
        qint64 loadedBytes = -1;           // process size when it was watched
        bool called = false;               // a guarded call ran: a script is loaded
        qint64 callStart = 0;              // its stretch's start, moved on by what it held earlier in the pass
        qint64 heldInPass = 0;             // what its calls held of the pass so far
        quint64 leftInPass = 0;            // the pass its last call ended in
        QList<QPair<qint64, qint64>> held; // ticks held in the window: end and length, newest last
        QString reason;                    // set once fired
        bool unload = false;               // fired for its memory
    };
    Watched *find(QJSEngine *engine);
    const Watched *find(QJSEngine *engine) const;
    void fire(Watched &watched, const QString &reason, bool unload = false);
    // Where the engine's stretch starts: its calls of this pass count from there.
    qint64 stretchStart(const Watched &watched) const;
    QString memoryReason() const;

    mutable QMutex m_mutex;
    QList<Watched> m_watched;
    std::atomic<qint64> m_lastBeat{ 0 };
    // Passes of the event loop seen (markers and beats), on the GUI thread, under the mutex.
    quint64 m_passes = 1;
    bool m_passPosted = false;
    QString m_guiSchedStat; // the GUI thread's scheduler figures, empty where the system has none
    clockid_t m_guiClock = 0;
    bool m_hasGuiClock = false;
    std::atomic<int> m_limit{ 10000 };
    std::atomic<int> m_waitLimit{ 180000 };
    std::atomic<qint64> m_memoryLimit{ qint64(1) << 30 };
    std::atomic<bool> m_quit{ false };
    std::atomic<bool> m_quitting{ false };
    std::atomic<bool> m_pending{ false };
    QTimer *m_heartbeat = nullptr;
    std::thread m_thread;
};
