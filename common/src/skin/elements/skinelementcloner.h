#pragma once

#include "skin/elements/skinelementcontainer.h"

class SkinElementCloner : public SkinElementContainer
{
public:
    explicit SkinElementCloner(QSharedPointer<Skin> skin);
    ~SkinElementCloner() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
