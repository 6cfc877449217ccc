#include "config/klvconfigskinelementlogicexpression.h"

#include "config/klvconfigskinelementlogiccondition.h"

#include <QDomDocument>

KlvConfigSkinElementLogicExpression::KlvConfigSkinElementLogicExpression(QDomNode node)
    : ZvConfigNode(node)
{
    createCfgChilds();
}

KlvConfigSkinElementLogicExpression::KlvConfigSkinElementLogicExpression(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
    createCfgChilds();
}

KlvConfigSkinElementLogicExpression::~KlvConfigSkinElementLogicExpression() { deleteCfgChilds(); }

void KlvConfigSkinElementLogicExpression::deleteCfgChilds()
{
    qDeleteAll(conditions);
    conditions.clear();
}

void KlvConfigSkinElementLogicExpression::createCfgChilds()
{
    forEachChildElement([this](const ChildElement &child) {
        if (child.tag == QLatin1String("condition"))
            conditions.append(child.make<KlvConfigSkinElementLogicCondition>());
    });
}

QString KlvConfigSkinElementLogicExpression::newValue() const { return readValueString("newvalue", QString()); }
void KlvConfigSkinElementLogicExpression::setNewValue(const QString &value) { writeValueString("newvalue", value); }

KlvConfigSkinElementLogicCondition *KlvConfigSkinElementLogicExpression::addChildLogicCondition()
{
    auto *condition = appendChildElement(QStringLiteral("condition")).make<KlvConfigSkinElementLogicCondition>();
    conditions.append(condition);
    return condition;
}
