#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// An image in VR; for now an empty group of its size.
class VrSkinElementImage : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
};
