#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// User code elements: the author's script runs at late-init with el set to the element's div
// and its custom property values in zvproperties; its local files go into the output.
class JsSkinElementCode : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;

    QStringList getInitCreateCode() override;
    QMap<QString, QString> getCssProperties() override;
    QStringList getLateInitCode() override;
};
