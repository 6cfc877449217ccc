// The sign-in routes of the preview server: loopback peers only, states and dashboard tokens
// once, and the pages they send.

#include "cloud/zvloudapi.h"
#include "cloud/zvloudauthserverhandler.h"
#include "simulator/cloudtesting.h"
#include "support/testsettings.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

namespace {

// A connected socket whose peer is any address, with no traffic: what it is sent stays here.
class PeerSocket : public QTcpSocket
{
public:
    explicit PeerSocket(const QString &peer)
    {
        setPeerAddress(QHostAddress(peer));
        setSocketState(QAbstractSocket::ConnectedState);
        // QIODevice::write() turns down a device that is not open for writing, so without this
        // mode writeData() would not be reached and sent would stay empty.
        setOpenMode(QIODevice::ReadWrite);
    }
    QByteArray sent;

protected:
    // Whatever is written through the public interface ends up here. Returning the full size tells
    // the caller that all of it went out, so nothing waits for a later write.
    qint64 writeData(const char *data, qint64 size) override
    {
        sent.append(data, size);
        return size;
    }
    qint64 readData(char *, qint64) override { return 0; }
};

} // namespace

// QTest runs init() and cleanup() around each test function and each data row, so pending logins,
// tokens and opened pages do not carry over from one row to the next.
class TestZvloudAuthServerHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loopbackPeers_data();
    void loopbackPeers();
    void otherPeersRefused_data();
    void otherPeersRefused();
    void redirectPages_data();
    void redirectPages();
    void stateAcceptedOnceAndExpires();
    void dashboardHandOver();
    void subscriptionRoutes();
    void closedSocketGetsNothing();
    void loginWithServerOnEveryAddress();

private:
    // Holds the simulated cloud and the preview server. zvloudAuth is built with a pointer to that
    // server, so the fixture has to outlive it.
    QScopedPointer<CloudFixture> fixture;
    // Owned by hand: made in init() and deleted in cleanup().
    BrowserStandIn *browser = nullptr;
    QUrl local(const QString &pathAndQuery) const;
    QString grantState();
};

void TestZvloudAuthServerHandler::initTestCase() { LogCatcher::install(); }

// The fixture comes first because ZvloudAuth is given the address of its preview server.
void TestZvloudAuthServerHandler::init()
{
    fixture.reset(new CloudFixture);
    zvapi.reset(new ZvloudApi);
    zvloudAuth.reset(new ZvloudAuth(&fixture->preview));
    browser = new BrowserStandIn;
}

// Runs after a failed test as well, which is why the clock is dealt with here and not at the end
// of the test that replaces it. The fixture goes last, after zvloudAuth, which points into it.
void TestZvloudAuthServerHandler::cleanup()
{
    ZvloudAuth::setClockForTesting({});
    delete browser;
    zvloudAuth.reset();
    zvapi.reset();
    fixture.reset();
}

// The port is asked for at each call, since it belongs to the fixture of the current row. The text
// is joined before it is parsed, so "/zvoa?code=abc" becomes the path "/zvoa" with the query
// "code=abc".
QUrl TestZvloudAuthServerHandler::local(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(fixture->preview.serverPort()) + pathAndQuery);
}

// Starts a login and reads the state out of the address the browser was told to open. Each
// successful call leaves that login pending. The result is empty if grant() did not open exactly
// one page.
QString TestZvloudAuthServerHandler::grantState()
{
    const int before = int(browser->opened.size());
    zvloudAuth->grant();
    if (browser->opened.size() != before + 1)
        return QString();
    return QUrlQuery(browser->opened.last()).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
}

void TestZvloudAuthServerHandler::loopbackPeers_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("127.8.9.10") << "127.8.9.10" << true;
    QTest::newRow("::1") << "::1" << true;
    QTest::newRow("::ffff:127.0.0.1") << "::ffff:127.0.0.1" << true;
    QTest::newRow("192.0.2.1") << "192.0.2.1" << false;
    QTest::newRow("::ffff:192.0.2.1") << "::ffff:192.0.2.1" << false;
    QTest::newRow("2001:db8::1") << "2001:db8::1" << false;
}

void TestZvloudAuthServerHandler::loopbackPeers()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QCOMPARE(ZvloudAuthServerHandler::isLoopbackPeer(QHostAddress(address)), allowed);
}

