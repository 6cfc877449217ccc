#include "skin/elements/skinelementhotspot.h"

SkinElementHotspot::SkinElementHotspot(QSharedPointer<Skin> skin)
    : SkinElement(skin)
{
}

SkinElementHotspot::~SkinElementHotspot() = default;

void SkinElementHotspot::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElement::save(record, archive, counter);
}

void SkinElementHotspot::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElement::load(record, archive);
}

SkinElementType SkinElementHotspot::elementType() const
{
    return ElementTypeHotspot;
}
