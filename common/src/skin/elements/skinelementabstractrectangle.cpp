#include "skin/elements/skinelementabstractrectangle.h"

SkinElementAbstractRectangle::SkinElementAbstractRectangle(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementAbstractRectangle::~SkinElementAbstractRectangle() = default;

void SkinElementAbstractRectangle::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementAbstractRectangle::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementAbstractRectangle::elementType() const
{
    return ElementTypeRectangle;
}

void SkinElementAbstractRectangle::convertLegacySize()
{
}
