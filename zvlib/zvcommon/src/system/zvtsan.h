#pragma once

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
