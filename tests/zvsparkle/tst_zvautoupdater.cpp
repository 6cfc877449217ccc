// The update check against the loopback stand-in: which release is taken, what the dialog
// shows and does, how failures and hostile feeds end.
#include "support/loglines.h"
#include "support/modalrecorder.h"
#include "support/widgetstesting.h"
#include "support/zvstandin.h"
#include "zvsparkle/updaterwebpage.h"
#include "zvsparkle/zvappcast.h"
#include "zvsparkle/zvautoupdater.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

namespace {

// A message handler is a plain function without an object, so the log of the running test is
// reached through this pointer. While it is null, nothing is recorded.
ZvLogLines *capturedLog = nullptr;
QtMessageHandler previousHandler = nullptr;
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Debug messages are recorded too but not passed on, which keeps them out of the test output.
    if (capturedLog)
        capturedLog->append(text);
    if (previousHandler && type != QtDebugMsg)
        previousHandler(type, context, text);
}

// The parts of one feed entry. The defaults make a release that can be accepted once it has a
// version; a test changes the one part it is about.
struct Item
{
    QByteArray version;
    QByteArray shortVersion;
    QByteArray os;
    QByteArray url = "https://example.com/download/rundivo.tar.xz";
    QByteArray notes;
    QByteArray description = "<p>Fixes</p>";
};

Item release(const QByteArray &version, const QByteArray &shortVersion, const QByteArray &os = QByteArray())
{
    Item item;
    item.version = version;
    item.shortVersion = shortVersion;
    item.os = os;
    return item;
}

// The values go in without escaping, so they have to be valid XML attribute text already, such as
// "&lt;b&gt;" for "<b>".
QByteArray enclosure(const Item &item)
{
    QByteArray attributes = " url=\"" + item.url + "\" sparkle:version=\"" + item.version + "\"";
    // An empty value leaves the attribute out altogether, which is the case of a feed that doesn't
    // name it.
    if (!item.shortVersion.isEmpty())
        attributes += " sparkle:shortVersionString=\"" + item.shortVersion + "\"";
    if (!item.os.isEmpty())
        attributes += " sparkle:os=\"" + item.os + "\"";
    return "<enclosure" + attributes + " length=\"1\" type=\"application/octet-stream\"/>";
}

// Builds the feed in the order of the list. The description stands in a CDATA section, so HTML
// needs no escaping there, but it must not contain "]]>".
QByteArray feed(const QList<Item> &items)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
                      "<channel><title>Rundivo</title>";
    for (const Item &item : items) {
        body += "<item><title>Rundivo " + item.version + "</title><description><![CDATA[" + item.description +
                "]]></description>";
        if (!item.notes.isEmpty())
            body += "<sparkle:releaseNotesLink>" + item.notes + "</sparkle:releaseNotesLink>";
        body += enclosure(item) + "</item>";
    }
    return body + "</channel></rss>";
}

// Finds the dialog by object name among the visible top-level windows, so one that is closed and
// awaits deletion counts as gone. Gives null if there is none.
QDialog *updateDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ZvAutoUpdaterDialog") && widget->isVisible())
            return qobject_cast<QDialog *>(widget);
    }
    return nullptr;
}

// Compares the whole label and gives null when no button has it; callers that click at once rely
// on the button being there.
QPushButton *button(QDialog *dialog, const QString &text)
{
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

} // namespace

class TestZvAutoUpdater : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void runningBuildFromVersionText_data();
    void runningBuildFromVersionText();
    void newestAcceptableRelease_data();
    void newestAcceptableRelease();
    void failuresAndOutcomes_data();
    void failuresAndOutcomes();
    void dialogShowsTheReleaseAndDownloadOpensItsPage();
    void skipVersion();
    void notesFromTheLinkOrTheDescription_data();
    void notesFromTheLinkOrTheDescription();
    void notesRunNoScript();
    void navigation_data();
    void navigation();

private:
    // Runs one check of the feed served at "/appcast"; waits until its reply is handled.
    QPointer<ZvAutoUpdater> check(bool interactive, const QUrl &feed = QUrl());
    // Checks a feed of this one release; the view of its notes once they show text.
    QWebEngineView *showNotes(const Item &item, QString *text);

    // Holds the settings file during the run, so the user's own settings aren't touched.
    QTemporaryDir m_settings;
    QScopedPointer<ZvStandIn> m_standIn;
    DesktopRecorder m_desktop;
    ZvLogLines m_log;
};

