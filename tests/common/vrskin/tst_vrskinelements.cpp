// The VR element generators: the factory, the element base lines, the VR rectangle and the
// sized elements and containers.
#include "support/skinscriptfixtures.h"
#include "vrskintesting.h"

#include "skin/elements/skinelementswf.h"
#include "vrskin/vrskin.h"
#include "vrskin/vrskinbase.h"
#include "vrskinelements/vrskinelementabstractrectangle.h"
#include "vrskinelements/vrskinelementbutton.h"
#include "vrskinelements/vrskinelementcode.h"
#include "vrskinelements/vrskinelementcontainer.h"
#include "vrskinelements/vrskinelementexternal.h"
#include "vrskinelements/vrskinelementhotspot.h"
#include "vrskinelements/vrskinelementimage.h"
#include "vrskinelements/vrskinelementmarker.h"
#include "vrskinelements/vrskinelementpdf.h"
#include "vrskinelements/vrskinelementrectangle.h"
#include "vrskinelements/vrskinelementresizable.h"
#include "vrskinelements/vrskinelementseekbar.h"
#include "vrskinelements/vrskinelementsvg.h"
#include "vrskinelements/vrskinelementtext.h"
#include "vrskinelements/vrskinelementtimer.h"
#include "vrskinelements/vrskinelementvideo.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <typeinfo>

namespace {

using Maker = std::function<QSharedPointer<SkinElement>(const QSharedPointer<Skin> &)>;

// Wraps the creation of one element class in a common function type, so that rows for different
// classes can share a single test column. The id is "e" for all of them, and factory() relies on
// that when it checks the zvId line.
template <typename T> Maker maker()
{
    return [](const QSharedPointer<Skin> &skin) { return addNew<T>(skin, skin->root, QStringLiteral("e")); };
}

// A generator with its scopes for the skin; elements of the root get their running numbers
// when the root scope walks them.
struct Generator
{
    // The elements are created from the skin as it stands at this moment, so a test has to add and
    // set up its elements before it builds a Generator.
    explicit Generator(const QSharedPointer<Skin> &skin, bool preview = false)
        : vr(skin, QStringLiteral("images"), preview)
    {
        vr.createSkinElements();
    }
    // The lookup goes by the address of the skin element. The cast gives null for a result that is
    // no VrSkinElement, and the tests use the pointer unchecked, so ask only for elements that
    // were in the skin when the Generator was built.
    VrSkinElement *of(const QSharedPointer<SkinElement> &element)
    {
        return dynamic_cast<VrSkinElement *>(vr.jsElement(element.data()));
    }
    VrSkin vr;
};

// The text that typeid gives for a class differs between compilers. Rows therefore take the
// expected name from this function and never spell it out; both sides of the comparison come from
// the same build.
template <typename T> QString className() { return QString::fromLatin1(typeid(T).name()); }

} // namespace

// Makes Maker usable as a column type for addColumn() and QFETCH(). The macro specialises a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Maker)

class TestVrSkinElements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void factory_data();
    void factory();
    void containerLines();
    void vrRectangle_data();
    void vrRectangle();
    void scaleOffsets_data();
    void scaleOffsets();
    void defaultSurfaceFunction_data();
    void defaultSurfaceFunction();
    void activationCheck();
    void imageGeometry_data();
    void imageGeometry();
    void numberForms();
    void permeable();
};

