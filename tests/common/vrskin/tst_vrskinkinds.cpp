// The VR generators of the element kinds a viewer sees: rectangles, texts, images, buttons,
// SVG graphics, external pictures and videos, and the kinds that add nothing.
#include "support/skinscriptfixtures.h"

#include "vrskin/vrskin.h"
#include "vrskin/vrskinbase.h"
#include "vrskinelements/vrskinelement.h"
#include "vrskinelements/vrskinelementexternal.h"
#include "vrskinelements/vrskinelementimage.h"
#include "vrskinelements/vrskinelementsvg.h"
#include "vrskinelements/vrskinelementtext.h"

#include "skinscript/skintext.h"

#include "imagehelpers/zvimagehelpers.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Setup = std::function<QSharedPointer<SkinElement>(const QSharedPointer<Skin> &)>;

// The generator of the skin's elements, their scopes made.
std::unique_ptr<VrSkin> generatorOf(const QSharedPointer<Skin> &skin, const QString &folder = QStringLiteral("images"))
{
    // The callers add their elements to the skin before they call this, and createSkinElements
    // must run before any lookup through of(). The folder ends up in the names of exported picture
    // files, as inlineLimit shows.
    auto vr = std::make_unique<VrSkin>(skin, folder, false);
    vr->createSkinElements();
    return vr;
}

// The element must belong to the skin that vr was built from. dynamic_cast gives null for an
// object of another type, and the tests dereference the result directly. They use the pointer only
// while vr is alive and never delete it.
VrSkinElement *of(VrSkin &vr, const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<VrSkinElement *>(vr.jsElement(element.data()));
}

// Adds one element with the id "e" under the root. That fixed id is why the expected lines can
// spell out me._e and names such as 'e_geometry'. Sizes are in pixels, while the generated
// geometry uses units of 100 pixels, so 200 x 100 becomes 2 x 1.
template <typename T> QSharedPointer<T> box(const QSharedPointer<Skin> &skin, float w, float h, int border = 0)
{
    auto e = addNew<T>(skin, skin->root, QStringLiteral("e"));
    auto *r = static_cast<T *>(e.data());
    r->width = w;
    r->height = h;
    // The branch is dropped at compile time for types that are not derived from
    // SkinElementAbstractRectangle, so these need no m_borderWidth member. A border passed for
    // such a type has no effect.
    if constexpr (std::is_base_of_v<SkinElementAbstractRectangle, T>)
        r->m_borderWidth = border;
    // The template keyword is required because the type of e depends on T; without it the compiler
    // would read the < as a comparison.
    return e.template staticCast<T>();
}

// The lines of expected, each found after the one before; the first missing one otherwise.
QString missingInOrder(const QStringList &lines, const QStringList &expected)
{
    // The position from which the next search starts. It only moves forward, which is what turns a
    // membership test into an order test. An empty expected list passes at once.
    int at = 0;
    for (const QString &line : expected) {
        // The comparison is on whole lines, including tabs and trailing spaces. Lines between two
        // expected ones are allowed, so a row can list just the lines it cares about.
        at = int(lines.indexOf(line, at));
        if (at < 0)
            return line;
        // Steps past the match so that one generated line can't satisfy two expected ones. The row
        // "rounded with border" lists "width = 1;" twice and so needs it twice in the output, once
        // for the fill and once for the border.
        ++at;
    }
    // An empty string means success. The tests compare the result with QString(), so a failure
    // message shows the missing line itself.
    return {};
}

// Unlike missingInOrder, this looks for a part anywhere inside a line, so short fragments such as
// "0.36" or "cutChars" are enough. It returns the whole offending line for the failure message, or
// an empty string if there is none.
QString forbiddenFound(const QStringList &lines, const QStringList &forbidden)
{
    for (const QString &part : forbidden)
        for (const QString &line : lines)
            if (line.contains(part))
                return line;
    return {};
}

// The same size and seed must give the same pixels: inlineLimit builds the picture twice and
// expects equal PNG bytes. Noise also compresses badly, which keeps the 200 x 150 pictures of
// imageFormats above the inline limit. Different seeds keep the button states apart.
QImage noise(int w, int h, quint32 seed = 1) { return noiseImage(w, h, seed); }

// A single filled rectangle that covers the whole graphic. The colour goes into the markup
// unescaped, so pass a plain colour name.
QByteArray svgOf(int w, int h, const char *colour)
{
    // QString::arg replaces every occurrence of the lowest numbered marker, so one width and one
    // height fill both the svg and the rect tag.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
        .arg(w)
        .arg(h)
        .arg(QLatin1String(colour))
        .toUtf8();
}

// The event lines of the element's generator, by key.
QMap<QString, QStringList> eventsOf(VrSkinElement *generator)
{
    // getEvents writes its result into eventCode, so it has to run before the map is read. Events
    // without code have no entry, and callers read them with value(), which then gives an empty
    // list.
    generator->getEvents();
    return generator->eventCode;
}

} // namespace

// Lets QVariant hold the std::function, which addColumn<Setup> and QFETCH depend on. The macro
// specialises a Qt template and therefore has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Setup)

class TestVrSkinKinds : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the first test, so placeholders such as $ap are installed
    // before a row generates code for a text or an address.
    void initTestCase() { installPlaceholders(); }

    // Qt Test pairs a test slot with the slot of the same name plus _data and runs it once for
    // each row added there. Slots without such a partner run once.
    void kindLines_data();
    void kindLines();
    void inlineLimit_data();
    void inlineLimit();
    void base64Pieces_data();
    void base64Pieces();
    void imageFormats_data();
    void imageFormats();
    void stateMaterials_data();
    void stateMaterials();
    void svgRasterSize_data();
    void svgRasterSize();
    void videoLines_data();
    void videoLines();
    void seekbarOrder();
    void placeholdersAddNothing();
    void timerListener_data();
    void timerListener();
};

