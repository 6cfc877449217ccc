#include "project/config/rdvconfigobjectcrop.h"

RdvConfigObjectCrop::RdvConfigObjectCrop(QDomNode node)
    : ZvConfigNode(node)
{
}

bool RdvConfigObjectCrop::enable() const { return readValueInteger("enable", 0) != 0; }
void RdvConfigObjectCrop::setEnable(bool value) { writeValueInteger("enable", value ? 1 : 0); }

int RdvConfigObjectCrop::xpos() const { return readValueInteger("xpos", 0); }
void RdvConfigObjectCrop::setXpos(int value) { writeValueInteger("xpos", value); }

int RdvConfigObjectCrop::ypos() const { return readValueInteger("ypos", 0); }
void RdvConfigObjectCrop::setYpos(int value) { writeValueInteger("ypos", value); }

int RdvConfigObjectCrop::width() const { return readValueInteger("width", 0); }
void RdvConfigObjectCrop::setWidth(int value) { writeValueInteger("width", value); }

int RdvConfigObjectCrop::height() const { return readValueInteger("height", 0); }
void RdvConfigObjectCrop::setHeight(int value) { writeValueInteger("height", value); }

QColor RdvConfigObjectCrop::bgColor() const { return readValueColor("bgcolor", QColor(Qt::white)); }
void RdvConfigObjectCrop::setBgColor(const QColor &value) { writeValueColor("bgcolor", value); }

bool RdvConfigObjectCrop::bgTransparent() const { return readValueInteger("bgtransparent", 0) != 0; }
void RdvConfigObjectCrop::setBgTransparent(bool value) { writeValueInteger("bgtransparent", value ? 1 : 0); }

int RdvConfigObjectCrop::orientation() const { return readValueInteger("orientation", 0); }
void RdvConfigObjectCrop::setOrientation(int value) { writeValueInteger("orientation", value); }
