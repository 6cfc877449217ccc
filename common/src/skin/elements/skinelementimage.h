#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementImage : public SkinElementResizable
{
public:
    explicit SkinElementImage(QSharedPointer<Skin> skin);
    ~SkinElementImage() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
