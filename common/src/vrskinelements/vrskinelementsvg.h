#pragma once

#include "vrskinelements/vrskinelementresizable.h"

#include <QSize>

// An SVG graphic in VR: its states rendered at twice the element's size as PNG textures of one
// mesh, swapped by the mouse handlers like a button's.
class VrSkinElementSvg : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    ~VrSkinElementSvg() override;

    QStringList getInitCreateCode() override;
    void getEvents() override;
    // The size the states are rendered at, before the renderer's limit.
    QSize rasterSize() const;

protected:
    bool createsOwnObject() const override;
};
