#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// Media elements; their own code comes with the complex kinds.
class JsSkinElementVideo : public JsSkinElementResizable
{
public:
    JsSkinElementVideo(JavaScriptSkinBase *scope, SkinElement *element, bool preview)
        : JsSkinElementResizable(scope, element)
        , preview(preview)
    {
    }

    // Media elements get no activation checks.
    void getActivationEvents() override {}

    bool preview = false;
    // Filled and read by this kind's own code only.
    QString text;
};
