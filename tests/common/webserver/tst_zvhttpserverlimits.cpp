/*
 * Runs a live server on the loopback interface inside the test process and drives it with raw
 * requests, Qt sockets and curl, checking status codes, deadlines, connection counts, transfer
 * times and peak memory. A temporary folder is filled once and shared by the tests, while init()
 * puts a new server on a new port before each, so a limit set in one test does not reach the next.
 * The Qt client sockets belong to the test's own thread and change state only while its event loop
 * turns, which the QTRY macros see to. Time bounds leave slack on both sides, since a busy machine
 * delays timers and processes.
 */
#include "webserver/zvhttpserver.h"

#include "support/webtesthelpers.h"

#include <QDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

namespace {

// Takes the number from the VmHWM line, the highest resident size the process has had so far: from
// "VmHWM:   51200 kB" the label is cut, the blanks trimmed and 51200 returned. As a peak it does
// not fall when memory is freed, so two readings subtracted give how far the peak rose in between.
// Yields -1 if the file cannot be opened or has no such line.
qint64 peakMemoryKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files under /proc report a size of zero, so the content is read to its end instead of by
    // size.
    for (const QByteArray &line : status.readAll().split('\n')) {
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
    // Qt Test finds these by name: initTestCase() runs once, init() before each test and also
    // before each data row, so refusedRequests() meets a new server for every row.
    void initTestCase();
    void init();
    // Supplies the rows for refusedRequests(); the two are tied together only by the _data suffix,
    // so renaming one means renaming the other.
    void refusedRequests_data();
    void refusedRequests();
    void idleConnectionClosedAfterDeadline();
    void headTimeoutResetsOnlyOnProgress();
    void idleTlsHandshakeClosed();
    void answersWhileSilentClientsWait();
    void answersBesideManyIdleClients();
    void idleConnectionsBoundedPerClient();
    void burstFromOneClientAllAnswered();
    void pausesAcceptingAboveCap();
    void speedLimit();
    void unlimitedIsImmediate();
    void largeFileStreamsInBoundedMemory();
    void largePageStreamsInBoundedMemory();
    void clientsHangingUpMidFile();

private:
    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it: the server is gone by the time the
    // folder it serves is removed.
    QScopedPointer<ZvHttpServer> m_server;
    // Chosen by the system in init(), so it must be read anew in each test and not kept across
    // them.
    quint16 m_port = 0;
};

void TestZvHttpServerLimits::initTestCase()
{
    QVERIFY(writeFile(m_dir.filePath("million.bin"), QByteArray(1000000, 'm')));
    // The markup is a marker: refusedRequests() looks for it to tell whether file content slipped
    // into a refusal.
    QVERIFY(writeFile(m_dir.filePath("note.txt"), "plain words <script>alert(1)</script>\n"));
    QFile big(m_dir.filePath("big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Only the length is set; the content reads as zeros, and file systems with sparse files store
    // next to nothing. At 200 MB it is far above the 48 MiB growth the memory tests allow.
    QVERIFY(big.resize(200 * 1000 * 1000));
}

void TestZvHttpServerLimits::init()
{
    // The old server is deleted inside reset(), before the new one starts to listen. Port 0 asks
    // the system for a free port, so tests do not depend on a fixed one.
    m_server.reset(new ZvHttpServer);
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_port = m_server->serverPort();
    // Symbolic links are resolved first, as the temporary directory may itself be reached through
    // one.
    m_server->setPrefix("P", QFileInfo(m_dir.path()).canonicalFilePath());
}

// Each row is a raw request and the status it must get. The text put in for "HOST" brings its own
// line end, which is why a further header follows it directly, as in "HOSTX-Note: a".
// refusedRequests() adds the blank line that ends the head, except for rows that end in "abc" or
// contain no line end at all.
void TestZvHttpServerLimits::refusedRequests_data()
{
    // "HOST" becomes the Host line of the server under test.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // Method names are case-sensitive in HTTP, so this counts as an unknown method and not as GET.
    QTest::newRow("lower-case get") << QByteArray("get / HTTP/1.1\r\nHOST\r\n") << 501;
    QTest::newRow("unknown method") << QByteArray("BREW /P/million.bin HTTP/1.1\r\nHOST\r\n") << 501;
    QTest::newRow("method not allowed") << QByteArray("DELETE /P/million.bin HTTP/1.1\r\nHOST\r\n") << 405;
    // The method is judged although nothing exists at this path: 405, not 404.
    QTest::newRow("method not allowed, no file") << QByteArray("PUT /cb HTTP/1.1\r\nHOST\r\n") << 405;
    // Whether a file is there is not told to a name this server does not serve.
    QTest::newRow("method not allowed, other host")
        << QByteArray("DELETE /P/million.bin HTTP/1.1\r\nHost: attacker.example\r\n") << 421;
    QTest::newRow("no version") << QByteArray("GET /P/million.bin\r\nHOST\r\n") << 400;
    QTest::newRow("not a request line") << QByteArray("\x16\x03\x01\x02\x01\r\nHOST\r\n") << 400;
    QTest::newRow("request line over 8 KiB") << "GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\nHOST\r\n" << 414;
    // No line end ever comes, so the refusal has to be triggered by the 9000 bytes gathered so
    // far, not by a finished line.
    QTest::newRow("unended line over 8 KiB") << "GET /" + QByteArray(9000, 'a') << 414;
    QTest::newRow("header line over 8 KiB") << "GET / HTTP/1.1\r\nHOSTX-Fill: " + QByteArray(9000, 'x') + "\r\n" << 431;
    // Each added line is 1010 bytes, well under the 8 KiB line limit, but a hundred of them make
    // 101000 bytes, so only the limit on the whole head (65536) can refuse this.
    QByteArray many = "GET / HTTP/1.1\r\nHOST";
    for (int i = 0; i < 100; ++i)
        many += "X-Fill: " + QByteArray(1000, 'x') + "\r\n";
    QTest::newRow("head over 64 KiB") << many << 431;
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHOSTNo colon here\r\n") << 400;
    QTest::newRow("blank before colon") << QByteArray("GET / HTTP/1.1\r\nHOSTRange : bytes=0-1\r\n") << 400;
    // Just three of the two million announced bytes are sent: the answer must follow from the
    // declared length, without waiting for the body.
    QTest::newRow("body over the cap") << QByteArray("POST / HTTP/1.1\r\nHOSTContent-Length: 2000000\r\n\r\nabc")
                                       << 413;
    QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nHOSTContent-Length: -1\r\n") << 400;
    QTest::newRow("length not a number") << QByteArray("POST / HTTP/1.1\r\nHOSTContent-Length: 1x\r\n") << 400;
    QTest::newRow("two lengths") << QByteArray("POST / HTTP/1.1\r\nHOSTContent-Length: 1\r\nContent-Length: 2\r\n")
                                 << 400;
    // Two statements of where the body ends; peers that chose differently would split the byte
    // stream at different places.
    QTest::newRow("chunked and a length")
        << QByteArray("POST / HTTP/1.1\r\nHOSTTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\nabc") << 400;
    // A decoded path with a control character: the name opened would differ from the one checked.
    QTest::newRow("NUL before a suffix") << QByteArray("GET /P/note.txt%00.html HTTP/1.1\r\nHOST\r\n") << 400;
    QTest::newRow("NUL at the end") << QByteArray("GET /P/note.txt%00 HTTP/1.1\r\nHOST\r\n") << 400;
    QTest::newRow("line feed") << QByteArray("GET /P/note.txt%0A HTTP/1.1\r\nHOST\r\n") << 400;
    QTest::newRow("delete character") << QByteArray("GET /P/note%7F.txt HTTP/1.1\r\nHOST\r\n") << 400;
    // The counterpart to the rows above: the same escape after the question mark is not part of
    // the file name, and the file is served.
    QTest::newRow("control in the query is fine") << QByteArray("GET /P/note.txt?a=%00 HTTP/1.1\r\nHOST\r\n") << 200;
    // Header values: a control byte would end or bend the value for whatever reads it next.
    const QByteArray get = "GET /P/note.txt HTTP/1.1\r\nHOST";
    // The NUL is added as a one-byte array because a string literal would end at it.
    QTest::newRow("NUL in a value") << get + "X-Note: a" + QByteArray(1, '\0') + "b\r\n" << 400;
    QTest::newRow("carriage return in a value") << get + "X-Note: a\rb\r\n" << 400;
    QTest::newRow("escape in a value") << get + "User-Agent: a\x1b[2Jb\r\n" << 400;
    QTest::newRow("delete in a value") << get + "X-Note: a\x7f\r\n" << 400;
    QTest::newRow("tab and UTF-8 in a value are fine") << get + "X-Note: a\tb \xc3\xa4\r\n" << 200;
    QTest::newRow("two ranges") << get + "Range: bytes=0-1\r\nRange: bytes=5-9\r\n" << 400;
    // The second name is in lower case: header names are compared without regard to case, and a
    // repeat is refused even when both values agree.
    QTest::newRow("two equal ranges") << get + "Range: bytes=0-1\r\nrange: bytes=0-1\r\n" << 400;
    QTest::newRow("unknown transfer coding")
        << QByteArray("POST /cb HTTP/1.1\r\nHOSTTransfer-Encoding: gzip\r\n\r\nabc") << 501;
    QTest::newRow("unknown coding before chunked")
        << QByteArray("POST /cb HTTP/1.1\r\nHOSTTransfer-Encoding: br, chunked\r\n\r\nabc") << 501;
    QTest::newRow("post to a file") << QByteArray("POST /P/note.txt HTTP/1.1\r\nHOSTContent-Length: 3\r\n\r\nabc")
                                    << 405;
    QTest::newRow("post to a folder") << QByteArray("POST /P/ HTTP/1.1\r\nHOSTContent-Length: 3\r\n\r\nabc") << 405;
    // Unlike the two rows before, there is nothing here that could be read with GET, so the answer
    // is 404 instead of 405.
    QTest::newRow("post to no file") << QByteArray("POST /P/gone.txt HTTP/1.1\r\nHOSTContent-Length: 3\r\n\r\nabc")
                                     << 404;
}

// Completes the row's request, sends it over a raw connection and checks the status together with
// what must hold for every answer: one HTTP version, the nosniff header and a closed connection,
// for the rows that expect 200 as well.
void TestZvHttpServerLimits::refusedRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    // The match is case-sensitive, so the row that writes its own "Host:" line keeps it.
    request.replace("HOST", hostLine(m_port));
    // Rows ending in "abc" already contain their blank line and body. The row without a line end
    // must stay unfinished, or it would test the same as the one before it.
    if (!request.endsWith("abc") && request.contains("\r\n"))
        request += "\r\n";
    bool closed = false;
    const HttpReply reply = parseRaw(rawRequest(m_port, { request }, 0, 5000, &closed));
    QCOMPARE(reply.status, status);
    QVERIFY(reply.head.startsWith("HTTP/1.1 ")); // one version on every status line
    QVERIFY(closed);
    QCOMPARE(reply.header("x-content-type-options"), QByteArray("nosniff"));
    // A served file or folder (under /P/) is only read; another path may be a handler's, which
    // takes posts too.
    if (status == 405)
        QCOMPARE(reply.header("allow"),
                 request.contains(" /P/") ? QByteArray("GET, HEAD") : QByteArray("GET, HEAD, POST"));
    else
        QVERIFY(reply.header("allow").isEmpty());
    if (status == 200)
        QCOMPARE(reply.body, QByteArray("plain words <script>alert(1)</script>\n"));
    else
        QVERIFY(!reply.body.contains("<script>"));
}

// The request line is complete but the head never ends. The connection must be closed without a
// single byte of reply, no sooner than the 400 ms deadline less 50 ms of slack.
void TestZvHttpServerLimits::idleConnectionClosedAfterDeadline()
{
    m_server->setHeadTimeout(400);
    QElapsedTimer timer;
    timer.start();
    bool closed = false;
    QCOMPARE(rawRequest(m_port, { "GET / HTTP/1.1\r\n" }, 0, 5000, &closed), QByteArray());
    QVERIFY(closed);
    QVERIFY(timer.elapsed() >= 350);
    QVERIFY(timer.elapsed() < 3000);
}

// Two deadlines work together: a short one that starts over whenever bytes arrive, and a longer
// one for the head as a whole. The first half triggers the short one, the second half keeps it
// from firing so that the long one has to.
void TestZvHttpServerLimits::headTimeoutResetsOnlyOnProgress()
{
    m_server->setProgressTimeout(600);
    m_server->setHeadTimeout(2500);
    QElapsedTimer timer;
    timer.start();
    // Silent after the first line: closed once the head stops advancing.
    bool closed = false;
    QCOMPARE(rawRequest(m_port, { "GET / HTTP/1.1\r\n" }, 0, 5000, &closed), QByteArray());
    QVERIFY(closed);
    // Under 2000 ms shows that the 600 ms progress timeout closed it, since the head timeout would
    // have taken 2500.
    QVERIFY2(timer.elapsed() >= 500 && timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));

    // A byte now and then keeps the head alive past the progress timeout, but not past the
    // head's own limit.
    QTcpSocket trickle;
    trickle.connectToHost("127.0.0.1", m_port);
    QVERIFY(trickle.waitForConnected(5000));
    timer.restart();
    // 124 bytes at one per 150 ms would last over 18 seconds, more than the 8 allowed below, so
    // the client is still sending when the server gives up.
    const QByteArray head = "GET / HTTP/1.1\r\nX-Slow: " + QByteArray(100, 's');
    int sent = 0;
    QTimer drip;
    connect(&drip, &QTimer::timeout, this, [&]() {
        if (sent < head.size())
            trickle.write(head.mid(sent++, 1));
    });
    drip.start(150);
    QTRY_VERIFY_WITH_TIMEOUT(trickle.state() != QAbstractSocket::ConnectedState, 8000);
    // Well past the 600 ms progress timeout: the single bytes did keep the connection open.
    QVERIFY2(timer.elapsed() >= 1500, qPrintable(QString::number(timer.elapsed())));
}

// Uses a server of its own with TLS switched on before listen(). The client connects and sends an
// empty chunk, so the handshake never begins and the progress timeout has to end it.
void TestZvHttpServerLimits::idleTlsHandshakeClosed()
{
    ZvHttpServer secure;
    secure.setUseSsl(true);
    secure.setProgressTimeout(500);
    QVERIFY(secure.listen(QHostAddress::LocalHost, 0));
    bool closed = false;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(rawRequest(secure.serverPort(), { QByteArray() }, 0, 8000, &closed), QByteArray());
    QVERIFY(closed);
    QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
    // The client may see the close before the server has updated its count, hence the polling.
    QTRY_COMPARE(secure.activeConnections(), 0);
}

void TestZvHttpServerLimits::answersWhileSilentClientsWait()
{
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 300; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost("127.0.0.1", m_port);
    }
    // Waiting for the full count makes sure that the download below really runs beside 300 open,
    // silent connections.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 300, 10000);
    const HttpReply reply = curlGet(m_port, "/P/million.bin");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body.size(), 1000000);
    silent.clear();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 0, 10000);
}

