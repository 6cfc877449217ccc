// The bundled sample published end to end: its output generated and sent from the Output dock's
// Upload to the cloud simulator after a login, played from the simulator's hosting in headless
// chromium, then published again after a hotspot edit, unchanged, and with an expired token.

#include "support/projecttesting.h"
#include "support/windowtesting.h"

#include "cloud/gui/zvcloudconnection.h"
#include "cloud/gui/zvpublishdialog.h"
#include "cloud/zvloudapi.h"
#include "cloudapp.h"
#include "controller/zvobjectprojectcontroller.h"
#include "outputdock/dockwidgetoutput.h"
#include "outputdock/outputcloudpublish.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/elements/zvobjectelementhotspot.h"
#include "project/model/zvobjectproject.h"
#include "simulator/cloudtesting.h"
#include "system/zvgeneralsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Returns the trimmed standard output of the external xmllint tool for one expression. If the tool
// can't be started the result is just empty, so the caller sees a failed comparison, not an error
// of its own.
QString xpath(const QString &file, const QString &expression)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), { QStringLiteral("--xpath"), expression, file });
    xmllint.waitForFinished(10000);
    return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
}

// Keeps the paths that contain "/upload/" and returns what follows those 8 characters, so a path
// ending in "/upload/skin/a.png" gives "skin/a.png". Order and duplicates are kept.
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

// Hidden widgets are skipped, so a dialog that was closed but not yet deleted doesn't count. The
// result is null when nothing matches, which lets callers poll it or assert absence.
template <class T> T *topLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

} // namespace

class E2eCloudPublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // One slot runs all publishes in sequence because each builds on the state the previous one
    // left: the project's cloud id, the stored files and the login.
    void publishTheSample();

private:
    // Clicks Upload and waits until the run has ended.
    bool upload(const std::function<void()> &during = {});
    // Only the question whether to overwrite the earlier output was asked.
    bool overwriteAsked() const;

    std::unique_ptr<TestSettingsScope> m_scope;
    QTemporaryDir m_dir;
    QString m_project;
    std::unique_ptr<CloudFixture> m_fixture;
    std::unique_ptr<Seam> m_seam;
    std::unique_ptr<BrowserStandIn> m_browser;
    QSharedPointer<ZvObjectProjectController> m_controller;
    std::unique_ptr<QMainWindow> m_window;
    // Not owned here: adding the dock to the main window makes the window its parent, which
    // deletes it.
    DockWidgetOutput *m_dock = nullptr;
};

