#pragma once

#include "skin/elements/skinelementrectangle.h"

class SkinElementExternal : public SkinElementRectangle
{
public:
    explicit SkinElementExternal(QSharedPointer<Skin> skin);
    ~SkinElementExternal() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