// Each row holds a function that builds the element, lines that must appear whole and in this
// order, and fragments that must not appear in any line. The element is built later, in kindLines,
// so the row functions must not refer to locals of this method.
void TestVrSkinKinds::kindLines_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("forbidden");

    QTest::newRow("filled plane")
        << Setup([](const QSharedPointer<Skin> &skin) {
               // No border is passed, so the border width is 0 and the border shape, its setters
               // and its material must be missing. Only borderColorAlpha is still written, with
               // its value of 1.
               auto r = box<SkinElementRectangle>(skin, 200, 100);
               // An alpha of 128 becomes 128 / 255 = 0.501961, printed with six significant
               // digits. It appears both in the colour string and in backgroundColorAlpha, by
               // which setOpacityInternal multiplies the element's own opacity.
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
               // The border lies outside the 100 x 50 box: the outer shape starts at half the
               // width plus 0.04, while the inner path follows the edge of the fill and is cut out
               // as a hole.
               auto r = box<SkinElementRectangle>(skin, 100, 50, 4);
               // The radius is that of the outer edge. The border's corners use 20 / 100 = 0.2,
               // and the fill and the hole use what is left inside the border, (20 - 4) / 100 =
               // 0.16, so that the two curves meet without a gap.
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
               // The limit is half the shorter side, 50 / 2 = 25, and the border doesn't add to
               // it. The outer radius becomes 0.25 and the inner one (25 - 4) / 100 = 0.21.
               auto r = box<SkinElementRectangle>(skin, 100, 50, 4);
               // Unlimited, this radius would show up as 0.4 outside and as (40 - 4) / 100 = 0.36
               // inside. These are the two forbidden fragments.
               r->borderRadius = 40;
               return r;
           })
        << QStringList{ "roundedRectShape.moveTo((-width / 2.0) + 0.21, (height / 2.0));",
                        "borderShape.moveTo((-width / 2.0) - 0.04 + 0.25, (height / 2.0) + 0.04);",
                        "innerShape.moveTo((-width / 2.0) + 0.21, (height / 2.0));" }
        << QStringList{ "0.36", "0.4," };

    QTest::newRow("radius limited, no border") << Setup([](const QSharedPointer<Skin> &skin) {
        auto r = box<SkinElementRectangle>(skin, 100, 50);
        // Limited to 25 as in the row before, but with no border to subtract, so the fill itself
        // gets the full 0.25.
        r->borderRadius = 40;
        return r;
    }) << QStringList{ "roundedRectShape.moveTo((-width / 2.0) + 0.25, (height / 2.0));" }
                                               << QStringList{ "borderShape", "setBorderColor" };

    QTest::newRow("split radii")
        << Setup([](const QSharedPointer<Skin> &skin) {
               // With a border of 2 the one rounded corner gets 0.1 outside and (10 - 2) / 100 =
               // 0.08 inside. For the square corners the inner radius stays at 0 and doesn't
               // become -0.02.
               auto r = box<SkinElementRectangle>(skin, 100, 50, 2);
               r->splitBorderRadius = true;
               // The first value is the top left corner, where the outline starts and ends. A
               // corner with radius 0 gets no curve at all, only the lines that meet there, hence
               // the forbidden curves on the right and at the bottom left.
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
               // The common width of 1 must have no influence once splitBorderWidth is set. The
               // offsets are 0.03 at the top and 0 on the other sides, never 0.01.
               auto r = box<SkinElementRectangle>(skin, 100, 50, 1);
               r->splitBorderWidth = true;
               // The first value is the top. One side with a width is enough for the whole border
               // mesh, its opacity line and both border setters to be generated.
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
               // A text keeps its mesh even without a fill, unlike the external element and the
               // bare rectangle below, which become groups. The material then has no colour, and
               // its opacity is v alone instead of v times a background alpha.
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
               // With neither fill nor border the element itself is only a group. Its picture is
               // the child zvSubElement, so the opacity must be passed on to that child's
               // material, and no setters for colours are generated.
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
        // Differs from the external element in that nothing can be nested inside it: there are no
        // zvSubElement lines and no alpha fields, and only the visibility follows the opacity.
        auto r = box<SkinElementRectangle>(skin, 100, 50);
        r->backgroundEnabled = false;
        return r;
    })
                                    << QStringList{ "el = new THREE.Group();",
                                                    "el.userData.setOpacityInternal = function(v) {",
                                                    "\tme._e.visible = (v>0 && me._e.userData.visible);", "}",
                                                    "me._e = el;" }
                                    << QStringList{ "backgroundColorAlpha", "material", "zvSubElement" };

    // Texts: font, insets, eliding and listeners.
    const auto text = [](std::function<void(SkinElementText &)> configure) {
        // configure is captured by value because the Setup is stored in the row and called after
        // this method has returned. A reference would dangle by then.
        return Setup([configure](const QSharedPointer<Skin> &skin) {
            auto t = box<SkinElementText>(skin, 100, 50);
            t->text = QStringLiteral("plain");
            // Runs after the default text is set, so a row can replace the text as well as the
            // other properties.
            configure(*t);
            return t;
        });
    };
    QTest::newRow("text, default font") << text([](SkinElementText &t) {
        // The size is ignored as long as the default font is on. The line height is then the
        // finished product 14 * 1.2 = 16.8, whereas a chosen size is written as an expression, as
        // in the next row.
        t.fontSize = 20;
    }) << QStringList{ "\tctx.font = '14px Verdana, sans-serif';", "\tme._e.userData.lineHeight = 16.8;" }
                                        << QStringList{ "20px", "20 * 1.2" };
    QTest::newRow("text, size 20") << text([](SkinElementText &t) {
        // Only with the default font switched off does fontSize reach the code. The family stays
        // Verdana in both rows.
        t.defaultFont = false;
        t.fontSize = 20;
    }) << QStringList{ "\tctx.font = '20px Verdana, sans-serif';", "\tme._e.userData.lineHeight = 20 * 1.2;" }
                                   << QStringList{ "14px", "16.8" };
    QTest::newRow("text, padding 4") << text([](SkinElementText &t) {
        // The padding is the x of a left aligned line. The first line's y is the padding plus 3,
        // so 7, and the starting height is 4 + 4 + 3 = 11, to which one line height is then added.
        t.padding = 4;
        t.textAlign = 0;
    })
                                     << QStringList{ "\tme._e.userData.totalHeight = 11;", "\tvar x = 4;",
                                                     "\tvar y = 7;",
                                                     "\tme._e.userData.totalHeight = 11 + me._e.userData.lineHeight;" }
                                     << QStringList{ "cutChars" };
    QTest::newRow("text, corner inset of one radius") << text([](SkinElementText &t) {
        // A rounded corner pushes the text inwards even with no padding, though by much less than
        // the radius: 10 gives an inset of 2. That makes x = 2 and y = 2 + 3 = 5.
        t.borderRadius = 10;
        t.textAlign = 0;
    }) << QStringList{ "\tvar x = 2;", "\tvar y = 5;" }
                                                      << QStringList{};
    QTest::newRow("text, corner inset of split radii")
        << text([](SkinElementText &t) {
               t.splitBorderRadius = true;
               // Four different radii lead to one inset of 3 on the right, more than the 2 that a
               // radius of 10 gives in the row before. The room for a scrollbar, 25, is subtracted
               // when the page runs, since it isn't known earlier whether there is one.
               t.borderRadiusSplitValues = { 0, 8, 13, 2 };
               t.textAlign = 2;
           })
        << QStringList{ "\tvar x = me._e.userData.boxWidth - 3 - (me._e.userData.hasScrollbar ? 25 : 0);",
                        "\tctx.textAlign = 'right';" }
        << QStringList{};
    // The generated loop cuts characters until the line fits the canvas less the insets, here 0,
    // and less the scrollbar. The second condition ends it when the whole line has been cut, since
    // a very narrow canvas might never fit.
    QTest::newRow("text, elide") << text([](SkinElementText &t) { t.elide = true; })
                                 << QStringList{ "\t\twhile (ctx.measureText(curTextLine).width > canv.width - 0 - "
                                                 "(me._e.userData.hasScrollbar ? 25 : 0) && cutChars < "
                                                 "curTextLineBase.length) {" }
                                 << QStringList{};
    // A box that grows with its text has nothing to cut, so autoSize wins over elide. The geometry
    // is disposed of instead.
    QTest::newRow("text, elide with auto size") << text([](SkinElementText &t) {
        t.elide = true;
        t.autoSize = true;
    }) << QStringList{ "\tme._e.geometry.dispose();" }
                                                << QStringList{ "cutChars" };
    // Wrapped text goes through zvWrapText, and elide then has no effect on the generated lines.
    QTest::newRow("text, elide with word wrap") << text([](SkinElementText &t) {
        t.elide = true;
        t.wordWrap = true;
    }) << QStringList{ "\tme._e.userData.zvWrapText(false);" }
                                                << QStringList{ "cutChars" };
    // A fixed text is drawn once by the plain call at the end. With nothing in it that can change,
    // no listener may be registered.
    QTest::newRow("text without placeholders")
        << text([](SkinElementText &) {})
        << QStringList{ "me._e.userData.zvUpdateText=function(force) {", "me._e.userData.zvUpdateText();" }
        << QStringList{ "player.addListener" };
    // The three placeholders need two events between them, and each listener does nothing but
    // redraw the text. None of the three depends on the timer.
    QTest::newRow("text, one listener per event") << text([](SkinElementText &t) { t.text = "$ap $p $at"; })
                                                  << QStringList{ "player.addListener('positionchanged', function() {",
                                                                  "\tme._e.userData.zvUpdateText();",
                                                                  "});",
                                                                  "player.addListener('downloadprogress', function() {",
                                                                  "\tme._e.userData.zvUpdateText();",
                                                                  "});" }
                                                  << QStringList{ "player.addListener('timer'" };
    // The prefix turns the rest of the text into an expression. It is trimmed and written as code,
    // without quotes and without the translation call player._(. The first update is a forced one,
    // unlike that of a plain text.
    QTest::newRow("text, script expression") << text([](SkinElementText &t) { t.text = "JavaScript: 6 * 7 "; })
                                             << QStringList{ "\tvar hs = 6 * 7;", "me._e.userData.zvUpdateText(true);" }
                                             << QStringList{ "player.addListener", "player._(" };

    // External pictures: the address forms, the sub-element and the fitting lines.
    const auto external = [](const QString &url, int scaling, bool enlarge, int alignment) {
        // Everything is copied into the Setup because it runs after this method has returned. The
        // element is 200 x 200, so a picture of another size leaves space that the alignment has
        // to distribute.
        return Setup([=](const QSharedPointer<Skin> &skin) {
            auto x = box<SkinElementExternal>(skin, 200, 200);
            x->url = url;
            x->externalScaling = SkinElementScaling(scaling);
            x->externalEnlarge = enlarge;
            x->externalAlignment = alignment;
            return x;
        });
    };
    // A full address is used as it is, with its slashes escaped. Scaling 0 keeps the picture at
    // its own size, and alignment 4 is the centre, which needs no translate lines.
    QTest::newRow("external, web address")
        << external("http://a.test/p.png", 0, false, 4)
        << QStringList{ "currentWidth = 200;", "currentHeight = 200;", "var img = {};",
                        "img.geometry = new THREE.PlaneBufferGeometry(currentWidth / 100.0, currentHeight / 100.0, 5, "
                        "5 );",
                        "img.geometry.name = 'e_imgGeometry';", "loader = new THREE.TextureLoader();",
                        "el.userData.zvSetUrl = function(extUrl) {", "\t\tme._e.userData.zvUpdatePosition();",
                        "var extUrl=\"http:\\/\\/a.test\\/p.png\";", "el.userData.zvSetUrl(extUrl);",
                        "el.userData.zvSubElement = new THREE.Mesh( img.geometry, material );",
                        "el.add(el.userData.zvSubElement);", "el.userData.clientWidth = 200;",
                        // The size lines, which become the body of userData.zvUpdatePosition.
                        "var img = me._e.userData.zvSubElement;",
                        "if (img && img.material.map && img.material.map.image) {", "\tcurrentWidth = imgWidth;",
                        "\tcurrentHeight = imgHeight;", "}" }
        << QStringList{ "img.geometry.translate", "if (imgWidth < parentWidth)", "player.addListener",
                        "zvUpdatePosition = function" };
    // An address that starts with a slash also goes without basePath. Alignment 0 moves the
    // picture to the left and up by half the free space: 100 pixels of free width give -100 / 200
    // = -0.5 units, or 50 pixels, which puts it flush with the left edge.
    QTest::newRow("external, rooted address")
        << external("/p.png", 1, true, 0)
        << QStringList{ "var extUrl=\"\\/p.png\";",
                        "\tif (imgWidth < parentWidth) parentWidth = imgWidth;",
                        "\tif (aspectRatioDiv > aspectRatioImg) {",
                        "\t\tcurrentHeight = parentHeight;",
                        "\t\tcurrentWidth = parentHeight * aspectRatioImg;",
                        "\t} else {",
                        "\t\tcurrentWidth = parentWidth;",
                        "\t\tcurrentHeight = parentWidth / aspectRatioImg;",
                        "\t};",
                        "\timg.geometry.translate(-(me._e.userData.clientWidth - "
                        "currentWidth) / 200.0, 0.0, 0.0);",
                        "\timg.geometry.translate(0.0, (me._e.userData.clientHeight - "
                        "currentHeight) / 200.0, 0.0);" }
        << QStringList{ "basePath + \"" };
    // Only an address relative to the output gets basePath in front. Scaling 5 fills the element
    // without comparing aspect ratios, and alignment 8 is the mirror image of 0, with both signs
    // turned round.
    QTest::newRow("external, relative address")
        << external("./p.png", 5, false, 8)
        << QStringList{ "var extUrl=basePath + \".\\/p.png\";", "\tcurrentWidth = parentWidth;",
                        "\tcurrentHeight = parentHeight;",
                        "\timg.geometry.translate((me._e.userData.clientWidth - "
                        "currentWidth) / 200.0, 0.0, 0.0);",
                        "\timg.geometry.translate(0.0, -(me._e.userData.clientHeight - "
                        "currentHeight) / 200.0, 0.0);" }
        << QStringList{ "aspectRatioDiv > aspectRatioImg" };
    // The listener rebuilds the address on each event and compares it with the one requested last.
    // Without that comparison the picture would be requested again on every change of position,
    // even if the address had stayed the same.
    QTest::newRow("external, address with a placeholder")
        << external("pic$ap.png", 2, false, 4)
        << QStringList{ "player.addListener('positionchanged', function() {",
                        "\tif (extUrl != me._e.userData.zvRequestedUrl) me._e.userData.zvSetUrl(extUrl);", "});",
                        "el.userData.zvSetUrl(extUrl);" }
        << QStringList{};
}

