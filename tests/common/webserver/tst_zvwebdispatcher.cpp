#include "webserver/zvwebdispatcher.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <ctime>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A thread running its loop on the serving threads' dispatcher, with an object living there.
struct DispatcherThread
{
    DispatcherThread()
    {
        thread.setEventDispatcher(new ZvWebDispatcher);
        object.moveToThread(&thread);
        thread.start();
    }
    ~DispatcherThread()
    {
        thread.quit();
        thread.wait();
    }
    template <typename F> void run(F &&function)
    {
        QMetaObject::invokeMethod(&object, std::forward<F>(function), Qt::QueuedConnection);
    }

    QThread thread;
    QObject object;
};

bool waitFor(const std::atomic<bool> &flag, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!flag.load() && clock.elapsed() < ms)
        QThread::msleep(2);
    return flag.load();
}

} // namespace

// The serving threads' dispatcher: one wait on one epoll set, which must still run the
// thread's timers, posted calls and Qt's socket notifiers, and wake for another thread.
class TestZvWebDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void postedCallsFromAnotherThread();
    void callsPostedFromTheThreadItself();
    void timersFireAndIdleDoesNotSpin();
    void socketNotifiers();
    void quitEndsAWaitWithoutTimers();
};

void TestZvWebDispatcher::postedCallsFromAnotherThread()
{
    DispatcherThread loop;
    // Each call is posted while the thread waits with nothing else to do.
    for (int i = 0; i < 50; ++i) {
        std::atomic<bool> ran{ false };
        loop.run([&ran] { ran = true; });
        QVERIFY2(waitFor(ran), qPrintable(QString::number(i)));
        QThread::msleep(i % 5 == 0 ? 5 : 0);
    }
}

void TestZvWebDispatcher::callsPostedFromTheThreadItself()
{
    DispatcherThread loop;
    // A chain of calls each posting the next, no timer running: none may wait for an outside event.
    std::atomic<bool> done{ false };
    std::function<void(int)> step = [&](int left) {
        if (left == 0) {
            done = true;
            return;
        }
        QMetaObject::invokeMethod(
            &loop.object, [&, left] { step(left - 1); }, Qt::QueuedConnection);
    };
    loop.run([&] { step(2000); });
    QVERIFY(waitFor(done));
}

void TestZvWebDispatcher::timersFireAndIdleDoesNotSpin()
{
    DispatcherThread loop;
    std::atomic<int> ticks{ 0 };
    std::atomic<bool> started{ false };
    std::atomic<bool> finished{ false };
    std::atomic<qint64> firstShot{ -1 };
    std::atomic<qint64> cpu{ -1 };
    QElapsedTimer clock;
    clock.start();
    loop.run([&] {
        auto *repeating = new QTimer(&loop.object);
        repeating->setTimerType(Qt::PreciseTimer);
        QObject::connect(repeating, &QTimer::timeout, repeating, [&] { ++ticks; });
        repeating->start(1);
        QTimer::singleShot(60, &loop.object, [&] { firstShot = clock.elapsed(); });
        const qint64 cpuStart = threadCpuMs();
        QTimer::singleShot(400, &loop.object, [&, repeating, cpuStart] {
            cpu = threadCpuMs() - cpuStart;
            delete repeating;
            finished = true;
        });
        started = true;
    });
    QVERIFY(waitFor(started));
    QVERIFY(waitFor(finished));
    QVERIFY2(firstShot >= 60, qPrintable(QString::number(firstShot)));
    // A busy machine may delay ticks, not invent them.
    QVERIFY2(ticks >= 20 && ticks <= 401, qPrintable(QString::number(ticks)));
    // Waiting out the timers costs little (400 wake-ups); a loop that woke before a timer was
    // due would spin for about half of the time.
    QVERIFY2(cpu < 80, qPrintable(QString::number(cpu)));
}

void TestZvWebDispatcher::socketNotifiers()
{
    int pair[2];
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
    const auto closePair = qScopeGuard([&] {
        ::close(pair[0]);
        ::close(pair[1]);
    });
    DispatcherThread loop;
    std::atomic<int> reads{ 0 };
    std::atomic<int> writes{ 0 };
    std::atomic<bool> ready{ false };
    std::atomic<bool> gotData{ false };
    QSocketNotifier *readNotifier = nullptr;
    loop.run([&] {
        readNotifier = new QSocketNotifier(pair[0], QSocketNotifier::Read, &loop.object);
        QObject::connect(readNotifier, &QSocketNotifier::activated, readNotifier, [&] {
            char buffer[64];
            while (::read(pair[0], buffer, sizeof buffer) > 0) {
            }
            ++reads;
            gotData = true;
        });
        // Both kinds on one descriptor: the write one goes quiet once disabled.
        auto *writeNotifier = new QSocketNotifier(pair[0], QSocketNotifier::Write, &loop.object);
        QObject::connect(writeNotifier, &QSocketNotifier::activated, writeNotifier, [&, writeNotifier] {
            ++writes;
            writeNotifier->setEnabled(false);
        });
        ready = true;
    });
    QVERIFY(waitFor(ready));
    QTRY_COMPARE(writes.load(), 1);
    QCOMPARE(::write(pair[1], "x", 1), 1);
    QVERIFY(waitFor(gotData));
    // Removed while data waits: never activated again.
    std::atomic<bool> removed{ false };
    loop.run([&] {
        delete readNotifier;
        removed = true;
    });
    QVERIFY(waitFor(removed));
    const int readsBefore = reads;
    QCOMPARE(::write(pair[1], "y", 1), 1);
    QTest::qWait(100);
    QCOMPARE(reads.load(), readsBefore);
    QCOMPARE(writes.load(), 1);
}

void TestZvWebDispatcher::quitEndsAWaitWithoutTimers()
{
    for (int i = 0; i < 20; ++i) {
        auto loop = std::make_unique<DispatcherThread>();
        QThread::msleep(i % 2 ? 0 : 10); // asleep in its wait, or still starting
        loop->thread.quit();
        QVERIFY2(loop->thread.wait(5000), qPrintable(QString::number(i)));
    }
}

QTEST_GUILESS_MAIN(TestZvWebDispatcher)
#include "tst_zvwebdispatcher.moc"
