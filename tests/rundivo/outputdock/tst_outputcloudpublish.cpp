// Publishing an HTML5 output to the cloud simulator through the Output dock's flow: the login and
// connection checks, the publish dialog, the storage check, creating and updating the cloud
// project with its link and undo steps, every failure box, the upload run and its completion, and
// the page handed to the browser. Boxes and dialogs are answered through the modal seam.

#include "support/projecttesting.h"
#include "support/threadtimes.h"
#include "support/windowtesting.h"

#include "cloud/gui/zvcloudconnection.h"
#include "cloud/gui/zvloudpublish.h"
#include "cloud/gui/zvpublishdialog.h"
#include "cloud/zvloudapi.h"
#include "cloud/zvlouduploadpass.h"
#include "cloudapp.h"
#include "commonwidgets/zvasyncprogressdialog.h"
#include "controller/zvobjectprojectcontroller.h"
#include "outputdock/dockwidgetoutput.h"
#include "outputdock/outputcloudpublish.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "simulator/cloudtesting.h"
#include "widgets/zvclicklabel.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUndoStack>

#include <cstdio>

namespace {

const QString user = QStringLiteral("ada");
const QString password = QStringLiteral("an+d & more");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Signs in as the login dialog would: the answer to the seam's "Connect to Zevrin Cloud".
int signInAnswer(QDialog *)
{
    if (!waitFinished(zvloudAuth->getTokenWithUsername(user, password)))
        return QDialog::Rejected;
    waitFinished(ZvCloudConnection::requestApiToken());
    return QDialog::Accepted;
}

QStringList uploadsIn(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths) {
        const int at = path.indexOf(QLatin1String("/upload/"));
        if (at >= 0)
            out << path.mid(at + 8);
    }
    return out;
}

} // namespace

class TestOutputCloudPublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstPublishCreatesThenUpdates();
    void rejectingTheDialogEndsTheFlow();
    void storageCheck_data();
    void storageCheck();
    void projectRequestFailures_data();
    void projectRequestFailures();
    void loginPaths();
    void unreachableService_data();
    void unreachableService();
    void uploadFailures_data();
    void uploadFailures();
    void cancelEndsTheRun();
    void pageAddress_data();
    void pageAddress();
    void dockWiring();

private:
    void signIn();
    // Starts a flow over the current output and waits until it has ended.
    bool runFlow(const std::function<void(OutputCloudPublish *)> &during = {}, int ms = 20000);
    void writeOutput(int files = 3, int tiles = 4);
    void link(const QString &id);
    RdvConfigObjectOutputHtmlCss *output() const;
    QString out(const QString &name) const { return m_dir->filePath(QStringLiteral("proj/out/") + name); }
    QStringList requests() const { return fixture->simulator.requestPaths(); }

    std::unique_ptr<TestSettingsScope> m_scope;
    QScopedPointer<CloudFixture> fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Seam> m_seam;
    std::unique_ptr<BrowserStandIn> m_browser;
    std::unique_ptr<QMainWindow> m_window;
    QSharedPointer<ZvObjectProjectController> m_controller;
};

void TestOutputCloudPublish::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    LogCatcher::install();
}

