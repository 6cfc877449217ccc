#include "support/apptesting.h"

#include "camera/zvcameralist.h"
#include "edstesting.h"

#include <QTest>

// Without SDK cameras asked for, there is no SDK: the update finds nothing and says nothing.
class TestZvCameraListCanonNone : public QObject
{
    Q_OBJECT
private slots:
    void noSdk();
};

void TestZvCameraListCanonNone::noSdk()
{
    TestSettingsScope settings;
    qunsetenv("RUNDIVO_SIMULATED_CAMERAS");
    EdsDebugMessages messages;
    cameraList.refresh();
    updateCanonCameraList();
    QVERIFY(!ZvEdsSdk::instance());
    QVERIFY(messages.messages().isEmpty());
    for (ZvCameraControl *camera : cameraList.allCameras())
        QVERIFY(!camera->inherits("ZvCameraControlCanon"));
    // The choice is made once: asking for SDK cameras later adds none.
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "sdk");
    cameraList.refresh();
    QVERIFY(!ZvEdsSdk::instance());
}

QTEST_MAIN(TestZvCameraListCanonNone)
#include "tst_zvcameralistcanonnone.moc"
