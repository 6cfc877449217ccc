/*
 * Gives worker threads the tiles of one pyramid level through a shared atomic counter, and owns
 * the threads. setLevel() and setMaxTXY() describe the level, createThreads() starts the workers,
 * and each claims tiles with getNextTile() until the counter passes the last row. waitForThreads()
 * meanwhile reports progress, calls cleanCache() and returns when the workers have ended.
 * addTile() and finishedTile() queue nothing here; a derived class can override them with a real
 * queue.
 */
#include "tiled/zvbuildpyramidtask.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "progress/zvprogress.h"
#include "tiled/zvbuildpyramidthread.h"
#include "tiled/zvtiledimage.h"

ZvBuildPyramidTask::ZvBuildPyramidTask(ZvTiledImage *image)
    : m_image(image)
{
    for (int l = 1; l < image->levelCount(); ++l)
        m_progressMaximum += int(image->level(l)->tileCount());
}

ZvBuildPyramidTask::~ZvBuildPyramidTask()
{
    for (ZvBuildPyramidThread *thread : std::as_const(m_threads)) {
        thread->quit();
        thread->wait();
        delete thread;
    }
    m_threads.clear();
}

bool ZvBuildPyramidTask::getNextTile(int &level, unsigned &tx, unsigned &ty)
{
    // The claimed number is split into a position: with lastColumn 2 and lastRow 1, claim 4 is tx
    // 1, ty 1, while claim 6 gives ty 2 and returns false.
    const unsigned n = unsigned(m_next.fetchAndAddOrdered(1));
    const unsigned columns = unsigned(m_lastColumn.loadRelaxed()) + 1u;
    tx = n % columns;
    ty = n / columns;
    level = m_level.loadRelaxed();
    return ty <= unsigned(m_lastRow.loadRelaxed());
}

void ZvBuildPyramidTask::setMaxTXY(unsigned lastColumn, unsigned lastRow)
{
    m_lastColumn.storeRelaxed(int(lastColumn));
    m_lastRow.storeRelaxed(int(lastRow));
    m_next.storeRelaxed(0);
}

void ZvBuildPyramidTask::clear()
{
    // Moves the counter to the tile count, so the next claim lands below the last row and the
    // workers stop.
    m_next.storeRelaxed((m_lastColumn.loadRelaxed() + 1) * (m_lastRow.loadRelaxed() + 1));
}

int ZvBuildPyramidTask::progressValue() { return m_next.loadRelaxed(); }
int ZvBuildPyramidTask::progressMaximum() { return m_progressMaximum; }
// False means not queued, so a builder that meets unready children goes on instead of putting the
// tile off.
bool ZvBuildPyramidTask::addTile(int) { return false; }
bool ZvBuildPyramidTask::finishedTile(int) { return false; }

bool ZvBuildPyramidTask::addTile(int level, int tx, int ty)
{
    if (level < 0 || level >= m_image->levelCount())
        return false;
    const ZvImageTileLevel *lv = m_image->level(level);
    return addTile(int(lv->first) + ty * int(lv->columns) + tx);
}

void ZvBuildPyramidTask::createThreads(int n)
{
    for (int i = 0; i < n; ++i) {
        // zv-thread: Queued, the workers wait for tiles the reader decodes: on the pool they could hold its threads.
        auto *thread = new ZvBuildPyramidThread(m_image, this);
        m_threads.append(thread);
        thread->start(QThread::InheritPriority);
    }
}

void ZvBuildPyramidTask::waitForThreads(QSharedPointer<ZvProgress> progress)
{
    if (progress) {
        progress->setMaximum(progressMaximum());
        progress->setLabel(QCoreApplication::translate("ZvImageReader", "Calculating image pyramid"));
    }
    for (;;) {
        if (progress) {
            progress->setValue(progressValue());
            if (progress->canceled())
                m_image->setInactive(true);
        }
        if (!m_image->isActive())
            clear();
        bool running = false;
        for (ZvBuildPyramidThread *thread : std::as_const(m_threads))
            if (!thread->wait(QDeadlineTimer(1, Qt::CoarseTimer)))
                running = true;
        m_image->cleanCache();
        if (!running)
            break;
    }
    // Pairs with the release in workerEnded(), making the workers' tile writes visible to the
    // caller.
    acquireWorkers();
}
