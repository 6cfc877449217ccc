// TIFF pixel reading: choice of the read path, libtiff's paths, our parallel
// strip decoder and lazy tiles.
#include "formats/tiff/zvimagereaderwritertiff.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QtEndian>

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "core/zvimagelog.h"
#include "core/zvrowpin.h"
#include "formats/psd/zvimagereaderwriterpsb.h"
#include "progress/zvprogress.h"
#include "system/zvsystemtools.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"

namespace {

// A strip decoded by our own code must fit one buffer; bigger ones go through libtiff's scanlines.
const qint64 maxOwnStripBytes = qint64(256) << 20;

// zlib in one call; returns the bytes produced, or -1 when the stream is broken.
qint64 inflateOnce(const uchar *in, qint64 inLength, uchar *out, qint64 outCapacity)
{
    // zlib counts its input and output in 32-bit uInt fields, so longer lengths are refused here
    // instead of being cut by the casts below. Empty input counts as a broken stream.
    if (inLength <= 0 || inLength > UINT_MAX || outCapacity > UINT_MAX)
        return -1;
    // inflateInit reads the allocator fields and next_in, so the struct is zeroed first; null
    // allocators select zlib's own.
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit(&stream) != Z_OK)
        return -1;
    stream.next_in = const_cast<Bytef *>(in);
    stream.avail_in = uInt(inLength);
    stream.next_out = out;
    stream.avail_out = uInt(outCapacity);
    // Z_FINISH asks for the whole stream in this one call, which is why the output buffer has to
    // be big enough beforehand. A truncated stream ends with room left in the output and is
    // rejected below.
    const int rc = inflate(&stream, Z_FINISH);
    const qint64 produced = qint64(stream.total_out);
    inflateEnd(&stream);
    // A stream longer than the buffer (Z_BUF_ERROR with a full buffer) still gave all we need.
    if (rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && stream.avail_out == 0))
        return -1;
    return produced;
}

} // namespace

// Picks one of four routes once openFileRead has filled in the layout fields: libtiff's RGBA
// reader, strips decoded in parallel, scanlines through libtiff, or tiles. The routes that read
// all pixels now close the file before returning, while the lazy tile route leaves it open because
// readTile needs it later.
bool ZvImageReaderWriterTiff::load(QIODevice *device, QSharedPointer<ZvProgress> progress)
{
    if (!openFileRead(device, progress, false))
        return false;

    if (rgbaFallback) {
        const bool ok = readCompleteImage(progress);
        closeFile();
        return ok;
    }

    if (stripLayout) {
        keepOpen = false;
        bool ok;
        const bool ownCodec = compression == COMPRESSION_NONE || compression == COMPRESSION_LZW ||
                              compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_PACKBITS;
        const bool ownPredictor = predictor == PREDICTOR_NONE || predictor == PREDICTOR_HORIZONTAL;
        quint32 rows = 0;
        TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
        // Strip height is bounded to 1..height before the size test. A file may declare 4294967295
        // rows per strip to say that everything is in one strip; for an image of 2000 rows that
        // counts as 2000. If the tag can't be read, rows stays 0 and becomes 1.
        const qint64 stripRows = qBound<qint64>(1, qint64(rows), qint64(image->height()));
        if (ownCodec && ownPredictor && (samplesPerPixel == 3 || samplesPerPixel == 4) &&
            (stripRows * qint64(bytesPerRow) <= maxOwnStripBytes || compression == COMPRESSION_NONE))
            ok = readAllStrips(progress);
        else
            ok = readAllRows(progress);
        closeFile();
        return ok;
    }

    // tileLayout
    auto *tiled = qobject_cast<ZvTiledImage *>(image);
    if (keepOpen && tiled && image->m_options.value("lazyload", false).toBool()) {
        // The shared pointer takes ownership of this reader and deletes it with the last
        // reference, so the reader must live on the heap and no other owner may delete it.
        tiled->setLazyLoader(QSharedPointer<ZvImageReaderWriter>(this));
        if (fileHasPyramid) {
            tiled->setAllTilesState(TileLazy);
            tiled->setHasPyramid(true);
            if (tiled->thumb().isNull())
                tiled->generateThumb();
        } else {
            // Without levels in the file just level 0 can be read lazily; the smaller levels are
            // computed from it, which matches what levelReadable accepts.
            tiled->setLevelTilesState(0, TileLazy);
            tiled->buildPyramid(progress);
        }
        return true;
    }
    // From here on all pixels are read at once, so nothing needs the file after closeFile.
    keepOpen = false;
    const bool ok = readAllTiles(progress);
    closeFile();
    return ok;
}

// Works in place: for three samples the buffer must have room for pixels * 4 samples, although
// just pixels * 3 of them are filled on entry. Four-sample data that isn't premultiplied is left
// as it is.
void ZvImageReaderWriterTiff::convertToRgba(uchar *buffer, int pixels)
{
    if (samplesPerPixel == 3)
        image->RGBtoRGBA(buffer, pixels);
    else if (premultiplied)
        image->RGBAmulToRGBA(buffer, pixels);
}

