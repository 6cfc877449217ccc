#include "project/config/rdvconfigobjectoutputleveltile.h"

RdvConfigObjectOutputLevelTile::RdvConfigObjectOutputLevelTile(QDomNode node)
    : ZvConfigNode(node)
{
}

int RdvConfigObjectOutputLevelTile::width() const { return readValueInteger("width", 0); }
void RdvConfigObjectOutputLevelTile::setWidth(int value) { writeValueInteger("width", value); }

bool RdvConfigObjectOutputLevelTile::loadStart() const { return readValueInteger("loadstart", 0) != 0; }
void RdvConfigObjectOutputLevelTile::setLoadStart(bool value) { writeValueInteger("loadstart", value ? 1 : 0); }

bool RdvConfigObjectOutputLevelTile::decodeStart() const { return readValueInteger("decodestart", 0) != 0; }
void RdvConfigObjectOutputLevelTile::setDecodeStart(bool value) { writeValueInteger("decodestart", value ? 1 : 0); }

bool RdvConfigObjectOutputLevelTile::embed() const { return readValueInteger("embed", 0) != 0; }
void RdvConfigObjectOutputLevelTile::setEmbed(bool value) { writeValueInteger("embed", value ? 1 : 0); }
