#pragma once

#include "config/zvlogicvocabulary.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class SkinElement;
class SkinElementLogicBlock;
class SkinElementLogicCondition;
class SkinElementLogicExpression;

// The script expressions of logic conditions, for element blocks, variable blocks and action
// filters. Every condition gives a valid expression, whatever combination a skin file holds.

// The "if (" or "else if (" head of one expression: one line per condition, then ")".
void appendLogicIfStatement(JavaScriptSkinBase *scope, QStringList *lines, const SkinElementLogicExpression &expression,
                            const QSharedPointer<SkinElement> &element, bool elseIf);
// The chain that finds the holding expressions of a block into the local variable named:
// exclusive, the index of the first one (-1 when none holds); additive, the array of all of them.
void appendLogicChain(JavaScriptSkinBase *scope, QStringList *lines, const SkinElementLogicBlock &block,
                      const QSharedPointer<SkinElement> &element, const QString &local);
// One condition in parentheses, followed by its joining operator unless it is the last one.
QString logicConditionString(JavaScriptSkinBase *scope, const SkinElementLogicCondition &condition,
                             const QSharedPointer<SkinElement> &element, bool last);
// A comparison of two text expressions; empty for the ordering comparisons.
QString logicStringComparison(SkinElementLogicComparison comparison, const QString &left, const QString &right);
// The expression that reads a trigger; empty for the triggers with their own form and unknown ones.
QString logicTriggerString(const JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element,
                           SkinElementLogicTrigger trigger);

// Whether a value can stand in the script as it is: a plain decimal number, true or false.
bool isPlainScriptLiteral(const QString &text);
// The value itself when it is a plain literal, else an escaped string literal in single quotes.
QString scriptLiteralOrString(const QString &text);
