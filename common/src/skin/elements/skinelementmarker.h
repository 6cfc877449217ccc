#pragma once

#include "skin/skinelement.h"

class SkinElementMarker : public SkinElement
{
public:
    explicit SkinElementMarker(QSharedPointer<Skin> skin);
    ~SkinElementMarker() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
