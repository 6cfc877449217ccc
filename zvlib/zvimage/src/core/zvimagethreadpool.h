#pragma once

class QThreadPool;

// The image library's own pool for scaling, transformation and unsharp masking.
// Created at start-up and never destroyed.
extern QThreadPool *const zvImageThreadPool;

// Number of worker tasks one image operation starts: the processor count,
// unless a test or benchmark has fixed it with zvSetImageTaskCount.
int zvImageTaskCount();
// n <= 0 returns to the processor count.
void zvSetImageTaskCount(int n);
