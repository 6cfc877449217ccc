#include "webserver/zvapphelpredirect.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvwebserver.h"

#include "support/webtesthelpers.h"

#include <QDir>
#include <QScopeGuard>
#include <QSettings>
#include <QSslSocket>
#include <QStandardPaths>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

#include <memory>

// The web server window's logic without the window: prefixes, registration, restarts and
// the WebSocket side channel.
class TestZvWebServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void prefixes();
    void basePaths();
    void packages();
    void droppedUrls();
    void busyPortEndsOnFreePort();
    void restartKeepsHandlersAndEmptiesTables();
    void restartDuringSlowDownload();
    void loopbackByDefault();
    void webSocketPages();
    void webSocketRefusesForeignOrigin();
    void webSocketBounds();
    void speedLimitSetting();
    void https();

private:
    std::unique_ptr<QWebSocket> openPage(ZvWebServer &server, const QString &origin);

    QTemporaryDir m_dir;
};

void TestZvWebServer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("RundivoTests");
    QCoreApplication::setApplicationName("webserver");
    QVERIFY2(QSettings().fileName().contains(".qttest"), qPrintable(QSettings().fileName()));
}

void TestZvWebServer::init() { QSettings().remove("webserver"); }

void TestZvWebServer::prefixes()
{
    QCOMPARE(ZvWebServer::createPrefix("/tmp/output"), QString("qJmYW8C5"));
    QCOMPARE(ZvWebServer::createPrefix("/tmp/out0"), QString("1F-DasJ7"));
}

void TestZvWebServer::basePaths()
{
    ZvWebServer server;
    QSignalSpy log(&server, &ZvWebServer::logMsg);
    QCOMPARE(server.setBasePath("relative/folder"), QString());
    QCOMPARE(server.setBasePath(m_dir.filePath("missing")), QString());
    QVERIFY(server.httpServer()->prefixes().isEmpty());
    QCOMPARE(log.count(), 0);

    QVERIFY(QDir().mkpath(m_dir.filePath("out")));
    QVERIFY(QFile::link(m_dir.filePath("out"), m_dir.filePath("linked")));
    const QString canonical = QFileInfo(m_dir.filePath("out")).canonicalFilePath();
    const QString prefix = server.setBasePath(m_dir.filePath("out"));
    QCOMPARE(prefix, ZvWebServer::createPrefix(canonical));
    QCOMPARE(server.setBasePath(m_dir.filePath("linked")), prefix);
    QCOMPARE(server.setBasePath(m_dir.filePath("out/../out/")), prefix);
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().first().toString(), "New base path: " + canonical + " -> " + prefix);
    QCOMPARE(server.httpServer()->prefixes(), (QMap<QString, QString>{ { prefix, canonical } }));
}

void TestZvWebServer::packages()
{
    ZvWebServer server;
    QSignalSpy log(&server, &ZvWebServer::logMsg);
    for (const QString &refused :
         { QString(), QString("out.zvpkg"), QString("/x/out.ZVPKG"), QString("/x/out.rar"), QString("/x/zvpkg") })
        QCOMPARE(server.addPackage(refused), QString());
    QCOMPARE(log.count(), 0);

    const QString prefix = server.addPackage("/x/out.zvpkg");
    QCOMPARE(prefix, ZvWebServer::createPrefix("/x/out.zvpkg"));
    QCOMPARE(server.addPackage("/x/out.zvpkg"), prefix);
    QCOMPARE(server.addPackage("/x/other.zip"), ZvWebServer::createPrefix("/x/other.zip"));
    QCOMPARE(log.count(), 3);
    QCOMPARE(log.at(0).first().toString(), "New package path: /x/out.zvpkg -> " + prefix);
    QCOMPARE(log.at(1).first().toString(), "Updated package path: /x/out.zvpkg -> " + prefix);
    QCOMPARE(server.httpServer()->packages().value(prefix), QString("/x/out.zvpkg"));
    QCOMPARE(server.httpServer()->prefixes().value(prefix), QString("/x/out.zvpkg"));
}

