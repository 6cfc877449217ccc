/*
 * Runs a real ZvHttpServer on a local port for each test and drives it with curl or raw socket
 * data, then checks both the reply and what reached the handlers. Handlers live on the stack of a
 * test and are registered by pointer, so each is followed by a scope guard that removes it before
 * it is destroyed, even when a failed check returns early. Server threads call the handlers while
 * the test thread reads their records, hence the mutexes and atomics. The response helpers are
 * also tested directly, without a connection.
 */
#include "webserver/zvapphelpredirect.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvhttpserverhandler.h"

#include "support/webtesthelpers.h"

#include <QMutex>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <QScopeGuard>
#include <QtTest>
#include <atomic>

namespace {

// Takes every path that starts with its own marker and records what reached it.
class RecordingHandler : public ZvHttpServerHandler
{
public:
    explicit RecordingHandler(const QString &marker, const QByteArray &answer)
        : m_marker(marker)
        , m_answer(answer)
    {
    }

    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &query) override
    {
        return take(socket, path, query);
    }
    bool handlePost(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &fields) override
    {
        return take(socket, path, fields);
    }

    // Copies taken under the lock: the server's threads write them, and the answer reaches the
    // test through curl, an order the sanitizer cannot see.
    QStringList paths()
    {
        QMutexLocker lock(&mutex);
        return m_paths;
    }
    QMap<QString, QString> values()
    {
        QMutexLocker lock(&mutex);
        return m_values;
    }

private:
    // Shared by GET and POST. The path and values are stored before the marker is compared, so a
    // declined request shows up in paths() too; firstTakerWins relies on that to see who was
    // asked.
    bool take(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &values)
    {
        QMutexLocker lock(&mutex);
        m_paths << path;
        // Replaced, not merged: values() gives the fields of the latest request only, while the
        // paths add up.
        m_values = values;
        if (!path.startsWith(m_marker))
            return false;
        socket->write(defaultHeader(200, "text/plain") + m_answer);
        return true;
    }

    QMutex mutex;
    QStringList m_paths;
    QMap<QString, QString> m_values;
    QString m_marker;
    QByteArray m_answer;
};

// Stays inside a request for a while, to be removed meanwhile.
class SlowHandler : public ZvHttpServerHandler
{
public:
    bool handleGet(QTcpSocket *socket, const QString &, const QMap<QString, QString> &) override
    {
        // Set before the sleep, so the test knows the request is inside the handler and has about
        // 300 ms to call removeHandler.
        entered = true;
        QThread::msleep(300);
        left = true;
        socket->write(defaultHeader(200, "text/plain") + "slow");
        return true;
    }
    std::atomic<bool> entered{ false };
    std::atomic<bool> left{ false };
};

// A Qt message handler is a plain function without a context pointer, so what it collects has to
// live at file level. Guarded by messageMutex, since any thread may log.
QStringList capturedMessages;
QMutex messageMutex;
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&messageMutex);
    capturedMessages << message;
}

} // namespace

// Request handlers of other areas: their order, what reaches them, the response helpers,
// and the help redirect.
class TestZvHttpServerHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void responseHelpers();
    void postDataEscapes();
    void firstTakerWins();
    void queryKeepsLastValue();
    void postWithoutHandler();
    void postBodies_data();
    void postBodies();
    void logNeverCarriesHeadOrBody();
    void removalWaitsForAHandlerInUse();
    void helpRedirect_data();
    void helpRedirect();

private:
    QScopedPointer<ZvHttpServer> m_server;
    quint16 m_port = 0;
};

// Qt Test calls this before each test function and again before each data row, so no handler or
// connection carries over from one to the next.
void TestZvHttpServerHandler::init()
{
    m_server.reset(new ZvHttpServer);
    // Port 0 lets the system pick a free port; the real number is known only after listen has
    // succeeded.
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_port = m_server->serverPort();
}

