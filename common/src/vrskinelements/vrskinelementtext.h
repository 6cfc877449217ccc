#pragma once

#include "vrskinelements/vrskinelementrectangle.h"

// A text element in VR: the rectangle's mesh showing a canvas on which the script paints the
// element's current text (wrapped, aligned, elided, paged by a scroll bar), bound to the player
// events its placeholders depend on.
class VrSkinElementText : public VrSkinElementRectangle
{
public:
    using VrSkinElementRectangle::VrSkinElementRectangle;
    ~VrSkinElementText() override;

    QStringList getInitCreateCode() override;
    // The corner inset: a quarter of the largest corner radius.
    int getPadding() override;
    QStringList getInitCode() override;
    void getEvents() override;

private:
    QStringList wrapFunction();
    QStringList paintFunction();
    QStringList renderFunction();
    QStringList scrollbarLines();
    QStringList bindingLines();
};
