// TIFF writer: strips of 512 rows, or a tiled pyramid with one directory per
// level whose Deflate tiles are compressed in parallel.
#include "formats/tiff/zvimagereaderwritertiff.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryFile>

#include <libdeflate.h>
#include <tiffio.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <vector>

#include "core/zvimagelog.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"

namespace {

// zlib's default level, which libtiff uses too.
const int deflateLevel = 6;

// Above this many pixel bytes the file is written as BigTIFF.
const qint64 bigTiffThreshold = qint64(126) << 24;

// Logs the error, tells the progress and gives it back as the save's failure.
ZvError report(const QSharedPointer<ZvProgress> &progress, const QString &text)
{
    // A null progress is allowed: the text then reaches only the log and the returned error.
    qCWarning(zvImageLog) << "TIFF write error:" << text;
    if (progress)
        progress->reportError(text);
    return ZvError(text);
}

// A failure nobody was told of: the save's result alone says it.
ZvError silentFailure(const QString &detail = QString())
{
    const QString text = QCoreApplication::translate("ZvImageReader", "TIFF: cannot write the file");
    return ZvError(detail.isEmpty() ? text : text + QStringLiteral(": ") + detail);
}

} // namespace

// Judges by the uncompressed size with four channels, whether or not alpha is written or the data
// is compressed. At depth 1, 22000 x 22000 pixels give 1,936,000,000 bytes and stay classic TIFF;
// 23000 x 23000 give 2,116,000,000, which is above the 2,113,929,216 limit. The arithmetic is
// 64-bit, so large sizes don't overflow an int.
bool ZvImageReaderWriterTiff::needsBigTiff(qint64 width, qint64 height, int depth)
{
    return width * height * depth * 4 > bigTiffThreshold;
}

ZvResult<> ZvImageReaderWriterTiff::save(QIODevice *device, QSharedPointer<ZvProgress> progress)
{
    // Must be set before either writer runs: the tags, the row and tile sizes and the choice of
    // pixel converter all read it.
    writeAlpha = !image->m_options.value("noalpha", false).toBool();
    if (qobject_cast<ZvTiledImage *>(image) && !image->m_options.value("saveasstrip", false).toBool())
        return saveTiles(device, progress);
    return saveStrip(device, progress);
}

// Sets the sample layout of the current directory. The writers must fill their buffers to match:
// interleaved samples, three or four per pixel as writeAlpha says.
void ZvImageReaderWriterTiff::setTiffFormat()
{
    // The format's number serves as bytes per sample: 1 gives 8 bits, 4 gives 32 bits and is
    // tagged as floating point.
    const int depth = int(image->format());
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, depth * 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, depth == 4 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    if (writeAlpha) {
        // Declares the colours as already multiplied by alpha, so the pixels must come from
        // RGBAtoRGBAmul.
        const quint16 extra[1] = { EXTRASAMPLE_ASSOCALPHA };
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    } else {
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    }
}

void ZvImageReaderWriterTiff::setTiffCompression()
{
    // An empty or unknown name is no error: it leaves the file uncompressed.
    int code = COMPRESSION_NONE;
    if (compressionName == QLatin1String("lzw"))
        code = COMPRESSION_LZW;
    else if (compressionName == QLatin1String("deflate"))
        code = COMPRESSION_ADOBE_DEFLATE;
    else if (compressionName == QLatin1String("packbits"))
        code = COMPRESSION_PACKBITS;
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, code);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
}

