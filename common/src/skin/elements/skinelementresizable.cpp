/*
 * Gives an element a size of its own and converts between the stored number, its unit and pixels.
 * w() and h() turn percent into pixels through referenceWidth() and referenceHeight(), which ask
 * the parent and so climb the tree up to the skin window. Results may be kept for the length of a
 * geometry pass, so the setters here invalidate the pass after a change. Without a living skin,
 * w() and h() are 0.
 */
#include "skin/elements/skinelementresizable.h"

#include "config/klvconfigskinelement.h"
#include "skin/elements/skinelementsplitvalues.h"
#include "skin/skin.h"
#include "skin/skingeometrypass.h"
#include "skin/skinnumbers.h"

SkinElementResizable::SkinElementResizable(QSharedPointer<Skin> skin)
    : SkinElement(skin)
{
}

// The fields are listed by hand: a new one must be added here too, or copies start with its
// default, while the defaulted assignment would still carry it over.
SkinElementResizable::SkinElementResizable(const SkinElementResizable &other)
    : SkinElement(other)
    , width(other.width)
    , widthCSS(other.widthCSS)
    , wUnit(other.wUnit)
    , useWidthCSS(other.useWidthCSS)
    , height(other.height)
    , heightCSS(other.heightCSS)
    , hUnit(other.hUnit)
    , aspectRatio(other.aspectRatio)
    , useHeightCSS(other.useHeightCSS)
    , imageBorderRadius(other.imageBorderRadius)
    , splitImageBorderRadius(other.splitImageBorderRadius)
    , imageBorderRadiusSplitValues(other.imageBorderRadiusSplitValues)
    , mask(other.mask)
{
}

SkinElementResizable::~SkinElementResizable() = default;

float SkinElementResizable::referenceWidth() const
{
    // The parent's w() may itself be a percent size, which makes this call recursive. The window
    // is used just when there is no parent, and 0 when the skin is gone as well.
    if (const QSharedPointer<SkinElement> p = parent.toStrongRef())
        return p->w();
    const QSharedPointer<Skin> s = skin.toStrongRef();
    return s ? float(s->windowWidth()) : 0.0f;
}

float SkinElementResizable::referenceHeight() const
{
    if (const QSharedPointer<SkinElement> p = parent.toStrongRef())
        return p->h();
    const QSharedPointer<Skin> s = skin.toStrongRef();
    return s ? float(s->windowHeight()) : 0.0f;
}

// A size in percent walks up the parent chain: in an open geometry pass it is computed once
// per element.
float SkinElementResizable::w() const
{
    if (!skin.toStrongRef())
        return 0;
    if (wUnit == ElementUnitPixels)
        return width;
    // A width of 25 in a parent 400 wide gives 400 * 25 / 100 = 100 pixels. Units other than
    // pixels are all computed this way.
    return keptInPass(m_memo.wPass, m_memo.w, [this] { return referenceWidth() * width / 100.0f; });
}

float SkinElementResizable::h() const
{
    if (!skin.toStrongRef())
        return 0;
    if (hUnit == ElementUnitPixels)
        return height;
    return keptInPass(m_memo.hPass, m_memo.h, [this] { return referenceHeight() * height / 100.0f; });
}

// A parent without size has no percent: 0 rather than an infinite or undefined number.
float SkinElementResizable::wInPercent() const
{
    const QSharedPointer<SkinElement> p = parent.toStrongRef();
    const float reference = p ? p->w() : 0.0f;
    return reference != 0 ? w() / reference * 100.0f : 0.0f;
}

float SkinElementResizable::hInPercent() const
{
    const QSharedPointer<SkinElement> p = parent.toStrongRef();
    const float reference = p ? p->h() : 0.0f;
    return reference != 0 ? h() / reference * 100.0f : 0.0f;
}

