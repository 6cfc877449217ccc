// The cloud project browser against the simulator: connection states, accounts, the project
// menu, deleting, linking, error boxes, geometry, and a list of thousands of projects.

#include "app/core/zvproject.h"
#include "cloud/gui/cloudstorageprogress.h"
#include "cloud/gui/zvcloudconnection.h"
#include "cloud/zvloudapi.h"
#include "cloudapp.h"
#include "cloudbrowser/dlgzvloudbrowser.h"
#include "cloudbrowser/zvloudprojectmodel.h"
#include "commonwidgets/zvasyncprogressdialog.h"
#include "commonwidgets/zvmodalseam.h"
#include "qtwaitingspinner/waitingspinnerwidget.h"
#include "simulator/cloudtesting.h"
#include "support/seamtesting.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace {

// The project that the browser's window has open. The ids are plain fields, so a test links or
// unlinks the project by assigning to them, and the getters return what was set last.
// getZvloudProjectData() leaves the object it is given untouched.
class LocalProject : public ZvProject
{
public:
    QString id;
    QString account;
    QString zvloudId() const override { return id; }
    QString zvloudAccountId() const override { return account; }
    void getZvloudProjectData(QJsonObject &) const override {}
};

// Processor time used by the calling thread, in microseconds. Time spent waiting or taken by other
// processes is not in it, which makes it steadier than wall time on a busy machine. Nanoseconds
// are cut, not rounded: 2 s and 345678999 ns give 2345678. Only the difference of two calls on the
// same thread means something.
qint64 threadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The smallest project record the tests need. The created time decides the first order of the
// list, so the callers give each project a different one.
QJsonObject cloudProject(const QString &id, const QString &name, const QString &created)
{
    return { { QStringLiteral("_id"), id }, { QStringLiteral("name"), name }, { QStringLiteral("created"), created } };
}

} // namespace

// Runs the real browser dialog against a simulated cloud. init() builds the simulator with three
// projects in acc-1 and one in acc-2, and cleanup() takes everything down, so no test builds on
// another. Dialogs and menus do not wait for a user: the seam notes each dialog in seen and takes
// its answer from answers, while the menu handler picks the entry named in menuChoice. Most tests
// open a browser, log in through listAs(), act, and then wait with QTRY macros, since the replies
// arrive through the event loop.
class TestDlgZvloudBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void withoutLoginOffersLogin();
    void geometryFirstThenStored();
    void loginFillsAccountsAndProjects();
    void storageFollowsCurrentAccount();
    void menuStates_data();
    void menuStates();
    void menuActions_data();
    void menuActions();
    void deleteProject_data();
    void deleteProject();
    void shiftRefreshDownloadsNothing();
    void errorBox_data();
    void errorBox();
    void oneBoxForSeveralBrowsers();
    void logoutShowsDisconnected_data();
    void logoutShowsDisconnected();
    void lateListAfterLogoutStaysDisconnected();
    void failedListsLeaveClearState();
    void chosenSortSurvivesRefresh();
    void thousandsOfProjects();

private:
    // Holds the simulator and is made anew for each test, so scripts, logs and added projects do
    // not leak into the next one.
    QScopedPointer<CloudFixture> fixture;
    QSharedPointer<LocalProject> local;
    // Every call of the window's setZvloudId, in order, as project id and account id. A pair of
    // empty strings is a removed link.
    QList<std::pair<QString, QString>> links;
    // seen lists the dialogs that came up, message boxes as "title|text" and others by title
    // alone. answers holds functions that reply to dialogs in turn.
    std::unique_ptr<Seam> seam;
    // Set by the menu handler while a menu is up. rightClick() resets this and menuShown, so both
    // describe the latest right click only.
    QStringList menuEnabled;
    QString menuChoice;
    bool menuShown = false;

    std::unique_ptr<DlgZvloudBrowser> openBrowser();
    void logIn(bool withSite = true);
    void listAs(DlgZvloudBrowser &browser);
    void rightClick(DlgZvloudBrowser &browser, int row);
};

void TestDlgZvloudBrowser::initTestCase() { LogCatcher::install(); }

