/*
 * Runs a real ZvHttpServer on the loopback address and talks to it over raw sockets, checking when
 * a connection is kept open and when a client's copy still counts as current. The served folder
 * and package are built once, while every test function and data row gets a new server on a new
 * port. Tests that need several requests on one socket use KeptConnection, which runs an event
 * loop while it waits because the server accepts on the same thread; the others use rawGet. The
 * revalidation tests first fetch a file for its ETag and Last-Modified, then send these back as
 * conditions and compare status, headers and body.
 */
#include "webserver/zvhttpserver.h"

#include "support/webtesthelpers.h"

#include <QDir>
#include <QtTest>

namespace {

// One client connection kept across requests, as a browser keeps it.
class KeptConnection
{
public:
    // The system completes the handshake for a listening port, so this wait can succeed before the
    // server has accepted; the accept happens once wait() runs the event loop. The result is not
    // checked here: a failed connection shows as status 0 from next().
    explicit KeptConnection(quint16 port)
        : m_port(port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.waitForConnected(5000);
    }

    // Does not wait for an answer, so several requests can go out in one call and their answers be
    // collected later with next().
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Only builds the request text and sends nothing, so results can be joined into one write.
    // Entries in extra have to be whole header lines that end in "\r\n", because the blank line
    // that closes the header block is added straight after them.
    QByteArray get(const QByteArray &path, const QByteArray &extra = QByteArray(), const QByteArray &method = "GET",
                   const QByteArray &version = "HTTP/1.1") const
    {
        return method + ' ' + path + ' ' + version + "\r\n" + hostLine(m_port) + extra + "\r\n";
    }
    // The next whole response; status 0 when none came in time.
    HttpReply next(bool head = false)
    {
        QElapsedTimer timer;
        timer.start();
        qint64 length = -1;
        // The buffer is examined before any waiting, so an answer that arrived together with an
        // earlier one is returned at once. The head flag is needed because an answer to HEAD
        // announces a length without sending that body.
        while ((length = responseLength(m_buffer, head)) < 0 && timer.elapsed() < 10000 &&
               m_socket.state() == QAbstractSocket::ConnectedState)
            wait(100);
        // Needs a complete header block: a connection that ends before that yields the empty
        // reply.
        if (length < 0 && m_socket.state() != QAbstractSocket::ConnectedState && m_buffer.contains("\r\n\r\n"))
            length = m_buffer.size(); // no length: the close ended it
        if (length < 0)
            return HttpReply();
        HttpReply reply = parseRaw(m_buffer.left(int(length)));
        // Removes just this answer; bytes of the following ones stay for later calls.
        m_buffer.remove(0, int(length));
        return reply;
    }
    // Whether the server closed the connection within the time.
    bool closedWithin(int ms)
    {
        // Returns as soon as the close is seen. Bytes that arrive meanwhile go into the buffer
        // through wait(), so a later next() can still return them.
        QElapsedTimer timer;
        timer.start();
        while (m_socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < ms)
            wait(50);
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }
    // The socket learns of a close by the server from the event loop, so this is only as fresh as
    // the last wait.
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    // Runs the event loop (the server accepts on this thread) until bytes come or ms pass.
    void wait(int ms)
    {
        // The local loop is the receiver of the timer and of both signals, so these links end with
        // it on return and a late timer cannot fire into a later wait.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(&m_socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        loop.exec();
        // Reads after a disconnect as well, which keeps the last bytes the server sent before
        // closing.
        m_buffer += m_socket.readAll();
    }

    quint16 m_port;
    QTcpSocket m_socket;
    // Received bytes not yet returned by next(); it can hold several answers or part of one.
    QByteArray m_buffer;
};

// Counts the entries Linux lists for this process. QDir::System is needed because sockets and
// pipes appear there as links to names that are not real paths. The descriptor used for the
// listing is counted as well, but equally in each call, so differences are unaffected.
int openDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size()); }

} // namespace

// Connections that serve several requests, and answers to a browser that revalidates its copy.
class TestZvHttpPersistence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void requestsInOrder();
    void keptOrClosed_data();
    void keptOrClosed();
    void requestsPerConnectionBounded();
    void idleTimeoutCloses();
    void notModified_data();
    void notModified();
    void rewrittenFileRevalidates();
    void rangesWithValidators_data();
    void rangesWithValidators();
    void packageMemberRevalidates();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Deletes the folder with all test files when the test object goes away.
    QTemporaryDir m_dir;
    QByteArray m_big;
    QScopedPointer<ZvHttpServer> m_server;
    quint16 m_port = 0;
};

