#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "system/zvwriteguard.h"

#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

// Where a continuation ran and with what.
struct Delivery
{
    std::atomic<int> calls{ 0 };
    std::atomic<int> value{ 0 };
    std::atomic<QThread *> thread{ nullptr };
};

// A guard that lets everything through: the tests look only at which threads it covers.
struct OpenGuard : ZvWriteGuard
{
    QString refusal(const QString &, const ZvFileIdentity &) const override { return {}; }
    void read(const QString &) override {}
};

class TestZvRun : public QObject
{
    Q_OBJECT
private slots:
    void resultOnTheContextThread_data()
    {
        QTest::addColumn<int>("kind"); // -1: a pool the test owns
        QTest::newRow("blocks") << int(ZvJobKind::Blocks);
        QTest::newRow("long") << int(ZvJobKind::Long);
        QTest::newRow("background") << int(ZvJobKind::Background);
        QTest::newRow("idle") << int(ZvJobKind::Idle);
        QTest::newRow("tiles") << int(ZvJobKind::Tiles);
        QTest::newRow("owned pool") << -1;
    }

    // The job runs on a pool thread with its arguments; the result comes back on the thread of
    // the context, here a worker thread of its own, so neither side is the test's thread.
    void resultOnTheContextThread()
    {
        QFETCH(int, kind);
        QThreadPool owned;
        QThread contextThread;
        contextThread.start();
        QObject context;
        context.moveToThread(&contextThread);

        Delivery delivered;
        std::atomic<QThread *> ran{ nullptr };
        const int written = 20; // written before the job starts, read by it
        zvTsanQueuedCall(&context, [&] {
            auto job = [&ran, &written](int factor) {
                ran = QThread::currentThread();
                return written * factor;
            };
            const QFuture<int> future = kind < 0 ? zvRun(&owned, job, 2) : zvRun(ZvJobKind(kind), job, 2);
            zvOnFinished(future, &context, [&delivered](int value) {
                delivered.value = value;
                delivered.thread = QThread::currentThread();
                ++delivered.calls;
            });
        });

        QTRY_COMPARE(delivered.calls.load(), 1);
        QCOMPARE(delivered.value.load(), 40);
        QCOMPARE(delivered.thread.load(), &contextThread);
        QVERIFY(ran.load() != nullptr);
        QVERIFY(ran.load() != &contextThread);
        QVERIFY(ran.load() != QThread::currentThread());
        contextThread.quit();
        contextThread.wait();
    }

    // Each kind has a pool of its own, and asking again gives the same one.
    void kindsHaveTheirOwnPools()
    {
        const QList<ZvJobKind> kinds{ ZvJobKind::Blocks, ZvJobKind::Long, ZvJobKind::Background, ZvJobKind::Idle,
                                      ZvJobKind::Tiles };
        QSet<QThreadPool *> pools;
        for (ZvJobKind kind : kinds) {
            QVERIFY(zvJobPool(kind));
            QCOMPARE(zvJobPool(kind), zvJobPool(kind));
            pools.insert(zvJobPool(kind));
        }
        QCOMPARE(pools.size(), kinds.size());
        QCOMPARE(zvJobPool(ZvJobKind::Idle)->threadPriority(), QThread::IdlePriority);
    }

    // A context destroyed while its job runs gets no call, and the job ends normally; a context
    // destroyed after the job finished but before the call was delivered gets none either.
    void noCallAfterTheContextIsDestroyed_data()
    {
        QTest::addColumn<bool>("whileRunning");
        QTest::newRow("while the job runs") << true;
        QTest::newRow("result already posted") << false;
    }

    void noCallAfterTheContextIsDestroyed()
    {
        QFETCH(bool, whileRunning);
        QSemaphore started, release;
        auto delivered = std::make_shared<Delivery>();
        auto *context = new QObject;
        QFuture<int> future = zvRun(ZvJobKind::Background, [&started, &release] {
            started.release();
            release.acquire();
            return 7;
        });
        zvOnFinished(future, context, [delivered](int value) {
            delivered->value = value;
            ++delivered->calls;
        });
        started.acquire();
        if (whileRunning) {
            delete context;
            release.release();
            future.waitForFinished();
        } else {
            release.release();
            future.waitForFinished();
            delete context;
        }
        // Whatever the watcher would have posted is delivered now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(future.result(), 7);
        QCOMPARE(delivered->calls.load(), 0);
    }

