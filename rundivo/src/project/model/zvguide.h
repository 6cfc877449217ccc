#pragma once

#include "project/config/rdvobjectconfigmaps.h"

#include <QList>
#include <QString>
#include <Qt>

// One guide line over the image, passed by pointer between the rulers, the
// viewer, the controller and the guide undo commands. Positions are measured
// against a reference rectangle (the crop, or the whole image): pixels from its
// centre, percent from its left or top edge.
class ZvGuide
{
public:
    // Pixel position from the centre for a reference of that size (width for a
    // vertical guide, height for a horizontal one).
    int getPixelPosition(int size) const;
    void setPosition(int pixel, int size);

    // "id/horizontal/position/unit/mirrored/locked"; a text always stands for a global guide.
    QString toString() const;
    void fromString(const QString &text);

    // The global guides of one orientation as stored in the settings: texts joined by "|".
    static QString listToString(const QList<ZvGuide *> &guides);
    // New records, owned by the caller.
    static QList<ZvGuide *> listFromString(const QString &text);

    QString id;
    Qt::Orientation orientation = Qt::Horizontal;
    double position = 0;
    ObjectGuideUnit unit = GuideUnitPixels;
    bool mirrored = false;
    bool locked = false;
    bool global = false; // kept in the settings store rather than in the project
};
