#include "camera/simulators/zvptpvirtualcamera.h"

#include "camera/ptp/zvptpcontainers.h"
#include "camera/ptp/zvptptransport.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

namespace Op {
constexpr quint16 GetDeviceInfo = 0x1001, OpenSession = 0x1002, CloseSession = 0x1003, GetStorageIDs = 0x1004,
                  GetObjectInfo = 0x1008, GetObject = 0x1009, InitiateCapture = 0x100E, GetDevicePropDesc = 0x1014,
                  GetDevicePropValue = 0x1015, SetDevicePropValue = 0x1016, NikonCaptureSdram = 0x90C0,
                  NikonAfDrive = 0x90C1, NikonGetEvent = 0x90C7, NikonDeviceReady = 0x90C8,
                  NikonAfCaptureSdram = 0x90CB, CanonRemoteRelease = 0x910F, CanonSetPropEx = 0x9110,
                  CanonResetUILock = 0x911C, CanonRequestProp = 0x9127, CanonDoAf = 0x9154, NikonStartLiveView = 0x9201,
                  NikonEndLiveView = 0x9202, NikonGetLiveViewImage = 0x9203, NikonMfDrive = 0x9204;
}
namespace Rc {
constexpr quint16 OK = 0x2001, GeneralError = 0x2002, SessionNotOpen = 0x2003, NotSupported = 0x2005,
                  InvalidObjectHandle = 0x2009, PropNotSupported = 0x200A, AccessDenied = 0x200F, DeviceBusy = 0x2019,
                  SessionAlreadyOpen = 0x201E, NotInLiveView = 0xA00B;
}
namespace Ev {
constexpr quint16 ObjectAdded = 0x4002, DevicePropChanged = 0x4006, ObjectAddedInSdram = 0xC101;
}
namespace Type {
constexpr quint16 Int8 = 1, UInt8 = 2, Int16 = 3, UInt16 = 4, UInt32 = 6, String = 0xFFFF;
}

void put8(QByteArray &out, quint8 v) { out.append(char(v)); }
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putString(QByteArray &out, const QString &text)
{
    if (text.isEmpty()) {
        put8(out, 0);
        return;
    }
    const QString part = text.left(254);
    put8(out, quint8(part.size() + 1));
    for (QChar c : part)
        put16(out, c.unicode());
    put16(out, 0);
}
void putCodes(QByteArray &out, const QList<quint16> &codes)
{
    put32(out, quint32(codes.size()));
    for (quint16 c : codes)
        put16(out, c);
}
QByteArray u8(quint8 v) { return QByteArray(1, char(v)); }
QByteArray u16(quint16 v)
{
    QByteArray b;
    put16(b, v);
    return b;
}
QByteArray u32(quint32 v)
{
    QByteArray b;
    put32(b, v);
    return b;
}
QByteArray str(const QString &text)
{
    QByteArray b;
    putString(b, text);
    return b;
}

ZvPtpVirtualCamera::Property enumProperty(quint16 code, quint16 type, bool settable, const QList<QByteArray> &values,
                                          int current)
{
    ZvPtpVirtualCamera::Property p;
    p.code = code;
    p.dataType = type;
    p.settable = settable;
    p.form = 2;
    p.values = values;
    p.defaultValue = values.value(current);
    p.value = values.value(current);
    return p;
}

ZvPtpVirtualCamera::Property rangeProperty(quint16 code, quint16 type, bool settable, const QByteArray &min,
                                           const QByteArray &max, const QByteArray &step, const QByteArray &value)
{
    ZvPtpVirtualCamera::Property p;
    p.code = code;
    p.dataType = type;
    p.settable = settable;
    p.form = 1;
    p.values = { min, max, step };
    p.defaultValue = value;
    p.value = value;
    return p;
}

ZvPtpVirtualCamera::Property plainProperty(quint16 code, quint16 type, bool settable, const QByteArray &value)
{
    ZvPtpVirtualCamera::Property p;
    p.code = code;
    p.dataType = type;
    p.settable = settable;
    p.defaultValue = value;
    p.value = value;
    return p;
}

