/*
 * Runs a USB PTP camera control against a virtual camera, through sessions, vendor modes,
 * captures, downloads, events, unplugging and closing. A test builds a PtpRig, arranges the
 * virtual camera's behaviour with calls such as setResponse(), setDelay() or unplug(), acts
 * through the control, and compares the signals and the operations the camera recorded. The order
 * of these steps matters: a fault arranged before open() also meets the opening commands, and
 * clearRecords() comes after the set-up so that the log holds the commands under test. Cameras put
 * into the global cameraList leave it through an unplug or an explicit remove().
 */
#include "ptprig.h"

#include "camera/ptp/zvptpcameralistusb.h"
#include "camera/zvcameralist.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

using Profile = ZvPtpVirtualCamera::Profile;

namespace {

// The response code of a command that was carried out. ptpCommand() returns 0 instead when its
// wait is broken off, as shutdownDuringSynchronousExchange() shows.
constexpr quint16 OK = 0x2001;

// Records on which thread its reply came.
class RecordingCommand : public ZvPtpCommand
{
public:
    using ZvPtpCommand::ZvPtpCommand;
    void replyReady() override
    {
        replyThread = QThread::currentThread();
        // Counted as well as recorded, since a reply delivered twice would otherwise look like
        // one.
        ++replies;
    }
    QThread *replyThread = nullptr;
    int replies = 0;
};

} // namespace

class TestZvPtpCameraControl : public QObject
{
    Q_OBJECT
private slots:
    void oneShotEndToEnd();
    void threeQueuedShots();
    void vendorMode_data();
    void vendorMode();
    void deviceInfoMakesNoSettings();
    void exposureIndicatePrefersD1B1();
    void captureFallbacks_data();
    void captureFallbacks();
    void saveToRamOnlyForNikon();
    void canonIsNeverBusy();
    void downloadOfHandleZero();
    void failedDownloadGivesNoImage();
    void canonPropertyBytes();
    void synchronousGetImageNeedsOk();
    void openSessionWaitsForLateReply();
    void openSessionWithoutDevice();
    void refusedOpen();
    void shortDeviceInfo();
    void asyncCommandRepliesOnGuiThread();
    void eventsReachTheCamera();
    void silenceGivesResponseZero();
    void oneCommandAtATime();
    void externalShot();
    void refusedTrigger();
    void neverDelivered();
    void unplugBetweenShots();
    void unplugDuringDownload();
    void unplugDuringSynchronousExchange_data();
    void unplugDuringSynchronousExchange();
    void shutdownDuringSynchronousExchange();
    void closeGoesFirst_data();
    void closeGoesFirst();
    void hidingRules_data();
    void hidingRules();
};

void TestZvPtpCameraControl::oneShotEndToEnd()
{
    PtpRig rig;
    // The spies are in place before the session opens. takeImage() returning 0 means that the
    // capture was accepted; the picture comes later, through the event loop.
    QSignalSpy notify(rig.camera.data(), &ZvCameraControl::newImageNotify);
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QVERIFY(rig.settled());
    QCOMPARE(rig.camera->takeImage(), 0);
    QTRY_COMPARE(images.size(), 1);
    QCOMPARE(notify.size(), 1);
    QVERIFY(images.at(0).at(0).toByteArray() == rig.device->imageBytes(1));
    QCOMPARE(images.at(0).at(1).toString(), QStringLiteral("DSC_0001.JPG"));
    // QTRY_COMPARE stops at the first picture, so the extra wait is what would reveal a second
    // newImage for the same shot.
    QTest::qWait(200);
    QCOMPARE(images.size(), 1);
    QVERIFY2(rig.device->hostErrors().isEmpty(), qPrintable(rig.device->hostErrors().join('\n')));
}

void TestZvPtpCameraControl::threeQueuedShots()
{
    PtpRig rig;
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    // With queueing on, pictures are held back and counted, and each call of downloadQueuedImage()
    // releases one of them.
    rig.camera->setQueueNewImages(true);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.camera->takeImage(), 0);
    QTRY_COMPARE(rig.camera->queuedImageCount(), 3);
    QCOMPARE(images.size(), 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(rig.camera->downloadQueuedImage());
    QTRY_COMPARE(images.size(), 3);
    // Checks the order too: the picture at index 0 is DSC_0001.JPG, so the queue gives back the
    // oldest first.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(images.at(i).at(1).toString(), QStringLiteral("DSC_000%1.JPG").arg(i + 1));
        QVERIFY(images.at(i).at(0).toByteArray() == rig.device->imageBytes(i + 1));
    }
}

