// Filing of an element's actions under their events, keyboard shortcuts, mouse-state tracking,
// hotspot-template extras, and the handlers, updaters, proxy listeners, forwarded code and
// timer checks written from them.
#include "support/actiontestutil.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skinscript/jsskinelement.h"

#include <QtTest>

namespace {

// Appends an action with empty values to the element. Actions are filed in the order they were
// added, so the order of these calls decides the order of the expected lines. The variable name
// matters for ActionSourceVariableChanged, where it becomes part of the event key.
void addAction(const QSharedPointer<SkinElement> &element, SkinElementActionSource source, SkinElementActionType type,
               const QString &variable = QString())
{
    auto action = makeAction(element, type, QString(), QString(), QString(), source);
    action->actionVariableName = variable;
    element->actions << action;
}

// Builds the smallest chain that gives an element a trigger: one block with one expression with
// one condition. The condition is left without a compare value, since the tests look at who calls
// the block and not at what it decides. The expression gets its block as a bare pointer, while the
// shared pointers in the lists keep all three alive through the element.
void addLogicBlock(const QSharedPointer<SkinElement> &element, SkinElementLogicProperty property,
                   SkinElementLogicTrigger trigger)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block.data(), property));
    QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
    condition->logicTrigger = trigger;
    expression->conditions << condition;
    block->expressions << expression;
    element->logicBlocks << block;
}

// Reads the lines filed under one event key of one element. A key that is missing and a key
// without lines both give an empty list, so tests that must tell them apart look at the map
// itself.
QStringList code(JavaScriptSkin &generator, const QSharedPointer<SkinElement> &element, const QString &key)
{
    return generator.jsElement(element.data())->eventCode.value(key);
}

} // namespace

// The tests follow code through two stages. getActions first files the lines of an element under
// event keys in its eventCode, then turns them into handlers and updater functions in the scope's
// codeMap. The code() helper looks at the first stage and codeMap at the second. Each test builds
// its own skin and generator, because both maps keep growing with every call.
class TestElementActions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the other slots, so the placeholders are in place
    // before any action code is written.
    void initTestCase() { installPlaceholders(); }
    void filing();
    void emptyElement();
    void keyboard();
    void pressedAndHover();
    void parentTriggers();
    void hotspotRoot();
    void dragGuard();
    void conditionUpdaters();
    void proxyClauses();
    void forwarding();
    void timers();
    void userData();
};