// Seven segments per digit, drawn with rectangles only, so no font is needed on any thread.
void drawNumber(QPainter &painter, int number, const QRect &area)
{
    static const int segments[10] = { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F };
    const QString digits = QString::number(number);
    const int w = area.width() / qMax(1, int(digits.size())) * 3 / 4;
    const int h = area.height();
    const int t = qMax(2, w / 6);
    for (int i = 0; i < digits.size(); ++i) {
        const int bits = segments[digits.at(i).digitValue()];
        const int x = area.left() + i * w * 4 / 3;
        const int y = area.top();
        const QRect rects[7] = { QRect(x, y, w, t),
                                 QRect(x + w - t, y, t, h / 2),
                                 QRect(x + w - t, y + h / 2, t, h / 2),
                                 QRect(x, y + h - t, w, t),
                                 QRect(x, y + h / 2, t, h / 2),
                                 QRect(x, y, t, h / 2),
                                 QRect(x, y + h / 2 - t / 2, w, t) };
        for (int s = 0; s < 7; ++s)
            if (bits & (1 << s))
                painter.fillRect(rects[s], Qt::white);
    }
}

} // namespace

ZvPtpVirtualCamera::ZvPtpVirtualCamera(Profile profile, int maxPacketSize)
    : m_profile(profile)
    , m_maxPacketSize(maxPacketSize)
{
    setupProfile();
}

ZvPtpVirtualCamera::~ZvPtpVirtualCamera() = default;

QString ZvPtpVirtualCamera::profileKind(Profile profile)
{
    switch (profile) {
    case Profile::Generic: return QStringLiteral("ptp");
    case Profile::Nikon: return QStringLiteral("ptp-nikon");
    case Profile::NikonD200: return QStringLiteral("ptp-nikon-d200");
    case Profile::Canon: return QStringLiteral("ptp-canon");
    }
    return {};
}

void ZvPtpVirtualCamera::setupProfile()
{
    m_operations = { Op::GetDeviceInfo,      Op::OpenSession,       Op::CloseSession,    Op::GetStorageIDs,
                     Op::GetObjectInfo,      Op::GetObject,         Op::InitiateCapture, Op::GetDevicePropDesc,
                     Op::GetDevicePropValue, Op::SetDevicePropValue };
    m_events = { Ev::ObjectAdded, Ev::DevicePropChanged };
    const QList<Property> common = {
        rangeProperty(0x5001, Type::UInt8, false, u8(0), u8(100), u8(1), u8(80)),
        enumProperty(0x5003, Type::String, false, { str(QStringLiteral("6000x4000")) }, 0),
        enumProperty(0x5004, Type::UInt8, true, { u8(1), u8(2), u8(3) }, 2),
        enumProperty(0x5005, Type::UInt16, true, { u16(2), u16(4), u16(5), u16(6), u16(7) }, 0),
        enumProperty(0x5007, Type::UInt16, true, { u16(350), u16(560), u16(800) }, 1),
        plainProperty(0x5008, Type::UInt16, false, u16(5000)),
        enumProperty(0x500D, Type::UInt32, true, { u32(10), u32(40), u32(80), u32(125), u32(250) }, 2),
        enumProperty(0x500E, Type::UInt16, true, { u16(1), u16(2), u16(3), u16(4) }, 0),
        rangeProperty(0x500F, Type::UInt16, true, u16(100), u16(6400), u16(100), u16(200)),
        enumProperty(0x5010, Type::Int16, true, { u16(quint16(-1000)), u16(0), u16(1000) }, 1),
    };
    for (const Property &p : common)
        m_properties.insert(p.code, p);

    switch (m_profile) {
    case Profile::Generic:
        m_manufacturer = QStringLiteral("Rundivo");
        m_model = QStringLiteral("Virtual PTP Camera");
        break;
    case Profile::Nikon:
    case Profile::NikonD200:
        m_manufacturer = QStringLiteral("Nikon Corporation");
        m_model = m_profile == Profile::NikonD200 ? QStringLiteral("D200") : QStringLiteral("Virtual Nikon");
        m_operations << Op::NikonCaptureSdram << Op::NikonAfDrive << Op::NikonGetEvent << Op::NikonDeviceReady
                     << Op::NikonAfCaptureSdram << Op::NikonStartLiveView << Op::NikonEndLiveView
                     << Op::NikonGetLiveViewImage << Op::NikonMfDrive;
        m_events << Ev::ObjectAddedInSdram;
        for (const Property &p :
             { enumProperty(0xD10B, Type::UInt8, true, { u8(0), u8(1) }, 0),
               enumProperty(0xD1A0, Type::UInt8, true, { u8(0), u8(1) }, 0),
               plainProperty(0xD1A2, Type::UInt8, false, u8(0)), plainProperty(0xD1A4, Type::UInt32, false, u32(0)),
               enumProperty(0xD092, Type::UInt8, true, { u8(0), u8(1) }, 0),
               rangeProperty(0xD1B1, Type::Int8, false, u8(quint8(-30)), u8(30), u8(1), u8(0)) })
            m_properties.insert(p.code, p);
        break;
    case Profile::Canon:
        m_manufacturer = QStringLiteral("Canon Inc.");
        m_model = QStringLiteral("Virtual Canon");
        m_operations << Op::CanonRemoteRelease << Op::CanonSetPropEx << Op::CanonResetUILock << Op::CanonRequestProp
                     << Op::CanonDoAf;
        m_properties.insert(0xD1B0, plainProperty(0xD1B0, Type::UInt32, true, u32(0)));
        break;
    }
}

