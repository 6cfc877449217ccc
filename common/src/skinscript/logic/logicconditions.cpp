/*
 * Builds the script expressions that decide whether a logic block's expressions hold.
 * appendLogicChain writes the branches of a block, asks the scope for each head, and stores
 * expression indexes in a script local. logicConditionString does the central work: it picks the
 * text that reads the trigger, variable or placeholder, picks the form of the compare value, and
 * lets compared choose between a script operator and a string test. The trigger table supplies
 * both the reading expression and whether its value counts as text.
 */
#include "skinscript/logic/logicconditions.h"

#include "skinscript/javascriptskinbase.h"
#include "skinscript/skintext.h"

#include "config/zvnumericplaceholder.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <QRegularExpression>

namespace {

// Text values go into string tests as they are, while Plain ones are wrapped in String() first.
// Own marks triggers whose reading expression logicConditionString builds itself.
enum Form { Plain, Text, Own };

struct TriggerText
{
    // Null means the expression needs an element's id and is built in logicTriggerString; an empty
    // text means the trigger is handled before the table is consulted. The two must not be
    // swapped, since only null reaches the element switch.
    const char *expression;
    Form form;
};

// Indexed by trigger; "%1" is the element's script id (own-element triggers are built apart).
const TriggerText triggers[] = {
    { "player.getViewerSize().width", Plain },
    { "player.getViewerSize().height", Plain },
    { "player.getIsFullscreen()", Plain },
    { nullptr, Plain }, // mouseover
    { nullptr, Plain }, // mousedown
    { nullptr, Plain }, // mouseoverparent
    { nullptr, Plain }, // mousedownparent
    { "player.getPanN()", Plain },
    { "player.getTilt()", Plain },
    { "player.getFov()", Plain },
    { nullptr, Plain }, // active
    { "player.getIsLoading()", Plain },
    { "player.getIsTileLoading()", Plain },
    { nullptr, Plain }, // visited
    { "", Own },        // tags
    { "player.getViewMode()", Plain },
    { "player.getViewState()", Plain },
    { "player.getPolygonMode()", Plain },
    { "", Own }, // variable
    { "player.getIsMobile()", Plain },
    { "player.getIsAutorotating()", Plain },
    { "player.getProjection()", Plain },
    { "player.getViewerSize().width / player.getViewerSize().height", Plain },
    { "window.location.hostname", Text },
    { "player.getIsTour()", Plain },
    { "player.getGyroAvailable()", Plain },
    { "player.getUseGyro()", Plain },
    { "player.getOS()", Plain },
    { "player.getBrowser()", Plain },
    { "player.getCurrentNode()", Text },
    { "", Own },        // placeholder
    { nullptr, Plain }, // clonercount
    { "me.zvTag", Text },
    { "me.zvTitle", Text },
    { "me.zvIndex", Plain },
    { "player.hasVR()", Plain },
    { "player.isInVR()", Plain },
    { "player.getHasTouch()", Plain },
    { "me.hotspot.pxp", Plain },
    { "me.hotspot.pyp", Plain },
    { "Math.min(Math.min(me.hotspot.pxp, 100 - me.hotspot.pxp), Math.min(me.hotspot.pyp, 100 - me.hotspot.pyp))",
      Plain },
    { "player.hasMap()", Plain },
    { "player.hasFloorplan()", Plain },
    { "player.getMapsContainingNode(player.getCurrentNode()).length > 0", Plain },
    { "player.getLanguage()", Text },
    { "player.getNodesCount()", Plain },
    { "player.getHasSounds()", Plain },
    { "me.zvDescription", Text },
    { "player.getBrowserTheme()", Plain },
    { "player.getSoundsPermitted()", Plain },
    { "player.getPointHotspotIds().length", Plain },
    { "player.getProjectTranslations().length", Plain },
    { "player.getX()", Plain },
    { "player.getY()", Plain },
    { "player.getViewState()", Plain },
    { "player.getColumnsCount()", Plain },
    { "player.getRowsCount()", Plain },
    { "player.getStatesCount()", Plain },
    { "player.getZoom()", Plain },
    { "player.getHasZoom()", Plain },
};
constexpr int triggerCount = int(sizeof(triggers) / sizeof(triggers[0]));
// This checks the number of rows, not their order. The trigger's numeric value is the index, so a
// row in the wrong place would silently make one trigger read another's expression.
static_assert(triggerCount == 60, "one entry per trigger");

// Relies on the ordering comparisons being contiguous in the enum, from Greater to LowerEqual.
bool isOrdering(SkinElementLogicComparison c) { return c >= LogicComparisonGreater && c <= LogicComparisonLowerEqual; }

// The script form of a text: a JSON-escaped literal with its placeholders, or "javascript:" code.
QString scriptForm(JavaScriptSkinBase *scope, const QString &text, bool allowScript)
{
    SkinText skinText(text);
    scope->fullEvaluationString(&skinText, allowScript);
    return skinText.evaluation;
}

// Compares the value read (left) with the compare value. Ordering comparisons use the operator
// with the plain right side; text comparisons the string forms; a text comparison on a value
// that need not be a string reads it through String() first.
QString compared(JavaScriptSkinBase *scope, SkinElementLogicComparison comparison, const QString &left,
                 const QString &plainRight, const QString &textRight, bool textForm)
{
    // An ordering comparison on a text value falls through to the operator branch, because the
    // string tests have no form for it.
    if (textForm && !isOrdering(comparison))
        return scope->getStringComparisonString(comparison, left, textRight);
    // Equality on a value that need not be text also ends here, so it compares script values and
    // not their string forms. Only the comparisons after LowerEqual, such as contains or a regular
    // expression, go on to the String() wrapping below.
    if (comparison <= LogicComparisonLowerEqual)
        return QStringLiteral("(%1 %2 %3)").arg(left, logicComparisonString.value(comparison), plainRight);
    return scope->getStringComparisonString(comparison, QStringLiteral("String(") + left + QLatin1Char(')'), textRight);
}

} // namespace

