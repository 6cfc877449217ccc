#include "camera/sdk/zvcameracontrolcanon.h"

#include "camera/sdk/zvcanoncameraproperty.h"
#include "camera/sdk/zvedslog.h"

#include <QHash>

#include <cstring>

namespace {

// A camera exists only once the SDK was chosen, and the SDK is never taken away.
ZvEdsSdk &eds()
{
    ZvEdsSdk *sdk = ZvEdsSdk::instance();
    Q_ASSERT(sdk);
    return *sdk;
}

void *contextOf(ZvCameraControlCanon *camera) { return static_cast<QObject *>(camera); }

ZvCameraControlCanon *cameraOf(void *context)
{
    return context ? qobject_cast<ZvCameraControlCanon *>(static_cast<QObject *>(context)) : nullptr;
}

QString hex(unsigned int value) { return QString::number(value, 16); }

} // namespace

ZvCameraControlCanon::ZvCameraControlCanon(__EdsObject *camera, QObject *parent)
    : ZvCameraControl(parent)
    , m_camera(camera)
{
    setUpdating(false);
}

ZvCameraControlCanon::~ZvCameraControlCanon()
{
    // An event the SDK delivers after this must reach nothing.
    removeHandlers();
    deleteSettings();
    // A session left open keeps the camera from the next program, and the reference the list
    // handed over is this object's to give back.
    ZvEdsSdk *sdk = ZvEdsSdk::instance();
    if (sdk && m_camera) {
        if (m_sessionOpen)
            sdk->EdsCloseSession(m_camera);
        sdk->EdsRelease(m_camera);
    }
}

void ZvCameraControlCanon::registerSetting(unsigned int propertyId, ZvCanonCameraProperty *setting)
{
    m_settings.insert(propertyId, setting);
}

ZvCanonCameraProperty *ZvCameraControlCanon::setting(unsigned int propertyId) const
{
    return m_settings.value(propertyId, nullptr);
}

void ZvCameraControlCanon::deleteSettings()
{
    const QMap<unsigned int, ZvCanonCameraProperty *> settings = m_settings;
    m_settings.clear();
    qDeleteAll(settings);
}

void ZvCameraControlCanon::removeHandlers()
{
    ZvEdsSdk *sdk = ZvEdsSdk::instance();
    if (!sdk || !m_camera)
        return;
    sdk->EdsSetObjectEventHandler(m_camera, ZvEds::ObjectEventAll, nullptr, nullptr);
    sdk->EdsSetPropertyEventHandler(m_camera, ZvEds::PropertyEventAll, nullptr, nullptr);
    sdk->EdsSetCameraStateEventHandler(m_camera, ZvEds::StateEventAll, nullptr, nullptr);
}

void ZvCameraControlCanon::logError(unsigned int code)
{
    emit errorLog(QStringLiteral("Error: %1").arg(edsErrorStr(code)));
}

int ZvCameraControlCanon::takeImage()
{
    const quint32 error = eds().EdsSendCommand(m_camera, ZvEds::CmdTakePicture, 0);
    if (error != ZvEds::Ok) {
        logError(error);
        return 2;
    }
    return 0;
}

QByteArray ZvCameraControlCanon::getImage(quint64 handle)
{
    auto *item = reinterpret_cast<__EdsObject *>(quintptr(handle));
    ZvEdsSdk &sdk = eds();
    ZvEdsDirectoryItemInfo info{};
    quint32 error = sdk.EdsGetDirectoryItemInfo(item, &info);
    if (error != ZvEds::Ok) {
        logError(error);
        return {};
    }
    const quint64 size = info.size;
    __EdsObject *stream = nullptr;
    error = sdk.EdsCreateMemoryStream(size, &stream);
    QByteArray bytes;
    if (error == ZvEds::Ok)
        error = sdk.EdsDownload(item, size, stream);
    if (error == ZvEds::Ok)
        error = sdk.EdsDownloadComplete(item);
    if (error != ZvEds::Ok) {
        logError(error);
    } else {
        void *pointer = nullptr;
        if (sdk.EdsGetPointer(stream, &pointer) == ZvEds::Ok && pointer)
            bytes = QByteArray(static_cast<const char *>(pointer), qsizetype(size));
    }
    if (stream)
        sdk.EdsRelease(stream);
    return bytes;
}

