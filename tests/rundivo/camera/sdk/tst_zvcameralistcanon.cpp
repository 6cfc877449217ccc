/*
 * Runs the shared cameraList against a simulated SDK with two Canon bodies and checks which camera
 * objects it offers when bodies are unplugged, plugged in again or cannot be listed. The first
 * refresh() creates the SDK, so the environment must be set before it. Simulator and list live on
 * from test to test, and init() brings both bodies back before each one. The tests hold cameras(),
 * the visible list, against allCameras(), which keeps withdrawn objects, and also look at debug
 * messages and the simulator's reference counts.
 */
#include "support/apptesting.h"

#include "camera/zvcameralist.h"
#include "edstesting.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Picks the SDK cameras by qobject_cast and keeps their order, so cameras of other kinds in the
// list cannot upset the counts below.
QList<ZvCameraControlCanon *> canon(const QList<ZvCameraControl *> &cameras)
{
    QList<ZvCameraControlCanon *> out;
    for (ZvCameraControl *camera : cameras)
        if (auto *c = qobject_cast<ZvCameraControlCanon *>(camera))
            out << c;
    return out;
}

QStringList models(const QList<ZvCameraControlCanon *> &cameras)
{
    QStringList out;
    for (ZvCameraControlCanon *camera : cameras)
        out << camera->getModel();
    return out;
}

} // namespace

class TestZvCameraListCanon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyCameraIsOffered();
    void referencesAreGivenBack();
    void camerasLeaveAndComeBack();
    void unreadableList_data();
    void unreadableList();
    void unplugMidDownloadWithdrawsTheCamera();

private:
    std::unique_ptr<TestSettingsScope> m_settings;
};

void TestZvCameraListCanon::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    // Must come before the first refresh(): the choice of simulated cameras is made once per
    // process. The check that follows proves that nothing has created the SDK earlier.
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "sdk:2");
    QVERIFY(!ZvEdsSdk::instance());
    cameraList.refresh();
    QVERIFY(edsSimulator());
    QCOMPARE(edsSimulator()->cameraCount(), 2);
    QCOMPARE(edsSimulator()->calls().count(QStringLiteral("EdsInitializeSDK")), 1);
}

void TestZvCameraListCanon::init()
{
    // Errors are cleared before the refresh, or the failure set by unreadableList() would still
    // hide both cameras from the next test.
    ZvEdsSdkSimulator *sim = edsSimulator();
    sim->clearErrors();
    for (int i = 0; i < sim->cameraCount(); ++i)
        sim->comeBack(i);
    cameraList.refresh();
}

void TestZvCameraListCanon::everyCameraIsOffered()
{
    EdsDebugMessages messages;
    cameraList.refresh();
    const QList<ZvCameraControlCanon *> visible = canon(cameraList.cameras());
    QCOMPARE(models(visible), (QStringList{ "Virtual Canon", "Virtual Canon 2" }));
    QCOMPARE(canon(cameraList.allCameras()).size(), 2);
    QCOMPARE(visible.at(0)->getProtocol(), QStringLiteral("Canon"));
    QCOMPARE(visible.at(0)->getManufacture(), QStringLiteral("Canon"));
    QCOMPARE(visible.at(0)->getDeviceSerial(), QStringLiteral("ZV4200001"));
    QCOMPARE(visible.at(1)->cameraRef(), edsSimulator()->cameraRef(1));
    QCOMPARE(messages.count(QStringLiteral("Number of Canon Cameras: ")), 1);
    // Two spaces are expected: the prefix ends in one and another stands before the number.
    QVERIFY(messages.messages().contains(QStringLiteral("Number of Canon Cameras:  2")));
    QCOMPARE(messages.count(QStringLiteral("Camera: ")), 2);
    QCOMPARE(messages.count(QStringLiteral("Remove Camera: ")), 0);
    // Only the simulator's own initialisation, once for the run.
    QCOMPARE(edsSimulator()->calls().count(QStringLiteral("EdsInitializeSDK")), 1);
}

void TestZvCameraListCanon::referencesAreGivenBack()
{
    ZvEdsSdkSimulator *sim = edsSimulator();
    // Repeated so that a reference lost on each pass adds up and shows in the final counts; the
    // unplugging and return cover the path where a known camera is found again.
    for (int i = 0; i < 5; ++i)
        cameraList.refresh();
    sim->unplug(1);
    cameraList.refresh();
    sim->comeBack(1);
    cameraList.refresh();
    // Each camera object keeps one reference; lists and surplus camera references went back.
    QCOMPARE(sim->outstanding(ZvEdsSdkSimulator::Kind::CameraList), 0);
    QCOMPARE(sim->outstanding(ZvEdsSdkSimulator::Kind::Camera), 2);
}

