#pragma once

#include "system/zvtsan.h"
#include "system/zvwriteguard.h"

#include <QFuture>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/qtconcurrentmap.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// The one way to start background work: zvRun(kind, fn, args...) runs fn(args...) on the pool
// of that kind and returns its QFuture; zvOnFinished(future, context, fn) hands the result back
// on the context's thread. An object that owns a pool for its lifetime (and waits for it when it
// goes) passes the pool instead of a kind. Both carry the sanitizer's marks (system/zvtsan.h) and
// the starting thread's write guard (system/zvwriteguard.h), so callers write none of their own.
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

// For tests: while hold is set, a blocking map hands each helper to hold instead of to its pool,
// as a pool does that has taken a helper but not started it yet: hold may start it later (on the
// pool or anywhere) or delete it, as a clear of the pool would. An empty hold ends this. Set only
// while no blocking map runs.
void zvHoldBlockingHelpers(std::function<void(QThreadPool *, QRunnable *)> hold);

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

namespace zvrun_detail {
// Work under the write guard of the thread that made it (system/zvwriteguard.h): what a job writes
// is checked as its starter's writes are, on whichever thread it runs. zvRun and the maps wrap
// every function in one, so no job can leave its starter's guard behind.
template <typename Function> struct Guarded
{
    std::shared_ptr<ZvWriteGuard> guard;
    Function function;

    template <typename... Args> decltype(auto) operator()(Args &&...args)
    {
        const ZvWriteGuard::Scope scope(guard);
        return function(std::forward<Args>(args)...);
    }
};

template <typename Function> Guarded<Function> guarded(Function function)
{
    return { ZvWriteGuard::current(), std::move(function) };
}

// Starts work on pool at priority, under the calling thread's write guard: the image pool's row
// blocks (zvImageForBlocks, ZvImageThread) come here. The pool start itself is zvrun.cpp's own.
void startBlock(QThreadPool *pool, std::function<void()> work, int priority);

// Starts task, whose results go to promise, on place: the future then waits for it, and a wait on
// it runs the task on the waiting thread while the pool has not started it yet.
void startTask(ZvJobPlace place, QRunnable *task, QFutureInterfaceBase &promise);

// Starts QtConcurrent's engine of a map, reporting to future (which the engine deletes when done).
void startEngine(QtConcurrent::ThreadEngineBase *engine, QFutureInterfaceBase *future);

// Runs take() on the calling thread and on up to helpers threads of pool free now, and returns
// once every take() begun has returned. A helper the pool has not started by the time the caller's
// own take() returns is taken back: started later, or dropped by a clear of the pool, it never
// calls take.
void runBlocking(QThreadPool *pool, int helpers, const std::function<void()> &take);

// One job of zvRun: a task that never ran (cancelled first, or dropped by a clear of its pool)
// finishes cancelled, so nothing waits for it for ever.
template <typename T, typename Call> class Task final : public QRunnable
{
public:
    explicit Task(Call call)
        : m_call(std::move(call))
    {
    }
    ~Task() override
    {
        if (!m_promise.isFinished()) {
            m_promise.reportCanceled();
            m_promise.reportFinished();
        }
    }
    QFutureInterface<T> &promise() { return m_promise; }
    void run() override
    {
        zvTsanAcquire(zvTsanPoolSync());
        if (!m_promise.isCanceled()) {
            if constexpr (std::is_void_v<T>)
                m_call();
            else
                m_promise.reportAndMoveResult(m_call());
        }
        m_promise.reportFinished();
    }

private:
    Call m_call;
    QFutureInterface<T> m_promise;
};

// The engine of a map as QtConcurrent makes it, started through startEngine.
template <typename T> QFuture<T> startMapEngine(QtConcurrent::ThreadEngineStarter<T> starter)
{
    struct Opened : QtConcurrent::ThreadEngineStarter<T>
    {
        explicit Opened(const QtConcurrent::ThreadEngineStarter<T> &s)
            : QtConcurrent::ThreadEngineStarter<T>(s)
        {
        }
        QtConcurrent::ThreadEngine<T> *engine() const { return this->threadEngine; }
    };
    auto *future = new QFutureInterface<T>();
    QFuture<T> result(future);
    startEngine(Opened(starter).engine(), future);
    return result;
}
} // namespace zvrun_detail

// Runs function(args...) on the pool of place; everything written before the call is seen by the
// function. The function does not throw. For a job nobody waits for, drop the future
// ((void)zvRun(...)). A job dropped unrun (its future cancelled first, or its pool cleared) has a
// cancelled, finished future.
template <typename Function, typename... Args> auto zvRun(ZvJobPlace place, Function &&function, Args &&...args)
{
    // The arguments travel inside the marked function: stored beside it, they would be written
    // after the mark.
    auto bound = [function = std::forward<Function>(function),
                  arguments = std::make_tuple(std::forward<Args>(args)...)]() mutable -> decltype(auto) {
        return std::apply(function, std::move(arguments));
    };
    auto call = zvTsanPooled(zvrun_detail::guarded(std::move(bound)));
    using Result = std::decay_t<decltype(call())>;
    auto *task = new zvrun_detail::Task<Result, decltype(call)>(std::move(call));
    QFuture<Result> future = task->promise().future();
    zvrun_detail::startTask(place, task, task->promise());
    return future;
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
    // QtConcurrent's own engines, as its map and mapped make them, started through startEngine.
    auto pooled = zvTsanPooled(zvrun_detail::guarded(std::move(function)));
    if constexpr (std::is_void_v<zvrun_detail::MapResult<Sequence, Function>>) {
        static_assert(std::is_lvalue_reference_v<Sequence>, "the items of a map that returns nothing must outlive it");
        return zvrun_detail::startMapEngine(
            QtConcurrent::startMap(place.pool, sequence.begin(), sequence.end(), std::move(pooled)));
    } else {
        using Mapped = QtPrivate::MapResultType<Sequence, decltype(pooled)>;
        return zvrun_detail::startMapEngine(
            QtConcurrent::startMapped<Mapped>(place.pool, std::forward<Sequence>(sequence), std::move(pooled)));
    }
}

// Runs function(item) for every item of sequence (an array-like container), on the calling thread
// and on the threads of place's pool that are free, and returns once all are done; the items may
// be changed. For code already on a worker, also one of the same pool: the calling thread takes
// items itself, so the map ends even when no pool thread is free, and it never waits for a helper
// the pool has not started (one the pool still holds when a clear or an exit drains it). Everything
// written before the call is seen by the items, and what they wrote is seen after it. The function
// does not throw.
template <typename Sequence, typename Function>
void zvRunMapBlocking(ZvJobPlace place, Sequence &sequence, const Function &function)
{
    static_assert(std::is_void_v<zvrun_detail::MapResult<Sequence, const Function>>, "a blocking map returns nothing");
    const auto first = std::begin(sequence);
    const qsizetype count = qsizetype(std::distance(first, std::end(sequence)));
    std::atomic<qsizetype> next{ 0 };
    const std::function<void()> take = [&] {
        for (qsizetype i = next++; i < count; i = next++)
            function(first[i]);
    };
    const int helpers = int(std::min<qsizetype>(count, qMax(1, place.pool->maxThreadCount()))) - 1;
    zvrun_detail::runBlocking(place.pool, helpers, take);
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