QString ZvCameraControlCanon::getImageName(quint64 handle)
{
    auto *item = reinterpret_cast<__EdsObject *>(quintptr(handle));
    ZvEdsDirectoryItemInfo info{};
    const quint32 error = eds().EdsGetDirectoryItemInfo(item, &info);
    if (error != ZvEds::Ok) {
        logError(error);
        return QStringLiteral("unknown");
    }
    return QString::fromLatin1(info.fileName, qsizetype(strnlen(info.fileName, sizeof(info.fileName))));
}

QString ZvCameraControlCanon::getProtocol() { return tr("Canon"); }

bool ZvCameraControlCanon::openSession()
{
    deleteSettings();
    ZvEdsSdk &sdk = eds();
    const quint32 error = sdk.EdsOpenSession(m_camera);
    // The SDK's internal error still leaves the session open.
    if (error != ZvEds::Ok && error != ZvEds::InternalError) {
        logError(error);
        return true; // 1: callers do not look at it
    }
    m_sessionOpen = true;
    setSessionClosed(false);
    quint32 result = sdk.EdsSetObjectEventHandler(m_camera, ZvEds::ObjectEventAll, handleObjectEvent, contextOf(this));
    if (result != ZvEds::Ok)
        logError(result);
    result = sdk.EdsSetPropertyEventHandler(m_camera, ZvEds::PropertyEventAll, handlePropertyEvent, contextOf(this));
    if (result != ZvEds::Ok)
        logError(result);
    result = sdk.EdsSetCameraStateEventHandler(m_camera, ZvEds::StateEventAll, handleStateEvent, contextOf(this));
    if (result != ZvEds::Ok)
        logError(result);

    new ZvCanonCameraPropertyBattery(this);
    new ZvCanonCameraPropertyAperature(this);
    new ZvCanonCameraPropertyShutter(this);
    new ZvCanonCameraPropertyIso(this);
    new ZvCanonCameraPropertyProgramMode(this);
    new ZvCanonCameraPropertyWB(this);
    new ZvCanonCameraPropertyImageFormat(this);
    // The map runs in ascending order of property id.
    const QMap<unsigned int, ZvCanonCameraProperty *> settings = m_settings;
    for (ZvCanonCameraProperty *property : settings)
        property->update();
    return false; // 0: open
}

bool ZvCameraControlCanon::closeSession()
{
    deleteSettings();
    removeHandlers();
    // Closed, the camera is kept awake no longer.
    setSessionClosed(true);
    m_sessionOpen = false;
    const quint32 error = eds().EdsCloseSession(m_camera);
    if (error != ZvEds::Ok)
        logError(error);
    return false;
}

bool ZvCameraControlCanon::hasLiveView()
{
    quint32 device = 0;
    return eds().EdsGetPropertyData(m_camera, ZvEds::PropEvfOutputDevice, 0, 4, &device) == ZvEds::Ok;
}

bool ZvCameraControlCanon::inLiveView()
{
    quint32 device = 0;
    if (eds().EdsGetPropertyData(m_camera, ZvEds::PropEvfOutputDevice, 0, 4, &device) != ZvEds::Ok)
        return false;
    return device & ZvEds::EvfOutputHost;
}

void ZvCameraControlCanon::setLiveViewHost(bool on)
{
    ZvEdsSdk &sdk = eds();
    quint32 device = 0;
    quint32 error = sdk.EdsGetPropertyData(m_camera, ZvEds::PropEvfOutputDevice, 0, 4, &device);
    if (error != ZvEds::Ok) {
        logError(error);
        return;
    }
    if (on)
        device |= ZvEds::EvfOutputHost;
    else
        device &= ~quint32(ZvEds::EvfOutputHost);
    error = sdk.EdsSetPropertyData(m_camera, ZvEds::PropEvfOutputDevice, 0, 4, &device);
    if (error != ZvEds::Ok)
        logError(error);
}

void ZvCameraControlCanon::startLiveView() { setLiveViewHost(true); }

void ZvCameraControlCanon::stopLiveView()
{
    const quint32 error = eds().EdsSendCommand(m_camera, ZvEds::CmdEvfAutoFocus, 0);
    if (error != ZvEds::Ok)
        logError(error);
    setLiveViewHost(false);
}

