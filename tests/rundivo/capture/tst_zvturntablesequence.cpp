// Capture runs: the sequence's states and transitions driven by fixture table scripts in the
// script host, the virtual PTP cameras, and what each captured image does to the project.
#include "capture/zvcapturerecovery.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablesequence.h"

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/zvcameralist.h"
#include "capturetesting.h"
#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "support/projecttesting.h"
#include "support/undotesting.h"

#include <QImage>
#include <QJSEngine>
#include <QMetaEnum>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixture table scripts, put together from named entries. Every entry records its call.
QByteArray tableScript(const QStringList &entries)
{
    QByteArray text = "var calls = [];\n"
                      "function exStart(c, r) { calls.push('start ' + c + ' ' + r); return true; }\n";
    for (const QString &entry : entries) {
        if (entry == QLatin1String("step"))
            text += "function exStep() { calls.push('step'); return true; }\n";
        else if (entry == QLatin1String("stepFails"))
            text += "function exStep() { calls.push('step'); return false; }\n";
        else if (entry == QLatin1String("moveTo"))
            text += "function exMoveTo(c, r) { calls.push('moveTo ' + c + ' ' + r); return true; }\n";
        else if (entry == QLatin1String("moveToFails"))
            text += "function exMoveTo(c, r) { calls.push('moveTo ' + c + ' ' + r); return false; }\n";
        else if (entry == QLatin1String("trigger"))
            text += "function exTriggerCamera() { calls.push('trigger'); return true; }\n";
        else if (entry == QLatin1String("triggerFails"))
            text += "function exTriggerCamera() { calls.push('trigger'); return false; }\n";
        else if (entry == QLatin1String("quick"))
            text += "function exQuickShoot(c, r) { calls.push('quick ' + c + ' ' + r); return true; }\n";
        else if (entry == QLatin1String("quickRefuses"))
            text += "function exQuickShoot(c, r) { calls.push('quick ' + c + ' ' + r); return false; }\n";
        else
            text += entry.toUtf8() + '\n';
    }
    return text;
}

QList<ZvPtpCameraControlUsb *> ptpCameras()
{
    QList<ZvPtpCameraControlUsb *> out;
    for (ZvCameraControl *camera : cameraList.allCameras())
        if (auto *ptp = qobject_cast<ZvPtpCameraControlUsb *>(camera))
            out << ptp;
    return out;
}

QString stateName(int state)
{
    return QString::fromLatin1(QMetaEnum::fromType<ZvTurntableSequence::States>().valueToKey(state));
}

// One capture rig: a project with a file in a temporary folder, its controller, a script host
// running a fixture script, and a sequence over them with every signal recorded in order.
struct Rig
{
    explicit Rig(const QStringList &entries, int columns = 3, int rows = 1, int states = 1)
    {
        controller.reset(new ZvObjectProjectController);
        ZvObjectProjectSPtr project = controller->project();
        const auto loaded = project->load(QStringLiteral(":/resources/new_project.rdvx"), {});
        QTest::qVerify(loaded.ok(), "load", qPrintable(loaded.error()), __FILE__, __LINE__);
        project->init(columns, rows, states, 1);
        projectFile = dir.filePath(QStringLiteral("p.rdvx"));
        const auto saved = project->save(projectFile, {});
        QTest::qVerify(saved.ok(), "save", qPrintable(saved.error()), __FILE__, __LINE__);
        controller->clearUndoStack();
        captureFolder = dir.filePath(QStringLiteral("capture"));
        QDir().mkpath(captureFolder);
        host.loadScript(scripts.write(QStringLiteral("table.qs"), tableScript(entries)));
    }
    ~Rig() { sequence.reset(); }

    ZvTurntableSequence *make(const QList<ZvCameraControl *> &cameras = {})
    {
        sequence.reset(new ZvTurntableSequence(controller, cameras, &host));
        ZvTurntableSequence *s = sequence.get();
        const ZvObjectProjectSPtr project = controller->project();
        s->setRange(project->columns, project->rows, 1);
        s->setOffset(0, 0, 0);
        s->preTriggerDelay = 0;
        s->postTriggerDelay = 0;
        s->captureFolder = captureFolder;
        s->renamePattern = project->buildCapturePattern();
        QObject::connect(s, &ZvTurntableSequence::messageLog, s, [this](const QString &line) {
            if (line.startsWith(QLatin1String("State: ")))
                events << line;
            else
                messages << line;
        });
        QObject::connect(s, &ZvTurntableSequence::errorLog, s, [this](const QString &line) {
            errors << line;
            events << QStringLiteral("error ") + line;
        });
        QObject::connect(s, &ZvTurntableSequence::stateChanged, s,
                         [this](ZvTurntableSequence::States st) { signalled << stateName(st); });
        QObject::connect(s, &ZvTurntableSequence::finished, s, [this] { events << QStringLiteral("finished"); });
        QObject::connect(s, &ZvTurntableSequence::aborted, s, [this] { events << QStringLiteral("aborted"); });
        QObject::connect(s, &ZvTurntableSequence::currentImageChanged, s,
                         [this](int c, int r, int st) { images << QStringLiteral("%1,%2,%3").arg(c).arg(r).arg(st); });
        QObject::connect(s, &ZvTurntableSequence::currentTableChanged, s,
                         [this](int c, int r, int st) { tables << QStringLiteral("%1,%2,%3").arg(c).arg(r).arg(st); });
        return s;
    }

    // The folder another program writes the shots into.
    QDir watchedFolder() const
    {
        const QDir folder(dir.filePath(QStringLiteral("watched")));
        QDir().mkpath(folder.path());
        return folder;
    }
    // A run that takes what another program writes into the watched folder, a shot at a time as
    // the user fires them, each file looked at soon after it holds still.
    ZvTurntableSequence *watchFolder(int folderMode)
    {
        ZvTurntableSequence *s = make();
        s->downloadMode = 1;
        s->triggerMode = 2;
        s->folderMode = folderMode;
        s->postTriggerDelay = 60000;
        s->fileTimer.setInterval(50);
        s->fileQuietTime = 300;
        s->setWatchedFolder(watchedFolder().path());
        s->start();
        return s;
    }
    QString calls() { return host.scriptEngine()->evaluate(QStringLiteral("calls.join(', ')")).toString(); }
    bool ended() const
    {
        return sequence->seqState() == ZvTurntableSequence::Finished ||
               sequence->seqState() == ZvTurntableSequence::Aborted;
    }
    ZvObjectProjectSPtr project() const { return controller->project(); }
    QString gridFile(int index) const { return project()->image(index)->fileName; }

    QTemporaryDir dir;
    ScriptFolder scripts;
    QSharedPointer<ZvObjectProjectController> controller;
    ZvTurntableControl host;
    std::unique_ptr<ZvTurntableSequence> sequence;
    QString projectFile;
    QString captureFolder;
    QStringList events;
    QStringList messages;
    QStringList errors;
    QStringList signalled;
    QStringList images;
    QStringList tables;
};

// A small picture in a format of the image library, as its writer makes it.
QByteArray encodedPicture(const QString &suffix)
{
    QImage drawn(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            drawn.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) & 0xFF));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.") + suffix);
    ZvImage image(drawn);
    if (!image.save(path, {}))
        return {};
    return readTestFile(path);
}

// The state lines among the recorded events.
QStringList stateLines(const QStringList &events)
{
    QStringList out;
    for (const QString &event : events)
        if (event.startsWith(QLatin1String("State: ")))
            out << event;
    return out;
}

QStringList states(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << QStringLiteral("State: ") + text;
    return out;
}

} // namespace

class TestZvTurntableSequence : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void transitions_data();
    void transitions();
    void listenersSeeStateBeforeAction();
    void firstTriggerWithoutPreTriggerDelay();
    void pausing();
    void singleStep();
    void secondAbort();
    void abortedIsFinal();
    void stateTexts();
    void quickShoot_data();
    void quickShoot();
    void reshoot();
    void abortDuringMove();
    void imageInsideTrigger();
    void hostDeletedDuringRun_data();
    void hostDeletedDuringRun();
    void cameraUnpluggedDuringRun();

    void downloads_data();
    void downloads();
    void earlierPicturesKept_data();
    void earlierPicturesKept();
    void intake_data();
    void intake();
    void interleave();
    void quickShootStoresEveryImage();
    void patternFollowsTheProject();
    void imageSequenceInput();
    void undoGivesBackTheProject();
    void thumbnailOnThePool();
    void durableBeforeTheGrid_data();
    void durableBeforeTheGrid();
    void quickShootReturnsAfterItsStores();
    void deletedRunKeepsItsPictures();
    void storeFailures_data();
    void storeFailures();
    void overwriteFailureKeepsOldImage();
    void killedRunRecovered();
    void recordPerProjectObject();
    void recordOfAnotherRun_data();
    void recordOfAnotherRun();
    void watchedFolder_data();
    void watchedFolder();
    void watchedFileReadiness();
    void onePicturePerCell_data();
    void onePicturePerCell();
    void anotherPictureUnderATakenName_data();
    void anotherPictureUnderATakenName();
    void secondNameIsNoRename();
    void readsWhole_data();
    void readsWhole();
    void partlyWrittenFile_data();
    void partlyWrittenFile();
    void pictureNeverArrives_data();
    void pictureNeverArrives();
    void lastPicturesAfterTheTable();

private:
    std::unique_ptr<ProjectTestScope> m_scope;
    ZvPtpCameraControlUsb *m_camera = nullptr;
    ZvPtpCameraControlUsb *m_second = nullptr;
    ZvPtpCameraControlUsb *m_unplugged = nullptr;
};

void TestZvTurntableSequence::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp,ptp-canon,ptp-nikon-d200");
    cameraList.refresh();
    const QList<ZvPtpCameraControlUsb *> cameras = ptpCameras();
    QCOMPARE(cameras.size(), 3);
    for (ZvPtpCameraControlUsb *camera : cameras) {
        switch (camera->virtualCamera()->profile()) {
        case ZvPtpVirtualCamera::Profile::Generic: m_camera = camera; break;
        case ZvPtpVirtualCamera::Profile::Canon: m_second = camera; break;
        default: m_unplugged = camera; break;
        }
    }
    QVERIFY(m_camera && m_second && m_unplugged);
    for (ZvPtpCameraControlUsb *camera : cameras) {
        camera->setTimeouts(2000, 500);
        QVERIFY(camera->openSession());
        QTRY_VERIFY(camera->sessionReady());
    }
}

void TestZvTurntableSequence::init() { ZvScriptWatchdog::instance()->setLimit(10000); }

void TestZvTurntableSequence::cleanup()
{
    for (ZvPtpCameraControlUsb *camera : { m_camera, m_second }) {
        if (!camera)
            continue;
        camera->virtualCamera()->refuseTrigger(0, 0);
        camera->virtualCamera()->setNeverDeliver(false);
        camera->virtualCamera()->setFilename(QStringLiteral("DSC_%1.JPG"));
    }
}

