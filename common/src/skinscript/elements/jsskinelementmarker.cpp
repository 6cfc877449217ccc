/*
 * Emits the script for a node marker, which holds up to two clones of template elements, one for
 * the normal and one for the active state. The creation code sets the node id, an empty instance
 * list and the entry in nodeMarker. The late code relies on these when it builds, places and
 * inserts the clones. It also adds calls to the clones' handlers to eventCode, so event code has
 * to be written out after it.
 */
#include "skinscript/elements/jsskinelementmarker.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/javascriptskincloneparent.h"

#include "skin/elements/skinelementmarker.h"
#include "skin/skin.h"
#include "text/zvtexttools.h"

#include <cmath>

namespace {

const SkinElementMarker *markerOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementMarker *>(element.data());
}

// Where the clone root goes so that its anchor point lies on the marker's top left corner.
int placement(const SkinElement &clone, bool horizontal)
{
    // The anchor counts nine positions row by row, so 5 is column 2 and row 1.
    const int part = horizontal ? clone.anchor % 3 : clone.anchor / 3;
    const float size = horizontal ? clone.w() : clone.h();
    const int first = horizontal ? clone.borderWidthLeft() : clone.borderWidthTop();
    const int second = horizontal ? clone.borderWidthRight() : clone.borderWidthBottom();
    float d = 0;
    // The size excludes the borders. With a width of 100 and borders of 2 on each side, the middle
    // column gives 2 + 50, hence -52, the right column 100 + 4, hence -104, and the left column 0.
    if (part == 1)
        d = float(first) + size * 0.5f;
    else if (part != 0)
        d = size + float(first + second);
    return -int(std::trunc(d));
}

} // namespace

QStringList JsSkinElementMarker::getInitCreateCode()
{
    QStringList lines = JsSkinElement::getInitCreateCode();
    if (const SkinElementMarker *e = markerOf(element)) {
        lines << QStringLiteral("el.zvMarkerNodeId='") + encodeJson(e->nodeId) + QStringLiteral("';");
        lines << QStringLiteral("el.zvMarkerInstances = [];") << QStringLiteral("nodeMarker.push(el);");
    }
    return lines;
}

QStringList JsSkinElementMarker::getIsActiveCode()
{
    if (!element)
        return {};
    // Comparing with true makes the answer false also while zvIsMarkerActive has not been set yet.
    return { QStringLiteral("me._%1.zvIsActive=function() {").arg(element->uid),
             QStringLiteral("\treturn this.zvIsMarkerActive==true;"), QStringLiteral("}") };
}

QStringList JsSkinElementMarker::getNodeIdCode()
{
    // '{node3}' gives 'node3'. Without a leading brace the result is an empty string; unlike a
    // hotspot, a marker does not ask its parent.
    return { QStringLiteral("el.zvElementNodeId=function() {"),
             QStringLiteral("\tvar hs=String(this.zvMarkerNodeId);"),
             QStringLiteral("\tif (hs.charAt(0)=='{') { // }"),
             QStringLiteral("\t\treturn hs.substr(1, hs.length - 2);"),
             QStringLiteral("\t}"),
             QStringLiteral("\treturn '';"),
             QStringLiteral("}") };
}

