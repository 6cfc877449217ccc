/*
 * Stores the sharpening switch and its three parameters in a DOM node, without applying any
 * sharpening itself.
 */
#include "project/config/rdvconfigobjectsharpen.h"

RdvConfigObjectSharpen::RdvConfigObjectSharpen(QDomNode node)
    : ZvConfigNode(node)
{
}

// Off unless a non-zero number is stored; the parameters stay readable either way.
bool RdvConfigObjectSharpen::enable() const { return readValueInteger("enable", 0) != 0; }
void RdvConfigObjectSharpen::setEnable(bool value) { writeValueInteger("enable", value ? 1 : 0); }

double RdvConfigObjectSharpen::amount() const { return readValueFloat("amount", 60); }
void RdvConfigObjectSharpen::setAmount(double value) { writeValueFloat("amount", value); }

double RdvConfigObjectSharpen::threshold() const { return readValueFloat("threshold", 0); }
void RdvConfigObjectSharpen::setThreshold(double value) { writeValueFloat("threshold", value); }

// Parameters are written as given, without a range check.
double RdvConfigObjectSharpen::radius() const { return readValueFloat("radius", 1.2); }
void RdvConfigObjectSharpen::setRadius(double value) { writeValueFloat("radius", value); }
