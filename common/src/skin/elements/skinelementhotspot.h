#pragma once

#include "skin/skinelement.h"

// A hotspot template: its subtree is what the project's hotspots show.
class SkinElementHotspot : public SkinElement
{
public:
    explicit SkinElementHotspot(QSharedPointer<Skin> skin);
    SkinElementHotspot(const SkinElementHotspot &) = default;
    SkinElementHotspot &operator=(const SkinElementHotspot &) = default;
    ~SkinElementHotspot() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    // A 20 by 20 square around the template's position.
    QRect selectRect(bool forSelection) override;
    SkinElementType elementType() const override;

    bool distort = false;
    float distortDistance = 500;
};
