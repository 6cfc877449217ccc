#include "core/zvrun.h"

#include "core/zvimagethreadpool.h"

#include <QCoreApplication>

namespace {
// A pool whose jobs report to objects of the application (windows, the painter's owners): it is
// emptied and waited for before the application object goes.
QThreadPool *makeEndedPool(QThread::Priority priority, void (*end)())
{
    auto *pool = new QThreadPool;
    pool->setThreadPriority(priority);
    pool->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    qAddPostRoutine(end);
    return pool;
}

QThreadPool *backgroundPool()
{
    static QThreadPool *const pool = makeEndedPool(QThread::InheritPriority, [] {
        backgroundPool()->clear();
        backgroundPool()->waitForDone();
    });
    return pool;
}

QThreadPool *idlePool()
{
    static QThreadPool *const pool = makeEndedPool(QThread::IdlePriority, [] {
        idlePool()->clear();
        idlePool()->waitForDone();
    });
    return pool;
}

QThreadPool *tilePool()
{
    static QThreadPool *const pool = makeEndedPool(QThread::InheritPriority, [] {
        tilePool()->clear();
        tilePool()->waitForDone();
    });
    return pool;
}
} // namespace

QThreadPool *zvJobPool(ZvJobKind kind)
{
    switch (kind) {
    case ZvJobKind::Blocks: return zvImageThreadPool;
    case ZvJobKind::Long: return zvJobThreadPool;
    case ZvJobKind::Background: return backgroundPool();
    case ZvJobKind::Tiles: return tilePool();
    }
    Q_UNREACHABLE();
    return zvJobThreadPool;
}
