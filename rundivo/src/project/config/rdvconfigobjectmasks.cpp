/*
 * Combines the general mask settings of a node with a list of polygon objects. The constructor
 * fills the list from the "maskpoly" elements; later additions and removals go through the shared
 * list helpers, which receive both this node and the list. The scalar settings are independent of
 * the list, so clearing the polygons leaves them as they were.
 */
#include "project/config/rdvconfigobjectmasks.h"

#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobjectmaskpoly.h"

RdvConfigObjectMasks::RdvConfigObjectMasks(QDomNode node)
    : ZvConfigNode(node)
{
    polygons = rdvBuildList<RdvConfigObjectMaskPoly>(this, "maskpoly");
}

RdvConfigObjectMaskPoly *RdvConfigObjectMasks::addNewPolygon() { return rdvAppendNew(this, polygons, "maskpoly"); }

// Searches in list order and returns the first match, or nullptr if no polygon has the id, so
// callers must check the result. The id is read from each polygon during the search, which means a
// changed id takes effect at once.
RdvConfigObjectMaskPoly *RdvConfigObjectMasks::getPolygonById(const QString &id) const
{
    for (RdvConfigObjectMaskPoly *polygon : polygons) {
        if (polygon->id() == id)
            return polygon;
    }
    return nullptr;
}

void RdvConfigObjectMasks::removePolygon(RdvConfigObjectMaskPoly *polygon) { rdvDetach(this, polygons, polygon); }

void RdvConfigObjectMasks::clear()
{
    // Always takes the current first entry instead of iterating, because removePolygon changes the
    // list during the loop.
    while (!polygons.isEmpty())
        removePolygon(polygons.first());
}

bool RdvConfigObjectMasks::enable() const { return readValueInteger("enable", 0) != 0; }
void RdvConfigObjectMasks::setEnable(bool value) { writeValueInteger("enable", value ? 1 : 0); }

int RdvConfigObjectMasks::feather() const { return readValueInteger("feather", 0); }
void RdvConfigObjectMasks::setFeather(int value) { writeValueInteger("feather", value); }

QColor RdvConfigObjectMasks::color() const { return readValueColor("color", QColor(Qt::white)); }
void RdvConfigObjectMasks::setColor(const QColor &value) { writeValueColor("color", value); }

// The four edge flags are separate values and default to off, so edges can be masked in any
// combination, also without polygons.
bool RdvConfigObjectMasks::maskTop() const { return readValueInteger("masktop", 0) != 0; }
void RdvConfigObjectMasks::setMaskTop(bool value) { writeValueInteger("masktop", value ? 1 : 0); }

bool RdvConfigObjectMasks::maskBottom() const { return readValueInteger("maskbottom", 0) != 0; }
void RdvConfigObjectMasks::setMaskBottom(bool value) { writeValueInteger("maskbottom", value ? 1 : 0); }

bool RdvConfigObjectMasks::maskLeft() const { return readValueInteger("maskleft", 0) != 0; }
void RdvConfigObjectMasks::setMaskLeft(bool value) { writeValueInteger("maskleft", value ? 1 : 0); }

bool RdvConfigObjectMasks::maskRight() const { return readValueInteger("maskright", 0) != 0; }
void RdvConfigObjectMasks::setMaskRight(bool value) { writeValueInteger("maskright", value ? 1 : 0); }
