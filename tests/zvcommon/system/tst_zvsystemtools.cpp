/*
 * Runs the system helpers with their outside inputs swapped through test hooks: a clock set by
 * hand, a counting reporter, a made-up thread count and a recorder for what would be shown to the
 * user. The hooks outlive the test that sets them, so cleanup() puts the defaults back each time.
 * Folder removal works on real temporary trees with links in them, while the sleep and hot-path
 * tests measure real time. main() hides the session bus before the application object exists, and
 * the tests of the real report and of the desktop fallback depend on that.
 */
#include "system/zvsystemtesting.h"
#include "system/zvsystemtools.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <unistd.h>

namespace {

// Atomic because eight threads may read the clock at once in coffeinOneReportAcrossThreads().
std::atomic<qint64> fakeNow{ 0 };
qint64 fakeClock() { return fakeNow.load(); }

std::atomic<int> reports{ 0 };
void countingReporter() { ++reports; }

bool writeFile(const QString &path, const QByteArray &data = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

// Receives what the desktop would be asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // This has to be a slot: QDesktopServices calls its handler by name through the meta-object.
    void open(const QUrl &url) { urls.append(url); }
};

class TstZvSystemTools : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void coffeinThrottle();
    void coffeinHotPathIsCheap();
    void coffeinOneReportAcrossThreads();
    void coffeinWithoutSessionBus();
    void cpuCount_data();
    void cpuCount();
    void cpuCountIsCached();
    void totalSystemMemory();
    void sleep_data();
    void sleep();
    void appDataDirectory();
    void settingsPathEndsWithSlash();
    void removeDirRecursively();
    void removeDirKeepsLinkTargets();
    void removeDirMissing();
    void commonParent_data();
    void commonParent();
    void showInFinderFile();
    void showInFinderFolder();
    void showInFinderFallsBackToDesktop();
    void macStandIns();
};

void TstZvSystemTools::cleanup()
{
    ZvSystemTesting::setCoffeinClock(nullptr);
    ZvSystemTesting::setCoffeinReporter(nullptr);
    // Forgets the last report, which could otherwise hold back the first one of the next test.
    ZvSystemTesting::resetCoffeinShot();
    ZvSystemTesting::setIdealThreadCount(nullptr);
    ZvSystemTesting::setShowInFinderRecorder(nullptr);
}

void TstZvSystemTools::coffeinThrottle()
{
    ZvSystemTesting::setCoffeinReporter(countingReporter);
    ZvSystemTesting::setCoffeinClock(fakeClock);
    ZvSystemTesting::resetCoffeinShot();
    // This counter belongs to the test and cleanup() leaves it alone, so it is cleared before the
    // final comparison with the helper's own count.
    reports = 0;

    fakeNow = 123456;
    zvCoffeinShot(); // the first call always reports
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 1);
    fakeNow = 123456 + 5000;
    zvCoffeinShot();
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 1);
    // Exactly 10000 after the report is still inside the window; 10001 is the first value that
    // reports again.
    fakeNow = 123456 + 10000;
    zvCoffeinShot();
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 1);
    fakeNow = 123456 + 10001;
    zvCoffeinShot();
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 2);
    // The window restarts at the last report.
    fakeNow = 123456 + 20001;
    // The last report came at offset 10001, so offset 20001 is 10000 later and still held back,
    // while 20002 is 10001 later and reports.
    zvCoffeinShot();
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 2);
    fakeNow = 123456 + 20002;
    zvCoffeinShot();
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 3);
    QCOMPARE(reports.load(), 3);
}

void TstZvSystemTools::coffeinHotPathIsCheap()
{
    ZvSystemTesting::setCoffeinReporter(countingReporter);
    ZvSystemTesting::resetCoffeinShot();
    // The clock is the real one here, so the count of 1 below also needs the loop to end before
    // the window does. At the bound of 200 ns a call, the loop takes 0.4 s.
    constexpr int kCalls = 2000000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kCalls; ++i)
        zvCoffeinShot();
    const qint64 ns = timer.nsecsElapsed();
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 1);
    qInfo("zvCoffeinShot: %.1f ns per call", double(ns) / kCalls);
    // Generous bound (a few ns expected); it only guards against a lock or a syscall creeping in.
    QVERIFY2(ns / kCalls < 200, qPrintable(QString::number(ns / kCalls)));
}

