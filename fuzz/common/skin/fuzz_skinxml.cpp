// Feeds arbitrary text as "skin.xml" to the skin reader and writes back what it read.
#include "fuzzskin.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureSkinFuzzApp();
    zvFuzzSkin(QByteArray(reinterpret_cast<const char *>(data), int(size)), nullptr);
    return 0;
}
