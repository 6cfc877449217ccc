#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// A legacy kind the skin reader never creates; it behaves as a plain sized element.
class JsSkinElementSwf : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
};
