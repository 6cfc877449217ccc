#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementVideo : public SkinElementResizable
{
public:
    explicit SkinElementVideo(QSharedPointer<Skin> skin);
    ~SkinElementVideo() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
