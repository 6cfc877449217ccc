#pragma once

#include "project/elements/zvobjectelementhotspot.h"

#include <QColor>
#include <QPolygon>

// One or more outlines in each image that shows the hotspot.
class ZvObjectElementPolyHotspot : public ZvObjectElementHotspot
{
    Q_OBJECT
public:
    struct PolyHotspotItem
    {
        int column = 0;
        int row = 0;
        int state = 0;
        QList<QPolygon> polygons; // input-image pixels
    };

    ZvObjectElementPolyHotspot() = default;
    ZvObjectElementPolyHotspot(const ZvObjectElementPolyHotspot &other);
    // Everything but the custom-property values, which change only through the plain hotspot.
    ZvObjectElementPolyHotspot &operator=(const ZvObjectElementPolyHotspot &other);
    ~ZvObjectElementPolyHotspot() override;

    int type() const override;
    QSharedPointer<ZvObjectElement> cloneElement() const override;

    void elementToCfg(RdvConfigObjectHotspotItem *item) const;
    void cfgToElement(RdvConfigObjectHotspotItem *item);

    // Appends; an existing item of the same image is not looked for.
    void addPolyHotspotItem(int column, int row, int state, const QList<QPolygon> &polygons);
    PolyHotspotItem *getPolyHotspotItem(int column, int row, int state) const;
    // Destroys the item; null removes nothing.
    void removePolyHotspotItem(PolyHotspotItem *item);

    QList<PolyHotspotItem *> polygonItems; // owned
    bool useDefaultColor = true;
    QColor backgroundColor = QColor(0, 0, 255, 64);
    QColor borderColor = QColor(0, 0, 255);

private:
    void copyPolyData(const ZvObjectElementPolyHotspot &other);
};
