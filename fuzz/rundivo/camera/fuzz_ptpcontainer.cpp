// Feeds arbitrary bytes to the container readers and the PTP string and value readers.
#include "camera/ptp/zvptpcontainers.h"
#include "camera/ptp/zvptpencoding.h"

#include <cstdint>
#include <cstdlib>

// Gives the same bytes to each reader in turn: an accepted container must agree with its own
// parameter count and the input's size, while the string and value readers just have to return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto response = PTPOperationResponse::fromData(bytes)) {
        // The 12-byte header plus at most five 4-byte parameters gives 32 bytes.
        if (response->numberOfParameters() > 5 || bytes.size() < 12 || bytes.size() > 32)
            abort();
        response->description();
    }
    if (const auto event = PTPEvent::fromData(bytes)) {
        if (event->numberOfParameters() > 3 || bytes.size() > 24)
            abort();
    }
    if (const auto request = PTPOperationRequest::fromData(bytes)) {
        if (request->commandBuffer() != bytes.left(12 + 4 * request->numberOfParameters()))
            abort();
    }
    int pos = 0;
    while (pos < bytes.size()) {
        const int before = pos;
        zvReadPtpString(bytes, &pos);
        // A read that moves nothing would repeat forever.
        if (pos == before)
            break;
    }
    for (quint16 type : { 0x0001, 0x0004, 0x0006, 0x0008, 0x0009, 0x000A, 0xFFFF }) {
        // Starts at 0 to 15, possibly past the end: the single byte 0x0F gives 15.
        int p = size > 0 ? data[0] % 16 : 0;
        zvReadPtpVariant(type, bytes, &p);
    }
    return 0;
}
