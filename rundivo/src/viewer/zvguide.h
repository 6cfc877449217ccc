#ifndef ZVGUIDE_H
#define ZVGUIDE_H

#include "project/config/rdvobjectconfigmaps.h"

#include <QString>
#include <Qt>

// One guide line over the image, passed by pointer between the rulers, the
// viewer, the controller and the guide undo commands.
class ZvGuide
{
public:
    QString id;
    Qt::Orientation orientation = Qt::Horizontal;
    double position = 0;
    ObjectGuideUnit unit = GuideUnitPixels;
    bool mirrored = false;
    bool locked = false;
    bool global = false; // kept in the settings store rather than in the project
};

#endif // ZVGUIDE_H
