#include "vrskin/vrskincloneelement.h"

#include "vrskin/vrskinclasscode.h"
#include "vrskinelements/vrskinelement.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/skinscriptmodel.h"

#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

VrSkinCloneElement::VrSkinCloneElement(VrSkinBase *parent, SkinElement *element)
    : VrSkinBase(parent, element, CloneClass)
{
}

VrSkinCloneElement::~VrSkinCloneElement() = default;

bool VrSkinCloneElement::builtByParentScope() const
{
    if (!parentScope || !scopeElement)
        return false;
    const QSharedPointer<SkinElement> stop = parentScope->scopeElement;
    for (QSharedPointer<SkinElement> e = scopeElement; e && e != stop && e->parent; e = e->parent.toStrongRef()) {
        if (e->notInHTML5() || e->isCloneParent || !VrSkinElement::buildsObject(e.data()))
            return false;
        if (e != scopeElement && SkinScriptModel::isHotspotTemplate(e.data()))
            return false;
    }
    return true;
}

QStringList VrSkinCloneElement::getCode()
{
    const QSharedPointer<Skin> skin = getSkin();
    if (!skin || !scopeElement)
        return {};
    scopeKind = CloneClass;
    const QString n = encodeJson(scopeElement->id);
    const QString uid = scopeElement->uid;
    const bool table = SkinScriptModel::clonerSource(scopeElement.data()) == ElementClonerSourceTable;

    QStringList body{ QStringLiteral("\tme.__obj = new THREE.Group;"),
                      QStringLiteral("\tme.__obj.name = '%1_subElement';").arg(n),
                      QStringLiteral("\tme.__obj.position.x = parameter.left;"),
                      QStringLiteral("\tme.__obj.position.y = parameter.top;"),
                      QStringLiteral("\tme.__obj.userData.zvIsActive = function() {") };
    if (table) {
        // The cloner's object is the instance's parent object; without a filter every tag passes.
        body << QStringLiteral("\t\tvar tags = player.userdata.tags;")
             << QStringLiteral("\t\tif (tags.indexOf(me.zvTag) == -1) return false;")
             << QStringLiteral("\t\tvar filter = (me.zvParent && me.zvParent.userData && "
                               "me.zvParent.userData.zvCurrentFilter) || [];")
             << QStringLiteral("\t\tfor(var i=0;i<filter.length;i++) {")
             << QStringLiteral("\t\t\tif (tags.indexOf(filter[i])==-1) return false;") << QStringLiteral("\t\t}")
             << QStringLiteral("\t\treturn true;");
    } else {
        body << QStringLiteral("\t\treturn player.getCurrentNode()==me.zvNodeId;");
    }
    body << QStringLiteral("\t}") << QStringLiteral("\tme.__obj.userData.zvElementNodeId=function() {")
         << QStringLiteral("\t\treturn me.zvNodeId;") << QStringLiteral("\t}");

    getJavaScript(scopeElement, scopeElement, 1, true);
    body << VrSkinClassCode::body(*this);

    // A cloner the surrounding scope does not build has no object to read the instances from.
    if (builtByParentScope()) {
        const QString instances = QStringLiteral("me._%1.userData.zvInstances").arg(uid);
        parentScope->codeMap[JavaScriptSkin::onLateInitEv].append(instances + QStringLiteral("=[];"));
        for (const QString &key : VrSkinClassCode::eventKeys(*this))
            parentScope->codeMap[key].append(
                VrSkinClassCode::forEachInstance(instances, QStringLiteral("zvEvent_") + key));
        if (VrSkinClassCode::hasTimerCode(*this))
            parentScope->codeMap[JavaScriptSkin::onTimerEv].append(
                VrSkinClassCode::forEachInstance(instances, QStringLiteral("zvTimerEvent")));
    }

    QStringList lines{
        QStringLiteral("function SkinCloner_%1_Class(%2, parentScope, zvParent, parameter) {")
            .arg(uid, table ? QStringLiteral("item") : QStringLiteral("nodeId")),
        QStringLiteral("\tvar me=this;"),
        QStringLiteral("\tme.parentScope=parentScope;"),
        QStringLiteral("\tme.zvParent=zvParent;"),
        QStringLiteral("\tme.findElements=skin.findElements;"),
        QStringLiteral("\tme.zvIndex=parameter.index;"),
    };
    if (table) {
        lines << QStringLiteral("\tme.zvTag = item['tag'];") << QStringLiteral("\tme.zvTitle = item['title'];")
              << QStringLiteral("\tme.zvDescription = item['description'];")
              << QStringLiteral("\tme.zvNodeCount = item['nodecount'];")
              << QStringLiteral("\tme.zvNodeId=item['firstnode'];");
    } else {
        lines << QStringLiteral("\tme.zvNodeId=nodeId;") << QStringLiteral("\tme.zvTitle=parameter.title;");
    }
    lines << QStringLiteral("\tme.zvUserdata=skin.player.getNodeUserdata(me.zvNodeId);")
          << QStringLiteral("\tme.zvUserdata.nodeId=me.zvNodeId;") << QStringLiteral("\tme.elementMouseDown={};")
          << QStringLiteral("\tme.elementMouseOver={};");
    lines << srcIntend(std::move(body), 1);
    lines << QStringLiteral("};");
    return lines;
}
