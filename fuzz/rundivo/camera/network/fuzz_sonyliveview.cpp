// Feeds arbitrary bytes, in arbitrary pieces, to the live-view packet reader.
#include "camera/network/zvsonyprotocol.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte sets the size of the pieces the stream arrives in.
    const size_t piece = size_t(data[0]) * 16 + 1;
    QByteArray buffer;
    for (size_t at = 1; at < size; at += piece) {
        const size_t length = std::min(piece, size - at);
        buffer += QByteArray(reinterpret_cast<const char *>(data + at), int(length));
        const qsizetype before = buffer.size();
        const QList<QByteArray> frames = zvSonyCutLiveViewPackets(buffer);
        qsizetype taken = 0;
        for (const QByteArray &frame : frames)
            taken += frame.size();
        if (buffer.size() > before || taken > before)
            std::abort();
    }
    return 0;
}
