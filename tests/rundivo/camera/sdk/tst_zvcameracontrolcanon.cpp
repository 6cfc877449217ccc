/*
 * Runs the Canon camera object against the process's SDK simulator and compares what it sends to
 * the SDK with what it announces through signals. The tests share that one simulator, but take a
 * fresh EdsRig for a simulated camera and camera object of their own, and the rig clears scripted
 * errors when it is made and when it goes. A test scripts errors, property values or events on the
 * simulator, calls the camera object, then reads signal spies and the recorded SDK calls. Events
 * sent by the simulator reach the camera object only once the event loop runs, so tests that
 * expect one must wait, and tests that count polls must not.
 */
#include "camera/sdk/zvcanoncameraproperty.h"
#include "edstesting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Time this thread has spent ready to run but waiting for a processor, in ms.
qint64 runQueueWaitMs()
{
    // The thread-self path gives the figures of the calling thread, so this has to be called on
    // the thread being measured.
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    // Without this file the wait counts as 0, and the caller then charges all lateness to the
    // thread itself: the check gets stricter, not looser.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    // The second field is the run queue wait in nanoseconds. A line "81234567 12000000 345" gives
    // 12 ms.
    return fields.size() >= 2 ? fields.at(1).toLongLong() / 1000000 : 0;
}

} // namespace

// Qt Test finds tests as private slots, so a new test must be declared here. A slot ending in
// _data supplies rows, and its test runs once per row; the rig is made inside the test body, which
// gives every row a new camera as well.
class TestZvCameraControlCanon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void errorTexts_data();
    void errorTexts();
    void deviceInformation();
    void serialNumber_data();
    void serialNumber();
    void sessionOpens_data();
    void sessionOpens();
    void sessionOpenError();
    void failedHandlerRegistration();
    void closeSession();
    void destructionLetsGo_data();
    void destructionLetsGo();
    void objectEvents_data();
    void objectEvents();
    void takeImageDeliversThePicture();
    void propertyAndStateEvents();
    void downloadFailures_data();
    void downloadFailures();
    void unreadableName();
    void unplugMidDownload();
    void nothingWaitsForTheCamera();
    void keepAlive_data();
    void keepAlive();
    void manualFocus_data();
    void manualFocus();
    void failedAutofocusOffSendsNoLensCommand();
    void liveView();
    void liveViewWithoutFrame();
    void saveToRam();
    void eventsAfterTheCameraIsGoneReachNothing();
};

void TestZvCameraControlCanon::initTestCase()
{
    // The first call chooses the SDK for the whole process; later calls return the same simulator.
    QVERIFY(edsSimulator());
    // Checked before other tests run, because several of them clear the recorded calls and would
    // wipe this entry.
    QCOMPARE(edsSimulator()->calls().count(QStringLiteral("EdsInitializeSDK")), 1);
}

void TestZvCameraControlCanon::errorTexts_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("busy") << 0x81u << "Device busy";
    // Two different codes share one text, so the text alone does not tell which of them came.
    QTest::newRow("file permission") << 0x29u << "Permission error";
    QTest::newRow("stream permission") << 0xA9u << "Permission error";
    QTest::newRow("session") << 0x2003u << "Session open error";
    QTest::newRow("live view") << 0xA102u << "Image data set not ready for live view";
    QTest::newRow("disconnected") << 0xC1u << "Port disconnected";
    QTest::newRow("property") << 0x50u << "Property (and additional property information) unavailable";
    // Codes without a text are shown in lower-case hex without padding, as the next row checks
    // with letters.
    QTest::newRow("unknown") << 0x1234u << "Unknown Error 0x1234";
    QTest::newRow("unknown letters") << 0xABCDu << "Unknown Error 0xabcd";
}

void TestZvCameraControlCanon::errorTexts()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    QCOMPARE(edsErrorStr(code), text);
    EdsRig rig;
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    // Needs no session: the line is the prefix "Error: " plus the text, so 0x81 gives "Error:
    // Device busy".
    rig.camera->logError(code);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: ") + text);
}

