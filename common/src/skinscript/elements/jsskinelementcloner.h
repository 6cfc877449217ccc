#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// Cloners; their own code comes with the complex kinds.
class JsSkinElementCloner : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
};
