#pragma once

#include "skin/skinelement.h"

class SkinElementResizable : public SkinElement
{
public:
    explicit SkinElementResizable(QSharedPointer<Skin> skin);
    ~SkinElementResizable() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
