// The cloud's login client: stored form, requests and their replies, and every token flow,
// all against the loopback cloud simulator.

#include "cloud/gui/zvcloudconnection.h"
#include "cloud/zvcloudaddresses.h"
#include "cloud/zvloudauth.h"
#include "simulator/cloudtesting.h"
#include "support/testsettings.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// Runs a login client against a simulated cloud on this computer and compares what the client
// sends, stores and signals with what each case expects. Before each test or data row, init builds
// a fixture and a client bound to its preview server; cleanup takes them down again. A test
// usually scripts an answer, starts a request and lets the event loop run until the returned
// progress object finishes, then looks at signal spies and at the simulator's log. In token calls
// the boolean picks the pair: false for the maker site's tokens, true for the cloud's.
class TestZvloudAuth : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test gives these first three slots a special role: initTestCase runs once before the
    // others, init and cleanup run around each test function and each of its data rows. A slot
    // ending in _data fills the table for the slot of the same name and is not run as a test
    // itself.
    void initTestCase();
    void init();
    void cleanup();
    void addressesFromSettings_data();
    void addressesFromSettings();
    void tokenRequestsFollowNoRedirect();
    void storedFormRoundTrip_data();
    void storedFormRoundTrip();
    void requestHeadersAsReceived();
    void handleReply_data();
    void handleReply();
    void refusedPort();
    void answerTimes_data();
    void answerTimes();
    void grantAddress();
    void grantStatesAndVerifiersDiffer();
    void codeFlowEndToEnd();
    void refusedCodeExchangeRaisesError_data();
    void refusedCodeExchangeRaisesError();
    void clientSecretSentWhenSet();
    void tokenReplyEdgeCases();
    void checkRefreshUsesClock();
    void passwordGrant_data();
    void passwordGrant();
    void passwordGrantRefusedDetails();
    void refreshFailures();
    void revokeSendsTokenInBodyOnly();
    void failingRevoke();
    void revokeLeavesALaterLogin_data();
    void revokeLeavesALaterLogin();
    void cloudRefresh();
    void cloudRefreshInvalidGrantForgetsToken();
    void lateCloudRefreshLeavesTheSession_data();
    void lateCloudRefreshLeavesTheSession();

private:
    // Declared before auth, so that even plain member destruction, which goes in reverse order,
    // ends the client before the fixture whose preview server it points to.
    QScopedPointer<CloudFixture> fixture;
    QScopedPointer<ZvloudAuth> auth;
    // Logs in with the password grant and the cloud exchange; both token pairs set.
    void logInFully();
};

void TestZvloudAuth::initTestCase()
{
    // Signal spies keep arguments as QVariant, so the enum that requestError carries first must be
    // known to the meta-type system. refusedPort reads it back from there.
    qRegisterMetaType<QNetworkReply::NetworkError>();
    LogCatcher::install();
}

void TestZvloudAuth::init()
{
    // reset() receives an object that is already constructed and deletes the old one afterwards.
    // As cleanup has emptied both pointers, two fixtures never overlap here.
    fixture.reset(new CloudFixture);
    auth.reset(new ZvloudAuth(&fixture->preview));
}

void TestZvloudAuth::cleanup()
{
    // The clock is set on the class and not on one client, so a test's clock would otherwise
    // outlive its client and shift expiry times in the next test.
    ZvloudAuth::setClockForTesting({});
    // The client goes first because it was given the address of the fixture's preview server.
    auth.reset();
    fixture.reset();
}

