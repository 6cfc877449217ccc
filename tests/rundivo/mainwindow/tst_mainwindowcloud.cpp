// The project window's cloud commands: Log In, Log Out and Cloud Dashboard against the cloud
// simulator, and what each does while the service cannot be reached.

#include "support/windowtesting.h"

#include "cloud/gui/zvcloudconnection.h"
#include "cloud/zvloudapi.h"
#include "cloudapp.h"
#include "cloudbrowser/dlgzvloudbrowser.h"
#include "cloudbrowser/zvloudprojectmodel.h"
#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "simulator/cloudtesting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeView>
#include <QUndoStack>

// Drives the cloud actions of a real project window against a local simulator and reads the
// results from the seam, the simulator and the client globals. For each test init() builds a fresh
// simulator and seam, and cleanup() drops the tokens and both clients, so no log-in carries over
// to the next test. The seam's list of seen dialogs shows which windows came up, so tests compare
// it both for the expected dialog and for silence. Most effects arrive through the event loop,
// which is why the checks after a trigger poll.
class TestMainWindowCloud : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void logInRunsTheDialog();
    void logOutForgetsEverything();
    void dashboardWithoutClientLogsInFirst();
    void browserOnePerWindowLinksThroughUndo();
    void unreachableService_data();
    void unreachableService();

private:
    std::unique_ptr<TestSettingsScope> m_scope;
    QScopedPointer<CloudFixture> fixture;
    // Valid between init() and cleanup() alone; a test queues its answers here before the step
    // that opens the dialog.
    Seam *seam = nullptr;
};

// The settings scope is made first so that it is in force when the maps and shortcuts are set up.
// The cast is unchecked and relies on main() having put a ShortcutTestApplication into zvApp.
void TestMainWindowCloud::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    static_cast<ShortcutTestApplication *>(zvApp)->setupShortcuts();
}

// Qt Test calls this before each data row as well, so the eight rows of unreachableService() do
// not share a simulator or a list of dialogs.
void TestMainWindowCloud::init()
{
    fixture.reset(new CloudFixture);
    seam = new Seam;
}

// Runs after a failed test too. The store is null when the test made no client. The clients go
// before the fixture, so the simulator outlives those that talk to it.
void TestMainWindowCloud::cleanup()
{
    delete seam;
    if (ZvTokenStore *store = ZvCloudConnection::tokenStore())
        store->clear();
    zvloudAuth.reset();
    zvapi.reset();
    fixture.reset();
}

// No answer is queued, so the test asks only that the dialog appears and that a client exists
// afterwards, not that anyone is logged in.
void TestMainWindowCloud::logInRunsTheDialog()
{
    DlgObjectMainWindow w;
    w.action(QStringLiteral("actionCloudLogin"))->trigger();
    QTRY_COMPARE(seam->seen, QStringList({ QStringLiteral("Connect to Zevrin Cloud") }));
    QVERIFY(zvloudAuth);
}

