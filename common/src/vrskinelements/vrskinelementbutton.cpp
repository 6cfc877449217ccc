/*
 * Extends the image generator with extra materials for the over and active pictures and with mouse
 * lines that swap them on the mesh. getInitCreateCode makes the materials and getEvents writes the
 * handlers; both decide by hasPicture, so a handler names only a material that was made.
 */
#include "vrskinelements/vrskinelementbutton.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/zvskinimage.h"
#include "text/zvtexttools.h"

VrSkinElementButton::~VrSkinElementButton() = default;

// An index without an entry yields a null pointer, and an entry may hold an empty image; both
// count as no picture.
bool VrSkinElementButton::hasPicture(int index) const
{
    const auto *e = dynamic_cast<const SkinElementImage *>(element.data());
    const QSharedPointer<ZvSkinImage> image = e ? e->images.value(index) : QSharedPointer<ZvSkinImage>();
    return image && !image->qImage().isNull();
}

QStringList VrSkinElementButton::getInitCreateCode()
{
    QStringList lines = VrSkinElementImage::getInitCreateCode();
    if (!element)
        return lines;
    const QString n = objectName();
    const QString id = encodeJson(element->id);
    // The texture line comes first because the material maps that variable. For the id `logo` the
    // over material is named `logo_materialOver`.
    const auto state = [&](int index, const QString &texture, const QString &suffix, const QString &member) {
        lines << textureLine(picture(index), texture, suffix)
              << n + QStringLiteral(".userData.%1 = new THREE.MeshBasicMaterial( {map: %2, side: THREE.DoubleSide, "
                                    "transparent: true} );")
                         .arg(member, texture)
              << n + QStringLiteral(".userData.%1.name = '").arg(member) + id + QLatin1Char('_') + member +
                     QStringLiteral("';");
    };
    if (hasPicture(1))
        state(1, QStringLiteral("textureOver"), QStringLiteral("__o"), QStringLiteral("materialOver"));
    if (hasPicture(2))
        state(2, QStringLiteral("textureActive"), QStringLiteral("__a"), QStringLiteral("materialActive"));
    // Kept even without other pictures. It must be taken while the mesh still carries its first
    // material, as the handlers restore from it.
    lines << n + QStringLiteral(".userData.materialNormal = ") + n + QStringLiteral(".material;");
    return lines;
}

void VrSkinElementButton::stateEvents(JsSkinElement *generator, bool over, bool active)
{
    if (!generator || !generator->element)
        return;
    const QString uid = generator->element->uid;
    const auto swap = [&](const char *member) {
        return QStringLiteral("me._%1.material = me._%1.userData.%2;").arg(uid, QLatin1String(member));
    };
    if (over) {
        generator->onMouseEnter(swap("materialOver"));
        generator->onMouseOut(swap("materialNormal"));
    }
    if (active) {
        // On release the pointer is normally still on the button, so the over material returns if
        // there is one.
        generator->onMouseDown(swap("materialActive"));
        generator->onMouseUp(swap(over ? "materialOver" : "materialNormal"));
    }
}

void VrSkinElementButton::getEvents()
{
    VrSkinElementImage::getEvents();
    stateEvents(this, hasPicture(1), hasPicture(2));
}
