// Feeds arbitrary bytes to the PNG reader (pixels and metadata only) and
// writes back what it could read.
#include "core/zvimage.h"
#include "formats/png/zvimagereaderwriterpng.h"

#include "fuzzapp.h"
#include <QBuffer>

#include <cstdint>

ZV_FUZZ_MAX_LEN(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureFuzzApp();

    // Both passes below read this one copy of the input, each through its own buffer that starts
    // at position 0.
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    {
        ZvImage image;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterPng reader(&image);
        // Writing back is limited to fewer than 65536 pixels: 255 x 256 is written, 256 x 256 is
        // not. Widening to qint64 first keeps the product of large header sizes from overflowing
        // int.
        if (reader.load(&buffer, QSharedPointer<ZvProgress>()) && qint64(image.width()) * image.height() < 65536) {
            QByteArray out;
            QBuffer target(&out);
            target.open(QIODevice::WriteOnly);
            ZvImageReaderWriterPng writer(&image);
            writer.save(&target, QSharedPointer<ZvProgress>());
        }
    }
    {
        ZvImage image;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterPng reader(&image);
        reader.loadMeta(&buffer);
    }
    return 0;
}
