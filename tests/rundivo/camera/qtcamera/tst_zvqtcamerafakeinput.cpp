// End to end against the fake video input (a GStreamer plug-in built with the tests) through
// Qt's GStreamer media back-end; the test's environment points GStreamer at it.
#include "camera/qtcamera/zvqtcameracontrol.h"
#include "camera/widgets/zvcamerapropertywidgets.h"
#include "camera/zvcameralist.h"
#include "camera/zvcameralistupdates.h"

#include <QElapsedTimer>
#include <QImage>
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
        // The later JPEG format is chosen, and the setting reports the format in use.
        QCOMPARE(camera->currentFormatIndex(), 1);
        QCOMPARE(camera->imageFormat()->value(), QVariant(1));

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
        camera->openSession();
        QVERIFY(camera->camera());
        QVERIFY(camera->camera()->thread() != QThread::currentThread());
        QVERIFY(camera->videoSink()->thread() != QThread::currentThread());
        camera->startLiveView();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 15000);
        // The source has failed by now; stop, delete and open again while the timer runs.
        QTest::qWait(1500);
        QElapsedTimer closing;
        closing.start();
        camera->stopLiveView();
        camera->closeSession();
        QCOMPARE(camera->camera(), nullptr);
        QVERIFY(closing.elapsed() < 1000);
        QTest::qWait(1500);
        qunsetenv("ZV_FAKE_VIDEO_FAIL_AFTER");
        frames.clear();
        camera->openSession();
        camera->startLiveView();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 15000);
        camera->stopLiveView();
        camera->closeSession();
        QTest::qWait(500);
        // A loaded machine stretches the ticks, but never by the seconds of a blocked window.
        QVERIFY2(worst < 1000, qPrintable(QString::number(worst)));
    }
};

QTEST_MAIN(TestZvQtCameraFakeInput)
#include "tst_zvqtcamerafakeinput.moc"
