// Skin-wide queries, element logic and event queries, and the default values of new logic expressions.
#include "support/skintestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"

#include <QtTest>

namespace {

// A block of the element with one expression holding one condition per trigger.
QSharedPointer<SkinElementLogicBlock> addBlock(const QSharedPointer<SkinElement> &element,
                                               SkinElementLogicProperty property,
                                               const QList<SkinElementLogicTrigger> &triggers,
                                               const QString &variableName = QString())
{
    // The expression keeps a raw pointer to its block, so the block has to exist first and must
    // outlive it. It does, because the block holds the expression in its own list.
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block.data(), property));
    // Conditions follow the order of the triggers and all get the same variable name. The name
    // stays empty for triggers that do not read a variable.
    for (SkinElementLogicTrigger trigger : triggers) {
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        condition->logicTrigger = trigger;
        condition->variableName = variableName;
        expression->conditions.append(condition);
    }
    block->expressions.append(expression);
    // Nothing checks for an existing block of the same property, so repeated calls stack up
    // several blocks on one element. blockQueries relies on that to get two alpha blocks.
    element->logicBlocks.append(block);
    return block;
}

// Appends without looking for a variable of the same name, which lets variables() create a
// duplicate. Nothing here deletes the variable; callers use the returned pointer while their skin
// is alive.
SkinVariable *addVariable(const QSharedPointer<Skin> &skin, const QString &name, SkinVariableType type,
                          SkinVariablePropertyType propertyType = VariablePropertyTypeNone)
{
    auto *variable = new SkinVariable();
    variable->name = name;
    variable->type = type;
    variable->propertyType = propertyType;
    skin->variables.append(variable);
    return variable;
}

QSharedPointer<SkinElement> addCode(const QSharedPointer<Skin> &skin, const QString &id, const QString &code)
{
    // New code elements go directly below the root, so the order of the calls is the child order
    // that the CSS test depends on. The cast below is valid because the element was just created
    // as this type.
    QSharedPointer<SkinElement> element = addNew<SkinElementCode>(skin, skin->root, id);
    static_cast<SkinElementCode *>(element.data())->code = code;
    return element;
}

// Wraps plain event numbers so they compare directly with the set returned by
// getLogicBlockEventsList. An empty list gives an empty set.
QSet<int> events(std::initializer_list<int> values) { return QSet<int>(values); }

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in "_data" supplies
// the rows for the slot it is named after. The slots that need a skin build their own, so none
// depends on elements left by another.
class TestSkinQueries : public QObject
{
    Q_OBJECT

private slots:
    void allElementsOrder();
    void cssFromCodeElements();
    void variables();
    void externalVideoApis();
    void targetScopes();
    void cloneTemplates();
    void keyTexts();
    void playerEventMap();
    void triggerEvents_data();
    void triggerEvents();
    void variableEvents();
    void blockQueries();
    void logicDefaults();
    void additiveMode();
};

void TestSkinQueries::allElementsOrder()
{
    QSharedPointer<Skin> skin = newSkin();
    // A fresh skin holds nothing but its root, which is found under ElementTypeElement. That is
    // also why the root is missing from the container query below.
    QCOMPARE(skin->findAllSkinElements(ElementTypeElement), QList<QSharedPointer<SkinElement>>{ skin->root });
    QSharedPointer<SkinElement> a = addNew<SkinElementContainer>(skin, skin->root, "a");
    QSharedPointer<SkinElement> a1 = addNew<SkinElementContainer>(skin, a, "a1");
    QSharedPointer<SkinElement> b = addNew<SkinElementContainer>(skin, skin->root, "b");
    QSharedPointer<SkinElement> b1 = addNew<SkinElementContainer>(skin, b, "b1");
    // The text element is the last child of "b", so the walk meets it right after "b" and skips it
    // because of its type. Then come "b1", "a" and "a1".
    addNew<SkinElementText>(skin, b, "text");
    // Pre-order, the last child's subtree first.
    QCOMPARE(skin->findAllSkinElements(ElementTypeContainer), QList<QSharedPointer<SkinElement>>({ b, b1, a, a1 }));
}