// Used when load finds rgbaFallback set. Gives 8-bit RGBA, four bytes per pixel, whatever the
// file's own layout is. Once TIFFRGBAImageBegin has succeeded, each way out must pass
// TIFFRGBAImageEnd, which frees what libtiff holds for the reader.
bool ZvImageReaderWriterTiff::readCompleteImage(QSharedPointer<ZvProgress> progress)
{
    // libtiff's RGBA reader, band by band so a big file never needs one huge raster.
    const int width = image->width();
    const int height = image->height();
    char message[1024] = {};
    TIFFRGBAImage rgba;
    // Stop on error: damaged data must fail the load, not give wrong pixels.
    if (!TIFFRGBAImageBegin(&rgba, tiff, 1, message)) {
        qCWarning(zvImageLog) << "TIFF: cannot read this layout:" << message;
        return false;
    }
    // libtiff puts the bottom row first unless told otherwise; with this setting, raster row r is
    // image row y + r.
    rgba.req_orientation = ORIENTATION_TOPLEFT;
    std::vector<quint32> raster;
    try {
        // One band of 512 rows, reused for the whole image. A width of 10000 takes 5,120,000
        // words, about 20 MB, however tall the image is.
        raster.resize(size_t(width) * 512);
    } catch (const std::bad_alloc &) {
        TIFFRGBAImageEnd(&rgba);
        return false;
    }
    bool ok = true;
    for (int y = 0; y < height && ok; y += 512) {
        if (progress) {
            progress->setValue(y);
            if (progress->canceled()) {
                image->setInactive(true);
                ok = false;
                break;
            }
        }
        const int rows = qMin(512, height - y);
        // Clearing the raster keeps pixels of the previous band from showing up where this band's
        // read stops early.
        std::fill(raster.begin(), raster.end(), 0u);
        rgba.row_offset = y;
        rgba.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba, raster.data(), quint32(width), quint32(rows)))
            ok = false;
        ZvRowPin pin(image);
        for (int r = 0; r < rows; ++r) {
            pin.pin(y + r);
            const uchar *src = reinterpret_cast<const uchar *>(raster.data() + size_t(r) * size_t(width));
            // Pixels go out in runs of up to 512 because image->data gives memory that is
            // contiguous just within one 512-pixel tile width. Runs for which it returns null are
            // skipped.
            for (int x = 0; x < width; x += 512) {
                const int n = qMin(512, width - x);
                uchar *dst = image->data(unsigned(x), unsigned(y + r), true);
                if (!dst)
                    continue;
                // The raster holds ABGR words, which in memory are R, G, B, A bytes on little endian.
                for (int i = 0; i < n; ++i) {
                    const quint32 p = reinterpret_cast<const quint32 *>(src)[x + i];
                    dst[4 * i] = uchar(TIFFGetR(p));
                    dst[4 * i + 1] = uchar(TIFFGetG(p));
                    dst[4 * i + 2] = uchar(TIFFGetB(p));
                    dst[4 * i + 3] = uchar(TIFFGetA(p));
                }
            }
        }
        pin.release();
        image->cleanCache();
    }
    TIFFRGBAImageEnd(&rgba);
    if (!ok && !image->isActive())
        return false; // cancelled
    if (!ok) {
        const QString error = lastError();
        qCWarning(zvImageLog) << "TIFF: reading the image failed:" << error;
        if (progress)
            progress->reportError(error);
    }
    return ok;
}

// Reads the band of up to 512 rows starting at y, with the last band cut at the image height. A
// row that fails makes the result false, but the rows after it are still tried.
bool ZvImageReaderWriterTiff::readTileRow(unsigned int y)
{
    if (!tiff)
        return false;
    const int width = image->width();
    const int height = image->height();
    if (int(y) >= height)
        return false;
    const int pixelBytes = 4 * int(image->format());
    QByteArray *buffer = bufferPool.take();
    // bytesPerRow counts four channels, so an RGB scanline read into this buffer can be widened in
    // place by convertToRgba.
    buffer->resize(qMax<qint64>(bytesPerRow, 1));
    uchar *row = reinterpret_cast<uchar *>(buffer->data());
    bool ok = true;
    const int last = qMin<int>(int(y) + 511, height - 1);
    for (int r = int(y); r <= last; ++r) {
        int got;
        {
            // The lock is taken per scanline, so other threads can use the libtiff handle between
            // rows. The directory is selected again under each lock, since another user of the
            // handle may have switched it. The size test must follow that, as it depends on the
            // current directory.
            QMutexLocker locker(&tiffMutex);
            changeTiffDir(0);
            got =
                TIFFScanlineSize64(tiff) <= uint64_t(buffer->size()) ? TIFFReadScanline(tiff, row, quint32(r), 0) : -1;
        }
        if (got != 1) {
            ok = false;
            continue;
        }
        convertToRgba(row, width);
        for (int x = 0; x < width; x += 512) {
            const int n = qMin(512, width - x);
            if (uchar *dst = image->data(unsigned(x), unsigned(r), true))
                std::memcpy(dst, row + qint64(x) * pixelBytes, size_t(n) * size_t(pixelBytes));
        }
    }
    bufferPool.push(buffer);
    return ok;
}

// Fallback for strip files that readAllStrips can't take, such as other codecs, other sample
// counts or very large compressed strips. It walks the image in bands of 512 rows through
// readTileRow.
bool ZvImageReaderWriterTiff::readAllRows(QSharedPointer<ZvProgress> progress)
{
    createPyramidTask();
    image->setLoadState(2);
    {
        QMutexLocker locker(&tiffMutex);
        changeTiffDir(0);
    }
    // Every band is read even after one fails, so the rest of a damaged file still shows.
    bool rowsOk = true;
    // The callback reports success even for a bad band, because a false result would be a reason
    // to stop; the failure is kept in rowsOk. That flag is tested after fillBands has returned, so
    // it covers all bands that were read.
    const bool ok = fillBands(512, progress, true,
                              [this, &rowsOk](int y, int) {
                                  if (!readTileRow(unsigned(y)))
                                      rowsOk = false;
                                  return true;
                              }) &&
                    rowsOk;
    // Runs after failure and cancellation too, to pair with createPyramidTask above.
    removePyramidTask(progress);
    if (!ok)
        qCWarning(zvImageLog) << "TIFF: not every row could be read:" << lastError();
    return ok;
}

