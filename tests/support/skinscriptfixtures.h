/*
 * Builds the skins that generator tests feed on: two fixed ones and a family of random ones grown
 * from a seed. The builders start from newSkin() and hang elements below the root with addNew().
 * randomSkin() passes its generator on to randomizeElement() for each new element, adds actions
 * and variables, and hands the finished tree to randomLogic(), which draws from a generator of its
 * own. The order and number of draws are therefore part of what a seed means: a draw added,
 * dropped or moved changes whatever is drawn after it. throughFile() is a separate step that the
 * builders leave to the caller.
 */
#pragma once

// Fixture skins of the script generator tests, built in code and passed through our skin file.
#include "support/skinscripttestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"

#include "text/zvtexttools.h"
#include <QDir>

#include <QRandomGenerator>

// Every character that can break a script string or a page.
inline QString hostileText(const QString &stem)
{
    // The stem comes first, so texts made from different stems stay distinct and can serve as ids.
    // The escapes are real characters here: quotes and the backslash matter inside a string
    // literal, the line breaks and U+2028/U+2029 are JavaScript line terminators, </script> closes
    // an inline script element, and ${x} and the backticks matter in a template literal. The last
    // \U escape takes two UTF-16 units.
    return stem + QStringLiteral(" '\"\\ \n\r\t</script><!-- \u2028\u2029 \u00e9\u4e2d\U0001F600 ${x} `t`");
}

// Adds a variable to the end of the skin's list and returns the same object, so a change made
// through the result changes the skin. Names are not compared with those already there. The start
// value is passed as text whatever the type is, such as "3" for a number.
inline SkinVariable *fixtureVariable(const QSharedPointer<Skin> &skin, const QString &name, SkinVariableType type,
                                     const QString &value)
{
    auto *variable = new SkinVariable;
    variable->name = name;
    variable->type = type;
    variable->initValue = value;
    skin->variables.append(variable);
    return variable;
}

// Writes the skin with our skin writer into dir and reads it back, as a user's skin arrives.
inline QSharedPointer<Skin> throughFile(const QSharedPointer<Skin> &skin, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name);
    // A failed save and a failed load both end in a null pointer, so callers have to test the
    // result before they use it.
    if (!skin->save(path, true))
        return QSharedPointer<Skin>();
    QSharedPointer<Skin> loaded(new Skin());
    // Set ahead of clear() and load(), so the reference is already in place while those two run.
    loaded->selfRef = loaded;
    loaded->clear();
    if (!loaded->load(path))
        return QSharedPointer<Skin>();
    return loaded;
}

// A small tree, two hotspot templates (A, then B), a cloner and variables.
inline QSharedPointer<Skin> basicSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("basic.zvsk");
    skin->marginLeft = 10;
    skin->marginBottom = 20;
    skin->embeddedStylesheet =
        QStringLiteral("@font-face { font-family: f; src: url('fonts/f.woff'); }\n.zvskin { color: red; }");
    // The second argument after the skin is the parent, so only elements that get children of
    // their own, or a changed field, are kept in a variable.
    auto top = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("top"));
    top->m_dx = 5;
    addNew<SkinElementText>(skin, top, QStringLiteral("label"));
    addNew<SkinElementRectangle>(skin, top, QStringLiteral("box"));
    auto area = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("area"));
    addNew<SkinElementContainer>(skin, area, QStringLiteral("inside"));
    // The two templates sit directly under the root and have one child each of a different kind, a
    // text and a container, which makes their content easy to tell apart.
    auto a = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("A"));
    addNew<SkinElementText>(skin, a, QStringLiteral("A title"));
    auto b = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("B"));
    addNew<SkinElementContainer>(skin, b, QStringLiteral("B body"));
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("list"));
    addNew<SkinElementContainer>(skin, cloner, QStringLiteral("item"));
    // One variable each of the number, boolean and text types, with start values that fit their
    // types, unlike those in hostileSkin().
    fixtureVariable(skin, QStringLiteral("count"), VariableTypeNumber, QStringLiteral("3"));
    fixtureVariable(skin, QStringLiteral("flag"), VariableTypeBoolean, QStringLiteral("true"));
    fixtureVariable(skin, QStringLiteral("name"), VariableTypeText, QStringLiteral("hello"));
    return skin;
}