// Works in two steps: the password grant fills the site pair, then that login is exchanged for
// cloud tokens. A failing QVERIFY returns from this helper only; the failure is recorded, but the
// calling test carries on with its next line.
void TestZvloudAuth::logInFully()
{
    QVERIFY(waitFinished(auth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    QVERIFY(auth->isConnected(false));
    const ZvAsyncProgressSPtr exchange = auth->requestApiToken();
    QVERIFY(waitFinished(exchange));
    const QJsonObject tokens = exchange->returnJson().object();
    // The exchange's reply is read here and both cloud tokens are stored by hand, under the names
    // the JSON gives them. The site pair stays as it was, which lets later tests drop one pair and
    // look at the other.
    auth->setAccessToken(tokens.value(QStringLiteral("token")).toString(), true);
    auth->setRefreshToken(tokens.value(QStringLiteral("refreshToken")).toString(), true);
    QVERIFY(auth->isConnected(true));
}

// An empty api column means that the address is refused: the client then gets no address at all,
// and the told column holds the reason the user must still see.
void TestZvloudAuth::addressesFromSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("api");
    // What the user is told when nothing can be reached at the address.
    QTest::addColumn<QString>("told");
    QTest::newRow("unset: the https default")
        << QString() << QStringLiteral("https://api.zevrin.cloud") << QStringLiteral("https://api.zevrin.cloud");
    QTest::newRow("https, trailing slash dropped")
        << QStringLiteral("https://cloud.example.test/") << QStringLiteral("https://cloud.example.test")
        << QStringLiteral("https://cloud.example.test");
    QTest::newRow("http on loopback") << QStringLiteral("http://127.0.0.1:5") << QStringLiteral("http://127.0.0.1:5")
                                      << QStringLiteral("http://127.0.0.1:5");
    QTest::newRow("http elsewhere: refused, saying why")
        << QStringLiteral("http://cloud.example.test") << QString()
        << QStringLiteral("http://cloud.example.test was refused: an address outside this computer must use https");
    QTest::newRow("another scheme: refused") << QStringLiteral("file:///etc") << QString()
                                             << QStringLiteral("file:///etc was refused: it must be an https address");
}

void TestZvloudAuth::addressesFromSettings()
{
    QFETCH(QString, setting);
    QFETCH(QString, api);
    QFETCH(QString, told);
    QSettings settings;
    // The key is removed, not set to an empty string, so that the first row tests a setting that
    // does not exist.
    if (setting.isEmpty())
        settings.remove(QStringLiteral("zvloud/api_url"));
    else
        settings.setValue(QStringLiteral("zvloud/api_url"), setting);
    QCOMPARE(ZvCloudAddresses::api(), api);
    // For the refused rows api() is empty, so the text must name the configured address although
    // the argument does not contain it.
    const QString text = ZvCloudConnection::unreachableText(ZvCloudAddresses::api());
    QVERIFY2(text.contains(told), qPrintable(text));
    // Holds for the unset row too, since the default address counts as one, and for refused rows,
    // where a setting exists but is not accepted.
    QVERIFY(!text.contains(QLatin1String("not set")));
}

void TestZvloudAuth::tokenRequestsFollowNoRedirect()
{
    // A moved answer must not take the token to the address it names.
    ZvCloudSimulator::Script moved;
    moved.status = 302;
    // The target lies on the simulator itself, so a redirect that was followed would show up in
    // its request count instead of vanishing elsewhere.
    moved.headers = { { "Location", fixture->simulator.url().toEncoded() + "/api/elsewhere" } };
    fixture->simulator.script(QStringLiteral("/api/moved"), moved);
    fixture->simulator.script(QStringLiteral("/api/auth/refreshtoken"), moved);
    auth->setAccessToken(QStringLiteral("zvsim-ca-moving"), true);
    auth->setRefreshToken(QStringLiteral("zvsim-cr-moving"), true);
    const ZvAsyncProgressSPtr request = auth->getZvloud(QStringLiteral("/api/moved"));
    QVERIFY(waitFinished(request));
    // The redirect is the final answer: the caller sees 302 and not the status of the target.
    QCOMPARE(request->httpStatus, 302);
    const ZvAsyncProgressSPtr refresh = auth->refreshAccessZvloudToken();
    QVERIFY(waitFinished(refresh));
    QVERIFY(!refresh->success);
    // One count covers both requests, the plain GET and the token refresh, as both were scripted
    // with the same target.
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/elsewhere")), 0);
}

void TestZvloudAuth::storedFormRoundTrip_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("empty") << QString();
    QTest::newRow("short") << QStringLiteral("zvsim-sr-abc");
    // 44 and 45 bytes lie on either side of the pad's length: the first uses the pad exactly once,
    // the second needs its first byte again.
    QTest::newRow("44 bytes") << QString(44, QLatin1Char('x'));
    QTest::newRow("45 bytes") << QString(45, QLatin1Char('y'));
    // What a header may carry; anything else is refused before it is kept.
    QString printable;
    // Runs from 0x21 to 0x7e, which is 94 characters, without the blank and without DEL. That is
    // longer than two lengths of the pad (88), so the wrap is met twice.
    for (char c = 0x21; c < 0x7f; ++c)
        printable += QLatin1Char(c);
    QTest::newRow("every printable character") << printable;
}

void TestZvloudAuth::storedFormRoundTrip()
{
    QFETCH(QString, token);
    auth->setRefreshToken(token, false);
    const QString stored = auth->refreshTokenSecured(false);
    QCOMPARE(stored.isEmpty(), token.isEmpty());
    // Left out for the empty token, because every string contains the empty string and the check
    // would fail.
    if (!token.isEmpty())
        QVERIFY(!stored.contains(token));
    ZvloudAuth other(nullptr);
    // Saved from the site slot and loaded into the cloud slot of a second client: the stored form
    // does not depend on the slot or on the object that made it. The next two checks show that the
    // flag alone decided where it went.
    other.setRefreshTokenSecured(stored, true);
    QCOMPARE(other.refreshToken(true), token);
    QVERIFY(other.refreshToken(false).isEmpty());
    // The pad repeats: byte 44 meets pad byte 0, as byte 0 does.
    const QByteArray zeros(45, '\0');
    // Merging zero bytes lays the pad bare, so that its repetition can be read directly. Merging
    // that result again must give the zeros back, which means the operation is its own inverse.
    const QByteArray pad = ZvloudAuth::mergePad(zeros);
    QCOMPARE(pad.at(44), pad.at(0));
    QCOMPARE(ZvloudAuth::mergePad(pad), zeros);
}

void TestZvloudAuth::requestHeadersAsReceived()
{
    // Both pairs get a token, with different values, so the Authorization check below proves that
    // an API request takes the cloud's token and not the site's.
    auth->setAccessToken(QStringLiteral("zvsim-ca-given"), true);
    auth->setAccessToken(QStringLiteral("zvsim-sa-given"), false);
    QVERIFY(waitFinished(auth->getZvloud(QStringLiteral("/api/account/list"))));
    const auto headers = fixture->simulator.lastHeaders(QStringLiteral("/api/account/list"));
    // Header names do not depend on case in HTTP, so they are lowered before the lookup; the
    // values stay untouched.
    QMap<QByteArray, QByteArray> byName;
    for (const auto &[name, value] : headers)
        byName.insert(name.toLower(), value);
    QCOMPARE(byName.value("authorization"), QByteArray("Bearer zvsim-ca-given"));
    QCOMPARE(byName.value("content-type"), QByteArray("application/json"));
    QCOMPARE(byName.value("user-agent"), ZvHttpServerHandler::versionText().toUtf8());
    // An empty token still sends the word and its blank.
    auth->setAccessToken(QString(), true);
    QCOMPARE(auth->createRequest(QUrl(QStringLiteral("http://127.0.0.1/")), true).rawHeader("Authorization"),
             QByteArray("Bearer "));
}

