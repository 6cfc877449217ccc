/*
 * Couples a USB PTP camera control to a virtual camera in memory. Tests drive the control through
 * camera, and steer and inspect the other end through device. open() comes first; settled() is of
 * use after the control has been asked for its device properties.
 */
#pragma once

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/ptp/zvptpcameraproperty.h"
#include "camera/ptp/zvptpcontainers.h"
#include "camera/ptp/zvptpdevice.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/simulators/zvptpvirtualdevice.h"

#include <QPointer>
#include <QTest>

#include <memory>

// A USB PTP camera over a virtual camera, with short waits.
struct PtpRig
{
    explicit PtpRig(ZvPtpVirtualCamera::Profile profile = ZvPtpVirtualCamera::Profile::Generic)
        : device(std::make_shared<ZvPtpVirtualCamera>(profile))
        , camera(new ZvPtpCameraControlUsb(std::make_unique<ZvPtpVirtualDevice>(device, QStringLiteral("rig"))))
    {
        camera->setTimeouts(2000, 500);
        camera->setLiveViewReadyPolls(50, 5);
    }
    // An unplugged control may be deleted before the rig goes. The QPointer is null by then, and
    // the delete does nothing.
    ~PtpRig() { delete camera.data(); }

    bool open()
    {
        if (!camera->openSession())
            return false;
        return QTest::qWaitFor([this] { return camera->sessionReady(); }, 2000);
    }

    // Waits until every setting has read its description and value.
    bool settled()
    {
        return QTest::qWaitFor(
            [this] {
                // An empty list counts as not settled, so without getDeviceProperties() beforehand
                // this waits its full 5 seconds and fails.
                const auto settings = camera->settings();
                for (ZvPtpCameraProperty *p : settings)
                    if (!p->value().isValid())
                        return false;
                return !settings.isEmpty();
            },
            5000);
    }

    // The data phase the camera received for the last command with this code.
    QByteArray lastDataOut(quint16 code) const
    {
        const QList<QByteArray> received = device->receivedContainers();
        // Goes from the newest container back, so a repeated command gives its latest data.
        for (int i = int(received.size()) - 1; i >= 0; --i) {
            const auto header = PtpContainer::readHeader(received.at(i).constData(), received.at(i).size());
            if (header->type == PtpContainer::Data && header->code == code)
                return received.at(i).mid(PtpContainer::HeaderSize);
        }
        return {};
    }

    int count(quint16 code) const { return int(device->receivedOperations().count(code)); }

    // Has to stand before camera: members are initialised in this order, and the camera's
    // initialiser uses device.
    std::shared_ptr<ZvPtpVirtualCamera> device;
    QPointer<ZvPtpCameraControlUsb> camera;
};
