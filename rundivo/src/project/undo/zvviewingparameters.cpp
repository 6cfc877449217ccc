#include "project/undo/zvviewingparameters.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/model/zvobjectproject.h"

ZvViewingParameters::ZvViewingParameters(ZvObjectProjectSPtr project)
{
    if (!project || !project->config)
        return;
    const RdvConfigObjectControl *control = project->config->control;
    startColumn = control->startColumn();
    startRow = control->startRow();
    startState = control->startState();
    controlType = control->controlType();
    wrapHorizontal = control->wrapHorizontal();
    reverseHorizontal = control->reverseHorizontal();
    wrapVertical = control->wrapVertical();
    reverseVertical = control->reverseVertical();
    swapVerticalHorizontal = control->swapVerticalHorizontal();
    allowZoom = control->allowZoom();
    autoMoveMode = control->autoMoveMode();
    zoomMaxUnit = control->zoomMaxUnit();
    zoomDefault = control->zoomDefault();
    zoomMax = zoomMaxUnit == ZoomMaxUnitPixels ? control->zoomMaxPixels() : control->zoomMax();
    centerX = control->centerX();
    centerY = control->centerY();
    panMin = control->panMin();
    panMax = control->panMax();
    tiltMin = control->tiltMin();
    tiltMax = control->tiltMax();
}