// Hostile texts in every text field, a variable named a'b c, a file name with a line break.
inline QSharedPointer<Skin> hostileSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    // Holds a real newline and U+2028. Both end a // comment in JavaScript, so a file name copied
    // unchanged into such a comment would continue on the next line as code.
    skin->fileName = QStringLiteral("hostile\nname\u2028.zvsk");
    // The stem brings single quotes of its own, so the stylesheet has them in proper CSS as well
    // as in the appended characters.
    skin->embeddedStylesheet = hostileText(QStringLiteral(".x{content:'a'}"));
    auto container = addNew<SkinElementContainer>(skin, skin->root, hostileText(QStringLiteral("container")));
    container->keyCode = 65;
    container->keyText = hostileText(QStringLiteral("key"));
    container->cssClasses = hostileText(QStringLiteral("class"));
    container->ariaLabel = hostileText(QStringLiteral("aria"));
    container->notes = hostileText(QStringLiteral("notes"));
    addNew<SkinElementText>(skin, container, hostileText(QStringLiteral("text")));
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, hostileText(QStringLiteral("template")));
    addNew<SkinElementContainer>(skin, templ, hostileText(QStringLiteral("in template")));
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, hostileText(QStringLiteral("cloner")));
    // addNew() hands back a pointer to the element base, so fields of the concrete kind need a
    // cast. A static_cast is enough, as the element was created as that kind one line earlier.
    auto *c = static_cast<SkinElementCloner *>(cloner.data());
    c->widthCSS = hostileText(QStringLiteral("w"));
    c->heightCSS = hostileText(QStringLiteral("h"));
    c->clonerExposeDescription = hostileText(QStringLiteral("table"));
    addNew<SkinElementText>(skin, cloner, hostileText(QStringLiteral("clone text")));
    auto code = addNew<SkinElementCode>(skin, skin->root, hostileText(QStringLiteral("code")));
    static_cast<SkinElementCode *>(code.data())->code =
        QStringLiteral("/*! <style>") + hostileText(QStringLiteral(".y{}")) + QStringLiteral("</style> */\nvar a=1;");
    // The apostrophe and the space keep this name from being a JavaScript identifier, so a script
    // can use it only as a quoted and escaped key.
    fixtureVariable(skin, QStringLiteral("a'b c"), VariableTypeText, hostileText(QStringLiteral("value")));
    // Declared as a number, yet the start value only begins with a digit: after "1" come quotes,
    // line breaks and markup. Output that relies on the declared type alone would carry all of it
    // along.
    fixtureVariable(skin, hostileText(QStringLiteral("var")), VariableTypeNumber, hostileText(QStringLiteral("1")));
    // Starts with a valid boolean and goes on with a second statement. Copied unquoted into an
    // assignment it would read as true followed by a call, so it shows whether the value is
    // reduced to a boolean.
    fixtureVariable(skin, QStringLiteral("b"), VariableTypeBoolean, QStringLiteral("true; alert(1)"));
    return skin;
}

