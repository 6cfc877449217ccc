#pragma once

#include "config/zvlogicvocabulary.h"
#include "skin/skinkeptxml.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class KlvConfigSkinElementLogicExpression;
class SkinElement;
class SkinElementLogicBlock;
class SkinElementLogicCondition;

// A new value and the conditions under which it applies; in an action's filter
// it belongs to no block and carries no value.
class SkinElementLogicExpression
{
public:
    // The new value starts as the current value of the property on the block's element
    // (or variable), in the block's text form.
    SkinElementLogicExpression(SkinElementLogicBlock *block, SkinElementLogicProperty property);
    SkinElementLogicExpression(QList<QSharedPointer<SkinElementLogicExpression>> *list,
                               QSharedPointer<SkinElement> element);
    // Same owners, copied conditions, empty new value.
    SkinElementLogicExpression(const SkinElementLogicExpression &other);
    SkinElementLogicExpression &operator=(const SkinElementLogicExpression &) = delete;
    ~SkinElementLogicExpression();

    bool operator==(const SkinElementLogicExpression &other) const;
    bool operator!=(const SkinElementLogicExpression &other) const { return !(*this == other); }

    // Reads and writes the conditions (and the new value, when withValue is set); keepUnknown
    // keeps what the reader does not know of the records (a file being opened).
    void loadCfg(KlvConfigSkinElementLogicExpression *node, bool withValue, bool keepUnknown = false);
    void loadConditions(KlvConfigSkinElementLogicExpression *node, bool keepUnknown = false);
    void saveCfg(KlvConfigSkinElementLogicExpression *node, bool withValue) const;

    // Takes the condition at index (a valid position) out of the list.
    void removeCondition(int index);

    // The current value of property for block, as a logic value text.
    static QString defaultValue(const SkinElementLogicBlock *block, SkinElementLogicProperty property);

    QString newValue;
    QList<QSharedPointer<SkinElementLogicCondition>> conditions;
    SkinElementLogicBlock *ownerBlock = nullptr;
    QList<QSharedPointer<SkinElementLogicExpression>> *ownerList = nullptr;
    QWeakPointer<SkinElement> element;
    SkinKeptXml kept;
};