// These peers go through handleGet() itself, where loopbackPeers() asks only the address check.
void TestZvloudAuthServerHandler::otherPeersRefused_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
    QTest::newRow("::1") << "::1" << true;
    QTest::newRow("::ffff:127.0.0.1") << "::ffff:127.0.0.1" << true;
    QTest::newRow("192.0.2.1") << "192.0.2.1" << false;
    QTest::newRow("::ffff:192.0.2.1") << "::ffff:192.0.2.1" << false;
}

// Sends the five routes through a handler made here, so the peer can be chosen freely. A refused
// peer must neither see the token nor use up the state or the dashboard address.
void TestZvloudAuthServerHandler::otherPeersRefused()
{
    QFETCH(QString, peer);
    QFETCH(bool, allowed);
    zvloudAuth->setAccessToken(QStringLiteral("zvsim-ca-peer"), true);
    zvloudAuth->openCloudDashboard();
    // Has to be read before grantState(), which makes the browser open another page that then
    // becomes the last one.
    const QString dashboardPath = browser->opened.last().path();
    const QString state = grantState();
    QSignalSpy updateSub(zvapi.data(), &ZvloudApi::updateSub);
    ZvloudAuthServerHandler handler(zvloudAuth.data());
    // The state and the dashboard path are real ones. An allowed peer uses them up on the way
    // through this list, and a refused peer must leave both usable.
    const QList<std::pair<QString, QMap<QString, QString>>> routes = {
        { QStringLiteral("/zvoa"),
          { { QStringLiteral("code"), QStringLiteral("zvsim-code-x") }, { QStringLiteral("state"), state } } },
        { QStringLiteral("/zvoa/done"), {} },
        { dashboardPath, {} },
        { QStringLiteral("/zvloud/updatesub"), {} },
        { QStringLiteral("/zvloud/buysub"), {} },
    };
    for (const auto &[path, query] : routes) {
        PeerSocket socket(peer);
        // True means the request was answered, and a 403 is an answer too, so refused peers are
        // told apart by the status line and not by this result.
        QVERIFY(handler.handleGet(&socket, path, query));
        const bool refused = socket.sent.startsWith("HTTP/1.1 403 ");
        QVERIFY2(refused != allowed, qPrintable(path + QLatin1Char(' ') + QString::fromLatin1(socket.sent.left(40))));
        QVERIFY(!socket.sent.contains("zvsim-ca-peer") || allowed);
        if (!allowed) {
            // Refused: nothing in the client moved.
            QCOMPARE(zvloudAuth->pendingLoginCount(), 1);
            QCOMPARE(updateSub.size(), 0);
        }
    }
    if (!allowed) {
        // The hand-over is still good for the loopback browser.
        browser->fetch(local(dashboardPath));
        // The refused request for this same path came before, so a 200 with the token shows that
        // it did not count as the one permitted use.
        QCOMPARE(browser->statuses.last(), 200);
        QVERIFY(browser->bodies.last().contains("value='zvsim-ca-peer'"));
    } else {
        // The redirect with the valid state took the one pending login, and the updatesub route
        // emitted its signal once.
        QCOMPARE(zvloudAuth->pendingLoginCount(), 0);
        QCOMPARE(updateSub.size(), 1);
    }
}

void TestZvloudAuthServerHandler::redirectPages_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("unknown state") << "?code=abc&state=zvnotissued" << QByteArray("Wronge state!\n");
    // The query decodes to <b>bad</b>, which must come back with its angle brackets escaped, so
    // the browser shows it as text.
    QTest::newRow("error with markup") << "?error=%3Cb%3Ebad%3C%2Fb%3E"
                                       << QByteArray("Error: &lt;b&gt;bad&lt;/b&gt;\n");
    QTest::newRow("nothing") << "" << QByteArray("No code!\n");
}

// A login is left pending first, so a bad redirect that dropped it would show in the count.
void TestZvloudAuthServerHandler::redirectPages()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, line);
    grantState();
    browser->fetch(local(QStringLiteral("/zvoa") + query));
    // Error pages also go out with status 200, so the title is what marks them as errors.
    QCOMPARE(browser->statuses.last(), 200);
    QVERIFY(browser->bodies.last().contains("<title>OAuth Error</title>"));
    QVERIFY2(browser->bodies.last().contains(line), browser->bodies.last().constData());
    QCOMPARE(zvloudAuth->pendingLoginCount(), 1); // nothing changed
    // "/zvoa/" is no route of ours.
    browser->fetch(local(QStringLiteral("/zvoa/") + query));
    QVERIFY(!browser->bodies.last().contains("OAuth"));
}

