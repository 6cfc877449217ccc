#pragma once

#include "skin/elements/skinelementresizable.h"

class SkinElementAbstractRectangle : public SkinElementResizable
{
public:
    explicit SkinElementAbstractRectangle(QSharedPointer<Skin> skin);
    ~SkinElementAbstractRectangle() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    // Files of version 2 and older stored sizes with the left and top border.
    void convertLegacySize();
};
