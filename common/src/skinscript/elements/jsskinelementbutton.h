#pragma once

#include "skinscript/elements/jsskinelementimage.h"

// Image buttons; their own code comes with the complex kinds.
class JsSkinElementButton : public JsSkinElementImage
{
public:
    using JsSkinElementImage::JsSkinElementImage;
};
