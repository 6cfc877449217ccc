// Structure, pins and pixel access of the tiled image.
#include "tiled/zvtiledimage.h"

#include <QDebug>

#include <climits>
#include <cmath>
#include <cstring>

#include "core/zvimagegamma.h"
#include "core/zvimagelog.h"
#include "formats/zvimagereaderwriter.h"
#include "geometry/zvrect.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"
#include "tiled/zvtiledimagemanager.h"

// Signs up with the manager that drives eviction; the destructor takes the image out again.
ZvTiledImage::ZvTiledImage() { tiledImageManager->addImage(this); }

// The order matters: the image is marked inactive and leaves the manager before its tiles go, so
// the manager does not come upon it half destroyed. clearTiles leaves the levels and the lazy
// loader alone, so both are released here.
ZvTiledImage::~ZvTiledImage()
{
    m_inactive = true;
    tiledImageManager->removeImage(this);
    clearTiles();
    qDeleteAll(m_levels);
    m_levels.clear();
    m_lazyLoader.reset();
}

// ---------------------------------------------------------------- layout

bool ZvTiledImage::init(int width, int height, ZvImageFormat format, ZvColor colour)
{
    // The format value doubles as the number of bytes per channel in the offset arithmetic of
    // data(), so a value outside these three falls back to 8 bits.
    if (format != ZvImageFormat8 && format != ZvImageFormat16 && format != ZvImageFormatFloat)
        format = ZvImageFormat8;
    // One negative side empties both: -5 x 300 becomes 0 x 0, and the image gets no tiles.
    if (width < 0 || height < 0)
        width = height = 0;
    m_width = quint32(width);
    m_height = quint32(height);
    m_format = format;
    if (width == 0)
        m_loadState = 0;
    m_iccProfile.clear();
    // clearTiles locks m_tileListMutex itself, and one thread cannot lock a plain QMutex twice, so
    // it has to return before the block below takes the lock.
    clearTiles();
    {
        QMutexLocker locker(&m_tileListMutex);
        // Rounds up, so a partly used column at the edge gets a tile of its own: 1300 pixels give
        // (1300 + 511) / 512 = 3 columns, while 512 pixels give exactly 1.
        m_tileColumns = (m_width + 511u) / 512u;
        m_tileRows = (m_height + 511u) / 512u;
        // A tile has 512 x 512 pixels of 4 channels, which is 1 << 20 samples; times the bytes per
        // channel this makes 1, 2 or 4 MiB.
        m_tileByteSize = qint64(format) << 20;
        qDeleteAll(m_levels);
        m_levels.clear();
        quint32 w = m_width, h = m_height, first = 0;
        // Halves the size, rounding up, until one tile can hold the picture. For 1300 x 700, level
        // 0 has 3 x 2 tiles from index 0, level 1 (650 x 350) has 2 x 1 from index 6, and level 2
        // (325 x 175) has one at index 8, so first ends at 9. An empty image still gets one level,
        // with no tiles in it.
        for (;;) {
            auto *level = new ZvImageTileLevel;
            level->width = w;
            level->height = h;
            level->columns = (w + 511u) / 512u;
            level->rows = (h + 511u) / 512u;
            level->first = first;
            m_levels.append(level);
            first += level->tileCount();
            if (w <= 512u && h <= 512u)
                break;
            w = (w + 1u) / 2u;
            h = (h + 1u) / 2u;
        }
        m_totalTiles = int(first);
        m_tiles.reserve(m_totalTiles + 10);
        m_tileOwners.reserve(m_totalTiles + 10);
        // Both lists are filled in step, so one index finds the owner and the raw pointer of the
        // same tile. The shared pointer keeps the tile alive; the raw one is a shortcut that must
        // not outlive it.
        for (int i = 0; i < m_totalTiles; ++i) {
            auto tile = QSharedPointer<ZvImageTile>::create(this, i, int(format));
            m_tileOwners.append(tile);
            m_tiles.append(tile.data());
        }
    }
    fillGamma();
    m_fillColour = colour;
    return true;
}

