/*
 * Chooses a generator class for a skin element and writes the three.js script lines that give the
 * element its object. getInitCode is the main path: it puts an empty group into `el` where the
 * kind makes no object of its own, then calls the virtual getInitCreateCode, which configures `el`
 * and binds it to the element's `me._` name. Lines that run later, such as the opacity and
 * activation code, use that name, because `el` is reused from element to element. buildsObject
 * guards these steps, so an element without an object gets no lines from them.
 */
#include "vrskinelements/vrskinelement.h"

#include "skinscript/javascriptskinbase.h"
#include "skinscript/skintext.h"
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

#include "skinscript/javascriptskin.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

VrSkinElement::VrSkinElement(VrSkinBase *scope, SkinElement *element)
    : JsSkinElement(scope, element)
    , vrScope(scope)
{
}

VrSkinElement::~VrSkinElement() = default;

// The casts run from top to bottom and the first match wins, so a derived class has to be tested
// before its base. A new kind added below a cast to one of its base classes would never be
// reached.
VrSkinElement *VrSkinElement::factory(VrSkinBase *scope, QSharedPointer<SkinElement> element, bool preview)
{
    // A null element still yields a generator: the base methods test `element` and return empty
    // lists, so the caller needs no null check of its own.
    SkinElement *e = element.data();
    if (!e)
        return new VrSkinElement(scope, nullptr);
    if (dynamic_cast<SkinElementMarker *>(e))
        return new VrSkinElementMarker(scope, e);
    if (dynamic_cast<SkinElementHotspot *>(e))
        return new VrSkinElementHotspot(scope, e);
    if (dynamic_cast<SkinElementTimer *>(e))
        return new VrSkinElementTimer(scope, e);
    // A cloner is a container here.
    if (dynamic_cast<SkinElementContainer *>(e))
        return new VrSkinElementContainer(scope, e);
    if (dynamic_cast<SkinElementText *>(e))
        return new VrSkinElementText(scope, e);
    if (dynamic_cast<SkinElementExternal *>(e))
        return new VrSkinElementExternal(scope, e);
    if (dynamic_cast<SkinElementSeekbar *>(e))
        return new VrSkinElementSeekbar(scope, e);
    if (dynamic_cast<SkinElementPdf *>(e))
        return new VrSkinElementPdf(scope, e);
    if (dynamic_cast<SkinElementRectangle *>(e))
        return new VrSkinElementRectangle(scope, e);
    // `preview` matters to this kind alone; the other generators are built without it.
    if (dynamic_cast<SkinElementVideo *>(e))
        return new VrSkinElementVideo(scope, e, preview);
    // A scroll area is a plain group of its children.
    if (dynamic_cast<SkinElementAbstractRectangle *>(e))
        return new VrSkinElementAbstractRectangle(scope, e);
    if (dynamic_cast<SkinElementSvg *>(e))
        return new VrSkinElementSvg(scope, e);
    // A button is also a SkinElementImage, which is how VrSkinElementButton reads its pictures, so
    // testing for an image first would lose the over and active states.
    if (dynamic_cast<SkinElementButton *>(e))
        return new VrSkinElementButton(scope, e);
    if (dynamic_cast<SkinElementImage *>(e))
        return new VrSkinElementImage(scope, e);
    if (dynamic_cast<SkinElementCode *>(e))
        return new VrSkinElementCode(scope, e);
    // Lottie and SWF elements: plain sized groups.
    if (dynamic_cast<SkinElementResizable *>(e))
        return new VrSkinElementResizable(scope, e);
    return new VrSkinElement(scope, e);
}

// Looks at the element alone, not at its parents, and a kind not named here counts as having an
// object. The factory still returns generators for the excluded kinds, so the callers in this
// class check this first; otherwise their lines would address a `me._` name that is never bound.
bool VrSkinElement::buildsObject(const SkinElement *element)
{
    if (!element)
        return false;
    if (dynamic_cast<const SkinElementSeekbar *>(element) || dynamic_cast<const SkinElementPdf *>(element) ||
        dynamic_cast<const SkinElementCode *>(element))
        return false;
    if (const auto *video = dynamic_cast<const SkinElementVideo *>(element))
        return video->videoType != ElementVideoTypeYoutube && video->videoType != ElementVideoTypeVimeo;
    return true;
}

// Very large or tiny values come out with an exponent, such as 1e-05, which JavaScript also reads
// as a number.
QString VrSkinElement::g6(double value) { return QString::number(value, 'g', 6); }

QString VrSkinElement::f2(double value) { return QString::number(value, 'f', 2); }

QString VrSkinElement::f3(double value) { return QString::number(value, 'f', 3); }

