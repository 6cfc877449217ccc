/*
 * Turns a small JSON description into a painted image without reading pixel data from the device.
 * openFileRead() parses and checks the description, gives the image its size and format and fills
 * its metadata; loadMeta() stops there. load() goes on to paint: tile by tile through readTile()
 * for a tiled image, or through paintInMemory() for a plain one. Both take their colour from
 * tileColour() and write it with encodePixel() and fillPixels(). A cancel travels through the
 * image's active flag, which the loops test before each row of tiles and load() tests for its
 * result.
 */
#include "formats/fake/zvimagereaderwriterfake.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cstring>

#include "core/zvimagelog.h"
#include "formats/zvimagemeta.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"
#include "tiled/zvbuildpyramidtaskqueue.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"

namespace {

// One pixel of the colour in the channel layout of the format (red, green, blue, alpha).
void encodePixel(const QColor &colour, ZvImageFormat format, uchar *out)
{
    // out needs room for four channels: 4, 8 or 16 bytes depending on the format.
    const int v[4] = { colour.red(), colour.green(), colour.blue(), colour.alpha() };
    for (int i = 0; i < 4; ++i) {
        switch (format) {
        case ZvImageFormat16: {
            // 128 becomes 32768 and 255 becomes 65280.
            const quint16 s = quint16(v[i] * 256);
            std::memcpy(out + 2 * i, &s, sizeof(s));
            break;
        }
        case ZvImageFormatFloat: {
            // 255 becomes 1.0 and 128 about 0.502. The bytes are copied with memcpy because out
            // carries no alignment for wider types.
            const float f = float(double(v[i]) / 255.0);
            std::memcpy(out + 4 * i, &f, sizeof(f));
            break;
        }
        default: out[i] = uchar(v[i]); break;
        }
    }
}

// Repeats one pixel count times, doubling the copied run each step.
void fillPixels(uchar *dst, const uchar *pixel, int pixelBytes, qint64 count)
{
    // With nothing to fill, not even the first pixel may be written.
    if (count <= 0)
        return;
    std::memcpy(dst, pixel, size_t(pixelBytes));
    qint64 done = 1;
    while (done < count) {
        // n never exceeds done, so source and destination do not overlap, as memcpy requires. For
        // count 5 the copies are 1, 2 and 1 pixels after the first one.
        const qint64 n = std::min(done, count - done);
        std::memcpy(dst + done * pixelBytes, dst, size_t(n * pixelBytes));
        done += n;
    }
}

} // namespace

ZvImageReaderWriterFake::ZvImageReaderWriterFake(ZvImage *image)
    : ZvImageReaderWriter(image)
{
}

ZvImageReaderWriterFake::~ZvImageReaderWriterFake() = default;

QString ZvImageReaderWriterFake::formatName() const { return QStringLiteral("Fake Image"); }

QStringList ZvImageReaderWriterFake::supportedFileExt() { return { QStringLiteral("fakeimg") }; }

bool ZvImageReaderWriterFake::keep() { return false; }

ZvResult<> ZvImageReaderWriterFake::save(QIODevice *device, QSharedPointer<ZvProgress> progress)
{
    // A description of a picture, not a picture: there is nothing to write.
    return ZvImageReaderWriter::save(device, progress);
}

// Logs the message, passes it on if there is a progress, and gives false so that callers can
// return the call itself.
bool ZvImageReaderWriterFake::fail(QSharedPointer<ZvProgress> progress, const QString &message)
{
    qCWarning(zvImageLog, "Fake image: %s", qPrintable(message));
    if (progress)
        progress->reportError(message);
    return false;
}

QColor ZvImageReaderWriterFake::tileColour(int column, int row, int level)
{
    // At level 0, tile (0, 0) is 128, 0, 128 and its neighbour (1, 0) is 128, 0, 0, so neighbours
    // in a row or column differ. Odd levels add green: the same two tiles at level 1 start from
    // 128, 128, 128 and 128, 128, 0.
    QColor colour(128, 0, 0, 255);
    if ((column & 1) == (row & 1))
        colour.setBlue(128);
    if (level & 1)
        colour.setGreen(128);
    int h = 0, s = 0, v = 0;
    colour.getHsv(&h, &s, &v);
    // Saturation falls with the level: a full 255 stays 255 at level 0 and becomes 85 at level 2.
    // Grey has hue -1, which setHsv() accepts.
    colour.setHsv(h, s / (level + 1), v, 255);
    return colour;
}