// One row per transition of a run: the ordered state lines, the errors, the script calls, the
// camera shots, the image and table positions signalled, and the end.
void TestZvTurntableSequence::transitions_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("triggerMode");
    QTest::addColumn<int>("downloadMode");
    QTest::addColumn<bool>("interleaved");
    QTest::addColumn<QString>("cameras");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<int>("shots");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QStringList>("tables");

    const QStringList oneImage = { "Capturing Image (1/1)", "Download Image (1/1)", "Capture Pause" };
    const QStringList threeColumns =
        states({ "Start", "Capturing Image (1/1)", "Download Image (1/1)", "Capture Pause", "Moving (1/1)",
                 "Move Pause", "Capturing Image (2/1)", "Download Image (2/1)", "Capture Pause", "Moving (2/1)",
                 "Move Pause", "Capturing Image (3/1)", "Download Image (3/1)", "Capture Pause", "Moving (3/1)",
                 "Finished" }) +
        QStringList{ "finished" };
    // The last move takes the table past its range, back to column 0.
    const QStringList three = { "1,0,0", "2,0,0", "0,0,1" };
    const QStringList none;

    QTest::newRow("step table, camera trigger and download")
        << QStringList{ "step" } << 0 << 0 << false << "ptp" << threeColumns << "start 3 1, step, step, step" << 3
        << three << three;
    QTest::newRow("both entries: moved by step only")
        << QStringList{ "step", "moveTo" } << 0 << 0 << false << "ptp" << threeColumns << "start 3 1, step, step, step"
        << 3 << three << three;
    QTest::newRow("move-to only: first position at start, back to column 0 at the end")
        << QStringList{ "moveTo" } << 0 << 0 << false << "ptp" << threeColumns
        << "start 3 1, moveTo 0 0, moveTo 1 0, moveTo 2 0, moveTo 0 0" << 3 << three << three;
    QTest::newRow("move-to fails at start")
        << QStringList{ "moveToFails" } << 0 << 0 << false << "ptp"
        << (states({ "Start" }) + QStringList{ "error Could not move table", "State: Aborted", "aborted" })
        << "start 3 1, moveTo 0 0" << 0 << none << none;
    QTest::newRow("no move entry") << QStringList{} << 2 << 2 << false << ""
                                   << (states(QStringList{ "Start" } + oneImage) +
                                       QStringList{ "State: Moving (1/1)", "error Could not move table",
                                                    "State: Aborted", "aborted" })
                                   << "start 3 1" << 0 << QStringList{ "1,0,0" } << none;
    QTest::newRow("step fails") << QStringList{ "stepFails" } << 2 << 2 << false << ""
                                << (states(QStringList{ "Start" } + oneImage) +
                                    QStringList{ "State: Moving (1/1)", "error Could not move table", "State: Aborted",
                                                 "aborted" })
                                << "start 3 1, step" << 0 << QStringList{ "1,0,0" } << none;
    QTest::newRow("user triggers, manual download goes on at once")
        << QStringList{ "step" } << 2 << 2 << false << "ptp" << threeColumns << "start 3 1, step, step, step" << 0
        << three << three;
    QTest::newRow("user triggers, the camera's own shot is downloaded")
        << QStringList{ "step" } << 2 << 0 << false << "external" << threeColumns << "start 3 1, step, step, step" << 3
        << three << three;
    // No file ever comes: after the wait for the last pictures the run fails naming the cells.
    QTest::newRow("watched folder with interleave leaves Download Image at once")
        << QStringList{ "step" } << 2 << 1 << true << ""
        << (states({ "Start", "Capturing Image (1/1)", "Download Image (1/1)", "Capture Pause", "Moving (1/1)",
                     "Move Pause", "Capturing Image (2/1)", "Download Image (1/1)", "Capture Pause", "Moving (2/1)",
                     "Move Pause", "Capturing Image (3/1)", "Download Image (1/1)", "Capture Pause", "Moving (3/1)" }) +
            QStringList{ "error 0 of 3 pictures arrived; missing: cells 1/1 to 3/1", "State: Aborted", "aborted" })
        << "start 3 1, step, step, step" << 0 << none << three;
    QTest::newRow("table triggers") << QStringList{ "step", "trigger" } << 1 << 2 << false << "" << threeColumns
                                    << "start 3 1, trigger, step, trigger, step, trigger, step" << 0 << three << three;
    QTest::newRow("table trigger missing")
        << QStringList{ "step" } << 1 << 2 << false << ""
        << (states({ "Start", "Capturing Image (1/1)" }) +
            QStringList{ "error Unable to trigger the camera from the turntable", "State: Aborted", "aborted" })
        << "start 3 1" << 0 << none << none;
    QTest::newRow("table trigger fails after Download Image")
        << QStringList{ "step", "triggerFails" } << 1 << 2 << false << ""
        << (states({ "Start", "Capturing Image (1/1)", "Download Image (1/1)" }) +
            QStringList{ "error Error while triggering camera from the turntable", "State: Aborted", "aborted" })
        << "start 3 1, trigger" << 0 << none << none;
    QTest::newRow("null camera") << QStringList{ "step" } << 0 << 0 << false << "null"
                                 << (states({ "Start", "Capturing Image (1/1)" }) +
                                     QStringList{ "error No camera", "State: Aborted", "aborted" })
                                 << "start 3 1" << 0 << none << none;
    QTest::newRow("empty camera list: stays in Capturing Image")
        << QStringList{ "step" } << 0 << 0 << false << "" << states({ "Start", "Capturing Image (1/1)" }) << "start 3 1"
        << 0 << none << none;
    QTest::newRow("unknown trigger mode: stays in Capturing Image")
        << QStringList{ "step", "trigger" } << 3 << 2 << false << "ptp" << states({ "Start", "Capturing Image (1/1)" })
        << "start 3 1" << 0 << none << none;
    QTest::newRow("first of two cameras refuses: the second is not triggered")
        << QStringList{ "step" } << 0 << 0 << false << "refusing,ptp-canon"
        << (states({ "Start", "Capturing Image (1/1)", "Download Image (1/1)" }) +
            QStringList{ "error Error triggering camera", "State: Aborted", "aborted" })
        << "start 3 1" << 0 << none << none;
}

void TestZvTurntableSequence::transitions()
{
    QFETCH(QStringList, entries);
    QFETCH(int, triggerMode);
    QFETCH(int, downloadMode);
    QFETCH(bool, interleaved);
    QFETCH(QString, cameras);
    QFETCH(QStringList, events);
    QFETCH(QString, calls);
    QFETCH(int, shots);
    QFETCH(QStringList, images);
    QFETCH(QStringList, tables);

    QList<ZvCameraControl *> list;
    for (const QString &name : cameras.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("null"))
            list << nullptr;
        else if (name == QLatin1String("refusing")) {
            m_camera->virtualCamera()->refuseTrigger(m_camera->virtualCamera()->triggerCount() + 1, 0x2019);
            list << m_camera;
        } else
            list << (name == QLatin1String("ptp-canon") ? m_second : m_camera);
    }
    const int before = m_camera->virtualCamera()->shotCount() + m_second->virtualCamera()->shotCount();
    Rig rig(entries);
    ZvTurntableSequence *s = rig.make(list);
    s->triggerMode = triggerMode;
    s->downloadMode = downloadMode;
    s->interleaved = interleaved;
    s->quickShootWaitPasses = 20;
    if (cameras == QLatin1String("external")) {
        // The user fires the camera by hand once the run waits for the picture.
        connect(s, &ZvTurntableSequence::stateChanged, s, [this](ZvTurntableSequence::States st) {
            if (st == ZvTurntableSequence::DownloadImage)
                m_camera->virtualCamera()->externalShot();
        });
    }
    s->start();
    const bool ends = events.last() == QLatin1String("finished") || events.last() == QLatin1String("aborted");
    if (ends) {
        QTRY_VERIFY_WITH_TIMEOUT(rig.ended(), 20000);
    } else {
        QTest::qWait(200);
        QCOMPARE(s->seqState(), ZvTurntableSequence::CapturingImage);
    }
    QTest::qWait(50);
    QCOMPARE(rig.events, events);
    QCOMPARE(rig.messages.filter(QStringLiteral("Please trigger the camera.")).size(),
             triggerMode == 2 ? int(stateLines(events).filter(QStringLiteral("Download Image")).size()) : 0);
    QCOMPARE(rig.calls(), calls);
    QCOMPARE(m_camera->virtualCamera()->shotCount() + m_second->virtualCamera()->shotCount() - before, shots);
    // Every state line had its signal, in the same order.
    QStringList signalledStates;
    for (QString line : stateLines(rig.events)) {
        line.remove(QStringLiteral("State: "));
        const int open = line.indexOf(QLatin1String(" ("));
        signalledStates << QString(open < 0 ? line : line.left(open)).remove(QLatin1Char(' '));
    }
    QCOMPARE(rig.signalled, signalledStates);
    QCOMPARE(rig.images, images);
    QCOMPARE(rig.tables, tables);
    // Camera downloads land in the grid, each as one undo step.
    QCOMPARE(rig.controller->undoStack()->count(), downloadMode == 0 ? shots : 0);
    if (downloadMode == 0 && shots == 3) {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rig.gridFile(i),
                     QDir(rig.captureFolder)
                         .filePath(QStringLiteral("DSC_%1.JPG").arg(before + i + 1, 4, 10, QLatin1Char('0'))));
    }
}

// A stateChanged listener sees each state before its action runs.
void TestZvTurntableSequence::listenersSeeStateBeforeAction()
{
    Rig rig({ "step", "trigger" });
    ZvTurntableSequence *s = rig.make();
    s->triggerMode = 1;
    s->downloadMode = 2;
    QStringList seen;
    connect(s, &ZvTurntableSequence::stateChanged, s,
            [&](ZvTurntableSequence::States st) { seen << stateName(st) + " " + rig.calls(); });
    s->start();
    QTRY_VERIFY(rig.ended());
    QCOMPARE(seen.mid(0, 6), (QStringList{ "Start start 3 1", "CapturingImage start 3 1", "DownloadImage start 3 1",
                                           "CapturePause start 3 1, trigger", "Moving start 3 1, trigger",
                                           "MovePause start 3 1, trigger, step" }));
}

// The first image is taken right after Start: with a pre-trigger delay longer than the test, the
// first trigger still comes, and the second waits for the delay.
void TestZvTurntableSequence::firstTriggerWithoutPreTriggerDelay()
{
    Rig rig({ "step", "trigger" });
    ZvTurntableSequence *s = rig.make();
    s->triggerMode = 1;
    s->downloadMode = 2;
    s->preTriggerDelay = 60000;
    s->start();
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::MovePause);
    QTest::qWait(100);
    QCOMPARE(rig.calls(), QStringLiteral("start 3 1, trigger, step"));
    QCOMPARE(s->seqState(), ZvTurntableSequence::MovePause);
    s->abort();
}

void TestZvTurntableSequence::pausing()
{
    {
        // A pause during Capture Pause: the delay runs out, Moving is parked, resume moves.
        Rig rig({ "step" });
        ZvTurntableSequence *s = rig.make();
        s->triggerMode = 2;
        s->downloadMode = 2;
        s->postTriggerDelay = 100;
        connect(s, &ZvTurntableSequence::stateChanged, s, [s](ZvTurntableSequence::States st) {
            if (st == ZvTurntableSequence::CapturePause)
                s->pause();
        });
        s->start();
        QTRY_COMPARE(s->seqState(), ZvTurntableSequence::Paused);
        QCOMPARE(s->nextSeqState(), ZvTurntableSequence::Moving);
        QCOMPARE(rig.calls(), QStringLiteral("start 3 1"));
        QCOMPARE(rig.events.last(), QStringLiteral("State: Moving (1/1)"));
        QTest::qWait(150);
        QCOMPARE(rig.calls(), QStringLiteral("start 3 1"));
        disconnect(s, &ZvTurntableSequence::stateChanged, s, nullptr);
        s->resume();
        QTRY_VERIFY(rig.ended());
        QCOMPARE(rig.calls(), QStringLiteral("start 3 1, step, step, step"));
        QCOMPARE(s->seqState(), ZvTurntableSequence::Finished);
    }
    {
        // Pause and resume before any state change: nothing parked, the run goes on.
        Rig rig({ "step" });
        ZvTurntableSequence *s = rig.make();
        s->triggerMode = 2;
        s->downloadMode = 2;
        s->start();
        s->pause();
        s->resume();
        QTRY_VERIFY(rig.ended());
        QVERIFY(!rig.signalled.contains(QStringLiteral("Paused")));
        QCOMPARE(s->seqState(), ZvTurntableSequence::Finished);
    }
    {
        // Two state changes while paused keep the first.
        Rig rig({ "step" });
        ZvTurntableSequence *s = rig.make();
        s->pause();
        s->stateChange(ZvTurntableSequence::Moving);
        s->stateChange(ZvTurntableSequence::CapturePause);
        QCOMPARE(s->seqState(), ZvTurntableSequence::Paused);
        QCOMPARE(s->nextSeqState(), ZvTurntableSequence::Moving);
        QCOMPARE(rig.signalled, QStringList{ "Paused" });
    }
}