double VrSkinElement::pxToVr(double px) { return px / 100; }

QString VrSkinElement::pxToVrStr(double px) { return g6(pxToVr(px)); }

// Empty for a null element, so callers test `element` before they build a line from it.
QString VrSkinElement::objectName() const { return element ? QStringLiteral("me._") + element->uid : QString(); }

bool VrSkinElement::createsOwnObject() const { return false; }

// setOpacity and setParentOpacity call setOpacityInternal without testing for it, so the group
// starts with one that does nothing. getInitCreateCode overwrites it, except for the kinds it
// excludes there.
QStringList VrSkinElement::getEmptyElementInitCreateCode()
{
    return { QStringLiteral("el = new THREE.Group();"),
             QStringLiteral("el.userData.setOpacityInternal = function(v) {};") };
}

QStringList VrSkinElement::getInitCreateCode()
{
    if (!element)
        return {};
    const SkinElement &e = *element;
    const QString n = objectName();
    const VrRectangle r = getVrRectangle();
    // Depth and draw order are read from the generator at this moment, so they have to be set for
    // this element before the call. Without a scope or generator both are 0.
    const VrSkin *generator = vrScope ? vrScope->vrSkin : nullptr;
    const double translateZ = generator ? double(generator->currentTranslateZ) : 0.0;
    const int renderOrder = generator ? generator->currentRenderOrder : 0;
    const QString visible = e.visible ? QStringLiteral("true") : QStringLiteral("false");

    QStringList lines;
    // The anchor is a cell of a 3 x 3 grid counted row by row: 5 gives hanchor 5 % 3 = 2 and
    // vanchor 5 / 3 = 1, the right column of the middle row. The angle is in degrees and changes
    // sign for three.js: 90 becomes 90 * pi / -180, written as -1.57, while userData.angle keeps
    // 90.00.
    lines << QStringLiteral("el.name = '") + encodeJson(e.id) + QStringLiteral("';")
          << QStringLiteral("el.userData.x = ") + g6(r.x) + QLatin1Char(';')
          << QStringLiteral("el.userData.y = ") + g6(r.y) + QLatin1Char(';')
          << QStringLiteral("el.userData.hanchor = %1;").arg(e.anchor % 3)
          << QStringLiteral("el.userData.vanchor = %1;").arg(e.anchor / 3)
          << QStringLiteral("el.translateZ(") + f3(translateZ) + QStringLiteral(");")
          << QStringLiteral("el.renderOrder = %1;").arg(renderOrder)
          << QStringLiteral("el.rotateZ(") + f2(double(e.angle) * 3.141592653589793 / -180) + QStringLiteral(");")
          << QStringLiteral("el.userData.angle = ") + f2(double(e.angle)) + QLatin1Char(';');
    // The opacity functions all run once as the skin is built. Parenthesised, they are compiled with
    // the body that makes them, at load, rather than one by one at the first entry.
    // The rectangle kinds bring their own surface function; marker, template and timer show nothing.
    if (!dynamic_cast<const SkinElementRectangle *>(&e) && !dynamic_cast<const SkinElementMarker *>(&e) &&
        !dynamic_cast<const SkinElementHotspot *>(&e) && !dynamic_cast<const SkinElementTimer *>(&e)) {
        // Here v is the combined opacity. At 0 the object is hidden outright, and a positive value
        // shows it only if userData.visible agrees, so fading in cannot reveal an element that is
        // switched off. A group has no material, hence the test.
        lines << QStringLiteral("el.userData.setOpacityInternal = (function(v) {")
              << QStringLiteral("\tif (%1.material) %1.material.opacity = v;").arg(n)
              << QStringLiteral("\t%1.visible = (v>0 && %1.userData.visible);").arg(n) << QStringLiteral("});");
    }
    // three.js keeps `visible` per object, and hiding an ancestor leaves the flags below it
    // unchanged, so the parents have to be walked as well.
    lines << QStringLiteral("el.userData.isVisible = function() {") << QStringLiteral("\tlet vis = %1.visible").arg(n)
          << QStringLiteral("\tlet parentEl = %1.parent;").arg(n) << QStringLiteral("\twhile (vis && parentEl) {")
          << QStringLiteral("\t\tif (!parentEl.visible) {") << QStringLiteral("\t\t\tvis = false;")
          << QStringLiteral("\t\t\tbreak;") << QStringLiteral("\t\t}")
          << QStringLiteral("\t\tparentEl = parentEl.parent;") << QStringLiteral("\t}")
          << QStringLiteral("\treturn vis;") << QStringLiteral("}");
    // Shared by both opacity functions. Children without setParentOpacity, such as a border mesh,
    // are passed over.
    const QStringList childLoop{ QStringLiteral("\tfor (let i = 0; i < %1.children.length; i++) {").arg(n),
                                 QStringLiteral("\t\tlet child = %1.children[i];").arg(n),
                                 QStringLiteral("\t\tif (child.userData.setParentOpacity) {"),
                                 QStringLiteral("\t\t\tchild.userData.setParentOpacity(v);"),
                                 QStringLiteral("\t\t}"),
                                 QStringLiteral("\t};") };
    // Stores the element's own opacity first and multiplies afterwards, so repeated calls do not
    // compound the parent's share. With own opacity 0.5 and parentOpacity 0.8, v becomes 0.4; a
    // child whose own opacity is 0.5 then shows at 0.2.
    lines << QStringLiteral("el.userData.setOpacity = (function(v) {")
          << QStringLiteral("\t%1.userData.opacity = v;").arg(n)
          << QStringLiteral("\tv = v * %1.userData.parentOpacity;").arg(n)
          << QStringLiteral("\t%1.userData.setOpacityInternal(v);").arg(n) << childLoop << QStringLiteral("});");
    // The counterpart for a change further up: it replaces only the parent's share, keeps the own
    // opacity and passes the new product down the tree.
    lines << QStringLiteral("el.userData.setParentOpacity = (function(v) {")
          << QStringLiteral("\t%1.userData.parentOpacity = v;").arg(n)
          << QStringLiteral("\tv = v * %1.userData.opacity").arg(n)
          << QStringLiteral("\t%1.userData.setOpacityInternal(v);").arg(n) << childLoop << QStringLiteral("});");
    // The alpha is only stored here; the late line from getEvents applies it. Both factors need a
    // number before that, since an undefined one would turn the product into NaN. The name can be
    // bound last because the functions above use it only when called.
    lines << QStringLiteral("el.visible = ") + visible + QLatin1Char(';')
          << QStringLiteral("el.userData.visible = ") + visible + QLatin1Char(';')
          << QStringLiteral("el.userData.opacity = ") + f2(double(e.alpha)) + QLatin1Char(';')
          << QStringLiteral("el.userData.parentOpacity = 1.0;") << QStringLiteral("el.userData.transitions = [];")
          << n + QStringLiteral(" = el;");
    return lines;
}

