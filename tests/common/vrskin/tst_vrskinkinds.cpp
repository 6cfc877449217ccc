// The VR generators of the element kinds a viewer sees: rectangles, texts, images, buttons,
// SVG graphics, external pictures and videos, and the kinds that add nothing.
#include "support/skinscriptfixtures.h"

#include "vrskin/vrskin.h"
#include "vrskin/vrskinbase.h"
#include "vrskinelements/vrskinelement.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Setup = std::function<QSharedPointer<SkinElement>(const QSharedPointer<Skin> &)>;

// The generator of the skin's elements, their scopes made.
std::unique_ptr<VrSkin> generatorOf(const QSharedPointer<Skin> &skin, const QString &folder = QStringLiteral("images"))
{
    auto vr = std::make_unique<VrSkin>(skin, folder, false);
    vr->createSkinElements();
    return vr;
}

VrSkinElement *of(VrSkin &vr, const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<VrSkinElement *>(vr.jsElement(element.data()));
}

template <typename T> QSharedPointer<T> box(const QSharedPointer<Skin> &skin, float w, float h, int border = 0)
{
    auto e = addNew<T>(skin, skin->root, QStringLiteral("e"));
    auto *r = static_cast<T *>(e.data());
    r->width = w;
    r->height = h;
    if constexpr (std::is_base_of_v<SkinElementAbstractRectangle, T>)
        r->m_borderWidth = border;
    return e.template staticCast<T>();
}

// The lines of expected, each found after the one before; the first missing one otherwise.
QString missingInOrder(const QStringList &lines, const QStringList &expected)
{
    int at = 0;
    for (const QString &line : expected) {
        at = int(lines.indexOf(line, at));
        if (at < 0)
            return line;
        ++at;
    }
    return {};
}

QString forbiddenFound(const QStringList &lines, const QStringList &forbidden)
{
    for (const QString &part : forbidden)
        for (const QString &line : lines)
            if (line.contains(part))
                return line;
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestVrSkinKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void rectangleLines_data();
    void rectangleLines();
};