// Builds up everything a log-out has to remove: site token, cloud token, account list and stored
// refresh token. Each step is awaited, because the next one needs its result.
void TestMainWindowCloud::logOutForgetsEverything()
{
    ZvCloudConnection::create(zvApp);
    QVERIFY(QTest::qWaitFor([] { return ZvCloudConnection::tokenStore()->isLoaded(); }));
    QVERIFY(waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    ZvTokenStore *store = ZvCloudConnection::tokenStore();
    // The refresh token reaches the store some time after the log-in. Without this wait the later
    // "not contained" checks could pass on a store that was still empty.
    QTRY_VERIFY(store->contains(QStringLiteral("zvloud/refresh_token_zvloud")));
    // Attached before the trigger so that the signal cannot be missed.
    QSignalSpy loggedOut(zvapi.data(), &ZvloudApi::loggedOut);
    DlgObjectMainWindow w;
    w.action(QStringLiteral("actionCloudLogout"))->trigger();
    QTRY_COMPARE(loggedOut.size(), 1);
    QVERIFY(!zvloudAuth->isConnected(true));
    // The site's tokens go when its revocation ends, which may come after the cloud's logout.
    QTRY_VERIFY(!zvloudAuth->isConnected(false));
    QVERIFY(zvloudAuth->refreshToken(true).isEmpty() && zvloudAuth->refreshToken(false).isEmpty());
    QVERIFY(zvapi->accounts.isEmpty());
    QVERIFY(!store->contains(QStringLiteral("zvloud/refresh_token")));
    QVERIFY(!store->contains(QStringLiteral("zvloud/refresh_token_zvloud")));
    QVERIFY(!QFile::exists(ZvTokenStore::fallbackFile()));
    QVERIFY(seam->seen.isEmpty());
}

// The first trigger finds no client, so the log-in dialog comes before the browser; the second
// goes straight to the browser, and the dialog count stays at 1.
void TestMainWindowCloud::dashboardWithoutClientLogsInFirst()
{
    BrowserStandIn browser;
    DlgObjectMainWindow w;
    w.action(QStringLiteral("actionCloudDashboard"))->trigger();
    QTRY_COMPARE(browser.opened.size(), 1);
    QCOMPARE(seam->seen, QStringList({ QStringLiteral("Connect to Zevrin Cloud") }));
    QVERIFY(browser.opened.first().toString().contains(QLatin1String("/zvloud/settoken_")));
    QCOMPARE(browser.opened.first().host(), QStringLiteral("127.0.0.1"));
    // With a client the hand-over opens at once, logged in or not.
    w.action(QStringLiteral("actionCloudDashboard"))->trigger();
    QTRY_COMPARE(browser.opened.size(), 2);
    QCOMPARE(seam->seen.size(), 1);
    // Each hand-over gets an address of its own; the first one is not used again.
    QVERIFY(browser.opened.at(1) != browser.opened.at(0));
}

// Steps are counted from the stack's starting size n: connecting gives n + 1, undo and redo leave
// the count alone, and deleting the project gives n + 2.
void TestMainWindowCloud::browserOnePerWindowLinksThroughUndo()
{
    fixture->simulator.addProject(QStringLiteral("acc-1"), { { QStringLiteral("_id"), QStringLiteral("p1") },
                                                             { QStringLiteral("name"), QStringLiteral("Teapot") } });
    QVERIFY(connectAndLoad());
    QVERIFY(waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    DlgObjectMainWindow w;
    QAction *command = w.action(QStringLiteral("actionCloudBrowser"));
    QVERIFY(command->isEnabled());
    command->trigger();
    QTRY_VERIFY(w.cloudBrowserDialog());
    DlgZvloudBrowser *browser = w.cloudBrowserDialog();
    QCOMPARE(browser->parent(), &w);
    QVERIFY(browser->isVisible());
    QTRY_COMPARE(browser->tableModel()->rowCount(), 1);
    // Closing hides it; the command shows the same browser again.
    browser->close();
    QVERIFY(!browser->isVisible());
    command->trigger();
    QTRY_VERIFY(browser->isVisible());
    // Rules out a second browser built behind the hidden one.
    QCOMPARE(w.findChildren<DlgZvloudBrowser *>().size(), 1);

    // Connecting goes through the window's undo stack.
    QUndoStack *stack = w.controller()->undoStack();
    const int steps = stack->count();
    // Picks a context menu entry of the first row by its exact text. The handler stands in for the
    // user while the signal is emitted and is removed straight after; an unknown text yields null,
    // so nothing is chosen.
    const auto choose = [browser](const QString &entry) {
        ZvModalSeam::setMenuHandler([entry](QMenu *menu) -> QAction * {
            for (QAction *action : menu->actions())
                if (action->text() == entry)
                    return action;
            return nullptr;
        });
        QTreeView *view = browser->tableView();
        emit view->customContextMenuRequested(view->visualRect(browser->tableModel()->index(0, 1)).center());
        ZvModalSeam::setMenuHandler({});
    };
    choose(QStringLiteral("Connect to current Project"));
    QCOMPARE(stack->count(), steps + 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Update Zevrin Cloud Project ID"));
    QCOMPARE(w.objectProject()->zvloudId(), QStringLiteral("p1"));
    QCOMPARE(w.objectProject()->zvloudAccountId(), QStringLiteral("acc-1"));
    QVERIFY(browser->tableModel()->data(browser->tableModel()->index(0, 1), Qt::DecorationRole).isValid());
    stack->undo();
    QVERIFY(w.objectProject()->zvloudId().isEmpty());
    stack->redo();

    // Deleting the linked project unlinks it, as one more step, once the cloud has deleted it.
    seam->answers << Seam::button(QMessageBox::Yes);
    choose(QStringLiteral("Delete"));
    // The unlinking waits for the simulator's reply, so it is polled; the connect step above took
    // effect at once.
    QTRY_VERIFY(w.objectProject()->zvloudId().isEmpty());
    QCOMPARE(stack->count(), steps + 2);
    QCOMPARE(stack->undoText(), QStringLiteral("Update Zevrin Cloud Project ID"));
    QVERIFY(w.objectProject()->zvloudAccountId().isEmpty());
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/project/p1/delete")), 1);
    QTRY_COMPARE(browser->tableModel()->rowCount(), 0);
}

// Two addresses times four commands make eight rows. One address names a local port, the other a
// host under .invalid, a domain reserved never to resolve, so both connecting and name lookup are
// covered.
void TestMainWindowCloud::unreachableService_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("command");
    for (const QString &address :
         { QStringLiteral("http://127.0.0.1:1"), QStringLiteral("https://cloud.nowhere.invalid") })
        for (const QString &command : { QStringLiteral("actionCloudLogin"), QStringLiteral("actionCloudLogout"),
                                        QStringLiteral("actionCloudDashboard"), QStringLiteral("actionCloudBrowser") })
            QTest::newRow(qPrintable(command + QLatin1Char(' ') + address)) << address << command;
}

void TestMainWindowCloud::unreachableService()
{
    QFETCH(QString, address);
    QFETCH(QString, command);
    // Written before the window exists and before a command can create a client, so no client
    // starts with the simulator's addresses.
    for (const char *key : { "zvloud/site_url", "zvloud/api_url", "zvloud/dashboard_url" })
        QSettings().setValue(QLatin1String(key), address);
    BrowserStandIn browser;
    DlgObjectMainWindow w;
    QAction *action = w.action(command);
    QVERIFY(action->isVisible() && action->isEnabled());
    // Times the trigger alone. The error itself may take up to 15 seconds to show, but control has
    // to come back within 3.
    QElapsedTimer clock;
    clock.start();
    action->trigger();
    // Nothing waits on the GUI thread: a blocking lookup or connect would hold it for seconds.
    QVERIFY(clock.elapsed() < 3000);
    QTRY_COMPARE_WITH_TIMEOUT(seam->seen.size(), 1, 15000);
    QVERIFY2(seam->seen.first().startsWith(QLatin1String("Cloud Error|")), qPrintable(seam->seen.first()));
    QVERIFY2(seam->seen.first().contains(address), qPrintable(seam->seen.first()));
    // Leaves time for a second error box, so that one failure is known to be reported once.
    QTest::qWait(100);
    QCOMPARE(seam->seen.size(), 1);
    QVERIFY(browser.opened.isEmpty());
    QVERIFY(!w.cloudBrowserDialog());
    QVERIFY(!QFile::exists(ZvTokenStore::fallbackFile()));
    // The window still answers.
    QVERIFY(w.action(QStringLiteral("actionCloudLogin"))->isEnabled());
}

// The environment is changed before the application is built, since Qt may read it from then on.
// The home folder is declared first and so is removed last, after the application is gone.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    ShortcutTestApplication app(argc, argv);
    zvApp = &app;
    TestMainWindowCloud test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowcloud.moc"
