// The application's cloud connection: clients made once, tokens kept in the token store and
// never in the settings, reconnecting, disconnecting, and no secret in any log or text.

#include "cloudapp.h"
#include "commonwidgets/zvmodalseam.h"
#include "simulator/cloudtesting.h"
#include "support/testsettings.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Runs the application's cloud connection against a simulated cloud and checks which tokens it
// keeps, renews or drops and which windows it opens on the way. init() gives each test its own
// simulator, and tests that need the clients call connectAndLoad() and reach them through the
// shared zvloudAuth and zvapi. cleanup() adds the secrets the simulator issued to a static list,
// while watchErrors() gathers error texts in a member that no test empties. cleanupTestCase() runs
// after the last cleanup() and searches the log, the settings file and those texts for the
// secrets. In token calls such as refreshToken(), true selects the cloud's tokens and false the
// site's.
class TestZvCloudConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void createTwiceKeepsClients();
    void storedMakerTokenRefreshesWithoutDialog();
    void failedRefreshFallsBack_data();
    void failedRefreshFallsBack();
    void apiTokenAnswers_data();
    void apiTokenAnswers();
    void revokeForgetsEverythingAtOnce();
    void logoutEmptiesStoreWhateverTheRevocation();
    void lateSignInAnswersAfterLogout_data();
    void lateSignInAnswersAfterLogout();
    void slowServiceShowsItsWait_data();
    void slowServiceShowsItsWait();
    void answeredWaitStaysHidden_data();
    void answeredWaitStaysHidden();
    void windowClosedDuringWait();

private:
    // Rebuilt by init() and released by cleanup(), so scripted answers and request counts of one
    // test do not reach the next.
    QScopedPointer<CloudFixture> fixture;
    QStringList errorTexts;
    static QStringList secrets;
    void logInFully();
    void watchErrors();
};

QStringList TestZvCloudConnection::secrets;

// The catcher has to be in place before the first test, because cleanupTestCase() searches the log
// of the whole run.
void TestZvCloudConnection::initTestCase() { LogCatcher::install(); }

void TestZvCloudConnection::init()
{
    fixture.reset(new CloudFixture);
    // The simulator and the settings get the same client secret; if one is changed here, the other
    // has to follow.
    fixture->simulator.setClient(QString::fromLatin1(CloudFixture::ClientId),
                                 QStringLiteral("zvsim-secret-0123456789"));
    QSettings().setValue(QStringLiteral("zvloud/client_secret"), QStringLiteral("zvsim-secret-0123456789"));
}

void TestZvCloudConnection::cleanup()
{
    // The list of issued secrets has to be copied before fixture.reset() destroys the simulator
    // that holds it.
    secrets << fixture->simulator.issuedSecrets();
    // The store may be null, so a test can also end without one.
    if (ZvTokenStore *store = ZvCloudConnection::tokenStore())
        store->clear();
    dropCloudClients();
    fixture.reset();
    // Handlers set by the tests capture local variables by reference. Left in place after the test
    // returned, such a handler would write to variables that no longer exist.
    ZvModalSeam::setHandler({});
}

void TestZvCloudConnection::watchErrors()
{
    // One error adds two entries, its message and its details, so a count of 2 in errorTexts
    // stands for a single failed request. The connection is made to the current client, so a test
    // calls this after connectAndLoad().
    connect(zvloudAuth.data(), &ZvloudAuth::requestError, this,
            [this](QNetworkReply::NetworkError, const QString &message, const QString &details) {
                errorTexts << message << details;
            });
}

