#pragma once

#include "vrskinelements/vrskinelement.h"

// The VR generator of the kinds with a width and a height: the lines that move, scale and size
// the object in `el`, and the plane or rounded-rectangle geometry of an image surface.
class VrSkinElementResizable : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
    ~VrSkinElementResizable() override;

    // The sized-element lines followed by the element base lines.
    QStringList getInitCreateCode() override;
    // A plane of the element's size, or a rounded shape when an image corner radius is set; in `geometry`.
    QStringList getImageGeometryCreateCode();
    // Sizes and radii in VR units. Sets the script's `width` and `height`, then the shape geometry.
    QStringList getRoundedRectGeometryCreateCode(float width, float height, float topLeft, float topRight,
                                                 float bottomRight, float bottomLeft);
    // The shape geometry for the script's `width` and `height`, textured over its bounding box.
    QStringList getRoundedRectGeometryCreateCodeInternal(float topLeft, float topRight, float bottomRight,
                                                         float bottomLeft);
    // The outline on the script path `name`, clockwise from the top edge; a corner of radius 0 is sharp.
    static QStringList getRoundedRectInnerShape(const QString &name, float topLeft, float topRight, float bottomRight,
                                                float bottomLeft);
};
