// File uploads and the upload pass against the loopback simulator.

#include "app/core/zvproject.h"
#include "cloud/zvloudapi.h"
#include "cloud/zvlouduploadpass.h"
#include "simulator/cloudtesting.h"
#include "support/testsettings.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>

namespace {

// The least a project needs for an upload. The id has to match the project that init() adds to the
// simulator, as it becomes part of the upload routes.
class CloudProject : public ZvProject
{
public:
    QString id = QStringLiteral("prj-up");
    QString zvloudId() const override { return id; }
    void getZvloudProjectData(QJsonObject &) const override {}
};

// Gives the SHA-256 as 64 lowercase hex digits, the form in which the tests hand digests to
// uploadFile(), the file list and the manifest.
QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Creates missing folders and replaces what the file held. False means that it could not be opened
// or that not all bytes were taken.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array, so callers have to check for
// content they expect.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order and cuts the six characters of the prefix: "begin m/f0008.bin" gives
// "m/f0008.bin". A file that was tried again appears once per attempt, which retries() counts.
QStringList begins(const QStringList &events)
{
    QStringList out;
    for (const QString &event : events)
        if (event.startsWith(QLatin1String("begin ")))
            out << event.mid(6);
    return out;
}

} // namespace

// Each test function and data row gets its own simulated cloud, logged-in session and temporary
// folder. Tests that run several passes in a row therefore build on the files, manifest and cloud
// contents they made themselves.
class TestZvloudUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uploadMissingFile();
    void uploadSizes_data();
    void uploadSizes();
    void uploadFailures_data();
    void uploadFailures();
    void uploadCancelled();
    void throttledUploadReportsKiB();
    void largeUploadStaysFlat();
    void remotePaths_data();
    void remotePaths();
    void testFile_data();
    void testFile();
    void manifestRoundTrip();
    void passSendsOnlyWhatDiffers();
    void passWhoseQueryFailsSaysWhy();
    void tileSets();
    void atMostEightInFlight();
    void retries_data();
    void retries();
    void retryAfterWaits();
    void expiredToken_data();
    void expiredToken();
    void cancelEndsRunAndNextPublishSendsRest();
    void signOutCancelsEveryRequestInFlight();
    void fileOutsideOutputNeverSent();
    void guiStaysResponsive();

private:
    QScopedPointer<CloudFixture> fixture;
    // Holds the local files and the manifest, and removes them from the disk when it is reset.
    QScopedPointer<QTemporaryDir> dir;
    QSharedPointer<CloudProject> project;
    void logIn();
    bool runPass(ZvloudUploadPass &pass, int ms = 20000);
    QMap<QString, QStringList> writeOutput(int files, const QString &group, int size = 100);
    // The same path for the passes of one test, so a later pass finds what an earlier one saved.
    // The folder is new for each test, so the first pass starts without a manifest.
    QString manifest() const { return dir->filePath(QStringLiteral("manifest.json")); }
};

void TestZvloudUpload::initTestCase() { LogCatcher::install(); }

// zvloudAuth needs the preview server of the fixture, and logIn() needs zvloudAuth and the
// simulator, so the login comes last.
void TestZvloudUpload::init()
{
    fixture.reset(new CloudFixture);
    fixture->simulator.addProject(QStringLiteral("acc-1"), { { QStringLiteral("_id"), QStringLiteral("prj-up") } });
    dir.reset(new QTemporaryDir);
    zvapi.reset(new ZvloudApi);
    zvloudAuth.reset(new ZvloudAuth(&fixture->preview));
    project.reset(new CloudProject);
    // Three seconds bound a stalled transfer in most tests. The setting is static and outlives the
    // objects, so cleanup() has to put the default back.
    ZvloudApi::setUploadTimeoutForTesting(3000);
    logIn();
}

// zvloudAuth goes before the fixture whose preview server it points at.
void TestZvloudUpload::cleanup()
{
    zvloudAuth.reset();
    zvapi.reset();
    fixture.reset();
    dir.reset();
    ZvloudApi::setUploadTimeoutForTesting(ZvloudApi::DefaultUploadTimeoutMs);
}

// Signs in with a name and password, trades that login for the API tokens and stores both. A
// failed check marks the test as failed but returns from this helper only.
void TestZvloudUpload::logIn()
{
    QVERIFY(waitFinished(zvloudAuth->getTokenWithUsername(QStringLiteral("ada"), QStringLiteral("an+d & more"))));
    const ZvAsyncProgressSPtr exchange = zvloudAuth->requestApiToken();
    QVERIFY(waitFinished(exchange));
    const QJsonObject tokens = exchange->returnJson().object();
    zvloudAuth->setAccessToken(tokens.value(QStringLiteral("token")).toString(), true);
    // expiredToken() depends on this one: it is what a new access token is fetched with once the
    // old one has lapsed.
    zvloudAuth->setRefreshToken(tokens.value(QStringLiteral("refreshToken")).toString(), true);
    QVERIFY(zvloudAuth->isConnected(true));
}

// True means that the pass ended once within the time, not that it went well: a pass with failed
// files also gives true, so callers look at errors() themselves.
bool TestZvloudUpload::runPass(ZvloudUploadPass &pass, int ms)
{
    pass.setManifestPath(manifest());
    // The spy has to exist before start(). The wait is for a signal that comes from the event
    // loop, so a pass that finished inside start() would be reported as false.
    QSignalSpy done(&pass, &ZvloudUploadPass::finished);
    pass.start();
    return done.wait(ms) && done.size() == 1;
}

// Writes numbered files into out/<group> and returns them under the group's name. The size is that
// of the filler alone: file 3 with size 100 holds 100 times 'd' and then "3", 101 bytes in all.
// The number at the end keeps files 3 and 29 apart, which share the letter.
QMap<QString, QStringList> TestZvloudUpload::writeOutput(int files, const QString &group, int size)
{
    QMap<QString, QStringList> groups;
    for (int i = 0; i < files; ++i) {
        // The number is padded to four digits, 7 giving f0007.bin, so sorting by name keeps the
        // numeric order.
        const QString path = dir->filePath(QStringLiteral("out/%1/f%2.bin").arg(group).arg(i, 4, 10, QLatin1Char('0')));
        writeFile(path, QByteArray(size, char('a' + i % 26)) + QByteArray::number(i));
        groups[group] << path;
    }
    return groups;
}

