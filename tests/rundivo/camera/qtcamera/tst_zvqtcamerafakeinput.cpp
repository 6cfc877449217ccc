// End to end against the fake video input (a GStreamer plug-in built with the tests) through
// Qt's GStreamer media back-end; the test's environment points GStreamer at it.
#include "camera/qtcamera/zvqtcameracontrol.h"
#include "camera/widgets/zvcamerapropertywidgets.h"
#include "camera/zvcameralist.h"
#include "camera/zvcameralistupdates.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

class TestZvQtCameraFakeInput : public QObject
{
    Q_OBJECT

private:
    static ZvQtCameraControl *find(const QString &model)
    {
        for (ZvCameraControl *camera : cameraList.allCameras())
            if (camera->getModel() == model)
                return qobject_cast<ZvQtCameraControl *>(camera);
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("GST_PLUGIN_PATH"),
                 "run through CTest, which points GStreamer at the fake input");
    }

    // Media pipelines left running at exit can hold the process: every camera goes first.
    void cleanupTestCase()
    {
        const QList<ZvCameraControl *> cameras = cameraList.allCameras();
        for (ZvCameraControl *camera : cameras) {
            camera->closeSession();
            cameraList.remove(camera);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qDeleteAll(cameras);
        QTest::qWait(100);
    }

    void oneCameraPerDevice()
    {
        QSignalSpy updated(&cameraList, &ZvCameraList::listUpdated);
        updateQtCameraList();
        QVERIFY(find(QStringLiteral("Rundivo Fake JPEG Camera")));
        QVERIFY(find(QStringLiteral("Rundivo Fake Raw Camera")));
        const int cameras = int(cameraList.allCameras().size());
        QCOMPARE(cameras, 2);
        QCOMPARE(updated.size(), 2);
        updateQtCameraList();
        QCOMPARE(cameraList.allCameras().size(), cameras);
        QCOMPARE(find(QStringLiteral("Rundivo Fake Raw Camera"))->getProtocol(), QStringLiteral("System"));
    }

    void jpegDevice()
    {
        ZvQtCameraControl *camera = find(QStringLiteral("Rundivo Fake JPEG Camera"));
        QVERIFY(camera);
        QSignalSpy errors(camera, &ZvCameraControl::errorLog);
        QCOMPARE(camera->takeImage(), 2);
        camera->openSession();
        QCOMPARE(camera->formats().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(camera->camera(), 10000);
        // The later JPEG format is chosen, and the setting reports the format in use.
        QCOMPARE(camera->currentFormatIndex(), 1);
        QCOMPARE(camera->camera()->cameraFormat().resolution(), QSize(640, 480));
        QCOMPARE(camera->imageFormat()->value(), QVariant(1));
        camera->imageFormat()->changeIndex(-1);
        camera->programMode()->changeIndex(-1);
        QCOMPARE(camera->currentFormatIndex(), 1);

        // Showing the format row does not switch the camera to the first format.
        ZvCameraPropertyWidget row(true);
        row.connectCameraProperty(camera->imageFormat(), camera);
        QCOMPARE(row.comboBox()->count(), 2);
        QCOMPARE(row.comboBox()->currentIndex(), 1);
        QCOMPARE(camera->currentFormatIndex(), 1);

        QSignalSpy frames(camera, &ZvCameraControl::newLiveViewZvImage);
        camera->startLiveView();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 15000);
        QCOMPARE(frames.first().first().value<ZvImageSPtr>()->toQImage().size(), QSize(640, 480));

        // Closed and opened again, it works as before.
        camera->closeSession();
        // A conversion still running when the session closed reports before the count starts.
        QTest::qWait(200);
        frames.clear();
        QCOMPARE(camera->takeImage(), 2);
        camera->openSession();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 15000);
        camera->stopLiveView();
        camera->closeSession();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.isEmpty() ? QString() : errors.first().first().toString()));
    }

    // The back-end's still capture reports ready once the camera runs, and a still is a JPEG of
    // the frame's size.
    void stills_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QSize>("size");
        QTest::newRow("jpeg") << QStringLiteral("Rundivo Fake JPEG Camera") << QSize(640, 480);
        QTest::newRow("raw") << QStringLiteral("Rundivo Fake Raw Camera") << QSize(320, 240);
    }

    void stills()
    {
        QFETCH(QString, model);
        QFETCH(QSize, size);
        ZvQtCameraControl *camera = find(model);
        QVERIFY(camera);
        QSignalSpy errors(camera, &ZvCameraControl::errorLog);
        QSignalSpy images(camera, &ZvCameraControl::newImage);
        camera->openSession();
        // Asked until the capture is ready; a still in flight makes the next ask wait for it.
        QVERIFY(QTest::qWaitFor([&] { return camera->takeImage() == 0; }, 30000));
        QCOMPARE(camera->takeImage(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!images.isEmpty(), 30000);
        QCOMPARE(images.first().at(1).toString(), QString());
        const QByteArray jpeg = images.first().at(0).toByteArray();
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(jpeg, "JPEG").size(), size);
        // Another still once the first has come.
        QVERIFY(QTest::qWaitFor([&] { return camera->takeImage() == 0; }, 30000));
        QTRY_COMPARE_WITH_TIMEOUT(images.size(), 2, 30000);
        camera->closeSession();
        QCOMPARE(camera->takeImage(), 2);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.isEmpty() ? QString() : errors.first().first().toString()));
    }

    // Each device opened right after the other one closed gives frames, every time.
    void devicesOneAfterAnother()
    {
        ZvQtCameraControl *jpeg = find(QStringLiteral("Rundivo Fake JPEG Camera"));
        ZvQtCameraControl *raw = find(QStringLiteral("Rundivo Fake Raw Camera"));
        QVERIFY(jpeg && raw);
        QSignalSpy jpegErrors(jpeg, &ZvCameraControl::errorLog);
        QSignalSpy rawErrors(raw, &ZvCameraControl::errorLog);
        const QList<ZvQtCameraControl *> order{ jpeg, raw, raw, jpeg, jpeg, raw };
        for (int i = 0; i < order.size(); ++i) {
            ZvQtCameraControl *camera = order.at(i);
            QSignalSpy frames(camera, &ZvCameraControl::newLiveViewZvImage);
            camera->openSession();
            camera->startLiveView();
            // A handful of frames: a sink that only prerolled gives one and then stops.
            QTRY_VERIFY2_WITH_TIMEOUT(
                frames.size() >= 5, qPrintable(QStringLiteral("step %1: %2 frames").arg(i).arg(frames.size())), 30000);
            camera->stopLiveView();
            camera->closeSession();
        }
        QVERIFY(jpegErrors.isEmpty());
        QVERIFY(rawErrors.isEmpty());
    }

    // Frames a closed session had queued for the window are no live view of the next session: a
    // silent device opened at once shows nothing.
    void closedSessionsFramesStayOut()
    {
        ZvQtCameraControl *camera = find(QStringLiteral("Rundivo Fake Raw Camera"));
        QVERIFY(camera);
        QSignalSpy frames(camera, &ZvCameraControl::newLiveViewZvImage);
        camera->openSession();
        camera->startLiveView();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 30000);
        // The window does not run while the source sends: its frames wait in the queue.
        QThread::msleep(400);
        camera->stopLiveView();
        camera->closeSession();
        qputenv("ZV_FAKE_VIDEO_SILENT", "1");
        const auto loud = qScopeGuard([] { qunsetenv("ZV_FAKE_VIDEO_SILENT"); });
        camera->openSession();
        camera->startLiveView();
        frames.clear();
        QTest::qWait(1500);
        QCOMPARE(frames.size(), 0);
        camera->stopLiveView();
        camera->closeSession();
    }

    // A device that never sends a frame gives one error line, and no still.
    void silentDevice()
    {
        // Silent until the session has ended: a source the back-end makes again meanwhile (a still
        // asks for one) must be silent too, and the input reads the setting on GStreamer's threads.
        qputenv("ZV_FAKE_VIDEO_SILENT", "1");
        const auto loud = qScopeGuard([] { qunsetenv("ZV_FAKE_VIDEO_SILENT"); });
        ZvQtCameraControl *camera = find(QStringLiteral("Rundivo Fake Raw Camera"));
        QVERIFY(camera);
        QSignalSpy errors(camera, &ZvCameraControl::errorLog);
        QSignalSpy frames(camera, &ZvCameraControl::newLiveViewZvImage);
        camera->openSession();
        camera->startLiveView();
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 60000);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Camera: the video input sends no pictures"));
        QCOMPARE(camera->takeImage(), 2);
        QCOMPARE(frames.size(), 0);
        QTest::qWait(1500);
        QCOMPARE(errors.size(), 1);
        camera->stopLiveView();
        camera->closeSession();
    }

    // A source that fails after a few frames can leave Qt's GStreamer back-end waiting in a
    // state change for good, in the stop or the deletion of the camera. Those run on the
    // session's own thread: the window's timer keeps ticking, and the camera opens again.
    void failingSourceNeverBlocksTheWindow_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("raw") << QStringLiteral("Rundivo Fake Raw Camera");
        QTest::newRow("jpeg") << QStringLiteral("Rundivo Fake JPEG Camera");
    }

    void failingSourceNeverBlocksTheWindow()
    {
        QFETCH(QString, model);
        qputenv("ZV_FAKE_VIDEO_FAIL_AFTER", "5");
        updateQtCameraList();
        ZvQtCameraControl *camera = find(model);
        QVERIFY(camera);
        QElapsedTimer clock;
        qint64 last = -1;
        qint64 worst = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            if (last >= 0)
                worst = qMax(worst, now - last - 5);
            last = now;
        });
        clock.start();
        ticker.start(5);

        QSignalSpy frames(camera, &ZvCameraControl::newLiveViewZvImage);
        QSignalSpy errors(camera, &ZvCameraControl::errorLog);
        camera->openSession();
        QTRY_VERIFY_WITH_TIMEOUT(camera->camera(), 10000);
        QVERIFY(camera->camera()->thread() != QThread::currentThread());
        QVERIFY(camera->videoSink()->thread() != QThread::currentThread());
        camera->startLiveView();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 15000);
        // The back-end reports nothing when the source fails: the silence gives one error line.
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 60000);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Camera: the video input stopped sending pictures"));
        // A capture sequence asking for a still now stops instead of waiting for it.
        QCOMPARE(camera->takeImage(), 2);
        // Stop, delete and open again while the timer runs.
        QTest::qWait(1500);
        QCOMPARE(errors.size(), 1);
        QElapsedTimer closing;
        closing.start();
        camera->stopLiveView();
        camera->closeSession();
        QCOMPARE(camera->camera(), nullptr);
        // Closing waits for nothing; the bound only has to tell a loaded machine from a deadlock.
        QVERIFY(closing.elapsed() < 5000);
        QTest::qWait(1500);
        qunsetenv("ZV_FAKE_VIDEO_FAIL_AFTER");
        frames.clear();
        camera->openSession();
        camera->startLiveView();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 15000);
        camera->stopLiveView();
        camera->closeSession();
        QCOMPARE(errors.size(), 1);
        QTest::qWait(500);
        // A loaded machine stretches the ticks, but a window held by the back-end would stay
        // blocked for good.
        QVERIFY2(worst < 10000, qPrintable(QString::number(worst)));
    }

    // Opening waits for nothing: a video input whose source takes seconds to make (a slow
    // driver) leaves the window going, and the camera works once it has been made.
    void slowInputOpensWithoutWaiting()
    {
        ZvQtCameraControl *camera = find(QStringLiteral("Rundivo Fake JPEG Camera"));
        QVERIFY(camera);
        QSignalSpy errors(camera, &ZvCameraControl::errorLog);
        QSignalSpy frames(camera, &ZvCameraControl::newLiveViewZvImage);
        qputenv("ZV_FAKE_VIDEO_CREATE_DELAY_MS", "3000");
        QElapsedTimer opening;
        opening.start();
        camera->openSession();
        const qint64 openMs = opening.elapsed();
        QSignalSpy modes(camera->programMode(), &ZvCameraProperty::changedEnum);
        // The rows are bound before the camera exists, as the capture dock binds them.
        ZvCameraPropertyWidget row(true);
        row.connectCameraProperty(camera->imageFormat(), camera);
        QVERIFY2(openMs < 1500, qPrintable(QString::number(openMs)));
        QCOMPARE(camera->camera(), nullptr);
        QCOMPARE(camera->takeImage(), 2);
        camera->startLiveView();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 20000);
        qunsetenv("ZV_FAKE_VIDEO_CREATE_DELAY_MS");
        QVERIFY(opening.elapsed() >= 3000);
        QVERIFY(camera->camera());
        // The exposure row learns the camera's modes once the camera exists, and the format row
        // then shows the format in use without switching it.
        QCOMPARE(modes.size(), 1);
        QCOMPARE(row.comboBox()->currentIndex(), 1);
        QCOMPARE(camera->currentFormatIndex(), 1);
        QVERIFY(QTest::qWaitFor([&] { return camera->takeImage() == 0; }, 10000));
        camera->stopLiveView();
        camera->closeSession();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.isEmpty() ? QString() : errors.first().first().toString()));
    }
};

QTEST_MAIN(TestZvQtCameraFakeInput)
#include "tst_zvqtcamerafakeinput.moc"
