/*
 * Stores and restores the extra settings of a bar that is otherwise a rectangle element. Saving
 * and loading both run the base class first and then handle the same six tags, so a tag added to
 * one method needs its counterpart in the other.
 */
#include "skin/elements/skinelementseekbar.h"

#include "config/klvconfigskinelement.h"

SkinElementSeekbar::SkinElementSeekbar(QSharedPointer<Skin> skin)
    : SkinElementRectangle(skin)
{
    borderRadius = 3;
    handCursor = true;
    cursor = ElementCursorPointer;
}

SkinElementSeekbar::~SkinElementSeekbar() = default;

void SkinElementSeekbar::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementRectangle::save(record, archive, counter);
    // Follows the base class, so a type it may have written is replaced by this one.
    record->setElementType(ElementTypeSeekbar);
    record->writeValueColor("downloadprogresscolor", downloadProgressColor);
    record->writeValueColor("playbackprogresscolor", playbackProgressColor);
    record->writeValueInteger("playheadenabled", playheadEnabled ? 1 : 0);
    record->writeValueColor("playheadcolor", playheadColor);
    record->writeValueInteger("playheadsize", playheadSize);
    record->writeValueString("mediaelement", mediaElement);
}

void SkinElementSeekbar::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementRectangle::load(record, archive);
    // A record without this tag gives black, not the 0xc0 grey a new bar starts with.
    downloadProgressColor = record->readValueColor("downloadprogresscolor", QColor(0, 0, 0));
    playbackProgressColor = record->readValueColor("playbackprogresscolor", QColor(0x0f, 0x0f, 0x0f));
    playheadEnabled = record->readValueInteger("playheadenabled", 1) != 0;
    playheadColor = record->readValueColor("playheadcolor", QColor(0, 0, 0));
    playheadSize = record->readValueInteger("playheadsize", 0);
    mediaElement = record->readValueString("mediaelement", QString());
}

SkinElementType SkinElementSeekbar::elementType() const { return ElementTypeSeekbar; }
