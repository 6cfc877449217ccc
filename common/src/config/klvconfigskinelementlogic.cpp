#include "config/klvconfigskinelementlogic.h"

#include "config/klvconfigskinelementlogicexpression.h"
#include "config/zvkeywordlookup.h"

#include <QDomDocument>

KlvConfigSkinElementLogic::KlvConfigSkinElementLogic(QDomNode node)
    : ZvConfigNode(node)
{
    createCfgChilds();
}

KlvConfigSkinElementLogic::KlvConfigSkinElementLogic(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
    createCfgChilds();
}

KlvConfigSkinElementLogic::~KlvConfigSkinElementLogic() { deleteCfgChilds(); }

void KlvConfigSkinElementLogic::deleteCfgChilds()
{
    qDeleteAll(expressions);
    expressions.clear();
}

void KlvConfigSkinElementLogic::createCfgChilds()
{
    forEachChildElement([this](const ChildElement &child) {
        if (child.tag == QLatin1String("expression"))
            expressions.append(child.make<KlvConfigSkinElementLogicExpression>());
    });
}

bool KlvConfigSkinElementLogic::transitionEnabled() const { return readValueInteger("transitionenabled", 0) != 0; }
void KlvConfigSkinElementLogic::setTransitionEnabled(bool enabled)
{
    writeValueInteger("transitionenabled", enabled ? 1 : 0);
}

int KlvConfigSkinElementLogic::transitionTime() const { return readValueInteger("transitiontime", 1000); }
void KlvConfigSkinElementLogic::setTransitionTime(int time) { writeValueInteger("transitiontime", time); }

int KlvConfigSkinElementLogic::transitionDelay() const { return readValueInteger("transitiondelay", 0); }
void KlvConfigSkinElementLogic::setTransitionDelay(int delay) { writeValueInteger("transitiondelay", delay); }

bool KlvConfigSkinElementLogic::additiveMode() const { return readValueInteger("additivemode", 0) != 0; }
void KlvConfigSkinElementLogic::setAdditiveMode(bool additive) { writeValueInteger("additivemode", additive ? 1 : 0); }

SkinElementLogicProperty KlvConfigSkinElementLogic::logicProperty() const
{
    return readKeyword("logicproperty", logicPropertyMap, readValueString("logicproperty", QStringLiteral("position")),
                       LogicPropertyPosition);
}
void KlvConfigSkinElementLogic::setLogicProperty(SkinElementLogicProperty property)
{
    writeValueString("logicproperty", zvMapText(logicPropertyMap, property));
}

SkinElementTimingFunction KlvConfigSkinElementLogic::transitionTimingFunction() const
{
    // The default keyword comes from the map itself, as filled at start-up.
    const QString def = zvMapText(timingFunctionMap, TimingFunctionEase);
    return readKeyword("transitiontimingfunction", timingFunctionMap, readValueString("transitiontimingfunction", def),
                       TimingFunctionEase);
}
void KlvConfigSkinElementLogic::setTransitionTimingFunction(SkinElementTimingFunction function)
{
    writeValueString("transitiontimingfunction", zvMapText(timingFunctionMap, function));
}

KlvConfigSkinElementLogicExpression *KlvConfigSkinElementLogic::addChildLogicExpression()
{
    auto *expression = appendChildElement(QStringLiteral("expression")).make<KlvConfigSkinElementLogicExpression>();
    expressions.append(expression);
    return expression;
}
