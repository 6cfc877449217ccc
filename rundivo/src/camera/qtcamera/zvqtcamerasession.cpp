#include "camera/qtcamera/zvqtcamerasession.h"

#include "camera/qtcamera/zvqtcameralog.h"

#include <QMediaCaptureSession>
#include <QSemaphore>
#include <QThread>
#include <QVideoSink>

#include <memory>

namespace {

// How long a new session waits for the former one of the same camera to end.
constexpr int PreviousWaitMs = 5000;

} // namespace

ZvQtCameraSession::ZvQtCameraSession(const QCameraDevice &device, const QCameraFormat &format)
    : m_device(device)
    , m_format(format)
    , m_done(std::make_shared<QSemaphore>())
{
}

ZvQtCameraSession *ZvQtCameraSession::start(const QCameraDevice &device, const QCameraFormat &format, int waitMs,
                                            bool *ready, std::shared_ptr<QSemaphore> previousDone)
{
    // The thread has no owner: it deletes itself once it has ended, and a thread stuck in the
    // back-end is never destroyed while it runs.
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("System camera"));
    auto *session = new ZvQtCameraSession(device, format);
    session->m_previousDone = std::move(previousDone);
    session->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    auto built = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(session, [session, built] {
        session->build();
        built->release();
        session->wire();
    });
    *ready = built->tryAcquire(1, waitMs);
    return session;
}

void ZvQtCameraSession::build()
{
    // A null device is no video input: Qt would show a test pattern in its place.
    if (!m_device.isNull()) {
        m_camera = new QCamera(m_device, this);
        m_camera->setFlashMode(QCamera::FlashOff);
        if (!m_format.isNull())
            m_camera->setCameraFormat(m_format);
    }
    m_videoSink = new QVideoSink(this);
}

void ZvQtCameraSession::wire()
{
    // Opened again right after a close, the device may still be held by the former session.
    if (m_previousDone && !m_previousDone->tryAcquire(1, PreviousWaitMs))
        qCDebug(zvQtCameraLog) << "The former session of" << m_device.description() << "has not ended";
    m_previousDone.reset();
    m_captureSession = new QMediaCaptureSession(this);
    m_imageCapture = new QImageCapture(this);
    m_captureSession->setCamera(m_camera);
    m_captureSession->setImageCapture(m_imageCapture);
    m_captureSession->setVideoSink(m_videoSink);
    if (m_camera)
        connect(m_camera, &QCamera::errorOccurred, this, &ZvQtCameraSession::cameraError);
    connect(m_imageCapture, &QImageCapture::readyForCaptureChanged, this, &ZvQtCameraSession::readyForCaptureChanged);
    connect(m_imageCapture, &QImageCapture::errorOccurred, this, &ZvQtCameraSession::captureError);
    connect(m_imageCapture, &QImageCapture::imageAvailable, this, &ZvQtCameraSession::imageAvailable);
    connect(m_videoSink, &QVideoSink::videoFrameChanged, this, &ZvQtCameraSession::videoFrameChanged);
    emit readyForCaptureChanged(m_imageCapture->isReadyForCapture());
    // Started once everything listens, so that no first frame or error is lost.
    if (m_camera)
        m_camera->start();
}

void ZvQtCameraSession::capture()
{
    if (m_imageCapture)
        m_imageCapture->capture();
}

void ZvQtCameraSession::applyFormat(const QCameraFormat &format)
{
    if (m_camera)
        m_camera->setCameraFormat(format);
}

void ZvQtCameraSession::setExposureMode(int mode)
{
    if (m_camera)
        m_camera->setExposureMode(QCamera::ExposureMode(mode));
}

void ZvQtCameraSession::finish()
{
    disconnect();
    if (m_camera)
        m_camera->stop();
    delete m_captureSession;
    delete m_imageCapture;
    delete m_camera;
    delete m_videoSink;
    m_done->release();
    QThread *own = thread();
    delete this;
    own->quit();
}
