/*
 * Runs the camera list and the USB PTP back-end against simulated cameras chosen through
 * environment variables, so no hardware is needed. Two table tests check pure helpers: the
 * matching of USB interfaces and the texts for PTP codes. The other tests share the global
 * cameraList, and each sets its variables before it calls refresh(). They depend on the order of
 * the slots: the selector test adds two cameras and unplugs one, and the last test then counts
 * from whatever is still listed.
 */
#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/ptp/zvptpusbpipe.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/zvcameralist.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The cast gives null for cameras of other back-ends, so those are skipped and the list order is
// kept. The pointers are borrowed: unplugging a camera deletes it, so fetch the list again after
// such a change.
QList<ZvPtpCameraControlUsb *> ptpCameras()
{
    QList<ZvPtpCameraControlUsb *> out;
    for (ZvCameraControl *camera : cameraList.allCameras())
        if (auto *ptp = qobject_cast<ZvPtpCameraControlUsb *>(camera))
            out << ptp;
    return out;
}

} // namespace

class TestZvPtpCameraListUsb : public QObject
{
    Q_OBJECT
private slots:
    void stillImageInterfaces_data();
    void stillImageInterfaces();
    void codeNames_data();
    void codeNames();
    void noSimulatedCamerasByDefault();
    void simulatedCamerasSelector();
    void usbWithoutCameras();
};

void TestZvPtpCameraListUsb::stillImageInterfaces_data()
{
    QTest::addColumn<int>("cls");
    QTest::addColumn<int>("subclass");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("taken");
    // Class, subclass and protocol must all match. The two later class 6 rows each change one of
    // the other numbers, which is enough for a refusal.
    QTest::newRow("still image 6/1/1") << 6 << 1 << 1 << true;
    QTest::newRow("mass storage") << 8 << 6 << 80 << false;
    QTest::newRow("class 6, subclass 2") << 6 << 2 << 1 << false;
    QTest::newRow("class 6, protocol 0") << 6 << 1 << 0 << false;
    QTest::newRow("vendor specific") << 255 << 255 << 255 << false;
}

void TestZvPtpCameraListUsb::stillImageInterfaces()
{
    QFETCH(int, cls);
    QFETCH(int, subclass);
    QFETCH(int, protocol);
    QFETCH(bool, taken);
    // The first field is the interface number. The casts are needed because braces do not allow
    // narrowing from int.
    const ZvUsbInterfaceRecord record{ 2, quint8(cls), quint8(subclass), quint8(protocol) };
    QCOMPARE(zvIsStillImageInterface(record), taken);
    // A device with a storage interface first and this one second.
    const QList<ZvUsbInterfaceRecord> device = { { 0, 8, 6, 80 }, record };
    // The result is the interface number, not the position in the list: the record sits at index 1
    // but carries number 2, so 2 is expected. With no match the result is -1.
    QCOMPARE(zvFindStillImageInterface(device), taken ? 2 : -1);
}

void TestZvPtpCameraListUsb::codeNames_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("response busy") << 1 << 0x2019 << "Device Busy";
    QTest::newRow("response unknown") << 1 << 0x2099 << "Unknown response 0x2099";
    QTest::newRow("command unnamed") << 0 << 0x1010 << "Unknown command 0x1010";
    // The fallback pads a short code to four places with blanks, not zeros, so 0x0005 gives three
    // spaces and a 5.
    QTest::newRow("command 5") << 0 << 0x0005 << "Unknown command 0x   5";
    // Here the question mark is the listed name itself; a code without a name gives the "Unknown
    // command" text instead.
    QTest::newRow("command ?") << 0 << 0x9052 << "?";
    QTest::newRow("command ? last") << 0 << 0x91F1 << "?";
    QTest::newRow("command Tansfer") << 0 << 0x9026 << "InitiateDirectTansferEx";
    QTest::newRow("command MTP") << 0 << 0x9805 << "MTP_GetObjectPropList";
    QTest::newRow("event") << 2 << 0xC101 << "ObjectAddedInSdram";
    QTest::newRow("event unknown") << 2 << 0xC106 << "Unknown event 0xc106";
    QTest::newRow("property") << 3 << 0xD1F1 << "ExposureRemainig";
    QTest::newRow("property unknown") << 3 << 0xD000 << "Unknown property 0xd000";
    QTest::newRow("format canon") << 4 << 0xB103 << "Canon ??";
    QTest::newRow("format jpeg") << 4 << 0x3801 << "EXIF/JPEG";
    QTest::newRow("format unknown") << 4 << 0x3806 << "Unknown format 0x3806";
}