void TestSkinQueries::cssFromCodeElements()
{
    QSharedPointer<Skin> skin = newSkin();
    // Without code elements the result is an empty text.
    QCOMPARE(skin->cssFromCodeElements(), QString());
    addCode(skin, "a", "/*!<style>.a { color: red; }</style>*/");
    // Line breaks, a tab and indentation inside the style, plus real code after the comment, show
    // that just the style content is taken and that each run of white space becomes one space.
    addCode(skin, "b", "/*!\n<style>\n  .b {\n    font-family: 'My Font',\n\tserif;\n  }\n</style>\n*/\ncode();");
    // A leading comment without a style part adds nothing, not even a separator.
    addCode(skin, "nostyle", "/*! {\"zvproperties\": []} */");
    // The next three elements all carry a style that must stay out of the result: this one because
    // of its id, "off" because of its flag, and "blank" because a space precedes the comment
    // opening.
    addCode(skin, "_pre_x", "/*!<style>.pre{}</style>*/");
    QSharedPointer<SkinElement> off = addCode(skin, "off", "/*!<style>.off{}</style>*/");
    off->notInHtml5Flag = true;
    addCode(skin, "blank", " /*!<style>.blank{}</style>*/");
    // B comes before A; apostrophes turn into quotation marks, white space collapses.
    QCOMPARE(skin->cssFromCodeElements(), QStringLiteral(".b { font-family: \"My Font\", serif; } .a { color: red; }"));
}

void TestSkinQueries::variables()
{
    QSharedPointer<Skin> skin = newSkin();
    SkinVariable *first = addVariable(skin, "Score", VariableTypeNumber);
    addVariable(skin, "Score", VariableTypeText);
    // With two variables of one name the one added first wins, whatever its type. The comparison
    // is by pointer, so it tells the duplicates apart.
    QCOMPARE(skin->findVariable("Score"), first);
    // Names are matched with regard to case.
    QVERIFY(!skin->findVariable("score"));
}

void TestSkinQueries::externalVideoApis()
{
    QSharedPointer<Skin> skin = newSkin();
    // Creates a video below the root and sets its type, which decides whether the element can ask
    // for the YouTube or the Vimeo flag.
    auto video = [&](const QString &id, SkinElementVideoType type) {
        QSharedPointer<SkinElement> e = addNew<SkinElementVideo>(skin, skin->root, id);
        static_cast<SkinElementVideo *>(e.data())->videoType = type;
        return e;
    };
    // Both flags start as false because the query sets them but does not clear them. An empty
    // pointer as argument means the whole skin is examined.
    auto check = [&](const QSharedPointer<SkinElement> &only) {
        bool youtube = false;
        bool vimeo = false;
        skin->checkExternalVideoApis(youtube, vimeo, only);
        return QPair<bool, bool>(youtube, vimeo);
    };
    QSharedPointer<SkinElement> yt = video("yt", ElementVideoTypeYoutube);
    QSharedPointer<SkinElement> vm = video("vm", ElementVideoTypeVimeo);
    QSharedPointer<SkinElement> yt2 = video("yt2", ElementVideoTypeYoutube);
    // Videos alone request no API; some action has to involve them.
    QCOMPARE(check({}), qMakePair(false, false));
    // A media action on the video itself through "$self" names no id.
    addSkinAction(vm, ActionSourceClick, ActionTypePlaySound, "$self");
    QCOMPARE(check({}), qMakePair(false, false));
    QSharedPointer<SkinElement> button = addNew<SkinElementContainer>(skin, skin->root, "button");
    // The same action type now names the Vimeo video by its id, and that counts. The YouTube flag
    // stays false because no action concerns "yt" or "yt2" yet.
    addSkinAction(button, ActionSourceClick, ActionTypePlaySound, "vm");
    QCOMPARE(check({}), qMakePair(false, true));
    // Here the source matters and not the type: a media event on the video itself is enough, even
    // though the action does nothing.
    addSkinAction(yt, ActionSourceMediaEnded, ActionTypeNone);
    QCOMPARE(check({}), qMakePair(true, true));
    // Restricted to the second YouTube video: a media action aimed at another does not count.
    QSharedPointer<SkinElement> other = addNew<SkinElementContainer>(skin, skin->root, "other");
    // The target "yt" is also the beginning of "yt2", yet it does not match it, so the restricted
    // query still finds nothing.
    addSkinAction(other, ActionSourceClick, ActionTypeStopSound, "yt");
    QCOMPARE(check(yt2), qMakePair(false, false));
    addSkinAction(other, ActionSourceClick, ActionTypeSeekSound, "yt2");
    // The Vimeo flag is false although the button still targets "vm", because the query now looks
    // at "yt2" alone.
    QCOMPARE(check(yt2), qMakePair(true, false));
    // Flags are only ever set.
    bool youtube = true;
    bool vimeo = true;
    // An empty skin has no reason to set either flag, so values that stay true prove that the call
    // leaves them untouched.
    newSkin()->checkExternalVideoApis(youtube, vimeo, {});
    QVERIFY(youtube && vimeo);
}