// Drops the tiles of the whole pyramid but leaves m_levels in place, which is why findTileLevel
// tests m_totalTiles first. The image-set mutex is taken before m_tileListMutex; code that needs
// both must keep this order, or two threads can deadlock.
void ZvTiledImage::clearTiles()
{
    // Under the image-set mutex no cleaning pass holds pointers to our tiles.
    QMutexLocker imageSet(&tiledImageManager->imageSetMutex());
    QMutexLocker locker(&m_tileListMutex);
    m_hasPyramid = false;
    m_tileColumns = 0;
    m_tileRows = 0;
    qint64 loads = 0, refs = 0;
    for (int i = m_tiles.size() - 1; i >= 0; --i) {
        ZvImageTile *tile = m_tiles[i];
        loads += tile->loadCount;
        refs += tile->refCount();
        tile->setState(TileEmpty);
        // A tile someone else still shares leaves our care; an unpinned one
        // gives its memory back now.
        if (tile->refCount() == 0)
            tile->freeData();
        // Someone else's shared pointer may keep the tile alive after the lists are cleared, so it
        // is detached while the image still exists.
        tile->detach();
    }
    // The average divides by the number of tiles, so the empty list is ruled out first.
    if (!m_tiles.isEmpty() && (loads > 0 || refs > 0))
        qCDebug(zvImageLog) << "Loaded: " << loads << " - " << float(loads) / float(m_tiles.size()) << " ref: " << refs;
    m_totalTiles = 0;
    m_tiles.clear();
    m_tileOwners.clear();
}

void ZvTiledImage::clearData()
{
    ZvImage::clearData();
    clearTiles();
}

// Starts over instead of writing pixels: init drops the tiles, records the new colour and also
// clears the ICC profile, while size and format stay.
void ZvTiledImage::fill(ZvColor colour) { init(width(), height(), m_format, colour); }

int ZvTiledImage::widthTiles() { return int(m_tileColumns); }
int ZvTiledImage::heightTiles() { return int(m_tileRows); }
// Counts the tiles of level 0; totalTileCount() covers the whole pyramid.
int ZvTiledImage::tileCount() { return int(m_tileColumns * m_tileRows); }
bool ZvTiledImage::hasPyramid() { return m_hasPyramid; }
void ZvTiledImage::cleanCache() { tiledImageManager->cleanCacheWithTiles(); }

// Level 0 starts at index 0, so no offset is added. With 3 columns, pixel (600, 1100) lies in
// column 1 and row 2, which gives 1 + 2 * 3 = 7. The point must lie in the image, since an x past
// the last column would count on into the next row of tiles.
int ZvTiledImage::getTileIndex(int x, int y) { return (x >> 9) + (y >> 9) * int(m_tileColumns); }

// The index must be valid here, whereas getTileSPtr answers a bad one with a null pointer.
ZvImageTile *ZvTiledImage::getTile(int index) { return m_tiles[index]; }
ZvImageTile *ZvTiledImage::getTile(int x, int y) { return getTile(getTileIndex(x, y)); }
QSharedPointer<ZvImageTile> ZvTiledImage::getTileSPtr(int index) { return m_tileOwners.value(index); }
QSharedPointer<ZvImageTile> ZvTiledImage::getTileSPtr(int x, int y) { return getTileSPtr(getTileIndex(x, y)); }

int ZvTiledImage::indexOfTile(ZvImageTile *tile) { return tile ? tile->index() : -1; }

// Searches from the smallest level back, so the first level that starts at or before the index is
// the one that holds it. In a 1300 x 700 image, index 7 passes over level 2, which starts at 8,
// and matches level 1, which starts at 6; local is then 1, so column 1 and row 0. The output
// pointers may be null, and their targets stay untouched when the index is out of range.
ZvImageTileLevel *ZvTiledImage::findTileLevel(int index, int *column, int *row, int *levelNo)
{
    if (index < 0 || index >= m_totalTiles)
        return nullptr;
    for (int l = m_levels.size() - 1; l >= 0; --l) {
        ZvImageTileLevel *lv = m_levels[l];
        if (quint32(index) >= lv->first) {
            const quint32 local = quint32(index) - lv->first;
            if (column)
                *column = int(local % lv->columns);
            if (row)
                *row = int(local / lv->columns);
            if (levelNo)
                *levelNo = l;
            return lv;
        }
    }
    return nullptr;
}

