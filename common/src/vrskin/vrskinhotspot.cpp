#include "vrskin/vrskinhotspot.h"

#include "vrskin/vrskinclasscode.h"

#include "skinscript/skinscriptmodel.h"

#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <cmath>

VrSkinHotspot::VrSkinHotspot(VrSkinBase *parent, SkinElement *element)
    : VrSkinBase(parent, element, HotspotClass)
{
}

VrSkinHotspot::~VrSkinHotspot() = default;

QStringList VrSkinHotspot::getCode()
{
    const QString uid = scopeElement ? scopeElement->uid : QString();
    QStringList lines{ QStringLiteral("function SkinHotspotClass_%1(parentScope,hotspot) {").arg(uid),
                       QStringLiteral("\tvar me=this;"),
                       QStringLiteral("\tvar flag=false;"),
                       QStringLiteral("\tvar hs='';"),
                       QStringLiteral("\tme.parentScope=parentScope;"),
                       QStringLiteral("\tme.hotspot=hotspot;"),
                       QStringLiteral("\tvar nodeId=String(hotspot.url);"),
                       QStringLiteral("\tnodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }"),
                       QStringLiteral("\tme.zvUserdata=skin.player.getNodeUserdata(nodeId);"),
                       QStringLiteral("\tme.zvUserdata.nodeId=nodeId;"),
                       QStringLiteral("\tme.elementMouseDown={};"),
                       QStringLiteral("\tme.elementMouseOver={};"),
                       QStringLiteral("\tme.findElements=function(id,regex) {"),
                       QStringLiteral("\t\treturn skin.findElements(id,regex);"),
                       QStringLiteral("\t}") };
    scopeKind = HotspotClass;
    getJavaScript(scopeElement, scopeElement, 1, false);
    addVariablesLogicBlockCode();
    lines << srcIntend(VrSkinClassCode::body(*this), 1);
    lines << QStringLiteral("\t\tme.__obj = me._%1;").arg(uid);
    const SkinElement *templ = scopeElement.data();
    if (templ && SkinScriptModel::hotspotDistort(templ)) {
        // A distance that is no number would make the line an undefined name.
        const double distance = double(SkinScriptModel::hotspotDistortDistance(templ));
        lines << QStringLiteral("me.__obj.userData.zvUse3d=true;")
              << QStringLiteral("me.__obj.userData.zv3dDistance=%1;").arg(std::isfinite(distance) ? distance : 0.0);
    }
    lines << QStringLiteral("\t\tme.__obj.userData.hotspot = hotspot;")
          << QStringLiteral("\t\tme.__obj.userData.fromSkin = true;") << QStringLiteral("};");
    return lines;
}