void TestOutputCloudPublish::init()
{
    fixture.reset(new CloudFixture);
    fixture->simulator.addProject(QStringLiteral("acc-1"), { { QStringLiteral("_id"), QStringLiteral("prj-link") },
                                                             { QStringLiteral("name"), QStringLiteral("linked") } });
    fixture->simulator.setAccountLimits(
        QStringLiteral("acc-1"),
        { { QStringLiteral("storage"),
            QJsonObject{ { QStringLiteral("usage"), 1000 }, { QStringLiteral("limit"), 1000000000 } } },
          { QStringLiteral("projects"),
            QJsonObject{ { QStringLiteral("usage"), 1 }, { QStringLiteral("limit"), 50 } } } });
    ZvloudApi::setUploadTimeoutForTesting(3000);
    m_dir = std::make_unique<QTemporaryDir>();
    m_seam = std::make_unique<Seam>();
    m_browser = std::make_unique<BrowserStandIn>();
    m_window = std::make_unique<QMainWindow>();
    const QString folder = m_dir->filePath(QStringLiteral("proj"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("project.rdvx"));
    QVERIFY(writeFile(
        file, QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><input><images/>"
                                "<columns>1</columns><rows>1</rows><states>1</states></input><output><htmlcss>"
                                "<filename>out/object.xml</filename><html><filename>out/index.html</filename></html>"
                                "</htmlcss></output></object></rundivoconfig>\n")));
    m_controller = QSharedPointer<ZvObjectProjectController>::create();
    QVERIFY(m_controller->project()->load(file, {}));
    m_controller->undoStack()->setClean();
    QVERIFY(output());
    writeOutput();
}

void TestOutputCloudPublish::cleanup()
{
    m_window.reset();
    m_controller.reset();
    m_browser.reset();
    m_seam.reset();
    if (ZvTokenStore *store = ZvCloudConnection::tokenStore())
        store->clear();
    zvloudAuth.reset();
    zvapi.reset();
    fixture.reset();
    ZvloudApi::setUploadTimeoutForTesting(ZvloudApi::DefaultUploadTimeoutMs);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/publish"))
        .removeRecursively();
    m_dir.reset();
}

RdvConfigObjectOutputHtmlCss *TestOutputCloudPublish::output() const
{
    return qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_controller->project()->config->output->items.value(0));
}

void TestOutputCloudPublish::writeOutput(int files, int tiles)
{
    ZvFileList &list = output()->fileList;
    list.clear();
    QVERIFY(writeFile(out(QStringLiteral("index.html")), "<html><body>object</body></html>"));
    list.append(out(QStringLiteral("index.html")), QStringLiteral("html"));
    for (int i = 0; i < files; ++i) {
        const QString name = out(QStringLiteral("images/v%1.jpg").arg(i));
        QVERIFY(writeFile(name, QByteArray(300 + i, char('a' + i))));
        list.append(name, QStringLiteral("images"));
    }
    for (int i = 0; i < tiles; ++i) {
        const QString name = out(QStringLiteral("tiles/t%1.jpg").arg(i));
        QVERIFY(writeFile(name, QByteArray(200, char('k' + i))));
        list.append(name, QStringLiteral("tiles_0"));
    }
}

void TestOutputCloudPublish::signIn()
{
    ZvCloudConnection::create(zvApp);
    QVERIFY(QTest::qWaitFor([] { return ZvCloudConnection::tokenStore()->isLoaded(); }));
    QVERIFY(waitFinished(zvloudAuth->getTokenWithUsername(user, password)));
    QVERIFY(waitFinished(ZvCloudConnection::requestApiToken()));
    QVERIFY(waitFinished(zvapi->requestAccountList()));
    zvapi->setCurrentAccount(zvapi->findAccount(QStringLiteral("acc-1")));
    QVERIFY(zvapi->currentAccount);
}

void TestOutputCloudPublish::link(const QString &id)
{
    m_controller->project()->setZvloudId(id, QStringLiteral("acc-1"));
    m_controller->undoStack()->setClean();
}

bool TestOutputCloudPublish::runFlow(const std::function<void(OutputCloudPublish *)> &during, int ms)
{
    auto *flow = new OutputCloudPublish(m_controller, m_window.get());
    const QPointer<OutputCloudPublish> guard(flow);
    flow->publish(output());
    if (during)
        during(flow);
    return QTest::qWaitFor([&] { return guard.isNull(); }, ms);
}

