#pragma once

#include "vrskinelements/vrskinelement.h"

// The root of a hotspot template in VR; for now an empty group.
class VrSkinElementHotspot : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
};
