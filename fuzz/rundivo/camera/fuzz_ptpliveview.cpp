// Feeds arbitrary bytes to the live-view frame cut.
#include "ptpfuzzcamera.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>

// Fills in a live-view command by hand and calls its reply handler directly, then works out from
// the emitted frame's length where the reply was cut and checks that place.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ptpFuzzInit();
    PtpFuzzCamera camera;
    // Stays unset unless the signal comes, which tells no frame from an empty one.
    std::optional<QByteArray> emitted;
    QObject::connect(&camera, &ZvCameraControl::newLiveViewImageRaw,
                     [&emitted](const QByteArray &frame) { emitted = frame; });
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    auto *command = new ZvPtpLiveViewCommand(&camera);
    command->responseCode = 0x2001;
    command->replyData = reply;
    command->replyReady();
    // No frame from a short reply; else the frame is the reply's tail from one of the offsets.
    if (reply.size() < ZvPtpLiveViewCommand::MinReplySize) {
        if (emitted)
            abort();
    } else {
        if (!emitted)
            abort();
        // A 1000-byte reply with a 900-byte frame was cut at 100.
        const qsizetype offset = reply.size() - emitted->size();
        const bool marked =
            std::find(std::begin(ZvPtpLiveViewCommand::FrameOffsets), std::end(ZvPtpLiveViewCommand::FrameOffsets),
                      offset) != std::end(ZvPtpLiveViewCommand::FrameOffsets);
        if (!marked && offset != ZvPtpLiveViewCommand::DefaultFrameOffset)
            abort();
        if (*emitted != reply.mid(offset))
            abort();
        // A listed offset counts only where the JPEG start marker stands; the default offset needs
        // none.
        if (marked && !emitted->startsWith("\xFF\xD8"))
            abort();
    }
    // The command never went through ptpCommand, which would have deleted it.
    delete command;
    return 0;
}