// The failure is not reported before uploadFile() returns. This gives the caller time to connect
// to the progress object, and the result then comes from the event loop.
void TestZvloudUpload::uploadMissingFile()
{
    const QString path = dir->filePath(QStringLiteral("gone.jpg"));
    const ZvAsyncProgressSPtr progress = zvapi->uploadFile(path, QStringLiteral("gone.jpg"), project);
    QVERIFY(progress);
    QVERIFY(!progress->hasFinished);
    QCoreApplication::processEvents();
    QVERIFY(progress->hasFinished);
    QVERIFY(!progress->success);
    QCOMPARE(progress->lastError(), QStringLiteral("Could not upload %1: No such file or directory").arg(path));
    // The file is found missing before any request goes out.
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/project/prj-up/upload/gone.jpg")), 0);
}

void TestZvloudUpload::uploadSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    // With no bytes there is no KiB count to show, so the values stay at 0 of 100.
    QTest::newRow("empty") << 0 << 0 << 100;
    // Progress counts whole KiB: 5000 / 1024 is 4 in integer division, for the value and the
    // maximum alike.
    QTest::newRow("5000 bytes") << 5000 << 4 << 4;
}

void TestZvloudUpload::uploadSizes()
{
    QFETCH(int, size);
    const QByteArray bytes(size, 'x');
    const QString path = dir->filePath(QStringLiteral("a.bin"));
    QVERIFY(writeFile(path, bytes));
    const ZvAsyncProgressSPtr progress = zvapi->uploadFile(path, QStringLiteral("img/a.bin"), project);
    QVERIFY(waitFinished(progress));
    QVERIFY(progress->success);
    QTEST(progress->value(), "value");
    QTEST(progress->maximum(), "maximum");
    QCOMPARE(fixture->simulator.files(QStringLiteral("prj-up")).value(QStringLiteral("img/a.bin")), bytes);
    // Header names do not depend on case in HTTP, so they are lowered before they are compared.
    QStringList names;
    for (const auto &[name, value] :
         fixture->simulator.lastHeaders(QStringLiteral("/api/project/prj-up/upload/img/a.bin")))
        names << QString::fromLatin1(name).toLower();
    QVERIFY(names.contains(QStringLiteral("authorization")));
    QVERIFY(names.contains(QStringLiteral("content-type")));
    QVERIFY(names.contains(QStringLiteral("x-content-sha256")));
}

// 200 MB go out from the file as they are read: the peak memory of the process grows by a few
// tens of MiB at most. The simulator digests the body as it arrives and keeps none of it.
void TestZvloudUpload::largeUploadStaysFlat()
{
    // The simulator lives in this process, so a body it kept would count as memory growth of the
    // upload.
    fixture->simulator.discardBodies(true);
    const QString path = dir->filePath(QStringLiteral("big.bin"));
    const qint64 size = 200 * 1000 * 1000;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is written in 200 pieces of 1 MB, so making it does not itself bring 200 MB
        // into memory.
        QByteArray chunk(1000 * 1000, 'b');
        for (int i = 0; i < size / chunk.size(); ++i) {
            chunk[i % chunk.size()] = char(i);
            QCOMPARE(file.write(chunk), qint64(chunk.size()));
        }
    }
    // The memory in use now, taken after the file was written, is the base from which the peak is
    // measured.
    const qint64 before = statusKiB("VmRSS");
    QVERIFY(before > 0);
    // Start the peak afresh; where the kernel refuses, the earlier peak only makes the check stricter.
    QFile peak(QStringLiteral("/proc/self/clear_refs"));
    if (peak.open(QIODevice::WriteOnly))
        peak.write("5");
    // QFile buffers what it is given, so closing it here is what passes the "5" to the kernel
    // before the upload starts.
    peak.close();
    const ZvAsyncProgressSPtr progress = zvapi->uploadFile(path, QStringLiteral("big.bin"), project);
    // A running event loop, not polling: the transfer is fed from it.
    QSignalSpy done(progress.data(), &ZvAsyncProgress::finished);
    QVERIFY(done.wait(60000));
    QVERIFY2(progress->success, qPrintable(progress->lastError()));
    // Both figures are in KiB: a base of 60,000 and a peak of 80,480 would give 20 MiB.
    const qint64 growthMiB = (statusKiB("VmHWM") - before) / 1024;
    qInfo("peak memory growth while sending %lld bytes: %lld MiB", size, growthMiB);
    // The file is about 190 MiB, so a sender that read it whole would go far beyond this limit.
    QVERIFY2(growthMiB < 32, qPrintable(QString::number(growthMiB)));
    const QList<ZvCloudSimulator::Request> log = fixture->simulator.requestLog();
    QCOMPARE(log.last().path, QStringLiteral("/api/project/prj-up/upload/big.bin"));
    // The length shows that the whole file went over the wire, as the bytes themselves were not
    // kept to compare.
    QCOMPARE(log.last().bodyLength, size);
    QVERIFY(fixture->simulator.files(QStringLiteral("prj-up")).contains(QStringLiteral("big.bin")));
}

void TestZvloudUpload::uploadFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("HTTP error") << "status";
    QTest::newRow("wrong digest") << "digest";
    QTest::newRow("cut transfer") << "cut";
    QTest::newRow("stalled") << "stall";
}

