// TIFF reader/writer: class, libtiff client procedures and message handlers,
// opening a file and reading its tags and metadata.
#include "formats/tiff/zvimagereaderwritertiff.h"
#include "system/zvgeneralsettings.h"

#include <QBrush>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDevice>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QSettings>

#include <tiffio.h>

#include <cstdio>
#include <memory>

#include "core/zvimagelog.h"
#include "formats/zvimagemeta.h"
#include "metadata/exif/zvtiffifd.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"
#include "tiled/zvtiledimage.h"

namespace {

// libtiff's handlers are process-wide, so readers on any thread write this one text. The mutex
// guards both the write and the copy made in lastError().
QMutex lastErrorMutex;
QString lastErrorText;

// The device passed as libtiff's client data.
QIODevice *dev(thandle_t handle) { return static_cast<QIODevice *>(handle); }

tmsize_t zvtiffReadProc(thandle_t handle, void *buffer, tmsize_t size)
{
    QIODevice *d = dev(handle);
    if (!d->isReadable())
        return -1;
    return tmsize_t(d->read(static_cast<char *>(buffer), qint64(size)));
}

tmsize_t zvtiffWriteProc(thandle_t handle, void *buffer, tmsize_t size)
{
    QIODevice *d = dev(handle);
    const qint64 written = d->write(static_cast<const char *>(buffer), qint64(size));
    if (written < qint64(size))
        qCWarning(zvImageLog) << "TIFF Device Error: " << d->errorString();
    return tmsize_t(written);
}

// The offset type is unsigned, and the cast to qint64 restores negative distances: SEEK_END with
// -8 on a 1000-byte device gives 992. A target before the start fails instead of wrapping.
toff_t zvtiffSeekProc(thandle_t handle, toff_t offset, int whence)
{
    QIODevice *d = dev(handle);
    qint64 target = qint64(offset);
    if (whence == SEEK_CUR)
        target = d->pos() + qint64(offset);
    else if (whence == SEEK_END)
        target = d->size() + qint64(offset);
    if (target < 0 || !d->seek(target))
        return toff_t(-1);
    return toff_t(d->pos());
}

int zvtiffCloseProc(thandle_t)
{
    return 0; // the device belongs to the caller
}

toff_t zvtiffSizeProc(thandle_t handle) { return toff_t(dev(handle)->size()); }

// Zero tells libtiff that mapping is not available, so it reads through zvtiffReadProc.
int zvtiffMapProc(thandle_t, void **, toff_t *) { return 0; }

void zvtiffUnmapProc(thandle_t, void *, toff_t) {}

// Longer messages are cut to 511 bytes; vsnprintf still ends them with a null.
QString formatMessage(const char *format, va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, arguments);
    return QString::fromLocal8Bit(text);
}

// A key that was never stored counts as switched on.
bool readSetting(const char *key) { return QSettings().value(QLatin1String(key), true).toBool(); }

// The text belongs to the TIFF handle, so it is copied into the QString. A missing tag gives an
// empty string.
QString textTag(TIFF *tiff, ttag_t tag)
{
    char *text = nullptr;
    if (TIFFGetField(tiff, tag, &text) && text)
        return QString::fromLatin1(text).trimmed();
    return QString();
}

} // namespace

// libtiff keeps the device pointer as client data, so the device must outlive the returned handle.
// Closing the handle does not close the device.
TIFF *ZvImageReaderWriterTiff::clientOpen(const char *name, const char *mode, QIODevice *device)
{
    return TIFFClientOpen(name, mode, device, zvtiffReadProc, zvtiffWriteProc, zvtiffSeekProc, zvtiffCloseProc,
                          zvtiffSizeProc, zvtiffMapProc, zvtiffUnmapProc);
}

ZvImageReaderWriterTiff::ZvImageReaderWriterTiff(ZvImage *image)
    : ZvImageReaderWriter(image)
{
    // The general setting is only the default; a "compress" option on the image overrides it.
    // Lower-casing comes last so that it covers both sources.
    compressionName = zvGeneralSetting(QStringLiteral("compresstiff"), false).toBool() ? QStringLiteral("deflate")
                                                                                       : QStringLiteral("none");
    if (image && image->m_options.contains("compress"))
        compressionName = image->m_options.value("compress").toString();
    compressionName = compressionName.toLower();
}

