#pragma once

#include "skinscript/jsskinelement.h"

// Node markers: show a normal or an active clone for their node and open it on click.
class JsSkinElementMarker : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;

    QStringList getInitCreateCode() override;
    QStringList getLateInitCode() override;
    QStringList getIsActiveCode() override;
    QStringList getNodeIdCode() override;
    void getEvents() override;
    // Markers are switched by the skin's node-change handler instead.
    void getActivationEvents() override;
};
