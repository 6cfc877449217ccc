#pragma once

#include "vrskinelements/vrskinelementabstractrectangle.h"

// A rectangle in VR; for now an empty group of its size.
class VrSkinElementRectangle : public VrSkinElementAbstractRectangle
{
public:
    using VrSkinElementAbstractRectangle::VrSkinElementAbstractRectangle;
};
