/*
 * Gives typed access to the settings of the control section, reading and writing the node's stored
 * values directly with no copy kept here. Each getter supplies the default for a value that is
 * absent, so an empty element already yields a complete set of settings. Flags are written as 1 or
 * 0 and enumerations as text. The setters check no ranges, so limits are up to the caller.
 */
#include "project/config/rdvconfigobjectcontrol.h"

#include "zvoutputdefaults.h"

RdvConfigObjectControl::RdvConfigObjectControl(QDomNode node)
    : ZvConfigNode(node)
{
}

// Any stored number other than 0 reads as true. Horizontal wrapping is on by default, vertical
// wrapping off.
bool RdvConfigObjectControl::wrapHorizontal() const { return readValueInteger("wraphorizontal", 1) != 0; }
void RdvConfigObjectControl::setWrapHorizontal(bool value) { writeValueInteger("wraphorizontal", value ? 1 : 0); }

bool RdvConfigObjectControl::wrapVertical() const { return readValueInteger("wrapvertical", 0) != 0; }
void RdvConfigObjectControl::setWrapVertical(bool value) { writeValueInteger("wrapvertical", value ? 1 : 0); }

bool RdvConfigObjectControl::reverseHorizontal() const { return readValueInteger("reversehorizontal", 0) != 0; }
void RdvConfigObjectControl::setReverseHorizontal(bool value) { writeValueInteger("reversehorizontal", value ? 1 : 0); }

bool RdvConfigObjectControl::reverseVertical() const { return readValueInteger("reversevertical", 0) != 0; }
void RdvConfigObjectControl::setReverseVertical(bool value) { writeValueInteger("reversevertical", value ? 1 : 0); }

bool RdvConfigObjectControl::swapVerticalHorizontal() const
{
    return readValueInteger("swapverticalhorizontal", 0) != 0;
}
void RdvConfigObjectControl::setSwapVerticalHorizontal(bool value)
{
    writeValueInteger("swapverticalhorizontal", value ? 1 : 0);
}

// Returned as stored, without a check against the number of columns. DockWidgetOverview reads the
// start column, row and state by these same key strings, so a renamed key must be changed there
// too.
int RdvConfigObjectControl::startColumn() const { return readValueInteger("startcolumn", 0); }
void RdvConfigObjectControl::setStartColumn(int value) { writeValueInteger("startcolumn", value); }

int RdvConfigObjectControl::startRow() const { return readValueInteger("startrow", 0); }
void RdvConfigObjectControl::setStartRow(int value) { writeValueInteger("startrow", value); }

int RdvConfigObjectControl::startState() const { return readValueInteger("startstate", 0); }
void RdvConfigObjectControl::setStartState(int value) { writeValueInteger("startstate", value); }

ObjectControlType RdvConfigObjectControl::controlType() const
{
    // The default is given twice, as text for an absent entry and as an enum value for the lookup;
    // the two must name the same type.
    return zvMapValue(objectControlTypeMap, readValueString("type", QStringLiteral("grabber")), ControlTypeGrabber);
}
void RdvConfigObjectControl::setControlType(ObjectControlType value)
{
    // Stores the name from the table, not the enum's number, so reordering the enum does not
    // change what saved projects mean. Changing a text in the table does.
    writeValueString("type", zvMapText(objectControlTypeMap, value));
}

// Zoom and auto move mode default to on, so switching one off depends on a stored 0; if that entry
// is removed, the setting reads as on again.
bool RdvConfigObjectControl::allowZoom() const { return readValueInteger("allowzoom", 1) != 0; }
void RdvConfigObjectControl::setAllowZoom(bool value) { writeValueInteger("allowzoom", value ? 1 : 0); }

bool RdvConfigObjectControl::autoMoveMode() const { return readValueInteger("automovemode", 1) != 0; }
void RdvConfigObjectControl::setAutoMoveMode(bool value) { writeValueInteger("automovemode", value ? 1 : 0); }

double RdvConfigObjectControl::zoomDefault() const { return readValueFloat("zoomdefault", 1.0); }
void RdvConfigObjectControl::setZoomDefault(double value) { writeValueFloat("zoomdefault", value); }

ZoomMaxUnit RdvConfigObjectControl::zoomMaxUnit() const
{
    return zvMapValue(zoomMaxUnitMap, readValueString("zoommaxunit", QStringLiteral("pixels")), ZoomMaxUnitPixels);
}
void RdvConfigObjectControl::setZoomMaxUnit(ZoomMaxUnit value)
{
    writeValueString("zoommaxunit", zvMapText(zoomMaxUnitMap, value));
}

// zoommax and zoommaxpixels are separate entries that share one default. Setting one leaves the
// other alone, and neither getter looks at zoomMaxUnit(), so the caller has to pick the value that
// fits the unit.
double RdvConfigObjectControl::zoomMax() const { return readValueFloat("zoommax", ZvOutputDefaults::zoomMax); }
void RdvConfigObjectControl::setZoomMax(double value) { writeValueFloat("zoommax", value); }

double RdvConfigObjectControl::zoomMaxPixels() const
{
    return readValueFloat("zoommaxpixels", ZvOutputDefaults::zoomMax);
}
void RdvConfigObjectControl::setZoomMaxPixels(double value) { writeValueFloat("zoommaxpixels", value); }

double RdvConfigObjectControl::centerX() const { return readValueFloat("centerx", 0.0); }
void RdvConfigObjectControl::setCenterX(double value) { writeValueFloat("centerx", value); }

double RdvConfigObjectControl::centerY() const { return readValueFloat("centery", 0.0); }
void RdvConfigObjectControl::setCenterY(double value) { writeValueFloat("centery", value); }

// Minimum and maximum are stored independently, and neither setter looks at the other. On an empty
// element the range is 0 to 360; after setPanMin(200) alone it reads as 200 to 360.
double RdvConfigObjectControl::panMin() const { return readValueFloat("panmin", 0.0); }
void RdvConfigObjectControl::setPanMin(double value) { writeValueFloat("panmin", value); }

double RdvConfigObjectControl::panMax() const { return readValueFloat("panmax", 360.0); }
void RdvConfigObjectControl::setPanMax(double value) { writeValueFloat("panmax", value); }

// The tilt limits work like the pan limits, with 0 to 90 as the default range.
double RdvConfigObjectControl::tiltMin() const { return readValueFloat("tiltmin", 0.0); }
void RdvConfigObjectControl::setTiltMin(double value) { writeValueFloat("tiltmin", value); }

double RdvConfigObjectControl::tiltMax() const { return readValueFloat("tiltmax", 90.0); }
void RdvConfigObjectControl::setTiltMax(double value) { writeValueFloat("tiltmax", value); }
