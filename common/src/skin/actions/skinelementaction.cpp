/*
 * Carries an element's action between its config record and plain fields, in both directions.
 * Loading also builds one filter expression per child record, and saving writes each back as a new
 * child in list order. What the reader did not know of the record travels in kept, filled at the
 * end of loading and put back at the end of saving.
 */
#include "skin/actions/skinelementaction.h"

#include "config/klvconfigskinelementaction.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/skinelement.h"

SkinElementAction::SkinElementAction(QSharedPointer<SkinElement> element)
    : element(element)
{
}

void SkinElementAction::loadCfg(KlvConfigSkinElementAction *node, bool keepUnknown)
{
    // Created before the first getter and used again after the last child, so it spans the whole
    // reading of the record.
    SkinKeptXml::Reading reading(node, keepUnknown);
    actionSource = node->actionSource();
    actionType = node->actionType();
    actionValue = node->actionValue();
    actionValue2 = node->actionValue2();
    actionTarget = node->actionTarget();
    actionTransitionTime = node->actionTransitionTime();
    actionTransitionTimingFunction = node->actionTransitionTimingFunction();
    actionTransitionDelay = node->actionTransitionDelay();
    actionVariableName = node->actionVariableName();
    // Null when the element is already gone; the expressions are then created with a null owner.
    const QSharedPointer<SkinElement> owner = element.toStrongRef();
    for (KlvConfigSkinElementLogicExpression *expressionNode : qAsConst(node->filterExpressions)) {
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(&filterExpressions, owner));
        expression->loadCfg(expressionNode, false, keepUnknown);
        filterExpressions.append(expression);
    }
    reading.keepInto(&kept, { QStringLiteral("filterexpression") });
}

void SkinElementAction::saveCfg(KlvConfigSkinElementAction *node) const
{
    node->setActionSource(actionSource);
    node->setActionType(actionType);
    node->setActionValue(actionValue);
    node->setActionValue2(actionValue2);
    node->setActionTarget(actionTarget);
    node->setActionTransitionTime(actionTransitionTime);
    node->setActionTransitionTimingFunction(actionTransitionTimingFunction);
    node->setActionTransitionDelay(actionTransitionDelay);
    node->setActionVariableName(actionVariableName);
    for (const QSharedPointer<SkinElementLogicExpression> &expression : filterExpressions)
        expression->saveCfg(node->addChildFilterExpression(), false);
    // Runs last, when the record already has its fields and filter children.
    kept.restoreInto(node);
}
