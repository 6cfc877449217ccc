// Tile loading, allocation, eviction and the swap file name of the tiled image.
#include "tiled/zvtiledimage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <cmath>
#include <cstdlib>

#include "core/zvimagelog.h"
#include "formats/zvimagereaderwriter.h"
#include "system/zvsystemtools.h"
#include "tiled/zvtiledimagemanager.h"

// With addRef the reference is taken under the mutex before any block exists. saveTile passes over
// referenced tiles, so the pixels stay resident after the unlock until the caller drops the
// reference. With keepLocked the mutex passes to the caller, who must unlock it.
void ZvTiledImage::loadTile(ZvImageTile *tile, bool addRef, bool keepLocked)
{
    tile->mutex()->lock();
    tile->touch();
    if (addRef)
        tile->incRef();
    if (tile->hasData()) {
        if (tile->state() == TileLazy && m_lazyLoader)
            m_lazyLoader->readTile(tile);
    } else {
        switch (tile->state()) {
        case TileEmpty: {
            allocTile(tile);
            // An alpha below 1/256 counts as transparent: 0.003 * 256 is 0.768, which floors to 0,
            // so the block is zeroed whatever the other channels hold.
            const float e = std::floor(m_fillColour.alpha * 256.0f);
            if (e > 0.0f)
                tile->fillData(m_fillColour);
            else
                tile->clearData();
            break;
        }
        case TileFromLoader:
        case TileLazy: lazyLoad(tile); break;
        case TileSwappedOut: swapRead(tile); break;
        default:
            // A state that should come with a block (a row marked before it was
            // pinned): give it one with defined content rather than none.
            allocTile(tile);
            tile->clearData();
            break;
        }
    }
    if (!keepLocked)
        tile->mutex()->unlock();
}

void ZvTiledImage::lazyLoad(ZvImageTile *tile)
{
    // Called with the tile's mutex held; returns with it held.
    if (!m_lazyLoader || m_lazyLoader->readTile(tile))
        return;
    // The lock order is m_loadMutex first, then tile mutexes. The row load below locks a whole
    // row, so two threads that each kept their own tile locked while reaching for the other's
    // would deadlock. Others can load the tile during the gap, hence the second hasData test.
    tile->mutex()->unlock();
    m_loadMutex.lock();
    tile->mutex()->lock();
    if (!tile->hasData()) {
        allocTile(tile);
        // A loader that fails leaves defined pixels: zero.
        tile->clearData();
        int column = 0, row = 0, levelNo = 0;
        findTileLevel(tile->index(), &column, &row, &levelNo);
        // Tiles of higher pyramid levels stay zeroed here. On level 0 the whole row is loaded:
        // with 5 columns, tile 12 lies in row 2, so tiles 10 to 14 get blocks and the loader is
        // given pixel row 1024.
        if (levelNo == 0) {
            const int columns = widthTiles();
            const int first = row * columns;
            for (int i = 0; i < columns; ++i) {
                ZvImageTile *other = getTile(first + i);
                if (other == tile)
                    continue;
                other->mutex()->lock();
                other->incRef();
                if (!other->hasData()) {
                    allocTile(other);
                    other->clearData();
                }
            }
            m_lazyLoader->readTileRow(unsigned(row) * 512u);
            for (int i = 0; i < columns; ++i) {
                ZvImageTile *other = getTile(first + i);
                other->setState(TileFromLoader);
                ++other->loadCount;
                if (other != tile) {
                    other->mutex()->unlock();
                    other->decRef();
                }
            }
        }
    }
    m_loadMutex.unlock();
}

// The tile keeps its swapSlot after the read. Slot and block then hold the same pixels, which lets
// saveTile drop an unmodified TileSwappedIn tile without another write.
void ZvTiledImage::swapRead(ZvImageTile *tile)
{
    allocTile(tile);
    if (tile->swapSlot >= 0 && tiledImageManager->readSwap(tile->swapSlot, tile->data(), m_tileByteSize)) {
        tile->setState(TileSwappedIn);
    } else {
        // The swap copy is lost: zeroed pixels, kept as changed so that every
        // later read gives the same content.
        tile->clearData();
        tile->setState(TileChanged);
        tile->setDirty(true);
        tile->stamp();
    }
    ++tile->loadCount;
}

// Returns with a block in place or ends the process, so callers use the data without a check. The
// pauses between attempts give other threads time to drop references, which makes more tiles
// evictable.
void ZvTiledImage::allocTile(ZvImageTile *tile)
{
    const int mib = int(m_tileByteSize >> 20);
    if (tiledImageManager->requestTileMemory(tile, mib) || tile->hasData())
        return;
    cleanCache();
    if (tiledImageManager->requestTileMemory(tile, mib))
        return;
    zvSleep(100);
    cleanCache();
    if (tiledImageManager->requestTileMemory(tile, mib))
        return;
    for (int attempt = 0; attempt < 4 && !tile->hasData(); ++attempt) {
        zvSleep(1000);
        // From 4000 MiB the four rounds go down to 2000, 1000, 500 and 250. The lower limit stays
        // in force afterwards for all images that share the manager.
        const int limit = tiledImageManager->memoryLimit() / 2;
        tiledImageManager->setMemoryLimit(limit);
        qCWarning(zvImageLog) << "reducing memory hint to " << limit << " tiles";
        cleanCache();
        tiledImageManager->requestTileMemory(tile, mib);
    }
    if (!tile->hasData()) {
        qCCritical(zvImageLog) << "Can not allocate memory!!!";
        std::exit(1);
    }
}

