#pragma once

#include "vrskinelements/vrskinelement.h"

// The root group of a hotspot template in VR, with the node-id function that tells the elements
// inside the template which node the hotspot links to.
class VrSkinElementHotspot : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
    ~VrSkinElementHotspot() override;

    QStringList getInitCreateCode() override;
    // Active while the hotspot's node is the current node.
    QStringList getIsActiveCode() override;
    QStringList getNodeIdCode() override;

protected:
    bool createsOwnObject() const override;
};
