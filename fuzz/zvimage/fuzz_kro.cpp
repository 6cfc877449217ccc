// Feeds arbitrary bytes to the KRO reader and, with a size taken from the
// first bytes, to the headerless raw reader.
#include "core/zvimage.h"
#include "formats/kro/zvimagereaderwriterkro.h"
#include "formats/raw/zvimagereaderwriterraw.h"

#include "fuzzapp.h"
#include <QBuffer>

#include <cstdint>

ZV_FUZZ_MAX_LEN(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureFuzzApp();

    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    {
        ZvImage image;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterKro reader(&image);
        reader.load(&buffer, QSharedPointer<ZvProgress>());
    }
    if (size >= 2) {
        ZvImage image;
        image.m_options["width"] = int(data[0]) - 8;
        image.m_options["height"] = int(data[1]) - 8;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterRaw reader(&image);
        reader.load(&buffer, QSharedPointer<ZvProgress>());
    }
    return 0;
}