void TestVrSkinElements::factory_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QString>("expected");
    // False marks the kinds whose init code is empty: seek bar, pdf and code. For the others the
    // code has to begin its work on el with a new object.
    QTest::addColumn<bool>("ownObjectFirst");
    QTest::newRow("marker") << maker<SkinElementMarker>() << className<VrSkinElementMarker>() << true;
    QTest::newRow("hotspot") << maker<SkinElementHotspot>() << className<VrSkinElementHotspot>() << true;
    QTest::newRow("timer") << maker<SkinElementTimer>() << className<VrSkinElementTimer>() << true;
    QTest::newRow("container") << maker<SkinElementContainer>() << className<VrSkinElementContainer>() << true;
    // A cloner has no generator class of its own and shares the container's; lottie and swf
    // likewise share the resizable one.
    QTest::newRow("cloner") << maker<SkinElementCloner>() << className<VrSkinElementContainer>() << true;
    QTest::newRow("text") << maker<SkinElementText>() << className<VrSkinElementText>() << true;
    QTest::newRow("external") << maker<SkinElementExternal>() << className<VrSkinElementExternal>() << true;
    QTest::newRow("seek bar") << maker<SkinElementSeekbar>() << className<VrSkinElementSeekbar>() << false;
    QTest::newRow("pdf") << maker<SkinElementPdf>() << className<VrSkinElementPdf>() << false;
    QTest::newRow("rectangle") << maker<SkinElementRectangle>() << className<VrSkinElementRectangle>() << true;
    QTest::newRow("video") << maker<SkinElementVideo>() << className<VrSkinElementVideo>() << true;
    QTest::newRow("scroll area") << maker<SkinElementScrollarea>() << className<VrSkinElementAbstractRectangle>()
                                 << true;
    QTest::newRow("svg") << maker<SkinElementSvg>() << className<VrSkinElementSvg>() << true;
    QTest::newRow("button") << maker<SkinElementButton>() << className<VrSkinElementButton>() << true;
    QTest::newRow("image") << maker<SkinElementImage>() << className<VrSkinElementImage>() << true;
    QTest::newRow("code") << maker<SkinElementCode>() << className<VrSkinElementCode>() << false;
    QTest::newRow("lottie") << maker<SkinElementLottie>() << className<VrSkinElementResizable>() << true;
    QTest::newRow("swf") << maker<SkinElementSwf>() << className<VrSkinElementResizable>() << true;
    QTest::newRow("plain") << maker<SkinElement>() << className<VrSkinElement>() << true;
}

void TestVrSkinElements::factory()
{
    QFETCH(Maker, make);
    QFETCH(QString, expected);
    QFETCH(bool, ownObjectFirst);
    QSharedPointer<Skin> skin = newSkin();
    const QSharedPointer<SkinElement> element = make(skin);
    Generator generator(skin, true);
    auto *scope = static_cast<VrSkinBase *>(generator.vr.rootScope);
    // The caller takes over the object that factory() returns, so the smart pointer deletes it
    // even when a check leaves the test early.
    std::unique_ptr<VrSkinElement> made(VrSkinElement::factory(scope, element, true));
    // typeid gives the class of the actual object only for a reference to a polymorphic type;
    // applied to the pointer it would give the pointer type for every row.
    const VrSkinElement &madeRef = *made;
    QCOMPARE(QString::fromLatin1(typeid(madeRef).name()), expected);
    QCOMPARE(made->vrScope, scope);
    QCOMPARE(made->element, element);
    // The preview flag reaches the video generator only (no other class has one).
    if (auto *video = dynamic_cast<VrSkinElementVideo *>(made.get()))
        QVERIFY(video->preview);
    // Every kind that builds an object starts from an object of its own, never the previous one's.
    const QStringList init = made->getInitCode();
    QCOMPARE(!init.isEmpty(), ownObjectFirst);
    if (ownObjectFirst) {
        // With a regular expression, indexOf() looks for a line that matches as a whole, so this
        // finds the first line that starts with "el " or "el.". Lines for a geometry or material
        // may come before it. If that line were not the assignment, the script would change the
        // object of the element before.
        const qsizetype firstUse = init.indexOf(QRegularExpression(QStringLiteral("el[ .].*")));
        QVERIFY(firstUse >= 0);
        QVERIFY2(init.at(firstUse).startsWith(QLatin1String("el = new THREE.")), qPrintable(init.at(firstUse)));
        QCOMPARE(init.last(), QStringLiteral("el.userData.zvId=\"e\";"));
    }

    // A null element gives a plain base object without init code, not a null pointer, so callers
    // can use the result without a check.
    std::unique_ptr<VrSkinElement> none(VrSkinElement::factory(scope, QSharedPointer<SkinElement>(), false));
    const VrSkinElement &noneRef = *none;
    QCOMPARE(QString::fromLatin1(typeid(noneRef).name()), className<VrSkinElement>());
    QVERIFY(none->getInitCode().isEmpty());
}

