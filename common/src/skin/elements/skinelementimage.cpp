#include "skin/elements/skinelementimage.h"

SkinElementImage::SkinElementImage(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementImage::~SkinElementImage() = default;

void SkinElementImage::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementImage::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementImage::elementType() const
{
    return ElementTypeImage;
}
