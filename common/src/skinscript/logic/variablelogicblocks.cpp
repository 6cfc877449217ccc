/*
 * Writes the script function that sets a variable from its logic block, and hooks it to the events
 * that can change the result. addVariableLogicBlocks() picks the variables that belong to the
 * current scope, and writeVariableLogicBlock() builds the function body. That body finds the
 * holding expressions, stops if they are the same as last time, and otherwise sets the new value
 * or the initial one. bindVariableLogicBlock() puts a body into the variable's script object and
 * adds a call to each event. The object holds the last state between calls, so it must be created
 * before the first call.
 */
#include "skinscript/logic/variablelogicblocks.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/logic/logicconditions.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "text/zvtexttools.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The variable's script object: "me._variable_" and its name, in bracket form for names that
// are no plain identifier.
QString object(const SkinVariable &variable)
{
    return JavaScriptSkinBase::memberAccess(QStringLiteral("me"), QStringLiteral("_variable_") + variable.name);
}

// A local name of the variable's function: it only has to be a valid identifier.
QString local(const QString &prefix, const SkinVariable &variable)
{
    // Different names can end up equal here, as "a-b" and "a_b" do, but each is local to its own
    // variable's function. The prefix also makes a name with a leading digit valid: "1st" gives
    // newLogicState_1st.
    QString name = variable.name;
    static const QRegularExpression invalid(QStringLiteral("[^A-Za-z0-9_$]"));
    name.replace(invalid, QStringLiteral("_"));
    return prefix + name;
}

QString quoted(const QString &text) { return QLatin1Char('\'') + encodeJson(text) + QLatin1Char('\''); }

} // namespace

void addVariableLogicBlocks(JavaScriptSkinBase *scope)
{
    if (!scope)
        return;
    const QSharedPointer<Skin> skin = scope->getSkin();
    if (!skin)
        return;
    // Just two kinds of scope write variable blocks; any other returns without writing.
    const bool hotspotPass = scope->scopeKind == JavaScriptSkinBase::HotspotClass;
    if (!hotspotPass && scope->scopeKind != JavaScriptSkinBase::RootScope)
        return;
    for (SkinVariable *variable : std::as_const(skin->variables)) {
        if (!variable || !variable->logicBlock)
            continue;
        // Both sides are true or false, so hotspot variables are taken only in the hotspot class
        // and all others only in the root scope. Each block is thus written in one kind of scope.
        if ((variable->propertyType == VariablePropertyTypeHotspot) != hotspotPass)
            continue;
        scope->appendVariableLogicBlockCode(variable);
    }
}

