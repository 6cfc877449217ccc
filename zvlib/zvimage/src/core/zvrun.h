#pragma once

#include "system/zvtsan.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/qtconcurrentmap.h>
#include <QtConcurrent/qtconcurrenttask.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>

// The one way to start background work: zvRun(kind, fn, args...) runs fn(args...) on the pool
// of that kind and returns its QFuture; zvOnFinished(future, context, fn) hands the result back
// on the context's thread. An object that owns a pool for its lifetime (and waits for it when it
// goes) passes the pool instead of a kind. Both carry the sanitizer's marks (system/zvtsan.h), so
// callers write none of their own.
//
// Which kind:
//   Blocks      the row blocks of one image operation (zvImageThreadPool, zvImageForBlocks):
//               short, CPU-bound, never waiting for other jobs.
//   Long        long jobs made of many items: export, tiling, pyramid builds, batch conversion,
//               the stores of a capture run (zvJobThreadPool).
//   Background  the work of a window that the user waits to see: viewer loads, skin scans,
//               histograms, previews, decodes for display, file checks. The pool is emptied and
//               waited for before the application object goes.
//   Idle        what a window reads or computes ahead in case it is needed (the viewer's levels):
//               idle-priority threads, which never take a core from the window's own work. Emptied
//               and waited for before the application object goes, as Background.
//   Tiles       tile loads of the tiled painter: never behind a level of an export on the job
//               pool, never waiting for their own nested image work on the image pool.
// Qt's global pool is not a kind: Qt's painting borrows its threads and waits for them.
enum class ZvJobKind { Blocks, Long, Background, Idle, Tiles };

// The pool of a kind. Each is created on first use and never destroyed.
QThreadPool *zvJobPool(ZvJobKind kind);

// Waits for every job of Background, after dropping what Idle and Tiles still have queued and
// waiting for what they run. For the application object's destructor, while what the jobs report
// to still exists; without it the pools are ended as the application object goes.
void zvEndWindowJobs();

// Where a job runs: the pool of a kind, or one its caller owns for its lifetime (and waits for
// when it goes), and its place in the pool's queue (a higher priority starts first).
struct ZvJobPlace
{
    ZvJobPlace(ZvJobKind kind, int priority = 0)
        : pool(zvJobPool(kind))
        , priority(priority)
    {
    }
    ZvJobPlace(QThreadPool *owned, int priority = 0)
        : pool(owned)
        , priority(priority)
    {
    }
    QThreadPool *pool;
    int priority;
};

// Runs function(args...) on the pool of place; everything written before the call is seen by the
// function. The function does not throw. For a job nobody waits for, drop the future
// ((void)zvRun(...)).
template <typename Function, typename... Args> auto zvRun(ZvJobPlace place, Function &&function, Args &&...args)
{
    // The arguments travel inside the marked function: stored beside it in Qt's task, they would be
    // written after the mark.
    auto call = [function = std::forward<Function>(function),
                 arguments = std::make_tuple(std::forward<Args>(args)...)]() mutable -> decltype(auto) {
        return std::apply(function, std::move(arguments));
    };
    return QtConcurrent::task(zvTsanPooled(std::move(call)))
        .onThreadPool(*place.pool)
        .withPriority(place.priority)
        .spawn();
}

namespace zvrun_detail {
template <typename Sequence, typename Function>
using MapResult = std::invoke_result_t<Function &, decltype(*std::begin(std::declval<Sequence &>()))>;
} // namespace zvrun_detail

// Runs function(item) for every item of sequence on the pool of place, several side by side, and
// returns the map's QFuture. A function that returns a value maps a copy of the sequence: the
// future holds the results in the sequence's order (resultAt(i) is item i's). One that returns
// nothing runs on the items of sequence itself, which it may change and which must outlive the
// future. Cancelling the future skips the items not started yet; the place's priority does not
// order a map's items. Everything written before the call is seen by the items; what they wrote,
// after the QFutureWatcher's finished() and zvTsanPooledFinished(), or zvOnFinished's call (which
// passes the first result only). The function does not throw. A worker that waits for a map of
// its own pool could wait for ever behind itself: it uses zvRunMapBlocking.
template <typename Sequence, typename Function> auto zvRunMap(ZvJobPlace place, Sequence &&sequence, Function function)
{
    if constexpr (std::is_void_v<zvrun_detail::MapResult<Sequence, Function>>) {
        static_assert(std::is_lvalue_reference_v<Sequence>, "the items of a map that returns nothing must outlive it");
        return QtConcurrent::map(place.pool, sequence, zvTsanPooled(std::move(function)));
    } else {
        return QtConcurrent::mapped(place.pool, std::forward<Sequence>(sequence), zvTsanPooled(std::move(function)));
    }
}

// Runs function(item) for every item of sequence (an array-like container), on the calling thread
// and on the threads of place's pool that are free, and returns once all are done; the items may
// be changed. For code already on a worker, also one of the same pool: the calling thread takes
// items itself, so the map ends even when no pool thread is free. Everything written before the
// call is seen by the items, and what they wrote is seen after it. The function does not throw.
template <typename Sequence, typename Function>
void zvRunMapBlocking(ZvJobPlace place, Sequence &sequence, const Function &function)
{
    static_assert(std::is_void_v<zvrun_detail::MapResult<Sequence, const Function>>, "a blocking map returns nothing");
    const auto first = std::begin(sequence);
    const qsizetype count = qsizetype(std::distance(first, std::end(sequence)));
    std::atomic<qsizetype> next{ 0 };
    const auto take = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            function(first[i]);
    };
    // Helpers start only on threads free now: one queued behind busy ones would make this wait for
    // work that never needed it.
    QSemaphore ended;
    int helpers = 0;
    const int wanted = int(std::min<qsizetype>(count, qMax(1, place.pool->maxThreadCount()))) - 1;
    for (; helpers < wanted; ++helpers) {
        QRunnable *job = zvTsanPoolJob([&take, &ended] {
            take();
            zvTsanRelease(&ended);
            ended.release();
        });
        if (!place.pool->tryStart(job)) {
            delete job;
            break;
        }
    }
    take();
    ended.acquire(helpers);
    zvTsanAcquire(&ended);
}

// Calls function(result) (function() for QFuture<void>) on context's thread once future has
// finished, what the job wrote seen there, only while context lives: a context destroyed first,
// also while the job runs, gets no call, and the job itself runs to its end. A cancelled future
// has no result: function is not called (a caller that cancels knows it did). The call always
// comes through context's event queue, never from inside zvOnFinished, even for a future that has
// finished already. Called on context's thread.
template <typename T, typename Function>
void zvOnFinished(const QFuture<T> &future, QObject *context, Function function)
{
    Q_ASSERT(context && QThread::currentThread() == context->thread());
    // A child of context: destroyed with it, and with it the connection that would call.
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, function = std::move(function)]() mutable {
                         watcher->deleteLater();
                         if (watcher->isCanceled())
                             return;
                         zvTsanPooledFinished();
                         if constexpr (std::is_void_v<T>)
                             function();
                         else
                             function(watcher->result());
                     });
    watcher->setFuture(future);
}