// Opens the TIFF and tags its first directory. Gives back in rect the area to write, and leaves
// tiff null if the open fails, so callers must test tiff before going on.
void ZvImageReaderWriterTiff::saveHeader(QIODevice *device, bool crop, QRect &rect)
{
    // libtiff keeps these handlers for the whole process, not for one file.
    TIFFSetErrorHandler(ConsoleErrorHandler);
    TIFFSetWarningHandler(ConsoleWarningHandler);
    if (crop) {
        rect = image->getCropEstimate();
        qCDebug(zvImageLog) << "TIFF-Crop " << rect;
    } else {
        // QRect corners are inclusive: a 100 x 50 image gives right 99 and bottom 49, while
        // width() and height() are still 100 and 50.
        rect = QRect(QPoint(0, 0), QPoint(image->width() - 1, image->height() - 1));
    }
    currentDirectory = -1;
    // Takes the full image size even when cropping, so a small crop of a huge image is also
    // written as BigTIFF.
    const bool big = needsBigTiff(image->width(), image->height(), int(image->format()));
    tiff = clientOpen("zviostream", big ? "w8" : "w", device);
    if (!tiff)
        return;

    // TIFFSetField is variadic and can't convert its arguments, so the casts here and below must
    // match the type libtiff reads for each tag.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(rect.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(rect.height()));
    setTiffFormat();
    setTiffCompression();
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 150.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 150.0f);
    const QMap<QByteArray, QVariant> &options = image->m_options;
    if (crop) {
        // Positions are in resolution units, here inches at 150 dpi: a crop starting at pixel 300
        // is stored as 2.0. Changing the resolution above means changing these divisors too.
        TIFFSetField(tiff, TIFFTAG_XPOSITION, float(rect.left()) / 150.0f);
        TIFFSetField(tiff, TIFFTAG_YPOSITION, float(rect.top()) / 150.0f);
        TIFFSetField(tiff, TIFFTAG_PIXAR_IMAGEFULLWIDTH, quint32(image->width()));
        TIFFSetField(tiff, TIFFTAG_PIXAR_IMAGEFULLLENGTH, quint32(image->height()));
    } else {
        // Without a crop now, an offset and full size held in the options are written instead.
        // Each pair is used only when both of its values are present.
        if (options.contains("crop_x") && options.contains("crop_y")) {
            TIFFSetField(tiff, TIFFTAG_XPOSITION, float(options.value("crop_x").toDouble() / 150.0));
            TIFFSetField(tiff, TIFFTAG_YPOSITION, float(options.value("crop_y").toDouble() / 150.0));
        }
        if (options.contains("fullwidth") && options.contains("fullheight")) {
            TIFFSetField(tiff, TIFFTAG_PIXAR_IMAGEFULLWIDTH, quint32(options.value("fullwidth").toInt()));
            TIFFSetField(tiff, TIFFTAG_PIXAR_IMAGEFULLLENGTH, quint32(options.value("fullheight").toInt()));
        }
    }
    // libtiff copies the bytes of the profile and the packets below, so these local arrays needn't
    // outlive the call.
    const QByteArray icc = image->iccProfile();
    if (!icc.isEmpty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, quint32(icc.size()), icc.constData());
    const QByteArray xmp = image->encodeXmp(true);
    if (!xmp.isEmpty())
        TIFFSetField(tiff, TIFFTAG_XMLPACKET, quint32(xmp.size()), xmp.constData());
    const QByteArray resources = encodeImageResources(true);
    if (!resources.isEmpty())
        TIFFSetField(tiff, TIFFTAG_PHOTOSHOP, quint32(resources.size()), resources.constData());
    const QByteArray software =
        (QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()).toLatin1();
    TIFFSetField(tiff, TIFFTAG_SOFTWARE, software.constData());
}