ZvImageReaderWriterTiff::~ZvImageReaderWriterTiff()
{
    closeFile();
    filePool.clear();
    bufferPool.clear();
}

QString ZvImageReaderWriterTiff::formatName() const { return QStringLiteral("TIFF"); }

QStringList ZvImageReaderWriterTiff::supportedFileExt()
{
    return { QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("btf") };
}

bool ZvImageReaderWriterTiff::keep() { return keepOpen; }

QString ZvImageReaderWriterTiff::lastError()
{
    QMutexLocker locker(&lastErrorMutex);
    return lastErrorText;
}

// Only logs. Warnings do not touch lastErrorText, so a later warning cannot hide the error that
// lastError() returns.
void ZvImageReaderWriterTiff::ConsoleWarningHandler(const char *module, const char *format, va_list arguments)
{
    QString text = formatMessage(format, arguments);
    if (module)
        text = QString::fromLocal8Bit(module) + QLatin1Char(':') + text;
    qCDebug(zvImageLog).noquote() << "Warning: " << text;
}

void ZvImageReaderWriterTiff::ConsoleErrorHandler(const char *, const char *format, va_list arguments)
{
    const QString text = formatMessage(format, arguments);
    qCDebug(zvImageLog).noquote() << "Error: " << text;
    QMutexLocker locker(&lastErrorMutex);
    lastErrorText = text;
}

// Estimates the unpacked size and divides it by the best ratio of the codec. An image of 100000 x
// 100000 pixels with three 8-bit samples unpacks to 30,000,000,000 bytes: uncompressed, the file
// must be that long, while with deflate about 27 million bytes are enough. Up to 4,194,304 pixels
// the file size is not looked at.
bool ZvImageReaderWriterTiff::plausibleSize(qint64 width, qint64 height, int samples, int bitsPerSample,
                                            int compression, qint64 fileSize)
{
    // Small images are always allowed: a truncated file still shows what it holds.
    const qint64 pixels = width * height;
    if (pixels <= (qint64(1) << 22))
        return true;
    // Otherwise the file must be able to hold the samples at the best ratio
    // its compression can reach, so a tiny file cannot make us allocate gigabytes.
    qint64 ratio;
    switch (compression) {
    case COMPRESSION_NONE: ratio = 1; break;
    case COMPRESSION_PACKBITS: ratio = 64; break;
    case COMPRESSION_LZW: ratio = 4096; break;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: ratio = 1100; break;
    // Codecs not listed get a very generous ratio of 65536, so that only extreme mismatches are
    // refused.
    default: ratio = 1 << 16; break;
    }
    const qint64 bits = qint64(qMax(1, bitsPerSample)) * qMax(1, samples);
    const qint64 rawBytes = pixels / 8 * bits;
    return rawBytes / ratio <= fileSize;
}

// currentDirectory remembers where the handle stands, so repeated requests for one level cost
// nothing. Code that moves the handle by other means must update it, as openFileRead does after
// its scan; -1 stands for unknown and forces the next switch.
void ZvImageReaderWriterTiff::changeTiffDir(int n)
{
    if (n != currentDirectory && tiff) {
        TIFFSetDirectory(tiff, tdir_t(n));
        currentDirectory = n;
    }
}

// May be called again or without an open file, since tiff is null then; openFileRead and the
// destructor rely on this.
void ZvImageReaderWriterTiff::closeFile()
{
    QMutexLocker locker(&tiffMutex);
    if (tiff)
        TIFFClose(tiff);
    tiff = nullptr;
}

// Runs the full open, so a file is accepted here under the same layout tests as in loading. The
// tags have been copied into the image by then, and the handle can be closed at once.
bool ZvImageReaderWriterTiff::loadMeta(QIODevice *device)
{
    if (!openFileRead(device, QSharedPointer<ZvProgress>(), true))
        return false;
    closeFile();
    image->setLoadState(1);
    return true;
}