void ZvTiledImage::setLazyLoader(QSharedPointer<ZvImageReaderWriter> loader) { m_lazyLoader = loader; }

// The caller must have pinned the tile and must keep the pin while it uses the pointer. The
// pointer serves the rest of this row within the tile, at most 512 pixels; the next pixel to the
// right is in another block, which is why row loops step by 512. With 8 bits, (600, 1100) is pixel
// 76 * 512 + 88 = 39000 of its tile, at byte 156000.
uchar *ZvTiledImage::data(unsigned x, unsigned y, bool write)
{
    ZvImageTile *tile = getTile(getTileIndex(int(x), int(y)));
    // The mark is set when the pointer is handed out, because writes through it cannot be noticed
    // later.
    if (write)
        tile->setDirty(true);
    return tile->data() + ((qint64(y & 511u) << 9) + (x & 511u)) * 4 * int(m_format);
}

// Works like data(), but x and y count pixels of the given level, and the level's first index is
// added to reach its tiles. The level must exist.
uchar *ZvTiledImage::dataLevel(unsigned x, unsigned y, int levelNo, bool write)
{
    const ZvImageTileLevel *lv = m_levels[levelNo];
    ZvImageTile *tile = m_tiles[int(lv->first + (x >> 9) + (y >> 9) * lv->columns)];
    if (write)
        tile->setDirty(true);
    return tile->data() + ((qint64(y & 511u) << 9) + (x & 511u)) * 4 * int(m_format);
}

// ---------------------------------------------------------------- pins

void ZvTiledImage::lock(int x, int y) { pinTile(getTile(getTileIndex(x, y))); }
// Gives back one pin, so it must be matched with one lock on a point in the same tile.
void ZvTiledImage::unlock(int x, int y) { getTile(getTileIndex(x, y))->decRef(); }

// Pins the whole band of tiles that holds y, not one pixel row: y = 512 and y = 1023 pin the same
// tiles. It covers level 0; lockLevelRow does this for the other levels.
void ZvTiledImage::lockRow(int y)
{
    const int first = getTileIndex(0, y);
    const int n = widthTiles();
    for (int i = 0; i < n; ++i)
        pinTile(getTile(first + i));
}

void ZvTiledImage::unlockRow(int y)
{
    const int first = getTileIndex(0, y);
    const int n = widthTiles();
    for (int i = 0; i < n; ++i)
        getTile(first + i)->decRef();
}

// Tiles of one column lie widthTiles() apart in the list: with 3 columns, x = 600 pins tiles 1, 4,
// 7 and so on down the image.
void ZvTiledImage::lockColumn(int x)
{
    const int first = getTileIndex(x, 0);
    const int step = widthTiles();
    const int n = heightTiles();
    for (int i = 0; i < n; ++i)
        pinTile(getTile(first + i * step));
}

void ZvTiledImage::unlockColumn(int x)
{
    const int first = getTileIndex(x, 0);
    const int step = widthTiles();
    const int n = heightTiles();
    for (int i = 0; i < n; ++i)
        getTile(first + i * step)->decRef();
}

// Turns inclusive pixel corners into inclusive tile corners: x from 500 to 1100 gives columns 0 to
// 2. Locking and unlocking both come through here, so the same rectangle releases the tiles it
// pinned, provided the image was not laid out anew in between.
void ZvTiledImage::tileRect(int x1, int y1, int x2, int y2, int &tx1, int &ty1, int &tx2, int &ty2)
{
    ty1 = y1 >> 9;
    ty2 = y2 >> 9;
    if (x1 > x2) {
        // Wraps around horizontally: every column.
        tx1 = 0;
        tx2 = widthTiles() - 1;
    } else {
        tx1 = x1 >> 9;
        tx2 = x2 >> 9;
    }
}

