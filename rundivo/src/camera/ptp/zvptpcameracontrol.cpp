/*
 * Turns camera actions into PTP operations and decodes the replies. Every exchange passes through
 * ptpCommand, which returns the camera's response code, or 0 when no answer came. readDeviceInfo
 * settles the vendor mode, which then chooses between Nikon, Canon and standard operations in the
 * other methods, and it fills m_settings, the map from property code to property object. Events,
 * whether delivered to ptpEvent or fetched by pollEvents, refresh those properties or announce new
 * images. Downloads and live-view frames run as command objects that handle their own reply and
 * then delete themselves.
 */
#include "camera/ptp/zvptpcameracontrol.h"

#include "camera/ptp/zvptpcameraproperty.h"
#include "camera/ptp/zvptpencoding.h"
#include "camera/ptp/zvptplog.h"
#include "system/zvsystemtools.h"

#include <QtEndian>

namespace {

constexpr quint16 OK = 0x2001;
constexpr quint16 DeviceBusy = 0x2019;

// Pads to four places with blanks, not zeros.
QString hexCode(quint16 code) { return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char(' ')); }

// Writes the low byte first, as PTP wants it: le(0x1234, 2) gives the bytes 34 12. The width must
// not exceed 4, since a 32-bit value cannot be shifted by 32 or more.
QByteArray le(quint32 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = 0; i < width; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

ZvPtpCommand::ZvPtpCommand(ZvPtpCameraControl *owner)
    : QObject(nullptr)
    , camera(owner)
{
}

ZvPtpCommand::~ZvPtpCommand() = default;

// A plain command does nothing on its reply and stays with whoever created it, unlike the two
// kinds below, which delete themselves.
void ZvPtpCommand::replyReady() {}

void ZvPtpDownloadImageCommand::replyReady()
{
    if (camera && responseCode == OK && !replyData.isEmpty() && !params.isEmpty()) {
        // The file name is not part of the image reply, so a second command asks for it, using the
        // object handle that was the first parameter.
        const QString name = camera->getImageName(params.first());
        qCDebug(zvPtpLog) << "Image FN " << name;
        emit camera->newImage(replyData, name);
    }
    // Reached on success and failure alike, so the command must be created with new and not be
    // used once control is back in the event loop.
    deleteLater();
}

void ZvPtpLiveViewCommand::replyReady()
{
    if (camera) {
        // Cleared whatever the response was; otherwise one failed frame would make
        // requestLiveViewImage hold back all later ones.
        camera->m_frameOutstanding = false;
        if (responseCode == OK) {
            // The loop reads two bytes at each candidate offset, so MinReplySize must be at least
            // two above the largest entry of FrameOffsets.
            if (replyData.size() >= MinReplySize) {
                // The picture begins at the JPEG start marker FF D8. The first candidate offset
                // that shows it wins; if none does, the default offset is used.
                int offset = DefaultFrameOffset;
                for (int candidate : FrameOffsets) {
                    if (quint8(replyData.at(candidate)) == 0xFF && quint8(replyData.at(candidate + 1)) == 0xD8) {
                        offset = candidate;
                        break;
                    }
                }
                emit camera->newLiveViewImageRaw(replyData.mid(offset));
            }
        } else {
            qCDebug(zvPtpLog) << "Live View error: " + ZvPtpCameraControl::responseCodeStr(responseCode);
        }
    }
    deleteLater();
}

ZvPtpCameraControl::ZvPtpCameraControl(QObject *parent)
    : ZvCameraControl(parent)
{
}

ZvPtpCameraControl::~ZvPtpCameraControl() { qDeleteAll(m_settings); }

// Sends nothing and returns 0, the value for no answer. Callers that test for OK then take their
// failure path, and the reply buffers stay as they were.
int ZvPtpCameraControl::ptpCommand(quint16, QList<quint32>, QByteArray, QList<quint32> *, QByteArray *, int)
{
    return 0;
}

// Runs a command object through the call above, stores the result in it and then lets it handle
// its reply, all before returning.
int ZvPtpCameraControl::ptpCommand(ZvPtpCommand *command)
{
    command->responseCode = quint16(ptpCommand(command->operationCode, command->params, command->data,
                                               &command->replyParams, &command->replyData, command->expectedSize));
    command->done = true;
    command->replyReady();
    // Still readable after a handler that called deleteLater, because that deletion waits for the
    // event loop. A handler that deleted the command at once would break this line.
    return command->responseCode;
}

QString ZvPtpCameraControl::getProtocol() { return tr("PTP"); }

bool ZvPtpCameraControl::openSession()
{
    setSessionClosed(false);
    ptpCommand(0x1002, {}, {}, nullptr, nullptr, 0);
    return false;
}

void ZvPtpCameraControl::clearSettings()
{
    // The map is emptied before the objects are released, so no lookup can find a property that is
    // about to go.
    const QList<ZvPtpCameraProperty *> old = m_settings.values();
    m_settings.clear();
    // Widgets may still be bound to the old settings: they go once the events in flight are done.
    for (ZvPtpCameraProperty *property : old)
        property->deleteLater();
}

bool ZvPtpCameraControl::closeSession()
{
    ptpCommand(0x1003, {}, {}, nullptr, nullptr, 0);
    forgetSession();
    return false;
}

void ZvPtpCameraControl::forgetSession()
{
    setSessionClosed(true);
    // Deletes at once, where clearSettings waits for the event loop. Nothing may still use a
    // property pointer when the session is forgotten.
    qDeleteAll(m_settings);
    m_settings.clear();
    m_supportedOperations.clear();
    m_imageFormats.clear();
    m_captureFormats.clear();
    m_supportedEvents.clear();
}

void ZvPtpCameraControl::getDeviceInfo() { readDeviceInfo(false); }

void ZvPtpCameraControl::getDeviceProperties() { readDeviceInfo(true); }

// Reads the DeviceInfo data set field by field. The single position pos runs through all of it, so
// the reads below must keep the order in which the camera sends the fields. Without settings the
// property codes are just logged, and m_settings stays as it is.
void ZvPtpCameraControl::readDeviceInfo(bool withSettings)
{
    QByteArray info;
    // A failed read leaves the earlier device data and settings in place.
    if (ptpCommand(0x1001, {}, {}, nullptr, &info, 100000) != OK)
        return;
    m_vendorMode = VendorGeneric;
    emit debugLog(QStringLiteral(" ***** getDeviceInfo *****"));

    int pos = 0;
    const quint16 standardVersion = zvBaUint16(info, 0);
    const quint32 vendorExtension = zvBaUint32(info, 2);
    const quint16 vendorVersion = zvBaUint16(info, 6);
    emit debugLog(QStringLiteral("Version: %1 - %2 - %3").arg(standardVersion).arg(vendorExtension).arg(vendorVersion));
    // The three fields above take 2 + 4 + 2 bytes, so the first string begins at 8.
    pos = 8;
    emit debugLog(QStringLiteral("VendorExtensionVersions: %1 ").arg(zvReadPtpString(info, &pos)));
    emit debugLog(QStringLiteral("Functional Mode: %1").arg(zvBaUint16(info, pos)));
    pos += 2;

    // A count is taken as signed and never reads past the bytes that are there.
    const auto readCodes = [&info, &pos]() {
        QList<quint16> codes;
        // A count of 0xFFFFFFFF becomes -1 here and gives an empty list.
        const qint32 count = qint32(zvBaUint32(info, pos));
        pos += 4;
        // Each code takes two bytes. With 10 bytes left and a count of 8, present is 5 and five
        // codes are read.
        const qint64 present = qMax<qint64>(0, (info.size() - qint64(pos)) / 2);
        const qint64 n = qBound(qint64(0), qint64(count), present);
        codes.reserve(n);
        for (qint64 i = 0; i < n; ++i) {
            codes << zvBaUint16(info, pos);
            pos += 2;
        }
        // The list claimed more than there was, so nothing meaningful can follow; moving to the
        // end keeps later fields from being read out of leftover bytes.
        if (count > n)
            pos = int(info.size());
        return codes;
    };

    m_supportedOperations = readCodes();
    for (quint16 code : std::as_const(m_supportedOperations)) {
        emit debugLog(QStringLiteral("Command: 0x%1 - %2").arg(hexCode(code), commandCodeStr(code)));
        // A first guess at the vendor from an operation that the camera lists. The manufacturer
        // name, read further down, can overrule it; any other name leaves the guess standing.
        if (code == 0x90C0)
            m_vendorMode = VendorNikon;
        if (code == 0x910F)
            m_vendorMode = VendorCanon;
    }
    m_supportedEvents = readCodes();
    for (quint16 code : std::as_const(m_supportedEvents))
        emit debugLog(QStringLiteral("Event: 0x%1 - %2").arg(hexCode(code), eventCodeStr(code)));
    const QList<quint16> properties = readCodes();
    m_captureFormats = readCodes();
    m_imageFormats = readCodes();
    m_manufacturer = zvReadPtpString(info, &pos);
    m_model = zvReadPtpString(info, &pos);
    m_deviceVersion = zvReadPtpString(info, &pos);
    m_serialNumber = zvReadPtpString(info, &pos);

    if (m_manufacturer.startsWith(QLatin1String("nikon"), Qt::CaseInsensitive))
        m_vendorMode = VendorNikon;
    else if (m_manufacturer.startsWith(QLatin1String("canon"), Qt::CaseInsensitive))
        m_vendorMode = VendorCanon;
    // The D200 takes no settings over USB, whatever its descriptions say.
    if (m_vendorMode == VendorNikon && m_model == QLatin1String("D200"))
        m_settingsReadOnly = true;

    if (withSettings)
        clearSettings();
    for (quint16 code : properties) {
        if (!withSettings) {
            emit debugLog(QStringLiteral("Property: 0x%1 - %2").arg(hexCode(code), propertyCodeStr(code)));
            continue;
        }
        ZvPtpCameraProperty *property = nullptr;
        // Codes with a class of their own get it; every other listed property still becomes a
        // plain ZvPtpCameraProperty.
        switch (code) {
        case 0x5001: property = new ZvPtpCameraPropertyBattery(this, code); break;
        case 0x5004: property = new ZvPtpCameraPropertyCompression(this, code); break;
        case 0x5005: property = new ZvPtpCameraPropertyWhiteBalance(this, code); break;
        case 0x5007: property = new ZvPtpCameraPropertyAperature(this, code); break;
        case 0x5008: property = new ZvPtpCameraPropertyFocalLength(this, code); break;
        case 0x500D: property = new ZvPtpCameraPropertyShutter(this, code); break;
        case 0x500E: property = new ZvPtpCameraPropertyProgramMode(this, code); break;
        case 0xD10A:
        case 0xD1B1: property = new ZvPtpCameraPropertyExposureIndicate(this, code); break;
        default: property = new ZvPtpCameraProperty(this, code); break;
        }
        // A camera may list a code twice. The earlier object is taken out and released, so the map
        // keeps the newest and nothing leaks.
        if (m_settings.contains(code))
            m_settings.take(code)->deleteLater();
        m_settings.insert(code, property);
        if (m_settingsReadOnly)
            property->setReadOnly(true);
        property->update();
        emit debugLog(QStringLiteral("Property: 0x%1 - %2, %3 %4")
                          .arg(hexCode(code), propertyCodeStr(code),
                               property->isReadOnly() ? QStringLiteral("r") : QStringLiteral("rw"))
                          .arg(property->formFlag()));
    }
    if (withSettings) {
        // The two exposure indicator codes are asked for directly when the device info did not
        // list them, and are added if the camera answers OK.
        for (quint16 code : { quint16(0xD1B1), quint16(0xD10A) }) {
            if (!m_settings.contains(code) && testPtpProperty(code)) {
                auto *property = new ZvPtpCameraPropertyExposureIndicate(this, code);
                m_settings.insert(code, property);
                if (m_settingsReadOnly)
                    property->setReadOnly(true);
                property->update();
            }
        }
    }
    emit messageLog(QStringLiteral("Model: %1, %2 #%3").arg(m_model, m_deviceVersion, m_serialNumber));
    emit messageLog(QStringLiteral("Manufacturer: %1").arg(m_manufacturer));
}

// Tries the vendor's own capture first and falls back to the standard operation 0x100E if that
// fails. A Nikon camera that saves to RAM gets up to three attempts: 0x90C0, 0x90CB, then 0x100E.
// Returns 0 once one of them is accepted and 2 when none is.
int ZvPtpCameraControl::takeImage()
{
    if (m_vendorMode == VendorCanon) {
        if (ptpCommand(0x910F, { 0, 0 }, {}, nullptr, nullptr, 0) == OK)
            return 0;
    } else if (m_vendorMode == VendorNikon && saveToRam()) {
        int rc = ptpCommand(0x90C0, { 0xFFFFFFFFu }, {}, nullptr, nullptr, 0);
        if (rc == OK)
            return 0;
        emit debugLog(QStringLiteral("Take image to SDRam: 0x%1, %2").arg(rc, 0, 16).arg(responseCodeStr(quint16(rc))));
        if (saveToRam()) {
            rc = ptpCommand(0x90CB, {}, {}, nullptr, nullptr, 0);
            if (rc == OK)
                return 0;
            emit debugLog(QStringLiteral("Take image to SDRam and AF: 0x%1, %2")
                              .arg(rc, 0, 16)
                              .arg(responseCodeStr(quint16(rc))));
        }
    }
    const int rc = ptpCommand(0x100E, { 0, 0 }, {}, nullptr, nullptr, 0);
    if (rc == OK)
        return 0;
    emit errorLog(QStringLiteral("Take image error: 0x%1, %2").arg(rc, 0, 16).arg(responseCodeStr(quint16(rc))));
    return 2;
}

void ZvPtpCameraControl::ptpEvent(quint16 code, quint32 param)
{
    // For these codes the parameter is the handle of the new object; for 0x4006 it is the code of
    // the property that changed, which fits in 16 bits. Other events are ignored.
    if (code == 0x4002 || code == 0xC101)
        newImageRaw(param);
    else if (code == 0x4006)
        fetchProperty(quint16(param));
}

void ZvPtpCameraControl::fetchProperty(quint16 code)
{
    // A code that has no property in the map gives null and is passed over.
    if (ZvPtpCameraProperty *property = m_settings.value(code))
        property->update();
}

void ZvPtpCameraControl::pollEvents()
{
    // Operation 0x90C7 belongs to Nikon, so other cameras are not asked.
    if (m_vendorMode != VendorNikon)
        return;
    QByteArray events;
    if (ptpCommand(0x90C7, {}, {}, nullptr, &events, 10000) != OK)
        return;
    for (const ZvPtpEventRecord &record : nikonEventRecords(events)) {
        if (record.code == 0x4006)
            fetchProperty(quint16(record.param));
        else if (record.code == 0xC101)
            newImageRaw(record.param);
    }
}

QList<ZvPtpEventRecord> ZvPtpCameraControl::nikonEventRecords(const QByteArray &events)
{
    QList<ZvPtpEventRecord> records;
    if (events.size() < 2)
        return records;
    // The layout is a 16-bit count, then six bytes for each record: a 16-bit code and a 32-bit
    // parameter. Record 1 thus has its code at 8 and its parameter at 10. With 14 bytes and a
    // count of 3, two records are returned.
    const int count = zvBaUint16(events, 0);
    // Records beyond the bytes present are not read.
    const int present = int((events.size() - 2) / 6);
    for (int k = 0; k < qMin(count, present); ++k)
        records.append({ zvBaUint16(events, 2 + 6 * k), zvBaUint32(events, 4 + 6 * k) });
    return records;
}

int ZvPtpCameraControl::getPtpObjectSize(quint32 handle)
{
    QByteArray info;
    const int rc = ptpCommand(0x1008, { handle }, {}, nullptr, &info, 200);
    if (rc == 0)
        return 0;
    // In the ObjectInfo data set the size follows the storage ID, the format and the protection
    // status, 4 + 2 + 2 = 8 bytes in.
    return int(zvBaUint32(info, 8));
}

void ZvPtpCameraControl::downloadImageRaw(quint64 handle)
{
    // Sent before the handle is checked, so listeners hear of an image even when no download
    // follows.
    emit newImageNotify();
    if (handle == 0) {
        qCDebug(zvPtpLog) << "error: object id == 0";
        return;
    }
    const int size = getPtpObjectSize(quint32(handle));
    // The command releases itself in replyReady, so it must not be touched after ptpCommand below.
    auto *command = new ZvPtpDownloadImageCommand(this);
    command->operationCode = 0x1009;
    command->params = { quint32(handle) };
    command->expectedSize = size;
    command->async = true;
    ptpCommand(command);
}

// Fetches the picture and waits for it, in contrast to downloadImageRaw, which delivers through
// the newImage signal. A zero handle, an empty object and a failed transfer all give an empty
// array.
QByteArray ZvPtpCameraControl::getImage(quint64 handle)
{
    if (handle == 0) {
        qCDebug(zvPtpLog) << "error: object id == 0";
        return {};
    }
    const int size = getPtpObjectSize(quint32(handle));
    if (size <= 0) {
        qCDebug(zvPtpLog) << "object empty or not found";
        return {};
    }
    QByteArray data;
    // A failed or cut transfer gives nothing, never a part of the picture.
    if (ptpCommand(0x1009, { quint32(handle) }, {}, nullptr, &data, size) != OK)
        return {};
    return data;
}

QString ZvPtpCameraControl::getImageName(quint64 handle)
{
    QByteArray info;
    if (ptpCommand(0x1008, { quint32(handle) }, {}, nullptr, &info, 200) == 0)
        return {};
    // The file name comes after the fixed-size fields of ObjectInfo, which add up to 52 bytes.
    int pos = 52;
    return zvReadPtpString(info, &pos);
}

void ZvPtpCameraControl::autoFocus()
{
    if (m_vendorMode == VendorCanon) {
        ptpCommand(0x9154, {}, {}, nullptr, nullptr, 0);
    } else if (m_vendorMode == VendorNikon) {
        setPtpParameter8(0xD08D, 0);
        ptpCommand(0x90C1, {}, {}, nullptr, nullptr, 0);
    }
}

void ZvPtpCameraControl::manualFocus(bool direction, unsigned int steps)
{
    if (m_vendorMode != VendorNikon)
        return;
    // The direction is sent as 2 for true and 1 for false, so manualFocus(true, 100) sends the
    // parameters 2 and 100.
    const int rc = ptpCommand(0x9204, { direction ? 2u : 1u, steps }, {}, nullptr, nullptr, 0);
    if (rc != OK)
        emit errorLog(QStringLiteral("Focus error: %1").arg(responseCodeStr(quint16(rc))));
}

bool ZvPtpCameraControl::isBusy()
{
    if (m_vendorMode != VendorNikon)
        return false;
    // Errors and a missing answer count as not busy; only the busy response itself gives true.
    return ptpCommand(0x90C8, {}, {}, nullptr, nullptr, 0) == DeviceBusy;
}

// The stored choice has effect in Nikon mode alone; for other cameras this is false whatever was
// stored.
bool ZvPtpCameraControl::saveToRam() { return m_vendorMode == VendorNikon && ZvCameraControl::saveToRam(); }

bool ZvPtpCameraControl::setSaveToRam(bool toRam)
{
    if (m_vendorMode != VendorNikon)
        return false;
    ZvPtpCameraProperty *media = m_settings.value(0xD10B);
    // Passed on to the camera when it has the property and lets it be written. The choice is
    // stored below in either case, and takeImage goes by the stored one.
    if (media && !media->isReadOnly())
        media->setValue(toRam ? 1 : 0);
    ZvCameraControl::setSaveToRam(toRam);
    return true;
}

// Reads the property and throws the value away; an OK answer shows that the camera has it. Each
// call is a real exchange with the camera.
bool ZvPtpCameraControl::testPtpProperty(quint32 code)
{
    QByteArray data;
    return ptpCommand(0x1015, { code }, {}, nullptr, &data, 1) == OK;
}

quint8 ZvPtpCameraControl::getPtpParameter8(quint32 code)
{
    QByteArray data;
    ptpCommand(0x1015, { code }, {}, nullptr, &data, 1);
    // A failed read or a reply of another length gives 0, which looks the same as a true zero.
    // Where that matters, testPtpProperty tells the two apart. The wider readers below follow the
    // same rule.
    return data.size() == 1 ? quint8(data.at(0)) : 0;
}

quint16 ZvPtpCameraControl::getPtpParameter16(quint32 code)
{
    QByteArray data;
    ptpCommand(0x1015, { code }, {}, nullptr, &data, 1);
    return data.size() == 2 ? qFromLittleEndian<quint16>(data.constData()) : 0;
}

quint32 ZvPtpCameraControl::getPtpParameter32(quint32 code)
{
    QByteArray data;
    ptpCommand(0x1015, { code }, {}, nullptr, &data, 1);
    return data.size() == 4 ? qFromLittleEndian<quint32>(data.constData()) : 0;
}

int ZvPtpCameraControl::setPtpParameter8(quint32 code, quint8 value)
{
    // The number of bytes sent must fit the data type of the property, so choose among the three
    // setters by that type and not by the size of the value. They return the raw response code.
    return ptpCommand(0x1016, { code }, le(value, 1), nullptr, nullptr, 0);
}

int ZvPtpCameraControl::setPtpParameter16(quint32 code, quint16 value)
{
    return ptpCommand(0x1016, { code }, le(value, 2), nullptr, nullptr, 0);
}

int ZvPtpCameraControl::setPtpParameter32(quint32 code, quint32 value)
{
    return ptpCommand(0x1016, { code }, le(value, 4), nullptr, nullptr, 0);
}

int ZvPtpCameraControl::setPtpCanonProp32(quint32 prop, quint32 value)
{
    // The data block is its own length, the property and the value, 4 + 4 + 4 = 12 bytes.
    return ptpCommand(0x9110, {}, le(12, 4) + le(prop, 4) + le(value, 4), nullptr, nullptr, 0);
}

quint32 ZvPtpCameraControl::getPtpCanonProp32(quint32 prop)
{
    QByteArray data;
    const int rc = ptpCommand(0x9127, { prop }, {}, nullptr, &data, 8);
    if (rc != OK) {
        qCDebug(zvPtpLog) << responseCodeStr(quint16(rc));
        // Stands for a failed read, so a caller cannot tell it from a property that really holds
        // this value.
        return 0xFFFFFFFFu;
    }
    data.chop(4);
    return zvBaUint32(data, 0);
}

// Each of these getters asks for one fixed property code. clearSettings and forgetSession release
// the objects in m_settings, so fetch the property again after either instead of keeping the
// pointer.
ZvCameraProperty *ZvPtpCameraControl::battery() { return setting(0x5001); }
ZvCameraProperty *ZvPtpCameraControl::aperature() { return setting(0x5007); }
ZvCameraProperty *ZvPtpCameraControl::shutter() { return setting(0x500D); }
ZvCameraProperty *ZvPtpCameraControl::iso() { return setting(0x500F); }
ZvCameraProperty *ZvPtpCameraControl::programMode() { return setting(0x500E); }
ZvCameraProperty *ZvPtpCameraControl::whiteBalance() { return setting(0x5005); }
ZvCameraProperty *ZvPtpCameraControl::orientation() { return setting(0xD10E); }
ZvCameraProperty *ZvPtpCameraControl::focalLength() { return setting(0x5008); }
ZvCameraProperty *ZvPtpCameraControl::imageFormat() { return setting(0x5003); }
ZvCameraProperty *ZvPtpCameraControl::compression() { return setting(0x5004); }

ZvCameraProperty *ZvPtpCameraControl::exposureIndicate()
{
    // When the camera has both indicators, 0xD1B1 is preferred.
    if (m_settings.contains(0xD1B1))
        return setting(0xD1B1);
    return setting(0xD10A);
}

// Live view.

void ZvPtpCameraControl::setLiveViewReadyPolls(int polls, int intervalMs)
{
    // Together these limit the wait in startLiveView: 20 polls at 100 ms sleep for 2 seconds at
    // most, besides the time the commands take.
    m_readyPolls = polls;
    m_readyIntervalMs = intervalMs;
}

void ZvPtpCameraControl::waitMs(int ms)
{
    // A plain sleep: the polls around it are synchronous commands, whose waits serve the window.
    zvSleep(ms);
}

bool ZvPtpCameraControl::hasLiveView()
{
    if (m_vendorMode == VendorCanon)
        return true;
    // Nikon models differ, so the camera is asked whether it has the live-view status property
    // that startLiveView depends on.
    if (m_vendorMode == VendorNikon)
        return testPtpProperty(0xD1A4);
    return false;
}

bool ZvPtpCameraControl::inLiveView()
{
    if (m_vendorMode == VendorNikon) {
        // A Nikon camera is asked each time, since it can leave live view by itself. Other cameras
        // give the flag that startLiveView and stopLiveView keep.
        m_lastLiveViewStatus = getPtpParameter8(0xD1A2) == 1;
        return m_lastLiveViewStatus;
    }
    return m_liveViewOn;
}

// Canon is switched by a single property write. Nikon takes several steps: set the properties,
// send the start operation, then poll until the camera is no longer busy. The live-view flag goes
// up at the very end, so an early return leaves it unchanged.
void ZvPtpCameraControl::startLiveView()
{
    if (m_vendorMode == VendorCanon) {
        qCDebug(zvPtpLog) << responseCodeStr(quint16(ptpCommand(0x911C, {}, {}, nullptr, nullptr, 0)));
        qCDebug(zvPtpLog) << getPtpCanonProp32(0xD1B0);
        const int rc = setPtpCanonProp32(0xD1B0, 2);
        qCDebug(zvPtpLog) << responseCodeStr(quint16(rc));
        if (rc == OK)
            m_liveViewOn = true;
        return;
    }
    if (m_vendorMode != VendorNikon)
        return;
    if (!testPtpProperty(0xD1A4)) {
        emit errorLog(QStringLiteral("Nikon Live view not supported"));
        return;
    }
    getPtpParameter32(0xD1A4);
    // Probed first, so a camera without this property is not sent a write it would refuse.
    if (testPtpProperty(0xD1A0))
        setPtpParameter8(0xD1A0, 1);
    // Overrides the user's choice of where images go while live view runs; stopLiveView writes
    // that choice back.
    setPtpParameter8(0xD10B, 1);
    if (testPtpProperty(0xD092))
        setPtpParameter8(0xD092, 0);
    // Only reports the reasons the camera gives. The start is tried all the same, and after a
    // failure the reasons are read again because they may have changed.
    const auto prohibited = [this] {
        const quint32 v = getPtpParameter32(0xD1A4);
        if (v != 0)
            emit errorLog(QStringLiteral("Liveview prohibited - 0b%1, %2").arg(v, 0, 2).arg(checkLiveViewStr(v)));
    };
    prohibited();
    const int rc = ptpCommand(0x9201, {}, {}, nullptr, nullptr, 0);
    if (rc != OK) {
        emit errorLog(
            QStringLiteral("Start Live view error: 0x%1, %2").arg(rc, 0, 16).arg(responseCodeStr(quint16(rc))));
        prohibited();
        return;
    }
    // The camera takes a while to get ready; the window goes on meanwhile.
    int ready = DeviceBusy;
    // Starting as busy makes the first poll happen. Answers of busy, busy, OK take three polls and
    // two sleeps; if the polls run out, ready is still busy and the check below reports it.
    for (int i = 0; i < m_readyPolls && ready == DeviceBusy; ++i) {
        ready = ptpCommand(0x90C8, {}, {}, nullptr, nullptr, 0);
        if (ready == DeviceBusy)
            waitMs(m_readyIntervalMs);
    }
    // Response 0 means no answer came: the camera went, or stayed silent past the deadline.
    if (ready == DeviceBusy || ready == 0) {
        emit errorLog(
            QStringLiteral("Start Live view error: 0x%1, %2").arg(ready, 0, 16).arg(responseCodeStr(quint16(ready))));
        return;
    }
    emit messageLog(QStringLiteral("Live view started."));
    m_liveViewOn = true;
}

void ZvPtpCameraControl::stopLiveView()
{
    if (m_vendorMode == VendorCanon) {
        const int rc = setPtpCanonProp32(0xD1B0, 0);
        qCDebug(zvPtpLog) << responseCodeStr(quint16(rc));
        // A Canon camera that refuses is still in live view, so the flag stays up. The Nikon path
        // below lowers it whatever the answer.
        if (rc == OK)
            m_liveViewOn = false;
        return;
    }
    if (m_vendorMode != VendorNikon)
        return;
    ptpCommand(0x9202, {}, {}, nullptr, nullptr, 0);
    // Puts back the property that startLiveView set to 1, using the stored choice.
    setPtpParameter8(0xD10B, ZvCameraControl::saveToRam() ? 1 : 0);
    emit messageLog(QStringLiteral("Live view stopped."));
    m_liveViewOn = false;
}

// Returns true when the camera can deliver frames this way, even if no new request goes out. The
// picture itself arrives through newLiveViewImageRaw.
bool ZvPtpCameraControl::requestLiveViewImage()
{
    if (m_vendorMode != VendorNikon)
        return false;
    // One frame request at a time: a slow camera gets no pile of requests.
    if (m_frameOutstanding)
        return true;
    // Must be set before the command is sent: ptpCommand may run replyReady before it returns, and
    // that clears the flag. Set afterwards, it would stay up and block every later frame.
    m_frameOutstanding = true;
    auto *command = new ZvPtpLiveViewCommand(this);
    command->operationCode = 0x9203;
    command->expectedSize = 910000;
    command->async = true;
    ptpCommand(command);
    return true;
}

// Names each set bit, the highest first. For 0x104, bits 8 and 2, the result is "During
// insufficiency of battery, Sequence error". No flags give an empty string.
QString ZvPtpCameraControl::checkLiveViewStr(quint32 flags)
{
    static const char *const texts[21] = { "The recording destination is the CF",
                                           "(Reserved)",
                                           "Sequence error",
                                           "(Reserved)",
                                           "Fully pressed button error\t",
                                           "The aperture value is being set by the lens aperture ring.",
                                           "Bulb error",
                                           "During cleaning mirror-up operation",
                                           "During insufficiency of battery",
                                           "TTL error",
                                           "(Reserved)",
                                           "A non-CPU lens is mounted and the exposure mode is not M.",
                                           "There is an image whose recording destination is SDRAM.",
                                           "(Reserved)",
                                           "Card is not inserted",
                                           "Capture time passed",
                                           "The shooting mode is EFFECTS",
                                           "The Live view cannot be started when the temperature rises",
                                           "Card protected",
                                           "Card error",
                                           "Card unformatted" };
    QStringList parts;
    // The table has 21 entries, one for each bit from 0 to 20, and must grow with this limit.
    // Higher bits are left out of the text.
    for (int bit = 20; bit >= 0; --bit)
        if (flags & (1u << bit))
            parts << QString::fromLatin1(texts[bit]);
    return parts.join(QLatin1String(", "));
}
