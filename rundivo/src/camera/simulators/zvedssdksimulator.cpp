#include "camera/simulators/zvedssdksimulator.h"

#include "camera/simulators/zvptpvirtualcamera.h"

#include <QTimer>

#include <cstring>

struct __EdsObject
{
    explicit __EdsObject(ZvEdsSdkSimulator::Kind k)
        : kind(k)
    {
    }
    ZvEdsSdkSimulator::Kind kind;
    int refs = 1;
    int camera = -1;
    // A camera list: the cameras present when it was made.
    QList<int> children;
    // A directory item's picture, or a stream's contents.
    QByteArray bytes;
    QByteArray fileName;
    // A live-view image's stream.
    __EdsObject *stream = nullptr;
};

namespace {

QString hex(quint32 value) { return QStringLiteral("0x") + QString::number(value, 16); }

} // namespace

ZvEdsSdkSimulator::ZvEdsSdkSimulator(int cameras, QObject *parent)
    : QObject(parent)
{
    for (int i = 0; i < cameras; ++i)
        addCamera();
}

ZvEdsSdkSimulator::~ZvEdsSdkSimulator()
{
    for (__EdsObject *object : std::as_const(m_objects))
        delete object;
}

ZvEdsSdkSimulator *ZvEdsSdkSimulator::instance() { return dynamic_cast<ZvEdsSdkSimulator *>(ZvEdsSdk::instance()); }

int ZvEdsSdkSimulator::addCamera()
{
    const int number = int(m_cameras.size());
    Camera camera;
    camera.object = new __EdsObject{ Kind::Camera };
    camera.object->camera = number;
    m_objects.insert(camera.object);
    camera.model = number == 0 ? QByteArray("Virtual Canon") : "Virtual Canon " + QByteArray::number(number + 1);
    camera.serial = QByteArray("ZV") + QByteArray::number(4200001 + number);
    camera.values = { { ZvEds::PropBatteryLevel, 0xFFFFFFFF }, { ZvEds::PropSaveTo, ZvEds::SaveToCamera },
                      { ZvEds::PropImageQuality, 0x00130000 }, { ZvEds::PropWhiteBalance, 0 },
                      { ZvEds::PropExposureProgram, 3 },       { ZvEds::PropIsoSpeed, 0x48 },
                      { ZvEds::PropAperture, 0x30 },           { ZvEds::PropShutterSpeed, 0x60 },
                      { ZvEds::PropEvfOutputDevice, 0x1 } };
    camera.descs = { { ZvEds::PropImageQuality, { 0x00130000, 0x01130000, 0x00640010 } },
                     { ZvEds::PropWhiteBalance, { 0, 1, 2, 3, 4, 5, 8, 9 } },
                     { ZvEds::PropExposureProgram, { 0, 1, 2, 3 } },
                     { ZvEds::PropIsoSpeed, { 0x00, 0x48, 0x50, 0x58, 0x60 } },
                     { ZvEds::PropAperture, { 0x30, 0x18, 0x20 } },
                     { ZvEds::PropShutterSpeed, { 0x10, 0x60, 0xA0 } } };
    m_cameras << camera;
    return number;
}

__EdsObject *ZvEdsSdkSimulator::cameraRef(int camera) const { return m_cameras.value(camera).object; }

bool ZvEdsSdkSimulator::isPresent(int camera) const { return m_cameras.value(camera).present; }

bool ZvEdsSdkSimulator::isSessionOpen(int camera) const { return m_cameras.value(camera).session; }

bool ZvEdsSdkSimulator::hasHandlers(int camera) const
{
    const Camera c = m_cameras.value(camera);
    return c.objectHandler || c.propertyHandler || c.stateHandler;
}

void ZvEdsSdkSimulator::setModel(int camera, const QByteArray &description) { m_cameras[camera].model = description; }

void ZvEdsSdkSimulator::setSerial(int camera, const QByteArray &serial) { m_cameras[camera].serial = serial; }

quint32 ZvEdsSdkSimulator::propertyValue(int camera, quint32 id) const
{
    return m_cameras.value(camera).values.value(id);
}

void ZvEdsSdkSimulator::setPropertyValue(int camera, quint32 id, quint32 value)
{
    m_cameras[camera].values[id] = value;
}

void ZvEdsSdkSimulator::setPropertyDesc(int camera, quint32 id, const QList<qint32> &values)
{
    m_cameras[camera].descs[id] = values;
}

void ZvEdsSdkSimulator::setError(const QString &function, quint32 code)
{
    if (code == ZvEds::Ok)
        m_errors.remove(function);
    else
        m_errors.insert(function, code);
}