void TestOutputCloudPublish::firstPublishCreatesThenUpdates()
{
    signIn();
    fixture->simulator.clearLog();
    QElapsedTimer clock;
    qint64 finishedAt = 0;
    QVERIFY(runFlow([&](OutputCloudPublish *flow) {
        QTRY_VERIFY(flow->dialog());
        auto *dialog = qobject_cast<ZvPublishDialog *>(flow->dialog());
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->uploadButton()->isEnabled());
        dialog->termsBox()->click();
        QTRY_VERIFY(dialog->uploadButton()->isEnabled());
        dialog->folderEdit()->setText(QStringLiteral("sample-1"));
        dialog->uploadButton()->click();
        clock.start();
        const QPointer<ZvloudPublish> run = flow->flow();
        QTRY_VERIFY_WITH_TIMEOUT(!run, 20000);
        finishedAt = clock.elapsed();
    }));
    QCOMPARE(m_seam->seen, QStringList());
    const ZvObjectProjectSPtr p = m_controller->project();
    QVERIFY(p->zvloudId().startsWith(QLatin1String("prj-")));
    QCOMPARE(p->zvloudAccountId(), QStringLiteral("acc-1"));
    QCOMPARE(
        fixture->simulator.lastFields(QStringLiteral("/api/account/acc-1/addproject")).value(QStringLiteral("folder")),
        QStringLiteral("sample-1"));
    QCOMPARE(m_controller->undoStack()->undoText(), QStringLiteral("Set Cloud ID"));

    // Every file of the list at its relative path, with the same bytes.
    const QMap<QString, QByteArray> stored = fixture->simulator.files(p->zvloudId());
    QCOMPARE(stored.size(), output()->fileList.count());
    for (const QString &file : output()->fileList.list())
        QCOMPARE(stored.value(QDir(out(QString())).relativeFilePath(file)), readTestFile(file));
    const QString id = p->zvloudId();
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/account/acc-1/projects")), 1);
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/project/%1/invalidate").arg(id)), 1);
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/project/%1/update_stats").arg(id)), 1);

    // The page one second after the completion, loaded fresh.
    QVERIFY(m_browser->opened.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);
    QVERIFY(clock.elapsed() - finishedAt >= 900);
    const QString page = m_browser->opened.first().toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(fixture->simulator.publicUrl(id)) +
                                QStringLiteral("index\\.html\\?ts=\\d+$"))
                 .match(page)
                 .hasMatch(),
             qPrintable(page));

    // Undoing the step keeps the link and the project modified: closing must ask to save.
    m_controller->undoStack()->undo();
    QCOMPARE(p->zvloudId(), id);
    QVERIFY(!m_controller->undoStack()->isClean());
    m_controller->undoStack()->redo();

    // Published again: an update, no dialog, and nothing is sent for unchanged files.
    fixture->simulator.clearLog();
    m_browser->opened.clear();
    QVERIFY(runFlow([](OutputCloudPublish *flow) { QVERIFY(!flow->dialog()); }));
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/project/%1/update").arg(id)), 1);
    QVERIFY(!requests().join(QLatin1Char(' ')).contains(QLatin1String("addproject")));
    QCOMPARE(uploadsIn(requests()), QStringList());
    QCOMPARE(m_controller->undoStack()->undoText(), QStringLiteral("Set Cloud ID")); // none added
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);

    // One changed file: only it is sent.
    QVERIFY(writeFile(out(QStringLiteral("images/v1.jpg")), "retouched"));
    fixture->simulator.clearLog();
    m_browser->opened.clear();
    QVERIFY(runFlow());
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);
    QCOMPARE(uploadsIn(requests()), QStringList{ QStringLiteral("images/v1.jpg") });
    QCOMPARE(fixture->simulator.files(id).value(QStringLiteral("images/v1.jpg")), QByteArray("retouched"));
}

