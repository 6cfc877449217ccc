#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRunnable>

#include <functional>
#include <utility>

// Qt's thread pools hand work over through futexes that ThreadSanitizer cannot
// see. Code that queues work releases a sync address before queueing and the
// work acquires it first, so the sanitizer checks our own work, not Qt's.
//
// The marks are weak calls into the sanitizer's runtime, made whenever a program has it, not
// only in files compiled with the sanitizer: a build that instruments some folders links one
// copy of each inline helper and template below for the whole program, and that copy may come
// from a file built without it. Without the runtime the calls are skipped.
#if defined(__GNUC__) || defined(__clang__)
extern "C" void __tsan_acquire(void *addr) __attribute__((weak));
extern "C" void __tsan_release(void *addr) __attribute__((weak));
inline void zvTsanAcquire(void *addr)
{
    if (__tsan_acquire)
        __tsan_acquire(addr);
}
inline void zvTsanRelease(void *addr)
{
    if (__tsan_release)
        __tsan_release(addr);
}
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

namespace zvtsan_detail {
// The first member of pooled work. Qt moves the stored function on the pool thread before it
// calls it (QtConcurrent::run passes it by value): copied or moved, this acquires first, so the
// members after it are read after the caller's release. On the caller's thread it acquires what
// that thread released itself.
struct AcquireWhenPlaced
{
    AcquireWhenPlaced() = default;
    AcquireWhenPlaced(const AcquireWhenPlaced &) { zvTsanAcquire(zvTsanPoolSync()); }
    AcquireWhenPlaced(AcquireWhenPlaced &&) noexcept { zvTsanAcquire(zvTsanPoolSync()); }
    AcquireWhenPlaced &operator=(const AcquireWhenPlaced &) = delete;
    AcquireWhenPlaced &operator=(AcquireWhenPlaced &&) = delete;
};

template <typename Function> struct Pooled
{
    AcquireWhenPlaced placed; // first: constructed before function
    Function function;

    template <typename... Args> decltype(auto) operator()(Args &&...args)
    {
        zvTsanAcquire(zvTsanPoolSync());
        struct Done
        {
            ~Done() { zvTsanRelease(zvTsanPooledDoneSync()); }
        } done;
        return function(std::forward<Args>(args)...);
    }
};
} // namespace zvtsan_detail

// The function for QtConcurrent::run or map on a Qt pool: everything written before this call
// is seen by the function, and what the function wrote is seen after zvTsanPooledFinished(),
// called once the wait for the work has returned.
template <typename Function> auto zvTsanPooled(Function function)
{
    zvTsanRelease(zvTsanPoolSync());
    return zvtsan_detail::Pooled<Function>{ {}, std::move(function) };
}

inline void zvTsanPooledFinished() { zvTsanAcquire(zvTsanPooledDoneSync()); }

namespace zvtsan_detail {
// The last member of a posted call. Copied or moved, it releases the pool's sync address: the
// call is complete in its new place. Destroyed first, it acquires what the call released on
// its receiver's thread (Qt may delete the call on the thread that posted it). A call dropped
// unrun (its receiver gone) is deleted on the receiver's thread: it then acquires its placing
// too, and what pooled work released when done, as it may hold the last reference to what that
// work read, handed on by Qt's map kernel, which the sanitizer cannot see.
struct ReleaseWhenPlaced
{
    ReleaseWhenPlaced() = default;
    ReleaseWhenPlaced(const ReleaseWhenPlaced &) { zvTsanRelease(zvTsanPoolSync()); }
    ReleaseWhenPlaced(ReleaseWhenPlaced &&) noexcept { zvTsanRelease(zvTsanPoolSync()); }
    ReleaseWhenPlaced &operator=(const ReleaseWhenPlaced &) = delete;
    ReleaseWhenPlaced &operator=(ReleaseWhenPlaced &&) = delete;
    ~ReleaseWhenPlaced()
    {
        zvTsanAcquire(this);
        zvTsanAcquire(zvTsanPoolSync());
        zvTsanAcquire(zvTsanPooledDoneSync());
    }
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