void TstZvSystemTools::coffeinOneReportAcrossThreads()
{
    ZvSystemTesting::setCoffeinReporter(countingReporter);
    ZvSystemTesting::setCoffeinClock(fakeClock);
    ZvSystemTesting::resetCoffeinShot();
    // The clock stands still, so all 800000 calls fall into one window. A second report could come
    // only from two threads both taking themselves for the first.
    fakeNow = 1000;
    QList<QThread *> threads;
    for (int t = 0; t < 8; ++t) {
        threads.append(QThread::create([] {
            for (int i = 0; i < 100000; ++i)
                zvCoffeinShot();
        }));
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        // A QThread must not be deleted while it runs, and the count is final only once every
        // thread has ended.
        thread->wait();
        delete thread;
    }
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 1);
}

void TstZvSystemTools::coffeinWithoutSessionBus()
{
    // main() hides any session bus: the real report must neither block nor fail.
    ZvSystemTesting::resetCoffeinShot();
    QElapsedTimer timer;
    timer.start();
    // No reporter is set, so this call takes the real path; the second one is throttled and leaves
    // the count at 1.
    zvCoffeinShot();
    zvCoffeinShot();
    QCOMPARE(ZvSystemTesting::coffeinShotCount(), 1);
    QVERIFY(timer.elapsed() < 1000);
}

static std::atomic<int> idealCount{ 0 };
// Counts how often the thread count is asked for, which is how the caching test tells a stored
// answer from a fresh one.
static std::atomic<int> idealQueries{ 0 };
static int fakeIdealThreadCount()
{
    ++idealQueries;
    return idealCount.load();
}

void TstZvSystemTools::cpuCount_data()
{
    QTest::addColumn<int>("ideal");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -4 << 1;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("twelve") << 12 << 12;
}

void TstZvSystemTools::cpuCount()
{
    QFETCH(int, ideal);
    QFETCH(int, expected);
    idealCount = ideal;
    // Setting the query must also drop a cached count, or a later row would get the answer of an
    // earlier one.
    ZvSystemTesting::setIdealThreadCount(fakeIdealThreadCount);
    QCOMPARE(getCpuCount(), expected);
}

void TstZvSystemTools::cpuCountIsCached()
{
    idealCount = 6;
    idealQueries = 0;
    ZvSystemTesting::setIdealThreadCount(fakeIdealThreadCount);
    QCOMPARE(getCpuCount(), 6);
    // The source now says 2, but the answer stays 6 and the query has run once.
    idealCount = 2;
    QCOMPARE(getCpuCount(), 6);
    QCOMPARE(idealQueries.load(), 1);

    ZvSystemTesting::setIdealThreadCount(nullptr);
    // Removing the hook drops the cached 6 as well. qMax repeats the floor of 1 that the "zero"
    // and "negative" rows ask for.
    QCOMPARE(getCpuCount(), qMax(1, QThread::idealThreadCount()));
}

void TstZvSystemTools::totalSystemMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    QVERIFY(meminfo.open(QIODevice::ReadOnly));
    // A line such as "MemTotal:   16000000 kB" becomes three parts once its spaces are collapsed.
    // The middle one counts units of 1024 bytes, here 16384000000 bytes.
    const QList<QByteArray> first = meminfo.readLine().simplified().split(' ');
    QCOMPARE(first.value(0), QByteArray("MemTotal:"));
    const qint64 memTotal = first.value(1).toLongLong() * 1024;
    const qint64 total = getTotalSystemMemory();
    QVERIFY(total > 0);
    // Both come from the kernel's count of usable pages.
    QVERIFY2(qAbs(total - memTotal) <= 4096, qPrintable(QStringLiteral("%1 %2").arg(total).arg(memTotal)));
}

void TstZvSystemTools::sleep_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("zero") << 0 << 0 << 20;
    QTest::newRow("negative") << -500 << 0 << 20;
    QTest::newRow("below a second") << 30 << 30 << 1000;
    // 1050 ms splits into 1 s and 50000000 ns, so both parts of the wait matter; the 30 ms row has
    // no whole second.
    QTest::newRow("seconds and nanoseconds") << 1050 << 1050 << 2500;
}

void TstZvSystemTools::sleep()
{
    QFETCH(int, ms);
    QFETCH(int, min);
    QFETCH(int, max);
    // A busy machine can hold the thread up after the sleep, so a figure over the bound is
    // measured again (three tries); one that stops short fails at once.
    qint64 elapsed = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        zvSleep(ms);
        elapsed = timer.elapsed();
        QVERIFY2(elapsed >= min, qPrintable(QString::number(elapsed)));
        if (elapsed <= max)
            break;
    }
    // After three slow tries this holds the figure of the last one.
    QVERIFY2(elapsed <= max, qPrintable(QString::number(elapsed)));
}

