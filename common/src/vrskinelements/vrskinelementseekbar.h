#pragma once

#include "vrskinelements/vrskinelementrectangle.h"

// A seek bar has no VR object: the walk leaves it out with its subtree.
class VrSkinElementSeekbar : public VrSkinElementRectangle
{
public:
    using VrSkinElementRectangle::VrSkinElementRectangle;

    QStringList getInitCreateCode() override { return {}; }
    QStringList getInitCode() override { return {}; }
    QStringList getIsActiveCode() override { return {}; }
    void getEvents() override {}
    void getActivationEvents() override {}
};
