#pragma once

#include "skinscript/elements/jsskinelementrectangle.h"

// External content: an image fetched at run time from an address, a placeholder text or the
// hotspot's custom image, scaled and aligned in the element's box.
class JsSkinElementExternal : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;

    QStringList getInitCreateCode() override;
    QMap<QString, QString> getCssProperties() override;
    QStringList getLateInitCode() override;
    void getEvents() override;

protected:
    bool scrolls() const override;
};
