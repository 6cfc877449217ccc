#pragma once

#include "skin/skinelement.h"

class SkinElementHotspot : public SkinElement
{
public:
    explicit SkinElementHotspot(QSharedPointer<Skin> skin);
    ~SkinElementHotspot() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