QString ZvPtpVirtualCamera::manufacturer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_manufacturer;
}

QString ZvPtpVirtualCamera::model() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_model;
}

void ZvPtpVirtualCamera::setManufacturer(const QString &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_manufacturer = text;
}

void ZvPtpVirtualCamera::setModel(const QString &text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_model = text;
}

void ZvPtpVirtualCamera::setOperations(const QList<quint16> &codes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_operations = codes;
}

QList<quint16> ZvPtpVirtualCamera::operations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_operations;
}

void ZvPtpVirtualCamera::setProperty(const Property &property)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_properties.insert(property.code, property);
}

void ZvPtpVirtualCamera::removeProperty(quint16 code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_properties.remove(code);
}

QByteArray ZvPtpVirtualCamera::propertyValue(quint16 code) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_properties.value(code).value;
}

ZvPtpVirtualCamera::Property ZvPtpVirtualCamera::property(quint16 code) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_properties.value(code);
}

void ZvPtpVirtualCamera::setFilename(const QString &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_filename = name;
}

void ZvPtpVirtualCamera::setImageSize(qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_imageSize = bytes;
}

void ZvPtpVirtualCamera::setPicture(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_givenPicture = bytes;
    m_pictureShot = 0;
}

int ZvPtpVirtualCamera::shotCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shots;
}

QByteArray ZvPtpVirtualCamera::drawJpeg(int number, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 90));
    {
        QPainter painter(&image);
        drawNumber(painter, number, QRect(width / 8, height / 4, width * 3 / 4, height / 2));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.write(image);
    return bytes;
}

QByteArray ZvPtpVirtualCamera::imageBytes(int shot) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return pictureLocked(shot);
}

QByteArray ZvPtpVirtualCamera::pictureLocked(int shot) const
{
    // The last picture is kept: a download asked again sends the same bytes without drawing.
    if (m_pictureShot == shot && m_pictureSize == m_imageSize)
        return m_picture;
    QByteArray bytes = m_givenPicture.isEmpty() ? drawJpeg(shot, 640, 480) : m_givenPicture;
    // Bytes after the end-of-image marker, as cameras leave them, make the picture as big as asked.
    if (m_imageSize > bytes.size())
        bytes.append(QByteArray(m_imageSize - bytes.size(), '\0'));
    m_pictureShot = shot;
    m_pictureSize = m_imageSize;
    m_picture = bytes;
    return bytes;
}

void ZvPtpVirtualCamera::setLiveViewHeaderSize(int bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_liveViewHeader = bytes;
}

void ZvPtpVirtualCamera::setLiveViewFrameSize(int bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_liveViewFrameSize = bytes;
}

void ZvPtpVirtualCamera::setBusyPolls(int polls)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_busyPolls = polls;
}

void ZvPtpVirtualCamera::setLiveViewProhibition(quint32 bits)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_properties.contains(0xD1A4))
        m_properties[0xD1A4].value = u32(bits);
}

bool ZvPtpVirtualCamera::inLiveView() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_liveView;
}

void ZvPtpVirtualCamera::setResponse(quint16 operation, quint16 response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (response)
        m_responses.insert(operation, response);
    else
        m_responses.remove(operation);
}

void ZvPtpVirtualCamera::setSilent(quint16 operation, bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (silent)
        m_silent.insert(operation);
    else
        m_silent.remove(operation);
}

void ZvPtpVirtualCamera::setDelay(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delayMs = ms;
}

void ZvPtpVirtualCamera::setBusyForever(bool busy)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_busyForever = busy;
}

void ZvPtpVirtualCamera::setHostile(quint16 operation, Hostile kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hostile.insert(operation, kind);
}

void ZvPtpVirtualCamera::unplugAfterDataBytes(qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unplugAfter = bytes;
}

void ZvPtpVirtualCamera::setUnplugLag(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unplugLagMs = ms;
}

