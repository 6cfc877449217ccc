#include "camera/qtcamera/zvqtcameracontrol.h"

#include "camera/qtcamera/zvqtcameralog.h"
#include "camera/qtcamera/zvqtcameraproperty.h"
#include "camera/qtcamera/zvqtcamerasession.h"
#include "core/zvrun.h"
#include "imagehelpers/zvimagehelpers.h"

#include <QThread>
#include <QVideoSink>

namespace {

// How long the session's thread may take to make the camera before the log says so.
constexpr int SessionWaitMs = 5000;
// Frames are watched for on the GUI thread, against the count the session keeps on its own. The
// first frame may wait for the former session to let go of the device.
constexpr int FrameCheckMs = 1000;
constexpr qint64 FirstFrameMs = 15000;
constexpr qint64 FrameGapMs = 5000;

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
    m_frameWatch.setInterval(FrameCheckMs);
    connect(&m_frameWatch, &QTimer::timeout, this, &ZvQtCameraControl::checkFrames);
    m_buildWatch.setSingleShot(true);
    m_buildWatch.setInterval(SessionWaitMs);
    connect(&m_buildWatch, &QTimer::timeout, this,
            [this] { emit errorLog(tr("Camera: the video input did not answer")); });
}

ZvQtCameraControl::~ZvQtCameraControl()
{
    closeSession();
    // The conversion task reports to this camera: it must be done before the camera goes.
    while (m_tasks.load() > 0)
        QThread::yieldCurrentThread();
    delete m_formatSetting;
    delete m_exposureSetting;
}

void ZvQtCameraControl::setConversionHook(std::function<void()> hook) { conversionHook() = std::move(hook); }

int ZvQtCameraControl::takeImage()
{
    // A silent source would never give the still.
    if (!m_session || !m_readyForCapture || m_stallReported)
        return 2;
    // Busy until the session has sent the still.
    m_readyForCapture = false;
    const int id = ++m_lastCaptureId;
    ZvQtCameraSession *session = m_session;
    QMetaObject::invokeMethod(session, [session, id] { session->capture(id); });
    return 0;
}

QString ZvQtCameraControl::getModel() { return m_device.description(); }

QString ZvQtCameraControl::getDeviceSerial() { return QString::fromUtf8(m_device.id()); }

QString ZvQtCameraControl::getProtocol() { return tr("System"); }

bool ZvQtCameraControl::openSession()
{
    if (m_session)
        closeSession();
    m_formats.clear();
    m_formatRecords.clear();
    if (!m_device.isNull())
        m_formats = m_device.videoFormats();
    for (const QCameraFormat &format : std::as_const(m_formats)) {
        m_formatRecords << ZvQtCameraFormat::from(format);
        qCDebug(zvQtCameraLog) << "Format" << format.pixelFormat() << format.resolution() << format.minFrameRate()
                               << format.maxFrameRate();
    }
    const int chosen = zvQtChooseFormat(m_formatRecords);
    m_formatInUse = chosen;
    m_readyForCapture = false;

    // Every Qt Multimedia object lives on the session's thread: a back-end that blocks there
    // never blocks the window.
    m_session =
        ZvQtCameraSession::create(m_device, chosen >= 0 ? m_formats.at(chosen) : QCameraFormat(), m_lastSessionDone);
    // Connected before the session's thread begins, so that no early signal is lost.
    connect(m_session, &ZvQtCameraSession::cameraError, this, &ZvQtCameraControl::sessionCameraError);
    connect(m_session, &ZvQtCameraSession::imageAvailable, this, &ZvQtCameraControl::sessionImage);
    connect(m_session, &ZvQtCameraSession::videoFrameChanged, this, &ZvQtCameraControl::videoFrameChanged);
    connect(m_session, &ZvQtCameraSession::readyForCaptureChanged, this, &ZvQtCameraControl::sessionReadyForCapture);
    connect(m_session, &ZvQtCameraSession::built, this, &ZvQtCameraControl::sessionBuilt);
    m_session->begin();
    m_buildWatch.start();

    // A setting row may still hold the former settings: they go once it has let go. The exposure
    // modes follow once the camera has been made.
    if (m_formatSetting)
        m_formatSetting->deleteLater();
    if (m_exposureSetting)
        m_exposureSetting->deleteLater();
    m_formatSetting = new ZvQtCameraPropertyFormat(this);
    m_exposureSetting = new ZvQtCameraPropertyExposureMode(this);
    return false;
}

// Qt gives no sender to a queued call whose connection is gone.
bool ZvQtCameraControl::fromOpenSession() const { return m_session && sender() == m_session; }

void ZvQtCameraControl::sessionImage(int id, const QVideoFrame &frame)
{
    if (fromOpenSession())
        imageAvailable(id, frame);
}

void ZvQtCameraControl::sessionCameraError(QCamera::Error error, const QString &errorString)
{
    if (fromOpenSession())
        cameraErrorOccurred(error, errorString);
}