// Random settings of the element generators' inputs: anchors, units, raw CSS, texts with
// placeholders, scroll bars, timers, marker node ids; some of them hostile.
inline void randomizeElement(QRandomGenerator &random, const QSharedPointer<SkinElement> &e)
{
    // bounded(n) leaves out n, so the anchor gets 0 to 8 and the unit below 0 to 5. Changing a
    // bound changes the skins that existing seeds give.
    e->anchor = random.bounded(9);
    e->center = random.bounded(9);
    e->m_xUnit = SkinElementUnit(random.bounded(6));
    // True for about one element in six. The draw that picks the text is made only then, so the
    // number of draws differs from element to element. $(ap) is the keyword that
    // installPlaceholders() sets for the pan.
    if (random.bounded(6) == 0) {
        e->m_useXPosCSS = true;
        e->m_xPosCSS = random.bounded(2) ? QStringLiteral("calc(10% + $(ap)px)") : hostileText(QStringLiteral("x"));
    }
    if (random.bounded(8) == 0)
        e->ariaRole = hostileText(QStringLiteral("role"));
    if (random.bounded(8) == 0)
        e->cssStylesInner = hostileText(QStringLiteral("inner"));
    if (random.bounded(8) == 0)
        e->alpha = 0.5f;
    // The cast tests are not exclusive: an element that matches several of them gets the settings
    // of each block, in this order. That is how fields of a shared base class reach the kinds
    // derived from it.
    if (auto *r = dynamic_cast<SkinElementResizable *>(e.data())) {
        r->mask = random.bounded(2);
        if (random.bounded(6) == 0) {
            r->useWidthCSS = true;
            r->widthCSS = hostileText(QStringLiteral("w"));
        }
    }
    if (auto *t = dynamic_cast<SkinElementText *>(e.data())) {
        // Either two placeholders, pan and user data title, or awkward text, so both the replacing
        // and the escaping of texts get used.
        t->text = random.bounded(2) ? QStringLiteral("$(ap) $(ut)") : hostileText(QStringLiteral("t"));
        t->autoSize = random.bounded(2);
        t->wordWrap = random.bounded(2);
        t->textAlignVert = random.bounded(3);
    }
    if (auto *a = dynamic_cast<SkinElementScrollarea *>(e.data())) {
        a->horScrollbar = SkinElementScrollbar(random.bounded(3));
        a->vertScrollbar = SkinElementScrollbar(random.bounded(3));
        a->innerWidthUnit = SkinElementUnit(random.bounded(6));
        a->innerHeightUnit = SkinElementUnit(random.bounded(6));
        // Filled in without a draw and whatever unit was drawn above, so the raw CSS is there even
        // when the unit does not call for it.
        a->innerWidthCss = hostileText(QStringLiteral("iw"));
        a->alignment = random.bounded(9);
    }
    if (auto *c = dynamic_cast<SkinElementCloner *>(e.data())) {
        c->clonerSource = SkinElementClonerSource(random.bounded(5));
        c->clonerDirection = SkinElementDirection(random.bounded(4));
        c->clonerRepeatUnit = SkinElementUnit(random.bounded(6));
        // One draw sets both flags, and one draw sets the three flags on the next line, so the
        // flags of a group always agree: a 1 there gives clonerCenter, clonerInvert and
        // clonerInvertOrder all true. Splitting a group would add draws and so change the skins of
        // existing seeds.
        c->clonerAutoSize = c->clonerTransition = random.bounded(2);
        c->clonerCenter = c->clonerInvert = c->clonerInvertOrder = random.bounded(2);
        c->clonerInheritTags = random.bounded(2);
        c->clonerFilterTags = { hostileText(QStringLiteral("tag")), QStringLiteral("a b") };
        c->clonerFilterHsSkinId = hostileText(QStringLiteral("skin"));
        // The first row has three bars and so four fields, the first of them awkward text, which
        // contains no bar itself. The second row has no bar at all and covers a row with fields
        // left out.
        c->clonerTableContent = { hostileText(QStringLiteral("t")) + QStringLiteral("|x|y|z"),
                                  QStringLiteral("plain") };
    }
    if (auto *m = dynamic_cast<SkinElementMarker *>(e.data()))
        m->nodeId = random.bounded(2) ? QStringLiteral("{n1}") : hostileText(QStringLiteral("node"));
    if (auto *t = dynamic_cast<SkinElementTimer *>(e.data())) {
        t->timerType = SkinElementTimerType(random.bounded(4));
        t->timerRepeat = SkinElementTimerRepeat(random.bounded(2));
    }
    if (auto *l = dynamic_cast<SkinElementLottie *>(e.data())) {
        l->animationHoverAction = SkinElementLottieHoverAction(random.bounded(4));
        l->animationBackwards = random.bounded(2);
        // An empty JSON object is the least text that still parses as JSON, so the element has
        // data without a real animation.
        l->animationData = "{}";
    }
    if (auto *s = dynamic_cast<SkinElementSvg *>(e.data()))
        s->normalSvg = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    // Files the browser run serves; set without a draw, so the skins stay as they were drawn.
    if (auto *v = dynamic_cast<SkinElementVideo *>(e.data()))
        v->fileOrUrl = QStringLiteral("clip.webm");
    if (auto *x = dynamic_cast<SkinElementExternal *>(e.data()))
        x->url = QStringLiteral("pic.png");
}

