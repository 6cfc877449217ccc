// Whole captures through the Capture dock's own buttons in a project window: a 36 x 3 run with
// TopShow3D, one cancelled, a table that falls silent, a quick shoot with StageOnAir and a
// watched-folder run.
#include "capturerun.h"
#include "stageonairsimulator.h"
#include "support/threadtimes.h"
#include "support/undotesting.h"

namespace {

// The longest gap between ticks of a 10 ms timer on the GUI thread, counting only the part of
// each gap that the thread itself is answerable for (not its waits for a processor).
class StallProbe
{
public:
    StallProbe()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_clock.start();
        m_mark = ThreadTimes::now();
        m_timer.start(10);
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    qint64 longestMs() const { return m_longest; }
    qint64 longestWallMs() const { return m_longestWall; }

private:
    void tick()
    {
        const ThreadTimes now = ThreadTimes::now();
        const qint64 wall = m_clock.restart();
        m_longestWall = qMax(m_longestWall, wall);
        m_longest = qMax(m_longest, answerableMs(wall, m_mark, now));
        m_mark = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    ThreadTimes m_mark;
    qint64 m_longest = 0;
    qint64 m_longestWall = 0;
};

// TMCL frames of one kind the table took: command 4 moves, command 14 on output 0 of bank 2
// switches the arc.
int countFrames(const TmclSimulator &table, const QByteArray &prefix)
{
    int count = 0;
    for (const QByteArray &frame : table.frameBytes()) {
        if (frame.startsWith(prefix))
            ++count;
    }
    return count;
}

bool checksumsGood(const TmclSimulator &table)
{
    for (const QByteArray &frame : table.frameBytes()) {
        if (frame.size() != 9)
            return false;
        int sum = 0;
        for (int i = 0; i < 8; ++i)
            sum += quint8(frame.at(i));
        if (quint8(frame.at(8)) != (sum & 0xff))
            return false;
    }
    return true;
}

} // namespace

class TestCaptureRun : public CaptureRunFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { prepare(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void fullRun();
    void cancel();
    void silentTable();
    void quickShoot();
    void quickShootShort_data();
    void quickShootShort();
    void watchedFolder();
    void watchedFolderIncompleteFile();
};

// 36 x 3 through TopShow3D, the camera triggered and downloaded over PTP, renaming on.
void TestCaptureRun::fullRun()
{
    TmclSimulator table;
    openTopShowRun(table);
    if (QTest::currentTestFailed())
        return;
    const ZvObjectProjectSPtr project = m_window->objectProject();
    const QString before = undoProjectText(project);
    QUndoStack *undo = m_window->controller()->undoStack();
    const int framesBefore = int(table.frameBytes().size());

    // The machine's own scheduling noise, for the stall bound.
    StallProbe quiet;
    quiet.start();
    QTest::qWait(300);
    quiet.stop();
    StallProbe probe;
    probe.start();
    startAndWait(50000);
    probe.stop();
    qInfo("longest GUI-thread stall: %lld ms of its own, %lld ms wall (quiet: %lld ms)", probe.longestMs(),
          probe.longestWallMs(), quiet.longestWallMs());
    QVERIFY2(probe.longestMs() < 250, qPrintable(QString::number(probe.longestMs())));

    ZvTurntableSequence *sequence = project->captureSequence;
    QCOMPARE(sequence->seqState(), ZvTurntableSequence::Finished);
    QCOMPARE(status(), QStringLiteral("Finished"));
    QCOMPARE(m_dock->turntableView()->progressText(), QStringLiteral("100.0 %"));
    // The run reports its end once its last step has returned.
    QTRY_VERIFY(button(QStringLiteral("Start Capture"))->isEnabled());
    QVERIFY(!button(QStringLiteral("Pause"))->isEnabled());
    QVERIFY(!button(QStringLiteral("Single Step"))->isEnabled());

    // Every file in the project folder, file k holding the camera's shot k.
    QStringList expected;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 36; ++column)
            expected << cellName(column, row);
    }
    QStringList inFolder = QDir(m_folder->path()).entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name);
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(inFolder, sorted);
    QCOMPARE(gridFiles(), expected);
    for (int k = 0; k < 108; ++k) {
        const QByteArray shot = m_camera->virtualCamera()->imageBytes(m_shotsBefore + k + 1);
        QVERIFY2(readTestFile(m_folder->filePath(expected.at(k))) == shot, qPrintable(expected.at(k)));
    }
    QCOMPARE(m_camera->virtualCamera()->shotCount() - m_shotsBefore, 108);
    QCOMPARE(stored(), 108);
    for (int i = m_stepsBefore; i < undo->count(); ++i)
        QCOMPARE(undo->text(i), QStringLiteral("Change Image File Name"));

    // The table: a move per image and two arc pulses, every frame sound, nothing after the run.
    const QList<QByteArray> frames = table.frameBytes().mid(framesBefore);
    QVERIFY(checksumsGood(table));
    int moves = 0;
    int arcOn = 0;
    for (const QByteArray &frame : frames) {
        moves += frame.startsWith(QByteArray::fromHex("0104"));
        arcOn += frame == QByteArray::fromHex("010e00020000000112");
    }
    QCOMPARE(moves, 108);
    QCOMPARE(arcOn, 2);
    QCOMPARE(countFrames(table, QByteArray::fromHex("010e0002")), 4);
    const int framesAfterRun = int(table.frameBytes().size());
    QTest::qWait(300);
    QCOMPARE(int(table.frameBytes().size()), framesAfterRun);

    // Saved and read back, the project names the same files.
    QVERIFY(m_window->saveFile());
    ZvObjectProject reloaded;
    QVERIFY(reloaded.load(m_folder->filePath(QStringLiteral("p.rdvx")), {}));
    QStringList reloadedNames;
    for (const QSharedPointer<ZvObjectImage> &image : reloaded.images)
        reloadedNames << QDir(m_folder->path()).relativeFilePath(image->fileName);
    QCOMPARE(reloadedNames, expected);

    // Undoing every step gives back the project from before the run.
    for (int i = 0; i < 108; ++i)
        undo->undo();
    QCOMPARE(undoProjectText(project), before);
}

