/*
 * Carries the format-independent half of loading and saving. The path operations open a file, hand
 * it to the virtual device operation of the same name and then close, keep or commit it; the
 * device operations here merely refuse, so a format supports what it overrides. While a tiled
 * image is filled, finished bands go to a queue that builds the upper pyramid levels, and removing
 * that queue waits for its threads before the thumbnail is made. Two helpers drive the work
 * itself, one band by band on the calling thread, the other as parallel tasks, and both watch the
 * progress for a cancel.
 */
#include "formats/zvimagereaderwriter.h"
#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>

#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#include "core/zvimagelog.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/zvimageformatregistry.h"
#include "progress/zvprogress.h"
#include "system/zvcheckedfile.h"
#include "system/zvsystemtools.h"
#include "tiled/zvbuildpyramidtaskqueue.h"
#include "tiled/zvtiledimage.h"

ZvImageReaderWriter::ZvImageReaderWriter(ZvImage *image)
    : image(image)
{
}

ZvImageReaderWriter::~ZvImageReaderWriter()
{
    // A device is still present here when keep() left it open after a load, so this object owns it
    // until the end.
    if (device) {
        device->close();
        delete device;
        device = nullptr;
    }
    if (pyramidQueue)
        removePyramidTask(QSharedPointer<ZvProgress>());
}

void ZvImageReaderWriter::createPyramidTask()
{
    // A reader that starts a second band pass keeps the queue it already has.
    if (pyramidQueue)
        return;
    auto *tiled = qobject_cast<ZvTiledImage *>(image);
    // An image with a single level has nothing above the base to build.
    if (!tiled || tiled->levelCount() < 2)
        return;
    pyramidQueue = new ZvBuildPyramidTaskQueue(tiled);
    // Half the processors, rounded up, so the decoder keeps a share: 8 give 4 threads, 1 still
    // gives 1.
    pyramidQueue->createThreads((getCpuCount() + 1) / 2);
}

void ZvImageReaderWriter::removePyramidTask(QSharedPointer<ZvProgress> progress)
{
    // The wait comes before the delete because the queue must outlive its threads. Clearing the
    // pointer lets a later call, such as the one in the destructor, skip this part.
    if (pyramidQueue) {
        pyramidQueue->waitForThreads(progress);
        delete pyramidQueue;
        pyramidQueue = nullptr;
        // After a cancel the upper levels stay partly unbuilt.
        auto *tiled = qobject_cast<ZvTiledImage *>(image);
        if (tiled && image->isActive())
            tiled->setHasPyramid(true);
    }
    // Runs without a queue too, so a tiled image that never had a pyramid build gets its thumbnail
    // as well.
    generateThumbImage();
}

void ZvImageReaderWriter::generateThumbImage()
{
    if (auto *tiled = qobject_cast<ZvTiledImage *>(image))
        tiled->generateThumb();
}

void ZvImageReaderWriter::baseRowFinished(int y)
{
    if (pyramidQueue)
        pyramidQueue->addBaseTileRow(y);
}

bool ZvImageReaderWriter::fillBands(int bandRows, QSharedPointer<ZvProgress> progress, bool markTiles,
                                    const std::function<bool(int y, int rows)> &fill)
{
    const int height = image->height();
    for (int y = 0; y < height; y += bandRows) {
        // Both exits at the top of the loop come before the band is locked, so a cancel leaves no
        // row locked.
        if (!image->isActive())
            return false;
        if (progress) {
            progress->setValue(y);
            if (progress->canceled()) {
                image->setInactive(true);
                return false;
            }
        }
        // The last band may be shorter: with height 1000 and 256 rows per band, the band at y =
        // 768 has 232 rows.
        const int rows = std::min(bandRows, height - y);
        image->lockRow(y);
        if (markTiles)
            image->setRowTilesState(y, TileFilling);
        // The result is looked at only after the unlock and the cache cleaning below, so a refused
        // band also gives up its lock.
        const bool ok = fill(y, rows);
        if (markTiles) {
            image->setRowTilesState(y, TileChanged);
            // The pyramid build is told the last row of the band, not the first: a band at y = 256
            // with 256 rows reports 511.
            baseRowFinished(y + rows - 1);
        }
        image->unlockRow(y);
        image->cleanCache();
        if (!ok)
            return false;
    }
    return true;
}

