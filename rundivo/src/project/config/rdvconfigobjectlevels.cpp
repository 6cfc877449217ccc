/*
 * Translates tone settings between typed accessors and named values of the node. The fallbacks
 * passed to the readers describe an unchanged picture: black 0, white 255, gamma 1.0 and equal
 * neutral channels. Setters store what they are given without range checks.
 */
#include "project/config/rdvconfigobjectlevels.h"

RdvConfigObjectLevels::RdvConfigObjectLevels(QDomNode node)
    : ZvConfigNode(node)
{
}

// The flag is stored as 1 or 0, but a read treats any non-zero number as true, so a stored 2 also
// enables it.
bool RdvConfigObjectLevels::enable() const { return readValueInteger("enable", 0) != 0; }
void RdvConfigObjectLevels::setEnable(bool value) { writeValueInteger("enable", value ? 1 : 0); }

int RdvConfigObjectLevels::blackPoint() const { return readValueInteger("blackpoint", 0); }
void RdvConfigObjectLevels::setBlackPoint(int value) { writeValueInteger("blackpoint", value); }

// The helper works in double and the result is narrowed to float. A gamma of 2.2f is widened to
// about 2.20000005 before it is written.
float RdvConfigObjectLevels::gamma() const { return float(readValueFloat("gamma", 1.0)); }
void RdvConfigObjectLevels::setGamma(float value) { writeValueFloat("gamma", double(value)); }

int RdvConfigObjectLevels::whitePoint() const { return readValueInteger("whitepoint", 255); }
void RdvConfigObjectLevels::setWhitePoint(int value) { writeValueInteger("whitepoint", value); }

float RdvConfigObjectLevels::neutralColorRed() const { return float(readValueFloat("neutralcolorred", 1.0)); }
void RdvConfigObjectLevels::setNeutralColorRed(float value) { writeValueFloat("neutralcolorred", double(value)); }

float RdvConfigObjectLevels::neutralColorGreen() const { return float(readValueFloat("neutralcolorgreen", 1.0)); }
void RdvConfigObjectLevels::setNeutralColorGreen(float value) { writeValueFloat("neutralcolorgreen", double(value)); }

float RdvConfigObjectLevels::neutralColorBlue() const { return float(readValueFloat("neutralcolorblue", 1.0)); }
void RdvConfigObjectLevels::setNeutralColorBlue(float value) { writeValueFloat("neutralcolorblue", double(value)); }
