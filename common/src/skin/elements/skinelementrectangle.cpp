#include "skin/elements/skinelementrectangle.h"

SkinElementRectangle::SkinElementRectangle(QSharedPointer<Skin> skin)
    : SkinElementAbstractRectangle(skin)
{
}

SkinElementRectangle::~SkinElementRectangle() = default;

void SkinElementRectangle::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementAbstractRectangle::save(record, archive, counter);
}

void SkinElementRectangle::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementAbstractRectangle::load(record, archive);
}