// Two clues lead to a mode: the operations the profile offers, and the manufacturer's name without
// regard to case. Rows with a neutral name prove the first clue, and rows with the Generic profile
// the second. Mode 0 is left when neither applies.
void TestZvPtpCameraControl::vendorMode_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("0x90C0 without the name") << int(Profile::Nikon) << "Rundivo"
                                             << "X" << 2 << false;
    QTest::newRow("NIKON in capitals") << int(Profile::Generic) << "NIKON CORPORATION"
                                       << "X" << 2 << false;
    QTest::newRow("cAnOn in mixed case") << int(Profile::Generic) << "cAnOn Inc."
                                         << "X" << 1 << false;
    QTest::newRow("0x910F without the name") << int(Profile::Canon) << "Rundivo"
                                             << "X" << 1 << false;
    QTest::newRow("generic") << int(Profile::Generic) << "Rundivo"
                             << "X" << 0 << false;
    QTest::newRow("D200") << int(Profile::NikonD200) << "Nikon Corporation"
                          << "D200" << 2 << true;
    // Also mode 2, yet not read-only, unlike the row above: being read-only does not follow from
    // the mode alone.
    QTest::newRow("d200") << int(Profile::Nikon) << "Nikon Corporation"
                          << "d200" << 2 << false;
}

void TestZvPtpCameraControl::vendorMode()
{
    QFETCH(int, profile);
    QFETCH(QString, manufacturer);
    QFETCH(QString, model);
    QFETCH(int, mode);
    QFETCH(bool, readOnly);

    PtpRig rig{ Profile(profile) };
    rig.device->setManufacturer(manufacturer);
    rig.device->setModel(model);
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QCOMPARE(rig.camera->vendorMode(), mode);
    QCOMPARE(rig.camera->settingsReadOnly(), readOnly);
    QVERIFY(rig.settled());
    // The aperture is settable on the camera; the D200 keeps it read-only all the same.
    QCOMPARE(rig.camera->aperature()->isReadOnly(), readOnly);
}

// getDeviceInfo() fills in the names and logs them, but creates no settings. Shortcuts such as
// battery() and aperature() stay null until getDeviceProperties() has run, so callers have to
// allow for that.
void TestZvPtpCameraControl::deviceInfoMakesNoSettings()
{
    PtpRig rig;
    QSignalSpy messages(rig.camera.data(), &ZvCameraControl::messageLog);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    QVERIFY(!rig.camera->battery());
    QVERIFY(!rig.camera->aperature());
    QVERIFY(rig.camera->settings().isEmpty());
    QCOMPARE(rig.camera->getManufacture(), QStringLiteral("Rundivo"));
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Model: Virtual PTP Camera, V1.00 #0001234"));
    QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Manufacturer: Rundivo"));
    rig.camera->getDeviceProperties();
    QVERIFY(rig.camera->battery());
    QVERIFY(rig.settled());
    QCOMPARE(rig.camera->battery()->strValue(), QStringLiteral("80%"));
}

void TestZvPtpCameraControl::exposureIndicatePrefersD1B1()
{
    PtpRig rig(Profile::Nikon);
    ZvPtpVirtualCamera::Property status;
    status.code = 0xD10A;
    status.dataType = 0x0001;
    status.value = QByteArray(1, '\0');
    status.defaultValue = status.value;
    rig.device->setProperty(status);
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    // Makes sure that the added property did become a setting; without it the comparison below
    // would prove no preference.
    QVERIFY(rig.camera->settings().value(0xD10A));
    QCOMPARE(rig.camera->exposureIndicate(), rig.camera->settings().value(0xD1B1));
    QVERIFY(rig.settled());
}

