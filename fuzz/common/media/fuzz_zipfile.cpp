// Feeds arbitrary bytes to the ZIP reader; every member it keeps must carry
// data that matches its CRC.
#include "media/zip/zipfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Log lines would only slow the run down.
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)quiet;
    ZipFile zip;
    zip.loadData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const ZipFileEntry &e : zip.entries()) {
        if (zip.getCrc(e.data) != e.crc)
            abort();
    }
    return 0;
}
