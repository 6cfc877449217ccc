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