void TestZvPtpCameraListUsb::codeNames()
{
    QFETCH(int, table);
    QFETCH(int, code);
    QFETCH(QString, text);
    const auto name = [table](quint16 c) {
        switch (table) {
        case 0: return ZvPtpCameraControl::commandCodeStr(c);
        case 1: return ZvPtpCameraControl::responseCodeStr(c);
        case 2: return ZvPtpCameraControl::eventCodeStr(c);
        case 3: return ZvPtpCameraControl::propertyCodeStr(c);
        default: return ZvPtpCameraControl::formatCodeStr(c);
        }
    };
    QCOMPARE(name(quint16(code)), text);
}

void TestZvPtpCameraListUsb::noSimulatedCamerasByDefault()
{
    // Cleared before the refresh, so a value inherited from the caller's shell cannot add cameras.
    qunsetenv("RUNDIVO_SIMULATED_CAMERAS");
    cameraList.refresh();
    QVERIFY(ptpCameras().isEmpty());
}

void TestZvPtpCameraListUsb::simulatedCamerasSelector()
{
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp, ptp-nikon");
    // The spy has to exist before refresh(), or the updates sent while the two cameras are added
    // would be missed.
    QSignalSpy updates(&cameraList, &ZvCameraList::listUpdated);
    cameraList.refresh();
    const QList<ZvPtpCameraControlUsb *> cameras = ptpCameras();
    QCOMPARE(cameras.size(), 2);
    QVERIFY(updates.size() >= 2);
    // The cameras are listed in the order the selector names them, and the blank after the comma
    // does no harm.
    QCOMPARE(cameras.at(0)->getModel(), QStringLiteral("Virtual PTP Camera"));
    QCOMPARE(cameras.at(1)->getModel(), QStringLiteral("Virtual Nikon"));
    QCOMPARE(cameras.at(0)->getProtocol(), QStringLiteral("PTP"));
    QVERIFY(cameras.at(0)->virtualCamera());
    // Added once: a second refresh adds none.
    cameraList.refresh();
    QCOMPARE(ptpCameras().size(), 2);

    // The real back-end, end to end.
    ZvPtpCameraControlUsb *camera = cameras.at(1);
    camera->setTimeouts(2000, 500);
    QSignalSpy images(camera, &ZvCameraControl::newImage);
    QVERIFY(camera->openSession());
    // The session becomes ready through the event loop, so this waits instead of checking once.
    QTRY_VERIFY(camera->sessionReady());
    camera->getDeviceProperties();
    QCOMPARE(camera->vendorMode(), int(ZvPtpCameraControl::VendorNikon));
    QVERIFY(camera->setSaveToRam(true));
    QCOMPARE(camera->takeImage(), 0);
    QTRY_COMPARE(images.size(), 1);
    QCOMPARE(images.at(0).at(1).toString(), QStringLiteral("DSC_0001.JPG"));

    // Unplugged: the back-end drops it from the list and deletes it.
    QPointer<ZvPtpCameraControlUsb> gone = camera;
    // The deletion comes later, from the event loop. The plain pointer dangles after that, so the
    // QPointer is what gets watched.
    camera->virtualCamera()->unplug();
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(ptpCameras().size(), 1);
}

void TestZvPtpCameraListUsb::usbWithoutCameras()
{
    // CI has no camera: switching the USB source on adds nothing and writes no error line.
    qputenv("RUNDIVO_CAMERA_DEVICES", "usb");
    qunsetenv("RUNDIVO_SIMULATED_CAMERAS");
    // Cameras left by the earlier test stay listed although the variable is now unset, so the
    // count is compared with this start value and not with 0.
    const int before = int(cameraList.allCameras().size());
    QList<QString> errors;
    for (ZvCameraControl *camera : cameraList.allCameras())
        connect(camera, &ZvCameraControl::errorLog, this, [&errors](QString line) { errors << line; });
    cameraList.refresh();
    cameraList.refresh();
    QCOMPARE(int(cameraList.allCameras().size()), before);
    QVERIFY(errors.isEmpty());
    qputenv("RUNDIVO_CAMERA_DEVICES", "");
}

QTEST_MAIN(TestZvPtpCameraListUsb)
#include "tst_zvptpcameralistusb.moc"