// sent lists the capture operations expected, in order: a refused one leads to the next, and the
// first accepted one ends the chain. With 0x90C0 refused the camera sees 0x90C0 and 0x90CB, and
// 0x100E is not tried. Result 0 means that one was accepted, 2 that the last one was refused as
// well.
void TestZvPtpCameraControl::captureFallbacks_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("toRam");
    QTest::addColumn<QList<quint16>>("refused");
    QTest::addColumn<QList<quint16>>("sent");
    QTest::addColumn<int>("result");
    using Codes = QList<quint16>;
    QTest::newRow("generic") << int(Profile::Generic) << false << Codes{} << Codes{ 0x100E } << 0;
    QTest::newRow("generic refused") << int(Profile::Generic) << false << Codes{ 0x100E } << Codes{ 0x100E } << 2;
    QTest::newRow("canon") << int(Profile::Canon) << false << Codes{} << Codes{ 0x910F } << 0;
    QTest::newRow("canon release refused")
        << int(Profile::Canon) << false << Codes{ 0x910F } << Codes{ 0x910F, 0x100E } << 0;
    QTest::newRow("nikon to card") << int(Profile::Nikon) << false << Codes{} << Codes{ 0x100E } << 0;
    QTest::newRow("nikon to ram") << int(Profile::Nikon) << true << Codes{} << Codes{ 0x90C0 } << 0;
    QTest::newRow("nikon sdram refused") << int(Profile::Nikon) << true << Codes{ 0x90C0 } << Codes{ 0x90C0, 0x90CB }
                                         << 0;
    QTest::newRow("nikon both refused") << int(Profile::Nikon) << true << Codes{ 0x90C0, 0x90CB }
                                        << Codes{ 0x90C0, 0x90CB, 0x100E } << 0;
}

void TestZvPtpCameraControl::captureFallbacks()
{
    QFETCH(int, profile);
    QFETCH(bool, toRam);
    QFETCH(QList<quint16>, refused);
    QFETCH(QList<quint16>, sent);
    QFETCH(int, result);

    PtpRig rig{ Profile(profile) };
    QSignalSpy errors(rig.camera.data(), &ZvCameraControl::errorLog);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    if (toRam)
        QVERIFY(rig.camera->setSaveToRam(true));
    for (quint16 code : refused)
        rig.device->setResponse(code, 0x2019);
    // Drops the opening and set-up exchanges from the log, so that the list below starts with this
    // capture.
    rig.device->clearRecords();
    QCOMPARE(rig.camera->takeImage(), result);
    QList<quint16> captures;
    // Other operations may stand between the captures, so the log is filtered before the order is
    // compared.
    for (quint16 code : rig.device->receivedOperations())
        if (code == 0x100E || code == 0x90C0 || code == 0x90CB || code == 0x910F)
            captures << code;
    QCOMPARE(captures, sent);
    if (result == 2)
        QCOMPARE(errors.last().at(0).toString(), QStringLiteral("Take image error: 0x2019, Device Busy"));
}

void TestZvPtpCameraControl::saveToRamOnlyForNikon()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    QVERIFY(!rig.camera->setSaveToRam(true));
    // The refused request must leave the flag as it was.
    QVERIFY(!rig.camera->saveToRam());
}

void TestZvPtpCameraControl::canonIsNeverBusy()
{
    PtpRig rig(Profile::Canon);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    rig.device->setBusyForever(true);
    const int before = int(rig.device->receivedOperations().size());
    QVERIFY(!rig.camera->isBusy());
    // An unchanged count shows that isBusy() answered without asking the camera, which would have
    // said busy for ever.
    QCOMPARE(int(rig.device->receivedOperations().size()), before);
}

void TestZvPtpCameraControl::downloadOfHandleZero()
{
    PtpRig rig;
    QSignalSpy notify(rig.camera.data(), &ZvCameraControl::newImageNotify);
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    QVERIFY(rig.open());
    rig.device->clearRecords();
    rig.camera->downloadImageRaw(0);
    // The notice is sent from within the call, before the event loop runs. Handle 0 then ends the
    // matter: no command goes out and no image follows.
    QCOMPARE(notify.size(), 1);
    QTest::qWait(100);
    QCOMPARE(images.size(), 0);
    QVERIFY(rig.device->receivedOperations().isEmpty());
}

void TestZvPtpCameraControl::failedDownloadGivesNoImage()
{
    PtpRig rig;
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    QVERIFY(rig.open());
    rig.device->setResponse(0x1009, 0x2002);
    QCOMPARE(rig.camera->takeImage(), 0);
    // Waits until the download has been asked for, so that the missing image is due to the refusal
    // and not to a shot still on its way.
    QTRY_COMPARE(rig.count(0x1009), 1);
    QTest::qWait(200);
    QCOMPARE(images.size(), 0);
}

