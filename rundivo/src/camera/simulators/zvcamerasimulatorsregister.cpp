// Puts this library's simulators in the camera back-ends' table as the program starts. Programs
// link the library whole (zv_link_simulators), so this file is in every program that names it.
#include "camera/simulators/zvedssdksimulator.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/simulators/zvptpvirtualdevice.h"
#include "camera/simulators/zvsonycamerasimulator.h"
#include "camera/zvcamerasimulators.h"

namespace {

const QList<ZvPtpVirtualCamera::Profile> &profiles()
{
    static const QList<ZvPtpVirtualCamera::Profile> all = { ZvPtpVirtualCamera::Profile::Generic,
                                                            ZvPtpVirtualCamera::Profile::Nikon,
                                                            ZvPtpVirtualCamera::Profile::NikonD200,
                                                            ZvPtpVirtualCamera::Profile::Canon };
    return all;
}

std::unique_ptr<ZvPtpDevice> ptpDevice(const QString &kind, int number)
{
    for (ZvPtpVirtualCamera::Profile profile : profiles()) {
        if (ZvPtpVirtualCamera::profileKind(profile) != kind)
            continue;
        const QString id = QStringLiteral("virtual-%1-%2").arg(kind).arg(number);
        return std::make_unique<ZvPtpVirtualDevice>(std::make_shared<ZvPtpVirtualCamera>(profile), id);
    }
    return nullptr;
}

QObject *networkCamera(QObject *parent, QByteArray *usn, QUrl *description)
{
    auto *simulator = new ZvSonyCameraSimulator(parent);
    if (!simulator->start()) {
        delete simulator;
        return nullptr;
    }
    *usn = simulator->usn();
    *description = simulator->descriptionUrl();
    return simulator;
}

[[maybe_unused]] const bool registered = [] {
    ZvCameraSimulators &table = zvCameraSimulators();
    for (ZvPtpVirtualCamera::Profile profile : profiles())
        table.ptpKinds << ZvPtpVirtualCamera::profileKind(profile);
    table.ptpDevice = ptpDevice;
    table.edsSdk = [](int cameras) -> ZvEdsSdk * { return new ZvEdsSdkSimulator(cameras); };
    table.networkCamera = networkCamera;
    return true;
}();

} // namespace