void TestZvTurntableSequence::singleStep()
{
    {
        // From Paused: on to the next move, then paused with Move Pause parked.
        Rig rig({ "step" });
        ZvTurntableSequence *s = rig.make();
        s->triggerMode = 2;
        s->downloadMode = 2;
        s->pause();
        s->start();
        QCOMPARE(s->seqState(), ZvTurntableSequence::Paused);
        QCOMPARE(s->nextSeqState(), ZvTurntableSequence::Start);
        s->singleStep();
        QTRY_COMPARE(s->seqState(), ZvTurntableSequence::Paused);
        QCOMPARE(s->nextSeqState(), ZvTurntableSequence::MovePause);
        QCOMPARE(rig.calls(), QStringLiteral("start 3 1, step"));
        QTest::qWait(50);
        QCOMPARE(rig.calls(), QStringLiteral("start 3 1, step"));
    }
    {
        // While running: Move Pause at once, one image, one move, paused.
        Rig rig({ "step", "trigger" });
        ZvTurntableSequence *s = rig.make();
        s->triggerMode = 1;
        s->downloadMode = 2;
        s->postTriggerDelay = 60000;
        s->start();
        QTRY_COMPARE(s->seqState(), ZvTurntableSequence::CapturePause);
        s->postTriggerDelay = 0;
        s->singleStep();
        QCOMPARE(s->seqState(), ZvTurntableSequence::MovePause);
        QTRY_COMPARE(s->seqState(), ZvTurntableSequence::Paused);
        QCOMPARE(s->nextSeqState(), ZvTurntableSequence::MovePause);
        QCOMPARE(rig.calls(), QStringLiteral("start 3 1, trigger, trigger, step"));
    }
}

void TestZvTurntableSequence::secondAbort()
{
    Rig rig({ "step" });
    ZvTurntableSequence *s = rig.make();
    s->abort();
    s->abort();
    QCOMPARE(rig.events, (QStringList{ "State: Aborted", "aborted", "aborted" }));
}

// A delay timer still pending after an abort does nothing; after a pause its change parks.
void TestZvTurntableSequence::abortedIsFinal()
{
    for (const bool abort : { true, false }) {
        Rig rig({ "step" });
        ZvTurntableSequence *s = rig.make();
        s->triggerMode = 2;
        s->downloadMode = 2;
        s->postTriggerDelay = 100;
        s->start();
        QTRY_COMPARE(s->seqState(), ZvTurntableSequence::CapturePause);
        abort ? s->abort() : s->pause();
        QTest::qWait(200);
        if (!abort)
            QTRY_COMPARE(s->seqState(), ZvTurntableSequence::Paused);
        QCOMPARE(rig.calls(), QStringLiteral("start 3 1"));
        QCOMPARE(s->seqState(), abort ? ZvTurntableSequence::Aborted : ZvTurntableSequence::Paused);
        QCOMPARE(s->nextSeqState(), abort ? ZvTurntableSequence::Unknown : ZvTurntableSequence::Moving);
        s->resume();
        if (abort) {
            QTest::qWait(50);
            QCOMPARE(rig.calls(), QStringLiteral("start 3 1"));
        } else {
            QTRY_COMPARE(rig.calls(), QStringLiteral("start 3 1, step, step, step"));
        }
    }
}

void TestZvTurntableSequence::stateTexts()
{
    Rig rig({ "step" });
    ZvTurntableSequence *s = rig.make();
    QCOMPARE(s->stateAsString(0), QStringLiteral("Unknown"));
    QCOMPARE(s->stateAsString(ZvTurntableSequence::Finished), QStringLiteral("Finished"));
    QCOMPARE(s->stateAsString(12), QString());
    rig.host.tablePosition.setPos(1, 0, 0);
    s->imagePosition.setPos(2, 0, 0);
    QCOMPARE(s->stateAsString(ZvTurntableSequence::Moving), QStringLiteral("Moving (2/1)"));
    QCOMPARE(s->stateAsString(ZvTurntableSequence::DownloadImage), QStringLiteral("Download Image (3/1)"));
}

void TestZvTurntableSequence::quickShoot_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("downloadMode");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("images");

    QTest::newRow("manual download: past the end at once") << "quick" << 2 << QStringList{} << QStringList{ "3,0,0" };
    QTest::newRow("the script refuses") << "quickRefuses" << 2 << QStringList{ "Unable to activate quick shoot." }
                                        << QStringList{};
    QTest::newRow("no image comes: the run fails naming the cells")
        << "quick" << 0 << QStringList{ "0 of 3 pictures arrived; missing: cells 1/1 to 3/1" } << QStringList{};
}

void TestZvTurntableSequence::quickShoot()
{
    QFETCH(QString, script);
    QFETCH(int, downloadMode);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, images);
    Rig rig({ "step", script });
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->downloadMode = downloadMode;
    s->quickShootWaitPasses = 20;
    s->quickShoot();
    // Pictures missing at the end fail the run.
    const bool failed = errors.value(0).contains(QLatin1String("missing"));
    QCOMPARE(s->seqState(), failed ? ZvTurntableSequence::Aborted : ZvTurntableSequence::Finished);
    QCOMPARE(rig.calls(), QStringLiteral("quick 3 1"));
    QCOMPARE(rig.errors, errors);
    QCOMPARE(rig.images, images);
    QCOMPARE(stateLines(rig.events), states({ "Download Image (1/1)", failed ? "Aborted" : "Finished" }));
    QTRY_COMPARE(rig.events.last(), failed ? QStringLiteral("aborted") : QStringLiteral("finished"));
}

// A reshoot takes one image and ends paused with Finished parked; resume finishes it.
void TestZvTurntableSequence::reshoot()
{
    Rig rig({ "step", "moveTo", "trigger" });
    ZvTurntableSequence *s = rig.make();
    s->triggerMode = 1;
    s->downloadMode = 2;
    QVERIFY(QMetaObject::invokeMethod(s, "reshoot", Q_ARG(int, 1), Q_ARG(int, 0), Q_ARG(int, 0)));
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::Paused);
    QCOMPARE(s->nextSeqState(), ZvTurntableSequence::Finished);
    QCOMPARE(rig.calls(), QStringLiteral("moveTo 1 0, trigger"));
    QCOMPARE(rig.tables, QStringList{ "1,0,0" });
    QVERIFY(!rig.events.contains(QStringLiteral("finished")));
    s->resume();
    QTRY_COMPARE(rig.events.last(), QStringLiteral("finished"));
    QCOMPARE(s->seqState(), ZvTurntableSequence::Finished);
}

// An abort clicked while the script moves and processes events ends the run after that move.
void TestZvTurntableSequence::abortDuringMove()
{
    Rig rig({ "var stop = false;",
              "function exStep() { calls.push('step'); var t = Date.now(); "
              "while (!stop && Date.now() - t < 5000) host.processEvents(); calls.push('moved'); return true; }" });
    ZvTurntableSequence *s = rig.make();
    s->triggerMode = 2;
    s->downloadMode = 2;
    connect(s, &ZvTurntableSequence::stateChanged, s, [s, &rig](ZvTurntableSequence::States st) {
        if (st == ZvTurntableSequence::Moving)
            QTimer::singleShot(50, s, [s, &rig] {
                s->abort();
                rig.host.scriptEngine()->evaluate(QStringLiteral("stop = true"));
            });
    });
    s->start();
    QTRY_VERIFY(rig.ended());
    QTest::qWait(50);
    QCOMPARE(rig.calls(), QStringLiteral("start 3 1, step, moved"));
    QCOMPARE(s->seqState(), ZvTurntableSequence::Aborted);
    QVERIFY(rig.tables.isEmpty());
    QVERIFY(rig.errors.isEmpty());
}

// An image delivered while the trigger call still runs finds the run in Download Image.
void TestZvTurntableSequence::imageInsideTrigger()
{
    Rig rig({ "step", "var delivered = false;",
              "function exTriggerCamera() { calls.push('trigger'); var t = Date.now(); "
              "while (!delivered && Date.now() - t < 5000) host.processEvents(); calls.push('returned'); "
              "return true; }" });
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->triggerMode = 1;
    s->downloadMode = 0;
    connect(s, &ZvTurntableSequence::stateChanged, s, [this](ZvTurntableSequence::States st) {
        // The table fires the camera: its shot arrives while the script still runs.
        if (st == ZvTurntableSequence::DownloadImage)
            QTimer::singleShot(0, m_camera, [this] { m_camera->takeImage(); });
    });
    QStringList atDelivery;
    connect(s, &ZvTurntableSequence::signalNewImage, s, [&](const QByteArray &, const QString &, int c) {
        atDelivery << QString::number(c) + " " + rig.calls();
        rig.host.scriptEngine()->evaluate(QStringLiteral("delivered = true"));
    });
    s->start();
    QTRY_VERIFY_WITH_TIMEOUT(!atDelivery.isEmpty(), 10000);
    QCOMPARE(atDelivery.first(), QStringLiteral("0 start 3 1, trigger"));
    QVERIFY(!rig.gridFile(0).isEmpty());
    s->abort();
}

// The host goes mid-run, between two uses or while its script runs and processes events (the
// host defers the engine's end until the call returns): the run ends at its next use of the host
// with the line for a missing host, never touching the freed host.
void TestZvTurntableSequence::hostDeletedDuringRun_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("triggerMode");
    QTest::addColumn<QString>("error");
    QTest::newRow("in Capture Pause") << "pause" << 2 << "No turn table";
    QTest::newRow("while its script moves the table") << "step" << 2 << "No turn table";
    QTest::newRow("while its script fires the camera")
        << "trigger" << 1 << "Unable to trigger the camera from the turntable";
}

void TestZvTurntableSequence::hostDeletedDuringRun()
{
    QFETCH(QString, when);
    QFETCH(int, triggerMode);
    QFETCH(QString, error);
    Rig rig({ "step" });
    // A script entry that waits, processing events, the way real tables wait for their device.
    const QString waits = QStringLiteral("{ var t = Date.now(); while (Date.now() - t < 5000) host.processEvents(); "
                                         "return true; }");
    QPointer<ZvTurntableControl> host = new ZvTurntableControl;
    host->loadScript(
        rig.scripts.write(QStringLiteral("t2.qs"),
                          tableScript({ when == QLatin1String("step") ? QStringLiteral("function exStep() ") + waits
                                                                      : QStringLiteral("step"),
                                        QStringLiteral("function exTriggerCamera() ") + waits })));
    ZvTurntableSequence sequence(rig.controller, {}, host);
    QStringList errors;
    connect(&sequence, &ZvTurntableSequence::errorLog, &sequence, [&](const QString &line) { errors << line; });
    sequence.triggerMode = triggerMode;
    // A table-fired shot waits for a download that never comes, so only the host can end the run.
    sequence.downloadMode = triggerMode == 1 ? 0 : 2;
    sequence.preTriggerDelay = 0;
    sequence.postTriggerDelay = when == QLatin1String("pause") ? 100 : 0;
    const ZvTurntableSequence::States doomed = when == QLatin1String("pause")  ? ZvTurntableSequence::CapturePause
                                               : when == QLatin1String("step") ? ZvTurntableSequence::Moving
                                                                               : ZvTurntableSequence::DownloadImage;
    connect(&sequence, &ZvTurntableSequence::stateChanged, &sequence, [&](ZvTurntableSequence::States st) {
        if (st == doomed)
            QTimer::singleShot(50, host.data(), [&host] { delete host.data(); });
    });
    sequence.start();
    QTRY_VERIFY_WITH_TIMEOUT(host.isNull(), 10000);
    QTRY_COMPARE(sequence.seqState(), ZvTurntableSequence::Aborted);
    QCOMPARE(errors, QStringList{ error });
    QCOMPARE(sequence.scriptHost(), nullptr);
}

// The camera leaves mid-run and the back-end deletes it: the run ends with "No camera".
void TestZvTurntableSequence::cameraUnpluggedDuringRun()
{
    Rig rig({ "step" });
    ZvTurntableSequence *s = rig.make({ m_unplugged });
    s->triggerMode = 2;
    s->downloadMode = 0;
    s->start();
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);
    QPointer<ZvPtpCameraControlUsb> gone = m_unplugged;
    m_unplugged->virtualCamera()->unplug();
    QTRY_VERIFY(gone.isNull());
    m_unplugged = nullptr;
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::Aborted);
    QCOMPARE(rig.errors, QStringList{ "No camera" });
    QCOMPARE(s->cameraList(), QList<ZvCameraControl *>{ nullptr });
}

