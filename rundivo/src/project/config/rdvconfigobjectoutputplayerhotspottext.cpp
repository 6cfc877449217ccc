/*
 * Typed access to the settings of a hotspot text box, stored in the DOM node that the constructor
 * hands to ZvConfigNode. The class has no data members of its own: a getter reads by key and
 * passes along the value to use when nothing is stored, and the matching setter writes under the
 * same key. Only that key string ties the two together, so changing it on one side alone would
 * lose the setting. Switches are stored as integers, where 0 is false and any other number is
 * true.
 */
#include "project/config/rdvconfigobjectoutputplayerhotspottext.h"

#include "zvoutputdefaults.h"

RdvConfigObjectOutputPlayerHotspotText::RdvConfigObjectOutputPlayerHotspotText(QDomNode node)
    : ZvConfigNode(node)
{
}

bool RdvConfigObjectOutputPlayerHotspotText::enabled() const { return readValueInteger("enabled", 1) != 0; }
void RdvConfigObjectOutputPlayerHotspotText::setEnabled(bool value) { writeValueInteger("enabled", value ? 1 : 0); }

// The one switch here that starts off. Its key is "auto", not the property's name.
bool RdvConfigObjectOutputPlayerHotspotText::autoSize() const { return readValueInteger("auto", 0) != 0; }
void RdvConfigObjectOutputPlayerHotspotText::setAutoSize(bool value) { writeValueInteger("auto", value ? 1 : 0); }

int RdvConfigObjectOutputPlayerHotspotText::width() const
{
    // The fallback is a shared constant, so changing it resizes the boxes of projects that store
    // no width.
    return readValueInteger("width", ZvOutputDefaults::labelWidth);
}
void RdvConfigObjectOutputPlayerHotspotText::setWidth(int value) { writeValueInteger("width", value); }

int RdvConfigObjectOutputPlayerHotspotText::height() const
{
    return readValueInteger("height", ZvOutputDefaults::labelHeight);
}
void RdvConfigObjectOutputPlayerHotspotText::setHeight(int value) { writeValueInteger("height", value); }

bool RdvConfigObjectOutputPlayerHotspotText::border() const { return readValueInteger("border", 1) != 0; }
void RdvConfigObjectOutputPlayerHotspotText::setBorder(bool value) { writeValueInteger("border", value ? 1 : 0); }

bool RdvConfigObjectOutputPlayerHotspotText::background() const { return readValueInteger("background", 1) != 0; }
void RdvConfigObjectOutputPlayerHotspotText::setBackground(bool value)
{
    writeValueInteger("background", value ? 1 : 0);
}

QColor RdvConfigObjectOutputPlayerHotspotText::backgroundColor() const
{
    // With nothing stored, the box is white with black text and a black border.
    return readValueColor("backgroundcolor", QColor(Qt::white));
}
void RdvConfigObjectOutputPlayerHotspotText::setBackgroundColor(const QColor &value)
{
    writeValueColor("backgroundcolor", value);
}

QColor RdvConfigObjectOutputPlayerHotspotText::textColor() const
{
    return readValueColor("textcolor", QColor(Qt::black));
}
void RdvConfigObjectOutputPlayerHotspotText::setTextColor(const QColor &value) { writeValueColor("textcolor", value); }

QColor RdvConfigObjectOutputPlayerHotspotText::borderColor() const
{
    return readValueColor("bordercolor", QColor(Qt::black));
}
void RdvConfigObjectOutputPlayerHotspotText::setBorderColor(const QColor &value)
{
    writeValueColor("bordercolor", value);
}

bool RdvConfigObjectOutputPlayerHotspotText::continuousMovement() const
{
    // Unlike the other keys here this one has a capital letter. XML names are case-sensitive, so
    // it must keep that spelling in both methods.
    return readValueInteger("continuousMovement", 1) != 0;
}
void RdvConfigObjectOutputPlayerHotspotText::setContinuousMovement(bool value)
{
    writeValueInteger("continuousMovement", value ? 1 : 0);
}

int RdvConfigObjectOutputPlayerHotspotText::borderRadius() const { return readValueInteger("borderradius", 1); }
void RdvConfigObjectOutputPlayerHotspotText::setBorderRadius(int value) { writeValueInteger("borderradius", value); }

bool RdvConfigObjectOutputPlayerHotspotText::textWrap() const { return readValueInteger("textwrap", 1) != 0; }
void RdvConfigObjectOutputPlayerHotspotText::setTextWrap(bool value) { writeValueInteger("textwrap", value ? 1 : 0); }
