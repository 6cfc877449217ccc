#include "support/cameratesting.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

class TestZvCameraControl : public QObject
{
    Q_OBJECT

private slots:
    void baseAnswersAsACameraThatCannotDoAnything()
    {
        ZvCameraControl camera;
        QCOMPARE(camera.takeImage(), 1);
        QCOMPARE(camera.getImageName(7), QStringLiteral("unknown.jpg"));
        QCOMPARE(camera.getProtocol(), QStringLiteral("Generic"));
        QVERIFY(camera.getImage(7).isEmpty());
        QVERIFY(!camera.openSession());
        QVERIFY(!camera.inLiveView());
        QVERIFY(!camera.requestLiveViewImage());
        QVERIFY(camera.battery() == nullptr);
        QVERIFY(camera.compression() == nullptr);
        QVERIFY(!camera.saveToRam());
        QVERIFY(camera.setSaveToRam(true));
        QVERIFY(camera.saveToRam());
    }

    void imagePathEdgeCases()
    {
        FakeCamera camera;
        QSignalSpy notify(&camera, &ZvCameraControl::newImageNotify);
        QSignalSpy images(&camera, &ZvCameraControl::newImage);

        // Handle 0 neither queues nor downloads.
        camera.newImageRaw(0);
        camera.setQueueNewImages(true);
        camera.newImageRaw(0);
        QCOMPARE(camera.queuedImageCount(), 0);
        QVERIFY(camera.downloads.isEmpty());

        // Queued handles leave in arrival order; a fourth call finds the queue empty.
        for (quint64 h : { 3, 1, 2 }) {
            camera.bytes.insert(h, QByteArray::number(h));
            camera.newImageRaw(h);
        }
        QVERIFY(camera.downloads.isEmpty());
        QVERIFY(camera.downloadQueuedImage());
        QVERIFY(camera.downloadQueuedImage());
        QVERIFY(camera.downloadQueuedImage());
        QVERIFY(!camera.downloadQueuedImage());
        QCOMPARE(camera.downloads, (QList<quint64>{ 3, 1, 2 }));
        QCOMPARE(images.size(), 3);
        QCOMPARE(images.at(0).at(0).toByteArray(), QByteArray("3"));
        QCOMPARE(images.at(2).at(0).toByteArray(), QByteArray("2"));
        QCOMPARE(images.at(2).at(1).toString(), QStringLiteral("unknown.jpg"));

        QVERIFY(camera.clearQueue());
        camera.newImageRaw(9);
        QCOMPARE(camera.queuedImageCount(), 1);
        QVERIFY(camera.clearQueue());
        QCOMPARE(camera.queuedImageCount(), 0);

        // An empty download announces itself and delivers nothing.
        camera.setQueueNewImages(false);
        notify.clear();
        images.clear();
        camera.newImageRaw(42);
        QCOMPARE(notify.size(), 1);
        QCOMPARE(images.size(), 0);
    }

    void reportErrorEmitsTheErrorLineOnly()
    {
        ZvCameraControl camera;
        QSignalSpy errors(&camera, &ZvCameraControl::errorLog);
        QSignalSpy debug(&camera, &ZvCameraControl::debugLog);
        QSignalSpy messages(&camera, &ZvCameraControl::messageLog);
        camera.reportError(QStringLiteral("Lens cap on"));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Lens cap on"));
        QCOMPARE(debug.size() + messages.size(), 0);
    }

    void downloadSignalsInOrder()
    {
        FakeCamera camera;
        camera.bytes.insert(5, "JPEGDATA");
        camera.names.insert(5, QStringLiteral("DSC_0005.JPG"));
        QStringList order;
        connect(&camera, &ZvCameraControl::newImageNotify, this, [&] { order << QStringLiteral("notify"); });
        connect(&camera, &ZvCameraControl::debugLog, this, [&](const QString &s) { order << s; });
        connect(&camera, &ZvCameraControl::newImage, this, [&](const QByteArray &ba, const QString &name) {
            order << QStringLiteral("image %1 %2").arg(QString::fromLatin1(ba), name);
        });
        camera.newImageRaw(5);
        QCOMPARE(order, (QStringList{ QStringLiteral("notify"), QStringLiteral("Image FN DSC_0005.JPG"),
                                      QStringLiteral("image JPEGDATA DSC_0005.JPG") }));
    }

    void pollsEveryHundredMillisecondsForItsWholeLife()
    {
        auto *camera = new FakeCamera;
        QTimer *timer = camera->findChild<QTimer *>();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 100);
        QVERIFY(!timer->isSingleShot());
        QPointer<QTimer> guard(timer);

        // One poll per tick and no other: a busy machine delivers ticks late, never more of them.
        QSignalSpy ticks(timer, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 10, 60000);
        QCOMPARE(camera->polls, int(ticks.size()));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 100);
        QCOMPARE(camera->findChildren<QTimer *>().size(), 1);

        delete camera;
        QVERIFY(guard.isNull());
    }

    void liveViewFrameFromAWorkerArrivesQueued()
    {
        FakeCamera camera;
        QThread *receiverThread = nullptr;
        ZvImageSPtr received;
        QObject receiver;
        connect(&camera, &ZvCameraControl::newLiveViewZvImage, &receiver, [&](ZvImageSPtr img) {
            receiverThread = QThread::currentThread();
            received = img;
        });

        auto frame = ZvImageSPtr(new ZvImage());
        QImage picture(8, 6, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        frame->fromQImage(picture, ZvImageFormat8);
        QThread *worker = QThread::create([&] { emit camera.newLiveViewZvImage(frame); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(received.isNull()); // not delivered on the worker
        QTRY_VERIFY(!received.isNull());
        QCOMPARE(receiverThread, QThread::currentThread());
        QCOMPARE(received->toQImage().size(), QSize(8, 6));
    }
};

QTEST_GUILESS_MAIN(TestZvCameraControl)
#include "tst_zvcameracontrol.moc"
