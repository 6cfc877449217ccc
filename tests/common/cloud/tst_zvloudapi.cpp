// The cloud's records and REST client against the loopback simulator.

#include "app/core/zvproject.h"
#include "cloud/zvcloudreply.h"
#include "cloud/zvloudapi.h"
#include "simulator/cloudtesting.h"
#include "support/testsettings.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Drives the cloud client zvapi and its session zvloudAuth over loopback HTTP and checks the
// records, signals and sent requests that result. init() builds a simulator fixture and both
// global clients anew and cleanup() takes them down, so no session state passes from one test to
// the next. Most tests sign in through logIn(), script an answer for one path, start a request and
// wait in the event loop until it ends. They then compare the public state of zvapi, the signal
// spies and the simulator's request log. A script must be in place before the request it is meant
// for, and spies are created or cleared after the set-up whose signals should not count.
class CloudProject : public ZvProject
{
public:
    // Null until a test sets it, which stands for a project that has no cloud id yet.
    QString id;
    QString zvloudId() const override { return id; }
    // The name given here is what addProjectAndIds() looks for in the body the simulator received.
    void getZvloudProjectData(QJsonObject &data) const override
    {
        data.insert(QStringLiteral("name"), QStringLiteral("Teapot"));
        data.insert(QStringLiteral("published"), true);
        data.insert(QStringLiteral("projectType"), QStringLiteral("object"));
    }
};

// Text that does not parse gives an empty object without any error, so a typing slip in a test's
// JSON shows up as missing fields.
QJsonObject object(const char *text) { return QJsonDocument::fromJson(text).object(); }

// A request refused before it was sent ends as the others do: not at once, but once from the
// event loop, with done(error), also when the caller keeps nothing of it.
QString refusedLater(ZvCloudRequestSPtr request)
{
    if (!request || request->hasFinished)
        return QStringLiteral("null or ended at once");
    // The list is shared with the lambda by value, because the connection has no context object
    // and may live longer than this call.
    auto calls = std::make_shared<QStringList>();
    QObject::connect(request.data(), &ZvCloudRequest::done,
                     [calls](const ZvResult<> &result) { *calls << (result ? QStringLiteral("ok") : result.error()); });
    // Drops the test's only reference before the event loop runs. A request that depended on its
    // caller to stay alive would now never report, and the wait below would run out.
    request.reset();
    if (!QTest::qWaitFor([calls] { return !calls->isEmpty(); }))
        return QStringLiteral("never ended");
    // One more round of the event loop, so that a second done() would be counted too.
    QCoreApplication::processEvents();
    // A single ending gives its bare text. Two would give "text|text", which equals none of the
    // expected messages and shows both in the failure output.
    return calls->size() == 1 ? calls->first() : calls->join(QLatin1Char('|'));
}

// Makes a real, decodable square picture, since the tests read it back through thumbnailImage()
// and not only as bytes.
QByteArray jpeg(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device that can be written to; the encoded bytes land in the array
    // the buffer wraps.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class TestZvloudApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void projectRecord_data();
    void projectRecord();
    void projectUpdateKeepsPreview();
    void accountRecordAndLimits();
    void accountList();
    void projectList();
    void currentAccountByIdentity();
    void profile();
    void logoutClearsEverythingEvenOffline();
    void loginDuringLogoutIsKept();
    void lateAnswersLeaveTheNextSession_data();
    void lateAnswersLeaveTheNextSession();
    void thumbnails();
    void thumbnailAddresses_data();
    void thumbnailAddresses();
    void addProjectAndIds();
    void generatePatch();
    void limitsAndSubscription();
    void failuresEndWithTheirText_data();
    void failuresEndWithTheirText();

private:
    // Owns the simulator and the preview object that zvloudAuth is given a pointer to, so it has
    // to outlive zvloudAuth.
    QScopedPointer<CloudFixture> fixture;
    ZvloudAccountSPtr account(const QString &id);
    // The default password holds a plus sign, an ampersand and spaces, characters that would be
    // changed if they were sent as unescaped form text.
    void logIn(const QString &user = QStringLiteral("ada"), const QString &password = QStringLiteral("an+d & more"));
    // What a user can see of the client's session.
    static QStringList visibleSession();
};

// Runs once, before the first test; profile() later reads the caught log text.
void TestZvloudApi::initTestCase() { LogCatcher::install(); }

// Qt Test calls this before each test function and again before each data row, so every row starts
// signed out, with empty lists.
void TestZvloudApi::init()
{
    fixture.reset(new CloudFixture);
    zvapi.reset(new ZvloudApi);
    zvloudAuth.reset(new ZvloudAuth(&fixture->preview));
}

// Goes in the reverse order of init(): zvloudAuth holds a pointer into the fixture and must be
// gone before the fixture is.
void TestZvloudApi::cleanup()
{
    zvloudAuth.reset();
    zvapi.reset();
    fixture.reset();
}