void TestZvCameraControlCanon::deviceInformation()
{
    EdsRig rig;
    // The name is set after the camera object was made, so the match below shows that
    // getDeviceInfo reads it from the SDK at that moment.
    rig.sim->setModel(rig.number, "EOS Simulated");
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.camera->getDeviceInfo();
    QCOMPARE(rig.camera->getModel(), QStringLiteral("EOS Simulated"));
    QCOMPARE(rig.camera->getManufacture(), QStringLiteral("Canon"));
    QCOMPARE(rig.camera->getProtocol(), QStringLiteral("Canon"));
    QVERIFY(errors.isEmpty());

    rig.sim->setError(QStringLiteral("EdsGetDeviceInfo"), 0x81);
    rig.camera->getDeviceInfo();
    // A failed read replaces the name read before, so no stale model stays on show.
    QCOMPARE(rig.camera->getModel(), QStringLiteral("???"));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: Device busy"));

    // The serial number that cannot be read.
    rig.sim->clearErrors();
    rig.sim->setError(QStringLiteral("EdsGetPropertyData"), 0x50);
    EdsDebugMessages messages;
    rig.camera->getDeviceInfo();
    QCOMPARE(rig.camera->getModel(), QStringLiteral("EOS Simulated"));
    QCOMPARE(rig.camera->getDeviceSerial(), QStringLiteral("???"));
    // The spy has been counting since the top of the test: one line from the failed device
    // information, one from the failed serial.
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors.at(1).at(0).toString(),
             QStringLiteral("Error: Property (and additional property information) unavailable"));
    QCOMPARE(messages.count(QStringLiteral("Error reading serial: Property")), 1);
}

void TestZvCameraControlCanon::serialNumber_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("083012345") << "083012345";
    // The explicit length of 12 (4 digits, the zero, 7 letters) keeps the bytes behind the zero;
    // without it QByteArray would stop at the zero and the row would test nothing new.
    QTest::newRow("up to the zero") << QByteArray("0830\0garbage", 12) << "0830";
    // Nothing beyond the buffer is read.
    QTest::newRow("256 bytes, no zero") << QByteArray(256, 'S') << QString(255, QLatin1Char('S'));
    QTest::newRow("empty") << QByteArray() << "";
}

void TestZvCameraControlCanon::serialNumber()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    EdsRig rig;
    // 256 bytes without a zero come out as 255 characters: the text has to end inside the buffer
    // even when the camera sends no end mark.
    rig.sim->setSerial(rig.number, stored);
    rig.camera->getDeviceInfo();
    QCOMPARE(rig.camera->getDeviceSerial(), shown);
}

void TestZvCameraControlCanon::sessionOpens_data()
{
    QTest::addColumn<uint>("result");
    QTest::newRow("0") << 0u;
    // A result of 2 is taken as an open session: the test expects the same handlers, settings and
    // silence as for 0.
    QTest::newRow("2, internal error") << 2u;
}

void TestZvCameraControlCanon::sessionOpens()
{
    QFETCH(uint, result);
    EdsRig rig;
    rig.sim->setError(QStringLiteral("EdsOpenSession"), result);
    // Drops the camera list calls that the rig made to get its reference, since the list below is
    // compared entry for entry.
    rig.sim->clearCalls();
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.camera->openSession();
    QVERIFY(errors.isEmpty());
    QVERIFY(rig.sim->hasHandlers(rig.number));
    QVERIFY(rig.camera->battery() && rig.camera->aperature() && rig.camera->shutter() && rig.camera->iso() &&
            rig.camera->programMode() && rig.camera->whiteBalance() && rig.camera->imageFormat());
    QCOMPARE(rig.camera->settings().size(), 7);
    // The casts check the concrete classes, which the base pointers returned by the camera would
    // hide.
    QVERIFY(qobject_cast<ZvCanonCameraPropertyAperature *>(rig.camera->aperature()));
    QVERIFY(qobject_cast<ZvCanonCameraPropertyShutter *>(rig.camera->shutter()));
    // Handlers first, then the settings read in ascending order of property id.
    const QStringList expected = { QStringLiteral("EdsOpenSession"),
                                   QStringLiteral("EdsSetObjectEventHandler 0x200 set"),
                                   QStringLiteral("EdsSetPropertyEventHandler 0x100 set"),
                                   QStringLiteral("EdsSetCameraStateEventHandler 0x300 set"),
                                   QStringLiteral("EdsGetPropertyDesc 0x8"),
                                   QStringLiteral("EdsGetPropertyDesc 0x100"),
                                   QStringLiteral("EdsGetPropertyDesc 0x106"),
                                   QStringLiteral("EdsGetPropertyDesc 0x400"),
                                   QStringLiteral("EdsGetPropertyDesc 0x402"),
                                   QStringLiteral("EdsGetPropertyDesc 0x405"),
                                   QStringLiteral("EdsGetPropertyDesc 0x406") };
    // Both the order and the absence of further calls are checked. The seven descriptions read
    // match the seven settings, so a new setting changes this list as well as the count above.
    QCOMPARE(rig.calls(), expected);
}

