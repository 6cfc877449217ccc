#include "core/zvrun.h"

#include "core/zvimagethreadpool.h"

#include <QCoreApplication>

#include <memory>

namespace {
// A pool whose jobs report to objects of the application (windows, the painter's owners): it is
// emptied and waited for before the application object goes.
QThreadPool *makeEndedPool(QThread::Priority priority, void (*end)())
{
    auto *pool = new QThreadPool;
    pool->setThreadPriority(priority);
    pool->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    qAddPostRoutine(end);
    return pool;
}

QThreadPool *backgroundPool()
{
    static QThreadPool *const pool = makeEndedPool(QThread::InheritPriority, [] {
        backgroundPool()->clear();
        backgroundPool()->waitForDone();
    });
    return pool;
}

QThreadPool *idlePool()
{
    static QThreadPool *const pool = makeEndedPool(QThread::IdlePriority, [] {
        idlePool()->clear();
        idlePool()->waitForDone();
    });
    return pool;
}

QThreadPool *tilePool()
{
    static QThreadPool *const pool = makeEndedPool(QThread::InheritPriority, [] {
        tilePool()->clear();
        tilePool()->waitForDone();
    });
    return pool;
}
} // namespace

namespace zvrun_detail {

namespace {
// Starts job on pool at priority; with ifFree, only on a thread free now (false when none is, and
// the caller still owns job). The one place that hands work to a pool, and only this file's: every
// job it starts carries its starter's write guard (zvRun's and the maps' functions are Guarded,
// the blocks and the blocking map's helpers take the guard here).
bool startJob(QThreadPool *pool, QRunnable *job, int priority, bool ifFree)
{
    zvTsanRelease(zvTsanPoolSync());
    if (ifFree)
        return pool->tryStart(job);
    pool->start(job, priority);
    return true;
}
} // namespace

void startBlock(QThreadPool *pool, std::function<void()> work, int priority)
{
    startJob(pool, zvTsanPoolJob(guarded(std::move(work))), priority, false);
}

void startTask(ZvJobPlace place, QRunnable *task, QFutureInterfaceBase &promise)
{
    promise.setThreadPool(place.pool);
    promise.setRunnable(task);
    promise.reportStarted();
    startJob(place.pool, task, place.priority, false);
}

namespace {
// What starting an engine touches of it: QtConcurrent keeps these for its own start.
struct EngineStart : QtConcurrent::ThreadEngineBase
{
    static constexpr auto future = &EngineStart::futureInterface;
    static constexpr auto pool = &EngineStart::threadPool;
    static constexpr auto begin = &EngineStart::start;
};
} // namespace

void startEngine(QtConcurrent::ThreadEngineBase *engine, QFutureInterfaceBase *future)
{
    // As QtConcurrent starts it: started before its first thread, which waits on its barrier.
    engine->*EngineStart::future = future;
    future->reportStarted();
    (engine->*EngineStart::begin)();
    engine->acquireBarrierSemaphore();
    startJob(engine->*EngineStart::pool, engine, 0, false);
}

namespace {
// The helpers of one blocking map, shared by the caller and each helper's job: a job the pool
// starts after the caller has gone reads only this.
struct Helpers
{
    enum State { Queued, Running, TakenBack };
    explicit Helpers(int count)
        : states(new std::atomic<int>[size_t(count)])
    {
        for (int i = 0; i < count; ++i)
            states[size_t(i)].store(Queued);
    }
    // Moves helper i out of Queued; true when this call did.
    bool claim(int i, State to)
    {
        int queued = Queued;
        return states[size_t(i)].compare_exchange_strong(queued, to);
    }
    std::unique_ptr<std::atomic<int>[]> states;
    QSemaphore ended;
};

std::function<void(QThreadPool *, QRunnable *)> &helperHold()
{
    static std::function<void(QThreadPool *, QRunnable *)> hold;
    return hold;
}
} // namespace

void runBlocking(QThreadPool *pool, int helpers, const std::function<void()> &take)
{
    const auto shared = std::make_shared<Helpers>(std::max(helpers, 0));
    int started = 0;
    for (; started < helpers; ++started) {
        QRunnable *job = zvTsanPoolJob(guarded([shared, helper = started, &take] {
            if (!shared->claim(helper, Helpers::Running))
                return;
            take();
            zvTsanRelease(&shared->ended);
            shared->ended.release();
        }));
        if (helperHold()) {
            helperHold()(pool, job);
            continue;
        }
        if (!startJob(pool, job, 0, true)) {
            delete job;
            break;
        }
    }
    take();
    // Every item is taken now: a helper that has not begun has nothing left to do.
    int running = 0;
    for (int i = 0; i < started; ++i) {
        if (!shared->claim(i, Helpers::TakenBack))
            ++running;
    }
    shared->ended.acquire(running);
    zvTsanAcquire(&shared->ended);
}

} // namespace zvrun_detail

void zvHoldBlockingHelpers(std::function<void(QThreadPool *, QRunnable *)> hold)
{
    zvrun_detail::helperHold() = std::move(hold);
}

void zvEndWindowJobs()
{
    idlePool()->clear();
    tilePool()->clear();
    idlePool()->waitForDone();
    tilePool()->waitForDone();
    backgroundPool()->waitForDone();
}

QThreadPool *zvJobPool(ZvJobKind kind)
{
    switch (kind) {
    case ZvJobKind::Blocks: return zvImageThreadPool;
    case ZvJobKind::Long: return zvJobThreadPool;
    case ZvJobKind::Background: return backgroundPool();
    case ZvJobKind::Idle: return idlePool();
    case ZvJobKind::Tiles: return tilePool();
    }
    Q_UNREACHABLE();
    return zvJobThreadPool;
}