QStringList VrSkinElement::getInitCode()
{
    if (!element || !buildsObject(element.data()))
        return {};
    QStringList lines;
    if (!createsOwnObject())
        lines << getEmptyElementInitCreateCode();
    lines << getInitCreateCode();
    // Has to follow getInitCreateCode, since kinds that make their own object assign `el` in
    // there.
    lines << QStringLiteral("el.userData.zvId=\"") + encodeJson(element->id) + QStringLiteral("\";");
    return lines;
}

QStringList VrSkinElement::getViewerInitCode() { return {}; }

QStringList VrSkinElement::getLateInitCode() { return {}; }

QStringList VrSkinElement::getLoadedCode() { return {}; }

QStringList VrSkinElement::getIsActiveCode()
{
    if (!element || !buildsObject(element.data()))
        return {};
    // Every object answers: by its parent object, false at the top of the skin.
    const QString n = objectName();
    // Nothing is cached here: each call asks the current parent. The last known state is kept
    // apart, in the zvLastIsActive of getActivationEvents.
    return { QStringLiteral("%1.userData.zvIsActive = function() {").arg(n),
             QStringLiteral("\tlet p = %1.parent;").arg(n),
             QStringLiteral("\treturn (p && p.userData.zvIsActive) ? p.userData.zvIsActive() : false;"),
             QStringLiteral("}") };
}

QStringList VrSkinElement::getNodeIdCode() { return {}; }

void VrSkinElement::getEvents()
{
    if (!element || !buildsObject(element.data()))
        return;
    // Runs late because setOpacity reaches only children attached by then. Parent and child may
    // run in either order: with 0.5 above and 0.4 below, the child ends at 0.2 both ways, as each
    // call multiplies the two stored factors.
    onLateInit(
        { objectName() + QStringLiteral(".userData.setOpacity(") + f2(double(element->alpha)) + QStringLiteral(");") });
}

