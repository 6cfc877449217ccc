// 8-bit pictures of tiles and levels of the tiled image.
#include "tiled/zvtiledimage.h"

#include <cmath>
#include <cstring>

namespace {
// Encodes linear colour with exponent 1 / 2.2 and cuts off the fraction: 0.5 gives 186.1, so 186.
// Written as a negated test, the first check sends NaN to 0 along with negative values, and the
// cap is applied before the cast.
inline quint32 floatToByte(float c)
{
    if (!(c > 0.0f))
        return 0;
    const double v = std::floor(double(powf(c, 0.45454547f)) * 255.0);
    return v >= 255.0 ? 255u : quint32(v);
}

inline quint32 alphaToByte(float a)
{
    if (!(a > 0.0f))
        return 0;
    const double v = std::floor(double(a) * 255.0);
    return v >= 255.0 ? 255u : quint32(v);
}

// One run of pixels to ARGB32 values.
void toArgb(const uchar *src, int depth, int n, QRgb *out)
{
    if (depth == ZvImageFormat8) {
        for (int i = 0; i < n; ++i, src += 4)
            out[i] = (QRgb(src[3]) << 24) | (QRgb(src[0]) << 16) | (QRgb(src[1]) << 8) | QRgb(src[2]);
    } else if (depth == ZvImageFormat16) {
        const quint16 *q = reinterpret_cast<const quint16 *>(src);
        for (int i = 0; i < n; ++i, q += 4)
            out[i] = (QRgb(q[3] >> 8) << 24) | (QRgb(q[0] >> 8) << 16) | (QRgb(q[1] >> 8) << 8) | QRgb(q[2] >> 8);
    } else {
        const float *f = reinterpret_cast<const float *>(src);
        for (int i = 0; i < n; ++i, f += 4)
            out[i] =
                (alphaToByte(f[3]) << 24) | (floatToByte(f[0]) << 16) | (floatToByte(f[1]) << 8) | floatToByte(f[2]);
    }
}

// Keeps a tile alive and pinned while a QImage shares its block.
struct TileImageHold
{
    QSharedPointer<ZvImageTile> tile;
};

// Qt calls this when the last QImage that shares the block is gone. The tile is handed over before
// hold is deleted, because hold may be its last owner.
void releaseTileImage(void *info)
{
    auto *hold = static_cast<TileImageHold *>(info);
    zvTilecleanupFunction(hold->tile.data());
    delete hold;
}
} // namespace

QImage ZvTiledImage::toQImage() { return toQImage(0); }

// Copies one level into a picture of its own, one band of tiles at a time. A level that does not
// exist gives a null picture, and if the picture cannot be allocated, no tile is pinned.
QImage ZvTiledImage::toQImage(int levelNo)
{
    if (levelNo < 0 || levelNo >= m_levels.size())
        return QImage();
    const ZvImageTileLevel *lv = m_levels[levelNo];
    QImage out(int(lv->width), int(lv->height), QImage::Format_ARGB32);
    if (!out.isNull()) {
        const int h = int(lv->height), w = int(lv->width);
        const int depth = int(m_format);
        for (int y = 0; y < h; ++y) {
            const int rowFirst = int(lv->first + quint32(y >> 9) * lv->columns);
            if ((y & 511) == 0)
                for (quint32 i = 0; i < lv->columns; ++i)
                    loadTile(getTile(rowFirst + int(i)), true, false);
            QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x0 = 0; x0 < w; x0 += 512) {
                const ZvImageTile *tile = getTile(rowFirst + (x0 >> 9));
                toArgb(tile->data() + (qint64(y & 511) << 9) * 4 * depth, depth, std::min(512, w - x0), line + x0);
            }
            if ((y & 511) == 511 || y == h - 1) {
                for (quint32 i = 0; i < lv->columns; ++i)
                    getTile(rowFirst + int(i))->decRef();
                // The band has just been released, so its tiles can be cleaned out before the next
                // band is loaded.
                cleanCache();
            }
        }
    }
    cleanCache();
    return out;
}

// Uses the smallest level. As hasPyramid() is true here, setThumb does not write the picture back
// into the level it came from.
void ZvTiledImage::generateThumb()
{
    if (isActive() && hasPyramid() && !m_levels.isEmpty())
        setThumb(toQImage(m_levels.size() - 1));
}

QImage ZvTiledImage::tileToQImage(ZvImageTile *tile)
{
    if (!tile)
        return QImage();
    // Finds the owner through the index and compares it, so a tile that no longer belongs to this
    // image gives a null picture.
    QSharedPointer<ZvImageTile> owned = getTileSPtr(tile->index());
    if (owned.data() != tile)
        return QImage();
    loadTile(tile, true, false);
    QImage::Format format = QImage::Format_RGBA8888;
    if (m_format == ZvImageFormat16)
        format = QImage::Format_RGBA64;
    else if (m_format == ZvImageFormatFloat)
        format = QImage::Format_RGBA32FPx4;
    // No pixels are copied. The hold carries the pin taken above and a share in the tile, and
    // releaseTileImage ends both when Qt drops the buffer.
    return QImage(tile->data(), 512, 512, qsizetype(512) * 4 * int(m_format), format, releaseTileImage,
                  new TileImageHold{ owned });
}

// Writes the whole tile, padding included, as red, green, blue, alpha bytes. 16-bit channels keep
// their high byte; float colour is gamma encoded, float alpha is not.
void ZvTiledImage::tileTo8bit(ZvImageTile *tile, char *out)
{
    loadTile(tile, true, false);
    const int depth = int(m_format);
    const uchar *src = tile->data();
    uchar *dst = reinterpret_cast<uchar *>(out);
    const int n = 512 * 512;
    if (depth == ZvImageFormat8) {
        std::memcpy(dst, src, size_t(n) * 4);
    } else if (depth == ZvImageFormat16) {
        const quint16 *q = reinterpret_cast<const quint16 *>(src);
        for (int i = 0; i < n * 4; ++i)
            dst[i] = uchar(q[i] >> 8);
    } else {
        const float *f = reinterpret_cast<const float *>(src);
        for (int i = 0; i < n; ++i, f += 4, dst += 4) {
            dst[0] = uchar(floatToByte(f[0]));
            dst[1] = uchar(floatToByte(f[1]));
            dst[2] = uchar(floatToByte(f[2]));
            dst[3] = uchar(alphaToByte(f[3]));
        }
    }
    tile->decRef();
}

void ZvTiledImage::forEachPixelRun(const std::function<void(uchar *pixels, int count)> &fn)
{
    // Whole tiles of every level; the padding beyond the edges is changed alike.
    for (int i = 0; i < m_totalTiles; ++i) {
        ZvImageTile *tile = getTile(i);
        // Pins the tile and keeps its mutex during fn, so fn must not lock this tile again. It
        // gets 262144 pixels of 4 channels in the image's own format.
        loadTile(tile, true, true);
        fn(tile->data(), ZvImageTile::Size * ZvImageTile::Size);
        tile->setDirty(true);
        tile->mutex()->unlock();
        tile->decRef();
        // Cleans after 16 tiles rather than after each one; the call behind the loop takes care of
        // the rest.
        if ((i & 15) == 15)
            cleanCache();
    }
    cleanCache();
}
