// Feeds arbitrary bytes to a Nikon camera's GetEvent reader.
#include "ptpfuzzcamera.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ptpFuzzInit();
    PtpFuzzCamera camera;
    // A device information with InitiateCaptureRecInSdram makes the camera a Nikon.
    camera.replies.insert(
        0x1001, QByteArray::fromHex("6400060000006400000000010000c090000000000000000000000000000000000000000000"));
    camera.getDeviceInfo();
    camera.replies.insert(0x90C7, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    camera.setQueueNewImages(true);
    camera.pollEvents();
    return 0;
}
