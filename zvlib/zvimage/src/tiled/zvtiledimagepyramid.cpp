// Whole-pyramid build of the tiled image.
#include "tiled/zvtiledimage.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <numeric>
#include <vector>

#include "core/zvimagelog.h"
#include "core/zvrun.h"
#include "progress/zvprogress.h"
#include "tiled/zvbuildpyramidtask.h"
#include "tiled/zvbuildpyramidthread.h"

bool ZvTiledImage::buildPyramid(QSharedPointer<ZvProgress> progress)
{
    QElapsedTimer timer;
    timer.start();
    ZvBuildPyramidTask task(this);
    if (progress)
        progress->setMaximum(task.progressMaximum());
    // The progress object is not thread-safe: only the calling thread, which takes tiles of the
    // map too, reports and looks for a cancel, between its tiles.
    const QThread *const caller = QThread::currentThread();
    std::atomic<bool> cancelled{ false };
    std::atomic<int> built{ 0 };
    int offset = 0;
    const auto poll = [&] {
        if (!progress)
            return;
        if (progress->canceled())
            cancelled = true;
        progress->setValue(offset + built.load(std::memory_order_relaxed));
    };
    std::vector<int> tiles;
    for (int l = 1; l < m_levels.size() && !cancelled; ++l) {
        const ZvImageTileLevel *lv = m_levels[l];
        tiles.resize(size_t(lv->tileCount()));
        std::iota(tiles.begin(), tiles.end(), 0);
        built = 0;
        poll();
        if (cancelled)
            break;
        // Blocking: inside a job of the Long pool (a view of an export) the calling thread takes
        // the tiles no free thread takes, so the build never waits behind its own pool.
        zvRunMapBlocking(ZvJobKind::Long, tiles, [&](int tile) {
            if (QThread::currentThread() == caller) {
                poll();
                cleanCache();
            }
            if (cancelled.load(std::memory_order_relaxed) || !isActive())
                return;
            ZvBuildPyramidThread::buildTile(this, &task, l, unsigned(tile) % lv->columns, unsigned(tile) / lv->columns);
            built.fetch_add(1, std::memory_order_relaxed);
        });
        cleanCache();
        offset += int(lv->tileCount());
    }
    if (progress && !cancelled)
        progress->setValue(offset);
    qCDebug(zvImageLog, "Building pyramid: %d ms", int(timer.elapsed()));
    m_hasPyramid = !cancelled;
    if (!cancelled && !m_levels.isEmpty())
        setThumb(toQImage(m_levels.size() - 1));
    return !cancelled;
}
