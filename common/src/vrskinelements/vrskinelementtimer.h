#pragma once

#include "vrskinelements/vrskinelement.h"

// A timer in VR; for now an empty group.
class VrSkinElementTimer : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
};