// Reads level 0 through libtiff one file tile at a time and copies it into the image. A failed
// tile lets the current row of tiles finish, then ends the loop and fails the load.
bool ZvImageReaderWriterTiff::readAllTiles(QSharedPointer<ZvProgress> progress)
{
    changeTiffDir(0);
    const int width = image->width();
    const int height = image->height();
    const int pixelBytes = 4 * int(image->format());
    // TIFFReadTile may write a whole tile as libtiff measures it, so the buffer of bytesPerTile
    // bytes must be at least that large.
    if (qint64(TIFFTileSize64(tiff)) > qint64(bytesPerTile) || bytesPerTile == 0)
        return false;
    QByteArray *buffer = bufferPool.take();
    buffer->resize(bytesPerTile);
    uchar *tile = reinterpret_cast<uchar *>(buffer->data());
    bool ok = true;
    for (quint32 y = 0; y < quint32(height) && ok; y += tileLength) {
        if (!image->isActive()) {
            ok = false;
            break;
        }
        if (progress) {
            progress->setValue(int(y));
            if (progress->canceled()) {
                image->setInactive(true);
                ok = false;
                break;
            }
        }
        for (quint32 x = 0; x < quint32(width); x += tileWidth) {
            // x2 and y2 are inclusive. Tiles at the right and bottom edge are stored at full size
            // in the file, and this cuts off their padding: with tiles of 256 and a width of 1000,
            // the tile at x = 768 ends at 999.
            const int x2 = int(qMin<qint64>(qint64(x) + tileWidth, width)) - 1;
            const int y2 = int(qMin<qint64>(qint64(y) + tileLength, height)) - 1;
            image->lockRect(int(x), int(y), x2, y2);
            // Cleared for each tile, so a failed or short read can't leave pixels of the previous
            // tile behind.
            std::memset(tile, 0, bytesPerTile);
            if (TIFFReadTile(tiff, tile, x, y, 0, 0) < 0)
                ok = false;
            convertToRgba(tile, int(tileWidth * tileLength));
            for (int row = int(y); row <= y2; ++row) {
                const uchar *src = tile + qint64(row - int(y)) * tileWidth * pixelBytes;
                for (int px = int(x); px <= x2;) {
                    // File tiles needn't line up with the image's 512-pixel tiles, so each row is
                    // split at their borders. A file tile 240 wide at x = 480 is copied as 32
                    // pixels up to 511 and then 208 pixels from 512 to 719.
                    const int end = qMin(x2 + 1, (px / 512 + 1) * 512);
                    if (uchar *dst = image->data(unsigned(px), unsigned(row), true))
                        std::memcpy(dst, src + qint64(px - int(x)) * pixelBytes, size_t(end - px) * size_t(pixelBytes));
                    px = end;
                }
            }
            image->unlockRect(int(x), int(y), x2, y2);
        }
        image->cleanCache();
    }
    bufferPool.push(buffer);
    if (!ok)
        qCWarning(zvImageLog) << "TIFF: not every tile could be read:" << lastError();
    return ok;
}

// Called from several threads at once. The caller must not hold tiffMutex, because the branch for
// memory data locks it and the mutex isn't recursive; decodeStrip and readTile release it before
// they call.
bool ZvImageReaderWriterTiff::readRaw(qint64 offset, qint64 length, QByteArray *into)
{
    // Written as a subtraction so that a huge offset and length from a damaged file can't overflow
    // when added.
    if (offset < 0 || length < 0 || offset > fileSize || length > fileSize - offset)
        return false;
    // The buffer grows but isn't shrunk, so a pooled one may be longer than the data read. Callers
    // have to go by their own length, not by into->size().
    if (into->size() < length)
        into->resize(length);
    if (length == 0)
        return true;
    if (sourcePath.isEmpty()) {
        // libtiff reads through this same device, so the seek and the read must happen as one step
        // under the lock.
        QMutexLocker locker(&tiffMutex);
        if (!readDevice || !readDevice->seek(offset))
            return false;
        return readDevice->read(into->data(), length) == length;
    }
    // Each call has a file handle to itself, so parallel reads don't disturb each other's
    // position. A handle is opened on first use and goes back to the pool still open.
    QFile *file = filePool.take();
    bool ok = false;
    if (!file->isOpen()) {
        file->setFileName(sourcePath);
        file->open(QIODevice::ReadOnly);
    }
    if (file->isOpen() && file->seek(offset))
        ok = file->read(into->data(), length) == length;
    filePool.push(file);
    return ok;
}

// Reverses the bytes of each sample in place: 01 02 03 04 becomes 04 03 02 01. Sizes other than 2
// and 4 leave the data untouched.
void ZvImageReaderWriterTiff::swapSamples(uchar *data, qint64 count, int bytesPerSample)
{
    if (bytesPerSample == 2) {
        for (qint64 i = 0; i < count; ++i, data += 2)
            std::swap(data[0], data[1]);
    } else if (bytesPerSample == 4) {
        for (qint64 i = 0; i < count; ++i, data += 4) {
            std::swap(data[0], data[3]);
            std::swap(data[1], data[2]);
        }
    }
}

template <typename T, int Samples> static void accumulateRows(uchar *data, int rows, int width)
{
    // The running sums stay in registers, one per channel.
    for (int r = 0; r < rows; ++r) {
        // Each row starts afresh, since horizontal differencing stores the first pixel of a row as
        // it is and the others as the difference to the pixel on their left.
        T *p = reinterpret_cast<T *>(data) + qint64(r) * width * Samples;
        T sum[Samples];
        for (int c = 0; c < Samples; ++c)
            sum[c] = p[c];
        for (int x = 1; x < width; ++x) {
            p += Samples;
            for (int c = 0; c < Samples; ++c) {
                // The cast back to T makes the sum wrap, as the addition itself is done in int for
                // small types. With 8 bits, 250 followed by a stored difference of 10 gives 260,
                // which becomes 4.
                sum[c] = T(sum[c] + p[c]);
                p[c] = sum[c];
            }
        }
    }
}

