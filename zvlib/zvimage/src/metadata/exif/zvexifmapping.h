#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class ZvImageMetadata;

// Moves an EXIF block (TIFF header first) to and from the metadata record.
// ZvImage::decodeExif, encodeExif and getJpegThumb forward here.
class ZvExifMapping
{
public:
    // Fills the record; returns the block's thumbnail, or a null image when there is none.
    static QImage decode(const QByteArray &exif, ZvImageMetadata *metadata);
    // The stored block with the record's values written in place. thumbSource is asked
    // for the picture only when the block carries a thumbnail.
    static QByteArray encode(const ZvImageMetadata *metadata, QSize imageSize,
                             const std::function<QImage()> &thumbSource);
    // JPEG of source scaled to exactly size, at most maxBytes long; empty when no quality fits.
    static QByteArray jpegThumb(const QImage &source, QSize size, int maxBytes);
};
