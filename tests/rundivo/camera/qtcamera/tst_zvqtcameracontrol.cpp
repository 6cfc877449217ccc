/*
 * Tests ZvQtCameraControl and its settings without any hardware: the control gets a null
 * QCameraDevice, and frames built in memory are pushed into its video sink. A frame passes from
 * the sink through the session's thread to the control, is converted on another thread and comes
 * back as a signal with the picture. A static hook, called in each conversion, lets a test hold
 * the converter and so fix the order of events. The remaining tests call the choice of format, the
 * texts and the capture slots directly.
 */
#include "camera/qtcamera/zvqtcameracontrol.h"
#include "camera/qtcamera/zvqtcameraproperty.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QTranslator>
#include <QVideoSink>

#include <atomic>

namespace {

// The frame rates are the same for every record, so formats made here differ in pixel format and
// size alone.
ZvQtCameraFormat format(QVideoFrameFormat::PixelFormat pixels, QSize size = QSize(640, 480))
{
    ZvQtCameraFormat record;
    record.pixelFormat = pixels;
    record.resolution = size;
    record.minFrameRate = 5;
    record.maxFrameRate = 30;
    return record;
}

// A frame made in memory, filled with one colour: 32-bit RGB, whose words are QRgb values on a
// little-endian machine.
QVideoFrame rgbFrame(QSize size, QRgb colour)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRX8888));
    // The pixels can be reached only between map() and unmap().
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < size.height(); ++y) {
        // Rows start bytesPerLine apart, which may be more than 4 * width when the buffer is
        // padded.
        auto *line = reinterpret_cast<quint32 *>(frame.bits(0) + y * frame.bytesPerLine(0));
        for (int x = 0; x < size.width(); ++x)
            line[x] = colour;
    }
    frame.unmap();
    return frame;
}

// One luma byte per pixel in plane 0, then one U and V pair for each 2 x 2 block in plane 1. A
// frame of 32 x 24 gets 12 chroma rows of 16 pairs. Use even sizes, or the last column or row gets
// no chroma from these loops.
QVideoFrame nv12Frame(QSize size, uchar luma, uchar u, uchar v)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_NV12));
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < size.height(); ++y)
        memset(frame.bits(0) + y * frame.bytesPerLine(0), luma, size_t(size.width()));
    for (int y = 0; y < size.height() / 2; ++y) {
        uchar *line = frame.bits(1) + y * frame.bytesPerLine(1);
        for (int x = 0; x < size.width() / 2; ++x) {
            line[2 * x] = u;
            line[2 * x + 1] = v;
        }
    }
    frame.unmap();
    return frame;
}

// The quality ImageMagick estimates from the file's quantisation tables.
QString jpegQuality(const QByteArray &jpeg)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/still-XXXXXX.jpg"));
    // The flush matters because another process reads the file by its name. The file is removed
    // when this function returns, after identify has ended.
    if (!file.open() || file.write(jpeg) != jpeg.size() || !file.flush())
        return QStringLiteral("no file");
    QProcess identify;
    // Needs ImageMagick's identify on the search path. A failure is returned as text, so it shows
    // up in the caller's QCOMPARE message in place of the number.
    identify.start(QStringLiteral("identify"), { QStringLiteral("-format"), QStringLiteral("%Q"), file.fileName() });
    if (!identify.waitForFinished(30000))
        return QStringLiteral("identify did not run: ") + identify.errorString();
    return QString::fromUtf8(identify.readAllStandardOutput()).trimmed();
}

// Compares channel by channel and ignores alpha. JPEG and YUV conversion shift colours slightly,
// so callers choose the tolerance: with 2, a red of 253 still matches 255, and 252 does not.
bool near(QRgb a, QRgb b, int tolerance = 12)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Each conversion signals entered and then waits until open is set.
void holdConversions(QSemaphore &entered, std::atomic<bool> &open)
{
    // The hook keeps references to both arguments, so they must outlive every conversion that runs
    // it. It blocks the converting thread, not the test, which can go on sending frames until it
    // sets open.
    ZvQtCameraControl::setConversionHook([&entered, &open] {
        entered.release();
        while (!open.load())
            QThread::msleep(1);
    });
}

} // namespace