void TstZvSystemTools::appDataDirectory()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Makes sure the test mode took effect, so that the comparisons below concern the test
    // location and not the user's own data folder.
    QVERIFY(expected.contains(QLatin1String(".qttest")));
    QCOMPARE(getAppDataDirectoryCocoa(), expected);
    QCOMPARE(getAppDataDirectory().path(), expected);
    QStandardPaths::setTestModeEnabled(false);
}

void TstZvSystemTools::settingsPathEndsWithSlash()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZvTestOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("ZvTestApp"));
    const QString path = settingsPath();
    // The path ends with the organisation's folder; the application name set above is not its last
    // part.
    QVERIFY(path.endsWith(QLatin1String("/ZvTestOrg/")));
    QVERIFY(QDir::isAbsolutePath(path));
    QStandardPaths::setTestModeEnabled(false);
}

void TstZvSystemTools::removeDirRecursively()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString root = temp.filePath(QStringLiteral("preview"));
    // A default QDir listing skips dot names, and a single entry left behind would keep its parent
    // folder from being removed.
    QVERIFY(QDir().mkpath(root + "/a/b/.hidden_dir"));
    QVERIFY(QDir().mkpath(root + "/empty"));
    QVERIFY(writeFile(root + "/.hidden"));
    QVERIFY(writeFile(root + "/top.txt"));
    QVERIFY(writeFile(root + "/a/b/.hidden_dir/deep.bin"));
    QVERIFY(writeFile(root + "/a/file with spaces \"quoted\".js"));
    // QFileInfo::exists() follows links and says false for this one, so a removal that relied on
    // it would leave the link, and with it the folder "a".
    QVERIFY(QFile::link(root + "/missing-target", root + "/a/dangling"));

    // The leading :: picks the helper; without it the name would mean this test method.
    QVERIFY(::removeDirRecursively(root));
    QVERIFY(!QFileInfo::exists(root));
    QVERIFY(QDir(temp.path()).exists());
}

void TstZvSystemTools::removeDirKeepsLinkTargets()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString outside = temp.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside + "/sub"));
    QVERIFY(writeFile(outside + "/keep.txt"));
    QVERIFY(writeFile(outside + "/sub/keep2.txt"));

    const QString root = temp.filePath(QStringLiteral("tree"));
    QVERIFY(QDir().mkpath(root + "/inner"));
    QVERIFY(QFile::link(outside, root + "/link_to_folder"));
    // A link one level down as well, so that links are checked in the recursion and not just at
    // the top.
    QVERIFY(QFile::link(outside, root + "/inner/another_link"));
    QVERIFY(QFile::link(outside + "/keep.txt", root + "/link_to_file"));

    QVERIFY(::removeDirRecursively(root));
    QVERIFY(!QFileInfo::exists(root));
    QVERIFY(QFileInfo::exists(outside + "/keep.txt"));
    QVERIFY(QFileInfo::exists(outside + "/sub/keep2.txt"));

    // A link handed over as the folder itself is removed as a link too.
    const QString topLink = temp.filePath(QStringLiteral("top_link"));
    QVERIFY(QFile::link(outside, topLink));
    QVERIFY(::removeDirRecursively(topLink));
    // Asks about the link itself: exists() would follow a link that was still there to the outside
    // folder and could not tell the two apart.
    QVERIFY(!QFileInfo(topLink).isSymLink());
    QVERIFY(QFileInfo::exists(outside + "/sub/keep2.txt"));
}

void TstZvSystemTools::removeDirMissing()
{
    QTemporaryDir temp;
    // A folder that is not there counts as a failure, not as work already done.
    QVERIFY(!::removeDirRecursively(temp.filePath(QStringLiteral("nothing"))));
    // A plain file is not a folder.
    const QString file = temp.filePath(QStringLiteral("file.txt"));
    QVERIFY(writeFile(file));
    QVERIFY(!::removeDirRecursively(file));
    QVERIFY(QFileInfo::exists(file));
}

