/*
 * Checks live view at two levels: zvSonyCutLiveViewPackets() on bytes built by packet(), and a
 * whole camera control that streams from a simulator through SonyRig. The rig tests shape the
 * stream with the simulator's setters, start live view, and then judge by the newLiveViewImageRaw
 * signals, the number of open streams and the errors the rig collects. Frames arrive through the
 * event loop, so the checks wait on conditions with a time limit.
 */
#include "sonytesting.h"

#include "camera/network/zvsonyprotocol.h"

#include <QImage>

namespace {

// Lays out one packet: a 136-byte header, the data, then the padding. The data size takes three
// bytes from offset 12, high byte first, and the padding length one byte at 15. For 1000 and 4
// these are 00 03 E8 and 04, and the packet has 136 + 1000 + 4 = 1140 bytes. Sizes from 2^24 and
// paddings from 256 do not fit their fields.
QByteArray packet(quint8 start, quint8 type, int dataSize, int padding, char fill = 'j')
{
    QByteArray bytes(136, '\0');
    bytes[0] = char(start);
    bytes[1] = char(type);
    bytes[12] = char((dataSize >> 16) & 0xFF);
    bytes[13] = char((dataSize >> 8) & 0xFF);
    bytes[14] = char(dataSize & 0xFF);
    bytes[15] = char(padding);
    bytes += QByteArray(dataSize, fill);
    // Differs from the default fill, so padding that leaked into a frame would show in a
    // comparison.
    bytes += QByteArray(padding, 'p');
    return bytes;
}

} // namespace

class TestZvSonyLiveView : public QObject
{
    Q_OBJECT

private:
    // Starts live view on the rig and collects the frames and their arrival order.
    static bool startStreaming(SonyRig &rig)
    {
        if (!rig.start())
            return false;
        rig.sim.setLiveViewIntervalMs(50);
        rig.camera->startLiveView();
        return true;
    }

private slots:
    void init() { ZvSonyCameraControl::setTimings(fastSonyTimings()); }

    void byteReaders()
    {
        // The bytes all differ, so a wrong offset or byte order changes the result: bytes 1 to 4,
        // high byte first, give 0x02030405. The last one, 0xFF, would expose a signed read.
        const QByteArray bytes = QByteArray::fromHex("0102030405060708ff");
        QCOMPARE(zvSonyBaUint8(bytes, 8), quint8(0xFF));
        QCOMPARE(zvSonyUint16(bytes, 0), quint16(0x0102));
        QCOMPARE(zvSonyUint32(bytes, 1), quint32(0x02030405));
        QCOMPARE(zvSonyUint64(bytes, 0), quint64(0x0102030405060708));
    }

