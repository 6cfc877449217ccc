#pragma once

#include "skin/elements/skinelementabstractrectangle.h"

class SkinElementRectangle : public SkinElementAbstractRectangle
{
public:
    explicit SkinElementRectangle(QSharedPointer<Skin> skin);
    ~SkinElementRectangle() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
};
