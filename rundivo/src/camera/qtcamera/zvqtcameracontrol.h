#pragma once

#include "camera/qtcamera/zvqtcameraformats.h"
#include "camera/zvcameracontrol.h"

#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QImageCapture>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <atomic>
#include <functional>
#include <memory>

class ZvQtCameraPropertyFormat;
class ZvQtCameraSession;
class QSemaphore;
class ZvQtCameraPropertyExposureMode;

// A video input of the computer (a web camera, a capture device) through Qt Multimedia: stills
// as JPEG, a live view converted on Qt's thread pool, the video format and the exposure mode.
class ZvQtCameraControl : public ZvCameraControl
{
    Q_OBJECT
public:
    explicit ZvQtCameraControl(QCameraDevice device, QObject *parent = nullptr);
    ~ZvQtCameraControl() override;

    int takeImage() override;
    QString getModel() override;
    QString getDeviceSerial() override;
    QString getProtocol() override;
    bool openSession() override;
    bool closeSession() override;
    bool inLiveView() override;
    bool hasLiveView() override;
    void startLiveView() override;
    void stopLiveView() override;
    bool requestLiveViewImage() override;
    ZvCameraProperty *imageFormat() override;
    ZvCameraProperty *programMode() override;
    void pollEvents() override;

    // The session's camera and video sink, null until the session has made them after
    // openSession(), and after closeSession().
    QCamera *camera() const;
    QVideoSink *videoSink() const;
    QList<ZvQtCameraFormat> formats() const { return m_formatRecords; }
    // Index of the format the camera uses, -1 when none of the list.
    int currentFormatIndex() const;
    bool applyFormat(int index);
    void setExposureMode(int mode);

    // Runs on the pool thread before each live-view conversion; tests slow it down with it.
    static void setConversionHook(std::function<void()> hook);

public slots:
    void imageCaptured(int id, const QImage &preview);
    void errorOccurred(int id, QImageCapture::Error error, const QString &errorString);
    void imageAvailable(int id, const QVideoFrame &frame);
    void cameraErrorOccurred(QCamera::Error error, const QString &errorString);
    void videoFrameChanged(const QVideoFrame &frame);

private slots:
    void sessionBuilt(const QList<int> &exposureModes);
    void sessionReadyForCapture(bool ready);
    void sessionImage(int id, const QVideoFrame &frame);
    void sessionCameraError(QCamera::Error error, const QString &errorString);

private:
    // False for a closed session's signal still on its way: a disconnect drops no queued call.
    bool fromOpenSession() const;
    void watchFrames();
    void checkFrames();

    int m_lastCaptureId = 0;
    QList<QCameraFormat> m_formats;
    QList<ZvQtCameraFormat> m_formatRecords;
    ZvQtCameraPropertyFormat *m_formatSetting = nullptr;
    ZvQtCameraPropertyExposureMode *m_exposureSetting = nullptr;
    // Set on the GUI thread, cleared by the conversion task: one conversion at a time.
    std::atomic<bool> m_frameBusy{ false };
    // Conversion tasks still running; the camera waits for them before it goes.
    std::atomic<int> m_tasks{ 0 };
    bool m_liveView = false;
    // Counts live-view starts and stops: a frame converted after a stop is not shown.
    std::atomic<quint64> m_liveViewRun{ 0 };
    bool m_readyForCapture = false;
    int m_formatInUse = -1;
    QCameraDevice m_device;
    // Lives on its own thread; deleted there by its finish().
    QPointer<ZvQtCameraSession> m_session;
    bool m_sessionReady = false;
    // Released once the last closed session has let go of the device.
    std::shared_ptr<QSemaphore> m_lastSessionDone;
    // Watches the open session's frame count: a source that stops gives one error line.
    QTimer m_frameWatch;
    // Runs from openSession() until the session has made the camera.
    QTimer m_buildWatch;
    std::shared_ptr<const std::atomic<quint64>> m_frameCount;
    quint64 m_framesSeen = 0;
    QElapsedTimer m_sinceFrame;
    bool m_stallReported = false;
};
