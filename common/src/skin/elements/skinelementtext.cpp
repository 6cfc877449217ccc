#include "skin/elements/skinelementtext.h"

SkinElementText::SkinElementText(QSharedPointer<Skin> skin)
    : SkinElementRectangle(skin)
{
}

SkinElementText::~SkinElementText() = default;

void SkinElementText::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementRectangle::save(record, archive, counter);
}

void SkinElementText::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementRectangle::load(record, archive);
}

SkinElementType SkinElementText::elementType() const
{
    return ElementTypeText;
}
