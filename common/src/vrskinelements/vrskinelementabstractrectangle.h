#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// The rectangle kinds' base in VR: their border frame. A scroll area is one of these: a plain
// group of its children.
class VrSkinElementAbstractRectangle : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    ~VrSkinElementAbstractRectangle() override;

    QRect getRectangle() override;
    // The single border width, in pixels.
    int getBorder() override;

    // The border mesh as a child of `el`: a frame around the script's `width` x `height`, widths
    // and radii in VR units; `rounded` gives the hole rounded corners.
    QStringList getRectBorderCreateCode(float top, float right, float bottom, float left, bool rounded, float topLeft,
                                        float topRight, float bottomRight, float bottomLeft);
};
