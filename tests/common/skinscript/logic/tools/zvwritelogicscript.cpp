// Writes the "skin.js" of the logic-block fixtures for the browser and syntax checks:
//   zvwritelogicscript <folder> matrix   matrix-<scope>.js: every logic property in both modes on
//                                        elements of every kind, every trigger with every comparison
//                                        on element blocks, variable blocks and action filters, and
//                                        every modifier, in each kind of code scope; random-<n>.js
//   zvwritelogicscript <folder> browser  browser/skin.js, speed/skin.js, empty/skin.js and the
//                                        cloner fixtures clonersized/skin.js and clonerzero/skin.js
#include "support/skinscriptfixtures.h"

#include "skin/actions/skinelementmodifier.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// A null skin counts as failure, so a caller can pass on the result of throughFile() unchecked and
// main() turns it into exit code 1. The path is split because writeSkinScript() takes folder and
// file name apart.
bool writeScript(const QSharedPointer<Skin> &skin, const QString &path)
{
    if (!skin)
        return false;
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    return writeSkinScript(generator, QFileInfo(path).path(), QFileInfo(path).fileName());
}

// Takes plain ints so that the matrix can also pass values outside the enums. The name is stored
// as both variable and placeholder name, so the same call works for whichever trigger is given.
QSharedPointer<SkinElementLogicCondition> condition(int trigger, int comparison, const QString &value,
                                                    const QString &name = QString(), int op = 0)
{
    QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition);
    c->logicTrigger = SkinElementLogicTrigger(trigger);
    c->logicComparison = SkinElementLogicComparison(comparison);
    c->compareValue = value;
    c->logicOperator = SkinElementLogicOperator(op);
    c->variableName = name;
    c->placeholderName = name;
    return c;
}

QSharedPointer<SkinElementLogicBlock> block(const QSharedPointer<SkinElement> &element, int property, bool additive)
{
    QSharedPointer<SkinElementLogicBlock> b(new SkinElementLogicBlock(element, SkinElementLogicProperty(property)));
    b->additiveMode = additive;
    // Even property numbers get a transition and odd ones do not, so a loop over the properties
    // covers both forms. Fixtures that need an immediate change switch it off again after this
    // call.
    b->transitionEnabled = property % 2 == 0;
    b->transitionTime = 300;
    b->transitionDelay = 100;
    element->logicBlocks << b;
    return b;
}

// The block keeps a shared pointer to the new expression, and block() likewise leaves one in the
// element. Callers can therefore chain expression(block(...).data(), ...) and add conditions
// through the result, although the temporary pointers die at the end of the statement.
QSharedPointer<SkinElementLogicExpression> expression(SkinElementLogicBlock *b, const QString &value)
{
    QSharedPointer<SkinElementLogicExpression> e(new SkinElementLogicExpression(b, b->logicProperty));
    e->newValue = value;
    b->expressions << e;
    return e;
}

// Appends what tends to break generated script: both quotes, a backslash, line breaks, a closing
// script tag, an arg() marker and placeholders. If one of them is not escaped, the written file no
// longer parses or the text comes out changed.
QString nasty(const QString &stem) { return stem + QStringLiteral("'\"\\\n\r</script>%1$(x)$(hid)"); }

const QStringList compareValues{ QStringLiteral("1"),
                                 QStringLiteral("abc"),
                                 QStringLiteral("$(hid) x"),
                                 QString(),
                                 QStringLiteral("javascript:1+1"),
                                 nasty(QStringLiteral("c")),
                                 QStringLiteral("true") };
// The first five are variables that matrixSkin() creates. "nope" and the last name belong to none,
// so conditions on an unknown variable are generated too, and two names are themselves
// placeholders.
const QStringList variableNames{ QStringLiteral("tv"),     QStringLiteral("nv"),    QStringLiteral("bv"),
                                 QStringLiteral("hp"),     QStringLiteral("ht"),    QStringLiteral("nope"),
                                 QStringLiteral("$(hdg)"), QStringLiteral("$(hc)"), nasty(QStringLiteral("v")) };