void TestZvCameraControlCanon::sessionOpenError()
{
    EdsRig rig;
    rig.sim->setError(QStringLiteral("EdsOpenSession"), 0x2003);
    rig.sim->clearCalls();
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.camera->openSession();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: Session open error"));
    // A refused open is the last call made: no handler is registered and no description is read
    // for a camera without a session.
    QCOMPARE(rig.calls(), QStringList{ QStringLiteral("EdsOpenSession") });
    QVERIFY(!rig.sim->hasHandlers(rig.number));
    QVERIFY(rig.camera->settings().isEmpty());
    QVERIFY(!rig.camera->battery());
}

void TestZvCameraControlCanon::failedHandlerRegistration()
{
    EdsRig rig;
    // This is the second of the three registrations. Its failure costs one error line but does not
    // end the opening, so the settings are still made.
    rig.sim->setError(QStringLiteral("EdsSetPropertyEventHandler"), 0x61);
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.camera->openSession();
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: Handle error"));
    QCOMPARE(rig.camera->settings().size(), 7);
    // The values show that the descriptions were read after the failure, and not just that empty
    // settings exist.
    QVERIFY(rig.camera->aperature()->values().size() == 3);
}

void TestZvCameraControlCanon::closeSession()
{
    EdsRig rig;
    rig.camera->openSession();
    // QPointer turns null when its object is deleted, so the check after closing tells a deleted
    // setting from one the camera merely stopped handing out.
    QPointer<ZvCameraProperty> battery = rig.camera->battery();
    QVERIFY(battery);
    QVERIFY(rig.sim->isSessionOpen(rig.number));
    // The return value is false even though the session does close, as the checks below show; it
    // is no sign of failure.
    QCOMPARE(rig.camera->closeSession(), false);
    QVERIFY(!rig.camera->battery());
    QVERIFY(!rig.camera->aperature());
    QVERIFY(!battery);
    QVERIFY(!rig.sim->isSessionOpen(rig.number));
    QVERIFY(!rig.sim->hasHandlers(rig.number));

    // Opening again makes a fresh set.
    rig.camera->openSession();
    QCOMPARE(rig.camera->settings().size(), 7);
}

void TestZvCameraControlCanon::destructionLetsGo_data()
{
    QTest::addColumn<bool>("session");
    QTest::newRow("open") << true;
    QTest::newRow("closed") << false;
}

// Closed, withdrawn or destroyed, a camera keeps nothing of the SDK's: no timer, no session, no
// reference.
void TestZvCameraControlCanon::destructionLetsGo()
{
    QFETCH(bool, session);
    EdsRig rig;
    // Counted while the rig's camera object holds its reference, so letting go must lower it by
    // exactly one, whatever else is outstanding.
    const int references = rig.sim->outstanding(ZvEdsSdkSimulator::Kind::Camera);
    // Polling runs from construction on, before there is a session.
    QVERIFY(rig.camera->isPolling());
    rig.camera->openSession();
    QVERIFY(rig.camera->isPolling());
    if (!session) {
        rig.camera->closeSession();
        QVERIFY(!rig.camera->isPolling());
    }
    rig.camera->setPresent(false);
    QVERIFY(!rig.camera->isPolling());
    rig.camera->setPresent(true);
    // Coming back resumes polling only if the session is still open: true in the "open" row, false
    // in the "closed" row. Withdrawing the camera does not end the session by itself.
    QCOMPARE(rig.camera->isPolling(), session);
    QCOMPARE(rig.sim->isSessionOpen(rig.number), session);
    // Destroyed early so that the simulator can be asked afterwards. The rig's destructor resets
    // the pointer again, which does nothing on null.
    rig.camera.reset();
    QVERIFY(!rig.sim->isSessionOpen(rig.number));
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::Camera), references - 1);
}

