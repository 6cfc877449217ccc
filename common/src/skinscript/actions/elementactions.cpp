#include "skinscript/actions/elementactions.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/jsskinelement.h"

#include "config/zvelementvocabulary.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

namespace {

void fileLines(JsSkinElement *js, const SkinElementAction &action, const QStringList &lines)
{
    switch (action.actionSource) {
    case ActionSourceInit: js->onLateInit(lines); break;
    case ActionSourceViewerInit: js->onLoaded(lines); break;
    case ActionSourceClick: js->onClick(lines); break;
    case ActionSourceDoubleClick: js->onDoubleClick(lines); break;
    case ActionSourcePressed: js->onPressed(lines); break;
    case ActionSourceMouseDown: js->onMouseDown(lines); break;
    case ActionSourceMouseUp: js->onMouseUp(lines); break;
    case ActionSourceEnter: js->onMouseEnter(lines); break;
    case ActionSourceLeave: js->onMouseOut(lines); break;
    case ActionSourceOver: js->onMouseHover(lines); break;
    case ActionSourceLoaded: js->onImagesReady(lines); break;
    case ActionSourceReload: js->onBeforeNodeChange(lines); break;
    case ActionSourceLoadedLevels: js->onLoadedLevels(lines); break;
    case ActionSourceReloadLevels: js->onReloadLevels(lines); break;
    case ActionSourceEnterFullscreen: js->onEnterFullscreen(lines); break;
    case ActionSourceExitFullscreen: js->onExitFullscreen(lines); break;
    case ActionSourceActivate: js->onActivate(lines); break;
    case ActionSourceDeactivate: js->onDeactivate(lines); break;
    case ActionSourceVariableChanged: js->onVariableChanged(action.actionVariableName, lines); break;
    case ActionSourceNodeChanged: js->onChangeNodeId(lines); break;
    case ActionSourceMediaEnded: js->onMediaEnded(lines); break;
    case ActionSourcePlayerStateChanged: js->onPlayerStateChanged(lines); break;
    case ActionSourceEnterVr: js->onEnterVr(lines); break;
    case ActionSourceExitVr: js->onExitVr(lines); break;
    case ActionSourcePlayerClick: js->onPlayerClick(lines); break;
    case ActionSourcePlayerDoubleClick: js->onPlayerDoubleClick(lines); break;
    case ActionSourcePlayerDown: js->onPlayerDown(lines); break;
    case ActionSourcePlayerUp: js->onPlayerUp(lines); break;
    default: break;
    }
}

// One call line per element and handler: a second line would run the handler twice per key
// press, and a toggle would undo itself.
void appendOnce(QMap<int, QStringList> &map, int code, const QString &line)
{
    QStringList list = map.value(code);
    if (!list.contains(line))
        list.append(line);
    map.insert(code, list);
}

void registerKey(JavaScriptSkin *generator, const SkinElement &element, const SkinElementAction &action,
                 const QStringList &lines)
{
    if (!generator || element.keyCode == -1)
        return;
    const int code = mapKeyCode.contains(element.keyCode) ? mapKeyCode.value(element.keyCode) : element.keyCode;
    generator->keyTexts.insert(code, element.keyText);
    const QString &id = element.uid;
    switch (action.actionSource) {
    case ActionSourceClick:
        appendOnce(generator->keyDownClickMap, code, QStringLiteral("me._%1.onclick.call(me._%1);").arg(id));
        break;
    case ActionSourcePressed: {
        QStringList list = generator->keyPressedMap.value(code);
        list.append(lines);
        generator->keyPressedMap.insert(code, list);
        break;
    }
    case ActionSourceMouseDown:
        appendOnce(generator->keyDownMouseDownMap, code, QStringLiteral("me._%1.onmousedown.call(me._%1);").arg(id));
        break;
    case ActionSourceMouseUp:
        appendOnce(generator->keyUpMap, code, QStringLiteral("me._%1.onmouseup.call(me._%1);").arg(id));
        break;
    default: break;
    }
}

// Children whose logic blocks react to this element's mouse state, in child order.
struct ParentTriggers
{
    QStringList ids;
    bool down = false;
    bool over = false;
};

ParentTriggers parentTriggers(const SkinElement &element)
{
    ParentTriggers t;
    for (const QSharedPointer<SkinElement> &child : element.children) {
        if (!child)
            continue;
        if (child->hasLogicBlockWithTrigger(LogicTriggerMouseDownParent)) {
            t.ids << child->id;
            t.down = true;
        }
        if (child->hasLogicBlockWithTrigger(LogicTriggerMouseOverParent)) {
            t.ids << child->id;
            t.over = true;
        }
    }
    return t;
}

// The "logicBlock" calls of the children's blocks with the trigger, one list per block.
QStringList childBlockCalls(const SkinElement &element, const QStringList &ids, SkinElementLogicTrigger trigger)
{
    QStringList calls;
    for (const QString &id : ids) {
        const QSharedPointer<SkinElement> child = element.findElement(id, false);
        if (!child)
            continue;
        for (const QSharedPointer<SkinElementLogicBlock> &block : child->getLogicBlocksWithTrigger(trigger))
            calls << QStringLiteral("me._%1.logicBlock_%2();")
                         .arg(child->uid, logicPropertyMap.value(block->logicProperty));
    }
    return calls;
}

void fileActions(JavaScriptSkinBase *scope, JsSkinElement *js, const QSharedPointer<SkinElement> &element,
                 const QSharedPointer<SkinElement> &scopeRoot)
{
    const bool hotspotRoot = scope->scopeKind == JavaScriptSkinBase::HotspotClass && element == scopeRoot;
    if (hotspotRoot) {
        js->onMouseEnter(QStringLiteral("player.setActiveHotspot(me.hotspot);"));
        js->onMouseOut(QStringLiteral("player.setActiveHotspot(null);"));
    }
    scope->addScriptEvents(element);
    for (const QSharedPointer<SkinElementAction> &action : element->actions) {
        if (!action)
            continue;
        QStringList lines = scope->getGlobalAction(action);
        if (lines.isEmpty())
            lines = scope->getTargetedAction(action, element, scopeRoot);
        lines = scope->filterActionCode(action, lines);
        fileLines(js, *action, lines);
        registerKey(scope->generator, *element, *action, lines);
    }

    const QString &s = element->uid;
    const ParentTriggers children = parentTriggers(*element);
    if (js->hasOnPressed() || element->hasLogicBlockWithTrigger(LogicTriggerMouseDown) || children.down) {
        js->onMouseDown(QStringLiteral("me.elementMouseDown['%1']=true;").arg(s));
        const QString up = QStringLiteral("me.elementMouseDown['%1']=false;").arg(s);
        js->onMouseUp(up);
        js->onMouseOut(up);
        if (children.down) {
            for (const QString &call : childBlockCalls(*element, children.ids, LogicTriggerMouseDownParent)) {
                js->onMouseDown(call);
                js->onMouseUp(call);
                js->onMouseOut(call);
            }
        }
        if (js->hasOnPressed()) {
            QStringList wrapper;
            wrapper << QStringLiteral("if (me.elementMouseDown['%1']) {").arg(s)
                    << srcIntend(js->eventCode.value(JavaScriptSkin::onPressedEv), 1) << QStringLiteral("}");
            js->onConditionTimer(wrapper);
        }
    }
    if (js->hasOnEnter() || js->hasOnHover() || element->hasLogicBlockWithTrigger(LogicTriggerMouseOver) ||
        children.over) {
        js->onMouseEnter(QStringLiteral("me.elementMouseOver['%1']=true;").arg(s));
        const QString out = QStringLiteral("me.elementMouseOver['%1']=false;").arg(s);
        js->onMouseOut(out);
        js->onLateInit({ out });
        if (children.over) {
            for (const QString &call : childBlockCalls(*element, children.ids, LogicTriggerMouseOverParent)) {
                js->onMouseEnter(call);
                js->onMouseOut(call);
            }
        }
        if (js->hasOnHover()) {
            QStringList wrapper;
            wrapper << QStringLiteral("if (me.elementMouseOver['%1']) {").arg(s)
                    << srcIntend(js->eventCode.value(JavaScriptSkin::onMouseHoverEv), 1) << QStringLiteral("}");
            js->onConditionTimer(wrapper);
        }
    }
    if (hotspotRoot) {
        static const char *const proxies[][2] = { { "click", "hsproxyclick" },
                                                  { "dblclick", "hsproxydblclick" },
                                                  { "mouseover", "hsproxyover" },
                                                  { "mouseout", "hsproxyout" } };
        for (const auto &p : proxies)
            js->eventCode[QString::fromLatin1(p[0])].append(
                QStringLiteral("player.triggerEvent('%1', {'id': me.hotspot.id, 'url': me.hotspot.url});")
                    .arg(QString::fromLatin1(p[1])));
    }
    scope->addElementLogicBlockCode(element);
}

void writeHandlers(JavaScriptSkinBase *scope, JsSkinElement *js, const QSharedPointer<SkinElement> &element)
{
    const QString suffix = scope->userData ? QStringLiteral(".userData") : QString();
    const QString reference = QStringLiteral("me._") + element->uid + suffix;
    const QMap<QString, QStringList> &code = js->eventCode;
    QStringList definitions;

    static const char *const handlers[][2] = {
        { "click", ".onclick=function (e) {" },          { "dblclick", ".ondblclick=function (e) {" },
        { "mouseover", ".onmouseenter=function (e) {" }, { "mousedown", ".onmousedown=function (e) {" },
        { "mouseup", ".onmouseup=function (e) {" },      { "mousemove", ".onmousemove=function (e) {" },
        { "touchend", ".ontouchend=function (e) {" },    { "mouseout", ".onmouseleave=function (e) {" },
        { "activate", ".zvActivate=function () {" },     { "deactivate", ".zvDeactivate=function () {" },
        { "mediaended", ".zvMediaEnded=function () {" }
    };
    const bool inScrollArea = !element->findParentOfType<SkinElementScrollarea>().isNull();
    for (const auto &h : handlers) {
        const QString key = QString::fromLatin1(h[0]);
        const QStringList lines = code.value(key);
        if (lines.isEmpty())
            continue;
        definitions << reference + QLatin1String(h[1]);
        // A VR scroll area is a plain group: nothing drags there.
        if (key == JavaScriptSkin::onClickEv && inScrollArea && !scope->userData)
            definitions << QStringLiteral("\tif (") + reference + QStringLiteral(".isDragging()) return;");
        definitions << srcIntend(lines, 1) << QStringLiteral("}");
    }

    struct Updater
    {
        const QString &key;
        const char *head;
        const char *call;
        void (JsSkinElement::*append)(QStringList);
    };
    const Updater updaters[] = { { JavaScriptSkin::onConditionResizeEv, ".zvUpdateConditionResize=function () {",
                                   ".zvUpdateConditionResize();", &JsSkinElement::onUpdateSize },
                                 { JavaScriptSkin::onConditionTimerEv, ".zvUpdateConditionTimer=function () {",
                                   ".zvUpdateConditionTimer();", &JsSkinElement::onTimer },
                                 { JavaScriptSkin::onConditionNodeChangeEv,
                                   ".zvUpdateConditionNodeChange=function () {", ".zvUpdateConditionNodeChange();",
                                   &JsSkinElement::onChangeNodeId } };
    bool anyCondition = false;
    for (const Updater &u : updaters)
        anyCondition = anyCondition || !code.value(u.key).isEmpty();
    if (anyCondition)
        definitions << scope->getInitLogicStates(element);
    for (const Updater &u : updaters) {
        const QStringList lines = code.value(u.key);
        if (lines.isEmpty())
            continue;
        definitions << reference + QLatin1String(u.head) << srcIntend(lines, 1) << QStringLiteral("}");
        (js->*u.append)({ QStringLiteral("me._") + element->uid + suffix + QLatin1String(u.call) });
    }

    definitions << reference + QStringLiteral(".zvUpdatePosition=function (useTransition) {")
                << srcIntend(code.value(JavaScriptSkin::onUpdateSizeEv), 1) << QStringLiteral("}");

    if (!element->hotspotProxy.isEmpty()) {
        static const char *const proxies[][3] = { { "click", "onclick", "hsproxyclick" },
                                                  { "dblclick", "ondblclick", "hsproxydblclick" },
                                                  { "mouseover", "onmouseenter", "hsproxyover" },
                                                  { "mouseout", "onmouseleave", "hsproxyout" } };
        for (const auto &p : proxies) {
            if (code.value(QString::fromLatin1(p[0])).isEmpty())
                continue;
            const QString call = QStringLiteral("me._%1%2.%3();").arg(element->uid, suffix, QString::fromLatin1(p[1]));
            scope->codeMap[QString::fromLatin1(p[2])].append(addProxyClause(element->hotspotProxy, call));
        }
    }

    static const QStringList forwarded = { JavaScriptSkin::onLateInitEv,
                                           JavaScriptSkin::onViewerInitEv,
                                           JavaScriptSkin::onLoadedEv,
                                           JavaScriptSkin::onBeforeNodeChangeEv,
                                           JavaScriptSkin::onChangeNodeIdEv,
                                           JavaScriptSkin::onLoadedLevelsEv,
                                           JavaScriptSkin::onReloadLevelsEv,
                                           JavaScriptSkin::onEnterFullscreenEv,
                                           JavaScriptSkin::onExitFullscreenEv,
                                           JavaScriptSkin::onTimerEv,
                                           JavaScriptSkin::onPlayerStateChangedEv,
                                           JavaScriptSkin::onPositionChangedEv,
                                           JavaScriptSkin::onImagesReadyEv,
                                           JavaScriptSkin::onTilesRequestedEv,
                                           JavaScriptSkin::onTilesReadyEv,
                                           JavaScriptSkin::onVisitedNodesChangedEv,
                                           JavaScriptSkin::onViewModeChangedEv,
                                           JavaScriptSkin::onProjectionChangedEv,
                                           JavaScriptSkin::onPolyModeChangedEv,
                                           JavaScriptSkin::onAutoRotateChangedEv,
                                           JavaScriptSkin::onGyroAvailableEv,
                                           JavaScriptSkin::onGyroChangedEv,
                                           JavaScriptSkin::onHasTouchEv,
                                           JavaScriptSkin::onVrChangedEv,
                                           JavaScriptSkin::onVrEnterEv,
                                           JavaScriptSkin::onVrExitEv,
                                           JavaScriptSkin::onClonerChangedEv,
                                           JavaScriptSkin::onPlayerClickEv,
                                           JavaScriptSkin::onPlayerDoubleClickEv,
                                           JavaScriptSkin::onPlayerDownEv,
                                           JavaScriptSkin::onPlayerUpEv };
    for (auto it = code.constBegin(); it != code.constEnd(); ++it) {
        if (it.value().isEmpty())
            continue;
        if (forwarded.contains(it.key()) || it.key().startsWith(JavaScriptSkin::onVariableChangedEv))
            scope->codeMap[it.key()].append(it.value());
    }

    if (auto *timer = dynamic_cast<SkinElementTimer *>(element.data())) {
        QStringList lines;
        const QString id = element->uid;
        const auto t = [&](const QString &line) { return line.arg(id, suffix); };
        if (timer->timerType == ElementTimerTypeInactivePlayer)
            lines << t(QStringLiteral("me._%1%2.zvTimestamp=player.getLastActivity();"));
        if (js->hasActivateCode()) {
            lines << t(QStringLiteral("if (me._%1%2.zvLastIsActive!=me._%1%2.zvIsActive()) {"))
                  << t(QStringLiteral("\tme._%1%2.zvLastIsActive=me._%1%2.zvIsActive();"))
                  << t(QStringLiteral("\tif (me._%1%2.zvLastIsActive) {"))
                  << srcIntend(code.value(JavaScriptSkin::onActivateEv), 2) << QStringLiteral("\t} else {")
                  << srcIntend(code.value(JavaScriptSkin::onDeactivateEv), 2) << QStringLiteral("\t}")
                  << QStringLiteral("}");
        }
        if (!lines.isEmpty())
            scope->codeMap[JavaScriptSkin::onTimerEv].append(lines);
    }

    scope->codeMap[JavaScriptSkin::onInitEv].append(definitions);
}

} // namespace

void writeElementActions(JavaScriptSkinBase *scope, QSharedPointer<SkinElement> element,
                         QSharedPointer<SkinElement> scopeRoot)
{
    if (!scope || !element)
        return;
    JsSkinElement *js = scope->getJsElement(element);
    if (!js)
        return;
    fileActions(scope, js, element, scopeRoot);
    writeHandlers(scope, js, element);
}