// Builds the state every test starts from. The loop of setup ends with connectAndLoad(), and if
// that fails, QTest skips the test function itself.
void TestDlgZvloudBrowser::init()
{
    fixture.reset(new CloudFixture);
    fixture->simulator.addProject(QStringLiteral("acc-1"),
                                  cloudProject(QStringLiteral("p1"), QStringLiteral("Teapot"), "2026-01-01T10:00:00Z"));
    fixture->simulator.addProject(QStringLiteral("acc-1"),
                                  cloudProject(QStringLiteral("p2"), QStringLiteral("Vase"), "2026-02-01T10:00:00Z"));
    // An empty publicUrl makes this the project without a public address. It is also the newest of
    // the three, so it comes first in the default order and, being called Draft, first by name
    // too.
    QJsonObject hidden = cloudProject(QStringLiteral("p3"), QStringLiteral("Draft"), "2026-03-01T10:00:00Z");
    hidden.insert(QStringLiteral("publicUrl"), QString());
    fixture->simulator.addProject(QStringLiteral("acc-1"), hidden);
    fixture->simulator.addProject(
        QStringLiteral("acc-2"),
        cloudProject(QStringLiteral("t1"), QStringLiteral("Team chair"), "2026-01-05T10:00:00Z"));
    local.reset(new LocalProject);
    links.clear();
    menuEnabled.clear();
    menuChoice.clear();
    menuShown = false;
    // Settings and pixmap cache outlive a single test. A stored geometry would spoil the check of
    // the first size, and a cached preview would hide a download that a test counts.
    QSettings().remove(QStringLiteral("zvloudbrowser/geometry"));
    QPixmapCache::clear();
    seam = std::make_unique<Seam>();
    // Replaces showing the menu: notes the texts of the enabled entries and returns the one whose
    // text equals menuChoice. With no match it returns null, as if the menu had been closed
    // without a choice.
    ZvModalSeam::setMenuHandler([this](QMenu *menu) -> QAction * {
        menuShown = true;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isEnabled())
                menuEnabled << action->text();
            if (action->text() == menuChoice)
                chosen = action;
        }
        return chosen;
    });
    QVERIFY(connectAndLoad());
}

// Tokens are cleared while the clients still exist, then the clients go before the simulator they
// talk to. The menu handler is taken out because it captures this test object.
void TestDlgZvloudBrowser::cleanup()
{
    if (ZvTokenStore *store = ZvCloudConnection::tokenStore())
        store->clear();
    dropCloudClients();
    fixture.reset();
    seam.reset();
    ZvModalSeam::setMenuHandler({});
}

// Opens a browser for a window whose project is local. The setZvloudId callback does what an
// application window would do, storing the link in the project, and also notes the call in links
// so that a test can tell when and how often it came.
std::unique_ptr<DlgZvloudBrowser> TestDlgZvloudBrowser::openBrowser()
{
    DlgZvloudBrowser::Window window;
    window.project = local;
    window.setZvloudId = [this](const QString &id, const QString &account) {
        links << std::make_pair(id, account);
        local->id = id;
        local->account = account;
    };
    auto browser = std::make_unique<DlgZvloudBrowser>(window, nullptr);
    browser->show();
    return browser;
}