void TestZvAutoUpdater::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A QSettings built without arguments takes its file from these two names, so they must be set
    // before the first one is used.
    QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    // Affects just the QSettings objects created later, so it has to come before init() and the
    // updater.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    capturedLog = &m_log;
    // The handler that was active is kept for passing messages on and for cleanupTestCase().
    previousHandler = qInstallMessageHandler(captureLog);
}

void TestZvAutoUpdater::init()
{
    // Otherwise a version skipped in one test would silence the automatic checks of the next.
    QSettings().clear();
    // A new server starts without the answers of the test before. Its address can change with it,
    // so addresses must be asked for after this point.
    m_standIn.reset(new ZvStandIn);
    QVERIFY(m_standIn->isListening());
    m_desktop.opened.clear();
    m_log.clear();
}

void TestZvAutoUpdater::cleanup()
{
    if (QDialog *dialog = updateDialog())
        dialog->close();
    // Runs the events that closing has posted, deferred deletions included, before the next test
    // looks for a dialog.
    QTest::qWait(0);
}

void TestZvAutoUpdater::cleanupTestCase()
{
    // The handler goes first; after that nothing writes into m_log, which ends with this object.
    qInstallMessageHandler(previousHandler);
    capturedLog = nullptr;
}

// The updater has no owner here and deletes itself when it is done, hence the QPointer: null
// afterwards means the check has ended. A timeout isn't reported here; it shows in what the caller
// checks next.
QPointer<ZvAutoUpdater> TestZvAutoUpdater::check(bool interactive, const QUrl &feed)
{
    QPointer<ZvAutoUpdater> updater = new ZvAutoUpdater(
        (feed.isEmpty() ? m_standIn->url(QStringLiteral("/appcast")) : feed).toString(), QStringLiteral("7000"));
    // Has to be set before the check starts, because it decides whether failures and "no update"
    // are shown and whether a skipped version counts.
    updater->interactive = interactive;
    updater->checkForUpdates();
    // Handled: either gone, or showing its dialog.
    (void)QTest::qWaitFor([&updater] { return !updater || updater->dialog(); }, 20000);
    return updater;
}

void TestZvAutoUpdater::runningBuildFromVersionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("build");
    QTest::newRow("plain") << "7002" << 7002u;
    QTest::newRow("s suffix") << "7002s" << 7002u;
    // The letters m and s are dropped in either case and at any place, which leaves 7002. Any
    // other letter makes the whole text invalid, and the build is 0.
    QTest::newRow("m and S anywhere") << "M70S02" << 7002u;
    QTest::newRow("other letters") << "7002b" << 0u;
    // This is 2 to the power of 32, one more than fits. It gives 0 and must not wrap.
    QTest::newRow("too large for 32 bits") << "4294967296" << 0u;
    QTest::newRow("empty") << "" << 0u;
}

void TestZvAutoUpdater::runningBuildFromVersionText()
{
    QFETCH(QString, text);
    QFETCH(uint, build);
    QCOMPARE(ZvAutoUpdater(QStringLiteral("https://example.com/appcast"), text).runningBuild(), build);
    QCOMPARE(ZvAutoUpdater::getOsString(), QStringLiteral("linux64"));
}

void TestZvAutoUpdater::newestAcceptableRelease_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<QString>("shortVersion");
    // This row and the next hold the same releases in both orders: the highest number wins, not
    // the first or last entry.
    QTest::newRow("7005 then 7010") << feed({ release("7005", "4.1"), release("7010", "4.2") }) << qint64(7010)
                                    << "4.2";
    QTest::newRow("7010 then 7005") << feed({ release("7010", "4.2"), release("7005", "4.1") }) << qint64(7010)
                                    << "4.2";
    // The higher build names another system and is passed over. An entry that names no system is
    // open to all.
    QTest::newRow("another platform's build")
        << feed({ release("7005", "4.1"), release("7010", "4.2", "macos") }) << qint64(7005) << "4.1";
    // The number has to be greater than the running 7000, not equal to it.
    QTest::newRow("equal version is no update") << feed({ release("7000", "4.0") }) << qint64(0) << "";
    QTest::newRow("no short version shows the number") << feed({ release("7010", "") }) << qint64(7010) << "7010";
    QTest::newRow("version that is not a number") << feed({ release("70x", "4.2") }) << qint64(0) << "";
    // The newer release loses its place because of its http address, and the older one is offered
    // instead.
    Item http = release("7010", "4.2");
    http.url = "http://example.com/rundivo.tar.xz";
    QTest::newRow("download not https") << feed({ release("7005", "4.1"), http }) << qint64(7005) << "4.1";
    Item script = release("7010", "4.2");
    script.url = "javascript:alert(1)";
    QTest::newRow("download of another scheme") << feed({ script }) << qint64(0) << "";
    // Well-formed XML of the wrong shape isn't an error: reading succeeds and finds no release.
    QTest::newRow("no channel") << QByteArray("<rss><item/></rss>") << qint64(0) << "";
    QTest::newRow("other document element")
        << QByteArray("<feed><channel><item>"
                      "<enclosure url=\"https://e.com/a\" sparkle:version=\"9000\"/>"
                      "</item></channel></feed>")
        << qint64(0) << "";
}

