// No secret leaks: every cloud flow, failures included, runs with debug logging on; then no
// token, code, verifier, client secret, typed password or dashboard token may be found in the
// log, the settings file, the requestError texts or standard error. Only the token store holds
// refresh tokens, in their stored form, and never an access token.

#include "cloud/gui/dlgzvloudlogin.h"
#include "cloudapp.h"
#include "commonwidgets/zvmodalseam.h"
#include "simulator/cloudtesting.h"
#include "support/testsettings.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QUrlQuery>

#include <cstdio>
#include <unistd.h>

namespace {

// Plus, ampersand and spaces have to be encoded in a form body, which makes it likely that a
// careless log line would show this password in some form.
const QString typedPassword = QStringLiteral("an+d & more");
const QString wrongPassword = QStringLiteral("typed-wrong-pass-7Qx");
const QString clientSecret = QStringLiteral("zvsim-secret-leakcheck42");

// Every message goes to the catcher and on to standard error, as the default handler would.
QStringList caught;
// Qt may call the message handler from any thread, so the list is used under this lock, both here
// and in nothingLeaked().
QMutex caughtMutex;
void handler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&caughtMutex);
    caught << message;
    // Written with fprintf and not through Qt's logging, which would call this handler again while
    // it holds the lock.
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Set by main() before the tests start and read by nothingLeaked(); it names the file that
// standard error goes to.
QString stderrPath;
int savedStderr = -1;

} // namespace

// Qt Test runs the slots in the order they are declared, and this class depends on it. There is no
// init() or cleanup(): initTestCase() makes one simulator and one set of clients, and every test
// takes over the sign-in state the one before has left. Along the way the tests collect error
// texts and the client's own secrets in the members. nothingLeaked() has to stay last, because it
// searches the output of everything before it, and a flow added after it would not be covered.
class TestZvCloudLeaks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordAndExchange();
    void browserLogins();
    void refreshes();
    void restCalls();
    void dashboardAndSubscription();
    void dialogLogins();
    void endings();
    void nothingLeaked();

private:
    QScopedPointer<CloudFixture> fixture;
    QStringList errorTexts;
    // Secrets the client made itself: verifiers and dashboard tokens.
    QStringList ownSecrets;
    void keepVerifier();
    bool passwordLogin(const QString &password);
    // The next request to path gets this answer.
    void failOnce(const QString &path, int status, const QByteArray &body);
};

void TestZvCloudLeaks::initTestCase()
{
    qRegisterMetaType<QNetworkReply::NetworkError>();
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.*=true"));
    // Installed before the fixture and the clients are made, so that their first messages are
    // caught as well.
    qInstallMessageHandler(&handler);
    fixture.reset(new CloudFixture);
    fixture->simulator.setClient(QString::fromLatin1(CloudFixture::ClientId), clientSecret);
    // The setting is written before connectAndLoad(), so the clients find the secret when they are
    // made.
    QSettings().setValue(QStringLiteral("zvloud/client_secret"), clientSecret);
    QVERIFY(connectAndLoad());
    connect(zvloudAuth.data(), &ZvloudAuth::requestError, this,
            [this](QNetworkReply::NetworkError, const QString &message, const QString &details) {
                errorTexts << message << details;
            });
}

// Reads the verifier from the last token request the simulator saw, so it has to be called after a
// browser login and before any other request to that path.
void TestZvCloudLeaks::keepVerifier()
{
    const QString verifier = fixture->simulator.lastFields(QStringLiteral("/oauth/token")).value("code_verifier");
    // Empty values and repeats are left out. An empty string would be found in every text, and a
    // repeat would upset the exact count in nothingLeaked().
    if (!verifier.isEmpty() && !ownSecrets.contains(verifier))
        ownSecrets << verifier;
}

void TestZvCloudLeaks::failOnce(const QString &path, int status, const QByteArray &body)
{
    ZvCloudSimulator::Script script;
    script.status = status;
    script.body = body;
    script.headers = { { "Retry-After", "1" } };
    // After one use the script is spent, so the flows that follow get normal answers again.
    script.times = 1;
    fixture->simulator.script(path, script);
}

bool TestZvCloudLeaks::passwordLogin(const QString &password)
{
    const ZvAsyncProgressSPtr progress = zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), password);
    // A timeout and a refusal both give false; success is looked at only once the request has
    // finished.
    return waitFinished(progress) && progress->success;
}

void TestZvCloudLeaks::passwordAndExchange()
{
    // The refused login comes first, so that the wrong password has been sent and could have
    // appeared in an error text. The accepted one then gives the token that the exchange needs.
    QVERIFY(!passwordLogin(wrongPassword));
    QVERIFY(passwordLogin(typedPassword));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    QVERIFY(zvloudAuth->isConnected(true));
    // The exchange refused: a failure body is logged, and must hold nothing secret.
    failOnce(QStringLiteral("/api/auth/zevrin"), 401, R"({"error":"Unauthorized"})");
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
}

