#include "support/apptesting.h"

#include "camera/zvcameralist.h"
#include "edstesting.h"

#include <QSettings>
#include <QTest>

// A camera reached both as a PTP device and through the SDK is offered once, through the SDK.
class TestZvCameraListCanonTwins : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void twins();

private:
    ZvCameraControl *ptpCamera() const
    {
        for (ZvCameraControl *camera : cameraList.allCameras())
            if (camera->inherits("ZvPtpCameraControl"))
                return camera;
        return nullptr;
    }
    ZvCameraControl *sdkCamera() const
    {
        for (ZvCameraControl *camera : cameraList.allCameras())
            if (camera->inherits("ZvCameraControlCanon"))
                return camera;
        return nullptr;
    }
    // The PTP camera unplugged and found again.
    void findPtpAgain()
    {
        ZvCameraControl *ptp = ptpCamera();
        cameraList.remove(ptp);
        cameraList.append(ptp);
        cameraList.refresh();
    }

    std::unique_ptr<TestSettingsScope> m_settings;
};

void TestZvCameraListCanonTwins::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    ZvEdsSdkSimulator *sim = edsSimulator("ptp-canon,sdk");
    QVERIFY(sim);
    // Letter case differs: no twins.
    sim->setModel(0, "VIRTUAL CANON");
    cameraList.refresh();
}

void TestZvCameraListCanonTwins::twins()
{
    ZvEdsSdkSimulator *sim = edsSimulator();
    ZvCameraControl *ptp = ptpCamera();
    ZvCameraControl *sdk = sdkCamera();
    QVERIFY(ptp && sdk);
    QCOMPARE(ptp->getModel(), QStringLiteral("Virtual Canon"));
    QCOMPARE(sdk->getModel(), QStringLiteral("VIRTUAL CANON"));
    QVERIFY(cameraList.cameras().contains(ptp));
    QVERIFY(cameraList.cameras().contains(sdk));

    // The same model text: only the SDK camera is offered.
    sim->setModel(0, "Virtual Canon");
    cameraList.refresh();
    QVERIFY(!cameraList.cameras().contains(ptp));
    QVERIFY(cameraList.cameras().contains(sdk));

    // With the debug log shown, both are.
    QSettings().setValue(QStringLiteral("capture/showdebuglog"), true);
    findPtpAgain();
    QVERIFY(cameraList.cameras().contains(ptp));
    QVERIFY(cameraList.cameras().contains(sdk));
    QSettings().setValue(QStringLiteral("capture/showdebuglog"), false);
    cameraList.refresh();
    QVERIFY(!cameraList.cameras().contains(ptp));

    // The SDK camera leaves: its twin stays hidden until it is found again itself.
    sim->unplug(0);
    cameraList.refresh();
    QVERIFY(!cameraList.cameras().contains(sdk));
    QVERIFY(!cameraList.cameras().contains(ptp));
    findPtpAgain();
    QVERIFY(cameraList.cameras().contains(ptp));
}

QTEST_MAIN(TestZvCameraListCanonTwins)
#include "tst_zvcameralistcanontwins.moc"
