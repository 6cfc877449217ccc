#include "skinscript/javascriptskinhotspot.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/skinscriptmodel.h"

#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/skin.h"
#include "text/zvtexttools.h"

#include <cmath>

namespace {

// Whether an element below a template shows a text when the instance shows: one that neither it
// nor an element between hides, from the eye or from assistive technology, nor may hide by logic
// (a title shown only while the pointer is over the hotspot names nothing for a keyboard).
bool showsText(const SkinElement &element)
{
    if (!element.visible || element.alpha <= 0 || element.ariaHidden || element.notInHTML5() ||
        element.getLogicBlockForProperty(LogicPropertyVisible) || element.getLogicBlockForProperty(LogicPropertyAlpha))
        return false;
    const auto *text = dynamic_cast<const SkinElementText *>(&element);
    if (text && !text->text.trimmed().isEmpty())
        return true;
    for (const QSharedPointer<SkinElement> &child : element.children)
        if (child && showsText(*child))
            return true;
    return false;
}

} // namespace

JavaScriptSkinHotspot::JavaScriptSkinHotspot(JavaScriptSkinBase *parent, SkinElementHotspot *hotspot)
    : JavaScriptSkinBase(parent ? parent->generator : nullptr)
    , hotspot(hotspot)
{
    attach(parent, hotspot);
}

JavaScriptSkinHotspot::~JavaScriptSkinHotspot() = default;

QStringList JavaScriptSkinHotspot::getCode()
{
    scopeKind = HotspotClass;
    addVariablesLogicBlockCode();
    getJavaScript(scopeElement, scopeElement, false);
    QStringList body;
    body << codeMap.value(JavaScriptSkin::onInitEv);
    body << codeMap.value(JavaScriptSkin::onLateInitEv);
    body << eventFunctions(QStringLiteral("=function() {"));
    const SkinElement *templ = scopeElement.data();
    if (SkinScriptModel::hotspotDistort(templ)) {
        const double distance = SkinScriptModel::hotspotDistortDistance(templ);
        body << QStringLiteral("me.zvUse3d=true;")
             << QStringLiteral("me.zv3dDistance=%1;")
                    .arg(std::isfinite(distance) ? QString::asprintf("%g", distance) : QStringLiteral("0"));
    }
    const QStringList timer = codeMap.value(JavaScriptSkin::onTimerEv);
    if (!timer.isEmpty()) {
        body << QStringLiteral("\tme.hotspotTimerEvent=function() {") << srcIntend(timer, 2) << QStringLiteral("\t}")
             << QStringLiteral("\tme.hotspotTimerEvent();");
    }
    const QString uid = scopeElement ? scopeElement->uid : QString();
    QStringList lines;
    lines << QStringLiteral("function SkinHotspotClass_%1(parentScope,hotspot) {").arg(uid);
    lines << QStringLiteral("\tvar me=this;") << QStringLiteral("\tvar flag=false;") << QStringLiteral("\tvar hs='';")
          << QStringLiteral("\tme.parentScope=parentScope;") << QStringLiteral("\tme.hotspot=hotspot;")
          << QStringLiteral("\tvar nodeId=String(hotspot.url);")
          << QStringLiteral("\tnodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }")
          << QStringLiteral("\tme.zvUserdata=skin.player.userdata;") << QStringLiteral("\tme.elementMouseDown={};")
          << QStringLiteral("\tme.elementMouseOver={};") << QStringLiteral("\tme.findElements=function(id,regex) {")
          << QStringLiteral("\t\treturn skin.findElements(id,regex);") << QStringLiteral("\t}");
    lines << srcIntend(std::move(body), 1);
    lines << QStringLiteral("\t\tme.__div = me._%1;").arg(uid);
    lines << textNameCode();
    lines << QStringLiteral("};");
    return lines;
}

QStringList JavaScriptSkinHotspot::textNameCode() const
{
    const SkinElement *templ = scopeElement.data();
    if (!templ || templ->tabIndex != -1 || templ->getLogicBlockForProperty(LogicPropertyTabIndex))
        return {};
    bool text = false;
    for (const QSharedPointer<SkinElement> &child : templ->children)
        text = text || (child && showsText(*child));
    if (!text)
        return {};
    // An instance that shows text is named by that text: the player's label for a hotspot
    // is its title alone, which would hide the visible words from a reader. With a tab index set
    // here the player leaves the instance unlabelled; Enter and Space reach its click as on
    // every focused skin element.
    QStringList lines{ QStringLiteral("\t\tme.__div.setAttribute('tabindex', '0');") };
    if (templ->ariaRole.isEmpty() && templ->ariaLabel.isEmpty())
        lines << QStringLiteral("\t\tme.__div.setAttribute('role', hotspot.url ? 'link' : 'button');");
    return lines;
}
