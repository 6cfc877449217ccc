#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// Containers: may cover the browser's safe area; they let pointer events through unless told otherwise.
class JsSkinElementContainer : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;

    QStringList getInitCreateCode() override;
    QMap<QString, QString> getCssProperties() override;
};
