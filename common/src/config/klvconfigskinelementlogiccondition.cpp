#include "config/klvconfigskinelementlogiccondition.h"

#include "config/zvkeywordlookup.h"

KlvConfigSkinElementLogicCondition::KlvConfigSkinElementLogicCondition(QDomNode node)
    : ZvConfigNode(node)
{
}

KlvConfigSkinElementLogicCondition::KlvConfigSkinElementLogicCondition(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
}

QString KlvConfigSkinElementLogicCondition::compareValue() const { return readValueString("comparevalue", QString()); }
void KlvConfigSkinElementLogicCondition::setCompareValue(const QString &value)
{
    writeValueString("comparevalue", value);
}

QString KlvConfigSkinElementLogicCondition::variableName() const { return readValueString("variablename", QString()); }
void KlvConfigSkinElementLogicCondition::setVariableName(const QString &name)
{
    writeValueString("variablename", name);
}

QString KlvConfigSkinElementLogicCondition::placeholderName() const
{
    return readValueString("placeholdername", QString());
}
void KlvConfigSkinElementLogicCondition::setPlaceholderName(const QString &name)
{
    writeValueString("placeholdername", name);
}

SkinElementLogicTrigger KlvConfigSkinElementLogicCondition::logicTrigger() const
{
    return readKeyword("logictrigger", logicTriggerMap, readValueString("logictrigger", QStringLiteral("playerwidth")),
                       LogicTriggerPlayerWidth);
}
void KlvConfigSkinElementLogicCondition::setLogicTrigger(SkinElementLogicTrigger trigger)
{
    writeValueString("logictrigger", zvMapText(logicTriggerMap, trigger));
}

SkinElementLogicComparison KlvConfigSkinElementLogicCondition::logicComparison() const
{
    return readKeyword("logiccomparison", logicComparisonMap,
                       readValueString("logiccomparison", QStringLiteral("equal")), LogicComparisonEqual);
}
void KlvConfigSkinElementLogicCondition::setLogicComparison(SkinElementLogicComparison comparison)
{
    writeValueString("logiccomparison", zvMapText(logicComparisonMap, comparison));
}

SkinElementLogicOperator KlvConfigSkinElementLogicCondition::logicOperator() const
{
    return readKeyword("logicoperator", logicOperatorMap, readValueString("logicoperator", QStringLiteral("and")),
                       LogicOperatorAnd);
}
void KlvConfigSkinElementLogicCondition::setLogicOperator(SkinElementLogicOperator op)
{
    writeValueString("logicoperator", zvMapText(logicOperatorMap, op));
}
