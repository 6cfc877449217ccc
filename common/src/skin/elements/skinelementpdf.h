#pragma once

#include "skin/elements/skinelementrectangle.h"

class SkinElementPdf : public SkinElementRectangle
{
public:
    explicit SkinElementPdf(QSharedPointer<Skin> skin);
    ~SkinElementPdf() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;
};