bool ZvCameraControlCanon::requestLiveViewImage()
{
    // A frame that is not ready yet is skipped without a word; the next request tries again.
    ZvEdsSdk &sdk = eds();
    __EdsObject *stream = nullptr;
    __EdsObject *image = nullptr;
    quint32 error = sdk.EdsCreateMemoryStream(0, &stream);
    if (error == ZvEds::Ok)
        error = sdk.EdsCreateEvfImageRef(stream, &image);
    if (error == ZvEds::Ok)
        error = sdk.EdsDownloadEvfImage(m_camera, image);
    if (error == ZvEds::Ok) {
        quint64 length = 0;
        void *pointer = nullptr;
        if (sdk.EdsGetLength(stream, &length) == ZvEds::Ok && sdk.EdsGetPointer(stream, &pointer) == ZvEds::Ok &&
            pointer)
            emit newLiveViewImageRaw(QByteArray(static_cast<const char *>(pointer), qsizetype(length)));
    }
    if (stream)
        sdk.EdsRelease(stream);
    if (image)
        sdk.EdsRelease(image);
    return true;
}

void ZvCameraControlCanon::getDeviceInfo()
{
    ZvEdsSdk &sdk = eds();
    ZvEdsDeviceInfo info{};
    quint32 error = sdk.EdsGetDeviceInfo(m_camera, &info);
    m_manufacturer = QStringLiteral("Canon");
    if (error != ZvEds::Ok) {
        logError(error);
        m_model = QStringLiteral("???");
    } else {
        m_model = QString::fromUtf8(info.deviceDescription,
                                    qsizetype(strnlen(info.deviceDescription, sizeof(info.deviceDescription))));
    }
    // The SDK may fill the whole buffer: the text ends at the first zero or at its end.
    char serial[ZvEds::TextSize] = {};
    error = sdk.EdsGetPropertyData(m_camera, ZvEds::PropBodySerial, 0, ZvEds::TextSize - 1, serial);
    if (error != ZvEds::Ok) {
        logError(error);
        qCDebug(zvEdsLog).noquote() << QStringLiteral("Error reading serial: %1").arg(edsErrorStr(error));
        m_serialNumber = QStringLiteral("???");
    } else {
        m_serialNumber = QString::fromUtf8(serial, qsizetype(strnlen(serial, sizeof(serial))));
    }
}

void ZvCameraControlCanon::autoFocus()
{
    const quint32 error = eds().EdsSendCommand(m_camera, ZvEds::CmdEvfAutoFocus, 1);
    if (error != ZvEds::Ok)
        logError(error);
}

void ZvCameraControlCanon::keepAlive()
{
    const quint32 error = eds().EdsSendCommand(m_camera, ZvEds::CmdExtendShutDownTimer, 0);
    if (error != ZvEds::Ok)
        logError(error);
}

void ZvCameraControlCanon::manualFocus(bool direction, unsigned int steps)
{
    ZvEdsSdk &sdk = eds();
    quint32 error = sdk.EdsSendCommand(m_camera, ZvEds::CmdEvfAutoFocus, 0);
    if (error != ZvEds::Ok) {
        logError(error);
        return;
    }
    quint32 step = steps < 10 ? 1 : (steps < 100 ? 2 : 3);
    if (direction)
        step |= ZvEds::LensFar;
    error = sdk.EdsSendCommand(m_camera, ZvEds::CmdDriveLensEvf, qint32(step));
    if (error != ZvEds::Ok)
        logError(error);
}

bool ZvCameraControlCanon::isBusy() { return false; }

bool ZvCameraControlCanon::setSaveToRam(bool toRam)
{
    const quint32 destination = toRam ? ZvEds::SaveToHost : ZvEds::SaveToCamera;
    const quint32 error = eds().EdsSetPropertyData(m_camera, ZvEds::PropSaveTo, 0, 4, &destination);
    if (error != ZvEds::Ok) {
        logError(error);
        return false;
    }
    return true;
}

