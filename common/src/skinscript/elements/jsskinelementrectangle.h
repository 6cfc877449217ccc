#pragma once

#include "skinscript/elements/jsskinelementabstractrectangle.h"

// Rectangles and the rectangle-like kinds built on them: the corner radius on top of border and background.
class JsSkinElementRectangle : public JsSkinElementAbstractRectangle
{
public:
    using JsSkinElementAbstractRectangle::JsSkinElementAbstractRectangle;

    QMap<QString, QString> getRectangleCssProperties() override;
};
