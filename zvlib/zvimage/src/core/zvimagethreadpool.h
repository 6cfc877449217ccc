#pragma once

class QThreadPool;

// The image library's own pool for scaling, transformation and unsharp masking.
// Created at start-up and never destroyed.
extern QThreadPool *const zvImageThreadPool;

// Number of worker tasks one image operation starts: getCpuCount(), which a
// test or benchmark fixes with zvSetImageTaskCount.
int zvImageTaskCount();
// Fixes the task count of every image operation, pyramid build, reader and
// writer, and the size of the pools they run on; n <= 0 returns to the
// processor count.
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
