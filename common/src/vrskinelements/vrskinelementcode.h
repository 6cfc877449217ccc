#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// A code element has no VR object, and its own script never runs in VR: the walk leaves it out
// with its subtree.
class VrSkinElementCode : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;

    QStringList getInitCreateCode() override { return {}; }
    QStringList getLateInitCode() override { return {}; }
};
