// libFuzzer entry point: JPEG reading (pixels and APP markers with EXIF, XMP,
// ICC and the text block), the metadata-only probe, and writing back.
#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "core/zvimage.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/zvimagemeta.h"
#include "fuzzapp.h"

ZV_FUZZ_MAX_LEN(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureFuzzApp();
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    ZvImageMeta meta;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterJpeg reader(&meta, 90, true);
        reader.loadMeta(&buffer);
    }

    ZvImage image;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ZvImageReaderWriterJpeg reader(&image, 90, true);
    if (reader.load(&buffer, {}) && qint64(image.width()) * image.height() <= 1 << 20) {
        // Whatever was read must write back: metadata blocks are re-encoded.
        QByteArray out;
        QBuffer target(&out);
        target.open(QIODevice::WriteOnly);
        ZvImageReaderWriterJpeg writer(&image, 75, true);
        writer.save(&target, {});
    }
    return 0;
}
