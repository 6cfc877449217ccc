// The application object's reach beyond the process: when update checks run and what they
// start, the maker's configuration text, and help pages through the local server.
#include "app/gui/zvapplication.h"
#include "onlinetesting.h"
#include "support/apptesting.h"
#include "support/modalrecorder.h"
#include "support/seamtesting.h"
#include "support/widgetstesting.h"
#include "support/zvstandin.h"
#include "system/zvoutsideaddresses.h"
#include "webserver/zvapphelpredirect.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvwebserver.h"
#include "zvsparkle/zvautoupdater.h"

#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

class TestZvApplicationOnline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void whenAnAutomaticCheckRuns_data();
    void whenAnAutomaticCheckRuns();
    void checksAgainOnceReEnabledAndDue();
    void releaseChannels_data();
    void releaseChannels();
    void oneCheckMakesAnUpdaterForTheFeed();
    void onlineConfiguration_data();
    void onlineConfiguration();
    void withoutTheBuiltInConfiguration();
    void helpAddress_data();
    void helpAddress();
    void helpReusesTheServerAndReachesTheRedirect();
    void helpOpensNothingWithoutAListeningServer();

private:
    OnlineTestApplication *app() { return static_cast<OnlineTestApplication *>(zvApp); }
    QNetworkReply *fetch(const QString &path);

    TestSettingsScope *m_settings = nullptr;
    // Replaced in init(), so answers and recorded requests belong to a single test.
    QScopedPointer<ZvStandIn> m_standIn;
    DesktopRecorder m_desktop;
};

void TestZvApplicationOnline::initTestCase() { m_settings = new TestSettingsScope; }

void TestZvApplicationOnline::init()
{
    // Clears the time of the last check and the channel settings, which would otherwise decide the
    // next row.
    QSettings().clear();
    app()->setApplicationVersion(QStringLiteral("4.0beta"));
    app()->versionChecks.clear();
    // Off by default, so the schedule tests only look at which checks were asked for;
    // oneCheckMakesAnUpdaterForTheFeed() turns it on.
    app()->runVersionCheck = false;
    m_desktop.opened.clear();
    m_standIn.reset(new ZvStandIn);
    QVERIFY(ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, m_standIn->base()));
}

void TestZvApplicationOnline::cleanupTestCase()
{
    ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::MakerSite, QUrl());
    delete m_settings;
}

// The rows sit on both sides of each interval. A release is due somewhere between 6 and 8 days, a
// beta between 2 and 4 hours, and a set feed address between 10 and 20 minutes. Beta counts
// through the version text, in any case, or through the setting. Disabling overrules all of them,
// even when no check was ever made.
void TestZvApplicationOnline::whenAnAutomaticCheckRuns_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<qint64>("secondsAgo"); // -1: never checked
    QTest::addColumn<QString>("feed");
    QTest::addColumn<bool>("betaSetting");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checks");
    const QString sameAsDefault = QStringLiteral("DEFAULT");
    // Being qint64, it makes 6 * day a qint64 too. The streamed type must match the column's type
    // exactly, hence the casts in the other rows.
    const qint64 day = 86400;
    QTest::newRow("first run") << "4.0" << qint64(-1) << "" << false << true << true;
    QTest::newRow("release, 6 days ago") << "4.0" << 6 * day << "" << false << true << false;
    QTest::newRow("release, 8 days ago") << "4.0" << 8 * day << "" << false << true << true;
    QTest::newRow("beta text, 4 hours ago") << "4.0 Beta 2" << qint64(4 * 3600) << "" << false << true << true;
    QTest::newRow("beta text, 2 hours ago") << "4.0beta" << qint64(2 * 3600) << "" << false << true << false;
    QTest::newRow("beta setting, 4 hours ago") << "4.0" << qint64(4 * 3600) << "" << true << true << true;
    QTest::newRow("feed setting, 20 minutes ago") << "4.0" << qint64(1200) << sameAsDefault << false << true << true;
    QTest::newRow("feed setting, 10 minutes ago") << "4.0" << qint64(600) << sameAsDefault << false << true << false;
    QTest::newRow("disabled, 8 days ago") << "4.0" << 8 * day << "" << false << false << false;
    QTest::newRow("disabled, first run") << "4.0" << qint64(-1) << "" << false << false << false;
}

