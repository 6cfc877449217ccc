#pragma once

#include "config/zvlogicvocabulary.h"
#include "config/zvvariablevocabulary.h"
#include "skin/skinkeptxml.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QWeakPointer>

class KlvConfigSkinElementLogic;
class SkinElement;
class SkinElementLogicExpression;
class SkinVariable;

// Drives one property of an element (or a variable's value) by expressions
// whose conditions test the player and the skin.
class SkinElementLogicBlock
{
public:
    SkinElementLogicBlock(QSharedPointer<SkinElement> element, SkinElementLogicProperty property);
    explicit SkinElementLogicBlock(SkinVariable *variable);
    // Deep copy: the copy shares no expression or condition.
    SkinElementLogicBlock(const SkinElementLogicBlock &other);
    SkinElementLogicBlock &operator=(const SkinElementLogicBlock &) = delete;
    ~SkinElementLogicBlock();

    // keepUnknown: what the reader does not know of the records is kept (a file being opened).
    void loadCfg(KlvConfigSkinElementLogic *node, bool keepUnknown = false);
    void saveCfg(KlvConfigSkinElementLogic *node) const;

    // Compares the settings and the expressions, not the owner.
    bool operator==(const SkinElementLogicBlock &other) const;
    bool operator!=(const SkinElementLogicBlock &other) const { return !(*this == other); }

    QSharedPointer<SkinElementLogicExpression>
    getSkinElementLogicExpressionSPtr(SkinElementLogicExpression *expression) const;

    // Whether some condition of some expression tests the trigger.
    bool usesTrigger(SkinElementLogicTrigger trigger) const;
    // The player events (and variable-event numbers, keys of variableEvents) on which
    // the generated script evaluates the block again.
    QSet<int> getLogicBlockEventsList(QMap<int, QString> variableEvents) const;
    // Whether the logic editor offers additive mode for this block.
    bool supportsAdditiveMode() const;

    SkinElementLogicProperty logicProperty = LogicPropertyPosition;
    bool transitionEnabled = false;
    int transitionTime = 1000;
    SkinElementTimingFunction transitionTimingFunction = TimingFunctionEase;
    int transitionDelay = 0;
    bool additiveMode = false;
    QList<QSharedPointer<SkinElementLogicExpression>> expressions;
    // Owner: an element (weak: it holds its blocks), or a variable.
    QWeakPointer<SkinElement> element;
    SkinVariable *variable = nullptr;
    SkinKeptXml kept;
};
