#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementCode : public SkinElementResizable
{
public:
    explicit SkinElementCode(QSharedPointer<Skin> skin);
    ~SkinElementCode() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