void ZvTiledImage::lockRect(int x1, int y1, int x2, int y2)
{
    int tx1, ty1, tx2, ty2;
    tileRect(x1, y1, x2, y2, tx1, ty1, tx2, ty2);
    lockRawRect(tx1, ty1, tx2, ty2);
}

void ZvTiledImage::unlockRect(int x1, int y1, int x2, int y2)
{
    int tx1, ty1, tx2, ty2;
    tileRect(x1, y1, x2, y2, tx1, ty1, tx2, ty2);
    unlockRawRect(tx1, ty1, tx2, ty2);
}

// The corners are tile numbers, both ends included, and must lie in the image. If an end is below
// its start, nothing is pinned.
void ZvTiledImage::lockRawRect(int tx1, int ty1, int tx2, int ty2)
{
    const int columns = widthTiles();
    for (int ty = ty1; ty <= ty2; ++ty)
        for (int tx = tx1; tx <= tx2; ++tx)
            pinTile(getTile(tx + ty * columns));
}

void ZvTiledImage::unlockRawRect(int tx1, int ty1, int tx2, int ty2)
{
    const int columns = widthTiles();
    for (int ty = ty1; ty <= ty2; ++ty)
        for (int tx = tx1; tx <= tx2; ++tx)
            getTile(tx + ty * columns)->decRef();
}

// Moves pins from one rectangle to another. A left edge of -1 stands for no rectangle and leaves
// the empty range 0 to -1, so the same call can take the first pins or give back the last ones.
void ZvTiledImage::lockRectDiff(ZvRect oldRect, ZvRect newRect)
{
    int o[4] = { 0, 0, -1, -1 };
    int n[4] = { 0, 0, -1, -1 };
    if (oldRect.left() != -1)
        tileRect(oldRect.left(), oldRect.top(), oldRect.right(), oldRect.bottom(), o[0], o[1], o[2], o[3]);
    if (newRect.left() != -1)
        tileRect(newRect.left(), newRect.top(), newRect.right(), newRect.bottom(), n[0], n[1], n[2], n[3]);
    // A move that stays within the same tiles changes no pins, so it ends here.
    if (std::memcmp(o, n, sizeof o) == 0)
        return;
    lockRawRectDiff(o[0], o[1], o[2], o[3], n[0], n[1], n[2], n[3]);
}

// Walks the box around both ranges and touches just the tiles that lie in one range but not in the
// other. Going from columns 0..1 to 1..2 in one row, it pins column 2, then releases column 0 and
// leaves column 1 alone.
void ZvTiledImage::lockRawRectDiff(int otx1, int oty1, int otx2, int oty2, int ntx1, int nty1, int ntx2, int nty2)
{
    const bool oldEmpty = otx2 < otx1 || oty2 < oty1;
    const bool newEmpty = ntx2 < ntx1 || nty2 < nty1;
    auto inOld = [&](int tx, int ty) { return !oldEmpty && tx >= otx1 && tx <= otx2 && ty >= oty1 && ty <= oty2; };
    auto inNew = [&](int tx, int ty) { return !newEmpty && tx >= ntx1 && tx <= ntx2 && ty >= nty1 && ty <= nty2; };
    // An empty range must not widen the box, as its corners would drag the start to tile 0. If
    // both are empty, the two tests below match no tile.
    const int x1 = oldEmpty ? ntx1 : newEmpty ? otx1 : std::min(otx1, ntx1);
    const int y1 = oldEmpty ? nty1 : newEmpty ? oty1 : std::min(oty1, nty1);
    const int x2 = oldEmpty ? ntx2 : newEmpty ? otx2 : std::max(otx2, ntx2);
    const int y2 = oldEmpty ? nty2 : newEmpty ? oty2 : std::max(oty2, nty2);
    const int columns = widthTiles();
    // Pin the new tiles before releasing the old ones, so a shared tile never drops to zero.
    for (int ty = y1; ty <= y2; ++ty)
        for (int tx = x1; tx <= x2; ++tx)
            if (inNew(tx, ty) && !inOld(tx, ty))
                pinTile(getTile(tx + ty * columns));
    for (int ty = y1; ty <= y2; ++ty)
        for (int tx = x1; tx <= x2; ++tx)
            if (inOld(tx, ty) && !inNew(tx, ty))
                getTile(tx + ty * columns)->decRef();
}

