#include "camera/ptp/zvptpusbpipe.h"

#include <libusb.h>

bool zvIsStillImageInterface(const ZvUsbInterfaceRecord &record)
{
    return record.interfaceClass == LIBUSB_CLASS_IMAGE && record.interfaceSubClass == 1 &&
           record.interfaceProtocol == 1;
}

int zvFindStillImageInterface(const QList<ZvUsbInterfaceRecord> &records)
{
    for (const ZvUsbInterfaceRecord &record : records)
        if (zvIsStillImageInterface(record))
            return record.interfaceNumber;
    return -1;
}

ZvPtpUsbPipe::ZvPtpUsbPipe(libusb_device_handle *handle, quint8 bulkOutEndpoint, quint8 bulkInEndpoint,
                           quint8 interruptInEndpoint, int maxPacketSize)
    : m_handle(handle)
    , m_bulkOut(bulkOutEndpoint)
    , m_bulkIn(bulkInEndpoint)
    , m_interruptIn(interruptInEndpoint)
    , m_maxPacketSize(qMax(1, maxPacketSize))
{
}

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
    unsigned char empty = 0;
    int sent = 0;
    const int rc = libusb_bulk_transfer(m_handle, m_bulkOut,
                                        size ? reinterpret_cast<unsigned char *>(const_cast<char *>(data)) : &empty,
                                        size, &sent, unsigned(timeoutMs));
    if (rc == LIBUSB_SUCCESS && sent != size)
        return Status::Failed;
    return status(rc);
}

ZvPtpPipe::Status ZvPtpUsbPipe::bulkIn(char *buffer, int maxSize, int *received, int timeoutMs)
{
    *received = 0;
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