void TestOutputCloudPublish::rejectingTheDialogEndsTheFlow()
{
    signIn();
    fixture->simulator.clearLog();
    QVERIFY(runFlow([](OutputCloudPublish *flow) {
        QTRY_VERIFY(flow->dialog());
        flow->dialog()->close();
    }));
    QVERIFY(m_controller->project()->zvloudId().isEmpty());
    // The dialog asked for the account's limits; nothing else went out. Nothing waits for that
    // answer, so the request may reach the cloud after the flow has ended.
    QTRY_COMPARE(requests(),
                 (QStringList{ QStringLiteral("/api/user/me"), QStringLiteral("/api/account/acc-1/limits") }));
    QVERIFY(m_seam->seen.isEmpty());
}

void TestOutputCloudPublish::storageCheck_data()
{
    QTest::addColumn<qint64>("over");
    QTest::newRow("usage equal to the limit") << qint64(0);
    QTest::newRow("one byte more") << qint64(1);
}

void TestOutputCloudPublish::storageCheck()
{
    QFETCH(qint64, over);
    signIn();
    link(QStringLiteral("prj-link"));
    zvapi->currentAccount->storageLimit = 10000000000LL;
    zvapi->currentAccount->storageUsage = 10000000000LL + over;
    fixture->simulator.clearLog();
    QVERIFY(runFlow());
    if (over) {
        QCOMPARE(m_seam->seen,
                 QStringList{ QStringLiteral(
                     "Storage|You have exhausted your account limit.\nUsage: 10.00 GB, Limit: 10.00 GB") });
        QCOMPARE(requests(), QStringList{ QStringLiteral("/api/user/me") });
    } else {
        QVERIFY(m_seam->seen.isEmpty());
        QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/project/prj-link/update")), 1);
        QCOMPARE(uploadsIn(requests()).size(), output()->fileList.count());
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);
    }
}

void TestOutputCloudPublish::projectRequestFailures_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("unlinked");
    const QString unknown = QStringLiteral(
        "Unkown Project|This project doesn't exist anymore. Unlink your local project with the remote project?");
    QTest::newRow("create 400") << false << 400 << QByteArray(R"({"error":"Folder taken"})") << "Error|Folder taken"
                                << false << false;
    QTest::newRow("update 400, Yes") << true << 400 << QByteArray(R"({"error":"x"})") << unknown << true << true;
    QTest::newRow("update 404, No") << true << 404 << QByteArray("{}") << unknown << false << false;
    QTest::newRow("update 410, Yes") << true << 410 << QByteArray("{}") << unknown << true << true;
    QTest::newRow("401") << true << 401 << QByteArray("{}") << "Not authorized|You are not logged in!" << false
                         << false;
    QTest::newRow("403") << true << 403 << QByteArray("{}")
                         << "Not authorized|You are not authorized to modify the remote project!" << false << false;
    QTest::newRow("500, no JSON") << true << 500 << QByteArray("<h1>down for maintenance</h1>")
                                  << "Error|<h1>down for maintenance</h1>" << false << false;
}

void TestOutputCloudPublish::projectRequestFailures()
{
    QFETCH(bool, linked);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, box);
    QFETCH(bool, yes);
    QFETCH(bool, unlinked);
    signIn();
    if (linked)
        link(QStringLiteral("prj-link"));
    ZvCloudSimulator::Script answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = body.startsWith('{') ? "application/json" : "text/html";
    fixture->simulator.script(linked ? QStringLiteral("/api/project/prj-link/update")
                                     : QStringLiteral("/api/account/acc-1/addproject"),
                              answer);
    if (yes)
        m_seam->answers << Seam::button(QMessageBox::Yes);
    fixture->simulator.clearLog();
    QVERIFY(runFlow([linked](OutputCloudPublish *flow) {
        if (linked)
            return;
        QTRY_VERIFY(flow->dialog());
        auto *publish = qobject_cast<ZvPublishDialog *>(flow->dialog());
        publish->termsBox()->click();
        QTRY_VERIFY(publish->uploadButton()->isEnabled());
        publish->uploadButton()->click();
    }));
    QTest::qWait(1200);
    // The box comes after the progress dialog has gone.
    QCOMPARE(m_seam->seen, QStringList{ box });
    QVERIFY2(m_browser->opened.isEmpty(), qPrintable(m_browser->opened.value(0).toString()));
    QCOMPARE(uploadsIn(requests()), QStringList());
    const QString joined = requests().join(QLatin1Char(' '));
    QVERIFY(!joined.contains(QLatin1String("invalidate")) && !joined.contains(QLatin1String("update_stats")));
    const ZvObjectProjectSPtr p = m_controller->project();
    if (unlinked) {
        QVERIFY(p->zvloudId().isEmpty() && p->zvloudAccountId().isEmpty());
        QCOMPARE(m_controller->undoStack()->undoText(), QStringLiteral("Remove Cloud ID"));
        m_controller->undoStack()->undo();
        QVERIFY(!m_controller->undoStack()->isClean());
    } else {
        QCOMPARE(p->zvloudId(), linked ? QStringLiteral("prj-link") : QString());
        QCOMPARE(m_controller->undoStack()->count(), 0);
    }
}