void TestZvHttpPersistence::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath("base/pkg"));
    // The repeating alphabet makes a range served from a wrong nearby offset visible: bytes 10 to
    // 19 have to read "klmnopqrst".
    for (int i = 0; i < 300000; ++i)
        m_big += char('a' + i % 26);
    QVERIFY(writeFile(path("base/big.bin"), m_big)); // leaves from the file, not with its head
    QVERIFY(writeFile(path("base/small.txt"), "small text"));
    QVERIFY(writeFile(path("base/pkg/tile.jpg"), QByteArray(3000, 't')));
    QProcess zip;
    // Zipping from inside the folder stores the member as plain "tile.jpg", the name later
    // requested below /K/.
    zip.setWorkingDirectory(path("base/pkg"));
    QVERIFY(runProcess(zip, "zip", { "-q", path("base/out.zvpkg"), "tile.jpg" }));
}

// Qt Test calls this before every test function and every data row, so a request limit or timeout
// set by one test does not reach the next. Port 0 lets the system pick a free port, which is why
// the number is read only after listen().
void TestZvHttpPersistence::init()
{
    m_server.reset(new ZvHttpServer);
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_port = m_server->serverPort();
    // canonicalFilePath() resolves links in the temporary path and is empty for a path that does
    // not exist, so the folder has to be there already.
    m_server->setPrefix("P", QFileInfo(path("base")).canonicalFilePath());
    m_server->setPackage("K", path("base/out.zvpkg"));
}

void TestZvHttpPersistence::requestsInOrder()
{
    KeptConnection client(m_port);
    int descriptors = 0;
    // One after another, each after the last answer; a large file many times over must not
    // leave its descriptor open. Counted from the tenth request, once the serving threads and
    // what they start lazily exist: a descriptor left per request shows as 30, what a busy
    // machine starts late as one or two.
    for (int round = 0; round < 40; ++round) {
        if (round == 10)
            descriptors = openDescriptors();
        client.send(client.get("/P/big.bin"));
        const HttpReply big = client.next();
        QCOMPARE(big.status, 200);
        QCOMPARE(big.header("connection"), QByteArray("keep-alive"));
        QVERIFY(big.body == m_big);
    }
    // Thirty requests lie between the two counts. The allowance of 4 covers late starters and
    // stays far below one leaked descriptor per request.
    QVERIFY2(openDescriptors() <= descriptors + 4, qPrintable(QString::number(openDescriptors() - descriptors)));

    // Sent ahead in one write, answered in order: a file, HEAD, a range, the index, a 404 last.
    client.send(client.get("/P/small.txt") + client.get("/P/big.bin", QByteArray(), "HEAD") +
                client.get("/P/big.bin", "Range: bytes=10-19\r\n") + "\r\n" + client.get("/") +
                client.get("/P/missing.txt"));
    // Answers carry nothing that names their request, so the next() calls have to follow the order
    // of sending. The spare line end sent after the range request has to be skipped before the
    // next request line is read.
    const HttpReply small = client.next();
    QCOMPARE(small.body, QByteArray("small text"));
    // Passing true matters here: the header announces 300000 bytes that do not follow, and the
    // next bytes belong to the range answer.
    const HttpReply head = client.next(true);
    QCOMPARE(head.status, 200);
    QCOMPARE(head.header("content-length"), QByteArray("300000"));
    // Both ends of a byte range are included, so 10-19 is ten bytes.
    const HttpReply range = client.next();
    QCOMPARE(range.status, 206);
    QCOMPARE(range.body, m_big.mid(10, 10));
    const HttpReply index = client.next();
    QCOMPARE(index.status, 200);
    QVERIFY(index.body.contains("Integrated Web Server"));
    // On a kept connection the length is the only thing that separates this page from the answer
    // after it.
    QCOMPARE(index.header("content-length").toInt(), index.body.size());
    const HttpReply missing = client.next();
    QCOMPARE(missing.status, 404);
    QVERIFY(client.closedWithin(3000)); // an error ends the connection
    // The server may drop its count a little after the client sees the close, so this retries
    // while events run.
    QTRY_COMPARE(m_server->activeConnections(), 0);
}

