#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// User code elements; their own code comes with the complex kinds.
class JsSkinElementCode : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
};