    // left is what has to stay in the buffer for the next read. An unfinished packet is kept
    // whole; a finished one is taken out even when it gives no frame.
    void packets_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("left");
        const QByteArray big = packet(0xFF, 0x01, 1000, 4);
        // Four bytes short of a full header, so the size fields must not be acted on yet.
        QTest::newRow("132 bytes") << big.left(132) << 0 << 132;
        QTest::newRow("1139 of 1140") << big.left(1139) << 0 << 1139;
        QTest::newRow("1140 of 1140") << big << 1 << 0;
        QTest::newRow("and the next begun") << big + big.left(20) << 1 << 20;
        // All 136 + 10 bytes go although no frame comes out, so a packet behind this one would
        // still be found at its start.
        QTest::newRow("payload type 0x02") << packet(0xFF, 0x02, 10, 0) << 0 << 0;
        QTest::newRow("no start byte") << packet(0x00, 0x01, 10, 3) << 0 << 0;
        QTest::newRow("two packets at once") << packet(0xFF, 0x01, 10, 0) + packet(0xFF, 0x01, 20, 1) << 2 << 0;
        // Declares 16777215 data bytes but holds 500 in all, so the cutter leaves the buffer as it
        // is and waits for more.
        QTest::newRow("declared larger than sent") << packet(0xFF, 0x01, 0xFFFFFF, 0).left(500) << 0 << 500;
    }
    void packets()
    {
        QFETCH(QByteArray, stream);
        // The cutter removes bytes from the buffer it is given; the copy is what the test measures
        // afterwards.
        QByteArray buffer = stream;
        const QList<QByteArray> frames = zvSonyCutLiveViewPackets(buffer);
        QTEST(int(frames.size()), "frames");
        QTEST(int(buffer.size()), "left");
        if (QTest::currentDataTag() == QByteArray("1140 of 1140"))
            QCOMPARE(frames.first(), QByteArray(1000, 'j'));
    }

    void framesDecodeAtTheSimulatorsSize_data()
    {
        QTest::addColumn<int>("writes");
        QTest::newRow("one packet per write") << int(ZvSonyCameraSimulator::PacketWrites::OnePerWrite);
        QTest::newRow("a packet split across writes") << int(ZvSonyCameraSimulator::PacketWrites::SplitAcrossWrites);
    }
    void framesDecodeAtTheSimulatorsSize()
    {
        QFETCH(int, writes);
        SonyRig rig;
        rig.sim.setPacketWrites(ZvSonyCameraSimulator::PacketWrites(writes));
        QVERIFY(startStreaming(rig));
        QSignalSpy received(rig.camera.get(), &ZvCameraControl::newLiveViewImageRaw);
        QVERIFY(QTest::qWaitFor([&] { return received.size() >= 4; }, 5000));
        for (const QList<QVariant> &frame : std::as_const(received)) {
            const QImage image = QImage::fromData(frame.first().toByteArray(), "JPEG");
            // Bytes that do not decode give a null QImage, whose size differs from the
            // simulator's, so this covers unreadable frames too.
            QCOMPARE(image.size(), rig.sim.liveViewSize());
        }
        QVERIFY(rig.errors.isEmpty());
        QCOMPARE(rig.first("startLiveview").version, QStringLiteral("1.0"));
        QCOMPARE(rig.sim.requests().last().userAgent, QByteArray("Rundivo"));
    }

    void twoPacketsInOneReadGiveTwoFramesAtOnce()
    {
        SonyRig rig;
        rig.sim.setPacketWrites(ZvSonyCameraSimulator::PacketWrites::TwoPerWrite);
        QVERIFY(rig.start());
        // The long interval keeps the writes apart. wait() ends with the first signal, so the
        // second frame is counted only if the same read emitted it.
        rig.sim.setLiveViewIntervalMs(300);
        rig.camera->startLiveView();
        QSignalSpy received(rig.camera.get(), &ZvCameraControl::newLiveViewImageRaw);
        QVERIFY(received.wait(5000));
        QCOMPARE(received.size(), 2);
    }

    void payloadTypeTwoGivesNoFrames()
    {
        SonyRig rig;
        rig.sim.setLiveViewPayloadType(0x02);
        QVERIFY(startStreaming(rig));
        QSignalSpy received(rig.camera.get(), &ZvCameraControl::newLiveViewImageRaw);
        QVERIFY(QTest::qWaitFor([&] { return rig.sim.openStreams() == 1; }, 3000));
        // The stream is known to be open by now, and 400 ms at one picture per 50 ms leaves time
        // for about eight, so a frame would have shown.
        QTest::qWait(400);
        QCOMPARE(received.size(), 0);
        QVERIFY(rig.errors.isEmpty());
    }

    void streamCutMidPacket()
    {
        SonyRig rig;
        // A little more than two packets of the simulator's pictures.
        rig.sim.setCutAfter(QStringLiteral("liveview"), 3000);
        QVERIFY(startStreaming(rig));
        QSignalSpy received(rig.camera.get(), &ZvCameraControl::newLiveViewImageRaw);
        QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }, 5000));
        QVERIFY2(rig.errors.first().contains(QLatin1String("inside a packet")), qPrintable(rig.errors.first()));
        // One break gives one error; the frames from before the cut must still be whole pictures.
        QCOMPARE(rig.errors.size(), 1);
        for (const QList<QVariant> &frame : std::as_const(received))
            QCOMPARE(QImage::fromData(frame.first().toByteArray(), "JPEG").size(), rig.sim.liveViewSize());
    }

    void secondStartAbortsTheFirstStream()
    {
        SonyRig rig;
        QVERIFY(startStreaming(rig));
        QVERIFY(QTest::qWaitFor([&] { return rig.sim.openStreams() == 1; }, 3000));
        rig.camera->startLiveView();
        QVERIFY(
            QTest::qWaitFor([&] { return rig.sim.methods().filter(QStringLiteral("/liveview/")).size() == 2; }, 3000));
        // Created after the second stream request has reached the simulator, so the frames counted
        // come from after the restart.
        QSignalSpy received(rig.camera.get(), &ZvCameraControl::newLiveViewImageRaw);
        QVERIFY(QTest::qWaitFor([&] { return received.size() >= 3; }, 3000));
        QCOMPARE(rig.sim.openStreams(), 1);
        QVERIFY(rig.errors.isEmpty());

        rig.camera->stopLiveView();
        QVERIFY(rig.waitFor("stopLiveview"));
        QVERIFY(QTest::qWaitFor([&] { return rig.sim.openStreams() == 0; }, 3000));
        // Leaves time for a late error: a stream closed by stopLiveView() must not be reported as
        // lost.
        QTest::qWait(100);
        QVERIFY2(rig.errors.isEmpty(), qPrintable(rig.errors.join(QLatin1Char('\n'))));
    }

    void liveViewAddressOnAnotherHostIsRefused()
    {
        SonyRig rig;
        QVERIFY(rig.start());
        rig.sim.setLiveViewUrl(QStringLiteral("http://127.0.0.2:%1/liveview/liveviewstream").arg(rig.sim.port()));
        rig.camera->startLiveView();
        QVERIFY(QTest::qWaitFor([&] { return !rig.errors.isEmpty(); }, 3000));
        QVERIFY(rig.errors.first().contains(QLatin1String("not on the camera's host")));
        QCOMPARE(rig.sim.methods().filter(QStringLiteral("/liveview/")).size(), 0);
    }
};

QTEST_MAIN(TestZvSonyLiveView)
#include "tst_zvsonyliveview.moc"
