/*
 * Moves headerless pixel rows between a device and the image, one row at a time through rowBuffer.
 * Loading goes through openFileRead, which derives the layout from the file size and allocates the
 * buffer, and then loadBands, which has readTileRow fill one band after another. Saving runs the
 * other way: tile pieces are gathered into the buffer, converted in place and written. Both
 * directions share io, channels, rowLength and rowBuffer, so an object can serve only one
 * operation at a time. A derived format changes the byte layout through the four virtual hooks,
 * not through the loops.
 */
#include "formats/raw/zvimagereaderwriterraw.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIODevice>

#include <cstdlib>
#include <cstring>

#include "core/zvimagelog.h"
#include "progress/zvprogress.h"

namespace {

// Rows handled per readTileRow call when loading, and per lockRow/unlockRow pair when saving.
const int bandRows = 512;
const int tileWidth = 512;

struct RawLayout
{
    int bytesPerPixel;
    int channels;
    ZvImageFormat format;
};
// The numeric value of a format is also its bytes per channel, so each first column equals
// channels times format, for example 3 x 2 = 6 for 16-bit RGB.
const RawLayout rawLayouts[] = {
    { 3, 3, ZvImageFormat8 },  { 4, 4, ZvImageFormat8 },      { 6, 3, ZvImageFormat16 },
    { 8, 4, ZvImageFormat16 }, { 12, 3, ZvImageFormatFloat }, { 16, 4, ZvImageFormatFloat },
};

} // namespace

ZvImageReaderWriterRaw::ZvImageReaderWriterRaw(ZvImage *image)
    : ZvImageReaderWriter(image)
{
}

ZvImageReaderWriterRaw::~ZvImageReaderWriterRaw() { std::free(rowBuffer); }

QString ZvImageReaderWriterRaw::formatName() const { return QStringLiteral("RAW"); }

QStringList ZvImageReaderWriterRaw::supportedFileExt() { return { QStringLiteral("bin") }; }

bool ZvImageReaderWriterRaw::keep() { return false; }

// The null pointer makes repeated calls and the destructor harmless, and makes readTileRow refuse
// to run. The device stays open, as it belongs to the caller.
void ZvImageReaderWriterRaw::closeFile()
{
    std::free(rowBuffer);
    rowBuffer = nullptr;
}

// Returns false in every case, so callers can report and leave in one statement.
bool ZvImageReaderWriterRaw::fail(QSharedPointer<ZvProgress> progress, const QString &message)
{
    qCWarning(zvImageLog).noquote() << formatName() + QLatin1String(":") << message;
    if (progress)
        progress->reportError(message);
    return false;
}

// Needs the image's final size and depth, so when loading it must come after initImage. The buffer
// is sized for four channels even if the file has three, because rows are expanded and packed in
// place.
bool ZvImageReaderWriterRaw::allocateRowBuffer()
{
    std::free(rowBuffer);
    rowBuffer = static_cast<uchar *>(std::malloc(size_t(image->width()) * size_t(image->pixelBytes())));
    return rowBuffer != nullptr;
}

bool ZvImageReaderWriterRaw::openFileRead(QIODevice *dev, QSharedPointer<ZvProgress> progress, bool)
{
    io = dev;
    const qint64 size = io ? io->size() : 0;
    const qint64 width = image->m_options.value("width").toLongLong();
    const qint64 height = image->m_options.value("height").toLongLong();
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return fail(progress,
                    QCoreApplication::translate("ZvImageReader", "The pixel size of the raw file is not set."));

    // A file of 30000 bytes for 100 x 50 pixels gives 6 bytes per pixel, hence three 16-bit
    // channels and a rowLength of 600. The division rounds down, so a few extra bytes at the end
    // do not change the result.
    const qint64 bytesPerPixel = size / (width * height);
    ZvImageFormat format = ZvImageFormat8;
    for (const RawLayout &layout : rawLayouts) {
        if (layout.bytesPerPixel == bytesPerPixel) {
            channels = layout.channels;
            format = layout.format;
        }
    }
    rowLength = width * channels * int(format);
    if (height * rowLength > size)
        return fail(progress,
                    QCoreApplication::translate("ZvImageReader", "The raw file is too short for %1 x %2 pixels.")
                        .arg(width)
                        .arg(height));
    if (!initImage(int(width), int(height), format))
        return fail(progress, QCoreApplication::translate("ZvImageReader",
                                                          "The image does not match the size or depth of the file."));
    // The size is compared again even after initImage succeeded; a difference is reported as lack
    // of memory.
    if (image->width() != width || image->height() != height || !allocateRowBuffer())
        return fail(progress, QCoreApplication::translate("ZvImageReader", "Not enough memory for %1 x %2 pixels.")
                                  .arg(width)
                                  .arg(height));
    return true;
}

qint64 ZvImageReaderWriterRaw::dataOffset() const { return 0; }

void ZvImageReaderWriterRaw::rowFromFile(uchar *row, int width)
{
    if (channels == 3)
        image->RGBtoRGBA(row, width);
    else
        image->RGBAinv(row, width);
}

bool ZvImageReaderWriterRaw::writeHeader(int) { return true; }

void ZvImageReaderWriterRaw::rowToFile(uchar *row, int width, bool alpha)
{
    // Alpha is inverted before any byte swap: inverting a swapped float is meaningless.
    if (alpha)
        image->RGBAinv(row, width);
    else
        image->RGBAtoRGB(row, width);
    if (swapOnWrite)
        image->RGBASwapByte(row, width); // every value slot, so packed RGB values are covered too
}

