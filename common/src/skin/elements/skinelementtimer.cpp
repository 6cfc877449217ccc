/*
 * Stores a timer's timeout, type and repeat mode on top of the resizable element's settings. The
 * timeout is a plain integer tag, while the type and the repeat mode go through accessors of the
 * record.
 */
#include "skin/elements/skinelementtimer.h"

#include "config/klvconfigskinelement.h"

SkinElementTimer::SkinElementTimer(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
    permeable = true;
}

SkinElementTimer::~SkinElementTimer() = default;

void SkinElementTimer::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElementResizable::save(record, archive, counter);
    record->setElementType(ElementTypeTimer);
    record->writeValueInteger("timeout", timeout);
    record->setTimerType(timerType);
    record->setTimerRepeat(timerRepeat);
}

void SkinElementTimer::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
    // The fallback equals the member's initial value, so a record without the tag acts like a new
    // timer.
    timeout = record->readValueInteger("timeout", 5000);
    timerType = record->timerType();
    timerRepeat = record->timerRepeat();
}

SkinElementType SkinElementTimer::elementType() const { return ElementTypeTimer; }
