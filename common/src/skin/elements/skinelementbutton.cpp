#include "skin/elements/skinelementbutton.h"

SkinElementButton::SkinElementButton(QSharedPointer<Skin> skin)
    : SkinElementImage(skin)
{
    handCursor = true;
    cursor = ElementCursorPointer;
}

SkinElementButton::~SkinElementButton() = default;

void SkinElementButton::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementImage::save(record, archive, counter);
}

void SkinElementButton::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementImage::load(record, archive);
}

SkinElementType SkinElementButton::elementType() const
{
    return ElementTypeButton;
}