void TestZvAutoUpdater::newestAcceptableRelease()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, version);
    QFETCH(QString, shortVersion);
    ZvAppcast::Release best;
    // Every row expects Read, even those without a release. "Nothing found" is told by version 0,
    // not by the return value.
    QCOMPARE(ZvAppcast::read(body, 7000, &best), ZvAppcast::Read);
    QCOMPARE(best.version, version);
    QCOMPARE(best.shortVersion, shortVersion);
}

void TestZvAutoUpdater::failuresAndOutcomes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("interactive");
    // An empty box or logged text means that no message box may appear, or that the log isn't
    // checked.
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("logged");
    const QByteArray update = feed({ release("7010", "4.2") });
    const QByteArray none = feed({ release("7000", "4.0") });
    QTest::newRow("update, automatic") << 200 << update << false << "" << true << "";
    QTest::newRow("update, interactive") << 200 << update << true << "" << true << "";
    QTest::newRow("no update, interactive") << 200 << none << true << "No updates available." << false << "";
    QTest::newRow("no update, automatic") << 200 << none << false << "" << false << "";
    QTest::newRow("no items, interactive")
        << 200 << QByteArray("<rss><channel/></rss>") << true << "No updates available." << false << "";
    // The elements aren't closed, so parsing fails. This goes to the log and raises no box, even
    // in an interactive check.
    QTest::newRow("not XML, interactive") << 200 << QByteArray("<rss><channel>") << true << "" << false << "Error:";
    QTest::newRow("server error, interactive") << 500 << update << true << "Connection Error" << false << "";
    // The same failure as above, but a check the user didn't ask for mustn't disturb him.
    QTest::newRow("server error, automatic") << 500 << update << false << "" << false << "";
    // The feed itself is valid and has an update; the spaces alone push it over the limit. That
    // shows the size is what stops it.
    QTest::newRow("over 4 MiB, interactive")
        << 200 << update + QByteArray(4 * 1024 * 1024, ' ') << true << "" << false << "larger than";
}

void TestZvAutoUpdater::failuresAndOutcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, interactive);
    QFETCH(QString, box);
    QFETCH(bool, dialog);
    QFETCH(QString, logged);
    // Has to exist before the check, so that a box raised during it is recorded.
    ModalRecorder boxes;
    m_standIn->answers.insert(QStringLiteral("/appcast"), { status, body, "application/rss+xml" });
    QPointer<ZvAutoUpdater> updater = check(interactive);
    QCOMPARE(boxes.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(boxes.boxes.first().text, box);
    QCOMPARE(updateDialog() != nullptr, dialog);
    // The message must be logged exactly once; on failure all the lines are printed.
    if (!logged.isEmpty())
        QVERIFY2(m_log.count(logged) == 1, qPrintable(m_log.lines().join('\n')));
    if (!dialog)
        QTRY_VERIFY(!updater); // nothing left behind
}