// Logs in by one of two routes, both ending with a connected client. It may be called before or
// after a browser is opened; an open one reacts to the sign-in.
void TestDlgZvloudBrowser::logIn(bool withSite)
{
    if (withSite) {
        // The password holds a plus sign, an ampersand and spaces, which have a meaning of their
        // own in form-encoded text. A login that fails to encode them would not get through.
        QVERIFY(waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
        QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    } else {
        // The cloud's own password login: no site token, no cloud refresh token.
        const QByteArray body =
            QJsonDocument(QJsonObject{ { QStringLiteral("username"), QStringLiteral("ada") },
                                       { QStringLiteral("password"), QStringLiteral("an+d & more") } })
                .toJson();
        const ZvAsyncProgressSPtr login = zvloudAuth->postZvloud(QStringLiteral("/api/login"), body);
        QVERIFY(waitFinished(login));
        // The token has to be set before the signal goes out, because whoever hears the signal may
        // start requests at once.
        zvloudAuth->setAccessToken(login->returnJson().object().value(QStringLiteral("token")).toString(), true);
        emit zvloudAuth->zvloudAuthenticated();
    }
    QVERIFY(zvloudAuth->isConnected(true));
}

// Logged in with the browser open: the accounts and the first account's projects are listed.
void TestDlgZvloudBrowser::listAs(DlgZvloudBrowser &browser)
{
    logIn();
    QTRY_COMPARE(browser.statusBar()->currentMessage(), QStringLiteral("Connected"));
    // The three projects of acc-1, the one without a public address included.
    QTRY_COMPARE(browser.tableModel()->rowCount(), 3);
    // Forgets the login dialog that a browser opened without a login brings up, so a test can
    // compare seen with only what its own steps cause.
    seam->seen.clear();
}

// Asks for the context menu by emitting the view's signal, without a real mouse event. A row
// counts in the order now shown, so sort or filter first. A negative row means the empty area: a
// point 5 pixels above the lower edge, below the last of a few rows.
void TestDlgZvloudBrowser::rightClick(DlgZvloudBrowser &browser, int row)
{
    menuEnabled.clear();
    menuShown = false;
    QTreeView *view = browser.tableView();
    const QPoint pos = row < 0 ? QPoint(10, view->viewport()->height() - 5)
                               : view->visualRect(browser.tableModel()->index(row, 1)).center();
    emit view->customContextMenuRequested(pos);
}

void TestDlgZvloudBrowser::withoutLoginOffersLogin()
{
    auto browser = openBrowser();
    QVERIFY(!browser->refreshButton()->isEnabled());
    QVERIFY(!browser->dashboardButton()->isEnabled());
    QCOMPARE(browser->tableModel()->rowCount(), 0);
    // The login dialog comes once the browser is on screen, not during its construction.
    QVERIFY(seam->seen.isEmpty());
    QTRY_COMPARE(seam->seen, QStringList({ QStringLiteral("Connect to Zevrin Cloud") }));
    QCOMPARE(browser->windowTitle().isEmpty() || browser->windowTitle() == qApp->applicationName(), true);
}

// Logs in first so that no login dialog gets in the way. The inner block destroys the first
// browser before the second is made, so the size can only come back through the settings.
void TestDlgZvloudBrowser::geometryFirstThenStored()
{
    logIn();
    {
        auto browser = openBrowser();
        QCOMPARE(browser->size(), QSize(900, 600));
        browser->resize(700, 480);
        browser->close();
        QVERIFY(browser->isHidden());
    }
    auto again = openBrowser();
    QCOMPARE(again->size(), QSize(700, 480));
}

void TestDlgZvloudBrowser::loginFillsAccountsAndProjects()
{
    auto browser = openBrowser();
    // Waits for the login dialog of the fresh browser before logging in.
    QTRY_COMPARE(seam->seen.size(), 1);
    listAs(*browser);
    QVERIFY(browser->refreshButton()->isEnabled() && browser->dashboardButton()->isEnabled());
    QComboBox *box = browser->accountBox();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("Ada's studio"));
    QCOMPARE(box->currentData().toString(), QStringLiteral("acc-1"));
    QCOMPARE(zvapi->currentAccount->id, QStringLiteral("acc-1"));
    // Newest first by upload time.
    QCOMPARE(browser->tableModel()->projectAt(0)->id, QStringLiteral("p3"));
    // Filtering at once; an account change empties the field and lists that account.
    QTest::keyClicks(browser->filterEdit(), QStringLiteral("TEA"));
    // Capital letters must find Teapot, and of the three names only that one contains "tea". The
    // count is compared without waiting, so the filter has to work within the key press.
    QCOMPARE(browser->tableModel()->rowCount(), 1);
    box->setCurrentIndex(1);
    QCOMPARE(zvapi->currentAccount->id, QStringLiteral("acc-2"));
    // Team chair contains "tea" as well, so a row count of 1 would not reveal a filter left in
    // place. That is why the field is checked by itself.
    QVERIFY(browser->filterEdit()->text().isEmpty());
    QTRY_COMPARE(browser->tableModel()->rowCount(), 1);
    QCOMPARE(browser->tableModel()->projectAt(0)->name, QStringLiteral("Team chair"));
    // The client's account is the application's: set elsewhere, the box follows.
    zvapi->setCurrentAccount(zvapi->findAccount(QStringLiteral("acc-1")));
    QCOMPARE(box->currentData().toString(), QStringLiteral("acc-1"));
    QTRY_COMPARE(browser->tableModel()->rowCount(), 3);
}

// The limits are set before the login because the browser learns them when it lists the account. A
// usage of 250000000 out of 1000000000 shows as 250 on the bar.
void TestDlgZvloudBrowser::storageFollowsCurrentAccount()
{
    fixture->simulator.setAccountLimits(
        QStringLiteral("acc-1"),
        { { QStringLiteral("storage"),
            QJsonObject{ { QStringLiteral("usage"), 250000000 }, { QStringLiteral("limit"), 1000000000 } } } });
    auto browser = openBrowser();
    listAs(*browser);
    CloudStorageProgress *storage = browser->storageBar();
    QTRY_VERIFY(storage->isVisible());
    QTRY_COMPARE(storage->bar()->value(), 250);
    // Limits of an account that is not current change nothing.
    ZvloudAccountSPtr other = zvapi->findAccount(QStringLiteral("acc-2"));
    // 900000000 of 1000000000 is far from the first account's share, so a bar that wrongly
    // followed this signal would leave 250.
    other->storageUsage = 900000000;
    other->storageLimit = 1000000000;
    emit zvapi->accountLimitUpdated(other);
    QCOMPARE(storage->bar()->value(), 250);
    // With no current account there is nothing to measure, and the bar hides at once.
    zvapi->setCurrentAccount(ZvloudAccountSPtr());
    QVERIFY(!storage->isVisible());
}

// linked is the id the window's project carries, row the one clicked, and enabled the exact texts
// expected in menu order. An empty list means that no menu may open at all, not that one opens
// with everything disabled.
void TestDlgZvloudBrowser::menuStates_data()
{
    QTest::addColumn<QString>("linked");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("enabled");
    const QString open = QStringLiteral("Open in Browser"), share = QStringLiteral("Share"),
                  del = QStringLiteral("Delete"), con = QStringLiteral("Connect to current Project"),
                  dis = QStringLiteral("Disconnect from Project");
    // Rows sorted by name: 0 Draft (no address), 1 Teapot (p1), 2 Vase (p2).
    QTest::newRow("unlinked window") << QString() << 1 << QStringList{ open, share, del, con };
    QTest::newRow("its own row") << "p1" << 1 << QStringList{ open, share, del, dis };
    QTest::newRow("another row") << "p1" << 2 << QStringList{ open, share, del };
    // Ids are compared with case. P1 is not p1, so the entry to disconnect stays off, and since
    // the window is linked to something, the entry to connect stays off as well.
    QTest::newRow("link differs in case") << "P1" << 1 << QStringList{ open, share, del };
    QTest::newRow("no public address") << QString() << 0 << QStringList();
    QTest::newRow("empty area") << QString() << -1 << QStringList();
}

