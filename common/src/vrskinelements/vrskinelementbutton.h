#pragma once

#include "vrskinelements/vrskinelementimage.h"

// An image button in VR; for now an empty group of its size.
class VrSkinElementButton : public VrSkinElementImage
{
public:
    using VrSkinElementImage::VrSkinElementImage;
};
