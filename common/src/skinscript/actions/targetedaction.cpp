/*
 * Turns one action aimed at a skin element into lines of script for one code scope. lines() calls
 * prepare() first, which evaluates the values, finds the target and stores its script reference;
 * the writers for geometry, appearance and media then read those members and append to m_leading
 * and m_body. lines() joins the two lists, or wraps them in a loop when the target is a pattern.
 * The lists are filled by appending and are not cleared, so an object serves a single call of
 * lines().
 */
#include "skinscript/actions/targetedaction.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/actions/playeractioncode.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skinscriptmodel.h"
#include "skinscript/zvskinscriptlog.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <QDebug>

namespace {

// The range test depends on the order of the enum: a type inserted between the two ends counts as
// media. lines() lets media types through without a resolved target.
bool isMediaType(int type)
{
    return (type >= ActionTypePlaySound && type <= ActionTypeMediaSpeed) || type == ActionTypePlayStopSound;
}

// Types whose value is a pair such as 10/20 or names an element to take the pair from. Only for
// these does prepare() fill m_x and m_y.
bool usesPositionTexts(int type)
{
    return (type >= ActionTypeSetPosition && type <= ActionTypeChangeRelativePosition) || type == ActionTypeScrollBy ||
           type == ActionTypeSetSize || type == ActionTypeChangeSize;
}

bool isScaleType(int type) { return type >= ActionTypeSetScale && type <= ActionTypeToggleScale; }

bool isAlphaType(int type) { return type >= ActionTypeSetAlpha && type <= ActionTypeToggleAlpha; }

// A part that parses as an integer is written back as a plain number; any other text is kept as a
// script expression to be worked out at run time.
QString positionText(const QString &part)
{
    bool ok = false;
    const int value = strToInt(part, &ok);
    return ok ? QString::number(value) : part;
}

} // namespace

TargetedAction::TargetedAction(JavaScriptSkinBase *scope, QSharedPointer<SkinElementAction> action,
                               QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot)
    : m_scope(scope)
    , m_action(std::move(action))
    , m_element(std::move(element))
    , m_scopeRoot(std::move(scopeRoot))
{
}

// Tries the nearest scope first: a child of scopeRoot gives me._id, a child of the skin root gives
// skin._id, and a target two cloners further out gives me.parentScope.parentScope._id.
QString TargetedAction::elementReference(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &scopeRoot,
                                         const QSharedPointer<SkinElement> &target)
{
    if (!scope || !target)
        return QString();
    const QString id = target->uid;
    if (scopeRoot && scopeRoot->testRegularChild(target))
        return QStringLiteral("me._") + id;
    // Reached only when the target lies below scopeRoot without being a regular child. It has no
    // fixed reference from here, so the search ends instead of going on to the outer scopes.
    if (scopeRoot && scopeRoot->findElement(target)) {
        qCWarning(zvSkinScriptLog, "Target is in a cloner/hotspot so it cannot be directly accessible!!!!");
        return QString();
    }
    const QSharedPointer<Skin> skin = scope->getSkin();
    if (skin && skin->root && skin->root->testRegularChild(target))
        return QStringLiteral("skin._") + id;
    if (scope->scopeKind != JavaScriptSkinBase::CloneClass || !scopeRoot)
        return QString();
    // Outward through the cloners around this one: each hop is one parent scope further.
    QString hops;
    QSharedPointer<SkinElement> current = scopeRoot->parent.toStrongRef();
    while (current) {
        hops += QStringLiteral(".parentScope");
        // The parent can itself be the cloner, so it is tested before its ancestors are searched.
        const QSharedPointer<SkinElement> cloner =
            SkinScriptModel::isCloner(current.data()) ? current : current->findParentOfType<SkinElementCloner>();
        if (!cloner)
            break;
        if (cloner->testRegularChild(target))
            return QStringLiteral("me") + hops + QStringLiteral("._") + id;
        // Going on above the cloner just tested keeps one .parentScope per cloner; a null parent
        // ends the loop.
        current = cloner->parent.toStrongRef();
    }
    return QString();
}

