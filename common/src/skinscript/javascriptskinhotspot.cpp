#include "skinscript/javascriptskinhotspot.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/skinscriptmodel.h"

#include "skin/elements/skinelementhotspot.h"
#include "skin/skin.h"
#include "text/zvtexttools.h"

#include <cmath>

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
    lines << QStringLiteral("};");
    return lines;
}
