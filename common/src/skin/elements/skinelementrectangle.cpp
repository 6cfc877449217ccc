/*
 * Adds the corner radii to the box of its base class and keeps them in the record.
 */
#include "skin/elements/skinelementrectangle.h"

#include "config/klvconfigskinelement.h"
#include "skin/elements/skinelementsplitvalues.h"

SkinElementRectangle::SkinElementRectangle(QSharedPointer<Skin> skin)
    : SkinElementAbstractRectangle(skin)
{
}

SkinElementRectangle::~SkinElementRectangle() = default;

void SkinElementRectangle::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementAbstractRectangle::save(record, archive, counter);
    // A derived class that calls this save must set its own type afterwards, as SkinElementPdf
    // does.
    record->setElementType(ElementTypeRectangle);
    record->writeValueInteger("borderradius", borderRadius);
    record->writeValueInteger("splitborderradius", splitBorderRadius ? 1 : 0);
    // The four corner values are stored even while splitBorderRadius is off, so switching it back
    // on later finds them again.
    SplitValues::writeInts(record, "borderradiussplitvalues", borderRadiusSplitValues);
}

void SkinElementRectangle::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementAbstractRectangle::load(record, archive);
    borderRadius = record->readValueInteger("borderradius", 0);
    splitBorderRadius = record->readValueInteger("splitborderradius", 0) != 0;
    SplitValues::readInts(*record, "borderradiussplitvalues", &borderRadiusSplitValues);
}
