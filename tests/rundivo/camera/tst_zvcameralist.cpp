#include "support/apptesting.h"
#include "support/cameratesting.h"

#include "camera/zvcameraenvironment.h"
#include "camera/zvcameralist.h"

#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// A list whose back-end updates are recorded, and may add cameras as a back-end would.
class RecordingList : public ZvCameraList
{
public:
    void runUpdate(Update update) override
    {
        static const char *const names[] = { "usb", "canon", "qt", "sony" };
        updates << QString::fromLatin1(names[int(update)]);
        if (update == Update::Qt && cameraFromQtUpdate)
            append(cameraFromQtUpdate);
        ZvCameraList::runUpdate(update); // the real, still empty updates
    }
    QStringList updates;
    ZvCameraControl *cameraFromQtUpdate = nullptr;
};

} // namespace

class TestZvCameraList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_settings.reset(new TestSettingsScope); }

    void appendRemoveAndRemoveList()
    {
        ZvCameraList list;
        FakeCamera a, b, stranger;
        QSignalSpy updated(&list, &ZvCameraList::listUpdated);

        list.append(&a);
        list.append(&b);
        QCOMPARE(updated.size(), 2);
        QCOMPARE(list.cameras(), (QList<ZvCameraControl *>{ &a, &b }));

        list.removeList(&a);
        QCOMPARE(updated.size(), 3);
        QCOMPARE(list.cameras(), (QList<ZvCameraControl *>{ &b }));
        QCOMPARE(list.allCameras(), (QList<ZvCameraControl *>{ &a, &b }));

        list.remove(&stranger);
        QCOMPARE(updated.size(), 4);
        QCOMPARE(list.allCameras().size(), 2);

        list.remove(&a);
        list.remove(&b);
        QCOMPARE(updated.size(), 6);
        QVERIFY(list.allCameras().isEmpty());
        QVERIFY(list.cameras().isEmpty());
    }

    // The list owns what it holds, hidden cameras too; a removed camera is the caller's again,
    // and one deleted elsewhere leaves the list.
    void listEndDeletesItsCameras()
    {
        QPointer<ZvCameraControl> shown = new FakeCamera, hidden = new FakeCamera, handedBack = new FakeCamera,
                                  deletedElsewhere = new FakeCamera;
        {
            ZvCameraList list;
            for (ZvCameraControl *camera : { shown.data(), hidden.data(), handedBack.data(), deletedElsewhere.data() })
                list.append(camera);
            list.removeList(hidden);
            list.remove(handedBack);
            QSignalSpy updated(&list, &ZvCameraList::listUpdated);
            delete deletedElsewhere.data();
            QCOMPARE(updated.size(), 1);
            QCOMPARE(list.allCameras(), (QList<ZvCameraControl *>{ shown, hidden }));
            QCOMPARE(list.cameras(), (QList<ZvCameraControl *>{ shown }));
        }
        QVERIFY(shown.isNull());
        QVERIFY(hidden.isNull());
        QVERIFY(!handedBack.isNull());
        delete handedBack.data();
    }

    // Holders hear once that every camera left, while the cameras still exist, and may close or
    // even delete theirs then; a closed list finds and keeps nothing more.
    void closeAllLetsHoldersGoFirst()
    {
        RecordingList list;
        QPointer<ZvCameraControl> a = new FakeCamera, b = new FakeCamera;
        list.append(a);
        list.append(b);
        list.removeList(b);
        int heard = 0;
        bool aliveWhenHeard = false;
        connect(&list, &ZvCameraList::listUpdated, &list, [&] {
            ++heard;
            aliveWhenHeard = a && b && list.allCameras().isEmpty() && list.cameras().isEmpty();
            delete b.data();
        });
        list.closeAll();
        QCOMPARE(heard, 1);
        QVERIFY(aliveWhenHeard);
        QVERIFY(a.isNull());
        QVERIFY(list.isClosed());

        list.refresh();
        QVERIFY(list.updates.isEmpty());
        QPointer<ZvCameraControl> late = new FakeCamera;
        list.append(late);
        QVERIFY(late.isNull());
        QVERIFY(list.allCameras().isEmpty());
        QCOMPARE(heard, 1);
    }

    void refreshRunsTheUpdatesInOrderAndIsQuietWithoutRemovals_data()
    {
        QTest::addColumn<bool>("showDebugLog");
        QTest::newRow("debug log off") << false;
        QTest::newRow("debug log on") << true;
    }
    void refreshRunsTheUpdatesInOrderAndIsQuietWithoutRemovals()
    {
        QFETCH(bool, showDebugLog);
        QSettings().setValue(QStringLiteral("capture/showdebuglog"), showDebugLog);
        RecordingList list;
        FakeCamera plain, drive, found;
        plain.model = QStringLiteral("E:\\"); // a drive name, but no PTP camera
        drive.model = QStringLiteral("D5");
        list.append(&plain);
        list.append(&drive);
        list.cameraFromQtUpdate = &found;
        QSignalSpy updated(&list, &ZvCameraList::listUpdated);

        list.refresh();
        QCOMPARE(list.updates, (QStringList{ "usb", "canon", "qt", "sony" }));
        QCOMPARE(updated.size(), 1); // only the camera the update appended
        QCOMPARE(list.cameras(), (QList<ZvCameraControl *>{ &plain, &drive, &found }));
        QSettings().remove(QStringLiteral("capture/showdebuglog"));
    }

    void environment_data()
    {
        QTest::addColumn<QByteArray>("devices");
        QTest::addColumn<bool>("devicesSet");
        QTest::addColumn<QByteArray>("simulated");
        QTest::addColumn<QStringList>("expectedDevices");
        QTest::addColumn<QString>("expectedSimulated");
        QTest::newRow("unset: every source")
            << QByteArray() << false << QByteArray() << QStringList{ "usb", "system", "network" } << QString();
        QTest::newRow("empty: none") << QByteArray() << true << QByteArray("ptp") << QStringList()
                                     << QStringLiteral("ptp=1");
        QTest::newRow("list") << QByteArray(" USB, network ,bogus") << true
                              << QByteArray("sdk:3, ptp-nikon,network,ptp:2,sdk:x,toaster")
                              << QStringList{ "usb", "network" } << QStringLiteral("network=1 ptp-nikon=1 sdk=3");
    }
    void environment()
    {
        QFETCH(QByteArray, devices);
        QFETCH(bool, devicesSet);
        QFETCH(QByteArray, simulated);
        if (devicesSet)
            qputenv("RUNDIVO_CAMERA_DEVICES", devices);
        else
            qunsetenv("RUNDIVO_CAMERA_DEVICES");
        qputenv("RUNDIVO_SIMULATED_CAMERAS", simulated);
        const ZvCameraEnvironment env = zvCameraEnvironment();
        QTEST(env.devices, "expectedDevices");
        QStringList sims;
        for (auto it = env.simulated.cbegin(); it != env.simulated.cend(); ++it)
            sims << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        QTEST(sims.join(QLatin1Char(' ')), "expectedSimulated");
        qunsetenv("RUNDIVO_SIMULATED_CAMERAS");
        qputenv("RUNDIVO_CAMERA_DEVICES", QByteArray());
    }

private:
    std::unique_ptr<TestSettingsScope> m_settings;
};

QTEST_GUILESS_MAIN(TestZvCameraList)
#include "tst_zvcameralist.moc"
