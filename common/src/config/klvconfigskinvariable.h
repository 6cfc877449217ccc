#pragma once

#include "config/zvconfignode.h"
#include "config/zvvariablevocabulary.h"

class KlvConfigSkinElementLogic;

// A skin variable with its optional logic block.
class KlvConfigSkinVariable : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString initValue READ initValue WRITE setInitValue)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(bool expose READ expose WRITE setExpose)
public:
    explicit KlvConfigSkinVariable(QDomNode node);
    explicit KlvConfigSkinVariable(ZvXmlNode *xml);
    ~KlvConfigSkinVariable() override;

    QString name() const;
    void setName(const QString &name);
    QString initValue() const;
    void setInitValue(const QString &initValue);
    QString description() const;
    void setDescription(const QString &description);
    // Offered as a skin parameter in an output's skin configuration.
    bool expose() const;
    void setExpose(bool expose);

    SkinVariableType type() const;
    void setType(SkinVariableType type);
    // Missing reads as "none" (3); an unknown keyword as "userdata" (0).
    SkinVariablePropertyType propertyType() const;
    void setPropertyType(SkinVariablePropertyType type);

    // Call only while no logic block is held.
    KlvConfigSkinElementLogic *addLogicBlock();
    // Takes the block's element out of the variable; the node object stays
    // owned (and readable) until the variable is destroyed.
    void removeLogicBlock();

    KlvConfigSkinElementLogic *logicBlock = nullptr;

private:
    void makeLogicBlock();
    QList<KlvConfigSkinElementLogic *> m_removed;
};
