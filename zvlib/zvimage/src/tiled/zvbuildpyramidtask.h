#pragma once

#include <QAtomicInt>
#include <QList>
#include <QSharedPointer>

class ZvBuildPyramidThread;
class ZvProgress;
class ZvTiledImage;

// Hands out the tiles of one pyramid level, row by row, to the worker threads.
class ZvBuildPyramidTask
{
public:
    explicit ZvBuildPyramidTask(ZvTiledImage *image);
    virtual bool getNextTile(int &level, unsigned &tx, unsigned &ty);
    virtual ~ZvBuildPyramidTask();
    virtual bool addTile(int globalIndex);
    virtual bool addTile(int level, int tx, int ty);
    virtual void clear();
    virtual void createThreads(int n);
    virtual int progressValue();
    virtual int progressMaximum();
    virtual bool finishedTile(int globalIndex);
    virtual void waitForThreads(QSharedPointer<ZvProgress> progress);
    void setMaxTXY(unsigned lastColumn, unsigned lastRow);
    void setLevel(int level) { m_level.storeRelaxed(level); }
    // Workers publish their writes here when they end (Qt's own join is invisible to race checkers).
    void workerEnded() { m_ended.fetchAndAddRelease(1); }
    void acquireWorkers() { m_ended.loadAcquire(); }
    ZvTiledImage *image() const { return m_image; }

    ZvBuildPyramidTask(const ZvBuildPyramidTask &) = delete;
    ZvBuildPyramidTask &operator=(const ZvBuildPyramidTask &) = delete;

protected:
    QAtomicInt m_next{ 0 };
    QAtomicInt m_lastColumn{ 0 };
    QAtomicInt m_lastRow{ 0 };
    QAtomicInt m_level{ 1 };
    QAtomicInt m_ended{ 0 };
    int m_progressMaximum = 0;
    ZvTiledImage *m_image;
    QList<ZvBuildPyramidThread *> m_threads;
};