void TestDlgZvloudBrowser::menuStates()
{
    QFETCH(QString, linked);
    QFETCH(int, row);
    QFETCH(QStringList, enabled);
    auto browser = openBrowser();
    listAs(*browser);
    browser->tableView()->sortByColumn(1, Qt::AscendingOrder);
    // Set after the browser has listed its projects: the menu must look at the link at the time of
    // the click, not at the time of opening.
    local->id = linked;
    rightClick(*browser, row);
    QCOMPARE(menuShown, !enabled.isEmpty());
    QCOMPARE(menuEnabled, enabled);
    // Without the window's project no menu opens.
    local.reset();
    rightClick(*browser, 1);
    QVERIFY(!menuShown);
}

// An empty address keeps the one the simulator gave, and an empty action stands for a double click
// instead of a menu entry. The loop tries each bad address by all three ways, which makes 9 rows
// besides the 3 good ones.
void TestDlgZvloudBrowser::menuActions_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("handedOut");
    QTest::newRow("open") << QString() << "Open in Browser" << true;
    QTest::newRow("share") << QString() << "Share" << true;
    QTest::newRow("double click") << QString() << "" << true;
    // Addresses of other schemes, or plain http elsewhere, are never handed on.
    for (const char *bad : { "javascript:alert(1)", "file:///etc/passwd", "http://cloud.example/p/" }) {
        QTest::newRow(qPrintable(QStringLiteral("open ") + bad)) << bad << "Open in Browser" << false;
        QTest::newRow(qPrintable(QStringLiteral("share ") + bad)) << bad << "Share" << false;
        QTest::newRow(qPrintable(QStringLiteral("double click ") + bad)) << bad << "" << false;
    }
}

void TestDlgZvloudBrowser::menuActions()
{
    QFETCH(QString, address);
    QFETCH(QString, action);
    QFETCH(bool, handedOut);
    BrowserStandIn desktop;
    // Without these handlers an address wrongly let through would go to the system and the test
    // would not notice. With them it lands in desktop.opened and fails the comparison. They are
    // removed again below because desktop lives only as long as this function.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &desktop, "open");
    auto browser = openBrowser();
    listAs(*browser);
    browser->tableView()->sortByColumn(1, Qt::AscendingOrder);
    ZvloudProjectSPtr teapot = browser->tableModel()->projectAt(1);
    // Changes the record the model itself holds, so the browser meets the bad address just as if
    // the cloud had sent it.
    if (!address.isEmpty())
        teapot->publicUrl = address;
    const QString expected = teapot->publicUrl;
    if (action.isEmpty()) {
        browser->photoDoubleClicked(browser->tableModel()->index(1, 1));
    } else {
        menuChoice = action;
        rightClick(*browser, 1);
        QVERIFY(menuShown);
    }
    // Gives an opening that is put off to the event loop time to happen, which matters most where
    // nothing may be opened.
    QTest::qWait(50);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));
    if (action == QLatin1String("Share")) {
        QCOMPARE(seam->seen, handedOut ? QStringList{ QStringLiteral("Share") } : QStringList());
        QVERIFY(desktop.opened.isEmpty());
    } else {
        QCOMPARE(desktop.opened, handedOut ? QList<QUrl>{ QUrl(expected) } : QList<QUrl>());
    }
    // Opening and sharing must leave the window's link alone.
    QVERIFY(links.isEmpty());
}

// A status of 0 leaves the simulator to its normal answer; any other value is sent as the reply to
// the delete request. gone says whether the project has left the cloud afterwards.
void TestDlgZvloudBrowser::deleteProject_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("gone");
    QTest::newRow("yes") << true << 0 << true;
    QTest::newRow("yes, but the cloud refuses") << true << 500 << false;
    QTest::newRow("no") << false << 0 << false;
}

