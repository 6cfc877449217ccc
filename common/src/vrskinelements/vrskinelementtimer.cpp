/*
 * Writes the JavaScript that builds a timer and answers whether it is running. The creation code
 * stores a start time, a last known state and a time-out in the object's userData, with values
 * that depend on the timer type. For timers that start on loading, the loaded code later
 * overwrites start time and time-out. The generated zvIsActive function only compares these stored
 * values with skin.zvCurrentTime, so whatever changes them restarts or stops the timer.
 */
#include "vrskinelements/vrskinelementtimer.h"

#include "skin/elements/skinelementtimer.h"

namespace {

const SkinElementTimer *timerOf(const QSharedPointer<SkinElement> &element)
{
    return dynamic_cast<const SkinElementTimer *>(element.data());
}

} // namespace

VrSkinElementTimer::~VrSkinElementTimer() = default;

bool VrSkinElementTimer::createsOwnObject() const { return true; }

QStringList VrSkinElementTimer::getInitCreateCode()
{
    QStringList lines = getEmptyElementInitCreateCode();
    lines << VrSkinElement::getInitCreateCode();
    const SkinElementTimer *e = timerOf(element);
    // An element of another class gets the empty object and the base lines, without timer state.
    if (!e)
        return lines;
    const VrRectangle r = getVrRectangle();
    lines << QStringLiteral("el.position.x = %1;").arg(r.x) << QStringLiteral("el.position.y = %1;").arg(r.y);
    if (!e->permeable)
        lines << QStringLiteral("el.userData.zvPermeable=false;");
    switch (e->timerType) {
    case ElementTimerTypeLoaded:
        // Stand-by until the configuration has loaded, which sets the real time-out.
        lines << QStringLiteral("el.userData.zvTimestamp=skin.zvCurrentTime;")
              << QStringLiteral("el.userData.zvLastIsActive=false;")
              << QStringLiteral("el.userData.zvTimeout=3600000;");
        break;
    case ElementTimerTypeInit:
        // Starts at creation. With a positive time-out zvIsActive gives true at elapsed time 0,
        // and the stored last state agrees with that.
        lines << QStringLiteral("el.userData.zvTimestamp=skin.zvCurrentTime;")
              << QStringLiteral("el.userData.zvLastIsActive=true;")
              << QStringLiteral("el.userData.zvTimeout=%1;").arg(e->timeout);
        break;
    default:
        // A start time of 0 means not started: the toggle formula tests for it, and the other one
        // gives false once the clock has passed the time-out.
        lines << QStringLiteral("el.userData.zvTimestamp=0;") << QStringLiteral("el.userData.zvLastIsActive=false;")
              << QStringLiteral("el.userData.zvTimeout=%1;").arg(e->timeout);
        break;
    }
    return lines;
}

QStringList VrSkinElementTimer::getLoadedCode()
{
    const SkinElementTimer *e = timerOf(element);
    if (!e || e->timerType != ElementTimerTypeLoaded)
        return {};
    return { QStringLiteral("me._%1.userData.zvTimestamp=skin.zvCurrentTime;").arg(e->uid),
             QStringLiteral("me._%1.userData.zvTimeout=%2;").arg(e->uid).arg(e->timeout) };
}

QStringList VrSkinElementTimer::getIsActiveCode()
{
    const SkinElementTimer *e = timerOf(element);
    if (!e)
        return {};
    const QString u = QStringLiteral("me._") + e->uid + QStringLiteral(".userData");
    QStringList lines{ QStringLiteral("me._%1.userData.zvIsActive=function() {").arg(e->uid) };
    // A toggling timer is active in the even periods, counted from 0. With a time-out of 1000, an
    // elapsed 2500 gives floor(2.5) = 2, so active; 1500 gives 1, so inactive. Otherwise the timer
    // is active once, up to and including start plus time-out.
    if (e->timerRepeat == ElementTimerRepeatToggle)
        lines << QStringLiteral("\treturn (%1.zvTimestamp==0 ? false : (Math.floor((skin.zvCurrentTime - "
                                "%1.zvTimestamp) / %1.zvTimeout) % 2 == 0));")
                     .arg(u);
    else
        lines << QStringLiteral("\treturn (%1.zvTimestamp + %1.zvTimeout) >= skin.zvCurrentTime;").arg(u);
    lines << QStringLiteral("}");
    return lines;
}

void VrSkinElementTimer::getActivationEvents() {}
