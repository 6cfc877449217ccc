#include "camera/sdk/zvedssdk.h"

#include "camera/zvcameraenvironment.h"
#include "camera/zvcamerasimulators.h"

namespace {

ZvEdsSdk *s_instance = nullptr;
bool s_chosen = false;

} // namespace

ZvEdsSdk::~ZvEdsSdk() = default;

ZvEdsSdk *ZvEdsSdk::instance() { return s_instance; }

ZvEdsSdk *ZvEdsSdk::choose()
{
    if (s_chosen)
        return s_instance;
    s_chosen = true;
    // Only the simulator is built; without it there is no SDK. It lives for the whole run, as
    // the SDK is never terminated.
    const int cameras = zvCameraEnvironment().simulatedCount(QStringLiteral("sdk"));
    const ZvCameraSimulators &simulators = zvCameraSimulators();
    if (cameras > 0 && simulators.edsSdk) {
        s_instance = simulators.edsSdk(cameras);
        if (s_instance)
            s_instance->EdsInitializeSDK();
    }
    return s_instance;
}