void TestVrSkinElements::containerLines()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    setSize(box, 100, 100);
    // The expected numbers fit a root of 800 by 600 pixels. Anchor 8 is the bottom right corner: x
    // is 4 - 0.5 - 0.1 = 3.4 and y is -3 + 0.5 + 0.2 = -2.3. Scaling by 1.5 about the top left
    // shifts x by 1 * (1.5 - 1) / 2 = 0.25, hence translateX(3.65).
    box->anchor = 8;
    box->m_dx = 10;
    box->m_dy = 20;
    // The skin's angle runs clockwise and rotateZ() counter-clockwise in radians, so 45 degrees
    // become -0.785, written as -0.79. The degrees are kept unchanged in userData.angle.
    box->angle = 45;
    box->alpha = 0.5f;
    box->scaleX = 1.5f;
    box->center = 0;
    box->visible = false;
    box->permeable = false;
    Generator generator(skin);
    // The root scope normally counts these two up while it walks its elements. The test asks the
    // element directly, so it sets them itself before the lines are made; they return as
    // translateZ(0.010) and renderOrder = 1.
    generator.vr.currentTranslateZ = 0.01f;
    generator.vr.currentRenderOrder = 1;
    VrSkinElement *vr = generator.of(box);
    // Both opacity functions contain this loop. It hands the product v to the children as their
    // parent opacity, so a change runs down the whole tree.
    const QStringList childLoop{ QStringLiteral("\tfor (let i = 0; i < me._box.children.length; i++) {"),
                                 QStringLiteral("\t\tlet child = me._box.children[i];"),
                                 QStringLiteral("\t\tif (child.userData.setParentOpacity) {"),
                                 QStringLiteral("\t\t\tchild.userData.setParentOpacity(v);"),
                                 QStringLiteral("\t\t}"),
                                 QStringLiteral("\t};") };
    // The order matters in places. The empty setOpacityInternal comes first and the real one
    // replaces it later, as the last assignment wins. The functions speak of me._box although that
    // name is assigned near the end, which works because they run only after the init code. Values
    // such as opacity and parentOpacity are set without calling setOpacity().
    QStringList expected{
        QStringLiteral("el = new THREE.Group();"),
        QStringLiteral("el.userData.setOpacityInternal = function(v) {};"),
        QStringLiteral("el.translateX(3.65);"),
        QStringLiteral("el.translateY(-2.3);"),
        QStringLiteral("el.scale.set(1.50, 1.00, 1.0);"),
        QStringLiteral("el.userData.width = 100;"),
        QStringLiteral("el.userData.height = 100;"),
        QStringLiteral("el.userData.scale = {x: 1.50, y: 1.00, z: 1.0};"),
        QStringLiteral("el.userData.curScaleOffX = 0.25;"),
        QStringLiteral("el.userData.curScaleOffY = 0;"),
        QStringLiteral("el.name = 'box';"),
        QStringLiteral("el.userData.x = 3.4;"),
        QStringLiteral("el.userData.y = -2.3;"),
        QStringLiteral("el.userData.hanchor = 2;"),
        QStringLiteral("el.userData.vanchor = 2;"),
        QStringLiteral("el.translateZ(0.010);"),
        QStringLiteral("el.renderOrder = 1;"),
        QStringLiteral("el.rotateZ(-0.79);"),
        QStringLiteral("el.userData.angle = 45.00;"),
        QStringLiteral("el.userData.setOpacityInternal = (function(v) {"),
        QStringLiteral("\tif (me._box.material) me._box.material.opacity = v;"),
        QStringLiteral("\tme._box.visible = (v>0 && me._box.userData.visible);"),
        QStringLiteral("});"),
        QStringLiteral("el.userData.isVisible = function() {"),
        QStringLiteral("\tlet vis = me._box.visible"),
        QStringLiteral("\tlet parentEl = me._box.parent;"),
        QStringLiteral("\twhile (vis && parentEl) {"),
        QStringLiteral("\t\tif (!parentEl.visible) {"),
        QStringLiteral("\t\t\tvis = false;"),
        QStringLiteral("\t\t\tbreak;"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t\tparentEl = parentEl.parent;"),
        QStringLiteral("\t}"),
        QStringLiteral("\treturn vis;"),
        QStringLiteral("}"),
        QStringLiteral("el.userData.setOpacity = (function(v) {"),
        QStringLiteral("\tme._box.userData.opacity = v;"),
        QStringLiteral("\tv = v * me._box.userData.parentOpacity;"),
        QStringLiteral("\tme._box.userData.setOpacityInternal(v);"),
    };
    expected << childLoop << QStringLiteral("});") << QStringLiteral("el.userData.setParentOpacity = (function(v) {")
             << QStringLiteral("\tme._box.userData.parentOpacity = v;")
             << QStringLiteral("\tv = v * me._box.userData.opacity")
             << QStringLiteral("\tme._box.userData.setOpacityInternal(v);") << childLoop << QStringLiteral("});")
             << QStringLiteral("el.visible = false;") << QStringLiteral("el.userData.visible = false;")
             << QStringLiteral("el.userData.opacity = 0.50;") << QStringLiteral("el.userData.parentOpacity = 1.0;")
             << QStringLiteral("el.userData.transitions = [];") << QStringLiteral("me._box = el;")
             << QStringLiteral("el.userData.zvPermeable=false;");
    QCOMPARE(vr->getInitCreateCode(), expected);
    QCOMPARE(vr->getInitCode(), expected + QStringList{ QStringLiteral("el.userData.zvId=\"box\";") });
    // getEvents() fills eventCode. The starting opacity is applied in the late init event because
    // setOpacity() goes through me._box and its children, and so reaches the children that have
    // been attached by then.
    vr->getEvents();
    QCOMPARE(vr->eventCode.value(JavaScriptSkin::onLateInitEv),
             QStringList{ QStringLiteral("me._box.userData.setOpacity(0.50);") });
    QCOMPARE(nodeCheck(joined(expected), true), QString());
}