void TestVrSkinKinds::rectangleLines_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("forbidden");

    QTest::newRow("filled plane")
        << Setup([](const QSharedPointer<Skin> &skin) {
               auto r = box<SkinElementRectangle>(skin, 200, 100);
               r->backgroundColor = QColor(255, 0, 0, 128);
               return r;
           })
        << QStringList{ "geometry = new THREE.PlaneBufferGeometry(2, 1, 5, 5 );",
                        "geometry.name = 'e_geometry';",
                        "material = new THREE.MeshBasicMaterial( { color: new "
                        "THREE.Color('rgba(255,0,0,0.501961)').convertSRGBToLinear(), side : THREE.DoubleSide, "
                        "transparent : true } ); ",
                        "material.name = 'e_material';",
                        "el = new THREE.Mesh( geometry, material );",
                        "el.userData.backgroundColorAlpha = 0.501961;",
                        "el.userData.borderColorAlpha = 1;",
                        "el.userData.setOpacityInternal = function(v) {",
                        "\tme._e.material.opacity = v * me._e.userData.backgroundColorAlpha;",
                        "\tif (me._e.userData.zvSubElement) {",
                        "\t\tme._e.userData.zvSubElement.material.opacity = v",
                        "\t\tme._e.userData.zvSubElement.visible = (v>0 && me._e.userData.visible);",
                        "\t}",
                        "\tme._e.visible = (v>0 && me._e.userData.visible);",
                        "}",
                        "el.userData.setBackgroundColor = function(v) {",
                        "\tme._e.material.color = v;",
                        "}",
                        "el.userData.setBackgroundColorAlpha = function(v) {",
                        "\tme._e.userData.backgroundColorAlpha = v;",
                        "\tme._e.userData.setOpacity(me._e.userData.opacity);",
                        "}",
                        "me._e = el;" }
        << QStringList{ "borderShape", "setBorderColor", "el = new THREE.Group();", "roundedRectShape" };

    QTest::newRow("rounded with border")
        << Setup([](const QSharedPointer<Skin> &skin) {
               auto r = box<SkinElementRectangle>(skin, 100, 50, 4);
               r->borderRadius = 20;
               r->borderColor = QColor(0, 0, 255);
               return r;
           })
        << QStringList{ "width = 1;",
                        "height = 0.5;",
                        "roundedRectShape = new THREE.Shape();",
                        "roundedRectShape.moveTo((-width / 2.0) + 0.16, (height / 2.0));",
                        "roundedRectShape.lineTo((width / 2.0) - 0.16, (height / 2.0));",
                        "el = new THREE.Mesh( geometry, material );",
                        "width = 1;",
                        "height = 0.5;",
                        "borderShape = new THREE.Shape();",
                        "borderShape.moveTo((-width / 2.0) - 0.04 + 0.2, (height / 2.0) + 0.04);",
                        "borderShape.lineTo((width / 2.0) + 0.04 - 0.2, (height / 2.0) + 0.04);",
                        "borderShape.quadraticCurveTo((width / 2.0) + 0.04, (height / 2.0) + 0.04, (width / 2.0) + "
                        "0.04, (height / 2.0) + 0.04 - 0.2);",
                        "borderShape.lineTo((width / 2.0) + 0.04, (-height / 2.0) - 0.04 + 0.2);",
                        "borderShape.quadraticCurveTo((width / 2.0) + 0.04, (-height / 2.0) - 0.04, (width / 2.0) + "
                        "0.04 - 0.2, (-height / 2.0) - 0.04);",
                        "borderShape.lineTo((-width / 2.0) - 0.04 + 0.2, (-height / 2.0) - 0.04);",
                        "borderShape.quadraticCurveTo((-width / 2.0) - 0.04, (-height / 2.0) - 0.04, (-width / 2.0) - "
                        "0.04, (-height / 2.0) - 0.04 + 0.2);",
                        "borderShape.lineTo((-width / 2.0) - 0.04, (height / 2.0) + 0.04 - 0.2);",
                        "borderShape.quadraticCurveTo((-width / 2.0) - 0.04, (height / 2.0) + 0.04, (-width / 2.0) - "
                        "0.04 + 0.2, (height / 2.0) + 0.04);",
                        "innerShape = new THREE.Path();",
                        "innerShape.moveTo((-width / 2.0) + 0.16, (height / 2.0));",
                        "innerShape.lineTo((width / 2.0) - 0.16, (height / 2.0));",
                        "borderShape.holes.push(innerShape);",
                        "borderGeometry = new THREE.ShapeGeometry(borderShape);",
                        "borderGeometry.name = 'e_borderGeometry';",
                        "borderMaterial = new THREE.MeshBasicMaterial( {color: new "
                        "THREE.Color('rgba(0,0,255,1)').convertSRGBToLinear() , side: THREE.DoubleSide, transparent: "
                        "true } );",
                        "borderMaterial.name = 'e_borderMaterial';",
                        "el.userData.border = new THREE.Mesh( borderGeometry, borderMaterial );",
                        "el.userData.border.name = 'e_borderMesh';",
                        "el.add(el.userData.border);",
                        "\tme._e.material.opacity = v * me._e.userData.backgroundColorAlpha;",
                        "\tme._e.userData.border.material.opacity = v * me._e.userData.borderColorAlpha;",
                        "el.userData.setBorderColor = function(v) {",
                        "\tme._e.userData.border.material.color = v;",
                        "}",
                        "el.userData.setBorderColorAlpha = function(v) {",
                        "\tme._e.userData.borderColorAlpha = v;",
                        "\tme._e.userData.setOpacity(me._e.userData.opacity);",
                        "}" }
        << QStringList{ "PlaneBufferGeometry" };

    QTest::newRow("radius limited")
        << Setup([](const QSharedPointer<Skin> &skin) {
               auto r = box<SkinElementRectangle>(skin, 100, 50, 4);
               r->borderRadius = 40;
               return r;
           })
        << QStringList{ "roundedRectShape.moveTo((-width / 2.0) + 0.21, (height / 2.0));",
                        "borderShape.moveTo((-width / 2.0) - 0.04 + 0.25, (height / 2.0) + 0.04);",
                        "innerShape.moveTo((-width / 2.0) + 0.21, (height / 2.0));" }
        << QStringList{ "0.36", "0.4," };

    QTest::newRow("radius limited, no border") << Setup([](const QSharedPointer<Skin> &skin) {
        auto r = box<SkinElementRectangle>(skin, 100, 50);
        r->borderRadius = 40;
        return r;
    }) << QStringList{ "roundedRectShape.moveTo((-width / 2.0) + 0.25, (height / 2.0));" }
                                               << QStringList{ "borderShape", "setBorderColor" };

    QTest::newRow("split radii")
        << Setup([](const QSharedPointer<Skin> &skin) {
               auto r = box<SkinElementRectangle>(skin, 100, 50, 2);
               r->splitBorderRadius = true;
               r->borderRadiusSplitValues = { 10, 0, 0, 0 };
               return r;
           })
        << QStringList{ "borderShape.moveTo((-width / 2.0) - 0.02 + 0.1, (height / 2.0) + 0.02);",
                        "borderShape.lineTo((width / 2.0) + 0.02 - 0, (height / 2.0) + 0.02);",
                        "borderShape.lineTo((width / 2.0) + 0.02, (-height / 2.0) - 0.02 + 0);",
                        "borderShape.quadraticCurveTo((-width / 2.0) - 0.02, (height / 2.0) + 0.02, (-width / 2.0) - "
                        "0.02 + 0.1, (height / 2.0) + 0.02);",
                        "innerShape.moveTo((-width / 2.0) + 0.08, (height / 2.0));",
                        "innerShape.lineTo((width / 2.0) - 0, (height / 2.0));",
                        "innerShape.lineTo((-width / 2.0), (height / 2.0) - 0.08);",
                        "innerShape.quadraticCurveTo((-width / 2.0), (height / 2.0), (-width / 2.0) + 0.08, (height / "
                        "2.0));" }
        << QStringList{ "borderShape.quadraticCurveTo((width", "innerShape.quadraticCurveTo((width",
                        "innerShape.quadraticCurveTo((-width / 2.0), (-height" };

    QTest::newRow("border on top only")
        << Setup([](const QSharedPointer<Skin> &skin) {
               auto r = box<SkinElementRectangle>(skin, 100, 50, 1);
               r->splitBorderWidth = true;
               r->borderWidthSplitValues = { 3, 0, 0, 0 };
               return r;
           })
        << QStringList{ "borderShape.moveTo((-width / 2.0) - 0 + 0, (height / 2.0) + 0.03);",
                        "borderShape.lineTo((width / 2.0) + 0 - 0, (height / 2.0) + 0.03);",
                        "borderShape.lineTo((width / 2.0) + 0, (-height / 2.0) - 0 + 0);",
                        "innerShape.moveTo((-width / 2.0), (height / 2.0));",
                        "innerShape.lineTo((width / 2.0), (height / 2.0));",
                        "innerShape.lineTo((width / 2.0), (-height / 2.0));",
                        "innerShape.lineTo((-width / 2.0), (-height / 2.0));",
                        "\tme._e.userData.border.material.opacity = v * me._e.userData.borderColorAlpha;",
                        "el.userData.setBorderColor = function(v) {",
                        "el.userData.setBorderColorAlpha = function(v) {" }
        << QStringList{ "quadraticCurveTo" };

    QTest::newRow("text without background")
        << Setup([](const QSharedPointer<Skin> &skin) {
               auto t = box<SkinElementText>(skin, 100, 50);
               t->backgroundEnabled = false;
               return t;
           })
        << QStringList{ "geometry = new THREE.PlaneBufferGeometry(1, 0.5, 5, 5 );",
                        "material = new THREE.MeshBasicMaterial( {side : THREE.DoubleSide, transparent : true } ); ",
                        "el = new THREE.Mesh( geometry, material );",
                        "el.userData.setOpacityInternal = function(v) {",
                        "\tme._e.material.opacity = v;",
                        "\tif (me._e.userData.hasScrollbar) {",
                        "\t\tme._e.userData.scrollbar.material.opacity = v;",
                        "\t\tme._e.userData.scrollbarBg.material.opacity = v;",
                        "\t}",
                        "\tif (me._e.userData.zvSubElement) {" }
        << QStringList{ "el = new THREE.Group();", "color: new THREE.Color", "userData.backgroundColorAlpha;" };

    QTest::newRow("external without fill or border")
        << Setup([](const QSharedPointer<Skin> &skin) {
               auto x = box<SkinElementExternal>(skin, 100, 50);
               x->backgroundEnabled = false;
               return x;
           })
        << QStringList{ "el = new THREE.Group();",
                        "el.userData.backgroundColorAlpha = 1;",
                        "el.userData.borderColorAlpha = 1;",
                        "el.userData.setOpacityInternal = function(v) {",
                        "\tif (me._e.userData.zvSubElement) {",
                        "\t\tme._e.userData.zvSubElement.material.opacity = v",
                        "\tme._e.visible = (v>0 && me._e.userData.visible);",
                        "}" }
        << QStringList{ "setBackgroundColor", "setBorderColor", "material.opacity = v *", "new THREE.Mesh( geometry" };

    // Neither filled nor bordered: a group whose visibility follows its opacity.
    QTest::newRow("bare rectangle") << Setup([](const QSharedPointer<Skin> &skin) {
        auto r = box<SkinElementRectangle>(skin, 100, 50);
        r->backgroundEnabled = false;
        return r;
    })
                                    << QStringList{ "el = new THREE.Group();",
                                                    "el.userData.setOpacityInternal = function(v) {",
                                                    "\tme._e.visible = (v>0 && me._e.userData.visible);", "}",
                                                    "me._e = el;" }
                                    << QStringList{ "backgroundColorAlpha", "material", "zvSubElement" };
}

void TestVrSkinKinds::rectangleLines()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, forbidden);
    QSharedPointer<Skin> skin = newSkin();
    const QSharedPointer<SkinElement> element = setup(skin);
    const auto vr = generatorOf(skin);
    QCOMPARE(element->uid, QStringLiteral("e"));
    const QStringList lines = of(*vr, element)->getInitCode();
    QCOMPARE(missingInOrder(lines, expected), QString());
    QCOMPARE(forbiddenFound(lines, forbidden), QString());
    // The object is made once, by the kind itself.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^el = new "))).size(), 1);
}

QTEST_GUILESS_MAIN(TestVrSkinKinds)
#include "tst_vrskinkinds.moc"