void TestElementActions::filing()
{
    QSharedPointer<Skin> skin = newSkin();
    auto button = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("button1"));
    addAction(button, ActionSourceClick, ActionTypeHome);
    addAction(button, ActionSourceEnter, ActionTypeToggleFullscreen);
    // The second click action comes after an enter action, to show that lines are grouped by event
    // and keep their order within it.
    addAction(button, ActionSourceClick, ActionTypeStopAutorotate);
    addAction(button, ActionSourceInit, ActionTypeEnterVr);
    addAction(button, ActionSourceVariableChanged, ActionTypeExitVr, QStringLiteral("score"));
    // Without a variable name the action is still filed, under the bare key "varchanged_".
    addAction(button, ActionSourceVariableChanged, ActionTypePlay);
    // This source and the next one belong to no event, so their toggleVR line must turn up under
    // no key; the loop below checks each list.
    addAction(button, ActionSourceNone, ActionTypeToggleVr);
    addAction(button, SkinElementActionSource(29), ActionTypeToggleVr);
    auto generator = prepared(skin);
    JavaScriptSkinBase *root = generator->rootScope;
    root->getActions(button, skin->root);

    QCOMPARE(code(*generator, button, "click"),
             (QStringList{ "player.setDefaultView();", "player.stopAutorotate();" }));
    // An enter action also switches on tracking of the mouse-over flag. The flag is set after the
    // action's own line, cleared on mouseout and given its start value in "_lateinit".
    QCOMPARE(code(*generator, button, "mouseover"),
             (QStringList{ "player.toggleFullscreen();", "me.elementMouseOver['button1']=true;" }));
    QCOMPARE(code(*generator, button, "mouseout"), QStringList{ "me.elementMouseOver['button1']=false;" });
    // Init actions are filed under "_lateinit", ahead of the flag's start value. The element's
    // "_init" list stays empty; the scope's "_init" is where the handler functions go.
    QCOMPARE(code(*generator, button, "_lateinit"),
             (QStringList{ "player.enterVR();", "me.elementMouseOver['button1']=false;" }));
    QCOMPARE(code(*generator, button, "_init"), QStringList());
    QCOMPARE(code(*generator, button, "varchanged_score"), QStringList{ "player.exitVR();" });
    QCOMPARE(code(*generator, button, "varchanged_"), QStringList{ "player.videoPanoPlay();" });
    for (const QStringList &lines : generator->jsElement(button.data())->eventCode)
        QVERIFY(!lines.contains(QStringLiteral("player.toggleVR();")));

    // The event keys become DOM handlers here: mouseover turns into onmouseenter and mouseout into
    // onmouseleave. The position updater comes last and is written although it has no body.
    QCOMPARE(root->codeMap.value("_init"),
             (QStringList{ "me._button1.onclick=function (e) {", "\tplayer.setDefaultView();",
                           "\tplayer.stopAutorotate();", "}", "me._button1.onmouseenter=function (e) {",
                           "\tplayer.toggleFullscreen();", "\tme.elementMouseOver['button1']=true;", "}",
                           "me._button1.onmouseleave=function (e) {", "\tme.elementMouseOver['button1']=false;", "}",
                           "me._button1.zvUpdatePosition=function (useTransition) {", "}" }));
    // Player-event code reaches the scope; handler keys do not.
    QCOMPARE(root->codeMap.value("_lateinit"), code(*generator, button, "_lateinit"));
    QCOMPARE(root->codeMap.value("varchanged_score"), QStringList{ "player.exitVR();" });
    // The test asks for the key itself, since value() would give an empty list for a present but
    // empty entry as well.
    QVERIFY(!root->codeMap.contains("click"));
    QVERIFY(!root->codeMap.contains("mouseover"));
}

// An element without actions still gets zvUpdatePosition. Other written code, such as the delayed
// call after a transition, calls that function without asking whether it exists.
void TestElementActions::emptyElement()
{
    QSharedPointer<Skin> skin = newSkin();
    auto plain = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("plain"));
    auto generator = prepared(skin);
    generator->rootScope->getActions(plain, skin->root);
    QCOMPARE(generator->rootScope->codeMap.value("_init"),
             (QStringList{ "me._plain.zvUpdatePosition=function (useTransition) {", "}" }));
    // No key code was set on the element, so no key is registered for it.
    QVERIFY(generator->keyTexts.isEmpty());
}

