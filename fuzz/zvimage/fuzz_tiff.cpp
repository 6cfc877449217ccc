// libFuzzer entry point: TIFF reading (tags, metadata, our strip decoder,
// libtiff's paths), the metadata-only probe, and the LZW decoder on its own.
#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/zvimage.h"
#include "formats/tiff/zvimagereaderwritertiff.h"
#include "formats/zvimagemeta.h"
#include "fuzzapp.h"

ZV_FUZZ_MAX_LEN(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureFuzzApp();
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    {
        std::vector<unsigned char> out(1 << 16);
        ZvImageReaderWriterTiff::decode_lzw(bytes, out.data(), int(out.size()));
    }

    ZvImageMeta meta;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterTiff reader(&meta);
        reader.loadMeta(&buffer);
    }

    ZvImage image;
    image.fromData(&bytes, {});
    return 0;
}
