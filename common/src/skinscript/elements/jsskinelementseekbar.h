#pragma once

#include "skinscript/elements/jsskinelementrectangle.h"

// Seek bars: follow the media registered under an id, draw played and buffered parts as a
// gradient with an optional playhead, and seek on a click or a drag.
class JsSkinElementSeekbar : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;

    QStringList getInitCreateCode() override;
    // Only the sized-element properties; the rectangle's style follows in the init code.
    QMap<QString, QString> getCssProperties() override;
    QStringList getInitCode() override;
    QStringList getIsActiveCode() override;
    void getEvents() override;
    // The media's own events drive the action functions.
    void getActivationEvents() override {}
};