// The rows separate three results that do not move together: whether the request succeeded,
// whether requestError was raised, and whether the cloud token survived. ignoreClientErrors
// affects only the signal. The details column is given as plain literals, which Qt Test stores as
// QString.
void TestZvloudAuth::handleReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ignoreClientErrors");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("signalled");
    QTest::addColumn<QString>("details");
    QTest::addColumn<bool>("tokenKept");
    const QByteArray notFound = R"({"error":"Not found"})";
    QTest::newRow("404") << 404 << notFound << false << false << true << "Not found" << true;
    QTest::newRow("404 handled by caller") << 404 << notFound << true << false << false << "" << true;
    // A caller that handles client errors still gets the signal here, since 500 is a server error
    // and not one of the 4xx codes.
    QTest::newRow("500 handled by caller") << 500 << notFound << true << false << true << "Not found" << true;
    QTest::newRow("401") << 401 << notFound << false << false << true << "Not found" << false;
    // Silence does not save the token: 401 drops it whether or not the caller takes care of the
    // error.
    QTest::newRow("401 handled by caller") << 401 << notFound << true << false << false << "" << false;
    QTest::newRow("empty error body") << 500 << QByteArray() << false << false << true << "" << true;
    // The details come from the "error" member when it has text. Without that member, or when it
    // is empty as in the next row, the raw body stands in, and an empty body gives empty details.
    QTest::newRow("JSON without error") << 500 << QByteArray(R"({"message":"x"})") << false << false << true
                                        << R"({"message":"x"})" << true;
    QTest::newRow("empty error member") << 500 << QByteArray(R"({"error":""})") << false << false << true
                                        << R"({"error":""})" << true;
    // The status alone decides success. A body that is not JSON is still handed over as bytes,
    // while returnJson() gives a null document.
    QTest::newRow("non-JSON success") << 200 << QByteArray("plain words") << false << true << false << "" << true;
}

void TestZvloudAuth::handleReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ignoreClientErrors);
    QFETCH(bool, success);
    QFETCH(bool, signalled);
    QFETCH(QString, details);
    QFETCH(bool, tokenKept);
    ZvCloudSimulator::Script script;
    script.status = status;
    script.body = body;
    fixture->simulator.script(QStringLiteral("/api/scripted"), script);
    auth->setAccessToken(QStringLiteral("zvsim-ca-kept"), true);
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    const ZvAsyncProgressSPtr progress = auth->getZvloud(QStringLiteral("/api/scripted"));
    // Set after the request has been started, which works because the reply is handled from the
    // event loop, and that first runs in waitFinished below.
    progress->ignoreClientErrors = ignoreClientErrors;
    QVERIFY(waitFinished(progress));
    QCOMPARE(progress->success, success);
    QCOMPARE(progress->httpStatus, status);
    QCOMPARE(errors.size(), signalled ? 1 : 0);
    // Silent rows have no signal to look into; first() on the empty spy would be out of range.
    if (signalled)
        QCOMPARE(errors.first().at(2).toString(), details);
    if (success) {
        QCOMPARE(progress->returnValue.toByteArray(), body);
        QVERIFY(progress->returnJson().isNull());
    } else {
        // The whole body is kept for the caller even where the signal's details carry just the
        // "error" text. errorString must have words even when the server sent no body.
        QCOMPARE(progress->errorData, body);
        QVERIFY(!progress->errorString.isEmpty());
    }
    QCOMPARE(auth->isConnected(true), tokenKept);
}

void TestZvloudAuth::refusedPort()
{
    // The port is read while the simulator still listens. Once stopped, the same number is a port
    // where connections are refused, and the setting is written with it before the offline client
    // is made.
    const quint16 port = fixture->simulator.port();
    fixture->simulator.stop();
    QSettings().setValue(QStringLiteral("zvloud/api_url"), QStringLiteral("http://127.0.0.1:%1").arg(port));
    ZvloudAuth offline(nullptr);
    QSignalSpy errors(&offline, &ZvloudAuth::requestError);
    const ZvAsyncProgressSPtr progress = offline.getZvloud(QStringLiteral("/api/user/me"));
    // This flag must not hush the error: with no HTTP answer the status is 0, which is no client
    // error, so the signal is still expected once.
    progress->ignoreClientErrors = true;
    QVERIFY(waitFinished(progress));
    QVERIFY(!progress->success);
    QCOMPARE(progress->httpStatus, 0);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).value<QNetworkReply::NetworkError>(), QNetworkReply::ConnectionRefusedError);
}

void TestZvloudAuth::answerTimes_data()
{
    QTest::addColumn<bool>("stall");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("trickleMs");
    // The status is the one that arrived, even if the answer was never completed. In the row past
    // the deadline the headers got through with 200 before the body ran out of time, so status is
    // 200 and ok is false.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ok");
    // The unknown token gets 401: answered in full, or timed out (status 0).
    QTest::newRow("slow answer within the timeout") << false << 150 << 0 << 401 << false;
    QTest::newRow("body trickling within the deadline") << false << 0 << 10 << 200 << true;
    // The deadline is for the whole answer: bytes that keep moving do not hold it open.
    QTest::newRow("body trickling past the deadline") << false << 0 << 150 << 200 << false;
    // Here not even the headers come, so the request ends by the deadline alone and the status
    // stays 0.
    QTest::newRow("no answer at all") << true << 0 << 0 << 0 << false;
}

