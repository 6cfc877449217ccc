/*
 * Builds JavaScript source lines that place a sized element's three.js object and create its
 * surface geometry. The placement lines act on the script variable `el`, so the object has to be
 * created before they run. Image geometry is a plane, or a shape path once a corner radius is set,
 * and either way it ends up in the variable `geometry`. The shape lines read the script variables
 * `width` and `height`, which must be assigned first. Radii are divided by 100 on their way from
 * pixels to VR units.
 */
#include "vrskinelements/vrskinelementresizable.h"

#include "skin/elements/skinelementresizable.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

VrSkinElementResizable::~VrSkinElementResizable() = default;

QStringList VrSkinElementResizable::getInitCreateCode()
{
    // Without an element there is nothing to place, so not even the base lines are returned.
    if (!element)
        return {};
    const SkinElement &e = *element;
    const VrRectangle r = getVrRectangle();
    // The offset goes into the translation and also into curScaleOffX and curScaleOffY, so the
    // script knows how much of the position comes from the scale.
    const QPointF offset = getVrOffsetForScale();
    const QString sx = f2(double(e.scaleX));
    const QString sy = f2(double(e.scaleY));
    QStringList lines;
    // translateX and translateY move the object relative to where it is and along its own axes, so
    // these lines give the intended place only on a new, unrotated object and must run once. The
    // position is in VR units, while userData.width and userData.height keep the element's own
    // size in pixels.
    lines << QStringLiteral("el.translateX(") + g6(r.x + offset.x()) + QStringLiteral(");")
          << QStringLiteral("el.translateY(") + g6(r.y + offset.y()) + QStringLiteral(");")
          << QStringLiteral("el.scale.set(%1, %2, 1.0);").arg(sx, sy)
          << QStringLiteral("el.userData.width = ") + g6(double(e.w())) + QLatin1Char(';')
          << QStringLiteral("el.userData.height = ") + g6(double(e.h())) + QLatin1Char(';')
          << QStringLiteral("el.userData.scale = {x: %1, y: %2, z: 1.0};").arg(sx, sy)
          << QStringLiteral("el.userData.curScaleOffX = ") + g6(offset.x()) + QLatin1Char(';')
          << QStringLiteral("el.userData.curScaleOffY = ") + g6(offset.y()) + QLatin1Char(';');
    lines << VrSkinElement::getInitCreateCode();
    return lines;
}

QStringList VrSkinElementResizable::getImageGeometryCreateCode()
{
    if (!element)
        return {};
    const VrRectangle r = getVrRectangle();
    int radii[4] = { 0, 0, 0, 0 };
    // An element that is not a sized one keeps four zero radii and gets the plane. A split list
    // with fewer than four entries yields 0 for the rest.
    if (const auto *sized = dynamic_cast<const SkinElementResizable *>(element.data())) {
        for (int i = 0; i < 4; ++i)
            radii[i] =
                sized->splitImageBorderRadius ? sized->imageBorderRadiusSplitValues.value(i) : sized->imageBorderRadius;
    }
    // One corner of at least one pixel is enough: radii 0, 0, 8, 0 give the shape, while 0 and -1
    // throughout give the plane.
    bool rounded = false;
    for (int radius : radii)
        rounded = rounded || radius >= 1;
    if (!rounded)
        return { QStringLiteral("geometry = new THREE.PlaneBufferGeometry(") + g6(r.width) + QStringLiteral(", ") +
                     g6(r.height) + QStringLiteral(", 5, 5 );"),
                 QStringLiteral("geometry.name = '") + encodeJson(element->id) + QStringLiteral("_geometry';") };
    // An unset split radius (-1) is a sharp corner.
    const auto vr = [](int radius) { return float(qMax(radius, 0)) / 100; };
    // The corners go clockwise from the top left, and this order must match the parameters. A
    // radius of 12 pixels arrives as 0.12.
    return getRoundedRectGeometryCreateCode(float(r.width), float(r.height), vr(radii[0]), vr(radii[1]), vr(radii[2]),
                                            vr(radii[3]));
}

QStringList VrSkinElementResizable::getRoundedRectGeometryCreateCode(float width, float height, float topLeft,
                                                                     float topRight, float bottomRight,
                                                                     float bottomLeft)
{
    // The outline refers to width and height by name, not by value. A script that works out its
    // size at run time can assign them itself and use the Internal variant's lines.
    QStringList lines{ QStringLiteral("width = ") + g6(double(width)) + QLatin1Char(';'),
                       QStringLiteral("height = ") + g6(double(height)) + QLatin1Char(';') };
    lines << getRoundedRectGeometryCreateCodeInternal(topLeft, topRight, bottomRight, bottomLeft);
    return lines;
}

