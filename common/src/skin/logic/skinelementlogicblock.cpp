#include "skin/logic/skinelementlogicblock.h"

#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/skinelement.h"

SkinElementLogicBlock::SkinElementLogicBlock(QSharedPointer<SkinElement> element, SkinElementLogicProperty property)
    : logicProperty(property)
    , element(element)
{
}

SkinElementLogicBlock::SkinElementLogicBlock(SkinVariable *variable)
    : logicProperty(LogicPropertyVariable)
    , variable(variable)
{
}

SkinElementLogicBlock::SkinElementLogicBlock(const SkinElementLogicBlock &other)
    : logicProperty(other.logicProperty)
    , transitionEnabled(other.transitionEnabled)
    , transitionTime(other.transitionTime)
    , transitionTimingFunction(other.transitionTimingFunction)
    , transitionDelay(other.transitionDelay)
    , additiveMode(other.additiveMode)
    , element(other.element)
    , variable(other.variable)
{
    for (const QSharedPointer<SkinElementLogicExpression> &source : other.expressions) {
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(this, logicProperty));
        expression->newValue = source->newValue;
        for (const QSharedPointer<SkinElementLogicCondition> &condition : qAsConst(source->conditions))
            expression->conditions.append(QSharedPointer<SkinElementLogicCondition>(new SkinElementLogicCondition(*condition)));
        expressions.append(expression);
    }
}

SkinElementLogicBlock::~SkinElementLogicBlock()
{
    expressions.clear();
}

void SkinElementLogicBlock::loadCfg(KlvConfigSkinElementLogic *node)
{
    logicProperty = node->logicProperty();
    transitionEnabled = node->transitionEnabled();
    transitionTime = node->transitionTime();
    transitionTimingFunction = node->transitionTimingFunction();
    transitionDelay = node->transitionDelay();
    additiveMode = node->additiveMode();
    for (KlvConfigSkinElementLogicExpression *expressionNode : qAsConst(node->expressions)) {
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(this, logicProperty));
        expression->newValue = expressionNode->newValue();
        expression->loadConditions(expressionNode);
        expressions.append(expression);
    }
}

void SkinElementLogicBlock::saveCfg(KlvConfigSkinElementLogic *node) const
{
    node->setLogicProperty(logicProperty);
    node->setTransitionEnabled(transitionEnabled);
    node->setTransitionTime(transitionTime);
    node->setTransitionTimingFunction(transitionTimingFunction);
    node->setTransitionDelay(transitionDelay);
    node->setAdditiveMode(additiveMode);
    for (const QSharedPointer<SkinElementLogicExpression> &expression : expressions)
        expression->saveCfg(node->addChildLogicExpression(), true);
}

bool SkinElementLogicBlock::operator==(const SkinElementLogicBlock &other) const
{
    if (logicProperty != other.logicProperty || transitionEnabled != other.transitionEnabled
        || transitionTime != other.transitionTime || transitionTimingFunction != other.transitionTimingFunction
        || transitionDelay != other.transitionDelay || additiveMode != other.additiveMode
        || expressions.size() != other.expressions.size())
        return false;
    for (int i = 0; i < expressions.size(); ++i) {
        if (*expressions.at(i) != *other.expressions.at(i))
            return false;
    }
    return true;
}

QSharedPointer<SkinElementLogicExpression> SkinElementLogicBlock::getSkinElementLogicExpressionSPtr(SkinElementLogicExpression *expression) const
{
    for (const QSharedPointer<SkinElementLogicExpression> &candidate : expressions) {
        if (candidate.data() == expression)
            return candidate;
    }
    return QSharedPointer<SkinElementLogicExpression>();
}
