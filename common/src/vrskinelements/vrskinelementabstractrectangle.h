#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// The rectangle kinds' base in VR; a scroll area is one of these: a plain group of its children.
class VrSkinElementAbstractRectangle : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
};
