// Hostile answers of the cloud: each is refused with its own message, and what the client holds
// meanwhile stays within its bounds.

#include "cloud/zvcloudreply.h"
#include "cloud/zvloudauth.h"
#include "simulator/cloudtesting.h"
#include "support/testsettings.h"
#include "webserver/zvhttpserverhandler.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// Sends oversized, endless, redirecting and malformed answers from a simulated cloud to the client
// and checks that each one is refused within bounds of memory and time. init() makes a simulator
// and a client for each data row and resets the count of held bytes. hostileAnswers() scripts one
// answer, sends either a password login or an API request, and then checks the message, the bytes
// held and what the server could still send. The two other tests check that a header with line
// breaks stops a request and which redirects may be followed.
class TestZvCloudHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hostileAnswers_data();
    void hostileAnswers();
    void unsafeHeaderIsNotSent();
    void redirectRule_data();
    void redirectRule();

private:
    // The client is built on the fixture's preview, so the fixture has to outlive it. The members
    // are destroyed in reverse order of declaration, which fits only while auth stands second.
    QScopedPointer<CloudFixture> fixture;
    QScopedPointer<ZvloudAuth> auth;
};

void TestZvCloudHostile::initTestCase()
{
    // The signal spies store the error argument as a QVariant, which needs the type to be
    // registered.
    qRegisterMetaType<QNetworkReply::NetworkError>();
    LogCatcher::install();
}

void TestZvCloudHostile::init()
{
    fixture.reset(new CloudFixture);
    auth.reset(new ZvloudAuth(&fixture->preview));
    // The peak is shared by all replies, so without this a row would be judged by the largest
    // answer before it.
    ZvCloudReply::resetPeakHeldBytes();
}

void TestZvCloudHostile::cleanup()
{
    // unsafeHeaderIsNotSent() replaces this provider. It is put back here and not in the test,
    // because a failing QVERIFY leaves the test early.
    ZvHttpServerHandler::setVersionTextProvider([] { return QStringLiteral("Rundivo 4.0test/77"); });
    auth.reset();
    fixture.reset();
}

void TestZvCloudHostile::hostileAnswers_data()
{
    QTest::addColumn<bool>("login"); // the password grant, else a GET of the API
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("fillBytes");
    QTest::addColumn<int>("trickleMs");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("message");
    // The most bytes of an answer the client may hold at once. The limit depends on the kind of
    // answer: API, token or error body.
    QTest::addColumn<qint64>("maxHeld");
    QTest::addColumn<bool>("noLength");
    QTest::addColumn<bool>("chunked");

    const qint64 json = ZvCloudReply::JsonAnswerBytes;
    const qint64 token = ZvCloudReply::TokenAnswerBytes;
    // The cast comes before the shift because 3 << 30 is 3221225472, which does not fit into a
    // 32-bit int.
    QTest::newRow("3 GiB answer") << false << 200 << QByteArray("{") << (qint64(3) << 30) << 0 << QByteArray()
                                  << "larger than" << json << false << false;
    // Counted as it is read: no length to judge it by beforehand.
    QTest::newRow("3 GiB answer without a length") << false << 200 << QByteArray("{") << (qint64(3) << 30) << 0
                                                   << QByteArray() << "larger than" << json << true << false;
    QTest::newRow("100 MB error body") << false << 500 << QByteArray(R"({"error":")") << (qint64(100) << 20) << 0
                                       << QByteArray() << "Simulated" << ZvCloudReply::ErrorBodyBytes << false << false;
    // Spaces are valid before a JSON value, so nothing in the body gives a reason to stop early.
    // At 12.8 s for the whole trickle, 50 ms a step makes 256 steps of 16 bytes.
    QTest::newRow("trickle past the deadline") << false << 200 << QByteArray(4096, ' ') << qint64(0) << 50
                                               << QByteArray() << "whole answer within" << json << false << false;
    QTest::newRow("redirect to another host")
        << false << 302 << QByteArray() << qint64(0) << 0 << QByteArray("https://elsewhere.example.test/api/user/me")
        << "elsewhere.example.test" << json << false << false;
    // Only https is followed, even within the origin.
    QTest::newRow("redirect within the origin over http")
        << false << 307 << QByteArray() << qint64(0) << 0 << QByteArray("/api/elsewhere") << "not followed" << json
        << false << false;
    QTest::newRow("3xx without an address") << false << 300 << QByteArray("{}") << qint64(0) << 0 << QByteArray()
                                            << "redirect (300)" << json << false << false;
    QTest::newRow("token answer of 50 MB")
        << true << 200 << QByteArray(R"({"token_type":"Bearer","access_token":")") << (qint64(50) << 20) << 0
        << QByteArray() << "larger than" << token << false << false;
    // A request with a body, refused at once: nothing more is read of it.
    QTest::newRow("chunked 1 GiB token answer")
        << true << 200 << QByteArray(R"({"token_type":"Bearer","access_token":")") << (qint64(1) << 30) << 0
        << QByteArray() << "larger than" << token << false << true;
    // In the raw string \r\n are plain characters, so the JSON is valid. Only the parser turns
    // them into a real line break, so the token has to be checked after parsing.
    QTest::newRow("token with CR LF")
        << true << 200
        << QByteArray(R"({"token_type":"Bearer","access_token":"zvsim-sa-x\r\nX-Injected: 1","expires_in":60})")
        << qint64(0) << 0 << QByteArray() << "no usable token" << token << false << false;
    // One character over the limit, in an otherwise well-formed answer, so the length of the token
    // is the only reason to refuse it.
    QTest::newRow("token past its length")
        << true << 200
        << QByteArray(R"({"token_type":"Bearer","access_token":")") +
               QByteArray(ZvCloudReply::MaxTokenLength + 1, 'a') + R"(","expires_in":60})"
        << qint64(0) << 0 << QByteArray() << "no usable token" << token << false << false;
}

