#pragma once

#include "config/zvconfignode.h"

// Element "polyitem": the outlines of a polygon hotspot in one image, one polygon text each.
class RdvConfigObjectHotspotPolyItem : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int column READ column WRITE setColumn)
    Q_PROPERTY(int row READ row WRITE setRow)
    Q_PROPERTY(int state READ state WRITE setState)
    Q_PROPERTY(QStringList polygons READ polygons WRITE setPolygons)
public:
    explicit RdvConfigObjectHotspotPolyItem(QDomNode node);

    int column() const;
    void setColumn(int value);
    int row() const;
    void setRow(int value);
    int state() const;
    void setState(int value);
    QStringList polygons() const;
    void setPolygons(const QStringList &value);
};
