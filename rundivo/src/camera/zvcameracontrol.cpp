#include "camera/zvcameracontrol.h"

#include <QTimer>

ZvCameraControl::ZvCameraControl(QObject *parent)
    : QObject(parent)
{
    // Live view frames may come from a worker thread and cross to the GUI thread queued.
    qRegisterMetaType<ZvImageSPtr>("ZvImageSPtr");
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(100);
    connect(m_pollTimer, &QTimer::timeout, this, &ZvCameraControl::pollEvents);
    m_pollTimer->start();
}

ZvCameraControl::~ZvCameraControl() = default;

void ZvCameraControl::setPresent(bool present)
{
    m_present = present;
    m_withdrawn = !present;
    updatePolling();
}

bool ZvCameraControl::isPolling() const { return m_pollTimer->isActive(); }

void ZvCameraControl::setSessionClosed(bool closed)
{
    m_closed = closed;
    updatePolling();
}

void ZvCameraControl::updatePolling()
{
    const bool poll = !m_withdrawn && !m_closed;
    if (!poll)
        m_pollTimer->stop();
    else if (!m_pollTimer->isActive())
        m_pollTimer->start();
}

void ZvCameraControl::newImageRaw(quint64 handle)
{
    if (handle == 0)
        return;
    if (!queueNewImages())
        downloadImageRaw(handle);
    else
        m_imageQueue.append(handle);
}

void ZvCameraControl::downloadImageRaw(quint64 handle)
{
    emit newImageNotify();
    const QByteArray bytes = getImage(handle);
    if (bytes.isEmpty())
        return;
    const QString name = getImageName(handle);
    emit debugLog(QStringLiteral("Image FN ") + name);
    emit newImage(bytes, name);
}

int ZvCameraControl::takeImage() { return 1; }

QByteArray ZvCameraControl::getImage(quint64) { return {}; }

QString ZvCameraControl::getImageName(quint64) { return QStringLiteral("unknown.jpg"); }

QString ZvCameraControl::getModel() { return m_model; }

QString ZvCameraControl::getManufacture() { return m_manufacturer; }

QString ZvCameraControl::getDeviceSerial() { return m_serialNumber; }

QString ZvCameraControl::getDeviceVersion() { return m_deviceVersion; }

QString ZvCameraControl::getProtocol() { return tr("Generic"); }

bool ZvCameraControl::openSession() { return false; }

bool ZvCameraControl::closeSession() { return false; }

bool ZvCameraControl::inLiveView() { return false; }

bool ZvCameraControl::hasLiveView() { return false; }

void ZvCameraControl::startLiveView() {}

void ZvCameraControl::stopLiveView() {}

bool ZvCameraControl::requestLiveViewImage() { return false; }

void ZvCameraControl::getDeviceInfo() {}

void ZvCameraControl::getDeviceProperties() {}

void ZvCameraControl::autoFocus() {}

void ZvCameraControl::keepAlive() {}

bool ZvCameraControl::queueNewImages() { return m_queueNewImages; }

void ZvCameraControl::setQueueNewImages(bool queue) { m_queueNewImages = queue; }

void ZvCameraControl::manualFocus(bool, unsigned int) {}

bool ZvCameraControl::isBusy() { return false; }

bool ZvCameraControl::saveToRam() { return m_saveToRam; }

bool ZvCameraControl::setSaveToRam(bool toRam)
{
    m_saveToRam = toRam;
    return true;
}

ZvCameraProperty *ZvCameraControl::battery() { return nullptr; }
ZvCameraProperty *ZvCameraControl::aperature() { return nullptr; }
ZvCameraProperty *ZvCameraControl::shutter() { return nullptr; }
ZvCameraProperty *ZvCameraControl::iso() { return nullptr; }
ZvCameraProperty *ZvCameraControl::programMode() { return nullptr; }
ZvCameraProperty *ZvCameraControl::whiteBalance() { return nullptr; }
ZvCameraProperty *ZvCameraControl::orientation() { return nullptr; }
ZvCameraProperty *ZvCameraControl::focalLength() { return nullptr; }
ZvCameraProperty *ZvCameraControl::exposureIndicate() { return nullptr; }
ZvCameraProperty *ZvCameraControl::imageFormat() { return nullptr; }
ZvCameraProperty *ZvCameraControl::compression() { return nullptr; }

void ZvCameraControl::pollEvents() {}

bool ZvCameraControl::downloadQueuedImage()
{
    if (m_imageQueue.isEmpty())
        return false;
    downloadImageRaw(m_imageQueue.takeFirst());
    return true;
}

bool ZvCameraControl::clearQueue()
{
    m_imageQueue.clear();
    return true;
}

void ZvCameraControl::reportError(QString msg) { emit errorLog(msg); }
