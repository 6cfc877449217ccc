#include "webserver/zvhttpserver.h"

#include "webtesthelpers.h"

#include <QDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

qint64 peakMemoryKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

// What the server holds against slow, silent, hostile or many clients, and how it sends.
class TestZvHttpServerLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void malformedRequestsClosedUnanswered_data();
    void malformedRequestsClosedUnanswered();
    void idleConnectionClosedAfterDeadline();
    void answersWhileSilentClientsWait();
    void pausesAcceptingAboveCap();
    void speedLimit();
    void unlimitedIsImmediate();
    void largeFileStreamsInBoundedMemory();

private:
    QTemporaryDir m_dir;
    QScopedPointer<ZvHttpServer> m_server;
    quint16 m_port = 0;
};

void TestZvHttpServerLimits::initTestCase()
{
    QVERIFY(writeFile(m_dir.filePath("million.bin"), QByteArray(1000000, 'm')));
    QFile big(m_dir.filePath("big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(200 * 1000 * 1000));
}

void TestZvHttpServerLimits::init()
{
    m_server.reset(new ZvHttpServer);
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_port = m_server->serverPort();
    m_server->setPrefix("P", QFileInfo(m_dir.path()).canonicalFilePath());
}

void TestZvHttpServerLimits::malformedRequestsClosedUnanswered_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("lower-case get") << QByteArray("get / HTTP/1.1\r\n\r\n");
    QTest::newRow("unknown method") << QByteArray("DELETE /P/million.bin HTTP/1.1\r\n\r\n");
    QTest::newRow("line over 8 KiB") << "GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\n\r\n";
    QTest::newRow("unended line over 8 KiB") << "GET /" + QByteArray(9000, 'a');
    QByteArray many = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 100; ++i)
        many += "X-Fill: " + QByteArray(1000, 'x') + "\r\n";
    QTest::newRow("head over 64 KiB") << many + "\r\n";
    QTest::newRow("body over the cap") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 2000000\r\n\r\nabc");
}

void TestZvHttpServerLimits::malformedRequestsClosedUnanswered()
{
    QFETCH(QByteArray, request);
    bool closed = false;
    QCOMPARE(rawRequest(m_port, {request}, 0, 5000, &closed), QByteArray());
    QVERIFY(closed);
}

void TestZvHttpServerLimits::idleConnectionClosedAfterDeadline()
{
    m_server->setHeadTimeout(400);
    QElapsedTimer timer;
    timer.start();
    bool closed = false;
    QCOMPARE(rawRequest(m_port, {"GET / HTTP/1.1\r\n"}, 0, 5000, &closed), QByteArray());
    QVERIFY(closed);
    QVERIFY(timer.elapsed() >= 350);
    QVERIFY(timer.elapsed() < 3000);
}

void TestZvHttpServerLimits::answersWhileSilentClientsWait()
{
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 300; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost("127.0.0.1", m_port);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 300, 10000);
    const HttpReply reply = curlGet(m_port, "/P/million.bin");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body.size(), 1000000);
    silent.clear();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 0, 10000);
}

void TestZvHttpServerLimits::pausesAcceptingAboveCap()
{
    m_server->setMaxConnections(3);
    m_server->setHeadTimeout(800);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost("127.0.0.1", m_port);
    }
    QTRY_COMPARE(m_server->activeConnections(), 3);
    // The next client waits in the backlog, not refused, until the silent ones time out.
    const HttpReply reply = curlGet(m_port, "/");
    QCOMPARE(reply.status, 200);
    QVERIFY2(reply.elapsedMs >= 500, qPrintable(QString::number(reply.elapsedMs)));
    QVERIFY(m_server->activeConnections() <= 3);
}

void TestZvHttpServerLimits::speedLimit()
{
    m_server->setSpeedLimit(1000); // kB/s: a million bytes take a second
    const HttpReply one = curlGet(m_port, "/P/million.bin");
    QCOMPARE(one.body.size(), 1000000);
    QVERIFY2(one.elapsedMs >= 950, qPrintable(QString::number(one.elapsedMs)));

    // Two at once share the budget.
    QElapsedTimer timer;
    timer.start();
    QProcess first;
    QProcess second;
    QEventLoop loop;
    int finished = 0;
    for (QProcess* process : {&first, &second}) {
        connect(process, &QProcess::finished, &loop, [&]() {
            if (++finished == 2)
                loop.quit();
        });
        process->start("curl", {"-s", "-o", "/dev/null", "-w", "%{size_download}",
                                 QString("http://127.0.0.1:%1/P/million.bin").arg(m_port)});
    }
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(finished, 2);
    QCOMPARE(first.readAllStandardOutput(), QByteArray("1000000"));
    QCOMPARE(second.readAllStandardOutput(), QByteArray("1000000"));
    QVERIFY2(timer.elapsed() >= 1900, qPrintable(QString::number(timer.elapsed())));
}

void TestZvHttpServerLimits::unlimitedIsImmediate()
{
    QCOMPARE(m_server->requestOutputSize(5000000), quint64(5000000));
    // The time includes starting curl, which a busy machine can hold up: a figure over the bound
    // is measured again (three tries), while a throttled download stays over it every time.
    HttpReply reply;
    for (int attempt = 0; attempt < 3; ++attempt) {
        reply = curlGet(m_port, "/P/million.bin");
        QCOMPARE(reply.body.size(), 1000000);
        if (reply.elapsedMs < 900)
            break;
    }
    QVERIFY2(reply.elapsedMs < 900, qPrintable(QString::number(reply.elapsedMs)));

    // With a limit the first grant waits for the clock to start.
    ZvHttpServer limited;
    limited.setSpeedLimit(100);
    QCOMPARE(limited.requestOutputSize(1000), quint64(0));
    QTest::qWait(20);
    const quint64 granted = limited.requestOutputSize(1000000);
    QVERIFY(granted >= 2000 && granted <= 10000);
}

void TestZvHttpServerLimits::largeFileStreamsInBoundedMemory()
{
    const qint64 before = peakMemoryKiB();
    QProcess process;
    QVERIFY(runProcess(process, "curl",
                       {"-s", "-o", "/dev/null", "-w", "%{http_code} %{size_download}",
                        QString("http://127.0.0.1:%1/P/big.bin").arg(m_port)},
                       60000));
    QCOMPARE(process.readAllStandardOutput(), QByteArray("200 200000000"));
    const qint64 growth = peakMemoryKiB() - before;
    QVERIFY2(growth < 48 * 1024, qPrintable(QString("peak grew by %1 KiB").arg(growth)));
}

QTEST_GUILESS_MAIN(TestZvHttpServerLimits)
#include "tst_zvhttpserverlimits.moc"