// One camera shot per row: the camera's file name, the renaming, and where the file lands.
void TestZvTurntableSequence::downloads_data()
{
    QTest::addColumn<QString>("cameraName");
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("stored"); // inside the capture folder; empty: nothing stored
    QTest::addColumn<QString>("error");

    const QString byPattern = QStringLiteral("'image_'+ fill(column,3,'0') + '.jpg'");
    QTest::newRow("camera's name") << "DSC_1.JPG" << false << byPattern << "DSC_1.JPG"
                                   << "";
    QTest::newRow("renamed") << "DSC_1.JPG" << true << byPattern << "image_000.jpg"
                             << "";
    QTest::newRow("no name: the pattern's, even without renaming") << "" << false << byPattern << "image_000.jpg"
                                                                   << "";
    QTest::newRow("parent folder in the name: its last component") << "../x.jpg" << false << byPattern << "x.jpg"
                                                                   << "";
    QTest::newRow("absolute name: its last component") << "/tmp/x.jpg" << false << byPattern << "x.jpg"
                                                       << "";
    QTest::newRow("control character: the pattern's") << "a\nb.jpg" << false << byPattern << "image_000.jpg"
                                                      << "";
    QTest::newRow("dot dot: the pattern's") << ".." << false << byPattern << "image_000.jpg"
                                            << "";
    QTest::newRow("pattern with a sub-folder") << "" << true << "'set/' + fill(column,2,'0') + '.jpg'"
                                               << "set/00.jpg"
                                               << "";
    QTest::newRow("pattern fails") << "" << true << "nosuchname + '.jpg'"
                                   << ""
                                   << "Error in the file name pattern 'nosuchname + '.jpg'': ";
    QTest::newRow("pattern loops until stopped")
        << "" << true << "(function(){ for(;;){} })()"
        << ""
        << "Error in the file name pattern '(function(){ for(;;){} })()': Error: the pattern ran longer than";
    QTest::newRow("pattern leaves the folder") << "" << true << "'../../x.jpg'"
                                               << ""
                                               << "The file name '../../x.jpg' leaves the capture folder";
    QTest::newRow("absolute pattern name") << "" << true << "'/tmp/abs.jpg'"
                                           << ""
                                           << "The file name '/tmp/abs.jpg' leaves the capture folder";
    QTest::newRow("user-data title leaves the folder") << "" << true << "title + '.jpg'"
                                                       << ""
                                                       << "The file name '../../x.jpg' leaves the capture folder";
}

void TestZvTurntableSequence::downloads()
{
    QFETCH(QString, cameraName);
    QFETCH(bool, rename);
    QFETCH(QString, pattern);
    QFETCH(QString, stored);
    QFETCH(QString, error);

    Rig rig({ "step" });
    rig.project()->config->userdata->setTitle(QStringLiteral("../../x"));
    rig.project()->image(0)->fileName = QStringLiteral("former.jpg");
    m_camera->virtualCamera()->setFilename(cameraName);
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->renameFiles = rename;
    s->renamePattern = pattern;
    s->triggerMode = 0;
    s->downloadMode = 0;
    s->postTriggerDelay = 60000;
    s->start();
    QTRY_VERIFY_WITH_TIMEOUT(s->seqState() == ZvTurntableSequence::CapturePause || rig.ended(), 10000);
    const QDir capture(rig.captureFolder);
    if (stored.isEmpty()) {
        QCOMPARE(s->seqState(), ZvTurntableSequence::Aborted);
        QCOMPARE(rig.errors.size(), 1);
        QVERIFY2(rig.errors.first().startsWith(error), qPrintable(rig.errors.first()));
        QCOMPARE(rig.gridFile(0), QStringLiteral("former.jpg"));
        QCOMPARE(rig.controller->undoStack()->count(), 0);
    } else {
        QCOMPARE(rig.errors, QStringList{});
        QCOMPARE(rig.gridFile(0), capture.filePath(stored));
        QCOMPARE(readTestFile(capture.filePath(stored)),
                 m_camera->virtualCamera()->imageBytes(m_camera->virtualCamera()->shotCount()));
        QCOMPARE(rig.controller->undoStack()->count(), 1);
        QCOMPARE(rig.controller->undoStack()->text(0), QStringLiteral("Change Image File Name"));
        QCOMPARE(rig.messages.last(), QStringLiteral("Writing (0/0) file '%1'").arg(capture.filePath(stored)));
    }
    // Nothing outside the capture folder.
    QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files), QStringList{ "p.rdvx" });
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/abs.jpg")));
    s->abort();
}

void TestZvTurntableSequence::earlierPicturesKept_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("stored");
    QTest::newRow("camera's name taken twice: the next free one") << false << "DSC_1_3.JPG";
    QTest::newRow("pattern names replace: the run asked first") << true << "DSC_1.JPG";
}

// Cameras count their names anew at every start: a picture of an earlier run that the grid does
// not name is never replaced by the next run's shot of the same name.
void TestZvTurntableSequence::earlierPicturesKept()
{
    QFETCH(bool, rename);
    QFETCH(QString, stored);
    Rig rig({ "step" });
    const QDir capture(rig.captureFolder);
    QVERIFY(writeTestFile(capture.filePath("DSC_1.JPG"), "earlier run"));
    QVERIFY(writeTestFile(capture.filePath("DSC_1_2.JPG"), "run before"));
    m_camera->virtualCamera()->setFilename(QStringLiteral("DSC_1.JPG"));
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->renameFiles = rename;
    s->renamePattern = QStringLiteral("'DSC_1.JPG'");
    s->triggerMode = 0;
    s->downloadMode = 0;
    s->postTriggerDelay = 60000;
    s->start();
    QTRY_VERIFY_WITH_TIMEOUT(s->seqState() == ZvTurntableSequence::CapturePause || rig.ended(), 10000);
    QCOMPARE(rig.errors, QStringList{});
    QCOMPARE(rig.gridFile(0), capture.filePath(stored));
    QCOMPARE(readTestFile(capture.filePath(stored)),
             m_camera->virtualCamera()->imageBytes(m_camera->virtualCamera()->shotCount()));
    QCOMPARE(readTestFile(capture.filePath("DSC_1_2.JPG")), QByteArray("run before"));
    if (!rename)
        QCOMPARE(readTestFile(capture.filePath("DSC_1.JPG")), QByteArray("earlier run"));
    s->abort();
}

// When an arriving image is taken: a camera download or a watched-folder file, in a state of the
// run, at an image position, after an abort. Column 3 of the three is past the end.
void TestZvTurntableSequence::intake_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("downloadMode");
    QTest::addColumn<bool>("interleaved");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("before"); // "abort", "empty" (an empty download), or nothing
    QTest::addColumn<int>("stored");     // the grid column stored, or -1
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<bool>("known"); // the file's name is known afterwards

    const int download = ZvTurntableSequence::DownloadImage;
    const int moving = ZvTurntableSequence::Moving;
    const int movePause = ZvTurntableSequence::MovePause;
    const int capturePause = ZvTurntableSequence::CapturePause;
    const int aborted = ZvTurntableSequence::Aborted;
    QTest::newRow("camera, waited for") << "camera" << 0 << false << download << 1 << "" << 1 << "" << capturePause
                                        << false;
    QTest::newRow("camera after an abort")
        << "camera" << 0 << false << download << 0 << "abort" << -1 << "" << aborted << false;
    QTest::newRow("camera, empty download")
        << "camera" << 0 << false << download << 0 << "empty" << -1 << "" << download << false;
    QTest::newRow("camera while the folder is watched")
        << "camera" << 1 << false << download << 0 << "" << -1 << "" << download << false;
    QTest::newRow("camera in Moving without interleave")
        << "camera" << 0 << false << moving << 0 << "" << -1 << "" << moving << false;
    // The events processed after the store run the move, which goes on to Move Pause.
    QTest::newRow("camera in Moving with interleave: the next position")
        << "camera" << 0 << true << moving << 1 << "" << 1 << "" << movePause << false;
    QTest::newRow("camera with interleave past the end")
        << "camera" << 0 << true << moving << 3 << "" << -1 << "" << moving << false;
    QTest::newRow("camera past the end") << "camera" << 0 << false << download << 3 << "" << -1 << "No current image!"
                                         << download << false;
    QTest::newRow("file, waited for") << "file" << 1 << false << download << 0 << "" << 0 << "" << capturePause << true;
    QTest::newRow("file in Move Pause: taken, on to Capture Pause")
        << "file" << 1 << false << movePause << 2 << "" << 2 << "" << capturePause << true;
    QTest::newRow("file with interleave: no state change")
        << "file" << 1 << true << movePause << 0 << "" << 0 << "" << movePause << true;
    QTest::newRow("file past the end: ignored, but known")
        << "file" << 1 << false << download << 3 << "" << -1 << "" << download << true;
    QTest::newRow("file in camera mode: ignored, but known")
        << "file" << 0 << false << download << 0 << "" << -1 << "" << download << true;
    QTest::newRow("file after an abort: never queued")
        << "file" << 1 << false << download << 0 << "abort" << -1 << "" << aborted << false;
}

void TestZvTurntableSequence::intake()
{
    QFETCH(QString, source);
    QFETCH(int, downloadMode);
    QFETCH(bool, interleaved);
    QFETCH(int, state);
    QFETCH(int, position);
    QFETCH(QString, before);
    QFETCH(int, stored);
    QFETCH(QString, error);
    QFETCH(int, stateAfter);
    QFETCH(bool, known);

    Rig rig({ "step" });
    const QDir watched = rig.watchedFolder();
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->downloadMode = downloadMode;
    s->interleaved = interleaved;
    s->folderMode = 1;
    s->renameFiles = true;
    s->preTriggerDelay = 60000;
    s->postTriggerDelay = 60000;
    s->fileTimer.setInterval(20);
    s->setWatchedFolder(watched.path());
    s->imagePosition.setPos(position, 0, 0);
    s->stateChange(ZvTurntableSequence::States(state));
    if (before == QLatin1String("abort"))
        s->abort();
    QSignalSpy news(s, &ZvTurntableSequence::signalNewImage);
    const QByteArray jpeg = ZvPtpVirtualCamera::drawJpeg(1, 64, 48);
    if (source == QLatin1String("camera")) {
        // Straight into the slot: a Moving state's own action has not run yet.
        s->newImage(before == QLatin1String("empty") ? QByteArray() : jpeg, QStringLiteral("a.jpg"));
        QTRY_COMPARE(s->pendingStores(), 0);
        QCOMPARE(news.size(), 1);
        QCOMPARE(news.at(0).at(2).toInt(), stored);
    } else {
        QVERIFY(writeTestFile(watched.filePath(QStringLiteral("new.jpg")), jpeg));
        if (known)
            QTRY_VERIFY(s->knownFiles.contains(QStringLiteral("new.jpg")));
        else
            QTest::qWait(300);
        QCOMPARE(s->knownFiles.contains(QStringLiteral("new.jpg")), known);
        QVERIFY(s->pendingFiles.isEmpty());
        QTRY_COMPARE(s->pendingStores(), 0);
    }
    QCOMPARE(rig.errors, error.isEmpty() ? QStringList() : QStringList{ error });
    for (int column = 0; column < 3; ++column) {
        const QString expected =
            column == stored
                ? QDir(rig.captureFolder).filePath(QStringLiteral("image_%1.jpg").arg(column, 3, 10, QLatin1Char('0')))
                : QString();
        QCOMPARE(rig.gridFile(column), expected);
    }
    if (stored >= 0)
        QCOMPARE(readTestFile(rig.gridFile(stored)), jpeg);
    QCOMPARE(rig.controller->undoStack()->count(), stored >= 0 ? 1 : 0);
    QCOMPARE(s->imagePosition.column(), stored >= 0 ? (position + 1) % 3 : position);
    QCOMPARE(int(s->seqState()), stateAfter);
    s->abort();
}

// With interleave the camera's announcement of a new image leaves Download Image at once.
void TestZvTurntableSequence::interleave()
{
    Rig rig({ "step" });
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->interleaved = true;
    s->postTriggerDelay = 60000;
    s->stateChange(ZvTurntableSequence::DownloadImage);
    QCoreApplication::processEvents();
    s->newImageNotify();
    QCOMPARE(s->seqState(), ZvTurntableSequence::CapturePause);
    QCOMPARE(rig.images, QStringList{});
    s->abort();
}

