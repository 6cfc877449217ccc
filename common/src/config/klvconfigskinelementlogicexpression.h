#pragma once

#include "config/zvconfignode.h"

class KlvConfigSkinElementLogicCondition;

// An expression of a logic block, or a filter expression of an action.
class KlvConfigSkinElementLogicExpression : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString newValue READ newValue WRITE setNewValue)
public:
    explicit KlvConfigSkinElementLogicExpression(QDomNode node);
    explicit KlvConfigSkinElementLogicExpression(ZvXmlNode *xml);
    ~KlvConfigSkinElementLogicExpression() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    // The value the driven property takes while the conditions hold.
    QString newValue() const;
    void setNewValue(const QString &value);

    KlvConfigSkinElementLogicCondition *addChildLogicCondition();

    QList<KlvConfigSkinElementLogicCondition *> conditions;
};