void ZvPtpVirtualCamera::unplug()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_unplugged = true;
    }
    m_bulkReady.notify_all();
    m_eventReady.notify_all();
}

void ZvPtpVirtualCamera::externalShot()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        addObjectLocked(!nikonQueue());
    }
    m_eventReady.notify_all();
}

void ZvPtpVirtualCamera::refuseTrigger(int n, quint16 response)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refuseTrigger = n;
    m_refuseResponse = response;
}

int ZvPtpVirtualCamera::triggerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_triggers;
}

void ZvPtpVirtualCamera::setNeverDeliver(bool never)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_neverDeliver = never;
}

void ZvPtpVirtualCamera::raiseEvent(quint16 code, const QList<quint32> &params)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        queueEventLocked(code, params);
    }
    m_eventReady.notify_all();
}

QStringList ZvPtpVirtualCamera::hostErrors() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hostErrors;
}

QList<QByteArray> ZvPtpVirtualCamera::receivedContainers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

QList<quint16> ZvPtpVirtualCamera::receivedOperations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<quint16> codes;
    for (const QByteArray &c : m_received) {
        const auto header = PtpContainer::readHeader(c.constData(), c.size());
        if (header && header->type == PtpContainer::Command)
            codes << header->code;
    }
    return codes;
}

QList<int> ZvPtpVirtualCamera::bulkOutSizes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bulkOutSizes;
}

void ZvPtpVirtualCamera::stallDataAfterBytes(qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stallAfter = bytes;
}

void ZvPtpVirtualCamera::setCancelBusyPolls(int polls)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancelBusyPolls = polls;
}

QList<quint32> ZvPtpVirtualCamera::cancelRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cancels;
}

int ZvPtpVirtualCamera::statusRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statusRequests;
}

ZvPtpPipe::Status ZvPtpVirtualCamera::cancelTransaction(quint32 transactionID, int timeoutMs)
{
    Q_UNUSED(timeoutMs)
    if (m_unplugged)
        return Status::NoDevice;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancels << transactionID;
        // The rest of the transaction is dropped: its data, its response, a half-sent phase.
        m_bulkQueue.clear();
        m_stalled = false;
        m_stallAfter = -1;
        m_incoming.clear();
        m_awaitingZlp = false;
        m_commandOpen = false;
        m_responsePending = false;
        m_eventQueue.insert(m_eventQueue.end(), m_heldEvents.begin(), m_heldEvents.end());
        m_heldEvents.clear();
        m_cancelBusyLeft = m_cancelBusyPolls;
        m_cancelling = true;
    }
    m_eventReady.notify_all();
    return Status::Ok;
}

ZvPtpPipe::Status ZvPtpVirtualCamera::deviceStatus(quint16 *code, int timeoutMs)
{
    Q_UNUSED(timeoutMs)
    *code = 0;
    if (m_unplugged)
        return Status::NoDevice;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_statusRequests;
    if (m_cancelBusyLeft > 0) {
        --m_cancelBusyLeft;
        *code = Rc::DeviceBusy;
        return Status::Ok;
    }
    m_cancelling = false;
    *code = Rc::OK;
    return Status::Ok;
}

void ZvPtpVirtualCamera::clearRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
    m_bulkOutSizes.clear();
    m_hostErrors.clear();
}

ZvPtpPipe::Status ZvPtpVirtualCamera::bulkOut(const char *data, int size, int timeoutMs)
{
    Q_UNUSED(timeoutMs)
    if (m_unplugged)
        return Status::NoDevice;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bulkOutSizes << size;
        if (m_awaitingZlp) {
            m_awaitingZlp = false;
            if (size == 0)
                return Status::Ok;
            m_hostErrors << QStringLiteral("a phase that ended on a packet boundary had no zero-length packet");
        }
        if (size == 0) {
            if (!m_incoming.isEmpty()) {
                m_hostErrors << QStringLiteral("a container ended before its declared length");
                m_incoming.clear();
            }
            return Status::Ok;
        }
        m_incoming.append(data, size);
        const bool transferEnded = size % m_maxPacketSize != 0;
        while (m_incoming.size() >= PtpContainer::HeaderSize) {
            const quint32 length = PtpContainer::readHeader(m_incoming.constData(), m_incoming.size())->length;
            if (length < quint32(PtpContainer::HeaderSize)) {
                m_hostErrors << QStringLiteral("a container declared %1 bytes").arg(length);
                m_incoming.clear();
                break;
            }
            if (quint32(m_incoming.size()) < length)
                break;
            const QByteArray container = m_incoming.left(length);
            m_incoming.remove(0, length);
            if (length % quint32(m_maxPacketSize) == 0)
                m_awaitingZlp = true;
            receive(container);
        }
        if (transferEnded && !m_incoming.isEmpty()) {
            m_hostErrors << QStringLiteral("a container ended before its declared length");
            m_incoming.clear();
        }
    }
    m_bulkReady.notify_all();
    m_eventReady.notify_all();
    return Status::Ok;
}