void TestOutputCloudPublish::loginPaths()
{
    // Without a login the login dialog comes first; closing it ends the flow without a word.
    QVERIFY(runFlow());
    QCOMPARE(m_seam->seen, QStringList{ QStringLiteral("Connect to Zevrin Cloud") });
    QVERIFY(m_controller->project()->zvloudId().isEmpty());
    QVERIFY(!uploadsIn(requests()).size());

    // A login with no current account makes the list's first one current, then the dialog shows.
    m_seam->seen.clear();
    m_seam->answers << &signInAnswer;
    QVERIFY(runFlow([](OutputCloudPublish *flow) {
        QTRY_VERIFY(flow->dialog());
        QCOMPARE(zvapi->currentAccount->id, QStringLiteral("acc-1"));
        flow->dialog()->close();
    }));
    QCOMPARE(m_seam->seen, QStringList{ QStringLiteral("Connect to Zevrin Cloud") });

    // A connection test that fails for want of a login asks for one again.
    link(QStringLiteral("prj-link"));
    m_seam->seen.clear();
    fixture->simulator.expireAccessTokens();
    QVERIFY(runFlow());
    QCOMPARE(m_seam->seen, QStringList{ QStringLiteral("Connect to Zevrin Cloud") });
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/project/prj-link/update")), 0);
}

void TestOutputCloudPublish::unreachableService_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("no login yet") << false;
    QTest::newRow("signed in, then the service goes") << true;
}

void TestOutputCloudPublish::unreachableService()
{
    QFETCH(bool, signedIn);
    link(QStringLiteral("prj-link"));
    if (signedIn) {
        signIn();
        fixture->simulator.stop();
    } else {
        for (const char *key : { "zvloud/site_url", "zvloud/api_url", "zvloud/dashboard_url" })
            QSettings().setValue(QLatin1String(key), QStringLiteral("http://127.0.0.1:1"));
    }
    const QString address = signedIn ? fixture->simulator.url().toString() : QStringLiteral("http://127.0.0.1:1");
    QVERIFY(runFlow({}, 20000));
    QCOMPARE(m_seam->seen.size(), 1);
    QVERIFY2(m_seam->seen.first().startsWith(QLatin1String("Cloud Error|")), qPrintable(m_seam->seen.first()));
    QVERIFY2(m_seam->seen.first().contains(address), qPrintable(m_seam->seen.first()));
    QCOMPARE(m_controller->project()->zvloudId(), QStringLiteral("prj-link"));
    QVERIFY(m_controller->undoStack()->isClean());
    QVERIFY(m_browser->opened.isEmpty());
}

void TestOutputCloudPublish::uploadFailures_data()
{
    QTest::addColumn<int>("failures");
    QTest::newRow("two failures, then success") << 2;
    QTest::newRow("three failures") << 3;
}