void ZvTiledImage::saveTile(ZvImageTile *tile)
{
    if (!tile->hasData())
        return;
    // A busy tile is in use: leave it to a later pass rather than wait, so
    // eviction never blocks on a thread that is itself waiting for memory.
    if (!tile->mutex()->tryLock())
        return;
    // Tested again under the lock: another thread may have pinned or freed the tile since the
    // first look.
    if (tile->refCount() == 0 && tile->hasData()) {
        switch (tile->state()) {
        case TileEmpty:
        case TileFromLoader:
        // The fill colour or the loader supplies these pixels again, so no write is needed. The
        // state is kept because loadTile chooses the way back by it.
        case TileLazy: tile->freeData(); break;
        case TileSwappedIn:
            if (tile->isChanged()) {
                if (writeChangedTile(tile))
                    tile->freeData();
            } else {
                tile->setState(TileSwappedOut);
                tile->freeData();
            }
            break;
        case TileChanged:
            if (writeChangedTile(tile))
                tile->freeData();
            break;
        default: break;
        }
    }
    tile->mutex()->unlock();
}

// True means the slot holds the pixels and the block may go; on false the caller keeps the block.
// A slot once assigned stays with the tile, and later changes overwrite it.
bool ZvTiledImage::writeChangedTile(ZvImageTile *tile)
{
    if (tile->swapSlot < 0) {
        bool resized = false;
        const qint64 slot = tiledImageManager->takeSwapSlot(tile->depth(), m_tileByteSize, &resized);
        if (!resized) {
            tiledImageManager->releaseSwapSlot(tile->depth(), slot);
            return false;
        }
        tile->swapSlot = slot;
    }
    if (!tiledImageManager->writeSwap(tile->swapSlot, tile->data(), m_tileByteSize))
        return false;
    tile->setDirty(false);
    tile->setState(TileSwappedOut);
    return true;
}

// The threshold is inclusive: with 1000, a tile stamped 1000 may go and one stamped 1001 stays.
void ZvTiledImage::cleanCacheTiles(unsigned long long threshold)
{
    QMutexLocker clean(&m_cleanMutex);
    QMutexLocker list(&m_tileListMutex);
    for (int i = m_tiles.size() - 1; i >= 0; --i) {
        ZvImageTile *tile = m_tiles[i];
        if (tile->hasData() && tile->refCount() == 0 && tile->accessStamp() <= threshold)
            saveTile(tile);
    }
}

// cleanPass collected the candidates earlier, and they may have been pinned or touched since, so
// the conditions are checked again here.
void ZvTiledImage::cleanCacheTiles(unsigned long long threshold, const QVector<ZvImageTile *> &candidates)
{
    QMutexLocker clean(&m_cleanMutex);
    QMutexLocker list(&m_tileListMutex);
    for (ZvImageTile *tile : candidates) {
        if (tile->hasData() && tile->refCount() == 0 && tile->accessStamp() <= threshold)
            saveTile(tile);
    }
}

// An upper estimate in MiB that evicts nothing. The depth doubles as the block size, so three
// tiles of depth 2 add 6, even if saveTile would find one of them locked.
int ZvTiledImage::countCleanCacheTiles(unsigned long long threshold)
{
    QMutexLocker list(&m_tileListMutex);
    int mib = 0;
    for (ZvImageTile *tile : std::as_const(m_tiles))
        if (tile->hasData() && tile->refCount() == 0 && tile->accessStamp() <= threshold)
            mib += tile->depth();
    return mib;
}

// ---------------------------------------------------------------- swap file name

namespace {
const char SwapPrefix[] = "zvimage_temp";

QString swapFolder()
{
    const QString setting = QSettings().value("tempfiles").toString();
    return setting.isEmpty() ? QDir::tempPath() : QDir(setting).absolutePath();
}
} // namespace

QString ZvTiledImage::tempFileName()
{
    // QTemporaryFile replaces the run of X with random characters. cleanTempFiles matches exactly
    // nine of them after the process id, so this template and that pattern must change together.
    return swapFolder() +
           QStringLiteral("/%1.%2_XXXXXXXXX").arg(QLatin1String(SwapPrefix)).arg(QCoreApplication::applicationPid());
}

void ZvTiledImage::cleanTempFiles()
{
    // Only our own swap files: the exact name pattern, a regular file, and an
    // owning process that no longer runs.
    static const QRegularExpression pattern(
        QStringLiteral("^%1\\.(\\d{1,10})_[A-Za-z0-9]{9}$").arg(QLatin1String(SwapPrefix)));
    const QDir folder(swapFolder());
    const QStringList names = folder.entryList({ QLatin1String(SwapPrefix) + QStringLiteral(".*") },
                                               QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const QString path = folder.filePath(name);
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isFile())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        // An entry such as /proc/4321 means that process 4321 is running. If the number has passed
        // to an unrelated process, the file is merely kept for a later call.
        if (pid == QCoreApplication::applicationPid() || QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
            continue;
        if (QFile::remove(path))
            qCDebug(zvImageLog) << "Old temp file removed: " << path;
    }
}