void TestZvCameraControlCanon::objectEvents_data()
{
    QTest::addColumn<uint>("event");
    QTest::addColumn<bool>("delivers");
    QTest::newRow("0x204 new item") << 0x204u << true;
    // The one row whose event is logged but starts no download.
    QTest::newRow("0x205 removed") << 0x205u << false;
    QTest::newRow("0x208 transfer") << 0x208u << true;
    QTest::newRow("0x209 transfer") << 0x209u << true;
}

void TestZvCameraControlCanon::objectEvents()
{
    QFETCH(uint, event);
    QFETCH(bool, delivers);
    EdsRig rig;
    rig.camera->openSession();
    QSignalSpy debug(rig.camera.get(), &ZvCameraControl::debugLog);
    QSignalSpy notify(rig.camera.get(), &ZvCameraControl::newImageNotify);
    QSignalSpy images(rig.camera.get(), &ZvCameraControl::newImage);
    const QByteArray bytes = rig.sim->shotBytes(rig.number, 7);
    rig.sim->sendObjectEvent(rig.number, event, bytes, "IMG_0001.JPG");
    // The event is delivered through the event loop, so nothing may be expected right after
    // sending it.
    QTRY_VERIFY(!debug.isEmpty());
    // Only the start is compared, for example "EDS Event: 0x204,0x", because the reference that
    // follows differs from run to run.
    QVERIFY(debug.at(0).at(0).toString().startsWith(QStringLiteral("EDS Event: 0x%1,0x").arg(event, 0, 16)));
    // Gives the row that delivers nothing time to show an unwanted notification or image; without
    // it the zero counts would be checked too early.
    QTest::qWait(20);
    QCOMPARE(notify.size(), delivers ? 1 : 0);
    QCOMPARE(images.size(), delivers ? 1 : 0);
    if (delivers) {
        QCOMPARE(images.at(0).at(0).toByteArray(), bytes);
        QCOMPARE(images.at(0).at(1).toString(), QStringLiteral("IMG_0001.JPG"));
    }
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::Stream), 0);
}

void TestZvCameraControlCanon::takeImageDeliversThePicture()
{
    EdsRig rig;
    rig.camera->openSession();
    QSignalSpy images(rig.camera.get(), &ZvCameraControl::newImage);
    // 0 means that the SDK took the command. The picture itself comes later as an object event,
    // hence the wait.
    QCOMPARE(rig.camera->takeImage(), 0);
    QVERIFY(images.wait(5000));
    QCOMPARE(images.at(0).at(0).toByteArray(), rig.sim->shotBytes(rig.number, 1));
    QCOMPARE(images.at(0).at(1).toString(), QStringLiteral("IMG_0001.JPG"));
    QVERIFY(!QImage::fromData(images.at(0).at(0).toByteArray(), "JPEG").isNull());
    QCOMPARE(rig.camera->takeImage(), 0);
    QVERIFY(images.wait(5000));
    // The file number goes up with each shot of this camera, so the second signal must carry the
    // second picture, not the first again.
    QCOMPARE(images.at(1).at(1).toString(), QStringLiteral("IMG_0002.JPG"));

    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.sim->setError(QStringLiteral("EdsSendCommand"), 0x81);
    // 2 means that no picture will follow, so a caller must not wait for one; the reason goes out
    // as the error line.
    QCOMPARE(rig.camera->takeImage(), 2);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: Device busy"));
}

