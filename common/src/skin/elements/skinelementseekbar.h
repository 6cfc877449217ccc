#pragma once

#include "skin/elements/skinelementrectangle.h"

class SkinElementSeekbar : public SkinElementRectangle
{
public:
    explicit SkinElementSeekbar(QSharedPointer<Skin> skin);
    ~SkinElementSeekbar() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