// Three and four samples go to the version whose channel count is fixed at compile time; other
// counts use the general loop below.
template <typename T> static void accumulateRows(uchar *data, int rows, int width, int samples)
{
    switch (samples) {
    case 3: accumulateRows<T, 3>(data, rows, width); return;
    case 4: accumulateRows<T, 4>(data, rows, width); return;
    default: break;
    }
    const qint64 rowSamples = qint64(width) * samples;
    for (int r = 0; r < rows; ++r) {
        T *p = reinterpret_cast<T *>(data) + r * rowSamples;
        // Going left to right matters: the sample one pixel back must already be restored when it
        // is added. With one channel, 5, 3, 2 becomes 5, 8, 10.
        for (qint64 i = samples; i < rowSamples; ++i)
            p[i] = T(p[i] + p[i - samples]);
    }
}

// Samples must already be in the machine's byte order, because the carries of the sums run between
// the bytes of a sample; that is why readAllStrips calls swapSamples first.
void ZvImageReaderWriterTiff::undoPredictor(uchar *data, int rows, int width, int samples, int bytesPerSample)
{
    // Integer sums wrap like the encoder's differences; 32-bit words as libtiff does.
    switch (bytesPerSample) {
    case 1: accumulateRows<quint8>(data, rows, width, samples); break;
    case 2: accumulateRows<quint16>(data, rows, width, samples); break;
    case 4: accumulateRows<quint32>(data, rows, width, samples); break;
    default: break;
    }
}

// Reads and decompresses one strip, leaving byte order, predictor and RGBA widening to the caller.
// Runs in parallel tasks, so the libtiff handle is touched just under tiffMutex. On failure error
// is set, and the size and content of out can't be relied on.
bool ZvImageReaderWriterTiff::decodeStrip(int strip, int rowsPerStrip, int strips, bool singleSplit, QByteArray *out,
                                          QString *error)
{
    // Decoded samples of the strip's rows land at the start of out, which holds
    // rowsPerStrip rows of four channels.
    const int width = image->width();
    const int height = image->height();
    const int bytesPerSample = int(image->format());
    const qint64 fileRowBytes = qint64(width) * samplesPerPixel * bytesPerSample;
    const qint64 first = qint64(strip) * rowsPerStrip;
    // The last strip may hold fewer rows: with a height of 1300 and 512 rows per strip, strip 2
    // has 276.
    const int rows = int(qMin<qint64>(rowsPerStrip, height - first));
    const qint64 needed = fileRowBytes * rows;
    const qint64 capacity = qint64(rowsPerStrip) * bytesPerRow;

    qint64 offset = 0, length = 0;
    {
        // The two arrays belong to libtiff and go with the current directory, so the values needed
        // are copied out before the lock is released.
        QMutexLocker locker(&tiffMutex);
        const uint64_t *counts = nullptr;
        const uint64_t *offsets = nullptr;
        const int available = int(TIFFNumberOfStrips(tiff));
        if (TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts) &&
            TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) && counts && offsets) {
            if (singleSplit && available >= 1) {
                // Strip is a band inside the file's one uncompressed strip here. For 1000 pixels
                // of 8-bit RGB a row takes 3000 bytes, so band 2 starts 1024 rows, or 3,072,000
                // bytes, into it. If the strip ends before the band does, length is cut and the
                // size check below fails the band, so it can't take in whatever follows in the
                // file.
                offset = qint64(offsets[0]) + fileRowBytes * first;
                length = needed;
                if (qint64(counts[0]) < fileRowBytes * (first + rows))
                    length = qMax<qint64>(0, qint64(counts[0]) - fileRowBytes * first);
            } else if (strip < available && strip < strips) {
                // Offsets and sizes are unsigned 64-bit in libtiff; capping them keeps a huge
                // value from turning negative in the cast. readRaw then rejects it as outside the
                // file.
                offset = qint64(qMin<uint64_t>(offsets[strip], uint64_t(LLONG_MAX)));
                length = qint64(qMin<uint64_t>(counts[strip], uint64_t(LLONG_MAX)));
            }
        }
    }
    // Offset 0 is where the TIFF header lies, so it can't be strip data.
    if (length <= 0 || offset <= 0) {
        *error = QStringLiteral("strip %1 has no data").arg(strip);
        return false;
    }
    if (compression == COMPRESSION_NONE && length < needed) {
        *error = QStringLiteral("strip %1 holds %2 bytes, %3 needed").arg(strip).arg(length).arg(needed);
        return false;
    }
    // The compressed bytes of a strip never need more room than the file has.
    QByteArray *raw = compression == COMPRESSION_NONE ? out : bufferPool.take();
    // Uncompressed data is read straight into out, so there is no second buffer and raw must not
    // be pushed to the pool in this case.
    if (compression == COMPRESSION_NONE) {
        // Only what the rows need: extra bytes of an oversized strip are ignored.
        length = needed;
        raw->resize(qMax(capacity, length));
    }
    if (!readRaw(offset, length, raw)) {
        *error = QStringLiteral("strip %1 lies outside the file").arg(strip);
        if (raw != out)
            bufferPool.push(raw);
        return false;
    }
    if (compression == COMPRESSION_NONE)
        return true;

    // Resizing has to come before the pointer is taken, since it may move the data. The room is
    // for four channels, so RGB strips decode into it with space to spare.
    out->resize(capacity);
    uchar *dst = reinterpret_cast<uchar *>(out->data());
    const uchar *src = reinterpret_cast<const uchar *>(raw->constData());
    qint64 produced = -1;
    switch (compression) {
    case COMPRESSION_PACKBITS:
        produced = unpack(src, dst, int(qMin<qint64>(length, INT_MAX)), int(qMin<qint64>(capacity, INT_MAX)));
        break;
    case COMPRESSION_LZW:
        // fromRawData wraps the pooled bytes without copying them; raw must therefore stay out of
        // the pool until decoding is done.
        produced =
            decode_lzw(QByteArray::fromRawData(raw->constData(), length), dst, int(qMin<qint64>(capacity, INT_MAX)));
        break;
    case COMPRESSION_ADOBE_DEFLATE: produced = inflateOnce(src, length, dst, capacity); break;
    default: break;
    }
    bufferPool.push(raw);
    // A strip that decodes to too few bytes fails as a whole, as does a broken stream with -1.
    // More bytes than needed are fine, for instance a last strip padded to full height.
    if (produced < needed) {
        *error = QStringLiteral("strip %1 decompresses to %2 bytes, %3 expected").arg(strip).arg(produced).arg(needed);
        return false;
    }
    return true;
}

