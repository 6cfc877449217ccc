/*
 * Holds the logic for one property of an element, or for the value of a variable, as an ordered
 * list of expressions that carry conditions. The block loads, saves, copies and compares this
 * tree, and collects the player events its conditions depend on. It belongs to an element or to a
 * variable, depending on the constructor used. The element is held weakly and can be gone, so
 * methods that need it check first.
 */
#include "skin/logic/skinelementlogicblock.h"

#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "skin/skinelement.h"

SkinElementLogicBlock::SkinElementLogicBlock(QSharedPointer<SkinElement> element, SkinElementLogicProperty property)
    : logicProperty(property)
    , element(element)
{
}

// The element reference stays empty here, which later checks such as those in supportsAdditiveMode
// have to allow for.
SkinElementLogicBlock::SkinElementLogicBlock(SkinVariable *variable)
    : logicProperty(LogicPropertyVariable)
    , variable(variable)
{
}

// Copies the expressions and conditions as new objects, so changing the copy leaves the source
// alone. The element or variable is the same as the source's, so the copy belongs to the same
// owner.
SkinElementLogicBlock::SkinElementLogicBlock(const SkinElementLogicBlock &other)
    : logicProperty(other.logicProperty)
    , transitionEnabled(other.transitionEnabled)
    , transitionTime(other.transitionTime)
    , transitionTimingFunction(other.transitionTimingFunction)
    , transitionDelay(other.transitionDelay)
    , additiveMode(other.additiveMode)
    , element(other.element)
    , variable(other.variable)
    , kept(other.kept)
{
    for (const QSharedPointer<SkinElementLogicExpression> &source : other.expressions) {
        // Created with this block, not the source's. The value, kept content and conditions are
        // then carried over one by one, so a new field of the expression has to be added here too.
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(this, logicProperty));
        expression->newValue = source->newValue;
        expression->kept = source->kept;
        for (const QSharedPointer<SkinElementLogicCondition> &condition : qAsConst(source->conditions))
            expression->conditions.append(
                QSharedPointer<SkinElementLogicCondition>(new SkinElementLogicCondition(*condition)));
        expressions.append(expression);
    }
}

SkinElementLogicBlock::~SkinElementLogicBlock() { expressions.clear(); }

void SkinElementLogicBlock::loadCfg(KlvConfigSkinElementLogic *node, bool keepUnknown)
{
    // Started before the first value is taken from the node and finished by keepInto at the end.
    SkinKeptXml::Reading reading(node, keepUnknown);
    // Has to come before the loop, because each expression is created with this property.
    logicProperty = node->logicProperty();
    transitionEnabled = node->transitionEnabled();
    transitionTime = node->transitionTime();
    transitionTimingFunction = node->transitionTimingFunction();
    transitionDelay = node->transitionDelay();
    additiveMode = node->additiveMode();
    for (KlvConfigSkinElementLogicExpression *expressionNode : qAsConst(node->expressions)) {
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(this, logicProperty));
        expression->loadCfg(expressionNode, true, keepUnknown);
        // Adds to the expressions already there, so the block should be new; a second load would
        // double the list.
        expressions.append(expression);
    }
    // The expression nodes are named here because the objects created above have already loaded
    // them.
    reading.keepInto(&kept, { QStringLiteral("expression") });
}

void SkinElementLogicBlock::saveCfg(KlvConfigSkinElementLogic *node) const
{
    node->setLogicProperty(logicProperty);
    node->setTransitionEnabled(transitionEnabled);
    node->setTransitionTime(transitionTime);
    node->setTransitionTimingFunction(transitionTimingFunction);
    node->setTransitionDelay(transitionDelay);
    node->setAdditiveMode(additiveMode);
    for (const QSharedPointer<SkinElementLogicExpression> &expression : expressions)
        expression->saveCfg(node->addChildLogicExpression(), true);
    // Comes after the block's own values and expressions have been written.
    kept.restoreInto(node);
}