void ZvPtpVirtualCamera::receive(const QByteArray &container)
{
    m_received << container;
    const auto header = PtpContainer::readHeader(container.constData(), container.size());
    if (header->type == PtpContainer::Command) {
        const auto request = PTPOperationRequest::fromData(container);
        if (!request) {
            m_hostErrors << QStringLiteral("a malformed command of %1 bytes").arg(container.size());
            return;
        }
        if (m_commandOpen || m_responsePending)
            m_hostErrors << QStringLiteral("command 0x%1 before the response of the former one")
                                .arg(request->operationCode(), 4, 16, QLatin1Char('0'));
        if (m_cancelling)
            m_hostErrors << QStringLiteral("command 0x%1 before the device was ready after a cancel")
                                .arg(request->operationCode(), 4, 16, QLatin1Char('0'));
        QList<quint32> params;
        for (int i = 0; i < request->numberOfParameters(); ++i)
            params << request->parameter(i);
        const quint32 tid = request->transactionID();
        if (request->operationCode() == Op::OpenSession) {
            if (params.isEmpty() || params.first() == 0)
                m_hostErrors << QStringLiteral("OpenSession without a SessionID");
            if (tid != 0)
                m_hostErrors << QStringLiteral("OpenSession at transaction id %1").arg(tid);
            m_lastTransactionID = 0;
        } else if (m_sessionOpen) {
            const quint32 expected = ZvPtpTransport::nextTransactionID(m_lastTransactionID);
            if (tid != expected)
                m_hostErrors << QStringLiteral("transaction id %1 where %2 was due").arg(tid).arg(expected);
            m_lastTransactionID = tid;
        }
        static const QSet<quint16> dataOut = { Op::SetDevicePropValue, Op::CanonSetPropEx };
        if (dataOut.contains(request->operationCode())) {
            m_commandOpen = true;
            m_openCode = request->operationCode();
            m_openTransaction = tid;
            m_openParams = params;
            return;
        }
        runCommand(request->operationCode(), tid, params, {});
        return;
    }
    if (header->type == PtpContainer::Data) {
        if (!m_commandOpen) {
            m_hostErrors << QStringLiteral("a data phase without a command");
            return;
        }
        m_commandOpen = false;
        if (header->code != m_openCode || header->transactionID != m_openTransaction)
            m_hostErrors << QStringLiteral("a data phase for another transaction");
        runCommand(m_openCode, m_openTransaction, m_openParams, container.mid(PtpContainer::HeaderSize));
        return;
    }
    m_hostErrors << QStringLiteral("a container of type %1 from the host").arg(header->type);
}

void ZvPtpVirtualCamera::runCommand(quint16 code, quint32 transactionID, const QList<quint32> &params,
                                    const QByteArray &data)
{
    if (m_silent.contains(code))
        return;
    QByteArray replyData;
    QList<quint32> replyParams;
    quint16 response = 0;
    if (!m_sessionOpen && code != Op::GetDeviceInfo && code != Op::OpenSession)
        response = Rc::SessionNotOpen;
    else if (m_responses.contains(code))
        response = m_responses.value(code);
    else {
        m_inCommand = true;
        response = handle(code, params, data, replyData, replyParams);
        m_inCommand = false;
    }
    queueAnswer(code, transactionID, response, replyParams, replyData);
}

bool ZvPtpVirtualCamera::isCaptureOperation(quint16 code) const
{
    return code == Op::InitiateCapture || code == Op::NikonCaptureSdram || code == Op::NikonAfCaptureSdram ||
           code == Op::CanonRemoteRelease;
}