// A quick shoot stores every image, re-emitting Download Image; with a row offset a download after
// the last image gives "No current image!" and changes no grid image.
void TestZvTurntableSequence::quickShootStoresEveryImage()
{
    const QByteArray jpeg = ZvPtpVirtualCamera::drawJpeg(1, 64, 48);
    Rig rig({ "step" }, 3, 3);
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->setRange(3, 1, 1);
    s->setOffset(0, 2, 0);
    s->renameFiles = true;
    s->quickShootMode = true;
    s->stateChange(ZvTurntableSequence::DownloadImage);
    rig.signalled.clear();
    for (int i = 0; i < 4; ++i)
        s->newImage(jpeg, QString());
    QTRY_COMPARE(s->pendingStores(), 0);
    QCOMPARE(rig.signalled, (QStringList{ "DownloadImage", "DownloadImage", "DownloadImage" }));
    QCOMPARE(rig.errors, QStringList{ "No current image!" });
    for (int i = 0; i < 9; ++i) {
        const bool lastRow = i >= 6;
        QCOMPARE(rig.gridFile(i).isEmpty(), !lastRow);
    }
    QCOMPARE(rig.gridFile(7), QDir(rig.captureFolder).filePath(QStringLiteral("image_001_002.jpg")));
    QCOMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);
    s->abort();
}

// One engine names the images of a run; a title changed mid-run names the next image.
void TestZvTurntableSequence::patternFollowsTheProject()
{
    const QByteArray jpeg = ZvPtpVirtualCamera::drawJpeg(1, 64, 48);
    Rig rig({ "step" });
    rig.project()->config->userdata->setTitle(QStringLiteral("vase"));
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->renameFiles = true;
    s->renamePattern = QStringLiteral("title + '_' + fill(column,3,'0') + '.jpg'");
    s->quickShootMode = true;
    s->stateChange(ZvTurntableSequence::DownloadImage);
    s->newImage(jpeg, QString());
    s->newImage(jpeg, QString());
    rig.project()->config->userdata->setTitle(QStringLiteral("jug"));
    s->newImage(jpeg, QString());
    QTRY_COMPARE(s->pendingStores(), 0);
    QCOMPARE(QFileInfo(rig.gridFile(0)).fileName(), QStringLiteral("vase_000.jpg"));
    QCOMPARE(QFileInfo(rig.gridFile(1)).fileName(), QStringLiteral("vase_001.jpg"));
    QCOMPARE(QFileInfo(rig.gridFile(2)).fileName(), QStringLiteral("jug_002.jpg"));
    s->abort();
}

// An image-sequence project: the shot overwrites the grid image's own file, no undo step.
void TestZvTurntableSequence::imageSequenceInput()
{
    Rig rig({ "step" });
    rig.project()->config->input->setInputType(InputTypeSequence);
    const QString own = rig.dir.filePath(QStringLiteral("seq_000.jpg"));
    QVERIFY(writeTestFile(own, "old"));
    rig.project()->image(0)->fileName = own;
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->stateChange(ZvTurntableSequence::DownloadImage);
    const QByteArray jpeg = ZvPtpVirtualCamera::drawJpeg(1, 64, 48);
    s->newImage(jpeg, QStringLiteral("DSC.JPG"));
    QTRY_COMPARE(s->pendingStores(), 0);
    QCOMPARE(readTestFile(own), jpeg);
    QCOMPARE(rig.gridFile(0), own);
    QCOMPARE(rig.controller->undoStack()->count(), 0);
    QVERIFY(QDir(rig.captureFolder).isEmpty());
    s->abort();
}

// Each stored image is one step; undoing all of a run gives back the project file of before.
void TestZvTurntableSequence::undoGivesBackTheProject()
{
    Rig rig({ "step" });
    rig.project()->image(1)->fileName = QStringLiteral("former.jpg");
    const QString before = undoProjectText(rig.project());
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->renameFiles = true;
    s->start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.ended(), 20000);
    QCOMPARE(s->seqState(), ZvTurntableSequence::Finished);
    QUndoStack *stack = rig.controller->undoStack();
    QCOMPARE(stack->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(stack->text(i), QStringLiteral("Change Image File Name"));
    QCOMPARE(rig.gridFile(1), QDir(rig.captureFolder).filePath(QStringLiteral("image_001.jpg")));
    // The thumbnails come from the project's pool.
    QTRY_VERIFY(!rig.project()->image(2)->thumbnailImage().isNull());
    stack->undo();
    stack->undo();
    QCOMPARE(rig.gridFile(1), QStringLiteral("former.jpg"));
    stack->undo();
    QCOMPARE(undoProjectText(rig.project()), before);
}

// A stored shot's thumbnail is rendered on the project's pool, never in the slot: with the pool
// held busy the picture is stored without it, and it comes once the pool is free.
void TestZvTurntableSequence::thumbnailOnThePool()
{
    // Outlives the rig, whose project waits for the blocked jobs to end.
    QSemaphore release;
    Rig rig({ "step" });
    QThreadPool *pool = rig.project()->threadPool;
    const int threads = pool->maxThreadCount();
    bool released = false;
    // A failed check must not leave the pool blocked: the project waits for it when it goes.
    const auto unblock = qScopeGuard([&] {
        if (!released)
            release.release(threads);
    });
    for (int i = 0; i < threads; ++i)
        pool->start([&release] { release.acquire(); });
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->postTriggerDelay = 60000;
    s->stateChange(ZvTurntableSequence::DownloadImage);
    s->newImage(ZvPtpVirtualCamera::drawJpeg(1, 640, 480), QStringLiteral("a.jpg"));
    QTRY_COMPARE(s->pendingStores(), 0);
    QCOMPARE(rig.gridFile(0), QDir(rig.captureFolder).filePath(QStringLiteral("a.jpg")));
    QVERIFY(rig.project()->image(0)->thumbnailImage().isNull());
    release.release(threads);
    released = true;
    QTRY_VERIFY(!rig.project()->image(0)->thumbnailImage().isNull());
    s->abort();
}

void TestZvTurntableSequence::durableBeforeTheGrid_data()
{
    QTest::addColumn<bool>("interleaved");
    QTest::addColumn<bool>("abortWhileHeld");
    QTest::addColumn<QStringList>("grid"); // in the capture folder
    // The camera names every shot alike: a name a picture still on its way takes is not free.
    const QStringList three{ "SAME.JPG", "SAME_2.JPG", "SAME_3.JPG" };
    QTest::newRow("one picture a shot: the run waits for its store") << false << false << three;
    QTest::newRow("interleaved: the shots go on, the end waits") << true << false << three;
    QTest::newRow("aborted: the picture taken in is kept") << false << true << QStringList{ "SAME.JPG", "", "" };
}

// The grid names a picture only once its file is synced: with the first store held in its sync,
// its cell stays empty and the run does not end, whatever else it does meanwhile; at every change
// of the grid each file it names has been synced, and the end comes after the last store.
void TestZvTurntableSequence::durableBeforeTheGrid()
{
    QFETCH(bool, interleaved);
    QFETCH(bool, abortWhileHeld);
    QFETCH(QStringList, grid);
    // Declared before the rig: a store still held when a check fails ends with the rig's sequence.
    QMutex lock;
    QStringList durable;
    QSemaphore entered;
    QSemaphore release;
    Rig rig({ "step" });
    ZvTurntableSequence::setStoredHookForTesting([&](const QString &file) {
        {
            const QMutexLocker locked(&lock);
            durable << file;
        }
        entered.release();
        release.acquire();
    });
    const auto unhook = qScopeGuard([&] {
        ZvTurntableSequence::setStoredHookForTesting({});
        release.release(100);
    });
    m_camera->virtualCamera()->setFilename(QStringLiteral("SAME.JPG"));
    const int shotsBefore = m_camera->virtualCamera()->shotCount();
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->interleaved = interleaved;
    QStringList order;
    connect(rig.controller->undoStack(), &QUndoStack::indexChanged, s, [&] {
        const QMutexLocker locked(&lock);
        for (int i = 0; i < 3; ++i) {
            if (!rig.gridFile(i).isEmpty() && !durable.contains(rig.gridFile(i)))
                order << QStringLiteral("not synced: ") + rig.gridFile(i);
        }
        order << QStringLiteral("grid");
    });
    connect(s, &ZvTurntableSequence::finished, s, [&order] { order << QStringLiteral("finished"); });
    connect(s, &ZvTurntableSequence::aborted, s, [&order] { order << QStringLiteral("aborted"); });
    s->start();
    QTRY_VERIFY_WITH_TIMEOUT(entered.available() > 0, 10000);
    if (interleaved) {
        // Every shot taken and the table done while the first picture is still held.
        QTRY_COMPARE_WITH_TIMEOUT(s->pendingStores(), 3, 10000);
        QTRY_VERIFY(s->scriptHost()->tablePosition.done());
    }
    if (abortWhileHeld)
        s->abort();
    QTest::qWait(100);
    QVERIFY(!rig.ended());
    QCOMPARE(order, QStringList{});
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.gridFile(i), QString());
    if (!interleaved) {
        QCOMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);
        QCOMPARE(m_camera->virtualCamera()->shotCount() - shotsBefore, 1);
    }

    release.release(100);
    QTRY_VERIFY_WITH_TIMEOUT(rig.ended(), 20000);
    QCOMPARE(s->seqState(), abortWhileHeld ? ZvTurntableSequence::Aborted : ZvTurntableSequence::Finished);
    const int stored = int(grid.size() - grid.count(QString()));
    QStringList expected(stored, QStringLiteral("grid"));
    expected << (abortWhileHeld ? QStringLiteral("aborted") : QStringLiteral("finished"));
    QTRY_COMPARE(order, expected);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.gridFile(i), grid.at(i).isEmpty() ? QString() : QDir(rig.captureFolder).filePath(grid.at(i)));
    QCOMPARE(rig.errors, QStringList{});
}

