/*
 * Declares a resizable element that adds no fields, just its own element type and overrides that
 * forward to the base.
 */
#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementSwf : public SkinElementResizable
{
public:
    explicit SkinElementSwf(QSharedPointer<Skin> skin);
    ~SkinElementSwf() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
