#include "project/config/rdvconfigobjectguide.h"

RdvConfigObjectGuide::RdvConfigObjectGuide(QDomNode node)
    : ZvConfigNode(node)
{
}

QString RdvConfigObjectGuide::id() const { return readValueString("id", QString()); }
void RdvConfigObjectGuide::setId(const QString &value) { writeValueString("id", value); }

double RdvConfigObjectGuide::position() const { return readValueFloat("position", 0); }
void RdvConfigObjectGuide::setPosition(double value) { writeValueFloat("position", value); }

bool RdvConfigObjectGuide::horizontal() const { return readValueInteger("horizontal", 1) != 0; }
void RdvConfigObjectGuide::setHorizontal(bool value) { writeValueInteger("horizontal", value ? 1 : 0); }

bool RdvConfigObjectGuide::mirrored() const { return readValueInteger("mirrored", 0) != 0; }
void RdvConfigObjectGuide::setMirrored(bool value) { writeValueInteger("mirrored", value ? 1 : 0); }

bool RdvConfigObjectGuide::locked() const { return readValueInteger("locked", 0) != 0; }
void RdvConfigObjectGuide::setLocked(bool value) { writeValueInteger("locked", value ? 1 : 0); }

ObjectGuideUnit RdvConfigObjectGuide::unit() const
{
    return zvMapValue(objectGuideUnitMap, readValueString("unit", QStringLiteral("pixels")), GuideUnitPixels);
}
void RdvConfigObjectGuide::setUnit(ObjectGuideUnit value)
{
    writeValueString("unit", zvMapText(objectGuideUnitMap, value));
}
