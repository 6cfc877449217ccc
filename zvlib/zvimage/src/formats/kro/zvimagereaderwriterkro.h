#pragma once

#include "formats/raw/zvimagereaderwriterraw.h"

// Rizer Raw files ("kro"): a 20-byte big-endian header ("KRO", 1, width,
// height, bits per channel, channels) and rows of big-endian RGB or RGBA.
class ZvImageReaderWriterKro : public ZvImageReaderWriterRaw
{
public:
    explicit ZvImageReaderWriterKro(ZvImage *image);
    ~ZvImageReaderWriterKro() override;

    QString formatName() const override;
    static QStringList supportedFileExt();

    bool openFileRead(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly) override;
    bool load(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    bool loadMeta(QIODevice *device) override;
    using ZvImageReaderWriter::load;
    using ZvImageReaderWriter::loadMeta;
    using ZvImageReaderWriter::save;

    static const int headerSize = 20;

protected:
    qint64 dataOffset() const override;
    void rowFromFile(uchar *row, int width) override;
    bool writeHeader(int bitsPerChannel) override;
    void rowToFile(uchar *row, int width, bool alpha) override;
};
