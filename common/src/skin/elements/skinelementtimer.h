/*
 * Declares an element that adds timing settings to a resizable element and runs no clock itself.
 * The initial values describe a new timer; loading replaces all three from the record, and saving
 * writes them back.
 */
#pragma once

#include "skin/elements/skinelementresizable.h"

// A timer whose active state the generated script derives from its timeout.
class SkinElementTimer : public SkinElementResizable
{
public:
    explicit SkinElementTimer(QSharedPointer<Skin> skin);
    SkinElementTimer(const SkinElementTimer &) = default;
    SkinElementTimer &operator=(const SkinElementTimer &) = default;
    ~SkinElementTimer() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    // Milliseconds.
    int timeout = 5000;
    SkinElementTimerType timerType = ElementTimerTypeLoaded;
    SkinElementTimerRepeat timerRepeat = ElementTimerRepeatOneShot;
};
