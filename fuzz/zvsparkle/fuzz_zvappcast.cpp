// Feeds arbitrary bytes to the appcast reader as a feed download would deliver them; a
// release it takes must be newer than the running build and downloadable over https.
#include "zvsparkle/zvappcast.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (qint64 running : { qint64(0), qint64(7000) }) {
        ZvAppcast::Release best;
        QString error;
        if (ZvAppcast::read(bytes, running, &best, &error) == ZvAppcast::Read && best.version != 0) {
            if (best.version <= running || best.shortVersion.isEmpty() ||
                !ZvAppcast::isAllowedAddress(best.downloadUrl))
                __builtin_trap();
        }
    }
    return 0;
}
