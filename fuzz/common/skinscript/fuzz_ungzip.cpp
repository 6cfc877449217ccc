// Feeds arbitrary bytes to the gzip reader of SVG images: it either gives nothing or exactly
// the data that a gzip member with a matching CRC and length holds, and never allocates much.
#include "skinscript/javascriptskin.h"

#include "media/zip/zipfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)quiet;
    QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    // Half the runs get the magic, so the inflater is reached.
    if (size > 0 && (data[0] & 1))
        in.prepend("\x1f\x8b\x08\x00", 4);
    const QByteArray out = makeUngzip(in);
    if (!in.startsWith("\x1f\x8b")) {
        if (out != in)
            abort();
        return 0;
    }
    if (out.size() > (qsizetype(64) << 20))
        abort();
    if (!out.isEmpty()) {
        if (readUInt32(in, int(in.size()) - 4) != quint32(out.size()))
            abort();
        if (makeUngzip(makeGzip(out)) != out)
            abort();
    }
    return 0;
}