void TestZvCameraControlCanon::propertyAndStateEvents()
{
    EdsRig rig;
    rig.camera->openSession();
    ZvCameraProperty *aperture = rig.camera->aperature();
    ZvCameraProperty *shutter = rig.camera->shutter();
    QSignalSpy debug(rig.camera.get(), &ZvCameraControl::debugLog);
    QSignalSpy values(aperture, &ZvCameraProperty::changedValue);
    QSignalSpy apertureEnum(aperture, &ZvCameraProperty::changedEnum);
    QSignalSpy shutterEnum(shutter, &ZvCameraProperty::changedEnum);
    QSignalSpy shutterValues(shutter, &ZvCameraProperty::changedValue);

    // Value changed on the camera: the aperture reads it and announces it.
    rig.sim->setPropertyValue(rig.number, 0x405, 0x20);
    // Event 0x101 says that a value changed and 0x102 that the allowed values did. The third
    // argument ends up as the last number of the log line.
    rig.sim->sendPropertyEvent(rig.number, 0x101, 0x405);
    QTRY_COMPARE(values.size(), 1);
    QCOMPARE(values.at(0).at(0).toUInt(), 0x20u);
    QCOMPARE(debug.at(0).at(0).toString(), QStringLiteral("EDS Property Event: 0x101, 0x405, 0x0"));

    // Allowed values changed: the shutter reads its description again.
    rig.sim->setPropertyDesc(rig.number, 0x406, { 0x10, 0x60 });
    rig.sim->sendPropertyEvent(rig.number, 0x102, 0x406, 0);
    QTRY_COMPARE(shutterEnum.size(), 1);
    // The values come out in the reverse of the camera's order: { 0x10, 0x60 } is listed as 0x60,
    // 0x10.
    QCOMPARE(shutter->values(), (QList<QVariant>{ QVariant(0x60u), QVariant(0x10u) }));

    // An id without a setting and the state events are only logged.
    debug.clear();
    rig.sim->sendPropertyEvent(rig.number, 0x101, 0x500, 0);
    rig.sim->sendStateEvent(rig.number, 0x301, 0);
    rig.sim->sendStateEvent(rig.number, 0x304, 7);
    QTRY_COMPARE(debug.size(), 3);
    QCOMPARE(debug.at(0).at(0).toString(), QStringLiteral("EDS Property Event: 0x101, 0x500, 0x0"));
    QCOMPARE(debug.at(1).at(0).toString(), QStringLiteral("EDS State Event: 0x301, 0x0"));
    QCOMPARE(debug.at(2).at(0).toString(), QStringLiteral("EDS State Event: 0x304, 0x7"));
    // Still the single change from the first event: the unknown id touched no setting. The
    // aperture's allowed values and the shutter's value were not announced either, so each event
    // reaches just the setting and signal it concerns.
    QCOMPARE(values.size(), 1);
    QCOMPARE(apertureEnum.size(), 0);
    QCOMPARE(shutterValues.size(), 0);
    QVERIFY(rig.camera->battery());
    // State events must not close the session or drop the settings; they are logged and nothing
    // more.
    QVERIFY(rig.sim->isSessionOpen(rig.number));
}

void TestZvCameraControlCanon::downloadFailures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<uint>("error");
    // The number of streams made before the failure, and so the number of releases expected: 0 if
    // the error comes before or at the making of the stream, 1 if it comes after.
    QTest::addColumn<int>("streams");
    QTest::newRow("item information") << "EdsGetDirectoryItemInfo" << 0x61u << 0;
    QTest::newRow("memory stream") << "EdsCreateMemoryStream" << 0x03u << 0;
    QTest::newRow("download") << "EdsDownload" << 0xA0u << 1;
    QTest::newRow("download complete") << "EdsDownloadComplete" << 0x82u << 1;
}

void TestZvCameraControlCanon::downloadFailures()
{
    QFETCH(QString, function);
    QFETCH(uint, error);
    QFETCH(int, streams);
    EdsRig rig;
    rig.camera->openSession();
    rig.sim->setError(function, error);
    // Opening the rig has already released references, so only the releases after this point
    // count.
    const int released = rig.sim->calls().count(QStringLiteral("EdsRelease"));
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    QSignalSpy images(rig.camera.get(), &ZvCameraControl::newImage);
    QSignalSpy notify(rig.camera.get(), &ZvCameraControl::newImageNotify);
    rig.sim->sendObjectEvent(rig.number, 0x204, QByteArray(1000, 'x'), "IMG_0001.JPG");
    // newImageNotify also comes for a failed download, so it marks the end of the attempt. Waiting
    // for newImage would run into the timeout.
    QTRY_COMPARE(notify.size(), 1);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: ") + edsErrorStr(error));
    QVERIFY(images.isEmpty());
    // The stream is given back whenever it was made.
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::Stream), 0);
    QCOMPARE(rig.sim->calls().count(QStringLiteral("EdsRelease")) - released, streams);
}