void TestZvHttpServerHandler::responseHelpers()
{
    ZvHttpServerHandler handler;
    QCOMPARE(handler.defaultHeader(200, "text/html"),
             QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"));
    QVERIFY(handler.defaultHeader(403, "text/plain").startsWith("HTTP/1.1 403 Not Allowed\r\n"));
    QVERIFY(handler.defaultHeader(404, "text/plain").startsWith("HTTP/1.1 404 Unknown\r\n"));

    ZvHttpServerHandler::setVersionTextProvider([]() { return QString("Rundivo 4.0beta/123"); });
    const QByteArray empty = handler.postData(QUrl("https://example.test/cb"), {});
    // The provider is static and would outlive this test. It is cleared before the checks, because
    // a failing QVERIFY returns at once.
    ZvHttpServerHandler::setVersionTextProvider({});
    QVERIFY(empty.startsWith("HTTP/1.1 200 Ok\r\n"));
    QVERIFY(empty.contains("<form action='https://example.test/cb' method='POST' id='redir' name='redir'>"
                           "<input type='hidden' name='zv_app_version' value='Rundivo 4.0beta/123'></form>"));
    QVERIFY(empty.endsWith("<script type='text/javascript'>document.redir.submit();</script>\n"));
}

void TestZvHttpServerHandler::postDataEscapes()
{
    // Values come from outside requests (the login callback): they must stay text.
    ZvHttpServerHandler handler;
    const QByteArray page = handler.postData(QUrl("https://example.test/cb?x='><script>"),
                                             { { "code", "'><script>alert(1)</script>" }, { "n'\"", "a&b\nc" } });
    QVERIFY(!page.contains("<script>alert"));
    // The quote in the URL would end the single-quoted action attribute if it came through raw.
    QVERIFY(!page.contains("x='>"));
    QVERIFY(page.contains("value='&apos;&gt;&lt;script&gt;alert(1)&lt;/script&gt;'"));
    // The name is escaped as well as the value, with both kinds of quote, while the line break in
    // the value stays as it is.
    QVERIFY(page.contains("name='n&apos;&quot;' value='a&amp;b\nc'"));
}

void TestZvHttpServerHandler::firstTakerWins()
{
    RecordingHandler first("/one", "first");
    RecordingHandler second("/", "second");
    RecordingHandler third("/", "third");
    m_server->addHandler(&first);
    const auto remove_first = qScopeGuard([&] { m_server->removeHandler(&first); });
    m_server->addHandler(&second);
    const auto remove_second = qScopeGuard([&] { m_server->removeHandler(&second); });
    m_server->addHandler(&third);
    const auto remove_third = qScopeGuard([&] { m_server->removeHandler(&third); });

    // The first handler takes /one/x, so the second never hears of it. It declines /two, which
    // then goes to the second; the third also matches "/" but is never reached.
    QCOMPARE(curlGet(m_port, "/one/x").body, QByteArray("first"));
    QCOMPARE(curlGet(m_port, "/two").body, QByteArray("second"));
    QCOMPARE(first.paths(), QStringList({ "/one/x", "/two" }));
    QCOMPARE(second.paths(), QStringList({ "/two" }));
    QVERIFY(third.paths().isEmpty());

    // With -I curl sends a HEAD request, which must be offered to the handlers like a GET.
    const HttpReply head = curl({ "-I" }, QString("http://127.0.0.1:%1/one/y").arg(m_port));
    QCOMPARE(head.status, 200);
    QCOMPARE(first.paths().last(), QString("/one/y"));
}

void TestZvHttpServerHandler::queryKeepsLastValue()
{
    RecordingHandler handler("/q", "ok");
    m_server->addHandler(&handler);
    const auto remove_handler = qScopeGuard([&] { m_server->removeHandler(&handler); });
    // The path arrives decoded and without the query: %20 becomes a space and %41 an A. Of the two
    // values for a, the later one, 2, is kept.
    QCOMPARE(curlGet(m_port, "/q%20x?a=1&a=2&b=%41").status, 200);
    QCOMPARE(handler.paths().last(), QString("/q x"));
    QCOMPARE(handler.values(), (QMap<QString, QString>{ { "a", "2" }, { "b", "A" } }));
}

void TestZvHttpServerHandler::postWithoutHandler()
{
    QSignalSpy log(m_server.data(), &ZvHttpServer::logMsg);
    const HttpReply reply = curl({ "-d", "a=1" }, QString("http://127.0.0.1:%1/cb").arg(m_port));
    QCOMPARE(reply.status, 404);
    QCOMPARE(reply.body, QByteArray("File not found: /cb\n"));
    // The log signal may arrive after curl already has its answer, so the count is polled.
    QTRY_COMPARE(log.count(), 1);
    QCOMPARE(log.first().first().toString(), QString("127.0.0.1 - POST /cb not found"));
}

void TestZvHttpServerHandler::postBodies_data()
{
    QTest::addColumn<QList<QByteArray>>("parts");
    // "HOST" becomes the Host line of the server under test.
    const QByteArray head = "POST /cb HTTP/1.1\r\nHOSTContent-Length: 20\r\n\r\n";
    QTest::newRow("one packet") << QList<QByteArray>{ head + "a=1+2&b=%41&c=line\r\n" };
    QTest::newRow("body in a later packet") << QList<QByteArray>{ head, "a=1+2&b=%41", "&c=line\r\n" };
    // The first ten bytes are "POST /cb H", so the cut falls inside the request line. It must not
    // fall inside the HOST mark, which is replaced in each part separately.
    QTest::newRow("head split") << QList<QByteArray>{ head.left(10), head.mid(10) + "a=1+2&b=%41&c=line\r\n" };
}

void TestZvHttpServerHandler::postBodies()
{
    QFETCH(QList<QByteArray>, parts);
    for (QByteArray &part : parts)
        part.replace("HOST", hostLine(m_port));
    RecordingHandler handler("/cb", "taken");
    m_server->addHandler(&handler);
    const auto remove_handler = qScopeGuard([&] { m_server->removeHandler(&handler); });
    const HttpReply reply = parseRaw(rawRequest(m_port, parts, 100));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray("taken"));
    // A plus sign decodes to a space, and the line break at the end belongs to the last value
    // because the length includes it.
    QCOMPARE(handler.values(), (QMap<QString, QString>{ { "a", "1 2" }, { "b", "A" }, { "c", "line\r\n" } }));
}

