/*
 * Reads the flattened composite of a Photoshop PSD or PSB file into the rows of an RGBA image, and
 * writes an image back as uncompressed RGB planes. openFileRead walks the header and sections in
 * file order, sizes the image and records where the pixel data or the packed rows begin. load then
 * splits the height into chunks for parallel workers, which go through readTileLines and
 * storeSamples, while readTileRow decodes a single band on request. The workers share the device,
 * so seek and read happen together under fileMutex. ioOk is set at the start of an open or save
 * and stays false after the first failed small read or write, so a run of them needs one check at
 * the end.
 */
#include "formats/psd/zvimagereaderwriterpsb.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIODevice>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/zvimagelog.h"
#include "progress/zvprogress.h"

namespace {

// Must divide bandRows: 512 / 64 gives 8 chunks to a full band, so no chunk spans two bands and
// load can count finished chunks per band.
const int chunkRows = 64;
const int bandRows = 512;
// A pointer from image->data is used for at most this many pixels, so the row loops ask for a new
// one at each multiple of 512.
const int tileWidth = 512;
const int maxChannels = 56; // Photoshop's own limits
const quint32 maxSide = 300000;
const int modeGrayscale = 1;

// Samples in the file are big-endian.
inline quint16 be16(const uchar *p) { return quint16((p[0] << 8) | p[1]); }
inline quint32 be32(const uchar *p)
{
    // The bytes are widened to unsigned before shifting, because a first byte of 128 or more
    // shifted by 24 would not fit a signed int.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Shortest PackBits form of n bytes: two bytes per repeat run of 128.
inline qint64 minPackedLength(qint64 n) { return 2 * ((n + 127) / 128); }

} // namespace

// Expands PackBits data and returns the number of bytes written, or -1 if a run would read past
// the input or write past the output. Output shorter than outLength is no error here, so the
// caller compares the result with the row length. Example: FE AA 02 80 00 2A gives AA three times,
// then 80 00 2A, and returns 6.
int unpack(const unsigned char *packed, unsigned char *out, int packedLength, int outLength)
{
    int in = 0;
    int written = 0;
    while (in < packedLength) {
        // The control byte is signed: 0 to 127 announces n + 1 literal bytes, a negative value a
        // repeat run, and -128 does nothing but use up its own byte.
        const int n = static_cast<signed char>(packed[in++]);
        if (n >= 0) {
            const int count = n + 1;
            if (in + count > packedLength || written + count > outLength)
                return -1;
            memcpy(out + written, packed + in, size_t(count));
            in += count;
            written += count;
        } else if (n != -128) {
            // -1 repeats the next byte 2 times and -127 repeats it 128 times.
            const int count = 1 - n;
            if (in >= packedLength || written + count > outLength)
                return -1;
            memset(out + written, packed[in++], size_t(count));
            written += count;
        }
    }
    return written;
}

// Any version below 2 becomes 1 (PSD) and anything else 2 (PSB). save uses this value, but opening
// a file replaces it with the version found there.
ZvImageReaderWriterPsb::ZvImageReaderWriterPsb(ZvImage *image, int version)
    : ZvImageReaderWriter(image)
    , version(version >= 2 ? 2 : 1)
{
}

ZvImageReaderWriterPsb::~ZvImageReaderWriterPsb() = default;

QString ZvImageReaderWriterPsb::formatName() const { return QStringLiteral("Photoshop PSD/PSB"); }

QStringList ZvImageReaderWriterPsb::supportedFileExt() { return { QStringLiteral("psd"), QStringLiteral("psb") }; }

// The result is false in every case, so a caller can report and leave in one statement. progress
// may be null, as it is when loadMeta opens the file.
bool ZvImageReaderWriterPsb::fail(QSharedPointer<ZvProgress> progress, const QString &message)
{
    qCWarning(zvImageLog).noquote() << "PSD:" << message;
    if (progress)
        progress->reportError(message);
    return false;
}

// Each section is found only through the length of the one before it, so the order of the reads
// must follow the file. A failure after initImage leaves the image already resized. On success io,
// the row tables and dataStart are ready for readTileLines.
bool ZvImageReaderWriterPsb::openFileRead(QIODevice *dev, QSharedPointer<ZvProgress> progress, bool)
{
    io = dev;
    ioOk = true;
    keepFile = false;
    // The size checks and the jumps between rows need a device with random access.
    if (!io || io->isSequential())
        return fail(progress, QCoreApplication::translate("PSD", "The file cannot be read."));
    const qint64 fileSize = io->size();

    char signature[4] = {};
    readBytes(signature, 4);
    const int fileVersion = readInt16();
    char reserved[6];
    readBytes(reserved, 6);
    channels = readInt16();
    // The format stores the height before the width; save writes them in the same order.
    const quint32 height = readUInt32();
    const quint32 width = readUInt32();
    depth = readInt16();
    colorMode = readInt16();
    // One check covers all header fields, since readBytes fills its output with zeros once a read
    // has failed.
    if (!ioOk)
        return fail(progress, QCoreApplication::translate("PSD", "The file is too short for a Photoshop header."));
    version = fileVersion;
    qCDebug(zvImageLog) << "PSD signature" << QByteArray(signature, 4);
    qCDebug(zvImageLog).nospace() << "Size: " << width << "x" << height << "," << depth << " m:" << colorMode;

    // With both sides at most 300000, the sizes fit an int and the products formed below in qint64
    // cannot overflow.
    if (width == 0 || height == 0 || width > maxSide || height > maxSide)
        return fail(progress,
                    QCoreApplication::translate("PSD", "The image size %1 x %2 is invalid.").arg(width).arg(height));
    // The count is read as a signed 16-bit value, so 32768 and above arrive negative and are
    // refused here too.
    if (channels < 1 || channels > maxChannels)
        return fail(progress, QCoreApplication::translate("PSD", "The channel count %1 is invalid.").arg(channels));

    const ZvImageFormat format = depth == 32 ? ZvImageFormatFloat : depth == 16 ? ZvImageFormat16 : ZvImageFormat8;
    // Grayscale uses at most two planes, grey and alpha, and other modes at most four. Further
    // planes are left unread, but they still count in the row table.
    fileChannels = colorMode == modeGrayscale ? qMin(channels, 2) : qMin(channels, 4);
    // The value of the format is also its bytes per sample. For the check that follows, 1000 x
    // 1000 pixels in three 8-bit channels need 2 * 8 = 16 packed bytes per row, so at least 3 *
    // 1000 * 16 = 48000 bytes of file.
    fileRowBytes = qint64(width) * int(format);
    // Even perfectly packed rows need this much file: a header that claims
    // more pixels than that is not allocated for.
    if (qint64(fileChannels) * height * minPackedLength(fileRowBytes) > fileSize)
        return fail(
            progress,
            QCoreApplication::translate("PSD", "The image size %1 x %2 does not fit the file.").arg(width).arg(height));

    if (!initImage(int(width), int(height), format))
        return fail(progress,
                    QCoreApplication::translate("PSD", "The image does not match the size or depth of the file."));
    if (image->width() != int(width) || image->height() != int(height))
        return fail(
            progress,
            QCoreApplication::translate("PSD", "Not enough memory for an image of %1 x %2.").arg(width).arg(height));

    // The section is skipped, not decoded. A length of 2 GiB or more turns negative in readInt32
    // and is refused, and the length is compared with the rest of the file before seeking.
    const qint64 colorModeSize = readInt32();
    qCDebug(zvImageLog) << "Color mode size: " << colorModeSize;
    if (!ioOk || colorModeSize < 0 || colorModeSize > fileSize - io->pos() || !io->seek(io->pos() + colorModeSize))
        return fail(progress, QCoreApplication::translate("PSD", "The colour mode section is damaged."));

    const qint64 resourceSize = readInt32();
    qCDebug(zvImageLog) << "Img resource size: " << resourceSize;
    // The length is bounded by the remaining file before the read, so a damaged value cannot ask
    // for a huge buffer.
    if (!ioOk || resourceSize < 0 || resourceSize > fileSize - io->pos())
        return fail(progress, QCoreApplication::translate("PSD", "The image resources section is damaged."));
    const QByteArray resources = io->read(resourceSize);
    if (resources.size() != resourceSize)
        return fail(progress, QCoreApplication::translate("PSD", "The image resources section is damaged."));
    decodeImageResources(resources);

    // This length takes 8 bytes in version 2 and 4 in version 1; with the wrong width everything
    // after it would be misplaced. The layers themselves are passed over.
    const qint64 layerSize = version == 2 ? readInt64() : readInt32();
    qCDebug(zvImageLog) << "Layers size: " << layerSize << "at" << io->pos();
    if (!ioOk || layerSize < 0 || layerSize > fileSize - io->pos() || !io->seek(io->pos() + layerSize))
        return fail(progress, QCoreApplication::translate("PSD", "The layer section is damaged."));

    // Tables from an earlier open must go, because the rows are appended below and looked up by
    // index.
    rowByteCounts.clear();
    rowOffsets.clear();
    bool composite = !io->atEnd();
    if (composite) {
        compression = readInt16();
        if (!ioOk)
            return fail(progress, QCoreApplication::translate("PSD", "The image data section is damaged."));
        if (compression == 1) {
            const int countSize = version == 2 ? 4 : 2;
            // The table lists the rows of all channels before the first packed row, so its size
            // depends on channels and not on fileChannels. Five channels of 100 rows take 1000
            // bytes in version 1.
            const qint64 entries = qint64(channels) * height;
            const qint64 tableSize = entries * countSize;
            if (tableSize > fileSize - io->pos())
                return fail(progress,
                            QCoreApplication::translate("PSD", "The row table runs past the end of the file."));
            const QByteArray table = io->read(tableSize);
            if (table.size() != tableSize)
                return fail(progress,
                            QCoreApplication::translate("PSD", "The row table runs past the end of the file."));
            const uchar *t = reinterpret_cast<const uchar *>(table.constData());
            // Only the channels that are read need their rows located; they come first.
            // Writers pack less tightly than they could (short literal runs, no-op
            // bytes), so a row may be longer than its shortest packed form: it only
            // has to lie in the file and unpack to exactly one row, checked on reading.
            const qint64 used = qint64(fileChannels) * height;
            rowByteCounts.reserve(used);
            rowOffsets.reserve(used);
            qint64 position = io->pos();
            for (qint64 i = 0; i < used; ++i) {
                const qint64 count = countSize == 4 ? qint64(be32(t + 4 * i)) : qint64(qint16(be16(t + 2 * i)));
                // The lengths are kept as int and passed to unpack as int.
                if (count < 0 || count > INT_MAX)
                    return fail(progress, QCoreApplication::translate("PSD", "A packed row length is invalid."));
                // Comparing with what is left of the file, instead of adding first, keeps position
                // within the file at each step.
                if (count > fileSize - position)
                    return fail(progress,
                                QCoreApplication::translate("PSD", "The packed rows run past the end of the file."));
                rowByteCounts.append(int(count));
                // Offsets are running sums of the lengths: rows of 10, 12 and 7 bytes from
                // position 1000 start at 1000, 1010 and 1022.
                rowOffsets.append(position);
                position += count;
            }
            if (position > fileSize)
                return fail(progress,
                            QCoreApplication::translate("PSD", "The packed rows run past the end of the file."));
        } else if (compression != 0) {
            return fail(progress,
                        QCoreApplication::translate("PSD", "The compression %1 is not supported.").arg(compression));
        }
        // Raw rows are addressed from here by multiplication, packed rows through rowOffsets.
        dataStart = io->pos();
        composite = !io->atEnd();
        if (composite && compression == 0 && dataStart + qint64(fileChannels) * height * fileRowBytes > fileSize)
            return fail(progress, QCoreApplication::translate("PSD", "The image data are truncated."));
    }
    if (!composite) {
        const QString message =
            QCoreApplication::translate("PSD", "No composite image. Please save with 'Maximize Compatibility'!");
        qCWarning(zvImageLog).noquote() << message;
        if (progress)
            progress->reportError(message);
        return false;
    }
    // Set last, so keep() reports true only after an open that passed every check.
    keepFile = true;
    return true;
}

// Does the full open, including the allocation of the image, but decodes no pixels. closeFile
// frees only the scratch buffers: io, the row tables and keepFile stay set for readTileRow, so the
// device must outlive any later call of it.
bool ZvImageReaderWriterPsb::loadMeta(QIODevice *dev)
{
    const bool result = openFileRead(dev, QSharedPointer<ZvProgress>(), false);
    if (result) {
        closeFile();
        image->setLoadState(1);
    }
    return result;
}

// Decodes the whole composite before returning. The result is false for a failed open, damaged
// data or a cancel, but a cancel is not reported as an error here.
bool ZvImageReaderWriterPsb::load(QIODevice *dev, QSharedPointer<ZvProgress> progress)
{
    if (!openFileRead(dev, progress, false))
        return false;
    const int height = image->height();
    if (progress)
        progress->setMaximum(height);
    // Has to be matched by removePyramidTask, so no return may be added between the two.
    createPyramidTask();
    image->setLoadState(2);
    // All rows are decoded below, so the file is not needed for later reads.
    keepFile = false;

    // Rounded up so that a partial last band gets a counter: 600 rows make 2 bands, the first with
    // 8 chunks and the second with 2, starting at rows 512 and 576.
    const int bands = (height + bandRows - 1) / bandRows;
    std::unique_ptr<std::atomic<int>[]> counters(new std::atomic<int>[size_t(bands)]);
    for (int b = 0; b < bands; ++b)
        counters[b] = 0;
    QList<int> chunks;
    for (int y = 0; y < height; y += chunkRows) {
        chunks.append(y);
        ++counters[y / bandRows];
    }

    std::atomic<bool> cancel{ false };
    std::atomic<bool> damaged{ false };
    auto work = [&](int i) {
        const int y = chunks.at(i);
        // Chunks that start after damage was found leave without lowering their counter, so their
        // band is never announced as finished.
        if (damaged)
            return;
        image->lockRow(y);
        image->setRowTilesState(y, TileFilling);
        if (!readTileLines(unsigned(y), chunkRows))
            damaged = true;
        // The decrement is atomic, so exactly one worker sees zero and reports the band, whichever
        // of its chunks ends last.
        if (--counters[y / bandRows] == 0) {
            image->setRowTilesState(y, TileChanged);
            baseRowFinished(y);
        }
        image->unlockRow(y);
        image->cleanCache();
    };
    if (progress)
        progress->setMaximum(chunks.size());
    // The workers hold references to the counters, the chunk list and both flags, so this call
    // must not return before the last worker has ended.
    runParallel(chunks.size(), work, progress, cancel);

    if (cancel || damaged)
        image->setInactive(true); // the pyramid must not count as complete
    removePyramidTask(progress);
    counters.reset();
    closeFile();
    if (damaged)
        return fail(progress, QCoreApplication::translate("PSD", "The image data are damaged."));
    return !cancel;
}

// Reads up to 512 rows starting exactly at y, which is not rounded down to a band. Locks and tile
// states are left to the caller.
bool ZvImageReaderWriterPsb::readTileRow(unsigned int y) { return readTileLines(y, bandRows); }

void ZvImageReaderWriterPsb::closeFile()
{
    packedBuffers.clear();
    rowBuffers.clear();
}

bool ZvImageReaderWriterPsb::keep() { return keepFile; }

// Decodes up to count rows from y, one channel after another. Several threads may run it at once,
// as each call borrows its own buffers and only the file access is locked. A y below the last row
// succeeds with nothing to do; a null device fails.
bool ZvImageReaderWriterPsb::readTileLines(unsigned int y, unsigned int count)
{
    const unsigned int height = unsigned(image->height());
    if (y >= height || !io)
        return y >= height;
    // The last chunk is cut at the bottom edge: with 600 rows, y = 576 leaves 24.
    const int n = int(qMin<qint64>(count, qint64(height) - y));
    // Both buffers must go back to their pools on every path, which is why errors inside the loop
    // break out instead of returning.
    QByteArray *rowBuffer = rowBuffers.take();
    QByteArray *packedBuffer = packedBuffers.take();
    rowBuffer->resize(qsizetype(n * fileRowBytes));
    uchar *rows = reinterpret_cast<uchar *>(rowBuffer->data());

    bool ok = true;
    int written = 0; // bit per image channel
    for (int fc = 0; fc < fileChannels && ok; ++fc) {
        // The file is planar, so rows are numbered through all channels: channel 2, row 64 of a
        // 600-row image is row 1264.
        const qint64 first = qint64(fc) * height + y;
        qint64 packedTotal = 0;
        {
            // Seek and read must not be separated by another worker's seek. Unpacking is done
            // after the lock is released, so it can run in parallel.
            QMutexLocker locker(&fileMutex);
            if (compression == 0) {
                const qint64 bytes = n * fileRowBytes;
                ok = io->seek(dataStart + first * fileRowBytes) && io->read(rowBuffer->data(), bytes) == bytes;
            } else {
                for (int k = 0; k < n; ++k)
                    packedTotal += rowByteCounts.at(first + k);
                packedBuffer->resize(qsizetype(packedTotal));
                // The rows of one channel lie back to back in the file.
                ok = io->seek(rowOffsets.at(first)) && io->read(packedBuffer->data(), packedTotal) == packedTotal;
            }
        }
        if (ok && compression == 1) {
            const uchar *p = reinterpret_cast<const uchar *>(packedBuffer->constData());
            for (int k = 0; k < n && ok; ++k) {
                const int packedLength = rowByteCounts.at(first + k);
                // A row that unpacks to fewer bytes than a full row counts as damage, as does an
                // overrun. The next row is found by the length in the table.
                ok = unpack(p, rows + k * fileRowBytes, packedLength, int(fileRowBytes)) == fileRowBytes;
                p += packedLength;
            }
        }
        if (!ok)
            break;
        // One grey plane supplies red, green and blue.
        if (colorMode == modeGrayscale && fc == 0) {
            for (int c = 0; c < 3; ++c)
                storeSamples(rows, y, n, c);
            written |= 7;
        } else {
            // The second plane of a grayscale file is alpha and goes to channel 3. Alpha has to be
            // stored after the colours, because storeSamples changes the colours already in the
            // image when it receives channel 3.
            const int c = colorMode == modeGrayscale ? 3 : fc;
            storeSamples(rows, y, n, c);
            written |= 1 << c;
        }
    }
    if (ok) {
        const int w = image->width();
        const ZvImageFormat format = image->format();
        for (int c = 0; c < 4; ++c) {
            // Channels the file did not supply are set to full. An RGB file gives 1 + 2 + 4 = 7,
            // so only alpha is filled and the image becomes opaque.
            if (written & (1 << c))
                continue;
            for (int k = 0; k < n; ++k) {
                for (int x0 = 0; x0 < w; x0 += tileWidth) {
                    uchar *px = image->data(unsigned(x0), y + unsigned(k), true);
                    if (!px)
                        continue;
                    const int m = qMin(tileWidth, w - x0);
                    for (int i = 0; i < m; ++i) {
                        if (format == ZvImageFormat8)
                            px[4 * i + c] = 255;
                        else if (format == ZvImageFormat16)
                            reinterpret_cast<quint16 *>(px)[4 * i + c] = 65535;
                        else
                            reinterpret_cast<float *>(px)[4 * i + c] = 1.0f;
                    }
                }
            }
        }
    }
    rowBuffers.push(rowBuffer);
    packedBuffers.push(packedBuffer);
    return ok;
}

// Writes one decoded channel into image channel c. Channel 3 is alpha: the
// composite's colour was matted against white and is un-matted here.
void ZvImageReaderWriterPsb::storeSamples(const uchar *rows, unsigned int y, int n, int c)
{
    const int w = image->width();
    const ZvImageFormat format = image->format();
    for (int k = 0; k < n; ++k) {
        const uchar *src = rows + k * fileRowBytes;
        for (int x0 = 0; x0 < w; x0 += tileWidth) {
            uchar *px = image->data(unsigned(x0), y + unsigned(k), true);
            const int m = qMin(tileWidth, w - x0);
            if (!px)
                continue;
            if (format == ZvImageFormat8) {
                const uchar *s = src + x0;
                for (int i = 0; i < m; ++i) {
                    uchar *p = px + 4 * i;
                    const int a = s[i];
                    p[c] = uchar(a);
                    // With zero alpha the colours stay as read, which also avoids a division by
                    // zero.
                    if (c == 3 && a != 0) {
                        for (int j = 0; j < 3; ++j) {
                            // Takes off the white share, then divides by alpha. A stored 191 with
                            // alpha 128 gives 191 - 127 = 64, then 64 * 255 / 128 = 127. v cannot
                            // exceed a, so the result stays within 255.
                            const int v = p[j] - (255 - a);
                            p[j] = uchar(v <= 0 ? 0 : v * 255 / a);
                        }
                    }
                }
            } else if (format == ZvImageFormat16) {
                const uchar *s = src + 2 * x0;
                quint16 *q = reinterpret_cast<quint16 *>(px);
                for (int i = 0; i < m; ++i) {
                    quint16 *p = q + 4 * i;
                    // 64-bit arithmetic is needed because v * 65535 can reach about 4.29 billion,
                    // more than an int holds.
                    const qint64 a = be16(s + 2 * i);
                    p[c] = quint16(a);
                    if (c == 3 && a != 0) {
                        for (int j = 0; j < 3; ++j) {
                            const qint64 v = qint64(p[j]) - (65535 - a);
                            p[j] = quint16(v <= 0 ? 0 : v * 65535 / a);
                        }
                    }
                }
            } else {
                const uchar *s = src + 4 * x0;
                float *q = reinterpret_cast<float *>(px);
                for (int i = 0; i < m; ++i) {
                    float *p = q + 4 * i;
                    const quint32 bits = be32(s + 4 * i);
                    float a;
                    // The bytes are put in order as an integer first and then copied, so the float
                    // is never read through a pointer of another type.
                    memcpy(&a, &bits, 4);
                    p[c] = a;
                    if (c == 3) {
                        const float f = powf(a, 2.2f);
                        p[0] *= f;
                        p[1] *= f;
                        p[2] *= f;
                    }
                }
            }
        }
    }
}

// Writes a header, empty colour mode and layer sections, the image resources and three raw colour
// planes; alpha gets no plane of its own. A cancel or a write error leaves a partly written file
// on the device.
ZvResult<> ZvImageReaderWriterPsb::save(QIODevice *dev, QSharedPointer<ZvProgress> progress)
{
    io = dev;
    ioOk = io != nullptr;
    const int w = image->width();
    const int h = image->height();
    const auto failed = [&](const QString &message) {
        fail(progress, message);
        return ZvError(message);
    };
    if (!ioOk || w <= 0 || h <= 0)
        return failed(QCoreApplication::translate("PSD", "There is no image to save."));
    const ZvImageFormat format = image->format();
    const int bpc = int(format);
    if (progress)
        progress->setMaximum(h);

    ioOk = io->write("8BPS", 4) == 4;
    writeInt16(short(version));
    if (ioOk)
        ioOk = io->write(QByteArray(6, '\0')) == 6;
    channels = 3;
    writeInt16(short(channels));
    writeInt32(h);
    writeInt32(w);
    writeInt16(short(8 * bpc));
    writeInt16(3); // RGB
    writeInt32(0); // colour mode data
    const QByteArray resources = encodeImageResources(false);
    writeInt32(int(resources.size()));
    if (ioOk)
        ioOk = io->write(resources) == resources.size();
    // An empty layer section still needs its length, in the width that openFileRead expects for
    // this version.
    if (version == 2)
        writeInt64(0);
    else
        writeInt32(0);
    writeInt16(0); // raw pixel data
    if (!ioOk)
        return failed(QCoreApplication::translate("PSD", "Cannot write the file: %1").arg(io->errorString()));
    dataStart = io->pos();

    std::vector<uchar> row(size_t(w) * 4 * size_t(bpc));
    std::vector<uchar> plane(size_t(w) * size_t(bpc));
    const qint64 planeBytes = qint64(w) * bpc;
    // Remembers a band that is still locked. A partial last band never reaches its 512th row, and
    // a cancel can leave the loop in mid-band, so both are unlocked after the loop.
    int lockedRow = -1;
    bool canceled = false;
    for (int y = 0; y < h && ioOk; ++y) {
        if (progress) {
            progress->setValue(y);
            if (progress->canceled()) {
                canceled = true;
                break;
            }
        }
        if (y % bandRows == 0) {
            image->lockRow(y);
            lockedRow = y;
        }
        for (int x0 = 0; x0 < w; x0 += tileWidth) {
            const int m = qMin(tileWidth, w - x0);
            const uchar *px = image->data(unsigned(x0), unsigned(y), false);
            if (px)
                memcpy(row.data() + size_t(x0) * 4 * bpc, px, size_t(m) * 4 * bpc);
        }
        if (y % bandRows == bandRows - 1) {
            image->unlockRow(y);
            image->cleanCache();
            lockedRow = -1;
        }
        // Works on the copied row, so the pixels of the image are not altered by saving.
        image->RGBAtoRGBAmul(row.data(), w);
        for (int c = 0; c < 3 && ioOk; ++c) {
            if (format == ZvImageFormat8) {
                for (int x = 0; x < w; ++x)
                    plane[x] = row[4 * x + c];
            } else if (format == ZvImageFormat16) {
                const quint16 *s = reinterpret_cast<const quint16 *>(row.data());
                for (int x = 0; x < w; ++x) {
                    const quint16 v = s[4 * x + c];
                    // Samples are split by shifts, high byte first, which gives big-endian data on
                    // any host.
                    plane[2 * x] = uchar(v >> 8);
                    plane[2 * x + 1] = uchar(v);
                }
            } else {
                const float *s = reinterpret_cast<const float *>(row.data());
                for (int x = 0; x < w; ++x) {
                    quint32 bits;
                    memcpy(&bits, s + 4 * x + c, 4);
                    plane[4 * x] = uchar(bits >> 24);
                    plane[4 * x + 1] = uchar(bits >> 16);
                    plane[4 * x + 2] = uchar(bits >> 8);
                    plane[4 * x + 3] = uchar(bits);
                }
            }
            // Each image row is spread over three distant places, as the planes follow one
            // another. At 100 x 50 pixels in 8 bits, channel 2 of row 3 goes to dataStart + 100 *
            // (50 * 2 + 3) = dataStart + 10300. The first rows already land beyond the current
            // end, so the device must allow seeking there.
            ioOk = io->seek(dataStart + planeBytes * (qint64(h) * c + y)) &&
                   io->write(reinterpret_cast<const char *>(plane.data()), planeBytes) == planeBytes;
        }
    }
    if (lockedRow >= 0) {
        image->unlockRow(lockedRow);
        image->cleanCache();
    }
    if (!ioOk)
        return failed(QCoreApplication::translate("PSD", "Cannot write the file: %1").arg(io->errorString()));
    if (canceled)
        return canceledError();
    return {};
}

// A short read counts as a failure. The output is then zeroed, so callers never see stale bytes,
// and the device is not read again until ioOk is reset.
bool ZvImageReaderWriterPsb::readBytes(char *out, qint64 n)
{
    if (!ioOk || io->read(out, n) != n) {
        ioOk = false;
        memset(out, 0, size_t(n));
    }
    return ioOk;
}

// A zero may be data or the mark of a failed read; only ioOk tells them apart.
int ZvImageReaderWriterPsb::readByte()
{
    uchar b[1];
    readBytes(reinterpret_cast<char *>(b), 1);
    return b[0];
}

short ZvImageReaderWriterPsb::readInt16()
{
    uchar b[2];
    readBytes(reinterpret_cast<char *>(b), 2);
    return short(be16(b));
}

quint32 ZvImageReaderWriterPsb::readUInt32()
{
    uchar b[4];
    readBytes(reinterpret_cast<char *>(b), 4);
    return be32(b);
}

// Values from 2147483648 up come out negative, which the section checks rely on to refuse them.
int ZvImageReaderWriterPsb::readInt32() { return int(readUInt32()); }

long long ZvImageReaderWriterPsb::readInt64()
{
    // The halves are read in separate statements, because the order of two calls inside one
    // expression is not fixed.
    const quint64 high = readUInt32();
    const quint64 low = readUInt32();
    return (long long)((high << 32) | low);
}

// Does nothing after an earlier failure, so save can write its header fields in a row and check
// once.
bool ZvImageReaderWriterPsb::writeInt16(short v)
{
    if (ioOk)
        ioOk = io->write(baInt16(v)) == 2;
    return ioOk;
}

bool ZvImageReaderWriterPsb::writeInt32(int v)
{
    if (ioOk)
        ioOk = io->write(baInt32(v)) == 4;
    return ioOk;
}

bool ZvImageReaderWriterPsb::writeInt64(long long v)
{
    if (ioOk)
        ioOk = io->write(baInt64(v)) == 8;
    return ioOk;
}
