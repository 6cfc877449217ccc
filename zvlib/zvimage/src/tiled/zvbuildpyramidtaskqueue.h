#pragma once

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QVector>

#include "tiled/zvbuildpyramidtask.h"

// Background pyramid build while a reader fills the base level: a tile is
// queued as soon as all of its children were reported finished.
class ZvBuildPyramidTaskQueue : public ZvBuildPyramidTask
{
public:
    explicit ZvBuildPyramidTaskQueue(ZvTiledImage *image);
    ~ZvBuildPyramidTaskQueue() override;

    bool getNextTile(int &level, unsigned &tx, unsigned &ty) override;
    using ZvBuildPyramidTask::addTile;
    bool addTile(int globalIndex) override;
    void clear() override;
    int progressValue() override;
    bool finishedTile(int globalIndex) override;

    virtual bool addPreviewTile(int globalIndex);
    virtual bool addBaseTile(int globalIndex);
    virtual bool addBaseTileXY(int x, int y);
    virtual bool addBaseTileRow(int y);

    int pendingChildren(int globalIndex) const;
    int queuedTiles();

private:
    QList<int> m_preview;
    QList<int> m_main;
    QVector<QAtomicInt> m_pending;
    int m_baseTiles = 0;
    QMutex m_mutex;
    QSemaphore m_semaphore{ 0 };
};