void TestZvApplicationOnline::whenAnAutomaticCheckRuns()
{
    QFETCH(QString, version);
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, feed);
    QFETCH(bool, betaSetting);
    QFETCH(bool, enabled);
    QFETCH(bool, checks);
    app()->setApplicationVersion(version);
    QSettings settings;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A negative value leaves the key absent, which is how a first run looks.
    if (secondsAgo >= 0)
        settings.setValue(QStringLiteral("versioncheck/lastcheck"), quint64(now - secondsAgo));
    // Even a setting equal to the default address shortens the interval: what counts is that it is
    // set.
    if (feed == QLatin1String("DEFAULT"))
        feed = ZvOutsideAddresses::base(ZvOutsideAddresses::MakerSite).toString() + app()->getAppcastUrl();
    if (!feed.isEmpty())
        settings.setValue(QStringLiteral("versioncheck/url_v4"), feed);
    settings.setValue(QStringLiteral("versioncheck/enabledbeta"), betaSetting);
    settings.setValue(QStringLiteral("versioncheck/enabled"), enabled);
    // Invalid on a first run. The "disabled, first run" row thus also shows that a skipped check
    // writes no time.
    const QVariant before = settings.value(QStringLiteral("versioncheck/lastcheck"));

    app()->automaticUpdateCheck();
    // The recorded value is the automatic flag, so one entry of true means exactly one automatic
    // check.
    QCOMPARE(app()->versionChecks, checks ? QList<bool>{ true } : QList<bool>());
    const QVariant after = settings.value(QStringLiteral("versioncheck/lastcheck"));
    // The two seconds allow for the clock moving on between reading it here and the call storing
    // its own time.
    if (checks)
        QVERIFY(qAbs(after.toLongLong() - now) <= 2);
    else
        QCOMPARE(after, before);
}

// Walks through the states in one go. With 30 seconds missing, nothing happens whether disabled or
// enabled. One second overdue but disabled, there is still no check and the stored time stays
// untouched, so the check comes as soon as it is enabled again.
void TestZvApplicationOnline::checksAgainOnceReEnabledAndDue()
{
    app()->setApplicationVersion(QStringLiteral("4.0"));
    QSettings settings;
    // 604800 seconds are exactly 7 days, the interval for a release. Setting the last check to due
    // + 30 leaves enough slack that a slow run doesn't cross the limit.
    const qint64 due = QDateTime::currentSecsSinceEpoch() - 604800;
    settings.setValue(QStringLiteral("versioncheck/lastcheck"), quint64(due + 30)); // due in 30 s
    settings.setValue(QStringLiteral("versioncheck/enabled"), false);
    app()->automaticUpdateCheck();
    settings.setValue(QStringLiteral("versioncheck/enabled"), true);
    app()->automaticUpdateCheck();
    QVERIFY(app()->versionChecks.isEmpty());
    settings.setValue(QStringLiteral("versioncheck/enabled"), false);
    settings.setValue(QStringLiteral("versioncheck/lastcheck"), quint64(due - 1));
    app()->automaticUpdateCheck();
    QVERIFY(app()->versionChecks.isEmpty());
    QCOMPARE(settings.value(QStringLiteral("versioncheck/lastcheck")).toLongLong(), due - 1);
    settings.setValue(QStringLiteral("versioncheck/enabled"), true);
    app()->automaticUpdateCheck();
    QCOMPARE(app()->versionChecks, QList<bool>{ true });
}

