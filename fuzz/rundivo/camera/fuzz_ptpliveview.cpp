// Feeds arbitrary bytes to the live-view frame cut.
#include "ptpfuzzcamera.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ptpFuzzInit();
    PtpFuzzCamera camera;
    qsizetype emitted = -1;
    QObject::connect(&camera, &ZvCameraControl::newLiveViewImageRaw,
                     [&emitted](const QByteArray &frame) { emitted = frame.size(); });
    auto *command = new ZvPtpLiveViewCommand(&camera);
    command->responseCode = 0x2001;
    command->replyData = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    command->replyReady();
    if (size < 601 ? emitted != -1 : (emitted < qsizetype(size) - 512 || emitted > qsizetype(size) - 64))
        abort();
    delete command;
    return 0;
}
