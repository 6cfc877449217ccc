#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>

#include <atomic>
#include <functional>
#include <memory>

struct epoll_event;
class QTimerInfoList;

// The event dispatcher of a serving thread: one epoll set holds the thread's connections, Qt's
// socket notifiers (TLS sockets) and the wake-up of posted events, and the thread blocks in
// epoll_wait itself until the next timer is due. One wait per wake-up, where a dispatcher that
// polled the set's descriptor would need two.
class ZvWebDispatcher : public QAbstractEventDispatcher
{
    Q_OBJECT

public:
    ZvWebDispatcher();
    ~ZvWebDispatcher() override;

    // Where the thread's own descriptors are added, with data.ptr naming what the sink gets.
    int epollDescriptor() const { return m_epoll; }
    // Takes the events of descriptors added by the thread, a batch at a time.
    void setSink(std::function<void(const epoll_event *, int)> sink) { m_sink = std::move(sink); }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier *notifier) override;
    void unregisterSocketNotifier(QSocketNotifier *notifier) override;
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override;
    void interrupt() override;

private:
    struct Notifiers
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
        QSocketNotifier *exception = nullptr;
    };

    void updateNotifiers(int descriptor);
    void activate(int descriptor, unsigned events);

    int m_epoll = -1;
    int m_wake = -1; // eventfd
    std::atomic<bool> m_wakePending{ false };
    std::atomic<bool> m_interrupted{ false };
    bool m_selfWake = false; // posted to from the thread itself
    std::unique_ptr<QTimerInfoList> m_timers;
    QHash<int, Notifiers> m_notifiers;
    std::function<void(const epoll_event *, int)> m_sink;
};
