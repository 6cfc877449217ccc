#include "core/zvimagethreadpool.h"

#include "core/zvrun.h"
#include "system/zvsystemtools.h"

#include <QThread>
#include <QThreadPool>

QThreadPool *const zvImageThreadPool = new QThreadPool;
QThreadPool *const zvJobThreadPool = new QThreadPool;

namespace {
thread_local bool inlineTasks = false;
}

int zvImageTaskCount() { return inlineTasks ? 1 : getCpuCount(); }

ZvImageInlineTasks::ZvImageInlineTasks()
    : m_previous(inlineTasks)
{
    inlineTasks = true;
}

ZvImageInlineTasks::~ZvImageInlineTasks() { inlineTasks = m_previous; }

bool ZvImageInlineTasks::active() { return inlineTasks; }

void zvSetImageTaskCount(int n)
{
    // One count for everything: operation tasks, pyramid workers, the long jobs, the
    // windows' background work and what else runs on the global pool.
    setCpuCountOverride(n);
    const int threads = n > 0 ? n : QThread::idealThreadCount();
    zvImageThreadPool->setMaxThreadCount(threads);
    zvJobThreadPool->setMaxThreadCount(threads);
    zvJobPool(ZvJobKind::Background)->setMaxThreadCount(threads);
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
}
