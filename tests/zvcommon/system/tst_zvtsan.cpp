#include "system/zvtsan.h"

#include <QProcess>
#include <QTest>

#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

// In a ThreadSanitizer build a report ends the program with a failing status: this passes there
// only if starting a program leaves the sanitizer seeing the starting thread's writes and
// hand-overs (QProcess starts a child that shares the parent's memory until it execs). In the
// normal build it checks only the values.
class TestZvTsan : public QObject
{
    Q_OBJECT

private slots:
    void handOverAfterProcessStart_data();
    void handOverAfterProcessStart();
};

void TestZvTsan::handOverAfterProcessStart_data()
{
    QTest::addColumn<bool>("marks");
    QTest::newRow("release and acquire marks") << true;
    QTest::newRow("mutex") << false;
}

// Memory written before a program is started, handed after it to a thread that runs already.
void TestZvTsan::handOverAfterProcessStart()
{
    QFETCH(bool, marks);
    std::vector<int> *values = nullptr;
    char sync = 0;
    std::mutex mutex;
    std::atomic<bool> go{ false }; // relaxed: orders nothing for the sanitizer
    long long sum = 0;
    std::thread reader([&] {
        while (!go.load(std::memory_order_relaxed))
            std::this_thread::yield();
        if (marks)
            zvTsanAcquire(&sync);
        std::lock_guard<std::mutex> lock(mutex);
        sum = std::accumulate(values->begin(), values->end(), 0LL);
    });

    std::vector<int> written(4096);
    std::iota(written.begin(), written.end(), 1);
    values = &written;
    const int status = QProcess::execute(QStringLiteral("true"), {});
    if (marks) {
        zvTsanRelease(&sync);
    } else {
        std::lock_guard<std::mutex> lock(mutex);
    }
    go.store(true, std::memory_order_relaxed);
    reader.join();
    QCOMPARE(status, 0);
    QCOMPARE(sum, 4096LL * 4097 / 2);
}

QTEST_GUILESS_MAIN(TestZvTsan)
#include "tst_zvtsan.moc"
