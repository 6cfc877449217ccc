#pragma once

#include <QList>
#include <QMutex>

#include "formats/psd/zvresourcestack.h"
#include "formats/zvimagereaderwriter.h"

// Photoshop documents, PSD (version 1) and PSB (version 2). Reads the merged
// composite only (never the layers), in 64-row chunks on Qt's global thread
// pool; writes a flat RGB document. Metadata travels as image resources.
class ZvImageReaderWriterPsb : public ZvImageReaderWriter
{
public:
    ZvImageReaderWriterPsb(ZvImage *image, int version);
    ~ZvImageReaderWriterPsb() override;

    QString formatName() const override;
    static QStringList supportedFileExt();

    bool openFileRead(QIODevice *device, QSharedPointer<ZvProgress> progress, bool metaOnly) override;
    bool load(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    bool loadMeta(QIODevice *device) override;
    ZvResult<> save(QIODevice *device, QSharedPointer<ZvProgress> progress) override;
    using ZvImageReaderWriter::load;
    using ZvImageReaderWriter::loadMeta;
    using ZvImageReaderWriter::save;

    // Rows y .. y + count - 1 (clipped) of all channels into the image; false
    // when the file's data for them is damaged.
    bool readTileLines(unsigned int y, unsigned int count);
    bool readTileRow(unsigned int y) override;
    void closeFile() override;
    bool keep() override;

    int fileVersion() const { return version; }

private:
    bool readBytes(char *out, qint64 n);
    int readByte();
    short readInt16();
    quint32 readUInt32();
    int readInt32();
    long long readInt64();
    bool writeInt16(short v);
    bool writeInt32(int v);
    bool writeInt64(long long v);
    bool fail(QSharedPointer<ZvProgress> progress, const QString &message);
    void storeSamples(const uchar *rows, unsigned int y, int n, int channel);

    ZvResourceStack<QByteArray> packedBuffers;
    ZvResourceStack<QByteArray> rowBuffers;
    bool keepFile = false;
    int version = 1;
    int depth = 8;
    int colorMode = 3;
    int compression = 0;
    int channels = 3;
    QList<int> rowByteCounts;    // packed length of each row, channel by channel
    QList<long long> rowOffsets; // file position of each packed row, same order
    qint64 dataStart = 0;
    QMutex fileMutex;

    QIODevice *io = nullptr; // the device of the current operation, not owned
    bool ioOk = true;        // false after a short read or write
    int fileChannels = 0;    // channels read from the file (at most four)
    qint64 fileRowBytes = 0; // one unpacked row of one channel
};

// PackBits (TIFF compression 32773). Returns the bytes written to out, or -1
// when a run would pass outLength.
int unpack(const unsigned char *packed, unsigned char *out, int packedLength, int outLength);
