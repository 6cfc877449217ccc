/*
 * Converts the hotspot appearance between stored values and Qt colours or an enum.
 */
#include "project/config/rdvconfigobjectoutputhotspotstyle.h"

RdvConfigObjectOutputHotspotStyle::RdvConfigObjectOutputHotspotStyle(QDomNode node)
    : ZvConfigNode(node)
{
}

// Alpha 64 of 255 makes the default fill about 25 percent opaque, while the border default omits
// alpha and is therefore solid.
QColor RdvConfigObjectOutputHotspotStyle::backgroundColor() const
{
    return readValueColor("backgroundcolor", QColor(0, 0, 255, 64));
}
void RdvConfigObjectOutputHotspotStyle::setBackgroundColor(const QColor &value)
{
    writeValueColor("backgroundcolor", value);
}

QColor RdvConfigObjectOutputHotspotStyle::borderColor() const
{
    return readValueColor("bordercolor", QColor(0, 0, 255));
}
void RdvConfigObjectOutputHotspotStyle::setBorderColor(const QColor &value) { writeValueColor("bordercolor", value); }

// The mode is stored as text through polygonModeMap, with PolygonModeHidden as the lookup's
// fallback.
PolygonViewMode RdvConfigObjectOutputHotspotStyle::viewMode() const
{
    return zvMapValue(polygonModeMap, readValueString("viewmode", QString()), PolygonModeHidden);
}
void RdvConfigObjectOutputHotspotStyle::setViewMode(PolygonViewMode value)
{
    writeValueString("viewmode", zvMapText(polygonModeMap, value));
}