void TestZvCloudLeaks::browserLogins()
{
    BrowserStandIn browser;
    browser.walk = true;
    QSignalSpy authenticated(zvloudAuth.data(), &ZvloudAuth::zevrinAuthenticated);
    zvloudAuth->grant();
    QTRY_COMPARE(authenticated.size(), 1);
    keepVerifier();
    // The same redirect again, and a refused exchange.
    browser.fetch(QUrl::fromEncoded(browser.locations.at(0)));
    failOnce(QStringLiteral("/oauth/token"), 400, R"({"error":"invalid_grant"})");
    // The list already holds errors of earlier flows, so the wait looks for growth and not for a
    // fixed number.
    const int errors = int(errorTexts.size());
    zvloudAuth->grant();
    QTRY_VERIFY(errorTexts.size() > errors);
    keepVerifier();
    // An error from the site instead of a code.
    fixture->simulator.setAuthorizeError(QStringLiteral("access_denied"));
    zvloudAuth->grant();
    QTRY_VERIFY(browser.bodies.last().contains("access_denied"));
    // Taken back at once, since the setting belongs to the shared simulator and would refuse later
    // browser logins too.
    fixture->simulator.setAuthorizeError(QString());
}

// The checks ask only that each request ends, not that it succeeds. What counts here is that
// success and failure have both been through the logging.
void TestZvCloudLeaks::refreshes()
{
    QVERIFY(passwordLogin(typedPassword));
    QVERIFY(waitFinished(zvloudAuth->refreshAccessToken(false)));
    QVERIFY(waitFinished(zvloudAuth->checkRefreshAccessToken(60, false)));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    QVERIFY(waitFinished(zvloudAuth->refreshAccessZvloudToken()));
    failOnce(QStringLiteral("/api/auth/refreshtoken"), 500, R"({"error":"server_error"})");
    QVERIFY(waitFinished(zvloudAuth->refreshAccessZvloudToken()));
    failOnce(QStringLiteral("/oauth/token"), 500, R"({"error":"server_error"})");
    QVERIFY(waitFinished(zvloudAuth->refreshAccessToken(false)));
    // Rejected refresh tokens of both kinds.
    zvloudAuth->setRefreshToken(QStringLiteral("zvsim-sr-notissued"), false);
    QVERIFY(waitFinished(zvloudAuth->refreshAccessToken(false)));
    zvloudAuth->setRefreshToken(QStringLiteral("zvsim-cr-notissued"), true);
    QVERIFY(waitFinished(zvloudAuth->refreshAccessZvloudToken()));
    // The rejected tokens have spoiled the connection. A new login and exchange leave valid tokens
    // of both kinds for restCalls().
    QVERIFY(passwordLogin(typedPassword));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
}

void TestZvCloudLeaks::restCalls()
{
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    // The account is looked up in the list just loaded, so the request above has to be finished
    // first.
    zvapi->setCurrentAccount(zvapi->findAccount(QStringLiteral("acc-1")));
    QVERIFY(waitFinished(zvapi->updateProfileInformation()));
    QVERIFY(waitFinished(zvapi->requestProjectList()));
    QVERIFY(waitFinished(zvapi->updateAccountLimit(zvapi->currentAccount)));
    QVERIFY(waitFinished(zvapi->testConnection()));
    for (const int status : { 403, 404, 410, 429, 500 }) {
        failOnce(QStringLiteral("/api/user/me"), status, R"({"error":"scripted"})");
        QVERIFY(waitFinished(zvapi->testConnection()));
    }
    ZvCloudSimulator::Script stalled;
    stalled.stall = true;
    stalled.times = 1;
    fixture->simulator.script(QStringLiteral("/api/account/list"), stalled);
    // The stalled answer never completes, so the deadline is what ends the request. It is short to
    // save time and is raised to 3000 ms right after.
    ZvloudAuth::setTransferTimeoutForTesting(300);
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    ZvloudAuth::setTransferTimeoutForTesting(3000);
    // An access token that expired: 401, and the client drops it.
    fixture->simulator.expireAccessTokens();
    QVERIFY(waitFinished(zvapi->updateProfileInformation()));
    QVERIFY(!zvloudAuth->isConnected(true));
    // Only the access token had expired; the refresh token is still good and brings a new one
    // without another login.
    QVERIFY(waitFinished(zvloudAuth->refreshAccessZvloudToken()));
    QVERIFY(zvloudAuth->isConnected(true));
}

