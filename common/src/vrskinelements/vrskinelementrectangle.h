#pragma once

#include "vrskinelements/vrskinelementabstractrectangle.h"

// A rectangle in VR: a flat-coloured mesh, plane or rounded, with its border frame as a child
// and the functions that change its opacity and colours at run time. Without fill or border it
// is a group.
class VrSkinElementRectangle : public VrSkinElementAbstractRectangle
{
public:
    using VrSkinElementAbstractRectangle::VrSkinElementAbstractRectangle;
    ~VrSkinElementRectangle() override;

    QStringList getInitCreateCode() override;
    // The alphas and the opacity and colour setters on the object's userData.
    QStringList getMaterialPropertiesFunctions();
    // Whether the object gets the background and the border colour setters.
    bool isFilled() const;
    bool hasBorder() const;

protected:
    bool createsOwnObject() const override;
    bool hasRoundedCorners() const;
    // Top-left, top-right, bottom-right, bottom-left, in pixels.
    QList<int> cornerRadii() const;
};
