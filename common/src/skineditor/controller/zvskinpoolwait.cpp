#include "skineditor/controller/zvskinpoolwait.h"

#include "progress/zvprogress.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// How long a wait may take before its progress shows.
constexpr int progressDelayMs = 300;

} // namespace

bool zvSkinWaitForPoolJobs(const std::atomic<int> &finished, std::atomic<bool> &cancelled, int count,
                           const QString &label)
{
    QSharedPointer<ZvProgress> progress;
    QElapsedTimer clock;
    clock.start();
    // zv-wait: To be made a continuation; both callers carry on with the decoded images after it returns.
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const int done = finished.load();
        if (done >= count) {
            loop.quit();
            return;
        }
        const ZvSkinController::ProgressMaker maker = ZvSkinController::progressMaker();
        if (!progress && maker && clock.elapsed() >= progressDelayMs)
            progress = maker(label, count);
        if (progress) {
            progress->setValue(done);
            if (progress->canceled()) {
                cancelled.store(true);
                loop.quit();
            }
        }
    });
    tick.start();
    if (finished.load() < count)
        loop.exec();
    tick.stop();
    progress.reset();
    return !cancelled.load();
}
