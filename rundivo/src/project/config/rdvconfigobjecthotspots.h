#pragma once

#include "config/zvconfignode.h"

class RdvConfigObjectHotspotItem;

// Element "hotspots": the hotspot items in document order, Qt children named "hs%1"
// by their index. Removed items stay Qt children of this node.
class RdvConfigObjectHotspots : public ZvConfigNode
{
    Q_OBJECT
public:
    explicit RdvConfigObjectHotspots(QDomNode node);

    RdvConfigObjectHotspotItem *addNewHotspot();
    void removeHotspot(RdvConfigObjectHotspotItem *item);
    void clear();
    void applyCrop(int x, int y);
    void assignChildNames();

    QList<RdvConfigObjectHotspotItem *> items;
};