void TestOutputCloudPublish::uploadFailures()
{
    QFETCH(int, failures);
    signIn();
    link(QStringLiteral("prj-link"));
    writeOutput(0, 0); // the page alone
    ZvCloudSimulator::Script broken;
    broken.status = 500;
    broken.body = R"({"error":"disk full"})";
    broken.times = failures;
    fixture->simulator.script(QStringLiteral("/api/project/prj-link/upload/*"), broken);
    fixture->simulator.clearLog();
    QVERIFY(runFlow());
    QCOMPARE(uploadsIn(requests()).size(), qMin(failures + 1, 3));
    const QString joined = requests().join(QLatin1Char(' '));
    if (failures < 3) {
        QVERIFY(m_seam->seen.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);
        QTRY_VERIFY(requests().join(QLatin1Char(' ')).contains(QLatin1String("update_stats")));
    } else {
        QCOMPARE(m_seam->seen.size(), 1);
        QVERIFY2(m_seam->seen.first().contains(QLatin1String("1 error occurred.")), qPrintable(m_seam->seen.first()));
        QTest::qWait(1200);
        QVERIFY(m_browser->opened.isEmpty());
        QVERIFY(!joined.contains(QLatin1String("update_stats")) && !joined.contains(QLatin1String("invalidate")));
        QVERIFY(fixture->simulator.files(QStringLiteral("prj-link")).isEmpty());
    }
}

void TestOutputCloudPublish::cancelEndsTheRun()
{
    signIn();
    link(QStringLiteral("prj-link"));
    writeOutput(2000, 0);
    fixture->simulator.throttleUploads(20000);
    fixture->simulator.clearLog();
    qint64 worst = 0;
    qint64 cancelMs = 0;
    QVERIFY(runFlow([&](OutputCloudPublish *flow) {
        QTRY_VERIFY_WITH_TIMEOUT(fixture->simulator.uploadsInFlight() > 0, 20000);
        // The GUI thread keeps its pace while files are checked and uploads run.
        QElapsedTimer wall;
        wall.start();
        ThreadTimes last = ThreadTimes::now();
        qint64 lastWall = 0;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            const ThreadTimes now = ThreadTimes::now();
            const qint64 at = wall.elapsed();
            worst = qMax(worst, answerableMs(at - lastWall, last, now));
            last = now;
            lastWall = at;
        });
        probe.start(10);
        QTest::qWait(600);
        probe.stop();
        ZvAsyncProgressDialog *progress = flow->flow()->progressDialog();
        QVERIFY(progress && progress->isVisible());
        // From now on the cloud answers no upload. Once as many have begun since as may run at
        // once, every upload in flight is one that will never be answered.
        ZvCloudSimulator::Script stall;
        stall.stall = true;
        fixture->simulator.script(QStringLiteral("/api/project/prj-link/upload/*"), stall);
        const qsizetype seen = fixture->simulator.uploadEvents().size();
        QTRY_VERIFY_WITH_TIMEOUT(
            fixture->simulator.uploadEvents().mid(seen).filter(QRegularExpression("^begin ")).size() >=
                ZvloudUploadPass::MaxInFlight,
            20000);
        const QPointer<ZvloudPublish> run = flow->flow();
        QVERIFY(run);
        const ThreadTimes before = ThreadTimes::now();
        progress->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        // The run ends without waiting for any of them.
        QTRY_VERIFY_WITH_TIMEOUT(!run, 20000);
        // The GUI thread's own processor time: a busy machine does not count.
        cancelMs = (ThreadTimes::now().run - before.run) / 1000000;
    }));
    fixture->simulator.clearScripts();
    std::fprintf(stderr, "worst GUI gap %lld ms, cancel took %lld ms of processor time\n", qint64(worst),
                 qint64(cancelMs));
    QVERIFY2(worst < 100, qPrintable(QString::number(worst)));
    QVERIFY2(cancelMs < 200, qPrintable(QString::number(cancelMs)));
    // Cancelled: no error box, no statistics, no page; the cloud is told what did change.
    QVERIFY(m_seam->seen.isEmpty());
    QTest::qWait(1200);
    QVERIFY2(m_browser->opened.isEmpty(), qPrintable(m_browser->opened.value(0).toString()));
    QVERIFY(!requests().join(QLatin1Char(' ')).contains(QLatin1String("update_stats")));
    const int stored = int(fixture->simulator.files(QStringLiteral("prj-link")).size());
    QTRY_COMPARE(requests().join(QLatin1Char(' ')).contains(QLatin1String("invalidate")), stored > 0);
    QVERIFY(stored < output()->fileList.count());

    // The next publish sends exactly the rest.
    fixture->simulator.throttleUploads(0);
    fixture->simulator.clearLog();
    QVERIFY(runFlow({}, 60000));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);
    QCOMPARE(uploadsIn(requests()).size(), output()->fileList.count() - stored);
    QCOMPARE(fixture->simulator.files(QStringLiteral("prj-link")).size(), output()->fileList.count());
}

