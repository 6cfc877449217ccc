#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementTimer : public SkinElementResizable
{
public:
    explicit SkinElementTimer(QSharedPointer<Skin> skin);
    ~SkinElementTimer() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