// Logic blocks, action filters and modifiers on random elements and variables, drawn apart so
// that the skins drawn before them stay as they were. The triggers are those that read the
// same in every scope (hotspot positions need a hotspot, cloner values a clone).
inline void randomLogic(quint32 seed, const QSharedPointer<Skin> &skin, const QList<QSharedPointer<SkinElement>> &all)
{
    // A separate stream: nothing is taken from randomSkin()'s generator, and the XOR keeps this
    // one from repeating the draws made there with the same seed. Seed 1, for example, becomes
    // 0x5eec.
    QRandomGenerator random(seed ^ 0x5eedu);
    static const int triggers[] = { LogicTriggerPlayerWidth,
                                    LogicTriggerPlayerHeight,
                                    LogicTriggerFullscreen,
                                    LogicTriggerMouseOver,
                                    LogicTriggerMouseDown,
                                    LogicTriggerMouseOverParent,
                                    LogicTriggerMouseDownParent,
                                    LogicTriggerPan,
                                    LogicTriggerTilt,
                                    LogicTriggerActive,
                                    LogicTriggerTags,
                                    LogicTriggerVariable,
                                    LogicTriggerHost,
                                    LogicTriggerNodeId,
                                    LogicTriggerPlaceholder,
                                    LogicTriggerLanguage,
                                    LogicTriggerZoom,
                                    LogicTriggerNumPointHotspots };
    // One list serves as compare values and as new values for any property, so many pairings do
    // not fit: a position may get "true" and a visibility "1/2/3".
    const QStringList values{ QStringLiteral("1"),       QStringLiteral("10/20"),         QStringLiteral("-/5"),
                              QStringLiteral("0.5"),     QStringLiteral("true"),          QStringLiteral("1/2/3"),
                              QStringLiteral("4|4|0|0"), hostileText(QStringLiteral("l")) };
    // Fills an expression with one to three conditions. The count is drawn once, in the loop's
    // start, and the loop still runs at zero: a draw of 0 gives one condition, a draw of 2 gives
    // three. No expression is left without a condition.
    const auto conditions = [&](SkinElementLogicExpression *expression) {
        for (int n = random.bounded(3); n >= 0; --n) {
            QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition);
            // The bound follows from the array's size, so a trigger added to the list can be drawn
            // at once, though the logic of existing seeds then changes.
            c->logicTrigger = SkinElementLogicTrigger(triggers[random.bounded(int(sizeof(triggers) / sizeof(int)))]);
            c->logicComparison = SkinElementLogicComparison(random.bounded(11));
            c->compareValue = values.at(random.bounded(int(values.size())));
            c->logicOperator = SkinElementLogicOperator(random.bounded(2));
            // The test keeps at() and bounded() from being called on an empty list. The variable
            // name and the placeholder name are filled in whatever trigger was drawn, so
            // conditions also carry fields that their trigger does not name.
            c->variableName = skin->variables.isEmpty()
                                  ? QString()
                                  : skin->variables.at(random.bounded(int(skin->variables.size())))->name;
            c->placeholderName = random.bounded(2) ? QStringLiteral("$(hdg)") : QStringLiteral("$(ut)");
            expression->conditions << c;
        }
    };
    // Gives a block one to three expressions, each with a new value and conditions of its own. The
    // block must already have its logicProperty, because each expression is constructed with it.
    const auto fill = [&](SkinElementLogicBlock *block) {
        block->additiveMode = random.bounded(3) == 0;
        block->transitionEnabled = random.bounded(2);
        block->transitionTime = 200;
        for (int n = random.bounded(3); n >= 0; --n) {
            QSharedPointer<SkinElementLogicExpression> e(new SkinElementLogicExpression(block, block->logicProperty));
            e->newValue = values.at(random.bounded(int(values.size())));
            conditions(e.data());
            block->expressions << e;
        }
    };
    for (const QSharedPointer<SkinElement> &e : all) {
        // The root is sorted out first and costs no draw. Of the others about one in three goes
        // on; the rest get no blocks, no modifier and no action filters, as all of these come
        // further down in this loop.
        if (e == skin->root || random.bounded(3) != 0)
            continue;
        // The properties the logic editor offers for the element's kind.
        QList<int> properties{ LogicPropertyPosition,  LogicPropertyScaling, LogicPropertyAngle,
                               LogicPropertyVisible,   LogicPropertyAlpha,   LogicPropertyTabIndex,
                               LogicPropertyCssClasses };
        // The casts only add to the seven common properties, so an element draws from the
        // properties of every class it derives from. Keep these tests in step with the element
        // kinds, or a property may end up on an element that has no use for it.
        if (dynamic_cast<SkinElementResizable *>(e.data()))
            properties << LogicPropertySize;
        if (dynamic_cast<SkinElementAbstractRectangle *>(e.data()))
            properties << LogicPropertyBackgroundColor << LogicPropertyBorderColor;
        if (dynamic_cast<SkinElementRectangle *>(e.data()))
            properties << LogicPropertyBorderRadius;
        if (dynamic_cast<SkinElementImage *>(e.data()))
            properties << LogicPropertyImageBorderRadius;
        if (dynamic_cast<SkinElementText *>(e.data()))
            properties << LogicPropertyText << LogicPropertyTextColor;
        for (int n = random.bounded(3); n >= 0; --n) {
            // Drawn with repetition, so an element can get two blocks for the same property.
            const int property = properties.at(random.bounded(int(properties.size())));
            QSharedPointer<SkinElementLogicBlock> block(
                new SkinElementLogicBlock(e, SkinElementLogicProperty(property)));
            fill(block.data());
            e->logicBlocks << block;
        }
        if (random.bounded(2)) {
            QSharedPointer<SkinElementModifier> m(new SkinElementModifier(e));
            m->type = SkinElementModifierType(random.bounded(7));
            m->source = SkinElementModifierSource(random.bounded(13));
            // Steps of a tenth from 0.0 to 9.9: a draw of 37 gives 3.7.
            m->factor = float(random.bounded(100)) / 10.0f;
            e->modifiers << m;
        }
        // as_const keeps the loop from detaching the implicitly shared list. The actions must
        // exist by now, which is why randomSkin() calls this function after adding them.
        for (const QSharedPointer<SkinElementAction> &action : std::as_const(e->actions)) {
            if (random.bounded(2))
                continue;
            // Constructed with the address of the action's own filter list and then appended to
            // that same list, so the expression refers to the list it is in and not to a copy.
            QSharedPointer<SkinElementLogicExpression> filter(
                new SkinElementLogicExpression(&action->filterExpressions, e));
            conditions(filter.data());
            action->filterExpressions << filter;
        }
    }
    for (SkinVariable *variable : std::as_const(skin->variables)) {
        if (random.bounded(2))
            continue;
        variable->propertyType = SkinVariablePropertyType(random.bounded(4));
        // A variable's block is built from the variable instead of an element and replaces
        // whatever block was set. The property type is drawn first, so it is in place when the
        // block is made.
        variable->logicBlock.reset(new SkinElementLogicBlock(variable));
        fill(variable->logicBlock.data());
    }
}