// Here y counts pixel rows of the level itself, not of the full image, and the level must exist.
void ZvTiledImage::lockLevelRow(int levelNo, int y)
{
    const ZvImageTileLevel *lv = m_levels[levelNo];
    const int first = int(lv->first + quint32(y >> 9) * lv->columns);
    for (quint32 i = 0; i < lv->columns; ++i)
        pinTile(getTile(first + int(i)));
}

void ZvTiledImage::unlockLevelRow(int levelNo, int y)
{
    const ZvImageTileLevel *lv = m_levels[levelNo];
    const int first = int(lv->first + quint32(y >> 9) * lv->columns);
    for (quint32 i = 0; i < lv->columns; ++i)
        getTile(first + int(i))->decRef();
}

void ZvTiledImage::markUpdateRow(int y)
{
    const int first = getTileIndex(0, y);
    const int n = widthTiles();
    for (int i = 0; i < n; ++i)
        getTile(first + i)->stamp();
}

// An unknown level is ignored, as value() returns null for it.
void ZvTiledImage::markUpdateLevelRow(int levelNo, int y)
{
    const ZvImageTileLevel *lv = m_levels.value(levelNo);
    if (!lv)
        return;
    const int first = int(lv->first + quint32(y >> 9) * lv->columns);
    for (quint32 i = 0; i < lv->columns; ++i)
        getTile(first + int(i))->stamp();
}

// ---------------------------------------------------------------- states

void ZvTiledImage::setAllTilesState(ZvTileState state)
{
    for (ZvImageTile *tile : std::as_const(m_tiles))
        tile->setState(state);
}

void ZvTiledImage::setLevelTilesState(int levelNo, ZvTileState state)
{
    const ZvImageTileLevel *lv = m_levels.value(levelNo);
    if (!lv)
        return;
    for (quint32 i = 0; i < lv->tileCount(); ++i)
        m_tiles[int(lv->first + i)]->setState(state);
}

// Takes a pixel row, but the state goes to the whole band of level 0 tiles around it.
void ZvTiledImage::setRowTilesState(int y, ZvTileState state)
{
    const int first = getTileIndex(0, y);
    const int n = widthTiles();
    for (int i = 0; i < n; ++i)
        getTile(first + i)->setState(state);
}

// Gives one character per tile in index order, so the levels follow one another without a
// separator.
QByteArray ZvTiledImage::debugTileStates()
{
    QByteArray out;
    out.reserve(m_tiles.size());
    for (ZvImageTile *tile : std::as_const(m_tiles))
        out.append(char('0' + int(tile->state())));
    return out;
}

void ZvTiledImage::showRefCount()
{
    if (m_tiles.isEmpty())
        return;
    qint64 loads = 0, refs = 0;
    for (ZvImageTile *tile : std::as_const(m_tiles)) {
        loads += tile->loadCount;
        refs += tile->refCount();
    }
    qCDebug(zvImageLog) << "Loaded: " << float(loads) / float(m_tiles.size()) << " ref: " << refs;
}

// ---------------------------------------------------------------- pixels

ZvColor ZvTiledImage::pixel(int x, int y)
{
    // The pin keeps the tile's pixels in memory while the base class reads them. The point must
    // lie in the image; of the three pixel readers, pixelGamma alone tests this and answers
    // transparent black outside.
    lock(x, y);
    const ZvColor c = ZvImage::pixel(x, y);
    unlock(x, y);
    return c;
}

QRgb ZvTiledImage::pixelRgb(int x, int y)
{
    lock(x, y);
    const QRgb c = ZvImage::pixelRgb(x, y);
    unlock(x, y);
    return c;
}