void TestVrSkinElements::vrRectangle_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Positions are centres, in units of 100 pixels from the middle of the parent, with y upwards.
    // A box of 100 by 100 in the top left corner of an 800 by 600 root lies at -4 + 0.5 = -3.5 and
    // 3 - 0.5 = 2.5.
    QTest::newRow("top left") << 0 << 0.0 << 0.0 << -3.5 << 2.5;
    QTest::newRow("centre") << 4 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("centre with offsets") << 4 << 10.0 << 20.0 << 0.1 << -0.2;
    // At the right and bottom edges positive offsets lead inwards: 3.5 - 0.1 = 3.4 and -2.5 + 0.2
    // = -2.3. From the centre they lead right and down.
    QTest::newRow("bottom right with offsets") << 8 << 10.0 << 20.0 << 3.4 << -2.3;
    QTest::newRow("top right") << 2 << 0.0 << 0.0 << 3.5 << 2.5;
    QTest::newRow("bottom left") << 6 << 0.0 << 0.0 << -3.5 << -2.5;
}

void TestVrSkinElements::vrRectangle()
{
    QFETCH(int, anchor);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, x);
    QFETCH(double, y);
    QSharedPointer<Skin> skin = newSkin();
    // The window size must not influence the result: containerLines() leaves it alone and expects
    // the same 3.4 and -2.3 for the same box.
    skin->setWindowSize(1920, 1080);
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    setSize(box, 100, 100);
    box->anchor = anchor;
    box->m_dx = dx;
    box->m_dy = dy;
    // A child in the middle of its parent sits at the parent's centre.
    auto child = addNew<SkinElementContainer>(skin, box, QStringLiteral("child"));
    setSize(child, 20, 40);
    child->anchor = 4;
    Generator generator(skin);
    const VrRectangle r = generator.of(box)->getVrRectangle();
    // The sums contain fractions such as 0.1 that have no exact binary form, so the comparison
    // allows a tiny difference.
    QVERIFY2(qAbs(r.x - x) < 1e-9, qPrintable(QString::number(r.x)));
    QVERIFY2(qAbs(r.y - y) < 1e-9, qPrintable(QString::number(r.y)));
    QCOMPARE(r.width, 1.0);
    QCOMPARE(r.height, 1.0);
    // The child's position is relative to its own parent, so it stays at zero for every anchor of
    // the box.
    const VrRectangle inner = generator.of(child)->getVrRectangle();
    QVERIFY(qAbs(inner.x) < 1e-9 && qAbs(inner.y) < 1e-9);
    QCOMPARE(inner.width, 0.2);
    QCOMPARE(inner.height, 0.4);
}

