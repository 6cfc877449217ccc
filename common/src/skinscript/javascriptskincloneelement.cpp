/*
 * Turns a cloner and the elements below it into a JavaScript constructor function, returned as a
 * list of source lines. The C++ constructor hooks the scope into the tree; getCode() then writes
 * the clone's outer div, walks the elements so that codeMap fills up, and copies the collected
 * code into the body. Event and timer calls are also appended to the parent scope's codeMap, so
 * getCode() has to run before the parent turns those entries into text.
 */
#include "skinscript/javascriptskincloneelement.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/skinscriptmodel.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/skin.h"
#include "text/zvtexttools.h"

JavaScriptSkinCloneElement::JavaScriptSkinCloneElement(JavaScriptSkinBase *parent, SkinElementCloner *cloner)
    : JavaScriptSkinBase(parent ? parent->generator : nullptr)
    , cloner(cloner)
{
    attach(parent, cloner);
}

JavaScriptSkinCloneElement::~JavaScriptSkinCloneElement() = default;

QStringList JavaScriptSkinCloneElement::getCode()
{
    const QSharedPointer<Skin> skin = getSkin();
    // From here on scopeElement is dereferenced without a further check, so a scope lacking it or
    // the skin produces no lines at all.
    if (!skin || !scopeElement)
        return {};
    scopeKind = CloneClass;
    const SkinElement *element = scopeElement.data();
    const SkinElementClonerSource source = SkinScriptModel::clonerSource(element);
    QStringList body;
    body << QStringLiteral("\tme.__div=document.createElement('div');");
    body << QStringLiteral("\tme.__div.style.cssText='visibility: inherit; overflow: %1;';")
                .arg(SkinScriptModel::clonerMask(element) ? QStringLiteral("hidden") : QStringLiteral("visible"));
    // True only when both sizes are switched to CSS and both texts are empty. The clone then gets
    // no inline position or size and is laid out by its surroundings. With a width text of 50% and
    // an empty height the flag is false and the whole block below is written.
    const bool cssOnly = SkinScriptModel::useWidthCss(element) && SkinScriptModel::widthCss(element).isEmpty() &&
                         SkinScriptModel::useHeightCss(element) && SkinScriptModel::heightCss(element).isEmpty();
    if (!cssOnly) {
        // The order of the size lines counts: the parameter values come last and win over the
        // cloner's CSS texts. A browser ignores an assignment that is not valid CSS, such as
        // undefined, and in that case the earlier text stays in force.
        body << QStringLiteral("\tme.__div.style.position='absolute';")
             << QStringLiteral("\tme.__div.style.left=parameter.left;")
             << QStringLiteral("\tme.__div.style.top=parameter.top;")
             << QStringLiteral("\tme.__div.style.width='%1';").arg(encodeJson(SkinScriptModel::widthCss(element)))
             << QStringLiteral("\tme.__div.style.height='%1';").arg(encodeJson(SkinScriptModel::heightCss(element)))
             << QStringLiteral("\tme.__div.style.width=parameter.width;")
             << QStringLiteral("\tme.__div.style.height=parameter.height;");
    }
    body << QStringLiteral("\tme.__div.zvIsActive = function() {");
    // A tag clone is active when the current node carries its own tag and each tag of the running
    // filter. With zvTag a, filter [b] and node tags [a, c] the loop misses b and returns false;
    // an empty filter leaves only the test of the own tag.
    if (source == ElementClonerSourceTable) {
        body << QStringLiteral("\t\tvar tags = player.userdata.tags;")
             << QStringLiteral("\t\tif (tags.indexOf(me.zvTag) == -1) return false;")
             << QStringLiteral("\t\tfor(var i=0;i<me.zvParent.zvCurrentFilter.length;i++) {")
             << QStringLiteral("\t\t\tif (tags.indexOf(me.zvParent.zvCurrentFilter[i])==-1) return false;")
             << QStringLiteral("\t\t}") << QStringLiteral("\t\treturn true;");
    } else if (source == ElementClonerSourceNodes) {
        body << QStringLiteral("\t\treturn player.getCurrentNode()==me.zvNodeId;");
    } else {
        body << QStringLiteral("\t\treturn true;");
    }
    body << QStringLiteral("\t}");
    body << QStringLiteral("\tme.__div.zvElementNodeId=function() {") << QStringLiteral("\t\treturn me.zvNodeId;")
         << QStringLiteral("\t}");

    // The walk fills codeMap as it goes, so the init code, the event functions and the timer code
    // below can be read only after it.
    getJavaScript(scopeElement, scopeElement, true);
    body << codeMap.value(JavaScriptSkin::onInitEv);
    body << codeMap.value(JavaScriptSkin::onLateInitEv);
    body << eventFunctions(QStringLiteral("=function(event) {"));

    // Each current clone gets the events of the surrounding scope, and its timer ticks. A cloner that
    // markers use as their template has no div in the surrounding scope, so nothing to forward to.
    const QString instances = QStringLiteral("me._%1.zvInstances").arg(element->uid);
    const bool forward = parentScope && !element->isCloneParent;
    if (forward) {
        for (const QString &key : eventKeys()) {
            parentScope->codeMap[key].append(QStringList{
                QStringLiteral("for(var i = 0; i < %1.length; i++) {").arg(instances),
                QLatin1Char('\t') + memberAccess(instances + QStringLiteral("[i]"), QStringLiteral("zvEvent_") + key) +
                    QStringLiteral("(event);"),
                QStringLiteral("}"),
            });
        }
    }
    const QStringList timer = codeMap.value(JavaScriptSkin::onTimerEv);
    // Timer code gets a function of its own, called without an argument. With no timer lines
    // neither the function nor the loop in the parent is written.
    if (!timer.isEmpty()) {
        body << QStringLiteral("\tme.zvTimerEvent=function() {") << srcIntend(timer, 2) << QStringLiteral("\t};");
        if (forward) {
            parentScope->codeMap[JavaScriptSkin::onTimerEv].append(QStringList{
                QStringLiteral("for(var i = 0; i < %1.length; i++) {").arg(instances),
                QStringLiteral("\t%1[i].zvTimerEvent();").arg(instances),
                QStringLiteral("}"),
            });
        }
    }

    QString firstArgument = QStringLiteral("item");
    if (source == ElementClonerSourceNodes)
        firstArgument = QStringLiteral("nodeId");
    else if (source == ElementClonerSourceHotspots)
        firstArgument = QStringLiteral("hotspotId");
    QStringList lines;
    lines << QStringLiteral("function SkinCloner_%1_Class(%2, parentScope, zvParent, parameter) {")
                 .arg(element->uid, firstArgument);
    lines << QStringLiteral("\tvar me=this;") << QStringLiteral("\tvar hs='';")
          << QStringLiteral("\tme.parentScope=parentScope;") << QStringLiteral("\tme.zvParent=zvParent;")
          << QStringLiteral("\tme.findElements=skin.findElements;") << QStringLiteral("\tme.zvIndex=parameter.index;");
    switch (source) {
    case ElementClonerSourceHotspots:
        // A link to a node is written in braces: {node12} has 8 characters, so substr(1, 6) leaves
        // node12. Any url that does not start with a brace gives an empty node id.
        lines << QStringLiteral("\tme.hotspot = player.getHotspot(hotspotId);")
              << QStringLiteral("\tme.zvTag = me.hotspot.id;") << QStringLiteral("\tme.zvTitle = me.hotspot.title;")
              << QStringLiteral("\tme.zvDescription = me.hotspot.description;")
              << QStringLiteral("\tvar nodeId=String(me.hotspot.url);")
              << QStringLiteral("\tnodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }")
              << QStringLiteral("\tme.zvNodeId=nodeId;");
        break;
    case ElementClonerSourceTable:
        lines << QStringLiteral("\tme.zvTag = item['tag'];") << QStringLiteral("\tme.zvTitle = item['title'];")
              << QStringLiteral("\tme.zvDescription = item['description'];")
              << QStringLiteral("\tme.zvNodeCount = item['nodecount'];")
              << QStringLiteral("\tme.zvNodeId=item['firstnode'];")
              << QStringLiteral("\tlet nodeId=item['firstnode'];");
        break;
    case ElementClonerSourceNodes:
        lines << QStringLiteral("\tme.zvNodeId=nodeId;") << QStringLiteral("\tme.zvTitle=parameter.title;");
        break;
    default:
        lines << QStringLiteral("\tme.zvTag = item['tag'];") << QStringLiteral("\tme.zvTitle = item['title'];");
        break;
    }
    lines << QStringLiteral("\tme.zvUserdata=skin.player.userdata;")
          << QStringLiteral("\tme.zvUserdata.nodeid=me.zvNodeId;") << QStringLiteral("\tme.elementMouseDown={};")
          << QStringLiteral("\tme.elementMouseOver={};");
    // The body comes after the head because the collected init code may use me, hs and nodeId.
    lines << srcIntend(std::move(body), 1);
    lines << QStringLiteral("};");
    return lines;
}
