#include "skin/elements/skinelementcloner.h"

SkinElementCloner::SkinElementCloner(QSharedPointer<Skin> skin)
    : SkinElementContainer(skin)
{
}

SkinElementCloner::~SkinElementCloner() = default;

void SkinElementCloner::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementContainer::save(record, archive, counter);
}

void SkinElementCloner::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementContainer::load(record, archive);
}

SkinElementType SkinElementCloner::elementType() const
{
    return ElementTypeCloner;
}