void TestZvCloudLeaks::dashboardAndSubscription()
{
    BrowserStandIn browser;
    zvloudAuth->openCloudDashboard();
    const QUrl address = browser.opened.last();
    // Cuts off the 17 characters of the fixed start, so /zvloud/settoken_abc gives abc. The token
    // is made by the client and is not in the simulator's list, so it is kept here.
    ownSecrets << address.path().mid(int(qstrlen("/zvloud/settoken_")));
    browser.fetch(address);
    QCOMPARE(browser.statuses.last(), 200);
    browser.fetch(address); // spent
    QCOMPARE(browser.statuses.last(), 403);
    // The application's own preview server carries the routes.
    const QString local = QStringLiteral("http://127.0.0.1:%1").arg(zvloudAuth->server()->serverPort());
    browser.fetch(QUrl(local + QStringLiteral("/zvloud/buysub")));
    // The spy is set up before the page is fetched, because fetching it is what starts the update
    // of the limits.
    QSignalSpy limits(zvapi.data(), &ZvloudApi::accountLimitUpdated);
    browser.fetch(QUrl(local + QStringLiteral("/zvloud/updatesub")));
    QTRY_VERIFY(!limits.isEmpty());
}

void TestZvCloudLeaks::dialogLogins()
{
    // The cloud password login of the dialog, refused and accepted.
    const auto saved = std::make_pair(zvloudAuth->refreshToken(false), zvloudAuth->refreshToken(true));
    zvloudAuth->setRefreshToken(QString(), false);
    zvloudAuth->setRefreshToken(QString(), true);
    ZvModalSeam::setHandler([](QDialog *dialog) {
        auto *login = qobject_cast<DlgZvloudLogin *>(dialog);
        // Any other dialog, such as a message box, is answered with Ok so that the flow goes on.
        if (!login)
            return int(QMessageBox::Ok);
        login->show();
        login->findChild<QComboBox *>()->setCurrentIndex(2);
        // The fields are addressed by position, user name first and password second. A new field
        // in the dialog could shift them.
        const QList<QLineEdit *> fields = login->findChildren<QLineEdit *>();
        // The dialog may be gone after an accepted login, so it is checked through this pointer
        // before each further use.
        const QPointer<DlgZvloudLogin> guard(login);
        for (const QString &password : { wrongPassword, typedPassword }) {
            fields.at(0)->setText(QStringLiteral("ada"));
            fields.at(1)->setText(password);
            login->loginClicked();
            // Best effort inside the answerer: the flows after it check what matters.
            static_cast<void>(
                QTest::qWaitFor([guard] { return !guard || !guard->statusText().startsWith(QLatin1Char('-')); }, 3000));
            QTest::qWait(100);
            if (!guard)
                break;
        }
        static_cast<void>(QTest::qWaitFor([guard] { return !guard || !guard->isVisible(); }, 3000));
        return int(QDialog::Rejected);
    });
    zvloudAuth->setAccessToken(QString(), true);
    // The handler returned Rejected, so the true expected here comes from the login itself and not
    // from the dialog's return code.
    QVERIFY(ZvCloudConnection::connectDialog(zvApp));
    ZvModalSeam::setHandler({});
    zvloudAuth->setRefreshToken(saved.first, false);
    zvloudAuth->setRefreshToken(saved.second, true);
}

