#include "project/config/rdvconfigobjectoutputitem.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputleveltile.h"
#include "zvoutputdefaults.h"

#include <algorithm>

RdvConfigObjectOutputItem::RdvConfigObjectOutputItem(QDomNode node)
    : ZvConfigNode(node)
{
    createItemChilds();
}

RdvConfigObjectOutputItem::~RdvConfigObjectOutputItem() { deleteItemChilds(); }

bool panoramaOutputLevelTileGreaterThan(const RdvConfigObjectOutputLevelTile *a,
                                        const RdvConfigObjectOutputLevelTile *b)
{
    return a->width() > b->width();
}

void RdvConfigObjectOutputItem::deleteCfgChilds() { deleteItemChilds(); }

void RdvConfigObjectOutputItem::createCfgChilds() { createItemChilds(); }

void RdvConfigObjectOutputItem::createItemChilds()
{
    html = rdvBuildChild<RdvConfigObjectOutputHtml>(this, "html");
    levelTiles = rdvBuildList<RdvConfigObjectOutputLevelTile>(this, "leveltile");
}

void RdvConfigObjectOutputItem::deleteItemChilds()
{
    delete html;
    html = nullptr;
    qDeleteAll(levelTiles);
    levelTiles.clear();
}

RdvConfigObjectOutputLevelTile *RdvConfigObjectOutputItem::addNewLevelTile()
{
    return rdvAppendNew(this, levelTiles, "leveltile");
}

void RdvConfigObjectOutputItem::removeTileLevel(RdvConfigObjectOutputLevelTile *tile)
{
    rdvDetach(this, levelTiles, tile);
}

void RdvConfigObjectOutputItem::clearTileLevels()
{
    for (RdvConfigObjectOutputLevelTile *tile : std::as_const(levelTiles)) {
        node.removeChild(tile->node);
        delete tile;
    }
    levelTiles.clear();
}

void RdvConfigObjectOutputItem::sortTileLevels()
{
    std::stable_sort(levelTiles.begin(), levelTiles.end(), panoramaOutputLevelTileGreaterThan);
}

void RdvConfigObjectOutputItem::removeEmptyTileLevels()
{
    for (qsizetype i = levelTiles.size() - 1; i >= 0; --i) {
        if (levelTiles[i]->width() == 0)
            removeTileLevel(levelTiles[i]);
    }
}

QString RdvConfigObjectOutputItem::filename() const { return readValueString("filename", QString()); }
void RdvConfigObjectOutputItem::setFilename(const QString &value) { writeValueString("filename", value); }

int RdvConfigObjectOutputItem::quality() const { return readValueInteger("quality", 90); }
void RdvConfigObjectOutputItem::setQuality(int value) { writeValueInteger("quality", value); }

int RdvConfigObjectOutputItem::levelTileEnabled() const { return readValueInteger("leveltileenabled", 1) != 0 ? 1 : 0; }
void RdvConfigObjectOutputItem::setLevelTileEnabled(int value)
{
    writeValueInteger("leveltileenabled", value != 0 ? 1 : 0);
}

int RdvConfigObjectOutputItem::levelTileFormat() const { return readValueInteger("leveltileformat", 0); }
void RdvConfigObjectOutputItem::setLevelTileFormat(int value) { writeValueInteger("leveltileformat", value); }

QString RdvConfigObjectOutputItem::levelTileFilename() const
{
    return readValueString("leveltilefilename", QLatin1String(ZvOutputDefaults::tileUrl));
}
void RdvConfigObjectOutputItem::setLevelTileFilename(const QString &value)
{
    writeValueString("leveltilefilename", value);
}

bool RdvConfigObjectOutputItem::levelTileOverlap() const
{
    return readValueInteger("leveltileoverlap", ZvOutputDefaults::tileOverlap) != 0;
}
void RdvConfigObjectOutputItem::setLevelTileOverlap(bool value)
{
    writeValueInteger("leveltileoverlap", value ? 1 : 0);
}

double RdvConfigObjectOutputItem::levelSwitchBias() const
{
    return readValueFloat("levelswitchbias", double(float(ZvOutputDefaults::levelBias)));
}
void RdvConfigObjectOutputItem::setLevelSwitchBias(double value) { writeValueFloat("levelswitchbias", value); }

int RdvConfigObjectOutputItem::levelMemRaw() const
{
    return readValueInteger("levelmemraw", ZvOutputDefaults::memRawMib);
}
void RdvConfigObjectOutputItem::setLevelMemRaw(int value) { writeValueInteger("levelmemraw", value); }

int RdvConfigObjectOutputItem::levelMemBmp() const
{
    return readValueInteger("levelmembmp", ZvOutputDefaults::memBmpMib);
}
void RdvConfigObjectOutputItem::setLevelMemBmp(int value) { writeValueInteger("levelmembmp", value); }

int RdvConfigObjectOutputItem::levelQueueRaw() const
{
    return readValueInteger("levelqueueraw", ZvOutputDefaults::queueRaw);
}
void RdvConfigObjectOutputItem::setLevelQueueRaw(int value) { writeValueInteger("levelqueueraw", value); }

int RdvConfigObjectOutputItem::levelQueueBmp() const
{
    return readValueInteger("levelqueuebmp", ZvOutputDefaults::queueBmp);
}
void RdvConfigObjectOutputItem::setLevelQueueBmp(int value) { writeValueInteger("levelqueuebmp", value); }

int RdvConfigObjectOutputItem::levelTileSize() const
{
    return readValueInteger("leveltilesize", ZvOutputDefaults::tileSize);
}
void RdvConfigObjectOutputItem::setLevelTileSize(int value) { writeValueInteger("leveltilesize", value); }

int RdvConfigObjectOutputItem::levelTileGenerateFiles() const
{
    return readValueInteger("leveltilegeneratefiles", 1) != 0 ? 1 : 0;
}
void RdvConfigObjectOutputItem::setLevelTileGenerateFiles(int value)
{
    writeValueInteger("leveltilegeneratefiles", value != 0 ? 1 : 0);
}

int RdvConfigObjectOutputItem::levelNumLoaded() const { return readValueInteger("levelnumloaded", 1); }
void RdvConfigObjectOutputItem::setLevelNumLoaded(int value) { writeValueInteger("levelnumloaded", value); }

int RdvConfigObjectOutputItem::levelNumEmbeded() const { return readValueInteger("levelnumembeded", 0); }
void RdvConfigObjectOutputItem::setLevelNumEmbeded(int value) { writeValueInteger("levelnumembeded", value); }

int RdvConfigObjectOutputItem::levelNumDecoded() const { return readValueInteger("levelnumdecoded", 1); }
void RdvConfigObjectOutputItem::setLevelNumDecoded(int value) { writeValueInteger("levelnumdecoded", value); }