void TestElementActions::keyboard()
{
    QSharedPointer<Skin> skin = newSkin();
    auto esc = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("esc"));
    // Qt's value for Escape differs from the browser's, so the maps below hold the translated code
    // 27. For the letter A both codes are the same, and Qt::Key_A can stand in the expected map.
    esc->keyCode = Qt::Key_Escape;
    esc->keyText = QStringLiteral("Escape");
    addAction(esc, ActionSourceClick, ActionTypeToggleFullscreen);
    addAction(esc, ActionSourceClick, ActionTypeHome);
    addAction(esc, ActionSourceMouseDown, ActionTypeHome);
    addAction(esc, ActionSourceMouseDown, ActionTypeHome);
    addAction(esc, ActionSourceMouseUp, ActionTypeHome);
    // A pressed action also files flag code under mousedown. Together with the two mouse-down
    // actions that makes three reasons for a call, and still one call line may be written.
    addAction(esc, ActionSourcePressed, ActionTypePanLeft);
    auto letter = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("letter"));
    letter->keyCode = Qt::Key_A;
    letter->keyText = QStringLiteral("a");
    // An enter action has no keyboard counterpart: the element adds its key text but no line to
    // the four call maps.
    addAction(letter, ActionSourceEnter, ActionTypeHome);
    auto other = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("other"));
    // This is the reverse case, a click action without a key code, which must leave the keyboard
    // maps alone.
    addAction(other, ActionSourceClick, ActionTypeHome);
    auto generator = prepared(skin);
    for (const auto &element : { esc, letter, other })
        generator->rootScope->getActions(element, skin->root);

    // One call line per element and handler: two click actions must not run a toggle twice.
    QCOMPARE(generator->keyDownClickMap, (QMap<int, QStringList>{ { 27, { "me._esc.onclick.call(me._esc);" } } }));
    QCOMPARE(generator->keyDownMouseDownMap,
             (QMap<int, QStringList>{ { 27, { "me._esc.onmousedown.call(me._esc);" } } }));
    QCOMPARE(generator->keyUpMap, (QMap<int, QStringList>{ { 27, { "me._esc.onmouseup.call(me._esc);" } } }));
    // A pressed action has no handler that could be called, so the key map holds the action's line
    // itself.
    QCOMPARE(generator->keyPressedMap, (QMap<int, QStringList>{ { 27, { "player.changePanLog(1,true);" } } }));
    QCOMPARE(generator->keyTexts, (QMap<int, QString>{ { 27, "Escape" }, { Qt::Key_A, "a" } }));
}

// Pressed and hover actions last as long as a state does, so they are not run by an event. Events
// only set and clear flags, and the timer runs the actions while their flag is true.
void TestElementActions::pressedAndHover()
{
    QSharedPointer<Skin> skin = newSkin();
    auto b = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("b"));
    addAction(b, ActionSourcePressed, ActionTypePanLeft);
    addAction(b, ActionSourceOver, ActionTypeTiltUp);
    auto generator = prepared(skin);
    generator->rootScope->getActions(b, skin->root);
    QCOMPARE(code(*generator, b, "mousedown"), QStringList{ "me.elementMouseDown['b']=true;" });
    QCOMPARE(code(*generator, b, "mouseup"), QStringList{ "me.elementMouseDown['b']=false;" });
    // Leaving the element clears the pressed flag too. Without that, a button released outside the
    // element would leave the action running.
    QCOMPARE(code(*generator, b, "mouseout"),
             (QStringList{ "me.elementMouseDown['b']=false;", "me.elementMouseOver['b']=false;" }));
    // Each action stands in its own flag check, so pressing and hovering work independently of
    // each other.
    QCOMPARE(code(*generator, b, "c_timer"),
             (QStringList{ "if (me.elementMouseDown['b']) {", "\tplayer.changePanLog(1,true);", "}",
                           "if (me.elementMouseOver['b']) {", "\tplayer.changeTiltLog(1,true);", "}" }));
    // The wrappers are the only way in: no handler for "pressed" or "mousehover".
    const QStringList init = generator->rootScope->codeMap.value("_init");
    QVERIFY(!init.join('\n').contains("pressed"));
    // The "c_timer" lines become the body of zvUpdateConditionTimer, and the scope's "_timer" code
    // gets one call of it for the element.
    QVERIFY(init.contains("me._b.zvUpdateConditionTimer=function () {"));
    QCOMPARE(generator->rootScope->codeMap.value("_timer"), QStringList{ "me._b.zvUpdateConditionTimer();" });
}

