/*
 * Declares the hotspot appearance settings; the enum and its text map come from the included maps
 * header.
 */
#pragma once

#include "config/zvconfignode.h"
#include "project/config/rdvobjectconfigmaps.h"

// Element "hotspotstyle": the look of polygon hotspots in the player.
class RdvConfigObjectOutputHotspotStyle : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int viewMode READ viewMode WRITE setViewMode)
public:
    explicit RdvConfigObjectOutputHotspotStyle(QDomNode node);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &value);
    QColor borderColor() const;
    void setBorderColor(const QColor &value);
    PolygonViewMode viewMode() const;
    void setViewMode(PolygonViewMode value);
    // Serves writes through the int property, since C++ needs an explicit cast from int to the
    // enum. The cast does not check the range.
    void setViewMode(int value) { setViewMode(PolygonViewMode(value)); }
};
