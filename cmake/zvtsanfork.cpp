// Linked into every program of a ThreadSanitizer build (cmake/ZvWarnings.cmake), never into a
// normal one.
//
// QProcess starts a program with clone(CLONE_VM | CLONE_VFORK): the child runs in the parent's
// memory until it execs. The sanitizer's clone interceptor takes every clone for a fork and does
// its child-side bookkeeping in that shared memory, so from then on the thread that started the
// process has its memory accesses and its synchronisation ignored: real races on it go unseen,
// and every later hand-over from it (a release before a pool job, a mutex) is reported as a race
// against what it wrote before the start. Here such a clone becomes a plain fork (the child gets a
// copy and execs as before; the pid file descriptor is still made), which the sanitizer models.

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    // The optional arguments are read only for the flags that use them, as the kernel does.
    va_list rest;
    va_start(rest, arg);
    pid_t *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    pid_t *childTid = va_arg(rest, pid_t *);
    va_end(rest);

    using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
    static const Clone next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    constexpr int shared = CLONE_VM | CLONE_VFORK;
    if ((flags & shared) == shared && !(flags & CLONE_THREAD))
        flags &= ~shared;
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
