#pragma once

#include "skinscript/elements/jsskinelementrectangle.h"

// External content; its own code comes with the complex kinds.
class JsSkinElementExternal : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
};
