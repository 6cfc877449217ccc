/*
 * Wraps an action's script lines in an "if" built from its filter: each expression becomes a
 * parenthesised group of conditions and the groups are joined with "||", so one that holds is
 * enough. Without a scope or filter expressions the lines come back unchanged.
 */
#include "skinscript/logic/actionfilter.h"

#include "skinscript/javascriptskinbase.h"

#include "skin/actions/skinelementaction.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

QStringList filterLogicActionCode(JavaScriptSkinBase *scope, const SkinElementAction &action, const QStringList &lines)
{
    if (!scope || action.filterExpressions.isEmpty())
        return lines;
    const QSharedPointer<SkinElement> owner = action.element.toStrongRef();
    QStringList result;
    result << QStringLiteral("if (");
    const int count = int(action.filterExpressions.size());
    for (int e = 0; e < count; ++e) {
        result << QStringLiteral("\t(");
        const QSharedPointer<SkinElementLogicExpression> &expression = action.filterExpressions.at(e);
        const int conditions = expression ? int(expression->conditions.size()) : 0;
        // Counts what was really written, so an expression holding only null conditions also ends
        // up as "true" and the parentheses are not left empty.
        int written = 0;
        for (int c = 0; c < conditions; ++c) {
            const QSharedPointer<SkinElementLogicCondition> &condition = expression->conditions.at(c);
            if (!condition)
                continue;
            result << QStringLiteral("\t\t") + scope->getIfConditionString(condition, owner, c == conditions - 1);
            ++written;
        }
        // An expression without conditions restricts nothing.
        if (written == 0)
            result << QStringLiteral("\t\ttrue");
        result << QStringLiteral("\t)");
        // Two expressions give "( a ) || ( b )"; an operator after the last group would be a
        // syntax error.
        if (e < count - 1)
            result << QStringLiteral("||");
    }
    result << QStringLiteral(") {") << srcIntend(lines, 1) << QStringLiteral("}");
    return result;
}
