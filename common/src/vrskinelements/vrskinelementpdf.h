#pragma once

#include "vrskinelements/vrskinelementrectangle.h"

// A PDF viewer has no VR object: the walk leaves it out with its subtree.
class VrSkinElementPdf : public VrSkinElementRectangle
{
public:
    using VrSkinElementRectangle::VrSkinElementRectangle;

    QStringList getInitCreateCode() override { return {}; }
};
