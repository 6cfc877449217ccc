#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementLottie : public SkinElementResizable
{
public:
    explicit SkinElementLottie(QSharedPointer<Skin> skin);
    ~SkinElementLottie() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