ZvColor ZvTiledImage::pixelGamma(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return ZvColor(0, 0, 0, 0);
    lock(x, y);
    const ZvColor c = ZvImage::pixelGamma(x, y);
    unlock(x, y);
    return c;
}

// loadTile is asked to pin the tile and to come back with its mutex held, so the write is shut off
// from other threads that take this mutex. Both must be given back at the end: first the mutex,
// then the pin, so the tile is still pinned while it is being unlocked.
void ZvTiledImage::setPixel(int x, int y, float r, float g, float b, float a)
{
    ZvImageTile *tile = getTile(getTileIndex(x, y));
    loadTile(tile, true, true);
    ZvImage::setPixel(x, y, r, g, b, a);
    tile->setDirty(true);
    tile->stamp();
    tile->mutex()->unlock();
    tile->decRef();
}

namespace {
// Encodes a linear value with exponent 1 / 2.2 and rounds it: 0.5 becomes about 0.7297, times 255
// is 186.1, stored as 186. The limit is tested before the cast, because converting a number too
// large for T is undefined. The value must not be negative, since powf would then give NaN.
template <typename T> T encodeTiled(float v, double scale, double max)
{
    const double e = double(powf(v, 0.45454547f) * float(scale));
    return e > max ? T(max) : T(std::floor(e + 0.5));
}

// Alpha stays linear. With a scale of 256, 0.5 gives exactly 128, and 1.0 gives 256, which the
// limit brings down to 255.
template <typename T> T encodeAlpha(float v, double scale, double max)
{
    const double e = double(v * float(scale));
    return e > max ? T(max) : T(std::floor(e + 0.5));
}

// NaN fails the comparison and becomes 0 as well, so the encoders above do not receive it.
float clampLow(float v) { return v > 0.0f ? v : 0.0f; }
} // namespace

// Takes linear values; the integer formats store them gamma encoded and capped. Tile mutex and pin
// are handled as in setPixel, but the dirty mark comes from data().
void ZvTiledImage::setPixelGamma(int x, int y, float r, float g, float b, float a)
{
    r = clampLow(r);
    g = clampLow(g);
    b = clampLow(b);
    a = clampLow(a);
    ZvImageTile *tile = getTile(getTileIndex(x, y));
    loadTile(tile, true, true);
    uchar *p = data(unsigned(x), unsigned(y), true);
    if (m_format == ZvImageFormat8) {
        p[0] = encodeTiled<quint8>(r, 255.0, 255.0);
        p[1] = encodeTiled<quint8>(g, 255.0, 255.0);
        p[2] = encodeTiled<quint8>(b, 255.0, 255.0);
        p[3] = encodeAlpha<quint8>(a, 256.0, 255.0);
    } else if (m_format == ZvImageFormat16) {
        quint16 *q = reinterpret_cast<quint16 *>(p);
        q[0] = encodeTiled<quint16>(r, 65535.0, 65535.0);
        q[1] = encodeTiled<quint16>(g, 65535.0, 65535.0);
        q[2] = encodeTiled<quint16>(b, 65535.0, 65535.0);
        q[3] = encodeAlpha<quint16>(a, 65536.0, 65535.0);
    } else {
        // Float tiles keep the linear value, and there is no upper cap, so values above 1 survive.
        float *f = reinterpret_cast<float *>(p);
        f[0] = r;
        f[1] = g;
        f[2] = b;
        f[3] = a;
    }
    tile->stamp();
    tile->mutex()->unlock();
    tile->decRef();
}

QRect ZvTiledImage::getCropEstimate()
{
    // Looks at tile states alone, without loading pixels, so the answer is exact to a tile and not
    // to a pixel.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    const int columns = widthTiles(), rows = heightTiles();
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            if (getTile(tx + ty * columns)->state() == TileEmpty)
                continue;
            minX = std::min(minX, tx);
            minY = std::min(minY, ty);
            maxX = std::max(maxX, tx);
            maxY = std::max(maxY, ty);
        }
    }
    if (maxX < 0)
        return QRect();
    // QRect takes inclusive corners here, hence the - 1. In a 1300 x 700 image with just tile (2,
    // 0) in use, the result runs from (1024, 0) to (1299, 511), cut at the right edge.
    return QRect(QPoint(512 * minX, 512 * minY),
                 QPoint(std::min(512 * (maxX + 1), width()) - 1, std::min(512 * (maxY + 1), height()) - 1));
}

