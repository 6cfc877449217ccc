#pragma once

#include "formats/zvimagereaderwriter.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

struct jpeg_compress_struct;

// JPEG through libjpeg-turbo's classic interface, with our own source,
// destination and error managers over a QIODevice. Reads 8-bit RGBA; carries
// EXIF, XMP, the ICC profile and the image's text map (APP10 "ZVImage").
// Reader option "decodesize" (QSize, in the image's m_options): decode at 1/2,
// 1/4 or 1/8 of the file's size, the smallest that is still at least that big
// in both directions (full size when the target is more than half); the caller
// then filters to the exact size. loadMeta always reports the file's own size.
// A reduced decode leaves "decodedscale" (the divisor) and "decodedfrom" (the
// file's size) in the image's m_options, so ZvImage::scaled samples the same
// places of the picture as it would from the full-size decode.
class ZvImageReaderWriterJpeg : public ZvImageReaderWriter
{
public:
    ZvImageReaderWriterJpeg(ZvImage *image, int quality, bool subsampling);
    ~ZvImageReaderWriterJpeg() override;

    QString formatName() const override;
    bool load(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    bool loadMeta(QIODevice *device) override;
    ZvResult<> save(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    using ZvImageReaderWriter::load;
    using ZvImageReaderWriter::loadMeta;
    using ZvImageReaderWriter::save;

    bool loadIntern(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly);
    // Writes data as one or more markers, each header + at most 65519 bytes.
    static void writeMarker(jpeg_compress_struct &cinfo, int marker, const QByteArray &header, const QByteArray &data);

    static QStringList supportedFileExt();
    static QString libraryVersion();

    qint32 quality;
    bool subsampling;
};

// Decodes a JPEG file top to bottom a band of rows at a time, at full size and to the same
// RGBA pixels as ZvImage::load: a picture can be cut without ever being held whole.
class ZvJpegBandReader
{
public:
    ZvJpegBandReader();
    ~ZvJpegBandReader();
    ZvJpegBandReader(const ZvJpegBandReader &) = delete;
    ZvJpegBandReader &operator=(const ZvJpegBandReader &) = delete;

    // Reads the header and the markers: the picture's metadata (profile, EXIF, text map) go to
    // meta, which gets no pixels.
    ZvResult<> open(const QString &fileName, ZvImage &meta);
    int width() const;
    int height() const;
    // The next row read() gives.
    int nextRow() const;
    // Decodes the next n rows into rows at .. at + n - 1 of band, a plain 8-bit image of the
    // picture's width. A null band skips the rows.
    ZvResult<> read(ZvImage *band, int at, int n);

private:
    struct State;
    std::unique_ptr<State> d;
};

// Encodes a picture given a row at a time, top to bottom, into memory: the bytes ZvImage::save
// writes for a plain 8-bit picture with the options "quality" and "nometadata" and the text map
// text. Rows can go out while they are still in the cache, and many files be open at once.
class ZvJpegRowWriter
{
public:
    ZvJpegRowWriter(int width, int height, int quality, const QMap<QString, QString> &text);
    ~ZvJpegRowWriter();
    ZvJpegRowWriter(const ZvJpegRowWriter &) = delete;
    ZvJpegRowWriter &operator=(const ZvJpegRowWriter &) = delete;

    // The next n rows, each width straight RGBA pixels. False once the encoder has failed.
    bool write(const uchar *const *rows, int n);
    // The file's bytes, once every row is in; empty on a failure, with error() saying why.
    QByteArray finish();
    QString error() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