// Signs in over the wire: posts the name and password as JSON, takes "token" from the answer and
// stores it as the access token. It stores no refresh token and requests no account list or
// profile, so tests that need those ask for them.
void TestZvloudApi::logIn(const QString &user, const QString &password)
{
    const QJsonObject body{ { QStringLiteral("username"), user }, { QStringLiteral("password"), password } };
    const ZvAsyncProgressSPtr login =
        zvloudAuth->postZvloud(QStringLiteral("/api/login"), QJsonDocument(body).toJson(QJsonDocument::Compact));
    QVERIFY(waitFinished(login));
    // The flag true selects the cloud session here, in isConnected() and in accessToken(). Refresh
    // tokens are kept apart by the same flag, as logoutClearsEverythingEvenOffline() shows.
    zvloudAuth->setAccessToken(login->returnJson().object().value(QStringLiteral("token")).toString(), true);
    QVERIFY(zvloudAuth->isConnected(true));
}

// Flattens the session into text lines in a fixed order: accounts, projects, current, default,
// user. Whatever is unset adds no line, so a cleared session gives an empty list and one
// comparison covers all of it.
QStringList TestZvloudApi::visibleSession()
{
    QStringList seen;
    for (const ZvloudAccountSPtr &record : std::as_const(zvapi->accounts))
        seen << QStringLiteral("account ") + record->id;
    for (const QString &id : zvapi->projects.keys())
        seen << QStringLiteral("project ") + id;
    if (zvapi->currentAccount)
        seen << QStringLiteral("current ") + zvapi->currentAccount->id;
    if (zvapi->defaultAccount)
        seen << QStringLiteral("default ") + zvapi->defaultAccount->id;
    if (!zvapi->username.isEmpty())
        seen << QStringLiteral("user ") + zvapi->username;
    return seen;
}

// Gives a record with only an id, which is not part of zvapi->accounts. Two calls with the same id
// give two different records, and currentAccountByIdentity() relies on that.
ZvloudAccountSPtr TestZvloudApi::account(const QString &id)
{
    ZvloudAccountSPtr record(new ZvloudAccount);
    record->id = id;
    return record;
}

void TestZvloudApi::projectRecord_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("totalViews");
    QTest::addColumn<qint64>("lastMonthViews");
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<bool>("createdValid");
    // The launch counts are what the test reads as views: 7 in total and 2 last month. The request
    // and transfer figures have no column and are only there as neighbours.
    QTest::newRow("full") << QByteArray(R"({"_id":"p1","size":2048,"fileCount":3,"created":"2026-01-02T03:04:05.678Z",
        "stats":{"total":{"launchCnt":7,"requestCnt":9,"transferBytes":1000},"lastMonth":{"launchCnt":2}}})")
                          << qint64(2048) << qint64(7) << qint64(2) << 3 << true;
    QTest::newRow("no stats") << QByteArray(R"({"_id":"p1"})") << qint64(0) << qint64(0) << qint64(0) << 0 << false;
    // Half of the statistics: the total becomes 5, and the missing month must read 0 rather than
    // the 99 the test puts there first.
    QTest::newRow("total only") << QByteArray(R"({"_id":"p1","stats":{"total":{"launchCnt":5}}})") << qint64(0)
                                << qint64(5) << qint64(0) << 0 << false;
    // A size that is no whole number reads as 0 and is not rounded to 1 or 2; a date that cannot
    // be parsed leaves an invalid one.
    QTest::newRow("fractional size, bad date")
        << QByteArray(R"({"size":1.5,"created":"yesterday"})") << qint64(0) << qint64(0) << qint64(0) << 0 << false;
    // 4294967296 is 2^32, one more than 32 bits hold, and reads as 0. The size is a string here
    // and reads as 0 too, not as 12.
    QTest::newRow("file count beyond 32 bits")
        << QByteArray(R"({"fileCount":4294967296,"size":"12"})") << qint64(0) << qint64(0) << qint64(0) << 0 << false;
}

void TestZvloudApi::projectRecord()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, size);
    QFETCH(qint64, totalViews);
    QFETCH(qint64, lastMonthViews);
    QFETCH(int, fileCount);
    QFETCH(bool, createdValid);
    ZvloudProject project;
    // Values from an earlier read must not survive where the new object is silent.
    project.lastMonthLaunchCnt = 99;
    project.totalLaunchCnt = 99;
    // Parsing succeeds for every row, also those with wrong types or without "_id": a bad field
    // falls back to its default and does not fail the record.
    QVERIFY(project.parseFromJson(QJsonDocument::fromJson(json).object()));
    QCOMPARE(project.size, size);
    QCOMPARE(project.totalLaunchCnt, totalViews);
    QCOMPARE(project.lastMonthLaunchCnt, lastMonthViews);
    QCOMPARE(project.fileCount, fileCount);
    QCOMPARE(project.created.isValid(), createdValid);
    QVERIFY(project.thumbnailImage().isNull());
    QVERIFY(project.statsTooltip().contains(QLatin1String("Views")));
}

void TestZvloudApi::projectUpdateKeepsPreview()
{
    ZvloudProject project;
    project.parseFromJson(object(R"({"_id":"p1","name":"old"})"));
    project.thumbnailData = jpeg(8);
    // Failed and loading are set together only to see that both flags survive the second parse.
    project.thumbnailFailed = true;
    project.thumbnailLoading = true;
    // The same project read again, as a list refresh does: fields from the service are replaced,
    // while the preview and its state, which the JSON does not carry, must stay.
    project.parseFromJson(object(R"({"_id":"p1","name":"new","custom":[1,"a"]})"));
    QCOMPARE(project.name, QStringLiteral("new"));
    QCOMPARE(project.custom.size(), 2);
    QVERIFY(!project.thumbnailImage().isNull());
    QVERIFY(project.thumbnailFailed && project.thumbnailLoading);
}