// Reads the tags of the first directory, decides how the pixels will be read, prepares the image
// and then fills in the metadata. Every failure after the handle is opened closes it again; on
// success it stays open for the code that reads the pixels.
bool ZvImageReaderWriterTiff::openFileRead(QIODevice *device, QSharedPointer<ZvProgress> progress, bool)
{
    stripLayout = false;
    tileLayout = false;
    keepOpen = false;
    // Libtiff's RGBA reader is the assumption until the layout proves to be one of our own, near
    // the end of this method.
    rgbaFallback = true;
    fileHasPyramid = false;
    levelSizes.clear();
    // Installed before clientOpen, so that a failure to open already leaves its text for
    // lastError().
    TIFFSetErrorHandler(ConsoleErrorHandler);
    TIFFSetWarningHandler(ConsoleWarningHandler);
    currentDirectory = -1;
    closeFile();
    if (!device)
        return false;

    readDevice = device;
    fileSize = device->size();
    // Only file devices have a name; for others, such as a buffer in memory, sourcePath is empty.
    auto *fileDevice = qobject_cast<QFileDevice *>(device);
    sourcePath = fileDevice ? fileDevice->fileName() : QString();

    TIFF *handle = clientOpen("zvimage", "r", device);
    if (!handle) {
        qCWarning(zvImageLog) << "TIFF: cannot open the data:" << lastError();
        return false;
    }
    tiff = handle;
    byteSwapped = TIFFIsByteSwapped(tiff) != 0;

    // A missing tag leaves its variable untouched, so the zeros lead to the size check below.
    quint32 width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    qCDebug(zvImageLog) << "TIFF Image " << width << " x " << height;
    if (progress)
        progress->setMaximum(int(qMin<quint32>(height, INT_MAX)));
    // The image takes its size as int, so larger values are refused before the casts further down.
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX)) {
        qCWarning(zvImageLog) << "TIFF: unusable image size" << width << "x" << height;
        closeFile();
        return false;
    }

    bitsPerSample = 1;
    // Stays 0 when the tag is missing. That is not PHOTOMETRIC_RGB, so such a file goes to the
    // RGBA reader.
    photometric = 0;
    planarConfig = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planarConfig);
    qCDebug(zvImageLog) << "BPS: " << bitsPerSample << ", PM: " << photometric << ", PlanarC: " << planarConfig;
    samplesPerPixel = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    // Zero marks a file stored in strips; the layout choice at the end tests for it.
    tileWidth = tileLength = 0;
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
    }
    quint16 comp = COMPRESSION_NONE;
    // A missing compression or predictor tag counts as 1, the value that means none for both.
    compression = TIFFGetField(tiff, TIFFTAG_COMPRESSION, &comp) ? comp : 1;
    quint16 pred = PREDICTOR_NONE;
    predictor = TIFFGetField(tiff, TIFFTAG_PREDICTOR, &pred) ? pred : 1;

    // Our own paths handle interleaved RGB/RGBA of whole-byte samples only.
    const bool rgbInterleaved = photometric == PHOTOMETRIC_RGB && planarConfig == PLANARCONFIG_CONTIG;
    if (rgbInterleaved && samplesPerPixel > 4) {
        qCWarning(zvImageLog) << "TIFF: " << samplesPerPixel << " samples per pixel are not supported";
        closeFile();
        return false;
    }
    // Interleaved 16-bit RGB qualifies, for example, while the same samples in separate planes, a
    // palette image or 1-bit data do not.
    const bool ownLayout =
        rgbInterleaved && samplesPerPixel >= 3 && (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 32);
    if (!ownLayout && samplesPerPixel > 16) {
        qCWarning(zvImageLog) << "TIFF: " << samplesPerPixel << " samples per pixel are not supported";
        closeFile();
        return false;
    }
    // Everything else goes through libtiff's RGBA reader: a file it cannot read is
    // refused here, so the metadata probe never accepts what loading would refuse.
    if (!ownLayout) {
        // Starting the reader is the full test: it also picks the routine for
        // the layout, which fails for some layouts the first check passes.
        char message[1024] = {};
        TIFFRGBAImage rgba;
        const bool readable = TIFFRGBAImageOK(tiff, message) && TIFFRGBAImageBegin(&rgba, tiff, 1, message);
        // End may only follow a successful Begin; if the first check fails, rgba was never filled.
        if (readable)
            TIFFRGBAImageEnd(&rgba);
        if (!readable) {
            qCWarning(zvImageLog) << "TIFF: cannot read this layout:" << message;
            if (progress)
                progress->reportError(QString::fromLocal8Bit(message));
            closeFile();
            return false;
        }
    }

    // Comes before initImage, so a refused file does not get that far. A ZvImageMeta is exempt,
    // and its metadata is read whatever the file size.
    if (!qobject_cast<ZvImageMeta *>(image) &&
        !plausibleSize(width, height, samplesPerPixel, bitsPerSample, compression, fileSize)) {
        qCWarning(zvImageLog) << "TIFF: a file of" << fileSize << "bytes cannot hold an image of" << width << "x"
                              << height;
        closeFile();
        return false;
    }

    // Counts four channels even for RGB files, since rows are held as RGBA. At 16 bits a pixel
    // takes 64 bits, and a row of 1000 pixels takes 8000 bytes.
    bitsPerPixel = quint32(bitsPerSample) * 4;
    ZvImageFormat depth = ZvImageFormat8;
    if (ownLayout && bitsPerSample == 32)
        depth = ZvImageFormatFloat;
    else if (ownLayout && bitsPerSample == 16)
        depth = ZvImageFormat16;
    if (!ownLayout)
        bitsPerPixel = 32; // the RGBA reader delivers 8-bit channels
    // Computed in 64 bits and capped, so a very wide image cannot wrap to a small row length.
    bytesPerRow = quint32(qMin<quint64>(quint64(bitsPerPixel) * width / 8, UINT_MAX));
    bytesPerTile = 0;

    if (!initImage(int(width), int(height), depth)) {
        qCWarning(zvImageLog) << "TIFF: the image already has another size or depth";
        closeFile();
        return false;
    }
    // initImage may succeed and still leave another size, so the result is checked before anything
    // relies on it.
    if (image->width() != int(width) || image->height() != int(height)) {
        qCWarning(zvImageLog) << "TIFF: cannot hold an image of" << width << "x" << height;
        closeFile();
        return false;
    }

    // Can be null, which is why the XMP, Exif, GPS and text steps below test it first.
    ZvImageMetadata *md = image->metadata().data();
    quint32 count = 0;
    void *bytes = nullptr;
    // The bytes belong to libtiff and last only until the handle is closed or changes directory;
    // this QByteArray constructor copies them.
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &count, &bytes) && count > 0 && bytes)
        image->setIccProfile(QByteArray(static_cast<const char *>(bytes), int(count)));
    count = 0;
    bytes = nullptr;
    // The order sets which source is applied last: a colour profile in this block comes after the
    // ICC tag, and the XMP tag below comes after XMP from this block.
    if (TIFFGetField(tiff, TIFFTAG_PHOTOSHOP, &count, &bytes) && count > 0 && bytes)
        decodeImageResources(QByteArray(static_cast<const char *>(bytes), int(count)));
    count = 0;
    bytes = nullptr;
    if (md && TIFFGetField(tiff, TIFFTAG_XMLPACKET, &count, &bytes) && count > 0 && bytes)
        image->decodeXmp(QByteArray(static_cast<const char *>(bytes), int(count)));

    toff_t exifOffset = 0;
    // An offset at or past the end of the file is ignored rather than followed.
    if (md && TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exifOffset) && exifOffset > 0 && qint64(exifOffset) < fileSize) {
        // libtiff reads through the same device, so its position is put back after the directory
        // has been read.
        const qint64 back = device->pos();
        if (device->seek(qint64(exifOffset))) {
            QSharedPointer<ZvTiffIFD> ifd(new ZvTiffIFD(device));
            // The byte order is the file's, not the machine's, and must be set before readIFD
            // interprets any value.
            ifd->littleEndian = !TIFFIsBigEndian(tiff);
            ifd->readIFD();
            md->exifIfd = ifd;
            // The directory after the Exif one may hold a thumbnail. It is applied after any
            // thumbnail from the Photoshop block.
            QSharedPointer<ZvTiffIFD> next = ifd->getNextIFD();
            if (next) {
                QByteArray thumbBytes = next->getThumbnailData();
                if (!thumbBytes.isEmpty()) {
                    ZvImage thumb;
                    if (thumb.fromData(&thumbBytes, QSharedPointer<ZvProgress>()) && thumb.width() > 0 &&
                        thumb.height() > 0)
                        image->setThumb(thumb.toQImage());
                }
            }
        }
        device->seek(back);
    }

    // Must follow both thumbnail sources: only a tiled image that still has none gets this grey
    // crossed pattern as its base level.
    auto *tiled = qobject_cast<ZvTiledImage *>(image);
    if (tiled && image->thumb().isNull()) {
        QImage placeholder(512, 512, QImage::Format_ARGB32);
        placeholder.fill(QColor(0, 0, 0, 255));
        QPainter painter(&placeholder);
        painter.fillRect(placeholder.rect(), QBrush(QColor(170, 170, 170, 255), Qt::CrossPattern));
        painter.end();
        tiled->injectQImageBaseLevel(placeholder);
    }

    toff_t gpsOffset = 0;
    if (md && readSetting("zvimage/exif/readgps") && TIFFGetField(tiff, TIFFTAG_GPSIFD, &gpsOffset) && gpsOffset > 0 &&
        qint64(gpsOffset) < fileSize) {
        const qint64 back = device->pos();
        if (device->seek(qint64(gpsOffset))) {
            QSharedPointer<ZvTiffIFD> ifd(new ZvTiffIFD(device));
            ifd->littleEndian = !TIFFIsBigEndian(tiff);
            // Attached before reading, so md keeps the directory even if readIFD fails; the
            // derived values below are set only on success.
            md->gpsIfd = ifd;
            if (ifd->readIFD()) {
                const double lat = ifd->getLatitude();
                const double lon = ifd->getLongitude();
                // Zero is taken as absent, and both coordinates must be present before either is
                // stored.
                if (lat != 0 && lon != 0) {
                    md->latitude = lat;
                    md->longitude = lon;
                }
                if (ifd->hasHeading())
                    md->heading = ifd->getHeading();
            }
        }
        device->seek(back);
    }

    if (md) {
        if (readSetting("zvimage/exif/readtitle"))
            md->title = textTag(tiff, TIFFTAG_DOCUMENTNAME);
        const QString description = textTag(tiff, TIFFTAG_IMAGEDESCRIPTION);
        // Kept even when the setting below stops the text from becoming the visible description.
        md->rawDescription = description;
        if (readSetting("zvimage/exif/readdescription"))
            md->description = description;
        if (readSetting("zvimage/exif/readartist"))
            md->author = textTag(tiff, TIFFTAG_ARTIST);
        if (readSetting("zvimage/exif/readcopyright"))
            md->copyright = textTag(tiff, TIFFTAG_COPYRIGHT);
        if (readSetting("zvimage/exif/readdatetime"))
            md->dateTime = textTag(tiff, TIFFTAG_DATETIME);
    }

    qCDebug(zvImageLog) << "TIFF Tiles " << tileWidth << " x " << tileLength;
    qCDebug(zvImageLog) << "Format: BitsPerSample " << bitsPerSample << ", Samples per Pixel " << samplesPerPixel
                        << ", Planar " << planarConfig << ", Photometric " << photometric;

    // True only for four samples whose single extra sample is declared as associated alpha. Any
    // other or missing declaration leaves the colours treated as not multiplied.
    premultiplied = false;
    if (samplesPerPixel == 4) {
        quint16 extraCount = 0;
        quint16 *extra = nullptr;
        if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount == 1 && extra &&
            extra[0] == EXTRASAMPLE_ASSOCALPHA)
            premultiplied = true;
    }

    // Tiles of absurd size go through libtiff's RGBA reader, which checks its own limits.
    const quint64 tileBytes = quint64(tileWidth) * tileLength * bitsPerPixel / 8;
    if (ownLayout) {
        // Tiles are measured as RGBA in memory: 256 x 256 pixels at 64 bits take 524,288 bytes,
        // far below the limit of 64 MB.
        if (tileWidth != 0 && tileLength != 0 && tileBytes <= (quint64(64) << 20)) {
            bytesPerTile = quint32(qMin<quint64>(quint64(tileWidth) * tileLength * bitsPerPixel / 8, UINT_MAX));
            rgbaFallback = false;
            tileLayout = true;
            // keep() hands this flag on; tiled files are the only ones that set it.
            keepOpen = true;
            levelSizes = { QSize(int(width), int(height)) };
            // Each further directory should be half the size of the one before, rounded up: 1001,
            // 501, 251. The expected size is carried on from itself, not from the file, and one
            // pixel of difference is allowed, so files that round down (1001, 500, 250) match too.
            qint64 expectedW = width, expectedH = height;
            // Assumed true; each failed test below clears it, and nothing sets it again.
            fileHasPyramid = true;
            // A pyramid has at most ~32 levels; more directories cannot belong to one.
            while (levelSizes.size() < 64 && TIFFReadDirectory(tiff)) {
                // Every level is read with the buffers and codec of the first.
                quint16 bps = 1, spp = 1, pm = 0, pc = PLANARCONFIG_CONTIG, cmp = COMPRESSION_NONE,
                        prd = PREDICTOR_NONE;
                quint32 tw = 0, tl = 0;
                TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bps);
                TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
                TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &pm);
                TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &pc);
                TIFFGetField(tiff, TIFFTAG_COMPRESSION, &cmp);
                TIFFGetField(tiff, TIFFTAG_PREDICTOR, &prd);
                TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tw);
                TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tl);
                // A directory of another kind ends the scan. The levels collected so far stay in
                // levelSizes, but the file no longer counts as having a pyramid.
                if (!TIFFIsTiled(tiff) || bps != bitsPerSample || spp != samplesPerPixel || pm != photometric ||
                    pc != planarConfig || int(cmp) != compression || int(prd) != predictor || tw != tileWidth ||
                    tl != tileLength) {
                    qCDebug(zvImageLog) << "TIFF directory" << levelSizes.size() << "is not a level of this image";
                    fileHasPyramid = false;
                    break;
                }
                quint32 subfile = 0;
                TIFFGetField(tiff, TIFFTAG_SUBFILETYPE, &subfile);
                expectedW = (expectedW + 1) / 2;
                expectedH = (expectedH + 1) / 2;
                // A directory not marked as a reduced image is still listed in levelSizes; it only
                // clears the flag.
                if (subfile == FILETYPE_REDUCEDIMAGE)
                    qCDebug(zvImageLog) << "IS reduced";
                else
                    fileHasPyramid = false;
                quint32 w = 0, h = 0;
                TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
                TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
                const QSize size(int(qMin<quint32>(w, INT_MAX)), int(qMin<quint32>(h, INT_MAX)));
                levelSizes.append(size);
                if (qAbs(qint64(w) - expectedW) > 1 || qAbs(qint64(h) - expectedH) > 1) {
                    qCDebug(zvImageLog) << "Size Don't Match! " << size;
                    fileHasPyramid = false;
                } else {
                    qCDebug(zvImageLog) << "Size Match! " << size;
                }
            }
            // The scan leaves the handle on the last directory it read, so it goes back to the
            // full-size image and currentDirectory is brought in line.
            TIFFSetDirectory(tiff, 0);
            currentDirectory = 0;
            // A pyramid must reach down to 512 pixels. For 4000 x 3000 that takes the levels 2000,
            // 1000 and 500 wide; an image of 400 x 300 passes with its single directory.
            if (levelSizes.last().width() > 512 || levelSizes.last().height() > 512)
                fileHasPyramid = false;
        } else {
            stripLayout = true;
            rgbaFallback = false;
            TIFFSetDirectory(tiff, 0);
            currentDirectory = 0;
        }
    }
    // For layouts left to the RGBA reader currentDirectory is still -1, so the first changeTiffDir
    // call sets the directory explicitly.
    return true;
}
