#include "skin/elements/skinelementlottie.h"

SkinElementLottie::SkinElementLottie(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementLottie::~SkinElementLottie() = default;

void SkinElementLottie::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementLottie::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementLottie::elementType() const
{
    return ElementTypeLottie;
}
