#pragma once

#include "skinscript/elements/jsskinelementrectangle.h"

// Seek bars; their own code comes with the complex kinds.
class JsSkinElementSeekbar : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;

    // Media elements drive seek bars; they get no activation checks.
    void getActivationEvents() override {}
};