// Abort Capture pressed as the 40th image arrives: nothing is triggered or written after it.
void TestCaptureRun::cancel()
{
    TmclSimulator table;
    openTopShowRun(table);
    if (QTest::currentTestFailed())
        return;
    QUndoStack *undo = m_window->controller()->undoStack();
    const QStringList gridBefore = gridFiles();
    int triggersAtAbort = -1;
    // Made after what the watcher reads, so it goes first.
    QObject watch;
    connect(undo, &QUndoStack::indexChanged, &watch, [&] {
        if (stored() == 40 && triggersAtAbort < 0) {
            triggersAtAbort = m_camera->virtualCamera()->triggerCount();
            // The user's click comes through the event loop.
            QTimer::singleShot(0, this,
                               [this] { QTest::mouseClick(button(QStringLiteral("Abort Capture")), Qt::LeftButton); });
        }
    });
    startAndWait(40000);
    ZvTurntableSequence *sequence = m_window->objectProject()->captureSequence;
    QCOMPARE(sequence->seqState(), ZvTurntableSequence::Aborted);
    QCOMPARE(status(), QStringLiteral("Aborted"));
    QCOMPARE(m_camera->virtualCamera()->triggerCount(), triggersAtAbort);
    QTRY_VERIFY(button(QStringLiteral("Start Capture"))->isEnabled());

    const QStringList grid = gridFiles();
    for (int k = 0; k < grid.size(); ++k)
        QCOMPARE(grid.at(k), k < 40 ? cellName(k % 36, k / 36) : gridBefore.at(k));
    // A shot that comes late is dropped: no file, no step.
    const QStringList filesAfterAbort = QDir(m_folder->path()).entryList(QDir::Files);
    m_camera->virtualCamera()->externalShot();
    QTest::qWait(500);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), filesAfterAbort);
    QCOMPARE(stored(), 40);
    QCOMPARE(gridFiles(), grid);
}

