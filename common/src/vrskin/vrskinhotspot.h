#pragma once

#include "vrskin/vrskinbase.h"

class SkinElement;

// The script class of a hotspot template in VR, made once per hotspot.
// Its element generators collect their code here; the class itself writes no lines yet.
class VrSkinHotspot : public VrSkinBase
{
public:
    VrSkinHotspot(VrSkinBase *parent, SkinElement *element);
    ~VrSkinHotspot() override;

    QStringList getCode() override;
};
