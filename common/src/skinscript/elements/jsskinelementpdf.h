#pragma once

#include "skinscript/elements/jsskinelementrectangle.h"

// PDF viewers; their own code comes with the complex kinds.
class JsSkinElementPdf : public JsSkinElementRectangle
{
public:
    JsSkinElementPdf(JavaScriptSkinBase *scope, SkinElement *element, bool preview)
        : JsSkinElementRectangle(scope, element)
        , preview(preview)
    {
    }

    bool preview = false;
    // Filled and read by this kind's own code only.
    QString text;
};
