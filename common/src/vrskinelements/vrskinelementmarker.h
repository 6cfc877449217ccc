#pragma once

#include "vrskinelements/vrskinelement.h"

// A node marker in VR; for now an empty group.
class VrSkinElementMarker : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
};
