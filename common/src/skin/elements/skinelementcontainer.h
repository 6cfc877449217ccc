#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementContainer : public SkinElementResizable
{
public:
    explicit SkinElementContainer(QSharedPointer<Skin> skin);
    ~SkinElementContainer() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
