// The cloud login dialog, offscreen, run through the modal seam against the simulator.

#include "cloud/gui/dlgzvloudlogin.h"
#include "cloudapp.h"
#include "commonwidgets/zvmodalseam.h"
#include "simulator/cloudtesting.h"
#include "support/testsettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs the dialog through the seam: the scenario plays with the shown dialog, then the
// answerer waits until the dialog closes itself (or closes it after a while).
struct DialogRun
{
    // Called inside the seam handler with the dialog already shown; may be left empty. A QVERIFY
    // or QTRY that fails in it returns from the lambda only, so the run goes on to the wait for
    // closing.
    std::function<void(DlgZvloudLogin *)> scenario;
    // Status texts in order, without immediate repeats: "-", "-", "error" is kept as "-", "error".
    QStringList statuses;
    // One entry per message box, as "title|text".
    QStringList boxes;
    // True once the dialog is hidden or deleted within the wait, so a scenario that closes the
    // dialog sets it too.
    bool closedItself = false;

    // Gives back what connectDialog() answers. The handler returns Rejected however the dialog
    // ended, so the true that several tests expect does not come from the dialog's result code.
    bool run()
    {
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            // Boxes raised while the login dialog is open come through this same handler, nested
            // in the outer call. They are noted and answered with Ok without being shown; the code
            // below is for the login dialog alone.
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                return int(QMessageBox::Ok);
            }
            auto *login = qobject_cast<DlgZvloudLogin *>(dialog);
            // The dialog may be deleted while events are processed below; the guard then turns
            // null, which record() and the wait check.
            QPointer<DlgZvloudLogin> guard(login);
            login->show();
            auto record = [this, guard] {
                if (guard && (statuses.isEmpty() || statuses.last() != guard->statusText()))
                    statuses << guard->statusText();
            };
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, record);
            // The timer fires only while events are processed, that is, during waits in the
            // scenario and in qWaitFor(). A status that is set and replaced within one event goes
            // unseen.
            poll.start(1);
            // Taken before the scenario starts, so the list opens with the initial status.
            record();
            if (scenario)
                scenario(login);
            // Returns at once if the scenario has closed the dialog already; false after 4 seconds
            // with the dialog still visible.
            closedItself = QTest::qWaitFor([guard] { return !guard || !guard->isVisible(); }, 4000);
            // Catches a status set just before closing, after the last poll.
            record();
            return int(QDialog::Rejected);
        });
        const bool connected = ZvCloudConnection::connectDialog(zvApp);
        // The handler captures this run, which lives on the test's stack, so it must not stay
        // installed.
        ZvModalSeam::setHandler({});
        return connected;
    }
};

// Index 0 is the user name and 1 the password, by their order among the dialog's children; an
// index past the end gives null.
QWidget *field(DlgZvloudLogin *dialog, int index) { return dialog->findChildren<QLineEdit *>().value(index); }

// The tests use the entries by index: 0 web browser, 1 password at the maker's site, 2 password at
// the cloud.
QComboBox *methods(DlgZvloudLogin *dialog) { return dialog->findChild<QComboBox *>(); }

// Found by its caption. If that changes this gives null, which the callers do not check for.
QPushButton *loginButton(DlgZvloudLogin *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Log In"))
            return button;
    return nullptr;
}

// The method is chosen first, as it decides which login the click starts. The click only sends the
// request; the outcome arrives through the event loop, so callers wait for a status or for the
// dialog to close.
void fillAndLogIn(DlgZvloudLogin *dialog, int method, const QString &user, const QString &password)
{
    methods(dialog)->setCurrentIndex(method);
    static_cast<QLineEdit *>(field(dialog, 0))->setText(user);
    static_cast<QLineEdit *>(field(dialog, 1))->setText(password);
    loginButton(dialog)->click();
}

} // namespace

// Each test gets its own simulator and clients from init(), prepares tokens or scripted answers,
// then plays one DialogRun and checks its statuses, the simulator's log and the shared zvloudAuth
// client.
class TestDlgZvloudLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noStoredTokenSendsNothing();
    void validCloudRefreshTokenClosesAtOnce();
    void fallsBackToMakerSiteToken();
    void switchingMethods();
    void authenticatedFromElsewhere();
    void escapeDuringRefresh();
    void cloudPassword();
    void cloudPasswordReplyWithoutToken();
    void cloudPasswordReplyAfterClose();
    void makerPasswordFailureShowsBox();
    void makerPasswordLogsIn();
    void browserLogin();
    void browserLoginRefusedShowsError();

