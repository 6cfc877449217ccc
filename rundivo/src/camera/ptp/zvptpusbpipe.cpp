/*
 * Carries out the pipe calls of the PTP transport as blocking libusb transfers on a handle that is
 * already open and claimed. Bulk and interrupt calls map to one transfer each, while cancel and
 * device status are class requests on the control pipe. Results go through status(), which reduces
 * libusb's codes to the four the transport tells apart. Two helpers pick the still-image interface
 * out of a device's interface records.
 */
#include "camera/ptp/zvptpusbpipe.h"

#include <QtEndian>

#include <libusb.h>

namespace {

// Class requests of the still-image interface.
constexpr quint8 CancelRequest = 0x64;
constexpr quint8 GetDeviceStatus = 0x67;
constexpr quint16 CancelTransactionCode = 0x4001;

} // namespace

bool zvIsStillImageInterface(const ZvUsbInterfaceRecord &record)
{
    return record.interfaceClass == LIBUSB_CLASS_IMAGE && record.interfaceSubClass == 1 &&
           record.interfaceProtocol == 1;
}

// The first match wins. Interface number 0 is valid, so callers must test for -1, not for zero.
int zvFindStillImageInterface(const QList<ZvUsbInterfaceRecord> &records)
{
    for (const ZvUsbInterfaceRecord &record : records)
        if (zvIsStillImageInterface(record))
            return record.interfaceNumber;
    return -1;
}

// A packet size of at least 1 lets callers divide by it.
ZvPtpUsbPipe::ZvPtpUsbPipe(libusb_device_handle *handle, int interfaceNumber, quint8 bulkOutEndpoint,
                           quint8 bulkInEndpoint, quint8 interruptInEndpoint, int maxPacketSize)
    : m_handle(handle)
    , m_interface(interfaceNumber)
    , m_bulkOut(bulkOutEndpoint)
    , m_bulkIn(bulkInEndpoint)
    , m_interruptIn(interruptInEndpoint)
    , m_maxPacketSize(qMax(1, maxPacketSize))
{
}

// Takes 0 or a negative libusb error. A positive byte count from a control transfer would end up
// as Failed, so those callers test the sign first.
ZvPtpPipe::Status ZvPtpUsbPipe::status(int libusbError)
{
    switch (libusbError) {
    case LIBUSB_SUCCESS: return Status::Ok;
    case LIBUSB_ERROR_TIMEOUT: return Status::Timeout;
    case LIBUSB_ERROR_NO_DEVICE: return Status::NoDevice;
    default: return Status::Failed;
    }
}

ZvPtpPipe::Status ZvPtpUsbPipe::bulkOut(const char *data, int size, int timeoutMs)
{
    // Gives a zero-length packet a valid address, since the transport passes null data with size
    // 0.
    unsigned char empty = 0;
    int sent = 0;
    const int rc = libusb_bulk_transfer(m_handle, m_bulkOut,
                                        size ? reinterpret_cast<unsigned char *>(const_cast<char *>(data)) : &empty,
                                        size, &sent, unsigned(timeoutMs));
    // libusb can report success with fewer bytes sent; passing that on as Ok would leave a gap in
    // the container.
    if (rc == LIBUSB_SUCCESS && sent != size)
        return Status::Failed;
    return status(rc);
}

ZvPtpPipe::Status ZvPtpUsbPipe::bulkIn(char *buffer, int maxSize, int *received, int timeoutMs)
{
    *received = 0;
    // received is filled in on a timeout too, and readSome() relies on that to keep a partial
    // transfer. libusb takes a timeout of 0 as no limit, so callers pass at least 1.
    const int rc = libusb_bulk_transfer(m_handle, m_bulkIn, reinterpret_cast<unsigned char *>(buffer), maxSize,
                                        received, unsigned(timeoutMs));
    return status(rc);
}

ZvPtpPipe::Status ZvPtpUsbPipe::interruptIn(char *buffer, int maxSize, int *received, int timeoutMs)
{
    *received = 0;
    if (!m_interruptIn)
        return Status::Timeout;
    const int rc = libusb_interrupt_transfer(m_handle, m_interruptIn, reinterpret_cast<unsigned char *>(buffer),
                                             maxSize, received, unsigned(timeoutMs));
    return status(rc);
}

ZvPtpPipe::Status ZvPtpUsbPipe::cancelTransaction(quint32 transactionID, int timeoutMs)
{
    // Two bytes of code, then four of transaction id, both little-endian: id 5 is sent as 01 40 05
    // 00 00 00.
    unsigned char data[6];
    qToLittleEndian(CancelTransactionCode, data);
    qToLittleEndian(transactionID, data + 2);
    const int rc =
        libusb_control_transfer(m_handle, LIBUSB_ENDPOINT_OUT | LIBUSB_REQUEST_TYPE_CLASS | LIBUSB_RECIPIENT_INTERFACE,
                                CancelRequest, 0, quint16(m_interface), data, sizeof data, unsigned(timeoutMs));
    // Control transfers return the number of bytes moved, so anything not negative is success.
    return rc < 0 ? status(rc) : Status::Ok;
}

ZvPtpPipe::Status ZvPtpUsbPipe::deviceStatus(quint16 *code, int timeoutMs)
{
    *code = 0;
    unsigned char data[64] = {};
    const int rc =
        libusb_control_transfer(m_handle, LIBUSB_ENDPOINT_IN | LIBUSB_REQUEST_TYPE_CLASS | LIBUSB_RECIPIENT_INTERFACE,
                                GetDeviceStatus, 0, quint16(m_interface), data, sizeof data, unsigned(timeoutMs));
    if (rc < 0)
        return status(rc);
    // The length and the code take two bytes each; a shorter answer holds no complete code.
    if (rc < 4)
        return Status::Failed;
    *code = qFromLittleEndian<quint16>(data + 2);
    // After the length and the code, one 32-bit parameter per halted endpoint.
    const int length = qMin(rc, int(qFromLittleEndian<quint16>(data)));
    // The length the device states is capped by what really came. A length of 12 clears the
    // endpoints at offsets 8 and 4; the address is the low byte of each parameter. A failed clear
    // doesn't change the result.
    for (int at = 4; at + 4 <= length; at += 4)
        libusb_clear_halt(m_handle, data[at]);
    return Status::Ok;
}
