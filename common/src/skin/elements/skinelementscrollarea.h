#pragma once

#include "skin/elements/skinelementabstractrectangle.h"

class SkinElementScrollarea : public SkinElementAbstractRectangle
{
public:
    explicit SkinElementScrollarea(QSharedPointer<Skin> skin);
    ~SkinElementScrollarea() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