// Must run before any writer and needs a non-null scope, action and element, which lines() checks.
void TargetedAction::prepare()
{
    const SkinElementAction &action = *m_action;
    m_value = evaluateActionText(m_scope, action.actionValue, true);
    m_value2 = evaluateActionText(m_scope, action.actionValue2, true);
    m_targetString = evaluateActionText(m_scope, action.actionTarget, false);
    m_valueNumber = strToFloat(m_value);
    // The raw value is split before evaluation, so each part becomes an expression of its own.
    // split() keeps empty parts, so m_parts has at least one entry and at(0) further down is
    // valid.
    for (const QString &part : action.actionValue.split(QLatin1Char('/')))
        m_parts << evaluateActionText(m_scope, part, true);

    const QString &target = action.actionTarget;
    m_pattern = target.startsWith(QLatin1Char('%')) || target.startsWith(QLatin1Char('#'));
    if (m_pattern) {
        // This one element stands for the pattern wherever a writer needs a class or a designed
        // value. The elements to change are looked up by the script at run time, and "e" must
        // match the loop variable that lines() declares.
        m_target = m_element->findTargetElement(target.mid(1), target.startsWith(QLatin1Char('#')));
        m_reference = QStringLiteral("e");
    } else if (!target.isEmpty()) {
        // An element can be found and still have an empty reference when the scope cannot reach
        // it; lines() then writes nothing, except for media types.
        m_target = m_element->findTargetElement(target, false);
        m_reference = elementReference(m_scope, m_scopeRoot, m_target);
    }

    const int type = action.actionType;
    if (usesPositionTexts(type)) {
        // A single value that names an element takes that element's position, with any fraction
        // cut off by the cast. If it names none, m_x and m_y stay empty, which the writers use as
        // the sign that there are no coordinates.
        if (m_parts.size() >= 2) {
            m_x = positionText(m_parts.at(0));
            m_y = positionText(m_parts.at(1));
        } else if (const QSharedPointer<SkinElement> named = m_element->findTargetElement(action.actionValue, false)) {
            m_x = QString::number(qint64(named->dx()));
            m_y = QString::number(qint64(named->dy()));
        }
    }
    if (isScaleType(type)) {
        // A named element lends its own scale. Otherwise parts 2 and 0.5 scale x by 2 and y by
        // 0.5, while a single part serves both axes.
        if (const QSharedPointer<SkinElement> named = m_element->findTargetElement(action.actionValue, false)) {
            m_scaleX = named->scaleX;
            m_scaleY = named->scaleY;
        } else {
            m_scaleX = strToFloat(m_parts.at(0));
            m_scaleY = m_parts.size() >= 2 ? strToFloat(m_parts.at(1)) : m_scaleX;
        }
    }
    m_alpha = isAlphaType(type) ? strToFloat(action.actionValue) : 1.0;
}

QStringList TargetedAction::transitionLines(const QString &reference, const QString &defaultDuration) const
{
    // A time of -1 selects the default duration; 0 is a real setting and gives 0ms.
    const SkinElementAction &action = *m_action;
    const QString duration =
        action.actionTransitionTime == -1 ? defaultDuration : QStringLiteral("%1ms").arg(action.actionTransitionTime);
    return addTransition(reference, duration, timingFunctionCss.value(action.actionTransitionTimingFunction),
                         QStringLiteral("%1ms").arg(action.actionTransitionDelay));
}

QStringList TargetedAction::lines()
{
    if (!m_scope || !m_action || !m_element)
        return {};
    prepare();
    const int type = m_action->actionType;
    // Past this point the writers for geometry and appearance can use m_target without a null
    // check. media() can still be called with a null target and an empty reference.
    if (!isMediaType(type) && (m_reference.isEmpty() || !m_target))
        return {};
    switch (type) {
    case ActionTypeSetPosition:
    case ActionTypeChangePosition:
    case ActionTypeTogglePosition:
    case ActionTypeSetRelativePosition:
    case ActionTypeChangeRelativePosition:
    case ActionTypeScrollIntoView:
    case ActionTypeSetRotation:
    case ActionTypeChangeRotation:
    case ActionTypeToggleRotation:
    case ActionTypeSetScale:
    case ActionTypeChangeScale:
    case ActionTypeToggleScale:
    case ActionTypeScrollBy:
    case ActionTypeSetSize:
    case ActionTypeChangeSize:
    case ActionTypeSetZIndex: geometry(); break;
    case ActionTypeSetAlpha:
    case ActionTypeChangeAlpha:
    case ActionTypeToggleAlpha:
    case ActionTypeHide:
    case ActionTypeShow:
    case ActionTypeToggleVisible:
    case ActionTypeTriggerClick:
    case ActionTypeSetText:
    case ActionTypeAdd:
    case ActionTypeRemove: appearance(); break;
    case ActionTypePlaySound:
    case ActionTypeStopSound:
    case ActionTypePauseSound:
    case ActionTypePlayPauseSound:
    case ActionTypeActivateSound:
    case ActionTypeSeekSound:
    case ActionTypeMediaVisibility:
    case ActionTypeMediaSpeed:
    case ActionTypePlayStopSound: media(); break;
    default: break;
    }
    if (m_nothing)
        return {};
    // m_leading goes inside the loop because it reads the flag of the current element, which
    // differs from one element to the next. pop() shortens the list on each turn, so the loop
    // ends, and it handles the elements from last to first.
    if (m_pattern && m_target) {
        QStringList loop;
        loop << QStringLiteral("var list=me.findElements(\"%1\",%2);")
                    .arg(encodeJson(m_action->actionTarget.mid(1)), m_action->actionTarget.startsWith(QLatin1Char('#'))
                                                                        ? QStringLiteral("true")
                                                                        : QStringLiteral("false"))
             << QStringLiteral("while(list.length>0) {") << QStringLiteral("\tvar e=list.pop();")
             << srcIntend(m_leading, 1) << srcIntend(m_body, 1) << QStringLiteral("}");
        return loop;
    }
    return m_leading + m_body;
}