void TestSkinQueries::targetScopes()
{
    // The tree is root with "top", "dup" (cousin), "btn1" and "btn22"; "top" holds "x" and "dup"
    // (sibling), and "x" holds "dup" (inner). The repeated id makes the search order visible.
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> top = addNew<SkinElementContainer>(skin, skin->root, "top");
    QSharedPointer<SkinElement> mine = addNew<SkinElementContainer>(skin, top, "x");
    QSharedPointer<SkinElement> inner = addNew<SkinElementContainer>(skin, mine, "dup");
    QSharedPointer<SkinElement> sibling = addNew<SkinElementContainer>(skin, top, "dup");
    QSharedPointer<SkinElement> cousin = addNew<SkinElementContainer>(skin, skin->root, "dup");
    addNew<SkinElementContainer>(skin, skin->root, "btn1");
    addNew<SkinElementContainer>(skin, skin->root, "btn22");

    // The keywords for the element itself and its parent are accepted in several spellings, and
    // they are resolved before any id is compared.
    QCOMPARE(mine->findTargetElement("$(self)", false), mine);
    QCOMPARE(mine->findTargetElement("_self", false), mine);
    QCOMPARE(top->findTargetElement("_parent", false), skin->root);
    QCOMPARE(mine->findTargetElement("$parent", false), top);
    // The root has no parent: the text is then an id.
    QVERIFY(!skin->root->findTargetElement("$parent", false));
    QSharedPointer<SkinElement> named = addNew<SkinElementContainer>(skin, skin->root, "$parent");
    // An element whose id is literally "$parent" can be reached from the root, where the keyword
    // has no meaning.
    QCOMPARE(skin->root->findTargetElement("$parent", false), named);
    // Keywords are matched with regard to case; "$Self" is taken as an id, and no element has it.
    QVERIFY(!mine->findTargetElement("$Self", false));

    // Nearest scope wins: a descendant, then a sibling, then anywhere.
    QCOMPARE(mine->findTargetElement("dup", false), inner);
    // Asking for its own id finds an element below an earlier sibling first, else itself.
    QCOMPARE(sibling->findTargetElement("dup", false), inner);
    // "x" is not below this element but beside it, so the sibling scope answers.
    QCOMPARE(sibling->findTargetElement("x", false), mine);
    QCOMPARE(cousin->findTargetElement("btn1", false)->id, QStringLiteral("btn1"));
    QSharedPointer<SkinElement> later = addNew<SkinElementContainer>(skin, top, "late");
    // No other element is called "late", so the search ends at the asking element.
    QCOMPARE(later->findTargetElement("late", false), later);
    // Both "dup" elements below "top" qualify. The deeper one wins because the subtree of the
    // first child is searched before the next child is looked at.
    QCOMPARE(top->findTargetElement("dup", false), inner);
    // The cousin shares the id it asks for, yet gets the element in the subtree of "top", which
    // comes earlier among the root's children.
    QCOMPARE(cousin->findTargetElement("dup", false), inner);
    // With the second argument set, the text is a regular expression. It fits "btn1" and "btn22",
    // and the first in child order is returned.
    QCOMPARE(skin->root->findTargetElement("btn.*", true)->id, QStringLiteral("btn1"));
    // The expression has to fit the whole id, so "btn" finds neither button. The plain comparison
    // on the next line is just as strict.
    QVERIFY(!skin->root->findTargetElement("btn", true));
    QVERIFY(!skin->root->findTargetElement("btn", false));

    // Without a skin nothing is found.
    QSharedPointer<SkinElement> held = mine;
    // The extra pointer keeps the element alive while the skin goes away. Even a keyword that
    // needs no search then gives null.
    skin.clear();
    QVERIFY(!held->findTargetElement("$self", false));
}

