#pragma once

#include "camera/ptp/zvptppipe.h"
#include "system/zvresult.h"

#include <QString>

#include <memory>

class ZvPtpVirtualCamera;

// One PTP device on the bus: what the camera list knows of it before a session, and the way to
// its pipe. open() claims the device for this program; close() lets other programs have it.
class ZvPtpDevice
{
public:
    virtual ~ZvPtpDevice() = default;
    // Identifies the device on the bus while it stays attached.
    virtual QString id() const = 0;
    virtual QString model() const = 0;
    virtual ZvResult<std::shared_ptr<ZvPtpPipe>> open() = 0;
    virtual void close() = 0;
    // The simulated camera behind the device, or null for real hardware.
    virtual std::shared_ptr<ZvPtpVirtualCamera> virtualCamera() const { return nullptr; }
};