// Decodes the strips as parallel tasks and copies their rows into the image. A strip that fails
// leaves zeroed rows and makes the result false, while the others still run. load admits just
// three or four samples and the codecs that decodeStrip knows.
bool ZvImageReaderWriterTiff::readAllStrips(QSharedPointer<ZvProgress> progress)
{
    if (!tiff)
        return false;
    changeTiffDir(0);
    const int width = image->width();
    const int height = image->height();
    int strips = int(TIFFNumberOfStrips(tiff));
    quint32 rowsTag = 0;
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rowsTag);
    qint64 rowsPerStrip = rowsTag;
    if (rowsPerStrip == 0 && strips == 1)
        rowsPerStrip = height;
    // Ten strips of 100 rows can't fill 1001 rows, so such a file is refused before any task
    // starts.
    if (qint64(strips) * rowsPerStrip < height || strips <= 0) {
        qCWarning(zvImageLog) << "not enough rows for the image!";
        return false;
    }
    // Capping at the image height keeps a huge tag value from inflating the buffers and from
    // overflowing when rowsPerStrip is narrowed to int below.
    rowsPerStrip = qMin<qint64>(rowsPerStrip, height);
    createPyramidTask();
    image->setLoadState(2);

    bool singleSplit = false;
    // One big uncompressed strip would leave nothing to run in parallel. As its rows lie at known
    // offsets, it is treated as bands of 512 rows: a height of 1300 gives 3 bands, the last with
    // 276 rows.
    if (compression == COMPRESSION_NONE && strips == 1) {
        singleSplit = true;
        strips = (height + 511) / 512;
        rowsPerStrip = 512;
    }
    // Strips beyond the image height are dropped, so the first row of each task lies inside the
    // image and inside finished. A height of 1000 with 300 rows per strip needs 4.
    strips = int(qMin<qint64>(strips, (height + rowsPerStrip - 1) / rowsPerStrip));

    QElapsedTimer timer;
    timer.start();
    std::atomic<bool> cancel{ false };
    std::atomic<bool> failed{ false };
    QMutex mutex;
    QString firstError;
    // Strips finish in any order; finished marks the rows that are done, and nextRow is the first
    // row not yet passed on. Both are guarded by mutex, as is firstError.
    std::vector<char> finished(size_t(height), 0);
    int nextRow = 0;
    const int bytesPerSample = int(image->format());
    const int pixelBytes = 4 * bytesPerSample;
    const int rps = int(rowsPerStrip);

    // A tiled image lives under the cache limit: the strip buffers of the
    // tasks (decoded and compressed) must fit a quarter of it, so fewer run at once.
    int running = getCpuCount();
    qint64 reserved = 0;
    const bool tiledTarget = qobject_cast<ZvTiledImage *>(image) != nullptr;
    // A strip may start a band of new tiles across the width.
    const int bandMib = ((width + 511) / 512) * bytesPerSample;
    if (tiledTarget) {
        // For 10000 pixels of 8-bit RGBA a row takes 40,000 bytes, so with 512 rows per strip a
        // task needs 1025 * 40,000 = 41,000,000 bytes. A limit of 4096 MiB leaves a budget of 1024
        // MiB, enough for 26 tasks, if there are that many processors. At least one task runs even
        // when it exceeds the budget.
        const qint64 perTask = (2 * qint64(rps) + 1) * bytesPerRow; // and a row for widening RGB
        const qint64 budget = qint64(tiledImageManager->memoryLimit()) * (1 << 20) / 4;
        running = int(std::clamp<qint64>(budget / std::max<qint64>(perTask, 1), 1, running));
        // Counted against the cache limit while the strips are decoded.
        reserved = qint64(running) * perTask;
        tiledImageManager->reserveMemory(reserved);
    }
    QSemaphore freeSlots(running);

    // Captures everything by reference, so all tasks must have ended before this function returns;
    // runParallel is called below while those locals are alive.
    auto task = [&](int strip) {
        if (!image->isActive())
            return;
        // Waiting for a slot comes before any buffer is taken, so waiting tasks hold no strip
        // memory. The releaser gives the slot back on each way out.
        freeSlots.acquire();
        const QSemaphoreReleaser slot(freeSlots);
        // Decoding waits while the cache makes room, so it never runs ahead of the swap writes.
        if (tiledTarget)
            tiledImageManager->waitForRoom(bandMib);
        QByteArray *decoded = bufferPool.take();
        QString error;
        const bool ok = decodeStrip(strip, rps, strips, singleSplit, decoded, &error);
        const int first = strip * rps;
        const int rows = qMin(rps, height - first);
        // decodeStrip can fail before it has sized the buffer, so the full strip size is set here
        // for both outcomes; the zeroing and the row loop below depend on it. The pointer is taken
        // afterwards, as resizing may move the data.
        decoded->resize(qint64(rps) * bytesPerRow);
        uchar *data = reinterpret_cast<uchar *>(decoded->data());
        if (!ok) {
            // Zeroed rows, still marked below so the pyramid work waiting for them ends.
            std::memset(data, 0, size_t(decoded->size()));
            failed = true;
            QMutexLocker locker(&mutex);
            if (firstError.isEmpty())
                firstError = error;
        }
        // Row by row, so that each row is converted and copied while it is in the cache.
        const qint64 fileRowBytes = qint64(width) * samplesPerPixel * bytesPerSample;
        // Not from the pool, where a row-sized buffer could later grow to a strip.
        std::vector<uchar> expanded(ok && samplesPerPixel == 3 ? size_t(width) * size_t(pixelBytes) : 0);
        ZvRowPin pin(image);
        // Decoded rows lie fileRowBytes apart, whereas the zeroed rows of a failed strip are
        // stepped through at RGBA width; src starts out for the second case and is replaced in the
        // first.
        for (int r = 0; r < rows; ++r) {
            const int row = first + r;
            const uchar *src = data + qint64(r) * width * pixelBytes;
            if (ok) {
                // The order is fixed: byte order first, since the predictor's sums need native
                // samples, then the predictor, which works on the file's own channel count, and
                // RGBA conversion last.
                uchar *fileRow = data + qint64(r) * fileRowBytes;
                if (byteSwapped && bytesPerSample > 1)
                    swapSamples(fileRow, qint64(width) * samplesPerPixel, bytesPerSample);
                if (predictor == PREDICTOR_HORIZONTAL)
                    undoPredictor(fileRow, 1, width, samplesPerPixel, bytesPerSample);
                if (!expanded.empty()) {
                    // Widened apart from the strip, whose later rows lie where this one would grow.
                    uchar *wide = expanded.data();
                    std::memcpy(wide, fileRow, size_t(fileRowBytes));
                    convertToRgba(wide, width);
                    src = wide;
                } else {
                    convertToRgba(fileRow, width);
                    src = fileRow;
                }
            }
            pin.pin(row);
            for (int x = 0; x < width; x += 512) {
                const int n = qMin(512, width - x);
                if (uchar *dst = image->data(unsigned(x), unsigned(row), true))
                    std::memcpy(dst, src + qint64(x) * pixelBytes, size_t(n) * size_t(pixelBytes));
            }
            // Pins are let go at the last row of each 512-row band and at the end of the strip,
            // before the row is marked finished.
            if ((row & 511) == 511 || r == rows - 1)
                pin.release();
            QMutexLocker locker(&mutex);
            finished[size_t(row)] = 1;
            // Reports bands in order, whichever strip finishes first. If rows 512 to 1023 are
            // ready before row 511, nothing is passed on; the task that completes row 511 then
            // reports both 511 and 1023.
            while (nextRow < height && finished[size_t(nextRow)]) {
                if ((nextRow & 511) == 511 || nextRow == height - 1)
                    baseRowFinished(nextRow);
                ++nextRow;
            }
        }
        bufferPool.push(decoded);
        image->cleanCache();
    };

    if (progress)
        progress->setMaximum(strips);
    // The results are read after this call: the buffers are cleared, the reservation is released,
    // and failed and cancel are final.
    runParallel(strips, task, progress, cancel);
    // The strip buffers go with the reservation; a reader kept for lazy reads would hold them.
    bufferPool.clear();
    if (reserved > 0)
        tiledImageManager->releaseMemory(reserved);
    qCDebug(zvImageLog) << "TIFF strips decoded in" << timer.elapsed() << "ms";
    if (cancel)
        image->setInactive(true);
    // Comes after the last baseRowFinished call, and runs for failed and cancelled loads as well.
    removePyramidTask(progress);
    if (failed)
        qCWarning(zvImageLog) << "TIFF: " << firstError;
    return !failed && !cancel && image->isActive();
}

