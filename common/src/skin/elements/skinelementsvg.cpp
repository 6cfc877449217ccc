#include "skin/elements/skinelementsvg.h"

SkinElementSvg::SkinElementSvg(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementSvg::~SkinElementSvg() = default;

void SkinElementSvg::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementSvg::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementSvg::elementType() const
{
    return ElementTypeSvg;
}
