#include "camera/ptp/zvptpcontainers.h"

#include <QtEndian>

namespace PtpContainer {

std::optional<Header> readHeader(const char *data, qint64 size)
{
    if (!data || size < HeaderSize)
        return std::nullopt;
    Header header;
    header.length = qFromLittleEndian<quint32>(data);
    header.type = qFromLittleEndian<quint16>(data + 4);
    header.code = qFromLittleEndian<quint16>(data + 6);
    header.transactionID = qFromLittleEndian<quint32>(data + 8);
    return header;
}

QByteArray header(quint32 length, quint16 type, quint16 code, quint32 transactionID)
{
    QByteArray bytes(HeaderSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(length, bytes.data());
    qToLittleEndian<quint16>(type, bytes.data() + 4);
    qToLittleEndian<quint16>(code, bytes.data() + 6);
    qToLittleEndian<quint32>(transactionID, bytes.data() + 8);
    return bytes;
}

} // namespace PtpContainer

namespace {

QByteArray paramContainer(quint16 type, quint16 code, quint32 transactionID, const quint32 *params, int count)
{
    QByteArray bytes = PtpContainer::header(quint32(PtpContainer::HeaderSize + 4 * count), type, code, transactionID);
    for (int i = 0; i < count; ++i) {
        char value[4];
        qToLittleEndian<quint32>(params[i], value);
        bytes.append(value, 4);
    }
    return bytes;
}

// Reads a response or event: the declared length must be the bytes received, within the bounds.
template <size_t N>
bool readParamContainer(const QByteArray &data, quint16 type, int maxSize, quint16 &code, quint32 &transactionID,
                        quint16 &count, std::array<quint32, N> &params)
{
    if (data.size() < PtpContainer::HeaderSize || data.size() > maxSize)
        return false;
    const auto header = PtpContainer::readHeader(data.constData(), data.size());
    if (!header || header->type != type || header->length != quint32(data.size()))
        return false;
    code = header->code;
    transactionID = header->transactionID;
    count = quint16(qMin<qsizetype>((data.size() - PtpContainer::HeaderSize) / 4, qsizetype(N)));
    for (int i = 0; i < count; ++i)
        params[size_t(i)] = qFromLittleEndian<quint32>(data.constData() + PtpContainer::HeaderSize + 4 * i);
    return true;
}

QString describe(const char *className, const void *self, const char *codeName, quint16 code, quint32 transactionID,
                 int count, const quint32 *params)
{
    QString text = QStringLiteral("\n%1 <%2>:\n").arg(QLatin1String(className)).arg(quintptr(self), 0, 16);
    text += QStringLiteral("  %1: 0x%2\n")
                .arg(QString::fromLatin1(codeName).leftJustified(20))
                .arg(code, 4, 16, QLatin1Char('0'));
    text += QStringLiteral("  transactionID       : 0x%1\n").arg(transactionID, 8, 16, QLatin1Char('0'));
    text += QStringLiteral("  numberOfParameters  : %1\n").arg(count);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("  parameters          : 0x%1\n")
                    .arg(QStringLiteral("%1").arg(params[i], 8, 16, QLatin1Char('0')).toUpper());
    text += QLatin1Char('\n');
    return text;
}

} // namespace

QByteArray PTPOperationRequest::commandBuffer() const
{
    return paramContainer(PtpContainer::Command, m_code, m_transactionID, m_params.data(), m_count);
}

QString PTPOperationRequest::description() const
{
    return describe("PTPOperationRequest", this, "operationCode", m_code, m_transactionID, m_count, m_params.data());
}

std::optional<PTPOperationRequest> PTPOperationRequest::fromData(const QByteArray &data)
{
    // A host sends whole parameters only.
    if ((data.size() - PtpContainer::HeaderSize) % 4 != 0)
        return std::nullopt;
    PTPOperationRequest request;
    if (!readParamContainer(data, PtpContainer::Command, 32, request.m_code, request.m_transactionID, request.m_count,
                            request.m_params))
        return std::nullopt;
    return request;
}

std::optional<PTPOperationResponse> PTPOperationResponse::fromData(const QByteArray &data)
{
    PTPOperationResponse response;
    if (!readParamContainer(data, PtpContainer::Response, 32, response.m_code, response.m_transactionID,
                            response.m_count, response.m_params))
        return std::nullopt;
    return response;
}

QByteArray PTPOperationResponse::buffer(quint16 code, quint32 transactionID, const QList<quint32> &params)
{
    return paramContainer(PtpContainer::Response, code, transactionID, params.constData(),
                          int(qMin<qsizetype>(params.size(), 5)));
}

QString PTPOperationResponse::description() const
{
    return describe("PTPOperationResponse", this, "responseCode", m_code, m_transactionID, m_count, m_params.data());
}

std::optional<PTPEvent> PTPEvent::fromData(const QByteArray &data)
{
    PTPEvent event;
    if (!readParamContainer(data, PtpContainer::Event, 24, event.m_code, event.m_transactionID, event.m_count,
                            event.m_params))
        return std::nullopt;
    return event;
}

QByteArray PTPEvent::buffer(quint16 code, quint32 transactionID, const QList<quint32> &params)
{
    return paramContainer(PtpContainer::Event, code, transactionID, params.constData(),
                          int(qMin<qsizetype>(params.size(), 3)));
}

QString PTPEvent::description() const
{
    return describe("PTPEvent", this, "eventCode", m_code, m_transactionID, m_count, m_params.data());
}

namespace PTPDataContainer {

QByteArray header(quint16 code, quint32 transactionID, qint64 payloadSize)
{
    const qint64 total = payloadSize + PtpContainer::HeaderSize;
    const quint32 length = total >= qint64(UnknownLength) ? UnknownLength : quint32(total);
    return PtpContainer::header(length, PtpContainer::Data, code, transactionID);
}

QByteArray buffer(quint16 code, quint32 transactionID, const QByteArray &payload)
{
    return header(code, transactionID, payload.size()) + payload;
}

} // namespace PTPDataContainer