void TestZvHttpServerLimits::answersBesideManyIdleClients()
{
    // 600 clients that started a request and stopped hold no worker from the others.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    // Both ends of a connection live in this process, so 600 clients need about 1200 file
    // descriptors; a higher count needs a higher limit on them.
    for (int i = 0; i < 600; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost("127.0.0.1", m_port);
        // Written before the connection stands: the socket buffers it and sends once connected.
        // Stopping inside a header name leaves the head unfinished.
        idle.back()->write("GET /P/million.bin HTTP/1.1\r\nHo");
    }
    for (auto &socket : idle)
        QVERIFY(socket->state() == QAbstractSocket::ConnectedState || socket->waitForConnected(5000));
    QTRY_VERIFY_WITH_TIMEOUT(m_server->activeConnections() >= 500, 10000);
    QElapsedTimer timer;
    timer.start();
    const HttpReply reply = rawGet(m_port, "/P/note.txt");
    QCOMPARE(reply.status, 200);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    idle.clear();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 0, 10000);
}

// Opens five times as many idle connections as one client may keep, and expects the surplus to be
// closed from the oldest on while a new request is still answered.
void TestZvHttpServerLimits::idleConnectionsBoundedPerClient()
{
    m_server->setMaxIdlePerClient(40);
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost("127.0.0.1", m_port);
    }
    // The oldest idle ones are closed for the newer: at most the bound stays, in the threads' shares.
    const int bound = 40 + m_server->threadCount();
    // With 6 threads, for example, the bound is 46 and at least 154 of the 200 must have been
    // closed. A socket still connecting is not in the unconnected state, so it is not miscounted
    // as closed.
    QTRY_VERIFY_WITH_TIMEOUT(std::count_if(idle.begin(), idle.end(),
                                           [](const auto &socket) {
                                               return socket->state() == QAbstractSocket::UnconnectedState;
                                           }) >= 200 - bound,
                             10000);
    QVERIFY(m_server->activeConnections() <= bound);
    QVERIFY(idle.front()->state() == QAbstractSocket::UnconnectedState); // the oldest went first
    QCOMPARE(rawGet(m_port, "/P/note.txt").status, 200);
}

