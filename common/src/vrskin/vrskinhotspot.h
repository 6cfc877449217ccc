#pragma once

#include "vrskin/vrskinbase.h"

class SkinElement;

// The script class of a hotspot template in VR, SkinHotspotClass_ + script identifier: one
// instance per player hotspot that names the template (made by the skin's addSkinHotspot).
class VrSkinHotspot : public VrSkinBase
{
public:
    VrSkinHotspot(VrSkinBase *parent, SkinElement *element);
    ~VrSkinHotspot() override;

    QStringList getCode() override;
};
