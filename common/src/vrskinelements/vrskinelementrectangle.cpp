/*
 * Writes the script lines for a box: a mesh when it has a fill, otherwise a group, with an
 * optional border and the functions that fade and recolour them. isFilled() and hasBorder() decide
 * which script objects exist, and the creation lines and the property functions both ask them, so
 * the functions touch only what was created. Sizes come in pixels and go out divided by 100.
 * Derived elements append their own lines to those made here.
 */
#include "vrskinelements/vrskinelementrectangle.h"

#include "config/zvelementvocabulary.h"
#include "skin/elements/skinelementrectangle.h"
#include "skinscript/actions/actioncodehelpers.h"
#include "text/zvtexttools.h"

#include <algorithm>

VrSkinElementRectangle::~VrSkinElementRectangle() = default;

bool VrSkinElementRectangle::createsOwnObject() const { return true; }

// A text counts as filled even with its background off, since it needs a mesh to carry its texture
// and the opacity function sets its material.
bool VrSkinElementRectangle::isFilled() const
{
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    return box && (box->backgroundEnabled || box->elementType() == ElementTypeText);
}

// One side with a width is enough; the border lines get all four widths, zeros included.
bool VrSkinElementRectangle::hasBorder() const
{
    if (!element)
        return false;
    return element->borderWidthTop() > 0 || element->borderWidthRight() > 0 || element->borderWidthBottom() > 0 ||
           element->borderWidthLeft() > 0;
}

// The radii are in pixels and run from the top left corner clockwise. The table of adjacent
// borders in getInitCreateCode() relies on this order.
QList<int> VrSkinElementRectangle::cornerRadii() const
{
    const auto *box = dynamic_cast<const SkinElementRectangle *>(element.data());
    if (!box)
        return { 0, 0, 0, 0 };
    QList<int> radii;
    // An unset split radius (-1) is a sharp corner.
    for (int i = 0; i < 4; ++i)
        radii << qMax(0, box->splitBorderRadius ? box->borderRadiusSplitValues.value(i) : box->borderRadius);
    return radii;
}

bool VrSkinElementRectangle::hasRoundedCorners() const
{
    const QList<int> radii = cornerRadii();
    return std::any_of(radii.begin(), radii.end(), [](int r) { return r > 0; });
}

QStringList VrSkinElementRectangle::getInitCreateCode()
{
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    if (!box)
        return {};
    const double w = double(box->w());
    const double h = double(box->h());
    // Half the shorter side in VR units, the largest radius a corner can have: 300 x 100 pixels
    // give 0.5.
    const double m = qMin(w / 200, h / 200);
    const QString id = encodeJson(box->id);
    const QList<int> radii = cornerRadii();
    const bool rounded = hasRoundedCorners();
    const bool border = hasBorder();
    const bool text = box->elementType() == ElementTypeText;
    const bool external = box->elementType() == ElementTypeExternal;
    // Top, right, bottom, left.
    const double widths[4] = { double(box->borderWidthTop()), double(box->borderWidthRight()),
                               double(box->borderWidthBottom()), double(box->borderWidthLeft()) };

    QStringList lines;
    if (isFilled()) {
        if (rounded) {
            // The fill lies inside the border: each corner shrinks by the mean of its two borders.
            static const int adjacent[4][2] = { { 0, 3 }, { 0, 1 }, { 1, 2 }, { 3, 2 } };
            float fill[4];
            for (int i = 0; i < 4; ++i) {
                // Dividing by 200 takes the mean and converts to units at once. A radius of 20
                // between borders of 10 and 6 gives 0.2 - 0.08 = 0.12; a radius of 5 would fall
                // below zero and becomes a sharp corner.
                const double a = (widths[adjacent[i][0]] + widths[adjacent[i][1]]) / 200;
                fill[i] = float(qMin(qMax(0.0, radii[i] / 100.0 - a), m - a));
            }
            lines << getRoundedRectGeometryCreateCode(float(w / 100), float(h / 100), fill[0], fill[1], fill[2],
                                                      fill[3]);
        } else {
            lines << QStringLiteral("geometry = new THREE.PlaneBufferGeometry(") + g6(w / 100) + QStringLiteral(", ") +
                         g6(h / 100) + QStringLiteral(", 5, 5 );")
                  << QStringLiteral("geometry.name = '") + id + QStringLiteral("_geometry';");
        }
        // A text paints its background into its texture.
        const QString colour = text ? QString()
                                    : QStringLiteral(" color: new THREE.Color('") + cssRgbaColor(box->backgroundColor) +
                                          QStringLiteral("').convertSRGBToLinear(), ");
        // The transparent flag is what lets the opacity function fade the mesh; three.js does not
        // blend a material without it.
        lines << QStringLiteral("material = new THREE.MeshBasicMaterial( {") + colour +
                     QStringLiteral("side : THREE.DoubleSide, transparent : true } ); ")
              << QStringLiteral("material.name = '") + id + QStringLiteral("_material';")
              << QStringLiteral("el = new THREE.Mesh( geometry, material );");
    } else {
        lines << QStringLiteral("el = new THREE.Group();");
    }
    if (border) {
        // The border uses the full outer radius, only capped at half the shorter side: 80 pixels
        // on a 300 x 100 box give 0.5, not 0.8.
        const auto outer = [&](int radius) { return float(qMin(radius / 100.0, m)); };
        // The border call gets only widths and radii, so the box size reaches its lines through
        // these two script variables.
        lines << QStringLiteral("width = ") + g6(w / 100) + QLatin1Char(';')
              << QStringLiteral("height = ") + g6(h / 100) + QLatin1Char(';');
        lines << getRectBorderCreateCode(float(widths[0] / 100), float(widths[1] / 100), float(widths[2] / 100),
                                         float(widths[3] / 100), rounded, outer(radii[0]), outer(radii[1]),
                                         outer(radii[2]), outer(radii[3]));
    }
    // An external element may be a bare group itself, but its picture mesh still has to fade, so
    // it needs the full functions too.
    if (border || isFilled() || external) {
        lines << getMaterialPropertiesFunctions();
    } else {
        // A bare group: nothing to fade, only its visibility follows the opacity.
        lines << QStringLiteral("el.userData.setOpacityInternal = function(v) {")
              << QStringLiteral("\t%1.visible = (v>0 && %1.userData.visible);").arg(objectName())
              << QStringLiteral("}");
    }
    // Comes last because the base class's lines work on el, which must exist by then.
    lines << VrSkinElementResizable::getInitCreateCode();
    return lines;
}

