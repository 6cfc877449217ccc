/*
 * Presents one level of a tiled image by translating addresses: a tile index is shifted by the
 * level's first tile, a level number by the view's own level, and the call goes on to the parent.
 * Sizes and tile counts are read from the parent's level record on each call, while format,
 * profile, loader and tile byte size are taken once, at construction.
 */
#include "tiled/zvtiledlevelimage.h"

#include "metadata/zvimagemetadata.h"

ZvTiledLevelImage::ZvTiledLevelImage(ZvTiledImage *parent, int level)
    : m_parent(parent)
    , m_levelNo(level)
    , m_level(parent->level(level))
{
    m_format = parent->format();
    // A null level record gives a view of size 0 with no tiles.
    m_width = m_level ? m_level->width : 0;
    m_height = m_level ? m_level->height : 0;
    m_iccProfile = parent->iccProfile();
    if (parent->metadata() && m_metadata)
        m_metadata->copy(parent->metadata().data());
    m_fileLastModified = parent->loadFileLastModified();
    m_lazyLoader = parent->lazyLoader();
    m_tileByteSize = parent->tileByteSize();
    fillGamma();
}

// Refuses: the layout of a view comes from its parent's level.
bool ZvTiledLevelImage::init(int, int, ZvImageFormat, ZvColor) { return false; }
int ZvTiledLevelImage::width() const { return m_level ? int(m_level->width) : 0; }
int ZvTiledLevelImage::height() const { return m_level ? int(m_level->height) : 0; }
int ZvTiledLevelImage::widthTiles() { return m_level ? int(m_level->columns) : 0; }
int ZvTiledLevelImage::heightTiles() { return m_level ? int(m_level->rows) : 0; }
int ZvTiledLevelImage::tileCount() { return widthTiles() * heightTiles(); }

uchar *ZvTiledLevelImage::data(unsigned x, unsigned y, bool write)
{
    return m_parent->dataLevel(x, y, m_levelNo, write);
}

uchar *ZvTiledLevelImage::dataLevel(unsigned x, unsigned y, int level, bool write)
{
    // Here level counts from this view: in a view of level 2, level 1 is the parent's level 3.
    return m_parent->dataLevel(x, y, m_levelNo + level, write);
}

// Shifting by 9 divides by the tile edge of 512 pixels; tiles are numbered row by row. With 4
// columns, pixel (1100, 600) gives 2 + 1 * 4 = 6.
int ZvTiledLevelImage::getTileIndex(int x, int y) { return (x >> 9) + (y >> 9) * widthTiles(); }

// The index counts within this level. Adding first makes it the parent's index: with first 20,
// tile 6 is the parent's tile 26.
ZvImageTile *ZvTiledLevelImage::getTile(int index) { return m_parent->getTile(int(m_level->first) + index); }

ZvImageTile *ZvTiledLevelImage::getTile(int x, int y) { return getTile(getTileIndex(x, y)); }

QSharedPointer<ZvImageTile> ZvTiledLevelImage::getTileSPtr(int index)
{
    return m_parent->getTileSPtr(int(m_level->first) + index);
}

QSharedPointer<ZvImageTile> ZvTiledLevelImage::getTileSPtr(int x, int y) { return getTileSPtr(getTileIndex(x, y)); }

void ZvTiledLevelImage::loadTile(ZvImageTile *tile, bool addRef, bool keepLocked)
{
    m_parent->loadTile(tile, addRef, keepLocked);
}

void ZvTiledLevelImage::allocTile(ZvImageTile *tile) { m_parent->allocTile(tile); }
void ZvTiledLevelImage::saveTile(ZvImageTile *tile) { m_parent->saveTile(tile); }

QImage ZvTiledLevelImage::toQImage() { return m_parent->toQImage(m_levelNo); }