void TestZvloudApi::accountRecordAndLimits()
{
    ZvloudAccount record;
    record.parseFromJson(
        object(R"({"_id":"a","limits":{"storage":500,"projectLimit":4294967296,"activePlans":1,"totalPlans":2}})"));
    QCOMPARE(record.storageLimit, qint64(500));
    QCOMPARE(record.projectLimit, 0); // beyond 32 bits in an account object: 0
    QCOMPARE(record.totalPlans, 2);
    // Created after the first parse, so the single signal counted below comes from parseLimits().
    QSignalSpy limits(&record, &ZvloudAccount::accountLimitsUpdated);
    record.parseLimits(object(R"({"storage":{"usage":10,"limit":600},"projects":{"usage":1,"limit":4294967296},
        "user":{"usage":2,"limit":3000000000}})"));
    // A limit of 2^32 once read 0 and blocked publishing: clamped now.
    QCOMPARE(record.projectLimit, 2147483647);
    // 3000000000 fits 32 bits unsigned but not a signed int, so it is clamped to 2147483647 like
    // the project limit.
    QCOMPARE(record.userLimit, 2147483647);
    QCOMPARE(record.storageUsage, qint64(10));
    QCOMPARE(limits.size(), 1);
    // Argument 1 of the signal is the new storage limit, 600, which replaced the 500 from the
    // account object.
    QCOMPARE(limits.first().at(1).toLongLong(), qint64(600));
    // Without "limits" an account object leaves them alone.
    record.parseFromJson(object(R"({"_id":"a","accountName":"n"})"));
    QCOMPARE(record.storageLimit, qint64(600));
    QCOMPARE(record.projectLimit, 2147483647);
    QCOMPARE(record.totalPlans, 2);
}

void TestZvloudApi::accountList()
{
    logIn();
    QSignalSpy updated(zvapi.data(), &ZvloudApi::accountsUpdated);
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    QCOMPARE(updated.size(), 1);
    QCOMPARE(zvapi->accounts.size(), 2);
    const ZvloudAccountSPtr first = zvapi->accounts.first();
    QCOMPARE(first->accountLabel, QStringLiteral("Ada's studio"));
    // Makes the first record current, so that the steps below can tell apart what happens to the
    // list and what happens to the current account.
    zvapi->setCurrentAccount(first);

    // An object body: nothing changes, nothing emitted, the request still succeeds.
    ZvCloudSimulator::Script wrongShape;
    wrongShape.status = 200;
    wrongShape.body = "{}";
    // Holds for one answer; after it the simulator gives its usual list of two accounts again. The
    // copy made for the empty list keeps this count, which is why the refill further down works.
    wrongShape.times = 1;
    fixture->simulator.script(QStringLiteral("/api/account/list"), wrongShape);
    ZvAsyncProgressSPtr shaped = zvapi->requestAccountList();
    QVERIFY(waitFinished(shaped));
    QVERIFY(shaped->success);
    QCOMPARE(updated.size(), 1);
    QCOMPARE(zvapi->accounts.size(), 2);

    // "[]" empties the list; the current account stays.
    ZvCloudSimulator::Script emptyList = wrongShape;
    emptyList.body = "[]";
    fixture->simulator.script(QStringLiteral("/api/account/list"), emptyList);
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    QCOMPARE(updated.size(), 2);
    QVERIFY(zvapi->accounts.isEmpty());
    // Compares the pointers: the current account is still the very record that has just left the
    // list.
    QCOMPARE(zvapi->currentAccount, first);

    // Refilled, then a failure empties it.
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    QCOMPARE(zvapi->accounts.size(), 2);
    ZvCloudSimulator::Script broken;
    broken.status = 500;
    broken.times = 1;
    fixture->simulator.script(QStringLiteral("/api/account/list"), broken);
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    QVERIFY(zvapi->accounts.isEmpty());
    // The spy's count over the whole test: first list 1, wrong shape none, empty list 2, refill 3,
    // failure 4. The failure is announced as well, since it changed the list.
    QCOMPARE(updated.size(), 4);
}

