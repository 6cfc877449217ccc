/*
 * Builds the JavaScript constructor function of a clone template as a list of source lines.
 * getCode() first walks the elements to fill codeMap, then assembles init code, late init code and
 * event functions into a body that follows a fixed head. The timer code is registered directly
 * with the player.
 */
#include "skinscript/javascriptskincloneparent.h"

#include "skinscript/javascriptskin.h"

#include "skin/skinelement.h"
#include "text/zvtexttools.h"

JavaScriptSkinCloneParent::JavaScriptSkinCloneParent(JavaScriptSkinBase *parent, SkinElement *element)
    : JavaScriptSkinBase(parent ? parent->generator : nullptr)
{
    attach(parent, element);
}

JavaScriptSkinCloneParent::~JavaScriptSkinCloneParent() = default;

QStringList JavaScriptSkinCloneParent::getCode()
{
    QStringList body;
    body << QString() << QStringLiteral("me.findElements=function(id,regex) {")
         << QStringLiteral("\treturn skin.findElements(id,regex);") << QStringLiteral("}") << QString();
    scopeKind = CloneTemplateClass;
    getJavaScript(scopeElement, scopeElement, false);
    body << codeMap.value(JavaScriptSkin::onInitEv);
    body << codeMap.value(JavaScriptSkin::onLateInitEv);
    body << eventFunctions(QStringLiteral("=function() {"));
    const QString uid = scopeElement ? scopeElement->uid : QString();
    QStringList lines;
    lines << QStringLiteral("function SkinElement_%1_Class(parentScope,zvParent) {").arg(uid);
    // The node id comes from zvParent, which must already have zvElementNodeId() when the class is
    // instantiated.
    lines << QStringLiteral("\tvar me=this;") << QStringLiteral("\tvar flag=false;")
          << QStringLiteral("\tme.parentScope=parentScope;") << QStringLiteral("\tme.zvParent=zvParent;")
          << QStringLiteral("\tvar nodeId=zvParent.zvElementNodeId();") << QStringLiteral("\tme.zvNodeId=nodeId;")
          << QStringLiteral("\tme.zvUserdata=skin.player.userdata;") << QStringLiteral("\tme.zvUserdata.nodeid=nodeId;")
          << QStringLiteral("\tme.elementMouseDown={};") << QStringLiteral("\tme.elementMouseOver={};");
    lines << srcIntend(std::move(body), 1);
    const QStringList timer = codeMap.value(JavaScriptSkin::onTimerEv);
    // Written before the closing brace, so the listener still sees this instance's me. Each
    // instance adds its own listener, and the parent scope gets no timer code from here.
    if (!timer.isEmpty())
        lines << QStringLiteral("player.addListener('timer', function() { %1 });").arg(timer.join(QLatin1Char('\n')));
    lines << QStringLiteral("};");
    return lines;
}