// Every trigger (and one past the last) with every comparison (and one past the last).
void everyCondition(SkinElementLogicBlock *b, const QString &value)
{
    // The counter runs on across triggers and is not reset. With 7 values and 9 names, which share
    // no factor, a pairing repeats only after 63 conditions, so a given comparison meets different
    // values and names from one trigger to the next. The total is 61 * 12 = 732 conditions.
    int n = 0;
    for (int trigger = 0; trigger <= 60; ++trigger) {
        auto e = expression(b, value);
        for (int comparison = 0; comparison <= 11; ++comparison, ++n)
            e->conditions << condition(trigger, comparison, compareValues.at(n % compareValues.size()),
                                       variableNames.at(n % variableNames.size()), n % 3 == 0);
    }
}

// Values per property: plain, "-", CSS, colours, hostile.
QStringList valuesFor(int property)
{
    // Two-part properties get five values, among them "7" without a slash, which leaves the second
    // part out. Colours get three, with three or four fields and one to four colours. The rest
    // share six, whether or not the text suits the property.
    switch (property) {
    case LogicPropertyPosition:
    case LogicPropertySize:
    case LogicPropertyScaling:
        return { QStringLiteral("10/20"), QStringLiteral("-/-"), QStringLiteral("calc(50%|2 + $(ap)px)/5"),
                 QStringLiteral("7"), nasty(QStringLiteral("p")) + QStringLiteral("/") + nasty(QStringLiteral("q")) };
    case LogicPropertyBackgroundColor:
    case LogicPropertyBorderColor:
    case LogicPropertyTextColor:
        return { QStringLiteral("1/2/3"), QStringLiteral("1/2/3/4|5/6/7|8/9/10|0/0/0/0"), nasty(QStringLiteral("c")) };
    default:
        return { QStringLiteral("1"),
                 QStringLiteral("true"),
                 QStringLiteral(".5"),
                 QStringLiteral("4|4|0|0"),
                 QStringLiteral("http://example.org/$(hid)"),
                 nasty(QStringLiteral("v")) };
    }
}

template <typename T>
QSharedPointer<SkinElement> add(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &parent,
                                const QString &id)
{
    // Gives back the base type whatever T is, so different kinds fit into one list or variable;
    // fields of the kind need a cast.
    return addNew<T>(skin, parent, id);
}