void TestZvCameraControlCanon::unreadableName()
{
    EdsRig rig;
    rig.camera->openSession();
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.sim->setError(QStringLiteral("EdsGetDirectoryItemInfo"), 0x61);
    // A name that cannot be read becomes a fixed text, so callers get a usable string as well as
    // the error line.
    QCOMPARE(rig.camera->getImageName(0x1234), QStringLiteral("unknown"));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: Handle error"));
}

void TestZvCameraControlCanon::unplugMidDownload()
{
    EdsRig rig;
    rig.camera->openSession();
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    QSignalSpy images(rig.camera.get(), &ZvCameraControl::newImage);
    QSignalSpy notify(rig.camera.get(), &ZvCameraControl::newImageNotify);
    rig.sim->unplug(rig.number, 500);
    // The shot is still accepted. The loss shows only when the picture is fetched, so it arrives
    // as an error line and not as a return value.
    QCOMPARE(rig.camera->takeImage(), 0);
    QVERIFY(notify.wait(5000));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: Port disconnected"));
    QTest::qWait(20);
    QVERIFY(images.isEmpty());
    QVERIFY(!rig.sim->isPresent(rig.number));
    // The stream has to be given back even though the camera vanished while it was being filled.
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::Stream), 0);
}

void TestZvCameraControlCanon::nothingWaitsForTheCamera()
{
    EdsRig rig;
    rig.camera->openSession();
    // Long enough that any wait for the shutter on this thread would stand out clearly from
    // ordinary timer jitter.
    rig.sim->setShutterDelay(2000);
    QSignalSpy images(rig.camera.get(), &ZvCameraControl::newImage);
    // The image plug-ins load once per process, on first use; that is not the camera's doing.
    QVERIFY(!QImage::fromData(rig.sim->shotBytes(rig.number, 1), "JPEG").isNull());

    // Lateness of a 5 ms timer, less the time the thread sat ready on a busy machine's run
    // queue: what is left is time the GUI thread spent working or waiting itself. A wait in the
    // camera code shows in every shot; a stall of a loaded machine (paging, say) seldom twice,
    // so the best of three shots is held to the aim.
    QList<qint64> worstPerShot;
    for (int shot = 1; shot <= 3; ++shot) {
        QElapsedTimer clock;
        qint64 last = 0;
        // The wait so far is taken as the base, since the figure covers the thread's whole life
        // and only its growth between ticks matters.
        qint64 lastQueued = runQueueWaitMs();
        qint64 worst = 0;
        // Declared after the values its handler refers to, so it is destroyed first and cannot
        // tick into dead locals when a failed check leaves the test early.
        QTimer tick;
        // Lateness is judged in single milliseconds, which a coarse timer does not promise.
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(5);
        connect(&tick, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            const qint64 queued = runQueueWaitMs();
            // With ticks at 20 and 40 ms and 8 ms more on the run queue, this gives 40 - 20 - 5 -
            // 8 = 7 ms that the thread spent itself.
            worst = qMax(worst, now - last - 5 - (queued - lastQueued));
            last = now;
            lastQueued = queued;
        });
        clock.start();
        tick.start();
        QCOMPARE(rig.camera->takeImage(), 0);
        // The call must return long before the shutter's 2000 ms are over, and the next check
        // makes sure that the picture has not come yet.
        QVERIFY(clock.elapsed() < 100);
        QCOMPARE(images.size(), shot - 1);
        QVERIFY(images.wait(10000));
        tick.stop();
        // Shows that the delay really took place, with 100 ms of slack; a picture delivered at
        // once would prove nothing about waiting.
        QVERIFY(clock.elapsed() >= 1900);
        // The number is padded to four digits: shot 2 gives IMG_0002.JPG.
        QCOMPARE(images.last().at(1).toString(), QStringLiteral("IMG_%1.JPG").arg(shot, 4, 10, QLatin1Char('0')));
        worstPerShot << worst;
        // One good shot settles it, so the further shots are taken only after a late one. Worst
        // values of 35 and 4 pass, with 4 as the best.
        if (worst < 20)
            break;
    }
    const qint64 best = *std::min_element(worstPerShot.cbegin(), worstPerShot.cend());
    QVERIFY2(best < 20, qPrintable(QStringLiteral("GUI timer late by %1 ms at best").arg(best)));
}

