#pragma once

#include "camera/ptp/zvptpdevice.h"

struct libusb_device;
struct libusb_device_handle;

// A still-image interface of a device on the USB bus.
class ZvPtpUsbDevice : public ZvPtpDevice
{
public:
    // Reads the product string without claiming the interface. Takes a reference on device.
    ZvPtpUsbDevice(libusb_device *device, int interfaceNumber);
    ~ZvPtpUsbDevice() override;

    QString id() const override { return m_id; }
    QString model() const override { return m_model; }
    ZvResult<std::shared_ptr<ZvPtpPipe>> open() override;
    void close() override;

    static QString deviceId(libusb_device *device);

private:
    libusb_device *m_device;
    libusb_device_handle *m_handle = nullptr;
    int m_interface;
    bool m_claimed = false;
    QString m_id;
    QString m_model;
};
