#include "skin/elements/skinelementresizable.h"

#include "config/klvconfigskinelement.h"
#include "skin/elements/skinelementsplitvalues.h"
#include "skin/skin.h"
#include "skin/skinnumbers.h"

SkinElementResizable::SkinElementResizable(QSharedPointer<Skin> skin)
    : SkinElement(skin)
{
}

SkinElementResizable::SkinElementResizable(const SkinElementResizable &other)
    : SkinElement(other)
    , width(other.width)
    , widthCSS(other.widthCSS)
    , wUnit(other.wUnit)
    , useWidthCSS(other.useWidthCSS)
    , height(other.height)
    , heightCSS(other.heightCSS)
    , hUnit(other.hUnit)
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

float SkinElementResizable::w() const
{
    if (!skin.toStrongRef())
        return 0;
    if (wUnit == ElementUnitPixels)
        return width;
    return referenceWidth() * width / 100.0f;
}

float SkinElementResizable::h() const
{
    if (!skin.toStrongRef())
        return 0;
    if (hUnit == ElementUnitPixels)
        return height;
    return referenceHeight() * height / 100.0f;
}

float SkinElementResizable::wInPercent() const
{
    const QSharedPointer<SkinElement> p = parent.toStrongRef();
    if (!p)
        return 0;
    return w() / p->w() * 100.0f;
}

float SkinElementResizable::hInPercent() const
{
    const QSharedPointer<SkinElement> p = parent.toStrongRef();
    if (!p)
        return 0;
    return h() / p->h() * 100.0f;
}

void SkinElementResizable::setW(float value, bool force)
{
    if (value > 5 || force)
        width = value;
}

void SkinElementResizable::setH(float value, bool force)
{
    if (value > 5 || force)
        height = value;
}

void SkinElementResizable::setWInPixel(int px)
{
    if (!skin.toStrongRef())
        return;
    width = wUnit == ElementUnitPixels ? float(px) : float(px) / referenceWidth() * 100.0f;
}

void SkinElementResizable::setHInPixel(int px)
{
    if (!skin.toStrongRef())
        return;
    height = hUnit == ElementUnitPixels ? float(px) : float(px) / referenceHeight() * 100.0f;
}

void SkinElementResizable::setRect(const QRectF &r)
{
    setX(float(r.x()));
    setY(float(r.y()));
    const float w = wUnit == ElementUnitPixels ? float(r.width()) : float(r.width() / referenceWidth() * 100.0);
    setW(w);
    const float h = hUnit == ElementUnitPixels ? float(r.height()) : float(r.height() / referenceHeight() * 100.0);
    setH(h);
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
    width = float(SkinNumbers::readFloat(*record, "width", 0));
    height = float(SkinNumbers::readFloat(*record, "height", 0));
    widthCSS = record->readValueString("widthcss", QString());
    heightCSS = record->readValueString("heightcss", QString());
    useWidthCSS = record->readValueInteger("usewidthcss", 0) != 0;
    useHeightCSS = record->readValueInteger("useheightcss", 0) != 0;
    wUnit = record->wUnit();
    hUnit = record->hUnit();
    mask = record->readValueInteger("mask", 0) != 0;
    imageBorderRadius = record->readValueInteger("imageborderradius", 0);
    splitImageBorderRadius = record->readValueInteger("splitimageborderradius", 0) != 0;
    SplitValues::readInts(*record, "imageborderradiussplitvalues", &imageBorderRadiusSplitValues);
}

SkinElementType SkinElementResizable::elementType() const
{
    return ElementTypeResizeable;
}