void TestOutputCloudPublish::pageAddress_data()
{
    QTest::addColumn<QString>("publicUrl");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("https") << "https://view.example/p1/"
                           << "index.html"
                           << "https://view.example/p1/index.html?ts=7";
    QTest::newRow("http on loopback") << "http://127.0.0.1:5/p/"
                                      << "a/b.html"
                                      << "http://127.0.0.1:5/p/a/b.html?ts=7";
    QTest::newRow("encoded page") << "https://view.example/p/"
                                  << "my page#1.html"
                                  << "https://view.example/p/my%20page%231.html?ts=7";
    QTest::newRow("plain http elsewhere") << "http://view.example/p/"
                                          << "index.html" << QString();
    QTest::newRow("script") << "javascript:alert(1)//"
                            << "index.html" << QString();
    QTest::newRow("file") << "file:///etc/"
                          << "passwd" << QString();
    QTest::newRow("empty") << QString() << "index.html" << QString();
    QTest::newRow("page outside the output") << "https://view.example/p/"
                                             << "../other/index.html"
                                             << "https://view.example/p/";
    QTest::newRow("absolute page") << "https://view.example/p/"
                                   << "/etc/passwd"
                                   << "https://view.example/p/";
}

void TestOutputCloudPublish::pageAddress()
{
    QFETCH(QString, publicUrl);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(ZvloudPublish::pageAddress(publicUrl, page, 7), expected);
}

void TestOutputCloudPublish::dockWiring()
{
    OutputCloudPublish::install();
    auto *dock = new DockWidgetOutput(m_controller, m_window.get(), m_window.get());
    m_window->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->setFloating(false);
    dock->show();
    connect(m_controller->project().data(), &ZvObjectProject::zvloudIdChanged, dock,
            &DockWidgetOutput::setZvloudOnlineStatus);
    m_window->resize(500, 500);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Upload shows with the cloud client's flow, before any client exists.
    QVERIFY(!zvloudAuth);
    QVERIFY(dock->uploadButton->isVisible());

    // The status menu's account entry makes the project's account current.
    signIn();
    zvapi->setCurrentAccount(zvapi->findAccount(QStringLiteral("acc-1")));
    m_controller->project()->setZvloudId(QStringLiteral("prj-link"), QStringLiteral("acc-2"));
    ZvModalSeam::setMenuHandler([](QMenu *menu) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String("Select Zevrin Cloud Account"))
                return action;
        return nullptr;
    });
    emit dock->cloudStatusLabel->customContextMenuRequested(QPoint(2, 2));
    ZvModalSeam::setMenuHandler({});
    QCOMPARE(zvapi->currentAccount->id, QStringLiteral("acc-2"));
    OutputPublishFlow::setFactory({});
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    TestApplication app(argc, argv);
    zvApp = &app;
    TestOutputCloudPublish test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outputcloudpublish.moc"