// Runs one row: it builds the element, generates its code and checks for wanted and unwanted
// lines.
void TestVrSkinKinds::kindLines()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, forbidden);
    QSharedPointer<Skin> skin = newSkin();
    const QSharedPointer<SkinElement> element = setup(skin);
    const auto vr = generatorOf(skin);
    // The expected lines are written for this uid. If it changed, every row would fail with a
    // misleading message, so it is checked first.
    QCOMPARE(element->uid, QStringLiteral("e"));
    VrSkinElement *generator = of(*vr, element);
    // The lines for the sizechanged event are appended to the creation code, so the rows for
    // external pictures can list both in one sequence. For kinds without such an event value()
    // adds nothing.
    const QStringList lines = generator->getInitCode() + eventsOf(generator).value(QStringLiteral("sizechanged"));
    QCOMPARE(missingInOrder(lines, expected), QString());
    QCOMPARE(forbiddenFound(lines, forbidden), QString());
    // The object is made once, by the kind itself.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^el = new "))).size(), 1);
}

// Below the generator's limit a picture is a data URL; at the limit it is a file from basePath.
void TestVrSkinKinds::inlineLimit_data()
{
    // below is added to the encoded size to form the limit. With 1 the picture is one byte smaller
    // than the limit and is inlined. With 0 both are equal and it becomes a file, so the
    // generator's condition must be a strict "less than".
    QTest::addColumn<int>("below");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("inlined");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("one byte under the limit") << 1 << "out/images" << true << QString();
    QTest::newRow("at the limit") << 0 << "out/images" << false << "out/images/e.png";
    // With an empty folder the name is just "e.png", with no slash in front.
    QTest::newRow("no image folder") << 0 << "" << false << "e.png";
}