ZvCameraProperty *ZvCameraControlCanon::battery() { return setting(ZvEds::PropBatteryLevel); }
ZvCameraProperty *ZvCameraControlCanon::aperature() { return setting(ZvEds::PropAperture); }
ZvCameraProperty *ZvCameraControlCanon::shutter() { return setting(ZvEds::PropShutterSpeed); }
ZvCameraProperty *ZvCameraControlCanon::iso() { return setting(ZvEds::PropIsoSpeed); }
ZvCameraProperty *ZvCameraControlCanon::programMode() { return setting(ZvEds::PropExposureProgram); }
ZvCameraProperty *ZvCameraControlCanon::whiteBalance() { return setting(ZvEds::PropWhiteBalance); }
ZvCameraProperty *ZvCameraControlCanon::imageFormat() { return setting(ZvEds::PropImageQuality); }

void ZvCameraControlCanon::pollEvents()
{
    // Every 100th poll (about 10 s) keeps the camera from going to sleep, the first at once.
    if (--m_keepAliveCountdown == 0) {
        m_keepAliveCountdown = 100;
        keepAlive();
    }
}

void ZvCameraControlCanon::edsEvent(unsigned int event, __EdsObject *object)
{
    emit debugLog(QStringLiteral("EDS Event: 0x%1,0x%2").arg(hex(event), QString::number(quintptr(object), 16)));
    switch (event) {
    case ZvEds::ObjectDirItemCreated:
    case ZvEds::ObjectDirItemRequestTransfer:
    case ZvEds::ObjectDirItemRequestTransferDT: newImageRaw(quint64(quintptr(object))); break;
    default: break;
    }
}

void ZvCameraControlCanon::edsPropertyEvent(unsigned int event, unsigned int propertyId, unsigned int parameter)
{
    emit debugLog(
        QStringLiteral("EDS Property Event: 0x%1, 0x%2, 0x%3").arg(hex(event), hex(propertyId), hex(parameter)));
    ZvCanonCameraProperty *property = setting(propertyId);
    if (!property)
        return;
    if (event == ZvEds::PropertyChanged)
        property->checkChanges();
    else if (event == ZvEds::PropertyDescChanged)
        property->update();
}

void ZvCameraControlCanon::edsStateEvent(unsigned int event, unsigned int parameter)
{
    emit debugLog(QStringLiteral("EDS State Event: 0x%1, 0x%2").arg(hex(event), hex(parameter)));
    qCDebug(zvEdsLog) << "EDS State Event: " << event << "," << parameter;
}

unsigned int handleObjectEvent(unsigned int event, __EdsObject *object, void *context)
{
    if (ZvCameraControlCanon *camera = cameraOf(context))
        camera->edsEvent(event, object);
    else
        qCDebug(zvEdsLog) << "Unknown source";
    return ZvEds::Ok;
}

unsigned int handlePropertyEvent(unsigned int event, unsigned int propertyId, unsigned int parameter, void *context)
{
    if (ZvCameraControlCanon *camera = cameraOf(context))
        camera->edsPropertyEvent(event, propertyId, parameter);
    else
        qCDebug(zvEdsLog) << "Unknown source";
    return ZvEds::Ok;
}

unsigned int handleStateEvent(unsigned int event, unsigned int parameter, void *context)
{
    if (ZvCameraControlCanon *camera = cameraOf(context))
        camera->edsStateEvent(event, parameter);
    else
        qCDebug(zvEdsLog) << "Unknown source";
    return ZvEds::Ok;
}

