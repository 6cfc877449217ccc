/*
 * Adds one integer setting, the mouse-down state, to the inherited player output settings.
 */
#include "project/config/rdvconfigobjectoutputqtvr.h"

RdvConfigObjectOutputQtvr::RdvConfigObjectOutputQtvr(QDomNode node)
    : RdvConfigObjectOutputPlayer(node)
{
}

// Reads as -1 while none is stored.
int RdvConfigObjectOutputQtvr::mouseDownState() const { return readValueInteger("mousedownstate", -1); }
void RdvConfigObjectOutputQtvr::setMouseDownState(int value) { writeValueInteger("mousedownstate", value); }