void TestSkinQueries::cloneTemplates()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> normal = addNew<SkinElementContainer>(skin, skin->root, "normal");
    QSharedPointer<SkinElement> stale = addNew<SkinElementContainer>(skin, skin->root, "stale");
    // An element with an empty id must not count as a template while both clone ids of the marker
    // are filled.
    QSharedPointer<SkinElement> empty = addNew<SkinElementContainer>(skin, skin->root, "");
    QSharedPointer<SkinElement> marker = addNew<SkinElementMarker>(skin, skin->root, "m");
    auto *m = static_cast<SkinElementMarker *>(marker.data());
    m->normalCloneId = "normal";
    // Both clone ids name the same element, which the set below therefore holds once.
    m->activeCloneId = "normal";
    // The flag is set by hand although nothing refers to this element, to show that marking also
    // clears outdated flags.
    stale->isCloneParent = true;
    QCOMPARE(skin->findCloneParentElements(), QSet<SkinElement *>({ normal.data() }));
    skin->markCloneParentElements();
    QVERIFY(normal->isCloneParent);
    QVERIFY(!stale->isCloneParent);
    QVERIFY(!empty->isCloneParent);
    // An empty clone id finds the nearest element with an empty id.
    m->activeCloneId.clear();
    // The flags are stored in the elements, so after a change of a clone id the marking has to run
    // again before they are right.
    skin->markCloneParentElements();
    QVERIFY(empty->isCloneParent);
}

void TestSkinQueries::keyTexts()
{
    QSharedPointer<Skin> skin = newSkin();
    // Starting from false proves that the check writes the flag when it succeeds and does not
    // merely leave it alone.
    skin->keyTextsComplete = false;
    QSharedPointer<SkinElement> a = addNew<SkinElementContainer>(skin, skin->root, "a");
    a->keyCode = 32;
    a->keyText = " ";
    // An empty key text is no gap as long as the element has no key code assigned.
    addNew<SkinElementContainer>(skin, skin->root, "b")->keyText.clear();
    skin->checkElementsKeyText();
    QVERIFY(skin->keyTextsComplete);
    QSharedPointer<SkinElement> c = addNew<SkinElementContainer>(skin, a, "c");
    // A key code without a text makes the skin incomplete. The element sits below "a", so the
    // check has to descend beyond the root's children.
    c->keyCode = 65;
    skin->checkElementsKeyText();
    QVERIFY(!skin->keyTextsComplete);
}

void TestSkinQueries::playerEventMap()
{
    // The global map has to be filled by this call before its entries are read.
    initConfigMaps();
    // The fixed size catches an entry that is added or lost without this test being adapted.
    QCOMPARE(::playerEventMap.size(), 37);
    QCOMPARE(::playerEventMap.value(PlayerEventMouseOverParent), QStringLiteral("mouseover"));
    QCOMPARE(::playerEventMap.value(PlayerEventActive), QStringLiteral("changenode"));
    QCOMPARE(::playerEventMap.value(PlayerEventHasTouch), QStringLiteral("hastouch"));
    // The suffix used for function names is separate from the event name: the same event is
    // "changenode" in the map and "active" here.
    QCOMPARE(playerEventFunctionSuffix(PlayerEventActive), QStringLiteral("active"));
}

void TestSkinQueries::triggerEvents_data()
{
    // Triggers and events are given as plain numbers, so the rows fix the numeric values too.
    // Renumbering either enumeration breaks them.
    QTest::addColumn<QList<int>>("triggers");
    QTest::addColumn<QSet<int>>("expected");
    // Both triggers wait for the same event, and the set holds it once. "cloner" and "column row
    // zoom" show the same merging.
    QTest::newRow("pan and tilt") << QList<int>{ 7, 8 } << events({ 12 });
    QTest::newRow("fullscreen and width") << QList<int>{ 2, 0 } << events({ 0, 7, 8 });
    QTest::newRow("ismobile") << QList<int>{ 19 } << events({ 11 });
    QTest::newRow("mouse parent") << QList<int>{ 5, 6 } << events({ 20, 21 });
    QTest::newRow("active") << QList<int>{ 10 } << events({ 22 });
    // Two triggers give the union of their events, whose order does not matter in a set.
    QTest::newRow("loading") << QList<int>{ 11, 12 } << events({ 1, 11, 2, 3 });
    QTest::newRow("visited and viewmode") << QList<int>{ 13, 15 } << events({ 10, 31, 14 });
    QTest::newRow("state") << QList<int>{ 54 } << events({ 11, 15 });
    QTest::newRow("placeholder") << QList<int>{ 30 } << events({ 11, 10, 33 });
    QTest::newRow("cloner") << QList<int>{ 31, 47 } << events({ 28 });
    QTest::newRow("hotspot position") << QList<int>{ 38, 40 } << events({ 34 });
    QTest::newRow("column row zoom") << QList<int>{ 52, 53, 58 } << events({ 12 });
    QTest::newRow("point hotspots") << QList<int>{ 50 } << events({ 11, 10 });
    QTest::newRow("has zoom") << QList<int>{ 59 } << events({ 11 });
    // Trigger numbers from 60 on lead to no event at all.
    QTest::newRow("from 60") << QList<int>{ 60, 99 } << events({});
}

