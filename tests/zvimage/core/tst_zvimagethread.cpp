/*
 * Checks how row tasks are started, waited for, cancelled and destroyed, and how many of them the
 * program uses. Each test hands a vector of per-row counters to a set of interleaved tasks, waits
 * for them with WaitForRenderThreads and then reads the counters. The wait returns 0 when the work
 * ran to its end and -1 after a cancel, and in both cases the tasks are gone by then, so the
 * counters may be read and freed.
 */
#include "core/zvimagethread.h"
#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "progress/zvprogress.h"
#include "system/zvsystemtools.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include "support/testsettings.h"

#include <atomic>
#include <vector>

namespace {

// Counts destructor calls across all tests, so a test that checks it has to set it to 0 before
// making its tasks.
std::atomic<int> tasksDestroyed{ 0 };

// Visits its rows; a slow task sleeps on each so a cancel arrives mid-way.
class RowTask : public ZvImageThread
{
public:
    // The counters are borrowed and must outlive the task. They are atomic because several tasks
    // write to the vector at once.
    explicit RowTask(std::vector<std::atomic<int>> *hits, int sleepMs = 0)
        : m_hits(hits)
        , m_sleepMs(sleepMs)
    {
    }
    ~RowTask() override { ++tasksDestroyed; }
    void run() override
    {
        for (int y = m_firstRow; y <= m_lastRow; y += m_step) {
            // Polled before each row, so a row already begun is still finished and counted.
            if (isCanceled())
                break;
            if (m_sleepMs)
                QThread::msleep(ulong(m_sleepMs));
            (*m_hits)[size_t(y)]++;
            addRowsDone();
        }
    }
    std::vector<std::atomic<int>> *m_hits;
    int m_sleepMs;
};

class CancelAtFirstPoll : public ZvProgress
{
public:
    bool canceled() const override { return true; }
};

// Task i takes rows i, i + n, i + 2n and so on. With 4 tasks and 37 rows, task 0 gets 0, 4, ...,
// 36 (10 rows) and the others 9 each.
QList<ZvImageThread *> makeTasks(int n, int rows, std::vector<std::atomic<int>> *hits, int sleepMs = 0)
{
    QList<ZvImageThread *> tasks;
    for (int i = 0; i < n; ++i) {
        auto *t = new RowTask(hits, sleepMs);
        // The range must be set before start(), since the task may run at once, even inside that
        // call.
        t->m_firstRow = i;
        t->m_lastRow = rows - 1;
        t->m_step = n;
        t->start();
        tasks.append(t);
    }
    return tasks;
}

} // namespace