void TestDlgZvloudBrowser::deleteProject()
{
    QFETCH(bool, yes);
    QFETCH(int, status);
    QFETCH(bool, gone);
    auto browser = openBrowser();
    listAs(*browser);
    browser->tableView()->sortByColumn(1, Qt::AscendingOrder);
    local->id = QStringLiteral("p1");
    local->account = QStringLiteral("acc-1");
    const QString route = QStringLiteral("/api/project/p1/delete");
    if (status) {
        ZvCloudSimulator::Script refuse;
        refuse.status = status;
        refuse.body = R"({"error":"storage is busy"})";
        fixture->simulator.script(route, refuse);
    }
    // Answers are used in the order they are added: this one for the question, the next for the
    // error box that only the refused request brings up.
    seam->answers << [yes](QDialog *) { return int(yes ? QMessageBox::Yes : QMessageBox::No); };
    // Errors of the request come as a box of their own.
    seam->answers << [](QDialog *) { return int(QMessageBox::Ok); };
    // Leaves Teapot as the only row, hence row 0 below. The text also serves as a marker: it stays
    // after a No and is emptied when the list is asked for again.
    QTest::keyClicks(browser->filterEdit(), QStringLiteral("tea"));
    menuChoice = QStringLiteral("Delete");
    rightClick(*browser, 0);
    QCOMPARE(seam->seen.value(0), QStringLiteral("Delete Project|Delete project from your cloud account?"));
    if (!yes) {
        // Nothing signals a request that was not made, so the test waits a moment before it counts
        // none.
        QTest::qWait(200);
        QCOMPARE(fixture->simulator.countOf(route), 0);
        QVERIFY(links.isEmpty());
        QCOMPARE(browser->filterEdit()->text(), QStringLiteral("tea"));
        return;
    }
    // The link stays until the cloud has answered.
    QVERIFY(links.isEmpty());
    QTRY_COMPARE(fixture->simulator.countOf(route), 1);
    // The list is asked for again, whatever the outcome, and the filter emptied.
    QTRY_VERIFY(browser->filterEdit()->text().isEmpty());
    // Of the three projects two remain after the deletion. A refused one leaves all three.
    QTRY_COMPARE(browser->tableModel()->rowCount(), gone ? 2 : 3);
    QCOMPARE(zvapi->projects.contains(QStringLiteral("p1")), !gone);
    // Exactly one call with empty ids: the window is unlinked once. After a refusal the project
    // still exists, so its link has to stay.
    if (gone)
        QCOMPARE(links, (QList<std::pair<QString, QString>>{ { QString(), QString() } }));
    else
        QVERIFY(links.isEmpty());
    QCOMPARE(local->id, gone ? QString() : QStringLiteral("p1"));
    // The progress dialog may be destroyed or merely hidden, but it may not stay on screen.
    QVERIFY(!browser->findChild<ZvAsyncProgressDialog *>() ||
            !browser->findChild<ZvAsyncProgressDialog *>()->isVisible());
}

// Shift with Refresh drops the cached pixmaps but not the downloaded bytes. The test follows p1 by
// its cache key and by the number of requests the simulator counted.
void TestDlgZvloudBrowser::shiftRefreshDownloadsNothing()
{
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    for (const char *id : { "p1", "p2" })
        fixture->simulator.setFile(QLatin1String(id), QStringLiteral("preview.jpg"), jpeg,
                                   QDateTime::currentDateTimeUtc());
    auto browser = openBrowser();
    listAs(*browser);
    const QString key = ZvloudProjectModel::previewKey(*zvapi->projects.value(QStringLiteral("p1")));
    // find() with a null pixmap only asks whether the key is present. The key appears once the row
    // has been painted and its picture has arrived.
    QTRY_VERIFY(QPixmapCache::find(key, nullptr));
    const int downloads = fixture->simulator.countOf(QStringLiteral("/public/p1/preview.jpg"));
    QCOMPARE(downloads, 1);
    const int lists = fixture->simulator.countOf(QStringLiteral("/api/account/acc-1/projects"));
    QTest::mouseClick(browser->refreshButton(), Qt::LeftButton, Qt::ShiftModifier);
    // Checked without waiting, before the new list can arrive: the cache must be emptied by the
    // click itself.
    QVERIFY(!QPixmapCache::find(key, nullptr));
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/account/acc-1/projects")), lists + 1);
    // Rebuilt from the bytes the record holds.
    QTRY_VERIFY(QPixmapCache::find(key, nullptr));
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/public/p1/preview.jpg")), downloads);
    // A plain Refresh keeps the cache.
    QTest::mouseClick(browser->refreshButton(), Qt::LeftButton);
    QVERIFY(QPixmapCache::find(key, nullptr));
}

void TestDlgZvloudBrowser::errorBox_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("grant");
    QTest::newRow("authentication required, granted") << int(QNetworkReply::AuthenticationRequiredError) << true;
    QTest::newRow("authentication required, closed") << int(QNetworkReply::AuthenticationRequiredError) << false;
    QTest::newRow("other error") << int(QNetworkReply::ContentNotFoundError) << false;
}