void TestZvHttpServerHandler::logNeverCarriesHeadOrBody()
{
    RecordingHandler handler("/cb", "taken");
    m_server->addHandler(&handler);
    const auto remove_handler = qScopeGuard([&] { m_server->removeHandler(&handler); });
    QLoggingCategory::setFilterRules("rundivo.webserver.debug=true");
    {
        QMutexLocker lock(&messageMutex);
        capturedMessages.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    const HttpReply reply = curl({ "-H", "Authorization: Bearer head-secret", "-d", "code=body-secret" },
                                 QString("http://127.0.0.1:%1/cb?q=1").arg(m_port));
    QCOMPARE(reply.status, 200);
    // A path a handler takes may itself carry a one-time token.
    QCOMPARE(curlGet(m_port, "/cb/path-secret").status, 200);
    // Wait until the connections are gone, so that what they log while finishing is still
    // captured.
    QTRY_COMPARE(m_server->activeConnections(), 0);
    // Restored before the lock below is taken: captureMessages locks the same mutex, and a message
    // logged by this thread while holding it would deadlock.
    qInstallMessageHandler(previous);
    QMutexLocker lock(&messageMutex);
    const QString all = capturedMessages.join('\n');
    // Proves that logging was on, as an empty log would pass the next check too. 16 is the length
    // of "code=body-secret", and the path is logged without its query.
    QVERIFY2(all.contains("\"POST\" \"/cb\" 16"), qPrintable(all));
    QVERIFY(!all.contains("secret"));
}

void TestZvHttpServerHandler::removalWaitsForAHandlerInUse()
{
    // Its owner deletes a handler as soon as removeHandler returns: no request may be inside.
    SlowHandler handler;
    m_server->addHandler(&handler);
    // Covers an early return from the wait below. On the normal path removeHandler thus runs a
    // second time, for a handler that is no longer registered.
    const auto remove_handler = qScopeGuard([&] { m_server->removeHandler(&handler); });
    QProcess request;
    request.start("curl", { "-s", QString("http://127.0.0.1:%1/slow").arg(m_port) });
    // Without this wait the removal could come before the request, and there would be nothing to
    // wait for.
    QTRY_VERIFY(handler.entered);
    m_server->removeHandler(&handler);
    QVERIFY(handler.left);
    QVERIFY(request.waitForFinished(10000));
    QCOMPARE(request.readAllStandardOutput(), QByteArray("slow"));
    QVERIFY(m_server->handlers().isEmpty());
}

void TestZvHttpServerHandler::helpRedirect_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("locationEnd");
    QTest::newRow("start page") << "/doc_redir/" << 307 << "/doc/rundivo/beta/";
    QTest::newRow("page and anchor") << "/doc_redir/skin/actions" << 307 << "/doc/rundivo/beta/skin/actions/";
    // Empty path segments are dropped, and the target ends in exactly one slash.
    QTest::newRow("doubled slashes") << "/doc_redir//skin//actions/" << 307 << "/doc/rundivo/beta/skin/actions/";
    // The path is decoded and encoded again, so the plain colon comes back as %3A.
    QTest::newRow("encoded") << "/doc_redir/a%20b%22%3CX:%20y" << 307 << "/doc/rundivo/beta/a%20b%22%3CX%3A%20y/";
    // No decoded path holds a control character: refused before any handler sees it.
    QTest::newRow("line break") << "/doc_redir/a%0D%0AX:%20y" << 400 << QString();
    QTest::newRow("other case") << "/Doc_Redir/skin" << 403 << QString();
}

void TestZvHttpServerHandler::helpRedirect()
{
    QFETCH(QString, request);
    QFETCH(int, status);
    QFETCH(QString, locationEnd);
    ZvAppHelpRedirect redirect;
    m_server->addHandler(&redirect);
    const auto remove_redirect = qScopeGuard([&] { m_server->removeHandler(&redirect); });
    // Each row runs as GET and then as HEAD; both must give the same status and target.
    for (const QStringList &args : { QStringList(), QStringList{ "-I" } }) {
        const HttpReply reply = curlGet(m_port, request, args);
        QCOMPARE(reply.status, status);
        if (status != 307)
            continue;
        const QByteArray location = reply.header("location");
        QVERIFY2(location.startsWith("https://"), location.constData());
        QVERIFY2(location.endsWith(locationEnd.toUtf8()), location.constData());
        // A header named x would mean that text from the path had become a header line of its own.
        QVERIFY(!reply.headers.contains("x"));
        // A HEAD reply has no body, so the link is checked for GET only.
        if (args.isEmpty())
            QVERIFY(reply.body.contains("307 Temporary Redirect\n<a href='" + location + "'>"));
    }
    QCOMPARE(ZvAppHelpRedirect::documentationVersion("4.0beta"), QString("beta"));
    QCOMPARE(ZvAppHelpRedirect::documentationVersion("4.1.2"), QString("4"));
}

// Needs no GUI: a core application is enough for the sockets, processes and event loop used here.
// The moc output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestZvHttpServerHandler)
#include "tst_zvhttpserverhandler.moc"