// A child's logic block can depend on the mouse state of its parent. The child sees none of those
// events, so the parent's handlers must keep the flag and call the child's block. Only the parents
// are passed to getActions here, which shows that these lines come from the parent's own run.
void TestElementActions::parentTriggers()
{
    QSharedPointer<Skin> skin = newSkin();
    auto menu = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("menu"));
    auto item = addNew<SkinElementContainer>(skin, menu, QStringLiteral("item"));
    addLogicBlock(item, LogicPropertyAlpha, LogicTriggerMouseOverParent);
    auto panel = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("panel"));
    auto both = addNew<SkinElementContainer>(skin, panel, QStringLiteral("both"));
    addLogicBlock(both, LogicPropertyPosition, LogicTriggerMouseDownParent);
    addLogicBlock(both, LogicPropertyVisible, LogicTriggerMouseOverParent);
    auto generator = prepared(skin);
    generator->rootScope->getActions(menu, skin->root);
    generator->rootScope->getActions(panel, skin->root);

    // The flag is changed before the child's block is called, so the block already sees the new
    // state when it evaluates.
    QCOMPARE(code(*generator, menu, "mouseover"),
             (QStringList{ "me.elementMouseOver['menu']=true;", "me._item.logicBlock_alpha();" }));
    QCOMPARE(code(*generator, menu, "mouseout"),
             (QStringList{ "me.elementMouseOver['menu']=false;", "me._item.logicBlock_alpha();" }));
    // The start value of the flag is set without a call of the child's block.
    QCOMPARE(code(*generator, menu, "_lateinit"), QStringList{ "me.elementMouseOver['menu']=false;" });
    // A mouse-over trigger must not bring tracking of the pressed flag with it, and without
    // pressed or hover actions there is nothing for the timer.
    QVERIFY(code(*generator, menu, "mousedown").isEmpty());
    QVERIFY(code(*generator, menu, "c_timer").isEmpty());

    // A child with both parent triggers stands twice in the list, so its calls come twice.
    const QStringList down{ "me.elementMouseDown['panel']=true;", "me._both.logicBlock_position();",
                            "me._both.logicBlock_position();" };
    QCOMPARE(code(*generator, panel, "mousedown"), down);
    QCOMPARE(code(*generator, panel, "mouseup"),
             (QStringList{ "me.elementMouseDown['panel']=false;", "me._both.logicBlock_position();",
                           "me._both.logicBlock_position();" }));
    // The trigger decides which block an event calls: mouse-over reaches logicBlock_visible, while
    // the mouse-down events above reach logicBlock_position.
    QCOMPARE(code(*generator, panel, "mouseover"),
             (QStringList{ "me.elementMouseOver['panel']=true;", "me._both.logicBlock_visible();",
                           "me._both.logicBlock_visible();" }));
}

// The root element of a hotspot template reports its mouse events to the player, so that other
// elements can listen to them as proxies. This needs both a scope of the hotspot kind and an
// element that is the root handed to getActions.
void TestElementActions::hotspotRoot()
{
    QSharedPointer<Skin> skin = newSkin();
    auto hs = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs"));
    auto inner = addNew<SkinElementContainer>(skin, hs, QStringLiteral("inner"));
    auto generator = prepared(skin);
    JavaScriptSkinBase *scope = generator->findBase(hs);
    QVERIFY(scope);
    scope->scopeKind = JavaScriptSkinBase::HotspotClass; // as its code run sets it
    scope->getActions(hs, hs);
    // The inner element is run in the same scope with the same root, but is not the root itself,
    // so it reports nothing.
    scope->getActions(inner, hs);
    const QString trigger = QStringLiteral("player.triggerEvent('%1', {'id': me.hotspot.id, 'url': me.hotspot.url});");
    // The active hotspot is set first, then the flag, and the event is triggered last, so
    // listeners find both up to date. The event carries the id and url that the proxy clauses
    // compare.
    QCOMPARE(code(*generator, hs, "mouseover"),
             (QStringList{ "player.setActiveHotspot(me.hotspot);", "me.elementMouseOver['hs']=true;",
                           trigger.arg("hsproxyover") }));
    QCOMPARE(code(*generator, hs, "mouseout"),
             (QStringList{ "player.setActiveHotspot(null);", "me.elementMouseOver['hs']=false;",
                           trigger.arg("hsproxyout") }));
    QCOMPARE(code(*generator, hs, "click"), QStringList{ trigger.arg("hsproxyclick") });
    QCOMPARE(code(*generator, hs, "dblclick"), QStringList{ trigger.arg("hsproxydblclick") });
    QVERIFY(code(*generator, inner, "mouseover").isEmpty());
    QVERIFY(code(*generator, inner, "click").isEmpty());
    // The root scope writes no hotspot lines for the same element.
    auto again = prepared(skin);
    // A new generator starts with empty event lists; with the first one, the lines filed above
    // would still be there.
    again->rootScope->getActions(hs, skin->root);
    QVERIFY(code(*again, hs, "mouseover").isEmpty());
}