void TestVrSkinKinds::inlineLimit()
{
    QFETCH(int, below);
    QFETCH(QString, folder);
    QFETCH(bool, inlined);
    QFETCH(QString, fileName);
    QSharedPointer<Skin> skin = newSkin();
    auto image = box<SkinElementImage>(skin, 40, 30);
    image->images.first()->setImage(noise(40, 30));
    const auto vr = generatorOf(skin, folder);
    // Checks the default before the next lines replace it, so a changed default is noticed here.
    QCOMPARE(vr->inlineSizeLimit, 10000);
    // The limit moves to the picture's encoded size, so the boundary is exact for any encoder.
    const QByteArray png = getImagePNG(noise(40, 30));
    // The limit is read when the code is generated, not when the generator is created, so it can
    // still be moved at this point. It must be set before getInitCode.
    vr->inlineSizeLimit = int(png.size()) + below;
    const QStringList lines = of(*vr, image)->getInitCode();
    // The texture statement is a single entry of the list even when its base64 text spans several
    // rows, so exactly one match is expected in both cases.
    const QStringList loads = lines.filter(QStringLiteral("texture = loader.load("));
    QCOMPARE(loads.size(), 1);
    if (inlined) {
        QVERIFY(loads.first().startsWith(QLatin1String("texture = loader.load('data:image/png;base64,")));
        QVERIFY(vr->fileMap.isEmpty());
        // Undoes the wrapping: the expression removes the opening of the call, its end, and each
        // joint of quote, plus, line break, tab and quote. What remains must decode to the very
        // bytes of the PNG.
        QString base64 = loads.first();
        base64.remove(
            QRegularExpression(QStringLiteral("^texture = loader.load\\('data:image/png;base64,|'\\);$|'\\+\\n\\t'")));
        QCOMPARE(QByteArray::fromBase64(base64.toLatin1()), png);
    } else {
        // The name is escaped in the script, where out/images/e.png is written with \/ for each
        // slash, but the key in fileMap is the plain path.
        QCOMPARE(loads.first(), QStringLiteral("texture = loader.load(basePath + '%1');").arg(encodeJson(fileName)));
        QCOMPARE(vr->fileMap.keys(), QStringList{ fileName });
        QCOMPARE(vr->fileMap.value(fileName), png);
    }
    // loads.first() stands in the list for the texture line, so one sequence serves both the
    // inlined and the exported picture. The texture must come before the material that refers to
    // it. 40 x 30 pixels become 0.4 x 0.3 units.
    QCOMPARE(missingInOrder(lines, { "geometry = new THREE.PlaneBufferGeometry(0.4, 0.3, 5, 5 );",
                                     "loader = new THREE.TextureLoader();", loads.first(),
                                     "material = new THREE.MeshBasicMaterial( {map: texture, side: THREE.DoubleSide, "
                                     "transparent: true} );",
                                     "material.name = 'e_material';", "el = new THREE.Mesh( geometry, material );",
                                     "me._e = el;" }),
             QString());
}

