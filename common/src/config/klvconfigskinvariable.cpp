#include "config/klvconfigskinvariable.h"

#include "config/klvconfigskinelementlogic.h"
#include "config/zvkeywordlookup.h"

#include <QDomDocument>

KlvConfigSkinVariable::KlvConfigSkinVariable(QDomNode node)
    : ZvConfigNode(node)
{
    makeLogicBlock();
}

KlvConfigSkinVariable::KlvConfigSkinVariable(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
    makeLogicBlock();
}

void KlvConfigSkinVariable::makeLogicBlock()
{
    // With several blocks the last one counts.
    ChildElement last;
    bool found = false;
    forEachChildElement([&](const ChildElement &child) {
        if (child.tag == QLatin1String("logicblock")) {
            last = child;
            found = true;
        }
    });
    if (found)
        logicBlock = last.make<KlvConfigSkinElementLogic>();
}

KlvConfigSkinVariable::~KlvConfigSkinVariable()
{
    delete logicBlock;
    qDeleteAll(m_removed);
}

QString KlvConfigSkinVariable::name() const { return readValueString("name", QString()); }
void KlvConfigSkinVariable::setName(const QString &name) { writeValueString("name", name); }

QString KlvConfigSkinVariable::initValue() const { return readValueString("initvalue", QString()); }
void KlvConfigSkinVariable::setInitValue(const QString &initValue) { writeValueString("initvalue", initValue); }

QString KlvConfigSkinVariable::description() const { return readValueString("description", QString()); }
void KlvConfigSkinVariable::setDescription(const QString &description) { writeValueString("description", description); }

bool KlvConfigSkinVariable::expose() const { return readValueInteger("expose", 0) != 0; }
void KlvConfigSkinVariable::setExpose(bool expose) { writeValueInteger("expose", expose ? 1 : 0); }

SkinVariableType KlvConfigSkinVariable::type() const
{
    return readKeyword("type", variableTypeMap, readValueString("type", QStringLiteral("number")), VariableTypeNumber);
}

void KlvConfigSkinVariable::setType(SkinVariableType type)
{
    writeValueString("type", zvMapText(variableTypeMap, type));
}

SkinVariablePropertyType KlvConfigSkinVariable::propertyType() const
{
    return readKeyword("propertytype", variablePropertyTypeMap, readValueString("propertytype", QStringLiteral("none")),
                       VariablePropertyTypeUserData);
}

void KlvConfigSkinVariable::setPropertyType(SkinVariablePropertyType type)
{
    writeValueString("propertytype", zvMapText(variablePropertyTypeMap, type));
}

KlvConfigSkinElementLogic *KlvConfigSkinVariable::addLogicBlock()
{
    // A block still held would otherwise be lost; keep it with the removed ones.
    if (logicBlock)
        m_removed.append(logicBlock);
    logicBlock = appendChildElement(QStringLiteral("logicblock")).make<KlvConfigSkinElementLogic>();
    return logicBlock;
}

void KlvConfigSkinVariable::removeLogicBlock()
{
    if (!logicBlock)
        return;
    removeChildNode(logicBlock);
    m_removed.append(logicBlock);
    logicBlock = nullptr;
}
