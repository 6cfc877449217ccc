#include "project/config/rdvconfigobjecthotspotpointitem.h"

RdvConfigObjectHotspotPointItem::RdvConfigObjectHotspotPointItem(QDomNode node)
    : ZvConfigNode(node)
{
}

int RdvConfigObjectHotspotPointItem::column() const { return readValueInteger("column", 0); }
void RdvConfigObjectHotspotPointItem::setColumn(int value) { writeValueInteger("column", value); }

int RdvConfigObjectHotspotPointItem::row() const { return readValueInteger("row", 0); }
void RdvConfigObjectHotspotPointItem::setRow(int value) { writeValueInteger("row", value); }

int RdvConfigObjectHotspotPointItem::state() const { return readValueInteger("state", 0); }
void RdvConfigObjectHotspotPointItem::setState(int value) { writeValueInteger("state", value); }

int RdvConfigObjectHotspotPointItem::xpos() const { return readValueInteger("xpos", 0); }
void RdvConfigObjectHotspotPointItem::setXpos(int value) { writeValueInteger("xpos", value); }

int RdvConfigObjectHotspotPointItem::ypos() const { return readValueInteger("ypos", 0); }
void RdvConfigObjectHotspotPointItem::setYpos(int value) { writeValueInteger("ypos", value); }
