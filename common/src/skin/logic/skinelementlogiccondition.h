#pragma once

#include "config/zvlogicvocabulary.h"
#include "skin/skinkeptxml.h"

#include <QSharedPointer>
#include <QString>

class KlvConfigSkinElementLogicCondition;
class SkinElementLogicExpression;

// Compares one trigger with a value; joined to the next condition by its operator.
class SkinElementLogicCondition
{
public:
    explicit SkinElementLogicCondition(QSharedPointer<SkinElementLogicExpression> expression = {});

    // keepUnknown: what the reader does not know of the record is kept (a file being opened).
    void loadCfg(KlvConfigSkinElementLogicCondition *node, bool keepUnknown = false);
    void saveCfg(KlvConfigSkinElementLogicCondition *node) const;

    // The placeholder name does not take part.
    bool operator==(const SkinElementLogicCondition &other) const;
    bool operator!=(const SkinElementLogicCondition &other) const { return !(*this == other); }

    SkinElementLogicTrigger logicTrigger = LogicTriggerPlayerWidth;
    SkinElementLogicComparison logicComparison = LogicComparisonEqual;
    QString compareValue = QStringLiteral("0");
    SkinElementLogicOperator logicOperator = LogicOperatorAnd;
    QString variableName;
    QString placeholderName;
    SkinKeptXml kept;
};