// Clears the caller's table, then counts level 0, one band in memory at a time. Row n of the table
// belongs to channel n in stored order: red, green, blue, alpha.
void ZvTiledImage::getHistogram(unsigned (&hist)[4][256])
{
    std::memset(hist, 0, sizeof hist);
    const int w = width();
    forEachRowByBand([&](int y) {
        for (int x0 = 0; x0 < w; x0 += 512) {
            const uchar *p = data(unsigned(x0), unsigned(y), false);
            const int n = std::min(512, w - x0);
            if (m_format == ZvImageFormat8) {
                for (int i = 0; i < n; ++i, p += 4)
                    for (int c = 0; c < 4; ++c)
                        ++hist[c][p[c]];
            } else if (m_format == ZvImageFormat16) {
                // The high byte picks the bin, so 51200 falls into bin 200.
                const quint16 *q = reinterpret_cast<const quint16 *>(p);
                for (int i = 0; i < n; ++i, q += 4)
                    for (int c = 0; c < 4; ++c)
                        ++hist[c][q[c] >> 8];
            } else {
                const float *f = reinterpret_cast<const float *>(p);
                for (int i = 0; i < n; ++i, f += 4) {
                    for (int c = 0; c < 4; ++c) {
                        // Negative values and NaN go to bin 0. The test against 255 below comes
                        // before the cast to int, so very large or infinite values land in the
                        // last bin.
                        const float v = f[c] > 0.0f ? powf(f[c], 1.0f / 2.2f) : 0.0f;
                        const float b = std::floor(v * 255.0f + 0.5f);
                        ++hist[c][b >= 255.0f ? 255 : (b > 0.0f ? int(b) : 0)];
                    }
                }
            }
        }
    });
}

// ---------------------------------------------------------------- QImage in

void ZvTiledImage::fromQImage(QImage image, ZvImageFormat format)
{
    // qRed and its sisters expect this pixel layout, so other formats are converted first.
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // If size and format already match, the tiles are kept and overwritten; otherwise init lays
    // them out anew. The loop then goes by m_format, which init may have changed to 8 bits.
    if (w != width() || h != height() || format != m_format)
        init(w, h, format, ZvColor(0, 0, 0, 0));
    forEachRowByBand([&](int y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x0 = 0; x0 < w; x0 += 512) {
            uchar *p = data(unsigned(x0), unsigned(y), true);
            const int n = std::min(512, w - x0);
            for (int i = 0; i < n; ++i) {
                const QRgb c = src[x0 + i];
                const int v[4] = { qRed(c), qGreen(c), qBlue(c), qAlpha(c) };
                if (m_format == ZvImageFormat8) {
                    for (int k = 0; k < 4; ++k)
                        p[4 * i + k] = uchar(v[k]);
                } else if (m_format == ZvImageFormat16) {
                    // The byte moves to the high half, so the shift by 8 on the way out restores
                    // it: 200 is stored as 51200 and read back as 200.
                    quint16 *q = reinterpret_cast<quint16 *>(p) + 4 * i;
                    for (int k = 0; k < 4; ++k)
                        q[k] = quint16(v[k] << 8);
                } else {
                    float *f = reinterpret_cast<float *>(p) + 4 * i;
                    for (int k = 0; k < 4; ++k)
                        f[k] = float(v[k]) / 255.0f;
                }
            }
        }
    });
    buildPyramid(QSharedPointer<ZvProgress>());
    m_loadState = 3;
}

