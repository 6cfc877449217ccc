#pragma once

#include "vrskinelements/vrskinelement.h"

// A timer in VR: an empty group whose userData holds its start time and time-out; its activity
// follows from them and the skin clock. Its activate and deactivate actions run from the action
// code's timer tick, not from the element base's check.
class VrSkinElementTimer : public VrSkinElement
{
public:
    using VrSkinElement::VrSkinElement;
    ~VrSkinElementTimer() override;

    QStringList getInitCreateCode() override;
    QStringList getLoadedCode() override;
    QStringList getIsActiveCode() override;
    void getActivationEvents() override;

protected:
    bool createsOwnObject() const override;
};
