#include "skin/logic/skinelementlogicexpression.h"

#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/skinelement.h"

SkinElementLogicExpression::SkinElementLogicExpression(SkinElementLogicBlock *block, SkinElementLogicProperty property)
    : ownerBlock(block)
{
    Q_UNUSED(property);
}

SkinElementLogicExpression::SkinElementLogicExpression(QList<QSharedPointer<SkinElementLogicExpression>> *list,
                                                       QSharedPointer<SkinElement> element)
    : ownerList(list)
    , element(element)
{
}

SkinElementLogicExpression::SkinElementLogicExpression(const SkinElementLogicExpression &other)
    : ownerBlock(other.ownerBlock)
    , ownerList(other.ownerList)
    , element(other.element)
{
    for (const QSharedPointer<SkinElementLogicCondition> &condition : other.conditions)
        conditions.append(QSharedPointer<SkinElementLogicCondition>(new SkinElementLogicCondition(*condition)));
}

SkinElementLogicExpression::~SkinElementLogicExpression()
{
    conditions.clear();
}

bool SkinElementLogicExpression::operator==(const SkinElementLogicExpression &other) const
{
    if (newValue != other.newValue || conditions.size() != other.conditions.size())
        return false;
    for (int i = 0; i < conditions.size(); ++i) {
        if (*conditions.at(i) != *other.conditions.at(i))
            return false;
    }
    return true;
}

void SkinElementLogicExpression::loadConditions(KlvConfigSkinElementLogicExpression *node)
{
    for (KlvConfigSkinElementLogicCondition *conditionNode : qAsConst(node->conditions)) {
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition());
        condition->loadCfg(conditionNode);
        conditions.append(condition);
    }
}

void SkinElementLogicExpression::saveCfg(KlvConfigSkinElementLogicExpression *node, bool withValue) const
{
    if (withValue)
        node->setNewValue(newValue);
    for (const QSharedPointer<SkinElementLogicCondition> &condition : conditions)
        condition->saveCfg(node->addChildLogicCondition());
}
