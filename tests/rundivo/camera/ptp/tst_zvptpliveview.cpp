#include "ptprig.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

using Profile = ZvPtpVirtualCamera::Profile;

namespace {

QStringList lines(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out << args.at(0).toString();
    return out;
}

} // namespace

class TestZvPtpLiveView : public QObject
{
    Q_OBJECT
private slots:
    void checkLiveViewStr();
    void frameCuts_data();
    void frameCuts();
    void nikonStartAndFrames();
    void nikonStillBusy();
    void nikonNoAnswerWhileStarting_data();
    void nikonNoAnswerWhileStarting();
    void nikonWithoutLiveView();
    void nikonProhibited();
    void windowStaysLiveWhileStarting();
    void oneFrameRequestAtATime();
    void canonSwitchesViewfinder();
    void stopRestoresRecordingMedia_data();
    void stopRestoresRecordingMedia();
    void genericHasNone();
};

void TestZvPtpLiveView::checkLiveViewStr()
{
    QCOMPARE(ZvPtpCameraControl::checkLiveViewStr(0), QString());
    QCOMPARE(ZvPtpCameraControl::checkLiveViewStr(0x4001),
             QStringLiteral("Card is not inserted, The recording destination is the CF"));
    QCOMPARE(ZvPtpCameraControl::checkLiveViewStr(0x200000), QString());
    QCOMPARE(ZvPtpCameraControl::checkLiveViewStr(0x10), QStringLiteral("Fully pressed button error\t"));
}

void TestZvPtpLiveView::frameCuts_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("offset");
    QByteArray plain(601, 'x');
    QTest::newRow("600 bytes") << QByteArray(600, 'x') << -1;
    QTest::newRow("601 bytes, no marker") << plain << 64;
    QByteArray both(2000, 'x');
    both[128] = char(0xFF);
    both[129] = char(0xD8);
    both[512] = char(0xFF);
    both[513] = char(0xD8);
    QTest::newRow("markers at 128 and 512") << both << 512;
    QByteArray at384(2000, 'x');
    at384[384] = char(0xFF);
    at384[385] = char(0xD8);
    QTest::newRow("marker at 384") << at384 << 384;
}

void TestZvPtpLiveView::frameCuts()
{
    QFETCH(QByteArray, data);
    QFETCH(int, offset);
    PtpRig rig;
    QSignalSpy frames(rig.camera.data(), &ZvCameraControl::newLiveViewImageRaw);
    auto *command = new ZvPtpLiveViewCommand(rig.camera);
    command->responseCode = 0x2001;
    command->replyData = data;
    command->replyReady();
    if (offset < 0) {
        QCOMPARE(frames.size(), 0);
        return;
    }
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).at(0).toByteArray().size(), data.size() - offset);
    QVERIFY(frames.at(0).at(0).toByteArray() == data.mid(offset));
}

void TestZvPtpLiveView::nikonStartAndFrames()
{
    PtpRig rig{ Profile::Nikon };
    rig.device->setBusyPolls(3);
    rig.device->setLiveViewHeaderSize(384);
    QSignalSpy messages(rig.camera.data(), &ZvCameraControl::messageLog);
    QSignalSpy frames(rig.camera.data(), &ZvCameraControl::newLiveViewImageRaw);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    QVERIFY(rig.camera->hasLiveView());
    messages.clear();
    rig.camera->startLiveView();
    QCOMPARE(lines(messages), QStringList{ QStringLiteral("Live view started.") });
    QCOMPARE(rig.count(0x90C8), 4);
    QVERIFY(rig.camera->inLiveView());
    QVERIFY(rig.camera->requestLiveViewImage());
    QTRY_COMPARE(frames.size(), 1);
    const QByteArray frame = frames.at(0).at(0).toByteArray();
    QCOMPARE(quint8(frame.at(0)), quint8(0xFF));
    QCOMPARE(quint8(frame.at(1)), quint8(0xD8));
    QVERIFY(frame == ZvPtpVirtualCamera::drawJpeg(1, 320, 240));
}