// Each channel is open if the version text names it or its setting is on, independently of the
// other. "4.1alpha" with the beta setting opens both, while "4.1 Alpha 3" alone doesn't open beta.
void TestZvApplicationOnline::releaseChannels_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("betaSetting");
    QTest::addColumn<bool>("alphaSetting");
    QTest::addColumn<bool>("beta");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("release") << "4.0" << false << false << false << false;
    QTest::newRow("release, both settings") << "4.0" << true << true << true << true;
    QTest::newRow("beta text") << "4.0BETA" << false << false << true << false;
    QTest::newRow("alpha text") << "4.1 Alpha 3" << false << false << false << true;
    QTest::newRow("alpha text, beta setting") << "4.1alpha" << true << false << true << true;
}

void TestZvApplicationOnline::releaseChannels()
{
    QFETCH(QString, version);
    QFETCH(bool, betaSetting);
    QFETCH(bool, alphaSetting);
    QFETCH(bool, beta);
    QFETCH(bool, alpha);
    app()->setApplicationVersion(version);
    QSettings().setValue(QStringLiteral("versioncheck/enabledbeta"), betaSetting);
    QSettings().setValue(QStringLiteral("versioncheck/enabledalpha"), alphaSetting);
    QCOMPARE(app()->checkForBetaVersions(), beta);
    QCOMPARE(app()->checkForAlphaVersions(), alpha);
}

// Follows a check from request to result, first by hand and then automatically, with the updater
// really running.
void TestZvApplicationOnline::oneCheckMakesAnUpdaterForTheFeed()
{
    ModalRecorder boxes;
    app()->runVersionCheck = true;
    // The offered build, 7000, equals the running build checked below, so the check ends with
    // nothing to install.
    const QByteArray feed = "<rss><channel><item><enclosure url=\"https://example.com/r.tar.xz\" "
                            "sparkle:version=\"7000\"/></item></channel></rss>";
    m_standIn->answers.insert(QStringLiteral("/appcast/"), { 200, feed, "application/rss+xml" });

    app()->versionCheckManual();
    // The guarded pointer turns null when the updater is deleted, which makes its disappearance
    // the sign that the check is over.
    QPointer<ZvAutoUpdater> updater = app()->lastUpdater();
    QVERIFY(updater);
    QCOMPARE(updater->feedUrl(), m_standIn->url(QStringLiteral("/appcast/")));
    QCOMPARE(updater->runningBuild(), 7000u);
    QVERIFY(updater->interactive);
    // Waits in the event loop, as the answer arrives there; the message box can be counted only
    // afterwards.
    QTRY_VERIFY(!updater);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().text, QStringLiteral("No updates available."));

    // The feed setting wins; an automatic check is not interactive and stays silent.
    QSettings().setValue(QStringLiteral("versioncheck/url_v4"), m_standIn->url(QStringLiteral("/custom")).toString());
    m_standIn->answers.insert(QStringLiteral("/custom"), { 200, feed, "application/rss+xml" });
    app()->versionCheck(true);
    updater = app()->lastUpdater();
    QVERIFY(updater);
    QCOMPARE(updater->feedUrl(), m_standIn->url(QStringLiteral("/custom")));
    QVERIFY(!updater->interactive);
    QTRY_VERIFY(!updater);
    // Still the one box from the manual check: the automatic one found nothing newer either and
    // said nothing.
    QCOMPARE(boxes.boxes.size(), 1);
    // One request for each of the two checks.
    QCOMPARE(m_standIn->heads.size(), 2);
    QCOMPARE(app()->versionChecks, (QList<bool>{ false, true }));
}