// Signs in in two steps that depend on each other: the password brings the site's token, which is
// then exchanged for the cloud's. A failing QVERIFY returns from this helper only; the calling
// test is marked as failed but runs on.
void TestZvCloudConnection::logInFully()
{
    // Plus, ampersand and space have meanings of their own in a form-encoded body, so this
    // password also shows that it is encoded before it is sent.
    QVERIFY(waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    QVERIFY(zvloudAuth->isConnected(true));
}

void TestZvCloudConnection::createTwiceKeepsClients()
{
    QVERIFY(connectAndLoad());
    // The addresses are noted before the second create(). A different address afterwards would
    // mean that a client had been replaced and that pointers held elsewhere were stale.
    ZvloudAuth *auth = zvloudAuth.data();
    ZvloudApi *api = zvapi.data();
    ZvCloudConnection::create(zvApp);
    QCOMPARE(zvloudAuth.data(), auth);
    QCOMPARE(zvapi.data(), api);
}

void TestZvCloudConnection::storedMakerTokenRefreshesWithoutDialog()
{
    // A token stored by an earlier run.
    ZvloudAuth earlier(nullptr);
    // A separate client plays the earlier run. Its login goes to the same simulator, so the
    // refresh token it gets is one that the simulator accepts later.
    QVERIFY(waitFinished(earlier.getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    {
        ZvTokenStore store;
        store.load();
        QTRY_VERIFY(store.isLoaded());
        // The store gets the secured form, not the plain token. This has to happen before
        // connectAndLoad(), which makes the application's clients read the store.
        store.write(QStringLiteral("zvloud/refresh_token"), earlier.refreshTokenSecured(false));
    }
    int dialogs = 0;
    // The handler answers in place of the user: it counts the dialog and rejects it, so an
    // unexpected one fails the test below instead of blocking it.
    ZvModalSeam::setHandler([&dialogs](QDialog *) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    QVERIFY(connectAndLoad());
    watchErrors();
    // The plain tokens are compared here, which shows that the secured form survived the way
    // through the store and back.
    QCOMPARE(zvloudAuth->refreshToken(false), earlier.refreshToken(false));
    // The spy has to exist before connectAccount(), or a quick refresh could be missed.
    QSignalSpy refreshed(zvloudAuth.data(), &ZvloudAuth::refreshed);
    ZvCloudConnection::connectAccount(zvApp, false);
    QTRY_COMPARE(refreshed.size(), 1);
    QCOMPARE(dialogs, 0);
    QVERIFY(zvloudAuth->isConnected(false));
    // The rotated token went to the store.
    QTRY_COMPARE(ZvCloudConnection::tokenStore()->value(QStringLiteral("zvloud/refresh_token")),
                 zvloudAuth->refreshTokenSecured(false));
}

void TestZvCloudConnection::failedRefreshFallsBack_data()
{
    // The flag goes to connectAccount() and selects the way to sign in once the refresh has
    // failed: the browser for true, the login dialog for false.
    QTest::addColumn<bool>("oauth");
    QTest::newRow("browser") << true;
    QTest::newRow("dialog") << false;
}

void TestZvCloudConnection::failedRefreshFallsBack()
{
    QFETCH(bool, oauth);
    QVERIFY(connectAndLoad());
    watchErrors();
    // The simulator never issued this token, so the refresh is refused and connectAccount() has to
    // fall back.
    zvloudAuth->setRefreshToken(QStringLiteral("zvsim-sr-rejected"), false);
    // It takes the place of the real browser and records the opened addresses, so it has to exist
    // before connectAccount() is called.
    BrowserStandIn browser;
    int dialogs = 0;
    ZvModalSeam::setHandler([&dialogs](QDialog *) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    ZvCloudConnection::connectAccount(zvApp, oauth);
    if (oauth) {
        QTRY_COMPARE(browser.opened.size(), 1);
        QVERIFY(browser.opened.first().path().endsWith(QLatin1String("/oauth/authorize")));
        QCOMPARE(dialogs, 0);
    } else {
        // Each way excludes the other: with the dialog no address may be opened, just as the
        // browser login above may show no dialog.
        QTRY_COMPARE(dialogs, 1);
        QCOMPARE(browser.opened.size(), 0);
    }
}

void TestZvCloudConnection::apiTokenAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("signalled");
    QTest::newRow("token only") << QByteArray(R"({"token":"zvsim-ca-only"})") << true << true;
    // Success depends on the access token alone. Here the request fails and the client stays
    // unconnected, yet the new refresh token zvsim-cr-only replaces zvsim-cr-before.
    QTest::newRow("refresh token only") << QByteArray(R"({"refreshToken":"zvsim-cr-only"})") << false << false;
    QTest::newRow("empty object") << QByteArray("{}") << false << false;
    QTest::newRow("no JSON") << QByteArray("<html>") << false << false;
}

void TestZvCloudConnection::apiTokenAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, success);
    QFETCH(bool, signalled);
    QVERIFY(connectAndLoad());
    zvloudAuth->setRefreshToken(QStringLiteral("zvsim-cr-before"), true);
    ZvCloudSimulator::Script answer;
    // All rows answer with status 200, so only the body decides between success and failure.
    answer.status = 200;
    answer.body = body;
    fixture->simulator.script(QStringLiteral("/api/auth/zevrin"), answer);
    QSignalSpy authenticated(zvloudAuth.data(), &ZvloudAuth::zvloudAuthenticated);
    const ZvAsyncProgressSPtr progress = ZvCloudConnection::requestApiToken();
    QVERIFY(!progress->hasFinished); // returned before the request ends
    QVERIFY(waitFinished(progress));
    QCOMPARE(progress->success, success);
    QCOMPARE(authenticated.size(), signalled ? 1 : 0);
    const QString refresh = QJsonDocument::fromJson(body).object().value(QStringLiteral("refreshToken")).toString();
    // The expectation is worked out from the body. For the row "token only" refresh is empty, so
    // zvsim-cr-before must still be held; a body that is no JSON also gives an empty string and
    // the same expectation.
    QCOMPARE(zvloudAuth->refreshToken(true), refresh.isEmpty() ? QStringLiteral("zvsim-cr-before") : refresh);
    QCOMPARE(zvloudAuth->isConnected(true), success);
}

void TestZvCloudConnection::revokeForgetsEverythingAtOnce()
{
    QVERIFY(connectAndLoad());
    watchErrors();
    logInFully();
    BrowserStandIn browser;
    // A browser login is started and a dashboard address opened, so that there is a pending login
    // and a dashboard token for revokeAccess() to make void.
    zvloudAuth->grant();
    zvloudAuth->openCloudDashboard();
    // Copied now because revokeAccess() empties the client's token; the copy is searched for in
    // the body of the revocation request further down.
    const QString refresh = zvloudAuth->refreshToken(false);
    ZvTokenStore *store = ZvCloudConnection::tokenStore();
    QTRY_VERIFY(store->contains(QStringLiteral("zvloud/refresh_token_zvloud")));
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    // With an account selected, the checks below that the list and the current account are gone
    // have something to prove.
    zvapi->setCurrentAccount(zvapi->accounts.first());
    ZvCloudSimulator::Script broken;
    broken.status = 500;
    // The delay keeps the answer away while the checks right after revokeAccess() run. They use
    // QVERIFY without waiting, so everything must be forgotten by the time the call returns, not
    // when the site answers.
    broken.delayMs = 100;
    fixture->simulator.script(QStringLiteral("/oauth/revoke"), broken);

    ZvCloudConnection::revokeAccess();
    // Nothing of the account stays for whoever logs in next.
    QVERIFY(zvapi->accounts.isEmpty());
    QVERIFY(!zvapi->currentAccount && !zvapi->defaultAccount);
    QVERIFY(!zvloudAuth->isConnected(true));
    QVERIFY(!zvloudAuth->isConnected(false));
    QVERIFY(zvloudAuth->refreshToken(true).isEmpty());
    QVERIFY(zvloudAuth->refreshToken(false).isEmpty());
    QCOMPARE(zvloudAuth->pendingLoginCount(), 0);
    QVERIFY(!store->contains(QStringLiteral("zvloud/refresh_token")));
    QVERIFY(!store->contains(QStringLiteral("zvloud/refresh_token_zvloud")));
    QVERIFY(!QFile::exists(ZvTokenStore::fallbackFile()));
    // The dashboard address is void.
    browser.fetch(browser.opened.last());
    QCOMPARE(browser.statuses.last(), 403);
    // The revocation carried the token it held, and failed without bringing anything back.
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/oauth/revoke")), 1);
    QTRY_COMPARE(errorTexts.size(), 2);
    QVERIFY(fixture->simulator.lastBody(QStringLiteral("/oauth/revoke")).contains(refresh.toLatin1()));
    // Checked a second time after the error has arrived, since the handling of a failed revocation
    // could write the token back.
    QVERIFY(!store->contains(QStringLiteral("zvloud/refresh_token")));
}

void TestZvCloudConnection::logoutEmptiesStoreWhateverTheRevocation()
{
    QVERIFY(connectAndLoad());
    watchErrors();
    logInFully();
    ZvTokenStore *store = ZvCloudConnection::tokenStore();
    // The token reaches the store some time after the login, so the test waits for it; otherwise
    // the later check for its absence could pass without a token ever having been stored.
    QTRY_VERIFY(store->contains(QStringLiteral("zvloud/refresh_token")));
    fixture->simulator.stop(); // the site cannot be reached
    QSignalSpy loggedOut(zvapi.data(), &ZvloudApi::loggedOut);
    zvapi->logout();
    // The token must be gone as soon as logout() returns, before the attempt to reach the site has
    // ended. The same check follows after loggedOut, when that attempt is over.
    QVERIFY(!store->contains(QStringLiteral("zvloud/refresh_token")));
    QTRY_COMPARE(loggedOut.size(), 1);
    QVERIFY(!zvloudAuth->isConnected(true));
    QVERIFY(!store->contains(QStringLiteral("zvloud/refresh_token")));
    QVERIFY(!store->contains(QStringLiteral("zvloud/refresh_token_zvloud")));
    // A new start finds nothing to log in with.
    ZvTokenStore next;
    // A second store object reads what was really kept, so the result does not rest on the memory
    // of the first.
    next.load();
    QTRY_VERIFY(next.isLoaded());
    QVERIFY(next.value(QStringLiteral("zvloud/refresh_token")).isEmpty());
}

// A site refresh or a cloud token exchange still on its way when the user logs out: its answer
// neither signs the former user in again (keeping the tokens for the next start) nor ends the
// sign-in that followed.
void TestZvCloudConnection::lateSignInAnswersAfterLogout_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("signInAnew");
    QTest::newRow("site refresh") << QStringLiteral("/oauth/token") << 0 << false;
    // The only row with a new sign-in. The refusal belongs to the former user's request and
    // arrives after the new login, which has to stay connected.
    QTest::newRow("rejected site refresh before a new sign-in") << QStringLiteral("/oauth/token") << 400 << true;
    QTest::newRow("cloud token exchange") << QStringLiteral("/api/auth/zevrin") << 0 << false;
}

void TestZvCloudConnection::lateSignInAnswersAfterLogout()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(bool, signInAnew);
    QVERIFY(connectAndLoad());
    logInFully();
    ZvCloudSimulator::Script late;
    late.status = status;
    late.body = R"({"error":"invalid_grant"})";
    late.delayMs = 1500;
    // Only the first request to the path gets the late answer. Without this limit the new sign-in
    // would be delayed and answered by the script as well.
    late.times = 1;
    fixture->simulator.script(path, late);
    const ZvAsyncProgressSPtr request = path == QLatin1String("/oauth/token") ? zvloudAuth->refreshAccessToken(true)
                                                                              : ZvCloudConnection::requestApiToken();
    QTRY_COMPARE(fixture->simulator.countOf(path), path == QLatin1String("/oauth/token") ? 2 : 1);
    QSignalSpy loggedOut(zvapi.data(), &ZvloudApi::loggedOut);
    zvapi->logout();
    QTRY_COMPARE(loggedOut.size(), 1);
    ZvTokenStore *store = ZvCloudConnection::tokenStore();
    if (signInAnew) {
        logInFully();
        QTRY_VERIFY(store->contains(QStringLiteral("zvloud/refresh_token")));
    }
    // Taken after the logout and a possible new sign-in, these are the values that the late answer
    // must leave alone.
    const QString site = zvloudAuth->refreshToken(false);
    const QString cloud = zvloudAuth->accessToken(true);
    // The sign-out cancelled the request; past the scripted delay no late answer changed anything.
    QVERIFY(request->hasFinished && !request->success);
    // The scripted answer is due 1500 ms after the request, which was sent before the logout, so
    // 1700 ms from here is past it.
    QTest::qWait(1700);
    QCOMPARE(zvloudAuth->refreshToken(false), site);
    QCOMPARE(zvloudAuth->accessToken(true), cloud);
    QCOMPARE(zvloudAuth->isConnected(true), signInAnew);
    // Both stored tokens must exist exactly when there was a new sign-in; after a mere logout a
    // stored token would sign the former user in at the next start.
    QCOMPARE(store->contains(QStringLiteral("zvloud/refresh_token")), signInAnew);
    QCOMPARE(store->contains(QStringLiteral("zvloud/refresh_token_zvloud")), signInAnew);
}