bool ZvImageReaderWriterFake::openFileRead(QIODevice *device, QSharedPointer<ZvProgress> progress, bool)
{
    if (!device)
        return fail(progress, QStringLiteral("no description to read"));
    // One byte more than allowed is asked for, so that a description of exactly the limit passes
    // and a longer one shows, without asking the device for its size.
    const QByteArray bytes = device->read(maxDescriptionBytes + 1);
    if (bytes.size() > maxDescriptionBytes)
        return fail(progress, QStringLiteral("the description is larger than %1 bytes").arg(maxDescriptionBytes));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // False for a parse error as well as for valid JSON of another kind, such as an array; the
    // message tells the two apart.
    if (!doc.isObject()) {
        return fail(progress,
                    parseError.error != QJsonParseError::NoError
                        ? QStringLiteral("the description is not valid JSON: %1").arg(parseError.errorString())
                        : QStringLiteral("the description is not a JSON object"));
    }
    const QJsonObject root = doc.object();
    // Non-integral or out-of-range numbers read as 0 and are rejected below.
    const int width = root.value(QLatin1String("width")).toInt(0);
    const int height = root.value(QLatin1String("height")).toInt(0);
    // A missing depth, or one that is not a number, means 8.
    const int depth = root.value(QLatin1String("depth")).toInt(8);
    if (width < 1 || height < 1)
        return fail(progress, QStringLiteral("width and height must be whole numbers of at least 1"));

    // The tiled image allocates tiles on demand and the metadata image nothing;
    // a plain image takes all its pixel memory at once.
    const bool allocatesAll = !dynamic_cast<ZvTiledImage *>(image) && !dynamic_cast<ZvImageMeta *>(image);
    // Multiplied in 64 bits: 65536 x 65536 is already beyond an int. A plain image of 16384 x
    // 16384 pixels is exactly at its limit and still accepted.
    const qint64 pixels = qint64(width) * qint64(height);
    if (width > maxSide || height > maxSide || pixels > (allocatesAll ? maxInMemoryPixels : maxTiledPixels))
        return fail(progress,
                    QStringLiteral("%1 x %2 pixels is more than a test image may have").arg(width).arg(height));

    const ZvImageFormat format = depth == 32 ? ZvImageFormatFloat : depth == 16 ? ZvImageFormat16 : ZvImageFormat8;
    // An image that already has this size and format, for instance from an earlier loadMeta(), is
    // not set up again and keeps its description.
    if (image->width() != width || image->height() != height || image->format() != format) {
        image->init(width, height, format, ZvColor(0, 0, 0, 0));
        // The result of init() is read off the image: a size that did not take means the memory
        // was not there.
        if (image->width() != width || image->height() != height)
            return fail(progress, QStringLiteral("not enough memory for %1 x %2 pixels").arg(width).arg(height));
        image->metadata()->setDescription(QStringLiteral("Fake Image %L1 x %L2,%3").arg(width).arg(height).arg(depth));
    }

    const QJsonObject meta = root.value(QLatin1String("metadata")).toObject();
    if (meta.isEmpty())
        return true;
    ZvImageMetadata *record = image->metadata().data();
    // Tags are added to those the image already has. Removing duplicates afterwards keeps a second
    // reading of the same description from doubling them, and a tag that is not a string reads as
    // empty and is dropped with the empty ones.
    QStringList tags = record->tags;
    for (const QJsonValue &tag : meta.value(QLatin1String("tags")).toArray())
        tags.append(tag.toString());
    tags.removeDuplicates();
    tags.removeAll(QString());
    record->tags = tags;

    // Members of another JSON type than expected are ignored rather than read as empty or 0.
    const auto text = [&meta](const char *key, void (ZvImageMetadata::*setter)(const QString &), ZvImageMetadata *r) {
        const QJsonValue value = meta.value(QLatin1String(key));
        if (value.isString())
            (r->*setter)(value.toString());
    };
    const auto number = [&meta](const char *key, double &field) {
        const QJsonValue value = meta.value(QLatin1String(key));
        if (value.isDouble())
            field = value.toDouble();
    };
    text("title", &ZvImageMetadata::setTitle, record);
    // Replaces the description composed from the size above, so this must stay after it.
    text("description", &ZvImageMetadata::setDescription, record);
    text("author", &ZvImageMetadata::setAuthor, record);
    text("copyright", &ZvImageMetadata::setCopyright, record);
    text("source", &ZvImageMetadata::setSource, record);
    text("information", &ZvImageMetadata::setInformation, record);
    number("latitude", record->latitude);
    number("longitude", record->longitude);
    number("heading", record->heading);
    number("altitude", record->altitude);
    return true;
}

