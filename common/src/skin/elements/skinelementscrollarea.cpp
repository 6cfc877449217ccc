#include "skin/elements/skinelementscrollarea.h"

SkinElementScrollarea::SkinElementScrollarea(QSharedPointer<Skin> skin)
    : SkinElementAbstractRectangle(skin)
{
}

SkinElementScrollarea::~SkinElementScrollarea() = default;

void SkinElementScrollarea::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementAbstractRectangle::save(record, archive, counter);
}

void SkinElementScrollarea::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementAbstractRectangle::load(record, archive);
}

SkinElementType SkinElementScrollarea::elementType() const
{
    return ElementTypeScrollArea;
}