void TestZvCameraControlCanon::keepAlive_data()
{
    QTest::addColumn<bool>("session");
    QTest::newRow("without a session") << false;
    QTest::newRow("with a session") << true;
}

void TestZvCameraControlCanon::keepAlive()
{
    QFETCH(bool, session);
    EdsRig rig;
    if (session)
        rig.camera->openSession();
    // No event loop runs here, so only these calls poll.
    QList<int> sentAt;
    for (int call = 1; call <= 250; ++call) {
        // Asked for this camera alone, so keep-alives of others cannot disturb the count.
        const int before = rig.sim->keepAlives(rig.number);
        rig.camera->pollEvents();
        if (rig.sim->keepAlives(rig.number) != before)
            sentAt << call;
    }
    // The first poll sends a keep-alive and then every hundredth one after it. Both rows expect
    // the same calls, so opening a session neither sends one nor shifts the count.
    QCOMPARE(sentAt, (QList<int>{ 1, 101, 201 }));
}

void TestZvCameraControlCanon::manualFocus_data()
{
    QTest::addColumn<bool>("far");
    QTest::addColumn<uint>("steps");
    QTest::addColumn<QString>("lens");
    // The step count picks one of three lens speeds: below 10 gives 1, 10 to 99 gives 2, 100 and
    // more gives 3. Far adds 0x8000, so 99 steps far is 0x8002 and 250 near is 0x3. The rows sit
    // on both sides of each limit.
    QTest::newRow("far 9") << true << 9u << "0x8001";
    QTest::newRow("far 10") << true << 10u << "0x8002";
    QTest::newRow("far 99") << true << 99u << "0x8002";
    QTest::newRow("far 100") << true << 100u << "0x8003";
    QTest::newRow("near 0") << false << 0u << "0x1";
    QTest::newRow("near 250") << false << 250u << "0x3";
}

void TestZvCameraControlCanon::manualFocus()
{
    QFETCH(bool, far);
    QFETCH(uint, steps);
    QFETCH(QString, lens);
    EdsRig rig;
    rig.camera->manualFocus(far, steps);
    // The order matters: 0x102 0x0 switches autofocus off before 0x103 moves the lens. No session
    // is needed for either.
    QCOMPARE(rig.sim->focusCommands(rig.number), (QStringList{ QStringLiteral("0x102 0x0"), "0x103 " + lens }));
    rig.camera->autoFocus();
    QCOMPARE(rig.sim->focusCommands(rig.number).last(), QStringLiteral("0x102 0x1"));
}

void TestZvCameraControlCanon::failedAutofocusOffSendsNoLensCommand()
{
    EdsRig rig;
    rig.sim->setError(QStringLiteral("EdsSendCommand"), 0xA005);
    rig.sim->clearCalls();
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.camera->manualFocus(true, 50);
    // The failed first command must be the only one, so the lens is not driven while autofocus may
    // still be on. The unfiltered call list can be used because no event loop runs here and the
    // timer sends no keep-alive.
    QCOMPARE(rig.sim->calls(), QStringList{ QStringLiteral("EdsSendCommand 0x102 0x0") });
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error: Operation refused"));
}

void TestZvCameraControlCanon::liveView()
{
    EdsRig rig;
    rig.camera->openSession();
    QVERIFY(rig.camera->hasLiveView());
    QVERIFY(!rig.camera->inLiveView());
    rig.sim->clearCalls();
    rig.camera->startLiveView();
    // The current value is read before the new one is written. Start writes 0x3 and stop below
    // writes 0x1, which differ only in bit 0x2.
    QCOMPARE(rig.calls(), (QStringList{ QStringLiteral("EdsGetPropertyData 0x500"),
                                        QStringLiteral("EdsSetPropertyData 0x500 0x3") }));
    QVERIFY(rig.camera->inLiveView());

    QSignalSpy frames(rig.camera.get(), &ZvCameraControl::newLiveViewImageRaw);
    QVERIFY(rig.camera->requestLiveViewImage());
    // The frame is handed over during the request itself, without the event loop, so it can be
    // checked at once.
    QCOMPARE(frames.size(), 1);
    QCOMPARE(QImage::fromData(frames.at(0).at(0).toByteArray(), "JPEG").width(), 320);
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::Stream), 0);
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::EvfImage), 0);

    rig.sim->clearCalls();
    rig.camera->stopLiveView();
    // Stopping switches autofocus off first, then changes the 0x500 value in the same read and
    // write steps as the start.
    QCOMPARE(rig.calls(),
             (QStringList{ QStringLiteral("EdsSendCommand 0x102 0x0"), QStringLiteral("EdsGetPropertyData 0x500"),
                           QStringLiteral("EdsSetPropertyData 0x500 0x1") }));
    QVERIFY(!rig.camera->inLiveView());

    // A device value that cannot be read stops the start with the error line.
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.sim->setError(QStringLiteral("EdsGetPropertyData"), 0x50);
    rig.sim->clearCalls();
    rig.camera->startLiveView();
    // Nothing is written when the old value is unknown, as the new one is worked out from it.
    QCOMPARE(rig.calls(), QStringList{ QStringLiteral("EdsGetPropertyData 0x500") });
    QCOMPARE(errors.size(), 1);
    // After the failed start the camera reports no live view at all, where it reported having one
    // before.
    QVERIFY(!rig.camera->hasLiveView());
}