void TestSkinQueries::triggerEvents()
{
    QFETCH(QList<int>, triggers);
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementContainer>(skin, skin->root);
    QList<SkinElementLogicTrigger> list;
    for (int t : triggers)
        list << SkinElementLogicTrigger(t);
    // The map of variable events is empty because no row uses a variable trigger. The expected set
    // comes from the column of the current row.
    QTEST(addBlock(e, LogicPropertyAlpha, list)->getLogicBlockEventsList({}), "expected");
}

void TestSkinQueries::variableEvents()
{
    QSharedPointer<Skin> skin = newSkin();
    SkinVariable *hotspot = addVariable(skin, "hs", VariableTypeText, VariablePropertyTypeHotspot);
    addVariable(skin, "n", VariableTypeNumber);
    QSharedPointer<SkinElement> e = addNew<SkinElementContainer>(skin, skin->root);
    // Maps an event number to the name of the variable whose change it reports. The query needs
    // the reverse direction: "n" leads to 100 and "hs" to 101.
    const QMap<int, QString> map{ { 100, "n" }, { 101, "hs" } };
    QCOMPARE(addBlock(e, LogicPropertyAlpha, { LogicTriggerVariable }, "n")->getLogicBlockEventsList(map),
             events({ 11, 10, 100 }));
    // A name that is missing from the map yields the event number 0 and is not skipped.
    QCOMPARE(addBlock(e, LogicPropertyAlpha, { LogicTriggerVariable }, "gone")->getLogicBlockEventsList(map),
             events({ 11, 10, 0 }));
    // A hotspot variable also waits for the active hotspot, but not in its own block.
    QCOMPARE(addBlock(e, LogicPropertyAlpha, { LogicTriggerVariable }, "hs")->getLogicBlockEventsList(map),
             events({ 11, 10, 101, 33 }));
    // This block belongs to the variable instead of an element, so addBlock cannot build it and
    // its parts are put together by hand.
    SkinElementLogicBlock own(hotspot);
    QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(&own, LogicPropertyVariable));
    QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
    condition->logicTrigger = LogicTriggerVariable;
    condition->variableName = "hs";
    expression->conditions << condition;
    own.expressions << expression;
    // The condition reads the same variable the block belongs to, and 33 is missing compared with
    // the element's block above.
    QCOMPARE(own.getLogicBlockEventsList(map), events({ 11, 10, 101 }));
}

