/*
 * Passes saving and loading straight to SkinElementResizable, since this kind has no settings of
 * its own; elementType tells it apart from other resizable elements.
 */
#include "skin/elements/skinelementswf.h"

SkinElementSwf::SkinElementSwf(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementSwf::~SkinElementSwf() = default;

void SkinElementSwf::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
}

void SkinElementSwf::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
}

SkinElementType SkinElementSwf::elementType() const { return ElementTypeSwf; }
