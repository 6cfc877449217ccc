/*
 * Builds the conditions, filter expressions, logic blocks and variables that the search tests put
 * into a document, runs a search engine over that document and turns the hits into strings that
 * can be compared. Conditions come first, because the filter and block builders take them as
 * finished lists. A run returns raw result pointers that the caller owns; describing them formats
 * and also deletes them, so a test that checks single fields must do so before that, or free the
 * results itself.
 */
#pragma once

#include "support/skincontrollertestutil.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/search/zvskinsearch.h"

#include <QMetaEnum>
#include <QStringList>

inline QSharedPointer<SkinElementLogicCondition> makeCondition(SkinElementLogicTrigger trigger, const QString &variable,
                                                               const QString &compareValue = QString())
{
    QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition());
    condition->logicTrigger = trigger;
    condition->variableName = variable;
    condition->compareValue = compareValue;
    return condition;
}

// One filter expression of the action holding the conditions.
inline void addFilter(const QSharedPointer<SkinElementAction> &action,
                      const QList<QSharedPointer<SkinElementLogicCondition>> &conditions)
{
    // The expression is given the address of the action's own list and a strong reference taken
    // from the action's weak one, so the owning element must still be alive here.
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(&action->filterExpressions, action->element.toStrongRef()));
    expression->conditions = conditions;
    action->filterExpressions.append(expression);
}

// A logic block of the element with one expression of that value and those conditions.
inline QSharedPointer<SkinElementLogicBlock>
addBlock(const QSharedPointer<SkinElement> &element, SkinElementLogicProperty property, const QString &value,
         const QList<QSharedPointer<SkinElementLogicCondition>> &conditions)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    // The block has to exist first, since the expression is constructed with a raw pointer to it.
    QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block.data(), property));
    expression->newValue = value;
    expression->conditions = conditions;
    block->expressions.append(expression);
    element->logicBlocks.append(block);
    return block;
}

inline SkinVariable *addVariable(const QSharedPointer<SkinModel2> &model, const QString &name, SkinVariableType type,
                                 const QString &initValue = QString())
{
    auto *variable = new SkinVariable();
    variable->name = name;
    variable->type = type;
    variable->initValue = initValue;
    // The list and the caller share this one object, so a test can go on filling in the variable
    // after adding it.
    model->variables.append(variable);
    return variable;
}

// "Target: text [key]" per result, in order; the results are deleted.
inline QStringList describe(QList<SearchResult *> results)
{
    // The enumerator's own name becomes the prefix, so renaming a target changes the expected
    // strings in the tests.
    const QMetaEnum targets = QMetaEnum::fromType<SearchResult::ReplaceTarget>();
    QStringList lines;
    for (SearchResult *r : results)
        lines << QStringLiteral("%1: %2").arg(QLatin1String(targets.valueToKey(r->target)), r->text) +
                     (r->key.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(r->key));
    // The caller's list still holds the same pointers after this and must not use them again.
    qDeleteAll(results);
    return lines;
}

inline QList<SearchResult *> flatten(const QList<QList<SearchResult *>> &groups)
{
    QList<SearchResult *> all;
    for (const QList<SearchResult *> &group : groups)
        all += group;
    return all;
}

// One whole run of a fresh engine over the document.
inline QList<SearchResult *> runSearch(const QSharedPointer<SkinModel2> &model, const QString &term,
                                       ZvSkinSearch::SearchScope scope, bool exact = false)
{
    ZvSkinSearch engine(model);
    engine.term = term;
    engine.scope = scope;
    engine.exactMatch = exact;
    // The engine ends with this function while the results live on, so the caller has to delete
    // them.
    return flatten(engine.searchDocument());
}