void ZvQtCameraControl::sessionBuilt(const QList<int> &exposureModes)
{
    // A closed session's signal may still be on its way.
    if (!m_session || sender() != m_session)
        return;
    m_buildWatch.stop();
    m_sessionReady = true;
    if (m_session->camera())
        watchFrames();
    if (m_exposureSetting)
        m_exposureSetting->setModes(exposureModes);
    // A row bound before the camera existed shows the format in use now.
    if (m_formatSetting)
        emit m_formatSetting->changedEnum();
}

void ZvQtCameraControl::sessionReadyForCapture(bool ready)
{
    if (m_session && sender() == m_session)
        m_readyForCapture = ready;
}

bool ZvQtCameraControl::closeSession()
{
    if (!m_session)
        return false;
    // Its signals already queued still arrive; the slots tell them by their sender. The session
    // stops and deletes its objects on its own thread, and this camera never waits for it.
    m_session->disconnect(this);
    m_frameWatch.stop();
    m_buildWatch.stop();
    m_frameCount.reset();
    m_stallReported = false;
    m_lastSessionDone = m_session->done();
    QMetaObject::invokeMethod(m_session, &ZvQtCameraSession::finish);
    m_session.clear();
    m_sessionReady = false;
    m_readyForCapture = false;
    m_formatInUse = -1;
    return false;
}

bool ZvQtCameraControl::inLiveView() { return m_liveView; }

bool ZvQtCameraControl::hasLiveView() { return true; }

void ZvQtCameraControl::startLiveView()
{
    m_liveView = true;
    ++m_liveViewRun;
}

void ZvQtCameraControl::stopLiveView()
{
    m_liveView = false;
    ++m_liveViewRun;
}

bool ZvQtCameraControl::requestLiveViewImage() { return false; }

ZvCameraProperty *ZvQtCameraControl::imageFormat() { return m_formatSetting; }

ZvCameraProperty *ZvQtCameraControl::programMode() { return m_exposureSetting; }

void ZvQtCameraControl::pollEvents() {}

QCamera *ZvQtCameraControl::camera() const { return m_session && m_sessionReady ? m_session->camera() : nullptr; }

QVideoSink *ZvQtCameraControl::videoSink() const
{
    return m_session && m_sessionReady ? m_session->videoSink() : nullptr;
}

int ZvQtCameraControl::currentFormatIndex() const { return camera() ? m_formatInUse : -1; }

bool ZvQtCameraControl::applyFormat(int index)
{
    if (!camera() || index < 0 || index >= m_formats.size())
        return false;
    m_formatInUse = index;
    ZvQtCameraSession *session = m_session;
    const QCameraFormat format = m_formats.at(index);
    QMetaObject::invokeMethod(session, [session, format] { session->applyFormat(format); });
    return true;
}

void ZvQtCameraControl::setExposureMode(int mode)
{
    if (ZvQtCameraSession *session = m_session)
        QMetaObject::invokeMethod(session, [session, mode] { session->setExposureMode(mode); });
}

void ZvQtCameraControl::watchFrames()
{
    // The media back-end reports no error when a source fails or never starts: the frames stop.
    m_frameCount = m_session->frameCount();
    m_framesSeen = 0;
    m_stallReported = false;
    m_sinceFrame.start();
    m_frameWatch.start();
}

void ZvQtCameraControl::checkFrames()
{
    if (!m_frameCount)
        return;
    const quint64 frames = m_frameCount->load();
    if (frames != m_framesSeen) {
        m_framesSeen = frames;
        m_stallReported = false;
        m_sinceFrame.start();
        return;
    }
    // One line per stall; the count is read after any wait of this thread, so a busy window
    // never mistakes its own delay for a silent camera.
    if (m_stallReported || m_sinceFrame.elapsed() < (frames == 0 ? FirstFrameMs : FrameGapMs))
        return;
    m_stallReported = true;
    qCDebug(zvQtCameraLog) << "No frame for" << m_sinceFrame.elapsed() << "ms after" << frames;
    emit errorLog(frames == 0 ? tr("Camera: the video input sends no pictures")
                              : tr("Camera: the video input stopped sending pictures"));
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
    // An empty frame (the back-end flushing its sink) is no picture; converting it would take the
    // place of the real frame that follows. A closed session's last frames are no live view of the
    // next one.
    if (!fromOpenSession() || !m_liveView || !frame.isValid() || m_frameBusy.load())
        return;
    m_frameBusy.store(true);
    ++m_tasks;
    const quint64 run = m_liveViewRun.load();
    // Frames that arrive meanwhile are dropped: the live view runs at the speed of the
    // conversion and never queues.
    (void)zvRun(ZvJobKind::Background, [this, frame, run] {
        if (conversionHook())
            conversionHook()();
        const QImage image = frame.toImage();
        // The next frame may come as soon as this one is converted.
        m_frameBusy.store(false);
        if (!image.isNull() && run == m_liveViewRun.load()) {
            auto zv = ZvImageSPtr(new ZvImage());
            zv->fromQImage(image, ZvImageFormat8);
            zv->moveToThread(thread());
            emit newLiveViewZvImage(zv);
        }
        --m_tasks;
    });
}