QStringList JsSkinElementMarker::getLateInitCode()
{
    const SkinElementMarker *e = markerOf(element);
    if (!e || !scope || !scope->getSkin())
        return {};
    const QString m = e->uid;
    QStringList lines;
    // Only an element that got a clone class of its own can be instantiated; any other (a hotspot
    // template or a cloner of that id) counts as not found, so the skin still builds.
    const auto resolve = [&](const QString &id) {
        QSharedPointer<SkinElement> found =
            id.isEmpty() ? QSharedPointer<SkinElement>() : e->findTargetElement(id, false);
        // The cast also fails when findBase returns null, so a template without any generated
        // class is dropped too. Without a generator the test is skipped and the found element
        // stands.
        if (found && scope->generator && !dynamic_cast<JavaScriptSkinCloneParent *>(scope->generator->findBase(found)))
            found.reset();
        return found;
    };
    const QSharedPointer<SkinElement> normal = resolve(e->normalCloneId);
    const QSharedPointer<SkinElement> active = resolve(e->activeCloneId);
    // Puts a clone before the marker's existing children, so that in plain document order it is
    // painted beneath them.
    const auto insertion = [&](const char *suffix) {
        const QString node = QStringLiteral("me._") + m + QLatin1String(suffix);
        lines << QStringLiteral("if (me._%1.firstChild) {").arg(m)
              << QStringLiteral("\tme._%1.insertBefore(%2,me._%1.firstChild);").arg(m, node)
              << QStringLiteral("} else {") << QStringLiteral("\tme._%1.appendChild(%2);").arg(m, node)
              << QStringLiteral("}");
    };
    const auto clone = [&](const QSharedPointer<SkinElement> &templ, bool isNormal) {
        const QString var = isNormal ? QStringLiteral("clonedNormalElement") : QStringLiteral("clonedActiveElement");
        const QString suffix = isNormal ? QStringLiteral("__normal") : QStringLiteral("__active");
        const QString property = isNormal ? QStringLiteral("zvMarkerNormal") : QStringLiteral("zvMarkerActive");
        if (!templ) {
            // The null entry keeps the positions fixed: index 0 of zvMarkerInstances belongs to
            // the normal clone and index 1 to the active one, whether or not they exist.
            lines << QStringLiteral("me._%1.%2=null;").arg(m, property)
                  << QStringLiteral("me._%1.zvMarkerInstances.push(null);").arg(m);
            return;
        }
        const QString t = templ->uid;
        const QString node = QStringLiteral("me._") + m + suffix;
        // Two script members result for each clone: the one ending in __normal or __active is its
        // root element, and the same name with Inst is the class instance that carries the event
        // functions.
        lines << QStringLiteral("var %1 = new SkinElement_%2_Class(this,me._%3);").arg(var, t, m);
        lines << node + QStringLiteral(" = ") + var + QStringLiteral("._") + t + QLatin1Char(';');
        lines << node + QStringLiteral("Inst = ") + var + QLatin1Char(';');
        // The normal clone follows the marker's own visibility, while the active one starts
        // hidden.
        lines << node + QStringLiteral(".style.visibility='") +
                     (isNormal ? QStringLiteral("inherit") : QStringLiteral("hidden")) + QStringLiteral("';");
        lines << node + QStringLiteral(".style.left='%1px';").arg(placement(*templ, true));
        lines << node + QStringLiteral(".style.top='%1px';").arg(placement(*templ, false));
        lines << QStringLiteral("me._%1.%2=").arg(m, property) + node + QLatin1Char(';');
        lines << QStringLiteral("me._%1.zvMarkerInstances.push(%2);").arg(m, var);
        // The clone class's event handlers run on this marker's events.
        if (scope->generator) {
            if (JavaScriptSkinBase *base = scope->generator->findBase(templ)) {
                // Keys that begin with an underscore and events without code are passed over. The
                // calls are appended for both clones, whichever of them is visible at the time.
                for (auto it = base->codeMap.constBegin(); it != base->codeMap.constEnd(); ++it) {
                    if (it.key().startsWith(QLatin1Char('_')) || it.value().isEmpty())
                        continue;
                    eventCode[it.key()].append(JavaScriptSkinBase::memberAccess(node + QStringLiteral("Inst"),
                                                                                QStringLiteral("zvEvent_") + it.key()) +
                                               QStringLiteral("();"));
                }
            }
        }
    };
    // This order fixes the list indexes, normal before active.
    clone(normal, true);
    clone(active, false);
    // Each insertion goes to the front, so inserting the active clone first leaves the normal one
    // as the first child and the active one right after it.
    if (active)
        insertion("__active");
    if (normal)
        insertion("__normal");
    // By now the clones' root elements are children as well, so the list continues after its first
    // two entries with those roots and then the marker's own children.
    lines << QStringLiteral("for (var i = 0; i < me._%1.childNodes.length; i++) {").arg(m)
          << QStringLiteral("\tme._%1.zvMarkerInstances.push(me._%1.childNodes[i]);").arg(m) << QStringLiteral("}");
    return lines;
}

void JsSkinElementMarker::getEvents()
{
    const SkinElementMarker *e = markerOf(element);
    // A click action configured on the marker takes precedence over opening the node, and a marker
    // without a node id gets no click code.
    if (!e || e->nodeId.isEmpty() || e->hasActionOfType(ActionSourceClick))
        return;
    onClick(QStringLiteral("player.openNext('") + encodeJson(e->nodeId) + QStringLiteral("');"));
}

void JsSkinElementMarker::getActivationEvents() {}