// Random skins from a seed: kinds, nesting, hostile ids.
inline QSharedPointer<Skin> randomSkin(quint32 seed, int elements)
{
    QRandomGenerator random(seed);
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("random%1.zvsk").arg(seed);
    // Starting with the root means there is always a parent to draw, and the first element always
    // lands under the root.
    QList<QSharedPointer<SkinElement>> all{ skin->root };
    for (int i = 0; i < elements; ++i) {
        // Any earlier element can be the parent, whatever its kind, so texts, timers or videos may
        // have children too. Since only earlier elements are in the list, the tree cannot contain
        // a loop.
        const QSharedPointer<SkinElement> parent = all.at(random.bounded(int(all.size())));
        // The index is part of both forms, so ids stay unique within the list: element 3 is either
        // "e3" or a text that starts with "3 ". Actions and markers refer to elements by these
        // ids.
        const QString id = random.bounded(4) == 0 ? hostileText(QString::number(i)) : QStringLiteral("e%1").arg(i);
        QSharedPointer<SkinElement> e;
        // Sixteen of the twenty results stand for one kind each; 16 to 19 fall to the default, so
        // about one element in five is a container.
        switch (random.bounded(20)) {
        case 0: e = addNew<SkinElementHotspot>(skin, parent, id); break;
        case 1: e = addNew<SkinElementCloner>(skin, parent, id); break;
        case 2: e = addNew<SkinElementText>(skin, parent, id); break;
        case 3: e = addNew<SkinElementScrollarea>(skin, parent, id); break;
        case 4: e = addNew<SkinElementMarker>(skin, parent, id); break;
        case 5: e = addNew<SkinElementVideo>(skin, parent, id); break;
        case 6: e = addNew<SkinElementExternal>(skin, parent, id); break;
        case 7: e = addNew<SkinElementRectangle>(skin, parent, id); break;
        case 8: e = addNew<SkinElementTimer>(skin, parent, id); break;
        case 9: e = addNew<SkinElementImage>(skin, parent, id); break;
        case 10: e = addNew<SkinElementButton>(skin, parent, id); break;
        case 11: e = addNew<SkinElementSvg>(skin, parent, id); break;
        case 12: e = addNew<SkinElementLottie>(skin, parent, id); break;
        case 13: e = addNew<SkinElementSeekbar>(skin, parent, id); break;
        case 14: e = addNew<SkinElementPdf>(skin, parent, id); break;
        case 15: e = addNew<SkinElementCode>(skin, parent, id); break;
        default: e = addNew<SkinElementContainer>(skin, parent, id); break;
        }
        // Uses the same generator, so a draw added in there shifts the kinds, parents and actions
        // of everything that follows.
        randomizeElement(random, e);
        // About one element in eight is named as a clone by a marker under the root. The marker is
        // not put into the list, so it never becomes a parent, an action's owner or target, or a
        // carrier of random logic.
        if (random.bounded(8) == 0) {
            auto marker = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("m%1").arg(i));
            static_cast<SkinElementMarker *>(marker.data())->normalCloneId = id;
        }
        if (random.bounded(10) == 0) {
            // Key codes from 48 to 87.
            e->keyCode = 48 + random.bounded(40);
            if (random.bounded(2))
                e->keyText = hostileText(QStringLiteral("k"));
        }
        e->m_dx = random.bounded(100);
        e->m_dy = random.bounded(100);
        all.append(e);
    }
    // Actions of any type under pointer sources, aimed at any element, at the owner, its parent,
    // a pattern or a sound id, with plain and hostile values.
    static const int sources[] = { ActionSourceClick,   ActionSourceDoubleClick, ActionSourceEnter,
                                   ActionSourceLeave,   ActionSourceMouseDown,   ActionSourceMouseUp,
                                   ActionSourcePressed, ActionSourceOver };
    const QStringList values{ QString(), QStringLiteral("10/20"), QStringLiteral("0.5"), QStringLiteral("1/2/3/4"),
                              hostileText(QStringLiteral("v")) };
    for (const QSharedPointer<SkinElement> &owner : all) {
        if (owner == skin->root)
            continue;
        // Zero to three actions: unlike the loops in randomLogic(), this one stops at zero, so a
        // draw of 0 leaves the owner without any.
        for (int n = random.bounded(4); n > 0; --n) {
            QSharedPointer<SkinElementAction> action(new SkinElementAction(owner));
            action->actionType = SkinElementActionType(random.bounded(96));
            // The bound is written out and has to equal the number of entries in the array above.
            action->actionSource = SkinElementActionSource(sources[random.bounded(8)]);
            action->actionValue = values.at(random.bounded(int(values.size())));
            action->actionValue2 = values.at(random.bounded(int(values.size())));
            // Drawn even when the target chosen below does not use it, so each action takes the
            // same number of draws up to that point. It can be the id of the root or of the owner
            // itself.
            const QString id = all.at(random.bounded(int(all.size())))->id;
            const QString targets[] = { id, QStringLiteral("$self"), QStringLiteral("$parent"),
                                        QStringLiteral("%") + id, QStringLiteral("snd") };
            action->actionTarget = targets[random.bounded(5)];
            // About one action in three gets a transition time of 200, the others -1.
            action->actionTransitionTime = random.bounded(3) == 0 ? 200 : -1;
            owner->actions << action;
        }
        if (random.bounded(6) == 0)
            owner->hotspotProxy = random.bounded(2) ? QStringLiteral("*") : hostileText(QStringLiteral("p"));
    }
    // Must come before randomLogic(), which picks condition variables from this list and gives
    // some of them blocks. The index keeps the three names apart in both forms, and the start
    // value is awkward text whatever type is drawn.
    for (int i = 0; i < 3; ++i)
        fixtureVariable(skin,
                        random.bounded(2) ? hostileText(QStringLiteral("v%1").arg(i)) : QStringLiteral("v%1").arg(i),
                        SkinVariableType(random.bounded(4)), hostileText(QStringLiteral("x")));
    if (random.bounded(2))
        skin->embeddedStylesheet = hostileText(QStringLiteral("url('fonts/a.woff')"));
    // Runs last because it walks the finished elements, their actions and the variables; anything
    // added after it would have no logic.
    randomLogic(seed, skin, all);
    return skin;
}
