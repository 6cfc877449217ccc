#pragma once

#include "project/elements/zvobjectelementhotspot.h"

#include <QImage>

class ZvObjectProject;

// A marker at one position in each image that shows the hotspot.
class ZvObjectElementPointHotspot : public ZvObjectElementHotspot
{
    Q_OBJECT
public:
    struct PointHotspotItem
    {
        int column = 0;
        int row = 0;
        int state = 0;
        int x = 0; // input-image pixels, before cropping
        int y = 0;
    };

    ZvObjectElementPointHotspot() = default;
    ZvObjectElementPointHotspot(const ZvObjectElementPointHotspot &other);
    // Everything but the custom-property values, which change only through the plain hotspot.
    ZvObjectElementPointHotspot &operator=(const ZvObjectElementPointHotspot &other);
    ~ZvObjectElementPointHotspot() override;

    int type() const override;
    QSharedPointer<ZvObjectElement> cloneElement() const override;

    void elementToCfg(RdvConfigObjectHotspotItem *item) const;
    void cfgToElement(RdvConfigObjectHotspotItem *item);

    int findPointHotspotItem(int column, int row, int state) const;
    // Loads the custom marker when its file exists; otherwise the picture stays.
    void loadCustomImage(QSharedPointer<ZvObjectProject> project);

    QImage loadedImage;
    QList<PointHotspotItem *> positions; // owned
    float vectorX = 0;
    float vectorY = 0;
    float vectorZ = 0;
    QString customImageFile;
    int width = 0;
    int height = 0;

private:
    void copyPointData(const ZvObjectElementPointHotspot &other);
};
