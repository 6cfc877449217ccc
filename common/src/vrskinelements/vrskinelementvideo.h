#pragma once

#include "vrskinelements/vrskinelementresizable.h"

// A video in VR; for now an empty group of its size. Online videos have no VR object.
class VrSkinElementVideo : public VrSkinElementResizable
{
public:
    VrSkinElementVideo(VrSkinBase *scope, SkinElement *element, bool preview)
        : VrSkinElementResizable(scope, element)
        , preview(preview)
    {
    }

    // Made for the skin editor's live preview rather than for an output.
    bool preview = false;
};