// The dock gives its buttons back when a quick shoot returns: that is after its last store.
void TestZvTurntableSequence::quickShootReturnsAfterItsStores()
{
    QSemaphore release;
    Rig rig({ "step", "quick" });
    ZvTurntableSequence::setStoredHookForTesting([&release](const QString &) { release.acquire(); });
    const auto unhook = qScopeGuard([&] {
        ZvTurntableSequence::setStoredHookForTesting({});
        release.release(100);
    });
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->renameFiles = true;
    s->quickShootWaitPasses = 500;
    const QByteArray jpeg = ZvPtpVirtualCamera::drawJpeg(1, 64, 48);
    // The table's shots arrive while the run waits for them; the stores are let go once all came.
    QStringList whileHeld;
    QTimer::singleShot(0, s, [&] {
        for (int i = 0; i < 3; ++i)
            s->newImage(jpeg, QString());
        QTimer::singleShot(100, s, [&] {
            whileHeld << QString::number(s->pendingStores()) << rig.gridFile(0) << stateName(s->seqState());
            release.release(100);
        });
    });
    s->quickShoot();
    QCOMPARE(whileHeld, (QStringList{ "3", "", "DownloadImage" }));
    QCOMPARE(s->pendingStores(), 0);
    QCOMPARE(s->seqState(), ZvTurntableSequence::Finished);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QFileInfo(rig.gridFile(i)).fileName(), QStringLiteral("image_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    QCOMPARE(rig.errors, QStringList{});
}

// A run deleted while its pictures are on their way to the disk (its window closed): each picture
// is stored all the same and in the recovery record, for the next open.
void TestZvTurntableSequence::deletedRunKeepsItsPictures()
{
    QSemaphore entered;
    QSemaphore release;
    Rig rig({ "step" });
    ZvTurntableSequence::setStoredHookForTesting([&](const QString &) {
        entered.release();
        release.acquire();
    });
    const auto unhook = qScopeGuard([&] {
        ZvTurntableSequence::setStoredHookForTesting({});
        release.release(100);
    });
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->renameFiles = true;
    s->quickShootMode = true;
    s->stateChange(ZvTurntableSequence::DownloadImage);
    QList<QByteArray> shots;
    for (int i = 0; i < 3; ++i) {
        shots << ZvPtpVirtualCamera::drawJpeg(i + 1, 64, 48);
        s->newImage(shots.last(), QString());
    }
    QTRY_VERIFY(entered.available() > 0);
    release.release(100);
    rig.sequence.reset();
    QSettings settings(ZvCaptureRecovery::storeFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("capture/recovery"));
    QStringList cells;
    for (const QString &group : settings.childGroups()) {
        if (settings.value(group + QStringLiteral("/project")).toString() ==
            QFileInfo(rig.projectFile).absoluteFilePath())
            cells += settings.value(group + QStringLiteral("/cells")).toStringList();
    }
    QCOMPARE(cells.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString file =
            QDir(rig.captureFolder).filePath(QStringLiteral("image_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        QCOMPARE(readTestFile(file), shots.at(i));
        QVERIFY2(cells.contains(QStringLiteral("%1,0,0\t%2").arg(i).arg(file)), qPrintable(cells.join('\n')));
    }
}

// A store that fails: its line, the grid keeps its former file, the run aborts.
void TestZvTurntableSequence::storeFailures_data()
{
    QTest::addColumn<int>("downloadMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("error");
    QTest::newRow("camera download") << 0 << 0
                                     << "A file is in the way of its folder: could not write %2/capture/DSC_%3.JPG";
    QTest::newRow("copy") << 1 << 1 << "Error copying file '%1' to '%2/capture/new.jpg'";
    QTest::newRow("move") << 1 << 2 << "Error moving file '%1' to '%2/capture/new.jpg'";
}

void TestZvTurntableSequence::storeFailures()
{
    QFETCH(int, downloadMode);
    QFETCH(int, folderMode);
    QFETCH(QString, error);
    Rig rig({ "step" });
    // A plain file where the capture folder should be.
    QVERIFY(QDir(rig.captureFolder).removeRecursively());
    QVERIFY(writeTestFile(rig.captureFolder, "in the way"));
    rig.project()->image(0)->fileName = QStringLiteral("former.jpg");
    const QString watched = rig.watchedFolder().path();
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->downloadMode = downloadMode;
    s->folderMode = folderMode;
    s->triggerMode = downloadMode == 0 ? 0 : 2;
    s->fileTimer.setInterval(50);
    s->setWatchedFolder(watched);
    s->start();
    // A camera download passes through DownloadImage and may have failed before a poll sees it.
    QTRY_VERIFY(rig.signalled.contains(QStringLiteral("DownloadImage")));
    const QString file = QDir(watched).filePath(QStringLiteral("new.jpg"));
    if (downloadMode == 1) {
        QVERIFY(writeTestFile(file, ZvPtpVirtualCamera::drawJpeg(1, 64, 48)));
        s->directoryChanged(watched);
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.ended(), 10000);
    QCOMPARE(s->seqState(), ZvTurntableSequence::Aborted);
    const QString shot = QStringLiteral("%1").arg(m_camera->virtualCamera()->shotCount(), 4, 10, QLatin1Char('0'));
    QCOMPARE(rig.errors, QStringList{ QString(error)
                                          .replace(QLatin1String("%1"), file)
                                          .replace(QLatin1String("%2"), rig.dir.path())
                                          .replace(QLatin1String("%3"), shot) });
    QCOMPARE(rig.gridFile(0), QStringLiteral("former.jpg"));
    QCOMPARE(rig.controller->undoStack()->count(), 0);
    QCOMPARE(QFile::exists(file), downloadMode == 1);
}

// A write that the file-size limit stops (root too) keeps the image it would have replaced.
void TestZvTurntableSequence::overwriteFailureKeepsOldImage()
{
    Rig rig({ "step" });
    const QString target = QDir(rig.captureFolder).filePath(QStringLiteral("image_000.jpg"));
    QVERIFY(writeTestFile(target, "old picture"));
    // The cell names the file: the shot replaces it.
    rig.project()->image(0)->fileName = target;
    ZvTurntableSequence *s = rig.make();
    s->stateChange(ZvTurntableSequence::DownloadImage);
    // The child has none of the pool's threads: it starts its own only if the pool holds none.
    zvJobThreadPool->waitForDone();
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = { 1000, 1000 };
        setrlimit(RLIMIT_FSIZE, &limit);
        s->newImage(QByteArray(5000, 'x'), QStringLiteral("image_000.jpg"));
        const bool storeEnded = QTest::qWaitFor([s] { return s->pendingStores() == 0; }, 10000);
        const bool ok = storeEnded &&
                        rig.errors == QStringList{ QStringLiteral("The file is larger than the system allows: could "
                                                                  "not write %1")
                                                       .arg(target) } &&
                        s->seqState() == ZvTurntableSequence::Aborted && rig.gridFile(0) == target &&
                        readTestFile(target) == "old picture" &&
                        QDir(rig.captureFolder).entryList(QDir::Files | QDir::Hidden) ==
                            QStringList{ QStringLiteral("image_000.jpg") };
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

// A project made where a closed one stood in memory keeps a record of its own: the closed
// project's pictures never come back into it. Each project is made in the same place, since an
// allocator need not hand a freed place out again.
void TestZvTurntableSequence::recordPerProjectObject()
{
    QStringList keys;
    void *place = ::operator new(sizeof(ZvObjectProject));
    const auto release = qScopeGuard([place] { ::operator delete(place); });
    for (int i = 0; i < 4; ++i) {
        auto *project = new (place) ZvObjectProject;
        project->init(2, 1, 1, 1);
        keys << ZvCaptureRecovery::entry(*project, project->image(0), QStringLiteral("/tmp/x.jpg")).key;
        QCOMPARE(ZvCaptureRecovery::entry(*project, project->image(1), QStringLiteral("/tmp/y.jpg")).key, keys.last());
        project->~ZvObjectProject();
    }
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 4);
}

// A record is offered once its run is gone. The process id it names may belong to another live
// process by then (after a reboot most likely): the boot and the start time tell.
void TestZvTurntableSequence::recordOfAnotherRun_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("offered");
    QTest::newRow("this run's own record: not offered") << "" << false;
    QTest::newRow("a live process id of another start time") << "start" << true;
    QTest::newRow("an older record's start time, another") << "started" << true;
    QTest::newRow("an older record's start time, this run's") << "started as this run" << false;
    QTest::newRow("a live process id of another boot") << "boot" << true;
    QTest::newRow("an older record with the process id alone") << "pid only" << false;
}

void TestZvTurntableSequence::recordOfAnotherRun()
{
    QFETCH(QString, change);
    QFETCH(bool, offered);
    QTemporaryDir dir;
    const QString projectFile = QFileInfo(dir.filePath(QStringLiteral("p.rdvx"))).absoluteFilePath();
    const QString picture = QFileInfo(dir.filePath(QStringLiteral("a.jpg"))).absoluteFilePath();
    QVERIFY(writeTestFile(picture, ZvPtpVirtualCamera::drawJpeg(1, 64, 48)));
    ZvObjectProjectSPtr project(new ZvObjectProject);
    project->init(2, 1, 1, 1);
    ZvCaptureRecovery::Entry entry = ZvCaptureRecovery::entry(*project, project->image(0), picture);
    entry.projectFile = projectFile;
    ZvCaptureRecovery::write(entry);
    const auto forget = qScopeGuard([&entry] { ZvCaptureRecovery::forget(entry.key); });
    // Not in the application's settings, whose readers would wait for each record's sync.
    QVERIFY(!QSettings().childGroups().contains(QStringLiteral("capture")));
    QVERIFY(QFileInfo(ZvCaptureRecovery::storeFile()).absoluteFilePath() !=
            QFileInfo(QSettings().fileName()).absoluteFilePath());
    {
        QSettings settings(ZvCaptureRecovery::storeFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(entry.key + QStringLiteral("/pid")).toLongLong(), qint64(::getpid()));
        const qint64 started = settings.value(entry.key + QStringLiteral("/start")).toLongLong();
        QVERIFY(started > 0);
        QCOMPARE(settings.value(entry.key + QStringLiteral("/boot")).toString().size(), 36);
        if (change == QLatin1String("start"))
            settings.setValue(entry.key + QStringLiteral("/start"), started + 1);
        // Records of older versions spell the start time "started".
        if (change.startsWith(QLatin1String("started"))) {
            settings.remove(entry.key + QStringLiteral("/start"));
            settings.setValue(entry.key + QStringLiteral("/started"),
                              change == QLatin1String("started") ? started + 1 : started);
        }
        if (change == QLatin1String("boot"))
            settings.setValue(entry.key + QStringLiteral("/boot"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (change == QLatin1String("pid only")) {
            settings.remove(entry.key + QStringLiteral("/start"));
            settings.remove(entry.key + QStringLiteral("/boot"));
        }
    }
    const QList<ZvCaptureRecovery::Record> records = ZvCaptureRecovery::pending(*project, projectFile);
    QCOMPARE(records.size(), offered ? 1 : 0);
    if (offered) {
        QCOMPARE(records.first().key, entry.key);
        QCOMPARE(records.first().cells.size(), 1);
        QCOMPARE(records.first().cells.first().file, picture);
    }
}

// A capture run killed midway: every picture it stored is whole on the disk and offered back at
// the next open of the project; the next run keeps them and takes other names.
void TestZvTurntableSequence::killedRunRecovered()
{
    QTemporaryDir dir;
    const QString projectFile = dir.filePath("p.rdvx");
    const QString capture = dir.filePath("capture");
    {
        ZvObjectProjectController controller;
        QVERIFY(controller.project()->load(QStringLiteral(":/resources/new_project.rdvx"), {}));
        controller.project()->init(24, 1, 1, 1);
        QVERIFY(controller.project()->save(projectFile, {}));
    }
    QVERIFY(QDir().mkpath(capture));
    ScriptFolder scripts;
    const QString script = scripts.write("table.qs", tableScript({ "step" }));
    const QStringList args{ m_scope->path(), projectFile, capture, script };
    QStringList lines;
    const auto storedLines = [&lines](QProcess &run) {
        while (run.canReadLine())
            lines << QString::fromUtf8(run.readLine()).trimmed();
        return lines.filter(QRegularExpression("^stored ")).size();
    };

    QProcess first;
    first.start(ZV_CAPTURECRASH, args);
    QTRY_VERIFY_WITH_TIMEOUT(storedLines(first) >= 2 || first.state() == QProcess::NotRunning, 30000);
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(10000));
    storedLines(first);
    QVERIFY2(!lines.contains("finished") && lines.filter("stored ").size() >= 2, qPrintable(lines.join('\n')));
    for (const QString &line : lines.filter(QRegularExpression("^stored "))) {
        const QStringList parts = line.split(' ');
        QCOMPARE(QFileInfo(capture + "/" + parts.at(1)).size(), parts.at(2).toLongLong());
    }

    // The next open: the pictures the grid named when the run died come back, one step each.
    QSharedPointer<ZvObjectProjectController> reopened(new ZvObjectProjectController);
    const ZvObjectProjectSPtr project = reopened->project();
    QVERIFY(project->load(projectFile, {}));
    const QList<ZvCaptureRecovery::Record> records = ZvCaptureRecovery::pending(*project, projectFile);
    QCOMPARE(records.size(), 1);
    QVERIFY(records.first().cells.size() >= lines.filter("stored ").size());
    QCOMPARE(ZvCaptureRecovery::restore(records.first(), *project, *reopened), records.first().cells.size());
    QMap<QString, QByteArray> earlier;
    for (const ZvCaptureRecovery::Cell &cell : records.first().cells) {
        QCOMPARE(project->image(cell.column, cell.row, cell.state, 0)->expandFilename(), cell.file);
        QVERIFY2(!QImage(cell.file).isNull(), qPrintable(cell.file));
        earlier.insert(cell.file, readTestFile(cell.file));
    }
    QCOMPARE(reopened->undoStack()->count(), records.first().cells.size());
    ZvCaptureRecovery::forget(records.first().key);
    QVERIFY(ZvCaptureRecovery::pending(*project, projectFile).isEmpty());

    // A second run to its end: the camera counts from 1 again, the earlier pictures stay, and a
    // normal end leaves no record.
    lines.clear();
    QProcess second;
    second.start(ZV_CAPTURECRASH, args);
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(storedLines(second), 24);
    QVERIFY2(lines.contains("finished"), qPrintable(lines.join('\n')));
    for (auto it = earlier.constBegin(); it != earlier.constEnd(); ++it)
        QCOMPARE(readTestFile(it.key()), it.value());
    QVERIFY(lines.contains("stored DSC_0001_2.JPG " + QString::number(QFileInfo(capture + "/DSC_0001_2.JPG").size())));
    QVERIFY(ZvCaptureRecovery::pending(*project, projectFile).isEmpty());
}

void TestZvTurntableSequence::watchedFolder_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QStringList>("grid"); // relative to the run's folder
    QTest::addColumn<QStringList>("watchedAfter");
    QTest::newRow("link: the watched path, renaming ignored")
        << 0 << true << QStringList{ "watched/b.jpg", "watched/c.jpg" } << QStringList{ "a.jpg", "b.jpg", "c.jpg" };
    QTest::newRow("copy, renamed") << 1 << true << QStringList{ "capture/image_000.jpg", "capture/image_001.jpg" }
                                   << QStringList{ "a.jpg", "b.jpg", "c.jpg" };
    QTest::newRow("move") << 2 << false << QStringList{ "capture/b.jpg", "capture/c.jpg" } << QStringList{ "a.jpg" };
}

// A file present at the start is never taken; two new files in one change go to consecutive
// positions.
void TestZvTurntableSequence::watchedFolder()
{
    QFETCH(int, folderMode);
    QFETCH(bool, rename);
    QFETCH(QStringList, grid);
    QFETCH(QStringList, watchedAfter);
    Rig rig({ "step" });
    const QDir watched = rig.watchedFolder();
    QVERIFY(writeTestFile(watched.filePath("a.jpg"), "present before"));
    ZvTurntableSequence *s = rig.make();
    s->downloadMode = 1;
    s->triggerMode = 2;
    s->folderMode = folderMode;
    s->renameFiles = rename;
    s->postTriggerDelay = 60000;
    s->fileTimer.setInterval(50);
    s->setWatchedFolder(watched.path());
    s->start();
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);
    const QByteArray second = ZvPtpVirtualCamera::drawJpeg(2, 64, 48);
    QVERIFY(writeTestFile(watched.filePath("c.jpg"), ZvPtpVirtualCamera::drawJpeg(3, 64, 48)));
    QVERIFY(writeTestFile(watched.filePath("b.jpg"), second));
    QTRY_COMPARE(s->imagePosition.column(), 2);
    QTRY_COMPARE(s->pendingStores(), 0);
    QCOMPARE(rig.gridFile(0), rig.dir.filePath(grid.at(0)));
    QCOMPARE(rig.gridFile(1), rig.dir.filePath(grid.at(1)));
    QCOMPARE(readTestFile(rig.gridFile(0)), second);
    QVERIFY(rig.gridFile(2).isEmpty());
    QCOMPARE(s->seqState(), ZvTurntableSequence::CapturePause);
    QTest::qWait(300);
    QCOMPARE(watched.entryList(QDir::Files), watchedAfter);
    QVERIFY(rig.gridFile(2).isEmpty());
    QCOMPARE(rig.controller->undoStack()->count(), 2);
    QVERIFY(rig.errors.isEmpty());
    s->abort();
}

// An interleaved run whose table is done waits for the pictures still to come; a sidecar and the
// raw half of a pair take no cell and stay in the watched folder.
void TestZvTurntableSequence::lastPicturesAfterTheTable()
{
    Rig rig({ "step" });
    const QDir watched = rig.watchedFolder();
    ZvTurntableSequence *s = rig.make();
    s->downloadMode = 1;
    s->triggerMode = 2;
    s->folderMode = 1;
    s->interleaved = true;
    s->preTriggerDelay = 0;
    s->postTriggerDelay = 0;
    s->fileTimer.setInterval(50);
    s->quickShootWaitPasses = 1000;
    s->setWatchedFolder(watched.path());
    s->start();
    QTRY_VERIFY(s->scriptHost()->tablePosition.done());
    QCOMPARE(s->seqState(), ZvTurntableSequence::Moving);
    for (const char *name : { "DSC_1.NEF", "DSC_1.xmp", "DSC_2.xmp" })
        QVERIFY(writeTestFile(watched.filePath(QLatin1String(name)), name));
    QVERIFY(writeTestFile(watched.filePath("DSC_1.jpg"), ZvPtpVirtualCamera::drawJpeg(1, 64, 48)));
    QVERIFY(writeTestFile(watched.filePath("DSC_2.JPEG"), ZvPtpVirtualCamera::drawJpeg(2, 64, 48)));
    QVERIFY(writeTestFile(watched.filePath("DSC_3.tif"), encodedPicture(QStringLiteral("tif"))));
    QTRY_COMPARE_WITH_TIMEOUT(s->seqState(), ZvTurntableSequence::Finished, 5000);
    QVERIFY(rig.errors.isEmpty());
    QCOMPARE(rig.gridFile(0), QDir(rig.captureFolder).filePath(QStringLiteral("DSC_1.jpg")));
    QCOMPARE(rig.gridFile(1), QDir(rig.captureFolder).filePath(QStringLiteral("DSC_2.JPEG")));
    QCOMPARE(rig.gridFile(2), QDir(rig.captureFolder).filePath(QStringLiteral("DSC_3.tif")));
    QCOMPARE(QDir(rig.captureFolder).entryList(QDir::Files).size(), 3);
    QCOMPARE(watched.entryList(QDir::Files).size(), 6);
}

// Linux has no locks to tell a file still being written. A writer that takes 3 s for 5 MB in ten
// chunks, a whole JPEG in the first and padding after it, has it taken once, whole, when it
// closes the file.
void TestZvTurntableSequence::watchedFileReadiness()
{
    Rig rig({ "step" });
    const QDir watched = rig.watchedFolder();
    ZvTurntableSequence *s = rig.make();
    s->downloadMode = 1;
    s->triggerMode = 2;
    s->folderMode = 1;
    s->postTriggerDelay = 60000;
    s->setWatchedFolder(watched.path());
    s->start();
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);

    QByteArray whole = ZvPtpVirtualCamera::drawJpeg(7, 640, 480);
    whole.append(QByteArray(5 * 1024 * 1024 - whole.size(), '\0'));
    const QString path = watched.filePath(QStringLiteral("big.jpg"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QSignalSpy taken(s, &ZvTurntableSequence::currentImageChanged);
    const qint64 chunk = whole.size() / 10;
    for (int i = 0; i < 10; ++i) {
        out.write(whole.mid(i * chunk, i == 9 ? -1 : chunk));
        out.flush();
        QTest::qWait(300);
        QCOMPARE(taken.size(), 0);
    }
    out.close();
    QTRY_COMPARE_WITH_TIMEOUT(taken.size(), 1, 5000);
    QTRY_COMPARE(s->pendingStores(), 0);
    QCOMPARE(readTestFile(rig.gridFile(0)), whole);
    QTest::qWait(1200);
    QCOMPARE(taken.size(), 1);
    s->abort();
}

// A picture is one picture whatever its names: a transfer that renames its file after the check
// takes no second cell (a linked cell follows the name), and one that writes on after it was
// taken, its writer holding it open all along, has its cell take the complete file.
void TestZvTurntableSequence::onePicturePerCell_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("grid"); // relative to the run's folder
    QTest::addColumn<int>("undoSteps");
    QTest::newRow("renamed after the check, linked") << 0 << "rename"
                                                     << "watched/DSC_0001.JPG" << 2;
    QTest::newRow("renamed after the check, copied") << 1 << "rename"
                                                     << "capture/tmp_1.jpg" << 1;
    QTest::newRow("grew after it was taken, linked") << 0 << "grow"
                                                     << "watched/tmp_1.jpg" << 1;
    QTest::newRow("grew after it was taken, copied") << 1 << "grow"
                                                     << "capture/tmp_1.jpg" << 1;
}

void TestZvTurntableSequence::onePicturePerCell()
{
    QFETCH(int, folderMode);
    QFETCH(QString, after);
    QFETCH(QString, grid);
    QFETCH(int, undoSteps);
    Rig rig({ "step" });
    const QDir watched = rig.watchedFolder();
    ZvTurntableSequence *s = rig.watchFolder(folderMode);
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);

    const bool rename = after == QLatin1String("rename");
    const QByteArray first = ZvPtpVirtualCamera::drawJpeg(1, 64, 48);
    // Past the end marker, as a writer that pads its file: the part taken stays as it was.
    const QByteArray grown = first + QByteArray(200 * 1024, '\0');
    QFile out(watched.filePath(QStringLiteral("tmp_1.jpg")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(first), first.size());
    QVERIFY(out.flush());
    if (rename)
        out.close(); // else taken after the quiet time, its writer holding it open
    QTRY_COMPARE(s->imagePosition.column(), 1);
    QTRY_COMPARE(s->pendingStores(), 0);
    if (rename) {
        QVERIFY(QFile::rename(out.fileName(), watched.filePath(QStringLiteral("DSC_0001.JPG"))));
    } else {
        QCOMPARE(out.write(grown.mid(first.size())), grown.size() - first.size());
        out.close();
    }
    QTRY_COMPARE(rig.gridFile(0), rig.dir.filePath(grid));
    QTRY_COMPARE(readTestFile(rig.gridFile(0)), rename ? first : grown);
    // A linked cell reads the grown file before its store is done: on a busy disk, long before.
    QTRY_COMPARE(s->pendingStores(), 0);
    // Past the quiet time: nothing more is taken.
    QTest::qWait(700);
    QCOMPARE(s->pendingStores(), 0);
    QCOMPARE(s->imagePosition.column(), 1);
    QVERIFY(rig.gridFile(1).isEmpty());
    QCOMPARE(readTestFile(rig.gridFile(0)), rename ? first : grown);
    QCOMPARE(rig.controller->undoStack()->count(), undoSteps);
    QVERIFY2(rig.errors.isEmpty(), qPrintable(rig.errors.join(QLatin1Char('\n'))));
    s->abort();
}

// A tether program that writes every shot under one name, or a camera counter that starts again:
// the next picture under a taken name is a picture of its own. The cell keeps what it took, the
// new one takes the next cell under a free name, and the log says so. Written over in place
// (larger: only its bytes tell; smaller: its size), replaced by a rename, or after a move.
void TestZvTurntableSequence::anotherPictureUnderATakenName_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("secondSize");   // pixels across
    QTest::addColumn<QStringList>("grid"); // relative to the run's folder
    QTest::addColumn<QString>("logged");
    const QString kept = "'P20.JPG' holds another picture than the one taken into cell 1/1, which keeps its "
                         "picture: it goes to cell 2/1 as '";
    QTest::newRow("copy, a larger one written over it")
        << 1 << "over" << 640 << QStringList{ "capture/P20.JPG", "capture/P20_2.JPG" } << kept;
    QTest::newRow("copy, a smaller one written over it")
        << 1 << "over" << 16 << QStringList{ "capture/P20.JPG", "capture/P20_2.JPG" } << kept;
    QTest::newRow("copy, replaced by a rename")
        << 1 << "rename" << 640 << QStringList{ "capture/P20.JPG", "capture/P20_2.JPG" } << kept;
    QTest::newRow("move, the name written again")
        << 2 << "over" << 640 << QStringList{ "capture/P20.JPG", "capture/P20_2.JPG" } << kept;
    QTest::newRow("link, written over")
        << 0 << "over" << 640 << QStringList{ "watched/P20.JPG", "watched/P20.JPG" }
        << "'P20.JPG' holds another picture than the one taken into cell 1/1: it goes to cell 2/1; both cells "
           "name the file, which holds the new picture";
}

void TestZvTurntableSequence::anotherPictureUnderATakenName()
{
    QFETCH(int, folderMode);
    QFETCH(QString, writer);
    QFETCH(int, secondSize);
    QFETCH(QStringList, grid);
    QFETCH(QString, logged);
    Rig rig({ "step" });
    const QDir watched = rig.watchedFolder();
    ZvTurntableSequence *s = rig.watchFolder(folderMode);
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);

    const QString name = watched.filePath(QStringLiteral("P20.JPG"));
    const QByteArray first = ZvPtpVirtualCamera::drawJpeg(20, 64, 48);
    const QByteArray second = ZvPtpVirtualCamera::drawJpeg(21, secondSize, secondSize * 3 / 4);
    QVERIFY(writeTestFile(name, first));
    QTRY_COMPARE(s->imagePosition.column(), 1);
    QTRY_COMPARE(s->pendingStores(), 0);
    // Moved out of the watched folder first.
    QTRY_COMPARE(QFileInfo::exists(name), folderMode != 2);
    if (writer == QLatin1String("rename")) {
        const QString written = watched.filePath(QStringLiteral("P21.part"));
        QVERIFY(writeTestFile(written, second));
        QCOMPARE(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(name).constData()), 0);
    } else {
        QVERIFY(writeTestFile(name, second));
    }
    QTRY_COMPARE(s->imagePosition.column(), 2);
    QTRY_COMPARE(s->pendingStores(), 0);
    QCOMPARE(rig.gridFile(0), rig.dir.filePath(grid.at(0)));
    QCOMPARE(rig.gridFile(1), rig.dir.filePath(grid.at(1)));
    QCOMPARE(readTestFile(rig.gridFile(0)), folderMode == 0 ? second : first);
    QCOMPARE(readTestFile(rig.gridFile(1)), second);
    const QStringList lines = rig.messages.filter(QStringLiteral("holds another picture"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(logged), qPrintable(lines.first()));
    // Nothing more comes of it.
    QTest::qWait(700);
    QCOMPARE(s->imagePosition.column(), 2);
    QCOMPARE(rig.controller->undoStack()->count(), 2);
    QVERIFY2(rig.errors.isEmpty(), qPrintable(rig.errors.join(QLatin1Char('\n'))));
    s->abort();
}

