/*
 * Writes the VR script lines for one skin action that works on a target element or on a sound.
 * vrTargetedActionLines checks its arguments and makes a VrTargetedAction for that single call.
 * Its prepare step evaluates the action's texts and finds the target, and write then turns the
 * action type into statements, which it sorts into those that run once and those that run for each
 * target. Finally lines() returns them in sequence for a single target, or wraps them in a loop
 * over me.findElements when the target begins with % or #. The order is fixed, since write reads
 * what prepare has stored.
 */
#include "vrskin/vrskintargetedaction.h"

#include "vrskin/vrskinbase.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/actions/playeractioncode.h"
#include "skinscript/actions/targetedaction.h"
#include "skinscript/skintext.h"

#include "config/zvactionvocabulary.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

namespace {

// For values already known when the script is generated. Values that may hold variables go into
// the script as expressions instead, through m_value, m_x and m_y.
QString num(double value) { return QString::number(value, 'g', 6); }

// A part that reads as an integer is written as a bare number; anything else is kept, as it is
// already a script expression.
QString positionText(const QString &part)
{
    bool ok = false;
    const int value = strToInt(part, &ok);
    return ok ? QString::number(value) : part;
}

// A limit of the relative moves: the quotes of a plain text dropped when the rest is an integer.
QString limitText(const QString &part)
{
    // The part is expected with its quotes: "50" in quotes gives 50, while an expression whose
    // inside is no integer comes back whole.
    const QString inner = part.mid(1, part.size() - 2);
    bool ok = false;
    inner.toInt(&ok);
    return ok && part.size() >= 2 ? inner : part;
}

// Tells the actions that address a medium of the player by name and so need no target element. The
// range test depends on the order of the enum between ActionTypePlaySound and
// ActionTypeMediaSpeed; ActionTypePlayStopSound is tested separately.
bool isSoundType(int type)
{
    return (type >= ActionTypePlaySound && type <= ActionTypeMediaSpeed) || type == ActionTypePlayStopSound;
}

// Holds the working state for translating one action. An object is good for one call of lines(): a
// second one would append the parts and the statements again. Scope and action are not owned, so
// the caller must keep both alive until lines() has returned.
class VrTargetedAction
{
public:
    VrTargetedAction(VrSkinBase *scope, const QSharedPointer<SkinElementAction> &action,
                     const QSharedPointer<SkinElement> &source, const QSharedPointer<SkinElement> &scopeElement)
        : m_scope(scope)
        , m_action(*action)
        , m_source(source)
        , m_scopeElement(scopeElement)
    {
    }

    QStringList lines();

private:
    void prepare();
    void transition(SkinTransitionProperty property, const QString &valueLine);
    QString changeLine(SkinTransitionProperty property, const QString &value) const;
    QString moveXLine(const QString &offset) const;
    QString moveYLine(const QString &offset) const;
    QString scaleLine(double x, double y) const;
    QStringList showVideoLines() const;
    void write(int type);

    VrSkinBase *m_scope;
    // Refers into the shared pointer given to the constructor and does not extend the action's
    // life.
    const SkinElementAction &m_action;
    QSharedPointer<SkinElement> m_source;
    QSharedPointer<SkinElement> m_scopeElement;