void VrSkinElement::getActivationEvents()
{
    if (!element || !buildsObject(element.data()))
        return;
    if (!element->hasActionOfType(ActionSourceActivate) && !element->hasActionOfType(ActionSourceDeactivate))
        return;
    const QString u = objectName() + QStringLiteral(".userData");
    // The new state is stored before the handler runs, so a node change set off by the handler
    // does not fire it again for the same state. A zvLastIsActive that was never set differs from
    // both true and false, so the first check then counts as a change. An element may have just
    // one of the two handlers, hence the separate tests.
    onChangeNodeId({ QStringLiteral("if (%1.zvLastIsActive!=%1.zvIsActive()) {").arg(u),
                     QStringLiteral("\t%1.zvLastIsActive=%1.zvIsActive();").arg(u),
                     QStringLiteral("\tif (%1.zvIsActive()) {").arg(u),
                     QStringLiteral("\t\tif (%1.zvActivate) %1.zvActivate();").arg(u), QStringLiteral("\t} else {"),
                     QStringLiteral("\t\tif (%1.zvDeactivate) %1.zvDeactivate();").arg(u), QStringLiteral("\t}"),
                     QStringLiteral("}") });
}

// Finds the outer top left corner from the anchor, then moves on to the centre of the content.
// Without an element or a parent all four values stay 0, the size included.
VrRectangle VrSkinElement::getVrRectangle()
{
    VrRectangle r;
    if (!element)
        return r;
    const SkinElement &e = *element;
    const QSharedPointer<SkinElement> parent = e.parent.toStrongRef();
    if (!parent)
        return r;
    const float w = e.w();
    const float h = e.h();
    const float pw = parent->w();
    const float ph = parent->h();
    const int bh = e.borderWidthHorCombined();
    const int bv = e.borderWidthVertCombined();
    const double dx = e.dxInPx();
    const double dy = e.dyInPx();
    // Anchors align the outer edge, so the border widths count towards the size used for centred
    // and far-side placement.
    const float outerW = w + float(bh);
    const float outerH = h + float(bv);
    double left = 0;
    // Distance from the parent's left edge to the outer left edge. For the right column dx is
    // measured inwards: parent 400, element 100 without border and dx 20 give (400 - 100 - 20) /
    // 100 = 2.8.
    switch (e.anchor % 3) {
    case 0: left = dx / 100; break;
    case 1: left = (double(pw) * 0.5 - double(outerW) * 0.5 + dx) / 100; break;
    default: left = (double(pw - outerW) - dx) / 100; break;
    }
    double top = 0;
    // The same for the top edge, divided by -100 because skin pixels count downwards and VR units
    // upwards.
    switch (e.anchor / 3) {
    case 0: top = dy / -100; break;
    case 1: top = (double(ph) * 0.5 - double(outerH) * 0.5 + dy) / -100; break;
    default: top = (double(ph - outerH) - dy) / -100; break;
    }
    // Shifts from edge to centre. In the example above, 2.8 + (50 - 200) / 100 gives x = 1.3, to
    // the right of the parent's centre.
    r.x = left + (double(e.borderWidthLeft()) + double(w) * 0.5 - double(pw) * 0.5) / 100;
    r.y = top - (double(e.borderWidthTop()) + double(h) * 0.5 - double(ph) * 0.5) / 100;
    // A virtual call, so a kind decides its own outer size while the position above stays common.
    const QRect rect = getRectangle();
    r.width = rect.width() / 100.0;
    r.height = rect.height() / 100.0;
    return r;
}

QPointF VrSkinElement::getVrOffsetForScale() const
{
    if (!element)
        return {};
    const SkinElement &e = *element;
    const float w = e.w();
    const float h = e.h();
    // Half of the size lost by scaling: width 200 at scaleX 0.5 gives (200 - 100) * 0.5 / 100 =
    // 0.5. It is 0 at scale 1 and negative when enlarging, which turns the shift round.
    const double d = double(w - w * e.scaleX) * 0.5 / 100;
    const double v = double(h - h * e.scaleY) * 0.5 / 100;
    double x = 0;
    double y = 0;
    // `center` uses the same 3 x 3 grid as the anchor. In the left column the object moves left by
    // d, which keeps its left edge in place; the middle column needs no shift.
    if (e.center % 3 == 0)
        x = -d;
    else if (e.center % 3 == 2)
        x = d;
    if (e.center / 3 == 0)
        y = v;
    else if (e.center / 3 == 2)
        y = -v;
    return { x, y };
}

void VrSkinElement::evaluateInEnclosingScopes(SkinText *text) const
{
    if (!scope)
        return;
    // The three tests are independent, so a text inside a cloner in a template goes through both
    // passes, template first. Each pass cleans the string before the next one reads it.
    if (inHotspotTemplate()) {
        scope->evaluationHotspotString(text);
        text->cleanEvString();
    }
    if (inCloner()) {
        scope->evaluationClonerString(text);
        text->cleanEvString();
    }
    if (inCloneParent()) {
        scope->evaluationClassString(text);
        text->cleanEvString();
    }
}