// scope: 0 root, 1 hotspot template, 2 cloner, 3 clone template.
QSharedPointer<Skin> matrixSkin(int scope)
{
    // Builds one large skin for the chosen scope: the variables first, then the scope's base
    // element, then all elements below a wrapper in it, and last the action filters, variable
    // blocks and modifiers. The elements are the same in each scope except for the nested cloner.
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("logicmatrix.zvsk");
    fixtureVariable(skin, QStringLiteral("tv"), VariableTypeText, nasty(QStringLiteral("t")));
    fixtureVariable(skin, QStringLiteral("nv"), VariableTypeNumber, QStringLiteral("1"));
    fixtureVariable(skin, QStringLiteral("bv"), VariableTypeBoolean, QStringLiteral("true"));
    fixtureVariable(skin, QStringLiteral("hp"), VariableTypeNumber, QStringLiteral("1"))->propertyType =
        VariablePropertyTypeHotspot;
    fixtureVariable(skin, QStringLiteral("ht"), VariableTypeHotspot, QString());
    // Scope 0 and any other unlisted number leave the root as base.
    QSharedPointer<SkinElement> base = skin->root;
    switch (scope) {
    case 1: base = add<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs")); break;
    case 2: base = add<SkinElementCloner>(skin, skin->root, QStringLiteral("cl")); break;
    case 3:
        base = add<SkinElementContainer>(skin, skin->root, QStringLiteral("tpl"));
        markAsCloneTemplate(skin, base);
        break;
    default: break;
    }
    auto wrap = add<SkinElementContainer>(skin, base, QStringLiteral("wrap"));
    // Every kind twice: once with every property in exclusive mode, once in additive mode (also
    // the kinds that hold no such value, and the properties without an additive form).
    QList<QSharedPointer<SkinElement>> kinds;
    // The suffix ends each id and is read back further down to choose the mode, so a new kind has
    // to append it last. There are 13 kinds per pass, 26 elements in all, or 24 in the cloner
    // scope.
    for (const char *suffix : { "x", "a" }) {
        kinds << add<SkinElementContainer>(skin, wrap, QStringLiteral("box") + QLatin1String(suffix));
        kinds << add<SkinElementRectangle>(skin, wrap, QStringLiteral("rect") + QLatin1String(suffix));
        kinds << add<SkinElementText>(skin, wrap, QStringLiteral("text") + QLatin1String(suffix));
        kinds << add<SkinElementText>(skin, wrap, QStringLiteral("autotext") + QLatin1String(suffix));
        // Works on kinds.last(), so it has to stay directly behind the line that adds "autotext".
        static_cast<SkinElementText *>(kinds.last().data())->autoSize = true;
        kinds << add<SkinElementImage>(skin, wrap, QStringLiteral("img") + QLatin1String(suffix));
        kinds << add<SkinElementScrollarea>(skin, wrap, QStringLiteral("area") + QLatin1String(suffix));
        kinds << add<SkinElementVideo>(skin, wrap, QStringLiteral("vid") + QLatin1String(suffix));
        kinds << add<SkinElementSeekbar>(skin, wrap, QStringLiteral("bar") + QLatin1String(suffix));
        kinds << add<SkinElementPdf>(skin, wrap, QStringLiteral("pdf") + QLatin1String(suffix));
        kinds << add<SkinElementExternal>(skin, wrap, QStringLiteral("ext") + QLatin1String(suffix));
        kinds << add<SkinElementTimer>(skin, wrap, QStringLiteral("tim") + QLatin1String(suffix));
        kinds << add<SkinElementMarker>(skin, wrap, QStringLiteral("mark") + QLatin1String(suffix));
        // The cloner scope leaves the inner cloner out, so that no cloner is put inside another
        // there.
        if (scope != 2)
            kinds << add<SkinElementCloner>(skin, wrap, QStringLiteral("inner") + QLatin1String(suffix));
    }
    int k = 0;
    for (const QSharedPointer<SkinElement> &e : kinds) {
        const bool additive = e->id.endsWith(QLatin1Char('a'));
        // The anchor takes the counter before the increment, and the lines below use it
        // afterwards: the first element has anchor 0 but k = 1. Every fourth element thus gets a
        // CSS x position and every third resizable candidate position a percent width.
        e->anchor = k++ % 9;
        e->m_useXPosCSS = k % 4 == 0;
        e->m_xPosCSS = QStringLiteral("calc(10% + $(ap)px)");
        // Kinds that are not resizable give a null pointer here and keep their units.
        if (auto *r = dynamic_cast<SkinElementResizable *>(e.data()))
            r->wUnit = k % 3 == 0 ? ElementUnitPercent : ElementUnitPixels;
        for (int property = 0; property <= 17; ++property) {
            // An element block can't set a variable; that property is covered by the variable
            // blocks further down.
            if (property == LogicPropertyVariable)
                continue;
            auto b = block(e, property, additive);
            // All values of one property share the same condition, while the sum of k and property
            // moves it on from block to block. For k = 26 and property 17 the sum is 43, which
            // gives trigger 43 and comparison 43 % 11 = 10.
            for (const QString &value : valuesFor(property))
                expression(b.data(), value)->conditions
                    << condition((k + property) % 60, (k + property) % 11, QStringLiteral("1"));
        }
        QSharedPointer<SkinElementAction> action(new SkinElementAction(e));
        action->actionType = ActionTypeGotoUrl;
        action->actionSource = ActionSourceClick;
        action->actionValue = QStringLiteral("x");
        QSharedPointer<SkinElementLogicExpression> filter(
            new SkinElementLogicExpression(&action->filterExpressions, e));
        filter->conditions << condition(k % 60, k % 11, QStringLiteral("2"))
                           << condition(LogicTriggerMouseOver, 0, QStringLiteral("true"));
        // The second filter expression has no conditions at all, so the generator also meets an
        // empty one next to a filled one.
        action->filterExpressions << filter
                                  << QSharedPointer<SkinElementLogicExpression>(
                                         new SkinElementLogicExpression(&action->filterExpressions, e));
        e->actions << action;
    }
    auto extra = add<SkinElementContainer>(skin, wrap, QStringLiteral("extra"));
    // Every trigger with every comparison: an element block, a variable block and a filter.
    everyCondition(block(extra, LogicPropertyAlpha, false).data(), QStringLiteral("0.5"));
    everyCondition(block(extra, LogicPropertyPosition, true).data(), QStringLiteral("1/2"));
    // A second action on the first element, separate from the one it got in the loop. Its filters
    // shift the compare value by the trigger number, so a given comparison sees another value with
    // the next trigger.
    QSharedPointer<SkinElementAction> action(new SkinElementAction(kinds.first()));
    action->actionType = ActionTypeHome;
    action->actionSource = ActionSourceClick;
    for (int trigger = 0; trigger <= 60; ++trigger) {
        QSharedPointer<SkinElementLogicExpression> filter(
            new SkinElementLogicExpression(&action->filterExpressions, kinds.first()));
        for (int comparison = 0; comparison <= 11; ++comparison)
            filter->conditions << condition(trigger, comparison,
                                            compareValues.at((trigger + comparison) % compareValues.size()),
                                            variableNames.at(comparison % variableNames.size()), comparison % 2);
        action->filterExpressions << filter;
    }
    kinds.first()->actions << action;
    // Four types, three property types and two modes give 24 variables, including combinations of
    // type and property type that do not belong together.
    for (const SkinVariableType type :
         { VariableTypeText, VariableTypeNumber, VariableTypeBoolean, VariableTypeHotspot }) {
        for (const SkinVariablePropertyType propertyType :
             { VariablePropertyTypeUserData, VariablePropertyTypeHotspot, VariablePropertyTypeNone }) {
            for (bool additive : { false, true }) {
                // arg() has to run before nasty(), which adds a "%1" of its own. The other way
                // round, that marker would be filled in and would no longer reach the generator.
                auto *v =
                    fixtureVariable(skin, nasty(QStringLiteral("var%1%2%3").arg(type).arg(propertyType).arg(additive)),
                                    type, nasty(QStringLiteral("init")));
                v->propertyType = propertyType;
                v->logicBlock.reset(new SkinElementLogicBlock(v));
                v->logicBlock->additiveMode = additive;
                for (const QString &value : { QStringLiteral("1"), QStringLiteral("true"), nasty(QStringLiteral("n")) })
                    expression(v->logicBlock.data(), value)->conditions
                        << condition(int(type) * 7 % 60, 0, QStringLiteral("1"));
                // Just one of the 24 variables, the plain exclusive number, also takes the 732
                // conditions; they are added behind its three ordinary expressions.
                if (type == VariableTypeNumber && propertyType == VariablePropertyTypeNone && !additive)
                    everyCondition(v->logicBlock.data(), QStringLiteral("2"));
            }
        }
    }
    for (int type = 0; type <= 7; ++type) {
        for (int source = 0; source <= 13; ++source) {
            // The type also picks the element, so each of the first eight elements gets 14
            // modifiers of one single type, one per source.
            QSharedPointer<SkinElementModifier> m(new SkinElementModifier(kinds.at(type % kinds.size())));
            m->type = SkinElementModifierType(type);
            m->source = SkinElementModifierSource(source);
            // Even sources take the huge negative factor, and multiples of three the tiny offset.
            // Sources 0, 6 and 12 combine both, which brings numbers in exponent form into the
            // script.
            m->factor = source % 2 ? 0.1f : -1e9f;
            m->offset = source % 3 ? 0.5f : 1e-9f;
            kinds.at(type % kinds.size())->modifiers << m;
        }
    }
    return skin;
}