void TestZvPtpCameraControl::canonPropertyBytes()
{
    PtpRig rig(Profile::Canon);
    QVERIFY(rig.open());
    QCOMPARE(rig.camera->setPtpCanonProp32(0xD1B0, 2), int(OK));
    // Three 32-bit words, low byte first: the length of the whole block, 12 (0c 00 00 00), the
    // property 0xD1B0 (b0 d1 00 00) and the value 2.
    QCOMPARE(rig.lastDataOut(0x9110).toHex(' '), QByteArray("0c 00 00 00 b0 d1 00 00 02 00 00 00"));
    QCOMPARE(rig.camera->getPtpCanonProp32(0xD1B0), 2u);
}

void TestZvPtpCameraControl::synchronousGetImageNeedsOk()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.device->externalShot();
    QTRY_COMPARE(rig.device->shotCount(), 1);
    QVERIFY(rig.camera->getImage(0x10001) == rig.device->imageBytes(1));
    // The same handle has just given a picture, so the empty result below comes from the response
    // code and not from a wrong handle.
    rig.device->setResponse(0x1009, 0x2002);
    QVERIFY(rig.camera->getImage(0x10001).isEmpty());
    QVERIFY(rig.camera->getImage(0).isEmpty());
}

void TestZvPtpCameraControl::openSessionWaitsForLateReply()
{
    PtpRig rig;
    // Longer than the 500 ms the rig allows for opening, so openSession() returns before the reply
    // is there. Its true means that the command went out, not that the session stands; callers
    // have to look at sessionReady(). The limit of 450 ms leaves some room for timer inaccuracy.
    rig.device->setDelay(800);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(rig.camera->openSession());
    QVERIFY(timer.elapsed() >= 450);
    QVERIFY(!rig.camera->sessionReady());
    // The late reply still sets the flag.
    QTRY_VERIFY(rig.camera->sessionReady());
}

void TestZvPtpCameraControl::openSessionWithoutDevice()
{
    // A control may be built without a device: its calls then report failure or give empty values.
    ZvPtpCameraControlUsb camera(nullptr);
    QVERIFY(!camera.openSession());
    QVERIFY(!camera.sessionReady());
    QCOMPARE(camera.getModel(), QString());
}

void TestZvPtpCameraControl::refusedOpen()
{
    PtpRig rig;
    QSignalSpy errors(rig.camera.data(), &ZvCameraControl::errorLog);
    QSignalSpy messages(rig.camera.data(), &ZvCameraControl::messageLog);
    // With the device gone the opening itself fails, so openSession() returns false. In the second
    // half the command does go out and is refused: openSession() returns true, and only
    // sessionReady() and the error tell of the refusal.
    rig.device->unplug();
    QVERIFY(!rig.camera->openSession());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Failed to open a session"));
    QCOMPARE(messages.size(), 1);
    QVERIFY(!messages.at(0).at(0).toString().isEmpty());
    // A camera that refuses the session itself.
    PtpRig refusing;
    QSignalSpy refusals(refusing.camera.data(), &ZvCameraControl::errorLog);
    refusing.device->setResponse(0x1002, 0x2002);
    QVERIFY(refusing.camera->openSession());
    QVERIFY(!refusing.camera->sessionReady());
    QCOMPARE(refusals.size(), 1);
    QCOMPARE(refusals.at(0).at(0).toString(), QStringLiteral("Failed to open a session"));
}

void TestZvPtpCameraControl::shortDeviceInfo()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.device->setHostile(0x1001, ZvPtpVirtualCamera::Hostile::ShortDataSet);
    rig.camera->getDeviceProperties();
    // Half a data set: the lists end where the bytes end, and the texts past them are empty.
    QVERIFY(!rig.camera->supportedOperations().isEmpty());
    QCOMPARE(rig.camera->getModel(), QStringLiteral("Virtual PTP Camera"));
    QCOMPARE(rig.camera->getManufacture(), QString());
    QVERIFY(rig.camera->settings().size() < 10);
}

