#pragma once

#include "skinscript/elements/jsskinelementimage.h"

// Image buttons: the image element plus an over and a pressed picture that the pointer
// handlers swap in.
class JsSkinElementButton : public JsSkinElementImage
{
public:
    using JsSkinElementImage::JsSkinElementImage;

    QStringList getInitCreateCode() override;
    void getEvents() override;

private:
    bool hasImage(int index) const;
};