// Every failure ends false with an error, and the cloud keeps its old copy.
void TestZvloudUpload::uploadFailures()
{
    QFETCH(QString, kind);
    const QString route = QStringLiteral("/api/project/prj-up/upload/a.bin");
    // This copy gives the last check something to find: a failed upload that replaced or removed
    // it would show.
    fixture->simulator.setFile(QStringLiteral("prj-up"), QStringLiteral("a.bin"), "old",
                               QDateTime::currentDateTimeUtc());
    const QString path = dir->filePath(QStringLiteral("a.bin"));
    QVERIFY(writeFile(path, QByteArray(200000, 'n')));
    QString digest;
    if (kind == QLatin1String("status")) {
        ZvCloudSimulator::Script script;
        script.status = 500;
        script.body = "disk full";
        fixture->simulator.script(route, script);
    } else if (kind == QLatin1String("digest")) {
        // A digest passed by the caller that does not match the bytes of the file must make the
        // upload fail.
        digest = hex("something else");
    } else if (kind == QLatin1String("cut")) {
        // Both the first request and its resend have to be cut. With a single cut the resend would
        // go through and the upload would succeed.
        fixture->simulator.cutUploads(50000, 2); // the network layer resends a cut request once
    } else {
        ZvCloudSimulator::Script script;
        script.stall = true;
        fixture->simulator.script(route, script);
        // Lowered before uploadFile() is called, so the stalled transfer is given up after half a
        // second and not after the three seconds set in init().
        ZvloudApi::setUploadTimeoutForTesting(500);
    }
    const ZvAsyncProgressSPtr progress = zvapi->uploadFile(path, QStringLiteral("a.bin"), project, digest);
    QVERIFY(waitFinished(progress));
    QVERIFY(!progress->success);
    // The message names the file and why it failed.
    const QString error = progress->lastError();
    const QString named = QStringLiteral("Could not upload %1: ").arg(path);
    // The reason after the file name has to be at least six characters long, so an empty or
    // near-empty one does not pass.
    QVERIFY2(error.startsWith(named) && error.size() > named.size() + 5, qPrintable(error));
    if (kind == QLatin1String("status"))
        QVERIFY2(error.contains(QLatin1String("(disk full)")), qPrintable(error));
    QCOMPARE(fixture->simulator.files(QStringLiteral("prj-up")).value(QStringLiteral("a.bin")), QByteArray("old"));
}

// A cancel ends the transfer as not successful but leaves the error text empty, so it can be told
// apart from a failure.
void TestZvloudUpload::uploadCancelled()
{
    const QString path = dir->filePath(QStringLiteral("big.bin"));
    // With 32 MiB the first report above zero comes while most of the file is still to be sent, so
    // the cancel meets a running transfer.
    QVERIFY(writeFile(path, QByteArray(32 * 1024 * 1024, 'b')));
    const ZvAsyncProgressSPtr progress = zvapi->uploadFile(path, QStringLiteral("big.bin"), project);
    // The cancel comes from inside the progress signal, so setCanceled() is called while the
    // object is still reporting.
    connect(progress.data(), &ZvAsyncProgress::progress, this, [progress](int value) {
        if (value > 0)
            progress->setCanceled(true);
    });
    QVERIFY(waitFinished(progress));
    QVERIFY(!progress->success);
    QCOMPARE(progress->lastError(), QString());
    QVERIFY(!fixture->simulator.files(QStringLiteral("prj-up")).contains(QStringLiteral("big.bin")));
}

// A slow link: the transfer takes seconds and reports its progress in KiB as it goes. The file
// is well beyond what the loopback socket buffers take in at once.
void TestZvloudUpload::throttledUploadReportsKiB()
{
    constexpr int size = 12 * 1000 * 1000;
    // At 3,000,000 bytes a second the 12,000,000 bytes take about four seconds.
    fixture->simulator.throttleUploads(3 * 1000 * 1000);
    // Raised above the length of the whole transfer, so the timeout cannot end this slow but
    // healthy upload.
    ZvloudApi::setUploadTimeoutForTesting(10000);
    const QString path = dir->filePath(QStringLiteral("slow.bin"));
    QVERIFY(writeFile(path, QByteArray(size, 's')));
    const ZvAsyncProgressSPtr progress = zvapi->uploadFile(path, QStringLiteral("slow.bin"), project);
    QList<int> values;
    // Reports of part of the file that came while the cloud was still reading it. How many
    // parts the network layer reports depends on how often the machine lets it write.
    int partsBeforeStored = 0;
    connect(progress.data(), &ZvAsyncProgress::progress, this, [&](int value, int maximum) {
        // The maximum in KiB is 12,000,000 / 1024, which is 11718. Reports on another scale are
        // left out, and so is a value that repeats the last one.
        if (maximum == size / 1024 && (values.isEmpty() || values.last() != value)) {
            values << value;
            // Counts reports strictly between start and end, and only while the cloud does not
            // hold the file yet. Values that arrived in a burst after the end would not show that
            // progress is live.
            if (value > 0 && value < maximum &&
                !fixture->simulator.files(QStringLiteral("prj-up")).contains(QStringLiteral("slow.bin")))
                ++partsBeforeStored;
        }
    });
    QElapsedTimer timer;
    timer.start();
    QVERIFY(waitFinished(progress, 30000));
    QVERIFY2(progress->success, qPrintable(progress->lastError()));
    // Half of the nominal four seconds is enough to show that the throttle was at work, without
    // tying the test to exact timing.
    QVERIFY(timer.elapsed() >= 2000);
    QVERIFY2(partsBeforeStored >= 2, qPrintable(QString::number(partsBeforeStored)));
    QCOMPARE(values.last(), size / 1024);
    // Progress must not run backwards.
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QCOMPARE(fixture->simulator.files(QStringLiteral("prj-up")).value(QStringLiteral("slow.bin")).size(), size);
}

void TestZvloudUpload::remotePaths_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("sent");
    // The '#', '?' and '%' have a meaning of their own in an address. Sent as they are, they would
    // cut the path short or be read as an escape.
    QTest::newRow("reserved characters") << "my dir/a b#c?%.txt" << true;
    QTest::newRow("absolute") << "/etc/a.txt" << false;
    // Dot segments are resolved in an address, so this path would climb out of the upload route.
    QTest::newRow("parent") << "../../account/acc-1/projects" << false;
    QTest::newRow("dot") << "a/./b.txt" << false;
    QTest::newRow("empty segment") << "a//b.txt" << false;
    // The literal holds a single backslash.
    QTest::newRow("backslash") << "a\\b.txt" << false;
    QTest::newRow("empty") << "" << false;
}