void TstZvSystemTools::commonParent_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");
    // The first path is a prefix of the second as text but not as a folder, so whole path parts
    // have to be compared.
    QTest::newRow("prefix sibling") << "/data/Tour"
                                    << "/data/Tour_output"
                                    << "/data";
    QTest::newRow("inside") << "/data/Tour"
                            << "/data/Tour/output/html"
                            << "/data/Tour";
    QTest::newRow("first inside second") << "/data/Tour/output"
                                         << "/data"
                                         << "/data";
    QTest::newRow("same") << "/data/Tour"
                          << "/data/Tour"
                          << "/data/Tour";
    QTest::newRow("only root") << "/srv/a"
                               << "/home/b"
                               << "/";
    QTest::newRow("root itself") << "/"
                                 << "/x/y"
                                 << "/";
    QTest::newRow("case sensitive") << "/data/tour/a"
                                    << "/data/Tour/b"
                                    << "/data";
    // "/data/Tour/./x/.." reduces to "/data/Tour", so both paths must be cleaned before they are
    // compared.
    QTest::newRow("trailing dots") << "/data/Tour/./x/.."
                                   << "/data/Tour/y"
                                   << "/data/Tour";
}

void TstZvSystemTools::commonParent()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QCOMPARE(::commonParent(QDir(a), QDir(b)), expected);
}

void TstZvSystemTools::showInFinderFile()
{
    QTemporaryDir temp;
    // Quotes, "$(x)" and backticks mean something to a shell; the name has to arrive unchanged.
    const QString path = temp.filePath(QStringLiteral("it's a \"tour\" $(x) `y`.jpg"));
    QVERIFY(writeFile(path));
    QList<QUrl> items, folders;
    QList<bool> isFolders;
    // The recorder refers to local lists, so it must not be called once the test has returned;
    // cleanup() removes it before the next test runs.
    ZvSystemTesting::setShowInFinderRecorder([&](const QUrl &item, const QUrl &folder, bool isFolder) {
        items.append(item);
        folders.append(folder);
        isFolders.append(isFolder);
    });

    // "sub" does not exist, so the ".." has to be resolved as text. The file system could not
    // follow this path as it stands.
    showInFinder(nullptr, temp.path() + "/sub/../it's a \"tour\" $(x) `y`.jpg");
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().toLocalFile(), path);
    QCOMPARE(folders.first().toLocalFile(), temp.path());
    QCOMPARE(isFolders.first(), false);
    QVERIFY(QFileInfo::exists(items.first().toLocalFile()));
}

void TstZvSystemTools::showInFinderFolder()
{
    QTemporaryDir temp;
    QList<QUrl> items, folders;
    bool lastIsFolder = false;
    ZvSystemTesting::setShowInFinderRecorder([&](const QUrl &item, const QUrl &folder, bool isFolder) {
        items.append(item);
        folders.append(folder);
        lastIsFolder = isFolder;
    });
    showInFinder(nullptr, temp.path() + "/");
    QCOMPARE(items.size(), 1);
    // The trailing slash is gone, and for a folder the item and the folder to open are the same.
    QCOMPARE(items.first().toLocalFile(), temp.path());
    QCOMPARE(folders.first().toLocalFile(), temp.path());
    QVERIFY(lastIsFolder);
}

void TstZvSystemTools::showInFinderFallsBackToDesktop()
{
    // No session bus (see main): the folder goes to the desktop's URL handler.
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("a \"b\".jpg"));
    QVERIFY(writeFile(path));
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    showInFinder(nullptr, path);
    // The handler points to a local object, so it is taken out before that object goes away.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(recorder.urls.size(), 1);
    // The fallback opens the folder that holds the file, not the file itself.
    QCOMPARE(recorder.urls.first().toLocalFile(), temp.path());
}

void TstZvSystemTools::macStandIns()
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.jpg"));
    QCOMPARE(resolveMacFileUrl(file), file);
    QVERIFY(!readMacFileColor(file).isValid());
    QVERIFY(readMacFileTags(file).isEmpty());
    QCOMPARE(qStringFromNSString(nullptr), QString());
    // The bytes c3 a9 are UTF-8 for the one character U+00E9; read as Latin-1 they would come out
    // as two.
    QCOMPARE(qStringFromNSString("Caf\xc3\xa9"), QString("Caf") + QChar(0xe9));
    removeMacSystemMenuItems();
}

int main(int argc, char **argv)
{
    // Keep the tests away from any real desktop session.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // A D-Bus client without an address may still look for a socket called "bus" in the runtime
    // folder, so that variable is pointed at an empty one. Being static, the folder outlives the
    // application object.
    static QTemporaryDir runtimeDir;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    // Made after both variables are set, because the platform plugin may connect to the bus while
    // this object is being built.
    QGuiApplication app(argc, argv);
    TstZvSystemTools test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvsystemtools.moc"
