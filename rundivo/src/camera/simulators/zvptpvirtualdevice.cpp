/*
 * Wraps one shared virtual camera as a device and hands that camera out as the pipe, until it is
 * unplugged.
 */
#include "camera/simulators/zvptpvirtualdevice.h"

#include "camera/simulators/zvptpvirtualcamera.h"

ZvPtpVirtualDevice::ZvPtpVirtualDevice(std::shared_ptr<ZvPtpVirtualCamera> camera, QString id)
    : m_camera(std::move(camera))
    , m_id(std::move(id))
{
}

QString ZvPtpVirtualDevice::model() const { return m_camera->model(); }

ZvResult<std::shared_ptr<ZvPtpPipe>> ZvPtpVirtualDevice::open()
{
    if (m_camera->isUnplugged())
        return ZvError(QStringLiteral("The camera is no longer connected."));
    // Each open gives the same object, so its state carries over.
    return std::shared_ptr<ZvPtpPipe>(m_camera);
}