void TestZvCloudConnection::cleanupTestCase()
{
    // Every flow above ran with debug logging on, failures included: no secret leaked.
    QSettings settings;
    // Writes pending changes to disk, since the file itself is searched and not the values in
    // memory.
    settings.sync();
    QFile settingsFile(settings.fileName());
    const QByteArray settingsText = settingsFile.open(QIODevice::ReadOnly) ? settingsFile.readAll() : QByteArray();
    const QString log = LogCatcher::text();
    const QString errors = errorTexts.join(QLatin1Char('\n'));
    // With an empty list or an empty log the searches below would pass without proving anything.
    QVERIFY(!secrets.isEmpty());
    QVERIFY(!log.isEmpty());
    QStringList everything = secrets;
    everything << QStringLiteral("an+d & more");
    for (const QString &secret : std::as_const(everything)) {
        if (secret == QStringLiteral("zvsim-secret-0123456789")) {
            QVERIFY(!log.contains(secret));
            QVERIFY(!errors.contains(secret));
            continue; // the deployment's own setting holds the client secret
        }
        QVERIFY2(!log.contains(secret), qPrintable(secret));
        QVERIFY2(!settingsText.contains(secret.toUtf8()), qPrintable(secret));
        QVERIFY2(!errors.contains(secret), qPrintable(secret));
    }
    QVERIFY(!settingsText.contains("refresh_token"));
    // Covers more than the collected list: tokens that tests set by hand, such as
    // zvsim-sr-rejected, share this prefix.
    QVERIFY(!log.contains(QLatin1String("zvsim-")));
}

