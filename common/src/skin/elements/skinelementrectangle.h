#pragma once

#include "skin/elements/skinelementabstractrectangle.h"

// The "rectangle" kind: a box with one corner radius or four.
class SkinElementRectangle : public SkinElementAbstractRectangle
{
public:
    explicit SkinElementRectangle(QSharedPointer<Skin> skin);
    SkinElementRectangle(const SkinElementRectangle &) = default;
    SkinElementRectangle &operator=(const SkinElementRectangle &) = default;
    ~SkinElementRectangle() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;

    int borderRadius = 0;
    bool splitBorderRadius = false;
    // Top-left, top-right, bottom-right, bottom-left; -1 is not set. Always four.
    QList<int> borderRadiusSplitValues{ -1, -1, -1, -1 };
};