QStringList VrSkinElementRectangle::getMaterialPropertiesFunctions()
{
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    if (!box)
        return {};
    const QString n = objectName();
    const bool text = box->elementType() == ElementTypeText;
    const bool filled = isFilled();
    const bool border = hasBorder();
    // The colours' own alphas are kept apart from the element's opacity and multiplied in on each
    // change. With an alpha of 0.4 and an opacity of 0.5 the material gets 0.2, and fading back to
    // 1 restores 0.4.
    QStringList lines{
        QStringLiteral("el.userData.backgroundColorAlpha = ") + g6(box->backgroundColor.alphaF()) + QLatin1Char(';'),
        QStringLiteral("el.userData.borderColorAlpha = ") + g6(box->borderColor.alphaF()) + QLatin1Char(';'),
        QStringLiteral("el.userData.setOpacityInternal = function(v) {")
    };
    if (text) {
        // The text's background alpha is painted into its texture.
        lines << QStringLiteral("\t%1.material.opacity = v;").arg(n)
              << QStringLiteral("\tif (%1.userData.hasScrollbar) {").arg(n)
              << QStringLiteral("\t\t%1.userData.scrollbar.material.opacity = v;").arg(n)
              << QStringLiteral("\t\t%1.userData.scrollbarBg.material.opacity = v;").arg(n) << QStringLiteral("\t}");
    } else if (filled) {
        lines << QStringLiteral("\t%1.material.opacity = v * %1.userData.backgroundColorAlpha;").arg(n);
    }
    if (border)
        lines << QStringLiteral("\t%1.userData.border.material.opacity = v * %1.userData.borderColorAlpha;").arg(n);
    // The sub-element is looked up when the function runs, because it is created after these lines
    // and not every box has one. An opacity of 0 hides the objects, and a positive one shows them
    // only if userData.visible allows it, so a fade cannot reveal a hidden element.
    lines << QStringLiteral("\tif (%1.userData.zvSubElement) {").arg(n)
          << QStringLiteral("\t\t%1.userData.zvSubElement.material.opacity = v").arg(n)
          << QStringLiteral("\t\t%1.userData.zvSubElement.visible = (v>0 && %1.userData.visible);").arg(n)
          << QStringLiteral("\t}") << QStringLiteral("\t%1.visible = (v>0 && %1.userData.visible);").arg(n)
          << QStringLiteral("}");
    // A colour setter, and an alpha setter that re-applies the element's opacity.
    const auto setters = [&](const QString &part, const QString &material, const QString &alpha) {
        // The colour setter puts v straight into the material, so v must be a THREE.Color and not
        // a string. The alpha setter stores its value and goes through setOpacity: an alpha of 0.5
        // on a plain filled box at opacity 0.8 gives 0.4.
        lines << QStringLiteral("el.userData.set%1 = function(v) {").arg(part)
              << QStringLiteral("\t%1.%2.color = v;").arg(n, material) << QStringLiteral("}")
              << QStringLiteral("el.userData.set%1Alpha = function(v) {").arg(part)
              << QStringLiteral("\t%1.userData.%2 = v;").arg(n, alpha)
              << QStringLiteral("\t%1.userData.setOpacity(%1.userData.opacity);").arg(n) << QStringLiteral("}");
    };
    // Setters exist only for parts that were created; a group without a fill has no material to
    // recolour.
    if (filled)
        setters(QStringLiteral("BackgroundColor"), QStringLiteral("material"), QStringLiteral("backgroundColorAlpha"));
    if (border)
        setters(QStringLiteral("BorderColor"), QStringLiteral("userData.border.material"),
                QStringLiteral("borderColorAlpha"));
    return lines;
}
