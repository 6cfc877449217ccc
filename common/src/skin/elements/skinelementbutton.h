#pragma once

#include "skin/elements/skinelementimage.h"

class SkinElementButton : public SkinElementImage
{
public:
    explicit SkinElementButton(QSharedPointer<Skin> skin);
    ~SkinElementButton() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
