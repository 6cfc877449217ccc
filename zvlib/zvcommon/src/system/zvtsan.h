#pragma once

#include <QRunnable>

#include <functional>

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
