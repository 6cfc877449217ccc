#pragma once

#include "skin/elements/skinelementrectangle.h"

class SkinElementText : public SkinElementRectangle
{
public:
    explicit SkinElementText(QSharedPointer<Skin> skin);
    ~SkinElementText() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