quint16 ZvPtpVirtualCamera::handle(quint16 code, const QList<quint32> &params, const QByteArray &data,
                                   QByteArray &replyData, QList<quint32> &replyParams)
{
    Q_UNUSED(replyParams)
    if (!m_operations.contains(code))
        return Rc::NotSupported;
    const quint32 p1 = params.value(0);
    if (isCaptureOperation(code)) {
        ++m_triggers;
        if (m_triggers == m_refuseTrigger)
            return m_refuseResponse;
        if (!m_neverDeliver)
            addObjectLocked(!(nikonQueue() && code != Op::InitiateCapture));
        return Rc::OK;
    }
    switch (code) {
    case Op::GetDeviceInfo: replyData = deviceInfoLocked(); return Rc::OK;
    case Op::OpenSession:
        if (m_sessionOpen)
            return Rc::SessionAlreadyOpen;
        m_sessionOpen = true;
        return Rc::OK;
    case Op::CloseSession:
        m_sessionOpen = false;
        m_liveView = false;
        return Rc::OK;
    case Op::GetStorageIDs:
        put32(replyData, 1);
        put32(replyData, 0x00010001);
        return Rc::OK;
    case Op::GetObjectInfo: {
        if (!m_objects.contains(p1))
            return Rc::InvalidObjectHandle;
        const int shot = m_objects.value(p1);
        const qint64 size = qMax<qint64>(m_imageSize, 1);
        put32(replyData, 0x00010001);
        put16(replyData, 0x3801);
        put16(replyData, 0);
        put32(replyData, quint32(qMin<qint64>(size, 0xFFFFFFFF)));
        put16(replyData, 0);
        for (int i = 0; i < 6; ++i)
            put32(replyData, 0);
        put32(replyData, 0);
        put16(replyData, 0);
        put32(replyData, 0);
        put32(replyData, quint32(shot));
        putString(replyData, m_filename.contains(QLatin1String("%1")) ? m_filename.arg(shot, 4, 10, QLatin1Char('0'))
                                                                      : m_filename);
        putString(replyData, QStringLiteral("20260101T120000"));
        putString(replyData, QStringLiteral("20260101T120000"));
        putString(replyData, QString());
        return Rc::OK;
    }
    case Op::GetObject: {
        if (!m_objects.contains(p1))
            return Rc::InvalidObjectHandle;
        replyData = pictureLocked(m_objects.value(p1));
        return Rc::OK;
    }
    case Op::GetDevicePropDesc:
        if (!m_properties.contains(quint16(p1)))
            return Rc::PropNotSupported;
        replyData = propDescLocked(m_properties.value(quint16(p1)));
        return Rc::OK;
    case Op::GetDevicePropValue:
        if (!m_properties.contains(quint16(p1)))
            return Rc::PropNotSupported;
        replyData = m_properties.value(quint16(p1)).value;
        return Rc::OK;
    case Op::SetDevicePropValue: {
        if (!m_properties.contains(quint16(p1)))
            return Rc::PropNotSupported;
        Property &p = m_properties[quint16(p1)];
        if (!p.settable)
            return Rc::AccessDenied;
        p.value = data;
        if (p.code == 0xD1A2)
            m_liveView = data == u8(1);
        queueEventLocked(Ev::DevicePropChanged, { p1 });
        return Rc::OK;
    }
    case Op::CanonSetPropEx: {
        if (data.size() < 12)
            return Rc::GeneralError;
        const quint16 prop = quint16(qFromLittleEndian<quint32>(data.constData() + 4));
        const quint32 value = qFromLittleEndian<quint32>(data.constData() + 8);
        if (!m_properties.contains(prop))
            return Rc::PropNotSupported;
        Property &p = m_properties[prop];
        p.value = u32(value).left(qMax<qsizetype>(1, p.value.size()));
        if (prop == 0xD1B0)
            m_liveView = value == 2;
        queueEventLocked(Ev::DevicePropChanged, { prop });
        return Rc::OK;
    }
    case Op::CanonRequestProp: {
        if (!m_properties.contains(quint16(p1)))
            return Rc::PropNotSupported;
        QByteArray value = m_properties.value(quint16(p1)).value.left(4);
        value.append(QByteArray(4 - value.size(), '\0'));
        replyData = value + u32(0);
        return Rc::OK;
    }
    case Op::NikonGetEvent:
        put16(replyData, quint16(m_nikonEvents.size()));
        for (const auto &event : std::as_const(m_nikonEvents)) {
            put16(replyData, event.first);
            put32(replyData, event.second);
        }
        m_nikonEvents.clear();
        return Rc::OK;
    case Op::NikonDeviceReady:
        if (m_busyForever)
            return Rc::DeviceBusy;
        if (m_busyLeft > 0) {
            --m_busyLeft;
            return Rc::DeviceBusy;
        }
        return Rc::OK;
    case Op::NikonStartLiveView:
        if (m_properties.value(0xD1A4).value != u32(0))
            return Rc::NotInLiveView;
        m_liveView = true;
        m_busyLeft = m_busyPolls;
        m_properties[0xD1A2].value = u8(1);
        return Rc::OK;
    case Op::NikonEndLiveView:
        m_liveView = false;
        m_properties[0xD1A2].value = u8(0);
        return Rc::OK;
    case Op::NikonGetLiveViewImage: {
        if (!m_liveView)
            return Rc::NotInLiveView;
        replyData = QByteArray(m_liveViewHeader, '\0');
        replyData += drawJpeg(++m_frames, 320, 240);
        if (m_liveViewFrameSize > replyData.size())
            replyData.append(QByteArray(m_liveViewFrameSize - replyData.size(), '\0'));
        return Rc::OK;
    }
    default: return Rc::OK;
    }
}