// What the browser checks: a hover fade, a move on resize, a variable that follows another,
// a filtered click and a dial turned by pan.
QSharedPointer<Skin> browserSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("logicbrowser.zvsk");
    fixtureVariable(skin, QStringLiteral("count"), VariableTypeNumber, QStringLiteral("0"));
    auto *level = fixtureVariable(skin, QStringLiteral("level"), VariableTypeText, QStringLiteral("low"));
    level->logicBlock.reset(new SkinElementLogicBlock(level));
    // "count" starts at 0 and "level" at "low". Setting "count" to 3 makes the condition true,
    // while 2 is not enough. The quotes in the new value show whether text reaches the browser
    // unchanged.
    expression(level->logicBlock.data(), QStringLiteral("high 'quoted'"))->conditions
        << condition(LogicTriggerVariable, LogicComparisonGreater, QStringLiteral("2"), QStringLiteral("count"));

    auto hover = add<SkinElementRectangle>(skin, skin->root, QStringLiteral("hover"));
    expression(block(hover, LogicPropertyAlpha, false).data(), QStringLiteral("0.25"))->conditions
        << condition(LogicTriggerMouseOver, LogicComparisonEqual, QStringLiteral("true"));
    // Switches off whatever transition block() has chosen, so that the new alpha applies at once
    // and can be read without waiting.
    hover->logicBlocks.last()->transitionEnabled = false;

    auto mover = add<SkinElementContainer>(skin, skin->root, QStringLiteral("mover"));
    mover->m_dx = 5;
    mover->m_dy = 6;
    auto move = block(mover, LogicPropertyPosition, false);
    move->transitionEnabled = false;
    // The move needs a player wider than 800; at exactly 800 the element stays at its own
    // position.
    expression(move.data(), QStringLiteral("100/50"))->conditions
        << condition(LogicTriggerPlayerWidth, LogicComparisonGreater, QStringLiteral("800"));

    auto button = add<SkinElementContainer>(skin, skin->root, QStringLiteral("btn"));
    QSharedPointer<SkinElementAction> action(new SkinElementAction(button));
    action->actionType = ActionTypeGotoUrl;
    action->actionSource = ActionSourceClick;
    action->actionValue = QStringLiteral("filtered");
    QSharedPointer<SkinElementLogicExpression> filter(
        new SkinElementLogicExpression(&action->filterExpressions, button));
    // The click action is bound to fullscreen: outside it, a click on the button must not pass
    // "filtered" on.
    filter->conditions << condition(LogicTriggerFullscreen, LogicComparisonEqual, QStringLiteral("true"));
    action->filterExpressions << filter;
    button->actions << action;

    auto dial = add<SkinElementContainer>(skin, skin->root, QStringLiteral("dial"));
    QSharedPointer<SkinElementModifier> m(new SkinElementModifier(dial));
    m->type = ModifierTypeRotate;
    m->source = ModifierSourcePan;
    m->factor = 0.5f;
    m->offset = 10;
    dial->modifiers << m;
    return skin;
}

