#pragma once

#include "config/zvconfignode.h"
#include "config/zvlogicvocabulary.h"
#include "config/zvvariablevocabulary.h"

class KlvConfigSkinElementLogicExpression;

// A logic block of an element or of a skin variable.
class KlvConfigSkinElementLogic : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool transitionEnabled READ transitionEnabled WRITE setTransitionEnabled)
    Q_PROPERTY(int transitionTime READ transitionTime WRITE setTransitionTime)
    Q_PROPERTY(int transitionDelay READ transitionDelay WRITE setTransitionDelay)
    Q_PROPERTY(bool additiveMode READ additiveMode WRITE setAdditiveMode)
public:
    explicit KlvConfigSkinElementLogic(QDomNode node);
    explicit KlvConfigSkinElementLogic(ZvXmlNode *xml);
    ~KlvConfigSkinElementLogic() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    bool transitionEnabled() const;
    void setTransitionEnabled(bool enabled);
    // Milliseconds.
    int transitionTime() const;
    void setTransitionTime(int time);
    int transitionDelay() const;
    void setTransitionDelay(int delay);
    // False: absolute mode.
    bool additiveMode() const;
    void setAdditiveMode(bool additive);

    SkinElementLogicProperty logicProperty() const;
    void setLogicProperty(SkinElementLogicProperty property);
    SkinElementTimingFunction transitionTimingFunction() const;
    void setTransitionTimingFunction(SkinElementTimingFunction function);

    KlvConfigSkinElementLogicExpression *addChildLogicExpression();

    QList<KlvConfigSkinElementLogicExpression *> expressions;
};
