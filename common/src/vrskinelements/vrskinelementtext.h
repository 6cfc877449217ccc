#pragma once

#include "vrskinelements/vrskinelementrectangle.h"

// A text element in VR; for now an empty group of its size.
class VrSkinElementText : public VrSkinElementRectangle
{
public:
    using VrSkinElementRectangle::VrSkinElementRectangle;
};