// HTTP/1.1 keeps a connection unless told to close, and HTTP/1.0 closes unless asked to keep it.
// The mixed-case rows require options to be matched without regard to case, also within a
// comma-separated list.
void TestZvHttpPersistence::keptOrClosed_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("1.1") << QByteArray("HTTP/1.1") << QByteArray() << QByteArray("keep-alive");
    QTest::newRow("1.1 close") << QByteArray("HTTP/1.1") << QByteArray("Connection: close\r\n") << QByteArray("close");
    QTest::newRow("1.1 close among options")
        << QByteArray("HTTP/1.1") << QByteArray("Connection: TE, Close\r\n") << QByteArray("close");
    QTest::newRow("1.0") << QByteArray("HTTP/1.0") << QByteArray() << QByteArray("close");
    QTest::newRow("1.0 keep-alive") << QByteArray("HTTP/1.0") << QByteArray("Connection: Keep-Alive\r\n")
                                    << QByteArray("keep-alive");
    // A body on a GET would be read as the next request.
    QTest::newRow("GET with a body") << QByteArray("HTTP/1.1") << QByteArray("Content-Length: 3\r\n")
                                     << QByteArray("close");
    // No body or chunk is sent in this row or the one before; the header alone has to make the
    // server close after a normal 200.
    QTest::newRow("GET with a coding") << QByteArray("HTTP/1.1") << QByteArray("Transfer-Encoding: chunked\r\n")
                                       << QByteArray("close");
}

void TestZvHttpPersistence::keptOrClosed()
{
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, headers);
    QFETCH(QByteArray, answer);
    KeptConnection client(m_port);
    client.send(client.get("/P/small.txt", headers, "GET", version));
    const HttpReply reply = client.next();
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("connection"), answer);
    // Announcing the close is not enough, the socket has to end as well.
    if (answer == "close") {
        QVERIFY(client.closedWithin(3000));
        return;
    }
    // KeptConnection does not reconnect, so a second answer proves that the same connection was
    // kept.
    client.send(client.get("/P/small.txt", headers, "GET", version));
    QCOMPARE(client.next().body, QByteArray("small text"));
    QVERIFY(client.isOpen());
}

// With a limit of 3, answers one and two say keep-alive and the third, still a full 200, says
// close. The client is thus told before the connection ends and does not send a fourth request
// into it.
void TestZvHttpPersistence::requestsPerConnectionBounded()
{
    m_server->setMaxRequestsPerConnection(3);
    KeptConnection client(m_port);
    for (int i = 1; i <= 3; ++i) {
        client.send(client.get("/P/small.txt"));
        const HttpReply reply = client.next();
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("connection"), QByteArray(i < 3 ? "keep-alive" : "close"));
    }
    QVERIFY(client.closedWithin(3000));
}

void TestZvHttpPersistence::idleTimeoutCloses()
{
    // Set before the client connects, so the short wait applies to this connection from the start.
    // The 5000 ms allowed below is only slack for a slow machine.
    m_server->setKeepAliveTimeout(300);
    KeptConnection client(m_port);
    client.send(client.get("/P/small.txt"));
    QCOMPARE(client.next().status, 200);
    QVERIFY(client.isOpen());
    QCOMPARE(m_server->activeConnections(), 1);
    QVERIFY(client.closedWithin(5000));
    QTRY_COMPARE(m_server->activeConnections(), 0);

    // Line ends alone do not keep a connection past its wait.
    KeptConnection dripping(m_port);
    dripping.send(dripping.get("/P/small.txt"));
    QCOMPARE(dripping.next().status, 200);
    QElapsedTimer timer;
    timer.start();
    // Sends a line end about every 100 ms, several within each 300 ms wait. If these restarted the
    // wait, the connection would still be open when the loop gives up after 5 s.
    while (dripping.isOpen() && timer.elapsed() < 5000) {
        dripping.send("\r\n");
        // Used as a pause that runs the event loop; the loop condition reads the outcome.
        dripping.closedWithin(100);
    }
    QVERIFY(!dripping.isOpen());
}