void writeVariableLogicBlock(JavaScriptSkinBase *scope, const SkinVariable &variable)
{
    const QSharedPointer<SkinElementLogicBlock> block = variable.logicBlock;
    if (!scope || !block)
        return;
    const bool additive = block->additiveMode;
    // Without expressions the closing "else" would have no "if" before it.
    if (!additive && block->expressions.isEmpty())
        return;
    const QString obj = object(variable);
    const QString state = local(QStringLiteral("newLogicState_"), variable);
    const QString list = local(QStringLiteral("newConditionsTrue_"), variable);
    const QString name = quoted(variable.name);
    const QString h = JavaScriptSkinBase::getHotspotIdStringForState();
    const bool hotspotProperty = variable.propertyType == VariablePropertyTypeHotspot;

    QStringList lines;
    // Normal mode needs one number, the expression that holds. Additive mode needs the list of all
    // that hold.
    if (!additive) {
        lines << QStringLiteral("var %1;").arg(state);
    } else {
        lines << QStringLiteral("var %1 = [];").arg(list);
        // The start value fixes what += does in the script: an empty string joins texts, a zero
        // adds numbers.
        if (variable.type == VariableTypeText)
            lines << QStringLiteral("var delta = '';");
        else if (variable.type == VariableTypeNumber)
            lines << QStringLiteral("var delta = 0;");
    }
    // The element is null because the block belongs to a variable.
    appendLogicChain(scope, &lines, *block, QSharedPointer<SkinElement>(), additive ? list : state);
    const int count = int(block->expressions.size());
    if (!additive) {
        // The value is set only when the state differs from the last run, not on every event. The
        // new state is stored before the branches, as they test the stored one.
        lines << QStringLiteral("if (%1.zvCurrentLogicState != %2) {").arg(obj, state)
              << QStringLiteral("\t%1.zvCurrentLogicState = %2;").arg(obj, state);
    } else {
        // Arrays are compared as JSON text, since != on two arrays only compares identity. On the
        // first run zvConditionsTrue is undefined and differs even from "[]", so the initial value
        // is written once.
        lines << QStringLiteral("if (JSON.stringify(%1.zvConditionsTrue) != JSON.stringify(%2)) {").arg(obj, list)
              << QStringLiteral("\t%1.zvConditionsTrue = %2;").arg(obj, list);
    }
    for (int i = 0; i < count; ++i) {
        const QSharedPointer<SkinElementLogicExpression> &expression = block->expressions.at(i);
        // A null expression still gets its branch, with an empty value, so that the numbering by
        // index has no gap.
        const QString value = expression ? expression->newValue : QString();
        // Separate ifs let several expressions count: the list [0,2] adds the first and third
        // value. In normal mode the else-if chain lets exactly one branch run.
        if (additive)
            lines << QStringLiteral("\tif (%1.zvConditionsTrue.includes(%2)) {").arg(obj, QString::number(i));
        else
            lines << QStringLiteral("\t%1 (%2.zvCurrentLogicState == %3) {")
                         .arg(i == 0 ? QStringLiteral("if") : QStringLiteral("else if"), obj, QString::number(i));
        QString line;
        if (!additive) {
            if (hotspotProperty)
                line = QStringLiteral("player.setHotspotPropValue(player.getCurrentNode(), %1, %2, %3);")
                           .arg(h, name, quoted(value));
            else if (variable.type == VariableTypeNumber || variable.type == VariableTypeBoolean)
                line = QStringLiteral("player.setVariableValue(%1, %2);").arg(name, scriptLiteralOrString(value));
            else if (variable.type == VariableTypeText)
                line = QStringLiteral("player.setVariableValue(%1, %2);").arg(name, quoted(value));
        } else if (variable.type == VariableTypeText) {
            line = QStringLiteral("delta += %1;").arg(quoted(value));
        } else if (variable.type == VariableTypeNumber) {
            line = QStringLiteral("delta += %1;").arg(scriptLiteralOrString(value));
        }
        // The braces are written even without a line, as the following else needs the branch
        // before it.
        if (!line.isEmpty())
            lines << QStringLiteral("\t\t") + line;
        lines << QStringLiteral("\t}");
    }
    const QString initial = variable.initValue;
    QString closing;
    // For a hotspot property the default is asked from the player at run time, instead of being
    // written in as a fixed initial value.
    if (hotspotProperty)
        closing = QStringLiteral("player.setHotspotPropValue(player.getCurrentNode(), %1, %2, "
                                 "player.getCustomPropertyDefaultValue(%2)%3);")
                      .arg(h, name, additive ? QStringLiteral(" + delta") : QString());
    else if (!additive && (variable.type == VariableTypeNumber || variable.type == VariableTypeBoolean))
        closing = QStringLiteral("player.setVariableValue(%1, %2);").arg(name, scriptLiteralOrString(initial));
    else if (!additive && variable.type == VariableTypeText)
        closing = QStringLiteral("player.setVariableValue(%1, %2);").arg(name, quoted(initial));
    else if (additive && variable.type == VariableTypeNumber)
        closing = QStringLiteral("player.setVariableValue(%1, %2 + delta);").arg(name, scriptLiteralOrString(initial));
    else if (additive && variable.type == VariableTypeText)
        closing = QStringLiteral("player.setVariableValue(%1, %2 + delta);").arg(name, quoted(initial));
    // In normal mode the initial value belongs in the else, for when no expression holds. In
    // additive mode it is written once behind all branches: initial 10 with holding values 5 and 3
    // gives 18, and 10 if none holds.
    if (!additive) {
        lines << QStringLiteral("\telse {");
        if (!closing.isEmpty())
            lines << QStringLiteral("\t\t") + closing;
        lines << QStringLiteral("\t}");
    } else if (!closing.isEmpty()) {
        lines << QLatin1Char('\t') + closing;
    }
    lines << QStringLiteral("}");
    scope->appendVariableLogicBlockCodeToEvent(block, lines);
}

void bindVariableLogicBlock(JavaScriptSkinBase *scope, const SkinElementLogicBlock &block, const QStringList &body)
{
    if (!scope || !block.variable)
        return;
    const QString obj = object(*block.variable);
    QStringList &init = scope->codeMap[JavaScriptSkin::onInitEv];
    // The object has to exist before its members are set. The negative start state equals no
    // expression index, as those count from 0.
    init << obj + QStringLiteral(" = {};")
         << QStringLiteral("%1.zvCurrentLogicState = -%2;")
                .arg(obj,
                     scope->scopeKind == JavaScriptSkinBase::HotspotClass ? QStringLiteral("100") : QStringLiteral("1"))
         << obj + QStringLiteral(".logicBlock = function() {") << srcIntend(body, 1) << QStringLiteral("}");
    const QString call = obj + QStringLiteral(".logicBlock();");
    // Without a generator an empty map of variable events is passed.
    QList<int> events =
        block.getLogicBlockEventsList(scope->generator ? scope->generator->variableEvents : QMap<int, QString>())
            .values();
    // Sorted so that the calls are added in a fixed order.
    std::sort(events.begin(), events.end());
    for (int event : events)
        scope->codeMapAppendCode(event, { call });
}