void TestSkinQueries::blockQueries()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> parent = addNew<SkinElementContainer>(skin, skin->root, "p");
    QSharedPointer<SkinElement> child = addNew<SkinElementContainer>(skin, parent, "c");
    QSharedPointer<SkinElement> grand = addNew<SkinElementContainer>(skin, child, "g");
    // Without a block for the property the result is null.
    QVERIFY(!parent->getLogicBlockForProperty(LogicPropertyAlpha));
    // Three equal conditions in one block check that the block is listed once for its trigger and
    // not once per condition.
    QSharedPointer<SkinElementLogicBlock> pan =
        addBlock(parent, LogicPropertyAlpha, { LogicTriggerPan, LogicTriggerPan, LogicTriggerPan });
    QSharedPointer<SkinElementLogicBlock> width = addBlock(parent, LogicPropertyVisible, { LogicTriggerPlayerWidth });
    QSharedPointer<SkinElementLogicBlock> second = addBlock(parent, LogicPropertyAlpha, { LogicTriggerTilt });
    // Two blocks control alpha; the first in the list is returned.
    QCOMPARE(parent->getLogicBlockForProperty(LogicPropertyAlpha), pan);
    // Turns a raw block pointer into the shared pointer held by the element. The search covers the
    // element's own blocks, so the child does not find its parent's block.
    QCOMPARE(parent->getSkinElementLogicBlockSPtr(width.data()), width);
    QVERIFY(!child->getSkinElementLogicBlockSPtr(width.data()));
    QVERIFY(parent->hasLogicBlockWithTrigger(LogicTriggerPan));
    QVERIFY(!parent->hasLogicBlockWithTrigger(LogicTriggerFov));
    QCOMPARE(parent->getLogicBlocksWithTrigger(LogicTriggerPan), QList<QSharedPointer<SkinElementLogicBlock>>{ pan });
    QVERIFY(parent->hasLogicBlockEventType(PlayerEventSizeChanged, {}));
    // Pan and tilt lead to the same event, so both alpha blocks are returned, in list order, and
    // the width block is left out.
    QCOMPARE(parent->getLogicBlocksWithEventType(PlayerEventPositionChanged, {}),
             QList<QSharedPointer<SkinElementLogicBlock>>({ pan, second }));
    // Descendants, with and without the element's own blocks.
    QVERIFY(parent->hasChildWithLogicBlockEventType(PlayerEventSizeChanged, {}, true));
    QVERIFY(!parent->hasChildWithLogicBlockEventType(PlayerEventSizeChanged, {}, false));
    // The block is two levels below the element asked, so the query has to go through the child,
    // which has no blocks itself.
    addBlock(grand, LogicPropertyAlpha, { LogicTriggerPlayerHeight });
    QVERIFY(parent->hasChildWithLogicBlockEventType(PlayerEventSizeChanged, {}, false));
    QVERIFY(!parent->hasChildWithLogicBlockEventType(PlayerEventFullscreenEnter, {}, true));

    QVERIFY(!parent->hasActionOfType(ActionSourceClick));
    addSkinAction(parent, ActionSourceClick, ActionTypeSetVariableValue);
    // The query looks at the source of the action; what the action does plays no part.
    QVERIFY(parent->hasActionOfType(ActionSourceClick));
    QVERIFY(!parent->hasActionOfType(ActionSourceDoubleClick));
}

