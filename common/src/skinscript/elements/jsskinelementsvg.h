#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// SVG images: normal, mouse-over and pressed pictures, switched on mouse events.
class JsSkinElementSvg : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;

    QStringList getInitCreateCode() override;
    void getEvents() override;

    // Sets the source of the img of a state: 0 normal, 'o' mouse over, 'a' pressed.
    void addImageSrc(QStringList &lines, const QByteArray &svg, char state);
};