void TestZvPtpCameraControl::asyncCommandRepliesOnGuiThread()
{
    PtpRig rig;
    QVERIFY(rig.open());
    QPointer<RecordingCommand> command = new RecordingCommand(rig.camera);
    command->operationCode = 0x1001;
    command->async = true;
    // An asynchronous command returns -1 at once, which is no response code. Its reply needs the
    // event loop, hence no reply on the next line. The test keeps the object until the reply has
    // come and deletes it itself.
    QCOMPARE(rig.camera->ptpCommand(command), -1);
    QCOMPARE(command->replies, 0);
    QTRY_COMPARE(command->replies, 1);
    QCOMPARE(command->replyThread, QThread::currentThread());
    QCOMPARE(command->responseCode, OK);
    QVERIFY(!command->replyData.isEmpty());
    delete command.data();
}

void TestZvPtpCameraControl::eventsReachTheCamera()
{
    PtpRig rig;
    QSignalSpy debug(rig.camera.data(), &ZvCameraControl::debugLog);
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QVERIFY(rig.settled());
    auto *aperture = rig.camera->aperature();
    QSignalSpy values(aperture, &ZvCameraProperty::changedValue);
    // The camera changes its aperture on its own and says so.
    QCOMPARE(rig.camera->setPtpParameter16(0x5007, 800), int(OK));
    QTRY_COMPARE(values.size(), 1);
    QCOMPARE(aperture->strValue(), QStringLiteral("8"));
    QStringList lines;
    for (const auto &args : debug)
        lines << args.at(0).toString();
    // The log gives the event code in decimal: 16390 is 0x4006.
    QVERIFY(lines.contains(QStringLiteral("PTP Event: 16390")));
}

void TestZvPtpCameraControl::silenceGivesResponseZero()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.camera->setTimeouts(300, 300);
    rig.device->setSilent(0x1015);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!rig.camera->testPtpProperty(0x5007));
    QVERIFY(timer.elapsed() >= 250);
    // A time-out gives 0 here, so the caller cannot tell it from a property whose value is 0.
    QCOMPARE(rig.camera->getPtpParameter16(0x5007), quint16(0));
}

void TestZvPtpCameraControl::oneCommandAtATime()
{
    PtpRig rig(Profile::Nikon);
    // Makes an exchange last longer than the 10 ms of the timer below, so new requests come in
    // while one is still running.
    rig.device->setDelay(20);
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QVERIFY(rig.settled());
    rig.camera->startLiveView();
    // Frame requests, the poll timer and a user's change all meet inside the waits.
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, rig.camera.data(), [&rig] {
        rig.camera->requestLiveViewImage();
        rig.camera->inLiveView();
    });
    frames.start(10);
    QSignalSpy liveFrames(rig.camera.data(), &ZvCameraControl::newLiveViewImageRaw);
    for (int i = 0; i < 5; ++i) {
        // Alternates between 800 and 350, so that each round asks for a real change.
        rig.camera->aperature()->setValue(i % 2 ? 350 : 800);
        rig.camera->getPtpParameter8(0xD1A2);
    }
    QTRY_VERIFY(liveFrames.size() >= 3);
    frames.stop();
    // The virtual camera notes breaches of the protocol by the host; an empty list shows that no
    // exchange was started inside another.
    QVERIFY2(rig.device->hostErrors().isEmpty(), qPrintable(rig.device->hostErrors().join('\n')));
}

void TestZvPtpCameraControl::externalShot()
{
    PtpRig rig(Profile::Nikon);
    QSignalSpy notify(rig.camera.data(), &ZvCameraControl::newImageNotify);
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    rig.device->externalShot();
    QTRY_COMPARE(images.size(), 1);
    QCOMPARE(notify.size(), 1);
    // Neither of these capture operations was sent, so the picture came from the camera's own
    // report of the shot.
    QCOMPARE(rig.count(0x100E) + rig.count(0x90C0), 0);
}

void TestZvPtpCameraControl::refusedTrigger()
{
    PtpRig rig;
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    // The second trigger is refused and the others are not. The third call must work again, so
    // three calls give two pictures.
    rig.device->refuseTrigger(2, 0x2019);
    QCOMPARE(rig.camera->takeImage(), 0);
    QCOMPARE(rig.camera->takeImage(), 2);
    QCOMPARE(rig.camera->takeImage(), 0);
    QTRY_COMPARE(images.size(), 2);
}

