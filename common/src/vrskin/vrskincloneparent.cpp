#include "vrskin/vrskincloneparent.h"

#include "vrskin/vrskinclasscode.h"

#include "skin/skinelement.h"
#include "text/zvtexttools.h"

VrSkinCloneParent::VrSkinCloneParent(VrSkinBase *parent, SkinElement *element)
    : VrSkinBase(parent, element, CloneTemplateClass)
{
}

VrSkinCloneParent::~VrSkinCloneParent() = default;

QStringList VrSkinCloneParent::getCode()
{
    QStringList body{ QString(), QStringLiteral("me.findElements=function(id,regex) {"),
                      QStringLiteral("\treturn skin.findElements(id,regex);"), QStringLiteral("}"), QString() };
    scopeKind = CloneTemplateClass;
    getJavaScript(scopeElement, scopeElement, 1, false);
    body << VrSkinClassCode::body(*this);
    const QString uid = scopeElement ? scopeElement->uid : QString();
    QStringList lines{ QStringLiteral("function SkinElement_%1_Class(parentScope,zvParent) {").arg(uid),
                       QStringLiteral("\tvar me=this;"),
                       QStringLiteral("\tvar flag=false;"),
                       QStringLiteral("\tme.parentScope=parentScope;"),
                       QStringLiteral("\tme.zvParent=zvParent;"),
                       QStringLiteral("\tvar nodeId=zvParent.userData.zvElementNodeId();"),
                       QStringLiteral("\tme.zvNodeId=nodeId;"),
                       QStringLiteral("\tme.zvUserdata=skin.player.getNodeUserdata(nodeId);"),
                       QStringLiteral("\tme.zvUserdata.nodeId=nodeId;"),
                       QStringLiteral("\tme.elementMouseDown={};"),
                       QStringLiteral("\tme.elementMouseOver={};") };
    lines << srcIntend(std::move(body), 1);
    lines << QStringLiteral("};");
    return lines;
}