bool isPlainScriptLiteral(const QString &text)
{
    // Accepts forms such as -1.5, .5, 5. and 2e3. A leading plus, a decimal comma, surrounding
    // spaces and an empty text do not match, so those values are treated as text.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    return text == QLatin1String("true") || text == QLatin1String("false") || number.match(text).hasMatch();
}

QString scriptLiteralOrString(const QString &text)
{
    // For example, 12 and true stay bare, while abc becomes 'abc'.
    if (isPlainScriptLiteral(text))
        return text;
    return QLatin1Char('\'') + encodeJson(text) + QLatin1Char('\'');
}

void appendLogicIfStatement(JavaScriptSkinBase *scope, QStringList *lines, const SkinElementLogicExpression &expression,
                            const QSharedPointer<SkinElement> &element, bool elseIf)
{
    if (!lines)
        return;
    lines->append(elseIf ? QStringLiteral("else if (") : QStringLiteral("if ("));
    const int count = int(expression.conditions.size());
    // Counts the conditions really written, so a list holding only null entries is treated like an
    // empty one.
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const QSharedPointer<SkinElementLogicCondition> &condition = expression.conditions.at(i);
        if (!condition)
            continue;
        lines->append(QLatin1Char('\t') + scope->getIfConditionString(condition, element, i == count - 1));
        ++written;
    }
    // An expression without conditions restricts nothing: it holds.
    if (written == 0)
        lines->append(QStringLiteral("\ttrue"));
    lines->append(QStringLiteral(")"));
}

// The caller must pass a valid list, and the script must already have the local, as an array in
// additive mode because the code calls push on it. With two expressions the exclusive form sets it
// to 0, 1 or -1; the additive form can leave it with both 0 and 1.
void appendLogicChain(JavaScriptSkinBase *scope, QStringList *lines, const SkinElementLogicBlock &block,
                      const QSharedPointer<SkinElement> &element, const QString &local)
{
    const bool additive = block.additiveMode;
    for (int i = 0; i < block.expressions.size(); ++i) {
        // Additive expressions each get an independent if, so one that holds does not stop the
        // later ones from being tested. The index stored is the position in block.expressions, so
        // reordering that list changes what a stored number refers to.
        scope->appendIfStatement(lines, block.expressions.at(i), element, i > 0 && !additive);
        *lines << QStringLiteral("{")
               << (additive ? QStringLiteral("\t%1.push(%2);") : QStringLiteral("\t%1 = %2;"))
                      .arg(local, QString::number(i))
               << QStringLiteral("}");
    }
    if (!additive)
        *lines << QStringLiteral("else {") << QStringLiteral("\t%1 = -1;").arg(local) << QStringLiteral("}");
}

