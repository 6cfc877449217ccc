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
#include <QTimer>

#include <atomic>
#include <csignal>
#include <thread>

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
        QVERIFY(frames.wait(15000));
        QCOMPARE(frames.first().first().value<ZvImageSPtr>()->toQImage().size(), QSize(640, 480));

        // Closed and opened again, it works as before.
        camera->closeSession();
        QCOMPARE(camera->takeImage(), 2);
        camera->openSession();
        frames.clear();
        QVERIFY(frames.wait(15000));
        camera->stopLiveView();
        camera->closeSession();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.isEmpty() ? QString() : errors.first().first().toString()));
    }

    void failingSource_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("raw") << QStringLiteral("Rundivo Fake Raw Camera");
        QTest::newRow("jpeg") << QStringLiteral("Rundivo Fake JPEG Camera");
    }

    void failingSource()
    {
        QFETCH(QString, model);
        qputenv("ZV_FAKE_VIDEO_FAIL_AFTER", "20");
        updateQtCameraList();
        ZvQtCameraControl *camera = find(model);
        QVERIFY(camera);
        QSignalSpy errors(camera, &ZvCameraControl::errorLog);
        QSignalSpy frames(camera, &ZvCameraControl::newLiveViewZvImage);
        std::atomic<qint64> beat{ 0 };
        std::atomic<bool> stop{ false };
        QElapsedTimer clock;
        clock.start();
        std::thread watchdog([&] {
            while (!stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (qEnvironmentVariableIsSet("ZV_TRAP_STALL") && clock.elapsed() - beat > 1500)
                    raise(SIGTRAP);
            }
        });
        qint64 last = -1;
        qint64 worst = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            beat = now;
            if (last >= 0)
                worst = qMax(worst, now - last - 5);
            last = now;
        });
        ticker.start(5);
        camera->openSession();
        camera->startLiveView();
        for (int i = 0; i < 100 && errors.isEmpty(); ++i)
            QTest::qWait(100);
        qDebug() << "errors" << errors.size() << "frames" << frames.size() << "at" << clock.elapsed() << "worst"
                 << worst;
        camera->stopLiveView();
        QElapsedTimer closing;
        closing.start();
        camera->closeSession();
        qDebug() << "close took" << closing.elapsed();
        QTest::qWait(1000);
        qDebug() << "worst" << worst;
        stop = true;
        watchdog.join();
        qunsetenv("ZV_FAKE_VIDEO_FAIL_AFTER");
    }
};

QTEST_MAIN(TestZvQtCameraFakeInput)
#include "tst_zvqtcamerafakeinput.moc"
