/*
 * Encodes the element's picture and writes the script lines that load it as the texture of a mesh.
 * The static textureLine takes its generator, folder and size limit as arguments, so other
 * elements can use it too, while the member version fills them in from this element. The picture
 * either travels inside the script or is handed to the scope as a file.
 */
#include "vrskinelements/vrskinelementimage.h"

#include "imagehelpers/zvimagehelpers.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/zvskinimage.h"
#include "skinscript/javascriptskinbase.h"
#include "text/zvtexttools.h"

#include <QImage>

VrSkinElementImage::~VrSkinElementImage() = default;

bool VrSkinElementImage::createsOwnObject() const { return true; }

QSize VrSkinElementImage::getImageSize()
{
    if (!element)
        return {};
    return QSize(int(element->w()), int(element->h()));
}

VrSkinElementImage::Picture VrSkinElementImage::pngPicture(const QImage &image)
{
    // A null image gives empty bytes without calling the encoder; the extension and type are still
    // set.
    return { image.isNull() ? QByteArray() : getImagePNG(image), QStringLiteral(".png"), QStringLiteral("image/png") };
}

VrSkinElementImage::Picture VrSkinElementImage::picture(int index) const
{
    const auto *e = dynamic_cast<const SkinElementImage *>(element.data());
    // An index outside the list gives a null pointer, then a null image and in the end empty
    // bytes, so callers need not check the range.
    const QSharedPointer<ZvSkinImage> source = e ? e->images.value(index) : QSharedPointer<ZvSkinImage>();
    const QImage image = source ? source->qImage() : QImage();
    // The source file's own format is written as PNG too.
    if (e && e->imageFormat == 1)
        return { image.isNull() ? QByteArray() : getImageJpeg(image, e->quality), QStringLiteral(".jpg"),
                 QStringLiteral("image/jpeg") };
    return pngPicture(image);
}

QString VrSkinElementImage::textureLine(JsSkinElement *generator, const QString &folder, int inlineLimit,
                                        const Picture &picture, const QString &variable, const QString &suffix)
{
    if (!generator || !generator->element)
        return {};
    // No folder: the name stays relative rather than starting at the root.
    const QString name = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + generator->element->uid + suffix +
                         picture.extension;
    // The limit itself is excluded: with a limit of 1000, a picture of 999 bytes is inlined and
    // one of 1000 bytes becomes a file.
    if (picture.bytes.size() < inlineLimit) {
        const QStringList url = generator->encodeAsDataURL(QString(), picture.bytes, picture.mimeType);
        return variable + QStringLiteral(" = loader.load(") + url.join(QLatin1Char('\n')) + QStringLiteral(");");
    }
    // The suffix must differ between pictures of one element, or their files get the same name.
    // Folder "images", uid "a1", suffix "_2" and a JPEG give images/a1_2.jpg.
    if (generator->scope)
        generator->scope->addImage(name, picture.bytes, false);
    return variable + QStringLiteral(" = loader.load(basePath + '") + encodeJson(name) + QStringLiteral("');");
}

QString VrSkinElementImage::textureLine(const Picture &picture, const QString &variable, const QString &suffix)
{
    return textureLine(this, imagePath(), inlineLimit(), picture, variable, suffix);
}

QStringList VrSkinElementImage::texturedMeshLines() const
{
    // Expects the script variables geometry and texture to be set by the lines before it.
    return {
        QStringLiteral(
            "material = new THREE.MeshBasicMaterial( {map: texture, side: THREE.DoubleSide, transparent: true} );"),
        QStringLiteral("material.name = '") + encodeJson(element->id) + QStringLiteral("_material';"),
        QStringLiteral("el = new THREE.Mesh( geometry, material );")
    };
}

QStringList VrSkinElementImage::getInitCreateCode()
{
    if (!element)
        return {};
    // The order matters: the mesh needs the geometry and texture, the texture needs the loader,
    // and the base class's lines work on the finished el.
    QStringList lines = getImageGeometryCreateCode();
    lines << QStringLiteral("loader = new THREE.TextureLoader();")
          << textureLine(picture(0), QStringLiteral("texture"), QString());
    lines << texturedMeshLines();
    lines << VrSkinElementResizable::getInitCreateCode();
    return lines;
}
