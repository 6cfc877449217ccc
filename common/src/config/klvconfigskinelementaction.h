#pragma once

#include "config/zvactionvocabulary.h"
#include "config/zvconfignode.h"
#include "config/zvvariablevocabulary.h"

class KlvConfigSkinElementLogicExpression;

// What an element does on a mouse or player event; its filter expressions
// decide whether it runs.
class KlvConfigSkinElementAction : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString actionValue READ actionValue WRITE setActionValue)
    Q_PROPERTY(QString actionValue2 READ actionValue2 WRITE setActionValue2)
    Q_PROPERTY(QString actionTarget READ actionTarget WRITE setActionTarget)
    Q_PROPERTY(int actionTransitionTime READ actionTransitionTime WRITE setActionTransitionTime)
    Q_PROPERTY(int actionTransitionDelay READ actionTransitionDelay WRITE setActionTransitionDelay)
    Q_PROPERTY(QString actionVariableName READ actionVariableName WRITE setActionVariableName)
public:
    explicit KlvConfigSkinElementAction(QDomNode node);
    explicit KlvConfigSkinElementAction(ZvXmlNode *xml);
    ~KlvConfigSkinElementAction() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    QString actionValue() const;
    void setActionValue(const QString &value);
    QString actionValue2() const;
    void setActionValue2(const QString &value);
    QString actionTarget() const;
    void setActionTarget(const QString &target);
    // Milliseconds; -1 when none is set.
    int actionTransitionTime() const;
    void setActionTransitionTime(int time);
    int actionTransitionDelay() const;
    void setActionTransitionDelay(int delay);
    QString actionVariableName() const;
    void setActionVariableName(const QString &name);

    SkinElementActionType actionType() const;
    void setActionType(SkinElementActionType type);
    // Files in the field hold the misspelt "dectivate"; it reads as deactivate.
    SkinElementActionSource actionSource() const;
    void setActionSource(SkinElementActionSource source);
    SkinElementTimingFunction actionTransitionTimingFunction() const;
    void setActionTransitionTimingFunction(SkinElementTimingFunction function);

    KlvConfigSkinElementLogicExpression *addChildFilterExpression();

    QList<KlvConfigSkinElementLogicExpression *> filterExpressions;
};