QString ZvImageReaderWriter::formatName() const { return QString(); }
bool ZvImageReaderWriter::load(QIODevice *, QSharedPointer<ZvProgress>) { return false; }
bool ZvImageReaderWriter::loadMeta(QIODevice *) { return false; }
ZvResult<> ZvImageReaderWriter::save(QIODevice *, QSharedPointer<ZvProgress>)
{
    return ZvError(QCoreApplication::translate("ZvImageReader", "This format cannot be written"));
}
bool ZvImageReaderWriter::readTile(ZvImageTile *) { return false; }
bool ZvImageReaderWriter::readTileRow(unsigned int) { return false; }
bool ZvImageReaderWriter::openFileRead(QIODevice *, QSharedPointer<ZvProgress>, bool) { return false; }
void ZvImageReaderWriter::closeFile() {}
bool ZvImageReaderWriter::keep() { return false; }

bool ZvImageReaderWriter::load(const QString &path, QSharedPointer<ZvProgress> progress)
{
    if (progress) {
        progress->setLabel(QCoreApplication::translate("ZvImageReader", "Loading %1 '%2'")
                               .arg(formatName(), QFileInfo(path).fileName()));
    }
    // One object can be used for several paths in turn, so a device kept from an earlier call goes
    // first.
    delete device;
    device = new QFile(path);
    bool result = false;
    if (device->open(QIODevice::ReadOnly))
        result = load(device, progress);
    // With keep() true the file stays open and is closed by the destructor or replaced by the next
    // path operation.
    if (keep())
        return result; // the file now serves the tiled image lazily
    device->close();
    delete device;
    device = nullptr;
    return result;
}

bool ZvImageReaderWriter::loadMeta(const QString &path)
{
    delete device;
    device = new QFile(path);
    bool result = false;
    if (device->open(QIODevice::ReadOnly))
        result = loadMeta(device);
    // Unlike load(), this does not ask keep(): metadata is read in one go and the file is closed
    // at once.
    device->close();
    delete device;
    device = nullptr;
    return result;
}

ZvResult<> ZvImageReaderWriter::save(const QString &path, QSharedPointer<ZvProgress> progress)
{
    // The old file stays in place until the new one is complete. With the option "nosync" the
    // new one is not waited for on the disk: the caller syncs once for many files.
    const bool later = image->m_options.value("nosync", false).toBool();
    delete device;
    auto *file = new ZvCheckedFile(path, later ? ZvCheckedFile::Unsynced : ZvCheckedFile::Synced);
    device = file;
    if (!file->open(QIODevice::WriteOnly)) {
        const QString error = file->failure();
        qCWarning(zvImageLog, "%s", qPrintable(error));
        if (progress)
            progress->reportError(error);
        delete device;
        device = nullptr;
        return ZvError(error);
    }
    if (progress) {
        progress->setLabel(QCoreApplication::translate("ZvImageReader", "Saving %1 '%2'")
                               .arg(formatName(), QFileInfo(path).fileName()));
    }
    // The device overload does the encoding. Its success is not yet the success of the save, which
    // also depends on the commit below.
    ZvResult<> result = save(device, progress);
    // A failed write is what the encoder ran into: its own words come after.
    if (!result && !file->failure().isEmpty())
        result = ZvError(file->failure());
    // A failed encode withdraws the file, a good one is committed. A commit that fails turns the
    // result into an error, and the progress hears of it here because the encoder has already
    // finished without one.
    if (!result) {
        file->cancelWriting();
    } else if (const ZvResult<> committed = file->commit(); !committed) {
        qCWarning(zvImageLog, "%s", qPrintable(committed.error()));
        result = ZvError(committed.error());
        if (progress)
            progress->reportError(committed.error());
    }
    delete device; // an uncommitted file removes its temporary
    device = nullptr;
    return result;
}

ZvError ZvImageReaderWriter::canceledError()
{
    return ZvError(QCoreApplication::translate("ZvImageReader", "Saving was cancelled"));
}

bool ZvImageReaderWriter::initImage(int width, int height, ZvImageFormat format)
{
    // An image that already has a size is never reallocated. The file must then match it exactly
    // in width, height and format, otherwise the caller gets false.
    if (image->width() != 0 && image->height() != 0)
        return image->width() == width && image->height() == height && image->format() == format;
    // Negative alpha: no fill pass. The new block already comes zeroed, and a
    // second pass over a large picture costs as much as decoding it.
    if (width > 0 && height > 0)
        image->init(width, height, format, ZvColor(0, 0, 0, -1));
    return true;
}

void ZvImageReaderWriter::setAllTileState(ZvTileState state)
{
    // A no-op for the in-memory image; the tiled image overrides setAllTilesState.
    image->setAllTilesState(state);
}

