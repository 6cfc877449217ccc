#pragma once

#include "tiled/zvtiledimage.h"

// One pyramid level of a tiled image seen as an image of its own. Owns no
// tiles: every access goes to the parent's tiles of that level. The parent
// must outlive the view and keep its layout meanwhile.
class ZvTiledLevelImage : public ZvTiledImage
{
    Q_OBJECT
public:
    ZvTiledLevelImage(ZvTiledImage *parent, int level);

    bool init(int width, int height, ZvImageFormat format, ZvColor colour) override;
    int width() const override;
    int height() const override;
    int widthTiles() override;
    int heightTiles() override;
    int tileCount() override;
    uchar *data(unsigned x, unsigned y, bool write) override;
    QImage toQImage() override;
    uchar *dataLevel(unsigned x, unsigned y, int level, bool write) override;
    int getTileIndex(int x, int y) override;
    ZvImageTile *getTile(int index) override;
    ZvImageTile *getTile(int x, int y) override;
    QSharedPointer<ZvImageTile> getTileSPtr(int index) override;
    QSharedPointer<ZvImageTile> getTileSPtr(int x, int y) override;
    void loadTile(ZvImageTile *tile, bool addRef, bool keepLocked) override;
    void allocTile(ZvImageTile *tile) override;
    void saveTile(ZvImageTile *tile) override;

    // Operations on the whole tile list have no meaning on a view.
    void setAllTilesState(ZvTileState) override {}
    void fill(ZvColor) override {}
    void fromQImage(QImage, ZvImageFormat) override {}
    void markUpdateLevelRow(int, int) override {}
    void showRefCount() override {}
    void injectQImageBaseLevel(QImage) override {}
    bool buildPyramid(QSharedPointer<ZvProgress>) override { return false; }

private:
    ZvTiledImage *m_parent;
    int m_levelNo;
    ZvImageTileLevel *m_level;
};
