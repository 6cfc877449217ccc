#pragma once

#include "skinscript/jsskinelement.h"

// Elements with a size of their own: clipping, the size texts by unit, the image corner radius.
class JsSkinElementResizable : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;

    QMap<QString, QString> getCssProperties() override;
    QString getWidthCSSFormatted() override;
    QString getHeightCSSFormatted() override;

    // Zero or one line that adds the image corner radius to hs.
    QStringList getImageBorderCss() const;
};
