#include "skin/elements/skinelementvideo.h"

SkinElementVideo::SkinElementVideo(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementVideo::~SkinElementVideo() = default;

void SkinElementVideo::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementVideo::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementVideo::elementType() const
{
    return ElementTypeVideo;
}
