#pragma once

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QImageCapture>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>

#include <memory>

class QMediaCaptureSession;
class QSemaphore;
class QThread;
class QVideoSink;

// The Qt Multimedia objects of one open system camera, made, used and destroyed on a thread of
// their own. A media back-end may wait in a state change for good (a source that fails while
// its pipeline reconfigures leaves the stream lock held), and only that thread then stops: the
// window never waits for a camera. Everything reaches the GUI thread as queued signals.
class ZvQtCameraSession : public QObject
{
    Q_OBJECT
public:
    // Starts the session's thread and makes the camera and the video sink there, waiting for
    // them at most waitMs; the capture session is wired and started after that, without waiting.
    // ready tells whether camera() and videoSink() may be read. The capture session starts once
    // the former session of the same camera has let go of the device (previousDone, if any).
    static ZvQtCameraSession *start(const QCameraDevice &device, const QCameraFormat &format, int waitMs, bool *ready,
                                    std::shared_ptr<QSemaphore> previousDone);
    // Released once finish() has deleted the objects.
    std::shared_ptr<QSemaphore> done() const { return m_done; }

    // Read on the GUI thread, once start() said ready and until finish() is queued.
    QCamera *camera() const { return m_camera; }
    QVideoSink *videoSink() const { return m_videoSink; }

public slots:
    void capture();
    void applyFormat(const QCameraFormat &format);
    void setExposureMode(int mode);
    // Stops the camera, deletes every object and ends the thread. A back-end that never returns
    // keeps the thread: it is left running and never waited for.
    void finish();

signals:
    void readyForCaptureChanged(bool ready);
    void videoFrameChanged(const QVideoFrame &frame);
    void imageAvailable(int id, const QVideoFrame &frame);
    void captureError(int id, QImageCapture::Error error, const QString &errorString);
    void cameraError(QCamera::Error error, const QString &errorString);

private:
    ZvQtCameraSession(const QCameraDevice &device, const QCameraFormat &format);
    void build();
    void wire();

    QCameraDevice m_device;
    QCameraFormat m_format;
    std::shared_ptr<QSemaphore> m_done;
    std::shared_ptr<QSemaphore> m_previousDone;
    QPointer<QCamera> m_camera;
    QPointer<QMediaCaptureSession> m_captureSession;
    QPointer<QImageCapture> m_imageCapture;
    QPointer<QVideoSink> m_videoSink;
};