QStringList VrSkinElementResizable::getRoundedRectGeometryCreateCodeInternal(float topLeft, float topRight,
                                                                             float bottomRight, float bottomLeft)
{
    const QString id = element ? encodeJson(element->id) : QString();
    QStringList lines{ QStringLiteral("roundedRectShape = new THREE.Shape();") };
    lines << getRoundedRectInnerShape(QStringLiteral("roundedRectShape"), topLeft, topRight, bottomRight, bottomLeft);
    // ShapeGeometry uses the raw x and y as texture coordinates, which for a centred outline run
    // from minus half the size to plus half. The loop maps them to 0 to 1: with a width of 2, x =
    // -1 becomes 0 and x = 0.5 becomes 0.75. Width and height must not be zero, since the ranges
    // are divisors.
    lines << QStringLiteral("geometry = new THREE.ShapeGeometry(roundedRectShape);")
          << QStringLiteral("geometry.name = '") + id + QStringLiteral("_geometry';")
          << QStringLiteral("geometry.computeBoundingBox();") << QStringLiteral("var min = geometry.boundingBox.min;")
          << QStringLiteral("var max = geometry.boundingBox.max;")
          << QStringLiteral("var offset = new THREE.Vector2(0 - min.x, 0 - min.y);")
          << QStringLiteral("var range = new THREE.Vector2(max.x - min.x, max.y - min.y);")
          << QStringLiteral("var vertexPositions = geometry.getAttribute('position');")
          << QStringLiteral("var vertexUVs = geometry.getAttribute('uv');")
          << QStringLiteral("for (var i = 0; i < vertexPositions.count; i++) {")
          << QStringLiteral("\tvar v1 = vertexPositions.getX(i);")
          << QStringLiteral("\tvar v2 = vertexPositions.getY(i);")
          << QStringLiteral("\tvertexUVs.setX(i, (v1 + offset.x) / range.x);")
          << QStringLiteral("\tvertexUVs.setY(i, (v2 + offset.y) / range.y);") << QStringLiteral("}")
          << QStringLiteral("geometry.uvsNeedUpdate = true;");
    return lines;
}

QStringList VrSkinElementResizable::getRoundedRectInnerShape(const QString &name, float topLeft, float topRight,
                                                             float bottomRight, float bottomLeft)
{
    const auto g = [](float v) { return g6(double(v)); };
    QStringList lines;
    // The outline is centred on the origin with y pointing up. With a width of 2, a height of 1
    // and a top-left radius of 0.1 it starts at (-0.9, 0.5).
    lines << name + QStringLiteral(".moveTo((-width / 2.0) + ") + g(topLeft) + QStringLiteral(", (height / 2.0));")
          << name + QStringLiteral(".lineTo((width / 2.0) - ") + g(topRight) + QStringLiteral(", (height / 2.0));");
    // The curve's control point is the rectangle's corner itself. With radius 0 the line before
    // has already ended there, so no curve is needed.
    if (topRight > 0)
        lines << name +
                     QStringLiteral(
                         ".quadraticCurveTo((width / 2.0), (height / 2.0), (width / 2.0), (height / 2.0) - ") +
                     g(topRight) + QStringLiteral(");");
    lines << name + QStringLiteral(".lineTo((width / 2.0), (-height / 2.0) + ") + g(bottomRight) + QStringLiteral(");");
    if (bottomRight > 0)
        lines << name + QStringLiteral(".quadraticCurveTo((width / 2.0), (-height / 2.0), (width / 2.0) - ") +
                     g(bottomRight) + QStringLiteral(", (-height / 2.0));");
    lines << name + QStringLiteral(".lineTo((-width / 2.0) + ") + g(bottomLeft) + QStringLiteral(", (-height / 2.0));");
    if (bottomLeft > 0)
        lines << name +
                     QStringLiteral(
                         ".quadraticCurveTo((-width / 2.0), (-height / 2.0), (-width / 2.0), (-height / 2.0) + ") +
                     g(bottomLeft) + QStringLiteral(");");
    lines << name + QStringLiteral(".lineTo((-width / 2.0), (height / 2.0) - ") + g(topLeft) + QStringLiteral(");");
    // This curve ends at the starting point of moveTo and closes the outline; with a sharp corner
    // the last line has already reached it.
    if (topLeft > 0)
        lines << name + QStringLiteral(".quadraticCurveTo((-width / 2.0), (height / 2.0), (-width / 2.0) + ") +
                     g(topLeft) + QStringLiteral(", (height / 2.0));");
    return lines;
}
