#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// A code element has no VR object: the walk leaves it out with its subtree.
class VrSkinElementCode : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
};