// An error signal must bring up one box with the right button, even while the browser is hidden.
// Logging in before opening keeps the login dialog out of seen.
void TestDlgZvloudBrowser::errorBox()
{
    QFETCH(int, code);
    QFETCH(bool, grant);
    BrowserStandIn desktop;
    logIn();
    auto browser = openBrowser();
    QStringList buttons;
    QString details;
    // Starts as the browser, not as null. The check for a null parent further down thus holds only
    // if the answer ran and found a box without a parent.
    QObject *parent = browser.get();
    // Runs while the box is up and captures the locals by reference, so the test waits for the box
    // before it reads them. Shortcut marks are removed from the button texts before comparing.
    seam->answers << [&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        parent = box->parent();
        details = box->detailedText();
        for (QAbstractButton *button : box->buttons()) {
            const QString text = button->text().remove(QLatin1Char('&'));
            // The box's own button that shows the details is no answer.
            if (text.startsWith(QLatin1String("Show Details")))
                continue;
            buttons << text;
            if (grant && text == QLatin1String("Grant Access"))
                button->click();
        }
        return 0;
    };
    browser->hide();
    // Shown while hidden too, for any request of the application.
    emit zvloudAuth->requestError(QNetworkReply::NetworkError(code), QStringLiteral("Token expired"),
                                  QStringLiteral("the details"));
    QTRY_COMPARE(seam->seen, QStringList({ QStringLiteral("Cloud Error|Token expired") }));
    QCOMPARE(details, QStringLiteral("the details"));
    QVERIFY(!parent);
    const bool authentication = code == QNetworkReply::AuthenticationRequiredError;
    QCOMPARE(buttons, QStringList({ authentication ? QStringLiteral("Grant Access") : QStringLiteral("OK") }));
    // Time for the address to be opened. Closing the box without Grant Access must open none.
    QTest::qWait(50);
    QCOMPARE(desktop.opened.size(), grant ? 1 : 0);
    if (grant)
        QVERIFY(desktop.opened.first().path().endsWith(QLatin1String("/oauth/authorize")));
}

// All browsers hear the same signal, yet each error may show one box and not three. Destroying the
// first browser checks that the duty does not vanish with it.
void TestDlgZvloudBrowser::oneBoxForSeveralBrowsers()
{
    logIn();
    auto first = openBrowser();
    auto second = openBrowser();
    auto third = openBrowser();
    emit zvloudAuth->requestError(QNetworkReply::InternalServerError, QStringLiteral("one"), QString());
    QTRY_COMPARE(seam->seen.size(), 1);
    first.reset();
    emit zvloudAuth->requestError(QNetworkReply::InternalServerError, QStringLiteral("two"), QString());
    // A fixed wait rather than a QTRY macro, which would stop at the second box and miss a surplus
    // one that comes later.
    QTest::qWait(100);
    QCOMPARE(seam->seen, QStringList({ QStringLiteral("Cloud Error|one"), QStringLiteral("Cloud Error|two") }));
}

void TestDlgZvloudBrowser::logoutShowsDisconnected_data()
{
    QTest::addColumn<bool>("withSite");
    QTest::newRow("site login") << true;
    QTest::newRow("cloud password login") << false;
}

// After either kind of login, a logout must empty the accounts, the table and the storage bar.
// Waiting until all three are filled first gives the later checks something to lose.
void TestDlgZvloudBrowser::logoutShowsDisconnected()
{
    QFETCH(bool, withSite);
    auto browser = openBrowser();
    QTRY_COMPARE(seam->seen.size(), 1);
    logIn(withSite);
    QTRY_COMPARE(browser->statusBar()->currentMessage(), QStringLiteral("Connected"));
    QTRY_COMPARE(browser->tableModel()->rowCount(), 3);
    QTRY_VERIFY(browser->storageBar()->isVisible());
    zvapi->logout();
    QTRY_COMPARE(browser->statusBar()->currentMessage(), QStringLiteral("Disconnected"));
    QCOMPARE(browser->accountBox()->count(), 0);
    QCOMPARE(browser->tableModel()->rowCount(), 0);
    QVERIFY(!browser->storageBar()->isVisible());
    QVERIFY(!browser->refreshButton()->isEnabled() && !browser->dashboardButton()->isEnabled());
}

// The user logs out while the browser's first account list is on its way: the list is
// cancelled, the browser stays disconnected and nothing more is asked for.
void TestDlgZvloudBrowser::lateListAfterLogoutStaysDisconnected()
{
    auto browser = openBrowser();
    QTRY_COMPARE(seam->seen.size(), 1);
    seam->seen.clear();
    ZvCloudSimulator::Script slow;
    // The delay applies to the first account list only, because times is 1.
    slow.delayMs = 1500;
    slow.times = 1;
    fixture->simulator.script(QStringLiteral("/api/account/list"), slow);
    // Shared with the lambda by value, since that connection can outlast this function.
    const auto ended = QSharedPointer<QStringList>::create();
    connect(zvloudAuth->networkManager(), &QNetworkAccessManager::finished, this,
            [ended](QNetworkReply *reply) { *ended << reply->url().path(); });
    logIn();
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/account/list")), 1);
    // The spy has to exist before logout(), or a signal sent during the call would be missed.
    QSignalSpy loggedOut(zvapi.data(), &ZvloudApi::loggedOut);
    zvapi->logout();
    QTRY_COMPARE(loggedOut.size(), 1);
    // The revoke request belongs to the logout itself. It must have ended before the log is
    // cleared, or it would look like a request made afterwards.
    QTRY_VERIFY(ended->contains(QStringLiteral("/oauth/revoke")));
    QTRY_COMPARE(browser->statusBar()->currentMessage(), QStringLiteral("Disconnected"));
    // A cancelled reply also emits finished, so the list shows up here well before its 1500 ms are
    // over.
    QVERIFY(ended->contains(QStringLiteral("/api/account/list")));
    fixture->simulator.clearLog();
    QTest::qWait(1700); // past the scripted delay
    QCOMPARE(browser->statusBar()->currentMessage(), QStringLiteral("Disconnected"));
    QVERIFY(!browser->refreshButton()->isEnabled() && !browser->dashboardButton()->isEnabled());
    // An empty log after the full delay: the disconnected browser asked for neither accounts nor
    // projects.
    QCOMPARE(fixture->simulator.requestPaths(), QStringList());
    QCOMPARE(seam->seen, QStringList()); // no error box
}

