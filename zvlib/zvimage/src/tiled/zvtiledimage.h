/*
 * Gives access to the pixels of an image while just part of it is in memory. init lays out the
 * levels and one flat list of tiles, level 0 first, and the index in this list names a tile for
 * loading, pinning and saving. Callers pin tiles, reach pixels through data() or dataLevel(), and
 * give the pins back; the pins go through loadTile. Whole-image passes work band by band and call
 * cleanCache after each band, so their memory use follows the width of the image more than its
 * height.
 */
#pragma once

#include <QList>
#include <QMutex>
#include <QPoint>
#include <QSharedPointer>
#include <QSize>

#include "core/zvimage.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvimagetilelevel.h"

class ZvImageReaderWriter;

// An image kept as a pyramid of 512 x 512 tiles that come into memory when
// pinned and go to the shared swap file under the memory limit.
class ZvTiledImage : public ZvImage
{
    Q_OBJECT
public:
    ZvTiledImage();
    ~ZvTiledImage() override;

    // Model
    void clearData() override;
    bool init(int width, int height, ZvImageFormat format, ZvColor colour) override;
    void fill(ZvColor colour) override;
    // The pointer is valid while the tile is pinned, and ends with the tile's row.
    uchar *data(unsigned x, unsigned y, bool write) override;
    virtual uchar *dataLevel(unsigned x, unsigned y, int level, bool write);
    bool load(const QString &path, QSharedPointer<ZvProgress> progress) override;
    void setThumb(QImage thumb) override;

    // Pixels and whole-image operations
    void getHistogram(unsigned (&hist)[4][256]) override;
    QRect getCropEstimate() override;
    void fromQImage(QImage image, ZvImageFormat format) override;
    void fromQData(const uchar *bits, int width, int height, int bytesPerLine);
    QImage toQImage() override;
    QImage toQImage(int level);
    void generateThumb();
    // The picture shares the tile's memory instead of copying it, and the tile stays pinned as
    // long as the picture needs it.
    QImage tileToQImage(ZvImageTile *tile);
    // out must have room for 512 x 512 x 4 = 1048576 bytes, whatever the format of the image.
    void tileTo8bit(ZvImageTile *tile, char *out);
    void forEachPixelRun(const std::function<void(uchar *pixels, int count)> &fn) override;
    QRgb pixelRgb(int x, int y) override;
    ZvColor pixel(int x, int y) override;
    void setPixel(int x, int y, float r, float g, float b, float a) override;
    void setPixelGamma(int x, int y, float r, float g, float b, float a) override;
    ZvColor pixelGamma(int x, int y) override;
    QSharedPointer<ZvImage> rotate(int rotation, QSharedPointer<ZvProgress> progress) override;
    // A tiled image of the rectangle; outside this image the fill colour.
    using ZvImage::getSubImage;
    QSharedPointer<ZvImage> getSubImage(int x, int y, unsigned w, unsigned h, ZvColor colour) override;

    // Pins
    void lockRow(int y) override;
    void unlockRow(int y) override;
    void lockColumn(int x) override;
    void unlockColumn(int x) override;
    void lock(int x, int y) override;
    void unlock(int x, int y) override;
    using ZvImage::lockRect;
    using ZvImage::unlockRect;
    void lockRect(int x1, int y1, int x2, int y2) override;
    void unlockRect(int x1, int y1, int x2, int y2) override;
    // Takes tile numbers, where lockRect takes pixels.
    void lockRawRect(int tx1, int ty1, int tx2, int ty2);
    void unlockRawRect(int tx1, int ty1, int tx2, int ty2);
    void lockRectDiff(ZvRect oldRect, ZvRect newRect) override;
    void lockLevelRow(int level, int y);
    void unlockLevelRow(int level, int y);
    void markUpdateRow(int y) override;
    void markUpdateLevelRow(int level, int y) override;

    // Tiles and levels
    void setAllTilesState(ZvTileState state) override;
    void setLevelTilesState(int level, ZvTileState state);
    void setRowTilesState(int y, ZvTileState state) override;
    void showRefCount() override;
    int widthTiles() override;
    int heightTiles() override;
    int tileCount() override;
    void cleanCache() override;
    bool buildPyramid(QSharedPointer<ZvProgress> progress) override;
    bool hasPyramid() override;
    // Just sets the flag; clearTiles resets it whenever the tiles are dropped.
    void setHasPyramid(bool done) { m_hasPyramid = done; }
    QByteArray debugTileStates();
    void clearTiles();

