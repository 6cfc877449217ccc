#include "config/klvconfigskinelementlogicexpression.h"

#include "config/klvconfigskinelementlogiccondition.h"

#include <QDomDocument>

KlvConfigSkinElementLogicExpression::KlvConfigSkinElementLogicExpression(QDomNode node)
    : ZvConfigNode(node)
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
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("condition"))
            conditions.append(new KlvConfigSkinElementLogicCondition(child));
    }
}

QString KlvConfigSkinElementLogicExpression::newValue() const { return readValueString("newvalue", QString()); }
void KlvConfigSkinElementLogicExpression::setNewValue(const QString &value) { writeValueString("newvalue", value); }

KlvConfigSkinElementLogicCondition *KlvConfigSkinElementLogicExpression::addChildLogicCondition()
{
    QDomElement element = node.ownerDocument().createElement(QStringLiteral("condition"));
    auto *condition = new KlvConfigSkinElementLogicCondition(element);
    conditions.append(condition);
    node.appendChild(element);
    return condition;
}