// Inside a scroll area a click can be the end of a drag, and then the click action must not run.
// The tree puts a plain container between the area and the two inner elements, so the search has
// to go past the direct parent.
void TestElementActions::dragGuard()
{
    QSharedPointer<Skin> skin = newSkin();
    auto area = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("area"));
    auto box = addNew<SkinElementContainer>(skin, area, QStringLiteral("box"));
    auto deep = addNew<SkinElementContainer>(skin, box, QStringLiteral("deep"));
    auto nested = addNew<SkinElementScrollarea>(skin, box, QStringLiteral("nested"));
    for (const auto &element : { area, deep, nested }) {
        addAction(element, ActionSourceClick, ActionTypeHome);
        addAction(element, ActionSourceDoubleClick, ActionTypeHome);
    }
    auto generator = prepared(skin);
    for (const auto &element : { area, deep, nested })
        generator->rootScope->getActions(element, skin->root);
    const QStringList init = generator->rootScope->codeMap.value("_init");
    const int deepAt = int(init.indexOf("me._deep.onclick=function (e) {"));
    // indexOf gives -1 when the handler is missing; without this check the next lines would look
    // at unrelated positions of the list.
    QVERIFY(deepAt >= 0);
    // The guard must be the first line of the handler, because its return is what skips the
    // actions after it.
    QCOMPARE(init.at(deepAt + 1), QStringLiteral("\tif (me._deep.isDragging()) return;"));
    QCOMPARE(init.at(deepAt + 2), QStringLiteral("\tplayer.setDefaultView();"));
    QVERIFY(init.contains("\tif (me._nested.isDragging()) return;"));
    // The outer area has no scroll area above it, so being one itself does not bring the guard.
    QVERIFY(!init.contains("\tif (me._area.isDragging()) return;"));
    // All three elements have a double-click action as well. Exactly two guard lines therefore
    // means that onclick of the two inner elements has one and ondblclick has none.
    QCOMPARE(init.filter("isDragging").size(), 2);
}

