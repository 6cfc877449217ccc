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

// Keeps every image-pool thread busy until open() or the gate goes, so that a test decides
// when pooled work starts. The hold ends by itself after maxMs: code that waits for the pool on
// the thread that would open the gate stalls for that long, not for good.
class ImagePoolGate
{
public:
    explicit ImagePoolGate(int maxMs = 60000)
    {
        for (int i = 0; i < m_threads; ++i)
            zvImageThreadPool->start(zvTsanPoolJob([gate = m_gate, maxMs] { gate->tryAcquire(1, maxMs); }));
    }
    ~ImagePoolGate() { open(); }
    ImagePoolGate(const ImagePoolGate &) = delete;
    ImagePoolGate &operator=(const ImagePoolGate &) = delete;

    void open()
    {
        if (!m_open)
            m_gate->release(m_threads);
        m_open = true;
    }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    const int m_threads = zvImageThreadPool->maxThreadCount();
    bool m_open = false;
};
