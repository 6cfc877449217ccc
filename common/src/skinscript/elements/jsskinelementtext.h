#pragma once

#include "skinscript/elements/jsskinelementrectangle.h"

// Text elements: an inner text div with its own style and an update function for texts with placeholders.
class JsSkinElementText : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;

    QStringList getInitCreateCode() override;
    int getPadding() override;
    QMap<QString, QString> getCssProperties() override;
    QStringList getInitCode() override;
    void getEvents() override;
    QRect getRectangle() override;
    QString getWidthCSSFormatted() override;
    QString getHeightCSSFormatted() override;
};