void TestZvCameraControlCanon::liveViewWithoutFrame()
{
    EdsRig rig;
    rig.camera->openSession();
    QSignalSpy frames(rig.camera.get(), &ZvCameraControl::newLiveViewImageRaw);
    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.sim->clearCalls();
    // Live view was never started, so there is no frame to get. That is an ordinary case: the
    // request still returns true and logs no error.
    QVERIFY(rig.camera->requestLiveViewImage());
    QVERIFY(frames.isEmpty());
    QVERIFY(errors.isEmpty());
    // Shows that a download was really tried; a request that gave up early would leave both spies
    // empty too.
    QVERIFY(rig.calls().contains(QStringLiteral("EdsDownloadEvfImage")));
    // Both references are given back.
    QCOMPARE(rig.calls().count(QStringLiteral("EdsRelease")), 2);
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::Stream), 0);
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::EvfImage), 0);
}

void TestZvCameraControlCanon::saveToRam()
{
    EdsRig rig;
    QVERIFY(rig.camera->setSaveToRam(true));
    // The setting is written to property 0x0B, as 2 for true and 1 for false.
    QCOMPARE(rig.sim->propertyValue(rig.number, 0x0B), 2u);
    QVERIFY(!rig.camera->saveToRam());
    QVERIFY(rig.camera->setSaveToRam(false));
    QCOMPARE(rig.sim->propertyValue(rig.number, 0x0B), 1u);

    QSignalSpy errors(rig.camera.get(), &ZvCameraControl::errorLog);
    rig.sim->setError(QStringLiteral("EdsSetPropertyData"), 0x81);
    QVERIFY(!rig.camera->setSaveToRam(true));
    QCOMPARE(errors.size(), 1);
    // The refused write leaves the camera at the value set before, and the false result tells the
    // caller so.
    QCOMPARE(rig.sim->propertyValue(rig.number, 0x0B), 1u);
}

void TestZvCameraControlCanon::eventsAfterTheCameraIsGoneReachNothing()
{
    EdsRig rig;
    rig.camera->openSession();
    // Counted before the picture event is sent, so that its directory item shows as a surplus if
    // nobody gives it back.
    const int items = rig.sim->outstanding(ZvEdsSdkSimulator::Kind::DirectoryItem);
    // These three events are still waiting when the camera object is destroyed, because no event
    // loop runs in between.
    rig.sim->sendPropertyEvent(rig.number, 0x101, 0x405);
    rig.sim->sendStateEvent(rig.number, 0x301, 0);
    rig.sim->sendObjectEvent(rig.number, 0x204, "bytes", "IMG_0009.JPG");
    rig.camera.reset();
    QVERIFY(!rig.sim->hasHandlers(rig.number));
    // Has to be in place before the wait, as that is when the waiting events would be handed out
    // and a message about them logged.
    EdsDebugMessages messages;
    QTest::qWait(30);
    QCOMPARE(messages.count(QStringLiteral("Unknown source")), 0);
    // The picture nobody took is given back by the SDK itself.
    QCOMPARE(rig.sim->outstanding(ZvEdsSdkSimulator::Kind::DirectoryItem), items);
}

QTEST_MAIN(TestZvCameraControlCanon)
#include "tst_zvcameracontrolcanon.moc"
