#include "webserver/zvwebdispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <private/qtimerinfo_unix_p.h>

#include <cerrno>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int MaxEvents = 256;

// The set's own entries carry a descriptor with the low bit set; the thread's entries carry a
// pointer, whose low bit never is.
quint64 ownTag(int descriptor) { return (quint64(descriptor) << 1) | 1u; }

// The dispatcher whose loop runs on this thread: a wake-up from inside it needs no system call.
thread_local const ZvWebDispatcher *running = nullptr;

} // namespace

ZvWebDispatcher::ZvWebDispatcher()
    : m_timers(std::make_unique<QTimerInfoList>())
{
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_epoll >= 0 && m_wake >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = ownTag(m_wake);
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    }
}

ZvWebDispatcher::~ZvWebDispatcher()
{
    // Another dispatcher made later at this address must not pass for this thread's.
    if (running == this)
        running = nullptr;
    qDeleteAll(*m_timers);
    if (m_wake >= 0)
        ::close(m_wake);
    if (m_epoll >= 0)
        ::close(m_epoll);
}

// The serving thread's own event loop (what exec() calls on that thread), not a loop nested in
// other work: the thread is a dedicated one of the server, and this is where it waits.
bool ZvWebDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    running = this;
    m_selfWake = false;
    // A wake-up from another thread is taken here, before its events are sent, so that it does
    // not wake the wait that follows once more.
    if (m_wakePending.exchange(false)) {
        quint64 count = 0;
        [[maybe_unused]] const ssize_t read = ::read(m_wake, &count, sizeof count);
    }
    // Nothing on a serving thread listens to awake() or aboutToBlock(): they are not emitted.
    QCoreApplication::sendPostedEvents();

    // An interruption is taken once; one that comes after this point wakes the wait.
    const bool interrupted = m_interrupted.exchange(false);
    const bool wait = (flags & QEventLoop::WaitForMoreEvents) && !m_selfWake && !interrupted;
    int timeout = 0;
    if (wait) {
        timespec next{};
        // Rounded up: waking before a timer is due would only spin.
        timeout = m_timers->timerWait(next) ? int(next.tv_sec * 1000 + (next.tv_nsec + 999999) / 1000000) : -1;
    }
    epoll_event events[MaxEvents];
    const int count = m_epoll >= 0 ? ::epoll_wait(m_epoll, events, MaxEvents, timeout) : 0;

    int handled = 0;
    if (count > 0 && !(flags & QEventLoop::ExcludeSocketNotifiers)) {
        // The thread's connections go to the sink in one batch, Qt's notifiers one by one.
        epoll_event own[MaxEvents];
        int owned = 0;
        int others = 0;
        for (int i = 0; i < count; ++i) {
            if (events[i].data.u64 & 1u)
                own[owned++] = events[i];
            else
                events[others++] = events[i];
        }
        if (others > 0 && m_sink)
            m_sink(events, others);
        for (int i = 0; i < owned; ++i) {
            const int descriptor = int(own[i].data.u64 >> 1);
            if (descriptor == m_wake) {
                m_wakePending.store(false);
                quint64 value = 0;
                [[maybe_unused]] const ssize_t read = ::read(m_wake, &value, sizeof value);
                continue;
            }
            activate(descriptor, own[i].events);
        }
        handled += count;
    }
    handled += m_timers->activateTimers();
    return handled > 0;
}

void ZvWebDispatcher::activate(int descriptor, unsigned events)
{
    // Looked up anew before each: a notifier's slot may end the others of its descriptor.
    const auto send = [this, descriptor](QSocketNotifier *Notifiers::*which) {
        const auto it = m_notifiers.constFind(descriptor);
        if (it == m_notifiers.constEnd() || !(it.value().*which))
            return;
        QEvent event(QEvent::SockAct);
        QCoreApplication::sendEvent(it.value().*which, &event);
    };
    if (events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP))
        send(&Notifiers::read);
    if (events & (EPOLLOUT | EPOLLHUP | EPOLLERR))
        send(&Notifiers::write);
    if (events & EPOLLPRI)
        send(&Notifiers::exception);
}

void ZvWebDispatcher::registerSocketNotifier(QSocketNotifier *notifier)
{
    const int descriptor = int(notifier->socket());
    Notifiers &notifiers = m_notifiers[descriptor];
    switch (notifier->type()) {
    case QSocketNotifier::Read: notifiers.read = notifier; break;
    case QSocketNotifier::Write: notifiers.write = notifier; break;
    case QSocketNotifier::Exception: notifiers.exception = notifier; break;
    }
    updateNotifiers(descriptor);
}

void ZvWebDispatcher::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    const int descriptor = int(notifier->socket());
    const auto it = m_notifiers.find(descriptor);
    if (it == m_notifiers.end())
        return;
    for (QSocketNotifier **slot : { &it->read, &it->write, &it->exception })
        if (*slot == notifier)
            *slot = nullptr;
    updateNotifiers(descriptor);
}

void ZvWebDispatcher::updateNotifiers(int descriptor)
{
    const auto it = m_notifiers.find(descriptor);
    const bool known = it != m_notifiers.end();
    epoll_event event{};
    event.events =
        known ? (it->read ? EPOLLIN : 0u) | (it->write ? EPOLLOUT : 0u) | (it->exception ? EPOLLPRI : 0u) : 0u;
    event.data.u64 = ownTag(descriptor);
    if (event.events == 0) {
        if (known)
            m_notifiers.erase(it);
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, descriptor, &event);
        return;
    }
    if (::epoll_ctl(m_epoll, EPOLL_CTL_MOD, descriptor, &event) != 0 && errno == ENOENT)
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, descriptor, &event);
}

void ZvWebDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object)
{
    m_timers->registerTimer(timerId, interval, timerType, object);
}

bool ZvWebDispatcher::unregisterTimer(int timerId) { return m_timers->unregisterTimer(timerId); }

bool ZvWebDispatcher::unregisterTimers(QObject *object) { return m_timers->unregisterTimers(object); }

QList<QAbstractEventDispatcher::TimerInfo> ZvWebDispatcher::registeredTimers(QObject *object) const
{
    return m_timers->registeredTimers(object);
}

int ZvWebDispatcher::remainingTime(int timerId) { return m_timers->timerRemainingTime(timerId); }

void ZvWebDispatcher::wakeUp()
{
    if (running == this) {
        m_selfWake = true; // the loop sends posted events before it waits
        return;
    }
    if (!m_wakePending.exchange(true)) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    }
}

void ZvWebDispatcher::interrupt()
{
    m_interrupted.store(true);
    if (running == this)
        m_selfWake = true;
    else
        wakeUp();
}