void ZvPtpVirtualCamera::addObjectLocked(bool viaInterrupt)
{
    ++m_shots;
    const quint32 handle = 0x10000u + quint32(m_shots);
    m_objects.insert(handle, m_shots);
    if (viaInterrupt)
        queueEventLocked(Ev::ObjectAdded, { handle });
    else
        m_nikonEvents << qMakePair(Ev::ObjectAddedInSdram, handle);
}

void ZvPtpVirtualCamera::queueEventLocked(quint16 code, const QList<quint32> &params)
{
    // A Nikon reports changes through its event queue; the others on the interrupt pipe.
    if (code == Ev::DevicePropChanged && nikonQueue()) {
        m_nikonEvents << qMakePair(code, params.value(0));
        return;
    }
    // What a command raises follows its response.
    if (m_inCommand)
        m_heldEvents.push_back(PTPEvent::buffer(code, 0, params));
    else
        m_eventQueue.push_back(PTPEvent::buffer(code, 0, params));
}

void ZvPtpVirtualCamera::queueAnswer(quint16 code, quint32 transactionID, quint16 response,
                                     const QList<quint32> &replyParams, const QByteArray &replyData)
{
    const Hostile none = Hostile(-1);
    const Hostile hostile = m_hostile.value(code, none);
    m_hostile.remove(code);
    m_responsePending = true;
    if (!replyData.isEmpty()) {
        if (hostile == Hostile::DeclaredLength4GiB)
            queueMessage(PtpContainer::header(0xFFFFFFFFu, PtpContainer::Data, code, transactionID), true, replyData);
        else if (hostile == Hostile::ShortDataSet)
            queueMessage(PTPDataContainer::buffer(code, transactionID, replyData.left(replyData.size() / 2)), true);
        else
            queueMessage(PTPDataContainer::header(code, transactionID, replyData.size()), true, replyData);
    }
    QByteArray answer = PTPOperationResponse::buffer(response, transactionID, replyParams);
    switch (hostile) {
    case Hostile::WrongType: answer = PtpContainer::header(12, PtpContainer::Event, response, transactionID); break;
    case Hostile::Length33:
        answer = PtpContainer::header(33, PtpContainer::Response, response, transactionID) + QByteArray(21, '\0');
        break;
    case Hostile::LengthBelow12:
        answer = PtpContainer::header(8, PtpContainer::Response, response, transactionID);
        break;
    case Hostile::WrongTransactionID:
        queueMessage(PTPOperationResponse::buffer(Rc::GeneralError, transactionID + 1000), false);
        break;
    default: break;
    }
    queueMessage(answer, false);
}

void ZvPtpVirtualCamera::queueMessage(const QByteArray &bytes, bool dataPhase, const QByteArray &body)
{
    Message message;
    message.bytes = bytes;
    message.body = body;
    message.dataPhase = dataPhase;
    message.readyAt = Clock::now() + std::chrono::milliseconds(m_delayMs);
    m_bulkQueue.push_back(std::move(message));
}

