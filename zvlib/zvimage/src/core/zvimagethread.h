#pragma once

#include "core/filterfunctions.h"

#include <QList>
#include <QRunnable>
#include <QSemaphore>
#include <QSharedPointer>

#include <atomic>
#include <memory>

class ZvImage;
class ZvProgress;

// One worker task of a threaded image operation. The operation creates one
// per processor, starts them with start() and waits in WaitForRenderThreads,
// which also deletes them.
class ZvImageThread : public QRunnable
{
public:
    ZvImageThread();
    ~ZvImageThread() override;

    void run() override = 0;
    virtual void cleanCache();

    // Runs the task on the image thread pool (priority 2).
    void start();
    // True once run() has returned on the pool.
    bool waitFinished(int timeoutMs);

    bool isCanceled() const { return m_cancel.load(std::memory_order_relaxed); }
    void setCanceled() { m_cancel.store(true, std::memory_order_relaxed); }
    void addRowsDone(int n = 1) { m_rowsDone.fetch_add(n, std::memory_order_relaxed); }
    int rowsDone() const { return m_rowsDone.load(std::memory_order_relaxed); }

    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_step = 1;
    ZvImage *m_src = nullptr;
    ZvImage *m_dst = nullptr;

private:
    std::atomic<int> m_rowsDone{ 0 };
    std::atomic<bool> m_cancel{ false };
    // Shared with the pool's wrapper, so a release racing with the wait's
    // delete never touches freed memory.
    std::shared_ptr<QSemaphore> m_done = std::make_shared<QSemaphore>();
    bool m_joined = false;
    bool m_started = false;
};

// Waits for the tasks, feeding progress and watching it for a cancel.
// Returns 0 when all finished, -1 when cancelled. Deletes the tasks.
int WaitForRenderThreads(QList<ZvImageThread *> &tasks, QSharedPointer<ZvProgress> progress);