// Compares settings and expressions by content and position, so the same two expressions in
// another order make the blocks unequal. The element, the variable and the kept content do not
// count, so blocks of two different elements can be equal.
bool SkinElementLogicBlock::operator==(const SkinElementLogicBlock &other) const
{
    if (logicProperty != other.logicProperty || transitionEnabled != other.transitionEnabled ||
        transitionTime != other.transitionTime || transitionTimingFunction != other.transitionTimingFunction ||
        transitionDelay != other.transitionDelay || additiveMode != other.additiveMode ||
        expressions.size() != other.expressions.size())
        return false;
    for (int i = 0; i < expressions.size(); ++i) {
        if (*expressions.at(i) != *other.expressions.at(i))
            return false;
    }
    return true;
}

// Looks up the pointer that already owns the expression. Wrapping the raw pointer in a new
// QSharedPointer would create a second owner and delete the object twice. Gives null when the
// expression is not in this block.
QSharedPointer<SkinElementLogicExpression>
SkinElementLogicBlock::getSkinElementLogicExpressionSPtr(SkinElementLogicExpression *expression) const
{
    for (const QSharedPointer<SkinElementLogicExpression> &candidate : expressions) {
        if (candidate.data() == expression)
            return candidate;
    }
    return QSharedPointer<SkinElementLogicExpression>();
}

// Stops at the first condition with the trigger; a block without conditions gives false.
bool SkinElementLogicBlock::usesTrigger(SkinElementLogicTrigger trigger) const
{
    for (const QSharedPointer<SkinElementLogicExpression> &expression : expressions) {
        for (const QSharedPointer<SkinElementLogicCondition> &condition : expression->conditions) {
            if (condition->logicTrigger == trigger)
                return true;
        }
    }
    return false;
}

namespace {

// Events of a trigger, variables aside.
void addTriggerEvents(SkinElementLogicTrigger trigger, QSet<int> *events)
{
    // Adds to the set, so triggers with a common event share one entry: pan, tilt and zoom
    // together give just PlayerEventPositionChanged. A trigger whose value depends on several
    // things adds an event for each.
    switch (trigger) {
    case LogicTriggerPlayerWidth:
    case LogicTriggerPlayerHeight:
    case LogicTriggerPlayerAspectRatio: events->insert(PlayerEventSizeChanged); break;
    case LogicTriggerFullscreen:
        // The state changes both ways, so entering and leaving both count.
        events->insert(PlayerEventFullscreenEnter);
        events->insert(PlayerEventFullscreenExit);
        break;
    case LogicTriggerMouseOver: events->insert(PlayerEventMouseOver); break;
    case LogicTriggerMouseDown: events->insert(PlayerEventMouseDown); break;
    case LogicTriggerMouseOverParent: events->insert(PlayerEventMouseOverParent); break;
    case LogicTriggerMouseDownParent: events->insert(PlayerEventMouseDownParent); break;
    case LogicTriggerPan:
    case LogicTriggerTilt:
    case LogicTriggerFov:
    case LogicTriggerColumn:
    case LogicTriggerRow:
    case LogicTriggerZoom: events->insert(PlayerEventPositionChanged); break;
    case LogicTriggerActive: events->insert(PlayerEventActive); break;
    case LogicTriggerLoading:
        events->insert(PlayerEventImagesReady);
        events->insert(PlayerEventConfigLoaded);
        break;
    case LogicTriggerLoadingTiles:
        events->insert(PlayerEventTilesReady);
        events->insert(PlayerEventTilesRequested);
        break;
    case LogicTriggerVisited:
        events->insert(PlayerEventChangeNode);
        events->insert(PlayerEventChangeVisitedNodes);
        break;
    case LogicTriggerTags:
    case LogicTriggerNodeId:
    case LogicTriggerNodeOnFloorplan: events->insert(PlayerEventChangeNode); break;
    case LogicTriggerViewMode:
        events->insert(PlayerEventChangeNode);
        events->insert(PlayerEventViewModeChanged);
        break;
    case LogicTriggerViewState:
    case LogicTriggerState:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventViewStateChanged);
        break;
    case LogicTriggerPolyMode:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventPolyModeChanged);
        break;
    case LogicTriggerAutorotating:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventAutorotateChanged);
        break;
    case LogicTriggerProjection: events->insert(PlayerEventProjectionChanged); break;
    case LogicTriggerGyroAvailable:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventGyroAvailable);
        break;
    case LogicTriggerGyro:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventGyroChanged);
        break;
    case LogicTriggerPlaceholder:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventChangeNode);
        events->insert(PlayerEventActiveHotspotChanged);
        break;
    case LogicTriggerClonerCount:
    case LogicTriggerClonerTag:
    case LogicTriggerClonerTitle:
    case LogicTriggerClonerIndex:
    case LogicTriggerClonerDescription: events->insert(PlayerEventClonerChanged); break;
    case LogicTriggerVrAvailable:
    case LogicTriggerVrActive: events->insert(PlayerEventVrChanged); break;
    case LogicTriggerHasTouch:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventHasTouch);
        break;
    case LogicTriggerHotspotXPos:
    case LogicTriggerHotspotYPos:
    case LogicTriggerHotspotMargin: events->insert(PlayerEventHotspotsUpdated); break;
    case LogicTriggerLanguage:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventLanguageChanged);
        break;
    case LogicTriggerSoundsPermitted:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventSoundsPermittedChanged);
        break;
    case LogicTriggerNumPointHotspots:
        events->insert(PlayerEventConfigLoaded);
        events->insert(PlayerEventChangeNode);
        break;
    default:
        // The remaining triggers up to 59 only change with a new configuration.
        if (int(trigger) >= 0 && int(trigger) <= 59)
            events->insert(PlayerEventConfigLoaded);
        break;
    }
}

} // namespace

