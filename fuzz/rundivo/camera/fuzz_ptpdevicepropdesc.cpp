// Feeds arbitrary bytes to the DevicePropDesc reader of each kind of setting, then shows the
// values it read.
#include "camera/ptp/zvptpcameraproperty.h"
#include "ptpfuzzcamera.h"

#include <cstdint>
#include <memory>

// Builds one setting of each class on a camera without replies, hands every one the same bytes as
// its description, then formats the values it lists and sets the first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ptpFuzzInit();
    PtpFuzzCamera camera;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Declared after the camera they point to, so they are destroyed before it.
    std::unique_ptr<ZvPtpCameraProperty> settings[] = {
        std::make_unique<ZvPtpCameraProperty>(&camera, 0),
        std::make_unique<ZvPtpCameraPropertyAperature>(&camera, 0x5007),
        std::make_unique<ZvPtpCameraPropertyShutter>(&camera, 0x500D),
        std::make_unique<ZvPtpCameraPropertyWhiteBalance>(&camera, 0x5005),
        std::make_unique<ZvPtpCameraPropertyExposureIndicate>(&camera, 0xD1B1),
    };
    for (auto &setting : settings) {
        setting->updateEnumFromReply(bytes);
        for (const QVariant &v : setting->values())
            setting->valueAsStr(v);
        // With no values listed, value(0) gives an invalid QVariant, so that case is set too.
        setting->setInternalValue(setting->values().value(0));
    }
    return 0;
}