// The counterpart to idleConnectionsBoundedPerClient(): 150 connections against a bound of 8, but
// each brings a complete request and must get its answer.
void TestZvHttpServerLimits::burstFromOneClientAllAnswered()
{
    // Many connections that arrive at once, each with its request, are not taken for idle ones.
    m_server->setMaxIdlePerClient(8);
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 150; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost("127.0.0.1", m_port);
        clients.back()->write("GET /P/note.txt HTTP/1.1\r\n" + hostLine(m_port) + "\r\n");
    }
    std::vector<QByteArray> replies(clients.size());
    // Collects what has arrived on each poll and reports whether every connection has ended. The
    // read comes before the state check and no events run in between, so the pass that returns
    // true has also taken the last bytes. A connection dropped unanswered ends too, but its empty
    // reply fails the status check afterwards.
    const auto allAnswered = [&]() {
        bool all = true;
        for (size_t i = 0; i < clients.size(); ++i) {
            replies[i] += clients[i]->readAll();
            all = all && clients[i]->state() == QAbstractSocket::UnconnectedState;
        }
        return all;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allAnswered(), 20000);
    for (const QByteArray &reply : replies)
        QCOMPARE(parseRaw(reply).status, 200);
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
    // The cap must be reached before curl starts, or its request could take one of the three
    // places at once.
    QTRY_COMPARE(m_server->activeConnections(), 3);
    // The next client waits in the backlog, not refused, until the silent ones time out.
    const HttpReply reply = curlGet(m_port, "/");
    QCOMPARE(reply.status, 200);
    // The silent connections began their 800 ms slightly before curl did, so the wait seen by curl
    // may be shorter; 500 still proves that it waited.
    QVERIFY2(reply.elapsedMs >= 500, qPrintable(QString::number(reply.elapsedMs)));
    QVERIFY(m_server->activeConnections() <= 3);
}

