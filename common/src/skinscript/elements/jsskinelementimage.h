#pragma once

#include "skinscript/elements/jsskinelementresizable.h"
#include <QSize>

// Bitmap images: an img child whose picture is inlined as a data URL when small, else written as a file.
class JsSkinElementImage : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;

    QStringList getInitCreateCode() override;
    virtual QSize getImageSize();

    // Lines after which hs holds the URL of image index; name gets the chosen extension.
    void getImageCode(QString name, QStringList &lines, int index);
};
