#pragma once

#include "core/zvrun.h"
#include "system/zvtsan.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>

// The image library's own pool for scaling, transformation and unsharp masking.
// Created at start-up and never destroyed.
extern QThreadPool *const zvImageThreadPool;

// Long jobs that map over many items (tiling, batch reads and writes, tiled rotation) run
// on this pool, not on Qt's global one: QtConcurrent keeps a thread until the whole sequence
// is done, and Qt's own painting borrows global threads for a moment and waits for them, so a
// progress bar froze for as long as a level of tiles took. Created at start-up, never destroyed.
extern QThreadPool *const zvJobThreadPool;

// Number of worker tasks one image operation starts: getCpuCount(), which a
// test or benchmark fixes with zvSetImageTaskCount.
int zvImageTaskCount();
// Fixes the task count of every image operation, pyramid build, reader and
// writer, and the size of the pools they run on (the Background pool of core/zvrun.h and the
// global pool too); n <= 0 returns to the processor count.
void zvSetImageTaskCount(int n);

// While one lives, the image operations started on the creating thread run
// their work there, as one task, instead of on the pool: for jobs that already
// run side by side on the pool (several images at once). Results are the same,
// since the tasks of an operation split its rows without changing them.
class ZvImageInlineTasks
{
public:
    ZvImageInlineTasks();
    ~ZvImageInlineTasks();
    ZvImageInlineTasks(const ZvImageInlineTasks &) = delete;
    ZvImageInlineTasks &operator=(const ZvImageInlineTasks &) = delete;

    // True on a thread inside such a scope.
    static bool active();

private:
    bool m_previous;
};

// Runs f(first, end) over [0, count) split into blocks of at least minBlock, one on the
// calling thread and the others on the image pool; blocks write disjoint data, so the result
// does not depend on the split.
template <typename F> void zvImageForBlocks(int count, int minBlock, const F &f)
{
    const int n = std::max(1, std::min(zvImageTaskCount(), count / std::max(1, minBlock)));
    if (n == 1) {
        f(0, count);
        return;
    }
    QSemaphore done;
    for (int i = 1; i < n; ++i) {
        const int first = int(qint64(count) * i / n);
        const int end = int(qint64(count) * (i + 1) / n);
        zvrun_detail::startBlock(
            zvImageThreadPool,
            [&f, &done, first, end] {
                f(first, end);
                zvTsanRelease(&done);
                done.release();
            },
            2);
    }
    f(0, int(qint64(count) / n));
    done.acquire(n - 1);
    zvTsanAcquire(&done);
}