    // A future that has finished already still calls back through the event queue, once.
    void finishedFutureCallsLater()
    {
        QObject context;
        int calls = 0;
        QFuture<void> future = zvRun(ZvJobKind::Long, [] {});
        future.waitForFinished();
        zvOnFinished(future, &context, [&calls] { ++calls; });
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    // Queued jobs start by priority, higher first.
    void priorityOrdersTheQueue()
    {
        QThreadPool owned;
        owned.setMaxThreadCount(1);
        QSemaphore started, release;
        QMutex mutex;
        QList<int> order;
        const auto record = [&mutex, &order](int n) {
            const QMutexLocker locker(&mutex);
            order << n;
        };
        QFuture<void> first = zvRun(&owned, [&] {
            started.release();
            release.acquire();
        });
        started.acquire();
        QFuture<void> low = zvRun(ZvJobPlace(&owned, 1), record, 1);
        QFuture<void> high = zvRun(ZvJobPlace(&owned, 5), record, 5);
        release.release();
        owned.waitForDone();
        zvTsanPooledFinished();
        QCOMPARE(order, QList<int>({ 5, 1 }));
    }

    // A job cancelled before it started has no result: its continuation is not called, the one
    // of the job before it is.
    void cancelledFutureGetsNoCall()
    {
        QThreadPool owned;
        owned.setMaxThreadCount(1);
        QSemaphore started, release;
        QObject context;
        int firstCalls = 0, secondCalls = 0;
        std::atomic<int> secondRuns{ 0 };
        const QFuture<int> first = zvRun(&owned, [&] {
            started.release();
            release.acquire();
            return 1;
        });
        QFuture<int> second = zvRun(&owned, [&secondRuns] {
            ++secondRuns;
            return 2;
        });
        zvOnFinished(first, &context, [&firstCalls](int) { ++firstCalls; });
        zvOnFinished(second, &context, [&secondCalls](int) { ++secondCalls; });
        started.acquire();
        second.cancel();
        release.release();
        owned.waitForDone();
        QTRY_COMPARE(firstCalls, 1);
        QTRY_VERIFY(second.isFinished());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(secondCalls, 0);
        QCOMPARE(secondRuns.load(), 0);
    }

    void mapOnThePlacesPool_data()
    {
        QTest::addColumn<int>("kind"); // -1: a pool the test owns
        QTest::newRow("long") << int(ZvJobKind::Long);
        QTest::newRow("background") << int(ZvJobKind::Background);
        QTest::newRow("owned pool") << -1;
    }

    // Results come in the items' order, each item runs on a thread of the place's pool, and what
    // the caller wrote before is seen by the items; a map that returns nothing changes the items.
    void mapOnThePlacesPool()
    {
        QFETCH(int, kind);
        QThreadPool owned;
        const ZvJobPlace place = kind < 0 ? ZvJobPlace(&owned) : ZvJobPlace(ZvJobKind(kind));
        QList<int> items;
        for (int i = 0; i < 500; ++i)
            items << i;
        const int offset = 3; // written before the map, read by its items
        std::atomic<int> elsewhere{ 0 };
        QFuture<int> mapped = zvRunMap(place, items, [&offset, &elsewhere, pool = place.pool](int i) {
            if (!pool->contains(QThread::currentThread()))
                ++elsewhere;
            return i * 2 + offset;
        });
        items[0] = -1; // the map holds a copy
        mapped.waitForFinished();
        zvTsanPooledFinished();
        const QList<int> results = mapped.results();
        QCOMPARE(results.size(), 500);
        for (int i = 0; i < 500; ++i)
            QCOMPARE(results.at(i), i * 2 + offset);

        QObject context;
        bool called = false;
        zvOnFinished(zvRunMap(place, items,
                              [&elsewhere, pool = place.pool](int &i) {
                                  if (!pool->contains(QThread::currentThread()))
                                      ++elsewhere;
                                  i += 1000;
                              }),
                     &context, [&called] { called = true; });
        QTRY_VERIFY(called);
        QCOMPARE(items.first(), 999);
        QCOMPARE(items.last(), 1499);
        QCOMPARE(elsewhere.load(), 0);
    }

    // Cancelling a map skips the items not started, and its continuation is not called.
    void cancelledMapSkipsTheRest()
    {
        QThreadPool owned;
        owned.setMaxThreadCount(1);
        QSemaphore started, release;
        std::atomic<int> ran{ 0 };
        QList<int> items(100);
        QObject context;
        bool called = false;
        QFuture<void> future = zvRunMap(&owned, items, [&](int &) {
            if (ran++ == 0) {
                started.release();
                release.acquire();
            }
        });
        zvOnFinished(future, &context, [&called] { called = true; });
        started.acquire();
        future.cancel();
        release.release();
        future.waitForFinished();
        owned.waitForDone();
        zvTsanPooledFinished();
        QVERIFY(ran.load() < 100);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    // The blocking form takes items on the calling thread too: a job that maps over the pool it
    // runs on, with no other thread free, still ends; with threads free, they take items beside it.
    void blockingMapFromAWorkerOfTheSamePool()
    {
        QThreadPool owned;
        owned.setMaxThreadCount(1);
        QFuture<qint64> sum = zvRun(&owned, [&owned] {
            std::vector<qint64> items(1000);
            std::iota(items.begin(), items.end(), 1);
            zvRunMapBlocking(&owned, items, [](qint64 &i) { i *= i; });
            return std::accumulate(items.begin(), items.end(), qint64(0));
        });
        sum.waitForFinished();
        zvTsanPooledFinished();
        QCOMPARE(sum.result(), qint64(1000) * 1001 * 2001 / 6);

        // Two items that each wait for the other to start: only a pool thread beside the caller ends them.
        QThreadPool two;
        two.setMaxThreadCount(2);
        QSemaphore arrived;
        std::atomic<int> onThePool{ 0 };
        QList<int> pair{ 0, 1 };
        zvRunMapBlocking(&two, pair, [&](int) {
            if (two.contains(QThread::currentThread()))
                ++onThePool;
            arrived.release();
            arrived.acquire(2);
            arrived.release(2);
        });
        QCOMPARE(onThePool.load(), 1);
    }

    void blockingMapEndsWhenItsPoolIsCleared_data()
    {
        QTest::addColumn<bool>("startedLate");
        QTest::newRow("helpers dropped by the clear") << false;
        QTest::newRow("helpers started after the map") << true;
    }

    // A job maps over its own pool, which is cleared and waited for while the map runs. The map's
    // helpers are held as a pool holds what it has taken but not started yet, so none begins
    // before the clear: the wait ends, every item ran once, on the job's thread, and a helper
    // started after the map has returned does nothing.
    void blockingMapEndsWhenItsPoolIsCleared()
    {
        QFETCH(bool, startedLate);
        std::mutex heldMutex;
        QList<QRunnable *> held;
        zvHoldBlockingHelpers([&](QThreadPool *, QRunnable *helper) {
            const std::lock_guard<std::mutex> locker(heldMutex);
            held << helper;
        });
        const auto release = qScopeGuard([] { zvHoldBlockingHelpers({}); });
        for (int round = 0; round < 200; ++round) {
            // Left behind if the map hangs: its thread would never end.
            auto *pool = new QThreadPool;
            pool->setMaxThreadCount(4);
            QSemaphore mapRunning, cleared;
            std::vector<int> items(16, 0);
            std::atomic<int> elsewhere{ 0 };
            (void)zvRun(pool, [&] {
                QThread *const caller = QThread::currentThread();
                zvRunMapBlocking(pool, items, [&](int &item) {
                    if (QThread::currentThread() != caller)
                        ++elsewhere;
                    if (&item == &items.front()) {
                        mapRunning.release();
                        cleared.acquire();
                    }
                    ++item;
                });
            });
            QVERIFY(mapRunning.tryAcquire(1, 10000));
            pool->clear();
            QList<QRunnable *> helpers;
            {
                const std::lock_guard<std::mutex> locker(heldMutex);
                helpers.swap(held);
            }
            QCOMPARE(helpers.size(), 3);
            if (!startedLate)
                qDeleteAll(helpers);
            cleared.release();
            if (!pool->waitForDone(10000))
                QFAIL(qPrintable(QStringLiteral("round %1: the map waits for a helper that never began").arg(round)));
            if (startedLate) {
                for (QRunnable *helper : std::as_const(helpers)) {
                    helper->run();
                    delete helper;
                }
            }
            zvTsanPooledFinished();
            delete pool;
            QCOMPARE(elsewhere.load(), 0);
            QCOMPARE(std::count(items.begin(), items.end(), 1), qsizetype(items.size()));
        }
    }

    // A job dropped unrun by a clear of its pool has a cancelled, finished future: a wait on it
    // ends, and its continuation is not called.
    void droppedJobFinishesCancelled()
    {
        QThreadPool owned;
        owned.setMaxThreadCount(1);
        QSemaphore started, release;
        QObject context;
        bool called = false;
        std::atomic<int> runs{ 0 };
        const QFuture<void> first = zvRun(&owned, [&] {
            started.release();
            release.acquire();
        });
        QFuture<int> dropped = zvRun(&owned, [&runs] { return ++runs; });
        zvOnFinished(dropped, &context, [&called](int) { called = true; });
        started.acquire();
        owned.clear();
        release.release();
        dropped.waitForFinished();
        owned.waitForDone();
        QVERIFY(dropped.isCanceled());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!called);
        QCOMPARE(runs.load(), 0);
    }

    // Every way of starting work carries the starting thread's write guard to the threads that
    // run it, and leaves none behind there: a job started without a guard writes unguarded.
    void writeGuardGoesWithEveryJob_data()
    {
        QTest::addColumn<QString>("start");
        for (const char *start : { "zvRun", "zvRunMap", "zvRunMapBlocking", "zvImageForBlocks" })
            QTest::newRow(start) << QString::fromLatin1(start);
    }
    void writeGuardGoesWithEveryJob()
    {
        QFETCH(QString, start);
        QMutex mutex;
        QList<ZvWriteGuard *> seen;
        QSet<QThread *> threads;
        const auto note = [&] {
            const QMutexLocker lock(&mutex);
            seen << ZvWriteGuard::current().get();
            threads << QThread::currentThread();
            QThread::msleep(1); // so that the other threads take items too
        };
        const auto guard = std::make_shared<OpenGuard>();
        std::vector<int> items(64);
        QFuture<void> future;
        {
            const ZvWriteGuard::Scope scope(guard);
            if (start == QLatin1String("zvRun"))
                future = zvRun(ZvJobKind::Long, note);
            else if (start == QLatin1String("zvRunMap"))
                future = zvRunMap(ZvJobKind::Long, items, [&](int &) { note(); });
            else if (start == QLatin1String("zvRunMapBlocking"))
                zvRunMapBlocking(ZvJobKind::Long, items, [&](int &) { note(); });
            else
                zvImageForBlocks(int(items.size()), 1, [&](int, int) { note(); });
        }
        // Waited for outside the scope: a job the wait runs here still has its starter's guard.
        future.waitForFinished();
        QVERIFY(!seen.isEmpty());
        if (start != QLatin1String("zvRun") && QThread::idealThreadCount() > 1)
            QVERIFY2(threads.size() > 1 || !threads.contains(QThread::currentThread()), "no pool thread took part");
        QCOMPARE(seen.count(guard.get()), seen.size());

        // The pool's threads are left without it.
        seen.clear();
        std::vector<int> more(64);
        zvRunMap(ZvJobKind::Long, more, [&](int &) { note(); }).waitForFinished();
        zvImageForBlocks(int(more.size()), 1, [&](int, int) { note(); });
        QCOMPARE(seen.count(nullptr), seen.size());
    }
};

QTEST_GUILESS_MAIN(TestZvRun)
#include "tst_zvrun.moc"