QSet<int> SkinElementLogicBlock::getLogicBlockEventsList(QMap<int, QString> variableEvents) const
{
    QSet<int> events;
    const QSharedPointer<SkinElement> owner = element.toStrongRef();
    const QSharedPointer<Skin> skin = owner ? owner->skin.toStrongRef() : QSharedPointer<Skin>();
    for (const QSharedPointer<SkinElementLogicExpression> &expression : expressions) {
        for (const QSharedPointer<SkinElementLogicCondition> &condition : expression->conditions) {
            if (condition->logicTrigger != LogicTriggerVariable) {
                addTriggerEvents(condition->logicTrigger, &events);
                continue;
            }
            events.insert(PlayerEventConfigLoaded);
            events.insert(PlayerEventChangeNode);
            // key() searches the map from name to number and gives 0 when the variable is not
            // listed. With 101 mapped to a hotspot variable that the skin knows, the condition
            // adds 101 and the three events named here.
            events.insert(variableEvents.key(condition->variableName, 0));
            // Without a living element and skin the variable's type is unknown, and the hotspot
            // event is left out.
            const SkinVariable *variable = skin ? skin->findVariable(condition->variableName) : nullptr;
            if (variable && variable->propertyType == VariablePropertyTypeHotspot)
                events.insert(PlayerEventActiveHotspotChanged);
        }
    }
    return events;
}

// Tells whether the property can be used in additive mode. Position and size qualify only if
// neither direction uses CSS: an element with a CSS height and a plain width is refused for size.
bool SkinElementLogicBlock::supportsAdditiveMode() const
{
    const QSharedPointer<SkinElement> owner = element.toStrongRef();
    switch (logicProperty) {
    case LogicPropertyPosition: return owner && !owner->useXPosCSS() && !owner->useYPosCSS();
    case LogicPropertySize: {
        // The cast gives null for a missing owner as well as for an element that is not resizable,
        // so one test covers both.
        const auto *resizable = dynamic_cast<const SkinElementResizable *>(owner.data());
        return resizable && !resizable->useWidthCSS && !resizable->useHeightCSS;
    }
    case LogicPropertyAngle: return true;
    // Needs a variable, of a type other than boolean.
    case LogicPropertyVariable: return variable && variable->type != VariableTypeBoolean;
    default: return false;
    }
}