void TestDlgZvloudBrowser::failedListsLeaveClearState()
{
    ZvCloudSimulator::Script refuse;
    refuse.status = 500;
    refuse.body = R"({"error":"down for maintenance"})";
    // Refuses once. The second sign-in below therefore gets its account list, and the same script
    // can be used again for the project list.
    refuse.times = 1;
    fixture->simulator.script(QStringLiteral("/api/account/list"), refuse);
    auto browser = openBrowser();
    // Lets the login dialog come first, so that the error box is reliably the second entry.
    QTRY_COMPARE(seam->seen.size(), 1);
    logIn();
    // The account list failed: the box stays empty, the buttons as they were, and the status says
    // what it waits for.
    QTRY_COMPARE(seam->seen.size(), 2);
    QVERIFY(seam->seen.last().startsWith(QLatin1String("Cloud Error|")));
    QCOMPARE(browser->statusBar()->currentMessage(), QStringLiteral("Request account list"));
    QCOMPARE(browser->accountBox()->count(), 0);
    QVERIFY(!browser->refreshButton()->isEnabled());

    // A failed project list empties the table and stops the spinner.
    emit zvloudAuth->zvloudAuthenticated();
    QTRY_COMPARE(browser->tableModel()->rowCount(), 3);
    // A sign-in lists the projects more than once: the refusal must meet the refresh's list.
    QTRY_VERIFY(cloudIdle());
    fixture->simulator.script(QStringLiteral("/api/account/acc-1/projects"), refuse);
    QTest::mouseClick(browser->refreshButton(), Qt::LeftButton);
    // The spinner has to start with the click, before any reply. Otherwise the check that it
    // stopped would prove nothing.
    QVERIFY(browser->spinner()->isSpinning());
    QTRY_COMPARE(browser->tableModel()->rowCount(), 0);
    QVERIFY(!browser->spinner()->isSpinning());
    QVERIFY(browser->tableView()->isEnabled());
}

// A refresh builds a new model, and the view must sort it by the column the user chose and not by
// the default, which is column 2 with the newest first.
void TestDlgZvloudBrowser::chosenSortSurvivesRefresh()
{
    auto browser = openBrowser();
    listAs(*browser);
    QHeaderView *header = browser->tableView()->header();
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // A real click 10 pixels into the name column's header, so the header's own handling sets the
    // order. The test takes that order as it comes instead of assuming a direction.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), 1);
    const Qt::SortOrder chosen = header->sortIndicatorOrder();
    // Asks the browser for its model on every call, since the refresh replaces it. A kept pointer
    // would be to the old one.
    const auto names = [&browser] {
        QStringList out;
        for (const ZvloudProjectSPtr &project : browser->tableModel()->visibleProjects)
            out << project->name;
        return out;
    };
    const QStringList before = names();
    // Kept only to be compared with the new pointer. It is not used to reach the model after the
    // refresh.
    ZvloudProjectModel *old = browser->tableModel();
    QTest::mouseClick(browser->refreshButton(), Qt::LeftButton);
    QTRY_VERIFY(browser->tableModel() != old);
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), chosen);
    QCOMPARE(names(), before);
    // Proves that the order was by name in the first place, not merely unchanged: Draft, Teapot,
    // Vase, or the reverse. Plain string order is enough because all three begin with a different
    // capital.
    QStringList sorted = before;
    std::sort(sorted.begin(), sorted.end());
    if (chosen == Qt::DescendingOrder)
        std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(before, sorted);
}

