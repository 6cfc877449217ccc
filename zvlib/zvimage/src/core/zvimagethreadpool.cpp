#include "core/zvimagethreadpool.h"

#include "system/zvsystemtools.h"

#include <QThreadPool>

#include <atomic>

QThreadPool *const zvImageThreadPool = new QThreadPool;

namespace {
std::atomic<int> taskCountOverride { 0 };
}

int zvImageTaskCount()
{
    const int n = taskCountOverride.load(std::memory_order_relaxed);
    return n > 0 ? n : getCpuCount();
}

void zvSetImageTaskCount(int n)
{
    taskCountOverride.store(n > 0 ? n : 0, std::memory_order_relaxed);
}