void SkinElementResizable::setW(float value, bool force)
{
    // The limit applies to the bare number in the element's unit, so 5 percent is refused like 5
    // pixels. A refused value leaves the old width in place.
    if (value > 5 || force)
        width = value;
    // Percent sizes further down the tree derive from this width, so values kept in an open pass
    // would be stale.
    SkinGeometryPass::invalidate();
}

void SkinElementResizable::setH(float value, bool force)
{
    if (value > 5 || force)
        height = value;
    SkinGeometryPass::invalidate();
}

// A rectangle side in the unit's value; a percent of a reference without size is refused (0).
static float rectSide(double px, SkinElementUnit unit, float reference)
{
    if (unit == ElementUnitPixels)
        return float(px);
    return reference != 0 ? float(px / reference * 100.0) : 0.0f;
}

void SkinElementResizable::setWInPixel(int px)
{
    if (!skin.toStrongRef())
        return;
    const float reference = referenceWidth();
    // Writes the field directly, so the minimum of setW() does not apply. 50 pixels in a reference
    // 200 wide are stored as 25 percent; with a reference of 0 the old width stays.
    if (wUnit == ElementUnitPixels)
        width = float(px);
    else if (reference != 0)
        width = float(px) / reference * 100.0f;
    SkinGeometryPass::invalidate();
}

void SkinElementResizable::setHInPixel(int px)
{
    if (!skin.toStrongRef())
        return;
    const float reference = referenceHeight();
    if (hUnit == ElementUnitPixels)
        height = float(px);
    else if (reference != 0)
        height = float(px) / reference * 100.0f;
    SkinGeometryPass::invalidate();
}

void SkinElementResizable::setRect(const QRectF &r)
{
    setX(float(r.x()));
    setY(float(r.y()));
    // Takes pixels and goes through the unforced setters. If the reference has no size, rectSide()
    // gives 0, which setW() refuses, so the position changes while the old width stays.
    setW(rectSide(r.width(), wUnit, referenceWidth()));
    setH(rectSide(r.height(), hUnit, referenceHeight()));
}

void SkinElementResizable::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElement::save(record, archive, counter);
    record->writeValueFloat("width", width);
    record->writeValueFloat("height", height);
    record->writeValueString("widthcss", widthCSS);
    record->writeValueString("heightcss", heightCSS);
    record->writeValueInteger("usewidthcss", useWidthCSS ? 1 : 0);
    record->writeValueInteger("useheightcss", useHeightCSS ? 1 : 0);
    record->setWUnit(wUnit);
    record->setHUnit(hUnit);
    record->writeValueInteger("mask", mask ? 1 : 0);
    record->writeValueInteger("imageborderradius", imageBorderRadius);
    record->writeValueInteger("splitimageborderradius", splitImageBorderRadius ? 1 : 0);
    SplitValues::writeInts(record, "imageborderradiussplitvalues", imageBorderRadiusSplitValues);
}

void SkinElementResizable::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElement::load(record, archive);
    // A missing size reads as 0, not as the 100 by 20 of a new element. Assigning the field
    // directly lets small stored sizes through, which setW() would refuse.
    width = float(SkinNumbers::readFloat(*record, "width", 0));
    height = float(SkinNumbers::readFloat(*record, "height", 0));
    widthCSS = record->readValueString("widthcss", QString());
    heightCSS = record->readValueString("heightcss", QString());
    useWidthCSS = record->readValueInteger("usewidthcss", 0) != 0;
    useHeightCSS = record->readValueInteger("useheightcss", 0) != 0;
    // The units decide how the two numbers just read are taken, so both belong together: 50 may be
    // pixels or half the parent.
    wUnit = record->wUnit();
    hUnit = record->hUnit();
    mask = record->readValueInteger("mask", 0) != 0;
    imageBorderRadius = record->readValueInteger("imageborderradius", 0);
    splitImageBorderRadius = record->readValueInteger("splitimageborderradius", 0) != 0;
    SplitValues::readInts(*record, "imageborderradiussplitvalues", &imageBorderRadiusSplitValues);
}

SkinElementType SkinElementResizable::elementType() const { return ElementTypeResizeable; }