void TestZvAutoUpdater::dialogShowsTheReleaseAndDownloadOpensItsPage()
{
    ModalRecorder boxes;
    // A second window, which must still be open after the dialog has closed.
    QWidget projectWindow;
    projectWindow.show();
    // The XML reader turns &lt;b&gt; into <b>, so the label receives real angle brackets and has
    // to show them as they are.
    m_standIn->answers.insert(QStringLiteral("/appcast"),
                              { 200, feed({ release("7005", "4.1"), release("7010", "4.2 &lt;b&gt;beta&lt;/b&gt;") }),
                                "application/rss+xml" });
    QPointer<ZvAutoUpdater> updater = check(false);
    QDialog *dialog = updateDialog();
    QVERIFY(dialog);
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Software Update"));
    QCOMPARE(dialog->size(), QSize(600, 400));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("heading"))->text(),
             QStringLiteral("<b>There is a new version of Rundivo available!</b>"));
    auto *version = dialog->findChild<QLabel *>(QStringLiteral("version"));
    QCOMPARE(version->text(), QStringLiteral("Rundivo Version 4.2 <b>beta</b> is now available."));
    QCOMPARE(version->textFormat(), Qt::PlainText); // the feed's text brings no markup
    QPushButton *later = button(dialog, QStringLiteral("Remind Me Later"));
    // Enter then chooses the harmless answer, which neither opens a page nor stores anything.
    QVERIFY(later && later->isDefault());
    for (const QString &text : { QStringLiteral("Download Update"), QStringLiteral("Skip This Version") }) {
        QVERIFY(button(dialog, text));
        // Buttons in a QDialog are autoDefault unless told otherwise, and would take over Enter
        // once they have the focus.
        QVERIFY(!button(dialog, text)->isDefault() && !button(dialog, text)->autoDefault());
    }
    auto *view = dialog->findChild<QWebEngineView *>();
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->title().isEmpty() || view->page()->contentsSize().height() > 0, 20000);
    // Gives the page time to be painted, so that the picture saved to the temporary directory
    // shows the notes.
    QTest::qWait(500);
    QVERIFY(dialog->grab().save(QDir::temp().filePath(QStringLiteral("tst_zvautoupdater_dialog.png"))));

    button(dialog, QStringLiteral("Download Update"))->click();
    // The address comes from the feed entry and is passed to the desktop; the updater downloads
    // nothing itself here.
    QCOMPARE(m_desktop.opened, QList<QUrl>{ QUrl(QStringLiteral("https://example.com/download/rundivo.tar.xz")) });
    QTRY_VERIFY(!updateDialog());
    QVERIFY(projectWindow.isVisible()); // the application keeps its windows
    QTRY_VERIFY(!updater);              // the check is done and cleaned up
    QCOMPARE(boxes.boxes.size(), 0);
    // Downloading isn't skipping: the version may be offered again.
    QVERIFY(!QSettings().contains(QStringLiteral("versioncheck/skipversion")));
}