// Two logins are pending at once, and the second is answered first, to show what accepting one
// state does to the other.
void TestZvloudAuthServerHandler::stateAcceptedOnceAndExpires()
{
    // Stands in for the time the states are judged by, so ten minutes pass without waiting.
    TestClock clock;
    const QString first = grantState();
    const QString second = grantState();
    QSignalSpy errors(zvloudAuth.data(), &ZvloudAuth::requestError);
    browser->fetch(local(QStringLiteral("/zvoa?code=zvsim-code-fake&state=") + second));
    // The redirect is answered before the code has been exchanged, so a bad code still gets a 303
    // here and its failure arrives later through requestError.
    QCOMPARE(browser->statuses.last(), 303);
    QCOMPARE(zvloudAuth->pendingLoginCount(), 0);
    // The other state went with it, and the same redirect again is refused.
    browser->fetch(local(QStringLiteral("/zvoa?code=zvsim-code-fake&state=") + first));
    QVERIFY(browser->bodies.last().contains("Wronge state!"));
    browser->fetch(local(QStringLiteral("/zvoa?code=zvsim-code-fake&state=") + second));
    QVERIFY(browser->bodies.last().contains("Wronge state!"));
    QTRY_COMPARE(errors.size(), 1); // the fake code is refused by the site

    // An unanswered state lapses after ten minutes.
    const QString late = grantState();
    // This is exactly 600,000 ms, so the limit itself already counts as lapsed.
    clock.advance(10 * 60 * 1000);
    browser->fetch(local(QStringLiteral("/zvoa?code=zvsim-code-fake&state=") + late));
    QVERIFY(browser->bodies.last().contains("Wronge state!"));
    QCOMPARE(zvloudAuth->pendingLoginCount(), 0);
}

// An address works once, and only the latest one works. The order matters: the second address must
// still be unused when the first one and the bare prefix are tried.
void TestZvloudAuthServerHandler::dashboardHandOver()
{
    zvloudAuth->openCloudDashboard();
    zvloudAuth->openCloudDashboard(); // voids the first address
    QCOMPARE(browser->opened.size(), 2);
    const QUrl first = browser->opened.at(0);
    const QUrl second = browser->opened.at(1);
    QCOMPARE(first.host(), QStringLiteral("127.0.0.1"));
    QVERIFY(first.path().startsWith(QLatin1String("/zvloud/settoken_")));
    QVERIFY(first != second);
    browser->fetch(first);
    QCOMPARE(browser->statuses.last(), 403);
    // The prefix without a token is tried while a hand-over is pending, so an empty token must not
    // match it.
    browser->fetch(local(QStringLiteral("/zvloud/settoken_")));
    QCOMPARE(browser->statuses.last(), 403);
    QCOMPARE(browser->bodies.last(), QByteArray("Not Allowed\r\n"));
    // Without a login the hand-over posts an empty token.
    browser->fetch(second);
    QCOMPARE(browser->statuses.last(), 200);
    const QByteArray page = browser->bodies.last();
    QVERIFY(page.contains("<input type='hidden' name='zv_token' value=''>"));
    QVERIFY(page.contains(fixture->simulator.url().toEncoded() + "/auth/kalveroapp"));
    browser->fetch(second);
    QCOMPARE(browser->statuses.last(), 403);

    // With a login: the token goes in the page once, which no cache keeps.
    zvloudAuth->setAccessToken(QStringLiteral("zvsim-ca-handed"), true);
    zvloudAuth->openCloudDashboard();
    // A plain socket is used because the checks below need the header lines as they were sent.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, fixture->preview.serverPort());
    QVERIFY(socket.waitForConnected());
    socket.write("GET " + browser->opened.last().path().toLatin1() +
                 " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(fixture->preview.serverPort()) + "\r\n\r\n");
    QByteArray answer;
    // readAll() empties the socket's buffer, so each try has to append to what came before until
    // the end of the script has arrived.
    QTRY_VERIFY((answer += socket.readAll()).contains("</script>"));
    QVERIFY(answer.contains("Cache-Control: no-store\r\n"));
    QVERIFY(answer.contains("Referrer-Policy: no-referrer\r\n"));
    QVERIFY(answer.contains("value='zvsim-ca-handed'"));
}

void TestZvloudAuthServerHandler::subscriptionRoutes()
{
    // A hostile label reaches the form as text.
    fixture->simulator.addAccount(
        { { QStringLiteral("_id"), QStringLiteral("acc-x") },
          { QStringLiteral("accountName"), QStringLiteral("x") },
          { QStringLiteral("accountLabel"), QStringLiteral("'><script>alert(1)</script>") } });
    const ZvAsyncProgressSPtr login =
        zvloudAuth->postZvloud(QStringLiteral("/api/login"), R"({"username":"ada","password":"an+d & more"})");
    QVERIFY(waitFinished(login));
    zvloudAuth->setAccessToken(login->returnJson().object().value(QStringLiteral("token")).toString(), true);
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    zvapi->setCurrentAccount(zvapi->findAccount(QStringLiteral("acc-x")));
    browser->fetch(local(QStringLiteral("/zvloud/buysub")));
    const QByteArray page = browser->bodies.last();
    // Both spellings stand for the same quote character in HTML, so either one is accepted.
    QVERIFY(page.contains("name='account_label' value='&#39;&gt;&lt;script&gt;alert(1)&lt;/script&gt;'") ||
            page.contains("name='account_label' value='&apos;&gt;&lt;script&gt;alert(1)&lt;/script&gt;'"));
    QVERIFY(!page.contains("<script>alert"));
    QVERIFY(page.contains(
        QStringLiteral("value='http://127.0.0.1:%1/zvloud/updatesub'").arg(fixture->preview.serverPort()).toLatin1()));
    QVERIFY(page.contains(fixture->simulator.url().toEncoded() + "/cloud-account/"));

    // The callback matches as a prefix; the refresh runs on the GUI thread.
    fixture->simulator.clearLog();
    QSignalSpy limits(zvapi.data(), &ZvloudApi::accountLimitUpdated);
    bool onGuiThread = true;
    connect(zvapi.data(), &ZvloudApi::accountLimitUpdated, this,
            [&onGuiThread] { onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread(); });
    browser->fetch(local(QStringLiteral("/zvloud/updatesub-and-more?x=1")));
    QCOMPARE(browser->bodies.last(), QByteArray("ok\r\n"));
    // (A client may send the callback again on a fresh connection: each one refreshes.)
    QTRY_VERIFY(limits.size() >= 1);
    QVERIFY(onGuiThread);
    const QStringList paths = fixture->simulator.requestPaths();
    QCOMPARE(paths.value(0), QStringLiteral("/api/account/acc-x/updatesub"));
    // Position 0 is the updatesub request, and a missing path gives -1, so a value above 0 means
    // the limits were asked for afterwards.
    QVERIFY(paths.indexOf(QStringLiteral("/api/account/acc-x/limits")) > 0);
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/account/acc-x/limits")),
                 fixture->simulator.countOf(QStringLiteral("/api/account/acc-x/updatesub")));
}