// Logic blocks on cloners. "sized": a size block that holds from the start, so its first run (in
// the cloner's creation code, before the cloner has a parent) updates the cloner. "zero": a strip
// of automatically sized cells of no width, whose scaling block updates it when "count" passes 2.
QSharedPointer<Skin> clonerSkin(bool zero)
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("logiccloner.zvsk");
    fixtureVariable(skin, QStringLiteral("count"), VariableTypeNumber, QStringLiteral("0"));
    auto strip = add<SkinElementCloner>(skin, skin->root, QStringLiteral("strip"));
    auto *c = static_cast<SkinElementCloner *>(strip.data());
    c->clonerSource = ElementClonerSourceNodes;
    c->clonerDirection = ElementDirectionSingleRow;
    c->clonerAutoSize = zero;
    c->clonerScrollToView = false;
    // For "zero" the strip starts without width and sizes its cells automatically; for "sized" it
    // starts at 100 by 20, which the block later turns into 60 by 30.
    c->width = zero ? 0 : 100;
    c->height = 20;
    auto cell = add<SkinElementText>(skin, strip, QStringLiteral("cell"));
    static_cast<SkinElementText *>(cell.data())->width = 40;
    static_cast<SkinElementText *>(cell.data())->height = 20;
    auto b = block(strip, zero ? LogicPropertyScaling : LogicPropertySize, false);
    b->transitionEnabled = false;
    // "count" starts at 0 in both cases. For "sized" the test is 0 != 5, true from the first run
    // on. For "zero" it is 0 > 2, false until the browser raises the variable, so the update then
    // comes from a later change and not from creation.
    expression(b.data(), zero ? QStringLiteral("0.5/0.5") : QStringLiteral("60/30"))->conditions
        << condition(LogicTriggerVariable, zero ? LogicComparisonGreater : LogicComparisonNotEqual,
                     zero ? QStringLiteral("2") : QStringLiteral("5"), QStringLiteral("count"));
    return skin;
}