void ZvEdsSdkSimulator::unplug(int camera, qint64 afterBytes)
{
    if (afterBytes >= 0)
        m_cameras[camera].unplugAfter = afterBytes;
    else
        leave(camera);
}

void ZvEdsSdkSimulator::comeBack(int camera)
{
    m_cameras[camera].present = true;
    m_cameras[camera].unplugAfter = -1;
}

void ZvEdsSdkSimulator::leave(int camera)
{
    Camera &c = m_cameras[camera];
    c.present = false;
    c.session = false;
    c.unplugAfter = -1;
    c.objectHandler = nullptr;
    c.propertyHandler = nullptr;
    c.stateHandler = nullptr;
}

void ZvEdsSdkSimulator::sendPropertyEvent(int camera, quint32 event, quint32 propertyId, quint32 parameter)
{
    // The handler is looked up when the event is delivered: one removed meanwhile gets nothing.
    QMetaObject::invokeMethod(
        this,
        [this, camera, event, propertyId, parameter] {
            const Camera &c = m_cameras.at(camera);
            if (c.propertyHandler)
                c.propertyHandler(event, propertyId, parameter, c.propertyContext);
        },
        Qt::QueuedConnection);
}

void ZvEdsSdkSimulator::sendStateEvent(int camera, quint32 event, quint32 parameter)
{
    QMetaObject::invokeMethod(
        this,
        [this, camera, event, parameter] {
            const Camera &c = m_cameras.at(camera);
            if (c.stateHandler)
                c.stateHandler(event, parameter, c.stateContext);
        },
        Qt::QueuedConnection);
}

void ZvEdsSdkSimulator::sendObjectEvent(int camera, quint32 event, const QByteArray &bytes, const QByteArray &fileName)
{
    deliverObject(camera, event, newItem(camera, bytes, fileName));
}

__EdsObject *ZvEdsSdkSimulator::newItem(int camera, const QByteArray &bytes, const QByteArray &fileName)
{
    auto *item = new __EdsObject{ Kind::DirectoryItem };
    item->camera = camera;
    item->bytes = bytes;
    item->fileName = fileName;
    m_objects.insert(item);
    return handOut(Kind::DirectoryItem, item);
}

void ZvEdsSdkSimulator::deliverObject(int camera, quint32 event, __EdsObject *item)
{
    QMetaObject::invokeMethod(
        this,
        [this, camera, event, item] {
            const Camera &c = m_cameras.at(camera);
            if (c.objectHandler)
                c.objectHandler(event, item, c.objectContext);
            else
                EdsRelease(item);
        },
        Qt::QueuedConnection);
}

int ZvEdsSdkSimulator::keepAlives(int camera) const { return m_cameras.value(camera).keepAlives; }

int ZvEdsSdkSimulator::shots(int camera) const { return m_cameras.value(camera).shots; }

QByteArray ZvEdsSdkSimulator::shotBytes(int camera, int shot) const
{
    // The camera's number in the picture too, so two cameras' shots differ.
    return ZvPtpVirtualCamera::drawJpeg((camera + 1) * 10000 + shot, 640, 426);
}

QStringList ZvEdsSdkSimulator::focusCommands(int camera) const { return m_cameras.value(camera).focus; }

int ZvEdsSdkSimulator::outstanding() const
{
    int total = 0;
    for (int count : m_outstanding)
        total += count;
    return total;
}

quint32 ZvEdsSdkSimulator::enter(const QString &call)
{
    m_calls << call;
    return m_errors.value(call.section(QLatin1Char(' '), 0, 0), ZvEds::Ok);
}

int ZvEdsSdkSimulator::cameraOf(__EdsObject *object) const
{
    if (!object || !m_objects.contains(object))
        return -1;
    return object->camera;
}

__EdsObject *ZvEdsSdkSimulator::handOut(Kind kind, __EdsObject *object)
{
    ++m_outstanding[int(kind)];
    return object;
}

