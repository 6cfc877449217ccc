#pragma once

#include "formats/zvimagereaderwriter.h"

// PNG through libpng with I/O callbacks on a QIODevice. Reads every colour
// type but grey with alpha into 8- or 16-bit RGBA, with text, XMP, EXIF and
// ICC profile; writes 8- or 16-bit RGBA with an sRGB or iCCP chunk, or RGB when the image's
// option "opaquenoalpha" is set and every pixel is opaque. Rows are filtered as libpng does
// with all filters on; images up to 32 MiB of rows are deflated whole with libdeflate.
class ZvImageReaderWriterPng : public ZvImageReaderWriter
{
public:
    explicit ZvImageReaderWriterPng(ZvImage *image);
    ~ZvImageReaderWriterPng() override;

    QString formatName() const override;
    static QStringList supportedFileExt();
    static QString libraryVersion();

    bool load(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    bool loadMeta(QIODevice *device) override;
    ZvResult<> save(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    using ZvImageReaderWriter::load;
    using ZvImageReaderWriter::loadMeta;
    using ZvImageReaderWriter::save;

    bool loadIntern(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly);

    // True when every alpha sample of the image is full (as the writer would store it).
    static bool isOpaque(ZvImage *image);

private:
    void copyRows(const uchar *pixels, int channels, QSharedPointer<ZvProgress> progress);
};