void TestZvAutoUpdater::skipVersion()
{
    ModalRecorder boxes;
    m_standIn->answers.insert(QStringLiteral("/appcast"),
                              { 200, feed({ release("7010", "4.2") }), "application/rss+xml" });
    QPointer<ZvAutoUpdater> updater = check(false);
    QVERIFY(updateDialog());
    button(updateDialog(), QStringLiteral("Skip This Version"))->click();
    QTRY_VERIFY(!updateDialog());
    // The build number is stored, not the short version, so it can be compared with later feeds.
    QCOMPARE(QSettings().value(QStringLiteral("versioncheck/skipversion")).toLongLong(), 7010);
    QTRY_VERIFY(!updater);
    QVERIFY(m_desktop.opened.isEmpty());

    // The skipped version: an automatic check stays silent, an interactive one shows it.
    updater = check(false);
    QVERIFY(!updateDialog());
    updater = check(true);
    // An interactive check ignores the skipped version, since the user asked for the answer.
    QVERIFY(updateDialog());
    button(updateDialog(), QStringLiteral("Remind Me Later"))->click();
    QTRY_VERIFY(!updater);
    // "Remind Me Later" leaves the stored number as it was.
    QCOMPARE(QSettings().value(QStringLiteral("versioncheck/skipversion")).toLongLong(), 7010);

    // A newer one than the skipped version shows again.
    m_standIn->answers.insert(QStringLiteral("/appcast"),
                              { 200, feed({ release("7011", "4.3") }), "application/rss+xml" });
    // 7011 isn't the stored 7010, so even an automatic check shows the dialog again.
    updater = check(false);
    QVERIFY(updateDialog());
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestZvAutoUpdater::notesFromTheLinkOrTheDescription_data()
{
    QTest::addColumn<QByteArray>("notes");
    QTest::addColumn<bool>("fromLink");
    QTest::newRow("loopback notes page") << QByteArray("LOCAL") << true;
    // Plain http is accepted from the loopback server in the row above but not from another host;
    // the feed's description is shown instead.
    QTest::newRow("http elsewhere") << QByteArray("http://example.com/notes.html") << false;
    QTest::newRow("file") << QByteArray("file:///etc/hostname") << false;
    QTest::newRow("javascript") << QByteArray("javascript:document.title='x'") << false;
}

QWebEngineView *TestZvAutoUpdater::showNotes(const Item &item, QString *text)
{
    m_standIn->answers.insert(QStringLiteral("/appcast"), { 200, feed({ item }), "application/rss+xml" });
    QPointer<ZvAutoUpdater> updater = check(true);
    QWebEngineView *view = updateDialog() ? updateDialog()->findChild<QWebEngineView *>() : nullptr;
    if (!view)
        return nullptr;
    // Loaded once the page has text. The text comes back later, maybe after this returns (the
    // answers of earlier asks still on their way): it goes into a string those answers keep
    // alive, never into the caller's, which may be gone by then.
    const auto got = QSharedPointer<QString>::create();
    (void)QTest::qWaitFor(
        [view, got] {
            // Asked again in every round, because a page that is still loading answers with empty
            // text.
            view->page()->toPlainText([got](const QString &plain) { *got = plain.trimmed(); });
            QTest::qWait(50);
            return !got->isEmpty();
        },
        30000);
    *text = *got;
    // The view belongs to the dialog and is valid while that is open, which is until cleanup() in
    // the tests that use it.
    return view;
}

void TestZvAutoUpdater::notesFromTheLinkOrTheDescription()
{
    QFETCH(QByteArray, notes);
    QFETCH(bool, fromLink);
    if (notes == "LOCAL")
        notes = m_standIn->url(QStringLiteral("/notes.html")).toEncoded();
    m_standIn->answers.insert(
        QStringLiteral("/notes.html"),
        { 200, "<html><head><title>Notes page</title></head><body>From the page</body></html>", "text/html" });
    Item item = release("7010", "4.2");
    item.notes = notes;
    item.description = "<h1>From the feed</h1>";
    QString text;
    QWebEngineView *view = showNotes(item, &text);
    QVERIFY(view);
    QCOMPARE(text, fromLink ? QStringLiteral("From the page") : QStringLiteral("From the feed"));
    // The description is shown under the feed's address as its base, so the view reports that
    // address and not the refused link.
    if (!fromLink)
        QCOMPARE(view->url(), m_standIn->url(QStringLiteral("/appcast")));
}

void TestZvAutoUpdater::notesRunNoScript()
{
    // Two ways to run code, a script element and an event handler on an image that doesn't load.
    // Either would change the title.
    const QByteArray page = "<html><head><title>before</title></head><body>Notes"
                            "<script>document.title = 'after';</script>"
                            "<img src=x onerror=\"document.title='after'\"></body></html>";
    m_standIn->answers.insert(QStringLiteral("/notes.html"), { 200, page, "text/html" });
    Item item = release("7010", "4.2");
    item.notes = m_standIn->url(QStringLiteral("/notes.html")).toEncoded();
    QString text;
    QWebEngineView *view = showNotes(item, &text);
    QVERIFY(view);
    QCOMPARE(text, QStringLiteral("Notes"));
    // Loading the image can end after the text has arrived, so the handler gets time to fire
    // before the title is read.
    QTest::qWait(300);
    QCOMPARE(view->title(), QStringLiteral("before"));
    // An off-the-record profile keeps cookies and cache out of permanent storage.
    QVERIFY(view->page()->profile()->isOffTheRecord());
    QVERIFY(!view->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    QVERIFY(!view->page()->settings()->testAttribute(QWebEngineSettings::PluginsEnabled));
}

void TestZvAutoUpdater::navigation_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("opened");
    const int click = QWebEnginePage::NavigationTypeLinkClicked;
    const int typed = QWebEnginePage::NavigationTypeTyped;
    // A clicked link is never followed inside the notes view. Web addresses go to the desktop;
    // other schemes, from the next file row on, go nowhere.
    QTest::newRow("https link") << QUrl("https://example.com/a") << click << false << true;
    QTest::newRow("http link") << QUrl("http://example.com/a") << click << false << true;
    QTest::newRow("file link") << QUrl("file:///etc/passwd") << click << false << false;
    QTest::newRow("mailto link") << QUrl("mailto:someone@example.com") << click << false << false;
    QTest::newRow("javascript link") << QUrl("javascript:alert(1)") << click << false << false;
    // Loading a page from code is reported as typed, so this type has to pass or the notes could
    // not be shown at all.
    QTest::newRow("the notes page itself") << QUrl("https://example.com/notes") << typed << true << false;
}

void TestZvAutoUpdater::navigation()
{
    QFETCH(QUrl, url);
    QFETCH(int, type);
    QFETCH(bool, accepted);
    QFETCH(bool, opened);
    // The profile has to outlive the pages that use it; the inner block destroys the page first.
    QWebEngineProfile profile;
    {
        UpdaterWebPage page(&profile);
        // Called directly, without loading anything, so no network is needed. The enum travels
        // through the data table as an int and is cast back here.
        QCOMPARE(page.acceptNavigationRequest(url, QWebEnginePage::NavigationType(type), true), accepted);
    }
    QCOMPARE(m_desktop.opened, opened ? QList<QUrl>{ url } : QList<QUrl>());
}

int main(int argc, char **argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute takes effect only when set
    // before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestZvAutoUpdater test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvautoupdater.moc"
