#include "vrskin/vrskinbase.h"

#include "vrskin/vrskin.h"
#include "vrskinelements/vrskinelement.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/skinscriptmodel.h"
#include "skinscript/skintext.h"

#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

VrSkinBase::VrSkinBase(VrSkin *generator)
    : JavaScriptSkinBase(generator)
    , vrSkin(generator)
{
    // Element state lives in each object's userData, and the inherited code addresses it there.
    userData = true;
    transitionPropertyNames.insert(TransitionPositionX, QStringLiteral("posx"));
    transitionPropertyNames.insert(TransitionPositionY, QStringLiteral("posy"));
    transitionPropertyNames.insert(TransitionScale, QStringLiteral("scale"));
    transitionPropertyNames.insert(TransitionAngle, QStringLiteral("angle"));
    transitionPropertyNames.insert(TransitionAlpha, QStringLiteral("alpha"));
    transitionPropertyNames.insert(TransitionBackgroundColor, QStringLiteral("backgroundcolor"));
    transitionPropertyNames.insert(TransitionBorderColor, QStringLiteral("bordercolor"));
    transitionPropertyNames.insert(TransitionTextColor, QStringLiteral("textcolor"));
}

VrSkinBase::~VrSkinBase() = default;

VrSkinElement *VrSkinBase::getVrElement(QSharedPointer<SkinElement> element) const
{
    return dynamic_cast<VrSkinElement *>(getJsElement(element));
}

// ---- the element walk ----

void VrSkinBase::getJavaScript(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot, bool skip)
{
    getJavaScript(element, scopeRoot, 1, skip);
}

void VrSkinBase::getJavaScript(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot, int counter,
                               bool skipSelf)
{
    if (!element)
        return;
    if (!skipSelf) {
        getElementSetup(element);
        getActions(element, scopeRoot);
        getModifier(element);
    }
    const bool isScopeRoot = element == scopeRoot;
    // A cloner's children belong to its clone class, as in the ordinary walk.
    if (SkinScriptModel::isCloner(element.data()) && (scopeKind != CloneClass || !isScopeRoot))
        return;
    for (const QSharedPointer<SkinElement> &child : element->children) {
        if (vrSkin) {
            vrSkin->currentTranslateZ = float(counter * 0.01);
            vrSkin->currentRenderOrder = counter;
        }
        if (!child || child->notInHTML5() || child->isCloneParent || SkinScriptModel::isHotspotTemplate(child.data()) ||
            !VrSkinElement::buildsObject(child.data()))
            continue;
        ++counter;
        getJavaScript(child, scopeRoot, counter, false);
        QString line;
        if (!isScopeRoot)
            line = QStringLiteral("me._%1.add(me._%2);").arg(element->uid, child->uid);
        else if (scopeKind == CloneClass)
            line = QStringLiteral("me.__obj.add(me._%1);").arg(child->uid);
        else if (scopeKind == HotspotClass || scopeKind == CloneTemplateClass)
            line = QStringLiteral("me._%1.add(me._%2);").arg(element->uid, child->uid);
        else
            line = QStringLiteral("me.skinGroup.add(me._%1);").arg(child->uid);
        codeMap[JavaScriptSkin::onInitEv].append(line);
    }
}

void VrSkinBase::getElementSetup(QSharedPointer<SkinElement> element)
{
    VrSkinElement *vr = getVrElement(element);
    if (!vr)
        return;
    codeMap[JavaScriptSkin::onInitEv].append(vr->getInitCode());
    codeMap[JavaScriptSkin::onInitEv].append(vr->getIsActiveCode());
    codeMap[JavaScriptSkin::onInitEv].append(vr->getNodeIdCode());
    codeMap[JavaScriptSkin::onLateInitEv].append(vr->getLateInitCode());
    codeMap[JavaScriptSkin::onViewerInitEv].append(vr->getViewerInitCode());
    codeMap[JavaScriptSkin::onLoadedEv].append(vr->getLoadedCode());
}

QStringList VrSkinBase::listenerLines() const
{
    QStringList lines;
    for (const QString &key : eventKeys()) {
        lines << QStringLiteral("\tplayer.addListener('%1', function() {").arg(encodeJson(key));
        lines << srcIntend(codeMap.value(key), 2);
        lines << QStringLiteral("\t});");
    }
    return lines;
}

QStringList VrSkinBase::getCode()
{
    const QSharedPointer<Skin> skin = getSkin();
    if (!skin || !skin->root)
        return {};
    scopeKind = RootScope;
    getJavaScript(skin->root, skin->root, 1, true);
    addVariablesLogicBlockCode();
    QStringList lines = srcIntend(codeMap.value(JavaScriptSkin::onInitEv), 1);
    lines << srcIntend(codeMap.value(JavaScriptSkin::onLateInitEv), 1);
    lines << listenerLines();
    return lines;
}

// ---- small code builders ----

QStringList VrSkinBase::setElementVisibility(const QString &reference, bool visible)
{
    // A group has no material: its own opacity decides.
    const QString first =
        visible ? QStringLiteral("%1.visible=((%1.material ? %1.material.opacity : %1.userData.opacity)>0)?true:false;")
                      .arg(reference)
                : QStringLiteral("%1.visible=false;").arg(reference);
    return { first, QStringLiteral("%1.userData.visible=%2;")
                        .arg(reference, visible ? QStringLiteral("true") : QStringLiteral("false")) };
}

QStringList VrSkinBase::setElementAlpha(QSharedPointer<SkinElement> element, double alpha, QString reference)
{
    if (reference.isEmpty() && element)
        reference = QStringLiteral("me._") + element->uid;
    QStringList lines{ QStringLiteral("%1.userData.setOpacity(%2);").arg(reference, QString::number(alpha, 'g', 6)) };
    if (alpha > 0)
        lines << QStringLiteral("%1.visible=%1.userData.visible?true:false;").arg(reference);
    else
        lines << QStringLiteral("%1.visible=false;").arg(reference);
    return lines;
}

QStringList VrSkinBase::getUpdateTextFunction(const QString &reference, SkinText *text)
{
    if (!text)
        return {};
    QStringList lines{ reference + QStringLiteral(".userData.zvUpdateText=function(force) {"),
                       QStringLiteral("\tvar params = [];") };
    for (const QString &argument : std::as_const(text->arguments))
        lines << QStringLiteral("\tparams.push(player._(String(") + argument + QStringLiteral(")));");
    lines << QStringLiteral("\tvar hs = player._(") + text->format + QStringLiteral(", params);")
          // zvText holds the stripped value: the value as evaluated is kept apart, so that a text
          // with markup paints again only when it changes.
          << QStringLiteral("\tif (hs!=this.zvTextSource || force) {") << QStringLiteral("\t\tthis.zvTextSource=hs;")
          << QStringLiteral("\t\tthis.zvText=") + reference + QStringLiteral(".userData.zvStripTags(hs);")
          << QStringLiteral("\t\tthis.zvRenderText();") << QStringLiteral("\t}") << QStringLiteral("}");
    return lines;
}

// Actions aimed at elements, modifiers and element logic blocks are not written for VR yet:
// none of the inherited lines, which address page elements, may reach a VR script.
QStringList VrSkinBase::getTargetedAction(QSharedPointer<SkinElementAction>, QSharedPointer<SkinElement>,
                                          QSharedPointer<SkinElement>)
{
    return {};
}

void VrSkinBase::getModifier(QSharedPointer<SkinElement>) {}

void VrSkinBase::addElementLogicBlockCode(QSharedPointer<SkinElement>) {}
