/*
 * Stores and restores a box that shows outside content, on top of what the rectangle base handles.
 * Loading reads the enlarge and clip flags twice, because old records hold them in another form
 * that has to be taken over first.
 */
#include "skin/elements/skinelementexternal.h"

#include "config/klvconfigskinelement.h"

SkinElementExternal::SkinElementExternal(QSharedPointer<Skin> skin)
    : SkinElementRectangle(skin)
{
}

SkinElementExternal::~SkinElementExternal() = default;

void SkinElementExternal::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementRectangle::save(record, archive, counter);
    record->setElementType(ElementTypeExternal);
    record->writeValueInteger("unloadonhide", unloadOnHide ? 1 : 0);
    record->writeValueString("url", url);
    record->setExternalScaling(externalScaling);
    record->writeValueInteger("externalenlarge", externalEnlarge ? 1 : 0);
    record->writeValueInteger("externalclip", externalClip ? 1 : 0);
    record->writeValueInteger("externalscrollbars", externalScrollbars ? 1 : 0);
    // One number holds both directions: 5 means column 5 % 3 = 2 and row 5 / 3 = 1, counted from
    // 0.
    record->writeValueInteger("externalalignment", externalAlignment);
    record->writeValueString("alttext", altText);
}

void SkinElementExternal::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementRectangle::load(record, archive);
    unloadOnHide = record->readValueInteger("unloadonhide", 1) != 0;
    url = record->readValueString("url", QString());
    externalScaling = record->externalScaling();
    externalEnlarge = record->readValueInteger("externalenlarge", 0) != 0;
    externalClip = record->readValueInteger("externalclip", 0) != 0;
    externalScrollbars = record->readValueInteger("externalscrollbars", 0) != 0;
    externalAlignment = record->readValueInteger("externalalignment", 0);
    altText = record->readValueString("alttext", QString());
    // Old files kept the two flags as children named "true" and "false"; they win.
    record->takeLegacyExternalFlags();
    // This second read picks up what takeLegacyExternalFlags changed in the record; without it the
    // values read above would stand. With no such key the flag is off, although a new element
    // starts with enlarge set.
    externalEnlarge = record->readValueInteger("externalenlarge", 0) != 0;
    externalClip = record->readValueInteger("externalclip", 0) != 0;
}

SkinElementType SkinElementExternal::elementType() const { return ElementTypeExternal; }
