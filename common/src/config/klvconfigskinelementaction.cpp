#include "config/klvconfigskinelementaction.h"

#include "config/klvconfigskinelementlogicexpression.h"
#include "config/zvkeywordlookup.h"

#include <QDomDocument>

KlvConfigSkinElementAction::KlvConfigSkinElementAction(QDomNode node)
    : ZvConfigNode(node)
{
    createCfgChilds();
}

KlvConfigSkinElementAction::KlvConfigSkinElementAction(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
    createCfgChilds();
}

KlvConfigSkinElementAction::~KlvConfigSkinElementAction() { deleteCfgChilds(); }

void KlvConfigSkinElementAction::deleteCfgChilds()
{
    qDeleteAll(filterExpressions);
    filterExpressions.clear();
}

void KlvConfigSkinElementAction::createCfgChilds()
{
    forEachChildElement([this](const ChildElement &child) {
        if (child.tag == QLatin1String("filterexpression"))
            filterExpressions.append(child.make<KlvConfigSkinElementLogicExpression>());
    });
}

QString KlvConfigSkinElementAction::actionValue() const { return readValueString("actionvalue", QString()); }
void KlvConfigSkinElementAction::setActionValue(const QString &value) { writeValueString("actionvalue", value); }

QString KlvConfigSkinElementAction::actionValue2() const { return readValueString("actionvalue2", QString()); }
void KlvConfigSkinElementAction::setActionValue2(const QString &value) { writeValueString("actionvalue2", value); }

QString KlvConfigSkinElementAction::actionTarget() const { return readValueString("actiontarget", QString()); }
void KlvConfigSkinElementAction::setActionTarget(const QString &target) { writeValueString("actiontarget", target); }

int KlvConfigSkinElementAction::actionTransitionTime() const { return readValueInteger("actiontransitiontime", -1); }
void KlvConfigSkinElementAction::setActionTransitionTime(int time) { writeValueInteger("actiontransitiontime", time); }

int KlvConfigSkinElementAction::actionTransitionDelay() const { return readValueInteger("actiontransitiondelay", 0); }
void KlvConfigSkinElementAction::setActionTransitionDelay(int delay)
{
    writeValueInteger("actiontransitiondelay", delay);
}

QString KlvConfigSkinElementAction::actionVariableName() const
{
    return readValueString("actionvariablename", QString());
}
void KlvConfigSkinElementAction::setActionVariableName(const QString &name)
{
    writeValueString("actionvariablename", name);
}

SkinElementActionType KlvConfigSkinElementAction::actionType() const
{
    return readKeyword("type", actionTypeMap, readValueString("type", QStringLiteral("none")), ActionTypeNone);
}
void KlvConfigSkinElementAction::setActionType(SkinElementActionType type)
{
    writeValueString("type", zvMapText(actionTypeMap, type));
}

SkinElementActionSource KlvConfigSkinElementAction::actionSource() const
{
    QString text = readValueString("source", QStringLiteral("none"));
    if (text == QLatin1String("dectivate"))
        text = QStringLiteral("deactivate");
    return readKeyword("source", actionSourceMap, text, ActionSourceNone);
}
void KlvConfigSkinElementAction::setActionSource(SkinElementActionSource source)
{
    writeValueString("source", zvMapText(actionSourceMap, source));
}

SkinElementTimingFunction KlvConfigSkinElementAction::actionTransitionTimingFunction() const
{
    // The default keyword comes from the map itself, as filled at start-up.
    const QString def = zvMapText(timingFunctionMap, TimingFunctionEaseOut);
    return readKeyword("actiontransitiontimingfunction", timingFunctionMap,
                       readValueString("actiontransitiontimingfunction", def), TimingFunctionEaseOut);
}
void KlvConfigSkinElementAction::setActionTransitionTimingFunction(SkinElementTimingFunction function)
{
    writeValueString("actiontransitiontimingfunction", zvMapText(timingFunctionMap, function));
}

KlvConfigSkinElementLogicExpression *KlvConfigSkinElementAction::addChildFilterExpression()
{
    auto *expression =
        appendChildElement(QStringLiteral("filterexpression")).make<KlvConfigSkinElementLogicExpression>();
    filterExpressions.append(expression);
    return expression;
}