ZvPtpPipe::Status ZvPtpVirtualCamera::bulkIn(char *buffer, int maxSize, int *received, int timeoutMs)
{
    *received = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    // A transfer under way when the device leaves fails only after the lag.
    const auto lostMidway = [this, &lock] {
        const int lag = m_unplugLagMs;
        lock.unlock();
        m_eventReady.notify_all();
        if (lag > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(lag));
        return Status::NoDevice;
    };
    if (m_unplugged)
        return Status::NoDevice;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (m_unplugged)
            return lostMidway();
        const auto now = Clock::now();
        if (!m_stalled && !m_bulkQueue.empty() && m_bulkQueue.front().readyAt <= now)
            break;
        if (now >= deadline)
            return Status::Timeout;
        const auto until = m_bulkQueue.empty() ? deadline : qMin(deadline, m_bulkQueue.front().readyAt);
        m_bulkReady.wait_until(lock, until);
    }
    if (maxSize % m_maxPacketSize != 0)
        m_hostErrors << QStringLiteral("a bulk-in buffer of %1 bytes, not whole packets").arg(maxSize);

    Message &message = m_bulkQueue.front();
    const qint64 remaining = message.size() - message.offset;
    qint64 count = qMin<qint64>(remaining, maxSize);
    Status status = Status::Ok;
    if (message.dataPhase && m_stallAfter >= 0) {
        count = qMin(count, m_stallAfter);
        m_stallAfter -= count;
        if (m_stallAfter == 0) {
            m_stallAfter = -1;
            m_stalled = true;
        }
    }
    if (message.dataPhase && m_unplugAfter >= 0) {
        if (count > m_unplugAfter) {
            count = m_unplugAfter;
            status = Status::NoDevice;
        }
        m_unplugAfter -= count;
    }
    for (qint64 copied = 0; copied < count;) {
        const qint64 at = message.offset + copied;
        const bool inHead = at < message.bytes.size();
        const char *from =
            inHead ? message.bytes.constData() + at : message.body.constData() + (at - message.bytes.size());
        const qint64 part = qMin(count - copied, inHead ? message.bytes.size() - at : message.size() - at);
        std::memcpy(buffer + copied, from, size_t(part));
        copied += part;
    }
    message.offset += count;
    *received = int(count);
    if (status == Status::NoDevice) {
        m_unplugged = true;
        m_unplugAfter = -1;
        return lostMidway();
    }
    if (message.offset < message.size())
        return Status::Ok;
    // The whole container went: a zero-length packet follows one that filled its last packet,
    // inside this transfer when there is room, else as the next transfer.
    const bool boundary = message.size() % m_maxPacketSize == 0;
    if (boundary && remaining != 0 && count == maxSize) {
        message.zlpPending = true;
        return Status::Ok;
    }
    const bool response = !message.dataPhase;
    m_bulkQueue.pop_front();
    if (response && m_bulkQueue.empty()) {
        m_responsePending = false;
        const bool held = !m_heldEvents.empty();
        m_eventQueue.insert(m_eventQueue.end(), m_heldEvents.begin(), m_heldEvents.end());
        m_heldEvents.clear();
        if (held) {
            lock.unlock();
            m_eventReady.notify_all();
        }
    }
    return Status::Ok;
}

ZvPtpPipe::Status ZvPtpVirtualCamera::interruptIn(char *buffer, int maxSize, int *received, int timeoutMs)
{
    *received = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_unplugged && m_eventQueue.empty()) {
        if (m_eventReady.wait_until(lock, deadline) == std::cv_status::timeout)
            break;
    }
    if (m_unplugged)
        return Status::NoDevice;
    if (m_eventQueue.empty())
        return Status::Timeout;
    const QByteArray event = m_eventQueue.front();
    m_eventQueue.pop_front();
    const int count = int(qMin<qsizetype>(event.size(), maxSize));
    std::memcpy(buffer, event.constData(), size_t(count));
    *received = count;
    return Status::Ok;
}

QByteArray ZvPtpVirtualCamera::deviceInfoLocked() const
{
    QByteArray out;
    put16(out, 100);
    const bool nikon = nikonQueue();
    put32(out, nikon ? 0x0A : (m_profile == Profile::Canon ? 0x0B : 0x06));
    put16(out, 100);
    putString(out, nikon ? QStringLiteral("Nikon PTP Extensions") : QStringLiteral("microsoft.com: 1.0"));
    put16(out, 0);
    putCodes(out, m_operations);
    putCodes(out, m_events);
    putCodes(out, m_properties.keys());
    putCodes(out, { 0x3801 });
    putCodes(out, { 0x3801, 0x3000 });
    putString(out, m_manufacturer);
    putString(out, m_model);
    putString(out, QStringLiteral("V1.00"));
    putString(out, QStringLiteral("0001234"));
    return out;
}

QByteArray ZvPtpVirtualCamera::propDescLocked(const Property &property) const
{
    QByteArray out;
    put16(out, property.code);
    put16(out, property.dataType);
    put8(out, property.settable ? 1 : 0);
    out += property.defaultValue;
    out += property.value;
    put8(out, property.form);
    if (property.form == 1) {
        for (const QByteArray &v : property.values)
            out += v;
    } else if (property.form == 2) {
        put16(out, quint16(property.values.size()));
        for (const QByteArray &v : property.values)
            out += v;
    }
    return out;
}