void E2eCloudPublish::initTestCase()
{
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    LogCatcher::install();
    zvSetGeneralSetting(QStringLiteral("html/dir4"), QStringLiteral(ZV_SOURCE_ROOT "/resources/templates"));
    zvSetGeneralSetting(QStringLiteral("skin/dir"), m_dir.filePath(QStringLiteral("skins")));
    QSettings().setValue(QStringLiteral("webserver/enabled"), false);

    // The sample in a temporary copy: its rendered images, project file, translations and skin.
    const QDir project(m_dir.filePath(QStringLiteral("sample")));
    QVERIFY(QDir().mkpath(project.filePath(QStringLiteral("skin"))));
    QVERIFY(QDir().mkpath(project.filePath(QStringLiteral("translations"))));
    // execute() returns the exit code, or a negative value when the program crashes or can't be
    // started, so comparing with 0 covers all three failures.
    QCOMPARE(QProcess::execute(QStringLiteral(ZV_SAMPLEGEN), { project.filePath(QStringLiteral("images")) }), 0);
    m_project = project.filePath(QStringLiteral("sample.rdvx"));
    QVERIFY(QFile::copy(QStringLiteral(ZV_SOURCE_ROOT "/sample/project/sample.rdvx"), m_project));
    // QFile::copy carries the source's permissions over. A read-only source tree would give a
    // read-only copy, and the test later saves the project to this path.
    QFile::setPermissions(m_project, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(QFile::copy(QStringLiteral(ZV_SAMPLE_SKIN), project.filePath(QStringLiteral("skin/sample.zvsk"))));
    const QDir translations(QStringLiteral(ZV_SOURCE_ROOT "/sample/project/translations"));
    for (const QString &name : translations.entryList(QDir::Files))
        QVERIFY(QFile::copy(translations.filePath(name), project.filePath(QStringLiteral("translations/") + name)));

    m_fixture = std::make_unique<CloudFixture>();
    // The storage usage of 120000000 is the figure the publish dialog step later waits for in the
    // current account; change both together.
    m_fixture->simulator.setAccountLimits(
        QStringLiteral("acc-1"),
        { { QStringLiteral("storage"),
            QJsonObject{ { QStringLiteral("usage"), 120000000 }, { QStringLiteral("limit"), 1000000000 } } },
          { QStringLiteral("projects"),
            QJsonObject{ { QStringLiteral("usage"), 3 }, { QStringLiteral("limit"), 50 } } } });
    m_seam = std::make_unique<Seam>();
    m_browser = std::make_unique<BrowserStandIn>();
    ZvloudApi::setUploadTimeoutForTesting(20000);
    OutputCloudPublish::install();

    m_controller = QSharedPointer<ZvObjectProjectController>::create();
    QVERIFY(m_controller->project()->load(m_project, {}));
    m_window = std::make_unique<QMainWindow>();
    m_dock = new DockWidgetOutput(m_controller, m_window.get(), m_window.get());
    m_window->addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->setFloating(false);
    m_dock->show();
    m_window->resize(600, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Dialog answers must be queued in m_seam before the call, since boxes may appear while the click
// is still being handled. True means only that the flow object is gone within 120 seconds; whether
// the publish succeeded is for the caller to check.
bool E2eCloudPublish::upload(const std::function<void()> &during)
{
    if (!m_dock->uploadButton->isVisible() || !m_dock->uploadButton->isEnabled()) {
        std::fprintf(stderr, "Upload is not there\n");
        return false;
    }
    // Cleared before the click, so that a caller finding exactly one opened page knows it came
    // from this run.
    m_browser->opened.clear();
    m_dock->uploadButton->click();
    // The flow must already exist when click() returns. The QPointer turns null once the flow is
    // deleted, and that deletion is the end signal awaited below.
    const QPointer<OutputPublishFlow> flow = OutputPublishFlow::remembered();
    if (!flow) {
        std::fprintf(stderr, "no flow started; boxes: %s\n", qPrintable(m_seam->seen.join(QLatin1Char('\n'))));
        return false;
    }
    if (during)
        during();
    return QTest::qWaitFor([flow] { return flow.isNull(); }, 120000);
}

// A second box, such as a login, makes this false even if the overwrite question came first. The
// seen list must therefore be cleared before the run being checked.
bool E2eCloudPublish::overwriteAsked() const
{
    return m_seam->seen.size() == 1 && m_seam->seen.first().startsWith(QLatin1String("Create Output|"));
}

void E2eCloudPublish::publishTheSample()
{
    ZvCloudSimulator &cloud = m_fixture->simulator;
    const ZvObjectProjectSPtr p = m_controller->project();
    auto *item = qobject_cast<RdvConfigObjectOutputHtmlCss *>(p->config->output->items.value(0));
    QVERIFY(item);

    // The first Upload: the login dialog first (a maker-site password login, which brings the
    // cloud's refresh token), then the publish dialog.
    m_seam->answers << [](QDialog *) {
        // Both steps have to succeed, the user token and then the API token; otherwise the dialog
        // reports Rejected. The password holds a space, a plus and an ampersand, which would
        // arrive altered if they were sent unescaped in a form.
        if (!waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))) ||
            !waitFinished(ZvCloudConnection::requestApiToken()))
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    };
    // A failing check inside this lambda returns from the lambda only. The failure is recorded,
    // but upload() still goes on to wait for the flow to end.
    QVERIFY(upload([&] {
        ZvPublishDialog *dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (dialog = topLevel<ZvPublishDialog>()) != nullptr; }, 60000));
        QTRY_COMPARE(dialog->accountBox()->currentData().toString(), QStringLiteral("acc-1"));
        // The usage comes only with the limits answer, which nothing else waits for.
        QTRY_COMPARE_WITH_TIMEOUT(zvapi->currentAccount->storageUsage, qint64(120000000), 10000);
        // The whole list is compared, so any other unmet requirement would fail here too. With the
        // terms open, the dialog's own button has to stay disabled.
        QCOMPARE(dialog->requirements(), QStringList{ QStringLiteral("Terms not accepted") });
        QVERIFY(!dialog->uploadButton()->isEnabled());
        dialog->folderEdit()->setFocus();
        QTest::keyClicks(dialog->folderEdit(), QStringLiteral("sample-1"));
        QVERIFY(dialog->grab().save(QDir::current().filePath(QStringLiteral("e2e-publishdialog.png"))));
        dialog->termsBox()->click();
        QTRY_VERIFY(dialog->uploadButton()->isEnabled());
        QTest::mouseClick(dialog->uploadButton(), Qt::LeftButton);
    }));
    // The exact match also shows that no overwrite question was asked on this first run.
    QCOMPARE(m_seam->seen, QStringList{ QStringLiteral("Connect to Zevrin Cloud") });
    // The last step depends on this token: there the login is renewed without any credentials
    // being entered.
    QVERIFY(zvloudAuth->refreshToken(true).size() > 0);
    const QString id = p->zvloudId();
    QVERIFY(!id.isEmpty());

    // Every listed file at its relative path, with the same bytes.
    const QDir outputDir = QFileInfo(p->expandFilename(item->filename(), true)).absoluteDir();
    const QMap<QString, QByteArray> stored = cloud.files(id);
    const QStringList listed = item->fileList.list();
    QStringList missing;
    for (const QString &file : listed)
        if (!stored.contains(outputDir.relativeFilePath(file)))
            missing << file;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    // The export lists a file twice when two of its steps write it; it is stored once.
    const QSet<QString> unique(listed.cbegin(), listed.cend());
    if (unique.size() != listed.size())
        for (const QString &file : unique)
            if (listed.count(file) > 1)
                std::fprintf(stderr, "listed %lld times: %s\n", qint64(listed.count(file)), qPrintable(file));
    // With nothing missing, equal counts also rule out stray files in the cloud. A list of a, a, b
    // must leave 2 stored files.
    QCOMPARE(stored.size(), unique.size());
    int tiles = 0;
    for (const QString &group : item->fileList.groups())
        if (group.startsWith(QLatin1String("tiles_")))
            tiles += int(item->fileList.list(group).size());
    for (const QString &file : listed)
        QVERIFY2(stored.value(outputDir.relativeFilePath(file)) == readTestFile(file), qPrintable(file));
    std::fprintf(stderr, "first publish: %lld files sent, %d of them tiles\n", qint64(stored.size()), tiles);
    QVERIFY(tiles > 0);

    // Saved, the project file carries the link.
    QVERIFY(p->save(m_project, {}).ok());
    QCOMPARE(xpath(m_project, QStringLiteral("string(//cloudid)")), id);
    QCOMPARE(xpath(m_project, QStringLiteral("string(//cloudaccountid)")), QStringLiteral("acc-1"));

    // The recorded page plays from the simulator's hosting.
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);
    const QString page = m_browser->opened.first().toString();
    QVERIFY2(page.startsWith(cloud.publicUrl(id) + QStringLiteral("index.html?ts=")), qPrintable(page));
    QProcess node;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PUBLISHED_URL"), page);
    env.insert(QStringLiteral("PUBLISHED_SCREENSHOT"), QDir::current().filePath(QStringLiteral("e2e-published.png")));
    node.setProcessEnvironment(env);
    // Merged so that the failure message below includes what the script wrote to standard error.
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.start(QStringLiteral("node"),
               { QStringLiteral("--test"), QStringLiteral(ZV_TEST_SOURCE_DIR "/playpublished.mjs") });
    QVERIFY(node.waitForFinished(120000));
    QVERIFY2(node.exitCode() == 0, node.readAll().constData());

    // A hotspot title changed as its panel changes it: published again without a dialog, only the
    // changed files go, the configuration among them.
    QSharedPointer<ZvObjectElementHotspot> hotspot;
    for (const ZvObjectElementSPtr &element : std::as_const(p->elements)) {
        hotspot = element.objectCast<ZvObjectElementHotspot>();
        if (hotspot && hotspot->title == QLatin1String("Crown"))
            break;
        // Without the reset, a hotspot with another title at the end of the list would survive the
        // loop and pass the check below.
        hotspot.reset();
    }
    QVERIFY(hotspot);
    // Cloned before the title changes, because the controller is handed both the old and the new
    // state.
    const ZvObjectElementSPtr unchanged = hotspot->cloneElement();
    hotspot->title = QStringLiteral("Crown, retitled");
    m_controller->slotModifyObjectElement(QStringLiteral("Modify Hotspot"), unchanged, hotspot, ElementTitle);
    const QMap<QString, QByteArray> before = cloud.files(id);
    cloud.clearLog();
    m_seam->seen.clear();
    m_seam->answers << Seam::button(QMessageBox::Yes);
    QVERIFY(upload([] { QVERIFY(!topLevel<ZvPublishDialog>()); }));
    QVERIFY2(overwriteAsked(), qPrintable(m_seam->seen.join(QLatin1Char('\n'))));
    const QStringList changed = uploadsIn(cloud.requestPaths());
    std::fprintf(stderr, "after the edit: %lld files sent: %s\n", qint64(changed.size()),
                 qPrintable(changed.join(QLatin1Char(' '))));
    QVERIFY(!changed.isEmpty());
    QVERIFY(changed.size() < 10);
    const QMap<QString, QByteArray> after = cloud.files(id);
    for (const QString &path : changed) {
        QVERIFY2(!path.contains(QLatin1String("tiles")), qPrintable(path));
        QVERIFY2(before.value(path) != after.value(path), qPrintable(path)); // sent because it changed
    }
    // The edit may replace files, but the number stored must stay the same.
    QCOMPARE(after.size(), before.size());
    QVERIFY2(changed.contains(QStringLiteral("sample.xml")), qPrintable(changed.join(QLatin1Char(' '))));
    QVERIFY(after.value(QStringLiteral("sample.xml")).contains("title=\"Crown, retitled\""));
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);

    // Every output file rewritten with the same bytes (newer times): nothing is sent.
    for (const QString &file : item->fileList.list()) {
        // Read before opening, since WriteOnly truncates the file. The QFile closes at the end of
        // each pass, so the bytes are written out before the publish starts.
        const QByteArray bytes = readTestFile(file);
        QFile rewrite(file);
        QVERIFY(rewrite.open(QIODevice::WriteOnly) && rewrite.write(bytes) == bytes.size());
    }
    cloud.clearLog();
    m_browser->opened.clear();
    // Started directly instead of through upload(), so the Upload button's path isn't taken and no
    // overwrite answer is queued. That is also why the opened pages are cleared by hand above.
    auto *flow = new OutputCloudPublish(m_controller, m_dock);
    const QPointer<OutputCloudPublish> guard(flow);
    flow->publish(item);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 60000);
    QCOMPARE(uploadsIn(cloud.requestPaths()), QStringList());
    // Even with no file to send, the run still makes its one update request, and a page is opened
    // afterwards.
    QCOMPARE(cloud.countOf(QStringLiteral("/api/project/%1/update").arg(id)), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);

    // The access token expired: the login dialog refreshes it by itself and the run completes.
    cloud.expireAccessTokens();
    // Answers are queued in the order the boxes appear: overwrite first, then login, as the check
    // of the second seen entry confirms.
    m_seam->answers << Seam::button(QMessageBox::Yes);
    m_seam->answers << [](QDialog *) {
        // Nothing is entered here; the answer only polls until the connection is back, and rejects
        // the dialog after 10 seconds.
        return QTest::qWaitFor([] { return zvloudAuth->isConnected(true); }, 10000) ? int(QDialog::Accepted)
                                                                                    : int(QDialog::Rejected);
    };
    m_seam->seen.clear();
    cloud.clearLog();
    QVERIFY(upload());
    QCOMPARE(m_seam->seen.size(), 2);
    QCOMPARE(m_seam->seen.at(1), QStringLiteral("Connect to Zevrin Cloud"));
    QCOMPARE(cloud.countOf(QStringLiteral("/api/auth/refreshtoken")), 1);
    QCOMPARE(cloud.countOf(QStringLiteral("/api/project/%1/update").arg(id)), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_browser->opened.size(), 1, 5000);
}

int main(int argc, char **argv)
{
    // Declared first so the directory outlives the application, and the environment is set before
    // the application is constructed, so its start-up already sees these values.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    TestApplication app(argc, argv);
    zvApp = &app;
    // Declared after the application so that it is destroyed first: it owns widgets, which must
    // not outlive the QApplication.
    E2eCloudPublish test;
    return QTest::qExec(&test, argc, argv);
}

#include "e2e_cloudpublish.moc"