QString edsErrorStr(unsigned int code)
{
    static const QHash<unsigned int, const char *> texts = {
        { 0x01, "Not implemented" },
        { 0x02, "Internal error" },
        { 0x03, "Memory allocation error" },
        { 0x04, "Memory release error" },
        { 0x05, "Operation canceled" },
        { 0x06, "Version error" },
        { 0x07, "Not supported" },
        { 0x08, "Unexpected exception" },
        { 0x09, "Protection violation" },
        { 0x0A, "Missing subcomponent" },
        { 0x0B, "Selection unavailable" },
        { 0x20, "IO error" },
        { 0x21, "Too many files open" },
        { 0x22, "File does not exist" },
        { 0x23, "Open error" },
        { 0x24, "Close error" },
        { 0x25, "Seek error" },
        { 0x26, "Tell error" },
        { 0x27, "Read error" },
        { 0x28, "Write error" },
        { 0x29, "Permission error" },
        { 0x2A, "Disk full" },
        { 0x2B, "File already exists" },
        { 0x2C, "Format error" },
        { 0x2D, "Invalid data" },
        { 0x2E, "File naming error" },
        { 0x40, "Directory does not exist" },
        { 0x41, "I/O error" },
        { 0x42, "No file in directory" },
        { 0x43, "File in directory" },
        { 0x44, "Directory full" },
        { 0x50, "Property (and additional property information) unavailable" },
        { 0x51, "Property mismatch" },
        { 0x53, "Property not loaded" },
        { 0x60, "Invalid function parameter" },
        { 0x61, "Handle error" },
        { 0x62, "Pointer error" },
        { 0x63, "Index error" },
        { 0x64, "Length error" },
        { 0x65, "FN pointer error" },
        { 0x66, "Sort FN error" },
        { 0x80, "Device not found" },
        { 0x81, "Device busy" },
        { 0x82, "Device error" },
        { 0x83, "Device emergency" },
        { 0x84, "Device memory full" },
        { 0x85, "Internal device error" },
        { 0x86, "Device parameter invalid" },
        { 0x87, "No disk" },
        { 0x88, "Disk error" },
        { 0x89, "The CF gate has been changed" },
        { 0x8A, "The dial has been changed" },
        { 0x8B, "Device not installed" },
        { 0x8C, "Device connected in awake mode" },
        { 0x8D, "Device not released" },
        { 0xA0, "Stream I/O error" },
        { 0xA1, "Stream open error" },
        { 0xA2, "Stream already open" },
        { 0xA3, "Failed to open stream" },
        { 0xA4, "Failed to close stream" },
        { 0xA5, "Stream seek error" },
        { 0xA6, "Stream tell error" },
        { 0xA7, "Failed to read stream" },
        { 0xA8, "Failed to write stream" },
        { 0xA9, "Permission error" },
        { 0xAA, "Could not start reading thumbnail" },
        { 0xAB, "Invalid stream option" },
        { 0xAC, "Invalid stream termination" },
        { 0xC0, "Port in use" },
        { 0xC1, "Port disconnected" },
        { 0xC2, "Incompatible device" },
        { 0xC3, "Buffer full" },
        { 0xC4, "USB bus error" },
        { 0xD0, "Failed to lock the UI" },
        { 0xD1, "Failed to unlock the UI" },
        { 0xE0, "Unknown STI" },
        { 0xE1, "Internal STI error" },
        { 0xE2, "Device creation error" },
        { 0xE3, "Device release error" },
        { 0xE4, "Device startup failed" },
        { 0xF0, "Enumeration terminated (there was no suitable enumeration item)" },
        { 0xF1, "Called in a mode when the function could not be used" },
        { 0xF2, "Handle not found" },
        { 0xF3, "Invalid ID" },
        { 0xF4, "Timeout" },
        { 0xF5, "Not used." },
        { 0x2003, "Session open error" },
        { 0x2004, "Invalid transaction ID" },
        { 0x2007, "Transfer problem" },
        { 0x2008, "Storage error" },
        { 0x200A, "Unsupported device property" },
        { 0x200B, "Invalid object format code" },
        { 0x2011, "Failed self-diagnosis" },
        { 0x2012, "Failed in partial deletion" },
        { 0x2014, "Unsupported format selection" },
        { 0x2015, "Invalid object information" },
        { 0x2016, "Invalid code format" },
        { 0x2017, "Unknown vendor code" },
        { 0x2018, "Capture already terminated" },
        { 0x201A, "Invalid parent object" },
        { 0x201B, "Invalid property format" },
        { 0x201C, "Invalid property value" },
        { 0x201E, "Session already open" },
        { 0x201F, "Transaction canceled" },
        { 0x2020, "Unsupported destination choice" },
        { 0x8D01, "Focus failed" },
        { 0x8D02, "Reserved" },
        { 0x8D03, "Currently configuring mirror up" },
        { 0x8D04, "Currently cleaning sensor" },
        { 0x8D05, "Currently performing silent operations" },
        { 0x8D06, "Card not installed" },
        { 0x8D07, "Error writing to card" },
        { 0x8D08, "Card write protected" },
        { 0xA001, "Unknown command" },
        { 0xA005, "Operation refused" },
        { 0xA006, "Lens cover closed" },
        { 0xA102, "Image data set not ready for live view" },
    };
    const auto it = texts.constFind(code);
    if (it != texts.constEnd())
        return QString::fromLatin1(it.value());
    return QStringLiteral("Unknown Error 0x%1").arg(hex(code));
}