void TestZvloudAuth::answerTimes()
{
    QFETCH(bool, stall);
    QFETCH(int, delayMs);
    QFETCH(int, trickleMs);
    QFETCH(int, status);
    QFETCH(bool, ok);
    // Half a second for the whole answer, set before the request starts. The 150 ms delay and the
    // 80 ms trickle fit into it; the 1.2 s trickle and the stall do not.
    ZvloudAuth::setTransferTimeoutForTesting(500);
    ZvCloudSimulator::Script script;
    script.stall = stall;
    script.delayMs = delayMs;
    script.trickleMs = trickleMs;
    // The other rows leave status and body unset, so that the simulator answers by its own rules
    // and the unknown token gets its 401.
    if (trickleMs) {
        // 8 pieces: 80 ms in all, or 1.2 s, more than twice the deadline.
        script.status = 200;
        script.body = R"({"username":"ada","pad":")" + QByteArray(100, 'x') + R"("})";
    }
    fixture->simulator.script(QStringLiteral("/api/user/me"), script);
    auth->setAccessToken(QStringLiteral("zvsim-ca-unknown"), true);
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    const ZvAsyncProgressSPtr progress = auth->getZvloud(QStringLiteral("/api/user/me"));
    progress->ignoreClientErrors = true;
    // Far longer than the client's 500 ms, so that the client's own deadline ends the request and
    // not the test's patience.
    QVERIFY(waitFinished(progress, 5000));
    QCOMPARE(progress->httpStatus, status);
    // Reads as (status == 401 || ok) ? 0 : 1. The 401 is silent because the caller ignores client
    // errors and the complete answer is no error; both timeouts raise one signal.
    QCOMPARE(errors.size(), status == 401 || ok ? 0 : 1);
    QCOMPARE(progress->success, ok);
    if (ok)
        QCOMPARE(progress->returnValue.toByteArray(), script.body);
}

void TestZvloudAuth::grantAddress()
{
    // Has to exist before grant(), as it catches the address that would otherwise go to the real
    // browser. It only records here, since walk is not set.
    BrowserStandIn browser;
    auth->grant();
    QCOMPARE(browser.opened.size(), 1);
    const QUrl url = browser.opened.first();
    QCOMPARE(url.toString(QUrl::RemoveQuery), fixture->simulator.url().toString() + QStringLiteral("/oauth/authorize"));
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    QStringList names;
    for (const auto &item : items)
        names << item.first;
    // The order is compared too, and the numbered lookups below depend on it.
    QCOMPARE(names, QStringList({ "client_id", "redirect_uri", "response_type", "scope", "state", "code_challenge",
                                  "code_challenge_method" }));
    QCOMPARE(items.at(0).second, QString::fromLatin1(CloudFixture::ClientId));
    // The redirect goes to the preview server on this computer, so its port has to be the one the
    // fixture's server is really listening on.
    QCOMPARE(items.at(1).second, QStringLiteral("http://127.0.0.1:%1/zvoa").arg(fixture->preview.serverPort()));
    QCOMPARE(items.at(2).second, QStringLiteral("code"));
    QCOMPARE(items.at(3).second, QStringLiteral("email"));
    QCOMPARE(items.at(4).second.size(), 30);
    QVERIFY(items.at(4).second.startsWith(QLatin1String("zv")));
    // An S256 challenge is a SHA-256 digest in base64url without padding: 256 bits at 6 bits a
    // character need 42.7, so 43 characters.
    QCOMPARE(items.at(5).second.size(), 43);
    QCOMPARE(items.at(6).second, QStringLiteral("S256"));
    QCOMPARE(auth->pendingLoginCount(), 1);
}

void TestZvloudAuth::grantStatesAndVerifiersDiffer()
{
    BrowserStandIn browser;
    // No login is walked to its end, so each call adds one more pending login and one more
    // recorded address. A repeated state or challenge would make its set smaller than 1000.
    for (int i = 0; i < 1000; ++i)
        auth->grant();
    QSet<QString> states;
    QSet<QString> challenges;
    for (const QUrl &url : std::as_const(browser.opened)) {
        const QUrlQuery query(url);
        states.insert(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
        challenges.insert(query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded));
    }
    QCOMPARE(states.size(), 1000);
    QCOMPARE(challenges.size(), 1000); // distinct challenges: distinct verifiers
    QCOMPARE(auth->pendingLoginCount(), 1000);
}

