/*
 * Queues tile indexes whose children are done and wakes sleeping workers through a semaphore. Each
 * report of a finished tile counts down its parent's counter; at zero the parent is queued, a
 * worker builds it and reports it in turn, so the work climbs to the top tile. The mutex guards
 * both lists, while the counters are atomic. A permit with no entry behind it is the stop signal.
 */
#include "tiled/zvbuildpyramidtaskqueue.h"

#include "tiled/zvtiledimage.h"

ZvBuildPyramidTaskQueue::ZvBuildPyramidTaskQueue(ZvTiledImage *image)
    : ZvBuildPyramidTask(image)
{
    m_baseTiles = image->tileCount();
    m_pending.resize(std::max(0, image->totalTileCount() - m_baseTiles));
    for (int l = 0; l + 1 < image->levelCount(); ++l) {
        const ZvImageTileLevel *lv = image->level(l);
        const ZvImageTileLevel *up = image->level(l + 1);
        // Counts the real children of each parent, since edges can have fewer than four: on a 3 x
        // 3 level, parent (1, 1) has only child (2, 2) and starts at 1.
        for (quint32 ty = 0; ty < lv->rows; ++ty)
            for (quint32 tx = 0; tx < lv->columns; ++tx)
                m_pending[int(up->first + (ty / 2) * up->columns + tx / 2) - m_baseTiles].ref();
    }
}

ZvBuildPyramidTaskQueue::~ZvBuildPyramidTaskQueue() = default;

bool ZvBuildPyramidTaskQueue::addTile(int globalIndex)
{
    QMutexLocker locker(&m_mutex);
    m_main.removeOne(globalIndex);
    m_main.append(globalIndex);
    m_semaphore.release(1);
    return true;
}

bool ZvBuildPyramidTaskQueue::addPreviewTile(int globalIndex)
{
    QMutexLocker locker(&m_mutex);
    m_preview.removeOne(globalIndex);
    m_preview.append(globalIndex);
    m_semaphore.release(1);
    return true;
}

bool ZvBuildPyramidTaskQueue::getNextTile(int &level, unsigned &tx, unsigned &ty)
{
    // The wait comes before the mutex is taken, otherwise a sleeping worker would keep addTile()
    // from adding the tile it waits for.
    m_semaphore.acquire(1);
    QMutexLocker locker(&m_mutex);
    int entry = -1;
    if (!m_main.isEmpty())
        entry = m_main.takeFirst();
    else if (!m_preview.isEmpty())
        entry = m_preview.takeFirst();
    if (entry < 0) {
        // A stop request: hand it on to the next worker.
        m_semaphore.release(1);
        level = -1;
        tx = ty = 0;
        return false;
    }
    int column = 0, row = 0, levelNo = -1;
    m_image->findTileLevel(entry, &column, &row, &levelNo);
    level = levelNo;
    tx = unsigned(column);
    ty = unsigned(row);
    return levelNo >= 0;
}

bool ZvBuildPyramidTaskQueue::finishedTile(int globalIndex)
{
    if (m_image->levelCount() < 2)
        return false;
    // The last index is the top tile, which has no parent; the permit released without an entry
    // ends the workers.
    if (globalIndex == m_image->totalTileCount() - 1) {
        m_semaphore.release(1);
        return true;
    }
    int column = 0, row = 0, levelNo = 0;
    if (!m_image->findTileLevel(globalIndex, &column, &row, &levelNo) || levelNo + 1 >= m_image->levelCount())
        return false;
    const ZvImageTileLevel *up = m_image->level(levelNo + 1);
    const int parent = int(up->first) + (row / 2) * int(up->columns) + column / 2;
    // deref() returns false only on reaching zero, so just the last child queues the parent.
    // Report each child once, or the count reaches zero too early.
    if (!m_pending[parent - m_baseTiles].deref())
        return addTile(parent);
    return false;
}

bool ZvBuildPyramidTaskQueue::addBaseTile(int globalIndex)
{
    if (m_image->levelCount() < 2)
        return false;
    return finishedTile(globalIndex);
}

bool ZvBuildPyramidTaskQueue::addBaseTileXY(int x, int y) { return addBaseTile(m_image->getTileIndex(x, y)); }

bool ZvBuildPyramidTaskQueue::addBaseTileRow(int y)
{
    const int first = m_image->getTileIndex(0, y);
    const int n = m_image->widthTiles();
    bool any = false;
    // The call stands before the || so that short-circuiting cannot skip a tile.
    for (int i = 0; i < n; ++i)
        any = addBaseTile(first + i) || any;
    return any;
}

void ZvBuildPyramidTaskQueue::clear()
{
    QMutexLocker locker(&m_mutex);
    m_main.clear();
    m_preview.clear();
    m_semaphore.release(1);
}

int ZvBuildPyramidTaskQueue::progressValue()
{
    QMutexLocker locker(&m_mutex);
    return m_progressMaximum - int(m_main.size());
}

int ZvBuildPyramidTaskQueue::pendingChildren(int globalIndex) const
{
    // value() yields a zero counter for an index outside the list, so base tiles read as 0.
    return m_pending.value(globalIndex - m_baseTiles).loadRelaxed();
}

int ZvBuildPyramidTaskQueue::queuedTiles()
{
    QMutexLocker locker(&m_mutex);
    return int(m_main.size() + m_preview.size());
}
