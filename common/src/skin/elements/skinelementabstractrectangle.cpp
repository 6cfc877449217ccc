/*
 * Implements the border geometry, colours and stored form of a filled box. Two independent flags
 * decide whether width and colour come from one value or from four side values. The width getters
 * hide that choice, and the selection rectangle and the legacy size conversion are built on them.
 * Loading and saving run the base class first and then handle both forms of each setting.
 */
#include "skin/elements/skinelementabstractrectangle.h"

#include "config/klvconfigskinelement.h"
#include "skin/elements/skinelementsplitvalues.h"
#include "skin/skinnumbers.h"

SkinElementAbstractRectangle::SkinElementAbstractRectangle(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementAbstractRectangle::~SkinElementAbstractRectangle() = default;

int SkinElementAbstractRectangle::borderWidth() const { return m_borderWidth; }

int SkinElementAbstractRectangle::borderWidthLeft() const
{
    return splitBorderWidth ? borderWidthSplitValues.value(3) : m_borderWidth;
}

int SkinElementAbstractRectangle::borderWidthRight() const
{
    return splitBorderWidth ? borderWidthSplitValues.value(1) : m_borderWidth;
}

int SkinElementAbstractRectangle::borderWidthTop() const
{
    return splitBorderWidth ? borderWidthSplitValues.value(0) : m_borderWidth;
}

int SkinElementAbstractRectangle::borderWidthBottom() const
{
    return splitBorderWidth ? borderWidthSplitValues.value(2) : m_borderWidth;
}

int SkinElementAbstractRectangle::borderWidthHorCombined() const
{
    // With split widths of 1, 2, 3 and 4 this gives 4 + 2 = 6, while the vertical sum is 1 + 3 =
    // 4.
    if (splitBorderWidth)
        return borderWidthSplitValues.value(3) + borderWidthSplitValues.value(1);
    return 2 * m_borderWidth;
}

int SkinElementAbstractRectangle::borderWidthVertCombined() const
{
    if (splitBorderWidth)
        return borderWidthSplitValues.value(0) + borderWidthSplitValues.value(2);
    return 2 * m_borderWidth;
}

bool SkinElementAbstractRectangle::borderTransparent() const
{
    if (!splitBorderColor)
        return borderColor.alphaF() < 1.0f;
    // An invalid QColor has full alpha, so a side without a colour counts as opaque.
    for (const QColor &color : borderColorSplitValues) {
        if (color.alphaF() < 1.0f)
            return true;
    }
    return false;
}

QRect SkinElementAbstractRectangle::selectRect(bool forSelection)
{
    Q_UNUSED(forSelection);
    using SkinNumbers::truncToInt;
    // For x 10, w 100 and a border of 1 the rectangle starts at 8 and is 100 + 2 + 2 = 104 wide.
    return QRect(truncToInt(x() - 2.0f), truncToInt(y() - 2.0f),
                 truncToInt(w() + float(borderWidthHorCombined()) + 2.0f),
                 truncToInt(h() + float(borderWidthVertCombined()) + 2.0f));
}

void SkinElementAbstractRectangle::convertLegacySize()
{
    // A pixel width of 200 with a left border of 3 becomes 197, but 7 with a border of 2 stays 7,
    // since 5 is not above the limit. Nothing records that the conversion ran, so a second call
    // subtracts the border again.
    if (wUnit == ElementUnitPixels) {
        const float d = w() - float(borderWidthLeft());
        if (d > 5)
            width = d;
    }
    if (hUnit == ElementUnitPixels) {
        const float d = h() - float(borderWidthTop());
        if (d > 5)
            height = d;
    }
}

void SkinElementAbstractRectangle::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
    record->setElementType(ElementTypeRectangle);
    record->writeValueColor("bordercolor", borderColor);
    record->writeValueInteger("splitbordercolor", splitBorderColor ? 1 : 0);
    SplitValues::writeColors(record, "bordercolorsplitvalues", borderColorSplitValues);
    record->writeValueColor("backgroundcolor", backgroundColor);
    // The single width is stored even while the sides are split, so switching the flag after a
    // reload still finds both forms.
    record->writeValueInteger("borderwidth", borderWidth());
    record->writeValueInteger("splitborderwidth", splitBorderWidth ? 1 : 0);
    SplitValues::writeInts(record, "borderwidthsplitvalues", borderWidthSplitValues);
    record->writeValueInteger("backgroundenabled", backgroundEnabled ? 1 : 0);
}

void SkinElementAbstractRectangle::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
    // The defaults below equal the member initialisers, so a missing key gives the value of a new
    // element.
    borderColor = record->readValueColor("bordercolor", QColor(0, 0, 0));
    splitBorderColor = record->readValueInteger("splitbordercolor", 0) != 0;
    SplitValues::readColors(*record, "bordercolorsplitvalues", &borderColorSplitValues);
    backgroundColor = record->readValueColor("backgroundcolor", QColor(255, 255, 255));
    m_borderWidth = record->readValueInteger("borderwidth", 1);
    splitBorderWidth = record->readValueInteger("splitborderwidth", 0) != 0;
    SplitValues::readInts(*record, "borderwidthsplitvalues", &borderWidthSplitValues);
    backgroundEnabled = record->readValueInteger("backgroundenabled", 1) != 0;
}

SkinElementType SkinElementAbstractRectangle::elementType() const { return ElementTypeRectangle; }
