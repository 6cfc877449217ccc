#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementSvg : public SkinElementResizable
{
public:
    explicit SkinElementSvg(QSharedPointer<Skin> skin);
    ~SkinElementSvg() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
