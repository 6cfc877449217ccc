/*
 * Turns short value lists into the object tree that the logic generators read. A Cond holds the
 * plain data of one condition; makeCondition() turns it into a skin object, makeExpression()
 * gathers several under one new value, and the two block functions hang the result on an element
 * or a variable. The block has to exist first, since each expression is built with a pointer to it
 * and takes over its property.
 */
#pragma once

// Logic blocks, expressions and conditions made in one line, for the logic-block tests.
#include "support/actiontestutil.h"
#include "support/skinscriptfixtures.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"

struct Cond
{
    // The defaults allow a bare Cond() as a filler: player width equal to "0", joined with "and",
    // without a name.
    Cond(SkinElementLogicTrigger trigger = LogicTriggerPlayerWidth,
         SkinElementLogicComparison comparison = LogicComparisonEqual, const QString &value = QStringLiteral("0"),
         SkinElementLogicOperator op = LogicOperatorAnd, const QString &name = QString())
        : trigger(trigger)
        , comparison(comparison)
        , value(value)
        , op(op)
        , name(name)
    {
    }
    SkinElementLogicTrigger trigger;
    SkinElementLogicComparison comparison;
    QString value;
    SkinElementLogicOperator op;
    QString name; // variable name or placeholder name
};

inline QSharedPointer<SkinElementLogicCondition> makeCondition(const Cond &c)
{
    QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition);
    condition->logicTrigger = c.trigger;
    condition->logicComparison = c.comparison;
    condition->compareValue = c.value;
    condition->logicOperator = c.op;
    // The single name of a Cond goes to just one of the two fields, chosen by the trigger; the
    // other keeps its default.
    if (c.trigger == LogicTriggerPlaceholder)
        condition->placeholderName = c.name;
    else
        condition->variableName = c.name;
    return condition;
}

inline QSharedPointer<SkinElementLogicExpression> makeExpression(SkinElementLogicBlock *block, const QString &value,
                                                                 const QList<Cond> &conditions)
{
    QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block, block->logicProperty));
    expression->newValue = value;
    for (const Cond &c : conditions)
        expression->conditions << makeCondition(c);
    return expression;
}

// A block on the element with one expression per (value, conditions) pair.
inline QSharedPointer<SkinElementLogicBlock> addBlock(const QSharedPointer<SkinElement> &element,
                                                      SkinElementLogicProperty property,
                                                      const QList<QPair<QString, QList<Cond>>> &expressions,
                                                      bool additive = false)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    block->additiveMode = additive;
    for (const auto &e : expressions)
        block->expressions << makeExpression(block.data(), e.first, e.second);
    // Appends, so repeated calls stack blocks on one element, whereas a variable holds one block
    // and a second addVariableBlock() replaces the first.
    element->logicBlocks << block;
    return block;
}

inline QSharedPointer<SkinElementLogicBlock>
addVariableBlock(SkinVariable *variable, const QList<QPair<QString, QList<Cond>>> &expressions, bool additive = false)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(variable));
    block->additiveMode = additive;
    for (const auto &e : expressions)
        block->expressions << makeExpression(block.data(), e.first, e.second);
    variable->logicBlock = block;
    return block;
}

// widthOver(800) holds for a player wider than 800, not at 800 itself.
inline const Cond widthOver(int n)
{
    Cond c;
    c.trigger = LogicTriggerPlayerWidth;
    c.comparison = LogicComparisonGreater;
    c.value = QString::number(n);
    return c;
}