QString logicConditionString(JavaScriptSkinBase *scope, const SkinElementLogicCondition &condition,
                             const QSharedPointer<SkinElement> &element, bool last)
{
    SkinElementLogicComparison comparison = condition.logicComparison;
    // An out-of-range comparison is treated as equality, so the operator lookup and the string
    // tests below receive a known value.
    if (comparison < LogicComparisonEqual || comparison > LogicComparisonRegExp)
        comparison = LogicComparisonEqual;
    const QString c = logicComparisonString.value(comparison);
    const SkinElementLogicTrigger trigger = condition.logicTrigger;
    const QString value = condition.compareValue;
    const QString e = scriptForm(scope, value, true);
    // Plain numbers and booleans compare as script values; any other text as its script form.
    const QString plain = isPlainScriptLiteral(value) ? value : e;
    const QString h = JavaScriptSkinBase::getHotspotIdStringForState();

    QString x;
    if (trigger == LogicTriggerTags) {
        // Contain is the only comparison that tests for the tag's presence; every other one
        // produces the absence test. Passing both arguments in a single arg call also keeps a
        // percent sequence inside the value from being taken as a placeholder.
        x = QStringLiteral("(me.zvUserdata.tags.indexOf(%1) %2 -1)")
                .arg(e, comparison == LogicComparisonContain ? QStringLiteral("!=") : QStringLiteral("=="));
    } else if (trigger == LogicTriggerVariable) {
        const QSharedPointer<Skin> skin = scope->getSkin();
        // The skin's declaration of the variable decides where it is read from and how it is
        // compared. Without a skin or a declaration, the name is still read through the player,
        // with the hotspot id expression as second argument, and is compared as a value of unknown
        // type.
        const SkinVariable *variable = skin ? skin->findVariable(condition.variableName) : nullptr;
        const QString name = encodeJson(condition.variableName);
        if (!variable) {
            const QString read = QStringLiteral("player.getVariableValue('%1', %2)").arg(name, h);
            x = compared(scope, comparison, read, value.isEmpty() ? QStringLiteral("''") : plain, e, false);
        } else {
            QString read;
            // The property type selects the store: the user data of the node named by
            // me.zvUserdata, the hotspot of the current node, or the player's own variables.
            switch (variable->propertyType) {
            case VariablePropertyTypeUserData:
                read = QStringLiteral("player.getNodeUserdataPropValue(me.zvUserdata.nodeid, '%1')").arg(name);
                break;
            case VariablePropertyTypeHotspot:
                read = QStringLiteral("player.getHotspotPropValue(player.getCurrentNode(), %1, '%2')").arg(h, name);
                break;
            default: read = QStringLiteral("player.getVariableValue('%1')").arg(name); break;
            }
            switch (variable->type) {
            case VariableTypeNumber:
                // Number() on the right makes the script compare numerically even if the
                // variable's value arrives as a string. Two strings would be ordered by character,
                // which puts '10' before '9'.
                x = compared(scope, comparison, read, QStringLiteral("Number(") + e + QLatin1Char(')'), e, false);
                break;
            case VariableTypeBoolean: x = compared(scope, comparison, read, plain, e, false); break;
            default:
                // Text variables, and hotspot-type variables, whose values are texts too.
                x = compared(scope, comparison, read, plain, e, true);
                break;
            }
        }
    } else if (trigger == LogicTriggerPlaceholder) {
        // Script is not allowed here, so a placeholder name is expanded but never taken as
        // javascript: code.
        const QString p = scriptForm(scope, condition.placeholderName, false);
        // A numeric placeholder is compared by value, and any other as text.
        x = compared(scope, comparison, p, plain, e, !numericPlaceholder(condition.placeholderName));
    } else if (int(trigger) >= 0 && int(trigger) < triggerCount) {
        // Tags, variables and placeholders have to be caught before this branch, since their rows
        // would give an empty left side.
        const QString t = scope->getTriggerString(element, trigger);
        x = compared(scope, comparison, t, plain, e, triggers[int(trigger)].form == Text);
    } else {
        // A trigger this version does not know reads as false.
        x = QStringLiteral("false");
    }
    QString result = QLatin1Char('(') + x + QLatin1Char(')');
    // The operator belongs to the condition on its left. The joined conditions are not grouped
    // further, so script precedence applies: A || B && C holds when A does, or when both B and C
    // do.
    if (!last)
        result += condition.logicOperator == LogicOperatorOr ? QStringLiteral(" || ") : QStringLiteral(" && ");
    return result;
}