void TestVrSkinKinds::base64Pieces_data()
{
    // Base64 turns every 3 bytes, or a remainder of them, into 4 characters. 336 bytes give 448
    // characters, 337 give 452 = 450 + 2, and 675 give 900, which fills two pieces exactly and
    // leaves an empty third one to close the statement.
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QList<int>>("pieces");
    QTest::newRow("one piece") << 336 << QList<int>{ 448 };
    QTest::newRow("two pieces") << 337 << QList<int>{ 450, 2 };
    QTest::newRow("an exact multiple ends empty") << 675 << QList<int>{ 450, 450, 0 };
}

// Base64 in 450-character pieces, each further piece on a tab-indented line, all but the last ending in "+".
void TestVrSkinKinds::base64Pieces()
{
    QFETCH(int, bytes);
    QFETCH(QList<int>, pieces);
    QSharedPointer<Skin> skin = newSkin();
    auto image = box<SkinElementImage>(skin, 10, 10);
    const auto vr = generatorOf(skin);
    // Calls the helper directly, because the length of the data must be exact. All three sizes are
    // below the limit of 10000, so the folder and the "__o" suffix, which matter for a file, leave
    // no trace in the result.
    const QString line = VrSkinElementImage::textureLine(of(*vr, image), QStringLiteral("images"), 10000,
                                                         { QByteArray(bytes, 'x'), ".png", "image/png" },
                                                         QStringLiteral("textureOver"), QStringLiteral("__o"));
    const QStringList rows = line.split(QLatin1Char('\n'));
    QCOMPARE(rows.size(), pieces.size());
    // Captures the piece between the quotes and what follows it, either a plus sign or the end of
    // the call. Both patterns are anchored, so stray characters on a row fail the match.
    static const QRegularExpression first(
        QStringLiteral("^textureOver = loader.load\\('data:image/png;base64,([^']*)'(\\+|\\);)$"));
    static const QRegularExpression next(QStringLiteral("^\\t'([^']*)'(\\+|\\);)$"));
    // Rows before the last must end in "+", and the last one closes the call. A plus sign too many
    // or too few would break the generated script.
    for (int i = 0; i < rows.size(); ++i) {
        const QRegularExpressionMatch m = (i == 0 ? first : next).match(rows.at(i));
        QVERIFY2(m.hasMatch(), qPrintable(rows.at(i)));
        QCOMPARE(m.captured(1).size(), pieces.at(i));
        QCOMPARE(m.captured(2), QLatin1String(i + 1 == rows.size() ? ");" : "+"));
    }
    QVERIFY(vr->fileMap.isEmpty());
}

// Every format but JPEG writes PNG; JPEG button states are files with "", "__o" and "__a".
void TestVrSkinKinds::imageFormats_data()
{
    // The file lists are in sorted order because they are compared with fileMap.keys(): "." sorts
    // before "_", and "__a" before "__o".
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("mime");
    QTest::newRow("png") << 0 << QStringList{ "images/e.png", "images/e__a.png", "images/e__o.png" } << "image/png";
    QTest::newRow("jpeg") << 1 << QStringList{ "images/e.jpg", "images/e__a.jpg", "images/e__o.jpg" } << "image/jpeg";
    QTest::newRow("source format") << 2 << QStringList{ "images/e.png", "images/e__a.png", "images/e__o.png" }
                                   << "image/png";
}

void TestVrSkinKinds::imageFormats()
{
    QFETCH(int, format);
    QFETCH(QStringList, files);
    QFETCH(QString, mime);
    QSharedPointer<Skin> skin = newSkin();
    auto button = box<SkinElementButton>(skin, 200, 150);
    button->imageFormat = format;
    button->quality = 95;
    // The source is a JPEG for every row, so a generator that copied the imported bytes would fail
    // the rows that expect PNG. QImage::save opens the closed buffer for writing by itself.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    noise(200, 150).save(&buffer, "JPG");
    for (int i = 0; i < 3; ++i)
        button->images[i]->setRawImage(jpeg, QStringLiteral("state.jpg"));
    const auto vr = generatorOf(skin);
    // Called for its side effect: generating the code fills fileMap with the encoded pictures. The
    // returned lines don't matter here.
    of(*vr, button)->getInitCode();
    QCOMPARE(vr->fileMap.keys(), files);
    for (const QString &file : files)
        QCOMPARE(QImage::fromData(vr->fileMap.value(file)).size(), QSize(200, 150));
    // Encoded as the format asks, not the imported file's bytes.
    for (const QString &file : files)
        QCOMPARE(vr->fileMap.value(file).left(2), format == 1 ? QByteArray("\xff\xd8") : QByteArray("\x89P"));
    // Small pictures go inline with the same type.
    vr->fileMap.clear();
    // 4 x 4 pixels stay far below the default limit. The same generator is used again, and since
    // fileMap was cleared just before, finding it empty afterwards shows that no state was written
    // to a file.
    for (int i = 0; i < 3; ++i)
        button->images[i]->setImage(noise(4, 4));
    const QStringList lines = of(*vr, button)->getInitCode();
    // One match for each of the three button states, all with the type that belongs to the chosen
    // format.
    QCOMPARE(lines.filter(QStringLiteral("loader.load('data:") + mime + QStringLiteral(";base64,")).size(), 3);
    QVERIFY(vr->fileMap.isEmpty());
}

// Over and active materials and their mouse lines, for a button and an SVG graphic alike.
void TestVrSkinKinds::stateMaterials_data()
{
    // Two kinds times four combinations of states give eight rows. Only the mouseup lines are
    // listed, because they alone depend on both states together.
    QTest::addColumn<bool>("svg");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QStringList>("mouseup");
    for (bool svg : { false, true }) {
        const char *kind = svg ? "svg" : "button";
        QTest::addRow("%s, normal only", kind) << svg << false << false << QStringList();
        QTest::addRow("%s, over only", kind) << svg << true << false << QStringList();
        // Releasing the button leads back to the normal material, as there is no over material to
        // return to.
        QTest::addRow("%s, active only", kind)
            << svg << false << true << QStringList{ "me._e.material = me._e.userData.materialNormal;" };
        // When the button is released the pointer is still on the element, so the over material
        // comes back and not the normal one.
        QTest::addRow("%s, over and active", kind)
            << svg << true << true << QStringList{ "me._e.material = me._e.userData.materialOver;" };
    }
}