// Each segment goes percent-encoded, so the file lands at its own path; a path that could
// reach another route is refused before anything is sent.
void TestZvloudUpload::remotePaths()
{
    QFETCH(QString, remote);
    QFETCH(bool, sent);
    const QString path = dir->filePath(QStringLiteral("x.txt"));
    QVERIFY(writeFile(path, "hello"));
    // Drops the requests of the login in init(), so an empty log at the end means that this upload
    // sent nothing.
    fixture->simulator.clearLog();
    const ZvAsyncProgressSPtr progress = zvapi->uploadFile(path, remote, project);
    QVERIFY(waitFinished(progress));
    QCOMPARE(progress->success, sent);
    const QMap<QString, QByteArray> stored = fixture->simulator.files(QStringLiteral("prj-up"));
    // A refused path must leave the project empty, and an accepted one must store one file under
    // the name it was given, with the escapes undone.
    QCOMPARE(stored.size(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(stored.firstKey(), remote);
    else
        QCOMPARE(fixture->simulator.requestLog().size(), 0);
}

// The rows fix how a file is judged. With a digest in the cloud's entry the digest decides and
// times do not matter. Without one, the size has to be equal and the cloud's copy has to be later
// than the local file.
void TestZvloudUpload::testFile_data()
{
    QTest::addColumn<QByteArray>("cloudBytes");
    QTest::addColumn<bool>("withDigest");
    QTest::addColumn<qint64>("cloudTimeOffsetMs"); // against the local time; INT64_MIN: no valid time
    QTest::addColumn<int>("sizeOffset");
    QTest::addColumn<bool>("current");
    const QByteArray local("local bytes");
    QTest::newRow("same bytes, cloud older") << local << true << qint64(-5000) << 0 << true;
    QTest::newRow("other bytes, same size") << QByteArray("LOCAL BYTES") << true << qint64(5000) << 0 << false;
    QTest::newRow("no digest, one second later") << local << false << qint64(1000) << 0 << true;
    // Equal times are not enough without a digest, so such a file counts as changed and would be
    // sent again.
    QTest::newRow("no digest, equal times") << local << false << qint64(0) << 0 << false;
    QTest::newRow("no digest, one byte larger") << local << false << qint64(1000) << 1 << false;
    // The smallest qint64 is a marker that testFile() turns into a text that is no time. A copy
    // with no valid time does not count as current.
    QTest::newRow("no digest, unparsable time") << local << false << std::numeric_limits<qint64>::min() << 0 << false;
}

void TestZvloudUpload::testFile()
{
    QFETCH(QByteArray, cloudBytes);
    QFETCH(bool, withDigest);
    QFETCH(qint64, cloudTimeOffsetMs);
    QFETCH(int, sizeOffset);
    const QString path = dir->filePath(QStringLiteral("t.txt"));
    QVERIFY(writeFile(path, "local bytes"));
    // The cloud's time is worked out from the file's own time, so the offsets hold whatever the
    // clock says.
    const QDateTime local = QFileInfo(path).lastModified();
    QJsonObject entry{ { QStringLiteral("file"), QStringLiteral("t.txt") },
                       { QStringLiteral("size"), cloudBytes.size() + sizeOffset },
                       { QStringLiteral("lastModified"),
                         cloudTimeOffsetMs == std::numeric_limits<qint64>::min()
                             ? QStringLiteral("not a time")
                             : local.addMSecs(cloudTimeOffsetMs).toString(Qt::ISODateWithMs) } };
    if (withDigest)
        entry.insert(QStringLiteral("sha256"), hex(cloudBytes));
    // The entry takes the way of a real answer, through the "result" array and readFileInfo(), so
    // the reading of sizes, times and digests is tested along with the comparison.
    const QMap<QString, ZvFileInfo> remote =
        ZvloudUploadPass::readFileInfo(QJsonDocument(QJsonObject{ { QStringLiteral("result"), QJsonArray{ entry } } }));
    QTEST(ZvloudUploadPass::testFile(path, QStringLiteral("t.txt"), remote), "current");
    // A file the cloud does not list is not current, whatever its bytes.
    QVERIFY(!ZvloudUploadPass::testFile(path, QStringLiteral("other.txt"), remote));
}

// The first publish sends everything; rewriting the same bytes sends nothing; one change sends one.
void TestZvloudUpload::manifestRoundTrip()
{
    ZvloudPublishManifest written;
    // Quotes, a backslash, a line break, a tab and letters beyond ASCII each have to survive being
    // written to the manifest and read back.
    const QStringList paths{ QStringLiteral("index.html"), QStringLiteral("a \"quoted\" \\ name.jpg"),
                             QStringLiteral("line\nbreak\t.jpg"), QStringLiteral("bilder/größe €.png") };
    // The times lie far above 2^53, where a double no longer holds each whole number, so a
    // manifest that passed them through one would lose the last digits. Entries with an odd index
    // have their last field empty, which must come back empty.
    for (int i = 0; i < paths.size(); ++i)
        written.entries.insert(paths.at(i), { 100 + i, 1700000000123456789LL + i, hex(QByteArray::number(i)),
                                              i % 2 ? QString() : hex(QByteArray::number(i)) });
    written.confirmedSets = { QStringLiteral("tiles_0"), QStringLiteral("tiles_\"1") };
    QVERIFY(written.save(manifest()));
    // Read with Qt's own JSON parser, so a file that only load() understands would not pass.
    QVERIFY(QJsonDocument::fromJson(readAll(manifest())).isObject());
    ZvloudPublishManifest loaded;
    QVERIFY(loaded.load(manifest()));
    QCOMPARE(loaded.entries, written.entries);
    QCOMPARE(loaded.confirmedSets, written.confirmedSets);
}

// The pass ends with one result naming the reason; the query's failure once left an empty line.
void TestZvloudUpload::passWhoseQueryFailsSaysWhy()
{
    ZvCloudSimulator::Script broken;
    broken.status = 503;
    fixture->simulator.script(QStringLiteral("/api/project/prj-up/fileinfo"), broken);
    ZvloudUploadPass pass(QDir(dir->filePath(QStringLiteral("out"))), writeOutput(2, QStringLiteral("media")), project);
    pass.setManifestPath(manifest());
    // The test keeps its own spy instead of using runPass(), because it reads the result that the
    // signal carries.
    QSignalSpy done(&pass, &ZvloudUploadPass::finished);
    pass.start();
    QVERIFY(done.wait(10000));
    QCOMPARE(done.size(), 1);
    const ZvResult<> result = done.first().first().value<ZvResult<>>();
    QVERIFY(!result);
    QCOMPARE(pass.errors().size(), 1);
    QVERIFY2(pass.errors().first().contains("server replied"), qPrintable(pass.errors().first()));
    // The signal and the list have to give the same text, so a caller may use either.
    QCOMPARE(result.error(), pass.errors().first());
    // Without the cloud's list the pass cannot tell which files differ, so it sends none.
    QVERIFY(pass.uploaded().isEmpty());
}

// Six passes run over the same output and manifest, and each relies on the state the one before
// left behind, so their order cannot be changed.
void TestZvloudUpload::passSendsOnlyWhatDiffers()
{
    QMap<QString, QStringList> groups = writeOutput(5, QStringLiteral("media"));
    const QDir out(dir->filePath(QStringLiteral("out")));
    {
        ZvloudUploadPass pass(out, groups, project);
        QVERIFY(runPass(pass));
        QVERIFY2(pass.errors().isEmpty(), qPrintable(pass.errors().join('\n')));
        QCOMPARE(pass.uploaded().size(), 5);
    }
    const QMap<QString, QByteArray> stored = fixture->simulator.files(QStringLiteral("prj-up"));
    QCOMPARE(stored.size(), 5);
    for (const QString &file : groups.value(QStringLiteral("media"))) {
        QFile local(file);
        QVERIFY(local.open(QIODevice::ReadOnly));
        // The path in the cloud is the one relative to the output folder, such as media/f0001.bin.
        QCOMPARE(stored.value(out.relativeFilePath(file)), local.readAll());
    }
    // One file per remote path, and the public copy is what was sent.
    const ZvAsyncProgressSPtr stats = zvapi->updateStatsProject(QStringLiteral("prj-up"));
    QVERIFY(waitFinished(stats));
    QCOMPARE(stats->returnJson().object().value(QStringLiteral("fileCount")).toInt(), 5);
    QNetworkAccessManager manager;
    QNetworkReply *hosted = manager.get(QNetworkRequest(
        QUrl(fixture->simulator.publicUrl(QStringLiteral("prj-up")) + QStringLiteral("media/f0001.bin"))));
    QTRY_VERIFY(hosted->isFinished());
    QCOMPARE(hosted->readAll(), stored.value(QStringLiteral("media/f0001.bin")));
    hosted->deleteLater();
    // Same bytes written anew: newer times, nothing to send, digests read again.
    QTest::qWait(20);
    for (const QString &file : groups.value(QStringLiteral("media"))) {
        QFile local(file);
        QVERIFY(local.open(QIODevice::ReadOnly));
        const QByteArray bytes = local.readAll();
        local.close();
        QVERIFY(writeFile(file, bytes));
    }
    // Index 2 is the third file, f0002.bin. It is now the only one whose bytes differ from the
    // cloud's copy.
    QVERIFY(writeFile(groups.value(QStringLiteral("media")).at(2), "changed"));
    ZvloudUploadPass again(out, groups, project);
    QVERIFY(runPass(again));
    // The other four files have newer times but the same digests, so times alone must not cause an
    // upload.
    QCOMPARE(again.uploaded(), QStringList{ QStringLiteral("media/f0002.bin") });
    // Nothing changed since: nothing is read and nothing is sent.
    ZvloudUploadPass third(out, groups, project);
    QVERIFY(runPass(third));
    QCOMPARE(third.uploaded(), QStringList());
    QCOMPARE(third.digestsRead(), 0);
    // A manifest torn by a power cut (it is not synced): every file is read again, nothing is
    // sent, and the manifest is whole again.
    const QByteArray whole = readAll(manifest());
    // Half of a JSON object does not parse, so the pass has to do without the manifest.
    QVERIFY(writeFile(manifest(), whole.left(whole.size() / 2)));
    ZvloudUploadPass torn(out, groups, project);
    QVERIFY(runPass(torn));
    QCOMPARE(torn.uploaded(), QStringList());
    // Five files and five digests: the torn manifest is not used for any of them.
    QCOMPARE(torn.digestsRead(), 5);
    QVERIFY(QJsonDocument::fromJson(readAll(manifest())).isObject());
    ZvloudUploadPass after(out, groups, project);
    QVERIFY(runPass(after));
    // The pass before saved a complete manifest again, so no file has to be read.
    QCOMPARE(after.digestsRead(), 0);
}

// Shows how a set of tiles is queried through its last tile alone once a manifest vouches for it,
// and what happens when tiles change or the manifest is gone.
void TestZvloudUpload::tileSets()
{
    QMap<QString, QStringList> groups = writeOutput(400, QStringLiteral("tiles_0"), 40);
    // Merges the second group into the map. Its name begins with a capital, and it is treated as
    // ordinary files and not as a tile set.
    groups.insert(writeOutput(3, QStringLiteral("Tiles_1")));
    const QDir out(dir->filePath(QStringLiteral("out")));
    {
        ZvloudUploadPass first(out, groups, project);
        QVERIFY(runPass(first, 60000));
        QCOMPARE(first.uploaded().size(), 403);
    }
    const QString lastTile = QStringLiteral("tiles_0/f0399.bin");
    {
        ZvloudUploadPass unchanged(out, groups, project);
        QVERIFY(runPass(unchanged));
        QCOMPARE(unchanged.uploaded(), QStringList());
        // One query for the 400 tiles of "tiles_0" and three for the files of "Tiles_1" make four.
        QCOMPARE(unchanged.queried().size(), 4); // the last tile and every file of "Tiles_1"
        QVERIFY(unchanged.queried().contains(lastTile));
    }
    // A retouch that misses the last tile is still found, and only the retouched tiles go.
    const QStringList tiles = groups.value(QStringLiteral("tiles_0"));
    // The new contents are as long as the old ones, 41 bytes for tile 3 and 43 for tile 100, so
    // the size does not give the change away.
    for (int i : { 3, 100, 250 })
        QVERIFY(writeFile(tiles.at(i), QByteArray(40, 'R') + QByteArray::number(i)));
    {
        ZvloudUploadPass retouched(out, groups, project);
        QVERIFY(runPass(retouched));
        QStringList sent = retouched.uploaded(); // in the order the uploads ended
        sent.sort();
        QCOMPARE(sent, (QStringList{ QStringLiteral("tiles_0/f0003.bin"), QStringLiteral("tiles_0/f0100.bin"),
                                     QStringLiteral("tiles_0/f0250.bin") }));
    }
    // Without a manifest every tile is queried and judged by its own digest.
    QVERIFY(QFile::remove(manifest()));
    // The manifest was removed just above, so this change has to be found by comparing digests
    // with the cloud's list.
    QVERIFY(writeFile(tiles.at(7), "changed without a manifest"));
    ZvloudUploadPass fresh(out, groups, project);
    QVERIFY(runPass(fresh));
    QCOMPARE(fresh.uploaded(), QStringList{ QStringLiteral("tiles_0/f0007.bin") });
    // All 400 tiles and the three other files are asked about, while the one changed tile is sent.
    QCOMPARE(fresh.queried().size(), 403);
}

void TestZvloudUpload::atMostEightInFlight()
{
    ZvCloudSimulator::Script slow;
    // Each upload is held for 300 ms so that they overlap. Answered at once, they might end before
    // the limit is reached.
    slow.delayMs = 300;
    fixture->simulator.script(QStringLiteral("/api/project/prj-up/upload/*"), slow);
    // Leaves only the events of this pass, since positions in the list are compared below.
    fixture->simulator.clearLog();
    ZvloudUploadPass pass(QDir(dir->filePath(QStringLiteral("out"))), writeOutput(12, QStringLiteral("m")), project);
    QVERIFY(runPass(pass));
    QCOMPARE(pass.uploaded().size(), 12);
    // The pass keeps 8 running; the network layer of Qt 6.4 opens at most 6 connections to one host
    // and queues the rest, so the simulator sees 6 to 8.
    QCOMPARE(pass.peakInFlight(), 8);
    QVERIFY(fixture->simulator.peakUploadsInFlight() >= 6 && fixture->simulator.peakUploadsInFlight() <= 8);
    const QStringList events = fixture->simulator.uploadEvents();
    // Numbering starts at 0, so f0008 is the ninth file, the first one that has to wait for a free
    // place.
    const int ninth = events.indexOf(QStringLiteral("begin m/f0008.bin"));
    const int firstEnd = events.indexOf(QRegularExpression(QStringLiteral("^end .*")));
    // An event that was not found gives -1. Asking for a first end above 0 and a ninth begin after
    // it rules that out for both.
    QVERIFY(ninth > firstEnd && firstEnd > 0);
    // The first eight go out in the order of the list.
    QCOMPARE(begins(events).mid(0, 8), (QStringList{ "m/f0000.bin", "m/f0001.bin", "m/f0002.bin", "m/f0003.bin",
                                                     "m/f0004.bin", "m/f0005.bin", "m/f0006.bin", "m/f0007.bin" }));
}

// A file gets three attempts in all, so two failures are made good and a third one ends the run.
void TestZvloudUpload::retries_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<QString>("kind");
    QTest::newRow("two failures") << 2 << "status";
    QTest::newRow("three failures") << 3 << "status";
    QTest::newRow("cut twice") << 2 << "cut";
    QTest::newRow("stalled once") << 1 << "stall";
}

void TestZvloudUpload::retries()
{
    QFETCH(int, failures);
    QFETCH(QString, kind);
    // The file in question is 60,001 bytes long, so a cut at 20,000 falls inside it. The nine
    // others have 101 bytes and do not reach that point.
    QMap<QString, QStringList> groups = writeOutput(1, QStringLiteral("a"), 60000);
    groups.insert(writeOutput(9, QStringLiteral("b")));
    if (kind == QLatin1String("cut")) {
        fixture->simulator.cutUploads(20000, failures);
    } else {
        ZvCloudSimulator::Script broken;
        broken.status = 500;
        broken.body = "try later";
        broken.stall = kind == QLatin1String("stall");
        // The script answers this many requests, after which the route works normally again.
        broken.times = failures;
        fixture->simulator.script(QStringLiteral("/api/project/prj-up/upload/a/f0000.bin"), broken);
        ZvloudApi::setUploadTimeoutForTesting(800); // the inactivity timeout
    }
    fixture->simulator.clearLog();
    ZvloudUploadPass pass(QDir(dir->filePath(QStringLiteral("out"))), groups, project);
    QVERIFY(runPass(pass));
    const QMap<QString, QByteArray> stored = fixture->simulator.files(QStringLiteral("prj-up"));
    if (failures < 3) {
        QCOMPARE(pass.errors(), QStringList());
        QCOMPARE(pass.uploaded().size(), 10);
        QCOMPARE(stored.size(), 10);
        // The filler of 60,000 bytes is followed by the digit "0", the number of the file.
        QCOMPARE(stored.value(QStringLiteral("a/f0000.bin")).size(), 60000 + 1);
    } else {
        QCOMPARE(pass.errors().size(), 1);
        // The error that is kept carries the text of the server's answer.
        QVERIFY(pass.errors().first().contains(QLatin1String("try later")));
        QVERIFY(!stored.contains(QStringLiteral("a/f0000.bin")));
        // The other files started alongside the first ran to their end; none started after it failed.
        QCOMPARE(begins(fixture->simulator.uploadEvents()).count(QStringLiteral("a/f0000.bin")), 3);
        QVERIFY(stored.size() < 10);
    }
}

// A 429 is tried again, but not before the time the server asked for. The elapsed time shows that
// the two seconds were waited out.
void TestZvloudUpload::retryAfterWaits()
{
    ZvCloudSimulator::Script busy;
    busy.status = 429;
    busy.headers = { { "Retry-After", "2" } };
    // One refusal only, so the second attempt goes through.
    busy.times = 1;
    fixture->simulator.script(QStringLiteral("/api/project/prj-up/upload/*"), busy);
    ZvloudUploadPass pass(QDir(dir->filePath(QStringLiteral("out"))), writeOutput(1, QStringLiteral("m")), project);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(runPass(pass));
    QCOMPARE(pass.uploaded().size(), 1);
    QVERIFY(timer.elapsed() >= 2000);
}

void TestZvloudUpload::expiredToken_data()
{
    QTest::addColumn<bool>("refreshWorks");
    QTest::newRow("refreshed") << true;
    QTest::newRow("refresh refused") << false;
}

// The token lapses once the file query has been received: every upload is answered 401, one
// refresh serves them all, and the run completes, or ends with the login error.
void TestZvloudUpload::expiredToken()
{
    QFETCH(bool, refreshWorks);
    ZvCloudSimulator::Script slow;
    // The answer to the file query is held back for 300 ms, which leaves time to expire the tokens
    // after the query was received and before the first upload.
    slow.delayMs = 300;
    fixture->simulator.script(QStringLiteral("/api/project/prj-up/fileinfo"), slow);
    if (!refreshWorks) {
        ZvCloudSimulator::Script refused;
        // This is the standard OAuth answer for a refresh token that is no longer accepted.
        refused.status = 400;
        refused.body = R"({"error":"invalid_grant"})";
        fixture->simulator.script(QStringLiteral("/api/auth/refreshtoken"), refused);
    }
    ZvloudUploadPass pass(QDir(dir->filePath(QStringLiteral("out"))), writeOutput(12, QStringLiteral("m")), project);
    pass.setManifestPath(manifest());
    // runPass() would not return before the end, and here the tokens have to expire in the middle
    // of the run.
    QSignalSpy done(&pass, &ZvloudUploadPass::finished);
    fixture->simulator.clearLog();
    pass.start();
    // A count of one means that the query has reached the simulator. Expiring the tokens earlier
    // could make the query itself fail.
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/project/prj-up/fileinfo")), 1);
    fixture->simulator.expireAccessTokens();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    // Several uploads meet the 401 at about the same time. They have to share one refresh and not
    // each start their own, whether it works or not.
    QCOMPARE(fixture->simulator.countOf(QStringLiteral("/api/auth/refreshtoken")), 1);
    if (refreshWorks) {
        QVERIFY2(pass.errors().isEmpty(), qPrintable(pass.errors().join('\n')));
        QCOMPARE(pass.uploaded().size(), 12);
    } else {
        QVERIFY(pass.errors().contains(QStringLiteral("You are not logged in!")));
        QCOMPARE(pass.uploaded().size(), 0);
    }
}

// A cancelled pass ends soon, starts nothing more and leaves a state from which the next pass
// sends what is still lacking.
void TestZvloudUpload::cancelEndsRunAndNextPublishSendsRest()
{
    ZvCloudSimulator::Script slow;
    slow.delayMs = 400;
    fixture->simulator.script(QStringLiteral("/api/project/prj-up/upload/*"), slow);
    const QMap<QString, QStringList> groups = writeOutput(20, QStringLiteral("m"));
    const QDir out(dir->filePath(QStringLiteral("out")));
    fixture->simulator.clearLog();
    {
        ZvloudUploadPass pass(out, groups, project);
        pass.setManifestPath(manifest());
        QSignalSpy done(&pass, &ZvloudUploadPass::finished);
        pass.start();
        // The cancel has to meet at least one upload that is on its way, otherwise it would test
        // only a pass that has not begun.
        QTRY_VERIFY(fixture->simulator.uploadsInFlight() > 0);
        pass.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
        // The result says that the run did not succeed, yet errors() stays empty, because a cancel
        // is not reported as a failure.
        QVERIFY(!done.first().first().value<ZvResult<>>());
        QVERIFY(pass.isCancelled());
        QCOMPARE(pass.errors(), QStringList());
        QVERIFY(pass.uploaded().size() < 20);
        // No retry of a cancelled attempt and no start after the cancel.
        const QStringList started = begins(fixture->simulator.uploadEvents());
        // The set drops repeated names, so equal sizes mean that no file was begun twice.
        QCOMPARE(started.size(), QSet<QString>(started.begin(), started.end()).size());
        // Eight is the number a pass keeps running, so a ninth file would have been started after
        // the cancel.
        QVERIFY(started.size() <= 8);
    }
    // Takes away the delay, so the second pass runs at normal speed.
    fixture->simulator.clearScripts();
    // The cloud may still store an upload it had whole before the cancel cut its connection, so
    // this is what it holds at least.
    const QStringList held = fixture->simulator.files(QStringLiteral("prj-up")).keys();
    ZvloudUploadPass next(out, groups, project);
    QVERIFY(runPass(next));
    for (const QString &file : next.uploaded())
        QVERIFY2(!held.contains(file), qPrintable(file));
    // If the cloud held three files after the cancel, at most 17 may be sent now.
    QVERIFY(next.uploaded().size() <= 20 - held.size());
    // Both passes together have to bring every file to the cloud.
    QCOMPARE(fixture->simulator.files(QStringLiteral("prj-up")).size(), 20);
}

// Signing out mid-publish: the uploads, a query and a sign-in still on their way all stop at
// once, nothing more is sent for that session, and no late answer brings any of it back.
void TestZvloudUpload::signOutCancelsEveryRequestInFlight()
{
    // A file of 400,000 bytes needs about four seconds at this rate, so the uploads are still
    // running when the sign-out comes.
    fixture->simulator.throttleUploads(100 * 1000);
    ZvCloudSimulator::Script slow;
    // The query and the sign-in are held for 1.5 seconds, so both are still unanswered at the
    // sign-out.
    slow.delayMs = 1500;
    fixture->simulator.script(QStringLiteral("/api/account/list"), slow);
    fixture->simulator.script(QStringLiteral("/oauth/token"), slow);
    const QMap<QString, QStringList> groups = writeOutput(12, QStringLiteral("m"), 400 * 1000);
    ZvloudUploadPass pass(QDir(dir->filePath(QStringLiteral("out"))), groups, project);
    pass.setManifestPath(manifest());
    QSignalSpy passDone(&pass, &ZvloudUploadPass::finished);
    QSignalSpy errors(zvloudAuth.data(), &ZvloudAuth::requestError);
    pass.start();
    const ZvAsyncProgressSPtr query = zvapi->requestAccountList();
    const ZvAsyncProgressSPtr signIn =
        zvloudAuth->getTokenWithUsername(QStringLiteral("bob"), QStringLiteral("an+d & more"));
    QTRY_VERIFY(fixture->simulator.uploadsInFlight() >= 2);
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/api/account/list")), 1);
    // The login in init() made the first request to this route, and the sign-in above makes the
    // second.
    QTRY_COMPARE(fixture->simulator.countOf(QStringLiteral("/oauth/token")), 2);
    // Qt's network thread may still put requests the pass handed it before the sign-out on the
    // wire, so the server can see more begin; but the pass keeps 8 running and starts the next
    // only when one ends, so every file it ever started is among the first 8 + ended.
    const int mayHaveStarted = 8 + int(pass.uploaded().size());
    // Marks the place in the log after which sentAfter() looks for new requests.
    const int requestsBefore = fixture->simulator.requestLog().size();

    zvapi->logout();
    // No event loop runs between logout() and this check, so the pass has to end inside the call.
    // The same holds for the query and the sign-in below.
    QCOMPARE(passDone.size(), 1);
    QVERIFY(!passDone.first().first().value<ZvResult<>>());
    QVERIFY2(pass.errors().isEmpty(), qPrintable(pass.errors().join(QLatin1Char('\n'))));
    QVERIFY(query->hasFinished && !query->success);
    QVERIFY(signIn->hasFinished && !signIn->success);
    // The simulator learns of the dropped connections through the event loop, so this needs a
    // wait.
    QTRY_COMPARE(fixture->simulator.uploadsInFlight(), 0);

    // Long enough for the slow answers to have come, had their requests stayed.
    QTest::qWait(1800);
    const QStringList begun = begins(fixture->simulator.uploadEvents());
    QVERIFY2(begun.size() <= mayHaveStarted, qPrintable(begun.join(QLatin1Char(' '))));
    // The number stands at position 3: "m/f0007.bin" gives "0007", which is 7. Files start in the
    // order of their numbers, so a number at or above the bound would have begun after the
    // sign-out.
    for (const QString &file : begun)
        QVERIFY2(file.mid(3, 4).toInt() < mayHaveStarted, qPrintable(file));
    const auto sentAfter = [this, requestsBefore] {
        QStringList after;
        for (const ZvCloudSimulator::Request &request : fixture->simulator.requestLog().mid(requestsBefore))
            after << request.path;
        // The two requests may arrive in either order, so they are sorted before the comparison.
        after.sort();
        return after;
    };
    // Nothing waits for the sign-out's own two requests.
    QTRY_COMPARE(sentAfter(), QStringList({ QStringLiteral("/api/logout"), QStringLiteral("/oauth/revoke") }));
    QVERIFY(!zvloudAuth->isConnected(false) && !zvloudAuth->isConnected(true));
    // The late account list must not fill the accounts again after the sign-out has emptied them.
    QVERIFY(zvapi->accounts.isEmpty() && !zvapi->currentAccount);
    QCOMPARE(errors.size(), 0);
    // Each upload was cut before its file was complete, so the cloud has stored none of them.
    QVERIFY(fixture->simulator.files(QStringLiteral("prj-up")).isEmpty());
}

// A list may name a file outside the output folder or one that no longer exists. Each is reported
// as an error of its own, and the two good files are still sent.
void TestZvloudUpload::fileOutsideOutputNeverSent()
{
    QMap<QString, QStringList> groups = writeOutput(2, QStringLiteral("m"));
    const QString outside = dir->filePath(QStringLiteral("secret.txt"));
    QVERIFY(writeFile(outside, "not for the cloud"));
    groups[QStringLiteral("m")] << outside;
    // A listed file that is gone is reported too, and the files after it are still sent.
    const QString gone = dir->filePath(QStringLiteral("out/m/gone.bin"));
    // Put between the two good files, so f0001.bin comes after the missing one and shows that the
    // run goes on.
    groups[QStringLiteral("m")].insert(1, gone);
    ZvloudUploadPass pass(QDir(dir->filePath(QStringLiteral("out"))), groups, project);
    QVERIFY(runPass(pass));
    QCOMPARE(pass.uploaded().size(), 2);
    QCOMPARE(pass.errors().size(), 2);
    // The missing file stands earlier in the list, yet the outside file is reported first, so the
    // check of the folder comes before the files are read.
    QVERIFY(pass.errors().first().contains(outside));
    QCOMPARE(pass.errors().last(), QStringLiteral("Could not upload %1: the file cannot be read.").arg(gone));
    QCOMPARE(fixture->simulator.files(QStringLiteral("prj-up")).size(), 2);
}

// 2,000 files checked and sent 8 at a time: the GUI thread's own work between two ticks of a
// 10 ms probe stays short (its processor time, so a loaded machine does not fail it), and a
// cancel ends the run at once.
void TestZvloudUpload::guiStaysResponsive()
{
    // Four groups of 500 make the 2,000 files, each a little over 1,000 bytes, so the number of
    // files and not their size is the load.
    QMap<QString, QStringList> groups;
    for (int g = 0; g < 4; ++g)
        groups.insert(writeOutput(500, QStringLiteral("g%1").arg(g), 1000));
    // Reads the processor time of the calling thread in milliseconds: 1 s and 500,000,000 ns give
    // 1500.
    const auto threadCpuMs = [] {
        timespec now = {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    };
    double lastCpu = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    qint64 lastWall = 0;
    double worstCpu = 0;
    qint64 worstWall = 0;
    // Declared after the values its handler changes by reference, so on an early return the timer
    // is destroyed before they are.
    QTimer probe;
    // The handler runs on the thread it measures. A long piece of work there delays the next tick,
    // and its processor time then shows up as one large difference.
    connect(&probe, &QTimer::timeout, this, [&] {
        const double cpu = threadCpuMs();
        worstCpu = qMax(worstCpu, cpu - lastCpu);
        worstWall = qMax(worstWall, wall.elapsed() - lastWall);
        lastCpu = cpu;
        lastWall = wall.elapsed();
    });
    ZvloudUploadPass pass(QDir(dir->filePath(QStringLiteral("out"))), groups, project);
    pass.setManifestPath(manifest());
    QSignalSpy done(&pass, &ZvloudUploadPass::finished);
    probe.start(10);
    pass.start();
    // The cancel is to come while most of the files are still waiting, so 400 of the 2,000 are
    // enough.
    QTRY_VERIFY_WITH_TIMEOUT(pass.uploaded().size() >= 400, 30000);
    QElapsedTimer cancelled;
    cancelled.start();
    pass.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 2000);
    const qint64 cancelMs = cancelled.elapsed();
    probe.stop();
    // Printed on success as well. The longest gap in wall time has no limit of its own, since a
    // loaded machine can stretch it.
    std::fprintf(stderr, "worst gap %lld ms wall, %.1f ms GUI-thread processor time; cancel took %lld ms\n", worstWall,
                 worstCpu, cancelMs);
#if !defined(__SANITIZE_ADDRESS__) // its checks multiply the processor time; the figure is printed
    QVERIFY2(worstCpu < 100, qPrintable(QString::number(worstCpu)));
#endif
    // Fewer than all files sent shows that the cancel ended the run and not the end of the list.
    QVERIFY(pass.uploaded().size() < 2000);
    QVERIFY(cancelMs < 1000);
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestZvloudUpload)
#include "tst_zvloudupload.moc"
