#include "project/config/rdvconfigobjecthotspotpolyitem.h"

RdvConfigObjectHotspotPolyItem::RdvConfigObjectHotspotPolyItem(QDomNode node)
    : ZvConfigNode(node)
{
}

int RdvConfigObjectHotspotPolyItem::column() const { return readValueInteger("column", 0); }
void RdvConfigObjectHotspotPolyItem::setColumn(int value) { writeValueInteger("column", value); }

int RdvConfigObjectHotspotPolyItem::row() const { return readValueInteger("row", 0); }
void RdvConfigObjectHotspotPolyItem::setRow(int value) { writeValueInteger("row", value); }

int RdvConfigObjectHotspotPolyItem::state() const { return readValueInteger("state", 0); }
void RdvConfigObjectHotspotPolyItem::setState(int value) { writeValueInteger("state", value); }

QStringList RdvConfigObjectHotspotPolyItem::polygons() const { return readValueStringList("polygons", QStringList()); }
void RdvConfigObjectHotspotPolyItem::setPolygons(const QStringList &value) { writeValueStringList("polygons", value); }
