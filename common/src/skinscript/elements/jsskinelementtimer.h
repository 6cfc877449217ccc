#pragma once

#include "skinscript/elements/jsskinelementresizable.h"

// Timers: active for a span after their start, or alternating; the skin's timer tick runs their actions.
class JsSkinElementTimer : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;

    QStringList getInitCreateCode() override;
    QStringList getLoadedCode() override;
    QStringList getIsActiveCode() override;
    // The action code's timer check runs a timer's actions instead.
    void getActivationEvents() override;
};
