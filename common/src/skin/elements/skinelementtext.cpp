/*
 * Saves and loads the text settings of a rectangle and adds up its padding. Loading runs in three
 * steps whose order matters: the base class, the current tags, then paddings in the older form,
 * which replace what the second step left when the four-entry list is absent. The padding sums
 * follow splitPadding, so they are final only after loading has finished.
 */
#include "skin/elements/skinelementtext.h"

#include "config/klvconfigskinelement.h"
#include "skin/elements/skinelementsplitvalues.h"
#include "skin/skin.h"

SkinElementText::SkinElementText(QSharedPointer<Skin> skin)
    : SkinElementRectangle(skin)
{
}

SkinElementText::~SkinElementText() = default;

// value() gives 0 for an index beyond the list, so a short list does not fail. With split paddings
// of 10, 20, 30 and 40 the result is 20 + 40 = 60; with a single padding of 7 it is 14.
int SkinElementText::paddingHorCombined() const
{
    if (splitPadding)
        return paddingSplitValues.value(1) + paddingSplitValues.value(3);
    return 2 * padding;
}

// For the same 10, 20, 30 and 40 this is 10 + 30 = 40.
int SkinElementText::paddingVertCombined() const
{
    if (splitPadding)
        return paddingSplitValues.value(0) + paddingSplitValues.value(2);
    return 2 * padding;
}

void SkinElementText::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementRectangle::save(record, archive, counter);
    record->setElementType(ElementTypeText);
    record->writeValueString("text", text);
    record->writeValueInteger("textalign", textAlign);
    record->writeValueInteger("textalignvert", textAlignVert);
    record->writeValueColor("textcolor", textColor);
    record->writeValueInteger("defaultfont", defaultFont ? 1 : 0);
    record->writeValueInteger("fontsize", fontSize);
    record->setFontWeight(fontWeight);
    record->writeValueInteger("autosize", autoSize ? 1 : 0);
    record->writeValueInteger("wordwrap", wordWrap ? 1 : 0);
    record->writeValueInteger("scrollbar", scrollBar ? 1 : 0);
    record->writeValueInteger("elide", elide ? 1 : 0);
    record->writeValueInteger("splitpadding", splitPadding ? 1 : 0);
    record->writeValueInteger("padding", padding);
    SplitValues::writeInts(record, "paddingsplitvalues", paddingSplitValues);
}

void SkinElementText::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementRectangle::load(record, archive);
    text = record->readValueString("text", QString());
    textAlign = record->readValueInteger("textalign", 1);
    textAlignVert = record->readValueInteger("textalignvert", 0);
    textColor = record->readValueColor("textcolor", QColor(0, 0, 0));
    defaultFont = record->readValueInteger("defaultfont", 1) != 0;
    fontSize = record->readValueInteger("fontsize", 14);
    fontWeight = record->fontWeight();
    autoSize = record->readValueInteger("autosize", 0) != 0;
    wordWrap = record->readValueInteger("wordwrap", 0) != 0;
    scrollBar = record->readValueInteger("scrollbar", 0) != 0;
    elide = record->readValueInteger("elide", 0) != 0;
    splitPadding = record->readValueInteger("splitpadding", 0) != 0;
    padding = record->readValueInteger("padding", 0);
    SplitValues::readInts(*record, "paddingsplitvalues", &paddingSplitValues);
    // Skins of version 3 and older kept top/bottom and left/right paddings.
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    // readInts left the list alone if the tag did not hold four entries, so the same test decides
    // here; a version 3 skin that has all four keeps them. The owner is held weakly and may be
    // gone, in which case nothing is converted.
    if (owner && record->readValueStringList("paddingsplitvalues", QStringList()).size() != 4 && owner->version <= 3) {
        paddingSplitValues = record->paddingValues(owner->version);
        splitPadding = record->splitPaddingFor(owner->version);
    }
}

SkinElementType SkinElementText::elementType() const { return ElementTypeText; }