void TestZvPtpCameraControl::neverDelivered()
{
    PtpRig rig;
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    QVERIFY(rig.open());
    rig.device->setNeverDeliver(true);
    // An accepted capture that yields no picture is still 0: the return value says nothing about
    // delivery.
    QCOMPARE(rig.camera->takeImage(), 0);
    QTest::qWait(300);
    QCOMPARE(images.size(), 0);
}

void TestZvPtpCameraControl::unplugBetweenShots()
{
    PtpRig rig;
    QSignalSpy errors(rig.camera.data(), &ZvCameraControl::errorLog);
    QVERIFY(rig.open());
    zvPtpAddCamera(rig.camera);
    QVERIFY(cameraList.allCameras().contains(rig.camera.data()));
    ZvCameraControl *raw = rig.camera.data();
    // Starts as true, so the check fails as well if the handler never ran.
    bool listedWhenDeleted = true;
    // raw serves as an address to compare. When destroyed() is emitted the derived parts of the
    // object are gone, so it must not be dereferenced. The list has to have dropped the camera by
    // then, or it would hold a dangling pointer.
    QObject::connect(raw, &QObject::destroyed, [&] { listedWhenDeleted = cameraList.allCameras().contains(raw); });
    QCOMPARE(rig.camera->takeImage(), 0);
    rig.device->unplug();
    QTRY_VERIFY(rig.camera.isNull());
    QVERIFY(!listedWhenDeleted);
    QCOMPARE(errors.last().at(0).toString(), QStringLiteral("Camera disconnected"));
}

void TestZvPtpCameraControl::unplugDuringDownload()
{
    PtpRig rig;
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    QSignalSpy errors(rig.camera.data(), &ZvCameraControl::errorLog);
    QVERIFY(rig.open());
    zvPtpAddCamera(rig.camera);
    // Created after the camera was added, so that an update sent by the adding is not counted.
    QSignalSpy updates(&cameraList, &ZvCameraList::listUpdated);
    ZvCameraControl *raw = rig.camera.data();
    // -1 means not deleted, -2 deleted while still in the list; otherwise it is the number of
    // updates sent before the deletion. A value above 0 passes.
    int updatesWhenDeleted = -1;
    QObject::connect(raw, &QObject::destroyed, [&] {
        // The list let go of the camera, and said so, before it was deleted.
        updatesWhenDeleted = cameraList.allCameras().contains(raw) ? -2 : int(updates.size());
    });
    rig.device->setImageSize(4 * 1024 * 1024);
    // The loss comes after 1 MiB of a 4 MiB picture, in the middle of the download's data.
    rig.device->unplugAfterDataBytes(1024 * 1024);
    QCOMPARE(rig.camera->takeImage(), 0);
    QTRY_VERIFY(rig.camera.isNull());
    QCOMPARE(images.size(), 0);
    QVERIFY(updatesWhenDeleted > 0);
    QStringList lines;
    for (const auto &args : errors)
        lines << args.at(0).toString();
    // A single line: the broken download must not add an error of its own to the disconnection.
    QCOMPARE(lines, QStringList{ QStringLiteral("Camera disconnected") });
}

void TestZvPtpCameraControl::unplugDuringSynchronousExchange_data()
{
    QTest::addColumn<int>("bulkLagMs");
    QTest::newRow("bulk pipe fails first") << 0;
    // The window hears of the loss and stops the camera while its worker is still inside the
    // transfer.
    QTest::newRow("interrupt pipe fails first") << 500;
}

void TestZvPtpCameraControl::unplugDuringSynchronousExchange()
{
    QFETCH(int, bulkLagMs);
    PtpRig rig;
    QVERIFY(rig.open());
    zvPtpAddCamera(rig.camera);
    // Raised to 10 s, so that a return within 5 s can be put down to the loss and not to the
    // time-out.
    rig.camera->setTimeouts(10000, 500);
    rig.device->setUnplugLag(bulkLagMs);
    rig.device->unplugAfterDataBytes(20);
    QElapsedTimer timer;
    timer.start();
    rig.camera->getDeviceInfo();
    // At once, not after the command's time-out.
    QVERIFY(timer.elapsed() < 5000);
    // The camera is still there when its wait returns, and goes after.
    QVERIFY(!rig.camera.isNull());
    QCOMPARE(rig.camera->getManufacture(), QString());
    QTRY_VERIFY(rig.camera.isNull());
}

