/*
 * Reads and writes KRO by supplying the format-specific parts to the raw base class: the header,
 * the offset of the pixels and the conversion of one row in each direction. Both load and loadMeta
 * go through openFileRead, which checks the header against the file's size before the image is set
 * up. It also sets channels and rowLength, and rowFromFile later relies on channels to know the
 * layout of a row.
 */
#include "formats/kro/zvimagereaderwriterkro.h"

#include <QCoreApplication>
#include <QIODevice>

#include "progress/zvprogress.h"

namespace {

// The fourth byte is the number 1, not a digit, and there is no terminating zero, so users pass
// the length 4 explicitly.
const char kroMagic[4] = { 'K', 'R', 'O', 1 };

// Each byte is widened before the shift, since a byte of 128 or more shifted by 24 would overflow
// int. Bytes 0, 0, 1, 44 give 300.
quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Values in the file are big-endian.
constexpr bool hostIsLittleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;

} // namespace

ZvImageReaderWriterKro::ZvImageReaderWriterKro(ZvImage *image)
    : ZvImageReaderWriterRaw(image)
{
}

ZvImageReaderWriterKro::~ZvImageReaderWriterKro() = default;

QString ZvImageReaderWriterKro::formatName() const { return QStringLiteral("Rizer Raw"); }

QStringList ZvImageReaderWriterKro::supportedFileExt() { return { QStringLiteral("kro") }; }

qint64 ZvImageReaderWriterKro::dataOffset() const { return headerSize; }

bool ZvImageReaderWriterKro::openFileRead(QIODevice *dev, QSharedPointer<ZvProgress> progress, bool)
{
    io = dev;
    if (!io || !io->seek(0))
        return fail(progress, QCoreApplication::translate("ZvImageReader", "The file cannot be read."));
    const QByteArray header = io->read(headerSize);
    if (header.size() != headerSize || !header.startsWith(QByteArray(kroMagic, 4)))
        return fail(progress, QCoreApplication::translate("ZvImageReader", "The file has no KRO header."));
    const uchar *h = reinterpret_cast<const uchar *>(header.constData());
    const quint32 width = be32(h + 4);
    const quint32 height = be32(h + 8);
    // Bits and channels are 32-bit big-endian fields at offsets 12 and 16; only their lowest
    // bytes, at 15 and 19, are read.
    const int bits = h[15];
    const int fileChannels = h[19];
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return fail(
            progress,
            QCoreApplication::translate("ZvImageReader", "The image size %1 x %2 is invalid.").arg(width).arg(height));
    // Rows of fewer channels could not be taken as RGB(A).
    if (fileChannels != 3 && fileChannels != 4)
        return fail(
            progress,
            QCoreApplication::translate("ZvImageReader", "The channel count %1 is not supported.").arg(fileChannels));
    if (progress)
        progress->setMaximum(int(height));

    const ZvImageFormat format = bits == 32 ? ZvImageFormatFloat : bits == 16 ? ZvImageFormat16 : ZvImageFormat8;
    channels = fileChannels;
    // The format's value serves as bytes per sample: 100 RGB pixels of 16 bits take 100 * 3 * 2 =
    // 600 bytes. The checks above keep this above zero, as the division below needs.
    rowLength = qint64(width) * channels * int(format);
    // Divided, not multiplied: a hostile header's rows times row length overflows 64 bits.
    if (io->size() < headerSize || qint64(height) > (io->size() - headerSize) / rowLength)
        return fail(progress, QCoreApplication::translate("ZvImageReader", "The file is too short for %1 x %2 pixels.")
                                  .arg(width)
                                  .arg(height));
    if (!initImage(int(width), int(height), format))
        return fail(progress, QCoreApplication::translate("ZvImageReader",
                                                          "The image does not match the size or depth of the file."));
    if (image->width() != int(width) || image->height() != int(height) || !allocateRowBuffer())
        return fail(progress, QCoreApplication::translate("ZvImageReader", "Not enough memory for %1 x %2 pixels.")
                                  .arg(width)
                                  .arg(height));
    return true;
}

bool ZvImageReaderWriterKro::load(QIODevice *dev, QSharedPointer<ZvProgress> progress)
{
    if (!openFileRead(dev, progress, false))
        return false;
    return loadBands(progress, true);
}

// Runs the same checks and image setup as a full load, then closes the file without reading rows.
bool ZvImageReaderWriterKro::loadMeta(QIODevice *dev)
{
    const bool result = openFileRead(dev, QSharedPointer<ZvProgress>(), false);
    if (result) {
        image->setLoadState(1);
        closeFile();
    }
    return result;
}

void ZvImageReaderWriterKro::rowFromFile(uchar *row, int width)
{
    // Expansion comes first, because the byte swap works on RGBA pixels.
    if (channels == 3)
        image->RGBtoRGBA(row, width);
    if (hostIsLittleEndian)
        image->RGBASwapByte(row, width);
}

bool ZvImageReaderWriterKro::writeHeader(int bitsPerChannel)
{
    QByteArray header(kroMagic, 4);
    header += baInt32(image->width());
    header += baInt32(image->height());
    header += baInt32(bitsPerChannel);
    header += baInt32(channels);
    // Four magic bytes and four 4-byte values make up headerSize; a short write returns false.
    return io->write(header) == headerSize;
}

// Mirrors rowFromFile in reverse order: the swap needs all four samples, so alpha is dropped last.
void ZvImageReaderWriterKro::rowToFile(uchar *row, int width, bool alpha)
{
    if (hostIsLittleEndian)
        image->RGBASwapByte(row, width);
    if (!alpha)
        image->RGBAtoRGB(row, width);
}