void TestZvloudAuth::codeFlowEndToEnd()
{
    BrowserStandIn browser;
    browser.walk = true;
    QSignalSpy authenticated(auth.data(), &ZvloudAuth::zevrinAuthenticated);
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    auth->grant();
    auth->grant(); // either pending state works
    QTRY_COMPARE(authenticated.size(), 1);
    QCOMPARE(errors.size(), 0);
    // The three answers of a good login, in order: the site sends the browser back with a code
    // (302), the local server takes it and points to its closing page (303), and that page is
    // shown (200).
    QCOMPARE(browser.statuses.mid(0, 3), QList<int>({ 302, 303, 200 }));
    QCOMPARE(browser.locations.at(1), QByteArray("/zvoa/done"));
    QVERIFY(browser.bodies.at(2).contains("Success!"));
    QVERIFY(auth->isConnected(false));
    QCOMPARE(auth->pendingLoginCount(), 0); // acceptance cleared both states
    // The code exchange carried the verifier and no secret (the setting holds none).
    const auto form = fixture->simulator.lastFields(QStringLiteral("/oauth/token"));
    // The verifier is the secret half of the pair; the address opened in the browser held only the
    // challenge made from it.
    QCOMPARE(form.value(QStringLiteral("code_verifier")).size(), 43);
    QVERIFY(!form.contains(QStringLiteral("client_secret")));
    QVERIFY(fixture->simulator.violations().isEmpty());

    // The second walk (the other state) finds no pending login: the state is spent.
    QTRY_COMPARE(browser.statuses.size(), 5);
    QCOMPARE(browser.statuses.at(4), 200);
    QVERIFY(browser.bodies.at(4).contains("Wronge state!"));
    QCOMPARE(authenticated.size(), 1);

    // A replayed code is refused by the site.
    const QUrl redirect = QUrl::fromEncoded(browser.locations.at(0));
    const QString code = QUrlQuery(redirect).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(fixture->simulator.url().toString() + QStringLiteral("/oauth/token")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // Sent with a separate network manager, past the client, because the simulator's own refusal
    // is under test and the client's state must not change.
    QNetworkReply *replay = manager.post(request, "grant_type=authorization_code&code=" + code.toLatin1());
    QTRY_VERIFY(replay->isFinished());
    QVERIFY(replay->readAll().contains("invalid_grant"));
    delete replay;

    // The cloud tokens follow from the maker-site token.
    const ZvAsyncProgressSPtr exchange = auth->requestApiToken();
    QVERIFY(waitFinished(exchange));
    QVERIFY(exchange->success);
    QVERIFY(exchange->returnJson()
                .object()
                .value(QStringLiteral("token"))
                .toString()
                .startsWith(QLatin1String("zvsim-ca-")));
}

void TestZvloudAuth::refusedCodeExchangeRaisesError_data()
{
    // Two ways to fail: a reply with status 200 that the token parser turns down, and a plain
    // error status. Both must end in exactly one requestError and no login.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // A reply the client refuses used to leave the login waiting for ever.
    QTest::newRow("token type in lower case")
        << 200 << QByteArray(R"({"token_type":"bearer","access_token":"zvsim-sa-x"})");
    QTest::newRow("refused by the site") << 400 << QByteArray(R"({"error":"invalid_grant"})");
}

void TestZvloudAuth::refusedCodeExchangeRaisesError()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    BrowserStandIn browser;
    browser.walk = true;
    ZvCloudSimulator::Script refused;
    refused.status = status;
    refused.body = body;
    fixture->simulator.script(QStringLiteral("/oauth/token"), refused);
    QSignalSpy authenticated(auth.data(), &ZvloudAuth::zevrinAuthenticated);
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    auth->grant();
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(authenticated.size(), 0);
    QVERIFY(!auth->isConnected(false));
    // The details name the request but none of its credentials.
    const QString details = errors.first().at(2).toString();
    const auto form = fixture->simulator.lastFields(QStringLiteral("/oauth/token"));
    QCOMPARE(form.value(QStringLiteral("code_verifier")).size(), 43);
    for (const QString &name :
         { QStringLiteral("code"), QStringLiteral("code_verifier"), QStringLiteral("client_id") }) {
        // Also proves that the field was sent: for a missing field the value would be empty, and
        // every text contains the empty string, so the check would fail.
        QVERIFY2(!details.contains(form.value(name)), qPrintable(name));
        // Wants the name at the start, after "&" or after a line break, and nothing between "="
        // and the next "&" or the end. So "code=&" matches, "code=abc&" does not, and
        // "code_verifier=" is not taken for "code".
        QVERIFY2(details.contains(QRegularExpression(QStringLiteral("(^|&|\\n)%1=(&|$)").arg(name))),
                 qPrintable(details));
    }
    QVERIFY(details.contains(QLatin1String("redirect_uri=http://127.0.0.1:")));
    // The verifier's name comes last with its value blanked, while the grant type, which is no
    // credential, stays readable.
    QVERIFY(details.endsWith(QLatin1String("grant_type=authorization_code&code_verifier=")));
}

