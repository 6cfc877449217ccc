#include "camera/qtcamera/zvqtcamerasession.h"

#include "camera/qtcamera/zvqtcameralog.h"

#include <QMediaCaptureSession>
#include <QSemaphore>
#include <QThread>
#include <QVideoSink>

#include <memory>
#include <utility>

namespace {

// How long a new session waits for the former one of the same camera to end.
constexpr int PreviousWaitMs = 5000;

} // namespace

ZvQtCameraSession::ZvQtCameraSession(const QCameraDevice &device, const QCameraFormat &format)
    : m_device(device)
    , m_format(format)
    , m_done(std::make_shared<QSemaphore>())
    , m_frames(std::make_shared<std::atomic<quint64>>(0))
{
}

ZvQtCameraSession *ZvQtCameraSession::create(const QCameraDevice &device, const QCameraFormat &format,
                                             std::shared_ptr<QSemaphore> previousDone)
{
    // The thread has no owner: it deletes itself once it has ended, and a thread stuck in the
    // back-end is never destroyed while it runs.
    // zv-thread: The session lives in the thread's event loop, which a back-end call may block for good.
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("System camera"));
    auto *session = new ZvQtCameraSession(device, format);
    session->m_previousDone = std::move(previousDone);
    session->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return session;
}

void ZvQtCameraSession::begin()
{
    QMetaObject::invokeMethod(this, [this] {
        build();
        QList<int> modes;
        if (m_camera) {
            for (int mode = 0; mode <= 15; ++mode)
                if (m_camera->isExposureModeSupported(QCamera::ExposureMode(mode)))
                    modes << mode;
        }
        emit built(modes);
        wire();
    });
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
    connect(m_videoSink, &QVideoSink::videoFrameChanged, this, &ZvQtCameraSession::frameArrived);
}

void ZvQtCameraSession::wire()
{
    // Opened again right after a close, the device may still be held by the former session.
    if (m_previousDone && !m_previousDone->tryAcquire(1, PreviousWaitMs))
        qCDebug(zvQtCameraLog) << "The former session of" << m_device.description() << "has not ended";
    m_previousDone.reset();
    m_captureSession = new QMediaCaptureSession(this);
    if (m_camera)
        connect(m_camera, &QCamera::errorOccurred, this, &ZvQtCameraSession::cameraError);
    // The camera comes last. A source given to the session first already runs while the sink is
    // linked behind it, and the back-end can then leave the sink waiting for good after a frame
    // or two: the live view stops and no still comes.
    m_captureSession->setVideoSink(m_videoSink);
    m_captureSession->setCamera(m_camera);
    // Started once everything listens, so that no first frame or error is lost.
    if (m_camera)
        m_camera->start();
}

void ZvQtCameraSession::frameArrived(const QVideoFrame &frame)
{
    emit videoFrameChanged(frame);
    // The back-end clears the sink with an empty frame when it flushes: that is no picture.
    if (!frame.isValid())
        return;
    if (++*m_frames == 1)
        emit readyForCaptureChanged(true);
    if (m_stillId == 0)
        return;
    const int id = std::exchange(m_stillId, 0);
    emit imageAvailable(id, frame);
    emit readyForCaptureChanged(true);
}

void ZvQtCameraSession::capture(int id) { m_stillId = id; }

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
    delete m_camera;
    delete m_videoSink;
    m_done->release();
    QThread *own = thread();
    delete this;
    own->quit();
}