private:
    QScopedPointer<CloudFixture> fixture;
    // Maker-site and cloud refresh tokens issued by the simulator, held by the client.
    void storeValidTokens(bool zevrin, bool zvloud);
};

void TestDlgZvloudLogin::initTestCase() { LogCatcher::install(); }

void TestDlgZvloudLogin::init()
{
    fixture.reset(new CloudFixture);
    QVERIFY(connectAndLoad());
}

void TestDlgZvloudLogin::cleanup()
{
    // Tokens stored by one test's login must not serve the next one as a refresh token. There may
    // be no store.
    if (ZvTokenStore *store = ZvCloudConnection::tokenStore())
        store->clear();
    // Before the fixture goes, as the clients talk to its simulator.
    dropCloudClients();
    fixture.reset();
}

// Logs in with a separate client and hands only the refresh tokens to zvloudAuth, which so has
// something to refresh with but gains no access token here. In the token methods false means the
// maker's site and true the cloud.
void TestDlgZvloudLogin::storeValidTokens(bool zevrin, bool zvloud)
{
    ZvloudAuth helper(nullptr);
    QVERIFY(waitFinished(helper.getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    // Needs the site login above: it trades the site's token for the cloud's pair.
    const ZvAsyncProgressSPtr exchange = helper.requestApiToken();
    QVERIFY(waitFinished(exchange));
    if (zevrin)
        zvloudAuth->setRefreshToken(helper.refreshToken(false), false);
    if (zvloud)
        zvloudAuth->setRefreshToken(exchange->returnJson().object().value(QStringLiteral("refreshToken")).toString(),
                                    true);
    // The preparation made requests too; the tests compare the log with what the dialog alone
    // sends.
    fixture->simulator.clearLog();
}

void TestDlgZvloudLogin::noStoredTokenSendsNothing()
{
    DialogRun run;
    run.scenario = [&run](DlgZvloudLogin *dialog) {
        // Gives an unwanted request or status change time to show before the checks.
        QTest::qWait(100);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Connect to Zevrin Cloud"));
        QCOMPARE(methods(dialog)->currentText(), QStringLiteral("Web Browser"));
        QVERIFY(!field(dialog, 0)->isEnabled());
        QVERIFY(!field(dialog, 1)->isEnabled());
        QVERIFY(loginButton(dialog)->isEnabled());
        dialog->grab().save(QDir::temp().filePath(QStringLiteral("zvloud-login-dialog.png")));
        dialog->close();
        Q_UNUSED(run)
    };
    QVERIFY(!run.run());
    // The exact list: a refresh attempt would have added its own status after "-".
    QVERIFY2(run.statuses == QStringList({ QStringLiteral("-") }), qPrintable(run.statuses.join(QLatin1Char('|'))));
    QVERIFY(fixture->simulator.requestLog().isEmpty());
}

void TestDlgZvloudLogin::validCloudRefreshTokenClosesAtOnce()
{
    storeValidTokens(false, true);
    DialogRun run;
    QVERIFY(run.run());
    QVERIFY(run.closedItself);
    QVERIFY(run.statuses.contains(QStringLiteral("use cloud refresh token")));
    // One request in all: with a valid cloud token the maker's site is not asked.
    QCOMPARE(fixture->simulator.requestPaths(), QStringList({ QStringLiteral("/api/auth/refreshtoken") }));
}

void TestDlgZvloudLogin::fallsBackToMakerSiteToken()
{
    storeValidTokens(true, false);
    // Carries the simulator's prefix but was never issued, so the cloud refuses it and the dialog
    // has to go on to the site's token.
    zvloudAuth->setRefreshToken(QStringLiteral("zvsim-cr-rejected"), true);
    ZvCloudSimulator::Script slow;
    // Status stays 0, so the normal answers come, only 150 ms late. That keeps the statuses in
    // between on view long enough for the 1 ms poll.
    slow.delayMs = 150;
    fixture->simulator.script(QStringLiteral("/api/auth/refreshtoken"), slow);
    fixture->simulator.script(QStringLiteral("/oauth/token"), slow);
    fixture->simulator.script(QStringLiteral("/api/auth/zevrin"), slow);
    DialogRun run;
    run.scenario = [&run](DlgZvloudLogin *dialog) {
        // Connected after the dialog's own handler: sees the status that handler set, which the
        // refresh's end replaces at once.
        QObject::connect(zvloudAuth.data(), &ZvloudAuth::zevrinAuthenticated, dialog,
                         [&run, dialog] { run.statuses << dialog->statusText(); });
    };
    QVERIFY(run.run());
    QVERIFY(run.closedItself);
    // Cloud refresh is tried and refused, then the site's refresh succeeds, then its token is
    // exchanged for a cloud one.
    QCOMPARE(run.statuses, QStringList({ QStringLiteral("-"), QStringLiteral("use cloud refresh token"),
                                         QStringLiteral("use Zevrin refresh token"), QStringLiteral("Requesting token"),
                                         QStringLiteral("Requesting Zevrin Cloud token") }));
    QVERIFY(zvloudAuth->isConnected(true));
}

void TestDlgZvloudLogin::switchingMethods()
{
    DialogRun run;
    run.scenario = [](DlgZvloudLogin *dialog) {
        // Both password methods enable the fields; going back to 0 shows that they are disabled
        // again and not just at the start.
        for (int method : { 1, 2 }) {
            methods(dialog)->setCurrentIndex(method);
            QVERIFY(field(dialog, 0)->isEnabled() && field(dialog, 1)->isEnabled());
        }
        methods(dialog)->setCurrentIndex(0);
        QVERIFY(!field(dialog, 0)->isEnabled() && !field(dialog, 1)->isEnabled());
        dialog->close();
    };
    QVERIFY(!run.run());
}

void TestDlgZvloudLogin::authenticatedFromElsewhere()
{
    DialogRun run;
    // The login runs on the shared client, not through the dialog's controls; the dialog has to
    // notice it, get the cloud token and close.
    run.scenario = [this](DlgZvloudLogin *dialog) {
        // Another part of the application logs in at the maker's site.
        QVERIFY(waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
        Q_UNUSED(dialog)
    };
    QVERIFY(run.run());
    QVERIFY(run.closedItself);
    // Either sign will do: the status can pass too quickly for the poll, while the exchange
    // request stays in the log.
    QVERIFY(run.statuses.contains(QStringLiteral("Requesting token")) ||
            fixture->simulator.requestPaths().contains(QStringLiteral("/api/auth/zevrin")));
}

void TestDlgZvloudLogin::escapeDuringRefresh()
{
    storeValidTokens(false, true);
    ZvCloudSimulator::Script slow;
    slow.delayMs = 300;
    fixture->simulator.script(QStringLiteral("/api/auth/refreshtoken"), slow);
    DialogRun run;
    run.scenario = [](DlgZvloudLogin *dialog) {
        // Escape must come while the refresh is pending; the 300 ms delay leaves room for that.
        QTRY_COMPARE(dialog->statusText(), QStringLiteral("use cloud refresh token"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    const bool connected = run.run();
    // The late reply lands in the client only; the caller's answer is the client's state.
    QCOMPARE(connected, zvloudAuth->isConnected(true));
    // Closing the dialog does not cancel the refresh. If the reply is still on its way when run()
    // returns, this keeps events going until the client has its token.
    QTRY_VERIFY(zvloudAuth->isConnected(true));
}

void TestDlgZvloudLogin::cloudPassword()
{
    // Counts over both attempts: the wrong password must not emit the signal, the right one emits
    // it once.
    QSignalSpy authenticated(zvloudAuth.data(), &ZvloudAuth::zvloudAuthenticated);
    DialogRun run;
    run.scenario = [](DlgZvloudLogin *dialog) {
        fillAndLogIn(dialog, 2, QStringLiteral("ada"), QStringLiteral("wrong"));
        // A refused password leaves the dialog open, so the second attempt is made in the same
        // one.
        QTRY_COMPARE(dialog->statusText(), QStringLiteral("not logged in"));
        fillAndLogIn(dialog, 2, QStringLiteral("ada"), QStringLiteral("an+d & more"));
    };
    QVERIFY(run.run());
    QVERIFY(run.closedItself);
    QVERIFY(run.statuses.contains(QStringLiteral("Logged in")));
    QCOMPARE(authenticated.size(), 1);
}

void TestDlgZvloudLogin::cloudPasswordReplyWithoutToken()
{
    ZvCloudSimulator::Script noToken;
    noToken.status = 200;
    // A successful status whose token is a number, not a string: the dialog reports "Logged in"
    // but must neither close nor count as connected.
    noToken.body = R"({"token":42})";
    fixture->simulator.script(QStringLiteral("/api/login"), noToken);
    DialogRun run;
    run.scenario = [&run](DlgZvloudLogin *dialog) {
        fillAndLogIn(dialog, 2, QStringLiteral("ada"), QStringLiteral("an+d & more"));
        QTRY_COMPARE(dialog->statusText(), QStringLiteral("Logged in"));
        // Time for a close that would follow the status.
        QTest::qWait(50);
        QVERIFY(dialog->isVisible());
        dialog->close();
        Q_UNUSED(run)
    };
    QVERIFY(!run.run());
}

// Unlike the refresh in escapeDuringRefresh(), a password login whose dialog is gone must not
// connect the client.
void TestDlgZvloudLogin::cloudPasswordReplyAfterClose()
{
    ZvCloudSimulator::Script slow;
    slow.delayMs = 200;
    fixture->simulator.script(QStringLiteral("/api/login"), slow);
    DialogRun run;
    run.scenario = [](DlgZvloudLogin *dialog) {
        fillAndLogIn(dialog, 2, QStringLiteral("ada"), QStringLiteral("an+d & more"));
        dialog->close();
    };
    QVERIFY(!run.run());
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/login")), 1);
    // Longer than the 200 ms delay, so the reply has had time to arrive; checked earlier, the
    // client would be unconnected in any case.
    QTest::qWait(400);
    QVERIFY(!zvloudAuth->isConnected(true));
}

void TestDlgZvloudLogin::makerPasswordFailureShowsBox()
{
    DialogRun run;
    run.scenario = [&run](DlgZvloudLogin *dialog) {
        fillAndLogIn(dialog, 1, QStringLiteral("ada"), QStringLiteral("wrong"));
        // The box is recorded by the nested handler call, so run.boxes fills while this scenario
        // is still waiting.
        QTRY_COMPARE(run.boxes.size(), 1);
        QVERIFY(dialog->isVisible());
        dialog->close();
    };
    QVERIFY(!run.run());
    QVERIFY(run.boxes.first().startsWith(QLatin1String("Login failed|")));
    // The prefix has 13 characters; anything longer means the box also had a text.
    QVERIFY(run.boxes.first().size() > int(qstrlen("Login failed|")));
}

void TestDlgZvloudLogin::makerPasswordLogsIn()
{
    DialogRun run;
    run.scenario = [](DlgZvloudLogin *dialog) {
        fillAndLogIn(dialog, 1, QStringLiteral("ada"), QStringLiteral("an+d & more"));
    };
    QVERIFY(run.run());
    QVERIFY(run.closedItself);
    // Both refresh tokens went to the store, in their stored form.
    ZvTokenStore *store = ZvCloudConnection::tokenStore();
    QCOMPARE(store->value(QStringLiteral("zvloud/refresh_token")), zvloudAuth->refreshTokenSecured(false));
    QCOMPARE(store->value(QStringLiteral("zvloud/refresh_token_zvloud")), zvloudAuth->refreshTokenSecured(true));
}

void TestDlgZvloudLogin::browserLogin()
{
    BrowserStandIn browser;
    browser.walk = true;
    DialogRun run;
    // The method stays at its initial entry, the web browser, so the click needs no user name or
    // password.
    run.scenario = [](DlgZvloudLogin *dialog) { loginButton(dialog)->click(); };
    QVERIFY(run.run());
    QVERIFY(run.closedItself);
    QCOMPARE(browser.opened.size(), 1);
    QVERIFY(zvloudAuth->isConnected(false));
}

void TestDlgZvloudLogin::browserLoginRefusedShowsError()
{
    BrowserStandIn browser;
    browser.walk = true;
    ZvCloudSimulator::Script refused;
    // The browser part goes through; the refusal comes when the client asks for its token. The
    // script has no limit on its uses, so a repeated request would be refused as well.
    refused.status = 400;
    refused.body = R"({"error":"invalid_grant"})";
    fixture->simulator.script(QStringLiteral("/oauth/token"), refused);
    DialogRun run;
    run.scenario = [](DlgZvloudLogin *dialog) {
        loginButton(dialog)->click();
        QTRY_COMPARE(dialog->statusText(), QStringLiteral("error"));
        dialog->close();
    };
    QVERIFY(!run.run());
}

// Written out instead of QTEST_MAIN because zvApp has to point at the application before the tests
// run: DialogRun passes it to connectDialog().
int main(int argc, char **argv)
{
    CloudTestApplication app(argc, argv);
    zvApp = &app;
    TestDlgZvloudLogin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dlgzvloudlogin.moc"
