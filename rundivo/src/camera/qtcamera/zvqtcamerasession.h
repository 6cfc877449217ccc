#pragma once

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>

#include <atomic>
#include <memory>

class QMediaCaptureSession;
class QSemaphore;
class QThread;
class QVideoSink;

// The Qt Multimedia objects of one open system camera, made, used and destroyed on a thread of
// their own. A media back-end may wait in a state change for good (a source that fails while
// its pipeline reconfigures leaves the stream lock held), and only that thread then stops: the
// window never waits for a camera. Everything reaches the GUI thread as queued signals.
//
// Stills are taken from the video frames. Qt 6.4's GStreamer back-end lets one still through its
// image capture per session and no other: the next capture is accepted and never delivered.
// The sink's frames have the camera format's full size, which is what that capture gave too.
class ZvQtCameraSession : public QObject
{
    Q_OBJECT
public:
    // Makes the session and its thread; nothing runs there before begin(). Signals connected in
    // between miss nothing. The capture session starts once the former session of the same camera
    // has let go of the device (previousDone, if any).
    static ZvQtCameraSession *create(const QCameraDevice &device, const QCameraFormat &format,
                                     std::shared_ptr<QSemaphore> previousDone);
    // Makes the camera and the video sink on the session's thread, then wires and starts the
    // capture session there. Waits for nothing: built() tells when camera() and videoSink() may
    // be read.
    void begin();
    // Released once finish() has deleted the objects.
    std::shared_ptr<QSemaphore> done() const { return m_done; }
    // Video frames the sink has received so far; counted on the session's thread, readable from
    // any thread, also after the session has gone.
    std::shared_ptr<const std::atomic<quint64>> frameCount() const { return m_frames; }

    // Read on the GUI thread, once built() has come and until finish() is queued.
    QCamera *camera() const { return m_camera; }
    QVideoSink *videoSink() const { return m_videoSink; }

public slots:
    // The next frame the sink receives leaves as imageAvailable(id, frame).
    void capture(int id);
    void applyFormat(const QCameraFormat &format);
    void setExposureMode(int mode);
    // Stops the camera, deletes every object and ends the thread. A back-end that never returns
    // keeps the thread: it is left running and never waited for.
    void finish();

signals:
    // The camera and the sink exist; exposureModes are the modes the camera supports.
    void built(const QList<int> &exposureModes);
    // True at the first frame and after each still: a still can be taken from the next frame.
    void readyForCaptureChanged(bool ready);
    void videoFrameChanged(const QVideoFrame &frame);
    void imageAvailable(int id, const QVideoFrame &frame);
    void cameraError(QCamera::Error error, const QString &errorString);

private:
    ZvQtCameraSession(const QCameraDevice &device, const QCameraFormat &format);
    void build();
    void wire();
    void frameArrived(const QVideoFrame &frame);

    QCameraDevice m_device;
    QCameraFormat m_format;
    std::shared_ptr<QSemaphore> m_done;
    std::shared_ptr<QSemaphore> m_previousDone;
    std::shared_ptr<std::atomic<quint64>> m_frames;
    QPointer<QCamera> m_camera;
    QPointer<QMediaCaptureSession> m_captureSession;
    // The id of the still the next frame becomes, 0 for none.
    int m_stillId = 0;
    QPointer<QVideoSink> m_videoSink;
};