void TestVrSkinElements::scaleOffsets_data()
{
    QTest::addColumn<int>("center");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Scaling works about the middle, so the element has to be shifted to keep the chosen point
    // still. At half size the left edge moves from -0.5 to -0.25, and a shift of -0.25 brings it
    // back; the top edge needs +0.25 in the same way.
    QTest::newRow("top left") << 0 << -0.25 << 0.25;
    QTest::newRow("centre") << 4 << 0.0 << 0.0;
    QTest::newRow("bottom right") << 8 << 0.25 << -0.25;
    // The values of center count row by row from the top left: 1 is the middle column of the top
    // row, so x needs no shift and y does.
    QTest::newRow("top middle") << 1 << 0.0 << 0.25;
}

void TestVrSkinElements::scaleOffsets()
{
    QFETCH(int, center);
    QFETCH(double, x);
    QFETCH(double, y);
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    setSize(box, 100, 100);
    box->scaleX = 0.5f;
    box->scaleY = 0.5f;
    box->center = center;
    Generator generator(skin);
    const QPointF offset = generator.of(box)->getVrOffsetForScale();
    QCOMPARE(offset.x(), x);
    QCOMPARE(offset.y(), y);
    const QStringList lines = generator.of(box)->getInitCreateCode();
    // arg() writes a zero offset as 0, so the generator must not write -0 or a fixed number of
    // decimals here.
    QVERIFY(lines.contains(QStringLiteral("el.userData.curScaleOffX = %1;").arg(x)));
    QVERIFY(lines.contains(QStringLiteral("el.userData.curScaleOffY = %1;").arg(y)));
}

void TestVrSkinElements::defaultSurfaceFunction_data()
{
    // The column tells whether the default setOpacityInternal of the element base is written.
    // Where it is false, that text has to be absent from the init lines.
    QTest::addColumn<Maker>("make");
    QTest::addColumn<bool>("expected");
    QTest::newRow("rectangle") << maker<SkinElementRectangle>() << false;
    QTest::newRow("text") << maker<SkinElementText>() << false;
    QTest::newRow("external") << maker<SkinElementExternal>() << false;
    QTest::newRow("marker") << maker<SkinElementMarker>() << false;
    QTest::newRow("hotspot") << maker<SkinElementHotspot>() << false;
    QTest::newRow("timer") << maker<SkinElementTimer>() << false;
    QTest::newRow("image") << maker<SkinElementImage>() << true;
    QTest::newRow("svg") << maker<SkinElementSvg>() << true;
    QTest::newRow("container") << maker<SkinElementContainer>() << true;
    QTest::newRow("video") << maker<SkinElementVideo>() << true;
}

void TestVrSkinElements::defaultSurfaceFunction()
{
    QFETCH(Maker, make);
    QFETCH(bool, expected);
    QSharedPointer<Skin> skin = newSkin();
    const QSharedPointer<SkinElement> element = make(skin);
    Generator generator(skin);
    const QStringList lines = generator.of(element)->getInitCreateCode();
    // The bracket before "function" matters: containerLines() shows an empty setOpacityInternal
    // written without it, and matching that placeholder would make the check meaningless.
    QCOMPARE(lines.contains(QStringLiteral("el.userData.setOpacityInternal = (function(v) {")), expected);
}

