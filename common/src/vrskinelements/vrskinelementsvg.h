#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// An SVG image in VR; for now an empty group of its size.
class VrSkinElementSvg : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
};