void TestElementActions::conditionUpdaters()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("e"));
    auto only = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("only"));
    auto generator = prepared(skin);
    // The lines are put straight into the event lists after the generator is prepared, so the test
    // covers the writing of updaters without any actions or logic blocks.
    JsSkinElement *js = generator->jsElement(e.data());
    js->eventCode["sizechanged"] << "layout();";
    js->eventCode["c_sizechanged"] << "resize();";
    // A list that holds one empty line is not an empty list: the timer function is still written,
    // with a lone tab as its body, and is still called.
    js->eventCode["c_timer"] << "";
    js->eventCode["c_changenode"] << "node();";
    generator->jsElement(only.data())->eventCode["c_changenode"] << "node();";
    generator->rootScope->getActions(e, skin->root);
    generator->rootScope->getActions(only, skin->root);
    // The order is fixed: resize, timer and node-change updaters first, the position updater last.
    // Its body holds the "sizechanged" lines and then calls the resize updater, so conditions on
    // the size are evaluated after the layout is done.
    const QStringList expected{ "me._e.zvUpdateConditionResize=function () {",
                                "\tresize();",
                                "}",
                                "me._e.zvUpdateConditionTimer=function () {",
                                "\t",
                                "}",
                                "me._e.zvUpdateConditionNodeChange=function () {",
                                "\tnode();",
                                "}",
                                "me._e.zvUpdatePosition=function (useTransition) {",
                                "\tlayout();",
                                "\tme._e.zvUpdateConditionResize();",
                                "}",
                                "me._only.zvUpdateConditionNodeChange=function () {",
                                "\tnode();",
                                "}",
                                "me._only.zvUpdatePosition=function (useTransition) {",
                                "}" };
    QCOMPARE(generator->rootScope->codeMap.value("_init"), expected);
    // The second element has no "c_timer" lines and so adds no call; a call without the function
    // would fail when the timer runs.
    QCOMPARE(generator->rootScope->codeMap.value("_timer"), QStringList{ "me._e.zvUpdateConditionTimer();" });
    // The calls stand in the order in which the elements were passed to getActions.
    QCOMPARE(generator->rootScope->codeMap.value("changenode"),
             (QStringList{ "me._e.zvUpdateConditionNodeChange();", "me._only.zvUpdateConditionNodeChange();" }));
}

void TestElementActions::proxyClauses()
{
    QSharedPointer<Skin> skin = newSkin();
    auto all = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("all"));
    all->hotspotProxy = QStringLiteral("*");
    addAction(all, ActionSourceClick, ActionTypeHome);
    auto out = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("out"));
    out->hotspotProxy = QStringLiteral("hs'1");
    addAction(out, ActionSourceLeave, ActionTypeHome);
    auto none = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("none"));
    // This element names a hotspot but has no actions. With no handler to call, no clause may be
    // written for it.
    none->hotspotProxy = QStringLiteral("hs1");
    auto generator = prepared(skin);
    for (const auto &element : { all, out, none })
        generator->rootScope->getActions(element, skin->root);
    const QMap<QString, QStringList> &map = generator->rootScope->codeMap;
    // The id * matches each hotspot, so the call stands without a condition around it.
    QCOMPARE(map.value("hsproxyclick"), QStringList{ "me._all.onclick();" });
    // The leave action brings the mouse-over flag, but only "mouseout" has no enter handler here.
    QCOMPARE(map.value("hsproxyout"), (QStringList{ "if (event.id=='hs\\'1') {", "\tme._out.onmouseleave();", "}" }));
    QVERIFY(map.value("hsproxyover").isEmpty());
    QVERIFY(map.value("hsproxydblclick").isEmpty());
}

// Lines under player events are copied from the element to the scope, other keys are not. Each key
// gets a line made from its own name, so a line that lands in the wrong list can be recognised.
void TestElementActions::forwarding()
{
    QSharedPointer<Skin> skin = newSkin();
    auto e = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("e"));
    auto generator = prepared(skin);
    JsSkinElement *js = generator->jsElement(e.data());
    for (const char *key : { "varchanged_x", "VARCHANGED_y", "Changenode", "positionchanged", "gyrochanged", "_init",
                             "sizechanged", "pressed", "c_timer", "playerup", "tilesready" })
        js->eventCode[QString::fromLatin1(key)] << QStringLiteral("f_%1();").arg(QString::fromLatin1(key).toLower());
    generator->rootScope->getActions(e, skin->root);
    const QMap<QString, QStringList> &map = generator->rootScope->codeMap;
    for (const char *key : { "varchanged_x", "positionchanged", "gyrochanged", "playerup", "tilesready" })
        QCOMPARE(map.value(key), QStringList{ QStringLiteral("f_%1();").arg(QString::fromLatin1(key)) });
    // The match is case-sensitive, so the two keys with capitals stay behind. The other three are
    // not player events and must not become keys of the scope.
    for (const char *key : { "VARCHANGED_y", "Changenode", "sizechanged", "pressed", "c_timer" })
        QVERIFY2(!map.contains(key), key);
    // The scope's "_init" exists anyway because of the position updater, so the test looks for the
    // line and not for the key.
    QVERIFY(!map.value("_init").contains("f__init();"));
}

