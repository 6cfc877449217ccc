// Feeds arbitrary bytes to the ZIP reader; every member it reads must carry
// data that matches its CRC, and reading stays within the inflate budget.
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
    // Small enough for the fuzzer's memory limit.
    zip.setInflateBudget(64 << 20);
    zip.loadData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (int i = 0; i < zip.entryCount(); ++i) {
        const QByteArray member = zip.fileData(i);
        if ((!member.isEmpty() && zip.getCrc(member) != zip.entries().at(i).crc) ||
            zip.inflatedBytes() > zip.inflateBudget())
            abort();
    }
    return 0;
}
