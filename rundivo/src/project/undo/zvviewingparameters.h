#pragma once

#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvundoproperties.h"

// The player's viewing parameters (the control section) as one edit record.
class ZvViewingParameters
{
public:
    explicit ZvViewingParameters(ZvObjectProjectSPtr project = {});

    int startColumn = 0;
    int startRow = 0;
    int startState = 0;
    ObjectControlType controlType = ControlTypeGrabber;
    bool wrapHorizontal = true;
    bool reverseHorizontal = false;
    bool wrapVertical = false;
    bool reverseVertical = false;
    bool swapVerticalHorizontal = false;
    bool allowZoom = true;
    bool autoMoveMode = true;
    ZoomMaxUnit zoomMaxUnit = ZoomMaxUnitPixels;
    double zoomDefault = 1.0;
    double zoomMax = 2.0; // stored under the key of zoomMaxUnit
    double centerX = 0;
    double centerY = 0;
    double panMin = 0;
    double panMax = 360;
    double tiltMin = 0;
    double tiltMax = 90;
};
