/*
 * Writes the script lines for a node marker, its group with one instance of each clone template.
 * The creation lines make the empty group and register it in nodeMarker; the late lines then
 * instantiate the template classes and hang their objects into it. While doing so they add calls
 * to this element's eventCode, so that events and timer ticks reach the instances. A template that
 * is missing or cannot be instantiated leaves null entries, so the script finds the same fields on
 * every marker.
 */
#include "vrskinelements/vrskinelementmarker.h"

#include "vrskin/vrskinbase.h"
#include "vrskin/vrskinclasscode.h"
#include "vrskin/vrskincloneparent.h"

#include "skinscript/javascriptskin.h"

#include "skin/elements/skinelementmarker.h"
#include "skin/skin.h"
#include "text/zvtexttools.h"

namespace {

// Gives null for a missing element as well as for one of another type, so callers need one test
// only.
const SkinElementMarker *markerOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementMarker *>(element.data());
}

} // namespace

VrSkinElementMarker::~VrSkinElementMarker() = default;

bool VrSkinElementMarker::createsOwnObject() const { return true; }

QStringList VrSkinElementMarker::getInitCreateCode()
{
    QStringList lines = getEmptyElementInitCreateCode();
    lines << VrSkinElement::getInitCreateCode();
    const SkinElementMarker *m = markerOf(element);
    if (!m)
        return lines;
    const VrRectangle r = getVrRectangle();
    // The node id is stored as written, with its braces; zvElementNodeId cuts them off later. The
    // instance list starts empty and is filled by the late lines.
    lines << QStringLiteral("el.position.x = %1;").arg(r.x) << QStringLiteral("el.position.y = %1;").arg(r.y)
          << QStringLiteral("el.userData.zvMarkerNodeId='%1';").arg(encodeJson(m->nodeId))
          << QStringLiteral("el.userData.zvMarkerInstances = [];") << QStringLiteral("nodeMarker.push(el);");
    return lines;
}

QStringList VrSkinElementMarker::getIsActiveCode()
{
    if (!element)
        return {};
    // A flag that was never set is undefined, which does not equal true, so a new marker counts as
    // inactive.
    return { QStringLiteral("me._%1.userData.zvIsActive=function() {").arg(element->uid),
             QStringLiteral("\treturn me._%1.zvIsMarkerActive==true;").arg(element->uid), QStringLiteral("}") };
}

QStringList VrSkinElementMarker::getNodeIdCode()
{
    if (!element)
        return {};
    const QString u = element->uid;
    // "{node2}" gives "node2". An id without braces is a tag and names no single node, so the
    // answer is an empty string.
    return { QStringLiteral("me._%1.userData.zvElementNodeId=function() {").arg(u),
             QStringLiteral("\tvar hs=String(me._%1.userData.zvMarkerNodeId);").arg(u),
             QStringLiteral("\tif (hs.charAt(0)=='{') { // }"),
             QStringLiteral("\t\treturn hs.substr(1, hs.length - 2);"),
             QStringLiteral("\t}"),
             QStringLiteral("\treturn '';"),
             QStringLiteral("}") };
}

// The anchor counts row by row through a 3 x 3 grid. For a 200 x 100 template without borders,
// anchor 0 gives (1, -0.5): the centre moves right and down until the top left corner lies on the
// origin. Anchor 4 gives (0, 0).
QPointF VrSkinElementMarker::templateOffset(const SkinElement &templ)
{
    const float w = templ.w();
    const float h = templ.h();
    const int column = templ.anchor % 3;
    const int row = templ.anchor / 3;
    // ox and oy are the anchor's distance in pixels from the outer top left corner, so the left
    // and top borders count even for the middle.
    int ox = 0;
    if (column == 1)
        ox = int(float(templ.borderWidthLeft()) + 0.5f * w);
    else if (column > 1)
        ox = int(w + float(templ.borderWidthLeft() + templ.borderWidthRight()));
    int oy = 0;
    if (row == 1)
        oy = int(float(templ.borderWidthTop()) + 0.5f * h);
    else if (row > 1)
        oy = int(h + float(templ.borderWidthTop() + templ.borderWidthBottom()));
    const float outerW = w + float(templ.borderWidthHorCombined());
    const float outerH = h + float(templ.borderWidthVertCombined());
    return { (double(outerW) * 0.5 - ox) / 100, (oy - double(outerH) * 0.5) / 100 };
}