void TestZvWebServer::droppedUrls()
{
    ZvWebServer server;
    QList<QUrl> urls;
    for (int i = 0; i < 40; ++i) {
        const QString folder = m_dir.filePath(QString("drop/f%1").arg(i));
        QVERIFY(QDir().mkpath(folder));
        urls << QUrl::fromLocalFile(folder);
    }
    QCOMPARE(server.addUrls(urls), 32);
    QCOMPARE(server.httpServer()->prefixes().size(), 32);
    QVERIFY(
        !server.httpServer()->prefixes().values().contains(QFileInfo(urls.at(32).toLocalFile()).canonicalFilePath()));

    ZvWebServer other;
    QVERIFY(writeFile(m_dir.filePath("drop/f0/out.zvpkg"), "PK"));
    QVERIFY(writeFile(m_dir.filePath("drop/f1/page.zip"), "PK"));
    other.addUrls({ QUrl::fromLocalFile(m_dir.filePath("drop/f0/out.zvpkg")),
                    QUrl::fromLocalFile(m_dir.filePath("drop/f1/page.zip")) });
    QCOMPARE(other.httpServer()->packages().size(), 1);
    QVERIFY(other.httpServer()->prefixes().values().contains(QFileInfo(m_dir.filePath("drop/f1")).canonicalFilePath()));
}

void TestZvWebServer::busyPortEndsOnFreePort()
{
    QTcpServer busy;
    QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
    ZvWebServer server;
    QSettings().setValue("webserver/port", busy.serverPort());
    QSignalSpy errors(&server, &ZvWebServer::serverError);
    QSignalSpy log(&server, &ZvWebServer::logMsg);
    server.restartWebserver();
    QCOMPARE(errors.count(), 1); // the window shows one box for it
    QVERIFY(server.port() > 0 && server.port() != busy.serverPort());
    QStringList lines;
    for (const QList<QVariant> &line : log)
        lines << line.first().toString();
    QVERIFY(lines.contains(QString("Listening on 127.0.0.1 auto-port %1").arg(server.port())));
    QVERIFY(lines.filter("Error: ").size() == 1);
    QCOMPARE(curlGet(server.port(), "/").status, 200);
}

void TestZvWebServer::restartKeepsHandlersAndEmptiesTables()
{
    ZvWebServer server;
    ZvAppHelpRedirect help;
    server.httpServer()->addHandler(&help);
    // Out before it goes: a connection thread may still be inside it.
    const auto remove_help = qScopeGuard([&] { server.httpServer()->removeHandler(&help); });
    QVERIFY(!server.setBasePath(m_dir.path()).isEmpty());
    QPointer<ZvHttpServer> old = server.httpServer();
    QSignalSpy replaced(&server, &ZvWebServer::httpServerChanged);

    server.restartWebserver();
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(replaced.first().first().value<ZvHttpServer *>(), server.httpServer());
    QVERIFY(server.httpServer() != old);
    QCOMPARE(server.httpServer()->handlers(), QList<ZvHttpServerHandler *>{ &help });
    QVERIFY(server.httpServer()->prefixes().isEmpty());
    QTRY_VERIFY(old.isNull()); // no connection held it
    const HttpReply reply = curlGet(server.port(), "/doc_redir/skin");
    QCOMPARE(reply.status, 307);
}

void TestZvWebServer::restartDuringSlowDownload()
{
    QVERIFY(QDir().mkpath(m_dir.filePath("slow")));
    QVERIFY(writeFile(m_dir.filePath("slow/file.bin"), QByteArray(300000, 's')));
    ZvWebServer server;
    server.changeSpeedLimit(300);
    const QString prefix = server.setBasePath(m_dir.filePath("slow"));
    QPointer<ZvHttpServer> old = server.httpServer();

    QProcess download;
    download.start("curl", { "-s", "-o", "/dev/null", "-w", "%{http_code} %{size_download}",
                             server.localUrl("/" + prefix + "/file.bin") });
    QTRY_COMPARE(old->activeConnections(), 1);
    server.restartWebserver();
    QVERIFY(!old.isNull()); // still serving
    QVERIFY(!old->isListening());
    QTRY_COMPARE_WITH_TIMEOUT(download.state(), QProcess::NotRunning, 10000);
    QCOMPARE(download.readAllStandardOutput(), QByteArray("200 300000"));
    QTRY_VERIFY(old.isNull());
}

