#include "skin/elements/skinelementcode.h"

SkinElementCode::SkinElementCode(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementCode::~SkinElementCode() = default;

void SkinElementCode::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementCode::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementCode::elementType() const
{
    return ElementTypeCode;
}
