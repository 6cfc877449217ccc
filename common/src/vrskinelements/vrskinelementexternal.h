#pragma once

#include "vrskinelements/vrskinelementrectangle.h"

// An external picture in VR; for now an empty group of its size.
class VrSkinElementExternal : public VrSkinElementRectangle
{
public:
    using VrSkinElementRectangle::VrSkinElementRectangle;
};