void TestZvPtpLiveView::nikonStillBusy()
{
    PtpRig rig{ Profile::Nikon };
    rig.device->setBusyForever(true);
    QSignalSpy messages(rig.camera.data(), &ZvCameraControl::messageLog);
    QSignalSpy errors(rig.camera.data(), &ZvCameraControl::errorLog);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    messages.clear();
    rig.camera->startLiveView();
    QCOMPARE(lines(errors), QStringList{ QStringLiteral("Start Live view error: 0x2019, Device Busy") });
    QVERIFY(!lines(messages).contains(QStringLiteral("Live view started.")));
    QCOMPARE(rig.count(0x90C8), 50);
}

void TestZvPtpLiveView::nikonNoAnswerWhileStarting_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("unplugAfterPolls");
    QTest::addColumn<int>("unplugLagMs");
    // Busy until the cable goes: the next poll fails at once.
    QTest::newRow("unplugged between polls") << false << 3 << 0;
    // The host hears of the loss on the interrupt pipe before the pending answer fails.
    QTest::newRow("unplugged while an answer is awaited") << true << 1 << 50;
    QTest::newRow("silent past the deadline") << true << -1 << 0;
}

void TestZvPtpLiveView::nikonNoAnswerWhileStarting()
{
    QFETCH(bool, silent);
    QFETCH(int, unplugAfterPolls);
    QFETCH(int, unplugLagMs);
    PtpRig rig{ Profile::Nikon };
    rig.camera->setLiveViewReadyPolls(1001, 5);
    QSignalSpy messages(rig.camera.data(), &ZvCameraControl::messageLog);
    QSignalSpy errors(rig.camera.data(), &ZvCameraControl::errorLog);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    rig.camera->setTimeouts(300, 500);
    rig.device->setBusyForever(true);
    rig.device->setSilent(0x90C8, silent);
    rig.device->setUnplugLag(unplugLagMs);
    QTimer unplugger;
    QObject::connect(&unplugger, &QTimer::timeout, [&] {
        if (unplugAfterPolls >= 0 && rig.count(0x90C8) >= unplugAfterPolls) {
            rig.device->unplug();
            unplugger.stop();
        }
    });
    unplugger.start(1);
    messages.clear();
    errors.clear();
    rig.camera->startLiveView();
    unplugger.stop();
    const QString failed = QStringLiteral("Start Live view error: 0x0, ") + ZvPtpCameraControl::responseCodeStr(0);
    QVERIFY2(lines(errors).contains(failed), qPrintable(lines(errors).join(QLatin1Char('|'))));
    QVERIFY(!lines(messages).contains(QStringLiteral("Live view started.")));
    if (unplugAfterPolls >= 0) {
        // The start gave up at the first poll after the loss.
        QVERIFY(rig.count(0x90C8) <= unplugAfterPolls + 1);
        QVERIFY(!rig.camera->inLiveView());
        QTRY_VERIFY(lines(errors).contains(QStringLiteral("Camera disconnected")));
    } else {
        QCOMPARE(rig.count(0x90C8), 1);
        QCOMPARE(lines(errors), QStringList{ failed });
    }
}

void TestZvPtpLiveView::nikonWithoutLiveView()
{
    PtpRig rig{ Profile::Nikon };
    rig.device->removeProperty(0xD1A4);
    QSignalSpy errors(rig.camera.data(), &ZvCameraControl::errorLog);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    QVERIFY(!rig.camera->hasLiveView());
    rig.camera->startLiveView();
    QCOMPARE(lines(errors), QStringList{ QStringLiteral("Nikon Live view not supported") });
    QCOMPARE(rig.count(0x9201), 0);
    QVERIFY(!rig.camera->inLiveView());
}

void TestZvPtpLiveView::nikonProhibited()
{
    PtpRig rig{ Profile::Nikon };
    rig.device->setLiveViewProhibition(0x4001);
    QSignalSpy errors(rig.camera.data(), &ZvCameraControl::errorLog);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    rig.camera->startLiveView();
    const QString prohibited = QStringLiteral(
        "Liveview prohibited - 0b100000000000001, Card is not inserted, The recording destination is the CF");
    QCOMPARE(lines(errors),
             (QStringList{ prohibited, QStringLiteral("Start Live view error: 0xa00b, Not_LiveView"), prohibited }));
    QVERIFY(!rig.camera->inLiveView());
}

