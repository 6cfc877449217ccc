#pragma once

#include "vrskinelements/vrskinelementresizable.h"

#include <QByteArray>
#include <QSize>

class QImage;

// An image in VR: a mesh of the element's size with the picture as its texture, inlined as a
// data URL when small, otherwise written as a file beside the script.
class VrSkinElementImage : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;
    ~VrSkinElementImage() override;

    QStringList getInitCreateCode() override;
    QSize getImageSize();

    // One encoded picture on its way into the script.
    struct Picture
    {
        QByteArray bytes;
        QString extension;
        QString mimeType;
    };
    static Picture pngPicture(const QImage &image);
    // "V = loader.load(...)" with the picture inlined below the scope's limit, else added to the
    // scope's files as folder/uid + suffix + extension and loaded from the base path.
    static QString textureLine(JsSkinElement *generator, const QString &folder, int inlineLimit, const Picture &picture,
                               const QString &variable, const QString &suffix);

protected:
    bool createsOwnObject() const override;
    // The picture of entry index, as the element's image format asks.
    Picture picture(int index) const;
    QString textureLine(const Picture &picture, const QString &variable, const QString &suffix);
    // The mesh for the texture in `texture`, named id + "_material".
    QStringList texturedMeshLines() const;
};
