// Feeds arbitrary bytes as a whole ".zvsk" file: archive, "skin.xml" and the media it names.
#include "fuzzskin.h"
#include "media/zip/zipfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureSkinFuzzApp();
    ZipFile archive;
    // Small enough for the fuzzer's memory limit.
    archive.setInflateBudget(64 << 20);
    archive.loadData(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    zvFuzzSkin(archive.getFileData(QStringLiteral("skin.xml")), &archive);
    return 0;
}
