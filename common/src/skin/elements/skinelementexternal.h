#pragma once

#include "skin/elements/skinelementrectangle.h"

// A box showing a web page or an image given by its address.
class SkinElementExternal : public SkinElementRectangle
{
public:
    explicit SkinElementExternal(QSharedPointer<Skin> skin);
    SkinElementExternal(const SkinElementExternal &) = default;
    SkinElementExternal &operator=(const SkinElementExternal &) = default;
    ~SkinElementExternal() override;

    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    bool unloadOnHide = true;
    QString url;
    SkinElementScaling externalScaling = ElementScalingNone;
    // Never enlarge scaled content beyond its natural size.
    bool externalEnlarge = true;
    bool externalClip = false;
    bool externalScrollbars = false;
    // Placement of the content: column = value % 3, row = value / 3.
    int externalAlignment = 0;
    QString altText;
};