// Reads the whole band that starts at y, up to 512 rows and clipped at the image's end, not just
// one row. One seek is enough because the rows follow each other in the file.
bool ZvImageReaderWriterRaw::readTileRow(unsigned int y)
{
    const int w = image->width();
    const int h = image->height();
    if (!io || !rowBuffer || int(y) >= h)
        return false;
    const int last = qMin(int(y) + bandRows - 1, h - 1);
    if (!io->seek(dataOffset() + qint64(y) * rowLength))
        return false;
    const int pixelBytes = image->pixelBytes();
    for (int row = int(y); row <= last; ++row) {
        if (io->read(reinterpret_cast<char *>(rowBuffer), rowLength) != rowLength)
            return false;
        rowFromFile(rowBuffer, w);
        for (int x0 = 0; x0 < w; x0 += tileWidth) {
            // Each pointer is used for one tile's width only. Without a tile the piece is skipped,
            // but the row has been read, so the file position stays in step.
            uchar *dst = image->data(unsigned(x0), unsigned(row), true);
            if (dst)
                memcpy(dst, rowBuffer + size_t(x0) * pixelBytes, size_t(qMin(tileWidth, w - x0)) * pixelBytes);
        }
    }
    return true;
}

// Expects a successful openFileRead and closes the file on every path. Cancellation returns false
// without an error message.
bool ZvImageReaderWriterRaw::loadBands(QSharedPointer<ZvProgress> progress, bool withPyramid)
{
    if (withPyramid) {
        createPyramidTask();
        image->setLoadState(2);
    }
    bool ok = true;
    const bool filled = fillBands(bandRows, progress, withPyramid, [this, &ok](int y, int) {
        ok = readTileRow(unsigned(y));
        return ok;
    });
    // fillBands stops early for a failed read or for a cancel; ok, set by the callback, tells the
    // two apart.
    const bool canceled = !filled && ok;
    if (!ok || canceled)
        image->setInactive(true); // an incomplete base level must not count as a finished pyramid
    if (withPyramid)
        removePyramidTask(progress);
    closeFile();
    if (!ok)
        return fail(progress, QCoreApplication::translate("ZvImageReader", "The pixel rows cannot be read."));
    return !canceled;
}

bool ZvImageReaderWriterRaw::load(QIODevice *dev, QSharedPointer<ZvProgress> progress)
{
    if (!openFileRead(dev, progress, false))
        return false;
    return loadBands(progress, false);
}

ZvResult<> ZvImageReaderWriterRaw::save(QIODevice *dev, QSharedPointer<ZvProgress> progress)
{
    io = dev;
    const int w = image->width();
    const int h = image->height();
    const auto failed = [&](const QString &message) {
        fail(progress, message);
        return ZvError(message);
    };
    if (!io || w <= 0 || h <= 0)
        return failed(QCoreApplication::translate("ZvImageReader", "There is no image to save."));
    if (progress)
        progress->setMaximum(h);
    const bool alpha = image->m_options.value("alpha", false).toBool();
    // Set before the first rowToFile call, which reads it for each row.
    swapOnWrite = image->m_options.value("swap", false).toBool();
    channels = alpha ? 4 : 3;
    const int bpc = int(image->format());
    rowLength = qint64(w) * channels * bpc;
    if (!allocateRowBuffer())
        return failed(QCoreApplication::translate("ZvImageReader", "Not enough memory to save."));
    if (!writeHeader(8 * bpc)) {
        closeFile();
        return failed(QCoreApplication::translate("ZvImageReader", "Cannot write the file: %1").arg(io->errorString()));
    }
    if (progress)
        progress->setMaximum(h);

    const int pixelBytes = image->pixelBytes();
    bool ok = true;
    bool canceled = false;
    // Start row of the band now locked, or -1 when none is.
    int lockedRow = -1;
    for (int i = 0; i < h && ok; ++i) {
        if (progress) {
            progress->setValue(i);
            if (progress->canceled()) {
                canceled = true;
                break;
            }
        }
        if (i % bandRows == 0) {
            image->lockRow(i);
            lockedRow = i;
        }
        // Works on a copy, so the conversion in rowToFile leaves the image's own pixels unchanged.
        // Missing tiles are written from zeroed pixels.
        for (int x0 = 0; x0 < w; x0 += tileWidth) {
            const uchar *src = image->data(unsigned(x0), unsigned(i), false);
            const size_t bytes = size_t(qMin(tileWidth, w - x0)) * pixelBytes;
            if (src)
                memcpy(rowBuffer + size_t(x0) * pixelBytes, src, bytes);
            else
                memset(rowBuffer + size_t(x0) * pixelBytes, 0, bytes);
        }
        if ((i + 1) % bandRows == 0) {
            image->unlockRow(i);
            image->cleanCache();
            lockedRow = -1;
        }
        rowToFile(rowBuffer, w, alpha);
        ok = io->write(reinterpret_cast<const char *>(rowBuffer), rowLength) == rowLength;
    }
    // Releases a band the loop did not finish: the short last one (rows 512 to 999 of a 1000-row
    // image), or the current one after a cancel or a failed write.
    if (lockedRow >= 0) {
        image->unlockRow(lockedRow);
        image->cleanCache();
    }
    closeFile();
    if (!ok)
        return failed(QCoreApplication::translate("ZvImageReader", "Cannot write the file: %1").arg(io->errorString()));
    if (canceled)
        return canceledError();
    return {};
}