// Level 0 is the image itself. Smaller levels count as readable just when the file brings them
// along; otherwise they were computed and have no directory to read from.
bool ZvImageReaderWriterTiff::levelReadable(int level) const
{
    return level >= 0 && level < levelSizes.size() && (level == 0 || fileHasPyramid);
}

// Gathers one 512 x 512 tile from all file tiles that overlap it. x and y are pixel positions
// within the level. tileMemory must be cleared beforehand, as the part beyond the level's edge
// isn't written.
void ZvImageReaderWriterTiff::fillFromLibtiffTiles(ZvTiledImage *tiled, uchar *tileMemory, int level, int x, int y,
                                                   QSize levelSize)
{
    // libtiff decodes (any compression, predictor, byte order); file tiles of any
    // size are cut to the part that lies in this 512 x 512 tile.
    const int pixelBytes = 4 * int(tiled->format());
    const qint64 stride = qint64(512) * pixelBytes;
    const int right = qMin(x + 512, levelSize.width());
    const int bottom = qMin(y + 512, levelSize.height());
    QByteArray *buffer = bufferPool.take();
    buffer->resize(bytesPerTile);
    uchar *src = reinterpret_cast<uchar *>(buffer->data());
    // Held to the end, because the directory chosen next must stay current for all the tile reads
    // below.
    QMutexLocker locker(&tiffMutex);
    changeTiffDir(level);
    const bool sizeOk = tiff && qint64(TIFFTileSize64(tiff)) <= qint64(bytesPerTile);
    // Starts at the file tile that contains y. With file tiles 240 high and y = 512, v takes 480,
    // 720 and 960, and the first of them supplies rows 512 to 719.
    for (qint64 v = qint64(y) / tileLength * tileLength; sizeOk && v < bottom; v += tileLength) {
        for (qint64 u = qint64(x) / tileWidth * tileWidth; u < right; u += tileWidth) {
            std::memset(src, 0, bytesPerTile);
            if (TIFFReadTile(tiff, src, quint32(u), quint32(v), 0, 0) < 0)
                qCWarning(zvImageLog) << "TIFF: tile at" << u << v << "of level" << level << "unreadable";
            convertToRgba(src, int(tileWidth * tileLength));
            const int x0 = int(qMax<qint64>(u, x)), x1 = int(qMin<qint64>(u + tileWidth, right));
            const int y0 = int(qMax<qint64>(v, y)), y1 = int(qMin<qint64>(v + tileLength, bottom));
            for (int row = y0; row < y1; ++row) {
                // The source position counts from the file tile's corner, the target position from
                // the corner of our tile; x0 and y0 are where the two begin to overlap.
                const uchar *s = src + ((row - v) * qint64(tileWidth) + (x0 - u)) * pixelBytes;
                uchar *d = tileMemory + (row - y) * stride + qint64(x0 - x) * pixelBytes;
                std::memcpy(d, s, size_t(x1 - x0) * size_t(pixelBytes));
            }
        }
    }
    bufferPool.push(buffer);
}