// A hard link beside a linked picture is another name of it, not its rename: the cell keeps
// naming the first, whatever else the folder does, and the link takes no cell.
void TestZvTurntableSequence::secondNameIsNoRename()
{
    Rig rig({ "step" });
    const QDir watched = rig.watchedFolder();
    ZvTurntableSequence *s = rig.watchFolder(0);
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);
    const QString name = watched.filePath(QStringLiteral("P20.JPG"));
    QVERIFY(writeTestFile(name, ZvPtpVirtualCamera::drawJpeg(20, 64, 48)));
    QTRY_COMPARE(s->pendingStores(), 0);
    QTRY_COMPARE(rig.gridFile(0), name);
    QCOMPARE(::link(QFile::encodeName(name).constData(),
                    QFile::encodeName(watched.filePath(QStringLiteral("P20 copy.JPG"))).constData()),
             0);
    // Every change of the folder looks at its files again.
    for (const char *sidecar : { "a.xmp", "b.xmp", "c.xmp" }) {
        QTest::qWait(200);
        QVERIFY(writeTestFile(watched.filePath(QLatin1String(sidecar)), "x"));
    }
    QTest::qWait(500);
    QCOMPARE(rig.gridFile(0), name);
    QCOMPARE(rig.controller->undoStack()->count(), 1);
    QCOMPARE(s->imagePosition.column(), 1);
    QVERIFY(rig.gridFile(1).isEmpty());
    QVERIFY2(rig.errors.isEmpty(), qPrintable(rig.errors.join(QLatin1Char('\n'))));
    s->abort();
}

