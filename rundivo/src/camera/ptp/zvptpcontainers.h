#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The containers of PTP over USB (ISO 15740): every field little-endian, a 12-byte header of
// length, type, code and transaction id, then parameters or a data payload.
namespace PtpContainer {
enum Type : quint16 { Command = 1, Data = 2, Response = 3, Event = 4 };
constexpr int HeaderSize = 12;

struct Header
{
    quint32 length = 0;
    quint16 type = 0;
    quint16 code = 0;
    quint32 transactionID = 0;
};

// The header at the start of data; none when fewer than 12 bytes are there.
std::optional<Header> readHeader(const char *data, qint64 size);
QByteArray header(quint32 length, quint16 type, quint16 code, quint32 transactionID);
} // namespace PtpContainer

// An operation request (command block). At most five parameters.
class PTPOperationRequest
{
public:
    quint16 operationCode() const { return m_code; }
    void setOperationCode(quint16 code) { m_code = code; }
    quint32 transactionID() const { return m_transactionID; }
    void setTransactionID(quint32 id) { m_transactionID = id; }
    quint16 numberOfParameters() const { return m_count; }
    void setNumberOfParameters(quint16 count) { m_count = count > 5 ? 5 : count; }
    quint32 parameter(int index) const { return m_params.at(size_t(index)); }
    void setParameter(int index, quint32 value) { m_params.at(size_t(index)) = value; }
    quint32 parameter1() const { return m_params[0]; }
    quint32 parameter2() const { return m_params[1]; }
    quint32 parameter3() const { return m_params[2]; }
    quint32 parameter4() const { return m_params[3]; }
    quint32 parameter5() const { return m_params[4]; }
    void setParameter1(quint32 value) { m_params[0] = value; }
    void setParameter2(quint32 value) { m_params[1] = value; }
    void setParameter3(quint32 value) { m_params[2] = value; }
    void setParameter4(quint32 value) { m_params[3] = value; }
    void setParameter5(quint32 value) { m_params[4] = value; }

    QByteArray commandBuffer() const;
    QString description() const;

    // A request the device side received; none unless it is a well-formed command block.
    static std::optional<PTPOperationRequest> fromData(const QByteArray &data);

private:
    quint16 m_code = 0;
    quint32 m_transactionID = 0;
    quint16 m_count = 0;
    std::array<quint32, 5> m_params = {};
};

// An operation response: type 3, 12 to 32 bytes, its declared length the bytes received.
class PTPOperationResponse
{
public:
    static std::optional<PTPOperationResponse> fromData(const QByteArray &data);
    // Builds a response container, as a device sends it.
    static QByteArray buffer(quint16 code, quint32 transactionID, const QList<quint32> &params = {});

    quint16 responseCode() const { return m_code; }
    quint32 transactionID() const { return m_transactionID; }
    quint16 numberOfParameters() const { return m_count; }
    quint32 parameter(int index) const { return m_params.at(size_t(index)); }
    quint32 parameter1() const { return m_params[0]; }
    quint32 parameter2() const { return m_params[1]; }
    quint32 parameter3() const { return m_params[2]; }
    quint32 parameter4() const { return m_params[3]; }
    quint32 parameter5() const { return m_params[4]; }
    QString description() const;

private:
    quint16 m_code = 0;
    quint32 m_transactionID = 0;
    quint16 m_count = 0;
    std::array<quint32, 5> m_params = {};
};

// An event: type 4, 12 to 24 bytes, its declared length the bytes received; at most three
// parameters.
class PTPEvent
{
public:
    static std::optional<PTPEvent> fromData(const QByteArray &data);
    static QByteArray buffer(quint16 code, quint32 transactionID, const QList<quint32> &params = {});

    quint16 eventCode() const { return m_code; }
    quint32 transactionID() const { return m_transactionID; }
    quint16 numberOfParameters() const { return m_count; }
    quint32 parameter1() const { return m_params[0]; }
    quint32 parameter2() const { return m_params[1]; }
    quint32 parameter3() const { return m_params[2]; }
    QString description() const;

private:
    quint16 m_code = 0;
    quint32 m_transactionID = 0;
    quint16 m_count = 0;
    std::array<quint32, 3> m_params = {};
};

// The data block (type 2) of a data phase. A payload too long for the length field declares
// 0xFFFFFFFF, and the phase then ends with the transfer.
namespace PTPDataContainer {
constexpr quint32 UnknownLength = 0xFFFFFFFFu;
QByteArray header(quint16 code, quint32 transactionID, qint64 payloadSize);
QByteArray buffer(quint16 code, quint32 transactionID, const QByteArray &payload);
} // namespace PTPDataContainer