void TestZvApplicationOnline::onlineConfiguration_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonValue>("a");
    const QJsonValue local(QStringLiteral("built in"));
    QTest::newRow("comment before, text after")
        << 200 << QByteArray("/* maker */ {\"settings\": {\"a\": 1}} end") << QJsonValue(1);
    QTest::newRow("other members beside")
        << 200 << QByteArray("{\"x\": 2, \"settings\": {\"a\": true}}") << QJsonValue(true);
    QTest::newRow("no settings member") << 200 << QByteArray("{\"a\": 1}") << local;
    QTest::newRow("not JSON") << 200 << QByteArray("{\"settings\": {\"a\": }") << local;
    QTest::newRow("no closing brace") << 200 << QByteArray("{\"settings\": {\"a\": 1") << local;
    QTest::newRow("network error") << 500 << QByteArray("{\"settings\": {\"a\": 1}}") << local;
}

// Starts the request through the application's own manager and returns before it has finished. The
// reply is moved from the manager to the test object, which then deletes it if a failed check
// returns before the caller's delete.
QNetworkReply *TestZvApplicationOnline::fetch(const QString &path)
{
    QNetworkReply *reply = app()->networkManager()->get(QNetworkRequest(m_standIn->url(path)));
    reply->setParent(this);
    return reply;
}

void TestZvApplicationOnline::onlineConfiguration()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QJsonValue, a);
    // The application outlives the row, so a configuration read earlier has to be dropped first.
    app()->forgetConfig();
    m_standIn->answers.insert(QStringLiteral("/config"), { status, body, "application/json" });
    QNetworkReply *reply = fetch(QStringLiteral("/config"));
    // readOnlineConfig() is given a finished reply, so the wait comes first.
    QTRY_VERIFY(reply->isFinished());
    app()->readOnlineConfig(reply);
    delete reply;
    QCOMPARE(app()->getJsonConfig(QStringLiteral("a")), a);
    // With a configuration loaded, an unknown name gives undefined; with none at all it gives
    // null, as the next test shows.
    QVERIFY(app()->getJsonConfig(QStringLiteral("absent")).isUndefined());
}

// Takes away the fallback as well: the resource is unregistered and the answer has no "settings"
// member, so there is nothing to look names up in and even "a" comes back as null.
void TestZvApplicationOnline::withoutTheBuiltInConfiguration()
{
    Q_CLEANUP_RESOURCE(onlineconfig);
    // Registers the resource again on every way out, including a failed check, since later tests
    // share this process.
    auto restore = qScopeGuard([] { Q_INIT_RESOURCE(onlineconfig); });
    app()->forgetConfig();
    m_standIn->answers.insert(QStringLiteral("/config"), { 200, "{\"a\": 1}", "application/json" });
    QNetworkReply *reply = fetch(QStringLiteral("/config"));
    QTRY_VERIFY(reply->isFinished());
    app()->readOnlineConfig(reply);
    delete reply;
    QVERIFY(app()->getJsonConfig(QStringLiteral("a")).isNull());
    QVERIFY(app()->getJsonConfig(QStringLiteral("absent")).isNull());
}

// An empty anchor leaves out its slash as well, whereas an empty page keeps the one after
// "doc_redir".
void TestZvApplicationOnline::helpAddress_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("path");
    QTest::newRow("page and anchor") << "create-skin"
                                     << "x"
                                     << "/doc_redir/create-skin/x";
    QTest::newRow("empty anchor") << "create-skin"
                                  << ""
                                  << "/doc_redir/create-skin";
    QTest::newRow("empty page") << ""
                                << ""
                                << "/doc_redir/";
    // If "?" or "#" were not encoded, the URL would split there and the rest would be lost from
    // the path.
    QTest::newRow("query and fragment marks stay path text") << "a?b#c"
                                                             << "d?e"
                                                             << "/doc_redir/a?b#c/d?e";
}