void TestVrSkinElements::activationCheck()
{
    QSharedPointer<Skin> skin = newSkin();
    auto plain = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("plain"));
    addSkinAction(plain, ActionSourceClick, ActionTypePanLeft);
    auto off = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("off"));
    // A deactivate action alone is enough for the whole check, the activate branch included; a
    // click action gives none.
    addSkinAction(off, ActionSourceDeactivate, ActionTypePanLeft);
    Generator generator(skin);
    generator.of(plain)->getActivationEvents();
    QVERIFY(!generator.of(plain)->eventCode.contains(JavaScriptSkin::onChangeNodeIdEv));
    // The generated code compares the state with the one remembered last and calls a handler only
    // on a change. The new state is stored before the handler runs, and both handlers are tested
    // for existence, as here no activate action is defined.
    generator.of(off)->getActivationEvents();
    QCOMPARE(generator.of(off)->eventCode.value(JavaScriptSkin::onChangeNodeIdEv),
             QStringList({ QStringLiteral("if (me._off.userData.zvLastIsActive!=me._off.userData.zvIsActive()) {"),
                           QStringLiteral("\tme._off.userData.zvLastIsActive=me._off.userData.zvIsActive();"),
                           QStringLiteral("\tif (me._off.userData.zvIsActive()) {"),
                           QStringLiteral("\t\tif (me._off.userData.zvActivate) me._off.userData.zvActivate();"),
                           QStringLiteral("\t} else {"),
                           QStringLiteral("\t\tif (me._off.userData.zvDeactivate) me._off.userData.zvDeactivate();"),
                           QStringLiteral("\t}"), QStringLiteral("}") }));
    // Every object answers whether it is active, by asking its parent.
    QCOMPARE(generator.of(plain)->getIsActiveCode().first(),
             QStringLiteral("me._plain.userData.zvIsActive = function() {"));
}

void TestVrSkinElements::imageGeometry_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QList<int>>("splitValues");
    QTest::addColumn<QStringList>("expected");
    // 250 by 50 pixels become 2.5 by 0.5 units. These two lines are the complete result when no
    // corner is rounded.
    const QStringList plane{ QStringLiteral("geometry = new THREE.PlaneBufferGeometry(2.5, 0.5, 5, 5 );"),
                             QStringLiteral("geometry.name = 'pic_geometry';") };
    QTest::newRow("no radius") << 0 << false << QList<int>{ -1, -1, -1, -1 } << plane;
    // With split switched on the single radius 5 is ignored, and four zeros give the plain plane.
    QTest::newRow("split zero radii") << 5 << true << QList<int>{ 0, 0, 0, 0 } << plane;
    // Only the split values count here, and 10 pixels become 0.1. The curve runs from (-1.25,
    // 0.15) round the corner (-1.25, 0.25) to (-1.15, 0.25). Corners with radius 0 get no curve;
    // their lines simply meet with an offset of 0.
    QTest::newRow("split top left")
        << 0 << true << QList<int>{ 10, 0, 0, 0 }
        << QStringList{
               QStringLiteral("width = 2.5;"),
               QStringLiteral("height = 0.5;"),
               QStringLiteral("roundedRectShape = new THREE.Shape();"),
               QStringLiteral("roundedRectShape.moveTo((-width / 2.0) + 0.1, (height / 2.0));"),
               QStringLiteral("roundedRectShape.lineTo((width / 2.0) - 0, (height / 2.0));"),
               QStringLiteral("roundedRectShape.lineTo((width / 2.0), (-height / 2.0) + 0);"),
               QStringLiteral("roundedRectShape.lineTo((-width / 2.0) + 0, (-height / 2.0));"),
               QStringLiteral("roundedRectShape.lineTo((-width / 2.0), (height / 2.0) - 0.1);"),
               QStringLiteral("roundedRectShape.quadraticCurveTo((-width / 2.0), (height / "
                              "2.0), (-width / 2.0) + 0.1, (height / 2.0));"),
           };
    QTest::newRow("one pixel") << 1 << false << QList<int>{ -1, -1, -1, -1 }
                               << QStringList{ QStringLiteral("width = 2.5;"), QStringLiteral("height = 0.5;") };
}

