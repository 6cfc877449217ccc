/*
 * Stores the position and colour of the text in the Flash loading display.
 */
#include "project/config/rdvconfigobjectoutputflashloadtext.h"

RdvConfigObjectOutputFlashLoadText::RdvConfigObjectOutputFlashLoadText(QDomNode node)
    : ZvConfigNode(node)
{
}

// The fallback position 10, 10 lies above the bar's default top of 30, leaving 20 units between
// the two top edges.
int RdvConfigObjectOutputFlashLoadText::left() const { return readValueInteger("left", 10); }
void RdvConfigObjectOutputFlashLoadText::setLeft(int value) { writeValueInteger("left", value); }

int RdvConfigObjectOutputFlashLoadText::top() const { return readValueInteger("top", 10); }
void RdvConfigObjectOutputFlashLoadText::setTop(int value) { writeValueInteger("top", value); }

// Qt::black is fully opaque, unlike the translucent defaults of the bar.
QColor RdvConfigObjectOutputFlashLoadText::color() const { return readValueColor("color", QColor(Qt::black)); }
void RdvConfigObjectOutputFlashLoadText::setColor(const QColor &value) { writeValueColor("color", value); }
