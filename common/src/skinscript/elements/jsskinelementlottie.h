#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// Lottie animations: the JSON file beside the script, played by the page's lottie-web, optionally on hover.
class JsSkinElementLottie : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;

    QStringList getInitCreateCode() override;
    QMap<QString, QString> getCssProperties() override;
    QStringList getLateInitCode() override;
    void getEvents() override;
};