void TestZvApplicationOnline::helpAddress()
{
    QFETCH(QString, page);
    QFETCH(QString, anchor);
    QFETCH(QString, path);
    app()->openHelp(page, anchor);
    // Opening help starts the server when there is none yet.
    QVERIFY(app()->webServer());
    QCOMPARE(m_desktop.opened.size(), 1);
    const QUrl url = m_desktop.opened.first();
    QCOMPARE(url.scheme(), QStringLiteral("http"));
    QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(url.port(), app()->webServer()->port());
    // path() gives the decoded text, so the marks can be compared literally here; the two checks
    // below confirm that none of it became a query or fragment.
    QCOMPARE(url.path(), path);
    QVERIFY(!url.hasQuery());
    QVERIFY(!url.hasFragment());
    // In the full text a "?" inside the path appears percent-encoded, so the plain string would
    // not match for that row.
    if (!path.contains(QLatin1Char('?')))
        QCOMPARE(url.toString(), QStringLiteral("http://127.0.0.1:%1%2").arg(app()->webServer()->port()).arg(path));
}

void TestZvApplicationOnline::helpReusesTheServerAndReachesTheRedirect()
{
    app()->openHelp(QStringLiteral("create-skin"), QStringLiteral("x"));
    ZvWebServer *server = app()->webServer();
    QVERIFY(server);
    app()->openHelp(QStringLiteral("create-skin"), QStringLiteral("x"));
    // The same object again, so a second help page neither replaces the server nor, as the count
    // below shows, adds another redirect handler.
    QCOMPARE(app()->webServer(), server);
    int helpHandlers = 0;
    // The cast gives null for other handler types, so each comparison adds 0 or 1.
    for (ZvHttpServerHandler *handler : server->httpServer()->handlers())
        helpHandlers += qobject_cast<ZvAppHelpRedirect *>(handler) != nullptr;
    QCOMPARE(helpHandlers, 1);
    QCOMPARE(m_desktop.opened.size(), 2);
    QCOMPARE(m_desktop.opened.at(0), m_desktop.opened.at(1));

    // A real client on the recorded address gets the redirect.
    QProcess curl;
    // curl isn't told to follow redirects; it discards the body and prints just the status and the
    // target.
    curl.start(QStringLiteral("curl"),
               { QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                 QStringLiteral("%{http_code} %{redirect_url}"), m_desktop.opened.first().toString() });
    // Polling keeps this process's event loop running, so the server can answer while curl waits.
    // If curl cannot be started, the output is empty and the next check fails.
    QTRY_COMPARE_WITH_TIMEOUT(curl.state(), QProcess::NotRunning, 20000);
    const QString answer = QString::fromLatin1(curl.readAllStandardOutput());
    QVERIFY2(answer.startsWith(QLatin1String("307 ")), qPrintable(answer));
    // The target ends in a slash that the opened address, ending in "/create-skin/x", does not
    // have.
    QVERIFY2(answer.endsWith(QLatin1String("/create-skin/x/")), qPrintable(answer));
}

// A server object alone is not enough: once closed it still exists but reports port 0, and no
// usable address can be made from that.
void TestZvApplicationOnline::helpOpensNothingWithoutAListeningServer()
{
    app()->openWebServer();
    ZvWebServer *server = app()->webServer();
    QVERIFY(server);
    server->httpServer()->close();
    QCOMPARE(server->port(), 0);
    {
        // The user hears why nothing opens.
        Seam seam;
        // One message tells the user, and no address reaches the desktop.
        app()->openHelp(QStringLiteral("create-skin"), QString());
        QCOMPARE(seam.seen.size(), 1);
        QVERIFY2(seam.seen.first().startsWith(QStringLiteral("Help|The documentation cannot be opened")),
                 qPrintable(seam.seen.first()));
    }
    QVERIFY(m_desktop.opened.isEmpty());
    server->restartWebserver();
    // The port becomes available again after the restart; help then works with the same server
    // object.
    QTRY_VERIFY(server->port() > 0);
    app()->openHelp(QStringLiteral("create-skin"), QString());
    QCOMPARE(m_desktop.opened.size(), 1);
}

int main(int argc, char **argv)
{
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    OnlineTestApplication app(argc, argv);
    // The tests and app() reach the application through this pointer, so it is set before qExec.
    zvApp = &app;
    TestZvApplicationOnline test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvapplicationonline.moc"