bool ZvImageReaderWriterFake::loadMeta(QIODevice *device)
{
    // Without a progress, a failure is told in the log and by the result alone.
    if (!openFileRead(device, QSharedPointer<ZvProgress>(), true))
        return false;
    closeFile();
    image->setLoadState(1);
    return true;
}

bool ZvImageReaderWriterFake::load(QIODevice *device, QSharedPointer<ZvProgress> progress)
{
    if (!openFileRead(device, progress, false))
        return false;
    // Both branches below end in removePyramidTask(); a new early return after this point needs it
    // too.
    createPyramidTask();
    image->setLoadState(0);
    ZvTiledImage *tiled = dynamic_cast<ZvTiledImage *>(image);
    if (!tiled) {
        const bool painted = paintInMemory(progress);
        removePyramidTask(progress);
        // paintInMemory() also gives true when a cancel ended its loop, hence the second test.
        return painted && image->isActive();
    }
    const int height = image->height();
    const int width = image->width();
    if (progress)
        progress->setMaximum(height);
    for (int y = 0; y < height; y += ZvImageTile::Size) {
        if (!image->isActive())
            break;
        if (progress) {
            progress->setValue(y);
            // The current row of tiles is still painted; the test at the top of the loop then
            // stops before the next one.
            if (progress->canceled())
                image->setInactive(true);
        }
        for (int x = 0; x < width; x += ZvImageTile::Size) {
            ZvImageTile *tile = tiled->getTile(x, y);
            // The reference is held until the tile is filled and queued, and given back before
            // cleanCache() runs.
            tile->incRef();
            tile->setState(TileFilling);
            readTile(tile);
            // Must follow readTile(), which leaves the tile as TileFromLoader.
            tile->setState(TileChanged);
            if (pyramidQueue)
                pyramidQueue->addBaseTileXY(x, y);
            tile->decRef();
        }
        image->cleanCache();
    }
    removePyramidTask(progress);
    // A cancelled load is not a loaded image, as with every other reader.
    return image->isActive();
}

bool ZvImageReaderWriterFake::readTile(ZvImageTile *tile)
{
    // Needs no device: the tile's index alone gives column, row and level, and these give the
    // colour. So it works for any pyramid level and at any time after the size is known.
    ZvTiledImage *tiled = dynamic_cast<ZvTiledImage *>(image);
    if (!tiled || !tile)
        return false;
    int column = 0, row = 0, level = 0;
    if (!tiled->findTileLevel(tile->index(), &column, &row, &level))
        return false;
    if (!tile->hasData())
        tiled->allocTile(tile);
    // Room for the largest pixel, four floats.
    uchar pixel[16];
    encodePixel(tileColour(column, row, level), image->format(), pixel);
    // The whole tile is filled, also the part of an edge tile that lies beyond the picture.
    fillPixels(tile->data(), pixel, image->pixelBytes(), qint64(ZvImageTile::Size) * ZvImageTile::Size);
    tile->setState(TileFromLoader);
    return true;
}

// A plain image gets the level-0 tile colours, band by band through the pixel pointers.
bool ZvImageReaderWriterFake::paintInMemory(QSharedPointer<ZvProgress> progress)
{
    const int height = image->height();
    const int width = image->width();
    const int pixelBytes = image->pixelBytes();
    if (progress)
        progress->setMaximum(height);
    for (int y0 = 0; y0 < height; y0 += ZvImageTile::Size) {
        if (!image->isActive())
            break;
        if (progress) {
            progress->setValue(y0);
            if (progress->canceled())
                image->setInactive(true);
        }
        const int row = y0 / ZvImageTile::Size;
        // Colours alternate with the parity of the column, so two encoded pixels serve a whole
        // band.
        uchar pixels[2][16];
        encodePixel(tileColour(0, row, 0), image->format(), pixels[0]);
        encodePixel(tileColour(1, row, 0), image->format(), pixels[1]);
        // The last band may be shorter: a height of 1000 gives rows 0 to 511 and 512 to 999.
        const int y1 = std::min(height, y0 + ZvImageTile::Size);
        image->lockRow(y0);
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < width; x += ZvImageTile::Size) {
                uchar *dst = image->data(unsigned(x), unsigned(y), true);
                if (!dst) {
                    // The early return must release the band too, or it would stay locked.
                    image->unlockRow(y0);
                    return false;
                }
                // The last run is cut at the row's end: a width of 1000 gives runs of 512 and 488
                // pixels.
                fillPixels(dst, pixels[(x / ZvImageTile::Size) & 1], pixelBytes,
                           std::min(ZvImageTile::Size, width - x));
            }
        }
        image->unlockRow(y0);
    }
    return true;
}