void TestZvPtpCameraControl::shutdownDuringSynchronousExchange()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.camera->setTimeouts(10000, 500);
    rig.device->setSilent(0x1001);
    ZvPtpCameraControlUsb *raw = rig.camera.data();
    // Runs inside the event loop of ptpCommand()'s own wait, which the silent camera would
    // otherwise hold for 10 s.
    QTimer::singleShot(50, raw, [raw] { raw->shutdown(); });
    QElapsedTimer timer;
    timer.start();
    // Filled beforehand, so that the empty result proves that the caller's buffer is cleared even
    // when no data came.
    QByteArray data("left over");
    QCOMPARE(rig.camera->ptpCommand(0x1001, {}, {}, nullptr, &data, 0), 0);
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(data.isEmpty());
    QVERIFY(!rig.camera->isWaiting());
}

void TestZvPtpCameraControl::closeGoesFirst_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("busy camera") << false;
    QTest::newRow("camera that stopped answering") << true;
}

// A close goes ahead of the work still queued, ends within one command's time-out however many
// exchanges wait, and the window's event loop runs meanwhile.
void TestZvPtpCameraControl::closeGoesFirst()
{
    QFETCH(bool, silent);
    PtpRig rig;
    QVERIFY(rig.open());
    rig.camera->getDeviceProperties();
    QVERIFY(rig.settled());
    rig.camera->setTimeouts(1000, 500);
    if (silent) {
        rig.device->setSilent(0x1015);
        rig.device->setSilent(0x1003);
    } else {
        rig.device->setDelay(200);
    }
    rig.device->clearRecords();
    // Two seconds of work for the busy camera, ten time-outs for the silent one.
    ZvPtpCameraProperty *setting = rig.camera->settings().first();
    for (int i = 0; i < 10; ++i)
        setting->updateValue();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestGap = 0;
    QTimer tick;
    // Measures how long the event loop stood still: a call that blocked it for 700 ms would delay
    // the next tick by as much.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(10);
    // Lets the first read reach the camera, so the close finds one exchange running and nine
    // waiting.
    QTest::qWait(50);
    const qint64 start = clock.elapsed();
    QCOMPARE(rig.camera->closeSession(), false);
    const qint64 took = clock.elapsed() - start;
    tick.stop();
    // One time-out of 1000 ms and a margin. For the silent camera the running read and the close
    // both go unanswered, yet the two together must not take two full time-outs.
    QVERIFY2(took < 1500, qPrintable(QString::number(took)));
    QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));
    const QList<quint16> operations = rig.device->receivedOperations();
    QVERIFY(!operations.isEmpty());
    QCOMPARE(operations.first(), quint16(0x1015));
    if (!silent) {
        // Second: behind the read already running, before the nine queued.
        QCOMPARE(operations.value(1), quint16(0x1003));
        // The running read and the close take about 200 ms each, some 400 ms together; working off
        // the nine queued reads first would add 1800 ms.
        QVERIFY2(took < 800, qPrintable(QString::number(took)));
    }
    QVERIFY(!rig.camera->isWaiting());
    QVERIFY(!rig.camera->isPolling());
    // Closing empties the settings, so the pointer taken above must not be used from here on.
    QVERIFY(rig.camera->settings().isEmpty());
}

// The C++ text holds three characters: a letter, a colon and a backslash. Such a model is left out
// of cameras() but stays in allCameras(). A fourth character or a forward slash is enough to make
// the camera visible.
void TestZvPtpCameraControl::hidingRules_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("visible");
    QTest::newRow("drive") << "C:\\" << false;
    QTest::newRow("fourth character") << "C:\\x" << true;
    QTest::newRow("forward slash") << "C:/" << true;
}

void TestZvPtpCameraControl::hidingRules()
{
    QFETCH(QString, model);
    QFETCH(bool, visible);
    PtpRig rig;
    rig.device->setModel(model);
    zvPtpAddCamera(rig.camera);
    QCOMPARE(cameraList.cameras().contains(rig.camera.data()), visible);
    QVERIFY(cameraList.allCameras().contains(rig.camera.data()));
    // The global list outlives the rig, whose destructor deletes the camera, so the entry has to
    // go first.
    cameraList.remove(rig.camera);
}

QTEST_MAIN(TestZvPtpCameraControl)
#include "tst_zvptpcameracontrol.moc"
