#include "camera/qtcamera/zvqtcameracontrol.h"

#include "camera/qtcamera/zvqtcameralog.h"
#include "camera/qtcamera/zvqtcameraproperty.h"
#include "imagehelpers/zvimagehelpers.h"

#include <QMediaCaptureSession>
#include <QThread>
#include <QThreadPool>
#include <QVideoSink>

namespace {

std::function<void()> &conversionHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

ZvQtCameraControl::ZvQtCameraControl(QCameraDevice device, QObject *parent)
    : ZvCameraControl(parent)
    , m_device(std::move(device))
{
}

ZvQtCameraControl::~ZvQtCameraControl()
{
    // The conversion task reports to this camera: it must be done before the camera goes.
    while (m_tasks.load() > 0)
        QThread::yieldCurrentThread();
    delete m_camera;
    delete m_formatSetting;
    delete m_exposureSetting;
}

void ZvQtCameraControl::setConversionHook(std::function<void()> hook) { conversionHook() = std::move(hook); }

int ZvQtCameraControl::takeImage()
{
    if (!m_imageCapture || !m_imageCapture->isReadyForCapture())
        return 2;
    m_lastCaptureId = m_imageCapture->capture();
    return 0;
}

QString ZvQtCameraControl::getModel() { return m_device.description(); }

QString ZvQtCameraControl::getDeviceSerial() { return QString::fromUtf8(m_device.id()); }

QString ZvQtCameraControl::getProtocol() { return tr("System"); }

bool ZvQtCameraControl::openSession()
{
    if (m_captureSession)
        closeSession();
    m_formats.clear();
    m_formatRecords.clear();
    // A null device is no video input: Qt would show a test pattern in its place.
    if (!m_device.isNull()) {
        m_camera = new QCamera(m_device);
        m_camera->setFlashMode(QCamera::FlashOff);
        m_formats = m_device.videoFormats();
    }
    for (const QCameraFormat &format : std::as_const(m_formats)) {
        m_formatRecords << ZvQtCameraFormat::from(format);
        qCDebug(zvQtCameraLog) << "Format" << format.pixelFormat() << format.resolution() << format.minFrameRate()
                               << format.maxFrameRate();
    }
    const int chosen = zvQtChooseFormat(m_formatRecords);
    if (chosen >= 0)
        m_camera->setCameraFormat(m_formats.at(chosen));

    m_captureSession = new QMediaCaptureSession(this);
    m_imageCapture = new QImageCapture(this);
    m_videoSink = new QVideoSink(this);
    m_captureSession->setCamera(m_camera);
    m_captureSession->setImageCapture(m_imageCapture);
    m_captureSession->setVideoSink(m_videoSink);
    if (m_camera)
        connect(m_camera, &QCamera::errorOccurred, this, &ZvQtCameraControl::cameraErrorOccurred);
    connect(m_imageCapture, &QImageCapture::imageCaptured, this, &ZvQtCameraControl::imageCaptured);
    connect(m_imageCapture, &QImageCapture::errorOccurred, this, &ZvQtCameraControl::errorOccurred);
    connect(m_imageCapture, &QImageCapture::imageAvailable, this, &ZvQtCameraControl::imageAvailable);
    connect(m_videoSink, &QVideoSink::videoFrameChanged, this, &ZvQtCameraControl::videoFrameChanged);

    // A setting row may still hold the former settings: they go once it has let go.
    if (m_formatSetting)
        m_formatSetting->deleteLater();
    if (m_exposureSetting)
        m_exposureSetting->deleteLater();
    m_formatSetting = new ZvQtCameraPropertyFormat(this);
    m_exposureSetting = new ZvQtCameraPropertyExposureMode(this);
    // Started once everything listens, so that no first frame or error is lost.
    if (m_camera)
        m_camera->start();
    return false;
}

bool ZvQtCameraControl::closeSession()
{
    if (!m_captureSession)
        return false;
    if (m_camera) {
        m_camera->disconnect(this);
        m_camera->stop();
        m_camera->deleteLater();
    }
    if (m_imageCapture) {
        m_imageCapture->disconnect(this);
        m_imageCapture->deleteLater();
    }
    if (m_videoSink) {
        m_videoSink->disconnect(this);
        m_videoSink->deleteLater();
    }
    m_captureSession->deleteLater();
    m_camera.clear();
    m_captureSession.clear();
    m_imageCapture.clear();
    m_videoSink.clear();
    return false;
}

bool ZvQtCameraControl::inLiveView() { return m_liveView; }

bool ZvQtCameraControl::hasLiveView() { return true; }

void ZvQtCameraControl::startLiveView() { m_liveView = true; }

void ZvQtCameraControl::stopLiveView() { m_liveView = false; }

bool ZvQtCameraControl::requestLiveViewImage() { return false; }

ZvCameraProperty *ZvQtCameraControl::imageFormat() { return m_formatSetting; }

ZvCameraProperty *ZvQtCameraControl::programMode() { return m_exposureSetting; }

void ZvQtCameraControl::pollEvents() {}

int ZvQtCameraControl::currentFormatIndex() const
{
    if (!m_camera)
        return -1;
    return int(m_formats.indexOf(m_camera->cameraFormat()));
}

bool ZvQtCameraControl::applyFormat(int index)
{
    if (!m_camera || index < 0 || index >= m_formats.size())
        return false;
    m_camera->setCameraFormat(m_formats.at(index));
    return true;
}

void ZvQtCameraControl::imageCaptured(int, const QImage &) {}

void ZvQtCameraControl::errorOccurred(int id, QImageCapture::Error error, const QString &errorString)
{
    qCDebug(zvQtCameraLog) << "Capture Error:" << id << error << errorString;
    emit errorLog(QStringLiteral("Capture: ") + errorString);
}

void ZvQtCameraControl::imageAvailable(int, const QVideoFrame &frame)
{
    const QImage image = frame.toImage();
    const QByteArray jpeg = image.isNull() ? QByteArray() : getImageJpeg(image, 90);
    if (jpeg.isEmpty()) {
        // No picture is better than an empty file in the capture folder.
        emit errorLog(tr("Capture: the picture could not be converted"));
        return;
    }
    emit newImage(jpeg, QString());
}

void ZvQtCameraControl::cameraErrorOccurred(QCamera::Error error, const QString &errorString)
{
    qCDebug(zvQtCameraLog) << "Camera Error:" << error << errorString;
    emit errorLog(QStringLiteral("Camera: ") + errorString);
}

void ZvQtCameraControl::videoFrameChanged(const QVideoFrame &frame)
{
    if (!m_liveView || m_frameBusy.load())
        return;
    m_frameBusy.store(true);
    ++m_tasks;
    // Frames that arrive meanwhile are dropped: the live view runs at the speed of the
    // conversion and never queues.
    QThreadPool::globalInstance()->start([this, frame] {
        if (conversionHook())
            conversionHook()();
        const QImage image = frame.toImage();
        // The next frame may come as soon as this one is converted.
        m_frameBusy.store(false);
        if (!image.isNull()) {
            auto zv = ZvImageSPtr(new ZvImage());
            zv->fromQImage(image, ZvImageFormat8);
            zv->moveToThread(thread());
            emit newLiveViewZvImage(zv);
        }
        --m_tasks;
    });
}