    virtual int indexOfTile(ZvImageTile *tile);
    virtual void injectQImageBaseLevel(QImage image);
    virtual int getTileIndex(int x, int y);
    virtual ZvImageTile *getTile(int index);
    virtual ZvImageTile *getTile(int x, int y);
    virtual QSharedPointer<ZvImageTile> getTileSPtr(int index);
    virtual QSharedPointer<ZvImageTile> getTileSPtr(int x, int y);
    // With addRef the caller owes a decRef(), and with keepLocked it also owes an unlock of the
    // tile's mutex.
    virtual void loadTile(ZvImageTile *tile, bool addRef, bool keepLocked);
    virtual void allocTile(ZvImageTile *tile);
    virtual void saveTile(ZvImageTile *tile);

    ZvImageTileLevel *findTileLevel(int index, int *column = nullptr, int *row = nullptr, int *level = nullptr);
    int levelCount() const { return m_levels.size(); }
    // Returns null for a level that does not exist.
    ZvImageTileLevel *level(int i) const { return m_levels.value(i); }
    int totalTileCount() const { return m_totalTiles; }
    qint64 tileByteSize() const { return m_tileByteSize; }
    ZvColor fillColour() const { return m_fillColour; }
    void setLazyLoader(QSharedPointer<ZvImageReaderWriter> loader);
    QSharedPointer<ZvImageReaderWriter> lazyLoader() const { return m_lazyLoader; }

    // Eviction, driven by the manager.
    void cleanCacheTiles(unsigned long long threshold);
    void cleanCacheTiles(unsigned long long threshold, const QVector<ZvImageTile *> &candidates);
    int countCleanCacheTiles(unsigned long long threshold);

    static QString tempFileName();
    static void cleanTempFiles();

protected:
    // Visits every row, pinning each band of 512 rows and letting its tiles go
    // after it: a whole-image pass must not hold the whole image in memory.
    template <typename RowFn> void forEachRowByBand(RowFn row)
    {
        // For 700 rows the bands are 0 to 511 and 512 to 699; the test against h - 1 closes the
        // short last one. Lock and unlock get different rows of the same band, which name the same
        // tiles. The callback must not throw, or the band would stay pinned.
        const int h = height();
        for (int y = 0; y < h; ++y) {
            if ((y & 511) == 0)
                lockRow(y);
            row(y);
            if ((y & 511) == 511 || y == h - 1) {
                unlockRow(y);
                cleanCache();
            }
        }
    }

    template <typename T> void rotateSingleTile(T *dst, QSize size, QPoint origin, int rotation);
    void rotateTileJob(ZvTiledImage *dst, int index, int columns, int rotation);
    void lazyLoad(ZvImageTile *tile);
    void swapRead(ZvImageTile *tile);
    bool writeChangedTile(ZvImageTile *tile);
    // Pins without keeping the tile's mutex, so several tiles can be held at once; each call needs
    // its own decRef().
    void pinTile(ZvImageTile *tile) { loadTile(tile, true, false); }
    void tileRect(int x1, int y1, int x2, int y2, int &tx1, int &ty1, int &tx2, int &ty2);
    void lockRawRectDiff(int otx1, int oty1, int otx2, int oty2, int ntx1, int nty1, int ntx2, int nty2);

    ZvColor m_fillColour;
    // Columns and rows of level 0; the other levels keep theirs in m_levels.
    quint32 m_tileColumns = 0;
    quint32 m_tileRows = 0;
    bool m_hasPyramid = false;
    int m_totalTiles = 0;
    QMutex m_tileListMutex;
    // Runs parallel to m_tileOwners, which keeps these pointers valid; the two lists must change
    // together, under m_tileListMutex.
    QList<ZvImageTile *> m_tiles;
    QList<QSharedPointer<ZvImageTile>> m_tileOwners;
    QMutex m_loadMutex;
    QMutex m_cleanMutex;
    // Bytes in one full tile, padding included; the default fits 8-bit channels.
    qint64 m_tileByteSize = 1 << 20;
    QSharedPointer<ZvImageReaderWriter> m_lazyLoader;
    // Owned here and deleted by init and the destructor; clearTiles leaves the list alone.
    QList<ZvImageTileLevel *> m_levels;
};

typedef QSharedPointer<ZvTiledImage> ZvTiledImageSPtr;
