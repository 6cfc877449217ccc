#include "skin/elements/skinelementcontainer.h"

SkinElementContainer::SkinElementContainer(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
    permeable = true;
}

SkinElementContainer::~SkinElementContainer() = default;

void SkinElementContainer::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementContainer::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementContainer::elementType() const
{
    return ElementTypeContainer;
}