void TestElementActions::timers()
{
    QSharedPointer<Skin> skin = newSkin();
    auto idle = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("idle"));
    // For this timer type the "_timer" code keeps copying the player's last activity into the
    // timestamp, even though the element has no actions.
    static_cast<SkinElementTimer *>(idle.data())->timerType = ElementTimerTypeInactivePlayer;
    auto quiet = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("quiet"));
    auto off = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("off"));
    addAction(off, ActionSourceDeactivate, ActionTypeHome);
    auto generator = prepared(skin);
    generator->rootScope->getActions(idle, skin->root);
    QCOMPARE(generator->rootScope->codeMap.value("_timer"),
             QStringList{ "me._idle.zvTimestamp=player.getLastActivity();" });
    generator->rootScope->getActions(quiet, skin->root);
    // A timer of the default type without actions adds nothing, so the list keeps the one line of
    // the first timer.
    QCOMPARE(generator->rootScope->codeMap.value("_timer").size(), 1);
    generator->rootScope->getActions(off, skin->root);
    // The check compares the last known state with the current one and acts on a change only. The
    // new state is stored before the branch, so the action runs once per change. The active branch
    // is written even though it is empty.
    const QStringList expected{ "me._idle.zvTimestamp=player.getLastActivity();",
                                "if (me._off.zvLastIsActive!=me._off.zvIsActive()) {",
                                "\tme._off.zvLastIsActive=me._off.zvIsActive();",
                                "\tif (me._off.zvLastIsActive) {",
                                "\t} else {",
                                "\t\tplayer.setDefaultView();",
                                "\t}",
                                "}" };
    const QStringList timer = generator->rootScope->codeMap.value("_timer");
    // The expected list has 8 lines, the first of which belongs to the idle timer. The comparison
    // takes the last 8 - 1 = 7 lines of the timer code and sets them against the expected list
    // without that first line.
    QCOMPARE(timer.mid(timer.size() - expected.size() + 1), expected.mid(1));
    QVERIFY(generator->rootScope->codeMap.value("_init").contains("me._off.zvDeactivate=function () {"));
}

// With userData set on the scope, an element is addressed as me._t.userData instead of me._t. The
// timer type, the proxy and the "c_timer" line make the element pass through each writer that uses
// this path.
void TestElementActions::userData()
{
    QSharedPointer<Skin> skin = newSkin();
    auto t = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("t"));
    static_cast<SkinElementTimer *>(t.data())->timerType = ElementTimerTypeInactivePlayer;
    t->hotspotProxy = QStringLiteral("*");
    addAction(t, ActionSourceClick, ActionTypeHome);
    auto generator = prepared(skin);
    generator->jsElement(t.data())->eventCode["c_timer"] << "c();";
    // The switch must be set before getActions, since the path is written into the lines there.
    generator->rootScope->userData = true;
    generator->rootScope->getActions(t, skin->root);
    const QMap<QString, QStringList> &map = generator->rootScope->codeMap;
    QVERIFY(map.value("_init").contains("me._t.userData.onclick=function (e) {"));
    QVERIFY(map.value("_init").contains("me._t.userData.zvUpdatePosition=function (useTransition) {"));
    QVERIFY(map.value("_timer").contains("me._t.userData.zvUpdateConditionTimer();"));
    QVERIFY(map.value("_timer").contains("me._t.userData.zvTimestamp=player.getLastActivity();"));
    // The proxy clause calls the handler where it lives.
    QCOMPARE(map.value("hsproxyclick"), QStringList{ "me._t.userData.onclick();" });
}

QTEST_GUILESS_MAIN(TestElementActions)
#include "tst_elementactions.moc"