// Before the sign-in the service is asked for any answer: a slow one shows that the window waits
// for it, and the wait can be cancelled; then nothing more happens.
void TestZvCloudConnection::slowServiceShowsItsWait_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("ran");
    QTest::newRow("quick answer") << 0 << false << QStringList{ "then" };
    QTest::newRow("slow answer: waited for") << 1500 << false << QStringList{ "then" };
    // An empty list means that neither callback runs: cancelling is not reported as a failure
    // through "otherwise" either.
    QTest::newRow("slow answer: cancelled") << 3000 << true << QStringList();
}

void TestZvCloudConnection::slowServiceShowsItsWait()
{
    QFETCH(int, delayMs);
    QFETCH(bool, cancel);
    QFETCH(QStringList, ran);
    ZvCloudSimulator::Script script;
    script.delayMs = delayMs;
    fixture->simulator.script(QStringLiteral("/api/user/me"), script);
    int boxes = 0;
    ZvModalSeam::setHandler([&boxes](QDialog *) {
        ++boxes;
        return int(QDialog::Rejected);
    });
    QWidget window;
    window.show();
    QStringList calls;
    ZvCloudConnection::whenReachable(
        &window, [&calls] { calls << QStringLiteral("then"); }, false,
        [&calls] { calls << QStringLiteral("otherwise"); });
    // Looks the box up by its object name each time instead of keeping a pointer, because it is
    // deleted once the wait is over.
    const auto waiting = [&window] { return window.findChild<QProgressDialog *>(QStringLiteral("cloudWaiting")); };
    if (delayMs > 0) {
        QTRY_VERIFY(waiting() && waiting()->isVisible());
        QVERIFY(calls.isEmpty());
        if (cancel) {
            auto *button = waiting()->findChild<QPushButton *>();
            QVERIFY(button);
            button->click();
            // For the cancelled row this is 3000 + 500 = 3500 ms, long enough for the delayed
            // answer to come in and wrongly run a callback.
            QTest::qWait(delayMs + 500);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(calls, ran, 10000);
    QTRY_VERIFY(!waiting());
    // The list may match at the first callback. The extra time lets a second call show up, which
    // the comparison after it would catch.
    QTest::qWait(100);
    QCOMPARE(calls, ran);
    QCOMPARE(boxes, 0);
}

namespace {
// Counts the times a widget was shown.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // The base implementation returns false, so the event goes on to the widget and being
        // counted does not change how it is shown.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// Once the service has answered (or could not be reached), the wait box is gone before the
// login dialog or the error box opens, and it stays hidden while that one is open: a dialog runs
// its own event loop, in which the wait's own cleanup may never come.
void TestZvCloudConnection::answeredWaitStaysHidden_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("shows");
    QTest::addColumn<QString>("followUp");
    // The box exists in this case too, but the answer comes before it is due to appear, so zero
    // shows are expected; after 1500 ms it has been shown once.
    QTest::newRow("quick answer, login dialog") << 0 << false << 0 << QStringLiteral("Connect to Zevrin Cloud");
    QTest::newRow("offline, error box") << 0 << true << 0 << QStringLiteral("Cloud Error");
    QTest::newRow("slow answer, login dialog") << 1500 << false << 1 << QStringLiteral("Connect to Zevrin Cloud");
}

void TestZvCloudConnection::answeredWaitStaysHidden()
{
    QFETCH(int, delayMs);
    QFETCH(bool, offline);
    QFETCH(int, shows);
    QFETCH(QString, followUp);
    QVERIFY(connectAndLoad());
    ZvCloudSimulator::Script script;
    script.delayMs = delayMs;
    fixture->simulator.script(QStringLiteral("/api/user/me"), script);
    if (offline)
        fixture->simulator.stop();
    QWidget window;
    window.show();
    // Becomes null when the box is deleted, which the handler below has to expect. It is captured
    // by reference, so the handler sees the value assigned after whenReachable().
    QPointer<QProgressDialog> box;
    ShowCounter counter;
    QStringList opened;
    bool waitVisible = false;
    ZvModalSeam::setHandler([&](QDialog *dialog) {
        opened << dialog->windowTitle();
        // Visibility is sampled when the dialog opens and again after its second in the nested
        // loop. One sighting is enough, and it is never reset.
        waitVisible = waitVisible || (box && box->isVisible());
        // Open for a second, in a loop of its own as exec() would run it.
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        waitVisible = waitVisible || (box && box->isVisible());
        return int(QDialog::Rejected);
    });
    bool ran = false;
    ZvCloudConnection::whenReachable(&window, [&ran] {
        ran = true;
        ZvCloudConnection::connectDialog(zvApp);
    });
    // The box has to be found right after the call and before events are processed, so that the
    // filter is installed before it can be shown.
    box = window.findChild<QProgressDialog *>(QStringLiteral("cloudWaiting"));
    QVERIFY(box);
    box->installEventFilter(&counter);
    // The title is added as the handler starts, but the handler runs within the event processing
    // of this wait. When the comparison succeeds, the second is over and waitVisible is final.
    QTRY_COMPARE_WITH_TIMEOUT(opened, QStringList{ followUp }, 10000);
    // Offline the callback must not run at all; the error box takes the place of the login dialog.
    QCOMPARE(ran, !offline);
    QVERIFY(!waitVisible);
    QCOMPARE(counter.shows, shows);
    QTRY_VERIFY(!box);
}

// The window that asked may close while the box waits with it: the answer still comes through.
void TestZvCloudConnection::windowClosedDuringWait()
{
    ZvCloudSimulator::Script script;
    // Leaves time for the box to appear and for the window to be deleted before the answer
    // arrives.
    script.delayMs = 2000;
    fixture->simulator.script(QStringLiteral("/api/user/me"), script);
    ZvModalSeam::setHandler([](QDialog *) { return int(QDialog::Rejected); });
    auto *window = new QWidget;
    window->show();
    QStringList calls;
    ZvCloudConnection::whenReachable(window, [&calls] { calls << QStringLiteral("then"); });
    const QPointer<QProgressDialog> box = window->findChild<QProgressDialog *>(QStringLiteral("cloudWaiting"));
    QVERIFY(box);
    QTRY_VERIFY(box && box->isVisible());
    delete window;
    // The box is a child of the window and is deleted with it, so nothing may still rely on the
    // box when the answer comes.
    QVERIFY(!box);
    QTRY_COMPARE_WITH_TIMEOUT(calls, QStringList{ "then" }, 10000);
}

int main(int argc, char **argv)
{
    CloudTestApplication app(argc, argv);
    // The tests pass zvApp to the connection, so it has to be set before qExec() starts them.
    zvApp = &app;
    TestZvCloudConnection test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvcloudconnection.moc"
