#pragma once

#include "vrskinelements/vrskinelementimage.h"

// An image button in VR: the image's mesh with over and active materials that the mouse
// handlers swap in.
class VrSkinElementButton : public VrSkinElementImage
{
public:
    using VrSkinElementImage::VrSkinElementImage;
    ~VrSkinElementButton() override;

    QStringList getInitCreateCode() override;
    void getEvents() override;

    // The mouse lines of a mesh with an over or an active material.
    static void stateEvents(JsSkinElement *generator, bool over, bool active);

private:
    bool hasPicture(int index) const;
};