void TestZvCloudHostile::hostileAnswers()
{
    QFETCH(bool, login);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, fillBytes);
    QFETCH(int, trickleMs);
    QFETCH(QByteArray, location);
    QFETCH(QString, message);
    QFETCH(qint64, maxHeld);
    QFETCH(bool, noLength);
    QFETCH(bool, chunked);

    // The short deadline is for the trickle only. With 20 s in the other rows the size or the
    // content ends the request, and the 30 s wait below is longer than both.
    ZvloudAuth::setTransferTimeoutForTesting(trickleMs ? 500 : 20000);
    ZvCloudSimulator::Script script;
    script.status = status;
    script.body = body;
    script.fillBytes = fillBytes;
    script.trickleMs = trickleMs;
    script.noLength = noLength;
    script.chunked = chunked;
    if (!location.isEmpty())
        script.headers = { { "Location", location } };
    const QString path = login ? QStringLiteral("/oauth/token") : QStringLiteral("/api/user/me");
    fixture->simulator.script(path, script);
    auth->setAccessToken(QStringLiteral("zvsim-ca-hostile"), true);
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    // VmHWM is the highest resident memory of the process so far. It only rises, so the growth is
    // the difference from a value taken before the request.
    const qint64 peakBefore = statusKiB("VmHWM");
    QElapsedTimer clock;
    clock.start();

    const ZvAsyncProgressSPtr progress = login ? auth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("pw"))
                                               : auth->getZvloud(QStringLiteral("/api/user/me"));
    QVERIFY(waitFinished(progress, 30000));
    QVERIFY(!progress->success);
    // The text may be in the progress object or in the signal. All places are joined, so the row
    // passes wherever its message turns up.
    QStringList shown{ progress->errorString, progress->returnValue.toString() };
    for (const QList<QVariant> &error : std::as_const(errors)) {
        shown << error.at(1).toString();
        // The error box's details: an excerpt, never the whole body.
        QVERIFY(error.at(2).toString().size() <= ZvCloudReply::ExcerptChars + 200);
    }
    QVERIFY2(shown.join(QLatin1Char('|')).contains(message), qPrintable(shown.join(QLatin1Char('|'))));
    if (trickleMs)
        QVERIFY2(clock.elapsed() < 4000, "the trickle would take 12.8 s"); // the deadline, not the body, ends it
    // A refused token answer must not leave the client signed in at the site.
    QVERIFY(!auth->isConnected(false));
    QVERIFY(ZvCloudReply::peakHeldBytes() <= maxHeld);
    // Past the bound the connection is closed: what the server goes on sending is never read. (The
    // rest of an error body is read and dropped, within the deadline.)
    if (fillBytes > 0 && status < 400) {
        const qint64 filled = fixture->simulator.filledBytes();
        QTest::qWait(1000);
        const qint64 more = fixture->simulator.filledBytes() - filled;
        // The shift binds tighter than the comparison, so the limit is 16 MiB, or 16777216 bytes.
        // It allows for data already under way in buffers, while a connection left open would
        // carry far more of a body of 3 GiB.
        QVERIFY2(more < 16 << 20, qPrintable(QStringLiteral("%1 bytes sent after the refusal").arg(more)));
    }
    // Where no value could be read the check is left out. The limit is 64 * 1024 KiB, or 64 MiB,
    // far below the size of the largest bodies.
    if (peakBefore > 0)
        QVERIFY2(statusKiB("VmHWM") - peakBefore < 64 * 1024,
                 qPrintable(QStringLiteral("peak grew by %1 KiB").arg(statusKiB("VmHWM") - peakBefore)));
    // The address of the redirect within the origin must never have been requested, even if the
    // message was right.
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/elsewhere")), 0);
}

