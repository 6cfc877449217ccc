#pragma once

#include "config/zvconfignode.h"
#include "config/zvlogicvocabulary.h"

// One condition of a logic expression or action filter.
class KlvConfigSkinElementLogicCondition : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString compareValue READ compareValue WRITE setCompareValue)
    Q_PROPERTY(QString variableName READ variableName WRITE setVariableName)
    Q_PROPERTY(QString placeholderName READ placeholderName WRITE setPlaceholderName)
public:
    explicit KlvConfigSkinElementLogicCondition(QDomNode node);
    explicit KlvConfigSkinElementLogicCondition(ZvXmlNode *xml);

    QString compareValue() const;
    void setCompareValue(const QString &value);
    QString variableName() const;
    void setVariableName(const QString &name);
    QString placeholderName() const;
    void setPlaceholderName(const QString &name);

    SkinElementLogicTrigger logicTrigger() const;
    void setLogicTrigger(SkinElementLogicTrigger trigger);
    SkinElementLogicComparison logicComparison() const;
    void setLogicComparison(SkinElementLogicComparison comparison);
    // Joins this condition to the next one.
    SkinElementLogicOperator logicOperator() const;
    void setLogicOperator(SkinElementLogicOperator op);
};
