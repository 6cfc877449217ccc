#include "project/config/rdvconfigobjecthotspotitem.h"

#include "config/zvconfigcustompropsvalues.h"
#include "project/config/rdvconfigchild_p.h"
#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjecthotspotpointitem.h"
#include "project/config/rdvconfigobjecthotspotpolyitem.h"
#include "project/config/rdvpolystring.h"

RdvConfigObjectHotspotItem::RdvConfigObjectHotspotItem(QDomNode node)
    : ZvConfigNode(node)
{
    createCfgChilds();
}

RdvConfigObjectHotspotItem::~RdvConfigObjectHotspotItem() { deleteCfgChilds(); }

void RdvConfigObjectHotspotItem::deleteCfgChilds()
{
    delete customProps;
    customProps = nullptr;
    delete vector;
    vector = nullptr;
    qDeleteAll(pointItems);
    pointItems.clear();
    qDeleteAll(polyItems);
    polyItems.clear();
}

void RdvConfigObjectHotspotItem::createCfgChilds()
{
    customProps = rdvBuildChild<ZvConfigCustomPropsValues>(this, "customprops");
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("pointitem")) {
            pointItems.append(new RdvConfigObjectHotspotPointItem(e));
            pointItems.last()->setParent(this);
        } else if (tag == QLatin1String("polyitem")) {
            polyItems.append(new RdvConfigObjectHotspotPolyItem(e));
            polyItems.last()->setParent(this);
        } else if (tag == QLatin1String("vector") && !vector) {
            vector = new RdvConfigObject3DVector(e);
            vector->setParent(this);
        }
    }
    if (!vector)
        vector = rdvBuildChild<RdvConfigObject3DVector>(this, "vector");
}

RdvConfigObjectHotspotPointItem *RdvConfigObjectHotspotItem::addNewPointHSItem()
{
    return rdvAppendNew(this, pointItems, "pointitem");
}

RdvConfigObjectHotspotPolyItem *RdvConfigObjectHotspotItem::addNewPolyHSItem()
{
    return rdvAppendNew(this, polyItems, "polyitem");
}

void RdvConfigObjectHotspotItem::applyCrop(int x, int y)
{
    for (RdvConfigObjectHotspotPointItem *item : pointItems) {
        item->setXpos(item->xpos() - x);
        item->setYpos(item->ypos() - y);
    }
    for (RdvConfigObjectHotspotPolyItem *item : polyItems) {
        QStringList moved;
        for (const QString &text : item->polygons()) {
            QPolygon polygon;
            parsePolyString(text, &polygon);
            moved.append(generatePolyString(polygon.translated(-x, -y)));
        }
        item->setPolygons(moved);
    }
}

QString RdvConfigObjectHotspotItem::id() const { return readValueString("id", QString()); }
void RdvConfigObjectHotspotItem::setId(const QString &value) { writeValueString("id", value); }

QString RdvConfigObjectHotspotItem::skinId() const { return readValueString("skinid", QString()); }
void RdvConfigObjectHotspotItem::setSkinId(const QString &value) { writeValueString("skinid", value); }

QString RdvConfigObjectHotspotItem::title() const { return readValueString("title", QString()); }
void RdvConfigObjectHotspotItem::setTitle(const QString &value) { writeValueString("title", value); }

QString RdvConfigObjectHotspotItem::description() const { return readValueString("description", QString()); }
void RdvConfigObjectHotspotItem::setDescription(const QString &value) { writeValueString("description", value); }

QString RdvConfigObjectHotspotItem::url() const { return readValueString("url", QString()); }
void RdvConfigObjectHotspotItem::setUrl(const QString &value) { writeValueString("url", value); }

QString RdvConfigObjectHotspotItem::target() const { return readValueString("target", QString()); }
void RdvConfigObjectHotspotItem::setTarget(const QString &value) { writeValueString("target", value); }

HotspotLinkType RdvConfigObjectHotspotItem::linkType() const
{
    return zvMapValue(hotspotLinkTypeMap, readValueString("linktype", QStringLiteral("unknown")), HotspotLinkUnknown);
}
void RdvConfigObjectHotspotItem::setLinkType(HotspotLinkType value)
{
    writeValueString("linktype", zvMapText(hotspotLinkTypeMap, value));
}

HotspotLinkSubType RdvConfigObjectHotspotItem::linkSubType() const
{
    return zvMapValue(hotspotLinkSubTypeMap, readValueString("linksubtype", QStringLiteral("unknown")),
                      HotspotLinkSubUnknown);
}
void RdvConfigObjectHotspotItem::setLinkSubType(HotspotLinkSubType value)
{
    writeValueString("linksubtype", zvMapText(hotspotLinkSubTypeMap, value));
}

bool RdvConfigObjectHotspotItem::reuseColumn() const { return readValueInteger("reusecolumn", 0) != 0; }
void RdvConfigObjectHotspotItem::setReuseColumn(bool value) { writeValueInteger("reusecolumn", value ? 1 : 0); }

bool RdvConfigObjectHotspotItem::reuseRow() const { return readValueInteger("reuserow", 0) != 0; }
void RdvConfigObjectHotspotItem::setReuseRow(bool value) { writeValueInteger("reuserow", value ? 1 : 0); }

bool RdvConfigObjectHotspotItem::reuseState() const { return readValueInteger("reusestate", 0) != 0; }
void RdvConfigObjectHotspotItem::setReuseState(bool value) { writeValueInteger("reusestate", value ? 1 : 0); }

QString RdvConfigObjectHotspotItem::customImage() const { return readValueString("customimage", QString()); }
void RdvConfigObjectHotspotItem::setCustomImage(const QString &value) { writeValueString("customimage", value); }

int RdvConfigObjectHotspotItem::width() const { return readValueInteger("width", 0); }
void RdvConfigObjectHotspotItem::setWidth(int value) { writeValueInteger("width", value); }

int RdvConfigObjectHotspotItem::height() const { return readValueInteger("height", 0); }
void RdvConfigObjectHotspotItem::setHeight(int value) { writeValueInteger("height", value); }

bool RdvConfigObjectHotspotItem::useDefaultColor() const { return readValueInteger("usedefaultcolor", 1) != 0; }
void RdvConfigObjectHotspotItem::setUseDefaultColor(bool value) { writeValueInteger("usedefaultcolor", value ? 1 : 0); }

QColor RdvConfigObjectHotspotItem::backgroundColor() const
{
    return readValueColor("backgroundcolor", QColor(0, 0, 255, 64));
}
void RdvConfigObjectHotspotItem::setBackgroundColor(const QColor &value) { writeValueColor("backgroundcolor", value); }

QColor RdvConfigObjectHotspotItem::borderColor() const { return readValueColor("bordercolor", QColor(0, 0, 255)); }
void RdvConfigObjectHotspotItem::setBorderColor(const QColor &value) { writeValueColor("bordercolor", value); }

HotspotItemType RdvConfigObjectHotspotItem::itemType() const
{
    return zvMapValue(hotspotItemTypeMap, readValueString("type", QStringLiteral("area")), HotspotItemArea);
}
void RdvConfigObjectHotspotItem::setItemType(HotspotItemType value)
{
    writeValueString("type", zvMapText(hotspotItemTypeMap, value));
}
