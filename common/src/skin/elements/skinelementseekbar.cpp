#include "skin/elements/skinelementseekbar.h"

SkinElementSeekbar::SkinElementSeekbar(QSharedPointer<Skin> skin)
    : SkinElementRectangle(skin)
{
    handCursor = true;
    cursor = ElementCursorPointer;
}

SkinElementSeekbar::~SkinElementSeekbar() = default;

void SkinElementSeekbar::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementRectangle::save(record, archive, counter);
}

void SkinElementSeekbar::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementRectangle::load(record, archive);
}

SkinElementType SkinElementSeekbar::elementType() const
{
    return ElementTypeSeekbar;
}
