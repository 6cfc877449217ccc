#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRunnable>

#include <functional>
#include <utility>

// Qt's thread pools hand work over through futexes that ThreadSanitizer cannot
// see. Code that queues work releases a sync address before queueing and the
// work acquires it first, so the sanitizer checks our own work, not Qt's.
#if defined(__SANITIZE_THREAD__)
#define ZV_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZV_TSAN 1
#endif
#endif

#ifdef ZV_TSAN
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
inline void zvTsanAcquire(void *addr) { __tsan_acquire(addr); }
inline void zvTsanRelease(void *addr) { __tsan_release(addr); }
#else
inline void zvTsanAcquire(void *) {}
inline void zvTsanRelease(void *) {}
#endif

// The one sync address of work handed to a Qt thread pool: the pool's queue lock orders
// every start before every job that runs after it.
inline void *zvTsanPoolSync()
{
    static char sync;
    return &sync;
}

// A job for QThreadPool::start or tryStart (the caller deletes it when tryStart refuses).
// It is made, captures and all, before the release, and acquires before it reads any of
// them, so the sanitizer sees the pool's hand-over.
inline QRunnable *zvTsanPoolJob(std::function<void()> job)
{
    QRunnable *runnable = QRunnable::create([job = std::move(job)] {
        zvTsanAcquire(zvTsanPoolSync());
        job();
    });
    zvTsanRelease(zvTsanPoolSync());
    return runnable;
}

// The sync address that work run on a pool releases when it is done.
inline void *zvTsanPooledDoneSync()
{
    static char sync;
    return &sync;
}

// The function for QtConcurrent::run or map on a Qt pool: everything written before this call
// is seen by the function, and what the function wrote is seen after zvTsanPooledFinished(),
// called once the wait for the work has returned.
template <typename Function> auto zvTsanPooled(Function function)
{
    zvTsanRelease(zvTsanPoolSync());
    return [function = std::move(function)](auto &&...args) mutable -> decltype(auto) {
        zvTsanAcquire(zvTsanPoolSync());
        struct Done
        {
            ~Done() { zvTsanRelease(zvTsanPooledDoneSync()); }
        } done;
        return function(std::forward<decltype(args)>(args)...);
    };
}

inline void zvTsanPooledFinished() { zvTsanAcquire(zvTsanPooledDoneSync()); }

namespace zvtsan_detail {
// The last member of a posted call. Copied or moved, it releases the pool's sync address: the
// call is complete in its new place. Destroyed first, it acquires what the call released on
// its receiver's thread: Qt may delete the call on the thread that posted it.
struct ReleaseWhenPlaced
{
    ReleaseWhenPlaced() = default;
    ReleaseWhenPlaced(const ReleaseWhenPlaced &) { zvTsanRelease(zvTsanPoolSync()); }
    ReleaseWhenPlaced(ReleaseWhenPlaced &&) noexcept { zvTsanRelease(zvTsanPoolSync()); }
    ReleaseWhenPlaced &operator=(const ReleaseWhenPlaced &) = delete;
    ReleaseWhenPlaced &operator=(ReleaseWhenPlaced &&) = delete;
    ~ReleaseWhenPlaced() { zvTsanAcquire(this); }
};
} // namespace zvtsan_detail

// Calls call on receiver's thread through its event queue (a queued invokeMethod), from any
// thread. Qt moves the call into its event and hands that over under a lock the sanitizer
// cannot see: the release comes once the move is complete, the acquire before the call reads
// anything it carries.
template <typename Call> bool zvTsanQueuedCall(QObject *receiver, Call call)
{
    struct Posted
    {
        Call call;
        zvtsan_detail::ReleaseWhenPlaced placed; // last: moved after call
        void operator()()
        {
            zvTsanAcquire(zvTsanPoolSync());
            call();
            zvTsanRelease(&placed);
        }
    };
    return QMetaObject::invokeMethod(receiver, Posted{ std::move(call), {} }, Qt::QueuedConnection);
}
