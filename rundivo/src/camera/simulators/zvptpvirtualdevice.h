/*
 * Lets code written for a PTP device run against a simulated camera.
 */
#pragma once

#include "camera/ptp/zvptpdevice.h"

// A virtual PTP camera as a device.
class ZvPtpVirtualDevice : public ZvPtpDevice
{
public:
    ZvPtpVirtualDevice(std::shared_ptr<ZvPtpVirtualCamera> camera, QString id);
    QString id() const override { return m_id; }
    QString model() const override;
    ZvResult<std::shared_ptr<ZvPtpPipe>> open() override;
    // Leaves the camera untouched; a later open() finds it as it was.
    void close() override {}
    std::shared_ptr<ZvPtpVirtualCamera> virtualCamera() const override { return m_camera; }

private:
    // Must not be null, since model() and open() dereference it.
    std::shared_ptr<ZvPtpVirtualCamera> m_camera;
    QString m_id;
};
