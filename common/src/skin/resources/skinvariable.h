#pragma once

#include "config/zvvariablevocabulary.h"
#include "skin/skinkeptxml.h"

#include <QSharedPointer>
#include <QString>

class KlvConfigSkinVariable;
class SkinElementLogicBlock;

// A named value of the skin, optionally computed by a logic block.
class SkinVariable
{
public:
    SkinVariable();

    void save(KlvConfigSkinVariable *node) const;
    // keepUnknown: what the reader does not know of the record is kept (a file being opened).
    void load(KlvConfigSkinVariable *node, bool keepUnknown = false);

    QString name;
    SkinVariableType type = VariableTypeNumber;
    QString initValue = QStringLiteral("0");
    QString description;
    SkinVariablePropertyType propertyType = VariablePropertyTypeNone;
    bool expose = false;
    QSharedPointer<SkinElementLogicBlock> logicBlock;
    SkinKeptXml kept;
};