// Both sides must already be script expressions, with literals quoted and escaped. The left one is
// put in parentheses before a method call, so a compound such as a + b is tested as a whole.
QString logicStringComparison(SkinElementLogicComparison comparison, const QString &left, const QString &right)
{
    switch (comparison) {
    case LogicComparisonEqual: return QStringLiteral("(%1 == %2)").arg(left, right);
    case LogicComparisonNotEqual: return QStringLiteral("(%1 != %2)").arg(left, right);
    case LogicComparisonContain: return QStringLiteral("((%1).indexOf(%2) != -1)").arg(left, right);
    case LogicComparisonNotContain: return QStringLiteral("((%1).indexOf(%2) == -1)").arg(left, right);
    case LogicComparisonEndWith: return QStringLiteral("((%1).endsWith(%2))").arg(left, right);
    case LogicComparisonStartWith: return QStringLiteral("((%1).startsWith(%2))").arg(left, right);
    // The sides change places here: the compare value is the pattern and the value read is the
    // text tested.
    case LogicComparisonRegExp: return QStringLiteral("((new RegExp(%1)).test(%2))").arg(right, left);
    default: return QString();
    }
}

QString logicTriggerString(const JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element,
                           SkinElementLogicTrigger trigger)
{
    if (int(trigger) < 0 || int(trigger) >= triggerCount)
        return QString();
    // The table comes before the element check so that triggers reading only the player also work
    // without an element.
    if (const char *expression = triggers[int(trigger)].expression)
        return QString::fromLatin1(expression);
    // Triggers that read an element: a variable block has none, and there they read false.
    if (!element)
        return QStringLiteral("false");
    const QString &id = element->uid;
    // The parent is held weakly and may be absent; its id is then left empty and no pointer is
    // followed.
    const QSharedPointer<SkinElement> parent = element->parent.toStrongRef();
    const QString parentId = parent ? parent->uid : QString();
    switch (trigger) {
    case LogicTriggerMouseOver: return QStringLiteral("me.elementMouseOver['%1']").arg(id);
    case LogicTriggerMouseDown: return QStringLiteral("me.elementMouseDown['%1']").arg(id);
    case LogicTriggerMouseOverParent: return QStringLiteral("me.elementMouseOver['%1']").arg(parentId);
    case LogicTriggerMouseDownParent: return QStringLiteral("me.elementMouseDown['%1']").arg(parentId);
    case LogicTriggerActive:
        // With userData set on the scope, the active state is asked of the element's userData
        // object: for id b1, me._b1.userData.zvIsActive() and not me._b1.zvIsActive().
        return QStringLiteral("me._%1%2.zvIsActive()")
            .arg(id, scope && scope->userData ? QStringLiteral(".userData") : QString());
    case LogicTriggerVisited: return QStringLiteral("player.nodeVisited(me._%1.zvElementNodeId())").arg(id);
    // The node count is read from skin, unlike the other element triggers, which go through me.
    case LogicTriggerClonerCount: return QStringLiteral("skin._%1.zvNodeCount").arg(id);
    default: return QString();
    }
}