void TestZvCloudLeaks::endings()
{
    // A revocation that fails, a logout and a disconnect while the site cannot be reached.
    failOnce(QStringLiteral("/oauth/revoke"), 500, R"({"error":"server_error"})");
    QSignalSpy revokeErrors(zvloudAuth.data(), &ZvloudAuth::requestError);
    zvloudAuth->revoke();
    QTRY_COMPARE(revokeErrors.size(), 1);
    QVERIFY(passwordLogin(typedPassword));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    QSignalSpy loggedOut(zvapi.data(), &ZvloudApi::loggedOut);
    zvapi->logout();
    QTRY_COMPARE(loggedOut.size(), 1);
    QVERIFY(passwordLogin(typedPassword));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    // The store holds both refresh tokens now; what it holds is checked at the end.
    QTRY_VERIFY(ZvCloudConnection::tokenStore()->contains(QStringLiteral("zvloud/refresh_token_zvloud")));
    QTRY_VERIFY(QFile::exists(ZvTokenStore::fallbackFile()));
    const QByteArray stored = [] {
        QFile file(ZvTokenStore::fallbackFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QJsonObject object = QJsonDocument::fromJson(stored).object();
    // One entry for the site and one for the cloud. A third would mean that something other than
    // the refresh tokens is being stored.
    QCOMPARE(object.size(), 2);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // A client of its own turns the stored form back into the plain token. The flag false is
        // used for both kinds, as the value is only read back from the same slot.
        ZvloudAuth reader(nullptr);
        reader.setRefreshTokenSecured(it.value().toString(), false);
        const QString token = reader.refreshToken(false);
        // Refresh tokens only, never an access token.
        QVERIFY2(token.startsWith(QLatin1String("zvsim-sr-")) || token.startsWith(QLatin1String("zvsim-cr-")),
                 qPrintable(it.key()));
        // The plain token must not appear in the file, which shows that the stored form really
        // differs from it.
        QVERIFY(!stored.contains(token.toLatin1()));
    }
    fixture->simulator.stop();
    QVERIFY(waitFinished(zvloudAuth->refreshAccessToken(false)));
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    // Gives the client a token to revoke while the site is out of reach.
    zvloudAuth->setRefreshToken(QStringLiteral("zvsim-sr-offline"), false);
    ZvCloudConnection::revokeAccess();
    QTRY_VERIFY(errorTexts.size() > 0);
    // The spy still holds the logout from above; without clearing it, the wait for one signal
    // could pass on the old one.
    loggedOut.clear();
    zvapi->logout();
    QTRY_COMPARE(loggedOut.size(), 1);
    QTest::qWait(200);
}

void TestZvCloudLeaks::nothingLeaked()
{
    // Text still in the buffer would be missing from the file that is read next.
    std::fflush(stderr);
    QFile errorFile(stderrPath);
    QVERIFY(errorFile.open(QIODevice::ReadOnly));
    const QByteArray standardError = errorFile.readAll();
    QSettings settings;
    settings.sync();
    QFile settingsFile(settings.fileName());
    const QByteArray settingsText = settingsFile.open(QIODevice::ReadOnly) ? settingsFile.readAll() : QByteArray();
    QString log;
    {
        QMutexLocker lock(&caughtMutex);
        log = caught.join(QLatin1Char('\n'));
    }
    const QString errors = errorTexts.join(QLatin1Char('\n'));

    QStringList secrets = fixture->simulator.issuedSecrets();
    // Every kind the simulator hands out was issued, so the search below means something.
    for (const char *kind : { "-sa-", "-sr-", "-ca-", "-cr-", "-code-" })
        QVERIFY2(!secrets.filter(QLatin1String(kind)).isEmpty(), kind);
    QCOMPARE(ownSecrets.size(), 3); // two verifiers, one dashboard token
    secrets << ownSecrets << typedPassword << wrongPassword << clientSecret;
    QVERIFY(!log.isEmpty() && !errors.isEmpty() && !standardError.isEmpty());
    QVERIFY(log.contains(QLatin1String("ZV error:"))); // failures were logged
    for (const QString &secret : std::as_const(secrets)) {
        QVERIFY2(!log.contains(secret), qPrintable(QStringLiteral("log: ") + secret));
        QVERIFY2(!errors.contains(secret), qPrintable(QStringLiteral("requestError: ") + secret));
        QVERIFY2(!standardError.contains(secret.toUtf8()), qPrintable(QStringLiteral("stderr: ") + secret));
        if (secret != clientSecret) // the deployment's own setting holds the client secret
            QVERIFY2(!settingsText.contains(secret.toUtf8()), qPrintable(QStringLiteral("settings: ") + secret));
    }
    QVERIFY(!settingsText.contains("refresh_token"));
    // Wider than the list of issued secrets: made-up tokens such as zvsim-sr-notissued are not on
    // it but have this prefix.
    QVERIFY(!log.contains(QLatin1String("zvsim-")));
    QVERIFY(!standardError.contains("zvsim-sa-") && !standardError.contains("zvsim-ca-"));
}

int main(int argc, char **argv)
{
    // Standard error goes to a file the last test reads.
    QTemporaryFile capture(QDir::tempPath() + QStringLiteral("/zvcloudleaks-XXXXXX"));
    if (!capture.open())
        return 2;
    stderrPath = capture.fileName();
    // Flushed before the switch, so that text already buffered goes to the real standard error and
    // not into the capture.
    std::fflush(stderr);
    // Keeps the real standard error under a second descriptor, the only way to get it back after
    // the dup2() below.
    savedStderr = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    // Declared outside the block so that it outlives the application. The block ends before
    // standard error is restored, so messages from shutting down go to the capture too.
    int status = 0;
    {
        CloudTestApplication app(argc, argv);
        zvApp = &app;
        TestZvCloudLeaks test;
        status = QTest::qExec(&test, argc, argv);
        // The clients are released while the application and the test's fixture still exist.
        dropCloudClients();
    }
    // What is still buffered belongs to the capture and has to be written before the descriptor
    // changes back.
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    if (status != 0) {
        // Show what was caught, to tell where a leak came from.
        QFile file(stderrPath);
        // Runs after standard error has been restored, so the copy reaches the real output. The
        // temporary file is removed when main() returns.
        if (file.open(QIODevice::ReadOnly))
            std::fwrite(file.readAll().constData(), 1, size_t(file.size()), stderr);
    }
    return status;
}

#include "tst_zvcloudleaks.moc"