// The table falls silent at its 30th move: the script's error, then the run's.
void TestCaptureRun::silentTable()
{
    TmclSimulator table;
    openTopShowRun(table);
    if (QTest::currentTestFailed())
        return;
    QUndoStack *undo = m_window->controller()->undoStack();
    // Made after what the watcher reads, so it goes first.
    QObject watch;
    connect(undo, &QUndoStack::indexChanged, &watch, [&] {
        if (stored() == 30)
            table.silent = true;
    });
    const int lines = m_window->captureLog().size();
    startAndWait(40000);
    QCOMPARE(m_window->objectProject()->captureSequence->seqState(), ZvTurntableSequence::Aborted);
    const QStringList log = m_window->captureLog().mid(lines);
    const qsizetype scriptError = log.indexOf(QStringLiteral("Error on move table"));
    QVERIFY2(scriptError >= 0, qPrintable(log.join('\n')));
    QVERIFY(log.indexOf(QStringLiteral("Could not move table")) > scriptError);
    QVERIFY2(stored() == 30, qPrintable(log.join('\n')));
    QCOMPARE(gridFiles().at(29), cellName(29, 0));
}

// StageOnAir fires the camera itself: the shots come from outside, and the view follows the table.
void TestCaptureRun::quickShoot()
{
    StageOnAirSimulator table;
    ZvPtpVirtualCamera *device = m_camera->virtualCamera().get();
    table.linkCamera([device] { device->externalShot(); });
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", table.path().toLocal8Bit());
    QSettings().setValue(QStringLiteral("turntable/settings/stageonair/port"),
                         QStringLiteral("\"%1\"").arg(table.path()));
    QSettings().setValue(QStringLiteral("capture/triggermode"), 1);
    openProject(24, 1);
    connectTable(QStringLiteral("stageonair.qs"));
    connectCamera();
    QPushButton *quick = button(QStringLiteral("Start Quick Shoot"));
    QVERIFY(quick && quick->isVisible() && quick->isEnabled());
    m_scope->boxes.clear();
    QTest::mouseClick(quick, Qt::LeftButton);
    // The trigger-cable reminder came first.
    QCOMPARE(m_scope->boxes.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->objectProject()->captureSequence->seqState(), ZvTurntableSequence::Finished,
                              30000);
    QCOMPARE(table.shots(), 24);
    QCOMPARE(device->shotCount() - m_shotsBefore, 24);
    QStringList expected;
    for (int column = 0; column < 24; ++column)
        expected << QStringLiteral("image_%1.jpg").arg(column, 3, 10, QLatin1Char('0'));
    QCOMPARE(gridFiles(), expected);
    for (int k = 0; k < 24; ++k)
        QVERIFY(readTestFile(m_folder->filePath(expected.at(k))) == device->imageBytes(m_shotsBefore + k + 1));
    QCOMPARE(m_dock->turntableView()->tablePos().column(), 24);
    QCOMPARE(m_dock->turntableView()->progressText(), QStringLiteral("100.0 %"));
    QTRY_VERIFY(button(QStringLiteral("Start Capture"))->isEnabled());
}

void TestCaptureRun::quickShootShort_data()
{
    QTest::addColumn<int>("delivered");
    QTest::newRow("no picture") << 0;
    QTest::newRow("20 of 24") << 20;
}

