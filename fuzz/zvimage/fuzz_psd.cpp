// Feeds arbitrary bytes to the Photoshop reader, to the image-resource
// decoder and to the PackBits decoder.
#include "core/zvimage.h"
#include "formats/psd/zvimagereaderwriterpsb.h"

#include "fuzzapp.h"
#include <QBuffer>

#include <cstdint>
#include <vector>

ZV_FUZZ_MAX_LEN(64 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureFuzzApp();

    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    {
        ZvImage image;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ZvImageReaderWriterPsb reader(&image, 1);
        reader.load(&buffer, QSharedPointer<ZvProgress>());
    }
    {
        ZvImage image(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        ZvImageReaderWriter rw(&image);
        rw.decodeImageResources(bytes);
    }
    // The decoder needs two bytes or more: the first picks the output size, the rest is the packed
    // data.
    if (size > 1) {
        // The size runs from 1 (first byte 0) to 1021 (255 * 4 + 1), so the output is never empty
        // and often too small or too large for the data.
        std::vector<unsigned char> out(data[0] * 4u + 1u);
        unpack(data + 1, out.data(), int(size - 1), int(out.size()));
    }
    return 0;
}