void TestVrSkinKinds::stateMaterials()
{
    QFETCH(bool, svg);
    QFETCH(bool, over);
    QFETCH(bool, active);
    QFETCH(QStringList, mouseup);
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> element;
    if (svg) {
        auto e = box<SkinElementSvg>(skin, 20, 10);
        // The states differ in colour, and those of the button in their seed, so no two pictures
        // are alike. An empty QByteArray stands for a state that isn't set.
        e->normalSvg = svgOf(20, 10, "red");
        e->overSvg = over ? svgOf(20, 10, "green") : QByteArray();
        e->activeSvg = active ? svgOf(20, 10, "blue") : QByteArray();
        element = e;
    } else {
        auto e = box<SkinElementButton>(skin, 20, 10);
        // The indexes are 0 for normal, 1 for over and 2 for active. States the row doesn't ask
        // for keep the image they were created with.
        e->images[0]->setImage(noise(20, 10, 1));
        if (over)
            e->images[1]->setImage(noise(20, 10, 2));
        if (active)
            e->images[2]->setImage(noise(20, 10, 3));
        element = e;
    }
    const auto vr = generatorOf(skin);
    VrSkinElement *generator = of(*vr, element);
    const QStringList lines = generator->getInitCode();
    // The SVG records its normal material on el before the sized lines, the button on me._ at the end.
    const QString target = svg ? QStringLiteral("el") : QStringLiteral("me._e");
    QStringList expected;
    if (svg)
        expected << "el = new THREE.Mesh( geometry, material );"
                 << "el.userData.materialNormal = material;"
                 << "me._e = el;";
    else
        expected << "me._e = el;";
    // The two lines that create and name the material of one state. Passing member and texture in
    // a single arg call fills both markers in one pass. target is captured by reference and must
    // be set before the first call.
    const auto stateLines = [&](const QString &texture, const QString &member) {
        return QStringList{ target + QStringLiteral(".userData.%1 = new THREE.MeshBasicMaterial( {map: %2, side: "
                                                    "THREE.DoubleSide, transparent: true} );")
                                         .arg(member, texture),
                            target + QStringLiteral(".userData.%1.name = 'e_%1';").arg(member) };
    };
    // Over comes before active in the generated code, and missingInOrder relies on that order.
    if (over)
        expected << stateLines(QStringLiteral("textureOver"), QStringLiteral("materialOver"));
    if (active)
        expected << stateLines(QStringLiteral("textureActive"), QStringLiteral("materialActive"));
    if (!svg)
        expected << "me._e.userData.materialNormal = me._e.material;";
    QCOMPARE(missingInOrder(lines, expected), QString());
    // A state without a picture must not load a texture at all, which the ordered search above
    // can't tell because it ignores additional lines.
    QCOMPARE(lines.filter(QStringLiteral("textureOver = loader.load(")).size(), over ? 1 : 0);
    QCOMPARE(lines.filter(QStringLiteral("textureActive = loader.load(")).size(), active ? 1 : 0);
    // The normal material is recorded exactly once, even when there is no other state to come back
    // from.
    QCOMPARE(lines.filter(QStringLiteral("materialNormal")).size(), 1);

    // An event without code has no entry in the map, and value() then gives an empty list that
    // equals QStringList(). These comparisons therefore also prove that a missing state adds no
    // mouse lines.
    const QMap<QString, QStringList> events = eventsOf(generator);
    QCOMPARE(events.value(QStringLiteral("mouseover")),
             over ? QStringList{ "me._e.material = me._e.userData.materialOver;" } : QStringList());
    QCOMPARE(events.value(QStringLiteral("mouseout")),
             over ? QStringList{ "me._e.material = me._e.userData.materialNormal;" } : QStringList());
    QCOMPARE(events.value(QStringLiteral("mousedown")),
             active ? QStringList{ "me._e.material = me._e.userData.materialActive;" } : QStringList());
    QCOMPARE(events.value(QStringLiteral("mouseup")), mouseup);
}

// Rendered at twice the element's size, within 1024 x 1024, and always PNG.
void TestVrSkinKinds::svgRasterSize_data()
{
    // 100 x 50 doubles to 200 x 100. Doubling 800 x 400 gives 1600 x 800, which is scaled down to
    // fit the square with its ratio kept: 1024 x 512.
    QTest::addColumn<QSize>("element");
    QTest::addColumn<QSize>("rendered");
    QTest::newRow("twice") << QSize(100, 50) << QSize(200, 100);
    QTest::newRow("limited") << QSize(800, 400) << QSize(1024, 512);
}

void TestVrSkinKinds::svgRasterSize()
{
    QFETCH(QSize, element);
    QFETCH(QSize, rendered);
    QSharedPointer<Skin> skin = newSkin();
    auto svg = box<SkinElementSvg>(skin, element.width(), element.height());
    // The graphics have a size of their own, 10 x 5, that differs from the element's. The result
    // can only match if it follows the element.
    svg->normalSvg = svgOf(10, 5, "red");
    svg->activeSvg = svgOf(10, 5, "blue");
    const auto vr = generatorOf(skin);
    // No picture is smaller than 0 bytes, so each one is written to fileMap, where its size can be
    // measured.
    vr->inlineSizeLimit = 0;
    const QStringList lines = of(*vr, svg)->getInitCode();
    // The over graphic was left empty, so there is no "__o" file. The names are in the sorted
    // order of the map.
    QCOMPARE(vr->fileMap.keys(), (QStringList{ "images/e.png", "images/e__a.png" }));
    for (const QByteArray &png : vr->fileMap)
        QCOMPARE(QImage::fromData(png, "PNG").size(), rendered);
    QVERIFY(lines.contains(QStringLiteral("textureActive = loader.load(basePath + 'images\\/e__a.png');")));
}

