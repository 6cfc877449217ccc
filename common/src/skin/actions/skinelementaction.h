#pragma once

#include "config/zvactionvocabulary.h"
#include "config/zvvariablevocabulary.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class KlvConfigSkinElementAction;
class SkinElement;
class SkinElementLogicExpression;

// One reaction of an element to an event. Copies share the filter expressions.
class SkinElementAction
{
public:
    explicit SkinElementAction(QSharedPointer<SkinElement> element);

    void loadCfg(KlvConfigSkinElementAction *node);
    void saveCfg(KlvConfigSkinElementAction *node) const;

    SkinElementActionType actionType = ActionTypeNone;
    SkinElementActionSource actionSource = ActionSourceNone;
    QString actionValue;
    QString actionValue2;
    QString actionTarget;
    int actionTransitionTime = -1;
    SkinElementTimingFunction actionTransitionTimingFunction = TimingFunctionEaseOut;
    int actionTransitionDelay = 0;
    // Run the action only when one of these holds (none: always).
    QList<QSharedPointer<SkinElementLogicExpression>> filterExpressions;
    QString actionVariableName;
    // The owning element (weak: the element holds its actions).
    QWeakPointer<SkinElement> element;
};
