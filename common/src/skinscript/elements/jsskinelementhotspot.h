#pragma once

#include "skinscript/jsskinelement.h"

// The root of a hotspot template: reports the node its hotspot links to.
class JsSkinElementHotspot : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;

    QStringList getNodeIdCode() override;
};
