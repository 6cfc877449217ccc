/*
 * Declares a resizable element with a safe area flag and a type of its own; it is also the base of
 * the cloner, whose save and load call these before handling their own settings.
 */
#pragma once

#include "skin/elements/skinelementresizable.h"

// Groups child elements; can be kept inside the device's safe area.
class SkinElementContainer : public SkinElementResizable
{
public:
    explicit SkinElementContainer(QSharedPointer<Skin> skin);
    SkinElementContainer(const SkinElementContainer &) = default;
    SkinElementContainer &operator=(const SkinElementContainer &) = default;
    ~SkinElementContainer() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    bool useSafeArea = false;
};