void TestVrSkinKinds::videoLines_data()
{
    using Configure = std::function<void(SkinElementVideo &)>;
    // create lists lines of the creation code that must appear in order. lateInit is compared
    // exactly, apart from the opacity line before it. forbidden applies to both parts.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("create");
    QTest::addColumn<QStringList>("lateInit");
    QTest::addColumn<QStringList>("forbidden");
    const auto video = [](Configure configure) {
        return Setup([configure](const QSharedPointer<Skin> &skin) {
            // 1000 / 3 pixels are an endless fraction on purpose: the width must come out as
            // 3.33333, with six significant digits.
            auto v = box<SkinElementVideo>(skin, 1000.0f / 3, 100);
            // For a file, only the name after the last slash is kept and placed under media_vr,
            // with characters such as the space percent-encoded: a%20b.webm.
            v->fileOrUrl = QStringLiteral("clips/a b.webm");
            configure(*v);
            return v;
        });
    };
    // The poster loses its folder in the same way as the video. The row changes nothing else, so
    // it also shows the defaults: autoplay is on, while muted and loop are off.
    QTest::newRow("file") << video([](SkinElementVideo &v) { v.posterFile = QStringLiteral("stills/first.png"); })
                          << QStringList{ "geometry = new THREE.PlaneBufferGeometry(3.33333, 1, 5, 5 );",
                                          "material = new THREE.MeshBasicMaterial( {color: 0x000000, side: "
                                          "THREE.DoubleSide, transparent: true} );",
                                          "el = new THREE.Mesh( geometry, material );",
                                          "me._e = el;",
                                          "me._e.userData.seekbars = [];",
                                          "me._e.userData.zvInitMedia = function(media) {",
                                          "\tplayer.registerVideoElement('e', me._e__vid);",
                                          "\tme._e__vid.setAttribute('autoplay', '');",
                                          "\tme._e__vid.setAttribute('poster', 'media_vr\\/first.png');",
                                          "\tme._e__source.setAttribute('src', media);",
                                          "\tme._e.material = videoMaterial;",
                                          "}" }
                          << QStringList{ "me._e.userData.zvInitMedia('media_vr\\/a%20b.webm');" }
                          << QStringList{ "muted", "'loop'", "zvVideoNotLoaded = true" };
    // An address is used whole for the video and the poster, so media_vr may not appear. Muting
    // sets both the muted flag and the volume.
    QTest::newRow("url, muted, no autoplay")
        << video([](SkinElementVideo &v) {
               v.videoType = ElementVideoTypeUrl;
               v.fileOrUrl = QStringLiteral("https://example.test/v.webm");
               v.posterFile = QStringLiteral("https://example.test/p.png");
               v.muted = true;
               v.autoplay = false;
               v.loop = true;
           })
        << QStringList{ "\tme._e__vid.setAttribute('loop', '');", "\tme._e__vid.muted = true;",
                        "\tme._e__vid.volume = 0.0;",
                        "\tme._e__vid.setAttribute('poster', 'https:\\/\\/example.test\\/p.png');" }
        << QStringList{ "me._e.userData.zvInitMedia('https:\\/\\/example.test\\/v.webm');" }
        << QStringList{ "'autoplay'", "media_vr" };
    // A video that can't be seen at the start isn't loaded. Its source is stored and marked as not
    // loaded. The forbidden fragment ends in a quote so that it matches the call but not the
    // definition of zvInitMedia, which is still generated.
    QTest::newRow("invisible") << video([](SkinElementVideo &v) { v.visible = false; }) << QStringList{}
                               << QStringList{ "me._e.userData.zvVideoSource = 'media_vr\\/a%20b.webm';",
                                               "me._e.userData.zvVideoNotLoaded = true;" }
                               << QStringList{ "zvInitMedia('" };
    // Full transparency counts as not visible, even though the visible flag is still set, and
    // leads to the same two lines.
    QTest::newRow("alpha 0") << video([](SkinElementVideo &v) { v.alpha = 0; }) << QStringList{}
                             << QStringList{ "me._e.userData.zvVideoSource = 'media_vr\\/a%20b.webm';",
                                             "me._e.userData.zvVideoNotLoaded = true;" }
                             << QStringList{ "zvInitMedia('" };
    // A name that would end the quoted path stays inside it.
    QTest::newRow("hostile file name") << video([](SkinElementVideo &v) { v.fileOrUrl = "x/it's\\.webm"; })
                                       << QStringList{}
                                       << QStringList{ "me._e.userData.zvInitMedia('media_vr\\/it%27s%5C.webm');" }
                                       << QStringList{};
}

void TestVrSkinKinds::videoLines()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, create);
    QFETCH(QStringList, lateInit);
    QFETCH(QStringList, forbidden);
    QSharedPointer<Skin> skin = newSkin();
    const QSharedPointer<SkinElement> element = setup(skin);
    const auto vr = generatorOf(skin);
    VrSkinElement *generator = of(*vr, element);
    const QStringList lines = generator->getInitCode();
    // The late part is an event of its own. It can be read only after eventsOf has filled the map.
    const QStringList late = eventsOf(generator).value(QStringLiteral("_lateinit"));
    QCOMPARE(missingInOrder(lines, create), QString());
    // The start opacity is set before the media is touched. This line is checked by its beginning
    // and then skipped with mid(1), so that the rest can be compared exactly.
    QVERIFY(late.first().startsWith(QLatin1String("me._e.userData.setOpacity(")));
    QCOMPARE(late.mid(1), lateInit);
    QCOMPARE(forbiddenFound(lines + late, forbidden), QString());
    // Only the opening line is checked: a playable video must define zvIsActive, whereas the kinds
    // in placeholdersAddNothing generate nothing for it.
    QCOMPARE(generator->getIsActiveCode().first(), QStringLiteral("me._e.userData.zvIsActive=function() {"));
}