// False tells the caller that nothing was answered. An unconnected socket and a null pointer get
// the same result.
void TestZvloudAuthServerHandler::closedSocketGetsNothing()
{
    ZvloudAuthServerHandler handler(zvloudAuth.data());
    QTcpSocket closed;
    QVERIFY(!handler.handleGet(&closed, QStringLiteral("/zvoa/done"), {}));
    QVERIFY(!handler.handleGet(nullptr, QStringLiteral("/zvoa/done"), {}));
}

void TestZvloudAuthServerHandler::loginWithServerOnEveryAddress()
{
    ZvHttpServer everywhere;
    everywhere.setLocalOnly(false);
    // Port 0 lets the system pick a free one, which serverPort() then reports.
    QVERIFY(everywhere.listen(QHostAddress::Any, 0));
    zvloudAuth->setServer(&everywhere);
    QVERIFY(!fixture->preview.handlers().contains(nullptr));
    // Moving zvloudAuth to another server must take its handler off the old one, leaving no null
    // entry behind.
    QCOMPARE(fixture->preview.handlers().size(), 0);
    browser->walk = true;
    QSignalSpy authenticated(zvloudAuth.data(), &ZvloudAuth::zevrinAuthenticated);
    zvloudAuth->grant();
    QTRY_COMPARE(authenticated.size(), 1);
    // Although the server listens on every address, the redirect has to name 127.0.0.1. It travels
    // inside a query, so it is compared in percent-encoded form.
    QVERIFY(browser->opened.last().toString().contains(
        QUrl::toPercentEncoding(QStringLiteral("http://127.0.0.1:%1/zvoa").arg(everywhere.serverPort()))));
    // The server is a local of this test, so zvloudAuth is pointed back before it goes out of
    // scope.
    zvloudAuth->setServer(&fixture->preview);
}

QTEST_MAIN(TestZvloudAuthServerHandler)
#include "tst_zvloudauthserverhandler.moc"
