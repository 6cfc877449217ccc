// Feeds arbitrary bytes to the DeviceInfo reader, with and without settings.
#include "ptpfuzzcamera.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ptpFuzzInit();
    PtpFuzzCamera camera;
    camera.replies.insert(0x1001, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    camera.getDeviceInfo();
    camera.getDeviceProperties();
    return 0;
}