// Expects 4 bytes per pixel in the order blue, green, red, alpha, and swaps red and blue on the
// way in. The buffer is just read, and must hold h rows of bytesPerLine bytes.
void ZvTiledImage::fromQData(const uchar *bits, int w, int h, int bytesPerLine)
{
    if (w != width() || h != height() || m_format != ZvImageFormat8)
        init(w, h, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    forEachRowByBand([&](int y) {
        // Widened to 64 bits, because row times stride can exceed an int in a large picture.
        const uchar *src = bits + qint64(y) * bytesPerLine;
        for (int x0 = 0; x0 < w; x0 += 512) {
            uchar *p = data(unsigned(x0), unsigned(y), true);
            const int n = std::min(512, w - x0);
            const uchar *s = src + 4 * x0;
            for (int i = 0; i < n; ++i, p += 4, s += 4) {
                p[0] = s[2];
                p[1] = s[1];
                p[2] = s[0];
                p[3] = s[3];
            }
        }
    });
    buildPyramid(QSharedPointer<ZvProgress>());
    m_loadState = 3;
}

// Puts a small picture into the last level, so there is something to show before the real pixels
// arrive. Pictures with a side below 10 or above 2048 are turned away.
void ZvTiledImage::injectQImageBaseLevel(QImage image)
{
    if (image.isNull() || m_levels.isEmpty())
        return;
    if (image.width() < 10 || image.height() < 10 || image.width() > 2048 || image.height() > 2048)
        return;
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // init stops halving when both sides fit in 512, so a last level that is not empty consists of
    // one tile; pinning that tile covers the whole loop below.
    const ZvImageTileLevel *lv = m_levels.last();
    if (lv->width == 0 || lv->height == 0)
        return;
    if (image.width() != int(lv->width) || image.height() != int(lv->height))
        image = image.scaled(int(lv->width), int(lv->height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ZvImageTile *first = getTile(int(lv->first));
    loadTile(first, true, false);
    for (int y = 0; y < int(lv->height); ++y) {
        ZvImageTile *tile = getTile(int(lv->first + quint32(y >> 9) * lv->columns));
        tile->setDirty(true);
        const QRgb *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *p = tile->data() + (qint64(y & 511) << 9) * 4 * int(m_format);
        for (int x = 0; x < int(lv->width); ++x) {
            const QRgb c = src[x];
            const int v[4] = { qRed(c), qGreen(c), qBlue(c), qAlpha(c) };
            if (m_format == ZvImageFormat8) {
                for (int k = 0; k < 4; ++k)
                    p[4 * x + k] = uchar(v[k]);
            } else if (m_format == ZvImageFormat16) {
                quint16 *q = reinterpret_cast<quint16 *>(p) + 4 * x;
                for (int k = 0; k < 4; ++k)
                    q[k] = quint16(v[k] << 8);
            } else {
                float *f = reinterpret_cast<float *>(p) + 4 * x;
                // Float tiles hold linear colour, so the byte is decoded with exponent 2.2: 128
                // becomes about 0.22. Alpha is just scaled.
                for (int k = 0; k < 3; ++k)
                    f[k] = float(std::pow(v[k] / 255.0, 2.2));
                f[3] = float(v[3]) / 255.0f;
            }
        }
    }
    // The arguments are the last used column and row: a 325 x 175 level passes 324 and 174, and
    // the rest of the tile is padding.
    first->clampFillHorizontal(int(lv->width) - 1);
    first->clampFillVertical(int(lv->height) - 1);
    first->setState(TileChanged);
    first->setDirty(true);
    first->stamp();
    first->decRef();
}

void ZvTiledImage::setThumb(QImage thumb)
{
    // The picture goes into the pyramid just while there is neither a finished pyramid nor load
    // state 3, so a preview does not overwrite real pixels.
    ZvImage::setThumb(thumb);
    if (!thumb.isNull() && m_loadState != 3 && !hasPyramid())
        injectQImageBaseLevel(thumb);
}

bool ZvTiledImage::load(const QString &path, QSharedPointer<ZvProgress> progress)
{
    if (!ZvImage::load(path, progress))
        return false;
    // Cancelling is tested again before the pyramid, so a cancelled load does not start that work.
    if (progress && progress->canceled())
        return false;
    // The loading step may have finished the pyramid already, in which case it is not built twice.
    if (!hasPyramid())
        buildPyramid(progress);
    return true;
}
