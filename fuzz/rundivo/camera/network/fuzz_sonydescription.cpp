// Feeds arbitrary bytes to the network cameras' device description reader.
#include "camera/network/zvsonyprotocol.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), int(size));
    const ZvSonyDescription description = zvSonyParseDescription(xml);
    if (!description.valid && (description.hasDevice || !description.friendlyName.isEmpty()))
        std::abort(); // a refused description leaves nothing behind
    return 0;
}
