/*
 * Holds the geometry and colours of the progress bar in the Flash loading display, with fallbacks
 * that already give a complete bar.
 */
#include "project/config/rdvconfigobjectoutputflashloadbar.h"

RdvConfigObjectOutputFlashLoadBar::RdvConfigObjectOutputFlashLoadBar(QDomNode node)
    : ZvConfigNode(node)
{
}

// With the fallbacks, the bar starts at 10, 30 and measures 180 by 10, so it reaches to 190
// horizontally and 40 vertically.
int RdvConfigObjectOutputFlashLoadBar::left() const { return readValueInteger("left", 10); }
void RdvConfigObjectOutputFlashLoadBar::setLeft(int value) { writeValueInteger("left", value); }

int RdvConfigObjectOutputFlashLoadBar::top() const { return readValueInteger("top", 30); }
void RdvConfigObjectOutputFlashLoadBar::setTop(int value) { writeValueInteger("top", value); }

int RdvConfigObjectOutputFlashLoadBar::width() const { return readValueInteger("width", 180); }
void RdvConfigObjectOutputFlashLoadBar::setWidth(int value) { writeValueInteger("width", value); }

int RdvConfigObjectOutputFlashLoadBar::height() const { return readValueInteger("height", 10); }
void RdvConfigObjectOutputFlashLoadBar::setHeight(int value) { writeValueInteger("height", value); }

// The fourth number is alpha: 224 of 255 is about 88 percent opaque. The background colour below
// uses the same blue with alpha 128, about 50 percent, so the two remain distinguishable.
QColor RdvConfigObjectOutputFlashLoadBar::color() const { return readValueColor("color", QColor(0, 0, 224, 224)); }
void RdvConfigObjectOutputFlashLoadBar::setColor(const QColor &value) { writeValueColor("color", value); }

QColor RdvConfigObjectOutputFlashLoadBar::backColor() const
{
    return readValueColor("backcolor", QColor(0, 0, 224, 128));
}
void RdvConfigObjectOutputFlashLoadBar::setBackColor(const QColor &value) { writeValueColor("backcolor", value); }