void TestZvloudAuth::clientSecretSentWhenSet()
{
    const QString secret = QStringLiteral("zvsim-secret-abcdefghij");
    fixture->simulator.setClient(QString::fromLatin1(CloudFixture::ClientId), secret);
    // Simulator and setting must hold the same secret, and the client is built anew below so that
    // it starts with the setting in place.
    QSettings().setValue(QStringLiteral("zvloud/client_secret"), secret);
    auth.reset(new ZvloudAuth(&fixture->preview));
    BrowserStandIn browser;
    browser.walk = true;
    QSignalSpy authenticated(auth.data(), &ZvloudAuth::zevrinAuthenticated);
    auth->grant();
    QTRY_COMPARE(authenticated.size(), 1);
    const auto form = fixture->simulator.lastFields(QStringLiteral("/oauth/token"));
    QCOMPARE(form.value(QStringLiteral("client_secret")), secret);
    // The password grant's Basic header carries it too (the simulator checks the pair).
    QVERIFY(waitFinished(auth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    // The spy counts on from the code flow, so the password login accounts for the second signal.
    QCOMPARE(authenticated.size(), 2);
    // codeFlowEndToEnd expects that no secret is sent, so the setting must not stay behind.
    QSettings().remove(QStringLiteral("zvloud/client_secret"));
}

void TestZvloudAuth::tokenReplyEdgeCases()
{
    // "Bearer" only in exact case; nothing changes otherwise.
    auth->setRefreshToken(QStringLiteral("old-refresh"), false);
    QVERIFY(!auth->parserTokens(R"({"token_type":"bearer","access_token":"a"})"));
    QVERIFY(!auth->parserTokens(R"({"token_type":"BEARER","access_token":"a"})"));
    // Valid JSON but an array and not an object, so there is no token type to find. The check that
    // follows shows that none of the three refused replies left an access token.
    QVERIFY(!auth->parserTokens("[]"));
    QVERIFY(!auth->isConnected(false));
    // No refresh token: the old one stays.
    QVERIFY(auth->parserTokens(R"({"token_type":"Bearer","access_token":"a","expires_in":60})"));
    QCOMPARE(auth->refreshToken(false), QStringLiteral("old-refresh"));
    QCOMPARE(auth->accessToken(false), QStringLiteral("a"));
}

void TestZvloudAuth::checkRefreshUsesClock()
{
    TestClock clock;
    QVERIFY(waitFinished(auth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    // The login itself used /oauth/token; without clearing the log it would be counted as a
    // refresh.
    fixture->simulator.clearLog();
    // No "expires_in": expired at once.
    QVERIFY(auth->parserTokens(R"({"token_type":"Bearer","access_token":"zvsim-sa-x"})"));
    QCOMPARE(auth->expiresIn(), clock.now());
    QVERIFY(waitFinished(auth->checkRefreshAccessToken(60, true)));
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/oauth/token")), 1);

    // Brings a new expiry, 1000 s after the clock's present time. It has no refresh token, so the
    // one held from before stays and can serve the refresh at the end.
    QVERIFY(auth->parserTokens(R"({"token_type":"Bearer","access_token":"zvsim-sa-x","expires_in":1000})"));
    fixture->simulator.clearLog();
    // 1,000,000 - 300,900 = 699,100 ms forward, which leaves 300.9 s, just more than the 300 s
    // margin asked for. One second more crosses it.
    clock.advance(1000 * 1000 - 300900); // 300.9 s left: no refresh
    ZvAsyncProgressSPtr kept = auth->checkRefreshAccessToken(300, true);
    QVERIFY(waitFinished(kept));
    // With enough time left the call still returns a progress object that finishes well, so
    // callers can wait on it without knowing whether a request was made.
    QVERIFY(kept->success);
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/oauth/token")), 0);
    clock.advance(1000); // 299.9 s left: refresh
    QVERIFY(waitFinished(auth->checkRefreshAccessToken(300, true)));
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/oauth/token")), 1);
}

void TestZvloudAuth::passwordGrant_data()
{
    QTest::addColumn<QString>("password");
    // These characters have a meaning in a form body. Sent unescaped, "+" would be read as a blank
    // and "&" would end the field, leaving "an d " as the password.
    QTest::newRow("plus, ampersand, blank") << QStringLiteral("an+d & more");
    QTest::newRow("percent and equals") << QStringLiteral("100%=sure?#");
}

void TestZvloudAuth::passwordGrant()
{
    QFETCH(QString, password);
    fixture->simulator.addUser({ QStringLiteral("grace"), password, QStringLiteral("acc-1") });
    QSignalSpy authenticated(auth.data(), &ZvloudAuth::zevrinAuthenticated);
    const ZvAsyncProgressSPtr progress = auth->getTokenWithUsername(QStringLiteral("grace"), password);
    QVERIFY(waitFinished(progress));
    QVERIFY(progress->success);
    QCOMPARE(authenticated.size(), 1);
    // Compares the field as the simulator decoded it, so an escaping left out or done twice would
    // show here.
    QCOMPARE(fixture->simulator.lastFields(QStringLiteral("/oauth/token")).value(QStringLiteral("password")), password);
    QVERIFY(auth->refreshToken(false).startsWith(QLatin1String("zvsim-sr-")));
    QVERIFY(auth->expiresIn() > QDateTime::currentDateTime());
}

void TestZvloudAuth::passwordGrantRefusedDetails()
{
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    const ZvAsyncProgressSPtr progress =
        auth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("wrong secret"));
    QVERIFY(waitFinished(progress));
    QVERIFY(!progress->success);
    QVERIFY(!progress->errorString.isEmpty()); // the login box shows it
    QCOMPARE(errors.size(), 1);
    const QString details = errors.first().at(2).toString();
    // The request is quoted with the user name readable and the password's value blanked, its name
    // still in place.
    QVERIFY2(details.endsWith(QLatin1String("username=ada&password=&grant_type=password")), qPrintable(details));
    QVERIFY(!details.contains(QLatin1String("wrong secret")));
}

void TestZvloudAuth::refreshFailures()
{
    // Nothing to refresh: it fails from the event loop, once the caller could listen.
    ZvAsyncProgressSPtr none = auth->refreshAccessToken(false);
    // Must be unfinished on return: a caller that connects to the object afterwards would miss an
    // end that had already happened.
    QVERIFY(!none->hasFinished);
    QVERIFY(waitFinished(none));
    QVERIFY(!none->success);

    // "invalid_grant": tokens gone, revoked(), no requestError.
    auth->setRefreshToken(QStringLiteral("zvsim-sr-unknown"), false);
    auth->setAccessToken(QStringLiteral("zvsim-sa-old"), false);
    QSignalSpy revoked(auth.data(), &ZvloudAuth::revoked);
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    ZvAsyncProgressSPtr rejected = auth->refreshAccessToken(false);
    QVERIFY(waitFinished(rejected));
    QVERIFY(!rejected->success);
    QCOMPARE(revoked.size(), 1);
    QCOMPARE(errors.size(), 0);
    QVERIFY(auth->refreshToken(false).isEmpty());
    QVERIFY(!auth->isConnected(false));

    // The site gone: tokens emptied, no revoked(); requestError unless silent.
    logInFully();
    fixture->simulator.stop();
    ZvAsyncProgressSPtr offline = auth->refreshAccessToken(false);
    QVERIFY(waitFinished(offline));
    QVERIFY(!offline->success);
    // The spies run through the whole test, so the count of 1 is still the one from the rejected
    // token: being offline adds no revoked(). The error count was 0 until now, so its 1 belongs to
    // this step.
    QCOMPARE(revoked.size(), 1);
    QCOMPARE(errors.size(), 1);
    QVERIFY(auth->refreshToken(false).isEmpty());
    QVERIFY(!auth->isConnected(false));
    QVERIFY(!auth->expiresIn().isValid());
}

void TestZvloudAuth::revokeSendsTokenInBodyOnly()
{
    logInFully();
    // Copied first, because revoke() leaves the client without it and the body and the simulator's
    // list are compared with it later.
    const QString refresh = auth->refreshToken(false);
    QSignalSpy revoked(auth.data(), &ZvloudAuth::revoked);
    auth->revoke();
    QTRY_COMPARE(revoked.size(), 1);
    QCOMPARE(fixture->simulator.lastBody(QStringLiteral("/oauth/revoke")),
             "{ \"token\":\"" + refresh.toLatin1() + "\" }");
    QVERIFY(fixture->simulator.violations().isEmpty());
    QVERIFY(!fixture->simulator.validTokens(QStringLiteral("sr")).contains(refresh));
    QVERIFY(auth->refreshToken(false).isEmpty());
    QVERIFY(!auth->isConnected(false));
    // Nothing left to revoke: nothing sent.
    const int sent = fixture->simulator.countOf(QStringLiteral("/oauth/revoke"));
    auth->revoke();
    // Lets the event loop run for a moment, so that a request sent by mistake would have time to
    // reach the simulator before the count is compared.
    QTest::qWait(50);
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/oauth/revoke")), sent);
}

void TestZvloudAuth::failingRevoke()
{
    logInFully();
    ZvCloudSimulator::Script broken;
    broken.status = 500;
    broken.body = R"({"error":"server_error"})";
    fixture->simulator.script(QStringLiteral("/oauth/revoke"), broken);
    QSignalSpy revoked(auth.data(), &ZvloudAuth::revoked);
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    auth->revoke();
    QTRY_COMPARE(errors.size(), 1);
    // The site did not confirm, so revoked() stays out and an error is raised instead. The local
    // tokens are gone all the same: the user is logged out here whatever the site answers.
    QCOMPARE(revoked.size(), 0);
    QVERIFY(auth->refreshToken(false).isEmpty());
    QVERIFY(!auth->isConnected(false));
    QVERIFY(errors.first().at(2).toString().endsWith(QLatin1String("Request:\ntoken=")));
}

// Log out, and in again before the site has answered the revocation: at the site, or with the
// cloud's password once the sign-out has forgotten everything.
void TestZvloudAuth::revokeLeavesALaterLogin_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("atSite");
    QTest::newRow("site login during a failing revocation") << 500 << true;
    QTest::newRow("cloud password login after a sign-out") << 200 << false;
}

void TestZvloudAuth::revokeLeavesALaterLogin()
{
    QFETCH(int, status);
    QFETCH(bool, atSite);
    logInFully();
    ZvCloudSimulator::Script slow;
    slow.status = status;
    slow.body = "{}";
    // Holds the answer back for 300 ms, the gap in which the new login takes place.
    slow.delayMs = 300;
    fixture->simulator.script(QStringLiteral("/oauth/revoke"), slow);
    QSignalSpy revoked(auth.data(), &ZvloudAuth::revoked);
    // Shared with the lambda because the connection's context is the test object, which outlives
    // this function: a reply that ends later would otherwise write to a list that is gone.
    const auto ended = QSharedPointer<QStringList>::create();
    connect(auth->networkManager(), &QNetworkAccessManager::finished, this,
            [ended](QNetworkReply *reply) { *ended << reply->url().path(); });
    auth->revoke();
    if (atSite) {
        QVERIFY(waitFinished(auth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    } else {
        auth->forgetAll();
        auth->setAccessToken(QStringLiteral("zvsim-ca-new"), true);
    }
    // Taken after the new login and before the late answer, so that the comparisons below show
    // what that answer changed. Only the site login leaves a refresh token in this slot.
    const QString later = auth->refreshToken(false);
    const QString cloud = auth->accessToken(true);
    QCOMPARE(later.isEmpty(), !atSite);
    // No revoked() is expected, so there is no such signal to wait for; the end of the network
    // reply shows that the late answer has arrived.
    QTRY_VERIFY(ended->contains(QStringLiteral("/oauth/revoke")));
    QCOMPARE(auth->refreshToken(false), later);
    QCOMPARE(auth->accessToken(true), cloud);
    QCOMPARE(auth->isConnected(false), atSite);
    QCOMPARE(revoked.size(), 0); // a browser would show "Disconnected"
}

void TestZvloudAuth::cloudRefresh()
{
    logInFully();
    const QString oldRefresh = auth->refreshToken(true);
    QSignalSpy refreshed(auth.data(), &ZvloudAuth::zvloudRefreshed);
    QSignalSpy authenticated(auth.data(), &ZvloudAuth::zvloudAuthenticated);
    QVERIFY(waitFinished(auth->refreshAccessZvloudToken()));
    QCOMPARE(refreshed.size(), 1);
    // A refresh counts as a cloud login too: both signals come, once each.
    QCOMPARE(authenticated.size(), 1);
    QVERIFY(auth->refreshToken(true) != oldRefresh); // rotated

    // A reply with "token" but no "refreshToken" replaces the access token only.
    ZvCloudSimulator::Script onlyToken;
    onlyToken.status = 200;
    onlyToken.body = R"({"token":"zvsim-ca-only"})";
    onlyToken.times = 1;
    fixture->simulator.script(QStringLiteral("/api/auth/refreshtoken"), onlyToken);
    const QString keptRefresh = auth->refreshToken(true);
    QVERIFY(waitFinished(auth->refreshAccessZvloudToken()));
    QCOMPARE(auth->accessToken(true), QStringLiteral("zvsim-ca-only"));
    QCOMPARE(auth->refreshToken(true), keptRefresh);

    // No token in the reply: failure, nothing changes.
    ZvCloudSimulator::Script empty;
    empty.status = 200;
    // A refresh token alone is not enough. The reply fails as a whole, and the lonely token must
    // not replace the one in use.
    empty.body = R"({"refreshToken":"zvsim-cr-lonely"})";
    empty.times = 1;
    fixture->simulator.script(QStringLiteral("/api/auth/refreshtoken"), empty);
    const ZvAsyncProgressSPtr refused = auth->refreshAccessZvloudToken();
    QVERIFY(waitFinished(refused));
    QVERIFY(!refused->success);
    QCOMPARE(auth->refreshToken(true), keptRefresh);
}

void TestZvloudAuth::cloudRefreshInvalidGrantForgetsToken()
{
    auth->setRefreshToken(QStringLiteral("zvsim-cr-unknown"), true);
    QSignalSpy revoked(auth.data(), &ZvloudAuth::revoked);
    QSignalSpy cloudRevoked(auth.data(), &ZvloudAuth::zvloudRevoked);
    QSignalSpy errors(auth.data(), &ZvloudAuth::requestError);
    const ZvAsyncProgressSPtr progress = auth->refreshAccessZvloudToken();
    QVERIFY(waitFinished(progress));
    QVERIFY(!progress->success);
    // A rejected cloud token raises both the general and the cloud's own signal, and no
    // requestError, since the end of a session is reported by these.
    QCOMPARE(revoked.size(), 1);
    QCOMPARE(cloudRevoked.size(), 1);
    QCOMPARE(errors.size(), 0);
    QVERIFY(auth->refreshToken(true).isEmpty());
}

// A cloud refresh still on its way when the user signs out, or signs in anew: its answer neither
// brings the old session back nor ends the new one.
void TestZvloudAuth::lateCloudRefreshLeavesTheSession_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signInAnew");
    QTest::newRow("new tokens after a sign-out")
        << 200 << QByteArray(R"({"token":"zvsim-ca-late","refreshToken":"zvsim-cr-late"})") << false;
    QTest::newRow("new tokens after a new sign-in")
        << 200 << QByteArray(R"({"token":"zvsim-ca-late","refreshToken":"zvsim-cr-late"})") << true;
    QTest::newRow("rejected after a new sign-in") << 400 << QByteArray(R"({"error":"invalid_grant"})") << true;
}

void TestZvloudAuth::lateCloudRefreshLeavesTheSession()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, signInAnew);
    logInFully();
    ZvCloudSimulator::Script late;
    late.status = status;
    late.body = body;
    late.delayMs = 300;
    late.times = 1;
    fixture->simulator.script(QStringLiteral("/api/auth/refreshtoken"), late);
    // Watches the cloud's own signal, unlike the spies of the same name in the revocation tests.
    QSignalSpy revoked(auth.data(), &ZvloudAuth::zvloudRevoked);
    QSignalSpy refreshed(auth.data(), &ZvloudAuth::zvloudRefreshed);
    const ZvAsyncProgressSPtr refresh = auth->refreshAccessZvloudToken();
    // Waits until the simulator has the request. Signing out earlier could come before it was
    // sent, and the late answer would not be tested.
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/auth/refreshtoken")), 1);
    auth->zvloudRevoke(); // what signing out does first
    auth->setAccessToken(QString(), true);
    // Drops what the sign-out itself raised, so that the final count covers the late answer alone.
    revoked.clear();
    if (signInAnew) {
        auth->setAccessToken(QStringLiteral("zvsim-ca-new"), true);
        auth->setRefreshToken(QStringLiteral("zvsim-cr-new"), true);
    }
    QVERIFY(waitFinished(refresh));
    // The result tells whether there is a session to go on with, not what the late answer said.
    // With a new sign-in even the 400 row ends in success; after a mere sign-out the 200 row
    // fails.
    QCOMPARE(refresh->success, signInAnew);
    QCOMPARE(auth->accessToken(true), signInAnew ? QStringLiteral("zvsim-ca-new") : QString());
    QCOMPARE(auth->refreshToken(true), signInAnew ? QStringLiteral("zvsim-cr-new") : QString());
    // The late tokens were not taken over, so no refresh is announced, not even in the rows where
    // the progress object reports success.
    QCOMPARE(refreshed.size(), 0);
    QCOMPARE(revoked.size(), 0);
}

// Supplies main() with an application object, which the network requests and timers need for their
// event loop. The generated moc code is included after it because the class with Q_OBJECT is
// declared in a .cpp and not in a header.
QTEST_MAIN(TestZvloudAuth)
#include "tst_zvloudauth.moc"
