/*
 * Stores a hotspot's distortion settings and gives it a selection box of fixed size around its
 * position.
 */
#include "skin/elements/skinelementhotspot.h"

#include "config/klvconfigskinelement.h"
#include "skin/skinnumbers.h"

SkinElementHotspot::SkinElementHotspot(QSharedPointer<Skin> skin)
    : SkinElement(skin)
{
}

SkinElementHotspot::~SkinElementHotspot() = default;

void SkinElementHotspot::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElement::save(record, archive, counter);
    record->writeValueInteger("distort", distort ? 1 : 0);
    record->writeValueFloat("distortdistance", distortDistance);
}

void SkinElementHotspot::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElement::load(record, archive);
    distort = record->readValueInteger("distort", 0) != 0;
    distortDistance = float(SkinNumbers::readFloat(*record, "distortdistance", 500));
}

QRect SkinElementHotspot::selectRect(bool forSelection)
{
    Q_UNUSED(forSelection);
    // The position is the centre of the box, whatever forSelection says: going back 10 and
    // spanning 20 puts a hotspot at 50, 30 in a square that starts at 40, 20.
    const int left = SkinNumbers::truncToInt(x() - 10.0f);
    const int top = SkinNumbers::truncToInt(y() - 10.0f);
    return QRect(left, top, 20, 20);
}

SkinElementType SkinElementHotspot::elementType() const { return ElementTypeHotspot; }