// The table fires every shot, but pictures stop coming: the run fails naming what is missing and
// keeps what came.
void TestCaptureRun::quickShootShort()
{
    QFETCH(int, delivered);
    StageOnAirSimulator table;
    ZvPtpVirtualCamera *device = m_camera->virtualCamera().get();
    int fired = 0;
    table.linkCamera([device, delivered, &fired] {
        if (++fired <= delivered)
            device->externalShot();
    });
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", table.path().toLocal8Bit());
    QSettings().setValue(QStringLiteral("turntable/settings/stageonair/port"),
                         QStringLiteral("\"%1\"").arg(table.path()));
    QSettings().setValue(QStringLiteral("capture/triggermode"), 1);
    openProject(24, 1);
    connectTable(QStringLiteral("stageonair.qs"));
    connectCamera();
    m_stepsBefore = m_window->controller()->undoStack()->count();
    // The run's wait for a next picture, shortened once the run exists (while the table turns).
    ZvTurntableSequence *before = m_window->objectProject()->captureSequence;
    QTimer shorten;
    connect(&shorten, &QTimer::timeout, &shorten, [&] {
        ZvTurntableSequence *sequence = m_window->objectProject()->captureSequence;
        if (sequence && sequence != before)
            sequence->quickShootWaitPasses = 50;
    });
    shorten.start(1);
    const int lines = m_window->captureLog().size();
    QTest::mouseClick(button(QStringLiteral("Start Quick Shoot")), Qt::LeftButton);
    QPointer<ZvTurntableSequence> sequence = m_window->objectProject()->captureSequence;
    QVERIFY(sequence && sequence != before);
    QTRY_COMPARE_WITH_TIMEOUT(sequence->seqState(), ZvTurntableSequence::Aborted, 30000);
    shorten.stop();
    QCOMPARE(table.shots(), 24);
    const QStringList log = m_window->captureLog().mid(lines);
    const QString message =
        QStringLiteral("%1 of 24 pictures arrived; missing: cells %2/1 to 24/1").arg(delivered).arg(delivered + 1);
    QVERIFY2(log.contains(message), qPrintable(log.join('\n')));
    QCOMPARE(stored(), delivered);
    const QStringList grid = gridFiles();
    for (int column = 0; column < delivered; ++column)
        QCOMPARE(grid.at(column), QStringLiteral("image_%1.jpg").arg(column, 3, 10, QLatin1Char('0')));
    QVERIFY(!m_dock->turntableView()->progressText().startsWith(QLatin1Char('-')));
    QTRY_VERIFY(button(QStringLiteral("Start Capture"))->isEnabled());
}

// Manual trigger with a watched folder in copy mode: files written in chunks land whole, in turn;
// the sidecar and the raw half of each shot stay in the folder and take no cell.
void TestCaptureRun::watchedFolder()
{
    QTemporaryDir watched;
    QSettings settings;
    settings.setValue(QStringLiteral("capture/triggermode"), 2);
    settings.setValue(QStringLiteral("capture/downloadmode"), 1);
    settings.setValue(QStringLiteral("capture/foldermode"), 1);
    settings.setValue(QStringLiteral("capture/watchedfolder"), watched.path());
    openProject(12, 1);
    connectTable(QStringLiteral("manual.qs"));
    QTest::mouseClick(button(QStringLiteral("Start Capture")), Qt::LeftButton);
    QPointer<ZvTurntableSequence> sequence = m_window->objectProject()->captureSequence;
    QVERIFY(sequence);
    sequence->fileTimer.setInterval(100);
    QList<QByteArray> written;
    for (int k = 0; k < 12; ++k) {
        QTRY_COMPARE_WITH_TIMEOUT(sequence->seqState(), ZvTurntableSequence::DownloadImage, 10000);
        QCOMPARE(sequence->imagePosition.column(), k);
        const QString stem = watched.filePath(QStringLiteral("DSC_%1.").arg(k, 4, 10, QLatin1Char('0')));
        QVERIFY(writeTestFile(stem + QStringLiteral("NEF"), QByteArray(4096, 'r')));
        QVERIFY(writeTestFile(stem + QStringLiteral("xmp"), QByteArrayLiteral("<x:xmpmeta/>")));
        QByteArray whole = ZvPtpVirtualCamera::drawJpeg(k + 1, 320, 240);
        whole.append(QByteArray(256 * 1024, char(k)));
        written << whole;
        QFile out(watched.filePath(QStringLiteral("DSC_%1.JPG").arg(k, 4, 10, QLatin1Char('0'))));
        QVERIFY(out.open(QIODevice::WriteOnly));
        const qsizetype chunk = whole.size() / 4;
        for (int part = 0; part < 4; ++part) {
            out.write(whole.mid(part * chunk, part == 3 ? -1 : chunk));
            out.flush();
            QTest::qWait(30);
        }
        out.close();
        QTRY_VERIFY_WITH_TIMEOUT(sequence->imagePosition.column() > k || runEnded(sequence), 10000);
    }
    QTRY_COMPARE(sequence->seqState(), ZvTurntableSequence::Finished);
    const QStringList grid = gridFiles();
    for (int k = 0; k < 12; ++k) {
        QCOMPARE(grid.at(k), QStringLiteral("image_%1.jpg").arg(k, 3, 10, QLatin1Char('0')));
        QVERIFY2(readTestFile(m_folder->filePath(grid.at(k))) == written.at(k), qPrintable(grid.at(k)));
    }
    // Copied: the watched folder keeps what was written, the files that are no pictures too.
    QCOMPARE(QDir(watched.path()).entryList(QDir::Files).size(), 36);
    QCOMPARE(QDir(m_folder->path()).entryList({ QStringLiteral("*.xmp"), QStringLiteral("*.NEF") }).size(), 0);
}