void TestZvWebServer::loopbackByDefault()
{
    ZvWebServer server;
    QCOMPARE(server.httpServer()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(server.webSocketServer()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(server.httpServer()->localOnly());
    QCOMPARE(server.ip(), QString("127.0.0.1"));
    QCOMPARE(server.localUrl("/x/"), QString("http://127.0.0.1:%1/x/").arg(server.port()));
    QVERIFY(server.statusText().contains(QString("<a href=\"http://127.0.0.1:%1/\">").arg(server.port())));
    QVERIFY(server.httpsServer() == nullptr);
}

std::unique_ptr<QWebSocket> TestZvWebServer::openPage(ZvWebServer &server, const QString &origin)
{
    auto socket = std::make_unique<QWebSocket>(origin);
    QEventLoop loop;
    connect(socket.get(), &QWebSocket::connected, &loop, &QEventLoop::quit);
    connect(socket.get(), &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    socket->open(QUrl(QString("ws://127.0.0.1:%1").arg(server.wsPort())));
    loop.exec();
    return socket;
}

void TestZvWebServer::webSocketPages()
{
    ZvWebServer server;
    const QString origin = QString("http://localhost:%1").arg(server.port());
    auto first = openPage(server, origin);
    auto second = openPage(server, QString("http://127.0.0.1:%1").arg(server.port()));
    auto other = openPage(server, origin);
    QCOMPARE(first->state(), QAbstractSocket::ConnectedState);
    QCOMPARE(second->state(), QAbstractSocket::ConnectedState);

    QCOMPARE(server.wsSendAction("PAGE", "reload"), 0);
    first->sendTextMessage(R"({"action":"register","folder":"PAGE"})");
    second->sendTextMessage(R"({"action":"register","folder":"PAGE"})");
    other->sendTextMessage(R"({"action":"register","folder":"OTHER"})");
    other->sendTextMessage("not json");
    QTRY_VERIFY(server.wsIsPrefixOpen("PAGE") && server.wsIsPrefixOpen("OTHER"));

    QSignalSpy received(first.get(), &QWebSocket::textMessageReceived);
    QSignalSpy receivedOther(other.get(), &QWebSocket::textMessageReceived);
    QCOMPARE(server.wsSendAction("PAGE", "reload"), 2);
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toString(), QString(R"({"action":"reload","prefix":"PAGE"})"));
    QCOMPARE(server.wsSendAction("PAGE", "goto", "/x/y.html"), 2);
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(received.last().first().toString(), QString(R"({"action":"goto","prefix":"PAGE","url":"/x/y.html"})"));
    QCOMPARE(receivedOther.count(), 0);

    QSignalSpy binary(first.get(), &QWebSocket::binaryMessageReceived);
    first->sendBinaryMessage("echo me");
    QTest::qWait(200);
    QCOMPARE(binary.count(), 0);

    first->close();
    second->close();
    QTRY_VERIFY(!server.wsIsPrefixOpen("PAGE"));
    QCOMPARE(server.wsSendAction("PAGE", "reload"), 0);

    server.restartWebserver(); // pages of the old listener are dropped
    QTRY_COMPARE(other->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!server.wsIsPrefixOpen("OTHER"));
}

void TestZvWebServer::webSocketRefusesForeignOrigin()
{
    ZvWebServer server;
    // A page on another site, also one whose name was rebound to this machine, may not join.
    for (const QString &origin :
         { QString("http://example.test"), QString(), QString("http://localhost:%1").arg(server.port() + 1),
           QString("http://attacker.example:%1").arg(server.port()),
           QString("http://127.0.0.1.attacker.example:%1").arg(server.port()), QString("http://localhost"),
           QString("null") }) {
        auto page = openPage(server, origin);
        QVERIFY2(page->state() != QAbstractSocket::ConnectedState, qPrintable(origin));
    }
    // The server's own names, in any case.
    for (const QString &origin :
         { QString("http://[::1]:%1").arg(server.port()), QString("http://LocalHost:%1").arg(server.port()) }) {
        auto page = openPage(server, origin);
        QVERIFY2(page->state() == QAbstractSocket::ConnectedState, qPrintable(origin));
    }
}

void TestZvWebServer::webSocketBounds()
{
    ZvWebServer server;
    const QString origin = QString("http://127.0.0.1:%1").arg(server.port());
    // A message larger than the channel ever carries ends that page's connection.
    auto page = openPage(server, origin);
    QCOMPARE(page->state(), QAbstractSocket::ConnectedState);
    page->sendTextMessage(QString(ZvWebServer::MaxWebSocketMessage + 1, QLatin1Char('x')));
    QTRY_COMPARE(page->state(), QAbstractSocket::UnconnectedState);

    // Pages beyond the bound are turned away; the ones already there stay.
    std::vector<std::unique_ptr<QWebSocket>> pages;
    for (int i = 0; i < ZvWebServer::MaxWebSocketClients; ++i) {
        pages.push_back(openPage(server, origin));
        QCOMPARE(pages.back()->state(), QAbstractSocket::ConnectedState);
    }
    auto extra = openPage(server, origin);
    QTRY_VERIFY(extra->state() != QAbstractSocket::ConnectedState);
    QCOMPARE(pages.front()->state(), QAbstractSocket::ConnectedState);
    pages.front()->sendTextMessage(R"({"action":"register","folder":"PAGE"})");
    QTRY_VERIFY(server.wsIsPrefixOpen("PAGE"));
}

void TestZvWebServer::speedLimitSetting()
{
    ZvWebServer server;
    QCOMPARE(server.httpServer()->speedLimit(), 0);
    server.changeSpeedLimit(250);
    QCOMPARE(QSettings().value("webserver/speedlimit").toInt(), 250);
    QCOMPARE(server.httpServer()->speedLimit(), 250);
    server.restartWebserver();
    QCOMPARE(server.httpServer()->speedLimit(), 250);
}

void TestZvWebServer::https()
{
    QVERIFY(QDir(":/resources/sslserver").entryList().isEmpty()); // no pair ships
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/sslserver";
    QVERIFY(QDir().mkpath(folder));
    QProcess openssl;
    QVERIFY(runProcess(openssl, "openssl",
                       { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost",
                         "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", folder + "/key.pem", "-out",
                         folder + "/cert.pem" }));
    QCOMPARE(openssl.exitCode(), 0);
    QVERIFY(QDir().mkpath(m_dir.filePath("secure")));
    QVERIFY(writeFile(m_dir.filePath("secure/page.html"), "<html><head></head><body>over tls</body></html>"));

    QSettings().setValue("webserver/enablessl", true);
    ZvWebServer server;
    QVERIFY(server.httpsServer() && server.httpsServer()->useSsl());
    QVERIFY(server.sslPort() > 0);
    const QString prefix = server.setBasePath(m_dir.filePath("secure"));
    QCOMPARE(server.httpsServer()->prefixes().value(prefix), server.httpServer()->prefixes().value(prefix));
    QVERIFY(server.statusText().contains(QString("https://127.0.0.1:%1/").arg(server.sslPort())));

    const HttpReply reply = curl({ "--cacert", folder + "/cert.pem" },
                                 QString("https://localhost:%1/%2/page.html").arg(server.sslPort()).arg(prefix));
    // The page's own https origin may read across origins.
    const QString origin = QString("https://localhost:%1").arg(server.sslPort());
    const HttpReply cors = curl({ "--cacert", folder + "/cert.pem", "-H", "Origin: " + origin }, origin + "/");
    // A form body larger than one read arrives whole over TLS too.
    QVERIFY(writeFile(m_dir.filePath("form.txt"), "a=" + QByteArray(200000, 'x')));
    const HttpReply post = curl({ "--cacert", folder + "/cert.pem", "--data-binary", "@" + m_dir.filePath("form.txt") },
                                origin + "/nothing");
    // A kept TLS connection serves both pages: one handshake.
    QProcess twice;
    const QString page = QString("https://localhost:%1/%2/page.html").arg(server.sslPort()).arg(prefix);
    QVERIFY(runProcess(twice, "curl",
                       { "-s", "--cacert", folder + "/cert.pem", "-o", "/dev/null", "-o", "/dev/null", "-w",
                         "%{http_code} %{num_connects};", page, page }));
    // Requests sent ahead over TLS are answered in order.
    QSslSocket ahead;
    ahead.setPeerVerifyMode(QSslSocket::VerifyNone);
    ahead.connectToHostEncrypted("127.0.0.1", quint16(server.sslPort()));
    QTRY_VERIFY(ahead.isEncrypted());
    const QByteArray get = "GET /" + prefix.toUtf8() +
                           "/page.html HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.sslPort()) +
                           "\r\n\r\n";
    ahead.write(get + get + get);
    QByteArray answers;
    QTRY_VERIFY((answers += ahead.readAll(), answers.count("over tls") == 3));
    QDir(folder).removeRecursively();
    QCOMPARE(twice.readAllStandardOutput(), QByteArray("200 1;200 0;"));
    QCOMPARE(reply.exitCode, 0);
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.body.contains("over tls"));
    QVERIFY(reply.body.contains("/__zvlivereload.js"));
    QCOMPARE(cors.header("access-control-allow-origin"), origin.toUtf8());
    QCOMPARE(post.status, 404);
    QCOMPARE(post.body, QByteArray("File not found: /nothing\n"));
}

QTEST_GUILESS_MAIN(TestZvWebServer)
#include "tst_zvwebserver.moc"