class TestZvImageThread : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { zvSetImageTaskCount(0); }

    void everyRowOnceAndProgress_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("rows");
        QTest::newRow("one task") << 1 << 37;
        QTest::newRow("interleaved") << 4 << 37;
        // Tasks 3 to 7 begin past the last row, 2, and do nothing, but still have to be waited for
        // and destroyed.
        QTest::newRow("more tasks than rows") << 8 << 3;
    }
    void everyRowOnceAndProgress()
    {
        QFETCH(int, tasks);
        QFETCH(int, rows);
        std::vector<std::atomic<int>> hits(static_cast<size_t>(rows));
        tasksDestroyed = 0;
        QList<ZvImageThread *> list = makeTasks(tasks, rows, &hits);
        auto progress = QSharedPointer<ZvProgress>::create();
        QCOMPARE(WaitForRenderThreads(list, progress), 0);
        QCOMPARE(tasksDestroyed.load(), tasks);
        // The wait takes over the raw pointers and empties the list, so no caller can reach a
        // destroyed task.
        QVERIFY(list.isEmpty());
        for (int y = 0; y < rows; ++y)
            QCOMPARE(hits[size_t(y)].load(), 1);
    }

    void nullProgressNeverCancels()
    {
        std::vector<std::atomic<int>> hits(20);
        QList<ZvImageThread *> list = makeTasks(3, 20, &hits, 1);
        QCOMPARE(WaitForRenderThreads(list, QSharedPointer<ZvProgress>()), 0);
        for (int y = 0; y < 20; ++y)
            QCOMPARE(hits[size_t(y)].load(), 1);
    }

    void cancelStopsPromptly()
    {
        std::vector<std::atomic<int>> hits(2000);
        tasksDestroyed = 0;
        QElapsedTimer timer;
        timer.start();
        // 2000 rows of 5 ms each would take 10 s on two tasks.
        QList<ZvImageThread *> list = makeTasks(2, 2000, &hits, 5);
        QCOMPARE(WaitForRenderThreads(list, QSharedPointer<CancelAtFirstPoll>::create()), -1);
        QVERIFY(timer.elapsed() < 2000);
        QCOMPARE(tasksDestroyed.load(), 2);
        int done = 0;
        for (int y = 0; y < 2000; ++y)
            done += hits[size_t(y)].load();
        // 100 rows are 50 per task, or about 250 ms of sleeping, so the cancel has to take effect
        // well within that time.
        QVERIFY(done < 100);
    }

    void taskCountOverride()
    {
        // One count for operation tasks, pyramid workers and the pools.
        zvSetImageTaskCount(3);
        QCOMPARE(zvImageTaskCount(), 3);
        QCOMPARE(getCpuCount(), 3);
        QCOMPARE(zvImageThreadPool->maxThreadCount(), 3);
        QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), 3);
        QCOMPARE(zvJobThreadPool->maxThreadCount(), 3);
        QCOMPARE(zvJobPool(ZvJobKind::Background)->maxThreadCount(), 3);
        // 0 removes the override, and all the pools must return to the ideal thread count along
        // with it.
        zvSetImageTaskCount(0);
        QCOMPARE(getCpuCount(), QThread::idealThreadCount());
        QCOMPARE(zvImageTaskCount(), getCpuCount());
        QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), QThread::idealThreadCount());
        QCOMPARE(zvJobThreadPool->maxThreadCount(), QThread::idealThreadCount());
        QCOMPARE(zvJobPool(ZvJobKind::Background)->maxThreadCount(), QThread::idealThreadCount());
    }

    void inlineTasksRunOnTheCallingThread()
    {
        // Jobs that already run side by side on the pool keep an operation's work to themselves:
        // the tasks have run by the time start() returns.
        zvSetImageTaskCount(4);
        int countInside = 0;
        bool activeInside = false;
        int doneBeforeWait = 0;
        // Starts at a value that is neither 0 nor -1, so a wait that never ran can't pass for a
        // result.
        int result = -2;
        QSemaphore done;
        // The job writes to locals of this function by reference, so the semaphore must be
        // acquired before they are read. Values are carried out and checked here because a failed
        // QCOMPARE inside the lambda would only leave the lambda.
        zvImageThreadPool->start(zvTsanPoolJob([&] {
            ZvImageInlineTasks scope;
            countInside = zvImageTaskCount();
            activeInside = ZvImageInlineTasks::active();
            std::vector<std::atomic<int>> hits(30);
            QList<ZvImageThread *> list = makeTasks(3, 30, &hits);
            // Summed before the wait, which is what proves that start() itself did the work.
            for (int y = 0; y < 30; ++y)
                doneBeforeWait += hits[size_t(y)].load();
            result = WaitForRenderThreads(list, QSharedPointer<ZvProgress>());
            zvTsanRelease(&done); // the semaphore's hand-over is inside Qt
            done.release();
        }));
        QVERIFY(done.tryAcquire(1, 10000));
        zvTsanAcquire(&done);
        QCOMPARE(countInside, 1);
        QVERIFY(activeInside);
        QCOMPARE(doneBeforeWait, 30);
        QCOMPARE(result, 0);
        // The job releases the semaphore while its scope object still exists, so this check and
        // the next need the inline state to belong to the job's thread alone.
        QVERIFY(!ZvImageInlineTasks::active());
        QCOMPARE(zvImageTaskCount(), 4);
    }
};

QTEST_GUILESS_MAIN(TestZvImageThread)
#include "tst_zvimagethread.moc"