// Loads one tile on demand after load has handed this reader to the image as lazy loader. It first
// tries to decompress directly into the tile's memory and otherwise lets libtiff do it. Requires
// the file to be still open.
bool ZvImageReaderWriterTiff::readTile(ZvImageTile *tile)
{
    auto *tiled = qobject_cast<ZvTiledImage *>(image);
    if (!tile || !tiled || !tiff || tileWidth == 0 || tileLength == 0)
        return false;
    int column = 0, row = 0, level = 0;
    const ZvImageTileLevel *lv = tiled->findTileLevel(tile->index(), &column, &row, &level);
    if (!lv || !levelReadable(level))
        return false;
    if (!tile->hasData())
        tiled->allocTile(tile);
    uchar *memory = tile->data();
    if (!memory)
        return false;
    const QSize levelSize = levelSizes.at(level);
    const int x = column * 512;
    const int y = row * 512;
    const int depth = int(tiled->format());
    // A tile of 512 * 512 pixels with four channels takes exactly 1 MiB per byte of sample depth,
    // hence the shift by 20.
    const qint64 tileBytes = qint64(depth) << 20;
    const int bytesPerSample = depth;
    // What the file stores per tile, before widening: 786,432 bytes for 8-bit RGB against
    // 1,048,576 in memory. The difference is the room convertToRgba uses to widen in place.
    const qint64 fileTileBytes = qint64(512) * 512 * samplesPerPixel * bytesPerSample;

    // Our own decoding only where libtiff would do nothing more than decompress.
    bool done = false;
    // The file's tile grid must equal ours, so that one file tile is exactly one image tile. A
    // predictor or foreign byte order of wider samples would need further steps, so those files
    // take the libtiff path.
    const bool direct = tileWidth == 512 && tileLength == 512 &&
                        (compression == COMPRESSION_NONE || compression == COMPRESSION_LZW ||
                         compression == COMPRESSION_ADOBE_DEFLATE) &&
                        predictor == PREDICTOR_NONE && (!byteSwapped || bytesPerSample == 1);
    if (direct) {
        qint64 offset = 0, length = 0;
        {
            // Choosing the directory, computing the tile number and reading the tables have to
            // happen under one lock, as all of them refer to the current directory. The lock ends
            // before readRaw, which may take it itself.
            QMutexLocker locker(&tiffMutex);
            changeTiffDir(level);
            const ttile_t t = TIFFComputeTile(tiff, quint32(x), quint32(y), 0, 0);
            const uint64_t *counts = nullptr;
            const uint64_t *offsets = nullptr;
            if (t < TIFFNumberOfTiles(tiff) && TIFFGetField(tiff, TIFFTAG_TILEBYTECOUNTS, &counts) &&
                TIFFGetField(tiff, TIFFTAG_TILEOFFSETS, &offsets) && counts && offsets) {
                offset = qint64(qMin<uint64_t>(offsets[t], uint64_t(LLONG_MAX)));
                length = qint64(qMin<uint64_t>(counts[t], uint64_t(LLONG_MAX)));
            }
        }
        if (length >= 1 && offset > 0) {
            QByteArray *buffer = bufferPool.take();
            if (compression == COMPRESSION_NONE)
                length = qMin(length, fileTileBytes);
            if (readRaw(offset, length, buffer)) {
                qint64 produced = -1;
                if (compression == COMPRESSION_ADOBE_DEFLATE)
                    produced =
                        inflateOnce(reinterpret_cast<const uchar *>(buffer->constData()), length, memory, tileBytes);
                else if (compression == COMPRESSION_LZW)
                    produced = decode_lzw(QByteArray::fromRawData(buffer->constData(), length), memory, int(tileBytes));
                else if (length >= fileTileBytes) {
                    std::memcpy(memory, buffer->constData(), size_t(fileTileBytes));
                    produced = fileTileBytes;
                }
                // A short or broken tile leaves done false, so libtiff gets a try at it.
                if (produced >= fileTileBytes) {
                    convertToRgba(memory, 512 * 512);
                    done = true;
                }
            }
            bufferPool.push(buffer);
        }
    }
    if (!done) {
        // The direct attempt may have written part of the tile, and fillFromLibtiffTiles expects
        // cleared memory.
        std::memset(memory, 0, size_t(tileBytes));
        fillFromLibtiffTiles(tiled, memory, level, x, y, levelSize);
    }

    // Applies to the last column of tiles; the argument is the index of the last pixel column that
    // lies in the image. A level 1000 wide gives 999 % 512 = 487, and one 1024 wide gives 511, a
    // full tile.
    if (quint32(column) + 1 == lv->columns)
        tile->clampFillHorizontal((levelSize.width() - 1) % 512);
    if (quint32(row) + 1 == lv->rows)
        tile->clampFillVertical((levelSize.height() - 1) % 512);
    // Set last, once the pixels and the edges are in place.
    tile->setState(TileFromLoader);
    return true;
}

