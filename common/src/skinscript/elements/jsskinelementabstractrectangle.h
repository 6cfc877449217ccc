#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// Rectangle-like elements: border and background, as CSS entries of the element or as style lines for an inner node.
class JsSkinElementAbstractRectangle : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;

    QMap<QString, QString> getCssProperties() override;
    QRect getRectangle() override;
    int getBorder() override;
    virtual QMap<QString, QString> getRectangleCssProperties();

    // The rectangle map as lines that extend hs.
    QStringList getRectCss();
};
