#include "skin/elements/skinelementexternal.h"

SkinElementExternal::SkinElementExternal(QSharedPointer<Skin> skin)
    : SkinElementRectangle(skin)
{
}

SkinElementExternal::~SkinElementExternal() = default;

void SkinElementExternal::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementRectangle::save(record, archive, counter);
}

void SkinElementExternal::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementRectangle::load(record, archive);
}

SkinElementType SkinElementExternal::elementType() const
{
    return ElementTypeExternal;
}
