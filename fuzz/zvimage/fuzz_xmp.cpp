// Feeds arbitrary bytes to the XMP decoder and uses them as the base of an encode.
#include "metadata/xmp/zvimagexmp.h"
#include "metadata/zvimagemetadata.h"

#include "fuzzapp.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureFuzzApp();

    const QByteArray packet(reinterpret_cast<const char *>(data), int(size));
    ZvImageMetadata md;
    if (md.xmp->decode(packet, &md))
        md.xmp->encode(packet, &md);
    ZvImageXmp::decodeGps(QString::fromUtf8(packet.left(64)), nullptr);
    ZvImageXmp::decodeFract(QString::fromUtf8(packet.left(64)), nullptr);
    return 0;
}
