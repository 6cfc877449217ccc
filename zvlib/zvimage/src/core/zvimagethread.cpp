/*
 * Starts the row tasks of an image operation and collects them again. A started task runs either
 * at once on the calling thread or on the image pool, and both ways put one token into its
 * semaphore, which the wait takes. The waiting loop alternates short waits with progress updates
 * and a look at the cancel flag. Tasks are deleted only after each one has been joined, even when
 * a cancel takes long.
 */
#include "core/zvimagethread.h"

#include "core/zvimage.h"
#include "core/zvimagelog.h"
#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "progress/zvprogress.h"
#include "system/zvsystemtools.h"
#include "system/zvtsan.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QThreadPool>

ZvImageThread::ZvImageThread() { setAutoDelete(false); }

ZvImageThread::~ZvImageThread() = default;

void ZvImageThread::cleanCache()
{
    if (m_src)
        m_src->cleanCache();
    if (m_dst)
        m_dst->cleanCache();
}

void ZvImageThread::start()
{
    m_started = true;
    if (ZvImageInlineTasks::active()) {
        run();
        m_done->release();
        return;
    }
    // The wrapper signals completion per task, so a wait is not held up by
    // unrelated work on the same pool.
    std::shared_ptr<QSemaphore> done = m_done;
    zvrun_detail::startBlock(
        zvImageThreadPool,
        [this, done]() {
            run();
            // Has to precede the release below, as it pairs with the acquire in waitFinished().
            // Once the token is out the waiter may delete this task, so only the captured
            // semaphore is used from here on.
            zvTsanRelease(done.get());
            done->release();
        },
        2);
}

bool ZvImageThread::waitFinished(int timeoutMs)
{
    // The semaphore gets a single token, so waiting again on a joined task would block; a task
    // that was not started gets none.
    if (m_joined || !m_started)
        return true;
    m_joined = m_done->tryAcquire(1, timeoutMs);
    if (m_joined)
        zvTsanAcquire(m_done.get());
    return m_joined;
}

int WaitForRenderThreads(QList<ZvImageThread *> &tasks, QSharedPointer<ZvProgress> progress)
{
    bool cancelled = false;
    for (;;) {
        int sum = 0;
        for (ZvImageThread *t : tasks) {
            sum += t->rowsDone();
            t->cleanCache();
        }
        if (progress) {
            progress->setValue(sum);
            if (progress->canceled())
                cancelled = true;
        }
        zvCoffeinShot();

        // One deadline for all tasks keeps a round near 10 ms however many there are.
        QDeadlineTimer deadline(10);
        bool allDone = true;
        for (ZvImageThread *t : tasks) {
            if (!t->waitFinished(int(qMax<qint64>(0, deadline.remainingTime())))) {
                allDone = false;
                break;
            }
        }
        if (allDone || cancelled)
            break;
    }

    if (cancelled) {
        for (ZvImageThread *t : tasks)
            t->setCanceled();
        QDeadlineTimer grace(30000);
        bool allDone = true;
        for (ZvImageThread *t : tasks) {
            if (!t->waitFinished(int(qMax<qint64>(0, grace.remainingTime()))))
                allDone = false;
        }
        if (!allDone) {
            qCDebug(zvImageLog) << "image tasks still running after cancel, waiting for them";
            // A task must never be deleted while it runs.
            for (ZvImageThread *t : tasks)
                t->waitFinished(-1);
        }
    }
    qDeleteAll(tasks);
    tasks.clear();
    return cancelled ? -1 : 0;
}