// One timer tick's load: 100 elements turned by pan and 100 timers whose alpha follows their
// active state, which they test on every tick.
QSharedPointer<Skin> speedSkin(bool empty)
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("logicspeed.zvsk");
    for (int i = 0; i < 100; ++i) {
        auto dial = add<SkinElementContainer>(skin, skin->root, QStringLiteral("dial%1").arg(i));
        // The empty form keeps the 100 containers but has no modifiers, timers or logic blocks. It
        // serves as the base against which the load of the full skin can be set.
        if (empty)
            continue;
        // Two modifiers per dial with different sources make 200 modifiers in the full skin.
        for (int type : { ModifierTypeRotate, ModifierTypeScale }) {
            QSharedPointer<SkinElementModifier> m(new SkinElementModifier(dial));
            m->type = SkinElementModifierType(type);
            m->source = type == ModifierTypeRotate ? ModifierSourcePan : ModifierSourceInvTanFov;
            dial->modifiers << m;
        }
        auto timer = add<SkinElementTimer>(skin, skin->root, QStringLiteral("timer%1").arg(i));
        expression(block(timer, LogicPropertyAlpha, false).data(), QStringLiteral("0.5"))->conditions
            << condition(LogicTriggerActive, LogicComparisonEqual, QStringLiteral("true"));
    }
    return skin;
}

} // namespace

// Exit code 2 stands for missing arguments, 1 for a script that could not be written and 0 for
// success.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    // Has to come before the first skin is built, since the fixtures are full of placeholders.
    installPlaceholders();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: zvwritelogicscript <folder> matrix|browser\n";
        return 2;
    }
    const QDir out(args.at(1));
    // Holds the skin files that throughFile() works with. The folder is deleted when main()
    // returns, so only the scripts in the output folder remain.
    QTemporaryDir skins;
    // Any second argument other than "matrix" leads to the browser set below.
    if (args.at(2) == QLatin1String("matrix")) {
        for (int scope = 0; scope < 4; ++scope) {
            // Through the skin file, as a shared skin arrives.
            const QSharedPointer<Skin> skin =
                throughFile(matrixSkin(scope), skins.path(), QStringLiteral("matrix%1.zvsk").arg(scope));
            if (!writeScript(skin, out.filePath(QStringLiteral("matrix-%1.js").arg(scope))))
                return 1;
        }
        // The seeds are fixed, 1000 to 1019, so random-0.js belongs to seed 1000 in each run and a
        // failing script can be traced to its skin.
        for (int i = 0; i < 20; ++i) {
            if (!writeScript(randomSkin(quint32(1000 + i), 30), out.filePath(QStringLiteral("random-%1.js").arg(i))))
                return 1;
        }
        return 0;
    }
    // Only this one of the five browser fixtures takes the way through a skin file; the speed and
    // cloner skins go to the generator as built.
    const QSharedPointer<Skin> browser = throughFile(browserSkin(), skins.path(), QStringLiteral("browser.zvsk"));
    // The chain stops at the first script that fails, so the ones after it are not written in that
    // run.
    if (!writeScript(browser, out.filePath(QStringLiteral("browser/skin.js"))) ||
        !writeScript(speedSkin(false), out.filePath(QStringLiteral("speed/skin.js"))) ||
        !writeScript(speedSkin(true), out.filePath(QStringLiteral("empty/skin.js"))) ||
        !writeScript(clonerSkin(false), out.filePath(QStringLiteral("clonersized/skin.js"))) ||
        !writeScript(clonerSkin(true), out.filePath(QStringLiteral("clonerzero/skin.js"))))
        return 1;
    return 0;
}
