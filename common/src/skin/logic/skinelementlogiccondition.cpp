/*
 * Copies a condition's settings field by field between memory and its config record, carrying the
 * content the reader does not know from load to save.
 */
#include "skin/logic/skinelementlogiccondition.h"

#include "config/klvconfigskinelementlogiccondition.h"

SkinElementLogicCondition::SkinElementLogicCondition(QSharedPointer<SkinElementLogicExpression> expression)
{
    // The condition keeps no link to its expression.
    Q_UNUSED(expression);
}

void SkinElementLogicCondition::loadCfg(KlvConfigSkinElementLogicCondition *node, bool keepUnknown)
{
    // Set up before the first field is read and asked for the rest after the last one, so new
    // reads belong between the two.
    SkinKeptXml::Reading reading(node, keepUnknown);
    logicTrigger = node->logicTrigger();
    logicComparison = node->logicComparison();
    compareValue = node->compareValue();
    logicOperator = node->logicOperator();
    variableName = node->variableName();
    placeholderName = node->placeholderName();
    reading.keepInto(&kept);
}

void SkinElementLogicCondition::saveCfg(KlvConfigSkinElementLogicCondition *node) const
{
    node->setLogicTrigger(logicTrigger);
    node->setLogicComparison(logicComparison);
    node->setCompareValue(compareValue);
    node->setLogicOperator(logicOperator);
    node->setVariableName(variableName);
    node->setPlaceholderName(placeholderName);
    kept.restoreInto(node);
}

// The kept record content does not take part either, so conditions loaded from differing records
// can still compare equal.
bool SkinElementLogicCondition::operator==(const SkinElementLogicCondition &other) const
{
    return logicTrigger == other.logicTrigger && logicComparison == other.logicComparison &&
           compareValue == other.compareValue && logicOperator == other.logicOperator &&
           variableName == other.variableName;
}