void TestZvloudApi::projectList()
{
    logIn();
    QCOMPARE(refusedLater(zvapi->requestProjectList()), // no current account: nothing sent
             QStringLiteral("Nothing was sent: the cloud id is missing."));
    fixture->simulator.addProject(QStringLiteral("acc-1"),
                                  object(R"({"_id":"p1","name":"Teapot","stats":{"total":{"launchCnt":1}}})"));
    zvapi->setCurrentAccount(account(QStringLiteral("acc-1")));
    QSignalSpy updated(zvapi.data(), &ZvloudApi::projectsUpdated);
    QVERIFY(waitFinished(zvapi->requestProjectList()));
    QCOMPARE(updated.size(), 1);
    // Kept as a shared pointer over the refresh, to see whether the client updates this record or
    // puts another in its place.
    const ZvloudProjectSPtr held = zvapi->projects.value(QStringLiteral("p1"));
    QVERIFY(held);
    // Set by hand as if a preview had been loaded; the refresh must not throw it away.
    held->thumbnailData = jpeg(4);
    ZvCloudSimulator::Script renamed;
    renamed.status = 200;
    renamed.body = R"([{"_id":"p1","name":"Kettle","stats":{"total":{"launchCnt":8}}}])";
    renamed.times = 1;
    fixture->simulator.script(QStringLiteral("/api/account/acc-1/projects"), renamed);
    QVERIFY(waitFinished(zvapi->requestProjectList()));
    QCOMPARE(held->name, QStringLiteral("Kettle"));
    QCOMPARE(held->totalLaunchCnt, qint64(8));
    QVERIFY(!held->thumbnailData.isEmpty());
    // The map still holds the same object, so whoever kept the pointer sees the new name and the
    // count of 8 without looking it up again.
    QCOMPARE(zvapi->projects.value(QStringLiteral("p1")), held);

    ZvCloudSimulator::Script broken;
    broken.status = 500;
    broken.times = 1;
    fixture->simulator.script(QStringLiteral("/api/account/acc-1/projects"), broken);
    QVERIFY(waitFinished(zvapi->requestProjectList()));
    QVERIFY(zvapi->projects.isEmpty());
    // One signal for each of the three answers: the first list, the renamed one and the failure
    // that emptied the map.
    QCOMPARE(updated.size(), 3);
}

void TestZvloudApi::currentAccountByIdentity()
{
    QSignalSpy changed(zvapi.data(), &ZvloudApi::currentAccountChanged);
    const ZvloudAccountSPtr one = account(QStringLiteral("same"));
    zvapi->setCurrentAccount(one);
    // Setting the record that is already current emits nothing, so the count stays at 1.
    zvapi->setCurrentAccount(one);
    QCOMPARE(changed.size(), 1);
    zvapi->setCurrentAccount(account(QStringLiteral("same"))); // another record, same id
    QCOMPARE(changed.size(), 2);
    // A null pointer is a valid argument: it clears the current account and counts as a change.
    zvapi->setCurrentAccount(ZvloudAccountSPtr());
    QCOMPARE(changed.size(), 3);
    QVERIFY(!zvapi->currentAccount);
}

void TestZvloudApi::profile()
{
    logIn();
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    QSignalSpy changed(zvapi.data(), &ZvloudApi::currentAccountChanged);
    // With another account current only the default account is set.
    zvapi->setCurrentAccount(zvapi->accounts.at(1));
    // setCurrentAccount() has just emitted; cleared so that only signals from the profile request
    // would count.
    changed.clear();
    QVERIFY(waitFinished(zvapi->updateProfileInformation()));
    QCOMPARE(zvapi->username, QStringLiteral("ada"));
    // The account list was requested first, and the default account is that list's own record, not
    // a second one with the same id.
    QCOMPARE(zvapi->defaultAccount, zvapi->accounts.at(0));
    QCOMPARE(zvapi->currentAccount, zvapi->accounts.at(1));
    QCOMPARE(zvapi->config.value(QStringLiteral("plan")).toInt(), 1);
    // With none current both are set, without a signal.
    zvapi->setCurrentAccount(ZvloudAccountSPtr());
    changed.clear();
    QVERIFY(waitFinished(zvapi->updateProfileInformation()));
    QCOMPARE(zvapi->currentAccount, zvapi->accounts.at(0));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(zvapi->currentAccountNames().second, QStringLiteral("Ada's studio"));
    // The profile's success body never reaches the log.
    QVERIFY(!LogCatcher::text().contains(QLatin1String("defaultAccount")));
}

void TestZvloudApi::logoutClearsEverythingEvenOffline()
{
    logIn();
    // Two refresh tokens are stored, one for each value of the flag, because they are cleared at
    // different moments below.
    zvloudAuth->setRefreshToken(QStringLiteral("zvsim-sr-x"), false);
    zvloudAuth->setRefreshToken(QStringLiteral("zvsim-cr-x"), true);
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    zvapi->setCurrentAccount(zvapi->accounts.first());
    QVERIFY(waitFinished(zvapi->updateProfileInformation()));
    // Stopped only now, since the sign-in, the list and the profile above need it. The logout
    // therefore gets no answer and must finish all the same.
    fixture->simulator.stop();
    QSignalSpy loggedOut(zvapi.data(), &ZvloudApi::loggedOut);
    QSignalSpy changed(zvapi.data(), &ZvloudApi::currentAccountChanged);
    zvapi->logout();
    QTRY_COMPARE(loggedOut.size(), 1);
    QVERIFY(!zvloudAuth->isConnected(true));
    QVERIFY(zvloudAuth->refreshToken(true).isEmpty());
    QTRY_VERIFY(zvloudAuth->refreshToken(false).isEmpty()); // when the revocation ends
    QVERIFY(zvapi->accounts.isEmpty());
    QVERIFY(zvapi->projects.isEmpty());
    QVERIFY(!zvapi->currentAccount && !zvapi->defaultAccount);
    // The current account is cleared with exactly one signal, although several parts of the
    // session go.
    QCOMPARE(changed.size(), 1);
    // The user name outlives the sign-out; loginDuringLogoutIsKept() expects the same.
    QCOMPARE(zvapi->username, QStringLiteral("ada"));
}

