#include "skin/elements/skinelementtimer.h"

SkinElementTimer::SkinElementTimer(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
    permeable = true;
}

SkinElementTimer::~SkinElementTimer() = default;

void SkinElementTimer::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementTimer::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementTimer::elementType() const
{
    return ElementTypeTimer;
}
