#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// A container, and a cloner, in VR: an empty group of the element's size that moves, scales and
// fades its children's objects with it.
class VrSkinElementContainer : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    ~VrSkinElementContainer() override;

    QStringList getInitCreateCode() override;

protected:
    bool createsOwnObject() const override;
};
