#pragma once

#include "config/zvactionvocabulary.h"
#include "config/zvvariablevocabulary.h"
#include "skin/skinkeptxml.h"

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

    // keepUnknown: what the reader does not know of the records is kept (a file being opened).
    void loadCfg(KlvConfigSkinElementAction *node, bool keepUnknown = false);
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
    SkinKeptXml kept;
};
