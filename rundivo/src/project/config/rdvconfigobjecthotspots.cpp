#include "project/config/rdvconfigobjecthotspots.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjecthotspotitem.h"

RdvConfigObjectHotspots::RdvConfigObjectHotspots(QDomNode node)
    : ZvConfigNode(node)
{
    items = rdvBuildList<RdvConfigObjectHotspotItem>(this, "hotspot");
    assignChildNames();
}

RdvConfigObjectHotspotItem *RdvConfigObjectHotspots::addNewHotspot()
{
    RdvConfigObjectHotspotItem *item = rdvAppendNew(this, items, "hotspot");
    assignChildNames();
    return item;
}

void RdvConfigObjectHotspots::removeHotspot(RdvConfigObjectHotspotItem *item)
{
    if (rdvDetach(this, items, item))
        assignChildNames();
}

void RdvConfigObjectHotspots::clear()
{
    while (!items.isEmpty())
        removeHotspot(items.first());
}

void RdvConfigObjectHotspots::applyCrop(int x, int y)
{
    for (RdvConfigObjectHotspotItem *item : items)
        item->applyCrop(x, y);
}

void RdvConfigObjectHotspots::assignChildNames()
{
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setParent(this);
        items[i]->setObjectName(QStringLiteral("hs%1").arg(i));
    }
}
