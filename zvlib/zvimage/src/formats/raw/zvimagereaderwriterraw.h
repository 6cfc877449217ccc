#pragma once

#include "formats/zvimagereaderwriter.h"

// Headerless pixel files ("bin"): rows of RGB or RGBA (alpha inverted) in
// 8-bit, 16-bit or float, machine byte order. The image options "width" and
// "height" give the size; the bytes per pixel follow from the file size.
class ZvImageReaderWriterRaw : public ZvImageReaderWriter
{
public:
    explicit ZvImageReaderWriterRaw(ZvImage *image);
    ~ZvImageReaderWriterRaw() override;

    QString formatName() const override;
    static QStringList supportedFileExt();

    bool openFileRead(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly) override;
    bool load(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    ZvResult<> save(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    using ZvImageReaderWriter::load;
    using ZvImageReaderWriter::loadMeta;
    using ZvImageReaderWriter::save;
    bool readTileRow(unsigned int y) override;
    void closeFile() override;
    bool keep() override;

protected:
    // Hooks for the KRO format, which adds a header and stores big-endian values.
    virtual qint64 dataOffset() const;
    virtual void rowFromFile(uchar *row, int width);
    virtual bool writeHeader(int bitsPerChannel);
    virtual void rowToFile(uchar *row, int width, bool alpha);

    bool allocateRowBuffer();
    // Band loading; withPyramid feeds the tiled image's background pyramid.
    bool loadBands(QSharedPointer<ZvProgress> progress, bool withPyramid);
    bool fail(QSharedPointer<ZvProgress> progress, const QString &message);

    QIODevice *io = nullptr;    // device of the current operation, not owned
    uchar *rowBuffer = nullptr; // one RGBA row at the image's depth
    qint64 rowLength = 0;       // one row in the file
    qint32 channels = 4;        // channels in the file
    bool swapOnWrite = false;
};
