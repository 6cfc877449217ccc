/*
 * Adds outlines and colours to the shared hotspot data. Each record in polygonItems stands for one
 * column, row and state and may hold several polygons. The element owns these records and frees
 * them on assignment, reading, removal and destruction. In the project file a record becomes one
 * node with a list of texts, one per polygon.
 */
#include "project/elements/zvobjectelementpolyhotspot.h"

#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspotpolyitem.h"
#include "project/config/rdvpolystring.h"

ZvObjectElementPolyHotspot::ZvObjectElementPolyHotspot(const ZvObjectElementPolyHotspot &other)
    : ZvObjectElementHotspot(other)
{
    copyPolyData(other);
}

ZvObjectElementPolyHotspot &ZvObjectElementPolyHotspot::operator=(const ZvObjectElementPolyHotspot &other)
{
    if (this != &other) {
        assignLinkData(other);
        copyPolyData(other);
    }
    return *this;
}

ZvObjectElementPolyHotspot::~ZvObjectElementPolyHotspot() { qDeleteAll(polygonItems); }

void ZvObjectElementPolyHotspot::copyPolyData(const ZvObjectElementPolyHotspot &other)
{
    // The old records go before the source is read, so the source must be another element; the
    // assignment checks this before calling.
    qDeleteAll(polygonItems);
    polygonItems.clear();
    for (const PolyHotspotItem *item : other.polygonItems)
        polygonItems.append(new PolyHotspotItem(*item));
    useDefaultColor = other.useDefaultColor;
    backgroundColor = other.backgroundColor;
    borderColor = other.borderColor;
}

int ZvObjectElementPolyHotspot::type() const { return ObjectElementPolygon; }

QSharedPointer<ZvObjectElement> ZvObjectElementPolyHotspot::cloneElement() const
{
    return QSharedPointer<ZvObjectElementPolyHotspot>::create(*this);
}

void ZvObjectElementPolyHotspot::elementToCfg(RdvConfigObjectHotspotItem *item) const
{
    ZvObjectElementHotspot::elementToCfg(item);
    item->setItemType(HotspotItemPoly);
    for (const PolyHotspotItem *polygonItem : polygonItems) {
        RdvConfigObjectHotspotPolyItem *node = item->addNewPolyHSItem();
        node->setColumn(polygonItem->column);
        node->setRow(polygonItem->row);
        node->setState(polygonItem->state);
        QStringList texts;
        // Two polygons give two texts in the same order; a triangle becomes, for example,
        // "(10,20)(30,20)(30,40)".
        for (const QPolygon &polygon : polygonItem->polygons)
            texts.append(generatePolyString(polygon));
        node->setPolygons(texts);
    }
    item->setUseDefaultColor(useDefaultColor);
    item->setBackgroundColor(backgroundColor);
    item->setBorderColor(borderColor);
}

void ZvObjectElementPolyHotspot::cfgToElement(RdvConfigObjectHotspotItem *item)
{
    ZvObjectElementHotspot::cfgToElement(item);
    qDeleteAll(polygonItems);
    polygonItems.clear();
    for (const RdvConfigObjectHotspotPolyItem *node : item->polyItems) {
        QList<QPolygon> polygons;
        for (const QString &text : node->polygons()) {
            // Each text needs a new polygon because parsePolyString() appends; a reused one would
            // carry earlier points into the next outline. A text without points gives an empty
            // polygon that is still kept, so the number of outlines stays the same.
            QPolygon polygon;
            parsePolyString(text, &polygon);
            polygons.append(polygon);
        }
        addPolyHotspotItem(node->column(), node->row(), node->state(), polygons);
    }
    useDefaultColor = item->useDefaultColor();
    backgroundColor = item->backgroundColor();
    borderColor = item->borderColor();
}

// Does not look for an existing record: a second one for the same column, row and state would stay
// hidden behind the first in getPolyHotspotItem().
void ZvObjectElementPolyHotspot::addPolyHotspotItem(int column, int row, int state, const QList<QPolygon> &polygons)
{
    polygonItems.append(new PolyHotspotItem{ column, row, state, polygons });
}

// Answers null when nothing matches. The element keeps ownership, and the pointer is invalid once
// the record is removed or the element is assigned to or read again.
ZvObjectElementPolyHotspot::PolyHotspotItem *ZvObjectElementPolyHotspot::getPolyHotspotItem(int column, int row,
                                                                                            int state) const
{
    for (PolyHotspotItem *item : polygonItems) {
        if (item->column == column && item->row == row && item->state == state)
            return item;
    }
    return nullptr;
}

void ZvObjectElementPolyHotspot::removePolyHotspotItem(PolyHotspotItem *item)
{
    // Deletes only a record that was in this element's list; null or a pointer from elsewhere is
    // left alone.
    if (item && polygonItems.removeOne(item))
        delete item;
}
