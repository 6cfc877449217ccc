/*
 * Writes the script lines for a rectangle's border: a flat mesh with a hole where the content
 * lies, added as a child of `el`. The outline is built as text expressions over the script's
 * `width` and `height`, so both must hold the content size, and `el` the element's object, before
 * these lines run. The size and border overrides feed the shared placement code with pixel values,
 * while the frame itself takes widths and radii in VR units.
 */
#include "vrskinelements/vrskinelementabstractrectangle.h"

#include "skin/elements/skinelementabstractrectangle.h"
#include "skinscript/actions/actioncodehelpers.h"
#include "text/zvtexttools.h"

VrSkinElementAbstractRectangle::~VrSkinElementAbstractRectangle() = default;

// Calls the JsSkinElement version by name, so an override in between does not apply.
// getVrRectangle takes its width and height from this result.
QRect VrSkinElementAbstractRectangle::getRectangle() { return JsSkinElement::getRectangle(); }

int VrSkinElementAbstractRectangle::getBorder()
{
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    return box ? box->borderWidth() : 0;
}

// `rounded` governs the hole alone; the outer corners follow their radii either way. An element
// that is not a rectangle kind gets no lines.
QStringList VrSkinElementAbstractRectangle::getRectBorderCreateCode(float top, float right, float bottom, float left,
                                                                    bool rounded, float topLeft, float topRight,
                                                                    float bottomRight, float bottomLeft)
{
    const auto *box = dynamic_cast<const SkinElementAbstractRectangle *>(element.data());
    if (!box)
        return {};
    const auto g = [](float v) { return g6(double(v)); };
    const QString t = g(top), r = g(right), b = g(bottom), l = g(left);
    const QString tl = g(topLeft), tr = g(topRight), br = g(bottomRight), bl = g(bottomLeft);
    const QString id = encodeJson(box->id);
    // The outer outline: the element's box grown by the border widths, clockwise from the top edge.
    const QString west = QStringLiteral("(-width / 2.0) - ") + l;
    // Each edge is a piece of script, not a number: with width 4 and a right border of 0.05 it
    // evaluates to 2.05.
    const QString east = QStringLiteral("(width / 2.0) + ") + r;
    const QString north = QStringLiteral("(height / 2.0) + ") + t;
    const QString south = QStringLiteral("(-height / 2.0) - ") + b;
    QStringList lines{ QStringLiteral("borderShape = new THREE.Shape();") };
    lines << QStringLiteral("borderShape.moveTo(%1 + %2, %3);").arg(west, tl, north)
          << QStringLiteral("borderShape.lineTo(%1 - %2, %3);").arg(east, tr, north);
    // The line before stops one radius short of the corner, and the curve uses the sharp corner as
    // its control point. With east 2.05, north 1.05 and radius 0.2 it runs from (1.85, 1.05) to
    // (2.05, 0.85). At radius 0 the line already ends on the corner and no curve is needed.
    if (topRight > 0)
        lines << QStringLiteral("borderShape.quadraticCurveTo(%1, %2, %1, %2 - %3);").arg(east, north, tr);
    lines << QStringLiteral("borderShape.lineTo(%1, %2 + %3);").arg(east, south, br);
    if (bottomRight > 0)
        lines << QStringLiteral("borderShape.quadraticCurveTo(%1, %2, %1 - %3, %2);").arg(east, south, br);
    lines << QStringLiteral("borderShape.lineTo(%1 + %2, %3);").arg(west, bl, south);
    if (bottomLeft > 0)
        lines << QStringLiteral("borderShape.quadraticCurveTo(%1, %2, %1, %2 + %3);").arg(west, south, bl);
    lines << QStringLiteral("borderShape.lineTo(%1, %2 - %3);").arg(west, north, tl);
    if (topLeft > 0)
        lines << QStringLiteral("borderShape.quadraticCurveTo(%1, %2, %1 + %3, %2);").arg(west, north, tl);

    lines << QStringLiteral("innerShape = new THREE.Path();");
    if (rounded) {
        // The hole is the fill's outline, so fill and frame meet without a gap.
        const auto inner = [](float radius, float b1, float b2) { return qMax(0.0f, radius - (b1 + b2) / 2); };
        // Each inner radius is the outer one less the mean of the two borders that meet there, and
        // never below 0: radius 0.2 between widths 0.05 and 0.15 leaves 0.1. The widths must be
        // paired with the corner they touch.
        lines << getRoundedRectInnerShape(QStringLiteral("innerShape"), inner(topLeft, top, left),
                                          inner(topRight, top, right), inner(bottomRight, right, bottom),
                                          inner(bottomLeft, bottom, left));
    } else {
        lines << QStringLiteral("innerShape.moveTo((-width / 2.0), (height / 2.0));")
              << QStringLiteral("innerShape.lineTo((width / 2.0), (height / 2.0));")
              << QStringLiteral("innerShape.lineTo((width / 2.0), (-height / 2.0));")
              << QStringLiteral("innerShape.lineTo((-width / 2.0), (-height / 2.0));");
    }
    // The hole has to be in the shape before ShapeGeometry is made, because the constructor
    // triangulates at once. The material is transparent so that its opacity can take effect. The
    // mesh has no setParentOpacity, so the child loop of the opacity functions skips it;
    // userData.border is the handle for reaching it.
    lines << QStringLiteral("borderShape.holes.push(innerShape);")
          << QStringLiteral("borderGeometry = new THREE.ShapeGeometry(borderShape);")
          << QStringLiteral("borderGeometry.name = '") + id + QStringLiteral("_borderGeometry';")
          << QStringLiteral("borderMaterial = new THREE.MeshBasicMaterial( {color: new THREE.Color('") +
                 cssRgbaColor(box->borderColor) +
                 QStringLiteral("').convertSRGBToLinear() , side: THREE.DoubleSide, transparent: true } );")
          << QStringLiteral("borderMaterial.name = '") + id + QStringLiteral("_borderMaterial';")
          << QStringLiteral("el.userData.border = new THREE.Mesh( borderGeometry, borderMaterial );")
          << QStringLiteral("el.userData.border.name = '") + id + QStringLiteral("_borderMesh';")
          << QStringLiteral("el.add(el.userData.border);");
    return lines;
}