void TestZvHttpPersistence::notModified_data()
{
    // "TAG" and "DATE" become the file's ETag and Last-Modified.
    QTest::addColumn<QByteArray>("conditions");
    // TAG is replaced together with its quotes, so W/TAG becomes a well-formed weak tag.
    // If-None-Match compares weakly, so that form still matches.
    QTest::addColumn<int>("status");
    QTest::newRow("same tag") << QByteArray("If-None-Match: TAG\r\n") << 304;
    QTest::newRow("weak form") << QByteArray("If-None-Match: W/TAG\r\n") << 304;
    QTest::newRow("tag in a list") << QByteArray("If-None-Match: \"other\", TAG\r\n") << 304;
    QTest::newRow("any") << QByteArray("If-None-Match: *\r\n") << 304;
    QTest::newRow("other tag") << QByteArray("If-None-Match: \"other\"\r\n") << 200;
    QTest::newRow("same date") << QByteArray("If-Modified-Since: DATE\r\n") << 304;
    QTest::newRow("later date") << QByteArray("If-Modified-Since: Fri, 01 Jan 2100 00:00:00 GMT\r\n") << 304;
    QTest::newRow("older date") << QByteArray("If-Modified-Since: Thu, 01 Jan 1998 00:00:00 GMT\r\n") << 200;
    // A date that cannot be parsed counts as no condition, so the full file is sent.
    QTest::newRow("not a date") << QByteArray("If-Modified-Since: yesterday\r\n") << 200;
    // The tag decides where both are sent.
    QTest::newRow("tag differs, date fits")
        << QByteArray("If-None-Match: \"other\"\r\nIf-Modified-Since: DATE\r\n") << 200;
}

// Each row runs on a plain file and on one in a subfolder, with and without gzip accepted, and by
// GET and HEAD: eight conditional requests. The validators come from an answer to the same coding
// as the request that sends them back.
void TestZvHttpPersistence::notModified()
{
    QFETCH(QByteArray, conditions);
    QFETCH(int, status);
    for (const QByteArray file : { "/P/small.txt", "/P/pkg/tile.jpg" }) {
        for (const QByteArray coding : { "", "Accept-Encoding: gzip\r\n" }) {
            KeptConnection client(m_port);
            client.send(client.get(file, coding));
            const HttpReply first = client.next();
            QCOMPARE(first.status, 200);
            const QByteArray tag = first.header("etag");
            const QByteArray date = first.header("last-modified");
            // Quotes at both ends mean a strong tag; a weak one would start with W/.
            QVERIFY(tag.startsWith('"') && tag.endsWith('"'));
            QVERIFY(!date.isEmpty());
            // replace() changes the array in place, so every combination starts from a new copy
            // with the words still in it.
            QByteArray asked = conditions;
            asked.replace("TAG", tag).replace("DATE", date);
            for (const QByteArray method : { "GET", "HEAD" }) {
                client.send(client.get(file, coding + asked, method));
                const HttpReply reply = client.next(method == "HEAD");
                QCOMPARE(reply.status, status);
                QCOMPARE(reply.header("etag"), tag);
                QCOMPARE(reply.header("last-modified"), date);
                // All requests of a combination share one socket, so a 304 must neither close it
                // nor leave stray bytes ahead of the next answer.
                QCOMPARE(reply.header("connection"), QByteArray("keep-alive"));
                if (status == 304) {
                    QVERIFY(reply.body.isEmpty());
                    QCOMPARE(reply.header("cache-control"), first.header("cache-control"));
                }
            }
        }
    }
}

void TestZvHttpPersistence::rewrittenFileRevalidates()
{
    // Written again within the same second with the same length: the copy the browser holds is stale.
    QVERIFY(writeFile(path("base/again.txt"), "version 1"));
    const HttpReply first = rawGet(m_port, "/P/again.txt");
    // Both versions are 9 bytes long and HTTP dates count whole seconds, so neither length nor
    // Last-Modified can be relied on to tell them apart. The tag has to do it.
    const QDateTime written = QFileInfo(path("base/again.txt")).lastModified();
    QFile again(path("base/again.txt"));
    QVERIFY(again.open(QIODevice::WriteOnly));
    again.write("version 2");
    // setFileTime() needs an open file, so it comes before close().
    QVERIFY(again.setFileTime(written.addMSecs(1), QFileDevice::FileModificationTime));
    again.close();
    const HttpReply second = rawGet(m_port, "/P/again.txt", "If-None-Match: " + first.header("etag") + "\r\n");
    QCOMPARE(second.status, 200);
    QCOMPARE(second.body, QByteArray("version 2"));
    QVERIFY(second.header("etag") != first.header("etag"));
}