// Measures the limit from outside, by the time that downloads of known size take: one alone, then
// two at once, which must need twice as long because the limit is for the server and not per
// connection.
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
    // Both downloads are started before the loop runs, so they overlap; the loop ends when the
    // second one finishes.
    for (QProcess *process : { &first, &second }) {
        connect(process, &QProcess::finished, &loop, [&]() {
            if (++finished == 2)
                loop.quit();
        });
        process->start("curl", { "-s", "-o", "/dev/null", "-w", "%{size_download}",
                                 QString("http://127.0.0.1:%1/P/million.bin").arg(m_port) });
    }
    // Ends the wait if a curl hangs or cannot be started, in which case finished() is not emitted;
    // the count below then fails the test.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(finished, 2);
    QCOMPARE(first.readAllStandardOutput(), QByteArray("1000000"));
    QCOMPARE(second.readAllStandardOutput(), QByteArray("1000000"));
    // Two million bytes at a million per second take two seconds, less 100 ms of slack.
    QVERIFY2(timer.elapsed() >= 1900, qPrintable(QString::number(timer.elapsed())));
}

void TestZvHttpServerLimits::unlimitedIsImmediate()
{
    // Without a limit the whole amount asked for is granted at once.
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
    // This server never listens; only its budget is asked. At 100 kB/s the 20 ms wait earns 2000
    // bytes, and the upper bound of 10000 allows for a wait stretched to 100 ms.
    limited.setSpeedLimit(100);
    QCOMPARE(limited.requestOutputSize(1000), quint64(0));
    QTest::qWait(20);
    const quint64 granted = limited.requestOutputSize(1000000);
    QVERIFY(granted >= 2000 && granted <= 10000);
}