void TestZvCameraListCanon::camerasLeaveAndComeBack()
{
    ZvEdsSdkSimulator *sim = edsSimulator();
    // Kept for comparing pointers later: the same objects must survive the withdrawal and be
    // offered again.
    const QList<ZvCameraControlCanon *> before = canon(cameraList.allCameras());
    QCOMPARE(before.size(), 2);

    // The first camera leaves: only it is withdrawn.
    EdsDebugMessages messages;
    QSignalSpy updated(&cameraList, &ZvCameraList::listUpdated);
    sim->unplug(0);
    cameraList.refresh();
    QCOMPARE(models(canon(cameraList.cameras())), QStringList{ "Virtual Canon 2" });
    QCOMPARE(messages.count(QStringLiteral("Remove Camera: ")), 1);
    QVERIFY(!updated.isEmpty());

    // Both gone: each leaves the visible list once, and stays in the list of all cameras.
    sim->unplug(1);
    cameraList.refresh();
    QVERIFY(canon(cameraList.cameras()).isEmpty());
    QCOMPARE(messages.count(QStringLiteral("Remove Camera: ")), 2);
    QCOMPARE(canon(cameraList.allCameras()), before);
    // A further refresh with nothing connected must not withdraw the cameras a second time, so the
    // count stays at 2.
    cameraList.refresh();
    QCOMPARE(messages.count(QStringLiteral("Remove Camera: ")), 2);

    // Plugged in again: the same objects are offered again, none is made anew.
    updated.clear();
    // They return in reverse order, so the checks below test sizes and membership, not positions.
    sim->comeBack(1);
    sim->comeBack(0);
    cameraList.refresh();
    QCOMPARE(canon(cameraList.cameras()).size(), 2);
    QCOMPARE(canon(cameraList.allCameras()).size(), 2);
    for (ZvCameraControlCanon *camera : before)
        QVERIFY(cameraList.cameras().contains(camera));
    QVERIFY(!updated.isEmpty());
}

void TestZvCameraListCanon::unreadableList_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("numberMessages");
    // If the list itself cannot be had, no number is logged. If only counting fails, the number
    // message still appears once, and the list already obtained must be given back.
    QTest::newRow("camera list") << "EdsGetCameraList" << 0;
    QTest::newRow("count") << "EdsGetChildCount" << 1;
}

void TestZvCameraListCanon::unreadableList()
{
    QFETCH(QString, function);
    QFETCH(int, numberMessages);
    ZvEdsSdkSimulator *sim = edsSimulator();
    EdsDebugMessages messages;
    sim->setError(function, 0x82);
    cameraList.refresh();
    QVERIFY(canon(cameraList.cameras()).isEmpty());
    QCOMPARE(messages.count(QStringLiteral("Number of Canon Cameras: ")), numberMessages);
    // A list that cannot be read counts as an empty one: both cameras offered since init() are
    // withdrawn.
    QCOMPARE(messages.count(QStringLiteral("Remove Camera: ")), 2);
    QCOMPARE(sim->outstanding(ZvEdsSdkSimulator::Kind::CameraList), 0);
}

void TestZvCameraListCanon::unplugMidDownloadWithdrawsTheCamera()
{
    ZvEdsSdkSimulator *sim = edsSimulator();
    sim->setShutterDelay(0);
    ZvCameraControlCanon *camera = canon(cameraList.cameras()).value(0);
    QVERIFY(camera);
    camera->openSession();
    QSignalSpy errors(camera, &ZvCameraControl::errorLog);
    QSignalSpy images(camera, &ZvCameraControl::newImage);
    QSignalSpy notify(camera, &ZvCameraControl::newImageNotify);
    // With the second argument the camera does not vanish at once: takeImage() still returns 0,
    // and the loss shows only later.
    sim->unplug(0, 1000);
    QCOMPARE(camera->takeImage(), 0);
    // The notification comes even though the download fails, which ends the wait; newImage must
    // stay silent, since there is no complete picture.
    QVERIFY(notify.wait(5000));
    QVERIFY(errors.contains(QVariantList{ QStringLiteral("Error: Port disconnected") }));
    QVERIFY(images.isEmpty());

    QSignalSpy updated(&cameraList, &ZvCameraList::listUpdated);
    cameraList.refresh();
    QVERIFY(!cameraList.cameras().contains(camera));
    QVERIFY(cameraList.allCameras().contains(camera));
    QVERIFY(!updated.isEmpty());
    // The withdrawn object is still valid here because allCameras() keeps it, so its session can
    // be closed as usual.
    camera->closeSession();
}

QTEST_MAIN(TestZvCameraListCanon)
#include "tst_zvcameralistcanon.moc"