// The user logs out and in again as someone else before the service answered the logout: the
// late answer leaves the new login alone, and nothing of the former user shows meanwhile.
void TestZvloudApi::loginDuringLogoutIsKept()
{
    logIn();
    fixture->simulator.addProject(QStringLiteral("acc-1"), object(R"({"_id":"p1","name":"Teapot"})"));
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    zvapi->setCurrentAccount(zvapi->accounts.first());
    QVERIFY(waitFinished(zvapi->requestProjectList()));
    QVERIFY(waitFinished(zvapi->updateProfileInformation()));
    // The three values are the name, the password and the id of the account that bob's profile
    // names as default.
    fixture->simulator.addUser({ QStringLiteral("bob"), QStringLiteral("bob's"), QStringLiteral("bob-1") });
    ZvCloudSimulator::Script slow;
    // Long enough for the new login below to complete while the logout is still unanswered.
    slow.delayMs = 300;
    fixture->simulator.script(QStringLiteral("/api/logout"), slow);
    QSignalSpy loggedOut(zvapi.data(), &ZvloudApi::loggedOut);
    QSignalSpy changed(zvapi.data(), &ZvloudApi::currentAccountChanged);
    zvapi->logout();
    logIn(QStringLiteral("bob"), QStringLiteral("bob's"));
    // Taken after bob's login and compared again once the logout's answer has come.
    const QString token = zvloudAuth->accessToken(true);
    QCOMPARE(visibleSession(), QStringList({ QStringLiteral("user ada") })); // the profile's name stays
    QCOMPARE(changed.size(), 1);
    // Twice the scripted delay of 300 ms, so the logout's answer has arrived before the checks
    // that nothing changed.
    QTest::qWait(600);
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/logout")), 1);
    // No loggedOut() for the late answer: someone is signed in again, and the signal would speak
    // of the wrong session.
    QCOMPARE(loggedOut.size(), 0);
    QCOMPARE(zvloudAuth->accessToken(true), token);

    // Scripted so that the list holds bob-1, the id bob's profile names as default. The list then
    // contains the record that default and current refer to.
    ZvCloudSimulator::Script bobs;
    bobs.status = 200;
    bobs.body = R"([{"_id":"bob-1","accountName":"bob","accountLabel":"Bob"}])";
    bobs.times = 1;
    fixture->simulator.script(QStringLiteral("/api/account/list"), bobs);
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    QVERIFY(waitFinished(zvapi->updateProfileInformation()));
    QCOMPARE(visibleSession(), QStringList({ QStringLiteral("account bob-1"), QStringLiteral("current bob-1"),
                                             QStringLiteral("default bob-1"), QStringLiteral("user bob") }));
}

// An answer to a request sent before a sign-out comes after it, or after the next sign-in: it
// shows nothing of the former session and takes nothing of the next.
void TestZvloudApi::lateAnswersLeaveTheNextSession_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signInAnew");
    const QByteArray oldAccounts = R"([{"_id":"old-1","accountName":"old","accountLabel":"Old"}])";
    const QByteArray refused = R"({"error":"Unauthorized"})";
    const QString accounts = QStringLiteral("/api/account/list");
    const QString projects = QStringLiteral("/api/account/acc-1/projects");
    const QString profile = QStringLiteral("/api/user/me");
    QTest::newRow("account list after a sign-out") << accounts << 200 << oldAccounts << false;
    QTest::newRow("account list after a new sign-in") << accounts << 200 << oldAccounts << true;
    // A late 401 concerns the former user's token; the test checks that the new token is still
    // there and connected afterwards.
    QTest::newRow("refused account list after a new sign-in") << accounts << 401 << refused << true;
    QTest::newRow("project list after a sign-out")
        << projects << 200 << QByteArray(R"([{"_id":"old-p","name":"Old"}])") << false;
    QTest::newRow("refused project list after a new sign-in") << projects << 401 << refused << true;
    // If this answer were taken, visibleSession() would gain "user old" and "default acc-2", as
    // acc-2 is an account that bob's list does contain.
    QTest::newRow("profile after a new sign-in")
        << profile << 200 << QByteArray(R"({"username":"old","defaultAccount":"acc-2"})") << true;
    // Its success would ask for the former account's limits with the new user's token.
    QTest::newRow("subscription change after a new sign-in")
        << QStringLiteral("/api/account/acc-1/updatesub") << 200 << QByteArray(R"({"ok":true})") << true;
}