// The length column follows the status: nothing for 304, the 100 requested bytes for 206, all
// 300000 for 200.
void TestZvHttpPersistence::rangesWithValidators_data()
{
    QTest::addColumn<QByteArray>("conditions");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("length");
    // A copy that is still good needs no range; a range of a changed file is the whole file.
    QTest::newRow("none match") << QByteArray("If-None-Match: TAG\r\n") << 304 << 0;
    QTest::newRow("not modified since") << QByteArray("If-Modified-Since: DATE\r\n") << 304 << 0;
    // A differing If-None-Match tag only rules out the 304; the range itself is still honoured.
    QTest::newRow("tag differs") << QByteArray("If-None-Match: \"old\"\r\n") << 206 << 100;
    QTest::newRow("if-range same tag") << QByteArray("If-Range: TAG\r\n") << 206 << 100;
    QTest::newRow("if-range same date") << QByteArray("If-Range: DATE\r\n") << 206 << 100;
    QTest::newRow("if-range old tag") << QByteArray("If-Range: \"old\"\r\n") << 200 << 300000;
    // If-Range needs a strong match, since parts are joined byte by byte. The weak form that gives
    // a 304 in notModified() therefore gets the whole file here.
    QTest::newRow("if-range weak tag") << QByteArray("If-Range: W/TAG\r\n") << 200 << 300000;
    QTest::newRow("if-range old date") << QByteArray("If-Range: Thu, 01 Jan 1998 00:00:00 GMT\r\n") << 200 << 300000;
}

void TestZvHttpPersistence::rangesWithValidators()
{
    QFETCH(QByteArray, conditions);
    QFETCH(int, status);
    QFETCH(int, length);
    // Asks for a single byte to obtain the validators without transferring the whole file.
    const HttpReply first = rawGet(m_port, "/P/big.bin", "Range: bytes=0-0\r\n");
    QCOMPARE(first.status, 206);
    QByteArray asked = conditions;
    asked.replace("TAG", first.header("etag")).replace("DATE", first.header("last-modified"));
    const HttpReply reply = rawGet(m_port, "/P/big.bin", "Range: bytes=100-199\r\n" + asked);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.body.size(), length);
    // The tag is the same for 200, 206 and 304, as it names the whole file and not the part sent.
    QCOMPARE(reply.header("etag"), first.header("etag"));
    if (status == 206)
        QCOMPARE(reply.body, m_big.mid(100, 100));
    if (status == 200)
        QVERIFY(reply.body == m_big);
}

// A file inside the package has to offer the same tag, date and range handling as a file on disk.
void TestZvHttpPersistence::packageMemberRevalidates()
{
    const HttpReply first = rawGet(m_port, "/K/tile.jpg");
    QCOMPARE(first.status, 200);
    QCOMPARE(first.body, QByteArray(3000, 't'));
    QVERIFY(!first.header("etag").isEmpty());
    QCOMPARE(rawGet(m_port, "/K/tile.jpg", "If-None-Match: " + first.header("etag") + "\r\n").status, 304);
    QCOMPARE(rawGet(m_port, "/K/tile.jpg", "If-Modified-Since: " + first.header("last-modified") + "\r\n").status, 304);
    const HttpReply range =
        rawGet(m_port, "/K/tile.jpg", "Range: bytes=10-19\r\nIf-Range: " + first.header("etag") + "\r\n");
    QCOMPARE(range.status, 206);
    QCOMPARE(range.body, QByteArray(10, 't'));

    // A package exported again is new to the browser.
    QVERIFY(writeFile(path("base/pkg/tile.jpg"), QByteArray(3000, 'u')));
    QProcess zip;
    zip.setWorkingDirectory(path("base/pkg"));
    // zip updates an archive that already exists, so the old one is removed to get a new package.
    QVERIFY(QFile::remove(path("base/out.zvpkg")));
    QVERIFY(runProcess(zip, "zip", { "-q", path("base/out.zvpkg"), "tile.jpg" }));
    // The server is neither restarted nor given the package again, so it has to notice the
    // replaced file by itself. The new member is again 3000 bytes, so its length gives no hint.
    const HttpReply changed = rawGet(m_port, "/K/tile.jpg", "If-None-Match: " + first.header("etag") + "\r\n");
    QCOMPARE(changed.status, 200);
    QCOMPARE(changed.body, QByteArray(3000, 'u'));
}

// Creates a QCoreApplication without any GUI, which the sockets and event loops above need.
QTEST_GUILESS_MAIN(TestZvHttpPersistence)
#include "tst_zvhttppersistence.moc"