void ZvImageReaderWriter::setLevelTileState(int level, ZvTileState state)
{
    auto *tiled = qobject_cast<ZvTiledImage *>(image);
    if (!tiled || level < 0 || level >= tiled->levelCount())
        return;
    const ZvImageTileLevel *lv = tiled->level(level);
    // Widened before multiplying, so the tile count of a large level cannot overflow 32 bits.
    const quint64 count = quint64(lv->columns) * lv->rows;
    for (quint64 i = 0; i < count; ++i) {
        // Tiles of a level are numbered in one run from its first index. A null tile is passed
        // over, and a tile already in the wanted state is not set again.
        ZvImageTile *tile = tiled->getTile(int(lv->first + i));
        if (tile && tile->state() != state)
            tile->setState(state);
    }
}

ZvImageReaderWriter *ZvImageReaderWriter::factory(ZvImage *image, QString suffix)
{
    return ZvImageFormatRegistry::create(image, suffix);
}

QStringList ZvImageReaderWriter::libVersions()
{
    const int lcms = cmsGetEncodedCMMversion(); // e.g. 2140
    // The TIFF library returns several lines, of which the first names the version. The Little CMS
    // number is scaled by 1000 and printed in its shortest form, so 2140 becomes 2.14.
    return {
        QString::fromLatin1(png_get_header_version(nullptr)).trimmed(),
        ZvImageReaderWriterJpeg::libraryVersion(),
        QString::fromLatin1(TIFFGetVersion()).section(QLatin1Char('\n'), 0, 0).trimmed(),
        QStringLiteral("Little CMS: %1").arg(double(lcms) / 1000.0, 0, 'g', -1),
    };
}

QByteArray baInt16(short v)
{
    // Going through unsigned makes the shift well defined for negative values: -2 becomes the
    // bytes FF FE.
    const unsigned short u = static_cast<unsigned short>(v);
    QByteArray b(2, 0);
    b[0] = char(u >> 8);
    b[1] = char(u & 0xFF);
    return b;
}

QByteArray baInt32(int v)
{
    const unsigned int u = static_cast<unsigned int>(v);
    QByteArray b(4, 0);
    // The shift falls from 24 to 0, so the highest byte comes first: 0x01020304 gives 01 02 03 04.
    for (int i = 0; i < 4; ++i)
        b[i] = char((u >> (24 - 8 * i)) & 0xFF);
    return b;
}

QByteArray baInt64(long long v)
{
    const unsigned long long u = static_cast<unsigned long long>(v);
    QByteArray b(8, 0);
    for (int i = 0; i < 8; ++i)
        b[i] = char((u >> (56 - 8 * i)) & 0xFF);
    return b;
}

int readBaInt32(QByteArray data, int offset)
{
    // The offset is not checked: four bytes from there on must lie inside the data. Reading
    // through uchar keeps a byte of 0x80 or more from being sign-extended into the higher ones.
    const uchar *p = reinterpret_cast<const uchar *>(data.constData()) + offset;
    return int((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]));
}

bool ZvImageReaderWriter::runParallel(int count, const std::function<void(int)> &task,
                                      QSharedPointer<ZvProgress> progress, std::atomic<bool> &cancel, int offset)
{
    if (ZvImageInlineTasks::active()) {
        // Inside a job that already runs on the pool with others: waiting here on the same
        // pool could leave every pool thread waiting.
        for (int i = 0; i < count && !cancel.load(); ++i) {
            task(i);
            if (progress) {
                progress->setValue(offset + i + 1);
                if (progress->canceled())
                    cancel = true;
            }
        }
        // A cancel during the last task also returns false, although every task has run.
        return !cancel.load();
    }
    QList<int> indices;
    indices.reserve(count);
    for (int i = 0; i < count; ++i)
        indices.append(i);
    // Every task signals its end, so the wait wakes at once instead of polling.
    QSemaphore ended;
    // Tasks skipped after a cancel release the semaphore too. The loop below counts up to count in
    // every case and would otherwise never end.
    auto run = [&](const int &i) {
        if (!cancel.load())
            task(i);
        ended.release();
    };
    QFuture<void> future = zvRunMap(ZvJobKind::Long, indices, run);
    int done = 0;
    while (done < count) {
        // Waits at most 20 ms at a time, so a cancel is noticed even while no task ends. The inner
        // loop then collects all other tasks that ended meanwhile, for a single progress update.
        if (ended.tryAcquire(1, 20)) {
            ++done;
            while (ended.tryAcquire())
                ++done;
        }
        if (progress) {
            progress->setValue(offset + done);
            if (progress->canceled())
                cancel = true;
        }
    }
    // A task signals just before it returns, so the last one may still be inside run, which uses
    // the semaphore and other locals of this call by reference. They must not go out of scope
    // before this wait is over.
    future.waitForFinished();
    zvTsanPooledFinished();
    if (progress && progress->canceled())
        cancel = true;
    return !cancel.load();
}