void TestVrSkinElements::imageGeometry()
{
    QFETCH(int, radius);
    QFETCH(bool, split);
    QFETCH(QList<int>, splitValues);
    QFETCH(QStringList, expected);
    QSharedPointer<Skin> skin = newSkin();
    auto pic = addNew<SkinElementImage>(skin, skin->root, QStringLiteral("pic"));
    setSize(pic, 250, 50);
    auto *sized = static_cast<SkinElementResizable *>(pic.data());
    sized->imageBorderRadius = radius;
    sized->splitImageBorderRadius = split;
    sized->imageBorderRadiusSplitValues = splitValues;
    Generator generator(skin);
    const QStringList lines = static_cast<VrSkinElementResizable *>(generator.of(pic))->getImageGeometryCreateCode();
    QCOMPARE(lines.mid(0, expected.size()), expected);
    // The plane has exactly two lines, so a longer result means a rounded shape.
    if (lines.size() > 2) {
        // The shape is textured over its bounding box.
        QCOMPARE(lines.last(), QStringLiteral("geometry.uvsNeedUpdate = true;"));
        // ShapeGeometry takes the texture coordinates straight from the x and y of the shape,
        // which here run from -1.25 to 1.25 and not from 0 to 1. The loop over the vertices works
        // them out again.
        QVERIFY(lines.contains(QStringLiteral("geometry = new THREE.ShapeGeometry(roundedRectShape);")));
        QVERIFY(lines.contains(QStringLiteral("for (var i = 0; i < vertexPositions.count; i++) {")));
        if (radius == 1)
            QCOMPARE(lines.filter(QStringLiteral("quadraticCurveTo")).size(), 4);
    }
    QCOMPARE(nodeCheck(joined(lines), true), QString());
}

void TestVrSkinElements::numberForms()
{
    QSharedPointer<Skin> skin = newSkin();
    auto box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    setSize(box, 250, 100);
    box->scaleX = 1.5f;
    box->anchor = 4;
    // At the centre anchor only the offset is left: 0.001 pixels are 0.00001 units, written in the
    // shortest form as 1e-05, which JavaScript reads as a number. Scales have two fixed decimals
    // instead, and widths stay in pixels.
    box->m_dx = 0.001;
    Generator generator(skin);
    const QStringList lines = generator.of(box)->getInitCreateCode();
    QVERIFY(lines.contains(QStringLiteral("el.scale.set(1.50, 1.00, 1.0);")));
    QVERIFY(lines.contains(QStringLiteral("el.userData.width = 250;")));
    QVERIFY(lines.contains(QStringLiteral("el.userData.x = 1e-05;")));
    QCOMPARE(VrSkinElement::pxToVrStr(150), QStringLiteral("1.5"));
    QCOMPARE(VrSkinElement::pxToVr(250), 2.5);
}

void TestVrSkinElements::permeable()
{
    QSharedPointer<Skin> skin = newSkin();
    auto open = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("open"));
    auto closed = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("closed"));
    closed->permeable = false;
    Generator generator(skin);
    // Being permeable is the default and leaves no line; only the refusal is written, as the last
    // of the create lines.
    QVERIFY(!generator.of(open)->getInitCreateCode().contains(QStringLiteral("el.userData.zvPermeable=false;")));
    QCOMPARE(generator.of(closed)->getInitCreateCode().last(), QStringLiteral("el.userData.zvPermeable=false;"));
}

QTEST_GUILESS_MAIN(TestVrSkinElements)
#include "tst_vrskinelements.moc"