void TestZvloudApi::lateAnswersLeaveTheNextSession()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, signInAnew);
    logIn();
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    zvapi->setCurrentAccount(zvapi->accounts.first());
    ZvCloudSimulator::Script late;
    late.status = status;
    late.body = body;
    late.delayMs = 1500;
    late.times = 1;
    // Set after the first account list has been answered. Set earlier, its single use would go to
    // that request and not to the one under test.
    fixture->simulator.script(path, late);
    ZvAsyncProgressSPtr request;
    if (path.endsWith(QLatin1String("/list")))
        request = zvapi->requestAccountList();
    else if (path.endsWith(QLatin1String("/projects")))
        request = zvapi->requestProjectList();
    else if (path.endsWith(QLatin1String("/updatesub")))
        request = zvapi->updateSubscriptions(zvapi->currentAccount);
    else
        request = zvapi->updateProfileInformation();
    // Waits until the request has reached the simulator, so that the sign-out meets a request
    // already under way. The account list path counts 2, because the set-up above asked for it
    // once.
    QTRY_COMPARE(fixture->simulator.countOf(path), path == QLatin1String("/api/account/list") ? 2 : 1);
    QSignalSpy loggedOut(zvapi.data(), &ZvloudApi::loggedOut);
    zvapi->logout();
    // The sign-out is complete before the next sign-in starts, unlike in
    // loginDuringLogoutIsKept().
    QTRY_COMPARE(loggedOut.size(), 1);
    if (signInAnew) {
        fixture->simulator.addUser({ QStringLiteral("bob"), QStringLiteral("bob's"), QStringLiteral("acc-2") });
        fixture->simulator.addProject(QStringLiteral("acc-2"), object(R"({"_id":"p-bob","name":"Bob's"})"));
        logIn(QStringLiteral("bob"), QStringLiteral("bob's"));
        QVERIFY(waitFinished(zvapi->requestAccountList()));
        // The second account of the simulator's usual list is acc-2, the one bob's project was
        // added to.
        zvapi->setCurrentAccount(zvapi->accounts.at(1));
        QVERIFY(waitFinished(zvapi->requestProjectList()));
    }
    // The state to be kept: empty after a mere sign-out, or bob's accounts, project and current
    // account after a new sign-in.
    const QStringList next = visibleSession();
    const QString token = zvloudAuth->accessToken(true);
    QSignalSpy errors(zvloudAuth.data(), &ZvloudAuth::requestError);
    // The sign-out cancelled the request; past the scripted delay no late answer changed anything.
    QVERIFY(request->hasFinished && !request->success);
    // Longer than the scripted 1500 ms and counted from after the sign-out, so the late answer's
    // time has surely passed.
    QTest::qWait(1700);
    QCOMPARE(visibleSession(), next);
    QCOMPARE(zvloudAuth->accessToken(true), token);
    QCOMPARE(zvloudAuth->isConnected(true), signInAnew);
    // Guards the subscription row: a success taken late would be followed by a request for the
    // former account's limits.
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/account/acc-1/limits")), 0);
    QCOMPARE(errors.size(), 0); // no error box about the former session
}

void TestZvloudApi::thumbnails()
{
    // Served below /hosting, so the client has to add "preview.jpg" to the project's public
    // address to find it.
    fixture->simulator.setHostedFile(QStringLiteral("/p1/preview.jpg"), jpeg(16));
    const QString base = fixture->simulator.url().toString();
    auto good = ZvloudProjectSPtr::create();
    good->publicUrl = base + QStringLiteral("/hosting/p1/");
    auto missing = ZvloudProjectSPtr::create();
    missing->publicUrl = base + QStringLiteral("/hosting/p2/");
    // Put straight into the map: previews are fetched by public address, so this test needs
    // neither a sign-in nor a project list.
    zvapi->projects.insert(QStringLiteral("p1"), good);
    zvapi->projects.insert(QStringLiteral("p2"), missing);

    QVERIFY(!zvapi->getPhotoThumbnail(QStringLiteral("nope")));
    // Asking for an unknown id returns null and must not add an empty entry to the map, so there
    // are still two.
    QCOMPARE(zvapi->projects.size(), 2);
    const ZvAsyncProgressSPtr first = zvapi->getPhotoThumbnail(QStringLiteral("p1"));
    QVERIFY(first);
    QVERIFY(!zvapi->getPhotoThumbnail(QStringLiteral("p1"))); // still loading
    QVERIFY(waitFinished(first));
    QVERIFY(first->success);
    QCOMPARE(good->thumbnailImage().width(), 16);

    const ZvAsyncProgressSPtr failed = zvapi->getPhotoThumbnail(QStringLiteral("p2"));
    QVERIFY(waitFinished(failed));
    QVERIFY(!failed->success);
    QVERIFY(missing->thumbnailFailed);
    // Counted after the failure, to compare with the count after the second call: a null result
    // alone would not prove that nothing was sent.
    const int requests = fixture->simulator.countOf(QStringLiteral("/hosting/p2/preview.jpg"));
    QVERIFY(!zvapi->getPhotoThumbnail(QStringLiteral("p2"))); // never retried
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/hosting/p2/preview.jpg")), requests);

    // A preview beyond 8 MiB is not read.
    fixture->simulator.setHostedFile(QStringLiteral("/p3/preview.jpg"), QByteArray(9 * 1024 * 1024, 'x'));
    auto large = ZvloudProjectSPtr::create();
    large->publicUrl = base + QStringLiteral("/hosting/p3/");
    zvapi->projects.insert(QStringLiteral("p3"), large);
    const ZvAsyncProgressSPtr tooLarge = zvapi->getPhotoThumbnail(QStringLiteral("p3"));
    QVERIFY(waitFinished(tooLarge));
    QVERIFY(!tooLarge->success);
    QVERIFY(large->thumbnailFailed);
    // Nothing of the 9 MiB is kept, not even the part below the bound.
    QVERIFY(large->thumbnailData.isEmpty());
}

void TestZvloudApi::thumbnailAddresses_data()
{
    QTest::addColumn<QString>("publicUrl");
    QTest::newRow("file") << QStringLiteral("file:///etc/");
    QTest::newRow("qrc") << QStringLiteral("qrc:/images/");
    // The address is from a range reserved for documentation, so no real host is meant. The
    // simulator's own address, by contrast, is accepted in thumbnails().
    QTest::newRow("plain http elsewhere") << QStringLiteral("http://192.0.2.1/");
}

void TestZvloudApi::thumbnailAddresses()
{
    QFETCH(QString, publicUrl);
    auto project = ZvloudProjectSPtr::create();
    project->publicUrl = publicUrl;
    zvapi->projects.insert(QStringLiteral("p"), project);
    // A project that is known but has an unacceptable address still gets a progress object; the
    // refusal arrives through it as a failure, and the project is marked so that it is not tried
    // again.
    const ZvAsyncProgressSPtr progress = zvapi->getPhotoThumbnail(QStringLiteral("p"));
    QVERIFY(waitFinished(progress));
    QVERIFY(!progress->success);
    QVERIFY(project->thumbnailData.isEmpty());
    QVERIFY(project->thumbnailFailed);
}

void TestZvloudApi::addProjectAndIds()
{
    logIn();
    auto project = QSharedPointer<CloudProject>::create();
    // The project has no id at this point and needs none: the path is built from the account's id.
    const ZvAsyncProgressSPtr added = zvapi->addProject(account(QStringLiteral("acc-1")), project, QString());
    QVERIFY(waitFinished(added));
    QVERIFY(added->success);
    const QJsonObject sent =
        QJsonDocument::fromJson(fixture->simulator.lastBody(QStringLiteral("/api/account/acc-1/addproject"))).object();
    QCOMPARE(sent.value(QStringLiteral("name")).toString(), QStringLiteral("Teapot"));
    // With an empty folder argument the key is left out altogether, not sent as an empty value.
    QVERIFY(!sent.contains(QStringLiteral("folder")));
    QVERIFY(waitFinished(zvapi->addProject(account(QStringLiteral("acc-1")), project, QStringLiteral("pots"))));
    QCOMPARE(
        fixture->simulator.lastFields(QStringLiteral("/api/account/acc-1/addproject")).value(QStringLiteral("folder")),
        QStringLiteral("pots"));

    // Ids that are no plain segment send nothing.
    fixture->simulator.clearLog();
    // Each id would bend the path it is put into: nothing at all, the two dot segments, a slash
    // that adds a segment, a question mark that starts a query, dots in percent form, and a space.
    for (const QString &id : { QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                               QStringLiteral("a?b"), QStringLiteral("%2e%2e"), QStringLiteral("x y") }) {
        project->id = id;
        const QString why = id.isEmpty() ? QStringLiteral("Nothing was sent: the cloud id is missing.")
                                         : QStringLiteral("Nothing was sent: \"%1\" is no cloud id.").arg(id);
        // The same rule is checked through five calls, because the id comes in by different ways:
        // from the project, as an argument, or from the account.
        QCOMPARE(refusedLater(zvapi->getProject(project)), why);
        QCOMPARE(refusedLater(zvapi->deleteProject(id)), why);
        QCOMPARE(refusedLater(zvapi->updateStatsProject(id)), why);
        QCOMPARE(refusedLater(zvapi->getFileInfo(id, { QStringLiteral("a") })), why);
        QCOMPARE(refusedLater(zvapi->addProject(account(id), project, QString())), why);
    }
    QVERIFY(fixture->simulator.requestLog().isEmpty());
    // A plain id again, to show that the project is usable after the refusals and that its id
    // becomes one segment of the path.
    project->id = QStringLiteral("prj-1");
    QVERIFY(waitFinished(zvapi->updateProject(project)));
    QCOMPARE(fixture->simulator.requestPaths().last(), QStringLiteral("/api/project/prj-1/update"));
}

void TestZvloudApi::generatePatch()
{
    logIn();
    // Width and height differ, so a picture with its sides swapped would fail the size check.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QImage mask(4, 3, QImage::Format_Grayscale8);
    mask.fill(Qt::white);
    QVERIFY(waitFinished(zvapi->generatePatch(image, mask, QJsonObject{ { QStringLiteral("mode"), 1 } })));
    QJsonObject body =
        QJsonDocument::fromJson(fixture->simulator.lastBody(QStringLiteral("/api/generate/patch"))).object();
    // The picture travels as base64 text of a PNG inside the JSON. PNG loses nothing, which is why
    // the pixel can be compared exactly.
    QImage decoded =
        QImage::fromData(QByteArray::fromBase64(body.value(QStringLiteral("image")).toString().toLatin1()), "PNG");
    QCOMPARE(decoded.size(), image.size());
    QCOMPARE(decoded.pixelColor(1, 1), QColor(Qt::blue));
    QImage decodedMask =
        QImage::fromData(QByteArray::fromBase64(body.value(QStringLiteral("mask")).toString().toLatin1()), "PNG");
    QCOMPARE(decodedMask.size(), mask.size());
    QCOMPARE(body.value(QStringLiteral("options")).toObject().value(QStringLiteral("mode")).toInt(), 1);
    // With a current account its id goes into the path, /api/generate/acc-2/patch; without one, as
    // above, the path has no account segment.
    zvapi->setCurrentAccount(account(QStringLiteral("acc-2")));
    QVERIFY(waitFinished(zvapi->generatePatch(image, mask, QJsonObject())));
    QCOMPARE(fixture->simulator.requestPaths().last(), QStringLiteral("/api/generate/acc-2/patch"));
}

void TestZvloudApi::limitsAndSubscription()
{
    logIn();
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    zvapi->setCurrentAccount(zvapi->accounts.first());
    // 4294967296 is 2^32. Storage limits are 64-bit and must arrive whole, whereas the project
    // limit is clamped to an int.
    fixture->simulator.setAccountLimits(QStringLiteral("acc-1"),
                                        object(R"({"storage":{"usage":5,"limit":4294967296}})"));
    QSignalSpy limits(zvapi.data(), &ZvloudApi::accountLimitUpdated);
    // Removes the login and the list from the log, so that the comparison below sees just the two
    // requests the signal causes.
    fixture->simulator.clearLog();
    // The subscription callback comes from another thread; the refresh runs on ours.
    std::thread([] { emit zvapi->updateSub(); }).join();
    // Also runs this thread's event loop, without which neither the refresh nor the answers to its
    // requests could be handled.
    QTRY_COMPARE(limits.size(), 1);
    // The order matters: the limits are asked for after the subscription update, so that they are
    // those of the new plan.
    QCOMPARE(fixture->simulator.requestPaths(), QStringList({ QStringLiteral("/api/account/acc-1/updatesub"),
                                                              QStringLiteral("/api/account/acc-1/limits") }));
    QCOMPARE(zvapi->currentAccount->storageLimit, qint64(4294967296));
}

void TestZvloudApi::failuresEndWithTheirText_data()
{
    // Names the case; its beginning selects the call in the test and its rest selects what is set
    // up to go wrong.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text"); // what the error holds
    QTest::newRow("server error") << "list, 500"
                                  << "server replied";
    QTest::newRow("nothing listening") << "list, offline"
                                       << "refused";
    QTest::newRow("answer past its bound") << "list, huge"
                                           << "";
    QTest::newRow("upload, signed out") << "upload, no client"
                                        << "You are not logged in!";
    QTest::newRow("upload, no cloud id") << "upload, no id"
                                         << "The project has no cloud id.";
    QTest::newRow("upload, file missing") << "upload, missing"
                                          << "Could not upload ";
    QTest::newRow("token renewal without a token") << "renew"
                                                   << "No sign-in is kept to renew.";
}

// Every request ends once, with done(result) before the progress' finished(false); the result's
// error is the text the user sees (and the progress' errorString).
void TestZvloudApi::failuresEndWithTheirText()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    // Every case signs in first, also the offline one and the one without a client, so the failure
    // comes from the step prepared below and not from a missing login.
    logIn();
    zvapi->setCurrentAccount(account(QStringLiteral("acc-1")));
    auto project = QSharedPointer<CloudProject>::create();
    project->id = what == "upload, no id" ? QString() : QStringLiteral("prj-1");
    ZvCloudSimulator::Script script;
    if (what == "list, 500") {
        script.status = 500;
        fixture->simulator.script(QStringLiteral("/api/account/acc-1/projects"), script);
    } else if (what == "list, huge") {
        script.status = 200;
        script.body = "[";
        // One byte more than the reply is allowed to hold, the smallest filling that is sure to
        // pass the bound.
        script.fillBytes = ZvCloudReply::JsonAnswerBytes + 1;
        fixture->simulator.script(QStringLiteral("/api/account/acc-1/projects"), script);
    } else if (what == "list, offline") {
        fixture->simulator.stop();
    } else if (what == "upload, no client") {
        // Takes the whole session object away, not just its token; uploadFile() must still return
        // a request that fails with a text.
        zvloudAuth.reset();
    }
    ZvCloudRequestSPtr request;
    if (what.startsWith("list"))
        request = zvapi->requestProjectList();
    else if (what.startsWith("upload"))
        request = zvapi->uploadFile(QDir::temp().filePath(QStringLiteral("rundivo-none/missing.bin")),
                                    QStringLiteral("missing.bin"), project, QStringLiteral("00"));
    else
        request = zvloudAuth->refreshAccessZvloudToken();
    QVERIFY(request);
    QStringList order;
    QList<ZvResult<>> results;
    // Connected after the call has returned, which loses nothing because requests end from the
    // event loop and not within the call, refused ones included.
    connect(request.data(), &ZvCloudRequest::done, this, [&](const ZvResult<> &result) {
        order << QStringLiteral("done");
        results << result;
    });
    connect(request.data(), &ZvAsyncProgress::finished, this,
            [&](bool ok) { order << (ok ? QStringLiteral("finished ok") : QStringLiteral("finished failed")); });
    // Waits for one entry from each signal. The limit of 15 seconds leaves room for the slower
    // cases, such as the oversized answer.
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 15000);
    // done() comes first, so a receiver of finished() can already read the result and the error
    // text.
    QCOMPARE(order, (QStringList{ "done", "finished failed" }));
    QCOMPARE(results.size(), 1);
    QVERIFY(!results.first());
    QVERIFY2(!results.first().error().isEmpty(), "a failure says why");
    QVERIFY2(results.first().error().contains(text), qPrintable(results.first().error()));
    QCOMPARE(request->errorString, results.first().error());
    // The result can still be read from the request after it has ended and agrees with what done()
    // carried.
    QCOMPARE(request->result().error(), results.first().error());
}

QTEST_MAIN(TestZvloudApi)
#include "tst_zvloudapi.moc"