quint32 ZvEdsSdkSimulator::EdsInitializeSDK()
{
    if (const quint32 error = enter(QStringLiteral("EdsInitializeSDK")))
        return error;
    m_initialized = true;
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsGetCameraList(__EdsObject **list)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetCameraList")))
        return error;
    if (!list)
        return ZvEds::InvalidPointer;
    auto *object = new __EdsObject{ Kind::CameraList };
    for (int i = 0; i < m_cameras.size(); ++i)
        if (m_cameras.at(i).present)
            object->children << i;
    m_objects.insert(object);
    *list = handOut(Kind::CameraList, object);
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsGetChildCount(__EdsObject *list, quint32 *count)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetChildCount")))
        return error;
    if (!list || !m_objects.contains(list) || list->kind != Kind::CameraList)
        return ZvEds::InvalidHandle;
    if (!count)
        return ZvEds::InvalidPointer;
    *count = quint32(list->children.size());
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsGetChildAtIndex(__EdsObject *list, qint32 index, __EdsObject **child)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetChildAtIndex %1").arg(index)))
        return error;
    if (!list || !m_objects.contains(list) || list->kind != Kind::CameraList)
        return ZvEds::InvalidHandle;
    if (!child)
        return ZvEds::InvalidPointer;
    if (index < 0 || index >= list->children.size())
        return ZvEds::InvalidIndex;
    *child = handOut(Kind::Camera, m_cameras.at(list->children.at(index)).object);
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsRelease(__EdsObject *object)
{
    enter(QStringLiteral("EdsRelease"));
    if (!object || !m_objects.contains(object))
        return 0xFFFFFFFF;
    --m_outstanding[int(object->kind)];
    // Cameras stay: the SDK keeps them while they are connected, and the simulator for the run.
    if (object->kind == Kind::Camera)
        return 1;
    if (--object->refs > 0)
        return quint32(object->refs);
    m_objects.remove(object);
    delete object;
    return 0;
}

quint32 ZvEdsSdkSimulator::EdsGetDeviceInfo(__EdsObject *camera, ZvEdsDeviceInfo *info)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetDeviceInfo")))
        return error;
    const int number = cameraOf(camera);
    if (number < 0 || !info)
        return ZvEds::InvalidHandle;
    std::memset(info, 0, sizeof(*info));
    const QByteArray &model = m_cameras.at(number).model;
    std::memcpy(info->deviceDescription, model.constData(), size_t(qMin<qsizetype>(model.size(), ZvEds::TextSize - 1)));
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsOpenSession(__EdsObject *camera)
{
    const quint32 error = enter(QStringLiteral("EdsOpenSession"));
    const int number = cameraOf(camera);
    if (number < 0)
        return ZvEds::InvalidHandle;
    if (!m_cameras.at(number).present)
        return ZvEds::PortDisconnected;
    // The SDK's internal error still leaves an open session.
    if (error == ZvEds::Ok || error == ZvEds::InternalError)
        m_cameras[number].session = true;
    return error;
}

quint32 ZvEdsSdkSimulator::EdsCloseSession(__EdsObject *camera)
{
    if (const quint32 error = enter(QStringLiteral("EdsCloseSession")))
        return error;
    const int number = cameraOf(camera);
    if (number < 0)
        return ZvEds::InvalidHandle;
    m_cameras[number].session = false;
    return ZvEds::Ok;
}

template <typename Handler>
quint32 ZvEdsSdkSimulator::setHandler(const char *name, __EdsObject *camera, quint32 event, Handler handler,
                                      void *context, Handler Camera::*handlerField, void *Camera::*contextField)
{
    if (const quint32 error = enter(
            QStringLiteral("%1 %2 %3").arg(QLatin1String(name), hex(event), QLatin1String(handler ? "set" : "clear"))))
        return error;
    const int number = cameraOf(camera);
    if (number < 0)
        return ZvEds::InvalidHandle;
    if (handler && !m_cameras.at(number).present)
        return ZvEds::PortDisconnected;
    m_cameras[number].*handlerField = handler;
    m_cameras[number].*contextField = context;
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsSetObjectEventHandler(__EdsObject *camera, quint32 event, ZvEdsObjectEventHandler handler,
                                                    void *context)
{
    return setHandler("EdsSetObjectEventHandler", camera, event, handler, context, &Camera::objectHandler,
                      &Camera::objectContext);
}

quint32 ZvEdsSdkSimulator::EdsSetPropertyEventHandler(__EdsObject *camera, quint32 event,
                                                      ZvEdsPropertyEventHandler handler, void *context)
{
    return setHandler("EdsSetPropertyEventHandler", camera, event, handler, context, &Camera::propertyHandler,
                      &Camera::propertyContext);
}

quint32 ZvEdsSdkSimulator::EdsSetCameraStateEventHandler(__EdsObject *camera, quint32 event,
                                                         ZvEdsStateEventHandler handler, void *context)
{
    return setHandler("EdsSetCameraStateEventHandler", camera, event, handler, context, &Camera::stateHandler,
                      &Camera::stateContext);
}

quint32 ZvEdsSdkSimulator::EdsSendCommand(__EdsObject *camera, quint32 command, qint32 parameter)
{
    if (const quint32 error = enter(QStringLiteral("EdsSendCommand %1 %2").arg(hex(command), hex(quint32(parameter)))))
        return error;
    const int number = cameraOf(camera);
    if (number < 0)
        return ZvEds::InvalidHandle;
    Camera &c = m_cameras[number];
    if (!c.present)
        return ZvEds::PortDisconnected;
    switch (command) {
    case ZvEds::CmdTakePicture: {
        const int shot = ++c.shots;
        // Precise: a coarse timer (the default from 2 s on) may fire up to 5% early, and a
        // shutter delay is a floor the tests rely on.
        QTimer::singleShot(m_shutterDelay, Qt::PreciseTimer, this, [this, number, shot] {
            if (!m_cameras.at(number).present)
                return;
            const QByteArray name = QStringLiteral("IMG_%1.JPG").arg(shot, 4, 10, QLatin1Char('0')).toLatin1();
            // Already on the run loop: the handler is called from here.
            const Camera &c = m_cameras.at(number);
            __EdsObject *item = newItem(number, shotBytes(number, shot), name);
            if (c.objectHandler)
                c.objectHandler(ZvEds::ObjectDirItemCreated, item, c.objectContext);
            else
                EdsRelease(item);
        });
        return ZvEds::Ok;
    }
    case ZvEds::CmdExtendShutDownTimer: ++c.keepAlives; return ZvEds::Ok;
    case ZvEds::CmdEvfAutoFocus:
    case ZvEds::CmdDriveLensEvf: c.focus << hex(command) + QLatin1Char(' ') + hex(quint32(parameter)); return ZvEds::Ok;
    default: return ZvEds::NotSupported;
    }
}

quint32 ZvEdsSdkSimulator::EdsGetPropertyData(__EdsObject *camera, quint32 propertyId, qint32, quint32 size, void *data)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetPropertyData %1").arg(hex(propertyId))))
        return error;
    const int number = cameraOf(camera);
    if (number < 0)
        return ZvEds::InvalidHandle;
    const Camera &c = m_cameras.at(number);
    if (!c.present)
        return ZvEds::PortDisconnected;
    if (!data)
        return ZvEds::InvalidPointer;
    if (propertyId == ZvEds::PropBodySerial) {
        // Up to the caller's size; the zero after it only when it fits.
        const quint32 n = qMin<quint32>(size, quint32(c.serial.size()));
        std::memcpy(data, c.serial.constData(), n);
        if (n < size)
            static_cast<char *>(data)[n] = 0;
        return ZvEds::Ok;
    }
    if (!c.values.contains(propertyId))
        return ZvEds::PropertyUnavailable;
    if (size != 4)
        return ZvEds::InvalidParameter;
    const quint32 value = c.values.value(propertyId);
    std::memcpy(data, &value, 4);
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsSetPropertyData(__EdsObject *camera, quint32 propertyId, qint32, quint32 size,
                                              const void *data)
{
    quint32 value = 0;
    if (data && size == 4)
        std::memcpy(&value, data, 4);
    if (const quint32 error = enter(QStringLiteral("EdsSetPropertyData %1 %2").arg(hex(propertyId), hex(value))))
        return error;
    const int number = cameraOf(camera);
    if (number < 0)
        return ZvEds::InvalidHandle;
    Camera &c = m_cameras[number];
    if (!c.present)
        return ZvEds::PortDisconnected;
    if (!data || size != 4)
        return ZvEds::InvalidParameter;
    if (!c.values.contains(propertyId))
        return ZvEds::PropertyUnavailable;
    // A camera takes only the values it offers.
    const QList<qint32> allowed = c.descs.value(propertyId);
    if (c.descs.contains(propertyId) && !allowed.contains(qint32(value)))
        return ZvEds::InvalidParameter;
    c.values[propertyId] = value;
    sendPropertyEvent(number, ZvEds::PropertyChanged, propertyId, 0);
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsGetPropertyDesc(__EdsObject *camera, quint32 propertyId, ZvEdsPropertyDesc *desc)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetPropertyDesc %1").arg(hex(propertyId))))
        return error;
    const int number = cameraOf(camera);
    if (number < 0)
        return ZvEds::InvalidHandle;
    const Camera &c = m_cameras.at(number);
    if (!c.present)
        return ZvEds::PortDisconnected;
    if (!desc)
        return ZvEds::InvalidPointer;
    std::memset(desc, 0, sizeof(*desc));
    if (!c.values.contains(propertyId))
        return ZvEds::PropertyUnavailable;
    // The count as the camera has it, but never more values than the record holds.
    const QList<qint32> values = c.descs.value(propertyId);
    desc->count = qint32(values.size());
    for (int i = 0; i < values.size() && i < ZvEds::MaxDescValues; ++i)
        desc->values[i] = values.at(i);
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsGetDirectoryItemInfo(__EdsObject *item, ZvEdsDirectoryItemInfo *info)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetDirectoryItemInfo")))
        return error;
    if (!item || !m_objects.contains(item) || item->kind != Kind::DirectoryItem)
        return ZvEds::InvalidHandle;
    if (!info)
        return ZvEds::InvalidPointer;
    std::memset(info, 0, sizeof(*info));
    info->size = quint64(item->bytes.size());
    std::memcpy(info->fileName, item->fileName.constData(),
                size_t(qMin<qsizetype>(item->fileName.size(), ZvEds::TextSize - 1)));
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsCreateMemoryStream(quint64 size, __EdsObject **stream)
{
    if (const quint32 error = enter(QStringLiteral("EdsCreateMemoryStream %1").arg(size)))
        return error;
    if (!stream)
        return ZvEds::InvalidPointer;
    auto *object = new __EdsObject{ Kind::Stream };
    object->bytes.reserve(qsizetype(qMin<quint64>(size, 1 << 30)));
    m_objects.insert(object);
    *stream = handOut(Kind::Stream, object);
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsDownload(__EdsObject *item, quint64 size, __EdsObject *stream)
{
    if (const quint32 error = enter(QStringLiteral("EdsDownload %1").arg(size)))
        return error;
    if (!item || !m_objects.contains(item) || item->kind != Kind::DirectoryItem)
        return ZvEds::InvalidHandle;
    if (!stream || !m_objects.contains(stream) || stream->kind != Kind::Stream)
        return ZvEds::InvalidHandle;
    Camera &c = m_cameras[item->camera];
    if (!c.present)
        return ZvEds::PortDisconnected;
    const QByteArray part = item->bytes.left(qsizetype(qMin<quint64>(size, quint64(item->bytes.size()))));
    if (c.unplugAfter >= 0) {
        stream->bytes = part.left(qsizetype(c.unplugAfter));
        leave(item->camera);
        return ZvEds::PortDisconnected;
    }
    stream->bytes = part;
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsDownloadComplete(__EdsObject *item)
{
    if (const quint32 error = enter(QStringLiteral("EdsDownloadComplete")))
        return error;
    if (!item || !m_objects.contains(item) || item->kind != Kind::DirectoryItem)
        return ZvEds::InvalidHandle;
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsGetPointer(__EdsObject *stream, void **pointer)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetPointer")))
        return error;
    if (!stream || !m_objects.contains(stream) || stream->kind != Kind::Stream)
        return ZvEds::InvalidHandle;
    if (!pointer)
        return ZvEds::InvalidPointer;
    *pointer = stream->bytes.data();
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsGetLength(__EdsObject *stream, quint64 *length)
{
    if (const quint32 error = enter(QStringLiteral("EdsGetLength")))
        return error;
    if (!stream || !m_objects.contains(stream) || stream->kind != Kind::Stream)
        return ZvEds::InvalidHandle;
    if (!length)
        return ZvEds::InvalidPointer;
    *length = quint64(stream->bytes.size());
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsCreateEvfImageRef(__EdsObject *stream, __EdsObject **image)
{
    if (const quint32 error = enter(QStringLiteral("EdsCreateEvfImageRef")))
        return error;
    if (!stream || !m_objects.contains(stream) || stream->kind != Kind::Stream)
        return ZvEds::InvalidHandle;
    if (!image)
        return ZvEds::InvalidPointer;
    auto *object = new __EdsObject{ Kind::EvfImage };
    object->stream = stream;
    m_objects.insert(object);
    *image = handOut(Kind::EvfImage, object);
    return ZvEds::Ok;
}

quint32 ZvEdsSdkSimulator::EdsDownloadEvfImage(__EdsObject *camera, __EdsObject *image)
{
    if (const quint32 error = enter(QStringLiteral("EdsDownloadEvfImage")))
        return error;
    const int number = cameraOf(camera);
    if (number < 0 || !image || !m_objects.contains(image) || image->kind != Kind::EvfImage)
        return ZvEds::InvalidHandle;
    Camera &c = m_cameras[number];
    if (!c.present)
        return ZvEds::PortDisconnected;
    // Frames flow only while the host is an output device of live view.
    if (!(c.values.value(ZvEds::PropEvfOutputDevice) & ZvEds::EvfOutputHost))
        return ZvEds::ObjectNotReady;
    if (!m_objects.contains(image->stream))
        return ZvEds::InvalidHandle;
    image->stream->bytes = ZvPtpVirtualCamera::drawJpeg(++c.frames, 320, 212);
    return ZvEds::Ok;
}
