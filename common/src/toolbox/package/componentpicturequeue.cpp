/*
 * Runs picture requests on a thread pool and hands the results back on the queue's own thread.
 * Each request gets a fresh serial and is recorded in m_wanted; the worker calls make and queues a
 * call to deliver, which accepts the image only if the key still carries that serial. Because
 * workers never touch m_wanted, it needs no lock.
 */
#include "toolbox/package/componentpicturequeue.h"

#include "core/zvrun.h"
#include "system/zvtsan.h"
#include "toolbox/package/componentpictures.h"

#include <QMetaObject>

ComponentPictureQueue::ComponentPictureQueue(QObject *parent)
    : QObject(parent)
{
}

ComponentPictureQueue::~ComponentPictureQueue()
{
    // Jobs not yet started are dropped first, so the wait lasts only for those already running,
    // which still use this object.
    m_pool.clear();
    m_pool.waitForDone();
}

void ComponentPictureQueue::setThreadCount(int threads)
{
    m_pool.setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
}

QImage ComponentPictureQueue::make(const Request &r)
{
    switch (r.kind) {
    case IconState: return ComponentPictures::iconStatePicture(r.file, r.type, r.size, r.ratio);
    case FittedPreview: return ComponentPictures::fittedComponentPreview(r.source, r.size, r.ratio);
    case IconStrip: return ComponentPictures::iconPreviewStrip(r.icon);
    }
    return QImage();
}

void ComponentPictureQueue::request(quint64 key, const Request &request)
{
    const quint64 serial = ++m_serial;
    m_wanted.insert(key, { request, serial });
    start(key, request, serial);
}

void ComponentPictureQueue::start(quint64 key, const Request &request, quint64 serial)
{
    // The destructor waits for the pool, and a queued call to a deleted queue
    // is never delivered, so the workers may name this queue.
    (void)zvRun(ZvJobPlace(&m_pool, request.shown ? 1 : 0), [this, key, request, serial] {
        const QImage image = make(request);
        zvTsanQueuedCall(this, [this, key, serial, image, size = request.size, ratio = request.ratio] {
            deliver(key, serial, image, size, ratio);
        });
    });
}

void ComponentPictureQueue::resize(quint64 key, const QSize &size, qreal ratio)
{
    auto it = m_wanted.find(key);
    if (it == m_wanted.end())
        return;
    // Starts no job: deliver notices that the finished picture has the old size and starts
    // another.
    it->request.size = size;
    it->request.ratio = ratio;
}

void ComponentPictureQueue::forget(quint64 key) { m_wanted.remove(key); }

int ComponentPictureQueue::pending() const { return m_wanted.size(); }

void ComponentPictureQueue::deliver(quint64 key, quint64 serial, const QImage &image, const QSize &size, qreal ratio)
{
    auto it = m_wanted.find(key);
    if (it == m_wanted.end() || it->serial != serial)
        return;
    if (it->request.size != size || !qFuzzyCompare(it->request.ratio, ratio)) {
        // Made for a size no longer wanted: once more, at the current one.
        const quint64 next = ++m_serial;
        // The entry takes the new serial before the restart, otherwise the new result would be
        // dropped as outdated.
        it->serial = next;
        start(key, it->request, next);
        return;
    }
    // Erased before the signal, so a directly connected slot may request the same key again
    // without losing its entry.
    m_wanted.erase(it);
    emit pictureReady(key, image);
}
