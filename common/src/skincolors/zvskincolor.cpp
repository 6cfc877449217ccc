/*
 * Creates palette entries whose new colour starts equal to the original, so an unedited entry
 * stands for no change; QObject cannot be copied, so the copy constructor lists the fields by hand
 * and has to be extended with each new one.
 */
#include "skincolors/zvskincolor.h"

ZvSkinColor::ZvSkinColor(SkinColorCategory category, const QColor &color)
    : QObject(nullptr)
    , category(category)
    , originalColor(color)
    , newColor(color)
{
}

ZvSkinColor::ZvSkinColor(const ZvSkinColor &other)
    : QObject(nullptr)
    , category(other.category)
    , originalColor(other.originalColor)
    , newColor(other.newColor)
    , externalized(other.externalized)
    , externalizedTitle(other.externalizedTitle)
    , withAlpha(other.withAlpha)
    , externalizedElementIds(other.externalizedElementIds)
    , partiallyExternalized(other.partiallyExternalized)
    , externalizedInScope(other.externalizedInScope)
{
}

ZvSkinColor::~ZvSkinColor() = default;