    // The evaluated action value, inserted into the script as an expression.
    QString m_value;
    // The evaluated target text, used by the sound actions as the name of the medium.
    QString m_media;
    double m_number = 0;
    // The evaluated parts of the value between slashes, with commas turned into points. There is
    // at least one entry after prepare, because splitting an empty text still gives one empty
    // part.
    QStringList m_parts;
    // The element found at generation time. It decides which statements suit its kind and supplies
    // the resting angle, scale and opacity for the toggles; with a % or # target it stands in for
    // the whole list.
    QSharedPointer<SkinElement> m_target;
    // The script expression for the target object: a fixed reference, or the loop variable e for a
    // list.
    QString m_object;
    // The coordinates as script text. They stay empty if the value neither has two parts nor names
    // an element, and lines() then drops the position actions.
    QString m_x;
    QString m_y;
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_alpha = 1;
    // Statements that run once, ahead of the others; for a list they see its first element as e.
    QStringList m_once;
    // Statements that run for each target, written in terms of m_object.
    QStringList m_each;
};

// Reads all forms a value can take, whatever the action type, and leaves it to write to use the
// one that fits. Most of the results are therefore meaningless for a given type, such as a scale
// of a sound name, and are simply not used.
void VrTargetedAction::prepare()
{
    m_value = evaluateActionText(m_scope, m_action.actionValue, true);
    m_media = evaluateActionText(m_scope, m_action.actionTarget, false);
    m_number = strToFloat(m_value);
    // The raw value is split before its parts are evaluated, so a slash that comes out of an
    // evaluated text does not create a further part. The comma is replaced afterwards: "1,5"
    // becomes 1.5, as a comma inside an expression would mean something else to the script.
    for (const QString &part : m_action.actionValue.split(QLatin1Char('/')))
        m_parts << evaluateActionText(m_scope, part, true).replace(QLatin1Char(','), QLatin1Char('.'));

    const QString &target = m_action.actionTarget;
    // The first character only marks the kind of search and is cut off; # and % differ in the flag
    // passed along, and lines() hands the same flag to me.findElements so that both searches
    // agree.
    if (target.startsWith(QLatin1Char('%')) || target.startsWith(QLatin1Char('#'))) {
        m_object = QStringLiteral("e");
        m_target = m_source->findTargetElement(target.mid(1), target.startsWith(QLatin1Char('#')));
    } else if (!target.isEmpty()) {
        m_target = m_source->findTargetElement(target, false);
        m_object = TargetedAction::elementReference(m_scope, m_scopeElement, m_target);
    }

    // Two parts are taken as coordinates. Otherwise the value may name an element whose position
    // is used, cut to whole numbers: 12.7 becomes 12.
    if (m_parts.size() >= 2) {
        m_x = positionText(m_parts.at(0));
        m_y = positionText(m_parts.at(1));
    } else if (const QSharedPointer<SkinElement> named = m_source->findTargetElement(m_action.actionValue, false)) {
        m_x = QString::number(qint64(named->dx()));
        m_y = QString::number(qint64(named->dy()));
    }
    // A named element lends its scale. If there is none, the value is read as factors, and a
    // single one serves both axes: "1.5" gives 1.5 and 1.5, "2/0.5" gives 2 and 0.5.
    if (const QSharedPointer<SkinElement> named = m_source->findTargetElement(m_action.actionValue, false)) {
        m_scaleX = named->scaleX;
        m_scaleY = named->scaleY;
    } else {
        m_scaleX = strToFloat(m_parts.at(0));
        m_scaleY = m_parts.size() >= 2 ? strToFloat(m_parts.at(1)) : m_scaleX;
    }
    m_alpha = strToFloat(m_action.actionValue);
}

// The value is stored on the source object and not on the target, because the transition is set up
// for the source, which may drive several targets.
QString VrTargetedAction::changeLine(SkinTransitionProperty property, const QString &value) const
{
    return QStringLiteral("me._%1.userData.transitionValue_%2 = %3;")
        .arg(m_source->uid, m_scope->transitionPropertyNames.value(property), value);
}

// Adds the value line and then the transition that works towards it. A stored time of -1 is
// replaced by 1000; other times, 0 included, are passed on unchanged.
void VrTargetedAction::transition(SkinTransitionProperty property, const QString &valueLine)
{
    const int duration = m_action.actionTransitionTime == -1 ? 1000 : m_action.actionTransitionTime;
    m_each << valueLine
           << m_scope->getTransitionCode(m_source, property, m_action.actionTransitionTimingFunction, duration,
                                         m_action.actionTransitionDelay, m_target, m_object);
}

// Gives the distance still to go in hundredths of a scene unit, measured from the resting place
// plus the scaling offset plus the given offset. With a resting place of 1.0, no scaling offset,
// an offset of 0.5 and the object now at 1.2 the result is 30. An empty offset leads back to the
// resting place.
QString VrTargetedAction::moveXLine(const QString &offset) const
{
    return changeLine(
        TransitionPositionX,
        QStringLiteral("((%1.userData.x + %1.userData.curScaleOffX%2) - %1.position.x) * 100.0").arg(m_object, offset));
}

QString VrTargetedAction::moveYLine(const QString &offset) const
{
    return changeLine(
        TransitionPositionY,
        QStringLiteral("((%1.userData.y + %1.userData.curScaleOffY%2) - %1.position.y) * 100.0").arg(m_object, offset));
}

QString VrTargetedAction::scaleLine(double x, double y) const
{
    return changeLine(TransitionScale, QStringLiteral("{x: %1, y: %2, z: 1.0}").arg(num(x), num(y)));
}

// Loads the medium only if it is not loaded yet. The closing brace is the last line on its own, so
// a caller can continue with an else branch.
QStringList VrTargetedAction::showVideoLines() const
{
    return { QStringLiteral("if (%1.userData.zvVideoNotLoaded) {").arg(m_object),
             QStringLiteral("\t%1.userData.zvInitMedia(%1.userData.zvVideoSource);").arg(m_object),
             QStringLiteral("}") };
}

// Fills m_once and m_each for one action type. An unlisted type adds nothing, and lines() then has
// no statement to give for it.
void VrTargetedAction::write(int type)
{
    const QString &o = m_object;
    const QString &d = m_media;
    const QString &v = m_value;
    auto *video = dynamic_cast<SkinElementVideo *>(m_target.data());
    // Writes a toggle. The flag is read once into a variable, both branches are written out, and
    // the opposite is stored. Before the first use the property is undefined and counts as false,
    // so the first call runs forth and stores true, and the second runs back. In a list each
    // element stores the opposite of the same flag, which brings them all into step. The two
    // callbacks append to m_each themselves, so they must be called between the lines with the
    // braces.
    const auto flagged = [&](const QString &flag, auto back, auto forth) {
        m_once << QStringLiteral("var flag=%1.%2;").arg(o, flag);
        m_each << QStringLiteral("if (flag) {");
        back();
        m_each << QStringLiteral("} else {");
        forth();
        m_each << QStringLiteral("}") << QStringLiteral("%1.%2=!flag;").arg(o, flag);
    };
    const auto changePosition = [&] {
        transition(TransitionPositionX, moveXLine(QStringLiteral(" + (%1 / 100.0)").arg(m_x)));
        transition(TransitionPositionY, moveYLine(QStringLiteral(" + (%1 / 100.0)").arg(m_y)));
    };
    switch (type) {
    case ActionTypeSetPosition:
        m_each
            << QStringLiteral("%1.position.x = %1.userData.x + %1.userData.curScaleOffX + (%2 / 100.0);").arg(o, m_x)
            << QStringLiteral("%1.position.y = %1.userData.y + %1.userData.curScaleOffY - (%2 / 100.0);").arg(o, m_y);
        break;
    case ActionTypeChangePosition: changePosition(); break;
    case ActionTypeTogglePosition:
        flagged(
            QStringLiteral("userData.zvPositonActive"),
            [&] {
                // With no offset the move ends at the resting place, whatever the position was
                // before.
                transition(TransitionPositionX, moveXLine(QString()));
                transition(TransitionPositionY, moveYLine(QString()));
            },
            changePosition);
        break;
    case ActionTypeSetRelativePosition:
    case ActionTypeChangeRelativePosition: {
        // The deltas are the whole distance from the resting place after this step, not the step
        // itself: resting at 1.0, now at 1.2 and moved by 30, deltaX is 120 + 30 - 100 = 50. This
        // lets a limit apply to the total of repeated moves.
        m_each << QStringLiteral("var deltaX = (%1.position.x * 100.0) + %2 - (%1.userData.x * 100.0);").arg(o, m_x)
               << QStringLiteral("var deltaY = (%1.position.y * 100.0) - %2 - (%1.userData.y * 100.0);").arg(o, m_y);
        // Limits are the third and fourth part, and they count only if both are given.
        if (m_parts.size() > 3) {
            const QString lx = limitText(m_parts.at(2));
            const QString ly = limitText(m_parts.at(3));
            // The sign of the step decides which way the limit works, and it is tested in the
            // script because the step may be a variable. For a step to the right with a limit of
            // 40 a deltaX of 50 becomes 40. An empty limit writes no test.
            if (!lx.isEmpty())
                m_each << QStringLiteral("if (%1 > 0) {").arg(m_x)
                       << QStringLiteral("\tif (deltaX > %1) deltaX = %1;").arg(lx) << QStringLiteral("} else {")
                       << QStringLiteral("\tif (deltaX < %1) deltaX = %1;").arg(lx) << QStringLiteral("}");
            if (!ly.isEmpty())
                m_each << QStringLiteral("if (%1 > 0) {").arg(m_y)
                       << QStringLiteral("\tif (deltaY < -%1) deltaY = -%1;").arg(ly) << QStringLiteral("} else {")
                       << QStringLiteral("\tif (deltaY > -%1) deltaY = -%1;").arg(ly) << QStringLiteral("}");
        }
        // The direct form assigns resting place plus delta, so the limited total is what counts
        // and not the former position.
        if (type == ActionTypeSetRelativePosition) {
            m_each
                << QStringLiteral("%1.position.x = %1.userData.x + %1.userData.curScaleOffX + (deltaX / 100.0);").arg(o)
                << QStringLiteral("%1.position.y = %1.userData.y + %1.userData.curScaleOffY + (deltaY / 100.0);")
                       .arg(o);
        } else {
            transition(TransitionPositionX, moveXLine(QStringLiteral(" + (deltaX / 100.0)")));
            transition(TransitionPositionY, changeLine(TransitionPositionY, QStringLiteral("-deltaY")));
        }
        break;
    }
    case ActionTypeSetRotation:
        // rotateZ turns the object by an amount, so the present rotation is taken off first: from
        // -30 degrees to a value of 90 it turns by -60 and ends at -90. userData.angle keeps the
        // value in degrees without the change of sign.
        m_each << QStringLiteral("%1.rotateZ(-THREE.Math.degToRad(%2) - %1.rotation.z);").arg(o, v)
               << QStringLiteral("%1.userData.angle = %2;").arg(o, v);
        break;
    case ActionTypeChangeRotation: transition(TransitionAngle, changeLine(TransitionAngle, v)); break;
    case ActionTypeToggleRotation:
        // Turning back uses the angle the target has in the skin, written as a fixed number, not
        // the angle it had before the action.
        flagged(
            QStringLiteral("zvAngleActive"),
            [&] { transition(TransitionAngle, changeLine(TransitionAngle, num(m_target->angle))); },
            [&] { transition(TransitionAngle, changeLine(TransitionAngle, v)); });
        break;
    case ActionTypeSetScale:
        // The offsets belong to the new scale, so the scale is set first. Each position line then
        // removes the old offset before the new one is stored over it.
        m_each << QStringLiteral("%1.scale.set(%2, %3, 1.0);").arg(o, num(m_scaleX), num(m_scaleY))
               << m_scope->getScaleOffsetsCode(m_target, o)
               << QStringLiteral("%1.position.x = (%1.position.x - %1.userData.curScaleOffX) + scaleOffX;").arg(o)
               << QStringLiteral("%1.userData.curScaleOffX = scaleOffX;").arg(o)
               << QStringLiteral("%1.position.y = (%1.position.y - %1.userData.curScaleOffY) + scaleOffY;").arg(o)
               << QStringLiteral("%1.userData.curScaleOffY = scaleOffY;").arg(o);
        break;
    case ActionTypeChangeScale: transition(TransitionScale, scaleLine(m_scaleX, m_scaleY)); break;
    case ActionTypeToggleScale:
        flagged(
            QStringLiteral("zvScaleActive"),
            [&] { transition(TransitionScale, scaleLine(m_target->scaleX, m_target->scaleY)); },
            [&] { transition(TransitionScale, scaleLine(m_scaleX, m_scaleY)); });
        break;
    case ActionTypeSetAlpha: m_each << m_scope->setElementAlpha(m_target, m_alpha, o); break;
    case ActionTypeChangeAlpha: transition(TransitionAlpha, changeLine(TransitionAlpha, num(m_alpha))); break;
    case ActionTypeToggleAlpha:
        flagged(
            QStringLiteral("zvOpacitiyActive"),
            [&] { transition(TransitionAlpha, changeLine(TransitionAlpha, num(m_target->alpha))); },
            [&] { transition(TransitionAlpha, changeLine(TransitionAlpha, num(m_alpha))); });
        break;
    case ActionTypeHide:
        // The medium is released only for videos set to unload on hiding; others keep it and can
        // be shown again without loading.
        if (video && video->unloadOnHide)
            m_each << QStringLiteral("%1.userData.zvInitMedia('');").arg(o);
        m_each << m_scope->setElementVisibility(o, false);
        break;
    case ActionTypeShow:
        // The medium is requested before the object becomes visible.
        if (video)
            m_each << showVideoLines();
        m_each << m_scope->setElementVisibility(o, true);
        break;
    case ActionTypeToggleVisible:
        // The state is inverted before it is read, so here flag holds the new state, unlike in the
        // other toggles, where it holds the old one.
        m_once << QStringLiteral("%1.userData.visible = !%1.userData.visible;").arg(o)
               << QStringLiteral("var flag=%1.userData.visible;").arg(o);
        if (video) {
            m_each << showVideoLines();
            if (video->unloadOnHide)
                m_each << QStringLiteral("else {") << QStringLiteral("\t%1.userData.zvInitMedia('');").arg(o)
                       << QStringLiteral("}");
        }
        // A group has no material: its own opacity decides.
        m_each << QStringLiteral(
                      "%1.visible=((flag)&&((%1.material ? %1.material.opacity : %1.userData.opacity)>0))?true:false;")
                      .arg(o);
        break;
    case ActionTypeTriggerClick:
        // The handler is called with the target as this, and a target without one is passed over.
        m_each << QStringLiteral("if (%1.userData.onclick) %1.userData.onclick.call(%1);").arg(o);
        break;
    case ActionTypeSetText:
        // What setting a text means depends on the kind of target: an address for an external
        // element, a duration for a timer, a source for a video and the shown text for the rest.
        if (dynamic_cast<SkinElementExternal *>(m_target.data())) {
            m_each << (vrIsAbsoluteAddress(v) ? QStringLiteral("%1.userData.zvSetUrl(%2);")
                                              : QStringLiteral("%1.userData.zvSetUrl(basePath + %2);"))
                          .arg(o, v);
        } else if (dynamic_cast<SkinElementTimer *>(m_target.data())) {
            // The value is in seconds and the timeout in milliseconds, so 5 becomes 5000. The
            // timestamp is reset too, so that the new time counts from now and not from the
            // previous start.
            m_each << QStringLiteral("%1.userData.zvTimeout=Number(%2) * 1000.0;").arg(o, v)
                   << QStringLiteral("%1.userData.zvTimestamp=skin.zvCurrentTime;").arg(o);
        } else if (video) {
            m_each << QStringLiteral("%1.userData.zvInitMedia(%2);").arg(o, v);
        } else {
            // The raw value is used and not m_value, because SkinText is evaluated on its own into
            // an update function. The function has to be assigned before zvUpdateText runs it.
            SkinText text(m_action.actionValue);
            m_scope->fullEvaluationString(&text, false);
            m_each << srcIntend(m_scope->getUpdateTextFunction(o, &text), 1)
                   << QStringLiteral("%1.userData.zvUpdateText();").arg(o);
        }
        break;
    case ActionTypePlaySound: m_each << QStringLiteral("player.playSound(%1,%2);").arg(d, v); break;
    case ActionTypeStopSound: m_each << QStringLiteral("player.stopSound(%1);").arg(d); break;
    case ActionTypePauseSound: m_each << QStringLiteral("player.pauseSound(%1);").arg(d); break;
    case ActionTypePlayPauseSound: m_each << QStringLiteral("player.playPauseSound(%1,%2);").arg(d, v); break;
    case ActionTypeActivateSound: m_each << QStringLiteral("player.activateSound(%1,%2);").arg(d, v); break;
    case ActionTypeSeekSound:
        // The sign is written as the operator and the amount without it: -10 gives the present
        // time - 10, and 5 gives the present time + 5.
        m_each << QStringLiteral("player.soundSetTime(%1, player.soundGetTime(%1) %2 %3);")
                      .arg(d, m_number > 0 ? QStringLiteral("+") : QStringLiteral("-"), num(qAbs(m_number)));
        break;
    case ActionTypeMediaVisibility:
        m_each << QStringLiteral("player.setMediaVisibility(%1,%2,%3);")
                      .arg(d, v, QString::number(m_action.actionTransitionTime));
        break;
    case ActionTypeMediaSpeed:
        m_each << QStringLiteral("player.soundSetPlaybackRate(%1, %2);").arg(d, num(m_number));
        break;
    case ActionTypePlayStopSound: m_each << QStringLiteral("player.playStopSound(%1,%2);").arg(d, v); break;
    case ActionTypeStartAutoplay: m_each << QStringLiteral("player.startAutoplayMedia();"); break;
    default: break;
    }
}

QStringList VrTargetedAction::lines()
{
    // Everything after this depends on the prepared fields, the early returns too.
    prepare();
    const int type = m_action.actionType;
    // Sound actions name their medium by text and go on without a target; the others would have no
    // object to write to and give no lines.
    if (!isSoundType(type) && (m_object.isEmpty() || !m_target))
        return {};
    // A position that names no element would leave a gap in the expression.
    if (type >= ActionTypeSetPosition && type <= ActionTypeChangeRelativePosition && (m_x.isEmpty() || m_y.isEmpty()))
        return {};
    write(type);
    const QString &target = m_action.actionTarget;
    if (!target.startsWith(QLatin1Char('%')) && !target.startsWith(QLatin1Char('#')))
        return m_once + m_each;
    // The search is repeated when the script runs, so the list holds the objects that exist then.
    // The first element has to be read before the loop, because pop() empties the list from its
    // end.
    QStringList out{ QStringLiteral("var list=me.findElements(\"%1\",%2);")
                         .arg(encodeJson(target.mid(1)),
                              target.startsWith(QLatin1Char('#')) ? QStringLiteral("true") : QStringLiteral("false")) };
    // Toggles read their flag from the first element and then act on every one.
    if (!m_once.isEmpty())
        out << QStringLiteral("if (list.length>0) {") << QStringLiteral("\tvar e=list[0];") << srcIntend(m_once, 1)
            << QStringLiteral("}");
    // A binding per element: the steps of a transition read the object after the loop has moved on.
    out << QStringLiteral("while(list.length>0) {") << QStringLiteral("\tlet e=list.pop();") << srcIntend(m_each, 1)
        << QStringLiteral("}");
    return out;
}

} // namespace

bool vrIsAbsoluteAddress(const QString &expression)
{
    // A plain address arrives as a string literal, so its first character is the quote.
    const QString &e = expression;
    // Serves both forms callers pass: the bare address of a logic block and the script expression
    // of an action. A colon anywhere counts as a scheme, and an expression that calls
    // getBasePath() brings its base along; putting basePath in front of either would spoil it.
    return e.contains(QLatin1Char(':')) || e.startsWith(QLatin1Char('/')) || e.startsWith(QLatin1String("./")) ||
           e.startsWith(QLatin1String("\"/")) || e.startsWith(QLatin1String("\"./")) ||
           e.contains(QLatin1String("getBasePath()"));
}

QStringList vrTargetedActionLines(VrSkinBase *scope, const QSharedPointer<SkinElementAction> &action,
                                  const QSharedPointer<SkinElement> &source,
                                  const QSharedPointer<SkinElement> &scopeElement)
{
    // The action is dereferenced in the constructor and the source in prepare, so both must be
    // present. The element for the scope is passed through unchecked.
    if (!scope || !action || !source)
        return {};
    return VrTargetedAction(scope, action, source, scopeElement).lines();
}