// The server runs in this process and curl in another, so the peak measured is the server's side
// alone. Holding the file of 200 MB whole would exceed the bound about four times over.
void TestZvHttpServerLimits::largeFileStreamsInBoundedMemory()
{
    const qint64 before = peakMemoryKiB();
    QProcess process;
    QVERIFY(runProcess(process, "curl",
                       { "-s", "-o", "/dev/null", "-w", "%{http_code} %{size_download}",
                         QString("http://127.0.0.1:%1/P/big.bin").arg(m_port) },
                       60000));
    QCOMPARE(process.readAllStandardOutput(), QByteArray("200 200000000"));
    const qint64 growth = peakMemoryKiB() - before;
    QVERIFY2(growth < 48 * 1024, qPrintable(QString("peak grew by %1 KiB").arg(growth)));
}

void TestZvHttpServerLimits::largePageStreamsInBoundedMemory()
{
    // A page gets the live-reload script without being read whole.
    QFile page(m_dir.filePath("big.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    // The opening tags are written first and the file is then stretched with zeros to 200 MB, so
    // the place for the script lies at the very start of a page too large to hold.
    page.write("<html><head></head><body>");
    QVERIFY(page.resize(200 * 1000 * 1000));
    page.close();
    m_server->setLiveReload("P", true);
    const qint64 before = peakMemoryKiB();
    QProcess process;
    QVERIFY(runProcess(process, "curl",
                       { "-s", "-o", m_dir.filePath("got.html"), "-w", "%{http_code}",
                         QString("http://127.0.0.1:%1/P/big.html").arg(m_port) },
                       60000));
    QCOMPARE(process.readAllStandardOutput(), QByteArray("200"));
    // Taken before the result is opened, so that reading it back does not count.
    const qint64 growth = peakMemoryKiB() - before;
    QFile got(m_dir.filePath("got.html"));
    QVERIFY(got.open(QIODevice::ReadOnly));
    // Longer than the source, as the script tag is added and nothing is cut.
    QVERIFY(got.size() > 200 * 1000 * 1000);
    const QByteArray start = got.read(4096);
    QVERIFY(start.indexOf("__zvlivereload.js") > 0 && start.indexOf("__zvlivereload.js") < start.indexOf("</head>"));
    got.close();
    QFile::remove(m_dir.filePath("got.html"));
    QFile::remove(m_dir.filePath("big.html"));
    // Checked last, so that a failure here comes after both large files are removed.
    QVERIFY2(growth < 48 * 1024, qPrintable(QString("peak grew by %1 KiB").arg(growth)));
}

void TestZvHttpServerLimits::clientsHangingUpMidFile()
{
    // Clients that leave in the middle of a large file end only their own connection, also
    // while the server is busy sending to them (a write after the peer's reset raises SIGPIPE,
    // which ends the process, as it would the application, unless the test ignored it).
    const auto previous = std::signal(SIGPIPE, SIG_DFL);
    for (int round = 0; round < 6; ++round) {
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < 16; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            clients.back()->connectToHost("127.0.0.1", m_port);
            clients.back()->write("GET /P/big.bin HTTP/1.1\r\n" + hostLine(m_port) + "\r\n");
        }
        std::vector<qint64> received(clients.size(), 0);
        // True once every client has received at least 1 MiB, a small part of the 200 MB file, so
        // the server is still in the middle of sending to all 16 when they close.
        const auto allReceiving = [&]() {
            bool all = true;
            for (size_t i = 0; i < clients.size(); ++i) {
                received[i] += clients[i]->readAll().size();
                all = all && received[i] >= (1 << 20);
            }
            return all;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allReceiving(), 20000);
        for (auto &socket : clients)
            socket->close(); // unread data: the kernel answers with a reset
    }
    // After 96 broken transfers no connection may be left in the count.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 0, 10000);
    std::signal(SIGPIPE, previous);
    QCOMPARE(rawGet(m_port, "/P/note.txt").status, 200);
}

QTEST_GUILESS_MAIN(TestZvHttpServerLimits)
#include "tst_zvhttpserverlimits.moc"
