#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdarg>

#include "formats/psd/zvresourcestack.h"
#include "formats/zvimagereaderwriter.h"

typedef struct tiff TIFF;
class ZvTiledImage;

// TIFF through libtiff over a QIODevice. RGB strip files are decoded by our own
// code strip by strip in parallel; tiled files can stay open as the lazy tile
// loader of a tiled image; everything else goes through libtiff's RGBA reader.
class ZvImageReaderWriterTiff : public ZvImageReaderWriter
{
public:
    explicit ZvImageReaderWriterTiff(ZvImage *image);
    ~ZvImageReaderWriterTiff() override;

    QString formatName() const override;
    bool load(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    bool loadMeta(QIODevice *device) override;
    ZvResult<> save(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    using ZvImageReaderWriter::load;
    using ZvImageReaderWriter::loadMeta;
    using ZvImageReaderWriter::save;
    bool readTile(ZvImageTile *tile) override;
    bool readTileRow(unsigned int y) override;
    bool openFileRead(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly) override;
    void closeFile() override;
    bool keep() override;

    static QStringList supportedFileExt();
    // libtiff over a device with our client procedures; the device stays the caller's.
    static TIFF *clientOpen(const char *name, const char *mode, QIODevice *device);

    // Pixel reading paths
    bool readCompleteImage(QSharedPointer<ZvProgress> progress);
    bool readAllRows(QSharedPointer<ZvProgress> progress);
    bool readAllTiles(QSharedPointer<ZvProgress> progress);
    bool readAllStrips(QSharedPointer<ZvProgress> progress);
    void changeTiffDir(int n);

    // Writing
    void saveHeader(QIODevice *device, bool crop, QRect &rect);
    ZvResult<> saveStrip(QIODevice *device, QSharedPointer<ZvProgress> progress);
    // Only for a ZvTiledImage.
    ZvResult<> saveTiles(QIODevice *device, QSharedPointer<ZvProgress> progress);
    void setTiffFormat();
    void setTiffCompression();

    // TIFF LZW into at most outCapacity bytes; returns the bytes written.
    static int decode_lzw(const QByteArray &in, unsigned char *out, int outCapacity);
    // Undoes horizontal differencing on rows of width pixels in place.
    static void undoPredictor(uchar *data, int rows, int width, int samples, int bytesPerSample);
    // Byte order of 16- and 32-bit samples.
    static void swapSamples(uchar *data, qint64 count, int bytesPerSample);

    // Text of the most recent libtiff error, process-wide.
    static QString lastError();
    static void ConsoleWarningHandler(const char *module, const char *format, va_list arguments);
    static void ConsoleErrorHandler(const char *module, const char *format, va_list arguments);
    // Whether an image of this size is written as BigTIFF.
    static bool needsBigTiff(qint64 width, qint64 height, int depth);
    // Whether a file of fileSize bytes can plausibly hold the image it declares.
    static bool plausibleSize(qint64 width, qint64 height, int samples, int bitsPerSample, int compression,
                              qint64 fileSize);

    TIFF *tiff = nullptr;
    quint16 samplesPerPixel = 0;
    quint32 tileWidth = 0;
    quint32 tileLength = 0;
    quint16 bitsPerSample = 0;
    quint16 photometric = 0;
    quint16 planarConfig = 0;
    quint32 bitsPerPixel = 0;
    quint32 bytesPerRow = 0;
    quint32 bytesPerTile = 0;
    bool premultiplied = false;
    bool writeAlpha = true;
    ZvResourceStack<QByteArray> bufferPool;
    ZvResourceStack<QFile> filePool;
    bool stripLayout = false;
    bool tileLayout = false;
    bool keepOpen = false;
    bool fileHasPyramid = false;
    bool rgbaFallback = false;
    QList<QSize> levelSizes;
    QString compressionName = QStringLiteral("none");
    QMutex tiffMutex;
    qint32 compression = 0;
    qint32 predictor = 1;
    qint32 currentDirectory = -1;

private:
    // Raw bytes at offset, from a pooled handle on the source file or, for data
    // not from a file, from the libtiff device under tiffMutex.
    bool readRaw(qint64 offset, qint64 length, QByteArray *into);
    bool decodeStrip(int strip, int rowsPerStrip, int strips, bool singleSplit, QByteArray *out, QString *error);
    void fillFromLibtiffTiles(ZvTiledImage *tiled, uchar *tileMemory, int level, int x, int y, QSize levelSize);
    void convertToRgba(uchar *buffer, int pixels);
    bool levelReadable(int level) const;

    QIODevice *readDevice = nullptr; // not owned
    QString sourcePath;              // the file behind readDevice, empty for memory data
    qint64 fileSize = 0;
    bool byteSwapped = false;
};