void TestSkinQueries::logicDefaults()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementText>(skin, skin->root);
    auto *text = static_cast<SkinElementText *>(e.data());
    // The expression computes its default value while it is constructed, from the current state of
    // the element behind its block. The additive flag therefore has to be set on the block before
    // the expression is created.
    auto defaultOf = [&](SkinElementLogicProperty property, bool additive = false) {
        SkinElementLogicBlock block(e, property);
        block.additiveMode = additive;
        return SkinElementLogicExpression(&block, property).newValue;
    };
    text->textColor = QColor(255, 0, 0, 128);
    QCOMPARE(defaultOf(LogicPropertyTextColor), QStringLiteral("255/0/0/128"));
    e->setDx(12.5f);
    e->setDy(40);
    // Positions in pixels are written in their shortest form, with a slash between x and y.
    QCOMPARE(defaultOf(LogicPropertyPosition), QStringLiteral("12.5/40"));
    // In additive mode the value is an offset, so the default is zero and not the current
    // position.
    QCOMPARE(defaultOf(LogicPropertyPosition, true), QStringLiteral("0/0"));
    e->setXUnit(ElementUnitPercent);
    e->setYUnit(ElementUnitPercent);
    e->setDx(25);
    e->setDy(30);
    // Percent values get two decimals: 25 becomes "25.00".
    QCOMPARE(defaultOf(LogicPropertyPosition), QStringLiteral("25.00/30.00"));
    e->setUseXPosCSS(true);
    e->setXPosCSS("calc(100%/3)");
    // A slash separates the two coordinates, so one inside a CSS text is replaced by "|". The y
    // part stays a percent value, since CSS is switched on for x alone.
    QCOMPARE(defaultOf(LogicPropertyPosition), QStringLiteral("calc(100%|3)/30.00"));

    text->width = 120;
    text->height = 50;
    text->hUnit = ElementUnitPercent;
    // Width and height are formatted by their own units: 120 in pixels stays short, 50 in percent
    // gets decimals.
    QCOMPARE(defaultOf(LogicPropertySize), QStringLiteral("120/50.00"));
    QCOMPARE(defaultOf(LogicPropertySize, true), QStringLiteral("0/0"));
    text->useWidthCSS = true;
    text->widthCSS = "1/2";
    QCOMPARE(defaultOf(LogicPropertySize), QStringLiteral("1|2/50.00"));
    e->scaleX = 1.5f;
    QCOMPARE(defaultOf(LogicPropertyScaling), QStringLiteral("1.5/1"));
    e->angle = 33.3333333f;
    // Numbers are limited to six significant digits.
    QCOMPARE(defaultOf(LogicPropertyAngle), QStringLiteral("33.3333"));
    QCOMPARE(defaultOf(LogicPropertyAngle, true), QStringLiteral("0/0"));
    e->visible = false;
    QCOMPARE(defaultOf(LogicPropertyVisible), QStringLiteral("false"));
    e->alpha = 0.25f;
    QCOMPARE(defaultOf(LogicPropertyAlpha), QStringLiteral("0.25"));
    // The background colour was never set here, so this is the element's initial value, opaque
    // white.
    QCOMPARE(defaultOf(LogicPropertyBackgroundColor), QStringLiteral("255/255/255/255"));
    text->splitBorderColor = true;
    text->borderColorSplitValues = { Qt::red, Qt::green, Qt::blue, QColor(1, 2, 3, 4) };
    // Four separate border colours are joined by "|", while the slash still divides the channels
    // within one colour.
    QCOMPARE(defaultOf(LogicPropertyBorderColor), QStringLiteral("255/0/0/255|0/255/0/255|0/0/255/255|1/2/3/4"));
    text->borderRadius = 7;
    QCOMPARE(defaultOf(LogicPropertyBorderRadius), QStringLiteral("7"));
    text->splitImageBorderRadius = true;
    text->imageBorderRadiusSplitValues = { 1, 2, 3, 4 };
    // The same joining applies to the corner radii once they are split; a single radius, as above,
    // is written alone.
    QCOMPARE(defaultOf(LogicPropertyImageBorderRadius), QStringLiteral("1|2|3|4"));
    text->text = "Hello";
    QCOMPARE(defaultOf(LogicPropertyText), QStringLiteral("Hello"));
    e->tabIndex = 3;
    QCOMPARE(defaultOf(LogicPropertyTabIndex), QStringLiteral("3"));
    QCOMPARE(defaultOf(LogicPropertyCssClasses), QString());
    // Properties the kind lacks give an empty text.
    QCOMPARE(defaultOf(LogicPropertyPdfFile), QString());

    SkinVariable *variable = addVariable(skin, "v", VariableTypeText);
    variable->initValue = "start";
    SkinElementLogicBlock variableBlock(variable);
    // For a variable's block the default is the initial value of the variable.
    QCOMPARE(SkinElementLogicExpression(&variableBlock, LogicPropertyVariable).newValue, QStringLiteral("start"));
}

void TestSkinQueries::additiveMode()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementText>(skin, skin->root);
    QSharedPointer<SkinElement> marker = addNew<SkinElementMarker>(skin, skin->root);
    // Support is decided by the property together with the current state of the element, so a
    // temporary block per question is enough.
    auto supports = [](const QSharedPointer<SkinElement> &element, SkinElementLogicProperty property) {
        return SkinElementLogicBlock(element, property).supportsAdditiveMode();
    };
    QVERIFY(supports(e, LogicPropertyPosition));
    QVERIFY(supports(e, LogicPropertySize));
    QVERIFY(supports(e, LogicPropertyAngle));
    QVERIFY(!supports(e, LogicPropertyAlpha));
    QVERIFY(!supports(marker, LogicPropertySize));
    // CSS on one axis is enough to rule out additive positions, since a text cannot be added to a
    // number. The height below does the same for the size.
    e->setUseYPosCSS(true);
    QVERIFY(!supports(e, LogicPropertyPosition));
    static_cast<SkinElementText *>(e.data())->useHeightCSS = true;
    QVERIFY(!supports(e, LogicPropertySize));
    // Without an element the position is refused, but the angle, which has no CSS variant to look
    // up, is still accepted.
    QVERIFY(!supports({}, LogicPropertyPosition));
    QVERIFY(supports({}, LogicPropertyAngle));

    SkinVariable *flag = addVariable(skin, "flag", VariableTypeBoolean);
    SkinVariable *number = addVariable(skin, "number", VariableTypeNumber);
    // For variables the type decides: a number can be added to, a boolean cannot.
    QVERIFY(!SkinElementLogicBlock(flag).supportsAdditiveMode());
    QVERIFY(SkinElementLogicBlock(number).supportsAdditiveMode());
}

// Creates a main function with a core application, so the test runs without a display. The moc
// file included after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSkinQueries)
#include "tst_skinqueries.moc"