// A transfer that stops halfway for good: the Capture Log names the file, it takes no cell, and
// the next whole picture takes the cell instead.
void TestCaptureRun::watchedFolderIncompleteFile()
{
    QTemporaryDir watched;
    QSettings settings;
    settings.setValue(QStringLiteral("capture/triggermode"), 2);
    settings.setValue(QStringLiteral("capture/downloadmode"), 1);
    settings.setValue(QStringLiteral("capture/foldermode"), 1);
    settings.setValue(QStringLiteral("capture/watchedfolder"), watched.path());
    openProject(3, 1);
    connectTable(QStringLiteral("manual.qs"));
    m_stepsBefore = m_window->controller()->undoStack()->count();
    const int lines = m_window->captureLog().size();
    QTest::mouseClick(button(QStringLiteral("Start Capture")), Qt::LeftButton);
    QPointer<ZvTurntableSequence> sequence = m_window->objectProject()->captureSequence;
    QVERIFY(sequence);
    sequence->fileTimer.setInterval(100);
    sequence->fileGiveUpTime = 1000;
    QTRY_COMPARE_WITH_TIMEOUT(sequence->seqState(), ZvTurntableSequence::DownloadImage, 10000);
    const QByteArray whole = ZvPtpVirtualCamera::drawJpeg(5, 320, 240);
    QVERIFY(writeTestFile(watched.filePath(QStringLiteral("DSC_0003.JPG")), whole.left(whole.size() / 2)));
    const QString report = QStringLiteral("DSC_0003.JPG is incomplete or not a picture");
    QTRY_VERIFY2_WITH_TIMEOUT(m_window->captureLog().mid(lines).contains(report), qPrintable(logText()), 10000);
    QDialog *log = m_window->captureLogWindow();
    QVERIFY(log && log->isVisible());
    QCOMPARE(status(), QStringLiteral("Download Image (1/1)"));
    QCOMPARE(gridFiles().at(0), QString());
    QCOMPARE(stored(), 0);
    QVERIFY(writeTestFile(watched.filePath(QStringLiteral("DSC_0004.JPG")), whole));
    QTRY_COMPARE_WITH_TIMEOUT(gridFiles().at(0), QStringLiteral("image_000.jpg"), 10000);
    QCOMPARE(readTestFile(m_folder->filePath(QStringLiteral("image_000.jpg"))), whole);
    QCOMPARE(stored(), 1);
    QTest::mouseClick(button(QStringLiteral("Abort Capture")), Qt::LeftButton);
    QTRY_VERIFY(runEnded(sequence));
}

int main(int argc, char **argv) { return runCaptureTests<TestCaptureRun>(argc, argv); }

#include "tst_capturerun.moc"