void TestZvCloudHostile::unsafeHeaderIsNotSent()
{
    // A value holding CR LF would add header lines of its own: the request is not sent at all.
    QVERIFY(!auth->setAccessToken(QStringLiteral("zvsim-ca-a\r\nX-Injected: 1"), true));
    QVERIFY(!auth->isConnected(true));
    // The second way into a header: the version text becomes part of the User-Agent, which is
    // checked when the request is built.
    ZvHttpServerHandler::setVersionTextProvider([] { return QStringLiteral("Rundivo\r\nX-Injected: 1"); });
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    const ZvAsyncProgressSPtr progress = auth->getZvloud(QStringLiteral("/api/user/me"));
    QVERIFY(waitFinished(progress));
    QVERIFY(!progress->success);
    QVERIFY2(progress->errorString.contains(QLatin1String("User-Agent header holds control characters")),
             qPrintable(progress->errorString));
    QCOMPARE(errors.size(), 1);
    // An error alone would not prove that nothing was sent, so the simulator's own count is
    // checked as well.
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/user/me")), 0);
}

void TestZvCloudHostile::redirectRule_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("follow");
    const QString cloud = QStringLiteral("https://api.cloud.example.test/api/user/me");
    // Neither the case of the host name nor a port 443 written out makes a different origin. The
    // rows that follow each change one part and must be refused.
    QTest::newRow("same origin over https") << cloud << "https://API.cloud.example.test/v2/me" << true;
    QTest::newRow("explicit default port") << cloud << "https://api.cloud.example.test:443/v2" << true;
    QTest::newRow("other host") << cloud << "https://cloud.example.test/v2" << false;
    QTest::newRow("other port") << cloud << "https://api.cloud.example.test:8443/v2" << false;
    QTest::newRow("down to http") << cloud << "http://api.cloud.example.test/v2" << false;
    QTest::newRow("user info") << cloud << "https://u:p@api.cloud.example.test/v2" << false;
    // Scheme, host and port all match here, yet the redirect is refused because the target is not
    // https.
    QTest::newRow("http loopback") << "http://127.0.0.1:5/a"
                                   << "http://127.0.0.1:5/b" << false;
}

void TestZvCloudHostile::redirectRule()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, follow);
    // The rule is called directly with two addresses, so the https cases need no server.
    QCOMPARE(ZvCloudReply::mayFollow(QUrl(from), QUrl(to)), follow);
}

QTEST_MAIN(TestZvCloudHostile)
#include "tst_zvcloudhostile.moc"
