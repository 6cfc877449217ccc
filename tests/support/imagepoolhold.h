#pragma once

// Keeps every image-pool thread busy for a while, so that pooled work started meanwhile outlasts
// a progress delay however fast the machine decodes.

#include "core/zvimagethreadpool.h"
#include "system/zvtsan.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <memory>

inline void holdImagePool(int ms)
{
    auto gate = std::make_shared<QSemaphore>();
    const int threads = zvImageThreadPool->maxThreadCount();
    for (int i = 0; i < threads; ++i)
        zvImageThreadPool->start(zvTsanPoolJob([gate] { gate->acquire(); }));
    QTimer::singleShot(ms, [gate, threads] { gate->release(threads); });
}