void TestZvTurntableSequence::readsWhole_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    const QByteArray jpeg = ZvPtpVirtualCamera::drawJpeg(3, 320, 240);
    // A camera's JPEG carries a preview in its header, with an end marker of its own.
    const QByteArray exif = QByteArray("Exif\0\0", 6) + ZvPtpVirtualCamera::drawJpeg(4, 32, 24);
    const int length = int(exif.size()) + 2;
    const QByteArray withPreview =
        QByteArray("\xFF\xD8\xFF\xE1", 4) + char(length >> 8) + char(length & 0xFF) + exif + jpeg.mid(2);
    const QByteArray png = encodedPicture(QStringLiteral("png"));
    const QByteArray tiff = encodedPicture(QStringLiteral("tif"));
    QVERIFY(!png.isEmpty() && !tiff.isEmpty());
    QTest::newRow("jpeg") << "jpg" << jpeg << true;
    QTest::newRow("jpeg cut in its scan") << "jpg" << jpeg.left(jpeg.size() / 2) << false;
    QTest::newRow("jpeg without its end marker") << "jpg" << jpeg.chopped(2) << false;
    QTest::newRow("jpeg with a preview") << "jpg" << withPreview << true;
    QTest::newRow("jpeg cut after its preview") << "jpg" << withPreview.left(length + 4 + 300) << false;
    QTest::newRow("jpeg with bytes after its end") << "jpg" << jpeg + QByteArray(4096, '\0') << true;
    // Some writers make the file its full size first and fill it in.
    QTest::newRow("jpeg half filled in") << "jpg"
                                         << jpeg.left(jpeg.size() / 2) + QByteArray(jpeg.size() - jpeg.size() / 2, '\0')
                                         << false;
    // Filled out of order: its markers are all there, zeros stand for coded data.
    QByteArray holed = jpeg;
    holed.replace(jpeg.size() * 3 / 8, jpeg.size() / 4, QByteArray(jpeg.size() / 4, '\0'));
    QTest::newRow("jpeg with a zero middle quarter and its end marker") << "jpg" << holed << false;
    QTest::newRow("png") << "png" << png << true;
    QTest::newRow("png cut") << "png" << png.left(png.size() / 2) << false;
    QTest::newRow("tiff") << "tif" << tiff << true;
    QTest::newRow("tiff cut") << "tif" << tiff.left(tiff.size() * 3 / 4) << false;
    for (const char *suffix : { "psd", "kro" }) {
        const QByteArray bytes = encodedPicture(QLatin1String(suffix));
        QVERIFY2(!bytes.isEmpty(), suffix);
        QTest::addRow("%s", suffix) << suffix << bytes << true;
        QTest::addRow("%s cut", suffix) << suffix << bytes.left(bytes.size() * 3 / 4) << false;
    }
    QTest::newRow("text named as a picture") << "jpg" << QByteArray("not a picture") << false;
    QTest::newRow("empty") << "jpg" << QByteArray() << false;
}

void TestZvTurntableSequence::readsWhole()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DSC_0003.") + suffix);
    QVERIFY(writeTestFile(path, bytes));
    QCOMPARE(ZvTurntableSequence::readsWhole(path), whole);
}

// A transfer that stops mid-file, its writer holding the file open (only the quiet time tells
// then) or closing it (the system tells; the quiet time here is longer than the test): the half
// is never taken. The rest coming later is taken, byte for byte; a file whose rest does not come
// within the give-up time is reported by name and takes no cell, and is taken after all should
// its rest come later.
void TestZvTurntableSequence::partlyWrittenFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<bool>("rest");
    QTest::newRow("paused with the file open") << "open" << false << true;
    QTest::newRow("closed after the first half") << "closed" << false << true;
    QTest::newRow("the rest never comes") << "closed" << true << false;
    QTest::newRow("the rest after the report") << "closed" << true << true;
}

void TestZvTurntableSequence::partlyWrittenFile()
{
    QFETCH(QString, writer);
    QFETCH(bool, reported);
    QFETCH(bool, rest);
    Rig rig({ "step" });
    const QDir watched = rig.watchedFolder();
    ZvTurntableSequence *s = rig.make();
    s->downloadMode = 1;
    s->triggerMode = 2;
    s->folderMode = 1;
    s->postTriggerDelay = 60000;
    s->fileTimer.setInterval(50);
    const bool closes = writer == QLatin1String("closed");
    s->fileQuietTime = closes ? 60000 : 300;
    s->fileGiveUpTime = reported ? 1000 : 30000;
    s->setWatchedFolder(watched.path());
    s->start();
    QTRY_COMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);

    const QByteArray whole = ZvPtpVirtualCamera::drawJpeg(11, 640, 480);
    const qsizetype half = whole.size() / 2;
    QFile out(watched.filePath(QStringLiteral("DSC_0003.JPG")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(whole.left(half)), half);
    QVERIFY(out.flush());
    if (closes)
        out.close();
    const QStringList report{ QStringLiteral("DSC_0003.JPG is incomplete or not a picture") };
    if (reported)
        QTRY_COMPARE_WITH_TIMEOUT(rig.errors, report, 10000);
    // Past the quiet time, looked at and found incomplete.
    QTest::qWait(900);
    QCOMPARE(rig.gridFile(0), QString());
    QCOMPARE(s->imagePosition.column(), 0);
    QCOMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);
    QCOMPARE(rig.errors, reported ? report : QStringList());
    if (rest) {
        if (!out.isOpen())
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Append));
        QCOMPARE(out.write(whole.mid(half)), whole.size() - half);
        QVERIFY(out.flush());
        if (closes)
            out.close();
        QTRY_COMPARE_WITH_TIMEOUT(rig.gridFile(0), QDir(rig.captureFolder).filePath(QStringLiteral("DSC_0003.JPG")),
                                  10000);
        out.close();
        QTRY_COMPARE(s->pendingStores(), 0);
        QCOMPARE(readTestFile(rig.gridFile(0)), whole);
        QCOMPARE(s->seqState(), ZvTurntableSequence::CapturePause);
    }
    QCOMPARE(rig.controller->undoStack()->count(), rest ? 1 : 0);
    QCOMPARE(rig.errors, reported ? report : QStringList());
    s->abort();
}

// A shot the run fired whose picture does not come ends the run, naming the cells still
// missing; the pictures taken stay. A shot the user fires has no bound.
void TestZvTurntableSequence::pictureNeverArrives_data()
{
    QTest::addColumn<int>("triggerMode");
    QTest::addColumn<int>("downloadMode");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<QString>("error");
    QTest::newRow("no picture comes") << 0 << 0 << 0 << "0 of 3 pictures arrived; missing: cells 1/1 to 3/1";
    QTest::newRow("the second never comes") << 0 << 0 << 1 << "1 of 3 pictures arrived; missing: cells 2/1 to 3/1";
    QTest::newRow("no file comes to the watched folder")
        << 0 << 1 << 0 << "0 of 3 pictures arrived; missing: cells 1/1 to 3/1";
    QTest::newRow("fired by the user") << 2 << 0 << 0 << "";
}

void TestZvTurntableSequence::pictureNeverArrives()
{
    QFETCH(int, triggerMode);
    QFETCH(int, downloadMode);
    QFETCH(int, delivered);
    QFETCH(QString, error);
    Rig rig({ "step" });
    ZvTurntableSequence *s = rig.make({ m_camera });
    s->triggerMode = triggerMode;
    s->downloadMode = downloadMode;
    s->folderMode = 1;
    s->setWatchedFolder(rig.watchedFolder().path());
    // Long beside a shot of the virtual camera on a busy machine.
    const int timeout = 1500;
    s->pictureTimeout = timeout;
    ZvPtpVirtualCamera *camera = m_camera->virtualCamera().get();
    camera->setNeverDeliver(delivered == 0);
    connect(rig.controller->undoStack(), &QUndoStack::indexChanged, s, [&] {
        if (rig.controller->undoStack()->count() == delivered)
            camera->setNeverDeliver(true);
    });
    const int triggersBefore = camera->triggerCount();
    s->start();
    if (error.isEmpty()) {
        QTRY_COMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);
        QTest::qWait(timeout + 500);
        QCOMPARE(s->seqState(), ZvTurntableSequence::DownloadImage);
        QVERIFY(rig.errors.isEmpty());
        s->abort();
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.ended(), 10000);
    QCOMPARE(s->seqState(), ZvTurntableSequence::Aborted);
    QCOMPARE(rig.errors, QStringList{ error });
    QCOMPARE(camera->triggerCount() - triggersBefore, delivered + 1);
    QCOMPARE(rig.controller->undoStack()->count(), delivered);
    for (int column = 0; column < 3; ++column)
        QCOMPARE(rig.gridFile(column).isEmpty(), column >= delivered);
}

QTEST_MAIN(TestZvTurntableSequence)
#include "tst_zvturntablesequence.moc"