// Writes the image row by row into one directory, holding a lock on one band of 512 image rows at
// a time. It also serves tiled images when "saveasstrip" is set.
ZvResult<> ZvImageReaderWriterTiff::saveStrip(QIODevice *device, QSharedPointer<ZvProgress> progress)
{
    const bool crop = image->m_options.value("crop", false).toBool();
    // Progress counts in image rows, so with a crop the values begin at rect.top() rather than 0.
    if (progress)
        progress->setMaximum(image->height());
    QRect rect;
    saveHeader(device, crop, rect);
    if (!tiff)
        return report(progress, lastError());
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 512);
    const int depth = int(image->format());
    const int pixelBytes = 4 * depth;
    // Room for a whole RGBA row.
    std::vector<uchar> buffer(size_t(qMax<qint64>(qint64(rect.width()) * pixelBytes, TIFFScanlineSize64(tiff))));
    std::optional<ZvError> error;
    // An empty area sets the error up front: the loop below is skipped, but the file is still
    // flushed and closed.
    if (rect.width() <= 0 || rect.height() <= 0)
        error = silentFailure(QStringLiteral("the image is empty"));
    bool canceled = false;
    // Row number the current lock was taken with, or -1 for none. The unlock must pass the same
    // row, and calling releaseBand with nothing locked does nothing.
    int pinnedBand = -1;
    auto releaseBand = [&]() {
        if (pinnedBand < 0)
            return;
        if (crop)
            image->unlockRect(rect.left(), pinnedBand, rect.right(), pinnedBand);
        else
            image->unlockRow(pinnedBand);
        image->cleanCache();
        pinnedBand = -1;
    };
    for (int y = rect.top(); y <= rect.bottom() && !error; ++y) {
        if (progress) {
            progress->setValue(y);
            if (progress->canceled()) {
                canceled = true;
                break;
            }
        }
        // Locks at the first row and at multiples of 512. With rect.top() at 700, row 700 takes
        // the lock, row 1023 releases it and row 1024 takes the next.
        if (pinnedBand < 0 || (y & 511) == 0) {
            releaseBand();
            if (crop)
                image->lockRect(rect.left(), y, rect.right(), y);
            else
                image->lockRow(y);
            pinnedBand = y;
        }
        // Straight from the image into the row, converted on the way.
        const int outBytes = (writeAlpha ? 4 : 3) * depth;
        // Converts in runs that stop at multiples of 512, because a pointer from data() is used
        // only within one tile's width. From x = 700 the run ends at 1024, or at the right edge if
        // that comes first. A null pointer gives zeroed pixels.
        for (int x = rect.left(); x <= rect.right();) {
            const int end = qMin(rect.right() + 1, (x / 512 + 1) * 512);
            uchar *src = image->data(unsigned(x), unsigned(y), false);
            uchar *dst = buffer.data() + qint64(x - rect.left()) * outBytes;
            if (!src)
                std::memset(dst, 0, size_t(end - x) * size_t(outBytes));
            else if (writeAlpha)
                image->RGBAtoRGBAmul(src, end - x, dst);
            else
                image->RGBAtoRGBmul(src, end - x, dst);
            x = end;
        }
        // The row is already copied into the buffer, so the band can go before the write.
        if ((y & 511) == 511)
            releaseBand();
        // File rows count from the top of the crop, not of the image. A failed write sets error,
        // which ends the loop.
        if (TIFFWriteScanline(tiff, buffer.data(), quint32(y - rect.top()), 0) != 1)
            error = report(progress, lastError());
    }
    // Drops the lock still held after a cancel, a failed write or a last band that ends short of
    // 512 rows.
    releaseBand();
    // The flush writes what libtiff still holds, so a full disk may show only here. An earlier
    // error is kept, as it is nearer the cause.
    if (!TIFFFlush(tiff) && !error)
        error = silentFailure(lastError());
    TIFFClose(tiff);
    tiff = nullptr;
    // Cancelling takes precedence over an error, so a flush that fails after a cancel is still
    // returned as canceled.
    if (canceled)
        return canceledError();
    if (error)
        return *error;
    return {};
}