void TestZvPtpLiveView::windowStaysLiveWhileStarting()
{
    PtpRig rig{ Profile::Nikon };
    rig.device->setBusyPolls(40);
    rig.camera->setLiveViewReadyPolls(1001, 10);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 worst = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            worst = qMax(worst, now - last - 5);
        last = now;
    });
    clock.start();
    ticker.start(5);
    rig.camera->startLiveView();
    ticker.stop();
    QVERIFY(rig.camera->inLiveView());
    QVERIFY(last > 300);
    // A start that held the window would stop the ticks for all 40 busy polls (400 ms); a loaded
    // machine can delay one tick by tens of milliseconds.
    QVERIFY2(worst < 200, qPrintable(QString::number(worst)));
}

void TestZvPtpLiveView::oneFrameRequestAtATime()
{
    PtpRig rig{ Profile::Nikon };
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    rig.camera->startLiveView();
    rig.device->setDelay(120);
    QSignalSpy frames(rig.camera.data(), &ZvCameraControl::newLiveViewImageRaw);
    // The dock's 50 ms ticks against a camera that takes 120 ms per frame.
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { rig.camera->requestLiveViewImage(); });
    ticks.start(50);
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 4, 5000);
    ticks.stop();
    QTRY_COMPARE(rig.count(0x9203), int(frames.size()));
    for (int i = 0; i < frames.size(); ++i)
        QVERIFY(frames.at(i).at(0).toByteArray() == ZvPtpVirtualCamera::drawJpeg(i + 1, 320, 240));
    QVERIFY(rig.device->hostErrors().isEmpty());
}

void TestZvPtpLiveView::canonSwitchesViewfinder()
{
    PtpRig rig{ Profile::Canon };
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    QVERIFY(rig.camera->hasLiveView());
    rig.camera->startLiveView();
    QCOMPARE(rig.device->propertyValue(0xD1B0), QByteArray::fromHex("02000000"));
    QVERIFY(rig.camera->inLiveView());
    QVERIFY(!rig.camera->requestLiveViewImage());
    QCOMPARE(rig.count(0x9203), 0);
    rig.camera->stopLiveView();
    QCOMPARE(rig.device->propertyValue(0xD1B0), QByteArray::fromHex("00000000"));
    QVERIFY(!rig.camera->inLiveView());
    // A refused switch keeps the flag.
    rig.device->setResponse(0x9110, 0x2002);
    rig.camera->startLiveView();
    QVERIFY(!rig.camera->inLiveView());
}

void TestZvPtpLiveView::stopRestoresRecordingMedia_data()
{
    QTest::addColumn<bool>("toRam");
    QTest::newRow("to RAM") << true;
    QTest::newRow("to card") << false;
}

void TestZvPtpLiveView::stopRestoresRecordingMedia()
{
    QFETCH(bool, toRam);
    PtpRig rig{ Profile::Nikon };
    QSignalSpy messages(rig.camera.data(), &ZvCameraControl::messageLog);
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    rig.camera->setSaveToRam(toRam);
    rig.camera->startLiveView();
    QCOMPARE(rig.device->propertyValue(0xD10B), QByteArray(1, char(1)));
    rig.camera->stopLiveView();
    QCOMPARE(rig.device->propertyValue(0xD10B), QByteArray(1, char(toRam ? 1 : 0)));
    QCOMPARE(lines(messages).last(), QStringLiteral("Live view stopped."));
    QVERIFY(!rig.camera->inLiveView());
}

void TestZvPtpLiveView::genericHasNone()
{
    PtpRig rig;
    QVERIFY(rig.open());
    rig.camera->getDeviceInfo();
    rig.device->clearRecords();
    QVERIFY(!rig.camera->hasLiveView());
    rig.camera->startLiveView();
    QVERIFY(!rig.camera->requestLiveViewImage());
    QVERIFY(!rig.camera->inLiveView());
    QVERIFY(rig.device->receivedOperations().isEmpty());
}

QTEST_MAIN(TestZvPtpLiveView)
#include "tst_zvptpliveview.moc"