class TestZvQtCameraControl : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also after a failed one. The hook
    // is static, so one left behind would hold the conversions of the next test.
    void cleanup() { ZvQtCameraControl::setConversionHook({}); }

    // The last JPEG or NV12 entry in the list wins, whichever of the two it is. In the first row
    // they stand at 1 and 3, which gives 3; in the second NV12 is at 0 and JPEG at 1, which gives
    // 1. With neither present the result is -1, and Qt's own choice stands.
    void formatChoice_data()
    {
        QTest::addColumn<QList<int>>("pixels");
        QTest::addColumn<int>("chosen");
        const int jpeg = QVideoFrameFormat::Format_Jpeg;
        const int nv12 = QVideoFrameFormat::Format_NV12;
        const int yuyv = QVideoFrameFormat::Format_YUYV;
        QTest::newRow("JPEG then NV12") << QList<int>{ yuyv, jpeg, yuyv, nv12, yuyv } << 3;
        QTest::newRow("NV12 then JPEG") << QList<int>{ nv12, jpeg, yuyv } << 1;
        QTest::newRow("neither keeps Qt's choice") << QList<int>{ yuyv, yuyv } << -1;
        QTest::newRow("no formats") << QList<int>{} << -1;
    }
    void formatChoice()
    {
        QFETCH(QList<int>, pixels);
        QList<ZvQtCameraFormat> formats;
        for (int p : pixels)
            formats << format(QVideoFrameFormat::PixelFormat(p));
        QTEST(zvQtChooseFormat(formats), "chosen");
    }

    // The numbers are grouped as the locale does it: 1920 is 1,920 in American English and 1.920
    // in German.
    void formatTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<QString>("text");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QString nv12 = QVideoFrameFormat::pixelFormatToString(QVideoFrameFormat::Format_NV12);
        QTest::newRow("English") << english << QVariant(1) << QStringLiteral("1,920 × 1,080, %1").arg(nv12);
        QTest::newRow("German") << german << QVariant(1) << QStringLiteral("1.920 × 1.080, %1").arg(nv12);
        QTest::newRow("small") << english << QVariant(0)
                               << QStringLiteral("640 × 480, %1")
                                      .arg(QVideoFrameFormat::pixelFormatToString(QVideoFrameFormat::Format_Jpeg));
        // The list in formatTexts() has two entries, so 2 is the first index past its end.
        QTest::newRow("past the list") << english << QVariant(2) << "-";
        QTest::newRow("negative") << english << QVariant(-1) << "-";
        // A value that is no number must give the dash too, not the text of entry 0.
        QTest::newRow("no index") << english << QVariant(QStringLiteral("x")) << "-";
    }
    void formatTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QVariant, index);
        const QList<ZvQtCameraFormat> formats = { format(QVideoFrameFormat::Format_Jpeg),
                                                  format(QVideoFrameFormat::Format_NV12, QSize(1920, 1080)) };
        // A default-constructed QLocale is a copy of the current default. It is put back before
        // the first check, because a failing check returns at once and would leave the locale
        // changed for later tests.
        const QLocale before;
        QLocale::setDefault(locale);
        const QString text = zvQtFormatText(formats, index);
        QLocale::setDefault(before);
        QTEST(text, "text");
        // The expected texts come from the same Qt function as the real ones, so both could be
        // wrong alike. This pins down that the name does contain NV12.
        QVERIFY(QVideoFrameFormat::pixelFormatToString(QVideoFrameFormat::Format_NV12).contains(QLatin1String("NV12")));
    }

    // Each row has the text without a translator and the one with the English translation loaded.
    // Mode 4 is the row where the two differ, so it alone shows that the translation is really
    // applied. Modes 3 and 9 share one text, and a value without a name, such as 17 or -1, is
    // shown as its number.
    void exposureTexts_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        QTest::newRow("0") << QVariant(0) << "Automatic"
                           << "Automatic";
        QTest::newRow("3") << QVariant(3) << "Night"
                           << "Night";
        QTest::newRow("9") << QVariant(9) << "Night"
                           << "Night";
        QTest::newRow("4") << QVariant(4) << "Spots"
                           << "Sports";
        QTest::newRow("15") << QVariant(15) << "Candlelight"
                            << "Candlelight";
        QTest::newRow("16") << QVariant(16) << "Barcode"
                            << "Barcode";
        QTest::newRow("17") << QVariant(17) << "17"
                            << "17";
        QTest::newRow("-1") << QVariant(-1) << "-1"
                            << "-1";
    }
    void exposureTexts()
    {
        QFETCH(QVariant, mode);
        QTEST(ZvQtCameraPropertyExposureMode::modeText(mode), "text");
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/translations/rundivo_en.qm")));
        // The text is looked up at each call, so installing the translator between two calls is
        // enough. It is removed before the check that may return early.
        QCoreApplication::installTranslator(&english);
        const QString translated = ZvQtCameraPropertyExposureMode::modeText(mode);
        QCoreApplication::removeTranslator(&english);
        QTEST(translated, "english");
    }

    // Before openSession() there are no settings to hand out, and a still is refused with 2. The
    // protocol name and the live view ability are fixed answers that need no session.
    void withoutSession()
    {
        ZvQtCameraControl camera{ QCameraDevice() };
        QCOMPARE(camera.takeImage(), 2);
        QVERIFY(!camera.imageFormat());
        QVERIFY(!camera.programMode());
        QCOMPARE(camera.getProtocol(), QStringLiteral("System"));
        QVERIFY(camera.hasLiveView());
        QVERIFY(!camera.requestLiveViewImage());
        QCOMPARE(camera.closeSession(), false);
    }

    void settingsWithoutFormatsOrCamera()
    {
        ZvQtCameraControl camera{ QCameraDevice() };
        // The result is false without a camera, but the session still exists afterwards: the
        // settings are there, and the sink follows in the tests below.
        QCOMPARE(camera.openSession(), false);
        ZvCameraProperty *formatSetting = camera.imageFormat();
        ZvCameraProperty *exposure = camera.programMode();
        QVERIFY(formatSetting && exposure);
        QVERIFY(!formatSetting->isReadOnly());
        // Stepping must do no harm when there are no formats to step through.
        formatSetting->changeIndex(-1);
        exposure->changeIndex(-1);
        QCOMPARE(formatSetting->setValue(0), false); // no format to apply
        QCOMPARE(exposure->setValue(3), true);
        QCOMPARE(formatSetting->valueAsStr(0), QStringLiteral("-"));
        // Both setting pointers are used again after this, so closing the session must not delete
        // the objects, although the sink goes.
        camera.closeSession();
        QVERIFY(!camera.videoSink());
        // The settings stay and do nothing while the camera is gone.
        formatSetting->changeIndex(0);
        exposure->changeIndex(0);
        // The 3 set above is no longer reported once the session is closed.
        QCOMPARE(exposure->value(), QVariant(0));
    }

    // Runs through one live view in stages: frames while it is off, a burst, an empty frame, NV12,
    // a restart during a conversion, and the stop. The stages share the sink, the spy and the
    // hook's two variables, so each clears the spy and closes the gate before it sends frames.
    void liveViewFrames()
    {
        ZvQtCameraControl camera{ QCameraDevice() };
        camera.openSession();
        // The sink is made on the session's thread and may appear only after openSession() has
        // returned.
        QTRY_VERIFY(camera.videoSink());
        QVideoSink *sink = camera.videoSink();
        QVERIFY(!camera.camera()); // a null device is no input: only the frames made here arrive
        QSignalSpy images(&camera, &ZvCameraControl::newLiveViewZvImage);
        QThread *converter = nullptr;
        // A direct connection runs the lambda on the thread that emits the signal, which is how
        // the converting thread becomes known. A queued one would show the test's own thread.
        connect(
            &camera, &ZvCameraControl::newLiveViewZvImage, this, [&] { converter = QThread::currentThread(); },
            Qt::DirectConnection);

        // Live view off: frames are ignored. The frame reaches the camera through the session's
        // thread: both queues are passed before live view starts.
        sink->setVideoFrame(rgbFrame(QSize(32, 24), 0xFF102030));
        // Returns once the sink's thread has worked off what was posted to it before. The next
        // line then delivers what that thread posted to this one. With both queues empty, a count
        // of 0 means the frame was ignored and not merely late.
        QMetaObject::invokeMethod(
            sink, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(images.size(), 0);

        // A burst during one slowed conversion gives one picture.
        QSemaphore entered;
        std::atomic<bool> open{ false };
        holdConversions(entered, open);
        camera.startLiveView();
        QVERIFY(camera.inLiveView());
        sink->setVideoFrame(rgbFrame(QSize(32, 24), 0xFFFF0000));
        // From here the converter is known to be inside the hook with the red frame, so the nine
        // green ones arrive while it is busy.
        QVERIFY(QTest::qWaitFor([&] { return entered.tryAcquire(); }, 5000));
        for (int i = 0; i < 9; ++i)
            sink->setVideoFrame(rgbFrame(QSize(32, 24), 0xFF00FF00));
        // The frames come through the session's thread: all of them reach the camera meanwhile.
        QTest::qWait(300);
        open.store(true);
        QVERIFY(images.wait(5000));
        ZvQtCameraControl::setConversionHook({});
        QTest::qWait(100);
        // One picture, and the checks below want it red: frames that come during a conversion are
        // dropped, not queued.
        QCOMPARE(images.size(), 1);
        QVERIFY(converter && converter != QThread::currentThread());
        ZvImageSPtr red = images.first().first().value<ZvImageSPtr>();
        QVERIFY(red);
        QImage redImage = red->toQImage();
        QCOMPARE(redImage.size(), QSize(32, 24));
        QVERIFY2(near(redImage.pixel(5, 5), qRgb(255, 0, 0), 2), qPrintable(QString::number(redImage.pixel(5, 5), 16)));

        // A flush (an empty frame) is no picture and takes no turn from the frame after it.
        images.clear();
        // The gate is closed before the hook goes in again; with open still true, the conversion
        // would run straight through.
        open.store(false);
        holdConversions(entered, open);
        sink->setVideoFrame(QVideoFrame());
        sink->setVideoFrame(rgbFrame(QSize(32, 24), 0xFF0000FF));
        QVERIFY(QTest::qWaitFor([&] { return entered.tryAcquire(); }, 5000));
        QTest::qWait(300); // both frames reach the camera while the first conversion waits
        open.store(true);
        QVERIFY(images.wait(5000));
        ZvQtCameraControl::setConversionHook({});
        QCOMPARE(images.size(), 1);
        QVERIFY(near(images.first().first().value<ZvImageSPtr>()->toQImage().pixel(5, 5), qRgb(0, 0, 255), 2));

        // NV12: a limited-range red comes out red.
        // A live view may drop a frame (one still being converted, one Qt could not convert on a
        // busy machine): the next one is offered until one arrives.
        images.clear();
        // Red in limited-range BT.601. With Y = 81 and V = 240, R is 1.164 * (81 - 16) + 1.596 *
        // (240 - 128), about 254, while green and blue come out at about 0. The check allows 16
        // for rounding.
        const QVideoFrame red12 = nv12Frame(QSize(32, 24), 81, 90, 240);
        for (int i = 0; i < 20 && images.isEmpty(); ++i) {
            // Each pass offers the same frame object again. The empty frame in between makes it a
            // change from what the sink holds.
            sink->setVideoFrame(QVideoFrame());
            sink->setVideoFrame(red12);
            images.wait(250);
        }
        QVERIFY(!images.isEmpty());
        const QImage nv12 = images.first().first().value<ZvImageSPtr>()->toQImage();
        QCOMPARE(nv12.size(), QSize(32, 24));
        QVERIFY2(near(nv12.pixel(10, 10), qRgb(255, 0, 0), 16), qPrintable(QString::number(nv12.pixel(10, 10), 16)));

        // A frame still being converted when the live view stops (and starts again) is not
        // shown: the first picture of the new live view is one of its own frames.
        images.clear();
        open.store(false);
        holdConversions(entered, open);
        sink->setVideoFrame(rgbFrame(QSize(32, 24), 0xFFFF0000));
        QVERIFY(QTest::qWaitFor([&] { return entered.tryAcquire(); }, 5000));
        // The red frame is held in the converter at this point, so its picture belongs to a live
        // view that has ended by the time it is ready.
        camera.stopLiveView();
        camera.startLiveView();
        open.store(true);
        // The first blue frames may be dropped while the red one is still being finished, so they
        // are offered for up to 20 * 250 ms, about 5 seconds.
        for (int i = 0; i < 20 && images.isEmpty(); ++i) {
            sink->setVideoFrame(rgbFrame(QSize(32, 24), 0xFF0000FF));
            images.wait(250);
        }
        // Gives a late red picture time to turn up, since the loop below can judge only what has
        // arrived.
        QTest::qWait(100);
        ZvQtCameraControl::setConversionHook({});
        QVERIFY(!images.isEmpty());
        for (const QList<QVariant> &shown : std::as_const(images))
            QVERIFY(near(shown.first().value<ZvImageSPtr>()->toQImage().pixel(5, 5), qRgb(0, 0, 255), 2));

        camera.stopLiveView();
        images.clear();
        sink->setVideoFrame(rgbFrame(QSize(32, 24), 0xFF102030));
        QTest::qWait(100);
        QCOMPARE(images.size(), 0);
    }

    // A still is the next frame the sink receives after the ask, and one still at a time.
    void stillsFromTheFrames()
    {
        ZvQtCameraControl camera{ QCameraDevice() };
        QSignalSpy images(&camera, &ZvCameraControl::newImage);
        camera.openSession();
        QTRY_VERIFY(camera.videoSink());
        QVideoSink *sink = camera.videoSink();
        QCOMPARE(camera.takeImage(), 2); // no frame yet
        sink->setVideoFrame(rgbFrame(QSize(32, 24), 0xFFFF0000));
        // The frame takes a moment to reach the control, so the ask is repeated until it is
        // accepted. The call that returns 0 is itself the request: from here one still is pending,
        // and the next ask gets 2.
        QVERIFY(QTest::qWaitFor([&] { return camera.takeImage() == 0; }, 5000));
        QCOMPARE(camera.takeImage(), 2);
        // The frame the sink already holds is not the still: the next one is.
        QTest::qWait(100);
        QCOMPARE(images.size(), 0);
        // Another size and colour than the first frame, so the still shows which of the two it was
        // taken from.
        sink->setVideoFrame(rgbFrame(QSize(40, 30), 0xFF0000FF));
        QVERIFY(images.wait(5000));
        QCOMPARE(images.first().at(1).toString(), QString());
        const QImage still = QImage::fromData(images.first().at(0).toByteArray(), "JPEG");
        QCOMPARE(still.size(), QSize(40, 30));
        QVERIFY(near(still.pixel(20, 15), qRgb(0, 0, 255), 8));
        // Ready again once the still has come.
        QVERIFY(QTest::qWaitFor([&] { return camera.takeImage() == 0; }, 5000));
        sink->setVideoFrame(rgbFrame(QSize(40, 30), 0xFF00FF00));
        QTRY_COMPARE_WITH_TIMEOUT(images.size(), 2, 5000);
        // Leaves time for a surplus picture: one request must give exactly one still.
        QTest::qWait(100);
        QCOMPARE(images.size(), 2);
        camera.closeSession();
        QCOMPARE(camera.takeImage(), 2);
    }

    // Calls the capture slots by hand, without a session. The signals are emitted before each call
    // returns, so the spies are read without waiting.
    void stills()
    {
        ZvQtCameraControl camera{ QCameraDevice() };
        QSignalSpy images(&camera, &ZvCameraControl::newImage);
        QSignalSpy errors(&camera, &ZvCameraControl::errorLog);
        camera.imageAvailable(1, rgbFrame(QSize(64, 48), 0xFF2040C0));
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first().at(1).toString(), QString());
        const QImage still = QImage::fromData(images.first().at(0).toByteArray(), "JPEG");
        QCOMPARE(still.size(), QSize(64, 48));
        QVERIFY(near(still.pixel(30, 20), qRgb(0x20, 0x40, 0xC0), 8));
        // The quality shows only in the file's quantisation tables, so an outside tool has to read
        // it back.
        QCOMPARE(jpegQuality(images.first().at(0).toByteArray()), QStringLiteral("90"));

        // A frame that converts to nothing gives an error line and no file.
        camera.imageAvailable(2, QVideoFrame());
        // Still the one picture from before: the failed conversion added nothing.
        QCOMPARE(images.size(), 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().first().toString().startsWith(QLatin1String("Capture: ")));

        // The prefix tells the sources apart: errors of the camera start with "Camera: ", those of
        // a capture with "Capture: ".
        camera.cameraErrorOccurred(QCamera::CameraError, QStringLiteral("gone"));
        QCOMPARE(errors.last().first().toString(), QStringLiteral("Camera: gone"));
        camera.errorOccurred(3, QImageCapture::ResourceError, QStringLiteral("busy"));
        QCOMPARE(errors.last().first().toString(), QStringLiteral("Capture: busy"));
    }
};

// Unlike the guiless variant, this main creates a GUI application object.
QTEST_MAIN(TestZvQtCameraControl)
#include "tst_zvqtcameracontrol.moc"