// For each template the script keeps two names: me._uid__normal or me._uid__active is the object
// to place and show, and the same name with Inst added is the class instance that receives events.
QStringList VrSkinElementMarker::instanceLines(const QSharedPointer<SkinElement> &templ, bool active)
{
    const QString u = element->uid;
    const QString side = active ? QStringLiteral("__active") : QStringLiteral("__normal");
    const QString var = active ? QStringLiteral("clonedActiveElement") : QStringLiteral("clonedNormalElement");
    const QString object = QStringLiteral("me._") + u + side;
    const QPointF offset = templateOffset(*templ);
    QStringList lines{
        active ? QStringLiteral("var clonedActiveElement = new SkinElement_%2_Class(this,me._%1);").arg(u, templ->uid)
               : QStringLiteral("var clonedNormalElement = new SkinElement_%2_Class(this, me._%1);").arg(u, templ->uid),
        QStringLiteral("%1 = %2._%3;").arg(object, var, templ->uid),
        QStringLiteral("%1Inst = %2;").arg(object, var),
    };
    if (vrScope)
        lines << vrScope->setElementVisibility(object, true);
    lines << QStringLiteral("%1.position.x = %2;").arg(object).arg(offset.x())
          << QStringLiteral("%1.position.y = %2;").arg(object).arg(offset.y());
    // Both flags are needed: the opacity code works out visible from userData.visible, so an
    // object hidden by visible alone would come back at the next opacity change. The lines must
    // also follow the visibility line above, which has just switched the object on.
    if (active)
        lines << QStringLiteral("%1.visible = false;").arg(object)
              << QStringLiteral("%1.userData.visible = false;").arg(object);
    lines << QStringLiteral("me._%1.userData.zvMarker%2=%3;")
                 .arg(u, active ? QStringLiteral("Active") : QStringLiteral("Normal"), object)
          << QStringLiteral("me._%1.userData.zvMarkerInstances.push(%2);").arg(u, var);

    // The instances see the events of their class, and tick with the skin.
    const JavaScriptSkinBase *scope = vrScope && vrScope->generator ? vrScope->generator->findBase(templ) : nullptr;
    if (scope) {
        // Each event the template class handles gets a call to the instance's zvEvent_ method in
        // the marker's own code for that event. Without this the instance's handlers would not be
        // reached from here.
        for (const QString &key : VrSkinClassCode::eventKeys(*scope))
            eventCode[key].append(
                JavaScriptSkinBase::memberAccess(object + QStringLiteral("Inst"), QStringLiteral("zvEvent_") + key) +
                QStringLiteral("();"));
        // The timer call is added only when the class has timer code, so that other instances cost
        // nothing per tick.
        if (VrSkinClassCode::hasTimerCode(*scope))
            eventCode[JavaScriptSkin::onTimerEv].append(object + QStringLiteral("Inst.zvTimerEvent();"));
    }
    return lines;
}

QStringList VrSkinElementMarker::getLateInitCode()
{
    const SkinElementMarker *m = markerOf(element);
    if (!m || !vrScope || !vrScope->getSkin())
        return {};
    const QString u = element->uid;
    // Only a template with a class and an object can be instantiated; any other counts as missing.
    const auto templateOf = [this](const QString &id) {
        QSharedPointer<SkinElement> e = element->findTargetElement(id, false);
        if (e && (!buildsObject(e.data()) || !vrScope->generator ||
                  !dynamic_cast<VrSkinCloneParent *>(vrScope->generator->findBase(e))))
            e.reset();
        return e;
    };
    const QSharedPointer<SkinElement> normal = templateOf(m->normalCloneId);
    const QSharedPointer<SkinElement> active = templateOf(m->activeCloneId);
    QStringList lines;
    // The normal entry is pushed first and the active one second, with null for a missing
    // template, so the positions in zvMarkerInstances stay the same for every marker.
    if (normal)
        lines << instanceLines(normal, false);
    else
        lines << QStringLiteral("me._%1.userData.zvMarkerNormal=null;").arg(u)
              << QStringLiteral("me._%1.userData.zvMarkerInstances.push(null);").arg(u);
    if (active) {
        lines << instanceLines(active, true) << QStringLiteral("me._%1.add(me._%1__active);").arg(u);
    } else {
        lines << QStringLiteral("me._%1.userData.zvMarkerActive=null;").arg(u)
              << QStringLiteral("me._%1.userData.zvMarkerInstances.push(null);").arg(u);
    }
    if (normal)
        lines << QStringLiteral("me._%1.add(me._%1__normal);").arg(u);
    return lines;
}

void VrSkinElementMarker::getEvents()
{
    VrSkinElement::getEvents();
    const SkinElementMarker *m = markerOf(element);
    // A click action set on the marker itself takes the place of opening the node, and an empty id
    // leaves nothing to open.
    if (!m || m->nodeId.isEmpty() || element->hasActionOfType(ActionSourceClick))
        return;
    onClick(QStringLiteral("player.openNext('%1');").arg(encodeJson(m->nodeId)));
}

// Adds nothing and does not call the base class's version: the active look is a separate object in
// the group, not a state of the marker's own.
void VrSkinElementMarker::getActivationEvents() {}