// Writes one directory per level, level 0 first. Deflate tiles are converted and packed by
// parallel tasks; other compressions go tile by tile through libtiff's own codec.
ZvResult<> ZvImageReaderWriterTiff::saveTiles(QIODevice *device, QSharedPointer<ZvProgress> progress)
{
    auto *tiled = qobject_cast<ZvTiledImage *>(image);
    Q_ASSERT(tiled); // save() sends only tiled images here
    // A single level has no chain to read back and goes straight to the device. The temporary file
    // is open for reading as well, so the inner call doesn't enter this branch again.
    if (!device->isReadable() && tiled->levelCount() > 1) {
        // libtiff reads back its directory chain when it links the next level;
        // a write-only target (a save file) gets the finished bytes copied over.
        auto *fileDevice = qobject_cast<QFileDevice *>(device);
        const QString folder = fileDevice && !fileDevice->fileName().isEmpty()
                                   ? QFileInfo(fileDevice->fileName()).absolutePath()
                                   : QDir::tempPath();
        QTemporaryFile scratch(folder + QStringLiteral("/zvtiff-XXXXXX.tmp"));
        if (!scratch.open())
            return report(progress, scratch.errorString());
        // The inner call has already reported its own failure, so its result is passed on as it
        // is, cancelling included.
        if (ZvResult<> written = saveTiles(&scratch, progress); !written)
            return written;
        // Writing left the position elsewhere; the copy has to begin at the first byte.
        scratch.seek(0);
        std::vector<char> chunk(size_t(1) << 20);
        for (;;) {
            const qint64 n = scratch.read(chunk.data(), qint64(chunk.size()));
            if (n < 0)
                return report(progress, scratch.errorString());
            if (n == 0)
                return {};
            // A short write counts as failure too, since the copied file would be incomplete.
            if (device->write(chunk.data(), n) != n)
                return report(progress, device->errorString());
        }
    }

    const bool crop = image->m_options.value("crop", false).toBool();
    if (progress)
        progress->setMaximum(tiled->totalTileCount());
    QRect rect;
    saveHeader(device, crop, rect);
    if (!tiff)
        return report(progress, lastError());
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 512);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, 512);

    const int depth = int(image->format());
    const qint64 pixelsPerTile = 512 * 512;
    // Bytes of one converted tile: 786,432 at depth 1 without alpha, 1,048,576 with it. Edge tiles
    // have the same size, as a TIFF tile is stored whole.
    const qint64 converted = qint64(depth) * (writeAlpha ? 4 : 3) * pixelsPerTile;
    std::vector<uchar> buffer(size_t(depth) << 20);
    const bool parallelDeflate = compressionName == QLatin1String("deflate");
    // cancel stops the work for either reason; failed tells an error from a user's cancel, so
    // whoever sets failed must set cancel as well.
    std::atomic<bool> cancel{ false };
    std::atomic<bool> failed{ false };
    // The first failure's text, set once by whoever sets failed.
    QString failure;
    int earlierTiles = 0;

    auto convert = [&](ZvImageTile *tile, uchar *out) {
        if (writeAlpha)
            image->RGBAtoRGBAmul(tile->data(), int(pixelsPerTile), out);
        else
            image->RGBAtoRGBmul(tile->data(), int(pixelsPerTile), out);
    };

    for (int l = 0; l < tiled->levelCount() && !cancel; ++l) {
        const ZvImageTileLevel *lv = tiled->level(l);
        if (l > 0) {
            // TIFFWriteDirectory started an empty directory, so size, format, compression and
            // tiling must be set again. Profile, XMP and the other metadata are written for level
            // 0 alone.
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, lv->width);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, lv->height);
            setTiffFormat();
            setTiffCompression();
            TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 512);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, 512);
        }
        if (!parallelDeflate) {
            for (quint32 r = 0; r < lv->rows && !cancel; ++r) {
                for (quint32 c = 0; c < lv->columns && !cancel; ++c) {
                    if (progress) {
                        progress->step();
                        if (progress->canceled()) {
                            cancel = true;
                            break;
                        }
                    }
                    // Tiles are numbered row by row from the level's first one: with first 20 and
                    // 5 columns, row 2, column 3 is tile 33.
                    ZvImageTile *tile = tiled->getTile(int(lv->first + r * lv->columns + c));
                    tiled->loadTile(tile, true, false);
                    convert(tile, buffer.data());
                    tile->decRef();
                    // Takes pixel coordinates, not tile indexes: column 3 is passed as 1536.
                    if (TIFFWriteTile(tiff, buffer.data(), c * 512, r * 512, 0, 0) < 0) {
                        cancel = true;
                        const ZvError error = report(progress, lastError());
                        if (!failed.exchange(true))
                            failure = error.text();
                    }
                }
                tiled->cleanCache();
            }
        } else {
            // Keeps byte arrays for reuse between tasks. Each task takes two and must push both
            // back, even when it fails.
            ZvResourceStack<QByteArray> pool;
            // A TIFF handle can't be used by two threads at once. Only the tile lookup and the raw
            // write hold the lock, so conversion and compression still run side by side.
            QMutex writeMutex;
            QAtomicInt tilesUntilClean(100);
            // Captures locals by reference, so runParallel must not return while a task is still
            // running.
            auto task = [&](int i) {
                const QPoint cell(i % int(lv->columns), i / int(lv->columns));
                ZvImageTile *tile = tiled->getTile(int(lv->first) + i);
                tiled->loadTile(tile, true, false);
                QByteArray *plain = pool.take();
                QByteArray *packed = pool.take();
                plain->resize(converted);
                convert(tile, reinterpret_cast<uchar *>(plain->data()));
                tile->decRef();
                // A standard zlib stream, as libtiff writes it, from libdeflate:
                // about twice as fast as zlib at the same level.
                libdeflate_compressor *compressor = libdeflate_alloc_compressor(deflateLevel);
                bool ok = compressor != nullptr;
                if (ok) {
                    // Room for the worst case, so tiles that don't shrink still fit; a result of 0
                    // would mean the output didn't.
                    packed->resize(qint64(libdeflate_zlib_compress_bound(compressor, size_t(converted))));
                    const size_t size = libdeflate_zlib_compress(compressor, plain->constData(), size_t(converted),
                                                                 packed->data(), size_t(packed->size()));
                    libdeflate_free_compressor(compressor);
                    ok = size > 0;
                    if (ok) {
                        QMutexLocker locker(&writeMutex);
                        const ttile_t t = TIFFComputeTile(tiff, quint32(cell.x()) * 512, quint32(cell.y()) * 512, 0, 0);
                        // Raw writing bypasses libtiff's codec: the bytes must already be in the
                        // form the compression tag declares, here a zlib stream.
                        ok = TIFFWriteRawTile(tiff, t, packed->data(), tmsize_t(size)) >= 0;
                    }
                }
                // The exchange lets just one task through, so parallel failures are reported once
                // and failure has a single writer. It is read after the tasks are done.
                if (!ok && !failed.exchange(true)) {
                    cancel = true;
                    failure = report(progress, lastError()).text();
                }
                pool.push(plain);
                pool.push(packed);
                // deref() returns false for the task that brings the count to zero, so one task
                // cleans the cache about every 100 tiles.
                if (!tilesUntilClean.deref()) {
                    tilesUntilClean.storeRelaxed(100);
                    tiled->cleanCache();
                }
            };
            runParallel(int(lv->tileCount()), task, progress, cancel, earlierTiles);
            earlierTiles += int(lv->tileCount());
        }
        // Completes this level and begins the next directory. It also runs for a level cut short
        // by a cancel.
        if (!TIFFWriteDirectory(tiff)) {
            cancel = true;
            const ZvError error = report(progress, lastError());
            if (!failed.exchange(true))
                failure = error.text();
        }
        TIFFFlush(tiff);
    }
    TIFFClose(tiff);
    tiff = nullptr;
    // Tested before cancel, because a failure sets both and would otherwise be returned as a
    // user's cancel.
    if (failed)
        return ZvError(failure);
    if (cancel)
        return canceledError();
    return {};
}