// Measures how the browser copes with a large account: first how many previews one screen of rows
// asks for, then how much processor time sorting and filtering take.
void TestDlgZvloudBrowser::thousandsOfProjects()
{
    QJsonArray list;
    // The numbers scatter the rows so that sorting has real work. 7919 shares no factor with 5000,
    // so each number from 0 to 4999 occurs once in the names, and row 1 is Model 2919 chair.
    // Creation times are 37 seconds apart and thus all different.
    for (int i = 0; i < 5000; ++i)
        fixture->simulator.addProject(
            QStringLiteral("acc-2"),
            { { QStringLiteral("_id"), QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0')) },
              { QStringLiteral("name"),
                QStringLiteral("Model %1 %2").arg((i * 7919) % 5000).arg(i % 3 ? "chair" : "lamp") },
              { QStringLiteral("created"), QDateTime::fromSecsSinceEpoch(1760000000 + i * 37).toString(Qt::ISODate) },
              { QStringLiteral("size"), (i * 104729) % 1000000 } });
    auto browser = openBrowser();
    listAs(*browser);
    // Room for exactly 20 rows.
    QWidget *viewport = browser->tableView()->viewport();
    // Adds what the viewport lacks to reach 1920 pixels, which is 20 rows of 96. The rest of the
    // window keeps its height.
    browser->resize(900, browser->height() + 20 * 96 - viewport->height());
    QTRY_COMPARE(viewport->height(), 20 * 96);
    const auto previews = [this] {
        int count = 0;
        for (const ZvCloudSimulator::Request &request : fixture->simulator.requestLog())
            count += request.path.endsWith(QLatin1String("/preview.jpg"));
        return count;
    };
    // A download is in the log once it has been answered; nothing else waits for it.
    const auto downloading = [] {
        return std::any_of(zvapi->projects.cbegin(), zvapi->projects.cend(),
                           [](const ZvloudProjectSPtr &project) { return project->thumbnailLoading; });
    };
    // The first account's rows ask for theirs now, and are answered before the count starts.
    viewport->repaint();
    QTRY_VERIFY(!downloading());
    // Requests of the first account are subtracted later, so only those for the large account
    // count.
    const int before = previews();
    browser->accountBox()->setCurrentIndex(1);
    // The 5000 added projects and the Team chair from init(). The longer limit allows for a reply
    // of this size.
    QTRY_COMPARE_WITH_TIMEOUT(browser->tableModel()->rowCount(), 5001, 20000);
    QCoreApplication::processEvents();
    // The rows painted ask for their previews: never more than are on screen, and none again.
    browser->tableView()->viewport()->repaint();
    QTRY_VERIFY_WITH_TIMEOUT(!downloading(), 10000);
    const int painted = previews() - before;
    QVERIFY(painted > 0);
    QVERIFY2(painted <= 20, qPrintable(QString::number(painted)));
    // Painting the same rows again must not raise the count. The wait lets a late request reach
    // the log.
    browser->tableView()->viewport()->repaint();
    QTest::qWait(300);
    QCOMPARE(previews() - before, painted);

    // Processor time of the GUI thread for each header click. A column's figure is the median of
    // three clicks (up, down, up): a loaded machine's odd slow click must not fail the run, while
    // work that grows with the rows slows every click. A first-time cost shows in the worst click.
    QHeaderView *header = browser->tableView()->header();
    qint64 worstSort = 0;
    qint64 worstClick = 0;
    // Column 0 comes last because the check at the end expects the sort indicator there.
    for (int column : { 1, 2, 3, 4, 0 }) {
        std::array<qint64, 3> clicks{};
        for (size_t i = 0; i < clicks.size(); ++i) {
            const qint64 start = threadCpuUs();
            browser->tableView()->sortByColumn(column, i == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
            // repaint() paints before it returns, so the time covers drawing the newly visible
            // rows and not just the sorting.
            browser->tableView()->viewport()->repaint();
            clicks[i] = threadCpuUs() - start;
        }
        // The worst click is taken before the median is picked. Clicks of 30, 90 and 40 ms give 90
        // for worstClick and, once sorted, 40 for worstSort.
        worstClick = std::max(worstClick, *std::max_element(clicks.begin(), clicks.end()));
        std::sort(clicks.begin(), clicks.end());
        worstSort = std::max(worstSort, clicks[1]);
    }
    qint64 worstKey = 0;
    // Typed one character at a time, because the list is filtered anew on every key. The slowest
    // of the eight counts.
    for (const QChar c : QStringLiteral("chair 12")) {
        const qint64 start = threadCpuUs();
        QTest::keyClick(browser->filterEdit(), c.toLatin1());
        browser->tableView()->viewport()->repaint();
        worstKey = std::max(worstKey, threadCpuUs() - start);
    }
    // The log catcher takes every message: the figures go to standard output.
    std::printf("5000 projects: %d previews asked for by the first paint; slowest sort %lld us (median of 3, "
                "slowest click %lld us), slowest filter keystroke %lld us of GUI-thread processor time\n",
                painted, worstSort, worstClick, worstKey);
    QVERIFY(header->sortIndicatorSection() == 0);
#if !defined(__SANITIZE_ADDRESS__) // its checks multiply the processor time; the figures are printed
    // Limits in microseconds: 50 ms for a column's median and for a keystroke, 150 ms for any
    // single click.
    QVERIFY(worstSort < 50000);
    QVERIFY(worstClick < 150000);
    QVERIFY(worstKey < 50000);
#endif
}

// Written out instead of QTEST_MAIN because the tests need a CloudTestApplication, and zvApp has
// to point to it before the first test runs. The exit code comes from qExec and is 0 only if
// nothing failed.
int main(int argc, char **argv)
{
    CloudTestApplication app(argc, argv);
    zvApp = &app;
    TestDlgZvloudBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dlgzvloudbrowser.moc"
