#include "skin/elements/skinelementresizable.h"

SkinElementResizable::SkinElementResizable(QSharedPointer<Skin> skin)
    : SkinElement(skin)
{
}

SkinElementResizable::~SkinElementResizable() = default;

void SkinElementResizable::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElement::save(record, archive, counter);
}

void SkinElementResizable::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElement::load(record, archive);
}

SkinElementType SkinElementResizable::elementType() const
{
    return ElementTypeResizeable;
}
