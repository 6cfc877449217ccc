#include "skin/elements/skinelementmarker.h"

SkinElementMarker::SkinElementMarker(QSharedPointer<Skin> skin)
    : SkinElement(skin)
{
}

SkinElementMarker::~SkinElementMarker() = default;

void SkinElementMarker::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElement::save(record, archive, counter);
}

void SkinElementMarker::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElement::load(record, archive);
}

SkinElementType SkinElementMarker::elementType() const
{
    return ElementTypeMark;
}
