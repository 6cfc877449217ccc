// Feeds arbitrary bytes to the EXIF directory reader, the mapping and the in-place writer.
#include "metadata/exif/zvexifmapping.h"
#include "metadata/exif/zvtiffifd.h"
#include "metadata/zvimagemetadata.h"

#include "fuzzapp.h"
#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvEnsureFuzzApp();

    const QByteArray block(reinterpret_cast<const char *>(data), int(size));
    ZvImageMetadata md;
    ZvExifMapping::decode(block, &md);
    if (md.ifd0) {
        md.ifd0->getWhitepoint();
        md.ifd0->getOrientation();
        md.ifd0->debugList();
    }
    const QByteArray out = ZvExifMapping::encode(&md, QSize(64, 48), [] {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::gray);
        return img;
    });
    if (out.size() != block.size())
        std::abort(); // edits in place must never change the block's size
    return 0;
}