// Seek bars naming the video, breadth first; another letter case names another element.
void TestVrSkinKinds::seekbarOrder()
{
    QSharedPointer<Skin> skin = newSkin();
    auto video = box<SkinElementVideo>(skin, 100, 50);
    // The new id changes the name in the script: the lines below use me._clip, in lower case,
    // instead of me._e.
    video->id = QStringLiteral("Clip");
    // The container is added before the bar at the top level, so a depth-first walk would list
    // "inner 'bar'" first. Expecting "top" first is what proves the breadth-first order.
    auto deep = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("deep"));
    auto inner = addNew<SkinElementSeekbar>(skin, deep, QStringLiteral("inner 'bar'"));
    auto top = addNew<SkinElementSeekbar>(skin, skin->root, QStringLiteral("top"));
    auto other = addNew<SkinElementSeekbar>(skin, skin->root, QStringLiteral("other"));
    static_cast<SkinElementSeekbar *>(inner.data())->mediaElement = QStringLiteral("Clip");
    static_cast<SkinElementSeekbar *>(top.data())->mediaElement = QStringLiteral("Clip");
    // The script name of the video is _clip, but the lookup compares ids with regard to case. This
    // bar therefore belongs to no video here and must not be pushed.
    static_cast<SkinElementSeekbar *>(other.data())->mediaElement = QStringLiteral("clip");
    const auto vr = generatorOf(skin);
    const QStringList pushes = of(*vr, video)->getInitCode().filter(QStringLiteral("seekbars"));
    // The list is compared in full, so an additional push would fail too. The quotes in the id are
    // escaped, because a bare one would end the string in the script.
    QCOMPARE(pushes, (QStringList{ "me._clip.userData.seekbars = [];", "me._clip.userData.seekbars.push('top');",
                                   "me._clip.userData.seekbars.push('inner \\'bar\\'');" }));
}

void TestVrSkinKinds::placeholdersAddNothing()
{
    QSharedPointer<Skin> skin = newSkin();
    QList<QSharedPointer<SkinElement>> elements{
        addNew<SkinElementSeekbar>(skin, skin->root, QStringLiteral("s")),
        addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("p")),
        addNew<SkinElementCode>(skin, skin->root, QStringLiteral("c")),
    };
    // Videos of these two services add nothing, in contrast to the file and address types of
    // videoLines. The type number in the id keeps the two elements apart.
    for (SkinElementVideoType type : { ElementVideoTypeYoutube, ElementVideoTypeVimeo }) {
        auto v = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("v%1").arg(int(type)));
        static_cast<SkinElementVideo *>(v.data())->videoType = type;
        elements << v;
    }
    // Half transparent and hidden: for an ordinary video such settings reach the late code. With
    // the defaults an empty result would prove less.
    for (const auto &e : elements) {
        e->alpha = 0.5;
        e->visible = false;
    }
    const auto vr = generatorOf(skin);
    for (const auto &e : elements) {
        VrSkinElement *generator = of(*vr, e);
        QVERIFY2(generator->getInitCreateCode().isEmpty(), qPrintable(e->id));
        QVERIFY(generator->getInitCode().isEmpty());
        QVERIFY(generator->getIsActiveCode().isEmpty());
        QVERIFY(generator->getLateInitCode().isEmpty());
        // Both calls write into eventCode, so the map is checked only after the second one.
        generator->getEvents();
        generator->getActivationEvents();
        QVERIFY2(generator->eventCode.isEmpty(), qPrintable(e->id));
    }
}

// No placeholder of the skin depends on the timer yet: a scope whose evaluation reports it among
// other events stands in for one. The timer alone is listened to, once.
void TestVrSkinKinds::timerListener_data()
{
    // body holds the lines inside the listener, in full and in order. A text only redraws itself,
    // while an external picture builds its address and compares it with the last one requested.
    QTest::addColumn<bool>("external");
    QTest::addColumn<QStringList>("body");
    QTest::newRow("text") << false << QStringList{ "\tme._e.userData.zvUpdateText();" };
    QTest::newRow("external") << true
                              << QStringList{
                                     "\tvar extUrl=basePath + \"\"+x+\"\";",
                                     "\tif (extUrl != me._e.userData.zvRequestedUrl) me._e.userData.zvSetUrl(extUrl);"
                                 };
}

void TestVrSkinKinds::timerListener()
{
    QFETCH(bool, external);
    QFETCH(QStringList, body);
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> element;
    if (external) {
        auto x = box<SkinElementExternal>(skin, 100, 50);
        x->url = QStringLiteral("pic$ap.png");
        element = x;
    } else {
        auto t = box<SkinElementText>(skin, 100, 50);
        // The placeholder is there so that the text has something to evaluate. What it really
        // depends on is replaced by the scope below.
        t->text = QStringLiteral("at $ap");
        element = t;
    }
    const auto vr = generatorOf(skin);
    // Derives from the generator's base scope and replaces nothing but the evaluation of strings.
    // The inherited constructor ties it to vr, so vr has to outlive it.
    struct TimerScope : VrSkinBase
    {
        using VrSkinBase::VrSkinBase;
        void evaluationString(SkinText *text) override
        {
            // The evaluation is inserted into the script as it stands, which is why the expected
            // address reads basePath + ""+x+"".
            text->evaluation = QStringLiteral("\"\"+x+\"\"");
            // The timer stands between two other events, so the result can't depend on it being
            // first or last. Since the timer is among them, the other two must not get listeners
            // of their own.
            text->events = { PlayerEventChangeNode, PlayerEventTimer, PlayerEventPositionChanged };
        }
    } scope(vr.get());
    // Built directly on the scope instead of being looked up in vr, whose own generators use the
    // ordinary scope. It is declared after scope and so is destroyed before it.
    std::unique_ptr<VrSkinElement> generator;
    if (external)
        generator = std::make_unique<VrSkinElementExternal>(&scope, element.data());
    else
        generator = std::make_unique<VrSkinElementText>(&scope, element.data());
    const QStringList lines = generator->getInitCreateCode();
    // Comparing the whole filtered list checks two things at once: the timer is listened to
    // exactly once, and no other event is.
    QCOMPARE(lines.filter(QStringLiteral("player.addListener(")),
             QStringList{ "player.addListener('timer', function() {" });
    const qsizetype at = lines.indexOf(QStringLiteral("player.addListener('timer', function() {"));
    // Takes the body and one line more, so the closing "});" must follow at once and the listener
    // can't hold additional lines.
    QCOMPARE(lines.mid(at + 1, body.size() + 1), body + QStringList{ "});" });
}

// Starts the tests with a QCoreApplication, so they need no windowing system. QImage works without
// a GUI application.
QTEST_GUILESS_MAIN(TestVrSkinKinds)
#include "tst_vrskinkinds.moc"
