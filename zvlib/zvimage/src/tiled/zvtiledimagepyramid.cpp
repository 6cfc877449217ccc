// Whole-pyramid build of the tiled image.
#include "tiled/zvtiledimage.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QElapsedTimer>

#include <memory>

#include "core/zvimagelog.h"
#include "progress/zvprogress.h"
#include "system/zvsystemtools.h"
#include "tiled/zvbuildpyramidtask.h"
#include "tiled/zvbuildpyramidthread.h"

bool ZvTiledImage::buildPyramid(QSharedPointer<ZvProgress> progress)
{
    QElapsedTimer timer;
    timer.start();
    ZvBuildPyramidTask task(this);
    std::vector<std::unique_ptr<ZvBuildPyramidThread>> threads;
    for (int i = 0; i < getCpuCount(); ++i)
        threads.emplace_back(new ZvBuildPyramidThread(this, &task));
    if (progress)
        progress->setMaximum(task.progressMaximum());
    int offset = 0;
    bool cancelled = false;
    for (int l = 1; l < m_levels.size(); ++l) {
        const ZvImageTileLevel *lv = m_levels[l];
        task.setLevel(l);
        task.setMaxTXY(lv->columns - 1, lv->rows - 1);
        for (auto &thread : threads)
            thread->start(QThread::InheritPriority);
        bool running = true;
        while (running) {
            if (progress) {
                if (progress->canceled()) {
                    task.clear();
                    cancelled = true;
                }
                progress->setValue(std::min(task.progressValue(), int(lv->tileCount())) + offset);
            }
            running = false;
            for (auto &thread : threads) {
                if (!thread->wait(QDeadlineTimer(1, Qt::CoarseTimer)))
                    running = true;
                if (cancelled)
                    thread->requestInterruption();
            }
            cleanCache();
        }
        task.acquireWorkers();
        offset += int(lv->tileCount());
    }
    threads.clear();
    qCDebug(zvImageLog, "Building pyramid: %d ms", int(timer.elapsed()));
    m_hasPyramid = !cancelled;
    if (!cancelled && !m_levels.isEmpty())
        setThumb(toQImage(m_levels.size() - 1));
    return !cancelled;
}
