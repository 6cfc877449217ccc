/*
 * Renders an SVG's normal, over and active states to pictures and writes the script for one mesh
 * with a material for each state present. The normal state supplies the mesh's first material, and
 * the others wait in userData. The event code tests the same SVG data for emptiness, so handlers
 * are requested only for states whose material was created.
 */
#include "vrskinelements/vrskinelementsvg.h"

#include "vrskinelements/vrskinelementbutton.h"

#include "skin/elements/skinelementsvg.h"
#include "text/zvtexttools.h"

#include <QImage>

#include <cmath>

VrSkinElementSvg::~VrSkinElementSvg() = default;

bool VrSkinElementSvg::createsOwnObject() const { return true; }

QSize VrSkinElementSvg::rasterSize() const
{
    if (!element)
        return {};
    // Rounding comes after doubling: a width of 33.3 gives 67 pixels, not 66.
    return QSize(int(std::lround(2.0 * double(element->w()))), int(std::lround(2.0 * double(element->h()))));
}

QStringList VrSkinElementSvg::getInitCreateCode()
{
    const auto *e = dynamic_cast<const SkinElementSvg *>(element.data());
    if (!e)
        return {};
    const QString id = encodeJson(e->id);
    const QSize size = rasterSize();
    // All states share one raster size, so their textures fit the same geometry. The suffix tells
    // the states apart: none for normal, `__o` for over, `__a` for active.
    const auto texture = [&](const QByteArray &svg, const QString &variable, const QString &suffix) {
        return VrSkinElementImage::textureLine(this, imagePath(), inlineLimit(),
                                               VrSkinElementImage::pngPicture(svgToImage(svg, size)), variable, suffix);
    };
    QStringList lines = getImageGeometryCreateCode();
    lines << QStringLiteral("loader = new THREE.TextureLoader();")
          << texture(e->normalSvg, QStringLiteral("texture"), QString())
          << QStringLiteral(
                 "material = new THREE.MeshBasicMaterial( {map: texture, side: THREE.DoubleSide, transparent: true} );")
          << QStringLiteral("material.name = '") + id + QStringLiteral("_material';")
          << QStringLiteral("el = new THREE.Mesh( geometry, material );")
          << QStringLiteral("el.userData.materialNormal = material;");
    // These lines move and scale `el`, so they have to follow the line that creates the mesh.
    lines << VrSkinElementResizable::getInitCreateCode();
    const auto state = [&](const QByteArray &svg, const QString &variable, const QString &suffix,
                           const QString &member) {
        // An absent state leaves its userData member undefined.
        if (svg.isEmpty())
            return;
        lines << texture(svg, variable, suffix)
              << QStringLiteral("el.userData.%1 = new THREE.MeshBasicMaterial( {map: %2, side: THREE.DoubleSide, "
                                "transparent: true} );")
                     .arg(member, variable)
              << QStringLiteral("el.userData.%1.name = '").arg(member) + id + QLatin1Char('_') + member +
                     QStringLiteral("';");
    };
    state(e->overSvg, QStringLiteral("textureOver"), QStringLiteral("__o"), QStringLiteral("materialOver"));
    state(e->activeSvg, QStringLiteral("textureActive"), QStringLiteral("__a"), QStringLiteral("materialActive"));
    return lines;
}

void VrSkinElementSvg::getEvents()
{
    VrSkinElementResizable::getEvents();
    const auto *e = dynamic_cast<const SkinElementSvg *>(element.data());
    if (e)
        VrSkinElementButton::stateEvents(this, !e->overSvg.isEmpty(), !e->activeSvg.isEmpty());
}
