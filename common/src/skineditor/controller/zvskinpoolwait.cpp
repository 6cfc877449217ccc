#include "skineditor/controller/zvskinpoolwait.h"

#include "core/zvrun.h"
#include "progress/zvprogress.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// How long a run may take before its progress shows.
constexpr int progressDelayMs = 300;

// What the jobs and the watching timer share; the jobs hold it, so a job that outlives a
// cancelled run or its context writes nowhere harmful.
struct PoolJobs
{
    std::atomic<int> finished{ 0 };
    std::atomic<bool> cancelled{ false };
};

std::atomic<int> pendingRuns{ 0 };

// Counts a run as pending for as long as its watching timer's call exists.
struct PendingRun
{
    PendingRun() { ++pendingRuns; }
    ~PendingRun() { --pendingRuns; }
    PendingRun(const PendingRun &) = delete;
    PendingRun &operator=(const PendingRun &) = delete;
};

} // namespace

int zvSkinPoolRunsPending() { return pendingRuns.load(); }

void zvSkinRunPoolJobs(QObject *context, int count, const QString &label,
                       std::function<void(int index, const std::atomic<bool> &cancelled)> job,
                       std::function<void(bool finished)> done)
{
    if (count <= 0) {
        done(true);
        return;
    }
    const auto shared = std::make_shared<PoolJobs>();
    for (int i = 0; i < count; ++i) {
        (void)zvRun(ZvJobKind::Blocks, [shared, job, i] {
            job(i, shared->cancelled);
            zvTsanRelease(zvTsanPooledDoneSync());
            shared->finished.fetch_add(1);
        });
    }
    // The progress is read between jobs; a child of context, the timer goes with it.
    auto *tick = new QTimer(context);
    tick->setInterval(5);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto progress = std::make_shared<QSharedPointer<ZvProgress>>();
    auto pending = std::make_shared<PendingRun>();
    QObject::connect(tick, &QTimer::timeout, tick, [tick, shared, count, label, clock, progress, done, pending] {
        const int finished = shared->finished.load();
        if (finished >= count) {
            tick->stop();
            tick->deleteLater();
            progress->reset();
            zvTsanAcquire(zvTsanPooledDoneSync());
            done(true);
            return;
        }
        const ZvSkinController::ProgressMaker maker = ZvSkinController::progressMaker();
        if (!*progress && maker && clock->elapsed() >= progressDelayMs)
            *progress = maker(label, count);
        if (*progress) {
            (*progress)->setValue(finished);
            if ((*progress)->canceled()) {
                shared->cancelled.store(true);
                tick->stop();
                tick->deleteLater();
                progress->reset();
                done(false);
            }
        }
    });
    tick->start();
}
