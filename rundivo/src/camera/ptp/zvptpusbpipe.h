#pragma once

#include "camera/ptp/zvptppipe.h"

#include <QList>
#include <QString>

struct libusb_context;
struct libusb_device;
struct libusb_device_handle;

// What discovery reads of one interface setting of a device's descriptors.
struct ZvUsbInterfaceRecord
{
    int interfaceNumber = 0;
    quint8 interfaceClass = 0;
    quint8 interfaceSubClass = 0;
    quint8 interfaceProtocol = 0;
};

// A still-image interface: class 6, subclass 1, protocol 1 (PTP).
bool zvIsStillImageInterface(const ZvUsbInterfaceRecord &record);
// The first still-image interface among the records, or -1.
int zvFindStillImageInterface(const QList<ZvUsbInterfaceRecord> &records);

// The pipe of a real device through libusb's synchronous transfers. The calls are checked by
// hand with a real camera only: CI has no USB device.
class ZvPtpUsbPipe : public ZvPtpPipe
{
public:
    // The interface must be claimed; the pipe does not own the handle.
    ZvPtpUsbPipe(libusb_device_handle *handle, int interfaceNumber, quint8 bulkOutEndpoint, quint8 bulkInEndpoint,
                 quint8 interruptInEndpoint, int maxPacketSize);

    int maxPacketSize() const override { return m_maxPacketSize; }
    Status bulkOut(const char *data, int size, int timeoutMs) override;
    Status bulkIn(char *buffer, int maxSize, int *received, int timeoutMs) override;
    Status interruptIn(char *buffer, int maxSize, int *received, int timeoutMs) override;
    Status cancelTransaction(quint32 transactionID, int timeoutMs) override;
    Status deviceStatus(quint16 *code, int timeoutMs) override;

    static Status status(int libusbError);

private:
    libusb_device_handle *m_handle;
    int m_interface;
    quint8 m_bulkOut;
    quint8 m_bulkIn;
    quint8 m_interruptIn;
    int m_maxPacketSize;
};
