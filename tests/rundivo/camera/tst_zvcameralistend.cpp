// The application's camera list at its end, with the simulated cameras of every back-end: each
// is deleted while what it talks to still exists, an open session's worker threads end, and no
// camera comes back. It closes the one global list, so it has a program of its own.

#include "support/threadnames.h"

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/zvcameralist.h"

#include <QPointer>
#include <QTest>

class TestZvCameraListEnd : public QObject
{
    Q_OBJECT

private slots:
    void closeAllEndsEverySimulatedCamera();
};

void TestZvCameraListEnd::closeAllEndsEverySimulatedCamera()
{
    // Only the simulated cameras, also when run by hand: no device, no discovery.
    qputenv("RUNDIVO_CAMERA_DEVICES", "");
    qputenv("RUNDIVO_CAMERA_DISCOVERY", "off");
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp,ptp-nikon,sdk:2,network");
    cameraList.refresh();
    const QList<ZvCameraControl *> cameras = cameraList.allCameras();
    QStringList kinds;
    for (ZvCameraControl *camera : cameras)
        kinds << QString::fromLatin1(camera->metaObject()->className());
    kinds.sort();
    QCOMPARE(kinds, (QStringList{ "ZvCameraControlCanon", "ZvCameraControlCanon", "ZvPtpCameraControlUsb",
                                  "ZvPtpCameraControlUsb", "ZvSonyCameraControl" }));

    int destroyed = 0;
    for (ZvCameraControl *camera : cameras)
        connect(camera, &QObject::destroyed, this, [&destroyed] { ++destroyed; });

    // An open PTP session runs two worker threads, started from this thread and named after it.
    const QByteArray mainName = mainThreadName();
    const QSet<QString> threadsBefore = threadIdsNamed(mainName);
    QPointer<ZvPtpCameraControlUsb> ptp;
    for (ZvCameraControl *camera : cameras)
        if (auto *candidate = qobject_cast<ZvPtpCameraControlUsb *>(camera))
            ptp = candidate;
    QVERIFY(ptp->openSession());
    QVERIFY(ptp->sessionReady());
    const QSet<QString> workers = threadIdsNamed(mainName) - threadsBefore;
    QCOMPARE(workers.size(), 2);

    // A holder, as the capture dock is, hears that the cameras left while they all still exist.
    int aliveWhenHeard = -1;
    connect(&cameraList, &ZvCameraList::listUpdated, this, [&] { aliveWhenHeard = int(cameras.size()) - destroyed; });
    cameraList.closeAll();
    QCOMPARE(aliveWhenHeard, int(cameras.size()));
    QCOMPARE(destroyed, int(cameras.size()));
    QVERIFY(ptp.isNull());
    // Joined already; the kernel may list an ended thread for a moment longer.
    QTRY_VERIFY_WITH_TIMEOUT(!threadIdsNamed(mainName).intersects(workers), 2000);

    // The simulated cameras are still asked for, but a closed list makes none again.
    cameraList.refresh();
    QVERIFY(cameraList.allCameras().isEmpty());
    QCOMPARE(destroyed, int(cameras.size()));
}

QTEST_GUILESS_MAIN(TestZvCameraListEnd)
#include "tst_zvcameralistend.moc"