// Stops without an error at the end code, at the end of input, at an invalid code or at a string
// that no longer fits. Damage therefore shows just as a short count, which callers compare with
// the size they need. Bytes of out after the returned count may have been overwritten, though not
// beyond outCapacity.
int ZvImageReaderWriterTiff::decode_lzw(const QByteArray &in, unsigned char *out, int outCapacity)
{
    // A string code stands for an earlier string plus the first byte of the
    // one after it, and both already lie side by side in the output: each
    // entry keeps where that is, so a code is one copy instead of a walk
    // along its prefixes.
    struct Entry
    {
        qint32 offset; // start of the string in out (unused for the single bytes)
        quint32 length;
    };
    // The single-byte strings, with room for a 16-byte read from any of them, so
    // that they are copied like the others, without a branch.
    static const struct Literals
    {
        uchar bytes[256 + 16];
        Literals()
        {
            for (int i = 0; i < 256 + 16; ++i)
                bytes[i] = uchar(i);
        }
    } literals;
    Entry table[4096];
    for (int i = 0; i < 256; ++i)
        table[i] = { 0, 1 };
    // Length 0 marks a code with no string; the check before copying stops on it.
    for (int i = 256; i < 4096; ++i)
        table[i] = { 0, 0 };

    const uchar *src = reinterpret_cast<const uchar *>(in.constData());
    const qint64 size = in.size();
    const qint64 totalBits = size * 8;
    qint64 bitPos = 0;
    qint64 bytePos = 0;
    quint64 window = 0; // the next avail input bits, the first at the top
    int avail = 0;
    // Codes 0 to 255 are single bytes, 256 resets the table and 257 ends the data, so the first
    // string code is 258.
    int nextCode = 258;
    int previous = -1;
    qint32 previousAt = 0;
    quint32 previousLength = 0;
    int width = 9;
    qint64 total = 0;

    for (;;) {
        // Decoding ends once the last input bit is taken, even if it completes a code.
        if (bitPos + width >= totalBits)
            break;
        if (avail < width) {
            if (bytePos + 8 <= size) {
                // Eight bytes at once; the bits below the window's new end come
                // again with the next load.
                quint64 word;
                // With 5 bits left, the load fills the window below them; 7 whole bytes are
                // counted, giving 61 bits. Bits beyond those are combined again with identical
                // ones next time, which changes nothing.
                std::memcpy(&word, src + bytePos, 8);
                window |= qFromBigEndian(word) >> avail;
                bytePos += (63 - avail) >> 3;
                avail |= 56;
            } else {
                // Near the end of the input bytes are taken singly, so nothing is read past it.
                while (avail <= 56 && bytePos < size) {
                    window |= quint64(src[bytePos++]) << (56 - avail);
                    avail += 8;
                }
            }
        }
        const int code = int(window >> (64 - width));
        window <<= width;
        avail -= width;
        bitPos += width;
        // A reset returns to 9-bit codes. Without a previous string the next code defines nothing,
        // so it must be a single byte.
        if (code == 256) {
            nextCode = 258;
            previous = -1;
            width = 9;
            continue;
        }
        if (code == 257 || code > nextCode)
            break;
        int defined = -1;
        // The new entry is made before the code is looked up, since the code may be the very one
        // being defined. After a single A, code 258 is entered as offset 0, length 2, and yields
        // AA.
        if (previous >= 0) {
            defined = nextCode;
            if (defined < 4096)
                table[defined] = { previousAt, previousLength + 1 };
            // The width grows one code early, as TIFF's LZW does: once entry 510 is defined, 510 +
            // 2 reaches 512 and the next code is read with 10 bits.
            if (defined + 2 >= (1 << width)) {
                if (width < 12) {
                    ++width;
                    nextCode = defined + 1;
                } else {
                    nextCode = 258;
                    width = 9;
                }
            } else {
                nextCode = defined + 1;
            }
        } else if (code >= 258) {
            break; // a string code with nothing defined yet
        }
        const Entry entry = table[code];
        const quint32 length = entry.length;
        if (length == 0 || total + length > outCapacity)
            break;
        uchar *d = out + total;
        const uchar *s = code < 256 ? literals.bytes + code : out + entry.offset;
        // Chunked copying can write up to 15 bytes past the string, as with a length of 1 or 17,
        // so it is used while that much room remains in out.
        if (total + length + 16 <= outCapacity) {
            // 16 bytes at a time, past the string's end: the strings after it
            // overwrite that. A string lies wholly before d, except that a code
            // used as it is defined ends with the byte written first here; in a
            // string longer than one chunk that byte is in place when it is read.
            uchar chunk[16];
            // Goes through a local chunk because source and target may overlap, which a direct
            // memcpy doesn't allow.
            std::memcpy(chunk, s, 16);
            std::memcpy(d, chunk, 16);
            if (length > 16) {
                for (quint32 i = 16; i < length; i += 16) {
                    std::memcpy(chunk, s + i, 16);
                    std::memcpy(d + i, chunk, 16);
                }
            } else if (code == defined) {
                // If the previous string was AB, its new entry has length 3 and ends with the byte
                // at d, which wasn't written yet when the chunk was read. Copying d[0] there gives
                // ABA.
                d[length - 1] = d[0];
            }
        } else {
            // Exact copy for the end of the buffer. The last byte is copied separately, since for
            // a code just being defined it is the d[0] that the memcpy has written.
            std::memcpy(d, s, length - 1);
            d[length - 1] = s[length - 1];
        }
        // Remembering where this string was written is enough for the next entry: its extra byte
        // is the first one of the string that follows directly in out.
        previousAt = qint32(total);
        previousLength = length;
        total += length;
        previous = code;
    }
    return int(total);
}
